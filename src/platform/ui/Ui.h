#pragma once
// The interface model of one engine. It lays out every canvas only when something changed
// (a rectangle, a layout, an opacity group, a part coming or going, the screen, a canvas's
// scale or sort order), keeps the draw list (canvases in sort order, each tree in sibling
// order), and in the input phase hit tests the mouse and every finger once and sends their
// pointer events (PointerListener.h).
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Rect.h"

namespace vessar::platform {

class Engine;
class Canvas;
class Component;
class RectTransform;
class SceneObject;
struct PointerEvent;
struct Screen;

// One laid-out rectangle, valid until the next layout pass.
struct UiEntry {
  SceneObject* object = nullptr;
  RectTransform* rect = nullptr;
  Canvas* canvas = nullptr;   // the root canvas it is drawn with
  Rect screen;                // pixels, origin lower left
  Rect clip;                  // what of it may be seen and hit
  float alpha = 1.0f;         // opacity groups multiplied down
  bool interactable = true;
  bool hittable = false;      // a pointer target that blocks the pointer and can be seen
};

class Ui {
 public:
  static constexpr int kMouse = -1;

  explicit Ui(Engine& engine);
  ~Ui();
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;

  void MarkDirty() { dirty_ = true; }
  // A rectangle's transform changed: the next pass places it and what is below it again, and
  // only them when nothing else changed.
  void MarkMoved(RectTransform& rect);
  // Lays out when anything changed since the last pass; a few compares otherwise. The input
  // phase calls it, and the front end before drawing.
  void Refresh();
  // The engine's input phase: Refresh, then one hit test per pointer, then their events.
  void InputPhase();

  // Whether the pointer (the mouse -1, or a finger id) was over a pointer target this frame.
  bool IsPointerOverUI(int pointerId = kMouse) const;
  // The topmost pointer target under the pointer this frame, or null; for this frame only.
  SceneObject* PointerTarget(int pointerId = kMouse) const;
  // The topmost pointer target at a screen point, as of the last layout pass.
  SceneObject* HitTest(const Vec2& screenPoint) const;

  // Bottom first: what the front end draws, in order.
  const std::vector<UiEntry>& drawList() const { return entries_; }
  long long layoutPasses() const { return passes_; }

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

 private:
  struct Place {
    Vec2 min{0.0f};
    Vec2 size{0.0f};
    Vec2 scale{1.0f};  // own units to canvas units
  };
  struct Inherited {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks = true;
    Rect clip;
    Canvas* canvas = nullptr;
    float factor = 1.0f;  // pixels per canvas unit
  };
  struct Pointer {
    int id = kMouse;
    bool present = false;  // seen this frame
    bool over = false;
    bool touch = false;
    SceneObject* hit = nullptr;  // this frame only
    Ref<SceneObject> lastHit;
    Ref<Component> hover;        // the listener that heard enter
    bool hoverSet = false;       // hover was given a listener (that may since have gone)
    Ref<Component> pressUp, pressClick, drag;
    bool held = false;
    bool dragging = false;
    Vec2 position{0.0f};
    Vec2 lastPosition{0.0f};
    Vec2 pressPosition{0.0f};
  };
  struct PointerInput {
    bool pressed = false, held = false, released = false;
    float wheel = 0.0f;
  };

  static float CanvasFactor(RectTransform& rect, const Screen& screen);
  bool CanvasesChanged() const;
  void Layout();
  void Visit(RectTransform& rect, const Place& place, const Inherited& from);
  // Places the moved rectangles again where their entries lie; false when one of them cannot be
  // placed alone (its parent lays out its children together, or it was not laid out).
  bool PlaceMoved();
  // Inlined by force: the full pass places every child through it.
  __attribute__((always_inline)) static Place ChildPlace(const Place& parent, const RectTransform& child);
  void LayoutChildren(RectTransform& parent, const Place& place, const Inherited& from);
  Pointer& PointerFor(int id, bool touch);
  void Dispatch(Pointer& p, const PointerInput& in);
  void SetHover(Pointer& p, SceneObject* hit, const PointerEvent& e);
  void Release(Pointer& p);

  Engine& engine_;
  std::vector<Canvas*> canvases_;  // activation order
  std::vector<Canvas*> sorted_;
  std::vector<UiEntry> entries_;
  // Beside each entry, what its rectangle's children were handed besides what the entry holds.
  struct Laid {
    Place place;
    bool blocks = true;
  };
  std::vector<Laid> laid_;
  std::vector<std::uint32_t> hits_;  // entries that take the pointer, topmost first
  std::vector<Pointer> pointers_;
  std::vector<RectTransform*> moved_;  // since the last pass; read only while no full pass is due
  std::uint64_t movedStamp_ = 1;       // grows with every pass, so that a rectangle's mark lapses
  // While rewriting: the draw list's next entry, and whether the rewrite went astray.
  bool rewriting_ = false;
  std::size_t cursor_ = 0;
  bool rewriteFailed_ = false;
  bool hitsChanged_ = false;
  bool dirty_ = true;
  int screenWidth_ = 0, screenHeight_ = 0;
  float screenDpi_ = 0.0f;
  long long passes_ = 0;
};

}  // namespace vessar::platform
