#include "Quillar/foundation/interface/models/ActivityShareSheetModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/interface/ShareSheetRequest.h"
#include "Quillar/foundation/interface/models/DesktopOpener.h"
#include "Quillar/foundation/interface/models/KeyWindow.h"

namespace quillar {

ActivityShareSheetModel::ActivityShareSheetModel(QObject* parent)
    : QObject(parent), windowSize_(keyWindowOfActiveScene()) {}

void ActivityShareSheetModel::setItems(const QList<QUrl>& items) {
    if (items == items_) return;
    items_ = items;
    emit itemsChanged();
}

QStringList ActivityShareSheetModel::itemNames() const {
    QStringList names;
    for (const QUrl& url : items_) names << url.fileName();
    return names;
}

void ActivityShareSheetModel::setWindowSize(QSizeF size) {
    if (size == windowSize_) return;
    windowSize_ = size;
    emit preferredSizeChanged();
}

double ActivityShareSheetModel::preferredWidth() const {
    return shareSheetPreferredSize({windowSize_.width(), windowSize_.height()}).width;
}

double ActivityShareSheetModel::preferredHeight() const {
    return shareSheetPreferredSize({windowSize_.width(), windowSize_.height()}).height;
}

void ActivityShareSheetModel::setStatus(const std::string& key, const QString& detail) {
    QString text = QString::fromStdString(L10nCatalog::localizedText(key));
    if (!detail.isEmpty()) text += QStringLiteral(" · ") + detail;
    status_ = text;
    emit statusChanged();
}

bool ActivityShareSheetModel::saveCopies(const QUrl& folder) {
    const QDir target(folder.toLocalFile());
    if (!folder.isLocalFile() || !target.exists()) {
        setStatus("share.error.no_folder", folder.toString());
        return false;
    }
    for (const QUrl& item : items_) {
        const QString name = item.fileName();
        const QString destination = target.filePath(name);
        if (QFileInfo::exists(destination)) {
            setStatus("share.error.exists", name);
            return false;
        }
        if (!item.isLocalFile() || !QFile::copy(item.toLocalFile(), destination)) {
            setStatus("share.error.copy_failed", name);
            return false;
        }
    }
    setStatus("share.saved");
    return true;
}

bool ActivityShareSheetModel::showInFileManager() {
    if (items_.isEmpty() || !items_.front().isLocalFile()) return false;
    const QString folder = QFileInfo(items_.front().toLocalFile()).absolutePath();
    const bool opened = openWithDesktop(QUrl::fromLocalFile(folder));
    if (!opened) setStatus("share.error.open_failed", folder);
    return opened;
}

bool ActivityShareSheetModel::openWithDefaultApplication() {
    bool all = !items_.isEmpty();
    for (const QUrl& item : items_) {
        if (item.isLocalFile() && openWithDesktop(item)) continue;
        all = false;
        setStatus("share.error.open_failed", item.fileName());
    }
    return all;
}

}  // namespace quillar
