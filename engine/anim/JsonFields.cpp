/*
 * Fills an object's fields from a JSON object, using field descriptions supplied by the caller's
 * callback. readJsonFields() first collects the descriptions, then finds one for each key and
 * passes it to read(), which checks the value and writes through the description's untyped
 * pointer. Bad values travel as BadValue exceptions inside this code and come out as a returned
 * message; an empty string means success. Record lists call readJsonFields() again for each
 * element, so messages nest.
 */
#include "engine/anim/JsonFields.hpp"

#include "engine/core/Transform.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;

// Copies each description, pointer included, so the object being filled must stay in place until
// reading ends.
struct Collector final : FieldVisitor {
  std::vector<FieldDesc> fields;
  void visit(const FieldDesc& f) override { fields.push_back(f); }
};

struct BadValue {
  std::string what;
};

float number(const json& v) {
  if (!v.is_number()) throw BadValue{"expected a number"};
  const double d = v.get<double>();
  if (!std::isfinite(d)) throw BadValue{"expected a finite number"};
  return static_cast<float>(d);
}

int integer(const json& v) {
  if (!v.is_number_integer()) throw BadValue{"expected an integer"};
  const auto i = v.get<long long>();
  if (i < INT32_MIN || i > INT32_MAX) throw BadValue{"integer out of range"};
  return static_cast<int>(i);
}

// Both bounds are inclusive; equal ones ask for an exact length and get the shorter message.
std::vector<float> numbers(const json& v, std::size_t min, std::size_t max) {
  if (!v.is_array() || v.size() < min || v.size() > max)
    throw BadValue{min == max ? fmt::format("expected an array of {} numbers", min)
                              : fmt::format("expected an array of {} to {} numbers", min, max)};
  std::vector<float> out;
  for (auto& e : v) out.push_back(number(e));
  return out;
}

template <class T, class F>
std::vector<T> list(const json& v, F&& each) {
  if (!v.is_array()) throw BadValue{"expected an array"};
  std::vector<T> out;
  for (auto& e : v) out.push_back(each(e));
  return out;
}

// Each cast relies on kind naming the true type behind f.value. Values are converted before they
// are assigned, so a bad one leaves that field unchanged; a record list is the exception, since it
// is resized first.
void read(const FieldDesc& f, const json& v) {
  switch (f.kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) throw BadValue{"expected true or false"};
      *static_cast<bool*>(f.value) = v.get<bool>();
      break;
    case FieldKind::Int: *static_cast<int*>(f.value) = integer(v); break;
    case FieldKind::Float: *static_cast<float*>(f.value) = number(v); break;
    case FieldKind::Double:
      if (!v.is_number() || !std::isfinite(v.get<double>())) throw BadValue{"expected a finite number"};
      *static_cast<double*>(f.value) = v.get<double>();
      break;
    case FieldKind::String:
      if (!v.is_string()) throw BadValue{"expected a string"};
      *static_cast<std::string*>(f.value) = v.get<std::string>();
      break;
    case FieldKind::Vec2: {
      auto n = numbers(v, 2, 2);
      *static_cast<glm::vec2*>(f.value) = {n[0], n[1]};
      break;
    }
    case FieldKind::Vec3: {
      auto n = numbers(v, 3, 3);
      *static_cast<glm::vec3*>(f.value) = {n[0], n[1], n[2]};
      break;
    }
    case FieldKind::Quat: {  // Euler degrees, as in scene files
      auto n = numbers(v, 3, 3);
      *static_cast<glm::quat*>(f.value) = eulerDegrees({n[0], n[1], n[2]});
      break;
    }
    // Three numbers give an opaque colour, as alpha falls back to 1: [1, 0, 0] is stored as 1, 0,
    // 0, 1.
    case FieldKind::Color: {
      auto n = numbers(v, 3, 4);
      *static_cast<Color*>(f.value) = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
      break;
    }
    case FieldKind::IntList: *static_cast<std::vector<int>*>(f.value) = list<int>(v, integer); break;
    case FieldKind::FloatList: *static_cast<std::vector<float>*>(f.value) = list<float>(v, number); break;
    case FieldKind::StringList:
      *static_cast<std::vector<std::string>*>(f.value) = list<std::string>(v, [](const json& e) {
        if (!e.is_string()) throw BadValue{"expected an array of strings"};
        return e.get<std::string>();
      });
      break;
    case FieldKind::Vec3List:
      *static_cast<std::vector<glm::vec3>*>(f.value) = list<glm::vec3>(v, [](const json& e) {
        auto n = numbers(e, 3, 3);
        return glm::vec3(n[0], n[1], n[2]);
      });
      break;
    case FieldKind::Enum: {
      if (!v.is_string()) throw BadValue{"expected one of the names"};
      // The field stores the position in enumNames: with names a, b, c, the value "b" writes 1.
      int index = 0;
      for (const char* name : *f.enumNames) {
        if (v.get<std::string>() == name) {
          *static_cast<int*>(f.value) = index;
          return;
        }
        ++index;
      }
      std::string names;
      for (const char* name : *f.enumNames) names += (names.empty() ? "" : ", ") + std::string(name);
      throw BadValue{fmt::format("\"{}\" is not one of {}", v.get<std::string>(), names)};
    }
    case FieldKind::RecordList: {
      if (!v.is_array()) throw BadValue{"expected an array"};
      // Resizing comes first because the loop below fills the elements in place by index. A bad
      // value in the second element gives a message such as "[1].speed: expected a number".
      f.records->resize(f.value, v.size());
      for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string error = readJsonFields(v[i], [&](FieldVisitor& each) { f.records->fields(f.value, i, each); });
        if (!error.empty()) throw BadValue{fmt::format("[{}].{}", i, error)};
      }
      break;
    }
    case FieldKind::Ref:
    case FieldKind::RefList:
    case FieldKind::Event: throw BadValue{"scene references cannot be set here; set them from code"};
  }
}

}  // namespace

// Fields without a key keep their values. Reading stops at the first error and what was written
// before it stays, so on failure the object may be half filled.
std::string readJsonFields(const json& values, const std::function<void(FieldVisitor&)>& listFields) {
  if (!values.is_object()) return "fields: expected an object of field names and values";
  Collector collector;
  listFields(collector);
  for (auto& [key, value] : values.items()) {
    const FieldDesc* field = nullptr;
    for (auto& f : collector.fields)
      if (key == f.name) field = &f;
    if (!field) return fmt::format("{}: no such field", key);
    try {
      read(*field, value);
    } catch (const BadValue& bad) {
      return fmt::format("{}: {}", key, bad.what);
    }
  }
  return {};
}

}  // namespace engine
