#include <gtest/gtest.h>

#include <functional>

#include "Quillar/ink/neutral/InkNeutralDocumentBuilder.h"

using namespace quillar;
using Builder = InkNeutralDocumentBuilder;

namespace {

TimePoint day(int n) { return TimePoint(std::chrono::hours(24 * (19000 + n))); }

InkNeutralStroke stroke(std::string id, std::size_t points, double x = 1, std::optional<std::string> key = {}) {
    InkNeutralStroke s{.id = std::move(id), .zozuduKey = std::move(key), .color = "#000000ff", .width = 2};
    for (std::size_t i = 0; i < points; ++i) s.points.push_back({x + double(i), 2, double(i), 0.5});
    return s;
}

InkNeutralDocument document(TimePoint updatedAt, std::vector<InkNeutralPage> pages = {},
                            std::map<std::string, TimePoint> tombstones = {}) {
    InkNeutralDocument d;
    d.fileId = "F";
    d.updatedAt = updatedAt;
    d.pdf = std::move(pages);
    d.tombstones = std::move(tombstones);
    return d;
}

InkNeutralBucket bucket(std::int64_t number, double anchorWidth, InkNeutralStroke s,
                        std::optional<std::string> blockID = {}) {
    InkNeutralBucket b{.bucket = number, .anchorWidth = anchorWidth, .strokes = {std::move(s)}};
    if (blockID) b.identity = BlockInkIdentity{.blockID = *blockID, .kind = "p", .sourcePage = 1};
    return b;
}

std::vector<std::string> ids(const InkNeutralDocument& d) {
    std::vector<std::string> list;
    for (const auto& page : d.pdf)
        for (const auto& s : page.strokes) list.push_back(std::to_string(page.pageIndex) + ":" + s.id);
    for (const auto& b : d.reading)
        for (const auto& s : b.strokes) list.push_back(std::string("b").append(std::to_string(b.bucket)).append(":").append(s.id));
    return list;
}

}  // namespace

TEST(InkNeutralMerge, JoinsTwoCopiesTheSameWayWhicheverComesFirst) {
    using Check = std::function<void(const InkNeutralDocument&)>;
    struct Case {
        const char* name;
        InkNeutralDocument a, b;
        Check check;
    };
    const auto edited = stroke("S1", 5, 7);
    auto withZozudu = stroke("S1", 3, 1, "ZK");
    auto wideCopy = stroke("S1", 3, 9);
    std::vector<Case> cases = {
        {"a tombstone beats a later edit", document(day(1), {}, {{"S1", day(1)}}),
         document(day(9), {{0, {edited}}}),
         [](const auto& d) {
             EXPECT_TRUE(d.pdf.empty());
             EXPECT_EQ(d.tombstones.at("S1"), day(1));
             EXPECT_EQ(d.updatedAt, day(9));
         }},
        {"tombstone dates only move forward", document(day(5), {}, {{"S1", day(5)}}),
         document(day(1), {}, {{"S1", day(3)}, {"S2", day(1)}}),
         [](const auto& d) {
             EXPECT_EQ(d.tombstones.at("S1"), day(5));
             EXPECT_EQ(d.tombstones.at("S2"), day(1));
         }},
        {"one copy of identical strokes", document(day(1), {{0, {stroke("S1", 3)}}}),
         document(day(1), {{0, {stroke("S1", 3)}}}),
         [](const auto& d) { EXPECT_EQ(ids(d), std::vector<std::string>{"0:S1"}); }},
        {"the copy with a Zozudu key wins", document(day(1), {{0, {stroke("S1", 5)}}}),
         document(day(1), {{0, {withZozudu}}}),
         [](const auto& d) { EXPECT_EQ(d.pdf.at(0).strokes.at(0).zozuduKey, "ZK"); }},
        {"the copy with more points wins", document(day(1), {{0, {stroke("S1", 12)}}}),
         document(day(1), {{0, {stroke("S1", 10)}}}),
         [](const auto& d) { EXPECT_EQ(d.pdf.at(0).strokes.at(0).points.size(), 12u); }},
        {"content duplicates keep the smaller id, its key and tombstone the other",
         document(day(4), {{0, {stroke("S2", 3, 1, "ZK2"), stroke("S3", 3, 1, "ZK3")}}}, {{"S3", day(6)}}),
         document(day(5), {{0, {stroke("S1", 3), stroke("S4", 3), stroke("S5", 4)}}}),
         [](const auto& d) {
             EXPECT_EQ(ids(d), (std::vector<std::string>{"0:S1", "0:S5"}));
             EXPECT_EQ(d.pdf.at(0).strokes.at(0).zozuduKey, "ZK2") << "the first key in id order";
             EXPECT_EQ(d.tombstones.at("S2"), day(5)) << "the merged update time";
             EXPECT_EQ(d.tombstones.at("S3"), day(6)) << "its own later tombstone";
             EXPECT_EQ(d.tombstones.at("S4"), day(5));
         }},
        {"pages in numeric order, strokes in id order",
         document(day(1), {{10, {stroke("B", 1)}}, {2, {stroke("Z", 2), stroke("A", 3)}}}), document(day(1)),
         [](const auto& d) { EXPECT_EQ(ids(d), (std::vector<std::string>{"2:A", "2:Z", "10:B"})); }},
    };
    // Buckets: a stroke drawn at anchor width 300 in one copy and 400 in the other; identities X and Y.
    Case widths{"the copy drawn at the larger width wins", document(day(1)), document(day(1)), [](const auto& d) {
                    ASSERT_EQ(d.reading.size(), 1u);
                    EXPECT_EQ(d.reading[0].anchorWidth, 400);
                    EXPECT_EQ(d.reading[0].strokes.at(0).points.at(0).x, 9);
                    EXPECT_EQ(d.reading[0].identity->blockID, "X") << "the first identity met";
                }};
    widths.a.reading = {bucket(7, 300, stroke("S1", 3, 1, "ZK"), "X")};
    widths.b.reading = {bucket(7, 400, wideCopy, "Y")};
    cases.push_back(widths);
    Case narrowSecond = widths;
    narrowSecond.name = "the wider copy wins when it comes first too";
    std::swap(narrowSecond.a, narrowSecond.b);
    narrowSecond.check = [](const auto& d) {
        EXPECT_EQ(d.reading.at(0).strokes.at(0).points.at(0).x, 9);
        EXPECT_EQ(d.reading.at(0).identity->blockID, "Y");
    };
    cases.push_back(narrowSecond);
    Case header{"header and reading state", document(day(1)), document(day(1)), [](const auto& d) {
                    EXPECT_EQ(d.fileId, "G");
                    EXPECT_EQ(d.schema, 3) << "a card raises the larger schema";
                    EXPECT_EQ(d.readingState->at("more-pages").pageCount, 12);
                    EXPECT_EQ(d.readingState->at("tie").visitedPages, (std::vector<std::int64_t>{1, 2, 3}));
                    EXPECT_EQ(d.readingState->at("only-b").pageCount, 1);
                    EXPECT_TRUE(d.paperCard);
                }};
    header.a.fileId = "";
    header.b.fileId = "G";
    header.b.paperCard = InkNeutralPaperCard{.modelID = "m"};
    header.a.readingState = {{"more-pages", {.pageCount = 10, .updatedAt = day(1)}},
                             {"tie", {.pageCount = 5, .visitedPages = {1, 2, 3}, .updatedAt = day(1)}}};
    header.b.readingState = {{"more-pages", {.pageCount = 12, .updatedAt = day(1)}},
                             {"tie", {.pageCount = 5, .visitedPages = {4, 5, 6}, .updatedAt = day(1)}},
                             {"only-b", {.pageCount = 1, .updatedAt = day(0)}}};
    cases.push_back(header);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto merged = Builder::merge(c.a, c.b);
        c.check(merged);
        EXPECT_EQ(Builder::merge(merged, InkNeutralDocument{}).encode(), merged.encode()) << "merging is settled";
    }
}

TEST(InkNeutralMerge, PreferringIdentitiesTakesThePulledBlocks) {
    InkNeutralDocument local = document(day(1)), pulled = document(day(1));
    local.reading = {bucket(7, 300, stroke("S1", 3), "X"), bucket(8, 300, stroke("S2", 3, 5), "Z")};
    pulled.reading = {bucket(7, 300, stroke("S1", 3), "Y")};
    const auto plain = Builder::merge(local, pulled);
    EXPECT_EQ(plain.reading.at(0).identity->blockID, "X");
    const auto preferring = Builder::mergePreferringIdentities(local, pulled);
    EXPECT_EQ(preferring.reading.at(0).identity->blockID, "Y");
    EXPECT_EQ(preferring.reading.at(1).identity->blockID, "Z") << "a bucket the pulled copy lacks keeps its own";
}

TEST(InkNeutralMerge, TieBreaksCompareSortedKeyBytes) {
    const auto a = stroke("S1", 3, 1), b = stroke("S1", 3, 2);
    EXPECT_EQ(InkNeutralStroke::preferred(a, b), a);
    EXPECT_EQ(InkNeutralStroke::preferred(b, a), a);

    InkNeutralBasis written{.source = "written"}, adopted{.source = "adopted"}, future{.source = "from-the-future"};
    EXPECT_EQ(InkNeutralBasis::preferred(adopted, written), written);
    EXPECT_EQ(InkNeutralBasis::preferred(written, future), future) << "an unknown source ranks above all";
    InkNeutralBasis page1 = written, page2 = written;
    page1.page = 1;
    page2.page = 2;
    EXPECT_EQ(InkNeutralBasis::preferred(page2, page1), page1);
    EXPECT_EQ(InkNeutralBasis::preferred(page1, page2), page1);
}

TEST(InkNeutralMerge, StrokesWithUnkeyableValuesAreNeverCollapsed) {
    auto far1 = stroke("S1", 2, 2e10), far2 = stroke("S2", 2, 2e10 + 0.001);
    Builder::StrokeTable table{{0, {{"S1", far1}, {"S2", far2}}}};
    std::map<std::string, TimePoint> tombstones;
    Builder::collapseDuplicateStrokes(table, tombstones, day(1));
    EXPECT_EQ(table.at(0).size(), 2u);
    EXPECT_TRUE(tombstones.empty());
}
