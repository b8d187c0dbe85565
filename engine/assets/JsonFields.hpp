#pragma once
// Reads reflected fields from a JSON object and writes them back (for the dump).
// Strict: an unknown key or a value of the wrong type is an error naming the field.
#include "engine/core/Fields.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace engine {

// Turns a reference text ("#id", "#id/Type", "@prefabs/x.json") into an object id of the
// accepted type, or throws a plain message (the caller adds where it happened).
using RefResolver = std::function<ObjectId(const std::string& text, const RefType& type)>;

// Calls `visit` with a visitor that fills the fields named in `values`. `where` prefixes errors
// ("scenes/a.json: Boss.BossCtrl"). Keys listed in `skip` are left for the caller.
void readFields(const std::function<void(FieldVisitor&)>& visit, const nlohmann::json& values, const std::string& where,
                const RefResolver& resolve, std::initializer_list<const char*> skip = {});

// Field values as JSON; references through `describe` (a path like "#Boss/BossCtrl").
nlohmann::json writeFields(const std::function<void(FieldVisitor&)>& visit,
                           const std::function<std::string(ObjectId)>& describe);

}  // namespace engine
