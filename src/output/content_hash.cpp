// Hashing bytes and files.
#include "output/content_hash.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vexa {

// Hashes a file in pieces of up to 64 KiB, each piece's result seeding the next, so short reads do
// not alter the value.
uint64_t hashBytes(const void* data, size_t size, uint64_t seed) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  uint64_t h = seed;
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

bool hashFile(const char* path, uint64_t& hash) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  uint64_t h = kHashSeed;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) break;
    h = hashBytes(buffer, static_cast<size_t>(n), h);
  }
  // close may overwrite errno, so a failed read's error is kept across it.
  int saved = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  errno = saved;
  // On failure the caller's hash keeps its old value.
  if (ok) hash = h;
  return ok;
}

}  // namespace vexa
