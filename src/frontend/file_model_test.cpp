// Tests of FileModel's classes: found by name with a few classes and with
// many, the first of one name kept, and a class taken out and entered
// again under a new name.
#include "frontend/file_model.h"

#include <gtest/gtest.h>

#include <string>

namespace vexa {
namespace {

ClassNode* addNamed(FileModel& model, const std::string& name) {
  auto* nameNode = model.make<NameNode>(nullptr, nullptr, internName(name.c_str()), kNodeClassName);
  auto* c = model.make<ClassNode>(nullptr, nameNode);
  model.addClass(c);
  return c;
}

TEST(FileModel, FindsClassesByName) {
  for (int count : {1, 3, 40}) {
    SCOPED_TRACE(count);
    FileModel model;
    ClassNode* first = nullptr;
    ClassNode* last = nullptr;
    for (int i = 0; i < count; ++i) {
      last = addNamed(model, "C" + std::to_string(i));
      if (i == 0) first = last;
    }
    addNamed(model, "C0");  // a second class of one name: the first stays
    EXPECT_EQ(model.classCount(), count);
    EXPECT_EQ(model.findClass("C0"), first);
    EXPECT_EQ(model.findClass(("C" + std::to_string(count - 1)).c_str()), last);
    EXPECT_EQ(model.findClass("C"), nullptr);
    EXPECT_EQ(model.findClass("missing"), nullptr);
    EXPECT_EQ(model.classesInMapOrder().Count(), count);
  }
}

TEST(FileModel, RenamedClassIsFoundUnderItsNewName) {
  for (int count : {2, 40}) {
    SCOPED_TRACE(count);
    FileModel model;
    ClassNode* applied = addNamed(model, "Origin");
    for (int i = 1; i < count; ++i) addNamed(model, "C" + std::to_string(i));
    model.removeClass(applied);
    EXPECT_EQ(model.findClass("Origin"), nullptr);
    applied->name = internName("Applied");
    model.addClass(applied);
    EXPECT_EQ(model.findClass("Applied"), applied);
    EXPECT_EQ(model.findClass("Origin"), nullptr);
    EXPECT_EQ(model.classCount(), count);
  }
}

}  // namespace
}  // namespace vexa
