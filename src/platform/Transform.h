#pragma once
// Position, rotation and scale of a scene object, local to its parent. World values are cached
// and refreshed lazily when this transform or an ancestor changes, because the game reads
// positions in every step.
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace vessar::platform {

class RectTransform;

class Transform final : public Component {
  VESSAR_COMPONENT(Transform)

 public:
  Transform() = default;
  // A copy keeps the local values only; hierarchy is rebuilt by whoever copies.
  Transform(const Transform& other)
      : Component(other),
        localPosition_(other.localPosition_),
        localRotation_(other.localRotation_),
        localScale_(other.localScale_) {}

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEulerDegrees() const { return EulerDegreesOf(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerDegrees(const Vec3& e) { SetLocalRotation(Euler(e)); }

  // Inline for the common case of a clean transform: the game reads positions in every step.
  const Vec3& position() const {
    Settle();
    return worldPosition_;
  }
  const Quat& rotation() const {
    Settle();
    return worldRotation_;
  }
  // Scale along this transform's own axes; exact unless a turned child sits under a stretched
  // parent, where the world shape is skewed and no scale describes it.
  const Vec3& worldScale() const;
  // Rotation and scale of the whole chain as one matrix (world = position + linear · local): what
  // a renderer draws with, exact also where a turned child sits under a stretched parent.
  const glm::mat3& worldLinear() const {
    Settle();
    return worldLinear_;
  }
  Vec3 eulerDegrees() const { return EulerDegreesOf(rotation()); }
  // Inline for a clean root with nothing under it and no rectangle, which every walking creep
  // is: what MarkDirty would do for it comes down to the version, and the world position is the
  // local one.
  void SetPosition(const Vec3& p) {
    if (!parent_ && !dirty_ && !rect_ && children_.empty()) {
      ++version_;
      if (hasCollider_) ++colliderMoves_;
      localPosition_ = p;
      worldPosition_ = p;
      return;
    }
    SetPositionThroughTree(p);
  }
  void SetRotation(const Quat& q);
  void SetEulerDegrees(const Vec3& e) { SetRotation(Euler(e)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * Forward(); }
  Vec3 right() const { return rotation() * Right(); }
  Vec3 up() const { return rotation() * Up(); }

  // Local point to world and back through the whole chain of positions, rotations and scales.
  // A zero scale axis maps back to 0 on that axis.
  // A direction or offset through the world rotation and scale, without the position.
  Vec3 ToWorldVector(const Vec3& local) const;
  Vec3 ToWorldPoint(const Vec3& local) const;
  Vec3 ToLocalPoint(const Vec3& world) const;
  Vec3 ToWorldDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 ToLocalDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

  void LookAt(const Vec3& target, const Vec3& worldUp = Up());
  void Translate(const Vec3& delta) { SetPosition(position() + delta); }
  // Rotates by Euler angles about the local axes.
  void Rotate(const Vec3& euler) { SetLocalRotation(localRotation_ * Euler(euler)); }

  Transform* parent() const { return parent_; }
  // Keeps the world position and rotation when keepWorldPlace is true.
  void SetParent(Transform* parent, bool keepWorldPlace = true);
  Transform* root();
  int numChildren() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  // A path of child names separated by '/', e.g. "Turret/Barrel". Null when not found.
  Transform* Find(std::string_view path) const;
  int indexInParent() const;
  void SetIndexInParent(int index);
  void MoveToLastPlace() { SetIndexInParent(parent_ ? parent_->numChildren() - 1 : 0); }
  bool IsChildOf(const Transform& ancestor) const;
  // A holder whose children's order means nothing (a pool's parked objects) lets a child leave
  // in constant time: the last child takes its place. Kept by default.
  void SetChildOrderKept(bool kept) { childOrderKept_ = kept; }
  bool childOrderKept() const { return childOrderKept_; }

  // Grows whenever the world values of this transform may have changed.
  std::uint32_t version() const {
    if (AncestorHasToTell()) SettleAncestors();
    return version_;
  }
  // Grows whenever the world rotation or scale may have changed: a transform that only moved
  // keeps it, so that what depends on the turn and the scale need not be worked out again.
  std::uint32_t turnVersion() const {
    if (AncestorHasToTell()) SettleAncestors();
    return turnVersion_;
  }
  // Grows whenever the world scale may have changed: a root that only turns keeps it (its scale
  // is its own), so a sphere on its origin is shifted rather than worked out again.
  std::uint32_t scaleVersion() const {
    if (AncestorHasToTell()) SettleAncestors();
    return scaleVersion_;
  }
  // Grows whenever a transform that has ever carried a registered collider may have changed,
  // in any engine of the process: physics skips its sync walk while this stands still (after
  // the last fixed step nothing with a collider may have moved at all). Only ever compared.
  static std::uint64_t colliderMoves() { return colliderMoves_; }

  // Starts loading the lines that a move and a position read touch.
  void PrefetchMoveLines() const {
    __builtin_prefetch(&version_);
    __builtin_prefetch(&rect_);
  }

  // The object's interface rectangle, if it has one; told of every change, so the interface
  // lays itself out only when something moved.
  RectTransform* rect() const { return rect_; }

 private:
  friend class SceneObject;
  friend class Engine;
  friend class RectTransform;
  friend class Physics;
  // `turned`: the rotation or scale may have changed too, not only the position; `scaled`: the
  // world scale may have changed (what turns a descendant may stretch it).
  void MarkDirty(bool turned = true, bool scaled = true);
  // Tells the children of a change here, or, when nothing below watches (no collider, no
  // rectangle), only notes that they have yet to be told: a creep that walks with its body and
  // visor under it moves without touching them while nobody reads where they are.
  void TellChildren(bool turned);
  // Tells the children what they have yet to be told.
  void TellPending() const;
  // Whether no descendant carries a collider or a rectangle; kept until the tree below changes.
  bool QuietBelow() const;
  // The tree below an ancestor changed (a child came or went, a collider or rectangle appeared):
  // what it knew of its descendants is forgotten, up to the root.
  void ForgetBelowUp();
  // Physics registers a collider here.
  void CarryCollider() {
    hasCollider_ = true;
    ForgetBelowUp();
  }
  // Every ancestor has told what it had to tell, top down, so this transform's flags are true.
  void SettleAncestors() const;
  // What physics reads of a transform that carries a collider, without looking up its ancestors:
  // with a collider below them they tell every change at once, so none has anything to tell.
  std::uint32_t toldVersion() const { return version_; }
  std::uint32_t toldTurnVersion() const { return turnVersion_; }
  std::uint32_t toldScaleVersion() const { return scaleVersion_; }
  const Vec3& toldPosition() const {
    if (dirty_) Refresh();
    return worldPosition_;
  }
  // Inline, so that a read of a child of a told (or quiet and still) tree costs a few loads.
  bool AncestorHasToTell() const {
    for (const Transform* t = parent_; t; t = t->parent_)
      if (t->tellPending_) return true;
    return false;
  }
  // Inlined by force: as a call it cost every position read of a walking creep its working
  // values (the call spilled them), a tenth of the bare creep's step.
  __attribute__((always_inline)) void Settle() const {
    if (AncestorHasToTell()) [[unlikely]] SettleAncestors();
    if (dirty_) Refresh();
  }
  // SetPosition's general case: a child, a dirty transform, one with children or a rectangle.
  void SetPositionThroughTree(const Vec3& p);
  void Refresh() const;
  void DetachFromParent();
  void AppendTo(Transform& parent);  // as the last child; parent_ is set by the caller

  // What a move and the reads after it touch comes first, in the two cache lines after the
  // component's own fields: thousands of creeps move in every step, and the physics sync reads
  // each of them again.
  mutable bool dirty_ = true;
  mutable bool turnedDirty_ = true;
  mutable bool scaleStale_ = false;  // worldScale_ lags worldLinear_ until worldScale() is read
  bool childOrderKept_ = true;
  // Set by physics when a collider registers here, and kept: a transform that no longer carries
  // one only costs a needless sync walk, while a cleared flag could hide a move.
  mutable bool hasCollider_ = false;
  // The children have yet to be told of a change here (a turn too, with pendingTurned_).
  mutable bool tellPending_ = false;
  mutable bool pendingTurned_ = false;
  enum class Below : std::uint8_t { Unknown, Quiet, Watched };
  mutable Below below_ = Below::Unknown;
  std::uint32_t version_ = 0;
  std::uint32_t turnVersion_ = 0;
  std::uint32_t scaleVersion_ = 0;
  Transform* parent_ = nullptr;
  Vec3 localPosition_{0.0f};
  mutable Vec3 worldPosition_{0.0f};
  mutable Quat worldRotation_ = Identity();
  RectTransform* rect_ = nullptr;
  std::vector<Transform*> children_;

  Quat localRotation_ = Identity();
  Vec3 localScale_{1.0f};
  std::size_t siblingIndex_ = 0;  // place in the parent's children_ while it has one

  // World values follow the matrix chain: worldLinear_ is rotation and scale of every ancestor
  // and this one, applied in order, so a turned child under a stretched parent lands where the
  // parent's stretch puts it. Rotation and lossy scale are read off that chain.
  mutable Vec3 worldScale_{1.0f};
  mutable glm::mat3 worldLinear_{1.0f};

  // Per thread: an engine's physics compares the count on its own thread, so engines on other
  // threads never race it; a move by another engine on the same thread only costs a walk.
  static inline constinit thread_local std::uint64_t colliderMoves_ = 0;
};

}  // namespace vessar::platform
