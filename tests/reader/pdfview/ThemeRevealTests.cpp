#include <gtest/gtest.h>

#include "Quillar/themes/ThemeCapture.h"
#include "Quillar/themes/ThemeReveal.h"

namespace quillar {
namespace {

using Kind = ThemeReveal::Resolution::Kind;

TEST(ThemeRevealTests, QuoteRangeIgnoresSpacingAndCaseAndMapsBack) {
    const std::u16string page = u"Intro.  The  QUICK\n brown\u00A0fox\uFEFF jumps. End";
    struct Case {
        std::optional<std::string> quote;
        std::optional<TextRange> expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt},
        {"  ...  ", std::nullopt},  // no word
        {"the quick brown fox jumps", TextRange{8, 28}},
        {" quick\tbrown ", TextRange{13, 12}},
        {"absent passage", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ThemeReveal::pdfQuoteRange(c.quote, page), c.expected) << c.quote.value_or("-");

    // A quote whose ending differs from the page is found by its first 40 characters.
    const std::u16string longPage = u"0123456789 0123456789 0123456789 0123456789 tail on the page";
    const auto range = ThemeReveal::pdfQuoteRange("0123456789 0123456789 0123456789 0123456789 other ending",
                                                  longPage);
    EXPECT_EQ(range, (TextRange{0, 40}));
    // A short quote that is not on the page is not looked for by a prefix.
    EXPECT_FALSE(ThemeReveal::pdfQuoteRange("0123456789 nope", longPage));
}

TEST(ThemeRevealTests, ResolvesByIdThenRemoteIdThenQuote) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> live = {
        {"a1", std::nullopt}, {"a2", "REMOTE2"}};
    NoteSource::Target byId;
    byId.annotationId = "a1";
    byId.quote = "words";
    EXPECT_EQ(ThemeReveal::resolvePDFTarget(byId, live), (ThemeReveal::Resolution{Kind::annotation, "a1"}));

    NoteSource::Target byRemote;
    byRemote.annotationId = "deleted";
    byRemote.remoteAnnotationId = "REMOTE2";
    EXPECT_EQ(ThemeReveal::resolvePDFTarget(byRemote, live), (ThemeReveal::Resolution{Kind::annotation, "a2"}));

    // An empty remote id never matches, not even an annotation without a key.
    NoteSource::Target emptyRemote;
    emptyRemote.remoteAnnotationId = "";
    EXPECT_EQ(ThemeReveal::resolvePDFTarget(emptyRemote, live).kind, Kind::nothing);
    EXPECT_EQ(ThemeReveal::resolvePDFTarget(emptyRemote, {{"x", std::string()}}).kind, Kind::nothing);

    NoteSource::Target deletedWithQuote;
    deletedWithQuote.annotationId = "deleted";
    deletedWithQuote.quote = "a passage";
    EXPECT_EQ(ThemeReveal::resolvePDFTarget(deletedWithQuote, live).kind, Kind::quote);
    deletedWithQuote.quote = " - ";
    EXPECT_EQ(ThemeReveal::resolvePDFTarget(deletedWithQuote, live).kind, Kind::nothing);
}

TEST(ThemeRevealTests, CaptureOfAnAnnotationTakesSortedDistinctPages) {
    TextAnnotation a;
    a.id = "id1";
    a.serverAnnotationKey = "KEY";
    a.text = "quote";
    a.comment = "note";
    a.positions = {{{0, 10}, {5, 0}, 5}, {{0, 10}, {5, 0}, 3}, {{0, 20}, {5, 12}, 5}};
    const auto capture = ThemeCapture::make(a, NoteSource::Mode::pdf, ThemeSendSurface::pdfAnnotation);
    EXPECT_EQ(capture.pages, (std::vector<int>{2, 4}));
    EXPECT_EQ(capture.quote, "quote");
    EXPECT_EQ(capture.comment, "note");
    EXPECT_EQ(capture.annotationId, "id1");
    EXPECT_EQ(capture.remoteAnnotationId, "KEY");
    EXPECT_FALSE(capture.blockId);
    EXPECT_TRUE(capture.pageLabels.empty());
    EXPECT_EQ(capture.surface, ThemeSendSurface::pdfAnnotation);
}

}  // namespace
}  // namespace quillar
