#pragma once
// Floating combat numbers: each TextOverlay record takes an idle text of a pool of 20 (grown
// when all are busy), rises, zooms and fades over the unit on game time, so it freezes while
// the game is paused. A text is idle while its content is "".
#include <source_location>
#include <vector>

#include "core/ManagerInstance.h"
#include "core/TextOverlay.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace vessar {

class UITextOverlay final : public platform::Component {
  VESSAR_COMPONENT(UITextOverlay)

 public:
  static constexpr int kPoolSize = 20;
  static constexpr float kRiseSpeed = 7.5f;  // interface units per second

  std::vector<platform::Ref<platform::Text>> textOverlayList;
  platform::Color defaultColor{1.0f};
  int defaultFontSize = 16;
  float textDuration = 0.5f;
  float durationMultiplier = 2.0f;

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static UITextOverlay* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<UITextOverlay>(where);
  }

  static void DescribeFields(platform::FieldList<UITextOverlay>& f);

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnFirstTick() override;

  // Interface position of a world point, depth 0; `visible` is false behind the camera.
  static platform::Vec3 GetScreenPos(const platform::Vec3& worldPos, bool* visible = nullptr);

 private:
  void OnTextOverlay(const TextOverlay& overlay);
  platform::Text* AddText();
  platform::Routine FloatRoutine(platform::Ref<platform::Text> text, platform::Vec3 worldPos);
  platform::Routine ZoomRoutine(platform::Ref<platform::Text> text);
  void Place(platform::Text& text, const platform::Vec3& worldPos, const platform::Vec3& offset);
};

}  // namespace vessar
