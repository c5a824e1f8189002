/*
 * Shows a wiki picture from the first source that works: its cached file, then the network, then a
 * placeholder or neutral box. The constructor queues `start`, which asks the wiki for the file,
 * has a worker run `decode`, and goes on to `showNetwork` when no picture comes out. `m_state`
 * tells which source is shown, and painting, height and the placeholder's visibility follow it.
 * The widget paints only a decoded file and the plain pending box itself; the network view and the
 * placeholder are children laid over its whole area.
 */
#include "kits/wiki/wiki.h"

#include "core/detach.h"
#include "kits/wiki/wiki_style.h"
#include "ui/image/image.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"

#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <cmath>

namespace wiki_image {

// The neutral box of a picture that has none: a picture icon on the surface colour.
class FallbackBox final : public QWidget {
public:
    explicit FallbackBox(QWidget *parent = nullptr) : QWidget(parent)
    {
        setMinimumHeight(wiki_style::kFallbackHeight);
        setObjectName(QStringLiteral("velmar_wiki_image_fallback"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), wiki_style::kNeutral);
        const int side = 28;
        KIcons::named(QStringLiteral("image"), wiki_style::kMuted)
            .paint(&p, QRect((width() - side) / 2, (height() - side) / 2, side, side));
    }
};

} // namespace wiki_image

WikiImage::WikiImage(QString src, VelmarWiki *wiki, Fit fit, Qt::Alignment alignment,
                     QWidget *placeholder, QWidget *parent)
    : QWidget(parent), m_src(std::move(src)), m_wiki(wiki), m_fit(fit), m_alignment(alignment),
      m_placeholder(placeholder)
{
    setObjectName(QStringLiteral("velmar_wiki_image"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (m_placeholder) {
        m_placeholder->setParent(this);
        m_placeholder->show();
    }
    // After the makers' settings (`setMaxHeight`, `setDecodeBox`), which size the decode.
    QMetaObject::invokeMethod(
        this, [this] { kDetach(start(), QStringLiteral("velmar_wiki: picture")); },
        Qt::QueuedConnection);
}

QImage WikiImage::decode(QIODevice *device, QSize box)
{
    QImageReader reader(device);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The size comes from the header, so an oversized picture is turned away before its pixels are
    // decoded; a file whose size the reader cannot tell also gives null. The product is taken in
    // 64 bits because it can overflow an int. 10000 × 10000 is exactly the limit and still passes.
    if (!size.isValid() || size.isEmpty() ||
        qint64(size.width()) * size.height() > kMaxSourcePixels)
        return {};
    box = box.expandedTo({1, 1});
    // The scaled size is of the file's own orientation; a quarter turn swaps the box.
    QSize own = box;
    // The reader scales first and turns afterwards. A 4000 × 3000 file with a quarter turn, for a
    // box of 820 × 400, is measured against 400 × 820, read at 400 × 300 and comes out as 300 ×
    // 400, which fits.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        own.transpose();
    // Shrinks only. A very flat picture can round to a side of zero (5000 × 1 in 100 × 100 gives
    // 100 × 0), so a side is kept at one or more.
    if (size.width() > own.width() || size.height() > own.height())
        reader.setScaledSize(size.scaled(own, Qt::KeepAspectRatio).expandedTo({1, 1}));
    QImage picture = reader.read();
    // A header may tell less than the picture holds (a GIF's first frame against its canvas);
    // what came out larger is scaled down after all (the reader's allocation limit bounded it).
    if (picture.width() > box.width() || picture.height() > box.height())
        picture = picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

bool WikiImage::hasHeightForWidth() const
{
    return m_maxHeight > 0;
}

// The height follows the source shown now. A decoded 800 × 600 picture at width 320 asks for 240,
// or for 200 when the maximum is 200; the network view gets 16:9, so 180 at the same width.
int WikiImage::heightForWidth(int width) const
{
    switch (m_state) {
    case State::Pending:
        return wiki_style::kPendingHeight;
    case State::File:
        if (m_picture.width() > 0)
            return std::min(m_maxHeight > 0 ? m_maxHeight : INT_MAX,
                            int(qint64(width) * m_picture.height() / m_picture.width()));
        return wiki_style::kPendingHeight;
    case State::Network:
        return m_maxHeight > 0 ? std::min(m_maxHeight, width * 9 / 16) : width * 9 / 16;
    case State::Fallback:
        return wiki_style::kFallbackHeight;
    }
    return wiki_style::kPendingHeight;
}

QSize WikiImage::sizeHint() const
{
    // A fixed width: one taken from the current width would keep a grown picture from
    // shrinking with its page.
    constexpr int kHintWidth = 320;
    return {kHintWidth, heightForWidth(kHintWidth)};
}

QSize WikiImage::minimumSizeHint() const
{
    return {0, 0};
}

void WikiImage::setTappable(bool tappable)
{
    m_tappable = tappable;
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
}

void WikiImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_tappable && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    QWidget::mouseReleaseEvent(event);
}

void WikiImage::keyPressEvent(QKeyEvent *event)
{
    // A handled key returns before the base class, which would ignore the event and so pass it on
    // to the parent.
    if (m_tappable && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       event->key() == Qt::Key_Space)) {
        Q_EMIT tapped();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The state is stored first because the layout, once told of the new geometry, asks
// `heightForWidth`, which reads it.
void WikiImage::setState(State state)
{
    m_state = state;
    if (m_placeholder)
        m_placeholder->setVisible(state == State::Pending || state == State::Fallback);
    updateGeometry();
    update();
    if (state != State::Pending)
        Q_EMIT settled();
}

QCoro::Task<void> WikiImage::start()
{
    // The widget can be deleted during either wait, so this pointer lives in the coroutine and is
    // tested before a member is touched again.
    QPointer<WikiImage> guard(this);
    if (!m_wiki) {
        showNetwork();
        co_return;
    }
    QCoro::Task<std::optional<QString>> asking = m_wiki->imageFile(m_src);
    const std::optional<QString> file = co_await std::move(asking);
    if (!guard)
        co_return;
    if (file) {
        // The page is never wider than the wiki's column; a picture with a height limit is
        // never taller than it.
        const QSize logical =
            m_decodeBox.isValid()
                ? m_decodeBox
                : QSize(VelmarWikiScreen::kMaxWidth,
                        m_maxHeight > 0 ? m_maxHeight : VelmarWikiScreen::kMaxWidth);
        const double ratio = std::max(1.0, devicePixelRatioF());
        // 820 logical pixels at a ratio of 1.5 become 1230; a zoom box of 4096 at a ratio of 2 is
        // held at 4096.
        const QSize box(std::clamp(int(std::ceil(logical.width() * ratio)), 1, kDecodeCap),
                        std::clamp(int(std::ceil(logical.height() * ratio)), 1, kDecodeCap));
        // The worker gets copies of the path and the box and does not touch the widget, so it may
        // finish after the view is gone.
        QFuture<QImage> decoding = QtConcurrent::run(
            [](const QString &path, QSize bounds) {
                QFile source(path);
                return source.open(QIODevice::ReadOnly) ? WikiImage::decode(&source, bounds)
                                                        : QImage();
            },
            *file, box);
        QImage picture = co_await decoding;
        if (!guard)
            co_return;
        if (!picture.isNull()) {
            m_picture = std::move(picture);
            setState(State::File);
            co_return;
        }
        // A file that does not decode is never used again.
        if (m_wiki)
            m_wiki->forgetImage(m_src);
    }
    showNetwork();
}

void WikiImage::showNetwork()
{
    KImage::Options options;
    options.url = m_src;
    options.fit = m_fit == Fit::Cover ? KImage::Fit::Cover : KImage::Fit::Contain;
    options.direct = true;
    options.fallback = m_placeholder ? nullptr : new wiki_image::FallbackBox;
    m_network = new KImage(options, this);
    m_network->setObjectName(QStringLiteral("velmar_wiki_image_network"));
    m_network->setGeometry(rect());
    // Presses fall through to this widget, so `tapped` works over a network picture too.
    m_network->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_network->show();
    connect(m_network, &KImage::settled, this, [this] {
        // With a placeholder, `setState` shows it and emits `settled`, hence the early return.
        // Without one, the state is set directly, since `setState` would emit `settled` a second
        // time beside the call below.
        if (m_network && m_network->state() == KImage::State::Failed) {
            if (m_placeholder) {
                m_network->hide();
                setState(State::Fallback);
                return;
            }
            m_state = State::Fallback;
            updateGeometry();
        }
        Q_EMIT settled();
    });
    setState(State::Network);
}

void WikiImage::resizeEvent(QResizeEvent *)
{
    if (m_network)
        m_network->setGeometry(rect());
    if (m_placeholder)
        m_placeholder->setGeometry(rect());
}

void WikiImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_state == State::Pending && !m_placeholder) {
        p.fillRect(rect(), wiki_style::kNeutral);
        return;
    }
    if (m_state != State::File || m_picture.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF size = m_picture.size();
    const QSizeF box = QSizeF(rect().size());
    const double sx = box.width() / size.width();
    const double sy = box.height() / size.height();
    // A 400 × 200 picture in a 100 × 100 box has the scales 0.25 and 0.5. Cover takes 0.5 and
    // draws 200 × 100 from x = -50, cut by the clip; Contain takes 0.25 and draws 100 × 50 from y
    // = 25.
    const double scale = m_fit == Fit::Cover ? std::max(sx, sy) : std::min(sx, sy);
    const QSizeF drawn = size * scale;
    double x = (box.width() - drawn.width()) / 2;
    double y = (box.height() - drawn.height()) / 2;
    if (m_alignment & Qt::AlignLeft)
        x = 0;
    if (m_alignment & Qt::AlignTop)
        y = 0;
    p.setClipRect(rect());
    p.drawImage(QRectF(QPointF(x, y), drawn), m_picture);
}
