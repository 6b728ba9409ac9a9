#include "Quillar/foundation/preferences/UbiquitousPreferences.h"

#include <cstdint>

#include "Platform/cloudkv/CloudKeyValueStore.h"
#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/settings/DeviceRole.h"

namespace quillar {

using platform::CloudExternalChange;
using platform::CloudKeyValueStore;
using platform::Defaults;
using platform::PropertyValue;

namespace {

// Process-wide state, touched only on the main thread.
struct MirrorState {
    bool didBootstrap = false;
    bool isObservingCloud = false;
    bool isApplyingFromCloud = false;
    CloudKeyValueStore* observedStore = nullptr;
    std::uint64_t observerToken = 0;
};

MirrorState& state() {
    static MirrorState s;
    return s;
}

Defaults& localStore() { return Defaults::standard(); }
CloudKeyValueStore& cloudStore() { return CloudKeyValueStore::defaultStore(); }

// Marks a pull for its whole span, so setters that react to pulled values do not push them back.
class ApplyingFromCloud {
public:
    ApplyingFromCloud() { state().isApplyingFromCloud = true; }
    ~ApplyingFromCloud() { state().isApplyingFromCloud = false; }
};

std::optional<std::string> asText(const std::optional<PropertyValue>& v) {
    if (v && v->string()) return *v->string();
    return std::nullopt;
}

}  // namespace

const std::set<std::string>& UbiquitousPreferences::mirroredBoolKeys() {
    static const std::set<std::string> keys = {
        "lexomir.darkenPDFPages",       "lexomir.layoutSyncSeparate",  "lexomir.findStickyOnlyDefault",
        "lexomir.defaultInkEnabled",    "lexomir.stickyPanelMultiOpen", "lexomir.readingModeSplitPDF",
        "lexomir.readerControlsOnLeading", "lexomir.readerSidebarVisible", "quillar.citationKeepKeysInMarkdown",
    };
    return keys;
}

const std::set<std::string>& UbiquitousPreferences::mirroredStringKeys() {
    static const std::set<std::string> keys = {
        "lexomir.appAppearance",      "lexomir.readingModeAppearance", "lexomir.pdfScrollDirection",
        "lexomir.readerSidebarTab",   "lexomir.appLanguage",           "lexomir.shelfCardActivation",
        "lexomir.defaultReaderLayout", "lexomir.inkPenColor",          "lexomir.inkPenWidth",
        "lexomir.inkPenKind",         "lexomir.annotationHideOptions", "lexomir.dualPaneRestoreMode",
        "lexomir.readerToolbarOrder", "lexomir.readerToolbarDisabled", "quillar.citationKeyForm",
        "quillar.citationStyle",
    };
    return keys;
}

const std::set<std::string>& UbiquitousPreferences::layoutKeys() {
    static const std::set<std::string> keys = {
        "lexomir.readerToolbarOrder", "lexomir.readerToolbarDisabled", "lexomir.readerSidebarVisible",
        "lexomir.readerSidebarTab",   "lexomir.defaultReaderLayout",   "lexomir.readingModeSplitPDF",
        "lexomir.readerControlsOnLeading", "lexomir.shelfCardActivation", "lexomir.dualPaneRestoreMode",
    };
    return keys;
}

bool UbiquitousPreferences::isMirrored(const std::string& key) {
    return mirroredBoolKeys().count(key) || mirroredStringKeys().count(key);
}

bool UbiquitousPreferences::isApplyingFromCloud() { return state().isApplyingFromCloud; }

void UbiquitousPreferences::resetForTesting() {
    auto& s = state();
    if (s.observedStore) s.observedStore->removeExternalChangeObserver(s.observerToken);
    s = MirrorState{};
}

bool UbiquitousPreferences::layoutSyncSeparate() {
    const auto& defaults = localStore();
    if (!defaults.contains(layoutSyncSeparateKey)) return true;
    return defaults.boolForKey(layoutSyncSeparateKey);
}

std::string UbiquitousPreferences::cloudKey(const std::string& key) {
    if (layoutKeys().count(key) && layoutSyncSeparate())
        return key + (DeviceRole::usesDesktopLayout() ? ".desktop" : ".mobile");
    return key;
}

bool UbiquitousPreferences::boolValue(const PropertyValue& value) {
    if (auto n = value.number()) return *n != 0;
    return false;
}

bool UbiquitousPreferences::valuesEqual(const std::string& key, const std::optional<PropertyValue>& cloud,
                                        const std::optional<PropertyValue>& local) {
    if (mirroredBoolKeys().count(key)) {
        if (!cloud && !local) return true;
        if (!cloud || !local) return false;
        return boolValue(*cloud) == boolValue(*local);
    }
    return asText(cloud) == asText(local);
}

void UbiquitousPreferences::writeLocal(const std::string& key, const PropertyValue& value) {
    if (mirroredBoolKeys().count(key)) {
        localStore().setBool(key, boolValue(value));
    } else if (value.string()) {
        localStore().set(key, value);
    }
}

void UbiquitousPreferences::writeToCloud(CloudKeyValueStore& cloud, const std::string& key, const std::string& target,
                                         const PropertyValue& value) {
    if (mirroredBoolKeys().count(key)) cloud.setBool(target, boolValue(value));
    else if (auto s = value.string()) cloud.setString(target, *s);
}

void UbiquitousPreferences::bootstrap() {
    if (state().didBootstrap) return;
    state().didBootstrap = true;
    applyFromCloud(false);
    applyDeviceLayoutDefaults(localStore());
}

void UbiquitousPreferences::start() {
    bootstrap();
    auto& s = state();
    if (s.isObservingCloud) return;
    s.isObservingCloud = true;
    auto& cloud = cloudStore();
    if (s.observedStore) s.observedStore->removeExternalChangeObserver(s.observerToken);
    s.observedStore = &cloud;
    s.observerToken = cloud.addExternalChangeObserver([](const CloudExternalChange& change) {
        MainQueue::shared().post([change] { applyExternalChange(change); });
    });
    applyFromCloud(true);
}

void UbiquitousPreferences::mirrorIfListed(const std::string& key) {
    if (state().isApplyingFromCloud) return;
    if (!isMirrored(key)) return;
    auto& cloud = cloudStore();
    mirrorToCloud(key, localStore(), cloud);
    cloud.synchronize();
}

void UbiquitousPreferences::mirrorToCloud(const std::string& key, const Defaults& defaults, CloudKeyValueStore& cloud) {
    std::string target = cloudKey(key);
    auto local = defaults.object(key);
    if (!local) {
        cloud.remove(target);
        return;
    }
    writeToCloud(cloud, key, target, *local);
}

bool UbiquitousPreferences::applyKeyFromCloud(const std::string& key) {
    auto cloud = cloudStore().object(cloudKey(key));
    if (!cloud) return false;
    auto local = localStore().object(key);
    if (valuesEqual(key, cloud, local)) return false;
    writeLocal(key, *cloud);
    return true;
}

bool UbiquitousPreferences::pullAll() {
    auto& cloud = cloudStore();
    auto& defaults = localStore();
    bool changed = false;
    if (cloud.object(layoutSyncSeparateKey)) changed = applyKeyFromCloud(layoutSyncSeparateKey);
    else if (defaults.contains(layoutSyncSeparateKey)) mirrorToCloud(layoutSyncSeparateKey, defaults, cloud);
    if (layoutSyncSeparate()) seedRoleCopies(cloud, defaults);
    auto visit = [&](const std::string& key) {
        if (key == layoutSyncSeparateKey) return;
        if (cloud.object(cloudKey(key))) {
            if (applyKeyFromCloud(key)) changed = true;
        } else if (defaults.contains(key)) {
            mirrorToCloud(key, defaults, cloud);
        }
    };
    for (const auto& k : mirroredBoolKeys()) visit(k);
    for (const auto& k : mirroredStringKeys()) visit(k);
    return changed;
}

void UbiquitousPreferences::applyFromCloud(bool post) {
    auto& cloud = cloudStore();
    cloud.synchronize();
    bool changed;
    {
        ApplyingFromCloud applying;
        changed = pullAll();
    }
    cloud.synchronize();
    if (post && changed) NotificationCenter::defaultCenter().post(didApplyFromCloudNotification);
}

void UbiquitousPreferences::applyExternalChange(const CloudExternalChange& change) {
    if (!change.reason || !change.reason->isInteger()) return;
    auto reason = change.reason->integerValue();
    if (reason != CloudExternalChange::serverChange && reason != CloudExternalChange::initialSync &&
        reason != CloudExternalChange::quotaViolation)
        return;
    bool changed = false;
    {
        ApplyingFromCloud applying;
        std::optional<std::set<std::string>> filter;
        std::optional<std::vector<std::string>> listed;
        if (change.changedKeys) listed = change.changedKeys->stringList();
        if (listed) {
            filter = std::set<std::string>(listed->begin(), listed->end());
            if (filter->count(layoutSyncSeparateKey)) changed = applyKeyFromCloud(layoutSyncSeparateKey);
        } else {
            changed = applyKeyFromCloud(layoutSyncSeparateKey);
        }
        auto visit = [&](const std::string& key) {
            if (key == layoutSyncSeparateKey) return;
            if (filter && !filter->count(cloudKey(key))) return;
            if (applyKeyFromCloud(key)) changed = true;
        };
        for (const auto& k : mirroredBoolKeys()) visit(k);
        for (const auto& k : mirroredStringKeys()) visit(k);
    }
    if (changed) NotificationCenter::defaultCenter().post(didApplyFromCloudNotification);
}

void UbiquitousPreferences::seedRoleCopies(CloudKeyValueStore& cloud, const Defaults& defaults) {
    for (const auto& key : layoutKeys()) {
        auto shared = cloud.object(key);
        if (!shared) shared = defaults.object(key);
        if (!shared) continue;
        for (const char* suffix : {".mobile", ".desktop"}) {
            std::string copy = key + suffix;
            if (!cloud.object(copy)) writeToCloud(cloud, key, copy, *shared);
        }
    }
}

void UbiquitousPreferences::collapseRoleCopies(CloudKeyValueStore& cloud, const Defaults& defaults) {
    const char* suffix = DeviceRole::usesDesktopLayout() ? ".desktop" : ".mobile";
    for (const auto& key : layoutKeys()) {
        auto value = cloud.object(key + suffix);
        if (!value) value = defaults.object(key);
        if (!value) continue;
        writeToCloud(cloud, key, key, *value);
    }
}

void UbiquitousPreferences::setLayoutSyncSeparate(bool on) {
    if (on == layoutSyncSeparate()) return;
    localStore().setBool(layoutSyncSeparateKey, on);
    mirrorIfListed(layoutSyncSeparateKey);
    auto& cloud = cloudStore();
    if (on) seedRoleCopies(cloud, localStore());
    else collapseRoleCopies(cloud, localStore());
    cloud.synchronize();
}

}  // namespace quillar
