// GeneratedFileStore on disk, through the platform layer.
#include "codegen/generated_file_store.h"

#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace vexa {

namespace {

class DiskStore : public GeneratedFileStore {
public:
  bool read(const String& path, String& contents, FileTime& time) override {
    if (!readWholeFile(path.Text(), contents)) return false;
    FileInfo info;
    if (info.fill(path.Text())) time = info.modificationTime;
    return true;
  }
  // The folder is made before its first file only: the classes of a run
  // share a few folders. Should one have gone since, the write fails, and
  // the folder is made again for one more try.
  bool write(const String& path, const String& folder, const String& contents) override {
    bool known = folder.IsEmpty() || folder == madeFolder_;
    if (!known && makeFolders(folder.Text())) madeFolder_ = folder;
    if (replaceWholeFile(path.Text(), contents.Text(), contents.Length())) return true;
    if (!known || !makeFolders(folder.Text())) return false;
    return replaceWholeFile(path.Text(), contents.Text(), contents.Length());
  }
  bool setTime(const String& path, FileTime time) override { return setModificationTime(path.Text(), time); }

private:
  String madeFolder_;  // the folder made last
};

}  // namespace

GeneratedFileStore& diskStore() {
  static DiskStore store;
  return store;
}

}  // namespace vexa
