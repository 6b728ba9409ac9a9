#include "Quillar/sync/PDFAttachmentChoiceStore.h"

#include <algorithm>
#include <mutex>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/records/RecordJSON.h"
#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {

constexpr auto recordFields(std::type_identity<PDFAttachmentChoice>) {
    using R = PDFAttachmentChoice;
    return std::tuple{recordField("attachmentKey", &R::attachmentKey),
                      recordField("title", &R::title),
                      recordField("fileName", &R::fileName),
                      recordField("filehash", &R::filehash),
                      recordField("linkMode", &R::linkMode),
                      recordField("path", &R::path),
                      recordField("mtime", &R::mtime),
                      recordField("inZFS", &R::inZFS),
                      recordField<ReferenceDateCoding>("updatedAt", &R::updatedAt)};
}

namespace {

std::mutex sharedMutex;
std::shared_ptr<PDFAttachmentChoiceStore> sharedStore;

// A stored payload is small (200 choices); anything far larger is not one.
constexpr std::size_t maximumPayloadBytes = 1 << 20;

}  // namespace

PDFAttachmentChoiceStore::PDFAttachmentChoiceStore(Sources sources) : sources_(std::move(sources)) {}

PDFAttachmentChoiceStore& PDFAttachmentChoiceStore::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedStore)
        sharedStore = std::make_shared<PDFAttachmentChoiceStore>(
            Sources{nullptr, [] { return AccountDataRoot::activeAccountID(); }, [] { return Clock::shared().now(); },
                    [] { return true; }});
    return *sharedStore;
}

void PDFAttachmentChoiceStore::setSharedForTesting(std::shared_ptr<PDFAttachmentChoiceStore> store) {
    std::lock_guard lock(sharedMutex);
    sharedStore = std::move(store);
}

std::string PDFAttachmentChoiceStore::paperKey(const std::string& itemKey, const std::optional<std::string>& groupID) {
    if (groupID) {
        auto group = trimmingWhitespaceAndNewlines(*groupID);
        if (!group.empty()) return "g" + group + ":" + itemKey;
    }
    return itemKey;
}

std::string PDFAttachmentChoiceStore::defaultsKey() const {
    auto account = sources_.accountID ? sources_.accountID() : std::nullopt;
    return "lexomir.pdfAttachmentChoice." + (account && !account->empty() ? *account : std::string("signedOut"));
}

platform::Defaults& PDFAttachmentChoiceStore::defaults() const {
    return sources_.defaults ? *sources_.defaults : platform::Defaults::standard();
}

PDFAttachmentChoiceStore::Papers PDFAttachmentChoiceStore::loadPapers() const {
    auto data = defaults().dataForKey(defaultsKey());
    if (!data || data->bytes.size() > maximumPayloadBytes) return {};
    try {
        const auto payload = JSON::parse(data->bytes.begin(), data->bytes.end());
        if (!payload.is_object() || payload.value("version", JSON()) != JSON(1)) return {};
        Papers papers;
        for (const auto& [key, value] : payload.at("papers").items())
            papers.emplace(key, decodeRecordJSON<PDFAttachmentChoice>(value.dump()));
        return papers;
    } catch (const std::exception&) {
        return {};
    }
}

void PDFAttachmentChoiceStore::savePapers(Papers papers) {
    if (papers.size() > maximumPapers) {
        std::vector<std::pair<std::string, PDFAttachmentChoice>> entries(papers.begin(), papers.end());
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            if (a.second.updatedAt != b.second.updatedAt) return a.second.updatedAt > b.second.updatedAt;
            return a.first < b.first;
        });
        entries.resize(maximumPapers);
        papers = Papers(entries.begin(), entries.end());
    }
    std::string bytes;
    try {
        OrderedJSON payload = OrderedJSON::object();
        payload["version"] = 1;
        OrderedJSON object = OrderedJSON::object();
        for (const auto& [key, choice] : papers) object[key] = OrderedJSON::parse(encodeRecordJSON(choice));
        payload["papers"] = std::move(object);
        bytes = payload.dump();
    } catch (const std::exception&) {
        return;  // nothing is written when encoding fails
    }
    defaults().set(defaultsKey(), platform::PropertyData{std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
}

std::optional<PDFAttachmentChoice> PDFAttachmentChoiceStore::choice(const RemoteDocument& document) const {
    if (!enabled()) return std::nullopt;
    const auto papers = loadPapers();
    auto found = papers.find(paperKey(document.id, document.groupID));
    if (found == papers.end()) return std::nullopt;
    return found->second;
}

PDFAttachmentChoice PDFAttachmentChoiceStore::choiceFrom(const RemoteFile& file, TimePoint updatedAt) const {
    return PDFAttachmentChoice{file.id,     file.title, file.fileName, file.filehash, file.linkMode,
                               file.path,   file.mtime, file.inZFS,    updatedAt};
}

void PDFAttachmentChoiceStore::record(const RemoteFile& file, const std::string& itemKey,
                                      const std::optional<std::string>& groupID) {
    if (!enabled()) return;
    auto papers = loadPapers();
    papers[paperKey(itemKey, groupID)] = choiceFrom(file, sources_.now());
    savePapers(std::move(papers));
}

void PDFAttachmentChoiceStore::reconcile(const std::vector<RemoteFile>& list, const std::string& itemKey,
                                         const std::optional<std::string>& groupID) {
    if (!enabled()) return;
    auto papers = loadPapers();
    const auto key = paperKey(itemKey, groupID);
    auto stored = papers.find(key);
    if (stored == papers.end()) return;
    auto entry = std::find_if(list.begin(), list.end(),
                              [&](const RemoteFile& file) { return file.id == stored->second.attachmentKey; });
    if (entry == list.end()) {
        DiagnosticsLog::append("pdf-choice", "forgot · the chosen PDF is gone paper=" + key +
                                                 " attachment=" + stored->second.attachmentKey);
        papers.erase(stored);
        savePapers(std::move(papers));
        return;
    }
    auto refreshed = choiceFrom(*entry, stored->second.updatedAt);
    if (refreshed == stored->second) return;
    refreshed.updatedAt = sources_.now();
    stored->second = std::move(refreshed);
    savePapers(std::move(papers));
}

}  // namespace quillar
