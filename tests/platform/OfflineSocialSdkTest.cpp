/*
 * Checks the offline social SDK from start-up through login, graph answers, sharing and app
 * events, using a sandbox profile on disk. The SDK is given a post function that the fixture backs
 * with a queue, and nothing queued runs until betweenFrames drains it, so tests can look at the
 * state before and after. Graph queries need a login first, and a login needs a usable profile or
 * one kept from an earlier run. Shares, activations and app events are read back from the outbox.
 */
#include "platform/files/Png.hpp"
#include "platform/log/CaptureSink.hpp"
#include "platform/social/KeptLogin.hpp"
#include "platform/social/OfflineSocialSdk.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

namespace {

using namespace platform::social;
namespace fs = std::filesystem;

// Order counts here, because tokens are compared with this list element by element.
const std::vector<std::string> perms = {"public_profile", "email", "user_friends"};

std::string pictureBytes() {
  // 2 by 3 pixels at four bytes each need 24 values. The sides differ so that a swapped width and
  // height would be noticed.
  platform::files::Image image{2, 3, std::vector<std::uint8_t>(24, 200)};
  std::string error;
  auto png = platform::files::encodePng(image, error);
  return std::string(png.begin(), png.end());
}

// A sandbox profile on disk, an outbox, and a frame queue the test drains like the world would.
struct SocialTest : ::testing::Test {
  test::TempDir dir;
  platform::outbox::Outbox outbox{dir.path() / "outbox.sqlite"};
  std::vector<std::function<void()>> queue;
  // It only stores the function, never runs it. It captures this, so an SDK holding a copy must
  // not outlive the fixture.
  Post post = [this](std::function<void()> fn) { queue.push_back(std::move(fn)); };

  // The picture is written beside the profile so that the relative name "face.png" can be found.
  // Each call overwrites the same profile.json, so a test has one profile at a time.
  fs::path profile(const std::string& json) {
    dir.write("face.png", pictureBytes());
    return dir.write("profile.json", json);
  }
  fs::path goodProfile() {
    return profile(R"({"id": "1001", "name": "Ada", "email": "ada@example.org", "picture": "face.png"})");
  }
  void betweenFrames() {
    while (!queue.empty()) {
      // The batch is taken out before it runs, because a callback may post again and growing the
      // vector during the loop would invalidate its iterators. The outer loop then picks up what
      // was added, until nothing is left.
      auto due = std::exchange(queue, {});
      for (auto& fn : due) fn();
    }
  }
  std::unique_ptr<OfflineSocialSdk> initialised(std::optional<fs::path> profileFile) {
    auto sdk = std::make_unique<OfflineSocialSdk>(outbox, post, profileFile);
    sdk->initialize({}, {});
    betweenFrames();
    return sdk;
  }
  // Turns the callback answer into a return value by draining the queue, and checks that exactly
  // one answer came. The callback refers to local variables, so it has to run before this returns.
  GraphResult graph(SocialSdk& sdk, const std::string& path) {
    GraphResult answer;
    int calls = 0;
    sdk.graphGet(path, [&](const GraphResult& r) {
      answer = r;
      ++calls;
    });
    betweenFrames();
    EXPECT_EQ(calls, 1);
    return answer;
  }
};

TEST_F(SocialTest, InitialisationCompletesBetweenFrames) {
  OfflineSocialSdk sdk(outbox, post, std::nullopt);
  bool told = false;
  // The flag takes the SDK's state at the moment of the callback, so it turns true only if the
  // callback ran and the SDK already counted as initialised.
  sdk.initialize([&] { told = sdk.isInitialized(); }, {});
  EXPECT_FALSE(told);
  betweenFrames();
  EXPECT_TRUE(told);
  sdk.activateApp();
  EXPECT_EQ(outbox.records().back().type, "app_activation");
}

TEST_F(SocialTest, LoginNeedsAUsableSandboxProfile) {
  struct Case {
    const char* name;
    std::optional<std::string> json;
    // A fragment to find in the error, so the rest of the wording may change freely.
    const char* reason;
  };
  const Case cases[] = {
      {"no profile", std::nullopt, "--social-profile"},
      {"missing id", R"({"name": "Ada"})", "\"id\" is missing"},
      {"unknown field", R"({"id": "1", "name": "Ada", "age": "3"})", "unknown field \"age\""},
      {"not json", "{id:", "not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::log::ScopedCapture log;
    auto sdk = initialised(c.json ? std::optional(profile(*c.json)) : std::nullopt);
    std::optional<LoginResult> result;
    sdk->logInWithReadPermissions(perms, [&](const LoginResult& r) { result = r; });
    betweenFrames();
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->error);
    EXPECT_NE(result->error->find(c.reason), std::string::npos) << *result->error;
    EXPECT_FALSE(sdk->isLoggedIn());
    EXPECT_FALSE(sdk->currentAccessToken());
    EXPECT_TRUE(log->contains("login failed"));
  }
}

TEST_F(SocialTest, LoginWithAProfileGivesItsIdAndTheAskedPermissionsInOrder) {
  auto sdk = initialised(goodProfile());
  bool loggedInAtCallback = false;
  // "email" is asked for twice but must appear once, at its first position: four requests give the
  // three entries of perms.
  sdk->logInWithReadPermissions({"public_profile", "email", "email", "user_friends"},
                                [&](const LoginResult& r) { loggedInAtCallback = !r.error && sdk->isLoggedIn(); });
  EXPECT_FALSE(sdk->isLoggedIn()) << "the login ends between frames";
  betweenFrames();
  EXPECT_TRUE(loggedInAtCallback);
  auto token = sdk->currentAccessToken();
  ASSERT_TRUE(token);
  EXPECT_EQ(token->userId, "1001");
  EXPECT_EQ(token->permissions, perms);
}

// A login is kept in the data folder for the next runs, which then start logged in and answer
// from the kept profile even without --social-profile; a kept login whose profile is gone or now
// names someone else is not restored, and without a kept-login file the login lasts for the run.
TEST_F(SocialTest, ALoginIsKeptForTheNextRunOfItsProfile) {
  const fs::path keptFile = dir.path() / keptLoginFileName;
  // Stands for one whole run of the game: the SDK is destroyed on return, so the next one knows
  // only what is on disk. goodProfile() also rewrites the profile, undoing what an earlier case
  // did to it.
  auto firstRun = [&](std::optional<fs::path> kept) {
    auto sdk = std::make_unique<OfflineSocialSdk>(outbox, post, goodProfile(), kept);
    sdk->initialize({}, {});
    sdk->logInWithReadPermissions(perms, {});
    betweenFrames();
    EXPECT_TRUE(sdk->isLoggedIn());
  };
  firstRun(std::nullopt);
  EXPECT_FALSE(fs::exists(keptFile));
  // A usable profile alone does not log anyone in; that takes a login kept by an earlier run.
  EXPECT_FALSE(OfflineSocialSdk(outbox, post, goodProfile(), keptFile).isLoggedIn()) << "nothing was kept";

  firstRun(keptFile);
  ASSERT_TRUE(fs::exists(keptFile));
  {
    platform::log::ScopedCapture log;
    OfflineSocialSdk next(outbox, post, std::nullopt, keptFile);
    // Checked before initialize, since the constructor is what restores the login.
    ASSERT_TRUE(next.isLoggedIn());
    EXPECT_EQ(next.currentAccessToken()->userId, "1001");
    EXPECT_EQ(next.currentAccessToken()->permissions, perms);
    next.initialize({}, {});
    betweenFrames();
    EXPECT_EQ(graph(next, "/me?fields=name").values.at("name"), "Ada");
    EXPECT_TRUE(log->lines.empty());
  }

  struct Case {
    const char* name;
    // Changes the files as the case needs and returns the profile path to give the next run, or
    // nothing for a run without one.
    std::function<std::optional<fs::path>()> profileNow;
    const char* logged;
  };
  const Case cases[] = {
      {"another user's profile given", [&] { return profile(R"({"id": "2002", "name": "Bo"})"); }, "another user's"},
      {"the kept profile is gone", [&] { fs::remove(dir.path() / "profile.json"); return std::nullopt; }, "not restored"},
      {"a torn kept file", [&] { dir.write(keptLoginFileName, "{\"user_id\":"); return std::nullopt; }, "kept login is ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    firstRun(keptFile);
    // Has to follow firstRun, which writes both the good profile and the kept login and would
    // otherwise undo the change.
    const std::optional<fs::path> now = c.profileNow();
    // Capturing starts only now, so the message looked for comes from the restore and not from
    // firstRun.
    platform::log::ScopedCapture log;
    EXPECT_FALSE(OfflineSocialSdk(outbox, post, now, keptFile).isLoggedIn());
    EXPECT_TRUE(log->contains(c.logged));
  }
}

TEST_F(SocialTest, GraphAnswersTheThreePathsFromTheProfile) {
  auto sdk = initialised(goodProfile());
  EXPECT_EQ(*graph(*sdk, "/me?fields=name").error, "not logged in");
  sdk->logInWithReadPermissions(perms, {});
  betweenFrames();

  auto name = graph(*sdk, "/me?fields=name");
  EXPECT_FALSE(name.error);
  EXPECT_EQ(name.values["name"], "Ada");
  auto email = graph(*sdk, "/me?fields=email");
  EXPECT_EQ(email.values["email"], "ada@example.org");
  // The query asks for 128 by 128, yet the texture keeps the 2 by 3 of the stored picture: the
  // answer is not scaled.
  auto picture = graph(*sdk, "me/picture?type=square&height=128&width=128");
  ASSERT_FALSE(picture.error) << *picture.error;
  ASSERT_TRUE(picture.texture);
  EXPECT_EQ(picture.texture->width(), 2);
  EXPECT_EQ(picture.texture->height(), 3);

  auto other = graph(*sdk, "/me/friends");
  ASSERT_TRUE(other.error);
  EXPECT_NE(other.error->find("/me/friends"), std::string::npos);
}

TEST_F(SocialTest, AnAccountWithoutEmailOrPictureAnswersWithoutThem) {
  auto sdk = initialised(profile(R"({"id": "7", "name": "Bo", "picture": "gone.png"})"));
  sdk->logInWithReadPermissions(perms, {});
  betweenFrames();
  auto email = graph(*sdk, "/me?fields=email");
  EXPECT_FALSE(email.error);
  // A profile without an email is no error: the key is simply absent, so callers must look for it
  // before using it.
  EXPECT_FALSE(email.values.contains("email"));
  auto picture = graph(*sdk, "me/picture?type=square&height=128&width=128");
  // A picture that is named but cannot be read is an error, unlike the absent email, and it names
  // the file.
  ASSERT_TRUE(picture.error);
  EXPECT_NE(picture.error->find("gone.png"), std::string::npos);
  EXPECT_FALSE(picture.texture);
}

// A picture path that never ends (a device) is read only up to the cap, then refused.
TEST_F(SocialTest, APictureThatNeverEndsIsRefused) {
  auto sdk = initialised(profile(R"({"id": "7", "name": "Bo", "picture": "/dev/zero"})"));
  sdk->logInWithReadPermissions(perms, {});
  betweenFrames();
  auto picture = graph(*sdk, "me/picture?type=square&height=128&width=128");
  ASSERT_TRUE(picture.error);
  EXPECT_NE(picture.error->find("/dev/zero: larger than 64 MiB; not read"), std::string::npos) << *picture.error;
}

TEST_F(SocialTest, ShareLinkRecordsTheShareAndRefusesARelativeUrlSilently) {
  auto sdk = initialised(std::nullopt);
  int callbacks = 0;
  std::optional<ShareResult> result;
  // This share is only queued for now; its callback runs in the same drain as whatever the refused
  // links might have posted.
  sdk->shareLink({"https://example.org/app?id=1", "", "", std::nullopt}, [&](const ShareResult& r) {
    result = r;
    ++callbacks;
  });
  platform::log::ScopedCapture log;
  // The three have no text, no scheme and no host. Each logs a warning and never calls back, so
  // the count stays at the 1 from the good share.
  for (const char* bad : {"", "example.org/app", "https://"})
    sdk->shareLink({bad, "", "", std::nullopt}, [&](const ShareResult&) { ++callbacks; });
  betweenFrames();
  EXPECT_EQ(callbacks, 1);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->cancelled);
  EXPECT_FALSE(result->error);
  EXPECT_EQ(log->count(platform::log::Level::Warning), 3);
  auto records = outbox.records();
  // The refused links came after the good one, so finding it last shows that they left no record
  // behind.
  ASSERT_EQ(records.back().type, "share_link");
  EXPECT_EQ(records.back().payload["url"], "https://example.org/app?id=1");
}

TEST_F(SocialTest, AppEventsGoToTheOutboxWithAbsentPartsLeftOut) {
  OfflineSocialSdk sdk(outbox, post, std::nullopt);  // not even initialised: nothing is dropped
  sdk.logAppEvent({"Level Start", 1.0f, Params{{"Level", 1}}});
  sdk.logAppEvent({"RewardedVideoAd_", 1.0f, std::nullopt});
  // Params that are present but empty are written as {}, while std::nullopt leaves the key out
  // altogether. The value follows the same rule, so this record has no "value".
  sdk.logAppEvent({"Plain", std::nullopt, Params{}});
  // Read without draining the queue: app events reach the outbox during the call itself.
  auto records = outbox.records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].payload, nlohmann::json::parse(R"({"name":"Level Start","value":1.0,"params":{"Level":1}})"));
  EXPECT_EQ(records[1].payload, nlohmann::json::parse(R"({"name":"RewardedVideoAd_","value":1.0})"));
  EXPECT_EQ(records[2].payload, nlohmann::json::parse(R"({"name":"Plain","params":{}})"));
}

}  // namespace
