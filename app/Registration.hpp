#pragma once

namespace app {

// Every component and state behaviour type that scene, prefab and controller files may name.
void registerComponents();

}  // namespace app
