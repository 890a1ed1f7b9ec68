// GeneratedFileStore on disk, through the platform layer.
#include "codegen/generated_file_store.h"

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
  bool write(const String& path, const String& folder, const String& contents) override {
    if (!folder.IsEmpty() && !makeFolders(folder.Text())) return false;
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
