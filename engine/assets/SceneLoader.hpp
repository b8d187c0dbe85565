#pragma once
// Builds scene and prefab files (JSON) into staged objects.
//
//   { "name": "Level 1", "objects": [ { "id": "boss", "name": "Boss", "position": [0, 42, 0.5],
//       "rotation": [0, 180, 0], "prefab": "prefabs/boss.json",
//       "components": [ { "type": "BossCtrl", "health": 5, "target": "#leader/PlayerController" } ],
//       "children": [ ... ] } ] }
//
// References: "#id" (an object or its transform), "#id/Type" (a component on it), "@file" (a
// prefab kept as a template, for spawners). Ids are local to their file. A prefab file has
// exactly one top object. Nothing is half-built: on the first error every object made so far
// is removed and the error is one line, "FILE: OBJECT.COMPONENT.FIELD: what is wrong".
#include "engine/core/Fields.hpp"
#include "engine/core/SceneManager.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;

class SceneLoader {
public:
  // layerByName reads layer names in files ("layer": "Crowd"); plain numbers always work.
  SceneLoader(World& world, std::filesystem::path assetRoot,
              std::function<std::optional<int>(const std::string&)> layerByName = {});

  // Staged objects of the scene, or nothing after logging the error line.
  std::optional<BuiltScene> loadScene(const std::string& path);
  // The same, throwing LoadError instead of logging.
  BuiltScene buildScene(const std::string& path);
  // A prefab kept as a template (built once per path); throws LoadError.
  GameObject& prefabAsset(const std::string& path);

  const std::filesystem::path& assetRoot() const { return root_; }

private:
  struct Scope;
  const nlohmann::json& file(const std::string& path);
  GameObject& buildObject(const nlohmann::json& entry, Transform* parent, Scope& scope, bool asset);
  GameObject& buildPrefabInstance(const std::string& prefab, Transform* parent, Scope& outer, bool asset, const std::string& where);
  void applyFields(Scope& scope);
  ObjectId resolve(const std::string& text, const RefType& type, Scope& scope);

  std::function<std::optional<int>(const std::string&)> layerByName_;
  World& world_;
  std::filesystem::path root_;
  std::map<std::string, nlohmann::json> files_;
  std::map<std::string, ObjectId> assets_;
  std::vector<std::string> building_;  // prefab files being built, to catch cycles
  std::vector<ObjectId> created_;      // root objects made by the load under way
};

// The scene files by build index, from assets/build.json: { "scenes": ["scenes/boot.json", ...] }.
std::vector<std::string> loadBuildList(const std::filesystem::path& assetRoot);

// Gives the world's scene manager the build list and a builder reading from assetRoot.
void installScenes(World& world, const std::filesystem::path& assetRoot,
                   std::function<std::optional<int>(const std::string&)> layerByName = {});

}  // namespace engine
