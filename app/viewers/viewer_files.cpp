/*
 * Decodes text bytes, finds PNG pictures embedded in other data, builds file names, reads ZIP
 * archives held in memory and turns PDF pages into PNG images. Archive work goes from the list of
 * entries, through the filter and sort for display, to reading one entry by the index the list
 * recorded. Listing and reading each open the archive anew over the caller's bytes, so no handle
 * outlives a call. The ZIP functions report failure by throwing KViewerError, while the PDF worker
 * puts the same type into its future.
 */
#include "viewers/viewer_files.h"

#include "ui/modules/pdf_document.h"
#include "viewers/viewer_item.h"

#include <QBuffer>
#include <QImage>
#include <QPromise>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>

#include <zip.h>

#include <algorithm>
#include <memory>

// The flag tells whether the text decoded cleanly; the text is returned either way. A UTF-16 byte
// order mark decides first, otherwise the bytes are taken as UTF-8.
std::pair<bool, QString> decodeViewerText(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size >= 2 &&
        ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
        const bool little = data[0] == 0xFF;
        // An odd last byte is dropped: 7 bytes give (7 - 2) / 2 = 2 units.
        const qsizetype units = (size - 2) / 2;
        QString text(units, Qt::Uninitialized);
        QChar *out = text.data();
        for (qsizetype i = 0; i < units; ++i) {
            const uchar a = data[2 + 2 * i];
            const uchar b = data[3 + 2 * i];
            // The bytes 41 00 give 0x0041, "A", in little-endian order; big-endian stores the same
            // letter as 00 41.
            out[i] = QChar(little ? char16_t(a | (b << 8)) : char16_t((a << 8) | b));
        }
        return {true, text};
    }
    const qsizetype skip =
        size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF ? 3 : 0;
    const QByteArrayView rest(bytes.constData() + skip, size - skip);
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                    QStringDecoder::Flag::ConvertInvalidToNull);
    // The decoder returns a lazy object and the conversion runs when it is assigned to a QString.
    // Declared as auto, the text would still be undecoded when hasError() is asked.
    QString text = strict.decode(rest);
    if (!strict.hasError())
        return {true, text};
    // Decoded again because the strict decoder writes nulls for invalid input, while fromUtf8 puts
    // the visible U+FFFD there.
    return {false, QString::fromUtf8(rest)};
}

// Returns the longest PNG of at least 2048 bytes, the first one on a tie, or nothing. The view
// points into the caller's bytes and is valid only as long as they are.
std::optional<QByteArrayView> viewerEmbeddedPng(QByteArrayView bytes)
{
    static const QByteArrayView signature("\x89PNG\r\n\x1a\n", 8);
    static const QByteArrayView iend("IEND", 4);
    std::optional<QByteArrayView> best;
    qsizetype position = 0;
    while (position + 8 <= bytes.size()) {
        const qsizetype start = bytes.indexOf(signature, position);
        if (start < 0)
            break;
        const qsizetype tag = bytes.indexOf(iend, start + 8);
        // The tag is followed by a 4-byte CRC, hence the 8. If that runs past the data, a later
        // picture could not be complete either, so the best one so far is returned.
        if (tag < 0 || tag + 8 > bytes.size())
            break;
        // With a signature at 100 and the tag at 3000, the picture ends at 3008 and is 2908 bytes
        // long.
        const qsizetype end = tag + 8;
        const qsizetype length = end - start;
        if (length >= 2048 && (!best || length > best->size()))
            best = bytes.sliced(start, length);
        position = end;
    }
    return best;
}

namespace kview {

// Strips launcher extensions from the end until another one, or none, is left: "report.pdf.exe"
// becomes "report.pdf" and "a.sh.exe" becomes "a".
QString _openableName(const QString &name)
{
    static const QSet<QString> launchers{
        QStringLiteral("desktop"),    QStringLiteral("sh"),      QStringLiteral("bash"),
        QStringLiteral("zsh"),        QStringLiteral("csh"),     QStringLiteral("ksh"),
        QStringLiteral("fish"),       QStringLiteral("command"), QStringLiteral("tool"),
        QStringLiteral("run"),        QStringLiteral("bin"),     QStringLiteral("appimage"),
        QStringLiteral("flatpakref"), QStringLiteral("flatpak"), QStringLiteral("snap"),
        QStringLiteral("deb"),        QStringLiteral("rpm"),     QStringLiteral("pkg"),
        QStringLiteral("mpkg"),       QStringLiteral("app"),     QStringLiteral("jar"),
        QStringLiteral("jnlp"),       QStringLiteral("py"),      QStringLiteral("pyw"),
        QStringLiteral("pl"),         QStringLiteral("rb"),      QStringLiteral("exe"),
        QStringLiteral("com"),        QStringLiteral("bat"),     QStringLiteral("cmd"),
        QStringLiteral("msi"),        QStringLiteral("scr"),     QStringLiteral("pif"),
        QStringLiteral("ps1"),        QStringLiteral("vbs"),     QStringLiteral("vbe"),
        QStringLiteral("wsf"),        QStringLiteral("hta"),     QStringLiteral("lnk"),
        QStringLiteral("cpl"),        QStringLiteral("reg"),     QStringLiteral("x86_64"),
        QStringLiteral("so"),         QStringLiteral("out"),     QStringLiteral("elf"),
        QStringLiteral("workflow"),   QStringLiteral("scpt"),    QStringLiteral("webloc"),
        QStringLiteral("url")};
    QString safe = _safeName(name);
    for (qsizetype dot = safe.lastIndexOf(u'.'); dot >= 0; dot = safe.lastIndexOf(u'.')) {
        if (!launchers.contains(safe.mid(dot + 1).trimmed().toLower()))
            break;
        safe = safe.left(dot).trimmed();
    }
    // Stripping can leave nothing, as with ".desktop", so the name passes through again to get the
    // fallback.
    return _safeName(safe);
}

QString _safeName(const QString &name)
{
    QString safe = name;
    for (QChar &c : safe) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == u'\\' || u == u'/' || u == u':' || u == u'*' || u == u'?' ||
            u == u'"' || u == u'<' || u == u'>' || u == u'|')
            c = u'_';
    }
    safe = safe.trimmed();
    if (safe.isEmpty() ||
        std::all_of(safe.cbegin(), safe.cend(), [](QChar c) { return c == u'.'; }))
        return QStringLiteral("brisel-file");
    // The limit counts UTF-8 bytes, not characters, so accented or Asian names reach it sooner.
    if (safe.toUtf8().size() <= kMaxNameBytes)
        return safe;
    // Too long: shorten the stem and keep a short extension.
    const qsizetype dot = safe.lastIndexOf(u'.');
    // A dot in first place starts a hidden name, not an extension. An extension over 32 bytes, dot
    // included, is dropped as such and shortened with the rest of the name.
    QString ext = dot > 0 ? safe.mid(dot) : QString();
    if (ext.toUtf8().size() > 32)
        ext.clear();
    QString stem = ext.isEmpty() ? safe : safe.left(dot);
    const int room = kMaxNameBytes - int(ext.toUtf8().size());
    while (!stem.isEmpty() && stem.toUtf8().size() > room) {
        // A character outside the BMP takes two UTF-16 units; both go together so that no lone
        // surrogate remains.
        stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
    }
    return stem.trimmed() + ext;
}

// Minutes are not folded into hours: 65999 ms gives "1:05" and 3600000 ms gives "60:00". Negative
// times give "0:00".
QString _fmt(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(ms, 0) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace kview

namespace {

// An archive opened over bytes the caller keeps alive; closed (discarded) when it goes.
class KZipReader {
public:
    explicit KZipReader(const QByteArray &bytes) : m_zip(kzip::openArchive(bytes))
    {
        // Throwing here means the destructor does not run, so zip_discard gets no null handle.
        if (!m_zip)
            throw KViewerError("Damaged archive");
    }
    ~KZipReader() { zip_discard(m_zip); }
    KZipReader(const KZipReader &) = delete;
    KZipReader &operator=(const KZipReader &) = delete;
    [[nodiscard]] zip_t *get() const { return m_zip; }

private:
    zip_t *m_zip = nullptr;
};

// Tries the encodings from strict to lenient. IBM437 gives every byte a character and so cannot
// reject a name, which is why it follows Shift_JIS; Latin-1 serves when that codec is unavailable.
QString decodeEntryName(const QByteArray &raw)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = utf8.decode(raw);
    if (!utf8.hasError())
        return name;
    QStringDecoder sjis("Shift_JIS", QStringDecoder::Flag::Stateless);
    if (sjis.isValid()) {
        name = sjis.decode(raw);
        if (!sjis.hasError() && !name.contains(QChar::ReplacementCharacter))
            return name;
    }
    QStringDecoder dos("IBM437", QStringDecoder::Flag::Stateless);
    if (dos.isValid())
        return dos.decode(raw);
    return QString::fromLatin1(raw);
}

} // namespace

namespace kzip {

// Returns null on any failure. The 0 passed for the buffer's ownership makes libzip neither copy
// nor free the bytes, so they must outlive the archive.
zip_t *openArchive(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_t *archive = nullptr;
    zip_source_t *source =
        zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (source)
        archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    // A successful open hands the source to the archive; after a failed one it still belongs to
    // this function.
    if (source && !archive)
        zip_source_free(source);
    zip_error_fini(&error);
    return archive;
}

QList<KZipEntry> list(const QByteArray &archive)
{
    const KZipReader reader(archive);
    const zip_int64_t count = zip_get_num_entries(reader.get(), 0);
    if (count < 0 || count > kMaxEntries)
        throw KViewerError("Too many entries");
    QList<KZipEntry> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The raw flag keeps libzip from converting the name, leaving the choice of encoding to
        // decodeEntryName.
        if (zip_stat_index(reader.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME))
            throw KViewerError("Damaged archive");
        const QByteArray raw(stat.name);
        if (raw.isEmpty() || raw.endsWith('/'))
            continue;
        KZipEntry entry;
        entry.path = decodeEntryName(raw);
        entry.size =
            (stat.valid & ZIP_STAT_SIZE) ? qint64(std::min<zip_uint64_t>(stat.size, INT64_MAX)) : 0;
        // The position in the archive, not in this list: with a folder at 0 and a file at 1, the
        // file is the first item but keeps index 1, which read() needs.
        entry.index = i;
        entries.append(entry);
    }
    return entries;
}

// Expects an index from list(). The declared size is checked against the limit before memory is
// reserved for it.
QByteArray read(const QByteArray &archive, qint64 index)
{
    const KZipReader reader(archive);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(reader.get(), zip_uint64_t(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE))
        throw KViewerError("Damaged archive");
    if (stat.size > zip_uint64_t(kMaxEntryBytes))
        throw KViewerError("Entry too large");
    zip_file_t *file = zip_fopen_index(reader.get(), zip_uint64_t(index), 0);
    if (!file)
        throw KViewerError("Damaged archive");
    // Declared after the reader, so the entry is closed before its archive is discarded.
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> closer(file, zip_fclose);
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    qsizetype filled = 0;
    // One call may deliver fewer bytes than asked. An end or error before the declared size
    // rejects the entry.
    while (filled < bytes.size()) {
        const zip_int64_t got =
            zip_fread(file, bytes.data() + filled, zip_uint64_t(bytes.size() - filled));
        if (got <= 0)
            throw KViewerError("Damaged archive entry");
        filled += qsizetype(got);
    }
    // The data must end where the header says (reaching the end also checks its CRC).
    char extra = 0;
    // A result of 1 means more data than declared, -1 a failed read; both are refused.
    if (zip_fread(file, &extra, 1) != 0)
        throw KViewerError("Damaged archive entry");
    return bytes;
}

QString baseName(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// "a/b/c.txt" gives "a/b"; a file at the top level gives an empty string.
QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// Only the last part of the path is tested for a leading dot, so ".git/config" stays. Entries
// carry their archive index, so sorting does not affect reading them.
QList<KZipEntry> shown(QList<KZipEntry> entries)
{
    entries.removeIf([](const KZipEntry &entry) {
        return entry.path.startsWith(QLatin1String("__MACOSX/")) ||
               baseName(entry.path).startsWith(u'.');
    });
    std::stable_sort(entries.begin(), entries.end(), [](const KZipEntry &a, const KZipEntry &b) {
        return a.path.toLower() < b.path.toLower();
    });
    return entries;
}

} // namespace kzip

namespace kpdf {

// A point is 1/72 inch: 595 × 842 points at 144 dpi give 1190 × 1684 pixels.
QSize pageRaster(QSizeF points, int dpi)
{
    QSizeF pixels(points.width() * dpi / 72.0, points.height() * dpi / 72.0);
    const double area = pixels.width() * pixels.height();
    // Both sides shrink by the same factor, so the area shrinks by its square: four times the
    // limit gives a factor of 0.5.
    if (area > double(kMaxPagePixels))
        pixels *= std::sqrt(double(kMaxPagePixels) / area);
    return QSize(std::max(1, int(pixels.width())), std::max(1, int(pixels.height())));
}

// Runs on a pool thread and delivers one PNG per page in page order, up to kMaxPages, each as soon
// as it is ready. Cancelling takes effect between pages.
QFuture<QByteArray> rasterise(QByteArray pdf)
{
    return QtConcurrent::run([pdf](QPromise<QByteArray> &promise) {
        // The rasteriser reads from a file of its own; the copy goes with this worker.
        QTemporaryFile file;
        if (!file.open() || file.write(pdf) != pdf.size() || !file.flush()) {
            promise.setException(std::make_exception_ptr(KViewerError("Could not read the PDF")));
            return;
        }
        // Closing keeps the file on disk until the object is destroyed. The document is declared
        // later and so is destroyed first, while its file still exists.
        file.close();
        KPdfDocument document;
        if (!document.object()) {
            promise.setException(
                std::make_exception_ptr(KViewerError("The PDF module is not installed")));
            return;
        }
        const KPdfError error = document.load(file.fileName());
        if (error != KPdfError::None || document.pageCount() < 1) {
            promise.setException(std::make_exception_ptr(KViewerError(
                error == KPdfError::IncorrectPassword ? "Encrypted PDF" : "Damaged PDF")));
            return;
        }
        const int pages = std::min(document.pageCount(), kMaxPages);
        for (int page = 0; page < pages; ++page) {
            if (promise.isCanceled())
                return;
            const QImage image = document.render(page, pageRaster(document.pagePointSize(page)));
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // Light compression: the pages stay in memory only for this view.
            if (image.isNull() || !image.save(&buffer, "PNG", 80)) {
                // A failed first page fails the whole document. A later one yields an empty array,
                // so result n still belongs to page n.
                if (page == 0) {
                    promise.setException(std::make_exception_ptr(KViewerError("Damaged PDF")));
                    return;
                }
                png.clear();
            }
            promise.addResult(png);
        }
    });
}

} // namespace kpdf
