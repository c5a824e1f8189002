#pragma once

#include <QByteArray>
#include <QString>

/// The viewer of a private logistics asset (a staff photo, a receipt, a licence side). Only its
/// selection rule exists so far; the route dispatcher asks it before opening the viewer.
class DaskelPrivateAssetScreen final {
public:
    DaskelPrivateAssetScreen() = delete;
    /// True for kind "staff", "receipt", "license-front" or "license-back" (exact) and
    /// 0 < id < 10000000000.
    [[nodiscard]] static bool validSelection(const QString &kind, qint64 id);

    /// The largest document accepted: 12 MiB.
    static constexpr qint64 kMaxBytes = 12 * 1024 * 1024;
    /// What a downloaded document is, by its first bytes: "pdf" ("%PDF-"), "image" (JPEG, PNG
    /// or WebP), or "" for anything else, an empty body or one above `kMaxBytes`.
    [[nodiscard]] static QString formatOf(const QByteArray &bytes);
};
