/*
 * Loads a picture once, on first show, and paints it cropped or fitted into the widget's box.
 * `startLoad()` asks `makeProvider()` for a source, awaits the image and reports each step through
 * `setState()`, which switches the placeholder and fallback widgets and requests a repaint.
 * Painting reads just the state, the picture and the options. Since the load is a coroutine, the
 * widget may be gone when it resumes.
 */
#include "ui/image/image.h"

#include "core/error_hook.h"
#include "core/media.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Treats an absent, zero, negative, infinite or NaN size as not given, so the callers can round
// the value without further checks.
bool usable(const std::optional<double> &v)
{
    return v && std::isfinite(*v) && *v > 0;
}

} // namespace

KImage::KImage(Options options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    if (usable(m_options.width))
        setFixedWidth(int(std::lround(*m_options.width)));
    if (usable(m_options.height))
        setFixedHeight(int(std::lround(*m_options.height)));
    // Both start hidden; `setState()` later shows at most one of them, depending on the state.
    for (QWidget *w : {m_options.placeholder, m_options.fallback}) {
        if (w) {
            w->setParent(this);
            w->hide();
        }
    }
    setAccessibleName(m_options.semanticLabel);
}

QSize KImage::sizeHint() const
{
    return QSize(usable(m_options.width) ? int(std::lround(*m_options.width)) : 96,
                 usable(m_options.height) ? int(std::lround(*m_options.height)) : 96);
}

double KImage::ratio() const
{
    if (m_options.devicePixelRatio > 0)
        return m_options.devicePixelRatio;
    // Before the window has a native handle its screen is not known, so 2.0 is assumed instead of
    // asking the widget.
    return window() && window()->windowHandle() ? devicePixelRatioF() : 2.0;
}

double KImage::decodeLogicalWidth() const
{
    if (!m_options.resize)
        return 0;
    double logical = 0;
    if (usable(m_options.width) || usable(m_options.height)) {
        // The longer side counts: a 40 × 60 box gives 60, or 90 with `Cover`, whose extra half
        // leaves pixels for the part that is cropped away.
        logical = std::max(usable(m_options.width) ? *m_options.width : 0.0,
                           usable(m_options.height) ? *m_options.height : 0.0);
    } else if (const QWidget *place = parentWidget()) {
        const QRect area = place->contentsRect();
        logical = std::max(area.width(), area.height());
    }
    // Reached with no given size and a missing or still empty parent; with `Cover` the result is
    // then 768.
    if (logical <= 0)
        logical = 512;
    return m_options.fit == Fit::Cover ? logical * 1.5 : logical;
}

int KImage::fallbackIconSize() const
{
    double side = 0;
    if (usable(m_options.width) && usable(m_options.height))
        side = std::min(*m_options.width, *m_options.height);
    else if (usable(m_options.width))
        side = *m_options.width;
    else if (usable(m_options.height))
        side = *m_options.height;
    else
        return 22;
    // A 100 × 50 box gives 0.42 · 50 = 21; a side of 20 is raised to 12 and one of 200 is lowered
    // to 40.
    return int(std::clamp(std::lround(side * 0.42), 12L, 40L));
}

void KImage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Hiding and showing again neither loads a second time nor retries a failed load.
    if (!m_started) {
        m_started = true;
        startLoad();
    }
}

bool KImage::makeProvider(KCachedImage *provider) const
{
    // Kept out of the coroutine: an optional held across a suspension point is mishandled by
    // the compiler in use.
    if (m_options.direct) {
        if (m_options.url.trimmed().isEmpty())
            return false;
        *provider = KCachedImage(m_options.url, m_options.headers,
                                 KMedia::pixelWidth(decodeLogicalWidth(), ratio()));
        return true;
    }
    auto made = KMedia::provider(m_options.url, m_options.headers, ratio(), decodeLogicalWidth());
    if (!made)
        return false;
    *provider = *made;
    return true;
}

QCoro::Task<void> KImage::startLoad()
{
    // Watches the widget across the `co_await`. After resuming, no member may be touched until
    // `guard` has been checked, in the normal path and in both handlers.
    QPointer guard(this);
    try {
        KCachedImage provider;
        if (!makeProvider(&provider)) {
            setState(State::Failed);
            co_return;
        }
        setState(State::Loading);
        QImage image = co_await provider.load();
        if (!guard)
            co_return;
        m_picture = std::move(image);
        // A load that returns a null image without throwing still counts as failed, so the
        // fallback appears.
        setState(m_picture.isNull() ? State::Failed : State::Shown);
    } catch (const KImageError &) {
        // An image error is an expected outcome and goes unreported; the handler below also passes
        // other exceptions to the error hook. Nothing is rethrown, since `showEvent()` does not
        // await the task.
        if (guard)
            setState(State::Failed);
    } catch (...) {
        if (!guard)
            co_return;
        setState(State::Failed);
        KErrorHook::report(QStringLiteral("KImage"), std::current_exception());
    }
}

void KImage::setState(State state)
{
    m_state = state;
    if (m_options.placeholder)
        m_options.placeholder->setVisible(state == State::Loading);
    if (m_options.fallback)
        m_options.fallback->setVisible(state == State::Failed);
    update();
    // Emitted last, so a listener already finds the new state and the right child widget switched
    // on. An unusable address fails before any suspension, so the signal can fire during the first
    // `showEvent()`; connect before showing.
    if (state == State::Shown || state == State::Failed)
        Q_EMIT settled();
}

void KImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The two widgets are in no layout, so this is what keeps them covering the box.
    for (QWidget *w : {m_options.placeholder, m_options.fallback}) {
        if (w)
            w->setGeometry(rect());
    }
}

void KImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    if (m_options.radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(box, m_options.radius, m_options.radius);
        // The clip affects what this painter draws; the placeholder and fallback are child widgets
        // and must round their own corners.
        p.setClipPath(clip);
    }
    if (m_options.background.isValid())
        p.fillRect(box, m_options.background);

    if (m_state == State::Shown && !m_picture.isNull()) {
        const QSizeF img = m_picture.size();
        if (m_options.fit == Fit::Cover) {
            // The larger scale fills the box and the overflow is cut evenly. A 400 × 200 image in
            // a 100 × 100 box scales by 0.5, so the 200 × 200 part starting at x = 100 is drawn.
            const double scale = std::max(box.width() / img.width(), box.height() / img.height());
            const QSizeF source(box.width() / scale, box.height() / scale);
            const QRectF from(
                QPointF((img.width() - source.width()) / 2, (img.height() - source.height()) / 2),
                source);
            p.drawImage(box, m_picture, from);
        } else {
            // The same image here becomes 100 × 50 and is centred, leaving 25 free above and below
            // for the background.
            const QSizeF shown = img.scaled(box.size(), Qt::KeepAspectRatio);
            const QRectF to(box.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
            p.drawImage(to, m_picture);
        }
        return;
    }
    if (m_state == State::Failed && !m_options.fallback) {
        const int side = fallbackIconSize();
        const QPixmap icon = KIcons::pixmap(QStringLiteral("image_not_supported"), side,
                                            KTheme::kIconMuted, devicePixelRatioF());
        p.drawPixmap(QPointF(box.center().x() - side / 2.0, box.center().y() - side / 2.0), icon);
    }
}
