/*
 * Hands out entry ids from a bitset of taken offsets and a mark, fresh_, that only rises, so Take
 * moves it just when Next has returned it.
 */
#include "panel/EntryIds.h"

namespace tarvel {

std::optional<int> EntryIdPool::Next() const {
  if (fresh_ <= kLast) return fresh_;
  for (int i = 0; i < kCount; ++i) {
    if (!used_.test(static_cast<std::size_t>(i))) return kFirst + i;
  }
  return std::nullopt;
}

std::optional<int> EntryIdPool::Take() {
  const std::optional<int> id = Next();
  if (!id) return id;
  used_.set(static_cast<std::size_t>(*id - kFirst));
  if (*id == fresh_) ++fresh_;
  return id;
}

void EntryIdPool::Give(int id) {
  if (IsEntryId(id)) used_.reset(static_cast<std::size_t>(id - kFirst));
}

}  // namespace tarvel
