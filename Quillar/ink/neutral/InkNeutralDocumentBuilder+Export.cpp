// The local ink of a paper as a neutral document, for other devices.
#include <algorithm>

#include "Platform/ink/Drawing.h"
#include "Platform/ink/DrawingDecodeError.h"
#include "Quillar/ink/neutral/InkNeutralDateCoding.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/ink/neutral/InkNeutralDocumentBuilder.h"
#include "Quillar/ink/storage/StrokeKeys.h"

namespace quillar {

namespace {

using platform::ink::Drawing;

// The drawing's strokes as read back from its own encoding, so that stroke keys are those any reader of the bytes
// computes; the first decoding when the second fails.
std::optional<Drawing> settledDrawing(const std::string& bytes) {
    Drawing first;
    try {
        first = Drawing::decode(bytes);
    } catch (const platform::ink::DrawingDecodeError&) {
        return std::nullopt;
    }
    try {
        return Drawing::decode(first.encode());
    } catch (const platform::ink::DrawingDecodeError&) {
        return first;
    }
}

struct ExportedEntry {
    std::int64_t number = 0;
    std::string key;
    std::vector<InkNeutralStroke> strokes;
};

// The strokes of each exportable page of a sidecar, in key-text order.
std::vector<ExportedEntry> exportedEntries(const InkSidecar& sidecar, const std::map<std::int64_t, Rect>* pageBoxes,
                                           const std::map<std::string, std::string>* zozuduKeys) {
    std::vector<std::pair<std::string, InkSidecar::PageInk>> entries(sidecar.pages.begin(), sidecar.pages.end());
    InkNeutralDocumentBuilder::sortedPageEntries(entries);
    std::vector<ExportedEntry> exported;
    for (const auto& [key, page] : entries) {
        // A page written after it was erased holds newer ink than its tombstone; it goes out.
        if (auto tombstone = sidecar.tombstones.find(key);
            tombstone != sidecar.tombstones.end() && tombstone->second >= page.updatedAt)
            continue;
        const auto number = InkSidecar::pageNumber(key);
        if (!number) continue;
        const auto drawing = settledDrawing(page.drawingData);
        if (!drawing) continue;
        Rect box(0, 0, 612, 792);
        if (pageBoxes)
            if (auto found = pageBoxes->find(*number); found != pageBoxes->end()) box = found->second;
        const auto ids = sidecar.strokeIDs.find(key);
        if (ids == sidecar.strokeIDs.end()) continue;
        ExportedEntry entry{*number, key, {}};
        for (const auto& stroke : drawing->strokes()) {
            const std::string strokeKeyText = strokeKey(stroke);
            const auto id = ids->second.find(strokeKeyText);
            if (id == ids->second.end()) continue;
            InkNeutralStroke neutral = InkNeutralStroke::of(stroke);
            neutral.id = id->second;
            if (pageBoxes) {
                for (auto& point : neutral.points) {
                    point.x = point.x + box.minX();
                    point.y = box.maxY() - point.y;
                }
            }
            if (zozuduKeys)
                if (auto found = zozuduKeys->find(strokeKeyText); found != zozuduKeys->end())
                    neutral.zozuduKey = found->second;
            entry.strokes.push_back(std::move(neutral));
        }
        if (!entry.strokes.empty()) exported.push_back(std::move(entry));
    }
    return exported;
}

template <class Value>
std::optional<Value> valueAt(const std::map<std::string, Value>& map, const std::string& key) {
    auto found = map.find(key);
    return found == map.end() ? std::nullopt : std::optional<Value>(found->second);
}

}  // namespace

void InkNeutralDocumentBuilder::sortedPageEntries(std::vector<std::pair<std::string, InkSidecar::PageInk>>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

InkNeutralReadingState InkNeutralDocumentBuilder::neutralReadingState(const DocumentReadingState& state) {
    InkNeutralReadingState neutral;
    neutral.pageCount = state.pageCount;
    neutral.visitedPages.assign(state.visitedPages.begin(), state.visitedPages.end());
    neutral.lastPageIndex = state.lastPageIndex;
    neutral.lastOpenedAt = state.lastOpenedAt;
    neutral.markedReadAt = state.markedReadAt;
    neutral.resetAt = state.resetAt;
    // A state never updated is dated the documents' own distant past, which every device reads.
    neutral.updatedAt = state.updatedAt <= DocumentReadingState::distantPast() ? InkNeutralDateCoding::distantPast()
                                                                              : state.updatedAt;
    return neutral;
}

std::optional<InkNeutralBasis> InkNeutralDocumentBuilder::neutralBasis(
    const ReadingInkBasis& basis, const std::optional<BlockInkIdentity>& givenIdentity) {
    if (!basis.source.isFirstHandKind() || basis.replayed.value_or(false)) return std::nullopt;
    InkNeutralBasis neutral{.source = basis.source.raw(),
                            .estimator = basis.estimator,
                            .blockID = basis.blockID,
                            .kind = basis.kind,
                            .page = basis.page,
                            .lastPage = basis.lastPage,
                            .rowWidth = basis.rowWidth,
                            .rowHeight = basis.rowHeight,
                            .textScale = basis.textScale,
                            .identity = givenIdentity};
    std::optional<std::string> candidate;
    if (basis.uniqueChecked) candidate = basis.region ? basis.text : basis.writtenText();
    if (candidate && utf16(*candidate).size() <= maximumBasisTextUnits) {
        neutral.text = candidate;
        neutral.textForm = basis.textForm;
        neutral.ambiguous = basis.ambiguous;
        neutral.uniqueChecked = true;
        neutral.region = basis.region;
    } else if (basis.region) {
        neutral.region = basis.region;
    } else if (!givenIdentity) {
        return std::nullopt;
    }
    return neutral;
}

InkNeutralDocument InkNeutralDocumentBuilder::build(const Sources& sources, const Clock& clock) {
    const TimePoint now = clock.now();
    const TimePoint pdfTime = sources.pdf ? sources.pdf->updatedAt : InkNeutralDateCoding::distantPast();
    const TimePoint readingTime = sources.reading ? sources.reading->updatedAt : InkNeutralDateCoding::distantPast();

    InkNeutralDocument document;
    document.schema = 2;
    document.fileId = sources.fileId;
    document.documentId = sources.documentId;
    document.contentSha1 = sources.contentSha1;
    document.updatedAt = pdfTime > readingTime ? pdfTime : readingTime;

    if (sources.readingState) {
        const auto state = neutralReadingState(sources.readingState->state);
        document.setReadingState(state, sources.readingState->deviceID, now);
        document.updatedAt = std::max(document.updatedAt, state.updatedAt);
    }
    document.setPaperCard(sources.paperCard);

    if (sources.pdf) {
        for (auto& entry : exportedEntries(*sources.pdf, &sources.pageBoxes, &sources.zozuduKeysByFingerprint))
            document.pdf.push_back({entry.number, std::move(entry.strokes)});
        for (const auto& [id, date] : sources.pdf->strokeTombstones) document.tombstones[id] = date;
    }
    if (!sources.reading) return document;
    const InkSidecar& reading = *sources.reading;
    for (auto& entry : exportedEntries(reading, nullptr, nullptr)) {
        InkNeutralBucket bucket{.bucket = entry.number, .strokes = std::move(entry.strokes)};
        const auto stored = valueAt(reading.blockIdentities, entry.key);
        if (stored) bucket.identity = stored->exported();
        bucket.space = valueAt(reading.readingSpaces, entry.key);
        bucket.anchorWidth = valueAt(reading.readingAnchorWidths, entry.key);
        if (const auto basis = valueAt(reading.readingBases, entry.key)) {
            // The full identity travels in the basis when the bucket's own was cut down to its bare form.
            const std::optional<BlockInkIdentity> given = bucket.identity == stored ? std::nullopt : stored;
            bucket.basis = neutralBasis(*basis, given);
        }
        document.reading.push_back(std::move(bucket));
    }
    for (const auto& [id, date] : reading.strokeTombstones) document.tombstones[id] = date;
    return document;
}

}  // namespace quillar
