#pragma once
// The screens of a level: the start panel, the level-passed and level-failed panels with their
// buttons, and the progress bar. The crowd roster drives it (win, lose, the bar); the two
// end-of-level buttons hand over to the level loader. Scenes start with the start panel shown
// and the other two hidden; the code only ever hides the first and shows the others.
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/LevelScreens.hpp"

#include <functional>

class UICtrl : public LevelScreens {
  SWARM_COMPONENT(UICtrl)

  engine::Ref<engine::GameObject> startpanel;
  engine::Ref<engine::GameObject> passpanel;
  engine::Ref<engine::GameObject> failpanel;
  engine::Ref<engine::Button> startbutton;
  engine::Ref<engine::Button> levelpassbutton;
  engine::Ref<engine::Button> levelfailbutton;
  std::function<void()> startgame;         // set from code, if at all

  void fields(engine::FieldVisitor& v) override;
  void methods(engine::MethodVisitor& v) override;
  void start() override;

  void win() override;
  void lose() override;
  void setprogress(float f);
  void deactivateprogressbar() override;
  // Reports that a rewarded advert of `type` was asked for; showing adverts is not ours to do.
  void rewardedad(const std::string& type);

private:
  void onStartPressed();
};
