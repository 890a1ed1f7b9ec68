// TokenList: linking, unlinking and the range operations. Every element is
// a token, so clearing and copying treat them as tokens.
#include "frontend/token_list.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "core/check.h"

namespace vexa {

namespace {

// Numbers of the lists that exist. Numbers are given out under a lock and
// reused when a list goes; finding the list of a number takes no lock: its
// slot was written before any element could carry the number.
class ListNumbers {
public:
  // Prefers the number given back last, so the table grows only when no old number is free. A
  // number kept beyond its list's life may therefore come to name another list.
  uint32_t take(TokenList* list) {
    std::lock_guard<std::mutex> lock(mutex_);
    uint32_t n;
    if (!free_.empty()) {
      n = free_.back();
      free_.pop_back();
    } else {
      // The limit is 2^14 * 2^16 = 2^30, which fits 32 bits.
      VEXA_CHECK(next_ < kChunks * kChunkSize);  // too many lists at once
      n = next_++;
    }
    std::atomic<TokenList**>& chunk = chunks_[n / kChunkSize];
    // A chunk is made on first use, zeroed, and then never replaced or freed, which is what lets
    // find read it without the lock. The release store pairs with the acquire load there; under
    // the lock relaxed loads are enough. Number 65541 lands in chunk 1, slot 5.
    if (!chunk.load(std::memory_order_relaxed)) chunk.store(new TokenList*[kChunkSize](), std::memory_order_release);
    chunk.load(std::memory_order_relaxed)[n % kChunkSize] = list;
    return n;
  }
  void give(uint32_t n) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The slot is emptied before the number becomes free, so the next take cannot have its entry
    // wiped.
    chunks_[n / kChunkSize].load(std::memory_order_relaxed)[n % kChunkSize] = nullptr;
    free_.push_back(n);
  }
  TokenList* find(uint32_t n) const {
    // Answered first because chunk 0 does not exist until the first list is made. Any other n must
    // come from take, or its chunk may be null.
    if (n == 0) return nullptr;
    return chunks_[n / kChunkSize].load(std::memory_order_acquire)[n % kChunkSize];
  }

private:
  static constexpr uint32_t kChunkSize = 1u << 16;
  static constexpr uint32_t kChunks = 1u << 14;
  std::atomic<TokenList**> chunks_[kChunks] = {};
  std::mutex mutex_;
  std::vector<uint32_t> free_;
  uint32_t next_ = 1;  // 0 is no list
};

// Never destroyed: lists may still go while the process exits.
ListNumbers& listNumbers() {
  static ListNumbers* numbers = new ListNumbers();
  return *numbers;
}

}  // namespace

TokenList::TokenList() : number_(listNumbers().take(this)) {}

TokenList::~TokenList() {
  // The elements must go before the number does: once given back, it may name a new list, and
  // leftover elements would seem to belong to that one.
  clear();
  listNumbers().give(number_);
}

TokenList* TokenList::withNumber(uint32_t number) { return listNumbers().find(number); }

ListOwner& ListOwner::operator=(TokenList* list) {
  number_ = list ? list->number() : 0;
  return *this;
}

ListOwner::operator TokenList*() const { return TokenList::withNumber(number_); }

// Comparing numbers spares the table lookup that the conversion to a pointer needs.
bool ListOwner::operator==(const TokenList* list) const { return number_ == (list ? list->number() : 0); }

void TokenList::link(ListElement* before, ListElement* e) {
  // An element still in another list would leave that list's neighbours pointing at it.
  VEXA_CHECK(!e->_belonging_to.isSet());
  ListElement* after = before ? before->next : head;
  e->prev = before;
  e->next = after;
  if (before) before->next = e; else head = e;
  if (after) after->prev = e; else tail = e;
  e->_belonging_to.setNumber(number_);
  current = e;
}

void TokenList::unlink(ListElement* e) {
  VEXA_CHECK(e->_belonging_to == this);
  if (e->prev) e->prev->next = e->next; else head = e->next;
  if (e->next) e->next->prev = e->prev; else tail = e->prev;
  // `current` does not fall back to a neighbour; it stays null until the next insertion.
  if (current == e) current = nullptr;
  e->prev = e->next = nullptr;
  e->_belonging_to = nullptr;
}

void TokenList::prepend(ListElement* e) { link(nullptr, e); }

void TokenList::insertAfter(ListElement* after, ListElement* e) {
  VEXA_CHECK(!after || after->_belonging_to == this);
  link(after, e);
}

void TokenList::insertBefore(ListElement* before, ListElement* e) {
  VEXA_CHECK(!before || before->_belonging_to == this);
  // When `before` is the head, its prev is null, which link takes as the front, so this case needs
  // no test.
  link(before ? before->prev : tail, e);
}

void TokenList::remove(ListElement* e) { unlink(e); }

void TokenList::clear() {
  ListElement* e = head;
  head = tail = current = nullptr;
  while (e) {
    // Read before destroy, which hands the storage back for reuse.
    ListElement* next = e->next;
    e->prev = e->next = nullptr;
    e->_belonging_to.setNumber(0);
    static_cast<Token*>(e)->destroy();
    e = next;
  }
}

int32_t TokenList::count() const {
  int32_t n = 0;
  for (ListElement* e = head; e; e = e->next) ++n;
  return n;
}

TokenList* TokenList::copyRange(const ListElement* first, const ListElement* last) const {
  TokenList* copy = new TokenList();
  const ListElement* e = first ? first : head;
  VEXA_CHECK(!e || e->_belonging_to == this);
  for (; e; e = e->next) {
    copy->append(static_cast<const Token*>(e)->duplicate());
    // A null `last` matches no element, so the copy runs to the tail; so does a `last` that lies
    // before `first`.
    if (e == last) break;
  }
  return copy;
}

// `start` must be in another list: in this one, each append would add one more element to visit
// and the walk would not end.
void TokenList::appendDuplicates(const ListElement* start) {
  for (const ListElement* e = start; e; e = e->next) append(static_cast<const Token*>(e)->duplicate());
}

void TokenList::assign(const TokenList& other) {
  // Clearing first would destroy the very elements to be copied.
  if (&other == this) return;
  clear();
  appendDuplicates(other.head);
}

void TokenList::moveRange(ListElement* first, ListElement* last, TokenList& to) {
  if (!first) return;
  VEXA_CHECK(first->_belonging_to == this);
  if (!last) last = first;
  VEXA_CHECK(last->_belonging_to == this);
  ListElement* e = first;
  for (;;) {
    ListElement* next = e->next;
    // Decided before unlink, which clears the link. Without a next element the move ends at the
    // tail even if `last` was not met.
    bool done = e == last || !next;
    unlink(e);
    to.append(e);
    if (done) break;
    e = next;
  }
}

void TokenList::spliceAfter(ListElement* after, TokenList& other) {
  if (&other == this || !other.head) return;
  VEXA_CHECK(!after || after->_belonging_to == this);
  ListElement* first = other.head;
  ListElement* last = other.tail;
  other.head = other.tail = other.current = nullptr;
  // Must run while the last element's next is still null; after the relinking below, the walk
  // would go on into this list's own elements. This renumbering makes a splice cost time in
  // proportion to other's length.
  for (ListElement* e = first; e; e = e->next) e->_belonging_to.setNumber(number_);
  ListElement* following = after ? after->next : head;
  first->prev = after;
  last->next = following;
  if (after) after->next = first; else head = first;
  if (following) following->prev = last; else tail = last;
  current = last;
}

void TokenList::spliceBefore(ListElement* before, TokenList& other) {
  VEXA_CHECK(!before || before->_belonging_to == this);
  spliceAfter(before ? before->prev : tail, other);
}

}  // namespace vexa
