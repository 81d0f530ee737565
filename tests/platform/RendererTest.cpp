/*
 * Pins how a material stores its named values and defaults, and how renderers keep separate
 * materials while tree-wide calls still reach inactive objects.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/Renderer.h"

namespace vessar::platform {
namespace {

TEST(MaterialTest, NamedColoursAndTextureSlots) {
  Material m;
  EXPECT_FALSE(m.HasColor("_Color"));
  EXPECT_EQ(m.GetColor("_Color"), Color(1.0f));  // white stands in for a missing colour
  m.SetColor("_Color", {1.0f, 0.0f, 0.0f, 1.0f});
  m.SetColor("_Color", {0.0f, 1.0f, 0.0f, 0.5f});
  // The second SetColor replaced the first, so one name keeps one entry.
  ASSERT_EQ(m.colors.size(), 1u);
  EXPECT_EQ(m.GetColor("_Color"), Color(0.0f, 1.0f, 0.0f, 0.5f));

  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2(1.0f));
  m.SetTextureOffset("_MainTex", {0.25f, 0.0f});
  m.SetTextureScale("_MainTex", {3.0f, 2.0f});
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2(0.25f, 0.0f));
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2(3.0f, 2.0f));
  // Offset and scale share the slot's single entry, so setting one must leave the other intact.
  EXPECT_EQ(m.textures.size(), 1u);
}

TEST(RendererTest, CopiesOwnTheirMaterialAndTreeSwitchReachesInactiveChildren) {
  Engine engine;
  SceneObject* tower = engine.CreateObject("Tower");
  SceneObject* turret = engine.CreateObject("Turret", &tower->transform());
  // If the tree walk skipped inactive objects, it would collect one renderer, not two.
  turret->SetActive(false);
  Renderer* base = tower->Add<Renderer>();
  turret->Add<Renderer>();
  base->material.SetColor("_Color", {0.2f, 0.2f, 0.2f, 1.0f});

  SceneObject* copy = engine.Instantiate(*tower);
  // With a shared material, this red would show up on base too.
  copy->Get<Renderer>()->material.SetColor("_Color", {1.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_EQ(base->material.GetColor("_Color"), Color(0.2f, 0.2f, 0.2f, 1.0f));

  Renderer::SetEnabledInTree(*tower, false);
  std::vector<Renderer*> all;
  Renderer::CollectInTree(*tower, all);
  // Stops here on a wrong count, since an empty list would pass the loop unchecked.
  ASSERT_EQ(all.size(), 2u);
  for (Renderer* r : all) EXPECT_FALSE(r->enabled());
}

}  // namespace
}  // namespace vessar::platform
