#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

/// ZIP archives made in memory, for the sample workspace's office files and the tests'
/// packages: a file list, or a folder whose files become the entries (paths relative to it,
/// "/"-separated, in name order).
struct KSampleZipFile {
    QString path; ///< ends in "/" for a folder
    QByteArray data;
    bool deflate = true;
};

[[nodiscard]] QByteArray kSampleZip(const QList<KSampleZipFile> &files);
/// The files below `folder`, as entries.
[[nodiscard]] QList<KSampleZipFile> kSampleZipFolderFiles(const QString &folder);
[[nodiscard]] QByteArray kSampleZipFolder(const QString &folder);
