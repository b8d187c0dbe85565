#pragma once
// A typed value bound to one preference-store key: read once when constructed, kept in
// memory, written straight back on every change.
//   VELD::HardData<int> level("LEVEL_INDEX", 0);
//   level.setValue(level + 1);  // stored at once
// Stored forms: bool as int 1/0 (any non-zero int reads as true), int, float and string as
// themselves, a date-time as "2024##3##5##7##8##9" (see DateTimeText.hpp).
// Each value registers its key with the run (services::registeredKeys()); a key this run has
// listed for the same T before is warned about, as such values share one store entry.
#include "flow/DateTimeText.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "services/PlatformServices.hpp"
#include "services/RegisteredKeys.hpp"

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace VELD {

template <class T>
class HardData {
public:
  enum class SettingTypes : std::int32_t { _bool = 0, _int = 1, _float = 2, _string = 3, _dateTime = 4, _UNDEFINEDTYPE = 5 };

  // Every key registered by a HardData of this T in this run, in construction order, duplicates included.
  static const std::vector<std::string>& keyList() { return services::registeredKeys().list(typeid(T)); }

  HardData(std::string Key, T initValue)
      : savedKey(std::move(Key)), localValue(std::move(initValue)), type(kindOf()) {
    if (type == SettingTypes::_UNDEFINEDTYPE) platform::log::error("Undefined setting type!!!");
    if (services::registeredKeys().take(typeid(T), savedKey)) platform::log::warning("Duplicate keys: {}!", savedKey);
    loadFromPref();
  }
  HardData(const HardData&) = delete;
  HardData& operator=(const HardData&) = delete;

  const T& value() const { return localValue; }
  void setValue(T newValue) {
    localValue = std::move(newValue);
    saveToPref();
  }
  operator const T&() const { return localValue; }

  const std::string& GetKey() const { return savedKey; }
  SettingTypes settingType() const { return type; }

  // Deletes every key of this T's key list from the store; live values keep what they hold.
  static void ResetAllHardData() {
    auto* store = services::preferenceStore();
    if (!store) return;
    for (const auto& key : keyList()) store->deleteKey(key);
  }

private:
  static constexpr SettingTypes kindOf() {
    if constexpr (std::is_same_v<T, bool>) return SettingTypes::_bool;
    else if constexpr (std::is_same_v<T, std::int32_t>) return SettingTypes::_int;
    else if constexpr (std::is_same_v<T, float>) return SettingTypes::_float;
    else if constexpr (std::is_same_v<T, std::string>) return SettingTypes::_string;
    else if constexpr (std::is_same_v<T, DateTime>) return SettingTypes::_dateTime;
    else return SettingTypes::_UNDEFINEDTYPE;
  }

  void saveToPref() {
    if constexpr (kindOf() == SettingTypes::_UNDEFINEDTYPE) {
      platform::log::error("Pref saving not defined for this type");
    } else {
      auto* store = services::preferenceStore();
      if (!store) return;
      if constexpr (std::is_same_v<T, bool>) store->setInt(savedKey, localValue ? 1 : 0);
      else if constexpr (std::is_same_v<T, std::int32_t>) store->setInt(savedKey, localValue);
      else if constexpr (std::is_same_v<T, float>) store->setFloat(savedKey, localValue);
      else if constexpr (std::is_same_v<T, std::string>) store->setString(savedKey, localValue);
      else store->setString(savedKey, formatDateTimeText(localValue));
    }
  }

  void loadFromPref() {
    if constexpr (kindOf() == SettingTypes::_UNDEFINEDTYPE) {
      platform::log::error("Pref loading not defined for this type");
    } else {
      auto* store = services::preferenceStore();
      if (!store || !store->hasKey(savedKey)) return;
      if constexpr (std::is_same_v<T, bool>) localValue = store->getInt(savedKey, localValue ? 1 : 0) != 0;
      else if constexpr (std::is_same_v<T, std::int32_t>) loadInt(*store);
      else if constexpr (std::is_same_v<T, float>) localValue = store->getFloat(savedKey, localValue);
      else if constexpr (std::is_same_v<T, std::string>) localValue = store->getString(savedKey, localValue);
      else loadDateTime(store->getString(savedKey));
    }
  }

  // An int is progress (the level index): one stored by hand as "3" or 3.0 is still read, and
  // anything else is kept aside for inspection rather than overwritten by the first save.
  void loadInt(platform::prefs::PreferenceStore& store) {
    using WholeNumber = platform::prefs::PreferenceStore::WholeNumber;
    int stored = 0;
    const WholeNumber read = store.readWholeNumber(savedKey, stored);
    if (read == WholeNumber::Read) localValue = stored;
    if (read != WholeNumber::Foreign) return;
    const std::string aside = savedKey + ".unreadable";
    platform::log::error("the saved {} is not a whole number; it is kept under {} and {} starts from {}", savedKey, aside,
                         savedKey, localValue);
    store.moveKey(savedKey, aside);
  }

  void loadDateTime(const std::string& text) {
    std::string problem;
    auto parsed = parseDateTimeText(text, problem);
    if (!parsed) {
      // A damaged entry must not become a made-up date: keep the initial value.
      platform::log::error("the date data from player pref under {} is unusable (\"{}\": {}); keeping {}", savedKey, text,
                           problem, displayDateTime(localValue));
      return;
    }
    platform::log::warning("the date data from player pref: {}", displayDateTime(*parsed));
    localValue = *parsed;
  }

  std::string savedKey;
  T localValue;
  SettingTypes type;
};

}  // namespace VELD
