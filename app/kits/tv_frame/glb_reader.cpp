#include "kits/tv_frame/tv_frame.h"

#include "kits/tv_frame/meshopt_decode.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QThreadPool>
#include <QVarLengthArray>

#include <QtEndian>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <atomic>

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>

namespace {

namespace bjson = boost::json;

constexpr quint32 kGlbMagic = 0x46546C67;
constexpr quint32 kGlbChunkJson = 0x4E4F534A;
constexpr quint32 kGlbChunkBin = 0x004E4942;

using GlbMatrix = std::array<double, 16>; // column order

constexpr GlbMatrix kGlbIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

[[noreturn]] void glbFail(const char *code)
{
    throw Vadu3dError(QString::fromLatin1(code));
}

quint32 glbWord(const char *at)
{
    return qFromLittleEndian<quint32>(at);
}

bool glbIsNumber(const bjson::value &value)
{
    return value.is_int64() || value.is_uint64() || value.is_double();
}

double glbNumber(const bjson::value &value)
{
    if (value.is_int64())
        return double(value.get_int64());
    if (value.is_uint64())
        return double(value.get_uint64());
    if (value.is_double())
        return value.get_double();
    glbFail("bad_value");
}

/// A count, index, offset or stride: an integer or a real truncated towards zero, which must
/// be non-negative and below 2^32 before any arithmetic. Above that: `tooBig`.
std::uint32_t glbUnsigned(const bjson::value &value, const char *tooBig = "bad_value")
{
    const double number = std::trunc(glbNumber(value));
    if (!(number >= 0))
        glbFail("bad_value");
    if (number >= 4294967296.0)
        glbFail(tooBig);
    return std::uint32_t(number);
}

/// An index that may point anywhere (a node's child, a material): truncated; -1 for anything
/// negative, not finite or beyond 2^32, which no list reaches.
std::int64_t glbLooseIndex(const bjson::value &value)
{
    const double number = std::trunc(glbNumber(value));
    if (!(number >= 0) || number >= 4294967296.0)
        return -1;
    return std::int64_t(number);
}

const bjson::value *glbField(const bjson::object &object, std::string_view key)
{
    return object.if_contains(key);
}

std::uint32_t glbRequired(const bjson::object &object, std::string_view key,
                          const char *tooBig = "bad_value")
{
    const bjson::value *value = glbField(object, key);
    if (!value)
        glbFail("bad_value");
    return glbUnsigned(*value, tooBig);
}

std::uint32_t glbOptional(const bjson::object &object, std::string_view key, std::uint32_t fallback)
{
    const bjson::value *value = glbField(object, key);
    return value ? glbUnsigned(*value) : fallback;
}

const bjson::object *glbObjectOrNull(const bjson::value *value)
{
    if (!value)
        return nullptr;
    if (!value->is_object())
        glbFail("bad_value");
    return &value->get_object();
}

const bjson::array *glbArrayOrNull(const bjson::value *value)
{
    if (!value)
        return nullptr;
    if (!value->is_array())
        glbFail("bad_value");
    return &value->get_array();
}

/// A JSON value's text form for error codes: a text as it stands, anything else serialised.
QString glbTextForm(const bjson::value &value)
{
    if (value.is_string()) {
        const bjson::string &text = value.get_string();
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    const std::string serialised = bjson::serialize(value);
    return QString::fromStdString(serialised);
}

GlbMatrix glbMul(const GlbMatrix &a, const GlbMatrix &b)
{
    GlbMatrix out{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
    }
    return out;
}

/// `count` numbers of a list named `key`, or `fallback` when absent; a shorter list or a
/// non-number fails.
template <std::size_t N>
std::array<double, N> glbVector(const bjson::object &node, std::string_view key,
                                std::array<double, N> fallback)
{
    const bjson::array *list = glbArrayOrNull(glbField(node, key));
    if (!list)
        return fallback;
    if (list->size() < N)
        glbFail("bad_value");
    std::array<double, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = glbNumber((*list)[i]);
    return out;
}

GlbMatrix glbLocal(const bjson::object &node)
{
    if (const bjson::value *matrix = glbField(node, "matrix"); matrix && matrix->is_array()) {
        const bjson::array &list = matrix->get_array();
        if (list.size() == 16 && std::all_of(list.begin(), list.end(), glbIsNumber)) {
            GlbMatrix out{};
            for (int i = 0; i < 16; ++i)
                out[i] = glbNumber(list[i]);
            return out;
        }
    }
    const auto t = glbVector<3>(node, "translation", {0, 0, 0});
    const auto r = glbVector<4>(node, "rotation", {0, 0, 0, 1});
    const auto s = glbVector<3>(node, "scale", {1, 1, 1});
    const double x = r[0], y = r[1], z = r[2], w = r[3];
    return {s[0] * (1 - 2 * (y * y + z * z)),
            s[0] * 2 * (x * y + z * w),
            s[0] * 2 * (x * z - y * w),
            0,
            s[1] * 2 * (x * y - z * w),
            s[1] * (1 - 2 * (z * z + x * x)),
            s[1] * 2 * (y * z + x * w),
            0,
            s[2] * 2 * (x * z + y * w),
            s[2] * 2 * (y * z - x * w),
            s[2] * (1 - 2 * (x * x + y * y)),
            0,
            t[0],
            t[1],
            t[2],
            1};
}

/// The byte size of a component type of glTF 2.0; any other type (doubles, 5130, among them)
/// is refused.
int glbComponentSize(std::uint32_t type)
{
    switch (type) {
    case 5120:
    case 5121:
        return 1;
    case 5122:
    case 5123:
        return 2;
    case 5125:
    case 5126:
        return 4;
    default:
        glbFail("bad_value");
    }
}

int glbComponents(const bjson::object &accessor)
{
    const bjson::value *type = glbField(accessor, "type");
    if (!type || !type->is_string())
        glbFail("bad_value");
    const bjson::string &name = type->get_string();
    if (name == "VEC2")
        return 2;
    if (name == "VEC3")
        return 3;
    if (name == "VEC4")
        return 4;
    if (name == "MAT4")
        return 16;
    return 1;
}

struct GlbInstance {
    std::uint32_t mesh;
    GlbMatrix world;
};

/// The sizes a model takes, counted before anything is allocated.
struct GlbSizes {
    std::uint64_t vertices = 0;
    std::uint64_t indices = 0;
};

/// Where an instance puts its mesh: its world matrix, the determinant and the inverse transpose
/// of its upper-left 3 × 3 part, and whether it is bit for bit the identity.
struct GlbPlacement {
    const GlbMatrix &m;
    double det = 0;
    std::array<double, 9> nm{};
    bool identity = false;
};

/// The box of one share of a primitive's finite points.
struct GlbBox {
    std::array<double, 3> low, high;
};

/// What every primitive of a parse shares: the threads it may take and whether it measures the
/// triangles' longest edge.
struct GlbRun {
    int shared = 1;
    bool measureEdges = false;
};

// Where an instance puts its mesh.
GlbPlacement glbPlacement(const GlbMatrix &m)
{
    // The upper-left 3 × 3 part, its determinant and the inverse transpose for normals.
    const auto a = [&m](int row, int column) { return m[column * 4 + row]; };
    const double det = a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) -
                       a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) +
                       a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
    std::array<double, 9> nm{};
    if (std::abs(det) >= 1e-30) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                const int r1 = (r + 1) % 3, r2 = (r + 2) % 3;
                const int c1 = (c + 1) % 3, c2 = (c + 2) % 3;
                nm[r * 3 + c] = (a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1)) / det;
            }
        }
    }
    // Bit for bit the identity (a node without a transform): positions are taken as stored.
    const bool identity = std::memcmp(m.data(), kGlbIdentity.data(), sizeof(GlbMatrix)) == 0;
    return {m, det, nm, identity};
}

// A stored point in world space.
void glbToWorld(const GlbMatrix &m, const float in[3], double out[3])
{
    const double x = in[0];
    const double y = in[1];
    const double z = in[2];
    out[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
    out[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
    out[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
}

/// The working state of one parse.
class GlbGltf {
public:
    GlbGltf(bjson::object root, QByteArray bin, const std::atomic<bool> *cancel)
        : m_root(std::move(root)), m_bin(std::move(bin)), m_views(list("bufferViews")),
          m_accessors(list("accessors")), m_meshes(list("meshes")), m_nodes(list("nodes")),
          m_materials(list("materials")), m_cancel(cancel)
    {
    }

    Vadu3dModel build(Vadu3dEdges edges);

private:
    struct Floats;
    GlbSizes countSizes();
    void writeVertices(Vadu3dModel &model, std::size_t firstValue, std::size_t from, std::size_t to,
                       const Floats &positions, const Floats &normals, const GlbPlacement &place,
                       const std::array<float, 3> &colour, const float *stored, GlbBox &box) const;
    void appendPrimitive(Vadu3dModel &model, const bjson::object *primitive,
                         const GlbPlacement &place, const GlbRun &run, std::uint64_t &base,
                         double &longestEdge);

private:
    /// Three floats per element of an accessor: read in place when the file stores them as
    /// plain floats, else converted once.
    struct Floats {
        std::shared_ptr<const std::vector<float>> converted;
        const char *plain = nullptr; // little-endian floats, `step` bytes from element to element
        std::uint64_t step = 0;
        std::size_t count = 0;

        explicit operator bool() const { return count > 0 || converted || plain; }
        /// The `3 × count` floats one after the other, when they lie so; else null.
        [[nodiscard]] const float *packed() const
        {
            if (converted)
                return converted->data();
            if (plain && step == 3 * sizeof(float) &&
                reinterpret_cast<std::uintptr_t>(plain) % alignof(float) == 0)
                return reinterpret_cast<const float *>(plain);
            return nullptr;
        }
        void read(std::size_t i, float out[3]) const
        {
            if (plain) {
                std::memcpy(out, plain + step * i, 3 * sizeof(float));
            } else {
                const float *from = converted->data() + 3 * i;
                out[0] = from[0];
                out[1] = from[1];
                out[2] = from[2];
            }
        }
    };
    /// The indices of an accessor: read in place when stored as 32-bit words, else converted.
    struct Indices {
        std::shared_ptr<const std::vector<std::uint32_t>> converted;
        const char *plain = nullptr;
        std::uint64_t step = 0;
        std::size_t count = 0;

        /// The `count` words one after the other, when they lie so; else null.
        [[nodiscard]] const std::uint32_t *packed() const
        {
            if (converted)
                return converted->data();
            if (plain && step == sizeof(std::uint32_t) &&
                reinterpret_cast<std::uintptr_t>(plain) % alignof(std::uint32_t) == 0)
                return reinterpret_cast<const std::uint32_t *>(plain);
            return nullptr;
        }
        [[nodiscard]] std::uint32_t at(std::size_t i) const
        {
            if (plain) {
                std::uint32_t word;
                std::memcpy(&word, plain + step * i, sizeof(word));
                return word;
            }
            return (*converted)[i];
        }
    };

    std::vector<const bjson::object *> list(std::string_view key) const
    {
        std::vector<const bjson::object *> out;
        const bjson::array *entries = glbArrayOrNull(glbField(m_root, key));
        if (!entries)
            return out;
        out.reserve(entries->size());
        for (const bjson::value &entry : *entries) {
            if (!entry.is_object())
                glbFail("bad_value");
            out.push_back(&entry.get_object());
        }
        return out;
    }

    static const bjson::object &at(const std::vector<const bjson::object *> &entries,
                                   std::uint32_t index)
    {
        if (index >= entries.size())
            glbFail("bad_value");
        return *entries[index];
    }

    const bjson::object *compression(const bjson::object &view) const
    {
        const bjson::object *extensions = glbObjectOrNull(glbField(view, "extensions"));
        return extensions ? glbObjectOrNull(glbField(*extensions, "EXT_meshopt_compression"))
                          : nullptr;
    }

    QByteArray binSlice(const bjson::object &from, std::uint32_t length) const
    {
        if (glbOptional(from, "buffer", 0) != 0)
            glbFail("external_buffer");
        const std::uint64_t offset = glbOptional(from, "byteOffset", 0);
        if (offset + length > std::uint64_t(m_bin.size()))
            glbFail("truncated");
        return QByteArray::fromRawData(m_bin.constData() + offset, qsizetype(length));
    }

    const QByteArray &view(std::uint32_t number);
    std::uint32_t stride(std::uint32_t number, std::uint64_t elementSize) const;
    Floats floats(std::uint32_t accessor);
    Indices indices(std::uint32_t accessor);
    std::array<float, 3> color(const bjson::value *material) const;
    bool doubleSided(const bjson::value *material) const;
    std::int64_t materialIndex(const bjson::value *material) const;

    std::vector<std::uint32_t> roots() const;
    /// Ends the parse with "cancelled" once the caller gave up on it.
    void checkCancel() const
    {
        if (m_cancel && m_cancel->load(std::memory_order_relaxed))
            glbFail("cancelled");
    }
    /// Counts one primitive of one mesh instance: "too_big" past the limit, whatever the
    /// primitive holds.
    void visitPrimitive()
    {
        if (++m_primitiveVisits > kVadu3dMaxPrimitiveVisits)
            glbFail("too_big");
        if ((m_primitiveVisits & 1023) == 0)
            checkCancel();
    }
    /// "unsupported" for compressed geometry this reader cannot decode.
    void refuseUnreadable() const;
    void walk(std::int64_t node, const GlbMatrix &parent, int depth);
    std::vector<const bjson::object *> primitives(const bjson::object &mesh) const;
    static const bjson::object *takingPart(const bjson::object &primitive);

    bjson::object m_root;
    QByteArray m_bin;
    std::vector<const bjson::object *> m_views;
    std::vector<const bjson::object *> m_accessors;
    std::vector<const bjson::object *> m_meshes;
    std::vector<const bjson::object *> m_nodes;
    std::vector<const bjson::object *> m_materials;
    std::unordered_map<std::uint32_t, QByteArray> m_viewCache;
    std::unordered_map<std::uint32_t, Floats> m_floatCache;
    std::unordered_map<std::uint32_t, Indices> m_indexCache;
    std::vector<GlbInstance> m_instances;
    std::uint64_t m_visits = 0;
    std::uint64_t m_primitiveVisits = 0;
    const std::atomic<bool> *m_cancel = nullptr;
    // What the caches may hold: elements of position and normal accessors (normal accessors
    // are not covered by the counts) and bytes of decoded compressed views.
    std::uint64_t m_floatElements = 0;
    std::uint64_t m_decodedBytes = 0;
};

const QByteArray &GlbGltf::view(std::uint32_t number)
{
    if (auto found = m_viewCache.find(number); found != m_viewCache.end())
        return found->second;
    const bjson::object &entry = at(m_views, number);
    QByteArray bytes;
    if (const bjson::object *packed = compression(entry)) {
        const QByteArray source = binSlice(*packed, glbRequired(*packed, "byteLength"));
        const std::uint64_t count = glbRequired(*packed, "count");
        const std::uint64_t elementStride = glbRequired(*packed, "byteStride");
        m_decodedBytes += count * elementStride;
        if (count * elementStride > kVadu3dMaxViewBytes || m_decodedBytes > kVadu3dMaxDecodedBytes)
            glbFail("too_big");
        const bjson::value *mode = glbField(*packed, "mode");
        if (!mode)
            glbFail("bad_value");
        const bjson::value *filter = glbField(*packed, "filter");
        bytes = vaduMeshoptDecodeView(glbTextForm(*mode),
                                      filter ? glbTextForm(*filter) : QStringLiteral("NONE"), count,
                                      elementStride, source);
    } else {
        bytes = binSlice(entry, glbRequired(entry, "byteLength"));
    }
    return m_viewCache.emplace(number, std::move(bytes)).first->second;
}

std::uint32_t GlbGltf::stride(std::uint32_t number, std::uint64_t elementSize) const
{
    const bjson::object &entry = at(m_views, number);
    std::uint32_t given = 0;
    const bjson::object *packed = compression(entry);
    if (const bjson::value *own = packed ? glbField(*packed, "byteStride") : nullptr)
        given = glbUnsigned(*own);
    else if (const bjson::value *plain = glbField(entry, "byteStride"))
        given = glbUnsigned(*plain);
    return given < 1 ? std::uint32_t(elementSize) : given;
}

GlbGltf::Floats GlbGltf::floats(std::uint32_t number)
{
    if (auto found = m_floatCache.find(number); found != m_floatCache.end())
        return found->second;
    const bjson::object &accessor = at(m_accessors, number);
    const std::uint64_t count = glbRequired(accessor, "count", "too_big");
    const std::uint32_t type = glbRequired(accessor, "componentType");
    m_floatElements += count;
    if (count > kVadu3dMaxVertices || m_floatElements > 2 * kVadu3dMaxVertices)
        glbFail("too_big");
    Floats rows;
    rows.count = std::size_t(count);
    std::shared_ptr<std::vector<float>> out;
    const bjson::value *viewValue = glbField(accessor, "bufferView");
    if (viewValue) {
        const std::uint32_t viewNumber = glbUnsigned(*viewValue);
        const QByteArray &bytes = view(viewNumber);
        const std::uint64_t size = glbComponentSize(type);
        const std::uint64_t step = stride(viewNumber, size * glbComponents(accessor));
        const std::uint64_t offset = glbOptional(accessor, "byteOffset", 0);
        if (count > 0 && std::uint64_t(bytes.size()) < step * (count - 1) + offset + 3 * size)
            glbFail("accessor_range");
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        if (type == 5126) {
            // Stored as the floats the model holds: read where they are (the view lives as long
            // as this parse).
            rows.plain = bytes.constData() + offset;
            rows.step = step;
            return m_floatCache.emplace(number, std::move(rows)).first->second;
        }
#endif
        out = std::make_shared<std::vector<float>>(3 * count, 0.0f);
        const bjson::value *normalizedValue = glbField(accessor, "normalized");
        const bool normalized =
            normalizedValue && normalizedValue->is_bool() && normalizedValue->get_bool();
        const char *data = bytes.constData();
        float *target = out->data();
        for (std::uint64_t i = 0; i < count; ++i) {
            const char *element = data + offset + step * i;
            for (int j = 0; j < 3; ++j) {
                const char *at = element + size * j;
                double value;
                switch (type) {
                case 5126:
                    value = qFromLittleEndian<float>(at);
                    break;
                case 5123:
                    value = qFromLittleEndian<quint16>(at);
                    if (normalized)
                        value /= 65535.0;
                    break;
                case 5122:
                    value = qFromLittleEndian<qint16>(at);
                    if (normalized)
                        value = std::max(value / 32767.0, -1.0);
                    break;
                case 5121:
                    value = quint8(*at);
                    if (normalized)
                        value /= 255.0;
                    break;
                case 5120:
                    value = qint8(*at);
                    if (normalized)
                        value = std::max(value / 127.0, -1.0);
                    break;
                default:
                    value = qFromLittleEndian<quint32>(at);
                    break;
                }
                target[3 * i + j] = float(value);
            }
        }
    } else {
        // No view: the accessor's values are all zero.
        out = std::make_shared<std::vector<float>>(3 * count, 0.0f);
    }
    rows.converted = std::move(out);
    return m_floatCache.emplace(number, std::move(rows)).first->second;
}

GlbGltf::Indices GlbGltf::indices(std::uint32_t number)
{
    if (auto found = m_indexCache.find(number); found != m_indexCache.end())
        return found->second;
    const bjson::object &accessor = at(m_accessors, number);
    const std::uint64_t count = glbRequired(accessor, "count", "too_big");
    const std::uint32_t type = glbRequired(accessor, "componentType");
    const std::uint32_t viewNumber = glbRequired(accessor, "bufferView");
    if (count > 3 * kVadu3dMaxTriangles + 2)
        glbFail("too_big");
    const QByteArray &bytes = view(viewNumber);
    const std::uint64_t size = glbComponentSize(type);
    const std::uint64_t step = stride(viewNumber, size);
    const std::uint64_t offset = glbOptional(accessor, "byteOffset", 0);
    if (count > 0 && std::uint64_t(bytes.size()) < step * (count - 1) + offset + size)
        glbFail("accessor_range");
    Indices rows;
    rows.count = std::size_t(count);
    const char *data = bytes.constData() + offset;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    if (size == 4) {
        rows.plain = data;
        rows.step = step;
        return m_indexCache.emplace(number, std::move(rows)).first->second;
    }
#endif
    auto out = std::make_shared<std::vector<std::uint32_t>>(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const char *at = data + step * i;
        (*out)[i] = size == 1   ? quint8(*at)
                    : size == 2 ? qFromLittleEndian<quint16>(at)
                                : qFromLittleEndian<quint32>(at);
    }
    rows.converted = std::move(out);
    return m_indexCache.emplace(number, std::move(rows)).first->second;
}

std::int64_t GlbGltf::materialIndex(const bjson::value *material) const
{
    if (!material || !glbIsNumber(*material))
        return -1;
    const std::int64_t index = glbLooseIndex(*material);
    return index < std::int64_t(m_materials.size()) ? index : -1;
}

std::array<float, 3> GlbGltf::color(const bjson::value *material) const
{
    std::array<float, 3> grey{0.8f, 0.8f, 0.8f};
    const std::int64_t index = materialIndex(material);
    if (index < 0)
        return grey;
    const bjson::value *pbrValue =
        glbField(*m_materials[std::size_t(index)], "pbrMetallicRoughness");
    if (!pbrValue || !pbrValue->is_object())
        return grey;
    const bjson::value *factor = glbField(pbrValue->get_object(), "baseColorFactor");
    if (!factor || !factor->is_array() || factor->get_array().size() < 3)
        return grey;
    const bjson::array &list = factor->get_array();
    for (int i = 0; i < 3; ++i)
        grey[i] = float(std::clamp(glbNumber(list[i]), 0.0, 1.0));
    return grey;
}

bool GlbGltf::doubleSided(const bjson::value *material) const
{
    const std::int64_t index = materialIndex(material);
    if (index < 0)
        return false;
    const bjson::value *flag = glbField(*m_materials[std::size_t(index)], "doubleSided");
    return flag && flag->is_bool() && flag->get_bool();
}

std::vector<std::uint32_t> GlbGltf::roots() const
{
    return vadu3dSceneRoots(m_root);
}

void GlbGltf::walk(std::int64_t number, const GlbMatrix &parent, int depth)
{
    if (number < 0 || number >= std::int64_t(m_nodes.size()) || depth > 64)
        return;
    if (++m_visits > kVadu3dMaxNodeVisits)
        glbFail("too_big");
    if ((m_visits & 1023) == 0)
        checkCancel();
    const bjson::object &node = *m_nodes[std::size_t(number)];
    const GlbMatrix world = glbMul(parent, glbLocal(node));
    if (const bjson::value *mesh = glbField(node, "mesh"); mesh && glbIsNumber(*mesh))
        m_instances.push_back({glbUnsigned(*mesh), world});
    if (const bjson::array *children = glbArrayOrNull(glbField(node, "children"))) {
        for (const bjson::value &child : *children)
            walk(glbLooseIndex(child), world, depth + 1);
    }
}

std::vector<const bjson::object *> GlbGltf::primitives(const bjson::object &mesh) const
{
    std::vector<const bjson::object *> out;
    if (const bjson::array *list = glbArrayOrNull(glbField(mesh, "primitives"))) {
        for (const bjson::value &entry : *list) {
            if (!entry.is_object())
                glbFail("bad_value");
            out.push_back(&entry.get_object());
        }
    }
    return out;
}

/// The attributes of a triangle-list primitive with a position accessor; null otherwise.
const bjson::object *GlbGltf::takingPart(const bjson::object &primitive)
{
    const bjson::value *mode = glbField(primitive, "mode");
    if (mode && glbNumber(*mode) != 4)
        return nullptr;
    const bjson::value *attributesValue = glbField(primitive, "attributes");
    if (!attributesValue || !attributesValue->is_object())
        return nullptr;
    const bjson::object &attributes = attributesValue->get_object();
    const bjson::value *position = glbField(attributes, "POSITION");
    return position && glbIsNumber(*position) ? &attributes : nullptr;
}

/// How many threads share out one large mesh: this one and up to seven of the global pool.
int glbThreads()
{
    return std::clamp(QThreadPool::globalInstance()->maxThreadCount(), 1, 8);
}

/// Units of a pass over `count` items shared by `threads`: one for a single thread, else
/// enough for each thread to take several (so that one held up by the system leaves its share
/// to the others) and none smaller than `least` items.
std::size_t glbUnits(std::size_t count, std::size_t least, int threads)
{
    if (threads <= 1)
        return 1;
    return std::clamp<std::size_t>(count / least, 1, 4 * std::size_t(threads));
}

/// Runs `work(0)` … `work(units - 1)` on this thread and up to `threads - 1` of the global
/// pool, each thread taking the next unit not yet taken; returns once all have run. `work`
/// must not throw. A helper still queued when this thread runs out of units is taken back and
/// finds nothing left, so a full pool only means fewer hands.
template <typename Work>
void glbShare(std::size_t units, int threads, const Work &work)
{
    std::atomic<std::size_t> next{0};
    const auto run = [&next, &work, units] {
        for (std::size_t unit = next.fetch_add(1, std::memory_order_relaxed); unit < units;
             unit = next.fetch_add(1, std::memory_order_relaxed))
            work(unit);
    };
    QVarLengthArray<QFuture<void>, 8> helpers;
    for (int i = 1; i < threads && std::size_t(i) < units; ++i)
        helpers.append(QtConcurrent::run(run));
    run();
    for (QFuture<void> &helper : helpers)
        helper.waitForFinished();
}

/// The `[first, last)` share of `count` items split into `units` units.
std::pair<std::size_t, std::size_t> glbShareOf(std::size_t unit, std::size_t units,
                                               std::size_t count)
{
    return {count * unit / units, count * (unit + 1) / units};
}

/// Triangles per block of the index pass; each block notes the lowest and highest vertex it
/// names, so that a pass over a range of vertices visits only the blocks that reach it.
constexpr std::size_t kGlbBlock = 8192;

/// Vertices and indices of a primitive from which its passes are shared out.
constexpr std::size_t kGlbShareMin = 1 << 16;

/// Makes `count` summed normals unit length: each divided by its length in double, those of
/// length 1e-20 or less (and those that are not numbers) kept as they are.
void glbUnitNormals(float *v, std::size_t count)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    // Two normals at once: the same products, square root and quotients, two lanes wide.
    const __m128d tiny = _mm_set1_pd(1e-20);
    for (; i + 2 <= count; i += 2, v += 6) {
        const __m128d a = _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<double *>(v))));
        const __m128d b =
            _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<double *>(v + 2))));
        const __m128d c =
            _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<double *>(v + 4))));
        const __m128d x = _mm_shuffle_pd(a, b, 0b10); // x0, x1
        const __m128d y = _mm_shuffle_pd(a, c, 0b01); // y0, y1
        const __m128d z = _mm_shuffle_pd(b, c, 0b10); // z0, z1
        const __m128d len = _mm_sqrt_pd(
            _mm_add_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y)), _mm_mul_pd(z, z)));
        const __m128d keep = _mm_cmpgt_pd(len, tiny);
        const auto unit = [&](__m128d value) {
            return _mm_or_pd(_mm_and_pd(keep, _mm_div_pd(value, len)), _mm_andnot_pd(keep, value));
        };
        alignas(16) float ux[4], uy[4], uz[4];
        _mm_store_ps(ux, _mm_cvtpd_ps(unit(x)));
        _mm_store_ps(uy, _mm_cvtpd_ps(unit(y)));
        _mm_store_ps(uz, _mm_cvtpd_ps(unit(z)));
        const float out[6] = {ux[0], uy[0], uz[0], ux[1], uy[1], uz[1]};
        std::memcpy(v, out, sizeof(out));
    }
#endif
    for (; i < count; ++i, v += 3) {
        const double len =
            std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
        if (len > 1e-20) {
            for (int j = 0; j < 3; ++j)
                v[j] = float(v[j] / len);
        }
    }
}

/// Writes the `count` indices at `in` moved up by `offset` to `out`; `least` and `largest` take
/// the least and the greatest index read (as read, before the move).
void glbMoveIndices(const std::uint32_t *in, std::uint32_t *out, std::size_t count,
                    std::uint32_t offset, std::uint32_t &least, std::uint32_t &largest)
{
    std::uint32_t low = least;
    std::uint32_t high = largest;
    std::size_t k = 0;
#if defined(__SSE2__)
    if (count >= 4) {
        // Four at a time; the unsigned order is the signed one with the top bit turned over.
        const __m128i top = _mm_set1_epi32(std::numeric_limits<std::int32_t>::min());
        const __m128i move = _mm_set1_epi32(std::int32_t(offset));
        __m128i lows = _mm_xor_si128(_mm_set1_epi32(std::int32_t(low)), top);
        __m128i highs = _mm_xor_si128(_mm_set1_epi32(std::int32_t(high)), top);
        for (; k + 4 <= count; k += 4) {
            const __m128i read = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + k));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + k), _mm_add_epi32(read, move));
            const __m128i turned = _mm_xor_si128(read, top);
            const __m128i below = _mm_cmplt_epi32(turned, lows);
            lows = _mm_or_si128(_mm_and_si128(below, turned), _mm_andnot_si128(below, lows));
            const __m128i above = _mm_cmpgt_epi32(turned, highs);
            highs = _mm_or_si128(_mm_and_si128(above, turned), _mm_andnot_si128(above, highs));
        }
        alignas(16) std::uint32_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes), _mm_xor_si128(lows, top));
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes + 4), _mm_xor_si128(highs, top));
        for (int i = 0; i < 4; ++i) {
            low = std::min(low, lanes[i]);
            high = std::max(high, lanes[4 + i]);
        }
    }
#endif
    for (; k < count; ++k) {
        out[k] = in[k] + offset;
        low = std::min(low, in[k]);
        high = std::max(high, in[k]);
    }
    least = low;
    largest = high;
}

/// Adds the face (the cross product of its two edges from the first corner, in double, then
/// made float) of each triangle `corners[from, to)` lists to the normal sums `N` of its corners
/// that lie in `[first, first + span)`, or of all three with `Whole`, in triangle order. With
/// `Measure` the longest edge, squared, of the triangles whose first corner lies there raises
/// `longest` (lengths that are not numbers passed over).
template <bool Whole, bool Measure>
void glbAddFaces(const float *P, float *N, const std::uint32_t *corners, std::size_t from,
                 std::size_t to, std::uint32_t first, std::uint32_t span, double &longest)
{
#if defined(__SSE2__)
    // The same products, differences and roundings as the plain form below, x and y of each
    // point in the two lanes of one register.
    const auto load = [P](std::uint32_t i, __m128d &xy, __m128d &z) {
        const float *p = P + 3 * std::size_t(i);
        xy = _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double *>(p))));
        z = _mm_cvtss_sd(_mm_setzero_pd(), _mm_load_ss(p + 2));
    };
    const auto add = [N](std::uint32_t i, __m128 xy, __m128 z) {
        float *sum = N + 3 * std::size_t(i);
        const __m128 old = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double *>(sum)));
        _mm_store_sd(reinterpret_cast<double *>(sum), _mm_castps_pd(_mm_add_ps(old, xy)));
        _mm_store_ss(sum + 2, _mm_add_ss(_mm_load_ss(sum + 2), z));
    };
    // The longest first and third edges in two lanes, the second in one: a greater length
    // replaces the one held, one that is not a number does not.
    __m128d farAC = _mm_setzero_pd();
    __m128d farB = _mm_setzero_pd();
    for (std::size_t k = from; k < to; k += 3) {
        const std::uint32_t ia = corners[k], ib = corners[k + 1], ic = corners[k + 2];
        const bool ownA = Whole || ia - first < span;
        const bool ownB = Whole || ib - first < span;
        const bool ownC = Whole || ic - first < span;
        if (!Whole && !(ownA || ownB || ownC))
            continue;
        __m128d axy, az, bxy, bz, cxy, cz;
        load(ia, axy, az);
        load(ib, bxy, bz);
        load(ic, cxy, cz);
        const __m128d e1 = _mm_sub_pd(bxy, axy);
        const __m128d e1z = _mm_sub_sd(bz, az);
        const __m128d e2 = _mm_sub_pd(cxy, axy);
        const __m128d e2z = _mm_sub_sd(cz, az);
        // x, y: e1.y·e2.z − e1.z·e2.y and e1.z·e2.x − e1.x·e2.z; z: e1.x·e2.y − e1.y·e2.x.
        const __m128d faceXY =
            _mm_sub_pd(_mm_mul_pd(_mm_shuffle_pd(e1, e1z, 0b01), _mm_shuffle_pd(e2z, e2, 0b00)),
                       _mm_mul_pd(_mm_shuffle_pd(e1z, e1, 0b00), _mm_shuffle_pd(e2, e2z, 0b01)));
        const __m128d crossZ = _mm_mul_pd(e1, _mm_shuffle_pd(e2, e2, 0b01));
        const __m128d faceZ = _mm_sub_sd(crossZ, _mm_unpackhi_pd(crossZ, crossZ));
        const __m128 addXY = _mm_cvtpd_ps(faceXY);
        const __m128 addZ = _mm_cvtsd_ss(_mm_setzero_ps(), faceZ);
        if (ownA)
            add(ia, addXY, addZ);
        if (ownB)
            add(ib, addXY, addZ);
        if (ownC)
            add(ic, addXY, addZ);
        if (Measure && ownA) {
            const __m128d x = _mm_unpacklo_pd(e1, e2);
            const __m128d y = _mm_unpackhi_pd(e1, e2);
            const __m128d z = _mm_unpacklo_pd(e1z, e2z);
            const __m128d ac =
                _mm_add_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y)), _mm_mul_pd(z, z));
            const __m128d e3 = _mm_sub_pd(bxy, cxy);
            const __m128d e3z = _mm_sub_sd(bz, cz);
            const __m128d squares = _mm_mul_pd(e3, e3);
            const __m128d b = _mm_add_sd(_mm_add_sd(squares, _mm_unpackhi_pd(squares, squares)),
                                         _mm_mul_sd(e3z, e3z));
            farAC = _mm_max_pd(ac, farAC);
            farB = _mm_max_sd(b, farB);
        }
    }
    if (Measure) {
        alignas(16) double ac[2];
        _mm_store_pd(ac, farAC);
        for (const double l : {ac[0], _mm_cvtsd_f64(farB), ac[1]})
            longest = l > longest ? l : longest;
    }
#else
    for (std::size_t k = from; k < to; k += 3) {
        const std::uint32_t ia = corners[k], ib = corners[k + 1], ic = corners[k + 2];
        const bool ownA = Whole || ia - first < span;
        const bool ownB = Whole || ib - first < span;
        const bool ownC = Whole || ic - first < span;
        if (!(ownA || ownB || ownC))
            continue;
        const float *pa = P + 3 * std::size_t(ia);
        const float *pb = P + 3 * std::size_t(ib);
        const float *pc = P + 3 * std::size_t(ic);
        const double e1[3] = {double(pb[0]) - pa[0], double(pb[1]) - pa[1], double(pb[2]) - pa[2]};
        const double e2[3] = {double(pc[0]) - pa[0], double(pc[1]) - pa[1], double(pc[2]) - pa[2]};
        const double face[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                e1[0] * e2[1] - e1[1] * e2[0]};
        const float add[3] = {float(face[0]), float(face[1]), float(face[2])};
        for (const auto &[corner, own] :
             {std::pair{ia, ownA}, std::pair{ib, ownB}, std::pair{ic, ownC}}) {
            if (!own)
                continue;
            float *sum = N + 3 * std::size_t(corner);
            sum[0] += add[0];
            sum[1] += add[1];
            sum[2] += add[2];
        }
        if (Measure && ownA) {
            const double e3[3] = {double(pb[0]) - pc[0], double(pb[1]) - pc[1],
                                  double(pb[2]) - pc[2]};
            const double ab = e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2];
            const double bc = e3[0] * e3[0] + e3[1] * e3[1] + e3[2] * e3[2];
            const double ca = e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2];
            longest = ab > longest ? ab : longest;
            longest = bc > longest ? bc : longest;
            longest = ca > longest ? ca : longest;
        }
    }
#endif
}

/// The longest edge, squared, of the triangles `corners` lists (lengths that are not numbers
/// passed over).
double glbLongestEdge(const float *p, const std::uint32_t *corners, std::size_t count)
{
    const auto length2 = [p](std::uint32_t a, std::uint32_t b) {
        const double x = double(p[3 * a]) - p[3 * b];
        const double y = double(p[3 * a + 1]) - p[3 * b + 1];
        const double z = double(p[3 * a + 2]) - p[3 * b + 2];
        return x * x + y * y + z * z;
    };
    double longest = 0;
    for (std::size_t k = 0; k + 2 < count; k += 3) {
        for (const double l :
             {length2(corners[k], corners[k + 1]), length2(corners[k + 1], corners[k + 2]),
              length2(corners[k + 2], corners[k])})
            longest = l > longest ? l : longest;
    }
    return longest;
}

/// Splits edges longer than kVadu3dRefineShare of the box diagonal (see glb_reader.h);
/// `longestEdge` is the longest edge of the model, squared.
void glbRefine(Vadu3dModel &model, double longestEdge)
{
    const double dx = model.max[0] - model.min[0];
    const double dy = model.max[1] - model.min[1];
    const double dz = model.max[2] - model.min[2];
    const double threshold = kVadu3dRefineShare * std::sqrt(dx * dx + dy * dy + dz * dz);
    const double limit = threshold * threshold;
    if (!std::isfinite(limit))
        return;
    Vadu3dList<float> &p = model.positions;
    const auto length2 = [&p](std::uint32_t a, std::uint32_t b) {
        const double x = double(p[3 * a]) - p[3 * b];
        const double y = double(p[3 * a + 1]) - p[3 * b + 1];
        const double z = double(p[3 * a + 2]) - p[3 * b + 2];
        return x * x + y * y + z * z;
    };
    const Vadu3dList<std::uint32_t> &in = model.indices;
    if (!(longestEdge > limit))
        return;
    Vadu3dList<std::uint32_t> outIndices;
    Vadu3dList<std::uint8_t> outFlags;
    outIndices.reserve(in.size());
    outFlags.reserve(model.doubleSided.size());
    std::unordered_map<std::uint64_t, std::uint32_t> midpoints;
    const auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
        const std::uint64_t key =
            std::uint64_t(std::max(a, b)) + (std::uint64_t(std::min(a, b)) << 32);
        if (auto found = midpoints.find(key); found != midpoints.end())
            return found->second;
        const auto m = std::uint32_t(p.size() / 3);
        for (int j = 0; j < 3; ++j) {
            p.push_back((p[3 * a + j] + p[3 * b + j]) / 2);
            model.colors.push_back((model.colors[3 * a + j] + model.colors[3 * b + j]) / 2);
        }
        std::array<double, 3> n{};
        for (int j = 0; j < 3; ++j)
            n[j] = double(model.normals[3 * a + j]) + model.normals[3 * b + j];
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int j = 0; j < 3; ++j)
            model.normals.push_back(float(len > 1e-12 ? n[j] / len : n[j]));
        midpoints.emplace(key, m);
        return m;
    };
    struct Pending {
        std::uint32_t a, b, c;
        int depth;
    };
    std::vector<Pending> stack;
    for (std::size_t t = 0; t + 2 < in.size(); t += 3) {
        const std::uint8_t flag = model.doubleSided[t / 3];
        stack.push_back({in[t], in[t + 1], in[t + 2], 0});
        while (!stack.empty()) {
            const Pending top = stack.back();
            stack.pop_back();
            const double ab = length2(top.a, top.b);
            const double bc = length2(top.b, top.c);
            const double ca = length2(top.c, top.a);
            const double longest = std::max(std::max(bc, ca), ab);
            if (longest > limit && top.depth < 12 && outIndices.size() <= kVadu3dRefineMaxIndices) {
                const int next = top.depth + 1;
                if (ab >= std::max(bc, ca)) {
                    const std::uint32_t m = midpoint(top.a, top.b);
                    stack.push_back({top.a, m, top.c, next});
                    stack.push_back({m, top.b, top.c, next});
                } else if (bc < ca) {
                    const std::uint32_t m = midpoint(top.c, top.a);
                    stack.push_back({top.a, top.b, m, next});
                    stack.push_back({m, top.b, top.c, next});
                } else {
                    const std::uint32_t m = midpoint(top.b, top.c);
                    stack.push_back({top.a, top.b, m, next});
                    stack.push_back({top.a, m, top.c, next});
                }
            } else {
                outIndices.insert(outIndices.end(), {top.a, top.b, top.c});
                outFlags.push_back(flag);
            }
        }
    }
    model.indices = std::move(outIndices);
    model.doubleSided = std::move(outFlags);
}

void GlbGltf::refuseUnreadable() const
{
    constexpr std::string_view draco = "KHR_draco_mesh_compression";
    const auto names = [](const bjson::value *value, std::string_view name) {
        if (!value || !value->is_array())
            return false;
        for (const bjson::value &entry : value->get_array()) {
            if (entry.is_string() && std::string_view(entry.get_string()) == name)
                return true;
        }
        return false;
    };
    if (names(glbField(m_root, "extensionsRequired"), draco) ||
        names(glbField(m_root, "extensionsUsed"), draco))
        glbFail("unsupported");
    for (const bjson::object *mesh : m_meshes) {
        const bjson::value *list = glbField(*mesh, "primitives");
        if (!list || !list->is_array())
            continue;
        for (const bjson::value &primitive : list->get_array()) {
            if (!primitive.is_object())
                continue;
            const bjson::value *extensions = glbField(primitive.get_object(), "extensions");
            if (extensions && extensions->is_object() && extensions->get_object().contains(draco))
                glbFail("unsupported");
        }
    }
}

// The vertices and indices every instance takes, each bounded.
GlbSizes GlbGltf::countSizes()
{
    std::uint64_t vertexCount = 0;
    std::uint64_t indexCount = 0;
    for (const GlbInstance &instance : m_instances) {
        for (const bjson::object *primitive : primitives(at(m_meshes, instance.mesh))) {
            visitPrimitive();
            const bjson::object *attributes = takingPart(*primitive);
            if (!attributes)
                continue;
            const std::uint64_t vertices = glbRequired(
                at(m_accessors, glbUnsigned(attributes->at("POSITION"))), "count", "too_big");
            std::uint64_t primitiveIndices = vertices;
            if (const bjson::value *indexValue = glbField(*primitive, "indices");
                indexValue && glbIsNumber(*indexValue)) {
                primitiveIndices =
                    glbRequired(at(m_accessors, glbUnsigned(*indexValue)), "count", "too_big");
            }
            vertexCount += vertices;
            indexCount += primitiveIndices - primitiveIndices % 3;
            if (indexCount / 3 > kVadu3dMaxTriangles || vertexCount > kVadu3dMaxVertices)
                glbFail("too_big");
        }
    }
    if (indexCount == 0)
        glbFail("empty");
    return {vertexCount, indexCount};
}

// One share of a primitive's vertices, `from` to `to`: positions copied (`stored`, for an
// identity placement) or into world space, with the box of the finite ones, the colour, and
// given normals turned by the inverse transpose and made unit.
void GlbGltf::writeVertices(Vadu3dModel &model, std::size_t firstValue, std::size_t from,
                            std::size_t to, const Floats &positions, const Floats &normals,
                            const GlbPlacement &place, const std::array<float, 3> &colour,
                            const float *stored, GlbBox &box) const
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const bool copyPositions = stored != nullptr;
    float *const V = model.positions.data() + firstValue;
    float *v = V + 3 * from;
    if (copyPositions) {
        // 1·x + 0·y + 0·z + 0 is x (a zero without its sign) while all three are
        // finite; otherwise the sum as written, which leaves the point out of
        // the box.
        std::array<float, 3> low{float(inf), float(inf), float(inf)};
        std::array<float, 3> high{-float(inf), -float(inf), -float(inf)};
        const float *s = stored + 3 * from;
        const auto copyOne = [&] {
            if (std::isfinite(s[0]) && std::isfinite(s[1]) && std::isfinite(s[2])) {
                for (int j = 0; j < 3; ++j) {
                    v[j] = s[j] + 0.0f;
                    low[j] = std::min(low[j], v[j]);
                    high[j] = std::max(high[j], v[j]);
                }
            } else {
                double out[3];
                glbToWorld(place.m, s, out);
                for (int j = 0; j < 3; ++j)
                    v[j] = float(out[j]);
            }
        };
        std::size_t i = from;
#if defined(__SSE2__)
        // Four points at once, as three registers of x y z x | y z x y | z x y z: the same
        // sums, and the box in lanes. A group holding a point that is not finite goes point by
        // point as below. Every value boxed is finite and no zero has its sign, so the lanes'
        // extremes are those of one pass to the bit.
        const __m128i exponent = _mm_set1_epi32(0x7f800000);
        const __m128 zero = _mm_setzero_ps();
        __m128 low0 = _mm_set1_ps(float(inf)), low1 = low0, low2 = low0;
        __m128 high0 = _mm_set1_ps(-float(inf)), high1 = high0, high2 = high0;
        const auto infOrNan = [&exponent](__m128 r) {
            return _mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(r), exponent), exponent);
        };
        for (; i + 4 <= to; i += 4) {
            const __m128 r0 = _mm_loadu_ps(s);
            const __m128 r1 = _mm_loadu_ps(s + 4);
            const __m128 r2 = _mm_loadu_ps(s + 8);
            const __m128i notFinite =
                _mm_or_si128(_mm_or_si128(infOrNan(r0), infOrNan(r1)), infOrNan(r2));
            if (_mm_movemask_epi8(notFinite) != 0) {
                for (int k = 0; k < 4; ++k, v += 3, s += 3)
                    copyOne();
                continue;
            }
            const __m128 w0 = _mm_add_ps(r0, zero);
            const __m128 w1 = _mm_add_ps(r1, zero);
            const __m128 w2 = _mm_add_ps(r2, zero);
            _mm_storeu_ps(v, w0);
            _mm_storeu_ps(v + 4, w1);
            _mm_storeu_ps(v + 8, w2);
            low0 = _mm_min_ps(low0, w0);
            low1 = _mm_min_ps(low1, w1);
            low2 = _mm_min_ps(low2, w2);
            high0 = _mm_max_ps(high0, w0);
            high1 = _mm_max_ps(high1, w1);
            high2 = _mm_max_ps(high2, w2);
            v += 12;
            s += 12;
        }
        alignas(16) float lanes[6][4];
        _mm_store_ps(lanes[0], low0);
        _mm_store_ps(lanes[1], low1);
        _mm_store_ps(lanes[2], low2);
        _mm_store_ps(lanes[3], high0);
        _mm_store_ps(lanes[4], high1);
        _mm_store_ps(lanes[5], high2);
        // Lane k of register r holds component (4 r + k) mod 3.
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 4; ++k) {
                const int j = (4 * r + k) % 3;
                low[j] = std::min(low[j], lanes[r][k]);
                high[j] = std::max(high[j], lanes[3 + r][k]);
            }
        }
#endif
        for (; i < to; ++i, v += 3, s += 3)
            copyOne();
        for (int j = 0; j < 3; ++j) {
            box.low[j] = low[j];
            box.high[j] = high[j];
        }
    } else {
        for (std::size_t i = from; i < to; ++i, v += 3) {
            float read[3];
            positions.read(i, read);
            double out[3];
            glbToWorld(place.m, read, out);
            for (int j = 0; j < 3; ++j)
                v[j] = float(out[j]);
            if (std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2])) {
                for (int j = 0; j < 3; ++j) {
                    box.low[j] = std::min(box.low[j], out[j]);
                    box.high[j] = std::max(box.high[j], out[j]);
                }
            }
        }
    }
    float *outC = model.colors.data() + firstValue + 3 * from;
    std::size_t i = from;
#if defined(__SSE2__)
    // Four vertices' colours a time: r g b r | g b r g | b r g b.
    const __m128 c0 = _mm_setr_ps(colour[0], colour[1], colour[2], colour[0]);
    const __m128 c1 = _mm_setr_ps(colour[1], colour[2], colour[0], colour[1]);
    const __m128 c2 = _mm_setr_ps(colour[2], colour[0], colour[1], colour[2]);
    for (; i + 4 <= to; i += 4, outC += 12) {
        _mm_storeu_ps(outC, c0);
        _mm_storeu_ps(outC + 4, c1);
        _mm_storeu_ps(outC + 8, c2);
    }
#endif
    for (; i < to; ++i, outC += 3)
        std::copy(colour.begin(), colour.end(), outC);
    if (normals) {
        float *outN = model.normals.data() + firstValue;
        for (std::size_t i = from; i < to; ++i) {
            float given[3];
            normals.read(i, given);
            const double g[3] = {given[0], given[1], given[2]};
            double out[3];
            for (int r = 0; r < 3; ++r)
                out[r] = place.nm[r * 3] * g[0] + place.nm[r * 3 + 1] * g[1] +
                         place.nm[r * 3 + 2] * g[2];
            const double len = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
            for (int r = 0; r < 3; ++r)
                outN[3 * i + r] = float(len > 1e-12 ? out[r] / len : out[r]);
        }
    }
}

// One primitive of an instance: its lists grown at once and written in shared passes; `base`
// moves past its vertices, `longestEdge` takes its triangles' longest edge.
void GlbGltf::appendPrimitive(Vadu3dModel &model, const bjson::object *primitive,
                              const GlbPlacement &place, const GlbRun &run, std::uint64_t &base,
                              double &longestEdge)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const bool measureEdges = run.measureEdges;
    const int shared = run.shared;
    const bjson::object *attributes = takingPart(*primitive);
    if (!attributes)
        return;
    const Floats positions = floats(glbUnsigned(attributes->at("POSITION")));
    Floats normals;
    if (const bjson::value *normal = glbField(*attributes, "NORMAL");
        normal && glbIsNumber(*normal)) {
        normals = floats(glbUnsigned(*normal));
    }
    const std::size_t n = positions.count;
    if (normals && normals.count < positions.count)
        glbFail("accessor_range");
    const bjson::value *material = glbField(*primitive, "material");
    const std::array<float, 3> colour = color(material);
    const std::uint8_t sided = doubleSided(material) ? 1 : 0;

    // The indices, read before anything grows (a failure there ends the parse all the
    // same).
    Indices triangleList;
    if (const bjson::value *indexValue = glbField(*primitive, "indices");
        indexValue && glbIsNumber(*indexValue)) {
        triangleList = indices(glbUnsigned(*indexValue));
    } else {
        auto sequence = std::make_shared<std::vector<std::uint32_t>>(n);
        for (std::size_t i = 0; i < n; ++i)
            (*sequence)[i] = std::uint32_t(i);
        triangleList.count = n;
        triangleList.converted = std::move(sequence);
    }
    const Indices &list = triangleList;
    const std::size_t triangles = list.count / 3;
    const std::size_t corners = 3 * triangles;
    const std::size_t firstValue = model.positions.size();
    const std::size_t firstIndex = model.indices.size();
    const float *stored = positions.packed();
    const bool copyPositions = place.identity && stored;
    const std::uint32_t *const words = list.packed();
    // Small primitives stay on this thread.
    const int threads = n + corners >= kGlbShareMin ? shared : 1;

    // The lists grow by this primitive at once: their room is reserved and the new numbers
    // are left unset, so this neither allocates nor writes. Then one shared pass writes
    // them: positions copied or into world space with the box of the finite ones, given
    // normals turned by the inverse transpose, the colour, and block by block the indices
    // copied, checked (their largest), turned for a mirroring transform and moved past the
    // earlier primitives' vertices, with the sides of their triangles.
    const std::size_t firstTriangle = model.doubleSided.size();
    model.indices.resize(firstIndex + corners);
    model.positions.resize(firstValue + 3 * n);
    model.normals.resize(firstValue + 3 * n);
    model.colors.resize(firstValue + 3 * n);
    model.doubleSided.resize(firstTriangle + triangles);

    const std::size_t vertexUnits = glbUnits(n, 1 << 14, threads);
    const std::size_t blocks = (triangles + kGlbBlock - 1) / kGlbBlock;
    std::vector<GlbBox> boxes(vertexUnits, GlbBox{{inf, inf, inf}, {-inf, -inf, -inf}});
    std::vector<std::uint32_t> blockLow(blocks);
    std::vector<std::uint32_t> blockHigh(blocks);
    std::vector<std::uint32_t> blockLargest(blocks);
    std::atomic<bool> outOfRange{false};
    const auto firstPass = [&](std::size_t unit) {
        if (unit < vertexUnits) {
            const auto [from, to] = glbShareOf(unit, vertexUnits, n);
            writeVertices(model, firstValue, from, to, positions, normals, place, colour,
                          copyPositions ? stored : nullptr, boxes[unit]);
            return;
        }
        const std::size_t block = unit - vertexUnits;
        std::uint32_t *const outI = model.indices.data() + firstIndex;
        const std::size_t from = 3 * kGlbBlock * block;
        const std::size_t to = std::min(corners, from + 3 * kGlbBlock);
        std::fill(model.doubleSided.begin() + std::ptrdiff_t(firstTriangle + from / 3),
                  model.doubleSided.begin() + std::ptrdiff_t(firstTriangle + to / 3), sided);
        // Copied and moved past the earlier primitives' vertices at once, with the block's
        // least and greatest index as stored: an index of n or more fails the parse, so no
        // sum that is kept wraps (the model's vertices are far fewer than 2^32).
        const auto offset = std::uint32_t(base);
        std::uint32_t least = std::numeric_limits<std::uint32_t>::max();
        std::uint32_t largest = 0;
        if (words) {
            glbMoveIndices(words + from, outI + from, to - from, offset, least, largest);
        } else {
            for (std::size_t k = from; k < to; ++k) {
                const std::uint32_t index = list.at(k);
                outI[k] = index + offset;
                least = std::min(least, index);
                largest = std::max(largest, index);
            }
        }
        blockLargest[block] = largest;
        if (largest >= n) {
            outOfRange.store(true, std::memory_order_relaxed);
            return; // the parse fails below
        }
        if (place.det < 0) {
            for (std::size_t k = from; k < to; k += 3)
                std::swap(outI[k], outI[k + 1]);
        }
        blockLow[block] = least + offset;
        blockHigh[block] = largest + offset;
    };
    // Face normals summed at their corners and each vertex normal made unit, and the
    // triangles' longest edge. Each range of vertices is summed by one thread, which
    // visits the triangles in order and adds to its own corners only: every vertex
    // takes its faces in the order of one pass, so the sums are the same to the bit.
    // They start once the pass above has ended (the units are taken in order, so every
    // one of it has been taken by a thread that runs it), and not at all when an index is
    // out of range.
    const std::size_t ranges = normals ? 0 : glbUnits(n, 1 << 14, threads);
    std::vector<double> rangeLongest(ranges, 0.0);
    const auto sumNormals = [&](std::size_t range) {
        const float *P = model.positions.data();
        float *const N = model.normals.data();
        const std::uint32_t *const outI = model.indices.data() + firstIndex;
        const auto [from, to] = glbShareOf(range, ranges, n);
        const auto first = std::uint32_t(base + from);
        const auto span = std::uint32_t(to - from);
        std::fill(N + 3 * std::size_t(first), N + 3 * (std::size_t(first) + span), 0.0f);
        double longest = 0;
        for (std::size_t block = 0; block < blocks; ++block) {
            if (blockHigh[block] < first || blockLow[block] >= first + span)
                continue;
            const std::size_t start = 3 * kGlbBlock * block;
            const std::size_t end = std::min(corners, start + 3 * kGlbBlock);
            // A block whose corners all lie in the range adds to every corner.
            const bool whole = blockLow[block] >= first && blockHigh[block] - first < span;
            if (whole && measureEdges)
                glbAddFaces<true, true>(P, N, outI, start, end, first, span, longest);
            else if (whole)
                glbAddFaces<true, false>(P, N, outI, start, end, first, span, longest);
            else if (measureEdges)
                glbAddFaces<false, true>(P, N, outI, start, end, first, span, longest);
            else
                glbAddFaces<false, false>(P, N, outI, start, end, first, span, longest);
        }
        glbUnitNormals(N + 3 * (base + from), to - from);
        rangeLongest[range] = longest;
    };
    const std::size_t firstUnits = vertexUnits + blocks;
    std::atomic<std::size_t> firstDone{0};
    glbShare(firstUnits + ranges, threads, [&](std::size_t unit) {
        if (unit < firstUnits) {
            firstPass(unit);
            if (firstDone.fetch_add(1, std::memory_order_acq_rel) + 1 == firstUnits)
                firstDone.notify_all();
            return;
        }
        for (std::size_t done = firstDone.load(std::memory_order_acquire); done < firstUnits;
             done = firstDone.load(std::memory_order_acquire))
            firstDone.wait(done, std::memory_order_acquire);
        if (!outOfRange.load(std::memory_order_relaxed))
            sumNormals(unit - firstUnits);
    });
    const std::uint32_t *const outI = model.indices.data() + firstIndex;
    // The boxes in order: the first of equal extremes is kept, as in one pass.
    for (const GlbBox &box : boxes) {
        for (int j = 0; j < 3; ++j) {
            model.min[j] = std::min(model.min[j], box.low[j]);
            model.max[j] = std::max(model.max[j], box.high[j]);
        }
    }
    for (const std::uint32_t largest : blockLargest) {
        if (largest >= n)
            glbFail("index_range");
    }

    const float *P = model.positions.data();
    if (!normals) {
        for (const double l : rangeLongest)
            longestEdge = l > longestEdge ? l : longestEdge;
    } else if (measureEdges) {
        std::vector<double> blockLongest(blocks, 0.0);
        glbShare(blocks, threads, [&](std::size_t block) {
            const std::size_t from = 3 * kGlbBlock * block;
            blockLongest[block] =
                glbLongestEdge(P, outI + from, std::min(corners, from + 3 * kGlbBlock) - from);
        });
        for (const double l : blockLongest)
            longestEdge = std::max(longestEdge, l);
    }
    base += n;
}

Vadu3dModel GlbGltf::build(Vadu3dEdges edges)
{
    refuseUnreadable();
    for (const std::uint32_t root : roots())
        walk(root == std::numeric_limits<std::uint32_t>::max() ? -1 : std::int64_t(root),
             kGlbIdentity, 0);

    // Counting: every size is known (and bounded) before anything is allocated or decoded.
    const auto [vertexCount, indexCount] = countSizes();

    Vadu3dModel model;
    // Every list is reserved once and grows by a primitive at a time; the numbers a list grows
    // by without a value are left unset for the passes below to write, so none is written twice.
    model.positions.reserve(3 * vertexCount);
    model.normals.reserve(3 * vertexCount);
    model.colors.reserve(3 * vertexCount);
    model.indices.reserve(indexCount);
    model.doubleSided.reserve(indexCount / 3);
    constexpr double inf = std::numeric_limits<double>::infinity();
    model.min = {inf, inf, inf};
    model.max = {-inf, -inf, -inf};
    // The longest edge (squared) of every triangle read so far, for the split's first question.
    const bool measureEdges = edges == Vadu3dEdges::split;
    double longestEdge = 0;
    const GlbRun run{glbThreads(), measureEdges};

    std::uint64_t base = 0;
    for (const GlbInstance &instance : m_instances) {
        const GlbPlacement place = glbPlacement(instance.world);
        checkCancel();
        for (const bjson::object *primitive : primitives(at(m_meshes, instance.mesh)))
            appendPrimitive(model, primitive, place, run, base, longestEdge);
    }
    checkCancel();
    if (edges == Vadu3dEdges::split)
        glbRefine(model, longestEdge);
    return model;
}

} // namespace

namespace {

/// The chunks the reader takes: the last JSON chunk and the first BIN chunk, walked in 4-byte
/// steps up to the declared length. Throws "not_glb", "truncated", "no_json".
struct GlbChunks {
    std::uint64_t jsonStart = 0;
    std::uint64_t jsonLength = 0;
    QByteArray bin;
};

GlbChunks glbChunks(const QByteArray &bytes)
{
    const auto size = std::uint64_t(bytes.size());
    const char *data = bytes.constData();
    if (size < 20 || glbWord(data) != kGlbMagic)
        glbFail("not_glb");
    const std::uint64_t usable = std::min<std::uint64_t>(size, glbWord(data + 8));
    std::uint64_t offset = 12;
    bool hasJson = false;
    bool hasBin = false;
    GlbChunks chunks;
    while (offset + 8 <= usable) {
        const std::uint64_t length = glbWord(data + offset);
        const quint32 type = glbWord(data + offset + 4);
        const std::uint64_t end = offset + 8 + length;
        if (end > usable)
            glbFail("truncated");
        if (type == kGlbChunkJson) {
            hasJson = true;
            chunks.jsonStart = offset + 8;
            chunks.jsonLength = length;
        } else if (type == kGlbChunkBin && !hasBin) {
            hasBin = true;
            chunks.bin = QByteArray::fromRawData(data + offset + 8, qsizetype(length));
        }
        offset = (end + 3) & ~std::uint64_t(3);
    }
    if (!hasJson)
        glbFail("no_json");
    return chunks;
}

} // namespace

std::optional<QByteArrayView> vadu3dGlbJson(const QByteArray &bytes)
{
    try {
        const GlbChunks chunks = glbChunks(bytes);
        return QByteArrayView(bytes.constData() + chunks.jsonStart, qsizetype(chunks.jsonLength));
    } catch (const Vadu3dError &) {
        return std::nullopt;
    }
}

std::vector<std::uint32_t> vadu3dSceneRoots(const boost::json::object &document)
{
    std::vector<std::uint32_t> out;
    const bjson::value *sceneValue = glbField(document, "scene");
    const double scene = sceneValue ? std::trunc(glbNumber(*sceneValue)) : 0.0;
    const bjson::array *scenes = glbArrayOrNull(glbField(document, "scenes"));
    if (scenes && !scenes->empty() && scene >= 0 && scene < double(scenes->size())) {
        const bjson::value &chosen = (*scenes)[std::size_t(scene)];
        if (!chosen.is_object())
            glbFail("bad_value");
        if (const bjson::array *nodes = glbArrayOrNull(glbField(chosen.get_object(), "nodes"))) {
            for (const bjson::value &node : *nodes) {
                const std::int64_t index = glbLooseIndex(node);
                out.push_back(index < 0 ? std::numeric_limits<std::uint32_t>::max()
                                        : std::uint32_t(index));
            }
        }
        return out;
    }
    const bjson::array *nodes = glbArrayOrNull(glbField(document, "nodes"));
    const std::size_t count = nodes ? nodes->size() : 0;
    std::vector<bool> isChild(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (!(*nodes)[i].is_object())
            glbFail("bad_value");
        if (const bjson::array *children =
                glbArrayOrNull(glbField((*nodes)[i].get_object(), "children"))) {
            for (const bjson::value &child : *children) {
                const std::int64_t index = glbLooseIndex(child);
                if (index >= 0 && index < std::int64_t(count))
                    isChild[std::size_t(index)] = true;
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!isChild[i])
            out.push_back(std::uint32_t(i));
    }
    return out;
}

Vadu3dModel vadu3dParseGlb(const QByteArray &bytes, Vadu3dEdges edges,
                           const std::atomic<bool> *cancel)
{
    const GlbChunks chunks = glbChunks(bytes);
    boost::system::error_code error;
    bjson::value parsed = bjson::parse(
        bjson::string_view(bytes.constData() + chunks.jsonStart, std::size_t(chunks.jsonLength)),
        error);
    if (error || !parsed.is_object())
        glbFail("bad_json");
    GlbGltf gltf(std::move(parsed.get_object()), chunks.bin, cancel);
    return gltf.build(edges);
}

QFuture<Vadu3dOutcome> vadu3dParseGlbAsync(QByteArray bytes,
                                           std::shared_ptr<const std::atomic<bool>> cancel)
{
    return QtConcurrent::run([bytes = std::move(bytes), cancel = std::move(cancel)] {
        Vadu3dOutcome outcome;
        try {
            outcome.model = std::make_shared<const Vadu3dModel>(
                vadu3dParseGlb(bytes, Vadu3dEdges::split, cancel.get()));
        } catch (const Vadu3dError &error) {
            outcome.error = error.code();
        } catch (const std::bad_alloc &) {
            outcome.error = QStringLiteral("too_big");
        } catch (const std::exception &) {
            outcome.error = QStringLiteral("bad_value");
        }
        return outcome;
    });
}
