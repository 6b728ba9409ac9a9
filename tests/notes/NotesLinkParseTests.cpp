#include <gtest/gtest.h>

#include "Quillar/notes/NotesLink.h"

namespace quillar {
namespace {

TEST(NotesLinkParse, ReadsTheLinkItemsWithPagesStoredZeroBased) {
    auto source = NotesLink::parse("QUILLAR-ZOZUDU://OPEN?doc=AB%2FC&file=F%20x&group=42&page=12&ann=N7");
    ASSERT_TRUE(source.has_value());
    EXPECT_EQ(source->documentId, "AB/C");
    EXPECT_EQ(source->fileId, "F x");
    EXPECT_EQ(source->groupId, "42");
    EXPECT_EQ(source->page, 11);
    EXPECT_EQ(source->remoteAnnotationId, "N7");
    EXPECT_EQ(source->mode, NoteSource::Mode::pdf);
    EXPECT_EQ(source->annotationId, std::nullopt);

    struct PageCase {
        const char* page;
        std::int64_t index;
    };
    for (const auto& c : std::initializer_list<PageCase>{{"0", 0}, {"1", 0}, {"2", 1}, {"-4", 0}, {"x3", 0}, {"3x", 0},
                                                         {"+5", 4}, {"", 0}}) {
        auto parsed = NotesLink::parse(std::string("quillar-zozudu://open?doc=K&page=") + c.page);
        ASSERT_TRUE(parsed.has_value()) << c.page;
        EXPECT_EQ(parsed->page, c.index) << c.page;
    }

    auto bare = NotesLink::parse("quillar-zozudu://open?doc=K&ann=&file=");
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->remoteAnnotationId, std::nullopt);
    EXPECT_EQ(bare->fileId, std::nullopt);
    EXPECT_EQ(bare->page, 0);
}

TEST(NotesLinkParse, AnythingElseIsNoNotesLink) {
    for (const char* url : {"quillar-zozudu://open?page=3", "quillar-zozudu://open?doc=", "quillar-zozudu://open",
                            "quillar-zozudu://auth?doc=K", "https://open?doc=K", "file:///x/a.pdf", "a.pdf", "",
                            "quillar-zozudu:open?doc=K"}) {
        EXPECT_EQ(NotesLink::parse(url), std::nullopt) << url;
    }
}

}  // namespace
}  // namespace quillar
