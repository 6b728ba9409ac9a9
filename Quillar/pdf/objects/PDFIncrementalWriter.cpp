#include "Quillar/pdf/objects/PDFIncrementalWriter.h"

#include <algorithm>

#include "Quillar/pdf/objects/PDFIncrementalWriterError.h"
#include "Quillar/pdf/objects/PDFObjectReaderError.h"

namespace quillar {

namespace {

constexpr std::size_t maximumExportSources = 16;
constexpr std::int64_t largestTableOffset = 9'999'999'999;
constexpr std::int64_t largestStreamOffset = 0xFFFF'FFFF;
constexpr std::int64_t largestGeneration = 65'535;

struct Subsection {
    std::int64_t first = 0;
    std::size_t begin = 0;  // index into the sorted entries
    std::size_t count = 0;
};

std::vector<PDFIncrementalWriter::NewObject> sortedByNumber(std::vector<PDFIncrementalWriter::NewObject> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.number < b.number; });
    return entries;
}

// Maximal runs of consecutive numbers; a repeated number starts a new run.
std::vector<Subsection> subsections(const std::vector<PDFIncrementalWriter::NewObject>& sorted) {
    std::vector<Subsection> result;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (!result.empty() && sorted[i].number == sorted[i - 1].number + 1) {
            ++result.back().count;
        } else {
            result.push_back({sorted[i].number, i, 1});
        }
    }
    return result;
}

std::string zeroPadded(std::int64_t value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

void appendBigEndian(std::string& output, std::int64_t value, int width) {
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) output.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Two upper-case hexadecimal digits.
void appendHexByte(unsigned char byte, std::string& output) {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    output += hexDigits[byte >> 4];
    output += hexDigits[byte & 0x0F];
}

// Name bytes as they were read. A name read from a file never holds white space or delimiters; one built by a
// caller might, and those bytes are written as #XX escapes so that they cannot end the name and start syntax.
void appendNameBytes(std::string_view bytes, std::string& output) {
    for (unsigned char byte : bytes) {
        if (PDFBytes::isRegular(byte)) {
            output += static_cast<char>(byte);
        } else {
            output += '#';
            appendHexByte(byte, output);
        }
    }
}

std::string pageMessage(std::int64_t number, std::string_view what) {
    return "page " + std::to_string(number) + std::string(what);
}

}  // namespace

PDFIncrementalWriter::PDFIncrementalWriter(PDFObjectReader reader) : reader_(std::move(reader)) {
    auto size = reader_.trailer().lookup("Size");
    std::int64_t declared = size ? size->intValue().value_or(0) : 0;
    // Both are bounded by the reader (at most 50,000,000), so the sum cannot overflow.
    nextNumber = std::max(declared, reader_.highestObjectNumber() + 1);
    base_ = static_cast<std::int64_t>(reader_.bytes().count());
    tail_ = "\n";
}

void PDFIncrementalWriter::serialize(const PDFObject& object, std::string& output) {
    switch (object.kind()) {
    case PDFObject::Kind::boolean:
        output += *object.boolValue() ? "true" : "false";
        break;
    case PDFObject::Kind::integer:
        output += std::to_string(*object.intValue());
        break;
    case PDFObject::Kind::real:
        output += *object.realText();
        break;
    case PDFObject::Kind::name:
        output += '/';
        appendNameBytes(*object.nameValue(), output);
        break;
    case PDFObject::Kind::string:
        output += '<';
        for (unsigned char byte : *object.stringBytes()) appendHexByte(byte, output);
        output += '>';
        break;
    case PDFObject::Kind::array: {
        output += '[';
        bool first = true;
        for (const auto& element : *object.arrayValue()) {
            if (!first) output += ' ';
            first = false;
            serialize(element, output);
        }
        output += ']';
        break;
    }
    case PDFObject::Kind::dictionary:
        output += "<<";
        for (const auto& entry : object.dictionaryValue()->entries) {
            output += " /";
            appendNameBytes(entry.key, output);
            output += ' ';
            serialize(entry.value, output);
        }
        output += " >>";
        break;
    case PDFObject::Kind::reference: {
        auto reference = *object.referenceValue();
        output += std::to_string(reference.number) + " " + std::to_string(reference.generation) + " R";
        break;
    }
    case PDFObject::Kind::null:
        output += "null";
        break;
    }
}

void PDFIncrementalWriter::appendStreamObject(std::string_view data, PDFDictionary dictionary, std::int64_t number) {
    newObjects_.push_back({number, 0, base_ + static_cast<std::int64_t>(tail_.size())});
    dictionary.set("Length", PDFObject::integer(static_cast<std::int64_t>(data.size())));
    tail_ += std::to_string(number) + " 0 obj\n";
    serialize(PDFObject::dictionary(std::move(dictionary)), tail_);
    tail_ += "\nstream\n";
    tail_ += data;
    tail_ += "\nendstream\nendobj\n";
}

void PDFIncrementalWriter::appendObject(const PDFObject& body, std::int64_t number, std::int64_t generation) {
    newObjects_.push_back({number, generation, base_ + static_cast<std::int64_t>(tail_.size())});
    tail_ += std::to_string(number) + " " + std::to_string(generation) + " obj\n";
    serialize(body, tail_);
    tail_ += "\nendobj\n";
}

PDFObject PDFIncrementalWriter::resolvedOrNull(std::int64_t number) {
    try {
        return reader_.resolveObject(number).object;
    } catch (const PDFObjectReaderError&) {
        return {};
    }
}

void PDFIncrementalWriter::updatePageAnnots(const std::vector<std::int64_t>& newAnnotations,
                                            const std::set<std::int64_t>& dropped, std::int64_t pageNumber) {
    if (!rewrittenObjects_.insert(pageNumber).second) {
        throw PDFIncrementalWriterError::page(pageMessage(pageNumber, " written twice"));
    }
    auto [pageObject, generation] = reader_.resolveObject(pageNumber);
    auto page = pageObject.dictionaryValue();
    if (!page) throw PDFIncrementalWriterError::page(pageMessage(pageNumber, " is not a dictionary"));
    if (page->hasDuplicateKeys()) throw PDFIncrementalWriterError::page(pageMessage(pageNumber, " has a key twice"));

    auto isLink = [](const PDFObject& object) {
        auto dictionary = object.dictionaryValue();
        auto subtype = dictionary ? dictionary->lookup("Subtype") : nullptr;
        return subtype && subtype->isName("Link");
    };
    PDFObject::Array others;
    PDFObject::Array links;
    for (auto& element : annotsArray(*page, pageNumber)) {
        if (auto reference = element.referenceValue()) {
            if (dropped.contains(reference->number)) continue;
            (isLink(resolvedOrNull(reference->number)) ? links : others).push_back(std::move(element));
        } else {
            (isLink(element) ? links : others).push_back(std::move(element));
        }
    }
    PDFObject::Array annots = std::move(others);
    for (auto number : newAnnotations) annots.push_back(PDFObject::reference(number, 0));
    for (auto& link : links) annots.push_back(std::move(link));

    page->set("Annots", PDFObject::array(std::move(annots)));
    appendObject(pageObject, pageNumber, generation);
}

void PDFIncrementalWriter::raiseVersion(std::int64_t major, std::int64_t minor) {
    const PDFVersion wanted{major, minor};
    if (!(reader_.catalogVersion() < wanted)) return;
    auto root = reader_.trailer().lookup("Root");
    auto rootReference = root ? root->referenceValue() : std::nullopt;
    if (!rootReference) throw PDFIncrementalWriterError::page("no /Root");
    const std::string catalogName = "catalog " + std::to_string(rootReference->number);
    if (!rewrittenObjects_.insert(rootReference->number).second) {
        throw PDFIncrementalWriterError::page(catalogName + " written twice");
    }
    auto [catalogObject, generation] = reader_.resolveObject(rootReference->number);
    auto catalog = catalogObject.dictionaryValue();
    if (!catalog || catalog->hasDuplicateKeys()) {
        throw PDFIncrementalWriterError::page(catalogName + " cannot be written back");
    }
    catalog->set("Version", PDFObject::name(std::to_string(major) + "." + std::to_string(minor)));
    appendObject(catalogObject, rootReference->number, generation);
}

bool PDFIncrementalWriter::writeExportSources(const std::string& source) {
    auto infoValue = reader_.trailer().lookup("Info");
    std::optional<PDFReference> existing;
    PDFObject info = PDFObject::dictionary({});
    std::int64_t generation = 0;
    if (infoValue && !infoValue->isNull()) {
        existing = infoValue->referenceValue();
        if (!existing) return false;
        auto resolved = reader_.resolveObject(existing->number);
        info = std::move(resolved.object);
        generation = resolved.generation;
        if (!info.dictionaryValue() || info.dictionaryValue()->hasDuplicateKeys() ||
            rewrittenObjects_.contains(existing->number)) {
            return false;
        }
    }
    auto dictionary = info.dictionaryValue();
    auto sources = PDFObjectReader::exportSourceList(dictionary->lookup("QuillarExportSources"));
    std::erase(sources, source);
    sources.push_back(source);
    if (sources.size() > maximumExportSources) {
        sources.erase(sources.begin(), sources.end() - static_cast<std::ptrdiff_t>(maximumExportSources));
    }
    PDFObject::Array encoded;
    for (const auto& text : sources) encoded.push_back(pdfTextString(text));
    dictionary->set("QuillarExportSources", PDFObject::array(std::move(encoded)));

    if (existing) {
        rewrittenObjects_.insert(existing->number);
        appendObject(info, existing->number, generation);
    } else {
        const std::int64_t number = takeNextNumber();
        appendObject(info, number, 0);
        infoOverride_ = PDFObject::reference(number, 0);
    }
    return true;
}

std::string PDFIncrementalWriter::trailerExtras() const {
    std::string extras;
    for (std::string_view key : {"Root", "Info", "ID"}) {
        const PDFObject* value = reader_.trailer().lookup(key);
        if (key == "Info" && infoOverride_) value = &*infoOverride_;
        if (!value) continue;
        extras += " /";
        extras += key;
        extras += ' ';
        serialize(*value, extras);
    }
    return extras;
}

std::string PDFIncrementalWriter::finish() {
    if (reader_.newestSectionIsStream()) {
        finishWithStream();
    } else {
        finishWithTable();
    }
    return tail_;
}

void PDFIncrementalWriter::finishWithTable() {
    const std::int64_t xrefOffset = base_ + static_cast<std::int64_t>(tail_.size());
    const auto sorted = sortedByNumber(newObjects_);
    std::string section = "xref\n";
    for (const auto& subsection : subsections(sorted)) {
        section += std::to_string(subsection.first) + " " + std::to_string(subsection.count) + "\n";
        for (std::size_t i = subsection.begin; i < subsection.begin + subsection.count; ++i) {
            const auto& entry = sorted[i];
            if (entry.offset < 0 || entry.offset > largestTableOffset || entry.generation < 0 ||
                entry.generation > largestGeneration) {
                throw PDFIncrementalWriterError::tooLarge();
            }
            section += zeroPadded(entry.offset, 10) + " " + zeroPadded(entry.generation, 5) + " n \n";
        }
    }
    section += "trailer\n<< /Size " + std::to_string(nextNumber) + trailerExtras() + " /Prev " +
               std::to_string(reader_.lastStartXref()) + " >>\nstartxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";
    tail_ += section;
}

void PDFIncrementalWriter::finishWithStream() {
    const std::int64_t streamNumber = nextNumber;
    const std::int64_t streamOffset = base_ + static_cast<std::int64_t>(tail_.size());
    auto entries = newObjects_;
    entries.push_back({streamNumber, 0, streamOffset});
    const auto sorted = sortedByNumber(std::move(entries));
    std::string rows;
    for (const auto& entry : sorted) {
        if (entry.offset < 0 || entry.offset > largestStreamOffset || entry.generation < 0 ||
            entry.generation > largestGeneration) {
            throw PDFIncrementalWriterError::tooLarge();
        }
        rows.push_back(1);
        appendBigEndian(rows, entry.offset, 4);
        appendBigEndian(rows, entry.generation, 2);
    }
    std::string index;
    for (const auto& subsection : subsections(sorted)) {
        if (!index.empty()) index += ' ';
        index += std::to_string(subsection.first) + " " + std::to_string(subsection.count);
    }
    ++nextNumber;
    tail_ += std::to_string(streamNumber) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(nextNumber) +
             " /W [1 4 2] /Index [" + index + "]" + trailerExtras() + " /Prev " +
             std::to_string(reader_.lastStartXref()) + " /Length " + std::to_string(rows.size()) + " >>\nstream\n";
    tail_ += rows;
    tail_ += "\nendstream\nendobj\nstartxref\n" + std::to_string(streamOffset) + "\n%%EOF\n";
}

}  // namespace quillar
