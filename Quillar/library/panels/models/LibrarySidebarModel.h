#pragma once
// The library sidebar over the library screen: the place picker, the rows of the list (signed in: smart views,
// libraries, collections, tags; signed out: the sign-in card, the sample library's collections and the local PDF
// block), the footer buttons, and what choosing each row does. Every decision is here; the view lays the rows out.
// Main thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <string>
#include <vector>

namespace quillar {

class LibraryScreenModel;
class LocalPDFShelf;

struct LibrarySidebarRow {
    enum class Kind {
        smartView, library, createCollection, collection, tagsEmpty, tagsClear, tag,  // signed in
        notice, signIn, registerHint, sample, allDocuments, localPDFs,                // signed out
        footerText,                                                                   // a section's footer
    };
    static constexpr int tagRowLimit = 40;
    static constexpr double indentPerLevel = 14;

    std::string id;       // unique in the list: "all", "personal", "group:<id>", "collection:<id>", "tag:<text>", …
    Kind kind = Kind::smartView;
    std::string section;  // the section's header text; empty for a section without one
    std::string symbol;
    std::string tint;     // "blue", "secondary", "orange", or a tag palette colour
    std::string title;
    std::optional<std::string> subtitle;
    std::optional<int> count;
    bool isSelected = false;
    bool isEnabled = true;
    bool isBusy = false;  // the sign-in button while an attempt runs
    int depth = 0;
    std::string accessibilityLabel;

    // Choosing the row does something (text rows and the local PDF block do not).
    bool isActionable() const;
    double indent() const { return depth * indentPerLevel; }
    static const char* kindName(Kind kind);
};

class LibrarySidebarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Quillar/library/screen/models/LibraryScreenModel.h")
    Q_MOC_INCLUDE("Quillar/library/import/models/LocalPDFShelf.h")
    Q_PROPERTY(quillar::LibraryScreenModel* screen READ screen WRITE setScreen NOTIFY screenChanged)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY rowsChanged)
    // 0 library, 1 cross-paper search.
    Q_PROPERTY(int place READ place WRITE setPlace NOTIFY placeChanged)
    Q_PROPERTY(QString title READ title NOTIFY placeChanged)
    // Each row as {id, kind, section, sectionStart (the first row under the header), symbol, tint, title, subtitle, count (-1: none), selected, enabled, busy,
    // depth, indent, a11y, actionable}.
    Q_PROPERTY(QVariantList rows READ rowList NOTIFY rowsChanged)
    // The footer buttons as {id, symbol, title, subtitle, a11y, identifier}.
    Q_PROPERTY(QVariantList footerButtons READ footerButtons NOTIFY rowsChanged)
    Q_PROPERTY(bool canPullToRefresh READ canPullToRefresh NOTIFY rowsChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    // The shelf of local PDFs the signed-out list's local PDF block shows.
    Q_PROPERTY(quillar::LocalPDFShelf* localPDFShelf READ localPDFShelf NOTIFY screenChanged)

public:
    explicit LibrarySidebarModel(QObject* parent = nullptr);
    explicit LibrarySidebarModel(LibraryScreenModel& screen, QObject* parent = nullptr);

    LibraryScreenModel* screen() const { return screen_.data(); }
    void setScreen(LibraryScreenModel* screen);
    bool isSignedIn() const;
    int place() const;
    void setPlace(int place);
    QString title() const;

    std::vector<LibrarySidebarRow> rows() const;
    QVariantList rowList() const;
    QVariantList footerButtons() const;
    bool canPullToRefresh() const;
    bool isRefreshing() const { return isRefreshing_; }
    LocalPDFShelf* localPDFShelf() const;

    // Does what choosing the row with this id does; false for a row that does nothing or is disabled now.
    Q_INVOKABLE bool activate(const QString& rowID);
    // "account" or "settings".
    Q_INVOKABLE void pressFooter(const QString& buttonID);
    // Pull to refresh (touch) and Sync now: isRefreshing stays on until the refresh has ended.
    Q_INVOKABLE void refresh();

signals:
    void screenChanged();
    void placeChanged();
    void rowsChanged();
    void isRefreshingChanged();

private:
    void follow();
    void signedInRows(std::vector<LibrarySidebarRow>& rows) const;
    void signedOutRows(std::vector<LibrarySidebarRow>& rows) const;
    void collectionRows(std::vector<LibrarySidebarRow>& rows, const std::string& section) const;

    QPointer<LibraryScreenModel> screen_;
    std::vector<QMetaObject::Connection> connections_;
    bool isRefreshing_ = false;
};

}  // namespace quillar
