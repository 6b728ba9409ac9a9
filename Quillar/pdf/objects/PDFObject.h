#pragma once
// The values of PDF object syntax. A PDFObject owns its payload by value: copies are independent.
// Names and dictionary keys hold the bytes after the slash, one byte per character, with number-sign
// escapes left as written; strings hold bytes after escape processing, with no character decoding.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillar {

class PDFObject;
struct PDFDictionaryEntry;

struct PDFReference {
    std::int64_t number = 0;
    std::int64_t generation = 0;
};

// Entries in the order read or added; duplicate keys stay as read.
struct PDFDictionary {
    std::vector<PDFDictionaryEntry> entries;

    // The value of the first entry with the key, or null when there is none.
    const PDFObject* lookup(std::string_view key) const;
    // Removes every entry with the key (the others keep their order) and appends (key, value).
    void set(std::string_view key, PDFObject value);
    bool hasDuplicateKeys() const;
};

class PDFObject {
public:
    enum class Kind { boolean, integer, real, name, string, array, dictionary, reference, null };
    using Array = std::vector<PDFObject>;

    PDFObject() = default;  // null
    static PDFObject boolean(bool value);
    static PDFObject integer(std::int64_t value);
    // A number kept as the exact text read (nothing converts it to floating point). The text must have the
    // form of a PDF number (see isNumberText), else std::invalid_argument: no other syntax can be written.
    static PDFObject real(std::string text);
    // A finite value in the shortest decimal form that reads back as the same double (no exponent);
    // std::invalid_argument for NaN and infinities.
    static PDFObject real(double value);
    // An optional sign, then digits with at most one period, and at least one digit.
    static bool isNumberText(std::string_view text);
    static PDFObject name(std::string bytes);
    static PDFObject string(std::string bytes);
    static PDFObject array(Array elements);
    static PDFObject dictionary(PDFDictionary dictionary);
    static PDFObject reference(std::int64_t number, std::int64_t generation);
    static PDFObject null() { return PDFObject(); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isNull() const { return kind() == Kind::null; }

    // Each accessor answers nothing (or null) when the object is of another kind.
    std::optional<bool> boolValue() const;
    std::optional<std::int64_t> intValue() const;
    const std::string* realText() const;
    const std::string* nameValue() const;
    const std::string* stringBytes() const;
    const Array* arrayValue() const;
    const PDFDictionary* dictionaryValue() const;
    PDFDictionary* dictionaryValue();
    std::optional<PDFReference> referenceValue() const;

    bool isName(std::string_view bytes) const;

    // A string object read as a PDF text string: UTF-16BE after a leading FE FF, else ISO Latin-1.
    // The result is UTF-8; nothing for other kinds or when the UTF-16 is ill-formed.
    std::optional<std::string> textString() const;

private:
    struct Real { std::string text; };
    struct Name { std::string bytes; };
    struct String { std::string bytes; };
    struct Null {};
    // Alternatives in the order of Kind.
    using Value = std::variant<bool, std::int64_t, Real, Name, String, Array, PDFDictionary, PDFReference, Null>;
    explicit PDFObject(Value value) : value_(std::move(value)) {}
    Value value_ = Null{};
};

struct PDFDictionaryEntry {
    std::string key;
    PDFObject value;
};

// Text as a PDF string object: one byte per character when every character is at most U+00FF, else the
// bytes FE FF and the text in UTF-16BE, so that textString() returns the same text.
PDFObject pdfTextString(std::string_view utf8);

// ISO Latin-1 bytes as UTF-8 text.
std::string latin1ToUTF8(std::string_view bytes);

}  // namespace quillar
