#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

/// A file of a report, or an attachment of one of its messages, as its row and the document
/// viewer read it. Every text reads as `str` ("" for none); `is_image` and `is_pdf` are true only
/// for the JSON literal true. A listed file's `index` (its place in the report's file endpoint)
/// is kept as text (`indexText`) and as a whole number (`index`, `integer`: 0 for none). `size` is
/// kept twice: as a number when it is a JSON number
/// (`sizeNumber`), and as text otherwise (`sizeText`, "" for none or null). Nothing fails. Value
/// type.
struct ReportAttachment {
    QString name;
    QString nativeUrl;
    QString url;
    QString nativePdfUrl;
    QString pdfUrl;
    QString viewer;
    QString group;
    QString indexText;
    qint64 index = 0;
    std::optional<double> sizeNumber;
    QString sizeText;
    bool isImage = false;
    bool isPdf = false;

    /// Whether it can be opened: `native_url`, `url` or `pdf_url` is given (a `native_pdf_url`
    /// alone is not enough).
    [[nodiscard]] bool available() const
    {
        return !nativeUrl.isEmpty() || !url.isEmpty() || !pdfUrl.isEmpty();
    }
    /// The size in bytes the viewer is told: a finite positive number below 9e18, cut to its
    /// whole part; else 0.
    [[nodiscard]] qint64 bytes() const;

    [[nodiscard]] static ReportAttachment fromJson(const kjson::Object &file);
};
