#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <optional>

/// Lays out the JSON model of a server-described page (title, subtitle, notice, pagination and
/// typed blocks: "table", "text", "kpis", "fields", "cards", "bars", nested "stack"/"grid") as a
/// multi-page PDF: every page starts with `header` and "page / pages", tables repeat their
/// header row on each page they continue onto, and whatever is taller than a page is broken
/// across pages (or clipped where it cannot be split). Model texts are drawn as plain text.
///
/// Without a `format` the paper is A4 with 1 cm margins, landscape when a table has 7 or more
/// columns; with one its paper is kept and each margin is raised to at least 1 cm.
/// The fonts are "Noto Sans CJK JP" (Japanese included), else Helvetica. Throws
/// std::runtime_error when the PDF cannot be written. UI thread.
class KPagePdf final {
public:
    KPagePdf() = delete;

    [[nodiscard]] static QByteArray build(const kjson::Object &model, const QString &header,
                                          const std::optional<QPageLayout> &format = std::nullopt);

    /// The cap rule: longer than `limit` characters gives the first `limit` and "…".
    [[nodiscard]] static QString cap(const QString &text, int limit = 700);
    /// A text block's paragraphs: its lines trimmed, blank ones dropped, long ones cut into
    /// pieces of 500 characters.
    [[nodiscard]] static QStringList paragraphs(const QString &body);
    /// "stack" and "grid" blocks replaced by their inner blocks, at any depth.
    [[nodiscard]] static QList<kjson::Object> flat(const kjson::Value *blocks);
    /// The family the document is written in.
    [[nodiscard]] static QString fontFamily();
};
