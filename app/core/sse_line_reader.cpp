/*
 * Cuts incoming chunks into lines, checks each for UTF-8 and hands it to the callback. A line that
 * lies whole in one chunk is passed as a view into that chunk; one that spans chunks is gathered
 * in `m_line` first. Between calls the reader keeps that partial line, whether a CR ended the last
 * chunk, and the broken flag, which only `reset` clears.
 */
#include "core/sse_line_reader.h"

#include <cstdint>
#include <cstring>

namespace {

// Where the next CR or LF lies in [p, end), or end.
const char *lineEnd(const char *p, const char *end)
{
    const auto *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
    const char *limit = lf ? lf : end;
    // The CR search stops at the LF just found, so a chunk of many LF lines is not scanned to its
    // end for each one.
    const auto *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(limit - p)));
    return cr ? cr : limit;
}

} // namespace

bool KSseLineReader::validUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Eight ASCII bytes at a time: the common case of event streams.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // A set top bit means a non-ASCII byte among the eight; the byte-wise code below then
            // takes over.
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        // Only the second byte's range is ever narrowed: after E0 it must be A0 to BF, so E0 80 80
        // fails.
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0)
                lo = 0xA0; // no overlong forms
            else if (c == 0xED)
                hi = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F; // nothing past U+10FFFF
        } else {
            return false;
        }
        // A sequence cut off by the end is invalid: for E2 82 alone, two bytes remain and `more`
        // is 2.
        if (end - p <= more)
            return false;
        if (p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
        }
        p += more + 1;
    }
    return true;
}

bool KSseLineReader::deliver(QByteArrayView line, const LineFn &onLine)
{
    if (!validUtf8(line)) {
        m_broken = true;
        return false;
    }
    return onLine(line);
}

bool KSseLineReader::feed(QByteArrayView chunk, const LineFn &onLine)
{
    if (m_broken)
        return false;
    const char *p = chunk.data();
    const char *const end = p + chunk.size();
    // This LF completes a CR LF whose line was already delivered; unskipped, it would give an
    // extra empty line. An empty chunk leaves the flag set.
    if (m_afterCr && p < end) {
        m_afterCr = false;
        if (*p == '\n')
            ++p;
    }
    while (p < end) {
        const char *stop = lineEnd(p, end);
        const qsizetype length = qsizetype(stop - p);
        // Checked before appending, so the held part stays within the cap: 65,000 bytes held plus
        // 600 new exceed 65,536 and break the stream.
        if (m_line.size() + length > kMaxLine) {
            m_broken = true;
            m_line.clear();
            m_line.squeeze();
            return false;
        }
        if (stop == end) {
            m_line.append(p, length);
            break;
        }
        bool more;
        if (m_line.isEmpty()) {
            more = deliver(QByteArrayView(p, length), onLine);
        } else {
            m_line.append(p, length);
            // The view points into `m_line`, cleared right after, so a callback must copy what it
            // wants to keep.
            more = deliver(m_line, onLine);
            m_line.clear();
        }
        if (m_broken)
            return false;
        p = stop + 1;
        if (*stop == '\r') {
            if (p < end) {
                if (*p == '\n')
                    ++p;
            } else {
                m_afterCr = true;
            }
        }
        if (!more)
            return false;
    }
    return true;
}

void KSseLineReader::reset()
{
    m_line.clear();
    m_line.squeeze();
    m_afterCr = false;
    m_broken = false;
}
