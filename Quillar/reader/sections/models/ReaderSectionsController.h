#pragma once
// Lifts, drags and drops a section of the sections row. One per row; the row copies its order, shown sections,
// layout direction, width, move handler and the cells' frames in on every change, and only `lift` is published.
// A drop or an accessibility move that changes the order asks the owner to adopt it through the move handler;
// the controller never changes the order itself.
#include <QJSValue>
#include <QObject>
#include <QRectF>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "Quillar/foundation/interface/ReorderGrabHandle.h"
#include "Quillar/reader/sections/ReaderSectionLift.h"
#include "Quillar/reader/sections/ReaderSectionsGeometry.h"

namespace quillar {

class ReaderSectionsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool lifting READ isLifting NOTIFY liftChanged)
    Q_PROPERTY(QString liftedSection READ liftedSectionText NOTIFY liftChanged)
    Q_PROPERTY(qreal liftOffset READ liftOffset NOTIFY liftChanged)
    Q_PROPERTY(int liftTarget READ liftTarget NOTIFY liftChanged)
    // How far each other section slides while one is lifted, by raw value.
    Q_PROPERTY(QVariantMap shifts READ shiftsByText NOTIFY liftChanged)

public:
    using MoveHandler = std::function<void(const std::vector<ReaderSection>& order, ReaderSection moved, ReorderInput)>;

    explicit ReaderSectionsController(QObject* parent = nullptr);

    // What the row copies in. Shown sections always include main; a change of them drops a lift in progress
    // without a move.
    void update(const std::vector<ReaderSection>& order, std::set<ReaderSection> showing, bool rightToLeft);
    void setRowWidth(double width) { rowWidth_ = width; }
    void setFrame(ReaderSection section, const Rect& frame) { frames_[section] = frame; }
    void setOnMove(MoveHandler handler) { onMove_ = std::move(handler); }

    const std::optional<ReaderSectionLift>& lift() const { return lift_; }
    const std::vector<ReaderSection>& order() const { return order_; }
    const std::set<ReaderSection>& showing() const { return showing_; }
    const std::vector<ReaderSection>& physical() const { return physical_; }
    bool rightToLeft() const { return rightToLeft_; }
    double rowWidth() const { return rowWidth_; }
    const ReaderSectionFrames& frames() const { return frames_; }
    const ReaderSectionFrames& liftFrames() const { return liftFrames_; }
    // The slides of the other sections during a lift; empty without one.
    std::map<ReaderSection, double> shifts() const;

    // Refused (false, nothing changed) without a move handler, during another lift, for main, for a section not
    // shown, with fewer than two shown sections, or while a shown section has no frame yet.
    bool beginLift(ReaderSection section);
    // Ignored unless that section is lifted; the lift is republished only when its offset or target changes.
    void dragLift(ReaderSection section, double dx);
    // Ignored unless that section is lifted; calls the move handler only when the order changes.
    void dropLift(ReaderSection section, double dx);
    Q_INVOKABLE void cancelLift();
    // The accessibility move: the section goes to the far end of the row, away from the side it lies on
    // (left: it lies left of main); ignored during a lift.
    void moveToEnd(ReaderSection section, bool left);

    // The same for QML, sections by raw value.
    Q_INVOKABLE void update(const QStringList& order, const QStringList& showing, bool rightToLeft);
    Q_INVOKABLE void setRowWidthFromView(qreal width) { setRowWidth(width); }
    Q_INVOKABLE void setFrame(const QString& section, const QRectF& frame);
    // A function (order, moved section, input: "drag", "menu" or "accessibility"), or undefined for none.
    Q_INVOKABLE void setMoveHandler(const QJSValue& handler);
    Q_INVOKABLE bool beginLift(const QString& section);
    Q_INVOKABLE void dragLift(const QString& section, qreal dx);
    Q_INVOKABLE void dropLift(const QString& section, qreal dx);
    Q_INVOKABLE void moveToEnd(const QString& section, bool left);
    // The row's screen order: the shown sections (main always) in order, reversed right to left.
    Q_INVOKABLE static QStringList screenOrder(const QStringList& order, const QStringList& showing, bool rightToLeft);
    // The process-wide record of where the movable sections sit in the window.
    Q_INVOKABLE static void recordWindowFrame(const QString& section, const QRectF& frame);
    Q_INVOKABLE static void forgetWindowFrame(const QString& section);
    Q_INVOKABLE static void clearWindowFrames();

    bool isLifting() const { return lift_.has_value(); }
    QString liftedSectionText() const;
    qreal liftOffset() const { return lift_ ? lift_->offset : 0; }
    int liftTarget() const { return lift_ ? lift_->target : -1; }
    QVariantMap shiftsByText() const;

signals:
    void liftChanged();

private:
    void setLift(std::optional<ReaderSectionLift> lift);
    bool hasMoveHandler() const;
    void requestMove(const std::vector<ReaderSection>& order, ReaderSection moved, ReorderInput input);

    std::optional<ReaderSectionLift> lift_;
    std::vector<ReaderSection> order_ = defaultReaderSectionOrder();
    std::set<ReaderSection> showing_ = {ReaderSection::main};
    std::vector<ReaderSection> physical_;
    bool rightToLeft_ = false;
    double rowWidth_ = 0;
    MoveHandler onMove_;
    QJSValue moveHandler_;
    ReaderSectionFrames frames_;
    ReaderSectionFrames liftFrames_;
};

}  // namespace quillar
