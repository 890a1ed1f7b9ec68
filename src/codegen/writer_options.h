// WriterOptions: what the writer takes from the run's options, handed down
// when the class generation is made.
#pragma once

#include "core/string.h"

namespace vexa {

struct WriterOptions {
  String namespaceName;  // generated code goes into this namespace; empty: none
  bool noline = false;   // no "#line" directives
};

}  // namespace vexa
