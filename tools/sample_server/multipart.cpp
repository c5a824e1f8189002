/*
 * Splits form bodies into named fields by searching the bytes held in memory. kSampleMultipart
 * cuts the body at the boundary named in the Content-Type, and kSampleFormField looks one name up
 * in the result, parsing the body anew on each call. URL-encoded bodies go through QUrlQuery
 * instead.
 */
#include "multipart.h"

#include <QUrlQuery>

#include <QRegularExpression>

std::optional<QList<KSamplePart>> kSampleMultipart(const KLocalHttpRequest &request)
{
    const QByteArray contentType = request.header("Content-Type");
    const qsizetype at = contentType.indexOf("boundary=");
    if (!contentType.startsWith("multipart/form-data") || at < 0)
        return std::nullopt;
    QByteArray boundary = contentType.mid(at + 9);
    if (const qsizetype end = boundary.indexOf(';'); end >= 0)
        boundary.truncate(end);
    if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() >= 2)
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray &body = request.body;
    const QByteArray delimiter = "--" + boundary;
    // The word boundary keeps this pattern from matching inside filename="...".
    static const QRegularExpression nameRe(QStringLiteral("\\bname=\"([^\"]*)\""));
    static const QRegularExpression fileRe(QStringLiteral("filename=\"([^\"]*)\""));
    QList<KSamplePart> parts;
    qsizetype from = body.indexOf(delimiter);
    while (from >= 0) {
        from += delimiter.size();
        if (body.mid(from, 2) == "--")
            break;
        from += 2; // CR LF
        // The line break before a delimiter belongs to the delimiter, so it stays out of the
        // part's value.
        const qsizetype next = body.indexOf("\r\n" + delimiter, from);
        if (next < 0)
            break;
        const QByteArray part = body.mid(from, next - from);
        const qsizetype headEnd = part.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            const QString head = QString::fromUtf8(part.left(headEnd));
            const QRegularExpressionMatch file = fileRe.match(head);
            // The hasMatch() flag keeps an upload with an empty file name apart from a text field.
            parts.append({nameRe.match(head).captured(1), file.captured(1), file.hasMatch(),
                          part.mid(headEnd + 4)});
        }
        // Skips only the CR LF, so the next round starts on the delimiter itself.
        from = next + 2;
    }
    return parts;
}

const KSamplePart *kSamplePart(const QList<KSamplePart> &parts, const QString &name)
{
    // The result points into the caller's list and is valid only as long as that list.
    for (const KSamplePart &part : parts) {
        if (part.name == name)
            return &part;
    }
    return nullptr;
}

QString kSampleFormField(const KLocalHttpRequest &request, const QString &name)
{
    const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request);
    const KSamplePart *part = parts ? kSamplePart(*parts, name) : nullptr;
    return part ? QString::fromUtf8(part->value) : QString();
}

QHash<QString, QString> kSampleUrlEncodedFields(const QByteArray &body)
{
    QByteArray raw = body;
    // Done before decoding, so a+b%2Bc becomes "a b+c"; done afterwards, the real plus would be
    // lost too.
    raw.replace('+', ' ');
    QHash<QString, QString> fields;
    for (const auto &[name, value] :
         QUrlQuery(QString::fromUtf8(raw)).queryItems(QUrl::FullyDecoded))
        fields.insert(name, value);
    return fields;
}
