#include <gtest/gtest.h>

#include <zlib.h>

#include "Quillar/pdf/objects/PDFBytes.h"
#include "Quillar/pdf/objects/PDFObjectReader.h"
#include "Quillar/pdf/objects/PDFObjectReaderError.h"
#include "tests/pdf/PDFReaderTestFiles.h"

using namespace quillar;
using quillar::test::deflated;

namespace {

PDFDictionary dictionary(const std::string& text) {
    PDFBytes bytes(text);
    std::size_t position = 0;
    return *bytes.parseObject(position).dictionaryValue();
}

std::string decode(const std::string& dictionaryText, const std::string& raw, std::int64_t& total) {
    return PDFObjectReader::decodeStream(dictionary(dictionaryText), raw, {0, raw.size()}, total);
}

std::string decode(const std::string& dictionaryText, const std::string& raw) {
    std::int64_t total = 0;
    return decode(dictionaryText, raw, total);
}

PDFObjectReaderError decodeError(const std::string& dictionaryText, const std::string& raw) {
    try {
        decode(dictionaryText, raw);
    } catch (const PDFObjectReaderError& error) {
        return error;
    }
    return PDFObjectReaderError::malformed("no error");
}

using E = PDFObjectReaderError;

}  // namespace

TEST(PDFObjectReaderFlateTests, FiltersAndParameters) {
    const std::string text = "hello, stream";
    EXPECT_EQ(decode("<< >>", text), text);
    EXPECT_EQ(decode("<< /Filter null >>", text), text);
    EXPECT_EQ(decode("<< /Filter /FlateDecode >>", deflated(text)), text);
    EXPECT_EQ(decode("<< /Filter [/FlateDecode] /DecodeParms [null] >>", deflated(text)), text);
    EXPECT_EQ(decode("<< /Filter /Fl /DecodeParms << /Predictor 1 >> >>", deflated(text)), text);
    // The zlib header is not examined.
    std::string headless = deflated(text);
    headless[0] = 'x';
    headless[1] = 'y';
    EXPECT_EQ(decode("<< /Filter /FlateDecode >>", headless), text);

    EXPECT_EQ(decodeError("<< /Filter [/FlateDecode /ASCII85Decode] >>", text), E::unsupported("filter chain"));
    EXPECT_EQ(decodeError("<< /Filter /LZWDecode >>", text), E::unsupported("filter LZWDecode"));
    EXPECT_EQ(decodeError("<< /Filter 3 >>", text), E::unsupported("filter"));
    EXPECT_EQ(decodeError("<< /Filter [3] >>", text), E::unsupported("filter"));
    EXPECT_EQ(decodeError("<< /DecodeParms 3 >>", text), E::unsupported("decode parameters"));
    EXPECT_EQ(decodeError("<< /DecodeParms [3] >>", text), E::unsupported("decode parameters"));
    EXPECT_EQ(decodeError("<< /DecodeParms << /Predictor 2 >> >>", text), E::unsupported("predictor 2"));
    EXPECT_EQ(decodeError("<< /DecodeParms << /Predictor 12 /Columns 0 >> >>", text), E::malformed("predictor parameters"));
    EXPECT_EQ(decodeError("<< /DecodeParms << /Predictor 12 /Colors 33 >> >>", text), E::malformed("predictor parameters"));
    EXPECT_EQ(decodeError("<< /Filter /FlateDecode >>", "ab"), E::malformed("flate stream too short"));

    std::int64_t total = 0;
    EXPECT_THROW(PDFObjectReader::decodeStream(dictionary("<< >>"), text, {5, text.size() + 1}, total), E);
}

TEST(PDFObjectReaderFlateTests, BrokenDeflateDataFails) {
    std::string data(200000, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 7919) % 251);
    const std::string compressed = deflated(data);
    EXPECT_EQ(decodeError("<< /Filter /FlateDecode >>", compressed.substr(0, compressed.size() / 2)),
              E::malformed("inflate truncated"));
    std::string corrupt = compressed;
    corrupt[2] = static_cast<char>(0xFF);  // block type 3 does not exist
    EXPECT_EQ(decodeError("<< /Filter /FlateDecode >>", corrupt), E::malformed("inflate"));
    // The checksum after the final block is not checked.
    std::string badChecksum = compressed;
    badChecksum.back() ^= 0x55;
    EXPECT_EQ(decode("<< /Filter /FlateDecode >>", badChecksum), data);
}

TEST(PDFObjectReaderFlateTests, InflationIsCappedPerStreamAndPerReader) {
    // A bomb: 65 MiB of zeros in about 65 KiB.
    const std::string bomb = deflated(std::string(PDFObjectReader::maximumInflatedStream + 1, '\0'));
    EXPECT_LT(bomb.size(), 100'000u);
    EXPECT_EQ(decodeError("<< /Filter /FlateDecode >>", bomb), E::unsupported("inflated stream too large"));

    // The stream limit is the smaller of 64 MiB and what is left of the 256 MiB total.
    std::int64_t total = PDFObjectReader::maximumInflatedTotal - 10;
    EXPECT_EQ(decode("<< /Filter /FlateDecode >>", deflated("0123456789"), total), "0123456789");
    EXPECT_EQ(total, PDFObjectReader::maximumInflatedTotal);
    try {
        decode("<< /Filter /FlateDecode >>", deflated("x"), total);
        FAIL();
    } catch (const PDFObjectReaderError& error) {
        EXPECT_EQ(error, E::unsupported("inflated streams too large"));
    }
    total = PDFObjectReader::maximumInflatedTotal - 10;
    try {
        decode("<< /Filter /FlateDecode >>", deflated("0123456789A"), total);
        FAIL();
    } catch (const PDFObjectReaderError& error) {
        EXPECT_EQ(error, E::unsupported("inflated stream too large"));
    }
    // Unfiltered streams do not count.
    EXPECT_EQ(decode("<< >>", "raw", total), "raw");
}

TEST(PDFObjectReaderFlateTests, PNGPredictorRows) {
    // Up rows over 5 columns give running sums column by column.
    std::string rows;
    for (int row = 0; row < 3; ++row) rows += std::string("\x02\x01\x02\x03\x04\x05", 6);
    const std::string expected = std::string("\x01\x02\x03\x04\x05\x02\x04\x06\x08\x0A\x03\x06\x09\x0C\x0F", 15);
    EXPECT_EQ(decode("<< /DecodeParms << /Predictor 12 /Columns 5 >> >>", rows), expected);
    EXPECT_EQ(decode("<< /Filter /FlateDecode /DecodeParms [<< /Predictor 12 /Columns 5 >>] >>", deflated(rows)),
              expected);
    // A trailing partial row is dropped.
    EXPECT_EQ(decode("<< /DecodeParms << /Predictor 12 /Columns 5 >> >>", rows + "\x02\x01"), expected);
    // Too short for one row: empty.
    EXPECT_EQ(decode("<< /DecodeParms << /Predictor 12 /Columns 5 >> >>", std::string("\x02\x01\x02\x03\x04", 5)), "");
    EXPECT_EQ(decodeError("<< /DecodeParms << /Predictor 12 /Columns 2 >> >>", std::string("\x05\x01\x02", 3)),
              E::malformed("png row filter 5"));

    // Sub, Average and Paeth with 2 bytes per pixel (Colors 2), against a direct computation.
    const std::string params = "<< /DecodeParms << /Predictor 15 /Columns 2 /Colors 2 >> >>";
    std::string input = std::string("\x01\x0A\x14\x05\x05", 5)    // Sub: 10 20 15 25
                        + std::string("\x03\x02\x02\x02\x02", 5)  // Average: 7 12 13 20
                        + std::string("\x04\x01\x01\x01\x01", 5); // Paeth: 8 13 14 21
    EXPECT_EQ(decode(params, input), std::string("\x0A\x14\x0F\x19\x07\x0C\x0D\x14\x08\x0D\x0E\x15", 12));
    EXPECT_THROW(PDFObjectReader::undoPNGPredictor("abc", 0, 1), PDFObjectReaderError);
}
