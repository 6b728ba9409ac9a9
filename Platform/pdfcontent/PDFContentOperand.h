#pragma once
// Operands of content-stream operators, and the stack an operator's handler pops them from.
#include "Platform/pdfcontent/PDFContentObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillar::platform {

struct PDFContentOperand {
    enum class Kind : std::uint8_t { null, boolean, integer, real, name, string, array, dictionary, inlineImage };
    Kind kind = Kind::null;
    double number = 0;                      // integer and real values
    std::string text;                       // name (no slash), string bytes, inline image data
    std::vector<PDFContentOperand> items;   // array elements; dictionary keys (names) and values alternating

    bool isNumber() const { return kind == Kind::integer || kind == Kind::real; }
    // The operand as a direct PDF object (used for property lists written inline).
    PDFContentObject object() const;
};

// Each pop takes the top operand only when it has the wanted type; otherwise it reports failure and leaves it.
class PDFContentOperandStack {
public:
    std::optional<double> popNumber();
    std::optional<std::int64_t> popInteger();
    std::optional<std::string> popName();
    std::optional<std::string> popString();
    std::optional<PDFContentOperand> popArray();
    std::optional<PDFContentOperand> popObject();
    // An inline image: the stream operand of "EI".
    std::optional<PDFContentOperand> popInlineImage();

    // Operands beyond the limit are dropped, so hostile streams cannot grow the stack without bound.
    static constexpr std::size_t limit = 65536;
    void push(PDFContentOperand operand);
    void clear() { items_.clear(); }
    std::size_t size() const { return items_.size(); }

private:
    std::optional<PDFContentOperand> popKind(PDFContentOperand::Kind kind);
    std::vector<PDFContentOperand> items_;
};

}  // namespace quillar::platform
