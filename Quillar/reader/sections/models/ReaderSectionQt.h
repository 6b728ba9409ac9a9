#pragma once
// Sections as QML sees them: their raw values as texts, and lists of them as text lists.
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/reader/sections/ReaderSection.h"

namespace quillar {

inline QString sectionText(ReaderSection section) { return QString::fromStdString(rawValue(section)); }

inline std::optional<ReaderSection> sectionFromText(const QString& text) {
    return enumFromRawValue<ReaderSection>(text.toStdString());
}

inline QStringList sectionTexts(const std::vector<ReaderSection>& sections) {
    QStringList texts;
    for (ReaderSection s : sections) texts.append(sectionText(s));
    return texts;
}

// Unknown texts are left out.
inline std::vector<ReaderSection> sectionsFromTexts(const QStringList& texts) {
    std::vector<ReaderSection> sections;
    for (const QString& text : texts)
        if (auto s = sectionFromText(text)) sections.push_back(*s);
    return sections;
}

inline Rect rectFromQt(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }

}  // namespace quillar
