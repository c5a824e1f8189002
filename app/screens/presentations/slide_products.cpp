/*
 * Builds the showcase, a featured product in a device frame above a page of logo cards, and the
 * slide of a single product. In the showcase the clock sets m_auto, while clicks and nudges set
 * m_selected; featured() settles which counts, and feature() either updates the cards and device
 * in place or calls build() when the page has changed. The single product's widgets are made once
 * by product() and handed to DxProductLayout, which moves them between its arrangements on resize.
 * The painted parts share the small colour and halo helpers at the top.
 */
#include "screens/presentations/slide_products.h"

#include "screens/presentations/deck_media.h"
#include "screens/presentations/presentations_palette.h"
#include "screens/presentations/presentations_type.h"
#include "screens/presentations/slide_clock.h"
#include "screens/presentations/slide_rules.h"
#include "screens/presentations/slide_tween.h"
#include "screens/presentations/slide_views.h"
#include "ui/kit/placing_layout.h"
#include "ui/theme/icons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMatrix4x4>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Copies the base font and rounds the size to whole pixels, with 1 as the least, since QFont
// refuses 0.
QFont sized(const QFont &base, double size, QFont::Weight weight)
{
    QFont f = base;
    f.setPixelSize(std::max(1, int(std::round(size))));
    f.setWeight(weight);
    return f;
}

/// The product slide's parts by the space given. At least 360 high: the header, then the media
/// beside the column of cards (6 : 4, 14 apart, the media centred at 1.6 : 1) on a space wider
/// than 640, else above it (half and half, 12 apart). Lower: one scrolling list of the header,
/// the media 180 high and the cards.
class DxProductLayout final : public QWidget {
public:
    // Takes over the three parts and creates both scroll areas up front. m_scroll holds the cards
    // in the high arrangement, m_list takes everything in the low one, and setLow() shows one of
    // them at a time.
    DxProductLayout(QWidget *header, QWidget *media, QWidget *info, QBoxLayout *infoColumn)
        : m_header(header), m_media(media), m_info(info), m_infoColumn(infoColumn)
    {
        setObjectName(QStringLiteral("dx-product"));
        m_header->setParent(this);
        m_media->setParent(this);
        m_scroll = scroller(QStringLiteral("dx-product-scroll"));
        m_list = scroller(QStringLiteral("dx-product-list"));
        auto *body = new QWidget;
        body->setObjectName(QStringLiteral("dx-product-list-body"));
        clear(body);
        m_lines = new QVBoxLayout(body);
        m_lines->setContentsMargins(0, 0, 0, 0);
        m_lines->setSpacing(0);
        m_list->setWidget(body);
        m_list->hide();
        clear(m_info);
        m_scroll->setWidget(m_info);
    }
    [[nodiscard]] bool low() const { return m_low; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // Has to come first: the geometry below counts on the header and media being direct
        // children again.
        setLow(height() < 360);
        if (m_low) {
            m_list->setGeometry(rect());
            // The list's own layout places the parts, so nothing is positioned by hand here.
            return;
        }
        const int w = width();
        const int headerHeight = std::min(height(), m_header->sizeHint().height());
        m_header->setGeometry(0, 0, w, headerHeight);
        const QRect body(0, headerHeight + 12, w, std::max(0, height() - headerHeight - 12));
        if (w > 640) {
            // Ten shares after the gap of 14. At 1000 by 600 with a header 44 high, a share is
            // 98.6, the media area 591.6 wide and the body 544 high; the media becomes 591.6 by
            // 369.75, centred in the body, and the cards get 394.4.
            const double share = (w - 14) / 10.0;
            const double areaWidth = 6 * share;
            // Takes the full width of the area unless the body is too low for it at 1.6 : 1; then
            // the height decides.
            const double mediaWidth = std::min(areaWidth, body.height() * 1.6);
            const double mediaHeight = mediaWidth / 1.6;
            m_media->setGeometry(QRectF((areaWidth - mediaWidth) / 2,
                                        body.top() + (body.height() - mediaHeight) / 2, mediaWidth,
                                        mediaHeight)
                                     .toRect());
            m_scroll->setGeometry(
                QRectF(areaWidth + 14, body.top(), 4 * share, body.height()).toRect());
        } else {
            // Whole pixels, with an odd one going to the cards: a body of 501 gives the media 244
            // and the cards 245.
            const int half = std::max(0, (body.height() - 12) / 2);
            m_media->setGeometry(0, body.top(), w, half);
            m_scroll->setGeometry(0, body.top() + half + 12, w, body.height() - half - 12);
        }
    }

private:
    static void clear(QWidget *part)
    {
        QPalette clear = part->palette();
        // The transparent colours matter even with the fill switched off below, because
        // QScrollArea::setWidget() switches it on again for the widget it is given.
        clear.setColor(QPalette::Window, Qt::transparent);
        clear.setColor(QPalette::Base, Qt::transparent);
        part->setPalette(clear);
        part->setAutoFillBackground(false);
    }
    QScrollArea *scroller(const QString &name)
    {
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(name);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        clear(scroll);
        clear(scroll->viewport());
        return scroll;
    }
    /// Moves the parts into the one list, or back beside each other.
    void setLow(bool low)
    {
        // m_placed lets the first call through even when it asks for the high arrangement, which
        // m_low already claims.
        if (m_placed && low == m_low)
            return;
        m_placed = true;
        m_low = low;
        m_infoColumn->setSpacing(low ? 8 : 10);
        if (low) {
            // Releases the cards from the scroll area without deleting them, so that the list can
            // adopt them.
            m_scroll->takeWidget();
            m_scroll->hide();
            // In the list nothing else sets the media's height; the way back has to lift this
            // limit again.
            m_media->setFixedHeight(180);
            m_lines->addWidget(m_header);
            m_lines->addSpacing(12);
            m_lines->addWidget(m_media);
            m_lines->addSpacing(12);
            m_lines->addWidget(m_info);
            m_lines->addStretch(1);
            // Taking a widget out of its scroll area hides it, so it has to be shown again
            // explicitly.
            m_info->show();
            m_list->show();
        } else {
            for (QWidget *part : {m_header, m_media, m_info})
                m_lines->removeWidget(part);
            // What remains are the spacings and the stretch. Left in place, they would pile up
            // with each return to the list.
            while (QLayoutItem *item = m_lines->takeAt(0))
                delete item;
            // Undoes setFixedHeight(), which set both limits; otherwise setGeometry() could not
            // take the media away from 180.
            m_media->setMinimumHeight(0);
            m_media->setMaximumHeight(QWIDGETSIZE_MAX);
            // A change of parent hides a widget, hence the show() calls further down.
            m_header->setParent(this);
            m_media->setParent(this);
            m_scroll->setWidget(m_info);
            m_list->hide();
            m_header->show();
            m_media->show();
            m_info->show();
            m_scroll->show();
        }
    }

    QWidget *m_header;
    QWidget *m_media;
    QWidget *m_info;
    // The layout inside m_info, kept so that setLow() can tighten its spacing from 10 to 8.
    QBoxLayout *m_infoColumn;
    QScrollArea *m_scroll = nullptr;
    QScrollArea *m_list = nullptr;
    QVBoxLayout *m_lines = nullptr;
    bool m_low = false;
    // False until the first resize has chosen an arrangement.
    bool m_placed = false;
};

/// Pills wrapped into rows, 8 apart each way.
class DxPills final : public KPlacingWidget {
public:
    // The height is measured for an assumed width of 200; with `move` false, place() leaves the
    // pills where they are.
    [[nodiscard]] QSize sizeHint() const override { return {200, place(200, false)}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

private:
    // Walks the pills in child order and returns the height they need at `width`, 0 without pills.
    // Measuring and placing share this one walk, so they cannot disagree. With width 200 and pills
    // 90, 80 and 60 wide, all 26 high, the third would end at 246, so it wraps to y = 34 and the
    // result is 60.
    int place(int width, bool move) const override
    {
        int x = 0;
        int y = 0;
        int line = 0;
        for (QWidget *pill : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QSize size = pill->sizeHint();
            // The test on x keeps a pill wider than the whole row from wrapping for ever
            // downwards: it stays at the row's start and is cut to the width when placed.
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += line + 8;
                line = 0;
            }
            if (move)
                pill->setGeometry(x, y, std::min(size.width(), width), size.height());
            x += size.width() + 8;
            line = std::max(line, size.height());
        }
        return y + line;
    }
};

// Scales the alpha the colour already has: 0.5 with opacity 0.6 becomes 0.3.
QColor faded(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

// Straight mix of the four channels, `a` at 0 and `b` at 1; the logo card uses it to turn its edge
// into the accent as it lifts.
QColor mixed(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

/// A soft halo around a rounded box: rings of falling opacity out to `blur`.
void paintHalo(QPainter &p, const QRectF &box, double radius, const QColor &colour, double blur,
               double spread = 0)
{
    // Nothing would be visible, so the rings are skipped; a logo card at rest passes a glow with
    // alpha 0 and ends here.
    if (colour.alpha() == 0 || blur <= 0)
        return;
    constexpr int kRings = 8;
    p.save();
    p.setBrush(Qt::NoBrush);
    // The pen is as wide as the distance between rings, so they meet without gaps. For a blur of
    // 26 the step is 3.25: ring 1 is centred 1.625 outside the box, ring 8 at 24.375, and the
    // outer edge falls at 26.
    const double step = blur / kRings;
    for (int ring = kRings; ring >= 1; --ring) {
        const double out = spread + step * (ring - 0.5);
        // The opacity drops evenly outwards, from about 0.18 of the colour's alpha in ring 1 to
        // about 0.02 in ring 8.
        p.setPen(QPen(faded(colour, 1.6 * (1.0 - double(ring) / (kRings + 1)) / kRings), step));
        p.drawRoundedRect(box.adjusted(-out, -out, out, out), radius + out, radius + out);
    }
    p.restore();
}

/// The device's screen before (or without) its preview: the poster fitted inside, else the
/// logo in the middle 30 % by 40 %, else the "apps" icon.
class DxScreenStill final : public QWidget {
public:
    DxScreenStill(DxSlideHost *host, const QString &poster, const QString &logo)
    {
        setObjectName(QStringLiteral("dx-device-still"));
        // The first address present wins. A poster sets m_whole and fills the screen; a logo or
        // the icon is kept to the middle by resizeEvent().
        if (!poster.isEmpty()) {
            m_picture = new DxImageView(host, poster, DxImageView::Fit::Contain, 1600, this);
            m_whole = true;
        } else if (!logo.isEmpty()) {
            m_picture = new DxImageView(host, logo, DxImageView::Fit::Contain, 1600, this);
        } else {
            auto *icon = new QLabel(this);
            icon->setObjectName(QStringLiteral("dx-device-apps"));
            icon->setAlignment(Qt::AlignCenter);
            icon->setPixmap(KIcons::pixmap(QStringLiteral("apps"), 64, host->palette.accent,
                                           devicePixelRatioF()));
            m_picture = icon;
        }
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (m_whole) {
            m_picture->setGeometry(rect());
            return;
        }
        const QSize box(std::max(1, int(width() * 0.3)), std::max(1, int(height() * 0.4)));
        // The label is the icon case, whose pixmap was made at 64; a logo takes the box instead,
        // which is 300 by 250 on a screen of 1000 by 625.
        QRect place(QPoint(0, 0), qobject_cast<QLabel *>(m_picture) ? QSize(64, 64) : box);
        place.moveCenter(rect().center());
        m_picture->setGeometry(place);
    }

private:
    QWidget *m_picture = nullptr;
    bool m_whole = false;
};

/// The dark pill in the screen's corner: play or pause as the deck does, and "preview".
KChipLabel *previewBadge(DxSlideHost *host, const QString &label, QWidget *parent)
{
    // Called once for the first icon and again whenever the deck's playing state changes.
    const auto sign = [host] {
        return KIcons::named(host->playing() ? QStringLiteral("play_arrow")
                                             : QStringLiteral("pause"),
                             host->palette.accent);
    };
    auto *badge = new KChipLabel(label, prespal::kPreviewBadge.withExactIcon(host->palette.accent),
                                 sign(), parent);
    badge->setObjectName(QStringLiteral("dx-preview-badge"));
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    // With the badge as the context object, Qt drops the connection when the badge is deleted, so
    // the lambda does not outlive it.
    QObject::connect(host, &DxSlideHost::playingChanged, badge,
                     [badge, sign] { badge->setIcon(sign()); });
    return badge;
}

/// The product's description across the bottom of the screen, on a shade that darkens
/// downwards.
class DxScreenCaption final : public QWidget {
public:
    DxScreenCaption(const QString &text, const QFont &font, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("dx-device-caption"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_text = new DxText(text, font, prespal::kVideoBarText, this);
        m_text->setMaxLines(2);
    }
    // 28 is the margin of 14 on either side, 30 the room of 20 above the text and 10 below. Text
    // 40 high gives a caption of 70. resizeEvent() must use the same side margins, or the text
    // would wrap differently from what was measured.
    [[nodiscard]] int heightFor(int width) const
    {
        return m_text->heightForWidth(std::max(1, width - 28)) + 30;
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int h = m_text->heightForWidth(std::max(1, width() - 28));
        // Anchored to the bottom, so a caption cut short by a low screen loses its upper part
        // first.
        m_text->setGeometry(14, height() - 10 - h, std::max(1, width() - 28), h);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, faded(prespal::kCaptionShade, 0));
        shade.setColorAt(1, prespal::kCaptionShade);
        p.fillRect(rect(), shade);
    }

private:
    DxText *m_text;
};

/// The monitor-like frame of the featured product: its bezel at 1.6 : 1 in the space given
/// (with a stand under it when large), the preview over the still on its black screen, the
/// preview badge and the description. Repaints on its own, apart from the cards.
class DxDevice final : public QWidget {
public:
    DxDevice(DxSlideHost *host, const DxProduct &product, const QString &key, bool large,
             const QString &loadable, const QString &badge, const QFont &captionFont)
        : m_host(host), m_large(large)
    {
        setObjectName(QStringLiteral("dx-device"));
        setAttribute(Qt::WA_NoSystemBackground);
        // Made without a parent and handed to the preview, which shows it when there is no film to
        // show.
        auto *still = new DxScreenStill(host, product.poster, product.logo);
        m_preview = new DxPreviewVideo(host, loadable, still, this);
        m_preview->setObjectName(key);
        m_preview->setCornerRadius(screenRadius());
        m_badge = previewBadge(host, badge, this);
        // Without a description in the current language m_caption stays null, which resizeEvent()
        // checks.
        if (const QString caption = product.description.in(host->lang); !caption.isEmpty())
            m_caption = new DxScreenCaption(caption, captionFont, this);
    }
    [[nodiscard]] DxPreviewVideo *preview() const { return m_preview; }
    [[nodiscard]] QRectF frame() const { return m_frame; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const double stand = m_large ? 18 : 0;
        // The largest 1.6 : 1 frame that leaves room for the stand. At 900 by 500 when large, the
        // height allows 482 × 1.6 = 771.2, so the frame is 771.2 by 482 and starts 64.4 from the
        // left.
        const double w = std::max(0.0, std::min(double(width()), (height() - stand) * 1.6));
        const double h = w / 1.6;
        const double top = std::max(0.0, (height() - h - stand) / 2);
        m_frame = QRectF((width() - w) / 2, top, w, h);
        const double inset = m_large ? 10 : 8;
        const QRect screen = m_frame.adjusted(inset, inset, -inset, -inset).toRect();
        m_screen = screen;
        // A frame smaller than its two insets gives an invalid rectangle; the preview then gets an
        // empty one.
        m_preview->setGeometry(screen.isValid() ? screen : QRect());
        const QSize badge = m_badge->sizeHint();
        // QRect::right() is the last column inside the rectangle, hence the + 1. On a screen
        // starting at 0 and 300 wide, a badge of 80 starts at 210 and leaves 10 free.
        m_badge->setGeometry(screen.right() - 10 - badge.width() + 1, screen.top() + 10,
                             badge.width(), badge.height());
        // Hidden when the screen has no room for the badge with 10 on either side, or is too low.
        m_badge->setVisible(screen.width() > badge.width() + 20 && screen.height() > 40);
        m_badge->raise();
        if (m_caption) {
            // The caption grows up from the screen's lower edge and is never higher than the
            // screen.
            const int ch = std::min(m_caption->heightFor(screen.width()), screen.height());
            m_caption->setGeometry(screen.left(), screen.bottom() + 1 - ch, screen.width(), ch);
            m_caption->raise();
        }
    }
    void paintEvent(QPaintEvent *) override
    {
        // m_frame is empty until the first resize, and the host may be gone before this widget.
        if (!m_host || m_frame.width() <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double radius = m_large ? 14 : 20;
        // Painted from back to front: shadow, glow, stand, bezel, screen. The shadow sits 10 lower
        // than the frame. The glow's spread of -6 starts it inside the frame, where the bezel
        // painted later covers its inner edge.
        paintHalo(p, m_frame.translated(0, 10), radius, prespal::kDeviceShadow, 26);
        paintHalo(p, m_frame, radius, faded(m_host->palette.accent, m_host->light ? 0.18 : 0.28),
                  36, -6);
        if (m_large) {
            // The stand: a neck and a foot with rounded ends.
            p.setPen(Qt::NoPen);
            p.setBrush(prespal::kDeviceStand);
            const double cx = m_frame.center().x();
            // The neck of 12 and the foot of 6 add up to the 18 that resizeEvent() keeps free
            // below the frame.
            p.drawRect(QRectF(cx - 23, m_frame.bottom(), 46, 12));
            // Two fifths of the frame, 150 at most: a frame of 300 gives 120, and from 375 on the
            // foot stays at 150.
            const double foot = std::min(0.4 * m_frame.width(), 150.0);
            p.drawRoundedRect(QRectF(cx - foot / 2, m_frame.bottom() + 12, foot, 6), 3, 3);
        }
        QLinearGradient body(m_frame.topLeft(), m_frame.bottomLeft());
        body.setColorAt(0, prespal::kBezel.from);
        body.setColorAt(1, prespal::kBezel.to);
        p.setBrush(body);
        p.setPen(QPen(faded(m_host->palette.accent, 0.38), 1));
        p.drawRoundedRect(m_frame.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        p.setPen(Qt::NoPen);
        p.setBrush(prespal::kScreen);
        p.drawRoundedRect(QRectF(m_screen), screenRadius(), screenRadius());
    }

private:
    // Shared by the painted screen and the preview's corner radius, so the two outlines coincide.
    [[nodiscard]] double screenRadius() const { return m_large ? 6 : 12; }

    QPointer<DxSlideHost> m_host;
    bool m_large;
    QRectF m_frame;
    QRect m_screen;
    DxPreviewVideo *m_preview = nullptr;
    KChipLabel *m_badge = nullptr;
    DxScreenCaption *m_caption = nullptr;
};

} // namespace

DxLogoCard::DxLogoCard(DxSlideHost *host, const DxProduct &product, int index, double offset,
                       bool selected, QWidget *parent)
    : QAbstractButton(parent), m_host(host), m_name(product.name), m_offset(offset),
      m_lift(selected ? 1 : 0)
{
    setObjectName(QStringLiteral("dx-logo-%1").arg(index));
    setAccessibleName(m_name);
    setCheckable(true);
    // Comes before the connection to `toggled`, so a card built as selected starts fully lifted
    // without easing.
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    if (const QString logo = product.logo; !logo.isEmpty()) {
        m_logo = new DxImageView(host, logo, DxImageView::Fit::Contain, 1600, this);
        // The view stays hidden. It loads the logo, and logoPicture() renders it to a pixmap,
        // because a child widget could not follow the painter's tilt.
        m_logo->hide();
        // Whatever was rendered before the image settled is out of date, so the cached pixmap is
        // dropped.
        connect(m_logo, &DxImageView::settled, this, [this] {
            m_logoPicture = {};
            update();
        });
    }
    m_tween = new DxTween(
        320,
        [this](double t) {
            // Runs from the lift at the moment of the toggle to the end the checked state asks
            // for, so a reversed ease continues from where it stands.
            const double to = isChecked() ? 1 : 0;
            m_lift = m_liftFrom + (to - m_liftFrom) * t;
            update();
        },
        this);
    connect(this, &QAbstractButton::toggled, this, [this] {
        m_liftFrom = m_lift;
        m_tween->start();
    });
}

// Sets the size of the painted card, which is smaller than the widget: the rest is room for lift,
// glow and shadow. The logo's box depends on it, so the cached pixmap goes too.
void DxLogoCard::setCardSize(QSizeF size)
{
    m_card = size;
    m_logoPicture = {};
    update();
}

// Accepts clicks on the flat card centred in the widget and not in the room around it. Tilt and
// lift are left out of account.
bool DxLogoCard::hitButton(const QPoint &pos) const
{
    QRectF card(QPointF(0, 0), m_card);
    card.moveCenter(QRectF(rect()).center());
    return card.contains(pos);
}

QPixmap DxLogoCard::logoPicture(QSize size)
{
    if (!m_logo || m_logo->state() != DxImageView::State::Ready || size.width() < 4 ||
        size.height() < 4)
        return {};
    // The pixmap is kept between paints, since easing repaints the card at each step; a new size
    // renders it again.
    if (m_logoPicture.isNull() || m_logoPicture.deviceIndependentSize().toSize() != size) {
        m_logo->resize(size);
        // Allocated in device pixels: 100 by 60 at a ratio of 2 becomes 200 by 120, while the
        // pixmap still reports 100 by 60.
        QPixmap picture(size * devicePixelRatioF());
        picture.setDevicePixelRatio(devicePixelRatioF());
        picture.fill(Qt::transparent);
        // Empty flags leave out the window background that render() draws by default, so the logo
        // keeps its transparent surroundings.
        m_logo->render(&picture, {}, {}, QWidget::RenderFlags());
        m_logoPicture = picture;
    }
    return m_logoPicture;
}

void DxLogoCard::paintEvent(QPaintEvent *)
{
    if (!m_host || m_card.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double lift = m_lift;
    const double w = m_card.width();
    const double h = m_card.height();
    // The tilt about the card's centre: perspective, lift, lean back, turn by its offset.
    QMatrix4x4 matrix;
    // Makes the divisor 1 + 0.0015 z, so depth gained by the rotations turns into perspective. The
    // calls below multiply on the right and thus act on a point before this term; set after them,
    // it would not pick up their depth.
    matrix(3, 2) = 0.0015f;
    // Negative y is up: a card 100 high rises by 7 at full lift.
    matrix.translate(0, float(-0.07 * h * lift), 0);
    matrix.rotate(float(qRadiansToDegrees(0.12)), 1, 0, 0);
    // An offset of 1 turns the card by -0.14 radians, about 8 degrees; 0 leaves it facing forward.
    matrix.rotate(float(qRadiansToDegrees(-0.14 * m_offset)), 0, 1, 0);
    // Grows from 0.97 at rest to 1.06 when lifted, passing 1.015 half-way.
    const auto scale = float(0.97 + (1.06 - 0.97) * lift);
    matrix.scale(scale, scale);
    QTransform transform = matrix.toTransform();
    // Applied after the tilt, so the card turns about its own centre at the origin and then moves
    // to the middle of the widget.
    transform *= QTransform::fromTranslate(width() / 2.0, height() / 2.0);
    painter.setTransform(transform);
    const QRectF box(-w / 2, -h / 2, w, h);
    // The drop shadow and, growing with the lift, the glow.
    paintHalo(painter, box.translated(0, 5), 16, prespal::kLogoShadow, 10);
    paintHalo(painter, box, 16, faded(m_host->palette.accent, 0.6 * lift), 22 * 0.5);
    QLinearGradient glass(box.topLeft(), box.bottomRight());
    glass.setColorAt(0, prespal::kLogoGlass.from);
    glass.setColorAt(1, prespal::kLogoGlass.to);
    const double stroke = 1 + lift;
    painter.setPen(QPen(mixed(prespal::kLogoEdge, m_host->palette.accent, lift), stroke));
    painter.setBrush(glass);
    painter.drawRoundedRect(box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2), 16, 16);
    // The logo from 8 at the sides and 7 at the top down to 0.3 × height above the bottom.
    const QRectF logoBox(box.left() + 8, box.top() + 7, w - 16, h - 7 - 0.3 * h);
    // The pixmap is null while a logo is not ready, and the space then stays blank. The icon
    // stands in just for products without a logo address.
    if (const QPixmap logo = logoPicture(logoBox.size().toSize()); !logo.isNull()) {
        painter.drawPixmap(logoBox.topLeft(), logo);
    } else if (!m_logo && logoBox.height() > 4) {
        const int side = int(std::min(logoBox.width(), logoBox.height()));
        const QPixmap icon = KIcons::pixmap(QStringLiteral("apps"), std::max(1, side),
                                            prespal::kLogoIcon, devicePixelRatioF());
        painter.drawPixmap(QPointF(logoBox.center().x() - side / 2.0, logoBox.top()), icon);
    }
    // Follows the card's height within limits: 56 high gives 9, 100 gives 12 and 132 gives 13.
    QFont label = sized(font(), std::clamp(0.12 * h, 9.0, 13.0), QFont::ExtraBold);
    painter.setFont(label);
    painter.setPen(prespal::kLogoInk);
    const QFontMetricsF metrics(label);
    const QRectF line(box.left() + 6, box.bottom() - 0.07 * h - metrics.height(), w - 12,
                      metrics.height());
    painter.drawText(line, Qt::AlignCenter,
                     metrics.elidedText(m_name, Qt::ElideRight, line.width()));
}

// Keeps the products already resolved to the host's language and takes the starting one from the
// clock. The widgets follow with build(), once there is a size.
DxShowcase::DxShowcase(DxSlideHost *host, QList<DxProduct> products, int index, QWidget *parent)
    : QWidget(parent), m_host(host), m_index(index)
{
    setObjectName(QStringLiteral("dx-showcase-%1").arg(index));
    for (const DxProduct &product : products)
        m_products.append(product.local(host ? host->lang : QString()));
    if (host && host->clock) {
        m_auto = dxslide::shareAt(host->clock->value(), int(m_products.size()));
        connect(host->clock, &DxSlideClock::valueChanged, this, &DxShowcase::tick);
    }
    if (host) {
        connect(host, &DxSlideHost::nudged, this, [this](int step) {
            // Nudges go to whichever slide is current. They count from the featured product, so
            // the first one continues from where the clock has got to.
            if (m_host && m_host->isCurrent(m_index) && !m_products.isEmpty())
                select(featured() + step);
        });
    }
}

// A selection outranks the clock. The result is clamped to the list, but for an empty list it is
// 0, so callers must check for products before using it as an index.
int DxShowcase::featured() const
{
    if (m_products.isEmpty())
        return 0;
    return std::clamp(m_selected.value_or(m_auto), 0, int(m_products.size()) - 1);
}

QString DxShowcase::pageText() const
{
    return m_pageLabel ? m_pageLabel->text() : QString();
}

DxPreviewVideo *DxShowcase::preview() const
{
    // The cast holds because m_device is assigned from makeDevice(), which creates a DxDevice, or
    // null.
    return m_device ? static_cast<DxDevice *>(m_device)->preview() : nullptr;
}

void DxShowcase::tick()
{
    if (!m_host || !m_host->clock || !m_host->isCurrent(m_index))
        return;
    const int at = dxslide::shareAt(m_host->clock->value(), int(m_products.size()));
    if (at == m_auto)
        return;
    // Follows the clock during a selection as well, though the view changes just when nothing is
    // selected.
    m_auto = at;
    if (!m_selected)
        feature();
}

void DxShowcase::select(int index)
{
    const int count = int(m_products.size());
    if (count == 0)
        return;
    // Wraps in both directions. The remainder of a negative number is negative in C++, so the
    // count is added first: with five products, -1 gives 4 and 5 gives 0.
    m_selected = ((index % count) + count) % count;
    feature();
}

void DxShowcase::page(int page)
{
    // Paging hands the choice back to the clock. The selection must go before the seek, because
    // tick() leaves the view alone while there is one.
    m_selected.reset();
    const double position = dxslide::pageSeek(page, m_perPage, int(m_products.size()));
    if (m_host && m_host->seek)
        m_host->seek(position);
    // Without a player the clock's news does not come: the page follows here.
    m_auto = dxslide::shareAt(dxslide::seekPosition(position), int(m_products.size()));
    feature();
}

void DxShowcase::nextPage()
{
    // Wraps from the last page to the first; the check avoids a remainder by zero before the first
    // build.
    if (m_pages > 0)
        page((m_page + 1) % m_pages);
}

void DxShowcase::previousPage()
{
    // Adding m_pages - 1 steps back without going negative: from page 0 of 3 to page 2.
    if (m_pages > 0)
        page((m_page + m_pages - 1) % m_pages);
}

void DxShowcase::resizeEvent(QResizeEvent *event)
{
    if (event->size() != event->oldSize())
        build();
}

void DxShowcase::feature()
{
    // Without content there is nothing to update in place, so build() decides whether anything can
    // be shown.
    if (!m_content || m_products.isEmpty()) {
        build();
        return;
    }
    const int shown = featured();
    // The same calculation as in build(), so a difference means that other cards are needed and
    // not merely another highlight.
    const dxslide::ShowcasePages pages =
        dxslide::showcasePages(width(), int(m_products.size()), shown);
    if (pages.page != m_page || pages.perPage != m_perPage) {
        build();
        return;
    }
    const int first = m_page * m_perPage;
    // The cards hold just the current page, so their index is shifted by the page's first product:
    // on page 1 with four per page, card 2 is product 6.
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setChecked(first + i == shown);
    // The device is replaced only for another product, so a preview that is playing is not
    // restarted. Without room for a device m_device is null and just the cards change.
    if (m_device && m_deviceFor != shown) {
        delete m_device;
        m_device = makeDevice(shown, m_deviceArea);
        // A child added to a parent that is already visible stays hidden until shown; in build()
        // the show() of m_content covers this.
        m_device->show();
    }
}

// Needs a live host, a valid index and an existing m_content, which becomes the device's parent.
QWidget *DxShowcase::makeDevice(int shown, const QRect &area)
{
    const DxProduct &product = m_products[shown];
    const QString slug = product.slug;
    QString loadable;
    try {
        loadable = dxmedia::asset(product.preview, m_host->resolver);
    } catch (const DxMediaError &) {
        // A preview that cannot be resolved leaves the address empty and the device is still
        // built, so the error does not stop the slide.
        loadable.clear();
    }
    // A product without a slug is named by its index. Above 560 wide the device takes its large
    // form with the stand.
    auto *device = new DxDevice(
        m_host, product,
        QStringLiteral("dx-preview-%1").arg(slug.isEmpty() ? QString::number(shown) : slug),
        width() > 560, loadable, m_host->t(QStringLiteral("preview")),
        sized(font(), presentations_type::kSlideProductsDevicePx, QFont::Normal));
    device->setParent(m_content);
    device->setGeometry(area);
    m_deviceFor = shown;
    return device;
}

void DxShowcase::build()
{
    // Deletes the device, cards and pager along with their parent. The pointers to them are
    // cleared right after, because the early return below would otherwise leave them dangling.
    delete m_content;
    m_content = nullptr;
    m_device = nullptr;
    m_deviceFor = -1;
    m_pageLabel = nullptr;
    m_cards.clear();
    if (!m_host || m_products.isEmpty() || width() <= 0)
        return;
    const double w = width();
    const double h = height();
    const int count = int(m_products.size());
    const int shown = featured();
    const dxslide::ShowcasePages pages = dxslide::showcasePages(w, count, shown);
    m_perPage = pages.perPage;
    m_pages = pages.pages;
    m_page = pages.page;
    // About a quarter of the height, within 56 to 132, but not much higher than a card's share of
    // the width. At 1000 by 600 with five per page, 144 is cut to 132, leaving 600 - 44 - 132 - 16
    // = 408 for the device.
    double cardHeight =
        std::min(std::clamp(0.24 * h, 56.0, 132.0), std::max(56.0, 1.05 * (w / m_perPage - 10)));
    const double deviceHeight = h - 44 - cardHeight - 16;
    const bool withDevice = deviceHeight >= 80;
    // Under 80 the device is left out and the cards take its room: at a height of 180 just 64
    // would remain, so the cards grow from 56 to 132.
    if (!withDevice)
        cardHeight = std::clamp(h - 48, 56.0, 132.0);
    // Bounded by the slot and by the card's own height; a very narrow view gives 0 instead of a
    // negative width.
    const double cardWidth = std::max(0.0, std::min(w / m_perPage - 10, 1.12 * cardHeight));

    m_content = new QWidget(this);
    m_content->setGeometry(rect());
    double top = 0;
    if (withDevice) {
        m_deviceArea = QRect(0, 0, int(w), int(deviceHeight));
        m_device = makeDevice(shown, m_deviceArea);
        top = deviceHeight + 16;
    }
    // The cards of the page, centred, 5 on either side of each; their widgets reach past the
    // row by the room the lift, the glow and the shadow take.
    const int first = m_page * m_perPage;
    const int last = std::min(count, first + m_perPage);
    const double slotWidth = cardWidth + 10;
    // At most 16, the same as the gap under the device, so the cards' widgets do not reach over
    // it. A card 100 high gets 14.
    const double room = std::min(16.0, 0.14 * cardHeight);
    // Centres the cards that are really there: on a last page with three slots of 157.84 in a
    // width of 1000, the first starts at 263.24.
    double x = (w - slotWidth * (last - first)) / 2;
    for (int i = first; i < last; ++i) {
        auto *card =
            new DxLogoCard(m_host, m_products[i], i, dxslide::cardOffset(i - first, last - first),
                           i == shown, m_content);
        card->setCardSize({cardWidth, cardHeight});
        card->setGeometry(QRectF(x, top - room, slotWidth, cardHeight + 2 * room).toRect());
        // `i` is the index among all products, not on the page, which is what select() expects.
        connect(card, &QAbstractButton::clicked, this, [this, i] { select(i); });
        m_cards.append(card);
        x += slotWidth;
    }
    auto *pager = new QWidget(m_content);
    pager->setObjectName(QStringLiteral("dx-showcase-pager"));
    pager->setGeometry(0, int(top + cardHeight), int(w), 44);
    auto *line = new QHBoxLayout(pager);
    line->setContentsMargins(0, 0, 0, 0);
    if (m_pages > 1) {
        const auto button = [&](const QString &icon, const QString &tip, const char *name) {
            auto *b = new QToolButton;
            b->setObjectName(QString::fromLatin1(name));
            b->setIcon(KIcons::named(icon, m_host->ink()));
            b->setToolTip(tip);
            // The button has an icon and no text, so the tip also serves screen readers.
            b->setAccessibleName(tip);
            b->setAutoRaise(true);
            b->setCursor(Qt::PointingHandCursor);
            return b;
        };
        QToolButton *previous = button(QStringLiteral("chevron_left"),
                                       m_host->t(QStringLiteral("previous")), "dx-page-previous");
        QToolButton *next = button(QStringLiteral("chevron_right"),
                                   m_host->t(QStringLiteral("next")), "dx-page-next");
        connect(previous, &QToolButton::clicked, this, [this] { previousPage(); });
        connect(next, &QToolButton::clicked, this, [this] { nextPage(); });
        m_pageLabel = new QLabel(QStringLiteral("%1 / %2").arg(m_page + 1).arg(m_pages));
        m_pageLabel->setTextFormat(Qt::PlainText);
        m_pageLabel->setFont(
            sized(font(), presentations_type::kSlideProductsPageLabelPx, QFont::Normal));
        QPalette muted = m_pageLabel->palette();
        muted.setColor(QPalette::WindowText, m_host->muted());
        m_pageLabel->setPalette(muted);
        line->addStretch(1);
        line->addWidget(previous);
        line->addWidget(m_pageLabel);
        line->addWidget(next);
        line->addStretch(1);
    } else {
        // The pager is raised above the lower room of the cards, so an empty one must let the
        // mouse through to them.
        pager->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The cards' widgets reach down into the pager; without this they could take clicks meant for
    // its buttons.
    pager->raise();
    m_content->show();
}

QWidget *DxSlideView::products()
{
    return new DxShowcase(m_host, dxslide::productsOf(m_slide, m_host->deck), m_index);
}

// Gathers the parts of a single product, leaving out those without content, and hands them to the
// layout. The preview is tested first because it decides between video and still image at the end.
QWidget *DxSlideView::product()
{
    const DxProduct product = m_slide.product.local(m_host->lang);
    const QString lang = m_host->lang;
    const QString logo = product.logo;
    const QString poster = product.poster;
    QString preview = product.preview;
    try {
        // A preview the asset resolution refuses counts as none: the poster alone.
        if (!preview.isEmpty())
            (void)dxmedia::asset(preview, m_host->resolver);
    } catch (const DxMediaError &) {
        preview.clear();
    }
    // The information cards.
    auto *info = new QWidget;
    auto *infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(0, 0, 0, 0);
    infoColumn->setSpacing(10);
    const auto infoCard = [&](const QString &label, const QString &value, bool strong,
                              const QString &name) {
        auto *inside = new QWidget;
        auto *lines = new QVBoxLayout(inside);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(6);
        lines->addWidget(new DxText(label.toUpper(),
                                    font(presentations_type::kSlideFactLabelPx, 800, 2),
                                    m_host->palette.accent));
        auto *text = new DxText(value,
                                strong ? font(presentations_type::kSlideFactStrongPx, 900)
                                       : font(presentations_type::kSlideFactValuePx, 600),
                                strong ? m_host->palette.accent2 : m_host->ink());
        text->setMaxLines(3);
        lines->addWidget(text);
        QWidget *frame = card(inside);
        frame->setObjectName(name);
        // Ignoring the width hint makes the card follow the column, which has no horizontal scroll
        // bar; long text wraps instead of pushing the column wider.
        frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        infoColumn->addWidget(frame);
    };
    if (const QString solves = product.solves.in(lang); !solves.isEmpty())
        infoCard(m_host->t(QStringLiteral("solves")), solves, false, "dx-product-solves");
    if (const QString whom = product.forWhom.in(lang); !whom.isEmpty())
        infoCard(m_host->t(QStringLiteral("for_whom")), whom, false, "dx-product-for");
    if (product.proofValue) {
        infoCard(m_host->t(QStringLiteral("proof")) + QStringLiteral(" · ") +
                     product.proofLabel.in(lang),
                 *product.proofValue, true, "dx-product-proof");
    }
    if (const QString target = dxslide::productQr(product, m_host->deck); !target.isEmpty()) {
        auto *inside = new QWidget;
        auto *row = new QHBoxLayout(inside);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(14);
        auto *code = new DxQrCode(target);
        code->setObjectName(QStringLiteral("dx-product-qr"));
        code->setFixedSize(104, 104);
        auto *white = new QWidget;
        // A plain QWidget does not paint its palette's window colour by itself. With margins of 6
        // around a code of 104, the ground is 116 on each side, whatever the theme.
        white->setAutoFillBackground(true);
        QPalette ground = white->palette();
        ground.setColor(QPalette::Window, prespal::kQr.bg);
        white->setPalette(ground);
        auto *whiteLayout = new QVBoxLayout(white);
        whiteLayout->setContentsMargins(6, 6, 6, 6);
        whiteLayout->addWidget(code);
        row->addWidget(white, 0, Qt::AlignTop);
        auto *side = new QVBoxLayout;
        side->setSpacing(0);
        const std::optional<DxCoupon> &coupon = m_host->deck.coupon;
        // The coupon band appears only when the code really leads to the product's coupon address,
        // not merely because the deck has a coupon.
        const bool couponCard = coupon && target == product.couponUrl;
        QString scan;
        if (couponCard) {
            side->addWidget(couponBand(*coupon, 13), 0, Qt::AlignLeft);
            side->addSpacing(8);
            scan = coupon->scan.in(lang);
        }
        // Covers both a code without a coupon and a coupon without a scan text in this language.
        if (scan.isEmpty())
            scan = m_host->t(QStringLiteral("scan"));
        auto *call =
            new DxText(scan, font(presentations_type::kSlideProductScanPx, 400), m_host->ink());
        call->setMaxLines(3);
        side->addWidget(call);
        side->addStretch(1);
        row->addLayout(side, 1);
        QWidget *frame = card(inside);
        frame->setObjectName(QStringLiteral("dx-product-qr-card"));
        frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        infoColumn->addWidget(frame);
    }
    // The feature pills.
    QStringList features;
    for (const DxLocal &entry : product.features) {
        // Features without a text in this language are skipped; if none remain, no pill widget is
        // made and the column gets no empty gap.
        if (const QString feature = entry.in(lang); !feature.isEmpty())
            features.append(feature);
    }
    if (!features.isEmpty()) {
        auto *pills = new DxPills;
        pills->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        for (const QString &feature : features) {
            auto *pill = new QLabel(feature);
            pill->setTextFormat(Qt::PlainText);
            pill->setObjectName(QStringLiteral("dx-product-pill"));
            QColor edge = m_host->palette.accent;
            edge.setAlphaF(0.5f);
            // The edge is written with its alpha, as a name without it would make the border
            // opaque. The first arg() fills %1 and %2 together, which leaves %3 for the font size.
            pill->setStyleSheet(QStringLiteral("QLabel{color:%1;border:1px solid %2;"
                                               "border-radius:13px;padding:4px 12px;"
                                               "font-size:%3px;background:transparent;}")
                                    .arg(m_host->ink().name(), edge.name(QColor::HexArgb))
                                    .arg(presentations_type::kSlideProductsPillCssPx));
            // Being a direct child is enough: DxPills has no layout and place() finds the pills
            // among its children, in the order they were added.
            pill->setParent(pills);
        }
        infoColumn->addWidget(pills);
    }
    infoColumn->addStretch(1);

    // The header: logo and name.
    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(12);
    if (!logo.isEmpty()) {
        auto *mark = new DxImageView(m_host, logo);
        mark->setFixedSize(44, 44);
        headerRow->addWidget(mark);
    }
    auto *name =
        new DxText(product.name, font(presentations_type::kSlideProductNamePx, 900), m_host->ink());
    name->setMaxLines(1);
    headerRow->addWidget(name, 1);

    // The media: the preview over its poster, else the poster or the logo.
    const QString still = poster.isEmpty() ? logo : poster;
    QWidget *media = nullptr;
    if (!preview.isEmpty()) {
        DxMedia film;
        film.video = preview;
        film.hasVideo = true;
        film.image = still;
        film.empty = false;
        media = bezel(video(film));
    } else {
        media = bezel(image(still));
    }
    // The media sits in its bezel in both arrangements, so a kept video stays where it plays.
    return new DxProductLayout(header, media, info, infoColumn);
}
