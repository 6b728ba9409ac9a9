// The bytes of a drawing, little-endian throughout:
//   header   "QINK", u16 version (1), u16 reserved (0), u32 stroke count
//   stroke   u8 ink type, 4 x f32 colour (red, green, blue, alpha), 6 x f64 transform (a, b, c, d, tx, ty),
//            f64 path creation date, u8 mask flag (0 or 1),
//            [mask: u32 element count, per element u8 verb and its 1/1/2/3/0 points of 2 x f64],
//            u32 point count
//   point    3 x f64 (x, y, time offset), 9 x f32 (width, height, opacity, force, azimuth, altitude,
//            secondary scale, threshold, lateral jitter)
// No compression and nothing that depends on the time or the build, so equal drawings have equal bytes.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "Platform/ink/Drawing.h"
#include "Platform/ink/DrawingDecodeError.h"
#include "Platform/ink/DrawingLimits.h"

namespace quillar::platform::ink {

namespace {

constexpr std::string_view magic = "QINK";
constexpr std::uint16_t formatVersion = 1;
constexpr std::size_t headerSize = 12;
// Ink type, colour, transform, date, mask flag, point count.
constexpr std::size_t strokeFixedSize = 1 + 4 * 4 + 6 * 8 + 8 + 1 + 4;
constexpr std::size_t pointSize = 3 * 8 + 9 * 4;
constexpr std::size_t maskPointSize = 2 * 8;
constexpr std::size_t smallestMaskElementSize = 1;

// On a little-endian machine a point's first 60 bytes in memory are its stored bytes.
constexpr bool pointsAreStoredAsInMemory =
    std::endian::native == std::endian::little && offsetof(StrokePoint, location) == 0 &&
    offsetof(StrokePoint, timeOffset) == 16 && offsetof(StrokePoint, size) == 24 &&
    offsetof(StrokePoint, opacity) == 32 && offsetof(StrokePoint, lateralJitter) == 56 && sizeof(Point) == 16 &&
    sizeof(StrokePoint::Size) == 8;

using Code = DrawingDecodeError::Code;

template <class T>
void storeLittleEndian(char* out, T value) {
    std::memcpy(out, &value, sizeof value);
    if constexpr (std::endian::native == std::endian::big) std::reverse(out, out + sizeof value);
}

template <class T>
T loadLittleEndian(const char* in) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, in, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof bytes);
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

class ByteWriter {
public:
    explicit ByteWriter(char* out) : out_(out) {}
    template <class T>
    void put(T value) {
        storeLittleEndian(out_, value);
        out_ += sizeof value;
    }
    void putBytes(std::string_view bytes) {
        std::memcpy(out_, bytes.data(), bytes.size());
        out_ += bytes.size();
    }

private:
    char* out_;
};

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    std::size_t remaining() const { return bytes_.size() - position_; }

    // The next `size` bytes, to be read without further checks.
    const char* takeBlock(std::size_t size, const char* what) {
        if (remaining() < size) throw DrawingDecodeError(Code::malformed, std::string("ends inside ") + what);
        const char* block = bytes_.data() + position_;
        position_ += size;
        return block;
    }

    template <class T>
    T take(const char* what) {
        return loadLittleEndian<T>(takeBlock(sizeof(T), what));
    }

    // A count no larger than `limit` whose items, each at least `itemSize` bytes, fit in what is left.
    std::size_t takeCount(const char* what, std::size_t limit, std::size_t itemSize) {
        std::size_t count = take<std::uint32_t>(what);
        if (count > limit) throw DrawingDecodeError(Code::malformed, std::string("too many ") + what);
        if (count > remaining() / itemSize)
            throw DrawingDecodeError(Code::malformed, std::string("more ") + what + " than bytes");
        return count;
    }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

std::size_t maskSize(const BezierPath& mask) {
    std::size_t size = 4;
    for (const auto& element : mask.elements()) size += 1 + BezierPath::pointCount(element.verb) * maskPointSize;
    return size;
}

std::size_t encodedSize(const std::vector<Stroke>& strokes) {
    std::size_t size = headerSize;
    for (const auto& stroke : strokes) {
        size += strokeFixedSize + stroke.path().size() * pointSize;
        if (stroke.mask()) size += maskSize(*stroke.mask());
    }
    return size;
}

void writeMask(ByteWriter& out, const BezierPath& mask) {
    out.put(std::uint32_t(mask.elements().size()));
    for (const auto& element : mask.elements()) {
        out.put(std::uint8_t(element.verb));
        for (std::size_t i = 0; i < BezierPath::pointCount(element.verb); ++i) {
            out.put(element.points[i].x);
            out.put(element.points[i].y);
        }
    }
}

void writePoint(ByteWriter& out, const StrokePoint& p) {
    if constexpr (pointsAreStoredAsInMemory) {
        out.putBytes(std::string_view(reinterpret_cast<const char*>(&p), pointSize));
        return;
    }
    out.put(p.location.x);
    out.put(p.location.y);
    out.put(p.timeOffset);
    for (float value : {p.size.width, p.size.height, p.opacity, p.force, p.azimuth, p.altitude, p.secondaryScale,
                        p.threshold, p.lateralJitter})
        out.put(value);
}

void writeStroke(ByteWriter& out, const Stroke& stroke) {
    const Color& color = stroke.ink().color;
    const Affine& t = stroke.transform();
    out.put(std::uint8_t(stroke.ink().type));
    for (float component : {color.red, color.green, color.blue, color.alpha}) out.put(component);
    for (double entry : {t.a, t.b, t.c, t.d, t.tx, t.ty}) out.put(entry);
    out.put(stroke.path().creationDate());
    out.put(std::uint8_t(stroke.mask() ? 1 : 0));
    if (stroke.mask()) writeMask(out, *stroke.mask());
    out.put(std::uint32_t(stroke.path().size()));
    for (const auto& point : stroke.path().points()) writePoint(out, point);
}

void readHeader(ByteReader& in, std::string_view bytes) {
    if (bytes.size() >= magic.size() && bytes.substr(0, magic.size()) != magic)
        throw DrawingDecodeError(Code::foreignFormat, "not an ink drawing");
    if (bytes.size() < magic.size()) throw DrawingDecodeError(Code::malformed, "too short for a drawing");
    in.take<std::uint32_t>("the header");
    std::uint16_t version = in.take<std::uint16_t>("the header");
    if (version > formatVersion)
        throw DrawingDecodeError(Code::newerVersion, "format version " + std::to_string(version));
    if (version != formatVersion) throw DrawingDecodeError(Code::malformed, "format version 0");
    if (in.take<std::uint16_t>("the header") != 0) throw DrawingDecodeError(Code::malformed, "reserved field set");
}

Point readMaskPoint(ByteReader& in) {
    double x = in.take<double>("a mask point");
    double y = in.take<double>("a mask point");
    return {x, y};
}

BezierPath readMask(ByteReader& in) {
    std::size_t count = in.takeCount("mask elements", DrawingLimits::maskElements, smallestMaskElementSize);
    BezierPath mask;
    for (std::size_t e = 0; e < count; ++e) {
        std::uint8_t verb = in.take<std::uint8_t>("a mask element");
        if (!BezierPath::isKnownVerb(verb)) throw DrawingDecodeError(Code::malformed, "unknown mask verb");
        BezierPath::Element element{BezierPath::Verb(verb), {}};
        for (std::size_t i = 0; i < BezierPath::pointCount(element.verb); ++i) element.points[i] = readMaskPoint(in);
        mask.append(element);
    }
    return mask;
}

void readPoint(const char* in, StrokePoint& p) {
    if constexpr (pointsAreStoredAsInMemory) {
        std::memcpy(static_cast<void*>(&p), in, pointSize);
        return;
    }
    p.location.x = loadLittleEndian<double>(in);
    p.location.y = loadLittleEndian<double>(in + 8);
    p.timeOffset = loadLittleEndian<double>(in + 16);
    in += 24;
    for (float* value : {&p.size.width, &p.size.height, &p.opacity, &p.force, &p.azimuth, &p.altitude,
                         &p.secondaryScale, &p.threshold, &p.lateralJitter}) {
        *value = loadLittleEndian<float>(in);
        in += 4;
    }
}

Stroke readStroke(ByteReader& in, std::size_t& pointsLeft) {
    std::uint8_t type = in.take<std::uint8_t>("a stroke");
    if (!isKnownInkType(type)) throw DrawingDecodeError(Code::malformed, "unknown ink type");
    Ink ink{InkType(type), {}};
    for (float* component : {&ink.color.red, &ink.color.green, &ink.color.blue, &ink.color.alpha})
        *component = in.take<float>("a stroke");
    Affine t;
    for (double* entry : {&t.a, &t.b, &t.c, &t.d, &t.tx, &t.ty}) *entry = in.take<double>("a stroke");
    double creationDate = in.take<double>("a stroke");
    std::uint8_t maskFlag = in.take<std::uint8_t>("a stroke");
    if (maskFlag > 1) throw DrawingDecodeError(Code::malformed, "mask flag neither 0 nor 1");
    std::optional<BezierPath> mask;
    if (maskFlag == 1) mask = readMask(in);
    std::size_t count = in.takeCount("points", std::min(DrawingLimits::pointsPerStroke, pointsLeft), pointSize);
    pointsLeft -= count;
    const char* block = in.takeBlock(count * pointSize, "the points");
    std::vector<StrokePoint> points(count);
    for (std::size_t i = 0; i < count; ++i) readPoint(block + i * pointSize, points[i]);
    return Stroke(ink, StrokePath(std::move(points), creationDate), t, std::move(mask));
}

}  // namespace

std::string Drawing::encode() const {
    const auto& all = strokes();
    std::string bytes(encodedSize(all), '\0');
    ByteWriter out(bytes.data());
    out.putBytes(magic);
    out.put(formatVersion);
    out.put(std::uint16_t(0));
    out.put(std::uint32_t(all.size()));
    for (const auto& stroke : all) writeStroke(out, stroke);
    return bytes;
}

Drawing Drawing::decode(std::string_view bytes) {
    ByteReader in(bytes);
    readHeader(in, bytes);
    try {
        std::size_t count = in.takeCount("strokes", DrawingLimits::strokes, strokeFixedSize);
        std::vector<Stroke> strokes;
        strokes.reserve(count);
        std::size_t pointsLeft = DrawingLimits::pointsPerDrawing;
        for (std::size_t i = 0; i < count; ++i) strokes.push_back(readStroke(in, pointsLeft));
        if (in.remaining() != 0) throw DrawingDecodeError(Code::malformed, "bytes after the last stroke");
        return Drawing(std::move(strokes));
    } catch (const std::invalid_argument& refused) {
        // A value the model does not hold: not finite, or beyond its limits.
        throw DrawingDecodeError(Code::malformed, refused.what());
    }
}

}  // namespace quillar::platform::ink
