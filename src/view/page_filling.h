// Page filling: the collaboration page made from its template, whose two
// markers are replaced: "@VEXA_TITLE@" (wherever it stands) by the title
// as HTML text, "@VEXA_DATA@" (exactly once, the content of the page's
// data script element) by the data, JSON escaped for that place.
#pragma once

#include <cstdint>

#include "core/string.h"

namespace vexa {

inline constexpr const char* kTitleMarker = "@VEXA_TITLE@";
inline constexpr const char* kDataMarker = "@VEXA_DATA@";

// Appends the n bytes at text as HTML text: "&", "<", ">", '"' and "'" as
// character references, bytes that are not UTF-8 as U+FFFD.
void appendHtmlText(String& out, const char* text, uint32_t n);

// The template with its markers replaced; what replaces a marker is not
// looked at for markers again. False, with problem saying what is wrong,
// when the data marker is missing or stands more than once.
bool fillPage(const String& pageTemplate, const String& title, const String& data, String& page,
              String& problem);

}  // namespace vexa
