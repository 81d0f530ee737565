/*
 * Builds small interface scenes in a real engine and drives them with queued pointer input, so
 * tests can compare the events heard and the rectangles laid out. Scenes grow from a canvas, with
 * rectangles and panels placed under it by a RectSpec. Each input helper queues one event and runs
 * one frame, so its effects can be read as soon as it returns. A Recorder on an object keeps the
 * events that reach it in order.
 */
#pragma once
// A tiny interface scene in a few lines: canvases, rectangles, images, and pointer input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerListener.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

namespace vessar::platform::ui_test {

// The defaults give a 100 by 100 square centred on its parent. Size is added to the span between
// the anchors: with anchors 0 and 1 and size 0 the rectangle fills the parent.
struct RectSpec {
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 size{100.0f};
  Vec2 position{0.0f};
};

// Hears every pointer event and writes it down as "enter", "down", ...
class Recorder final : public Component, public PointerListener {
  VESSAR_COMPONENT(Recorder)

 public:
  // All kinds by default. A test clears bits to let those events pass on to a parent.
  std::uint8_t kinds = 0xFF;
  std::vector<std::string> heard;
  // Entry i is the pointer that caused heard[i], so the two lists must be cleared together.
  std::vector<int> pointers;

  std::uint8_t PointerKinds() const override { return kinds; }
  void OnPointerEnter(const PointerEvent& e) override { Note("enter", e); }
  void OnPointerExit(const PointerEvent& e) override { Note("exit", e); }
  void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
  void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
  void OnPointerClick(const PointerEvent& e) override { Note("click", e); }
  void OnDragBegin(const PointerEvent& e) override { Note("dragBegin", e); }
  void OnDrag(const PointerEvent& e) override { Note("drag", e); }
  void OnDragEnd(const PointerEvent& e) override { Note("dragEnd", e); }
  void OnWheel(const PointerEvent& e) override { Note("wheel", e); }

  std::string Joined() const {
    std::string out;
    for (const std::string& h : heard) out += (out.empty() ? "" : " ") + h;
    return out;
  }

 private:
  void Note(const char* what, const PointerEvent& e) {
    heard.emplace_back(what);
    pointers.push_back(e.pointerId);
  }
};

class UiFixture : public ::testing::Test {
 protected:
  // The engine and log members already exist when this body runs, and a derived SetUp comes later,
  // so it can add its own component types.
  UiFixture() { RegisterEngineComponents(); }

  SceneObject* MakeCanvas(int sortOrder = 0, const char* name = "Canvas") {
    SceneObject* o = engine.CreateObject(name);
    o->Add<RectTransform>();
    o->Add<Canvas>()->sortOrder = sortOrder;
    return o;
  }
  SceneObject* MakeRect(SceneObject* parent, const char* name, const RectSpec& spec = {}) {
    SceneObject* o = engine.CreateObject(name, &parent->transform());
    auto* r = o->Add<RectTransform>();
    r->SetAnchors(spec.anchorMin, spec.anchorMax);
    r->SetPivot(spec.pivot);
    r->SetSize(spec.size);
    r->SetAnchoredPosition(spec.position);
    return o;
  }
  // A rectangle that takes the pointer.
  SceneObject* MakePanel(SceneObject* parent, const char* name, const RectSpec& spec = {}) {
    SceneObject* o = MakeRect(parent, name, spec);
    o->Add<Image>();
    return o;
  }
  // Reads the rectangle of the last layout, so run a frame or Refresh after a change first.
  static const Rect& ScreenOf(SceneObject* o) { return o->Get<RectTransform>()->screenRect(); }

  void MouseTo(Vec2 p) {
    engine.input().QueueMouseMove(p);
    engine.Frame(1.0f / 60.0f);
  }
  // Carries no position: the press happens wherever the mouse was last moved.
  void MouseButton(bool down) {
    engine.input().QueueMouseButton(Input::kMouseLeft, down);
    engine.Frame(1.0f / 60.0f);
  }
  void Finger(int id, TouchEvent event, Vec2 p) {
    engine.input().QueueTouch(id, event, p);
    engine.Frame(1.0f / 60.0f);
  }

  Engine engine;
  // Declared after the engine, so it is destroyed before it.
  LogCapture log;
};

inline void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
  EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
  EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
  EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

}  // namespace vessar::platform::ui_test
