// FunctionRecord: one distinct function of a class or namespace, shared by
// its declaration and its definition. It carries what composition compares
// and rewrites: the name, the kind, the access, the specifier flags and the
// signature, and the links along the refinement chain.
#pragma once

#include <cstdint>

#include "core/array.h"
#include "core/hash_map.h"
#include "core/name_pool.h"

namespace vexa {

class FunctionDeclaration;
class FunctionDefinition;
struct Module;

enum FunctionKind : int32_t {
  kFunctionOrdinary = 0,
  kFunctionPointcut = 1,
  kFunctionAdvice = 2,
};

// Access kinds of members and bases.
enum AccessKind : int32_t {
  kAccessPublic = 1,
  kAccessPrivate = 2,
  kAccessProtected = 3,
  kAccessMixin = 4,
};

enum FunctionFlags : uint32_t {
  kFunctionConst = 1,
  kFunctionVirtual = 2,
  kFunctionStatic = 4,
  kFunctionInline = 8,
};

// Type modifiers of a parameter; the pointer count sits above the flags.
enum TypeModifiers : uint32_t {
  kModifierConst = 1,
  kModifierVolatile = 2,
  kModifierReference = 4,
  kModifierRvalueReference = 8,
  kModifierPointerShift = 4,  // pointers (and array brackets) << this
};

struct ParameterType {
  NameRecord* type = nullptr;
  uint32_t modifiers = 0;
  bool operator==(const ParameterType& o) const { return type == o.type && modifiers == o.modifiers; }
};

// The ref-qualifier written after a member function's parameter list.
enum RefQualifier : uint8_t {
  kRefNone = 0,
  kRefLvalue = 1,  // "&"
  kRefRvalue = 2,  // "&&"
};

// The parameter types of a function and the qualifiers of a member
// function's object (cv and ref): overloads that differ only there are
// different functions.
struct Signature {
  Array<ParameterType> parameters;
  bool constMember = false;
  bool volatileMember = false;
  uint8_t refQualifier = kRefNone;
  bool sameQualifiers(const Signature& o) const {
    return constMember == o.constMember && volatileMember == o.volatileMember && refQualifier == o.refQualifier;
  }
  // The qualifiers as written after the list: " const", " volatile",
  // " &", " &&", in that order; empty when there are none.
  const char* qualifierText() const;
  bool operator==(const Signature& o) const;
};

class FunctionRecord {
public:
  // Whether a declaration with these facts is this function: same name
  // record, same kind, and the same signature when one is given. A
  // definition never matches a record that has its definition already.
  bool matches(const NameRecord* name, int32_t kind, bool forDefinition,
               const Signature* signature) const;

  NameRecord* name = nullptr;  // the simple declarator name: "f", "~X", "operator=="
  int32_t kind = kFunctionOrdinary;
  int32_t access = kAccessPrivate;
  uint32_t flags = 0;
  bool isConstructor = false;  // beside the flags, where they cost no padding
  bool isDestructor = false;
  Signature signature;
  FunctionDeclaration* declaration = nullptr;
  FunctionDefinition* definition = nullptr;
  // Along the refinement chain of the composed class (set by composition).
  FunctionRecord* previous = nullptr;
  FunctionRecord* next = nullptr;
  // Another definition of the same function in the same module, written
  // before this one: the branches of a conditional ("#if" ... "#else"),
  // of which one is compiled. Alternatives share previous and next.
  FunctionRecord* alternative = nullptr;
  Module* module = nullptr;

  bool isVirtual() const { return (flags & kFunctionVirtual) != 0; }
  bool isStatic() const { return (flags & kFunctionStatic) != 0; }
  bool isInline() const { return (flags & kFunctionInline) != 0; }
  bool isConst() const { return (flags & kFunctionConst) != 0; }
};

// The functions of one owner (class, namespace or file) in the order they
// were declared, indexed by name once there are more than a few, so that
// matching a declaration costs the same however many functions the owner
// has.
class FunctionTable {
public:
  FunctionTable() = default;
  FunctionTable(const FunctionTable&) = delete;
  FunctionTable& operator=(const FunctionTable&) = delete;

  // The first record that matches, or null.
  FunctionRecord* find(const NameRecord* name, int32_t kind, bool forDefinition,
                       const Signature* signature) const;
  void add(FunctionRecord* record);
  // Gives a record another name (a class renamed for a mixin application).
  void rename(FunctionRecord* record, NameRecord* name);

  int32_t Count() const { return records_.Count(); }
  bool IsEmpty() const { return records_.IsEmpty(); }
  FunctionRecord* operator[](int32_t i) const { return records_[i]; }
  FunctionRecord* const* begin() const { return records_.begin(); }
  FunctionRecord* const* end() const { return records_.end(); }

private:
  // Most owners have a few functions: those are matched by going through
  // them in order, and the index by name is made only once an owner has
  // this many, or when a record is renamed.
  static constexpr int32_t kIndexFrom = 16;
  void makeIndex();

  Array<FunctionRecord*> records_;
  AddressMap<Array<FunctionRecord*>> byName_;  // in order of entry under the name
  bool indexed_ = false;
};

}  // namespace vexa
