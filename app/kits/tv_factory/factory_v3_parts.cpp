// The factory V3 view's shared builders: process colours, glyphs, hours, the live texts and the
// clock chip, and the stage progress blocks with their live totals.
#include "core/json_read.h"
#include "kits/tv_factory/factory_style.h"
#include "kits/tv_factory/factory_v3_view.h"

#include <QPainter>

#include <cmath>

namespace fv3_parts {

using factory_style::factory_v3_parts::kAmberBg;
using factory_style::factory_v3_parts::kAmberInk;
using factory_style::factory_v3_parts::kBlue;
using factory_style::factory_v3_parts::kGreenDark;
using factory_style::factory_v3_parts::kMuted;
using factory_style::factory_v3_parts::kNavy;
using factory_style::factory_v3_parts::kRedDarkFill;
using factory_style::factory_v3_parts::kRedDarkText;
using factory_style::factory_v3_parts::kRedLight;

/// A bar with fully rounded ends over a faint track, filled to a share in 0..1.
class StBar final : public V2Item {
public:
    // The width stays 0 until a layout calls resize; just the height is settled here. The share is
    // clamped, so a caller may pass 1.2 and get a full bar.
    StBar(double share, qreal height, QColor track, QColor fill)
        : m_share(std::clamp(share, 0.0, 1.0)), m_track(std::move(track)), m_fill(std::move(fill))
    {
        setObjectName(QStringLiteral("fv3-st-bar"));
        setSize({0, height});
    }
    [[nodiscard]] double share() const { return m_share; }
    [[nodiscard]] QColor fill() const { return m_fill; }
    /// Fills to another share or colour; repaints only when either changed.
    void set(double share, QColor fill)
    {
        share = std::clamp(share, 0.0, 1.0);
        if (share == m_share && fill == m_fill)
            return;
        if (fill != m_fill) {
            // A new colour touches the whole filled stretch, so the full bar repaints and the
            // narrow update below is skipped.
            m_fill = std::move(fill);
            m_share = share;
            update();
            return;
        }
        // Only the stretch the fill's rounded end moved over repaints.
        const qreal w = m_size.width();
        const qreal r = m_size.height() / 2;
        // Both ends are worked out from the old and new share, so m_share may change only after
        // them. The left edge backs off by the rounded end's full width, 2r, and both sides get a
        // pixel for antialiasing. A bar 100 wide and 8 high going from 0.5 to 0.6 repaints from 50
        // - 8 - 1 = 41 to 60 + 1 = 61.
        const qreal from = std::min(m_share, share) * w - 2 * r - 1;
        const qreal to = std::max(m_share, share) * w + 1;
        m_share = share;
        update(QRectF(from, 0, to - from, m_size.height()));
    }
    // The height from the constructor is kept; the height a layout asks for is ignored.
    void resize(QSizeF size) override { setSize({size.width(), m_size.height()}); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        const qreal r = m_size.height() / 2;
        painter->setBrush(m_track);
        painter->drawRoundedRect(QRectF(QPointF(), m_size), r, r);
        // At a share of 0 just the track is drawn.
        if (m_share > 0) {
            painter->setBrush(m_fill);
            painter->drawRoundedRect(QRectF(0, 0, m_size.width() * m_share, m_size.height()), r, r);
        }
    }

private:
    double m_share;
    QColor m_track;
    QColor m_fill;
};

/// Elements spread over the width with equal space between them.
class Spread final : public V2Item {
public:
    // Takes the elements as its children. The height is that of the tallest one, and the natural
    // width is their plain sum with no gaps, so gaps appear only when the layout gives more room
    // than that.
    explicit Spread(QList<V2Item *> items) : m_items(std::move(items))
    {
        qreal height = 0;
        for (V2Item *item : m_items) {
            item->setParentItem(this);
            height = std::max(height, item->size().height());
        }
        m_natural = sumOfNatural();
        setSize({m_natural, height});
    }
    /// Spreads the elements again over the same width after their natural widths changed.
    void refit()
    {
        // The sum is cached, and resize works out gaps and shrinking from it, so it must be
        // renewed first.
        m_natural = sumOfNatural();
        resize(m_size);
    }
    [[nodiscard]] qreal naturalWidth() const override { return m_natural; }
    void resize(QSizeF size) override
    {
        setSize({size.width(), m_size.height()});
        // Natural widths of 100, 60 and 40 in a width of 260 leave 60 free, so the gap is 30 and
        // the elements start at 0, 130 and 220. In a width of 150 nothing is free: the gap is 0
        // and the widths shrink by 0.75 to 75, 45 and 30.
        const qreal free = std::max(0.0, size.width() - m_natural);
        // A lone element stands at the left with no gap; the check also avoids dividing by zero.
        const qreal gap = m_items.size() > 1 ? free / qreal(m_items.size() - 1) : 0;
        qreal x = 0;
        // The share is capped at 1, so extra room goes into the gaps and not into wider elements.
        // The lower bound of 1.0 keeps a natural width of 0 from being a divisor.
        const qreal share =
            m_items.isEmpty() ? 0 : std::min(1.0, size.width() / std::max(1.0, m_natural));
        for (V2Item *item : m_items) {
            const qreal w = item->naturalWidth() * share;
            item->resize({w, item->size().height()});
            item->setPos(x, (m_size.height() - item->size().height()) / 2);
            x += w + gap;
        }
    }

private:
    [[nodiscard]] qreal sumOfNatural() const
    {
        qreal width = 0;
        for (V2Item *item : m_items)
            width += item->naturalWidth();
        return width;
    }

    QList<V2Item *> m_items;
    qreal m_natural = 0;
};

} // namespace fv3_parts

namespace factory_v3 {

// Puts the child in a clipping frame that starts at the child's own size, so nothing is cut until
// a layout makes the frame smaller.
Fit::Fit(V2Item *child, QGraphicsItem *parent) : V2Item(parent), m_child(child)
{
    setObjectName(QStringLiteral("fv3-fit"));
    setFlag(ItemClipsChildrenToShape, true);
    m_child->setParentItem(this);
    setSize(m_child->size());
}

void Fit::resize(QSizeF size)
{
    setSize(size);
    // The child follows the width but keeps its own height, and is then centred. A child of 50 in
    // a frame of 40 sits at -5 and loses 5 at the top and at the bottom.
    m_child->resize({size.width(), m_child->size().height()});
    m_child->setPos(0, (size.height() - m_child->size().height()) / 2);
}

// The builder runs once, here. Later ticks call just the update function it returned, so the items
// it made stay the same and that function must change them in place. Without a Live the content
// keeps its first state.
LiveItem::LiveItem(Live *live, std::function<qint64()> now, const Builder &builder, bool minute,
                   QGraphicsItem *parent)
    : V2Item(parent), m_now(std::move(now))
{
    setObjectName(QStringLiteral("fv3-live"));
    setRepaintsItself();
    // Content that shows whole minutes can listen to the minute signal and skip the ticks between.
    if (live)
        connect(live, minute ? &Live::minuteChanged : &Live::ticked, this, &LiveItem::refresh);
    // An empty builder leaves no child, a state that naturalWidth, resize and refresh each check
    // for.
    Content content = builder ? builder(m_now()) : Content();
    m_child = content.item;
    m_update = std::move(content.update);
    if (m_child) {
        m_child->setParentItem(this);
        setSize(m_child->size());
    }
}

qreal LiveItem::naturalWidth() const
{
    return m_child ? m_child->naturalWidth() : 0;
}

void LiveItem::resize(QSizeF size)
{
    if (m_child) {
        m_child->resize(size);
        // The height is read back after the child was resized, because the child may settle on
        // another height than the one asked for.
        setSize({size.width(), m_child->size().height()});
    } else {
        setSize(size);
    }
}

void LiveItem::refresh()
{
    // Content without an update function is static: ticks pass it by.
    if (!m_child || !m_update)
        return;
    ++m_refreshes;
    // The content's own parts repaint where they change; the item itself draws nothing.
    m_update(m_now());
    // A content that took another size (a figure gained a digit) is placed again by what
    // holds it, as a build for the new texts would place it.
    if (m_child->size() != m_size) {
        // The new size is taken over before the callback runs, so the holder's layout reads the
        // current one.
        setSize(m_child->size());
        if (m_resized)
            m_resized();
    }
}

// Wraps the plain text as a single unstyled span and hands over to the span constructor, so both
// kinds refresh the same way. An empty text function gives an empty string.
LiveLine::LiveLine(Live *live, std::function<qint64()> now, Text text, V2TextStyle style,
                   bool minute, QGraphicsItem *parent)
    : LiveLine(live, std::move(now), Spans([text = std::move(text)](qint64 at) {
                   return QList<V2Span>{V2Span{text ? text(at) : QString(), {}, {}, {}}};
               }),
               style, minute, parent)
{
}

LiveLine::LiveLine(Live *live, std::function<qint64()> now, Spans spans, V2TextStyle style,
                   bool minute, QGraphicsItem *parent)
    : V2Item(parent), m_now(std::move(now)), m_fn(std::move(spans)),
      m_text(new V2Text(m_fn ? m_fn(m_now()) : QList<V2Span>{}, style, this))
{
    setObjectName(QStringLiteral("fv3-live-line"));
    setRepaintsItself();
    // Cut at its box, never with an ellipsis.
    setSize(m_text->size());
    // The cut is measured from m_size, so the size must be set first.
    cutAtBox();
    if (live)
        connect(live, minute ? &Live::minuteChanged : &Live::ticked, this, &LiveLine::refresh);
}

void LiveLine::resize(QSizeF size)
{
    setSize({size.width(), m_text->size().height()});
    // The text is not squeezed below its natural width; the box cuts it instead. A text 48 wide in
    // a box of 30 stays 48 wide and shows its first 30 pixels.
    m_text->resize({std::max(size.width(), m_text->naturalWidth()), m_text->size().height()});
    cutAtBox();
}

void LiveLine::cutAtBox()
{
    // A line that fits its box keeps the ink its glyphs reach beside it (a '4' of Inter stands
    // a fifth of a pixel past its advance at 14 px), within the room its text keeps about its
    // advance: drawn whole, the text sets no clip of its own. A line wider than its box, or
    // one whose ink the text cannot tell (other scripts), is cut at the box.
    const QRectF box(QPointF(), m_size);
    const qreal overhang =
        m_text->naturalWidth() <= m_size.width() ? 2 + m_size.height() * 0.25 : 0;
    // The last cut is remembered, so a layout pass that changes nothing does not set it again.
    if (m_cut == box && m_overhang == overhang)
        return;
    m_cut = box;
    m_overhang = overhang;
    m_text->setCut(box, overhang);
}

void LiveLine::refresh()
{
    if (!m_fn)
        return;
    ++m_refreshes;
    // Read before the spans change: it tells whether the width moved, and below whether the box
    // still has the width of the old text.
    const qreal natural = m_text->naturalWidth();
    m_text->setSpans(m_fn(m_now()));
    if (m_text->naturalWidth() == natural)
        return;
    // The new text may have crossed from fitting to too wide or back, which changes the overhang
    // even when the box stays the same.
    cutAtBox();
    // A line a strip laid out at its natural width (the hours before a name) takes its new
    // width, and the strip places its neighbours again, as a strip built for the new text
    // would: no figure is cut at the old width.
    auto *strip = flex <= 0 ? dynamic_cast<V2Strip *>(parentItem()) : nullptr;
    // A line with a flex gets its width from the strip, and a box that differs from the old
    // natural width was sized by something else, so neither resizes itself here.
    if (strip && m_size.width() == natural) {
        resize({m_text->naturalWidth(), m_size.height()});
        // Resizing the strip to the size it already has makes it lay out its elements again
        // without changing its own extent.
        strip->resize(strip->size());
    } else if (m_widthChanged) {
        m_widthChanged();
    } else if (m_text->size().width() < m_text->naturalWidth()) {
        // With no strip or callback to place the line again, the text itself still widens to hold
        // its glyphs, while the box and its cut stay.
        m_text->resize({m_text->naturalWidth(), m_text->size().height()});
    }
}

} // namespace factory_v3

// ---- colours, glyphs and formats

factory_v3::Pc FactoryV3View::pc(const QString &key) const
{
    // The base colour decides for the whole palette: an unknown process, or one without it, gets
    // the defaults with own left unset, even if its other colours are given. stLookOf reads own to
    // choose between the process colour and the fixed navy and blue.
    const factory_v3::Process *process = procAt(key);
    factory_v3::Pc out;
    if (!process || process->baseColor.isEmpty())
        return out;
    out.base = vaduHex(process->baseColor, out.base);
    out.soft = vaduHex(process->softColor, out.soft);
    out.tint = vaduHex(process->tintColor, out.tint);
    out.wash = vaduHex(process->washColor, out.wash);
    out.on = vaduHex(process->onColor, out.on);
    out.own = true;
    return out;
}

QList<V2Span> FactoryV3View::hours(double minutes, qreal size, qreal unit,
                                   std::optional<QColor> unitColor) const
{
    // Takes minutes: 90 reaches num as 1.5. The number inherits the text's size, while the unit is
    // set at a fraction of it, so a size of 12 with a unit of 0.85 gives an "h" of 10.2.
    return {V2Span{num(minutes / 60), {}, {}, {}},
            V2Span{QStringLiteral("h"), unitColor, {}, size * unit}};
}

QString FactoryV3View::span(qint64 ms) const
{
    return factory_common::span(ms, t(QStringLiteral("u_day")));
}

V2Item *FactoryV3View::tickView(const factory_v3::LiveItem::Builder &builder) const
{
    // The item may still get a tick while the view is being torn down, so the clock checks a weak
    // pointer and answers 0 once it is cleared. This covers the clock alone; a builder that uses
    // the view needs its own check, as in stSum.
    const QPointer<const FactoryV3View> self(this);
    return new factory_v3::LiveItem(
        m_live, [self] { return self ? self->liveNow() : 0; }, builder);
}

V2Item *FactoryV3View::liveText(factory_v3::LiveLine::Text text, V2TextStyle style) const
{
    const QPointer<const FactoryV3View> self(this);
    return new factory_v3::LiveLine(
        m_live, [self] { return self ? self->liveNow() : 0; }, std::move(text), style);
}

V2Item *FactoryV3View::spanText(qint64 start, V2TextStyle style) const
{
    // Runs on the server's time, because the start is compared with it, and refreshes by the
    // minute. A start 600000 ms before now shows a span of ten minutes.
    const QPointer<const FactoryV3View> self(this);
    return new factory_v3::LiveLine(
        m_live, [self] { return self ? self->serverNowMs() : 0; },
        [self, start](qint64 now) { return self ? self->span(now - start) : QString(); }, style,
        true);
}

V2TextStyle FactoryV3View::chipStyle(QColor color, qreal size)
{
    V2TextStyle style = v2Style(size, 900, color, true);
    style.lineHeight = 1.15;
    return style;
}

V2Item *FactoryV3View::clockChip(VaduIcon glyph, QColor color, V2Item *content, qreal size)
{
    auto *strip = new V2Strip;
    strip->setObjectName(QStringLiteral("fv3-clock"));
    strip->add(new V2Glyph(glyph, size * 0.85, color));
    if (content) {
        // With a flex the content takes the width the strip has left after the glyph. It also
        // means that a LiveLine in here does not lay the strip out again itself in refresh, but
        // reports a new width through its callback.
        content->flex = 1;
        content->loose = true;
        strip->add(content, 4);
    }
    return strip;
}

V2Item *FactoryV3View::lineClockChip(VaduIcon glyph, QColor color, V2Item *content, qreal size)
{
    // A LiveLine has a flex inside the chip, so a change in its width would otherwise reach no
    // layout; the callback has the view place its lines again. Other content goes into the chip
    // without one.
    if (auto *line = qobject_cast<factory_v3::LiveLine *>(content)) {
        const QPointer<FactoryV3View> self(this);
        line->setOnWidthChanged([self] {
            if (self)
                self->refreshLines();
        });
    }
    return clockChip(glyph, color, content, size);
}

// ---- stage progress

factory_v3::StTotals FactoryV3View::stLive(const factory_v3::Process &process, qint64 now) const
{
    // A payload without its time has no starting point: nothing is added live.
    return process.liveTotals(now, m_page.nowMs);
}

namespace fv3_parts {

/// What a progress block shows for its totals: every part that moves with them.
struct StLook {
    QList<V2Span> pct;
    V2TextStyle pctStyle;
    QString pctTip;
    // In 0..1, capped at 1 when the work is over plan.
    double share = 0;
    QColor fill;
    // Empty when no work lacks a standard; stBlock then makes no chip.
    QString chip;
    QString chipTip;
    // Planned, worked and left, in this order; empty in the dark form. stSet matches them to the
    // built texts by position.
    QList<QList<V2Span>> figures;
};

/// Sets a text's spans (and style) and gives it its natural width, as a text made for them
/// would have; answers the change in width. Nothing repaints when nothing changed.
qreal retext(V2Text *text, const QList<V2Span> &spans, const V2TextStyle *style = nullptr)
{
    const qreal before = text->size().width();
    if (style && style->color != text->style().color)
        text->setStyle(*style);
    text->setSpans(spans);
    if (text->size().width() != text->naturalWidth())
        text->resize({text->naturalWidth(), text->size().height()});
    // The signed change lets a caller add up several texts and learn how much the row around them
    // must grow or shrink.
    return text->size().width() - before;
}

/// Sets a text's spans, keeping the width its layout gave it; answers whether its natural
/// width changed (the layout must then place it again).
bool respan(V2Text *text, const QList<V2Span> &spans)
{
    // Must be read before the spans are replaced, or there is nothing left to compare with.
    const qreal natural = text->naturalWidth();
    text->setSpans(spans);
    return text->naturalWidth() != natural;
}

} // namespace fv3_parts

namespace {

// Works out all that depends on the totals. Both the first build in stBlock and the live change in
// stSet go through it, so a block updated in place follows the same rules as a new one.
fv3_parts::StLook stLookOf(const FactoryV3View &view, const VaduMetrics &m,
                           const factory_v3::StTotals &s, const factory_v3::Pc &palette, bool dark)
{
    const bool compact = m.w <= 1400;
    // Without a plan there is no percentage: the text falls back to "st_none" and the bar stays
    // empty. With 360 worked of 480 planned minutes it is 75.
    const std::optional<double> pct =
        s.planned > 0 ? std::optional<double>(s.stWorked / s.planned * 100) : std::nullopt;
    // Work exactly on plan does not count as over.
    const bool over = pct && s.stWorked > s.planned;
    const qreal xs = m.fsXs();
    const bool fewColumns = view.selection().size() < 4;
    const auto t = [&view](const char *key) { return view.t(QString::fromLatin1(key)); };
    fv3_parts::StLook out;

    // The percentage (or "st_none").
    QColor pctColor;
    if (over)
        pctColor = dark ? QColor(fv3_parts::kRedDarkText) : QColor(fv3_parts::kRedLight);
    else if (dark)
        pctColor = Qt::white;
    else
        pctColor = palette.own ? palette.base : QColor(fv3_parts::kNavy);
    if (pct) {
        out.pct = {V2Span{view.num(std::round(*pct)) + u'%', {}, {}, {}}};
        // The word after the number is dropped where room is short: on narrow windows in the dark
        // form, and from four selected processes on in the light one.
        const bool word = dark ? !compact : fewColumns;
        if (word)
            out.pct.append(V2Span{u' ' + t("st_done_pct"), {}, 700, xs});
        out.pctStyle = v2Style(VaduMetrics::clamp(14.4, m.vw(1.15), 22.4), 900, pctColor, true);
    } else {
        out.pct = {V2Span{t("st_none"), {}, {}, {}}};
        out.pctStyle = v2Style(xs, 700, pctColor);
    }
    if (over) {
        // For 540 worked of 480 planned minutes, the 60 over are passed on as 1 hour.
        out.pctTip = t("over_plan") + u' ' +
                     t("over_by").replace(QStringLiteral("{t}"),
                                          view.num((s.stWorked - s.planned) / 60) + u'h');
    }

    // The bar.
    out.share = pct ? std::min(*pct, 100.0) / 100 : 0;
    if (over)
        out.fill = dark ? QColor(fv3_parts::kRedDarkFill) : QColor(fv3_parts::kRedLight);
    else if (dark)
        out.fill = QColor(fv3_parts::kGreenDark);
    else
        out.fill = palette.own ? palette.base : QColor(fv3_parts::kBlue);

    // The no-standard chip.
    if (s.noSt >= 1) {
        const double extra = s.worked - s.stWorked;
        out.chip = t("st_no").replace(QStringLiteral("{n}"), QString::number(s.noSt));
        // Six minutes are a tenth of an hour; less than that is left off the chip, though the
        // tooltip still gives the figure.
        if (extra >= 6)
            out.chip += QStringLiteral(" · ") + view.num(extra / 60) + u'h';
        out.chipTip = t("missing") + QStringLiteral(" · ") + t("m_worked") + u' ' +
                      view.num(extra / 60) + u'h';
    }

    // The figures of the light form.
    if (!dark) {
        const QColor muted(fv3_parts::kMuted);
        const auto figure = [&](const QString &label, std::optional<double> minutes) {
            QList<V2Span> spans{V2Span{label + u' ', muted, 600, {}}};
            // A missing value shows a dash, so a stage without a plan does not read as one planned
            // at 0 hours.
            if (minutes)
                spans.append(view.hours(*minutes, xs, 0.85));
            else
                spans.append(V2Span{QStringLiteral("—"), {}, {}, {}});
            return spans;
        };
        out.figures = {
            figure(t("m_planned"), s.planned > 0 ? std::optional<double>(s.planned) : std::nullopt),
            figure(t("m_worked"), s.stWorked), figure(t("m_left"), s.remaining)};
    }
    return out;
}

} // namespace

// The dark form is a single row with a bar of set width; the light form is a column with the
// figures below a bar that stretches. When parts is given, it receives plain pointers into the
// block for stSet, valid only as long as the returned item lives.
V2Item *FactoryV3View::stBlock(const VaduMetrics &m, const factory_v3::StTotals &s,
                               const factory_v3::Pc &palette, bool spread, bool dark,
                               factory_v3::StParts *parts) const
{
    const fv3_parts::StLook look = stLookOf(*this, m, s, palette, dark);
    const qreal xs = m.fsXs();

    auto *pctText = new V2Text(look.pct, look.pctStyle);
    pctText->setObjectName(QStringLiteral("fv3-st-pct"));
    if (!look.pctTip.isEmpty())
        pctText->setToolTip(look.pctTip);

    const qreal barH = VaduMetrics::clamp(7, m.h * 0.85 / 100, 11);
    const QColor track = dark ? QColor::fromRgba(factory_style::kStBlockTrackWhiteAlpha18)
                              : QColor::fromRgba(factory_style::kStBlockTrackSlateGrayAlpha18);
    auto *bar = new fv3_parts::StBar(look.share, barH, track, look.fill);

    V2Box *chip = nullptr;
    V2Text *chipText = nullptr;
    if (s.noSt >= 1) {
        chip = new V2Box;
        chip->setObjectName(QStringLiteral("fv3-st-no"));
        chip->fill = dark ? QColor::fromRgba(factory_style::kStBlockFillGoldenrodAlpha22)
                          : QColor(fv3_parts::kAmberBg);
        chip->radius = 999;
        chip->padding = QMarginsF(7, 2, 7, 2);
        chipText = new V2Text(look.chip, v2Style(xs, 800,
                                                 dark ? QColor(factory_style::kStBlockChipTextKhaki)
                                                      : QColor(fv3_parts::kAmberInk)));
        chip->setChild(chipText);
        // The chip takes its size from the text plus padding, so the child must be set first;
        // stSet fits it again when the text changes width.
        chip->fit();
        chip->setToolTip(look.chipTip);
    }

    auto *row = new V2Strip;
    // The parts are reset before they are filled, since the figures are appended further down and
    // would otherwise pile up on those of an earlier block. The metrics, palette and form are kept
    // so that stSet works from the same inputs.
    if (parts) {
        *parts = factory_v3::StParts();
        parts->m = m;
        parts->palette = palette;
        parts->dark = dark;
        parts->row = row;
        parts->pct = pctText;
        parts->bar = bar;
        parts->chip = chip;
        parts->chipText = chipText;
    }
    row->add(pctText);
    if (dark) {
        // No flex here: the bar keeps this width, and the row grows or shrinks with its texts
        // instead.
        bar->resize({std::max(70.0, m.vw(9)), barH});
        row->add(bar, 8);
        if (chip)
            row->add(chip, 8);
        row->setObjectName(QStringLiteral("fv3-st"));
        return row;
    }
    // The flex gives the bar what the percentage and the chip leave over; 40 is just its width
    // before the first layout.
    bar->flex = 1;
    bar->resize({40, barH});
    row->add(bar, 8);
    if (chip)
        row->add(chip, 8);

    QList<V2Item *> figures;
    for (const QList<V2Span> &spans : look.figures) {
        auto *item = new V2Text(spans, v2Style(xs, 800, QColor(fv3_parts::kNavy), true));
        item->setObjectName(QStringLiteral("fv3-st-fig"));
        figures << item;
        if (parts)
            parts->figures << item;
    }
    V2Item *line = nullptr;
    // With few processes, or when asked for, the figures share the width through equal flexes and
    // a set gap, cut at the strip's edge. Otherwise they keep their natural widths and the free
    // room goes between them.
    if (spread || m_sel.size() <= 2) {
        auto *strip = new V2Strip;
        strip->setObjectName(QStringLiteral("fv3-st-figs"));
        strip->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
        const qreal gap = VaduMetrics::clamp(14, m.vw(1.6), 32);
        for (int i = 0; i < figures.size(); ++i) {
            figures[i]->flex = 1;
            figures[i]->loose = true;
            strip->add(figures[i], i == 0 ? 0 : gap);
        }
        line = strip;
    } else {
        line = new fv3_parts::Spread(figures);
        line->setObjectName(QStringLiteral("fv3-st-spread"));
    }
    if (parts)
        parts->line = line;
    auto *column = new V2Column;
    column->setObjectName(QStringLiteral("fv3-st"));
    column->add(row);
    column->add(line, 4);
    return column;
}

// Changes a block made by stBlock in place and answers how much wider it became. That can differ
// from 0 only in the dark form, whose caller must then make room; the light form stays within the
// width it was given.
qreal FactoryV3View::stSet(factory_v3::StParts &p, const factory_v3::StTotals &s) const
{
    const fv3_parts::StLook look = stLookOf(*this, p.m, s, p.palette, p.dark);
    // The percentage and the chip keep their natural widths; the bar takes what is left (light)
    // or the row grows (dark).
    qreal grown = fv3_parts::retext(p.pct, look.pct, &look.pctStyle);
    if (p.pct->toolTip() != look.pctTip)
        p.pct->setToolTip(look.pctTip);
    // The cast is unchecked, so the bar in the parts must be the one stBlock made.
    static_cast<fv3_parts::StBar *>(p.bar)->set(look.share, look.fill);
    if (p.chip) {
        const qreal before = p.chip->size().width();
        if (fv3_parts::retext(p.chipText, {V2Span{look.chip, {}, {}, {}}}) != 0)
            p.chip->fit();
        grown += p.chip->size().width() - before;
        if (p.chip->toolTip() != look.chipTip)
            p.chip->setToolTip(look.chipTip);
    }
    if (grown != 0) {
        const QSizeF size = p.row->size();
        // If the percentage gains 8 and the chip loses 3, a dark row of 200 becomes 205. A light
        // row is resized to the width it has, which lets its bar give up the 5.
        p.row->resize({p.dark ? size.width() + grown : size.width(), size.height()});
    }
    // The dark form has neither figures nor a line below the row, so the rest does not apply.
    if (p.dark)
        return grown;
    bool moved = false;
    for (int i = 0; i < p.figures.size() && i < look.figures.size(); ++i)
        moved = fv3_parts::respan(p.figures[i], look.figures[i]) || moved;
    if (moved) {
        // Spread caches the sum of its natural widths and must renew it; a strip just needs its
        // layout run again.
        if (auto *spread = dynamic_cast<fv3_parts::Spread *>(p.line))
            spread->refit();
        else
            p.line->resize(p.line->size());
    }
    return 0;
}

V2Item *FactoryV3View::stSum(const VaduMetrics &m) const
{
    const QPointer<const FactoryV3View> self(this);
    const VaduMetrics metrics = m;
    // Uses the view without a check, as figureSpans does, so the builder and the update must test
    // self before they call either. Selected keys without a process are left out of the sum.
    const auto totals = [self](qint64 now) {
        factory_v3::StTotals sum;
        for (const QString &key : self->m_sel) {
            if (const factory_v3::Process *process = self->procAt(key))
                sum += self->stLive(*process, now);
        }
        return sum;
    };
    const auto figureSpans = [self, metrics](const char *label, std::optional<double> minutes) {
        QList<V2Span> spans{V2Span{self->t(QString::fromLatin1(label)) + u' ', {}, 600, {}}};
        if (minutes)
            spans.append(self->hours(*minutes, metrics.fsXs(), 0.85));
        else
            spans.append(V2Span{QStringLiteral("—"), {}, {}, {}});
        return spans;
    };
    const auto figuresOf = [figureSpans](const factory_v3::StTotals &sum) {
        return QList<QList<V2Span>>{
            figureSpans("m_planned",
                        sum.planned > 0 ? std::optional<double>(sum.planned) : std::nullopt),
            figureSpans("m_worked", sum.stWorked), figureSpans("m_left", sum.remaining)};
    };
    auto *item = tickView([self, metrics, totals,
                           figuresOf](qint64 now) -> factory_v3::LiveItem::Content {
        // With the view gone, an empty item without an update function is returned, which
        // LiveItem::refresh then leaves alone.
        if (!self)
            return {new V2Item, {}};
        const factory_v3::StTotals sum = totals(now);
        auto *title = new V2Column;
        title->add(new V2Text(self->t(QStringLiteral("st_title")),
                              v2Style(metrics.fsS(), 900, Qt::white)));
        // The same width limit as the compact form in stLookOf, so the subtitle and the word after
        // the percentage go together.
        if (metrics.w > 1400)
            title->add(new V2Text(
                QStringLiteral("· ") + self->t(QStringLiteral("st_sum")),
                v2Style(metrics.fsXs(), 600, QColor::fromRgba(factory_style::kStSumWhiteAlpha75))));
        // Shared, because the update function holds the parts long after the builder has returned.
        auto parts = std::make_shared<factory_v3::StParts>();
        auto *right = new V2Column;
        // The default palette has no colour of its own, which does not matter in the dark form:
        // its colours depend only on whether the sum is over plan.
        V2Item *block = self->stBlock(metrics, sum, factory_v3::Pc{}, false, true, parts.get());
        right->add(block);
        auto *figures = new V2Strip;
        QList<V2Text *> texts;
        const QList<QList<V2Span>> spans = figuresOf(sum);
        for (int i = 0; i < spans.size(); ++i) {
            texts << new V2Text(spans[i], v2Style(metrics.fsXs(), 800, Qt::white, true));
            figures->add(texts.last(), i == 0 ? 0 : 10);
        }
        right->add(figures, 3);
        auto *strip = new V2Strip;
        strip->add(title);
        strip->add(right, 14);
        auto *box = new V2Box;
        box->setObjectName(QStringLiteral("fv3-st-sum"));
        box->fill = QColor::fromRgba(factory_style::kStSumFillWhiteAlpha10);
        box->radius = 12;
        box->padding = QMarginsF(12, 6, 12, 6);
        box->setChild(strip);
        box->fit();
        box->setToolTip(self->t(QStringLiteral("st_title")) + QStringLiteral(" · ") +
                        self->t(QStringLiteral("st_sum")) + QStringLiteral(" — ") +
                        self->t(QStringLiteral("st_hint")));
        // The captured items all sit inside the box, which the LiveItem holds as its child next to
        // this function, so they must not be removed from the box on their own.
        const auto update = [self, totals, figuresOf, parts, block, figures, texts, right, strip,
                             title, box](qint64 at) {
            if (!self)
                return;
            const factory_v3::StTotals now = totals(at);
            // Every part keeps its natural width, as in a summary made for these totals: the
            // figures' strip and the progress row grow, the right column takes the wider of
            // them, and the box centres the whole again in its kept size.
            const qreal blockGrown = self->stSet(*parts, now);
            const QList<QList<V2Span>> spans = figuresOf(now);
            qreal figuresGrown = 0;
            for (int i = 0; i < texts.size() && i < spans.size(); ++i)
                figuresGrown += fv3_parts::retext(texts[i], spans[i]);
            if (figuresGrown != 0)
                figures->resize({figures->size().width() + figuresGrown, figures->size().height()});
            if (blockGrown == 0 && figuresGrown == 0)
                return;
            const qreal width = std::max(block->size().width(), figures->size().width());
            // Growth in the narrower of the two need not widen the column: a block going from 180
            // to 188 beside figures of 210 leaves it at 210, and the strip and box stay as they
            // are.
            if (width != right->size().width()) {
                // At the width of its widest element, the others left as they are; the box
                // fits the whole again, and the header makes room for it.
                right->stretch = false;
                right->resize({width, right->size().height()});
                right->stretch = true;
                // The 14 is the gap given when the right column was added to the strip; the two
                // must stay equal, or the strip's width no longer matches its contents.
                strip->resize({title->size().width() + 14 + width, strip->size().height()});
                box->fit();
            }
        };
        // After each update LiveItem::refresh compares the box's size with its own, and so passes
        // a new fit on to whoever set its resize callback.
        return {box, update};
    });
    return item;
}
