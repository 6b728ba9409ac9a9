#include "Quillar/settings/KeyChord.h"

namespace quillar {

std::string keyComboDisplayText(const KeyChord& chord) {
    std::string text;
    if (chord.control) text += "⌃";
    if (chord.option) text += "⌥";
    if (chord.shift) text += "⇧";
    if (chord.command) text += "⌘";
    return text + chord.key;
}

std::vector<KeyChord> keyBinding(const std::string& action, const KeyBindingsMap& map, const KeyBindingsMap& defaults) {
    if (const auto own = map.find(action); own != map.end()) return own->second;
    if (const auto standard = defaults.find(action); standard != defaults.end()) return standard->second;
    return {};
}

}  // namespace quillar
