#include "presentation/Initializer.h"

#include "platform/AdvertService.h"
#include "platform/Engine.h"

namespace vessar {
namespace {

// One callback for every instance; the status does not matter to the game.
void IgnoreStatus() {}

}  // namespace

void Initializer::OnFirstTick() { engine().adverts().Initialize(&IgnoreStatus); }

}  // namespace vessar
