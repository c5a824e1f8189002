// The cells of a factory order line: flags, execution badge, progress, hours, and the process
// queue of one card per stage with its faces, status clock and hours line.
#include "core/json_read.h"
#include "kits/tv_factory/factory_format.h"
#include "kits/tv_factory/factory_process_tab.h"
#include "kits/tv_factory/factory_style.h"
#include "kits/tv_factory/factory_v2_view.h"
#include "kits/tv_frame/tv_frame.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <typeinfo>

namespace factory_v2 {

namespace {

using factory_style::factory_v2_cells::kCellAmber;
using factory_style::factory_v2_cells::kCellAmberRing;
using factory_style::factory_v2_cells::kCellBlue;
using factory_style::factory_v2_cells::kCellGreen;
using factory_style::factory_v2_cells::kCellInk;
using factory_style::factory_v2_cells::kCellLightBlue;
using factory_style::factory_v2_cells::kCellNavy;
using factory_style::factory_v2_cells::kCellNavyRing;
using factory_style::factory_v2_cells::kCellNeutral;
using factory_style::factory_v2_cells::kCellOrange;
using factory_style::factory_v2_cells::kCellPausedAmber;
using factory_style::factory_v2_cells::kCellRed;
using factory_style::factory_v2_cells::kCellSlate;
using factory_style::factory_v2_cells::kCellSlateDark;
using factory_style::factory_v2_cells::kCellTrack;
using factory_style::factory_v2_cells::kCellWaitGrey;
// Each face starts this many pixels before the previous one ends, so the step from face to face is
// the face size minus 7.
constexpr qreal kFaceOverlap = 7;
// Further people are counted on a disc after the faces: with five people three faces appear,
// followed by "+2".
constexpr int kMaxFaces = 3;
// Fades people who are only assigned, so that they differ from people at work, who are drawn at
// full opacity.
constexpr qreal kAssignedOpacity = 0.55;
constexpr qreal kBarHeight = 5;
// Used for the badge and for its priority ring, which keeps the two curves concentric.
constexpr qreal kBadgeRadius = 8;
constexpr qreal kPrioRing = 3;
// Tested as "greater than" for the wide layout and "at most" for the narrow one, so a width of
// exactly 1400 is narrow throughout.
constexpr qreal kNarrowWidth = 1400;

V2Span span(QString text, std::optional<QColor> color = {}, std::optional<int> weight = {},
            std::optional<qreal> size = {})
{
    return V2Span{std::move(text), color, weight, size};
}

/// A bar filled to a share in 0..1.
class ProgressBar final : public V2Item {
public:
    // The clamp keeps the green part inside the track: 12 pieces done of 10 give 1.2, which is
    // stored as 1.
    explicit ProgressBar(double share) : m_share(std::clamp(share, 0.0, 1.0))
    {
        setObjectName(QStringLiteral("fv2-bar"));
        setSize({0, kBarHeight});
    }
    [[nodiscard]] double share() const { return m_share; }
    // Only the width is taken from the caller; the height stays at 5 whatever is asked for.
    void resize(QSizeF size) override { setSize({size.width(), kBarHeight}); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        const qreal r = kBarHeight / 2;
        painter->setBrush(QColor(kCellTrack));
        painter->drawRoundedRect(QRectF(QPointF(), m_size), r, r);
        if (m_share > 0) {
            painter->setBrush(QColor(kCellGreen));
            painter->drawRoundedRect(QRectF(0, 0, m_size.width() * m_share, kBarHeight), r, r);
        }
    }

private:
    double m_share;
};

/// A process card: fill, top bar, border and ring by the stage's state, and its three rows
/// spread over its height.
class ProcessCard final : public V2Item {
public:
    // The look is plain data with no setters and no repaint request, so procCard fills it in
    // before the card is shown.
    QColor fill;
    QColor top;
    qreal topHeight = 3;
    QColor border;
    qreal borderWidth = 1;
    // Empty means no ring, and ringWidth then adds nothing to the bounds. Since boundingRect
    // depends on it, giving a card already in a scene a ring would require prepareGeometryChange
    // first.
    std::optional<QColor> ring;
    qreal ringWidth = 0;
    qreal radius = 9;
    qreal side = 7;
    // The three rows are null until setRows is called, and resize dereferences them without a
    // check.
    V2Item *head = nullptr;
    V2Item *people = nullptr;
    V2Item *hours = nullptr;

    // The rows are laid out inside the rounded corners' reach (`side` from the edges, the top
    // bar and 3 px from the top and the bottom) and keep to their boxes, so nothing clips them.
    ProcessCard() = default;

    // Reparenting makes the card the owner of the rows, so they are deleted with it. This has to
    // happen before the first resize.
    void setRows(V2Item *headRow, V2Item *peopleRow, V2Item *hoursRow)
    {
        head = headRow;
        people = peopleRow;
        hours = hoursRow;
        for (V2Item *row : {head, people, hours})
            row->setParentItem(this);
    }
    // Pins the head under the top bar and the hours to the bottom, then centres the people row in
    // what is left. With height 80, top bar 3 and rows of 16, 24 and 14, the head sits at 5, the
    // hours at 63, and the people at 21 + (42 - 24) / 2 = 30.
    void resize(QSizeF size) override
    {
        setSize(size);
        // procCard first sizes the card to width 0, where subtracting both sides would give the
        // rows a negative width.
        const qreal inner = std::max<qreal>(0, size.width() - 2 * side);
        const qreal topY = topHeight + 2;
        head->resize({inner, head->size().height()});
        head->setPos(side, topY);
        people->resize({inner, people->size().height()});
        hours->resize({inner, hours->size().height()});
        const qreal bottom = size.height() - 3 - hours->size().height();
        hours->setPos(side, bottom);
        const qreal free = bottom - (topY + head->size().height());
        people->setPos(side, topY + head->size().height() + (free - people->size().height()) / 2);
    }
    [[nodiscard]] QPainterPath shape() const override
    {
        // Qt hit-tests against this path, so the cut-off corners and the ring outside the box do
        // not count as the card.
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(), m_size), radius, radius);
        return path;
    }
    [[nodiscard]] QRectF boundingRect() const override
    {
        // The ring is painted wholly outside the box, and Qt expects an item to paint within its
        // bounds; without this margin the ring could be clipped or leave traces behind.
        const qreal out = ring ? ringWidth : 0;
        return QRectF(QPointF(), m_size).adjusted(-out, -out, out, out);
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (!paintKept(*painter))
            paintChrome(*painter);
    }

private:
    /// Lays the chrome down from a picture kept per size, look and place within the device
    /// pixel: the cards of one state share it, so a rebuild draws no rounded shape.
    bool paintKept(QPainter &painter) const
    {
        // The key must hold every look field that paintChrome reads. A field used there but
        // missing here would let a card be shown with a picture drawn for another look. The field
        // side is left out because it only places the rows.
        V2PaintKey look;
        // Separates these pictures from those of another item type whose numbers and colours
        // happen to match.
        look.add(typeid(ProcessCard).hash_code());
        for (const qreal value : {topHeight, borderWidth, ringWidth, radius})
            look.add(value);
        look.add(fill);
        look.add(top);
        look.add(border);
        look.add(ring);
        return vaduPaintKept(painter, boundingRect(), std::move(look),
                             [this](QPainter &into) { paintChrome(into); });
    }

    void paintChrome(QPainter &into) const
    {
        QPainter *painter = &into;
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF box(QPointF(), m_size);
        if (ring) {
            painter->setPen(QPen(*ring, ringWidth));
            painter->setBrush(Qt::NoBrush);
            // A stroke is centred on its path, so moving the path out by half the width puts all
            // of it outside the box. A ring of 2 on radius 9 is drawn 1 px out with radius 10 and
            // covers 0 to 2 px beyond the edge.
            const qreal half = ringWidth / 2;
            painter->drawRoundedRect(box.adjusted(-half, -half, half, half), radius + half,
                                     radius + half);
        }
        // The card, then its top bar as the same rounded shape cut to the bar's height (a
        // rectangle clip costs far less than a rounded one).
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(box, radius, radius);
        // The clip must end before the border is drawn, otherwise only the part of the border
        // within the top bar's height would appear.
        painter->save();
        // Intersecting keeps whatever clip the painter already has, where replacing it could paint
        // outside the area being redrawn.
        painter->setClipRect(QRectF(0, 0, m_size.width(), topHeight), Qt::IntersectClip);
        painter->setBrush(top);
        painter->drawRoundedRect(box, radius, radius);
        painter->restore();
        // The opposite of the ring: the border path moves inwards by half its width, so a 2 px
        // border lies wholly inside the box with its path at radius - 1.
        const qreal half = borderWidth / 2;
        painter->setPen(QPen(border, borderWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(box.adjusted(half, half, -half, -half), radius - half,
                                 radius - half);
    }
};

/// The execution number in its square.
class ExecBadge final : public V2Box {
public:
    bool prio = false;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        V2Box::paint(painter, option, widget);
        if (!prio)
            return;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(kCellAmberRing), kPrioRing));
        painter->setBrush(Qt::NoBrush);
        // Half of 3 is 1.5, so the ring's path has radius 9.5 and the stroke covers the 3 px just
        // outside the badge.
        const qreal half = kPrioRing / 2;
        painter->drawRoundedRect(QRectF(QPointF(), m_size).adjusted(-half, -half, half, half),
                                 kBadgeRadius + half, kBadgeRadius + half);
    }
    [[nodiscard]] QRectF boundingRect() const override
    {
        // The margin is there with or without priority, so the bounds do not depend on the prio
        // flag.
        return V2Box::boundingRect().adjusted(-kPrioRing, -kPrioRing, kPrioRing, kPrioRing);
    }
};

qint64 payloadNow(const FactoryV2View &view)
{
    // The time the page data carries, as opposed to liveNow, which moves on. The difference
    // between them is the time liveWorked adds.
    return view.page().nowMs;
}

} // namespace

Cols cols(const VaduMetrics &m)
{
    if (m.w > kNarrowWidth)
        return {VaduMetrics::clamp(80, m.vw(6.4), 122), VaduMetrics::clamp(24, m.vw(1.7), 34),
                VaduMetrics::clamp(92, m.vw(7.6), 146), VaduMetrics::clamp(64, m.vw(5.4), 104)};
    // The same four columns with lower upper limits, such as 104 for 122 in the first, and smaller
    // minimums in all but the first.
    return {VaduMetrics::clamp(80, m.vw(7), 104), VaduMetrics::clamp(22, m.vw(1.7), 30),
            VaduMetrics::clamp(84, m.vw(7.4), 112), VaduMetrics::clamp(48, m.vw(4.4), 72)};
}

V2Item *flags(const VaduMetrics &m, const QList<factory_common::OrderFlag> &list)
{
    auto *strip = new V2Strip;
    strip->setObjectName(QStringLiteral("fv2-flags"));
    const qreal size = VaduMetrics::clamp(10, m.vw(0.64), 13);
    for (const factory_common::OrderFlag &flag : list) {
        VaduChipLook look(flag.label, flag.tone);
        look.size = size;
        // Only the problem flag carries an icon; the others are told apart by label and tone.
        if (flag.key == QLatin1String("problem"))
            look.icon = VaduIcon{0xF071};
        strip->add(v2Chip(look));
        strip->space(3);
    }
    // Extra room after the last chip, added only when there are chips. An empty list still returns
    // a strip, so callers get an item and not null.
    if (!list.isEmpty())
        strip->add(v2Gap(3));
    return strip;
}

V2Item *exec(const VaduMetrics &m, qint64 number, bool red, qreal side, bool prio)
{
    auto *badge = new ExecBadge;
    badge->setObjectName(QStringLiteral("fv2-exec"));
    badge->fill = QColor(red ? kCellRed : kCellNavy);
    badge->radius = kBadgeRadius;
    badge->prio = prio;
    // The side is set both as the minimum and, after fit, as the final size, so the last size
    // requested is the square and not one derived from the digits.
    badge->minSize = {side, side};
    badge->setChild(new V2Text(QString::number(number),
                               v2Style(VaduMetrics::clamp(11, m.vw(0.74), 15), 800, Qt::white)));
    badge->fit();
    badge->resize({side, side});
    return badge;
}

// Adds the person-minutes since the payload to the minutes it reported. With 120 worked, 2 people
// and 90000 ms elapsed, the result is 120 + 1.5 * 2 = 123.
double liveWorked(double worked, qint64 people, qint64 now, qint64 payloadTime)
{
    // Without the payload's time the elapsed time would count from 1970.
    if (people < 1 || payloadTime < 1)
        return worked;
    // A live clock that is behind the payload's time counts as no time elapsed, so the result does
    // not fall below the reported minutes.
    const qint64 elapsed = std::max<qint64>(0, now - payloadTime);
    return worked + double(elapsed) / 60000.0 * double(people);
}

// Returns the number first and the unit second, and workedSpans relies on that order. The number
// has no colour of its own, so a caller can set one; 90 minutes are passed on as 1.5 hours.
QList<V2Span> hours(const FactoryV2View &view, double minutes, qreal size)
{
    return {span(factory_common::num(minutes / 60, view.lang())),
            span(QStringLiteral("h"), QColor(kCellSlate), 700, size * 0.72)};
}

V2Item *prog(const FactoryV2View &view, const VaduMetrics &m,
             const factory_common::OrderCard &order)
{
    const qint64 done = order.completed;
    const qint64 required = order.required;
    auto *column = new V2Column;
    column->setObjectName(QStringLiteral("fv2-prog"));
    column->add(new V2Text(QList<V2Span>{span(QString::number(done)),
                                         span(QStringLiteral("/") + QString::number(required),
                                              QColor(kCellSlate), {}, m.fs() * 0.8)},
                           v2Style(m.fs(), 900, QColor(kCellNavy))));
    if (m.w > kNarrowWidth)
        column->add(new V2Text(view.t(QStringLiteral("progress")),
                               v2Style(m.fsXs(), 400, QColor(kCellSlate))));
    // With no required quantity the bar stays empty instead of dividing by zero. 30 of 40 gives
    // 0.75.
    const double share = required < 1 ? 0.0 : double(done) / double(required);
    column->add(new ProgressBar(share), 3);
    return column;
}

QList<V2Span> workedSpans(const FactoryV2View &view, const VaduMetrics &m,
                          const factory_common::OrderCard &order, double worked)
{
    const double planned = order.plannedMinutes;
    // A dash appears only when the order is marked missing and its plan is 0. A plan of 0 without
    // that mark is shown as a number, and so is a missing order that does have planned minutes.
    const bool noPlan = order.missing && planned == 0;
    QList<V2Span> out = hours(view, worked, m.fs());
    out.append(span(QStringLiteral(" / "), QColor(kCellSlate)));
    if (noPlan) {
        out.append(span(QStringLiteral("—"), QColor(kCellSlate)));
    } else {
        QList<V2Span> plan = hours(view, planned, m.fs());
        // Greys the planned number, which hours puts at index 0, so the worked hours stay the
        // prominent part.
        plan[0].color = QColor(kCellSlate);
        out.append(plan);
    }
    return out;
}

V2Item *hoursCell(const FactoryV2View &view, const VaduMetrics &m,
                  const factory_common::OrderCard &order)
{
    auto *column = new V2Column;
    column->setObjectName(QStringLiteral("fv2-hours"));
    column->alignment = Qt::AlignRight;
    const V2TextStyle first = v2Style(m.fs(), 900, QColor(kCellNavy));
    const double worked = order.workedMinutes;
    const qint64 people = order.runningPeople;
    V2Text *line = nullptr;
    // With nobody running the hours cannot grow, so plain text is enough and no live item is
    // created.
    if (people < 1) {
        line = new V2Text(workedSpans(view, m, order, worked), first);
        column->add(line);
    } else {
        // The callback keeps a pointer to the view, which must therefore outlive this item; the
        // metrics and the order are captured as copies.
        const FactoryV2View *v = &view;
        auto *live = new LiveText(
            view.live(),
            [v, m, order, worked, people](qint64) {
                // Each call starts again from the payload's minutes and does not add to the
                // previous result, so late or skipped ticks cause no drift.
                return workedSpans(*v, m, order,
                                   liveWorked(worked, people, v->liveNow(), payloadNow(*v)));
            },
            first);
        live->setObjectName(QStringLiteral("fv2-hours-live"));
        // Points at the text inside the live item, so the shrinking and alignment set below apply
        // to both variants.
        line = live->text();
        column->add(live);
    }
    line->setShrink(true);
    line->setAlignment(Qt::AlignRight);
    // Taken straight from the order and not advanced with the clock: while people work, the line
    // above grows and this one stays as it was built.
    const double remaining = order.remainingMinutes;
    QList<V2Span> left{span(view.t(QStringLiteral("m_left")) + u' ')};
    if (order.missing && remaining == 0)
        left.append(span(QStringLiteral("—")));
    else
        left.append(hours(view, remaining, m.fsXs()));
    auto *second = new V2Text(left, v2Style(m.fsXs(), 800, QColor(kCellAmber)));
    second->setShrink(true);
    second->setAlignment(Qt::AlignRight);
    column->add(second);
    return column;
}

double queueH(const VaduMetrics &m)
{
    // Three row heights plus 18 px of fixed room. The middle term repeats the av() * 0.66 of faces
    // and procCard; if the face size changes in one place, the rows no longer fit as reckoned.
    // With fsS 14, av 40 and fsXs 12 the height is 18.2 + 26.4 + 16.2 + 18 = 78.8.
    return m.fsS() * 1.3 + m.av() * 0.66 + m.fsXs() * 1.35 + 18;
}

// Relative widths within the queue: a running stage asks for just over twice the share of a done
// one, 130 against 62, and every other status gets 100.
int cardFlex(const factory_common::CardStage &stage)
{
    const QString &status = stage.status;
    if (status == QLatin1String("done"))
        return 62;
    if (status == QLatin1String("in_progress"))
        return 130;
    return 100;
}

V2Item *queue(const FactoryV2View &view, const VaduMetrics &m,
              const factory_common::OrderCard &order)
{
    const QList<factory_common::CardStage> &stages = order.stages;
    auto *strip = new V2Strip;
    strip->setObjectName(QStringLiteral("fv2-queue"));
    if (stages.isEmpty()) {
        V2Item *tag = v2Tag(view.t(QStringLiteral("no_plan")) + QStringLiteral(" · ") +
                                view.t(QStringLiteral("missing")),
                            QStringLiteral("amber"), m.fsS());
        tag->setObjectName(QStringLiteral("fv2-no-plan"));
        strip->add(tag);
        // An empty item with flex takes the rest of the row, leaving the tag without any flex of
        // its own.
        auto *rest = new V2Item;
        rest->flex = 1;
        strip->add(rest);
        return strip;
    }
    const QString &current = order.currentKey;
    const qreal gap = m.w > kNarrowWidth ? 5 : 3;
    for (int i = 0; i < stages.size(); ++i) {
        const factory_common::CardStage &stage = stages[i];
        // The current stage is found by key; if no stage has the order's current key, no card is
        // marked as current.
        V2Item *card = procCard(view, m, stage, stage.key == current);
        card->flex = cardFlex(stage);
        strip->add(card, i == 0 ? 0 : gap);
    }
    return strip;
}

V2Item *faces(const VaduMetrics &m, const QList<factory_common::OrderPerson> &people, bool active)
{
    auto *out = new V2Item;
    out->setObjectName(QStringLiteral("fv2-faces"));
    // Nobody to show still yields an item, an empty one, so procCard can add the result without a
    // null check.
    if (people.isEmpty())
        return out;
    const qreal s = m.av() * 0.66;
    const int shown = std::min<int>(kMaxFaces, int(people.size()));
    const int hidden = int(people.size()) - shown;
    for (int i = 0; i < shown; ++i) {
        VaduAvatar::Options options;
        options.ring = QColor(kCellNeutral);
        options.opacity = active ? 1.0 : kAssignedOpacity;
        // Being children of out, the faces are deleted with it. Siblings at the same depth are
        // drawn in the order they were added, so each later face covers the edge of the one
        // before.
        auto *face = new V2Box(out);
        face->setObjectName(active ? QStringLiteral("fv2-face-active")
                                   : QStringLiteral("fv2-face-assigned"));
        face->radius = s / 2;
        if (active) {
            face->ring = QColor(kCellBlue);
            face->ringSpread = 2;
        }
        face->setChild(new V2Wrap(new VaduAvatar(&people[i].face, s, options)));
        face->fit();
        face->setPos(i * (s - kFaceOverlap), 0);
    }
    if (hidden > 0) {
        auto *disc = new V2Box(out);
        disc->setObjectName(QStringLiteral("fv2-faces-more"));
        disc->fill = QColor(kCellNavyRing);
        disc->radius = s / 2;
        disc->minSize = {s, s};
        disc->setChild(new V2Text(QStringLiteral("+") + QString::number(hidden),
                                  v2Style(m.fsXs() * 0.85, 900, Qt::white)));
        disc->fit();
        disc->resize({s, s});
        // The disc takes the slot after the last face; hidden is above 0 only when all three face
        // slots are filled.
        disc->setPos(kMaxFaces * (s - kFaceOverlap), 0);
    }
    // One step for every item after the first, plus one full item. Five people at size 27 give
    // steps of 20: faces at 0, 20 and 40, the disc at 60, and a width of 3 * 20 + 27 = 87.
    out->resize({(shown - 1 + (hidden > 0 ? 1 : 0)) * (s - kFaceOverlap) + s, s});
    return out;
}

// Chooses the wording by status, plan and worked time. A stage with 90 of 120 minutes reads 1.5/2h
// with 0.5h left, one with 150 reads 2.5/2h with 0.5h over, and a done stage within its plan shows
// just the two figures.
QList<V2Span> stageHours(const FactoryV2View &view, const VaduMetrics &m,
                         const factory_common::CardStage &stage, double worked)
{
    const double planned = stage.plannedMinutes;
    const QString &status = stage.status;
    const bool missing = stage.missing;
    const qreal size = m.fsXs();
    QString tagText = view.t(QStringLiteral("st_short"));
    if (tagText.isEmpty())
        tagText = view.t(QStringLiteral("missing"));
    // The tag is drawn by the hours line's owner from this marker span.
    const V2Span tag = span(tagText, vaduTone(QStringLiteral("amber")).second, 900, size * 0.92);
    QList<V2Span> out;
    // Applies only while no time is recorded. A stage still marked not started but with worked
    // minutes goes on to the cases below, so that its hours are shown.
    if (status == QLatin1String("not_started") && worked == 0) {
        if (missing)
            return {tag};
        out.append(span(view.t(QStringLiteral("m_planned")) + u' '));
        out.append(hours(view, planned, size));
        return out;
    }
    // Without a plan there is nothing to compare with, so the worked hours are followed by the tag
    // and no left or over amount.
    if (missing) {
        out.append(hours(view, worked, size));
        out.append(span(QStringLiteral(" · ")));
        out.append(tag);
        return out;
    }
    out.append(span(factory_common::num(worked / 60, view.lang())));
    out.append(span(QStringLiteral("/")));
    out.append(hours(view, planned, size));
    if (worked > planned) {
        // The translated text must contain {t}, which is where the amount goes; a translation
        // without it would show no amount.
        const QString over =
            view.t(QStringLiteral("over_by"))
                .replace(QStringLiteral("{t}"),
                         factory_common::num((worked - planned) / 60, view.lang()) + u'h');
        out.append(span(QStringLiteral(" ") + over, QColor(kCellRed), 900));
    } else if (status != QLatin1String("done")) {
        out.append(span(QStringLiteral(" · ") + view.t(QStringLiteral("left_short")) + u' '));
        out.append(hours(view, std::max(0.0, planned - worked), size));
    }
    return out;
}

V2Item *clockChip(const FactoryV2View &view, VaduIcon icon, QColor color, qint64 startMs,
                  qreal size, const QString &fallback, bool run)
{
    auto *strip = new V2Strip;
    strip->setObjectName(QStringLiteral("fv2-clock"));
    strip->add(new V2Glyph(icon, size * 0.9, color));
    const V2TextStyle style = v2Style(size, 800, color);
    V2Item *label = nullptr;
    // Callers without a running time pass 0 on purpose, as the done and waiting cards do, and get
    // the fallback text, or a dash if that is empty.
    if (startMs < 1) {
        label = new V2Text(fallback.isEmpty() ? QStringLiteral("—") : fallback, style);
    } else {
        const FactoryV2View *v = &view;
        auto *clock = new LiveText(
            view.live(),
            [v, startMs, run](qint64) {
                // Worked out from the start time on each call, so the reading stays right however
                // irregular the ticks are.
                const qint64 elapsed = v->liveNow() - startMs;
                return QList<V2Span>{
                    V2Span{run ? factory_common::clock(elapsed)
                               : factory_common::span(elapsed, v->t(QStringLiteral("u_day"))),
                           {},
                           {},
                           {}}};
            },
            style);
        clock->setRelaysOnWidth(true);
        label = clock;
    }
    label->flex = 1;
    label->loose = true;
    strip->add(label, 4);
    return strip;
}

QString stageLabel(const FactoryV2View &view, const QString &status)
{
    return factory_common::stageLabel(view, status);
}

V2Item *procCard(const FactoryV2View &view, const VaduMetrics &m,
                 const factory_common::CardStage &stage, bool current)
{
    const bool narrow = m.w <= kNarrowWidth;
    const QString &status = stage.status;
    const bool problem = stage.problem;
    const bool running = status == QLatin1String("in_progress");
    auto *card = new ProcessCard;
    card->setObjectName(QStringLiteral("fv2-card"));
    card->setData(0, status);
    QColor icon;
    // A problem outranks the status for fill, top bar, icon and border. The status still decides
    // the chip, the ring and whether the hours run, so a running stage with a problem is a red
    // card with a ticking clock.
    if (problem) {
        card->fill = QColor(factory_style::kProcCardFillLavenderBlush);
        card->top = icon = QColor(kCellRed);
    } else if (status == QLatin1String("done")) {
        card->fill = QColor(factory_style::kProcCardFillMintCream);
        card->top = icon = QColor(kCellGreen);
    } else if (running) {
        card->fill = QColor(factory_style::kProcCardFillAliceBlue);
        card->top = icon = QColor(kCellBlue);
    } else if (status == QLatin1String("paused")) {
        card->fill = QColor(factory_style::kProcCardFillOldLace);
        card->top = icon = QColor(kCellPausedAmber);
    } else {
        card->fill = QColor(factory_style::kProcCardFillWhiteSmoke);
        card->top = QColor(kCellTrack);
        icon = QColor(factory_style::kProcCardIconSlateGray);
    }
    if (problem) {
        card->border = QColor(kCellRed);
        card->borderWidth = 2;
    } else if (running) {
        card->border = QColor(kCellLightBlue);
    } else if (stage.over && status != QLatin1String("done")) {
        card->border = QColor(kCellOrange);
    } else {
        card->border = QColor(kCellNeutral);
    }
    if (current) {
        // The current stage gets the 2 px ring, blue while running and navy otherwise. A running
        // stage that is not current has a thinner, paler ring, so several can run without hiding
        // which is current.
        card->ring = QColor(running ? kCellBlue : kCellNavyRing);
        card->ringWidth = 2;
    } else if (running) {
        card->ring = QColor(kCellLightBlue);
        card->ringWidth = 1;
    }
    card->radius = narrow ? 7 : 9;
    // On a problem card the 2 px border is painted over the 2 px top bar in the same red, so the
    // two merge. Other cards keep 2 px of the bar visible below their 1 px border.
    card->topHeight = problem ? 2 : 3;
    card->side = narrow ? 5 : 7;

    auto *head = new V2Strip;
    head->add(factory_common::stageGlyphItem(factory_common::stageGlyph(stage.icon), m.fsS() * 0.95,
                                             icon));
    auto *label = new V2Text(stage.label, v2Style(m.fsS(), 900, QColor(kCellInk)));
    label->flex = 1;
    head->add(label, narrow ? 3 : 5);
    if (problem) {
        auto *warn = new V2Glyph(VaduIcon{0xF071}, m.fsS(), QColor(kCellRed));
        warn->setObjectName(QStringLiteral("fv2-card-problem"));
        head->add(warn, 3);
    }

    auto *people = new V2Strip;
    // People at work take precedence: the assigned ones appear, faded, only when nobody is active.
    people->add(stage.activePeople.isEmpty() ? faces(m, stage.assignedPeople, false)
                                             : faces(m, stage.activePeople, true));
    V2Item *chip = nullptr;
    if (running) {
        chip = clockChip(view, VaduIcon{0xF2F2}, QColor(kCellBlue), stage.runSinceMs, m.fs(), {},
                         true);
    } else if (status == QLatin1String("paused")) {
        chip = clockChip(view, VaduIcon{0xF04C}, QColor(kCellPausedAmber), stage.pausedSinceMs,
                         m.fsS(), view.t(QStringLiteral("stage_paused")));
    } else if (status == QLatin1String("done")) {
        const QString &date = stage.doneMd;
        // The zero start time makes clockChip show text instead of a clock: the completion date if
        // there is one, otherwise a short word for done.
        chip = clockChip(view, VaduIcon{0xF00C}, QColor(kCellGreen), 0, m.fsXs(),
                         date.isEmpty() ? view.t(QStringLiteral("done_short")) : date);
    } else {
        chip = clockChip(view, VaduIcon{0xF254}, QColor(kCellWaitGrey), 0, m.fsXs(),
                         view.t(QStringLiteral("waiting_short")));
    }
    // Replaces the fv2-clock name that clockChip gave the strip, so a lookup by that name does not
    // find the chips on cards.
    chip->setObjectName(QStringLiteral("fv2-card-chip"));
    // The chip takes the width the faces leave (its text ends in an ellipsis there).
    chip->flex = 1;
    people->add(chip, 5);
    // Fixes the row at face height even when there are no faces. It must come before the card is
    // resized, because the centring there reads this height.
    people->resize({0, m.av() * 0.66});

    const V2TextStyle hoursStyle = v2Style(m.fsXs(), 800, QColor(kCellSlateDark));
    const double worked = stage.workedMinutes;
    V2Item *hoursLine = nullptr;
    if (running) {
        const FactoryV2View *v = &view;
        const qint64 count = stage.activeCount;
        // The live line adds time for each active person. With an activeCount of 0 liveWorked
        // returns the reported minutes unchanged, so the line stays still although the stage is
        // running.
        hoursLine = new LiveText(
            view.live(),
            [v, m, stage, worked, count](qint64) {
                return stageHours(*v, m, stage,
                                  liveWorked(worked, count, v->liveNow(), payloadNow(*v)));
            },
            hoursStyle);
    } else {
        hoursLine = new V2Text(stageHours(view, m, stage, worked), hoursStyle);
    }
    hoursLine->setObjectName(QStringLiteral("fv2-card-hours"));

    card->setRows(head, people, hoursLine);
    // Comes after setRows because resize uses the rows. Only the height is final here; the width
    // of 0 is a start, and the flex set in queue governs the card's share of the row.
    card->resize({0, queueH(m)});
    // Gives the full stage name on hover, since the label in the head row has only the width left
    // beside the icon and the warning.
    card->setToolTip(stage.label);
    return card;
}

} // namespace factory_v2
