#pragma once
// A key-value store whose values follow the user to the other devices of the account. Values written here reach
// other devices at the store's pace; values changed elsewhere arrive as an external change naming the keys.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/core/ObserverList.h"
#include "Platform/defaults/PropertyValue.h"

namespace quillar::platform {

// What an external change says. `reason` and `changedKeys` are kept as the raw values that arrived, so a receiver
// can tell a missing or malformed entry from a valid one.
struct CloudExternalChange {
    enum Reason : std::int64_t { serverChange = 0, initialSync = 1, quotaViolation = 2, accountChange = 3 };
    std::optional<PropertyValue> reason;
    std::optional<PropertyValue> changedKeys;
};

class CloudKeyValueStore {
public:
    virtual ~CloudKeyValueStore() = default;

    virtual std::optional<PropertyValue> object(const std::string& key) const = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void remove(const std::string& key) = 0;
    // Exchanges changes with the other devices; returns false when the store could not be reached.
    virtual bool synchronize() = 0;
    virtual PropertyDictionary dictionaryRepresentation() const = 0;

    using Observer = std::function<void(const CloudExternalChange&)>;
    // Observers are called on the thread that noticed the change.
    std::uint64_t addExternalChangeObserver(Observer observer);
    void removeExternalChangeObserver(std::uint64_t token);

    // The process-wide store (file-backed unless replaced).
    static CloudKeyValueStore& defaultStore();
    static void setDefaultStore(std::shared_ptr<CloudKeyValueStore> store);

protected:
    void postExternalChange(const CloudExternalChange& change);

private:
    ObserverList<CloudExternalChange> observers_;
};

}  // namespace quillar::platform
