// Reads where paint lands on a page: the bounding box of every painted path, image and form, and whether the clip in
// force hides it. Nothing is rendered; line widths, colours and text are ignored.
#include "Quillar/structure/figures/PDFFigureRegionDetector.h"

#include "Platform/pdfcontent/PDFContentError.h"
#include "Platform/pdfcontent/PDFContentPage.h"
#include "Platform/pdfcontent/PDFContentStream.h"

#include <cmath>
#include <exception>
#include <memory>

namespace quillar::PDFFigureRegionDetector {

using platform::PDFContentObject;
using platform::PDFContentOperandStack;
using platform::PDFContentStream;

namespace {

double popNumberOrZero(PDFContentOperandStack& operands) {
    if (auto number = operands.popNumber()) return *number;
    operands.popObject();
    return 0;
}

Point popPoint(PDFContentOperandStack& operands) {
    double y = popNumberOrZero(operands);
    double x = popNumberOrZero(operands);
    return {x, y};
}

// Numbers of an array entry with exactly `count` elements (non-numbers read 0); none for any other entry.
std::optional<std::vector<double>> numberArray(const PDFContentObject& dictionary, std::string_view key,
                                               std::size_t count) {
    auto array = dictionary.array(key);
    if (!array || array->count() != count) return std::nullopt;
    std::vector<double> values;
    for (std::size_t i = 0; i < count; ++i) values.push_back(array->at(i).numberValue().value_or(0));
    return values;
}

// Running bounds of the current path in page space; a non-finite point poisons them.
struct PathBounds {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    bool finite = true;

    void add(Point p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) finite = false;
        if (!any) {
            minX = maxX = p.x;
            minY = maxY = p.y;
            any = true;
            return;
        }
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    Rect rect() const {
        if (!any) return Rect::null();
        if (!finite) return Rect(NAN, NAN, NAN, NAN);
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }
};

// The clip test: touching the clip's edge counts as visible; nothing is visible under the null clip.
bool missesClip(const Rect& rect, const Rect& clip) {
    if (clip.isInfinite()) return false;
    if (clip.isNull()) return true;
    return !rect.intersects(clip);
}

Rect overlapWithClip(const Rect& rect, const Rect& clip) {
    if (clip.isInfinite()) return rect.standardized();
    return rect.intersection(clip);
}

struct PendingForm {
    PDFContentObject stream;
    Affine transform;
    Rect clip;
    PDFContentObject resources;
    std::vector<PDFContentObject> enclosing;
};

class FigureScanState final : public platform::PDFContentOperatorHandler {
public:
    PaintOps scan(const platform::PDFContentPage& page) {
        // Resources inherited from the page tree count as the page's own.
        resources_ = page.resources();
        PDFContentStream pageStream = PDFContentStream::ofPage(page);
        pageStream_ = &pageStream;
        contentStream_ = &pageStream;
        pageStream.scan(*this);
        // Forms deferred while draining are appended and drained too.
        for (std::size_t i = 0; i < pending_.size() && !stopped_; ++i) {
            PendingForm entry = pending_[i];
            ctm_ = Affine::identity();
            ctmStack_.clear();
            clipStack_.clear();
            path_ = PathBounds{};
            clipPending_ = false;
            resources_ = entry.resources;
            contentStream_ = &pageStream;
            formDepth_ = 0;
            activeForms_.clear();
            enclosingForms_ = entry.enclosing;
            scanForm(entry.stream, entry.transform, entry.clip);
        }
        pending_.clear();
        return std::move(paint_);
    }

    bool handleOperator(std::string_view name, PDFContentOperandStack& operands) override {
        if (stopped_) return false;
        if (++operatorsRead_ > operatorLimit) return stop();
        if (name.empty()) return true;
        switch (name[0]) {
        case 'q':
            if (name == "q") {
                ctmStack_.push_back(ctm_);
                clipStack_.push_back(clip_);
            }
            break;
        case 'Q':
            if (name == "Q") {
                if (!ctmStack_.empty()) {
                    ctm_ = ctmStack_.back();
                    ctmStack_.pop_back();
                }
                if (!clipStack_.empty()) {
                    clip_ = clipStack_.back();
                    clipStack_.pop_back();
                }
            }
            break;
        case 'c':
            if (name == "cm") {
                concatenateMatrix(ctm_, operands);
            } else if (name == "c") {
                Point end = popPoint(operands), second = popPoint(operands), first = popPoint(operands);
                addPoint(end);
                addPoint(second);
                addPoint(first);
            }
            break;
        case 'm':
        case 'l':
            if (name.size() == 1) addPoint(popPoint(operands));
            break;
        case 'v':
        case 'y':
            if (name.size() == 1) {
                Point end = popPoint(operands), control = popPoint(operands);
                addPoint(end);
                addPoint(control);
            }
            break;
        case 'r':
            if (name == "re") {
                double h = popNumberOrZero(operands), w = popNumberOrZero(operands);
                Point p = popPoint(operands);
                addPoint(p);
                addPoint({p.x + w, p.y});
                addPoint({p.x, p.y + h});
                addPoint({p.x + w, p.y + h});
            }
            break;
        case 'n':
            if (name == "n") endPath(path_.rect());
            break;
        case 'W':
            if (name == "W" || name == "W*") clipPending_ = true;
            break;
        case 'D':
            if (name == "Do") drawXObject(operands);
            break;
        default:
            break;
        }
        if (isPaint(name)) {
            if (path_.any) {
                Rect bounds = path_.rect();
                record(bounds);
                endPath(bounds);
            } else {
                clipPending_ = false;
            }
        }
        return !stopped_;
    }

private:
    static bool isPaint(std::string_view name) {
        return name == "S" || name == "s" || name == "f" || name == "F" || name == "f*" || name == "B" ||
               name == "B*" || name == "b" || name == "b*";
    }

    bool stop() {
        stopped_ = true;
        return false;
    }

    void addPoint(Point p) { path_.add(ctm_.apply(p)); }

    void record(const Rect& rect) {
        if (paint_.rects.size() >= paintLimit) {
            stop();
            return;
        }
        paint_.rects.push_back(rect);
        paint_.hidden.push_back(missesClip(rect, clip_));
    }

    void endPath(const Rect& rect) {
        // A clip path with non-finite points leaves the clip as it was rather than poisoning every later test.
        if (clipPending_ && !rect.isNull() && std::isfinite(rect.origin.x) && std::isfinite(rect.size.width)) {
            clip_ = overlapWithClip(rect, clip_);
        }
        clipPending_ = false;
        path_ = PathBounds{};
    }

    void drawXObject(PDFContentOperandStack& operands) {
        auto name = operands.popName();
        if (!name || resources_.isNull()) return;
        auto xobjects = resources_.dictionary("XObject");
        if (!xobjects) return;
        auto object = xobjects->stream(*name);
        if (!object) return;
        PDFContentObject dictionary = object->streamDictionary();
        auto subtype = dictionary.name("Subtype");
        if (subtype == "Image") {
            PathBounds corners;
            for (Point p : {Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}}) corners.add(ctm_.apply(p));
            record(corners.rect());
        } else if (subtype == "Form") {
            auto box = numberArray(dictionary, "BBox", 4);
            if (!box) return;
            Affine transform = ctm_;
            if (auto m = numberArray(dictionary, "Matrix", 6)) {
                transform = Affine{(*m)[0], (*m)[1], (*m)[2], (*m)[3], (*m)[4], (*m)[5]}.concatenating(ctm_);
            }
            const auto& b = *box;
            PathBounds corners;
            for (Point p : {Point{b[0], b[1]}, Point{b[2], b[1]}, Point{b[0], b[3]}, Point{b[2], b[3]}}) {
                corners.add(transform.apply(p));
            }
            Rect bounds = corners.rect();
            record(bounds);
            if (stopped_) return;
            scanForm(*object, transform, overlapWithClip(bounds, clip_));
        }
    }

    static bool holds(const std::vector<PDFContentObject>& forms, const PDFContentObject& form) {
        for (const auto& open : forms) {
            if (open.isSameObjectAs(form)) return true;
        }
        return false;
    }

    void scanForm(const PDFContentObject& form, const Affine& transform, const Rect& clip) {
        if (contentStream_ == nullptr || stopped_) return;
        // A form never scans itself through its own descendants.
        if (holds(activeForms_, form) || holds(enclosingForms_, form)) return;
        if (++formsDrawn_ > formDrawLimit) {
            stop();
            return;
        }
        if (formDepth_ >= formNestingLimit) {
            if (queuedForms_ >= deferredFormLimit) return;
            ++queuedForms_;
            std::vector<PDFContentObject> enclosing = enclosingForms_;
            enclosing.insert(enclosing.end(), activeForms_.begin(), activeForms_.end());
            pending_.push_back({form, transform, clip, resources_, std::move(enclosing)});
            return;
        }
        PDFContentObject formResources;
        if (auto own = form.streamDictionary().dictionary("Resources")) {
            formResources = *own;
        } else if (!resources_.isNull()) {
            formResources = resources_;
        } else {
            return;
        }

        Affine savedCtm = ctm_;
        std::vector<Affine> savedCtmStack = std::move(ctmStack_);
        Rect savedClip = clip_;
        std::vector<Rect> savedClipStack = std::move(clipStack_);
        bool savedClipPending = clipPending_;
        PDFContentObject savedResources = resources_;
        PathBounds savedPath = path_;

        resources_ = formResources;
        ctm_ = transform;
        clip_ = clip;
        ctmStack_.clear();
        clipStack_.clear();
        path_ = PathBounds{};
        clipPending_ = false;
        ++formDepth_;
        activeForms_.push_back(form);

        const PDFContentStream* parent = contentStream_;
        PDFContentStream stream = PDFContentStream::ofForm(form, formResources, parent);
        contentStream_ = &stream;
        try {
            stream.scan(*this);
        } catch (const std::exception&) {
            // A form whose stream cannot be read draws nothing more; the page goes on.
        }
        contentStream_ = parent;

        activeForms_.pop_back();
        --formDepth_;
        ctm_ = savedCtm;
        ctmStack_ = std::move(savedCtmStack);
        clip_ = savedClip;
        clipStack_ = std::move(savedClipStack);
        clipPending_ = savedClipPending;
        resources_ = savedResources;
        path_ = savedPath;
    }

    Affine ctm_ = Affine::identity();
    std::vector<Affine> ctmStack_;
    Rect clip_ = Rect::infinite();
    std::vector<Rect> clipStack_;
    bool clipPending_ = false;
    PathBounds path_;
    PaintOps paint_;
    PDFContentObject resources_;
    const PDFContentStream* pageStream_ = nullptr;
    const PDFContentStream* contentStream_ = nullptr;
    int formDepth_ = 0;
    std::vector<PDFContentObject> activeForms_;
    std::vector<PDFContentObject> enclosingForms_;
    std::vector<PendingForm> pending_;
    std::size_t queuedForms_ = 0;
    std::size_t formsDrawn_ = 0;
    std::size_t operatorsRead_ = 0;
    bool stopped_ = false;
};

}  // namespace

void concatenateMatrix(Affine& ctm, PDFContentOperandStack& operands) {
    double f = popNumberOrZero(operands), e = popNumberOrZero(operands), d = popNumberOrZero(operands);
    double c = popNumberOrZero(operands), b = popNumberOrZero(operands), a = popNumberOrZero(operands);
    ctm = Affine{a, b, c, d, e, f}.concatenating(ctm);
}

Rect boundingRect(const std::vector<Point>& points) {
    PathBounds bounds;
    for (Point p : points) bounds.add(p);
    return bounds.rect();
}

PaintOps scanPageContent(const platform::PDFContentPage& page) {
    FigureScanState state;
    try {
        return state.scan(page);
    } catch (const std::exception&) {
        // A page whose content cannot be read leaves no paint.
        return {};
    }
}

}  // namespace quillar::PDFFigureRegionDetector
