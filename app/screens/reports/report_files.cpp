/*
 * Draws one attachment of a report as a tappable row and turns attachments into items for the
 * document viewer. A tap on a row, or on a widget set up by reportAttachmentTap, goes to
 * openReportAttachment, which asks reportAttachmentItems for the items and pushes a viewer screen
 * when there is at least one. On the way, readAttachment settles names, addresses and kind, and
 * each item gets a loader that fetches its bytes when called. The row's measuring and painting
 * share nameLines and the two font methods, so changes to the layout must be made in both.
 */
#include "screens/reports/report_files.h"

#include "core/config.h"
#include "core/file_picker.h"
#include "core/media.h"
#include "core/session.h"
#include "l10n/s.h"
#include "screens/reports/report_common.h"
#include "screens/reports/reports_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/record_row.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/theme.h"
#include "viewers/file_viewer_screen.h"
#include "viewers/viewer_sources.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

constexpr int kRowPadH = 12;
constexpr int kRowPadV = 10;
constexpr int kRowIcon = 22;
constexpr int kRowEye = 18;

QString sizeLineOf(const ReportAttachment &file)
{
    return file.sizeNumber ? fmtSize(*file.sizeNumber) : file.sizeText;
}

} // namespace

// m_name, m_size and m_opens are built from m_file, not from the moved-from parameter. This relies
// on m_file being declared first in the class, since members are initialised in declaration order.
RFileRow::RFileRow(ReportAttachment file, QWidget *parent)
    : KTappable(parent), m_file(std::move(file)), m_name(m_file.name), m_size(sizeLineOf(m_file)),
      m_opens(m_file.available())
{
    setObjectName(QStringLiteral("report-file-row"));
    setAccessibleName(m_name);
    setTappable(m_opens);
    setCursor(m_opens ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &KTappable::clicked, this, [this] {
        if (m_opens)
            openReportAttachment(this, m_file);
    });
    // The fonts are made anew on each use, so a change of text scale needs no stored font
    // replaced, just a new height from the layout and a repaint.
    KKitStyle::followTextScale(this, [this] {
        updateGeometry();
        update();
    });
}

QFont RFileRow::nameFont() const
{
    return KKitStyle::font(reports_type::kNameFontPx, QFont::DemiBold);
}

QFont RFileRow::sizeFont() const
{
    return KKitStyle::font(reports_type::kSizeFontPx);
}

QStringList RFileRow::nameLines(int width) const
{
    // Takes off both paddings, the icon, the eye and a gap of 10 beside each: 24 + 22 + 10 + 18 +
    // 10 = 84, so a row 260 wide leaves 176 for the name. paintEvent reaches the same width by its
    // own sum.
    const int text = width - 2 * kRowPadH - kRowIcon - 10 - kRowEye - 10;
    // The floor of 10 keeps the width positive in a very narrow row: 80 wide would otherwise give
    // -4.
    return KRecordRowPaint::elidedLines(m_name, nameFont(), std::max(10, text), 2);
}

int RFileRow::heightForWidth(int width) const
{
    // One line is reserved even if the name yields none. With line spacings of 18 and 15, a
    // two-line name and a size give 36 + 2 + 15 = 53, and a row height of 73.
    const int lines = std::max<int>(1, int(nameLines(width).size()));
    int text = lines * QFontMetrics(nameFont()).lineSpacing();
    if (!m_size.isEmpty())
        text += 2 + QFontMetrics(sizeFont()).lineSpacing();
    return 2 * kRowPadV + std::max(kRowIcon, text);
}

QSize RFileRow::sizeHint() const
{
    // Before layout the widget's own width says little, so the hint assumes at least 260 and
    // derives the height from that.
    const int width = std::max(260, this->width());
    return {width, heightForWidth(width)};
}

void RFileRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel border on whole pixels and keeps it inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(KTheme::kCardBorder, 1));
    p.setBrush(KTheme::kPanelHeader);
    p.drawRoundedRect(box, 10, 10);
    // Painted after the background and before the icon and text, so that the feedback does not
    // cover them.
    paintFeedback(p);

    const QPixmap icon =
        KIcons::pixmap(fileIconName(m_name), kRowIcon, KTheme::kChosen, devicePixelRatioF());
    p.drawPixmap(QPointF(kRowPadH, (height() - kRowIcon) / 2.0), icon);
    const QPixmap eye =
        KLucide::pixmap(QStringLiteral("eye"), kRowEye, KTheme::kIconMuted, devicePixelRatioF());
    p.drawPixmap(QPointF(width() - kRowPadH - kRowEye, (height() - kRowEye) / 2.0), eye);

    const QStringList lines = nameLines(width());
    const QFontMetrics nameMetrics(nameFont());
    const QFontMetrics sizeMetrics(sizeFont());
    int text = int(lines.size()) * nameMetrics.lineSpacing();
    if (!m_size.isEmpty())
        text += 2 + sizeMetrics.lineSpacing();
    const int left = kRowPadH + kRowIcon + 10;
    const int textWidth = width() - left - kRowEye - 10 - kRowPadH;
    // Centres the name and size as one block, so a row given more height than it asked for stays
    // balanced.
    int y = (height() - text) / 2;
    p.setFont(nameFont());
    p.setPen(KTheme::kText);
    for (const QString &line : lines) {
        p.drawText(QRect(left, y, textWidth, nameMetrics.lineSpacing()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += nameMetrics.lineSpacing();
    }
    if (!m_size.isEmpty()) {
        p.setFont(sizeFont());
        p.setPen(KTheme::kHint);
        p.drawText(QRect(left, y + 2, textWidth, sizeMetrics.lineSpacing()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   sizeMetrics.elidedText(m_size, Qt::ElideRight, textWidth));
    }
}

// ---- Opening attachments

namespace {

struct AttachmentRead {
    QString name;
    QString nativeUrl;
    QString webUrl;
    QString nativePdfUrl;
    QString webPdfUrl;
    qint64 size = 0;
    bool picture = false;
    std::optional<KFileKind> kind;
};

AttachmentRead readAttachment(const ReportAttachment &a)
{
    AttachmentRead r;
    r.name = a.name;
    r.nativeUrl = a.nativeUrl;
    r.webUrl = kview::_abs(a.url);
    r.nativePdfUrl = a.nativePdfUrl;
    r.webPdfUrl = kview::_abs(a.pdfUrl);
    r.size = a.bytes();
    // Any one of the flag, the viewer hint or the file name is enough to make a picture, and a
    // picture wins over the PDF marks. With neither, kind stays empty and the plan carries no
    // kind.
    r.picture = a.isImage || a.viewer == u"image" || viewerKindOf(r.name) == KFileKind::image;
    if (r.picture)
        r.kind = KFileKind::image;
    else if (a.isPdf || a.viewer == u"pdf")
        r.kind = KFileKind::pdf;
    return r;
}

KViewerItem::Prepare planOf(std::optional<KFileKind> kind, QString webUrl)
{
    // The captures live in the lambda object, not in the coroutine frame. That holds here because
    // the body has no co_await and finishes within the call; a suspension added later would need
    // its own copies.
    return [kind, webUrl]() -> QCoro::Task<KViewerPlan> {
        KViewerPlan plan;
        plan.kind = kind;
        plan.webUrl = webUrl;
        co_return plan;
    };
}

/// A picture with only a web address comes through the media endpoint when that address is
/// one of the workspace's uploads; its credentials go only to the workspace's own host.
QCoro::Task<QByteArray> fetchPicture(QString webUrl)
{
    const KMedia::Source source = KMedia::of(webUrl);
    // Both conditions must hold for the headers to be sent; otherwise the original address goes
    // through the general fetch without them.
    if (!source.headers.isEmpty() && viewerOwnHost(source.url)) {
        const KViewerFetch fetch = viewerFetch();
        QByteArray bytes = co_await fetch(source.url, source.headers);
        co_return bytes;
    }
    QByteArray bytes = co_await viewerFetchUrl(webUrl);
    co_return bytes;
}

} // namespace

QString reportPdfName(const QString &name)
{
    // "plan.docx" becomes "plan.pdf" and "README" becomes "README.pdf". A dot at the very end does
    // not count as starting an extension, so it stays in the stem.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= 0 && dot < name.size() - 1 ? name.left(dot) : name;
    return stem + QStringLiteral(".pdf");
}

QList<KViewerItem> reportAttachmentItems(const ReportAttachment &attachment)
{
    const AttachmentRead a = readAttachment(attachment);
    const QString main = a.nativeUrl.isEmpty() ? a.webUrl : a.nativeUrl;
    const QString pdf = a.nativePdfUrl.isEmpty() ? a.webPdfUrl : a.nativePdfUrl;
    QList<KViewerItem> items;
    if (!pdf.isEmpty()) {
        // The plan gets the web address of the PDF even when the bytes come from the native one.
        // The size is left out, as the known one belongs to the original file.
        items.append(KViewerItem([pdf] { return viewerFetchUrl(pdf); }, reportPdfName(a.name),
                                 {.prepare = planOf(KFileKind::pdf, a.webPdfUrl)}));
    }
    if (!main.isEmpty()) {
        KViewerItem::Loader loader;
        // Here main equals the web address, and a picture takes the route that can add media
        // headers. With a native address, pictures load like other files.
        if (a.nativeUrl.isEmpty() && a.picture) {
            loader = [web = a.webUrl] { return fetchPicture(web); };
        } else {
            loader = [main] { return viewerFetchUrl(main); };
        }
        items.append(KViewerItem(std::move(loader), a.name,
                                 {.prepare = planOf(a.kind, a.webUrl), .size = a.size}));
    }
    return items;
}

void openReportAttachment(QWidget *context, const ReportAttachment &attachment)
{
    Q_UNUSED(context);
    QList<KViewerItem> items = reportAttachmentItems(attachment);
    if (items.isEmpty())
        return;
    kPushViewerOnRoot(new KFileViewerScreen(std::move(items), 0, std::nullopt, QString()));
}

void reportAttachmentTap(KTappable *tap, ReportAttachment attachment)
{
    const bool opens = attachment.available();
    tap->setTappable(opens);
    if (opens)
        tap->setCursor(Qt::PointingHandCursor);
    // The lambda keeps its own copy of the attachment, and with tap as context the connection ends
    // when tap is destroyed.
    QObject::connect(tap, &QAbstractButton::clicked, tap, [tap, attachment] {
        if (attachment.available())
            openReportAttachment(tap, attachment);
    });
}
