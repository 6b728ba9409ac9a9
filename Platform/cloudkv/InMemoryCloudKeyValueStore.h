#pragma once
// A cloud store held in memory, for tests: other devices' changes are simulated by `receiveFromOtherDevice`.
#include <mutex>

#include "Platform/cloudkv/CloudKeyValueStore.h"

namespace quillar::platform {

class InMemoryCloudKeyValueStore : public CloudKeyValueStore {
public:
    std::optional<PropertyValue> object(const std::string& key) const override;
    void setBool(const std::string& key, bool value) override;
    void setString(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    bool synchronize() override;
    PropertyDictionary dictionaryRepresentation() const override;

    // Stores a value of any type directly (as another device could have).
    void put(const std::string& key, PropertyValue value);
    // Another device's change: the values are stored (none removes), then an external change is posted.
    void receiveFromOtherDevice(const std::vector<std::pair<std::string, std::optional<PropertyValue>>>& values,
                                CloudExternalChange change);

    int synchronizeCount() const;
    int writeCount() const;

private:
    mutable std::mutex mutex_;
    PropertyDictionary values_;
    int synchronizeCount_ = 0;
    int writeCount_ = 0;
};

}  // namespace quillar::platform
