#pragma once
// Field reflection: each component names its public fields once, in fields(FieldVisitor&).
// That one list serves scene loading, Instantiate's copy and reference remap, and the dump.
#include "engine/core/Color.hpp"
#include "engine/core/Ref.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Event;

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Quat, Color, Ref, RefList, IntList, FloatList, StringList, Vec3List, Event, Enum, Double, RecordList };

// What a reference field accepts, so that loaders can check targets and resolve "#id" alone.
struct RefType {
  const char* name;                  // the referenced class, for messages
  bool (*accepts)(const Object*);    // is this object a T?
  enum class Target { GameObject, Transform, Component } target;
};

// Type-erased access to a std::vector<Ref<T>>.
struct RefListOps {
  std::size_t (*size)(void* list);
  void (*resize)(void* list, std::size_t n);
  ObjectId& (*at)(void* list, std::size_t i);
};

class FieldVisitor;

// Type-erased access to a std::vector<R> of plain records that list their own fields.
struct RecordListOps {
  std::size_t (*size)(const void* list);
  void (*resize)(void* list, std::size_t n);
  void (*fields)(void* list, std::size_t i, FieldVisitor& v);
  void (*assign)(void* dst, const void* src);
};

struct FieldDesc {
  const char* name;
  FieldKind kind;
  void* value;
  const RefType* refType = nullptr;      // Ref, RefList
  const RefListOps* refList = nullptr;   // RefList
  const std::initializer_list<const char*>* enumNames = nullptr;  // Enum (value is an int)
  const RecordListOps* records = nullptr;  // RecordList
};

class GameObject;
class Transform;
class Component;

template <class T>
const RefType& refTypeOf() {
  static const RefType type{
      T::kTypeName.data(),
      [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; },
      std::is_same_v<T, GameObject>  ? RefType::Target::GameObject
      : std::is_same_v<T, Transform> ? RefType::Target::Transform
                                     : RefType::Target::Component};
  return type;
}

template <class T>
const RefListOps& refListOpsOf() {
  static const RefListOps ops{
      [](void* l) { return static_cast<std::vector<Ref<T>>*>(l)->size(); },
      [](void* l, std::size_t n) { static_cast<std::vector<Ref<T>>*>(l)->resize(n); },
      [](void* l, std::size_t i) -> ObjectId& { return (*static_cast<std::vector<Ref<T>>*>(l))[i].idSlot(); }};
  return ops;
}

template <class R>
const RecordListOps& recordListOpsOf();

// A record that can be a list element of a field: it names its own fields.
template <class R>
concept FieldRecord = requires(R& r, FieldVisitor& v) { r.fields(v); };

class FieldVisitor {
public:
  virtual ~FieldVisitor() = default;
  virtual void visit(const FieldDesc& field) = 0;

  void field(const char* name, bool& v) { visit({name, FieldKind::Bool, &v}); }
  void field(const char* name, int& v) { visit({name, FieldKind::Int, &v}); }
  void field(const char* name, float& v) { visit({name, FieldKind::Float, &v}); }
  void field(const char* name, double& v) { visit({name, FieldKind::Double, &v}); }  // money, where float rounding shows
  void field(const char* name, std::string& v) { visit({name, FieldKind::String, &v}); }
  void field(const char* name, glm::vec2& v) { visit({name, FieldKind::Vec2, &v}); }
  void field(const char* name, glm::vec3& v) { visit({name, FieldKind::Vec3, &v}); }
  void field(const char* name, glm::quat& v) { visit({name, FieldKind::Quat, &v}); }
  void field(const char* name, Color& v) { visit({name, FieldKind::Color, &v}); }
  void field(const char* name, std::vector<int>& v) { visit({name, FieldKind::IntList, &v}); }
  void field(const char* name, std::vector<float>& v) { visit({name, FieldKind::FloatList, &v}); }
  void field(const char* name, std::vector<std::string>& v) { visit({name, FieldKind::StringList, &v}); }
  void field(const char* name, std::vector<glm::vec3>& v) { visit({name, FieldKind::Vec3List, &v}); }
  void field(const char* name, Event& v) { visit({name, FieldKind::Event, &v}); }

  template <class T>
  void field(const char* name, Ref<T>& v) {
    visit({name, FieldKind::Ref, &v.idSlot(), &refTypeOf<T>()});
  }
  template <class T>
  void field(const char* name, std::vector<Ref<T>>& v) {
    visit({name, FieldKind::RefList, &v, &refTypeOf<T>(), &refListOpsOf<T>()});
  }
  template <FieldRecord R>
  void field(const char* name, std::vector<R>& v) {
    visit({name, FieldKind::RecordList, &v, nullptr, nullptr, nullptr, &recordListOpsOf<R>()});
  }
  // An enum stored as its int value; the names (in value order) are what files use.
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  void field(const char* name, E& v, const std::initializer_list<const char*>& names) {
    static_assert(sizeof(E) == sizeof(int));
    visit({name, FieldKind::Enum, &v, nullptr, nullptr, &names});
  }
};

template <class R>
const RecordListOps& recordListOpsOf() {
  static const RecordListOps ops{
      [](const void* l) { return static_cast<const std::vector<R>*>(l)->size(); },
      [](void* l, std::size_t n) { static_cast<std::vector<R>*>(l)->resize(n); },
      [](void* l, std::size_t i, FieldVisitor& v) { (*static_cast<std::vector<R>*>(l))[i].fields(v); },
      [](void* dst, const void* src) { *static_cast<std::vector<R>*>(dst) = *static_cast<const std::vector<R>*>(src); }};
  return ops;
}

}  // namespace engine
