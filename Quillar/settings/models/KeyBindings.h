#pragma once
// The keyboard command system's key map, as far as the shared interface pieces need it: the user's own bindings
// and the actions' defaults, observable so that tips follow a changed binding.
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "Quillar/foundation/interface/models/QmlSingleton.h"

#include "Quillar/settings/KeyChord.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class KeyBindings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static KeyBindings& shared() { return sharedInstance<KeyBindings>(); }
    static KeyBindings* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<KeyBindings>(); }

    const KeyBindingsMap& map() const { return map_; }
    void setMap(KeyBindingsMap map);
    // The actions' built-in chords unless replaced.
    const KeyBindingsMap& defaults() const { return defaults_; }
    void setDefaults(KeyBindingsMap defaults);

    std::vector<KeyChord> binding(const std::string& action) const { return keyBinding(action, map_, defaults_); }

signals:
    void mapChanged();

private:
    friend KeyBindings& sharedInstance<KeyBindings>();
    KeyBindings();
    KeyBindingsMap map_;
    KeyBindingsMap defaults_;
};

}  // namespace quillar
