/*
 * Prints a PDF through the desktop's print dialog, or through a replacement function when one is
 * set. The dialog path builds a printer, awaits the user's choice, then paints synchronously, so
 * the calling thread is busy until the last page is drawn. A cancelled dialog gives false; an
 * unreadable document or a printer that does not start throws out of the awaited task.
 */
#include "viewers/platform_print.h"

#include "ui/modules/pdf_document.h"

#include <QBuffer>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <QCoro/QCoroSignal>

#include <memory>
#include <stdexcept>

namespace {

DadiPlatformPrint::Print &platformPrintSeam()
{
    static DadiPlatformPrint::Print seam;
    return seam;
}

QCoro::Task<bool> platformPrintWithDialog(QWidget *parent, QByteArray pdf, QString jobName)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    // Puts the painter's origin at the paper's corner, not inside the margins; `paint` places
    // pages by the full sheet and relies on it.
    printer->setFullPage(true);
    QCoro::Task<bool> choosing =
        DadiPlatformPrint::choosePrinter(parent, printer, QStringLiteral("platform-print-dialog"));
    const bool chosen = co_await std::move(choosing);
    if (!chosen)
        co_return false;
    DadiPlatformPrint::paint(*printer, pdf);
    co_return true;
}

} // namespace

QCoro::Task<bool> DadiPlatformPrint::print(QWidget *parent, QByteArray pdf, QString jobName)
{
    // A copy, so the function stays alive through the wait even if `setPrint` replaces it
    // meanwhile.
    const Print seam = platformPrintSeam();
    if (seam)
        co_return co_await seam(parent, std::move(pdf), std::move(jobName));
    co_return co_await platformPrintWithDialog(parent, std::move(pdf), std::move(jobName));
}

QCoro::Task<bool> DadiPlatformPrint::choosePrinter(QWidget *parent,
                                                   std::shared_ptr<QPrinter> printer,
                                                   QString objectName)
{
    QPointer<QPrintDialog> dialog =
        new QPrintDialog(printer.get(), parent ? parent->window() : nullptr);
    dialog->setObjectName(objectName);
    dialog->open();
    QPrintDialog *watched = dialog.data();
    const std::optional<int> result = co_await qCoro(watched, &QDialog::finished);
    // The dialog is a child of the window and may have gone with it; the guarded pointer is then
    // null.
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

void DadiPlatformPrint::setPrint(Print print)
{
    platformPrintSeam() = std::move(print);
}

void DadiPlatformPrint::paint(QPrinter &printer, const QByteArray &pdf)
{
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    KPdfDocument document;
    if (!document.object())
        throw std::runtime_error("the PDF module is not installed");
    document.load(&buffer);
    if (document.status() != KPdfStatus::Ready || document.pageCount() == 0)
        throw std::runtime_error("the document has no page to print");
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("the printer could not be started");
    const QRect sheet = printer.pageLayout().fullRectPixels(printer.resolution());
    for (int i = 0; i < document.pageCount(); ++i) {
        // Starting the painter already opened the first sheet; a new page here for index 0 would
        // leave it blank.
        if (i > 0)
            printer.newPage();
        const QSizeF points = document.pagePointSize(i);
        QSize size = sheet.size();
        // A 500 × 500 page on a 5000 × 7000 sheet becomes 5000 × 5000, placed 1000 pixels down. A
        // page without a usable size fills the sheet.
        if (points.width() > 0 && points.height() > 0)
            size = points.scaled(QSizeF(sheet.size()), Qt::KeepAspectRatio).toSize();
        const QImage page = document.render(i, size);
        const QRect target(sheet.x() + (sheet.width() - size.width()) / 2,
                           sheet.y() + (sheet.height() - size.height()) / 2, size.width(),
                           size.height());
        painter.drawImage(target, page);
    }
    painter.end();
}
