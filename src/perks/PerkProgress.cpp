/*
 * Converts between an ordered list of perk ids and store entries keyed by position. Saving and
 * clearing first collect their writes and deletions in a batch, then hand it over in a single
 * Apply. Loading lists the prefixed keys, parses each suffix to an index and rebuilds the order
 * from those indexes.
 */
#include "perks/PerkProgress.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/KeyValueStore.h"

namespace vessar {

namespace {

// The index of an id key ("Vessar_UnlockedPerk_ID_12" → 12); none for any other suffix.
std::optional<int> IndexOf(std::string_view key) {
  const std::string_view digits = key.substr(std::string_view(PerkProgress::kIDKeyPrefix).size());
  // Leading zeros are refused so that each index has one spelling: "7" passes, "07" does not, and
  // "0" itself does.
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  int index = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // Parsing stops at the first non-digit, so the end check is what rejects "12x"; a number too
  // large for int sets the error.
  if (error != std::errc() || end != digits.data() + digits.size() || index < 0) return std::nullopt;
  return index;
}

}  // namespace

void PerkProgress::Save(platform::KeyValueStore& store, const std::vector<int>& purchasedIDs) {
  platform::KeyValueStore::Batch batch;
  batch.reserve(purchasedIDs.size() + 1);
  for (std::size_t i = 0; i < purchasedIDs.size(); ++i) batch.emplace_back(IDKey(static_cast<int>(i)), purchasedIDs[i]);
  for (const auto& [key, value] : store.List(kIDKeyPrefix)) {
    const std::optional<int> index = IndexOf(key);
    // With three ids, indexes 3 and up are deleted, as are keys whose suffix is no index.
    if (!index || *index >= static_cast<int>(purchasedIDs.size())) batch.emplace_back(key, std::nullopt);
  }
  // The count last: it is what a reader trusts.
  batch.emplace_back(kCountKey, static_cast<int>(purchasedIDs.size()));
  store.Apply(batch);
}

std::vector<int> PerkProgress::Load(const platform::KeyValueStore& store) {
  const int count = store.GetInt(kCountKey, 0);
  std::vector<std::pair<int, int>> stored;  // (index, id)
  for (const auto& [key, value] : store.List(kIDKeyPrefix)) {
    const std::optional<int> index = IndexOf(key);
    // A zero or negative count drops every entry, since indexes are never negative.
    if (index && *index < count) stored.emplace_back(*index, value);
  }
  // Sorts numerically by index; as text, 10 would precede 2.
  std::sort(stored.begin(), stored.end());
  std::vector<int> ids;
  ids.reserve(stored.size());
  for (const auto& [index, id] : stored)
    if (id >= 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  return ids;
}

void PerkProgress::Clear(platform::KeyValueStore& store) {
  platform::KeyValueStore::Batch batch;
  for (const auto& [key, value] : store.List(kIDKeyPrefix)) batch.emplace_back(key, std::nullopt);
  batch.emplace_back(kCountKey, std::nullopt);
  store.Apply(batch);
}

}  // namespace vessar
