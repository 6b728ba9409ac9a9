#include "Quillar/library/panels/models/LibrarySyncDetailsModel.h"

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/foundation/text/DeviceLocaleFormat.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"

namespace quillar {

namespace {

QString text(const std::string& key) { return QString::fromStdString(L10nCatalog::localizedText(key)); }

QVariantMap row(const char* labelKey, const QString& value) {
    return {{"labelKey", QString::fromLatin1(labelKey)}, {"value", value}};
}

QVariantMap checkMap(const CensusCheck& check, const char* offKey, const char* matchKey) {
    switch (check.kind) {
    case CensusCheck::Kind::unknown:
        return {{"kind", "unknown"}, {"text", QString()}, {"symbol", QString()}};
    case CensusCheck::Kind::match:
        return {{"kind", "match"}, {"text", text(matchKey)}, {"symbol", "checkmark.circle"}};
    case CensusCheck::Kind::off:
        return {{"kind", "off"},
                {"text", QString::fromStdString(L10nCatalog::formattedText(offKey, {FormatArgument(std::int64_t(check.difference))}))},
                {"symbol", "exclamationmark.triangle"}};
    }
    return {};
}

}  // namespace

LibrarySyncDetailsModel::LibrarySyncDetailsModel(LibraryModel& model, std::shared_ptr<LibraryCensusSource> source,
                                                 Dependencies dependencies, QObject* parent)
    : QObject(parent), model_(&model), source_(std::move(source)), dependencies_(std::move(dependencies)) {
    if (!dependencies_.storedFileIds) dependencies_.storedFileIds = [] { return PDFFileStore::storedFileIds(); };
    if (dependencies_.locale.empty()) dependencies_.locale = DeviceLocaleFormat::currentLocale();
    if (!dependencies_.runInBackground) {
        worker_ = std::make_shared<SerialQueue>("com.quillar.library.census");
        dependencies_.runInBackground = [worker = worker_](std::function<void()> work) {
            worker->async(std::move(work));
        };
    }
    for (auto signal : {&LibraryModel::documentsChanged, &LibraryModel::collectionsChanged,
                        &LibraryModel::trashedDocumentsChanged, &LibraryModel::lastSyncedChanged,
                        &LibraryModel::errorMessageChanged, &LibraryModel::localCacheEpochChanged,
                        &LibraryModel::scopeChanged})
        connect(&model, signal, this, &LibrarySyncDetailsModel::changed);
}

LibrarySyncDetailsModel::~LibrarySyncDetailsModel() = default;

DeviceCounts LibrarySyncDetailsModel::deviceCounts() const {
    if (!model_) return {};
    return quillar::deviceCounts(model_->documents(), model_->collections().size(),
                                 model_->trashedDocuments().size(), dependencies_.storedFileIds());
}

QString LibrarySyncDetailsModel::count(const std::optional<long long>& value) const {
    return QString::fromStdString(countText(value, dependencies_.locale));
}

QString LibrarySyncDetailsModel::lastSyncText() const {
    if (!model_ || !model_->lastSynced()) return text("library.sync.details.result.never");
    return QString::fromStdString(DeviceLocaleFormat::mediumDateShortTime(*model_->lastSynced(), dependencies_.locale));
}

bool LibrarySyncDetailsModel::resultIsError() const { return model_ && model_->errorMessage().has_value(); }

QString LibrarySyncDetailsModel::resultText() const {
    if (resultIsError()) return QString::fromStdString(*model_->errorMessage());
    if (!model_ || !model_->lastSynced()) return text("library.sync.details.result.never");
    return text("library.sync.details.result.ok");
}

QString LibrarySyncDetailsModel::libraryVersionText() const {
    if (!model_ || !model_->catalogLibraryVersion()) return {};
    return QString::number(*model_->catalogLibraryVersion());  // plain digits, no grouping
}

QVariantList LibrarySyncDetailsModel::deviceRows() const {
    const DeviceCounts device = deviceCounts();
    return {row("library.sync.details.papers", count(device.papers)),
            row("library.sync.details.with_pdf", count(device.withPDF)),
            row("library.sync.details.on_device", count(device.onDevice)),
            row("library.section.collections", count(device.collections)),
            row("library.filter.trash", count(device.trashed))};
}

QVariantList LibrarySyncDetailsModel::serverRows() const {
    if (!census_) return {};
    return {row("library.sync.details.top_items", count(census_->topLevelItems)),
            row("library.sync.details.standalone_notes", count(census_->standaloneNotes)),
            row("library.sync.details.standalone_attachments", count(census_->standaloneAttachments)),
            row("library.section.collections", count(census_->collections)),
            row("library.sync.details.trashed_collections", count(census_->trashedCollections)),
            row("library.sync.details.trash_items", count(census_->trashedItems))};
}

QVariantMap LibrarySyncDetailsModel::papersCheck() const {
    return checkMap(checks().papers, "library.sync.details.papers_off", "library.sync.details.papers_match");
}

QVariantMap LibrarySyncDetailsModel::collectionsCheck() const {
    return checkMap(checks().collections, "library.sync.details.collections_off",
                    "library.sync.details.collections_match");
}

bool LibrarySyncDetailsModel::showsOffHint() const { return census_ && checks().anyOff(); }

bool LibrarySyncDetailsModel::showsTrashedCollectionsNote() const {
    return census_ && census_->trashedCollections && *census_->trashedCollections >= 1;
}

void LibrarySyncDetailsModel::loadCensus(bool force) {
    if (!source_ || isCounting_ || (!force && census_) || !model_) return;
    isCounting_ = true;
    censusError_.reset();
    emit changed();
    const std::optional<std::string> groupID = model_->scope().groupID();
    QPointer<LibrarySyncDetailsModel> self(this);
    dependencies_.runInBackground([self, source = source_, groupID] {
        std::optional<LibraryCensus> census;
        try {
            census = source->fetchCensus(groupID, {});
        } catch (...) {
            // The reason is not shown: the sheet says the census is unavailable and offers a recount.
        }
        MainQueue::shared().post([self, census] {
            if (self) self->finishCensus(census);
        });
    });
}

void LibrarySyncDetailsModel::finishCensus(std::optional<LibraryCensus> census) {
    census_ = std::move(census);
    if (!census_) censusError_ = L10nCatalog::localizedText("library.sync.details.unavailable");
    isCounting_ = false;
    emit changed();
}

}  // namespace quillar
