#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFuture>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

/// Byte-level helpers of the document viewer: text decoding, the picture inside CAD part
/// files, safe local file names, ZIP archives and PDF rasterising. Pure functions; any thread.

/// Decodes a text file: UTF-16 by its byte-order mark (LE "FF FE", BE "FE FF"; a final odd byte
/// ignored, unpaired surrogates kept), else UTF-8 after an optional "EF BB BF". Answers (clean,
/// text); malformed UTF-8 gives replacement characters and clean false.
[[nodiscard]] std::pair<bool, QString> decodeViewerText(const QByteArray &bytes);

/// The largest PNG of at least 2048 bytes embedded in `bytes` (signature to the end of its
/// "IEND" chunk; of equal sizes the first), as a view on `bytes`; none when there is none.
[[nodiscard]] std::optional<QByteArrayView> viewerEmbeddedPng(QByteArrayView bytes);

namespace kview {
/// The largest file name written locally, in UTF-8 bytes.
inline constexpr int kMaxNameBytes = 255;
/// A file name safe on every file system: \ / : * ? " < > | and control characters become "_",
/// the result is trimmed; empty, "." , ".." or dots only give "brisel-file"; at most 255 UTF-8
/// bytes, the extension kept.
[[nodiscard]] QString _safeName(const QString &name);
/// `name` as handed to the system's opener: trailing extensions that make a file run or
/// install something when opened (".desktop", ".sh", ".AppImage", ".exe" and the like, in any
/// case, repeated ones too) are taken off, so "report.pdf.desktop" opens as "report.pdf";
/// nothing left gives "brisel-file".
[[nodiscard]] QString _openableName(const QString &name);
/// A media time: whole minutes (not wrapped at 60), ":" and two-digit seconds ("75:03").
[[nodiscard]] QString _fmt(qint64 ms);
} // namespace kview

/// One file of a ZIP archive: its full path (display text only), declared size and index.
struct KZipEntry {
    QString path;
    qint64 size = 0;
    qint64 index = 0;
};

struct zip;

/// Reads ZIP archives held in memory (read-only; nothing touches the file system).
namespace kzip {
/// libzip's archive over `bytes` (kept alive by the caller), checked for consistency; null when
/// it is no readable archive. Close it with `zip_discard`.
[[nodiscard]] ::zip *openArchive(const QByteArray &bytes);
inline constexpr qint64 kMaxEntries = 65536;
inline constexpr qint64 kMaxEntryBytes = 157286400;
/// Archives above this size are read off the UI thread.
inline constexpr qint64 kListOffThread = 512 * 1024;

/// The files of an archive (no folders), in directory order. Names without the UTF-8 flag are
/// read as UTF-8 when valid, else as Shift_JIS when that decodes cleanly, else as CP437.
/// Throws `KViewerError` for a damaged archive or one of more than 65,536 entries.
[[nodiscard]] QList<KZipEntry> list(const QByteArray &archive);
/// The bytes of one entry, read into a buffer of its declared size and never more: an entry
/// whose data runs past it or fails its checksum throws, as does one declaring more than
/// 150 MiB (not read at all).
[[nodiscard]] QByteArray read(const QByteArray &archive, qint64 index);
/// The last segment of an entry path (the name shown and used for copies).
[[nodiscard]] QString baseName(const QString &path);
/// The folder part of a path (up to its last "/"), "" when there is none.
[[nodiscard]] QString folderOf(const QString &path);
/// The entries the listing shows: files not under "__MACOSX/" whose name does not start with
/// ".", sorted by path compared in lower case.
[[nodiscard]] QList<KZipEntry> shown(QList<KZipEntry> entries);
} // namespace kzip

/// Rasterises PDF bytes to PNG page images.
namespace kpdf {
inline constexpr int kDpi = 120;
inline constexpr int kMaxPages = 100;
inline constexpr qint64 kMaxPagePixels = 24'000'000;
/// The platform rasteriser in a worker: one PNG per page, in order, at 120 dpi (a page above
/// 24 megapixels scaled down to that), at most 100 pages. A document that does not open, or is
/// protected by a password, fails the future before any page; cancelling stops the work at
/// the next page.
[[nodiscard]] QFuture<QByteArray> rasterise(QByteArray pdf);
/// The pixel size of a page of `points` at `dpi`, scaled down within `kMaxPagePixels`.
[[nodiscard]] QSize pageRaster(QSizeF points, int dpi = kDpi);
} // namespace kpdf
