// The knowledge galaxy's view: its surface, the frame (the painter, then the overlays: the
// galaxy or note card, the live feed panel, the legend and the birth banner), the loading and
// error text, and the input handed to the state.
#include "core/json_read.h"
#include "kits/tv_ai/ai_galaxy.h"

#include "kits/tv_ai/ai_galaxy_paint.h"
#include "kits/tv_ai/ai_galaxy_style.h"
#include "kits/tv_ai/ai_graph.h"
#include "kits/tv_ai/ai_style.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_frame/tv_frame.h"
#include "ui/kit/wrapped_layout.h"
#include "ui/theme/icons.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextLayout>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace ai_galaxy_view {

using ai_galaxy_style::view::kBannerFallback;
using ai_galaxy_style::view::kBannerGround;
using ai_galaxy_style::view::kCardGround;
using ai_galaxy_style::view::kFeedDot;
using ai_galaxy_style::view::kGround;
using ai_galaxy_style::view::kLegendLink;
using ai_galaxy_style::view::kLegendNebula;
using ai_galaxy_style::view::kLegendStar;
using ai_galaxy_style::view::kNoteFallback;
using ai_galaxy_style::view::kRowFallback;
using ai_galaxy_style::view::kRowGround;
using ai_galaxy_style::view::kSnippet;
using ai_galaxy_style::view::kStatus;
using ai_galaxy_style::view::kText;
// Pairs a text key with its dot colour. overlays() measures these same rows to size the legend and
// reserves exactly three line heights, so a row added here also needs that height changed.
constexpr std::array<std::pair<const char *, QRgb>, 3> kLegendRows{
    {{"legend_star", kLegendStar}, {"legend_link", kLegendLink}, {"legend_neb", kLegendNebula}}};
using ai_galaxy_style::view::kWhite;
// The top bar.
using ai_galaxy_style::view::kAmber;
using ai_galaxy_style::view::kAmberLine;
using ai_galaxy_style::view::kBarShade;
using ai_galaxy_style::view::kButtonGround;
using ai_galaxy_style::view::kPillOff;
using ai_galaxy_style::view::kViolet;

// Replaces the alpha of `color` instead of multiplying it, and clamps `opacity` to 0–1, so the
// constants' own 0xFF alpha never counts here.
QColor withOpacity(QRgb color, double opacity)
{
    QColor c = QColor::fromRgba(color);
    c.setAlphaF(float(aiClamp(opacity, 0, 1)));
    return c;
}

// Text drawn in lines of at most `width`, at most `maxLines` of them, the last cut with "…";
// the height used.
double drawWrapped(QPainter &p, const QString &text, const QFont &font, QColor color,
                   QPointF topLeft, double width, int maxLines, bool paint = true)
{
    // Empty text takes no height, so a caller can add the result to its y without a test.
    if (text.isEmpty())
        return 0;
    QTextLayout layout(text, font);
    // Lines are aligned by the rectangles they are painted in; the layout here just finds where
    // the text breaks.
    layout.setTextOption(QTextOption(Qt::AlignLeft));
    kBeginWrappedLayout(layout);
    double y = 0;
    QList<QPair<QString, double>> lines;
    const QFontMetricsF metrics(font);
    // Each createLine() continues where the line before stopped. The loop ends when the text is
    // used up or after `maxLines`, whichever comes first.
    for (int n = 0; n < maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before the line's start and length are read, because setting it
        // is what decides how much text the line holds.
        line.setLineWidth(width);
        QString part = text.mid(line.textStart(), line.textLength());
        // When text is left after the last allowed line, everything from that line's start is
        // elided, not just the line's own part. With `maxLines` 2, 100 characters and a second
        // line covering 40 to 79, the text from 40 on is cut to `width`, so the "…" appears.
        if (n == maxLines - 1 && line.textStart() + line.textLength() < text.size())
            part = metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
        // The break leaves a trailing space in the line's part; trimming removes it before
        // drawing. The y is relative to the block's top.
        lines.append({part.trimmed(), y});
        y += metrics.lineSpacing();
    }
    layout.endLayout();
    // Measuring and painting share all the steps above, so both give the same height, and a
    // measuring call leaves the painter's font and pen alone.
    if (paint) {
        p.setFont(font);
        p.setPen(color);
        for (const auto &[part, top] : lines)
            p.drawText(QRectF(topLeft.x(), topLeft.y() + top, width, metrics.lineSpacing()),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, part);
    }
    // The number of lines laid out times the line spacing; two lines of 20 px give 40.
    return y;
}

// The colour of the style stays unset because callers set the painter's pen themselves.
QFont fontOf(double size, int weight)
{
    return AiTextStyle{size, std::nullopt, weight}.font();
}

// One piece of a flowing line: a bold label in a colour, two spaces, a value.
struct Kv {
    QString label;
    QString value;
};

// Draws the frame in two passes. The wide faint stroke comes first as a glow, then the nearly
// opaque ground with its thin border goes over the inner half of it, so the order matters.
void drawCard(QPainter &p, const QRectF &rect, QRgb color, double s)
{
    const double radius = 18 * s;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withOpacity(color, 0.25), 8 * s));
    p.drawRoundedRect(rect, radius, radius);
    p.setPen(QPen(withOpacity(color, 0.7), 1.5 * s));
    p.setBrush(withOpacity(kCardGround, 0.9));
    p.drawRoundedRect(rect, radius, radius);
}

// A label in `color` (bold) and its value, at `x`; the width used.
double drawKv(QPainter &p, const Kv &kv, QRgb color, double x, double y, double s, bool paint)
{
    const QFont bold = fontOf(16 * s, 700);
    const QFont plain = fontOf(16 * s, 400);
    // The two spaces count in the label's width but are not drawn with it; they make the gap
    // before the value.
    const double lw = QFontMetricsF(bold).horizontalAdvance(kv.label + QStringLiteral("  "));
    const double vw = QFontMetricsF(plain).horizontalAdvance(kv.value);
    // The width returned is the same with or without painting, which lets noteCardRows() measure a
    // pair before it chooses the row.
    if (paint) {
        p.setFont(bold);
        p.setPen(QColor::fromRgba(color));
        // drawText() at a point takes the baseline, so the font's ascent is added to turn the
        // row's top `y` into one. Label and value each use their own font's ascent.
        p.drawText(QPointF(x, y + QFontMetricsF(bold).ascent()), kv.label);
        p.setFont(plain);
        p.setPen(QColor::fromRgba(kText));
        p.drawText(QPointF(x + lw, y + QFontMetricsF(plain).ascent()), kv.value);
    }
    return lw + vw;
}

// One part of the top bar: its size and how it paints at a top left.
struct BarBlock {
    // Width and height are fixed when the block is built, since layBar() places the blocks before
    // any of them is painted.
    double width = 0;
    double height = 0;
    // Some of these functions hold references or pointers to locals of paintTop(), such as its hit
    // list and its TopBar, so a block must be painted before that call returns and not be kept.
    std::function<void(QPainter &painter, QPointF topLeft)> paint;
    /// Stands centred on its row (the discs and the title) rather than at its top.
    bool centred = false;
};

void drawIcon(QPainter &p, const QString &name, const QRectF &disc, double share, QRgb color,
              qreal dpr)
{
    // The icon's side is a share of the disc's width, rounded to a whole pixel and at least 1: a
    // disc of 52 with a share of 0.5 gives 26. The pixmap is asked for at that side and the
    // screen's pixel ratio, then drawn centred.
    const int side = std::max(1, int(std::lround(disc.width() * share)));
    p.drawPixmap(QRectF(disc.center().x() - side / 2.0, disc.center().y() - side / 2.0, side, side),
                 KIcons::pixmap(name, side, QColor::fromRgba(color), dpr), QRectF());
}

// The overlays' parts, each drawn by `VuridudGalaxyView::overlays`.

const aigalaxy::GalaxyVault &vaultOf(const VuridudGalaxyViewState &st, int g)
{
    // One shared empty vault stands in for an index outside the list, such as −1. Being static, it
    // can be returned by reference like a real one. A reference to a real vault holds as long as
    // `_vaults` is not changed.
    static const aigalaxy::GalaxyVault kNoVault;
    return g >= 0 && g < int(st._vaults.size()) ? st._vaults[std::size_t(g)] : kNoVault;
}

// The fallback covers an index outside the vault list; a vault that exists has its own "color"
// text parsed. Each caller passes the fallback of its place: card, feed row or banner.
QRgb colorOf(const VuridudGalaxyViewState &st, int g, QRgb fallback)
{
    if (g < 0 || g >= int(st._vaults.size()))
        return fallback;
    return aiHex(st._vaults[std::size_t(g)].text(QStringLiteral("color"))).rgba();
}

// The galaxy card's rows from `y` on (its name and star count, then what it holds, how it
// learns and what it is for); drawn when `draw`, else only measured. The y below them.
double galaxyCardRows(QPainter &p, VuridudGalaxyViewState &st, double x, double y, double inner,
                      double s, bool draw)
{
    // Needs an installed model. The same code runs once to measure and once to draw, so everything
    // that moves y must stay outside the `draw` tests.
    const aigalaxy::Model &model = *st._model;
    const int g = st._cardGalaxy;
    const aigalaxy::GalaxyVault &vault = vaultOf(st, g);
    const QRgb color = colorOf(st, g, kNoteFallback);
    // A vault without a name is shown under its key.
    QString name = vault.text(QStringLiteral("name"));
    if (name.isEmpty())
        name = vault.text(QStringLiteral("key"));
    const QString head = vault.text(QStringLiteral("icon")) + u' ' + name + QStringLiteral("  ");
    const QFont big = fontOf(34 * s, 800);
    // The name takes at most 70 % of the row, which leaves at least 30 % for the star count. With
    // `inner` at 756 the name is cut at about 529.
    const double headW = std::min(QFontMetricsF(big).horizontalAdvance(head), inner * 0.7);
    // The vault list and the model's galaxies are separate lists, so a vault past the end of the
    // model's list shows 0 stars.
    const int count = g < int(model.galaxies.size()) ? model.galaxies[std::size_t(g)].count : 0;
    QString stars = st._tr(QStringLiteral("tour_stars"), {{QStringLiteral("n"), aiFmt(count)}});
    // The day's count is looked up by the vault's count key, not its index; below 1 the "+n today"
    // part is left out.
    const qint64 today = st._today.byVault.value(vault.countKey);
    if (today >= 1)
        stars +=
            QStringLiteral(" · +") + aiFmt(double(today)) + u' ' + st._tr(QStringLiteral("today"));
    const double lineH = QFontMetricsF(big).lineSpacing();
    if (draw) {
        p.setFont(big);
        p.setPen(QColor::fromRgba(kWhite));
        p.drawText(QRectF(x, y, headW, lineH), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(big).elidedText(head, Qt::ElideRight, headW));
        p.setFont(fontOf(18 * s, 600));
        p.setPen(QColor::fromRgba(color));
        p.drawText(QRectF(x + headW, y, inner - headW, lineH), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(p.font()).elidedText(stars, Qt::ElideRight, inner - headW));
    }
    // The first row is one line of the big font, whether or not the smaller star count beside it
    // is drawn.
    y += lineH + 6 * s;
    // Each pair joins the text key of the label with the vault field that holds the value.
    for (const auto &[key, what] : {std::pair{"tour_what", "what"}, std::pair{"tour_how", "how"},
                                    std::pair{"tour_use", "use"}}) {
        const QString label = st._tr(QLatin1String(key)) + QStringLiteral("  ");
        const QFont bold = fontOf(18 * s, 700);
        const double lw = QFontMetricsF(bold).horizontalAdvance(label);
        if (draw) {
            p.setFont(bold);
            p.setPen(QColor::fromRgba(color));
            p.drawText(QPointF(x, y + QFontMetricsF(bold).ascent()), label);
        }
        // The value starts right of its label and wraps there in up to two lines. The floor of 10
        // keeps the wrap width positive when the label is as wide as the card.
        y += drawWrapped(p, vault.text(QLatin1String(what)), fontOf(18 * s, 400),
                         QColor::fromRgba(kText), QPointF(x + lw, y), std::max(10.0, inner - lw), 2,
                         draw);
        y += 4 * s;
    }
    return y;
}

// The note card's rows from `y` on (its galaxy, its title, and once the note is loaded its
// figures, snippet and first source); drawn when `draw`, else only measured. The y below them.
double noteCardRows(QPainter &p, VuridudGalaxyViewState &st, int star, double x, double y,
                    double inner, double s, bool draw)
{
    const aigalaxy::Model &model = *st._model;
    // `star` must be a valid slot of the model here; it indexes the galaxy and title lists without
    // a test.
    const std::size_t g = model.galaxyOf[std::size_t(star)];
    const aigalaxy::GalaxyVault &vault = vaultOf(st, int(g));
    const QRgb color = colorOf(st, int(g), kNoteFallback);
    QString head = vault.text(QStringLiteral("icon")) + u' ' + vault.text(QStringLiteral("name"));
    // The size test stands before the read of `levels`, so a slot that has no level is never
    // looked up. A level other than 0 adds the hub word after the galaxy's name.
    if (star < model.noteCount + aigalaxy::kSpareSlots && model.levels.size() > std::size_t(star) &&
        model.levels[std::size_t(star)] != 0)
        head += QStringLiteral(" · ") + st._tr(QStringLiteral("card_hub"));
    y += drawWrapped(p, head, fontOf(16 * s, 600), QColor::fromRgba(color), QPointF(x, y), inner, 1,
                     draw);
    y += 4 * s;
    y += drawWrapped(p, model.titles[std::size_t(star)], fontOf(28 * s, 800),
                     QColor::fromRgba(kWhite), QPointF(x, y), inner, 2, draw);
    // Until the note is loaded the card ends after its title. Since drawCardPanel() measures
    // afresh on each call, the card grows upwards by itself once `_note` is set.
    if (!st._note)
        return y;
    const aigalaxy::GalaxyNote &note = *st._note;
    std::vector<Kv> items;
    // The translator is passed as a callback, which lets noteCardItems() choose rows without
    // knowing the view state.
    for (const aigalaxy::CardItem &item :
         aigalaxy::noteCardItems(note, [&st](const QString &key) { return st._tr(key); }))
        items.push_back({item.label, item.value});
    y += 6 * s;
    double cx = x;
    const double rowH = QFontMetricsF(fontOf(16 * s, 700)).lineSpacing();
    for (const Kv &kv : items) {
        // Measured first without painting, because the row is chosen by the pair's width.
        const double w = drawKv(p, kv, color, cx, y, s, false);
        // A pair that would pass the right edge starts a new row, except when it is already first
        // on its row; an overlong pair would otherwise leave an empty row above it. With `inner`
        // 400 and s 1, a first pair of 150 puts the next at 172, and one of 240 would end at 412,
        // so it wraps.
        if (cx > x && cx + w > x + inner) {
            cx = x;
            y += rowH;
        }
        drawKv(p, kv, color, cx, y, s, draw);
        cx += w + 22 * s;
    }
    // The loop adds a row's height when it leaves the row, so the last row is added here. This
    // also happens when there are no pairs.
    y += rowH;
    const QString &snippet = note.snippet;
    // The test is for the gap: drawWrapped() alone would return 0 for an empty snippet, but the
    // 4·s above it would stay.
    if (!snippet.isEmpty()) {
        y += 4 * s;
        y += drawWrapped(p, snippet, fontOf(16 * s, 400), QColor::fromRgba(kSnippet), QPointF(x, y),
                         inner, 2, draw);
    }
    // The source line is limited to one line and cut with "…", label and all.
    if (note.hasSources) {
        const QString &label = note.firstSource;
        y += 4 * s;
        y += drawWrapped(p, st._tr(QStringLiteral("card_from")) + QStringLiteral(": ") + label,
                         fontOf(15 * s, 400), QColor::fromRgba(kText), QPointF(x, y), inner, 1,
                         draw);
    }
    return y;
}

// The galaxy or note card, `cardW` wide and centred above the bottom margin; its top (the
// bottom margin when no card shows).
double drawCardPanel(QPainter &p, VuridudGalaxyViewState &st, QSizeF size, double cardW,
                     double margin, double s)
{
    const double W = size.width();
    const double H = size.height();
    const int star = st.cardStar();
    const bool galaxyCard = st.card() == VuridudGalaxyViewState::Card::galaxy;
    const bool noteCard = st.card() == VuridudGalaxyViewState::Card::note;
    // overlays() compares the returned top with H − margin to learn whether a card is shown, so
    // this value doubles as the "no card" answer.
    if (!galaxyCard && !noteCard)
        return H - margin;
    const double pad = 22 * s;
    const double inner = cardW - 2 * pad;
    // Lays the card out from any top and returns its height. The rows move down from the given y
    // alone, so the height measured at top 0 also holds at the real top.
    const auto layoutCard = [&](bool draw, double top) {
        const double x = (W - cardW) / 2 + pad;
        const double y = galaxyCard ? galaxyCardRows(p, st, x, top + pad, inner, s, draw)
                                    : noteCardRows(p, st, star, x, top + pad, inner, s, draw);
        return y + pad - top;
    };
    // The card stands on the bottom margin, so its height must be known before its top; hence one
    // measuring pass and then one drawing pass.
    const double height = layoutCard(false, 0);
    const double top = H - margin - height;
    const QRectF rect((W - cardW) / 2, top, cardW, height);
    // A galaxy card names its galaxy directly; a note card takes the galaxy its star belongs to.
    const std::size_t g = galaxyCard ? std::size_t(st._cardGalaxy)
                                     : std::size_t(st._model->galaxyOf[std::size_t(star)]);
    // The frame and its ground go down before the rows, which would otherwise be covered by the 90
    // % opaque fill.
    drawCard(p, rect, colorOf(st, int(g), kNoteFallback), s);
    layoutCard(true, top);
    return top;
}

// The live feed's title and rows in `feedRect`, each row `rowH` high and `rowGap` apart.
void drawFeed(QPainter &p, VuridudGalaxyViewState &st, const QRectF &feedRect, double titleH,
              double rowH, double rowGap, double s)
{
    const double left = feedRect.left();
    const double feedW = feedRect.width();
    // Runs down the panel: the title's height first, then a row and a gap for each event.
    // overlays() computes the panel's height from the same steps, so the two must be changed
    // together.
    double y = feedRect.top();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kFeedDot));
    p.drawEllipse(QPointF(left + 7 * s, y + titleH / 2), 5 * s, 5 * s);
    p.setFont(fontOf(17 * s, 700));
    p.setPen(QColor::fromRgba(kText));
    p.drawText(QRectF(left + 20 * s, y, feedW - 20 * s, titleH), Qt::AlignLeft | Qt::AlignVCenter,
               st._tr(QStringLiteral("feed_title")));
    y += titleH;
    // The placeholder fills one row, matching the minimum of one row that overlays() reserves for
    // an empty feed.
    if (st._feed.empty()) {
        p.setFont(fontOf(15 * s, 400));
        p.setPen(withOpacity(kText, 0.7));
        p.drawText(QRectF(left, y, feedW, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(p.font()).elidedText(st._tr(QStringLiteral("feed_empty")),
                                                      Qt::ElideRight, feedW));
    }
    for (const aigalaxy::GalaxyEvent &event : st._feed) {
        // The event carries its vault as text; the index found for it gives both the vault and the
        // row's colour, with the grey fallback when it lies outside the list.
        const int g = st._galaxyIndex(event.vault.text());
        const aigalaxy::GalaxyVault &vault = vaultOf(st, g);
        const QRgb color = colorOf(st, g, kRowFallback);
        const QRectF row(left, y, feedW, rowH);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(kRowGround, 0.85));
        // The row's ground is drawn first and the 4·s colour strip over its left edge.
        p.drawRoundedRect(row, 8 * s, 8 * s);
        p.setBrush(QColor::fromRgba(color));
        p.drawRoundedRect(QRectF(left, y, 4 * s, rowH), 2 * s, 2 * s);
        double x = left + 14 * s;
        // Without a usable time nothing is drawn and x does not move, so the event's word starts
        // at the row's left inset.
        const QString hm = aigalaxy::feedTime(event.at.text());
        const QFont small = fontOf(14 * s, 500);
        if (!hm.isEmpty()) {
            p.setFont(small);
            p.setPen(withOpacity(kText, 0.7));
            p.drawText(QRectF(x, y, 60 * s, rowH), Qt::AlignLeft | Qt::AlignVCenter, hm);
            // x moves by the time's measured width, not by the 60·s of its rectangle, so the word
            // follows closely after a short time.
            x += QFontMetricsF(small).horizontalAdvance(hm) + 10 * s;
        }
        QString icon = vault.text(QStringLiteral("icon"));
        if (icon.isEmpty())
            icon = QStringLiteral("•");
        // The text key is built from the event's kind, so each kind needs its own "ev_" text.
        const QString word = icon + u' ' + st._tr(QStringLiteral("ev_") + event.kind.text());
        const QFont bold = fontOf(15 * s, 700);
        p.setFont(bold);
        p.setPen(QColor::fromRgba(color));
        // The word gets at most 40 % of the row, which keeps room for the title after it: 188 of a
        // 470 wide panel.
        const double ww = std::min(QFontMetricsF(bold).horizontalAdvance(word), feedW * 0.4);
        p.drawText(QRectF(x, y, ww, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(bold).elidedText(word, Qt::ElideRight, ww));
        x += ww + 8 * s;
        const QFont plain = fontOf(15 * s, 400);
        p.setFont(plain);
        p.setPen(QColor::fromRgba(kText));
        // What is left up to 10·s before the row's right edge. On a very narrow row this can be
        // zero or less, and the title is then left out.
        const double rest = left + feedW - 10 * s - x;
        if (rest > 0)
            p.drawText(QRectF(x, y, rest, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(plain).elidedText(event.title.text(), Qt::ElideRight, rest));
        y += rowH + rowGap;
    }
}

// The legend's three rows in `legend`, from `margin` on the left.
void drawLegend(QPainter &p, VuridudGalaxyViewState &st, const QRectF &legend, double margin,
                double lineH, double s)
{
    // overlays() measured the legend's width with this same font; a change of size or weight here
    // without one there would cut the texts or leave them loose.
    const QFont font = fontOf(14 * s, 400);
    const QFontMetricsF metrics(font);
    const double legendW = legend.width();
    double y = legend.top();
    for (const auto &[key, color] : kLegendRows) {
        // The dot takes the first 20·s of the row and the text the rest, the same 20·s that
        // overlays() adds to the text's width.
        const QPointF dot(margin + 6 * s, y + lineH / 2);
        QRadialGradient glow(dot, 8 * s);
        // The gradient's radius equals the circle's, so the glow reaches zero opacity right at the
        // edge. The outer stop keeps the same colour, so just the opacity falls.
        glow.setColorAt(0, QColor::fromRgba(color));
        glow.setColorAt(1, withOpacity(color, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(dot, 8 * s, 8 * s);
        p.setFont(font);
        p.setPen(withOpacity(kText, 0.85));
        p.drawText(
            QRectF(margin + 20 * s, y, legendW - 20 * s, lineH), Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(st._tr(QLatin1String(key)), Qt::ElideRight, legendW - 20 * s));
        y += lineH;
    }
}

// The birth banner's pill, centred below `below` (and at least 150·s from the top).
void drawBanner(QPainter &p, VuridudGalaxyViewState &st, double W, double margin, double below,
                double s)
{
    // The caller must have checked that a banner is set, since it is dereferenced here without a
    // test.
    const aigalaxy::GalaxyEvent &event = *st._banner;
    const int g = st._galaxyIndex(event.vault.text());
    const aigalaxy::GalaxyVault &vault = vaultOf(st, g);
    const QString text = QStringLiteral("✦ ") + st._tr(QStringLiteral("birth")) +
                         QStringLiteral(" · ") + vault.text(QStringLiteral("icon")) + u' ' +
                         vault.text(QStringLiteral("name")) + QStringLiteral(" · ") +
                         event.title.text();
    const QFont font = fontOf(20 * s, 700);
    const QFontMetricsF metrics(font);
    // Both side margins and 20·s of padding at each end are taken off before the text is cut, so
    // the finished pill never passes the margins.
    const double maxW = W - 2 * margin - 40 * s;
    const QString shown = metrics.elidedText(text, Qt::ElideRight, maxW);
    // The pill is sized from the cut text, so a short message gets a short pill.
    const double w = metrics.horizontalAdvance(shown) + 40 * s;
    const double h = metrics.height() + 18 * s;
    // The lower of the two positions wins. With s 1, a bar ending at 110 leaves the pill at 150,
    // and a bar of more rows ending at 200 pushes it to 212.
    const QRectF pill((W - w) / 2, std::max(150 * s, below + 12 * s), w, h);
    p.setBrush(withOpacity(kBannerGround, 0.9));
    p.setPen(QPen(QColor::fromRgba(colorOf(st, g, kBannerFallback)), 1.5 * s));
    p.drawRoundedRect(pill, h / 2, h / 2);
    p.setFont(font);
    p.setPen(QColor::fromRgba(kWhite));
    p.drawText(pill, Qt::AlignCenter, shown);
}

using TopBar = VuridudGalaxyView::TopBar;

// The back button (when the host can close the view) and the emblem, on the bar's first row.
std::vector<BarBlock> leadBlocks(const VuridudGalaxyViewState &st, const VaduHost &host, double s,
                                 qreal dpr, QList<AiHitArea> &hits)
{
    std::vector<BarBlock> lead;
    // Without a close callback there is no back button and the emblem comes first; Escape follows
    // the same condition in the constructor.
    if (host.close) {
        const double d = 52 * s;
        const QString backTip = aiTr(aiKitTexts(), st._lang(), QStringLiteral("back"));
        // A pointer, so that the block does not copy the whole host. The host is the view's member
        // and outlives the painting.
        const VaduHost *shown = &host;
        lead.push_back({d, d,
                        [=, &hits](QPainter &painter, QPointF at) {
                            const QRectF r(at, QSizeF(d, d));
                            painter.setPen(QPen(withOpacity(kWhite, 0.28), 1.2 * s));
                            painter.setBrush(withOpacity(kButtonGround, 0.7));
                            painter.drawEllipse(r);
                            drawIcon(painter, QStringLiteral("arrow_back"), r, 0.5, kWhite, dpr);
                            // The hit area is added while painting, because the button's rectangle
                            // is not known until layBar() has placed the block.
                            hits.append({r, shown->close, backTip});
                        },
                        true});
    }
    {
        // The emblem is decoration and adds no hit area.
        const double d = 56 * s;
        lead.push_back({d, d,
                        [=](QPainter &painter, QPointF at) {
                            const QRectF r(at, QSizeF(d, d));
                            painter.setPen(Qt::NoPen);
                            painter.setBrush(QColor::fromRgba(kViolet));
                            painter.drawEllipse(r);
                            drawIcon(painter, QStringLiteral("psychology"), r, 0.58, kWhite, dpr);
                        },
                        true});
    }
    return lead;
}

// The title and tagline: they take what the row leaves, cut with "…".
struct TitleBlock {
    // The natural width is the wider of title and tagline, with 2 px spare so that text measured
    // at exactly its own width is not cut. The height is both lines and the 2·s between them.
    TitleBlock(const VuridudGalaxyViewState &st, const QString &title, double s)
        : title(title), titleFont(fontOf(30 * s, 800)), tagFont(fontOf(16 * s, 400)),
          tagline(st._tr(QStringLiteral("tagline"))), tm(titleFont), gm(tagFont),
          natural(std::max(tm.horizontalAdvance(title), gm.horizontalAdvance(tagline)) + 2),
          height(tm.height() + 2 * s + gm.height()), s(s)
    {
    }

    // The block `width` wide.
    [[nodiscard]] BarBlock block(double width) const
    {
        // The fonts, texts and metrics are copied into the paint function, so the block does not
        // depend on the TitleBlock that made it.
        return BarBlock{
            width, height,
            [width, title = title, titleFont = titleFont, tagFont = tagFont, tagline = tagline,
             tm = tm, gm = gm, s = s](QPainter &painter, QPointF at) {
                painter.setFont(titleFont);
                painter.setPen(QColor::fromRgba(kWhite));
                // Elided at the block's width, which layBar() may have made smaller than the
                // natural one.
                painter.drawText(QPointF(at.x(), at.y() + tm.ascent()),
                                 tm.elidedText(title, Qt::ElideRight, width));
                painter.setFont(tagFont);
                painter.setPen(QColor::fromRgba(kStatus));
                painter.drawText(QPointF(at.x(), at.y() + tm.height() + 2 * s + gm.ascent()),
                                 gm.elidedText(tagline, Qt::ElideRight, width));
            },
            true};
    }

    // The order of these members matters: they are initialised in this order, the metrics need the
    // fonts, and the natural width and height need the metrics and the tagline.
    QString title;
    QFont titleFont;
    QFont tagFont;
    QString tagline;
    QFontMetricsF tm;
    QFontMetricsF gm;
    double natural;
    double height;
    double s;
};

// Today's pill and, with a model, the counters below it (written to `top` as drawn).
BarBlock todayBlock(const VuridudGalaxyViewState &st, TopBar &top, double s, double innerW,
                    qreal dpr)
{
    const QFont number = fontOf(30 * s, 800);
    const QFont label = fontOf(15 * s, 500);
    const QFont countsFont = fontOf(14 * s, 500);
    const QFontMetricsF nm(number);
    const QFontMetricsF lm(label);
    const QFontMetricsF cm(countsFont);
    const QString todayLabel = st._tr(QStringLiteral("today"));
    const double icon = 22 * s;
    const double pillH = nm.height() + 8 * s;
    // The pill from left to right: inset, star, gap, number, gap, word, inset. With s 1, a number
    // 40 wide and a word 50 wide this is 16 + 22 + 8 + 40 + 8 + 50 + 18 = 162.
    const double pillW = 16 * s + icon + 8 * s + nm.horizontalAdvance(top.today) + 8 * s +
                         lm.horizontalAdvance(todayLabel) + 18 * s;
    // The counters stand 4·s in from the pill's left edge.
    const double countsW = top.counts.isEmpty() ? 0 : 4 * s + cm.horizontalAdvance(top.counts) + 2;
    // Wide enough for the pill and the counters, yet never wider than the bar's inside; on a
    // narrow screen the texts are cut instead.
    const double width = std::min(std::max(pillW, countsW), innerW);
    const double height = pillH + (top.counts.isEmpty() ? 0 : 6 * s + cm.height());
    // The function below captures `top` by value, a copy taken at this moment. The counters' text
    // as shown has to reach the caller's object, so it is written through this pointer.
    TopBar *shown = &top;
    return {width, height, [=](QPainter &painter, QPointF at) {
                // The pill keeps its own width when wider counters have widened the block.
                const QRectF pill(at, QSizeF(std::min(pillW, width), pillH));
                painter.setPen(QPen(withOpacity(kAmberLine, 0.75), 1.5 * s));
                painter.setBrush(withOpacity(kButtonGround, 0.85));
                painter.drawRoundedRect(pill, pillH / 2, pillH / 2);
                const QRectF star(pill.left() + 16 * s, pill.center().y() - icon / 2, icon, icon);
                drawIcon(painter, QStringLiteral("star"), star, 1, kAmber, dpr);
                double x = star.right() + 8 * s;
                painter.setFont(number);
                painter.setPen(QColor::fromRgba(kAmber));
                // Centres the number by its ascent and descent: with 30 and 8 the baseline lies 11
                // below the pill's centre. The smaller word stands on the same baseline.
                const double baseline = pill.center().y() + nm.ascent() / 2 - nm.descent() / 2;
                painter.drawText(QPointF(x, baseline), top.today);
                x += nm.horizontalAdvance(top.today) + 8 * s;
                painter.setFont(label);
                painter.setPen(QColor::fromRgba(kText));
                // The right inset is 12·s here against 18·s in the pill's width, so at full width
                // the word has 6·s to spare and is not cut.
                const double rest = pill.right() - 12 * s - x;
                if (rest > 0)
                    painter.drawText(QPointF(x, baseline),
                                     lm.elidedText(todayLabel, Qt::ElideRight, rest));
                if (!top.counts.isEmpty()) {
                    painter.setFont(countsFont);
                    painter.setPen(withOpacity(kText, 0.8));
                    // Keeps the text really drawn, after any cut, beside the full text in
                    // `counts`.
                    shown->countsShown = cm.elidedText(top.counts, Qt::ElideRight, width - 4 * s);
                    painter.drawText(QPointF(at.x() + 4 * s, pill.bottom() + 6 * s + cm.ascent()),
                                     shown->countsShown);
                }
            }};
}

// The right column: clock, live state and (when the host offers them) the language pills,
// whose labels go to `top`.
BarBlock rightBlock(const VuridudGalaxyViewState &st, TopBar &top, AiClockText *clock,
                    const VaduHost &host, double s, double innerW, QList<AiHitArea> &hits)
{
    const QSizeF clockSize = clock->size();
    const QFont liveFont = fontOf(15 * s, 600);
    const QFontMetricsF lm(liveFont);
    const double dot = 10 * s;
    // The dot, a gap and the live text, with 2 px spare against cutting at the exact width.
    const double liveW = dot + 8 * s + lm.horizontalAdvance(top.live) + 2;
    const double pillW = 50 * s;
    const double pillH = 32 * s;
    const double pillGap = 8 * s;
    const bool pills = bool(host.onLang);
    // Four pills of 50·s and three gaps of 8·s, 224·s in all. The painting loop draws one pill for
    // each entry of kPillCodes, so these counts have to follow that list.
    const double pillsW = pills ? 4 * pillW + 3 * pillGap : 0;
    // The widest of clock, live line and pills sets the column's width, capped at the bar's
    // inside. The blocks of the column are then aligned to its right edge.
    const double width =
        std::min(std::max({clockSize.width(), std::min(liveW, innerW), pillsW}), innerW);
    const double height = clockSize.height() + 4 * s + lm.height() + (pills ? 10 * s + pillH : 0);
    const QString mine = st._lang();
    // The labels are entered while the block is built, not while it paints, so `top` has them even
    // before drawing. `selected` is left as it was when no code equals the current language.
    if (pills) {
        for (const char *code : VuridudGalaxyView::kPillCodes) {
            const QString label = QString::fromLatin1(code).toUpper();
            top.pills.append(label);
            if (QLatin1String(code) == mine)
                top.selected = label;
        }
    }
    const VaduHost *shown = &host;
    return {width, height, [=, &hits](QPainter &painter, QPointF at) {
                // Everything in the column is placed back from this right edge, so clock, live
                // line and pills end flush whatever their widths.
                const double rx = at.x() + width;
                clock->paint(painter, QPointF(rx - clockSize.width(), at.y()));
                double y = at.y() + clockSize.height() + 4 * s;
                // A live text longer than the column is cut to the column's width, less the dot
                // and its gap.
                const double shownLive = std::min(liveW, width);
                const double lx = rx - shownLive;
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor::fromRgba(top.liveColor));
                painter.drawEllipse(QRectF(lx, y + lm.height() / 2 - dot / 2, dot, dot));
                painter.setFont(liveFont);
                painter.setPen(QColor::fromRgba(kText));
                painter.drawText(QPointF(lx + dot + 8 * s, y + lm.ascent()),
                                 lm.elidedText(top.live, Qt::ElideRight, shownLive - dot - 8 * s));
                y += lm.height();
                if (!pills)
                    return;
                y += 10 * s;
                const QFont pillFont = fontOf(15 * s, 700);
                // Starts the row so that its last pill ends at the right edge, in step with the
                // width computed above.
                double x = rx - pillsW;
                for (const char *code : VuridudGalaxyView::kPillCodes) {
                    const QString value = QString::fromLatin1(code);
                    const QString label = value.toUpper();
                    const QRectF r(x, y, pillW, pillH);
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(value == mine ? QColor::fromRgba(kViolet)
                                                   : withOpacity(kPillOff, 0.8));
                    painter.drawRoundedRect(r, pillH / 2, pillH / 2);
                    painter.setFont(pillFont);
                    painter.setPen(QColor::fromRgba(kWhite));
                    painter.drawText(r, Qt::AlignCenter, label);
                    // The callback is copied into the tap action, which runs after the painting,
                    // so the action does not reach back to the host through the pointer.
                    const auto onLang = shown->onLang;
                    hits.append({r, [onLang, value] { onLang(value); }, label});
                    x += pillW + pillGap;
                }
            }};
}

// The bar's blocks on their rows, each row's top and the bar's bottom.
struct BarRows {
    struct Placed {
        BarBlock block;
        double x;
        int row;
    };
    // x is measured from the bar's left padding, which paintTop() adds, and `row` is 0 to 2, an
    // index into both arrays below.
    std::vector<Placed> placed;
    std::array<double, 3> rowH{0, 0, 0};
    std::array<double, 3> rowTop{0, 0, 0};
    double bottom = 0;
};

// Rows: everything on one when it fits; else the clock column beside the title and today's
// pill below; on a narrow screen the title alone, then today's pill and the clock column.
BarRows layBar(const std::vector<BarBlock> &lead, double leadW, const TitleBlock &title,
               const BarBlock &today, const BarBlock &right, double innerW, double gap, double s)
{
    const double titleNatural = title.natural;
    // The title may be cut down to 220·s before the bar breaks into more rows; a title naturally
    // shorter than that needs just its own width.
    const double minTitle = std::min(titleNatural, 220 * s);
    BarRows rows;
    std::vector<BarRows::Placed> &placed = rows.placed;
    // Puts the lead blocks on the first row and returns the x after them, gap included, which is
    // where the title starts.
    const auto placeLead = [&] {
        double x = 0;
        for (const BarBlock &b : lead) {
            placed.push_back({b, x, 0});
            x += b.width + gap;
        }
        return x;
    };
    // What is left for the title with everything on one row. `leadW` already holds a gap after
    // each lead block. With s 1, a bar inside of 1872, a lead of 136, today's block 200 and the
    // right column 230, this is 1872 − 136 − 200 − 14 − 230 − 14 = 1278.
    const double oneRowRest = innerW - leadW - today.width - gap - right.width - gap;
    // The same without today's block. With the numbers above but an inside of 552, one row leaves
    // −42 and this leaves 172, both under 220, so a long title gets the first row to itself.
    const double twoRowRest = innerW - leadW - right.width - gap;
    if (oneRowRest >= minTitle) {
        const double x = placeLead();
        // The title takes no more than its natural width, so today's block follows right after it
        // and the free space lies before the right column.
        const double titleW = std::min(titleNatural, oneRowRest);
        placed.push_back({title.block(titleW), x, 0});
        placed.push_back({today, x + titleW + gap, 0});
        placed.push_back({right, innerW - right.width, 0});
    } else if (twoRowRest >= minTitle) {
        const double x = placeLead();
        placed.push_back({title.block(std::min(titleNatural, twoRowRest)), x, 0});
        placed.push_back({right, innerW - right.width, 0});
        placed.push_back({today, 0, 1});
    } else {
        const double x = placeLead();
        // The floor of 0 keeps the width from going negative when the lead alone fills the bar.
        placed.push_back({title.block(std::max(0.0, innerW - x)), x, 0});
        placed.push_back({today, 0, 1});
        // Today's block and the right column share the second row if they fit, as 200 + 14 + 230 =
        // 444 does in 552; otherwise the column goes to a third row.
        if (today.width + gap + right.width <= innerW)
            placed.push_back({right, innerW - right.width, 1});
        else
            placed.push_back({right, innerW - right.width, 2});
    }
    std::array<double, 3> &rowH = rows.rowH;
    // Each row is as high as its tallest block; a row without blocks keeps height 0, which marks
    // it as unused below.
    for (const BarRows::Placed &at : placed)
        rowH[std::size_t(at.row)] = std::max(rowH[std::size_t(at.row)], at.block.height);
    const double rowGap = 12 * s;
    std::array<double, 3> &rowTop = rows.rowTop;
    // The first row starts 20·s from the top. A later row adds the gap only when it is used: with
    // s 1 and heights 90, 60 and 0 the tops are 20, 122 and 182.
    rowTop = {20 * s, 0, 0};
    for (std::size_t r = 1; r < rowTop.size(); ++r)
        rowTop[r] = rowTop[r - 1] + rowH[r - 1] + (rowH[r] > 0 ? rowGap : 0);
    // The third row is filled only after the second, so the last row with a height gives the
    // number of rows. For heights 90, 60 and 0 the bottom is 122 + 60 + 16 = 198.
    const int count = rowH[2] > 0 ? 3 : rowH[1] > 0 ? 2 : 1;
    rows.bottom = rowTop[std::size_t(count - 1)] + rowH[std::size_t(count - 1)] + 16 * s;
    return rows;
}

// A shade behind the bar, fading out below it.
void paintBarShade(QPainter &p, double width, double bottom, double s)
{
    QLinearGradient shade(QPointF(0, 0), QPointF(0, bottom + 40 * s));
    shade.setColorAt(0, withOpacity(kBarShade, 0.85));
    // The middle stop lies exactly at the bar's bottom: for a bottom of 160 and s 1 it is 160 /
    // 200 = 0.8. Behind the bar the shade thins from 85 % to 55 %, then falls to nothing over the
    // last 40·s.
    shade.setColorAt(bottom / (bottom + 40 * s), withOpacity(kBarShade, 0.55));
    shade.setColorAt(1, withOpacity(kBarShade, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRect(QRectF(0, 0, width, bottom + 40 * s));
}

} // namespace ai_galaxy_view

using namespace aigalaxy;

VuridudGalaxyView::VuridudGalaxyView(AiScreenSource *source, QString lang, VaduHost host,
                                     QWidget *parent)
    : QWidget(parent), m_surface(new AiViewSurface(this)), m_host(std::move(host))
{
    setObjectName(QStringLiteral("vuridud-galaxy-view"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_surface);
    // The state is made before the clock, painter and input callbacks are set, since all of them
    // use it. The surface is its parent, so it is deleted with the surface.
    m_state = new VuridudGalaxyViewState(source, std::move(lang), m_surface);
    m_surface->setClock(&m_state->clock());
    m_surface->setPainter([this](AiCanvas &canvas, QSizeF size) { paint(canvas, size); });
    // The surface is the connection's context, so no repaint is asked of it once it is being
    // destroyed.
    connect(m_state, &VuridudGalaxyViewState::changed, m_surface,
            [surface = m_surface] { surface->update(); });
    m_surface->onWheel = [this](double dy, QPointF) { m_state->_onWheel(dy); };
    m_surface->onTap = [this](QPointF pos) {
        // The top bar takes its own taps (its buttons are hit areas); the rest of it is no sky.
        if (m_top.rect.contains(pos))
            return;
        // The pick uses the star positions kept from the last painted frame, so it matches what is
        // on the screen. Before there is paint data, as while loading, the tap counts as one on no
        // star.
        const int star = m_state->_paintData ? m_state->_paintData->pick(pos) : -1;
        m_state->_pick(star);
    };
    m_surface->onScaleStart = [this](QPointF, int) { m_state->_onScaleStart(); };
    m_surface->onScaleUpdate = [this](const AiScaleUpdate &update) {
        m_state->_onScaleUpdate(update);
    };
    m_surface->onScaleEnd = [this] { m_state->_onScaleEnd(); };
    m_surface->onKey = [this](QKeyEvent *event) {
        // Escape is taken only when the host can close the view; in every other case the key is
        // reported as not handled.
        if (event->key() != Qt::Key_Escape || !m_host.close)
            return false;
        m_host.close();
        return true;
    };
    // Started last, when the painter, the callbacks and the repaint connection are in place, so no
    // change is missed.
    m_state->start();
}

VuridudGalaxyView::~VuridudGalaxyView()
{
    // Closed here because the child widgets, and the state with them, are deleted after this body;
    // the surface is still whole while the state shuts down.
    m_state->close();
}

void VuridudGalaxyView::paint(AiCanvas &canvas, QSizeF size)
{
    using namespace ai_galaxy_view;
    // The state gets the size before anything is drawn, so this frame already works with it.
    m_state->setViewSize(size);
    // The tap areas belong to one frame: they are dropped here and added again by paintTop(), at
    // the places the bar has now.
    m_surface->clearHitAreas();
    // The galaxy's own ground, over the surface's.
    canvas.begin(size, canvas.dpr(), AiCanvas::premultiplied(kGround));
    const double s = AiViewSurface::scaleFactorFor(size);
    // Both the model and its buffers are needed for a frame. Until then the error text is shown if
    // there is one, else the loading text.
    if (!m_state->_model || !m_state->_paintData) {
        QPainter &p = canvas.painter();
        const QString text =
            m_state->_error.isEmpty() ? m_state->_tr(QStringLiteral("loading")) : m_state->_error;
        p.setFont(fontOf(22 * s, 400));
        p.setPen(QColor::fromRgba(kStatus));
        p.drawText(QRectF(QPointF(24 * s, 0), QSizeF(size.width() - 48 * s, size.height())),
                   Qt::AlignCenter | Qt::TextWordWrap, text);
    } else {
        // The frame's pass shares its bands with a second core where there is one.
        canvas.setPassThreads(QThread::idealThreadCount() > 1 ? 2 : 1);
        // The galaxy goes first and the overlays over it; both draw into the same canvas.
        paintGalaxy(canvas, size, *m_state, *m_state->_paintData, m_state->clock().quality());
        overlays(canvas.painter(), size);
    }
    // The bar comes last, above everything, and is drawn in the loading and error states too, so
    // the back button works there as well.
    paintTop(canvas, size, s);
}

void VuridudGalaxyView::paintTop(AiCanvas &canvas, QSizeF size, double s)
{
    using namespace ai_galaxy_view;
    VuridudGalaxyViewState &st = *m_state;
    QPainter &p = canvas.painter();
    const qreal dpr = canvas.dpr();
    // The hint, pen, brush and font set by the bar's blocks are undone by the restore below.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The clock text is kept between frames and made anew only when the scale changes, because its
    // font size is fixed when it is made.
    if (!m_clock || m_clockScale != s) {
        delete m_clock;
        m_clock = new AiClockText(AiTextStyle{34 * s, QColor::fromRgba(kWhite), 700}, true, this);
        m_clockScale = s;
    }
    // Built afresh on each frame and moved into `m_top` when complete, so `m_top` describes the
    // last painted bar.
    TopBar top;
    top.back = bool(m_host.close);
    top.title = st._tr(QStringLiteral("title"));
    top.today = st._todayText();
    top.counts = st._countsText();
    top.clock = m_clock->text();
    top.live = st._liveText();
    top.liveColor = st._liveColor();
    // Filled by the blocks as they paint; the list must outlive the painting loop, as the blocks
    // refer to it.
    QList<AiHitArea> hits;

    const double pad = 24 * s;
    const double gap = 14 * s;
    const double innerW = std::max(0.0, size.width() - 2 * pad);

    const std::vector<BarBlock> lead = leadBlocks(st, m_host, s, dpr, hits);
    double leadW = 0;
    // Each lead block counts with the gap after it, which layBar() relies on in its sums.
    for (const BarBlock &b : lead)
        leadW += b.width + gap;
    const TitleBlock title(st, top.title, s);
    const BarBlock today = todayBlock(st, top, s, innerW, dpr);
    const BarBlock right = rightBlock(st, top, m_clock, m_host, s, innerW, hits);
    const BarRows rows = layBar(lead, leadW, title, today, right, innerW, gap, s);
    // Spans the full width, so the tap handler also ignores taps between the bar's blocks.
    top.rect = QRectF(0, 0, size.width(), rows.bottom);

    paintBarShade(p, size.width(), rows.bottom, s);
    for (const BarRows::Placed &at : rows.placed) {
        const std::size_t r = std::size_t(at.row);
        // The lead's discs and the title stand centred on the first row; the columns at its top.
        const double lift = at.block.centred ? (rows.rowH[r] - at.block.height) / 2 : 0;
        // A block of the height of its row stays at the row's top; a 56 high disc in a row of 90
        // moves down by 17.
        const double y = rows.rowTop[r] + std::max(0.0, lift);
        at.block.paint(p, QPointF(pad + at.x, y));
    }
    p.restore();
    // Moved only after the painting, since the blocks still write to `top` through a pointer until
    // then.
    m_top = std::move(top);
    for (AiHitArea &hit : hits)
        m_surface->addHitArea(std::move(hit));
}

void VuridudGalaxyView::overlays(QPainter &p, QSizeF size)
{
    using namespace ai_galaxy_view;
    VuridudGalaxyViewState &st = *m_state;
    // The overlays scale by the height alone: 1080 gives 1, 720 gives about 0.67, 400 is held at
    // 0.5 and 2160 at 1.6. The top bar has its own factor from the surface.
    const double s = aiClamp(size.height() / 1080, 0.5, 1.6);
    const double margin = 28 * s;
    const double W = size.width();
    const double H = size.height();
    p.setRenderHint(QPainter::Antialiasing, true);

    // Where the panels go: side by side when they fit, else the feed above the card.
    const double cardW = std::min(800 * s, W - 2 * margin);
    const double feedW = std::min(470 * s, W - 2 * margin);
    // The card is centred, so a feed's width must be free on both sides of it. With s 1 this needs
    // 800 + 940 + 112 = 1852: a width of 1920 passes, one of 1600 does not.
    const bool wide = W >= cardW + 2 * feedW + 4 * margin;
    // Drawn first because the places of the feed and the legend follow from its top.
    const double cardTop = drawCardPanel(p, st, size, cardW, margin, s);

    // The live feed panel.
    const double rowH = 40 * s;
    const double rowGap = 6 * s;
    const double titleH = 30 * s;
    // An empty feed still counts one row for its placeholder. With s 1 and three events this is 30
    // + 3 · 46 = 168.
    const double feedH = titleH + std::max<int>(1, int(st._feed.size())) * (rowH + rowGap);
    const bool cardShown = cardTop < H - margin;
    // The panel stands at the bottom right, or 14·s above the card when the card leaves no room
    // beside it.
    const QRectF feedRect(W - margin - feedW,
                          (wide || !cardShown ? H - margin : cardTop - 14 * s) - feedH, feedW,
                          feedH);
    drawFeed(p, st, feedRect, titleH, rowH, rowGap, s);

    // The legend, bottom left (above the card when the card takes the bottom), where it
    // meets neither the card nor the feed panel.
    {
        const QFontMetricsF metrics(fontOf(14 * s, 400));
        const double lineH = 24 * s;
        double textW = 0;
        for (const auto &[key, color] : kLegendRows)
            textW = std::max(textW, metrics.horizontalAdvance(st._tr(QLatin1String(key))));
        // The text's width is capped so that the legend, with the 20·s for its dot, stays within
        // both margins.
        const double legendW = std::min(textW, W - 2 * margin - 20 * s) + 20 * s;
        const double cardLeft = (W - cardW) / 2;
        // Beside a centred card the legend needs 10·s of space to the card's left edge; otherwise
        // it goes above the card.
        const bool besideCard = !cardShown || margin + legendW <= cardLeft - 10 * s;
        const double bottom = besideCard ? H - margin : cardTop - 14 * s;
        const QRectF legend(margin, bottom - 3 * lineH, legendW, 3 * lineH);
        // The feed's rectangle is widened by 10·s to the left for the test, so the legend is left
        // out when it would merely come close.
        if (!legend.intersects(feedRect.adjusted(-10 * s, 0, 0, 0)))
            drawLegend(p, st, legend, margin, lineH, s);
    }

    // The birth banner, below the top bar however many rows it took.
    if (st._banner)
        drawBanner(p, st, W, margin, m_top.rect.bottom(), s);
}

bool VuridudGalaxyView::showLook(const QString &look)
{
    if (look != u"star" && look != u"galaxy")
        return false;
    // Needs a model when it runs, which both uses below see to: one tests for it, the other waits
    // for the signal. It chooses the galaxy with the most notes.
    const auto apply = [state = m_state, look] {
        const aigalaxy::Model &model = *state->_model;
        std::vector<int> notes(model.galaxies.size(), 0);
        // Counts the first `noteCount` slots, so the spare slots do not weigh in. The index test
        // skips a note whose galaxy is not in the list.
        for (int j = 0; j < model.noteCount; ++j) {
            if (const std::size_t g = model.galaxyOf[std::size_t(j)]; g < notes.size())
                ++notes[g];
        }
        // With no galaxies there is no largest element to point at, so the look does nothing.
        if (notes.empty())
            return;
        // On a tie the galaxy with the lowest index wins, as max_element() returns the first
        // largest. Counts 3, 7 and 7 give galaxy 1.
        const int galaxy = int(std::max_element(notes.begin(), notes.end()) - notes.begin());
        if (look == u"star") {
            state->_pick(state->_pickShowcaseStar(galaxy));
            return;
        }
        aigalaxy::Shot shot;
        shot.kind = QStringLiteral("galaxy");
        shot.galaxy = galaxy;
        state->_startShot(shot);
    };
    // With no model yet the look waits for the first install and applies once; later installs do
    // not repeat it.
    if (m_state->_model)
        apply();
    else
        connect(m_state, &VuridudGalaxyViewState::modelInstalled, m_state, apply,
                Qt::SingleShotConnection);
    // True means that the look is known, not that it is already on the screen.
    return true;
}

QWidget *vaduGalaxyView(AiScreenSource *source, const QString &lang, const VaduHost &host,
                        QWidget *parent)
{
    return new VuridudGalaxyView(source, lang, host, parent);
}

// Tries the two view types in turn; qobject_cast gives null for another type or a null view, and
// the answer is then false.
bool vaduAiLook(QWidget *view, const QString &look)
{
    if (auto *galaxy = qobject_cast<VuridudGalaxyView *>(view))
        return galaxy->showLook(look);
    if (auto *graph = qobject_cast<VuridudGraphView *>(view))
        return graph->showLook(look);
    return false;
}
