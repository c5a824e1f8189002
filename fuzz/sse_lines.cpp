// The event-stream line reader over any bytes, split into chunks at places the input chooses:
// it never holds more than one capped line, every line it hands out is valid UTF-8 without a
// line ending, and splitting the same bytes differently gives the same lines.
#include "core/sse_line_reader.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

QList<QByteArray> linesOf(const QByteArray &stream, size_t step, bool *broken)
{
    KSseLineReader reader;
    QList<QByteArray> lines;
    const auto take = [&lines](QByteArrayView line) {
        if (line.size() > KSseLineReader::kMaxLine ||
            (line.size() > 0 && (std::memchr(line.data(), '\n', size_t(line.size())) ||
                                 std::memchr(line.data(), '\r', size_t(line.size())))) ||
            !KSseLineReader::validUtf8(line))
            std::abort();
        lines << line.toByteArray();
        return true;
    };
    for (qsizetype at = 0; at < stream.size(); at += qsizetype(step)) {
        reader.feed(
            QByteArrayView(stream).sliced(at, std::min(qsizetype(step), stream.size() - at)), take);
        if (reader.pending() > KSseLineReader::kMaxLine)
            std::abort();
    }
    *broken = reader.broken();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t step = size_t(data[0] % 31) + 1;
    const QByteArray stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    bool brokenWhole = false;
    bool brokenSplit = false;
    const QList<QByteArray> whole = linesOf(stream, size_t(stream.size()) + 1, &brokenWhole);
    const QList<QByteArray> split = linesOf(stream, step, &brokenSplit);
    if (brokenWhole != brokenSplit)
        std::abort();
    if (!brokenWhole && whole != split)
        std::abort();
    return 0;
}
