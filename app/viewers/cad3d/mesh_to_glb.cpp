#include "viewers/cad3d/mesh_to_glb.h"

#include "kits/tv_frame/tv_frame.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>

#include <QCoro/QCoroFuture>

#include <boost/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <numeric>
#include <string_view>
#include <variant>

namespace mesh_to_glb_impl {

constexpr quint32 kMagic = 0x46546C67;
constexpr quint32 kChunkJson = 0x4E4F534A;
constexpr quint32 kChunkBin = 0x004E4942;

[[noreturn]] void fail(const char *code)
{
    throw MeshModelError(QString::fromLatin1(code));
}

/// ASCII white space, and the no-break space of Latin-1 text.
constexpr std::array<bool, 256> kSpaces = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : {' ', '\t', '\n', '\r', '\v', '\f', '\xA0'})
        table[c] = true;
    return table;
}();

bool isSpace(unsigned char c)
{
    return kSpaces[c];
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

/// A decimal number (a leading "+" allowed); false when the text is not one.
bool readDouble(const char *begin, const char *end, double &out)
{
    if (begin < end && *begin == '+')
        ++begin;
    if (begin == end)
        return false;
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

/// The powers of ten that a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

/// Reads the longest number at `p` of the form [-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)? into
/// `out`, as `readDouble` reads its text. Where it ends; nullptr when there is none there, or
/// when a double cannot hold it.
const char *readNumber(const char *p, const char *end, double &out)
{
    const char *start = p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    std::uint64_t digits = 0;
    const char *first = p;
    while (p < end && isDigit(uchar(*p)))
        digits = digits * 10 + unsigned(*p++ - '0');
    std::ptrdiff_t count = p - first;
    std::ptrdiff_t fraction = 0;
    if (p < end && *p == '.' && (count > 0 || (p + 1 < end && isDigit(uchar(p[1]))))) {
        const char *point = ++p;
        while (p < end && isDigit(uchar(*p)))
            digits = digits * 10 + unsigned(*p++ - '0');
        fraction = p - point;
        count += fraction;
    }
    if (count == 0)
        return nullptr;
    long exponent = 0;
    if (p < end && (*p | 0x20) == 'e') {
        const char *q = p + 1;
        const bool down = q < end && *q == '-';
        if (q < end && (*q == '-' || *q == '+'))
            ++q;
        if (q < end && isDigit(uchar(*q))) {
            for (; q < end && isDigit(uchar(*q)); ++q) {
                if (exponent < 100000)
                    exponent = exponent * 10 + (*q - '0');
            }
            exponent = down ? -exponent : exponent;
            p = q;
        }
    }
    // Digits and power of ten both exact in a double: one division or product rounds once,
    // to the nearest double, as from_chars does. Other numbers go to from_chars itself.
    const long scale = exponent - long(fraction);
    if (count <= 19 && digits <= (std::uint64_t(1) << 53) && scale >= -22 && scale <= 22) {
        const double value =
            scale < 0 ? double(digits) / kExactTens[-scale] : double(digits) * kExactTens[scale];
        out = negative ? -value : value;
        return p;
    }
    return readDouble(start, p, out) ? p : nullptr;
}

/// The floats that one slice of an ASCII STL adds, in order; `failure` holds what stopped it
/// (memory running out).
struct StlSlice {
    std::size_t from = 0;
    KUnsetList<float> floats;
    std::exception_ptr failure;
};

/// Reads into `slice` the vertices of the text [begin, end) whose pattern
/// "vertex\s+N\s+N\s+N" (the word in any case, N a number of `readNumber`) starts in
/// [from, to), each stored as (x, z, -y). A match holds no other "v", so each one is found
/// where its word starts, wherever the slices are cut. `vertices` counts the vertices of
/// every slice; the slice stops early once it reaches `most`.
void readStlSlice(const char *begin, const char *end, std::size_t from, std::size_t to,
                  StlSlice &slice, std::atomic<std::size_t> &vertices, std::size_t most)
{
    slice.from = from;
    KUnsetList<float> &out = slice.floats;
    // A vertex line takes some 40 bytes or more: room for a float per 14 bytes from the start
    // (left unset, so pages never reached cost nothing), doubled should a file be denser.
    out.resize(std::min((to - from) / 14 + 16, most * 3));
    std::size_t written = 0;
    std::size_t counted = 0;
    const char *at = begin + from;
    const char *stop = begin + to;
    const char *lower = nullptr;
    const char *upper = nullptr;
    while (at < stop) {
        // The next "v" and "V", each looked for again once passed.
        if (!lower || lower < at) {
            lower = static_cast<const char *>(std::memchr(at, 'v', std::size_t(stop - at)));
            lower = lower ? lower : stop;
        }
        if (!upper || upper < at) {
            upper = static_cast<const char *>(std::memchr(at, 'V', std::size_t(stop - at)));
            upper = upper ? upper : stop;
        }
        const char *hit = std::min(lower, upper);
        if (hit == stop)
            break;
        at = hit + 1;
        if (end - hit < 6 || (hit[1] | 0x20) != 'e' || (hit[2] | 0x20) != 'r' ||
            (hit[3] | 0x20) != 't' || (hit[4] | 0x20) != 'e' || (hit[5] | 0x20) != 'x')
            continue;
        const char *q = hit + 6;
        double xyz[3];
        int read = 0;
        for (; read < 3; ++read) {
            const char *spaces = q;
            while (q < end && isSpace(uchar(*q)))
                ++q;
            const char *number = q > spaces ? readNumber(q, end, xyz[read]) : nullptr;
            if (!number)
                break;
            q = number;
        }
        if (read < 3)
            continue;
        at = q;
        if (written + 3 > out.size())
            out.resize(out.size() * 2);
        out[written] = float(xyz[0]);
        out[written + 1] = float(xyz[2]);
        out[written + 2] = float(-xyz[1]);
        written += 3;
        constexpr std::size_t kCountEvery = 4096;
        if (written / 3 - counted == kCountEvery) {
            counted += kCountEvery;
            if (vertices.fetch_add(kCountEvery, std::memory_order_relaxed) + kCountEvery >= most)
                break;
        }
    }
    vertices.fetch_add(written / 3 - counted, std::memory_order_relaxed);
    out.resize(written);
}

/// Refuses a text that does not start with "solid" (in any case, after white space).
void checkStlText(QByteArrayView text)
{
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end && isSpace(uchar(*p)))
        ++p;
    if (end - p < 5 || qstrnicmp(p, "solid", 5) != 0)
        fail("bad_file");
}

/// The vertices a file may hold: one more whole triangle is too many.
constexpr std::size_t kMostStlVertices = (kMeshMaxTriangles + 1) * 3;

/// The slices' floats joined in their order, whole triangles only.
KUnsetList<float> joinStlSlices(std::vector<StlSlice> &slices, std::size_t vertices)
{
    for (const StlSlice &slice : slices) {
        if (slice.failure)
            std::rethrow_exception(slice.failure);
    }
    if (vertices >= kMostStlVertices)
        fail("too_big");
    const std::size_t kept = vertices / 3 * 9;
    if (slices.size() == 1) {
        slices.front().floats.resize(kept);
        return std::move(slices.front().floats);
    }
    KUnsetList<float> out(kept);
    std::size_t at = 0;
    for (const StlSlice &slice : slices) {
        const std::size_t count = std::min(slice.floats.size(), kept - at);
        std::copy_n(slice.floats.data(), count, out.data() + at);
        at += count;
    }
    return out;
}

/// An ASCII STL read in slices of about equal size on up to four threads.
KUnsetList<float> parseAsciiStl(QByteArrayView text)
{
    checkStlText(text);
    std::vector<StlSlice> slices;
    std::mutex guard;
    std::atomic<std::size_t> vertices{0};
    cad_detail::shareOut(std::size_t(text.size()), [&](std::size_t from, std::size_t to) {
        StlSlice slice;
        try {
            readStlSlice(text.data(), text.data() + text.size(), from, to, slice, vertices,
                         kMostStlVertices);
        } catch (...) {
            slice.failure = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(guard);
        slices.push_back(std::move(slice));
    });
    std::sort(slices.begin(), slices.end(),
              [](const StlSlice &a, const StlSlice &b) { return a.from < b.from; });
    return joinStlSlices(slices, vertices.load());
}

/// Compact JSON of `value` appended to `out`.
void writeJson(const boost::json::value &value, std::string &out)
{
    switch (value.kind()) {
    case boost::json::kind::null:
        out += "null";
        return;
    case boost::json::kind::bool_:
        out += value.get_bool() ? "true" : "false";
        return;
    case boost::json::kind::int64:
        out += std::to_string(value.get_int64());
        return;
    case boost::json::kind::uint64:
        out += std::to_string(value.get_uint64());
        return;
    case boost::json::kind::double_: {
        const double number = value.get_double();
        if (!std::isfinite(number)) {
            out += "null";
            return;
        }
        char buffer[32];
        const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
        const std::string_view text(buffer, std::size_t(ptr - buffer));
        out += text;
        if (text.find_first_of(".eE") == std::string_view::npos)
            out += ".0";
        return;
    }
    case boost::json::kind::string:
        out += boost::json::serialize(value);
        return;
    case boost::json::kind::array: {
        out += '[';
        bool first = true;
        for (const boost::json::value &entry : value.get_array()) {
            if (!first)
                out += ',';
            first = false;
            writeJson(entry, out);
        }
        out += ']';
        return;
    }
    case boost::json::kind::object: {
        out += '{';
        bool first = true;
        for (const auto &entry : value.get_object()) {
            if (!first)
                out += ',';
            first = false;
            out += boost::json::serialize(boost::json::value(entry.key()));
            out += ':';
            writeJson(entry.value(), out);
        }
        out += '}';
        return;
    }
    }
}

void putWord(char *at, quint32 word)
{
    qToLittleEndian<quint32>(word, at);
}

quint32 word(const char *at)
{
    return qFromLittleEndian<quint32>(at);
}

/// A JSON document of a .gltf file; "bad_file" for anything else.
boost::json::object gltfJson(const QByteArray &bytes)
{
    boost::system::error_code error;
    boost::json::value parsed = boost::json::parse(
        boost::json::string_view(bytes.constData(), std::size_t(bytes.size())), error);
    if (error || !parsed.is_object())
        fail("bad_file");
    return std::move(parsed.get_object());
}

/// A list under `key` (missing: empty); "bad_file" for another kind of value.
boost::json::array *listOf(boost::json::object &object, const char *key)
{
    boost::json::value *value = object.if_contains(key);
    if (!value)
        return nullptr;
    if (!value->is_array())
        fail("bad_file");
    return &value->get_array();
}

/// An index or offset: a finite whole number from 0 to 2^53, else "bad_file".
std::uint64_t wholeNumber(const boost::json::value *value, std::uint64_t fallback)
{
    if (!value)
        return fallback;
    if (value->is_int64() && value->get_int64() >= 0 &&
        value->get_int64() <= (std::int64_t(1) << 53))
        return std::uint64_t(value->get_int64());
    if (value->is_uint64() && value->get_uint64() <= (std::uint64_t(1) << 53))
        return value->get_uint64();
    if (value->is_double()) {
        const double number = value->get_double();
        if (number >= 0 && number <= 9007199254740992.0 && std::trunc(number) == number)
            return std::uint64_t(number);
    }
    fail("bad_file");
}

QString uriOf(const boost::json::object &buffer)
{
    const boost::json::value *uri = buffer.if_contains("uri");
    if (!uri || uri->is_null())
        return QString();
    if (uri->is_string())
        return QString::fromUtf8(uri->get_string().data(), qsizetype(uri->get_string().size()));
    return QString::fromStdString(boost::json::serialize(*uri));
}

/// Whether the buffer's URI is a string starting "data:" (an embedded buffer), read in place:
/// such a URI can be tens of megabytes.
bool isDataUri(const boost::json::object &buffer)
{
    const boost::json::value *uri = buffer.if_contains("uri");
    return uri && uri->is_string() && uri->get_string().starts_with("data:");
}

} // namespace mesh_to_glb_impl

KUnsetList<float> parseStl(const QByteArray &bytes)
{
    const auto size = std::uint64_t(bytes.size());
    if (size >= 84) {
        const std::uint64_t count = mesh_to_glb_impl::word(bytes.constData() + 80);
        // Binary by its size: 84 bytes and 50 a triangle, with at most a short tail (some
        // writers pad) when the first 84 bytes are no text ("solid" may start either form;
        // a count below 2^24 ends in a zero byte, which text never holds).
        const std::uint64_t records = 84 + 50 * count;
        const bool binary =
            records == size || (records < size && size - records < 50 &&
                                std::memchr(bytes.constData(), '\0', 84) != nullptr);
        if (binary) {
            if (count > kMeshMaxTriangles)
                mesh_to_glb_impl::fail("too_big");
            // Left unset: every number is written below, the records shared out among a few
            // threads (each writes its own triangles).
            KUnsetList<float> out(std::size_t(count) * 9);
            cad_detail::shareOut(std::size_t(count), [&](std::size_t from, std::size_t to) {
                for (std::size_t i = from; i < to; ++i) {
                    const char *triangle = bytes.constData() + 84 + 50 * i + 12;
                    for (std::size_t j = 0; j < 3; ++j) {
                        float xyz[3];
                        for (std::size_t k = 0; k < 3; ++k) {
                            const quint32 bits = mesh_to_glb_impl::word(triangle + 12 * j + 4 * k);
                            std::memcpy(&xyz[k], &bits, 4);
                        }
                        float *at = out.data() + i * 9 + j * 3;
                        at[0] = xyz[0];
                        at[1] = xyz[2];
                        at[2] = -xyz[1];
                    }
                }
            });
            return out;
        }
    }
    return mesh_to_glb_impl::parseAsciiStl(bytes);
}

KUnsetList<float> cad_detail::parseStlTextSlices(QByteArrayView text,
                                                 std::span<const std::size_t> cuts)
{
    using namespace mesh_to_glb_impl;
    checkStlText(text);
    std::vector<StlSlice> slices(cuts.size() + 1);
    std::atomic<std::size_t> vertices{0};
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const std::size_t from = i == 0 ? 0 : cuts[i - 1];
        const std::size_t to = i < cuts.size() ? cuts[i] : std::size_t(text.size());
        readStlSlice(text.data(), text.data() + text.size(), from, to, slices[i], vertices,
                     kMostStlVertices);
    }
    return joinStlSlices(slices, vertices.load());
}

std::size_t keepTrianglesWithArea(KUnsetList<float> &positions)
{
    const std::size_t triangles = positions.size() / 9;
    float *data = positions.data();
    const auto hasArea = [data](std::size_t t) {
        const float *a = data + t * 9;
        const float *b = a + 3;
        const float *c = a + 6;
        const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
        const double w[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
        const double cross[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                                 u[0] * w[1] - u[1] * w[0]};
        // As `cadMeshDegenerate` tells them: an exact zero cross product (a NaN is no zero).
        return !(cross[0] == 0 && cross[1] == 0 && cross[2] == 0);
    };
    // Most files hold no triangle without an area: the first one is looked for on a few
    // threads, and only the triangles after it move down.
    std::atomic<std::size_t> firstFlat{triangles};
    cad_detail::shareOut(triangles, [&](std::size_t from, std::size_t to) {
        for (std::size_t t = from; t < to; ++t) {
            if (hasArea(t))
                continue;
            std::size_t seen = firstFlat.load(std::memory_order_relaxed);
            while (t < seen && !firstFlat.compare_exchange_weak(seen, t, std::memory_order_relaxed))
                ;
            return;
        }
    });
    std::size_t kept = firstFlat.load(std::memory_order_relaxed);
    for (std::size_t t = kept; t < triangles; ++t) {
        if (!hasArea(t))
            continue;
        if (kept != t)
            std::copy_n(data + t * 9, 9, data + kept * 9);
        ++kept;
    }
    if (kept * 9 != positions.size()) {
        // A copy of the size kept: `shrink_to_fit` need not give anything back.
        KUnsetList<float> fitted(kept * 9);
        std::copy_n(positions.data(), kept * 9, fitted.data());
        positions = std::move(fitted);
    }
    return kept;
}

ObjMesh parseObj(QByteArrayView text)
{
    using mesh_to_glb_impl::fail;
    ObjMesh out;
    const char *p = text.data();
    const char *end = p + text.size();
    // White space: ASCII, the byte-order mark, the no-break and the ideographic space.
    const auto spaceAt = [end](const char *at) -> int {
        const auto c = uchar(*at);
        if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n')
            return 1;
        if (c == 0xEF && end - at >= 3 && uchar(at[1]) == 0xBB && uchar(at[2]) == 0xBF)
            return 3;
        if (c == 0xC2 && end - at >= 2 && uchar(at[1]) == 0xA0)
            return 2;
        if (c == 0xE3 && end - at >= 3 && uchar(at[1]) == 0x80 && uchar(at[2]) == 0x80)
            return 3;
        return 0;
    };
    std::vector<std::pair<const char *, const char *>> fields;
    // The fields of a line, at most `most` (false past them: nothing more is read).
    const auto split = [&](const char *from, const char *to, std::size_t most) {
        fields.clear();
        while (from < to) {
            while (from < to && spaceAt(from))
                from += spaceAt(from);
            const char *start = from;
            while (from < to && !spaceAt(from))
                ++from;
            if (from > start) {
                if (fields.size() == most)
                    return false;
                fields.emplace_back(start, from);
            }
        }
        return true;
    };
    std::vector<uint32_t> corners;
    while (p < end) {
        const char *lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r')
            ++lineEnd;
        const char *next = lineEnd;
        if (next < end)
            next += *next == '\r' && next + 1 < end && next[1] == '\n' ? 2 : 1;
        const char *line = p;
        while (line < lineEnd && spaceAt(line))
            line += spaceAt(line);
        p = next;
        if (lineEnd - line < 2 || line[1] != ' ')
            continue;
        if (line[0] == 'v') {
            (void)split(line + 2, lineEnd, std::numeric_limits<std::size_t>::max());
            if (fields.size() < 3)
                fail("bad_file");
            for (int i = 0; i < 3; ++i) {
                double value = 0;
                if (!mesh_to_glb_impl::readDouble(fields[std::size_t(i)].first,
                                                  fields[std::size_t(i)].second, value))
                    fail("bad_file");
                out.positions.push_back(float(value));
            }
            if (out.positions.size() / 3 > kMeshMaxVertices)
                fail("too_big");
        } else if (line[0] == 'f') {
            // A fan of n corners makes n - 2 triangles: one past the limit is refused before
            // its corners are read.
            const std::size_t room = kMeshMaxTriangles - out.indices.size() / 3;
            if (!split(line + 2, lineEnd, room + 2))
                fail("too_big");
            const std::int64_t vertices = std::int64_t(out.positions.size() / 3);
            corners.clear();
            for (const auto &[from, to] : fields) {
                const char *stop = from;
                while (stop < to && *stop != '/')
                    ++stop;
                const char *digits = from;
                if (digits < stop && *digits == '+')
                    ++digits;
                std::int64_t k = 0;
                const auto [ptr, ec] = std::from_chars(digits, stop, k);
                if (digits == stop || ec != std::errc() || ptr != stop || k == 0)
                    fail("bad_file");
                const std::int64_t index = k > 0 ? k - 1 : vertices + k;
                if (index < 0 || index >= vertices)
                    fail("bad_file");
                corners.push_back(uint32_t(index));
            }
            for (std::size_t i = 1; i + 1 < corners.size(); ++i)
                out.indices.insert(out.indices.end(), {corners[0], corners[i], corners[i + 1]});
            if (out.indices.size() / 3 > kMeshMaxTriangles)
                fail("too_big");
        }
    }
    if (out.indices.empty())
        fail("empty");
    return out;
}

QByteArray compactJson(const boost::json::value &value)
{
    std::string text;
    mesh_to_glb_impl::writeJson(value, text);
    return QByteArray::fromStdString(text);
}

namespace mesh_to_glb_impl {

/// The GLB container of a JSON document with room for a binary chunk of `binSize` bytes (left
/// out when 0): every byte is written but the chunk's own, which the caller writes at `bin`.
QByteArray glbShell(const boost::json::object &json, std::size_t binSize, char *&bin)
{
    const QByteArray text = compactJson(json);
    const qsizetype jsonPadded = (text.size() + 3) & ~qsizetype(3);
    const auto binPadded = qsizetype((binSize + 3) & ~std::size_t(3));
    const qsizetype total = 20 + jsonPadded + (binSize == 0 ? 0 : 8 + binPadded);
    QByteArray out(total, Qt::Uninitialized);
    char *at = out.data();
    putWord(at, kMagic);
    putWord(at + 4, 2);
    putWord(at + 8, quint32(total));
    putWord(at + 12, quint32(jsonPadded));
    putWord(at + 16, kChunkJson);
    std::memcpy(at + 20, text.constData(), std::size_t(text.size()));
    std::memset(at + 20 + text.size(), ' ', std::size_t(jsonPadded - text.size()));
    bin = nullptr;
    if (binSize != 0) {
        char *chunk = at + 20 + jsonPadded;
        putWord(chunk, quint32(binPadded));
        putWord(chunk + 4, kChunkBin);
        bin = chunk + 8;
        std::memset(bin + binSize, 0, std::size_t(binPadded) - binSize);
    }
    return out;
}

} // namespace mesh_to_glb_impl

QByteArray glbContainer(const boost::json::object &json, QByteArrayView bin)
{
    char *chunk = nullptr;
    QByteArray out = mesh_to_glb_impl::glbShell(json, std::size_t(bin.size()), chunk);
    if (chunk)
        std::memcpy(chunk, bin.data(), std::size_t(bin.size()));
    return out;
}

QByteArray glbFromTriangles(std::span<const float> positions, const std::vector<uint32_t> *indices)
{
    using mesh_to_glb_impl::fail;
    const std::size_t vertices = positions.size() / 3;
    if (vertices < 3)
        fail("empty");
    // Without a list every three vertices make a triangle: the indices 0, 1, 2, … are written
    // straight into the file.
    const std::size_t indexCount = indices ? indices->size() : vertices - vertices % 3;
    if (indexCount < 3)
        fail("empty");
    if (indexCount / 3 > kMeshMaxTriangles)
        fail("too_big");
    double min[3] = {std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity()};
    double max[3] = {-min[0], -min[1], -min[2]};
    for (std::size_t i = 0; i < vertices * 3; ++i) {
        const float value = positions[i];
        if (!std::isfinite(value))
            fail("bad_file");
        min[i % 3] = std::min(min[i % 3], double(value));
        max[i % 3] = std::max(max[i % 3], double(value));
    }
    const std::size_t positionBytes = vertices * 12;
    const std::size_t indexBytes = indexCount * 4;

    boost::json::object json;
    json["asset"] = boost::json::object{{"version", "2.0"}, {"generator", "velchat-mesh_to_glb"}};
    json["scene"] = 0;
    json["scenes"] = boost::json::array{boost::json::object{{"nodes", boost::json::array{0}}}};
    json["nodes"] = boost::json::array{boost::json::object{{"mesh", 0}}};
    boost::json::object primitive;
    primitive["attributes"] = boost::json::object{{"POSITION", 0}};
    primitive["indices"] = 1;
    primitive["material"] = 0;
    primitive["mode"] = 4;
    json["meshes"] = boost::json::array{
        boost::json::object{{"primitives", boost::json::array{std::move(primitive)}}}};
    boost::json::object material;
    material["name"] = "velchat-default";
    material["doubleSided"] = true;
    boost::json::object pbr;
    pbr["baseColorFactor"] = boost::json::array{0.922, 0.451, 0.069, 1.0};
    pbr["metallicFactor"] = 0;
    pbr["roughnessFactor"] = 1;
    material["pbrMetallicRoughness"] = std::move(pbr);
    json["materials"] = boost::json::array{std::move(material)};
    json["buffers"] =
        boost::json::array{boost::json::object{{"byteLength", positionBytes + indexBytes}}};
    boost::json::object positionView;
    positionView["buffer"] = 0;
    positionView["byteOffset"] = 0;
    positionView["byteLength"] = positionBytes;
    positionView["target"] = 34962;
    boost::json::object indexView;
    indexView["buffer"] = 0;
    indexView["byteOffset"] = positionBytes;
    indexView["byteLength"] = indexBytes;
    indexView["target"] = 34963;
    json["bufferViews"] = boost::json::array{std::move(positionView), std::move(indexView)};
    boost::json::object positionAccessor;
    positionAccessor["bufferView"] = 0;
    positionAccessor["componentType"] = 5126;
    positionAccessor["count"] = vertices;
    positionAccessor["type"] = "VEC3";
    positionAccessor["min"] = boost::json::array{min[0], min[1], min[2]};
    positionAccessor["max"] = boost::json::array{max[0], max[1], max[2]};
    boost::json::object indexAccessor;
    indexAccessor["bufferView"] = 1;
    indexAccessor["componentType"] = 5125;
    indexAccessor["count"] = indexCount;
    indexAccessor["type"] = "SCALAR";
    json["accessors"] = boost::json::array{std::move(positionAccessor), std::move(indexAccessor)};
    char *bin = nullptr;
    QByteArray out = mesh_to_glb_impl::glbShell(json, positionBytes + indexBytes, bin);
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the BIN chunk is the arrays' own bytes");
    std::memcpy(bin, positions.data(), positionBytes);
    if (indices) {
        std::memcpy(bin + positionBytes, indices->data(), indexBytes);
    } else {
        auto *at = reinterpret_cast<uint32_t *>(bin + positionBytes);
        for (std::size_t i = 0; i < indexCount; ++i)
            at[i] = uint32_t(i);
    }
    return out;
}

QStringList gltfExternalUris(const QByteArray &bytes)
{
    boost::json::object json = mesh_to_glb_impl::gltfJson(bytes);
    QStringList out;
    if (const boost::json::array *buffers = mesh_to_glb_impl::listOf(json, "buffers")) {
        for (const boost::json::value &buffer : *buffers) {
            if (!buffer.is_object())
                continue;
            if (mesh_to_glb_impl::isDataUri(buffer.get_object()))
                continue;
            const QString uri = mesh_to_glb_impl::uriOf(buffer.get_object());
            if (!uri.isEmpty())
                out.append(uri);
        }
    }
    return out;
}

QByteArray gltfBuildGlb(const QByteArray &bytes)
{
    using mesh_to_glb_impl::fail;
    boost::json::object json = mesh_to_glb_impl::gltfJson(bytes);
    QByteArray bin;
    std::vector<std::uint64_t> starts;
    if (boost::json::array *buffers = mesh_to_glb_impl::listOf(json, "buffers")) {
        for (const boost::json::value &buffer : *buffers) {
            if (!buffer.is_object())
                fail("bad_file");
            if (!mesh_to_glb_impl::isDataUri(buffer.get_object()))
                fail("external_buffer");
            // Read in place (UTF-8): the header up to the first comma must end ";base64", and
            // the rest is decoded without a copy of the text.
            const boost::json::string &uri = buffer.get_object().at("uri").get_string();
            const std::string_view text(uri.data(), uri.size());
            const std::size_t comma = text.find(',');
            if (comma == std::string_view::npos || !text.substr(0, comma).ends_with(";base64"))
                fail("bad_file");
            const QByteArray encoded = QByteArray::fromRawData(text.data() + comma + 1,
                                                               qsizetype(text.size() - comma - 1));
            auto decoded =
                QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                fail("bad_file");
            starts.push_back(std::uint64_t(bin.size()));
            if (bin.isEmpty())
                bin = std::move(*decoded);
            else
                bin.append(*decoded);
            while (bin.size() % 4 != 0)
                bin.append('\0');
            if (bin.size() > kMeshMaxFileBytes)
                fail("too_big");
        }
    }
    if (boost::json::array *views = mesh_to_glb_impl::listOf(json, "bufferViews")) {
        for (boost::json::value &entry : *views) {
            if (!entry.is_object())
                fail("bad_file");
            boost::json::object &view = entry.get_object();
            const std::uint64_t buffer =
                mesh_to_glb_impl::wholeNumber(view.if_contains("buffer"), 0);
            if (buffer >= starts.size())
                fail("bad_file");
            const std::uint64_t offset =
                mesh_to_glb_impl::wholeNumber(view.if_contains("byteOffset"), 0);
            view["buffer"] = 0;
            view["byteOffset"] = starts[std::size_t(buffer)] + offset;
        }
    }
    json["buffers"] = bin.isEmpty()
                          ? boost::json::array()
                          : boost::json::array{boost::json::object{{"byteLength", bin.size()}}};
    json.erase("images");
    json.erase("textures");
    json.erase("samplers");
    if (boost::json::array *materials = mesh_to_glb_impl::listOf(json, "materials")) {
        for (boost::json::value &entry : *materials) {
            if (!entry.is_object())
                continue;
            boost::json::object &material = entry.get_object();
            if (boost::json::value *pbr = material.if_contains("pbrMetallicRoughness");
                pbr && pbr->is_object())
                pbr->get_object().erase("baseColorTexture");
            material.erase("normalTexture");
            material.erase("occlusionTexture");
            material.erase("emissiveTexture");
        }
    }
    return glbContainer(json, bin);
}

QByteArray glbWithDefaultMaterial(const QByteArray &bytes)
{
    if (bytes.size() < 20 ||
        mesh_to_glb_impl::word(bytes.constData()) != mesh_to_glb_impl::kMagic ||
        mesh_to_glb_impl::word(bytes.constData() + 16) != mesh_to_glb_impl::kChunkJson)
        return bytes;
    const std::uint64_t length = mesh_to_glb_impl::word(bytes.constData() + 12);
    if (20 + length > std::uint64_t(bytes.size()))
        return bytes;
    try {
        boost::system::error_code error;
        boost::json::value parsed = boost::json::parse(
            boost::json::string_view(bytes.constData() + 20, std::size_t(length)), error);
        if (error || !parsed.is_object())
            return bytes;
        boost::json::object &json = parsed.get_object();
        const boost::json::array *materials = mesh_to_glb_impl::listOf(json, "materials");
        const std::size_t defaultIndex = materials ? materials->size() : 0;
        bool changed = false;
        if (boost::json::array *meshes = mesh_to_glb_impl::listOf(json, "meshes")) {
            for (boost::json::value &mesh : *meshes) {
                if (!mesh.is_object())
                    return bytes;
                boost::json::array *primitives =
                    mesh_to_glb_impl::listOf(mesh.get_object(), "primitives");
                if (!primitives)
                    continue;
                for (boost::json::value &primitive : *primitives) {
                    if (!primitive.is_object())
                        return bytes;
                    boost::json::value *material = primitive.get_object().if_contains("material");
                    if (!material || material->is_null()) {
                        primitive.get_object()["material"] = defaultIndex;
                        changed = true;
                    }
                }
            }
        }
        if (!changed)
            return bytes;
        boost::json::object record;
        record["name"] = "velchat-default";
        boost::json::object pbr;
        pbr["baseColorFactor"] = boost::json::array{0.922, 0.451, 0.069, 1.0};
        pbr["metallicFactor"] = 0;
        pbr["roughnessFactor"] = 1;
        record["pbrMetallicRoughness"] = std::move(pbr);
        if (!json.contains("materials"))
            json["materials"] = boost::json::array();
        json["materials"].get_array().push_back(std::move(record));
        QByteArray text = compactJson(json);
        while (text.size() % 4 != 0)
            text.append(' ');
        const QByteArrayView rest(bytes.constData() + 20 + length,
                                  bytes.size() - qsizetype(20 + length));
        QByteArray out(20 + text.size() + rest.size(), Qt::Uninitialized);
        char *at = out.data();
        mesh_to_glb_impl::putWord(at, mesh_to_glb_impl::kMagic);
        std::memcpy(at + 4, bytes.constData() + 4, 4);
        mesh_to_glb_impl::putWord(at + 8, quint32(out.size()));
        mesh_to_glb_impl::putWord(at + 12, quint32(text.size()));
        mesh_to_glb_impl::putWord(at + 16, mesh_to_glb_impl::kChunkJson);
        std::memcpy(at + 20, text.constData(), std::size_t(text.size()));
        std::memcpy(at + 20 + text.size(), rest.data(), std::size_t(rest.size()));
        return out;
    } catch (const std::exception &) {
        return bytes;
    }
}

QString meshExtension(const QString &name)
{
    QString lower = name.toLower();
    const qsizetype query = lower.indexOf(QLatin1Char('?'));
    if (query >= 0)
        lower.truncate(query);
    const qsizetype dot = lower.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : lower.mid(dot + 1);
}

QByteArray modelToGlb(const QString &name, const QByteArray &bytes)
{
    const QString extension = meshExtension(name);
    const bool converted = extension == QLatin1String("stl") || extension == QLatin1String("obj") ||
                           extension == QLatin1String("gltf");
    if (!converted)
        return bytes;
    if (bytes.size() > kMeshMaxFileBytes)
        mesh_to_glb_impl::fail("too_big");
    // A mesh with nothing to show is refused before it is written and analysed.
    if (extension == QLatin1String("stl")) {
        KUnsetList<float> positions = parseStl(bytes);
        // Triangles without an area show nothing: they go as soon as they are read, so that
        // what follows holds only the ones kept.
        const bool any = !positions.empty();
        if (keepTrianglesWithArea(positions) == 0 && any)
            mesh_to_glb_impl::fail("degenerate");
        return glbFromTriangles(positions);
    }
    if (extension == QLatin1String("obj")) {
        const ObjMesh mesh = parseObj(bytes);
        if (cadMeshDegenerate(mesh.positions, mesh.indices))
            mesh_to_glb_impl::fail("degenerate");
        return glbFromTriangles(mesh.positions, &mesh.indices);
    }
    if (!gltfExternalUris(bytes).isEmpty())
        throw MeshModelError(QStringLiteral("external_buffer"));
    return gltfBuildGlb(bytes);
}

namespace mesh_to_glb_impl {

/// The vertex normals the GLB reader gives a triangle list without its own, every three
/// vertices a triangle: each vertex the unit face normal of its one triangle (the cross product
/// of its two edges from the first corner, in double, made float, then made unit in double;
/// one of length 1e-20 or less kept as it is).
KUnsetList<float> soupNormals(const KUnsetList<float> &positions)
{
    KUnsetList<float> normals(positions.size());
    const std::size_t triangles = positions.size() / 9;
    cad_detail::shareOut(triangles, [&](std::size_t from, std::size_t to) {
        for (std::size_t t = from; t < to; ++t) {
            const float *a = positions.data() + t * 9;
            const float *b = a + 3;
            const float *c = a + 6;
            const double e1[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
            const double e2[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
            float face[3] = {0.0f + float(e1[1] * e2[2] - e1[2] * e2[1]),
                             0.0f + float(e1[2] * e2[0] - e1[0] * e2[2]),
                             0.0f + float(e1[0] * e2[1] - e1[1] * e2[0])};
            const double length = std::sqrt(double(face[0]) * face[0] + double(face[1]) * face[1] +
                                            double(face[2]) * face[2]);
            if (length > 1e-20) {
                for (float &value : face)
                    value = float(value / length);
            }
            for (std::size_t corner = 0; corner < 3; ++corner)
                std::copy_n(face, 3, normals.data() + t * 9 + corner * 3);
        }
    });
    return normals;
}

/// A model file read for its analysis, its bytes let go as soon as they are read. An STL goes
/// straight to its lists (as its GLB would read: no normals, every three vertices a triangle).
CadReadMesh readModelFile(const QString &name, QByteArray bytes)
{
    const QString extension = meshExtension(name);
    if (extension != QLatin1String("stl")) {
        const bool metres = extension == QLatin1String("glb") || extension == QLatin1String("gltf");
        QByteArray glb = glbWithDefaultMaterial(modelToGlb(name, bytes));
        bytes = QByteArray();
        return cadReadGlb(glb, metres);
    }
    if (bytes.size() > kMeshMaxFileBytes)
        fail("too_big");
    KUnsetList<float> positions = parseStl(bytes);
    bytes = QByteArray();
    if (positions.size() < 9)
        fail("empty");
    // Triangles without an area show nothing: they go before anything else is made of them,
    // and a mesh left with none is refused before it is analysed.
    if (keepTrianglesWithArea(positions) == 0)
        fail("degenerate");
    cad_detail::shareOut(positions.size() / 3, [&](std::size_t from, std::size_t to) {
        for (std::size_t v = from; v < to; ++v) {
            float *p = positions.data() + v * 3;
            if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) {
                // As the reader stores them: no zero with a sign.
                p[0] += 0.0f;
                p[1] += 0.0f;
                p[2] += 0.0f;
            }
        }
    });
    KUnsetList<float> normals = soupNormals(positions);
    KUnsetList<uint32_t> indices(positions.size() / 3);
    cad_detail::shareOut(indices.size(), [&](std::size_t from, std::size_t to) {
        std::iota(indices.begin() + std::ptrdiff_t(from), indices.begin() + std::ptrdiff_t(to),
                  uint32_t(from));
    });
    const int vertices = int(indices.size());
    return cadReadMesh(std::move(positions), std::move(normals), std::move(indices), vertices,
                       std::nullopt);
}

} // namespace mesh_to_glb_impl

CadModel loadCadModelNow(const QString &name, const QByteArray &bytes)
{
    CadReadMesh read = mesh_to_glb_impl::readModelFile(name, bytes);
    CadAnalysis analysis = cadAnalyzeRead(read);
    return cadFinishModel(*read.model, std::move(analysis));
}

namespace mesh_to_glb_impl {

/// What a worker hands back: its result, or the failure with the type it had.
template <typename Result>
struct Outcome {
    Result result{};
    enum class Failure { none, mesh, model, reader, other } failure = Failure::none;
    QString code;
};

/// Runs `work` in a one-shot worker, its errors caught there with their type, into `outcome`
/// (which the awaiting side keeps until the worker is done): a result handed back through the
/// future would be copied out of it, tens of megabytes for a large model.
template <typename Result, typename Work>
QFuture<void> runCaught(Outcome<Result> &outcome, Work work)
{
    return QtConcurrent::run([&outcome, work = std::move(work)]() mutable {
        using Failure = typename Outcome<Result>::Failure;
        try {
            outcome.result = work();
        } catch (const MeshModelError &error) {
            outcome.failure = Failure::mesh;
            outcome.code = error.code();
        } catch (const CadModelError &error) {
            outcome.failure = Failure::model;
            outcome.code = error.code();
        } catch (const Vadu3dError &error) {
            outcome.failure = Failure::reader;
            outcome.code = error.code();
        } catch (const std::bad_alloc &) {
            outcome.failure = Failure::mesh;
            outcome.code = QStringLiteral("too_big");
        } catch (const std::exception &error) {
            outcome.failure = Failure::other;
            outcome.code = QString::fromUtf8(error.what());
        }
    });
}

/// Throws the failure of an outcome with its own type.
template <typename Result>
void rethrow(const Outcome<Result> &outcome)
{
    using Failure = typename Outcome<Result>::Failure;
    switch (outcome.failure) {
    case Failure::none:
        return;
    case Failure::mesh:
        throw MeshModelError(outcome.code);
    case Failure::model:
        throw CadModelError(outcome.code);
    case Failure::reader:
        throw Vadu3dError(outcome.code);
    case Failure::other:
        throw std::runtime_error(outcome.code.toStdString());
    }
}

} // namespace mesh_to_glb_impl

QCoro::Task<std::shared_ptr<const CadModel>> loadCadModel(QString name, QByteArray bytes,
                                                          CadReadShown shown)
{
    using mesh_to_glb_impl::Outcome;
    // The bytes go to the worker alone, which lets them go once they are read.
    Outcome<CadReadMesh> readOutcome;
    QFuture<void> reading =
        mesh_to_glb_impl::runCaught(readOutcome, [name, bytes = std::move(bytes)]() mutable {
            return mesh_to_glb_impl::readModelFile(name, std::move(bytes));
        });
    co_await reading;
    mesh_to_glb_impl::rethrow(readOutcome);
    CadReadMesh read = std::move(readOutcome.result);
    if (shown) {
        QCoro::Task<void> showing = shown(read.model);
        co_await showing;
    }
    // The read model is only read meanwhile (it may be drawn on this thread).
    const CadReadMesh *const source = &read;
    Outcome<CadAnalysis> analysed;
    QFuture<void> analysing =
        mesh_to_glb_impl::runCaught(analysed, [source]() { return cadAnalyzeRead(*source); });
    co_await analysing;
    mesh_to_glb_impl::rethrow(analysed);
    // Here, on the awaiting thread, the read lists pass to the finished model; whoever drew the
    // read model takes the finished one before anything draws again.
    std::shared_ptr<const CadModel> model =
        std::make_shared<const CadModel>(cadFinishModel(*read.model, std::move(analysed.result)));
    read.model.reset();
    co_return model;
}
