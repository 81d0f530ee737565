#pragma once
// The perks the player has bought, kept in the engine's key-value store between levels and
// sessions: a count and one id per position. A save is one transaction that writes every id and
// then the count, so the store holds the old list or the new one, never a mix of them.
#include <string>
#include <vector>

namespace vessar::platform {
class KeyValueStore;
}

namespace vessar {

class PerkProgress {
 public:
  static constexpr const char* kCountKey = "Vessar_UnlockedPerkCount";
  static constexpr const char* kIDKeyPrefix = "Vessar_UnlockedPerk_ID_";
  static std::string IDKey(int index) { return kIDKeyPrefix + std::to_string(index); }

  // Writes the list; ids stored beyond its end go in the same transaction. Ids already stored
  // at their place are not written again.
  static void Save(platform::KeyValueStore& store, const std::vector<int>& purchasedIDs);
  // The stored ids in order: only keys that exist and lie below the count are read (a corrupt
  // or huge count costs nothing), and negative and repeated ids are skipped.
  static std::vector<int> Load(const platform::KeyValueStore& store);
  // Deletes every stored id and the count in one transaction.
  static void Clear(platform::KeyValueStore& store);
};

}  // namespace vessar
