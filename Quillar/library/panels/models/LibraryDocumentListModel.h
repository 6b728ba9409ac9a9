#pragma once
// The documents list of the library screen as a list model: one row per shown document of the visible list, each
// with a role for every value the row shows (texts, badges, the reading dot, star and selection states, the
// trailing accessory, the text read for it), and the list around the rows: placeholder, status chips, empty text,
// loading row, trash footer. Rebuilt whenever the library model's filters, documents, selection, transfers,
// local copies (`localCacheEpoch`) or reading states (`readingStateEpoch`) change. Decisions are the screen's.
#include <QAbstractListModel>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "Quillar/library/catalog/list/LibraryDocumentList.h"
#include "Quillar/library/catalog/list/LibraryDocumentWindow.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/library/panels/LibraryDocumentListPlan.h"
#include "Quillar/library/panels/LibraryDocumentRow.h"
#include "Quillar/library/panels/LibraryRowActions.h"
#include "Quillar/library/catalog/models/CatalogSyncProgress.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"

namespace quillar {

class LibraryDocumentListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryScreenModel* screen READ screen WRITE setScreen NOTIFY screenChanged)
    Q_PROPERTY(bool showsPlaceholder READ showsPlaceholder NOTIFY listChanged)
    Q_PROPERTY(bool showsStatusBar READ showsStatusBar NOTIFY listChanged)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY listChanged)
    Q_PROPERTY(QString emptyStateText READ emptyStateText NOTIFY listChanged)
    Q_PROPERTY(bool showsLoadingRow READ showsLoadingRow NOTIFY listChanged)
    Q_PROPERTY(bool showsTrashFooter READ showsTrashFooter NOTIFY listChanged)
    Q_PROPERTY(int sentinelIndex READ sentinelIndex NOTIFY listChanged)
    Q_PROPERTY(bool isSelecting READ isSelecting NOTIFY listChanged)
    // Chips as {id, title, symbol, count, countText, active, accessibilityLabel}; "all" has no count.
    Q_PROPERTY(QVariantList statusChips READ statusChips NOTIFY listChanged)
    Q_PROPERTY(CatalogSyncProgress* catalogSyncProgress READ catalogSyncProgress NOTIFY screenChanged)

public:
    enum Role {
        DocumentIdRole = Qt::UserRole + 1,
        TitleRole,
        TitleSemiboldRole,
        TitleSecondaryRole,
        AuthorsTextRole,
        YearTextRole,
        CitationTextRole,
        IconSymbolRole,
        DotColourRole,
        ShowsStarRole,
        StarredRole,
        StarEnabledRole,
        StarSymbolRole,
        StarLabelRole,
        ShowsSelectionMarkRole,
        SelectionSymbolRole,
        IsSelectedRole,
        StorageStateRole,
        StorageTextRole,
        StorageSymbolRole,
        StorageColourRole,
        ReadingStatusRole,
        PercentRole,
        ReadingBadgeTextRole,
        PercentTextRole,
        ShowsProgressBarRole,
        ReadingColourRole,
        MainEnabledRole,
        AccessoryRole,
        AccessorySymbolRole,
        AccessibilityLabelRole,
        AccessibilityHintRole,
        AnchorsRowMenuHintRole,
        IsSentinelRole,
    };

    explicit LibraryDocumentListModel(QObject* parent = nullptr);
    explicit LibraryDocumentListModel(LibraryScreenModel& screen, QObject* parent = nullptr);

    LibraryScreenModel* screen() const { return screen_; }
    void setScreen(LibraryScreenModel* screen);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const LibraryDocumentListPlan& plan() const { return plan_; }
    bool showsPlaceholder() const { return plan_.showsPlaceholder; }
    bool showsStatusBar() const { return plan_.showsStatusBar; }
    bool showsEmptyState() const { return plan_.showsEmptyState; }
    QString emptyStateText() const;
    bool showsLoadingRow() const { return plan_.showsLoadingRow; }
    bool showsTrashFooter() const { return plan_.showsTrashFooter; }
    int sentinelIndex() const { return plan_.sentinelIndex.value_or(-1); }
    bool isSelecting() const;
    QVariantList statusChips() const;
    CatalogSyncProgress* catalogSyncProgress() const;
    // The row's document, none for a row that is not shown.
    std::optional<RemoteDocument> document(int row) const;
    const LibraryDocumentRow* rowAt(int row) const;

    Q_INVOKABLE void rowTapped(int row);
    Q_INVOKABLE void toggleStar(int row);
    Q_INVOKABLE void rowAppeared(int row);
    Q_INVOKABLE void loadingRowAppeared();
    // "all", "unread", "inProgress" or "read".
    Q_INVOKABLE void chooseStatusFilter(const QString& chip);
    // Entries as {id, title, symbol, tint, destructive, enabled, isDivider, submenu}; the submenu of Other PDFs as
    // {id, title, checked}.
    Q_INVOKABLE QVariantList swipeActions(int row);
    Q_INVOKABLE QVariantList contextMenu(int row);
    Q_INVOKABLE void performAction(int row, const QString& actionID);
    Q_INVOKABLE void chooseAttachment(int row, const QString& attachmentID);

    // Reads everything again (the library model or the screen changed).
    void rebuild();

signals:
    void screenChanged();
    void listChanged();

private:
    void connectScreen();
    QVariantList entries(const std::vector<LibraryRowActionEntry>& list, int row);

    QPointer<LibraryScreenModel> screen_;
    std::vector<QMetaObject::Connection> connections_;
    LibraryDocumentListPlan plan_;
    LibraryDocumentList::SharedDocuments visible_;
    std::optional<LibraryDocumentWindow::Key> key_;
    mutable std::vector<std::optional<LibraryDocumentRow>> rows_;
};

}  // namespace quillar
