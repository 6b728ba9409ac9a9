#pragma once
// The library screen over the real flows, whose opening operations only record what they were asked, with the
// flows' services made for the test.
#include <memory>
#include <string>
#include <vector>

#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/notes/models/NotesLinkInbox.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/library/screen/LibraryScreenTestSupport.h"

namespace quillar::test {

class OpeningRecordingFlows final : public LibraryFlows {
public:
    using LibraryFlows::LibraryFlows;
    std::vector<std::string> calls;
    std::vector<OpenPaper> presented;

    void openDocument(const RemoteDocument& d, QuillarAnalytics::ReaderVia via) override {
        calls.push_back("open:" + d.id + ":" + QuillarAnalytics::rawValue(via));
    }
    void openDocumentAndWait(const RemoteDocument& d, QuillarAnalytics::ReaderVia via, Done done) override {
        calls.push_back("openAndWait:" + d.id + ":" + QuillarAnalytics::rawValue(via));
        done();
    }
    void presentReader(const OpenPaper& p, QuillarAnalytics::ReaderVia via) override {
        calls.push_back("present:" + p.fileId + ":" + QuillarAnalytics::rawValue(via));
        presented.push_back(p);
    }
};

struct OpeningFlowsWorld : CatalogWorld {
    std::shared_ptr<RecordingScreenNeighbours> neighbours = std::make_shared<RecordingScreenNeighbours>();
    OpenDocumentsSession openDocuments;
    LibraryFlows::Services services;
    OpeningRecordingFlows* flows = nullptr;
    std::unique_ptr<LibraryScreenModel> screen;

    OpeningFlowsWorld() {
        ZozuduSession::shared().resetForTesting();
        NotesLinkInbox::shared().setPending(std::nullopt);
        NotesLinkInbox::shared().setForReader(std::nullopt);
    }
    ~OpeningFlowsWorld() {
        screen.reset();
        ZozuduSession::shared().resetForTesting();
    }
    // Made once the test has set its services.
    LibraryScreenModel& makeScreen() {
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        dependencies.neighbours = neighbours;
        dependencies.makeFlows = [this](LibraryScreenModel& s) {
            auto made = std::make_shared<OpeningRecordingFlows>(s, services);
            flows = made.get();
            return made;
        };
        screen = std::make_unique<LibraryScreenModel>(dependencies);
        return *screen;
    }
    LibraryModel& model() { return *screen->model(); }
};

}  // namespace quillar::test
