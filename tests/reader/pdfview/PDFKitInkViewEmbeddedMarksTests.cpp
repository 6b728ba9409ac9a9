// The file's own marks that the paper's annotations supersede: hidden on the visible pages by the render pass, on
// the others by the shared queue, and shown again when no annotation supersedes them any more.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "tests/reader/pdfview/PaneAnnotationsFake.h"
#include "tests/support/OwnMarksPDF.h"

using namespace quillar;
using namespace quillar::test;
using Coordinator = PDFKitInkView::Coordinator;
using Names = std::set<std::string>;
using Pages = std::vector<int>;

namespace {

class MarksCoordinator final : public Coordinator {
public:
    Pages redrawn;
    void annotationsChanged(PDFPaneItem& view, int pageIndex) override {
        redrawn.push_back(pageIndex);
        Coordinator::annotationsChanged(view, pageIndex);
    }
};

// Holds the shared queue until released, so that a test sees the pass before the queue's work.
class QueueGate {
public:
    QueueGate() {
        Coordinator::embeddedMarksQueue().async([opened = opened_.get_future().share()] { opened.wait(); });
    }
    ~QueueGate() { release(); }
    void release() {
        if (released_) return;
        released_ = true;
        opened_.set_value();
    }

private:
    std::promise<void> opened_;
    bool released_ = false;
};

void drainQueue() { Coordinator::embeddedMarksQueue().sync([] {}); }

const std::string fileBytes = ownMarksPDF(45, {{0, "quillar-a-p1"},
                                               {0, "quillar-b-p1", "Someone else"},
                                               {0, "quillar-c-p1", "Quillar", true},
                                               {1, "quillar-e-p2"},
                                               {40, "quillar-d-p41"},
                                               {43, "quillar-g-p44"}});

class SupersededMarks : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::setShared(queue);
        SoftDarkPDF::resetForTesting();
        view.setSize(QSizeF(600, 400));
        show(SoftDarkPDFDocument::fromBytes(fileBytes));
        c->annotationDocument = paper;
    }
    void TearDown() override {
        drainQueue();
        c.reset();
        queue->runPending();
        SoftDarkPDF::resetForTesting();
        MainQueue::setShared(nullptr);
    }

    void show(std::shared_ptr<SoftDarkPDFDocument> made) {
        document = made;
        view.setSoftDarkDocument(made);
        c->pdfView = &view;
        c->softDarkDocument = made;
        c->installedIdentity = "paper-1";
    }
    // Whether the file's mark of that name (on its page) is drawn.
    static bool shown(SoftDarkPDFDocument& in, int page, const std::string& name) {
        for (const auto& annotation : in.pdf().page(std::size_t(page)).fileAnnotations())
            if (annotation.name == name) return !annotation.hidden;
        ADD_FAILURE() << "no mark " << name;
        return false;
    }
    bool shown(int page, const std::string& name) const { return shown(*document, page, name); }
    std::set<int> donePages() const {
        std::unique_lock lock(SoftDarkPDF::renderLock());
        return document->marks(lock).hiddenEmbeddedMarkPages;
    }

    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    SoftDarkAwarePDFView view;
    std::shared_ptr<MarksCoordinator> c = std::make_shared<MarksCoordinator>();
    std::shared_ptr<PaneAnnotationsFake> paper = std::make_shared<PaneAnnotationsFake>();
    std::shared_ptr<SoftDarkPDFDocument> document;
};

}  // namespace

TEST_F(SupersededMarks, AnEmptySetChangesNothing) {
    ASSERT_FALSE(view.visiblePages().contains(40));
    c->renderAnnotations(view);
    drainQueue();
    queue->runPending();
    EXPECT_TRUE(shown(0, "quillar-a-p1"));
    EXPECT_TRUE(shown(40, "quillar-d-p41"));
    EXPECT_TRUE(donePages().empty());
    EXPECT_TRUE(c->redrawn.empty());
}

TEST_F(SupersededMarks, VisiblePagesAtOnceTheOthersByTheQueueThenRedrawn) {
    paper->superseded = {"quillar-a-p1", "quillar-b-p1", "quillar-c-p1", "quillar-d-p41"};
    QueueGate gate;
    c->renderAnnotations(view);
    EXPECT_FALSE(shown(0, "quillar-a-p1"));  // before the pass returned
    EXPECT_TRUE(shown(0, "quillar-b-p1"));   // another author's
    EXPECT_FALSE(shown(0, "quillar-c-p1"));  // the file hides it itself
    EXPECT_TRUE(shown(1, "quillar-e-p2"));
    EXPECT_TRUE(shown(40, "quillar-d-p41"));
    EXPECT_EQ(c->redrawn, (Pages{0}));

    gate.release();
    drainQueue();
    EXPECT_FALSE(shown(40, "quillar-d-p41"));
    EXPECT_EQ(c->redrawn, (Pages{0}));  // the refresh waits for the main queue
    queue->runPending();
    EXPECT_EQ(c->redrawn, (Pages{0, 40}));
    EXPECT_EQ(donePages(), (std::set<int>{0, 40}));

    // Every page done for this set: later passes do nothing.
    c->renderAnnotations(view);
    drainQueue();
    queue->runPending();
    EXPECT_EQ(c->redrawn, (Pages{0, 40}));
}

TEST_F(SupersededMarks, ASetChangeStopsTheRunningWorkerAndTheNewPassStartsAfresh) {
    paper->superseded = {"quillar-a-p1", "quillar-d-p41"};
    QueueGate gate;
    c->renderAnnotations(view);
    paper->superseded = {"quillar-a-p1", "quillar-g-p44"};
    c->renderAnnotations(view);
    EXPECT_EQ(donePages(), (std::set<int>{0}));
    gate.release();
    drainQueue();
    queue->runPending();
    EXPECT_TRUE(shown(40, "quillar-d-p41"));  // the first worker stopped
    EXPECT_FALSE(shown(43, "quillar-g-p44"));
    EXPECT_FALSE(shown(0, "quillar-a-p1"));
    EXPECT_EQ(c->redrawn, (Pages{0, 43}));
}

TEST_F(SupersededMarks, AReplacedDocumentIgnoresTheRefresh) {
    paper->superseded = {"quillar-d-p41"};
    const auto first = document;
    QueueGate gate;
    c->renderAnnotations(view);
    show(SoftDarkPDFDocument::fromBytes(fileBytes));  // the same paper again, another document object
    gate.release();
    drainQueue();
    queue->runPending();
    EXPECT_FALSE(shown(*first, 40, "quillar-d-p41"));  // hidden in the document it was asked for
    EXPECT_TRUE(shown(40, "quillar-d-p41"));
    EXPECT_TRUE(c->redrawn.empty());
}

TEST_F(SupersededMarks, MarksThatLeaveTheSetAreShownAgainButNeverTheFilesHiddenOnes) {
    paper->superseded = {"quillar-a-p1", "quillar-c-p1", "quillar-d-p41"};
    c->renderAnnotations(view);
    drainQueue();
    queue->runPending();
    ASSERT_FALSE(shown(40, "quillar-d-p41"));
    c->redrawn.clear();

    paper->superseded = {"quillar-a-p1", "quillar-c-p1"};  // the annotation superseding d was deleted
    c->renderAnnotations(view);
    EXPECT_TRUE(shown(40, "quillar-d-p41"));
    EXPECT_FALSE(shown(0, "quillar-a-p1"));
    EXPECT_EQ(c->redrawn, (Pages{40}));

    paper->superseded = {};
    c->renderAnnotations(view);
    drainQueue();
    queue->runPending();
    EXPECT_TRUE(shown(0, "quillar-a-p1"));
    EXPECT_FALSE(shown(0, "quillar-c-p1"));  // the file's own flag stays
    EXPECT_TRUE(shown(0, "quillar-b-p1"));
    EXPECT_EQ(c->redrawn, (Pages{40, 0}));
    EXPECT_TRUE(donePages().empty());
}
