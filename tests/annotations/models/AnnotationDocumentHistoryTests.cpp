// Change-log entries: who they are attributed to, their summary and page, and the length of the log.
#include "tests/annotations/models/AnnotationDocumentWorld.h"

namespace quillar::test {
namespace {

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(AnnotationDocumentTest, AnEntryCarriesItsActorSummaryAndPage) {
    auto document = makeDocument("F", paperPDF());
    load(*document);
    document->setLocalActor("This machine", std::string("LOCAL"));  // no name known for the profile

    struct Case {
        const char* name;
        std::optional<std::string> text;
        std::optional<std::string> comment;
        bool withPositions;
        bool actorIsAuthor;
        std::optional<std::string> summary;
        std::int64_t page;
        std::string actor;
    };
    const std::string long300(300, 'x');
    const Case cases[] = {
        {"blank text, comment", std::string("   "), std::string("  note \n"), true, false, "note", 3, "This machine"},
        {"300 characters", long300, std::nullopt, true, false, long300.substr(0, 120), 3, "This machine"},
        {"nothing to summarise", std::nullopt, std::nullopt, false, false, std::nullopt, 1, "This machine"},
        {"characters as the user sees them", repeated("e\u0301", 130), std::nullopt, true, false,
         repeated("e\u0301", 120), 3, "This machine"},
        {"pulled: the author", std::string("t"), std::nullopt, true, true, "t", 3, "profile AUTHOR12\u2026"},
    };
    int recorded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextAnnotation a = annotation("x", 3);
        a.text = c.text;
        a.comment = c.comment;
        if (!c.withPositions) a.positions.clear();
        a.authorProfileId = "AUTHOR1234";
        const auto before = annotation("x");
        document->recordHistory(AnnotationHistoryAction::updated, a, c.actorIsAuthor, before);
        ++recorded;
        ASSERT_EQ(document->changeLog().size(), std::size_t(recorded));
        const auto& entry = document->changeLog().front();
        EXPECT_EQ(entry.summary, c.summary);
        EXPECT_EQ(entry.page, c.page);
        EXPECT_EQ(entry.actorDisplayName, c.actor);
        EXPECT_EQ(entry.actorProfileId, c.actorIsAuthor ? std::optional<std::string>("AUTHOR1234") : "LOCAL");
        EXPECT_EQ(entry.action, AnnotationHistoryAction::updated);
        EXPECT_EQ(entry.annotationId, "x");
        EXPECT_EQ(entry.before, before);
        EXPECT_EQ(entry.at, clock->now());
        EXPECT_EQ(entry.id.size(), 36u);
        EXPECT_EQ(entry.id, QString::fromStdString(entry.id).toLower().toStdString());
    }
}

TEST_F(AnnotationDocumentTest, TheLogKeepsFiveHundredEntriesFromTheNextRecordOn) {
    auto document = makeDocument("F", paperPDF());
    load(*document);
    for (int i = 0; i < 500; ++i) {
        clock->advance(std::chrono::seconds(1));
        document->recordHistory(AnnotationHistoryAction::created, annotation("a" + std::to_string(i)), false);
    }
    ASSERT_EQ(document->changeLog().size(), 500u);
    document->recordHistory(AnnotationHistoryAction::created, annotation("newest"), false);
    EXPECT_EQ(document->changeLog().size(), 500u);
    EXPECT_EQ(document->changeLog().front().annotationId, "newest");
    EXPECT_EQ(document->changeLog().back().annotationId, "a1") << "the oldest is gone";

    // A log of 600 read from a file stays whole until the next entry.
    AnnotationDocumentFile stored = file("F", annotations(1));
    for (int i = 0; i < 600; ++i) {
        AnnotationHistoryEntry entry;
        entry.id = "e" + std::to_string(i);
        entry.at = at(i);
        entry.annotationId = "a0";
        stored.changeLog.push_back(entry);
    }
    write(besidePDF(), stored);
    load(*document);
    EXPECT_EQ(document->changeLog().size(), 600u);
    document->recordHistory(AnnotationHistoryAction::deleted, annotation("a0"), false);
    EXPECT_EQ(document->changeLog().size(), 500u);
}

}  // namespace
}  // namespace quillar::test
