#include "Platform/desktop/ReduceMotion.h"

#include <gio/gio.h>

#include <atomic>

namespace quillar::platform {

namespace {

constexpr const char* schemaID = "org.gnome.desktop.interface";
constexpr const char* key = "enable-animations";

// -1: ask the desktop; 0 or 1: the test's answer.
std::atomic<int> overrideValue{-1};

bool desktopAsksForLessMotion() {
    // g_settings_new aborts on a schema that is not installed: look it up first.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return false;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaID, TRUE);
    if (!schema) return false;
    const bool hasKey = g_settings_schema_has_key(schema, key);
    g_settings_schema_unref(schema);
    if (!hasKey) return false;
    GSettings* settings = g_settings_new(schemaID);
    const bool animations = g_settings_get_boolean(settings, key);
    g_object_unref(settings);
    return !animations;
}

}  // namespace

bool ReduceMotion::isEnabled() {
    const int fixed = overrideValue.load();
    if (fixed >= 0) return fixed == 1;
    return desktopAsksForLessMotion();
}

void ReduceMotion::setOverrideForTesting(std::optional<bool> enabled) {
    overrideValue.store(enabled ? (*enabled ? 1 : 0) : -1);
}

}  // namespace quillar::platform
