#pragma once
// The small account corner of the start screen: a log-in button while nobody is logged in,
// the player's stored name and picture (from this run or an earlier one) and a share button.
// The buttons' clicks are bound in the scene to the social account manager; the manager
// writes fresh names and pictures straight onto the corner's label and image. The corner lives
// across scene loads; its panel shows only while a screen marked with AccountCornerSpot is up,
// never over the climb.
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"

class AccountCorner : public engine::Behaviour {
  SWARM_COMPONENT(AccountCorner)

  engine::Ref<engine::GameObject> panel;        // everything the corner shows
  engine::Ref<engine::GameObject> loginButton;  // hidden while a user is logged in
  engine::Ref<engine::Label> playerName;
  engine::Ref<engine::Image> playerPicture;

  void fields(engine::FieldVisitor& v) override;
  void start() override;
  void update() override;
};
