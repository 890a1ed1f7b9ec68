// Tests of Array: order, insertion, removal and value elements.
#include "core/array.h"

#include <gtest/gtest.h>

#include "core/handle.h"

namespace vexa {
namespace {

// Drives Array through its public calls with three kinds of element: plain pointers, Strings and
// counted Handles. The pointer cases check order and capacity, while the String and Handle cases
// check what moving, clearing and growing do to elements that own something. Each case builds its
// own Array, so none depends on another.
TEST(Array, AppendKeepsOrder) {
  Array<int*> a;
  int values[1000];
  for (int i = 0; i < 1000; ++i) a.Append(&values[i]);
  ASSERT_EQ(a.Count(), 1000);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(a[i], &values[i]);
}

TEST(Array, InsertAndRemove) {
  Array<String> a;
  for (const char* s : {"a", "b", "c", "d"}) a.Append(String(s));
  a.Remove(1, 2);
  ASSERT_EQ(a.Count(), 2);
  EXPECT_STREQ(a[0].Text(), "a");
  EXPECT_STREQ(a[1].Text(), "d");
  EXPECT_EQ(a.Insert(0, String("first")), 3);
  EXPECT_STREQ(a[0].Text(), "first");
  EXPECT_STREQ(a[1].Text(), "a");
  // Slots freed at the end hold empty Strings again.
  a.Remove(0, 3);
  // The block still has its four slots, so Resize(2) allocates nothing and exposes slots used
  // before; they read empty because Remove assigned T() to them.
  EXPECT_EQ(a.Count(), 0);
  a.Resize(2);
  EXPECT_STREQ(a[0].Text(), "");
  EXPECT_STREQ(a[1].Text(), "");
}

TEST(Array, InsertCopyOfOwnElement) {
  Array<String> a;
  a.Append(String("x"));
  // Insert copies the element before it grows or shifts, otherwise the reference would point into
  // a deleted block or a moved-from slot.
  for (int i = 0; i < 20; ++i) a.Insert(0, a[a.Count() - 1]);  // may grow while reading a slot
  EXPECT_EQ(a.Count(), 21);
  for (const String& s : a) EXPECT_STREQ(s.Text(), "x");
}

TEST(Array, ResizeShrinksCountOnly) {
  Array<int*> a;
  int v[5];
  for (int* p = v; p < v + 5; ++p) a.Append(p);
  int32_t capacity = a.Capacity();
  // A step of -1 leaves the growth step as it was.
  a.Resize(2, -1);
  EXPECT_EQ(a.Count(), 2);
  EXPECT_EQ(a.Capacity(), capacity);
  EXPECT_EQ(a[1], &v[1]);
}

TEST(Array, AppendUniqueActsAsSet) {
  Array<String> names;
  names.AppendUnique("A");
  names.AppendUnique("B");
  names.AppendUnique("A");
  ASSERT_EQ(names.Count(), 2);
  EXPECT_STREQ(names[1].Text(), "B");
}

struct Counted : RefCounted<Counted> {
  explicit Counted(int* alive) : alive(alive) { ++*alive; }
  ~Counted() { --*alive; }
  int* alive;
};

TEST(Array, HandlesKeepCounts) {
  int alive = 0;
  {
    Array<Handle<Counted>> a;
    Handle<Counted> h(new Counted(&alive));
    for (int i = 0; i < 10; ++i) a.Append(h);  // grows several times
    // Ten copies plus h itself; growing moves handles to the new block, so it adds no references.
    EXPECT_EQ(h->RefCount(), 11);
    a.Remove(0, 5);
    EXPECT_EQ(h->RefCount(), 6);
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace vexa
