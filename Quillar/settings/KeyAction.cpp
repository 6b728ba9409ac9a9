#include "Quillar/settings/KeyAction.h"

#include <stdexcept>

namespace quillar {

namespace {

KeyChord command(std::string key, bool shift = false) { return KeyChord{std::move(key), true, shift}; }
KeyChord control(std::string key, bool shift = false) { return KeyChord{std::move(key), false, shift, false, true}; }
KeyChord plain(std::string key) { return KeyChord{std::move(key)}; }

}  // namespace

const std::vector<KeyActionSpec>& keyActionSpecs() {
    using A = KeyAction;
    using S = KeyScope;
    static const std::vector<KeyActionSpec> specs{
        {A::searchLibrary, "searchLibrary", "window.searchLibrary", "keys.searchLibrary", S::app, {command("K")},
         {command("L")}},
        {A::toggleSidebar, "toggleSidebar", "window.toggleLibrary", "library.a11y.sidebar_toggle", S::app,
         {command("B")}, {}},
        {A::openSettings, "openSettings", "window.settings", "library.a11y.settings", S::app, {command(",")}, {}},
        {A::openFile, "openFile", "window.openFile", "keys.openFile", S::app, {command("O")}, {}},
        {A::openDocuments, "openDocuments", "window.openDocuments", "reader.a11y.open_documents", S::app,
         {command("O", true)}, {}},
        {A::toggleTheme, "toggleTheme", "window.theme", "themes.toolbar.a11y", S::app, {command("T", true)}, {}},
        {A::toggleThemeView, "toggleThemeView", "companion.outline", "keys.theme.toggleView", S::app,
         {command("L", true)}, {}},
        {A::nextPaper, "nextPaper", "window.nextPaper", "keys.nextPaper", S::app, {control("⇥")},
         {control("Page Down")}},
        {A::previousPaper, "previousPaper", "window.previousPaper", "keys.previousPaper", S::app,
         {control("⇥", true)}, {control("Page Up")}},
        {A::libraryOpen, "libraryOpen", "library.open", "keys.open", S::library, {plain("↩")}, {}},
        {A::addPDF, "addPDF", "window.addPdf", "library.a11y.add_pdf_zozudu", S::library, {command("M", true)}, {}},
        {A::highlight, "highlight", "paper.highlight", "keys.highlight", S::paper, {plain("H")}, {}},
        {A::underline, "underline", "paper.underline", "keys.underline", S::paper, {plain("U")}, {}},
    };
    return specs;
}

const KeyActionSpec& keyActionSpec(KeyAction action) {
    for (const auto& spec : keyActionSpecs())
        if (spec.action == action) return spec;
    throw std::logic_error("unlisted key action");
}

std::optional<KeyAction> keyActionFromRawValue(const std::string& rawValue) {
    for (const auto& spec : keyActionSpecs())
        if (spec.rawValue == rawValue) return spec.action;
    return std::nullopt;
}

std::optional<KeyAction> keyActionFromID(const std::string& id) {
    for (const auto& spec : keyActionSpecs())
        if (spec.id == id) return spec.action;
    return std::nullopt;
}

std::vector<KeyChord> builtInChords(KeyAction action) {
    const auto& spec = keyActionSpec(action);
    auto chords = spec.defaultChords;
    chords.insert(chords.end(), spec.aliasChords.begin(), spec.aliasChords.end());
    return chords;
}

KeyBindingsMap builtInKeyBindings() {
    KeyBindingsMap map;
    for (const auto& spec : keyActionSpecs()) map[spec.id] = builtInChords(spec.action);
    return map;
}

}  // namespace quillar
