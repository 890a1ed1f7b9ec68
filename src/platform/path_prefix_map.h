// Path prefix maps: the paths vexa writes into composed files (line
// directives, the markers of appended files) can be rewritten by prefix, so
// that the same product line composed from checkouts at different places
// gives the same files. A map is a list of "target=source" pairs separated
// by ":", as the reproducible-builds variable BUILD_PATH_PREFIX_MAP writes
// it: "%" is escaped as "%#", "=" as "%+" and ":" as "%.". A path that
// starts with a pair's source text gets that pair's target in its place;
// of several pairs that match, the last one in the list wins.
#pragma once

#include <vector>

#include "core/string.h"

namespace vexa {

struct PathPrefixPair {
  String target;
  String source;
};

using PathPrefixMap = std::vector<PathPrefixPair>;

// Appends the pairs of `text` to `map`. Empty items are skipped. False
// (nothing appended) when an item does not hold exactly one "=" or holds a
// "%" that is none of the three escapes.
bool parsePathPrefixMap(const char* text, PathPrefixMap& map);

// `path` with the prefix of the last matching pair replaced; unchanged
// when no pair matches. The match is on the text, byte by byte.
String mapPathPrefix(const PathPrefixMap& map, const char* path);

// Reads the process's map once, before any thread starts: the pairs of
// BUILD_PATH_PREFIX_MAP, then those of VEXA_PATH_PREFIX_MAP, which thereby
// win over the first. False with `problem` naming the variable when a set
// value is malformed.
bool loadPathPrefixMapFromEnvironment(String& problem);

// A path as vexa writes it into a composed file: through the process's
// map (the path itself while none is loaded or set).
String writtenPath(const char* path);

}  // namespace vexa
