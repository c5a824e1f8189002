/*
 * Decodes meshopt-compressed buffer views of a model into plain bytes, leaving the decompression
 * itself to the meshoptimizer library. The mode name picks one of three decoders; each checks
 * sizes and the header byte first, so that a bad stream gets its own error code, then has the
 * library fill a new buffer. A filter may then rewrite that buffer in place, turning packed
 * normals or floats into their final form. Failures leave as `Vadu3dError`, which drops the partly
 * written buffer on the way out.
 */
#include "kits/tv_frame/meshopt_decode.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <meshoptimizer.h>

namespace {

[[noreturn]] void meshoptFail(const char *code)
{
    throw Vadu3dError(QString::fromLatin1(code));
}

const unsigned char *meshoptBytes(QByteArrayView source)
{
    return reinterpret_cast<const unsigned char *>(source.data());
}

/// The library's answers: -1 a header it does not take (checked before), -2 a short stream,
/// -3 bytes left over after the data.
void meshoptCheckResult(int result, const char *tailCode)
{
    if (result == -2)
        meshoptFail("meshopt_short");
    if (result == -3)
        meshoptFail(tailCode);
    // Any other non-zero answer, -1 included, is reported as a short stream too.
    if (result != 0)
        meshoptFail("meshopt_short");
}

// The bytes start out unset, so a buffer may be handed on only after the library has answered 0.
QByteArray meshoptTarget(std::size_t count, std::size_t size)
{
    // Callers bound count × size (a decoded view is at most 256 MiB), so this cannot overflow.
    return QByteArray(qsizetype(count * size), Qt::Uninitialized);
}

} // namespace

int vaduMeshoptVertexBlockSize(int vertexSize)
{
    if (vertexSize <= 0)
        return 0;
    // Rounded down to a multiple of 16, then capped: size 12 gives 672, so 256; size 48 gives 170,
    // so 160.
    return std::min((8192 / vertexSize) & ~15, 256);
}

QByteArray meshoptDecodeVertexBuffer(std::size_t count, std::size_t size, QByteArrayView source)
{
    if (size < 1 || size > 256 || size % 4 != 0)
        meshoptFail("meshopt_vertex_size");
    const auto length = std::size_t(source.size());
    // Also guarantees that the header byte read next exists.
    if (length < size + 1)
        meshoptFail("meshopt_short");
    const auto header = std::uint8_t(source[0]);
    if ((header & 0xF0) != 0xA0)
        meshoptFail("meshopt_vertex_header");
    if ((header & 0x0F) != 0)
        meshoptFail("meshopt_vertex_version");
    QByteArray target = meshoptTarget(count, size);
    meshoptCheckResult(
        meshopt_decodeVertexBuffer(target.data(), count, size, meshoptBytes(source), length),
        "meshopt_vertex_tail");
    return target;
}

namespace {

void meshoptCheckIndexSize(std::size_t size)
{
    if (size != 2 && size != 4)
        meshoptFail("meshopt_index_size");
}

} // namespace

QByteArray meshoptDecodeIndexBuffer(std::size_t count, std::size_t size, QByteArrayView source)
{
    if (count % 3 != 0)
        meshoptFail("meshopt_index_size");
    meshoptCheckIndexSize(size);
    const auto length = std::size_t(source.size());
    // The least a stream can take: a header byte, one code byte per triangle and a 16-byte table
    // at the end. Six indices need 1 + 2 + 16 = 19 bytes.
    if (length < 1 + count / 3 + 16)
        meshoptFail("meshopt_short");
    const auto header = std::uint8_t(source[0]);
    if ((header & 0xF0) != 0xE0)
        meshoptFail("meshopt_index_header");
    if ((header & 0x0F) > 1)
        meshoptFail("meshopt_index_version");
    QByteArray target = meshoptTarget(count, size);
    meshoptCheckResult(
        meshopt_decodeIndexBuffer(target.data(), count, size, meshoptBytes(source), length),
        "meshopt_index_tail");
    return target;
}

QByteArray meshoptDecodeIndexSequence(std::size_t count, std::size_t size, QByteArrayView source)
{
    meshoptCheckIndexSize(size);
    const auto length = std::size_t(source.size());
    // One header byte, at least one byte per index and four bytes of tail. Unlike the triangle
    // form, `count` need not be a multiple of three.
    if (length < count + 5)
        meshoptFail("meshopt_short");
    const auto header = std::uint8_t(source[0]);
    if ((header & 0xF0) != 0xD0)
        meshoptFail("meshopt_seq_header");
    if ((header & 0x0F) > 1)
        meshoptFail("meshopt_seq_version");
    QByteArray target = meshoptTarget(count, size);
    meshoptCheckResult(
        meshopt_decodeIndexSequence(target.data(), count, size, meshoptBytes(source), length),
        "meshopt_seq_tail");
    return target;
}

namespace {

/// x·factor rounded half away from zero, kept to the low bits of the component.
int meshoptOctRound(double value)
{
    // The cast cuts towards zero, so the half is added away from it: -2.5 becomes -3, and 2.4
    // becomes 2.
    return int(value >= 0 ? value + 0.5 : value - 0.5);
}

} // namespace

// Unpacks octahedral unit vectors in place, as signed bytes for stride 4 and 16-bit numbers
// otherwise. The third component holds the scale that x and y were stored against; a fourth is
// left as it is. Bytes (100, 50, 127) give z = -23, fold to (77, 27, -23) and scale to length 127
// as (115, 40, -34).
void meshoptDecodeFilterOct(char *data, std::size_t count, std::size_t stride)
{
    const bool bytes = stride == 4;
    // An element too short for three components (an index view given this filter) is left.
    if (stride < (bytes ? 3u : 6u))
        return;
    const double scale = bytes ? 127.0 : 32767.0;
    for (std::size_t i = 0; i < count; ++i) {
        char *element = data + i * stride;
        double c[3];
        for (int j = 0; j < 3; ++j) {
            c[j] = bytes ? double(std::int8_t(element[j]))
                         : double(qFromLittleEndian<qint16>(element + 2 * j));
        }
        double x = c[0];
        double y = c[1];
        const double z = c[2] - std::abs(x) - std::abs(y);
        // A negative z marks the lower half, where x and y are pulled towards zero by its size;
        // otherwise t is 0 and they stay.
        const double t = std::min(z, 0.0);
        x += x >= 0 ? t : -t;
        y += y >= 0 ? t : -t;
        const double length = std::sqrt(x * x + y * y + z * z);
        // A zero vector stays zero instead of dividing by zero.
        const double factor = length > 0 ? scale / length : 0.0;
        const double out[3] = {x * factor, y * factor, z * factor};
        for (int j = 0; j < 3; ++j) {
            const int value = meshoptOctRound(out[j]);
            if (bytes)
                element[j] = char(std::uint8_t(value & 0xFF));
            else
                qToLittleEndian<quint16>(quint16(value & 0xFFFF), element + 2 * j);
        }
    }
}

// Each 32-bit word holds a signed exponent in its top byte and a signed mantissa below, and
// becomes the float mantissa · 2^exponent. 0xFF000003 is exponent -1 and mantissa 3, so 1.5.
void meshoptDecodeFilterExp(char *data, std::size_t count, std::size_t stride)
{
    const std::size_t words = count * stride / 4;
    for (std::size_t i = 0; i < words; ++i) {
        char *word = data + 4 * i;
        const auto raw = qFromLittleEndian<quint32>(word);
        const int exponent = std::int8_t(raw >> 24);
        // The low 24 bits as a signed number.
        const std::int32_t mantissa = std::int32_t(raw << 8) >> 8;
        const auto value = float(std::ldexp(double(mantissa), exponent));
        quint32 bits;
        std::memcpy(&bits, &value, 4);
        qToLittleEndian<quint32>(bits, word);
    }
}

// `stride` serves as the element size for decoder and filter alike. The filter name is looked at
// only after decoding, so a broken stream is reported ahead of an unknown filter.
QByteArray vaduMeshoptDecodeView(const QString &mode, const QString &filter, std::size_t count,
                                 std::size_t stride, QByteArrayView source)
{
    QByteArray decoded;
    if (mode == QLatin1String("ATTRIBUTES"))
        decoded = meshoptDecodeVertexBuffer(count, stride, source);
    else if (mode == QLatin1String("TRIANGLES"))
        decoded = meshoptDecodeIndexBuffer(count, stride, source);
    else if (mode == QLatin1String("INDICES"))
        decoded = meshoptDecodeIndexSequence(count, stride, source);
    else
        throw Vadu3dError(QStringLiteral("meshopt_mode_") + mode);
    if (filter == QLatin1String("OCTAHEDRAL"))
        meshoptDecodeFilterOct(decoded.data(), count, stride);
    else if (filter == QLatin1String("EXPONENTIAL"))
        meshoptDecodeFilterExp(decoded.data(), count, stride);
    else if (filter != QLatin1String("NONE"))
        throw Vadu3dError(QStringLiteral("meshopt_filter_") + filter);
    return decoded;
}
