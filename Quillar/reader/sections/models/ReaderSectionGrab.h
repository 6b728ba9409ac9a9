#pragma once
// What the sections row hands the content of a movable section (never the main section): the row's controller,
// which section it is, whether it is lifted, its spoken label and whether it lies left of the main section on
// screen. The section's header gives it to its grab area and grabber; without one they do nothing.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "Quillar/reader/sections/models/ReaderSectionsController.h"

namespace quillar {

class ReaderSectionGrab : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillar::ReaderSectionsController* controller READ controller WRITE setController NOTIFY changed)
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY changed)
    Q_PROPERTY(bool lifted READ isLifted WRITE setLifted NOTIFY changed)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY changed)
    Q_PROPERTY(bool leftOfMain READ isLeftOfMain WRITE setLeftOfMain NOTIFY changed)
    // The catalogue key naming the accessibility move: to the right for a section left of main.
    Q_PROPERTY(QString moveActionKey READ moveActionKey NOTIFY changed)

public:
    using QObject::QObject;

    ReaderSectionsController* controller() const { return controller_; }
    void setController(ReaderSectionsController* controller);
    QString section() const { return section_; }
    void setSection(const QString& section);
    bool isLifted() const { return lifted_; }
    void setLifted(bool lifted);
    QString label() const { return label_; }
    void setLabel(const QString& label);
    bool isLeftOfMain() const { return leftOfMain_; }
    void setLeftOfMain(bool left);
    QString moveActionKey() const;

    // The accessibility move: the section goes to the far end, away from the side it lies on.
    Q_INVOKABLE void moveToEnd();

signals:
    void changed();

private:
    QPointer<ReaderSectionsController> controller_;
    QString section_;
    bool lifted_ = false;
    QString label_;
    bool leftOfMain_ = false;
};

}  // namespace quillar
