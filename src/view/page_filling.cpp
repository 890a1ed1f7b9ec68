// Page filling: the markers of the page template replaced in one pass.
#include "view/page_filling.h"

#include <cstring>
#include <string_view>

#include "view/utf8_text.h"

namespace vexa {

namespace {

// Escapes HTML text and fills the page template in one scan that jumps from one '@' to the next.
// Template text is copied in runs: `copied` marks where the part not yet in the page begins, and
// the run is flushed when a marker is found and once more at the end. Replacements go straight to
// the page and the scan reads only the template, so markers inside the title or data stay as they
// are.
const char* htmlEscape(unsigned char c, char*) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    default: return nullptr;
  }
}

}  // namespace

void appendHtmlText(String& out, const char* text, uint32_t n) { appendWellFormed(out, text, n, htmlEscape); }

bool fillPage(const String& pageTemplate, const String& title, const String& data, String& page,
              String& problem) {
  std::string_view text(pageTemplate.Text(), pageTemplate.Length());
  const std::string_view titleMarker(kTitleMarker);
  const std::string_view dataMarker(kDataMarker);
  String escapedTitle;
  appendHtmlText(escapedTitle, title.Text(), title.Length());
  page.Clear();
  page.Reserve(pageTemplate.Length() + data.Length());
  int32_t dataMarkers = 0;
  size_t copied = 0;
  for (size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', at)) {
    std::string_view rest = text.substr(at);
    const String* replacement = nullptr;
    size_t length = 0;
    if (rest.substr(0, titleMarker.size()) == titleMarker) {
      replacement = &escapedTitle;
      length = titleMarker.size();
    } else if (rest.substr(0, dataMarker.size()) == dataMarker) {
      replacement = &data;
      length = dataMarker.size();
      ++dataMarkers;
    }
    if (!replacement) {
      // Moves on by one character only, so that in "@@VEXA_DATA@" the second '@' is still tried.
      ++at;
      continue;
    }
    page.Append(text.data() + copied, static_cast<uint32_t>(at - copied));
    page += *replacement;
    at += length;
    copied = at;
  }
  // The rest after the last marker, or the whole template when it has none.
  page.Append(text.data() + copied, static_cast<uint32_t>(text.size() - copied));
  if (dataMarkers == 1) return true;
  problem.Format(dataMarkers == 0 ? "holds no %s marker" : "holds %s more than once", kDataMarker);
  // A failed call leaves the page empty, not half filled.
  page.Clear();
  return false;
}

}  // namespace vexa
