#include "Quillar/settings/models/KeyBindings.h"

#include "Quillar/settings/KeyAction.h"

namespace quillar {

KeyBindings::KeyBindings() : defaults_(builtInKeyBindings()) {}

void KeyBindings::setMap(KeyBindingsMap map) {
    if (map == map_) return;
    map_ = std::move(map);
    emit mapChanged();
}

void KeyBindings::setDefaults(KeyBindingsMap defaults) {
    if (defaults == defaults_) return;
    defaults_ = std::move(defaults);
    emit mapChanged();
}

}  // namespace quillar
