#include "Quillar/library/import/models/LocalPDFDropTargetModel.h"

#include <QMimeDatabase>
#include <QPointer>
#include <algorithm>

#include "Quillar/manuscripts/ManuscriptFormat.h"

namespace quillar {

namespace {

// The URL's content type by its name, with every type it inherits.
std::vector<std::string> contentTypes(const QUrl& url) {
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(url.path(), QMimeDatabase::MatchExtension);
    std::vector<std::string> types = {type.name().toStdString()};
    for (const QString& name : type.aliases() + type.allAncestors()) types.push_back(name.toStdString());
    return types;
}

ManuscriptFormat::DroppedItem droppedItem(const QUrl& url) {
    return {url.toString().toStdString(), contentTypes(url)};
}

bool any(const QList<QUrl>& urls, bool (*test)(const QUrl&)) { return std::any_of(urls.begin(), urls.end(), test); }

}  // namespace

LocalPDFDropTargetModel::LocalPDFDropTargetModel(QObject* parent) : QObject(parent) {}

void LocalPDFDropTargetModel::setEnabled(bool enabled) {
    if (isEnabled_ == enabled) return;
    isEnabled_ = enabled;
    emit isEnabledChanged();
}

void LocalPDFDropTargetModel::setAcceptsDocuments(bool accepts) {
    if (acceptsDocuments_ == accepts) return;
    acceptsDocuments_ = accepts;
    emit acceptsDocumentsChanged();
}

void LocalPDFDropTargetModel::setOnDocument(std::function<void(const QUrl&)> onDocument) {
    onDocument_ = std::move(onDocument);
    setAcceptsDocuments(bool(onDocument_));
}

bool LocalPDFDropTargetModel::isPDF(const QUrl& url) {
    const auto types = contentTypes(url);
    return std::find(types.begin(), types.end(), "application/pdf") != types.end();
}

bool LocalPDFDropTargetModel::isManuscript(const QUrl& url) { return ManuscriptFormat::isDroppable(droppedItem(url)); }

bool LocalPDFDropTargetModel::takes(const QList<QUrl>& urls) const {
    return any(urls, isPDF) || (acceptsDocuments_ && any(urls, isManuscript));
}

bool LocalPDFDropTargetModel::validateDrop(const QList<QUrl>& urls) const { return isEnabled_ && takes(urls); }

void LocalPDFDropTargetModel::dropEntered(const QList<QUrl>& urls) {
    setHoldsDocument(acceptsDocuments_ && !any(urls, isPDF) && any(urls, isManuscript));
    setTargeted(isEnabled_ && takes(urls));
}

bool LocalPDFDropTargetModel::dropUpdated(const QList<QUrl>& urls) const { return validateDrop(urls); }

void LocalPDFDropTargetModel::dropExited() { setTargeted(false); }

bool LocalPDFDropTargetModel::performDrop(const QList<QUrl>& urls) {
    setTargeted(false);
    if (!isEnabled_) return false;
    const bool hasPDF = any(urls, isPDF);
    if (!hasPDF && acceptsDocuments_ && any(urls, isManuscript)) {
        std::vector<ManuscriptFormat::DroppedItem> items;
        for (const QUrl& url : urls) items.push_back(droppedItem(url));
        QPointer<LocalPDFDropTargetModel> self(this);
        ManuscriptFormat::loadDroppedDocument(items, [self](std::optional<std::string> url) {
            if (!self || !url) return;
            const QUrl document(QString::fromStdString(*url));
            if (self->onDocument_) self->onDocument_(document);
            emit self->documentDropped(document);
        });
        return true;
    }
    if (!hasPDF) return false;
    std::vector<LocalPDFDrop::Item> items;
    for (const QUrl& url : urls) {
        if (!isPDF(url)) continue;
        LocalPDFDrop::Item item;
        if (url.isLocalFile()) item.localFile = url.toLocalFile().toStdString();
        item.suggestedName = url.fileName().toStdString();
        items.push_back(std::move(item));
    }
    QPointer<LocalPDFDropTargetModel> self(this);
    LocalPDFDrop::collect(std::move(items), [self](LocalPDFDrop drop) {
        if (self) self->deliver(std::move(drop));
    });
    return true;
}

void LocalPDFDropTargetModel::deliver(LocalPDFDrop drop) {
    QStringList files;
    for (const auto& file : drop.files) files.push_back(QString::fromStdString(file.string()));
    QStringList failed;
    for (const auto& name : drop.failedNames) failed.push_back(QString::fromStdString(name));
    const QString folder = QString::fromStdString(drop.folder.string());
    if (onDrop_) onDrop_(std::move(drop));
    emit pdfsDropped(files, failed, folder);
}

void LocalPDFDropTargetModel::setTargeted(bool targeted) {
    if (isTargeted_ == targeted) return;
    isTargeted_ = targeted;
    emit isTargetedChanged();
}

void LocalPDFDropTargetModel::setHoldsDocument(bool holds) {
    if (holdsDocument_ == holds) return;
    holdsDocument_ = holds;
    emit holdsDocumentChanged();
}

}  // namespace quillar
