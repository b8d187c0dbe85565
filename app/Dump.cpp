/*
 * Builds a scene in a throwaway world and prints it as an indented tree, without running a frame.
 * dumpScene loads the layers first, because the scene loader needs their names, then print walks
 * down from each root, writing an object, its components and its children in that order.
 */
#include "app/Dump.hpp"

#include "app/GameLayers.hpp"
#include "engine/assets/JsonFields.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/World.hpp"

namespace app {
namespace {

// Gives an object id a readable form: a component as #path/type, an object as #path. An id that
// finds neither gets a fixed marker, so a dangling reference still prints.
std::string describe(engine::ObjectId id) {
  engine::Object* o = engine::Object::find(id);
  if (auto* c = dynamic_cast<engine::Component*>(o)) return "#" + c->gameObject().path() + "/" + std::string(c->typeName());
  if (auto* go = dynamic_cast<engine::GameObject*>(o)) return "#" + go->path();
  return "<missing>";
}

void print(const engine::GameObject& go, const engine::CollisionLayers& layers, int depth, std::ostream& out) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  out << indent << go.name;
  if (!go.activeSelf()) out << " (inactive)";
  // A layer without a name shows its number.
  if (go.layer() != 0) out << " layer=" << (layers.name(go.layer()).empty() ? std::to_string(go.layer()) : layers.name(go.layer()));
  out << '\n';
  for (auto& c : go.components()) {
    auto fields = engine::writeFields([&](engine::FieldVisitor& v) { c->fields(v); }, describe);
    out << indent << "  [" << c->typeName() << (c->enabled() ? "" : ", disabled") << "] " << fields.dump() << '\n';
  }
  for (engine::Transform* child : go.transform().children()) print(child->gameObject(), layers, depth + 1, out);
}

}  // namespace

bool dumpScene(const std::filesystem::path& assetRoot, const std::string& scene, std::ostream& out) {
  engine::CollisionLayers layers;
  if (!loadGameLayers(assetRoot, layers)) return false;
  engine::World world;
  engine::SceneLoader loader(world, assetRoot, layers.byName());
  auto built = loader.loadScene(scene);
  if (!built) return false;
  out << "scene " << built->name << '\n';
  for (engine::GameObject* root : built->roots) print(*root, layers, 1, out);
  return true;
}

}  // namespace app
