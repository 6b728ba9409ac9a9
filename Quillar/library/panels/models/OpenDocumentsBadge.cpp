#include "Quillar/library/panels/models/OpenDocumentsBadge.h"

#include "Quillar/library/panels/OpenDocumentsCountBadgeText.h"

namespace quillar {

QString OpenDocumentsBadge::text(int count) { return QString::fromStdString(countBadgeText(count)); }
bool OpenDocumentsBadge::padded(int count) { return countBadgeIsPadded(count); }
bool OpenDocumentsBadge::shown(int count, bool visible) { return countBadgeIsVisible(count, visible); }

}  // namespace quillar
