// Tests of the run's plan, made from facts alone (no disk, no threads): for
// small product shapes, the stages of parsing and of the transform, and the
// order constraints between classes that decide what is done on the pool,
// in groups and ahead of its turn.
#include "driver/run_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexa {
namespace {

PlanProduct staticProduct(int32_t threads) {
  PlanProduct product;
  product.parsesAhead = true;
  product.apart = ClassGeneration::ApartWork{true, true, true};
  product.writesAhead = true;
  product.threads = threads;
  return product;
}

// n classes, each with its own header and source.
std::vector<PlanClass> classes(int32_t n, bool toParse) {
  std::vector<PlanClass> out(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    PlanClass& c = out[static_cast<size_t>(i)];
    c.toParse = toParse;
    std::string base = "/out/C" + std::to_string(i);
    c.outputs = {base + ".h", base + ".cpp"};
  }
  return out;
}

// The same classes after parsing: each marked, and introduced by its first
// module.
std::vector<PlanClass> parsed(std::vector<PlanClass> all) {
  for (PlanClass& c : all) {
    c.marked = c.toParse;
    c.introduced = c.toParse;
  }
  return all;
}

// Five classes parsed in map order, linked on the pool.
const char kParseLinkedApart[] =
    "pool: parse-ahead 0 1 2 3 4\n"
    "turn: parse 0 1 2 3 4\n"
    "pool: link-own 0 1 2 3 4\n"
    "turn: link-uses 0 1 2 3 4\n"
    "turn: mark-layered\n";

const char kTransformAllApart[] =
    "turn: transforming\n"
    "pool: compose 0 1 2 3 4\n"
    "turn: compose 0 1 2 3 4\n"
    "turn: decide-product-line 0 1 2 3 4\n"
    "turn: statistics\n"
    "turn: build-members 0 1 2 3 4\n"
    "pool: lay-out 0 1 2 3 4\n"
    "turn: begin 0 1 2 3 4\n"
    "turn: announce 0 1 2 3 4\n"
    "pool: print 0 1 2 3 4\n"
    "turn: end 0 1 2 3 4\n"
    "turn: non-source-files\n"
    "turn: finish 0 1 2 3 4\n"
    "turn: counts\n";

TEST(RunPlan, IndependentClassesAreLinkedComposedAndPrintedOnThePoolAtAnyThreadCount) {
  for (int32_t threads : {1, 2, 16}) {
    SCOPED_TRACE(threads);
    // Too few for groups at two threads and more: all parsed, then all composed.
    PlanProduct product = staticProduct(threads);
    product.writesAhead = false;
    std::vector<PlanClass> five = classes(5, true);
    EXPECT_EQ(planParsing(product, five).describe(),
              kParseLinkedApart);
    EXPECT_EQ(planTransform(product, parsed(five)).describe(), kTransformAllApart);
  }
}

TEST(RunPlan, FewClassesTakeTheirTurn) {
  PlanProduct product = staticProduct(4);
  std::vector<PlanClass> three = classes(3, true);
  three[1].toParse = false;  // up to date
  EXPECT_EQ(planParsing(product, three).describe(),
            "pool: parse-ahead 0 2\n"
            "turn: parse-and-link 0 2\n"
            "turn: mark-layered\n");
  EXPECT_EQ(planTransform(product, parsed(three)).describe(),
            "turn: transforming\n"
            "turn: compose 0 1 2\n"
            "turn: decide-product-line 0 1 2\n"
            "turn: statistics\n"
            "turn: build-members 0 1 2\n"
            "turn: write 0 1 2\n"
            "turn: non-source-files\n"
            "turn: finish 0 1 2\n"
            "turn: counts\n");
}

TEST(RunPlan, ABigProductIsParsedComposedAndWrittenAheadGroupByGroup) {
  // One thread: groups of three. The next group's files are parsed in the
  // loop that composes this one; a group's classes count as pending until
  // the group is composed.
  std::vector<PlanClass> seven = classes(7, true);
  EXPECT_EQ(planParsing(staticProduct(1), seven).describe(),
            "turn: pending 0 1 2 3 4 5 6\n"
            "pool: parse-ahead 0 1 2\n"
            "turn: parse 0 1 2\n"
            "pool: link-own 0 1 2\n"
            "turn: link-uses 0 1 2\n"
            "pool: compose-write-ahead 0 1 2 | parse-ahead 3 4 5\n"
            "turn: composed 0 1 2\n"
            "turn: parse 3 4 5\n"
            "pool: link-own 3 4 5\n"
            "turn: link-uses 3 4 5\n"
            "pool: compose-write-ahead 3 4 5 | parse-ahead 6\n"
            "turn: composed 3 4 5\n"
            "turn: parse 6\n"
            "pool: link-own 6\n"
            "turn: link-uses 6\n"
            "pool: compose-write-ahead 6\n"
            "turn: composed 6\n"
            "turn: mark-layered\n");
  // Composed in their groups already: not composed on the pool again.
  std::vector<PlanClass> five = parsed(classes(5, true));
  for (PlanClass& c : five) c.composedAhead = true;
  std::string transform = planTransform(staticProduct(1), five).describe();
  EXPECT_EQ(transform.find("pool: compose"), std::string::npos);
  EXPECT_NE(transform.find("pool: print 0 1 2 3 4\n"), std::string::npos);
  // Groups grow with the threads: two threads take 12 classes at least.
  EXPECT_EQ(planParsing(staticProduct(2), classes(11, true)).describe().find("pending"), std::string::npos);
  EXPECT_EQ(planParsing(staticProduct(2), classes(12, true)).describe().find("turn: pending"), 0u);
}

TEST(RunPlan, AClassWhoseOutputsAnotherMayClaimIsComposedAheadButNotWritten) {
  std::vector<PlanClass> six = classes(6, true);
  six[4].outputs = {"/out/C1.h", "/out/C4.cpp"};  // C1.h is class 1's too
  std::string plan = planParsing(staticProduct(1), six).describe();
  EXPECT_NE(plan.find("pool: compose-write-ahead 0 2 | compose 1 | parse-ahead 3 4 5\n"), std::string::npos);
  EXPECT_NE(plan.find("pool: compose-write-ahead 3 5 | compose 4\n"), std::string::npos);
}

TEST(RunPlan, AClassUsingAnotherOrIncludingAPendingOneWaitsForItsTurn) {
  struct Case {
    const char* what;
    std::vector<int32_t> included;
    std::vector<int32_t> bodyUses;
    bool ahead;
  };
  // Classes 0 and 1 are composed; 2 and 3 (this group) still pending.
  std::vector<bool> pending{false, false, true, true};
  const Case cases[] = {
      {"uses nothing", {}, {}, true},
      {"includes composed classes", {0, 1}, {}, true},
      {"includes a pending class", {0, 3}, {}, false},
      {"an inline body uses a composed class", {}, {1}, false},
      {"a cycle: 2 and 3 include each other, both pending", {3}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(writesAheadNow(c.included, c.bodyUses, pending), c.ahead);
  }
}

TEST(RunPlan, ARefinementFirstIsNotComposedOnThePool) {
  std::vector<PlanClass> five = parsed(classes(5, true));
  five[2].introduced = false;
  std::string plan = planTransform(staticProduct(4), five).describe();
  EXPECT_NE(plan.find("pool: compose 0 1 3 4\nturn: compose 0 1 2 3 4\n"), std::string::npos);
  EXPECT_NE(plan.find("pool: lay-out 0 1 3 4\n"), std::string::npos);
}

const char kTransformInTurn[] =
    "turn: transforming\n"
    "turn: compose 0 1 2 3 4\n"
    "turn: decide-product-line 0 1 2 3 4\n"
    "turn: statistics\n"
    "turn: build-members 0 1 2 3 4\n"
    "turn: write 0 1 2 3 4\n"
    "turn: non-source-files\n"
    "turn: finish 0 1 2 3 4\n"
    "turn: counts\n";

TEST(RunPlan, ADynamicProductIsComposedAndWrittenInTurn) {
  PlanProduct product = staticProduct(4);
  product.dynamic = true;
  product.writesAhead = false;
  std::vector<PlanClass> five = classes(5, true);
  // Linking its classes apart still holds.
  EXPECT_EQ(planParsing(product, five).describe(),
            kParseLinkedApart);
  EXPECT_EQ(planTransform(product, parsed(five)).describe(), kTransformInTurn);
}

TEST(RunPlan, AClassSplitOverBindingUnitsBringsTheOtherSplitClassesAlong) {
  PlanProduct product = staticProduct(4);
  product.writesAhead = false;
  std::vector<PlanClass> five = classes(5, false);
  five[1].layered = true;
  five[3].layered = true;
  five[1].toParse = true;
  five[4].toParse = true;
  // The other split class's files are parsed ahead too: mark-layered
  // parses it.
  EXPECT_EQ(planParsing(product, five).describe(),
            "pool: parse-ahead 1 4 3\n"
            "turn: parse-and-link 1 4\n"
            "turn: mark-layered\n");
  // Not a split class to parse: nothing else comes along.
  five[1].toParse = false;
  EXPECT_EQ(planParsing(product, five).describe(),
            "pool: parse-ahead 4\n"
            "turn: parse-and-link 4\n"
            "turn: mark-layered\n");
  // Its composition hands others factory methods: everything in turn.
  std::vector<PlanClass> all = parsed(classes(5, true));
  all[1].layered = true;
  EXPECT_EQ(planTransform(product, all).describe(), kTransformInTurn);
}

TEST(RunPlan, AGenerationThatWorksOnlyInTurnGetsNoPoolStage) {
  PlanProduct product;  // no front end to parse ahead, nothing apart
  product.threads = 8;
  std::vector<PlanClass> five = classes(5, true);
  EXPECT_EQ(planParsing(product, five).describe(),
            "turn: parse-and-link 0 1 2 3 4\n"
            "turn: mark-layered\n");
  EXPECT_EQ(planTransform(product, parsed(five)).describe(), kTransformInTurn);
}

}  // namespace
}  // namespace vexa
