// Option, FlagOption and ValueOption: one object per command-line option,
// each storing its value into a field of the command line that owns it
// (the OptionRegistry of vexa, the command line of vexa-view).
#pragma once

#include "core/array.h"
#include "core/string.h"

namespace vexa {

// The shared constant that marks a value option as not given. Recognised by
// identity, never by its text.
extern const char* const kAbsentValue;

class Option {
public:
  Option(const char* name, const char* help) : name(name), help(help) {}
  virtual ~Option() = default;

  virtual bool isOn() const = 0;
  virtual void assign(const char* /*value*/) {}
  virtual void activate() {}
  virtual const char* valueText() const = 0;
  // Whether the option is given a value ("-name=value").
  virtual bool takesValue() const { return false; }

  String name;  // without the leading "-"
  String help;
};

class FlagOption : public Option {
public:
  FlagOption(const char* name, const char* help, bool* target) : Option(name, help), target_(target) {}

  bool isOn() const override { return *target_; }
  void activate() override { *target_ = true; }  // a flag can only be switched on
  const char* valueText() const override { return *target_ ? "true" : "false"; }

private:
  bool* target_;
};

// The target slot holds kAbsentValue, null, or a text.
class ValueOption : public Option {
public:
  ValueOption(const char* name, const char* help, const char** target, const char* defaultValue);

  bool isOn() const override;
  void assign(const char* value) override;
  void activate() override { *target_ = defaultValue_; }
  const char* valueText() const override;
  bool takesValue() const override { return true; }

private:
  const char** target_;
  const char* defaultValue_ = nullptr;
  String value_;  // own copy of the last value given
};

// The option listing of a usage text: a line per option, "  -name",
// padded to 20, its help and "(+)" or "(-)" for on or off.
String optionsListing(const Array<Option*>& options);

}  // namespace vexa
