#pragma once
// The game-message column: short texts from the hub that pop in, zoom, hold and fade out, on
// real time (they show while the game is paused). A pool of 15 items, grown when all are busy.
#include <source_location>
#include <string>
#include <vector>

#include "core/ManagerInstance.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Text.h"

namespace vessar {

struct UIMsgItem {
  platform::Ref<platform::SceneObject> rootObj;
  platform::Ref<platform::Text> label;
  platform::Ref<platform::OpacityGroup> canvasG;

  void Init(platform::SceneObject* root);
};

class UIMessage final : public platform::Component {
  VESSAR_COMPONENT(UIMessage)

 public:
  static constexpr int kPoolSize = 15;

  platform::Ref<platform::SceneObject> messageObj;
  std::vector<UIMsgItem> msgList;
  platform::Vec3 scale{1.0f};
  platform::Vec3 scaleZoomed{1.25f};

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static UIMessage* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<UIMessage>(where);
  }

  static void DescribeFields(platform::FieldList<UIMessage>& f);

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnFirstTick() override;

  static void DisplayMessage(const std::string& msg);

 private:
  void OnGameMessage(const std::string& msg);
  platform::Routine DisplayRoutine(platform::Ref<platform::SceneObject> root, platform::Ref<platform::OpacityGroup> group);
  platform::Routine ScaleRoutine(platform::Ref<platform::SceneObject> root, platform::Vec3 from, platform::Vec3 to,
                                 float duration);
  UIMsgItem& AddItem();
};

}  // namespace vessar
