#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <unordered_set>

#include "Quillar/annotations/AnnotationHistoryEntry.h"
#include "Quillar/annotations/FreeTextBox.h"
#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {
namespace {

TextAnnotation sample() {
    TextAnnotation a;
    a.id = "a1";
    a.serverAnnotationKey = "K1";
    a.kind = AnnotationKind::highlight;
    a.positions = {{Point{72, 700}, Point{300, 688}, 1}};
    a.color = {255, 230, 0};
    a.text = "quoted";
    a.comment = "note";
    a.createdAt = TimePoint(std::chrono::milliseconds(1'700'000'000'000));
    a.lastModified = a.createdAt + std::chrono::seconds(5);
    a.ackedRemoteModified = a.lastModified;
    a.anchor = StructuralAnchor{"b1", 7, {"1 Intro"}, std::nullopt, std::nullopt, 1, "sha"};
    return a;
}

TEST(TextAnnotationTests, EqualityAndHashTakeEveryFieldExactly) {
    const TextAnnotation a = sample();
    EXPECT_EQ(a, sample());
    EXPECT_EQ(std::hash<TextAnnotation>()(a), std::hash<TextAnnotation>()(sample()));

    std::vector<std::function<void(TextAnnotation&)>> changes = {
        [](TextAnnotation& x) { x.positions[0].topLeft.x = std::nextafter(72.0, 73.0); },
        [](TextAnnotation& x) { x.ackedRemoteModified = *x.ackedRemoteModified + std::chrono::nanoseconds(1); },
        [](TextAnnotation& x) { x.serverAnnotationKey.reset(); },
        [](TextAnnotation& x) { x.fontSize = 14; },
        [](TextAnnotation& x) { x.rotation = 0; },
        [](TextAnnotation& x) { x.authorProfileId = "p"; },
        [](TextAnnotation& x) { x.authorDisplayName = ""; },
        [](TextAnnotation& x) { x.conflictKind = AnnotationConflictKind::duplicate; },
        [](TextAnnotation& x) { x.pendingOp = AnnotationPendingOp::update; },
        [](TextAnnotation& x) { x.lastModified += std::chrono::milliseconds(1); },
        [](TextAnnotation& x) { x.anchor->sourceContentSha1 = "other"; },
        [](TextAnnotation& x) { x.color.b = 1; },
    };
    std::unordered_set<std::size_t> hashes{std::hash<TextAnnotation>()(a)};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        TextAnnotation b = sample();
        changes[i](b);
        EXPECT_NE(a, b) << "change " << i;
        hashes.insert(std::hash<TextAnnotation>()(b));
    }
    EXPECT_GE(hashes.size(), changes.size()) << "hashes should mostly differ";
}

TEST(TextAnnotationTests, LivenessAndTrimmedComment) {
    TextAnnotation a = sample();
    EXPECT_TRUE(a.isLive());
    a.tombstonedAt = a.lastModified;
    EXPECT_FALSE(a.isLive()) << "tombstoned with nothing pending";
    a = sample();
    a.pendingOp = AnnotationPendingOp::delete_;
    EXPECT_FALSE(a.isLive()) << "pending deletion without a tombstone";

    a = sample();
    a.comment = "  \n";
    EXPECT_EQ(a.trimmedComment(), std::nullopt);
    a.comment = "\u00a0 two words\t\n";
    EXPECT_EQ(a.trimmedComment(), "two words");
    a.kind = AnnotationKind::stickyNote;
    EXPECT_EQ(a.trimmedComment(), std::nullopt) << "a sticky note's comment is its body";
}

TEST(TextAnnotationTests, TrimmedNonEmptyTrimsBothEndsOnly) {
    EXPECT_EQ(trimmedNonEmpty("  \n two words \r\n "), "two words");
    EXPECT_EQ(trimmedNonEmpty(" \t\n\u2028 "), std::nullopt);
    EXPECT_EQ(trimmedNonEmpty(""), std::nullopt);
    EXPECT_EQ(trimmedNonEmpty("\u00a0word"), "word") << "a leading no-break space goes";
    EXPECT_EQ(trimmedNonEmpty("a \n b"), "a \n b") << "inside is not touched";
    EXPECT_EQ(trimmedNonEmpty(std::optional<std::string>()), std::nullopt);
    EXPECT_EQ(trimmedNonEmpty(std::optional<std::string>("\u3000x\u0085")), "x");
}

TEST(TextAnnotationTests, MakeImageAreaIsAFreshPendingArea) {
    const std::vector<AnnotationPosition> rects{{Point{10, 50}, Point{40, 20}, 2}};
    const TextAnnotation a = TextAnnotation::makeImageArea(rects, {1, 2, 3});
    const TextAnnotation b = TextAnnotation::makeImageArea(rects, {1, 2, 3});
    EXPECT_TRUE(std::regex_match(a.id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << a.id;
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.kind, AnnotationKind::image);
    EXPECT_EQ(a.positions, rects);
    EXPECT_EQ(a.color, (TextAnnotationRGBColor{1, 2, 3}));
    EXPECT_EQ(a.pendingOp, AnnotationPendingOp::create);
    EXPECT_EQ(a.createdAt, a.lastModified);
    EXPECT_FALSE(a.serverAnnotationKey || a.text || a.comment || a.fontSize || a.rotation || a.authorProfileId ||
                 a.authorDisplayName || a.tombstonedAt || a.ackedRemoteModified || a.conflictKind || a.anchor);
}

TEST(TextAnnotationTests, Labels) {
    auto text = [](const char* key) { return L10nCatalog::localizedText(key); };
    TextAnnotation a = sample();
    for (auto [kind, key] : {std::pair{AnnotationKind::highlight, "annotation.kind.highlight"},
                             std::pair{AnnotationKind::stickyNote, "annotation.kind.sticky"},
                             std::pair{AnnotationKind::underline, "annotation.kind.underline"},
                             std::pair{AnnotationKind::freeText, "annotation.kind.text"},
                             std::pair{AnnotationKind::image, "annotation.kind.image"}}) {
        a.kind = kind;
        EXPECT_EQ(a.kindLabel(), text(key));
        EXPECT_NE(a.kindLabel(), key) << "the catalogue has " << key;
    }

    a = sample();
    a.pendingOp = AnnotationPendingOp::none;
    EXPECT_EQ(a.syncStatusLabel(), text("annotation.sync.synced"));
    a.serverAnnotationKey.reset();
    EXPECT_EQ(a.syncStatusLabel(), std::nullopt) << "local only, nothing owed";
    for (auto [op, key] : {std::pair{AnnotationPendingOp::create, "annotation.sync.unsynced"},
                           std::pair{AnnotationPendingOp::update, "annotation.sync.update_pending"},
                           std::pair{AnnotationPendingOp::delete_, "annotation.sync.delete_pending"},
                           std::pair{AnnotationPendingOp::conflict, "annotation.sync.conflict"}}) {
        a.pendingOp = op;
        EXPECT_EQ(a.syncStatusLabel(), text(key));
    }

    a = sample();
    a.authorDisplayName = " ";
    EXPECT_EQ(a.authorLabel(), " ") << "a display name is not trimmed";
    a.authorDisplayName = "";
    a.authorProfileId = "0123456789abcdef";
    EXPECT_EQ(a.authorLabel(), "profile 01234567\u2026");
    a.authorProfileId = "é1234";  // shorter than 8 characters: all of it
    EXPECT_EQ(a.authorLabel(), "profile é1234\u2026");
    a.authorProfileId = "e\u0301abcdefghij";  // a combining mark belongs to its character
    EXPECT_EQ(a.authorLabel(), "profile e\u0301abcdefg\u2026");
    a.authorProfileId = "";
    EXPECT_EQ(a.authorLabel(), DiagnosticsLog::deviceDescription()) << "no Mac here: this machine's label";
    EXPECT_FALSE(a.authorLabel().empty());
}

TEST(TextAnnotationTests, PaletteAndHistoryRecords) {
    using C = TextAnnotation::QuillarInkColor;
    std::vector<std::string> hexes, names;
    for (C color : allQuillarInkColors) {
        hexes.push_back(rgbColor(color).hexString());
        names.push_back(localizedName(color));
        EXPECT_EQ(enumFromRawValue(std::type_identity<C>{}, rawValue(color)), color);
        EXPECT_NE(localizedName(color), "color." + std::string(rawValue(color)));
    }
    EXPECT_EQ(hexes, (std::vector<std::string>{"#ffe600", "#bfe4bb", "#f44336", "#64b5f6", "#ec407a", "#ce93d8",
                                               "#ffb74d", "#bdbdbd"}));
    EXPECT_EQ(names.front(), "Yellow");

    AnnotationHistoryEntry entry;
    entry.before = sample();
    struct Case {
        AnnotationHistoryAction action;
        bool restorable;
    };
    for (Case c : {Case{AnnotationHistoryAction::created, false}, Case{AnnotationHistoryAction::updated, true},
                   Case{AnnotationHistoryAction::deleted, true}, Case{AnnotationHistoryAction::restored, false},
                   Case{AnnotationHistoryAction::undid, false}, Case{AnnotationHistoryAction::redid, false},
                   Case{AnnotationHistoryAction::syncedFromRemote, true},
                   Case{AnnotationHistoryAction::conflictKeptLocal, false},
                   Case{AnnotationHistoryAction::conflictKeptRemote, true}}) {
        entry.action = c.action;
        EXPECT_EQ(entry.canRestore(), c.restorable) << rawValue(c.action);
        EXPECT_NE(localizedTitle(c.action).rfind("history.action.", 0), 0u) << rawValue(c.action);
    }
    entry.action = AnnotationHistoryAction::updated;
    entry.before.reset();
    EXPECT_FALSE(entry.canRestore()) << "an update stored without its before state";
    EXPECT_EQ(rawValue(AnnotationHistoryAction::syncedFromRemote), "syncedFromRemote");
    EXPECT_EQ(enumFromRawValue(std::type_identity<AnnotationHistoryAction>{}, "moved"), std::nullopt);
}

TEST(FreeTextBoxTests, SizeFollowsLinesAndCharacters) {
    struct Case {
        const char* text;
        double fontSize;
        double width, height;
    };
    for (Case c : {Case{"", 14, 50, 26.3},                       // 12 raised to 50; 26.3 beats 21
                   Case{"0123456789\nab", 12, 86.4, 40.8},       // 10 characters on the longest line, two lines
                   Case{"e\u0301e\u0301\n\n", 10, 50, 49.5},     // two characters; three lines
                   Case{"\U0001F469\u200D\U0001F4BB", 100, 74, 151}}) {  // one character (a ZWJ sequence)
        const auto box = freeTextBox(c.text, Point{100, 500}, c.fontSize);
        EXPECT_NEAR(box.width(), c.width, 1e-9) << c.text;
        EXPECT_NEAR(box.height(), c.height, 1e-9) << c.text;
        EXPECT_DOUBLE_EQ(box.minX(), 100);
        EXPECT_NEAR(box.minY(), 500 - c.height, 1e-9) << "the box hangs below its corner";
    }
    EXPECT_EQ(freeTextBox(std::string(40, 'x'), Point{}, 20).width(), 360);
    EXPECT_EQ(freeTextBox(std::string(4000, 'x'), Point{}, 20).width(), 360);
}

}  // namespace
}  // namespace quillar
