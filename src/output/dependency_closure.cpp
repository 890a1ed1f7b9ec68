// computeClosure and dependenciesChanged.
#include "output/dependency_closure.h"

#include <vector>

#include "diagnostics/log_writer.h"
#include "frontend/module_sources.h"
#include "output/class_generation.h"
#include "output/find_composed_class.h"
#include "project/composed_class.h"
#include "project/module.h"

namespace vexa {

namespace {

void addAll(AddressMap<bool>& to, const AddressMap<bool>& from) {
  for (const auto& entry : from) to.Slot(entry.key) = true;
}

ComposedClass* classOf(const void* key) { return const_cast<ComposedClass*>(static_cast<const ComposedClass*>(key)); }

}  // namespace

// Each class's names are walked as a recursion over the dependencies
// would walk them, with a stack of the classes begun and not done instead
// of the call stack: a long chain of dependencies needs no deep calls.
// A class named while it is being computed is a cycle: reported, and its
// closure as it stands so far is taken.
void computeClosure(const Project& project, ComposedClass& composedClass) {
  if (composedClass.record.closureBusy) {
    LogWriter::reportError("there is a recursive dependency", composedClass.name.Text());
    return;
  }
  struct Frame {
    ComposedClass* composed;
    HashMap<bool>::Iterator next;  // the next name to look at
    ComposedClass* waiting;        // named, its closure being computed above
  };
  std::vector<Frame> stack;
  auto begin = [&stack](ComposedClass& c) {
    c.record.closureBusy = true;
    stack.push_back(Frame{&c, c.record.declNames.begin(), nullptr});
  };
  begin(composedClass);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    ComposedClass& current = *frame.composed;
    if (frame.waiting) {
      addAll(current.record.closure, frame.waiting->record.closure);
      frame.waiting = nullptr;
    }
    ComposedClass* deeper = nullptr;
    while (frame.next != current.record.declNames.end()) {
      ComposedClass* named = findComposedClass(project, frame.next->key);
      ++frame.next;
      // A class naming itself adds nothing; its record never holds its own name.
      if (!named || named == &current) continue;
      current.record.closure.Slot(named) = true;
      if (!named->record.closureDone) {
        if (!named->record.closureBusy) {
          deeper = named;
          break;
        }
        LogWriter::reportError("there is a recursive dependency", named->name.Text());
      }
      addAll(current.record.closure, named->record.closure);
    }
    if (deeper) {
      frame.waiting = deeper;
      begin(*deeper);  // frame may move now
      continue;
    }
    current.record.closureDone = true;
    current.record.closureBusy = false;
    stack.pop_back();
  }
}

bool dependenciesChanged(const Project& project, ComposedClass& composedClass, ClassGeneration& generation) {
  if (!composedClass.modules.IsEmpty()) {
    const Module* first = composedClass.modules[0];
    if (first->sources && first->sources->languageKind() == kLanguageJak) return false;
  }
  AddressMap<bool> reached;
  for (const auto& entry : composedClass.record.implNames) {
    ComposedClass* named = findComposedClass(project, entry.key);
    if (!named || named == &composedClass) continue;
    if (headersChanged(project, generation, *named)) return true;
    if (!named->record.closureDone) computeClosure(project, *named);
    addAll(reached, named->record.closure);
  }
  if (!composedClass.record.closureDone) computeClosure(project, composedClass);
  addAll(reached, composedClass.record.closure);
  for (const auto& entry : reached)
    if (headersChanged(project, generation, *classOf(entry.key))) return true;
  return false;
}

}  // namespace vexa
