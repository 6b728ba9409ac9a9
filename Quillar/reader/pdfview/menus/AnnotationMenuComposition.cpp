#include "Quillar/reader/pdfview/menus/AnnotationMenuComposition.h"

#include <cmath>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/pdf/CJKText.h"

namespace quillar {

namespace {

PDFPaneMenuEntry command(const char* key, const char* symbol, std::function<void()> action) {
    return PDFPaneMenuEntry::command(key, symbol, std::move(action), key);
}

}  // namespace

std::string annotationSwatchSource(const TextAnnotationRGBColor& color) {
    return "image://quillarswatch/" + std::to_string(color.r) + "," + std::to_string(color.g) + "," +
           std::to_string(color.b);
}

std::optional<std::string> annotationCopyText(const TextAnnotation& annotation) {
    if (!annotation.text) return std::nullopt;
    std::string text = *annotation.text;
    if (annotation.kind == AnnotationKind::highlight || annotation.kind == AnnotationKind::underline)
        text = CJKText::removingSpacesBetweenCJK(text);
    return trimmingWhitespaceAndNewlines(text);
}

PDFPaneMenu annotationMenu(const TextAnnotation& annotation, const AnnotationMenuOptions& options,
                           const AnnotationMenuActions& actions) {
    const bool freeText = annotation.kind == AnnotationKind::freeText;
    const std::optional<std::string> copyText = annotationCopyText(annotation);
    const bool hasCopyText = copyText && !copyText->empty();

    auto remove = command("annotation.menu.delete", "trash", actions.remove);
    remove.destructive = true;
    remove.shortcuts = {"Delete", "Backspace"};

    std::vector<PDFPaneMenuEntry> swatches;
    for (const TextAnnotationQuillarInkColor color : allQuillarInkColors) {
        const TextAnnotationRGBColor rgb = rgbColor(color);
        auto entry = PDFPaneMenuEntry::command("color." + std::string(rawValue(color)), "",
                                               actions.setColor ? std::function<void()>([set = actions.setColor, color] {
                                                   set(color);
                                               })
                                                                : std::function<void()>(),
                                               "color." + std::string(rawValue(color)));
        entry.imageSource = annotationSwatchSource(rgb);
        entry.on = rgb.r == annotation.color.r && rgb.g == annotation.color.g && rgb.b == annotation.color.b;
        swatches.push_back(std::move(entry));
    }
    auto colour = PDFPaneMenuEntry::submenu("annotation.menu.color", "paintpalette", "annotation.menu.color",
                                            std::move(swatches));

    std::vector<PDFPaneMenuEntry> base;
    if (freeText) {
        base.push_back(command("annotation.menu.edit_text", "pencil", actions.editText));
        base.push_back(std::move(colour));
        const auto rotateBy = [&](double degrees) {
            return actions.rotateBy ? std::function<void()>([rotate = actions.rotateBy, degrees] { rotate(degrees); })
                                    : std::function<void()>();
        };
        auto reset = command("annotation.menu.rotate_reset", "arrow.counterclockwise", actions.resetRotation);
        const double turned = std::fmod(std::fmod(annotation.rotation.value_or(0), 360) + 360, 360);
        reset.on = turned < 0.5;
        base.push_back(PDFPaneMenuEntry::submenu(
            "annotation.menu.rotate", "crop.rotate", "annotation.menu.rotate",
            {command("annotation.menu.rotate_cw", "rotate.right", rotateBy(-90)),
             command("annotation.menu.rotate_ccw", "rotate.left", rotateBy(90)), std::move(reset)}));
    } else {
        const bool hasComment = annotation.comment && !annotation.comment->empty();
        base.push_back(
            command("annotation.menu.comment", hasComment ? "text.bubble.fill" : "text.bubble", actions.comment));
        base.push_back(std::move(colour));
    }

    std::optional<PDFPaneMenuEntry> copy, withPage, withCitation, translate, theme;
    if (hasCopyText) {
        copy = command("annotation.menu.copy", "doc.on.doc", actions.copy);
        copy->shortcuts = {"Ctrl+C"};
        if (annotation.kind != AnnotationKind::stickyNote) {
            withPage = command("annotation.menu.copy_with_page", "doc.on.doc", actions.copyWithPage);
            withCitation = command("annotation.menu.copy_with_citation", "quote.opening", actions.copyWithCitation);
            withCitation->enabled = options.citationAvailable;
        }
        if (options.canTranslate) translate = command("annotation.menu.translate", "translate", actions.translate);
        if (options.canSendToTheme) theme = command("themes.send", "lightbulb", actions.sendToTheme);
    }

    std::vector<PDFPaneMenuEntry> entries;
    const auto append = [&entries](std::optional<PDFPaneMenuEntry>& entry) {
        if (entry) entries.push_back(std::move(*entry));
    };
    const auto appendBase = [&] {
        for (auto& entry : base) entries.push_back(std::move(entry));
    };
    if (options.desktopLayout) {
        append(withPage);
        append(withCitation);
        append(theme);
        appendBase();
        append(copy);
        append(translate);
    } else {
        appendBase();
        append(copy);
        append(withPage);
        append(withCitation);
        append(translate);
        append(theme);
    }
    if (options.deleteLast || entries.size() < 2) entries.push_back(std::move(remove));
    else entries.insert(entries.begin() + 2, std::move(remove));
    return PDFPaneMenu(std::move(entries));
}

PDFPaneMenu inkStrokeMenu(std::function<void()> deleteStrokes, std::function<void()> clearPage) {
    auto strokes = command("annotation.menu.ink.delete_strokes", "scribble.variable", std::move(deleteStrokes));
    strokes.destructive = true;
    strokes.shortcuts = {"Delete", "Backspace"};  // while the menu is open, as for a selected area highlight
    auto page = command("annotation.menu.ink.clear_page", "trash", std::move(clearPage));
    page.destructive = true;
    return PDFPaneMenu({std::move(strokes), std::move(page)});
}

}  // namespace quillar
