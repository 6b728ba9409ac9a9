#pragma once
// The section of local PDFs in the library's document list: the shelf entries whose titles match the search, three
// rows while collapsed when four or more match, an invitation to open a PDF when the shelf is empty and the search
// blank (signed out only), and a count in the header. Made per view, so it starts collapsed each time the section
// appears. Given the library screen, it follows the screen's search text and sign-in and opens through it.
// Main thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

#include "Quillar/library/import/local/LocalPDFShelfEntry.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"

namespace quillar {

class LocalPDFShelf;

class LocalPDFShelfSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillar::LibraryScreenModel* screen READ screen WRITE setScreen NOTIFY screenChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState WRITE setShowsEmptyState NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY changed)
    Q_PROPERTY(bool showsSection READ showsSection NOTIFY changed)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY changed)
    // The number of matching entries in the interface language; empty when none match.
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    // The visible rows as maps {fileId, title, date}: the title ("library.untitled" when empty) and the last-opened
    // date, abbreviated, without time, in the interface language.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool showsEmptyRow READ showsEmptyRow NOTIFY changed)
    Q_PROPERTY(bool showsToggle READ showsToggle NOTIFY changed)
    Q_PROPERTY(QString toggleText READ toggleText NOTIFY changed)

public:
    // Over the application's shelf.
    explicit LocalPDFShelfSectionModel(QObject* parent = nullptr);
    explicit LocalPDFShelfSectionModel(LocalPDFShelf& shelf, QObject* parent = nullptr);

    // What a row and the invitation's button do when no screen is given.
    std::function<void(const LocalPDFShelfEntry&)> onOpen;
    std::function<void()> onOpenPicker;

    LibraryScreenModel* screen() const { return screen_.data(); }
    void setScreen(LibraryScreenModel* screen);
    QString query() const { return query_; }
    void setQuery(const QString& query);
    bool showsEmptyState() const { return showsEmptyState_; }
    void setShowsEmptyState(bool shows);
    bool expanded() const { return expanded_; }
    void setExpanded(bool expanded);

    const std::vector<LocalPDFShelfEntry>& matching() const { return matching_; }
    bool showsSection() const;
    int matchCount() const { return static_cast<int>(matching_.size()); }
    QString countText() const;
    QVariantList rows() const;
    bool showsEmptyRow() const { return matching_.empty(); }
    bool showsToggle() const;
    QString toggleText() const;

    Q_INVOKABLE void open(const QString& fileId);
    Q_INVOKABLE void openPicker();
    Q_INVOKABLE void toggleExpanded() { setExpanded(!expanded_); }

signals:
    void screenChanged();
    void changed();

private:
    void refilter();
    void followScreen();

    LocalPDFShelf* shelf_;
    QPointer<LibraryScreenModel> screen_;
    std::vector<QMetaObject::Connection> screenConnections_;
    QString query_;
    bool showsEmptyState_ = false;
    bool expanded_ = false;
    std::vector<LocalPDFShelfEntry> matching_;
};

}  // namespace quillar
