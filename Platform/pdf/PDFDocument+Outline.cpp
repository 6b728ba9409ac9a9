#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdf/PDFPageHandle.h"

namespace quillar::platform {

namespace {

// A named destination resolved through the document, released at the end of the scope.
class ResolvedDestination {
public:
    ResolvedDestination(PopplerDocument* document, PopplerDest* destination) : destination_(destination) {
        if (destination && destination->type == POPPLER_DEST_NAMED) {
            owned_ = destination->named_dest ? poppler_document_find_dest(document, destination->named_dest) : nullptr;
            destination_ = owned_;
        }
    }
    ~ResolvedDestination() {
        if (owned_) poppler_dest_free(owned_);
    }
    ResolvedDestination(const ResolvedDestination&) = delete;
    ResolvedDestination& operator=(const ResolvedDestination&) = delete;
    const PopplerDest* get() const { return destination_; }

private:
    PopplerDest* destination_;
    PopplerDest* owned_ = nullptr;
};

class OutlineReader {
public:
    explicit OutlineReader(PDFDocumentState& state) : state_(state) {}

    // The items of one level, from the iterator's position to the level's end.
    std::vector<PDFOutlineItem> readLevel(PopplerIndexIter* iterator, int depth) {
        std::vector<PDFOutlineItem> items;
        do {
            if (count_ >= PDFDocument::maximumOutlineItems) break;
            ++count_;
            items.push_back(readItem(iterator, depth));
        } while (poppler_index_iter_next(iterator));
        return items;
    }

private:
    PDFOutlineItem readItem(PopplerIndexIter* iterator, int depth) {
        PDFOutlineItem item;
        if (PopplerAction* action = poppler_index_iter_get_action(iterator)) {
            if (action->any.title) item.label = action->any.title;
            if (action->type == POPPLER_ACTION_GOTO_DEST) item.destination = destinationOf(action->goto_dest.dest);
            poppler_action_free(action);
        }
        if (depth + 1 < PDFDocument::maximumOutlineDepth) {
            if (PopplerIndexIter* child = poppler_index_iter_get_child(iterator)) {
                item.children = readLevel(child, depth + 1);
                poppler_index_iter_free(child);
            }
        }
        return item;
    }

    std::optional<PDFDestination> destinationOf(PopplerDest* written) const {
        ResolvedDestination resolved(state_.document, written);
        const PopplerDest* destination = resolved.get();
        // poppler numbers pages from 1 and answers 0 for a page the document does not hold.
        int pageCount = poppler_document_get_n_pages(state_.document);
        if (!destination || destination->page_num < 1 || destination->page_num > pageCount) return std::nullopt;
        PDFDestination result{static_cast<std::size_t>(destination->page_num - 1), std::nullopt};
        if (destination->change_left && destination->change_top) {
            // poppler gives the point relative to the crop box's lower left corner.
            PDFPageHandle page(state_, result.pageIndex);
            if (page.get()) {
                Rect crop = popplerCropBox(page.get());
                result.point = Point{destination->left + crop.minX(), destination->top + crop.minY()};
            }
        }
        return result;
    }

    PDFDocumentState& state_;
    std::size_t count_ = 0;
};

}  // namespace

std::vector<PDFOutlineItem> PDFDocument::outline() const {
    std::lock_guard guard(state_->lock);
    PopplerIndexIter* root = poppler_index_iter_new(state_->document);
    if (!root) return {};
    auto items = OutlineReader(*state_).readLevel(root, 0);
    poppler_index_iter_free(root);
    return items;
}

}  // namespace quillar::platform
