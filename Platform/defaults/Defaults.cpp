#include "Platform/defaults/Defaults.h"

#include <cmath>
#include <map>
#include <mutex>
#include <vector>
#include <nlohmann/json.hpp>

#include "Platform/defaults/PropertyJSON.h"
#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"

namespace quillar::platform {

namespace fs = std::filesystem;

namespace {

// The shared stores are handed out by reference to workers that may still run at exit or after a test dropped
// them: they are never freed. The state lives on the heap so that no exit-time destructor takes its mutex or its
// stores from under such a worker, and a dropped store is kept, not deleted.
struct SharedStores {
    std::mutex mutex;
    std::shared_ptr<Defaults> standard;
    std::map<std::string, std::shared_ptr<Defaults>> suites;
    std::vector<std::shared_ptr<Defaults>> dropped;
};

SharedStores& shared() {
    static SharedStores* stores = new SharedStores;
    return *stores;
}

std::optional<std::string> textForm(const PropertyValue& v) {
    if (auto s = v.string()) return *s;
    if (v.isBool()) return std::string(v.boolValue() ? "1" : "0");
    if (v.isInteger()) return std::to_string(v.integerValue());
    if (v.isReal()) {
        nlohmann::json j = v.doubleValue();
        return j.dump();
    }
    return std::nullopt;
}

}  // namespace

Defaults::Defaults(std::optional<fs::path> file) : file_(std::move(file)) { load(); }

Defaults& Defaults::standard() {
    SharedStores& stores = shared();
    std::lock_guard lock(stores.mutex);
    if (!stores.standard) stores.standard = std::make_shared<Defaults>(AppFolders::config() / "defaults.json");
    return *stores.standard;
}

Defaults& Defaults::suite(const std::string& name) {
    SharedStores& stores = shared();
    std::lock_guard lock(stores.mutex);
    auto& slot = stores.suites[name];
    if (!slot) slot = std::make_shared<Defaults>(AppFolders::config() / (name + ".json"));
    return *slot;
}

void Defaults::resetSharedForTesting(std::shared_ptr<Defaults> standard) {
    SharedStores& stores = shared();
    std::lock_guard lock(stores.mutex);
    if (stores.standard) stores.dropped.push_back(std::move(stores.standard));
    for (auto& [name, suite] : stores.suites) stores.dropped.push_back(std::move(suite));
    stores.standard = std::move(standard);
    stores.suites.clear();
}

void Defaults::load() {
    if (!file_) return;
    try {
        auto bytes = readFileIfExists(*file_, 64u << 20);
        if (!bytes) return;
        auto j = nlohmann::json::parse(*bytes, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            loadProblem_ = "unreadable defaults file " + file_->string();
            moveAside(*file_);
            return;
        }
        values_ = dictionaryFromJSON(j);
    } catch (const FileError& e) {
        loadProblem_ = e.what();
    }
}

void Defaults::persistLocked() const {
    if (!file_) return;
    createDirectories(file_->parent_path());
    writeFileAtomically(*file_, dictionaryToJSON(values_).dump(1, '\t'), 0600);
}

std::optional<PropertyValue> Defaults::object(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool Defaults::boolForKey(const std::string& key) const {
    auto v = object(key);
    return v && v->boolValue();
}

std::int64_t Defaults::integerForKey(const std::string& key) const {
    auto v = object(key);
    return v ? v->integerValue() : 0;
}

double Defaults::doubleForKey(const std::string& key) const {
    auto v = object(key);
    return v ? v->doubleValue() : 0;
}

std::optional<std::chrono::system_clock::time_point> Defaults::dateForKey(const std::string& key) const {
    auto v = object(key);
    if (!v || v->isBool()) return std::nullopt;
    auto seconds = v->number();
    // A stored number too large for a date is no date either.
    if (!seconds || !std::isfinite(*seconds) || std::abs(*seconds) > 1e11) return std::nullopt;
    // Microseconds: a double of seconds since 1970 holds them exactly, nanoseconds it does not.
    return std::chrono::system_clock::time_point(
        std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(*seconds)));
}

void Defaults::setDate(const std::string& key, std::chrono::system_clock::time_point date) {
    setDouble(key, std::chrono::duration<double>(date.time_since_epoch()).count());
}

std::optional<std::string> Defaults::stringForKey(const std::string& key) const {
    auto v = object(key);
    return v ? textForm(*v) : std::nullopt;
}

std::optional<std::vector<std::string>> Defaults::stringArrayForKey(const std::string& key) const {
    auto v = object(key);
    if (!v || !v->list()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& e : *v->list()) {
        auto t = textForm(e);
        if (!t) return std::nullopt;
        out.push_back(*t);
    }
    return out;
}

std::optional<PropertyDictionary> Defaults::dictionaryForKey(const std::string& key) const {
    auto v = object(key);
    if (!v || !v->dictionary()) return std::nullopt;
    return *v->dictionary();
}

std::optional<PropertyData> Defaults::dataForKey(const std::string& key) const {
    auto v = object(key);
    if (!v || !v->data()) return std::nullopt;
    return *v->data();
}

PropertyDictionary Defaults::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    return values_;
}

void Defaults::set(const std::string& key, PropertyValue value) {
    {
        std::lock_guard lock(mutex_);
        values_[key] = std::move(value);
        persistLocked();
    }
    observers_.notify(key);
}

void Defaults::remove(const std::string& key) {
    {
        std::lock_guard lock(mutex_);
        if (values_.erase(key) == 0) return;
        persistLocked();
    }
    observers_.notify(key);
}

std::uint64_t Defaults::addObserver(Observer observer) { return observers_.add(std::move(observer)); }

void Defaults::removeObserver(std::uint64_t token) { observers_.remove(token); }

std::optional<std::string> Defaults::loadProblem() const {
    std::lock_guard lock(mutex_);
    return loadProblem_;
}

}  // namespace quillar::platform
