/*
 * Builds small widgets for the profile views and loads pictures through a process-wide byte cache.
 * A `PrivateImage` starts loading on its first show: `fetch` takes the bytes from a local file,
 * the cache or the client, has them decoded on a worker thread and stores the result for
 * `paintEvent`. Every fetch carries a ticket, and after a wait both ticket and widget are checked
 * before members are touched. `Tile` places its content and badge by hand and turns clicks and
 * keys into one callback. The cache has no lock, so it belongs to the UI thread.
 */
#include "kits/profile/common_views.h"

#include "core/attempt.h"
#include "core/media_cache.h"
#include "core/session.h"
#include "kits/profile/profile_palette.h"
#include "kits/profile/profile_type.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace velmar_profile_views {

// Created on first use and shared by all pictures. The worker lambdas in `fetch` capture only a
// path or bytes by value and do not touch it.
QHash<QString, QByteArray> &imageCache()
{
    static QHash<QString, QByteArray> cache;
    return cache;
}

/// Another worker may use the machine next: the pictures of one user never outlive them.
void watchSession()
{
    static QPointer<KSession> watched;
    // Runs for each new `PrivateImage`, but connects once per session object. If that object is
    // destroyed, `watched` turns null and the next session gets its own connection.
    if (!KSession::hasInstance() || watched == &KSession::instance())
        return;
    watched = &KSession::instance();
    QObject::connect(watched, &KSession::userChanged, watched, [] { imageCache().clear(); });
}

} // namespace velmar_profile_views

namespace velmar_profile {

KChipLabel *statusChip(ProfileStatus status, const ProfileStrings &strings, QWidget *parent)
{
    const QColor color = statusColor(status);
    auto *chip = new KChipLabel(strings.status(status), kStatusChip.tinted(color, 0.12),
                                KIcons::named(statusIcon(status), color), parent);
    chip->setObjectName(QStringLiteral("kp-status-chip"));
    return chip;
}

QWidget *iconLabel(const QString &name, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Rendered at the label's pixel ratio to stay sharp on dense screens, while the fixed size
    // counts in logical pixels.
    label->setPixmap(KIcons::pixmap(name, size, color, label->devicePixelRatioF()));
    label->setFixedSize(size, size);
    label->setObjectName(QStringLiteral("kp-icon-") + name);
    return label;
}

QWidget *notice(const QString &icon, const QColor &color, const QString &text, QWidget *parent)
{
    auto *box = new KPaintedBox(alpha(color, 0.08), QColor(), 0, 8, parent);
    box->setObjectName(QStringLiteral("kp-notice"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    // The icon is made without a parent; the row belongs to `box`, so adding it there gives it
    // one.
    row->addWidget(iconLabel(icon, color, 18), 0, Qt::AlignTop);
    QLabel *label = kPlainLabel(text, box, KTheme::Type::Body);
    label->setObjectName(QStringLiteral("kp-notice-text"));
    row->addWidget(label, 1);
    return box;
}

void showInfo(QWidget *anyInWindow, const QString &text)
{
    // Callers such as `CaptureScreen::pick` report after a wait, when the window may already be
    // hidden; the text is then dropped.
    if (!anyInWindow || !anyInWindow->window() || !anyInWindow->window()->isVisible())
        return;
    KSnackBar::show(anyInWindow, text);
}

Tile::Tile(qreal aspect, qreal radius, QWidget *parent)
    : QWidget(parent), m_aspect(aspect), m_radius(radius)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

// Takes ownership of `content`; null empties the tile. The previous content is scheduled for
// deletion, so a call has to bring a different widget.
void Tile::setContent(QWidget *content)
{
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        // The inset of one pixel on each side keeps the painted border visible around the content.
        m_content->setGeometry(rect().adjusted(1, 1, -1, -1));
        m_content->show();
    }
    // A newly added child lies on top of its siblings, so the badge has to be lifted again.
    if (m_badge)
        m_badge->raise();
}

void Tile::setBadge(const QString &text)
{
    // The label is made on the first call and reused later, so only its text and size change.
    if (!m_badge) {
        m_badge = new QLabel(this);
        m_badge->setObjectName(QStringLiteral("kp-tile-badge"));
        m_badge->setTextFormat(Qt::PlainText);
        QFont font = KTheme::font(KTheme::Type::Caption);
        font.setPixelSize(profile_type::kSetBadgePx);
        m_badge->setFont(font);
        // The background is written with its alpha (`HexArgb`); the default form of `name` would
        // drop it and make the badge opaque.
        m_badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; "
                                              "border-radius: 6px; padding: 2px 6px; }")
                                   .arg(kTileBadge.fg.name(), kTileBadge.bg.name(QColor::HexArgb)));
    }
    m_badge->setText(text);
    // No layout manages the badge, so it has to be resized to each new text.
    m_badge->adjustSize();
    m_badge->move(6, 6);
    m_badge->raise();
    m_badge->show();
}

// The aspect is width to height and must not be zero. With 1.5, a width of 160 gives 106.67,
// rounded to 107.
int Tile::heightForWidth(int width) const
{
    return qRound(width / m_aspect);
}

QSize Tile::sizeHint() const
{
    return {160, heightForWidth(160)};
}

QSize Tile::minimumSizeHint() const
{
    return {64, heightForWidth(64)};
}

void Tile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen of width 1 is centred on its path, so the half-pixel inset makes the line fill exactly
    // the outermost pixel row instead of being blurred over two or cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(kTileLine, 1));
    painter.setBrush(alpha(kContainer, 0.4));
    painter.drawRoundedRect(box, m_radius, m_radius);
    if (hasFocus()) {
        painter.setPen(QPen(KTheme::kPrimary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), m_radius, m_radius);
    }
}

void Tile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect().adjusted(1, 1, -1, -1));
    // The content is clipped to the rounded shape.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    // A mask also cuts child widgets, which a clip on this widget's own painter would not. It is a
    // fixed pixel region, so it is rebuilt at each resize.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void Tile::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // The widget that took the press also gets the release when the pointer has moved off it, so
    // the position test lets the user cancel a tap by dragging away.
    if (isEnabled() && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void Tile::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
         event->key() == Qt::Key_Enter) &&
        isEnabled() && m_onTap) {
        m_onTap();
        // Returning without the base call leaves the event accepted. Other keys, and these keys
        // without a callback, go to the base class, which lets a parent handle them.
        return;
    }
    QWidget::keyPressEvent(event);
}

QWidget *placeholder(const QString &icon, const QColor &color, const QString &text, int iconSize,
                     QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("kp-placeholder"));
    // Lets clicks through to the tile below; the attribute covers the icon and text inside as
    // well.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(6);
    // This stretch and the equal one at the end keep icon and text vertically centred.
    column->addStretch(1);
    column->addWidget(iconLabel(icon, color, iconSize, box), 0, Qt::AlignHCenter);
    QLabel *label = kPlainLabel(text, box);
    QFont font = label->font();
    font.setPixelSize(profile_type::kPlaceholderPx);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setObjectName(QStringLiteral("kp-placeholder-text"));
    column->addWidget(label);
    column->addStretch(1);
    return box;
}

} // namespace velmar_profile

// Shared by both kinds of picture. `ctx` is set for server pictures and empty for local files, and
// `fetch` relies on that: it uses the context only when `m_local` is false.
PrivateImage::PrivateImage(std::optional<ProfileCtx> ctx, QString path, bool local, Fit fit,
                           QWidget *parent)
    : QWidget(parent), m_ctx(std::move(ctx)), m_path(std::move(path)), m_local(local), m_fit(fit)
{
    setObjectName(QStringLiteral("kp-image"));
    // Lets a tile that holds the picture receive the clicks on it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cycle = new KLoadCycle(this);
    velmar_profile_views::watchSession();
    m_spinner = new KLoading(22, KTheme::kPrimary, this);
    m_spinner->hide();
}

PrivateImage::PrivateImage(ProfileCtx ctx, QString path, Fit fit, QWidget *parent)
    : PrivateImage(std::optional<ProfileCtx>(std::move(ctx)), std::move(path), false, fit, parent)
{
}

PrivateImage *PrivateImage::local(const QString &filePath, Fit fit, QWidget *parent)
{
    return new PrivateImage(std::nullopt, filePath, true, fit, parent);
}

// Before the first show this only stores the path, and `showEvent` loads it later. The same path
// again does nothing, even after a failure. The old picture stays up until the new one is decoded.
void PrivateImage::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    m_failed = false;
    if (m_started)
        fetch(m_path, m_cycle->side(QStringLiteral("image")));
}

void PrivateImage::clear()
{
    velmar_profile_views::imageCache().clear();
}

void PrivateImage::forget(const QString &path)
{
    velmar_profile_views::imageCache().remove(path);
}

bool PrivateImage::isCached(const QString &path)
{
    return velmar_profile_views::imageCache().contains(path);
}

void PrivateImage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows, such as after switching pages, do not load again.
    if (!m_started) {
        m_started = true;
        fetch(m_path, m_cycle->side(QStringLiteral("image")));
    }
}

void PrivateImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSpinner();
}

// Centres the spinner and decides whether it shows, so it has to run after each change of
// `m_image` or `m_failed`. A 22 x 22 spinner in a 100 x 60 widget lands at (39, 19).
void PrivateImage::placeSpinner()
{
    const QSize size = m_spinner->sizeHint();
    m_spinner->setGeometry(
        QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    m_spinner->setVisible(m_image.isNull() && !m_failed);
}

// `path` is a copy because `m_path` can change during a wait. The ticket no longer holds once a
// newer fetch has taken the lane, and this one then ends without changing the widget.
QCoro::Task<void> PrivateImage::fetch(QString path, KLoadTicket ticket)
{
    QPointer<PrivateImage> guard(this);
    placeSpinner();
    QByteArray bytes;
    auto &cache = velmar_profile_views::imageCache();
    if (m_local) {
        QFuture<QByteArray> reading = QtConcurrent::run([path] {
            QFile file(path);
            // A file that cannot be opened gives empty bytes and takes the normal way on to
            // decoding.
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        });
        bytes = co_await reading;
    } else if (const auto hit = cache.constFind(path); hit != cache.cend()) {
        // The bytes are copied out before the next wait, since the cache may change then and make
        // the iterator invalid.
        bytes = *hit;
    } else {
        QCoro::Task<QByteArray> fetching = m_ctx->client.file(path);
        KOutcome<QByteArray> fetched = co_await kAttempt(std::move(fetching));
        if (fetched) {
            bytes = fetched.take();
            // Stored before the guard and ticket are checked, so a finished download serves later
            // pictures even if this widget is gone or shows another path.
            velmar_profile_views::imageCache().insert(path, bytes);
        } else if (guard && ticket) {
            m_failed = true;
            placeSpinner();
            update();
            co_return;
        } else {
            co_return;
        }
    }
    if (!guard || !ticket)
        co_return;
    QFuture<QImage> decoding =
        QtConcurrent::run([bytes] { return KCachedImage::decode(bytes, 0); });
    QImage image = co_await decoding;
    // Checked a second time because the widget can be deleted or given a new path while the worker
    // decodes.
    if (!guard || !ticket)
        co_return;
    if (image.isNull()) {
        m_failed = true;
    } else {
        m_image = std::move(image);
    }
    placeSpinner();
    update();
}

void PrivateImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_image.isNull()) {
        // Cover fills the widget and cuts the excess, Contain shows the whole picture. A 400 x 200
        // image in a 100 x 100 widget becomes 200 x 100 starting at x = -50 with Cover, and 100 x
        // 50 starting at y = 25 with Contain.
        QSizeF size = QSizeF(m_image.size());
        size.scale(QSizeF(this->size()),
                   m_fit == Fit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2),
                            size);
        painter.setClipRect(rect());
        painter.drawImage(target, m_image);
        return;
    }
    if (m_failed) {
        constexpr int kIcon = 28;
        painter.drawPixmap((width() - kIcon) / 2, (height() - kIcon) / 2,
                           KIcons::pixmap(QStringLiteral("broken_image"), kIcon, KTheme::kIconMuted,
                                          devicePixelRatioF()));
    }
}
