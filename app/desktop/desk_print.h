#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QWidget;

/// Printing and saving as PDF of a desktop tab's page. The page is the tab's "desk-tab-print"
/// widget (the boundary). A screen that can describe itself as a real document registers it
/// while it lives; when the active tab shows that screen on top, the document is printed or
/// saved. Otherwise the page is captured at twice its size under a header band ("BRISEL ·
/// title · date time") and placed on one PDF page.
///
/// Printing goes through the system print dialog, saving through the save-file dialog; both are
/// opened with `open()` and awaited. Failures (building the PDF, a file that cannot be written)
/// reach the caller as exceptions. All static; the only state is the document registry and
/// the print-dialog seam. UI thread.
class KDeskPrint final {
public:
    /// The document in its own paper choice (saving).
    using Build = std::function<QByteArray()>;
    /// The document laid out for the paper and margins chosen in the print dialog.
    using Layout = std::function<QByteArray(const QPageLayout &format)>;
    /// Runs the print dialog for a job: `layout` gives the PDF for the chosen format; true when
    /// the job was printed.
    using PrintDialog =
        std::function<QCoro::Task<bool>(QWidget *parent, QString jobName, Layout layout)>;

    KDeskPrint() = delete;

    /// Registers `screen`'s document (replacing an earlier one of the same screen, which keeps
    /// its place in the order). The screen unregisters when it goes.
    static void registerDocument(QWidget *screen, Build build, Layout layout);
    static void unregisterDocument(QWidget *screen);
    /// The document of the screen shown on top inside `boundary` (the most recently registered
    /// one when several are), or an empty function.
    [[nodiscard]] static Build documentFor(const QWidget *boundary);

    /// Runs the print dialog (or its test seam) over `parent` for the job `jobName`, the PDF
    /// laid out by `layout` for the chosen format; true when the job was printed, false when
    /// it was cancelled. What the dialog or the document throws reaches the caller.
    static QCoro::Task<bool> printDocument(QWidget *parent, QString jobName, Layout layout);
    /// Prints the page; true when the dialog reports the job printed.
    static QCoro::Task<bool> printPage(QWidget *boundary, QString title);
    /// Saves the page as PDF; the saved file's path, or "" (nothing to save, cancelled).
    /// Throws when the file cannot be written.
    static QCoro::Task<QString> savePdf(QWidget *boundary, QString title);
    /// The desktop shell's page output: `savePdf` when `save`, else `printPage`.
    static QCoro::Task<QString> output(QWidget *boundary, QString title, bool save);

    /// The page captured at 2x under its header band, as PNG; empty without a shown boundary.
    [[nodiscard]] static QByteArray capture(QWidget *boundary, const QString &title);
    /// `image` with a 68 px header band above it showing `header` in one line.
    [[nodiscard]] static QImage withHeader(const QImage &image, const QString &header);
    /// A one-page PDF showing the picture centred and scaled to fit. Without a format: A4,
    /// landscape when `pageSize` is wider than high, 1 cm margins; Creator "BRISEL Desktop".
    [[nodiscard]] static QByteArray
    pdfFromPng(const QByteArray &png, QSizeF pageSize, const QString &title,
               const std::optional<QPageLayout> &pageFormat = std::nullopt);

    /// "BRISEL · <title> · YYYY-MM-DD HH:MM" (the title left out when blank).
    [[nodiscard]] static QString header(const QString &title,
                                        const QDateTime &now = QDateTime::currentDateTime());
    /// "BRISEL-<title>-YYYYMMDD-HHMM.pdf" with unsafe characters made spaces and the title cut
    /// to 60 characters; "BRISEL-YYYYMMDD-HHMM.pdf" without a title.
    [[nodiscard]] static QString fileName(const QString &title,
                                          const QDateTime &now = QDateTime::currentDateTime());

    /// Replaces the print dialog (tests); an empty function restores the system one.
    static void setPrintDialog(PrintDialog dialog);
};
