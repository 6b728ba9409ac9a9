#include "Quillar/library/screen/models/LibraryAlerts.h"

#include <algorithm>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"

namespace quillar {

namespace {

const char* kindName(LibraryAlert::Kind kind) {
    using Kind = LibraryAlert::Kind;
    switch (kind) {
        case Kind::interruptedAnalysis: return "interruptedAnalysis";
        case Kind::error: return "error";
        case Kind::createCollection: return "createCollection";
        case Kind::downloadReady: return "downloadReady";
        case Kind::trashOne: return "trashOne";
        case Kind::trashSelection: return "trashSelection";
        case Kind::removeLocalPDF: return "removeLocalPDF";
        case Kind::localPDFRemoved: return "localPDFRemoved";
        case Kind::transferFailure: return "transferFailure";
    }
    return "";
}

const char* roleName(LibraryAlert::Role role) {
    switch (role) {
        case LibraryAlert::Role::defaultAction: return "default";
        case LibraryAlert::Role::cancel: return "cancel";
        case LibraryAlert::Role::destructive: return "destructive";
        case LibraryAlert::Role::standard: return "standard";
    }
    return "standard";
}

}  // namespace

LibraryAlerts::LibraryAlerts(QObject* parent) : QObject(parent) {}

LibraryAlerts::LibraryAlerts(LibraryScreenModel& screen, QObject* parent) : QObject(parent) { setScreen(&screen); }

void LibraryAlerts::setScreen(LibraryScreenModel* screen) {
    if (screen_ == screen) return;
    for (auto& connection : connections_) disconnect(connection);
    connections_.clear();
    screen_ = screen;
    presented_.reset();
    awaitingClose_ = false;
    follow();
    emit screenChanged();
    update();
}

void LibraryAlerts::follow() {
    if (!screen_) return;
    using S = LibraryScreenModel;
    for (auto signal : {&S::importErrorChanged, &S::interruptedAnalysisFileIdChanged,
                        &S::localPDFRemovedMessageChanged, &S::pendingBulkTrashChanged,
                        &S::pendingLocalPDFRemovalChanged, &S::showCreateCollectionChanged,
                        &S::downloadedPaperOfferChanged, &S::pendingTrashDocChanged})
        connections_.push_back(connect(screen_, signal, this, &LibraryAlerts::update));
    connections_.push_back(connect(screen_, &S::newCollectionNameChanged, this, [this] {
        emit fieldTextChanged();
        emit buttonsChanged();
    }));
    auto* model = screen_->model();
    for (auto signal : {&LibraryModel::errorMessageChanged, &LibraryModel::pdfTransferFailureChanged})
        connections_.push_back(connect(model, signal, this, &LibraryAlerts::update));
}

// Keeps the alert that is up while its state still asks for it; presents the first one due when none is up.
void LibraryAlerts::update() {
    if (!screen_) return;
    auto active = screen_->activeAlerts();
    if (presented_) {
        const auto kind = presented_->kind;
        if (std::ranges::any_of(active, [kind](const LibraryAlert& a) { return a.kind == kind; })) return;
        presented_.reset();
    }
    if (!awaitingClose_ && !active.empty()) presented_ = std::move(active.front());
    emit presentedChanged();
    emit fieldTextChanged();
    emit buttonsChanged();
}

QString LibraryAlerts::kindName() const {
    return presented_ ? QString::fromLatin1(quillar::kindName(presented_->kind)) : QString();
}

QString LibraryAlerts::title() const { return presented_ ? QString::fromStdString(presented_->title) : QString(); }

QString LibraryAlerts::message() const {
    return presented_ && presented_->message ? QString::fromStdString(*presented_->message) : QString();
}

bool LibraryAlerts::hasTextField() const { return presented_ && presented_->textField; }

QString LibraryAlerts::placeholder() const {
    return hasTextField() ? QString::fromStdString(presented_->textField->placeholder) : QString();
}

QString LibraryAlerts::fieldText() const {
    return screen_ ? QString::fromStdString(screen_->newCollectionName()) : QString();
}

void LibraryAlerts::setFieldText(const QString& text) {
    if (screen_) screen_->setNewCollectionName(text.toStdString());
}

bool LibraryAlerts::isButtonEnabled(const LibraryAlert::Button& button) const {
    if (!button.needsText) return true;
    return screen_ && !trimmingWhitespaceAndNewlines(screen_->newCollectionName()).empty();
}

QVariantList LibraryAlerts::buttons() const {
    QVariantList list;
    if (!presented_) return list;
    for (const auto& button : presented_->buttons)
        list.append(QVariantMap{{"id", QString::fromStdString(button.id)},
                                {"title", QString::fromStdString(button.title)},
                                {"role", QString::fromLatin1(roleName(button.role))},
                                {"enabled", isButtonEnabled(button)}});
    return list;
}

void LibraryAlerts::answer(const LibraryAlert::Button* button) {
    // Taken first: the action may change the state the alert was built from.
    auto alert = std::move(*presented_);
    presented_.reset();
    awaitingClose_ = true;
    emit presentedChanged();
    emit buttonsChanged();
    if (button && button->action) button->action();
    if (alert.dismiss) alert.dismiss();
}

bool LibraryAlerts::press(const QString& buttonID) {
    if (!presented_) return false;
    const auto id = buttonID.toStdString();
    const auto& buttons = presented_->buttons;
    const auto found = std::ranges::find(buttons, id, &LibraryAlert::Button::id);
    if (found == buttons.end() || !isButtonEnabled(*found)) return false;
    const auto button = *found;
    answer(&button);
    return true;
}

bool LibraryAlerts::pressDefault() {
    if (!presented_) return false;
    for (const auto& button : presented_->buttons)
        if (button.role == LibraryAlert::Role::defaultAction) return press(QString::fromStdString(button.id));
    return false;
}

void LibraryAlerts::cancel() {
    if (!presented_) return;
    for (const auto& button : presented_->buttons)
        if (button.role == LibraryAlert::Role::cancel) {
            const auto copy = button;
            return answer(&copy);
        }
    answer(nullptr);
}

void LibraryAlerts::dialogClosed() {
    if (!awaitingClose_) return;
    awaitingClose_ = false;
    update();
}

}  // namespace quillar
