#include "Platform/pdfcontent/PDFContentObject.h"

#include "Platform/pdfcontent/QPDFHandle.h"

#include <qpdf/Pipeline.hh>

#include <new>
#include <stdexcept>

namespace quillar::platform {

namespace {

static_assert(sizeof(PDFContentObject::Storage) <= 2 * sizeof(void*));

// Collects decoded stream data and gives up once it passes its limit.
class LimitedBuffer : public Pipeline {
public:
    explicit LimitedBuffer(std::size_t limit) : Pipeline("limited buffer", nullptr), limit_(limit) {}
    void write(unsigned char const* data, std::size_t length) override {
        if (length > limit_ - data_.size()) throw std::length_error("stream data above its limit");
        data_.append(reinterpret_cast<const char*>(data), length);
    }
    void finish() override {}
    std::string take() { return std::move(data_); }

private:
    std::size_t limit_;
    std::string data_;
};

}  // namespace

// The handle lives in the object's own bytes so that copying an object costs no allocation.
static QPDFObjectHandle& mutableHandle(unsigned char* bytes) { return std::launder(reinterpret_cast<PDFContentObject::Storage*>(bytes))->handle; }

PDFContentObject::PDFContentObject() { new (bytes_) Storage{}; }
PDFContentObject::PDFContentObject(const Storage& storage) { new (bytes_) Storage{storage}; }
PDFContentObject::PDFContentObject(const PDFContentObject& other) { new (bytes_) Storage{other.storage()}; }
PDFContentObject::PDFContentObject(PDFContentObject&& other) noexcept {
    new (bytes_) Storage{std::move(mutableHandle(other.bytes_))};
}
PDFContentObject& PDFContentObject::operator=(const PDFContentObject& other) {
    if (this != &other) mutableHandle(bytes_) = other.storage().handle;
    return *this;
}
PDFContentObject& PDFContentObject::operator=(PDFContentObject&& other) noexcept {
    if (this != &other) mutableHandle(bytes_) = std::move(mutableHandle(other.bytes_));
    return *this;
}
PDFContentObject::~PDFContentObject() { std::launder(reinterpret_cast<Storage*>(bytes_))->~Storage(); }

const PDFContentObject::Storage& PDFContentObject::storage() const {
    return *std::launder(reinterpret_cast<const Storage*>(bytes_));
}

// qpdf resolves references on every query, which can throw on a damaged file; such an object counts as absent.
template <typename Query>
static auto guarded(Query query, decltype(query()) fallback) -> decltype(query()) {
    try {
        return query();
    } catch (const std::exception&) {
        return fallback;
    }
}

static QPDFObjectHandle& h(const PDFContentObject& o) { return const_cast<QPDFObjectHandle&>(handleOf(o)); }

bool PDFContentObject::isNull() const {
    return guarded([&] { return !h(*this).isInitialized() || h(*this).isNull(); }, true);
}
bool PDFContentObject::isDictionary() const { return guarded([&] { return h(*this).isInitialized() && h(*this).isDictionary(); }, false); }
bool PDFContentObject::isArray() const { return guarded([&] { return h(*this).isInitialized() && h(*this).isArray(); }, false); }
bool PDFContentObject::isStream() const { return guarded([&] { return h(*this).isInitialized() && h(*this).isStream(); }, false); }
bool PDFContentObject::isName() const { return guarded([&] { return h(*this).isInitialized() && h(*this).isName(); }, false); }
bool PDFContentObject::isString() const { return guarded([&] { return h(*this).isInitialized() && h(*this).isString(); }, false); }
bool PDFContentObject::isNumber() const { return guarded([&] { return h(*this).isInitialized() && h(*this).isNumber(); }, false); }
bool PDFContentObject::isInteger() const { return guarded([&] { return h(*this).isInitialized() && h(*this).isInteger(); }, false); }

std::optional<double> PDFContentObject::numberValue() const {
    if (!isNumber()) return std::nullopt;
    return guarded([&]() -> std::optional<double> { return h(*this).getNumericValue(); }, std::nullopt);
}
std::optional<std::int64_t> PDFContentObject::integerValue() const {
    if (!isInteger()) return std::nullopt;
    return guarded([&]() -> std::optional<std::int64_t> { return h(*this).getIntValue(); }, std::nullopt);
}
std::optional<std::string> PDFContentObject::nameValue() const {
    if (!isName()) return std::nullopt;
    return guarded([&]() -> std::optional<std::string> {
        std::string name = h(*this).getName();
        if (!name.empty() && name.front() == '/') name.erase(0, 1);
        return name;
    }, std::nullopt);
}
std::optional<std::string> PDFContentObject::stringBytes() const {
    if (!isString()) return std::nullopt;
    return guarded([&]() -> std::optional<std::string> { return h(*this).getStringValue(); }, std::nullopt);
}
std::optional<std::string> PDFContentObject::textString() const {
    if (!isString()) return std::nullopt;
    return guarded([&]() -> std::optional<std::string> { return h(*this).getUTF8Value(); }, std::nullopt);
}

PDFContentObject PDFContentObject::value(std::string_view key) const {
    return guarded([&] {
        QPDFObjectHandle& o = h(*this);
        if (!o.isInitialized()) return PDFContentObject();
        QPDFObjectHandle dict = o.isStream() ? o.getDict() : o;
        if (!dict.isDictionary()) return PDFContentObject();
        return wrap(dict.getKey(std::string("/").append(key)));
    }, PDFContentObject());
}

std::optional<PDFContentObject> PDFContentObject::dictionary(std::string_view key) const {
    PDFContentObject v = value(key);
    if (!v.isDictionary()) return std::nullopt;
    return v;
}
std::optional<PDFContentObject> PDFContentObject::array(std::string_view key) const {
    PDFContentObject v = value(key);
    if (!v.isArray()) return std::nullopt;
    return v;
}
std::optional<PDFContentObject> PDFContentObject::stream(std::string_view key) const {
    PDFContentObject v = value(key);
    if (!v.isStream()) return std::nullopt;
    return v;
}
std::optional<double> PDFContentObject::number(std::string_view key) const { return value(key).numberValue(); }
std::optional<std::int64_t> PDFContentObject::integer(std::string_view key) const { return value(key).integerValue(); }
std::optional<std::string> PDFContentObject::name(std::string_view key) const { return value(key).nameValue(); }
std::optional<std::string> PDFContentObject::string(std::string_view key) const { return value(key).stringBytes(); }

std::vector<std::string> PDFContentObject::keys() const {
    return guarded([&] {
        std::vector<std::string> result;
        QPDFObjectHandle& o = h(*this);
        if (!o.isInitialized()) return result;
        QPDFObjectHandle dict = o.isStream() ? o.getDict() : o;
        if (!dict.isDictionary()) return result;
        for (const auto& key : dict.getKeys()) result.push_back(key.size() > 1 && key[0] == '/' ? key.substr(1) : key);
        return result;
    }, std::vector<std::string>{});
}

std::size_t PDFContentObject::count() const {
    if (!isArray()) return 0;
    return guarded([&] { return static_cast<std::size_t>(std::max(0, h(*this).getArrayNItems())); }, std::size_t{0});
}

PDFContentObject PDFContentObject::at(std::size_t index) const {
    if (index >= count()) return PDFContentObject();
    return guarded([&] { return wrap(h(*this).getArrayItem(static_cast<int>(index))); }, PDFContentObject());
}

PDFContentObject PDFContentObject::streamDictionary() const {
    if (!isStream()) return PDFContentObject();
    return guarded([&] { return wrap(h(*this).getDict()); }, PDFContentObject());
}

std::optional<std::string> PDFContentObject::streamData(std::size_t maximumBytes) const {
    if (!isStream()) return std::nullopt;
    try {
        LimitedBuffer buffer(maximumBytes);
        bool filtered = false;
        if (!h(*this).pipeStreamData(&buffer, &filtered, 0, qpdf_dl_specialized, true, false)) return std::nullopt;
        // Data the library could not decode (an image codec) comes through unfiltered: that is not text.
        PDFContentObject filter = value("Filter");
        if (!filtered && !filter.isNull() && !(filter.isArray() && filter.count() == 0)) return std::nullopt;
        return buffer.take();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

PDFObjectID PDFContentObject::identity() const {
    return guarded([&] {
        QPDFObjGen og = h(*this).getObjGen();
        return PDFObjectID{og.getObj(), og.getGen()};
    }, PDFObjectID{});
}

bool PDFContentObject::isSameObjectAs(const PDFContentObject& other) const {
    return guarded([&] { return h(*this).isInitialized() && h(*this).isSameObjectAs(h(other)); }, false);
}

}  // namespace quillar::platform
