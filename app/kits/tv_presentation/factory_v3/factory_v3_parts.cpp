// The factory V3 view's shared builders: process colours, glyphs, hours, the live texts and the
// clock chip, and the stage progress blocks with their live totals.
#include "kits/tv_presentation/factory_v3/factory_v3_view.h"

#include <QPainter>

#include <cmath>

namespace fv3_parts {

constexpr QRgb kNavy = 0xFF10264C;
constexpr QRgb kBlue = 0xFF2563EB;
constexpr QRgb kRedLight = 0xFFDC2626;
constexpr QRgb kRedDarkText = 0xFFFCA5A5;
constexpr QRgb kRedDarkFill = 0xFFF87171;
constexpr QRgb kGreenDark = 0xFF86EFAC;
constexpr QRgb kMuted = 0xFF5B6B82;
constexpr QRgb kAmberInk = 0xFF92400E;
constexpr QRgb kAmberBg = 0xFFFEF3C7;

/// A number of the page: a number, else a text that reads as one, else 0.
double number(const kjson::Value *value)
{
    return factory_common::d(value);
}

/// An integer of the page: a number truncated, else a text read as an integer, else 0.
qint64 whole(const kjson::Value *value)
{
    // Numbers are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. A number that finiteNum()
    // does not accept gives 0.
    if (value && value->is_number()) {
        const std::optional<double> n = kjson::finiteNum(value);
        return n ? qint64(std::trunc(*n)) : 0;
    }
    if (value && value->is_string()) {
        bool ok = false;
        // Texts must be whole integers after trimming: " 12 " gives 12, while "2.5", an empty text
        // or a value too large for 64 bits leaves ok false and gives 0.
        const qint64 n =
            QString::fromStdString(std::string(value->as_string())).trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

/// A bar with fully rounded ends over a faint track, filled to a share in 0..1.
class StBar final : public V2Item {
public:
    // The share is clamped here, so paint() can multiply the width by it without drawing past the
    // track.
    StBar(double share, qreal height, QColor track, QColor fill)
        : m_share(std::clamp(share, 0.0, 1.0)), m_track(std::move(track)), m_fill(std::move(fill))
    {
        setObjectName(QStringLiteral("fv3-st-bar"));
        setSize({0, height});
    }
    [[nodiscard]] double share() const { return m_share; }
    [[nodiscard]] QColor fill() const { return m_fill; }
    // The height is fixed at construction; a layout can change the width only.
    void resize(QSizeF size) override { setSize({size.width(), m_size.height()}); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        const qreal r = m_size.height() / 2;
        painter->setBrush(m_track);
        painter->drawRoundedRect(QRectF(QPointF(), m_size), r, r);
        // An empty share draws the track alone.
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
    // Takes the items as its children and records the sum of their natural widths and the tallest
    // height. resize() later works from that sum.
    explicit Spread(QList<V2Item *> items) : m_items(std::move(items))
    {
        qreal height = 0;
        qreal width = 0;
        for (V2Item *item : m_items) {
            item->setParentItem(this);
            height = std::max(height, item->size().height());
            width += item->naturalWidth();
        }
        m_natural = width;
        setSize({width, height});
    }
    [[nodiscard]] qreal naturalWidth() const override { return m_natural; }
    // Places the items from left to right. With natural widths 90, 60 and 50 (200 in all), a width
    // of 260 leaves 60 free, so two gaps of 30. A width of 100 leaves no gap, and the items shrink
    // by half to 45, 30 and 25.
    void resize(QSizeF size) override
    {
        setSize({size.width(), m_size.height()});
        const qreal free = std::max(0.0, size.width() - m_natural);
        // A single item has no gap, which also avoids dividing by zero.
        const qreal gap = m_items.size() > 1 ? free / qreal(m_items.size() - 1) : 0;
        qreal x = 0;
        // The lower bound of 1 on the natural width keeps the division defined when the items have
        // no width of their own.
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
    QList<V2Item *> m_items;
    qreal m_natural = 0;
};

} // namespace fv3_parts

namespace factory_v3 {

// Shows a child item that is built anew from the current time on each signal. The first child is
// built here, so the item has a size for the layout before any tick arrives.
LiveItem::LiveItem(Live *live, std::function<qint64()> now, Builder builder, bool minute,
                   QGraphicsItem *parent)
    : V2Item(parent), m_now(std::move(now)), m_builder(std::move(builder))
{
    setObjectName(QStringLiteral("fv3-live"));
    setRepaintsItself();
    // With minute set, the item follows the slower minuteChanged signal. Without a Live object it
    // is simply never refreshed.
    if (live)
        connect(live, minute ? &Live::minuteChanged : &Live::ticked, this, &LiveItem::refresh);
    m_child = m_builder ? m_builder(m_now()) : nullptr;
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
        // The width follows the layout, but the height is the one the child settled on, since some
        // children ignore the height they are asked for.
        setSize({size.width(), m_child->size().height()});
    } else {
        setSize(size);
    }
}

// Replaces the child but keeps this item's own size, so the items around it do not move. The
// builder has to return a new item on each call, because the previous one is deleted here;
// pointers into the old child must not be kept.
void LiveItem::refresh()
{
    if (!m_builder)
        return;
    ++m_refreshes;
    const QSizeF kept = m_size;
    delete m_child;
    m_child = m_builder(m_now());
    if (m_child) {
        m_child->setParentItem(this);
        // A width of 0 means there is no laid-out size to restore, so the new child keeps its
        // natural size.
        if (kept.width() > 0)
            m_child->resize(kept);
    }
    update();
}

// Wraps a plain text function as one span that takes its look from the style. An empty function
// gives an empty line.
LiveLine::LiveLine(Live *live, std::function<qint64()> now, Text text, V2TextStyle style,
                   bool minute, QGraphicsItem *parent)
    : LiveLine(live, std::move(now), Spans([text = std::move(text)](qint64 at) {
                   return QList<V2Span>{V2Span{text ? text(at) : QString(), {}, {}, {}}};
               }),
               style, minute, parent)
{
}

// The initialiser of m_text calls m_fn and m_now. Members are initialised in the order of their
// declaration, so both must stay declared before m_text in the class.
LiveLine::LiveLine(Live *live, std::function<qint64()> now, Spans spans, V2TextStyle style,
                   bool minute, QGraphicsItem *parent)
    : V2Item(parent), m_now(std::move(now)), m_fn(std::move(spans)),
      m_text(new V2Text(m_fn ? m_fn(m_now()) : QList<V2Span>{}, style, this))
{
    setObjectName(QStringLiteral("fv3-live-line"));
    setRepaintsItself();
    // Clipped at its box, never cut with an ellipsis.
    setFlag(ItemClipsChildrenToShape, true);
    setSize(m_text->size());
    if (live)
        connect(live, minute ? &Live::minuteChanged : &Live::ticked, this, &LiveLine::refresh);
}

void LiveLine::resize(QSizeF size)
{
    setSize({size.width(), m_text->size().height()});
    // The text gets at least its natural width, whatever the box allows. In a box of 80, a text of
    // 120 is laid out at 120 and the clip flag hides the last 40, so it is not shortened.
    m_text->resize({std::max(size.width(), m_text->naturalWidth()), m_text->size().height()});
}

// Unlike LiveItem, this changes the spans of the same text item, and the box keeps its size. The
// text is widened when the new content needs more room, but it is not narrowed until the next
// resize().
void LiveLine::refresh()
{
    if (!m_fn)
        return;
    ++m_refreshes;
    m_text->setSpans(m_fn(m_now()));
    if (m_text->size().width() < m_text->naturalWidth())
        m_text->resize({m_text->naturalWidth(), m_text->size().height()});
}

} // namespace factory_v3

// ---- colours, glyphs and formats

factory_v3::Pc FactoryV3View::pc(const QString &key) const
{
    const std::optional<kjson::Object> process = proc(key);
    const kjson::Object colors =
        process ? kjson::object(kjson::at(*process, "colors")) : kjson::Object();
    const QString base = kjson::textOrJson(kjson::at(colors, "base"));
    factory_v3::Pc out;
    // Without a base colour the other colours are ignored and the defaults are returned with own
    // left as it was. stBlock() reads own to choose between the process colour and its stock navy
    // and blue.
    if (base.isEmpty())
        return out;
    // Each colour falls back separately, so a palette with a base but no tint keeps the default
    // tint.
    const auto hex = [&colors](const char *name, const QColor &fallback) {
        return vaduHex(kjson::textOrJson(kjson::at(colors, name)), fallback);
    };
    out.base = hex("base", out.base);
    out.soft = hex("soft", out.soft);
    out.tint = hex("tint", out.tint);
    out.wash = hex("wash", out.wash);
    out.on = hex("on", out.on);
    out.own = true;
    return out;
}

factory_common::StageGlyph FactoryV3View::icon(const kjson::Value *name)
{
    // The shared table; "fa-gears" and every other name give the gear.
    return factory_common::stageGlyph(kjson::textOrJson(name));
}

QList<V2Span> FactoryV3View::hours(const kjson::Value *minutes, qreal size, qreal unit,
                                   std::optional<QColor> unitColor) const
{
    return hours(fv3_parts::number(minutes), size, unit, unitColor);
}

QList<V2Span> FactoryV3View::hours(double minutes, qreal size, qreal unit,
                                   std::optional<QColor> unitColor) const
{
    // Takes minutes and shows hours: 90 is formatted as 1.5, followed by a smaller "h". With size
    // 20 and unit 0.85 the "h" is drawn at 17.
    return {V2Span{num(minutes / 60), {}, {}, {}},
            V2Span{QStringLiteral("h"), unitColor, {}, size * unit}};
}

QString FactoryV3View::span(qint64 ms) const
{
    return factory_common::span(ms, t(QStringLiteral("u_day")));
}

V2Item *FactoryV3View::tickView(factory_v3::LiveItem::Builder builder) const
{
    // The item can be asked for the time independently of this call, so it holds a guarded pointer
    // and gets 0 once the view is gone.
    const QPointer<const FactoryV3View> self(this);
    return new factory_v3::LiveItem(
        m_live, [self] { return self ? self->liveNow() : 0; }, std::move(builder));
}

V2Item *FactoryV3View::liveText(factory_v3::LiveLine::Text text, V2TextStyle style) const
{
    const QPointer<const FactoryV3View> self(this);
    return new factory_v3::LiveLine(
        m_live, [self] { return self ? self->liveNow() : 0; }, std::move(text), style);
}

// Shows the time passed since start. It refreshes with the minute signal and reads serverNowMs(),
// where tickView() and liveText() use liveNow().
V2Item *FactoryV3View::spanText(qint64 start, V2TextStyle style) const
{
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
    // The content may be null, which leaves the glyph alone; otherwise it takes the rest of the
    // strip.
    if (content) {
        content->flex = 1;
        content->loose = true;
        strip->add(content, 4);
    }
    return strip;
}

// ---- stage progress

factory_v3::StTotals FactoryV3View::stLive(const kjson::Object &process, qint64 now) const
{
    // Starts from the totals in the payload and adds what the running stages have gained since it
    // was made, so the figures move between loads. The payload itself is not changed; each call
    // computes from the same starting point.
    const kjson::Object st = kjson::object(kjson::at(process, "st"));
    factory_v3::StTotals out;
    out.noSt = kjson::integer(kjson::at(st, "no_st"));
    out.planned = fv3_parts::number(kjson::at(st, "planned_minutes"));
    out.remaining = fv3_parts::number(kjson::at(st, "remaining_minutes"));
    out.worked = fv3_parts::number(kjson::at(st, "worked_minutes"));
    out.stWorked = fv3_parts::number(kjson::at(st, "worked_st_minutes"));
    // A payload without its time has no starting point: nothing is added live.
    const qint64 payloadNow = kjson::integer(kjson::at(p(), "now_ms"));
    // A time at or before the payload's is ignored as well, so a clock that lags behind cannot
    // take minutes away.
    if (payloadNow < 1 || now <= payloadNow)
        return out;
    const double elapsed = double(now - payloadNow) / 60000.0;
    const kjson::Value *running = kjson::at(process, "running");
    if (!running || !running->is_array())
        return out;
    for (const kjson::Value &entry : running->as_array()) {
        if (!entry.is_object())
            continue;
        const kjson::Value *stageValue = kjson::at(entry.as_object(), "stage");
        if (!stageValue || !stageValue->is_object())
            continue;
        const kjson::Object &stage = stageValue->as_object();
        // Each active person adds the elapsed time: 90000 ms is 1.5 minutes, so a stage with an
        // active_count of 2 gains 3.
        const double gained = double(fv3_parts::whole(kjson::at(stage, "active_count"))) * elapsed;
        if (gained == 0)
            continue;
        out.worked += gained;
        // A stage marked missing adds to the total worked time but not to stWorked or remaining.
        // The difference between the two worked totals is what stBlock() shows in its chip.
        if (kjson::isTrue(kjson::at(stage, "missing")))
            continue;
        out.stWorked += gained;
        const double left = fv3_parts::number(kjson::at(stage, "planned_minutes")) -
                            fv3_parts::number(kjson::at(stage, "worked_minutes"));
        // Takes off the gain, but no more than the stage had left. With 10 minutes left and 3
        // gained the change is 7 - 10 = -3; with 2 left it is 0 - 2 = -2; a stage already past its
        // plan changes nothing. One stage's overrun therefore does not eat into the others'
        // remaining time.
        out.remaining += std::max(left - gained, 0.0) - std::max(left, 0.0);
    }
    return out;
}

// Draws the percentage, bar and chip. The dark form returns that row alone, as stSum() adds its
// own figures; the light form puts planned, worked and left figures under it.
V2Item *FactoryV3View::stBlock(const VaduMetrics &m, const factory_v3::StTotals &s,
                               const factory_v3::Pc &palette, bool spread, bool dark) const
{
    const bool compact = m.w <= 1400;
    // Without planned minutes there is no percentage, which also avoids a division by zero; the
    // "st_none" text and an empty bar are shown instead.
    const std::optional<double> pct =
        s.planned > 0 ? std::optional<double>(s.stWorked / s.planned * 100) : std::nullopt;
    // Compares the minutes and not the rounded percentage, so 1003 of 1000 reads as 100% but is
    // already red.
    const bool over = pct && s.stWorked > s.planned;
    const qreal xs = m.fsXs();
    const bool fewColumns = m_sel.size() < 4;

    // The percentage (or "st_none").
    QColor pctColor;
    if (over)
        pctColor = dark ? QColor(fv3_parts::kRedDarkText) : QColor(fv3_parts::kRedLight);
    else if (dark)
        pctColor = Qt::white;
    else
        pctColor = palette.own ? palette.base : QColor(fv3_parts::kNavy);
    V2Text *pctText = nullptr;
    if (pct) {
        QList<V2Span> spans{V2Span{num(std::round(*pct)) + u'%', {}, {}, {}}};
        // The word after the number is dropped where room is short: in the dark form up to a width
        // of 1400, in the light form from four columns on.
        const bool word = dark ? !compact : fewColumns;
        if (word)
            spans.append(V2Span{u' ' + t(QStringLiteral("st_done_pct")), {}, 700, xs});
        pctText = new V2Text(
            spans, v2Style(VaduMetrics::clamp(14.4, m.vw(1.15), 22.4), 900, pctColor, true));
    } else {
        pctText = new V2Text(t(QStringLiteral("st_none")), v2Style(xs, 700, pctColor));
    }
    pctText->setObjectName(QStringLiteral("fv3-st-pct"));
    if (over) {
        // The tooltip gives the overrun in hours: 150 worked minutes against 120 planned give
        // 0.5h.
        pctText->setToolTip(
            t(QStringLiteral("over_plan")) + u' ' +
            t(QStringLiteral("over_by"))
                .replace(QStringLiteral("{t}"), num((s.stWorked - s.planned) / 60) + u'h'));
    }

    // The bar.
    const qreal barH = VaduMetrics::clamp(7, m.h * 0.85 / 100, 11);
    QColor fill;
    if (over)
        fill = dark ? QColor(fv3_parts::kRedDarkFill) : QColor(fv3_parts::kRedLight);
    else if (dark)
        fill = QColor(fv3_parts::kGreenDark);
    else
        fill = palette.own ? palette.base : QColor(fv3_parts::kBlue);
    const QColor track = dark ? QColor(255, 255, 255, 46) : QColor(100, 116, 139, 46);
    // The bar stops at full while the text goes on counting, so 125% is shown beside a full red
    // bar.
    auto *bar = new fv3_parts::StBar(pct ? std::min(*pct, 100.0) / 100 : 0, barH, track, fill);

    // The no-standard chip.
    V2Item *chip = nullptr;
    if (s.noSt >= 1) {
        // Minutes worked on stages without a standard, which are in worked but not in stWorked.
        const double extra = s.worked - s.stWorked;
        QString text =
            t(QStringLiteral("st_no")).replace(QStringLiteral("{n}"), QString::number(s.noSt));
        // Less than 6 minutes, a tenth of an hour, is left out of the chip; the tooltip gives the
        // figure regardless.
        if (extra >= 6)
            text += QStringLiteral(" · ") + num(extra / 60) + u'h';
        auto *box = new V2Box;
        box->setObjectName(QStringLiteral("fv3-st-no"));
        box->fill = dark ? QColor(251, 191, 36, 56) : QColor(fv3_parts::kAmberBg);
        box->radius = 999;
        box->padding = QMarginsF(7, 2, 7, 2);
        box->setChild(new V2Text(
            text, v2Style(xs, 800, dark ? QColor(0xFFFDE68A) : QColor(fv3_parts::kAmberInk))));
        box->fit();
        box->setToolTip(t(QStringLiteral("missing")) + QStringLiteral(" · ") +
                        t(QStringLiteral("m_worked")) + u' ' + num(extra / 60) + u'h');
        chip = box;
    }

    auto *row = new V2Strip;
    row->add(pctText);
    if (dark) {
        // The dark bar gets a definite width of at least 70, whereas the light one below starts at
        // 40 and stretches through its flex.
        bar->resize({std::max(70.0, m.vw(9)), barH});
        row->add(bar, 8);
        if (chip)
            row->add(chip, 8);
        row->setObjectName(QStringLiteral("fv3-st"));
        return row;
    }
    bar->flex = 1;
    bar->resize({40, barH});
    row->add(bar, 8);
    if (chip)
        row->add(chip, 8);

    // The figures of the light form.
    const QColor muted(fv3_parts::kMuted);
    // A missing value is drawn as a dash, to tell "no plan" from zero hours. Of the three figures,
    // just the planned one can be missing.
    const auto figure = [&](const QString &label, std::optional<double> minutes) {
        QList<V2Span> spans{V2Span{label + u' ', muted, 600, {}}};
        if (minutes)
            spans.append(hours(*minutes, xs, 0.85));
        else
            spans.append(V2Span{QStringLiteral("—"), {}, {}, {}});
        auto *item = new V2Text(spans, v2Style(xs, 800, QColor(fv3_parts::kNavy), true));
        item->setObjectName(QStringLiteral("fv3-st-fig"));
        return item;
    };
    QList<V2Item *> figures{figure(t(QStringLiteral("m_planned")),
                                   s.planned > 0 ? std::optional<double>(s.planned) : std::nullopt),
                            figure(t(QStringLiteral("m_worked")), s.stWorked),
                            figure(t(QStringLiteral("m_left")), s.remaining)};
    V2Item *line = nullptr;
    // With spread set or at most two columns, the figures share the width as equal, clipped cells.
    // Narrower columns use Spread, which shrinks the items to fit instead.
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
    auto *column = new V2Column;
    column->setObjectName(QStringLiteral("fv3-st"));
    column->add(row);
    column->add(line, 4);
    return column;
}

// Gives the header a summary over the chosen processes that is rebuilt on each tick from fresh
// stLive() totals.
V2Item *FactoryV3View::stSum(const VaduMetrics &m) const
{
    const QPointer<const FactoryV3View> self(this);
    // The builder runs again long after this call has returned, so it needs its own copy of the
    // metrics instead of the reference.
    const VaduMetrics metrics = m;
    auto *item = tickView([self, metrics](qint64 now) -> V2Item * {
        if (!self)
            return new V2Item;
        factory_v3::StTotals sum;
        for (const QString &key : self->m_sel) {
            // A chosen key that has no process in the current payload is left out of the sum.
            if (const std::optional<kjson::Object> process = self->proc(key))
                sum += self->stLive(*process, now);
        }
        auto *title = new V2Column;
        title->add(new V2Text(self->t(QStringLiteral("st_title")),
                              v2Style(metrics.fsS(), 900, Qt::white)));
        // The second title line needs a width above 1400, the same limit at which stBlock() drops
        // its word.
        if (metrics.w > 1400)
            title->add(new V2Text(QStringLiteral("· ") + self->t(QStringLiteral("st_sum")),
                                  v2Style(metrics.fsXs(), 600, QColor(255, 255, 255, 190))));
        auto *right = new V2Column;
        // The default palette has no effect here, because the dark form of stBlock() does not read
        // it.
        right->add(self->stBlock(metrics, sum, factory_v3::Pc{}, false, true));
        const auto figure = [&](const QString &label, std::optional<double> minutes) {
            QList<V2Span> spans{V2Span{label + u' ', {}, 600, {}}};
            if (minutes)
                spans.append(self->hours(*minutes, metrics.fsXs(), 0.85));
            else
                spans.append(V2Span{QStringLiteral("—"), {}, {}, {}});
            return new V2Text(spans, v2Style(metrics.fsXs(), 800, Qt::white, true));
        };
        auto *figures = new V2Strip;
        figures->add(figure(self->t(QStringLiteral("m_planned")),
                            sum.planned > 0 ? std::optional<double>(sum.planned) : std::nullopt));
        figures->add(figure(self->t(QStringLiteral("m_worked")), sum.stWorked), 10);
        figures->add(figure(self->t(QStringLiteral("m_left")), sum.remaining), 10);
        right->add(figures, 3);
        auto *strip = new V2Strip;
        strip->add(title);
        strip->add(right, 14);
        auto *box = new V2Box;
        box->setObjectName(QStringLiteral("fv3-st-sum"));
        box->fill = QColor(255, 255, 255, 26);
        box->radius = 12;
        box->padding = QMarginsF(12, 6, 12, 6);
        box->setChild(strip);
        // fit() comes after the child is set, since the box takes its size from it.
        box->fit();
        box->setToolTip(self->t(QStringLiteral("st_title")) + QStringLiteral(" · ") +
                        self->t(QStringLiteral("st_sum")) + QStringLiteral(" — ") +
                        self->t(QStringLiteral("st_hint")));
        return box;
    });
    return item;
}
