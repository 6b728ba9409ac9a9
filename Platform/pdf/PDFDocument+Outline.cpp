#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdf/PDFPageHandle.h"

namespace quillar::platform {

namespace {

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

    std::optional<PDFDestination> destinationOf(PopplerDest* written) const { return readDestination(state_, written); }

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
