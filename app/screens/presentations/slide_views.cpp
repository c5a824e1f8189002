/*
 * Builds the widgets of one deck slide, together with the loaders and the host object behind them.
 * A slide view picks its body from the slide's type and media, makes a heading and that body, and
 * sets them side by side or one above the other; a resize makes them anew when that arrangement
 * changes. The host carries what outlives such a rebuild: media widgets under keys, the heading
 * lines that have already entered, and fetched SVG and video entries. Loaders finish later than
 * the call that starts them, so their results pass a liveness check, a ticket or a player
 * comparison before a view takes them.
 */
#include "screens/presentations/slide_views.h"
#include "core/json_read.h"

#include "screens/presentations/presentations_palette.h"
#include "screens/presentations/slide_clock.h"
#include "screens/presentations/slide_code.h"
#include "screens/presentations/slide_flow.h"
#include "screens/presentations/slide_gallery.h"

#include "core/detach.h"
#include "core/http_transport.h"
#include "core/media_cache.h"
#include "core/timers.h"
#include "kits/tv_frame/tv_frame.h"
#include "screens/presentations/presentations_type.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/kit/qr_image.h"
#include "ui/kit/wrapped_layout.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/text_scale.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QDir>
#include <QEasingCurve>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGraphicsOpacityEffect>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTemporaryFile>
#include <QTextLayout>
#include <QToolButton>
#include <QUrl>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// In megabytes, the most the image reader may allocate to decode one local still picture. A
// picture that needs more makes the read fail, and its view then shows as failed.
constexpr qint64 kImageAllocationMb = 256;

QColor withAlpha(QColor colour, double opacity)
{
    // Scales the alpha the colour already has instead of replacing it: a colour at alpha 0.5 with
    // an opacity of 0.4 comes out at 0.2.
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

/// A transparent vertical scroll view of `child`.
QScrollArea *slideScroller(QWidget *child, const QString &name = {})
{
    auto *area = new QScrollArea;
    if (!name.isEmpty())
        area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    // The child follows the viewport's width, so long texts wrap to it and just the height can
    // overflow and scroll.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Drawn over the stage: no ground of its own.
    for (QWidget *part : {static_cast<QWidget *>(area), area->viewport(), child}) {
        QPalette clear = part->palette();
        clear.setColor(QPalette::Window, Qt::transparent);
        clear.setColor(QPalette::Base, Qt::transparent);
        part->setPalette(clear);
        part->setAutoFillBackground(false);
    }
    // The area takes ownership of the child here. QScrollArea::setWidget also switches the child's
    // background fill on again, so it is the transparent palette set above that keeps the stage
    // visible through it.
    area->setWidget(child);
    return area;
}

QLabel *slideIcon(const QString &name, int size, const QColor &colour, const QString &object)
{
    auto *label = new QLabel;
    label->setObjectName(object);
    label->setPixmap(KIcons::pixmap(name, size, colour, label->devicePixelRatioF()));
    label->setAlignment(Qt::AlignCenter);
    // A press on the icon goes to the widget beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

/// A picture drawn into `target` with contain or cover fit.
void drawFitted(QPainter &p, const QRectF &target, const QImage &image, bool cover)
{
    if (image.isNull() || target.isEmpty())
        return;
    QSizeF size = image.size() / image.devicePixelRatioF();
    // For a target of 400 × 400 and a picture of 1600 × 900, contain gives 400 × 225 and cover
    // about 711 × 400. Both are centred, and what cover draws beyond the target is cut by the
    // widget's own edge or by the caller's clip.
    size.scale(target.size(), cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF place(target.center() - QPointF(size.width() / 2, size.height() / 2), size);
    p.drawImage(place, image);
}

/// Whether SVG bytes point outside themselves (linked pictures or styles): such a picture is
/// not drawn, so that a deck never makes the renderer read a file or an address.
bool svgReachesOut(const QByteArray &bytes)
{
    // Three things count as reaching out: an href whose value starts with neither # nor data:, an
    // @import, and a url( that is not directly followed by #. So href="#a" and url(#g) pass, while
    // href="pic.png" and a url( ) holding data: do not. The test reads raw text, so a match inside
    // a comment refuses the picture too.
    static const QRegularExpression kOut(
        QStringLiteral("(?:href\\s*=\\s*[\"'](?!\\s*(?:#|data:))|@import|url\\(\\s*[\"']?(?!#))"),
        QRegularExpression::CaseInsensitiveOption);
    return kOut.match(QString::fromUtf8(bytes)).hasMatch();
}

/// The staggered entrance of one heading line: drawn at opacity v and moved down by
/// (1 − v)·26, v rising from 0 to 1 over 700 + 140·order ms after a wait of 140·order ms.
class DxRise final : public QWidget {
public:
    DxRise(int order, QWidget *child, bool play) : m_order(order), m_child(child)
    {
        child->setParent(this);
        // The wrapper takes over the child's policy and, through the methods below, its size
        // hints, so a layout treats the wrapped line like the bare one.
        setSizePolicy(child->sizePolicy());
        // Without play, or with animations off, the value stays at 1 and neither effect nor timer
        // is made: the line stands at its final place from the first layout.
        if (play && KMotion::enabled()) {
            m_value = 0;
            m_effect = new QGraphicsOpacityEffect(child);
            m_effect->setOpacity(0);
            child->setGraphicsEffect(m_effect);
            m_timer = KTimers::make(this);
            m_timer->setInterval(16ms);
            m_start = KTimers::now();
            connect(m_timer, &KTimer::timeout, this, [this] { step(); });
            m_timer->start();
        }
    }
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] bool hasHeightForWidth() const override { return m_child->hasHeightForWidth(); }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return m_child->hasHeightForWidth() ? m_child->heightForWidth(width)
                                            : m_child->sizeHint().height();
    }
    [[nodiscard]] QSize sizeHint() const override { return m_child->sizeHint(); }
    [[nodiscard]] QSize minimumSizeHint() const override { return m_child->minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    void step()
    {
        // The total includes the wait, so the movement itself lasts 700 ms for any order. With
        // unscaled durations, order 2 waits 280 ms and ends at 980 ms; at 630 ms t is (630 − 280)
        // / 700 = 0.5, the eased value 0.875 and the line still about 3 px low.
        const double total = KMotion::ms(700 + 140 * m_order);
        const double wait = KMotion::ms(140 * m_order);
        const double elapsed = double(KTimers::now() - m_start);
        const double t = total <= 0 ? 1 : std::clamp((elapsed - wait) / (total - wait), 0.0, 1.0);
        m_value = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
        if (elapsed >= total) {
            m_value = 1;
            m_timer->stop();
            // Removing the effect deletes it, hence the pointer cleared next, and lets the child
            // paint directly instead of through an offscreen picture.
            m_child->setGraphicsEffect(nullptr);
            m_effect = nullptr;
        } else if (m_effect) {
            m_effect->setOpacity(m_value);
        }
        place();
    }
    void place()
    {
        // The child keeps the wrapper's full size while it is shifted, so up to 26 px of its lower
        // edge are cut off until it has arrived.
        m_child->setGeometry(0, int(std::round((1 - m_value) * 26)), width(), height());
    }

    int m_order;
    QWidget *m_child;
    double m_value = 1;
    QGraphicsOpacityEffect *m_effect = nullptr;
    KTimer *m_timer = nullptr;
    qint64 m_start = 0;
};

/// A fixed-size block of one colour or gradient (the heading's rule and accent bar).
class DxBar final : public QWidget {
public:
    DxBar(QSizeF size, QColor from, QColor to, double radius)
        : m_size(size), m_from(from), m_to(to), m_radius(radius)
    {
        setFixedSize(sizeHint());
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Rounded up to whole pixels: a bar of 26 × 1.5 gets a widget of 26 × 2, while the paint
        // still draws it 1.5 high.
        return {int(std::ceil(m_size.width())), int(std::ceil(m_size.height()))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient runs from left to right; giving the same colour twice makes a plain bar.
        QLinearGradient gradient(0, 0, m_size.width(), 0);
        gradient.setColorAt(0, m_from);
        gradient.setColorAt(1, m_to);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawRoundedRect(QRectF(QPointF(0, 0), m_size), m_radius, m_radius);
    }

private:
    QSizeF m_size;
    QColor m_from;
    QColor m_to;
    double m_radius;
};

/// A rounded frame around one child: the deck card (white or dark blue-black, an accent
/// outline) or the white box of a QR code (with a soft glow).
class DxFrame final : public QWidget {
public:
    DxFrame(QWidget *child, int inset, double radius, QColor fill, QColor outline, QColor glow = {},
            double blur = 0)
        : m_radius(radius), m_fill(fill), m_outline(outline), m_glow(glow), m_blur(blur)
    {
        auto *layout = new QVBoxLayout(this);
        // A third of the blur is kept free around the box for the glow, on top of the inset. An
        // inset of 10 with a blur of 24 gives 10 + 8 = 18 on each side; callers that fix the
        // frame's size have to add both parts.
        const int edge = inset + int(std::round(blur / 3));
        layout->setContentsMargins(edge, edge, edge, edge);
        if (child)
            layout->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box =
            QRectF(rect()).adjusted(m_blur / 3, m_blur / 3, -m_blur / 3, -m_blur / 3);
        if (m_glow.isValid() && m_blur > 0) {
            // A glow of a few widening, fading rings.
            for (int ring = 4; ring >= 1; --ring) {
                // The widest ring comes first and narrower, stronger ones are laid over it. With a
                // blur of 24 the rings grow by 8, 6, 4 and 2 px, and their opacity factor rises
                // from about 0.09 to 0.35.
                const double grow = m_blur / 3 * ring / 4;
                p.setPen(Qt::NoPen);
                p.setBrush(withAlpha(m_glow, 0.35 / ring));
                p.drawRoundedRect(box.adjusted(-grow, -grow, grow, grow), m_radius + grow,
                                  m_radius + grow);
            }
        }
        // An invalid outline colour means no outline. The box is pulled in by half a pixel, so
        // that a line one pixel wide covers whole pixels instead of blurring over two.
        p.setPen(m_outline.isValid() ? QPen(m_outline, 1) : Qt::NoPen);
        p.setBrush(m_fill);
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    double m_radius;
    QColor m_fill;
    QColor m_outline;
    QColor m_glow;
    double m_blur;
};

/// The screen bezel around a picture or video.
class DxBezel final : public QWidget {
public:
    DxBezel(QWidget *child, QColor accent) : m_accent(accent)
    {
        setObjectName(QStringLiteral("dx-bezel"));
        auto *layout = new QVBoxLayout(this);
        // The same 14 px as the screen drawn in paintEvent(), so the child covers the screen
        // exactly and the bezel stays visible around it.
        layout->setContentsMargins(14, 14, 14, 14);
        layout->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF outer = QRectF(rect()).adjusted(6, 6, -6, -6);
        for (int ring = 3; ring >= 1; --ring) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(prespal::kBezelShadow, 0.3 / ring));
            // The shadow leans downwards: ring 3 reaches 9 px below the bezel but 1 px above it.
            p.drawRoundedRect(outer.adjusted(-ring * 2, -ring + 2, ring * 2, ring * 3), 16 + ring,
                              16 + ring);
        }
        QLinearGradient body(outer.topLeft(), outer.bottomLeft());
        body.setColorAt(0, prespal::kBezel.from);
        body.setColorAt(1, prespal::kBezel.to);
        p.setBrush(body);
        p.setPen(QPen(withAlpha(m_accent, 0.38), 1));
        p.drawRoundedRect(outer, 16, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(prespal::kScreen);
        // The corner radius of 9 is the one DxSlideView::bezel() gives to a picture or video, so
        // the corners of child and screen fall together.
        p.drawRoundedRect(QRectF(rect()).adjusted(14, 14, -14, -14), 9, 9);
    }

private:
    QColor m_accent;
};

/// The QR codes of a slide, sized to the space given: side by side when each may be at least
/// 96 wide, else in a column; lines that do not fit wrap, each centred.
class DxQrs final : public QWidget {
public:
    DxQrs(const QList<dxslide::Qr> &entries, double max, bool contactMax, QColor ink, QColor accent,
          const QFont &captionFont)
        : m_max(max), m_contactMax(contactMax)
    {
        setObjectName(QStringLiteral("dx-qrs"));
        for (const dxslide::Qr &entry : entries) {
            auto *code = new DxQrCode(entry.url);
            code->setObjectName(QStringLiteral("dx-qr-") + entry.url);
            // An inset of 10 and a blur of 24 put 18 px around the code on each side;
            // resizeEvent() counts on these 36 px when it works out the box.
            auto *box = new DxFrame(code, 10, 14, prespal::kQr.bg, {}, withAlpha(accent, 0.30), 24);
            box->setParent(this);
            auto *caption = new DxText(entry.label, captionFont, ink, this);
            caption->setMaxLines(2);
            caption->setAlignment(Qt::AlignHCenter);
            m_tiles.append({box, caption});
        }
    }
    [[nodiscard]] dxslide::QrLayout layoutNow() const { return m_layout; }
    [[nodiscard]] double maxSize() const
    {
        // Contact codes derive their limit from the row's own width, less the gaps of 22 and 20 px
        // per code. Three codes in 500 px give (500 − 44) / 3 − 20 = 132, which lies within the
        // bounds of 96 and 180.
        if (!m_contactMax)
            return m_max;
        const auto n = double(m_tiles.size());
        return std::clamp((width() - (n - 1) * 22) / n - 20, 96.0, 180.0);
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // Comes before maxSize(), which can divide by the number of tiles.
        if (m_tiles.isEmpty())
            return;
        const int n = int(m_tiles.size());
        m_layout = dxslide::qrLayout(n, width(), height(), maxSize());
        const double size = m_layout.size;
        const double box = size + 36; // the inset of 10 and the glow's margin on each side
        const double tileW = size + 20;
        double captionH = 0;
        // The tallest caption sets the height for all tiles, so the tiles of a row stay level.
        for (const Tile &tile : m_tiles)
            captionH = std::max<double>(captionH, tile.caption->heightForWidth(int(tileW + 20)));
        const double tileH = box + 8 + captionH;
        QList<QList<int>> lines{{}};
        double used = 0;
        const double gap = m_layout.column ? 12 : 22;
        // One piece of wrapping code serves both directions: tiles follow one another along the
        // room, which is the height for a column and the width for a row, and full lines are
        // stacked across it.
        const double room = m_layout.column ? height() : width();
        const double step = m_layout.column ? tileH : tileW + 20;
        for (int i = 0; i < n; ++i) {
            // The first tile of a line is taken even when it is larger than the room, so no line
            // stays empty. For a row 500 wide and codes of 132 px, a step is 172: two tiles use
            // 172 + 22 + 172 = 366, a third would need 560 and starts a new line.
            if (!lines.last().isEmpty() && used + gap + step > room) {
                lines.append(QList<int>());
                used = 0;
            }
            used += (lines.last().isEmpty() ? 0 : gap) + step;
            lines.last().append(i);
        }
        // Every line centred, the lines 16 apart, the whole centred.
        const double across = m_layout.column ? tileW + 20 : tileH;
        // The lines' thickness plus the gaps between them. When this is more than the space, the
        // offset below turns negative and the block stays centred, running over both edges alike.
        const double total = lines.size() * across + (lines.size() - 1) * 16;
        double offset = ((m_layout.column ? width() : height()) - total) / 2;
        for (const QList<int> &line : lines) {
            const double length = line.size() * step + (line.size() - 1) * gap;
            double along = (room - length) / 2;
            for (int i : line) {
                // Turns the two directions back into x and y: `along` runs down in a column and to
                // the right in a row.
                const QPointF at =
                    m_layout.column ? QPointF(offset, along) : QPointF(along, offset);
                const Tile &tile = m_tiles[i];
                tile.box->setGeometry(
                    QRectF(at.x() + (step - box) / 2 + (m_layout.column ? 10 : 0), at.y(), box, box)
                        .toRect());
                tile.caption->setGeometry(QRectF(at.x() + (m_layout.column ? 0 : -0),
                                                 at.y() + box + 8, tileW + 20, captionH)
                                              .toRect());
                along += step + gap;
            }
            offset += across + 16;
        }
    }

private:
    struct Tile {
        QWidget *box;
        DxText *caption;
    };
    QList<Tile> m_tiles;
    double m_max;
    bool m_contactMax;
    dxslide::QrLayout m_layout;
};

/// The card grid: one column, two when wider than 660, cards of a fixed height 12 apart.
class DxCardGrid final : public QWidget {
public:
    DxCardGrid(QList<QWidget *> cards, double cardHeight)
        : m_cards(std::move(cards)), m_cardHeight(cardHeight)
    {
        setObjectName(QStringLiteral("dx-cards"));
        // Parenting the cards here hands their lifetime to the grid; m_cards merely keeps their
        // order.
        for (QWidget *card : m_cards)
            card->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    [[nodiscard]] int columns(int width) const { return width > 660 ? 2 : 1; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // Rounds up: five cards in two columns make (5 + 1) / 2 = 3 rows, and at a card height of
        // 116 that is 3 × 116 + 2 × 12 = 372. No cards make no rows and a height of 0.
        const int rows = int((m_cards.size() + columns(width) - 1) / columns(width));
        return int(std::ceil(rows * m_cardHeight + std::max(0, rows - 1) * 12));
    }
    [[nodiscard]] QSize sizeHint() const override { return {400, heightForWidth(400)}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int cols = columns(width());
        // The gaps come off before the width is shared, so two columns at 700 px are 344 wide
        // each.
        const double cellW = (width() - (cols - 1) * 12.0) / cols;
        for (int i = 0; i < m_cards.size(); ++i) {
            const int row = i / cols;
            const int col = i % cols;
            m_cards[i]->setGeometry(
                QRectF(col * (cellW + 12), row * (m_cardHeight + 12), cellW, m_cardHeight)
                    .toRect());
        }
    }

private:
    QList<QWidget *> m_cards;
    double m_cardHeight;
};

/// The cover disc: a circle with an accent border and glow around the deck's logo or the hub.
class DxDisc final : public QWidget {
public:
    DxDisc(QWidget *child, QColor accent) : m_child(child), m_accent(accent)
    {
        setObjectName(QStringLiteral("dx-cover"));
        child->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QRectF disc = discRect();
        // The 48 px keep the child inside the circle, clear of its border.
        m_child->setGeometry(disc.adjusted(48, 48, -48, -48).toRect());
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = discRect();
        for (int ring = 5; ring >= 1; --ring) {
            const double grow = 4 + ring * 3;
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(m_accent, 0.25 / ring));
            p.drawEllipse(disc.adjusted(-grow, -grow, grow, grow));
        }
        p.setPen(QPen(withAlpha(m_accent, 0.6), 3));
        p.setBrush(prespal::kDisc);
        p.drawEllipse(disc);
    }

private:
    [[nodiscard]] QRectF discRect() const
    {
        const QRectF room = QRectF(rect()).adjusted(18, 18, -18, -18);
        // The largest square that fits, centred, inside a margin of 18 px that the glow is painted
        // over. The lower bound of 0 covers a widget smaller than its two margins, which would
        // otherwise give a negative side.
        const double side = std::max(0.0, std::min(room.width(), room.height()));
        return {room.center() - QPointF(side / 2, side / 2), QSizeF(side, side)};
    }
    QWidget *m_child;
    QColor m_accent;
};

/// A widget that shows `child` scaled to fit its width and height: the coupon column, which
/// shrinks as a whole and never scrolls (drawn from the child at its natural size).
class DxCouponColumn final : public QWidget {
public:
    explicit DxCouponColumn(std::function<QWidget *(QSize)> make) : m_make(std::move(make)) {}
    [[nodiscard]] QWidget *column() const { return m_column; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The same size with a column in place needs no work. Any other size makes a new column,
        // because the factory chooses its code size and tiles per row from the space it gets.
        if (m_column && m_built == size())
            return;
        m_built = size();
        delete m_column;
        m_column = m_make(size());
        m_column->setParent(this);
        // A column with wrapping texts has its true height only for a given width; its plain size
        // hint would count those texts as single lines.
        const int natural = m_column->hasHeightForWidth() ? m_column->heightForWidth(width())
                                                          : m_column->sizeHint().height();
        m_column->setGeometry(0, 0, width(), std::max(natural, 1));
        m_column->show();
        if (natural > height() && natural > 0) {
            // Too tall: drawn scaled down, anchored at the top centre.
            m_scale = double(height()) / natural;
            // Hidden, the column no longer paints or takes input itself, but grab() can still
            // render it at its natural size for paintEvent().
            m_column->hide();
        } else {
            m_scale = 1;
        }
        update();
    }
    void paintEvent(QPaintEvent *) override
    {
        // At scale 1 the live column paints itself and there is nothing to add here.
        if (!m_column || m_scale >= 1)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPixmap shot = m_column->grab();
        // A column 500 high in a space of 400 has the scale 0.8. The width shrinks by the same
        // factor, which is why the picture is centred sideways.
        const QSizeF drawn = QSizeF(shot.size() / shot.devicePixelRatioF()) * m_scale;
        p.drawPixmap(QRectF(QPointF((width() - drawn.width()) / 2, 0), drawn), shot,
                     QRectF(shot.rect()));
    }

private:
    std::function<QWidget *(QSize)> m_make;
    QWidget *m_column = nullptr;
    QSize m_built;
    double m_scale = 1;
};

} // namespace

// ---------------------------------------------------------------------------------------------

DxSlideHost::DxSlideHost(QObject *parent) : QObject(parent) {}

DxSlideHost::~DxSlideHost()
{
    close();
}

double DxSlideHost::textScale() const
{
    // A factor set on the host wins over the application's text scale; without either the scale is
    // 1.
    if (textFactor)
        return *textFactor;
    return KTextScale::hasInstance() ? KTextScale::instance().factor() : 1.0;
}

QColor DxSlideHost::ink() const
{
    return prespal::themeColors(light).ink;
}

QColor DxSlideHost::muted() const
{
    return prespal::themeColors(light).muted;
}

bool DxSlideHost::isCurrent(int index) const
{
    // Without a callback to ask, each index counts as current, so a slide used outside a player
    // still behaves as the one on show.
    return !currentIndex || currentIndex() == index;
}

double DxSlideHost::seconds() const
{
    // Falls back to 14 seconds when no clock is set, so that callers can rely on a usable
    // duration.
    return clock ? double(clock->duration().count()) / 1000.0 : 14.0;
}

void DxSlideHost::setForeground(bool foreground)
{
    if (foreground == m_foreground)
        return;
    // The new state is stored before the signal goes out, since receivers such as DxPreviewVideo
    // read it back from the host. An unchanged value sends nothing. The two setters below follow
    // the same order.
    m_foreground = foreground;
    Q_EMIT foregroundChanged(foreground);
}

void DxSlideHost::setStageTime(double seconds)
{
    if (seconds == m_stageTime)
        return;
    m_stageTime = seconds;
    Q_EMIT stageTimeChanged(seconds);
}

void DxSlideHost::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    Q_EMIT playingChanged(playing);
}

DxPresentationMedia &DxSlideHost::media()
{
    // The fetcher is made on first use. A host closed before that still hands one out, but closed
    // at once, so closing cannot be undone by a late caller.
    if (!m_media) {
        m_media = new DxPresentationMedia(this);
        if (m_closed)
            m_media->close();
    }
    return *m_media;
}

void DxSlideHost::close()
{
    // Remembered even when no fetcher exists yet, so that media() can close the one it makes
    // later.
    m_closed = true;
    if (m_media)
        m_media->close();
}

namespace {

// A slide's media file, or nothing when it cannot be read.
QCoro::Task<QByteArray> mediaBytes(QPointer<DxSlideHost> host, QString loadable)
{
    try {
        // The host is used here, before the first suspension, and not again afterwards. A failure
        // of any kind ends as empty bytes, which gives the callers a single case to test.
        QCoro::Task<QByteArray> fetch = host->media().bytes(loadable);
        QByteArray bytes = co_await std::move(fetch);
        co_return bytes;
    } catch (...) {
    }
    co_return QByteArray();
}

QCoro::Task<void> fetchSvg(QPointer<DxSlideHost> host, std::shared_ptr<DxSlideHost::Svg> entry,
                           QString loadable)
{
    QCoro::Task<QByteArray> fetch = mediaBytes(host, std::move(loadable));
    const QByteArray bytes = co_await std::move(fetch);
    // Flag and bytes are in place before the signal, because the receivers read the entry right
    // away. A view that asks later sees `done` and does not wait for a signal that has already
    // passed. The shared pointer keeps the entry alive through the wait, even if the host goes
    // meanwhile.
    entry->done = true;
    entry->bytes = bytes;
    Q_EMIT entry->settled();
}

} // namespace

namespace {

QCoro::Task<void> fetchVideo(QPointer<DxSlideHost> host, std::shared_ptr<DxSlideHost::Video> entry,
                             QString loadable)
{
    QCoro::Task<QByteArray> fetch = mediaBytes(host, loadable);
    const QByteArray bytes = co_await std::move(fetch);
    if (!bytes.isEmpty()) {
        // The decoder reads a local copy: the transport alone reaches the workspace (its host
        // mapping, no credentials), and the copy seeks for the loop whatever the server does.
        const QString ending = QFileInfo(QUrl(loadable).path()).suffix().toLower();
        // The copy is a child of the entry, so the temporary file is removed together with it. It
        // keeps the ending of the address.
        auto *copy = new QTemporaryFile(
            QDir::tempPath() + QStringLiteral("/brisel-deck-XXXXXX.") + ending, entry.get());
        // The name is published once all bytes are written and flushed, since the player opens the
        // file by name on its own. After a short write the name stays empty, and play() takes that
        // as a failure.
        if (copy->open() && copy->write(bytes) == bytes.size() && copy->flush())
            entry->file = copy->fileName();
        // Closing releases the handle; the file itself stays until the QTemporaryFile object is
        // destroyed.
        copy->close();
    }
    entry->done = true;
    Q_EMIT entry->settled();
}

} // namespace

DxSlideHost::Video::~Video() = default;

std::shared_ptr<DxSlideHost::Video> DxSlideHost::video(const QString &loadable)
{
    if (std::shared_ptr<Video> known = m_videos.value(loadable))
        return known;
    auto entry = std::make_shared<Video>();
    // Entered before the fetch starts, so a second request during the download shares it. A failed
    // download stays as well, done and with an empty name, and later requests get that result
    // instead of a new attempt.
    m_videos.insert(loadable, entry);
    kDetach(fetchVideo(QPointer<DxSlideHost>(this), entry, loadable),
            QStringLiteral("fetching a deck video"));
    return entry;
}

std::shared_ptr<DxSlideHost::Svg> DxSlideHost::svg(const QString &loadable)
{
    if (std::shared_ptr<Svg> known = m_svgs.value(loadable))
        return known;
    auto entry = std::make_shared<Svg>();
    m_svgs.insert(loadable, entry);
    // Counts the fetches begun and not the calls: a call answered from the map returns earlier.
    ++m_svgFetches;
    kDetach(fetchSvg(QPointer<DxSlideHost>(this), entry, loadable),
            QStringLiteral("fetching a deck picture"));
    return entry;
}

void DxSlideHost::beginSlide(const QString &key)
{
    if (key == m_slideKey)
        return;
    m_slideKey = key;
    // Forgets the pointers to the kept widgets, not the widgets themselves, which belong to their
    // parents. With the entered lines forgotten as well, the new slide's heading plays its
    // entrance again.
    m_kept.clear();
    m_risen.clear();
}

QWidget *DxSlideHost::take(const QString &key)
{
    // Removes the entry while handing the widget out; DxSlideView::kept() enters it again. Null
    // tells that caller to make a new widget.
    QPointer<QWidget> widget = m_kept.take(key);
    return widget.data();
}

void DxSlideHost::keep(const QString &key, QWidget *widget)
{
    m_kept.insert(key, widget);
}

bool DxSlideHost::risen(const QString &key)
{
    // Asks and records in one call: the first call for a key answers false and later ones true,
    // until beginSlide() moves to another slide. This is what lets a rebuild after a resize show
    // the heading without a second entrance.
    if (m_risen.contains(key))
        return true;
    m_risen.insert(key);
    return false;
}

// ---------------------------------------------------------------------------------------------

DxText::DxText(QString text, const QFont &font, const QColor &colour, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_colour(colour)
{
    setFont(font);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The text is painted by hand, so assistive tools can learn it from the accessible name alone.
    setAccessibleName(m_text);
}

void DxText::setMaxLines(int lines)
{
    // A value of 0 or below means no limit. The number of lines changes the height, so the layout
    // is told; a new alignment, further down, needs just a repaint.
    m_maxLines = lines;
    updateGeometry();
}

void DxText::setLineHeight(double factor)
{
    m_lineHeight = factor;
    updateGeometry();
}

void DxText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

double DxText::lineStep() const
{
    const QFontMetricsF metrics(font());
    if (m_lineHeight <= 0)
        return metrics.height();
    // The factor applies to the font size in pixels. A font set in points is converted with 4/3,
    // which is 96 pixels to 72 points.
    const double size = font().pixelSize() > 0 ? font().pixelSize() : font().pointSizeF() * 4 / 3;
    // The lower bound stops a tight factor from running lines into each other. For a 46 px font a
    // factor of 1.04 asks for 47.84 px, and ascent plus 0.6 of the descent takes over where that
    // is more.
    return std::max(size * m_lineHeight, metrics.ascent() + metrics.descent() * 0.6);
}

QList<std::pair<QString, double>> DxText::layoutLines(double width) const
{
    QList<std::pair<QString, double>> out;
    if (m_text.isEmpty())
        return out;
    const QFontMetricsF metrics(font());
    const QStringList paragraphs = m_text.split(QLatin1Char('\n'));
    // Each line break in the text starts a layout of its own, so breaks in the content are kept
    // and wrapping happens within a paragraph.
    for (const QString &paragraph : paragraphs) {
        QTextLayout layout(paragraph, font());
        kBeginWrappedLayout(layout);
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // A width of 0 or less, as before the first layout, counts as 1 so that the line still
            // gets a positive width.
            line.setLineWidth(std::max(1.0, width));
            out.append(
                {paragraph.mid(line.textStart(), line.textLength()), line.naturalTextWidth()});
            // Stops at one line beyond the limit. That extra line is the sign that something has
            // to be cut, and the rest of a long text need not be laid out.
            if (m_maxLines > 0 && out.size() > m_maxLines)
                break;
        }
        layout.endLayout();
        if (m_maxLines > 0 && out.size() > m_maxLines)
            break;
    }
    if (m_maxLines > 0 && out.size() > m_maxLines) {
        // The last line shown takes the rest and is cut with an ellipsis.
        qsizetype shownChars = 0;
        for (int i = 0; i < m_maxLines - 1; ++i)
            shownChars += out[i].first.size();
        // With a limit of 2 the first line stays as wrapped, and all the text after it becomes the
        // candidate for the second. simplified() turns its line breaks into spaces, so the cut
        // line runs on as one.
        QString rest = m_text.mid(shownChars).simplified();
        out = out.mid(0, m_maxLines);
        out.last().first = metrics.elidedText(rest, Qt::ElideRight, width);
        // Measured again because the elided line has a new width, and paintEvent() aligns by it.
        out.last().second = metrics.horizontalAdvance(out.last().first);
    }
    return out;
}

QStringList DxText::lines() const
{
    QStringList out;
    for (const auto &[line, width] : layoutLines(contentsRect().width()))
        out.append(line.trimmed());
    return out;
}

int DxText::heightForWidth(int width) const
{
    const auto lines = layoutLines(width);
    // At least one line is counted, so an empty text still takes up a line's height.
    return int(std::ceil(std::max<qsizetype>(1, lines.size()) * lineStep()));
}

QSize DxText::sizeHint() const
{
    const QFontMetricsF metrics(font());
    double widest = 0;
    for (const QString &line : m_text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The widest paragraph without wrapping, plus 2 px of slack, and one line high. The height of
    // wrapped text comes from heightForWidth() instead.
    return {int(std::ceil(widest)) + 2, int(std::ceil(lineStep()))};
}

QSize DxText::minimumSizeHint() const
{
    // A minimum width of 0 lets a layout make the text as narrow as it needs; the text then wraps
    // rather than pushing its neighbours.
    return {0, int(std::ceil(lineStep()))};
}

void DxText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(m_colour);
    const QFontMetricsF metrics(font());
    const double step = lineStep();
    // Half of the extra line height goes above the first line. With a step smaller than the font's
    // height the value is negative and the line moves up.
    double y = (step - metrics.height()) / 2;
    for (const auto &[line, natural] : layoutLines(width())) {
        double x = 0;
        if (m_alignment & Qt::AlignHCenter)
            x = (width() - natural) / 2;
        else if (m_alignment & Qt::AlignRight)
            x = width() - natural;
        p.drawText(QPointF(x, y + metrics.ascent()), line);
        y += step;
    }
}

// ---------------------------------------------------------------------------------------------

DxQrCode::DxQrCode(const QString &text, QWidget *parent)
    : QWidget(parent), m_text(text), m_modules(kQrModules(text, KQrLevel::L))
{
    setAccessibleName(QStringLiteral("qr code"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void DxQrCode::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const double side = std::min(width(), height());
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    // The ground is drawn first, so a text that gives no code still leaves a plain square.
    p.fillRect(square, prespal::kQr.bg);
    const int n = m_modules.width();
    // An empty module picture has nothing to draw, and the division below needs n above 0.
    if (n <= 0)
        return;
    const double cell = side / n;
    p.setPen(Qt::NoPen);
    p.setBrush(prespal::kQr.fg);
    for (int y = 0; y < n; ++y) {
        // The picture holds one pixel for each module and is read as one byte per pixel, with
        // values below 128 dark. Another image format from kQrModules() would break this loop.
        const uchar *row = m_modules.constScanLine(y);
        for (int x = 0; x < n; ++x) {
            if (row[x] < 128) {
                // Whole-pixel edges, so neighbouring modules meet without seams.
                const QPointF a(square.left() + x * cell, square.top() + y * cell);
                const QPointF b(square.left() + (x + 1) * cell, square.top() + (y + 1) * cell);
                // Rounding the shared edges spreads the remainder: 29 modules in 100 px are 3.45
                // px each, with edges at 0, 3, 7 and 10, so neighbours are 3 or 4 px wide and
                // still touch.
                p.drawRect(QRectF(QPointF(std::round(a.x()), std::round(a.y())),
                                  QPointF(std::round(b.x()), std::round(b.y()))));
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------

DxImageView::DxImageView(DxSlideHost *host, const QString &address, Fit fit, int cacheWidth,
                         QWidget *parent)
    : QWidget(parent), m_host(host), m_address(address), m_fit(fit), m_cacheWidth(cacheWidth)
{
    setObjectName(QStringLiteral("dx-image"));
    m_rasters.setFollowsContext(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    try {
        m_loadable = dxmedia::asset(address, host->resolver);
    } catch (const DxMediaError &) {
        // The signal that fail() sends here comes before anyone can have connected to this view,
        // so a caller has to read its state as well.
        fail();
        return;
    }
    const QString path = dxmedia::pathOf(m_loadable);
    const bool local = QUrl(m_loadable).isLocalFile();
    m_spinner = new KLoading(24, host->palette.accent, this);
    // The ending of the path alone chooses the loader: SVG, GIF, and a still picture for all
    // others.
    if (path.endsWith(QLatin1String(".svg"))) {
        if (local) {
            QFile file(QUrl(m_loadable).toLocalFile());
            // A file that cannot be opened passes empty bytes on, and startSvg() turns those into
            // a failure.
            startSvg(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
            return;
        }
        std::shared_ptr<DxSlideHost::Svg> entry = host->svg(m_loadable);
        if (entry->done) {
            startSvg(entry->bytes);
        } else {
            // Capturing the entry keeps its bytes alive for this view, even if the host goes
            // first. With `this` as the receiver, the connection ends with the view.
            connect(entry.get(), &DxSlideHost::Svg::settled, this,
                    [this, entry] { startSvg(entry->bytes); });
        }
        return;
    }
    if (path.endsWith(QLatin1String(".gif"))) {
        kDetach(loadMovie(m_loadable), QStringLiteral("loading a deck picture"));
        return;
    }
    kDetach(loadStill(m_loadable, cacheWidth), QStringLiteral("loading a deck picture"));
}

DxImageView::~DxImageView() = default;

bool DxImageView::running() const
{
    return m_movie && m_movie->state() == QMovie::Running;
}

int DxImageView::frameNumber() const
{
    return m_movie ? m_movie->currentFrameNumber() : -1;
}

void DxImageView::fail()
{
    m_state = State::Failed;
    delete m_spinner;
    m_spinner = nullptr;
    // A contained picture shows an icon in its place. A covering one, used as the backdrop of a
    // statement slide, stays blank instead, so that no icon appears behind the text.
    if (m_fit == Fit::Contain && m_host) {
        auto *icon = slideIcon(QStringLiteral("image_not_supported"), 38, m_host->muted(),
                               QStringLiteral("dx-image-placeholder"));
        icon->setParent(this);
        icon->setGeometry(rect());
        icon->show();
    }
    update();
    Q_EMIT settled();
}

void DxImageView::ready(QImage image)
{
    m_image = std::move(image);
    // Runs again when an SVG is redrawn for a new size, so settled() can come more than once from
    // one view.
    m_state = State::Ready;
    delete m_spinner;
    m_spinner = nullptr;
    update();
    Q_EMIT settled();
}

QCoro::Task<void> DxImageView::loadStill(QString loadable, int width)
{
    // Set before the first co_await. The view can be deleted while the load runs, and touching a
    // member after that would read freed memory.
    QPointer<DxImageView> self(this);
    QImage image;
    const QUrl url(loadable);
    if (url.isLocalFile()) {
        // The worker gets copies of path and width and does not touch the widget, which belongs to
        // the UI thread.
        QFuture<QImage> decode = QtConcurrent::run([path = url.toLocalFile(), width] {
            QImageReader reader(path);
            reader.setAllocationLimit(int(kImageAllocationMb));
            reader.setAutoTransform(true);
            // Asking for the size first lets the decoder scale while it reads: with a limit of
            // 1000, a picture of 4000 × 3000 is read as 1000 × 750. Smaller pictures keep their
            // size, and a width of 0 means no limit.
            const QSize size = reader.size();
            if (size.isValid() && width > 0 && size.width() > width)
                reader.setScaledSize(
                    QSize(width, std::max(1, size.height() * width / size.width())));
            return reader.read();
        });
        image = co_await std::move(decode);
    } else {
        try {
            // No headers: the deck's pictures are fetched without credentials.
            QCoro::Task<QImage> load = KCachedImage(loadable, {}, width).load();
            image = co_await std::move(load);
        } catch (...) {
            image = QImage();
        }
    }
    if (!self)
        co_return;
    if (image.isNull())
        fail();
    else
        ready(std::move(image));
}

QCoro::Task<void> DxImageView::loadMovie(QString loadable)
{
    QPointer<DxImageView> self(this);
    QByteArray bytes;
    const QUrl url(loadable);
    if (url.isLocalFile()) {
        QFile file(url.toLocalFile());
        // Reads one byte beyond the limit, which tells a file that is too large from one that fits
        // exactly; the size check below then refuses the former.
        if (file.open(QIODevice::ReadOnly))
            bytes = file.read(KCachedImage::limits().maxBytes + 1);
    } else {
        KHttpRequest request;
        request.url = url;
        request.maxBodyBytes = KCachedImage::limits().maxBytes;
        KHttpResponse answer = co_await KHttpTransport::instance().send(request);
        if (answer.ok() && answer.status == 200)
            bytes = std::move(answer.body);
    }
    // The request may have outlived the view. Its members are used from here on, so this check has
    // to come first.
    if (!self)
        co_return;
    if (bytes.isEmpty() || bytes.size() > KCachedImage::limits().maxBytes) {
        fail();
        co_return;
    }
    m_movieBytes = std::make_shared<QByteArray>(std::move(bytes));
    // QBuffer reads straight from the byte array it is given and makes no copy. The view therefore
    // holds the bytes in a member for as long as the movie plays.
    auto *buffer = new QBuffer(m_movieBytes.get(), this);
    buffer->open(QIODevice::ReadOnly);
    m_movie = new QMovie(buffer, QByteArray(), this);
    if (!m_movie->isValid()) {
        delete m_movie;
        m_movie = nullptr;
        fail();
        co_return;
    }
    {
        // A second buffer over the same bytes reads the size, so the movie's own reading position
        // stays where it is.
        QBuffer probe(m_movieBytes.get());
        probe.open(QIODevice::ReadOnly);
        const QSize natural = QImageReader(&probe).size();
        // Frames wider than 960 are scaled down in proportion, 1920 × 1080 to 960 × 540, which
        // also limits the cost of each frame.
        if (natural.isValid() && natural.width() > 960)
            m_movie->setScaledSize(
                QSize(960, std::max(1, natural.height() * 960 / natural.width())));
    }
    connect(m_movie, &QMovie::frameChanged, this, [this] {
        m_image = m_movie->currentImage();
        // The first frame makes the picture ready: the spinner goes and settled() is sent once.
        // Later frames replace the image and ask for a repaint.
        if (m_state != State::Ready) {
            m_state = State::Ready;
            delete m_spinner;
            m_spinner = nullptr;
            Q_EMIT settled();
        }
        update();
        // A picture the deck does not play stops after its first frame.
        syncMovie();
    });
    connect(m_movie, &QMovie::error, this, [this] {
        // An error after the first frame keeps the last good picture on show; without any frame
        // the view fails.
        if (m_image.isNull())
            fail();
    });
    connect(m_host, &DxSlideHost::playingChanged, this, [this] { syncMovie(); });
    // Started even when the deck is paused, since the first frame is needed as the still picture.
    // The frameChanged handler then calls syncMovie(), which pauses it.
    m_movie->start();
}

void DxImageView::syncMovie()
{
    if (!m_movie || !m_host)
        return;
    // While no frame has arrived the movie runs regardless of the deck's state, or a paused deck
    // would show a spinner until it plays.
    const bool run = m_host->playing() || m_image.isNull();
    // Pausing keeps the decoder and its place in the picture.
    if (run && m_movie->state() == QMovie::Paused)
        m_movie->setPaused(false);
    else if (!run && m_movie->state() == QMovie::Running)
        m_movie->setPaused(true);
}

void DxImageView::startSvg(QByteArray bytes)
{
    static const QRegularExpression kTag(QStringLiteral("<svg(?:\\s|>)"));
    // Looks for an svg tag within the first 4096 bytes, so that some other content delivered under
    // an .svg name, an error page for instance, ends as a failure before a renderer sees it.
    if (bytes.isEmpty() || svgReachesOut(bytes) ||
        !kTag.match(QString::fromUtf8(bytes.left(4096))).hasMatch()) {
        fail();
        return;
    }
    // The bytes are kept because each new size draws from them again. Without a size yet,
    // rasterise() returns at once and the first resize does the work.
    m_svg = std::move(bytes);
    rasterise();
}

void DxImageView::rasterise()
{
    if (m_svg.isEmpty() || width() <= 0 || height() <= 0)
        return;
    const qreal dpr = devicePixelRatioF();
    // The size in device pixels: at a pixel ratio of 2, a view of 300 × 200 is drawn at 600 × 400
    // and stays sharp.
    const QSize target = size() * dpr;
    if (target == m_svgSize)
        return;
    // Noted before the job starts, so a second call for the same size does not start another one.
    m_svgSize = target;
    // Jobs for different sizes can end in any order. Their tickets let the handler below drop a
    // result that a newer job has replaced.
    KLoadTicket raster = m_rasters.next();
    QPointer<DxImageView> self(this);
    // Server pictures are drawn with contain fit whatever was asked; local copies follow it.
    const bool cover = m_fit == Fit::Cover && QUrl(m_loadable).isLocalFile();
    QFuture<QImage> job = QtConcurrent::run([bytes = m_svg, target, dpr, cover] {
        QSvgRenderer renderer(bytes);
        if (!renderer.isValid())
            return QImage();
        // The proportions come from the SVG's own size, else from its view box, and else from the
        // target itself, which then fills the view.
        QSizeF natural = renderer.defaultSize();
        if (natural.isEmpty())
            natural = renderer.viewBoxF().size();
        if (natural.isEmpty())
            natural = QSizeF(target);
        QSizeF fitted = natural;
        fitted.scale(QSizeF(target), cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        // Drawn at the fitted size: a natural size of 100 × 50 in a target of 400 × 400 gives 400
        // × 200 for contain and 800 × 400 for cover. A very flat picture could round to a side of
        // 0, so each side is at least 1.
        QImage image(fitted.toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        // Set after the painting: with the ratio in place earlier, the painter would work in
        // logical units and scale the drawing a second time.
        image.setDevicePixelRatio(dpr);
        return image;
    });
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, self, raster, watcher] {
        // The watcher is a child of the view, so it would otherwise pile up with each redraw until
        // the view goes.
        watcher->deleteLater();
        QImage image = watcher->result();
        if (!self || !raster)
            return;
        if (image.isNull())
            fail();
        else
            ready(std::move(image));
    });
    // The future is set after the connection, so that a job which has already finished still
    // reports.
    watcher->setFuture(job);
}

void DxImageView::resizeEvent(QResizeEvent *)
{
    if (m_spinner)
        m_spinner->setGeometry(QRect(QPoint(width() / 2 - 12, height() / 2 - 12), QSize(24, 24)));
    // Stretches the failure icon over the view; its pixmap is centred within the label, so it
    // stays in the middle.
    for (QLabel *icon : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        icon->setGeometry(rect());
    rasterise();
}

void DxImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity);
    if (m_radius > 0) {
        // The clip follows the whole view and not the picture: corners are rounded where the
        // fitted picture reaches them.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.setClipPath(clip);
    }
    drawFitted(p, QRectF(rect()), m_image, m_fit == Fit::Cover);
}

// ---------------------------------------------------------------------------------------------

DxVideoBase::DxVideoBase(DxSlideHost *host, QString loadable, QWidget *poster, QWidget *parent)
    : QWidget(parent), m_host(host), m_loadable(std::move(loadable)), m_poster(poster)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The poster arrives without a parent from the slide view and belongs to this view from here
    // on.
    m_poster->setParent(this);
    connect(host, &DxSlideHost::playingChanged, this, [this] { syncPlaying(); });
}

DxVideoBase::~DxVideoBase()
{
    // The slot's eviction callback points at this view, so the slot is given back before the view
    // is gone.
    if (m_host)
        m_host->slot().free(this);
    dropPlayer();
}

bool DxVideoBase::showsPoster() const
{
    // The poster stays until a real frame is there: the player has loaded, still exists and has
    // delivered a valid picture. Until then nothing empty appears in its place.
    return !(m_ready && m_player && m_frame.isValid());
}

void DxVideoBase::start()
{
    if (!m_host)
        return;
    // Mute: no audio output at all.
    auto *player = new KMediaPlayer({.audio = false, .video = true}, this);
    m_player = player;
    // The slot is claimed before a source is set, so a video still being fetched already holds it.
    // When the slot is taken away, evict() drops this player and brings the poster back.
    m_host->slot().claim(this, [this] { evict(); });
    connect(player, &KMediaPlayer::videoFrameChanged, this, [this](const KVideoPicture &frame) {
        m_frame = frame;
        update();
    });
    connect(player, &KMediaPlayer::errorOccurred, this, [this, player] { fail(player); });
    connect(player, &KMediaPlayer::mediaStatusChanged, this, [this, player](KMediaStatus status) {
        // Signals of a player that has since been replaced or dropped are ignored; fail() makes
        // the same comparison for the error signal.
        if (player != m_player)
            return;
        if (status == KMediaStatus::Invalid) {
            fail(player);
        } else if (status == KMediaStatus::Loaded && !m_ready) {
            // Set ahead of syncPlaying(), which does nothing while the view is not ready. Loading
            // thus ends in play or pause according to the deck's present state.
            m_ready = true;
            syncPlaying();
            Q_EMIT changed();
        }
    });
    player->setLoops(-1);
    const QUrl url(m_loadable);
    if (url.isLocalFile()) {
        player->setSource(url);
    } else {
        // The media framework never fetches for itself: the deck's fetcher brings the video
        // from the workspace (the player meanwhile holds the slot, initialising).
        if (!m_video)
            m_video = m_host->video(m_loadable);
        if (m_video->done) {
            play(player, m_video->file);
        } else {
            // The download can outlast the player that asked for it. After an eviction and a new
            // start, both waits are still connected, and this comparison lets just the current
            // player receive the file.
            QPointer<KMediaPlayer> waiting(player);
            connect(m_video.get(), &DxSlideHost::Video::settled, this, [this, waiting] {
                if (waiting && waiting == m_player)
                    play(waiting, m_video->file);
            });
        }
    }
    Q_EMIT changed();
}

void DxVideoBase::play(KMediaPlayer *player, const QString &file)
{
    // An empty name stands for a download or a local copy that did not succeed.
    if (file.isEmpty()) {
        fail(player);
        return;
    }
    player->setSource(QUrl::fromLocalFile(file));
}

void DxVideoBase::fail(KMediaPlayer *player)
{
    // Covers both a late signal from an earlier player and a second report after the first has
    // already dropped the player.
    if (player != m_player || !m_player)
        return;
    if (m_host)
        m_host->slot().free(this);
    m_ready = false;
    // Failure is lasting, unlike evict(), which leaves this flag alone: the delayed starts of both
    // kinds of video view test it and do not try again.
    m_failed = true;
    dropPlayer();
    placeChildren();
    update();
    Q_EMIT changed();
}

void DxVideoBase::evict()
{
    m_ready = false;
    if (m_player) {
        dropPlayer();
        placeChildren();
        update();
    }
    Q_EMIT changed();
}

void DxVideoBase::dropPlayer()
{
    // The member is emptied first, so anything that runs during the steps below already sees a
    // view without a player.
    KMediaPlayer *player = std::exchange(m_player, nullptr);
    m_frame = KVideoPicture();
    if (player) {
        // Disconnected before stopping, so the status changes that stopping causes do not come
        // back into this view. Clearing the source lets go of the file, and deletion waits for the
        // event loop because this can run inside one of the player's own signals.
        player->disconnect(this);
        player->stop();
        player->setSource(QUrl());
        player->deleteLater();
    }
}

void DxVideoBase::syncPlaying()
{
    // Quiet until the player is ready; the handler for the loaded status calls this again, so a
    // change made in the meantime is not lost.
    if (!m_player || !m_ready || !m_host)
        return;
    if (m_host->playing())
        m_player->play();
    else
        m_player->pause();
}

void DxVideoBase::placeChildren()
{
    m_poster->setGeometry(rect());
    m_poster->setVisible(showsPoster());
}

void DxVideoBase::resizeEvent(QResizeEvent *)
{
    placeChildren();
}

void DxVideoBase::paintEvent(QPaintEvent *)
{
    const bool showing = !showsPoster();
    // A new frame merely asks for a repaint, so the poster is switched here, at the first paint
    // after the answer of showsPoster() has changed.
    if (m_poster->isVisible() == showing)
        m_poster->setVisible(!showing);
    if (!showing)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.setClipPath(clip);
    }
    drawFitted(p, QRectF(rect()), m_frame.toImage(), false);
}

DxVideoView::DxVideoView(DxSlideHost *host, QString loadable, QWidget *poster, QString fallback,
                         QString openLabel, std::function<void()> onOpen, QWidget *parent)
    : DxVideoBase(host, std::move(loadable), poster, parent), m_fallback(std::move(fallback)),
      m_openLabel(std::move(openLabel)), m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("dx-video"));
    if (m_loadable.isEmpty())
        m_failed = true; // the address was refused: no player, the poster (and the bar)
}

void DxVideoView::showEvent(QShowEvent *)
{
    // A later show returns here, unless the delayed check below found the view hidden and cleared
    // the flag.
    if (m_started)
        return;
    m_started = true;
    placeChildren();
    // After the first frame, when the view is still shown; a view hidden by then (a slide
    // built behind a transition) starts at its next show.
    QPointer<DxVideoView> self(this);
    KTimers::singleShot(0ms, this, [this, self] {
        if (!self || m_failed)
            return;
        if (isVisible())
            start();
        else
            m_started = false;
    });
}

void DxVideoView::placeChildren()
{
    DxVideoBase::placeChildren();
    // The bar is built once, after a failure, and needs a text: an empty fallback, as in kiosk
    // mode, leaves the poster alone. Later calls just move the bar.
    if (m_failed && !m_fallback.isEmpty() && !m_bar) {
        m_bar = new QWidget(this);
        m_bar->setObjectName(QStringLiteral("dx-video-fallback"));
        m_bar->setAttribute(Qt::WA_StyledBackground);
        m_bar->setStyleSheet(QStringLiteral("#dx-video-fallback{background:%1;border-radius:12px;}")
                                 .arg(prespal::kVideoBar.name(QColor::HexArgb)));
        auto *row = new QHBoxLayout(m_bar);
        row->setContentsMargins(12, 6, 8, 6);
        row->addStretch(1);
        QFont small = font();
        small.setPixelSize(presentations_type::kPlaceChildrenPx);
        auto *text = new DxText(m_fallback, small, prespal::kVideoBarText, m_bar);
        text->setMaxLines(1);
        row->addWidget(text, 0, Qt::AlignVCenter);
        auto *open = new QToolButton(m_bar);
        open->setObjectName(QStringLiteral("dx-video-open"));
        open->setText(m_openLabel);
        open->setIcon(KIcons::named(QStringLiteral("open_in_new"), prespal::kVideoBarText));
        open->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        open->setAutoRaise(true);
        open->setCursor(Qt::PointingHandCursor);
        open->setStyleSheet(
            QStringLiteral("QToolButton{color:%1;background:transparent;border:none;"
                           "font-size:%2px;font-weight:700;}")
                .arg(prespal::kVideoBarText.name())
                .arg(presentations_type::kSlideVideoOpenCssPx));
        connect(open, &QToolButton::clicked, this, [this] {
            if (m_onOpen)
                m_onOpen();
        });
        row->addWidget(open, 0, Qt::AlignVCenter);
        row->addStretch(1);
        m_bar->show();
    }
    if (m_bar) {
        const int h = m_bar->sizeHint().height();
        // Placed 8 px from the left, right and lower edges: in a view of 400 × 300, a bar 40 high
        // stands at y 252 and is 384 wide. It is then raised above the poster.
        m_bar->setGeometry(8, height() - 8 - h, width() - 16, h);
        m_bar->raise();
    }
}

DxPreviewVideo::DxPreviewVideo(DxSlideHost *host, QString loadable, QWidget *poster,
                               QWidget *parent)
    : DxVideoBase(host, std::move(loadable), poster, parent)
{
    setObjectName(QStringLiteral("dx-preview"));
    // The player exists just while the deck is in front: going to the back releases it together
    // with the slot, and coming back schedules a new start.
    connect(host, &DxSlideHost::foregroundChanged, this, [this](bool foreground) {
        if (foreground)
            schedule();
        else
            release();
    });
}

void DxPreviewVideo::showEvent(QShowEvent *)
{
    // The first show alone schedules a start here; after that the host's foreground signal takes
    // over.
    if (m_shown)
        return;
    m_shown = true;
    placeChildren();
    schedule();
}

void DxPreviewVideo::schedule()
{
    // After the next frame, when the view is still shown in front and has no player.
    KTimers::singleShot(0ms, this, [this] {
        // All conditions are read when the timer fires and not when it is set. A show and a
        // foreground change can both queue a start; the first one makes the player and the second
        // finds it and stops.
        if (!m_host || !isVisible() || !m_host->foreground() || m_player)
            return;
        if (m_loadable.isEmpty() || m_failed)
            return; // no preview, or one that failed: the poster for good
        start();
    });
}

void DxPreviewVideo::release()
{
    // Like evict(), but it gives the slot back itself. The failure flag and the fetched video
    // entry stay, so the next start uses the local copy without a new download.
    m_ready = false;
    if (m_host)
        m_host->slot().free(this);
    if (m_player) {
        dropPlayer();
        placeChildren();
        update();
    }
    Q_EMIT changed();
}

// ---------------------------------------------------------------------------------------------

DxModelBody::DxModelBody(DxSlideHost *host, const QString &model, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dx-model"));
    m_view = new QGraphicsView(this);
    m_view->setObjectName(QStringLiteral("dx-model-view"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The model is an item in a scene of its own, shown through this view; place() keeps both at
    // the widget's size.
    m_view->setScene(new QGraphicsScene(m_view));
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    Vadu3dViewConfig config;
    config.key = model;
    config.lang = host->lang;
    QPointer<DxSlideHost> owner(host);
    // The captures live in the lambda object and not in the coroutine's own frame, so all of them
    // are read before the co_await. After it, just the local bytes are used.
    config.loader = [owner, model]() -> QCoro::Task<QByteArray> {
        if (!owner)
            throw DxMediaError("presentation_media_closed");
        // A refused address throws here and leaves through the returned task, as does a host that
        // has gone.
        const QString loadable = dxmedia::asset(model, owner->resolver);
        QCoro::Task<QByteArray> fetch = owner->media().bytes(loadable);
        QByteArray bytes = co_await std::move(fetch);
        co_return bytes;
    };
    config.onInteract = [owner] {
        if (owner && owner->onInteract)
            owner->onInteract();
    };
    // The size is a starting value that place() replaces at the first layout. The scene takes
    // ownership of the item on the next line.
    m_model = new Vadu3dView(std::move(config), QSizeF(400, 300));
    m_view->scene()->addItem(m_model);
}

void DxModelBody::setVideo(QWidget *video, bool hasVideo, const QString &label, bool showing)
{
    // A different film, or none, replaces the earlier one, which is deleted from the event loop.
    // Passing the same widget again after a rebuild keeps it, and its playback with it.
    if (m_video && m_video != video)
        m_video->deleteLater();
    m_video = video;
    if (video) {
        video->setParent(this);
        video->show();
    }
    m_view->setVisible(!showing);
    // Made on first need and kept; later calls show, hide and relabel the same button.
    if (hasVideo && !m_button) {
        m_button = new QToolButton(this);
        m_button->setObjectName(QStringLiteral("dx-model-video"));
        m_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_button->setCursor(Qt::PointingHandCursor);
    }
    if (m_button) {
        m_button->setVisible(hasVideo);
        m_button->setText(label);
        // The icon names what a press leads to: the model while the video shows, the video while
        // the model does.
        m_button->setIcon(
            KIcons::named(showing ? QStringLiteral("view_in_ar") : QStringLiteral("play_circle"),
                          prespal::kOnAccent));
        m_button->raise();
    }
    place();
}

void DxModelBody::place()
{
    m_view->setGeometry(rect());
    // Scene and widget share one size and origin, so a scene unit is a pixel and the view has
    // nothing to scroll.
    m_view->setSceneRect(QRectF(QPointF(0, 0), QSizeF(size())));
    m_model->setSize(QSizeF(size()));
    QPainterPath round;
    round.addRoundedRect(QRectF(rect()), 22, 22);
    // The view is cut to rounded corners with a mask, which is a region of whole pixels and has to
    // be made again for each size.
    m_view->setMask(QRegion(round.toFillPolygon().toPolygon()));
    if (m_video)
        m_video->setGeometry(rect());
    if (m_button) {
        m_button->adjustSize();
        m_button->move(10, 10);
        m_button->raise();
    }
}

void DxModelBody::resizeEvent(QResizeEvent *)
{
    place();
}

// ---------------------------------------------------------------------------------------------

DxSlideView::DxSlideView(DxSlideHost *host, DxSlide slide, int index, QSize size, QWidget *parent)
    : QWidget(parent), m_host(host), m_slide(std::move(slide)), m_index(index)
{
    setObjectName(QStringLiteral("dx-slide-view"));
    m_type = m_slide.type;
    // The size is set before building, because statement() and contact() read width() for their
    // margins and code sizes.
    resize(size);
    build(size);
}

DxSlideView::Shape DxSlideView::shapeFor(QSize size) const
{
    const bool wide = size.width() > 760;
    return {wide, dxslide::split(wide, m_type, size.height())};
}

void DxSlideView::resizeEvent(QResizeEvent *event)
{
    // A size within the same shape is left to the layouts. Crossing the 760 px limit, or the
    // height at which split() changes its answer, builds the slide again.
    if (shapeFor(event->size()) != m_shape)
        build(event->size());
}

QWidget *DxSlideView::kept(const QString &key, const std::function<QWidget *()> &make)
{
    // Takes the widget the host holds under the key, or makes it, and registers it again for the
    // next rebuild. The key must name all that shapes the widget, as a widget found under it is
    // used as it stands. m_kept lists what this build uses, and build() deletes by that list.
    QWidget *widget = m_host ? m_host->take(key) : nullptr;
    if (!widget)
        widget = make();
    if (m_host)
        m_host->keep(key, widget);
    m_kept.append(widget);
    return widget;
}

QFont DxSlideView::font(double size, int weight, double spacing) const
{
    QFont f = QWidget::font();
    // Japanese and Chinese share code points for many characters whose shapes differ, so the
    // Japanese family is asked first and the usual one fills in the rest.
    if (m_host && m_host->lang == u"jp")
        f.setFamilies({QStringLiteral("Noto Sans CJK JP"), f.family()});
    // Qt refuses a pixel size of 0 or less, so a very small size ends at 1.
    f.setPixelSize(std::max(1, int(std::round(size))));
    f.setWeight(QFont::Weight(weight));
    if (spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

QString DxSlideView::text(const DxLocal &local) const
{
    return local.in(m_host->lang);
}

void DxSlideView::build(QSize size)
{
    if (!m_host)
        return;
    m_shape = shapeFor(size);
    // The kept media stand aside while the rest is made again.
    for (const QPointer<QWidget> &widget : std::as_const(m_kept)) {
        if (widget) {
            widget->hide();
            // Moved out of m_content, whose deletion below would otherwise destroy the playing
            // media with it.
            widget->setParent(this);
        }
    }
    const QList<QPointer<QWidget>> before = std::exchange(m_kept, {});
    delete m_content;
    // A widget holds one layout at a time: the old one has to go before the new one is attached.
    delete layout();
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("dx-slide-%1").arg(m_index));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_content);

    const bool wide = m_shape->wide;
    const DxMedia media = m_slide.media(m_host->lang);
    m_body = dxslide::body(m_type, media);
    if (m_body == dxslide::Body::Statement) {
        auto *layout = new QVBoxLayout(m_content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(statement(wide));
    } else {
        QWidget *head = heading(wide);
        QWidget *body = bodyFor(media);
        const bool hasItems = !m_slide.items.isEmpty();
        const double height = size.height();
        // A contact slide shows no code sample, even where a built-in one would match.
        const std::optional<DxSnippet> sample =
            m_type == u"contact" ? std::nullopt : dxslide::snippetFor(m_slide);
        // Reads the sample without a check, so it may be called only where `sample` has been
        // tested; both flags and branches below do so.
        const auto panel = [&] { return new DxCodePanel(m_host, *sample, m_index); };
        // A sample has three possible places: below the heading on a split architecture slide,
        // between picture and item texts on a narrow slide with media, and in all other cases next
        // to or below the body through DxWithCode.
        const bool codeBeside = m_shape->split && m_type == u"architecture" && sample;
        const bool mediaWithCopy = !wide && !media.empty && hasItems && m_type != u"contact";
        if (sample && !codeBeside && !mediaWithCopy)
            body = new DxWithCode(body, panel());
        if (mediaWithCopy) {
            // Media with copy: the picture, then the item texts, in one scroll.
            auto *column = new QWidget;
            auto *lines = new QVBoxLayout(column);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(0);
            // The picture gets 46 percent of the slide's height within bounds: 184 px at a height
            // of 400, and the minimum of 140 for slides below about 304.
            body->setFixedHeight(int(std::clamp(0.46 * height, 140.0, 240.0)));
            lines->addWidget(body);
            if (sample) {
                lines->addSpacing(14);
                QWidget *code = panel();
                code->setFixedHeight(int(std::clamp(0.42 * height, 150.0, 260.0)));
                lines->addWidget(code);
            }
            lines->addSpacing(16);
            lines->addWidget(itemsText());
            lines->addStretch(1);
            body = slideScroller(column, QStringLiteral("dx-media-copy-scroll"));
        }
        if (wide)
            m_content->setContentsMargins(48, 18, 48, 8);
        else
            m_content->setContentsMargins(20, 8, 20, 8);
        if (m_shape->split) {
            auto *row = new QHBoxLayout(m_content);
            // The margins are handed from the widget to its layout and then cleared on the widget,
            // or they would count twice.
            row->setContentsMargins(m_content->contentsMargins());
            m_content->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(38);
            auto *left = new QWidget;
            auto *leftColumn = new QVBoxLayout(left);
            leftColumn->setContentsMargins(0, 0, 0, 0);
            leftColumn->setSpacing(0);
            leftColumn->addWidget(head);
            if (codeBeside) {
                leftColumn->addSpacing(26);
                QWidget *code = panel();
                code->setFixedHeight(int(std::clamp(0.38 * height, 170.0, 320.0)));
                leftColumn->addWidget(code);
            }
            if (!media.empty && hasItems) {
                leftColumn->addSpacing(24);
                leftColumn->addWidget(itemsText());
            }
            leftColumn->addStretch(1);
            auto *leftScroll = slideScroller(left, QStringLiteral("dx-heading-scroll"));
            row->addWidget(leftScroll, 4, Qt::AlignVCenter);
            // Ignoring the width hints of both sides leaves the stretch factors 4 and 6 to divide
            // the row; a long title would otherwise push the body aside.
            leftScroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            leftScroll->setMaximumHeight(std::max(1, int(height) - 26));
            // Holds the heading open at its wrapped height, as a scroll area's own hint says
            // little about its content. 134 is the two side margins of 48 plus the spacing of 38,
            // and 0.4 the heading's share: a slide 1134 wide wraps it at 400. 26 is the upper and
            // lower margin, 18 + 8; a taller heading scrolls.
            leftScroll->setMinimumHeight(
                std::min(head->heightForWidth(int((size.width() - 134) * 0.4)) + 4,
                         std::max(1, int(height) - 26)));
            body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
            row->addWidget(body, 6);
        } else {
            auto *column = new QVBoxLayout(m_content);
            column->setContentsMargins(m_content->contentsMargins());
            m_content->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            auto *headScroll = slideScroller(head, QStringLiteral("dx-heading-scroll"));
            // The width without the side margins of 48 or 20 px, at which the heading is going to
            // wrap.
            const int inner = int(size.width()) - (wide ? 96 : 40);
            // The heading takes the height it needs, up to 55 percent of the slide; beyond that it
            // scrolls, so the body always keeps a part.
            headScroll->setFixedHeight(
                std::min(head->heightForWidth(std::max(1, inner)) + 2, int(0.55 * height)));
            column->addWidget(headScroll);
            column->addSpacing(16);
            column->addWidget(body, 1);
        }
    }
    // Kept media moved here from the slide's previous view: shown in their new place.
    for (const QPointer<QWidget> &widget : std::as_const(m_kept)) {
        // Changing a widget's parent hides it, so a reused one needs an explicit show.
        if (widget)
            widget->show();
    }
    // Kept media not taken again go now.
    for (const QPointer<QWidget> &widget : before) {
        // The parent test spares widgets that another slide view has taken over in the meantime;
        // those belong to that view now.
        if (widget && widget->parent() == this && !m_kept.contains(widget))
            delete widget.data();
    }
}

QWidget *DxSlideView::rise(int order, QWidget *child)
{
    // The language is part of the key, so switching it plays the entrance again, while a rebuild
    // in the same language does not.
    const QString key =
        QStringLiteral("dx-rise-%1-%2-%3").arg(order).arg(m_index).arg(m_host->lang);
    auto *wrapper = new DxRise(order, child, !m_host->risen(key));
    wrapper->setObjectName(key);
    return wrapper;
}

QWidget *DxSlideView::heading(bool wide)
{
    const DxPalette &palette = m_host->palette;
    const bool jp = m_host->lang == u"jp";
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("dx-heading"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    auto *number = new DxText(dxslide::number(m_index),
                              font(presentations_type::kSlideNumberPx, 800, 2), palette.accent2);
    number->setObjectName(QStringLiteral("dx-number"));
    number->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    line->addWidget(number);
    line->addSpacing(10);
    line->addWidget(new DxBar(QSizeF(26, 1.5), palette.accent, palette.accent, 0), 0,
                    Qt::AlignVCenter);
    line->addSpacing(10);
    QString eyebrow = text(m_slide.kicker).toUpper();
    // The slide's own kicker comes first, then the deck's eyebrow, then the built-in line. A deck
    // eyebrow that is set but empty stays empty.
    if (eyebrow.isEmpty())
        eyebrow =
            m_host->deck.eyebrow.value_or(QStringLiteral("VELMAR  /  DIGITAL TRANSFORMATION"));
    auto *brow = new DxText(eyebrow, font(presentations_type::kSlideEyebrowPx, 700, 3),
                            withAlpha(palette.accent, 0.9));
    brow->setObjectName(QStringLiteral("dx-eyebrow"));
    brow->setMaxLines(1);
    // With its width hint ignored and one line allowed, a long eyebrow is cut with an ellipsis
    // instead of widening the heading.
    brow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(brow, 1);
    row->setFixedHeight(std::max(number->sizeHint().height(), brow->sizeHint().height()));
    column->addWidget(rise(0, row));
    column->addSpacing(wide ? 14 : 10);

    // Latin titles are set slightly tighter, Japanese ones at normal spacing and with a taller
    // line: at 46 px the step asked for is 47.84 against 57.5.
    auto *title =
        new DxText(text(m_slide.title), font(wide ? 46 : 29, 900, jp ? 0 : (wide ? -1.6 : -0.8)),
                   m_host->ink());
    title->setObjectName(QStringLiteral("dx-title"));
    title->setLineHeight(jp ? 1.25 : 1.04);
    column->addWidget(rise(1, title));
    column->addSpacing(wide ? 16 : 10);
    column->addWidget(rise(2, new DxBar(QSizeF(64, 3), palette.accent, palette.accent2, 2)));
    // Without a subtitle the spacing is left out too, so the heading ends at the bar.
    if (const QString subtitle = text(m_slide.subtitle); !subtitle.isEmpty()) {
        column->addSpacing(wide ? 16 : 12);
        auto *sub = new DxText(subtitle, font(wide ? 18 : 15, 400), m_host->muted());
        sub->setObjectName(QStringLiteral("dx-subtitle"));
        sub->setLineHeight(1.45);
        column->addWidget(rise(3, sub));
    }
    return box;
}

QWidget *DxSlideView::statement(bool wide)
{
    const bool jp = m_host->lang == u"jp";
    auto *stack = new QWidget;
    stack->setObjectName(QStringLiteral("dx-statement"));
    // Backdrop and text share one grid cell and so overlap. The text is added second and lies on
    // top.
    auto *layout = new QGridLayout(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    if (const QString picture = m_slide.media(m_host->lang).image; !picture.isEmpty()) {
        // The cast holds because image() stores DxImageView widgets under its keys and the fit is
        // part of the key.
        auto *back = static_cast<DxImageView *>(image(picture, DxImageView::Fit::Cover));
        back->setOpacity(m_host->light ? 0.22 : 0.32);
        layout->addWidget(back, 0, 0);
    }
    auto *column = new QWidget;
    auto *lines = new QVBoxLayout(column);
    // A wide slide leaves nine percent on each side, 108 px at 1200.
    const int side = wide ? int(width() * 0.09) : 24;
    lines->setContentsMargins(side, 16, side, 16);
    lines->setSpacing(0);
    lines->addStretch(1);
    if (const QString kicker = text(m_slide.kicker); !kicker.isEmpty()) {
        auto *kick = new DxText(kicker.toUpper(), font(wide ? 20 : 15, 800, jp ? 2 : 4),
                                m_host->palette.accent2);
        kick->setObjectName(QStringLiteral("dx-statement-kicker"));
        lines->addWidget(rise(0, kick));
    }
    lines->addSpacing(wide ? 18 : 12);
    auto *title = new DxText(text(m_slide.title),
                             font(wide ? (jp ? 52 : 62) : 32, 900, jp ? 0 : -1.4), m_host->ink());
    title->setObjectName(QStringLiteral("dx-title"));
    title->setLineHeight(jp ? 1.3 : 1.05);
    lines->addWidget(rise(1, title));
    lines->addSpacing(wide ? 26 : 16);
    lines->addWidget(
        rise(2, new DxBar(QSizeF(96, 4), m_host->palette.accent, m_host->palette.accent, 0)));
    lines->addSpacing(wide ? 22 : 14);
    auto *sub = new DxText(text(m_slide.subtitle), font(wide ? 24 : 17, 400), m_host->muted());
    sub->setObjectName(QStringLiteral("dx-subtitle"));
    sub->setLineHeight(1.45);
    lines->addWidget(rise(3, sub));
    lines->addStretch(1);
    layout->addWidget(slideScroller(column, QStringLiteral("dx-statement-scroll")), 0, 0);
    return stack;
}

QWidget *DxSlideView::cover()
{
    const QString logo = m_host->deck.brandLogo;
    QWidget *inner = logo.isEmpty() ? slideIcon(QStringLiteral("hub"), 96, m_host->palette.accent,
                                                QStringLiteral("dx-hub"))
                                    : image(logo);
    return new DxDisc(inner, m_host->palette.accent);
}

QWidget *DxSlideView::image(const QString &address, DxImageView::Fit fit)
{
    // The fit is part of the key: the same address as backdrop and as contained picture needs two
    // widgets.
    const QString key = QStringLiteral("image:%1:%2").arg(int(fit)).arg(address);
    return kept(key, [&] { return new DxImageView(m_host, address, fit); });
}

QWidget *DxSlideView::bezel(QWidget *child)
{
    if (auto *picture = qobject_cast<DxImageView *>(child))
        picture->setCornerRadius(9);
    if (auto *film = qobject_cast<DxVideoView *>(child))
        film->setCornerRadius(9);
    // A kept child was hidden while the slide was being rebuilt and has to be shown again in its
    // new frame.
    child->show();
    return new DxBezel(child, m_host->palette.accent);
}

QWidget *DxSlideView::video(const DxMedia &media)
{
    const QString address = media.video;
    return kept(QStringLiteral("video:") + address, [&]() -> QWidget * {
        QString loadable;
        try {
            loadable = dxmedia::asset(address, m_host->resolver);
        } catch (const DxMediaError &) {
            // An empty address makes a view that counts as failed from the start and shows its
            // poster without asking for a player.
            loadable.clear();
        }
        // The GIF is preferred as the poster, so something moves while the video loads or when it
        // cannot play.
        const QString posterAddress = media.hasGif ? media.gif : media.image;
        auto *poster = new DxImageView(m_host, posterAddress);
        const QString fallback =
            m_host->kiosk ? QString() : m_host->t(QStringLiteral("video_fallback"));
        // The kept video view can pass to a later slide view, so its callback holds the host and
        // the address instead of `this`.
        QPointer<DxSlideHost> host(m_host);
        auto *view = new DxVideoView(m_host, loadable, poster, fallback,
                                     m_host->t(QStringLiteral("open_video")), [host, address] {
                                         // A refused address, a local copy included, opens nothing.
                                         if (!host)
                                             return;
                                         try {
                                             kOpenWeb(dxmedia::asset(address, host->resolver));
                                         } catch (const DxMediaError &) {
                                         }
                                     });
        return view;
    });
}

QWidget *DxSlideView::modelBody(const DxMedia &media)
{
    const QString model = media.model;
    auto *body = static_cast<DxModelBody *>(
        kept(QStringLiteral("model:") + model, [&] { return new DxModelBody(m_host, model); }));
    const bool hasVideo = media.hasVideo;
    const bool showing = m_host->showVideo && hasVideo;
    // The film is made just while it is to be shown; passing null makes setVideo() delete an
    // earlier one.
    QWidget *film = showing ? video(media) : nullptr;
    body->setVideo(film, hasVideo,
                   m_host->showVideo ? QStringLiteral("3D")
                                     : m_host->t(QStringLiteral("view_video")),
                   m_host->showVideo);
    if (QToolButton *button = body->button()) {
        // The body may be kept from an earlier build of this same view. Its old connection is cut
        // first, or one press would toggle twice and seem to do nothing.
        button->disconnect(this);
        button->setStyleSheet(
            QStringLiteral("QToolButton{background:%1;color:%2;border:none;border-radius:18px;"
                           "padding:6px 14px;font-weight:800;}")
                .arg(m_host->palette.accent.name(), prespal::kOnAccent.name()));
        QPointer<DxSlideHost> host(m_host);
        connect(button, &QToolButton::clicked, this, [host] {
            // From the event loop: the rebuild that follows replaces this view.
            KTimers::singleShot(0ms, host, [host] {
                if (host && host->onToggleVideo)
                    host->onToggleVideo();
            });
        });
    }
    return body;
}

QWidget *DxSlideView::itemsText()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("dx-items-text"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    for (const DxCard &item : m_slide.items) {
        // Title and text run on as one wrapping paragraph, parted by two spaces.
        const QString line = text(item.title) + QStringLiteral("  ") + text(item.text);
        auto *label =
            new DxText(line, font(presentations_type::kSlideItemPx, 400), m_host->muted());
        label->setLineHeight(1.4);
        column->addWidget(label);
    }
    return box;
}

QWidget *DxSlideView::cards(const QList<DxCard> &entries, bool metric)
{
    // Without entries the hub icon fills the body. An empty gallery comes here as well, by way of
    // bodyFor().
    if (entries.isEmpty()) {
        return slideIcon(QStringLiteral("hub"), 120, withAlpha(m_host->palette.accent, 0.5),
                         QStringLiteral("dx-hub"));
    }
    const QString &lang = m_host->lang;
    const DxPalette &palette = m_host->palette;
    QList<QWidget *> list;
    for (const DxCard &entry : entries) {
        auto *inside = new QWidget;
        auto *column = new QVBoxLayout(inside);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addStretch(1);
        if (metric) {
            // Joined without spaces: a prefix "+", a value "40" and a suffix "%" read "+40%". Any
            // space has to come from the deck's own texts.
            const QString figure =
                entry.prefix.in(lang) + entry.value.in(lang) + entry.suffix.in(lang);
            auto *big = new DxText(figure, font(presentations_type::kSlideCardFigurePx, 900),
                                   palette.accent);
            big->setObjectName(QStringLiteral("dx-card-figure"));
            // The cards have a fixed height, so their texts have line limits and end in an
            // ellipsis rather than running out of the card.
            big->setMaxLines(2);
            column->addWidget(big);
            column->addSpacing(7);
            auto *label =
                new DxText(entry.label.in(lang), font(presentations_type::kSlideCardTextPx, 400),
                           m_host->muted());
            label->setLineHeight(1.35);
            label->setMaxLines(3);
            column->addWidget(label);
            if (entry.sourceLabel.present()) {
                column->addSpacing(6);
                auto *small =
                    new DxText(entry.sourceLabel.in(lang),
                               font(presentations_type::kSlideCardSourcePx, 400), m_host->muted());
                small->setMaxLines(2);
                column->addWidget(small);
            }
        } else {
            auto *title =
                new DxText(entry.title.in(lang), font(presentations_type::kSlideCardTitlePx, 900),
                           m_host->ink());
            title->setObjectName(QStringLiteral("dx-card-title"));
            title->setMaxLines(2);
            column->addWidget(title);
            column->addSpacing(7);
            auto *body =
                new DxText(entry.text.in(lang), font(presentations_type::kSlideCardTextPx, 400),
                           m_host->muted());
            body->setMaxLines(3);
            column->addWidget(body);
        }
        column->addStretch(1);
        auto *card = new DxFrame(inside, 18, 18, prespal::themeColors(m_host->light).card,
                                 withAlpha(palette.accent, 0.24));
        card->setObjectName(QStringLiteral("dx-card"));
        list.append(card);
    }
    // The height grows with the text scale, held between 1 and 2.5: at a factor of 1.5 a metric
    // card is 225 high and an item card 174.
    auto *grid = new DxCardGrid(list, dxslide::cardHeight(metric, m_host->textScale()));
    return slideScroller(grid, QStringLiteral("dx-cards-scroll"));
}

QWidget *DxSlideView::qrs(const QList<dxslide::Qr> &entries, double max)
{
    return new DxQrs(entries, max, false, m_host->ink(), m_host->palette.accent,
                     font(presentations_type::kSlideQrLabelPx, 700));
}

QWidget *DxSlideView::coupon()
{
    const DxDeckPage &deck = m_host->deck;
    const QString target = dxslide::couponTarget(m_slide, deck);
    const std::optional<DxCoupon> coupon = deck.coupon;
    // Just the slide's own products are shown here; without a list the tiles are left out.
    const QList<DxProduct> products = m_slide.products.value_or(QList<DxProduct>());
    QPointer<DxSlideHost> host(m_host);
    QPointer<DxSlideView> self(this);
    // The factory runs at each new size, long after this call. It therefore holds copies of the
    // data and guarded pointers to host and view, and gives an empty column when either has gone.
    auto *view = new DxCouponColumn([self, host, target, coupon, products](QSize space) {
        auto *column = new QWidget;
        column->setObjectName(QStringLiteral("dx-coupon"));
        if (!self || !host)
            return column;
        auto *lines = new QVBoxLayout(column);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(0);
        const QString &lang = host->lang;
        if (target.startsWith(QLatin1String("https://"))) {
            // The code takes 60 percent of the width or half of the height, whichever is less,
            // between 120 and 300: a space of 500 × 400 gives 200.
            const int size =
                int(std::clamp(std::min(0.6 * space.width(), 0.5 * space.height()), 120.0, 300.0));
            auto *code = new DxQrCode(target);
            code->setObjectName(QStringLiteral("dx-coupon-qr"));
            auto *box = new DxFrame(code, 12, 16, prespal::kQr.bg, {},
                                    withAlpha(host->palette.accent2, 0.35), 30);
            // The frame adds its inset of 12 and its glow margin of 30 / 3 = 10 on both sides, so
            // the code itself ends up at exactly `size`.
            box->setFixedSize(size + 24 + 20, size + 24 + 20);
            lines->addWidget(box, 0, Qt::AlignHCenter);
            lines->addSpacing(14);
        }
        if (coupon) {
            lines->addWidget(self->couponBand(*coupon, 18), 0, Qt::AlignHCenter);
            if (const QString scan = coupon->scanText(lang); !scan.isEmpty()) {
                lines->addSpacing(10);
                auto *call = new DxText(
                    scan, self->font(presentations_type::kSlideCouponScanPx, 400), host->ink());
                call->setObjectName(QStringLiteral("dx-coupon-scan"));
                call->setAlignment(Qt::AlignHCenter);
                lines->addWidget(call);
            }
        }
        if (!products.isEmpty()) {
            lines->addSpacing(16);
            auto *wrap = new QWidget;
            auto *grid = new QGridLayout(wrap);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setHorizontalSpacing(12);
            grid->setVerticalSpacing(10);
            // The last tile needs no gap after it, hence the added 12: a width of 400 gives 412 /
            // 104, which is 3 tiles. A space narrower than one tile still gets one per row, which
            // also keeps the divisions below valid.
            const int perRow = std::max(1, int((space.width() + 12) / (92 + 12)));
            for (int i = 0; i < products.size(); ++i) {
                auto *inside = new QWidget;
                auto *tile = new QVBoxLayout(inside);
                tile->setContentsMargins(0, 0, 0, 0);
                tile->setSpacing(4);
                const QString logo = products[i].logo;
                // A product without a logo gets an empty widget of the same size, so the names
                // stay on one level.
                QWidget *picture = logo.isEmpty() ? new QWidget : new DxImageView(host, logo);
                picture->setFixedSize(48, 48);
                tile->addWidget(picture, 0, Qt::AlignHCenter);
                auto *name = new DxText(products[i].name,
                                        self->font(presentations_type::kSlideCouponProductPx, 800),
                                        prespal::kTile.fg);
                name->setMaxLines(1);
                name->setAlignment(Qt::AlignHCenter);
                tile->addWidget(name);
                auto *frame = new DxFrame(inside, 8, 12, prespal::kTile.bg, {});
                frame->setObjectName(QStringLiteral("dx-coupon-product"));
                frame->setFixedWidth(92);
                grid->addWidget(frame, i / perRow, i % perRow);
            }
            lines->addWidget(wrap, 0, Qt::AlignHCenter);
        }
        if (coupon) {
            if (const QString terms = coupon->terms.in(lang); !terms.isEmpty()) {
                lines->addSpacing(12);
                auto *small = new DxText(
                    terms, self->font(presentations_type::kSlideCouponTermsPx, 400), host->muted());
                small->setObjectName(QStringLiteral("dx-coupon-terms"));
                small->setAlignment(Qt::AlignHCenter);
                lines->addWidget(small);
            }
        }
        return column;
    });
    view->setObjectName(QStringLiteral("dx-coupon-view"));
    return view;
}

QWidget *DxSlideView::contact()
{
    const DxContact &contact = m_host->deck.contact;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("dx-contact"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QList<dxslide::Qr> codes =
        dxslide::qrList(m_slide, m_host->deck, m_host->lang, m_host->t(QStringLiteral("scan")));
    if (!codes.isEmpty()) {
        auto *row = new DxQrs(codes, 180, true, m_host->ink(), m_host->palette.accent,
                              font(presentations_type::kSlideQrLabelPx, 700));
        // 96 and 40 are the side margins build() gives to wide and narrow slides.
        const int inner = std::max(1, width() - (m_shape && m_shape->wide ? 96 : 40));
        const auto n = double(codes.size());
        // The row has no width yet, so the code size is estimated from 60 percent of the inner
        // width with the formula of DxQrs::maxSize(). Three codes on a wide slide of 800 px give
        // 704 × 0.6 = 422.4, less 44, by three, less 20: about 106, and so a row height of 192.
        // The added height holds the frame and the caption.
        const double max = std::clamp((inner * 0.6 - (n - 1) * 22) / n - 20, 96.0, 180.0);
        row->setFixedHeight(int(max + 64 + 22));
        column->addWidget(row);
        column->addSpacing(18);
    }
    const auto button = [&](const QString &caption, const QString &icon, const QString &label,
                            const QString &name, std::function<void()> press) {
        auto *inside = new QWidget;
        auto *lines = new QVBoxLayout(inside);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        lines->addWidget(new DxText(caption, font(presentations_type::kSlideContactCaptionPx, 600),
                                    m_host->muted()));
        auto *action = new QToolButton;
        action->setObjectName(name);
        action->setText(label);
        action->setIcon(KIcons::named(icon, m_host->palette.accent));
        action->setIconSize(QSize(24, 24));
        action->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        action->setAutoRaise(true);
        action->setCursor(Qt::PointingHandCursor);
        action->setStyleSheet(QStringLiteral("QToolButton{color:%1;background:transparent;"
                                             "border:none;font-size:%2px;font-weight:700;}")
                                  .arg(m_host->palette.accent.name())
                                  .arg(presentations_type::kSlideActionCssPx));
        // The handler keeps its own copy of `press`; the references this helper captures end with
        // contact().
        connect(action, &QAbstractButton::clicked, this, [press] { press(); });
        lines->addWidget(action, 0, Qt::AlignLeft);
        auto *card = new DxFrame(inside, 18, 18, prespal::themeColors(m_host->light).card,
                                 withAlpha(m_host->palette.accent, 0.24));
        column->addWidget(card);
    };
    if (const QString website = contact.website; !website.isEmpty()) {
        // The display text is for reading alone: a press opens the website address itself.
        const QString shown = contact.display.value_or(website);
        button(m_host->t(QStringLiteral("contact_website")), QStringLiteral("public"), shown,
               QStringLiteral("dx-contact-site"), [website] { kOpenWeb(website); });
        column->addSpacing(16);
    }
    if (const QString phone = contact.phone; !phone.isEmpty()) {
        button(m_host->t(QStringLiteral("contact_phone")), QStringLiteral("phone"), phone,
               QStringLiteral("dx-contact-phone"), [phone] { kCall(phone); });
    }
    column->addStretch(1);
    return slideScroller(box, QStringLiteral("dx-contact-scroll"));
}

QWidget *DxSlideView::couponBand(const DxCoupon &coupon, double size)
{
    const QString band = coupon.band.in(m_host->lang);
    // A coupon without a band text in this language shows its bare code instead.
    auto *label =
        new DxText(band.isEmpty() ? coupon.code : band, font(size, 900), prespal::kCouponText);
    label->setAlignment(Qt::AlignHCenter);
    auto *strip = new DxFrame(label, 10, 10, m_host->palette.accent2, {});
    strip->setObjectName(QStringLiteral("dx-coupon-band"));
    // The Maximum policy keeps the strip no wider than its text needs.
    strip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return strip;
}

QWidget *DxSlideView::card(QWidget *child)
{
    return new DxFrame(child, 18, 18, prespal::themeColors(m_host->light).card,
                       withAlpha(m_host->palette.accent, 0.24));
}

QWidget *DxSlideView::bodyFor(const DxMedia &media)
{
    using dxslide::Body;
    switch (m_body) {
    case Body::Metrics:
        return cards(dxslide::metricsOf(m_slide, m_host->deck), true);
    case Body::Coupon:
        return coupon();
    case Body::Qr:
        return qrs(dxslide::qrList(m_slide, m_host->deck, m_host->lang,
                                   m_host->t(QStringLiteral("scan"))));
    case Body::Cover:
        return cover();
    case Body::Contact:
        return contact();
    case Body::Model:
        return modelBody(media);
    case Body::Video:
        return bezel(video(media));
    case Body::Gif:
        return bezel(image(media.gif));
    case Body::Image:
        return bezel(image(media.image));
    case Body::Architecture: {
        auto *stack = new DxArchitecture(m_host, m_slide.items);
        return slideScroller(stack, QStringLiteral("dx-architecture-scroll"));
    }
    case Body::Flow:
        return new DxSteps(m_host, m_slide.steps, m_index);
    case Body::Products:
        return products();
    case Body::Product:
        return product();
    case Body::Gallery: {
        const QStringList &addresses = media.images;
        // Without addresses there is nothing to page through, so the hub icon of an empty card
        // grid takes the place.
        if (addresses.isEmpty())
            return cards({}, false);
        // The callback may hold `this`, since the gallery is not kept on the host: it sits in the
        // view's content and goes with it.
        return new DxGallery(m_host, addresses, m_index,
                             [this](QWidget *child) { return bezel(child); });
    }
    case Body::Items:
    // build() handles a statement before it asks for a body; the case stands here to complete the
    // switch, and shares the item cards below.
    case Body::Statement:
        break;
    }
    return cards(m_slide.items, false);
}
