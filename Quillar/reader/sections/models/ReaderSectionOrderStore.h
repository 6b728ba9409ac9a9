#pragma once
// The order of the reader's sections, kept across launches under "lexomir.reader.sectionOrder" (absent until the
// first move). One shared store for the process; the reader observes it and its move handler sets it.
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "Quillar/foundation/interface/models/QmlSingleton.h"
#include "Quillar/reader/sections/ReaderSection.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class ReaderSectionOrderStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Raw values, left to right in a left-to-right layout.
    Q_PROPERTY(QStringList order READ orderTexts NOTIFY orderChanged)

public:
    // Reads the stored order; an absent or unusable text gives the default order.
    explicit ReaderSectionOrderStore(QObject* parent = nullptr);

    static ReaderSectionOrderStore& shared() { return sharedInstance<ReaderSectionOrderStore>(); }
    static ReaderSectionOrderStore* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<ReaderSectionOrderStore>(); }

    const std::vector<ReaderSection>& order() const { return order_; }
    QStringList orderTexts() const;
    // Repairs the order; an order equal to the current one changes and writes nothing.
    void setOrder(const std::vector<ReaderSection>& order);
    // The same from QML, with raw values (unknown ones are left out before the repair).
    Q_INVOKABLE void setOrderTexts(const QStringList& order);

signals:
    void orderChanged();

private:
    std::vector<ReaderSection> order_;
};

}  // namespace quillar
