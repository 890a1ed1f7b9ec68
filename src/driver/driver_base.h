// DriverBase: what every compiler driver has: the front end's objects, the
// executable's path and time, and the pairing of a module's header and
// source files into one ModuleSources.
#pragma once

#include <utility>

#include "core/array.h"
#include "core/hash_map.h"
#include "core/string.h"
#include "diagnostics/report_tally.h"
#include "frontend/source_file_record.h"
#include "platform/file_time.h"
#include "platform/folder_cache.h"

namespace vexa {

class MessageStream;
class ModuleSources;
class Scanner;

class DriverBase {
public:
  DriverBase();
  virtual ~DriverBase();
  DriverBase(const DriverBase&) = delete;
  DriverBase& operator=(const DriverBase&) = delete;

  // Records the executable's path and time: the path the host gives for
  // the running program, programArgument (the program as called) when it
  // cannot tell. The boolean asks for a run on a thread of its own; the
  // program always passes false and the run happens on the calling thread.
  bool init(const String& programArgument, bool threaded);

  // Pairs a header and a source of the same folder and base name into one
  // ModuleSources; returns it whether or not it took the file (null only
  // for an empty path).
  virtual ModuleSources* addFile(const String& path);

  // addFile in two steps, so that the first may run for many files at once
  // on other threads. prepareFile makes the file's record (none when its
  // extension is no module file's) and the key of its module; it reads
  // nothing of the driver but the folder cache, which is safe to share,
  // and memo, which belongs to the calling thread. addPrepared then does
  // what addFile does with them, and must be called in the files' order.
  struct PreparedFile {
    String key;                          // absolute folder/base name
    String folder;                       // the folder as given, when there is no record
    SourceFileRecord* record = nullptr;  // owned until addPrepared
    bool empty = true;                   // an empty path: no module at all
    // For a caller that pairs a folder's files ahead as well: which of its
    // modules the file went to, and whether that module took the record
    // (it then owns it).
    int32_t group = -1;
    bool taken = false;

    PreparedFile() = default;
    PreparedFile(PreparedFile&& other) noexcept
        : key(std::move(other.key)),
          folder(std::move(other.folder)),
          record(other.record),
          empty(other.empty),
          group(other.group),
          taken(other.taken) {
      other.record = nullptr;
    }
    PreparedFile(const PreparedFile&) = delete;
    PreparedFile& operator=(const PreparedFile&) = delete;
    ~PreparedFile();
  };
  struct FolderMemo {
    String folder;                       // the folder of the last file, as given
    const String* absolute = nullptr;    // its absolute form, in the cache
  };
  void prepareFile(const String& path, PreparedFile& file, FolderMemo& memo);
  ModuleSources* addPrepared(PreparedFile& file);

  // The run itself; called only through start.
  virtual bool run() = 0;

  // The run failed, or an error was reported since the driver was made:
  // a report of kind "error" or a front-end message of severity error or
  // fatal. A build system must see such a run fail.
  bool hasErrors() const;
  MessageStream& messages() { return *messages_; }
  // What the modules' files are scanned and parsed with.
  const FrontEnd& frontEnd() const { return frontEnd_; }
  // Installs the declaration parser (not owned); null scans only.
  void setParser(SourceParser* parser) { frontEnd_.parser = parser; }

  const String& programPath() const { return programPath_; }
  FileTime programTime() const { return programTime_; }
  const Array<String>& files() const;
  const Array<ModuleSources*>& unitList() const { return unitList_; }

protected:
  MessageStream* messages_;
  Scanner* scanner_;
  FrontEnd frontEnd_;
  bool errors_ = false;
  ReportTally reports_;  // the errors reported on this driver's thread while it lives
  bool running_ = false;
  String programPath_;
  FileTime programTime_;  // zero when the executable's status is unknown
  // The files accepted by addFile, in order; files_ holds their paths once
  // asked for.
  Array<const SourceFileRecord*> accepted_;
  mutable Array<String> files_;
  HashMap<ModuleSources*> units_;      // absolute folder/base name -> its sources
  // Folder of a path as given -> its absolute folder (empty when it cannot
  // be entered): the files of one folder are paired, and named when they
  // are parsed, without resolving the folder again for each of them.
  FolderCache folders_;
  Array<ModuleSources*> unitList_;     // in creation order
  FolderMemo lastFolder_;              // addFile's folder, kept between calls
};

}  // namespace vexa
