// Local annotations built from remote records, the remote kind rule and the comparisons the pull merge relies on.
#include <gtest/gtest.h>

#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/annotations/sync/AnnotationSyncEngine.h"
#include "Quillar/app/RemotePullAssessment.h"
#include "Quillar/foundation/account/ProfileDirectory.h"
#include "Quillar/library/catalog/records/RemoteAnnotationDTO.h"
#include "Quillar/zozudu/ZozuduAnnotationAPI.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

const TimePoint now = TimePoint(std::chrono::seconds(1'700'000'000));

RemoteAnnotationDTO::Position box(double x0, double y0, double x1, double y1, std::int64_t page = 1) {
    return {{x0, y1}, {x1, y0}, page};
}

RemoteAnnotationDTO record(std::optional<std::string> type, std::vector<RemoteAnnotationDTO::Position> positions) {
    RemoteAnnotationDTO r;
    r.id = "REMOTE1";
    r.type = std::move(type);
    r.positions = std::move(positions);
    return r;
}

TEST(TextAnnotationFromRemote, KindComesFromTheTypeOrTheShapeOfThePositions) {
    struct Case {
        std::optional<std::string> type;
        std::vector<RemoteAnnotationDTO::Position> positions;
        AnnotationKind kind;
    };
    const Case cases[] = {
        {"UNDERLINE", {box(0, 0, 10, 2)}, AnnotationKind::underline},
        {"Sticky_Note", {box(0, 0, 10, 2)}, AnnotationKind::stickyNote},
        {"text", {}, AnnotationKind::freeText},
        {"image", {}, AnnotationKind::image},
        {"highlight", {box(0, 0, 0.5, 0.5)}, AnnotationKind::highlight},
        {std::nullopt, {box(0, 0, 0.5, 0.5)}, AnnotationKind::stickyNote},
        {std::nullopt, {box(0, 0, 1, 1)}, AnnotationKind::stickyNote},
        {std::nullopt, {box(0, 0, 10, 2)}, AnnotationKind::highlight},
        {"ink", {}, AnnotationKind::stickyNote},
        {"ink", {box(0, 0, 0.5, 0.5), box(0, 0, 3, 0.5)}, AnnotationKind::highlight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.value_or("(none)"));
        EXPECT_EQ(TextAnnotation::fromRemote(record(c.type, c.positions), "L", nullptr, now).kind, c.kind);
    }
}

TEST(TextAnnotationFromRemote, TakesTheRecordsFieldsAndLimitsTimesFromAClockAhead) {
    test::TemporaryFolder folder;
    ProfileDirectory profiles(folder.path() / "names.json");
    RemoteAnnotationDTO r = record("highlight", {box(1, 2, 30, 12, 4)});
    r.text = "quote";
    r.comment = "why";
    r.fontSize = 11;
    r.rotation = 90;
    r.profileID = "P1";
    r.lastModified = now + std::chrono::hours(1);
    const TextAnnotation a = TextAnnotation::fromRemote(r, "local-id", &profiles, now);
    EXPECT_EQ(a.id, "local-id");
    EXPECT_EQ(a.serverAnnotationKey, "REMOTE1");
    EXPECT_EQ(a.positions, (std::vector{AnnotationPosition{{1, 12}, {30, 2}, 4}}));
    EXPECT_EQ(a.color, (TextAnnotation::RGBColor{255, 230, 0}));
    EXPECT_EQ(a.text, "quote");
    EXPECT_EQ(a.comment, "why");
    EXPECT_EQ(a.fontSize, 11);
    EXPECT_EQ(a.rotation, 90);
    EXPECT_EQ(a.lastModified, now);
    EXPECT_EQ(a.createdAt, now) << "no created time: the limited modification time";
    EXPECT_EQ(a.ackedRemoteModified, now + std::chrono::hours(1)) << "as received";
    EXPECT_EQ(a.authorProfileId, "P1");
    EXPECT_EQ(a.authorDisplayName, std::nullopt) << "no name known";
    EXPECT_EQ(a.pendingOp, AnnotationPendingOp::none);
    EXPECT_FALSE(a.tombstonedAt || a.conflictKind || a.anchor);

    r.color = RemoteAnnotationDTO::Color{1, 2, 3};
    r.created = now - std::chrono::hours(2);
    r.lastModified = now - std::chrono::hours(1);
    const TextAnnotation b = TextAnnotation::fromRemote(r, "x", nullptr, now);
    EXPECT_EQ(b.color, (TextAnnotation::RGBColor{1, 2, 3}));
    EXPECT_EQ(b.createdAt, now - std::chrono::hours(2));
    EXPECT_EQ(b.lastModified, now - std::chrono::hours(1));

    r.created = r.lastModified = std::nullopt;
    const TextAnnotation c = TextAnnotation::fromRemote(r, "x", nullptr, now);
    EXPECT_EQ(c.lastModified, now);
    EXPECT_EQ(c.ackedRemoteModified, std::nullopt);
}

TEST(ZozuduAnnotationAPIPointRects, WidensPointSizedRectanglesToBoxes) {
    const auto sent = ZozuduAnnotationAPI::pointRects(
        {AnnotationPosition{{50, 60}, {50, 60}, 3}, AnnotationPosition{{0, 10}, {20, 0}, 1},
         AnnotationPosition{{0, 10.5}, {20, 10}, 2}});
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], (RemoteAnnotationDTO::Position{{39, 71}, {61, 49}, 3}));
    EXPECT_EQ(sent[1], (RemoteAnnotationDTO::Position{{0, 10}, {20, 0}, 1}));
    EXPECT_EQ(sent[2], (RemoteAnnotationDTO::Position{{-1, 21.25}, {21, -0.75}, 2})) << "a thin line too";
}

TEST(AnnotationSyncEngineComparisons, KindsMatchRemoteTypesExactly) {
    EXPECT_TRUE(AnnotationSyncEngine::kindMatchesRemoteType(AnnotationKind::highlight, std::nullopt));
    EXPECT_TRUE(AnnotationSyncEngine::kindMatchesRemoteType(AnnotationKind::highlight, "highlight"));
    EXPECT_FALSE(AnnotationSyncEngine::kindMatchesRemoteType(AnnotationKind::highlight, "Highlight"));
    EXPECT_FALSE(AnnotationSyncEngine::kindMatchesRemoteType(AnnotationKind::underline, std::nullopt));
    EXPECT_TRUE(AnnotationSyncEngine::kindMatchesRemoteType(AnnotationKind::stickyNote, "sticky_note"));
    EXPECT_TRUE(AnnotationSyncEngine::kindMatchesRemoteType(AnnotationKind::freeText, "text"));
    EXPECT_TRUE(AnnotationSyncEngine::kindMatchesRemoteType(AnnotationKind::image, "image"));
    EXPECT_FALSE(AnnotationSyncEngine::kindMatchesRemoteType(AnnotationKind::image, "highlight"));
}

TEST(AnnotationSyncEngineComparisons, BoxesOverlapAndCentresClosePerPage) {
    const std::vector<AnnotationPosition> local = {AnnotationPosition{{0, 10}, {100, 0}, 1},
                                                   AnnotationPosition{{0, 30}, {100, 20}, 1}};
    struct Case {
        const char* name;
        std::vector<RemoteAnnotationDTO::Position> remote;
        bool overlap;
        bool close;
    };
    const Case cases[] = {
        {"same box in one piece", {box(0, 0, 100, 30)}, true, true},
        {"iou 0.6 exactly", {box(0, 0, 60, 30)}, true, false},
        {"iou below 0.6", {box(0, 0, 59, 30)}, false, false},
        {"other page", {box(0, 0, 100, 30, 2)}, false, false},
        {"extra page", {box(0, 0, 100, 30), box(0, 0, 1, 1, 2)}, false, false},
        {"centre 2 points off", {box(2, 2, 102, 32)}, true, true},
        {"empty", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnnotationSyncEngine::boxesOverlap(local, c.remote), c.overlap);
        EXPECT_EQ(AnnotationSyncEngine::centresClose(local, c.remote), c.close);
    }
    // Boxes without area compare edge by edge.
    const std::vector<AnnotationPosition> point = {AnnotationPosition{{50, 60}, {50, 60}, 1}};
    EXPECT_TRUE(AnnotationSyncEngine::boxesOverlap(point, {box(48, 58, 52, 62)}));
    EXPECT_FALSE(AnnotationSyncEngine::boxesOverlap(point, {box(48, 58, 52.5, 62)}));
    EXPECT_FALSE(AnnotationSyncEngine::boxesOverlap({}, {box(0, 0, 1, 1)}));
}

TEST(AnnotationSyncEngineComparisons, AStickyNoteEchoIsItsWidenedBoxWithTheSameTextAndColour) {
    TextAnnotation note;
    note.kind = AnnotationKind::stickyNote;
    note.positions = {AnnotationPosition{{50, 60}, {50, 60}, 3}};
    note.color = {10, 20, 30};
    RemoteAnnotationDTO echo = record("note", {box(39.005, 49, 61, 71, 3)});
    echo.color = RemoteAnnotationDTO::Color{10, 20, 30};
    echo.text = "";
    EXPECT_TRUE(AnnotationSyncEngine::isStickyNoteEcho(note, echo)) << "no text on either side counts as empty";

    auto broken = [&](auto change) {
        RemoteAnnotationDTO r = echo;
        TextAnnotation l = note;
        change(l, r);
        return AnnotationSyncEngine::isStickyNoteEcho(l, r);
    };
    EXPECT_FALSE(broken([](auto&, auto& r) { r.type = "highlight"; }));
    EXPECT_FALSE(broken([](auto&, auto& r) { r.color = std::nullopt; }));
    EXPECT_FALSE(broken([](auto&, auto& r) { r.color->b = 31; }));
    EXPECT_FALSE(broken([](auto&, auto& r) { r.text = "x"; }));
    EXPECT_FALSE(broken([](auto&, auto& r) { r.positions[0].page = 2; }));
    EXPECT_FALSE(broken([](auto&, auto& r) { r.positions[0].topLeft.x = 39.02; }));
    EXPECT_FALSE(broken([](auto& l, auto&) { l.positions[0].bottomRight = {52, 62}; })) << "not point-sized";
    EXPECT_FALSE(broken([](auto& l, auto&) { l.kind = AnnotationKind::highlight; }));
    EXPECT_FALSE(broken([](auto& l, auto& r) {
        l.positions.clear();
        r.positions.clear();
    }));
}

TEST(RemotePullAssessment, DistrustsEmptyAndTruncatedPulls) {
    EXPECT_FALSE(assessRemotePull({}, {}));
    EXPECT_EQ(assessRemotePull({"a"}, {}), RemotePullDistrust::emptyPull(1));
    EXPECT_FALSE(assessRemotePull({"a", "b"}, {"a"}));
    EXPECT_EQ(assessRemotePull({"a", "b", "c", "d"}, {"a"}), RemotePullDistrust::suddenDrop(4, 1));
}

}  // namespace
}  // namespace quillar
