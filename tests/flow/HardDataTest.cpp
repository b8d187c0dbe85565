// Persistent values: one table of cases per stored kind, the date-time text, the cleaner.
#include "flow/HardData.hpp"
#include "flow/HardDataCleaner.hpp"
#include "platform/log/CaptureSink.hpp"
#include "tests/support/GameServices.hpp"
#include "tests/support/SqliteFile.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono;
using platform::log::Level;
using VELD::DateTime;
using VELD::HardData;

namespace {

// Each case is a run of its own: its services bring empty key lists.
struct Values : ::testing::Test {
  test::GameServices services;
  platform::log::ScopedCapture log;
  // Asked of the services at each call, so a test that reopens the store goes on with the current
  // one.
  platform::prefs::PreferenceStore& store() { return services.prefs(); }
};

// Adds the parts to a day count, without a time zone. The parts are not checked: hour 24 would
// give midnight of the next day, so callers pass real times.
DateTime at(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms = 0) {
  return sys_days(year(y) / mo / d) + hours(h) + minutes(mi) + seconds(s) + milliseconds(ms);
}

TEST_F(Values, FirstRunKeepsTheInitialValueAndWritesNothing) {
  HardData<bool> b("B", true);
  HardData<int> i("I", 5);
  HardData<float> f("F", 2.5f);
  HardData<std::string> s("S", "hello");
  HardData<DateTime> t("T", at(2024, 3, 5, 7, 8, 9));
  EXPECT_TRUE(b.value());
  EXPECT_EQ(i.value(), 5);
  EXPECT_EQ(f.value(), 2.5f);
  EXPECT_EQ(s.value(), "hello");
  EXPECT_EQ(t.value(), at(2024, 3, 5, 7, 8, 9));
  // Making a value must not save its default: the key stays absent until the first setValue.
  for (const char* key : {"B", "I", "F", "S", "T"}) EXPECT_FALSE(store().hasKey(key)) << key;
  // A missing key is the normal first run, so it is not reported either.
  EXPECT_TRUE(log->lines.empty());
}

TEST_F(Values, BoolIsStoredAsAnInt) {
  struct Case {
    std::function<void(platform::prefs::PreferenceStore&)> stored;
    bool initial;
    bool expected;
  };
  // Any number but 0 reads as true, negative ones too. Each initial value is the opposite of the
  // expected one, so falling back to it would fail the case.
  const Case cases[] = {
      {[](auto& p) { p.setInt("Flag", 7); }, false, true},
      {[](auto& p) { p.setInt("Flag", -1); }, false, true},
      {[](auto& p) { p.setInt("Flag", 0); }, true, false},
      {[](auto& p) { p.setInt("Flag", 1); }, false, true},
  };
  for (const Case& c : cases) {
    c.stored(store());
    HardData<bool> flag("Flag", c.initial);
    EXPECT_EQ(flag.value(), c.expected);
  }
  HardData<bool> flag("Flag", false);
  flag.setValue(true);
  // The fallback of -5 is neither of the two stored forms, so a key that was never written cannot
  // pass for true or false.
  EXPECT_EQ(store().getInt("Flag", -5), 1);
  flag.setValue(false);
  EXPECT_EQ(store().getInt("Flag", -5), 0);
}

TEST_F(Values, StoredValuesAreReadAndWritesGoStraightToTheStore) {
  store().setInt("I", 42);
  store().setFloat("F", -0.25f);
  store().setString("S", "");
  HardData<int> i("I", 0);
  HardData<float> f("F", 1);
  HardData<std::string> s("S", "default");
  EXPECT_EQ(i.value(), 42);
  EXPECT_EQ(f.value(), -0.25f);
  EXPECT_EQ(s.value(), "");  // an empty stored text is a value, not "no value"

  i.setValue(43);
  f.setValue(9.5f);
  // "##" separates the parts of a stored date-time; in a plain text it must come back untouched.
  s.setValue("x##y");
  EXPECT_EQ(store().getInt("I"), 43);
  EXPECT_EQ(store().getFloat("F"), 9.5f);
  EXPECT_EQ(store().getString("S"), "x##y");

  // Another launch reads what was written.
  services.reopenStore();
  HardData<int> again("I", 0);
  EXPECT_EQ(again.value(), 43);
  EXPECT_EQ(static_cast<int>(again) + 1, 44);  // stands where a plain int is expected
}

// A hand-edited or foreign store: an int written as text or as a whole real is still that int;
// anything else is set aside under its own key, so that the first save does not destroy it.
TEST_F(Values, AnIntOfAnotherStoredTypeIsReadOrSetAside) {
  // Where a value is set aside, the expected 0 is the initial value. 4294967296 is 2^32, which cut
  // to 32 bits would also give 0, so only the error and the copy under the other key tell a
  // refusal from a silent cut. '2147483648' is one above the largest int.
  struct Case {
    const char* value;  // SQL literal
    int expected;
    bool setAside;
  } cases[] = {
      {"'3'", 3, false},         {"2.0", 2, false},          {"-4", -4, false},       {"x'03'", 0, true},
      {"'3.5'", 0, true},        {"2.5", 0, true},           {"'three'", 0, true},    {"''", 0, true},
      {"4294967296", 0, true},   {"'2147483648'", 0, true},  {"1e300", 0, true},      {"' 3'", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    log->lines.clear();
    // Also removes the ".unreadable" copy left by the case before, which the hasKey check below
    // would otherwise find.
    store().deleteAll();
    // The value goes into the statement as a literal, so the case itself chooses the type: quoted
    // text, a real, an integer or an x'..' blob. The store's own setInt could not write these.
    const std::string insert = std::string("INSERT INTO prefs VALUES('LEVEL_INDEX', ") + c.value + ")";
    ASSERT_EQ(test::readSqlite(services.prefsFile(), insert.c_str()).integrity, "ok");
    HardData<int> level("LEVEL_INDEX", 0);
    EXPECT_EQ(level.value(), c.expected);
    EXPECT_EQ(log->count(Level::Error), c.setAside ? 1 : 0);
    EXPECT_EQ(store().hasKey("LEVEL_INDEX.unreadable"), c.setAside);
    // The key must work normally afterwards: '3' is saved as 4, and a value that was set aside
    // starts from 0 and is saved as 1.
    level.setValue(level + 1);
    EXPECT_EQ(store().getInt("LEVEL_INDEX"), c.expected + 1);
  }
}

TEST_F(Values, DuplicateKeysWarnPerValueType) {
  HardData<int> a("LEVEL_INDEX", 0);
  a.setValue(3);
  HardData<bool> other("LEVEL_INDEX", false);  // another type has its own list: no warning
  EXPECT_TRUE(log->lines.empty());

  // The warning does not refuse the key: the second value still reads the stored 3 instead of its
  // initial 0, and the list then holds the key twice.
  HardData<int> b("LEVEL_INDEX", 0);
  EXPECT_EQ(b.value(), 3);
  ASSERT_EQ(log->lines.size(), 1u);
  EXPECT_EQ(log->lines[0].level, Level::Warning);
  EXPECT_EQ(log->lines[0].text, "Duplicate keys: LEVEL_INDEX!");
  EXPECT_EQ(HardData<int>::keyList(), (std::vector<std::string>{"LEVEL_INDEX", "LEVEL_INDEX"}));
  EXPECT_EQ(b.GetKey(), "LEVEL_INDEX");
}

// A screen that makes its value on every load warns from the second load on, though the first
// value is gone; the next launch starts its own lists.
TEST_F(Values, AKeyTakenAgainInOneRunIsADuplicateUntilTheNextLaunch) {
  { HardData<bool> first("TUTORIAL_SHOWN", false); }
  EXPECT_TRUE(log->lines.empty());
  HardData<bool> again("TUTORIAL_SHOWN", false);
  EXPECT_TRUE(log->contains("Duplicate keys: TUTORIAL_SHOWN!"));
  EXPECT_EQ(HardData<bool>::keyList().size(), 2u);

  services.reopenStore();  // the next launch starts its own lists
  EXPECT_TRUE(HardData<bool>::keyList().empty());
  // Drops the warning of the earlier run, so that the check below sees only what the new value
  // logs.
  log->lines.clear();
  HardData<bool> nextRun("TUTORIAL_SHOWN", false);
  EXPECT_TRUE(log->lines.empty());
}

TEST_F(Values, DateTimeRoundTripDropsTheMilliseconds) {
  HardData<DateTime> t("When", at(2000, 1, 1, 0, 0, 0));
  // The 750 ms are cut, not rounded: rounding up would carry 23:59:59 into the next year.
  t.setValue(at(2023, 12, 31, 23, 59, 59, 750));
  EXPECT_EQ(store().getString("When"), "2023##12##31##23##59##59");
  // Single digits without a leading zero are read as well.
  store().setString("Other", "2024##3##5##7##8##9");
  // The initial value {} is the start of 1970, so a failed read could not be taken for the
  // expected date.
  EXPECT_EQ(HardData<DateTime>("Other", {}).value(), at(2024, 3, 5, 7, 8, 9));

  HardData<DateTime> back("When", {});
  EXPECT_EQ(back.value(), at(2023, 12, 31, 23, 59, 59));
  EXPECT_TRUE(log->contains("the date data from player pref: 2023-12-31 23:59:59"));
}

TEST_F(Values, DamagedDateTimeKeepsTheInitialValueAndSaysWhy) {
  // An unusable text must give the initial value whole, never a mixture of the parts that could be
  // read.
  struct Case {
    const char* stored;
    bool usable;
    DateTime expected;
  };
  const DateTime initial = at(2020, 6, 1, 12, 0, 0);
  // Most bad rows spoil one part of a good date. Those with a damaged last part catch a parser
  // that stops after the leading digits: "9.5", "9Z" and "0x9" must not read as 9 or 0. Month 259
  // is 256 + 3, which would become March if kept in one byte, and 99999 is beyond the largest
  // std::chrono::year, 32767.
  const Case cases[] = {
      {"2024##3##5##7##8##9##77", true, at(2024, 3, 5, 7, 8, 9)},    // extra pieces ignored
      {" +2024 ##3##5##7##8##9", true, at(2024, 3, 5, 7, 8, 9)},    // sign and spaces allowed
      {"2024##3##5##7##x##9", false, initial},                     // a damaged part damages the whole
      {"2024##3##5##7##8##garbage", false, initial},
      {"2024####5##7##8##9", false, initial},                      // an empty part
      {"2024##3##5##7##8##9.5", false, initial},
      {"2024##3##5##7##8##9Z", false, initial},
      {"2024##3##5##7##8##0x9", false, initial},
      {"2024##3##5##7##8##99999999999999999999", false, initial},
      {"2024##3##5##7##8", false, initial},                        // five pieces
      {"", false, initial},
      {"2024##0##5##7##8##9", false, initial},                     // month 0
      {"2023##2##29##7##8##9", false, initial},                    // not a leap year
      {"2024##3##5##24##8##9", false, initial},                    // hour 24
      {"2024##259##5##7##8##9", false, initial},                   // would wrap to a month
      {"99999##3##5##7##8##9", false, initial},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    log->lines.clear();
    store().setString("When", c.stored);
    HardData<DateTime> t("When", initial);
    EXPECT_EQ(t.value(), c.expected);
    // One error for each bad text, however many of its parts are wrong.
    EXPECT_EQ(log->count(Level::Error), c.usable ? 0 : 1);
    if (!c.usable) {
      EXPECT_TRUE(log->contains("When"));
    }
    EXPECT_EQ(store().getString("When"), c.stored);  // a bad entry is left for inspection, not rewritten
  }
}

TEST_F(Values, DateTimePiecesParseAsSignedIntegers) {
  // An empty optional means "not a number". White space may stand on either side and one sign in
  // front, but the rest must be digits to the end. 2147483647 is the largest int; one more is
  // refused, not wrapped.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"12", 12},     {"-3", -3},          {" 7\t", 7},     {"+8", 8},
      {"", {}},       {"1.5", {}},         {"12abc", {}},   {"+-1", {}},
      {"-", {}},      {"2147483647", 2147483647},           {"2147483648", {}}};
  for (auto [text, expected] : cases) EXPECT_EQ(VELD::parseDateTimePiece(text), expected) << text;
}

TEST_F(Values, UndefinedTypeWorksInMemoryOnly) {
  // A float under the same key exposes both directions: a load would make the value 4, and a save
  // would replace the 4 with 2.5.
  store().setFloat("D", 4);
  HardData<double> d("D", 1.5);
  EXPECT_EQ(d.settingType(), HardData<double>::SettingTypes::_UNDEFINEDTYPE);
  EXPECT_EQ(d.value(), 1.5);
  d.setValue(2.5);
  EXPECT_EQ(d.value(), 2.5);
  EXPECT_EQ(store().getFloat("D"), 4.0f);
  // The type, the refused load and the refused save are reported in that order; reading the value
  // twice adds no further line.
  ASSERT_EQ(log->lines.size(), 3u);
  EXPECT_EQ(log->lines[0].text, "Undefined setting type!!!");
  EXPECT_EQ(log->lines[1].text, "Pref loading not defined for this type");
  EXPECT_EQ(log->lines[2].text, "Pref saving not defined for this type");
  EXPECT_EQ(log->count(Level::Error), 3);
}

TEST_F(Values, SettingTypeFollowsTheValueType) {
  // Compared as numbers, so that reordering the enumerators is noticed.
  EXPECT_EQ(static_cast<int>(HardData<bool>("b", false).settingType()), 0);
  EXPECT_EQ(static_cast<int>(HardData<int>("i", 0).settingType()), 1);
  EXPECT_EQ(static_cast<int>(HardData<float>("f", 0).settingType()), 2);
  EXPECT_EQ(static_cast<int>(HardData<std::string>("s", "").settingType()), 3);
  EXPECT_EQ(static_cast<int>(HardData<DateTime>("t", {}).settingType()), 4);
}

TEST_F(Values, CleanRemovesRegisteredKeysOfFourKindsOnly) {
  HardData<int> level("LEVEL_INDEX", 0);
  HardData<bool> tutorial("TUTORIAL_SHOWN", false);
  HardData<float> volume("VOLUME", 1);
  HardData<std::string> name("NAME", "");
  HardData<DateTime> when("WHEN", {});
  // Each value has to be written first: making it stores nothing, and a key that was never there
  // would pass the checks after Clean.
  level.setValue(6);
  tutorial.setValue(true);
  volume.setValue(0.5f);
  name.setValue("ann");
  when.setValue(at(2024, 3, 5, 7, 8, 9));
  store().setInt("FACEBOOK_USER_NAME", 1);  // nobody registered it

  VELD::HardDataCleaner::Clean();
  for (const char* key : {"LEVEL_INDEX", "TUTORIAL_SHOWN", "VOLUME", "NAME"}) EXPECT_FALSE(store().hasKey(key)) << key;
  // WHEN is registered like the others, but the date-time kind is not among those cleaned.
  EXPECT_TRUE(store().hasKey("WHEN"));
  EXPECT_TRUE(store().hasKey("FACEBOOK_USER_NAME"));
  EXPECT_EQ(level.value(), 6);  // live values keep theirs until written again
  // Clean removes the stored entry, not the registration.
  EXPECT_EQ(HardData<int>::keyList().size(), 1u);

  level.setValue(7);
  EXPECT_EQ(store().getInt("LEVEL_INDEX"), 7);
}

TEST_F(Values, WithoutAStoreValuesLastForTheRun) {
  // Puts an empty set of services in place until the end of the test. store() still reaches the
  // fixture's own preferences, so the last check shows that nothing was written there.
  services::ScopedPlatformServices none({});
  HardData<int> i("I", 3);
  i.setValue(4);
  EXPECT_EQ(i.value(), 4);
  // Cleaning has to cope with a missing store too, and the key is registered by now.
  VELD::HardDataCleaner::Clean();
  EXPECT_FALSE(store().hasKey("I"));
}

}  // namespace
