// ModuleSources: slots by extension, the language kind and the parse order.
#include "frontend/module_sources.h"

#include <strings.h>

#include <cstring>

#include "diagnostics/message_stream.h"
#include "platform/console.h"

namespace vexa {

namespace {

// Sorts a module's files by extension into a header and a source slot and parses them in that
// order. Both add and adopt ask freeSlotFor for an empty slot and then let take fill it; the first
// file taken also sets the name and language. A parse either runs directly or, after parseAhead,
// hands over the stored result once. The records are owned here until releaseRecords gives them
// up.
struct ExtensionRule {
  const char* extension;  // lower case
  SourceSlot slot;
  int32_t kind;
};

// Extensions must be unique, as the first match wins, and no kind may be kLanguageNone, which take
// reads as "no file taken yet".
const ExtensionRule kRules[] = {
    {"h", SourceSlot::header, kLanguageCpp},     {"cc", SourceSlot::source, kLanguageCpp},
    {"cpp", SourceSlot::source, kLanguageCpp},   {"ah", SourceSlot::header, kLanguageAspect},
    {"acc", SourceSlot::source, kLanguageAspect}, {"jak", SourceSlot::header, kLanguageJak},
    {"java", SourceSlot::header, kLanguageJava}, {"cs", SourceSlot::header, kLanguageCs},
};

// Compared without regard to case, in place: this runs for every module
// file on every run.
const ExtensionRule* ruleOf(const char* extension) {
  for (const ExtensionRule& rule : kRules)
    if (strcasecmp(extension, rule.extension) == 0) return &rule;
  return nullptr;
}

const ExtensionRule* ruleOf(const String& extension) {
  // A text with a zero byte inside is no extension of the table.
  if (strlen(extension.Text()) != extension.Length()) return nullptr;
  return ruleOf(extension.Text());
}

// The extension of a path in slashes or backslashes: after the last "."
// of its file name; empty when the name has none.
const char* extensionOf(const char* path) {
  const char* name = path;
  // The name starts after the last separator of either sort, so a dot in a folder does not count:
  // "v1.2/Shape" gives an empty extension, "v1.2/Shape.h" gives "h".
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  const char* dot = strrchr(name, '.');
  return dot ? dot + 1 : "";
}

}  // namespace

ModuleSources::ModuleSources(const FrontEnd* frontEnd, const String& secondName)
    : frontEnd_(frontEnd), secondName_(secondName) {}

ModuleSources::ModuleSources(const FrontEnd* frontEnd) : frontEnd_(frontEnd), secondNameIsFolder_(true) {}

String ModuleSources::secondName() const {
  if (secondNameIsFolder_ && first_) return first_->directory();
  return secondName_;
}

void ModuleSources::setSecondName(const String& name) {
  secondName_ = name;
  secondNameIsFolder_ = false;
}

// The outcome of parseAhead, held until parse hands it over: console output, worst message
// severity and return value.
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
  // The length test rejects a text that has a zero byte after "ah", where strcasecmp would stop
  // and report a match.
  return strcasecmp(headerExtension.Text(), "ah") == 0 && headerExtension.Length() == 2 ? "acc" : "cpp";
}

bool ModuleSources::add(const String& path) {
  // Decided on the path before any record is made for it.
  int32_t kind = kLanguageNone;
  SourceFileRecord** slot = freeSlotFor(path, &kind);
  if (!slot) return false;
  take(slot, kind, new SourceFileRecord(path));
  return true;
}

bool ModuleSources::adopt(SourceFileRecord* record) {
  int32_t kind = kLanguageNone;
  SourceFileRecord** slot = freeSlotFor(record->path(), &kind);
  if (!slot) return false;
  take(slot, kind, record);
  return true;
}

SourceFileRecord** ModuleSources::freeSlotFor(const String& path, int32_t* kind) {
  const ExtensionRule* rule = ruleOf(extensionOf(path.Text()));
  if (!rule) return nullptr;
  SourceFileRecord** slot = rule->slot == SourceSlot::header ? &header_ : &source_;
  // One slot serves all extensions of its sort: once "h" is taken, "ah" is refused too, and *kind
  // stays as it was.
  if (*slot) return nullptr;
  *kind = rule->kind;
  return slot;
}

void ModuleSources::take(SourceFileRecord** slot, int32_t kind, SourceFileRecord* record) {
  *slot = record;
  lastAdded_ = record;
  if (!first_) first_ = record;
  // The first file taken decides the module's language and name.
  if (languageKind_ == kLanguageNone) {
    languageKind_ = kind;
    name_ = record->baseName();
  }
}

// Afterwards the destructor has no records to delete. Name and language kind stay set.
void ModuleSources::releaseRecords() {
  header_ = nullptr;
  source_ = nullptr;
  first_ = nullptr;
  lastAdded_ = nullptr;
}

bool ModuleSources::isModuleFile(const char* path) { return ruleOf(extensionOf(path)) != nullptr; }

ModuleSources* ModuleSources::copyAs(const String& moduleName) const {
  // Passes the second name as text, so the copy keeps this folder whatever files it takes.
  auto* copy = new ModuleSources(frontEnd_, secondName());
  if (header_) copy->add(header_->path());
  if (source_) copy->add(source_->path());
  // Set after the adds, because the first file taken overwrites the name with its base name.
  copy->name_ = moduleName;
  return copy;
}

bool ModuleSources::parse() {
  if (ahead_) {
    ParsedAhead* ahead = ahead_;
    // Cleared so that the result serves one call; a further parse reads the files again.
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
  bool any = false, broken = false;
  if (header_ && header_->parse(frontEnd)) any = true;
  if (source_) {
    if (source_->parse(frontEnd)) {
      any = true;
    } else if (header_ && frontEnd.parser && source_->unit()) {
      // A source read and parsed in the light of its header enters its
      // functions in the header's classes; its model is gone with the
      // failure, so the header's classes would hold records of it: the
      // module as a whole has failed.
      broken = true;
    }
  }
  return any && !broken;
}

void ModuleSources::parseAhead(const FrontEnd& frontEnd) {
  if (!frontEnd_) return;  // parse() would not parse
  delete ahead_;
  ahead_ = nullptr;
  auto* ahead = new ParsedAhead();
  // Clears what an earlier module left in the stream, so that the worst severity read below
  // belongs to this parse.
  if (frontEnd.messages) frontEnd.messages->resetAll();
  {
    // The inner block ends the recorder's life as soon as the parse is done.
    ConsoleRecorder recorder(ahead->printed);
    ahead->result = parseWith(frontEnd);
  }
  if (frontEnd.messages) ahead->worst = frontEnd.messages->worst();
  // Stored last, so parsedAhead turns true only once the result is complete.
  ahead_ = ahead;
}

}  // namespace vexa
