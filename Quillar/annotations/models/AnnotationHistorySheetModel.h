#pragma once
// What the history sheet of a paper shows and does: the ink history of its pages (a section of its own) and the
// change log of its text annotations, each row jumping to its page; rows whose earlier state can come back carry a
// restore button. The sheet only calls back: what a jump, a restore or an ink restore does is the reader's, given
// as callbacks. Main thread; the QML dialog (AnnotationHistorySheet.qml) binds to the row lists.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Quillar/annotations/AnnotationHistoryEntry.h"
#include "Quillar/ink/storage/InkHistoryEntry.h"

namespace quillar {

class AnnotationHistorySheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reader makes the history sheet of the open paper.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString doneLabel READ doneLabel CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString inkSectionTitle READ inkSectionTitle CONSTANT)
    Q_PROPERTY(bool showsEmpty READ showsEmpty NOTIFY rowsChanged)
    // Each row a map: title, kindTitle, pageText, actorLine, summary, enabled, showsRestore, restoreLabel.
    Q_PROPERTY(QVariantList inkRows READ inkRowList NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList annotationRows READ annotationRowList NOTIFY rowsChanged)

public:
    struct Row {
        std::string title;      // the action's title
        std::string kindTitle;  // annotation kind; empty for none and for ink rows
        std::string pageText;   // "p." and the page number from 1; empty without a page
        std::string actorLine;  // actor · medium date, short time
        std::string summary;    // empty when none is shown
        bool enabled = true;    // a tap jumps to the page
        bool showsRestore = false;

        bool operator==(const Row&) const = default;
    };

    struct Callbacks {
        std::function<void(std::int64_t pageIndex)> onJumpToPage;
        std::function<void(const AnnotationHistoryEntry&)> onRestore;          // none: no restore buttons
        std::function<void(const InkHistoryEntry&)> onRestoreInkPrevious;       // none: no ink restore buttons
        std::function<void()> dismiss;
    };

    AnnotationHistorySheetModel(std::vector<AnnotationHistoryEntry> entries, std::vector<InkHistoryEntry> inkEntries,
                                std::set<std::int64_t> inkPagesWithPrevious, Callbacks callbacks,
                                QObject* parent = nullptr);

    // The catalogue title of an ink history action ("history.ink.drew" …).
    static std::string inkActionTitle(InkHistoryAction action);
    // The rows, dates in `locale` (the interface language's).
    static Row annotationRow(const AnnotationHistoryEntry& entry, bool canCallRestore, const std::string& locale);
    static std::vector<Row> inkRows(const std::vector<InkHistoryEntry>& entries,
                                    const std::set<std::int64_t>& pagesWithPrevious, bool canCallRestore,
                                    const std::string& locale);

    const std::vector<Row>& annotationRows() const { return annotationRows_; }
    const std::vector<Row>& inkRowValues() const { return inkRows_; }
    bool showsEmpty() const { return entries_.empty() && inkEntries_.empty(); }
    QString title() const;
    QString doneLabel() const;
    QString emptyText() const;
    QString inkSectionTitle() const;
    QVariantList inkRowList() const;
    QVariantList annotationRowList() const;

    // A tapped annotation row jumps to its page (index from 0) and dismisses; a row without a page does nothing.
    Q_INVOKABLE void tapAnnotationRow(int row);
    Q_INVOKABLE void restoreAnnotation(int row);
    Q_INVOKABLE void tapInkRow(int row);
    Q_INVOKABLE void restoreInk(int row);
    Q_INVOKABLE void done();

signals:
    void rowsChanged();

private:
    std::vector<AnnotationHistoryEntry> entries_;
    std::vector<InkHistoryEntry> inkEntries_;
    std::set<std::int64_t> inkPagesWithPrevious_;
    Callbacks callbacks_;
    std::vector<Row> annotationRows_;
    std::vector<Row> inkRows_;
};

}  // namespace quillar
