#include "Platform/graphics/TextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <set>

namespace quillar::platform {

namespace {

// Layouts are made on a context whose metrics do not depend on any device, so measuring and drawing agree.
PangoContext* newContext() {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    return context;
}

PangoFontDescription* fontDescription(const TextStyle& style) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, style.family.c_str());
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_font_description_set_weight(font, style.weight == FontWeight::bold       ? PANGO_WEIGHT_BOLD
                                            : style.weight == FontWeight::semibold ? PANGO_WEIGHT_SEMIBOLD
                                                                                   : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return font;
}

guint16 channel(double value) { return guint16(std::clamp(value, 0.0, 1.0) * 65535); }

// A layout of the runs, each run's font and colour applied to its bytes.
PangoLayout* newLayout(const std::vector<TextRun>& runs) {
    PangoContext* context = newContext();
    PangoLayout* layout = pango_layout_new(context);
    g_object_unref(context);
    std::string text;
    PangoAttrList* attributes = pango_attr_list_new();
    for (const TextRun& run : runs) {
        const auto start = guint(text.size());
        text += run.text;
        const auto end = guint(text.size());
        PangoFontDescription* font = fontDescription(run.style);
        PangoAttribute* fontAttribute = pango_attr_font_desc_new(font);
        pango_font_description_free(font);
        const RGBAColor& c = run.style.color;
        PangoAttribute* color = pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue));
        PangoAttribute* alpha = pango_attr_foreground_alpha_new(channel(c.alpha));
        for (PangoAttribute* a : {fontAttribute, color, alpha}) {
            a->start_index = start;
            a->end_index = end;
            pango_attr_list_insert(attributes, a);
        }
    }
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    if (!runs.empty()) {
        PangoFontDescription* font = fontDescription(runs.front().style);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
    }
    return layout;
}

double points(int pangoUnits) { return double(pangoUnits) / PANGO_SCALE; }

}  // namespace

struct TextLayout::Laid {
    struct Line {
        double x = 0;        // of the line's start, within the layout's width
        double ascent = 0;
        double descent = 0;
    };
    PangoLayout* layout = nullptr;
    ParagraphStyle style;
    std::vector<Line> lines;

    ~Laid() {
        if (layout) g_object_unref(layout);
    }
    double lineHeight(std::size_t i) const {
        return style.lineHeight ? *style.lineHeight : lines[i].ascent + lines[i].descent + style.lineSpacing;
    }
};

TextLayout::TextLayout(std::vector<TextParagraph> paragraphs, double width) : width_(width) {
    for (auto& paragraph : paragraphs) {
        auto laid = std::make_unique<Laid>();
        laid->style = paragraph.style;
        laid->layout = newLayout(paragraph.runs);
        const ParagraphStyle& s = paragraph.style;
        // Pango indents the first line by a positive indent and the lines after it by a negative one: the smaller
        // of the two indents shifts the whole paragraph, their difference is pango's indent.
        const double shift = std::min(s.firstLineIndent, s.headIndent);
        pango_layout_set_width(laid->layout, int(std::max(1.0, width - shift) * PANGO_SCALE));
        pango_layout_set_wrap(laid->layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_indent(laid->layout, int((s.firstLineIndent - s.headIndent) * PANGO_SCALE));
        pango_layout_set_justify(laid->layout, s.alignment == TextAlignment::justified);
        pango_layout_set_alignment(laid->layout, s.alignment == TextAlignment::center  ? PANGO_ALIGN_CENTER
                                                 : s.alignment == TextAlignment::right ? PANGO_ALIGN_RIGHT
                                                                                       : PANGO_ALIGN_LEFT);
        PangoLayoutIter* iter = pango_layout_get_iter(laid->layout);
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            const int baseline = pango_layout_iter_get_baseline(iter);
            laid->lines.push_back(
                {shift + points(logical.x), points(baseline - logical.y), points(logical.y + logical.height - baseline)});
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        paragraphs_.push_back(std::move(laid));
    }
}

TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

std::size_t TextLayout::paragraphCount() const { return paragraphs_.size(); }

std::size_t TextLayout::lineCount(std::size_t paragraph) const { return paragraphs_.at(paragraph)->lines.size(); }

double TextLayout::measuredHeight() const {
    double height = 0;
    for (const auto& p : paragraphs_) {
        height += p->style.spaceBefore + p->style.spaceAfter;
        for (std::size_t i = 0; i < p->lines.size(); ++i) height += p->lineHeight(i);
    }
    return height;
}

TextLayout::Position TextLayout::fit(Position from, double height) const {
    double used = 0;
    Position at = from;
    while (at.paragraph < paragraphs_.size()) {
        const Laid& p = *paragraphs_[at.paragraph];
        const double before = at.line == 0 ? p.style.spaceBefore : 0;
        if (at.line >= p.lines.size() || used + before + p.lineHeight(at.line) > height + 1e-6) break;
        used += before + p.lineHeight(at.line);
        if (++at.line == p.lines.size()) {
            used += p.style.spaceAfter;
            at = Position{at.paragraph + 1, 0};
        }
    }
    return at;
}

double TextLayout::draw(GraphicsContext& context, double x, double y, Position from, Position to) const {
    cairo_t* cairo = context.cairo();
    double top = y;
    for (Position at = from; at < to && at.paragraph < paragraphs_.size();) {
        const Laid& p = *paragraphs_[at.paragraph];
        if (at.line == 0) top += p.style.spaceBefore;
        const auto& line = p.lines[at.line];
        const double height = p.lineHeight(at.line);
        // The glyphs sit centred in the line's height.
        const double baseline = top + (height + line.ascent - line.descent) / 2;
        cairo_move_to(cairo, x + line.x, baseline);
        pango_cairo_show_layout_line(cairo, pango_layout_get_line_readonly(p.layout, int(at.line)));
        top += height;
        if (++at.line == p.lines.size()) {
            top += p.style.spaceAfter;
            at = Position{at.paragraph + 1, 0};
        }
    }
    return top - y;
}

double TextLayout::drawSingleLine(GraphicsContext& context, const std::vector<TextRun>& runs, double x, double width,
                                  double baseline, TextAlignment alignment) {
    PangoLayout* layout = newLayout(runs);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    const double ascent = points(pango_layout_iter_get_baseline(iter) - logical.y);
    const double height = points(logical.height);
    pango_layout_iter_free(iter);
    const double lineWidth = points(logical.width);
    double left = x;
    if (alignment == TextAlignment::center) left = x + (width - lineWidth) / 2;
    if (alignment == TextAlignment::right) left = x + width - lineWidth;
    context.clipTo({x, baseline - ascent, width, height + 2});
    cairo_move_to(context.cairo(), left, baseline);
    pango_cairo_show_layout_line(context.cairo(), pango_layout_get_line_readonly(layout, 0));
    context.restoreClip();
    g_object_unref(layout);
    return ascent;
}

std::string TextLayout::availableFamily(const std::string& wanted, const std::string& fallback) {
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) found = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), wanted.c_str()) == 0;
    g_free(families);
    return found ? wanted : fallback;
}

}  // namespace quillar::platform
