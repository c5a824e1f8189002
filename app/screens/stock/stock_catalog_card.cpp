/*
 * Paints the stock catalogue's cards and filter chips by hand on top of `QAbstractButton`. A card
 * turns its JSON item into texts and an out-of-stock flag once, in the constructor, and from then
 * on only measures and paints. Its geometry comes from `layoutFor`, which computes and caches the
 * boxes for a width; the height it reports, the position of its picture and its painting all read
 * that result, so they agree. A card that is out of stock also gets a graphics effect that turns
 * the finished rendering grey. A chip works out its width in `sizeHint` and shortens its label in
 * `shownLabel` from the same paddings that its painting uses.
 */
#include "screens/stock/stock_catalog_card.h"
#include "core/json_read.h"

#include "l10n/s.h"
#include "screens/stock/stock_list.h"
#include "screens/stock/stock_type.h"
#include "ui/image/image.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace stock {

// Writes whole numbers without a decimal point or exponent (12.0 becomes "12") and others with as
// few digits as read back to the same value (2.5 stays "2.5").
QString _num(double value)
{
    // Must come first: converting an infinity or a NaN to an integer is undefined, so these leave
    // here as Qt's own text for them.
    if (!std::isfinite(value))
        return QString::number(value);
    // The bound keeps the value well inside the range of `qint64`; from 1e15 on, the general
    // format below takes over.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Takes the first two characters of the trimmed name, not the first letters of two words:
// "Parafuso M8" gives "Pa". A one-character name gives that character, a blank one "?". The case
// stays as it is.
QString initials(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // Counts in code points, so a character stored as a surrogate pair is not cut in half.
    const QList<uint> points = trimmed.toUcs4();
    QString out;
    for (qsizetype i = 0; i < points.size() && i < 2; ++i)
        out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&points[i]), 1);
    return out;
}

// Prefers the dimensions, then the code, then "-". A dimensions text of exactly "-" counts as
// missing, so the code gets its chance; the result is never empty.
QString sizeTag(const kjson::Object &item)
{
    const QString dimensions = kjson::str(item, "dimensions_label");
    if (!dimensions.isEmpty() && dimensions != u"-")
        return dimensions;
    const QString code = kjson::str(item, "code");
    return code.isEmpty() ? QStringLiteral("-") : code;
}

} // namespace stock

namespace {

namespace look = KStockCatalogLook;

constexpr int kCardPad = 8;
constexpr int kCardGap = 6;
constexpr qreal kCardRadius = 14;
constexpr qreal kPictureRadius = 10;
// Used both when the texts are broken into lines and when they are painted. The two must match, or
// lines that were measured to fit would run past their box.
constexpr int kTagPadX = 6;
constexpr int kStockBoxMin = 118;
constexpr int kNoteHeight = 28;

// `setPixelSize` takes whole pixels only, so a fractional size is rounded: 12.5 becomes 13.
QFont catalogFont(qreal px, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(int(std::round(px)));
    font.setWeight(weight);
    return font;
}

/// The card's type roles and their measures, made again when the application's font changes.
struct CatalogCardFonts {
    // The application font these roles were made from; `catalogCardFonts` compares it to notice a
    // change.
    QFont base;
    QFont name = catalogFont(stock_type::kStockCatalogCardNameBoldPx, QFont::Bold);
    QFont size = catalogFont(stock_type::kStockCatalogCardSizeDemiBoldPx, QFont::DemiBold);
    QFont caption = catalogFont(stock_type::kStockCatalogCardCaptionDemiBoldPx, QFont::DemiBold);
    QFont value = catalogFont(stock_type::kStockCatalogCardBoldPx, QFont::Bold);
    // The metrics are initialised from the fonts above, and members are initialised in the order
    // of their declaration, so they must stay below `name` and `size`.
    QFontMetricsF nameMetrics{name};
    QFontMetricsF sizeMetrics{size};
    // Caption line plus value line, rounded up, plus 6 px above and 6 below. Spacings of 14.2 and
    // 18.6 give 33 + 12 = 45. `paintEvent` starts the caption at the same 6 px.
    int stockHeight =
        int(std::ceil(QFontMetricsF(caption).lineSpacing() + QFontMetricsF(value).lineSpacing())) +
        12;
};

// One set is shared by the cards. A default-constructed `QFont` is the application's current font,
// so comparing it with the stored one is enough to see a change. The returned reference ends when
// the set is made anew, so fetch it for each use and don't store it.
const CatalogCardFonts &catalogCardFonts()
{
    static std::unique_ptr<CatalogCardFonts> fonts;
    const QFont base;
    if (!fonts || fonts->base != base) {
        fonts = std::make_unique<CatalogCardFonts>();
        fonts->base = base;
    }
    return *fonts;
}

/// `text` broken into at most `maxLines` lines of `width`; the last one cut with "…" when the
/// text goes on.
QStringList catalogCardLines(const QString &text, const QFont &font, const QFontMetricsF &metrics,
                             qreal width, int maxLines)
{
    // One empty line instead of none, so the box for an empty text keeps the height of a line.
    if (text.isEmpty())
        return {QString()};
    // A short text without a line break needs no layout pass, which is the cheap way out for the
    // common single-line case.
    if (metrics.horizontalAdvance(text) <= width && !text.contains(QLatin1Char('\n')))
        return {text.trimmed()};
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    // Breaks between words where it can and inside a word where it must, so a long code without
    // spaces still stays within the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A line has no length until its width is set, so this must come before `textLength()` is
        // read.
        line.setLineWidth(width);
        // On the last allowed line the whole remaining text is taken, not just the part that fits,
        // so the elision can tell that the text goes on. With `maxLines` 3 this happens once two
        // lines are stored. `simplified()` turns line breaks in the rest into spaces.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).simplified();
            lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

/// Paints the card's grey version: the rendered card, converted to grey by luminance, at 56 %
/// opacity over the grey ground. The converted picture is kept until the card draws anew.
class StockCardGreyEffect final : public QGraphicsEffect {
public:
    explicit StockCardGreyEffect(QObject *parent) : QGraphicsEffect(parent) {}

protected:
    void draw(QPainter *painter) override
    {
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
        if (source.isNull())
            return;
        // The conversion visits each pixel, so it runs only when the source pixmap is another one
        // than last time; repaints with the same pixmap reuse the grey copy.
        if (source.cacheKey() != m_key || m_grey.isNull()) {
            m_grey = grey(source.toImage());
            m_key = source.cacheKey();
        }
        // The pixmap is counted in device pixels but painted in logical ones: 368 px at a ratio of
        // 2 cover 184.
        const qreal ratio = source.devicePixelRatio();
        const QRectF box(offset, QSizeF(source.size()) / ratio);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(look::kCardOutGround);
        painter->drawRoundedRect(box, kCardRadius, kCardRadius);
        // Set only after the ground is painted, so the ground stays opaque and the picture alone
        // is faded over it.
        painter->setOpacity(look::kOutOpacity);
        painter->drawImage(box, m_grey);
        painter->restore();
    }

private:
    static QImage grey(QImage image)
    {
        image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = line[x];
                // The three weights add up to 1, so white stays white and a grey keeps its value.
                // A pure red of 200 becomes 43 (0.2126 * 200 = 42.52).
                const int l =
                    int(std::lround(0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p)));
                // In the premultiplied format a colour channel may not exceed the alpha of its
                // pixel, and this holds the grey to that rule.
                const int v = std::min(l, qAlpha(p));
                line[x] = qRgba(v, v, v, qAlpha(p));
            }
        }
        return image;
    }

    QImage m_grey;
    qint64 m_key = 0;
};

} // namespace

// ---- StockInitialsTile

StockInitialsTile::StockInitialsTile(const QString &name, QWidget *parent)
    : QWidget(parent), m_text(stock::initials(name))
{
    setObjectName(QStringLiteral("estock-initials"));
    // Mouse events pass through to the card below; otherwise a press on the tile would not reach
    // the button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StockInitialsTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(rect().topLeft(), rect().bottomRight());
    ground.setColorAt(0, KRole::kAttentionSoft);
    ground.setColorAt(1, KRole::kAttentionTint);
    QPainterPath clip;
    // The same radius as the picture ground that the card paints under the tile, so their corners
    // coincide.
    clip.addRoundedRect(QRectF(rect()), kPictureRadius, kPictureRadius);
    p.fillPath(clip, ground);
    p.setPen(look::kInitials);
    p.setFont(catalogFont(stock_type::kStockInitialsTileBoldPx, QFont::Bold));
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

// ---- StockCard

struct StockCard::Layout {
    // The key of the cache entry; -1 matches no real width.
    int width = -1;
    int height = 0;
    QRect picture;
    QRect name;
    QStringList nameLines;
    QRect size;
    QStringList sizeLines;
    QRect stock;
    // Stays a null rectangle when nothing was requested, and `paintEvent` skips the note on that.
    QRect note;
    QString noteText;
};

// Reads what the card shows from the item once. The texts and the out flag decide the layout and
// the colours later, so a changed item needs a new card.
StockCard::StockCard(kjson::Object item, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_item(std::move(item)), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("estock-card"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    const double current = kjson::real(m_item, "current_stock", 0);
    // Negative stock counts as out, the same as zero.
    m_out = current <= 0;
    m_name = kjson::str(m_item, "name");
    m_size = stock::sizeTag(m_item);
    m_stockCaption = S::t(QStringLiteral("estock_qty"));
    m_stockValue = kjson::str(m_item, "current_stock_label");
    const double requested = kjson::real(m_item, "purchase_requested_quantity", 0);
    // `m_requested` stays empty without a positive quantity, and that emptiness is what later
    // leaves out the note and its space.
    if (requested > 0)
        m_requested = S::f(QStringLiteral("estock_requested"), {{"n", stock::_num(requested)}});
    setText(m_name);
    setAccessibleName(m_name);

    // The tile ends up in one of two roles: as a direct child when there is no photo, or as the
    // image's fallback. So either `m_tile` or `m_picture` is set, never both.
    auto *tile = new StockInitialsTile(m_name);
    const QString photo = kjson::str(m_item, "photo_url").trimmed();
    if (photo.isEmpty()) {
        tile->setParent(this);
        m_tile = tile;
    } else {
        KImage::Options options;
        options.url = photo;
        options.fit = KImage::Fit::Cover;
        options.radius = kPictureRadius;
        options.resize = true;
        options.background = look::kPictureGround;
        // A second tile, because the first is already passed on as the fallback and the two
        // options need a widget each.
        options.placeholder = new StockInitialsTile(m_name);
        options.fallback = tile;
        options.semanticLabel = m_name;
        m_picture = new KImage(std::move(options), this);
        m_picture->setObjectName(QStringLiteral("estock-card-photo"));
        m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_out)
        setGraphicsEffect(new StockCardGreyEffect(this));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
}

// Returns the boxes for a width, from the cache or newly computed, with the latest used entry in
// front. The reference points into a cache of at most three entries, so don't hold it across calls
// for other widths.
const StockCard::Layout &StockCard::layoutFor(int width) const
{
    // A few widths are kept: a scroll area asks for the height at the width with and without
    // its bar before it settles.
    for (qsizetype i = 0; i < m_layouts.size(); ++i) {
        if (m_layouts[i]->width == width) {
            if (i > 0)
                m_layouts.move(i, 0);
            return *m_layouts.first();
        }
    }
    const CatalogCardFonts &fonts = catalogCardFonts();
    auto layout = std::make_shared<Layout>();
    layout->width = width;
    // Cannot go below 0 on a very narrow card. A width of 184 leaves 168.
    const int inner = std::max(0, width - 2 * kCardPad);
    const int pictureH = int(std::lround(inner * double(look::kPictureH) / look::kPictureW));
    layout->picture = QRect(kCardPad, kCardPad, inner, pictureH);
    // `QRect::bottom()` is the last row inside the rectangle, hence the + 1. A picture from 8 with
    // height 126 has its bottom at 133, and the name starts at 142.
    int y = layout->picture.bottom() + 1 + kCardPad;

    layout->nameLines =
        catalogCardLines(m_name, fonts.name, fonts.nameMetrics, inner - 2 * kTagPadX, 3);
    // The 8 px are the padding above and below the lines together; `paintEvent` passes the same 8
    // for the name and 6 for the size.
    const int nameH =
        int(std::ceil(layout->nameLines.size() * fonts.nameMetrics.lineSpacing())) + 8;
    layout->name = QRect(kCardPad, y, inner, nameH);
    y += nameH + kCardGap;

    layout->sizeLines =
        catalogCardLines(m_size, fonts.size, fonts.sizeMetrics, inner - 2 * kTagPadX, 2);
    const int sizeH =
        int(std::ceil(layout->sizeLines.size() * fonts.sizeMetrics.lineSpacing())) + 6;
    layout->size = QRect(kCardPad, y, inner, sizeH);
    y += sizeH + kCardGap;

    // The stock box keeps its minimum width even on a narrower card and is centred, so it spreads
    // evenly to both sides. At a width of 120, inner is 104 and the box is 118 wide, starting at 8
    // - 7 = 1.
    const int stockW = std::max(kStockBoxMin, inner);
    layout->stock = QRect(kCardPad + (inner - stockW) / 2, y, stockW, fonts.stockHeight);
    y += fonts.stockHeight;

    if (!m_requested.isEmpty()) {
        y += kCardGap;
        layout->note = QRect(kCardPad, y, inner, kNoteHeight);
        y += kNoteHeight;
    }
    layout->height = y + kCardPad;
    m_layouts.prepend(std::move(layout));
    // The new entry is in front, so the one dropped is the least recently used.
    if (m_layouts.size() > 3)
        m_layouts.removeLast();
    return *m_layouts.first();
}

QRect StockCard::pictureRect() const
{
    return layoutFor(width()).picture;
}
QRect StockCard::nameRect() const
{
    return layoutFor(width()).name;
}
QRect StockCard::sizeRect() const
{
    return layoutFor(width()).size;
}
QRect StockCard::stockRect() const
{
    return layoutFor(width()).stock;
}
QRect StockCard::noteRect() const
{
    return layoutFor(width()).note;
}

int StockCard::heightForWidth(int width) const
{
    return layoutFor(width).height;
}

// The height must belong to the same width as the hint, since both come from one layout.
QSize StockCard::sizeHint() const
{
    return {184, heightForWidth(184)};
}

void StockCard::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // The picture is a child widget and has to be placed by hand, as the card has no Qt layout. It
    // and the tile take the same frame, whichever exists.
    const QRect frame = layoutFor(width()).picture;
    if (m_picture)
        m_picture->setGeometry(frame);
    if (m_tile)
        m_tile->setGeometry(frame);
}

void StockCard::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // A held key repeats its press event. The repeats are accepted but don't click, so holding
        // Enter triggers the card once.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void StockCard::paintEvent(QPaintEvent *)
{
    const Layout &l = layoutFor(width());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the centre of a 1 px line in the middle of a pixel, so the border
    // is sharp and not cut off at the edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? look::kNameInStock : look::kCardBorder, hasFocus() ? 2 : 1));
    p.setBrush(m_out ? look::kCardOutGround : look::kCardGround);
    p.drawRoundedRect(card, kCardRadius, kCardRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(look::kPictureGround);
    p.drawRoundedRect(QRectF(l.picture), kPictureRadius, kPictureRadius);

    // Paints prepared lines one below the other, centred. `padY` is the full vertical padding that
    // `layoutFor` added for that box, half of which goes above the first line. It leaves its text
    // colour in the pen, so the next box must set its own pen first.
    const auto drawLines = [&p](const QRect &box, const QStringList &lines, const QFont &font,
                                const QColor &color, int padY) {
        p.setFont(font);
        p.setPen(color);
        const qreal step = QFontMetricsF(font).lineSpacing();
        QRectF line(box.left() + kTagPadX, box.top() + padY / 2.0, box.width() - 2 * kTagPadX,
                    step);
        for (const QString &text : lines) {
            p.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, text);
            line.translate(0, step);
        }
    };

    p.setBrush(m_out ? look::kNameOut : look::kNameInStock);
    p.drawRoundedRect(QRectF(l.name), KTheme::kRadiusSmall, KTheme::kRadiusSmall);
    const CatalogCardFonts &fonts = catalogCardFonts();
    drawLines(l.name, l.nameLines, fonts.name, Qt::white, 8);

    p.setPen(Qt::NoPen);
    p.setBrush(look::kSizeGround);
    p.drawRoundedRect(QRectF(l.size), 6, 6);
    drawLines(l.size, l.sizeLines, fonts.size, look::kSizeText, 6);

    const QColor text = m_out ? look::kOutText : look::kStockText;
    p.setPen(QPen(m_out ? look::kOutBorder : look::kStockBorder, 1));
    p.setBrush(m_out ? look::kOutGround : look::kStockGround);
    p.drawRoundedRect(QRectF(l.stock).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const QFont &caption = fonts.caption;
    const QFont &value = fonts.value;
    const qreal captionH = QFontMetricsF(caption).lineSpacing();
    QRectF row(l.stock.left() + 6, l.stock.top() + 6, l.stock.width() - 12, captionH);
    p.setPen(text);
    p.setFont(caption);
    p.drawText(row, Qt::AlignCenter,
               QFontMetricsF(caption).elidedText(m_stockCaption, Qt::ElideRight, row.width()));
    // `QRectF::bottom()` is top plus height, so the value starts right under the caption without
    // the + 1 that a `QRect` needs.
    row = QRectF(row.left(), row.bottom(), row.width(), QFontMetricsF(value).lineSpacing());
    p.setFont(value);
    p.drawText(row, Qt::AlignCenter,
               QFontMetricsF(value).elidedText(m_stockValue, Qt::ElideRight, row.width()));

    if (!l.note.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(look::kNoteGround);
        p.drawRoundedRect(QRectF(l.note), KTheme::kRadiusSmall, KTheme::kRadiusSmall);
        const QFont font = catalogFont(stock_type::kStockCardDemiBoldPx, QFont::DemiBold);
        const QFontMetricsF metrics(font);
        const int icon = 14;
        // What is left for the text after 8 px on each side, the icon and its gap: a note 168 wide
        // leaves 168 - 16 - 14 - 4 = 134.
        const qreal room = l.note.width() - 16 - icon - 4;
        const QString shown = metrics.elidedText(m_requested, Qt::ElideRight, room);
        const qreal used = icon + 4 + metrics.horizontalAdvance(shown);
        // Icon and text are centred as one group. A text of 80 makes the group 98 wide, so in a
        // note from 8 with width 168 it starts at 8 + 35 = 43.
        const qreal left = l.note.left() + (l.note.width() - used) / 2;
        static const QIcon cart = KIcons::named(QStringLiteral("shopping_cart"), look::kNoteText);
        cart.paint(&p, QRect(int(left), l.note.center().y() - icon / 2, icon, icon));
        p.setFont(font);
        p.setPen(look::kNoteText);
        p.drawText(QRectF(left + icon + 4, l.note.top(), room, l.note.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
}

// ---- StockFilterChipBox

namespace {

constexpr int kChipHeight = 34;
constexpr int kChipPadLeft = 13;
constexpr int kChipPadRight = 13;
constexpr int kChipPadIcon = 6;
constexpr int kChipIcon = 20;
constexpr int kChipBadgeGap = 6;
constexpr int kChipBadgePad = 6;
constexpr int kChipMaxWithIcon = 260;

// The count badge: a pill, the figure in the middle of the whole badge (its padding is in the
// badge's width), in the catalogue's font.
KChipStyle countBadgeStyle(const QFont &font, const QColor &ground, const QColor &figure)
{
    QStringList families = font.families();
    // A font may carry only a single family name and no list; the style then gets that one name.
    if (families.isEmpty())
        families.append(font.family());
    return kChip.withFont(font.pixelSize(), font.weight())
        .withPadding({})
        .withSlack(0)
        .withTone({figure, ground, ground})
        .withFamilies(families);
}

} // namespace

StockFilterChipBox::StockFilterChipBox(QString label, bool selected, QString count,
                                       std::function<void()> onTap, const QString &icon,
                                       QWidget *parent)
    : QAbstractButton(parent), m_count(std::move(count)), m_onTap(std::move(onTap)),
      m_selected(selected)
{
    // The icon's colour is fixed here from the selection, which is possible because a chip's
    // selection does not change after it is built.
    if (!icon.isEmpty())
        m_icon = KIcons::named(icon, m_selected ? QColor(Qt::white) : look::kChipText);
    setText(label);
    setAccessibleName(label);
    setFixedHeight(kChipHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The handler decides what the chip is: with one it can be focused and clicked, without one it
    // is a mere display that lets the mouse through to what lies below.
    if (m_onTap) {
        setCheckable(true);
        setChecked(m_selected);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [this] { m_onTap(); });
    } else {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void StockFilterChipBox::nextCheckState()
{
    // The owner rebuilds the chips with the new choice; a tap never flips the state itself.
}

int StockFilterChipBox::rightPadding() const
{
    return hasIcon() ? kChipPadIcon : kChipPadRight;
}

// At least 20, the height the badge is painted with, so a single figure sits in a circle: 7 px of
// text give 19 and become 20, 25 px give 37. Without a count it is 0, and callers leave out the
// gap too.
int StockFilterChipBox::badgeWidth() const
{
    if (m_count.isEmpty())
        return 0;
    const QFontMetrics metrics(catalogFont(stock_type::kBadgeWidthBoldPx, QFont::Bold));
    return std::max(20, metrics.horizontalAdvance(m_count) + 2 * kChipBadgePad);
}

// Adds up the same parts that `paintEvent` places. A label of 60 alone gives 13 + 60 + 2 + 13 =
// 88; with an icon the right padding shrinks to 6 and the result is 81 + 24 = 105. Only chips with
// an icon are capped.
QSize StockFilterChipBox::sizeHint() const
{
    const QFontMetrics metrics(catalogFont(stock_type::kStockFilterChipBoxBoldPx, QFont::Bold));
    int width = kChipPadLeft + metrics.horizontalAdvance(text()) + 2 + rightPadding();
    if (!m_count.isEmpty())
        width += kChipBadgeGap + badgeWidth();
    if (hasIcon())
        width = std::min(width + 4 + kChipIcon, kChipMaxWithIcon);
    return {width, kChipHeight};
}

QSize StockFilterChipBox::minimumSizeHint() const
{
    // A chip with an icon can shorten its label, so it reports 13 + 20 + 6 + 24 = 63. Without an
    // icon the label is never shortened, so the full width is the minimum.
    return hasIcon() ? QSize(kChipPadLeft + kChipIcon + kChipPadIcon + 24, kChipHeight)
                     : sizeHint();
}

QString StockFilterChipBox::shownLabel() const
{
    const QFontMetrics metrics(catalogFont(stock_type::kShownLabelBoldPx, QFont::Bold));
    if (!hasIcon())
        return text();
    // At the cap of 260 this leaves 260 - 13 - 6 - 20 - 4 = 217 for the label, and a badge of 37
    // with its gap takes another 43. The result can turn negative on a very narrow chip, hence the
    // floor of 0 below.
    int room = width() - kChipPadLeft - rightPadding() - kChipIcon - 4;
    if (!m_count.isEmpty())
        room -= kChipBadgeGap + badgeWidth();
    return metrics.elidedText(text(), Qt::ElideRight, std::max(0, room));
}

void StockFilterChipBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = kChipHeight / 2.0;
    const QColor ink = m_selected ? QColor(Qt::white) : look::kChipText;
    p.setPen(QPen(m_selected ? look::kChipNavy : look::kChipBorder, hasFocus() ? 2 : 1));
    p.setBrush(m_selected ? look::kChipNavy : QColor(Qt::white));
    p.drawRoundedRect(pill, radius, radius);

    const QFont font = catalogFont(stock_type::kStockFilterChipBoxBoldPx, QFont::Bold);
    const QFontMetrics metrics(font);
    // `x` runs from left to right over label and badge, so a shortened label draws the badge
    // closer to it.
    int x = kChipPadLeft;
    const QString label = shownLabel();
    const int labelW = metrics.horizontalAdvance(label);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRect(x, 0, labelW + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    x += labelW;
    if (!m_count.isEmpty()) {
        x += kChipBadgeGap;
        const int w = badgeWidth();
        const QRectF badge(x, (height() - 20) / 2.0, w, 20);
        const QColor ground = m_selected ? kCssColor(KCSS_WHITE, 56) : look::kBadgeGround;
        const QColor figure = m_selected ? QColor(Qt::white) : look::kBadgeText;
        kPaintChip(p, badge,
                   countBadgeStyle(catalogFont(stock_type::kStockFilterChipBoxBoldPx2, QFont::Bold),
                                   ground, figure),
                   m_count);
        x += w;
    }
    if (hasIcon()) {
        // Placed from the right edge and not from `x`, so the icon stays in its place however long
        // the label is.
        const QRect box(width() - rightPadding() - kChipIcon, (height() - kChipIcon) / 2, kChipIcon,
                        kChipIcon);
        m_icon.paint(&p, box);
    }
}
