#pragma once
// The rectangle of an interface object inside its parent's rectangle. Anchors are fractions of
// the parent rectangle (0,0 lower left, 1,1 upper right); the own size is the anchor span plus
// `size`; the pivot (a fraction of the own rectangle) sits at the anchor point plus the anchored
// position, which is the transform's local x, y. So moving a panel off screen with its local
// position (0, 99999, 0) just works, and the transform's local scale scales the rectangle about
// its pivot. Rotation is not part of the interface.
//
// The Ui lays every rectangle out when something changed and leaves the result here.
#include <cstdint>

#include "platform/Component.h"
#include "platform/FieldRegistry.h"
#include "platform/Math.h"
#include "platform/ui/Rect.h"

namespace vessar::platform {

class Widget;
class Canvas;
class CanvasScaler;
class OpacityGroup;
class Image;
class Text;
class LayoutGroup;
class ScrollView;

class RectTransform final : public Component {
  VESSAR_COMPONENT(RectTransform)

 public:
  RectTransform() = default;
  // A copy (a cloned widget) keeps the authored values only; its layout and parts are its own.
  RectTransform(const RectTransform& other)
      : Component(other),
        anchorMin_(other.anchorMin_),
        anchorMax_(other.anchorMax_),
        pivot_(other.pivot_),
        size_(other.size_) {}

  static void DescribeFields(FieldList<RectTransform>& f);

  const Vec2& anchorMin() const { return anchorMin_; }
  const Vec2& anchorMax() const { return anchorMax_; }
  const Vec2& pivot() const { return pivot_; }
  const Vec2& size() const { return size_; }
  void SetAnchorMin(const Vec2& v);
  void SetAnchorMax(const Vec2& v);
  void SetAnchors(const Vec2& min, const Vec2& max);
  void SetPivot(const Vec2& v);
  void SetSize(const Vec2& v);
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(const Vec2& p);  // keeps the local z

  // --- Results of the last layout pass (Ui::Refresh) ---
  // The rectangle in screen pixels, origin at the lower-left corner, and the clip rectangle of
  // the scroll views above it.
  const Rect& screenRect() const { return screen_; }
  const Rect& clipRect() const { return clip_; }
  // Width and height in the object's own units (before its scale and the canvas factor).
  const Vec2& rectSize() const { return localSize_; }
  // Opacity groups above, multiplied down.
  float effectiveAlpha() const { return alpha_; }
  bool effectiveInteractable() const { return interactable_; }
  // Whether the last pass placed it (it was active under an active canvas).
  bool laidOut() const { return laidOut_; }
  // Screen pixels per own unit, for turning pointer movement into the object's units.
  const Vec2& pixelsPerUnit() const { return pixelsPerUnit_; }

  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

  // The transform moved, turned or was scaled: this rectangle and those below it are placed
  // again, alone where nothing else can have changed with it (Ui::Refresh).
  void TransformChanged();
  // Something that may change more than this rectangle's place (sibling order, a part): the
  // whole interface is laid out again.
  void LayoutChanged() const { MarkDirty(); }
  // A part came or went: find them again before the next pass.
  void PartsChanged() {
    partsDirty_ = true;
    LayoutChanged();
  }

 private:
  friend class Ui;
  void MarkDirty() const;
  void RefreshParts();

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 size_{100.0f};

  Rect screen_{};
  Rect clip_{};
  Vec2 localSize_{0.0f};
  Vec2 pixelsPerUnit_{1.0f};
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool laidOut_ = false;

  // Where its entry lies in the draw list, so that a moved rectangle is placed again without the
  // rest (Ui::PlaceMoved).
  std::uint32_t entryIndex_ = 0;
  std::uint64_t movedStamp_ = 0;  // the Ui's stamp while it waits in its list of moved ones

  // The active parts beside this rectangle, found again when one comes or goes.
  bool partsDirty_ = true;
  Canvas* canvas_ = nullptr;
  CanvasScaler* scaler_ = nullptr;
  OpacityGroup* group_ = nullptr;
  Image* image_ = nullptr;
  Text* text_ = nullptr;
  LayoutGroup* layout_ = nullptr;
  ScrollView* scroll_ = nullptr;
};

}  // namespace vessar::platform
