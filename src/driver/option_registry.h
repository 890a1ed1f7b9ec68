// OptionRegistry: the process-wide table of command-line options and their
// parsing into the run's RunOptions record.
#pragma once

#include "core/array.h"
#include "core/string.h"
#include "driver/option.h"
#include "project/run_options.h"

namespace vexa {

class OptionRegistry {
public:
  static OptionRegistry& instance();
  ~OptionRegistry();

  // Parses the arguments into options: flags as they are met, values
  // once every argument has been read. False (the usage is due) without
  // arguments, on "--help" and on an unknown option.
  bool parse(int argc, char** argv, RunOptions& options);

  String optionsText() const;    // the option listing of the usage
  String argumentsText() const;  // names of the positional arguments

  // Back to the state at program start (for tests that parse repeatedly).
  void reset();

private:
  OptionRegistry() = default;
  void registerOptions(RunOptions& options);
  bool apply(const char* text);  // one option argument without its "-"
  // The texts of the value options into the record.
  void storeValues(RunOptions& options) const;

  Array<Option*> options_;
  Array<Option*> positionals_;
  Array<String> positionalNames_;

  // The slots of the value options: kAbsentValue, null (given without a
  // value) or the text given.
  const char* namespace_ = nullptr;
  const char* s_ = nullptr;
  const char* o_ = nullptr;
  const char* equation_ = nullptr;
};

}  // namespace vexa
