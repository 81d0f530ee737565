/*
 * Enters the component types of this folder in the one global field registry, one call for each
 * type. The type is given as a template argument and no object is created here, which is why the
 * function needs the components' headers but no engine or scene. A new component needs both its
 * include and its own call below.
 */
#include "presentation/PresentationComponents.h"

#include "platform/FieldRegistry.h"
#include "presentation/AbilityIndicator.h"
#include "presentation/AdScript.h"
#include "presentation/AdScriptInters.h"
#include "presentation/AudioManager.h"
#include "presentation/BGStar.h"
#include "presentation/Banner.h"
#include "presentation/Blink_MGMuzzle.h"
#include "presentation/CameraControl.h"
#include "presentation/CombineMesh.h"
#include "presentation/Initializer.h"
#include "presentation/Hover.h"
#include "presentation/Interstitial.h"
#include "presentation/LaserFade.h"
#include "presentation/RandomRotate.h"
#include "presentation/RotateYaxis.h"
#include "presentation/RscTowerPump.h"
#include "presentation/SelfDeactivator.h"
#include "presentation/TextureScroll.h"

namespace vessar {

void RegisterPresentationComponents() {
  platform::FieldRegistry::Global().RegisterComponent<AudioManager>();
  platform::FieldRegistry::Global().RegisterComponent<CameraControl>();
  platform::FieldRegistry::Global().RegisterComponent<AdScript>();
  platform::FieldRegistry::Global().RegisterComponent<AdScriptInters>();
  platform::FieldRegistry::Global().RegisterComponent<Banner>();
  // Interstitial describes an operation, `start`, besides its field, so a control can be bound to
  // it by name.
  platform::FieldRegistry::Global().RegisterComponent<Interstitial>();
  platform::FieldRegistry::Global().RegisterComponent<Initializer>();
  platform::FieldRegistry::Global().RegisterComponent<RandomRotate>();
  platform::FieldRegistry::Global().RegisterComponent<RotateYaxis>();
  // Hover is registered although its DescribeFields adds nothing, as are Initializer and
  // CombineMesh: having no authored fields is no reason to leave a type out of this list.
  platform::FieldRegistry::Global().RegisterComponent<Hover>();
  platform::FieldRegistry::Global().RegisterComponent<RscTowerPump>();
  platform::FieldRegistry::Global().RegisterComponent<SelfDeactivator>();
  platform::FieldRegistry::Global().RegisterComponent<TextureScroll>();
  platform::FieldRegistry::Global().RegisterComponent<LaserFade>();
  platform::FieldRegistry::Global().RegisterComponent<Blink_MGMuzzle>();
  platform::FieldRegistry::Global().RegisterComponent<AbilityIndicator>();
  platform::FieldRegistry::Global().RegisterComponent<BGStar>();
  platform::FieldRegistry::Global().RegisterComponent<CombineMesh>();
}

}  // namespace vessar
