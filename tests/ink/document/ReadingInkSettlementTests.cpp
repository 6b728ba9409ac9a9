#include <gtest/gtest.h>

#include "Quillar/ink/document/ReadingInkSettlement.h"

namespace quillar {
namespace {

using Rung = InkPlacementResolver::Rung;
using Reason = InkPlacementResolver::Reason;

TEST(ReadingInkSettlement, Summaries) {
    EXPECT_EQ(ReadingInkSettlement{}.summary(),
              "reading ink settled: placement=on buckets=0 drawn=0 [-] unplaced=0 [-] bases captured=0 carried=0 "
              "orphans=0");

    ReadingInkPlacementTable table;
    table.bucketCount = 3;
    table.drawnCount = 10;
    table.unplacedCount = 2;
    table.placedByRung = {{Rung::text, 6}, {Rung::native, 4}};
    table.unplacedByReason = {{Reason::textNotFound, 2}};
    ReadingInkSettlement example;
    example.capturedBases = 1;
    example.takeCounts(table);
    EXPECT_EQ(example.summary(),
              "reading ink settled: placement=on buckets=3 drawn=10 [P0=4 P3=6] unplaced=2 [textNotFound=2] bases "
              "captured=1 carried=0 orphans=0");

    table.placedByRung = {{Rung::card, 1}, {Rung::nativeSecondary, 2}, {Rung::native, 3}, {Rung::head, 4},
                          {Rung::pdfCharacter, 5}};
    ReadingInkSettlement codes;
    codes.takeCounts(table);
    EXPECT_EQ(codes.placedByRung, (std::map<std::string, std::int64_t>{
                                      {"P0", 3}, {"P0s", 2}, {"P4", 4}, {"P5", 5}, {"card", 1}}));
    EXPECT_NE(codes.summary().find("[P0=3 P0s=2 P4=4 P5=5 card=1]"), std::string::npos);

    ReadingInkSettlement off;
    off.placementEnabled = false;
    off.unplacedStrokes = 2;
    off.buckets = 1;
    off.migratedPages = 3;
    off.orphanPages = 1;
    EXPECT_EQ(off.summary(),
              "reading ink settled: placement=off buckets=1 drawn=0 [-] unplaced=2 [-] bases captured=0 carried=3 "
              "orphans=1");
}

}  // namespace
}  // namespace quillar
