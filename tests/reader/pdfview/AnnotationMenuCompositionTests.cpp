// The annotation edit menu as a composition: which entries each kind gets, in which order for each layout, their
// states, and the ink strokes' menu.
#include <gtest/gtest.h>

#include "Quillar/reader/pdfview/menus/AnnotationMenuComposition.h"

using namespace quillar;

namespace {

TextAnnotation annotation(AnnotationKind kind, std::optional<std::string> text = "some words") {
    TextAnnotation a;
    a.id = "a1";
    a.kind = kind;
    a.text = std::move(text);
    a.color = {191, 228, 187};
    return a;
}

// Every action set, so that presence depends only on the rules.
AnnotationMenuActions allActions(std::vector<std::string>* ran = nullptr) {
    const auto note = [ran](std::string what) {
        return [ran, what] {
            if (ran) ran->push_back(what);
        };
    };
    AnnotationMenuActions a;
    a.remove = note("delete");
    a.setColor = [ran](TextAnnotationQuillarInkColor c) {
        if (ran) ran->push_back("color " + std::string(rawValue(c)));
    };
    a.comment = note("comment");
    a.editText = note("edit");
    a.rotateBy = [ran](double d) {
        if (ran) ran->push_back("rotate " + std::to_string(int(d)));
    };
    a.resetRotation = note("reset");
    a.copy = note("copy");
    a.copyWithPage = note("page");
    a.copyWithCitation = note("citation");
    a.translate = note("translate");
    a.sendToTheme = note("theme");
    return a;
}

AnnotationMenuOptions options(bool desktop, bool deleteLast) {
    AnnotationMenuOptions o;
    o.desktopLayout = desktop;
    o.deleteLast = deleteLast;
    o.canTranslate = true;
    o.canSendToTheme = true;
    o.citationAvailable = true;
    return o;
}

}  // namespace

TEST(AnnotationMenuComposition, OrderPerLayout) {
    const struct {
        bool desktop, deleteLast;
        std::vector<std::string> order;
    } cases[] = {
        {true, true,
         {"annotation.menu.copy_with_page", "annotation.menu.copy_with_citation", "themes.send",
          "annotation.menu.comment", "annotation.menu.color", "annotation.menu.copy", "annotation.menu.translate",
          "annotation.menu.delete"}},
        {false, true,
         {"annotation.menu.comment", "annotation.menu.color", "annotation.menu.copy", "annotation.menu.copy_with_page",
          "annotation.menu.copy_with_citation", "annotation.menu.translate", "themes.send", "annotation.menu.delete"}},
        {true, false,
         {"annotation.menu.copy_with_page", "annotation.menu.copy_with_citation", "annotation.menu.delete",
          "themes.send", "annotation.menu.comment", "annotation.menu.color", "annotation.menu.copy",
          "annotation.menu.translate"}},
        {false, false,
         {"annotation.menu.comment", "annotation.menu.color", "annotation.menu.delete", "annotation.menu.copy",
          "annotation.menu.copy_with_page", "annotation.menu.copy_with_citation", "annotation.menu.translate",
          "themes.send"}},
    };
    for (const auto& c : cases) {
        const PDFPaneMenu menu =
            annotationMenu(annotation(AnnotationKind::highlight), options(c.desktop, c.deleteLast), allActions());
        EXPECT_EQ(menu.identifiers(), c.order) << c.desktop << c.deleteLast;
    }
    // Fewer than two entries before it: delete goes at the end even off the desktop.
    auto bare = annotation(AnnotationKind::highlight, std::nullopt);
    EXPECT_EQ(annotationMenu(bare, options(false, false), allActions()).identifiers(),
              (std::vector<std::string>{"annotation.menu.comment", "annotation.menu.color", "annotation.menu.delete"}));
}

TEST(AnnotationMenuComposition, EntriesPerKindAndText) {
    const auto ids = [](const TextAnnotation& a, AnnotationMenuOptions o = options(true, true)) {
        return annotationMenu(a, o, allActions()).identifiers();
    };
    // Blank text: no copy entries at all.
    EXPECT_EQ(ids(annotation(AnnotationKind::highlight, " \n\t")),
              (std::vector<std::string>{"annotation.menu.comment", "annotation.menu.color", "annotation.menu.delete"}));
    // A sticky note (taps never target one) loses copy with page and copy with citation, not the plain copy.
    EXPECT_EQ(ids(annotation(AnnotationKind::stickyNote)),
              (std::vector<std::string>{"themes.send", "annotation.menu.comment", "annotation.menu.color",
                                        "annotation.menu.copy", "annotation.menu.translate", "annotation.menu.delete"}));
    // Without the translation and theme callbacks their entries go.
    AnnotationMenuOptions plain = options(true, true);
    plain.canTranslate = plain.canSendToTheme = false;
    EXPECT_EQ(ids(annotation(AnnotationKind::underline), plain),
              (std::vector<std::string>{"annotation.menu.copy_with_page", "annotation.menu.copy_with_citation",
                                        "annotation.menu.comment", "annotation.menu.color", "annotation.menu.copy",
                                        "annotation.menu.delete"}));
    // Free text: edit text, colour and rotation instead of the comment.
    EXPECT_EQ(ids(annotation(AnnotationKind::freeText), plain),
              (std::vector<std::string>{"annotation.menu.copy_with_page", "annotation.menu.copy_with_citation",
                                        "annotation.menu.edit_text", "annotation.menu.color", "annotation.menu.rotate",
                                        "annotation.menu.copy", "annotation.menu.delete"}));

    // Copy with citation waits for the citation formatter.
    AnnotationMenuOptions noCitation = options(true, true);
    noCitation.citationAvailable = false;
    const PDFPaneMenu menu = annotationMenu(annotation(AnnotationKind::highlight), noCitation, allActions());
    EXPECT_FALSE(menu.find("annotation.menu.copy_with_citation")->enabled);
    EXPECT_TRUE(menu.find("annotation.menu.copy_with_page")->enabled);
}

TEST(AnnotationMenuComposition, StatesSymbolsKeysAndActions) {
    std::vector<std::string> ran;
    auto highlight = annotation(AnnotationKind::highlight);
    PDFPaneMenu menu = annotationMenu(highlight, options(true, true), allActions(&ran));
    const PDFPaneMenuEntry* colour = menu.find("annotation.menu.color");
    ASSERT_TRUE(colour && colour->isMenu() && !colour->inlineGroup);
    ASSERT_EQ(colour->children.size(), 8u);
    for (const auto& swatch : colour->children) {
        EXPECT_EQ(swatch.on, swatch.identifier == "color.green") << swatch.identifier;
        EXPECT_TRUE(swatch.symbol.empty());
    }
    EXPECT_EQ(colour->children[0].identifier, "color.yellow");
    EXPECT_EQ(colour->children[0].imageSource, "image://quillarswatch/255,230,0");
    EXPECT_EQ(menu.find("annotation.menu.comment")->symbol, "text.bubble");
    EXPECT_EQ(menu.find("annotation.menu.copy")->shortcuts, (std::vector<std::string>{"Ctrl+C"}));
    const PDFPaneMenuEntry* remove = menu.find("annotation.menu.delete");
    EXPECT_TRUE(remove->destructive);
    EXPECT_EQ(remove->shortcuts, (std::vector<std::string>{"Delete", "Backspace"}));
    colour->children[3].action();
    remove->action();
    EXPECT_EQ(ran, (std::vector<std::string>{"color blue", "delete"}));

    highlight.comment = "a note";
    EXPECT_EQ(annotationMenu(highlight, options(true, true), allActions()).find("annotation.menu.comment")->symbol,
              "text.bubble.fill");

    // Reset rotation is on within half a degree of a whole turn, on the near side.
    const struct {
        std::optional<double> rotation;
        bool on;
    } rotations[] = {{std::nullopt, true}, {0.3, true}, {359.8, false}, {90, false}, {-0.2, false}, {720.4, true}};
    for (const auto& r : rotations) {
        auto box = annotation(AnnotationKind::freeText);
        box.rotation = r.rotation;
        const PDFPaneMenu boxMenu = annotationMenu(box, options(true, true), allActions());
        EXPECT_EQ(boxMenu.find("annotation.menu.rotate_reset")->on, r.on) << r.rotation.value_or(-1);
    }
    ran.clear();
    auto box = annotation(AnnotationKind::freeText);
    const PDFPaneMenu boxMenu = annotationMenu(box, options(true, true), allActions(&ran));
    boxMenu.find("annotation.menu.rotate_cw")->action();
    boxMenu.find("annotation.menu.rotate_ccw")->action();
    EXPECT_EQ(ran, (std::vector<std::string>{"rotate -90", "rotate 90"}));
}

TEST(AnnotationMenuComposition, CopyTextAndInkMenu) {
    EXPECT_EQ(annotationCopyText(annotation(AnnotationKind::underline, " 中 文\n")), "中文");
    EXPECT_EQ(annotationCopyText(annotation(AnnotationKind::highlight, "two words")), "two words");
    EXPECT_EQ(annotationCopyText(annotation(AnnotationKind::stickyNote, "中 文")), "中 文");
    EXPECT_EQ(annotationCopyText(annotation(AnnotationKind::highlight, std::nullopt)), std::nullopt);

    int strokes = 0, page = 0;
    const PDFPaneMenu ink = inkStrokeMenu([&] { ++strokes; }, [&] { ++page; });
    EXPECT_EQ(ink.identifiers(),
              (std::vector<std::string>{"annotation.menu.ink.delete_strokes", "annotation.menu.ink.clear_page"}));
    EXPECT_TRUE(ink.entries()[0].destructive && ink.entries()[1].destructive);
    EXPECT_EQ(ink.entries()[0].symbol, "scribble.variable");
    ink.entries()[1].action();
    EXPECT_EQ(page, 1);
}
