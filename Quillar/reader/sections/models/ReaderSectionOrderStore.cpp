#include "Quillar/reader/sections/models/ReaderSectionOrderStore.h"

#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/reader/sections/ReaderSectionOrderText.h"
#include "Quillar/reader/sections/models/ReaderSectionQt.h"

namespace quillar {

ReaderSectionOrderStore::ReaderSectionOrderStore(QObject* parent)
    : QObject(parent),
      order_(ReaderSectionOrderText::parse(Preferences::readerSectionOrder()).value_or(defaultReaderSectionOrder())) {}

QStringList ReaderSectionOrderStore::orderTexts() const { return sectionTexts(order_); }

void ReaderSectionOrderStore::setOrder(const std::vector<ReaderSection>& order) {
    std::vector<ReaderSection> repaired = ReaderSectionOrderText::normalized(order);
    if (repaired == order_) return;
    order_ = std::move(repaired);
    emit orderChanged();
    Preferences::setReaderSectionOrder(ReaderSectionOrderText::encoded(order_));
}

void ReaderSectionOrderStore::setOrderTexts(const QStringList& order) { setOrder(sectionsFromTexts(order)); }

}  // namespace quillar
