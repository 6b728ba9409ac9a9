#include "Quillar/foundation/interface/models/QtApplicationState.h"

#include <QGuiApplication>

#include "Quillar/foundation/transfers/ApplicationState.h"

namespace quillar {

void installQtApplicationState() {
    ApplicationStateSource::install([] {
        switch (QGuiApplication::applicationState()) {
        case Qt::ApplicationActive: return ApplicationState::active;
        case Qt::ApplicationInactive: return ApplicationState::inactive;
        default: return ApplicationState::background;
        }
    });
}

}  // namespace quillar
