// Module lines: counting a module's lines of code.
#include "project/module_lines.h"

#include <cstdio>

#include "frontend/code_line_counter.h"
#include "frontend/file_unit.h"
#include "frontend/module_sources.h"
#include "platform/console.h"
#include "project/feature.h"
#include "project/module.h"

namespace vexa {

void countModuleLines(Module& module) {
  // The counter gets the address of linesOfCode, and finish() is called on both ways out, before
  // the total is printed.
  CodeLineCounter counter(&module.linesOfCode);
  SourceFileRecord* header = module.sources ? module.sources->header() : nullptr;
  if (!header || !header->unit() || !header->model()) {
    counter.finish();
    return;
  }
  int32_t ahead = header->unit()->tokens.takeCountedLines();  // counted when parsed ahead
  // Zero is a valid count made ahead; only a negative value sends the tokens through the counter
  // here, so lines are not counted twice.
  if (ahead >= 0) module.linesOfCode += ahead;
  else for (const Token* t = header->unit()->tokens.first(); t; t = t->nextToken()) counter.count(t);
  counter.finish();
  fprintf(Console::out(), " (%d LOC)", module.linesOfCode);
}

// A module not counted yet adds its initial 0, so the sum is complete only after countModuleLines
// has run for the feature's modules.
int32_t featureLines(const Feature& feature) {
  int32_t total = 0;
  for (const Module* m : feature.modules) total += m->linesOfCode;
  return total;
}

}  // namespace vexa
