#pragma once
// The open-documents session as the shelf and the count badge see it: the cards (title, active mark, local badge),
// whether a tap may select now, the drag that reorders the cards and the keyboard moves. The shelf changes the
// session only through its move; selecting, closing and adding go to the shelf's owner. Main thread only.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <cstdint>

#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/panels/ShelfDrag.h"

namespace quillar {

class OpenDocumentsShelfModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Each card as {fileId, title, isActive, showsLocalBadge, titleLines}.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY sessionChanged)
    Q_PROPERTY(int count READ count NOTIFY sessionChanged)
    Q_PROPERTY(QString activeFileId READ activeFileId NOTIFY sessionChanged)
    Q_PROPERTY(bool shelfExpanded READ shelfExpanded NOTIFY sessionChanged)
    Q_PROPERTY(qulonglong revision READ revision NOTIFY sessionChanged)
    Q_PROPERTY(bool panesSwapped READ panesSwapped NOTIFY panesSwappedChanged)
    Q_PROPERTY(double layoutScale READ layoutScale WRITE setLayoutScale NOTIFY layoutScaleChanged)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY dragChanged)
    Q_PROPERTY(QString dragFileId READ dragFileId NOTIFY dragChanged)
    Q_PROPERTY(int previewIndex READ previewIndex NOTIFY dragChanged)
    Q_PROPERTY(double dragTranslation READ dragTranslation NOTIFY dragChanged)
    // The shelf's lengths at the window's scale: a card's width and height and the row spacing.
    Q_PROPERTY(double cardWidth READ cardWidth NOTIFY layoutScaleChanged)
    Q_PROPERTY(double cardHeight READ cardHeight NOTIFY layoutScaleChanged)
    Q_PROPERTY(double spacing READ spacing NOTIFY layoutScaleChanged)
    Q_PROPERTY(int hapticCount READ hapticCount NOTIFY dragChanged)

public:
    // Over the shared session.
    explicit OpenDocumentsShelfModel(QObject* parent = nullptr);
    explicit OpenDocumentsShelfModel(OpenDocumentsSession& session, QObject* parent = nullptr);
    ~OpenDocumentsShelfModel() override;

    OpenDocumentsSession& session() { return session_; }
    QVariantList cards() const;
    int count() const { return int(session_.papers().size()); }
    QString activeFileId() const { return QString::fromStdString(session_.activeFileId().value_or("")); }
    bool shelfExpanded() const { return session_.shelfExpanded(); }
    qulonglong revision() const { return session_.revision(); }
    bool panesSwapped() const { return session_.panesSwapped(); }
    double layoutScale() const { return layoutScale_; }
    void setLayoutScale(double scale);
    bool isDragging() const { return drag_.isDragging(); }
    QString dragFileId() const { return QString::fromStdString(drag_.dragFileId().value_or("")); }
    int previewIndex() const { return drag_.previewIndex(); }
    double dragTranslation() const { return drag_.translation(); }
    double cardWidth() const { return ShelfDrag::scaled(108, layoutScale_); }
    double cardHeight() const { return ShelfDrag::scaled(78, layoutScale_); }
    double spacing() const { return ShelfDrag::scaled(12, layoutScale_); }
    // A shelf length of `points` at layout scale 1, scaled and rounded to whole points.
    Q_INVOKABLE double scaled(double points) const { return ShelfDrag::scaled(points, layoutScale_); }
    // Haptics have no meaning here; they are counted so that their rules stay visible.
    int hapticCount() const { return hapticCount_; }

    // A card was tapped (pointer, Return or Space): true when it selects, which it does only while no card is
    // dragged and the window after an open from elsewhere has passed; then `selected` is emitted.
    Q_INVOKABLE bool tapCard(const QString& fileId);
    // The long press completed on a card.
    Q_INVOKABLE void beginDrag(const QString& fileId, int index);
    Q_INVOKABLE void updateDrag(double translation);
    // How far the card at the index moves aside while a card is dragged.
    Q_INVOKABLE double dragOffset(int index) const;
    // The gesture ended: the dragged paper moves to the preview place.
    Q_INVOKABLE void endDrag();
    // Moves the card one place left (−1) or right (+1), as the keyboard does.
    Q_INVOKABLE void moveBy(const QString& fileId, int delta);

signals:
    void sessionChanged();
    void panesSwappedChanged();
    void layoutScaleChanged();
    void dragChanged();
    void selected(const QString& fileId);

private:
    void countHaptic(ShelfDrag::Haptic haptic);

    OpenDocumentsSession& session_;
    std::uint64_t observer_ = 0;
    ShelfDrag drag_;
    double layoutScale_ = 1;
    int hapticCount_ = 0;
};

}  // namespace quillar
