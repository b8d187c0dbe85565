// A notice shown when asked stays up for its time, counted from the latest ask.
#include "engine/core/World.hpp"
#include "flow/TimedNotice.hpp"

#include <gtest/gtest.h>

namespace {

TEST(TimedNoticeTest, StaysUpForItsTimeFromTheLatestAsk) {
  engine::World world;
  auto& noticeObject = world.createObject("Notice");
  noticeObject.setActive(false);
  auto& notice = world.createObject("Button").addComponent<TimedNotice>();
  notice.notice = noticeObject;
  notice.seconds = 2;
  auto runFor = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) world.frame(0.1f);
  };
  runFor(0.5f);
  EXPECT_FALSE(noticeObject.activeSelf());

  notice.show();
  runFor(1.5f);
  EXPECT_TRUE(noticeObject.activeSelf());
  notice.show();  // asked again while up
  runFor(1.0f);
  EXPECT_TRUE(noticeObject.activeSelf()) << "the first ask's time is over, the second's is not";
  runFor(1.2f);
  EXPECT_FALSE(noticeObject.activeSelf());

  notice.invoke("show", 0);  // as the scene's button calls it
  world.frame(0.1f);
  EXPECT_TRUE(noticeObject.activeSelf());
}

}  // namespace
