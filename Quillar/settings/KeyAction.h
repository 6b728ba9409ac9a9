#pragma once
// The keyboard commands of the window and the library: each with its stable identifier (the key its user binding
// is stored under), its title key, the screen it belongs to and its built-in chords. The reader's, reading mode's
// and theme outline's commands join this list as those screens take keyboard commands.
#include <optional>
#include <string>
#include <vector>

#include "Quillar/settings/KeyChord.h"

namespace quillar {

enum class KeyScope { app, library, paper, reading, theme };

// In declaration order: searches over actions walk them in this order and the first match wins.
enum class KeyAction {
    searchLibrary,
    toggleSidebar,
    openSettings,
    openFile,
    openDocuments,
    toggleTheme,
    toggleThemeView,
    nextPaper,
    previousPaper,
    libraryOpen,
    addPDF,
    highlight,
    underline,
};

struct KeyActionSpec {
    KeyAction action;
    const char* rawValue;  // the case name, "searchLibrary"
    const char* id;        // "window.searchLibrary"
    const char* titleKey;
    KeyScope scope;
    std::vector<KeyChord> defaultChords;  // the first is the default chord
    std::vector<KeyChord> aliasChords;
};

// Every action, in declaration order.
const std::vector<KeyActionSpec>& keyActionSpecs();
const KeyActionSpec& keyActionSpec(KeyAction action);
std::optional<KeyAction> keyActionFromRawValue(const std::string& rawValue);
std::optional<KeyAction> keyActionFromID(const std::string& id);
// The default chords followed by the aliases.
std::vector<KeyChord> builtInChords(KeyAction action);
// Every action's identifier with its built-in chords: the key map's defaults.
KeyBindingsMap builtInKeyBindings();

}  // namespace quillar
