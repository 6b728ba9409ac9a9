#include "Quillar/library/import/models/LocalPDFShelf.h"

#include <QDateTime>
#include <QTimeZone>
#include <QPointer>
#include <QVariantMap>
#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/import/local/LocalPDFShelfFile.h"
#include "Quillar/library/import/local/PDFFileStore.h"

namespace quillar {

namespace {

LocalPDFShelf::Functions withDefaults(LocalPDFShelf::Functions functions) {
    if (!functions.root) functions.root = [] { return AccountDataRoot::activeRoot(); };
    if (!functions.hasPDF) functions.hasPDF = [](const std::string& fileId) { return PDFFileStore::hasPDF(fileId); };
    if (!functions.now) functions.now = [] { return Clock::shared().now(); };
    return functions;
}

QDateTime dateTime(TimePoint t) {
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count(), Qt::UTC);
}

// The error's type name without namespaces, as the log shows it.
std::string unqualifiedTypeName(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace

LocalPDFShelf::LocalPDFShelf(Functions functions, QObject* parent)
    : QObject(parent), functions_(withDefaults(std::move(functions))) {
    reload();
    QPointer<LocalPDFShelf> self(this);
    // The main queue in force when the account changes, not the one at creation: the shared shelf outlives queues
    // that tests install and remove.
    accountObservation_ = NotificationCenter::defaultCenter().addObserver(
        AccountDataRoot::accountDidChangeNotification, nullptr, [self](const Notification&) {
            MainQueue::shared().post([self] {
                if (self) self->reload();
            });
        });
}

LocalPDFShelf::~LocalPDFShelf() = default;

LocalPDFShelf& LocalPDFShelf::shared() {
    static LocalPDFShelf* shelf = new LocalPDFShelf();
    return *shelf;
}

QVariantList LocalPDFShelf::entriesList() const {
    QVariantList list;
    for (const auto& entry : entries_) {
        list.push_back(QVariantMap{{"fileId", QString::fromStdString(entry.fileId)},
                                   {"title", QString::fromStdString(entry.title)},
                                   {"addedAt", dateTime(entry.addedAt)},
                                   {"lastOpenedAt", dateTime(entry.lastOpenedAt)}});
    }
    return list;
}

std::vector<OpenPaper> LocalPDFShelf::recordOpened(const std::vector<LocalPDFImportBatch::Item>& items) {
    if (items.empty()) return {};
    std::vector<std::pair<std::string, std::string>> opened;
    std::vector<OpenPaper> papers;
    for (const auto& item : items) {
        opened.emplace_back(item.fileId, item.title);
        papers.push_back(OpenPaper{item.fileId, item.title, item.pdfURL});
    }
    save(LocalPDFShelfFile::merge(opened, LocalPDFShelfFile::load(functions_.root()), functions_.now()));
    return papers;
}

std::optional<OpenPaper> LocalPDFShelf::openPaper(const LocalPDFShelfEntry& entry) const {
    if (!functions_.hasPDF(entry.fileId)) return std::nullopt;
    const auto url = PDFFileStore::pdfURL(entry.fileId);
    if (!url) return std::nullopt;
    return OpenPaper{entry.fileId, entry.title, *url};
}

bool LocalPDFShelf::markOpened(const std::string& fileId) {
    auto stored = LocalPDFShelfFile::load(functions_.root());
    auto marked = LocalPDFShelfFile::markOpened(fileId, stored, functions_.now());
    if (marked == stored) return false;
    save(marked);
    return true;
}

void LocalPDFShelf::save(const std::vector<LocalPDFShelfEntry>& entries) {
    std::vector<LocalPDFShelfEntry> kept;
    for (const auto& entry : entries)
        if (functions_.hasPDF(entry.fileId)) kept.push_back(entry);
    try {
        LocalPDFShelfFile::write(kept, functions_.root());
    } catch (const std::exception& error) {
        DiagnosticsLog::append("local-pdf", "shelf save failed: " + unqualifiedTypeName(error));
    }
    publish(kept);
}

void LocalPDFShelf::publish(const std::vector<LocalPDFShelfEntry>& entries) {
    std::vector<LocalPDFShelfEntry> kept;
    for (const auto& entry : entries)
        if (functions_.hasPDF(entry.fileId)) kept.push_back(entry);
    if (kept == entries_) return;
    entries_ = std::move(kept);
    emit entriesChanged();
}

void LocalPDFShelf::reload() { publish(LocalPDFShelfFile::load(functions_.root())); }

}  // namespace quillar
