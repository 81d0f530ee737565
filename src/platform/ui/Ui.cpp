/*
 * Turns the active canvases into a flat draw list and sends pointer events to the listeners found
 * from it. Refresh does nothing, places moved rectangles again in their old slots (PlaceMoved), or
 * runs a full pass (Layout). Both kinds of pass go through Visit, which records a rectangle before
 * its children, so a subtree fills one unbroken run of the list. entries_ and laid_ share their
 * indices, and hits_ holds indices into them. InputPhase refreshes first, then hit tests, then
 * dispatches, keeping each pointer's press, drag and hover state from frame to frame.
 */
#include "platform/ui/Ui.h"

#include <algorithm>
#include <limits>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/PointerListener.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace vessar::platform {
namespace {

// A zero divisor gives 0 instead of infinity, so an axis scaled to nothing reports a size and a
// scroll offset of 0.
Vec2 SafeDivide(const Vec2& v, const Vec2& d) {
  return {d.x != 0.0f ? v.x / d.x : 0.0f, d.y != 0.0f ? v.y / d.y : 0.0f};
}

Vec2 ScaleXY(const Transform& t) { return {t.localScale().x, t.localScale().y}; }

// The walk descends only through what this returns, so a child without an active rectangle gets no
// entry, no layout cell, and hides everything below it.
RectTransform* Placeable(const Transform& child) {
  RectTransform* rect = child.rect();
  return rect && child.object().activeInTree() && rect->IsActiveAndEnabled() ? rect : nullptr;
}

// The nearest active listener of `kind` on the object or above it.
Component* Resolve(SceneObject* hit, std::uint8_t kind) {
  if (!hit || !hit->IsAlive()) return nullptr;
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    // On one object the first match in component order wins, and a nearer object beats one higher
    // up. `kind` is a bit mask tested against all the kinds a listener takes.
    for (const auto& c : t->object().components()) {
      if (!c->IsActiveAndEnabled()) continue;
      if (auto* l = dynamic_cast<PointerListener*>(c.get()); l && (l->PointerKinds() & kind)) return c.get();
    }
  }
  return nullptr;
}

PointerListener* Listener(Component* c) { return c ? dynamic_cast<PointerListener*>(c) : nullptr; }

}  // namespace

// The parts are refreshed first because scaler_ may be out of date. Without a scaler one canvas
// unit is one pixel.
float Ui::CanvasFactor(RectTransform& rect, const Screen& screen) {
  if (rect.partsDirty_) rect.RefreshParts();
  return rect.scaler_ ? rect.scaler_->FactorFor(screen) : 1.0f;
}

Ui::Ui(Engine& engine) : engine_(engine) {
  entries_.reserve(256);
  laid_.reserve(256);
  hits_.reserve(256);
  pointers_.reserve(8);
}

Ui::~Ui() = default;

void Ui::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
  dirty_ = true;
}

void Ui::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
  dirty_ = true;
}

// Compares what each canvas was last laid out with against its present values, which catches a
// changed sort order or scale that marked nothing dirty.
bool Ui::CanvasesChanged() const {
  for (Canvas* c : canvases_) {
    if (c->sortOrder != c->laidOutSortOrder_) return true;
    if (RectTransform* rect = c->transform().rect(); rect && CanvasFactor(*rect, engine_.screen()) != c->scaleFactor_)
      return true;
  }
  return false;
}

void Ui::Refresh() {
  const Screen& s = engine_.screen();
  if (s.width != screenWidth_ || s.height != screenHeight_ || s.dpi != screenDpi_) dirty_ = true;
  if (!dirty_ && !CanvasesChanged()) {
    // Only rectangles moved (bars following their units): they and what is below them are
    // placed again where they lie in the draw list, and the thousands of others stay.
    if (moved_.empty() || PlaceMoved()) return;
  }
  // Also reached when PlaceMoved gives up halfway; whatever it had rewritten by then is discarded
  // with the old list.
  Layout();
}

// Local scale works around the pivot, which stays put. In a parent at (0,0) sized (200,100) with
// scale 1, a (40,20) child with anchors and pivot at 0.5, anchoredPosition (10,0) and local scale
// 2 has its pivot at (110,50), size (80,40) and min (70,30).
inline Ui::Place Ui::ChildPlace(const Place& place, const RectTransform& r) {
  const Vec2 S = place.scale;
  const Vec2 s = ScaleXY(r.transform());
  const Vec2 anchorMin = place.min + r.anchorMin() * place.size;
  const Vec2 span = (r.anchorMax() - r.anchorMin()) * place.size;
  const Vec2 unscaled = span + r.size() * S;
  const Vec2 pivotAt = anchorMin + span * r.pivot() + r.anchoredPosition() * S;
  Place p;
  p.size = unscaled * s;
  p.min = pivotAt - p.size * r.pivot();
  p.scale = S * s;
  return p;
}

void Ui::MarkMoved(RectTransform& rect) {
  if (dirty_ || rect.movedStamp_ == movedStamp_) return;  // a full pass is due, or it is listed
  // A moved parent tells its children next: placing it again places them.
  const Transform* up = rect.transform().parent();
  if (const RectTransform* parent = up ? up->rect() : nullptr; parent && parent->movedStamp_ == movedStamp_) return;
  rect.movedStamp_ = movedStamp_;
  moved_.push_back(&rect);
}

// Re-enters Visit in the middle of the tree, rebuilding what a full pass would have handed down
// from the parent's records. On false the list may be half rewritten, so the caller must run
// Layout.
bool Ui::PlaceMoved() {
  // Every rectangle listed is still alive and active: one that went since made a full pass due
  // (OnDeactivate), and with it this list is dropped unread.
  rewriting_ = true;
  hitsChanged_ = false;
  bool placed = true;
  // List order is good enough: a child listed before its ancestor is first placed from the old
  // place, then put right when the ancestor's turn rewrites the whole subtree.
  for (RectTransform* rect : moved_) {
    const Transform* up = rect->transform().parent();
    const RectTransform* parent = up ? up->rect() : nullptr;
    // Without a parent the index is out of range on purpose, which fails the test below. An index
    // is believed only if its slot still names that parent.
    const std::size_t at = parent ? parent->entryIndex_ : entries_.size();
    if (!rect->laidOut_ || rect->partsDirty_ || rect->canvas_ || !parent || !parent->laidOut_ ||
        parent->partsDirty_ || parent->layout_ || parent->scroll_ || at >= entries_.size() ||
        entries_[at].rect != parent) {
      placed = false;  // a canvas, or a rectangle placed together with its siblings
      break;
    }
    // What the parent handed its children: its entry holds the rest (no scroll view clips here).
    const UiEntry& above = entries_[at];
    Inherited from;
    from.alpha = above.alpha;
    from.interactable = above.interactable;
    // hittable also depends on the parent being a target and visible, so the inherited flag cannot
    // be read back from it; laid_ keeps it separately.
    from.blocks = laid_[at].blocks;
    from.clip = above.clip;
    from.canvas = above.canvas;
    from.factor = above.canvas->scaleFactor_;
    const Place place = laid_[at].place;
    cursor_ = rect->entryIndex_;
    rewriteFailed_ = false;
    Visit(*rect, ChildPlace(place, *rect), from);
    if (rewriteFailed_) {
      placed = false;
      break;
    }
  }
  // Reset on failure too: in the full pass that follows, Visit would otherwise return at once or
  // overwrite slots instead of appending.
  rewriting_ = false;
  rewriteFailed_ = false;
  if (!placed) return false;
  moved_.clear();
  ++movedStamp_;
  ++passes_;
  // Rewriting keeps every index in place, so the hit list needs rebuilding only when some entry's
  // hittable flipped.
  if (hitsChanged_) {
    hits_.clear();
    for (std::size_t i = entries_.size(); i-- > 0;)
      if (entries_[i].hittable) hits_.push_back(static_cast<std::uint32_t>(i));
  }
  return true;
}

void Ui::Layout() {
  ++passes_;
  dirty_ = false;
  moved_.clear();
  ++movedStamp_;
  const Screen& s = engine_.screen();
  screenWidth_ = s.width;
  screenHeight_ = s.height;
  screenDpi_ = s.dpi;
  entries_.clear();
  laid_.clear();
  hits_.clear();

  // A handful of canvases: an insertion sort keeps equal orders in activation order and needs
  // no buffer.
  sorted_.assign(canvases_.begin(), canvases_.end());
  for (std::size_t i = 1; i < sorted_.size(); ++i)
    for (std::size_t j = i; j > 0 && sorted_[j - 1]->sortOrder > sorted_[j]->sortOrder; --j)
      std::swap(sorted_[j - 1], sorted_[j]);

  const Rect screenRect{{0.0f, 0.0f}, {static_cast<float>(s.width), static_cast<float>(s.height)}};
  for (Canvas* canvas : sorted_) {
    canvas->laidOutSortOrder_ = canvas->sortOrder;
    RectTransform* rect = canvas->transform().rect();
    if (!rect || !rect->IsActiveAndEnabled()) continue;
    bool nested = false;
    // Any canvas higher up counts, even beyond ancestors that have no rectangle. Their parts are
    // refreshed first, since canvas_ may be out of date.
    for (Transform* t = canvas->transform().parent(); t && !nested; t = t->parent()) {
      if (RectTransform* above = t->rect()) {
        if (above->partsDirty_) above->RefreshParts();
        nested = above->canvas_ != nullptr;
      }
    }
    if (nested) continue;  // laid out as a rectangle of the outer canvas
    const float factor = CanvasFactor(*rect, s);
    canvas->scaleFactor_ = factor;
    Inherited root;
    root.clip = screenRect;
    root.canvas = canvas;
    root.factor = factor;
    // A root canvas fills the screen whatever its own anchors say. At factor 2 a 1920x1080 screen
    // is 960x540 canvas units, and Visit multiplies by the factor to get back to pixels.
    Place whole;
    whole.size = screenRect.size() / factor;
    Visit(*rect, whole, root);
  }
  // Later entries draw over earlier ones, so walking backwards puts the topmost target first.
  for (std::size_t i = entries_.size(); i-- > 0;)
    if (entries_[i].hittable) hits_.push_back(static_cast<std::uint32_t>(i));
}

void Ui::Visit(RectTransform& rect, const Place& place, const Inherited& from) {
  // After a mismatch, the siblings still waiting in the callers' loops stop here and the rewrite
  // unwinds.
  if (rewriteFailed_) return;
  if (rect.partsDirty_) rect.RefreshParts();
  Inherited mine = from;
  // Groups can only take away: 0.5 inside 0.5 gives 0.25, and a child group cannot restore
  // interaction or blocking that one above turned off.
  if (const OpacityGroup* g = rect.group_) {
    mine.alpha *= g->alpha();
    mine.interactable = mine.interactable && g->interactable();
    mine.blocks = mine.blocks && g->blocksPointer();
  }
  const Rect screen{place.min * from.factor, (place.min + place.size) * from.factor};
  rect.screen_ = screen;
  rect.clip_ = from.clip;
  // Dividing by the accumulated scale gives the size in the rectangle's own units: 80 canvas units
  // at scale 2 are 40.
  rect.localSize_ = SafeDivide(place.size, place.scale);
  rect.pixelsPerUnit_ = place.scale * from.factor;
  rect.alpha_ = mine.alpha;
  rect.interactable_ = mine.interactable;
  rect.laidOut_ = true;

  const bool target = (rect.image_ && rect.image_->pointerTarget()) || (rect.text_ && rect.text_->pointerTarget());
  UiEntry entry;
  entry.object = &rect.object();
  entry.rect = &rect;
  entry.canvas = from.canvas;
  entry.screen = screen;
  entry.clip = from.clip;
  entry.alpha = mine.alpha;
  entry.interactable = mine.interactable;
  // interactable is left out, so a target in a non-interactable group still takes the pointer and
  // shields what lies beneath it.
  entry.hittable = target && mine.blocks && mine.alpha > 0.0f;
  if (rewriting_) {
    // The subtree lies where it lay: the same rectangles in the same order, or a full pass.
    if (cursor_ >= entries_.size() || entries_[cursor_].rect != &rect) {
      rewriteFailed_ = true;
      return;
    }
    // Must be compared before the slot is overwritten below.
    if (entries_[cursor_].hittable != entry.hittable) hitsChanged_ = true;
    rect.entryIndex_ = static_cast<std::uint32_t>(cursor_);
    laid_[cursor_] = {place, mine.blocks};
    entries_[cursor_++] = entry;
  } else {
    rect.entryIndex_ = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(entry);
    laid_.push_back({place, mine.blocks});
  }

  // Narrowed only after the entry is stored: the viewport itself keeps the outer clip, while its
  // subtree gets the intersection, which also holds for nested scroll views.
  if (rect.scroll_) mine.clip = from.clip.Intersect(screen);
  LayoutChildren(rect, place, mine);
}

void Ui::LayoutChildren(RectTransform& parent, const Place& place, const Inherited& from) {
  const std::vector<Transform*>& children = parent.transform().children();
  if (children.empty()) return;
  LayoutGroup* layout = parent.layout_;
  ScrollView* scroll = parent.scroll_;
  const Vec2 S = place.scale;
  // The group needs the count and the summed sizes before it hands out cells, hence a first walk.
  // Both walks use Placeable, so there is one NextCell call per counted child, in sibling order.
  if (layout) {
    int count = 0;
    Vec2 total{0.0f};
    for (const Transform* child : children) {
      if (const RectTransform* r = Placeable(*child)) {
        ++count;
        total += r->size();
      }
    }
    layout->BeginLayout(SafeDivide(place.size, S), count, total);
  }
  for (const Transform* child : children) {
    RectTransform* r = Placeable(*child);
    if (!r) continue;
    Place p;
    if (layout) {
      const Vec2 s = ScaleXY(child->object().transform());
      const Rect cell = layout->NextCell(r->size());
      const Vec2 unscaled = cell.size() * S;
      // The cell is in the parent's own units and replaces anchors and anchoredPosition. With the
      // parent's min at 10, S 2, a cell from 5 of width 20 and pivot 0.5, the pivot lands at 10 +
      // 10 + 20 = 40.
      const Vec2 pivotAt = place.min + cell.min * S + unscaled * r->pivot();
      p.size = unscaled * s;
      p.min = pivotAt - p.size * r->pivot();
      p.scale = S * s;
    } else {
      p = ChildPlace(place, *r);
    }

    if (scroll && scroll->content.get() == r) {
      // Keep the content over the viewport where it can; smaller content sits at the upper left.
      const Vec2 viewMin = place.min, viewMax = place.min + place.size;
      const Vec2 contentMin = p.min, contentMax = p.min + p.size;
      Vec2 o = scroll->offset_ * S;
      if (!scroll->horizontal) {
        o.x = 0.0f;
      } else {
        const float lower = viewMax.x - contentMax.x, upper = viewMin.x - contentMin.x;
        o.x = lower > upper ? upper : std::clamp(o.x, lower, upper);
      }
      if (!scroll->vertical) {
        o.y = 0.0f;
      } else {
        // With a viewport from 0 to 100 and content from -200 to 100, the range is 0 to 200.
        // Content from 40 to 100 gives lower 0 and upper -40, so lower is taken and the top edges
        // meet; on x, upper aligns the left edges.
        const float lower = viewMax.y - contentMax.y, upper = viewMin.y - contentMin.y;
        o.y = lower > upper ? lower : std::clamp(o.y, lower, upper);
      }
      // The clamped value is written back, so dragging past an end does not build up an offset
      // that must be undone first.
      scroll->offset_ = SafeDivide(o, S);
      p.min += o;
    }
    Visit(*r, p, from);
  }
}

SceneObject* Ui::HitTest(const Vec2& point) const {
  for (const std::uint32_t i : hits_) {
    const UiEntry& e = entries_[i];
    // Both tests are needed: content scrolled out of view still has a screen rectangle there, but
    // its clip does not reach the point.
    if (e.screen.Contains(point) && e.clip.Contains(point)) return e.object;
  }
  return nullptr;
}

// The touch flag keeps a finger and the mouse apart even with equal ids. A new pointer may make
// the vector grow, so the reference is good only until the next call.
Ui::Pointer& Ui::PointerFor(int id, bool touch) {
  for (Pointer& p : pointers_)
    if (p.id == id && p.touch == touch) return p;
  Pointer& p = pointers_.emplace_back();
  p.id = id;
  p.touch = touch;
  return p;
}

bool Ui::IsPointerOverUI(int pointerId) const {
  for (const Pointer& p : pointers_)
    if (p.id == pointerId && p.present) return p.over;
  return false;
}

SceneObject* Ui::PointerTarget(int pointerId) const {
  for (const Pointer& p : pointers_)
    if (p.id == pointerId && p.present) return p.hit;
  return nullptr;
}

void Ui::InputPhase() {
  Refresh();
  const Input& input = engine_.input();
  for (Pointer& p : pointers_) p.present = false;
  // Known pointers are still processed when no canvas is left, so that presses and hovers get
  // their closing events.
  if (canvases_.empty() && pointers_.empty()) return;

  // Every hit first, from one layout, so events sent below cannot change what this frame hit.
  if (input.mousePresent()) {
    Pointer& mouse = PointerFor(kMouse, false);
    mouse.present = true;
    const Vec3 at = input.pointerPosition();
    mouse.position = {at.x, at.y};
  }
  for (const Touch& t : input.touches()) {
    Pointer& finger = PointerFor(t.fingerId, true);
    finger.present = true;
    finger.position = t.position;
  }
  for (Pointer& p : pointers_) {
    p.hit = p.present ? HitTest(p.position) : nullptr;
    p.over = p.hit != nullptr;
  }

  for (std::size_t i = 0; i < pointers_.size(); ++i) {
    Pointer& p = pointers_[i];
    if (!p.present) {
      Release(p);  // a finger gone without its end, or the mouse no longer reported
      continue;
    }
    PointerInput in;
    if (p.touch) {
      const Touch* t = input.FindTouch(p.id);
      in.pressed = t->phase == TouchPhase::Began;
      in.released = t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
      in.held = !in.released;
    } else {
      in.pressed = input.ButtonPressed(Input::kMouseLeft);
      in.held = input.ButtonHeld(Input::kMouseLeft);
      in.released = input.ButtonReleased(Input::kMouseLeft);
      in.wheel = input.mouseScrollDelta();
    }
    Dispatch(p, in);
  }
}

void Ui::SetHover(Pointer& p, SceneObject* hit, const PointerEvent& e) {
  Component* now = Resolve(hit, kPointerHover);
  p.lastHit = hit;
  Component* before = p.hover.get();
  p.hoverSet = now != nullptr;
  if (now == before) return;
  p.hover = now;
  if (PointerListener* l = Listener(before)) l->OnPointerExit(e);
  if (PointerListener* l = Listener(now); l && p.hover) l->OnPointerEnter(e);
}

// Ends a vanished pointer's press at its last known position: listeners hear up, drag end and
// exit, but no click.
void Ui::Release(Pointer& p) {
  PointerEvent e;
  e.pointerId = p.id;
  e.position = p.lastPosition;
  if (p.held) {
    if (PointerListener* l = Listener(p.pressUp.get())) l->OnPointerUp(e);
    if (p.dragging)
      if (PointerListener* l = Listener(p.drag.get())) l->OnDragEnd(e);
  }
  p.held = p.dragging = false;
  p.pressUp = p.pressClick = p.drag = nullptr;
  p.lastHit = nullptr;
  p.hoverSet = false;
  if (Component* before = p.hover.get()) {
    p.hover = nullptr;
    if (PointerListener* l = Listener(before)) l->OnPointerExit(e);
  }
}

void Ui::Dispatch(Pointer& p, const PointerInput& in) {
  SceneObject* hit = p.hit;
  PointerEvent e;
  e.pointerId = p.id;
  e.position = p.position;
  // held is still false in the frame of a press, so the delta starts at zero and the jump from an
  // older position is not reported.
  e.delta = p.held ? p.position - p.lastPosition : Vec2(0.0f);
  e.wheel = in.wheel;
  e.target = hit;

  // The mouse hovers wherever it is; a finger only while it is down (enter on down).
  const bool hoverNow = !p.touch || in.pressed || (p.held && !in.released);
  // Resolving is skipped while the hit object stays the same, unless the hovered listener has gone
  // and another may take its place.
  if (hoverNow && (hit != p.lastHit.get() || (p.hoverSet && !p.hover))) SetHover(p, hit, e);

  if (in.pressed) {
    if (PointerListener* l = Listener(Resolve(hit, kPointerDown))) l->OnPointerDown(e);
    // The listeners are fixed at the press, so a drag goes on, and up arrives, after the pointer
    // has left the object.
    p.pressUp = Resolve(hit, kPointerUp);
    p.pressClick = Resolve(hit, kPointerClick);
    p.drag = Resolve(hit, kPointerDrag);
    p.held = true;
    p.dragging = false;
    p.pressPosition = p.position;
  } else if (p.held && in.held && !in.released) {
    if (PointerListener* l = Listener(p.drag.get())) {
      const bool moved = e.delta != Vec2(0.0f);
      // The threshold is measured from the press, not per frame: at 3 pixels a frame, a threshold
      // of 10 is passed in the fourth frame, at 12. The first OnDrag still carries only that
      // frame's 3.
      if (!p.dragging && moved && glm::length(p.position - p.pressPosition) >= l->DragThreshold()) {
        p.dragging = true;
        l->OnDragBegin(e);
      }
      // The drag listener is looked up again because OnDragBegin may have removed it.
      if (p.dragging && moved)
        if (PointerListener* still = Listener(p.drag.get())) still->OnDrag(e);
    }
  }

  // Not an else of the press branch: a press and release reported in one frame still give down, up
  // and click.
  if (in.released && p.held) {
    if (PointerListener* l = Listener(p.pressUp.get())) l->OnPointerUp(e);
    // A drag rules out the click. Otherwise the release must resolve to the same listener as the
    // press, so sliding between two children of one button still clicks.
    if (p.dragging) {
      if (PointerListener* l = Listener(p.drag.get())) l->OnDragEnd(e);
    } else if (Component* click = p.pressClick.get(); click && Resolve(hit, kPointerClick) == click) {
      if (PointerListener* l = Listener(click)) l->OnPointerClick(e);
    }
    p.held = p.dragging = false;
    p.pressUp = p.pressClick = p.drag = nullptr;
    if (p.touch) SetHover(p, nullptr, e);  // a touch leaves when it lifts
  }

  if (in.wheel != 0.0f)
    if (PointerListener* l = Listener(Resolve(hit, kPointerWheel))) l->OnWheel(e);
  p.lastPosition = p.position;
}

}  // namespace vessar::platform
