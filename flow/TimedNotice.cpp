/*
 * Shows a notice and starts a timed sequence to hide it; each sequence carries the number of the
 * show() call that began it.
 */
#include "flow/TimedNotice.hpp"

#include "engine/core/GameObject.hpp"

void TimedNotice::fields(engine::FieldVisitor& v) {
  v.field("notice", notice);
  v.field("seconds", seconds);
}

void TimedNotice::methods(engine::MethodVisitor& v) { v.method("show", [this] { show(); }); }

void TimedNotice::show() {
  if (!notice) return;
  notice->setActive(true);
  startSequence(hideLater(++shown_));
}

engine::Sequence TimedNotice::hideLater(int showing) {
  co_await engine::seconds(seconds);
  // With 2.5 seconds and calls at 0 and 1, the first sequence wakes at 2.5, finds shown_ at 2 and
  // does nothing; the second hides the notice at 3.5.
  if (showing == shown_ && notice) notice->setActive(false);
}
