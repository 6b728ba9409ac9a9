#pragma once
// The documents column over the library screen: its title, whether the banners that depend on the scope show (not
// while the scope switches), pull to refresh and the search field's submit.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "Quillar/library/catalog/models/CatalogSyncProgress.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"

namespace quillar {

class LibraryDocumentListColumnModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillar::LibraryScreenModel* screen READ screen WRITE setScreen NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool showsScopeBanners READ showsScopeBanners NOTIFY changed)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    // The library's catalogue sync progress, for the sync banner.
    Q_PROPERTY(quillar::CatalogSyncProgress* catalogSyncProgress READ catalogSyncProgress NOTIFY changed)

public:
    explicit LibraryDocumentListColumnModel(QObject* parent = nullptr);

    LibraryScreenModel* screen() const { return screen_.data(); }
    void setScreen(LibraryScreenModel* screen);
    QString title() const;
    bool showsScopeBanners() const;
    bool isRefreshing() const { return isRefreshing_; }
    CatalogSyncProgress* catalogSyncProgress() const;

    // The list was pulled down past its top: refreshes once at a time; isRefreshing holds until the refresh ends.
    Q_INVOKABLE void pullToRefresh();
    // How far the documents list is pulled past its top (negative) or bottom (positive), as it changes during a
    // drag: going past the pull distance refreshes once; the next pull counts once the list is back at its top.
    Q_INVOKABLE void noteListOvershoot(double overshoot);
    static constexpr double pullDistance = 64;
    Q_INVOKABLE void submitSearch();

signals:
    void changed();
    void isRefreshingChanged();

private:
    QPointer<LibraryScreenModel> screen_;
    QList<QMetaObject::Connection> connections_;
    bool isRefreshing_ = false;
    bool pullArmed_ = true;
};

}  // namespace quillar
