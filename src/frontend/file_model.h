// FileModel: what the parser found in one file. The file node (the root of
// the syntax tree), the anchor token in front of everything, the last
// token, the classes (found by name), and the function declarations and
// definitions in the order they were read. The model owns all nodes and
// records made for the file; the tokens stay the unit's.
#pragma once

#include <cstdint>
#include <utility>

#include "core/array.h"
#include "core/hash_map.h"
#include "frontend/class_node.h"
#include "frontend/function_declaration.h"
#include "frontend/function_record.h"
#include "frontend/syntax_node.h"

namespace vexa {

class Unit;

class NamespaceNode : public SyntaxNode {
public:
  NamespaceNode(Token* key, NameNode* name) : SyntaxNode(kNodeNamespace, key), name(name) {
    if (name) addChild(name);
  }
  NameNode* name;  // null for an anonymous namespace
  BlockNode* body = nullptr;
  FunctionTable functions;
  Array<FunctionDeclaration*> declarations;
};

class FileModel {
public:
  FileModel() = default;
  ~FileModel();
  FileModel(const FileModel&) = delete;
  FileModel& operator=(const FileModel&) = delete;

  // Makes a node (or record) that the model owns.
  template <typename T, typename... Args>
  T* make(Args&&... args) {
    T* node = new T(std::forward<Args>(args)...);
    nodes_.Append(node);
    return node;
  }
  FunctionRecord* makeRecord() {
    auto* r = new FunctionRecord();
    records_.Append(r);
    return r;
  }

  // The class of that name, or null.
  ClassNode* findClass(const char* name) const;
  // Enters a class under its name; a second class of one name keeps the
  // first entry.
  void addClass(ClassNode* c);
  // Takes out the entry of c (before c is renamed and entered again).
  void removeClass(ClassNode* c);
  int32_t classCount() const { return classList_.Count(); }
  // The classes entered, in the order of a map by name that was filled in
  // the order they were entered: the order in which the module checks and
  // the model dump list them.
  Array<ClassNode*> classesInMapOrder() const;
  int32_t nodeCount() const { return nodes_.Count(); }

  Unit* unit = nullptr;
  BlockNode* fileNode = nullptr;  // kind 2; opens at the inserted "\n" token
  Token* anchor = nullptr;        // empty whitespace token before everything
  Token* lastToken = nullptr;
  Array<FunctionDeclaration*> declarations;
  Array<FunctionDefinition*> definitions;
  // Free functions (outside any class) with their records.
  FunctionTable freeFunctions;

private:
  // A file declares one class or a few: those are found by going through
  // them, and the map by name is made only once a file has this many.
  static constexpr int32_t kClassMapFrom = 16;

  Array<ClassNode*> classList_;   // in the order entered
  HashMap<ClassNode*> classMap_;  // filled once classMapped_
  bool classMapped_ = false;
  Array<SyntaxNode*> nodes_;
  Array<FunctionRecord*> records_;
};

}  // namespace vexa
