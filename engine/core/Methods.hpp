#pragma once
// Methods callable by name (delayed invokes and scene-bound events).
// A component lists them in methods(MethodVisitor&): v.method("win", [this] { win(); });
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MethodVisitor {
public:
  // Calls the method named `target` when it is listed.
  explicit MethodVisitor(std::string_view target) : target_(target) {}
  // Only collects the names.
  MethodVisitor() : listing_(true) {}

  template <class F>
  void method(std::string_view name, F&& fn) {
    if (listing_) {
      names_.emplace_back(name);
    } else if (!found_ && name == target_) {
      found_ = true;
      fn();
    }
  }

  bool found() const { return found_; }
  const std::vector<std::string>& names() const { return names_; }

private:
  std::string_view target_;
  bool listing_ = false;
  bool found_ = false;
  std::vector<std::string> names_;
};

}  // namespace engine
