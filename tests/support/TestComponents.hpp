#pragma once
// Small components for engine tests: one that records its callbacks, one with a field of each kind.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"

#include <string>
#include <vector>

namespace test {

// Every callback appends "<object>.<callback>" to one shared journal.
class Recorder : public engine::Behaviour {
  SWARM_COMPONENT(Recorder)

  static std::vector<std::string>& journal();

  void fields(engine::FieldVisitor& v) override { v.field("tag", tag); }
  void methods(engine::MethodVisitor& v) override {
    v.method("ping", [this] { note("ping"); });
    v.method("pong", [this] { note("pong"); });
    // One of each argument kind a scene file can bind.
    v.method("count", [this](int n) { note("count(" + std::to_string(n) + ")"); });
    v.method("scale", [this](float f) { note("scale(" + std::to_string(f) + ")"); });
    v.method("say", [this](const std::string& s) { note("say(" + s + ")"); });
    v.method("flag", [this](bool b) { note(b ? "flag(true)" : "flag(false)"); });
    v.method("meet", [this](engine::GameObject* go) { note("meet(" + (go ? go->name : "none") + ")"); });
    v.method("greet", [this](Recorder* r) { note("greet(" + (r ? r->tag : "none") + ")"); });
  }

  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void lateUpdate() override { note("lateUpdate"); }

  void note(const std::string& what) { journal().push_back(gameObject().name + "." + what); }

  std::string tag;
};

enum class Mood { Calm, Angry };

// A field of every kind, for the loader, the copy and the dump.
class Everything : public engine::Behaviour {
  SWARM_COMPONENT(Everything)

  void fields(engine::FieldVisitor& v) override {
    v.field("flag", flag);
    v.field("count", count);
    v.field("speed", speed);
    v.field("price", price);
    v.field("label", label);
    v.field("offset", offset);
    v.field("turn", turn);
    v.field("tint", tint);
    v.field("mood", mood, {"Calm", "Angry"});
    v.field("numbers", numbers);
    v.field("target", target);
    v.field("peer", peer);
    v.field("spots", spots);
    v.field("template", prefab);
    v.field("onFire", onFire);
    v.field("stops", stops);
  }

  struct Stop {
    float at = 0;
    engine::Ref<engine::GameObject> where;
    void fields(engine::FieldVisitor& v) {
      v.field("at", at);
      v.field("where", where);
    }
  };

  bool flag = false;
  int count = 3;
  float speed = 2;
  double price = 1;
  std::string label = "none";
  glm::vec3 offset{0, 0, 1};
  glm::quat turn{1, 0, 0, 0};
  engine::Color tint;
  Mood mood = Mood::Calm;
  std::vector<int> numbers;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Recorder> peer;
  std::vector<engine::Ref<engine::Transform>> spots;
  engine::Ref<engine::GameObject> prefab;
  engine::Event onFire;
  std::vector<Stop> stops;
  int privateState = 0;  // not a field: copies start from the default
};

// Adds the test components to the global registry (once).
void registerTestComponents();

}  // namespace test
