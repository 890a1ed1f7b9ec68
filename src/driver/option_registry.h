// OptionRegistry: the process-wide table of command-line options, their
// parsing and the stored values that the rest of the program reads.
#pragma once

#include "core/array.h"
#include "core/string.h"
#include "driver/option.h"

namespace vexa {

class OptionRegistry {
public:
  static OptionRegistry& instance();
  ~OptionRegistry();

  bool parse(int argc, char** argv);
  bool apply(const char* text);  // one option argument without its "-"

  String optionsText() const;    // the option listing of the usage
  String argumentsText() const;  // names of the positional arguments

  String equationPath() const;
  String namespaceName() const;
  String sourceDirectory() const;
  String outputDirectory() const;

  bool linkdir() const { return linkdir_; }
  bool gpp() const { return gpp_; }
  bool noline() const { return noline_; }
  bool eq() const { return eq_; }
  bool eqonly() const { return eqonly_; }
  void setGpp(bool on) { gpp_ = on; }

  // Back to the state at program start (for tests that parse repeatedly).
  void reset();

private:
  OptionRegistry() = default;
  void registerOptions();

  Array<Option*> options_;
  Array<Option*> positionals_;
  Array<String> positionalNames_;

  bool linkdir_ = false;
  bool gpp_ = false;
  bool noline_ = false;
  bool eq_ = false;
  bool eqonly_ = false;
  const char* namespace_ = nullptr;
  const char* s_ = nullptr;
  const char* o_ = nullptr;
  const char* equation_ = nullptr;
};

}  // namespace vexa
