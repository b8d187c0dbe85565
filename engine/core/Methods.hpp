#pragma once
// Methods callable by name (delayed invokes and scene-bound events).
// A component lists them in methods(MethodVisitor&), with no parameter or with one of the kinds
// a scene file can give (int, float, string, bool, an object or component pointer):
//   v.method("win", [this] { win(); });
//   v.method("FBRewardedVideoAd", [this](const std::string& type) { FBRewardedVideoAd(type); });
#include "engine/core/Fields.hpp"
#include "engine/core/Object.hpp"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

// The one static argument of a bound call; the alternative's index is its ParamKind.
using MethodArgument = std::variant<std::monostate, int, float, std::string, bool, ObjectId>;
enum class ParamKind { None, Int, Float, String, Bool, Object };

const char* paramKindName(ParamKind kind);  // "no argument", "a whole number", ...

struct MethodSignature {
  std::string name;
  ParamKind param = ParamKind::None;
  const RefType* refType = nullptr;  // Object: what the pointer accepts
};

namespace detail {
template <class F>
struct ParamOf : ParamOf<decltype(&F::operator())> {};
template <class C, class R>
struct ParamOf<R (C::*)() const> {
  using type = void;
};
template <class C, class R, class A>
struct ParamOf<R (C::*)(A) const> {
  using type = std::remove_cvref_t<A>;
};
template <class C, class R>
struct ParamOf<R (C::*)()> : ParamOf<R (C::*)() const> {};
template <class C, class R, class A>
struct ParamOf<R (C::*)(A)> : ParamOf<R (C::*)(A) const> {};
}  // namespace detail

class MethodVisitor {
public:
  // Calls the method named `target` with `argument` when it is listed and takes that kind.
  MethodVisitor(std::string_view target, const MethodArgument& argument) : target_(target), argument_(&argument) {}
  // Only collects the signatures.
  MethodVisitor() : listing_(true) {}

  template <class F>
  void method(std::string_view name, F&& fn) {
    using P = typename detail::ParamOf<std::remove_cvref_t<F>>::type;
    if (listing_) {
      signatures_.push_back({std::string(name), kindOf<P>(), refTypeFor<P>()});
      return;
    }
    if (found_ || name != target_) return;
    found_ = true;
    if (argument_->index() != static_cast<std::size_t>(kindOf<P>())) return;
    matched_ = true;
    if constexpr (std::is_void_v<P>) {
      fn();
    } else if constexpr (std::is_pointer_v<P>) {
      // A destroyed object arrives as null, as a missing one would.
      Object* o = Object::find(std::get<ObjectId>(*argument_));
      fn(o && refTypeFor<P>()->accepts(o) ? static_cast<P>(o) : nullptr);
    } else if constexpr (std::is_same_v<P, std::string_view>) {
      fn(std::string_view(std::get<std::string>(*argument_)));
    } else {
      fn(std::get<P>(*argument_));
    }
  }

  bool found() const { return found_; }
  bool matched() const { return matched_; }  // found, and took the argument's kind
  const std::vector<MethodSignature>& signatures() const { return signatures_; }

private:
  template <class P>
  static constexpr ParamKind kindOf() {
    if constexpr (std::is_void_v<P>) return ParamKind::None;
    else if constexpr (std::is_same_v<P, int>) return ParamKind::Int;
    else if constexpr (std::is_same_v<P, float>) return ParamKind::Float;
    else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) return ParamKind::String;
    else if constexpr (std::is_same_v<P, bool>) return ParamKind::Bool;
    else {
      static_assert(std::is_pointer_v<P> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<P>>>,
                    "a bound method takes nothing, an int, a float, a string, a bool or an object pointer");
      return ParamKind::Object;
    }
  }
  template <class P>
  static const RefType* refTypeFor() {
    if constexpr (std::is_pointer_v<P>) return &refTypeOf<std::remove_cv_t<std::remove_pointer_t<P>>>();
    else return nullptr;
  }

  std::string_view target_;
  const MethodArgument* argument_ = nullptr;
  bool listing_ = false;
  bool found_ = false;
  bool matched_ = false;
  std::vector<MethodSignature> signatures_;
};

}  // namespace engine
