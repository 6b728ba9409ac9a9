#pragma once
// The find highlight colours for the current choice ("lexomir.findTintColor") and appearance. They follow a changed
// choice and a switch between light and dark without the views that use them being rebuilt.
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstdint>

#include "Quillar/foundation/preferences/FindTintColor.h"

namespace quillar::platform {
class Defaults;
}

namespace quillar {

class FindTintPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY colorsChanged)
    Q_PROPERTY(QString tint READ tint NOTIFY colorsChanged)
    Q_PROPERTY(QColor strongColor READ strongColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor fillColor READ fillColor NOTIFY colorsChanged)

public:
    explicit FindTintPalette(QObject* parent = nullptr);
    ~FindTintPalette() override;

    bool dark() const { return dark_; }
    void setDark(bool dark);
    QString tint() const { return QString::fromStdString(rawValue(tint_)); }
    QColor strongColor() const;
    QColor fillColor() const;

signals:
    void colorsChanged();

private:
    void reload();

    bool dark_ = false;
    FindTintColor tint_ = FindTintColor::red;
    platform::Defaults* observed_ = nullptr;
    std::uint64_t observer_ = 0;
};

}  // namespace quillar
