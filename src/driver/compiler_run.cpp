// CompilerRun: parsing, transforming and the counts of one run.
#include "driver/compiler_run.h"

#include <cstdio>

#include "core/string.h"
#include "output/change_detection.h"
#include "output/class_generation.h"
#include "output/module_set.h"
#include "output/non_source_files.h"
#include "platform/console.h"
#include "platform/folders.h"
#include "project/appended_file.h"
#include "project/composed_class.h"
#include "project/feature.h"
#include "project/project.h"

namespace vexa {

namespace {

void status(const char* text) {
  fputs(text, Console::out());
  fflush(Console::out());
}

}  // namespace

void CompilerRun::formClassFiles() {
  for (auto& entry : project_.classes) generation_.formClassFiles(*entry.value);
}

FileTime CompilerRun::newestOutputTime() {
  FileTime newest;
  for (auto& entry : project_.classes) {
    FileTime time = classOutputTime(generation_, *entry.value);
    if (time > newest) newest = time;
  }
  return newest;
}

bool CompilerRun::parseAll() {
  project_.knownNames.Slot(String("PlCreate")) = true;
  project_.usedNames.Clear();  // filled again by the modules parsed now
  project_.generatedCount = 0;
  project_.dependentCount = 0;
  project_.featureFoldersTime = newestFeatureFolderTime(project_);
  forgetModuleTimes(project_);
  status("parsing..\n");
  for (auto& entry : project_.classes)
    if (!needsComposing(project_, *entry.value, generation_)) return false;
  return markLayeredClasses();
}

bool CompilerRun::markLayeredClasses() {
  auto layered = [this](ComposedClass& c) { return generation_.classFileCount(c) > 1; };
  bool any = false;
  for (auto& entry : project_.classes)
    if (entry.value->marks.marked && layered(*entry.value)) any = true;
  if (!any) return true;
  for (auto& entry : project_.classes)
    if (layered(*entry.value) && !markForComposing(*entry.value, generation_)) return false;
  return true;
}

void CompilerRun::transform() {
  makeFolders(project_.outputDir.Text());
  status("transforming..\n");
  for (auto& entry : project_.classes) composeIfMarked(project_, *entry.value, generation_);
  for (auto& entry : project_.classes) generation_.decideProductLine(*entry.value);
  generation_.printStatistics(project_);
  for (auto& entry : project_.classes) generation_.buildProductLineMembers(*entry.value);
  for (auto& entry : project_.classes) writeComposedClass(project_, *entry.value, generation_);
  copyAndAppendFiles();
  for (auto& entry : project_.classes) finishClass(project_, *entry.value, generation_);
  String line;
  line.Format("%d files generated (%d + %d dependent)\n", project_.generatedCount + project_.dependentCount,
              project_.generatedCount, project_.dependentCount);
  status(line.Text());
}

void CompilerRun::copyAndAppendFiles() {
  for (Feature* feature : project_) vexa::copyAndAppendFiles(project_, *feature);
  int32_t appended = 0;
  int32_t changed = 0;
  for (auto& entry : project_.outputFiles) {
    ++appended;
    if (entry.value->isChanged()) ++changed;
    entry.value->close();
  }
  String line;
  line.Format("%d files appended (%d changed)\n", appended, changed);
  status(line.Text());
  project_.closeOutputFiles();
}

void CompilerRun::closeGeneratedFiles() { generation_.closeGeneratedFiles(); }

void CompilerRun::composeDynamic() { generation_.composeDynamic(project_); }

void appendEquationFiles(Project& project) {
  for (Feature* feature : project)
    for (const String& file : feature->equationFiles) appendFile(project, *feature, file);
}

}  // namespace vexa
