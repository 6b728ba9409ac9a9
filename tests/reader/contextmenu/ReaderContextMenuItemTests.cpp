// Which entries a click's facts give, in which order, and the find query and look-up term rules.
#include <gtest/gtest.h>

#include "Quillar/reader/contextmenu/ReaderContextMenuItem.h"

using namespace quillar;

namespace {

using I = ReaderContextMenuItem;
using Items = std::vector<I>;

ReaderContextMenuFacts allFacts() {
    return {.figure = true,
            .page = true,
            .theme = true,
            .paragraph = true,
            .lookUp = true,
            .translateFromHere = true,
            .retranslate = true,
            .selectionTranslation = true,
            .dictionaryTerm = true,
            .translate = true};
}

}  // namespace

TEST(ReaderContextMenuItems, SelectionAndPageMenusListTheirEntriesInOrderWithFindLast) {
    EXPECT_EQ(readerContextMenuItems(ReaderContextMenuKind::selection, allFacts()),
              (Items{I::showFigureBeside, I::copy, I::copyWithPage, I::copyWithCitation, I::highlight, I::underline,
                     I::addNote, I::sendToTheme, I::similarPassages, I::translateFromHere, I::retranslateParagraph,
                     I::translateSelection, I::lookUp, I::addToTranslationDictionary, I::translate, I::find}));
    // Without any fact a selection still gets its copies, marks and find, find last.
    EXPECT_EQ(readerContextMenuItems(ReaderContextMenuKind::selection, {}),
              (Items{I::copy, I::copyWithPage, I::copyWithCitation, I::highlight, I::underline, I::find}));
    EXPECT_EQ(readerContextMenuItems(ReaderContextMenuKind::page, allFacts()),
              (Items{I::showFigureBeside, I::addNote, I::translateFromHere, I::retranslateParagraph}));
    EXPECT_EQ(readerContextMenuItems(ReaderContextMenuKind::page, {.retranslate = true}),
              (Items{I::retranslateParagraph}));
    // A page menu with nothing to offer is no menu; selection-only facts do not make one.
    EXPECT_EQ(readerContextMenuItems(ReaderContextMenuKind::page, {}), std::nullopt);
    EXPECT_EQ(readerContextMenuItems(ReaderContextMenuKind::page,
                                     {.theme = true, .paragraph = true, .lookUp = true, .translate = true}),
              std::nullopt);
}

TEST(ReaderContextMenuItems, TheMenuHasOneTitledCommandPerEntryThatCallsTheHandlerWithIt) {
    std::vector<I> chosen;
    const PDFPaneMenu menu = makeReaderContextMenu({I::showFigureBeside, I::addNote, I::find},
                                                   [&](I item) { chosen.push_back(item); });
    ASSERT_EQ(menu.entries().size(), 3u);
    EXPECT_EQ(menu.entries()[0].titleKey, "reader.figure_slot.pin");
    EXPECT_EQ(menu.entries()[0].symbol, "rectangle.righthalf.inset.filled");
    EXPECT_EQ(menu.entries()[1].titleKey, "reader.alert.add_sticky.title");
    EXPECT_EQ(menu.entries()[2].symbol, "magnifyingglass");
    menu.entries()[2].action();
    menu.entries()[0].action();
    EXPECT_EQ(chosen, (Items{I::find, I::showFigureBeside}));
    EXPECT_EQ(rawValue(I::addToTranslationDictionary), "addToTranslationDictionary");
}

TEST(ReaderContextMenuItems, FindQueriesTakeTheFirstLineTrimmedToEightyCharacters) {
    const struct {
        std::string text;
        std::string query;
    } cases[] = {
        {"  neural fields \nsecond line", "neural fields"},
        {"\n\n  after blank lines\nmore", "after blank lines"},
        {"one\r\ntwo", "one"},
        {"   ", ""},
        {std::string(100, 'a'), std::string(80, 'a')},
        // Counted in characters, so an accented letter is one and is never cut in half.
        {std::string(79, 'a') + "\xC3\xA9" + "zzz", std::string(79, 'a') + "\xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(findQueryFromSelection(c.text), c.query) << c.text;
}

TEST(ReaderContextMenuItems, ShortLookupTermsAreUpToSixtyCharactersAndFourWords) {
    const struct {
        std::string text;
        bool isTerm;
    } cases[] = {
        {"entropy", true},
        {"  four words are fine \n", true},
        {"five words are too many", false},
        {"", false},
        {" \n\t", false},
        {std::string(60, 'x'), true},
        {std::string(61, 'x'), false},
        {"  " + std::string(60, 'x') + "  ", true},
    };
    for (const auto& c : cases) EXPECT_EQ(isShortLookupTerm(c.text), c.isTerm) << '"' << c.text << '"';
}
