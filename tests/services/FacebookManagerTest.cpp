// The social account manager over the recording SDK: initialisation, login, the three graph
// answers and where they are kept, the profile picture file, sharing, and late answers.
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "platform/files/Png.hpp"
#include "platform/files/WholeFile.hpp"
#include "services/AccountCorner.hpp"
#include "services/AccountCornerSpot.hpp"
#include "services/DataPath.hpp"
#include "services/FacebookManager.hpp"
#include "services/UiSprite.hpp"
#include "tests/services/ServicesRig.hpp"

using com::quorvale::SDK::FacebookManager;
using platform::social::AccessToken;
using platform::social::GraphResult;
using platform::social::ShareResult;

namespace {

// These three strings are both the keys of the scripted answers and the expected entries of
// `graphRequests`, so they must match the manager's requests character for character. The picture
// path has no leading slash, unlike the other two.
constexpr const char* namePath = "/me?fields=name";
constexpr const char* emailPath = "/me?fields=email";
constexpr const char* picturePath = "me/picture?type=square&height=128&width=128";

// A 3x2 picture whose pixels all differ, so that a flipped or shifted copy shows.
platform::files::Image picture(std::uint8_t seed = 0) {
  // The bytes run 0, 10, 20 up to 230, or 7 to 237 with seed 7. A seed above 25 would wrap past
  // 255, though the 24 bytes would still differ from one another.
  platform::files::Image image{3, 2, {}};
  for (int i = 0; i < 3 * 2 * 4; ++i) image.rgba.push_back(static_cast<std::uint8_t>(seed + i * 10));
  return image;
}

// A successful picture answer: no error, no text fields, and the image moved into a texture that
// the answer shares.
GraphResult pictureAnswer(platform::files::Image image) {
  return {std::nullopt, {}, std::make_shared<platform::files::Texture>(std::move(image))};
}

const AccessToken ada{"1001", {"public_profile", "email", "user_friends"}};

// The fixture for the manager tests. The recording SDK queues each answer until a test calls
// `deliver(i)` or `deliverAll()`, so a test sets the scripted answers, creates the manager, makes
// its calls and then decides when and in which order the callbacks run. `ui` has to stay declared
// above the labels, because members are initialised in declaration order and the labels use its
// transform.
struct Social : test::ServicesRig {
  // The manager's labels and image, as the account corner gives them.
  engine::GameObject& ui = world->createObject("UI");
  engine::Text& idLabel = world->createObject("Id", &ui.transform()).addComponent<engine::Text>();
  engine::Text& nameLabel = world->createObject("Name", &ui.transform()).addComponent<engine::Text>();
  engine::Text& emailLabel = world->createObject("Email", &ui.transform()).addComponent<engine::Text>();
  engine::Text& permissionLabel = world->createObject("Perms", &ui.transform()).addComponent<engine::Text>();
  engine::Text& status = world->createObject("Status", &ui.transform()).addComponent<engine::Text>();
  engine::Image& pictureImage = world->createObject("Picture", &ui.transform()).addComponent<engine::Image>();
  // Raised by the listeners that `manager()` adds. Tests that loop over cases either reset the
  // counter they check or do not check it.
  int loggedIn = 0, loginFailed = 0, shared = 0;

  // `Instance` is static and outlives a test. Left set, it would make the first manager of the
  // next test a duplicate.
  void TearDown() override { FacebookManager::Instance = nullptr; }

  // Creates a manager wired to the fixture's labels, link and counters. A second call without
  // clearing `Instance` first creates a duplicate, which is why the looping tests clear it for
  // each case.
  FacebookManager& manager(const std::string& name = "Facebook") {
    return make<FacebookManager>(name, [this](FacebookManager& m) {
      m.userID = idLabel;
      m.userName = nameLabel;
      m.userEmail = emailLabel;
      m.userPermission = permissionLabel;
      m.errorDisplay = status;
      m.userProfilePicture = pictureImage;
      m.appURL_Android = "https://example.org/swarmclimb";
      m.OnFacebookLoggedInSuccessful.addListener([this] { ++loggedIn; });
      m.OnFacebookLoggedInFailed.addListener([this] { ++loginFailed; });
      m.OnFacebookShare.addListener([this] { ++shared; });
    });
  }

  // An initialised manager with Ada logged in and all answers scripted and delivered.
  FacebookManager& loggedInManager() {
    social.loginAnswer = ada;
    social.graphAnswers = {{namePath, {std::nullopt, {{"id", "1001"}, {"name", "Ada"}}, nullptr}},
                           {emailPath, {std::nullopt, {{"email", "ada@example.org"}}, nullptr}},
                           {picturePath, pictureAnswer(picture())}};
    auto& m = manager();
    // The login is asked for while the initialisation answer is still queued. The single
    // `deliverAll()` then works through the whole chain: initialisation, login, and the three
    // fetches that the login answer itself starts.
    m.LogInFacebook();
    social.deliverAll();
    return m;
  }

  std::filesystem::path pictureFile() const {
    return data.path() / "userFacebookInfoFolder" / "userFacebookProfilePicture.png";
  }
};

// Covers what creating a manager does for each state the SDK can be in. A kept login fetches the
// name and picture again but not the e-mail address. An SDK that is already initialised gets one
// activation, no initialise call and no fetches, even with a login present.
TEST_F(Social, InitialisationOutcomes) {
  struct Case {
    const char* name;
    bool alreadyInitialized;
    bool succeeds;
    std::optional<AccessToken> keptLogin;
    int initializeCalls;
    int activations;
    std::vector<std::string> requests;
    std::string status;
  };
  const Case cases[] = {
      {"fresh start", false, true, std::nullopt, 1, 1, {}, ""},
      {"failure", false, false, std::nullopt, 1, 0, {}, "Failed to Initialize the Facebook SDK"},
      {"login kept from an earlier run", false, true, ada, 1, 1, {namePath, picturePath}, ""},
      {"already initialised", true, true, ada, 0, 1, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    social = test::RecordingSocialSdk{};
    social.initSucceeds = c.succeeds;
    // The state has to be in place before `manager()`, because creation already decides between
    // initialising and only activating.
    social.preset(c.alreadyInitialized, c.keptLogin);
    FacebookManager::Instance = nullptr;
    status.text.clear();
    log->lines.clear();

    manager();
    // The already initialised case queues nothing, so delivering without this check would ask for
    // an answer that is not there.
    if (social.pending()) social.deliver(0);  // only the initialisation answer: the fetches stay pending
    EXPECT_EQ(social.initializeCalls, c.initializeCalls);
    EXPECT_EQ(social.activations, c.activations);
    EXPECT_EQ(social.graphRequests, c.requests);
    EXPECT_EQ(status.text, c.status);
    EXPECT_EQ(log->contains("Failed to Initialize the Facebook SDK"), !c.succeeds);
  }
}

TEST_F(Social, LoginStoresTheUserIdShowsPermissionsAndFetchesTheProfile) {
  social.loginAnswer = AccessToken{"1001", {"public_profile", "email", "user_friends"}};
  auto& m = manager();
  // Takes the initialisation answer off the queue, so that index 0 below is the login answer.
  social.deliverAll();
  EXPECT_EQ(m.GetUserAccessToken(), "");
  EXPECT_EQ(m.GetUserName(), "");
  EXPECT_EQ(m.GetUsereEmail(), "");

  m.LogInFacebook();
  ASSERT_EQ(social.logins.size(), 1u);
  EXPECT_EQ(social.logins[0], (std::vector<std::string>{"public_profile", "email", "user_friends"}));
  // Delivers the login alone. The three fetches are then recorded in `graphRequests` but
  // unanswered, which shows that the success event does not wait for the profile.
  social.deliver(0);

  EXPECT_TRUE(m.IsFacebookLoggedIn());
  EXPECT_EQ(prefs.getString("FACEBOOK_USER_ACCESS_TOKEN"), "1001");
  EXPECT_EQ(m.GetUserAccessToken(), "1001");
  EXPECT_EQ(idLabel.text, "1001");
  // Each permission is followed by a comma, the last one included, so the label ends in a comma.
  EXPECT_EQ(permissionLabel.text, "public_profile,email,user_friends,");
  EXPECT_EQ(social.graphRequests, (std::vector<std::string>{namePath, emailPath, picturePath}));
  EXPECT_EQ(loggedIn, 1);
  EXPECT_EQ(loginFailed, 0);
  const auto lines = infoLines();
  // Only the last five lines are compared, since initialisation may log before them. The id comes
  // first, then each permission on a line of its own, then the success message.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
            (std::vector<std::string>{"1001", "public_profile", "email", "user_friends", "Login Successful"}));
}

// With no `loginAnswer` scripted, the SDK reports the login as cancelled. The name stored
// beforehand has to survive, and no fetch may start.
TEST_F(Social, ACancelledLoginChangesNothingStored) {
  prefs.setString("FACEBOOK_USER_NAME", "Earlier");
  auto& m = manager();
  social.deliverAll();
  m.LogInFacebook();
  social.deliverAll();
  EXPECT_EQ(status.text, "User cancelled login");
  EXPECT_TRUE(log->contains("User cancelled login"));
  EXPECT_EQ(loginFailed, 1);
  EXPECT_EQ(loggedIn, 0);
  EXPECT_TRUE(social.graphRequests.empty());
  EXPECT_FALSE(prefs.hasKey("FACEBOOK_USER_ACCESS_TOKEN"));
  EXPECT_EQ(m.GetUserName(), "Earlier");
}

// Runs a full login for each case, with one of the text answers replaced by the case's own, and
// checks preference key, label, log and status together.
TEST_F(Social, EachTextAnswerGoesToItsKeyOrReportsItsFailure) {
  struct Case {
    const char* name;
    const char* path;
    GraphResult answer;
    const char* key;
    std::string stored;  // "" when nothing may be stored
    engine::Text* label;
    std::string logged;  // "" when nothing is logged
    std::string shown;
  };
  // An error that is present but empty still counts as a failure, and its message then ends after
  // the colon. The name failure is worded differently in the log and on the status line, while the
  // e-mail failure reads the same in both. An answer without the wanted field is no failure: it
  // stores nothing and reports nothing.
  const Case cases[] = {
      {"name", namePath, {std::nullopt, {{"name", "Ada"}}, nullptr}, "FACEBOOK_USER_NAME", "Ada", &nameLabel, "", ""},
      {"email", emailPath, {std::nullopt, {{"email", "ada@example.org"}}, nullptr}, "FACEBOOK_USER_EMAIL",
       "ada@example.org", &emailLabel, "", ""},
      {"name failed", namePath, {"timeout", {}, nullptr}, "FACEBOOK_USER_NAME", "", &nameLabel,
       "Failed to fetch user name : timeout", "Failed fetch user name : timeout"},
      {"name failed without a text", namePath, {"", {}, nullptr}, "FACEBOOK_USER_NAME", "", &nameLabel,
       "Failed to fetch user name : ", "Failed fetch user name : "},
      {"email failed", emailPath, {"denied", {}, nullptr}, "FACEBOOK_USER_EMAIL", "", &emailLabel,
       "Failed to fetch email : denied", "Failed to fetch email : denied"},
      {"account without an address", emailPath, {std::nullopt, {{"id", "1001"}}, nullptr}, "FACEBOOK_USER_EMAIL", "",
       &emailLabel, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    social = test::RecordingSocialSdk{};
    social.loginAnswer = ada;
    // The answers not under test carry different values, so one written to the wrong key or label
    // would show as "Other" or the other address.
    social.graphAnswers = {{namePath, {std::nullopt, {{"name", "Other"}}, nullptr}},
                           {emailPath, {std::nullopt, {{"email", "other@example.org"}}, nullptr}},
                           {picturePath, pictureAnswer(picture())}};
    // Must follow the assignment above, which replaces the whole map.
    social.graphAnswers[c.path] = c.answer;
    // Without this, a value stored by an earlier case would make `hasKey` true in a case that
    // expects nothing stored.
    prefs.deleteAll();
    FacebookManager::Instance = nullptr;
    nameLabel.text = emailLabel.text = status.text = "";
    log->lines.clear();

    manager().LogInFacebook();
    social.deliverAll();
    EXPECT_EQ(prefs.getString(c.key), c.stored);
    EXPECT_EQ(prefs.hasKey(c.key), !c.stored.empty());
    EXPECT_EQ(c.label->text, c.stored);
    if (!c.logged.empty()) {
      EXPECT_TRUE(log->contains(c.logged));
    }
    // Finding the text at position 0 makes this a prefix check. For cases with an empty `shown` it
    // accepts any status.
    EXPECT_EQ(status.text.rfind(c.shown, 0), 0u) << status.text;
  }
}

TEST_F(Social, AnswersInAnyOrderEachWriteTheirOwnKey) {
  social.loginAnswer = ada;
  social.graphAnswers = {{namePath, {std::nullopt, {{"name", "Ada"}}, nullptr}},
                         {emailPath, {std::nullopt, {{"email", "a@b.c"}}, nullptr}},
                         {picturePath, pictureAnswer(picture())}};
  auto& m = manager();
  social.deliverAll();
  m.LogInFacebook();
  social.deliver(0);
  // After the login the queue holds name, e-mail and picture at 0, 1 and 2. Taking 2 and then 1
  // leaves the name at index 0 for the last delivery.
  social.deliver(2);  // the picture first
  social.deliver(1);  // then the e-mail address
  EXPECT_TRUE(std::filesystem::exists(pictureFile()));
  EXPECT_EQ(m.GetUsereEmail(), "a@b.c");
  EXPECT_EQ(m.GetUserName(), "");
  social.deliver(0);
  EXPECT_EQ(m.GetUserName(), "Ada");
}

TEST_F(Social, ThePictureIsKeptAsAPngAndShownAtItsSizeWith128PixelsPerUnit) {
  auto& m = loggedInManager();
  ASSERT_TRUE(std::filesystem::exists(pictureFile())) << "the folder is made on first use";
  std::string error;
  auto bytes = platform::files::readFile(pictureFile(), error);
  ASSERT_TRUE(bytes) << error;
  auto decoded = platform::files::decodePng(*bytes, error);
  ASSERT_TRUE(decoded) << error;
  // PNG is lossless, so the decoded file must equal the source bytes exactly, with rows neither
  // flipped nor reordered.
  EXPECT_EQ(decoded->rgba, picture().rgba);

  ASSERT_TRUE(pictureImage.sprite);
  EXPECT_EQ(pictureImage.sprite->width, 3);
  EXPECT_EQ(pictureImage.sprite->height, 2);
  EXPECT_EQ(pictureImage.sprite->rgba, picture().rgba);
  EXPECT_EQ(pictureImage.sprite->pixelsPerUnit, 128);
  EXPECT_EQ(pictureImage.sprite->pivot, glm::vec2(0.5f, 0.5f));

  // A later picture replaces the file.
  social.graphAnswers[picturePath] = pictureAnswer(picture(7));
  m.LogInFacebook();
  social.deliverAll();
  ASSERT_TRUE(m.GetUserProfilePicture());
  // Seed 7 moves every byte by 7, so a picture still held from the first login could not pass.
  EXPECT_EQ(m.GetUserProfilePicture()->rgba, picture(7).rgba);
}

// A stored picture that cannot even be looked at (here a link that points at itself) is no
// picture, with a warning; it must not stop the game.
TEST_F(Social, APictureFileThatCannotBeLookedAtIsNoPicture) {
  // The folder has to exist before the link can be created in it, since no picture has been stored
  // yet in this test.
  std::filesystem::create_directories(pictureFile().parent_path());
  // Following the link never reaches a file, so the system reports an error instead of "not
  // found". The `std::filesystem::exists` overload without an error code would throw here.
  std::filesystem::create_symlink(pictureFile(), pictureFile());
  auto& m = manager();
  EXPECT_EQ(m.GetUserProfilePicture(), nullptr);
  EXPECT_TRUE(log->contains("the stored profile picture cannot be looked for"));
}

TEST_F(Social, APictureAnswerWithoutAUsableImageStoresNothing) {
  struct Case {
    const char* name;
    GraphResult answer;
    std::string message;
  };
  platform::files::Image torn = picture();
  // A 3x2 image needs 24 bytes of RGBA. Five bytes leave the stated size and the data in
  // disagreement.
  torn.rgba.resize(5);
  // A missing texture is a failure even when no error text comes with it, and the message then
  // ends after the colon. A texture that is present but torn or empty gets the fixed text about an
  // invalid image.
  const Case cases[] = {
      {"failed with a text", {"no network", {}, nullptr}, "Unable to fetch profile picture : no network"},
      {"failed without a text", {std::nullopt, {}, nullptr}, "Unable to fetch profile picture : "},
      {"not a valid image", pictureAnswer(torn), "Unable to fetch profile picture : the answer is not a valid image"},
      {"an empty image", pictureAnswer({0, 0, {}}), "Unable to fetch profile picture : the answer is not a valid image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    social = test::RecordingSocialSdk{};
    social.loginAnswer = ada;
    social.graphAnswers = {{picturePath, c.answer}};
    FacebookManager::Instance = nullptr;
    log->lines.clear();

    manager().LogInFacebook();
    social.deliverAll();
    // The cases share one data folder, so this also relies on no earlier case having written the
    // file.
    EXPECT_FALSE(std::filesystem::exists(pictureFile()));
    EXPECT_FALSE(pictureImage.sprite);
    EXPECT_EQ(status.text, c.message);
    EXPECT_TRUE(log->contains(c.message));
  }
}

// The next launch on the same data folder: the SDK has kept the login, or has lost it. The
// corner shows the stored name and picture only beside a logged-in user, and the log-in button
// only for a guest.
TEST_F(Social, TheNextStartShowsTheStoredProfileOnlyWhileTheLoginIsKept) {
  // Fills the preferences and the picture file. Both passes of the loop start from that stored
  // data.
  loggedInManager();
  for (const bool kept : {true, false}) {
    SCOPED_TRACE(kept ? "login kept" : "login lost");
    // Replacing the world destroys the objects behind the fixture's label references. From here on
    // the test must use its own labels and must not call `manager()`, which would wire in the old
    // ones.
    world = std::make_unique<engine::World>();
    social = test::RecordingSocialSdk{};
    if (kept) social.preset(false, ada);
    FacebookManager::Instance = nullptr;
    auto& corner = world->createObject("Corner");
    auto& loginButton = world->createObject("Log in", &corner.transform());
    auto& name = world->createObject("Name", &corner.transform()).addComponent<engine::Text>();
    name.text = "Guest";
    auto& image = world->createObject("Picture", &corner.transform()).addComponent<engine::Image>();
    // The manager and the corner are given the same name label and image: the manager fills them,
    // while the corner decides what is visible.
    make<FacebookManager>("Facebook", [&](FacebookManager& m) {
      m.userName = name;
      m.userProfilePicture = image;
    });
    make<AccountCorner>("Account", [&](AccountCorner& a) {
      a.loginButton = loginButton;
      a.playerName = name;
      a.playerPicture = image;
    });
    // No answer is delivered before this frame, so in the kept pass the name and picture can only
    // come from what the first login stored.
    frame();
    EXPECT_EQ(loginButton.activeSelf(), !kept);
    EXPECT_EQ(image.gameObject().activeSelf(), kept);
    if (kept) {
      EXPECT_EQ(name.text, "Ada");
      ASSERT_TRUE(image.sprite);
      EXPECT_EQ(image.sprite->rgba, picture().rgba);
      continue;
    }
    EXPECT_EQ(name.text, "Guest");
    social.loginAnswer = ada;
    // Only the name is scripted, so after this login the name appears while the picture stays
    // hidden.
    social.graphAnswers = {{namePath, {std::nullopt, {{"id", "1001"}, {"name", "Ada"}}, nullptr}}};
    FacebookManager::Instance->LogInFacebook();
    social.deliverAll();
    frame();
    EXPECT_FALSE(loginButton.activeSelf());
    EXPECT_EQ(name.text, "Ada");
    EXPECT_FALSE(image.gameObject().activeSelf()) << "no picture answered yet";
  }
}

// A message on the corner's status line goes a few seconds after it shows; the same message
// again shows again, and a newer one gets its own full time.
TEST_F(Social, TheCornersStatusMessagesGoAfterAWhile) {
  make<AccountCorner>("Account", [&](AccountCorner& a) {
    a.status = status;
    a.statusSeconds = 1;
  });
  auto& m = manager();
  // Counts 60 frames to a second. Adding 0.5 before the cast rounds to the nearest frame, so 0.6
  // seconds gives 36 frames even if the product falls slightly short.
  auto runFor = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) frame();
  };
  m.LogInFacebook();  // no login answer: cancelled
  social.deliverAll();
  frame();
  EXPECT_EQ(status.text, "User cancelled login");
  runFor(0.5);
  EXPECT_EQ(status.text, "User cancelled login");
  // The message has now been up for 1 + 30 + 36 = 67 frames, past its 60. At the check before, it
  // had been up for 31.
  runFor(0.6);
  EXPECT_EQ(status.text, "") << "gone after its time";

  m.LogInFacebook();
  social.deliverAll();
  frame();
  EXPECT_EQ(status.text, "User cancelled login") << "the same message shows again";
  runFor(0.6);
  m.ShareOnFacebook();
  social.deliverAll();
  frame();
  // By the next check 74 frames have passed since the cancelled login showed, but only 37 since
  // the share message did. A timer that was not restarted would already have cleared the line. The
  // 30 frames after that bring the newer message to 67.
  runFor(0.6);
  EXPECT_EQ(status.text, "ShareLink success!") << "a newer message keeps its own time";
  runFor(0.5);
  EXPECT_EQ(status.text, "");
}

// The corner outlives the level scenes; it shows over the start, pass and fail screens and keeps
// out of the climb in between.
TEST_F(Social, TheAccountCornerShowsOnlyWhileAMarkedScreenIsUp) {
  auto& panel = world->createObject("Corner Panel");
  make<AccountCorner>("Account", [&](AccountCorner& a) { a.panel = panel; });
  frame();
  EXPECT_FALSE(panel.activeSelf()) << "no marked screen";

  engine::GameObject& screens = world->createObject("Screens");
  engine::GameObject& start = world->createObject("Start Panel", &screens.transform());
  start.addComponent<AccountCornerSpot>();
  engine::GameObject& pass = world->createObject("Pass Panel", &screens.transform());
  // The panel is switched off before it gets its marker, so a marker on an inactive object must
  // not count as a screen that is up.
  pass.setActive(false);
  pass.addComponent<AccountCornerSpot>();
  frame();
  EXPECT_TRUE(panel.activeSelf()) << "the start screen";

  start.setActive(false);
  frame();
  EXPECT_FALSE(panel.activeSelf()) << "the climb";

  pass.setActive(true);
  frame();
  EXPECT_TRUE(panel.activeSelf()) << "the pass screen";

  // Takes both marked panels with it, as they are children of `screens`. Two frames follow, which
  // leaves room for the objects to go in one and the corner to react in the next.
  world->destroy(screens);  // the next scene load
  frame();
  frame();
  EXPECT_FALSE(panel.activeSelf()) << "gone with its scene";

  engine::World other;  // a marker in another world does not count here
  other.createObject("Elsewhere").addComponent<AccountCornerSpot>();
  EXPECT_TRUE(AccountCornerSpot::anyShownIn(other));
  EXPECT_FALSE(AccountCornerSpot::anyShownIn(*world));
}

// Covers the order in which a share answer is judged: cancellation or a non-empty error first,
// then a non-empty post id, then plain success. The share event is raised only in the last case.
TEST_F(Social, ShareOutcomes) {
  struct Case {
    const char* name;
    ShareResult answer;
    std::string message;
    int raised;
  };
  // An empty string counts as absent here: `{false, "", "42"}` is reported by its post id, and
  // `{false, nullopt, ""}` is a plain success. A cancelled share ignores its post id and prints an
  // empty error text.
  const Case cases[] = {
      {"cancelled", {true, std::nullopt, std::nullopt}, "ShareLink Error: ", 0},
      {"cancelled with a post id", {true, std::nullopt, "9"}, "ShareLink Error: ", 0},
      {"failed", {false, "offline", std::nullopt}, "ShareLink Error: offline", 0},
      {"empty error text", {false, "", "42"}, "PostID : 42", 0},
      {"post id", {false, std::nullopt, "42"}, "PostID : 42", 0},
      {"neither", {false, std::nullopt, ""}, "ShareLink success!", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    social = test::RecordingSocialSdk{};
    social.shareAnswer = c.answer;
    FacebookManager::Instance = nullptr;
    // The counter belongs to the fixture, so an event from an earlier case would otherwise be
    // counted again.
    shared = 0;
    log->lines.clear();

    manager().ShareOnFacebook();
    social.deliverAll();
    ASSERT_EQ(social.shares.size(), 1u);
    EXPECT_EQ(social.shares[0].contentUrl, "https://example.org/swarmclimb");
    EXPECT_EQ(social.shares[0].title, "");
    EXPECT_EQ(social.shares[0].description, "");
    EXPECT_FALSE(social.shares[0].photoUrl);
    EXPECT_EQ(status.text, c.message);
    EXPECT_EQ(infoLines().back(), c.message);
    EXPECT_EQ(shared, c.raised);
  }
}

TEST_F(Social, WithoutALinkNothingIsShared) {
  // Created without the fixture's setup, so `appURL_Android` keeps its default and the share stops
  // before it reaches the SDK.
  auto& m = make<FacebookManager>("Facebook");
  m.ShareOnFacebook();
  EXPECT_TRUE(social.shares.empty());
  EXPECT_TRUE(log->contains("appURL_Android is not set"));
}

// Destroys the manager at two points: with the login pending, and with the login answered but the
// name fetch pending. A callback that still ran would write preferences or use a component that is
// gone.
TEST_F(Social, AnswersArrivingAfterTheManagerIsGoneDoNothing) {
  social.loginAnswer = ada;
  social.graphAnswers = {{namePath, {std::nullopt, {{"name", "Ada"}}, nullptr}}};
  auto& m = manager();
  social.deliverAll();
  m.LogInFacebook();
  // No frame runs between this and the delivery, so the manager must count as gone at once. The
  // second half lets a frame pass first.
  world->destroy(m.gameObject());
  social.deliverAll();
  EXPECT_FALSE(prefs.hasKey("FACEBOOK_USER_ACCESS_TOKEN"));
  EXPECT_EQ(loggedIn, 0);
  EXPECT_TRUE(social.graphRequests.empty());

  FacebookManager::Instance = nullptr;
  auto& next = manager("Facebook 2");
  next.LogInFacebook();
  // The first half already initialised the SDK, so no initialisation answer is queued ahead of the
  // login and index 0 is the login answer.
  social.deliver(0);  // the login; the name answer is pending
  world->destroy(next.gameObject());
  frame();
  social.deliverAll();
  EXPECT_FALSE(prefs.hasKey("FACEBOOK_USER_NAME"));
  EXPECT_EQ(nameLabel.text, "");
}

TEST_F(Social, ADuplicateGivesWayButStillFinishesItsCreationSteps) {
  auto& first = manager();
  // `Instance` still holds the first manager, so this one is a duplicate. It stays in the world
  // until the next frame, and its initialisation request stays queued even longer.
  manager("Facebook copy");
  EXPECT_EQ(social.initializeCalls, 2) << "the duplicate still asks the SDK to initialise";
  EXPECT_EQ(FacebookManager::Instance.get(), &first);
  frame();
  EXPECT_EQ(world->find("Facebook copy"), nullptr);
  // Two initialisation answers are waiting, and only the one for the surviving manager leads to an
  // activation.
  social.deliverAll();
  EXPECT_EQ(social.activations, 1) << "the duplicate's answer came after it was gone";

  // This is a duplicate as well, yet its activation is counted at once, without any delivery: 1 +
  // 1 = 2, while the initialise calls stay at 2.
  manager("Facebook late");  // the SDK is initialised by now: it only reports the activation
  EXPECT_EQ(social.activations, 2);
  EXPECT_EQ(social.initializeCalls, 2);
}

// Checks names that could lead out of the data folder, both by their spelling and through links
// already on disk.
TEST(DataPath, OnlyPlainNamesStayInsideTheDataFolder) {
  test::TempDir data;
  // Only the data folder is supplied, as path building needs none of the other services.
  services::ScopedPlatformServices scope({nullptr, nullptr, nullptr, data.path()});
  struct Case {
    std::vector<std::string> names;
    bool accepted;
  };
  // The name itself is plain, but the folder leads elsewhere, so checking the spelling alone would
  // accept it.
  std::filesystem::create_directory_symlink("/tmp", data.path() / "linkedFolder");
  std::filesystem::create_directory(data.path() / "folder");
  // The target does not exist. An existence check that follows links would report no file here, so
  // the link itself has to be examined.
  std::filesystem::create_symlink("/nowhere/picture.png", data.path() / "folder" / "linked.png");
  // The explicit length 3 keeps the zero byte inside the string; without it the name would be just
  // "a". The name "..hidden" is accepted because it only begins with dots and is not the parent
  // folder.
  const Case cases[] = {
      {{"userFacebookInfoFolder", "userFacebookProfilePicture.png"}, true},
      {{"linkedFolder", "userFacebookProfilePicture.png"}, false},
      {{"folder", "linked.png"}, false},
      {{".."}, false},
      {{"."}, false},
      {{""}, false},
      {{"a/../../etc"}, false},
      {{"/etc/passwd"}, false},
      {{"a\\b"}, false},
      {{std::string("a\0b", 3)}, false},
      {{"folder", "..hidden"}, true},
  };
  for (const Case& c : cases) {
    std::string error;
    auto path = c.names.size() == 1 ? services::pathInDataFolder({c.names[0]}, error)
                                    : services::pathInDataFolder({c.names[0], c.names[1]}, error);
    EXPECT_EQ(path.has_value(), c.accepted) << c.names[0];
    if (path) {
      // Holds because both accepted cases have two names. An accepted case with a single name
      // would need a different check.
      EXPECT_EQ(path->parent_path().parent_path(), data.path());
    } else {
      EXPECT_NE(error, "");
    }
  }
  // Replaces the services for the rest of the test with a set that has no data folder, so even a
  // plain name must be refused.
  services::ScopedPlatformServices none({});
  platform::log::ScopedCapture log;
  std::string error;
  EXPECT_FALSE(services::pathInDataFolder({"a"}, error));
}

TEST(UiSprite, CopiesTheSpriteRectangleCountedFromTheBottom) {
  // 2x3 image, one byte per pixel shown: rows from the top are 0 1 / 2 3 / 4 5.
  platform::files::Image image{2, 3, {}};
  // The pixel number fills all three colour channels with full alpha, so each output pixel tells
  // which source pixel it came from.
  for (std::uint8_t p = 0; p < 6; ++p) image.rgba.insert(image.rgba.end(), {p, p, p, 255});
  std::string error;
  auto texture = std::make_shared<const platform::files::Texture>(image);
  // The rectangle starts at x 1, y 0 and is 1 wide and 2 high. Counted from the bottom it covers
  // the rows 4 5 and 2 3, and their right column holds 5 and 3. The result lists the top row
  // first, hence 3 then 5. Counting from the top would give 1 and 3.
  auto sprite = platform::files::Sprite::create(texture, {1, 0, 1, 2}, {0, 1}, 64, error);
  ASSERT_TRUE(sprite) << error;
  auto ui = services::toUiSprite(*sprite);
  EXPECT_EQ(ui->width, 1);
  EXPECT_EQ(ui->height, 2);
  EXPECT_EQ(ui->rgba, (std::vector<std::uint8_t>{3, 3, 3, 255, 5, 5, 5, 255}));
  EXPECT_EQ(ui->pivot, glm::vec2(0, 1));
  EXPECT_EQ(ui->pixelsPerUnit, 64);
}

}  // namespace
