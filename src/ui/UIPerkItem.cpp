/*
 * Finds an item's marks and switches them to match the state of its perk. Init must run before
 * Refresh, which skips marks that were not found.
 */
#include "ui/UIPerkItem.h"

#include "platform/Transform.h"
#include "ui/UI.h"

namespace vessar {

void UIPerkItem::Init() {
  platform::SceneObject* self = &object();
  selectHighlight = UI::Child(self, "SelectHighlight");
  if (selectHighlight) selectHighlight->SetActive(false);
  purchasedHighlight = UI::Child(self, "PurchasedHighlight");
  unavailableHighlight = UI::Child(self, "UnavailableHighlight");
  // After the move below, the connector and its background are no longer children of the item, so
  // references already held are kept.
  if (!connector) connector = UI::Child(self, "Connector");
  if (!connectorBG) connectorBG = UI::Child(self, "ConnectorBG");
  // The parent test makes a second Init leave the hierarchy as it is.
  if (connector && connectorBG && connector->transform().parent() != &connectorBG->transform()) {
    connector->transform().SetParent(&connectorBG->transform(), /*keepWorldPlace=*/true);
    connectorBG->transform().SetParent(transform().parent(), /*keepWorldPlace=*/true);
    connector->SetActive(false);
  }
}

void UIPerkItem::Refresh(bool purchased, bool available) {
  if (purchasedHighlight) purchasedHighlight->SetActive(purchased);
  // A perk that can be bought but is not yet bought shows neither mark.
  if (unavailableHighlight) unavailableHighlight->SetActive(!purchased && !available);
  if (connector) connector->SetActive(purchased);
}

}  // namespace vessar
