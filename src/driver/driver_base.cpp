// DriverBase: start-up of the front end and the pairing of module files.
#include "driver/driver_base.h"

#include <cstdio>
#include <cstring>

#include "diagnostics/log_writer.h"
#include "diagnostics/message_stream.h"
#include "frontend/module_sources.h"
#include "frontend/scanner.h"
#include "frontend/source_file_record.h"
#include "platform/console.h"
#include "platform/executable_path.h"
#include "platform/file_info.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace vexa {

DriverBase::DriverBase()
    : messages_(new MessageStream()), scanner_(new Scanner(messages_)) {
  frontEnd_.messages = messages_;  // on standard error
  frontEnd_.scanner = scanner_;
  frontEnd_.folders = &folders_;
}

DriverBase::~DriverBase() {
  for (ModuleSources* sources : unitList_) delete sources;
  delete scanner_;
  delete messages_;
}

bool DriverBase::hasErrors() const {
  return errors_ || reports_.errors() > 0 || messages_->worst().level >= Severity::error.level;
}

bool DriverBase::init(const String& programArgument, bool) {
  programPath_ = executablePath(programArgument.Text());
  FileInfo info;
  if (info.fill(programPath_.Text())) {
    programTime_ = info.modificationTime;
  } else {
    programTime_ = FileTime();
    fprintf(Console::out(), "warning: unable to stat %s\n", programPath_.Text());
    fflush(Console::out());
  }
  return true;
}

ModuleSources* DriverBase::addFile(const String& given) {
  PreparedFile file;
  prepareFile(given, file, lastFolder_);
  return addPrepared(file);
}

void DriverBase::prepareFile(const String& given, PreparedFile& file, FolderMemo& memo) {
  // Copied only to turn backslashes into slashes: this runs for every
  // module file on every run.
  String converted;
  const String* slashed = &given;
  if (strchr(given.Text(), '\\')) {
    converted = given;
    toSlashes(converted);
    slashed = &converted;
  }
  const String& path = *slashed;
  file.empty = path.IsEmpty();
  if (file.empty) return;
  // The key is the absolute folder and the base name, so the header and
  // the source of one module meet whichever way their paths are written.
  const char* text = path.Text();
  const char* slash = strrchr(text, '/');
  const char* name = slash ? slash + 1 : text;
  const char* dot = strrchr(name, '.');
  uint32_t baseLength = static_cast<uint32_t>(dot ? dot - name : strlen(name));
  uint32_t folderLength = static_cast<uint32_t>(slash ? slash - text : 0);
  const String* absolute = nullptr;
  if (folderLength > 0) {
    // The files of one folder come one after the other.
    if (!memo.folder.Equals(text, folderLength) || !memo.absolute) {
      memo.folder.Assign(text, folderLength);
      memo.absolute = &folders_.absolute(text, folderLength);
    }
    if (!memo.absolute->IsEmpty()) absolute = memo.absolute;
  }
  String& key = file.key;
  key.Clear();
  key.Reserve((absolute ? absolute->Length() : folderLength) + 1 + baseLength);
  if (absolute)
    key += *absolute;
  else
    key.Append(text, folderLength);
  key += "/";
  key.Append(name, baseLength);
  // A file of no module extension is refused whatever the module holds.
  if (ModuleSources::isModuleFile(text))
    file.record = new SourceFileRecord(path, SourceFileRecord::Unnumbered());
  else
    file.folder.Assign(text, folderLength);
}

DriverBase::PreparedFile::~PreparedFile() {
  if (!taken) delete record;
}

ModuleSources* DriverBase::addPrepared(PreparedFile& file) {
  if (file.empty) return nullptr;
  ModuleSources*& sources = units_.SlotEntry({file.key.Text(), file.key.Length()})->value;
  bool created = !sources;
  if (created) {
    // Its second name is the folder of the file that made it: the folder
    // of the first file it takes, or, when it refuses this one, given.
    sources = new ModuleSources(&frontEnd_);
    unitList_.Append(sources);
  }
  SourceFileRecord* record = file.record;
  file.record = nullptr;
  if (record && sources->adopt(record)) {
    record->number();
    accepted_.Append(record);
    return sources;
  }
  if (created) sources->setSecondName(record ? record->directory() : file.folder);
  delete record;
  return sources;
}

const Array<String>& DriverBase::files() const {
  // Made when asked: the records hold the paths.
  if (files_.Count() != accepted_.Count()) {
    files_.Clear();
    for (const SourceFileRecord* record : accepted_) files_.Append(record->path());
  }
  return files_;
}

}  // namespace vexa
