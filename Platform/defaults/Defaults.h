#pragma once
// The user-defaults store: typed values under text keys, one JSON file per suite in the config folder, written
// atomically on every change. Thread-safe; observers are called on the writing thread after the lock is released.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/core/ObserverList.h"
#include "Platform/defaults/PropertyValue.h"

namespace quillar::platform {

class Defaults {
public:
    // Persisted in `file`; with no file, kept in memory only (tests).
    explicit Defaults(std::optional<std::filesystem::path> file = std::nullopt);

    // The application's own store ("defaults.json" in the config folder).
    static Defaults& standard();
    // A shared suite such as "group.com.quillar.zozudu" ("<suite>.json" in the config folder).
    static Defaults& suite(const std::string& name);
    // Drops the shared stores so the next use opens them anew (after the folders were redirected in a test),
    // or installs a given store as the standard one.
    static void resetSharedForTesting(std::shared_ptr<Defaults> standard = nullptr);

    std::optional<PropertyValue> object(const std::string& key) const;
    bool contains(const std::string& key) const { return object(key).has_value(); }
    // The platform's conversions: absent reads as false / 0 / none.
    bool boolForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    // A text, or a number in its text form; none for anything else.
    std::optional<std::string> stringForKey(const std::string& key) const;
    // A list whose elements are all texts (numbers in their text form); none otherwise.
    std::optional<std::vector<std::string>> stringArrayForKey(const std::string& key) const;
    std::optional<PropertyDictionary> dictionaryForKey(const std::string& key) const;
    std::optional<PropertyData> dataForKey(const std::string& key) const;
    PropertyDictionary dictionaryRepresentation() const;
    // A date: stored as a number of seconds since 1970 (booleans excepted); anything else reads as none.
    std::optional<std::chrono::system_clock::time_point> dateForKey(const std::string& key) const;
    void setDate(const std::string& key, std::chrono::system_clock::time_point date);

    void set(const std::string& key, PropertyValue value);
    void setBool(const std::string& key, bool value) { set(key, PropertyValue(value)); }
    void setInteger(const std::string& key, std::int64_t value) { set(key, PropertyValue(static_cast<long long>(value))); }
    void setDouble(const std::string& key, double value) { set(key, PropertyValue(value)); }
    void setString(const std::string& key, const std::string& value) { set(key, PropertyValue(value)); }
    void remove(const std::string& key);

    // Called with the key after each change.
    using Observer = std::function<void(const std::string& key)>;
    std::uint64_t addObserver(Observer observer);
    void removeObserver(std::uint64_t token);

    // Why the file could not be read when it was opened (it was moved aside and the store started empty).
    std::optional<std::string> loadProblem() const;

private:
    void load();
    void persistLocked() const;

    std::optional<std::filesystem::path> file_;
    mutable std::mutex mutex_;
    PropertyDictionary values_;
    std::optional<std::string> loadProblem_;
    ObserverList<std::string> observers_;
};

}  // namespace quillar::platform
