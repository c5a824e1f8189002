#pragma once

// Decoders of buffer views compressed with EXT_meshopt_compression. The vertex, index and
// index-sequence codecs run through the reference decoder (libmeshoptimizer) behind checks that
// keep it away from its assertions and give named errors; the two filters are our own. Every
// failure throws `Vadu3dError` with a code beginning "meshopt_". Pure functions; any thread.

#include "kits/tv_frame/frame.h"
#include "kits/tv_frame/model_renderer.h"
#include "kits/tv_frame/v2_items.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>

/// Vertices per block of the vertex codec for a vertex of `vertexSize` bytes: 8192 / size,
/// rounded down to a multiple of 16, at most 256.
[[nodiscard]] int vaduMeshoptVertexBlockSize(int vertexSize);

/// `count` vertices of `size` bytes (1..256, a multiple of 4) from `source`.
[[nodiscard]] QByteArray meshoptDecodeVertexBuffer(std::size_t count, std::size_t size,
                                                   QByteArrayView source);
/// `count` triangle-list indices (a multiple of 3) of `size` bytes (2 or 4), little-endian.
[[nodiscard]] QByteArray meshoptDecodeIndexBuffer(std::size_t count, std::size_t size,
                                                  QByteArrayView source);
/// `count` indices of an index sequence, of `size` bytes (2 or 4), little-endian.
[[nodiscard]] QByteArray meshoptDecodeIndexSequence(std::size_t count, std::size_t size,
                                                    QByteArrayView source);

/// Octahedral normals in place: the first three components of each of `count` elements at
/// `stride` bytes (8-bit components when the stride is 4, else 16-bit) become a unit vector
/// scaled to 127 or 32767; a zero vector stays zero. `data` holds count × stride bytes.
void meshoptDecodeFilterOct(char *data, std::size_t count, std::size_t stride);
/// Exponent-and-mantissa words in place: each 32-bit word of count × stride bytes (top byte a
/// signed exponent e, low 24 bits a signed mantissa m) becomes the float nearest m × 2^e.
void meshoptDecodeFilterExp(char *data, std::size_t count, std::size_t stride);

/// One compressed view: decodes `source` by `mode` ("ATTRIBUTES", "TRIANGLES", "INDICES") into
/// count × stride bytes and applies `filter` ("NONE", "OCTAHEDRAL", "EXPONENTIAL"). Other modes
/// fail with "meshopt_mode_<mode>", other filters with "meshopt_filter_<filter>".
[[nodiscard]] QByteArray vaduMeshoptDecodeView(const QString &mode, const QString &filter,
                                               std::size_t count, std::size_t stride,
                                               QByteArrayView source);
