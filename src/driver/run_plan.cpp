// RunPlan: planning the class work of a run from the facts of its classes.
#include "driver/run_plan.h"

#include <map>

namespace vexa {

namespace {

// A few groups at least; else the classes are parsed all at once.
constexpr int32_t kFewGroups = 2;

std::vector<int32_t> classesWhere(const std::vector<PlanClass>& classes, bool (*wanted)(const PlanClass&)) {
  std::vector<int32_t> out;
  for (size_t i = 0; i < classes.size(); ++i)
    if (wanted(classes[i])) out.push_back(static_cast<int32_t>(i));
  return out;
}

std::vector<int32_t> allClasses(const std::vector<PlanClass>& classes) {
  return classesWhere(classes, [](const PlanClass&) { return true; });
}

bool anyLayered(const std::vector<PlanClass>& classes) {
  for (const PlanClass& c : classes)
    if (c.layered) return true;
  return false;
}

class PlanBuilder {
public:
  void turn(ClassStep step, std::vector<int32_t> classes = {}) {
    PlanStage stage;
    stage.work.push_back(PlanWork{step, std::move(classes)});
    plan.stages.push_back(std::move(stage));
  }
  void pool(std::vector<PlanWork> work) {
    PlanStage stage;
    stage.onPool = true;
    stage.work = std::move(work);
    plan.stages.push_back(std::move(stage));
  }
  RunPlan plan;
};

// The classes whose output paths no other class may claim.
std::vector<bool> ownOutputs(const std::vector<PlanClass>& classes) {
  std::map<std::string, int32_t> claims;
  for (const PlanClass& c : classes)
    for (const std::string& path : c.outputs) ++claims[path];
  std::vector<bool> own(classes.size(), true);
  for (size_t i = 0; i < classes.size(); ++i)
    for (const std::string& path : classes[i].outputs)
      if (claims[path] != 1) own[i] = false;
  return own;
}

void planGroups(PlanBuilder& b, const std::vector<PlanClass>& classes, const std::vector<int32_t>& toParse,
                int32_t threads) {
  const size_t size = static_cast<size_t>(kClassesPerGroupAndThread * threads);
  auto groupAt = [&](size_t from) {
    std::vector<int32_t> group;
    for (size_t i = from; i < toParse.size() && i < from + size; ++i) group.push_back(toParse[i]);
    return group;
  };
  std::vector<bool> own = ownOutputs(classes);
  b.turn(ClassStep::kPending, toParse);
  std::vector<int32_t> group = groupAt(0);
  b.pool({PlanWork{ClassStep::kParseAhead, group}});
  for (size_t from = 0; from < toParse.size(); from += size) {
    b.turn(ClassStep::kParse, group);
    b.pool({PlanWork{ClassStep::kLinkOwn, group}});
    b.turn(ClassStep::kLinkUses, group);
    // Only a class whose outputs are its own is written ahead; the others
    // are composed ahead all the same. The modules of the next group,
    // which nothing here reads, are parsed in the same loop.
    std::vector<int32_t> writing, composing;
    for (int32_t i : group) (own[static_cast<size_t>(i)] ? writing : composing).push_back(i);
    std::vector<int32_t> next = groupAt(from + size);
    std::vector<PlanWork> work;
    if (!writing.empty()) work.push_back(PlanWork{ClassStep::kComposeAndWriteAhead, writing});
    if (!composing.empty()) work.push_back(PlanWork{ClassStep::kCompose, composing});
    if (!next.empty()) work.push_back(PlanWork{ClassStep::kParseAhead, next});
    b.pool(std::move(work));
    b.turn(ClassStep::kComposed, group);
    group = next;
  }
}

}  // namespace

bool parsesInGroups(const PlanProduct& product, size_t toParse) {
  // Each group parsed, linked, composed and written ahead before the next
  // is parsed, so that only the tokens of a group are alive at once.
  const ClassGeneration::ApartWork& apart = product.apart;
  return product.parsesAhead && apart.link && apart.compose && apart.write && product.writesAhead &&
         toParse >= static_cast<size_t>(kFewGroups * kClassesPerGroupAndThread * product.threads);
}

const char* classStepName(ClassStep step) {
  switch (step) {
#define VEXA_CLASS_STEP(name, text) \
  case ClassStep::name:             \
    return text;
#include "driver/class_steps.def"
  }
  return "?";
}

std::string RunPlan::describe() const {
  std::string text;
  for (const PlanStage& stage : stages) {
    text += stage.onPool ? "pool:" : "turn:";
    for (size_t w = 0; w < stage.work.size(); ++w) {
      if (w > 0) text += " |";
      text += " ";
      text += classStepName(stage.work[w].step);
      for (int32_t c : stage.work[w].classes) text += " " + std::to_string(c);
    }
    text += "\n";
  }
  return text;
}

bool writesAheadNow(const std::vector<int32_t>& included, const std::vector<int32_t>& bodyUses,
                    const std::vector<bool>& pending) {
  if (!bodyUses.empty()) return false;
  for (int32_t i : included)
    if (pending[static_cast<size_t>(i)]) return false;
  return true;
}

RunPlan planParsing(const PlanProduct& product, const std::vector<PlanClass>& classes) {
  PlanBuilder b;
  std::vector<int32_t> toParse = classesWhere(classes, [](const PlanClass& c) { return c.toParse; });
  if (parsesInGroups(product, toParse.size())) {
    planGroups(b, classes, toParse, product.threads);
  } else {
    if (product.parsesAhead) {
      // When one class split over binding units is parsed, all of them
      // are (mark-layered): their files are parsed ahead too.
      std::vector<int32_t> ahead = toParse;
      bool layeredToParse = false;
      for (int32_t i : toParse)
        if (classes[static_cast<size_t>(i)].layered) layeredToParse = true;
      if (layeredToParse)
        for (size_t i = 0; i < classes.size(); ++i)
          if (classes[i].layered && !classes[i].toParse) ahead.push_back(static_cast<int32_t>(i));
      b.pool({PlanWork{ClassStep::kParseAhead, ahead}});
    }
    if (product.apart.link && toParse.size() >= static_cast<size_t>(kFewClasses)) {
      b.turn(ClassStep::kParse, toParse);
      b.pool({PlanWork{ClassStep::kLinkOwn, toParse}});
      b.turn(ClassStep::kLinkUses, toParse);
    } else {
      b.turn(ClassStep::kParseAndLink, toParse);
    }
  }
  b.turn(ClassStep::kMarkLayered);
  return b.plan;
}

RunPlan planTransform(const PlanProduct& product, const std::vector<PlanClass>& classes) {
  PlanBuilder b;
  std::vector<int32_t> all = allClasses(classes);
  // Classes composed and written on the pool: none in a product whose
  // classes hand each other factory methods and uses while composed.
  bool apartProduct = !product.dynamic && !anyLayered(classes);
  std::vector<int32_t> composing =
      classesWhere(classes, [](const PlanClass& c) { return c.marked && c.introduced; });
  b.turn(ClassStep::kTransforming);
  if (product.apart.compose && apartProduct) {
    std::vector<int32_t> ahead;
    for (int32_t i : composing)
      if (!classes[static_cast<size_t>(i)].composedAhead) ahead.push_back(i);
    if (ahead.size() >= static_cast<size_t>(kFewClasses)) b.pool({PlanWork{ClassStep::kCompose, ahead}});
  }
  b.turn(ClassStep::kCompose, all);
  b.turn(ClassStep::kDecideProductLine, all);
  b.turn(ClassStep::kStatistics);
  b.turn(ClassStep::kBuildMembers, all);
  if (product.apart.write && apartProduct && composing.size() >= static_cast<size_t>(kFewClasses)) {
    b.pool({PlanWork{ClassStep::kLayOut, composing}});
    b.turn(ClassStep::kBegin, composing);
    b.turn(ClassStep::kAnnounce, composing);
    b.pool({PlanWork{ClassStep::kPrint, composing}});
    b.turn(ClassStep::kEnd, composing);
  } else {
    b.turn(ClassStep::kWrite, all);
  }
  b.turn(ClassStep::kNonSourceFiles);
  b.turn(ClassStep::kFinish, all);
  b.turn(ClassStep::kCounts);
  return b.plan;
}

}  // namespace vexa
