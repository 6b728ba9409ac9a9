#pragma once
// The order and drag arithmetic of the sections row, without any view: which sections show, the order a drop or
// a move to the end gives, where a dragged section stands and would land, and how the others slide aside.
// Frames are in the row's own coordinates, left to right whatever the layout direction.
#include <map>
#include <set>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/reader/sections/ReaderSection.h"
#include "Quillar/reader/sections/ReaderSectionLift.h"

namespace quillar {

using ReaderSectionFrames = std::map<ReaderSection, Rect>;

struct ReaderSectionsGeometry {
    // Where a lifted section stands for a drag of dx: its offset, clamped so the section stays inside the row
    // (the left edge winning when the section is wider than the row), and its target index.
    struct Probe {
        double offset = 0;
        int target = 0;
        bool operator==(const Probe&) const = default;
    };

    // The order filtered to the shown sections, order kept.
    static std::vector<ReaderSection> visibleSections(const std::vector<ReaderSection>& order,
                                                      const std::set<ReaderSection>& showing);
    // The order with the section taken out and put back before the shown section now at `index` among the shown
    // ones (at the front for an index of 0 or less, at the end past the last).
    static std::vector<ReaderSection> orderMoving(ReaderSection section, const std::vector<ReaderSection>& order,
                                                  int index, const std::set<ReaderSection>& showing);
    // The section taken out and put first (toFront) or last.
    static std::vector<ReaderSection> orderMovingToEnd(ReaderSection section, const std::vector<ReaderSection>& order,
                                                       bool toFront);
    // How far each section other than the lifted one slides so that the row reads as if the lifted one stood at
    // `target`; sections without a frame are left out.
    static std::map<ReaderSection, double> liftShifts(const std::vector<ReaderSection>& physical,
                                                      const ReaderSectionFrames& frames, ReaderSection section,
                                                      int target);
    // The probe is the section's leading edge in the direction of travel (its middle when not moving); the target
    // counts the other sections whose middle lies strictly before it, a section without a frame counting when the
    // probe is past 0. A non-finite dx is no movement.
    static Probe probe(const std::vector<ReaderSection>& physical, const ReaderSectionFrames& liftFrames,
                       double rowWidth, ReaderSection section, double dx);
};

}  // namespace quillar
