// Export of local ink to the neutral document and import back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "Quillar/ink/neutral/InkNeutralDateCoding.h"
#include "Quillar/ink/neutral/InkNeutralDocumentBuilder.h"
#include "Quillar/ink/neutral/RGBAHexColor.h"
#include "Platform/ink/DrawingLimits.h"
#include "Quillar/ink/storage/StrokeKeys.h"

using namespace quillar;
using namespace quillar::platform::ink;
using Builder = InkNeutralDocumentBuilder;

namespace {

TimePoint day(int n) { return TimePoint(std::chrono::hours(24 * (19000 + n))); }

Stroke drawn(std::vector<Point> at, InkType type = InkType::pen, float force = 0.5f, Color color = {1, 0, 0, 1}) {
    std::vector<StrokePoint> points;
    for (const auto& p : at) {
        StrokePoint point;
        point.location = p;
        point.size = {3, 3};
        point.force = force;
        points.push_back(point);
    }
    return Stroke({type, color}, StrokePath(std::move(points), 0));
}

// Puts the strokes on a sidecar page, each with the given id (an empty id: none).
void putPage(InkSidecar& sidecar, const std::string& key, const std::vector<Stroke>& strokes,
             const std::vector<std::string>& ids, TimePoint at = day(1)) {
    sidecar.pages[key] = {at, Drawing(strokes).encode()};
    for (std::size_t i = 0; i < strokes.size(); ++i)
        if (!ids[i].empty()) sidecar.strokeIDs[key][strokeKey(strokes[i])] = ids[i];
    sidecar.updatedAt = std::max(sidecar.updatedAt, at);
}

Builder::Sources sources() {
    Builder::Sources s;
    s.fileId = "F";
    return s;
}

std::vector<std::string> strokeIDs(const InkNeutralDocument& d) {
    std::vector<std::string> ids;
    for (const auto& page : d.pdf)
        for (const auto& s : page.strokes) ids.push_back(std::to_string(page.pageIndex) + ":" + s.id);
    for (const auto& b : d.reading)
        for (const auto& s : b.strokes) ids.push_back(std::string("b").append(std::to_string(b.bucket)).append(":").append(s.id));
    return ids;
}

ReadingInkBasis writtenBasis() {
    ReadingInkBasis basis;
    basis.source = ReadingInkBasis::Source::written();
    basis.page = 2;
    basis.text = "We show that";
    basis.textForm = "lineJoin";
    basis.uniqueChecked = true;
    basis.region = std::vector<double>{10, 20, 300, 40};
    basis.rowWidth = 300;
    return basis;
}

}  // namespace

TEST(InkNeutralExport, BuildsTheDocumentFromBothSidecars) {
    const ManualClock clock(day(10));
    struct Case {
        const char* name;
        std::function<void(Builder::Sources&)> setUp;
        std::function<void(const InkNeutralDocument&)> check;
    } cases[] = {
        {"nothing to export", [](auto&) {},
         [](const auto& d) {
             EXPECT_EQ(d.schema, 2);
             EXPECT_TRUE(d.pdf.empty() && d.reading.empty() && d.tombstones.empty());
             EXPECT_EQ(d.updatedAt, InkNeutralDateCoding::distantPast());
             EXPECT_NE(d.encode().find("\"updatedAt\":\"0001-01-01T00:00:00Z\""), std::string::npos);
         }},
        {"a page newer than its tombstone goes out, an older one not",
         [](auto& s) {
             s.pdf = InkSidecar("F", {}, day(1));
             putPage(*s.pdf, "1", {drawn({{1, 1}, {2, 2}})}, {"NEWER"}, day(3));
             putPage(*s.pdf, "2", {drawn({{1, 1}, {2, 2}})}, {"OLDER"}, day(3));
             s.pdf->tombstones = {{"1", day(2)}, {"2", day(3)}};
         },
         [](const auto& d) { EXPECT_EQ(strokeIDs(d), std::vector<std::string>{"1:NEWER"}); }},
        {"strokes without ids stay home; keys in text order",
         [](auto& s) {
             s.pdf = InkSidecar("F", {}, day(1));
             putPage(*s.pdf, "2", {drawn({{1, 1}, {2, 2}}), drawn({{5, 5}, {6, 6}})}, {"A", ""});
             putPage(*s.pdf, "10", {drawn({{1, 1}, {2, 2}})}, {"B"});
             putPage(*s.pdf, "3", {drawn({{1, 1}, {2, 2}})}, {""});
             s.pdf->pages["4"] = {day(1), Drawing({drawn({{1, 1}})}).encode()};  // no id table at all
             s.pdf->pages["x"] = s.pdf->pages["2"];
             s.pdf->strokeIDs["x"] = s.pdf->strokeIDs["2"];
             s.pdf->pages["5"] = {day(1), "not a drawing"};
         },
         [](const auto& d) { EXPECT_EQ(strokeIDs(d), (std::vector<std::string>{"10:B", "2:A"})); }},
        {"page space, tools, forces, widths and colours",
         [](auto& s) {
             s.pdf = InkSidecar("F", {}, day(1));
             putPage(*s.pdf, "0",
                     {drawn({{10, 20}}, InkType::fountainPen, 2.5f), drawn({{1, 1}, {2, 2}}, InkType::monoline, -1),
                      Stroke({InkType::marker, {0, 0, 1, 1}}, StrokePath({}, 0))},
                     {"A", "B", "C"});
             s.zozuduKeysByFingerprint[strokeKey(drawn({{10, 20}}, InkType::fountainPen, 2.5f))] = "ZK";
         },
         [](const auto& d) {
             ASSERT_EQ(d.pdf.size(), 1u);
             const auto& strokes = d.pdf[0].strokes;
             ASSERT_EQ(strokes.size(), 3u);
             EXPECT_EQ(strokes[0].tool, InkNeutralStroke::Tool::pen);
             EXPECT_EQ(strokes[0].color, "#ff0000ff");
             EXPECT_EQ(strokes[0].zozuduKey, "ZK");
             EXPECT_EQ(strokes[0].width, 3);
             EXPECT_EQ(strokes[0].points[0].x, 10);
             EXPECT_EQ(strokes[0].points[0].y, 772);
             EXPECT_EQ(strokes[0].points[0].p, 1);
             EXPECT_TRUE(strokes[0].points[0].az && strokes[0].points[0].al);
             EXPECT_EQ(strokes[1].tool, InkNeutralStroke::Tool::pen);
             EXPECT_EQ(strokes[1].points[0].p, 0);
             EXPECT_EQ(strokes[2].tool, InkNeutralStroke::Tool::marker);
             EXPECT_EQ(strokes[2].width, 2);
             EXPECT_TRUE(strokes[2].points.empty());
         }},
        {"buckets keep their points, attributes and the reading sidecar's tombstone dates",
         [](auto& s) {
             s.pdf = InkSidecar("F", {}, day(1));
             s.pdf->strokeTombstones = {{"GONE", day(1)}, {"PDF", day(1)}};
             s.reading = InkSidecar("F", {}, day(2));
             putPage(*s.reading, "7", {drawn({{10, 20}, {11, 21}})}, {"R"}, day(2));
             s.reading->strokeTombstones = {{"GONE", day(4)}};
             const BlockInkIdentity equation{.blockID = "e-1", .fingerprint = 5, .kind = "eq", .sourcePage = 3,
                                             .prefix120 = "x = y"};
             s.reading->blockIdentities["7"] = equation;
             s.reading->readingSpaces["7"] = "text2";
             s.reading->readingAnchorWidths["7"] = 400;
             s.reading->readingBases["7"] = writtenBasis();
         },
         [](const auto& d) {
             ASSERT_EQ(d.reading.size(), 1u);
             const auto& bucket = d.reading[0];
             EXPECT_EQ(bucket.strokes[0].points[0].x, 10);
             EXPECT_EQ(bucket.strokes[0].points[0].y, 20);
             EXPECT_EQ(bucket.strokes[0].zozuduKey, std::nullopt);
             EXPECT_TRUE(bucket.identity->isBare()) << "an equation travels bare";
             ASSERT_TRUE(bucket.basis && bucket.basis->identity);
             EXPECT_EQ(bucket.basis->identity->fingerprint, 5u) << "the basis carries the full identity";
             EXPECT_EQ(bucket.space, "text2");
             EXPECT_EQ(bucket.anchorWidth, 400);
             EXPECT_EQ(d.tombstones.at("GONE"), day(4));
             EXPECT_EQ(d.tombstones.at("PDF"), day(1));
             EXPECT_EQ(d.updatedAt, day(2));
         }},
        {"reading state and card",
         [](auto& s) {
             DocumentReadingState state;
             state.pageCount = 4;
             state.visitedPages = {3, 1};
             state.updatedAt = day(12);
             s.readingState = Builder::Sources::ReadingStateEntry{"me", state};
             s.paperCard = InkNeutralPaperCard{.modelID = "m"};
         },
         [](const auto& d) {
             EXPECT_EQ(d.schema, 3);
             EXPECT_EQ(d.readingState->at("me").visitedPages, (std::vector<std::int64_t>{1, 3}));
             EXPECT_EQ(d.updatedAt, day(12));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = sources();
        c.setUp(s);
        c.check(Builder::build(s, clock));
    }
}

TEST(InkNeutralExport, OnlyFirstHandBasesTravelWithTextUpToItsLimit) {
    const BlockInkIdentity full{.blockID = "b", .fingerprint = 1, .kind = "p", .sourcePage = 1, .prefix120 = "t"};
    auto moved = writtenBasis();
    moved.source = ReadingInkBasis::Source::moved();
    auto replayed = writtenBasis();
    replayed.replayed = true;
    auto longText = writtenBasis();
    longText.text = std::string(8001, 'a');
    auto longNoRegion = longText;
    longNoRegion.region.reset();
    auto atLimit = writtenBasis();
    atLimit.text = std::string(7999, 'a') + "\xc3\xa9";  // 8000 units in 8001 bytes

    EXPECT_EQ(Builder::neutralBasis(moved, full), std::nullopt);
    EXPECT_EQ(Builder::neutralBasis(replayed, full), std::nullopt);
    const auto withoutText = Builder::neutralBasis(longText, std::nullopt);
    ASSERT_TRUE(withoutText);
    EXPECT_FALSE(withoutText->text || withoutText->uniqueChecked);
    EXPECT_EQ(withoutText->region, longText.region);
    EXPECT_EQ(Builder::neutralBasis(longNoRegion, std::nullopt), std::nullopt);
    const auto onlyBlock = Builder::neutralBasis(longNoRegion, full);
    ASSERT_TRUE(onlyBlock);
    EXPECT_EQ(onlyBlock->identity, full);
    EXPECT_EQ(Builder::neutralBasis(atLimit, std::nullopt)->text, atLimit.text);
}

TEST(InkNeutralImport, DrawsPagesAndBucketsBack) {
    const ManualClock clock(day(10));
    InkNeutralDocument d;
    const InkNeutralStroke base{.id = "A", .color = "#FF8000", .width = 0.2,
                                .points = {{10, 772, 0, 0.5}, {11, 770, 0.1, 0.5}}};
    auto dot = base;
    dot.id = "DOT";
    dot.points.resize(1);
    auto empty = base;
    empty.id = "EMPTY";
    empty.points.clear();
    auto far = base;
    far.id = "FAR";
    far.points[0].x = 1e300;
    auto gone = base;
    gone.id = "GONE";
    d.tombstones = {{"GONE", day(1)}};
    d.pdf = {{0, {base, dot, empty, far, gone}}, {1, {empty, gone}}};
    InkNeutralBucket bucket{.bucket = 7, .identity = BlockInkIdentity{.blockID = "b"}, .space = "text2",
                            .anchorWidth = 300, .basis = InkNeutralBasis{.source = "written"}, .strokes = {base}};
    auto unknownSpace = bucket;
    unknownSpace.bucket = 8;
    unknownSpace.space = "textFixed";
    auto inkless = bucket;
    inkless.bucket = 9;
    inkless.strokes = {gone};
    d.reading = {bucket, unknownSpace, inkless};

    const auto applied = Builder::apply(d, {}, clock);
    ASSERT_EQ(applied.pdfPages.size(), 1u) << "a page left without strokes is dropped";
    const auto& strokes = applied.pdfPages.at(0).strokes();
    ASSERT_EQ(strokes.size(), 2u) << "the dot is kept; no points, 1e300 and tombstoned are not";
    const auto& first = strokes[0].path().points()[0];
    EXPECT_EQ(first.location, (Point{10, 20}));
    EXPECT_EQ(first.size.width, 0.5f);
    EXPECT_EQ(first.azimuth, 0);
    EXPECT_EQ(first.altitude, float(std::numbers::pi / 2));
    EXPECT_EQ(strokes[0].path().creationDate(), std::chrono::duration<double>(day(10).time_since_epoch()).count());
    EXPECT_EQ(strokes[0].ink().color, (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(applied.pdfStrokeIDs.at(0).at(strokeKey(strokes[1])), "DOT");

    EXPECT_EQ(applied.readingBuckets.at(7).strokes()[0].path().points()[0].location, (Point{10, 772}));
    EXPECT_EQ(applied.readingSpaces.at(7), ReadingInkSpace::textFixed);
    EXPECT_FALSE(applied.readingSpaces.count(8));
    EXPECT_TRUE(applied.readingBuckets.count(8));
    EXPECT_FALSE(applied.readingBuckets.count(9) || applied.readingIdentities.count(9) ||
                 applied.readingSpaces.count(9) || applied.readingAnchorWidths.count(9) ||
                 applied.readingBases.count(9));
    EXPECT_EQ(applied.readingAnchorWidths.at(7), 300);
    EXPECT_EQ(applied.readingIdentities.at(7).blockID, "b");
}

TEST(InkNeutralImport, ReadsColourTexts) {
    struct Case {
        const char* text;
        std::optional<Color> color;
    } cases[] = {
        {"#FF8000", Color{1, 128 / 255.0f, 0, 1}},
        {" \t#ff800080 ", Color{1, 128 / 255.0f, 0, 128 / 255.0f}},
        {"ff8000ff", Color{1, 128 / 255.0f, 0, 1}},
        {"#ff80", std::nullopt},
        {"orange", std::nullopt},
        {"#ff80000g", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(fromRGBAHex(c.text), c.color) << c.text;
}

TEST(InkNeutralImport, AcceptsOnlyPlausibleBases) {
    const TimePoint captured = TimePoint(std::chrono::milliseconds(1700000000900));
    const InkNeutralBasis written{.source = "written", .page = 100, .text = "We show", .uniqueChecked = true,
                                  .region = std::vector<double>{1, 2, 3, 4}, .rowWidth = 300, .rowHeight = 40};
    auto with = [&](auto change) {
        auto basis = written;
        change(basis);
        return Builder::readingBasis(basis, captured);
    };
    struct Case {
        const char* name;
        std::optional<ReadingInkBasis> result;
        bool accepted;
    } cases[] = {
        {"written", with([](auto&) {}), true},
        {"moved", with([](auto& b) { b.source = "moved"; }), false},
        {"page 0", with([](auto& b) { b.page = 0; }), false},
        {"last page 2101 after 100", with([](auto& b) { b.lastPage = 2101; }), false},
        {"last page 2100 after 100", with([](auto& b) { b.lastPage = 2100; }), true},
        {"three region values", with([](auto& b) { b.region = std::vector<double>{1, 2, 3}; }), false},
        {"display text without region", with([](auto& b) { b.textForm = "display"; b.region.reset(); }), false},
        {"display text with region", with([](auto& b) { b.textForm = "display"; }), true},
        {"text of 8001 units", with([](auto& b) { b.text = std::string(8001, 'a'); }), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result.has_value(), c.accepted) << c.name;

    const auto accepted = *with([](auto&) {});
    EXPECT_EQ(accepted.capturedAt, TimePoint(std::chrono::seconds(1700000000)));
    EXPECT_TRUE(accepted.uniqueChecked);
    EXPECT_EQ(accepted.identity, std::nullopt);
    const auto zeroWidth = *with([](auto& b) { b.rowWidth = 0; });
    EXPECT_EQ(zeroWidth.text, "We show");
    EXPECT_TRUE(zeroWidth.region);
    EXPECT_FALSE(zeroWidth.rowWidth || zeroWidth.rowHeight || zeroWidth.textScale);
    EXPECT_EQ(with([](auto& b) { b.textForm = "display"; })->text, "We show");
}

TEST(InkNeutralExchange, ExportOfAnImportGivesTheStrokesBack) {
    const ManualClock clock(day(10));
    InkNeutralDocument d;
    d.fileId = "F";
    const InkNeutralStroke pageStroke{.id = "01HZX0000000000000000000AA", .color = "#ff8000ff", .width = 2.5,
                                      .points = {{10, 772, 0, 0.5, 0.25, 1}, {11.5, 770.25, 0.125, 1, 0.5, 1.25}}};
    auto dot = pageStroke;
    dot.id = "01HZX0000000000000000000AB";
    dot.points.resize(1);
    dot.tool = InkNeutralStroke::Tool::pencil;
    d.pdf = {{3, {pageStroke, dot}}};
    auto bucketStroke = pageStroke;
    bucketStroke.tool = InkNeutralStroke::Tool::marker;
    d.reading = {{.bucket = 7, .strokes = {bucketStroke}}};

    const auto applied = Builder::apply(d, {}, clock);
    auto s = sources();
    s.pdf = InkSidecar("F", {}, day(1));
    s.reading = InkSidecar("F", {}, day(1));
    for (const auto& [page, drawing] : applied.pdfPages) {
        s.pdf->pages[std::to_string(page)] = {day(1), drawing.encode()};
        s.pdf->strokeIDs[std::to_string(page)] = applied.pdfStrokeIDs.at(page);
    }
    for (const auto& [bucket, drawing] : applied.readingBuckets) {
        s.reading->pages[std::to_string(bucket)] = {day(1), drawing.encode()};
        s.reading->strokeIDs[std::to_string(bucket)] = applied.readingStrokeIDs.at(bucket);
    }
    const auto exported = Builder::build(s, clock);
    ASSERT_EQ(exported.pdf.size(), 1u);
    EXPECT_EQ(exported.pdf[0].strokes, d.pdf[0].strokes);
    ASSERT_EQ(exported.reading.size(), 1u);
    EXPECT_EQ(exported.reading[0].strokes, d.reading[0].strokes);
}

TEST(InkNeutralImport, DrawingsStopAtTheCodecsLimits) {
    const ManualClock clock(day(10));
    InkNeutralStroke dot{.color = "#000000ff", .width = 1, .points = {{1, 1, 0, 1}}};
    std::vector<InkNeutralStroke> dots(DrawingLimits::strokes + 1, dot);
    for (std::size_t i = 0; i < dots.size(); ++i) dots[i].id = std::to_string(i);
    const auto [many, manyIDs] = Builder::bucketDrawing(dots, {}, clock);
    EXPECT_EQ(many.strokes().size(), DrawingLimits::strokes);

    InkNeutralStroke tooLong = dot;
    tooLong.id = "LONG";
    tooLong.points.assign(DrawingLimits::pointsPerStroke + 1, dot.points[0]);
    EXPECT_EQ(Builder::pencilStroke(tooLong, clock), std::nullopt);
    InkNeutralStroke longest = tooLong;
    longest.points.pop_back();
    // Twenty strokes of the longest length would pass the points a drawing holds; it keeps the first twenty.
    std::vector<InkNeutralStroke> heavy(21, longest);
    const auto [heavyDrawing, heavyIDs] = Builder::bucketDrawing(heavy, {}, clock);
    EXPECT_EQ(heavyDrawing.strokes().size(), DrawingLimits::pointsPerDrawing / DrawingLimits::pointsPerStroke);
}
