// Tests of declaration closures and of the test whether a class depends on
// a header that changed in this run.
#include "output/dependency_closure.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

#include "frontend/module_sources.h"
#include "output/find_composed_class.h"
#include "output/test_generation.h"
#include "platform/console.h"
#include "project/composed_class.h"
#include "project/module.h"
#include "project/project.h"
#include "project/test_tree.h"

namespace vexa {
namespace {

std::string str(const String& s) { return std::string(s.Text(), s.Length()); }

// Classes of a project, each with the declaration and implementation
// names given, as a ".dep" file of an earlier run would hold them.
struct Classes {
  ComposedClass& add(const char* name, std::initializer_list<const char*> decl,
                     std::initializer_list<const char*> impl = {}) {
    ComposedClass*& c = project.classes.Slot(name);
    c = new ComposedClass(String(name));  // the project deletes it
    for (const char* n : decl) c->record.declNames.Slot(n) = true;
    for (const char* n : impl) c->record.implNames.Slot(n) = true;
    return *c;
  }
  ComposedClass& get(const char* name) { return **project.classes.Find(name); }
  std::set<std::string> closure(const char* name) {
    std::set<std::string> result;
    for (const auto& entry : get(name).record.closure) result.insert(str(static_cast<const ComposedClass*>(entry.key)->name));
    return result;
  }

  Project project;
};

TEST(FindComposedClass, LeadingC) {
  Classes c;
  c.add("Shape", {});
  c.add("CView", {});
  c.add("C", {});
  EXPECT_EQ(findComposedClass(c.project, String("Shape")), &c.get("Shape"));
  EXPECT_EQ(findComposedClass(c.project, String("CShape")), &c.get("Shape"));
  EXPECT_EQ(findComposedClass(c.project, String("CView")), &c.get("CView"));  // its own name first
  EXPECT_EQ(findComposedClass(c.project, String("C")), &c.get("C"));
  EXPECT_EQ(findComposedClass(c.project, String("CC")), &c.get("C"));
  EXPECT_EQ(findComposedClass(c.project, String("XShape")), nullptr);
  EXPECT_EQ(findComposedClass(c.project, String("CCShape")), nullptr);
  EXPECT_EQ(findComposedClass(c.project, String("")), nullptr);
}

TEST(DependencyClosure, TransitiveAndComputedOnce) {
  Classes c;
  c.add("A", {"B", "Config", "A"});  // Config is no class; A names itself
  c.add("B", {"CC"});               // "CC" stands for C
  c.add("C", {"D"});
  c.add("D", {});
  computeClosure(c.project, c.get("A"));
  EXPECT_EQ(c.closure("A"), (std::set<std::string>{"B", "C", "D"}));
  EXPECT_EQ(c.closure("B"), (std::set<std::string>{"C", "D"}));
  EXPECT_EQ(c.closure("D"), (std::set<std::string>{}));
  for (const char* n : {"A", "B", "C", "D"}) {
    EXPECT_TRUE(c.get(n).record.closureDone);
    EXPECT_FALSE(c.get(n).record.closureBusy);
  }
  // Done classes are not looked at again.
  c.get("D").record.declNames.Slot("A") = true;
  computeClosure(c.project, c.get("B"));
  EXPECT_EQ(c.closure("B"), (std::set<std::string>{"C", "D"}));
}

TEST(DependencyClosure, ACycleIsReportedOnceAndEnds) {
  Classes c;
  c.add("A", {"B"});
  c.add("B", {"A"});
  ConsoleCapture capture;
  computeClosure(c.project, c.get("A"));
  computeClosure(c.project, c.get("B"));
  EXPECT_EQ(str(capture.out()), "A : error: there is a recursive dependency\n");
  EXPECT_TRUE(c.get("A").record.closureDone);
  EXPECT_TRUE(c.get("B").record.closureDone);
  EXPECT_EQ(c.closure("A"), (std::set<std::string>{"A", "B"}));
}

// A long chain of classes, each naming the next in its declarations, the
// last naming the first: computed on a thread with a small stack (in a
// child process, so that an overflow fails only this test), the closures
// are those of a walk over the chain, and the cycle is reported once, at
// the first class. K1 and the ones after it hold the classes after them,
// and K0 and K1, which K0's closure held when the cycle closed; K0 holds
// them all.
TEST(DependencyClosure, LongChainNeedsNoDeepStack) {
  constexpr int kLength = 4000;
  Classes c;
  std::vector<std::string> names;
  for (int i = 0; i < kLength; ++i) names.push_back("K" + std::to_string(i));
  for (int i = 0; i < kLength; ++i) c.add(names[i].c_str(), {names[(i + 1) % kLength].c_str()});
  fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct Work {
      Classes* classes;
      std::string console;
      static void* run(void* self) {
        Work& w = *static_cast<Work*>(self);
        ConsoleCapture capture;
        computeClosure(w.classes->project, w.classes->get("K0"));
        w.console = str(capture.out());
        return nullptr;
      }
    } work{&c, {}};
    // A thread's stack also holds the thread-local storage, which some
    // builds make large: the smallest stack a thread starts with, and
    // 128 KiB more for the work, far less than 4000 nested calls take.
    auto start = [](size_t size, void* (*run)(void*), void* argument) {
      pthread_attr_t attributes;
      pthread_attr_init(&attributes);
      pthread_t thread;
      bool started = pthread_attr_setstacksize(&attributes, size) == 0 &&
                     pthread_create(&thread, &attributes, run, argument) == 0;
      pthread_attr_destroy(&attributes);
      if (started) pthread_join(thread, nullptr);
      return started;
    };
    size_t smallest = 16 * 1024;
    while (smallest < 64 * 1024 * 1024 && !start(smallest, [](void*) -> void* { return nullptr; }, nullptr))
      smallest += 16 * 1024;
    if (!start(smallest + 128 * 1024, &Work::run, &work)) _exit(2);
    bool ok = work.console == "K0 : error: there is a recursive dependency\n";
    for (int i = 0; i < kLength && ok; ++i) {
      const ComposedClass& k = c.get(names[i].c_str());
      size_t expected = i <= 1 ? kLength : kLength - 1 - i + 2;
      ok = k.record.closureDone && !k.record.closureBusy && k.record.closure.Count() == static_cast<int32_t>(expected) &&
           k.record.closure.Contains(&c.get("K0")) && k.record.closure.Contains(&c.get("K1")) &&
           (i + 1 == kLength || k.record.closure.Contains(&c.get(names[i + 1].c_str())));
    }
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// A generation in which the headers of the named classes were written
// anew, with other text than before, in this run.
struct Changed : TestGeneration {
  Changed(Classes& c, TestTree& tree, std::initializer_list<const char*> changed) {
    static int runs = 0;
    ++runs;
    for (const char* name : changed) {
      ComposedClass& composed = c.get(name);
      composed.record.basePath = String(tree.path(name).c_str());
      classes[name].header = "text of run " + std::to_string(runs);
      writeClassFiles(composed);
    }
  }
};

TEST(DependenciesChanged, ThroughSourcesAndClosures) {
  TestTree tree;
  Classes c;
  c.add("A", {}, {"B", "A"});  // A's source includes B
  c.add("B", {});
  c.add("X", {"A"});            // X's header includes A's
  c.add("Y", {}, {"X"});        // Y's source includes X, so A through it
  c.add("Z", {}, {"CB"});
  struct Case {
    std::initializer_list<const char*> changed;
    const char* name;
    bool expected;
  } cases[] = {
      {{}, "A", false},  {{"B"}, "A", true},  {{"A"}, "A", false}, {{"A"}, "X", true},
      {{"A"}, "Y", true}, {{"B"}, "Y", false}, {{"B"}, "Z", true},  {{"X"}, "Y", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (auto& entry : c.project.classes) {
      entry.value->record.closure.Clear();
      entry.value->record.closureDone = false;
    }
    Changed generation(c, tree, k.changed);
    EXPECT_EQ(dependenciesChanged(c.project, c.get(k.name), generation), k.expected);
  }
}

TEST(DependenciesChanged, NeverForJakClasses) {
  TestTree tree;
  Classes c;
  ComposedClass& a = c.add("A", {}, {"B"});
  c.add("B", {});
  ModuleSources sources(nullptr, String(""));
  ASSERT_TRUE(sources.add(String("f/A.jak")));
  Module module(&sources, nullptr);
  a.modules.Append(&module);
  Changed generation(c, tree, {"B"});
  EXPECT_FALSE(dependenciesChanged(c.project, a, generation));
  a.modules.Clear();
}

}  // namespace
}  // namespace vexa
