/*
 * Turns TextOverlay records into floating texts drawn from a pool. The first tick builds the pool
 * from the first text in the list and notes its colour and font size as defaults. A record then
 * claims an idle text, and two routines animate it side by side: FloatRoutine moves and fades it
 * and finally frees it, while ZoomRoutine swells and shrinks it. Both take their speed from
 * `durationMultiplier`, so they scale together with `textDuration`.
 */
#include "ui/UITextOverlay.h"

#include "core/ManagerInstance.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "ui/UIMainControl.h"

namespace vessar {

using platform::Ref;
using platform::Routine;
using platform::Text;
using platform::Vec3;

void UITextOverlay::DescribeFields(platform::FieldList<UITextOverlay>& f) {
  f.Add("textOverlayList", &UITextOverlay::textOverlayList, "the floating-text items, reused in turn");
  f.Add("textDuration", &UITextOverlay::textDuration, "seconds a floating text shows (0 or less: 0.5)");
}

void UITextOverlay::OnCreate() { ManagerInstance::Register(*this); }

void UITextOverlay::OnDestroy() { ManagerInstance::Unregister(*this); }

void UITextOverlay::OnActivate() { Listen(TextOverlay::onTextOverlayE(), &UITextOverlay::OnTextOverlay); }

void UITextOverlay::OnFirstTick() {
  if (textOverlayList.empty() || !textOverlayList.front()) return;
  // Only the first text laid out in the scene is kept, as the template; the other 19 are clones of
  // it.
  textOverlayList.resize(1);
  while (static_cast<int>(textOverlayList.size()) < kPoolSize) AddText();
  for (const Ref<Text>& t : textOverlayList) {
    t->SetText("");
    t->object().SetActive(false);
  }
  // A duration of 0 or less would end every text at once; the default stands in.
  if (!(textDuration > 0.0f)) textDuration = 0.5f;
  // Progress per second: 0.5 seconds gives 2, so progress runs from 0 to 1 in half a second.
  durationMultiplier = 1.0f / textDuration;
  defaultColor = textOverlayList.front()->color;
  defaultFontSize = textOverlayList.front()->fontSize;
}

Text* UITextOverlay::AddText() {
  // When the pool grows during play the first text is itself busy, so the clone may carry its
  // message and its half-zoomed scale. Both are reset here, as ZoomRoutine takes the scale it
  // finds as its base.
  const Text& first = *textOverlayList.front();
  platform::SceneObject* o = engine().Instantiate(first.object(), first.object().transform().parent());
  o->name = fmt::format("Text {}", textOverlayList.size());
  o->transform().SetLocalPosition(first.object().transform().localPosition());
  o->transform().SetLocalScale(Vec3(1.0f));
  Text* t = o->Get<Text>();
  t->SetText("");
  o->SetActive(false);
  textOverlayList.emplace_back(t);
  return t;
}

Vec3 UITextOverlay::GetScreenPos(const Vec3& worldPos, bool* visible) {
  // Being static, it reaches the engine through the instance. Without an instance or a main camera
  // it returns the origin and reports the point as not visible.
  platform::Camera* camera = Instance() ? platform::Camera::Main(Instance()->engine()) : nullptr;
  if (!camera) {
    if (visible) *visible = false;
    return Vec3(0.0f);
  }
  const Vec3 screen = camera->WorldToScreen(worldPos);
  if (visible) *visible = screen.z > 0.0f;
  const float factor = UIMainControl::GetScaleFactor();
  return {screen.x * factor, screen.y * factor, 0.0f};
}

void UITextOverlay::OnTextOverlay(const TextOverlay& overlay) {
  // An empty message would read as an idle text and be handed out again while it floats.
  if (!UIMainControl::EnableTextOverlay() || overlay.msg.empty() || textOverlayList.empty()) return;
  Text* text = nullptr;
  for (const Ref<Text>& t : textOverlayList)
    if (t && t->text().empty()) {
      text = t.get();
      break;
    }
  // The pool never drops a record for want of an idle text, and it does not shrink again.
  if (!text) text = AddText();
  // Setting the message is what claims the text, so the next record passes over it.
  text->SetText(overlay.msg);
  text->color = overlay.useColor ? overlay.color : defaultColor;
  // Halves go to the even number in the default rounding mode: a scale of 1.5 on size 15 is 22.5
  // and gives 22.
  text->fontSize = static_cast<int>(std::nearbyint(overlay.scale * static_cast<float>(defaultFontSize)));
  // Placed before it is activated, so it does not appear where it last floated.
  Place(*text, overlay.pos, Vec3(0.0f));
  text->object().SetActive(true);
  StartRoutine(FloatRoutine(text, overlay.pos));
}

void UITextOverlay::Place(Text& text, const Vec3& worldPos, const Vec3& offset) {
  bool visible = false;
  const Vec3 p = GetScreenPos(worldPos, &visible);
  // Behind the camera the projection mirrors the point: hide the text instead.
  text.SetEnabled(visible);
  text.transform().SetLocalPosition(p + offset);
}

// The text is held by Ref and tested after each wait, since it can be destroyed between frames.
// The world point is projected anew every frame, so the text stays with its spot when the camera
// moves.
Routine UITextOverlay::FloatRoutine(Ref<Text> text, Vec3 worldPos) {
  StartRoutine(ZoomRoutine(text));
  Vec3 rise(0.0f);
  float progress = 0.0f;
  while (progress < 1.0f) {
    if (!text) co_return;
    const float dt = engine().time().frameDelta;
    rise.y += dt * kRiseSpeed;
    Place(*text, worldPos, rise);
    // Opaque for the first half, then a straight fade: at progress 0.75 the alpha is 2 * 0.25 =
    // 0.5.
    text->color.w = progress <= 0.5f ? 1.0f : 2.0f * (1.0f - progress);
    progress += dt * durationMultiplier;
    co_await platform::NextFrame();
  }
  if (!text) co_return;
  // Emptying the message hands the text back to the pool. It is enabled again because Place may
  // have left it disabled behind the camera.
  text->SetText("");
  text->fontSize = defaultFontSize;
  text->SetEnabled(true);
  text->object().SetActive(false);
}

// Grows to 1.5 times the base scale in a sixth of the duration and shrinks back in a quarter. With
// 0.5 seconds that is about 0.08 and 0.13 seconds, so the zoom is over before the text starts to
// fade.
Routine UITextOverlay::ZoomRoutine(Ref<Text> text) {
  if (!text) co_return;
  const float s = text->transform().localScale().x;
  float progress = 0.0f;
  while (progress < 1.0f && text) {
    text->transform().SetLocalScale(Vec3(s * (1.0f + 0.5f * progress)));
    co_await platform::NextFrame();
    progress += engine().time().frameDelta * durationMultiplier * 6.0f;
  }
  progress = 0.0f;
  while (progress < 1.0f && text) {
    text->transform().SetLocalScale(Vec3(s * (1.5f - 0.5f * progress)));
    co_await platform::NextFrame();
    progress += engine().time().frameDelta * durationMultiplier * 4.0f;
  }
  if (text) text->transform().SetLocalScale(Vec3(s));
}

}  // namespace vessar
