#include "tests/support/HostedQml.h"

#include <QQuickItem>
#include <QQuickWindow>

#include "Quillar/foundation/interface/models/SymbolIcons.h"
#include "tests/support/Screenshot.h"

namespace quillar::test {

HostedQml::HostedQml(const QString& area, const QString& file, const QVariantMap& properties, QSize size) {
    SymbolIcons::useFallbackTheme(false);
    object = engine.create(qmlUrl(area, file), properties, problems);
    if (auto* item = qobject_cast<QQuickItem*>(object.get())) {
        window = hostInWindow(*item, size.width(), size.height());
        showAndSettle(*window);
    }
}

HostedQml::~HostedQml() {
    object.reset();
    window.reset();
}

QObject* HostedQml::find(const QString& name) const { return findObject(object.get(), name); }

QQuickItem* HostedQml::item(const QString& name) const {
    if (auto* found = qobject_cast<QQuickItem*>(find(name))) return found;
    return window ? findItem(window->contentItem(), name) : nullptr;
}

QObject* HostedQml::findInPopup(const QString& popupName, const QString& name) const {
    auto* popup = find(popupName);
    auto* content = popup ? popup->property("contentItem").value<QQuickItem*>() : nullptr;
    return content && content->parentItem() ? findObject(content->parentItem(), name) : nullptr;
}

QPointF HostedQml::centre(const QString& name) const {
    QQuickItem* found = item(name);
    return found ? found->mapToScene(QPointF(found->width() / 2, found->height() / 2)) : QPointF(-1, -1);
}

QString HostedQml::text(const QString& name) const {
    auto* found = find(name);
    return found ? found->property("text").toString() : QString();
}

void HostedQml::screenshots(const QString& name, const std::function<void()>& prepare) {
    saveLightAndDarkScreenshots(*window, name, prepare);
}

void HostedQml::key(int key, Qt::KeyboardModifiers modifiers) { pressKey(*window, key, modifiers); }

QStringList HostedQml::warnings() { return problems + capture.messages() + engine.takeWarnings(); }

}  // namespace quillar::test
