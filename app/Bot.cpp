#include "app/Bot.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "flow/UICtrl.hpp"
#include "game/GameManager.hpp"
#include "track/EnemyHiveCtrl.hpp"
#include "track/GateCtrl.hpp"
#include "track/ObstacleCtrl.hpp"
#include "track/Patrol.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace app {
namespace {

constexpr int kTapDelay = 30;           // frames a button is on screen before the bot taps it
constexpr float kGain = 0.3f;           // share of the sideways error closed each physics step
constexpr float kMaxStep = 0.12f;       // most sideways movement per physics step
constexpr float kGrip = 0.12f;          // pointer kept this share of the width from the edges
constexpr float kPressHeight = 0.3f;    // where on the screen the bot holds, from the bottom
constexpr float kRowSpread = 0.5f;      // gates this close in height make one row
constexpr float kHiveReach = 3.0f;      // a hive's ring and the ground it covers charging

template <typename T>
void collect(const std::vector<engine::GameObject*>& roots, std::vector<engine::Ref<T>>& out) {
  out.clear();
  for (engine::GameObject* root : roots)
    for (T* c : root->getComponentsInChildren<T>(true)) out.emplace_back(*c);
}

glm::vec2 centre(const engine::Button& button) {
  const auto* rt = button.getComponent<engine::RectTransform>();
  if (!rt) return {0, 0};
  const auto r = rt->screenRect();
  return (r.min + r.max) * 0.5f;
}

}  // namespace

Bot::Bot(engine::World& world, std::function<glm::ivec2()> screen, bool steers)
    : world_(world), screen_(std::move(screen)), steers_(steers) {
  sceneListener_ = world_.sceneManager().addLoadedListener([this](const engine::Scene&) { gathered_ = false; });
}

Bot::~Bot() { world_.sceneManager().removeLoadedListener(sceneListener_); }

// The track objects are made with the scene and only ever switched off, so one look per scene
// load finds them all.
void Bot::gather() {
  if (gathered_) return;
  gathered_ = true;
  const auto roots = world_.roots();
  std::vector<engine::Ref<UICtrl>> ui;
  collect(roots, ui);
  ui_ = ui.empty() ? engine::Ref<UICtrl>() : ui.front();
  collect(roots, gates_);
  collect(roots, obstacles_);
  collect(roots, hives_);
}

engine::InputFrame Bot::next(int frame) {
  if (screen_) size_ = screen_();
  input_.setScreenSize(size_.x, size_.y);
  gather();
  if (!useButtons()) {
    GameManager* gm = GameManager::live();
    if (gm && !gm->gameover && !gm->topreached && !gm->playercrowd.empty())
      steer(*gm);
    else if (holding_) {
      input_.release();  // over the top the crowd climbs and fights by itself
      holding_ = false;
    }
  }
  return input_.next(frame);
}

// The pass and fail panels' buttons first, then the start panel's; each is tapped once it has
// been on screen for a moment, as a person would.
bool Bot::useButtons() {
  UICtrl* ui = ui_.get();
  if (!ui) return false;
  engine::Button* button = nullptr;
  for (const auto* ref : {&ui->levelpassbutton, &ui->levelfailbutton, &ui->startbutton})
    if (engine::Button* b = ref->get(); b && b->clickable()) {
      button = b;
      break;
    }
  if (!button) {
    waitingOn_ = nullptr;
    return false;
  }
  if (holding_) {
    input_.release();
    holding_ = false;
  }
  if (button != waitingOn_) {
    waitingOn_ = button;
    buttonFrames_ = 0;
  }
  if (++buttonFrames_ >= kTapDelay) {
    input_.tap(centre(*button));
    buttonFrames_ = 0;
  }
  return true;
}

void Bot::steer(GameManager& gm) {
  const float width = static_cast<float>(size_.x);
  const float pressY = kPressHeight * static_cast<float>(size_.y);
  if (!holding_) {
    pointerX_ = width * 0.5f;
    input_.press({pointerX_, pressY});
    holding_ = true;
    return;
  }
  if (!steers_) return;
  const PlayerController& leader = *gm.playercrowd.front();
  climbSpeed_ = leader.speed;
  const CrowdView view = crowd(gm);
  const auto row = nextRow(view);
  const auto danger = hazards(view);
  const Lane lane = chooseLane(view, row, danger, WallView{});

  // The crowd moves against the drag: x -= (pixels / width) * sidemovescaling each step.
  const float scaling = leader.sidemovescaling != 0 ? leader.sidemovescaling : 1.0f;
  const float move = std::clamp((lane.x - view.centreX) * kGain, -kMaxStep, kMaxStep);
  const float next = pointerX_ - move / scaling * width;
  if (next < kGrip * width || next > (1 - kGrip) * width) {
    input_.release();  // out of room to drag: let go and take hold again in the middle
    holding_ = false;
    return;
  }
  pointerX_ = next;
  input_.press({pointerX_, pressY});
}

CrowdView Bot::crowd(const GameManager& gm) const {
  float lo = std::numeric_limits<float>::max(), hi = -lo, top = -lo, bottom = lo;
  int count = 0;
  for (const auto& ref : gm.playercrowd) {
    const PlayerController* m = ref.get();
    if (!m) continue;
    const glm::vec3 p = m->transform().position();
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
    top = std::max(top, p.y);
    bottom = std::min(bottom, p.y);
    ++count;
  }
  if (count == 0) return {};
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f + 0.3f, top, count, top - bottom};
}

// The lowest row of gates still to fire that the crowd's top has not passed.
std::vector<GateView> Bot::nextRow(const CrowdView& crowd) const {
  float rowY = std::numeric_limits<float>::max();
  std::vector<engine::Ref<GateCtrl>> open;
  for (const auto& ref : gates_) {
    const GateCtrl* g = ref.get();
    if (!g || g->passed || !g->gameObject().activeInHierarchy()) continue;
    const float y = g->transform().position().y;
    if (y < crowd.topY - 0.3f) continue;
    open.push_back(ref);
    rowY = std::min(rowY, y);
  }
  std::vector<GateView> row;
  for (const auto& gate : open) {
    const glm::vec3 p = whenReached(*gate, crowd);
    if (p.y - rowY >= kRowSpread) continue;
    row.push_back({p.x, p.y, [gate](int n) -> long long {
                     const GateCtrl* live = gate.get();
                     return live ? live->change(n) : 0;
                   }});
  }
  return row;
}

glm::vec3 Bot::whenReached(const engine::Component& object, const CrowdView& crowd) const {
  const glm::vec3 now = object.transform().position();
  const auto* path = object.getComponent<Patrol>();
  if (!path || climbSpeed_ <= 0) return now;
  return path->positionIn(std::max(0.0f, now.y - crowd.topY) / climbSpeed_);
}

std::vector<HazardView> Bot::hazards(const CrowdView& crowd) const {
  std::vector<HazardView> out;
  for (const auto& ref : obstacles_) {
    const ObstacleCtrl* o = ref.get();
    if (!o || !o->gameObject().activeInHierarchy()) continue;
    const auto* box = o->getComponent<engine::BoxCollider>();
    const float half = box ? box->size().x * 0.5f : 0.8f;
    const glm::vec3 p = whenReached(*o, crowd);
    out.push_back({HazardView::Kind::Obstacle, p.x, p.y, half, 0});
  }
  for (const auto& ref : hives_) {
    const EnemyHiveCtrl* h = ref.get();
    if (!h || h->isDead()) continue;
    const glm::vec3 p = h->transform().position();
    out.push_back({HazardView::Kind::Hive, p.x, p.y, kHiveReach, h->enemycount});
  }
  return out;
}

}  // namespace app
