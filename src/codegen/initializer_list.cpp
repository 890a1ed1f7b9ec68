// Reading and editing constructor initializer lists in the token list.
#include "codegen/initializer_list.h"

#include "codegen/token_edits.h"
#include "frontend/token_id.h"
#include "frontend/token_list.h"

namespace vexa {

namespace {

bool opens(const Token* t) {
  return t->id == kTokLeftParen || t->id == kTokLeftBrace || t->id == kTokLeftBracket;
}
bool closes(const Token* t) {
  return t->id == kTokRightParen || t->id == kTokRightBrace || t->id == kTokRightBracket;
}

Token* bodyOpen(const FunctionDefinition& d) { return d.body ? d.body->open() : nullptr; }

// Moves first..last right after `at` (possibly into another list).
void moveAfter(Token* first, Token* last, Token* at) {
  TokenList moved;
  first->_belonging_to->moveRange(first, last, moved);
  at->_belonging_to->spliceAfter(at, moved);
}

}  // namespace

Array<Initializer> readInitializers(const FunctionDefinition& d) {
  Array<Initializer> items;
  Token* end = bodyOpen(d);
  if (!d.initializerColon || !end) return items;
  Initializer item;
  int32_t depth = 0;
  for (Token* t = d.initializerColon->nextToken(); t && t != end; t = t->nextToken()) {
    if (isBlankOrComment(t)) continue;
    if (depth == 0 && t->id == kTokComma) {
      if (item.first) items.Append(item);
      item = Initializer();
      continue;
    }
    if (!item.first) item.first = t;
    if (opens(t)) {
      if (depth == 0 && !item.open) {
        item.open = t;
        Token* before = previousSignificant(t);
        if (before && (before->id == kTokIdentifier || before->id == kTokSuper)) item.name = before;
      }
      ++depth;
    } else if (closes(t) && depth > 0) {
      --depth;
    }
    item.last = t;
  }
  if (item.first) items.Append(item);
  return items;
}

void removeInitializer(FunctionDefinition& d, int32_t index) {
  Array<Initializer> items = readInitializers(d);
  if (index < 0 || index >= items.Count()) return;
  if (items.Count() == 1) {
    detachRange(d.initializerColon, items[0].last);
    d.initializerColon = nullptr;
    return;
  }
  if (index == 0) {
    // The item, its comma and the blanks up to the next item.
    detachRange(items[0].first, items[1].first->prevToken());
    return;
  }
  // The comma before it (and what stands between) through the item.
  detachRange(items[index - 1].last->nextToken(), items[index].last);
}

void moveInitializers(FunctionDefinition& d, FunctionDefinition& to) {
  Array<Initializer> items = readInitializers(d);
  Token* target = bodyOpen(to);
  if (items.IsEmpty() || !target) return;
  Token* first = items[0].first;
  Token* last = items.Last().last;
  Array<Initializer> existing = readInitializers(to);
  if (!existing.IsEmpty()) {
    Token* at = existing.Last().last;
    Token* comma = insertAfter(at, commaToken());
    Token* blankAfter = insertAfter(comma, blankToken());
    moveAfter(first, last, blankAfter);
  } else {
    // A list of its own: the earlier constructor's initializers must not
    // stay on what becomes a plain method.
    if (to.initializerColon) detachRange(to.initializerColon, target->prevToken());
    Token* colon = insertBefore(target, rawToken(": "));
    insertAfter(colon, blankToken());  // between the moved items and "{"
    moveAfter(first, last, colon);
    to.initializerColon = colon;
  }
  detach(d.initializerColon);
  d.initializerColon = nullptr;
}

void orderInitializers(FunctionDefinition& d, const Array<String>& members) {
  Array<Initializer> items = readInitializers(d);
  if (items.Count() < 2) return;
  Array<int32_t> rank;
  for (const Initializer& item : items) {
    int32_t r = -1;
    if (item.name)
      for (int32_t m = 0; m < members.Count(); ++m)
        if (item.name->text == members[m].Text()) {
          r = m;
          break;
        }
    rank.Append(r);
  }
  // A stable insertion sort by rank: lists are short.
  Array<int32_t> order;
  for (int32_t i = 0; i < items.Count(); ++i) {
    int32_t at = order.Count();
    while (at > 0 && rank[order[at - 1]] > rank[i]) --at;
    order.Insert(at, i);
  }
  bool sorted = true;
  for (int32_t i = 0; i < order.Count(); ++i)
    if (order[i] != i) sorted = false;
  if (sorted) return;
  // Each item leaves its place, marked by an empty token, and the items
  // come back in their new order; separators stay where they were.
  Array<Token*> places;
  Array<TokenList*> moved;
  for (const Initializer& item : items) {
    places.Append(insertBefore(item.first, rawToken("")));
    auto* list = new TokenList();
    item.first->_belonging_to->moveRange(item.first, item.last, *list);
    moved.Append(list);
  }
  // The empty marks stay: they print nothing.
  for (int32_t i = 0; i < order.Count(); ++i)
    places[i]->_belonging_to->spliceAfter(places[i], *moved[order[i]]);
  for (TokenList* list : moved) delete list;
}

void removeSuperInitializer(FunctionDefinition& d) {
  Array<Initializer> items = readInitializers(d);
  for (int32_t i = 0; i < items.Count(); ++i)
    if (items[i].name && items[i].name->text == "super" && items[i].first == items[i].name) {
      removeInitializer(d, i);
      return;
    }
}

}  // namespace vexa
