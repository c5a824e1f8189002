/*
 * Fetches one uploaded drawing, has it parsed off the UI thread and lays out a title, a detail
 * line and a white sheet with the result. The loading coroutine and the layout callback meet only
 * in two members, the drawing and the notice: loading fills them, then asks the frame to rebuild,
 * and the layout reads them. With neither set the page counts as still reading. Each ending of the
 * load that finds the page alive rebuilds first and signals after, so a listener acts once the new
 * content has been requested.
 */
#include "kits/tv_frame/drawing_check_page.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "kits/tv_frame/check_page.h"
#include "kits/tv_frame/dxf_view.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_frame/tv_frame_style.h"
#include "l10n/failure_text.h"
#include "ui/kit/panes.h"

#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsWidget>
#include <QPainter>
#include <QVBoxLayout>

#include <QCoro/QCoroFuture>

namespace {

/// The white sheet the drawing lies on.
class DrawingSheet final : public QGraphicsRectItem {
public:
    DrawingSheet(const QRectF &box, QGraphicsItem *parent) : QGraphicsRectItem(box, parent) {}

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        // The border is centred on the edge of rect(), so half a pixel falls outside it. The
        // item's own default pen, also 1 wide, already counts that in boundingRect(); a wider pen
        // here would need a larger box.
        painter->setPen(QPen(QColor(tv_frame_style::kDrawingSheetPaintLavender), 1));
        painter->setBrush(Qt::white);
        painter->drawRoundedRect(rect(), 14, 14);
    }
};

} // namespace

VaduDrawingCheckPage::VaduDrawingCheckPage(QString upload, QWidget *parent)
    : QWidget(parent), m_frame(new VaduFrame(this)), m_upload(std::move(upload))
{
    setObjectName(QStringLiteral("tv-drawing-check"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new KAppBar(QStringLiteral("TV kit · drawing"), this));
    layout->addWidget(m_frame, 1);
    m_frame->setBackground(QColor(tv_frame_style::kVaduDrawingCheckPageBlack));
    m_frame->setBuilder(
        [this](QGraphicsWidget *root, const VaduMetrics &metrics) { build(root, metrics); });
    // Started last, because load() ends in a rebuild that needs the builder installed above.
    kDetach(load(m_upload), QStringLiteral("reading the check drawing"));
}

QCoro::Task<> VaduDrawingCheckPage::load(QString upload)
{
    // The page can be destroyed while the coroutine is suspended, so `self` is tested after every
    // co_await before a member is touched.
    QPointer<VaduDrawingCheckPage> self(this);
    QByteArray bytes;
    try {
        QCoro::Task<QByteArray> fetch = KApi::instance().getAttachmentBytes(
            KConfig::media(), kjson::Object{{"u", upload.toStdString()}});
        bytes = co_await std::move(fetch);
    } catch (const KApiError &error) {
        if (!self)
            co_return;
        m_notice = kFailureText(error);
        m_frame->rebuild();
        Q_EMIT settled();
        co_return;
    }
    if (!self)
        co_return;
    QFuture<VaduDxfDrawing> reading = vaduParseDxfAsync(std::move(bytes));
    VaduDxfDrawing drawing = co_await reading;
    if (!self)
        co_return;
    m_drawing = std::make_shared<const VaduDxfDrawing>(std::move(drawing));
    // An empty drawing is still kept, so the detail line shows its counts while the sheet shows
    // the notice.
    if (m_drawing->isEmpty())
        m_notice = QStringLiteral("No preview");
    m_frame->rebuild();
    Q_EMIT settled();
}

void VaduDrawingCheckPage::build(QGraphicsWidget *root, const VaduMetrics &m)
{
    const qreal pad = m.padX() * 2;
    auto *title = vaduCheckText(QFileInfo(m_upload).fileName(), m.h2(), 800, Qt::white, root);
    title->setPos(pad, pad);
    QString detail;
    if (m_drawing) {
        detail = QStringLiteral("%1 paths · %2 points · %3 texts · %4 × %5")
                     .arg(m_drawing->paths().size())
                     .arg(m_drawing->pointCount())
                     .arg(m_drawing->texts().size())
                     .arg(m_drawing->bounds().width(), 0, 'f', 1)
                     .arg(m_drawing->bounds().height(), 0, 'f', 1);
    } else if (m_notice.isEmpty()) {
        detail = QStringLiteral("Reading…");
    }
    auto *line =
        vaduCheckText(detail, m.fsS(), 400,
                      QColor(tv_frame_style::kVaduDrawingCheckPageBuildLineLightSlateGray), root);
    line->setPos(pad, pad + m.h2() * 1.5);

    // With pad 40, h2 30 and fsS 15 the detail line sits at 85 and the sheet starts at 40 + 45 +
    // 30 = 115.
    const qreal top = pad + m.h2() * 1.5 + m.fsS() * 2;
    const QRectF box(pad, top, m.w - 2 * pad, m.h - top - pad);
    auto *sheet = new DrawingSheet(box, root);
    if (!m_notice.isEmpty()) {
        auto *notice =
            vaduCheckText(m_notice, m.fs(), 600,
                          QColor(tv_frame_style::kVaduDrawingCheckPageBuildNoticeSlateGray), sheet);
        // The sheet item itself stays at (0, 0) and only its rectangle is offset, so children are
        // placed in the same coordinates as `box`.
        notice->setPos(box.center() - notice->boundingRect().center());
    }
    if (m_drawing && !m_drawing->isEmpty()) {
        m_view = new VaduDxfView(m_drawing, box.size(), sheet);
        m_view->setPos(box.topLeft());
    }
}
