// FolderListings: folder listings read on the thread pool, taken in turn.
#include "platform/folder_listings.h"

#include <utility>

#include "core/thread_pool.h"
#include "platform/file_changes.h"

namespace vexa {

void FolderListings::read(const Array<String>& folders) {
  clear();
  changesAtRead_ = fileChangeCount();
  for (const String& folder : folders) {
    if (byFolder_.Contains(folder)) continue;
    byFolder_.Slot(folder) = static_cast<int32_t>(listings_.size());
    listings_.emplace_back();
    listings_.back().folder = folder;
  }
  // Each listing is written only by the body of its own index.
  auto list = [this](int32_t i, int32_t) {
    Listing& listing = listings_[static_cast<size_t>(i)];
    listing.listed = listFolderEntries(listing.folder.Text(), listing.entries, &listing.error);
  };
  // A few folders are listed faster than threads are woken (or started).
  constexpr size_t kFewFolders = 8;
  int32_t count = static_cast<int32_t>(listings_.size());
  ThreadPool::shared().parallelForIf(listings_.size() >= kFewFolders, count, 1, list);
}

bool FolderListings::take(const String& folder, Array<FolderEntry>& entries, bool* listed, int* error) {
  const int32_t* index = byFolder_.Find(folder);
  if (!index) return false;
  Listing& listing = listings_[static_cast<size_t>(*index)];
  if (listing.taken) return false;
  listing.taken = true;
  if (fileChangeCount() != changesAtRead_) {
    // Something was written since: perhaps into this folder.
    clear();
    return false;
  }
  entries = std::move(listing.entries);
  if (listed) *listed = listing.listed;
  if (error) *error = listing.error;
  return true;
}

void FolderListings::clear() {
  listings_.clear();
  byFolder_.Clear();
}

}  // namespace vexa
