#pragma once
// Keeps a fixed set of user-default keys in step with the cloud key-value store, so appearance, language, pen,
// citation and reader-layout choices follow the user to the other devices of the account. The user defaults stay
// the working copy; the mirror only copies between the two stores. Everything runs on the main thread.
#include <optional>
#include <set>
#include <string>

#include "Platform/defaults/PropertyValue.h"

namespace quillar {

namespace platform {
class CloudKeyValueStore;
class Defaults;
struct CloudExternalChange;
}  // namespace platform

class UbiquitousPreferences {
public:
    static constexpr const char* didApplyFromCloudNotification = "QuillarUbiquitousPreferences.didApplyFromCloud";
    static constexpr const char* layoutSyncSeparateKey = "lexomir.layoutSyncSeparate";

    static const std::set<std::string>& mirroredBoolKeys();
    static const std::set<std::string>& mirroredStringKeys();
    static const std::set<std::string>& layoutKeys();
    static bool isMirrored(const std::string& key);

    // Once per process: pull the cloud values without notification and apply the device-role layout defaults.
    static void bootstrap();
    // Bootstrap, observe external changes once, then pull again with notification.
    static void start();
    // The mirror step that ends every setter of a mirrored key.
    static void mirrorIfListed(const std::string& key);
    static void mirrorToCloud(const std::string& key, const platform::Defaults& defaults, platform::CloudKeyValueStore& cloud);
    static void applyFromCloud(bool post);
    static void applyExternalChange(const platform::CloudExternalChange& change);
    // Pulls one key; true when the user defaults changed.
    static bool applyKeyFromCloud(const std::string& key);

    static bool layoutSyncSeparate();
    static void setLayoutSyncSeparate(bool on);
    static void seedRoleCopies(platform::CloudKeyValueStore& cloud, const platform::Defaults& defaults);
    static void collapseRoleCopies(platform::CloudKeyValueStore& cloud, const platform::Defaults& defaults);

    // Where a local key lives in the cloud: layout keys get ".desktop" or ".mobile" while separate sync is on.
    static std::string cloudKey(const std::string& key);
    static bool boolValue(const platform::PropertyValue& value);
    static bool valuesEqual(const std::string& key, const std::optional<platform::PropertyValue>& cloud,
                            const std::optional<platform::PropertyValue>& local);

    static bool isApplyingFromCloud();
    // Forgets the process-wide flags and the observer, for tests.
    static void resetForTesting();

private:
    static void writeLocal(const std::string& key, const platform::PropertyValue& value);
    static void writeToCloud(platform::CloudKeyValueStore& cloud, const std::string& key, const std::string& cloudKey,
                             const platform::PropertyValue& value);
    static bool pullAll();
};

}  // namespace quillar
