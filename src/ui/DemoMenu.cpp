/*
 * Builds the level-select menu on its first tick and then answers the pointer and Escape. Levels()
 * supplies the records, OnFirstTick splits them into three parallel lists of names, scenes and
 * descriptions, and button i stands for entry i of each, so a press or hover is resolved by
 * finding the button's index. The lists must be filled before the resume offer is shown, because
 * the offer looks up its level's name in them. The offer itself lives in the engine's state and is
 * cleared as soon as it is answered.
 */
#include "ui/DemoMenu.h"

#include <fmt/format.h>

#include "core/GameControl.h"
#include "core/LevelProgress.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Image.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "ui/ResumeOffer.h"
#include "ui/UIItemCallback.h"

namespace vessar {

using platform::SceneObject;

// levelNameList and levelDespList are not registered here: OnFirstTick fills them from the level
// list, so a value authored for them would be lost anyway.
void DemoMenu::DescribeFields(platform::FieldList<DemoMenu>& f) {
  f.Add("levelList", &DemoMenu::levelList, "content file listing the menu's levels (MenuLevel records); \"\" for the three demos");
  f.Add("displayedNameList", &DemoMenu::displayedNameList, "the level names shown (filled from the level list)");
  f.Add("buttonList", &DemoMenu::buttonList, "one button per demo level");
  f.Add("labelTooltip", &DemoMenu::labelTooltip, "label that describes the level under the pointer");
  f.Add("quitButton", &DemoMenu::quitButton, "button that ends the game");
  f.Add("quitPanel", &DemoMenu::quitPanel, "panel that asks whether to quit, shown by Escape");
  f.Add("quitConfirmButton", &DemoMenu::quitConfirmButton, "the quit panel's button that ends the game");
  f.Add("quitCancelButton", &DemoMenu::quitCancelButton, "the quit panel's button that closes it");
  f.Add("clearedColor", &DemoMenu::clearedColor, "colour of the button of a level the player has cleared");
  f.Add("researchButton", &DemoMenu::researchButton, "button that opens the research screen");
  f.Add("researchScene", &DemoMenu::researchScene, "scene of the research screen").SceneName("the research button does nothing");
  f.Add("resumePanel", &DemoMenu::resumePanel, "panel that offers to resume the level left in play");
  f.Add("resumeQuestion", &DemoMenu::resumeQuestion, "the resume panel's question (\"Resume <level>?\")");
  f.Add("resumeDetail", &DemoMenu::resumeDetail, "the resume panel's text under the question");
  f.Add("resumeButton", &DemoMenu::resumeButton, "the resume panel's button that resumes the level");
  f.Add("resumeDiscardButton", &DemoMenu::resumeDiscardButton, "the resume panel's button that discards it (OK after a notice)");
  f.Add("okColor", &DemoMenu::okColor, "colour of the resume panel's OK after a notice");
  f.Operation("OnQuitButton", &DemoMenu::OnQuitButton);
}

std::vector<MenuLevel> DemoMenu::DefaultLevels() {
  return {
      {"Quillmere", "Vessar_Demo_FixedPath", "A simple level with 2 possible linear paths for incoming creeps."},
      {"Quillmere 2", "Vessar_Demo_Maze",
       "A level that uses series of build platforms as path's waypoint. Player can build tower formation on the "
       "platforms to create maze for slowing down incoming creeps."},
      {"Extra level", "Vessar_Demo_Maze_Terrain",
       "A simple 'mazing' level showing how a natural terrain can be integrated with the toolkit."},
  };
}

// Falls back to the demo levels in three cases: no list name, no such file, or a file with faults.
// A list that loads without faults is returned as it is, even if it holds no records, and
// OnFirstTick then hides the one button.
std::vector<MenuLevel> DemoMenu::Levels() const {
  if (levelList.empty()) return DefaultLevels();
  if (!platform::Resources::Exists(levelList)) {
    platform::Log::Warning(fmt::format("DemoMenu: no level list '{}' (no file {}){}; the menu offers the three demo levels",
                                       levelList, platform::Resources::FileLabel(levelList),
                                       platform::Resources::DidYouMean(levelList)));
    return DefaultLevels();
  }
  std::vector<MenuLevel> levels;
  // A failed load drops whatever records were already read into `levels`, so the menu shows either
  // the whole list or the demos, not a mixture.
  if (!platform::Resources::LoadRecords(levelList, levels)) {  // its faults are in the log
    platform::Log::Warning(fmt::format("DemoMenu: the level list '{}' has faults; the menu offers the three demo levels",
                                       levelList));
    return DefaultLevels();
  }
  return levels;
}

// The mark is part of the label text: "Quillmere 2" becomes "Quillmere 2 - cleared". Lookups go by
// scene name, so the changed text does not affect which level loads.
std::string DemoMenu::Label(std::string_view name, bool cleared) {
  return cleared ? fmt::format("{} - cleared", name) : std::string(name);
}

void DemoMenu::OnFirstTick() {
  // All three lists afresh from the one list: a name authored in the scene would otherwise
  // shift every label onto the next level's scene.
  displayedNameList.clear();
  // These are cleared together with the displayed names and refilled in one loop, which keeps
  // index i meaning the same level in all three.
  levelNameList.clear();
  levelDespList.clear();
  for (const MenuLevel& level : Levels()) {
    displayedNameList.push_back(level.displayedName);
    levelNameList.push_back(level.sceneName);
    std::string description = level.description + "\n";
    const int best = LevelProgress::BestLife(engine().store(), level.sceneName);
    // A negative best result means there is none to show. Zero is still printed, as "best result 0
    // lives left".
    if (best >= 0) description += fmt::format("Cleared: best result {} lives left.\n", best);
    levelDespList.push_back(std::move(description));
  }
  // The quit, research and resume handlers are set before the check of buttonList, so a menu with
  // no level button can still be quit or answer a resume offer.
  if (quitButton) quitButton->clickHandler = [this] { OnQuitButton(); };
  if (researchButton) researchButton->clickHandler = [this] { OnResearchButton(); };
  if (quitConfirmButton) quitConfirmButton->clickHandler = [this] { OnQuitButton(); };
  if (quitCancelButton) quitCancelButton->clickHandler = [this] { ShowQuitPanel(false); };
  ShowQuitPanel(false);
  // Must come after the loop above: DisplayedName searches the lists it fills, and with empty
  // lists the question would show the scene's name instead of the menu's.
  ShowResumeOffer();
  if (buttonList.empty() || !buttonList.front()) {
    platform::Log::Warning("DemoMenu: buttonList has no first button; the menu offers no level");
    return;
  }
  SceneObject* first = buttonList.front().get();
  // Keeps the first entry alone, so that the clones added below land at the index of their level.
  // Any further buttons authored in the list would push them out of step.
  buttonList.resize(1);
  if (levelNameList.empty()) first->SetActive(false);  // an empty list: no level, no blank button
  // The others are copies of the first, which may be coloured as cleared by then.
  const auto* firstImage = first->Get<platform::Image>();
  // Read once before the loop, since the first pass may recolour this very image. A button without
  // an image gives white, which then goes unused unless a clone has one.
  const platform::Color normalColor = firstImage ? firstImage->color : platform::Color(1.0f);
  for (std::size_t i = 0; i < levelNameList.size(); ++i) {
    // Level 0 uses the scene's own button and later levels use clones. With three levels the list
    // ends as the first button, "Button2" and "Button3", at indices 0, 1 and 2.
    SceneObject* button = first;
    if (i > 0) {
      button = engine().Instantiate(*first, first->transform().parent());
      button->name = fmt::format("Button{}", i + 1);
      button->transform().SetLocalPosition(first->transform().localPosition());
      button->transform().SetLocalScale(platform::Vec3(1.0f));
      buttonList.emplace_back(button);
    }
    const bool cleared = LevelProgress::IsCleared(engine().store(), levelNameList[i]);
    for (platform::Transform* child : button->transform().children())
      if (child->object().name == "Text")
        if (auto* label = child->object().Get<platform::Text>()) label->SetText(Label(displayedNameList[i], cleared));
    // Both cases set the colour, because a clone made from a first button already marked as
    // cleared would otherwise keep that colour for a level not yet cleared.
    if (auto* image = button->Get<platform::Image>()) image->color = cleared ? clearedColor : normalColor;
    auto* cb = button->Get<UIItemCallback>();
    if (!cb) cb = button->Add<UIItemCallback>();
    cb->SetEnterCallback([this](SceneObject* o) { OnHoverButton(o); });
    cb->SetExitCallback([this](SceneObject* o) { OnExitButton(o); });
    cb->SetDownCallback([this](SceneObject* o, int id) { OnButton(o, id); });
  }
  // Starts with the tooltip empty and hidden. The argument is ignored, so null will do.
  OnExitButton(nullptr);
}

// One press of Escape does one thing: it answers an open resume offer, or else toggles the quit
// panel.
void DemoMenu::OnFrame() {
  if (!engine().input().KeyPressed(platform::Key::Escape)) return;
  // Escape on the offer is its own answer (Discard, or OK), never a question on top of it.
  if (resumePanel && resumePanel->active()) {
    AnswerResumeOffer(false);
    return;
  }
  // With no quit panel this asks to show one, and ShowQuitPanel then does nothing.
  ShowQuitPanel(!(quitPanel && quitPanel->active()));
}

// Stops at the shorter of the two lists, since both are public and could differ in length.
std::string DemoMenu::DisplayedName(const std::string& scene) const {
  for (std::size_t i = 0; i < levelNameList.size() && i < displayedNameList.size(); ++i)
    if (levelNameList[i] == scene) return displayedNameList[i];
  return scene;
}

// Shows one of two forms. A level name gives the question with both buttons; a notice alone gives
// the text and a single OK. If both are set the level wins and the notice is not shown.
void DemoMenu::ShowResumeOffer() {
  if (!resumePanel) return;
  const ResumeOffer& offer = engine().State<ResumeOffer>();
  resumePanel->SetActive(offer.shown());
  if (!offer.shown()) return;
  const bool resumable = !offer.level.empty();
  if (resumeQuestion)
    resumeQuestion->SetText(resumable ? fmt::format("Resume {}?", DisplayedName(offer.level))
                                      : std::string("The level in play could not be resumed"));
  if (resumeDetail)
    resumeDetail->SetText(resumable ? std::string("The game stopped while this level was in play.\n"
                                                  "Resume puts it back as it was, paused; Discard starts afresh.")
                                    : offer.notice);
  if (resumeButton) {
    resumeButton->object().SetActive(resumable);
    // Set even when the button is hidden; a notice leaves only the other button to press.
    resumeButton->clickHandler = [this] { AnswerResumeOffer(true); };
  }
  if (resumeDiscardButton) {
    // OK alone stands in the middle, in the colour of the level buttons: it throws nothing away.
    platform::Transform& place = resumeDiscardButton->object().transform();
    if (!resumable) {
      // Only x and z change, so the button keeps the height at which it was authored.
      place.SetLocalPosition(platform::Vec3(0.0f, place.localPosition().y, 0.0f));
      if (auto* image = resumeDiscardButton->object().Get<platform::Image>()) image->color = okColor;
    }
    resumeDiscardButton->clickHandler = [this] { AnswerResumeOffer(false); };
    for (platform::Transform* child : resumeDiscardButton->object().transform().children())
      if (auto* label = child->object().Get<platform::Text>()) label->SetText(resumable ? "Discard" : "OK");
  }
}

// Both buttons and Escape end here. For a notice, OK counts as a discard, and a handler that was
// not set is skipped.
void DemoMenu::AnswerResumeOffer(bool resume) {
  ResumeOffer& state = engine().State<ResumeOffer>();
  // The offer is moved out and the shared state reset before either handler runs. The handler is
  // then called from this local copy, so it stays alive even if the call replaces the state or
  // leaves the menu.
  const ResumeOffer offer = std::move(state);
  state = ResumeOffer();  // answered once: the menu shown again later asks nothing
  if (resumePanel) resumePanel->SetActive(false);
  if (resume && offer.resume) offer.resume();
  if (!resume && offer.discard) offer.discard();
}

void DemoMenu::OnQuitButton() { engine().RequestQuit(); }

void DemoMenu::ShowQuitPanel(bool shown) {
  if (quitPanel) quitPanel->SetActive(shown);
}

// Gives -1 for an object that is not a level button, null included unless an entry is itself null.
// Callers must check it before indexing.
int DemoMenu::IndexOf(SceneObject* butObj) const {
  for (std::size_t i = 0; i < buttonList.size(); ++i)
    if (buttonList[i].get() == butObj) return static_cast<int>(i);
  return -1;
}

void DemoMenu::OnButton(SceneObject* butObj, int /*pointerID*/) {
  const int i = IndexOf(butObj);
  // The upper bound matters for an empty level list, where buttonList still holds the first button
  // but there is no scene to load.
  if (i < 0 || i >= static_cast<int>(levelNameList.size())) return;
  GameControl::Load(levelNameList[static_cast<std::size_t>(i)]);
}

void DemoMenu::OnHoverButton(SceneObject* butObj) {
  const int i = IndexOf(butObj);
  // The description list is checked rather than the button list, because that is the one indexed
  // below.
  if (!labelTooltip || i < 0 || i >= static_cast<int>(levelDespList.size())) return;
  labelTooltip->SetText(levelDespList[static_cast<std::size_t>(i)]);
  labelTooltip->object().SetActive(true);
}

void DemoMenu::OnExitButton(SceneObject* /*butObj*/) {
  if (!labelTooltip) return;
  labelTooltip->SetText("");
  labelTooltip->object().SetActive(false);
}

void DemoMenu::OnResearchButton() {
  if (!researchScene.empty()) GameControl::Load(researchScene);
}

}  // namespace vessar
