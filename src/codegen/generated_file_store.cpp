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
  bool write(const String& path, const String& folder, const String& contents) override {
    if (!folder.IsEmpty()) makeFolders(folder.Text());
    return replaceWholeFile(path.Text(), contents.Text(), contents.Length());
  }
  bool setTime(const String& path, FileTime time) override { return setModificationTime(path.Text(), time); }
};

}  // namespace

GeneratedFileStore& diskStore() {
  static DiskStore store;
  return store;
}

}  // namespace vexa
