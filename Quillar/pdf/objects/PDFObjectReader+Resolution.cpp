// Object resolution (at file offsets and inside object streams), the page tree and the effective version.
#include <algorithm>
#include <unordered_set>

#include "Quillar/pdf/objects/PDFObjectReader.h"
#include "Quillar/pdf/objects/PDFObjectReaderError.h"

namespace quillar {

namespace {

constexpr std::int64_t maximumObjectsInStream = 1'000'000;
constexpr std::size_t maximumPageTreeNodes = 500'000;
constexpr std::size_t initialTableCapacity = 4096;

PDFObjectReaderError malformed(std::string message) { return PDFObjectReaderError::malformed(std::move(message)); }

}  // namespace

PDFObjectReader::ResolvedObject PDFObjectReader::resolveObject(std::int64_t number) {
    auto found = entries_.find(number);
    if (found == entries_.end()) return {};
    const Entry entry = found->second;
    switch (entry.kind) {
    case Entry::Kind::free:
        return {};
    case Entry::Kind::offset: {
        auto header = objectHeader(entry.offset);
        if (header.number != number || header.generation != entry.generation) {
            throw malformed("object " + std::to_string(number) + " is not at its offset");
        }
        std::size_t position = header.afterKeyword;
        return {bytes_.parseObject(position), entry.generation};
    }
    case Entry::Kind::inStream: {
        const auto& stream = objectStream(entry.stream);
        const auto& table = stream.table;
        const std::pair<std::int64_t, std::int64_t>* row = nullptr;
        if (entry.index >= 0 && static_cast<std::uint64_t>(entry.index) < table.size() &&
            table[static_cast<std::size_t>(entry.index)].first == number) {
            row = &table[static_cast<std::size_t>(entry.index)];
        } else {
            auto match = std::find_if(table.begin(), table.end(), [&](const auto& pair) { return pair.first == number; });
            if (match == table.end()) {
                throw malformed("object " + std::to_string(number) + " is not in its object stream");
            }
            row = &*match;
        }
        // The table was checked on load: first + offset stays below the decoded length.
        std::size_t position = static_cast<std::size_t>(stream.first + row->second);
        return {stream.bytes.parseObject(position), 0};
    }
    }
    return {};
}

const PDFObjectReader::ObjectStream& PDFObjectReader::objectStream(std::int64_t number) {
    if (auto cached = objectStreams_.find(number); cached != objectStreams_.end()) return cached->second;
    const std::string name = std::to_string(number);
    auto found = entries_.find(number);
    if (found == entries_.end() || found->second.kind != Entry::Kind::offset) throw malformed("object stream " + name);
    const Entry entry = found->second;
    auto header = objectHeader(entry.offset);
    if (header.number != number || header.generation != entry.generation) {
        throw malformed("object stream " + name + " is not at its offset");
    }
    std::size_t position = header.afterKeyword;
    auto object = bytes_.parseObject(position);
    auto dictionary = object.dictionaryValue();
    if (!dictionary) throw malformed("object stream dictionary");
    auto range = streamRange(*dictionary, position);
    PDFBytes decoded(decodeStream(*dictionary, bytes_.view(), range, inflatedSoFar_));

    auto nValue = dictionary->lookup("N");
    auto firstValue = dictionary->lookup("First");
    auto n = nValue ? nValue->intValue() : std::nullopt;
    auto first = firstValue ? firstValue->intValue() : std::nullopt;
    const auto length = static_cast<std::int64_t>(decoded.count());
    if (!n || !first || *n < 0 || *n > maximumObjectsInStream || *first < 0 || *first > length) {
        throw malformed("object stream /N /First");
    }

    ObjectStream stream;
    stream.first = *first;
    stream.table.reserve(static_cast<std::size_t>(std::min<std::int64_t>(*n, initialTableCapacity)));
    std::size_t cursor = 0;
    for (std::int64_t i = 0; i < *n; ++i) {
        decoded.skipWhitespace(cursor);
        auto objectNumber = decoded.integer(decoded.tokenRange(cursor));
        decoded.skipWhitespace(cursor);
        auto offset = decoded.integer(decoded.tokenRange(cursor));
        if (!objectNumber || !offset || *objectNumber < 0 || *offset < 0 || *offset >= length - *first) {
            throw malformed("object stream table");
        }
        stream.table.emplace_back(*objectNumber, *offset);
    }
    stream.bytes = std::move(decoded);
    return objectStreams_.emplace(number, std::move(stream)).first->second;
}

const PDFDictionary& PDFObjectReader::catalog(PDFObject& storage) {
    auto root = trailer_.lookup("Root");
    if (!root) throw malformed("/Root is not a dictionary");
    storage = *root;
    if (auto reference = root->referenceValue()) {
        storage = resolveObject(reference->number).object;
        if (storage.referenceValue()) throw malformed("reference to a reference");
    }
    auto dictionary = storage.dictionaryValue();
    if (!dictionary) throw malformed("/Root is not a dictionary");
    return *dictionary;
}

std::vector<std::int64_t> PDFObjectReader::pageReferences() {
    PDFObject catalogStorage;
    const auto& root = catalog(catalogStorage);
    auto pages = root.lookup("Pages");
    auto pagesReference = pages ? pages->referenceValue() : std::nullopt;
    if (!pagesReference) throw malformed("/Pages");

    std::vector<std::int64_t> stack{pagesReference->number};
    std::unordered_set<std::int64_t> visited;
    std::vector<std::int64_t> result;
    while (!stack.empty()) {
        const std::int64_t k = stack.back();
        stack.pop_back();
        if (!visited.insert(k).second) throw malformed("page tree revisits " + std::to_string(k));
        if (visited.size() > maximumPageTreeNodes) throw PDFObjectReaderError::unsupported("page tree too large");

        auto node = resolveObject(k).object;
        auto dictionary = node.dictionaryValue();
        if (!dictionary) throw malformed("page tree node " + std::to_string(k) + " is not a dictionary");
        auto typeValue = dictionary->lookup("Type");
        const std::string* type = typeValue ? typeValue->nameValue() : nullptr;
        if (type && *type == "Page") {
            result.push_back(k);
            continue;
        }
        PDFObject kids;
        if (auto kidsValue = dictionary->lookup("Kids")) kids = *kidsValue;
        if (auto reference = kids.referenceValue()) {
            kids = resolveObject(reference->number).object;
            if (kids.referenceValue()) throw malformed("reference to a reference");
        }
        if (auto elements = kids.arrayValue()) {
            for (auto kid = elements->rbegin(); kid != elements->rend(); ++kid) {
                auto kidReference = kid->referenceValue();
                if (!kidReference) throw malformed("page tree kid is not a reference");
                stack.push_back(kidReference->number);
            }
        } else if (type && *type == "Pages") {
            throw malformed("/Pages node without /Kids");
        } else {
            result.push_back(k);
        }
    }
    return result;
}

PDFVersion PDFObjectReader::catalogVersion() {
    PDFObject catalogStorage;
    const auto& root = catalog(catalogStorage);
    auto versionValue = root.lookup("Version");
    auto name = versionValue ? versionValue->nameValue() : nullptr;
    if (!name) return headerVersion_;
    auto version = PDFVersion::parse(*name);
    if (!version) return headerVersion_;
    return std::max(*version, headerVersion_);
}

std::vector<std::string> PDFObjectReader::exportSourceList(const PDFObject* value) {
    std::vector<std::string> sources;
    auto elements = value ? value->arrayValue() : nullptr;
    if (!elements) return sources;
    for (const auto& element : *elements) {
        if (auto text = element.textString()) sources.push_back(std::move(*text));
    }
    return sources;
}

std::vector<std::string> PDFObjectReader::exportSources() {
    auto info = trailer_.lookup("Info");
    if (!info) return {};
    PDFObject storage = *info;
    if (auto reference = info->referenceValue()) {
        try {
            storage = resolveObject(reference->number).object;
        } catch (const PDFObjectReaderError&) {
            return {};
        }
    }
    auto dictionary = storage.dictionaryValue();
    if (!dictionary) return {};
    return exportSourceList(dictionary->lookup("QuillarExportSources"));
}

}  // namespace quillar
