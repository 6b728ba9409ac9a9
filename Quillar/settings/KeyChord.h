#pragma once
// Key chords bound to keyboard commands, and the text that shows one ("⌘H").
#include <map>
#include <string>
#include <vector>

namespace quillar {

struct KeyChord {
    std::string key;  // the key's label, e.g. "H", "→", "Space"
    bool command = false;
    bool shift = false;
    bool option = false;
    bool control = false;
    bool operator==(const KeyChord&) const = default;
};

// Action identifier (e.g. "paper.highlight") to its chords.
using KeyBindingsMap = std::map<std::string, std::vector<KeyChord>>;

// The modifier symbols ⌃ ⌥ ⇧ ⌘ (in that order) of the set modifiers, then the key.
std::string keyComboDisplayText(const KeyChord& chord);

// The chord as a key sequence of the desktop's portable form ("Ctrl+Shift+O"): command and control are both Ctrl,
// option is Alt; empty for a key that has none (mouse buttons).
std::string keySequenceText(const KeyChord& chord);

// The chords of an action: the user's own binding when the map has one (possibly none), else the action's default.
std::vector<KeyChord> keyBinding(const std::string& action, const KeyBindingsMap& map, const KeyBindingsMap& defaults);

}  // namespace quillar
