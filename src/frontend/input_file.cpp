// InputFile: descriptor and memory inputs.
#include "frontend/input_file.h"

#include <cstring>

#include "diagnostics/sys_call.h"

namespace vexa {

int64_t DescriptorInput::read(char* buffer, size_t n) {
  return SysCall::read(fd_, buffer, n);
}

// Clamping to what is left gives short reads: with 10 bytes, reads of 8 return 8, then 2, then 0.
int64_t MemoryInput::read(char* buffer, size_t n) {
  size_t left = length_ - at_;
  if (n > left) n = left;
  memcpy(buffer, data_ + at_, n);
  at_ += n;
  return static_cast<int64_t>(n);
}

}  // namespace vexa
