// A 64-bit hash of bytes and of a file's contents, for telling whether a
// module file's text changed when its time or size says it may have. Not
// for security: only equal texts must give equal hashes, and different
// texts different ones with overwhelming likelihood.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexa {

// FNV-1a over the bytes, continued from seed (so that pieces can be hashed
// one after the other).
constexpr uint64_t kHashSeed = 0xcbf29ce484222325ull;
uint64_t hashBytes(const void* data, size_t size, uint64_t seed = kHashSeed);

// The hash of the whole file at path; false when it cannot be opened or
// read (errno says why).
bool hashFile(const char* path, uint64_t& hash);

}  // namespace vexa
