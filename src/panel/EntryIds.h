#pragma once

#include <bitset>
#include <optional>

namespace tarvel {

// Control ids of the device entry buttons: 5000 for the first entry, then one more per new entry. The
// panel routes the command ids 5000 to 6000 to its entries and 6001 to its Wi-Fi button, so an entry id
// must stay inside that range: once 6000 has been given out, a new entry takes the lowest id a removed
// entry gave back, and when all 1 001 are in use there is no id (and no new entry).
class EntryIdPool {
 public:
  static constexpr int kFirst = 5000;
  static constexpr int kLast = 6000;
  static constexpr int kCount = kLast - kFirst + 1;

  // The next id never given out, else the lowest free one, now taken; nullopt when every id is in use.
  std::optional<int> Take();
  // Gives an id back; ids outside the range or not taken are ignored.
  void Give(int id);
  // The id the next Take would return (nullopt when full).
  std::optional<int> Next() const;
  int InUse() const { return static_cast<int>(used_.count()); }
  static bool IsEntryId(int id) { return id >= kFirst && id <= kLast; }

 private:
  std::bitset<kCount> used_;
  int fresh_ = kFirst;  // the lowest id never given out
};

}  // namespace tarvel
