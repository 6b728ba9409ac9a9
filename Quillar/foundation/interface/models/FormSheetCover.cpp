#include "Quillar/foundation/interface/models/FormSheetCover.h"

namespace quillar {

template <typename Change>
void FormSheetCover::changeShown(Change change) {
    const bool wasShown = isShown();
    change();
    if (wasShown == isShown()) return;
    emit shownChanged();
    if (wasShown) emit dismissed();
}

void FormSheetCover::setItemForm(bool itemForm) {
    if (itemForm == itemForm_) return;
    changeShown([&] { itemForm_ = itemForm; });
}

void FormSheetCover::setPresented(bool presented) {
    if (presented == presented_) return;
    changeShown([&] { presented_ = presented; });
}

void FormSheetCover::setItem(const QVariant& item) {
    if (item == item_) return;
    changeShown([&] { item_ = item; });
    emit itemChanged();
}

void FormSheetCover::setShown(bool shown) {
    if (!itemForm_) return setPresented(shown);
    if (!shown) setItem(QVariant());
}

}  // namespace quillar
