/*
 * Gives each parameter kind a readable phrase; a value outside the enum matches no case and yields
 * "?".
 */
#include "engine/core/Methods.hpp"

namespace engine {

const char* paramKindName(ParamKind kind) {
  switch (kind) {
    case ParamKind::None: return "no argument";
    case ParamKind::Int: return "a whole number";
    case ParamKind::Float: return "a number";
    case ParamKind::String: return "a string";
    case ParamKind::Bool: return "true or false";
    case ParamKind::Object: return "an object reference";
  }
  return "?";
}

}  // namespace engine
