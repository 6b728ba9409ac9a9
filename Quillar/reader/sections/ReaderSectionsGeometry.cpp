#include "Quillar/reader/sections/ReaderSectionsGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillar {

namespace {

int indexOf(const std::vector<ReaderSection>& list, ReaderSection section) {
    const auto found = std::ranges::find(list, section);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

std::vector<ReaderSection> without(const std::vector<ReaderSection>& list, ReaderSection section) {
    std::vector<ReaderSection> rest;
    for (ReaderSection s : list)
        if (s != section) rest.push_back(s);
    return rest;
}

}  // namespace

std::vector<ReaderSection> ReaderSectionsGeometry::visibleSections(const std::vector<ReaderSection>& order,
                                                                   const std::set<ReaderSection>& showing) {
    std::vector<ReaderSection> visible;
    for (ReaderSection s : order)
        if (showing.contains(s)) visible.push_back(s);
    return visible;
}

std::vector<ReaderSection> ReaderSectionsGeometry::orderMoving(ReaderSection section,
                                                               const std::vector<ReaderSection>& order, int index,
                                                               const std::set<ReaderSection>& showing) {
    std::vector<ReaderSection> rest = without(order, section);
    const std::vector<ReaderSection> shown = visibleSections(rest, showing);
    if (index <= 0) {
        rest.insert(rest.begin(), section);
    } else if (index < static_cast<int>(shown.size())) {
        rest.insert(rest.begin() + indexOf(rest, shown[static_cast<std::size_t>(index)]), section);
    } else {
        rest.push_back(section);
    }
    return rest;
}

std::vector<ReaderSection> ReaderSectionsGeometry::orderMovingToEnd(ReaderSection section,
                                                                    const std::vector<ReaderSection>& order,
                                                                    bool toFront) {
    std::vector<ReaderSection> rest = without(order, section);
    if (toFront)
        rest.insert(rest.begin(), section);
    else
        rest.push_back(section);
    return rest;
}

std::map<ReaderSection, double> ReaderSectionsGeometry::liftShifts(const std::vector<ReaderSection>& physical,
                                                                   const ReaderSectionFrames& frames,
                                                                   ReaderSection section, int target) {
    std::vector<ReaderSection> proposed = without(physical, section);
    const int place = std::clamp(target, 0, static_cast<int>(proposed.size()));
    proposed.insert(proposed.begin() + place, section);

    double x = std::numeric_limits<double>::infinity();
    for (ReaderSection s : physical)
        if (auto frame = frames.find(s); frame != frames.end()) x = std::min(x, frame->second.minX());
    if (!std::isfinite(x)) x = 0;

    std::map<ReaderSection, double> shifts;
    for (ReaderSection s : proposed) {
        const auto frame = frames.find(s);
        if (frame == frames.end()) continue;
        if (s != section) shifts[s] = x - frame->second.minX();
        x += frame->second.width();
    }
    return shifts;
}

ReaderSectionsGeometry::Probe ReaderSectionsGeometry::probe(const std::vector<ReaderSection>& physical,
                                                            const ReaderSectionFrames& liftFrames, double rowWidth,
                                                            ReaderSection section, double dx) {
    const auto own = liftFrames.find(section);
    if (own == liftFrames.end()) return {0, std::max(indexOf(physical, section), 0)};
    const Rect& frame = own->second;

    double offset = 0;
    if (std::isfinite(dx)) offset = std::min(std::max(rowWidth - frame.maxX(), -frame.minX()), std::max(dx, -frame.minX()));
    const double probe = offset > 0 ? frame.maxX() + offset : offset < 0 ? frame.minX() + offset : frame.midX();

    int target = 0;
    for (ReaderSection s : physical) {
        if (s == section) continue;
        const auto frameOfOther = liftFrames.find(s);
        if (frameOfOther == liftFrames.end()) {
            if (probe > 0) ++target;
        } else if (frameOfOther->second.midX() < probe) {
            ++target;
        }
    }
    return {offset, target};
}

}  // namespace quillar
