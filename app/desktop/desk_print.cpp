/*
 * Prints a desktop page or saves it as a PDF. A screen can register functions that produce its own
 * document; a page without one is captured as a picture, given a header band and fitted onto a PDF
 * page. Printing hands the dialog a layout function that is called with the chosen page format,
 * while saving builds the bytes first and then asks where to put them. The registry and the
 * replaceable print dialog are shared by the whole process and have no locking, so they belong to
 * the UI thread.
 */
#include "desktop/desk_print.h"

#include "desktop/desktop_type.h"
#include "ui/kit/save_bytes.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/roles.h"
#include "viewers/platform_print.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QWidget>

#include <stdexcept>
#include <vector>

namespace {

// Points in a centimetre (72 / 2.54), since the page layouts here are set up in points.
constexpr double kPrintCm = 28.3465;
constexpr int kBandHeight = 68;

// The key is only compared, never dereferenced, because it may outlive its widget; anything that
// touches the widget goes through the QPointer, which turns null.
struct PrintDocument {
    QPointer<QWidget> screen;
    const QWidget *key = nullptr; // identity, also after the screen is gone
    KDeskPrint::Build build;
    KDeskPrint::Layout layout;
};

std::vector<PrintDocument> &documents()
{
    static std::vector<PrintDocument> registry;
    return registry;
}

// An empty function here means the system dialog.
KDeskPrint::PrintDialog &printDialogSeam()
{
    static KDeskPrint::PrintDialog dialog;
    return dialog;
}

// A widget counts as inside itself, so a screen that is the boundary matches too.
bool inside(const QWidget *widget, const QWidget *ancestor)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

QMarginsF atLeastOneCm(const QMarginsF &m)
{
    return {std::max(m.left(), kPrintCm), std::max(m.top(), kPrintCm),
            std::max(m.right(), kPrintCm), std::max(m.bottom(), kPrintCm)};
}

/// The system print dialog, in A4 with 2 cm margins at first.
QCoro::Task<bool> systemPrintDialog(QWidget *parent, QString jobName, KDeskPrint::Layout layout)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    // The painter's origin is then the paper's corner, not the margins' corner; margins reach the
    // content through the page layout handed to the layout function below.
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(2 * kPrintCm, 2 * kPrintCm, 2 * kPrintCm, 2 * kPrintCm), QPageLayout::Point));
    QCoro::Task<bool> choosing =
        DadiPlatformPrint::choosePrinter(parent, printer, QStringLiteral("desk-print-dialog"));
    const bool chosen = co_await std::move(choosing);
    if (!chosen)
        co_return false;
    // Laid out only after the choice, so the PDF follows the paper and margins picked in the
    // dialog and a cancelled dialog costs no rendering.
    const QByteArray pdf = layout(printer->pageLayout());
    DadiPlatformPrint::paint(*printer, pdf);
    co_return true;
}

QString stamp(const QDateTime &now, const char *format)
{
    return now.toString(QString::fromLatin1(format));
}

} // namespace

// Registering a screen again replaces its functions but keeps its place in the order. Setting the
// QPointer anew matters when a new widget has the address of one that is gone: the key matches,
// but the old pointer is null.
void KDeskPrint::registerDocument(QWidget *screen, Build build, Layout layout)
{
    auto &registry = documents();
    for (PrintDocument &entry : registry) {
        if (entry.key == screen) {
            entry.screen = screen;
            entry.build = std::move(build);
            entry.layout = std::move(layout);
            return;
        }
    }
    registry.push_back({screen, screen, std::move(build), std::move(layout)});
}

void KDeskPrint::unregisterDocument(QWidget *screen)
{
    auto &registry = documents();
    // Matching by key works even when the QPointer is already null, as it can be while the screen
    // is being destroyed.
    std::erase_if(registry, [screen](const PrintDocument &entry) { return entry.key == screen; });
}

namespace {

// The result points into the registry's vector and holds only until the next registration or
// removal, so callers must copy what they need before they await.
const PrintDocument *findDocument(const QWidget *boundary)
{
    if (!boundary)
        return nullptr;
    const auto &registry = documents();
    // Searched from the newest entry back, so of several matching screens under the boundary the
    // one registered last wins. Destroyed screens and those not topmost are passed over.
    for (auto it = registry.rbegin(); it != registry.rend(); ++it) {
        const QWidget *screen = it->screen.data();
        if (!screen || !inside(screen, boundary) || !kIsTopmost(screen))
            continue;
        return &*it;
    }
    return nullptr;
}

} // namespace

KDeskPrint::Build KDeskPrint::documentFor(const QWidget *boundary)
{
    const PrintDocument *doc = findDocument(boundary);
    return doc ? doc->build : Build();
}

QCoro::Task<bool> KDeskPrint::printDocument(QWidget *parent, QString jobName, Layout layout)
{
    // The local copy keeps the function alive while its task is suspended, even if setPrintDialog
    // replaces the shared one meanwhile.
    PrintDialog dialog = printDialogSeam() ? printDialogSeam() : PrintDialog(systemPrintDialog);
    QCoro::Task<bool> running = dialog(parent, std::move(jobName), std::move(layout));
    const bool printed = co_await std::move(running);
    co_return printed;
}

QCoro::Task<bool> KDeskPrint::printPage(QWidget *boundary, QString title)
{
    const QString job = fileName(title);
    PrintDialog dialog = printDialogSeam() ? printDialogSeam() : PrintDialog(systemPrintDialog);
    if (const PrintDocument *doc = findDocument(boundary)) {
        // Copied out of the registry before the await, since the screen may unregister while the
        // dialog is open.
        Layout layout = doc->layout;
        const bool printed = co_await dialog(boundary, job, std::move(layout));
        co_return printed;
    }
    // Taken before the dialog opens, so the picture shows the page as it was when printing was
    // asked for. A null, hidden or empty page gives no picture, and then no dialog appears.
    const QByteArray png = capture(boundary, title);
    if (png.isEmpty())
        co_return false;
    const QSizeF size = boundary->size();
    // Captures values and not the widget, because it runs after the dialog, when the page may be
    // gone.
    Layout fromPicture = [png, size, title](const QPageLayout &format) {
        return pdfFromPng(png, size, title, format);
    };
    const bool printed = co_await dialog(boundary, job, std::move(fromPicture));
    co_return printed;
}

QCoro::Task<QString> KDeskPrint::savePdf(QWidget *boundary, QString title)
{
    QByteArray bytes;
    // A registered document takes precedence; only without one is the page captured, its
    // proportions then choosing portrait or landscape.
    if (const Build build = documentFor(boundary)) {
        bytes = build();
    } else {
        const QByteArray png = capture(boundary, title);
        if (!png.isEmpty())
            bytes = pdfFromPng(png, boundary->size(), title);
    }
    if (bytes.isEmpty())
        co_return QString();
    const KSaveResult saved = co_await kSaveBytesTo(boundary, QStringLiteral("desk-save-pdf"),
                                                    fileName(title), std::move(bytes));
    // Only a failed write throws, which reaches whoever awaits this task; other outcomes return
    // the path they carry.
    if (saved.outcome == KSaveOutcome::Failed)
        throw std::runtime_error(("could not write " + saved.path).toStdString());
    co_return saved.path;
}

QCoro::Task<QString> KDeskPrint::output(QWidget *boundary, QString title, bool save)
{
    QPointer<QWidget> page(boundary);
    if (save) {
        const QString path = co_await savePdf(page.data(), title);
        co_return path;
    }
    const bool printed = co_await printPage(page.data(), title);
    Q_UNUSED(printed);
    // Printing gives an empty path whether or not anything was printed, so callers cannot tell a
    // cancelled dialog from this result.
    co_return QString();
}

QByteArray KDeskPrint::capture(QWidget *boundary, const QString &title)
{
    if (!boundary || !boundary->isVisible() || boundary->size().isEmpty())
        return {};
    // Twice the widget's size for a sharper print: a page of 800 × 600 becomes 1600 × 1200 pixels
    // before the header is added.
    QImage shot(boundary->size() * 2, QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::white);
    {
        // The block ends the painter before the picture is read below.
        QPainter painter(&shot);
        painter.scale(2, 2);
        boundary->render(&painter, QPoint(), QRegion(),
                         QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    QImage banded = withHeader(shot, header(title));
    // The banded copy holds everything now; letting go of the first picture frees its four bytes a
    // pixel before the encoding starts.
    shot = QImage();
    // Drawn on white, the picture is opaque: without its alpha channel the PNG has three bytes
    // a pixel, a quarter less to filter and compress.
    banded.convertTo(QImage::Format_RGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG only carries the picture to the PDF, which reads it back: zlib's fastest level
    // (Qt's PNG quality 80) keeps every pixel for a few per cent more bytes in two thirds of
    // the time.
    if (!banded.save(&buffer, "PNG", 80))
        throw std::runtime_error("the page picture could not be encoded");
    return png;
}

QImage KDeskPrint::withHeader(const QImage &image, const QString &header)
{
    const int w = image.width();
    QImage out(w, image.height() + kBandHeight, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter painter(&out);
    QFont font = painter.font();
    font.setPixelSize(desktop_type::kWithHeaderPx);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(KTone::kSlate800);
    // Leaves 24 pixels on either side; the lower bound keeps the width positive for pictures of 48
    // pixels or less.
    const double room = std::max(1, w - 48);
    const QString line = QFontMetricsF(font).elidedText(header, Qt::ElideRight, room);
    painter.drawText(QRectF(24, 0, room, kBandHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
    // The rule fills rows 66 and 67, the last two of the band, and the picture follows directly at
    // 68.
    painter.fillRect(QRect(0, 66, w, 2), KRole::kBorder);
    painter.drawImage(QPoint(0, kBandHeight), image);
    return out;
}

QByteArray KDeskPrint::pdfFromPng(const QByteArray &png, QSizeF pageSize, const QString &title,
                                  const std::optional<QPageLayout> &pageFormat)
{
    QImage picture;
    if (!picture.loadFromData(png, "PNG"))
        throw std::runtime_error("the page picture could not be read");
    // A given format keeps its paper and orientation, with margins of at least 1 cm. Without one
    // the page is A4, landscape only when wider than high, so a square page stays portrait.
    const QPageLayout layout =
        pageFormat
            ? QPageLayout(pageFormat->pageSize(), pageFormat->orientation(),
                          atLeastOneCm(pageFormat->margins(QPageLayout::Point)), QPageLayout::Point)
            : QPageLayout(QPageSize(QPageSize::A4),
                          pageSize.width() > pageSize.height() ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait,
                          QMarginsF(kPrintCm, kPrintCm, kPrintCm, kPrintCm), QPageLayout::Point);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Must come before the area is measured, as the pixel size of the paint rectangle depends on
    // the resolution.
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("BRISEL Desktop"));
    writer.setTitle(title);
    if (!writer.setPageLayout(layout))
        throw std::runtime_error("the page format is not usable");
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error("the PDF could not be started");
    const QRectF area(QPointF(0, 0), QSizeF(layout.paintRectPixels(writer.resolution()).size()));
    // Fits the whole picture without distortion and centres it. On landscape A4 with 1 cm margins
    // the area is about 3272 × 2243; a picture of 1600 × 1268 is limited by height, becomes about
    // 2830 wide and starts some 221 from the left.
    QSizeF fitted = QSizeF(picture.size()).scaled(area.size(), Qt::KeepAspectRatio);
    const QRectF target(area.x() + (area.width() - fitted.width()) / 2,
                        area.y() + (area.height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    // Ending the painter writes the closing part of the PDF into the buffer, so it has to happen
    // before the bytes are returned.
    if (!painter.end())
        throw std::runtime_error("the PDF could not be finished");
    return bytes;
}

QString KDeskPrint::header(const QString &title, const QDateTime &now)
{
    QStringList parts{QStringLiteral("BRISEL")};
    const QString t = title.trimmed();
    if (!t.isEmpty())
        parts << t;
    parts << stamp(now, "yyyy-MM-dd HH:mm");
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString KDeskPrint::fileName(const QString &title, const QDateTime &now)
{
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x{0000}-\\x{001F}]"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString t = title;
    // Forbidden characters become blanks first, so that the next step can merge them with their
    // neighbours: "A/B: C" ends as "A B C".
    t.replace(unsafe, QStringLiteral(" "));
    t = t.replace(blanks, QStringLiteral(" ")).trimmed();
    QString stem = QStringLiteral("BRISEL");
    // Trimmed again after the cut, which may fall right behind a blank. A title with nothing left
    // adds no part of its own.
    if (!t.isEmpty())
        stem += QLatin1Char('-') + (t.size() > 60 ? t.left(60).trimmed() : t);
    // The time stops at minutes, so the same title gives the same name twice within one minute.
    return stem + QLatin1Char('-') + stamp(now, "yyyyMMdd") + QLatin1Char('-') +
           stamp(now, "HHmm") + QStringLiteral(".pdf");
}

void KDeskPrint::setPrintDialog(PrintDialog dialog)
{
    printDialogSeam() = std::move(dialog);
}
