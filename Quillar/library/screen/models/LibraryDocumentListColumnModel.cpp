#include "Quillar/library/screen/models/LibraryDocumentListColumnModel.h"

#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"

namespace quillar {

LibraryDocumentListColumnModel::LibraryDocumentListColumnModel(QObject* parent) : QObject(parent) {}

void LibraryDocumentListColumnModel::setScreen(LibraryScreenModel* screen) {
    if (screen_ == screen) return;
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    screen_ = screen;
    if (screen) {
        connections_.append(connect(screen, &LibraryScreenModel::isSelectingChanged, this, &LibraryDocumentListColumnModel::changed));
        for (auto signal : {&LibraryModel::selectedDocumentIDsChanged, &LibraryModel::collectionFilterChanged,
                            &LibraryModel::collectionsChanged, &LibraryModel::documentsChanged,
                            &LibraryModel::isSwitchingScopeChanged})
            connections_.append(connect(screen->model(), signal, this, &LibraryDocumentListColumnModel::changed));
    }
    emit changed();
}

QString LibraryDocumentListColumnModel::title() const {
    return screen_ ? QString::fromStdString(screen_->flows().listTitle()) : QString();
}

bool LibraryDocumentListColumnModel::showsScopeBanners() const {
    return screen_ && !screen_->model()->isSwitchingScope();
}

CatalogSyncProgress* LibraryDocumentListColumnModel::catalogSyncProgress() const {
    return screen_ ? screen_->model()->catalogSyncProgress() : nullptr;
}

void LibraryDocumentListColumnModel::pullToRefresh() {
    if (!screen_ || isRefreshing_) return;
    isRefreshing_ = true;
    emit isRefreshingChanged();
    QPointer<LibraryDocumentListColumnModel> self(this);
    screen_->flows().pullToRefresh([self] {
        if (!self || !self->isRefreshing_) return;
        self->isRefreshing_ = false;
        emit self->isRefreshingChanged();
    });
}

void LibraryDocumentListColumnModel::noteListOvershoot(double overshoot) {
    if (overshoot >= 0) {
        pullArmed_ = true;
        return;
    }
    if (!pullArmed_ || overshoot > -pullDistance) return;
    pullArmed_ = false;
    pullToRefresh();
}

void LibraryDocumentListColumnModel::submitSearch() {
    if (screen_) screen_->flows().reportFinishedSearch();
}

}  // namespace quillar
