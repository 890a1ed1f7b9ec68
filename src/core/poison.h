// Marks storage that a free list holds as unusable for AddressSanitizer,
// so a use after free through recycled storage is reported; without the
// sanitizer the marks cost nothing.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VEXA_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VEXA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define VEXA_POISON(p, n) ((void)(p), (void)(n))
#define VEXA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif
