// The marks of the code templates (template_marks.def), one constant each,
// and the check that finds a mark-shaped text of a template that is none
// of them, so that a misspelt mark does not pass into the output unseen.
#pragma once

#include <cstdint>

#include "core/array.h"
#include "core/string.h"

namespace vexa {

#define VEXA_TEMPLATE_MARK(identifier, spelling) inline constexpr char identifier[] = spelling;
#include "codegen/template_marks.def"
#undef VEXA_TEMPLATE_MARK

// The texts of one template line that look like a mark but are none of
// the list: an upper-case word (letters "A" to "Z", "_" and "!", at least
// two characters, the first a letter) in angle brackets, as "<WORD>" or
// "<WORD />", with any number of blanks before the ">" or "/>". A mark of
// the list that begins with "//" counts only right after "//"; an unknown
// one right after "//" is given with the slashes. Left to right, each
// text once. So "#include <vector>", "std::vector<T>" and "<T>" are no
// marks.
Array<String> unknownTemplateMarks(const char* line, uint32_t length);

}  // namespace vexa
