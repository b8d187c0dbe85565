#pragma once
// A message the program itself puts on the screen, above every canvas of the game and kept
// across scene loads: a whole-screen panel for a failure that ends play, or a strip at the
// bottom for a warning the player should see while playing on.
#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace app {

enum class MessageKind { Panel, Strip };

engine::GameObject& showScreenMessage(engine::World& world, const std::string& text, MessageKind kind);

}  // namespace app
