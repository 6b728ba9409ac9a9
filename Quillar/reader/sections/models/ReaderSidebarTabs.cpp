#include "Quillar/reader/sections/models/ReaderSidebarTabs.h"

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/reader/ReaderSidebarTab.h"

namespace quillar {

QStringList ReaderSidebarTabs::rawValues() {
    QStringList values;
    for (ReaderSidebarTab tab : allCases<ReaderSidebarTab>()) values.append(QString::fromStdString(rawValue(tab)));
    return values;
}

QString ReaderSidebarTabs::title(const QString& raw) {
    const auto tab = enumFromRawValue<ReaderSidebarTab>(raw.toStdString());
    if (!tab) return {};
    return QString::fromStdString(L10nCatalog::localizedText(std::string(titleKey(*tab))));
}

int ReaderSidebarTabs::indexOf(const QString& raw) {
    const auto tab = enumFromRawValue<ReaderSidebarTab>(raw.toStdString());
    return tab ? static_cast<int>(*tab) : -1;
}

}  // namespace quillar
