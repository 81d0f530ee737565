#pragma once
// The HUD's preview of the next wave: its number and, per creep kind, the kind's icon and how
// many come ("Wave 3:", then an icon and "×6" for each kind). Read from the wave forecast, so a
// generated wave shows what the generator will make; refreshed when a wave starts, hidden when
// no further wave will come or it brings no creeps. The HUD instances it when the level turns
// the preview on.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"

namespace vessar {

class WaveForecast;

class UIWavePreview final : public platform::Component {
  VESSAR_COMPONENT(UIWavePreview)

 public:
  // The part shown and hidden; holds the title and the kind items side by side.
  platform::Ref<platform::SceneObject> panelObj;
  platform::Ref<platform::Text> txtTitle;
  // One item per creep kind (child "Icon" for the kind's icon, "Text" for the count); the
  // template gives the first, the others are cloned from it as a wave needs them.
  std::vector<platform::Ref<platform::SceneObject>> kindItemList;

  static constexpr const char* kTemplate = "UI/WavePreview";

  static void DescribeFields(platform::FieldList<UIWavePreview>& f);

  void OnFrame() override;

  // "Wave 3:" for the wave index 2.
  static std::string TitleText(int waveID);
  // "×6".
  static std::string CountText(int count);
  // The icon a creep kind shows: its template's icon, else one named after the template.
  static std::string IconOf(const platform::SceneObject& unit);

  // The wave shown (0-based), -1 while hidden.
  int shownWaveID() const { return shownWaveID_; }

 private:
  void Show(const WaveForecast* forecast);

  int shownWaveID_ = -1;
  int lookedFor_ = -2;  // the next wave's index at the last refresh
};

}  // namespace vessar
