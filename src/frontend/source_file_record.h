// SourceFileRecord: one file of a module (its path taken apart, an id and,
// once parsed, its unit and model), and the per-file driver that opens the
// file, scans it into a new FileUnit and hands that to the parser.
#pragma once

#include <cstdint>

#include "core/string.h"

namespace vexa {

class FileModel;
class FileUnit;
class FolderCache;
class MessageStream;
class Project;
class Scanner;

// The parser as the per-file driver sees it. The declaration parser plugs
// in here; while none is installed, files are scanned and not parsed.
class SourceParser {
public:
  virtual ~SourceParser() = default;
  // Parses the scanned unit of record's file (the compiler's token
  // observer installed first); the model, or null when the parse failed.
  virtual FileModel* parseUnit(FileUnit& unit) = 0;
  // Deletes a model that parseUnit returned.
  virtual void deleteModel(FileModel* model) = 0;
  // A new parser that parses as this one does (owned by the caller), for
  // parsing files on another thread; null when there can be none, and then
  // files are parsed one after another on one thread.
  virtual SourceParser* another() const { return nullptr; }
  // After a parse that failed: the error that failed it and its line, for
  // the caller to report; false when the parser printed it itself or the
  // scanner's report names the cause.
  virtual bool failure(String& /*text*/, int32_t& /*line*/) const { return false; }
};

// The front-end objects a compiler driver owns and lends to its modules'
// files. None is owned here; parser may be null.
struct FrontEnd {
  MessageStream* messages = nullptr;
  Scanner* scanner = nullptr;
  SourceParser* parser = nullptr;
  // The run's absolute folders; null: each file's folder is resolved anew.
  FolderCache* folders = nullptr;
};

class SourceFileRecord {
public:
  // path in slashes or backslashes; the parts are taken from it as given.
  explicit SourceFileRecord(const String& path);
  // A record made without its running number (for instance on another
  // thread); number() gives it the next one where the order is fixed.
  struct Unnumbered {};
  SourceFileRecord(const String& path, Unnumbered);
  void number();
  ~SourceFileRecord();
  SourceFileRecord(const SourceFileRecord&) = delete;
  SourceFileRecord& operator=(const SourceFileRecord&) = delete;

  // The parts are kept as offsets into the path: a record is made for
  // every module file on every run, and most are never parsed.
  String baseName() const { return String(path_.Text() + nameStart_, baseLength_); }
  String directory() const { return String(path_.Text(), nameStart_ > 0 ? nameStart_ - 1 : 0); }
  String extension() const { return String(extensionText()); }  // without the dot
  // The extension as the end of the path's text (empty when none).
  const char* extensionText() const { return path_.Text() + extensionStart_; }
  const String& path() const { return path_; }
  // Two further texts kept with the file for later steps.
  String firstText;
  String secondText;
  int32_t id() const { return id_; }  // process-wide running number
  Project* project = nullptr;         // the owning project, when known

  // The per-file driver: opens the file (untranslated bytes), makes a new
  // FileUnit named after the path with the file's modification time, scans
  // the file with the size its status reports and parses the unit when a
  // parser is installed. True when a model was produced. A file that cannot
  // be opened is reported on the message stream and yields false.
  bool parse(const FrontEnd& frontEnd);

  // Set by parse; owned by the record.
  FileUnit* unit() const { return unit_; }
  FileModel* model() const { return model_; }
  // After a parse that failed: the parser's error (empty when it has none
  // to report) and its line.
  const String& parseError() const { return parseError_; }
  int32_t parseErrorLine() const { return parseErrorLine_; }

private:
  void dropResults();

  String path_;
  uint32_t nameStart_ = 0;       // the file name: after the last "/"
  uint32_t baseLength_ = 0;      // the name up to its last "."
  uint32_t extensionStart_ = 0;  // after that "."; the path's end without one
  int32_t id_;
  FileUnit* unit_ = nullptr;
  FileModel* model_ = nullptr;
  SourceParser* modelOwner_ = nullptr;  // the parser that made model_
  String parseError_;
  int32_t parseErrorLine_ = 0;
};

}  // namespace vexa
