// ModelParser: parsing module files with their header as context.
#include "frontend/model_parser.h"

#include "frontend/file_unit.h"
#include "frontend/model_dump.h"
#include "frontend/module_sources.h"
#include "platform/console.h"
#include "platform/path_text.h"

namespace vexa {

FileModel* ModelParser::parseUnit(FileUnit& unit) {
  // The path without its extension, and the extension (none: the whole path).
  String stem = unit.name(), extension;
  splitNameAndExtension(unit.name().Text(), stem, extension);
  SourceSlot slot = ModuleSources::slotOf(extension);
  const FileModel* context = nullptr;
  // After "base/Shape.h", "base/Shape.cpp" gets that header's model, while "base/Other.cpp" gets
  // none.
  if (slot == SourceSlot::source && lastHeader_ && stem == lastHeaderStem_) context = lastHeader_;
  FileModel* model = parser_.parse(unit, context);
  if (slot == SourceSlot::header) {
    // A null model also replaces the earlier header, so the source that follows is then parsed
    // without context.
    lastHeader_ = model;
    lastHeaderStem_ = stem;
  } else if (model && dumpSourceModels) {
    dumpModel(*model);
    fflush(Console::out());
  }
  return model;
}

// The new parser takes over the dump switch but not the remembered header, so a header and its
// source must go through the same parser.
SourceParser* ModelParser::another() const {
  auto* parser = new ModelParser();
  parser->dumpSourceModels = dumpSourceModels;
  return parser;
}

bool ModelParser::failure(String& text, int32_t& line) const {
  text = parser_.errorText();
  line = parser_.errorLine();
  return !text.IsEmpty();
}

void ModelParser::deleteModel(FileModel* model) {
  // Forgotten before it is freed, or a later source with the same stem would be parsed against a
  // deleted model.
  if (model == lastHeader_) lastHeader_ = nullptr;
  delete model;
}

}  // namespace vexa
