#include "Quillar/library/panels/models/LibraryAccountSheetModel.h"

#include <QVariantMap>

#include "Quillar/library/panels/SidebarSignInRules.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

LibraryAccountSheetModel::LibraryAccountSheetModel(QObject* parent)
    : LibraryAccountSheetModel(ZozuduSession::shared(), parent) {}

LibraryAccountSheetModel::LibraryAccountSheetModel(ZozuduSession& session, QObject* parent)
    : QObject(parent), session_(session) {
    connect(&session_, &ZozuduSession::accountsChanged, this, &LibraryAccountSheetModel::changed);
    connect(&session_, &ZozuduSession::authStateChanged, this, &LibraryAccountSheetModel::changed);
}

QString LibraryAccountSheetModel::subtitle() const {
    return QString::fromStdString(accountSheetSubtitle(session_.activeAccountRecord(), session_.statusMessage()));
}

bool LibraryAccountSheetModel::isSignedIn() const { return session_.isSignedIn(); }
bool LibraryAccountSheetModel::showsErrorSection() const { return session_.lastError().has_value(); }
QString LibraryAccountSheetModel::errorText() const { return session_.lastErrorText(); }
bool LibraryAccountSheetModel::showsAccountsSection() const { return !session_.accounts().empty(); }

std::vector<AccountSheetRow> LibraryAccountSheetModel::accountRows() const {
    return accountSheetRows(session_.accounts(), session_.activeAccountRecord());
}

QVariantList LibraryAccountSheetModel::rows() const {
    QVariantList list;
    for (const auto& row : accountRows())
        list.append(QVariantMap{{"id", QString::fromStdString(row.account.id)},
                                {"displayName", QString::fromStdString(row.account.displayName)},
                                {"secondLine", QString::fromStdString(row.secondLine)},
                                {"symbol", QString::fromStdString(row.symbol)},
                                {"isActive", row.isActive}});
    return list;
}

void LibraryAccountSheetModel::setSignInNotice(const QString& notice) {
    if (notice == signInNotice_) return;
    signInNotice_ = notice;
    emit changed();
}

QString LibraryAccountSheetModel::noticeKey() const {
    if (signInNotice_.isEmpty()) return {};
    const auto notice = enumFromRawValue<SignInFailureNotice>(signInNotice_.toStdString());
    return QString::fromUtf8(signInNoticeKey(notice.value_or(SignInFailureNotice::other)));
}

// Trying again is offered after a failure, not where sign-in cannot run at all.
bool LibraryAccountSheetModel::offersRetry() const {
    return !signInNotice_.isEmpty() && signInNotice_ != QStringLiteral("unavailable");
}

QString LibraryAccountSheetModel::addAccountKey() const {
    return offersRetry() ? QStringLiteral("library.sign_in.retry") : QStringLiteral("account.add");
}

QString LibraryAccountSheetModel::signInKey() const {
    return offersRetry() ? QStringLiteral("library.sign_in.retry") : QStringLiteral("account.sign_in_dismiss_first");
}

QString LibraryAccountSheetModel::footerKey() const {
    return isSignedIn() ? QStringLiteral("account.sign_out_vs_remove.footer") : QStringLiteral("account.sign_in_footer");
}

void LibraryAccountSheetModel::tapRow(const QString& accountID) {
    const auto active = session_.activeAccountRecord();
    if (active && active->id == accountID.toStdString()) return;
    session_.switchAccount(accountID.toStdString());
}

void LibraryAccountSheetModel::askSignOut(const QString& accountID) {
    confirmation_.askFor(accountID.toStdString());
    emit changed();
}

void LibraryAccountSheetModel::askSignOutActive() {
    confirmation_.askForActive(session_.activeAccountRecord());
    emit changed();
}

void LibraryAccountSheetModel::keepData() {
    const auto answer = confirmation_.keepData();
    emit changed();
    if (answer.accountID) session_.signOut(*answer.accountID, true);
    else session_.signOutActiveAccount();
}

void LibraryAccountSheetModel::deleteData() {
    const auto accountID = confirmation_.deleteData(session_.activeAccountRecord());
    emit changed();
    if (accountID) session_.removeAccount(*accountID);
}

void LibraryAccountSheetModel::cancelSignOut() {
    if (!confirmation_.isPresented()) return;
    confirmation_.cancel();
    emit changed();
}

}  // namespace quillar
