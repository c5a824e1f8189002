#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

/// Splits an event stream's body into lines as its chunks arrive: a line ends at LF, CR or CR LF
/// (also when the CR ends one chunk and the LF starts the next); the ending is not part of the
/// line. A line longer than `kMaxLine` bytes or one that is not valid UTF-8 breaks the stream:
/// `feed` answers false then and for every later call, so a hostile or broken server can never
/// make the reader hold more than one capped line. Value type; any thread, one at a time.
class KSseLineReader final {
public:
    static constexpr qsizetype kMaxLine = 64 * 1024;

    /// Gets each complete line (valid UTF-8, at most `kMaxLine` bytes); answers false to stop
    /// reading the rest of the chunk (the reader keeps where it was).
    using LineFn = std::function<bool(QByteArrayView line)>;

    /// Reads one chunk; false once the stream is broken or a callback asked to stop.
    bool feed(QByteArrayView chunk, const LineFn &onLine);
    /// True once a line overflowed or was not UTF-8.
    [[nodiscard]] bool broken() const { return m_broken; }
    /// Bytes of the unfinished line held now.
    [[nodiscard]] qsizetype pending() const { return m_line.size(); }
    /// Forgets everything, for a new stream.
    void reset();

    /// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
    /// U+10FFFF).
    [[nodiscard]] static bool validUtf8(QByteArrayView bytes);

private:
    bool deliver(QByteArrayView line, const LineFn &onLine);

    QByteArray m_line;
    bool m_afterCr = false; ///< the last byte seen was a CR ending a line
    bool m_broken = false;
};
