#include "Quillar/ink/pencil/models/PencilToolPaletteModel.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

namespace {

template <typename E>
std::optional<E> caseAt(int index) {
    if (index < 0 || index >= int(EnumRawValues<E>::values.size())) return std::nullopt;
    return static_cast<E>(index);
}

}  // namespace

PencilToolPaletteModel::PencilToolPaletteModel(PencilToolState state, QuillarPenColor penColor,
                                               QuillarPenWidth penWidth, QuillarPenKind penKind, Callbacks callbacks,
                                               bool showsKind, QObject* parent)
    : QObject(parent),
      state_(state),
      penColor_(penColor),
      penWidth_(penWidth),
      penKind_(penKind),
      callbacks_(std::move(callbacks)),
      showsKind_(showsKind) {}

PencilToolPaletteModel::~PencilToolPaletteModel() {
    if (wait_) wait_->cancel();
}

void PencilToolPaletteModel::selectColor(int color) {
    if (auto value = caseAt<QuillarPenColor>(color); value && callbacks_.onSelectColor) callbacks_.onSelectColor(*value);
}

void PencilToolPaletteModel::selectWidth(int width) {
    if (auto value = caseAt<QuillarPenWidth>(width); value && callbacks_.onSelectWidth) callbacks_.onSelectWidth(*value);
}

void PencilToolPaletteModel::selectKind(int kind) {
    if (auto value = caseAt<QuillarPenKind>(kind); value && callbacks_.onSelectKind) callbacks_.onSelectKind(*value);
}

void PencilToolPaletteModel::selectTool(int tool) {
    if (auto value = caseAt<PencilTool>(tool); value && callbacks_.onSelectTool) callbacks_.onSelectTool(*value);
}

void PencilToolPaletteModel::appeared() {
    if (wait_ || dismissed_) return;
    const QPointer<PencilToolPaletteModel> self(this);
    wait_ = MainQueue::shared().postAfter(autoDismissDelay, [self] {
        if (self) self->dismiss();
    });
}

void PencilToolPaletteModel::disappeared() {
    if (!wait_ || dismissed_) return;
    wait_->cancel();
    dismiss();
}

void PencilToolPaletteModel::dismiss() {
    if (dismissed_) return;
    dismissed_ = true;
    if (callbacks_.onDismiss) callbacks_.onDismiss();
}

QString PencilToolPaletteModel::colorAccessibilityLabel(int color) {
    const auto value = caseAt<QuillarPenColor>(color);
    if (!value) return {};
    return QString::fromStdString(L10nCatalog::formattedText("reader.a11y.ink_color", {localizedLabel(*value)}));
}

QString PencilToolPaletteModel::widthLabel(int width) {
    const auto value = caseAt<QuillarPenWidth>(width);
    return value ? QString::fromStdString(localizedLabel(*value)) : QString();
}

QString PencilToolPaletteModel::toolSymbol(int tool) {
    static constexpr const char* symbols[] = {"pencil.tip", "highlighter", "eraser", "hand.draw"};
    return tool >= 0 && tool < 4 ? QString::fromLatin1(symbols[tool]) : QString();
}

QString PencilToolPaletteModel::toolAccessibilityLabel(int tool) {
    static constexpr const char* keys[] = {"reader.a11y.ink_on", "reader.a11y.hl_pen", "reader.a11y.eraser",
                                           "reader.a11y.ink_off"};
    return tool >= 0 && tool < 4 ? QString::fromStdString(L10nCatalog::localizedText(keys[tool])) : QString();
}

QString PencilToolPaletteModel::kindSymbol(int kind) {
    return kind == int(QuillarPenKind::fountainPen) ? QStringLiteral("scribble.variable") : QStringLiteral("scribble");
}

QString PencilToolPaletteModel::kindLabel(int kind) {
    const auto value = caseAt<QuillarPenKind>(kind);
    return value ? QString::fromStdString(localizedLabel(*value)) : QString();
}

int PencilToolPaletteModel::nextKind(int kind) {
    const int count = int(EnumRawValues<QuillarPenKind>::values.size());
    return ((kind % count) + count + 1) % count;
}

QString PencilToolPaletteModel::colorHex(int color) {
    const auto value = caseAt<QuillarPenColor>(color);
    if (!value) return QStringLiteral("#000000");
    const RGBAColor c = uiColor(*value);
    const auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return QStringLiteral("#%1%2%3")
        .arg(byte(c.red), 2, 16, QLatin1Char('0'))
        .arg(byte(c.green), 2, 16, QLatin1Char('0'))
        .arg(byte(c.blue), 2, 16, QLatin1Char('0'));
}

}  // namespace quillar
