/*
 * Builds scenes and prefabs from JSON in two passes per file: buildObject creates objects and
 * components and queues the component fields, then applyFields fills them once every id of the
 * file is known. A prefab entry runs both passes on the prefab's file first, and the entry's own
 * settings are then laid over the result. Parsed files and prefab templates are cached between
 * loads. Errors rise as LoadError to buildScene, which removes what the failed load made, and
 * loadScene logs them. installScenes connects one loader to the scene manager.
 */
#include "engine/assets/SceneLoader.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/JsonFields.hpp"
#include "engine/assets/JsonValues.hpp"
#include "engine/assets/LoadError.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "platform/log/Log.hpp"

#include "platform/files/AssetPath.hpp"
#include "platform/files/JsonFile.hpp"

#include <cmath>
#include <limits>
#include <set>

namespace engine {

using nlohmann::json;

// Working state for one file. Each prefab instance gets its own, so ids inside a prefab clash
// neither with the scene's nor with those of a second instance.
struct SceneLoader::Scope {
  std::string file;
  std::map<std::string, GameObject*> ids;
  struct Pending {
    Component* component;
    // Points into the JSON that files_ holds, which must stay in place until applyFields has run.
    const json* values;
    std::string where;
  };
  std::vector<Pending> pending;
};

namespace {

constexpr int kMaxHierarchyDepth = 64;

const std::set<std::string>& objectKeys() {
  static const std::set<std::string> keys{"id", "name", "position", "rotation", "scale", "active", "layer", "prefab", "components", "children"};
  return keys;
}

std::string readString(const json& v, const std::string& where) { return readAt<LoadError>(v, where, engine::readString); }

// Callers go on with the returned path, not the one they passed in: it is joined to the asset root
// and serves as the cache key.
std::string checkedPath(const std::string& path, const std::string& where) {
  auto inside = platform::files::pathInsideFolder(path);
  if (!inside) throw LoadError(where + ": \"" + path + "\" is not a file inside the asset folder");
  return *inside;
}

}  // namespace

SceneLoader::SceneLoader(World& world, std::filesystem::path assetRoot,
                         std::function<std::optional<int>(const std::string&)> layerByName)
    : layerByName_(std::move(layerByName)), world_(world), root_(std::move(assetRoot)) {}

// A cached path is answered without touching the disk. A file that fails to parse is not cached,
// so the next call tries it again.
const json& SceneLoader::file(const std::string& path) {
  auto it = files_.find(path);
  if (it != files_.end()) return it->second;
  std::string error;
  auto parsed = platform::files::readJsonFile(root_ / path, error);
  if (!parsed) throw LoadError(path + ": " + error);
  return files_[path] = std::move(*parsed);
}

GameObject& SceneLoader::buildObject(const json& entry, Transform* parent, Scope& scope, bool asset) {
  // Counts ancestors: a root has 0, and the deepest object accepted has 63. Levels inside prefabs
  // count too, because the parent chain runs through them.
  int depth = 0;
  for (const Transform* up = parent; up; up = up->parent()) ++depth;
  // Far deeper than any scene is built; code that walks the tree recursively must not run out of stack.
  if (depth >= kMaxHierarchyDepth)
    throw LoadError(scope.file + ": " + parent->gameObject().name + ": children nested too deeply (more than " +
                    std::to_string(kMaxHierarchyDepth) + " levels)");
  const std::string parentPath = parent ? parent->gameObject().path() + "/" : "";
  if (!entry.is_object()) throw LoadError(scope.file + ": " + parentPath + "?: expected an object, got " + platform::files::jsonExcerpt(entry));
  // The name is needed for the error path, so it is settled before anything else; until then
  // errors show "?" in its place. Without a name the id is used, and without both "GameObject".
  const std::string name = entry.contains("name") ? readString(entry["name"], scope.file + ": " + parentPath + "?.name")
                           : entry.contains("id") ? readString(entry["id"], scope.file + ": " + parentPath + "?.id")
                                                  : std::string("GameObject");
  const std::string where = scope.file + ": " + parentPath + name;
  for (auto& [key, value] : entry.items())
    if (!objectKeys().count(key)) throw LoadError(where + "." + key + ": unknown field");

  GameObject* go;
  if (entry.contains("prefab")) {
    const std::string prefab = checkedPath(readString(entry["prefab"], where + ".prefab"), where + ".prefab");
    go = &buildPrefabInstance(prefab, parent, scope, asset, where + ".prefab");
    // Only an explicit name renames the instance. An id alone leaves the prefab's own name,
    // although error paths show the id.
    if (entry.contains("name")) go->name = name;
  } else {
    go = asset ? &world_.createAsset(name, parent) : &world_.createStaged(name, parent);
  }
  // Recorded before the steps below, which may throw, so that buildScene can remove it. Children
  // need no entry, as they hang under a recorded root.
  if (!parent) created_.push_back(go->id());

  if (entry.contains("id")) {
    const std::string id = readString(entry["id"], where + ".id");
    // emplace leaves the first owner in place and reports false, which makes a repeated id an
    // error.
    if (!scope.ids.emplace(id, go).second) throw LoadError(where + ".id: the id \"" + id + "\" is used twice in this file");
  }
  Transform& t = go->transform();
  auto vec3 = [&](const char* key) { return readAt<LoadError>(entry[key], where + "." + key, readVec3); };
  if (entry.contains("position")) t.setLocalPosition(vec3("position"));
  if (entry.contains("rotation")) t.setLocalRotation(eulerDegrees(vec3("rotation")));
  if (entry.contains("scale")) t.setLocalScale(vec3("scale"));
  if (entry.contains("active")) go->setActive(readAt<LoadError>(entry["active"], where + ".active", readBool));
  if (entry.contains("layer")) {
    const json& layer = entry["layer"];
    std::optional<int> index;
    // Compared as a double first: a huge number must not wrap round onto a real layer.
    if (layer.is_number_integer() && layer.get<double>() >= 0 && layer.get<double>() <= 31) index = layer.get<int>();
    else if (layer.is_string() && layerByName_) index = layerByName_(layer.get<std::string>());
    else if (layer.is_string() && layer.get<std::string>() == "Default") index = 0;
    // Also covers an answer from layerByName_ outside 0..31. A number written as 2.0 is refused,
    // because it is not stored as an integer.
    if (!index || *index < 0 || *index > 31) throw LoadError(where + ".layer: unknown layer " + platform::files::jsonExcerpt(layer));
    go->setLayer(*index);
  }

  if (entry.contains("components")) {
    const json& list = entry["components"];
    if (!list.is_array()) throw LoadError(where + ".components: expected a list, got " + platform::files::jsonExcerpt(list));
    for (const json& c : list) {
      if (!c.is_object() || !c.contains("type")) throw LoadError(where + ".components: each entry needs a \"type\"");
      const std::string type = readString(c["type"], where + ".components.type");
      // A component that already exists, for instance from the prefab, is reused, so the entry
      // changes only the fields it names. The transform is not reused this way: its type goes to
      // the registry like a new one.
      Component* component = go->getComponent(type);
      if (!component || component == &go->transform()) {
        auto made = ComponentRegistry::global().create(type);
        if (!made) throw LoadError(where + "." + type + ": unknown component type \"" + type + "\"");
        component = &go->addComponent(std::move(made));
      }
      if (c.contains("enabled")) component->setEnabled(readAt<LoadError>(c["enabled"], where + "." + type + ".enabled", readBool));
      // Fields wait, because a reference may name an object further down the file that has not
      // been built yet.
      scope.pending.push_back({component, &c, where + "." + type});
    }
  }

  // For a prefab entry these children are added to those the prefab brought along.
  if (entry.contains("children")) {
    const json& children = entry["children"];
    if (!children.is_array()) throw LoadError(where + ".children: expected a list, got " + platform::files::jsonExcerpt(children));
    for (const json& child : children) buildObject(child, &go->transform(), scope, asset);
  }
  return *go;
}

GameObject& SceneLoader::buildPrefabInstance(const std::string& prefab, Transform* parent, Scope&, bool asset, const std::string& where) {
  // building_ lists the prefabs now under construction, outermost first. If a.json contains b.json
  // and that contains a.json, the message ends in "a.json -> b.json -> a.json".
  for (const std::string& open : building_)
    if (open == prefab) {
      std::string chain;
      for (const std::string& p : building_) chain += p + " -> ";
      throw LoadError(where + ": prefab cycle: " + chain + prefab);
    }
  const json& f = file(prefab);
  if (!f.is_object() || !f.contains("objects") || !f["objects"].is_array() || f["objects"].size() != 1)
    throw LoadError(prefab + ": a prefab needs \"objects\" with exactly one object");
  building_.push_back(prefab);
  Scope inner{prefab, {}, {}};
  GameObject& go = buildObject(f["objects"][0], parent, inner, asset);
  // Runs before the caller applies its own pending fields, so the entry's values win: a 10 from
  // the prefab becomes 20 if the entry says 20. The prefab is still in building_, so a field that
  // refers to its own file with "@" is reported as a cycle and does not recurse without end.
  applyFields(inner);
  building_.pop_back();
  return go;
}

void SceneLoader::applyFields(Scope& scope) {
  RefResolver resolver = [&](const std::string& text, const RefType& type) { return resolve(text, type, scope); };
  // Pending order is file order, so when one component is listed twice the later values win.
  // "type" and "enabled" were already handled in buildObject.
  for (auto& p : scope.pending)
    readFields([&](FieldVisitor& v) { p.component->fields(v); }, *p.values, p.where, resolver, {"type", "enabled"});
}

// Throws plain runtime_error without a place; toRef and readFields add the field and the path. The
// kind of id returned depends on what the field accepts: object, transform or component.
ObjectId SceneLoader::resolve(const std::string& text, const RefType& type, Scope& scope) {
  if (text.size() < 2 || (text[0] != '#' && text[0] != '@'))
    throw std::runtime_error("expected a reference \"#id\", \"#id/Type\" or \"@file\", got \"" + text + "\"");
  std::string target = text.substr(1), component;
  GameObject* go = nullptr;
  if (text[0] == '@') {
    // A file path has slashes of its own: a component name follows the ".json".
    const auto end = target.find(".json");
    // "@a/b.json/Boss" gives the target "a/b.json/Boss" with ".json" at 3; the slash at 8 splits
    // it into the file "a/b.json" and the component "Boss".
    if (end != std::string::npos && end + 5 < target.size() && target[end + 5] == '/') {
      component = target.substr(end + 6);
      target = target.substr(0, end + 5);
    }
    // Refers to the shared template, not to an instance placed in the scene.
    go = &prefabAsset(checkedPath(target, scope.file));
  } else {
    if (auto slash = target.find('/'); slash != std::string::npos) {
      component = target.substr(slash + 1);
      target = target.substr(0, slash);
    }
    auto it = scope.ids.find(target);
    if (it == scope.ids.end()) throw std::runtime_error("no object with id \"" + target + "\" in this file");
    go = it->second;
  }
  switch (type.target) {
    case RefType::Target::GameObject:
      if (!component.empty()) throw std::runtime_error("\"" + text + "\" names a component; a " + type.name + " is needed");
      return go->id();
    case RefType::Target::Transform:
      if (!component.empty()) throw std::runtime_error("\"" + text + "\" names a component; a Transform is needed");
      return go->transform().id();
    case RefType::Target::Component:
      if (!component.empty()) {
        Component* c = go->getComponent(component);
        if (!c) throw std::runtime_error("\"" + target + "\" has no " + component);
        if (!type.accepts(c)) throw std::runtime_error(component + " is not a " + type.name);
        return c->id();
      }
      // With no component named, the first one the field's type accepts is taken, so the order of
      // components matters here.
      for (auto& c : go->components())
        if (type.accepts(c.get())) return c->id();
      throw std::runtime_error("\"" + target + "\" has no " + type.name);
  }
  return {};
}

GameObject& SceneLoader::prefabAsset(const std::string& path) {
  // The cache holds ids, not pointers, so a template destroyed in the meantime is noticed and
  // built afresh.
  if (auto it = assets_.find(path); it != assets_.end())
    if (auto* go = static_cast<GameObject*>(Object::find(it->second))) return *go;
  Scope none{path, {}, {}};
  GameObject& go = buildPrefabInstance(path, nullptr, none, true, path);
  // Stored only after the build succeeded, so a half-built template is never handed out.
  assets_[path] = go.id();
  return go;
}

BuiltScene SceneLoader::buildScene(const std::string& rawPath) {
  // Drops ids left from earlier work, so that a failure here destroys only what this load made.
  created_.clear();
  try {
    const std::string path = checkedPath(rawPath, rawPath);
    const json& f = file(path);
    if (!f.is_object() || !f.contains("objects") || !f["objects"].is_array())
      throw LoadError(path + ": a scene needs an \"objects\" list");
    for (auto& [key, value] : f.items())
      if (key != "objects" && key != "name") throw LoadError(path + ": " + key + ": unknown field");
    BuiltScene scene;
    // Without a name the file's stem is used: "scenes/boss.json" gives "boss".
    scene.name = f.contains("name") ? readString(f["name"], path + ": name") : std::filesystem::path(path).stem().string();
    Scope scope{path, {}, {}};
    for (const json& entry : f["objects"]) scene.roots.push_back(&buildObject(entry, nullptr, scope, false));
    // Has to follow the loop over all roots, since fields in the first object may refer to the
    // last.
    applyFields(scope);
    created_.clear();
    return scene;
  } catch (...) {
    // Nothing half-built stays behind: neither the scene's objects nor templates made for it.
    for (ObjectId id : created_)
      if (auto* go = static_cast<GameObject*>(Object::find(id))) world_.destroyImmediate(*go);
    // Templates from earlier loads can still be found and keep their entries.
    std::erase_if(assets_, [](auto& a) { return !Object::find(a.second); });
    created_.clear();
    // A throw skips the pop_back in buildPrefabInstance; a leftover path would make the next load
    // of that prefab look like a cycle.
    building_.clear();
    throw;
  }
}

// Only LoadError becomes an empty result. Other exceptions pass through, after buildScene has
// cleaned up.
std::optional<BuiltScene> SceneLoader::loadScene(const std::string& path) {
  try {
    return buildScene(path);
  } catch (const LoadError& e) {
    platform::log::error("{}", e.what());
    return std::nullopt;
  }
}

// Throws LoadError to its caller and logs nothing. An empty scene list is an error too, and each
// path must lie inside the asset folder, though the scene files are not opened here.
std::vector<std::string> loadBuildList(const std::filesystem::path& assetRoot) {
  std::string error;
  auto parsed = platform::files::readJsonFile(assetRoot / "build.json", error);
  if (!parsed) throw LoadError("build.json: " + error);
  const json& f = *parsed;
  if (!f.is_object() || !f.contains("scenes") || !f["scenes"].is_array() || f["scenes"].empty())
    throw LoadError("build.json: scenes: expected a list of scene files");
  std::vector<std::string> scenes;
  for (const json& s : f["scenes"]) scenes.push_back(checkedPath(readString(s, "build.json: scenes"), "build.json: scenes"));
  return scenes;
}

void installScenes(World& world, const std::filesystem::path& assetRoot,
                   std::function<std::optional<int>(const std::string&)> layerByName) {
  auto& manager = world.sceneManager();
  // Comes first, so a bad build.json throws before any builder is installed.
  manager.setBuildList(loadBuildList(assetRoot));
  auto loader = std::make_shared<SceneLoader>(world, assetRoot, std::move(layerByName));
  // The captured shared_ptr keeps the loader alive as long as the builder, and with it the parsed
  // files and templates that later loads reuse.
  manager.setBuilder([loader](World&, const std::string& path) { return loader->loadScene(path); });
}

}  // namespace engine
