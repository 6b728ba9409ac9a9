// Reduction of a stored structure envelope of any estimator version to a stale structure table. The envelope is read
// leniently: a field is taken when it is present and of its type and is absent otherwise, and the elements of the
// block, quad and line lists are read one by one, keeping their positions, so that the reduction can say which one
// failed. Only the few fields a table cannot do without are required.
#include <algorithm>
#include <cmath>
#include <limits>

#include "BuildInfo.h"
#include "Quillar/export/StrokeIdentifiers.h"
#include "Quillar/foundation/records/RecordJSON.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/LineJoinBasis.h"
#include "Quillar/structure/legacy/StaleStructureStore.h"

namespace quillar {

namespace {

using Table = StaleStructureStore::Table;
using TextForm = StaleStructureStore::TextForm;

// ---- lenient fields

const JSON* member(const JSON& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<std::int64_t> asInt(const JSON& value) {
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return std::int64_t(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

std::optional<std::int64_t> intField(const JSON& object, const char* key) {
    const JSON* value = member(object, key);
    return value ? asInt(*value) : std::nullopt;
}

std::optional<std::uint64_t> uint64Field(const JSON& object, const char* key) {
    const JSON* value = member(object, key);
    if (!value || !value->is_number_integer()) return std::nullopt;
    if (value->is_number_unsigned()) return value->get<std::uint64_t>();
    auto number = value->get<std::int64_t>();
    return number < 0 ? std::nullopt : std::optional<std::uint64_t>(std::uint64_t(number));
}

std::optional<double> doubleField(const JSON& object, const char* key) {
    const JSON* value = member(object, key);
    return value && value->is_number() ? std::optional<double>(value->get<double>()) : std::nullopt;
}

std::optional<std::string> stringField(const JSON& object, const char* key) {
    const JSON* value = member(object, key);
    return value && value->is_string() ? std::optional<std::string>(value->get<std::string>()) : std::nullopt;
}

std::optional<bool> boolField(const JSON& object, const char* key) {
    const JSON* value = member(object, key);
    return value && value->is_boolean() ? std::optional<bool>(value->get<bool>()) : std::nullopt;
}

// Every element read with `read`; an element that does not read stays in its place as none. None when the value
// is not an array.
template <class Read>
auto lossyArray(const JSON& object, const char* key, Read read) -> std::optional<std::vector<decltype(read(JSON()))>> {
    const JSON* value = member(object, key);
    if (!value || !value->is_array()) return std::nullopt;
    std::vector<decltype(read(JSON()))> elements;
    elements.reserve(value->size());
    for (const auto& element : *value) elements.push_back(read(element));
    return elements;
}

// An array whose every element reads; none when one does not.
template <class Read>
auto strictArray(const JSON& object, const char* key, Read read)
    -> std::optional<std::vector<typename decltype(read(JSON()))::value_type>> {
    const JSON* value = member(object, key);
    if (!value || !value->is_array()) return std::nullopt;
    std::vector<typename decltype(read(JSON()))::value_type> elements;
    elements.reserve(value->size());
    for (const auto& element : *value) {
        auto read_ = read(element);
        if (!read_) return std::nullopt;
        elements.push_back(std::move(*read_));
    }
    return elements;
}

// ---- lenient records

struct LenientQuad {
    std::optional<std::int64_t> page;
    std::optional<Point> topLeft;
    std::optional<Point> bottomRight;

    bool isComplete() const { return page && topLeft && bottomRight; }

    // [x, y, width, height] between the two corners; a missing corner counts as (0, 0).
    std::vector<double> box() const {
        Point a = topLeft.value_or(Point{0, 0}), b = bottomRight.value_or(Point{0, 0});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
    }
};

std::optional<Point> readPoint(const JSON& json) {
    auto x = doubleField(json, "x"), y = doubleField(json, "y");
    if (!x || !y) return std::nullopt;
    return Point{*x, *y};
}

// The snake-case key this program writes now, else the camel-case key of envelopes written before.
std::optional<Point> cornerField(const JSON& object, const char* snakeKey, const char* camelKey) {
    if (const JSON* value = member(object, snakeKey))
        if (auto point = readPoint(*value)) return point;
    const JSON* value = member(object, camelKey);
    return value ? readPoint(*value) : std::nullopt;
}

std::optional<LenientQuad> readQuad(const JSON& json) {
    if (!json.is_object()) return std::nullopt;
    return LenientQuad{intField(json, "page"), cornerField(json, "top_left", "topLeft"),
                       cornerField(json, "bottom_right", "bottomRight")};
}

std::optional<std::int64_t> readInt(const JSON& json) { return asInt(json); }

std::optional<DocumentBlockLegacyEdit> readLegacyEdit(const JSON& json) {
    auto at = intField(json, "at"), length = intField(json, "length");
    auto was = stringField(json, "was");
    if (!at || !length || !was) return std::nullopt;
    return DocumentBlockLegacyEdit{*at, *length, std::move(*was)};
}

// A line with its four integers; none when one is missing.
std::optional<Table::Line> readLine(const JSON& json) {
    if (!json.is_object()) return std::nullopt;
    auto pageIndex = intField(json, "pageIndex"), pdfStartIndex = intField(json, "pdfStartIndex");
    auto utf16Length = intField(json, "utf16Length"), blockTextOffset = intField(json, "blockTextOffset");
    if (!pageIndex || !pdfStartIndex || !utf16Length || !blockTextOffset) return std::nullopt;
    return Table::Line{*pageIndex,
                       *pdfStartIndex,
                       *utf16Length,
                       *blockTextOffset,
                       strictArray(json, "insertedSpaces", readInt),
                       stringField(json, "legacyTail"),
                       strictArray(json, "legacyEdits", readLegacyEdit)};
}

struct LenientBlock {
    std::optional<std::string> id;
    std::optional<std::string> kind;
    std::optional<std::string> text;
    std::optional<std::vector<std::optional<LenientQuad>>> quads;
    std::optional<std::int64_t> readingOrder;
    std::optional<std::vector<std::optional<Table::Line>>> lineMap;
    std::optional<std::string> captionBlockId;
    std::optional<std::uint64_t> fingerprint;
    std::optional<LenientQuad> cropRegion;
    std::optional<LenientQuad> legacyRegion;
    std::optional<bool> verbatim;
};

std::optional<LenientQuad> quadField(const JSON& object, const char* key) {
    const JSON* value = member(object, key);
    return value ? readQuad(*value) : std::nullopt;
}

std::optional<LenientBlock> readBlock(const JSON& json) {
    if (!json.is_object()) return std::nullopt;
    return LenientBlock{stringField(json, "id"),
                        stringField(json, "kind"),
                        stringField(json, "text"),
                        lossyArray(json, "quads", readQuad),
                        intField(json, "readingOrder"),
                        lossyArray(json, "lineMap", readLine),
                        stringField(json, "captionBlockId"),
                        uint64Field(json, "fingerprint"),
                        quadField(json, "cropRegion"),
                        quadField(json, "legacyRegion"),
                        boolField(json, "verbatim")};
}

// ---- reduction steps

[[noreturn]] void notReducible(std::string reason) { throw StaleStructureStore::Failure::notReducible(std::move(reason)); }

std::vector<LenientQuad> completeQuads(const LenientBlock& block, std::size_t position) {
    std::vector<LenientQuad> quads;
    for (const auto& quad : block.quads.value_or(std::vector<std::optional<LenientQuad>>{})) {
        if (!quad || !quad->isComplete()) notReducible("block " + std::to_string(position) + ": a quad does not read");
        quads.push_back(*quad);
    }
    return quads;
}

std::vector<Table::Line> completeLines(const LenientBlock& block, std::size_t position) {
    std::vector<Table::Line> lines;
    for (const auto& line : block.lineMap.value_or(std::vector<std::optional<Table::Line>>{})) {
        if (!line) notReducible("block " + std::to_string(position) + ": a line does not read");
        lines.push_back(*line);
    }
    return lines;
}

// The line-join text of a block whose lines make a basis for its text.
std::optional<std::string> lineJoinText(const std::string& text, const std::vector<Table::Line>& lines) {
    std::vector<LineJoinBasis::Line> basisLines;
    basisLines.reserve(lines.size());
    for (const auto& line : lines) {
        LineJoinBasis::Line basisLine{line.blockTextOffset, line.utf16Length,
                                      line.insertedSpaces.value_or(std::vector<std::int64_t>{}), line.legacyTail, {}};
        for (const auto& edit : line.legacyEdits.value_or(std::vector<DocumentBlockLegacyEdit>{}))
            basisLine.edits.push_back({edit.at, edit.length, edit.was});
        basisLines.push_back(std::move(basisLine));
    }
    auto basis = LineJoinBasis::fromLines(utf16(text), basisLines);
    return basis ? std::optional<std::string>(basis->lineJoinText()) : std::nullopt;
}

// Up to version 11 blocks held the line-join text, versions 12 to 14 the display text; later envelopes hold the
// display text with what it takes to rebuild the line-join text.
void setText(Table::Block& reduced, const LenientBlock& block, std::int64_t estimatorVersion,
             const std::vector<Table::Line>& lines) {
    reduced.text = block.text;
    if (estimatorVersion <= 14) {
        reduced.textForm = estimatorVersion >= 12 ? TextForm::display : TextForm::lineJoin;
    } else if (!block.text) {
        reduced.textForm = TextForm::lineJoin;
    } else if (block.verbatim.value_or(false) ||
               !StaleStructureStore::lineJoinKinds().contains(block.kind.value_or(""))) {
        reduced.textForm = TextForm::display;
    } else if (auto joined = lineJoinText(*block.text, lines)) {
        reduced.text = std::move(joined);
        reduced.textForm = TextForm::lineJoin;
    } else {
        reduced.textForm = TextForm::display;
    }
}

// An equation's own region: its legacy region, else its crop region, whichever lies on its first page.
std::optional<std::vector<double>> equationRegion(const LenientBlock& block, std::optional<std::int64_t> firstPage) {
    if (block.kind != "equation" || !firstPage) return std::nullopt;
    for (const auto& candidate : {block.legacyRegion, block.cropRegion})
        if (candidate && candidate->isComplete() && candidate->page == firstPage) return candidate->box();
    return std::nullopt;
}

// A figure or table covers its first quad; an equation the union of its quads on the first quad's page.
std::optional<std::vector<double>> regionFromQuads(const std::optional<std::string>& kind,
                                                   const std::vector<LenientQuad>& quads) {
    if (quads.empty() || !kind) return std::nullopt;
    if (*kind == "figure" || *kind == "table") return quads.front().box();
    if (*kind != "equation") return std::nullopt;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& quad : quads) {
        if (quad.page != quads.front().page) continue;
        auto box = quad.box();
        minX = std::min(minX, box[0]);
        minY = std::min(minY, box[1]);
        maxX = std::max(maxX, box[0] + box[2]);
        maxY = std::max(maxY, box[1] + box[3]);
    }
    return std::vector<double>{minX, minY, maxX - minX, maxY - minY};
}

Table::Block reduceBlock(const std::optional<LenientBlock>& element, std::size_t position,
                         std::int64_t estimatorVersion) {
    if (!element || !element->id) notReducible("block " + std::to_string(position) + " has no id");
    const LenientBlock& block = *element;
    auto quads = completeQuads(block, position);
    auto lines = completeLines(block, position);

    Table::Block reduced;
    reduced.id = *block.id;
    reduced.kind = block.kind;
    if (!quads.empty()) {
        reduced.page = quads.front().page;
        for (const auto& quad : quads) reduced.lastPage = std::max(reduced.lastPage.value_or(*quad.page), *quad.page);
    }
    setText(reduced, block, estimatorVersion, lines);
    reduced.region = equationRegion(block, reduced.page);
    if (!reduced.region) reduced.region = regionFromQuads(block.kind, quads);
    if (block.cropRegion && block.cropRegion->isComplete()) reduced.cropRegion = block.cropRegion->box();
    if (!lines.empty()) reduced.lineMap = std::move(lines);
    reduced.fingerprint = block.fingerprint;
    reduced.readingOrder = block.readingOrder;
    reduced.captionBlockId = block.captionBlockId;
    return reduced;
}

bool isContentStamp(const std::string& text) { return text.size() == 40 && !containsNonHexDigit(text); }

std::string versionPart(const char* value) { return value && *value ? value : "?"; }

}  // namespace

const std::set<std::string>& StaleStructureStore::lineJoinKinds() {
    static const std::set<std::string> kinds{"paragraph", "heading", "caption", "reference", "headerFooter"};
    return kinds;
}

std::string StaleStructureStore::appVersionString() {
    return versionPart(QUILLAR_SHORT_VERSION) + " (" + versionPart(QUILLAR_BUILD_NUMBER) + ")";
}

StaleStructureStore::Table StaleStructureStore::reduce(std::string_view bytes, const std::string& fallbackName,
                                                       TimePoint capturedAt) {
    JSON envelope = JSON::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (envelope.is_discarded() || !envelope.is_object()) notReducible("not a JSON object");
    auto estimatorVersion = intField(envelope, "estimatorVersion");
    if (!estimatorVersion) notReducible("no estimator version");
    const JSON* ast = member(envelope, "ast");
    auto blocks = ast ? lossyArray(*ast, "blocks", readBlock) : std::nullopt;
    if (!blocks) notReducible("no block list");

    Table table;
    table.format = 2;
    auto stamp = stringField(envelope, "contentSha1");
    table.contentSha1 = stamp && isContentStamp(*stamp) ? *stamp : fallbackName;
    table.estimatorVersion = *estimatorVersion;
    table.schemaVersion = intField(envelope, "schemaVersion");
    table.normalizerVersion = intField(envelope, "normalizerVersion");
    table.source = stringField(*ast, "source");
    table.savedAtMs = doubleField(envelope, "savedAt");
    table.builtAtMs = doubleField(*ast, "builtAt");
    table.capturedAt = std::chrono::floor<std::chrono::seconds>(capturedAt);
    table.capturedBy = appVersionString();
    table.blocks.reserve(blocks->size());
    for (std::size_t i = 0; i < blocks->size(); ++i)
        table.blocks.push_back(reduceBlock((*blocks)[i], i, *estimatorVersion));
    return table;
}

}  // namespace quillar
