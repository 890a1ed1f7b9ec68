// ModelParser: the declaration parser as the per-file driver uses it. It
// parses each scanned file unit; a module's source-like file is parsed
// with the model of the header just parsed for the same path, so that its
// member definitions find their class, and its model dump is written once
// it parsed.
#pragma once

#include "core/string.h"
#include "frontend/file_model.h"
#include "frontend/parser.h"
#include "frontend/source_file_record.h"

namespace vexa {

class ModelParser : public SourceParser {
public:
  FileModel* parseUnit(FileUnit& unit) override;
  void deleteModel(FileModel* model) override;
  SourceParser* another() const override;
  bool failure(String& text, int32_t& line) const override;

  // Errors are kept for the caller, which reports them with the module.
  ModelParser() { parser_.setPrintErrors(false); }

  Parser& parser() { return parser_; }
  // Whether source-like files get their dump written (on by default).
  bool dumpSourceModels = true;

private:
  Parser parser_;
  FileModel* lastHeader_ = nullptr;  // the header model parsed last
  String lastHeaderStem_;            // its path without the extension
};

}  // namespace vexa
