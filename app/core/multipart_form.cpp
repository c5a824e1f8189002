/*
 * Collects the parts of an upload and turns them into multipart/form-data bytes, either as one
 * array or as a device that produces them on demand. The add calls only record a part; sources are
 * opened when the body is built, so that is where an unreadable file throws. Both ways of building
 * share the same part heads and source opening, which keeps their framing alike. The device is a
 * row of adjoining segments, each a run of memory or a range of a source, and a read finds its
 * segment from the current position.
 */
#include "core/multipart_form.h"

#include "core/api_error.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// A raw quote would end the quoted parameter early and a line break would end the header, so these
// three are percent-escaped: a"b goes out as a%22b. A percent sign already in the text is left as
// it is.
QByteArray quoted(const QString &text)
{
    QByteArray out = text.toUtf8();
    out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return out;
}

/// The head of a part: boundary line and headers, up to the blank line.
QByteArray partHead(const KMultipartForm::Part &part, const QByteArray &boundary)
{
    QByteArray out = "--" + boundary + "\r\n";
    out += "Content-Disposition: form-data; name=\"" + quoted(part.name) + '"';
    if (!part.file)
        return out + "\r\n\r\n";
    out += "; filename=\"" + quoted(part.fileName) + "\"\r\n";
    out +=
        "Content-Type: " +
        (part.contentType.isEmpty() ? QByteArray("application/octet-stream") : part.contentType) +
        "\r\n\r\n";
    return out;
}

/// The source of a file part's content, opened for reading.
std::shared_ptr<QIODevice> openSource(const KMultipartForm::Part &part)
{
    // A device that is already open keeps its position, and the content is taken from there on.
    if (part.device) {
        if (!part.device->isOpen() && !part.device->open(QIODevice::ReadOnly))
            throw std::runtime_error("upload source cannot be read");
        return part.device;
    }
    // Only a regular file: a pipe or a device would block here, or never end, read whole.
    if (!QFileInfo(part.path).isFile())
        throw std::runtime_error("upload file is not a regular file");
    auto file = std::make_shared<QFile>(part.path);
    if (!file->open(QIODevice::ReadOnly))
        throw std::runtime_error("upload file cannot be read");
    // Asked of the opened file, since the check above looked at the path before it was opened.
    if (file->isSequential())
        throw std::runtime_error("upload file is not a regular file");
    return file;
}

/// A multipart body made of byte runs held in memory and ranges of open devices.
class MultipartBody final : public QIODevice {
public:
    void appendBytes(QByteArray bytes)
    {
        // Empty runs are skipped so that segment starts strictly increase, which the search in
        // readData relies on.
        if (bytes.isEmpty())
            return;
        Segment s;
        s.start = m_size;
        s.size = bytes.size();
        s.bytes = std::move(bytes);
        m_size += s.size;
        m_segments.push_back(std::move(s));
    }
    // The segment shares ownership of the device, so the source lives as long as the body does.
    void appendDevice(std::shared_ptr<QIODevice> device, qint64 offset, qint64 size)
    {
        if (size <= 0)
            return;
        Segment s;
        s.start = m_size;
        s.size = size;
        s.device = std::move(device);
        s.offset = offset;
        m_size += size;
        m_segments.push_back(std::move(s));
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 done = 0;
        qint64 at = pos();
        while (done < maxSize && at < m_size) {
            // Finds the first segment starting after the position; the one before it holds the
            // byte. With starts 0 and 120, position 119 gives the first segment and 120 the
            // second. The first start is 0, so there is always one before.
            const auto it =
                std::upper_bound(m_segments.begin(), m_segments.end(), at,
                                 [](qint64 value, const Segment &s) { return value < s.start; });
            const Segment &s = *(it - 1);
            const qint64 inside = at - s.start;
            const qint64 want = std::min(maxSize - done, s.size - inside);
            if (s.device) {
                // The source has its own position, which another segment on the same device may
                // have moved, so every read seeks first.
                if (!s.device->seek(s.offset + inside))
                    return failed(done);
                const qint64 got = s.device->read(data + done, want);
                // Zero bytes also count as failure: the size already reported includes the rest of
                // this segment.
                if (got <= 0)
                    return failed(done);
                done += got;
                at += got;
            } else {
                std::copy_n(s.bytes.constData() + inside, want, data + done);
                done += want;
                at += want;
            }
        }
        return done;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Segment {
        qint64 start = 0;
        qint64 size = 0;
        QByteArray bytes;
        std::shared_ptr<QIODevice> device;
        // Where the range begins in the device, whereas start is its place in the body.
        qint64 offset = 0;
    };

    // A source that ends early or cannot be read any more: what was read is handed out, the
    // next read reports the error.
    qint64 failed(qint64 done)
    {
        setErrorString(QStringLiteral("upload source cannot be read"));
        return done > 0 ? done : -1;
    }

    std::vector<Segment> m_segments;
    qint64 m_size = 0;
};

} // namespace

KMultipartForm &KMultipartForm::addField(const QString &name, const QString &value)
{
    Part part;
    part.name = name;
    part.value = value;
    m_parts.append(part);
    return *this;
}

KMultipartForm &KMultipartForm::addFile(const QString &name, const QString &fileName,
                                        const QByteArray &bytes, const QByteArray &contentType)
{
    Part part;
    part.name = name;
    part.file = true;
    part.fileName = fileName;
    part.bytes = bytes;
    part.contentType = contentType;
    m_parts.append(part);
    return *this;
}

KMultipartForm &KMultipartForm::addFilePath(const QString &name, const QString &path,
                                            const QString &fileName, const QByteArray &contentType)
{
    Part part;
    part.name = name;
    part.file = true;
    part.path = path;
    part.fileName = fileName.isEmpty() ? QFileInfo(path).fileName() : fileName;
    part.contentType = contentType;
    m_parts.append(part);
    return *this;
}

KMultipartForm &KMultipartForm::addDevice(const QString &name, std::shared_ptr<QIODevice> device,
                                          const QString &fileName, const QByteArray &contentType)
{
    Part part;
    part.name = name;
    part.file = true;
    part.device = std::move(device);
    part.fileName = fileName;
    part.contentType = contentType;
    m_parts.append(part);
    return *this;
}

KMultipartForm &KMultipartForm::onProgress(Progress progress)
{
    m_progress = std::move(progress);
    return *this;
}

QByteArray KMultipartForm::encode(const QByteArray &boundary) const
{
    QByteArray out;
    for (const Part &part : m_parts) {
        out += partHead(part, boundary);
        if (!part.file)
            out += part.value.toUtf8();
        else if (part.device || !part.path.isEmpty())
            out += openSource(part)->readAll();
        else
            out += part.bytes;
        out += "\r\n";
    }
    // The two dashes after the boundary mark the end of the whole form.
    out += "--" + boundary + "--\r\n";
    return out;
}

// A text field followed by a file on disk gives three segments: the field with the file's head,
// the file's range, then the line break with the closing boundary.
std::unique_ptr<QIODevice> KMultipartForm::openBody(const QByteArray &boundary) const
{
    auto body = std::make_unique<MultipartBody>();
    QByteArray pending; // bytes from memory, joined until the next streamed part
    for (const Part &part : m_parts) {
        pending += partHead(part, boundary);
        if (!part.file) {
            pending += part.value.toUtf8();
        } else if (part.device || !part.path.isEmpty()) {
            const std::shared_ptr<QIODevice> source = openSource(part);
            if (source->isSequential()) {
                // A sequential device cannot seek or tell its full length beforehand, so its
                // content joins the bytes in memory.
                pending += source->readAll();
            } else {
                // Flushed before the range is added, so the part's head precedes its content;
                // pending starts again empty.
                body->appendBytes(std::exchange(pending, {}));
                // A device at position 100 of 1000 contributes 900 bytes from offset 100; one at
                // its end contributes none, leaving an empty part.
                const qint64 from = source->pos();
                body->appendDevice(source, from, source->size() - from);
            }
        } else {
            pending += part.bytes;
        }
        pending += "\r\n";
    }
    pending += "--" + boundary + "--\r\n";
    body->appendBytes(std::move(pending));
    // Unbuffered, so reads go to readData without QIODevice keeping its own copy of the data.
    body->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return body;
}

KMultipartBody kOpenMultipartBody(const KMultipartForm &form, const QByteArray &prefix)
{
    // Two 64-bit numbers in base 36 add at most 26 characters to the prefix. The content is not
    // searched for the boundary; a clash is only made improbable by its randomness.
    const QByteArray boundary = prefix +
                                QByteArray::number(QRandomGenerator::global()->generate64(), 36) +
                                QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    try {
        return {"multipart/form-data; boundary=" + boundary, form.openBody(boundary)};
    } catch (const std::runtime_error &error) {
        // Only runtime errors, such as those openSource throws, are translated; other exceptions
        // pass through unchanged.
        throw KApiError(QString::fromUtf8(error.what()), 0, QStringLiteral("upload_failed"));
    }
}
