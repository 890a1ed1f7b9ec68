// AppendedFile: an output file that collects the appended pieces of the
// features' files of one name during a run. It remembers the file as it
// was before the run, so that an output that comes out identical is not
// counted as changed and gets its old modification time back when closed.
#pragma once

#include <cstdint>

#include "core/string.h"
#include "platform/file_time.h"

namespace vexa {

class AppendedFile {
public:
  // Reads the file's previous contents and time, then opens it for
  // writing, created (owner read and write only) or emptied; see isOpen.
  explicit AppendedFile(const String& path);
  // Closes the file as close does.
  ~AppendedFile();
  AppendedFile(const AppendedFile&) = delete;
  AppendedFile& operator=(const AppendedFile&) = delete;

  const String& path() const { return path_; }
  bool isOpen() const { return fd_ >= 0; }
  const String& previousContents() const { return previousContents_; }
  FileTime previousTime() const { return previousTime_; }
  // What this run appended; kept only while there are previous contents
  // to compare it with.
  const String& newContents() const { return newContents_; }

  // Writes text to the file; false when the file is not open or not all
  // of it was written.
  bool append(const char* text, uint32_t length);
  bool append(const String& text) { return append(text.Text(), text.Length()); }

  // Whether the run changed the file: always when there was no previous
  // file, nothing was appended or a write failed; otherwise when the
  // contents differ. Decided once.
  bool isChanged();

  // Closes the file; an unchanged one gets its previous write time back.
  // The texts are released. Closing twice does nothing.
  void close();

private:
  String path_;
  int fd_ = -1;
  bool closed_ = false;
  String previousContents_;
  FileTime previousTime_;
  String newContents_;
  bool changed_ = false;
  bool changedKnown_ = false;
  // A piece did not reach the file: what is on disk is not what was
  // appended, so it must never pass for unchanged.
  bool writeFailed_ = false;
};

}  // namespace vexa
