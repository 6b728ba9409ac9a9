#pragma once
// Whether a secondary screen is presented in a modal card, in two forms: a flag (shown while true), or an item
// (shown while one is set; the sheet's content gets it). Dismissing writes false: in the item form that clears the
// item, and asking to show does nothing, because only setting an item shows the sheet.
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quillar {

class FormSheetCover : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool itemForm READ itemForm WRITE setItemForm NOTIFY shownChanged)
    Q_PROPERTY(bool presented READ presented WRITE setPresented NOTIFY shownChanged)
    Q_PROPERTY(QVariant item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)

public:
    using QObject::QObject;

    bool itemForm() const { return itemForm_; }
    void setItemForm(bool itemForm);
    bool presented() const { return presented_; }
    void setPresented(bool presented);
    QVariant item() const { return item_; }
    void setItem(const QVariant& item);

    bool isShown() const { return itemForm_ ? item_.isValid() && !item_.isNull() : presented_; }
    // What the sheet's chrome writes: false dismisses; true shows only in the flag form.
    void setShown(bool shown);
    Q_INVOKABLE void dismiss() { setShown(false); }

signals:
    void shownChanged();
    void itemChanged();
    // After the sheet went away, however it was dismissed.
    void dismissed();

private:
    template <typename Change>
    void changeShown(Change change);

    bool itemForm_ = false;
    bool presented_ = false;
    QVariant item_;
};

}  // namespace quillar
