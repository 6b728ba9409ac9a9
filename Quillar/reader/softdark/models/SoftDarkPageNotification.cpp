#include "Quillar/reader/softdark/models/SoftDarkPageNotification.h"

#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"

namespace quillar {

std::shared_ptr<SoftDarkPDFPage> SoftDarkPageNotification::page(const Notification& notification) {
    if (const auto* page = std::any_cast<std::shared_ptr<SoftDarkPDFPage>>(&notification.object)) return *page;
    return nullptr;
}

bool SoftDarkPageNotification::isOfDocument(const Notification& notification,
                                            const std::shared_ptr<SoftDarkPDFDocument>& shown) {
    const auto page = SoftDarkPageNotification::page(notification);
    if (!page || !shown) return false;
    const auto document = page->document();
    return document && document == shown;
}

bool SoftDarkPageNotification::isShowing(const std::shared_ptr<SoftDarkPDFDocument>& shown,
                                         const std::shared_ptr<SoftDarkPDFDocument>& document) {
    if (!shown || !document) return false;
    if (shown == document) return true;
    const std::string identity = shown->cacheIdentity();
    return !identity.empty() && identity == document->cacheIdentity();
}

}  // namespace quillar
