#pragma once

#include "core/file_cache.h"
#include "core/single_instance.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

/// Web pictures of the release notes: fetched once over https, kept in memory for the run and
/// in "velmar_whats_new_img" of the application-data folder across runs (written off the UI
/// thread), that folder trimmed to `kMaxBytes` by deleting the least recently used files.
/// The live one (`instance()`) is a service of the shell area, gone with the composition root;
/// tests may make their own over a folder of their choice. UI thread. No call ever throws:
/// every failure ends as "no bytes".
class WhatsNewImageCache final : public QObject, public KSingleInstance<WhatsNewImageCache> {
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 120ll * 1024 * 1024;
    /// A larger download gives no picture.
    static constexpr qint64 kMaxDownloadBytes = 32ll * 1024 * 1024;

    /// `folder` empty: the application-data folder + "/velmar_whats_new_img".
    explicit WhatsNewImageCache(QString folder = {}, QObject *parent = nullptr);

    /// The bytes of the picture: memory, then the folder, then one download shared by every
    /// caller asking meanwhile. Only "https://" references are fetched.
    QCoro::Task<std::optional<QByteArray>> get(QString url);
    /// The bytes when they are in memory or in the folder; never downloads.
    [[nodiscard]] std::optional<QByteArray> peek(const QString &url);
    /// Starts loading every "https://" URL not yet in memory, without waiting.
    void prefetch(const QStringList &urls);

    /// The picture's file name: FNV-1a and djb2 of the URL in hex, then its extension.
    [[nodiscard]] static QString keyOf(const QString &url);

    /// The folder in use, or empty when there is none.
    [[nodiscard]] QString folder();

    /// Completes once the pictures fetched so far are on disk.
    QCoro::Task<void> settle();

Q_SIGNALS:
    /// A load of `url` ended (with or without bytes).
    void loadEnded(const QString &url);

private:
    QCoro::Task<std::optional<QByteArray>> load(QString url);
    QCoro::Task<std::optional<QByteArray>> download(QString url);

    QString m_wantedFolder;
    bool m_folderTried = false;
    KFileCache m_files{kMaxBytes, kMaxBytes};
    QHash<QString, QByteArray> m_memory;
    QSet<QString> m_inFlight;
};
