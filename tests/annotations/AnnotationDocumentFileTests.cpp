#include <gtest/gtest.h>

#include "Quillar/annotations/AnnotationDocumentFile.h"

namespace quillar {
namespace {

using namespace std::chrono_literals;

const TimePoint ten = TimePoint(std::chrono::hours(10));

TextAnnotation annotation(const std::string& id, TimePoint modified, bool tombstoned = false,
                          const std::string& text = "") {
    TextAnnotation a;
    a.id = id;
    a.text = text;
    a.createdAt = modified;
    a.lastModified = modified;
    if (tombstoned) {
        a.tombstonedAt = modified;
        a.pendingOp = AnnotationPendingOp::delete_;
    }
    return a;
}

AnnotationHistoryEntry entry(const std::string& id, TimePoint at) {
    AnnotationHistoryEntry e;
    e.id = id;
    e.at = at;
    e.annotationId = "x";
    e.actorDisplayName = "Ada";
    return e;
}

std::vector<std::string> texts(const AnnotationDocumentFile& file) {
    std::vector<std::string> out;
    for (const auto& a : file.annotations) out.push_back(a.id + ":" + a.text.value_or(""));
    return out;
}

TEST(AnnotationDocumentFileTests, MergingKeepsTombstonesThenTheLaterCopy) {
    struct Case {
        const char* what;
        TextAnnotation a, b;
        const char* kept;  // text of the winner
    };
    const std::vector<Case> cases = {
        {"b tombstoned earlier", annotation("x", ten, false, "a"), annotation("x", ten - 1h, true, "b"), "b"},
        {"a tombstoned earlier", annotation("x", ten - 1h, true, "a"), annotation("x", ten, false, "b"), "a"},
        {"both live, a later", annotation("x", ten, false, "a"), annotation("x", ten - 1h, false, "b"), "a"},
        {"both live, equal", annotation("x", ten, false, "a"), annotation("x", ten, false, "b"), "a"},
        {"both live, b later", annotation("x", ten, false, "a"), annotation("x", ten + 1ms, false, "b"), "b"},
        {"both tombstoned, b later", annotation("x", ten, true, "a"), annotation("x", ten + 1h, true, "b"), "b"},
    };
    for (const Case& c : cases) {
        AnnotationDocumentFile a, b;
        a.annotations = {annotation("first", ten), c.a};
        b.annotations = {c.b, annotation("new", ten)};
        const auto merged = a.merging(b);
        EXPECT_EQ(texts(merged), (std::vector<std::string>{"first:", std::string("x:") + c.kept, "new:"})) << c.what;
    }
}

TEST(AnnotationDocumentFileTests, MergingRepeatedIds) {
    // A repeat within b merges into the copy appended for its first occurrence.
    AnnotationDocumentFile a, b;
    b.annotations = {annotation("y", ten, false, "1"), annotation("y", ten + 1s, false, "2"),
                     annotation("y", ten - 1s, false, "3")};
    EXPECT_EQ(texts(a.merging(b)), (std::vector<std::string>{"y:2"}));

    // A repeat within a does not fail: the incoming copy meets the first occurrence, the other stays as it was.
    a.annotations = {annotation("z", ten, false, "a1"), annotation("z", ten, false, "a2")};
    b.annotations = {annotation("z", ten + 1s, false, "b")};
    EXPECT_EQ(texts(a.merging(b)), (std::vector<std::string>{"z:b", "z:a2"}));
}

TEST(AnnotationDocumentFileTests, MergingTheRestOfTheFile) {
    AnnotationDocumentFile a, b;
    a.changeLog = {entry("e2", ten + 2h), entry("e1", ten)};
    b.changeLog = {entry("e3", ten + 3h), entry("e2", ten - 5h), entry("e0", ten), entry("e4", ten + 1h)};
    a.suppressedRemoteAnnotationIDs = {"K2", "K1"};
    b.suppressedRemoteAnnotationIDs = {"K1", "K3", "K3"};
    b.supersededEmbeddedMarks = {"m1"};
    a.updatedAt = ten;
    b.updatedAt = ten - 1s;
    a.schemaVersion = 1;
    b.schemaVersion = 3;
    b.fileId = "FB";

    const auto merged = a.merging(b);
    std::vector<std::string> ids;
    for (const auto& e : merged.changeLog) ids.push_back(e.id);
    // One entry per id (a's e2 kept), newest first; e1 and e0 share a time and keep their order.
    EXPECT_EQ(ids, (std::vector<std::string>{"e3", "e2", "e4", "e1", "e0"}));
    EXPECT_EQ(merged.changeLog[1].at, ten + 2h);
    EXPECT_EQ(merged.suppressedRemoteAnnotationIDs, (std::vector<std::string>{"K2", "K1", "K3"}));
    EXPECT_EQ(merged.supersededEmbeddedMarks, std::vector<std::string>{"m1"});
    EXPECT_EQ(merged.fileId, "FB") << "a's empty file id gives b's";
    EXPECT_EQ(merged.updatedAt, ten) << "the later time";
    EXPECT_EQ(merged.schemaVersion, 3);

    a.fileId = "FA";
    b.updatedAt = ten;
    const auto again = a.merging(b);
    EXPECT_EQ(again.fileId, "FA");
    EXPECT_EQ(again.updatedAt, b.updatedAt);
}

TEST(AnnotationDocumentFileTests, LiveAnnotationCount) {
    AnnotationDocumentFile file;
    TextAnnotation live = annotation("a", ten), tombstone = annotation("b", ten), deleting = annotation("c", ten);
    tombstone.tombstonedAt = ten;
    deleting.pendingOp = AnnotationPendingOp::delete_;
    file.annotations = {live, tombstone, deleting};
    EXPECT_EQ(file.liveAnnotationCount(), 1);
}

}  // namespace
}  // namespace quillar
