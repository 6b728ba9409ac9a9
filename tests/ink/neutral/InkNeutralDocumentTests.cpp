#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "Quillar/foundation/records/RecordCodingError.h"
#include "Quillar/ink/neutral/InkNeutralDateCoding.h"
#include "Quillar/ink/neutral/InkNeutralDocument.h"

using namespace quillar;
using Code = RecordCodingError::Code;

namespace {

std::string fixture(const std::string& name) {
    std::ifstream file(std::string(QUILLAR_TEST_FIXTURES) + "/ink/neutral/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

TimePoint at(const char* iso) {
    std::tm tm{};
    strptime(iso, "%Y-%m-%dT%H:%M:%S", &tm);
    return TimePoint(std::chrono::seconds(timegm(&tm)));
}

InkNeutralReadingState stateUpdatedAt(TimePoint updatedAt) {
    return InkNeutralReadingState{.pageCount = 3, .visitedPages = {0}, .updatedAt = updatedAt};
}

}  // namespace

TEST(InkNeutralDocument, FixturesDecodeOrFailNamingTheKey) {
    struct Case {
        const char* file;
        std::optional<Code> code;  // none: decodes
        const char* keyPath;
    } cases[] = {
        {"minimal.json", {}, ""},
        {"full.json", {}, ""},
        {"bad-card.json", {}, ""},
        {"schema-7.json", {}, ""},
        {"no-ink-distant-past.json", {}, ""},
        {"no-tombstones.json", Code::missingValue, "tombstones"},
        {"no-pdf.json", Code::missingValue, "pdf"},
        {"no-reading.json", Code::missingValue, "reading"},
        {"point-without-p.json", Code::missingValue, "pdf[0].strokes[0].points[0].p"},
        {"tool-brush.json", Code::unknownRawValue, "pdf[0].strokes[0].tool"},
        {"date-fraction.json", Code::wrongType, "updatedAt"},
        {"real-overflow.json", Code::numberOutOfRange, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = fixture(c.file);
        ASSERT_FALSE(bytes.empty());
        if (!c.code) {
            EXPECT_NO_THROW(InkNeutralDocument::decode(bytes));
            continue;
        }
        try {
            InkNeutralDocument::decode(bytes);
            ADD_FAILURE() << "decoded";
        } catch (const RecordCodingError& error) {
            EXPECT_EQ(error.code(), *c.code);
            EXPECT_EQ(error.keyPath(), c.keyPath);
        }
    }
}

TEST(InkNeutralDocument, ReadsOptionalKeysAndToleratesABadCard) {
    const auto minimal = InkNeutralDocument::decode(fixture("minimal.json"));
    EXPECT_FALSE(minimal.documentId || minimal.contentSha1 || minimal.readingState || minimal.paperCard);
    ASSERT_EQ(minimal.pdf.size(), 1u);
    const InkNeutralPoint& point = minimal.pdf[0].strokes[0].points[0];
    EXPECT_EQ(point.x, 10.5);
    EXPECT_FALSE(point.az || point.al) << "a point without angles decodes";

    EXPECT_FALSE(InkNeutralDocument::decode(fixture("bad-card.json")).paperCard);

    const auto full = InkNeutralDocument::decode(fixture("full.json"));
    EXPECT_EQ(full.updatedAt, at("2024-05-01T12:34:56")) << "an offset reads as its UTC time";
    EXPECT_EQ(full.pdf[0].strokes[0].tool, InkNeutralStroke::Tool::marker);
    EXPECT_EQ(full.pdf[0].strokes[0].zozuduKey, "ZK12");
    EXPECT_EQ(full.pdf[0].strokes[0].points[1].az, std::nullopt) << "a null optional reads as absent";
    ASSERT_TRUE(full.reading[0].identity);
    EXPECT_EQ(full.reading[0].identity->fingerprint, 18446744073709551615ull);
    ASSERT_TRUE(full.reading[0].basis);
    EXPECT_EQ(full.reading[0].basis->ambiguous, (std::vector<std::vector<std::int64_t>>{{0, 2}, {5, 7}}));
    EXPECT_EQ(full.tombstones.at("S8"), InkNeutralDateCoding::distantPast());
    ASSERT_TRUE(full.readingState);
    EXPECT_EQ(full.readingState->size(), 2u);
    ASSERT_TRUE(full.paperCard);
    EXPECT_EQ(full.paperCard->passages[0].canon, "results");
    EXPECT_EQ(full.paperCard->fields.at("question")[0].passages, std::vector<std::int64_t>{1});
}

TEST(InkNeutralDocument, WritesSortedKeysThatReadBackToTheSameBytes) {
    for (const char* file : {"minimal.json", "full.json", "schema-7.json"}) {
        SCOPED_TRACE(file);
        const auto document = InkNeutralDocument::decode(fixture(file));
        const std::string once = document.encode();
        const auto again = InkNeutralDocument::decode(once);
        EXPECT_EQ(again, document);
        EXPECT_EQ(again.encode(), once);
    }
    // The minimal fixture is written as this system writes it.
    std::string minimal = fixture("minimal.json");
    minimal.erase(minimal.find_last_not_of('\n') + 1);
    EXPECT_EQ(InkNeutralDocument::decode(minimal).encode(), minimal);
    // A peer's document without ink, dated long before the clock's range, goes back exactly as it came.
    std::string distant = fixture("no-ink-distant-past.json");
    distant.erase(distant.find_last_not_of('\n') + 1);
    EXPECT_EQ(InkNeutralDocument::decode(distant).encode(), distant);
}

TEST(InkNeutralDocument, RefusesOversizedDeepOrUnwritableInput) {
    auto codeOf = [](const std::string& bytes) -> std::optional<Code> {
        try {
            InkNeutralDocument::decode(bytes);
            return std::nullopt;
        } catch (const RecordCodingError& error) {
            return error.code();
        }
    };
    std::string deep = R"({"fileId":"F","schema":2,"updatedAt":"2024-05-01T12:34:56Z","pdf":[],"reading":[],)"
                       R"("tombstones":{},"extra":)";
    std::string nested = std::string(15, '[') + std::string(15, ']');  // the document plus 15 levels: 16
    EXPECT_EQ(codeOf(deep + nested + "}"), std::nullopt);
    nested = std::string(16, '[') + std::string(16, ']');
    EXPECT_EQ(codeOf(deep + nested + "}"), Code::nestingTooDeep);
    EXPECT_EQ(codeOf(std::string(200000, '[')), Code::nestingTooDeep);

    std::string huge = R"({"fileId":")" + std::string(InkNeutralDocument::maximumBytes, 'x') + "\"}";
    EXPECT_EQ(codeOf(huge), Code::numberOutOfRange);
    EXPECT_EQ(codeOf("{\"fileId\""), Code::malformedJSON);

    InkNeutralDocument unwritable;
    unwritable.pdf.push_back({0, {{.id = "S", .color = "#000000ff", .width = std::nan("")}}});
    try {
        (void)unwritable.encode();
        ADD_FAILURE() << "a NaN was written";
    } catch (const RecordCodingError& error) {
        EXPECT_EQ(error.code(), Code::nonFiniteNumber);
    }
}

TEST(InkNeutralDocument, PaperCardRaisesTheSchemaOnlyBelowFour) {
    struct Case {
        std::int64_t schema;
        bool card;
        std::int64_t expected;
    } cases[] = {{1, true, 3}, {2, true, 3}, {3, true, 3}, {7, true, 7}, {2, false, 2}, {7, false, 7}};
    for (const auto& c : cases) {
        InkNeutralDocument document;
        document.schema = c.schema;
        document.setPaperCard(c.card ? std::optional<InkNeutralPaperCard>(InkNeutralPaperCard{}) : std::nullopt);
        EXPECT_EQ(document.schema, c.expected) << c.schema << (c.card ? " with a card" : " without");
    }
    auto seven = InkNeutralDocument::decode(fixture("schema-7.json"));
    EXPECT_TRUE(seven.isNewerThanKnown());
    seven.setPaperCard(InkNeutralPaperCard{});
    EXPECT_EQ(seven.schema, 7);
    EXPECT_FALSE(InkNeutralDocument::decode(fixture("full.json")).isNewerThanKnown());
}

TEST(InkNeutralDocument, SetReadingStateKeepsOtherDevicesForHundredEightyDays) {
    const TimePoint now = at("2024-07-01T12:00:00");
    InkNeutralDocument document;
    document.readingState = std::map<std::string, InkNeutralReadingState>{
        {"kept", stateUpdatedAt(at("2024-01-03T12:00:00"))},
        {"dropped", stateUpdatedAt(at("2024-01-03T11:59:59"))},
        {"ahead", stateUpdatedAt(at("2025-01-01T00:00:00"))},
        {"distant", stateUpdatedAt(InkNeutralDateCoding::distantPast())},
        {"me", stateUpdatedAt(at("2020-01-01T00:00:00"))},
    };
    const auto mine = stateUpdatedAt(now);
    document.setReadingState(mine, "me", now);
    ASSERT_TRUE(document.readingState);
    std::vector<std::string> devices;
    for (const auto& [device, state] : *document.readingState) devices.push_back(device);
    EXPECT_EQ(devices, (std::vector<std::string>{"ahead", "kept", "me"}));
    EXPECT_EQ(document.readingState->at("me"), mine);

    InkNeutralDocument empty;
    empty.setReadingState(mine, "me", now);
    EXPECT_EQ(empty.readingState->size(), 1u);
}

TEST(InkNeutralDocument, MergedReadingStateFoldsDevicesInIdOrder) {
    InkNeutralDocument document;
    EXPECT_EQ(document.mergedReadingState(), std::nullopt);
    document.readingState.emplace();
    EXPECT_EQ(document.mergedReadingState(), std::nullopt);

    const auto full = InkNeutralDocument::decode(fixture("full.json"));
    // device-a carries a reset and so wins whole over device-b's later update.
    const auto& a = full.readingState->at("device-a");
    EXPECT_EQ(full.mergedReadingState(), a.merged(full.readingState->at("device-b")));
    EXPECT_EQ(full.mergedReadingState(), a);
}
