// AppendedFile: an output file that collects the appended pieces of the
// features' files of one name during a run. It remembers the file as it
// was before the run, so that an output that comes out identical is not
// counted as changed and keeps its modification time. The pieces are
// collected in memory and the file is replaced whole and atomically when
// it is closed, so that a run that dies half-way leaves the old file.
#pragma once

#include <cstdint>

#include "core/string.h"
#include "platform/file_time.h"

namespace vexa {

class AppendedFile {
public:
  // Reads the file's previous contents and time (a link or anything but a
  // plain file there counts as no previous file: it is replaced).
  explicit AppendedFile(const String& path);
  // Closes the file as close does.
  ~AppendedFile();
  AppendedFile(const AppendedFile&) = delete;
  AppendedFile& operator=(const AppendedFile&) = delete;

  const String& path() const { return path_; }
  // Always true: nothing is opened before the file is written whole.
  bool isOpen() const { return true; }
  const String& previousContents() const { return previousContents_; }
  FileTime previousTime() const { return previousTime_; }
  // What this run appended so far.
  const String& newContents() const { return newContents_; }

  // Adds text to the new contents; true.
  bool append(const char* text, uint32_t length);
  bool append(const String& text) { return append(text.Text(), text.Length()); }

  // Whether the run changed the file: always when there was no previous
  // file or nothing was appended; otherwise when the contents differ.
  // Decided once; a file whose writing failed counts as changed.
  bool isChanged();

  // Gives the run's contents up (a piece could not be read): close leaves
  // the file as it was and answers false, so that the file never holds a
  // part of its pieces.
  void giveUp() { givenUp_ = true; }

  // Writes a changed file whole (with the mode the umask gives a new
  // file); an unchanged one, or one given up, is left as it is, with its
  // time. A failure is reported
  // as an error with the system's reason, and close answers false. The
  // texts are released. Closing twice does nothing (and answers as the
  // first close did).
  bool close();

private:
  String path_;
  bool closed_ = false;
  bool written_ = true;
  bool givenUp_ = false;
  String previousContents_;
  FileTime previousTime_;
  String newContents_;
  bool changed_ = false;
  bool changedKnown_ = false;
};

}  // namespace vexa
