#include "Quillar/reader/sections/models/ReaderSectionsController.h"

#include <QJSEngine>
#include <algorithm>

#include "Quillar/reader/sections/ReaderSectionWindowFrames.h"
#include "Quillar/reader/sections/models/ReaderSectionQt.h"

namespace quillar {

namespace {

std::set<ReaderSection> sectionSet(const QStringList& texts) {
    const std::vector<ReaderSection> list = sectionsFromTexts(texts);
    return {list.begin(), list.end()};
}

int indexIn(const std::vector<ReaderSection>& list, ReaderSection section) {
    const auto found = std::ranges::find(list, section);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

}  // namespace

ReaderSectionsController::ReaderSectionsController(QObject* parent) : QObject(parent) {}

void ReaderSectionsController::update(const std::vector<ReaderSection>& order, std::set<ReaderSection> showing,
                                      bool rightToLeft) {
    showing.insert(ReaderSection::main);
    const bool showingChanged = showing != showing_;
    order_ = order;
    showing_ = std::move(showing);
    rightToLeft_ = rightToLeft;
    physical_ = ReaderSectionsGeometry::visibleSections(order_, showing_);
    if (rightToLeft_) std::ranges::reverse(physical_);
    if (showingChanged) setLift(std::nullopt);
}

bool ReaderSectionsController::hasMoveHandler() const { return bool(onMove_) || moveHandler_.isCallable(); }

void ReaderSectionsController::requestMove(const std::vector<ReaderSection>& order, ReaderSection moved,
                                           ReorderInput input) {
    if (onMove_) onMove_(order, moved, input);
    if (!moveHandler_.isCallable()) return;
    QJSEngine* engine = qjsEngine(this);
    if (!engine) return;
    QJSValue(moveHandler_).call({engine->toScriptValue(sectionTexts(order)), QJSValue(sectionText(moved)),
                                 QJSValue(QString::fromStdString(rawValue(input)))});
}

void ReaderSectionsController::setLift(std::optional<ReaderSectionLift> lift) {
    if (lift == lift_) return;
    lift_ = lift;
    emit liftChanged();
}

std::map<ReaderSection, double> ReaderSectionsController::shifts() const {
    if (!lift_) return {};
    return ReaderSectionsGeometry::liftShifts(physical_, liftFrames_, lift_->section, lift_->target);
}

bool ReaderSectionsController::beginLift(ReaderSection section) {
    if (!hasMoveHandler() || lift_ || section == ReaderSection::main) return false;
    const int index = indexIn(physical_, section);
    if (index < 0 || physical_.size() < 2) return false;
    for (ReaderSection s : physical_)
        if (!frames_.contains(s)) return false;
    liftFrames_ = frames_;
    setLift(ReaderSectionLift{section, 0, index});
    return true;
}

void ReaderSectionsController::dragLift(ReaderSection section, double dx) {
    if (!lift_ || lift_->section != section) return;
    const auto probe = ReaderSectionsGeometry::probe(physical_, liftFrames_, rowWidth_, section, dx);
    setLift(ReaderSectionLift{section, probe.offset, probe.target});
}

void ReaderSectionsController::dropLift(ReaderSection section, double dx) {
    if (!lift_ || lift_->section != section) return;
    int target = ReaderSectionsGeometry::probe(physical_, liftFrames_, rowWidth_, section, dx).target;
    if (rightToLeft_) target = static_cast<int>(physical_.size()) - 1 - target;
    const std::vector<ReaderSection> moved = ReaderSectionsGeometry::orderMoving(section, order_, target, showing_);
    if (moved != order_) requestMove(moved, section, ReorderInput::drag);
    setLift(std::nullopt);
}

void ReaderSectionsController::cancelLift() { setLift(std::nullopt); }

void ReaderSectionsController::moveToEnd(ReaderSection section, bool left) {
    if (lift_) return;
    const std::vector<ReaderSection> moved =
        ReaderSectionsGeometry::orderMovingToEnd(section, order_, rightToLeft_ != left);
    if (moved != order_) requestMove(moved, section, ReorderInput::accessibility);
}

void ReaderSectionsController::update(const QStringList& order, const QStringList& showing, bool rightToLeft) {
    update(sectionsFromTexts(order), sectionSet(showing), rightToLeft);
}

void ReaderSectionsController::setFrame(const QString& section, const QRectF& frame) {
    if (auto s = sectionFromText(section)) setFrame(*s, rectFromQt(frame));
}

void ReaderSectionsController::setMoveHandler(const QJSValue& handler) { moveHandler_ = handler; }

bool ReaderSectionsController::beginLift(const QString& section) {
    const auto s = sectionFromText(section);
    return s && beginLift(*s);
}

void ReaderSectionsController::dragLift(const QString& section, qreal dx) {
    if (auto s = sectionFromText(section)) dragLift(*s, dx);
}

void ReaderSectionsController::dropLift(const QString& section, qreal dx) {
    if (auto s = sectionFromText(section)) dropLift(*s, dx);
}

void ReaderSectionsController::moveToEnd(const QString& section, bool left) {
    if (auto s = sectionFromText(section)) moveToEnd(*s, left);
}

QStringList ReaderSectionsController::screenOrder(const QStringList& order, const QStringList& showing,
                                                  bool rightToLeft) {
    std::set<ReaderSection> shown = sectionSet(showing);
    shown.insert(ReaderSection::main);
    std::vector<ReaderSection> visible = ReaderSectionsGeometry::visibleSections(sectionsFromTexts(order), shown);
    if (rightToLeft) std::ranges::reverse(visible);
    return sectionTexts(visible);
}

void ReaderSectionsController::recordWindowFrame(const QString& section, const QRectF& frame) {
    if (auto s = sectionFromText(section)) ReaderSectionWindowFrames::set(*s, rectFromQt(frame));
}

void ReaderSectionsController::forgetWindowFrame(const QString& section) {
    if (auto s = sectionFromText(section)) ReaderSectionWindowFrames::remove(*s);
}

void ReaderSectionsController::clearWindowFrames() { ReaderSectionWindowFrames::clear(); }

QString ReaderSectionsController::liftedSectionText() const { return lift_ ? sectionText(lift_->section) : QString(); }

QVariantMap ReaderSectionsController::shiftsByText() const {
    QVariantMap map;
    for (const auto& [section, shift] : shifts()) map.insert(sectionText(section), shift);
    return map;
}

}  // namespace quillar
