#include "platform/Transform.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace vessar::platform {
namespace {

Vec3 SafeDivide(const Vec3& v, const Vec3& s) {
  auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

}  // namespace

void Transform::MarkDirty(bool turned, bool scaled) {
  ++version_;
  if (hasCollider_) ++colliderMoves_;
  if (rect_) rect_->TransformChanged();
  if (turned) ++turnVersion_;
  if (scaled) ++scaleVersion_;
  // Descendants of a dirty transform are dirty already, and turned already if this one is.
  if (dirty_ && (turnedDirty_ || !turned)) return;
  dirty_ = true;
  turnedDirty_ = turnedDirty_ || turned;
  TellChildren(turned);
}

void Transform::TellChildren(bool turned) {
  if (children_.empty()) return;
  if (QuietBelow()) {
    tellPending_ = true;
    pendingTurned_ = pendingTurned_ || turned;
    return;
  }
  // What was noted before the tree below began to be watched goes with this change.
  if (tellPending_) {
    turned = turned || pendingTurned_;
    tellPending_ = false;
    pendingTurned_ = false;
  }
  for (Transform* child : children_) child->MarkDirty(turned, turned);
}

void Transform::TellPending() const {
  const bool turned = pendingTurned_;
  tellPending_ = false;
  pendingTurned_ = false;
  for (Transform* child : children_) child->MarkDirty(turned, turned);
}

void Transform::SettleAncestors() const {
  if (!parent_) return;
  parent_->SettleAncestors();
  if (parent_->tellPending_) parent_->TellPending();
}

bool Transform::QuietBelow() const {
  if (below_ == Below::Unknown) {
    bool quiet = true;
    for (const Transform* child : children_) {
      if (child->hasCollider_ || child->rect_ || !child->QuietBelow()) {
        quiet = false;
        break;
      }
    }
    below_ = quiet ? Below::Quiet : Below::Watched;
  }
  return below_ == Below::Quiet;
}

void Transform::ForgetBelowUp() {
  for (Transform* t = parent_; t; t = t->parent_) t->below_ = Below::Unknown;
}

void Transform::Refresh() const {
  if (!dirty_) return;
  if (!turnedDirty_) {
    // Only moved, here or above: rotation, scale and the matrix chain are as they were.
    if (parent_) {
      parent_->Refresh();
      worldPosition_ = parent_->worldPosition_ + parent_->worldLinear_ * localPosition_;
    } else {
      worldPosition_ = localPosition_;
    }
    dirty_ = false;
    return;
  }
  glm::mat3 local = glm::mat3_cast(localRotation_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  if (parent_) {
    parent_->Refresh();
    worldPosition_ = parent_->worldPosition_ + parent_->worldLinear_ * localPosition_;
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldLinear_ = parent_->worldLinear_ * local;
    // The scale is read far less often than the turn (turrets turn every step): worked out
    // when asked for.
    scaleStale_ = true;
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldLinear_ = local;
    worldScale_ = localScale_;
    scaleStale_ = false;
  }
  dirty_ = false;
  turnedDirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
  const bool wasClean = !dirty_;
  localPosition_ = p;
  MarkDirty(false, false);
  if (!parent_ && wasClean) {
    // A clean root that moves is its own world position: kept current here, so that the next
    // read (the walk's, the physics sync's) has nothing to refresh.
    worldPosition_ = p;
    dirty_ = false;
  }
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  // Under a stretched parent a turn changes the world scale too.
  MarkDirty(true, parent_ != nullptr);
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}

const Vec3& Transform::worldScale() const {
  Settle();
  if (scaleStale_) {
    // Length of each of this transform's axes, signed by whether it still points its own way.
    const glm::mat3 turn = glm::mat3_cast(worldRotation_);
    for (int i = 0; i < 3; ++i) worldScale_[i] = glm::dot(turn[i], worldLinear_[i]);
    scaleStale_ = false;
  }
  return worldScale_;
}

void Transform::SetPositionThroughTree(const Vec3& p) {
  if (!parent_) {
    SetLocalPosition(p);  // no copy of the point for a root, which every creep is
    return;
  }
  SetLocalPosition(parent_->ToLocalPoint(p));
}

void Transform::SetRotation(const Quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  if (parent_) {
    localPosition_ = parent_->ToLocalPoint(p);
    localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
  }
  MarkDirty(true, parent_ != nullptr);
}

Vec3 Transform::ToWorldVector(const Vec3& local) const {
  Settle();
  return worldLinear_ * local;
}

Vec3 Transform::ToWorldPoint(const Vec3& local) const {
  Settle();
  return worldPosition_ + worldLinear_ * local;
}

Vec3 Transform::ToLocalPoint(const Vec3& world) const {
  // Undo each link from the root down rather than inverting the world matrix, so that a zero
  // scale gives 0 on its axis instead of infinities.
  const Vec3 inParent = parent_ ? parent_->ToLocalPoint(world) : world;
  return SafeDivide(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 dir = target - position();
  if (glm::length2(dir) < 1e-12f) return;
  SetRotation(FacingRotation(dir, worldUp));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const std::size_t index = siblingIndex_;
  if (!parent_->childOrderKept_) {
    // Order means nothing here (a pool's parked objects): the last child takes the place.
    siblings[index] = siblings.back();
    siblings[index]->siblingIndex_ = index;
    siblings.pop_back();
  } else {
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t i = index; i < siblings.size(); ++i) siblings[i]->siblingIndex_ = i;
  }
  ForgetBelowUp();
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPlace) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) {
    Log::Error(fmt::format("Cannot parent '{}' under its own descendant '{}'", object().name,
                           parent->object().name));
    return;
  }
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 keptScale = worldScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) AppendTo(*parent_);
  if (keepWorldPlace) {
    if (parent_) {
      localPosition_ = parent_->ToLocalPoint(worldPos);
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
      localScale_ = SafeDivide(keptScale, parent_->worldScale());
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = keptScale;
    }
  }
  dirty_ = false;  // force the walk below even if this was dirty
  MarkDirty();
  if (rect_) rect_->LayoutChanged();  // it leaves one place in the draw order for another
  object().RefreshActive();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->object().name == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::indexInParent() const { return parent_ ? static_cast<int>(siblingIndex_) : 0; }

void Transform::SetIndexInParent(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(siblingIndex_));
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
  for (std::size_t i = 0; i < siblings.size(); ++i) siblings[i]->siblingIndex_ = i;
  if (rect_) rect_->LayoutChanged();  // sibling order is draw and layout order
}

void Transform::AppendTo(Transform& parent) {
  // What the new parent and those above it have yet to tell goes down first: the newcomer may
  // carry a collider, whose ancestors physics takes to have told everything.
  parent.SettleAncestors();
  if (parent.tellPending_) parent.TellPending();
  siblingIndex_ = parent.children_.size();
  parent.children_.push_back(this);
  parent.below_ = Below::Unknown;
  parent.ForgetBelowUp();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace vessar::platform
