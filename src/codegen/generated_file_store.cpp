// GeneratedFileStore on disk, through the platform layer.
#include "codegen/generated_file_store.h"

#include <cerrno>
#include <mutex>

#include "platform/files.h"
#include "platform/folders.h"

namespace vexa {

namespace {

class DiskStore : public GeneratedFileStore {
public:
  bool read(const String& path, String& contents, FileTime& time) override {
    // A link or anything but a plain file in an output's place is no
    // earlier output: it is replaced, never read or written through.
    return readRegularFile(path.Text(), contents, &time);
  }
  // The folder is made before its first file only: the classes of a run
  // share a few folders. Should one have gone since, the write fails for
  // want of it, and the folder is made again for one more try; any other
  // failure stands as it is, with its errno.
  bool write(const String& path, const String& folder, const String& contents) override {
    bool known;
    {
      std::lock_guard<std::mutex> guard(lock_);
      known = folder.IsEmpty() || folder == madeFolder_;
    }
    if (!known) {
      if (!makeFolders(folder.Text())) return false;
      std::lock_guard<std::mutex> guard(lock_);
      madeFolder_ = folder;
    }
    if (replaceWholeFile(path.Text(), contents.Text(), contents.Length())) return true;
    if (!known || errno != ENOENT) return false;
    int failure = errno;
    if (!makeFolders(folder.Text())) {
      errno = failure;
      return false;
    }
    return replaceWholeFile(path.Text(), contents.Text(), contents.Length());
  }
  bool setTime(const String& path, FileTime time) override { return setModificationTime(path.Text(), time); }

private:
  std::mutex lock_;  // files are written on several threads at once
  String madeFolder_;  // the folder made last
};

}  // namespace

GeneratedFileStore& diskStore() {
  static DiskStore store;
  return store;
}

}  // namespace vexa
