/*
 * Registers the canvas with the engine's interface on activation and takes it out again on
 * deactivation.
 */
#include "platform/ui/Canvas.h"

#include "platform/Engine.h"
#include "platform/ui/Ui.h"

namespace vessar::platform {

void Canvas::OnActivate() {
  Widget::OnActivate();
  engine().ui().AddCanvas(*this);
}

void Canvas::OnDeactivate() {
  Widget::OnDeactivate();
  engine().ui().RemoveCanvas(*this);
}

}  // namespace vessar::platform
