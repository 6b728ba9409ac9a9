#pragma once
// One PDF object as the content parser sees it: a dictionary, array, stream, name, string or number, with indirect
// references already followed. A handle stays valid as long as the document it came from is open.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillar::platform {

// Object number and generation of an indirect object; number 0 for a direct object.
struct PDFObjectID {
    int number = 0;
    int generation = 0;
    bool operator==(const PDFObjectID&) const = default;
};

class PDFContentObject {
public:
    PDFContentObject();
    PDFContentObject(const PDFContentObject& other);
    PDFContentObject(PDFContentObject&& other) noexcept;
    PDFContentObject& operator=(const PDFContentObject& other);
    PDFContentObject& operator=(PDFContentObject&& other) noexcept;
    ~PDFContentObject();

    // A missing object counts as null.
    bool isNull() const;
    bool isDictionary() const;
    bool isArray() const;
    bool isStream() const;
    bool isName() const;
    bool isString() const;
    // Integer or real.
    bool isNumber() const;
    bool isInteger() const;

    std::optional<double> numberValue() const;
    std::optional<std::int64_t> integerValue() const;
    // Name without its leading slash, #xx escapes decoded.
    std::optional<std::string> nameValue() const;
    // The raw bytes of a string.
    std::optional<std::string> stringBytes() const;
    // A PDF text string (UTF-16BE with its mark, else PDFDocEncoding) as UTF-8.
    std::optional<std::string> textString() const;

    // Dictionary entries; a stream answers for its own dictionary. Null when absent.
    PDFContentObject value(std::string_view key) const;
    std::optional<PDFContentObject> dictionary(std::string_view key) const;
    std::optional<PDFContentObject> array(std::string_view key) const;
    std::optional<PDFContentObject> stream(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<std::string> name(std::string_view key) const;
    std::optional<std::string> string(std::string_view key) const;
    // The keys of a dictionary (of a stream, its dictionary's) without their leading slash, sorted; a key whose
    // value is null counts as absent. Empty for anything else.
    std::vector<std::string> keys() const;

    // Array elements; 0 and null for anything else.
    std::size_t count() const;
    PDFContentObject at(std::size_t index) const;

    // The dictionary of a stream, else null.
    PDFContentObject streamDictionary() const;
    // The stream's data decoded through every standard filter; none when a filter is an image codec, decoding fails or
    // the decoded data would pass maximumBytes.
    std::optional<std::string> streamData(std::size_t maximumBytes) const;

    PDFObjectID identity() const;
    // The same PDF object, not an equal one.
    bool isSameObjectAs(const PDFContentObject& other) const;

    // For the adapter's own use: the storage holds the library's object handle.
    struct Storage;
    explicit PDFContentObject(const Storage& storage);
    const Storage& storage() const;

private:
    alignas(void*) unsigned char bytes_[2 * sizeof(void*)];
};

}  // namespace quillar::platform
