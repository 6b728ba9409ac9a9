// Stale structure table files: their JSON form, the zlib container, naming, listing, reading and keeping.
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"
#include "Quillar/foundation/records/ISO8601DateCoding.h"
#include "Quillar/foundation/records/RecordJSON.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/structure/legacy/StaleStructureStore.h"

namespace quillar {

namespace fs = std::filesystem;
using Table = StaleStructureStore::Table;
using Failure = StaleStructureStore::Failure;

// ---- JSON form

std::string_view rawValue(StaleStructureStore::TextForm form) {
    return form == StaleStructureStore::TextForm::lineJoin ? "lineJoin" : "display";
}

std::optional<StaleStructureStore::TextForm> enumFromRawValue(std::type_identity<StaleStructureStore::TextForm>,
                                                              std::string_view text) {
    if (text == "lineJoin") return StaleStructureStore::TextForm::lineJoin;
    if (text == "display") return StaleStructureStore::TextForm::display;
    return std::nullopt;
}

// A block's lines, each an array: the four integers, then insertedSpaces, legacyTail and legacyEdits, null where a
// later element is present, trailing absent ones left out.
struct TableLineArrayCoding {
    using Line = Table::Line;

    static OrderedJSON encode(const std::vector<Line>& lines, const CodingPath& path) {
        OrderedJSON array = OrderedJSON::array();
        for (std::size_t i = 0; i < lines.size(); ++i) array.push_back(encodeLine(lines[i], path.element(i)));
        return array;
    }

    static void decode(const JSON& json, std::vector<Line>& lines, const CodingPath& path) {
        if (!json.is_array()) throwCodingError(RecordCodingError::Code::wrongType, path);
        lines.clear();
        lines.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) lines.push_back(decodeLine(json[i], path.element(i)));
    }

private:
    static OrderedJSON encodeLine(const Line& line, const CodingPath& path) {
        OrderedJSON array = OrderedJSON::array({line.pageIndex, line.pdfStartIndex, line.utf16Length,
                                                line.blockTextOffset});
        std::size_t present = line.legacyEdits ? 7 : line.legacyTail ? 6 : line.insertedSpaces ? 5 : 4;
        if (present > 4)
            array.push_back(line.insertedSpaces ? encodeRecordValue(*line.insertedSpaces, path.element(4))
                                                : OrderedJSON());
        if (present > 5) array.push_back(line.legacyTail ? OrderedJSON(*line.legacyTail) : OrderedJSON());
        if (present > 6) array.push_back(encodeRecordValue(*line.legacyEdits, path.element(6)));
        return array;
    }

    template <class T>
    static void decodeOptional(const JSON& array, std::size_t index, std::optional<T>& value, const CodingPath& path) {
        if (index >= array.size() || array[index].is_null()) return;
        T present{};
        decodeRecordValue(array[index], present, path.element(index));
        value = std::move(present);
    }

    static Line decodeLine(const JSON& json, const CodingPath& path) {
        if (!json.is_array()) throwCodingError(RecordCodingError::Code::wrongType, path);
        if (json.size() < 4) throwCodingError(RecordCodingError::Code::missingValue, path.element(json.size()));
        Line line;
        decodeRecordValue(json[0], line.pageIndex, path.element(0));
        decodeRecordValue(json[1], line.pdfStartIndex, path.element(1));
        decodeRecordValue(json[2], line.utf16Length, path.element(2));
        decodeRecordValue(json[3], line.blockTextOffset, path.element(3));
        decodeOptional(json, 4, line.insertedSpaces, path);
        decodeOptional(json, 5, line.legacyTail, path);
        decodeOptional(json, 6, line.legacyEdits, path);
        return line;
    }
};

constexpr auto recordFields(std::type_identity<Table::Block>) {
    using R = Table::Block;
    return std::tuple{recordField("id", &R::id),
                      recordField("kind", &R::kind),
                      recordField("page", &R::page),
                      recordField("lastPage", &R::lastPage),
                      recordField("text", &R::text),
                      recordField("textForm", &R::textForm),
                      recordField("region", &R::region),
                      recordField("fingerprint", &R::fingerprint),
                      recordField("readingOrder", &R::readingOrder),
                      recordField("captionBlockId", &R::captionBlockId),
                      recordField("cropRegion", &R::cropRegion),
                      recordField<TableLineArrayCoding>("lineMap", &R::lineMap)};
}

constexpr auto recordFields(std::type_identity<Table>) {
    using R = Table;
    return std::tuple{recordField("format", &R::format),
                      recordField("contentSha1", &R::contentSha1),
                      recordField("estimatorVersion", &R::estimatorVersion),
                      recordField("schemaVersion", &R::schemaVersion),
                      recordField("normalizerVersion", &R::normalizerVersion),
                      recordField("source", &R::source),
                      recordField("savedAtMs", &R::savedAtMs),
                      recordField("builtAtMs", &R::builtAtMs),
                      recordField<ISO8601DateCoding>("capturedAt", &R::capturedAt),
                      recordField("capturedBy", &R::capturedBy),
                      recordField("blocks", &R::blocks),
                      recordField("origin", &R::origin)};
}

namespace {

// ---- zlib container

constexpr unsigned char headerCMF = 0x78;  // deflate, 32 KiB window
constexpr unsigned char headerFLG = 0x5E;  // no preset dictionary; CMF·256 + FLG is a multiple of 31

void appendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((value >> shift) & 0xff));
}

std::uint32_t readBigEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (unsigned char c : bytes) value = (value << 8) | c;
    return value;
}

std::string rawDeflate(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    std::string out(deflateBound(&stream, uLong(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("cannot compress: zlib status " + std::to_string(status));
    return out;
}

// Inflates a raw DEFLATE stream, refusing corrupt data and more than `limit` bytes of output. Bytes after the end
// of the stream are ignored.
std::string rawInflate(std::string_view bytes, std::size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) throw std::bad_alloc();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    std::string out;
    char chunk[65536];
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        std::size_t produced = sizeof chunk - stream.avail_out;
        bool corrupt = status != Z_OK && status != Z_STREAM_END;
        bool stalled = status == Z_OK && produced == 0 && stream.avail_in == 0;  // the stream ends early
        if (corrupt || stalled || out.size() + produced > limit) {
            inflateEnd(&stream);
            if (status == Z_MEM_ERROR) throw std::bad_alloc();
            throw Failure::notAZlibStream();
        }
        out.append(chunk, produced);
    }
    inflateEnd(&stream);
    return out;
}

// ---- keeping

bool sameContent(const Table& a, const Table& b) {
    return a.contentSha1 == b.contentSha1 && a.estimatorVersion == b.estimatorVersion &&
           a.schemaVersion == b.schemaVersion && a.normalizerVersion == b.normalizerVersion && a.blocks == b.blocks;
}

enum class CandidateState { free, sameTable, otherContent };

// What is stored under a candidate name; `size` is the file's size when it holds the same table.
CandidateState inspectCandidate(const fs::path& candidate, const Table& table, std::int64_t& size) {
    std::optional<std::string> stored;
    try {
        stored = platform::readFileIfExists(candidate, StaleStructureStore::largestFileBytes);
    } catch (const platform::FileError&) {
        return CandidateState::otherContent;  // unreadable: never overwritten, never repaired
    }
    if (!stored) return CandidateState::free;
    try {
        Table storedTable = StaleStructureStore::decodeTable(StaleStructureStore::zlibInflate(*stored));
        if (!sameContent(storedTable, table)) return CandidateState::otherContent;
    } catch (const std::exception&) {
        return CandidateState::otherContent;
    }
    size = std::int64_t(stored->size());
    return CandidateState::sameTable;
}

// ---- listing

// A decimal number of 64 bits; none for anything else.
std::optional<std::int64_t> decimalNumber(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

struct ListedFile {
    std::int64_t version = 0;
    std::int64_t sequence = 1;
    fs::path url;
};

// The version and sequence number in "<prefix>.e<version>[.<n>]<suffix>"; none for a name of another form.
std::optional<ListedFile> listedFile(const fs::path& url, std::string_view prefix, std::string_view suffix) {
    std::string name = url.filename().string();
    std::string start = std::string(prefix) + ".e";
    if (name.size() < start.size() + suffix.size() || !name.starts_with(start) || !name.ends_with(suffix))
        return std::nullopt;
    std::string_view middle = std::string_view(name).substr(start.size(), name.size() - start.size() - suffix.size());
    std::string_view versionPart = middle, sequencePart;
    if (auto dot = middle.find('.'); dot != std::string_view::npos) {
        versionPart = middle.substr(0, dot);
        sequencePart = middle.substr(dot + 1);
        if (sequencePart.find('.') != std::string_view::npos) return std::nullopt;
    }
    ListedFile file{0, 1, url};
    if (versionPart == "x") {
        file.version = std::numeric_limits<std::int64_t>::max();
    } else if (auto version = decimalNumber(versionPart)) {
        file.version = *version;
    } else {
        return std::nullopt;
    }
    if (middle.find('.') != std::string_view::npos) {
        auto sequence = decimalNumber(sequencePart);
        if (!sequence) return std::nullopt;
        file.sequence = *sequence;
    }
    return file;
}

}  // namespace

// ---- failures

StaleStructureStore::Failure::Failure(Code code, std::string description, std::string reason)
    : Error(std::move(description)), code_(code), reason_(std::move(reason)) {}

StaleStructureStore::Failure StaleStructureStore::Failure::notReducible(std::string reason) {
    auto description = L10nCatalog::formattedText("structure.stale.error.notReducible", {reason});
    return Failure(Code::notReducible, std::move(description), std::move(reason));
}

StaleStructureStore::Failure StaleStructureStore::Failure::notAZlibStream() {
    return Failure(Code::notAZlibStream, L10nCatalog::localizedText("structure.stale.error.notAZlibStream"), {});
}

StaleStructureStore::Failure StaleStructureStore::Failure::tooManyTables() {
    return Failure(Code::tooManyTables, L10nCatalog::localizedText("structure.stale.error.tooManyTables"), {});
}

// ---- operations

std::uint32_t StaleStructureStore::adler32(std::string_view bytes) {
    uLong checksum = ::adler32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB a call.
    constexpr std::size_t piece = std::size_t(1) << 30;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        auto part = bytes.substr(at, piece);
        checksum = ::adler32(checksum, reinterpret_cast<const Bytef*>(part.data()), uInt(part.size()));
    }
    return std::uint32_t(checksum);
}

std::string StaleStructureStore::zlibDeflate(std::string_view bytes) {
    std::string out;
    out.push_back(char(headerCMF));
    out.push_back(char(headerFLG));
    out += rawDeflate(bytes);
    appendBigEndian(out, adler32(bytes));
    return out;
}

std::string StaleStructureStore::zlibInflate(std::string_view stream, std::size_t limit) {
    if (stream.size() < 7) throw Failure::notAZlibStream();
    unsigned cmf = static_cast<unsigned char>(stream[0]), flg = static_cast<unsigned char>(stream[1]);
    if ((cmf & 0x0f) != 8 || (flg & 0x20) != 0 || (cmf * 256 + flg) % 31 != 0) throw Failure::notAZlibStream();
    std::string inflated = rawInflate(stream.substr(2, stream.size() - 6), limit);
    if (readBigEndian(stream.substr(stream.size() - 4)) != adler32(inflated)) throw Failure::notAZlibStream();
    return inflated;
}

std::string StaleStructureStore::encodeTable(const Table& table) {
    JSON sorted = encodeRecordValue(table, CodingPath());  // std::map objects: keys in sorted order
    return zlibDeflate(sorted.dump());
}

StaleStructureStore::Table StaleStructureStore::decodeTable(std::string_view json) {
    return decodeRecordJSON<Table>(json);
}

void StaleStructureStore::ensureFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) return;
    if (!fs::create_directory(folder, error) || error)
        throw platform::FileError("cannot create folder " + folder.string() + ": " +
                                  (error ? error.message() : std::string("something else is there")));
}

StaleStructureStore::Kept StaleStructureStore::keep(const Table& table, const fs::path& folder) {
    ensureFolder(folder);
    const std::string base = table.contentSha1 + ".e" + std::to_string(table.estimatorVersion);
    std::optional<std::string> encoded;
    for (int n = 1; n <= 999; ++n) {
        fs::path candidate = folder / (n == 1 ? base + ".json.z" : base + "." + std::to_string(n) + ".json.z");
        std::int64_t size = 0;
        auto state = inspectCandidate(candidate, table, size);
        if (state == CandidateState::free) {
            if (!encoded) encoded = encodeTable(table);
            if (platform::writeFileExclusively(candidate, *encoded)) return {candidate, std::int64_t(encoded->size()), false};
            // Another writer took the name meanwhile: its table may be this one.
            state = inspectCandidate(candidate, table, size);
        }
        if (state == CandidateState::sameTable) return {candidate, size, true};
    }
    throw Failure::tooManyTables();
}

std::vector<fs::path> StaleStructureStore::files(std::string_view prefix, const fs::path& folder,
                                                 std::string_view suffix) {
    std::vector<ListedFile> listed;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return {};
    for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
        if (error) return {};
        if (auto file = listedFile(it->path(), prefix, suffix)) listed.push_back(std::move(*file));
    }
    // The name decides between equal numbers (e20 and e020), so the order does not depend on the listing.
    std::sort(listed.begin(), listed.end(), [](const ListedFile& a, const ListedFile& b) {
        if (a.version != b.version) return a.version < b.version;
        if (a.sequence != b.sequence) return a.sequence < b.sequence;
        return a.url.filename() < b.url.filename();
    });
    std::vector<fs::path> urls;
    urls.reserve(listed.size());
    for (auto& file : listed) urls.push_back(std::move(file.url));
    return urls;
}

std::optional<StaleStructureStore::Table> StaleStructureStore::readTable(const fs::path& file) {
    try {
        return decodeTable(zlibInflate(platform::readFile(file, largestFileBytes)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::map<std::string, std::vector<double>> StaleStructureStore::Table::captionRegions() const {
    std::map<std::string, std::vector<double>> regions;
    for (const auto& block : blocks)
        if (block.region) regions[block.captionBlockId.value_or(block.id)] = *block.region;
    return regions;
}

std::map<std::string, std::vector<double>> StaleStructureStore::regionsByCaption(const Table& table) {
    return table.captionRegions();
}

}  // namespace quillar
