#pragma once

namespace engine {

// Makes every engine component (physics, animation, UI, camera) known to scene files by type
// name. Safe to call more than once.
void registerEngineComponents();

}  // namespace engine
