#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QtEndian>

#include "sample_zip.h"
#include "test_support.h"

#include <algorithm>
#include <stdexcept>

/// Small files the viewer tests open: ZIP archives made in memory, PDFs of any page count,
/// a silent WAV clip.
namespace vfix {

using ZipFile = KSampleZipFile;

/// A ZIP archive holding `files`, in order.
inline QByteArray zip(const QList<ZipFile> &files)
{
    return kSampleZip(files);
}

/// The package made of the parts under tests/fixtures/viewer/<name>/, with each of `parts` put
/// in place of the part of its path (or added), and the parts named in `drop` left out.
inline QByteArray package(const QString &name, const QList<ZipFile> &parts = {},
                          const QStringList &drop = {})
{
    QList<ZipFile> files =
        kSampleZipFolderFiles(kSourceDir() + QStringLiteral("/tests/fixtures/viewer/") + name);
    files.removeIf([&](const ZipFile &file) {
        return drop.contains(file.path) ||
               std::any_of(parts.cbegin(), parts.cend(),
                           [&](const ZipFile &p) { return p.path == file.path; });
    });
    files.append(parts);
    return zip(files);
}

/// `archive` with the declared uncompressed size of its entry `path` set to `size` in both
/// its local header and its directory record.
inline QByteArray withDeclaredSize(QByteArray archive, const QByteArray &path, quint32 size)
{
    for (qsizetype at = archive.indexOf(QByteArray("PK\x03\x04", 4)); at >= 0;
         at = archive.indexOf(QByteArray("PK\x03\x04", 4), at + 4)) {
        const quint16 length = qFromLittleEndian<quint16>(archive.constData() + at + 26);
        if (archive.mid(at + 30, length) == path)
            qToLittleEndian<quint32>(size, archive.data() + at + 22);
    }
    for (qsizetype at = archive.indexOf(QByteArray("PK\x01\x02", 4)); at >= 0;
         at = archive.indexOf(QByteArray("PK\x01\x02", 4), at + 4)) {
        const quint16 length = qFromLittleEndian<quint16>(archive.constData() + at + 28);
        if (archive.mid(at + 46, length) == path)
            qToLittleEndian<quint32>(size, archive.data() + at + 24);
    }
    return archive;
}

/// `archive` (one entry) with the entry's declared uncompressed size set to `size` in both its
/// local header and its directory record: a header that lies about what the data holds.
inline QByteArray withDeclaredSize(QByteArray archive, quint32 size)
{
    const qsizetype local = archive.indexOf(QByteArray("PK\x03\x04", 4));
    const qsizetype central = archive.indexOf(QByteArray("PK\x01\x02", 4));
    qToLittleEndian<quint32>(size, archive.data() + local + 22);
    qToLittleEndian<quint32>(size, archive.data() + central + 24);
    return archive;
}

/// A PDF of `pages` A6 pages, each with its number written on it.
inline QByteArray pdf(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A6));
        writer.setResolution(72);
        QPainter painter(&writer);
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                writer.newPage();
            painter.drawText(QPointF(40, 60), QString::number(page));
        }
    }
    return bytes;
}

/// A silent mono 8 kHz 16-bit WAV clip of `ms` milliseconds.
inline QByteArray wav(int ms)
{
    const quint32 samples = quint32(8 * ms);
    const quint32 data = samples * 2;
    QByteArray bytes;
    const auto u32 = [&bytes](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    };
    const auto u16 = [&bytes](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    };
    bytes.append("RIFF");
    u32(36 + data);
    bytes.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    bytes.append("data");
    u32(data);
    bytes.append(QByteArray(qsizetype(data), '\0'));
    return bytes;
}

/// PNG-looking bytes: the signature, `size` bytes in all, ending in an "IEND" chunk.
inline QByteArray fakePng(int size, char fill = 'x')
{
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    bytes.append(QByteArray(size - 8 - 8, fill));
    bytes.append("IEND");
    bytes.append("\xAE\x42\x60\x82", 4);
    return bytes;
}

} // namespace vfix
