#pragma once
// The system's own index over one PDF file held in memory: the header version, the merged cross-reference
// entries of every revision (classic tables, cross-reference streams, hybrid files), the newest trailer,
// object resolution (at file offsets and inside object streams), the page tree and the effective version.
// It never repairs a file: what it cannot read exactly is refused with a PDFObjectReaderError.
//
// A reader is a value; resolving objects fills its caches, so one reader is used by one thread at a time.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Quillar/pdf/objects/PDFBytes.h"
#include "Quillar/pdf/objects/PDFObject.h"
#include "Quillar/pdf/objects/PDFVersion.h"

namespace quillar {

class PDFObjectReader {
public:
    // Where an object is: at a byte offset (its header starts there after white space and comments),
    // inside an object stream at a table index, or nowhere (free).
    struct Entry {
        enum class Kind { offset, inStream, free };
        Kind kind = Kind::free;
        std::int64_t offset = 0;      // offset entries
        std::int64_t generation = 0;  // offset entries
        std::int64_t stream = 0;      // inStream entries: the object stream's number
        std::int64_t index = 0;       // inStream entries: the position in that stream's table

        static Entry atOffset(std::int64_t offset, std::int64_t generation) {
            return {Kind::offset, offset, generation, 0, 0};
        }
        static Entry inObjectStream(std::int64_t stream, std::int64_t index) {
            return {Kind::inStream, 0, 0, stream, index};
        }
        static Entry freeEntry() { return {}; }
        bool operator==(const Entry&) const = default;
    };

    struct ObjectStream {
        PDFBytes bytes;
        std::int64_t first = 0;
        std::vector<std::pair<std::int64_t, std::int64_t>> table;  // (number, offset) in the order read
    };

    struct ObjectHeader {
        std::int64_t number = 0;
        std::int64_t generation = 0;
        std::size_t afterKeyword = 0;
    };

    struct ResolvedObject {
        PDFObject object;
        std::int64_t generation = 0;
    };

    // Flate limits: one stream, and the running total of one reader.
    static constexpr std::int64_t maximumInflatedStream = 67'108'864;
    static constexpr std::int64_t maximumInflatedTotal = 268'435'456;

    // The only way to make a reader.
    static PDFObjectReader open(std::string fileBytes);

    const PDFBytes& bytes() const { return bytes_; }
    const std::map<std::int64_t, Entry>& entries() const { return entries_; }
    const PDFDictionary& trailer() const { return trailer_; }
    std::int64_t lastStartXref() const { return lastStartXref_; }
    bool newestSectionIsStream() const { return newestSectionIsStream_; }
    PDFVersion headerVersion() const { return headerVersion_; }
    std::int64_t inflatedSoFar() const { return inflatedSoFar_; }
    std::int64_t highestObjectNumber() const { return highestObjectNumber_; }

    // The object as written (a stream yields its dictionary; a reference value is not followed) and the
    // generation of its entry (0 inside an object stream). No entry or a free entry gives null.
    ResolvedObject resolveObject(std::int64_t number);
    const ObjectStream& objectStream(std::int64_t number);
    // The object numbers of the page objects in document order.
    std::vector<std::int64_t> pageReferences();
    // The later of the header version and a valid catalog /Version.
    PDFVersion catalogVersion();
    // The texts under "QuillarExportSources" in the Info dictionary; empty when anything on the way fails.
    std::vector<std::string> exportSources();

    ObjectHeader objectHeader(std::int64_t offset) const;
    // The half-open range of a stream's raw data, given its dictionary and the offset just after it.
    PDFTokenRange streamRange(const PDFDictionary& dictionary, std::size_t afterDictionary) const;

    // Decodes a stream's raw bytes (no filter or FlateDecode, optional PNG predictor), adding what it
    // inflates to the running total.
    static std::string decodeStream(const PDFDictionary& dictionary, std::string_view buffer, PDFTokenRange range,
                                    std::int64_t& inflatedSoFar);
    // Inflates a zlib-wrapped stream (header skipped, checksum ignored) up to `limit` bytes.
    static std::string inflate(std::string_view encoded, std::int64_t limit);
    static std::string undoPNGPredictor(std::string_view bytes, std::int64_t bytesPerPixel, std::int64_t bytesPerRow);

    // The strings of an export-source list, decoded as PDF text; anything but an array gives an empty list.
    static std::vector<std::string> exportSourceList(const PDFObject* value);

private:
    PDFObjectReader() = default;

    void readHeaderVersion();
    std::int64_t findLastStartXref() const;
    void loadCrossReferenceChain(std::int64_t firstSection);
    PDFDictionary readXrefTable(std::size_t position, std::vector<std::int64_t>& freeNumbers);
    PDFDictionary readXrefStream(std::int64_t offset);
    void readXrefStreamRecords(const PDFDictionary& dictionary, std::string_view data);
    void addEntry(std::int64_t number, Entry entry);
    const PDFDictionary& catalog(PDFObject& storage);

    PDFBytes bytes_;
    std::map<std::int64_t, Entry> entries_;
    PDFDictionary trailer_;
    std::int64_t lastStartXref_ = 0;
    bool newestSectionIsStream_ = false;
    PDFVersion headerVersion_{1, 0};
    std::map<std::int64_t, ObjectStream> objectStreams_;
    std::int64_t inflatedSoFar_ = 0;
    std::int64_t highestObjectNumber_ = 0;
};

}  // namespace quillar
