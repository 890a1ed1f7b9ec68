// The running executable's path, read from /proc/self/exe.
#include "platform/executable_path.h"

#include <limits.h>
#include <unistd.h>

namespace vexa {

String executablePath(const char* fallback) {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer)) return String(fallback);
  return String(buffer, static_cast<uint32_t>(n));
}

}  // namespace vexa
