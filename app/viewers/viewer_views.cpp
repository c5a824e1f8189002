/*
 * Builds the widgets that show one file: a zoomable picture, a pager, PDF pages, numbered text,
 * audio and video, an archive listing, and a pane for files without a view of their own. The
 * loading views follow one pattern: a waiting pane goes up first, a future or coroutine does the
 * work, `replaceContent` swaps the result in and a signal tells the owner. PDF pages and video
 * frames are drawn by the same zoom box, and the PDF view puts its boxes into the pager.
 * Coroutines check a guard pointer after a wait, because the view may have been deleted meanwhile.
 */
#include "viewers/viewer_views.h"

#include "viewers/viewer_layout.h"

#include "viewers/file_viewer_screen.h"
#include "viewers/viewer_controls.h"

#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/mono_font.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "viewers/viewers_type.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <cmath>

namespace {

QToolButton *viewIconButton(const QString &icon, const QString &tip, const QString &key,
                            const QColor &color)
{
    auto *button = new QToolButton;
    button->setObjectName(key);
    button->setIcon(KIcons::named(icon, color));
    button->setIconSize(QSize(24, 24));
    // Qt tooltips interpret markup, so the text is escaped here; the accessible name is plain text
    // and takes it unescaped.
    button->setToolTip(tip.toHtmlEscaped());
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

using kvw::bareColumn;
using kvw::fillBackground;
using kvw::replaceContent;
using kvw::viewLabel;

} // namespace

// --- Zoom box -------------------------------------------------------------------------------

KZoomBox::KZoomBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("viewer-zoom"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(40, 40);
}

KZoomBox::~KZoomBox() = default;

void KZoomBox::setImage(QImage image)
{
    // A null picture is ignored and the last one stays, so a page or frame that fails to decode
    // does not blank the box.
    if (image.isNull())
        return;
    m_image = std::move(image);
    // The scaled copy has to go with the old picture: `paintEvent` compares only its size, and a
    // new picture fitted to the same size would otherwise show the old pixels.
    m_scaled = QImage();
    update();
}

bool KZoomBox::setSvg(const QByteArray &svg)
{
    // The renderer is tested before it replaces the current one, so a false return leaves the box
    // as it was. An empty default size is refused too, because `contentRect` needs a proportion to
    // fit. Once set, the drawing takes precedence over a raster picture when painting.
    auto renderer = std::make_unique<QSvgRenderer>(svg);
    if (!renderer->isValid() || renderer->defaultSize().isEmpty())
        return false;
    m_svg = std::move(renderer);
    update();
    return true;
}

// A positive aspect overrides the natural proportion of the drawing or picture in `contentRect`.
// With neither of them set yet, it makes `paintEvent` fill a black rectangle of that shape. Zero
// or less gives the choice back to the content.
void KZoomBox::setAspect(double aspect)
{
    m_aspect = aspect;
    update();
}

double KZoomBox::scale() const
{
    // The zoom is the longer of the two transformed unit axes, so panning does not affect it: a
    // transform of scale 2.5 moved by any distance still reads 2.5.
    return std::max(std::hypot(m_transform.m11(), m_transform.m12()),
                    std::hypot(m_transform.m21(), m_transform.m22()));
}

void KZoomBox::setTransform(const QTransform &transform)
{
    m_transform = transform;
    update();
}

void KZoomBox::doubleTap(QPointF pos)
{
    // The small tolerance above 1 keeps rounding left over from wheel steps from counting as
    // zoomed in.
    if (scale() > 1.01)
        m_transform = QTransform();
    else
        m_transform = QTransform().translate(-1.5 * pos.x(), -1.5 * pos.y()).scale(2.5, 2.5);
    update();
}

QRectF KZoomBox::contentRect() const
{
    // The result is in widget coordinates before `m_transform` is applied. Only the proportion of
    // `natural` matters, so the 1000 is an arbitrary height. In a 212 by 112 box the area is 200
    // by 100; an aspect of 16:9 fits as about 177.8 by 100, centred on (106, 56). An empty result
    // tells `paintEvent` to draw nothing.
    const QRectF area = QRectF(rect()).adjusted(6, 6, -6, -6);
    QSizeF natural;
    if (m_aspect > 0)
        natural = QSizeF(m_aspect * 1000, 1000);
    else if (m_svg)
        natural = m_svg->defaultSize();
    else
        natural = m_image.size();
    if (natural.isEmpty() || area.isEmpty())
        return {};
    const QSizeF fitted = natural.scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

void KZoomBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF target = contentRect();
    if (target.isEmpty())
        return;
    p.setTransform(m_transform);
    if (m_svg) {
        m_svg->render(&p, target);
    } else if (!m_image.isNull()) {
        // The picture is fitted once more inside the target, since an aspect set by `setAspect`
        // can differ from the picture's own; it is then centred with bars instead of being
        // stretched.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(target.size(), Qt::KeepAspectRatio);
        const QRectF place(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2),
                           fitted);
        if (m_transform.isIdentity()) {
            // Unzoomed, the picture is scaled once per size rather than on every paint.
            const QSize pixels = (fitted * devicePixelRatioF()).toSize();
            // Sizes are compared in device pixels: at a pixel ratio of 2, a place of 300 by 200
            // needs a copy of 600 by 400. A resize, a move to a screen with another ratio or a
            // cleared copy leads to a new scaling.
            if (m_scaled.size() != pixels)
                m_scaled = m_image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p.drawImage(place, m_scaled);
        } else {
            p.drawImage(place, m_image);
        }
    } else if (m_aspect > 0) {
        p.fillRect(target, Qt::black);
    }
}

void KZoomBox::wheelEvent(QWheelEvent *event)
{
    // One notch of an ordinary wheel is 120 units, so it counts as one step and multiplies the
    // zoom by 1.2. Finer devices give fractions of a step.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    const double current = scale();
    // The limit applies to the resulting zoom, not to the step. At zoom 9 one notch asks for 10.8,
    // gets 10, and the factor becomes about 1.11. The floor of 1e-6 below prevents a division by
    // zero for a collapsed transform.
    const double wanted = std::clamp(current * std::pow(1.2, steps), 0.5, 10.0);
    const double factor = wanted / std::max(current, 1e-6);
    const QPointF at = event->position();
    // Zoom around the pointer: the point under it stays where it is.
    m_transform = m_transform * QTransform().translate(-at.x(), -at.y()) *
                  QTransform().scale(factor, factor) * QTransform().translate(at.x(), at.y());
    update();
    event->accept();
}

void KZoomBox::mousePressEvent(QMouseEvent *event)
{
    m_dragFrom = event->position();
}

void KZoomBox::mouseMoveEvent(QMouseEvent *event)
{
    // Without zoom there is nothing to pan, and ignoring the event passes the move on to the
    // parent widget.
    if (!(event->buttons() & Qt::LeftButton) || scale() <= 1.01) {
        event->ignore();
        return;
    }
    const QPointF delta = event->position() - m_dragFrom;
    // The start point follows the pointer, so a move adds just its own step: x positions 10, 14
    // and 20 pan by 4 and then by 6. The shift is multiplied in after the existing transform, so
    // it is in widget pixels at any zoom.
    m_dragFrom = event->position();
    m_transform = m_transform * QTransform().translate(delta.x(), delta.y());
    update();
}

void KZoomBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    doubleTap(event->position());
}

// --- Paged view -----------------------------------------------------------------------------

KPagedView::KPagedView(int count, Builder builder, ViewerStrings texts, bool more, QWidget *parent)
    : QWidget(parent), m_count(std::max(count, 0)), m_builder(std::move(builder)),
      m_texts(std::move(texts)), m_more(more)
{
    setObjectName(QStringLiteral("viewer-paged"));
    QVBoxLayout *column = bareColumn(this);
    m_stack = new QStackedWidget;
    m_stack->setObjectName(QStringLiteral("viewer-pages"));
    column->addWidget(m_stack, 1);

    m_bar = new QWidget;
    fillBackground(m_bar, KRole::kSurfaceSubtle);
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(8, 4, 8, 4);
    row->addStretch(1);
    auto *prev = viewIconButton(QStringLiteral("chevron_left"), m_texts.t(QStringLiteral("prev")),
                                QStringLiteral("viewer-page-prev"), KRole::kText);
    auto *next = viewIconButton(QStringLiteral("chevron_right"), m_texts.t(QStringLiteral("next")),
                                QStringLiteral("viewer-page-next"), KRole::kText);
    m_label = viewLabel(QString(), KRole::kText, viewers_type::kViewerViewsLabelPx, QFont::Bold);
    m_label->setObjectName(QStringLiteral("viewer-page"));
    m_label->setAlignment(Qt::AlignCenter);
    row->addWidget(prev);
    row->addWidget(m_label);
    row->addWidget(next);
    row->addStretch(1);
    m_prev = prev;
    m_next = next;
    connect(prev, &QToolButton::clicked, this, [this] { setPage(m_page - 1); });
    connect(next, &QToolButton::clicked, this, [this] { setPage(m_page + 1); });
    column->addWidget(m_bar);
    // This comes last because `setPage` ends in `refresh`, which uses the bar, the label and both
    // buttons. It also builds the first page when there is one.
    setPage(0);
}

void KPagedView::setCount(int count, bool more)
{
    m_count = std::max(count, 0);
    m_more = more;
    // The reader stays on the current page while it still exists, otherwise moves to the last one:
    // on page index 4, a new count of 3 leads to index 2. Pages already built are kept, so their
    // zoom survives a growing count.
    setPage(std::clamp(m_page, 0, std::max(m_count - 1, 0)));
}

void KPagedView::setPage(int index)
{
    // An index outside the range leaves the page alone, so the buttons and the swipe can pass the
    // neighbouring index without checking it.
    if (m_count > 0 && (index < 0 || index >= m_count)) {
        refresh();
        return;
    }
    m_page = std::max(index, 0);
    // A null slot marks a page not built yet. Pages are built on their first visit and then
    // reused, so a long document costs only what has been looked at.
    while (m_built.size() < m_count)
        m_built.append(nullptr);
    if (m_count > 0) {
        if (!m_built.at(m_page)) {
            QWidget *page = m_builder ? m_builder(m_page) : new QWidget;
            m_built[m_page] = page;
            m_stack->addWidget(page);
        }
        m_stack->setCurrentWidget(m_built.at(m_page));
    }
    refresh();
}

QString KPagedView::label() const
{
    // The index counts from 0 and the text from 1: index 2 of 12 known pages, with more to come,
    // fills in "3" and "12…".
    QString total = QString::number(m_count);
    if (m_more)
        total += QStringLiteral("…");
    return m_texts.f(QStringLiteral("page"),
                     {{QStringLiteral("p"), m_page + 1}, {QStringLiteral("n"), total}});
}

bool KPagedView::barShown() const
{
    // `isHidden` reports the bar's own setting, while `isVisible` would also be false as long as
    // the window around it is not shown.
    return !m_bar->isHidden();
}

QWidget *KPagedView::pageWidget(int index) const
{
    return index >= 0 && index < m_built.size() ? m_built.at(index).data() : nullptr;
}

void KPagedView::refresh()
{
    // A single page needs no bar, unless more pages are expected. The next button stays off on the
    // last known page until `setCount` raises the count.
    m_bar->setVisible(m_count > 1 || m_more);
    m_label->setText(label());
    m_prev->setEnabled(m_page >= 1);
    m_next->setEnabled(m_page < m_count - 1);
}

void KPagedView::mousePressEvent(QMouseEvent *event)
{
    m_pressAt = event->position();
}

void KPagedView::mouseReleaseEvent(QMouseEvent *event)
{
    // A horizontal swipe moves one page.
    const QPointF delta = event->position() - m_pressAt;
    // The move must exceed 60 pixels and be more than twice as wide as it is high. A delta of
    // (-90, 20) goes to the next page, while (-90, 50) does nothing because 90 is not above 100.
    if (std::abs(delta.x()) > 60 && std::abs(delta.x()) > 2 * std::abs(delta.y()))
        setPage(m_page + (delta.x() < 0 ? 1 : -1));
}

// --- Local PDF ------------------------------------------------------------------------------

KLocalPdfView::KLocalPdfView(QByteArray pdf, ViewerStrings texts,
                             std::function<QWidget *()> failure, QWidget *parent)
    : QWidget(parent), m_texts(std::move(texts)), m_failure(std::move(failure))
{
    setObjectName(QStringLiteral("viewer-pdf"));
    bareColumn(this);
    // Both connections are made before `setFuture`, so results of a future that is already running
    // or finished are not missed.
    connect(&m_watcher, &QFutureWatcher<QByteArray>::resultReadyAt, this, [this](int index) {
        m_pages.append(m_watcher.future().resultAt(index));
        rebuild();
    });
    connect(&m_watcher, &QFutureWatcher<QByteArray>::finished, this, [this] {
        QFuture<QByteArray> future = m_watcher.future();
        try {
            // The future has finished by now, so this does not block; it is called because it
            // rethrows an exception stored by the worker, which is how a failed rastering is told
            // from a complete one.
            future.waitForFinished();
            m_done = true;
        } catch (...) {
            m_failed = true;
        }
        rebuild();
    });
    // The raster function itself can throw before there is a future to watch, and this ends in the
    // same failed state.
    try {
        m_watcher.setFuture(KFileViewerScreen::rasterPdf()(std::move(pdf)));
    } catch (...) {
        m_failed = true;
    }
    rebuild();
}

KLocalPdfView::~KLocalPdfView()
{
    // The connections are cut before the cancel, so that no signal runs `rebuild` on a view being
    // destroyed. The cancel is a request and does not wait for the worker.
    m_watcher.disconnect(this);
    QFuture<QByteArray> future = m_watcher.future();
    future.cancel();
}

void KLocalPdfView::rebuild()
{
    // Pages at hand win over everything else: a failure after three pages still shows those three
    // and merely ends the "more to come" mark. Without pages the view waits while work goes on,
    // and shows the failure pane once it has ended, also when it ended without error but produced
    // nothing.
    const bool more = !m_done && !m_failed;
    if (!m_pages.isEmpty()) {
        if (!m_pager) {
            // The pager is created with the first page and afterwards only told the new count, so
            // the reader's place and zoom are kept while pages arrive.
            m_pager = new KPagedView(
                int(m_pages.size()),
                [this](int index) {
                    auto *box = new KZoomBox;
                    box->setObjectName(QStringLiteral("viewer-pdf-page"));
                    // A page stays as PNG bytes until the pager first asks for it, and only then
                    // is it decoded.
                    box->setImage(QImage::fromData(m_pages.value(index), "PNG"));
                    return box;
                },
                m_texts, more);
            replaceContent(this, m_pager);
            m_shown = m_pager;
        } else {
            m_pager->setCount(int(m_pages.size()), more);
        }
    } else if (more) {
        if (!m_shown) {
            m_shown = new KLoading;
            replaceContent(this, m_shown);
        }
    } else {
        m_shown = m_failure ? m_failure() : new QWidget;
        replaceContent(this, m_shown);
    }
    emit changed();
}

// --- Text -----------------------------------------------------------------------------------

namespace {

// The editor of `KTextFileView` with its painted column of line numbers.
class KNumberedText final : public QPlainTextEdit {
public:
    explicit KNumberedText(QWidget *parent = nullptr) : QPlainTextEdit(parent)
    {
        m_gutter = new QWidget(this);
        // The gutter is a plain widget, so the editor intercepts its paint event and draws the
        // numbers itself, with access to the protected block geometry.
        m_gutter->installEventFilter(this);
        connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateMargins(); });
        connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &r, int dy) {
            // When the text scrolls by `dy` the gutter's pixels are shifted along with it;
            // otherwise just the strip beside the changed text is repainted.
            if (dy)
                m_gutter->scroll(0, dy);
            else
                m_gutter->update(0, r.y(), m_gutter->width(), r.height());
        });
    }
    [[nodiscard]] int gutterWidth() const
    {
        // The width follows the digits of the highest line number: 1200 lines have 4 digits and
        // give 4 * 8 + 10 = 42 pixels.
        return int(QString::number(std::max(blockCount(), 1)).size()) * 8 + 10;
    }
    // The left margin is the gutter plus a gap of 10. The top margin of 8 is read back in
    // `paintNumbers` to align the numbers.
    void updateMargins() { setViewportMargins(gutterWidth() + 10, 8, 0, 8); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPlainTextEdit::resizeEvent(event);
        const QRect area = contentsRect();
        // The gutter covers the left viewport margin, which the text does not use, and has to be
        // placed anew whenever the editor changes size.
        m_gutter->setGeometry(area.left(), area.top(), gutterWidth(), area.height());
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_gutter && event->type() == QEvent::Paint) {
            paintNumbers();
            // Returning true ends the handling here, so the plain widget does not process the
            // paint event as well.
            return true;
        }
        return QPlainTextEdit::eventFilter(watched, event);
    }

private:
    void paintNumbers()
    {
        QPainter p(m_gutter);
        QFont font = this->font();
        font.setPointSizeF(viewers_type::kPaintNumbersPt);
        p.setFont(font);
        p.setPen(KRole::kTextFaint);
        QTextBlock block = firstVisibleBlock();
        // Block positions are relative to the viewport, which begins below the gutter's top by
        // this margin; without it the numbers would sit 8 pixels too high.
        const int offset = viewportMargins().top();
        while (block.isValid()) {
            const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
            // Blocks run from top to bottom, so the first one below the gutter ends the loop and a
            // long file costs only its visible lines.
            if (box.top() + offset > m_gutter->height())
                break;
            // A block is one line of the file, however many rows it wraps to, so its number stands
            // beside the first row only. Block numbers start at 0.
            if (block.isVisible())
                p.drawText(QRectF(0, box.top() + offset, gutterWidth(), fontMetrics().height()),
                           Qt::AlignRight | Qt::AlignTop, QString::number(block.blockNumber() + 1));
            block = block.next();
        }
    }
    QWidget *m_gutter;
};

} // namespace

KTextFileView::KTextFileView(QByteArray bytes, ViewerStrings texts, QWidget *parent)
    : QWidget(parent), m_texts(std::move(texts))
{
    setObjectName(QStringLiteral("viewer-text-view"));
    fillBackground(this, Qt::white);
    QVBoxLayout *column = bareColumn(this);
    column->addWidget(new KLoading);
    // Short input is decoded at once, which means `shown` is emitted inside the constructor,
    // before an owner can connect to it; `m_ready` is set by then. Longer input goes to a worker
    // thread and leaves the loading pane up.
    if (bytes.size() > kDecodeOffThread) {
        load(std::move(bytes));
    } else {
        auto [clean, text] = decodeViewerText(bytes);
        present(clean, std::move(text));
    }
}

QCoro::Task<void> KTextFileView::load(QByteArray bytes)
{
    QPointer<KTextFileView> guard(this);
    // The worker gets its own handle on the bytes and does not touch the view, which may be
    // deleted while it runs.
    QFuture<std::pair<bool, QString>> future =
        QtConcurrent::run([bytes] { return decodeViewerText(bytes); });
    std::pair<bool, QString> decoded = co_await future;
    // After the wait no member may be used before this test, since the coroutine can outlive the
    // view.
    if (!guard)
        co_return;
    present(decoded.first, std::move(decoded.second));
}

void KTextFileView::present(bool clean, QString text)
{
    // A character outside the basic plane takes two code units. If the last unit kept would be the
    // first half of such a pair, the cut moves one unit back so that no half character remains.
    if (text.size() > kMaxChars)
        text.truncate(text.at(kMaxChars - 1).isHighSurrogate() ? kMaxChars - 1 : kMaxChars);
    // The pairs must be replaced before single carriage returns; the other way round "a\r\nb"
    // would gain an empty line between its two lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    auto *content = new QWidget;
    QVBoxLayout *column = bareColumn(content);
    if (!clean)
        column->addWidget(vwHintBar(m_texts.t(QStringLiteral("not_utf8"))));
    auto *editor = new KNumberedText;
    editor->setObjectName(QStringLiteral("viewer-text"));
    editor->setReadOnly(true);
    editor->setFrameShape(QFrame::NoFrame);
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    editor->setFont(KMonoFont::ofPointSize(12.5));
    editor->setPlainText(text);
    // A new editor already has one block, so a text of one line or none does not fire
    // `blockCountChanged`, and the margins would stay unset without this call.
    editor->updateMargins();
    column->addWidget(editor, 1);
    m_editor = editor;
    m_clean = clean;
    // The state is complete and the content in place before `shown` is emitted, so a listener can
    // query the line count straight away.
    m_ready = true;
    replaceContent(this, content);
    emit shown();
}

int KTextFileView::lineCount() const
{
    return m_editor ? m_editor->blockCount() : 0;
}

int KTextFileView::gutterWidth() const
{
    // `present` stores a `KNumberedText` in this member, which is what makes the cast valid;
    // before that the width is 0.
    return m_editor ? static_cast<KNumberedText *>(m_editor)->gutterWidth() : 0;
}

// --- Media ----------------------------------------------------------------------------------

KMediaView::KMediaView(FileGetter file, bool audio, ViewerStrings texts,
                       std::function<QWidget *()> failure, QWidget *parent)
    : QWidget(parent), m_audio(audio), m_texts(std::move(texts)), m_failure(std::move(failure))
{
    setObjectName(QStringLiteral("viewer-media"));
    fillBackground(this, Qt::black);
    QVBoxLayout *column = bareColumn(this);
    m_loading = new KLoading;
    column->addWidget(m_loading);
    // The coroutine runs at once up to its first suspension and may reach `fail` or `buildPlayer`
    // within this call, so the loading pane has to be in place first.
    start(std::move(file));
}

KMediaView::~KMediaView()
{
    // Stopping reports a state change; nothing of this view (or of the body that owns it and
    // is being torn down too) may run for it any more.
    if (m_player) {
        m_player->disconnect(this);
        blockSignals(true);
        m_player->stop();
    }
}

QCoro::Task<void> KMediaView::start(FileGetter file)
{
    QPointer<KMediaView> guard(this);
    QString path;
    try {
        path = co_await file();
    } catch (...) {
        // An exception and an empty path are treated alike, and both lead to the failure pane
        // below.
        path.clear();
    }
    if (!guard)
        co_return;
    if (path.isEmpty()) {
        fail();
        co_return;
    }
    // The player's signals are connected in `buildPlayer`, so an error raised by setting the
    // source already reaches `fail`.
    buildPlayer();
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
}

void KMediaView::fail()
{
    if (m_failed)
        return;
    // The flag is set before the player stops: stopping reports a state change, and `refresh` then
    // returns early. It also keeps a second error from building another failure pane.
    m_failed = true;
    if (m_player)
        m_player->stop();
    replaceContent(this, m_failure ? m_failure() : new QWidget);
    // The controls belonged to the content just replaced. Clearing the pointers makes the frame
    // handler, `refresh` and the query methods treat them as absent.
    m_picture = nullptr;
    m_play = nullptr;
    m_slider = nullptr;
    m_time = nullptr;
    emit changed();
}

void KMediaView::buildPlayer()
{
    m_player = new KMediaPlayer({.audio = true, .video = !m_audio}, this);

    auto *content = new QWidget;
    QVBoxLayout *column = bareColumn(content);
    if (m_audio) {
        auto *note = new QLabel;
        note->setObjectName(QStringLiteral("viewer-media-note"));
        note->setAlignment(Qt::AlignCenter);
        QColor white(Qt::white);
        white.setAlphaF(0.54);
        note->setPixmap(
            KIcons::pixmap(QStringLiteral("music_note"), 96, white, devicePixelRatioF()));
        column->addWidget(note, 1);
    } else {
        m_picture = new KZoomBox;
        // Until the first frame arrives the box is painted as a black 16:9 rectangle.
        m_picture->setAspect(16.0 / 9.0);
        connect(m_player, &KMediaPlayer::videoFrameChanged, this,
                [this](const KVideoPicture &frame) {
                    if (!m_picture)
                        return;
                    QImage image = frame.toImage();
                    if (!image.isNull()) {
                        // The shape is taken from the player's video size and set along with the
                        // frame, so the placeholder proportion gives way as soon as the real one
                        // is known.
                        m_picture->setAspect(aspect());
                        m_picture->setImage(std::move(image));
                    }
                });
        column->addWidget(m_picture, 1);
    }
    auto *bar = new QWidget;
    fillBackground(bar, KRole::kText);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    auto *play = viewIconButton(QStringLiteral("play_arrow"), m_texts.t(QStringLiteral("play")),
                                QStringLiteral("viewer-media-play"), Qt::white);
    connect(play, &QToolButton::clicked, this, [this] {
        if (m_player->playbackState() == KPlaybackState::Playing)
            m_player->pause();
        else
            m_player->play();
    });
    m_play = play;
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setObjectName(QStringLiteral("viewer-media-slider"));
    m_slider->setRange(0, 1);
    // `sliderMoved` fires for dragging by the user and not for `setValue`, so the position updates
    // in `refresh` do not cause a seek.
    connect(m_slider, &QSlider::sliderMoved, this,
            [this](int value) { m_player->setPosition(value); });
    m_time = viewLabel(QString(), Qt::white, viewers_type::kViewerViewsTimePx, QFont::Normal);
    m_time->setObjectName(QStringLiteral("viewer-media-time"));
    row->addWidget(play);
    row->addWidget(m_slider, 1);
    row->addWidget(m_time);
    column->addWidget(bar);
    replaceContent(this, content);
    m_loading = nullptr;

    // These connections come after the controls exist, because their handlers write to them. The
    // closing `refresh` fills in the first values.
    connect(m_player, &KMediaPlayer::errorOccurred, this, [this] { fail(); });
    connect(m_player, &KMediaPlayer::mediaStatusChanged, this, [this](KMediaStatus status) {
        if (status == KMediaStatus::Invalid)
            fail();
        else
            refresh();
    });
    connect(m_player, &KMediaPlayer::progressed, this, &KMediaView::refresh);
    connect(m_player, &KMediaPlayer::playbackStateChanged, this, &KMediaView::refresh);
    refresh();
}

double KMediaView::aspect() const
{
    if (m_player && !m_audio) {
        const QSize size = m_player->videoSize();
        if (size.width() > 0 && size.height() > 0)
            return double(size.width()) / size.height();
    }
    return 16.0 / 9.0;
}

int KMediaView::sliderMaximum() const
{
    return m_slider ? m_slider->maximum() : 0;
}

QString KMediaView::timeText() const
{
    return m_time ? m_time->text() : QString();
}

void KMediaView::refresh()
{
    if (!m_player || m_failed || !m_slider)
        return;
    const qint64 duration = m_player->duration();
    // `QSlider` works with `int`, so a longer duration is held at `INT_MAX`. A duration of 0, as
    // before it is known, gives a maximum of 1 and keeps the range from being empty.
    const int maximum = int(std::clamp<qint64>(duration, 1, INT_MAX));
    m_slider->setMaximum(maximum);
    // While the user holds the handle, playback must not pull it away; the time text goes on
    // updating.
    if (!m_slider->isSliderDown())
        m_slider->setValue(int(std::clamp<qint64>(m_player->position(), 0, maximum)));
    m_time->setText(kview::_fmt(m_player->position()) + QStringLiteral(" / ") +
                    kview::_fmt(std::max<qint64>(duration, 0)));
    const bool playing = m_player->playbackState() == KPlaybackState::Playing;
    m_play->setIcon(
        KIcons::named(playing ? QStringLiteral("pause") : QStringLiteral("play_arrow"), Qt::white));
    const QString tip = m_texts.t(playing ? QStringLiteral("pause") : QStringLiteral("play"));
    m_play->setToolTip(tip.toHtmlEscaped());
    m_play->setAccessibleName(tip);
    emit changed();
}

// --- ZIP ------------------------------------------------------------------------------------

namespace {

constexpr int kZipPathRole = Qt::UserRole + 1;
constexpr int kZipSizeRole = Qt::UserRole + 2;

// One row of the archive listing: the kind's icon, the name, "folder · size", a chevron.
class KZipRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The fixed height goes with `setUniformItemSizes` on the list, which relies on rows being
        // equally high.
        return {200, 64};
    }
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        p->save();
        const QRect r = option.rect;
        if (option.state & QStyle::State_MouseOver)
            p->fillRect(r, KRole::kSurfaceMuted);
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), KRole::kBorder);
        const QString path = index.data(kZipPathRole).toString();
        const QString name = kzip::baseName(path);
        KKitStyle::paintIcon(*p, QRectF(r.left() + 16, r.center().y() - 12, 24, 24),
                             KIcons::named(viewerIconOf(viewerKindOf(name))), KRole::kAccentStrong);
        QStringList sub;
        // An entry at the top level or without a size label leaves that part out, and its
        // separator with it.
        if (const QString folder = kzip::folderOf(path); !folder.isEmpty())
            sub << folder;
        if (const QString size = kview::_sizeLabel(index.data(kZipSizeRole).toLongLong());
            !size.isEmpty())
            sub << size;
        // The 56 pixels on the left are a margin of 16, the icon of 24 and a gap of 16; the 40 on
        // the right leave room for the chevron. A row 300 pixels wide has 204 for text, and longer
        // names are elided.
        const QRect text(r.left() + 56, r.top() + 10, r.width() - 56 - 40, r.height() - 20);
        QFont title = option.font;
        title.setWeight(QFont::DemiBold);
        p->setFont(title);
        p->setPen(KRole::kText);
        const QFontMetrics fm(title);
        p->drawText(QRect(text.left(), text.top(), text.width(), fm.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    fm.elidedText(name, Qt::ElideRight, text.width()));
        QFont small = option.font;
        // A font sized in pixels reports a point size of -1, and the lower bound then gives 8
        // points.
        small.setPointSizeF(std::max(8.0, small.pointSizeF() - 1));
        p->setFont(small);
        p->setPen(KRole::kTextMuted);
        const QFontMetrics sm(small);
        p->drawText(QRect(text.left(), text.bottom() - sm.height(), text.width(), sm.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    sm.elidedText(sub.join(QStringLiteral(" · ")), Qt::ElideRight, text.width()));
        KKitStyle::paintIcon(*p, QRectF(r.right() - 32, r.center().y() - 10, 20, 20),
                             KIcons::named(QStringLiteral("chevron_right")), KRole::kTextFaint);
        p->restore();
    }
};

} // namespace

KZipListView::KZipListView(QString name, QByteArray archive, ViewerStrings texts,
                           std::function<QWidget *(QString)> failure, QWidget *parent)
    : QWidget(parent), m_name(std::move(name)),
      m_archive(std::make_shared<const QByteArray>(std::move(archive))), m_texts(std::move(texts)),
      m_failure(std::move(failure))
{
    setObjectName(QStringLiteral("viewer-zip-view"));
    fillBackground(this, Qt::white);
    QVBoxLayout *column = bareColumn(this);
    column->addWidget(new KLoading);
    load();
}

QCoro::Task<void> KZipListView::load()
{
    QPointer<KZipListView> guard(this);
    const std::shared_ptr<const QByteArray> archive = m_archive;
    // The listing holds the shared archive and not the view, so it can run on either thread. An
    // unreadable archive becomes `nullopt`, which keeps it apart from a readable one with no
    // entries to show.
    const auto listing = [archive]() -> std::optional<QList<KZipEntry>> {
        try {
            return kzip::shown(kzip::list(*archive));
        } catch (...) {
            return std::nullopt;
        }
    };
    std::optional<QList<KZipEntry>> entries;
    if (archive->size() > kzip::kListOffThread) {
        QFuture<std::optional<QList<KZipEntry>>> future = QtConcurrent::run(listing);
        entries = co_await future;
        // Only the threaded path needs this test, since the direct one does not suspend.
        if (!guard)
            co_return;
    } else {
        entries = listing();
    }
    if (entries)
        m_entries = *entries;
    present(!entries.has_value());
}

void KZipListView::present(bool failed)
{
    m_ready = true;
    // Both cases use the same pane and differ in the message. No list is created for them.
    if (failed || m_entries.isEmpty()) {
        const QString message =
            m_texts.t(failed ? QStringLiteral("load_failed") : QStringLiteral("empty"));
        replaceContent(this,
                       m_failure ? m_failure(message) : viewLabel(message, Qt::black, 14, 400));
        emit shown();
        return;
    }
    auto *content = new QWidget;
    QVBoxLayout *column = bareColumn(content);
    column->addWidget(vwHintBar(
        m_texts.f(QStringLiteral("zip_count"), {{QStringLiteral("n"), m_entries.size()}})));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("viewer-zip"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setItemDelegate(new KZipRowDelegate(m_list));
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(true);
    // Rows are added in the order of `m_entries`, and `openRow` depends on it: the row number
    // serves as the index into the entries and into `items()`.
    for (const KZipEntry &entry : std::as_const(m_entries)) {
        auto *row = new QListWidgetItem;
        row->setData(kZipPathRole, entry.path);
        row->setData(kZipSizeRole, entry.size);
        row->setData(Qt::AccessibleTextRole, kzip::baseName(entry.path));
        row->setText(kzip::baseName(entry.path));
        m_list->addItem(row);
    }
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *row) { openRow(m_list->row(row)); });
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *row) { openRow(m_list->row(row)); });
    column->addWidget(m_list, 1);
    replaceContent(this, content);
    emit shown();
}

QList<KViewerItem> KZipListView::items() const
{
    QList<KViewerItem> items;
    items.reserve(m_entries.size());
    for (const KZipEntry &entry : m_entries) {
        const std::shared_ptr<const QByteArray> archive = m_archive;
        // The entry carries its own index for reading from the archive, which need not equal its
        // row in the filtered list.
        const qint64 index = entry.index;
        KViewerItem::Loader loader = [archive, index]() -> QCoro::Task<QByteArray> {
            // The worker gets copies of both values, so the archive stays alive for a read that
            // outlasts this view. After the `co_await` the loader uses only its locals, because
            // captures live in the lambda object and not in the coroutine frame.
            QFuture<QByteArray> future =
                QtConcurrent::run([archive, index] { return kzip::read(*archive, index); });
            QByteArray bytes = co_await future;
            co_return bytes;
        };
        items.append(
            KViewerItem(std::move(loader), kzip::baseName(entry.path), {.size = entry.size}));
    }
    return items;
}

void KZipListView::openRow(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    // The new screen receives all entries with the clicked one as its start. Items are made afresh
    // on each opening, but they share one archive buffer.
    kPushViewer(new KFileViewerScreen(items(), row, m_texts.lang(), m_name));
}

// --- Unsupported-file pane ------------------------------------------------------------------

QString viewerAppOf(const QString &ext)
{
    // Keys are lower-case extensions without a dot. An unknown extension gives an empty string,
    // which the fallback pane leaves out of its facts.
    static const QHash<QString, QString> apps = {
        {QStringLiteral("ai"), QStringLiteral("Adobe Illustrator")},
        {QStringLiteral("psd"), QStringLiteral("Adobe Photoshop")},
        {QStringLiteral("indd"), QStringLiteral("Adobe InDesign")},
        {QStringLiteral("ipt"), QStringLiteral("Autodesk Inventor")},
        {QStringLiteral("iam"), QStringLiteral("Autodesk Inventor")},
        {QStringLiteral("idw"), QStringLiteral("Autodesk Inventor")},
        {QStringLiteral("catpart"), QStringLiteral("CATIA")},
        {QStringLiteral("catproduct"), QStringLiteral("CATIA")},
        {QStringLiteral("par"), QStringLiteral("Solid Edge")},
        {QStringLiteral("psm"), QStringLiteral("Solid Edge")},
        {QStringLiteral("sldprt"), QStringLiteral("SOLIDWORKS")},
        {QStringLiteral("sldasm"), QStringLiteral("SOLIDWORKS")},
        {QStringLiteral("slddrw"), QStringLiteral("SOLIDWORKS")},
        {QStringLiteral("sldlfp"), QStringLiteral("SOLIDWORKS")},
        {QStringLiteral("3dm"), QStringLiteral("Rhino")},
        {QStringLiteral("jww"), QStringLiteral("Jw_cad")},
        {QStringLiteral("jwc"), QStringLiteral("Jw_cad")},
        {QStringLiteral("dgn"), QStringLiteral("MicroStation")},
        {QStringLiteral("icd"), QStringLiteral("IronCAD")},
        {QStringLiteral("vcpart"), QStringLiteral("VelCAD")},
        {QStringLiteral("vcasm"), QStringLiteral("VelCAD")},
        {QStringLiteral("vcdrw"), QStringLiteral("VelCAD")},
    };
    return apps.value(ext);
}

namespace {

QPushButton *paneButton(const QString &icon, const QString &text, const QString &key, bool filled,
                        std::function<void()> action)
{
    auto *button =
        new QPushButton(KIcons::named(icon, filled ? QColor(Qt::white) : KTheme::kPrimary), text);
    button->setObjectName(key);
    button->setMinimumHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        filled ? QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                " border-radius: " KCSS_RADIUS_SMALL
                                "; padding: 0 16px; font-weight: 600; }")
                     .arg(KTheme::kPrimary.name())
               : QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid"
                                " %1; border-radius: " KCSS_RADIUS_SMALL
                                "; padding: 0 16px; font-weight: 600; }")
                     .arg(KTheme::kPrimary.name()));
    QObject::connect(button, &QPushButton::clicked, button, [action] {
        // The download and open-elsewhere buttons are added whether or not their action is set,
        // and calling an empty `std::function` would throw.
        if (action)
            action();
    });
    return button;
}

} // namespace

// Shows what is known about a file, why it is not displayed and what can be done with it. The
// column sits in a scroll area, so a long message or a small window does not cut off the buttons,
// and equal stretches above and below centre it when there is room.
KViewerFallback::KViewerFallback(const QString &name, KFileKind kind, const QString &message,
                                 const ViewerStrings &texts, qint64 size, const QString &created,
                                 const KFallbackActions &actions, QWidget *parent)
    : QWidget(parent), m_message(message)
{
    setObjectName(QStringLiteral("viewer-fallback"));
    QVBoxLayout *outer = bareColumn(this);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *page = new QWidget;
    page->setAutoFillBackground(false);
    auto *center = new QHBoxLayout(page);
    center->setContentsMargins(24, 24, 24, 24);
    auto *box = new QWidget;
    box->setMaximumWidth(520);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addStretch(1);

    auto *icon = new QLabel;
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(KIcons::pixmap(viewerIconOf(kind), 54, KRole::kTextMuted, devicePixelRatioF()));
    column->addWidget(icon);
    QLabel *title =
        viewLabel(name, KRole::kText, viewers_type::kViewerViewsTitlePx, QFont::ExtraBold);
    title->setObjectName(QStringLiteral("viewer-fallback-name"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);

    const QString ext = viewerExtOf(name);
    // Empty values and the "-" placeholder are dropped. For "part.ipt" with no size label and a
    // date of "-", the facts are "IPT" and "Autodesk Inventor".
    for (const QString &fact :
         {ext.toUpper(), kview::_sizeLabel(size), created, viewerAppOf(ext)}) {
        if (!fact.trimmed().isEmpty() && fact.trimmed() != u"-")
            m_facts << fact;
    }
    if (!m_facts.isEmpty()) {
        auto *facts = new QHBoxLayout;
        facts->setSpacing(KTheme::kSpaceM);
        facts->addStretch(1);
        for (const QString &fact : std::as_const(m_facts)) {
            QLabel *label = viewLabel(fact, KRole::kTextSecondary, viewers_type::kViewerViewsFactPx,
                                      QFont::Normal);
            label->setObjectName(QStringLiteral("viewer-fallback-fact"));
            facts->addWidget(label);
        }
        facts->addStretch(1);
        column->addLayout(facts);
    }
    QLabel *note =
        viewLabel(message, KRole::kTextBody, viewers_type::kViewerViewsNotePx, QFont::Normal);
    note->setObjectName(QStringLiteral("viewer-fallback-msg"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    column->addWidget(note);

    auto *buttons = new QWidget;
    auto *flow = new KFlowLayout(buttons, 8, 8);
    flow->setContentsMargins(0, 8, 0, 0);
    // Retry and the web link appear only when the caller supplies an action for them.
    if (actions.retry)
        flow->addWidget(paneButton(QStringLiteral("refresh"), texts.t(QStringLiteral("retry")),
                                   QStringLiteral("viewer-fallback-retry"), false, actions.retry));
    flow->addWidget(paneButton(QStringLiteral("download"), texts.t(QStringLiteral("download")),
                               QStringLiteral("viewer-fallback-download"), true, actions.save));
    flow->addWidget(paneButton(QStringLiteral("open_in_new"), texts.t(QStringLiteral("open_other")),
                               QStringLiteral("viewer-fallback-other"), false, actions.openOther));
    if (actions.openWeb)
        flow->addWidget(paneButton(QStringLiteral("public"), texts.t(QStringLiteral("open_web")),
                                   QStringLiteral("viewer-fallback-web"), false, actions.openWeb));
    column->addWidget(buttons);
    column->addStretch(1);
    center->addWidget(box);
    scroll->setWidget(page);
    outer->addWidget(scroll);
}
