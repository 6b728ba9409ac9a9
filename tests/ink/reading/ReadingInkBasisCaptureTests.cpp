#include <gtest/gtest.h>

#include "Quillar/foundation/records/ISO8601DateCoding.h"
#include "Quillar/ink/reading/ReadingInkBasisCapture.h"
#include "Quillar/ink/reading/ReadingInkBasisJSON.h"
#include "Quillar/ink/reading/ReadingInkGeometry.h"

namespace quillar {
// Failures show the basis as its JSON, with the capture time to the millisecond.
void PrintTo(const ReadingInkBasis& basis, std::ostream* os) {
    *os << readingInkBasisToJSON(basis, basisDateCoding<ISO8601DateCoding>()).dump() << " at "
        << std::chrono::duration_cast<std::chrono::milliseconds>(basis.capturedAt.time_since_epoch()).count() << "ms";
}
}  // namespace quillar

using namespace quillar;

namespace {

using Capture = ReadingInkBasisCapture;
using Basis = ReadingInkBasis;
using Table = StaleStructureStore::Table;
using Block = StaleStructureStore::Table::Block;
using Form = StaleStructureStore::TextForm;
using Ranges = std::vector<std::vector<std::int64_t>>;

TimePoint at(std::int64_t milliseconds) { return TimePoint(std::chrono::milliseconds(milliseconds)); }

const TimePoint now = at(1'000'750);
const TimePoint nowWhole = at(1'000'000);

std::int64_t secondary(const std::string& id) { return readingInkBucketNumber(id + "\x1f" "2"); }

Block block(std::string id, std::string kind, std::optional<std::string> text, Form form = Form::display) {
    Block b;
    b.id = std::move(id);
    b.kind = std::move(kind);
    b.text = std::move(text);
    b.textForm = form;
    b.page = 2;
    return b;
}

BlockInkIdentity identity(std::string blockID) {
    BlockInkIdentity i;
    i.blockID = std::move(blockID);
    i.kind = "p";
    i.sourcePage = 2;
    i.prefix120 = "prefix of " + i.blockID;
    return i;
}

// Estimator 13 with display texts, a replayed table of version 11 and one of version 15 in line-join form.
std::vector<Table> staleTables() {
    Table a;
    a.estimatorVersion = 13;
    a.contentSha1 = " sha-A \n";
    a.capturedAt = at(500'400);
    Block joined = block("p13", "paragraph", "colour of\nthe sea");
    joined.lineMap = {{0, 0, 9, 0, std::nullopt, " ", std::vector<DocumentBlockLegacyEdit>{{0, 6, "color"}}},
                      {0, 10, 7, 10, std::nullopt, std::nullopt, std::nullopt}};
    Block figure = block("fig1", "figure", "Figure 1");
    figure.region = {1, 2, 3, 4};
    figure.captionBlockId = "cap1";
    Block caption = block("cap1", "caption", "Figure 1: the sea");
    caption.lastPage = 3;
    a.blocks = {joined, figure, caption, block("dup", "paragraph", "dup text"), block("p1", "paragraph", "colour")};

    Table b;
    b.estimatorVersion = 15;
    b.contentSha1 = "sha-B";
    b.capturedAt = at(600'000);
    b.blocks = {block("p1", "paragraph", "color of the sea", Form::lineJoin), block("dup", "paragraph", "dup text"),
                block("tw", "paragraph", "sea twice", Form::lineJoin),
                block("tw2", "paragraph", "sea twice", Form::lineJoin), block("s1", "paragraph", "stale s1")};

    Table replay;
    replay.estimatorVersion = 11;
    replay.contentSha1 = "  \n";
    replay.capturedAt = at(700'000);
    replay.origin = "replay";
    replay.blocks = {block("r1", "paragraph", "replayed text")};
    return {a, b, replay};
}

Capture::ScreenBlock screenBlock(std::string id, std::optional<std::string> lineJoinText,
                                 std::optional<std::vector<double>> region = std::nullopt) {
    Capture::ScreenBlock s;
    s.blockID = id;
    s.identity = identity(id);
    s.kind = "paragraph";
    s.page = 5;
    s.lastPage = 6;
    s.lineJoinText = std::move(lineJoinText);
    s.region = std::move(region);
    s.label = "label of " + id;
    return s;
}

std::map<std::int64_t, Capture::ScreenBlock> screen() {
    return {
        {readingInkBucketNumber("m1"), screenBlock("m1", "moved text", std::vector<double>{9, 9, 9, 9})},
        {readingInkBucketNumber("q1"), screenBlock("q1", std::nullopt)},
        {readingInkBucketNumber("x1"), screenBlock("other", "text")},
        {77, screenBlock("lab", std::nullopt)},
        {secondary("s1"), screenBlock("s1", "s1 on screen")},
    };
}

Capture::Input input(std::vector<Capture::Bucket> buckets) {
    Capture::Input in;
    in.buckets = std::move(buckets);
    in.screen = screen();
    in.documentTexts = {"written twice", "it was written twice"};
    in.estimator = 20;
    in.staleTables = staleTables();
    in.now = now;
    return in;
}

Capture::Bucket withIdentity(std::string blockID, std::optional<Basis> present = std::nullopt) {
    return {.bucket = 1, .identity = identity(std::move(blockID)), .basis = std::move(present)};
}

Basis screenBasis(std::string source, std::string blockID) {
    Basis b;
    b.source = Basis::Source(std::move(source));
    b.estimator = 20;
    b.blockID = blockID;
    b.kind = "paragraph";
    b.page = 5;
    b.lastPage = 6;
    b.capturedAt = nowWhole;
    return b;
}

Basis staleBasis(std::int64_t estimator, std::string blockID, std::optional<std::string> text,
                 std::optional<std::string> form, std::optional<TimePoint> ownTable, std::optional<std::string> sha) {
    Basis b;
    b.source = Basis::Source::staleAST();
    b.estimator = estimator;
    b.blockID = std::move(blockID);
    b.kind = "paragraph";
    b.page = 2;
    b.lastPage = 2;
    b.text = std::move(text);
    b.textForm = std::move(form);
    b.uniqueChecked = b.text.has_value();
    if (b.text) b.ambiguous = Ranges{};
    b.capturedAt = nowWhole;
    b.ownTableCapturedAt = ownTable;
    b.contentSha1 = std::move(sha);
    return b;
}

template <class Change>
Basis with(Basis b, Change change) {
    change(b);
    return b;
}

Basis writtenBasis(bool checked) {
    Basis b;
    b.source = Basis::Source::written();
    b.blockID = "p1";
    b.text = "written twice";
    b.textForm = "lineJoin";
    b.uniqueChecked = checked;
    b.capturedAt = at(5'000);
    b.retained = Basis::Retained{.anchorWidth = 300};
    return b;
}

}  // namespace

TEST(ReadingInkBasisCapture, OneBucketAtATime) {
    const auto tableA = at(500'000), tableB = at(600'000);
    const Basis firstHand = staleBasis(11, "r1", "replayed text", "display", std::nullopt, std::nullopt);
    struct Case {
        const char* what;
        Capture::Bucket bucket;
        std::optional<Basis> expected;
    };
    const std::vector<Case> cases = {
        {"the secondary bucket of a screen row is adopted even where a stale table holds its block",
         {.bucket = secondary("s1")},
         with(screenBasis("adopted", "s1"), [](Basis& b) {
             b.text = "s1 on screen";
             b.textForm = "lineJoin";
             b.identity = identity("s1");
         })},
        {"own identity, screen row without line-join text or region", withIdentity("q1"), std::nullopt},
        {"own identity, screen row of another block", withIdentity("x1"), std::nullopt},
        {"no identity: the row under the bucket's number, its label as text",
         {.bucket = 77},
         with(screenBasis("adopted", "lab"), [](Basis& b) {
             b.text = "label of lab";
             b.identity = identity("lab");
         })},
        {"re-anchored", {.bucket = 1, .identity = identity("m1"), .wasReanchored = true},
         with(screenBasis("moved", "m1"), [](Basis& b) {
             b.text = "moved text";
             b.textForm = "lineJoin";
             b.region = std::vector<double>{9, 9, 9, 9};
         })},
        {"same id", withIdentity("m1"), with(screenBasis("same-id", "m1"), [](Basis& b) {
             b.text = "moved text";
             b.textForm = "lineJoin";
             b.region = std::vector<double>{9, 9, 9, 9};
         })},
        {"the table with the line-join form is preferred", withIdentity("p1"),
         staleBasis(15, "p1", "color of the sea", "lineJoin", tableB, "sha-B")},
        {"neither in line-join form: the first table; no line map, no text", withIdentity("dup"),
         staleBasis(13, "dup", std::nullopt, std::nullopt, tableA, "sha-A")},
        {"no identity: a stale block by bucket number", {.bucket = readingInkBucketNumber("dup")},
         staleBasis(13, "dup", std::nullopt, std::nullopt, tableA, "sha-A")},
        {"estimator 13 display text rebuilt in line-join form", withIdentity("p13"),
         staleBasis(13, "p13", "color of the sea", "lineJoin", tableA, "sha-A")},
        {"estimator 13 figure: no text", withIdentity("fig1"), with(staleBasis(13, "fig1", {}, {}, tableA, "sha-A"),
                                                                    [](Basis& b) {
                                                                        b.kind = "figure";
                                                                        b.region = std::vector<double>{1, 2, 3, 4};
                                                                    })},
        {"a caption takes its figure's region", withIdentity("cap1"),
         with(staleBasis(13, "cap1", {}, {}, tableA, "sha-A"), [](Basis& b) {
             b.kind = "caption";
             b.lastPage = 3;
             b.region = std::vector<double>{1, 2, 3, 4};
         })},
        {"a text found twice in its own table", withIdentity("tw"),
         with(staleBasis(15, "tw", "sea twice", "lineJoin", tableB, "sha-B"),
              [](Basis& b) { b.ambiguous = Ranges{{0, 9}}; })},
        {"a replayed table: replayed, no own-table time, a blank stamp dropped", withIdentity("r1"),
         with(firstHand, [](Basis& b) { b.replayed = true; })},
        {"a replay does not displace a first-hand basis with text", withIdentity("r1", firstHand), std::nullopt},
        {"a replay may displace a replayed one", withIdentity("r1", with(firstHand, [](Basis& b) { b.replayed = true; })),
         with(firstHand, [](Basis& b) { b.replayed = true; })},
        {"the present list stands for the same content",
         withIdentity("p1", with(staleBasis(15, "p1", "color of the sea", "lineJoin", at(1), "sha-B"), [](Basis& b) {
             b.ambiguous = Ranges{{0, 3}};
             b.capturedAt = at(2'000);
         })),
         with(staleBasis(15, "p1", "color of the sea", "lineJoin", tableB, "sha-B"),
              [](Basis& b) { b.ambiguous = Ranges{{0, 3}}; })},
        {"a written basis takes no stale basis and is checked now, to the millisecond",
         withIdentity("p1", writtenBasis(false)), with(writtenBasis(true), [](Basis& b) {
             b.ambiguous = Ranges{{0, 13}};
             b.capturedAt = now;
             b.retained.reset();
         })},
        {"a checked written basis gets nothing", withIdentity("p1", writtenBasis(true)), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto output = Capture::capture(input({c.bucket})).bases;
        if (!c.expected) {
            EXPECT_TRUE(output.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(output.size(), 1u) << c.what;
        EXPECT_EQ(output.begin()->first, c.bucket.bucket) << c.what;
        EXPECT_EQ(output.begin()->second, *c.expected) << c.what;
    }
}

TEST(ReadingInkBasisCapture, AllBucketsAtOnce) {
    EXPECT_TRUE(Capture::capture(input({})).bases.empty());

    // Buckets checked in one call get what they get one by one; of two with one number the later stands.
    std::vector<Capture::Bucket> buckets = {withIdentity("p1"), withIdentity("tw"), withIdentity("fig1"),
                                            withIdentity("p13", writtenBasis(false)), {.bucket = 77}};
    buckets[0].bucket = 10;
    buckets[1].bucket = 11;
    buckets[2].bucket = 10;
    buckets[3].bucket = 12;
    const auto together = Capture::capture(input(buckets)).bases;
    std::map<std::int64_t, Basis> apart;
    for (const auto& bucket : buckets)
        for (auto& [number, basis] : Capture::capture(input({bucket})).bases) apart.insert_or_assign(number, basis);
    EXPECT_EQ(together, apart);
    ASSERT_TRUE(together.contains(10));
    EXPECT_EQ(together.at(10).blockID, "fig1");
    EXPECT_EQ(together.size(), 4u);

    auto early = input({{.bucket = 77}});
    early.now = at(-1'500);
    EXPECT_EQ(Capture::capture(early).bases.at(77).capturedAt, at(-2'000)) << "rounded towards the past";
}

TEST(ReadingInkBasisCapture, CaptionRegionsOfAStaleTable) {
    Table table;
    Block figure = block("fig", "figure", std::nullopt);
    figure.region = {1, 1, 1, 1};
    figure.captionBlockId = "cap";
    Block later = block("tbl", "table", std::nullopt);
    later.region = {2, 2, 2, 2};
    later.captionBlockId = "cap";
    Block plain = block("eq", "equation", std::nullopt);
    plain.region = {3, 3, 3, 3};
    table.blocks = {figure, block("cap", "caption", "Figure"), later, plain};
    EXPECT_EQ(table.captionRegions(), (std::map<std::string, std::vector<double>>{{"cap", {2, 2, 2, 2}},
                                                                                   {"eq", {3, 3, 3, 3}}}));
}
