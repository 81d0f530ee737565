/*
 * Ties each Ref to its target's life through a shared anchor, and points Refs copied during a
 * clone at the copies.
 */
#include "platform/Ref.h"

namespace vessar::platform {

Tracked::~Tracked() {
  if (anchor_) {
    anchor_->alive = false;
    anchor_->targetGone = true;
    // While Refs remain, the last one to let go deletes the anchor instead.
    if (anchor_->refs == 0) delete anchor_;
  }
}

void Tracked::MarkDead() {
  alive_ = false;
  if (anchor_) anchor_->alive = false;
}

Anchor* Tracked::AcquireAnchor() {
  if (!anchor_) {
    anchor_ = new Anchor;
    // A first Ref taken after MarkDead must still read as none.
    anchor_->alive = alive_;
  }
  return anchor_;
}

Tracked* CloneContext::CopyOf(const Tracked* source) const {
  auto it = map_.find(source);
  return it == map_.end() ? nullptr : it->second;
}

void CloneContext::Remap(RefBase& ref) {
  auto it = map_.find(ref.target_);
  if (it == map_.end()) return;  // outside the source tree: kept as it is
  if (it->second) {
    ref.Set(it->second);
  } else {
    // Held by address, so the Ref must not move before Finish.
    pending_.emplace_back(&ref, it->first);
  }
}

void CloneContext::Finish() {
  for (auto& [ref, source] : pending_) ref->Set(CopyOf(source));
  pending_.clear();
}

}  // namespace vessar::platform
