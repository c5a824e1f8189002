#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

/// The text of Word documents (docx, docm) and PowerPoint presentations (pptx, pptm) for the
/// document viewer: paragraphs, headings and table rows, page by page or slide by slide.
/// Layout, pictures and styles beyond headings are not read. Pure functions; any thread.

/// One paragraph: headings show large, table rows (cell texts joined by " | ") on a band.
struct OfficeBlock {
    QString text;
    bool heading = false;
    bool tableRow = false;
};

/// One page: a document gives exactly one (slide 0); a presentation one per slide, counted
/// from 1.
struct OfficePage {
    QList<OfficeBlock> blocks;
    int slide = 0;
};

/// What a read gives: the pages, or an error code ("bad_file", "too_big", "encrypted").
struct OfficeRead {
    QList<OfficePage> pages;
    QString error;
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

/// The most text one document or presentation gives, in UTF-16 code units (32 MiB of text, far
/// beyond any real file's); a file that holds more is "too_big".
inline constexpr qsizetype kOfficeMaxTextChars = 16 * 1024 * 1024;

/// A presentation when `ext` starts with "ppt", else a document.
[[nodiscard]] OfficeRead readOfficeText(const QString &ext, const QByteArray &bytes);
/// `readOfficeText` in a one-shot worker.
[[nodiscard]] QFuture<OfficeRead> readOfficeTextInBackground(QString ext, QByteArray bytes);
[[nodiscard]] OfficeRead readDocxText(const QByteArray &bytes);
/// Slides are the entries "ppt/slides/slide<n>.xml", in the order of n.
[[nodiscard]] OfficeRead readPptxText(const QByteArray &bytes);
