/*
 * Shows short texts by recycling a pool of scene objects. OnGameMessage takes the first item whose
 * root is inactive, sets its text and starts DisplayRoutine, which shows, zooms, holds and fades
 * it. An item's active state doubles as its busy mark: the fade-out deactivates the root, and that
 * returns the item to the pool. The opacity fades are borrowed from UIMainControl, while the zoom
 * runs here.
 */
#include "ui/UIMessage.h"

#include "core/ManagerInstance.h"

#include <fmt/format.h>

#include "core/Vessar.h"
#include "platform/Engine.h"
#include "platform/Transform.h"
#include "ui/UIMainControl.h"

namespace vessar {

using platform::Ref;
using platform::Routine;
using platform::SceneObject;
using platform::Vec3;

void UIMsgItem::Init(SceneObject* root) {
  rootObj = root;
  label = root->Get<platform::Text>();
  canvasG = root->Get<platform::OpacityGroup>();
  if (!canvasG) canvasG = root->Add<platform::OpacityGroup>();
}

void UIMessage::DescribeFields(platform::FieldList<UIMessage>& f) {
  f.Add("messageObj", &UIMessage::messageObj, "the message template copied for each message");
  f.Add("scale", &UIMessage::scale, "size of a message at rest");
  f.Add("scaleZoomed", &UIMessage::scaleZoomed, "size a message starts at before it settles");
}

void UIMessage::OnCreate() {
  ManagerInstance::Register(*this);
  transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void UIMessage::OnDestroy() { ManagerInstance::Unregister(*this); }

void UIMessage::OnActivate() { Listen(Vessar::onGameMessageE(), &UIMessage::OnGameMessage); }

void UIMessage::OnFirstTick() {
  if (!messageObj) return;
  // AddItem uses the template itself for an empty list and clones it otherwise, so the list has to
  // be empty before the pool is filled.
  msgList.clear();
  for (int i = 0; i < kPoolSize; ++i) AddItem();
}

UIMsgItem& UIMessage::AddItem() {
  SceneObject* root = messageObj.get();
  if (!msgList.empty()) {
    root = engine().Instantiate(*messageObj, messageObj->transform().parent());
    // The template is item 1 and keeps its own name; the first clone is made with one item in the
    // list and becomes "TextMessage2".
    root->name = fmt::format("TextMessage{}", msgList.size() + 1);
    root->transform().SetLocalPosition(messageObj->transform().localPosition());
    root->transform().SetLocalScale(Vec3(1.0f));
  }
  root->SetActive(false);
  // The returned reference holds only until the list grows again, since growth may move the items.
  msgList.emplace_back().Init(root);
  return msgList.back();
}

void UIMessage::DisplayMessage(const std::string& msg) {
  if (Instance()) Instance()->OnGameMessage(msg);
}

void UIMessage::OnGameMessage(const std::string& msg) {
  if (!messageObj) return;
  UIMsgItem* item = nullptr;
  for (UIMsgItem& m : msgList)
    if (m.rootObj && !m.rootObj->active()) {
      item = &m;
      break;
    }
  if (!item) item = &AddItem();
  if (item->label) item->label->SetText(msg);
  // The routine gets its own copies of the references rather than the item, because msgList may be
  // reallocated while the message is on screen.
  StartRoutine(DisplayRoutine(item->rootObj, item->canvasG));
}

Routine UIMessage::DisplayRoutine(Ref<SceneObject> root, Ref<platform::OpacityGroup> group) {
  root->transform().SetIndexInParent(0);  // the newest message is laid out first
  UIMainControl::FadeIn(group.get(), 0.1f, root.get());
  // FadeIn does nothing without a main control, so the root has to be activated directly.
  if (!UIMainControl::Instance()) root->SetActive(true);
  // The timeline is 0.1 growing, 0.1 held, 0.25 shrinking, 0.8 held and 1 fading, so an item is
  // busy for about 2.25 seconds.
  co_await ScaleRoutine(root, scale, scaleZoomed, 0.1f);
  co_await platform::RealSeconds(0.1f);
  co_await ScaleRoutine(root, scaleZoomed, scale, 0.25f);
  co_await platform::RealSeconds(0.8f);
  if (!root) co_return;
  if (UIMainControl::Instance()) {
    UIMainControl::FadeOut(group.get(), 1.0f, root.get());
  } else {
    root->SetActive(false);
  }
}

Routine UIMessage::ScaleRoutine(Ref<SceneObject> root, Vec3 from, Vec3 to, float duration) {
  float progress = 0.0f;
  while (progress < 1.0f) {
    if (!root) co_return;
    // Linear between the two sizes: from 1 to 1.25, a progress of 0.5 gives 1.125.
    root->transform().SetLocalScale(from + (to - from) * progress);
    co_await platform::NextFrame();
    progress += engine().time().realDelta / duration;
  }
}

}  // namespace vessar
