// SourceFileRecord: the parts of a module file's path and the per-file
// driver (open, scan, parse).
#include "frontend/source_file_record.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

#include "core/out_of_memory.h"
#include "diagnostics/sys_call.h"
#include "frontend/file_unit.h"
#include "frontend/input_file.h"
#include "frontend/scanner.h"
#include "platform/file_time.h"
#include "platform/path_text.h"

namespace vexa {

namespace {

int32_t nextRecordId = 0;

}  // namespace

SourceFileRecord::SourceFileRecord(const String& given) : SourceFileRecord(given, Unnumbered()) { number(); }

SourceFileRecord::SourceFileRecord(const String& given, Unnumbered) : path_(given), id_(-1) {
  toSlashes(path_);
  const char* text = path_.Text();
  const char* slash = strrchr(text, '/');
  const char* name = slash ? slash + 1 : text;
  const char* dot = strrchr(name, '.');
  nameStart_ = static_cast<uint32_t>(name - text);
  baseLength_ = static_cast<uint32_t>(dot ? dot - name : path_.Length() - nameStart_);
  extensionStart_ = dot ? static_cast<uint32_t>(dot + 1 - text) : path_.Length();
}

void SourceFileRecord::number() { id_ = nextRecordId++; }

SourceFileRecord::~SourceFileRecord() { dropResults(); }

void SourceFileRecord::dropResults() {
  if (model_ && modelOwner_) modelOwner_->deleteModel(model_);
  model_ = nullptr;
  modelOwner_ = nullptr;
  delete unit_;
  unit_ = nullptr;
  parseError_ = String();
  parseErrorLine_ = 0;
}

bool SourceFileRecord::parse(const FrontEnd& frontEnd) {
  dropResults();
  // Memory running out while the file is read, scanned or parsed names it.
  MemoryTask task("reading", path_.Text());
  int fd = SysCall::open(path_.Text(), O_RDONLY, 0, frontEnd.messages);
  if (fd < 0) return false;

  unit_ = new FileUnit();
  struct stat status;
  bool haveStatus = SysCall::fstat(fd, &status, frontEnd.messages) == 0;
  if (haveStatus) unit_->modificationTime = FileTime::fromTimespec(status.st_mtim);
  unit_->setName(path_.Text(), frontEnd.folders);

  if (frontEnd.scanner) {
    // A size of 0 makes the scanner read the file as a stream.
    DescriptorInput input(fd, haveStatus ? static_cast<int64_t>(status.st_size) : 0);
    frontEnd.scanner->scan(input, *unit_);
  }
  SysCall::close(fd, frontEnd.messages);

  // The parse hook: without a parser the file stays scanned only.
  if (!frontEnd.parser) return false;
  model_ = frontEnd.parser->parseUnit(*unit_);
  if (model_) modelOwner_ = frontEnd.parser;
  else frontEnd.parser->failure(parseError_, parseErrorLine_);
  return model_ != nullptr;
}

}  // namespace vexa
