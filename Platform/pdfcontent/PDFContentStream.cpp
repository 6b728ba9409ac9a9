#include "Platform/pdfcontent/PDFContentStream.h"

#include "Platform/pdfcontent/QPDFHandle.h"

#include "Platform/pdfcontent/PDFContentTokenizer.h"

#include <charconv>
#include <string_view>
#include <memory>

namespace quillar::platform {

namespace {

// Nesting of arrays and dictionaries inside one operand, and elements per array or dictionary.
constexpr std::size_t kMaximumNesting = 32;
constexpr std::size_t kMaximumItems = 65536;

using Kind = PDFContentOperand::Kind;

// Read without the C locale, whose decimal separator may be a comma.
double realValue(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

PDFContentOperand numberOperand(std::string_view text, bool integer) {
    PDFContentOperand operand;
    operand.kind = integer ? Kind::integer : Kind::real;
    if (integer) {
        std::string_view digits = !text.empty() && text.front() == '+' ? text.substr(1) : text;
        long long value = 0;
        if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec == std::errc::result_out_of_range) {
            operand.kind = Kind::real;
            operand.number = realValue(text);
        } else {
            operand.number = static_cast<double>(value);
        }
    } else {
        operand.number = realValue(text);
    }
    return operand;
}

PDFContentOperand textOperand(Kind kind, std::string text) {
    PDFContentOperand operand;
    operand.kind = kind;
    operand.text = std::move(text);
    return operand;
}

// Turns tokens into operands and operators, building arrays and dictionaries on the way.
class OperandBuilder {
public:
    explicit OperandBuilder(PDFContentOperandStack& stack) : stack_(stack) {}

    void add(PDFContentOperand operand) {
        if (open_.empty()) {
            stack_.push(std::move(operand));
        } else if (open_.size() <= kMaximumNesting && open_.back().items.size() < kMaximumItems) {
            open_.back().items.push_back(std::move(operand));
        }
    }
    void open(Kind kind) {
        PDFContentOperand container;
        container.kind = kind;
        open_.push_back(std::move(container));
    }
    void close(Kind kind) {
        if (open_.empty() || open_.back().kind != kind) return;
        PDFContentOperand done = std::move(open_.back());
        open_.pop_back();
        add(std::move(done));
    }
    // An operator ends whatever was left open.
    void abandonOpen() { open_.clear(); }

private:
    PDFContentOperandStack& stack_;
    std::vector<PDFContentOperand> open_;
};

std::string decodedData(const std::vector<PDFContentObject>& parts) {
    std::string data;
    for (const auto& part : parts) {
        if (data.size() >= PDFContentStream::maximumBytes) break;
        auto bytes = part.streamData(PDFContentStream::maximumBytes - data.size());
        if (!bytes) continue;
        data += *bytes;
        data += '\n';  // parts break between tokens
    }
    return data;
}

}  // namespace

PDFContentStream::PDFContentStream(std::vector<PDFContentObject> parts, PDFContentObject resources,
                                   const PDFContentStream* parent)
    : parts_(std::move(parts)), resources_(std::move(resources)), parent_(parent) {}

PDFContentStream PDFContentStream::ofPage(const PDFContentPage& page) {
    std::vector<PDFContentObject> parts;
    PDFContentObject contents = page.dictionary().value("Contents");
    if (contents.isStream()) {
        parts.push_back(contents);
    } else if (contents.isArray()) {
        for (std::size_t i = 0, n = contents.count(); i < n; ++i) {
            PDFContentObject part = contents.at(i);
            if (part.isStream()) parts.push_back(std::move(part));
        }
    }
    return PDFContentStream(std::move(parts), page.resources(), nullptr);
}

PDFContentStream PDFContentStream::ofForm(const PDFContentObject& form, PDFContentObject resources,
                                          const PDFContentStream* parent) {
    return PDFContentStream({form}, std::move(resources), parent);
}

std::optional<PDFContentObject> PDFContentStream::resource(std::string_view category, std::string_view name) const {
    for (const PDFContentStream* stream = this; stream; stream = stream->parent_) {
        auto group = stream->resources_.dictionary(category);
        if (!group) continue;
        PDFContentObject object = group->value(name);
        if (!object.isNull()) return object;
    }
    return std::nullopt;
}

bool PDFContentStream::scan(PDFContentOperatorHandler& handler) const {
    using Type = PDFContentTokenizer::Type;
    std::string data = decodedData(parts_);
    if (data.empty()) return true;
    PDFContentTokenizer tokenizer(data);
    PDFContentOperandStack stack;
    OperandBuilder builder(stack);
    try {
        for (;;) {
            PDFContentTokenizer::Token token = tokenizer.next();
            switch (token.type) {
            case Type::end: return true;
            case Type::integer: builder.add(numberOperand(token.value, true)); break;
            case Type::real: builder.add(numberOperand(token.value, false)); break;
            case Type::name: builder.add(textOperand(Kind::name, std::move(token.value))); break;
            case Type::string: builder.add(textOperand(Kind::string, std::move(token.value))); break;
            case Type::boolean: {
                PDFContentOperand operand;
                operand.kind = Kind::boolean;
                operand.number = token.value == "true" ? 1 : 0;
                builder.add(std::move(operand));
                break;
            }
            case Type::null: builder.add(PDFContentOperand{}); break;
            case Type::arrayOpen: builder.open(Kind::array); break;
            case Type::arrayClose: builder.close(Kind::array); break;
            case Type::dictOpen: builder.open(Kind::dictionary); break;
            case Type::dictClose: builder.close(Kind::dictionary); break;
            case Type::word: {
                builder.abandonOpen();
                bool keepGoing = handler.handleOperator(token.value, stack);
                stack.clear();
                if (!keepGoing) return false;
                if (token.value == "ID") {
                    std::string image;
                    if (!tokenizer.inlineImage(image)) return true;
                    stack.push(textOperand(Kind::inlineImage, std::move(image)));
                }
                break;
            }
            case Type::bad: break;
            }
        }
    } catch (const std::exception&) {
        return true;  // a broken stream ends where it breaks
    }
}

}  // namespace quillar::platform
