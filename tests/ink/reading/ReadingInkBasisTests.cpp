#include <gtest/gtest.h>

#include <limits>

#include "Quillar/foundation/records/RecordCodingError.h"
#include "Quillar/foundation/records/SortedKeysJSONEncoder.h"
#include "Quillar/ink/reading/ReadingInkBasis.h"
#include "Quillar/ink/reading/ReadingInkBasisJSON.h"

using namespace quillar;

namespace {

using Basis = ReadingInkBasis;

TimePoint at(std::int64_t seconds) { return TimePoint(std::chrono::seconds(seconds)); }

Basis basis(std::string source, std::int64_t capturedAt) {
    Basis b;
    b.source = Basis::Source(std::move(source));
    b.capturedAt = at(capturedAt);
    b.blockID = "b1:00000000000000aa";
    return b;
}

template <class Change>
Basis with(Basis b, Change change) {
    change(b);
    return b;
}

const BasisDateCoding isoDates = basisDateCoding<ISO8601DateCoding>();

std::string written(const Basis& b) { return sortedKeysJSONEncoder().encode(readingInkBasisToJSON(b, isoDates)); }
Basis read(const std::string& text) { return readingInkBasisFromJSON(JSON::parse(text), isoDates); }

Basis::LocalRow row(std::int64_t since, std::optional<std::string> sha1 = std::nullopt) {
    return {.region = {1, 2, 3, 4}, .rowWidth = 300, .rowHeight = 20, .since = at(since), .contentSha1 = std::move(sha1)};
}

}  // namespace

TEST(ReadingInkBasisSource, RanksAndOutranking) {
    const std::pair<const char*, std::int64_t> ranks[] = {
        {"stale-ast", 6}, {"written", 5}, {"span-proof", 4}, {"moved", 3},  {"same-id", 3},
        {"adopted", 2},   {"retained", 1}, {"Written", std::numeric_limits<std::int64_t>::max()},
        {"", std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& [source, rank] : ranks) EXPECT_EQ(Basis::Source(source).rank(), rank) << source;

    struct Case {
        const char* name;
        Basis offered;
        std::optional<Basis> current;
        bool outranks;
    } cases[] = {
        {"no current basis", basis("retained", 1), std::nullopt, true},
        {"a stronger source", basis("same-id", 1), basis("adopted", 1), true},
        {"an equal rank", basis("same-id", 1), basis("moved", 1), false},
        {"a weaker source", basis("adopted", 1), basis("moved", 1), false},
        {"over unrecorded local strokes", basis("stale-ast", 1),
         with(basis("adopted", 1), [](Basis& b) { b.unrecordedLocalStrokes = true; }), false},
        {"over a first-hand basis", basis("stale-ast", 1), basis("written", 1), false},
        {"over a replayed written basis, same rank", basis("written", 1),
         with(basis("written", 1), [](Basis& b) { b.replayed = true; }), true},
        {"over a replayed written basis, lower rank", basis("span-proof", 1),
         with(basis("written", 1), [](Basis& b) { b.replayed = true; }), false},
        {"over an unrecognised source", basis("stale-ast", 1), basis("cloud-sketch", 1), false},
        {"an unrecognised source over a recognised one", basis("cloud-sketch", 1), basis("moved", 1), true},
    };
    for (const auto& c : cases) EXPECT_EQ(Basis::outranks(c.offered, c.current), c.outranks) << c.name;
}

TEST(ReadingInkBasis, WrittenTextAndContentChecks) {
    EXPECT_EQ(with(basis("written", 1), [](Basis& b) { b.text = "t"; }).writtenText(), "t");
    EXPECT_EQ(with(basis("stale-ast", 1), [](Basis& b) { b.text = "t"; b.textForm = "lineJoin"; }).writtenText(), "t");
    EXPECT_EQ(with(basis("written", 1), [](Basis& b) { b.text = "t"; b.textForm = "display"; }).writtenText(),
              std::nullopt);
    EXPECT_EQ(with(basis("moved", 1), [](Basis& b) { b.text = "t"; }).writtenText(), std::nullopt);

    EXPECT_TRUE((Basis::Retained{}.isEmpty()));
    EXPECT_FALSE((Basis::Retained{.space = "row"}.isEmpty()));

    const Basis measured = with(basis("same-id", 1), [](Basis& b) {
        b.region = std::vector<double>{1, 2, 3, 4};
        b.rowWidth = 300;
        b.rowHeight = 20;
        b.textScale = 1.2;
        b.ownTableCapturedAt = at(0);
        b.contentSha1 = "AAA";
        b.localRow = row(1, "AAA");
    });
    const Basis stripped = with(measured, [](Basis& b) {
        b.region.reset();
        b.rowWidth.reset();
        b.rowHeight.reset();
        b.textScale.reset();
        b.ownTableCapturedAt.reset();
        b.localRow.reset();
    });
    const Basis unhashed = with(measured, [](Basis& b) { b.contentSha1.reset(); });
    EXPECT_EQ(measured.matchingContent(std::nullopt), measured);
    EXPECT_EQ(measured.matchingContent("AAA"), measured);
    EXPECT_EQ(measured.matchingContent("BBB"), stripped);
    EXPECT_EQ(unhashed.matchingContent("BBB"), with(unhashed, [](Basis& b) { b.localRow.reset(); }));
    EXPECT_EQ(with(unhashed, [](Basis& b) { b.localRow->contentSha1.reset(); }).matchingContent("BBB").localRow,
              row(1));

    const Basis other = with(measured, [](Basis& b) {
        b.capturedAt = at(50);
        b.retained = Basis::Retained{.space = "row"};
        b.unrecordedLocalStrokes = true;
        b.ownTableCapturedAt = at(40);
        b.localRow.reset();
    });
    EXPECT_TRUE(Basis::sameContent(measured, other));
    EXPECT_FALSE(Basis::sameContent(measured, with(other, [](Basis& b) { b.replayed = false; })));
    EXPECT_FALSE(Basis::sameContent(measured, with(other, [](Basis& b) { b.contentSha1 = "BBB"; })));
}

TEST(ReadingInkBasis, MergedPicksTheStrongerAndKeepsWhatTheLoserKnows) {
    const Basis replayedLater = with(basis("written", 20), [](Basis& b) { b.replayed = true; });
    struct Case {
        const char* name;
        Basis a, b, result;
    } cases[] = {
        {"an unrecognised source keeps its place", basis("cloud-sketch", 1), basis("stale-ast", 9),
         basis("cloud-sketch", 1)},
        {"the first-hand one beats a later replayed one", replayedLater, basis("written", 10), basis("written", 10)},
        {"equal ranks and times: the first", with(basis("moved", 5), [](Basis& b) { b.kind = "p"; }),
         basis("moved", 5), with(basis("moved", 5), [](Basis& b) { b.kind = "p"; })},
        {"moved and same-id: the later capture", basis("moved", 5), basis("same-id", 6), basis("same-id", 6)},
        {"the winner takes the loser's retained record and unrecorded strokes",
         with(basis("adopted", 5), [](Basis& b) {
             b.retained = Basis::Retained{.space = "text2"};
             b.unrecordedLocalStrokes = true;
         }),
         basis("written", 3),
         with(basis("written", 3), [](Basis& b) {
             b.retained = Basis::Retained{.space = "text2"};
             b.unrecordedLocalStrokes = true;
         })},
        {"an own-table time from a loser of the same content", with(basis("moved", 5), [](Basis& b) {
             b.ownTableCapturedAt = at(2);
         }),
         basis("moved", 6), with(basis("moved", 6), [](Basis& b) { b.ownTableCapturedAt = at(2); })},
        {"no own-table time from a loser of other content", with(basis("moved", 5), [](Basis& b) {
             b.ownTableCapturedAt = at(2);
             b.text = "other";
         }),
         basis("moved", 6), basis("moved", 6)},
        {"the earliest own-table time when both hold unrecorded strokes",
         with(basis("written", 10), [](Basis& b) {
             b.unrecordedLocalStrokes = true;
             b.ownTableCapturedAt = at(8);
         }),
         with(basis("adopted", 5), [](Basis& b) { b.unrecordedLocalStrokes = true; }),
         with(basis("written", 10), [](Basis& b) {
             b.unrecordedLocalStrokes = true;
             b.ownTableCapturedAt = at(4);  // a second before the loser's capture
         })},
        {"the earliest local row", with(basis("written", 10), [](Basis& b) { b.localRow = row(9); }),
         with(basis("adopted", 5), [](Basis& b) { b.localRow = row(3); }),
         with(basis("written", 10), [](Basis& b) { b.localRow = row(3); })},
    };
    for (const auto& c : cases) EXPECT_EQ(Basis::merged(c.a, c.b), c.result) << c.name;
}

TEST(ReadingInkBasis, AbsorbingAnOfferedBasis) {
    const Basis::Retained record{.space = "row", .anchorWidth = 80};
    struct Case {
        const char* name;
        std::optional<Basis> existing;
        Basis incoming, result;
    } cases[] = {
        {"nothing held", std::nullopt, basis("adopted", 1), basis("adopted", 1)},
        {"a stronger incoming basis takes the held record",
         with(basis("adopted", 1), [&](Basis& b) { b.retained = record; }), basis("same-id", 2),
         with(basis("same-id", 2), [&](Basis& b) { b.retained = record; })},
        {"a weaker incoming basis only passes on its unrecorded strokes", basis("written", 1),
         with(basis("adopted", 2), [](Basis& b) { b.unrecordedLocalStrokes = true; }),
         with(basis("written", 1), [](Basis& b) { b.unrecordedLocalStrokes = true; })},
        {"a replayed basis does not displace a first-hand one", basis("written", 1),
         with(basis("written", 2), [](Basis& b) { b.replayed = true; }), basis("written", 1)},
        {"an earlier incoming own-table time replaces a later one",
         with(basis("moved", 1), [](Basis& b) {
             b.unrecordedLocalStrokes = true;
             b.ownTableCapturedAt = at(9);
         }),
         with(basis("adopted", 5), [](Basis& b) { b.unrecordedLocalStrokes = true; }),
         with(basis("moved", 1), [](Basis& b) {
             b.unrecordedLocalStrokes = true;
             b.ownTableCapturedAt = at(4);
         })},
        {"a later incoming capture leaves the own-table time",
         with(basis("moved", 1), [](Basis& b) {
             b.unrecordedLocalStrokes = true;
             b.ownTableCapturedAt = at(3);
         }),
         with(basis("adopted", 5), [](Basis& b) { b.unrecordedLocalStrokes = true; }),
         with(basis("moved", 1), [](Basis& b) {
             b.unrecordedLocalStrokes = true;
             b.ownTableCapturedAt = at(3);
         })},
        {"the same content takes the incoming own-table time", with(basis("moved", 1), [](Basis& b) {
             b.ownTableCapturedAt = at(3);
         }),
         with(basis("moved", 7), [](Basis& b) { b.ownTableCapturedAt = at(6); }),
         with(basis("moved", 1), [](Basis& b) { b.ownTableCapturedAt = at(6); })},
        {"the same content keeps an earlier own time over unrecorded strokes",
         with(basis("moved", 1), [](Basis& b) {
             b.ownTableCapturedAt = at(3);
             b.unrecordedLocalStrokes = true;
         }),
         with(basis("moved", 7), [](Basis& b) { b.ownTableCapturedAt = at(6); }),
         with(basis("moved", 1), [](Basis& b) {
             b.ownTableCapturedAt = at(3);
             b.unrecordedLocalStrokes = true;
         })},
        {"equal rank, other content: the incoming one", with(basis("moved", 1), [](Basis& b) { b.localRow = row(2); }),
         with(basis("same-id", 7), [](Basis& b) { b.text = "new"; }),
         with(basis("same-id", 7), [](Basis& b) {
             b.text = "new";
             b.localRow = row(2);
         })},
    };
    for (const auto& c : cases) EXPECT_EQ(Basis::absorbing(c.existing, c.incoming), c.result) << c.name;
}

TEST(ReadingInkBasisJSON, ThreeRequiredKeysWriteBackAsThemselves) {
    const std::string minimal = R"({"capturedAt":"2024-05-01T12:34:56Z","source":"retained","uniqueChecked":false})";
    const Basis b = read(minimal);
    EXPECT_EQ(b.source.raw(), "retained");
    EXPECT_FALSE(b.estimator || b.blockID || b.text || b.identity || b.retained || b.localRow || b.replayed);
    EXPECT_EQ(written(b), minimal);

    // An unrecognised source survives as written.
    const std::string unrecognised = R"({"capturedAt":"2024-05-01T12:34:56Z","source":"a later source","uniqueChecked":true})";
    EXPECT_EQ(written(read(unrecognised)), unrecognised);
}

TEST(ReadingInkBasisJSON, EveryFieldSurvives) {
    Basis full = basis("stale-ast", 1714566896);
    full.estimator = 20;
    full.kind = "paragraph";
    full.page = 3;
    full.lastPage = 4;
    full.text = "ink over text";
    full.textForm = "lineJoin";
    full.ambiguous = std::vector<std::vector<std::int64_t>>{{0, 3}, {5, 9}};
    full.uniqueChecked = true;
    full.region = std::vector<double>{72.5, 100, 400, 36.25};
    full.rowWidth = 612;
    full.rowHeight = 24.5;
    full.textScale = 1.15;
    full.identity = BlockInkIdentity{.blockID = "b1:00000000000000aa", .fingerprint = 18446744073709551615ULL,
                                     .kind = "p", .sourcePage = 3, .prefix120 = "ink over text"};
    full.retained = Basis::Retained{.identity = full.identity->bare(), .space = "text3", .anchorWidth = 0.1};
    full.unrecordedLocalStrokes = false;
    full.ownTableCapturedAt = at(1714566000);
    full.localRow = Basis::LocalRow{.region = {0, 1, 2, 3}, .padding = 4, .rowWidth = 500, .rowHeight = 30,
                                    .textScale = 1.0, .since = at(1714560000), .contentSha1 = "abc"};
    full.contentSha1 = "abc";
    full.replayed = true;
    EXPECT_EQ(read(written(full)), full);
}

TEST(ReadingInkBasisJSON, RequiredKeysAndTypesAreChecked) {
    const char* failing[] = {
        R"({"capturedAt":"2024-05-01T12:34:56Z","uniqueChecked":false})",
        R"({"capturedAt":"2024-05-01T12:34:56Z","source":"written"})",
        R"({"source":"written","uniqueChecked":false})",
        R"({"capturedAt":"2024-05-01T12:34:56Z","source":5,"uniqueChecked":false})",
        R"({"capturedAt":"2024-05-01T12:34:56Z","source":"written","uniqueChecked":"no"})",
        R"({"capturedAt":"2024-05-01T12:34:56.5Z","source":"written","uniqueChecked":false})",
        R"({"capturedAt":1714566896,"source":"written","uniqueChecked":false})",
        R"({"capturedAt":"2024-05-01T12:34:56Z","source":"written","uniqueChecked":false,"page":"3"})",
        R"({"capturedAt":"2024-05-01T12:34:56Z","source":"written","uniqueChecked":false,"ambiguous":[[0,1.5]]})",
        R"({"capturedAt":"2024-05-01T12:34:56Z","source":"written","uniqueChecked":false,"retained":[]})",
        R"({"capturedAt":"2024-05-01T12:34:56Z","source":"written","uniqueChecked":false,"identity":{"blockID":"b"}})",
        R"({"capturedAt":"2024-05-01T12:34:56Z","source":"written","uniqueChecked":false,)"
        R"("localRow":{"region":[],"rowWidth":1,"rowHeight":1}})",
        R"({"capturedAt":"2024-05-01T12:34:56Z","source":"written","uniqueChecked":false,)"
        R"("localRow":{"rowWidth":1,"rowHeight":1,"since":"2024-05-01T12:34:56Z"}})",
    };
    for (const char* text : failing) EXPECT_THROW(read(text), RecordCodingError) << text;
    // Null optionals read as absent.
    EXPECT_EQ(read(R"({"capturedAt":"2024-05-01T12:34:56Z","source":"written","uniqueChecked":false,"page":null,)"
                   R"("retained":null,"localRow":null,"identity":null})"),
              with(basis("written", 1714566896), [](Basis& b) { b.blockID.reset(); }));
}

TEST(ReadingInkBasisJSON, NumbersJSONCannotHoldRefuseToEncode) {
    auto bad = basis("written", 1);
    bad.localRow = row(1);
    bad.localRow->padding = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(bad.hasFiniteNumbers());
    EXPECT_THROW(written(bad), RecordCodingError);
    EXPECT_TRUE(basis("written", 1).hasFiniteNumbers());
}
