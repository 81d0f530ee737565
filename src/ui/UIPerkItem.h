#pragma once
// One item of the perk menu: the perk it stands for and its marks, found among its children by
// name ("SelectHighlight", "PurchasedHighlight", "UnavailableHighlight", "Connector",
// "ConnectorBG"). A connector is drawn by the grid, under its background, not inside the item.
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace vessar {

class UIPerkItem final : public platform::Component {
  VESSAR_COMPONENT(UIPerkItem)

 public:
  int perkID = -1;
  platform::Ref<platform::SceneObject> selectHighlight;
  platform::Ref<platform::SceneObject> purchasedHighlight;
  platform::Ref<platform::SceneObject> unavailableHighlight;
  platform::Ref<platform::SceneObject> connector;
  platform::Ref<platform::SceneObject> connectorBG;

  static void DescribeFields(platform::FieldList<UIPerkItem>& f) {
    f.Add("perkID", &UIPerkItem::perkID, "the perk this item stands for (menus laid out by hand)");
  }

  // Finds the marks; a connector goes under its background, which moves up to the grid.
  void Init();
  // Purchased and unavailable marks, and the connector of a bought perk.
  void Refresh(bool purchased, bool available);
};

}  // namespace vessar
