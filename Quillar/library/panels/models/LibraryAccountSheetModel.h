#pragma once
// The account sheet over the Zozudu session: the header subtitle, the sections that show, the account rows, the
// sign-in section's buttons and footer, and the sign-out confirmation with its keep-data, delete-data and cancel
// answers. Every account operation is a call on the session; the two sign-in requests go to the presenter.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "Quillar/library/panels/AccountSheetRows.h"

namespace quillar {

class ZozuduSession;

class LibraryAccountSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY changed)
    Q_PROPERTY(bool showsErrorSection READ showsErrorSection NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool showsAccountsSection READ showsAccountsSection NOTIFY changed)
    // Each row as {id, displayName, secondLine, symbol, isActive}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // "network", "other", "unavailable" or "" (no notice): set by the presenter after a failed sign-in.
    Q_PROPERTY(QString signInNotice READ signInNotice WRITE setSignInNotice NOTIFY changed)
    Q_PROPERTY(QString noticeKey READ noticeKey NOTIFY changed)
    Q_PROPERTY(QString addAccountKey READ addAccountKey NOTIFY changed)
    Q_PROPERTY(QString signInKey READ signInKey NOTIFY changed)
    Q_PROPERTY(QString footerKey READ footerKey NOTIFY changed)
    Q_PROPERTY(bool confirmationPresented READ confirmationPresented NOTIFY changed)
    Q_PROPERTY(QString pendingSignOutID READ pendingSignOutIDText NOTIFY changed)

public:
    // Over the shared session.
    explicit LibraryAccountSheetModel(QObject* parent = nullptr);
    explicit LibraryAccountSheetModel(ZozuduSession& session, QObject* parent = nullptr);

    QString subtitle() const;
    bool isSignedIn() const;
    bool showsErrorSection() const;
    QString errorText() const;
    bool showsAccountsSection() const;
    QVariantList rows() const;
    std::vector<AccountSheetRow> accountRows() const;
    QString signInNotice() const { return signInNotice_; }
    void setSignInNotice(const QString& notice);
    QString noticeKey() const;
    QString addAccountKey() const;
    QString signInKey() const;
    QString footerKey() const;
    bool confirmationPresented() const { return confirmation_.isPresented(); }
    const std::optional<std::string>& pendingSignOutID() const { return confirmation_.pendingSignOutID(); }
    QString pendingSignOutIDText() const { return QString::fromStdString(pendingSignOutID().value_or("")); }

    // A row was chosen: another account becomes the active one; the active row does nothing.
    Q_INVOKABLE void tapRow(const QString& accountID);
    // The row's sign-out (swipe, context menu) and the sign-in section's sign-out of the active account.
    Q_INVOKABLE void askSignOut(const QString& accountID);
    Q_INVOKABLE void askSignOutActive();
    Q_INVOKABLE void keepData();
    Q_INVOKABLE void deleteData();
    // Cancel, and any other way the confirmation closes.
    Q_INVOKABLE void cancelSignOut();
    Q_INVOKABLE void requestSignIn() { emit signInRequested(); }
    Q_INVOKABLE void requestAddAccount() { emit addAccountRequested(); }

signals:
    void changed();
    void signInRequested();
    void addAccountRequested();

private:
    bool offersRetry() const;

    ZozuduSession& session_;
    QString signInNotice_;
    AccountSignOutConfirmation confirmation_;
};

}  // namespace quillar
