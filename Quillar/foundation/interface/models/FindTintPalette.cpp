#include "Quillar/foundation/interface/models/FindTintPalette.h"

#include <QPointer>

#include "Platform/defaults/Defaults.h"

namespace quillar {

namespace {

QColor qColor(const RGBA& c) { return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha); }

}  // namespace

FindTintPalette::FindTintPalette(QObject* parent) : QObject(parent) {
    tint_ = storedFindTintColor(platform::Defaults::standard());
    // The defaults report changes on the writer's thread; the palette reloads on its own.
    QPointer<FindTintPalette> self(this);
    observed_ = &platform::Defaults::standard();
    observer_ = observed_->addObserver([self](const std::string& key) {
        if (key != findTintColorKey) return;
        QMetaObject::invokeMethod(
            self, [self] { if (self) self->reload(); }, Qt::QueuedConnection);
    });
}

FindTintPalette::~FindTintPalette() {
    // Tests may swap the shared store; an observer of one that is gone needs no removing.
    if (observed_ == &platform::Defaults::standard()) observed_->removeObserver(observer_);
}

void FindTintPalette::setDark(bool dark) {
    if (dark == dark_) return;
    dark_ = dark;
    emit colorsChanged();
}

QColor FindTintPalette::strongColor() const { return qColor(findTintStrongColor(tint_, dark_)); }
QColor FindTintPalette::fillColor() const { return qColor(findTintFillColor(tint_, dark_)); }

void FindTintPalette::reload() {
    const FindTintColor tint = storedFindTintColor(platform::Defaults::standard());
    if (tint == tint_) return;
    tint_ = tint;
    emit colorsChanged();
}

}  // namespace quillar
