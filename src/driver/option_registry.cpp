// OptionRegistry: option table, parse/apply and the value accessors.
#include "driver/option_registry.h"

#include <cstdio>
#include <cstring>

#include "core/settings.h"
#include "driver/composer.h"

namespace vexa {

OptionRegistry& OptionRegistry::instance() {
  static OptionRegistry registry;  // destroyed at exit with its options
  return registry;
}

OptionRegistry::~OptionRegistry() { reset(); }

void OptionRegistry::reset() {
  for (Option* o : options_) delete o;
  for (Option* o : positionals_) delete o;
  options_.Clear();
  positionals_.Clear();
  positionalNames_.Clear();
  linkdir_ = gpp_ = noline_ = eq_ = eqonly_ = false;
  namespace_ = s_ = o_ = equation_ = nullptr;
}

void OptionRegistry::registerOptions() {
  gpp_ = gppOutput();
  options_.Append(new FlagOption("linkdir", "generate one directory for each link lib", &linkdir_));
  options_.Append(new FlagOption("gpp", "generate g++ output", &gpp_));
  options_.Append(new FlagOption("noline", "do not create line directives", &noline_));
  options_.Append(new FlagOption("eq", "compose equations", &eq_));
  options_.Append(new FlagOption("eqonly", "only compose equation files", &eqonly_));
  options_.Append(new ValueOption("namespace", "create namespace, defaults to equation", &namespace_, nullptr));
  options_.Append(new ValueOption("s", "source directory", &s_, nullptr));
  options_.Append(new ValueOption("o", "output directory", &o_, nullptr));
  positionals_.Append(new ValueOption("equation", "equation to compose", &equation_, ""));
  positionalNames_.Append(String("equation"));
}

bool OptionRegistry::parse(int argc, char** argv) {
  registerOptions();
  if (argc <= 1) return false;
  if (strcmp(argv[1], "--help") == 0) return false;
  int lastOption = 0;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') continue;
    if (!apply(argv[i] + 1)) return false;
    lastOption = i;
  }
  int slot = 0;
  for (int i = lastOption + 1; i < argc && slot < positionals_.Count(); ++i, ++slot)
    positionals_[slot]->assign(argv[i]);
  return true;
}

bool OptionRegistry::apply(const char* text) {
  const char* eqSign = strchr(text, '=');
  String name = eqSign ? String(text, static_cast<uint32_t>(eqSign - text)) : String(text);
  const char* value = eqSign ? eqSign + 1 : "";
  for (Option* option : options_) {
    if (!option->name.Equals(name)) continue;
    if (*value)
      option->assign(value);
    else
      option->activate();
    return true;
  }
  printf("unknown option: -%s\n", text);
  return false;
}

String OptionRegistry::optionsText() const {
  String list;
  for (int32_t i = 0; i < options_.Count(); ++i) {
    const Option* option = options_[i];
    if (i > 0) list += "\n";
    String line("-");
    line += option->name;
    line.PadRight(20);
    list += "  ";
    list += line;
    list += option->help;
    list += " (";
    list += option->isOn() ? "+" : "-";
    list += ")";
  }
  return list;
}

String OptionRegistry::argumentsText() const {
  String names;
  for (int32_t i = 0; i < positionalNames_.Count(); ++i) {
    if (i > 0) names += " ";
    names += positionalNames_[i];
  }
  return names;
}

String OptionRegistry::equationPath() const { return equation_ ? String(equation_) : String(); }

String OptionRegistry::namespaceName() const {
  if (namespace_ == kAbsentValue) return String();
  if (namespace_ == nullptr || *namespace_ == 0) return Composer::instance().equationName();
  return String(namespace_);
}

String OptionRegistry::sourceDirectory() const {
  if (s_ == kAbsentValue || s_ == nullptr) return String();
  return String(s_);
}

String OptionRegistry::outputDirectory() const {
  if (o_ == kAbsentValue || o_ == nullptr) return String();
  return String(o_);
}

}  // namespace vexa
