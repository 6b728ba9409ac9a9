// Stream decoding: one filter (FlateDecode) on zlib, and the PNG predictors, within fixed output limits.
#include <zlib.h>

#include <cstdlib>

#include "Quillar/pdf/objects/PDFObjectReader.h"
#include "Quillar/pdf/objects/PDFObjectReaderError.h"

namespace quillar {

namespace {

constexpr std::size_t inflateChunk = 65'536;

PDFObjectReaderError malformed(std::string message) { return PDFObjectReaderError::malformed(std::move(message)); }
PDFObjectReaderError unsupported(std::string message) {
    return PDFObjectReaderError::unsupported(std::move(message));
}

std::vector<std::string> filterNames(const PDFDictionary& dictionary) {
    auto filter = dictionary.lookup("Filter");
    if (!filter || filter->isNull()) return {};
    if (auto name = filter->nameValue()) return {*name};
    auto elements = filter->arrayValue();
    if (!elements) throw unsupported("filter");
    std::vector<std::string> names;
    for (const auto& element : *elements) {
        auto name = element.nameValue();
        if (!name) throw unsupported("filter");
        names.push_back(*name);
    }
    return names;
}

const PDFDictionary* decodeParameters(const PDFDictionary& dictionary) {
    auto parameters = dictionary.lookup("DecodeParms");
    if (!parameters || parameters->isNull()) return nullptr;
    if (auto direct = parameters->dictionaryValue()) return direct;
    auto elements = parameters->arrayValue();
    if (!elements) throw unsupported("decode parameters");
    if (elements->empty() || elements->front().isNull()) return nullptr;
    if (auto first = elements->front().dictionaryValue()) return first;
    throw unsupported("decode parameters");
}

std::int64_t predictorParameter(const PDFDictionary& parameters, std::string_view key, std::int64_t fallback,
                                std::int64_t highest) {
    auto value = parameters.lookup(key);
    auto number = value ? value->intValue() : std::nullopt;
    std::int64_t result = number.value_or(fallback);
    if (result < 1 || result > highest) throw malformed("predictor parameters");
    return result;
}

std::string applyDecodeParameters(const PDFDictionary& parameters, std::string bytes) {
    auto predictorValue = parameters.lookup("Predictor");
    auto predictor = predictorValue ? predictorValue->intValue() : std::nullopt;
    if (!predictor || *predictor == 1) return bytes;
    if (*predictor < 10 || *predictor > 15) throw unsupported("predictor " + std::to_string(*predictor));
    // Bounded by the ranges below, so the products cannot overflow.
    std::int64_t columns = predictorParameter(parameters, "Columns", 1, 1'000'000);
    std::int64_t colors = predictorParameter(parameters, "Colors", 1, 32);
    std::int64_t bitsPerComponent = predictorParameter(parameters, "BitsPerComponent", 8, 16);
    std::int64_t bytesPerPixel = std::max<std::int64_t>(1, colors * bitsPerComponent / 8);
    std::int64_t bytesPerRow = (columns * colors * bitsPerComponent + 7) / 8;
    return PDFObjectReader::undoPNGPredictor(bytes, bytesPerPixel, bytesPerRow);
}

unsigned char paeth(unsigned char left, unsigned char above, unsigned char upperLeft) {
    int estimate = left + above - upperLeft;
    int toLeft = std::abs(estimate - left);
    int toAbove = std::abs(estimate - above);
    int toUpperLeft = std::abs(estimate - upperLeft);
    if (toLeft <= toAbove && toLeft <= toUpperLeft) return left;
    if (toAbove <= toUpperLeft) return above;
    return upperLeft;
}

}  // namespace

std::string PDFObjectReader::decodeStream(const PDFDictionary& dictionary, std::string_view buffer, PDFTokenRange range,
                                          std::int64_t& inflatedSoFar) {
    auto filters = filterNames(dictionary);
    if (filters.size() > 1) throw unsupported("filter chain");
    if (range.start > range.end || range.end > buffer.size()) throw malformed("stream range");
    std::string_view raw = buffer.substr(range.start, range.end - range.start);
    std::string bytes;
    if (filters.empty()) {
        bytes.assign(raw);
    } else if (filters.front() == "FlateDecode" || filters.front() == "Fl") {
        std::int64_t budget = maximumInflatedTotal - inflatedSoFar;
        if (budget < 1) throw unsupported("inflated streams too large");
        bytes = inflate(raw, std::min(budget, maximumInflatedStream));
        inflatedSoFar += static_cast<std::int64_t>(bytes.size());
    } else {
        throw unsupported("filter " + filters.front());
    }
    if (auto parameters = decodeParameters(dictionary)) return applyDecodeParameters(*parameters, std::move(bytes));
    return bytes;
}

std::string PDFObjectReader::inflate(std::string_view encoded, std::int64_t limit) {
    if (encoded.size() < 3) throw malformed("flate stream too short");
    // The zlib header is skipped unread and the trailing checksum is never checked: raw DEFLATE to its
    // final block.
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw malformed("inflate init");
    struct Release {
        z_stream& stream;
        ~Release() { inflateEnd(&stream); }
    } release{stream};

    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(encoded.data() + 2));
    stream.avail_in = static_cast<uInt>(encoded.size() - 2);
    std::string output;
    std::string window(inflateChunk, '\0');
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(window.data());
        stream.avail_out = static_cast<uInt>(window.size());
        const uInt inputBefore = stream.avail_in;
        int status = ::inflate(&stream, Z_NO_FLUSH);
        std::size_t produced = window.size() - stream.avail_out;
        if (produced > 0) {
            if (static_cast<std::int64_t>(produced) > limit - static_cast<std::int64_t>(output.size())) {
                throw unsupported("inflated stream too large");
            }
            output.append(window.data(), produced);
        }
        if (status == Z_STREAM_END) return output;
        if (status != Z_OK && status != Z_BUF_ERROR) throw malformed("inflate");
        if (produced == 0 && (stream.avail_in == 0 || stream.avail_in == inputBefore)) {
            throw malformed("inflate truncated");
        }
    }
}

std::string PDFObjectReader::undoPNGPredictor(std::string_view bytes, std::int64_t bytesPerPixel,
                                              std::int64_t bytesPerRow) {
    if (bytesPerPixel < 1 || bytesPerRow < 1) throw malformed("predictor parameters");
    if (static_cast<std::uint64_t>(bytesPerRow) >= bytes.size()) return {};
    const std::size_t rowLength = static_cast<std::size_t>(bytesPerRow);
    const std::size_t pixel = static_cast<std::size_t>(bytesPerPixel);
    const std::size_t rows = bytes.size() / (rowLength + 1);
    std::string output;
    output.reserve(rows * rowLength);
    std::string previous(rowLength, '\0');
    std::string current(rowLength, '\0');
    for (std::size_t row = 0; row < rows; ++row) {
        const unsigned char* input = reinterpret_cast<const unsigned char*>(bytes.data()) + row * (rowLength + 1);
        const unsigned char filter = input[0];
        if (filter > 4) throw malformed("png row filter " + std::to_string(filter));
        auto above = reinterpret_cast<const unsigned char*>(previous.data());
        auto out = reinterpret_cast<unsigned char*>(current.data());
        for (std::size_t i = 0; i < rowLength; ++i) {
            unsigned char raw = input[1 + i];
            unsigned char left = i >= pixel ? out[i - pixel] : 0;
            unsigned char upperLeft = i >= pixel ? above[i - pixel] : 0;
            switch (filter) {
            case 0: out[i] = raw; break;
            case 1: out[i] = static_cast<unsigned char>(raw + left); break;
            case 2: out[i] = static_cast<unsigned char>(raw + above[i]); break;
            case 3: out[i] = static_cast<unsigned char>(raw + (left + above[i]) / 2); break;
            default: out[i] = static_cast<unsigned char>(raw + paeth(left, above[i], upperLeft)); break;
            }
        }
        output.append(current);
        std::swap(previous, current);
    }
    return output;
}

}  // namespace quillar
