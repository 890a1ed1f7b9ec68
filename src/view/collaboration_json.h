// The collaboration model as the JSON the page reads (version 1): the
// product, the equation, the features and the classes with their modules,
// escaped to stand inside the page's data script element.
#pragma once

#include "core/string.h"
#include "view/collaboration_model.h"

namespace vexa {

String collaborationJson(const CollaborationModel& model);

}  // namespace vexa
