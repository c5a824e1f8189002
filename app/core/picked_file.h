#pragma once

#include "core/multipart_form.h"

#include <QFileInfo>
#include <QString>

/// A local file chosen for upload (picked, or dropped on the window): where it lies and the
/// name it is sent under (the picker's name, or the last part of a dropped path). A plain value.
struct RPickedFile {
    QString path;
    QString name;

    /// A picked file from a local path, named after its last part.
    [[nodiscard]] static RPickedFile fromPath(const QString &path)
    {
        return {path, QFileInfo(path).fileName()};
    }
    /// Adds the file to `form` as part `partName`, carrying `name` (never the path) as its file
    /// name. The file is read when the body is built, so one that has gone fails the caller's
    /// upload there (`KApi::postMultipart` throws `KApiError` "upload_failed", status 0).
    void addTo(KMultipartForm &form, const QString &partName) const
    {
        form.addFilePath(partName, path, name);
    }

    friend bool operator==(const RPickedFile &, const RPickedFile &) = default;
};
