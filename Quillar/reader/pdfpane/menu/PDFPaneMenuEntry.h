#pragma once
// One entry of a PDF pane's menu: a command (a title from the text catalogue, a symbol, an action) or a menu of
// entries, which is either a submenu or, inline, a group shown in place between separators.
#include <functional>
#include <string>
#include <vector>

namespace quillar {

struct PDFPaneMenuEntry {
    std::string titleKey;    // catalogue key; empty for an untitled group
    std::string symbol;      // symbol name (SymbolIcons maps it), may be empty
    std::string imageSource;  // an image shown in its own colours instead of a symbol (an image URL), may be empty
    std::vector<std::string> shortcuts;  // key sequences ("Ctrl+C") that run the command while the menu is open
    bool on = false;         // shows a check mark
    bool destructive = false;
    bool enabled = true;
    std::string identifier;  // unique among the menu's entries when not empty
    std::function<void()> action;           // commands only
    std::vector<PDFPaneMenuEntry> children;  // menus only
    bool inlineGroup = false;                // a menu shown in place rather than as a submenu

    bool isMenu() const { return !children.empty() || inlineGroup; }

    static PDFPaneMenuEntry command(std::string titleKey, std::string symbol, std::function<void()> action,
                                    std::string identifier = {});
    static PDFPaneMenuEntry inlineMenu(std::string identifier, std::vector<PDFPaneMenuEntry> children);
    static PDFPaneMenuEntry submenu(std::string titleKey, std::string symbol, std::string identifier,
                                    std::vector<PDFPaneMenuEntry> children);
};

}  // namespace quillar
