#pragma once
// Reading the page out of a soft-dark notification ("SoftDarkPDF.didBlit", "SoftDarkPDF.didRefine"), whose object is
// the page as a std::shared_ptr<SoftDarkPDFPage>, and the two ways its observers match it to what a pane shows.
#include <memory>

#include "Quillar/foundation/concurrency/NotificationCenter.h"

namespace quillar {

class SoftDarkPDFDocument;
class SoftDarkPDFPage;

class SoftDarkPageNotification {
public:
    SoftDarkPageNotification() = delete;

    // The page the notification carries; none when its object is something else.
    static std::shared_ptr<SoftDarkPDFPage> page(const Notification& notification);
    // The page belongs to the very document object shown (the cover and the zoom snapshot wait for their own pages).
    static bool isOfDocument(const Notification& notification, const std::shared_ptr<SoftDarkPDFDocument>& shown);
    // The shown document is the document, or both carry the same non-empty cache identity (a pooled document of the
    // same file prewarmed the page).
    static bool isShowing(const std::shared_ptr<SoftDarkPDFDocument>& shown,
                          const std::shared_ptr<SoftDarkPDFDocument>& document);
};

}  // namespace quillar
