#pragma once
// An engine service that joins the frame loop at fixed points (physics, animator, input, renderer).

namespace engine {

class System {
public:
  virtual ~System() = default;
  virtual void fixedStep(float /*dt*/) {}  // after every fixedUpdate of the step
  virtual void beforeUpdate() {}            // input sampling
  virtual void afterUpdate() {}             // animator
  virtual void render() {}
};

}  // namespace engine
