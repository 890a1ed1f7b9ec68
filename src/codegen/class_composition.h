// ClassComposition: what the composition keeps for one composed class
// beside its modules: the class files by binding unit, whether it has a
// dynamic part, the use graph and the product-line decision with the
// member text that goes with it, and the writer of its delegation
// interface when it is split over binding units. Compositions are found
// by class through the Compositions table, which owns them for the run.
#pragma once

#include <cstdint>
#include <mutex>

#include "codegen/class_file.h"
#include "codegen/output_condition.h"
#include "core/array.h"
#include "core/hash_map.h"
#include "core/string.h"

namespace vexa {

class DelegationInterfaceWriter;
class FunctionDeclaration;
class FunctionRecord;
class Project;
struct ComposedClass;
struct Module;

struct ClassComposition {
  explicit ClassComposition(ComposedClass* composedClass) : composedClass(composedClass) {}
  ~ClassComposition();
  ClassComposition(const ClassComposition&) = delete;
  ClassComposition& operator=(const ClassComposition&) = delete;

  ComposedClass* composedClass;
  Array<ClassFile*> classFiles;  // owned, one per binding unit
  bool singleBindingUnit = true;
  bool hasDynamicPart = false;
  // The class takes part in the product-line object; decided after all
  // generation. Tokens printed only then point at it.
  bool usesProductLine = false;
  OutputCondition takesPart{&usesProductLine};
  int32_t productLineState = 0;  // 0 not decided, 1 takes part
  String productLineMembers;
  // The use graph: classes this one uses, and those that use it.
  AddressMap<ClassComposition*> uses;
  AddressMap<ClassComposition*> usedBy;
  // The classes its members use, found while it was linked apart and not
  // entered in the use graph yet.
  Array<ClassComposition*> pendingUses;
  // Its files were written in this run: its header includes are final.
  bool written = false;
  // The parameters of the constructors of a split class (one list for all
  // its layers; empty: none), as a layer without a constructor of its own
  // accepts them so that the factory method can hand them to every layer.
  String layerConstructorParameters;
  // How many distinct parameter lists those constructors have.
  int32_t constructorListCount = 0;
  // The delegation-interface header written in this run; null until then.
  GeneratedFile* interfaceHeader = nullptr;

  // The writer of the class's delegation-interface header (used when the
  // class has several class files); made on first use, owned.
  DelegationInterfaceWriter& delegationInterface();

  // The class file holding the module, or null.
  ClassFile* classFileOf(const Module* module) const;
  bool hasOneClassFile() const { return classFiles.Count() == 1; }

private:
  DelegationInterfaceWriter* delegationInterface_ = nullptr;
};

// Groups the class's modules by the binding unit of their features: one
// class file when all lie in one unit, else one per unit in order of first
// appearance. Formed again when the modules changed (mixin applications).
void formClassFiles(ClassComposition& composition);

// A use of `used` by `user`, entered on both sides.
void addUse(ClassComposition& user, ClassComposition& used);

// The compositions of a project's classes, made on first request.
class Compositions {
public:
  Compositions() = default;
  ~Compositions();
  Compositions(const Compositions&) = delete;
  Compositions& operator=(const Compositions&) = delete;

  ClassComposition& of(ComposedClass& composedClass);
  // The composition of the project's class of that name, or null.
  ClassComposition* named(const Project& project, const char* name);
  void clear();
  // The declarations the composition of a module entered in its signature
  // tables, in order (the statistics count them); null when none.
  void enter(const Module* module, FunctionDeclaration* declaration);
  const Array<FunctionDeclaration*>* entered(const Module* module) const;
  // The specifiers a function was written with (kWrittenVirtual,
  // kWrittenOverride), noted before composition edits its declarations;
  // 0 for a function not noted.
  void noteSpecifiers(const FunctionRecord* function, uint32_t written);
  uint32_t specifiersOf(const FunctionRecord* function) const;
  template <typename F>
  void forEach(F f) {
    for (auto& entry : byClass_) f(*entry.value);
  }

private:
  // Classes are composed on several threads at once. Every class has its
  // composition before that (of() makes it, under the lock, on one thread),
  // so that finding one takes no lock; the entries of modules and functions
  // each class makes go into maps cut into shards by the key's address.
  static constexpr uint32_t kShardCount = 64;
  template <typename V>
  struct Shard {
    std::mutex lock;
    AddressMap<V> map;
  };
  static uint32_t shardOf(const void* key) {
    return static_cast<uint32_t>((reinterpret_cast<uintptr_t>(key) >> 6) % kShardCount);
  }

  std::mutex lock_;  // making a composition
  AddressMap<ClassComposition*> byClass_;
  mutable Shard<Array<FunctionDeclaration*>*> entered_[kShardCount];
  mutable Shard<uint32_t> specifiers_[kShardCount];
};

enum WrittenSpecifiers : uint32_t {
  kWrittenVirtual = 1,
  kWrittenOverride = 2,
};

}  // namespace vexa
