// ModuleSources: the files of one module, at most one header-like and one
// source-like file with the same folder and base name. The extension of the
// first file fixes the module's language kind; parsing takes the header-like
// file first, then the source-like one.
#pragma once

#include <cstdint>

#include "core/string.h"
#include "frontend/source_file_record.h"

namespace vexa {

// The language of a module: 0 until a file is added, then by the first
// file's extension.
enum LanguageKind : int32_t {
  kLanguageNone = 0,
  kLanguageCpp = 1,     // h, cc, cpp
  kLanguageAspect = 2,  // ah, acc
  kLanguageCs = 3,      // cs
  kLanguageJak = 4,     // jak
  kLanguageJava = 5,    // java
};

// Which slot of a module a file takes.
enum class SourceSlot { none, header, source };

class ModuleSources {
public:
  // frontEnd serves the parse (not owned, may be null for no parse);
  // secondName is the folder the driver made the record for.
  ModuleSources(const FrontEnd* frontEnd, const String& secondName);
  // The second name is then the folder of the first file it takes (empty
  // until one is taken), unless one is set.
  explicit ModuleSources(const FrontEnd* frontEnd);
  ~ModuleSources();
  ModuleSources(const ModuleSources&) = delete;
  ModuleSources& operator=(const ModuleSources&) = delete;

  // Takes the file into the slot its extension (any case) names. False
  // when that slot is filled already or the extension is not a source
  // extension; the module is then unchanged.
  bool add(const String& path);
  // As add with the record's path, for a record made beforehand without
  // its number (the caller numbers it where the order is fixed): true when
  // the module took it (then owns it); false, the record untouched, when
  // add would refuse the path.
  bool adopt(SourceFileRecord* record);
  // Gives the records taken back to the caller, which then owns them, and
  // forgets them: only for sources about to be deleted.
  void releaseRecords();
  // Whether the path's extension (any case) is a module file's at all:
  // add refuses any other path whatever the slots hold.
  static bool isModuleFile(const char* path);

  // A new ModuleSources (owned by the caller) over the same files, named
  // `moduleName`: the application of this module as a mixin elsewhere.
  ModuleSources* copyAs(const String& moduleName) const;

  // Parses the header-like file, then the source-like one (each when
  // present). True when any of them gave a model.
  bool parse();
  // Parses the files now with `frontEnd`, on the calling thread (other
  // modules may be parsed on other threads meanwhile), keeping what the
  // parse printed and the worst severity of its messages. The next parse()
  // takes that result instead of parsing again: it prints what was kept,
  // in its order, and passes the severity on to the module's own message
  // stream, so that the run reads as if the files were parsed right then.
  // `frontEnd` serves this one module at a time.
  void parseAhead(const FrontEnd& frontEnd);
  bool parsedAhead() const { return ahead_ != nullptr; }

  const String& name() const { return name_; }  // base name of the first file
  // The record a higher layer keeps for these sources (the project's one
  // Module of them); not owned, null until set.
  void* owner() const { return owner_; }
  void setOwner(void* owner) { owner_ = owner; }

  String secondName() const;
  void setSecondName(const String& name);
  SourceFileRecord* header() const { return header_; }
  SourceFileRecord* source() const { return source_; }
  // The record of the file the last successful add took.
  SourceFileRecord* lastAdded() const { return lastAdded_; }
  int32_t languageKind() const { return languageKind_; }

  // The slot and the language kind of a file extension (without the dot,
  // any case).
  static SourceSlot slotOf(const String& extension);
  static int32_t languageKindOf(const String& extension);
  // The extension of the source file that belongs to a header: "acc" for
  // "ah", "cpp" for every other header extension.
  static const char* sourceExtensionFor(const String& headerExtension);

private:
  // The slot a file of this path goes into; null when add refuses it. The
  // language its extension names in *kind.
  SourceFileRecord** freeSlotFor(const String& path, int32_t* kind);
  // Puts the record into the slot: the first one taken names the module.
  void take(SourceFileRecord** slot, int32_t kind, SourceFileRecord* record);
  struct ParsedAhead;

  bool parseWith(const FrontEnd& frontEnd);

  const FrontEnd* frontEnd_;
  ParsedAhead* ahead_ = nullptr;
  String name_;
  String secondName_;
  bool secondNameIsFolder_ = false;     // secondName is the folder of first_
  SourceFileRecord* first_ = nullptr;   // the first file taken
  void* owner_ = nullptr;
  SourceFileRecord* header_ = nullptr;
  SourceFileRecord* source_ = nullptr;
  SourceFileRecord* lastAdded_ = nullptr;
  int32_t languageKind_ = kLanguageNone;
};

}  // namespace vexa
