// The current reading sessions and their counters.
#include <gtest/gtest.h>

#include "Quillar/reading/behavior/ReadingBehavior.h"

namespace quillar {
namespace {

TEST(ReadingBehavior, CountsOnlyIntoTheCurrentSessionOfThePaper) {
    ReadingBehavior behavior;
    behavior.recordAnnotation("F", AnnotationKind::highlight);  // no session yet: nothing
    behavior.recordDeletion("F");
    EXPECT_EQ(behavior.currentSession("F"), std::nullopt);

    behavior.startSession("F");
    for (const auto kind : {AnnotationKind::highlight, AnnotationKind::underline, AnnotationKind::stickyNote,
                            AnnotationKind::freeText, AnnotationKind::image})
        behavior.recordAnnotation("F", kind);
    behavior.recordDeletion("F");
    behavior.recordInkStroke("F");
    behavior.recordInkStroke("G");
    ReadingBehavior::Session expected{"F"};
    expected.highlights = 2;
    expected.notes = 1;
    expected.textAnnotations = 1;
    expected.imageAnnotations = 1;
    expected.deleted = 1;
    expected.inkStrokes = 1;
    EXPECT_EQ(behavior.currentSession("F"), expected);
    EXPECT_EQ(behavior.currentSession("G"), std::nullopt);

    EXPECT_EQ(behavior.endSession("F"), expected);
    EXPECT_EQ(behavior.currentSession("F"), std::nullopt);
    behavior.startSession("F");
    EXPECT_EQ(behavior.currentSession("F"), ReadingBehavior::Session{"F"}) << "a new session starts from zero";
}

}  // namespace
}  // namespace quillar
