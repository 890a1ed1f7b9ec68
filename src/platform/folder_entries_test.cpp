// Tests of folder entries with their kinds and of why a folder cannot be
// entered.
#include "platform/folder_entries.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

// Every kind a feature folder may hold, and links to each.
TEST(FolderEntries, EveryKindIsToldApart) {
  // The folder is filled with nine entries first, and the listing is read only once all of them
  // exist, so the count compared further down is exact.
  TempFolder dir;
  ASSERT_TRUE(writeWholeFile(dir.path("a.h").Text(), "1", 1));
  ASSERT_TRUE(makeFolder(dir.path("sub").Text()));
  ASSERT_EQ(mkfifo(dir.path("pipe.h").Text(), 0600), 0);
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string socketPath = dir.path("sock.cpp").Text();
  // The strict comparison leaves room for the terminating zero that strcpy writes: a path that
  // exactly filled sun_path would already be one byte too long.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  strcpy(address.sun_path, socketPath.c_str());
  // Binding is what makes the entry sock.cpp in the folder; creating the socket alone leaves no
  // name there.
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // A relative target is looked up from the folder holding the link, so "a.h" means the file
  // beside it, whatever the current directory is.
  ASSERT_EQ(symlink("a.h", dir.path("toFile.h").Text()), 0);
  ASSERT_EQ(symlink("pipe.h", dir.path("toPipe.h").Text()), 0);
  ASSERT_EQ(symlink("/dev/null", dir.path("null.h").Text()), 0);
  ASSERT_EQ(symlink("nowhere", dir.path("dangling.h").Text()), 0);
  // A link to itself can never be resolved: stat gives up with ELOOP, while the dangling link
  // above ends in ENOENT.
  ASSERT_EQ(symlink("loop.h", dir.path("loop.h").Text()), 0);

  struct Expected {
    EntryKind kind;
    int error;
  };
  // Links are expected under the kind of their target, because entryKindOf uses stat, not lstat:
  // toPipe.h counts as a FIFO.
  const std::map<std::string, Expected> expected = {
      {"a.h", {EntryKind::regular, 0}},       {"sub", {EntryKind::folder, 0}},
      {"pipe.h", {EntryKind::fifo, 0}},       {"sock.cpp", {EntryKind::socket, 0}},
      {"toFile.h", {EntryKind::regular, 0}},  {"toPipe.h", {EntryKind::fifo, 0}},
      {"null.h", {EntryKind::characterDevice, 0}},
      {"dangling.h", {EntryKind::noStatus, ENOENT}},
      {"loop.h", {EntryKind::noStatus, ELOOP}},
  };
  Array<FolderEntry> entries;
  // Starts at a value that is no errno, so the 0 expected below proves the listing wrote it.
  int error = -1;
  ASSERT_TRUE(listFolderEntries(dir.root().Text(), entries, &error));
  EXPECT_EQ(error, 0);
  // Names in a folder are unique, so equal counts and every listed name being found in the map
  // mean that none is missing.
  EXPECT_EQ(entries.Count(), static_cast<int32_t>(expected.size()));
  for (const FolderEntry& entry : entries) {
    SCOPED_TRACE(entry.name.Text());
    auto it = expected.find(entry.name.Text());
    ASSERT_NE(it, expected.end());
    EXPECT_EQ(entry.kind, it->second.kind);
    EXPECT_EQ(entry.error, it->second.error);
    int one = -1;
    // The listing may take a.h and sub from the directory entry alone, while this call asks for
    // the status every time; both ways must agree.
    EXPECT_EQ(entryKindOf(dir.path(entry.name.Text()).Text(), &one), it->second.kind);
    EXPECT_EQ(one, it->second.error);
  }
  close(s);
  EXPECT_STREQ(entryKindText(EntryKind::fifo), "a FIFO");
  EXPECT_STREQ(entryKindText(EntryKind::characterDevice), "a character device");
}

TEST(FolderEntries, WhyAFolderCannotBeEnteredOrListed) {
  TempFolder dir;
  ASSERT_TRUE(makeFolder(dir.path("ok").Text()));
  ASSERT_TRUE(writeWholeFile(dir.path("file").Text(), "x", 1));
  ASSERT_EQ(symlink("loop", dir.path("loop").Text()), 0);
  // A loop over two links: a leads to b and b back to a.
  ASSERT_EQ(symlink("b", dir.path("a").Text()), 0);
  ASSERT_EQ(symlink("a", dir.path("b").Text()), 0);
  // In the last case the backslashes become slashes, giving ok/../b, which leads into the loop of
  // a and b.
  const struct {
    const char* name;
    int error;
  } cases[] = {{"ok", 0}, {"missing", ENOENT}, {"file", ENOTDIR}, {"loop", ELOOP}, {"a", ELOOP}, {"ok\\..\\b", ELOOP}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(folderAccessError(dir.path(c.name).Text()), c.error);
  }
  Array<FolderEntry> entries;
  int error = 0;
  EXPECT_FALSE(listFolderEntries(dir.path("loop").Text(), entries, &error));
  EXPECT_EQ(error, ELOOP);
  EXPECT_FALSE(listFolderEntries(dir.path("missing").Text(), entries, &error));
  EXPECT_EQ(error, ENOENT);

  // Permissions bind everyone but the superuser.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  ASSERT_TRUE(makeFolder(dir.path("closed").Text()));
  ASSERT_TRUE(makeFolder(dir.path("unlisted").Text()));
  // Without search permission the status of the folder can still be read through its parent, so
  // the refusal comes from access.
  ASSERT_EQ(chmod(dir.path("closed").Text(), 0), 0);
  // Write and search, but no read: the folder can be entered, yet opendir is refused. The two
  // functions must therefore answer differently.
  ASSERT_EQ(chmod(dir.path("unlisted").Text(), 0300), 0);
  EXPECT_EQ(folderAccessError(dir.path("closed").Text()), EACCES);
  EXPECT_EQ(folderAccessError(dir.path("unlisted").Text()), 0);
  EXPECT_FALSE(listFolderEntries(dir.path("unlisted").Text(), entries, &error));
  EXPECT_EQ(error, EACCES);
  // Both folders get their owner's permissions back, as listing and deleting what is below them
  // needs.
  chmod(dir.path("closed").Text(), 0700);
  chmod(dir.path("unlisted").Text(), 0700);
}

}  // namespace
}  // namespace vexa
