// RunPlan: what the class work of one run is, apart from when and on which
// thread it is done. The plan is a list of stages over the project's
// classes (numbered in map order); a stage runs in turn (its work class by
// class in map order, on the run's thread) or on the pool (every class of
// every work item of the stage in one parallel loop, each keeping what it
// prints until the stage in turn that takes its result). RunExecutor runs
// a plan; it is the same at every thread count, but for the size of a
// group. Planning reads nothing but the facts it is given: no disk, no
// threads.
//
// The order constraints the plan keeps between classes:
// - a class is parsed in map order and the run stops at the first that
//   fails, before anything is written;
// - uses of other classes are entered in map order (link-uses);
// - a class is composed on the pool only in a product without dynamic
//   features or classes split over binding units, whose composition hands
//   factory methods and uses to other classes; each takes its turn to
//   report what its composition printed (compose);
// - a class is written ahead, right after its composition, only when its
//   output paths are its own (no other class may claim them) and, as the
//   generation checks, when no class it includes is still pending (the
//   classes of a group count as composed after the group: composed);
// - the output journal is told of the files a class writes before they
//   are written, in map order (announce), so that files written on the
//   pool reach the journal in the order of a run in turn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/class_generation.h"

namespace vexa {

enum class ClassStep : uint8_t {
#define VEXA_CLASS_STEP(name, text) name,
#include "driver/class_steps.def"
};

// The step's name in a plan's description.
const char* classStepName(ClassStep step);

struct PlanWork {
  ClassStep step;
  std::vector<int32_t> classes;  // map order; empty for a step of the whole run
};

struct PlanStage {
  bool onPool = false;
  std::vector<PlanWork> work;
};

struct RunPlan {
  std::vector<PlanStage> stages;
  // One line per stage: "turn: parse 0 1 2" or "pool: link-own 0 1 | ...".
  std::string describe() const;
};

// What planning knows of one class.
struct PlanClass {
  bool toParse = false;   // out of date, or the run rebuilds everything
  bool layered = false;   // split over binding units
  // After parsing: marked for composing, and its first module introduces
  // the class (one that refines first is not composed).
  bool marked = false;
  bool introduced = false;
  bool composedAhead = false;  // composed while the classes were parsed
  // The header and source paths its files may be written to.
  std::vector<std::string> outputs;
};

// What planning knows of the product and the generation.
struct PlanProduct {
  bool dynamic = false;
  bool parsesAhead = false;  // a front end is there to parse files ahead
  ClassGeneration::ApartWork apart;
  bool writesAhead = false;  // the generation allows writing ahead
  int32_t threads = 1;       // the pool's threads: what a group is sized by
};

// Fewer classes than this are linked, composed and written in their turn:
// not worth waking threads.
constexpr int32_t kFewClasses = 4;
// The classes of one group, for each thread of the pool: enough to keep
// the threads busy between the group's steps, few enough that their tokens
// are a small part of those of a big product line.
constexpr int32_t kClassesPerGroupAndThread = 3;

// Whether a class just composed may be written ahead of its turn, as far
// as the other classes go: none that its files include or declare is still
// pending (whether it is written is not known yet), and its inline bodies
// use no other class (whether such a class's header is included depends
// on the classes written before it, in their turn). So a class that uses
// another, or two that include each other, wait for their turn.
bool writesAheadNow(const std::vector<int32_t>& included, const std::vector<int32_t>& bodyUses,
                    const std::vector<bool>& pending);

// Whether planParsing takes the classes to parse group by group: a big
// product the generation can link, compose and write apart and ahead. (The
// facts of the classes' outputs are needed only then.)
bool parsesInGroups(const PlanProduct& product, size_t toParse);

// Parsing and linking; for a big product the generation can write ahead,
// group by group with composing and writing ahead.
RunPlan planParsing(const PlanProduct& product, const std::vector<PlanClass>& classes);
// The rest, once parsing is done: composing, the product line, the
// statistics, writing, the non-source files, finishing.
RunPlan planTransform(const PlanProduct& product, const std::vector<PlanClass>& classes);

}  // namespace vexa
