#include "Platform/pdfcontent/PDFContentOperand.h"

#include "Platform/pdfcontent/QPDFHandle.h"


namespace quillar::platform {

static QPDFObjectHandle handleFor(const PDFContentOperand& operand) {
    using Kind = PDFContentOperand::Kind;
    switch (operand.kind) {
    case Kind::boolean: return QPDFObjectHandle::newBool(operand.number != 0);
    case Kind::integer: return QPDFObjectHandle::newInteger(static_cast<long long>(operand.number));
    case Kind::real: return QPDFObjectHandle::newReal(operand.number, 6);
    case Kind::name: return QPDFObjectHandle::newName("/" + operand.text);
    case Kind::string: return QPDFObjectHandle::newString(operand.text);
    case Kind::array: {
        auto array = QPDFObjectHandle::newArray();
        for (const auto& item : operand.items) array.appendItem(handleFor(item));
        return array;
    }
    case Kind::dictionary: {
        auto dictionary = QPDFObjectHandle::newDictionary();
        for (std::size_t i = 0; i + 1 < operand.items.size(); i += 2) {
            if (operand.items[i].kind != Kind::name) continue;
            dictionary.replaceKey("/" + operand.items[i].text, handleFor(operand.items[i + 1]));
        }
        return dictionary;
    }
    case Kind::null:
    case Kind::inlineImage: break;
    }
    return QPDFObjectHandle::newNull();
}

PDFContentObject PDFContentOperand::object() const {
    try {
        return wrap(handleFor(*this));
    } catch (const std::exception&) {
        return PDFContentObject();
    }
}

void PDFContentOperandStack::push(PDFContentOperand operand) {
    if (items_.size() < limit) items_.push_back(std::move(operand));
}

std::optional<PDFContentOperand> PDFContentOperandStack::popKind(PDFContentOperand::Kind kind) {
    if (items_.empty() || items_.back().kind != kind) return std::nullopt;
    PDFContentOperand top = std::move(items_.back());
    items_.pop_back();
    return top;
}

std::optional<double> PDFContentOperandStack::popNumber() {
    if (items_.empty() || !items_.back().isNumber()) return std::nullopt;
    double value = items_.back().number;
    items_.pop_back();
    return value;
}

std::optional<std::int64_t> PDFContentOperandStack::popInteger() {
    if (items_.empty() || items_.back().kind != PDFContentOperand::Kind::integer) return std::nullopt;
    double value = items_.back().number;
    items_.pop_back();
    return static_cast<std::int64_t>(value);
}

std::optional<std::string> PDFContentOperandStack::popName() {
    auto operand = popKind(PDFContentOperand::Kind::name);
    if (!operand) return std::nullopt;
    return std::move(operand->text);
}

std::optional<std::string> PDFContentOperandStack::popString() {
    auto operand = popKind(PDFContentOperand::Kind::string);
    if (!operand) return std::nullopt;
    return std::move(operand->text);
}

std::optional<PDFContentOperand> PDFContentOperandStack::popArray() { return popKind(PDFContentOperand::Kind::array); }
std::optional<PDFContentOperand> PDFContentOperandStack::popInlineImage() {
    return popKind(PDFContentOperand::Kind::inlineImage);
}

std::optional<PDFContentOperand> PDFContentOperandStack::popObject() {
    if (items_.empty()) return std::nullopt;
    PDFContentOperand top = std::move(items_.back());
    items_.pop_back();
    return top;
}

}  // namespace quillar::platform
