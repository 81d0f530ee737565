/*
 * Keeps a panel in step with the wave that comes next. OnFrame compares the next wave's index with
 * the last one it handled and, when they differ, asks for a forecast and passes it to Show. Show
 * hides the panel for a null forecast; otherwise it sets the title, fills one item per creep kind
 * and resizes the panel to fit.
 */
#include "ui/UIWavePreview.h"

#include <fmt/format.h>

#include "platform/Transform.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/UI.h"
#include "waves/SpawnManager.h"
#include "waves/UnitCreep.h"
#include "waves/WaveForecast.h"

namespace vessar {

void UIWavePreview::DescribeFields(platform::FieldList<UIWavePreview>& f) {
  f.Add("panelObj", &UIWavePreview::panelObj, "the part shown while a further wave will come");
  f.Add("txtTitle", &UIWavePreview::txtTitle, "label of the wave's number (\"Wave 3:\")");
  f.Add("kindItemList", &UIWavePreview::kindItemList, "the first creep-kind item (icon and count); more are cloned from it");
}

std::string UIWavePreview::TitleText(int waveID) { return fmt::format("Wave {}:", waveID + 1); }

std::string UIWavePreview::CountText(int count) { return fmt::format("×{}", count); }

std::string UIWavePreview::IconOf(const platform::SceneObject& unit) {
  const UnitCreep* creep = unit.Get<UnitCreep>();
  if (creep && !creep->iconSprite.path.empty()) return creep->iconSprite.path;
  return "Icons/" + unit.name;
}

// Every frame only compares one number: the forecast is worked out when the next wave changes
// (a wave started), and read after the first ticks, when the spawn manager has made its waves.
void UIWavePreview::OnFrame() {
  const SpawnManager* spawner = SpawnManager::Instance();
  // Without a spawn manager this is -1. As lookedFor_ starts at -2, the first frame refreshes even
  // then and hides the panel.
  const int next = spawner ? spawner->currentWaveID + 1 : -1;
  if (next == lookedFor_) return;
  lookedFor_ = next;
  std::optional<WaveForecast> forecast;
  if (spawner) forecast = WaveForecast::Next(*spawner);
  // The pointer refers to the local forecast, so Show must not keep it beyond the call.
  Show(forecast && forecast->CreepCount() > 0 ? &*forecast : nullptr);
}

void UIWavePreview::Show(const WaveForecast* forecast) {
  shownWaveID_ = forecast ? forecast->waveID : -1;
  if (panelObj) panelObj->SetActive(forecast != nullptr);
  if (!forecast || kindItemList.empty() || !kindItemList.front()) return;
  if (txtTitle) txtTitle->SetText(TitleText(forecast->waveID));

  // Held as a pointer to the object, not a reference into the list, because adding clones may move
  // the list's entries.
  platform::SceneObject* first = kindItemList.front().get();
  while (kindItemList.size() < forecast->kinds.size())
    kindItemList.emplace_back(UI::Clone(*first, fmt::format("Kind{}", kindItemList.size() + 1)));
  // Runs over the items, not the kinds, so leftovers from a wave with more kinds are switched off:
  // 4 items and 2 kinds leave the last two inactive.
  for (std::size_t i = 0; i < kindItemList.size(); ++i) {
    platform::SceneObject* item = kindItemList[i].get();
    if (!item) continue;
    const bool used = i < forecast->kinds.size();
    item->SetActive(used);
    if (!used) continue;
    const KindForecast& kind = forecast->kinds[i];
    if (auto* icon = UI::ChildPart<platform::Image>(item, "Icon")) icon->sprite = platform::AssetPath{IconOf(*kind.unit)};
    if (auto* label = UI::ChildPart<platform::Text>(item, "Text")) label->SetText(CountText(kind.count));
  }

  // The panel fits its row: padding, the title, and the items in use with the spacing between.
  auto* rect = panelObj ? panelObj->Get<platform::RectTransform>() : nullptr;
  auto* layout = panelObj ? panelObj->Get<platform::HorizontalLayout>() : nullptr;
  if (!rect || !layout) return;
  // Must follow the activation above, since inactive children are left out. With padding 10 + 10,
  // a title of 80, two items of 40 and spacing 5, the width is 20 + 160 + 2 * 5 = 190.
  float width = platform::Padding::Left(layout->padding()) + platform::Padding::Right(layout->padding());
  int parts = 0;
  for (platform::Transform* child : panelObj->transform().children()) {
    const auto* part = child->object().Get<platform::RectTransform>();
    if (!part || !child->object().active()) continue;
    width += part->size().x;
    ++parts;
  }
  if (parts > 1) width += layout->spacing() * static_cast<float>(parts - 1);
  rect->SetSize({width, rect->size().y});
}

}  // namespace vessar
