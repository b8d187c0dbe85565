/*
 * Forwards delayed calls and sequences to the owner's world, passing this behaviour along so the
 * world knows whose they are.
 */
#include "engine/core/Behaviour.hpp"

#include "engine/core/World.hpp"

namespace engine {

void Behaviour::invoke(std::string_view name, float delay) { world().invoke(*this, name, delay); }

void Behaviour::startSequence(Sequence sequence) { world().startSequence(*this, std::move(sequence)); }

void Behaviour::stopAllSequences() { world().stopSequences(*this); }

}  // namespace engine
