#include "Quillar/library/import/local/PDFFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "Platform/crypto/Digest.h"
#include "Platform/crypto/SHA1Stream.h"
#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"
#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/records/RecordJSON.h"
#include "Quillar/foundation/records/UUID.h"
#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

namespace fs = std::filesystem;

constexpr auto recordFields(std::type_identity<PDFFileStore::Meta>) {
    using R = PDFFileStore::Meta;
    return std::tuple{recordField("fileId", &R::fileId),
                      recordField("documentId", &R::documentId),
                      recordField("apiFilehash", &R::apiFilehash),
                      recordField("size", &R::size),
                      recordField("contentSha1", &R::contentSha1),
                      recordField<ReferenceDateCoding>("downloadedAt", &R::downloadedAt),
                      recordField("groupID", &R::groupID),
                      recordField("source", &R::source),
                      recordField("fileMtime", &R::fileMtime),
                      recordField("linkedSize", &R::linkedSize),
                      recordField("linkedMtime", &R::linkedMtime)};
}

namespace {

constexpr std::size_t chunkBytes = 1 << 20;

std::string errnoReason(const fs::path& path, const char* what) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// A descriptor closed on every way out.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

FileHandle openForReading(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw platform::FileError(errnoReason(file, "cannot open"));
    return FileHandle(fd);
}

// Reads up to `count` bytes; fewer only at the end of the file.
std::size_t readSome(int fd, char* buffer, std::size_t count, const fs::path& file) {
    std::size_t total = 0;
    while (total < count) {
        const ssize_t n = ::read(fd, buffer + total, count - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw platform::FileError(errnoReason(file, "cannot read"));
        }
        if (n == 0) break;
        total += std::size_t(n);
    }
    return total;
}

bool hasExtension(const fs::path& entry, std::string_view extension) {
    std::string ext = entry.extension().string();
    if (ext.size() != extension.size() + 1) return false;
    return std::equal(extension.begin(), extension.end(), ext.begin() + 1,
                      [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}

std::string lowercased(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// The visible regular entries of a folder with the extension, sorted by name; empty when it cannot be listed.
std::vector<fs::path> visibleEntries(const fs::path& folder, std::string_view extension) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path path = it->path();
        const std::string name = path.filename().string();
        if (name.empty() || name.front() == '.' || !hasExtension(path, extension)) continue;
        entries.push_back(path);
    }
    std::sort(entries.begin(), entries.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    return entries;
}

// Copies the file into a hidden file beside the destination, flushed to disk, so that a rename can put it in place.
fs::path stageCopy(const fs::path& source, const fs::path& destination) {
    FileHandle in = openForReading(source);
    fs::path staged = destination.parent_path() / ("." + destination.filename().string() + "." + makeUUIDString());
    FileHandle out(::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.fd() < 0) throw platform::FileError(errnoReason(staged, "cannot create"));
    try {
        std::string buffer(chunkBytes, '\0');
        for (;;) {
            const std::size_t n = readSome(in.fd(), buffer.data(), buffer.size(), source);
            if (n == 0) break;
            std::size_t written = 0;
            while (written < n) {
                const ssize_t w = ::write(out.fd(), buffer.data() + written, n - written);
                if (w < 0) {
                    if (errno == EINTR) continue;
                    throw platform::FileError(errnoReason(staged, "cannot write"));
                }
                written += std::size_t(w);
            }
        }
        if (::fsync(out.fd()) != 0) throw platform::FileError(errnoReason(staged, "cannot flush"));
    } catch (...) {
        ::unlink(staged.c_str());
        throw;
    }
    return staged;
}

void syncFolder(const fs::path& folder) {
    FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd() >= 0) ::fsync(dir.fd());
}

// Puts a copy of the source at the destination in one rename; whatever was there stays when anything fails.
void placeFile(const fs::path& source, const fs::path& destination) {
    fs::path staged;
    try {
        staged = stageCopy(source, destination);
    } catch (const platform::FileError&) {
        throw PDFFileStore::StoreError(PDFFileStore::StoreError::Code::writeFailed);
    }
    if (::rename(staged.c_str(), destination.c_str()) != 0) {
        ::unlink(staged.c_str());
        throw PDFFileStore::StoreError(PDFFileStore::StoreError::Code::writeFailed);
    }
    syncFolder(destination.parent_path());
    std::error_code ignored;
    fs::remove(source, ignored);
}

// Steps that must pass before the store changes: a readable file of at least 5 bytes starting "%PDF-" and, when
// an expected size of at least 1 is given, of that size. Returns the size.
std::int64_t checkedPDFSize(const fs::path& file, std::optional<std::int64_t> expectedSize) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) throw platform::FileError(errnoReason(file, "cannot read attributes of"));
    const auto actual = std::int64_t(info.st_size);
    if (!S_ISREG(info.st_mode) || actual < 5) throw PDFFileStore::StoreError(PDFFileStore::StoreError::Code::notPDF);
    FileHandle in = openForReading(file);
    std::array<char, 5> head{};
    if (readSome(in.fd(), head.data(), head.size(), file) != 5 || std::string_view(head.data(), 5) != "%PDF-")
        throw PDFFileStore::StoreError(PDFFileStore::StoreError::Code::notPDF);
    if (expectedSize && *expectedSize >= 1 && *expectedSize != actual) throw PDFFileStore::StoreError(*expectedSize, actual);
    return actual;
}

std::string storeErrorKey(PDFFileStore::StoreError::Code code) {
    switch (code) {
        case PDFFileStore::StoreError::Code::sizeMismatch: return "pdf.error.size_mismatch";
        case PDFFileStore::StoreError::Code::notPDF: return "pdf.error.not_pdf";
        case PDFFileStore::StoreError::Code::writeFailed: return "pdf.error.write_failed";
    }
    return "pdf.error.write_failed";
}

}  // namespace

PDFFileStore::StoreError::StoreError(Code code) : Error(L10nCatalog::localizedText(storeErrorKey(code))), code_(code) {}

PDFFileStore::StoreError::StoreError(std::int64_t expected, std::int64_t actual)
    : Error(L10nCatalog::formattedText("pdf.error.size_mismatch", {expected, actual})),
      code_(Code::sizeMismatch),
      expected_(expected),
      actual_(actual) {}

fs::path PDFFileStore::folder(const std::string& name) {
    const fs::path root = AccountDataRoot::activeRoot();
    const fs::path folder = root / name;
    try {
        AccountDataRoot::ensureDirectory(root);
        AccountDataRoot::ensureDirectory(folder);
    } catch (const platform::FileError&) {
        // The steps that use the folder report their own failure.
    }
    return folder;
}

fs::path PDFFileStore::filesFolder() { return folder("files"); }

fs::path PDFFileStore::metaFolder() { return folder("meta"); }

std::optional<fs::path> PDFFileStore::pdfURL(std::string_view fileId) {
    if (!isSafePathComponent(fileId)) return std::nullopt;
    return AccountDataRoot::activeRoot() / "files" / (std::string(fileId) + ".pdf");
}

std::optional<fs::path> PDFFileStore::metaURL(std::string_view fileId) {
    if (!isSafePathComponent(fileId)) return std::nullopt;
    return AccountDataRoot::activeRoot() / "meta" / (std::string(fileId) + ".json");
}

bool PDFFileStore::hasPDF(std::string_view fileId) {
    const auto url = pdfURL(fileId);
    std::error_code error;
    return url && fs::exists(*url, error);
}

std::set<std::string> PDFFileStore::storedFileIds() {
    std::set<std::string> ids;
    for (const auto& entry : visibleEntries(filesFolder(), "pdf")) {
        std::string id = entry.stem().string();
        if (isSafePathComponent(id)) ids.insert(std::move(id));
    }
    return ids;
}

std::vector<PDFFileStore::Meta> PDFFileStore::allMetas() {
    std::vector<Meta> metas;
    for (const auto& entry : visibleEntries(metaFolder(), "json")) {
        if (!isSafePathComponent(entry.stem().string())) continue;
        try {
            Meta meta = decodeMeta(platform::readFile(entry, maximumMetaBytes));
            if (isSafePathComponent(meta.fileId)) metas.push_back(std::move(meta));
        } catch (const std::exception&) {
            // An unreadable record is skipped; the others still count.
        }
    }
    return metas;
}

std::optional<std::string> PDFFileStore::meta(std::string_view contentSha1) {
    const std::string wanted = lowercased(contentSha1);
    for (const auto& meta : allMetas())
        if (lowercased(meta.contentSha1) == wanted) return meta.fileId;
    return std::nullopt;
}

std::optional<PDFFileStore::Meta> PDFFileStore::storedMeta(std::string_view fileId) {
    const auto url = metaURL(fileId);
    if (!url) return std::nullopt;
    try {
        return decodeMeta(platform::readFile(*url, maximumMetaBytes));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

fs::path PDFFileStore::write(const std::string& fileId, const fs::path& temporaryFile, const WriteOptions& options) {
    const auto destination = pdfURL(fileId);
    if (!destination) throw StoreError(StoreError::Code::writeFailed);
    const std::int64_t size = checkedPDFSize(temporaryFile, options.expectedSize);
    const std::string sha1 = sha1HexOfFile(temporaryFile);
    filesFolder();
    metaFolder();
    placeFile(temporaryFile, *destination);

    Meta meta;
    meta.fileId = fileId;
    meta.documentId = options.documentId;
    meta.apiFilehash = options.apiFilehash;
    meta.size = size;
    meta.contentSha1 = sha1;
    meta.downloadedAt = Clock::shared().now();
    meta.groupID = options.groupID;
    if (options.origin) {
        meta.source = options.origin->source;
        meta.fileMtime = options.origin->fileMtime;
        meta.linkedSize = options.origin->linkedSize;
        meta.linkedMtime = options.origin->linkedMtime;
    }
    writeMeta(meta);
    return *destination;
}

void PDFFileStore::remove(std::string_view fileId) {
    std::error_code ignored;
    if (const auto pdf = pdfURL(fileId)) fs::remove(*pdf, ignored);
    if (const auto record = metaURL(fileId)) fs::remove(*record, ignored);
}

std::string PDFFileStore::encodeMeta(const Meta& meta) { return encodeRecordJSON(meta); }

PDFFileStore::Meta PDFFileStore::decodeMeta(std::string_view json) { return decodeRecordJSON<Meta>(json); }

void PDFFileStore::writeMeta(const Meta& meta) {
    const auto url = metaURL(meta.fileId);
    if (!url) throw StoreError(StoreError::Code::writeFailed);
    const std::string bytes = encodeMeta(meta);
    metaFolder();
    platform::writeFileAtomically(*url, bytes);
}

std::string sha1HexOfFile(const fs::path& file) {
    FileHandle in = openForReading(file);
    platform::SHA1Stream hash;
    std::string buffer(chunkBytes, '\0');
    for (;;) {
        const std::size_t n = readSome(in.fd(), buffer.data(), buffer.size(), file);
        if (n == 0) break;
        hash.update(std::string_view(buffer.data(), n));
    }
    const auto digest = hash.finish();
    return platform::lowercaseHex(digest.data(), digest.size());
}

std::string sha1HexString(std::string_view bytes) {
    const auto digest = platform::sha1(bytes);
    return platform::lowercaseHex(digest.data(), digest.size());
}

}  // namespace quillar
