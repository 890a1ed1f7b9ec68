// ModuleSources: slots by extension, the language kind and the parse order.
#include "frontend/module_sources.h"

#include "diagnostics/message_stream.h"
#include "platform/console.h"

namespace vexa {

namespace {

struct ExtensionRule {
  const char* extension;  // lower case
  SourceSlot slot;
  int32_t kind;
};

const ExtensionRule kRules[] = {
    {"h", SourceSlot::header, kLanguageCpp},     {"cc", SourceSlot::source, kLanguageCpp},
    {"cpp", SourceSlot::source, kLanguageCpp},   {"ah", SourceSlot::header, kLanguageAspect},
    {"acc", SourceSlot::source, kLanguageAspect}, {"jak", SourceSlot::header, kLanguageJak},
    {"java", SourceSlot::header, kLanguageJava}, {"cs", SourceSlot::header, kLanguageCs},
};

const ExtensionRule* ruleOf(const String& extension) {
  String lower(extension);
  lower.ToLower();
  for (const ExtensionRule& rule : kRules)
    if (lower == rule.extension) return &rule;
  return nullptr;
}

}  // namespace

ModuleSources::ModuleSources(const FrontEnd* frontEnd, const String& secondName)
    : frontEnd_(frontEnd), secondName_(secondName) {}

struct ModuleSources::ParsedAhead {
  ConsoleRecord printed;
  Severity worst = Severity::none;
  bool result = false;
};

ModuleSources::~ModuleSources() {
  delete ahead_;
  delete header_;
  delete source_;
}

SourceSlot ModuleSources::slotOf(const String& extension) {
  const ExtensionRule* rule = ruleOf(extension);
  return rule ? rule->slot : SourceSlot::none;
}

int32_t ModuleSources::languageKindOf(const String& extension) {
  const ExtensionRule* rule = ruleOf(extension);
  return rule ? rule->kind : kLanguageNone;
}

const char* ModuleSources::sourceExtensionFor(const String& headerExtension) {
  String lower(headerExtension);
  lower.ToLower();
  return lower == "ah" ? "acc" : "cpp";
}

bool ModuleSources::add(const String& path) {
  SourceFileRecord* record = new SourceFileRecord(path);
  const ExtensionRule* rule = ruleOf(record->extension());
  SourceFileRecord** slot = nullptr;
  if (rule) slot = rule->slot == SourceSlot::header ? &header_ : &source_;
  if (!slot || *slot) {
    delete record;
    return false;
  }
  *slot = record;
  if (languageKind_ == kLanguageNone) {
    languageKind_ = rule->kind;
    name_ = record->baseName();
  }
  return true;
}

ModuleSources* ModuleSources::copyAs(const String& moduleName) const {
  auto* copy = new ModuleSources(frontEnd_, secondName_);
  if (header_) copy->add(header_->path());
  if (source_) copy->add(source_->path());
  copy->name_ = moduleName;
  return copy;
}

bool ModuleSources::parse() {
  if (ahead_) {
    ParsedAhead* ahead = ahead_;
    ahead_ = nullptr;
    ahead->printed.replay();
    if (frontEnd_ && frontEnd_->messages && ahead->worst.level > Severity::none.level) {
      frontEnd_->messages->setSeverity(ahead->worst);  // raises its worst severity
      frontEnd_->messages->reset();
    }
    bool result = ahead->result;
    delete ahead;
    return result;
  }
  if (!frontEnd_) return false;
  return parseWith(*frontEnd_);
}

bool ModuleSources::parseWith(const FrontEnd& frontEnd) {
  bool any = false;
  if (header_ && header_->parse(frontEnd)) any = true;
  if (source_ && source_->parse(frontEnd)) any = true;
  return any;
}

void ModuleSources::parseAhead(const FrontEnd& frontEnd) {
  if (!frontEnd_) return;  // parse() would not parse
  delete ahead_;
  ahead_ = nullptr;
  auto* ahead = new ParsedAhead();
  if (frontEnd.messages) frontEnd.messages->resetAll();
  {
    ConsoleRecorder recorder(ahead->printed);
    ahead->result = parseWith(frontEnd);
  }
  if (frontEnd.messages) ahead->worst = frontEnd.messages->worst();
  ahead_ = ahead;
}

}  // namespace vexa
