#include "Quillar/reader/pdfpane/menu/PDFPaneMenuEntry.h"

namespace quillar {

PDFPaneMenuEntry PDFPaneMenuEntry::command(std::string titleKey, std::string symbol, std::function<void()> action,
                                           std::string identifier) {
    PDFPaneMenuEntry entry;
    entry.titleKey = std::move(titleKey);
    entry.symbol = std::move(symbol);
    entry.action = std::move(action);
    entry.identifier = std::move(identifier);
    return entry;
}

PDFPaneMenuEntry PDFPaneMenuEntry::inlineMenu(std::string identifier, std::vector<PDFPaneMenuEntry> children) {
    PDFPaneMenuEntry entry;
    entry.identifier = std::move(identifier);
    entry.children = std::move(children);
    entry.inlineGroup = true;
    return entry;
}

PDFPaneMenuEntry PDFPaneMenuEntry::submenu(std::string titleKey, std::string symbol, std::string identifier,
                                           std::vector<PDFPaneMenuEntry> children) {
    PDFPaneMenuEntry entry;
    entry.titleKey = std::move(titleKey);
    entry.symbol = std::move(symbol);
    entry.identifier = std::move(identifier);
    entry.children = std::move(children);
    return entry;
}

}  // namespace quillar
