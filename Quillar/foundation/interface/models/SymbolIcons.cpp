#include "Quillar/foundation/interface/models/SymbolIcons.h"

#include <QDir>
#include <QIcon>
#include <QStandardPaths>

#include <mutex>
#include <set>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"

namespace quillar {

const std::vector<SymbolIcons::Row>& SymbolIcons::rows() {
    // Every name here exists in Breeze (and Breeze Dark), the fallback theme; a test checks each one resolves.
    static const std::vector<Row> table = {
        {"arrow.down.circle", "download"},
        {"arrow.down.doc.fill", "document-import"},
        {"books.vertical", "folder-documents"},
        {"exclamationmark.circle", "dialog-warning"},
        {"lock.shield", "security-high"},
        {"xmark", "window-close"},
        // The open-documents shelf and the account, add-to-collection and sync details sheets.
        {"checkmark", "object-select-symbolic"},
        {"checkmark.circle", "dialog-ok-apply"},
        {"checkmark.circle.fill", "emblem-ok-symbolic"},
        {"circle", "draw-circle"},
        {"exclamationmark.triangle", "emblem-warning"},
        {"exclamationmark.triangle.fill", "dialog-warning"},
        {"folder", "folder"},
        {"person.badge.plus", "list-add-user"},
        {"person.crop.circle.fill", "user-identity"},
        {"plus", "list-add"},
        {"rectangle.portrait.and.arrow.right", "system-log-out"},
        {"xmark.circle.fill", "dialog-close"},
        // The library toolbar, bulk bar, more and sync menus and the paper search field.
        {"magnifyingglass", "edit-find"},
        {"sidebar.leading", "view-split-left-right"},
        {"rectangle.stack.fill", "tab-duplicate"},
        {"text.magnifyingglass", "edit-find-replace"},
        {"arrow.up.arrow.down", "view-sort"},
        {"ellipsis.circle", "overflow-menu"},
        {"xmark.circle", "edit-clear-all"},
        {"iphone.and.arrow.forward", "smartphone"},
        {"folder.badge.plus", "folder-new"},
        {"folder.badge.minus", "list-remove"},
        {"trash", "edit-delete"},
        {"arrow.uturn.backward", "edit-undo"},
        {"photo.on.rectangle", "image-x-generic"},
        {"tablecells", "insert-table"},
        {"rectangle.stack.badge.person.crop", "user-identity"},
        {"doc.badge.plus", "document-new"},
        {"doc", "document-open"},
        {"square.and.arrow.up", "document-export"},
        {"lightbulb", "help-hint"},
        {"arrow.triangle.2.circlepath", "view-refresh"},
        {"arrow.clockwise", "view-refresh"},
        {"list.bullet.rectangle", "view-list-details"},
        // The section of local PDFs and its sidebar link.
        {"chevron.forward", "go-next"},
        {"doc.fill", "application-pdf"},
        {"doc.on.doc", "edit-copy"},
        // The library sidebar.
        {"book", "bookmarks"},
        {"book.pages", "view-readermode"},
        {"clock", "clock"},
        {"envelope.badge", "mail-unread"},
        {"folder.fill", "folder-blue"},
        {"gearshape.fill", "configure"},
        {"person.3.fill", "system-users"},
        {"person.crop.rectangle.stack.fill", "user-group-properties"},
        {"person.text.rectangle", "user-properties"},
        {"star.fill", "view-media-favorite"},
        {"tray", "mail-folder-inbox"},
        // Document rows, their badges and actions.
        {"doc.richtext.fill", "application-pdf"},
        {"envelope.open", "mail-mark-read"},
        {"externaldrive.connected.to.line.below", "folder-remote"},
        {"icloud", "cloud-download"},
        {"icloud.slash", "network-disconnect"},
        {"key", "dialog-password"},
        {"link", "link"},
        {"quote.bubble", "format-text-blockquote"},
        {"star", "rating-unrated"},
        // The citation entries of a library row's menu ("key" is above).
        {"text.quote", "format-text-blockquote"},
        // The annotation edit menu and the ink stroke menu of the PDF view.
        {"paintpalette", "color-management"},
        {"text.bubble", "edit-comment"},
        {"text.bubble.fill", "edit-comment"},
        {"pencil", "document-edit"},
        {"crop.rotate", "object-rotate-right"},
        {"rotate.right", "object-rotate-right"},
        {"rotate.left", "object-rotate-left"},
        {"arrow.counterclockwise", "edit-undo"},
        {"quote.opening", "format-text-blockquote"},
        {"translate", "languages"},
        // The stranded-annotations banner of the library list.
        {"exclamationmark.arrow.triangle.2.circlepath", "state-sync"},
        // The pencil tool palette.
        {"pencil.tip", "draw-freehand"},
        {"highlighter", "draw-highlight"},
        {"eraser", "draw-eraser"},
        {"hand.draw", "hand"},
        {"scribble", "draw-path"},
        {"scribble.variable", "draw-calligraphic"},
        // The reader's context menu.
        {"rectangle.righthalf.inset.filled", "view-split-left-right"},
        {"underline", "format-text-underline"},
        {"note.text.badge.plus", "note"},
        {"play.circle", "media-playback-start"},
        {"character.book.closed", "accessories-dictionary-symbolic"},
        {"text.book.closed", "kmouth-phrasebook"},
        // The caption popover of a citation mention.
        {"pin", "window-pin"},
        {"arrow.turn.down.right", "go-jump"},
    };
    return table;
}

std::optional<std::string> SymbolIcons::iconName(std::string_view symbol) {
    if (symbol.empty()) return std::nullopt;  // no icon was asked for
    for (const auto& row : rows()) {
        if (row.symbol == symbol) return std::string(row.iconName);
    }
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    bool first = false;
    {
        std::lock_guard lock(mutex);
        first = reported.emplace(symbol).second;
    }
    if (first) DiagnosticsLog::append("icons", "no icon for symbol " + std::string(symbol));
    return std::nullopt;
}

QString SymbolIcons::fallbackThemeName(bool dark) { return dark ? QStringLiteral("breeze-dark") : QStringLiteral("breeze"); }

void SymbolIcons::useFallbackTheme(bool dark) {
    // Without a desktop platform theme Qt looks only in its resources; the themes live in the XDG data folders.
    QStringList paths = QIcon::themeSearchPaths();
    QStringList wanted = {QDir::homePath() + QStringLiteral("/.icons")};
    wanted += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                        QStandardPaths::LocateDirectory);
    bool added = false;
    for (const QString& folder : wanted) {
        if (paths.contains(folder) || !QDir(folder).exists()) continue;
        paths << folder;
        added = true;
    }
    if (added) QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(fallbackThemeName(dark));
    // A desktop without an icon theme of its own (or one we chose earlier) draws with the fallback: Qt looks up no
    // icon at all while the theme name is empty.
    static bool themeIsOurs = false;
    if (QIcon::themeName().isEmpty() || themeIsOurs) {
        QIcon::setThemeName(fallbackThemeName(dark));
        themeIsOurs = true;
    }
}

QString SymbolIcons::name(const QString& symbol) const {
    auto found = iconName(symbol.toStdString());
    return found ? QString::fromStdString(*found) : QString();
}

}  // namespace quillar
