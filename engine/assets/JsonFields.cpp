/*
 * Moves field values between JSON and C++ objects through the FieldVisitor interface: an object
 * lists its fields, and Reader or Writer casts each FieldDesc's value pointer according to its
 * kind. The value readers throw BadValue without a place; readFields puts the path and field name
 * in front and throws LoadError. Nested records go through readFields again, so each level adds
 * its own part of the path. Keys that no listed field claimed are reported after the visit. Writer
 * does the reverse.
 */
#include "engine/assets/JsonFields.hpp"

#include "engine/assets/JsonValues.hpp"
#include "engine/assets/LoadError.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

#include <cmath>
#include <set>

namespace engine {
namespace {

using nlohmann::json;

// Builds the whole list before the caller assigns it, so a bad element leaves the field's old list
// in place. An empty JSON list gives an empty vector.
template <class T, class F>
std::vector<T> toList(const json& v, F&& one) {
  if (!v.is_array()) expected("a list", v);
  std::vector<T> out;
  out.reserve(v.size());
  for (auto& e : v) out.push_back(one(e));
  return out;
}

// null clears the reference. Whatever the resolver throws leaves here as BadValue, because
// readFields catches only that type and would otherwise not add the field's name. This includes a
// LoadError from building an "@file" prefab.
ObjectId toRef(const json& v, const RefType& type, const RefResolver& resolve) {
  if (v.is_null()) return {};
  if (!v.is_string()) expected("a reference \"#id\", \"#id/Type\" or \"@file\"", v);
  try {
    return resolve(v.get<std::string>(), type);
  } catch (const BadValue&) {
    throw;
  } catch (const std::exception& e) {
    throw BadValue(e.what());
  }
}

// The method a listener names, on its target component or the target object's first component
// that has it.
MethodSignature boundMethod(ObjectId target, const std::string& method) {
  Object* o = Object::find(target);
  // A component target is asked alone: if it lacks the method, its sibling components are not
  // tried.
  if (auto* c = dynamic_cast<Component*>(o)) {
    if (auto m = c->findMethod(method)) return *m;
    throw BadValue(std::string(c->typeName()) + " has no method \"" + method + "\"");
  }
  // Components are tried in list order, so the first match wins. If find gave null, both casts
  // give null too and the throw below reports it.
  if (auto* go = dynamic_cast<GameObject*>(o))
    for (auto& c : go->components())
      if (auto m = c->findMethod(method)) return *m;
  throw BadValue("no component of the target has a method \"" + method + "\"");
}

// The method's parameter type decides how the value is read, not the look of the JSON: 3 is stored
// as a float for a Float parameter. An Object parameter must have refType set, since it is
// dereferenced here.
MethodArgument toArgument(const json& v, const MethodSignature& m, const RefResolver& resolve) {
  switch (m.param) {
    case ParamKind::None: break;
    case ParamKind::Int: return readInt(v);
    case ParamKind::Float: return readFloat(v);
    case ParamKind::String: return readString(v);
    case ParamKind::Bool: return readBool(v);
    case ParamKind::Object: return toRef(v, *m.refType, resolve);
  }
  return {};
}

Event::Binding toBinding(const json& v, const RefResolver& resolve) {
  // Accepts any component; whether it suits the listener is decided later by boundMethod.
  static const RefType anyObject{"Object", [](const Object*) { return true; }, RefType::Target::Component};
  const char* shape = "a listener {\"target\": \"#id/Type\", \"method\": \"name\"(, \"argument\": value)}";
  // The size test catches extra or misspelt keys: target, method and "argumnt" make 3 entries
  // where 2 are expected. With a real "argument" exactly 3 are needed.
  if (!v.is_object() || !v.contains("target") || !v.contains("method") || v.size() != 2u + v.contains("argument"))
    expected(shape, v);
  // "#id" alone names the object: its first component with the method answers.
  const std::string target = readString(v["target"]);
  ObjectId id;
  try {
    // "#door/Door" resolves to that component's id, while "#door" resolves to the object's id, and
    // boundMethod then searches its components.
    id = resolve(target, target.find('/') == std::string::npos ? refTypeOf<GameObject>() : anyObject);
  } catch (const std::exception& e) {
    throw BadValue(e.what());
  }
  const std::string method = readString(v["method"]);
  const MethodSignature m = boundMethod(id, method);
  // True in both wrong cases: a method without a parameter that was given an argument, and a
  // method with a parameter that was given none.
  if ((m.param == ParamKind::None) == v.contains("argument"))
    throw BadValue(method + " takes " + paramKindName(m.param) + (v.contains("argument") ? ", got " + describe(v["argument"]) : ""));
  return {id, method, v.contains("argument") ? toArgument(v["argument"], m, resolve) : MethodArgument{}};
}

// Holds references to the JSON and the resolver, so it must not outlive the readFields call that
// makes it.
class Reader final : public FieldVisitor {
public:
  Reader(const json& values, const RefResolver& resolve) : values_(values), resolve_(resolve) {}

  void visit(const FieldDesc& f) override {
    auto it = values_.find(f.name);
    // A field missing from the file keeps its present value, be it a default or one set earlier by
    // a prefab.
    if (it == values_.end()) return;
    // Both are recorded before the value is read, so that current() names the failing field if a
    // reader throws.
    seen_.insert(f.name);
    current_ = f.name;
    const json& v = *it;
    switch (f.kind) {
      case FieldKind::Bool: *static_cast<bool*>(f.value) = readBool(v); break;
      case FieldKind::Int: *static_cast<int*>(f.value) = readInt(v); break;
      case FieldKind::Float: *static_cast<float*>(f.value) = readFloat(v); break;
      case FieldKind::Double: *static_cast<double*>(f.value) = readDouble(v); break;
      case FieldKind::String: *static_cast<std::string*>(f.value) = readString(v); break;
      case FieldKind::Vec2: *static_cast<glm::vec2*>(f.value) = readVec2(v); break;
      case FieldKind::Vec3: *static_cast<glm::vec3*>(f.value) = readVec3(v); break;
      // Files hold rotations as three Euler angles in degrees, not as four quaternion components.
      case FieldKind::Quat: *static_cast<glm::quat*>(f.value) = eulerDegrees(readVec3(v)); break;
      case FieldKind::Color: *static_cast<Color*>(f.value) = readColor(v); break;
      case FieldKind::IntList: *static_cast<std::vector<int>*>(f.value) = toList<int>(v, readInt); break;
      case FieldKind::FloatList: *static_cast<std::vector<float>*>(f.value) = toList<float>(v, readFloat); break;
      case FieldKind::StringList: *static_cast<std::vector<std::string>*>(f.value) = toList<std::string>(v, readString); break;
      case FieldKind::Vec3List: *static_cast<std::vector<glm::vec3>*>(f.value) = toList<glm::vec3>(v, readVec3); break;
      // The stored number is the position of the name in enumNames: with names Idle, Run the text
      // "Run" stores 1. The match is case-sensitive, and a JSON number is refused.
      case FieldKind::Enum: {
        const auto& names = *f.enumNames;
        int index = 0;
        for (const char* n : names) {
          if (v.is_string() && v.get<std::string>() == n) {
            *static_cast<int*>(f.value) = index;
            return;
          }
          ++index;
        }
        std::string options;
        for (const char* n : names) options += (options.empty() ? "" : ", ") + std::string(n);
        throw BadValue("expected one of " + options + ", got " + describe(v));
      }
      case FieldKind::Ref: *static_cast<ObjectId*>(f.value) = toRef(v, *f.refType, resolve_); break;
      case FieldKind::RefList: {
        if (!v.is_array()) expected("a list of references", v);
        // Sized first, because at() writes into slots that must already exist.
        f.refList->resize(f.value, v.size());
        for (std::size_t i = 0; i < v.size(); ++i) f.refList->at(f.value, i) = toRef(v[i], *f.refType, resolve_);
        break;
      }
      case FieldKind::RecordList: {
        if (!v.is_array()) expected("a list", v);
        f.records->resize(f.value, v.size());
        // Each record is read as an object of its own, with its index as the place. A bad "delay"
        // in record 1 of "waves" throws "[1].delay: ..." as LoadError; turned into BadValue here,
        // it is caught by the outer readFields and ends as "WHERE.waves: [1].delay: ...".
        for (std::size_t i = 0; i < v.size(); ++i) try {
            readFields([&](FieldVisitor& each) { f.records->fields(f.value, i, each); }, v[i], "[" + std::to_string(i) + "]",
                       resolve_);
          } catch (const LoadError& e) {
            throw BadValue(e.what());
          }
        break;
      }
      case FieldKind::Event: {
        auto& event = *static_cast<Event*>(f.value);
        // Replaces the listeners the event had; they are not added to. The assignment happens only
        // after every listener has been read.
        event.bindings() = toList<Event::Binding>(v, [&](const json& e) { return toBinding(e, resolve_); });
        break;
      }
    }
  }

  const std::set<std::string>& seen() const { return seen_; }
  const std::string& current() const { return current_; }

private:
  const json& values_;
  const RefResolver& resolve_;
  std::set<std::string> seen_;
  std::string current_;
};

class Writer final : public FieldVisitor {
public:
  Writer(json& out, const std::function<std::string(ObjectId)>& describe) : out_(out), describe_(describe) {}

  void visit(const FieldDesc& f) override {
    // An empty id becomes null without asking describe_, and toRef reads null back as an empty id.
    auto ref = [&](ObjectId id) -> json { return id ? json(describe_(id)) : json(nullptr); };
    auto vec3 = [](const glm::vec3& v) { return json::array({v.x, v.y, v.z}); };
    json& o = out_[f.name];
    switch (f.kind) {
      case FieldKind::Bool: o = *static_cast<bool*>(f.value); break;
      case FieldKind::Int: o = *static_cast<int*>(f.value); break;
      case FieldKind::Float: o = *static_cast<float*>(f.value); break;
      case FieldKind::Double: o = *static_cast<double*>(f.value); break;
      case FieldKind::String: o = *static_cast<std::string*>(f.value); break;
      case FieldKind::Vec2: {
        auto& v = *static_cast<glm::vec2*>(f.value);
        o = json::array({v.x, v.y});
        break;
      }
      case FieldKind::Vec3: o = vec3(*static_cast<glm::vec3*>(f.value)); break;
      case FieldKind::Quat: {
        glm::vec3 e = toEulerDegrees(*static_cast<glm::quat*>(f.value));
        // Rounds to thousandths so that conversion noise stays out of the output: 89.99999 becomes
        // 90.
        for (int i = 0; i < 3; ++i) e[i] = std::round(e[i] * 1000.0f) / 1000.0f + 0.0f;  // no "-0"
        o = vec3(e);
        break;
      }
      case FieldKind::Color: {
        auto& c = *static_cast<Color*>(f.value);
        o = json::array({c.r, c.g, c.b, c.a});
        break;
      }
      case FieldKind::IntList: o = *static_cast<std::vector<int>*>(f.value); break;
      case FieldKind::FloatList: o = *static_cast<std::vector<float>*>(f.value); break;
      case FieldKind::StringList: o = *static_cast<std::vector<std::string>*>(f.value); break;
      case FieldKind::Vec3List: {
        o = json::array();
        for (auto& v : *static_cast<std::vector<glm::vec3>*>(f.value)) o.push_back(vec3(v));
        break;
      }
      case FieldKind::Enum: {
        const int value = *static_cast<int*>(f.value);
        const auto& names = *f.enumNames;
        // A value outside the name list is written as its plain number, so the output still shows
        // it.
        o = value >= 0 && static_cast<std::size_t>(value) < names.size() ? json(names.begin()[value]) : json(value);
        break;
      }
      case FieldKind::Ref: o = ref(*static_cast<ObjectId*>(f.value)); break;
      case FieldKind::RefList: {
        o = json::array();
        for (std::size_t i = 0; i < f.refList->size(f.value); ++i) o.push_back(ref(f.refList->at(f.value, i)));
        break;
      }
      case FieldKind::RecordList: {
        o = json::array();
        // Mirrors the reading side: every record becomes a separate object made by a nested
        // writeFields.
        for (std::size_t i = 0; i < f.records->size(f.value); ++i)
          o.push_back(writeFields([&](FieldVisitor& each) { f.records->fields(f.value, i, each); }, describe_));
        break;
      }
      case FieldKind::Event: {
        o = json::array();
        for (auto& b : static_cast<Event*>(f.value)->bindings()) {
          json listener{{"target", ref(b.target)}, {"method", b.method}};
          // References are written as text through ref. A listener without an argument gets no
          // "argument" key, which is the form toBinding requires for a method that takes none.
          std::visit([&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, ObjectId>) listener["argument"] = ref(a);
            else if constexpr (!std::is_same_v<A, std::monostate>) listener["argument"] = a;
          }, b.argument);
          o.push_back(std::move(listener));
        }
        break;
      }
    }
  }

private:
  json& out_;
  const std::function<std::string(ObjectId)>& describe_;
};

}  // namespace

// The visit has to come before the search for unknown keys, because only the visit reveals which
// names exist. Known fields have therefore already been written when an unknown key throws.
void readFields(const std::function<void(FieldVisitor&)>& visit, const json& values, const std::string& where,
                const RefResolver& resolve, std::initializer_list<const char*> skip) {
  if (!values.is_object()) throw LoadError(where + ": expected an object of fields, got " + describe(values));
  Reader reader(values, resolve);
  try {
    visit(reader);
  } catch (const BadValue& e) {
    throw LoadError(where + "." + reader.current() + ": " + e.what());
  }
  for (auto& [key, value] : values.items()) {
    bool skipped = false;
    // Skipped keys count as known even though no field claims them; the caller handles them
    // itself.
    for (const char* s : skip) skipped = skipped || key == s;
    if (!skipped && !reader.seen().count(key)) throw LoadError(where + "." + key + ": unknown field");
  }
}

json writeFields(const std::function<void(FieldVisitor&)>& visit, const std::function<std::string(ObjectId)>& describe) {
  // Starts as an object so that a type without fields gives {} and not null.
  json out = json::object();
  Writer writer(out, describe);
  visit(writer);
  return out;
}

}  // namespace engine
