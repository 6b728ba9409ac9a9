#include "Quillar/pdf/objects/PDFObjectReader.h"

#include <set>

#include "Quillar/pdf/objects/PDFObjectReaderError.h"

namespace quillar {

namespace {

constexpr std::size_t headerWindow = 1024;
constexpr std::size_t startxrefWindow = 2048;
constexpr std::size_t maximumSections = 4096;
constexpr std::int64_t maximumObjectNumber = 50'000'000;
constexpr std::size_t maximumEntries = 2'000'000;
constexpr std::size_t maximumFreeEntries = 2'000'000;
constexpr std::int64_t maximumFieldWidth = 8;

PDFObjectReaderError malformed(std::string message) { return PDFObjectReaderError::malformed(std::move(message)); }

bool isDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

bool inObjectNumberRange(std::int64_t value) { return value >= 0 && value <= maximumObjectNumber; }

}  // namespace

PDFObjectReader PDFObjectReader::open(std::string fileBytes) {
    PDFObjectReader reader;
    reader.bytes_ = PDFBytes(std::move(fileBytes));
    reader.readHeaderVersion();
    reader.loadCrossReferenceChain(reader.findLastStartXref());
    if (reader.trailer_.lookup("Encrypt")) throw PDFObjectReaderError::encrypted();
    auto root = reader.trailer_.lookup("Root");
    if (!root || !root->referenceValue()) throw malformed("no /Root");
    return reader;
}

void PDFObjectReader::readHeaderVersion() {
    const auto& b = bytes_;
    for (std::size_t offset = 0; offset < headerWindow && offset < b.count(); ++offset) {
        if (!b.matches(offset, "%PDF-")) continue;
        std::size_t p = offset + 5;
        auto readNumber = [&](std::int64_t& value) {
            if (p >= b.count() || !isDigit(b[p])) return false;
            value = b[p++] - '0';
            if (p < b.count() && isDigit(b[p])) value = value * 10 + (b[p++] - '0');
            return true;
        };
        PDFVersion version;
        bool read = readNumber(version.major) && p < b.count() && b[p++] == '.' && readNumber(version.minor);
        if (!read) break;
        headerVersion_ = version;
        return;
    }
    throw malformed("no %PDF- header");
}

std::int64_t PDFObjectReader::findLastStartXref() const {
    constexpr std::string_view keyword = "startxref";
    const auto count = bytes_.count();
    if (count < keyword.size()) throw malformed("no startxref");
    const std::size_t lowest = count > startxrefWindow ? count - startxrefWindow : 0;
    for (std::size_t candidate = count - keyword.size() + 1; candidate-- > lowest;) {
        if (!bytes_.matches(candidate, keyword)) continue;
        std::size_t position = candidate + keyword.size();
        bytes_.skipWhitespace(position);
        auto value = bytes_.integer(bytes_.tokenRange(position));
        if (!value || *value <= 0 || static_cast<std::uint64_t>(*value) >= count) throw malformed("startxref value");
        return *value;
    }
    throw malformed("no startxref");
}

void PDFObjectReader::loadCrossReferenceChain(std::int64_t firstSection) {
    lastStartXref_ = firstSection;
    std::set<std::int64_t> visited;
    std::int64_t section = firstSection;
    bool first = true;
    for (;;) {
        if (!visited.insert(section).second) throw malformed("cross-reference chain");
        if (visited.size() > maximumSections) {
            throw PDFObjectReaderError::unsupported("cross-reference chain too long");
        }
        std::size_t position = static_cast<std::size_t>(section);
        bytes_.skipWhitespace(position);
        PDFDictionary sectionTrailer;
        if (bytes_.matches(position, "xref")) {
            std::vector<std::int64_t> freeNumbers;
            sectionTrailer = readXrefTable(position + 4, freeNumbers);
            if (first) {
                newestSectionIsStream_ = false;
                trailer_ = sectionTrailer;
            }
            if (auto xrefStm = sectionTrailer.lookup("XRefStm")) {
                auto offset = xrefStm->intValue();
                if (!offset) throw malformed("/XRefStm");
                readXrefStream(*offset);
            }
            for (auto number : freeNumbers) addEntry(number, Entry::freeEntry());
        } else {
            sectionTrailer = readXrefStream(section);
            if (first) {
                newestSectionIsStream_ = true;
                trailer_ = sectionTrailer;
            }
        }
        first = false;
        auto prev = sectionTrailer.lookup("Prev");
        if (!prev) break;
        auto offset = prev->intValue();
        if (!offset) throw malformed("/Prev");
        if (*offset < 0 || static_cast<std::uint64_t>(*offset) >= bytes_.count()) {
            throw malformed("cross-reference chain");
        }
        section = *offset;
    }
    if (auto size = trailer_.lookup("Size")) {
        if (auto value = size->intValue(); value && !inObjectNumberRange(*value)) throw malformed("/Size");
    }
}

void PDFObjectReader::addEntry(std::int64_t number, Entry entry) {
    if (entries_.contains(number)) return;
    if (!inObjectNumberRange(number)) throw malformed("object number");
    if (entries_.size() >= maximumEntries) throw PDFObjectReaderError::unsupported("too many objects");
    entries_.emplace(number, entry);
    highestObjectNumber_ = std::max(highestObjectNumber_, number);
}

PDFDictionary PDFObjectReader::readXrefTable(std::size_t position, std::vector<std::int64_t>& freeNumbers) {
    const auto& b = bytes_;
    auto readInteger = [&]() {
        b.skipWhitespace(position);
        return b.integer(b.tokenRange(position));
    };
    for (;;) {
        b.skipWhitespace(position);
        if (b.matches(position, "trailer")) {
            position += 7;
            auto trailer = b.parseObject(position);
            if (auto dictionary = trailer.dictionaryValue()) return std::move(*dictionary);
            throw malformed("trailer");
        }
        auto firstNumber = readInteger();
        if (!firstNumber || !inObjectNumberRange(*firstNumber)) throw malformed("cross-reference subsection");
        auto entryCount = readInteger();
        if (!entryCount || !inObjectNumberRange(*entryCount)) throw malformed("cross-reference count");
        for (std::int64_t i = 0; i < *entryCount; ++i) {
            auto offset = readInteger();
            if (!offset) throw malformed("cross-reference entry");
            auto generation = readInteger();
            if (!generation) throw malformed("cross-reference entry");
            b.skipWhitespace(position);
            auto kind = b.tokenRange(position);
            if (kind.end - kind.start != 1) throw malformed("cross-reference entry kind");
            if (b[kind.start] == 'n') {
                addEntry(*firstNumber + i, Entry::atOffset(*offset, *generation));
            } else if (b[kind.start] == 'f') {
                if (freeNumbers.size() >= maximumFreeEntries) {
                    throw PDFObjectReaderError::unsupported("too many objects");
                }
                freeNumbers.push_back(*firstNumber + i);
            } else {
                throw malformed("cross-reference entry kind");
            }
        }
    }
}

PDFDictionary PDFObjectReader::readXrefStream(std::int64_t offset) {
    auto header = objectHeader(offset);
    std::size_t position = header.afterKeyword;
    auto object = bytes_.parseObject(position);
    auto dictionary = object.dictionaryValue();
    if (!dictionary) throw malformed("not a cross-reference stream");
    auto type = dictionary->lookup("Type");
    if (!type || !type->isName("XRef")) throw malformed("not a cross-reference stream");
    auto range = streamRange(*dictionary, position);
    auto data = decodeStream(*dictionary, bytes_.view(), range, inflatedSoFar_);
    readXrefStreamRecords(*dictionary, data);
    return std::move(*dictionary);
}

void PDFObjectReader::readXrefStreamRecords(const PDFDictionary& dictionary, std::string_view data) {
    std::int64_t widths[3] = {0, 0, 0};
    auto w = dictionary.lookup("W");
    auto wArray = w ? w->arrayValue() : nullptr;
    if (!wArray || wArray->size() != 3) throw malformed("/W");
    std::int64_t recordWidth = 0;
    for (int i = 0; i < 3; ++i) {
        auto width = (*wArray)[i].intValue();
        if (!width || *width < 0 || *width > maximumFieldWidth) throw malformed("/W");
        widths[i] = *width;
        recordWidth += *width;
    }
    if (recordWidth < 1) throw malformed("/W");

    std::vector<std::pair<std::int64_t, std::int64_t>> subsections;
    if (auto index = dictionary.lookup("Index")) {
        auto pairs = index->arrayValue();
        if (!pairs || pairs->size() % 2 != 0) throw malformed("/Index");
        for (std::size_t i = 0; i < pairs->size(); i += 2) {
            auto firstNumber = (*pairs)[i].intValue();
            auto entryCount = (*pairs)[i + 1].intValue();
            if (!firstNumber || !entryCount || !inObjectNumberRange(*firstNumber) || !inObjectNumberRange(*entryCount)) {
                throw malformed("/Index");
            }
            subsections.emplace_back(*firstNumber, *entryCount);
        }
    } else {
        auto size = dictionary.lookup("Size");
        auto value = size ? size->intValue() : std::nullopt;
        if (!value || !inObjectNumberRange(*value)) throw malformed("/Size");
        subsections.emplace_back(0, *value);
    }

    const std::int64_t defaults[3] = {1, 0, 0};
    std::size_t position = 0;
    for (auto [firstNumber, entryCount] : subsections) {
        for (std::int64_t i = 0; i < entryCount; ++i) {
            if (data.size() - position < static_cast<std::size_t>(recordWidth)) return;
            std::int64_t fields[3];
            for (int f = 0; f < 3; ++f) {
                if (widths[f] == 0) {
                    fields[f] = defaults[f];
                    continue;
                }
                std::uint64_t value = 0;
                for (std::int64_t k = 0; k < widths[f]; ++k) {
                    value = (value << 8) | static_cast<unsigned char>(data[position++]);
                }
                fields[f] = static_cast<std::int64_t>(value);
            }
            const std::int64_t number = firstNumber + i;
            switch (fields[0]) {
            case 0: addEntry(number, Entry::freeEntry()); break;
            case 1: addEntry(number, Entry::atOffset(fields[1], fields[2])); break;
            case 2: addEntry(number, Entry::inObjectStream(fields[1], fields[2])); break;
            default: break;
            }
        }
    }
}

PDFObjectReader::ObjectHeader PDFObjectReader::objectHeader(std::int64_t offset) const {
    if (offset < 0 || static_cast<std::uint64_t>(offset) >= bytes_.count()) throw malformed("offset out of range");
    std::size_t position = static_cast<std::size_t>(offset);
    bytes_.skipWhitespace(position);
    auto number = bytes_.integer(bytes_.tokenRange(position));
    bytes_.skipWhitespace(position);
    auto generation = bytes_.integer(bytes_.tokenRange(position));
    bytes_.skipWhitespace(position);
    if (!number || !generation || !bytes_.matches(position, "obj")) throw malformed("no object at its offset");
    return {*number, *generation, position + 3};
}

PDFTokenRange PDFObjectReader::streamRange(const PDFDictionary& dictionary, std::size_t afterDictionary) const {
    const auto& b = bytes_;
    std::size_t position = afterDictionary;
    b.skipWhitespace(position);
    if (!b.matches(position, "stream")) throw malformed("stream keyword");
    std::size_t start = position + 6;
    if (start < b.count() && b[start] == '\r') ++start;
    if (start < b.count() && b[start] == '\n') ++start;
    if (start > b.count()) throw malformed("stream start");

    std::optional<std::int64_t> length;
    if (auto value = dictionary.lookup("Length")) {
        if (auto direct = value->intValue()) {
            length = direct;
        } else if (auto reference = value->referenceValue()) {
            auto entry = entries_.find(reference->number);
            if (entry != entries_.end() && entry->second.kind == Entry::Kind::offset) {
                try {
                    auto header = objectHeader(entry->second.offset);
                    if (header.number == reference->number) {
                        std::size_t p = header.afterKeyword;
                        b.skipWhitespace(p);
                        length = b.integer(b.tokenRange(p));
                    }
                } catch (const PDFObjectReaderError&) {
                    // An unreadable length object leaves the length unknown; the search below decides.
                }
            }
        }
    }
    // Compared as a difference, so that a hostile length cannot overflow the sum.
    if (length && *length >= 0 && static_cast<std::uint64_t>(*length) <= b.count() - start) {
        std::size_t end = start + static_cast<std::size_t>(*length);
        std::size_t after = end;
        b.skipWhitespace(after);
        if (b.matches(after, "endstream")) return {start, end};
    }
    auto found = b.view().find("endstream", start);
    if (found == std::string_view::npos) throw malformed("endstream");
    return {start, found};
}

}  // namespace quillar
