/*
 * Shows one large picture and, for two or more, a strip of thumbnails. The clock sets m_shown
 * through tick(), a click sets m_picked through pick(), and showing() prefers the pick, after
 * which the clock no longer changes the picture. Both ways lead to showPicture(), which checks the
 * matching thumbnail and fades the new view in over the old. A thumbnail does not check itself
 * when clicked; the gallery sets its state, and that change starts the easing of its outline.
 */
#include "screens/presentations/slide_gallery.h"

#include "screens/presentations/slide_clock.h"
#include "screens/presentations/slide_rules.h"
#include "screens/presentations/slide_tween.h"
#include "screens/presentations/slide_views.h"
#include "ui/theme/motion.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>

DxGalleryThumb::DxGalleryThumb(DxSlideHost *host, const QString &address, int index, bool shown,
                               QWidget *parent)
    : QAbstractButton(parent), m_host(host), m_on(shown ? 1 : 0)
{
    setObjectName(QStringLiteral("dx-gallery-thumb-%1").arg(index));
    setCheckable(true);
    // Set before `toggled` is connected, so the thumbnail that starts on show has its full outline
    // without easing; m_on already holds the matching end value.
    setChecked(shown);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(84, 58);
    auto *picture = new DxImageView(host, address, DxImageView::Fit::Cover, 220, this);
    picture->setCornerRadius(7);
    // Lets clicks on the picture reach the button beneath it.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(this);
    // Leaves room for the outline at its widest, which is 2.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(picture);
    m_tween = new DxTween(
        300,
        [this](double t) {
            // The target is read from the checked state at each step, and m_onFrom holds where the
            // ease began. A thumbnail unchecked at 0.6 therefore runs from 0.6 down to 0.
            const double to = isChecked() ? 1 : 0;
            m_on = m_onFrom + (to - m_onFrom) * t;
            update();
        },
        this);
    connect(this, &QAbstractButton::toggled, this, [this] {
        m_onFrom = m_on;
        m_tween->start();
    });
}

// Mixes from faint accent to accent2 by m_on, with the exact colours at the ends. With an opaque
// accent2, the alpha at m_on 0.5 is 0.65.
QColor DxGalleryThumb::outline() const
{
    if (!m_host)
        return {};
    QColor faint = m_host->palette.accent;
    faint.setAlphaF(0.3f);
    const QColor on = m_host->palette.accent2;
    if (m_on >= 1)
        return on;
    if (m_on <= 0)
        return faint;
    return QColor::fromRgbF(float(faint.redF() + (on.redF() - faint.redF()) * m_on),
                            float(faint.greenF() + (on.greenF() - faint.greenF()) * m_on),
                            float(faint.blueF() + (on.blueF() - faint.blueF()) * m_on),
                            float(faint.alphaF() + (on.alphaF() - faint.alphaF()) * m_on));
}

double DxGalleryThumb::stroke() const
{
    return 1 + m_on;
}

void DxGalleryThumb::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = stroke();
    painter.setPen(QPen(outline(), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2),
                            8, 8);
}

DxGallery::DxGallery(DxSlideHost *host, QStringList images, int index,
                     const std::function<QWidget *(QWidget *)> &frame, QWidget *parent)
    : QWidget(parent), m_host(host), m_images(std::move(images)), m_index(index)
{
    setObjectName(QStringLiteral("dx-gallery-%1").arg(index));
    // Read before the thumbnails are made, because showing() decides which of them starts checked.
    if (host && host->clock)
        m_shown = dxslide::shareAt(host->clock->value(), int(m_images.size()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_stage = new QWidget;
    m_stage->setObjectName(QStringLiteral("dx-gallery-stage"));
    auto *stack = new QStackedLayout(m_stage);
    // StackAll keeps the pages visible together, so the old picture can be seen beneath the new
    // one while it fades in.
    stack->setStackingMode(QStackedLayout::StackAll);
    column->addWidget(frame(m_stage), 1);
    if (m_images.size() >= 2) {
        column->addSpacing(10);
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        // With the stretch at the other end this centres the thumbnails when the strip is wider
        // than they are.
        line->addStretch(1);
        for (int i = 0; i < m_images.size(); ++i) {
            auto *thumb = new DxGalleryThumb(host, m_images[i], i, i == showing());
            connect(thumb, &QAbstractButton::clicked, this, [this, i] { pick(i); });
            line->addSpacing(5);
            line->addWidget(thumb);
            line->addSpacing(5);
            m_thumbs.append(thumb);
        }
        line->addStretch(1);
        auto *area = new QScrollArea;
        area->setObjectName(QStringLiteral("dx-gallery-strip"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        for (QWidget *part : {static_cast<QWidget *>(area), area->viewport(), row}) {
            QPalette clear = part->palette();
            clear.setColor(QPalette::Window, Qt::transparent);
            clear.setColor(QPalette::Base, Qt::transparent);
            part->setPalette(clear);
            part->setAutoFillBackground(false);
        }
        area->setWidget(row);
        area->setFixedHeight(58);
        column->addWidget(area);
        m_strip = area;
    }
    // m_picture is still null here, so the first picture appears without a fade.
    showPicture();
    if (host && host->clock)
        connect(host->clock, &DxSlideClock::valueChanged, this, &DxGallery::tick);
}

void DxGallery::tick()
{
    if (m_picked || !m_host || !m_host->clock || !m_host->isCurrent(m_index))
        return;
    const int at = dxslide::shareAt(m_host->clock->value(), int(m_images.size()));
    if (at == m_shown)
        return;
    m_shown = at;
    showPicture();
}

void DxGallery::pick(int index)
{
    if (index < 0 || index >= m_images.size())
        return;
    // Must be read before m_picked is set, since showing() answers with the pick from then on.
    const int before = showing();
    m_picked = index;
    // Picking the picture already on show neither loads nor fades anything, yet it is still
    // recorded: with the clock at picture 2, a click on thumbnail 2 holds the gallery there.
    if (index != before)
        showPicture();
    else
        for (int i = 0; i < m_thumbs.size(); ++i)
            m_thumbs[i]->setChecked(i == index);
}

void DxGallery::showPicture()
{
    const int index = showing();
    for (int i = 0; i < m_thumbs.size(); ++i)
        m_thumbs[i]->setChecked(i == index);
    // With no pictures showing() is still 0, which would index past the end of the list.
    if (m_images.isEmpty())
        return;
    DxImageView *old = m_picture;
    m_picture = new DxImageView(m_host, m_images[index], DxImageView::Fit::Cover, 1600);
    m_picture->setObjectName(QStringLiteral("dx-gallery-image-%1").arg(index));
    m_picture->setCornerRadius(9);
    auto *stack = static_cast<QStackedLayout *>(m_stage->layout());
    stack->addWidget(m_picture);
    m_picture->show();
    // Puts the new view above the old one, which stays in the stack until the fade ends.
    m_picture->raise();
    if (!old || !KMotion::enabled()) {
        delete old;
        return;
    }
    // The new picture fades in over the old one, which goes once it is covered.
    auto *fade = new QGraphicsOpacityEffect(m_picture);
    fade->setOpacity(0);
    m_picture->setGraphicsEffect(fade);
    // Either view may be deleted before the fade ends, for example by another change of picture; a
    // QPointer then reads null, and deleting null does nothing.
    QPointer<DxImageView> previous(old);
    QPointer<DxImageView> shown(m_picture);
    auto *tween = new DxTween(
        700,
        [previous, shown, fade](double t) {
            if (t < 1) {
                fade->setOpacity(t);
                return;
            }
            // Reached when t is 1. Removing the effect also deletes it, so `fade` must not be used
            // after this step.
            delete previous.data();
            if (shown)
                shown->setGraphicsEffect(nullptr);
        },
        m_picture);
    tween->start();
}
