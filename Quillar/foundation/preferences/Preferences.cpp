#include "Quillar/foundation/preferences/Preferences.h"

#include <algorithm>

#include "Quillar/foundation/preferences/PreferenceReads.h"
#include "Quillar/foundation/preferences/UbiquitousPreferences.h"

namespace quillar {

using namespace preference_reads;

namespace {

std::vector<ReaderToolbarTool> toolsOfText(const std::string& text) {
    std::vector<ReaderToolbarTool> tools;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = std::min(text.find(',', start), text.size());
        if (auto tool = readerToolbarToolFromRawValue(std::string_view(text).substr(start, end - start)))
            tools.push_back(*tool);
        start = end + 1;
    }
    return tools;
}

std::string joined(const std::vector<std::string>& pieces) {
    std::string out;
    for (const auto& piece : pieces) {
        if (!out.empty()) out += ',';
        out += piece;
    }
    return out;
}

void setMirroredBool(const char* key, bool value) {
    store().setBool(key, value);
    UbiquitousPreferences::mirrorIfListed(key);
}

template <RawValueEnum E>
void setMirroredEnumeration(const char* key, E value) {
    setEnumeration(key, value);
    UbiquitousPreferences::mirrorIfListed(key);
}

}  // namespace

std::vector<ReaderToolbarTool> Preferences::readerToolbarOrder() {
    return toolsOfText(text(Keys::readerToolbarOrder).value_or(""));
}

void Preferences::setReaderToolbarOrder(const std::vector<ReaderToolbarTool>& tools) {
    std::vector<std::string> raw;
    for (auto tool : tools) raw.emplace_back(rawValue(tool));
    store().setString(Keys::readerToolbarOrder, joined(raw));
    UbiquitousPreferences::mirrorIfListed(Keys::readerToolbarOrder);
}

std::set<ReaderToolbarTool> Preferences::readerToolbarDisabled() {
    auto tools = toolsOfText(text(Keys::readerToolbarDisabled).value_or(""));
    return {tools.begin(), tools.end()};
}

void Preferences::setReaderToolbarDisabled(const std::set<ReaderToolbarTool>& tools) {
    std::vector<std::string> raw;
    for (auto tool : tools) raw.emplace_back(rawValue(tool));
    std::sort(raw.begin(), raw.end());
    store().setString(Keys::readerToolbarDisabled, joined(raw));
    UbiquitousPreferences::mirrorIfListed(Keys::readerToolbarDisabled);
}

ReaderSidebarTab Preferences::readerSidebarTab() { return enumeration(Keys::readerSidebarTab, ReaderSidebarTab::outline); }
void Preferences::setReaderSidebarTab(ReaderSidebarTab tab) { setMirroredEnumeration(Keys::readerSidebarTab, tab); }
void Preferences::setReaderSidebarVisible(bool visible) { setMirroredBool(Keys::readerSidebarVisible, visible); }
void Preferences::setReadingModeSplitPDF(bool split) { setMirroredBool(Keys::readingModeSplitPDF, split); }

DefaultReaderLayoutMode Preferences::defaultReaderLayout() {
    return text(Keys::defaultReaderLayout) == "single" ? DefaultReaderLayoutMode::single : DefaultReaderLayoutMode::dual;
}
void Preferences::setDefaultReaderLayout(DefaultReaderLayoutMode mode) {
    setMirroredEnumeration(Keys::defaultReaderLayout, mode);
}
bool Preferences::darkenPDFPages() { return presentConverts(Keys::darkenPDFPages, false); }

ShelfCardActivationMode Preferences::shelfCardActivation() {
    return text(Keys::shelfCardActivation) == "bothPanes" ? ShelfCardActivationMode::bothPanes
                                                            : ShelfCardActivationMode::activePane;
}
void Preferences::setShelfCardActivation(ShelfCardActivationMode mode) {
    setMirroredEnumeration(Keys::shelfCardActivation, mode);
}

DefaultOpenMode Preferences::defaultOpenMode() {
    return text(Keys::defaultOpenMode) == "reading" ? DefaultOpenMode::reading : DefaultOpenMode::pdf;
}

void Preferences::setDefaultOpenMode(DefaultOpenMode mode) {
    DefaultOpenMode previous = defaultOpenMode();
    setMirroredEnumeration(Keys::defaultOpenMode, mode);
    if (mode != previous) clearLastOpenModes();
}

std::optional<DefaultOpenMode> Preferences::lastOpenMode(const std::string& fileID) {
    auto stored = text(Keys::lastOpenModePrefix + fileID);
    if (!stored) return std::nullopt;
    return enumFromRawValue<DefaultOpenMode>(*stored);
}

void Preferences::setLastOpenMode(DefaultOpenMode mode, const std::string& fileID) {
    if (fileID.empty()) return;
    setEnumeration(Keys::lastOpenModePrefix + fileID, mode);
}

void Preferences::clearLastOpenModes() {
    const std::string prefix = Keys::lastOpenModePrefix;
    for (const auto& [key, value] : store().dictionaryRepresentation())
        if (key.rfind(prefix, 0) == 0) store().remove(key);
}

std::optional<std::int64_t> Preferences::readingModeResumePage(const std::string& fileID) {
    std::string key = Keys::readingModeResumePagePrefix + fileID;
    if (!store().contains(key)) return std::nullopt;
    auto page = store().integerForKey(key);
    if (page < 1) return std::nullopt;
    return page;
}

void Preferences::setReadingModeResumePage(std::int64_t page, const std::string& fileID) {
    store().setInteger(Keys::readingModeResumePagePrefix + fileID, page);
}

QuillarPenColor Preferences::inkPenColor() { return enumeration(Keys::inkPenColor, QuillarPenColor::red); }
void Preferences::setInkPenColor(QuillarPenColor color) { setMirroredEnumeration(Keys::inkPenColor, color); }
QuillarPenWidth Preferences::inkPenWidth() { return enumeration(Keys::inkPenWidth, QuillarPenWidth::medium); }
void Preferences::setInkPenWidth(QuillarPenWidth width) { setMirroredEnumeration(Keys::inkPenWidth, width); }
QuillarPenKind Preferences::inkPenKind() { return enumeration(Keys::inkPenKind, QuillarPenKind::pen); }
void Preferences::setInkPenKind(QuillarPenKind kind) { setMirroredEnumeration(Keys::inkPenKind, kind); }

AnnotationHideOptions Preferences::annotationHideOptions() {
    return AnnotationHideOptions::fromStoredText(text(Keys::annotationHideOptions));
}

void Preferences::setAnnotationHideOptions(AnnotationHideOptions options) {
    store().setString(Keys::annotationHideOptions, options.storedText());
    UbiquitousPreferences::mirrorIfListed(Keys::annotationHideOptions);
}

std::optional<bool> Preferences::defaultInkEnabled() { return optionalBool(Keys::defaultInkEnabled); }
void Preferences::setDefaultInkEnabled(bool enabled) { setMirroredBool(Keys::defaultInkEnabled, enabled); }
void Preferences::setStickyPanelMultiOpen(bool multiOpen) { setMirroredBool(Keys::stickyPanelMultiOpen, multiOpen); }
bool Preferences::readingInkPlacementEnabled() { return presentConverts(Keys::readingInkPlacement, true); }
bool Preferences::handwritingSearchEnabled() { return presentConverts(Keys::handwritingSearchEnabled, true); }
bool Preferences::readingInkZozuduSyncEnabled() { return presentConverts(Keys::readingInkZozuduSync, true); }
void Preferences::setReadingInkZozuduSyncEnabled(bool enabled) { setMirroredBool(Keys::readingInkZozuduSync, enabled); }

std::optional<bool> Preferences::findStickyOnlyDefault() { return optionalBool(Keys::findStickyOnlyDefault); }
void Preferences::setFindStickyOnlyDefault(bool stickyOnly) { setMirroredBool(Keys::findStickyOnlyDefault, stickyOnly); }
FindTintColor Preferences::findTintColor() { return storedFindTintColor(store()); }
void Preferences::setFindTintColor(FindTintColor color) { setEnumeration(Keys::findTintColor, color); }

}  // namespace quillar
