#pragma once
// The one table from the symbol names the views ask for ("xmark", "lock.shield") to freedesktop icon names. Views
// show `SymbolIcons.name(symbol)` as `icon.name`; the desktop's icon theme draws it, with Breeze as the fallback
// theme, so every row resolves even on a desktop without a theme. A symbol with no row gives no icon and is logged
// once.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Quillar/foundation/interface/models/QmlSingleton.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class SymbolIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Row {
        std::string_view symbol;
        std::string_view iconName;
    };

    static SymbolIcons& shared() { return sharedInstance<SymbolIcons>(); }
    static SymbolIcons* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<SymbolIcons>(); }

    static const std::vector<Row>& rows();
    // The freedesktop name of a symbol; none (logged once per symbol) when the table has no row for it.
    static std::optional<std::string> iconName(std::string_view symbol);

    // The fallback theme for the current appearance: "breeze-dark" when dark, else "breeze".
    static QString fallbackThemeName(bool dark);
    // Sets the fallback theme (and makes sure the XDG icon folders are searched); the desktop's own theme stays
    // first.
    static void useFallbackTheme(bool dark);

    // For QML: the icon name, or "" for an unknown symbol (a Button then shows no icon).
    Q_INVOKABLE QString name(const QString& symbol) const;

private:
    friend SymbolIcons& sharedInstance<SymbolIcons>();
    SymbolIcons() = default;
};

}  // namespace quillar
