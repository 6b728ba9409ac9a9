#include "Quillar/foundation/interface/models/QmlSingleton.h"

#include <QQmlEngine>

namespace quillar {

void keepOwnershipInCpp(QObject* object) { QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership); }

}  // namespace quillar
