// editDistance, isNearMiss and nearestName.
#include "core/near_names.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace vexa {

// Builds an edit-distance table row by row, and the other functions judge names by it. isNearMiss
// filters by length, case and a limit taken from the name, and nearestName keeps the smallest
// distance among those that pass.
int32_t editDistance(const char* a, const char* b) {
  size_t n = strlen(a);
  size_t m = strlen(b);
  // Three rows of the table: two back (for a swap), one back, this one.
  std::vector<int32_t> before(m + 1), previous(m + 1), row(m + 1);
  for (size_t j = 0; j <= m; ++j) previous[j] = static_cast<int32_t>(j);
  for (size_t i = 1; i <= n; ++i) {
    row[0] = static_cast<int32_t>(i);
    for (size_t j = 1; j <= m; ++j) {
      int32_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      int32_t best = previous[j - 1] + cost;
      if (previous[j] + 1 < best) best = previous[j] + 1;
      if (row[j - 1] + 1 < best) best = row[j - 1] + 1;
      // For "ab" and "ba" at i = j = 2, before[0] + 1 gives 1, where two substitutions cost 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1] && before[j - 2] + 1 < best)
        best = before[j - 2] + 1;
      row[j] = best;
    }
    // The oldest row ends up in row, where the next pass overwrites every cell.
    before.swap(previous);
    previous.swap(row);
  }
  // The last swap left the finished row here; with a empty it is still the first row, giving m.
  return previous[m];
}

namespace {

bool equalsNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (tolower(static_cast<unsigned char>(*a)) != tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

int32_t allowedEdits(const char* name) { return strlen(name) <= 5 ? 1 : 2; }

}  // namespace

bool isNearMiss(const char* word, const char* name) {
  if (strlen(name) < 3 || strcmp(word, name) == 0) return false;
  if (equalsNoCase(word, name)) return true;
  return editDistance(word, name) <= allowedEdits(name);
}

String nearestName(const char* word, const Array<String>& names) {
  String best;
  int32_t bestDistance = 0;
  for (const String& name : names) {
    if (!isNearMiss(word, name.Text())) continue;
    int32_t distance = editDistance(word, name.Text());
    // A tie keeps the earlier name.
    if (best.IsEmpty() || distance < bestDistance) {
      best = name;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace vexa
