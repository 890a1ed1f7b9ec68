// GeneratedFileOutput: a generated file of the writer seen as the output of
// a composed class that change detection asks about. The generator's
// ClassGeneration hands these out for the header and source it wrote.
#pragma once

#include "codegen/generated_file.h"
#include "output/class_generation.h"

namespace vexa {

class GeneratedFileOutput : public GeneratedOutput {
public:
  explicit GeneratedFileOutput(GeneratedFile* file) : file_(file) {}
  const String& path() const override { return file_->path; }
  bool changed() override { return file_->changed(); }
  void restoreTime() override { file_->restoreTime(); }
  FileTime previousTime() const override { return file_->previousTime; }
  GeneratedFile* file() const { return file_; }

private:
  GeneratedFile* file_;  // the registry's; lives until closeAll
};

}  // namespace vexa
