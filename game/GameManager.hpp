#pragma once
// The level's crowd roster and outcome. Element 0 of the roster is the leader; followers carry
// 1/1000 of its mass and 1/100 of its drag and are pulled towards it each physics step. The
// manager's own pose is the camera's vantage pose once the crowd has reached the top.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Sequence.hpp"
#include "game/CountLabel.hpp"
#include "game/LevelScreens.hpp"
#include "game/PlayerController.hpp"

#include <vector>

class GameManager : public engine::Behaviour {
  SWARM_COMPONENT(GameManager)

  static constexpr float kFollowerMassShare = 1000;  // leader mass / follower mass
  static constexpr float kFollowerDragShare = 100;   // leader drag / follower drag
  static constexpr float kSpawnSpacing = 0.01f;      // copies appear this far from the leader
  // A big spawn all at one point would have the physics sort out every pair of copies at
  // once (a long stall for hundreds of climbers). Past the first few, copies of one spawn are
  // laid out over a disc that grows with their number, about one climber apart.
  static constexpr int kCloseCopies = 16;
  static constexpr float kCopyCell = 0.5f;
  static constexpr int kDebugBatch = 10;             // climbers added or removed by the Z and X keys
  static constexpr float kWinDelay = 2, kLoseDelay = 1;
  // Most climbers a crowd can have. Levels stay in the low hundreds; a multiplying gate on a big
  // crowd (or the Z key held down) must not stall the game spawning tens of thousands.
  static constexpr int kMaxCrowd = 2000;
  int crowdcap = kMaxCrowd;  // not a scene field; tests lower it

  // The manager of the current level; a destroyed one counts as absent.
  static engine::Ref<GameManager> instance;
  static GameManager* live();

  std::vector<engine::Ref<PlayerController>> playercrowd;
  bool gameover = false;
  bool topreached = false;
  float crowdingforce = 0;
  float camlerprate = 0.1f;
  engine::Ref<LevelScreens> ui;
  engine::Ref<CountLabel> numberUI;

  void fields(engine::FieldVisitor& v) override;
  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void update() override;

  // The leader's transform; null when the roster is empty.
  engine::Transform* primarytarget();
  void addtoplayer(int num);
  void removefromplayer(int num, bool diehard);
  bool removeparticular(PlayerController* plr);
  void win();
  void lose();
  void reachedTop();
  engine::Sequence levelend(bool win, float delay);

  // Roster membership, used by the members themselves.
  void join(PlayerController& member);
  void leave(PlayerController& member);

private:
  struct Snapshot {
    std::size_t size;
    engine::ObjectId leader;
  };
  Snapshot snapshot() const;
  void dropGone();
  void eraseGone();
  void settle(const Snapshot& before);
  void promote(PlayerController& leader);
  engine::Transform* camera();
  void glideCamera();
  void updateLabels();

  engine::Ref<engine::Transform> cam;
  int unjoined_ = 0;         // copies made by addtoplayer that have not started yet
  bool capReported_ = false;  // the cap is logged once a level
};
