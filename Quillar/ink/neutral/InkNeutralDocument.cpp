#include "Quillar/ink/neutral/InkNeutralDocument.h"

#include <chrono>

#include "Quillar/ink/neutral/InkNeutralRecordFields.h"

namespace quillar {

bool operator==(const InkNeutralDocument& a, const InkNeutralDocument& b) {
    return recordsEqual(a, b) && a.paperCard == b.paperCard;
}

InkNeutralDocument InkNeutralDocument::decode(std::string_view bytes) {
    if (bytes.size() > maximumBytes) throwCodingError(RecordCodingError::Code::numberOutOfRange, CodingPath());
    // The parser counts the containers around each new one; the document object itself is the first level.
    JSON::parser_callback_t limitNesting = [](int depth, JSON::parse_event_t event, JSON&) {
        if ((event == JSON::parse_event_t::object_start || event == JSON::parse_event_t::array_start) &&
            std::size_t(depth) >= maximumNesting)
            throwCodingError(RecordCodingError::Code::nestingTooDeep, CodingPath());
        return true;
    };
    JSON json;
    try {
        json = JSON::parse(bytes.begin(), bytes.end(), limitNesting);
    } catch (const JSON::out_of_range&) {
        // A real beyond what a double holds ("1e999"): a document holding it could never be written again.
        throwCodingError(RecordCodingError::Code::numberOutOfRange, CodingPath());
    } catch (const JSON::exception&) {
        throwCodingError(RecordCodingError::Code::malformedJSON, CodingPath());
    }

    InkNeutralDocument document;
    const CodingPath root;
    decodeRecordValue(json, document, root);
    if (const JSON* card = presentMember(json, "paperCard")) {
        // A card is a courtesy: one this device cannot read leaves the ink readable.
        try {
            InkNeutralPaperCard decoded;
            decodeRecordValue(*card, decoded, root.child("paperCard"));
            document.paperCard = std::move(decoded);
        } catch (const RecordCodingError&) {
        }
    }
    return document;
}

std::string InkNeutralDocument::encode() const {
    const CodingPath root;
    OrderedJSON json = encodeRecordValue(*this, root);
    if (paperCard) json["paperCard"] = encodeRecordValue(*paperCard, root.child("paperCard"));
    return sortedKeysJSONEncoder().encode(json);
}

void InkNeutralDocument::setReadingState(const InkNeutralReadingState& state, const std::string& deviceID,
                                         TimePoint now) {
    auto states = readingState.value_or(std::map<std::string, InkNeutralReadingState>{});
    const auto lifetime = std::chrono::seconds(readingStateLifetimeSeconds);
    std::erase_if(states, [&](const auto& entry) {
        // Compared as a date, so that a peer's distant-past date cannot overflow a difference.
        return entry.first != deviceID && entry.second.updatedAt < now - lifetime;
    });
    states[deviceID] = state;
    readingState = std::move(states);
}

void InkNeutralDocument::setPaperCard(const std::optional<InkNeutralPaperCard>& card) {
    paperCard = card;
    if (card && schema < 4) schema = 3;
}

std::optional<InkNeutralReadingState> InkNeutralDocument::mergedReadingState() const {
    if (!readingState || readingState->empty()) return std::nullopt;
    auto entry = readingState->begin();
    InkNeutralReadingState result = entry->second;
    for (++entry; entry != readingState->end(); ++entry) result = result.merged(entry->second);
    return result;
}

}  // namespace quillar
