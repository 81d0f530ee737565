/*
 * A part that comes or goes tells its rectangle and marks the interface dirty; the layout itself
 * waits for the next Refresh, so several changes share one pass.
 */
#include "platform/ui/Widget.h"

#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

namespace vessar::platform {

void Widget::OnActivate() {
  if (RectTransform* rect = transform().rect()) rect->PartsChanged();
  engine().ui().MarkDirty();
}

void Widget::OnDeactivate() {
  if (RectTransform* rect = transform().rect()) rect->PartsChanged();
  engine().ui().MarkDirty();
}

void Widget::MarkLayoutDirty() const {
  if (IsActiveAndEnabled()) engine().ui().MarkDirty();
}

}  // namespace vessar::platform
