#pragma once

#include "local_http_server.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

/// One part of a multipart/form-data body.
struct KSamplePart {
    QString name;
    QString fileName; ///< empty for a text field
    bool file = false;
    QByteArray value;
};

/// The parts of a request's multipart/form-data body, in order; nothing when the request is
/// not multipart.
[[nodiscard]] std::optional<QList<KSamplePart>> kSampleMultipart(const KLocalHttpRequest &request);
/// The first part of that name, if any.
[[nodiscard]] const KSamplePart *kSamplePart(const QList<KSamplePart> &parts, const QString &name);
/// The fields of a URL-encoded form body ("+" read as a blank), the last of a repeated name.
[[nodiscard]] QHash<QString, QString> kSampleUrlEncodedFields(const QByteArray &body);
/// The text of the multipart field `name`, or an empty text.
[[nodiscard]] QString kSampleFormField(const KLocalHttpRequest &request, const QString &name);
