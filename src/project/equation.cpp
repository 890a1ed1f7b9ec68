// Equation: file-name rules, line reading, statements and imports.
#include "project/equation.h"

#include <cctype>
#include <cstring>
#include <utility>

#include "core/hash_map.h"
#include "core/near_names.h"
#include "diagnostics/log_writer.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/folders.h"

namespace vexa {

namespace {

bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Case-insensitive search of a lower-case needle.
bool containsNoCase(const String& text, const char* needle) {
  uint32_t n = static_cast<uint32_t>(strlen(needle));
  for (uint32_t i = 0; i + n <= text.Length(); ++i) {
    uint32_t k = 0;
    while (k < n && tolower(static_cast<unsigned char>(text[i + k])) == needle[k]) ++k;
    if (k == n) return true;
  }
  return false;
}

bool endsWithNoCase(const String& text, const String& end) {
  if (end.Length() > text.Length()) return false;
  uint32_t from = text.Length() - end.Length();
  for (uint32_t k = 0; k < end.Length(); ++k)
    if (tolower(static_cast<unsigned char>(text[from + k])) != tolower(static_cast<unsigned char>(end[k])))
      return false;
  return true;
}

int32_t lastSeparator(const String& path) {
  for (int32_t i = static_cast<int32_t>(path.Length()) - 1; i >= 0; --i)
    if (path[static_cast<uint32_t>(i)] == '/' || path[static_cast<uint32_t>(i)] == '\\') return i;
  return -1;
}

// ASCII letters, digits and "_", not starting with a digit.
bool isIdentifier(const String& text) {
  if (text.IsEmpty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (uint32_t i = 0; i < text.Length(); ++i)
    if (!isNameChar(text[i])) return false;
  return true;
}

const char* const kMopInfo = "MetaLevelProgram.MOP.Info";
const char* const kRuntimeAdapt = "MetaLevelProgram.MOP.RuntimeAdapt";

}  // namespace

Equation::Equation(bool owns) : ownsEntries(owns) {}

Equation::~Equation() {
  // Entries taken over by an importing equation were moved out already.
  for (EquationEntry* entry : entries) delete entry;
}

void Equation::reset() {
  for (EquationEntry* entry : entries) delete entry;
  entries.Clear();
  lines.Clear();
  importedFiles.Clear();
  mopInfo = runtimeAdapt = dynamic = false;
}

void Equation::setFileName(const String& given) {
  String file(given);
  // The equation extension is compared without regard to case everywhere,
  // so "x.EQUATION" is taken as it stands.
  if (!containsNoCase(file, "equation")) {
    file += ".";
    file += extension;
  }
  int32_t slash = file.FindLast("/");
  String folderText = slash >= 0 ? file.Left(static_cast<uint32_t>(slash)) : String(".");
  // A path like "/x.equation" lies in the root folder.
  if (slash == 0) folderText = "/";
  String fileName = slash >= 0 ? file.Mid(static_cast<uint32_t>(slash) + 1) : file;
  folder = absoluteFolder(folderText.Text());
  path = folder;
  if (!path.EndsWith("/")) path += "/";
  path += fileName;
  name = fileName;
  String end(".");
  end += extension;
  if (endsWithNoCase(name, end)) name = name.Left(name.Length() - end.Length());
}

bool Equation::load(const String& given) { return load(given, nullptr); }

bool Equation::load(const String& given, const LoadChain* outer) {
  reset();
  setFileName(given);

  for (const LoadChain* link = outer; link; link = link->outer) {
    if (!link->path->Equals(path)) continue;
    // Name the whole chain, outermost file first, ending with the repeat.
    Array<const String*> files;
    for (const LoadChain* l = outer; l; l = l->outer) files.Insert(0, l->path);
    String text("equation import cycle: ");
    for (const String* file : files) {
      text += *file;
      text += " -> ";
    }
    text += path;
    LogWriter::reportError(text.Text(), nullptr, 0);
    return false;
  }

  // A FIFO or a device would block the read or never end it.
  EntryKind kind = entryKindOf(path.Text(), nullptr);
  if (kind != EntryKind::regular && kind != EntryKind::noStatus) {
    String text("cannot read equation file ");
    text += path;
    text += ": not a regular file but ";
    text += entryKindText(kind);
    LogWriter::reportError(text.Text(), nullptr, 0);
    return false;
  }
  String contents;
  if (folder.IsEmpty() || !readWholeFile(path.Text(), contents)) {
    String text("cannot read equation file ");
    text += path;
    // An imported file is reported at the import that names it.
    LogWriter::reportError(text.Text(), importedAtFile_.IsEmpty() ? nullptr : importedAtFile_.Text(), importedAtLine_);
    return false;
  }
  LoadChain here{&path, outer, outer ? outer->depth + 1 : 0};
  chain_ = &here;
  bool ok = readText(contents, given);
  chain_ = nullptr;
  // The equation as a whole, once every import is in.
  if (ok && !outer) ok = checkRepeatedFeatures();
  return ok;
}

namespace {

// "<file> line <n>", and where it was imported.
String placeOf(const EquationEntry& entry) {
  String s(entry.file);
  s += " line ";
  s.AppendNumber(entry.line);
  if (!entry.importFile.IsEmpty()) {
    s += ", imported at ";
    s += entry.importFile;
    s += " line ";
    s.AppendNumber(entry.importLine);
  }
  return s;
}

}  // namespace

// A feature listed twice would be composed twice, into duplicate and
// broken code: each repeat is an error naming both places, and the load
// fails.
bool Equation::checkRepeatedFeatures() const {
  HashMap<const EquationEntry*> first;
  bool ok = true;
  for (const EquationEntry* entry : entries) {
    const EquationEntry*& seen = first.Slot(entry->name);
    if (!seen) {
      seen = entry;
      continue;
    }
    String text("feature '");
    text += entry->name;
    text += "' appears twice in the equation: at ";
    text += placeOf(*seen);
    text += " and at ";
    text += placeOf(*entry);
    bool imported = !entry->importFile.IsEmpty();
    LogWriter::reportError(text.Text(), imported ? entry->importFile.Text() : entry->file.Text(),
                           imported ? entry->importLine : entry->line);
    ok = false;
  }
  return ok;
}

bool Equation::readText(const String& text, const String& fromPath) {
  // Kept lines: trimmed of blanks, tabs and carriage returns at both ends;
  // empty lines and comment lines are dropped. A line ends at "\n", "\r\n"
  // or a lone "\r"; a UTF-8 byte-order mark in front of the first line is
  // skipped.
  const char* p = text.Text();
  const char* end = p + text.Length();
  if (end - p >= 3 && memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
  uint32_t firstNew = static_cast<uint32_t>(lines.Count());
  Array<int32_t> lineNumbers;  // of the new kept lines, for reports
  for (int32_t lineNumber = 1; p <= end; ++lineNumber) {
    const char* lineEnd = p;
    while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
    const char* a = p;
    const char* b = lineEnd;
    while (b > a && isTrimmed(b[-1])) --b;
    while (a < b && isTrimmed(*a)) ++a;
    p = lineEnd + 1;
    if (lineEnd + 1 < end && lineEnd[0] == '\r' && lineEnd[1] == '\n') ++p;
    if (a == b) continue;
    if (*a == '#' || *a == ';') continue;
    if (b - a >= 2 && a[0] == '/' && a[1] == '/') continue;
    lines.Append(String(a, static_cast<uint32_t>(b - a)));
    lineNumbers.Append(lineNumber);
  }

  bool composeStaticSection = false;
  for (int32_t i = static_cast<int32_t>(firstNew); i < lines.Count(); ++i) {
    const String& line = lines[i];
    const char* s = line.SkipChars(" \t");
    uint32_t n = line.Length() - static_cast<uint32_t>(s - line.Text());
    int32_t at = lineNumbers[i - static_cast<int32_t>(firstNew)];
    if (n >= 7 && strncmp(s, "import ", 7) == 0) {
      statementLine_ = at;
      bool imported = import(fromPath, String(s + 7, n - 7), false);
      statementLine_ = 0;
      if (!imported) return false;
      continue;
    }
    if (n >= 14 && strncmp(s, "compose static", 14) == 0) {
      composeStaticSection = true;
      continue;
    }
    EquationEntry* entry = EquationEntry::parse(s, n);
    if (!entry) continue;
    if (!checkWords(*entry, at)) {
      delete entry;
      return false;
    }
    if (!entry->configName.IsEmpty() && !isIdentifier(entry->configName)) {
      // The generated product names the feature's switch after it.
      String text("configuration name '");
      text += entry->configName;
      text += "' of feature ";
      text += entry->name;
      text += " is not a C++ identifier";
      LogWriter::reportError(text.Text(), path.Text(), at);
      delete entry;
      return false;
    }
    if (!checkUnitName(*entry, at)) {
      delete entry;
      return false;
    }
    if (composeStaticSection && !entry->dynamic) entry->composeStatic = true;
    entry->file = path;
    entry->line = at;
    noteEntry(*entry);
    entries.Append(entry);
  }
  return true;
}

// A word of a feature line that is no modifier names the feature's
// configuration switch; one that is a modifier misspelt, or "bindingunit"
// without its unit, would silently make a static feature of a dynamic one.
bool Equation::checkWords(const EquationEntry& entry, int32_t line) const {
  static const char* const kModifiers[] = {"dynamiclink", "dynamicload", "bindingunit"};
  Array<String> modifiers;
  for (const char* modifier : kModifiers) modifiers.Append(String(modifier));
  for (int32_t i = 0; i < entry.otherWords.Count(); ++i) {
    const String& word = entry.otherWords[i];
    String text;
    if (word == "bindingunit" && i + 1 == entry.otherWords.Count()) {
      text = "modifier bindingunit of feature ";
      text += entry.name;
      text += " needs the unit's name after it: bindingunit <name>";
    } else {
      String meant = nearestName(word.Text(), modifiers);
      if (meant.IsEmpty()) continue;
      text = "unknown modifier '";
      text += word;
      text += "' of feature ";
      text += entry.name;
      text += "; did you mean ";
      text += meant;
      text += "?";
    }
    LogWriter::reportError(text.Text(), path.Text(), line);
    return false;
  }
  return true;
}

// A binding unit's name is a folder of the output (with -linkdir) and part
// of the names of its layer files and classes: it must be one plain name,
// so that nothing is written outside the output folder, nor in folders the
// user never asked for inside it, and it must make C++ names.
bool Equation::checkUnitName(const EquationEntry& entry, int32_t line) const {
  if (!entry.dynamic) return true;
  String unit = entry.bindingUnitName();
  String text("binding unit '");
  text += unit;
  text += "' of feature ";
  text += entry.name;
  if (strchr(unit.Text(), '/') || strchr(unit.Text(), '\\') || strstr(unit.Text(), "..")) {
    text += " holds a path separator or '..'";
    LogWriter::reportError(text.Text(), path.Text(), line);
    return false;
  }
  // The layer classes and the unit's code are named after it, its dots
  // turned into "_": each part must be a C++ name.
  bool valid = true;
  uint32_t start = 0;
  for (uint32_t i = 0; i <= unit.Length() && valid; ++i) {
    if (i < unit.Length() && unit[i] != '.') continue;
    valid = isIdentifier(String(unit.Text() + start, i - start));
    start = i + 1;
  }
  if (valid) return true;
  text += " is not a C++ name, which its layer classes are named after: use letters, digits and '_'";
  if (entry.bindingUnit.IsEmpty()) text += ", or give the feature a unit with bindingunit <name>";
  LogWriter::reportError(text.Text(), path.Text(), line);
  return false;
}

bool Equation::import(const String& fromPath, const String& text, bool atFront) {
  if (chain_ && chain_->depth >= kMaxImportDepth) {
    const LoadChain* start = chain_;
    while (start->outer) start = start->outer;
    String message("equation imports are nested deeper than ");
    message.AppendNumber(kMaxImportDepth);
    message += " levels, starting at ";
    message += *start->path;
    LogWriter::reportError(message.Text(), path.Text(), statementLine_);
    return false;
  }
  int32_t slash = lastSeparator(fromPath);
  String base = slash >= 0 ? fromPath.Left(static_cast<uint32_t>(slash)) : String(".");

  Array<String> tokens;
  const char* p = text.Text();
  while (*p) {
    while (*p && isBlank(*p)) ++p;
    if (!*p) break;
    const char* start = p;
    while (*p && !isBlank(*p)) ++p;
    tokens.Append(String(start, static_cast<uint32_t>(p - start)));
  }
  if (tokens.IsEmpty()) {
    LogWriter::reportError("import without an equation name", fromPath.Text(), 0);
    return false;
  }
  const String& importedName = tokens[0];
  String alias = importedName;
  if (tokens.Count() >= 3 && tokens[1] == "as") {
    alias = tokens[2];
    if (alias == ".") alias.Clear();
  }

  String importedPath = base;
  importedPath += "/";
  importedPath += importedName;
  importedPath.ReplaceChar('\\', '/');
  Equation imported(false);
  if (statementLine_ > 0) {
    imported.importedAtFile_ = path;
    imported.importedAtLine_ = statementLine_;
  }
  if (!imported.load(importedPath, chain_)) return false;
  // The user's files, read while this equation's own file is read; the
  // composed equations imported afterwards are outputs, not inputs.
  if (chain_) {
    importedFiles.Append(imported.path);
    for (const String& file : imported.importedFiles) importedFiles.Append(file);
  }

  String prefix = alias;
  prefix += ".";
  int32_t at = 0;
  for (EquationEntry* entry : imported.entries) {
    if (prefix != ".") {
      String prefixed = prefix;
      prefixed += entry->name;
      entry->name = prefixed;
      // Nested imports accumulate: the prefix is all that the imports put
      // in front of the plain name.
      String all = prefix;
      all += entry->importPrefix;
      entry->importPrefix = all;
    }
    // The outermost import statement is the one the loaded file shows.
    if (statementLine_ > 0) {
      entry->importFile = path;
      entry->importLine = statementLine_;
    }
    noteEntry(*entry);
    if (atFront)
      entries.Insert(at++, entry);
    else
      entries.Append(entry);
  }
  imported.entries.Clear();  // they belong to this equation now
  return true;
}

void Equation::noteEntry(const EquationEntry& entry) {
  if (entry.name == kMopInfo)
    mopInfo = true;
  else if (entry.name == kRuntimeAdapt)
    runtimeAdapt = true;
  if (entry.dynamic) dynamic = true;
}

bool Equation::contains(const char* entryName) const { return find(entryName) != nullptr; }

EquationEntry* Equation::find(const char* entryName) const {
  for (EquationEntry* entry : entries)
    if (entry->name.Equals(entryName)) return entry;
  return nullptr;
}

void Equation::insertAfter(EquationEntry* entry, const EquationEntry* after) {
  int32_t at = entries.Count();
  for (int32_t i = 0; i < entries.Count(); ++i)
    if (entries[i] == after) at = i + 1;
  entries.Insert(at, entry);
  noteEntry(*entry);
}

void Equation::removeDerived() {
  Array<EquationEntry*> kept;
  for (EquationEntry* entry : entries) {
    if (entry->derived)
      delete entry;
    else
      kept.Append(entry);
  }
  entries = std::move(kept);
}

void Equation::configNames(Array<String>& names) const {
  for (const EquationEntry* entry : entries)
    if (!entry->configName.IsEmpty()) names.AppendUnique(entry->configName.Text());
}

}  // namespace vexa
