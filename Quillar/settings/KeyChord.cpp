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

std::string keySequenceText(const KeyChord& chord) {
    static const std::map<std::string, std::string> named{
        {"↩", "Return"}, {"⇥", "Tab"},    {"esc", "Esc"},     {"Space", "Space"}, {"Page Up", "PgUp"},
        {"Page Down", "PgDown"}, {"Home", "Home"}, {"End", "End"}, {"↑", "Up"}, {"↓", "Down"},
        {"←", "Left"},   {"→", "Right"},  {"⌫", "Backspace"},
    };
    std::string key;
    if (const auto found = named.find(chord.key); found != named.end())
        key = found->second;
    else if (chord.key.size() == 1 || (chord.key.size() <= 3 && chord.key[0] == 'F'))
        key = chord.key;  // a character, or a function key "F1" to "F12"
    else
        return {};
    std::string text;
    if (chord.command || chord.control) text += "Ctrl+";
    if (chord.option) text += "Alt+";
    if (chord.shift) text += "Shift+";
    return text + key;
}

std::vector<KeyChord> keyBinding(const std::string& action, const KeyBindingsMap& map, const KeyBindingsMap& defaults) {
    if (const auto own = map.find(action); own != map.end()) return own->second;
    if (const auto standard = defaults.find(action); standard != defaults.end()) return standard->second;
    return {};
}

}  // namespace quillar
