// The page ink document's value types and the pure functions between sidecars and drawings.
#include <gtest/gtest.h>

#include "Quillar/ink/document/CanvasSink.h"
#include "Quillar/ink/document/PageInkExchange.h"
#include "Quillar/ink/document/StrokeFingerprint.h"
#include "Quillar/ink/document/VariantDocumentId.h"
#include "Quillar/ink/placement/InkPlacementResolver.h"
#include "tests/ink/storage/SidecarFixtures.h"

namespace quillar {
namespace {

using namespace sidecarfixture;
using Variant = InkStore::Variant;
using platform::ink::Color;

TEST(PageInkValues, VariantDocumentIdSuffixesOnlyReadingIds) {
    struct Case {
        std::optional<std::string> id;
        Variant variant;
        std::optional<std::string> expected;
    } cases[] = {
        {"X", Variant::reading, "X#reading3"},
        {"X#reading3", Variant::reading, "X#reading3"},
        {"X#reading2", Variant::reading, "X#reading2#reading3"},
        {"", Variant::reading, ""},
        {std::nullopt, Variant::reading, std::nullopt},
        {"X", Variant::pdf, "X"},
        {"X", Variant::readingLegacy2, "X"},
    };
    for (const auto& c : cases) EXPECT_EQ(variantDocumentId(c.id, c.variant), c.expected) << c.id.value_or("nil");
}

TEST(PageInkValues, FingerprintsRoundBoundsAndIgnoreWhichPointsMadeThem) {
    auto a = strokeThrough({{10.2, 20.4}, {30.1, 40.0}});
    auto b = strokeThrough({{10.4, 20.1}, {29.9, 40.3}});  // the same box once rounded
    auto fa = strokeFingerprint(a), fb = strokeFingerprint(b);
    ASSERT_TRUE(fa && fb);
    EXPECT_EQ(*fa, *fb);
    EXPECT_EQ(std::hash<StrokeFingerprint>{}(*fa), std::hash<StrokeFingerprint>{}(*fb));
    EXPECT_EQ(fa->sampleCount, 2);
    EXPECT_EQ(fa->x, 9) << "10.2 less half the point size of 2";

    EXPECT_NE(*strokeFingerprint(strokeThrough({{10, 20}, {30, 40}, {30, 40}})), *strokeFingerprint(strokeThrough({{10, 20}, {30, 40}})))
        << "another point count";
    auto red = strokeFingerprint(strokeThrough({{10, 20}, {30, 40}}, Color{1, 0, 0, 1}));
    EXPECT_EQ(red->color, (TextAnnotationRGBColor{240, 0, 0})) << "255 rounds down to a multiple of 16";

    auto empty = strokeFingerprint(platform::ink::Stroke({}, platform::ink::StrokePath()));
    ASSERT_TRUE(empty) << "a stroke without points has zero bounds, as its stroke key";
    EXPECT_EQ(empty->width, 0);
    EXPECT_EQ(empty->sampleCount, 0);
}

TEST(PageInkValues, DecodedDrawingsSkipTombstonedBadAndUnnumberedPages) {
    InkSidecar sidecar("F", std::nullopt, at(1));
    const auto bytes = drawingOf({strokeAt(0)}).encode();
    sidecar.pages = {{"1", {at(1), bytes}}, {"+4", {at(1), bytes}}, {"3", {at(1), bytes}},
                     {"x", {at(1), bytes}}, {"5", {at(1), "not a drawing"}}};
    sidecar.tombstones = {{"3", at(2)}};
    auto drawings = decodedPageDrawings(sidecar);
    std::vector<std::int64_t> pages;
    for (const auto& entry : drawings) pages.push_back(entry.first);
    EXPECT_EQ(pages, (std::vector<std::int64_t>{1, 4}));
    EXPECT_EQ(drawings.at(1), drawingOf({strokeAt(0)}));
}

TEST(PageInkValues, PagesDifferOnAnyOfTheirEntries) {
    InkSidecar base("F", std::nullopt, at(1));
    base.pages = {{"2", {at(10), "a"}}};
    EXPECT_FALSE(pageDiffers("9", base, base)) << "a key neither has";
    EXPECT_TRUE(changedPages(base, base).empty());

    struct Case {
        const char* what;
        std::function<void(InkSidecar&)> change;
        std::vector<std::int64_t> pages;
    } cases[] = {
        {"same time, other bytes", [](InkSidecar& s) { s.pages["2"].drawingData = "b"; }, {2}},
        {"other time", [](InkSidecar& s) { s.pages["2"].updatedAt = at(11); }, {2}},
        {"page gone", [](InkSidecar& s) { s.pages.erase("2"); }, {2}},
        {"tombstone", [](InkSidecar& s) { s.tombstones["6"] = at(3); }, {6}},
        {"stroke ids", [](InkSidecar& s) { s.strokeIDs["2"] = {{"k", "id"}}; }, {2}},
        {"identity", [](InkSidecar& s) { s.blockIdentities["8"] = richIdentity(); }, {8}},
        {"space", [](InkSidecar& s) { s.readingSpaces["2"] = "row"; }, {2}},
        {"anchor width", [](InkSidecar& s) { s.readingAnchorWidths["4"] = 120; }, {4}},
        {"basis", [](InkSidecar& s) { s.readingBases["+5"] = basis("written", at(1)); }, {5}},
        {"unnumbered key", [](InkSidecar& s) { s.readingSpaces["x"] = "row"; }, {}},
        {"history only", [](InkSidecar& s) { s.documentId = "D"; }, {}},
    };
    for (const auto& c : cases) {
        InkSidecar changed = base;
        c.change(changed);
        EXPECT_EQ(changedPages(base, changed), c.pages) << c.what;
        EXPECT_EQ(changedPages(changed, base), c.pages) << c.what;
    }
}

TEST(PageInkValues, DominantColorsCountStrokesAndBreakTiesByComponents) {
    auto stroke = [](float r, float g, float b) { return strokeThrough({{0, 0}, {1, 1}}, Color{r, g, b, 1}); };
    const float q = 15.f / 255, n = 250.f / 255;
    auto drawing = drawingOf({stroke(0.5f, 0, 0), stroke(0.5f, 0, 0), stroke(0.5f, 0, 0), stroke(0.2f, 1, 0),
                              stroke(0.2f, 1, 0), stroke(0.2f, 1, 0), stroke(q, n, 0), stroke(0, 0, 1)});
    auto colors = dominantColors(drawing, 3);
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[0], (TextAnnotationRGBColor{48, 240, 0})) << "three strokes each: the smaller red first";
    EXPECT_EQ(colors[1], (TextAnnotationRGBColor{128, 0, 0}));
    EXPECT_EQ(colors[2], (TextAnnotationRGBColor{0, 0, 240})) << "ties by red, green, blue";
    EXPECT_EQ(dominantColors(drawingOf({stroke(q, n, 0)}), 3), (std::vector<TextAnnotationRGBColor>{{0, 240, 0}}))
        << "15/255 is 0 and 250/255 is 240";
    EXPECT_TRUE(dominantColors(platform::ink::Drawing(), 3).empty());
}

TEST(PageInkValues, LiveCanvasSinksDropCanvasesThatWentAway) {
    auto kept = std::make_shared<int>(1);
    auto gone = std::make_shared<int>(2);
    std::map<CanvasSinkID, CanvasSink> sinks;
    for (auto* owner : {&kept, &gone}) sinks[owner->get()] = CanvasSink{*owner, {}};
    gone.reset();
    auto live = liveCanvasSinks(sinks);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live.begin()->first, kept.get());
    EXPECT_EQ(live.begin()->second.id(), kept.get());
}

TEST(PageInkValues, PlacementVocabulariesKeepTheirRawStrings) {
    using R = InkPlacementResolver;
    EXPECT_EQ(enumFromRawValue<R::Rung>("P4"), R::Rung::head);
    EXPECT_EQ(rawValue(R::Rung::pdfCharacter), "P5");
    EXPECT_EQ(rawValue(R::Rung::nativeSecondary), "P0s");
    EXPECT_EQ(enumFromRawValue<R::Reason>("noEvidence"), R::Reason::noEvidence);
    EXPECT_EQ(enumFromRawValue<R::Reason>("noevidence"), std::nullopt);
    EXPECT_EQ(rawValue(R::Reason::noTextAnchor), "noTextAnchor");
    EXPECT_EQ(allCases<R::Reason>().size(), 21u);
    EXPECT_LT((R::Key{1, 9}), (R::Key{2, 0})) << "bucket first";
}

}  // namespace
}  // namespace quillar
