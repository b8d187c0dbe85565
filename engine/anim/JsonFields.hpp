#pragma once
// Writes JSON values into the fields an object lists through a FieldVisitor.
// Kept to this one function so it can give way to the scene loader's reader.
#include "engine/core/Fields.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace engine {

// `values` is an object of field name -> value. Returns "" on success, else
// "FIELD: what is wrong" for the first bad entry (unknown fields are errors).
std::string readJsonFields(const nlohmann::json& values, const std::function<void(FieldVisitor&)>& listFields);

}  // namespace engine
