#pragma once
// The small account corner of the start screen. While nobody is logged in it shows "Guest", a
// log-in button and no picture; while someone is (the SDK keeps a login from earlier runs),
// their stored name and picture, at once and before any fetch answers, and no log-in button.
// The share button shows in both. The buttons' clicks are bound in the scene to the social
// account manager; the manager writes fresh names and pictures straight onto the corner's label
// and image, and the picture shows once it has one. The corner lives across scene loads; its
// panel shows only while a screen marked with AccountCornerSpot is up, never over the climb.
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"

#include <string>

class AccountCorner : public engine::Behaviour {
  SWARM_COMPONENT(AccountCorner)

  engine::Ref<engine::GameObject> panel;        // everything the corner shows
  engine::Ref<engine::GameObject> loginButton;  // hidden while a user is logged in
  engine::Ref<engine::Label> playerName;
  engine::Ref<engine::Image> playerPicture;    // its object is hidden while it has no picture
  engine::Ref<engine::Label> status;            // the manager's messages; each is cleared statusSeconds
  float statusSeconds = 4;                      // after it shows, not left up for the whole session

  void fields(engine::FieldVisitor& v) override;
  void start() override;
  void update() override;

private:
  std::string statusSeen_;
  double statusSince_ = 0;
};
