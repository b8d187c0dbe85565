/*
 * Adds Animator to the global component registry under its type name.
 */
#include "engine/anim/Registration.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/assets/ComponentRegistry.hpp"

namespace engine {

void registerAnimComponents() { ComponentRegistry::global().add<Animator>(); }

}  // namespace engine
