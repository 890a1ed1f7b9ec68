// ModelParser: parsing module files with their header as context.
#include "frontend/model_parser.h"

#include "frontend/file_unit.h"
#include "frontend/model_dump.h"
#include "frontend/module_sources.h"
#include "platform/console.h"

namespace vexa {

namespace {

// The path without its extension, and the extension.
void splitExtension(const String& path, String& stem, String& extension) {
  int32_t dot = path.FindLast(".");
  int32_t slash = path.FindLast("/");
  if (dot < 0 || dot < slash) {
    stem = path;
    extension = "";
    return;
  }
  stem = path.Left(static_cast<uint32_t>(dot));
  extension = path.Mid(static_cast<uint32_t>(dot) + 1);
}

}  // namespace

FileModel* ModelParser::parseUnit(FileUnit& unit) {
  String stem, extension;
  splitExtension(unit.name(), stem, extension);
  SourceSlot slot = ModuleSources::slotOf(extension);
  const FileModel* context = nullptr;
  if (slot == SourceSlot::source && lastHeader_ && stem == lastHeaderStem_) context = lastHeader_;
  FileModel* model = parser_.parse(unit, context);
  if (slot == SourceSlot::header) {
    lastHeader_ = model;
    lastHeaderStem_ = stem;
  } else if (model && dumpSourceModels) {
    dumpModel(*model);
    fflush(Console::out());
  }
  return model;
}

void ModelParser::deleteModel(FileModel* model) {
  if (model == lastHeader_) lastHeader_ = nullptr;
  delete model;
}

}  // namespace vexa
