// OptionRegistry: the table of command-line options and the one parse of
// the command line into the run's RunOptions record.
#pragma once

#include "core/array.h"
#include "core/string.h"
#include "driver/option.h"
#include "project/run_options.h"

namespace vexa {

class OptionRegistry {
public:
  OptionRegistry() = default;
  ~OptionRegistry();
  OptionRegistry(const OptionRegistry&) = delete;
  OptionRegistry& operator=(const OptionRegistry&) = delete;

  // Parses the arguments into options: flags as they are met, values
  // once every argument has been read, and with them everything else the
  // run takes from the command line (the program as called, whether an
  // argument asks for g++ output). False (the usage is due) without
  // arguments, on "--help" and on an unknown option. The flags' listing
  // reads options, which must outlive the registry's use.
  bool parse(int argc, char** argv, RunOptions& options);

  // The key of one argument: its text up to the first "=", without
  // leading dashes and surrounding double quotes.
  static String argumentKey(const char* argument);

  String optionsText() const;    // the option listing of the usage
  String argumentsText() const;  // names of the positional arguments

  // Back to the state before the first parse (for tests that parse
  // repeatedly with one registry).
  void reset();

private:
  void registerOptions(RunOptions& options);
  bool apply(const char* text);  // one option argument without its "-"
  // What follows "unknown option: -<text>": the one-dash form of a known
  // option written with two, the known option its name is a near miss of,
  // or nothing.
  String unknownOptionHint(const char* text) const;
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
