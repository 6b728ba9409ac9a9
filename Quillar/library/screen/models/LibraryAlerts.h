#pragma once
// The library screen's alerts as one dialog shows them: the first alert the screen's state asks for is presented;
// when it is answered (a button, Return for the default one, Escape for the cancel one) its action and dismiss
// step run, and the next alert due is presented once the dialog has closed. An alert whose state is cleared
// elsewhere while it is up goes away. Main thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

#include "Quillar/library/screen/LibraryAlert.h"

namespace quillar {

class LibraryScreenModel;

class LibraryAlerts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Quillar/library/screen/models/LibraryScreenModel.h")
    Q_PROPERTY(quillar::LibraryScreenModel* screen READ screen WRITE setScreen NOTIFY screenChanged)
    Q_PROPERTY(bool isPresented READ isPresented NOTIFY presentedChanged)
    Q_PROPERTY(QString kind READ kindName NOTIFY presentedChanged)
    Q_PROPERTY(QString title READ title NOTIFY presentedChanged)
    Q_PROPERTY(QString message READ message NOTIFY presentedChanged)
    Q_PROPERTY(bool hasTextField READ hasTextField NOTIFY presentedChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY presentedChanged)
    // The text field's text: the screen's new collection name.
    Q_PROPERTY(QString fieldText READ fieldText WRITE setFieldText NOTIFY fieldTextChanged)
    // Each button as {id, title, role ("default", "cancel", "destructive", "standard"), enabled}.
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY buttonsChanged)

public:
    explicit LibraryAlerts(QObject* parent = nullptr);
    explicit LibraryAlerts(LibraryScreenModel& screen, QObject* parent = nullptr);

    LibraryScreenModel* screen() const { return screen_.data(); }
    void setScreen(LibraryScreenModel* screen);

    const std::optional<LibraryAlert>& presented() const { return presented_; }
    bool isPresented() const { return presented_.has_value(); }
    QString kindName() const;
    QString title() const;
    QString message() const;
    bool hasTextField() const;
    QString placeholder() const;
    QString fieldText() const;
    void setFieldText(const QString& text);
    QVariantList buttons() const;
    bool isButtonEnabled(const LibraryAlert::Button& button) const;

    // Runs the button's action, then the alert's dismiss step; false when no alert is up or the button is disabled.
    Q_INVOKABLE bool press(const QString& buttonID);
    // Return: the default button, when there is one and it is enabled.
    Q_INVOKABLE bool pressDefault();
    // Escape or closing the dialog otherwise: the cancel button's action when there is one, then the dismiss step.
    Q_INVOKABLE void cancel();
    // The dialog has finished closing: the next alert due is presented.
    Q_INVOKABLE void dialogClosed();

signals:
    void screenChanged();
    void presentedChanged();
    void fieldTextChanged();
    void buttonsChanged();

private:
    void follow();
    void update();
    void answer(const LibraryAlert::Button* button);

    QPointer<LibraryScreenModel> screen_;
    std::vector<QMetaObject::Connection> connections_;
    std::optional<LibraryAlert> presented_;
    bool awaitingClose_ = false;
};

}  // namespace quillar
