#pragma once
// The PDF pane of every reader pane. Beside the pane's own behaviour it keeps the zoom from going below the
// size-to-fit scale (and a pane that sat at that scale stays at it when resized), reports every selection change,
// builds the selection's menu from the reader's features, decides which of its actions are enabled and carries out
// the copy actions (copy, copy with page, copy with citation). It draws nothing of its own.
//
// Every callback and hook is set by the owner after creation, may be replaced at any time and starts unset; an
// unset one gives nothing (its action does nothing, its test answers false, its inserter adds no entry).
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QVariantList>
#include <functional>
#include <optional>
#include <string>

#include "Quillar/citations/QuotedPassage.h"
#include "Quillar/reader/pdfpane/menu/PDFPaneMenu.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/softdark/state/SoftDarkPaneSurface.h"

namespace quillar {

class SoftDarkPDFDocument;
class SoftDarkPaneRenderSource;
class SoftDarkPaneViewTree;

class SoftDarkAwarePDFView : public quillar::PDFPaneItem, public SoftDarkPaneSurface {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool selectionMenuOpen READ selectionMenuOpen NOTIFY selectionMenuChanged)
    Q_PROPERTY(QPointF selectionMenuPoint READ selectionMenuPoint NOTIFY selectionMenuChanged)
    Q_PROPERTY(QVariantList selectionMenuRows READ selectionMenuRows NOTIFY selectionMenuChanged)

public:
    static constexpr const char* accessibleIdentifier = "reader.pdf";
    static constexpr const char* themeSendIdentifier = "com.quillar.zozudu.theme.send";
    static constexpr const char* copyWithPageHint = "hint.copy_with_page";

    // The reader's actions and the pane's standard copy.
    enum class Action {
        copy,
        copyWithPage,
        copyWithCitation,
        sendSelectionToTheme,
        translateFromSelection,
        retranslateSelection,
        addSelectionToTranslationDictionary,
        translateSelection,
    };
    struct PaperIdentity {
        std::string fileId;
        std::optional<std::string> documentId;
    };
    // Adds a feature's entries to the menu being built, before or after the standard Edit group.
    using PlacedMenuInserter = std::function<void(PDFPaneMenu& builder, bool beforeStandardEdit)>;
    // Adds a feature's entries after the standard Edit group.
    using MenuInserter = std::function<void(PDFPaneMenu& builder)>;

    explicit SoftDarkAwarePDFView(QQuickItem* parent = nullptr);
    ~SoftDarkAwarePDFView() override;

    // Callbacks -------------------------------------------------------------------------------------------------------
    // Called after every assignment of the current selection, none included.
    std::function<void(const std::optional<platform::PDFSelection>&)> onSelectionChange;
    std::function<bool()> canSendSelectionToTheme;
    std::function<void()> onSendSelectionToTheme;
    std::function<bool()> canTranslateFromSelection;
    std::function<bool()> translateFromHereLeads;
    std::function<void()> onTranslateFromSelection;
    std::function<bool()> canRetranslateSelection;
    std::function<void()> onRetranslateSelection;
    std::function<bool()> canAddSelectionToTranslationDictionary;
    std::function<void()> onAddSelectionToTranslationDictionary;
    std::function<bool()> canTranslateSelection;
    std::function<void()> onTranslateSelection;
    // The paper on show, for copy with citation.
    std::function<std::optional<PaperIdentity>()> citedPaperIdentity;

    // Hooks of the copy and translation features -------------------------------------------------------------------
    // The selection quoted with its page reference.
    std::function<std::optional<std::string>()> selectionTextWithPage;
    // The selection as a passage to cite.
    std::function<std::optional<QuotedPassage>()> quotedPassageForSelection;
    PlacedMenuInserter insertCopyWithMenu;
    PlacedMenuInserter insertTranslateFromHereMenu;
    MenuInserter insertRetranslateMenu;
    MenuInserter insertAddToDictionaryMenu;
    MenuInserter insertTranslateSelectionMenu;

    // Fit scale -------------------------------------------------------------------------------------------------------
    // The bounds size at the end of the previous layout with a document, and the fit scale measured then (0: none).
    QSizeF lastLayoutSize() const { return lastLayoutSize_; }
    double lastFitScale() const { return lastFitScale_; }
    // Keeps the view's minimum scale at its fit scale and its scale at least there.
    static void pinMinimumScaleToFit(PDFPaneItem& view);

    // Soft-dark ------------------------------------------------------------------------------------------------------
    // Installs a soft-dark document (none shows nothing): its pages are shown, its marks take the soft-dark look, and
    // pages are drawn dark while soft-dark is on here (SoftDarkPageRenderSource).
    void setSoftDarkDocument(std::shared_ptr<SoftDarkPDFDocument> document);
    // The soft-dark document on show; none once another document was installed by other means.
    std::shared_ptr<SoftDarkPDFDocument> softDarkDocument() const;
    double pixelScale() const override { return PDFPaneItem::pixelScale(); }
    bool hasDocument() const override { return document().has_value(); }
    std::vector<std::shared_ptr<SoftDarkPDFPage>> visibleSoftDarkPages() const override;
    SoftDarkViewNode& viewTree() override;
    platform::RGBAColor pageBackgroundColor() const override;
    void setPageBackgroundColor(platform::RGBAColor color) override;

    // Selection -------------------------------------------------------------------------------------------------------
    void setCurrentSelection(std::optional<platform::PDFSelection> selection) override;
    // The selection has text that keeps a character once white space and line breaks are trimmed.
    bool hasNonBlankSelection() const;

    // Actions ---------------------------------------------------------------------------------------------------------
    bool canPerformAction(Action action) const;
    // Runs an action as the menu (with a sender) or code (without) asks; a disabled action still runs, as the
    // platform's responder chain would let it.
    void perform(Action action, bool withSender);
    // The pane's copy, then the copy-with-page hint for text that is not blank.
    Q_INVOKABLE void copy() override;
    void copyWithPage(bool withSender);
    void copyWithCitation(bool withSender);
    // Copy with page by the input route ("menu" or "context_menu"); other screens call it too.
    static void copyTextWithPage(SoftDarkAwarePDFView& view, const std::string& via);
    void sendSelectionToTheme();
    void translateFromSelection();
    void retranslateSelection();
    void addSelectionToTranslationDictionary();
    void translateSelection();

    // Menu ------------------------------------------------------------------------------------------------------------
    // The selection's menu: the standard Edit group, then the reader's entries in the order the layout asks.
    PDFPaneMenu buildMenu();
    PDFPaneMenu buildMenu(bool desktopLayout);
    void insertThemeSendMenu(PDFPaneMenu& builder, bool beforeStandardEdit);

    // The open selection menu, shown by PDFPaneMenu.qml over the pane.
    bool selectionMenuOpen() const { return openMenu_.has_value(); }
    QPointF selectionMenuPoint() const { return menuPoint_; }
    // Flattened rows: {kind: "command"|"separator"|"header", title, symbol, enabled, on, destructive,
    // identifier, depth, path}.
    QVariantList selectionMenuRows() const;
    const std::optional<PDFPaneMenu>& openSelectionMenu() const { return openMenu_; }
    // Builds the selection's menu and opens it at a pane point; false (and nothing opens) without a selection or
    // when the menu would be empty.
    Q_INVOKABLE bool showSelectionMenu(QPointF point);
    // Runs the command at a row's path (with a sender) and closes the menu.
    Q_INVOKABLE void triggerSelectionMenuRow(const QVariantList& path);
    Q_INVOKABLE void closeSelectionMenu();
    // Opens another menu of the pane (an annotation's, the ink strokes') the same way, under its identifier;
    // `onDismiss` runs once as it closes (chosen, dismissed or replaced). False for a menu without commands.
    bool showMenu(PDFPaneMenu menu, QPointF point, std::string identifier, std::function<void()> onDismiss = {});
    // The identifier of the open menu; empty for the selection's menu or none.
    const std::string& openMenuIdentifier() const { return openMenuIdentifier_; }

signals:
    void selectionMenuChanged();

protected:
    // While a menu is open, the window's key presses that match a command's keys run it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void secondaryClickAt(Point viewPoint) override;

private:
    // The layout's part that keeps the fit scale, given what held before the pane's own layout ran.
    void keepFitScale(QSizeF previousSize, double previousFit, double scaleBefore);
    void ensureMenuPresenter();
    bool selectionContains(QPointF viewPoint) const;

    std::shared_ptr<SoftDarkPDFDocument> softDarkDocument_;
    std::uint64_t softDarkGeneration_ = 0;  // the install that showed it
    std::unique_ptr<SoftDarkPaneViewTree> viewTree_;
    std::shared_ptr<SoftDarkPaneRenderSource> renderSource_;

    QSizeF lastLayoutSize_;
    double lastFitScale_ = 0;
    std::optional<PDFPaneMenu> openMenu_;
    QPointF menuPoint_;
    std::string openMenuIdentifier_;
    std::function<void()> onMenuDismiss_;
    QPointer<QObject> keyWatched_;  // the window whose keys the open menu takes
    QPointer<QQuickItem> menuPresenter_;
};

}  // namespace quillar
