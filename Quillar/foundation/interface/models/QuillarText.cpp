#include "Quillar/foundation/interface/models/QuillarText.h"

#include "Quillar/foundation/text/KatakanaRuns.h"
#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

QString QuillarText::joinKatakanaRuns(const QString& text) {
    return QString::fromStdString(quillar::joinKatakanaRuns(text.toStdString()));
}

QString QuillarText::localized(const QString& key) {
    return QString::fromStdString(L10nCatalog::localizedText(key.toStdString()));
}

}  // namespace quillar
