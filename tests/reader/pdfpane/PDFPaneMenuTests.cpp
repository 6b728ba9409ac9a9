// The pane's menu model: sibling insertion around the standard Edit group, lookups and paths.
#include <gtest/gtest.h>

#include "Quillar/reader/pdfpane/menu/PDFPaneMenu.h"

namespace quillar {
namespace {

PDFPaneMenuEntry group(const std::string& id) {
    return PDFPaneMenuEntry::inlineMenu(id, {PDFPaneMenuEntry::command(id + ".title", "", [] {})});
}

TEST(PDFPaneMenu, SiblingsGoRightNextToTheirAnchorOrAtTheEndsWithoutIt) {
    const std::string edit = PDFPaneMenu::standardEditIdentifier;
    PDFPaneMenu menu({group(edit)});
    EXPECT_TRUE(menu.insertSiblingBefore(edit, group("b1")));
    EXPECT_TRUE(menu.insertSiblingBefore(edit, group("b2")));
    EXPECT_TRUE(menu.insertSiblingAfter(edit, group("a1")));
    EXPECT_TRUE(menu.insertSiblingAfter(edit, group("a2")));
    EXPECT_EQ(menu.identifiers(), (std::vector<std::string>{"b1", "b2", edit, "a2", "a1"}));

    EXPECT_TRUE(menu.insertSiblingBefore("missing", group("first")));
    EXPECT_TRUE(menu.insertSiblingAfter("missing", group("last")));
    EXPECT_FALSE(menu.insertSiblingAfter(edit, group("b1")));  // an identifier is used once
    EXPECT_EQ(menu.identifiers(), (std::vector<std::string>{"first", "b1", "b2", edit, "a2", "a1", "last"}));
}

TEST(PDFPaneMenu, FindsEntriesAtAnyDepthAndCommandsByPath) {
    auto inner = PDFPaneMenuEntry::command("inner", "", [] {}, "inner.id");
    PDFPaneMenu menu({group("g"), PDFPaneMenuEntry::submenu("sub", "globe", "sub.id", {std::move(inner)})});
    ASSERT_TRUE(menu.find("inner.id"));
    EXPECT_EQ(menu.find("inner.id")->titleKey, "inner");
    EXPECT_EQ(menu.find(""), nullptr);
    EXPECT_EQ(menu.entryAt({1, 0}), menu.find("inner.id"));
    EXPECT_EQ(menu.entryAt({0, 0})->titleKey, "g.title");
    EXPECT_EQ(menu.entryAt({2}), nullptr);
    EXPECT_EQ(menu.entryAt({1, -1}), nullptr);
    EXPECT_TRUE(menu.entryAt({1})->isMenu());
}

}  // namespace
}  // namespace quillar
