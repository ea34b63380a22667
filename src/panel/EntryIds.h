#pragma once

#include <bitset>
#include <optional>

namespace tarvel {

// Control ids of the device entry buttons. The panel routes the command ids 5000 to 6000 to its
// entries and 6001 to its Wi-Fi button, so an entry id must stay inside that range: a removed entry
// gives its id back, a new entry takes the lowest free one, and when all 1 001 are in use there is no
// id (and no new entry).
class EntryIdPool {
 public:
  static constexpr int kFirst = 5000;
  static constexpr int kLast = 6000;
  static constexpr int kCount = kLast - kFirst + 1;

  // The lowest free id, now taken; nullopt when every id is in use.
  std::optional<int> Take();
  // Gives an id back; ids outside the range or not taken are ignored.
  void Give(int id);
  // The id the next Take would return (nullopt when full).
  std::optional<int> Next() const;
  int InUse() const { return static_cast<int>(used_.count()); }
  static bool IsEntryId(int id) { return id >= kFirst && id <= kLast; }

 private:
  std::bitset<kCount> used_;
};

}  // namespace tarvel
