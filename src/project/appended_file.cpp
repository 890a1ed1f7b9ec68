// AppendedFile: previous contents, appending and the changed rule.
#include "project/appended_file.h"

#include <cerrno>

#include "diagnostics/log_writer.h"
#include "platform/files.h"

namespace vexa {

AppendedFile::AppendedFile(const String& path) : path_(path) {
  // A failed read may leave part of the text behind, so both values are reset, and isChanged then
  // sees no previous file.
  if (!readRegularFile(path_.Text(), previousContents_, &previousTime_)) {
    previousContents_.Clear();
    previousTime_ = FileTime();
  }
}

AppendedFile::~AppendedFile() { close(); }

bool AppendedFile::append(const char* text, uint32_t length) {
  newContents_.Append(text, length);
  return true;
}

bool AppendedFile::isChanged() {
  // The answer is kept because close releases both texts; comparing them again afterwards would
  // find two empty strings and say changed.
  if (!changedKnown_) {
    changed_ = previousContents_.IsEmpty() || newContents_.IsEmpty() || !previousContents_.Equals(newContents_);
    changedKnown_ = true;
  }
  return changed_;
}

bool AppendedFile::close() {
  if (closed_) return written_;
  closed_ = true;
  // Checked before isChanged, so a given-up file is neither written nor reported.
  if (givenUp_) {
    written_ = false;
  } else if (isChanged()) {
    // Cleared so that a stale errno is not reported as the reason; EIO stands in if none is set.
    errno = 0;
    written_ = replaceWholeFile(path_.Text(), newContents_.Text(), newContents_.Length());
    if (!written_)
      LogWriter::reportError(failureText("could not write file", errno ? errno : EIO).Text(), path_.Text());
  }
  previousContents_ = String();
  newContents_ = String();
  return written_;
}

}  // namespace vexa
