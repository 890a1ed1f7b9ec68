// ListElement: destroying an element that is still linked is a programming
// error and stops the program.
#include "frontend/list_element.h"

#include "core/check.h"

namespace vexa {

ListElement::~ListElement() { VEXA_CHECK(! _belonging_to); }

}  // namespace vexa
