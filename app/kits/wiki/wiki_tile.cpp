/*
 * Draws one topic row of a wiki list, and the icon box that stands in for a picture. Height and
 * painting both start from `linesFor`, which breaks the text for a given width, so `paintEvent`
 * must step down the tile by the same gaps that `heightForWidth` adds up. A thumbnail is a child
 * widget at a fixed place; the text and the chevron are painted by the tile itself. The tile keeps
 * no wrapped lines between calls, so a new width needs no reset.
 */
#include "kits/wiki/wiki_tile.h"

#include "kits/wiki/wiki.h"
#include "kits/wiki/wiki_style.h"
#include "kits/wiki/wiki_type.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/wrapped_layout.h"
#include "ui/theme/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace wiki_tile {

constexpr int kPad = 12;
constexpr int kChevron = 20;
constexpr int kGap = 12;

// `int(px)` drops a fraction, so 14.5 gives a 14-pixel font. Measuring and painting both get their
// fonts through here; a font built elsewhere could make the text outgrow the measured height.
QFont fontOf(qreal px, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(int(px));
    font.setWeight(weight);
    return font;
}

QFont tabFont()
{
    return fontOf(wiki_type::kTileTextPx, QFont::Medium);
}
QFont titleFont()
{
    return fontOf(wiki_type::kTileTextDemiBoldPx, QFont::DemiBold);
}
QFont excerptFont()
{
    return fontOf(wiki_type::kTileTextNormalPx, QFont::Normal);
}

// At most `maxLines` lines of `text` wrapped to `width`; the last one ends in an ellipsis when
// text is left over.
QStringList wrap(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    // Without text or room the list stays empty, and the height then counts nothing for that part.
    if (text.isEmpty() || width <= 0)
        return lines;
    QTextLayout layout(text, font);
    kBeginWrappedLayout(layout);
    int consumed = 0;
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Qt lays text into the line only once its width is set, so the start and length must be
        // read after this call.
        line.setLineWidth(width);
        const QString piece = text.mid(line.textStart(), line.textLength());
        consumed = line.textStart() + line.textLength();
        lines.append(piece.trimmed());
    }
    layout.endLayout();
    // With "one two three four" and two lines holding "one " and "two ", `consumed` is 8. The
    // rest, "three four", is joined to "two" and the whole is cut to the width with an ellipsis.
    // The empty check guards `last()` when `maxLines` is 0.
    if (consumed < text.size() && !lines.isEmpty()) {
        const QFontMetrics metrics(font);
        lines.last() = metrics.elidedText(lines.last() + u' ' + text.mid(consumed).simplified(),
                                          Qt::ElideRight, width);
    }
    return lines;
}

class IconBox final : public QWidget {
public:
    IconBox(QString tab, QWidget *parent) : QWidget(parent), m_tab(std::move(tab))
    {
        setFixedSize(wiki_style::kTileThumb, wiki_style::kTileThumb);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kFillBox(p, rect(), wiki_style::kPrimaryMark.bg, wiki_style::kTileRadius);
        const QIcon icon = KIcons::named(wiki_style::tabIcon(m_tab), wiki_style::kPrimaryMark.fg);
        // In the 56-pixel box this leaves (56 - 26) / 2 = 15 pixels on each side.
        const int side = 26;
        icon.paint(&p, QRect((width() - side) / 2, (height() - side) / 2, side, side));
    }

private:
    QString m_tab;
};

} // namespace wiki_tile

QWidget *wikiIconBox(const QString &tab, QWidget *parent)
{
    return new wiki_tile::IconBox(tab, parent);
}

WikiTopicTile::WikiTopicTile(WikiTopicCard card, QString tabLabel, VelmarWiki *wiki,
                             QWidget *parent)
    : KTappable(parent), m_card(std::move(card)), m_tabLabel(std::move(tabLabel))
{
    setObjectName(QStringLiteral("velmar_wiki_topic_") + m_card.slug);
    setAccessibleName(m_card.title);
    setAccessibleDescription(excerpt());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without a picture `m_thumb` stays null, which tells `paintEvent` to paint the icon box
    // itself.
    if (m_card.thumb) {
        m_thumb = new WikiImage(*m_card.thumb, wiki, WikiImage::Fit::Cover,
                                Qt::AlignTop | Qt::AlignLeft, wikiIconBox(m_card.tab), this);
        m_thumb->setFixedSize(wiki_style::kTileThumb, wiki_style::kTileThumb);
        // Presses on the picture fall through to the tile, so the whole row reacts as one.
        m_thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_thumb->move(wiki_tile::kPad, wiki_tile::kPad);
    }
}

QString WikiTopicTile::excerpt() const
{
    // A snippet that is set but empty also falls back to the summary, so it can't blank the line.
    if (m_card.snippet && !m_card.snippet->isEmpty())
        return *m_card.snippet;
    return m_card.summary;
}

// At 360 wide this is 360 - 24 - 56 - 24 - 20 = 236. At 124 or less the result is zero or
// negative, and `wrap` then gives no lines.
int WikiTopicTile::textWidth(int width) const
{
    return width - 2 * wiki_tile::kPad - wiki_style::kTileThumb - 2 * wiki_tile::kGap -
           wiki_tile::kChevron;
}

WikiTopicTile::Lines WikiTopicTile::linesFor(int width) const
{
    const int text = textWidth(width);
    Lines lines;
    if (!m_tabLabel.isEmpty())
        lines.tab = QFontMetrics(wiki_tile::tabFont()).elidedText(m_tabLabel, Qt::ElideRight, text);
    lines.title = wiki_tile::wrap(m_card.title, wiki_tile::titleFont(), text, 3);
    lines.excerpt = wiki_tile::wrap(excerpt(), wiki_tile::excerptFont(), text, 2);
    return lines;
}

int WikiTopicTile::heightForWidth(int width) const
{
    const Lines lines = linesFor(width);
    int h = 0;
    if (!lines.tab.isEmpty())
        h += QFontMetrics(wiki_tile::tabFont()).height() + 2;
    h += int(lines.title.size()) * QFontMetrics(wiki_tile::titleFont()).height();
    if (!lines.excerpt.isEmpty())
        h += 4 + int(lines.excerpt.size()) * QFontMetrics(wiki_tile::excerptFont()).height();
    return std::max(h, wiki_style::kTileThumb) + 2 * wiki_tile::kPad;
}

QSize WikiTopicTile::sizeHint() const
{
    constexpr int kHintWidth = 360;
    return {kHintWidth, heightForWidth(kHintWidth)};
}

void WikiTopicTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown() || hasFocus()) {
        p.setPen(Qt::NoPen);
        p.setBrush(wiki_style::kNeutral);
        p.drawRoundedRect(rect().adjusted(2, 1, -2, -1), wiki_style::kTileRadius,
                          wiki_style::kTileRadius);
    }
    const QRect box(wiki_tile::kPad, wiki_tile::kPad, wiki_style::kTileThumb,
                    wiki_style::kTileThumb);
    if (!m_thumb) {
        p.setPen(Qt::NoPen);
        p.setBrush(wiki_style::kPrimaryMark.bg);
        p.drawRoundedRect(box, wiki_style::kTileRadius, wiki_style::kTileRadius);
        const int side = 26;
        // `QRect::center()` rounds down: the box spans 12 to 67, so its centre is 39. The added 1
        // puts the icon at 39 - 13 + 1 = 27, again 15 pixels inside the box.
        KIcons::named(wiki_style::tabIcon(m_card.tab), wiki_style::kPrimaryMark.fg)
            .paint(&p, QRect(box.center().x() - side / 2 + 1, box.center().y() - side / 2 + 1, side,
                             side));
    }
    const Lines lines = linesFor(width());
    const int x = box.right() + 1 + wiki_tile::kGap;
    const int w = textWidth(width());
    int y = wiki_tile::kPad;
    // `y` is captured by reference, so each call moves the next line down by its font's height.
    // The calls must therefore run from top to bottom.
    const auto drawLine = [&](const QString &text, const QFont &font, const QColor &color) {
        p.setFont(font);
        p.setPen(color);
        const QFontMetrics metrics(font);
        p.drawText(QRect(x, y, w, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        y += metrics.height();
    };
    if (!lines.tab.isEmpty()) {
        drawLine(lines.tab, wiki_tile::tabFont(), wiki_style::kPrimary);
        // This 2 and the 4 before the excerpt repeat the gaps in `heightForWidth`; change them in
        // both places or the last line may be clipped.
        y += 2;
    }
    for (const QString &line : lines.title)
        drawLine(line, wiki_tile::titleFont(), wiki_style::kText);
    if (!lines.excerpt.isEmpty())
        y += 4;
    for (const QString &line : lines.excerpt)
        drawLine(line, wiki_tile::excerptFont(), wiki_style::kMuted);
    const int side = wiki_tile::kChevron;
    KIcons::named(QStringLiteral("chevron_right"), wiki_style::kMuted)
        .paint(&p, QRect(width() - wiki_tile::kPad - side, (height() - side) / 2, side, side));
}
