#pragma once
// The screens of a level scene, built in code under a staged root:
//   Canvas ─ StartPanel ─ StartButton      (shown)
//          ─ PassPanel  ─ NextButton       (hidden)
//          ─ FailPanel  ─ RetryButton      (hidden)
//          ─ Progress   ─ Bar (Image, horizontal fill)
// with the UICtrl on the root. Every button covers the middle of the 540x960 screen, so a tap
// there reaches whichever panel is up.
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "flow/UICtrl.hpp"

namespace test {

inline constexpr glm::vec2 kScreenMiddle{270, 480};

inline engine::GameObject& uiObject(engine::World& world, const char* name, engine::GameObject& parent,
                                    bool active = true) {
  auto& go = world.createStaged(name, &parent.transform());
  auto& rt = go.addComponent<engine::RectTransform>();
  rt.size = {300, 120};
  go.setActive(active);
  return go;
}

inline UICtrl& buildScreens(engine::World& world, engine::GameObject& root) {
  auto& canvas = world.createStaged("Canvas", &root.transform());
  canvas.addComponent<engine::Canvas>();
  auto panel = [&](const char* name, const char* buttonName, bool shown) {
    auto& p = uiObject(world, name, canvas, shown);
    return &uiObject(world, buttonName, p).addComponent<engine::Button>();
  };
  auto& ui = root.addComponent<UICtrl>();
  ui.startbutton = panel("StartPanel", "StartButton", true);
  ui.levelpassbutton = panel("PassPanel", "NextButton", false);
  ui.levelfailbutton = panel("FailPanel", "RetryButton", false);
  ui.startpanel = &ui.startbutton->transform().parent()->gameObject();
  ui.passpanel = &ui.levelpassbutton->transform().parent()->gameObject();
  ui.failpanel = &ui.levelfailbutton->transform().parent()->gameObject();
  auto& bar = uiObject(world, "Bar", uiObject(world, "Progress", canvas)).addComponent<engine::Image>();
  bar.fillMethod = engine::FillMethod::Horizontal;
  ui.progressbar = &bar;
  return ui;
}

}  // namespace test
