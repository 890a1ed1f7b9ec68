// Reading the code templates and handing them out.
#include "codegen/template_store.h"

#include <algorithm>
#include <cstring>

#include "codegen/template_marks.h"
#include "core/array.h"
#include "core/string_literal.h"
#include "diagnostics/log_writer.h"
#include "output/content_hash.h"
#include "platform/directory_reader.h"
#include "platform/files.h"
#include "platform/path_prefix_map.h"

namespace vexa {

namespace {

// Reads template files into a map keyed by template name and hands out copies of their text. The
// loader collects and sorts the file names first, then passes each file's contents through
// templateText, so marks are resolved once and a later request is only a lookup. Sorting must
// precede reading, because order decides which of several files with one template name wins.
// Filling in values is separate and works on a text already fetched.
const char kTemplateMark[] = ".templ";

bool startsWith(const char* text, uint32_t length, const char* prefix) {
  uint32_t n = static_cast<uint32_t>(strlen(prefix));
  return length >= n && memcmp(text, prefix, n) == 0;
}

}  // namespace

String templateText(const String& contents, const String& givenPath, bool noline,
                    Array<UnknownTemplateMark>* unknown) {
  String path(givenPath);
  path.ReplaceChar('\\', '/');
  String text;
  const char* p = contents.Text();
  const char* end = p + contents.Length();
  for (uint32_t k = 0;; ++k) {
    const char* lineEnd = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* pieceEnd = lineEnd ? lineEnd : end;
    if (lineEnd)
      while (pieceEnd > p && pieceEnd[-1] == '\r') --pieceEnd;
    uint32_t length = static_cast<uint32_t>(pieceEnd - p);
    if (startsWith(p, length, kMarkLine)) {
      if (!noline) {
        String directive;
        directive.Format("#line %u ", k + 2);
        appendStringLiteral(directive, writtenPath(path.Text()));
        directive += '\n';
        text += directive;
      }
    } else if (!startsWith(p, length, kMarkMeta)) {
      text.Append(p, length);
      text += "\n";
      if (unknown)
        for (const String& mark : unknownTemplateMarks(p, length))
          unknown->Append({static_cast<int32_t>(k + 1), mark});
    }
    if (!lineEnd) break;
    p = lineEnd + 1;
  }
  return text;
}

void TemplateStore::load(const String& folder, bool noline) {
  folder_ = folder;
  String general(folder);
  general += "/general";
  // The listing order of the host is not the same everywhere; byte order
  // of the names is.
  Array<String> names;
  for (DirectoryReader reader(general.Text()); !reader.atEnd(); reader.next())
    // Regular files only: folders are no templates, and a pipe or device
    // would never finish reading.
    if (reader.info().isRegularFile() && strstr(reader.name().Text(), kTemplateMark)) {
      names.Append(reader.name());
      if (reader.info().modificationTime > newest_) newest_ = reader.info().modificationTime;
    }
  std::sort(names.begin(), names.end(),
            [](const String& a, const String& b) { return strcmp(a.Text(), b.Text()) < 0; });

  for (const String& fileName : names) {
    const char* at = strstr(fileName.Text(), kTemplateMark);
    String name(fileName.Text(), static_cast<uint32_t>(at - fileName.Text()));
    bool exact = fileName.EndsWith(kTemplateMark);
    if (!exact && fromExactName_.Contains(name)) continue;
    String path(general);
    path += "/";
    path += fileName;
    String contents;
    if (!readWholeFile(path.Text(), contents)) continue;
    Array<UnknownTemplateMark> unknown;
    templates_.Slot(name) = templateText(contents, path, noline, &unknown);
    for (const UnknownTemplateMark& u : unknown) {
      String message;
      message.Format("unknown template mark '%s'", u.mark.Text());
      LogWriter::reportError(message.Text(), path.Text(), u.line);
    }
    if (exact) fromExactName_.Slot(name) = true;
  }
}

uint64_t TemplateStore::textHash() const {
  uint64_t hash = kHashSeed;
  for (const auto& entry : templates_) {
    hash = hashBytes(entry.key.Text(), entry.key.Length() + 1, hash);
    hash = hashBytes(entry.value.Text(), entry.value.Length() + 1, hash);
  }
  return hash;
}

String TemplateStore::get(const char* name) {
  if (const String* text = templates_.Find(name)) return *text;
  bool created = false;
  // The entry itself is the memory of the report: created is true only on the first request for a
  // missing name.
  reported_.SlotEntry(TextKeyTraits::Make(name), &created);
  if (created) {
    String message;
    message.Format("template file '%s' not found in folder %s", name, folder_.Text());
    LogWriter::reportError(message.Text());
  }
  return String();
}

String fillTemplate(const String& text, std::initializer_list<TemplateValue> values) {
  String filled(text);
  for (const TemplateValue& v : values) filled.ReplaceAll(v.mark, v.value.Text());
  return filled;
}

}  // namespace vexa
