// OptionRegistry: option table, parse/apply and the value accessors.
#include "driver/option_registry.h"

#include <cstdio>
#include <cstring>

#include "core/near_names.h"
#include "driver/namespace_name.h"
#include "driver/option_hints.h"

namespace vexa {

OptionRegistry::~OptionRegistry() { reset(); }

// Deletes the options this table owns. The slots are cleared with them, because an assigned text
// lives inside its option and would dangle. parse() appends to the table without emptying it, so a
// repeated parse needs this call first.
void OptionRegistry::reset() {
  for (Option* o : options_) delete o;
  for (Option* o : positionals_) delete o;
  options_.Clear();
  positionals_.Clear();
  positionalNames_.Clear();
  namespace_ = s_ = o_ = equation_ = nullptr;
}

// Flags write straight into o, which must therefore outlive every later optionsText(). Value
// options write into the registry's own slots, and those with a null default mark their slot
// absent while being constructed.
void OptionRegistry::registerOptions(RunOptions& o) {
  options_.Append(new FlagOption("linkdir", "generate one directory for each link lib", &o.linkdir));
  options_.Append(new FlagOption("gpp", "generate g++ output", &o.gpp));
  options_.Append(new FlagOption("noline", "do not create line directives", &o.noline));
  options_.Append(new FlagOption("eq", "compose equations", &o.eq));
  options_.Append(new FlagOption("eqonly", "only compose equation files", &o.eqonly));
  options_.Append(new ValueOption("namespace", "create namespace, defaults to equation", &namespace_, nullptr));
  options_.Append(new ValueOption("s", "source directory", &s_, nullptr));
  options_.Append(new ValueOption("o", "output directory", &o_, nullptr));
  positionals_.Append(new ValueOption("equation", "equation to compose", &equation_, ""));
  positionalNames_.Append(String("equation"));
}

bool OptionRegistry::parse(int argc, char** argv, RunOptions& options) {
  registerOptions(options);
  options.programArgument = String(argc > 0 ? argv[0] : nullptr);
  if (argc <= 1) return false;
  if (strcmp(argv[1], "--help") == 0) return false;
  int lastOption = 0;
  for (int i = 1; i < argc; ++i) {
    // Any argument of the key gpp or GPP asks for g++ output, whatever
    // the table makes of it.
    String key = argumentKey(argv[i]);
    if (key == "gpp" || key == "GPP") options.gppArgument = true;
    if (argv[i][0] != '-') continue;
    if (!apply(argv[i] + 1)) return false;
    lastOption = i;
  }
  Array<String> valueOptions;
  for (const Option* option : options_)
    if (option->takesValue()) valueOptions.Append(option->name);
  hintSeparatedValues(argc, argv, valueOptions);
  // The equation stands after the options; when nothing follows the last
  // option, it is the plain argument written before them ("vexa
  // p.equation -gpp").
  int first = lastOption + 1;
  if (first >= argc) first = 1;
  int slot = 0;
  for (int i = first; i < argc && slot < positionals_.Count(); ++i) {
    if (argv[i][0] == '-') continue;
    positionals_[slot++]->assign(argv[i]);
  }
  storeValues(options);
  return true;
}

String OptionRegistry::argumentKey(const char* argument) {
  const char* p = argument;
  const char* end = p;
  while (*end && *end != '=') ++end;
  // A quoted argument ("-x") gives the same key as the bare one.
  while (p < end && (*p == '-' || *p == '"')) ++p;
  while (end > p && end[-1] == '"') --end;
  return String(p, static_cast<uint32_t>(end - p));
}

bool OptionRegistry::apply(const char* text) {
  const char* eqSign = strchr(text, '=');
  String name = eqSign ? String(text, static_cast<uint32_t>(eqSign - text)) : String(text);
  const char* value = eqSign ? eqSign + 1 : "";
  for (Option* option : options_) {
    if (!option->name.Equals(name)) continue;
    // The namespace's name is written into the generated code as it is.
    if (*value && name == "namespace" && !isNamespaceName(String(value))) {
      printf("invalid value for -namespace: \"%s\" (an identifier or a nested name such as a::b, not a keyword)\n",
             value);
      return false;
    }
    if (*value)
      option->assign(value);
    else
      option->activate();
    return true;
  }
  printf("unknown option: -%s%s\n", text, unknownOptionHint(text).Text());
  return false;
}

String OptionRegistry::unknownOptionHint(const char* text) const {
  const char* eqSign = strchr(text, '=');
  String name = eqSign ? String(text, static_cast<uint32_t>(eqSign - text)) : String(text);
  Array<String> names;
  for (const Option* option : options_) names.Append(option->name);
  // "--gpp": a known option behind a second dash.
  const char* bare = name.Text();
  while (*bare == '-') ++bare;
  String hint;
  if (bare != name.Text()) {
    for (const String& known : names)
      if (known.Equals(bare)) {
        hint = "; options take one dash: -";
        hint += bare;
        if (eqSign) hint += eqSign;
        return hint;
      }
  }
  String nearest = nearestName(bare, names);
  if (nearest.IsEmpty()) return hint;
  hint = "; did you mean -";
  hint += nearest;
  hint += "?";
  return hint;
}

String OptionRegistry::optionsText() const { return optionsListing(options_); }

String OptionRegistry::argumentsText() const {
  String names;
  for (int32_t i = 0; i < positionalNames_.Count(); ++i) {
    if (i > 0) names += " ";
    names += positionalNames_[i];
  }
  return names;
}

namespace {

// The text of a value option's slot; empty when absent or given without a
// value.
String slotText(const char* slot) {
  if (slot == kAbsentValue || slot == nullptr) return String();
  return String(slot);
}

}  // namespace

void OptionRegistry::storeValues(RunOptions& options) const {
  options.equationPath = equation_ ? String(equation_) : String();
  // A bare "-namespace" leaves null in the slot, which differs from kAbsentValue: it counts as
  // given, with an empty value.
  options.namespaceGiven = namespace_ != kAbsentValue;
  options.namespaceValue = slotText(namespace_);
  options.sourceDirectory = slotText(s_);
  options.outputDirectory = slotText(o_);
}

}  // namespace vexa
