#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QtEndian>

#include <zip.h>

#include <stdexcept>

/// Small files the viewer tests open: ZIP archives made in memory, PDFs of any page count,
/// a silent WAV clip.
namespace vfix {

struct ZipFile {
    QString path;       ///< ends in "/" for a folder
    QByteArray data;
    bool deflate = true;
};

/// A ZIP archive holding `files`, in order.
inline QByteArray zip(const QList<ZipFile> &files)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("zip_open_from_source");
    for (const ZipFile &file : files) {
        const QByteArray name = file.path.toUtf8();
        if (name.endsWith('/')) {
            zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        zip_source_t *source = zip_source_buffer(archive, file.data.constData(),
                                                 zip_uint64_t(file.data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(archive, zip_uint64_t(index),
                                 file.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error("zip_close");
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    QByteArray bytes(size, '\0');
    zip_source_read(buffer, bytes.data(), zip_uint64_t(size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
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
