#include "Quillar/pdf/glyphs/PageGlyphScanner.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>

namespace quillar {

using platform::PDFContentObject;
using platform::PDFContentOperand;
using platform::PDFContentOperandStack;
using platform::PDFContentStream;

bool containsVisibleCharacter(std::string_view utf8) {
    std::int32_t i = 0, length = static_cast<std::int32_t>(utf8.size());
    while (i < length) {
        UChar32 c;
        U8_NEXT(utf8.data(), i, length, c);
        if (c < 0) return true;  // bytes that are no character still show something
        if (u_hasBinaryProperty(c, UCHAR_WHITE_SPACE)) continue;
        if (c == 0x00AD || c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 || c == 0xFEFF) continue;
        return true;
    }
    return false;
}

namespace {

enum class Op {
    unknown, q, Q, cm, w, m, l, c, v, y, re, W, n, S, f, B, BT, Tf, Tc, Tw, Tz, TL, Ts, Tr, Td, TD, Tm, Tstar, Tj,
    quote, doubleQuote, TJ, BMC, BDC, EMC, Do, EI
};

Op operatorOf(std::string_view name) {
    static const std::unordered_map<std::string_view, Op> table = {
        {"q", Op::q},     {"Q", Op::Q},     {"cm", Op::cm},   {"w", Op::w},     {"m", Op::m},     {"l", Op::l},
        {"c", Op::c},     {"v", Op::v},     {"y", Op::y},     {"re", Op::re},   {"W", Op::W},     {"W*", Op::W},
        {"n", Op::n},     {"S", Op::S},     {"s", Op::S},     {"f", Op::f},     {"F", Op::f},     {"f*", Op::f},
        {"B", Op::B},     {"B*", Op::B},    {"b", Op::B},     {"b*", Op::B},    {"BT", Op::BT},   {"Tf", Op::Tf},
        {"Tc", Op::Tc},   {"Tw", Op::Tw},   {"Tz", Op::Tz},   {"TL", Op::TL},   {"Ts", Op::Ts},   {"Tr", Op::Tr},
        {"Td", Op::Td},   {"TD", Op::TD},   {"Tm", Op::Tm},   {"T*", Op::Tstar}, {"Tj", Op::Tj},  {"'", Op::quote},
        {"\"", Op::doubleQuote}, {"TJ", Op::TJ}, {"BMC", Op::BMC}, {"BDC", Op::BDC}, {"EMC", Op::EMC}, {"Do", Op::Do},
        {"EI", Op::EI},
    };
    auto found = table.find(name);
    return found == table.end() ? Op::unknown : found->second;
}

double popNumberOrZero(PDFContentOperandStack& operands) { return operands.popNumber().value_or(0); }

bool isFinite(const Rect& r) {
    return std::isfinite(r.minX()) && std::isfinite(r.minY()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

bool clipHolds(const Rect& clip, const Point& p) {
    return clip.isInfinite() || clip.insetBy(-0.5, -0.5).contains(p);
}

// The first n numbers of an array entry, or none.
std::optional<std::vector<double>> numberArray(const PDFContentObject& dictionary, std::string_view key, std::size_t n) {
    auto array = dictionary.array(key);
    if (!array || array->count() < n) return std::nullopt;
    std::vector<double> values;
    for (std::size_t i = 0; i < n; ++i) {
        auto number = array->at(i).numberValue();
        if (!number) return std::nullopt;
        values.push_back(*number);
    }
    return values;
}

Affine matrixOf(const std::vector<double>& m) { return Affine{m[0], m[1], m[2], m[3], m[4], m[5]}; }

}  // namespace

PageGlyphScanner::PageGlyphScanner() = default;
PageGlyphScanner::~PageGlyphScanner() = default;

void PageGlyphScanner::resetPage(const platform::PDFContentPage& page) {
    state_ = GraphicsState{};
    Rect crop = page.cropBox();
    bool usable = !crop.isNull() && crop.width() > 0 && crop.height() > 0 && isFinite(crop);
    state_.clip = usable ? crop : Rect::infinite();
    saved_.clear();
    savesBeyondLimit_ = 0;
    textMatrix_ = lineMatrix_ = Affine::identity();
    pathBounds_ = Rect::null();
    clipPending_ = false;
    pathShape_ = PathShape{};
    markedContent_.clear();
    markedContentBeyondLimit_ = 0;
    glyphs_.clear();
    rules_.clear();
    pictures_.clear();
    truncated_ = false;
    formsDrawn_ = 0;
    operatorsRead_ = 0;
    stopped_ = false;
}

PageGlyphInventory PageGlyphScanner::scanPage(const platform::PDFContentPage& page) {
    resetPage(page);
    PDFContentStream stream = PDFContentStream::ofPage(page);
    streams_.push_back(&stream);
    // The resources forms without their own fall back to: the nearest /Resources up the page tree.
    PDFContentObject node = page.dictionary();
    for (int step = 0; step < 32 && node.isDictionary(); ++step) {
        if (auto found = node.dictionary("Resources")) {
            resources_.push_back(*found);
            break;
        }
        node = node.value("Parent");
    }
    scanning_ = true;
    stream.scan(*this);
    scanning_ = false;
    streams_.clear();
    resources_.clear();
    openForms_.clear();

    PageGlyphInventory inventory{fontNames_, fontExtents_, std::move(glyphs_), truncated_, fixedPitch_,
                                 std::move(rules_), std::move(pictures_)};
    glyphs_.clear();
    rules_.clear();
    pictures_.clear();
    return inventory;
}

bool PageGlyphScanner::handleOperator(std::string_view name, PDFContentOperandStack& operands) {
    if (++operatorsRead_ > operatorLimit) {
        truncated_ = stopped_ = true;
        return false;
    }
    switch (operatorOf(name)) {
    case Op::unknown: break;
    case Op::q: saveState(); break;
    case Op::Q: restoreState(); break;
    case Op::cm: state_.ctm = popMatrix(operands).concatenating(state_.ctm); break;
    case Op::w: state_.lineWidth = popNumberOrZero(operands); break;
    case Op::m:
    case Op::l: {
        double y = popNumberOrZero(operands), x = popNumberOrZero(operands);
        (name == "m" ? pathShape_.moves : pathShape_.lines) += 1;
        addPoint(x, y);
        break;
    }
    case Op::c:
    case Op::v:
    case Op::y: {
        int points = name == "c" ? 3 : 2;
        double values[6];
        for (int i = 2 * points - 1; i >= 0; --i) values[i] = popNumberOrZero(operands);
        pathShape_.others += 1;
        for (int p = 0; p < points; ++p) addPoint(values[2 * p], values[2 * p + 1]);
        break;
    }
    case Op::re: {
        double h = popNumberOrZero(operands), w = popNumberOrZero(operands);
        double y = popNumberOrZero(operands), x = popNumberOrZero(operands);
        pathShape_.rectangles += 1;
        pathBounds_ = pathBounds_.united(state_.ctm.apply(Rect(x, y, w, h).standardized()));
        break;
    }
    case Op::W: clipPending_ = true; break;
    case Op::n: paintPath(false, false); break;
    case Op::S: paintPath(true, false); break;
    case Op::f: paintPath(false, true); break;
    case Op::B: paintPath(true, true); break;
    case Op::BT: textMatrix_ = lineMatrix_ = Affine::identity(); break;
    case Op::Tf: setFont(operands); break;
    case Op::Tc: state_.characterSpacing = popNumberOrZero(operands); break;
    case Op::Tw: state_.wordSpacing = popNumberOrZero(operands); break;
    case Op::Tz: state_.horizontalScale = popNumberOrZero(operands) / 100; break;
    case Op::TL: state_.leading = popNumberOrZero(operands); break;
    case Op::Ts: state_.rise = popNumberOrZero(operands); break;
    case Op::Tr:
        if (auto mode = operands.popInteger()) state_.renderMode = static_cast<int>(*mode);
        break;
    case Op::Td:
    case Op::TD: {
        double ty = popNumberOrZero(operands), tx = popNumberOrZero(operands);
        if (name == "TD") state_.leading = -ty;
        moveLine(tx, ty);
        break;
    }
    case Op::Tm: textMatrix_ = lineMatrix_ = popMatrix(operands); break;
    case Op::Tstar: moveLine(0, -state_.leading); break;
    case Op::Tj:
        if (auto string = operands.popString()) showString(*string);
        break;
    case Op::quote:
        if (auto string = operands.popString()) {
            moveLine(0, -state_.leading);
            showString(*string);
        }
        break;
    case Op::doubleQuote:
        if (auto string = operands.popString()) {
            state_.characterSpacing = popNumberOrZero(operands);
            state_.wordSpacing = popNumberOrZero(operands);
            moveLine(0, -state_.leading);
            showString(*string);
        }
        break;
    case Op::TJ:
        if (auto array = operands.popArray()) showArray(*array);
        break;
    case Op::BMC:
        if (markedContent_.size() >= stackLimit) {
            ++markedContentBeyondLimit_;
        } else {
            markedContent_.push_back(markedContent_.empty() ? std::nullopt : markedContent_.back());
        }
        break;
    case Op::BDC: beginMarkedContent(operands); break;
    case Op::EMC: endMarkedContent(); break;
    case Op::Do:
        if (auto xobject = operands.popName()) drawXObject(*xobject);
        break;
    case Op::EI:
        if (operands.popInlineImage()) recordPicture();
        break;
    }
    // A page stopped inside a form stops the streams around it too.
    return !stopped_;
}

Affine PageGlyphScanner::popMatrix(PDFContentOperandStack& operands) {
    double f = popNumberOrZero(operands), e = popNumberOrZero(operands), d = popNumberOrZero(operands);
    double c = popNumberOrZero(operands), b = popNumberOrZero(operands), a = popNumberOrZero(operands);
    return Affine{a, b, c, d, e, f};
}

void PageGlyphScanner::saveState() {
    if (saved_.size() >= stackLimit) {
        ++savesBeyondLimit_;
        return;
    }
    saved_.push_back(state_);
}

void PageGlyphScanner::restoreState() {
    if (savesBeyondLimit_ > 0) {
        --savesBeyondLimit_;
        return;
    }
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
}

void PageGlyphScanner::addPoint(double x, double y) {
    Point p = state_.ctm.apply(Point{x, y});
    pathBounds_ = pathBounds_.united(Rect(p.x, p.y, 0, 0));
}

void PageGlyphScanner::setFont(PDFContentOperandStack& operands) {
    double size = popNumberOrZero(operands);
    auto name = operands.popName();
    if (!name) return;
    state_.font = loadFont(*name);
    state_.fontSize = size;
}

void PageGlyphScanner::moveLine(double tx, double ty) {
    lineMatrix_ = Affine::translation(tx, ty).concatenating(lineMatrix_);
    textMatrix_ = lineMatrix_;
}

void PageGlyphScanner::showArray(const PDFContentOperand& array) {
    for (const auto& element : array.items) {
        if (element.kind == PDFContentOperand::Kind::string) {
            showString(element.text);
        } else if (element.isNumber()) {
            double amount = -element.number / 1000 * state_.fontSize * state_.horizontalScale;
            textMatrix_.tx += textMatrix_.a * amount;
            textMatrix_.ty += textMatrix_.b * amount;
        }
    }
}

void PageGlyphScanner::showString(std::string_view bytes) {
    const Font* font = state_.font;
    if (!font || bytes.empty()) return;
    const std::size_t n = static_cast<std::size_t>(font->bytesPerCode);
    Affine m = textMatrix_.concatenating(state_.ctm);
    double s = std::sqrt(m.a * m.a + m.b * m.b);
    PageGlyph::Vector u{1, 0};
    if (m.a * m.a + m.b * m.b != 0) u = {m.a / s, m.b / s};
    if (state_.fontSize * state_.horizontalScale < 0) u = {-u.dx, -u.dy};
    double size = std::fabs(state_.fontSize) * std::sqrt(m.c * m.c + m.d * m.d);

    PageGlyph::Traits base;
    if (state_.renderMode == 3) base.insert(PageGlyph::Traits::invisible);
    if (state_.renderMode == 7) base.insert(PageGlyph::Traits::invisible | PageGlyph::Traits::clipMode);
    if (streams_.size() > 1) base.insert(PageGlyph::Traits::inForm);
    if (font->widthsAreGuessed) base.insert(PageGlyph::Traits::guessedWidth);
    if (!markedContent_.empty() && markedContent_.back() == ActualText::nothing) {
        base.insert(PageGlyph::Traits::blankActualText);
    }

    if (bytes.size() < n) return;
    for (std::size_t at = 0; at + n <= bytes.size(); at += n) {
        int code = static_cast<unsigned char>(bytes[at]);
        if (n == 2) code = code << 8 | static_cast<unsigned char>(bytes[at + 1]);
        double width = font->width(code);
        if (glyphs_.size() >= glyphLimit) {
            truncated_ = true;
            return;
        }
        m = textMatrix_.concatenating(state_.ctm);
        Point origin{m.tx + m.c * state_.rise, m.ty + m.d * state_.rise};
        double tx = width * state_.fontSize * state_.horizontalScale;
        double advance = s * std::fabs(tx);
        PageGlyph::Traits traits = base;
        if (!font->blankCodes.empty() && font->blankCodes.count(code)) traits.insert(PageGlyph::Traits::blankCode);
        Point centre{origin.x + u.dx * advance / 2, origin.y + u.dy * advance / 2};
        if (!clipHolds(state_.clip, centre)) traits.insert(PageGlyph::Traits::clippedOut);
        if (std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(advance) && std::isfinite(size)) {
            glyphs_.push_back(PageGlyph{origin, u, advance, size, font->index, code, traits});
        }
        tx += state_.characterSpacing * state_.horizontalScale;
        if (n == 1 && code == 32) tx += state_.wordSpacing * state_.horizontalScale;
        textMatrix_ = Affine::translation(tx, 0).concatenating(textMatrix_);
    }
}

void PageGlyphScanner::paintPath(bool stroke, bool fill) {
    if (!pathBounds_.isNull()) {
        if (clipPending_) {
            state_.clip = state_.clip.intersection(pathBounds_);
        } else if (rules_.size() < ruleLimit) {
            const PathShape& p = pathShape_;
            std::optional<Rect> candidate;
            if (stroke && p.moves == 1 && p.lines == 1 && p.rectangles == 0 && p.others == 0 &&
                pathBounds_.height() <= 0.05) {
                double t = state_.lineWidth * std::sqrt(std::fabs(state_.ctm.determinant()));
                double grow = t <= 0.1 ? 0.05 : t / 2;
                candidate = Rect(pathBounds_.minX(), pathBounds_.minY() - grow, pathBounds_.width(),
                                 pathBounds_.height() + 2 * grow);
            } else if (fill && p.rectangles == 1 && p.moves == 0 && p.lines == 0 && p.others == 0) {
                candidate = pathBounds_;
            }
            if (candidate && candidate->height() <= 1.2 && candidate->width() >= 1.2 && candidate->width() <= 10 &&
                std::isfinite(candidate->minX()) && std::isfinite(candidate->minY()) &&
                clipHolds(state_.clip, Point{candidate->midX(), candidate->midY()})) {
                rules_.push_back(*candidate);
            }
        }
    }
    clipPending_ = false;
    pathBounds_ = Rect::null();
    pathShape_ = PathShape{};
}

void PageGlyphScanner::drawXObject(std::string_view name) {
    if (!scanning_ || streams_.empty() || streams_.size() >= streamLimit) return;
    auto object = streams_.back()->resource("XObject", name);
    if (!object || !object->isStream()) return;
    auto subtype = object->streamDictionary().name("Subtype");
    if (!subtype) return;
    if (*subtype == "Image") {
        recordPicture();
    } else if (*subtype == "Form") {
        drawForm(*object);
    }
}

void PageGlyphScanner::drawForm(const PDFContentObject& form) {
    // A form that draws itself, directly or through others, is not entered again while it is open.
    for (const auto& open : openForms_) {
        if (open.isSameObjectAs(form)) return;
    }
    if (++formsDrawn_ > formDrawLimit) {
        truncated_ = stopped_ = true;
        return;
    }
    PDFContentObject dictionary = form.streamDictionary();
    PDFContentObject formResources;
    if (auto own = dictionary.dictionary("Resources")) {
        formResources = *own;
    } else if (!resources_.empty()) {
        formResources = resources_.back();
    } else {
        return;
    }

    GraphicsState outerState = state_;
    std::vector<GraphicsState> outerSaved = std::move(saved_);
    std::size_t outerSavesBeyondLimit = savesBeyondLimit_;
    Affine outerText = textMatrix_, outerLine = lineMatrix_;
    Rect outerPath = pathBounds_;
    bool outerClipPending = clipPending_;
    PathShape outerShape = pathShape_;
    auto outerMarked = markedContent_;
    std::size_t outerMarkedBeyondLimit = markedContentBeyondLimit_;

    saved_.clear();
    savesBeyondLimit_ = 0;
    pathBounds_ = Rect::null();
    clipPending_ = false;
    pathShape_ = PathShape{};
    if (auto matrix = numberArray(dictionary, "Matrix", 6)) state_.ctm = matrixOf(*matrix).concatenating(state_.ctm);
    if (auto box = numberArray(dictionary, "BBox", 4)) {
        auto& b = *box;
        Rect bbox(std::min(b[0], b[2]), std::min(b[1], b[3]), std::fabs(b[2] - b[0]), std::fabs(b[3] - b[1]));
        state_.clip = state_.clip.intersection(state_.ctm.apply(bbox));
    }

    PDFContentStream stream = PDFContentStream::ofForm(form, formResources, streams_.back());
    streams_.push_back(&stream);
    resources_.push_back(formResources);
    openForms_.push_back(form);
    stream.scan(*this);
    openForms_.pop_back();
    resources_.pop_back();
    streams_.pop_back();

    state_ = outerState;
    saved_ = std::move(outerSaved);
    savesBeyondLimit_ = outerSavesBeyondLimit;
    textMatrix_ = outerText;
    lineMatrix_ = outerLine;
    pathBounds_ = outerPath;
    clipPending_ = outerClipPending;
    pathShape_ = outerShape;
    markedContent_ = std::move(outerMarked);
    markedContentBeyondLimit_ = outerMarkedBeyondLimit;
}

void PageGlyphScanner::recordPicture() {
    if (pictures_.size() >= pictureLimit) return;
    Rect picture = state_.ctm.apply(Rect(0, 0, 1, 1)).intersection(state_.clip);
    if (picture.isNull() || !(picture.width() > 0) || !(picture.height() > 0) || !isFinite(picture)) return;
    pictures_.push_back(picture);
}

static std::optional<PageGlyphScanner::ActualText> actualTextOf(const PDFContentObject& properties) {
    PDFContentObject value = properties.value("ActualText");
    if (!value.isString()) return std::nullopt;
    auto text = value.textString();
    if (!text || containsVisibleCharacter(*text)) return PageGlyphScanner::ActualText::text;
    return PageGlyphScanner::ActualText::nothing;
}

// A property list written inline: look for /ActualText without building the whole dictionary.
static std::optional<PageGlyphScanner::ActualText> actualTextOf(const PDFContentOperand& dictionary) {
    for (std::size_t i = 0; i + 1 < dictionary.items.size(); i += 2) {
        const auto& key = dictionary.items[i];
        if (key.kind != PDFContentOperand::Kind::name || key.text != "ActualText") continue;
        const auto& value = dictionary.items[i + 1];
        if (value.kind != PDFContentOperand::Kind::string) return std::nullopt;
        auto text = value.object().textString();
        if (!text || containsVisibleCharacter(*text)) return PageGlyphScanner::ActualText::text;
        return PageGlyphScanner::ActualText::nothing;
    }
    return std::nullopt;
}

void PageGlyphScanner::beginMarkedContent(PDFContentOperandStack& operands) {
    std::optional<ActualText> entry;
    if (auto properties = operands.popObject()) {
        if (properties->kind == PDFContentOperand::Kind::dictionary) {
            entry = actualTextOf(*properties);
        } else if (properties->kind == PDFContentOperand::Kind::name && !streams_.empty()) {
            auto named = streams_.back()->resource("Properties", properties->text);
            if (named && named->isDictionary()) entry = actualTextOf(*named);
        }
    }
    if (markedContent_.size() >= stackLimit) {
        ++markedContentBeyondLimit_;
        return;
    }
    // An enclosing /ActualText governs everything inside it.
    if (!markedContent_.empty() && markedContent_.back()) entry = markedContent_.back();
    markedContent_.push_back(entry);
}

void PageGlyphScanner::endMarkedContent() {
    if (markedContentBeyondLimit_ > 0) {
        --markedContentBeyondLimit_;
        return;
    }
    if (!markedContent_.empty()) markedContent_.pop_back();
}

}  // namespace quillar
