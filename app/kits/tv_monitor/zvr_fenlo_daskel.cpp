// The logistics board: the key figures of the logistics service, today's operations with their
// stop progress, the drivers with their live state and the trend panel of done stops and
// operations, and the operation detail. Everything is read from the shown payload on each build.
#include "core/json_read.h"
#include "kits/tv_factory/tv_factory.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_monitor/zvr_fenlo_style.h"
#include "kits/tv_monitor/zvr_fenlo_view.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace zvr_fenlo_daskel {

using zvr_fenlo_style::daskel::kAmber;
using zvr_fenlo_style::daskel::kBase;
using zvr_fenlo_style::daskel::kBlue;
using zvr_fenlo_style::daskel::kGreen;
using zvr_fenlo_style::daskel::kGrey;
using zvr_fenlo_style::daskel::kHighlight;
using zvr_fenlo_style::daskel::kInk;
using zvr_fenlo_style::daskel::kNavy;
using zvr_fenlo_style::daskel::kSlate;
using zvr_fenlo_style::daskel::kTrack;
using zvr_fenlo_style::daskel::kTrackBar;
// Passed to hold() when an operation's detail opens; 30000 ms is half a minute.
constexpr int kDetailHoldMs = 30000;

using ops_parts::list;
using ops_parts::sized;

// Maps an operation state to the tone name used by both the row's pill and the detail's tag, so
// the two agree. The match is exact, and an empty or unknown state ends up as slate.
QString toneOf(const QString &state)
{
    if (state == u"active")
        return QStringLiteral("green");
    if (state == u"upcoming")
        return QStringLiteral("blue");
    if (state == u"draft")
        return QStringLiteral("amber");
    return QStringLiteral("slate");
}

/// A thin bar filled to `share` (0..1).
class Bar final : public V2Item {
public:
    // The clamp keeps the fill inside the track. With 5 stops done out of 4, stopPercent gives
    // 125, the caller passes 1.25 and the bar is simply full.
    explicit Bar(qreal share) : m_share(std::clamp(share, 0.0, 1.0))
    {
        setObjectName(QStringLiteral("zft-dk-bar"));
    }
    [[nodiscard]] qreal share() const { return m_share; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        const QRectF box(QPointF(), size());
        painter->setBrush(QColor(kTrackBar));
        painter->drawRoundedRect(box, 3, 3);
        // A share of zero leaves the bare track.
        if (m_share > 0) {
            painter->setBrush(QColor(kBlue));
            painter->drawRoundedRect(QRectF(0, 0, box.width() * m_share, box.height()), 3, 3);
        }
    }

private:
    qreal m_share;
};

/// A rectangle with its top corners rounded by 2.
QPainterPath topRounded(const QRectF &r)
{
    // The radius is at most half the shorter side, so the two corner curves cannot overlap on very
    // low columns: one 34 wide and 2 high gets a radius of 1 instead of 2.
    const qreal radius = std::min<qreal>(2, std::min(r.width(), r.height()) / 2);
    QPainterPath path;
    path.moveTo(r.bottomLeft());
    path.lineTo(r.left(), r.top() + radius);
    // The corner itself is the control point of the curve. The bottom corners stay square so that
    // a column stands flat on the base line.
    path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
    path.lineTo(r.right() - radius, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
    path.lineTo(r.bottomRight());
    path.closeSubpath();
    return path;
}

/// The plot of a trend chart, painted from its layout.
class Plot final : public V2Item {
public:
    // Only stores the input. The layout stays empty until resize() is called, so a plot that was
    // never resized has no columns or texts to paint.
    Plot(QList<zvr_fenlo::ChartPoint> points, qreal labelSize, bool dense, QString todayText)
        : m_points(std::move(points)), m_labelSize(labelSize), m_dense(dense),
          m_today(std::move(todayText))
    {
        setObjectName(QStringLiteral("zft-dk-plot"));
    }
    // The layout depends on the size, so it is computed here once per resize and paint() only
    // draws the stored result. Any other way of changing the size would leave the old layout in
    // place.
    void resize(QSizeF size) override
    {
        setSize(size);
        m_layout = zvr_fenlo::chartLayout(m_points, size, m_labelSize, m_dense, m_today);
        update();
    }
    // Refers to the member itself, so its content changes with the next resize().
    [[nodiscard]] const zvr_fenlo::ChartLayout &layout() const { return m_layout; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // The order of painting matters: highlights go first as a backdrop, then the tracks, then
        // the value columns over them, so that the done part covers the planned part. The base
        // line and the texts come last and stay on top.
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(kHighlight));
        for (const QRectF &r : m_layout.highlights)
            painter->drawRect(r);
        painter->setBrush(QColor(kTrack));
        for (const QRectF &r : m_layout.tracks)
            painter->drawPath(topRounded(r));
        painter->setBrush(QColor(kBlue));
        for (const QRectF &r : m_layout.columns)
            painter->drawPath(topRounded(r));
        // Smoothing is switched off for the base line because it is one unit high and could blur
        // over two pixel rows when the base is fractional.
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->fillRect(QRectF(0, m_layout.base, size().width(), 1), QColor(kBase));
        QFont valueFont = vaduFont(m_labelSize, 900);
        painter->setFont(valueFont);
        painter->setPen(QColor(kNavy));
        // The figures are drawn without a clip, as their boxes are deliberately wider than a slot,
        // and they are bottom-aligned to sit right above their column.
        for (const zvr_fenlo::ChartText &text : m_layout.values)
            painter->drawText(text.box, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                              text.text);
        // Unlike the figures, a label is cut off at its box so that a long text cannot run into
        // its neighbour's.
        for (const zvr_fenlo::ChartText &text : m_layout.labels) {
            painter->setFont(vaduFont(m_labelSize, text.strong ? 900 : 600));
            painter->setPen(text.strong ? QColor(kBlue) : QColor(kGrey));
            // The save and restore pair limits the clip to this one label; otherwise the last
            // label's clip would stay set on the painter.
            painter->save();
            painter->setClipRect(text.box);
            painter->drawText(text.box, text.align | Qt::AlignVCenter | Qt::TextSingleLine,
                              text.text);
            painter->restore();
        }
    }

private:
    QList<zvr_fenlo::ChartPoint> m_points;
    qreal m_labelSize;
    bool m_dense;
    QString m_today;
    // Derived from the four fields above and the item's size. Those fields do not change after
    // construction, so a resize is the only event that has to refresh it.
    zvr_fenlo::ChartLayout m_layout;
};

} // namespace zvr_fenlo_daskel

namespace zfd = zvr_fenlo_daskel;

// ---- the pure parts

int zvr_fenlo::stopPercent(qint64 done, qint64 stops)
{
    // No stops, or a negative count, reads as 0 percent and avoids a division by zero.
    if (stops < 1)
        return 0;
    // Rounded to the nearest whole number: 3 of 7 is 42.86 and gives 43. The result is not capped
    // at 100; Bar does its own clamping.
    return int(std::round(double(done) * 100.0 / double(stops)));
}

// Computes all rectangles and texts of a chart in the plot's own coordinates, without touching a
// painter or the view. From top to bottom the height is split into a row for figures, the column
// area, a gap of 2 and a row for labels.
zvr_fenlo::ChartLayout zvr_fenlo::chartLayout(const QList<ChartPoint> &points, QSizeF size,
                                              qreal labelSize, bool dense, const QString &todayText)
{
    ChartLayout out;
    const qsizetype count = points.size();
    // Values and tracks share one scale, so a column can be compared with its track. Starting at 1
    // keeps the divisions by out.max valid when the list is empty or holds only zeros.
    qint64 max = 1;
    for (const ChartPoint &point : points)
        max = std::max({max, point.value, point.track});
    out.max = qreal(max);
    const qreal width = size.width();
    // An empty list counts as one slot, which avoids dividing by zero; the loops below then add
    // nothing.
    const qreal slot = width / qreal(std::max<qsizetype>(count, 1));
    const qreal labelRow = 1.35 * labelSize;
    const qreal valueRow = 1.3 * labelSize;
    // With a height of 100 and a label size of 10, the label row takes 13.5 and the figure row 13,
    // leaving 71.5 for the columns and putting the base at 84.5. In a very small plot the column
    // area stays at 1 rather than turning negative.
    const qreal column = std::max<qreal>(1, size.height() - labelRow - valueRow - 2);
    out.slot = slot;
    out.base = valueRow + column;
    // A dense chart fills 62 percent of each slot but no less than 2, so a slot of 10 gives 6.2. A
    // sparse chart stops at 34, so a slot of 50 gives 26 and a slot of 100 gives 34 instead of 52.
    out.columnWidth = dense ? std::max(2.0, 0.62 * slot) : std::min(34.0, 0.52 * slot);

    // The labelled columns of a dense chart: today's first, then the ends, then month starts,
    // each far enough from those before it.
    QList<qsizetype> labelled;
    if (dense) {
        // The minimum distance between labelled columns, counted in slots. A slot of 10 needs 6
        // slots to cover 58 units, which is just over the width of a label box (56); a slot of 20
        // would need only 3 and is raised to 5. The floor of 0.001 guards the division when the
        // plot has no width.
        const qsizetype spacing =
            std::max<qsizetype>(5, qsizetype(std::ceil(58.0 / std::max(slot, 0.001))));
        QList<qsizetype> candidates;
        for (qsizetype i = 0; i < count; ++i) {
            if (points[i].today)
                candidates << i;
        }
        // The ends are added without checks. With no points this yields 0 and -1, and today may be
        // an end as well; the loop below drops such out-of-range and repeated indexes.
        candidates << 0 << count - 1;
        for (qsizetype i = 0; i < count; ++i) {
            // The slash is part of the test, so "5/1" matches while "5/11" and "5/21" do not.
            if (points[i].label.endsWith(u"/1"))
                candidates << i;
        }
        // Candidates are taken greedily, so their order is their priority. With 30 points, a
        // spacing of 6 and today at index 27, today and index 0 are labelled, but the last column
        // (29) is only 2 slots from today and loses its label.
        for (const qsizetype candidate : candidates) {
            if (candidate < 0 || candidate >= count || labelled.contains(candidate))
                continue;
            const bool far = std::all_of(labelled.begin(), labelled.end(), [&](qsizetype other) {
                return std::abs(other - candidate) >= spacing;
            });
            if (far)
                labelled << candidate;
        }
    }

    for (qsizetype i = 0; i < count; ++i) {
        const ChartPoint &point = points[i];
        const qreal x = qreal(i) * slot;
        const bool highlighted = point.current || point.today;
        // The highlight spans the whole column area whatever the value, inset by 1 on each side so
        // that neighbouring highlights do not touch.
        if (highlighted)
            out.highlights << QRectF(x + 1, valueRow, std::max<qreal>(0, slot - 2), column);
        const qreal left = x + (slot - out.columnWidth) / 2;
        // Follows the higher of track and column, so that the figure is placed above both. It
        // starts at the base for a point that has neither.
        qreal top = out.base;
        if (point.track >= 1) {
            const qreal h = qreal(point.track) * column / out.max;
            out.tracks << QRectF(left, out.base - h, out.columnWidth, h);
            top = std::min(top, out.base - h);
        }
        if (point.value >= 1) {
            // A value of at least 1 is drawn no lower than 2, so one stop against a maximum of 200
            // remains visible. Zero draws no column and no figure.
            const qreal h = std::max(2.0, qreal(point.value) * column / out.max);
            out.columns << QRectF(left, out.base - h, out.columnWidth, h);
            top = std::min(top, out.base - h);
            // A dense chart has no room for each figure, so it writes only today's and those equal
            // to the maximum. That maximum includes the tracks: if the highest track exceeds all
            // values, only today's figure appears. The box reaches 20 past the slot on both sides
            // to fit wide numbers.
            if (!dense || point.value == max || point.today)
                out.values << ChartText{QRectF(x - 20, top - valueRow, slot + 40, valueRow),
                                        QString::number(point.value), Qt::AlignHCenter, true};
        }
        if (!dense || labelled.contains(i)) {
            const qreal boxW = dense ? 56 : slot;
            // The box is centred on its column, then pushed back inside the plot. At a width of
            // 300 and a slot of 10, the first box would start at -23 and is moved to 0, and the
            // last goes from 267 to 244. The inner max keeps the upper bound from falling below
            // the lower one, which std::clamp requires.
            const qreal boxLeft =
                std::clamp(x + slot / 2 - boxW / 2, 0.0, std::max(0.0, width - boxW));
            Qt::Alignment align = Qt::AlignHCenter;
            // An end box that was pushed inwards is no longer centred on its column, so its text
            // is aligned to the outer edge to stay close to it.
            if (dense && i == 0)
                align = Qt::AlignLeft;
            else if (dense && i == count - 1)
                align = Qt::AlignRight;
            // Today's label is replaced by the given text. A point that is merely current keeps
            // its own label but is emphasised in the same way.
            out.labels << ChartText{QRectF(boxLeft, out.base + 2, boxW, labelRow),
                                    point.today ? todayText : point.label, align, highlighted};
        }
    }
    return out;
}

// ---- rows

V2Item *ZvrFenloView::dkRow(const VaduMetrics &m, const zvr_fenlo::DaskelOp &op, int index,
                            bool selected, const QList<qreal> &widths)
{
    // The widths come from dkBoard in this fixed order: period, progress, drivers, state. The
    // column headings use the same values, so a change to the order has to be made in both places.
    // A missing entry reads as 0.
    const qreal periodW = widths.value(0);
    const qreal progressW = widths.value(1);
    const qreal driversW = widths.value(2);
    const qreal stateW = widths.value(3);
    QList<V2Item *> cells;

    auto *period = new V2Column;
    period->setObjectName(QStringLiteral("zft-dk-period"));
    const QString periodText = op.period;
    auto *periodLine = new V2Text(periodText.isEmpty() ? QStringLiteral("—") : periodText,
                                  v2Style(m.fs(), 900, QColor(zfd::kInk), true));
    periodLine->setObjectName(QStringLiteral("zft-dk-period-text"));
    period->add(fitted(periodLine, periodW));
    if (const QString pos = op.lastPos; !pos.isEmpty()) {
        auto *posLine = new V2Text(pos, v2Style(m.fsXs(), 700, QColor(zfd::kSlate)));
        // The line keeps its natural width unless that exceeds the period column.
        posLine->resize({std::min(posLine->naturalWidth(), periodW), posLine->size().height()});
        period->add(posLine, 1);
    }
    cells << zfd::sized(period, periodW, false);

    QStringList subParts{op.cargo, op.lastEvent};
    // Empty parts are dropped before joining, so that a missing cargo or event leaves no stray
    // separator. If both are missing a dash is shown.
    subParts.removeAll(QString());
    V2MainOptions main;
    main.sub = {
        V2Span{subParts.isEmpty() ? QStringLiteral("—") : subParts.join(u" · "_s), {}, {}, {}}};
    V2Item *title = v2Main(m, op.title, main);
    title->setObjectName(QStringLiteral("zft-dk-title"));
    // The title is the cell that takes up the remaining width; the others are given fixed widths.
    title->flex = 1;
    cells << title;

    const qint64 stops = op.stops;
    const qint64 done = op.stopsDone;
    const qint64 skipped = op.stopsSkipped;
    const int percent = zvr_fenlo::stopPercent(done, stops);
    auto *figures = new V2Strip;
    figures->setObjectName(QStringLiteral("zft-dk-progress"));
    figures->add(new V2Text(QString::number(done), v2Style(m.fs(), 900, QColor(zfd::kInk), true)));
    figures->add(new V2Text(u"/"_s + QString::number(stops),
                            v2Style(m.fsS(), 700, QColor(zfd::kSlate), true)));
    auto *share = new V2Text(QString::number(percent) + u'%',
                             v2Style(m.fsS(), 800, QColor(zfd::kBlue), true));
    share->setObjectName(QStringLiteral("zft-dk-percent"));
    figures->add(share, 8);
    // The skipped note needs extra room, which is why dkBoard widens the progress column as soon
    // as one operation has skipped stops.
    if (skipped > 0) {
        auto *skip = new V2Text(
            f(QStringLiteral("dk_skipped"), {{QStringLiteral("n"), QString::number(skipped)}}),
            v2Style(m.fsXs(), 800, QColor(zfd::kAmber)));
        skip->setObjectName(QStringLiteral("zft-dk-skipped"));
        figures->add(skip, 8);
    }
    auto *progress = new V2Column;
    progress->add(fitted(figures, progressW));
    // The bar uses the rounded percentage, so it shows the same share as the figure above it: 3 of
    // 7 gives 43 % and a fill of 0.43.
    auto *bar = new zfd::Bar(percent / 100.0);
    bar->resize({progressW, 6});
    progress->add(bar, 3);
    cells << zfd::sized(progress, progressW, false);

    auto *drivers = new V2Strip;
    drivers->setObjectName(QStringLiteral("zft-dk-drivers"));
    drivers->add(new V2Glyph(fa(QStringLiteral("fa-id-card")), m.fsS(), QColor(zfd::kSlate)));
    drivers->add(
        new V2Text(QString::number(op.drivers), v2Style(m.fs(), 900, QColor(zfd::kInk), true)), 4);
    // The live and receipt pills appear only for counts above zero, so a quiet operation shows
    // just its number of drivers.
    if (const qint64 live = op.live; live > 0) {
        V2Item *tag = pill(m, t(QStringLiteral("dk_live")) + u' ' + QString::number(live),
                           QStringLiteral("green"));
        tag->setObjectName(QStringLiteral("zft-dk-live"));
        drivers->add(tag, 6);
    }
    if (const qint64 receipts = op.receiptsPending; receipts > 0) {
        V2Item *tag = pill(
            m,
            f(QStringLiteral("dk_receipts_n"), {{QStringLiteral("n"), QString::number(receipts)}}),
            QStringLiteral("amber"));
        tag->setObjectName(QStringLiteral("zft-dk-receipts"));
        drivers->add(tag, 6);
    }
    cells << zfd::sized(fitted(drivers, driversW), driversW, false);

    const QString state = op.state;
    V2Item *statePill = pill(m, op.stateLabel, zfd::toneOf(state));
    statePill->setObjectName(QStringLiteral("zft-dk-state"));
    cells << zfd::sized(fitted(statePill, stateW), stateW);

    V2Row::Config config;
    config.child = v2Cells(cells);
    config.child->flex = 1;
    config.selected = selected;
    // Only active and upcoming operations get a coloured accent. A draft has an amber pill but a
    // transparent accent.
    config.accent = state == u"active"     ? QColor(zfd::kGreen)
                    : state == u"upcoming" ? QColor(zfd::kBlue)
                                           : QColor(Qt::transparent);
    config.padding = QMarginsF(m.padX(), 2, m.padX(), 2);
    // The handler keeps the index, not the operation. openDkOp looks it up in m_daskel at the time
    // of the tap and checks the range, because the list may differ by then from the one this row
    // was built from.
    config.onTap = [this, index] { openDkOp(index); };
    auto *row = new V2Row(config);
    row->setObjectName(QStringLiteral("zft-dk-op"));
    return row;
}

// Builds one driver row with avatar, name and at most one badge. Unlike an operation row it has no
// tap handler.
V2Item *ZvrFenloView::dkDriver(const VaduMetrics &m, const zvr_fenlo::DaskelDriver &driver)
{
    kjson::Object person;
    person["name"] = kjson::jstr(driver.name);
    person["initial"] = kjson::jstr(driver.initial);
    VaduAvatar::Options face;
    face.ring = QColor(zvr_fenlo_style::kDriverRing);
    const qreal side = m.av();
    QList<V2Item *> cells;
    cells << new V2Wrap(new VaduAvatar(&person, side, face));

    V2MainOptions main;
    main.sub = {V2Span{driver.sub, {}, {}, {}}};
    if (const QString team = driver.team; !team.isEmpty())
        main.trailing = new V2Text(team, v2Style(m.fsXs(), 800, QColor(zfd::kBlue)));
    V2Item *name = v2Main(m, driver.name, main);
    name->flex = 1;
    cells << name;

    const bool live = driver.live;
    const qint64 upcoming = driver.opsUpcoming;
    // The first matching case wins: live, then never, then upcoming. A live driver with two
    // upcoming operations therefore shows only the live badge, and a driver matching none of the
    // cases keeps a null badge and gets no cell for it.
    V2Item *badge = nullptr;
    if (live)
        badge = pill(m, t(QStringLiteral("dk_live")), QStringLiteral("green"));
    else if (driver.never)
        badge = pill(m, t(QStringLiteral("dk_never")), QStringLiteral("red"));
    else if (upcoming >= 1)
        badge = pill(
            m,
            f(QStringLiteral("dk_upcoming_n"), {{QStringLiteral("n"), QString::number(upcoming)}}),
            QStringLiteral("blue"));
    if (badge) {
        badge->setObjectName(QStringLiteral("zft-dk-badge"));
        cells << badge;
    }

    V2Row::Config config;
    config.child = v2Cells(cells);
    config.child->flex = 1;
    config.accent = live ? QColor(zfd::kGreen) : QColor(Qt::transparent);
    config.padding = QMarginsF(m.padX(), 2, m.padX(), 2);
    auto *row = new V2Row(config);
    row->setObjectName(QStringLiteral("zft-dk-driver"));
    return row;
}

// ---- the trend panel

V2Item *ZvrFenloView::dkChart(const VaduMetrics &m, const QString &title, V2Item *legend,
                              const QList<zvr_fenlo::ChartPoint> &points, bool dense, QSizeF size)
{
    // Scales with the screen width but stays between 9 and 12. The plot derives the heights of its
    // figure and label rows from it.
    const qreal labelSize = VaduMetrics::clamp(9, m.vw(0.56), 12);
    auto *chart = new V2Item;
    chart->setObjectName(QStringLiteral("zft-dk-chart"));
    auto *head = new V2Strip(chart);
    auto *caption = new V2Text(title, v2Style(m.fsXs(), 800, QColor(zfd::kSlate)));
    caption->flex = 1;
    head->add(caption);
    // The legend is optional; the two month charts pass null.
    if (legend)
        head->add(legend, 6);
    head->resize({size.width(), head->size().height()});
    const qreal top = head->size().height() + 4;
    auto *plot = new zfd::Plot(points, labelSize, dense, t(QStringLiteral("dk_today")));
    plot->setParentItem(chart);
    plot->setPos(0, top);
    // This call computes the plot's layout, so it must not be left out. The plot gets the height
    // below the caption, or 0 if the caption already uses it all.
    plot->resize({size.width(), std::max<qreal>(0, size.height() - top)});
    chart->resize(size);
    return chart;
}

// Builds the trend card: the month charts for stops and operations side by side, and the daily
// stops below them across the full width.
V2Item *ZvrFenloView::dkTrend(const VaduMetrics &m, QSizeF size)
{
    const zvr_fenlo::DaskelPage &dk = m_daskel;
    auto *card = new V2Box;
    card->setObjectName(QStringLiteral("zft-dk-trend"));
    card->fill = Qt::white;
    card->radius = 12;
    card->border = QColor(zfd::kBase);
    card->borderWidth = 1;
    card->resize(size);
    auto *bar = new V2Box(card);
    bar->fill = QColor(zfd::kNavy);
    bar->radius = 2;
    bar->resize({size.width(), 4});

    const qreal pad = m.tall() ? 12 : 9;
    auto *head = new V2Strip(card);
    head->add(new V2Glyph(fa(QStringLiteral("fa-chart-column")), m.h3(), QColor(zfd::kNavy)));
    auto *title =
        new V2Text(t(QStringLiteral("dk_h_trend")), v2Style(m.h3(), 900, QColor(zfd::kNavy)));
    title->flex = 1;
    head->add(title, 8);
    head->resize({size.width() - 2 * pad, head->size().height()});
    // The 4 is the height of the coloured bar along the card's top edge, so the heading starts
    // below it.
    head->setPos(pad, 4 + pad / 2);
    const qreal bodyTop = head->pos().y() + head->size().height() + pad / 2;
    const qreal bodyW = std::max<qreal>(0, size.width() - 2 * pad);
    const qreal bodyH = std::max<qreal>(0, size.height() - bodyTop - pad / 2);
    const qreal spacer = m.tall() ? 6 : 3;
    // The upper row gets 11/20 of the height after the spacer. A body of 206 with a spacer of 6
    // gives 110 above and 90 below; computing the lower part as the remainder makes the sum exact.
    const qreal upper = (bodyH - spacer) * 11 / 20;
    const qreal lower = bodyH - spacer - upper;
    const qreal between = m.tall() ? 12 : 10;
    const qreal half = std::max<qreal>(0, (bodyW - between) / 2);

    V2Item *monthStops =
        dkChart(m, t(QStringLiteral("dk_h_month")), nullptr, dk.monthStops, false, {half, upper});
    monthStops->setParentItem(card);
    monthStops->setPos(pad, bodyTop);
    V2Item *monthOps =
        dkChart(m, t(QStringLiteral("dk_h_month_ops")), nullptr, dk.monthOps, false, {half, upper});
    monthOps->setParentItem(card);
    monthOps->setPos(pad + half + between, bodyTop);

    auto *legend = new V2Strip;
    const auto square = [](QRgb color) {
        auto *box = new V2Box;
        box->fill = QColor(color);
        box->radius = 2;
        box->minSize = {9, 9};
        box->fit();
        return box;
    };
    // The squares repeat the colours Plot uses: blue for the value columns (done) and the track
    // colour for the tracks (planned). A colour changed there has to be changed here too.
    legend->add(square(zfd::kBlue));
    legend->add(
        new V2Text(t(QStringLiteral("dk_done")), v2Style(m.fsXs(), 700, QColor(zfd::kSlate))), 4);
    legend->add(square(zfd::kTrack), 10);
    legend->add(
        new V2Text(t(QStringLiteral("dk_planned")), v2Style(m.fsXs(), 700, QColor(zfd::kSlate))),
        4);
    V2Item *daily =
        dkChart(m, t(QStringLiteral("dk_h_daily")), legend, dk.dayStops, true, {bodyW, lower});
    daily->setParentItem(card);
    daily->setPos(pad, bodyTop + upper + spacer);
    return card;
}

// ---- the board

V2Item *ZvrFenloView::dkBoard(const VaduMetrics &m, QSizeF size, qreal gap)
{
    const zvr_fenlo::DaskelPage &dk = m_daskel;
    // The row builders further down capture these lists by value, so they do not depend on this
    // function's locals after it returns.
    const QList<zvr_fenlo::DaskelOp> ops = dk.ops;
    const QList<zvr_fenlo::DaskelDriver> drivers = dk.drivers;
    // A missing or empty figure becomes "0". zeroTone relies on this, as it compares the text with
    // "0" to pick the idle tone.
    const auto value = [&dk](const char *key) {
        const QString v = dk.figure(QLatin1String(key)).value;
        return v.isEmpty() ? QStringLiteral("0") : v;
    };
    const auto sub = [&dk](const char *key) { return dk.figure(QLatin1String(key)).sub; };
    // Which tone is the calm one depends on the figure: no live operations is a neutral slate,
    // while no open receipts is a good green and any other number turns amber.
    const auto zeroTone = [&value](const char *key, const char *busy, const char *idle) {
        return QString::fromLatin1(value(key) == u"0" ? idle : busy);
    };
    const QList<zvr_fenlo::Kpi> figures{
        {QStringLiteral("fa-route"),
         t(QStringLiteral("dk_k_ops")),
         value("ops"),
         sub("ops"),
         QStringLiteral("blue"),
         {}},
        {QStringLiteral("fa-calendar-day"),
         t(QStringLiteral("dk_k_today")),
         value("today"),
         sub("today"),
         zeroTone("today", "green", "slate"),
         {}},
        {QStringLiteral("fa-truck-fast"),
         t(QStringLiteral("dk_k_live")),
         value("live"),
         {},
         zeroTone("live", "green", "slate"),
         {}},
        {QStringLiteral("fa-location-dot"),
         t(QStringLiteral("dk_k_stops")),
         value("stops"),
         sub("stops"),
         QStringLiteral("violet"),
         {}},
        {QStringLiteral("fa-receipt"),
         t(QStringLiteral("dk_k_receipts")),
         value("receipts"),
         sub("receipts"),
         zeroTone("receipts", "amber", "green"),
         {}},
        {QStringLiteral("fa-yen-sign"),
         t(QStringLiteral("dk_k_amount")),
         value("amount"),
         sub("amount"),
         QStringLiteral("cyan"),
         {}},
        {QStringLiteral("fa-id-card"),
         t(QStringLiteral("dk_k_staff")),
         value("staff"),
         dk.tenant,
         QStringLiteral("slate"),
         {}},
        {QStringLiteral("fa-user-clock"),
         t(QStringLiteral("dk_k_never")),
         value("never"),
         {},
         zeroTone("never", "red", "green"),
         {}},
    };

    auto *board = new V2Item;
    board->setObjectName(QStringLiteral("zft-dk-board"));
    V2Item *strip = kpis(m, figures, size.width());
    strip->setParentItem(board);
    const qreal top = strip->size().height() + gap;
    const qreal height = std::max<qreal>(0, size.height() - top);
    const qreal split = gap + 1;
    const qreal free = std::max<qreal>(0, size.width() - split);
    // The operations get 17/27 of the free width and the right side gets the rest: 1080 splits
    // into 680 and 400.
    const qreal leftW = free * 17 / 27;
    const qreal rightW = free - leftW;

    // Decided once for the whole list rather than per row, so that the progress column has the
    // same width in each row and in the heading.
    bool anySkipped = false;
    for (const zvr_fenlo::DaskelOp &op : ops)
        anySkipped = anySkipped || op.stopsSkipped > 0;
    const qreal periodW = VaduMetrics::clamp(96, m.vw(7), 140);
    const qreal progressW = anySkipped ? VaduMetrics::clamp(150, m.vw(11.5), 220)
                                       : VaduMetrics::clamp(120, m.vw(9), 180);
    const qreal driversW = VaduMetrics::clamp(128, m.vw(8.6), 175);
    const qreal stateW = VaduMetrics::clamp(68, m.vw(4.6), 96);
    const QList<qreal> widths{periodW, progressW, driversW, stateW};

    // A width of 0 marks the flexible column. It is used for the operation heading, matching the
    // flexible title cell in dkRow.
    const auto heading = [](const QString &text, qreal width, bool centred = false) {
        auto *item = new V2Text(text, V2TextStyle{});
        if (centred)
            item->setAlignment(Qt::AlignHCenter);
        if (width > 0)
            item->resize({width, item->size().height()});
        else
            item->flex = 1;
        return item;
    };
    V2BlockOptions opsOptions;
    opsOptions.above = {v2Cols(m, {heading(t(QStringLiteral("dk_c_period")), periodW),
                                   heading(t(QStringLiteral("dk_c_op")), 0),
                                   heading(t(QStringLiteral("dk_c_progress")), progressW),
                                   heading(t(QStringLiteral("dk_c_drivers")), driversW),
                                   heading(t(QStringLiteral("dk_c_state")), stateW, true)})};
    V2Item *opsBlock = v2Block(
        m, QString::number(ops.size()), t(QStringLiteral("dk_empty_ops")),
        fa(QStringLiteral("fa-route")), QStringLiteral("dkops"),
        [this, m, ops, widths](qreal) {
            // Each line carries a height, a tap handler and a function that builds the row for a
            // given selection state. These functions hold copies of what they need, and i is the
            // operation's position in m_daskel.ops, as openDkOp expects.
            QList<V2Line> out;
            for (int i = 0; i < ops.size(); ++i) {
                const zvr_fenlo::DaskelOp op = ops[i];
                out << rowLine(
                    m.row(), [this, i] { openDkOp(i); },
                    [this, m, op, i, widths](bool selected) {
                        return dkRow(m, op, i, selected, widths);
                    });
            }
            return out;
        },
        t(QStringLiteral("dk_h_ops")), QColor(zfd::kNavy), std::move(opsOptions));
    opsBlock->setObjectName(QStringLiteral("zft-dk-ops"));

    V2BlockOptions driverOptions;
    driverOptions.emptyIcon = fa(QStringLiteral("fa-id-card"));
    V2Item *driverBlock = v2Block(
        m, QString::number(drivers.size()), t(QStringLiteral("dk_empty_drivers")),
        fa(QStringLiteral("fa-id-card")), QStringLiteral("dkdrivers"),
        [this, m, drivers](qreal) {
            QList<V2Line> out;
            for (const zvr_fenlo::DaskelDriver &driver : drivers)
                out << rowLine(m.row(), {},
                               [this, m, driver](bool) { return dkDriver(m, driver); });
            return out;
        },
        t(QStringLiteral("dk_h_drivers")), QColor(zfd::kNavy), std::move(driverOptions));
    driverBlock->setObjectName(QStringLiteral("zft-dk-drivers-list"));

    opsBlock->setParentItem(board);
    opsBlock->setPos(0, top);
    opsBlock->resize({leftW, height});
    // The trend takes 30 percent of the screen height on tall screens and 35 percent otherwise,
    // but never more than the space below the key figures. At a height of 1080 on a screen that is
    // not tall, that is 378.
    const qreal trendH = std::min(height, m.h * (m.tall() ? 0.30 : 0.35));
    V2Item *trend = dkTrend(m, {rightW, trendH});
    trend->setParentItem(board);
    trend->setPos(leftW + split, top);
    driverBlock->setParentItem(board);
    driverBlock->setPos(leftW + split, top + trendH + gap);
    // The driver list gets what the trend leaves over; the floor of 0 covers boards too low for
    // both.
    driverBlock->resize({rightW, std::max<qreal>(0, height - trendH - gap)});
    board->resize(size);
    return board;
}

// ---- the detail

void ZvrFenloView::openDkOp(int index)
{
    const QList<zvr_fenlo::DaskelOp> &ops = m_daskel.ops;
    // Returns before hold() and before a modal is opened, so an index that no longer fits the list
    // has no effect.
    if (index < 0 || index >= ops.size())
        return;
    const zvr_fenlo::DaskelOp op = ops[index];
    hold(zfd::kDetailHoldMs);

    VaduV2Info info;
    info.head.icon = fa(QStringLiteral("fa-truck"));
    info.head.accent = QColor(zfd::kBlue);
    info.head.kicker = u"DaSkel · "_s + t(QStringLiteral("dk_c_op"));
    info.head.title = op.title;
    QStringList lines{op.period, op.cargo};
    lines.removeAll(QString());
    info.head.lines = lines;
    info.head.webUrl = m_monitor.dkWeb;

    // All values and texts are taken out of the operation here, before the body is built. The body
    // captures them by copy, so the open detail keeps showing the state at the time of the tap
    // even if m_daskel changes afterwards.
    const QString stateLabel = op.stateLabel;
    const QString stateTone = zfd::toneOf(op.state);
    const qint64 stops = op.stops;
    const qint64 done = op.stopsDone;
    const qint64 skipped = op.stopsSkipped;
    QString progress = QString::number(done) + u" / "_s + QString::number(stops);
    if (skipped >= 1)
        progress += u" · "_s + f(QStringLiteral("dk_skipped"),
                                 {{QStringLiteral("n"), QString::number(skipped)}});
    const qint64 driverCount = op.drivers;
    const qint64 live = op.live;
    const QString liveText = t(QStringLiteral("dk_live")) + u' ' + QString::number(live);
    const qint64 receipts = op.receiptsPending;
    const QString pos = op.lastPos;
    const QString posText = f(QStringLiteral("dk_last_pos"), {{QStringLiteral("t"), pos}});
    const QString cargo = op.cargo;
    const QString event = op.lastEvent;
    const QString stateCaption = t(QStringLiteral("dk_c_state"));
    const QString progressCaption = t(QStringLiteral("dk_c_progress"));
    const QString driversCaption = t(QStringLiteral("dk_c_drivers"));
    const QString receiptsCaption = t(QStringLiteral("dk_k_receipts"));
    const QString periodCaption = t(QStringLiteral("dk_c_period"));
    const QString cargoCaption = t(QStringLiteral("dk_cargo"));
    const QString eventCaption = t(QStringLiteral("dk_last_event"));
    info.body = [=](VaduModalKit &kit) {
        QList<VaduPart> parts;
        QList<VaduFact> facts;
        // A fact can supply a function that creates its items under the given parent, which then
        // owns them, and returns the height they use.
        facts << VaduFact{stateCaption,
                          [stateLabel, stateTone](QGraphicsItem *parent, QSizeF) -> qreal {
                              V2Item *tag = v2Tag(stateLabel, stateTone, 13, 999);
                              tag->setObjectName(QStringLiteral("zft-dk-state-tag"));
                              tag->setParentItem(parent);
                              return tag->size().height();
                          }};
        facts << VaduFact{progressCaption, factText(progress)};
        facts << VaduFact{
            driversCaption,
            [driverCount, live, liveText](QGraphicsItem *parent, QSizeF box) -> qreal {
                auto *strip = new V2Strip(parent);
                strip->add(new V2Text(QString::number(driverCount),
                                      v2Style(17, 900, QColor(zfd::kInk), true)));
                if (live > 0) {
                    V2Item *tag = v2Tag(liveText, QStringLiteral("green"), 13, 999);
                    tag->setObjectName(QStringLiteral("zft-dk-live-tag"));
                    strip->add(tag, 8);
                }
                // The strip keeps its natural width but is limited to the width of the fact's box.
                strip->resize(
                    {std::min(box.width(), strip->naturalWidth()), strip->size().height()});
                return strip->size().height();
            }};
        // State, progress and drivers are shown for each operation. Receipts, position and cargo
        // appear only when there is something to show.
        if (receipts > 0)
            facts << VaduFact{receiptsCaption, factText(QString::number(receipts))};
        // The last position stands under the period caption, in keeping with the row, where it is
        // the second line of the period cell. posText is also formatted for an empty position, so
        // the check is made on pos.
        if (!pos.isEmpty())
            facts << VaduFact{periodCaption, factText(posText)};
        if (!cargo.isEmpty())
            facts << VaduFact{cargoCaption, factText(cargo)};
        parts << kit.facts(facts);
        // The section heading and its text are added together, so no empty section appears when
        // there is no event.
        if (!event.isEmpty()) {
            parts << kit.sec(eventCaption);
            parts << modalBody(event, QStringLiteral("zft-dk-event"));
        }
        return parts;
    };
    // info is moved from here and must not be read afterwards.
    openModal(VaduModalRequest::info(std::move(info)));
}
