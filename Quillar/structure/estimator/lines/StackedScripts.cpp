#include "Quillar/structure/estimator/lines/StackedScripts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "Quillar/structure/estimator/text/HyphenVocabulary.h"
#include "Quillar/structure/estimator/records/LinePassOrders.h"
#include "Quillar/structure/estimator/records/PatternTables.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

bool isMathFace(FaceClass face) { return face == FaceClass::math || face == FaceClass::mathRoman; }

// The head's baseline frame: where the row sits, how large it is, and how far it reaches.
struct Frame {
    double size = 0;      // L
    double baseline = 0;  // M
    double left = 0;      // l
    double right = 0;     // h
    bool reaches(const UnitGeometry& g) const { return g.x1 >= left - 1.5 * size && g.x0 <= right + 1.5 * size; }
};

Rect glyphBox(const UnitGeometry& g, double below, double height) {
    return Rect(g.x0, g.y - g.size * below, std::max(0.0, g.x1 - g.x0), g.size * height);
}

Unit placedUnit(const std::optional<std::u16string>& character, const UnitGeometry& g, const Frame& frame) {
    Unit unit{Place::gap, character, g, Rect::null()};
    if (g.size <= 0) return unit;
    std::u16string_view text = character ? std::u16string_view(*character) : std::u16string_view();
    double m = (g.y - frame.baseline) / frame.size;
    if (containsUnmappedGlyph(text) && frame.reaches(g) && std::abs(m) < 6 && (m <= -0.3 || m >= 0.45)) {
        unit.place = Place::piece;
        unit.box = g.hangs ? glyphBox(g, 1, 1) : glyphBox(g, 0.3, 1.2);
        return unit;
    }
    unit.box = glyphBox(g, 0.3, 1.2);
    unit.place = Place::on;
    double f = g.size / frame.size;
    if (f < 0.55 || f > 1.25 || !frame.reaches(g)) return unit;
    double t = f >= 0.8 ? 0.45 : 0.3;
    bool raised = m >= t && m < 1;
    bool lowered = m > -1 && m <= -0.3;
    if (text == u"√" || (raised && scriptMarkSymbols().contains(text))) return unit;
    if (raised) unit.place = f >= 0.8 ? Place::off : Place::scriptRaised;
    if (lowered) unit.place = f >= 0.8 ? Place::off : Place::scriptLowered;
    return unit;
}

// Appends one unit per UTF-16 unit of the line, each carrying the character that contains it.
void appendUnits(const Line& line, const Frame& frame, std::vector<Unit>& units) {
    if (!line.unitsLineUp()) return;
    if (!units.empty()) units.push_back(Unit{Place::gap, std::u16string(u" "), UnitGeometry{}, Rect::null()});
    for (const auto& range : characterRanges(line.text)) {
        std::optional<std::u16string> character;
        if (range.length > 0) character = line.text.substr(range.location, range.length);
        for (std::size_t i = range.location; i < range.end(); ++i)
            units.push_back(placedUnit(character, line.units[i], frame));
    }
}

bool overlapsAcross(const UnitGeometry& a, const UnitGeometry& b, double size) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > -0.2 * size;
}

// A small raised unit stays a script only above something lowered at its place, and the other way round.
void pairScripts(std::vector<Unit>& units, const Frame& frame) {
    std::vector<UnitGeometry> above, below;
    for (const auto& unit : units) {
        bool off = unit.place == Place::off;
        if ((off && unit.geometry.y > frame.baseline) || unit.place == Place::scriptRaised) above.push_back(unit.geometry);
        if ((off && unit.geometry.y < frame.baseline) || unit.place == Place::scriptLowered) below.push_back(unit.geometry);
    }
    auto pairedWith = [&](const UnitGeometry& g, const std::vector<UnitGeometry>& others) {
        return std::any_of(others.begin(), others.end(),
                           [&](const UnitGeometry& o) { return overlapsAcross(g, o, frame.size); });
    };
    for (auto& unit : units) {
        if (unit.place == Place::scriptLowered) unit.place = pairedWith(unit.geometry, above) ? Place::off : Place::gap;
        else if (unit.place == Place::scriptRaised) unit.place = pairedWith(unit.geometry, below) ? Place::off : Place::gap;
    }
}

class RunJudge {
public:
    RunJudge(const std::vector<Unit>& units, const Frame& frame, bool stackedRowMode, StackedScripts& result)
        : units_(units), frame_(frame), stackedRowMode_(stackedRowMode), result_(result) {}

    void judge(std::vector<std::size_t>& run) {
        if (!run.empty() && accepts(run)) {
            result_.count += std::int64_t(run.size());
            for (auto position : run) result_.boxes.push_back(units_[position].box);
        }
        run.clear();
    }

private:
    bool hasWords(std::size_t first, std::size_t last) const {
        std::u16string text;
        for (std::size_t i = first; i <= last; ++i) {
            const Unit& unit = units_[i];
            if (isMathFace(unit.geometry.face)) text += u' ';
            else if (unit.character) text += *unit.character;
        }
        return proseWordCount(text) > 0;
    }

    bool hasSubstance(std::size_t first, std::size_t last) const {
        for (std::size_t i = first; i <= last; ++i) {
            const auto& character = units_[i].character;
            if (!character) continue;
            if (isLetterCharacter(*character) || isNumberCharacter(*character) || mathSymbols().contains(*character))
                return true;
        }
        return false;
    }

    bool stacks(const std::vector<std::size_t>& run) const {
        for (auto a : run) {
            if (!(units_[a].geometry.y > frame_.baseline)) continue;
            for (auto b : run)
                if (units_[b].geometry.y < frame_.baseline &&
                    overlapsAcross(units_[a].geometry, units_[b].geometry, frame_.size))
                    return true;
        }
        return false;
    }

    bool followsMathLikeUnit(std::size_t first) const {
        for (std::size_t i = first; i-- > 0;)
            if (units_[i].place == Place::on) return isMathLikeUnit(i, units_);
        return true;
    }

    bool accepts(const std::vector<std::size_t>& run) const {
        std::size_t first = run.front(), last = run.back();
        if (hasWords(first, last) || !hasSubstance(first, last)) return false;
        if (stacks(run)) return true;
        return !stackedRowMode_ && followsMathLikeUnit(first);
    }

    const std::vector<Unit>& units_;
    const Frame& frame_;
    bool stackedRowMode_;
    StackedScripts& result_;
};

}  // namespace

bool isMathLikeUnit(std::size_t position, const std::vector<Unit>& units) {
    if (position >= units.size()) return false;
    const Unit& unit = units[position];
    if (isMathFace(unit.geometry.face)) return true;
    if (!unit.character) return false;
    const std::u16string& c = *unit.character;
    return isNumberCharacter(c) || mathSymbols().contains(c) || trailingPunctuation().contains(c);
}

StackedScripts measureStackedScripts(const Line& head, const std::vector<const Line*>& tails, bool stackedRowMode) {
    StackedScripts result;
    if (!head.baseline || !(head.fontSize > 0) || head.units.empty()) return result;
    Frame frame{head.fontSize, *head.baseline, head.left(), head.right()};
    for (const Line* tail : tails) {
        if (!tail->baseline) continue;
        double distance = std::abs(*tail->baseline - frame.baseline);
        if (distance > 1.2 * frame.size && containsVisibleText(tail->text)) return result;
        if (distance <= 0.1 * frame.size) {
            frame.left = std::min(frame.left, tail->left());
            frame.right = std::max(frame.right, tail->right());
        }
    }

    std::vector<Unit> units;
    appendUnits(head, frame, units);
    for (const Line* tail : tails) appendUnits(*tail, frame, units);
    pairScripts(units, frame);

    RunJudge judge(units, frame, stackedRowMode, result);
    std::vector<std::size_t> run;
    for (std::size_t i = 0; i < units.size(); ++i) {
        switch (units[i].place) {
            case Place::piece:
                ++result.count;
                result.boxes.push_back(units[i].box);
                break;
            case Place::off: run.push_back(i); break;
            case Place::on: judge.judge(run); break;
            default: break;
        }
    }
    judge.judge(run);
    return result;
}

StackedScripts measureStackedScripts(const Line& head, const std::vector<Line>& tails, bool stackedRowMode) {
    std::vector<const Line*> pointers;
    pointers.reserve(tails.size());
    for (const auto& tail : tails) pointers.push_back(&tail);
    return measureStackedScripts(head, pointers, stackedRowMode);
}

}  // namespace quillar::DocumentStructureEstimator
