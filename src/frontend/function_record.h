// FunctionRecord: one distinct function of a class or namespace, shared by
// its declaration and its definition. It carries what composition compares
// and rewrites: the name, the kind, the access, the specifier flags and the
// signature, and the links along the refinement chain.
#pragma once

#include <cstdint>

#include "core/array.h"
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

// The parameter types of a function and whether it is a const member.
struct Signature {
  Array<ParameterType> parameters;
  bool constMember = false;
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
  Signature signature;
  bool isConstructor = false;
  bool isDestructor = false;
  FunctionDeclaration* declaration = nullptr;
  FunctionDefinition* definition = nullptr;
  // Along the refinement chain of the composed class (set by composition).
  FunctionRecord* previous = nullptr;
  FunctionRecord* next = nullptr;
  Module* module = nullptr;

  bool isVirtual() const { return (flags & kFunctionVirtual) != 0; }
  bool isStatic() const { return (flags & kFunctionStatic) != 0; }
  bool isInline() const { return (flags & kFunctionInline) != 0; }
  bool isConst() const { return (flags & kFunctionConst) != 0; }
};

// The first record of `records` that matches, or null.
FunctionRecord* findFunction(const Array<FunctionRecord*>& records, const NameRecord* name,
                             int32_t kind, bool forDefinition, const Signature* signature);

}  // namespace vexa
