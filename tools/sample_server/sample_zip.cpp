/*
 * Builds ZIP archives in memory with libzip. A folder is first read into a sorted entry list,
 * which then goes through the same writer as a hand-made list. Entries are added in list order,
 * and failure to open or close the archive throws std::runtime_error.
 */
#include "sample_zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <zip.h>

#include <algorithm>
#include <stdexcept>

QByteArray kSampleZip(const QList<KSampleZipFile> &files)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close drops the archive's reference to the buffer; this extra one keeps the finished
    // bytes readable until zip_source_free.
    zip_source_keep(buffer);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("zip_open_from_source");
    for (const KSampleZipFile &file : files) {
        const QByteArray name = file.path.toUtf8();
        if (name.endsWith('/')) {
            zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // The last 0 leaves the data owned by `files`; libzip reads it in zip_close, so it must
        // stay unchanged until then.
        zip_source_t *source =
            zip_source_buffer(archive, file.data.constData(), zip_uint64_t(file.data.size()), 0);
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

QList<KSampleZipFile> kSampleZipFolderFiles(const QString &folder)
{
    QList<KSampleZipFile> files;
    const QDir root(folder);
    // Without Hidden, Unix would skip a package's _rels/.rels. Folders get no entry, so empty ones
    // vanish.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.append({root.relativeFilePath(path), file.readAll()});
    }
    // Compares code units, not by locale: B.xml sorts before a.xml on every machine.
    std::sort(files.begin(), files.end(),
              [](const KSampleZipFile &a, const KSampleZipFile &b) { return a.path < b.path; });
    // The content-types part goes first, as Office writes it.
    std::stable_partition(files.begin(), files.end(),
                          [](const KSampleZipFile &f) { return f.path == u"[Content_Types].xml"; });
    return files;
}

QByteArray kSampleZipFolder(const QString &folder)
{
    return kSampleZip(kSampleZipFolderFiles(folder));
}
