#include "Quillar/settings/models/KeyBindings.h"

#include <QQmlEngine>

namespace quillar {

KeyBindings& KeyBindings::shared() {
    static KeyBindings* bindings = new KeyBindings;  // lives as long as the process
    return *bindings;
}

KeyBindings* KeyBindings::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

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
