#include "Quillar/foundation/models/QuillarText.h"

#include "Quillar/foundation/KatakanaRuns.h"
#include "Quillar/foundation/L10nCatalog.h"

namespace quillar {

QString QuillarText::joinKatakanaRuns(const QString& text) {
    return QString::fromStdString(quillar::joinKatakanaRuns(text.toStdString()));
}

QString QuillarText::localized(const QString& key) {
    return QString::fromStdString(L10nCatalog::localizedText(key.toStdString()));
}

}  // namespace quillar
