// The JSON of a collaboration model: every field in the page's order, the
// kinds by name, names that could close the script element escaped.
#include "view/collaboration_json.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

// Builds a small model by hand and compares its whole JSON text, so a changed field order, a
// dropped field or different escaping fails the test. The model has two features and one class,
// whose first module introduces it and whose second refines it. Fields left unset are expected
// too, as empty strings, false, 0 or empty arrays.
TEST(CollaborationJson, FieldsInOrder) {
  CollaborationModel model;
  model.product = "full";
  model.equation = "/p/full.equation";
  CollaborationFeature base;
  base.name = "Base";
  base.folder = "/p/Base";
  base.binding = "static";
  model.features.push_back(base);
  CollaborationFeature derived;
  derived.name = "Base/Net";
  derived.unit = "Net";
  derived.binding = "dynamiclink";
  derived.config = "net";
  derived.derivative = true;
  derived.derivativeOf = "Base";
  model.features.push_back(derived);
  CollaborationClass c;
  c.name = "A</script>";
  CollaborationModule first;
  first.feature = 0;
  first.file = "/p/Base/A.h";
  first.line = 3;
  first.adds.Append(String("int x"));
  c.modules.push_back(first);
  CollaborationModule second;
  // Index 1 points at "Base/Net", the second feature pushed above.
  second.feature = 1;
  second.refines = true;
  second.file = "/p/Net/A.h";
  second.refined.Append(String("void f(const char* s = \"&\")"));
  c.modules.push_back(second);
  model.classes.push_back(c);

  EXPECT_STREQ(collaborationJson(model).Text(),
               "{\"version\":1,\"product\":\"full\",\"equation\":\"/p/full.equation\",\"features\":["
               "{\"name\":\"Base\",\"folder\":\"/p/Base\",\"unit\":\"\",\"binding\":\"static\",\"config\":\"\","
               "\"derivative\":false,\"derivativeOf\":\"\"},"
               "{\"name\":\"Base/Net\",\"folder\":\"\",\"unit\":\"Net\",\"binding\":\"dynamiclink\","
               "\"config\":\"net\",\"derivative\":true,\"derivativeOf\":\"Base\"}],"
               "\"classes\":[{\"name\":\"A\\u003c/script\\u003e\",\"modules\":["
               "{\"feature\":0,\"kind\":\"introduces\",\"file\":\"/p/Base/A.h\",\"source\":\"\",\"line\":3,"
               "\"adds\":[\"int x\"],\"refines\":[]},"
               "{\"feature\":1,\"kind\":\"refines\",\"file\":\"/p/Net/A.h\",\"source\":\"\",\"line\":0,"
               "\"adds\":[],\"refines\":[\"void f(const char* s = \\\"\\u0026\\\")\"]}]}]}");
}

}  // namespace
}  // namespace vexa
