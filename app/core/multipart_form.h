#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

/// Form data of a multipart upload: text fields and file parts (from bytes, a file path or a
/// readable device), sent in the order they were added. Value type; UI thread.
///
/// `openBody` gives the body as a device that reads file parts from disk as the transport asks
/// for them, so an upload of any size holds only a few chunks in memory; `encode` gives the same
/// bytes in one array (small forms, other senders).
class KMultipartForm final {
public:
    struct Part {
        QString name;
        QString value; ///< text fields
        bool file = false;
        QString fileName;       ///< file parts
        QByteArray contentType; ///< file parts; "application/octet-stream" when empty
        QByteArray bytes;
        QString path;
        std::shared_ptr<QIODevice> device;
    };
    /// Bytes of the body sent so far and the body's total size.
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    KMultipartForm &addField(const QString &name, const QString &value);
    KMultipartForm &addFile(const QString &name, const QString &fileName, const QByteArray &bytes,
                            const QByteArray &contentType = {});
    KMultipartForm &addFilePath(const QString &name, const QString &path,
                                const QString &fileName = {}, const QByteArray &contentType = {});
    KMultipartForm &addDevice(const QString &name, std::shared_ptr<QIODevice> device,
                              const QString &fileName, const QByteArray &contentType = {});
    /// Called on the UI thread while the body goes out (upload bars). Optional.
    KMultipartForm &onProgress(Progress progress);

    [[nodiscard]] const QList<Part> &parts() const { return m_parts; }
    [[nodiscard]] const Progress &progress() const { return m_progress; }
    /// The encoded body; throws std::runtime_error when a file or device cannot be read.
    [[nodiscard]] QByteArray encode(const QByteArray &boundary) const;
    /// The encoded body as an open, random-access device of known size that streams file parts
    /// from their files (and seekable devices) in chunks; a sequential device is read whole
    /// here. Throws std::runtime_error when a file or device cannot be opened. A file that
    /// shrinks while it is sent ends the read with an error, so the upload fails rather than
    /// sending a short part.
    [[nodiscard]] std::unique_ptr<QIODevice> openBody(const QByteArray &boundary) const;

private:
    QList<Part> m_parts;
    Progress m_progress;
};

/// A form's body ready to send: its content type (with the boundary) and the open body.
struct KMultipartBody {
    QByteArray contentType;
    std::unique_ptr<QIODevice> device;
};
/// Opens `form` (`openBody`) under a fresh random boundary starting with `prefix`. A file part
/// that cannot be read is the caller's upload failing: throws `KApiError` "upload_failed"
/// (status 0), like any other failed answer.
[[nodiscard]] KMultipartBody kOpenMultipartBody(const KMultipartForm &form,
                                                const QByteArray &prefix);
