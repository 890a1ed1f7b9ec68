// FolderListings: the entries of many folders, read at once folder by
// folder on the thread pool and kept until their reader takes them, so that
// the kernel's work of listing is spread over the cores while the reader
// goes through the folders one after the other. A listing is handed out
// only while nothing in this process has changed a file since it was read
// (platform/file_changes counts every change); after a change the reader
// lists the folder again itself, and sees what that change left.
#pragma once

#include <cstdint>
#include <vector>

#include "core/array.h"
#include "core/hash_map.h"
#include "core/string.h"
#include "platform/folder_entries.h"

namespace vexa {

class FolderListings {
public:
  // Lists every folder of `folders` as listFolderEntries would (a folder
  // named twice once). Listings kept from before are dropped.
  void read(const Array<String>& folders);

  // The listing of `folder` when there is one and it is still good: true,
  // with what listFolderEntries would have answered in *listed, the
  // entries (moved out) and the errno in *error. False when there is none
  // to hand out; each listing is handed out once.
  bool take(const String& folder, Array<FolderEntry>& entries, bool* listed, int* error);

  // Drops every listing kept.
  void clear();

private:
  struct Listing {
    String folder;
    Array<FolderEntry> entries;
    int error = 0;
    bool listed = false;
    bool taken = false;
  };
  std::vector<Listing> listings_;
  HashMap<int32_t> byFolder_;  // folder to index in listings_
  uint64_t changesAtRead_ = 0;
};

}  // namespace vexa
