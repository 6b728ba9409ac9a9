#include "Quillar/library/import/models/IncomingPDFStore.h"

#include <system_error>

#include "Platform/files/AppFolders.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

// The path with symbolic links resolved as far as it exists, and "." and ".." removed.
fs::path standardized(const fs::path& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    if (error) resolved = path;
    return resolved.lexically_normal();
}

std::string withoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

IncomingPDFStore::IncomingPDFStore(QObject* parent) : QObject(parent) {}

IncomingPDFStore& IncomingPDFStore::shared() {
    static IncomingPDFStore* store = new IncomingPDFStore();
    return *store;
}

void IncomingPDFStore::append(const QUrl& url) {
    queue_.append(url);
    emit queueChanged();
}

std::optional<QUrl> IncomingPDFStore::takeNext() {
    if (queue_.isEmpty()) return std::nullopt;
    QUrl first = queue_.takeFirst();
    emit queueChanged();
    return first;
}

bool IncomingPDFStore::isInInbox(const QUrl& url, const std::optional<fs::path>& documentsFolder, bool runsOnMac) {
    const std::string path = url.path().toStdString();
    if (path.find("/Documents/Inbox/") == std::string::npos) return false;
    if (!runsOnMac) return true;
    if (!documentsFolder) return false;
    const std::string inbox = withoutTrailingSeparator(standardized(*documentsFolder / "Inbox").string());
    const std::string file = withoutTrailingSeparator(standardized(url.toLocalFile().toStdString()).string());
    return file.size() > inbox.size() + 1 && file.compare(0, inbox.size() + 1, inbox + "/") == 0;
}

fs::path IncomingPDFStore::documentsFolder() { return platform::AppFolders::productFolder() / "Documents"; }

void IncomingPDFStore::discardIfInbox(const QUrl& url) {
    // Handed-over files are the user's originals unless the application itself put a copy in its own Inbox, so
    // the strict rule holds everywhere.
    if (!url.isLocalFile() || !isInInbox(url, documentsFolder(), true)) return;
    std::error_code ignored;
    fs::remove(standardized(url.toLocalFile().toStdString()), ignored);
}

}  // namespace quillar
