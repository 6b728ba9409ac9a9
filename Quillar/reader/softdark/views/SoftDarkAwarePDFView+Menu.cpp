// The selection's menu: its composition around the standard Edit group, and its presentation over the pane.
#include <QKeyEvent>
#include <QKeySequence>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantMap>
#include <utility>

#include "Quillar/foundation/interface/models/QuillarText.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/settings/DeviceRole.h"

namespace quillar {

namespace {

QVariantList pathList(const std::vector<int>& path) {
    QVariantList list;
    for (int index : path) list.append(index);
    return list;
}

QStringList shortcutList(const std::vector<std::string>& shortcuts) {
    QStringList list;
    for (const std::string& shortcut : shortcuts) list.append(QString::fromStdString(shortcut));
    return list;
}

void appendRows(const std::vector<PDFPaneMenuEntry>& entries, std::vector<int>& path, int depth, QVariantList& rows) {
    const auto separate = [&rows] {
        if (!rows.isEmpty() && rows.last().toMap().value(QStringLiteral("kind")) != QStringLiteral("separator"))
            rows.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("separator")}});
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PDFPaneMenuEntry& entry = entries[i];
        path.push_back(static_cast<int>(i));
        if (entry.isMenu()) {
            if (entry.inlineGroup) {
                // An inline group sits in place between separators.
                separate();
                appendRows(entry.children, path, depth, rows);
                separate();
            } else {
                rows.append(QVariantMap{
                    {QStringLiteral("kind"), QStringLiteral("header")},
                    {QStringLiteral("title"), QuillarText::localized(QString::fromStdString(entry.titleKey))},
                    {QStringLiteral("symbol"), QString::fromStdString(entry.symbol)},
                    {QStringLiteral("enabled"), entry.enabled},
                    {QStringLiteral("on"), entry.on},
                    {QStringLiteral("destructive"), entry.destructive},
                    {QStringLiteral("identifier"), QString::fromStdString(entry.identifier)},
                    {QStringLiteral("depth"), depth},
                    {QStringLiteral("path"), pathList(path)},
                });
                appendRows(entry.children, path, depth + 1, rows);
            }
        } else {
            rows.append(QVariantMap{
                {QStringLiteral("kind"), QStringLiteral("command")},
                {QStringLiteral("title"), QuillarText::localized(QString::fromStdString(entry.titleKey))},
                {QStringLiteral("symbol"), QString::fromStdString(entry.symbol)},
                {QStringLiteral("enabled"), entry.enabled && static_cast<bool>(entry.action)},
                {QStringLiteral("on"), entry.on},
                {QStringLiteral("destructive"), entry.destructive},
                {QStringLiteral("identifier"), QString::fromStdString(entry.identifier)},
                {QStringLiteral("depth"), depth},
                {QStringLiteral("path"), pathList(path)},
                {QStringLiteral("image"), QString::fromStdString(entry.imageSource)},
                {QStringLiteral("shortcuts"), shortcutList(entry.shortcuts)},
            });
        }
        path.pop_back();
    }
}

bool hasCommand(const std::vector<PDFPaneMenuEntry>& entries) {
    for (const auto& entry : entries)
        if (entry.isMenu() ? hasCommand(entry.children) : static_cast<bool>(entry.action)) return true;
    return false;
}

QQmlEngine* engineOf(const QQuickItem* item) {
    for (const QQuickItem* at = item; at; at = at->parentItem())
        if (QQmlEngine* engine = qmlEngine(at)) return engine;
    return nullptr;
}

}  // namespace

// Composition ---------------------------------------------------------------------------------------------------------

PDFPaneMenu SoftDarkAwarePDFView::buildMenu() { return buildMenu(DeviceRole::usesDesktopLayout()); }

PDFPaneMenu SoftDarkAwarePDFView::buildMenu(bool desktopLayout) {
    // The pane's own menu: the standard Edit group with Copy.
    auto copyEntry = PDFPaneMenuEntry::command("reader.menu.copy", "doc.on.doc",
                                               [view = QPointer<SoftDarkAwarePDFView>(this)] {
                                                   if (view) view->perform(Action::copy, true);
                                               });
    copyEntry.enabled = canPerformAction(Action::copy);
    PDFPaneMenu menu({PDFPaneMenuEntry::inlineMenu(PDFPaneMenu::standardEditIdentifier, {std::move(copyEntry)})});

    const bool leads = translateFromHereLeads && translateFromHereLeads();
    const auto fromHere = [&](bool before) {
        if (insertTranslateFromHereMenu) insertTranslateFromHereMenu(menu, before);
    };
    const auto copyWith = [&](bool before) {
        if (insertCopyWithMenu) insertCopyWithMenu(menu, before);
    };
    const auto theme = [&](bool before) { insertThemeSendMenu(menu, before); };
    const auto after = [&](const MenuInserter& inserter) {
        if (inserter) inserter(menu);
    };
    // Each entry goes right next to Edit, so of several "after" entries the last one inserted is nearest to it.
    if (desktopLayout) {
        if (leads) fromHere(true);
        copyWith(true);
        theme(true);
        after(insertRetranslateMenu);
        if (!leads) fromHere(false);
        after(insertAddToDictionaryMenu);
        after(insertTranslateSelectionMenu);
    } else {
        after(insertRetranslateMenu);
        if (!leads) fromHere(false);
        after(insertAddToDictionaryMenu);
        after(insertTranslateSelectionMenu);
        theme(false);
        copyWith(false);
        if (leads) fromHere(true);
    }
    return menu;
}

void SoftDarkAwarePDFView::insertThemeSendMenu(PDFPaneMenu& builder, bool beforeStandardEdit) {
    // Every menu of the pane is a context menu, so that condition always holds here.
    if (!hasNonBlankSelection() || !canSendSelectionToTheme || !canSendSelectionToTheme()) return;
    auto send = PDFPaneMenuEntry::command("themes.send", "lightbulb", [view = QPointer<SoftDarkAwarePDFView>(this)] {
        if (view) view->perform(Action::sendSelectionToTheme, true);
    });
    auto group = PDFPaneMenuEntry::inlineMenu(themeSendIdentifier, {std::move(send)});
    if (beforeStandardEdit) builder.insertSiblingBefore(PDFPaneMenu::standardEditIdentifier, std::move(group));
    else builder.insertSiblingAfter(PDFPaneMenu::standardEditIdentifier, std::move(group));
}

// Presentation --------------------------------------------------------------------------------------------------------

QVariantList SoftDarkAwarePDFView::selectionMenuRows() const {
    QVariantList rows;
    if (!openMenu_) return rows;
    std::vector<int> path;
    appendRows(openMenu_->entries(), path, 0, rows);
    while (!rows.isEmpty() && rows.last().toMap().value(QStringLiteral("kind")) == QStringLiteral("separator"))
        rows.removeLast();
    return rows;
}

bool SoftDarkAwarePDFView::showSelectionMenu(QPointF point) {
    if (!currentSelection()) return false;
    return showMenu(buildMenu(), point, {});
}

bool SoftDarkAwarePDFView::showMenu(PDFPaneMenu menu, QPointF point, std::string identifier,
                                    std::function<void()> onDismiss) {
    if (!hasCommand(menu.entries())) return false;
    // The menu on show gives way, and hears of it.
    if (std::function<void()> dismissed = std::exchange(onMenuDismiss_, {})) dismissed();
    openMenu_ = std::move(menu);
    menuPoint_ = point;
    openMenuIdentifier_ = std::move(identifier);
    onMenuDismiss_ = std::move(onDismiss);
    if (window() && keyWatched_ != window()) {
        if (keyWatched_) keyWatched_->removeEventFilter(this);
        window()->installEventFilter(this);
        keyWatched_ = window();
    }
    ensureMenuPresenter();
    emit selectionMenuChanged();
    return true;
}

void SoftDarkAwarePDFView::triggerSelectionMenuRow(const QVariantList& path) {
    if (!openMenu_) return;
    std::vector<int> indexes;
    for (const QVariant& index : path) indexes.push_back(index.toInt());
    const PDFPaneMenuEntry* entry = openMenu_->entryAt(indexes);
    if (!entry || entry->isMenu() || !entry->enabled || !entry->action) return;
    // The menu closes before the action runs: the action may change the selection the menu was built for.
    const std::function<void()> action = entry->action;
    closeSelectionMenu();
    action();
}

void SoftDarkAwarePDFView::closeSelectionMenu() {
    if (!openMenu_) return;
    openMenu_.reset();
    openMenuIdentifier_.clear();
    if (keyWatched_) keyWatched_->removeEventFilter(this);
    keyWatched_.clear();
    const std::function<void()> dismissed = std::exchange(onMenuDismiss_, {});
    emit selectionMenuChanged();
    if (dismissed) dismissed();
}

bool SoftDarkAwarePDFView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != keyWatched_ || event->type() != QEvent::KeyPress || !openMenu_)
        return PDFPaneItem::eventFilter(watched, event);
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    // The first enabled command, depth first, one of whose keys is the one pressed.
    std::vector<int> path;
    std::function<bool(const std::vector<PDFPaneMenuEntry>&)> find = [&](const std::vector<PDFPaneMenuEntry>& entries) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            path.push_back(static_cast<int>(i));
            const PDFPaneMenuEntry& entry = entries[i];
            if (entry.isMenu() ? find(entry.children) : entry.enabled && entry.action) {
                if (entry.isMenu()) return true;
                for (const std::string& keys : entry.shortcuts)
                    if (QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText) == pressed)
                        return true;
            }
            path.pop_back();
        }
        return false;
    };
    if (!find(openMenu_->entries())) return PDFPaneItem::eventFilter(watched, event);
    QVariantList rowPath;
    for (int index : path) rowPath.append(index);
    triggerSelectionMenuRow(rowPath);
    return true;
}

void SoftDarkAwarePDFView::ensureMenuPresenter() {
    if (menuPresenter_) return;
    QQmlEngine* engine = engineOf(this);
    if (!engine) return;  // a pane made outside QML keeps its menu as rows only
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Quillar/Reader/PDFPaneMenu.qml")));
    QObject* made = component.createWithInitialProperties({{QStringLiteral("pane"), QVariant::fromValue(this)}},
                                                          qmlContext(this) ? qmlContext(this) : engine->rootContext());
    auto* presenter = qobject_cast<QQuickItem*>(made);
    if (!presenter) {
        delete made;
        DiagnosticsLog::appendFailure("pdf-pane", "selection menu not made", component.errorString().toStdString());
        return;
    }
    presenter->setParent(this);
    presenter->setParentItem(floatingLayer());
    menuPresenter_ = presenter;
}

void SoftDarkAwarePDFView::secondaryClickAt(Point viewPoint) {
    // The pointer's own context menu, once attached, takes secondary clicks everywhere.
    if (!contextMenuAttached() && selectionContains(QPointF(viewPoint.x, viewPoint.y))) {
        showSelectionMenu(QPointF(viewPoint.x, viewPoint.y));
        return;
    }
    PDFPaneItem::secondaryClickAt(viewPoint);
}

bool SoftDarkAwarePDFView::selectionContains(QPointF viewPoint) const {
    const auto& selection = currentSelection();
    if (!selection) return false;
    for (const platform::PDFSelection& line : selection->selectionsByLine()) {
        for (std::size_t page : line.pages()) {
            const Rect bounds = line.bounds(page);
            if (bounds.isNull()) continue;
            const auto rect = convertFromPage(bounds, static_cast<int>(page));
            // A little slack: a click between two selected lines still falls on the selection.
            if (rect && rect->adjusted(-2, -2, 2, 2).contains(viewPoint)) return true;
        }
    }
    return false;
}

}  // namespace quillar
