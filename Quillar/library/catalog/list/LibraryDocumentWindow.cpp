#include "Quillar/library/catalog/list/LibraryDocumentWindow.h"

#include <limits>

namespace quillar {

int LibraryDocumentWindow::limit(const std::optional<Key>& key) const { return key == key_ ? limit_ : pageSize; }

void LibraryDocumentWindow::grow(const std::optional<Key>& key, int shownCount) {
    if (shownCount != limit(key)) return;
    if (shownCount > std::numeric_limits<int>::max() - pageSize) return;
    key_ = key;
    limit_ = shownCount + pageSize;
}

}  // namespace quillar
