/*
 * Keeps the account widgets in step with the login. start() fills in the stored name and picture
 * for a user already logged in; each update() then compares what is shown with what should be, and
 * switches objects only where they differ.
 */
#include "services/AccountCorner.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "services/AccountCornerSpot.hpp"
#include "services/FacebookManager.hpp"

namespace {

using com::quorvale::SDK::FacebookManager;

FacebookManager* liveManager() { return FacebookManager::Instance.live(); }

}  // namespace

void AccountCorner::fields(engine::FieldVisitor& v) {
  v.field("panel", panel);
  v.field("loginButton", loginButton);
  v.field("playerName", playerName);
  v.field("playerPicture", playerPicture);
  v.field("status", status);
  v.field("statusSeconds", statusSeconds);
}

void AccountCorner::start() {
  FacebookManager* manager = liveManager();
  if (!manager || !manager->IsFacebookLoggedIn()) return;
  if (engine::Label* label = playerName.get())
    if (std::string stored = manager->GetUserName(); !stored.empty()) label->text = stored;
  if (engine::Image* image = playerPicture.get(); image && !image->sprite) image->sprite = manager->GetUserProfilePicture();
}

void AccountCorner::update() {
  if (engine::GameObject* shown = panel.get())
    if (const bool wanted = AccountCornerSpot::anyShownIn(world()); shown->activeSelf() != wanted) shown->setActive(wanted);
  FacebookManager* manager = liveManager();
  const bool loggedIn = manager && manager->IsFacebookLoggedIn();
  // Equal values mean the button is in the wrong state. Without a live manager nobody counts as
  // logged in, so the button shows.
  if (engine::GameObject* button = loginButton.get(); button && button->activeSelf() == loggedIn) button->setActive(!loggedIn);
  if (engine::Image* image = playerPicture.get())
    if (const bool wanted = loggedIn && image->sprite; image->gameObject().activeSelf() != wanted) image->gameObject().setActive(wanted);
  if (engine::Label* label = status.get()) {
    const double now = world().clock().time;
    // A message is timed from the update that first sees it: seen at 10 with statusSeconds at 4,
    // it goes at the first update from 14 on.
    if (label->text != statusSeen_) {
      statusSeen_ = label->text;
      statusSince_ = now;
    } else if (!statusSeen_.empty() && now - statusSince_ >= statusSeconds) {
      label->text.clear();
      // Forgotten along with the label, so the same message written again before the next update
      // gets its full time.
      statusSeen_.clear();
    }
  }
}
