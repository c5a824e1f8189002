/*
 * Measures and paints chips through KChipStyle, kPaintChip and the chip widgets, and compares the
 * outcome with sizes summed and pictures drawn beside them in plain Qt calls. A typical test
 * fetches a row from its _data() slot, works out the size from font metrics, paints two images
 * that start from the same fill and compares them pixel for pixel. The helpers in the unnamed
 * namespace hold the reference measures and painters that several steps share. Expectations are
 * computed from the fonts of the running machine, not from fixed pixel counts, and a test skips
 * where those fonts cannot produce its case. The test class has no fields; the theme's text scale
 * is the one setting a test changes, and it puts it back.
 */
#include "kits/calendar/tokens.h"
#include "kits/whats_new/type_chip.h"
#include "kits/whats_new/whats_new.h"
#include "screens/attendance_admin/attendance_admin_palette.h"
#include "screens/automation_board/automation_board_palette.h"
#include "screens/calendar/calendar_palette.h"
#include "screens/calendar/filter_sheet.h"
#include "screens/floor_requests/floor_requests_style.h"
#include "screens/logistics/logistics_palette.h"
#include "screens/monthly_report/mr_palette.h"
#include "screens/operations/ops_palette.h"
#include "screens/presentations/presentations_palette.h"
#include "screens/reports/reports_palette.h"
#include "screens/tasks/tasks_palette.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "viewers/cad3d/cad_palette.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QTest>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

// Lets the two types travel in a QVariant, which is how addColumn() stores a row's value and
// QFETCH reads it back. The macro specialises a Qt template, so it has to stand outside the
// unnamed namespace and ahead of the first test that uses the type as a column.
Q_DECLARE_METATYPE(KChipStyle)
Q_DECLARE_METATYPE(WhatsNewType)

namespace {

// The chip a style should give `text`, worked out from the style's font alone.
QSize expectedSize(const KChipStyle &style, const QString &text)
{
    // Whole-pixel metrics, so this sum holds for styles that round each advance by itself. The
    // styles that measure in fractions and round up once have their sums written out in their own
    // tests.
    const QFontMetrics metrics(style.font());
    // A mark brings its gap along only when it is there: an icon size of 0 or an invalid dot
    // colour adds nothing, whatever gap the style names. With both, they add up: a dot of 8 and 6
    // with an icon of 14 and 4 takes 32 pixels before the text.
    const int icon = (style.iconSize > 0 ? style.iconSize + style.iconGap : 0) +
                     (style.dot.isValid() ? style.dotSize + style.dotGap : 0);
    // The slack is extra width on top of the text's advance. It belongs to the size a chip asks
    // for and is not part of the padding, which is why textRoom() below does not take it off
    // again.
    const int w = metrics.horizontalAdvance(text) + icon + style.padding.left() +
                  style.padding.right() + style.slack;
    // A fixed height wins outright, over padding, icon and least height alike. Otherwise the
    // taller of the font's line and the icon gets the vertical padding, and the least height only
    // lifts the result: a 14-pixel line with 2 and 2 around it is 18, which becomes 30 under a
    // least height of 30 and stays 18 under one of 4.
    const int h = style.height > 0 ? style.height
                                   : std::max(std::max(metrics.height(), style.iconSize) +
                                                  style.padding.top() + style.padding.bottom(),
                                              style.minHeight);
    // The least width is applied last, to the whole chip and not to its text, so a short count in
    // a chip of at least 22 has spare room inside its padding.
    return {std::max(w, style.minWidth), h};
}

int textRoom(const KChipStyle &style, int width)
{
    // The same marks as in expectedSize(), taken off instead of added. A chip 100 wide with 10 and
    // 10 of padding and an icon of 14 and 6 leaves 60 for its text. The result can fall below zero
    // for a chip narrower than its padding, and callers compare it with an advance as it is.
    const int icon = (style.iconSize > 0 ? style.iconSize + style.iconGap : 0) +
                     (style.dot.isValid() ? style.dotSize + style.dotGap : 0);
    return width - style.padding.left() - style.padding.right() - icon;
}

// The meta chips as they painted themselves: the label in at most two lines (the first broken
// where the text breaks, the second cut), an 11-pixel icon beside the first line.
QStringList oldMetaLines(const QFont &font, const QString &label, int width)
{
    // The rounded advance decides first, so a label that fits by whole pixels stays on one line
    // even if the layout below, working in fractions, would break it. An empty label has an
    // advance of 0 and comes back as one empty line, which keeps a chip without text one line
    // high.
    if (QFontMetrics(font).horizontalAdvance(label) <= width)
        return {label};
    // Only the first line is laid out, because all that is wanted is where it ends. The line must
    // be created between beginLayout() and endLayout(), and its length is known only once it has
    // been given a width.
    QTextLayout layout(label, font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    layout.endLayout();
    const int cut = first.textLength();
    // The layout may still take the whole label although its rounded advance was over the width;
    // then there is nothing left for a second line, and returning one would add an empty line to
    // the chip's height.
    if (cut >= label.size())
        return {label};
    // The space at the break counts as part of the first line, so both halves are trimmed: "alfa
    // beta" broken after "alfa " gives "alfa" and "beta". The rest is cut to the width with an
    // ellipsis however long it is, which is what holds the chip to two lines.
    return {label.left(cut).trimmed(),
            QFontMetrics(font).elidedText(label.mid(cut).trimmed(), Qt::ElideRight, width)};
}

// Works out the size from the same lines oldMetaPaint() will draw. The numbers are 7 pixels at
// either side, 11 for the icon with 4 after it, and 3 above and below. At a limit of 60 with an
// icon the text gets 60 - 14 - 15 = 31 pixels; the room is held at 1 or more so the line breaking
// never sees zero or less.
QSize oldMetaSize(const KMetaChipData &chip, int maxWidth)
{
    const QFont font = KKitStyle::font(11, QFont::DemiBold);
    const QFontMetrics fm(font);
    const int iconPart = chip.icon.isNull() ? 0 : 15;
    const QStringList lines = oldMetaLines(font, chip.label, std::max(1, maxWidth - 14 - iconPart));
    int textWidth = 0;
    for (const QString &line : lines)
        textWidth = std::max(textWidth, fm.horizontalAdvance(line));
    // The widest line sets the width, so a label in two short lines makes a chip narrower than the
    // limit. The height grows by whole lines: with a line of 14 it is 20 for one and 34 for two.
    return {std::min(maxWidth, 14 + iconPart + textWidth), 6 + int(lines.size()) * fm.height()};
}

// Draws the chip from the top left: ground, icon, then the lines one below the other. Without a
// colour of its own the chip falls back on the theme's hint ink over its neutral fill; with one,
// the ground is that colour at a tenth.
void oldMetaPaint(QPainter &p, const QRect &r, const KMetaChipData &chip)
{
    const QFont font = KKitStyle::font(11, QFont::DemiBold);
    const QColor fg = chip.color ? *chip.color : KTheme::kHint;
    const QColor bg = chip.color ? KKitStyle::withAlpha(*chip.color, 0.1) : KTheme::kNeutralFill;
    // The painter belongs to the caller, so the hint, pen, brush and font set here are undone by
    // the restore() at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(r), 6, 6);
    const QFontMetrics fm(font);
    int x = r.x() + 7;
    if (!chip.icon.isNull()) {
        // Divided by 2.0 so that the odd pixel is kept: in a line of 14 the 11-pixel icon starts
        // 1.5 below the line's top. Only the first line's height counts, so the icon does not move
        // down when a second line appears.
        KKitStyle::paintIcon(p, QRectF(x, r.y() + 3 + (fm.height() - 11) / 2.0, 11, 11), chip.icon,
                             fg);
        x += 15;
    }
    p.setFont(font);
    p.setPen(fg);
    // QRect::right() is the last column inside the rectangle, one less than left plus width, hence
    // the 1 added back. For a chip 60 wide at x = 2 with an icon, x is 24 here and the room is 61
    // + 1 - 7 - 24 = 31, the same width oldMetaSize() broke the label at.
    const int room = std::max(1, r.right() + 1 - 7 - x);
    int y = r.y() + 3;
    for (const QString &line : oldMetaLines(font, chip.label, room)) {
        p.drawText(QRect(x, y, room, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += fm.height();
    }
    p.restore();
}
// The digits of `text` written as "0".
QString zeroDigits(QString text)
{
    // Turns "12 s" and "88 s" both into "00 s", so a running figure measures the same as long as
    // its digits keep their number and places. A further digit still widens it: "9 s" and "10 s"
    // become "0 s" and "00 s". The text is a copy, so the caller's stays as it was.
    for (QChar &c : text)
        if (c.isDigit())
            c = u'0';
    return text;
}

// The operations dashboard's fonts at whole pixels in `families`.
QFont boardFont(const QStringList &families, int px, QFont::Weight weight, qreal spacing = 0)
{
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(px);
    f.setWeight(weight);
    if (spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

// The dashboard's live pill as it was drawn by hand: the size kept to the widest digits of the
// age, the face (ground, glowing dot and spaced word) drawn into a pixmap and copied, the age
// drawn over it at the fraction of a pixel after the word.
QSize oldLivePillSize(const QStringList &families, const QString &word, const QString &age)
{
    // Sums in fractions: 12 of padding, the dot's 9, 8 to the word, 8 more to the age and 12 at
    // the end, 49 in all beside the two texts. Rounding up happens once over the total: a word of
    // 30.4 and an age of 50.3 give 129.7, so 130 and the 2 spare pixels make 132.
    const double wordWidth =
        QFontMetricsF(boardFont(families, 12, QFont::Bold, 1.6)).horizontalAdvance(word);
    const QFontMetricsF info(boardFont(families, 12, QFont::Normal));
    const double w = 12 + 9 + 8 + wordWidth + 8 + info.horizontalAdvance(zeroDigits(age)) + 12;
    // The height comes from the age's font alone: its line rounded up, 14 of padding and 2 spare
    // pixels. The bold word is set at the same pixel size and is placed by its own metrics when
    // painted.
    return {int(std::ceil(w)) + 2, int(std::ceil(info.height())) + 14 + 2};
}

void oldLivePillPaint(QPainter &p, QSize size, const QStringList &families, QRgb color, bool dimmed,
                      const QString &word, const QString &age)
{
    using namespace dx_palette;
    // Both fonts are built the same way as in oldLivePillSize(). If either differed, the age would
    // no longer start where the measure put it.
    const QFont wordFont = boardFont(families, 12, QFont::Bold, 1.6);
    const QFont infoFont = boardFont(families, 12, QFont::Normal);
    const double wordWidth = QFontMetricsF(wordFont).horizontalAdvance(word);
    // A new QPixmap holds undefined pixels, so it is cleared to transparent first; the corners
    // outside the pill must let the caller's ground through when the face is copied.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    {
        // The block ends this painter before the pixmap is drawn below. Painting into a pixmap
        // while it is being read as a source is not allowed.
        QPainter q(&pixmap);
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::TextAntialiasing);
        // Half a pixel in, a one-pixel pen centred on the edge covers whole pixels instead of
        // smearing over two. The rounding is half of this smaller rectangle's height, not of the
        // pill's.
        const QRectF r = QRectF(QRect(QPoint(), size)).adjusted(0.5, 0.5, -0.5, -0.5);
        q.setBrush(QColor::fromRgba(kCard));
        q.setPen(QPen(QColor::fromRgba(kLine), 1));
        q.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        const double opacity = dimmed ? 0.45 : 1.0;
        // The centre of a 9-pixel dot that starts 12 from the left, so 16.5. The rectangle was
        // shrunk evenly, so its middle is also the middle of the pill's height, which may well be
        // a half pixel.
        const QPointF dot(12 + 4.5, r.center().y());
        QRadialGradient glow(dot, 10);
        // The glow is strongest at its middle, 0.8 * 0.6 = 0.48 for a lit dot and 0.216 for a
        // dimmed one, and fades to the same colour at no opacity. Fading to a clear black instead
        // would grey the rim. The dot is painted afterwards so that it lies on top of its glow.
        glow.setColorAt(0, withOpacity(color, 0.8 * opacity * 0.6));
        glow.setColorAt(1, withOpacity(color, 0));
        q.setPen(Qt::NoPen);
        q.setBrush(glow);
        q.drawEllipse(dot, 10, 10);
        q.setBrush(withOpacity(color, opacity));
        q.drawEllipse(dot, 4.5, 4.5);
        q.setFont(wordFont);
        q.setPen(QColor::fromRgba(color));
        const QFontMetricsF fm(wordFont);
        // Drawn at a point, a text sits on its baseline, so the ascent is added to the top of the
        // centred line. With a pill 31 high, a line of 15 and an ascent of 12 the baseline is at 8
        // + 12 = 20.
        q.drawText(QPointF(12 + 9 + 8, (size.height() - fm.height()) / 2 + fm.ascent()), word);
    }
    p.drawPixmap(0, 0, pixmap);
    const QFontMetricsF fm(infoFont);
    // The start of the age keeps the word's fraction. It is drawn straight onto the target and not
    // into the pixmap, so a ticking age leaves the face as it is.
    const double x = 12 + 9 + 8 + wordWidth + 8;
    const double room = size.width() - x - 12;
    // With four pixels or less the age is left out altogether rather than reduced to a sliver of
    // an ellipsis. This also covers a negative room, which a pill squeezed to its word has.
    if (room > 4) {
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(infoFont);
        p.setPen(QColor::fromRgba(kMuted));
        const double baseline = (size.height() - fm.height()) / 2 + fm.ascent();
        // Whether the age fits is asked of the pill's natural width and not of the room. That
        // width was measured with zeros, so an age with wider digits could come out over the room
        // by a fraction and would lose its end in a pill that is as wide as it asked to be.
        const bool fits = size.width() >= oldLivePillSize(families, word, age).width();
        p.drawText(QPointF(x, baseline), fits ? age : fm.elidedText(age, Qt::ElideRight, room));
    }
}

// A ground that is not one colour, so a face copied over it shows how it was composed.
void fillBoardGround(QImage &image)
{
    // The gradient runs from corner to corner, so neighbouring pixels differ in both directions
    // and a face blended in another order, or onto an opaque ground, would not compare equal.
    QLinearGradient ground(0, 0, image.width(), image.height());
    ground.setColorAt(0, QColor::fromRgba(dx_palette::kBackground));
    ground.setColorAt(1, QColor(0x30, 0x50, 0x80));
    QPainter g(&image);
    g.fillRect(image.rect(), ground);
}

// The 3D viewer's measure tag as its own painter drew it before it went through the chip
// painter: the rounded box and its 0.8-pixel line in one call, the text 6 by 3 inside.
void paintOldTag(QPainter &p, QPointF centre, const QString &text, const QColor &fill,
                 const QFont &font)
{
    // The box is built around the centre in fractions and never rounded: 6 at each side and 3
    // above and below the text. The text's rectangle is exactly the advance wide and one line
    // high, so the alignment flags have no spare room to move it in.
    const QFontMetricsF metrics(font);
    const double w = metrics.horizontalAdvance(text) + 12;
    const double h = metrics.height() + 6;
    const QRectF box(centre.x() - w / 2, centre.y() - h / 2, w, h);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(cadpal::kTag.line, 0.8));
    p.setBrush(fill);
    p.drawRoundedRect(box, 4, 4);
    p.setFont(font);
    p.setPen(cadpal::kTag.fg);
    p.drawText(QRectF(box.left() + 6, box.top() + 3, w - 12, h - 6),
               Qt::AlignLeft | Qt::AlignVCenter, text);
}

void paintNewTag(QPainter &p, QPointF centre, const QString &text, const QColor &fill,
                 const QFont &font)
{
    // Repeats the box of paintOldTag() number for number. With equal boxes, a difference between
    // the two pictures can only come from how the chip painter draws the ground, the line or the
    // text.
    const QFontMetricsF metrics(font);
    const double w = metrics.horizontalAdvance(text) + 12;
    const double h = metrics.height() + 6;
    const QRectF box(centre.x() - w / 2, centre.y() - h / 2, w, h);
    // The tag's style is completed for each call: the fill varies with what is tagged, and the
    // font is the caller's, set in points. withOwnFont() makes the style carry that font instead
    // of building one from its own size and weight.
    kPaintChip(p, box,
               cadpal::kTagChip.withTone(KToneColors{cadpal::kTag.fg, fill, cadpal::kTag.line})
                   .withOwnFont(font),
               text);
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot named with _data
// first to fill the rows of its partner. There is no init() or cleanup() here, so a slot that
// changes something shared has to restore it itself.
class TstChipStyle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sizeAndCutFollowTheStyleFont_data()
    {
        QTest::addColumn<KChipStyle>("style");
        QTest::addColumn<QString>("text");
        // The cut's place is a plain field of the style, set on a copy here. The row proves that
        // shownText() uses the style's own elide mode and does not simply cut at the end.
        const KChipStyle middle = [] {
            KChipStyle style = kChip.withFont(13, QFont::Normal);
            style.elide = Qt::ElideMiddle;
            return style;
        }();
        // The styles cover each term of expectedSize(): marks alone and together, a fixed height,
        // a least width without slack, and a least height both above and below what the font
        // needs. The least height of 4 is there to show that a floor the chip already clears
        // changes nothing.
        const std::pair<const char *, KChipStyle> styles[] = {
            {"plain", kChip},
            {"icon", kChip.withIcon(14, 6)},
            {"icon at the end", kChip.withTrailingIcon(14, 6)},
            {"dot", kChip.withDot(Qt::red, 8, 6)},
            {"at least 30 high", kChip.withMinHeight(30)},
            {"at least 4 high", kChip.withMinHeight(4)},
            {"dot and icon", kChip.withDot(Qt::red, 8, 6).withIcon(14, 4)},
            {"fixed height", kChip.withHeight(30).withPadding(QMargins(12, 0, 12, 0))},
            {"exact, at least 22", kChip.withSlack(0).withMinWidth(22)},
            {"cut in the middle", middle},
            {"task pill", taskspal::kPill},
            {"report count", reportspal::kCountPill},
        };
        // The texts go from empty, where only padding, marks and slack are left, over a single
        // letter that Qt will not shorten, to Japanese, which may be set in a fallback font with
        // other metrics.
        const QString texts[] = {
            QString(),
            QStringLiteral("3"),
            QStringLiteral("12"),
            QStringLiteral("Aguardando aprovação do gerente"),
            QStringLiteral("承認待ち・経理部"),
            QStringLiteral("W"),
        };
        // Every style is tried with every text, 12 by 6, so 72 rows. The text goes into the row's
        // name, which tells a failing pair apart from its neighbours.
        for (const auto &[name, style] : styles)
            for (const QString &text : texts)
                QTest::addRow("%s: %s", name, qPrintable(text)) << style << text;
    }
    void sizeAndCutFollowTheStyleFont()
    {
        QFETCH(KChipStyle, style);
        QFETCH(QString, text);
        // The size is checked first because the later steps build on it: the narrow width is taken
        // from it, and the widget is resized to it.
        const QSize size = style.sizeFor(text);
        QCOMPARE(size, expectedSize(style, text));
        // At its own size a chip shows all of its text, also when measured to it exactly.
        QCOMPARE(style.shownText(text, size.width()), text);

        // Narrower, the text is cut the style's way to what the room holds.
        const QFontMetrics metrics(style.font());
        // Takes off half the text, the slack and one pixel more. For a text of 100 with a slack of
        // 1 the room falls from 101 to 49, so the text has to be cut.
        const int narrow = size.width() - metrics.horizontalAdvance(text) / 2 - style.slack - 1;
        // A chip held at a least width may have more spare room than was taken away: "3" in a chip
        // of at least 22 can still fit whole. Such rows have nothing to cut and go on to the
        // widget.
        if (metrics.horizontalAdvance(text) > textRoom(style, narrow)) {
            const QString cut = style.shownText(text, narrow);
            QCOMPARE(cut, metrics.elidedText(text, style.elide, textRoom(style, narrow)));
            // (Qt keeps a single character whole rather than show a bare ellipsis.)
            if (text.size() > 1)
                QVERIFY(cut != text);
        }

        // The widget sizes and cuts itself the same way and never asks for more than its text.
        KChipLabel chip(text, style);
        // KChipLabel must pass on the style's own measure. It may shrink in width, down to an
        // ellipsis, but its least height is its full height, so a layout cannot squash the line.
        QCOMPARE(chip.sizeHint(), size);
        QVERIFY(chip.minimumSizeHint().width() <= size.width());
        QCOMPARE(chip.minimumSizeHint().height(), size.height());
        chip.resize(size);
        QCOMPARE(chip.shownText(), text);
        QCOMPARE(chip.accessibleName(), text);
    }

    void aLongTextShrinksToAnEllipsis()
    {
        // The least width is that of a lone ellipsis with the 12 and 4 of the icon and the 16 of
        // the padding around it. The slack is not in that sum, so shownText() is tried here with a
        // room that fits the ellipsis exactly.
        const KChipStyle style = kChip.withIcon(12, 4);
        const QSize least = style.minimumSize();
        const QFontMetrics metrics(style.font());
        QCOMPARE(least.width(), metrics.horizontalAdvance(QStringLiteral("…")) + 12 + 4 + 16);
        QCOMPARE(style.shownText(QStringLiteral("Pedido de compra aprovado"), least.width()),
                 QStringLiteral("…"));
        // The narrowest chip of a style with a least width is that width.
        QCOMPARE(kChip.withMinWidth(200).minimumSize().width(), 200);
    }

    void aFractionalElideCutsByTheExactAdvance()
    {
        // A room as wide as the text's rounded advance but under its exact one: the plain style
        // shows the text whole, the fractional one cuts it as Qt's eliding does.
        const KChipStyle plain = kChip.withFont(12.5, QFont::Bold).withPadding({8, 0, 8, 0});
        // Two looks give two chances to find a suitable text, since letter spacing shifts the
        // fraction of every advance. Both keep a padding of 8 and 8, the 16 added to the width
        // below.
        const QList<KChipStyle> looks{plain, plain.withLetterSpacing(0.3)};
        for (const KChipStyle &look : looks) {
            const KChipStyle fractional = look.withFractionalElide();
            const QFont font = look.font();
            // Searches for a text whose exact advance lies above the rounded one, as 100.4 does
            // above 100. Doubling letters in steps moves the fraction along; texts that round up
            // or come out whole are passed over because there both styles agree.
            for (int n = 1; n <= 40; ++n) {
                const QString text = QStringLiteral("ab").repeated(n);
                const int rounded = QFontMetrics(font).horizontalAdvance(text);
                if (QFontMetricsF(font).horizontalAdvance(text) <= rounded)
                    continue;
                // Leaves a room of exactly the rounded advance. At 100 pixels for a text of 100.4,
                // the plain style compares 100 with 100 and shows it whole, while the fractional
                // one sees it stick out by 0.4 and cuts.
                const int width = rounded + 16;
                QCOMPARE(look.shownText(text, width), text);
                QCOMPARE(fractional.shownText(text, width),
                         QFontMetrics(font).elidedText(text, Qt::ElideRight, rounded));
                QVERIFY(fractional.shownText(text, width) != text);
                // With a pixel to spare both show it whole.
                QCOMPARE(fractional.shownText(text, width + 1), text);
                // One such text settles the question, and returning here keeps the test from
                // reaching the skip below.
                return;
            }
        }
        // Reached only when all forty lengths in both looks measured at or under their rounded
        // advance, as happens with fonts whose advances are whole pixels. The case cannot be built
        // then, which is not a failure.
        QSKIP("no text here measures a fraction over its rounded advance");
    }

    void aRoundedUpStyleMeasuresInFractionsRoundedUp()
    {
        // Sizes from the fractional advance and line height, each rounded up; the text is
        // shown whole at that size, and cut when the chip is narrower.
        const KChipStyle style = kChip.withFont(11.5, QFont::Normal).withSlack(0).withRoundUp();
        // Fractional metrics, because each side of the size is rounded up by itself: an advance of
        // 70.2 becomes 71 and then gets the 16 of the padding. With rounded metrics it would be 70
        // and the last letter could miss a fraction of its room.
        const QFontMetricsF metrics(style.font());
        for (const QString &text :
             {QString(), QStringLiteral("Manutenção"), QStringLiteral("承認待ち・経理部"),
              QStringLiteral("iiiiiiil")}) {
            const QSize size = style.sizeFor(text);
            QCOMPARE(size.width(), int(std::ceil(metrics.horizontalAdvance(text))) + 16);
            QCOMPARE(size.height(), int(std::ceil(metrics.height())) + 4);
            // At its own size the chip has a room of the rounded-up advance and no slack, which is
            // never less than the text. Eight pixels less takes the room below the exact advance,
            // so any text that is not empty must lose something.
            QCOMPARE(style.shownText(text, size.width()), text);
            if (!text.isEmpty())
                QVERIFY(style.shownText(text, size.width() - 8) != text);
        }
    }

    void aBorderedStyleDrawsItsLineInsideTheRect()
    {
        // A square-cornered bordered chip: the line on the edge pixels, the ground inside.
        const KChipStyle style =
            kChip.withBorder(0).withTone(KToneColors{Qt::black, Qt::white, Qt::blue});
        QCOMPARE(style.radius, 0.0);
        QVERIFY(style.border);
        QCOMPARE(kChip.withBorder().radius, -1.0);
        QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        kPaintChip(p, image.rect(), style, QString());
        p.end();
        // The middle of each of the four sides of a 40 by 20 image, where the last column is 39
        // and the last row 19. A line centred on the image's edge would be half lost and only half
        // as strong on these pixels.
        for (const QPoint at : {QPoint(0, 10), QPoint(39, 10), QPoint(20, 0), QPoint(20, 19)})
            QCOMPARE(image.pixelColor(at), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(20, 10), QColor(Qt::white));
    }

    void anInsetGroundSitsHalfAPixelInside()
    {
        // Square corners: a plain ground covers the edge pixels, an inset one half of them; a
        // bordered inset chip draws its line on the same half-pixel rectangle.
        const auto paint = [](const KChipStyle &style) {
            // Painted over transparent with an empty text, so a pixel's alpha tells how much of it
            // the ground covers.
            QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            kPaintChip(p, image.rect(), style, QString());
            p.end();
            return image;
        };
        const KChipStyle plain =
            kChip.withRadius(0).withTone(KToneColors{Qt::black, Qt::white, Qt::blue});
        QCOMPARE(plain.radius, 0.0);
        QCOMPARE(paint(plain).pixelColor(20, 0).alpha(), 255);
        const QImage inset = paint(plain.withInset());
        // The ground's edge runs through the middle of the first row, so that row is partly
        // covered. The check asks only for something between clear and opaque and leaves the exact
        // blend to Qt.
        QVERIFY(inset.pixelColor(20, 0).alpha() < 255);
        QVERIFY(inset.pixelColor(20, 0).alpha() > 0);
        QCOMPARE(inset.pixelColor(20, 10), QColor(Qt::white));
        // A one-pixel line centred half a pixel in covers row 0 completely and ends there, so the
        // edge is pure blue again and row 1 is already the white ground.
        const QImage bordered = paint(plain.withInset().withBorder(0));
        QCOMPARE(bordered.pixelColor(20, 10), QColor(Qt::white));
        QCOMPARE(bordered.pixelColor(20, 0), QColor(Qt::blue));
        QCOMPARE(bordered.pixelColor(20, 1), QColor(Qt::white));
    }

    void anInsetPillCanRoundByTheWholeHeight()
    {
        // An inset bordered pill 40 by 20: rounded by 9.5 (half its ground) unless it rounds by
        // half its whole height, 10, as drawn by hand.
        const KChipStyle style = kChip.withBorder().withInset(true).withTone(
            KToneColors{Qt::black, Qt::white, Qt::blue});
        QVERIFY(style.insetRoundsByHeight);
        const auto paint = [](const KChipStyle &chip) {
            QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            kPaintChip(p, image.rect(), chip, QString());
            return image;
        };
        QImage expected(40, 20, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter q(&expected);
        // The reference switches antialiasing on itself. The painter in the lambda above is handed
        // over with no hints at all, so an equal picture also shows that kPaintChip turns on the
        // smoothing it needs.
        q.setRenderHint(QPainter::Antialiasing);
        q.setPen(QPen(Qt::blue, 1));
        q.setBrush(Qt::white);
        // The ground is 39 by 19 because half a pixel is taken off each side of 40 by 20, yet the
        // radius stays 10, half of the outer height.
        q.drawRoundedRect(QRectF(0.5, 0.5, 39, 19), 10, 10);
        q.end();
        QCOMPARE(paint(style), expected);
        // The same chip with the default rounding has to differ. Without this check the test would
        // still pass if the flag were ignored and both roundings gave one picture.
        QVERIFY(paint(kChip.withBorder().withInset().withTone(style.tone)) != expected);
    }

    void aFadedChipIsDrawnWholeAtItsOpacity()
    {
        // A bordered pill with an icon and a text at 45 %: every pixel as the opaque chip
        // painted at that opacity.
        const KChipStyle style = kChip.withHeight(24).withBorder().withIcon(12, 4).withTone(
            KToneColors{Qt::black, Qt::yellow, Qt::blue});
        QCOMPARE(style.opacity, 1.0);
        QCOMPARE(style.withOpacity(0.45).opacity, 0.45);
        QPixmap mark(12, 12);
        mark.fill(Qt::red);
        const QIcon icon(mark);
        const QString text = QStringLiteral("Mine");
        const QSize size = style.sizeFor(text);
        // One lambda serves both ways of fading: the style's opacity on a full painter, and an
        // opaque style on a painter already faded. It hands back the painter's opacity too, since
        // a chip that left its own behind would fade whatever the caller draws next.
        const auto paint = [&](const KChipStyle &chip, qreal opacity) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setOpacity(opacity);
            kPaintChip(p, image.rect(), chip, text, icon);
            // The painter's own opacity is the caller's again after the chip.
            const qreal after = p.opacity();
            p.end();
            return std::pair{image, after};
        };
        const auto [faded, afterFaded] = paint(style.withOpacity(0.45), 1);
        const auto [byHand, afterByHand] = paint(style, 0.45);
        QCOMPARE(faded, byHand);
        QCOMPARE(afterFaded, 1.0);
        // Guards against an opacity that is simply ignored, in which case a faded and an opaque
        // chip would look alike.
        QVERIFY(faded != paint(style, 1).first);
        // A faded chip on a faded painter multiplies the two.
        QCOMPARE(paint(style.withOpacity(0.5), 0.9).first, paint(style, 0.45).first);
        Q_UNUSED(afterByHand);
    }

    void aStartAlignedTextBeginsAfterThePadding()
    {
        // In a chip twice as wide as its text: centred, the ink starts far from the left;
        // at the start, within a few pixels of the padding.
        const KChipStyle centred =
            kChip.withPadding(QMargins(9, 0, 9, 0)).withTone(kToneOn(Qt::black, Qt::white));
        const QString text = QStringLiteral("WWWW");
        // With a text of T pixels, 18 of padding and 1 of slack the image is 2T + 38 wide. For T =
        // 60 that is 158: centred, the text begins at about 9 + (140 - 60) / 2 = 49, well past a
        // quarter of the width, which is 39.
        const int w = 2 * centred.sizeFor(text).width();
        // Looks column by column from the left for the first pixel darker than middle grey, which
        // leaves out the pale rim of a smoothed letter. It gives -1 when nothing was drawn, and
        // that fails both checks below.
        const auto firstInk = [&](const KChipStyle &style) {
            QImage image(w, 24, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter p(&image);
            kPaintChip(p, image.rect(), style, text);
            p.end();
            for (int x = 0; x < w; ++x)
                for (int y = 0; y < image.height(); ++y)
                    if (image.pixelColor(x, y).lightness() < 128)
                        return x;
            return -1;
        };
        const int atStart = firstInk(centred.withTextAtStart());
        // The padding is 9; up to three pixels more are allowed for the letter's own side bearing
        // and its smoothed edge, which vary with the font.
        QVERIFY2(atStart >= 9 && atStart <= 12, qPrintable(QString::number(atStart)));
        QVERIFY(firstInk(centred) > w / 4);
    }

    void anExactIconIsCentredToTheHalfPixelInTheTextColour()
    {
        // A 13-pixel red icon in a 22-high chip with blue text: painted as the kit's icon
        // painter paints it at 4.5 from the top, in blue.
        const KChipStyle style = kChip.withHeight(22)
                                     .withPadding(QMargins(9, 0, 9, 0))
                                     .withIcon(13, 3)
                                     .withExactIcon()
                                     .withTone(kToneOn(Qt::blue, Qt::transparent));
        // The square is red so that a wrong colour is easy to see: the chip should use the icon's
        // shape and fill it with the tone's blue.
        QPixmap square(13, 13);
        square.fill(Qt::red);
        const QIcon icon(square);
        QImage chip(60, 22, QImage::Format_ARGB32_Premultiplied);
        chip.fill(Qt::transparent);
        QImage expected = chip;
        QPainter p(&chip);
        kPaintChip(p, chip.rect(), style, QString(), icon);
        p.end();
        QPainter q(&expected);
        q.setRenderHint(QPainter::Antialiasing);
        KKitStyle::paintIcon(q, QRectF(9, 4.5, 13, 13), icon, Qt::blue);
        q.end();
        QCOMPARE(chip, expected);
        // A point well inside the square, which spans 9 to 22 across and 4.5 to 17.5 down. It
        // makes sure the two equal images are not merely equally empty.
        QCOMPARE(chip.pixelColor(15, 11), QColor(Qt::blue));
    }

    void anExactIconTakesItsOwnInkWhenGiven()
    {
        // The same icon with an ink of its own: green, whatever the text's colour.
        const KChipStyle style = kChip.withHeight(22)
                                     .withPadding(QMargins(9, 0, 9, 0))
                                     .withIcon(13, 3)
                                     .withTone(kToneOn(Qt::blue, Qt::transparent))
                                     .withExactIcon(Qt::green);
        QPixmap square(13, 13);
        square.fill(Qt::red);
        QImage chip(60, 22, QImage::Format_ARGB32_Premultiplied);
        chip.fill(Qt::transparent);
        QPainter p(&chip);
        kPaintChip(p, chip.rect(), style, QString(), QIcon(square));
        p.end();
        // The same inner point as in the test before, where the text's blue was expected.
        QCOMPARE(chip.pixelColor(15, 11), QColor(Qt::green));
        // Without one it is the text's again.
        QVERIFY(!style.withExactIcon().iconInk.isValid());
    }

    void iconAndTextSitWhereTheStyleSays()
    {
        // A 14-pixel icon 10 from the left, in the middle of a 28-high chip.
        const KChipStyle style = taskspal::kPill.withTone(kToneOn(Qt::black, Qt::white));
        QPixmap square(14, 14);
        square.fill(Qt::red);
        const QSize size = style.sizeFor(QStringLiteral("Alta"));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        kPaintChip(p, QRect(QPoint(0, 0), size), style, QStringLiteral("Alta"), QIcon(square));
        p.end();
        // Two opposite corners of the icon's square are pure red, so it is neither moved nor
        // scaled nor blurred; a shift by one pixel in either direction would uncover one of them.
        // The neighbours just left and right of it must not be red.
        QCOMPARE(image.pixelColor(10, 7), QColor(Qt::red));
        QCOMPARE(image.pixelColor(23, 20), QColor(Qt::red));
        QVERIFY(image.pixelColor(9, 14) != QColor(Qt::red));
        QVERIFY(image.pixelColor(24, 14) != QColor(Qt::red));
        // The text starts after the icon's gap: nothing dark between the icon and it.
        for (int y = 4; y < size.height() - 4; ++y)
            for (int x = 24; x < 29; ++x)
                QVERIFY2(image.pixelColor(x, y).lightness() > 200, qPrintable(QString::number(x)));
    }

    void anIconAtTheEndSitsAfterTheText()
    {
        // A 14-pixel icon 10 from the right edge of a 28-high chip, the text before it: nothing
        // dark in the gap between them, and the text starts after the left padding.
        const KChipStyle style = kChip.withHeight(28)
                                     .withPadding(QMargins(12, 0, 10, 0))
                                     .withTrailingIcon(14, 6)
                                     .withSlack(0)
                                     .withTone(kToneOn(Qt::black, Qt::white));
        QVERIFY(style.iconAtEnd);
        const QString text = QStringLiteral("Alta");
        const QSize size = style.sizeFor(text);
        // No slack here, so the sum is exact: padding, text, gap, icon, padding. One pixel more
        // would already move the icon, whose place is counted from the right edge.
        QCOMPARE(size.width(),
                 QFontMetrics(style.font()).horizontalAdvance(text) + 12 + 6 + 14 + 10);
        QPixmap square(14, 14);
        square.fill(Qt::red);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        kPaintChip(p, QRect(QPoint(0, 0), size), style, text, QIcon(square));
        p.end();
        // Ten from the right edge and fourteen wide. The pixels at its left and right ends are
        // checked together with their outer neighbours, in the way of the leading icon's test.
        const int iconLeft = size.width() - 10 - 14;
        QCOMPARE(image.pixelColor(iconLeft, 7), QColor(Qt::red));
        QCOMPARE(image.pixelColor(iconLeft + 13, 20), QColor(Qt::red));
        QVERIFY(image.pixelColor(iconLeft - 1, 14) != QColor(Qt::red));
        QVERIFY(image.pixelColor(iconLeft + 14, 14) != QColor(Qt::red));
        // Every row is scanned in two strips: the first 11 of the 12 padding columns, and the 5 of
        // the gap's 6 that lie next to the icon. The column beside the text is left out in each,
        // since smoothing may tint it.
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < 11; ++x)
                QVERIFY2(image.pixelColor(x, y).lightness() > 200, qPrintable(QString::number(x)));
            for (int x = iconLeft - 5; x < iconLeft; ++x)
                QVERIFY2(image.pixelColor(x, y).lightness() > 200, qPrintable(QString::number(x)));
        }
        // The text's room leaves out the icon and its gap.
        QCOMPARE(style.shownText(text, size.width()), text);
        // The room ends where the icon's gap begins. If the icon were left out of the count, the
        // room would be 20 pixels too wide and taking 8 away would cut nothing.
        QVERIFY(style.shownText(text, size.width() - 8) != text);
    }

    void aDotSitsBeforeTheTextInItsColour()
    {
        // An 8-pixel green dot 12 from the left, in the middle of a 30-high chip; the text starts
        // 8 after it. Without text (a dot alone, no gap) the chip is the padding and the dot.
        const KChipStyle style = kChip.withHeight(30)
                                     .withPadding(QMargins(12, 0, 12, 0))
                                     .withDot(Qt::green, 8, 8)
                                     .withTone(kToneOn(Qt::black, Qt::white));
        const QString text = QStringLiteral("Ao vivo");
        const QSize size = style.sizeFor(text);
        // The last 1 is the slack of the plain chip, which this style keeps. The others are
        // padding, dot, gap and padding again.
        QCOMPARE(size.width(),
                 QFontMetrics(style.font()).horizontalAdvance(text) + 12 + 8 + 8 + 12 + 1);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        kPaintChip(p, QRect(QPoint(0, 0), size), style, text);
        p.end();
        // The dot fills columns 12 to 19 and rows 11 to 18, so (16, 15) lies at its heart while
        // rows 9 and 21 are clear of it above and below.
        QCOMPARE(image.pixelColor(16, 15), QColor(Qt::green));
        QVERIFY(image.pixelColor(16, 9) != QColor(Qt::green));
        QVERIFY(image.pixelColor(16, 21) != QColor(Qt::green));
        // Up to column 28, where the text begins, a pixel is either untouched white or more green
        // than red. The dot's smoothed rim passes, while black letters and their grey edges, with
        // red and green alike, would not.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < 28; ++x)
                QVERIFY2(image.pixelColor(x, y) == QColor(Qt::white) ||
                             image.pixelColor(x, y).green() > image.pixelColor(x, y).red(),
                         qPrintable(QString::number(x)));
        // The gap is a number of its own: set to 0, a dot alone is centred between equal paddings.
        // With the gap of 8 kept, an empty chip would have more space after its dot than before
        // it.
        QCOMPARE(style.withDot(Qt::green, 8, 0).sizeFor(QString()).width(), 12 + 8 + 12 + 1);
        QVERIFY(!kChip.dot.isValid());
    }

    void aWideLineIsDrawnOnTheSameRectangle()
    {
        // A 1.2-pixel line on a ground half a pixel inside: the pill as drawn by hand, and wider
        // than the one-pixel line of the same chip.
        const KChipStyle style = kChip.withHeight(30).withBorder().withInset().withTone(
            KToneColors{Qt::black, Qt::white, Qt::blue});
        QCOMPARE(style.lineWidth, 1.0);
        // The line width changes only the pen. The rectangle stays half a pixel in, so a line of
        // 1.2 reaches 0.6 to either side of it: a tenth beyond the image, where it is lost, and a
        // tenth into the second row.
        const KChipStyle wide = style.withLineWidth(1.2);
        const auto paint = [](const KChipStyle &chip) {
            QImage image(60, 30, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            kPaintChip(p, image.rect(), chip, QString());
            return image;
        };
        QImage expected(60, 30, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter q(&expected);
            q.setRenderHint(QPainter::Antialiasing);
            q.setPen(QPen(Qt::blue, 1.2));
            q.setBrush(Qt::white);
            // The ground is 59 by 29 and is rounded by 14.5, half its own height, which is the
            // rounding withInset() gives when no flag is passed.
            const QRectF r = QRectF(expected.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            q.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        }
        QCOMPARE(paint(wide), expected);
        QVERIFY(paint(style) != expected);
    }

    void aWideGroundHasNoSeamAtItsMiddle_data()
    {
        // Grounds of many spans (wide, tall, smoothed), placed where a fill's rows fall on
        // fractions of a pixel or are scaled.
        QTest::addColumn<KChipStyle>("style");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<qreal>("scale");
        // The ground is see-through on purpose. Two halves that overlapped by a column, or left a
        // gap, would show as a darker or lighter seam, while an opaque ground would hide the
        // overlap.
        const KToneColors tone{Qt::black, QColor(0x25, 0x63, 0xEB, 40), QColor(0x25, 0x63, 0xEB)};
        const KChipStyle pill = kChip.withTone(tone);
        // The rows are chosen so that each branch of the reference below is used: plain, bordered,
        // inset by half a pixel, and inset by half of a thick line. A ground one pixel high is the
        // smallest case that still has to be split in two.
        QTest::newRow("pill") << pill << QRectF(0, 0, 420, 23) << 1.0;
        QTest::newRow("inset pill, odd") << pill.withInset(true) << QRectF(3, 2, 301, 27) << 1.0;
        QTest::newRow("bordered") << pill.withBorder(6) << QRectF(1, 1, 300, 40) << 1.0;
        QTest::newRow("wide line, inset") << pill.withBorder().withInsetByLine().withLineWidth(2.5)
                                          << QRectF(2, 2, 280, 31) << 1.0;
        QTest::newRow("at fractions") << pill.withBorder() << QRectF(2.6, 3.5, 260, 25) << 1.0;
        QTest::newRow("scaled") << pill.withBorder() << QRectF(1, 1, 200, 21) << 1.5;
        QTest::newRow("one row") << pill << QRectF(0, 0, 200, 1) << 1.0;
    }
    void aWideGroundHasNoSeamAtItsMiddle()
    {
        // The ground is filled in two halves (each a fill of fewer spans than Qt hands to its
        // thread pool); the picture is that of the ground and its line drawn in one go.
        QFETCH(KChipStyle, style);
        QFETCH(QRectF, box);
        QFETCH(qreal, scale);
        // Four units of room after the box, scaled and rounded up, so nothing is clipped at the
        // far edges: the scaled row reaches 201 across and gives (201 + 4) * 1.5 = 307.5, so 308
        // pixels.
        const QSize size(int(std::ceil((box.right() + 4) * scale)),
                         int(std::ceil((box.bottom() + 4) * scale)));
        QImage shown(size, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::white);
        // Both images start as copies of the same white one, so any difference comes from the
        // painting.
        QImage expected = shown;
        {
            // The painter carries only the scale. The box is passed on with its fractions, and
            // placing it is left to kPaintChip.
            QPainter p(&shown);
            p.scale(scale, scale);
            kPaintChip(p, box, style, QString());
        }
        {
            // The same ground in one fill, its whole-pixel box moved to the fractions.
            const QRectF whole(QPointF(),
                               QSizeF(std::lround(box.width()), std::lround(box.height())));
            QPainter q(&expected);
            q.setRenderHint(QPainter::Antialiasing);
            q.scale(scale, scale);
            // The reference draws a box that begins at 0, 0 and lets the painter's translation
            // carry the fractions. The rounded corners then have the same shape as in a box on
            // whole pixels and are merely moved.
            q.translate(box.topLeft());
            q.setPen(Qt::NoPen);
            q.setBrush(style.tone.bg);
            // A negative radius stands for a pill. The rule here applies to a ground that fills
            // its box; an inset ground works out its own radius below.
            const qreal radius = style.radius < 0 ? whole.height() / 2 : style.radius;
            if (style.inset) {
                // A style that insets by its line moves in by half of it, 1.25 for a line of 2.5,
                // so the line's outer edge touches the box. Otherwise the inset is half a pixel
                // whatever the line.
                const qreal in = style.insetByLine ? style.lineWidth / 2 : 0.5;
                const QRectF ground = whole.adjusted(in, in, -in, -in);
                // An explicit radius is used as it is. A pill rounds by half of the whole height
                // if the style says so, else by half of the inset ground: for a box 27 high that
                // is 13.5 against 13.
                const qreal r = style.radius >= 0           ? style.radius
                                : style.insetRoundsByHeight ? whole.height() / 2
                                                            : ground.height() / 2;
                // Here ground and line are one call, with the pen left off for a chip without a
                // border. The branch for a border without an inset fills and strokes in two calls,
                // and with a see-through ground the two ways may blend differently under the line.
                if (style.border)
                    q.setPen(QPen(style.tone.line, style.lineWidth));
                q.drawRoundedRect(ground, r, r);
            } else if (style.border) {
                // One path serves the fill and the line, so the ground reaches to the middle of
                // the line and the line then covers its edge.
                QPainterPath path;
                path.addRoundedRect(whole.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
                q.drawPath(path);
                q.setPen(QPen(style.tone.line, style.lineWidth));
                q.setBrush(Qt::NoBrush);
                q.drawPath(path);
            } else {
                q.drawRoundedRect(whole, radius, radius);
            }
        }
        QCOMPARE(shown, expected);
    }

    void aRingedDotKeepsTheTextCentred()
    {
        // A 12-pixel swatch ringed in blue, 6 before the text; the text stays centred in the room
        // after the dot (as a chip drawn beside its swatch), and a start-aligned style puts it at
        // the start of that room.
        const KChipStyle style = kChip.withPadding(QMargins(12, 6, 12, 6))
                                     .withMinWidth(160)
                                     .withDot(Qt::yellow, 12, 6)
                                     .withDotLine(Qt::blue)
                                     .withTone(kToneOn(Qt::black, Qt::white));
        const QString text = QStringLiteral("Azul");
        const QSize size = style.sizeFor(text);
        QCOMPARE(size.width(), 160);
        QImage chip(size, QImage::Format_ARGB32_Premultiplied);
        chip.fill(Qt::white);
        {
            QPainter p(&chip);
            kPaintChip(p, chip.rect(), style, text);
        }
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            QPainter q(&expected);
            q.setRenderHint(QPainter::Antialiasing);
            q.setPen(Qt::NoPen);
            q.setBrush(Qt::white);
            q.drawRoundedRect(QRectF(expected.rect()), size.height() / 2.0, size.height() / 2.0);
            q.setPen(QPen(Qt::blue, 1));
            q.setBrush(Qt::yellow);
            // The swatch begins after the padding and is centred on the whole height in whole
            // pixels. The ring is drawn in the same call, so half of its line lies outside the
            // 12-pixel circle.
            q.drawEllipse(QRect(12, (size.height() - 12) / 2, 12, 12));
            q.setFont(style.font());
            q.setPen(Qt::black);
            // The text's room starts at 12 + 12 + 6 = 30 and ends 12 before the right edge, so in
            // a chip 160 wide it is centred in 118 pixels and sits right of the chip's own middle.
            q.drawText(QRect(30, 6, size.width() - 30 - 12, size.height() - 12),
                       Qt::AlignCenter | Qt::TextSingleLine, text);
        }
        QCOMPARE(chip, expected);
        // The ring's left edge is blue, the swatch's middle yellow.
        const QColor ring = chip.pixelColor(12, size.height() / 2);
        // The ring is a smoothed curve, so this pixel is a blend; asking for blue to outweigh the
        // other channels holds where an exact colour would not.
        QVERIFY(ring.blue() > ring.red() && ring.blue() > ring.green());
        QCOMPARE(chip.pixelColor(18, size.height() / 2), QColor(Qt::yellow));
        QImage atStart(size, QImage::Format_ARGB32_Premultiplied);
        atStart.fill(Qt::white);
        {
            QPainter p(&atStart);
            kPaintChip(p, atStart.rect(), style.withTextAtStart(), text);
        }
        QVERIFY(atStart != chip);
    }

    void theKitPillsPaintAsThePillsTheyReplaced_data()
    {
        QTest::addColumn<bool>("bordered");
        QTest::addColumn<QString>("text");
        QTest::newRow("status") << true << QStringLiteral("Em andamento");
        QTest::newRow("status, one wide letter") << true << QStringLiteral("W");
        QTest::newRow("tone") << false << QStringLiteral("Atrasado · 3");
        // An empty label still gives a pill, 20 by 24, which shows that the padding and the fixed
        // height do not depend on there being a text.
        QTest::newRow("tone, empty") << false << QString();
    }
    void theKitPillsPaintAsThePillsTheyReplaced()
    {
        // The kit's status and tone pills were a rounded fill (a border half a pixel inside)
        // with the text centred over the whole pill, 20 wider than the text and 24 high.
        QFETCH(bool, bordered);
        QFETCH(QString, text);
        const QColor colour(0x25, 0x63, 0xEB);
        const QColor fill = KKitStyle::withAlpha(colour, 0.12);
        // The status style is given only the colour and must find the pale ground and the line by
        // itself, 12 % and 35 % of it; the tone style is told its ground. Both are compared with
        // the same fill below.
        const KChipStyle style = bordered ? kStatusPillStyle(colour) : kTonePillStyle(colour, fill);
        const QFont font = KKitStyle::font(12, QFont::DemiBold);
        const QSize size = style.sizeFor(text);
        QCOMPARE(size, QSize(QFontMetrics(font).horizontalAdvance(text) + 20, 24));
        QImage chip(size, QImage::Format_ARGB32_Premultiplied);
        chip.fill(Qt::white);
        QImage pill = chip;
        {
            QPainter p(&chip);
            kPaintChip(p, chip.rect(), style, text);
        }
        {
            QPainter p(&pill);
            const QRectF box(pill.rect());
            // Only the bordered pill is drawn half a pixel in, and its rounding follows the
            // smaller body. The text is centred in the whole box in both cases, so it does not
            // shift when a border is added.
            const qreal inset = bordered ? 0.5 : 0;
            const QRectF body = box.adjusted(inset, inset, -inset, -inset);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(bordered ? QPen(KKitStyle::withAlpha(colour, 0.35), 1) : QPen(Qt::NoPen));
            p.setBrush(fill);
            p.drawRoundedRect(body, body.height() / 2, body.height() / 2);
            p.setFont(font);
            p.setPen(colour);
            p.drawText(box, Qt::AlignCenter, text);
        }
        QCOMPARE(chip, pill);
    }

    void thePurchaseChipsPaintAsTheyDid_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("swatch");
        // The row "locked" is also chosen, which shows that the lock wins: neither the reference
        // nor the style may let the accent through.
        QTest::newRow("plain") << false << false << false;
        QTest::newRow("chosen") << true << false << false;
        QTest::newRow("locked") << true << true << false;
        QTest::newRow("swatch") << false << false << true;
        QTest::newRow("swatch, chosen") << true << false << true;
        QTest::newRow("swatch, locked") << false << true << true;
    }
    void thePurchaseChipsPaintAsTheyDid()
    {
        // The purchase form's chips painted their ground, then the swatch ringed by the form's
        // line, then the text centred in a transparent chip beside the swatch.
        using namespace area::floor_requests;
        QFETCH(bool, chosen);
        QFETCH(bool, locked);
        QFETCH(bool, swatch);
        const QColor colour(0xDC, 0x26, 0x26);
        const QString text = QStringLiteral("Vermelho");
        KChipStyle old = kPurchaseChip;
        // Picks the colours in order of rank: the lock first, then the choice, then the resting
        // look. In each, the first colour is the text's, the second the ground's and the third the
        // line's.
        old.tone = locked   ? KToneColors{PurchaseStyle::kMuted, PurchaseStyle::kThumbGround,
                                        PurchaseStyle::kStepIdle}
                   : chosen ? KToneColors{PurchaseStyle::kAccent, PurchaseStyle::kAccentSoft,
                                          PurchaseStyle::kAccent}
                            : KToneColors{PurchaseStyle::kText, PurchaseStyle::kGround,
                                          PurchaseStyle::kLine};
        QSize size = old.sizeFor(text);
        // The measure of a chip with a swatch is that of the chip alone plus the swatch and the 6
        // pixels after it, with nothing else moved.
        if (swatch)
            size.rwidth() += PurchaseStyle::kSwatch + 6;
        QImage before(size, QImage::Format_ARGB32_Premultiplied);
        before.fill(Qt::white);
        {
            QPainter p(&before);
            p.setRenderHint(QPainter::Antialiasing);
            if (swatch) {
                const int side = PurchaseStyle::kSwatch;
                // Three layers, bottom up. The ground goes first with an empty text, so that no
                // label is centred over the whole chip; then the ringed swatch; then the label by
                // itself.
                kPaintChip(p, before.rect(), old, QString());
                p.setPen(QPen(PurchaseStyle::kLine, 1));
                p.setBrush(colour);
                p.drawEllipse(QRect(old.padding.left(), (size.height() - side) / 2, side, side));
                // Only the left edge moves in, by the swatch and its gap, so the label is centred
                // in what is left. Ground and line are transparent in this pass because a second
                // visible ground would paint over the swatch.
                kPaintChip(p, before.rect().adjusted(side + 6, 0, 0, 0),
                           old.withTone({old.tone.fg, Qt::transparent, Qt::transparent}), text);
            } else {
                kPaintChip(p, before.rect(), old, text);
            }
        }
        // The locked style is a constant of its own and takes no notice of the choice. The swatch
        // is added afterwards to whichever style was picked, so it does not need to know the
        // chip's state.
        KChipStyle now = locked ? kPurchaseChipLocked : purchaseChipStyle(chosen);
        if (swatch)
            now = withPurchaseSwatch(now, colour);
        QCOMPARE(now.sizeFor(text), size);
        QImage after(size, QImage::Format_ARGB32_Premultiplied);
        after.fill(Qt::white);
        {
            QPainter p(&after);
            kPaintChip(p, after.rect(), now, text);
        }
        QCOMPARE(after, before);
    }

    void theShipmentChipsPaintAsTheyDid_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("tone");
        QTest::newRow("urgent") << QStringLiteral("Urgente") << QColor(0xDC, 0x26, 0x26);
        QTest::newRow("proof") << QStringLiteral("Entregue com foto") << QColor(0x16, 0xA3, 0x4A);
        QTest::newRow("japanese") << QStringLiteral("写真なし") << QColor(0xD9, 0x77, 0x06);
    }
    void theShipmentChipsPaintAsTheyDid()
    {
        // The delivery history's chips were sized to the label's whole advance and 16 across,
        // its line height and 4 down, a pill of the tone at 12 % with the label in the middle.
        QFETCH(QString, label);
        QFETCH(QColor, tone);
        // Built from the application's font, so the style must be given the same family further
        // down. A chip left in the kit's own families could measure and draw differently on the
        // same machine.
        QFont font = QApplication::font();
        font.setPixelSize(11);
        font.setBold(true);
        const QFontMetrics m(font);
        // No slack: the pill is exactly the label's advance with 8 at each side, and the line with
        // 2 above and below. A spare pixel in the style would show at once in the size.
        const QRect r(QPoint(0, 0), QSize(m.horizontalAdvance(label) + 16, m.height() + 4));
        QImage before(r.size(), QImage::Format_ARGB32_Premultiplied);
        before.fill(Qt::white);
        QImage after = before;
        {
            QPainter p(&before);
            p.setRenderHint(QPainter::Antialiasing);
            QColor soft = tone;
            soft.setAlphaF(0.12);
            p.setPen(Qt::NoPen);
            p.setBrush(soft);
            p.drawRoundedRect(r, r.height() / 2.0, r.height() / 2.0);
            p.setFont(font);
            p.setPen(tone);
            p.drawText(r, Qt::AlignCenter, label);
        }
        // tinted() makes the text the tone itself and the ground the same tone at the given share,
        // so one colour is enough to describe the chip.
        const KChipStyle style =
            logipal::kShipmentChip.tinted(tone, 0.12).withFamilies({QApplication::font().family()});
        QCOMPARE(style.sizeFor(label), r.size());
        {
            QPainter p(&after);
            p.setRenderHint(QPainter::Antialiasing);
            kPaintChip(p, r, style, label);
        }
        QCOMPARE(after, before);
    }

    void aSquareDotHasItsCornersAndItsRing()
    {
        // A 12-pixel square swatch with corners of 3 in a 1.2-pixel ring, 10 from the left of a
        // 28-high chip: as drawn by hand, and unlike the round dot.
        const KChipStyle style = kChip.withHeight(28)
                                     .withPadding(QMargins(10, 0, 12, 0))
                                     .withDot(Qt::white, 12, 6)
                                     .withSquareDot(3)
                                     .withDotLine(Qt::blue, 1.2)
                                     .withTone(kToneOn(Qt::black, Qt::white));
        // A dot radius of -1 stands for a round dot, as a negative radius does for the chip
        // itself. Passing it to withSquareDot() turns the square back into a circle, which the
        // last check uses.
        QCOMPARE(kChip.dotRadius, -1.0);
        QCOMPARE(style.dotLineWidth, 1.2);
        const QSize size(60, 28);
        const auto paint = [&](const KChipStyle &chip) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter p(&image);
            kPaintChip(p, image.rect(), chip, QString());
            return image;
        };
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            QPainter q(&expected);
            q.setRenderHint(QPainter::Antialiasing);
            q.setPen(QPen(Qt::blue, 1.2));
            q.setBrush(Qt::white);
            q.drawRoundedRect(QRectF(10, 8, 12, 12), 3, 3);
        }
        QCOMPARE(paint(style), expected);
        QVERIFY(paint(style.withSquareDot(-1)) != expected);
    }

    void aChipInFamiliesOfItsOwnKeepsTheBoardsLook_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("solid");
        QTest::addColumn<int>("width");
        // The last column is the width to paint at, where 0 means the chip's natural one. At 60
        // the text has to be cut.
        QTest::newRow("a count: at least 24 wide") << QStringLiteral("3") << false << 0;
        QTest::newRow("a state") << QStringLiteral("Em execução") << false << 0;
        QTest::newRow("solid") << QStringLiteral("codex") << true << 0;
        QTest::newRow("Japanese") << QStringLiteral("実行中・待機") << false << 0;
        QTest::newRow("squeezed: cut") << QStringLiteral("Aguardando aprovação") << false << 60;
    }
    void aChipInFamiliesOfItsOwnKeepsTheBoardsLook()
    {
        // The operations dashboard draws its text in the language's families at whole pixels
        // and its chips as pills half a pixel inside: a chip in those families is measured and
        // drawn as the board did by hand.
        QFETCH(QString, text);
        QFETCH(bool, solid);
        QFETCH(int, width);
        const QStringList families = KTheme::families(QStringLiteral("jp"));
        const QRgb ink = dx_palette::kCyan;
        const KChipStyle style = dx_palette::dxChipIn(ink, solid).withFamilies(families);
        // The families are held by pointer, null for a style that names none. Asking twice for the
        // same list gives the same pointer, so comparing pointers is enough to compare the lists.
        QCOMPARE(kChip.families, nullptr);
        // One kept list per distinct list.
        QCOMPARE(kChip.withFamilies(families).families, style.families);
        QFont font;
        font.setFamilies(families);
        font.setPixelSize(11);
        font.setWeight(QFont::DemiBold);
        QCOMPARE(style.font(), font);
        const QFontMetricsF metrics(font);
        // The advance is rounded up before the padding of 16 is added, and the least width of 24
        // applies to the sum: a "3" of 6.4 pixels would come to 7 + 16 = 23 and is lifted to 24.
        const QSize natural(std::max(int(std::ceil(metrics.horizontalAdvance(text))) + 16, 24),
                            int(std::ceil(metrics.height())) + 4);
        QCOMPARE(style.sizeFor(text), natural);
        const QSize size(width > 0 ? width : natural.width(), natural.height());

        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(QColor::fromRgba(dx_palette::kBackground));
        {
            QPainter q(&expected);
            q.setRenderHint(QPainter::Antialiasing);
            const QRectF r = QRectF(expected.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            // A solid chip is filled with its ink and has no line, and its text takes the colour
            // meant for that ground. The other kind keeps its ink for line and text and lays it at
            // a tenth under them.
            if (solid) {
                q.setPen(Qt::NoPen);
                q.setBrush(QColor::fromRgba(ink));
            } else {
                q.setPen(QPen(QColor::fromRgba(ink), 1));
                q.setBrush(dx_palette::withOpacity(ink, 0.10));
            }
            q.drawRoundedRect(r, r.height() / 2, r.height() / 2);
            q.setFont(font);
            q.setPen(QColor::fromRgba(solid ? dx_palette::kOnChip : ink));
            // The measure counts 8 at each side, but the text may use all but 7, so at its natural
            // size it has two pixels to spare. In the chip squeezed to 60 the room is 46, and the
            // text is cut to that.
            const QRect inner = expected.rect().adjusted(7, 1, -7, -1);
            q.drawText(inner, Qt::AlignCenter,
                       metrics.elidedText(text, Qt::ElideRight, inner.width()));
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor::fromRgba(dx_palette::kBackground));
        {
            QPainter p(&image);
            kPaintChip(p, image.rect(), style, text);
        }
        QCOMPARE(image, expected);
        if (width > 0)
            QVERIFY(style.shownText(text, width) != text);
    }

    void aChipAtFractionsOfAPixelKeepsItsIconOnWholePixels_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<QString>("scope");
        // The rows mix whole and fractional places, both badge sizes, and an icon or none. Places
        // such as 3.3 and 1.875 make sure the fractions are neither rounded nor cut to halves.
        QTest::newRow("whole pixels") << QPointF(2, 1) << false << false << "external";
        QTest::newRow("fractions") << QPointF(3.3, 2.7) << false << false << "internal";
        QTest::newRow("fractions, icon") << QPointF(5.55, 1.5) << false << true << "visitor";
        QTest::newRow("compact, icon") << QPointF(1.875, 3.25) << true << true << "visitor";
        QTest::newRow("compact") << QPointF(0.4, 0.6) << true << false << "external";
    }
    void aChipAtFractionsOfAPixelKeepsItsIconOnWholePixels()
    {
        // A calendar line places its scope badge after a measured time: the ground and the
        // text sit at the fractions, the icon on whole pixels, as the line drew it by hand.
        QFETCH(QPointF, at);
        QFETCH(bool, compact);
        QFETCH(bool, icon);
        QFETCH(QString, scope);
        const KChipStyle style = kcalScopeBadgeStyle(scope, compact, icon);
        const QString text = QStringLiteral("Vis 3");
        const int pad = compact ? 3 : 4;
        // Icon and height go through the theme's pixel scaling, while the padding of 3 or 4 and
        // the gap of 2 after the icon are taken as they are.
        const int iconSide = KTheme::px(compact ? 9 : 11);
        const int h = KTheme::px(compact ? 11 : 15);
        const QFont font = KKitStyle::font(compact ? 8.5 : 10, QFont::Bold);
        const int w =
            2 * pad + QFontMetrics(font).horizontalAdvance(text) + (icon ? iconSide + 2 : 0);
        QCOMPARE(style.sizeFor(text), QSize(w, h));
        const QIcon group = KIcons::named(QStringLiteral("group"), style.tone.fg);
        // Eight wider and six higher than the badge, enough for the farthest place in the rows,
        // 5.55 across and 3.25 down.
        const QSize size(w + 8, h + 6);
        const QRectF box(at, QSizeF(w, h));

        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            QPainter q(&expected);
            q.setRenderHint(QPainter::Antialiasing);
            q.setPen(QPen(style.tone.line, 1));
            q.setBrush(style.tone.bg);
            q.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
            qreal x = box.left() + pad;
            if (icon) {
                // The icon's place is cut down to whole pixels, since a pixmap drawn between
                // pixels would blur. At a left edge of 5.55 with 4 of padding it lands on 9.
                group.paint(
                    &q, QRect(int(x), int(box.top() + (h - iconSide) / 2.0), iconSide, iconSide));
                // The text goes on from the unrounded place: 9.55 and not 9, and behind an
                // 11-pixel icon at 22.55. Starting from the icon's whole pixel would shift the
                // text against its ground by the lost fraction.
                x += iconSide + 2;
            }
            q.setPen(style.tone.fg);
            q.setFont(font);
            // The text's box reaches to the badge's right edge, without the padding. As the text
            // begins at its start, only the left side places it.
            q.drawText(QRectF(x, box.top(), box.right() - x, h), Qt::AlignLeft | Qt::AlignVCenter,
                       text);
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            kPaintChip(p, box, style, text, icon ? group : QIcon());
        }
        QCOMPARE(image, expected);
    }

    void aWholeSizedBoxAtFractionsPaintsAsTheWholeChipMoved_data()
    {
        // The boxes the program's chips are given today: whole sizes at fractions of a pixel.
        QTest::addColumn<KChipStyle>("style");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("box");
        const KToneColors tone{QColor(0x1E, 0x3A, 0x8A), QColor(0x25, 0x63, 0xEB, 40),
                               QColor(0x25, 0x63, 0xEB)};
        const KChipStyle pill = kChip.withTone(tone);
        // Each row adds one feature to the moved box: a line with a cut text, an inset with the
        // text at the start, a dot with rounded-up measures. The last one sits on whole pixels,
        // where the move is zero and must change nothing.
        QTest::newRow("pill") << pill << QStringLiteral("queued") << QRectF(3.5, 2.25, 58, 20);
        QTest::newRow("bordered, cut")
            << pill.withBorder() << QStringLiteral("waiting for the nightly sync")
            << QRectF(2.4, 3.6, 61, 21);
        QTest::newRow("inset, at start") << pill.withInset(true).withTextAtStart()
                                         << QStringLiteral("実行中") << QRectF(1.75, 2.5, 70, 22);
        QTest::newRow("dot, rounded up") << pill.withDot(Qt::red, 6, 4).withRoundUp().withRadius(4)
                                         << QStringLiteral("Vis 3") << QRectF(0.3, 0.6, 52, 18);
        QTest::newRow("whole places") << pill << QStringLiteral("ok") << QRectF(2, 2, 30, 18);
    }
    void aWholeSizedBoxAtFractionsPaintsAsTheWholeChipMoved()
    {
        // A box of whole pixels paints the chip of its whole rectangle moved by the corner's
        // fractions, as it always did.
        QFETCH(KChipStyle, style);
        QFETCH(QString, text);
        QFETCH(QRectF, box);
        QImage shown(int(box.right()) + 6, int(box.bottom()) + 6,
                     QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::white);
        QImage expected = shown;
        {
            QPainter p(&shown);
            kPaintChip(p, box, style, text);
        }
        {
            // Splits the place into whole pixels and a rest: 3.5, 2.25 becomes the corner 3, 2 and
            // a translation of 0.5, 0.25. The chip itself then gets a plain QRect, so its inner
            // sums are those of a chip on whole pixels.
            const QPoint corner(int(std::floor(box.left())), int(std::floor(box.top())));
            QPainter q(&expected);
            q.translate(box.topLeft() - QPointF(corner));
            kPaintChip(q, QRect(corner, box.size().toSize()), style, text);
        }
        QCOMPARE(shown, expected);
    }

    void aPillInTheCallersFontPaintsAsItsOwnPainterDid_data()
    {
        // The kit's pill (any font, any box) drawn as its own painter drew it: the ground half
        // the line inside the box, rounded by half its height, the text in the middle, not cut.
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<qreal>("line");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<bool>("points");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("clipped");
        const QColor blue(0x25, 0x63, 0xEB);
        QTest::newRow("no line, fractions") << QRectF(3.3, 2.6, 44.7, 19.2) << 0.0 << QColor()
                                            << false << QStringLiteral("12 new") << false;
        QTest::newRow("line, whole")
            << QRectF(2, 2, 60, 22) << 1.0 << blue << false << QStringLiteral("Overdue") << false;
        QTest::newRow("thick line, fractions") << QRectF(1.5, 3.25, 71.4, 23.5) << 1.6 << blue
                                               << false << QStringLiteral("実行中") << false;
        // A line that is fully transparent is not drawn, but its width still counts: the ground
        // stays 1 pixel inside for a width of 2. Treating it as no line would make the ground
        // larger.
        QTest::newRow("clear line keeps its inset")
            << QRectF(2.2, 2.2, 50, 20) << 2.0 << QColor(Qt::transparent) << false
            << QStringLiteral("draft") << false;
        QTest::newRow("a point size") << QRectF(2.75, 1.5, 80, 24) << 1.0 << blue << true
                                      << QStringLiteral("12.5 pt") << false;
        // The text runs past the pill on both sides. The pill does not cut or clip it, so the
        // picture includes what lies outside the box.
        QTest::newRow("text wider than the pill")
            << QRectF(2.4, 2, 30, 18) << 0.0 << QColor() << false
            << QStringLiteral("waiting for the nightly sync") << false;
        QTest::newRow("under the caller's clip")
            << QRectF(3.5, 2.5, 58, 20) << 1.0 << blue << false << QStringLiteral("queued") << true;
    }
    void aPillInTheCallersFontPaintsAsItsOwnPainterDid()
    {
        QFETCH(QRectF, box);
        QFETCH(qreal, line);
        QFETCH(QColor, border);
        QFETCH(bool, points);
        QFETCH(QString, text);
        QFETCH(bool, clipped);
        QFont font = KKitStyle::font(11.5, QFont::DemiBold);
        // Setting a point size replaces the pixel size, so this font reports none in pixels. A
        // painter that rebuilt the font from its pixel size would lose it here.
        if (points)
            font.setPointSizeF(12.5);
        const QColor fill(0x25, 0x63, 0xEB, 40);
        const QColor ink(0x1E, 0x3A, 0x8A);
        QImage shown(int(box.right()) + 6, int(box.bottom()) + 6,
                     QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::white);
        QImage expected = shown;
        // The clip is the box without its left 4 pixels, with corners of 6. Both painters get it
        // before they draw, so a pill that replaced the caller's clip with one of its own would
        // paint into the strip that is cut off.
        const auto clip = [&](QPainter &p) {
            if (clipped)
                p.setClipPath(KKitStyle::roundedPath(box.adjusted(4, 0, 0, 0), 6));
        };
        {
            QPainter p(&shown);
            clip(p);
            KKitStyle::paintPill(p, box, fill, border, line, text, font, ink);
        }
        {
            // The pill's own painter before it went through the chip painter.
            QPainter p(&expected);
            clip(p);
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            // The body moves in by half the line, so the line's outer edge meets the box. With no
            // line it is the box itself, and with a line of 1.6 it is 0.8 smaller on each side.
            const QRectF body = box.adjusted(line / 2, line / 2, -line / 2, -line / 2);
            p.setPen(line > 0 && border.alpha() > 0 ? QPen(border, line) : QPen(Qt::NoPen));
            p.setBrush(fill);
            p.drawRoundedRect(body, body.height() / 2, body.height() / 2);
            p.setFont(font);
            p.setPen(ink);
            // Centred on the box and not on the body; as the inset is even the middle is the same,
            // and a text too long for the pill sticks out equally at both ends.
            p.drawText(box, Qt::AlignCenter, text);
            p.restore();
        }
        QCOMPARE(shown, expected);
    }

    void aStyleInTheCallersFontOutlivesThatFont()
    {
        // A style is a value kept and copied freely: one made in a font that is gone by the
        // time it is measured and painted measures and paints as one whose font lives on.
        const QFont lasting = [] {
            QFont f = KKitStyle::font(13.5, QFont::DemiBold);
            f.setItalic(true);
            return f;
        }();
        // Declared outside the block below because it has to live on after the font it is made
        // from.
        KChipStyle gone = kChip;
        {
            // A font of its own data, freed with it.
            QFont passing = KKitStyle::font(13.5, QFont::DemiBold);
            // Changing the copy makes it detach, so its data is its own and not shared with a font
            // that stays alive. Without that, the font below would still be around by chance and
            // the test would prove nothing.
            passing.setItalic(true);
            gone = kChip.withOwnFont(passing);
        }
        const KChipStyle kept = kChip.withOwnFont(lasting);
        QCOMPARE(gone.font(), lasting);
        // Two equal fonts lead to one and the same ownFont, although one of them no longer exists.
        // Styles made separately from the same font therefore compare as having the same one.
        QCOMPARE(gone.ownFont, kept.ownFont);
        const QString text = QStringLiteral("Held for review");
        QCOMPARE(gone.sizeFor(text), kept.sizeFor(text));
        QImage shown(140, 32, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::white);
        QImage expected = shown;
        {
            QPainter p(&shown);
            kPaintChip(p, QRect(2, 2, 130, 26), gone, text);
        }
        {
            QPainter p(&expected);
            kPaintChip(p, QRect(2, 2, 130, 26), kept, text);
        }
        QCOMPARE(shown, expected);
        // Another font is kept apart from the first.
        QFont other = lasting;
        other.setPixelSize(9);
        // A font that differs only in its size must get an entry of its own, or the styles already
        // using the first would change their look.
        QVERIFY(kChip.withOwnFont(other).ownFont != kept.ownFont);
        QCOMPARE(kChip.withOwnFont(other).font(), other);
    }

    void aBadgeOfFractionalSizeFillsItsTrueBox_data()
    {
        // Badges measured in fractions (a figure's advance and its padding): the ground is the
        // box to the fraction, the text in the middle of it.
        QTest::addColumn<qreal>("px");
        QTest::addColumn<int>("weight");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<bool>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<bool>("clipped");
        // The radius of -1 is the pill, and "path" says which way the reference fills its shape.
        // The boxes have fractions in their sizes and not only in their places, so they cannot be
        // taken as a whole chip that was moved.
        QTest::newRow("pill") << 11.0 << int(QFont::Bold) << -1.0 << false << QStringLiteral("12")
                              << QRectF(3.3, 2.5, 27.42, 18) << false;
        QTest::newRow("pill, empty") << 11.0 << int(QFont::Bold) << -1.0 << false << QString()
                                     << QRectF(1.5, 1, 12, 18) << false;
        QTest::newRow("corners, small")
            << 8.5 << int(QFont::Black) << 4.0 << true << QStringLiteral("DXF")
            << QRectF(2, 1.35, 23.71, 13.2) << false;
        QTest::newRow("corners, large")
            << 11.0 << int(QFont::Black) << 4.0 << true << QStringLiteral("STEP")
            << QRectF(2.6, 3.1, 41.38, 21.6) << false;
        QTest::newRow("counts") << 11.0 << int(QFont::Bold) << 10.0 << false
                                << QStringLiteral("128") << QRectF(40.5, 7, 33.25, 20) << false;
        // Inside a tile's rounded clip, as a drawing's badge is.
        QTest::newRow("corners, small, clipped")
            << 8.5 << int(QFont::Black) << 4.0 << true << QStringLiteral("DXF")
            << QRectF(2, 1.35, 23.71, 13.2) << true;
        QTest::newRow("pill, clipped")
            << 11.0 << int(QFont::Bold) << -1.0 << false << QStringLiteral("12")
            << QRectF(3.3, 2.5, 27.42, 18) << true;
    }
    void aBadgeOfFractionalSizeFillsItsTrueBox()
    {
        QFETCH(qreal, px);
        QFETCH(int, weight);
        QFETCH(qreal, radius);
        QFETCH(bool, path);
        QFETCH(QString, text);
        QFETCH(QRectF, box);
        QFETCH(bool, clipped);
        const QColor ground(0x0F, 0x76, 0x6E);
        // Padding and slack are both zero, so the box is the text's room. The line's colour
        // repeats the ground's but is not drawn, as the style has no border.
        const KChipStyle style = kChip.withFont(px, QFont::Weight(weight))
                                     .withRadius(radius)
                                     .withPadding({})
                                     .withSlack(0)
                                     .withTone({Qt::white, ground, ground});
        QImage shown(int(box.right()) + 6, int(box.bottom()) + 6,
                     QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::white);
        QImage expected = shown;
        // A rounded shape a little smaller than the image, built once for both painters. The
        // corner badges start near its top left, so its curve can cut into them.
        QPainterPath clipShape;
        clipShape.addRoundedRect(QRectF(0.5, 0.5, shown.width() - 3, shown.height() - 3), 6, 6);
        {
            QPainter p(&shown);
            p.setRenderHint(QPainter::Antialiasing);
            if (clipped)
                p.setClipPath(clipShape);
            kPaintChip(p, box, style, text);
        }
        {
            // As a badge is drawn by hand: its rounded box filled, its text centred in it.
            QPainter q(&expected);
            q.setRenderHint(QPainter::Antialiasing);
            if (clipped)
                q.setClipPath(clipShape);
            q.setRenderHint(QPainter::Antialiasing);
            const qreal r = radius < 0 ? box.height() / 2 : radius;
            // The shape is filled either as a path or as a rounded rectangle, two calls that Qt
            // may smooth differently. The chip painter has to agree with both from one style, for
            // the boxes in the rows.
            if (path) {
                QPainterPath shape;
                shape.addRoundedRect(box, r, r);
                q.fillPath(shape, ground);
            } else {
                q.setPen(Qt::NoPen);
                q.setBrush(ground);
                q.drawRoundedRect(box, r, r);
            }
            q.setPen(Qt::white);
            q.setFont(KKitStyle::font(px, QFont::Weight(weight)));
            q.drawText(box, Qt::AlignCenter, text);
        }
        QCOMPARE(shown, expected);
    }

    void aPillWithTwoIconsAndAnOutlineAPixelInsideKeepsItsLook_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("endIcon");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<int>("squeeze");
        // Covers the icon and the end mark singly, together and missing. The squeeze is taken off
        // the natural width; 30 is enough to make the label lose its end between the two marks.
        QTest::newRow("icon") << "person" << QString() << false << false << 0;
        QTest::newRow("icon, chosen") << "public" << QString() << true << false << 0;
        QTest::newRow("text alone, hovered") << QString() << QString() << false << true << 0;
        QTest::newRow("end mark") << QString() << "close" << false << false << 0;
        QTest::newRow("both, chosen, hovered") << "checklist"
                                               << "close" << true << true << 0;
        QTest::newRow("both, squeezed: cut") << "person"
                                             << "close" << false << false << 30;
    }
    void aPillWithTwoIconsAndAnOutlineAPixelInsideKeepsItsLook()
    {
        // The calendar's filter pill: an icon before the text and a remove mark after it, each
        // in its own ink, an outline a pixel inside and the kit's shade under the marks, drawn
        // as the sheet drew its pills by hand.
        QFETCH(QString, icon);
        QFETCH(QString, endIcon);
        QFETCH(bool, chosen);
        QFETCH(bool, hovered);
        QFETCH(int, squeeze);
        const QString text = QStringLiteral("Ana Lima (eu)");
        // The pill is made without a parent, so the test owns it and has to delete it.
        std::unique_ptr<KChipButton> pill(kcalFilterPill(text, icon, endIcon));
        kcalChoosePill(pill.get(), chosen);
        QCOMPARE(kcalPillChosen(pill.get()), chosen);
        const QFont font = KKitStyle::font(13, QFont::DemiBold);
        const QFontMetrics metrics(font);
        // Twelve at each side of the label, 18 and 6 for the icon in front and 6 and 16 for the
        // mark behind. With both, a label of 80 makes 104 + 24 + 22 = 150.
        int w = 12 + metrics.horizontalAdvance(text) + 12;
        if (!icon.isEmpty())
            w += 18 + 6;
        if (!endIcon.isEmpty())
            w += 6 + 16;
        // At least 38 high; a larger font wins as soon as its line with 8 above and below needs
        // more.
        const QSize natural(w, std::max(38, metrics.height() + 16));
        QCOMPARE(pill->sizeHint(), natural);
        const QSize size(natural.width() - squeeze, natural.height());
        pill->resize(size);
        // Sets the flag Qt keeps for a widget under the pointer, so the hover look can be painted
        // without moving a real pointer or showing the pill.
        pill->setAttribute(Qt::WA_UnderMouse, hovered);

        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            QPainter q(&expected);
            q.setRenderHint(QPainter::Antialiasing);
            const QPainterPath shape =
                KKitStyle::roundedPath(QRectF(expected.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10);
            // The order counts: ground, line, shade, then marks and label. The shade of a hovered
            // pill lies over the ground and its line but must not dim what is written on it.
            q.fillPath(shape, chosen ? calpal::kChosen : QColor(Qt::white));
            q.strokePath(shape, QPen(chosen ? calpal::kChosen : calpal::kFieldBorder, 1));
            KKitStyle::paintInteraction(q, shape, hovered, false, false);
            const QColor fg = chosen ? QColor(Qt::white) : calpal::kInk;
            int x = 12;
            const int cy = size.height() / 2;
            if (!icon.isEmpty()) {
                // While the pill is not chosen, its icon has the accent and its end mark the muted
                // grey, both unlike the label. Chosen, all three turn white on the accent ground.
                KKitStyle::paintIcon(q, QRectF(x, cy - 9, 18, 18), KIcons::named(icon),
                                     chosen ? fg : calpal::kChosen);
                x += 24;
            }
            // What is left between the icon and the end mark, whose 16 pixels and gap make the 22.
            // At the natural size this is exactly the label's advance, so there is nothing to
            // spare.
            const int room = size.width() - x - 12 - (endIcon.isEmpty() ? 0 : 22);
            q.setFont(font);
            q.setPen(fg);
            // A text whose rounded advance fits is shown whole.
            const QString shown = metrics.horizontalAdvance(text) <= room
                                      ? text
                                      : metrics.elidedText(text, Qt::ElideRight, std::max(0, room));
            q.drawText(QRect(x, 0, std::max(0, room), size.height()),
                       Qt::AlignVCenter | Qt::AlignLeft, shown);
            if (!endIcon.isEmpty())
                KKitStyle::paintIcon(q, QRectF(size.width() - 12 - 16, cy - 8, 16, 16),
                                     KIcons::named(endIcon), chosen ? fg : calpal::kMuted);
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        pill->render(&image, {}, {}, QWidget::DrawChildren);
        // Drawn without the window's background, so the white of the image stays around the
        // rounded corners just as in the reference.
        QCOMPARE(image, expected);
        QCOMPARE(pill->shownText() == text, squeeze == 0);
    }

    void aChipWithLettersApartKeepsItsOwnMeasure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("squeeze");
        QTest::newRow("a tag") << QStringLiteral("Em andamento") << QString() << 0;
        QTest::newRow("a short tag") << QStringLiteral("Alta") << QString() << 0;
        QTest::newRow("a count") << QStringLiteral("12") << QStringLiteral("package") << 0;
        QTest::newRow("a squeezed tag: cut")
            << QStringLiteral("Aguardando material") << QString() << 40;
    }
    void aChipWithLettersApartKeepsItsOwnMeasure()
    {
        // The factory list's tags: bold letters 0.3 apart, the spacing counted once more in the
        // measure, a ground half a pixel inside with corners of 6; drawn as the list drew them.
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QFETCH(int, squeeze);
        const KToneColors colours = ops::kFactoryTagTones.accent;
        KChipStyle style = ops::factoryTag(colours);
        if (!icon.isEmpty())
            style = style.withIcon(ops::kFactoryCountIcon, ops::kFactoryCountIconGap);
        // Eleven times four thirds gives about 14.67 pixels. The fraction is part of the font, so
        // comparing fonts first keeps a rounded size from showing up only as a puzzling difference
        // in the picture.
        QFont font = KKitStyle::font(11 * 4.0 / 3.0, QFont::Bold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
        QCOMPARE(style.font(), font);
        const QFontMetricsF metrics(font);
        const int iconSide = icon.isEmpty() ? 0 : 13;
        // The font's advance already contains the spacing, and the style adds it once more for
        // each letter: "Alta" gets 4 * 0.3 = 1.2 on top before rounding up, and then 2 of slack.
        const int textWidth =
            int(std::ceil(metrics.horizontalAdvance(text) + 0.3 * text.size())) + 2;
        const QSize natural(textWidth + 16 + (iconSide ? iconSide + 4 : 0),
                            std::max(int(std::ceil(metrics.height())), iconSide) + 6);
        QCOMPARE(style.sizeFor(text), natural);
        // The style's least width holds for its minimum size as well, where a lone ellipsis and
        // the padding would not be enough to reach it.
        QCOMPARE(style.minimumSize().width(), 24);
        const QSize size(natural.width() - squeeze, natural.height());

        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            QPainter q(&expected);
            q.setRenderHint(QPainter::Antialiasing);
            q.setPen(QPen(colours.line, 1));
            q.setBrush(colours.bg);
            q.drawRoundedRect(QRectF(expected.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            QRect inner = expected.rect().adjusted(8, 0, -8, 0);
            if (!icon.isEmpty()) {
                // The icon is placed by whole-number division, so an odd remainder puts it half a
                // pixel high. Icon and gap then take 13 + 4 = 17 from the room.
                q.drawPixmap(QPoint(inner.left(), (size.height() - 13) / 2),
                             KLucide::pixmap(icon, 13, colours.fg, 1.0));
                inner.setLeft(inner.left() + 17);
            }
            q.setFont(font);
            q.setPen(colours.fg);
            // Measured in fractions but cut with whole-pixel metrics. The extra spacing in the
            // measure leaves the label room to spare, so at its natural size it is shown whole
            // either way.
            q.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                       QFontMetrics(font).elidedText(text, Qt::ElideRight, inner.width()));
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            kPaintChip(p, image.rect(), style, text,
                       icon.isEmpty() ? QIcon() : KLucide::icon(icon, colours.fg, 13));
        }
        QCOMPARE(image, expected);
        QCOMPARE(style.shownText(text, size.width()) == text, squeeze == 0);
    }

    void aLeadIsDrawnWholeBeforeTheText()
    {
        // A bold lead 4 before a plain text, in its own colour: its advance and the gap widen
        // the chip, it is drawn in a box of its advance, and the text is cut after it.
        const KChipStyle style = kChip.withFont(12, QFont::Normal)
                                     .withHeight(24)
                                     .withPadding(QMargins(10, 0, 10, 0))
                                     .withSlack(0)
                                     .withLead(QFont::Bold, 4, Qt::red)
                                     .withTone(kToneOn(Qt::black, Qt::white));
        // A chip has no lead unless the style asks for one; then leadRoom() is 0 and the text
        // starts right after the padding.
        QVERIFY(!kChip.lead);
        const QString lead = QStringLiteral("12");
        const QString text = QStringLiteral("abertos");
        const QFont bold = KKitStyle::font(12, QFont::Bold);
        const QFont plain = KKitStyle::font(12, QFont::Normal);
        const int leadWidth = QFontMetrics(bold).horizontalAdvance(lead);
        const QSize size = style.sizeFor(text, lead);
        // The 20 is the padding of both sides. The lead is measured in its own bold weight, which
        // is wider than the text's; measuring both in one font would let them run into each other.
        QCOMPARE(size, QSize(20 + leadWidth + 4 + QFontMetrics(plain).horizontalAdvance(text), 24));
        QCOMPARE(style.leadRoom(lead), leadWidth + 4);
        // A lead's box may reach past its advance; the room it takes stays the same.
        QCOMPARE(style.withLeadSlack(1).sizeFor(text, lead), size);
        QCOMPARE(kChip.leadRoom(lead), 0);
        QCOMPARE(style.shownText(text, size.width(), lead), text);
        // The lead is passed to shownText() as well, because it takes room from the text. Only the
        // text gives way when the chip gets narrower.
        QVERIFY(style.shownText(text, size.width() - 8, lead) != text);
        QImage chip(size, QImage::Format_ARGB32_Premultiplied);
        chip.fill(Qt::white);
        {
            QPainter p(&chip);
            kPaintChip(p, chip.rect(), style, text, QIcon(), lead);
        }
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            QPainter q(&expected);
            q.setRenderHint(QPainter::Antialiasing);
            q.setPen(Qt::NoPen);
            q.setBrush(Qt::white);
            q.drawRoundedRect(QRectF(expected.rect()), 12, 12);
            q.setFont(bold);
            q.setPen(Qt::red);
            q.drawText(QRect(10, 0, leadWidth, 24), Qt::AlignLeft | Qt::AlignVCenter, lead);
            q.setFont(plain);
            q.setPen(Qt::black);
            // The width left for the text is the chip's without 20 of padding, 4 of gap and the
            // lead, which is the text's own advance. Both parts are drawn from the start, so
            // neither is centred in its box.
            q.drawText(QRect(10 + leadWidth + 4, 0, size.width() - 24 - leadWidth, 24),
                       Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        QCOMPARE(chip, expected);
    }

    void theStatChipsPaintAsTheyDid_data()
    {
        QTest::addColumn<bool>("coloured");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<QString>("value");
        // All eight combinations of colour, choice and icon, and one more row without a value.
        for (bool coloured : {false, true})
            for (bool selected : {false, true})
                for (bool icon : {false, true})
                    QTest::addRow("%s%s%s", coloured ? "coloured" : "solid",
                                  selected ? ", chosen" : "", icon ? ", icon" : "")
                        << coloured << selected << icon << QStringLiteral("12");
        QTest::newRow("no value") << true << false << false << QString();
    }
    void theStatChipsPaintAsTheyDid()
    {
        // The stat chips painted a pill inside a line half its width in, the icon, the value in
        // a box of its advance and the label after it.
        QFETCH(bool, coloured);
        QFETCH(bool, selected);
        QFETCH(bool, icon);
        QFETCH(QString, value);
        const QString label = QStringLiteral("Em atraso");
        const std::optional<QColor> colour =
            coloured ? std::optional<QColor>(QColor(0xDC, 0x26, 0x26)) : std::nullopt;
        QPixmap mark(12, 12);
        mark.fill(Qt::transparent);
        {
            QPainter m(&mark);
            m.fillRect(2, 2, 8, 8, Qt::black);
        }
        const QIcon glyph = icon ? QIcon(mark) : QIcon();
        const QFont valueFont = KKitStyle::font(12, QFont::ExtraBold);
        const QFont labelFont = KKitStyle::font(12, QFont::DemiBold);
        const int valueWidth = QFontMetrics(valueFont).horizontalAdvance(value);
        // The gap of 4 after the value is counted even when the value is empty, as the last row
        // shows. An icon adds its 12 pixels and 5 after it.
        const QSize size(20 + (icon ? 17 : 0) + valueWidth + 4 +
                             QFontMetrics(labelFont).horizontalAdvance(label),
                         28);
        QImage before(size, QImage::Format_ARGB32_Premultiplied);
        before.fill(Qt::white);
        {
            QPainter p(&before);
            p.setRenderHint(QPainter::Antialiasing);
            const QColor base = colour ? *colour : KTheme::kInk;
            const QColor fill = colour ? KKitStyle::withAlpha(base, 0.1) : base;
            const QColor fg = colour ? base : QColor(Qt::white);
            // A chosen chip has the thicker line, and its body moves in by half of it, 0.8 instead
            // of 0.5. The outer size stays the same, so choosing a chip does not push its
            // neighbours.
            const qreal line = selected ? 1.6 : 1.0;
            // A chip without a colour has a line of its solid ground's colour, chosen or not. A
            // coloured one shows its line at a quarter until it is chosen.
            const QColor border = selected || !colour ? base : KKitStyle::withAlpha(base, 0.25);
            const QRectF body =
                QRectF(before.rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
            p.setPen(QPen(border, line));
            p.setBrush(fill);
            p.drawRoundedRect(body, body.height() / 2, body.height() / 2);
            int x = 10;
            if (icon) {
                KKitStyle::paintIcon(p, QRectF(x, (28 - 12) / 2.0, 12, 12), glyph, fg);
                x += 17;
            }
            p.setPen(fg);
            p.setFont(valueFont);
            // The value's box is exactly its advance, and the label continues 4 after it. The
            // positions come from whole-pixel advances, so the label starts on a whole pixel.
            p.drawText(QRect(x, 0, valueWidth, 28), Qt::AlignVCenter, value);
            x += valueWidth + 4;
            p.setFont(labelFont);
            p.drawText(QRect(x, 0, size.width() - x, 28), Qt::AlignVCenter, label);
        }
        const KChipStyle style = kStatChipStyle(colour, selected, icon);
        QCOMPARE(style.sizeFor(label, value), size);
        QImage after(size, QImage::Format_ARGB32_Premultiplied);
        after.fill(Qt::white);
        {
            QPainter p(&after);
            kPaintChip(p, after.rect(), style, label, glyph, value);
        }
        QCOMPARE(after, before);
        // As a chip: read out as the value and the label, its stat kept.
        KStat stat{label, value, colour, glyph, {}, selected};
        // From here the widget is tested: it is built from the stat and not from the style, and
        // must arrive at the same size.
        const std::unique_ptr<KChipButton> chip(kStatChip(stat));
        QCOMPARE(chip->sizeHint(), size);
        QCOMPARE(chip->accessibleName(), value + QLatin1Char(' ') + label);
        QVERIFY(!chip->isTappable());
        QCOMPARE(kStatOf(chip.get()).selected, selected);
        // Switching the choice has to change both the stat kept with the chip and the look. The
        // expected line is therefore the other one: a chip that began chosen is back to 1.0, one
        // that did not is now at 1.6.
        kSetStatSelected(chip.get(), !selected);
        QCOMPARE(kStatOf(chip.get()).selected, !selected);
        QCOMPARE(chip->chipStyle().lineWidth, selected ? 1.0 : 1.6);
        // Asking for the chips of no parent gives an empty list.
        QCOMPARE(kStatChipsIn(nullptr).size(), 0);
    }

    void areaVariantsKeepTheirNumbers_data()
    {
        QTest::addColumn<KChipStyle>("style");
        QTest::addColumn<qreal>("fontPx");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QMargins>("padding");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("iconSize");
        QTest::addColumn<int>("iconGap");
        QTest::addColumn<int>("minWidth");
        QTest::addColumn<int>("slack");
        // The five numbers after the padding are height, icon size, icon gap, least width and
        // slack, in the order of the columns. A height of 0 leaves it to the font and the padding,
        // and a gap without an icon takes no room.
        QTest::newRow("monthly report pill") << mr::kPill << 10.5 << int(QFont::Bold)
                                             << QMargins(10, 4, 10, 4) << 0 << 0 << 4 << 0 << 1;
        QTest::newRow("report status") << reportspal::kStatusPill << 12.0 << int(QFont::Bold)
                                       << QMargins(10, 3, 10, 3) << 0 << 0 << 4 << 0 << 1;
        QTest::newRow("report status, compact")
            << reportspal::kStatusPillCompact << 11.5 << int(QFont::Bold) << QMargins(8, 2, 8, 2)
            << 0 << 0 << 4 << 0 << 1;
        QTest::newRow("report count") << reportspal::kCountPill << 11.5 << int(QFont::Bold)
                                      << QMargins(7, 2, 7, 2) << 0 << 0 << 4 << 22 << 0;
        QTest::newRow("task pill") << taskspal::kPill << 12.5 << int(QFont::Bold)
                                   << QMargins(10, 0, 10, 0) << 28 << 14 << 6 << 0 << 2;
        QTest::newRow("kit pill") << kKitPill << 12.0 << int(QFont::DemiBold)
                                  << QMargins(10, 0, 10, 0) << 24 << 0 << 4 << 0 << 0;
        QTest::newRow("kit count pill") << kCountPill << 12.0 << int(QFont::Bold)
                                        << QMargins(7, 0, 7, 0) << 22 << 0 << 4 << 22 << 0;
        QTest::newRow("attendance record status")
            << aapal::kStatusPill << 12.0 << int(QFont::ExtraBold) << QMargins(10, 4, 10, 4) << 0
            << 0 << 4 << 0 << 0;
    }
    void areaVariantsKeepTheirNumbers()
    {
        QFETCH(KChipStyle, style);
        QFETCH(qreal, fontPx);
        QFETCH(int, weight);
        QFETCH(QMargins, padding);
        QFETCH(int, height);
        QFETCH(int, iconSize);
        QFETCH(int, iconGap);
        QFETCH(int, minWidth);
        QFETCH(int, slack);
        // Pins each number by itself. A test on the resulting size could miss a change in one that
        // another makes up for, such as a pixel moved from the padding to the slack.
        QCOMPARE(style.fontPx, fontPx);
        QCOMPARE(int(style.weight), weight);
        QCOMPARE(style.padding, padding);
        QCOMPARE(style.height, height);
        QCOMPARE(style.iconSize, iconSize);
        QCOMPARE(style.iconGap, iconGap);
        QCOMPARE(style.minWidth, minWidth);
        QCOMPARE(style.slack, slack);
        // All of them are pills.
        QCOMPARE(style.radius, -1.0);
    }

    // Last: it changes the text scale (and with it the application's font).
    void aScaledPaddingGrowsWithTheTextScale_data()
    {
        // A scale of 1.05 shows how the padding is rounded: the sum of the sides is 16.8, so 17,
        // while each side alone is 8.4, so 8. The size counts 17 and the text is cut at 8 and 8.
        QTest::addColumn<double>("scale");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.05: the sides' sum rounds up") << 1.05;
        QTest::newRow("1.3") << 1.3;
    }
    void aScaledPaddingGrowsWithTheTextScale()
    {
        QFETCH(double, scale);
        // The scale is set before the style's font is asked for, because the font grows with it.
        // Metrics taken earlier would belong to the unscaled size.
        KTheme::apply(QStringLiteral("en"), scale);
        const KChipStyle style = kChip.withPadding(QMargins(8, 4, 8, 4)).withScaledPadding();
        const QString text = QStringLiteral("Urgente");
        const QFontMetrics metrics(style.font());
        // The sums of the sides are scaled and then rounded once, for the height too: at 1.3 it is
        // 8 * 1.3 = 10.4, so 10. The 1 is the slack, which does not grow.
        QCOMPARE(style.sizeFor(text),
                 QSize(metrics.horizontalAdvance(text) + qRound(16 * scale) + 1,
                       metrics.height() + qRound(8 * scale)));
        const int side = qRound(8 * scale);
        QCOMPARE(style.shownPadding(), QMargins(side, qRound(4 * scale), side, qRound(4 * scale)));
        // The text is cut at the scaled padding.
        const int width = metrics.horizontalAdvance(text) + 2 * side;
        // The width is the text with two rounded sides, so the text just fits, and one pixel less
        // cuts it. At 1.05 this is two pixels under the size asked for: one from the slack, one
        // from the rounding.
        QCOMPARE(style.shownText(text, width), text);
        QVERIFY(style.shownText(text, width - 1) != text);
        // Unscaled, the padding stays as given.
        QCOMPARE(kChip.withPadding(QMargins(8, 4, 8, 4)).shownPadding(), QMargins(8, 4, 8, 4));
        // The scale belongs to the theme and not to this test, and the slots after this one
        // measure at 1.0.
        KTheme::apply(QStringLiteral("en"), 1.0);
    }

    void aWrappingTextBreaksAndCutsItsLastLine_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const QString words = QStringLiteral("alfa beta gama delta");
        // The expected cuts are written with an ellipsis to mark which line is cut. How many
        // letters really survive depends on the font, so the test works those lines out again.
        QTest::newRow("fits on one") << 2 << QStringLiteral("alfa") << QStringList{"alfa"};
        QTest::newRow("two lines")
            << 2 << QStringLiteral("alfa beta") << QStringList{"alfa", "beta"};
        QTest::newRow("two lines, the second cut") << 2 << words << QStringList{"alfa", "beta…"};
        QTest::newRow("three lines, the third cut")
            << 3 << words << QStringList{"alfa", "beta", "gama…"};
        QTest::newRow("four lines") << 4 << words << QStringList{"alfa", "beta", "gama", "delta"};
        QTest::newRow("one line: cut") << 1 << words << QStringList{"…"};
    }
    void aWrappingTextBreaksAndCutsItsLastLine()
    {
        // A room as wide as "alfa", "beta" or "gama" and a little more (no two words fit, nor
        // "delta" cut by less than an ellipsis' worth).
        QFETCH(int, lines);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // The padding gives the 10 added to the room and the 4 added to the height below; without
        // slack the room of a chip is its width less 10.
        const KChipStyle style =
            kChip.withPadding(QMargins(5, 2, 5, 2)).withSlack(0).withTextAtStart().withWrap(lines);
        const QFontMetrics metrics(style.font());
        int widest = 0;
        for (const QString &word : QStringList{"alfa", "beta", "gama", "delta"})
            widest = std::max(widest, metrics.horizontalAdvance(word));
        // Wide enough for the longest word and for "alfa" with its space, plus a pixel. If "alfa
        // beta" fits as well, the breaks would fall elsewhere and the rows would not apply, hence
        // the skip.
        const int room = std::max(widest, metrics.horizontalAdvance(QStringLiteral("alfa "))) + 1;
        if (metrics.horizontalAdvance(QStringLiteral("alfa beta")) <= room)
            QSKIP("this machine's font sets two words in the room of one");
        // With one line the whole text is cut. Otherwise the last line is everything from its
        // first word on, cut to the room: "beta…" loses its ellipsis, "beta" is looked up in the
        // text, and "beta gama delta" is elided. The look-up works because no word occurs twice.
        if (lines == 1)
            expected = QStringList{metrics.elidedText(text, Qt::ElideRight, room)};
        else if (expected.last().endsWith(u'…'))
            expected.last() = metrics.elidedText(text.mid(text.indexOf(expected.last().chopped(1))),
                                                 Qt::ElideRight, room);
        QCOMPARE(style.shownLines(text, room + 10), expected);
        int textWidth = 0;
        for (const QString &line : expected)
            textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
        const QSize size = style.sizeWithin(text, room + 10);
        // A chip of several lines shrinks to its widest line. One that had to cut its only line
        // keeps the full room, though the cut text may be a little shorter than that.
        QCOMPARE(size, QSize((lines == 1 ? room : std::min(room, textWidth)) + 10,
                             int(expected.size()) * metrics.height() + 4));
        // Painted: each line in its own line of the font from the top of the room.
        QImage chip(QSize(room + 10, size.height()), QImage::Format_ARGB32_Premultiplied);
        chip.fill(Qt::white);
        QImage drawn = chip;
        {
            QPainter p(&chip);
            kPaintChip(p, chip.rect(), style, text);
        }
        {
            QPainter p(&drawn);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(style.tone.bg);
            p.drawRoundedRect(QRectF(drawn.rect()), size.height() / 2.0, size.height() / 2.0);
            p.setFont(style.font());
            p.setPen(style.tone.fg);
            // Each line gets a box of the font's height, starting at the padding of 2. The lines
            // were broken beforehand, so the boxes only place them and do not break them again.
            for (int i = 0; i < expected.size(); ++i)
                p.drawText(QRect(5, 2 + i * metrics.height(), room, metrics.height()),
                           Qt::AlignLeft | Qt::AlignVCenter | (lines == 1 ? Qt::TextSingleLine : 0),
                           expected.at(i));
        }
        QCOMPARE(chip, drawn);
    }

    void aWordWrappingTextTakesTheLinesItNeeds_data()
    {
        QTest::addColumn<bool>("withIcon");
        QTest::addColumn<bool>("narrow");
        QTest::newRow("one line, an icon") << true << false;
        QTest::newRow("a word a line, an icon") << true << true;
        QTest::newRow("a word a line, no icon") << false << true;
    }
    void aWordWrappingTextTakesTheLinesItNeeds()
    {
        // Broken at its words as Qt breaks them, nothing cut: the lines' block in the middle of
        // the chip's height (each line at the start after an icon, else in the middle), the
        // icon in the middle of the whole chip, the chip as high as its lines and padding at
        // its width, and never lower than its floor.
        QFETCH(bool, withIcon);
        QFETCH(bool, narrow);
        const QString text = QStringLiteral("alfa beta gama delta");
        KChipStyle style = kChip.withPadding(QMargins(10, 4, 10, 4)).withMinHeight(30);
        if (withIcon)
            style = style.withIcon(16, 6);
        style = style.withWordWrap();
        const QIcon mark = KIcons::named(QStringLiteral("add"), style.tone.fg);
        const QFontMetrics metrics(style.font());
        // The icon with its gap, 16 + 6. It is taken from the room of every line, not only of the
        // first.
        const int marks = withIcon ? 22 : 0;
        const int whole = metrics.horizontalAdvance(text) + marks + 20 + 1;
        // The narrow room fits "delta" and two pixels more, meant to leave one word a line. The
        // wide one is the whole text with the single pixel of slack.
        const int room =
            narrow ? metrics.horizontalAdvance(QStringLiteral("delta")) + 2 : whole - marks - 20;
        // Qt itself breaks the text here, in a box too high to limit it, so the height that comes
        // back is that of all the lines. Fewer than four lines means that two words fitted
        // together, and the row says nothing then.
        const QRect block =
            metrics.boundingRect(QRect(0, 0, room, 100'000), Qt::TextWordWrap, text);
        if (narrow && block.height() < 4 * metrics.height())
            QSKIP("this machine's font sets two words in the room of one");
        // The taller of icon and lines with 4 above and below, and never under 30. Four lines of
        // 14 make 56 + 8 = 64, while one line makes 24 and is lifted to 30.
        const int height = std::max(30, std::max(withIcon ? 16 : 0, block.height()) + 8);
        // A chip that wraps still asks for the width of its whole text. The height then follows
        // from that width, so sizeFor() and heightFor() have to agree there.
        QCOMPARE(style.sizeFor(text), QSize(whole, style.heightFor(text, whole)));
        const int width = room + marks + 20;
        QCOMPARE(style.heightFor(text, width), height);
        if (!narrow)
            QCOMPARE(height, std::max(30, std::max(16, metrics.height()) + 8));

        QImage chip(QSize(width, height), QImage::Format_ARGB32_Premultiplied);
        chip.fill(Qt::white);
        QImage drawn = chip;
        {
            QPainter p(&chip);
            kPaintChip(p, chip.rect(), style, text, mark);
        }
        {
            QPainter p(&drawn);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(style.tone.bg);
            p.drawRoundedRect(QRectF(drawn.rect()), height / 2.0, height / 2.0);
            // The icon is centred on the chip's height by itself, so with four lines it stands
            // beside the middle of the block and not beside the first line.
            if (withIcon)
                mark.paint(&p, QRect(10, (height - 16) / 2, 16, 16));
            p.setFont(style.font());
            p.setPen(style.tone.fg);
            // The block is centred as one piece and Qt breaks it again inside, at the same room as
            // in the measure. After an icon the lines begin at the left, close to it; without one
            // each is centred.
            p.drawText(QRect(10 + marks, (height - block.height()) / 2, room, block.height()),
                       Qt::TextWordWrap | Qt::AlignVCenter |
                           (withIcon ? Qt::AlignLeft : Qt::AlignHCenter),
                       text);
        }
        QCOMPARE(chip, drawn);
        // A style that does not wrap is as high at any width.
        QCOMPARE(kChip.heightFor(text, 10), kChip.sizeFor(text).height());
    }

    void theReplyTabsPaintAsTheyDid_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("translated");
        for (bool shown : {false, true})
            for (bool translated : {false, true})
                QTest::addRow("%s%s", shown ? "shown" : "not shown",
                              translated ? ", translated" : "")
                    << shown << translated;
    }
    void theReplyTabsPaintAsTheyDid()
    {
        // The reply card's tabs were measured in bold whether shown or not, and drew the
        // translation mark 13 from the edge with the text 18 before its edge.
        QFETCH(bool, shown);
        QFETCH(bool, translated);
        const QString text = QStringLiteral("Português");
        const QColor ink = shown ? QColor(Qt::white) : KRole::kText;
        const QColor line = KRole::kBorder;
        const QColor ground = Qt::white;
        QFont bold = QApplication::font();
        bold.setBold(true);
        // Twelve at each side, and 18 for the mark when the tab is translated. Bold is the wider
        // weight here, so a tab measured in it has room for its text in either state.
        const QSize size(QFontMetrics(bold).horizontalAdvance(text) + 24 + (translated ? 18 : 0),
                         30);
        // The style gets the colours from outside but knows by itself that a shown tab has the
        // accent as its ground and no line.
        const KChipStyle style = reportspal::replyTab(shown, translated, ink, line, ground);
        QCOMPARE(style.sizeFor(text), size);
        // Chosen or not, a tab keeps its width.
        QCOMPARE(reportspal::replyTab(!shown, translated, ink, line, ground).sizeFor(text), size);
        const QIcon mark = KIcons::named(QStringLiteral("translate"), ink);
        QImage before(size, QImage::Format_ARGB32_Premultiplied);
        before.fill(Qt::transparent);
        QImage after = before;
        {
            QPainter p(&before);
            p.setRenderHint(QPainter::Antialiasing);
            const QRectF r = QRectF(before.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            if (shown) {
                p.setPen(Qt::NoPen);
                p.setBrush(reportspal::kPanelAccent);
            } else {
                p.setPen(QPen(line, 1));
                p.setBrush(ground);
            }
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
            QFont f = QApplication::font();
            // Only the shown tab is drawn in bold. The others are drawn lighter in a room measured
            // for bold, with the difference left free at the end.
            f.setBold(shown);
            p.setFont(f);
            p.setPen(ink);
            QRect textRect = before.rect().adjusted(12, 0, -12, 0);
            if (translated) {
                // In a tab 100 wide the text's rectangle ends at column 87, so the mark begins at
                // 73 and covers up to 86, which leaves 13 columns after it. The rectangle is
                // shortened by 18 only afterwards, since the mark's place is counted from its
                // first end.
                p.drawPixmap(textRect.right() - 14, (30 - 14) / 2,
                             KIcons::pixmap(QStringLiteral("translate"), 14, ink));
                textRect.adjust(0, 0, -18, 0);
            }
            p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
        }
        {
            QPainter p(&after);
            kPaintChip(p, after.rect(), style, text, translated ? mark : QIcon());
        }
        QCOMPARE(after, before);
    }

    void theWhatsNewChipsPaintAsTheyDid_data()
    {
        QTest::addColumn<WhatsNewType>("type");
        QTest::newRow("added") << WhatsNewType::Added;
        QTest::newRow("improved") << WhatsNewType::Improved;
        QTest::newRow("fixed") << WhatsNewType::Fixed;
    }
    void theWhatsNewChipsPaintAsTheyDid()
    {
        // The kind's pill drew its sign to the half pixel 10 from the edge and its bold 12.5
        // name 5 after it, 4 above and below, in the kind's colour on itself at 12 %.
        QFETCH(WhatsNewType, type);
        const QString label = WhatsNewStrings("pt").type(type);
        // Starts from the theme's label font and then sets size and weight, so family and other
        // traits are the theme's. The style has to arrive at the same font from its own fields.
        QFont font = KTheme::font(KTheme::Type::Label);
        font.setPixelSize(KTheme::px(12.5));
        font.setBold(true);
        const QFontMetrics fm(font);
        // The sign is 15 wide and 15 high, so it may also set the height: a smaller line than that
        // still gives 23. There is no slack in the width.
        const QSize size(10 + 15 + 5 + fm.horizontalAdvance(label) + 10,
                         std::max(15, fm.height()) + 8);
        const std::unique_ptr<KChipLabel> chip(whatsNewTypeChip(type, WhatsNewStrings("pt")));
        QCOMPARE(chip->sizeHint(), size);
        QCOMPARE(chip->text(), label);
        QImage before(size, QImage::Format_ARGB32_Premultiplied);
        before.fill(Qt::white);
        QImage after = before;
        {
            QPainter p(&before);
            p.setRenderHint(QPainter::Antialiasing);
            const QColor c = whatsNewTypeColor(type);
            QColor fill = c;
            fill.setAlphaF(0.12);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            const QRectF r(before.rect());
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
            // An odd sign in an even height starts on a half pixel, so 4.5 from the top in a pill
            // 24 high. The division by 2.0 keeps it there.
            const QRectF icon(10, (size.height() - 15) / 2.0, 15, 15);
            whatsNewPaintTypeIcon(p, icon, type, c);
            p.setFont(font);
            p.setPen(c);
            // The box is as wide as the whole chip and so runs past its right edge. Nothing is cut
            // by that and, with the text at its start, nothing is moved.
            p.drawText(QRectF(icon.right() + 5, 0, size.width(), size.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, label);
        }
        {
            QPainter p(&after);
            // Instead of an icon this form takes a function that draws the mark. The chip works
            // out the box and passes it with the text's colour, and the lambda puts them in the
            // order the sign's painter wants.
            kPaintChip(p, after.rect(), whatsNewTypeChipStyle(type), label,
                       [type](QPainter &painter, const QRectF &box, const QColor &ink) {
                           whatsNewPaintTypeIcon(painter, box, type, ink);
                       });
        }
        QCOMPARE(after, before);
    }

    void thePreviewBadgePaintsAsItDid_data()
    {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("label");
        QTest::newRow("playing") << QStringLiteral("play_arrow") << QStringLiteral("PRÉVIA");
        QTest::newRow("paused") << QStringLiteral("pause") << QStringLiteral("PREVIEW");
        QTest::newRow("japanese") << QStringLiteral("pause") << QStringLiteral("プレビュー");
    }
    void thePreviewBadgePaintsAsItDid()
    {
        // The badge measured its spaced bold 11 in fractions rounded up and drew its sign to the
        // half pixel 10 from the edge, the text 6 after it.
        QFETCH(QString, sign);
        QFETCH(QString, label);
        const QColor accent(0x29, 0xB6, 0xC8);
        QFont font = QApplication::font();
        font.setPixelSize(11);
        font.setWeight(QFont::Bold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
        const QFontMetricsF metrics(font);
        // All widths are added before the one rounding up: 39 pixels of padding, sign and gap with
        // an advance of 60.3 give 99.3, so 100. The height takes the taller of the sign and the
        // line in fractions in the same way.
        const QSize size(int(std::ceil(10 + 13 + 6 + metrics.horizontalAdvance(label) + 10)),
                         int(std::ceil(std::max(13.0, metrics.height()) + 8)));
        // The sign's accent is given to the style because the text has another colour, and an
        // exact icon would otherwise be painted in that.
        const KChipStyle style = prespal::kPreviewBadge.withExactIcon(accent);
        QCOMPARE(style.sizeFor(label), size);
        QCOMPARE(style.shownText(label, size.width()), label);
        QImage before(size, QImage::Format_ARGB32_Premultiplied);
        before.fill(Qt::white);
        QImage after = before;
        {
            QPainter p(&before);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(prespal::kPreviewPill);
            p.drawRoundedRect(QRectF(before.rect()), size.height() / 2.0, size.height() / 2.0);
            // Drawn at a QPointF, so a height that leaves an odd remainder puts the sign on a half
            // pixel, as an exact icon does. The text starts at 10 + 13 + 6 = 29.
            p.drawPixmap(QPointF(10, (size.height() - 13) / 2.0), KIcons::pixmap(sign, 13, accent));
            p.setFont(font);
            p.setPen(prespal::kVideoBarText);
            p.drawText(QRectF(29, 0, size.width() - 29, size.height()),
                       Qt::AlignVCenter | Qt::AlignLeft, label);
        }
        {
            QPainter p(&after);
            kPaintChip(p, after.rect(), style, label, KIcons::named(sign, accent));
        }
        QCOMPARE(after, before);
    }

    void theMetaChipsPaintAsTheyDid_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<bool>("coloured");
        QTest::addColumn<int>("maxWidth");
        const QString labels[] = {
            QString(),
            QStringLiteral("3"),
            QStringLiteral("Aguardando aprovação"),
            QStringLiteral("Aguardando aprovação do gerente regional de vendas e compras"),
            QStringLiteral("承認待ち・経理部の確認が必要です"),
        };
        // Five labels, with and without icon, at three limits: one that never matters, one that
        // breaks long labels and one that also cuts them. The narrowest rows are the ones without
        // a colour, so both looks appear without doubling the rows.
        for (const QString &label : labels)
            for (bool icon : {false, true})
                for (int maxWidth : {100000, 120, 60})
                    QTest::addRow("%s%s, %d", qPrintable(label.left(12)), icon ? ", icon" : "",
                                  maxWidth)
                        << label << icon << (maxWidth != 60) << maxWidth;
    }
    void theMetaChipsPaintAsTheyDid()
    {
        QFETCH(QString, label);
        QFETCH(bool, icon);
        QFETCH(bool, coloured);
        QFETCH(int, maxWidth);
        QPixmap mark(11, 11);
        // The pixmap is cleared first and the black square leaves a clear margin of two. An icon
        // that is solid to its edges could not show whether its transparent parts stay transparent
        // when it is coloured.
        mark.fill(Qt::transparent);
        {
            QPainter m(&mark);
            m.fillRect(2, 2, 7, 7, Qt::black);
        }
        const KMetaChipData data{label, icon ? QIcon(mark) : QIcon(),
                                 coloured ? std::optional<QColor>(QColor(0x0F, 0x76, 0x6E))
                                          : std::nullopt};
        const QSize size = oldMetaSize(data, maxWidth);
        QCOMPARE(KMetaChipPaint::size(data, maxWidth), size);
        // The image is two pixels larger on each side than the chip. Anything painted outside the
        // chip's rectangle shows up in the comparison, and a chip that ignores its place would be
        // found out too.
        QImage before(size + QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
        before.fill(Qt::white);
        QImage after = before;
        {
            QPainter p(&before);
            oldMetaPaint(p, QRect(QPoint(2, 2), size), data);
        }
        {
            QPainter p(&after);
            KMetaChipPaint::paint(p, QRect(QPoint(2, 2), size), data);
        }
        QCOMPARE(after, before);
        // As a widget: sized to one line, its data kept and found.
        QWidget root;
        // The widget is sized without a limit, so on one line, even in the rows where the painted
        // chip had to break. The root owns both chips and deletes them at the end.
        KChipLabel *chip = kMetaChip(data, &root);
        // A plain chip beside the meta chip, which the search below must leave out. A widget
        // without meta data answers with empty data instead of failing.
        new KChipLabel(QStringLiteral("other"), kChip, {}, &root);
        QCOMPARE(chip->sizeHint(), oldMetaSize(data, 100000));
        QCOMPARE(chip->accessibleName(), label);
        QCOMPARE(kMetaChipOf(chip).label, label);
        QCOMPARE(kMetaChipOf(chip).color.has_value(), coloured);
        QCOMPARE(kMetaChipsIn(&root), QList<KChipLabel *>{chip});
        QCOMPARE(kMetaChipOf(&root).label, QString());
    }

    void aGlowingDotSitsInTheExactMiddleOverItsGlow_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("radius");
        // An odd dot in an even height and the reverse both put the dot's edges on half pixels.
        // The last glow is 24 across in a chip 18 high, so it reaches 3 beyond the top and the
        // bottom, where the image ends.
        QTest::newRow("an odd dot in an even chip") << 30 << 9 << 10.0;
        QTest::newRow("an even dot in an odd chip") << 27 << 8 << 7.5;
        QTest::newRow("a glow past the chip") << 18 << 9 << 12.0;
    }
    void aGlowingDotSitsInTheExactMiddleOverItsGlow()
    {
        QFETCH(int, height);
        QFETCH(int, side);
        QFETCH(qreal, radius);
        const QColor ink(0x3D, 0xFF, 0xA8);
        QColor glowInk = ink;
        // The glow's colour is given complete with its strength, and the style does not weaken it
        // further.
        glowInk.setAlphaF(0.48f);
        const KChipStyle style = kChip.withPadding({12, 0, 12, 0})
                                     .withHeight(height)
                                     .withTone({Qt::white, QColor(0x0C, 0x13, 0x24), Qt::gray})
                                     .withDot(ink, side, 8)
                                     .withDotGlow(glowInk, radius);
        const QSize size(60, height);
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::black);
        QImage image = expected;
        {
            QPainter q(&expected);
            q.setRenderHint(QPainter::Antialiasing);
            q.setPen(Qt::NoPen);
            q.setBrush(style.tone.bg);
            q.drawRoundedRect(QRectF(expected.rect()), height / 2.0, height / 2.0);
            // For the first row the middle is at 12 + 4.5 = 16.5 and 15. Both circles are drawn
            // around this one point, so the glow cannot sit off the dot by a rounded half pixel.
            const QPointF middle(12 + side / 2.0, height / 2.0);
            QRadialGradient glow(middle, radius);
            glow.setColorAt(0, glowInk);
            // The glow ends in the dot's colour with no alpha. Ending in plain transparent would
            // mix black into its outer part, which on a coloured ground shows as a dark ring.
            QColor clear = ink;
            clear.setAlpha(0);
            glow.setColorAt(1, clear);
            q.setBrush(glow);
            q.drawEllipse(middle, radius, radius);
            q.setBrush(ink);
            q.drawEllipse(middle, side / 2.0, side / 2.0);
        }
        {
            QPainter p(&image);
            kPaintChip(p, image.rect(), style, QString());
        }
        QCOMPARE(image, expected);
        // The dot takes its room whether it glows or not.
        QCOMPARE(style.sizeFor(QStringLiteral("x")), kChip.withPadding({12, 0, 12, 0})
                                                         .withHeight(height)
                                                         .withDot(ink, side, 8)
                                                         .sizeFor(QStringLiteral("x")));
    }

    void aTextOnItsFontsLineIsDrawnAtAPoint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<int>("height");
        QTest::newRow("latin at the start") << QStringLiteral("LIVE") << true << 31;
        QTest::newRow("another script at the start") << QStringLiteral("ライブ") << true << 31;
        QTest::newRow("another script in the middle") << QStringLiteral("更新中") << false << 30;
        QTest::newRow("mixed in the middle") << QStringLiteral("AO VIVO ライブ") << false << 27;
    }
    void aTextOnItsFontsLineIsDrawnAtAPoint()
    {
        // A board that drew its words at a point on the baseline of its own font: a word in a
        // fallback font's script stays on that line, wherever the fallback's lay it.
        QFETCH(QString, text);
        QFETCH(bool, atStart);
        QFETCH(int, height);
        // withTextOnFontLine() is what the test is about. A text drawn into a rectangle is placed
        // by the height of its whole line, which a fallback font can change; drawn at a point it
        // depends only on the ascent of the chip's own font.
        KChipStyle style = kChip.withFont(11.5, QFont::Bold)
                               .withLetterSpacing(1.6)
                               .withPadding({12, 0, 12, 0})
                               .withHeight(height)
                               .withTone({Qt::white, Qt::darkBlue, Qt::transparent})
                               .withFamilies(KTheme::families(QStringLiteral("pt")))
                               .withTextOnFontLine();
        if (atStart)
            style = style.withTextAtStart();
        // Ten pixels wider than needed, so a text in the middle starts somewhere other than one at
        // the start.
        const QSize size = style.sizeFor(text) + QSize(10, 0);
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::black);
        QImage image = expected;
        {
            QPainter q(&expected);
            // The ground comes from the chip painter itself with an empty text, as it is not in
            // question here. Only the words are drawn by hand on top.
            kPaintChip(q, expected.rect(), style, QString());
            q.setFont(style.font());
            q.setPen(Qt::white);
            const QFontMetricsF metrics(style.font());
            const qreal room = size.width() - 24;
            // Centred by the fractional advance and not rounded, so the words may begin between
            // two pixels. The 24 is the padding of both sides.
            const qreal x = atStart ? 12 : 12 + (room - metrics.horizontalAdvance(text)) / 2;
            q.drawText(QPointF(x, (height - metrics.height()) / 2 + metrics.ascent()), text);
        }
        {
            QPainter p(&image);
            kPaintChip(p, image.rect(), style, text);
        }
        QCOMPARE(image, expected);
    }

    void aFigureAfterTheTextKeepsTheWidthOfItsWidestDigits_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("sameShape");
        QTest::addColumn<int>("squeeze");
        // Each row pairs the figure with one of the same shape, the digits changed but not their
        // number. Both have to give the same size, or the chip would twitch as the figure counts.
        QTest::newRow("seconds, whole") << QStringLiteral("12 s") << QStringLiteral("88 s") << 0;
        QTest::newRow("minutes, whole")
            << QStringLiteral("1 min 5 s") << QStringLiteral("9 min 0 s") << 0;
        QTest::newRow("squeezed: cut")
            << QStringLiteral("updated 40 s ago") << QStringLiteral("updated 11 s ago") << 30;
        // A squeeze of 1000 is far more than the chip has; the width is then held at its least,
        // which has no room for a figure.
        QTest::newRow("under five pixels of room: left out")
            << QStringLiteral("41 s") << QStringLiteral("17 s") << 1000;
    }
    void aFigureAfterTheTextKeepsTheWidthOfItsWidestDigits()
    {
        QFETCH(QString, figure);
        QFETCH(QString, sameShape);
        QFETCH(int, squeeze);
        const QColor ink(0x93, 0xA7, 0xC8);
        const KChipStyle style = kChip.withPadding({12, 8, 12, 8})
                                     .withSlack(2)
                                     .withTextAtStart()
                                     .withTone({Qt::white, Qt::darkBlue, Qt::transparent})
                                     .withDot(Qt::green, 9, 8)
                                     .withTail(12, QFont::Normal, 8, ink);
        const QString text = QStringLiteral("LIVE");
        const QFont textFont = style.font();
        const QFont figureFont = KKitStyle::font(12, QFont::Normal);
        // The figure has a font of its own size and weight, independent of the text's. With
        // letters and figures in different fonts, the line height has to be taken from the taller
        // one.
        QCOMPARE(style.tailFont(), figureFont);
        const QFontMetricsF figureMetrics(figureFont);
        // Summed in fractions, rounded up once; each digit counted as a "0".
        const double textEnd = 12 + 9 + 8 + QFontMetricsF(textFont).horizontalAdvance(text);
        const double whole = textEnd + 8 + figureMetrics.horizontalAdvance(zeroDigits(figure)) + 12;
        const int line =
            int(std::ceil(std::max(QFontMetricsF(textFont).height(), figureMetrics.height())));
        // The 2 is the style's slack and the 16 its vertical padding. The slack is added after the
        // rounding, so it is always two whole pixels.
        const QSize natural(int(std::ceil(whole)) + 2, line + 16);
        QCOMPARE(style.sizeWithTail(text, figure), natural);
        QCOMPARE(style.sizeWithTail(text, sameShape), natural);
        // With an empty figure its gap goes too, and the chip is as wide as its text and marks ask
        // for.
        QCOMPARE(style.sizeWithTail(text, QString()).width(), int(std::ceil(textEnd + 12)) + 2);
        // The least width belongs to the chip without its figure, but the height keeps the
        // figure's line, so squeezing does not change the height.
        const QSize least(int(std::ceil(textEnd + 12)) + 2, natural.height());
        const QSize size(std::max(natural.width() - squeeze, least.width()), natural.height());

        const double x = textEnd + 8;
        // At the least width the room comes out between -6 and -5: the two pixels of slack and
        // what rounding up added, less the gap of 8. The figure is then left out, not drawn as an
        // ellipsis.
        const double room = size.width() - x - 12;
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::black);
        QImage image = expected;
        {
            QPainter q(&expected);
            kPaintChip(q, expected.rect(), style, text);
            if (room > 4) {
                q.setFont(figureFont);
                q.setPen(ink);
                // Cut only in a squeezed chip. At its natural width the figure is drawn as it is,
                // even if its digits are a fraction wider than the zeros it was measured with.
                const QString shown =
                    squeeze > 0 ? figureMetrics.elidedText(figure, Qt::ElideRight, room) : figure;
                if (squeeze > 0 && squeeze < 1000)
                    QVERIFY(shown != figure);
                q.drawText(QPointF(x, (size.height() - figureMetrics.height()) / 2 +
                                          figureMetrics.ascent()),
                           shown);
            }
        }
        {
            QPainter p(&image);
            kPaintChipWithTail(p, image.rect(), style, text, figure);
        }
        QCOMPARE(image, expected);

        // As a label: read out with its figure; the layout is asked again only when the
        // figure's shape changes; squeezed, it goes down to the chip without its figure.
        KChipLabel label(text, style);
        label.setTailText(figure);
        QCOMPARE(label.sizeHint(), natural);
        QCOMPARE(label.minimumSizeHint(), least);
        QCOMPARE(label.accessibleName(), text + QStringLiteral(" · ") + figure);
        label.setTailText(sameShape);
        QCOMPARE(label.sizeHint(), natural);
        QCOMPARE(label.accessibleName(), text + QStringLiteral(" · ") + sameShape);
    }

    void aCachedFaceIsPaintedOncePerLookAndSize()
    {
        // The face (ground, marks, text) is painted into a pixmap once per look and size and
        // copied; the figure after the text is drawn over it each time.
        int painted = 0;
        // withCachedFace() turns the keeping on. The tail is given no colour, so the figure takes
        // the text's, which the picture at the end of the test relies on.
        const KChipStyle green = kChip.withPadding({10, 4, 10, 4})
                                     .withIcon(10, 4)
                                     .withTextAtStart()
                                     .withTail(12, QFont::Normal, 6)
                                     .withTone({Qt::green, Qt::black, Qt::transparent})
                                     .withCachedFace();
        const KChipStyle red = green.withTone({Qt::red, Qt::black, Qt::transparent});
        KChipLabel label(QStringLiteral("live"), green);
        // The mark is part of the face, so its painter runs once for each face that is really
        // painted. The counter therefore tells apart a copied face and a new one, which the
        // picture cannot.
        label.setIconPainter([&painted](QPainter &p, const QRectF &box, const QColor &ink) {
            ++painted;
            p.fillRect(box, ink);
        });
        label.setTailText(QStringLiteral("5 s"));
        // Sized after the figure is set, since its width is part of the size asked for. Resizing
        // later would count as another face and spoil the numbers below.
        label.resize(label.sizeHint());
        const auto draw = [&label] {
            QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            label.render(&image, {}, {}, QWidget::DrawChildren);
            return image;
        };
        const QImage first = draw();
        QCOMPARE(painted, 1);
        QCOMPARE(draw(), first);
        QCOMPARE(painted, 1);
        // Another figure: drawn over the same face.
        label.setTailText(QStringLiteral("6 s"));
        const QImage later = draw();
        // The picture has changed but the count has not: the figure is no part of what the face is
        // kept by.
        QCOMPARE(painted, 1);
        QVERIFY(later != first);
        // Another look once, then each is kept.
        label.setStyle(red);
        draw();
        // A second colour needs a second face. Going back to the first and then again to the
        // second adds nothing, so more than one look is kept at a time; keeping only the latest
        // would raise the count to 4.
        QCOMPARE(painted, 2);
        label.setStyle(green);
        // The first figure is put back before comparing, because the first picture was taken with
        // it.
        label.setTailText(QStringLiteral("5 s"));
        QCOMPARE(draw(), first);
        label.setStyle(red);
        draw();
        QCOMPARE(painted, 2);
        // Another size is another face.
        label.resize(label.width() + 10, label.height());
        draw();
        QCOMPARE(painted, 3);
        // The copy is the face painted over nothing, the figure on top.
        label.setStyle(green);
        label.resize(label.sizeHint());
        QImage expected(label.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            // Built in the same two steps as in the label: the face over transparent, then copied
            // onto white. Blending smoothed edges in two steps can round differently from painting
            // on white directly, so a short cut here would be off in single pixels.
            QImage face(label.size(), QImage::Format_ARGB32_Premultiplied);
            face.fill(Qt::transparent);
            {
                QPainter f(&face);
                // A tail of no size and no gap stands for the chip without its figure. The label's
                // width is kept, and the text starts at the left, so the face leaves the figure's
                // place empty.
                kPaintChip(f, face.rect(), green.withTail(0, QFont::Normal, 0), label.text(),
                           [](QPainter &p, const QRectF &box, const QColor &ink) {
                               p.fillRect(box, ink);
                           });
            }
            QPainter q(&expected);
            q.drawImage(0, 0, face);
            const QFontMetricsF metrics(green.tailFont());
            q.setFont(green.tailFont());
            q.setPen(Qt::green);
            // The figure starts after 10 of padding, 14 for the mark and its gap, the text's exact
            // advance and 6 more. It is drawn on its baseline, centred by its own font's metrics.
            q.drawText(
                QPointF(10 + 14 + QFontMetricsF(green.font()).horizontalAdvance(label.text()) + 6,
                        (label.height() - metrics.height()) / 2 + metrics.ascent()),
                QStringLiteral("5 s"));
        }
        QCOMPARE(draw(), expected);
    }

    void theLivePillPaintsAsItDid_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("age");
        QTest::addColumn<uint>("color");
        QTest::addColumn<bool>("dimmed");
        QTest::addColumn<int>("widen");
        // Every case runs with the dot lit and dimmed, since the dot belongs to the face and its
        // two states must not be mixed up.
        for (const bool dimmed : {false, true}) {
            const char *phase = dimmed ? ", dot dimmed" : ", dot lit";
            QTest::newRow(qPrintable(QStringLiteral("pt green") + QLatin1String(phase)))
                << QStringLiteral("pt") << QStringLiteral("AO VIVO")
                << QStringLiteral("atualizado há 12 s") << uint(dx_palette::kGreen) << dimmed << 0;
            // "widen" is added to the natural width: 37 stretches the pill and leaves free space
            // at its end, -20 makes the age lose letters, and -1000 is stopped at the least width.
            QTest::newRow(qPrintable(QStringLiteral("jp amber, stretched") + QLatin1String(phase)))
                << QStringLiteral("jp") << QStringLiteral("ライブ") << QStringLiteral("更新 48秒前")
                << uint(dx_palette::kAmber) << dimmed << 37;
            QTest::newRow(qPrintable(QStringLiteral("en red, squeezed") + QLatin1String(phase)))
                << QStringLiteral("en") << QStringLiteral("LIVE") << QStringLiteral("offline")
                << uint(dx_palette::kRed) << dimmed << -20;
            QTest::newRow(qPrintable(QStringLiteral("en, at its least") + QLatin1String(phase)))
                << QStringLiteral("en") << QStringLiteral("LIVE")
                << QStringLiteral("updated 3 s ago") << uint(dx_palette::kGreen) << dimmed << -1000;
        }
    }
    void theLivePillPaintsAsItDid()
    {
        QFETCH(QString, lang);
        QFETCH(QString, word);
        QFETCH(QString, age);
        QFETCH(uint, color);
        QFETCH(bool, dimmed);
        QFETCH(int, widen);
        const QStringList families = KTheme::families(lang);
        // The style is made from colour, dimming and families; the word is the label's text and
        // the age its tail. None of the sizes used by the reference are passed on, so the style
        // has to know them.
        KChipLabel pill(word, dx_palette::statusPillIn(color, dimmed, families));
        pill.setTailText(age);
        const QSize natural = oldLivePillSize(families, word, age);
        QCOMPARE(pill.sizeHint(), natural);
        const double wordWidth =
            QFontMetricsF(boardFont(families, 12, QFont::Bold, 1.6)).horizontalAdvance(word);
        // The pill without its age: padding, dot, gap, word and padding, 41 pixels with the word's
        // advance, rounded up once and then 2 more.
        const int least = int(std::ceil(12 + 9 + 8 + wordWidth + 12)) + 2;
        QCOMPARE(pill.minimumSizeHint(), QSize(least, natural.height()));
        const QSize size(std::max(natural.width() + widen, least), natural.height());
        pill.resize(size);
        QImage before(size, QImage::Format_ARGB32_Premultiplied);
        // Both pills are painted on the same gradient, and the second image is copied from the
        // first before either is drawn.
        fillBoardGround(before);
        QImage after = before;
        {
            QPainter p(&before);
            oldLivePillPaint(p, size, families, color, dimmed, word, age);
        }
        // DrawChildren alone leaves out the widget's background, so the gradient stays visible
        // around the pill and through its smoothed edge. The same flag is used wherever a widget
        // is rendered in this class.
        pill.render(&after, {}, {}, QWidget::DrawChildren);
        QCOMPARE(after, before);
    }
    /// The 3D viewer's tag through the chip painter paints what its own painter did, at
    /// fractions of a pixel and under the view's device scale.
    void aTagOnItsEdgePaintsAsTheViewersOwnPainterDid_data()
    {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("text");
        // The centres fall on whole, half and odd fractions, and the scales include ones that turn
        // a 0.8-pixel line into a full one and more. The last texts hold signs that may come from
        // another font.
        QTest::newRow("whole pixels") << QPointF(60, 30) << 1.0 << QStringLiteral("42.0 mm");
        QTest::newRow("fractions") << QPointF(60.37, 29.81) << 1.0 << QStringLiteral("12.5 mm");
        QTest::newRow("halves") << QPointF(59.5, 30.5) << 1.0 << QStringLiteral("Face 2");
        QTest::newRow("scaled 1.5") << QPointF(40.13, 20.66) << 1.5 << QStringLiteral("7.25 mm");
        QTest::newRow("scaled 2") << QPointF(41.9, 19.27) << 2.0 << QStringLiteral("∅ 8.0 mm");
        QTest::newRow("scaled 1.25")
            << QPointF(47.71, 22.09) << 1.25 << QStringLiteral("長さ 120.0 mm");
    }
    void aTagOnItsEdgePaintsAsTheViewersOwnPainterDid()
    {
        QFETCH(QPointF, centre);
        QFETCH(double, scale);
        QFETCH(QString, text);
        // A font in points, bold, made here and passed on to both painters. The tag's style has no
        // say in it, so this also covers a font carried by the style through withOwnFont().
        QFont style;
        style.setPointSizeF(12.5);
        style.setBold(true);
        // Once in the tag's own ground and once in the colour of a picked face, because the new
        // painter puts the fill into the tone and must not fall back on the style's.
        for (const QColor &fill :
             {QColor(cadpal::kTag.bg), QColor::fromRgba(cadpal::kPickedFaces[1])}) {
            QImage old(240, 120, QImage::Format_ARGB32_Premultiplied);
            old.fill(QColor(0xF4, 0xF6, 0xF9));
            QImage now = old;
            // The two painters share one signature, so one loop prepares both images alike: the
            // same scale, the same hint, the same arguments. Both start from one light ground,
            // copied before any painting.
            for (auto [image, paint] :
                 {std::pair{&old, &paintOldTag}, std::pair{&now, &paintNewTag}}) {
                QPainter p(image);
                p.scale(scale, scale);
                p.setRenderHint(QPainter::Antialiasing);
                paint(p, centre, text, fill, style);
            }
            QVERIFY(old == now);
        }
    }
};

// QTEST_MAIN supplies main() and the application object that widgets, pixmaps and fonts need
// before they can be used. As the class with Q_OBJECT lives in this .cpp, its generated moc code
// is included after it.
QTEST_MAIN(TstChipStyle)
#include "tst_chip_style.moc"
