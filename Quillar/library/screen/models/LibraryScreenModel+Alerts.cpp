// The library screen's alerts and confirmations: which ones its state asks for, in the order they are attached,
// what each button does and what closing each one clears.
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/screen/OpenFailureRules.h"
#include "Quillar/zozudu/ZozuduProvider.h"

namespace quillar {

namespace {

using Alert = LibraryAlert;
using Role = LibraryAlert::Role;

std::string text(const char* key) { return L10nCatalog::localizedText(key); }

}  // namespace

void LibraryScreenModel::setInterruptedAnalysisFileId(std::optional<std::string> id) {
    assign(interruptedAnalysisFileId_, std::move(id), &LibraryScreenModel::interruptedAnalysisFileIdChanged);
}

void LibraryScreenModel::setDownloadedPaperOffer(std::optional<OpenPaper> paper) {
    if (downloadedPaperOffer_ == paper) return;
    downloadedPaperOffer_ = std::move(paper);
    fieldChanged(&LibraryScreenModel::downloadedPaperOfferChanged);
}

void LibraryScreenModel::setPendingTrashDoc(std::optional<RemoteDocument> document) {
    if (pendingTrashDoc_ == document) return;
    pendingTrashDoc_ = std::move(document);
    fieldChanged(&LibraryScreenModel::pendingTrashDocChanged);
}


std::vector<LibraryAlert> LibraryScreenModel::activeAlerts() {
    std::vector<Alert> alerts;
    QPointer<LibraryScreenModel> screen(this);
    // Every action and dismiss step runs only while the screen lives.
    auto on = [screen](std::function<void(LibraryScreenModel&)> step) {
        return [screen, step = std::move(step)] {
            if (screen) step(*screen);
        };
    };

    if (interruptedAnalysisFileId_) {
        auto clear = on([](LibraryScreenModel& s) { s.setInterruptedAnalysisFileId(std::nullopt); });
        alerts.push_back({Alert::Kind::interruptedAnalysis, text("library.analysis_crash.title"),
                          text("library.analysis_crash.message"), std::nullopt,
                          {{"send", text("library.analysis_crash.send"), Role::defaultAction,
                            on([](LibraryScreenModel& s) {
                                if (auto id = s.interruptedAnalysisFileId_)
                                    s.neighbours_->reportInterruptedAnalysis(*id, [] {});
                                s.setInterruptedAnalysisFileId(std::nullopt);
                            })},
                           {"skip", text("library.analysis_crash.skip"), Role::cancel, clear}},
                          clear});
    }
    if (model_->errorMessage() || importError_) {
        auto clear = on([](LibraryScreenModel& s) {
            s.model_->setErrorMessage(std::nullopt);
            s.setImportError(std::nullopt);
        });
        alerts.push_back({Alert::Kind::error, text("common.error"),
                          model_->errorMessage().value_or(importError_.value_or("")), std::nullopt,
                          {{"ok", text("common.ok"), Role::cancel, clear}}, clear});
    }
    if (showCreateCollection_) {
        Alert::Button ok{"ok", text("common.ok"), Role::defaultAction, on([](LibraryScreenModel& s) {
                             // A blank name would make a nameless collection in the user's library.
                             if (trimmingWhitespaceAndNewlines(s.newCollectionName_).empty()) return;
                             s.model_->createCollection(s.newCollectionName_, s.provider());
                         })};
        ok.needsText = true;
        alerts.push_back({Alert::Kind::createCollection, text("library.org.create_collection"), std::nullopt,
                          Alert::TextField{text("library.org.create_collection_prompt"), newCollectionName_},
                          {{"cancel", text("common.cancel"), Role::cancel, [] {}}, ok},
                          on([](LibraryScreenModel& s) { s.setShowCreateCollection(false); })});
    }
    if (downloadedPaperOffer_) {
        const OpenPaper paper = *downloadedPaperOffer_;
        auto clear = on([](LibraryScreenModel& s) { s.setDownloadedPaperOffer(std::nullopt); });
        const auto title = paper.title.empty() ? text("library.untitled") : paper.title;
        alerts.push_back({Alert::Kind::downloadReady, text("library.download.ready.title"),
                          L10nCatalog::formattedText("library.download.ready.message", {title}), std::nullopt,
                          {{"open", text("library.download.ready.open"), Role::defaultAction,
                            on([paper](LibraryScreenModel& s) {
                                s.setDownloadedPaperOffer(std::nullopt);
                                s.flows_->presentReader(paper, QuillarAnalytics::ReaderVia::library);
                            })},
                           {"later", text("library.download.ready.later"), Role::cancel, clear}},
                          clear});
    }
    if (pendingTrashDoc_) {
        auto clear = on([](LibraryScreenModel& s) { s.setPendingTrashDoc(std::nullopt); });
        alerts.push_back({Alert::Kind::trashOne, text("library.org.move_to_trash"), text("library.org.confirm_trash"),
                          std::nullopt,
                          {{"cancel", text("common.cancel"), Role::cancel, clear},
                           {"trash", text("library.org.move_to_trash"), Role::destructive,
                            on([](LibraryScreenModel& s) {
                                // The document pending when the button is pressed; another path may have cleared it.
                                if (auto document = s.pendingTrashDoc_) s.model_->moveToTrash(*document, s.provider());
                                s.setPendingTrashDoc(std::nullopt);
                            })}},
                          clear});
    }
    if (pendingBulkTrash_) {
        const auto count = static_cast<std::int64_t>(model_->selectedDocuments().size());
        alerts.push_back({Alert::Kind::trashSelection, text("library.org.move_to_trash"),
                          L10nCatalog::formattedText("library.org.bulk.confirm_trash", {count}), std::nullopt,
                          {{"cancel", text("common.cancel"), Role::cancel, [] {}},
                           {"trash", text("library.org.move_to_trash"), Role::destructive,
                            on([](LibraryScreenModel& s) { s.model_->moveSelectionToTrash(s.provider()); })}},
                          on([](LibraryScreenModel& s) { s.setPendingBulkTrash(false); })});
    }
    if (pendingLocalPDFRemoval_) {
        auto clear = on([](LibraryScreenModel& s) { s.setPendingLocalPDFRemoval(std::nullopt); });
        alerts.push_back({Alert::Kind::removeLocalPDF, text("library.local_pdf.remove_short"),
                          flows_->localPDFRemovalMessage(), std::nullopt,
                          {{"cancel", text("common.cancel"), Role::cancel, clear},
                           {"remove", text("library.local_pdf.remove_short"), Role::destructive,
                            on([](LibraryScreenModel& s) {
                                auto taken = s.pendingLocalPDFRemoval_;
                                s.setPendingLocalPDFRemoval(std::nullopt);
                                if (taken) s.flows_->removeLocalPDFs(taken);
                            })}},
                          clear});
    }
    if (localPDFRemovedMessage_) {
        auto clear = on([](LibraryScreenModel& s) { s.setLocalPDFRemovedMessage(std::nullopt); });
        alerts.push_back({Alert::Kind::localPDFRemoved, text("library.local_pdf.removed_title"),
                          *localPDFRemovedMessage_, std::nullopt, {{"ok", text("common.ok"), Role::cancel, clear}},
                          clear});
    }
    if (const auto& failure = model_->pdfTransferFailure()) {
        auto clear = on([](LibraryScreenModel& s) { s.model_->setPDFTransferFailure(std::nullopt); });
        Alert alert{Alert::Kind::transferFailure, flows_->transferFailureTitle(), failure->message, std::nullopt, {},
                    clear};
        auto actionButton = [&](const char* id, const PDFTransferAction& action, Role role) {
            alert.buttons.push_back({id, transferActionTitle(action), role, on([action](LibraryScreenModel& s) {
                                         s.model_->setPDFTransferFailure(std::nullopt);
                                         s.flows_->performTransferAction(action);
                                     })});
        };
        if (failure->action) actionButton("action", *failure->action, Role::defaultAction);
        if (failure->alsoAction) actionButton("alsoAction", *failure->alsoAction, Role::standard);
        alert.buttons.push_back({"ok", text("common.ok"), Role::cancel, clear});
        alerts.push_back(std::move(alert));
    }
    return alerts;
}

}  // namespace quillar
