#include "Quillar/app/models/WindowPalette.h"

#include <QColor>
#include <QGuiApplication>

#include "Quillar/foundation/interface/models/SymbolIcons.h"
#include "Quillar/settings/models/AppAppearanceStore.h"

namespace quillar {

WindowPalette::WindowPalette(QObject* parent) : QObject(parent) {
    auto& appearance = AppAppearanceStore::shared();
    connect(&appearance, &AppAppearanceStore::preferenceChanged, this, &WindowPalette::changed);
    connect(&appearance, &AppAppearanceStore::darkChanged, this, &WindowPalette::changed);
    // The icons follow the palette: Breeze Dark's are drawn for dark backgrounds.
    SymbolIcons::useFallbackTheme(appearance.isDark());
    connect(&appearance, &AppAppearanceStore::darkChanged, this,
            [] { SymbolIcons::useFallbackTheme(AppAppearanceStore::shared().isDark()); });
}

QVariantMap WindowPalette::colors() const {
    const auto& appearance = AppAppearanceStore::shared();
    if (appearance.preference() == AppAppearancePreference::system) return colorsOf(QGuiApplication::palette());
    return colorsOf(fixedPalette(appearance.isDark()));
}

QVariantMap WindowPalette::colorsOf(const QPalette& palette) {
    const std::pair<const char*, QPalette::ColorRole> roles[] = {
        {"window", QPalette::Window},         {"windowText", QPalette::WindowText},
        {"base", QPalette::Base},             {"alternateBase", QPalette::AlternateBase},
        {"text", QPalette::Text},             {"button", QPalette::Button},
        {"buttonText", QPalette::ButtonText}, {"highlight", QPalette::Highlight},
        {"highlightedText", QPalette::HighlightedText}, {"placeholderText", QPalette::PlaceholderText},
        {"light", QPalette::Light},           {"midlight", QPalette::Midlight},
        {"mid", QPalette::Mid},               {"dark", QPalette::Dark},
        {"shadow", QPalette::Shadow},         {"toolTipBase", QPalette::ToolTipBase},
        {"toolTipText", QPalette::ToolTipText}, {"brightText", QPalette::BrightText},
        {"link", QPalette::Link},
    };
    QVariantMap map;
    for (const auto& [name, role] : roles) map.insert(QString::fromLatin1(name), palette.color(QPalette::Active, role));
    map.insert(QStringLiteral("disabledText"), palette.color(QPalette::Disabled, QPalette::Text));
    map.insert(QStringLiteral("disabledWindowText"), palette.color(QPalette::Disabled, QPalette::WindowText));
    map.insert(QStringLiteral("disabledButtonText"), palette.color(QPalette::Disabled, QPalette::ButtonText));
    return map;
}

QPalette WindowPalette::fixedPalette(bool dark) {
    struct Colors {
        const char *window, *text, *base, *alternateBase, *button, *highlight, *placeholder, *light, *midlight, *mid,
            *darker, *shadow, *toolTipBase, *link, *disabled;
    };
    static const Colors light{"#efefef", "#1c1c1e", "#ffffff", "#f5f5f5", "#efefef", "#308cc6", "#8e8e93", "#ffffff",
                              "#e3e3e3", "#b8b8b8", "#9f9f9f", "#767676", "#ffffdc", "#0a5bc4", "#9a9a9e"};
    static const Colors night{"#2b2b2d", "#f2f2f7", "#1c1c1e", "#242426", "#3a3a3c", "#0a84ff", "#8e8e93", "#545456",
                              "#48484a", "#3a3a3c", "#1c1c1e", "#000000", "#3a3a3c", "#64d2ff", "#6e6e73"};
    const Colors& c = dark ? night : light;
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(c.window));
    palette.setColor(QPalette::WindowText, QColor(c.text));
    palette.setColor(QPalette::Base, QColor(c.base));
    palette.setColor(QPalette::AlternateBase, QColor(c.alternateBase));
    palette.setColor(QPalette::Text, QColor(c.text));
    palette.setColor(QPalette::Button, QColor(c.button));
    palette.setColor(QPalette::ButtonText, QColor(c.text));
    palette.setColor(QPalette::Highlight, QColor(c.highlight));
    palette.setColor(QPalette::HighlightedText, QColor("#ffffff"));
    palette.setColor(QPalette::PlaceholderText, QColor(c.placeholder));
    palette.setColor(QPalette::Light, QColor(c.light));
    palette.setColor(QPalette::Midlight, QColor(c.midlight));
    palette.setColor(QPalette::Mid, QColor(c.mid));
    palette.setColor(QPalette::Dark, QColor(c.darker));
    palette.setColor(QPalette::Shadow, QColor(c.shadow));
    palette.setColor(QPalette::ToolTipBase, QColor(c.toolTipBase));
    palette.setColor(QPalette::ToolTipText, QColor(c.text));
    palette.setColor(QPalette::BrightText, QColor("#ffffff"));
    palette.setColor(QPalette::Link, QColor(c.link));
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(c.disabled));
    return palette;
}

}  // namespace quillar
