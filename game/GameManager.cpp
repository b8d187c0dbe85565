/*
 * Keeps the ordered list of living climbers, leader first, and turns changes to it into promotion,
 * labels and the end of the level. Members enter through join() when they start and go out through
 * leave(); code that erases entries takes a snapshot first and hands it to settle(), which
 * promotes a new front or loses. Methods that need the leader call dropGone() beforehand, as
 * objects can vanish between calls. The gameover flag keeps an emptied roster from losing twice or
 * after a win.
 */
#include "game/GameManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/CameraFollower.hpp"
#include "engine/render/Camera.hpp"
#include "platform/log/Log.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

#include <algorithm>
#include <string>

engine::Ref<GameManager> GameManager::instance;

GameManager* GameManager::live() {
  return instance.live();
}

void GameManager::fields(engine::FieldVisitor& v) {
  v.field("crowdingforce", crowdingforce);
  v.field("camlerprate", camlerprate);
  v.field("ui", ui);
  v.field("numberUI", numberUI);
}

void GameManager::awake() {
  // A second manager destroys itself before it touches instance, so the first one keeps the
  // roster.
  if (GameManager* other = live(); other && other != this) {
    world().destroy(gameObject());
    return;
  }
  instance = this;
}

void GameManager::start() { cam = camera(); }

engine::Transform* GameManager::camera() {
  if (!cam)
    if (auto* main = engine::Camera::main()) cam = main->transform();
  return cam.get();
}

// ---- roster ----

void GameManager::join(PlayerController& member) {
  // Copies made in the step their leader died find the roster empty: the first to join leads.
  const bool heir = playercrowd.empty() && unjoined_ > 0;
  // The heir test comes before this count drops, or the last pending copy would see 0 and never be
  // promoted.
  if (unjoined_ > 0) --unjoined_;
  playercrowd.emplace_back(member);
  if (heir) promote(member);
}

// Die() leaves first and onDestroy() may call again later; the second call finds no entry, and
// settle() does nothing when the size is unchanged.
void GameManager::leave(PlayerController& member) {
  const Snapshot before = snapshot();
  auto it = std::find(playercrowd.begin(), playercrowd.end(), engine::Ref<PlayerController>(member));
  if (it != playercrowd.end()) playercrowd.erase(it);
  eraseGone();
  settle(before);
}

// Members whose objects are gone (or going) are out of the roster; no call reaches them.
void GameManager::dropGone() {
  const Snapshot before = snapshot();
  eraseGone();
  settle(before);
}

GameManager::Snapshot GameManager::snapshot() const {
  return {playercrowd.size(), playercrowd.empty() ? engine::ObjectId{} : playercrowd.front().id()};
}

void GameManager::eraseGone() {
  std::erase_if(playercrowd, [](const engine::Ref<PlayerController>& m) { return !m.alive(); });
}

// However the leader left, the oldest follower takes over in the same step with the leader's
// weight; a crowd that is gone, with no copies on their way in, loses the level.
void GameManager::settle(const Snapshot& before) {
  // Only removals happen between snapshot and settle, so an equal size means the same leader.
  if (playercrowd.size() == before.size) return;
  if (!playercrowd.empty() && playercrowd.front().id() != before.leader) promote(*playercrowd.front());
  if (playercrowd.empty() && unjoined_ == 0 && !gameover) lose();
}

// A follower of mass 0.07 becomes a leader of mass 70. Calling this for a member that already has
// the leader's weight would multiply it again.
void GameManager::promote(PlayerController& leader) {
  for (auto& m : playercrowd) m->camc = leader.camc;
  if (engine::Rigidbody* rb = leader.body()) {
    rb->setMass(rb->mass() * kFollowerMassShare);
    rb->setDrag(rb->drag() * kFollowerDragShare);
  }
}

// Not a plain getter: dropping vanished members here can promote a new leader or lose the level.
engine::Transform* GameManager::primarytarget() {
  dropGone();
  return playercrowd.empty() ? nullptr : &playercrowd.front()->transform();
}

void GameManager::addtoplayer(int num) {
  if (num <= 0) return;
  dropGone();
  if (playercrowd.empty()) return;
  // Copies that have not joined yet take up room too: with a cap of 2000, 1990 members and 4
  // pending, room is 6, so a request for 10 spawns 6 and reports 4.
  const int room = crowdcap - static_cast<int>(playercrowd.size()) - unjoined_;
  if (num > room) {
    if (!capReported_)
      platform::log::warning("The crowd is capped at {} climbers; {} more were not spawned", crowdcap, num - std::max(room, 0));
    capReported_ = true;
    num = room;
    if (num <= 0) return;
  }
  PlayerController& leader = *playercrowd.front();
  const glm::vec3 position = leader.transform().position();
  const glm::quat rotation = leader.transform().rotation();
  const engine::Rigidbody* leaderBody = leader.body();
  const InputController* input = leader.camc.get();
  const bool pressing = input && input->shouldmove;
  for (int i = 0; i < num; ++i) {
    glm::vec2 d = engine::Random::insideUnitCircle();
    if (const float len = glm::length(d); len > 0) d /= len;
    // Copy 16 lies 0.5 * sqrt(1/pi), about 0.28, further out and copy 115 about 2.82: the disc's
    // area grows by one 0.5 by 0.5 cell per copy.
    const float spread = i < kCloseCopies ? 0.0f : kCopyCell * std::sqrt(static_cast<float>(i - kCloseCopies + 1) / glm::pi<float>());
    PlayerController& member = engine::instantiate(leader, position + (kSpawnSpacing + spread) * glm::vec3(d, 0.0f), rotation);
    ++unjoined_;
    member.gameObject().name += std::to_string(i);
    if (engine::Rigidbody* rb = member.body(); rb && leaderBody) {
      rb->setMass(leaderBody->mass() / kFollowerMassShare);
      rb->setDrag(leaderBody->drag() / kFollowerDragShare);
    }
    member.camc = leader.camc;
    // movement() triggers the climb only when a member stops hanging, so a copy made during a
    // press is started here.
    if (pressing)
      if (CharacterCtrl* c = member.character.get()) c->climb();
  }
}

void GameManager::removefromplayer(int num, bool diehard) {
  dropGone();
  for (int i = 0; i < num && !playercrowd.empty(); ++i) {
    // The last member goes only when it ends the level (leaving empties the roster: lose()).
    if (playercrowd.size() < 2 && gameover) return;
    // Die() calls leave(), which shrinks the roster and so moves the loop on; taking from the back
    // spares the leader until last.
    playercrowd.back()->Die(diehard);
  }
}

bool GameManager::removeparticular(PlayerController* plr) {
  dropGone();
  if (!plr || std::find(playercrowd.begin(), playercrowd.end(), engine::Ref<PlayerController>(plr)) == playercrowd.end())
    return false;
  plr->Die(false);  // leave() hands over leadership and loses the level when nobody is left
  return true;
}

// ---- outcome ----

void GameManager::win() {
  // Set first: climbers stop moving in their physics step, and settle() can no longer call lose().
  gameover = true;
  if (LevelScreens* screens = ui.get()) screens->deactivateprogressbar();
  for (auto& m : playercrowd)
    if (m)
      if (CharacterCtrl* c = m->character.get()) c->win();
  startSequence(levelend(true, kWinDelay));
}

void GameManager::lose() {
  gameover = true;
  if (CountLabel* label = numberUI.get()) label->gameObject().setActive(false);
  if (LevelScreens* screens = ui.get()) screens->deactivateprogressbar();
  startSequence(levelend(false, kLoseDelay));
}

engine::Sequence GameManager::levelend(bool win, float delay) {
  co_await engine::seconds(delay);
  // The screens are fetched after the wait, since they may have gone during it.
  if (LevelScreens* screens = ui.get()) {
    if (win)
      screens->win();
    else
      screens->lose();
  }
}

void GameManager::reachedTop() {
  topreached = true;
  if (engine::Transform* c = camera())
    if (auto* follower = c->gameObject().getComponent<CameraFollower>()) follower->setEnabled(false);
}

// ---- per step and per frame ----

void GameManager::fixedUpdate() {
  dropGone();
  if (playercrowd.size() < 2 || crowdingforce == 0) return;
  const glm::vec3 target = playercrowd.front()->transform().position();
  for (std::size_t i = 1; i < playercrowd.size(); ++i) {
    PlayerController& m = *playercrowd[i];
    if (m.climbover) continue;
    const glm::vec3 d = target - m.transform().position();
    const float len = glm::length(d);
    if (len <= 0) continue;
    // The pull has the same strength at any distance: d = (3, 4, 0) and a crowdingforce of 10 give
    // (6, 8, 0).
    if (engine::Rigidbody* rb = m.body()) rb->addForce(d * (crowdingforce / len), engine::ForceMode::Force);
  }
}

void GameManager::update() {
  if (engine::Input::keyDown(engine::Key::Z)) addtoplayer(kDebugBatch);
  if (engine::Input::keyDown(engine::Key::X)) removefromplayer(kDebugBatch, false);
  if (topreached) glideCamera();
  updateLabels();
}

void GameManager::glideCamera() {
  engine::Transform* c = camera();
  if (!c) return;
  // Clamped so that a long frame lands on the pose instead of overshooting; 0.02 s at rate 0.1
  // covers 0.002 of the way left.
  const float f = std::clamp(engine::Time::deltaTime() * camlerprate, 0.0f, 1.0f);
  const glm::vec3 position = glm::mix(c->position(), transform().position(), f);
  const glm::quat from = c->rotation();
  glm::quat to = transform().rotation();
  if (glm::dot(from, to) < 0) to = -to;  // the short way round
  c->setPositionAndRotation(position, glm::normalize(from * (1 - f) + to * f));
}

void GameManager::updateLabels() {
  dropGone();
  if (playercrowd.empty()) return;
  PlayerController& leader = *playercrowd.front();
  // progress() runs from 1 down to 0, so the bar fills as the leader climbs.
  if (LevelScreens* screens = ui.get())
    if (engine::Image* bar = screens->progressbar.get()) bar->setFillAmount(1 - leader.progress());
  if (CountLabel* label = numberUI.get()) {
    const glm::vec3 lift = topreached ? glm::vec3(0, 4, 0) : glm::vec3(0);
    label->transform().setPosition(leader.transform().position() + glm::vec3(0, 0, 1) + lift);
    label->number(static_cast<int>(playercrowd.size()));
  }
}
