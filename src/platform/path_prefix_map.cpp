// Path prefix maps: parsing the "target=source:..." lists and rewriting a
// path by the last pair whose source is its prefix.
#include "platform/path_prefix_map.h"

#include <cstdlib>
#include <cstring>

namespace vexa {

namespace {

// One side of a pair with its escapes undone; false on a "%" that starts
// none of them (a lone "=" or ":" cannot reach here: the caller split on
// them).
bool decodeEscapes(const char* p, const char* end, String& out) {
  out = String();
  while (p < end) {
    const char* percent = static_cast<const char*>(memchr(p, '%', static_cast<size_t>(end - p)));
    const char* plainEnd = percent ? percent : end;
    if (plainEnd > p) out.Append(p, static_cast<uint32_t>(plainEnd - p));
    if (!percent) break;
    if (percent + 1 >= end) return false;
    switch (percent[1]) {
      case '#': out += '%'; break;
      case '+': out += '='; break;
      case '.': out += ':'; break;
      default: return false;
    }
    p = percent + 2;
  }
  return true;
}

PathPrefixMap& processMap() {
  static PathPrefixMap map;  // filled once at start, read only afterwards
  return map;
}

bool appendVariable(const char* name, PathPrefixMap& map, String& problem) {
  const char* value = getenv(name);
  if (!value) return true;
  if (parsePathPrefixMap(value, map)) return true;
  problem = name;
  problem += " must be a list of target=source pairs separated by ':' (with '%' written as %#, '=' as %+ and ':' "
             "as %.), not '";
  problem += value;
  problem += "'";
  return false;
}

}  // namespace

bool parsePathPrefixMap(const char* text, PathPrefixMap& map) {
  PathPrefixMap parsed;
  const char* p = text ? text : "";
  for (;;) {
    const char* itemEnd = strchr(p, ':');
    if (!itemEnd) itemEnd = p + strlen(p);
    if (itemEnd > p) {
      const char* equals = static_cast<const char*>(memchr(p, '=', static_cast<size_t>(itemEnd - p)));
      if (!equals || memchr(equals + 1, '=', static_cast<size_t>(itemEnd - equals - 1))) return false;
      PathPrefixPair pair;
      if (!decodeEscapes(p, equals, pair.target) || !decodeEscapes(equals + 1, itemEnd, pair.source)) return false;
      parsed.push_back(pair);
    }
    if (!*itemEnd) break;
    p = itemEnd + 1;
  }
  map.insert(map.end(), parsed.begin(), parsed.end());
  return true;
}

String mapPathPrefix(const PathPrefixMap& map, const char* path) {
  const char* text = path ? path : "";
  for (auto pair = map.rbegin(); pair != map.rend(); ++pair) {
    if (strncmp(text, pair->source.Text(), pair->source.Length()) != 0) continue;
    String mapped(pair->target);
    mapped += text + pair->source.Length();
    return mapped;
  }
  return String(text);
}

bool loadPathPrefixMapFromEnvironment(String& problem) {
  PathPrefixMap map;
  if (!appendVariable("BUILD_PATH_PREFIX_MAP", map, problem)) return false;
  if (!appendVariable("VEXA_PATH_PREFIX_MAP", map, problem)) return false;
  processMap() = map;
  return true;
}

String writtenPath(const char* path) { return mapPathPrefix(processMap(), path); }

}  // namespace vexa
