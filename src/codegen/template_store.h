// TemplateStore: the code templates that ship beside the compiler, read
// once at start-up from the folder "general" of the templates folder and
// handed out by name to the generators of the code that does not come
// from the user's sources. Generators fill a template by plain
// replacement of its marks, in their own fixed order.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/array.h"
#include "core/hash_map.h"
#include "core/string.h"
#include "platform/file_time.h"

namespace vexa {

class TemplateStore {
public:
  // Reads every file of folder + "/general" whose name holds ".templ"; the
  // template name is the file name before its first ".templ". Files are
  // taken in byte order of their names, a later one replacing an earlier
  // one of the same template name, except that a file whose name ends in
  // ".templ" is never replaced by one whose name does not (a left-over
  // "x.templ.bak" does not hide "x.templ"). Folders and unreadable files
  // are passed over without a report. With noline, "//<LINE>" lines are
  // dropped instead of becoming line directives. A text shaped like a mark
  // that is no mark of template_marks.def is reported as the error
  // "unknown template mark '<mark>'" at the file and line where it stands
  // (once a line), in every file read.
  void load(const String& folder, bool noline = false);

  // The text of the named template (exact name). When there is none the
  // error "template file '<name>' not found in folder <folder>" is
  // reported, the first time the name is asked for in the run, and the
  // text is empty.
  String get(const char* name);

  bool contains(const char* name) const { return templates_.Contains(name); }
  int32_t count() const { return templates_.Count(); }
  const String& folder() const { return folder_; }
  // The modification time of the newest template file read; zero when
  // there was none.
  FileTime newestTime() const { return newest_; }
  // A hash of every template's name and text, in the store's order: equal
  // for equal templates.
  uint64_t textHash() const;

private:
  String folder_;
  FileTime newest_;
  HashMap<String> templates_;  // template name -> text
  HashMap<bool> fromExactName_;  // names whose text came from "<name>.templ..." ending in ".templ"
  HashMap<bool> reported_;       // missing names reported already
};

// A text shaped like a mark that no generator knows, and the number
// (from 1) of the template file's line it stands on.
struct UnknownTemplateMark {
  int32_t line;
  String mark;
};

// The stored text of a template file's contents read from `path`: lines
// split at "\n" with their trailing carriage returns removed (not the last
// piece's, which has no line feed after it), each ended by "\n". A line
// beginning with "//<LINE>" becomes "#line <number of the next line>
// "<path with slashes>"", or is dropped with noline; a line beginning with
// "//<META />" is dropped. The unknown marks of the other lines are added
// to `unknown` when it is given, in the order of the file.
String templateText(const String& contents, const String& path, bool noline,
                    Array<UnknownTemplateMark>* unknown = nullptr);

// One mark of a template and the text that replaces it.
struct TemplateValue {
  const char* mark;
  String value;
};

// Replaces, in the order given, every occurrence of each mark with its
// value (left to right; a value put in is not searched for the same mark
// again, but later marks are looked for in it).
String fillTemplate(const String& text, std::initializer_list<TemplateValue> values);

}  // namespace vexa
