/*
 * Builds the graphics items for the cards of a groups board. The entry function picks a builder by
 * the variant's card kind; the builder works out the area inside the frame, fills a vertical stack
 * with texts, strips and pills, most of them scaled by the variant's rem, and wraps it in a box
 * with a coloured edge. Layout runs on explicit sizes: children are measured as they are added,
 * and a final resize of the stack sets the full width and moves the bottom group to the lower
 * edge. Elapsed times stay current without a rebuild, because their text items repaint whenever
 * the shared epoch object reports a new second value.
 */
#include "kits/tv_boards/groups_parts.h"

#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/pieces.h"

#include <QPainter>

#include <cmath>

namespace bsg = boards_style::groups;

namespace tvb_groups_cards {

namespace tvg = tvb::groups;

using namespace tvb::groups::look;

const QColor kDarkGrey = argb(bsg::kDarkGrey);
const QColor kRule = argb(bsg::kRule);
const QColor kLightFill = argb(bsg::kLightFill);
const QColor kGreen = argb(bsg::kGreen);
const QColor kAmber = argb(bsg::kAmber);
const QColor kDarkAmber = argb(bsg::kDarkAmber);
const QColor kTeal = argb(bsg::kTeal);
const QColor kBlue = argb(bsg::kBlue);
const QColor kGreyAccent = argb(bsg::kGreyAccent);

tvb::BoardIcon fa(const char16_t *name)
{
    tvb::BoardIcon icon;
    icon.glyph = Fa::icon(QStringView(name));
    return icon;
}

V2Item *icon(const char16_t *name, qreal side, const QColor &color)
{
    return new tvb::IconItem(fa(name), side, color);
}

/// A horizontal rule one unit high.
V2Item *rule()
{
    // The width of 1 is only a start: once the rule is in a stack, Stack::resize stretches it to
    // the stack's width and keeps its height.
    auto *line = new V2Box;
    line->fill = kRule;
    line->minSize = {1, 1};
    line->fit();
    return line;
}

/// An empty element that takes a share of a strip's free width.
V2Item *spring(qreal flex = 1)
{
    auto *space = new V2Item;
    space->flex = flex;
    return space;
}

/// A strip laid out at a width and height (0: its natural ones).
V2Strip *strip(const QList<std::pair<V2Item *, qreal>> &items, qreal width, qreal height)
{
    // Each entry pairs an item with the gap before it, and null items are skipped together with
    // their gap.
    auto *row = new V2Strip;
    for (const auto &[item, before] : items) {
        if (item)
            row->add(item, before);
    }
    // Each axis falls back on its own: {0, 16} asks for the natural width at height 16, and {0, 0}
    // for the natural size. The items must be in the row by now, since its natural size depends on
    // them.
    row->resize(
        {width > 0 ? width : row->size().width(), height > 0 ? height : row->size().height()});
    return row;
}

/// Items left to right that wrap to further lines, `h` apart in a line and `v` between lines.
class Flow final : public V2Item {
public:
    // The wrapping is worked out here, once, so items must be finished and `width` must be final.
    // With width 100, h 3 and items 40, 50 and 30 wide, the second goes to x = 43 and ends at 93;
    // the third would end at 126, so it opens a new line.
    Flow(const QList<V2Item *> &items, qreal width, qreal h, qreal v)
    {
        setAcceptedMouseButtons(Qt::NoButton);
        qreal x = 0;
        qreal y = 0;
        qreal line = 0;
        for (V2Item *item : items) {
            item->setParentItem(this);
            // An item wider than a whole line is narrowed to fit. Its width is read again below,
            // after the resize, because the item decides what size it really takes.
            if (item->size().width() > width)
                item->resize({width, item->size().height()});
            const qreal w = item->size().width();
            // The test for x > 0 lets the first item of a line stay where it is even when it fills
            // the width; without it such an item would leave an empty line above itself.
            if (x > 0 && x + h + w > width) {
                y += line + v;
                x = 0;
                line = 0;
            }
            if (x > 0)
                x += h;
            item->setPos(x, y);
            x += w;
            line = std::max(line, item->size().height());
        }
        // The last line adds its own height but no `v` after it, and an empty list gives height 0.
        setSize({width, items.isEmpty() ? 0 : y + line});
    }
    // Stack::resize calls this with its own width. The request is ignored because the line breaks
    // are not computed again, so the width given to the constructor has to match that of the
    // stack.
    void resize(QSizeF) override {}
};

/// A round dot, optionally with a translucent ring.
class Dot final : public V2Item {
public:
    Dot(qreal side, QColor color, std::optional<QColor> ring) : m_color(color), m_ring(ring)
    {
        setAcceptedMouseButtons(Qt::NoButton);
        setSize({side, side});
    }
    // Reaches 3 beyond the item's size on each side to cover the ring, while size() stays at the
    // bare dot. Layout therefore ignores the ring, and repaints still include it.
    [[nodiscard]] QRectF boundingRect() const override
    {
        return QRectF(QPointF(), m_size).adjusted(-3, -3, 3, 3);
    }
    // Keeps the dot round when a container hands it another size.
    void resize(QSizeF) override {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        const QRectF box(QPointF(), m_size);
        // The ring is a full disc painted first, so the dot covers its middle and just the outer 3
        // units show as a halo.
        if (m_ring) {
            painter->setBrush(*m_ring);
            painter->drawEllipse(box.adjusted(-3, -3, 3, 3));
        }
        painter->setBrush(m_color);
        painter->drawEllipse(box);
    }

private:
    QColor m_color;
    std::optional<QColor> m_ring;
};

/// An avatar in a ring of `ring` width (the whole element `side` wide).
V2Item *ringed(const tvg::CardEnv &env, const QString &photo, const QString &name, qreal side,
               qreal ringWidth, const QColor &ring, std::optional<tvb::Shadow> glow = {})
{
    tvb::Avatar::Config config;
    config.photo = photo;
    config.name = name;
    // The avatar gives up the ring on both sides: a side of 38 with a ring of 2 leaves 34. The
    // padding of the same width then puts it exactly inside the border, and a radius of half the
    // side makes the box a circle.
    config.size = side - 2 * ringWidth;
    auto *avatar = new tvb::Avatar(config, env.host);
    auto *box = new V2Box;
    box->radius = side / 2;
    box->border = ring;
    box->borderWidth = ringWidth;
    box->padding = QMarginsF(ringWidth, ringWidth, ringWidth, ringWidth);
    if (glow)
        box->shadow = V2Box::Shadow{glow->color, glow->offset, glow->blur};
    box->setChild(avatar);
    return box;
}

// ---- site card

V2Item *siteBox(const QString &label, const QString &value, qreal width, qreal r)
{
    auto *content = new tvg::Stack;
    content->add(text(label.toUpper(), tvg::bc(800, 0.42 * r, kSlate)));
    tvb::Txt *shown = text(value, tvg::bc(700, 0.66 * r, kInk, 1.15, 0, true));
    content->add(shown, 1);
    // The 14 is the left and right padding of 7 each. The text gets its width before it is boxed,
    // and the box is then widened to the full share while keeping the height it has found.
    content->resize({std::max<qreal>(0, width - 14), 0});
    V2Box *box = tvb::box(content, kLightFill, 6, QMarginsF(7, 6, 7, 6), kFaint);
    box->centre = false;
    box->resize({width, box->size().height()});
    return box;
}

V2Item *siteSection(const QString &title, const QStringList &items, const QString &empty,
                    const char16_t *glyph, qreal width, qreal r)
{
    auto *section = new tvg::Stack;
    section->add(text(title.toUpper(), tvg::bc(800, 0.44 * r, kSlate)));
    // An empty list still shows its title, with the `empty` text where the chips would be.
    if (items.isEmpty()) {
        section->add(text(empty, tvg::bc(500, 0.52 * r, kSlate)), 3);
    } else {
        QList<V2Item *> chips;
        for (const QString &item : items) {
            V2Strip *row =
                strip({{icon(glyph, 0.5 * r, kGreen), 0}, {text(item, tvg::chipText(r)), 3}}, 0,
                      0.5 * r * 1.1);
            V2Box *chip = tvb::box(row, kLightFill, 0, QMarginsF(7, 4, 7, 4), kFaint);
            // Half the finished height gives fully round ends, so this has to follow the creation
            // of the box.
            chip->radius = chip->size().height() / 2;
            chips.append(chip);
        }
        // Chips keep their natural width here; one that is too long for the section is narrowed by
        // the Flow.
        section->add(new Flow(chips, width, 3, 3), 3);
    }
    section->resize({width, 0});
    return section;
}

V2Item *siteCard(const tvg::CardEnv &env, const tvb::GroupsCard &card, QSizeF size)
{
    const qreal r = env.variant->rem;
    tvg::CardBox frame;
    frame.bg = argb(bsg::kSiteCard);
    frame.radius = 9;
    frame.padding = QMarginsF(8, 7, 8, 7);
    frame.shadows = {tvb::Shadow{argb(bsg::kSiteShadow), QPointF(0, 2), 8}};
    const QSizeF inner = tvg::cardContent(frame, size);
    const qreal w = inner.width();

    // Top row: reference, title and client beside the status pill.
    const tvg::ToneSet tone = tvg::siteStatusTone(card.status);
    tvb::Style statusStyle = tvg::siteStatus(r);
    statusStyle.color = tone.text;
    V2Box *status =
        tvb::box(text(card.statusLabel.toUpper(), statusStyle), tone.fill, 0,
                 QMarginsF(0.45 * r + 1, 0.24 * r + 1, 0.45 * r + 1, 0.24 * r + 1), tone.border);
    status->radius = status->size().height() / 2;
    auto *left = new tvg::Stack;
    left->add(text(card.ref.toUpper(), tvg::bc(900, 0.56 * r, kGreen)));
    left->add(text(card.title, tvg::siteTitle(r), 2));
    left->add(text(card.client, tvg::bc(500, 0.56 * r, kSlate, 1.3)));
    // The text column takes what the pill leaves, less a gap of 6, so the pill must be built and
    // measured first.
    left->resize({std::max<qreal>(0, w - status->size().width() - 6), 0});
    // These two are placed by hand: the column at the left, the pill against the right edge at the
    // top. The parent has to be given the taller of the two heights, or the stack would set the
    // next row too high.
    auto *top = new V2Item;
    left->setParentItem(top);
    status->setParentItem(top);
    status->setPos(w - status->size().width(), 0);
    top->resize({w, std::max(left->size().height(), status->size().height())});

    const QHash<QString, QString> &labels = env.labels;
    // Three equal boxes with two gaps of 5 between them: a width of 280 gives 90 each.
    const qreal third = (w - 10) / 3;
    // The height repeats what siteBox builds: label line, gap of 1, value line at 1.15 and padding
    // of 6 above and below. With r = 10 that is 5.04 + 1 + 7.59 + 12 = 25.63. A change to fonts or
    // padding there has to be made here too.
    V2Strip *boxes = strip(
        {{siteBox(labels.value(QStringLiteral("due")), card.due, third, r), 0},
         {siteBox(labels.value(QStringLiteral("steps")), QString::number(card.stepCount), third, r),
          5},
         {siteBox(labels.value(QStringLiteral("boxes")), QString::number(card.boxCount), third, r),
          5}},
        w, 0.42 * r * 1.2 + 1 + 0.66 * r * 1.15 + 12);

    auto *content = new tvg::Stack;
    content->add(top);
    content->add(boxes, 5);
    content->add(siteSection(labels.value(QStringLiteral("selected_steps")), card.steps,
                             labels.value(QStringLiteral("steps_empty")), u"check", w, r),
                 5);
    content->add(siteSection(labels.value(QStringLiteral("selected_boxes")), card.boxes,
                             labels.value(QStringLiteral("boxes_empty")), u"box", w, r),
                 5);
    content->addBottom(text(card.install, tvg::bc(500, 0.56 * r, kSlate, 1.3)));
    // Done after the last add, because this is the step that spreads the content over the card's
    // height and brings the install line to the lower edge.
    content->resize(inner);
    return tvg::cardBox(tvb::hexColor(card.accent, kLightSlate), content, size, frame);
}

// ---- service card

V2Item *serviceCard(const tvg::CardEnv &env, const tvb::GroupsCard &card, QSizeF size)
{
    const qreal r = env.variant->rem;
    const tvg::CardBox frame;
    const QSizeF inner = tvg::cardContent(frame, size);
    const qreal w = inner.width();
    const QColor accent = tvb::hexColor(card.accent, kLightSlate);

    V2Box *ref = tvb::box(text(card.ref, tvg::bc(800, 0.66 * r, kDarkGrey, 1.2, 0, true)),
                          argb(bsg::kRefPill), 4, QMarginsF(7, 1, 7, 1));
    QColor dueFill = mixWhite(accent, 0.14);
    dueFill.setAlphaF(0.9f);
    tvb::Txt *dueText = text(card.dueLabel.toUpper(), tvg::bc(900, 0.6 * r, accent, 1.2));
    dueText->flex = 1;
    V2Strip *dueRow = strip({{icon(u"flag", 0.56 * r, accent), 0}, {dueText, 4}}, 0, 0);
    // Up to three shares of the free width: three quarters of what the reference leaves.
    const qreal dueMax = std::max<qreal>(0, (w - ref->size().width()) * 0.75 - 14);
    // The natural width is icon, gap of 4 and text, cut to dueMax; the 14 taken off there is the
    // pill's side padding. With w = 300 and a reference 60 wide the limit is 240 * 0.75 - 14 =
    // 166. A row that would need 210 gets 166, and the text, which has the flex, gives way.
    const qreal dueWidth = std::min(0.56 * r + 4 + dueText->naturalWidth(), dueMax);
    dueRow->resize({dueWidth, 0.6 * r * 1.2});
    V2Box *due = tvb::box(dueRow, dueFill, 0, QMarginsF(7, 1, 7, 1));
    due->radius = due->size().height() / 2;
    V2Strip *head = strip({{ref, 0}, {spring(), 0}, {due, 0}}, w, 16);

    tvb::Txt *client = text(card.client, tvg::bc(700, 0.7 * r, kDarkGrey, 1.2));
    // The flex values 62 and 38 are weights for sharing the width that icons and gaps leave, so
    // the client gets the larger part.
    client->flex = 62;
    client->loose = true;
    tvb::Txt *dueDate = text(card.dueDate, tvg::bc(700, 0.7 * r, kDarkGrey, 1.2, 0, true));
    dueDate->flex = 38;
    dueDate->loose = true;
    V2Strip *meta = strip({{icon(u"building", 11, kLightSlate), 0},
                           {client, 4},
                           {icon(u"calendar", 10, kLightSlate), 10},
                           {dueDate, 4}},
                          w, 15);

    const double started = card.startedTs;
    V2Strip *state = nullptr;
    // A start value below 1 means not started: the card shows its fixed waiting text, which does
    // not follow the epoch.
    if (started < 1) {
        state = strip({{icon(u"hourglass-half", 0.68 * r, kAmber), 0},
                       {text(card.waiting, tvg::bc(800, 0.68 * r, kDarkAmber, 1.1)), 4}},
                      0, 0);
    } else {
        // The start is captured by value because the function runs again at each paint, long after
        // this builder has returned; a reference to the card could dangle by then.
        auto *live = new tvg::LiveText(
            [started](qint64 epoch) {
                return tvg::svcMinutes(tvg::serviceMinutes(epoch, started));
            },
            tvg::bc(900, 0.96 * r, kTeal, 1.1, 0, true), env.epoch);
        live->setObjectName(QStringLiteral("groups-elapsed"));
        state = strip({{icon(u"hourglass-half", 0.82 * r, kTeal), 0}, {live, 4}}, 0, 0);
    }
    // The name has the flex and takes the spare width, which keeps the state at the right end of
    // the row.
    tvb::Txt *resp = text(card.resp, tvg::bc(800, 0.76 * r, kInk, 1.2));
    resp->flex = 1;
    V2Strip *bottom = strip(
        {{ringed(env, card.respPhoto, card.initial, 32, 2, accent), 0}, {resp, 6}, {state, 7}}, w,
        32);

    auto *content = new tvg::Stack;
    content->add(head);
    content->add(text(card.title, tvg::serviceTitle(r), 2), 5);
    content->add(meta, 5);
    // Bottom items are laid out in the order they are added, so the rule comes before the row it
    // separates.
    content->addBottom(rule());
    content->addBottom(bottom, 6);
    content->resize(inner);
    return tvg::cardBox(accent, content, size, frame);
}

// ---- person card

V2Item *stat(const QString &label, V2Item *value, qreal r)
{
    auto *column = new tvg::Stack;
    tvb::Txt *caption = text(label.toUpper(), tvg::bc(900, 0.52 * r, kSlate, 1.0));
    caption->setObjectName(QStringLiteral("groups-stat-label"));
    column->add(caption);
    column->add(value, 3);
    // An equal share by default; personCard replaces it with its own weights.
    column->flex = 1;
    return column;
}

V2Item *actTag(const tvb::GroupsAct &act, qreal width, qreal r)
{
    const tvg::ToneSet tone = tvg::actTone(act.tone);
    QList<std::pair<V2Item *, qreal>> items;
    // A finished act gets a flag in front of its own icon. The icon's gap depends on this: 0 when
    // it comes first, 5 after the flag.
    if (act.tone == u"done")
        items.append({icon(u"flag-checkered", 0.7 * r, tone.text), 0});
    items.append(
        {new tvb::IconItem(tvb::faIcon(act.icon), 0.7 * r, tone.text), items.isEmpty() ? 0 : 5});
    const QString verb = act.verb;
    // An empty verb or time is left out as a whole, so no stray gap of 5 remains in the row.
    if (!verb.isEmpty())
        items.append({text(verb.toUpper(), tvg::bc(900, 0.62 * r, tone.text)), 5});
    tvb::Txt *title = text(act.title, tvg::bc(700, 0.62 * r, tone.text, 1.1));
    title->flex = 1;
    items.append({title, 5});
    const QString time = act.time;
    if (!time.isEmpty())
        items.append({text(time, tvg::bc(900, 0.62 * r, tone.text, 1.2, 0, true)), 5});
    // Row and box sizes belong together: 14 is the side padding of 7 + 7, and the height of 16
    // plus 1 above and below makes the 18 set on the box.
    V2Strip *row = strip(items, std::max<qreal>(0, width - 14), 16);
    V2Box *box = tvb::box(row, tone.fill, 5, QMarginsF(7, 1, 7, 1), tone.border);
    box->resize({width, 18});
    box->setObjectName(QStringLiteral("groups-act"));
    return box;
}

// The compact form consists of the head row alone. The full form adds either the off label or the
// times, followed by the acts and the place when there are any.
V2Item *personCard(const tvg::CardEnv &env, const tvb::GroupsCard &card, bool compact, QSizeF size)
{
    const qreal r = env.variant->rem;
    const QColor accent = tvb::hexColor(card.accent, kGreyAccent);
    const bool off = card.off;
    const bool muted = card.muted;
    tvg::CardBox frame;
    frame.bg = muted ? kLightFill : QColor(Qt::white);
    if (compact)
        frame.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    const QSizeF inner = tvg::cardContent(frame, size);
    const qreal w = inner.width();

    // Head row: avatar, name and the pills, the status dot at the end.
    const qreal avatar = compact ? 31 : 36;
    QList<std::pair<V2Item *, qreal>> pills;
    // Gives every pill the same flex, so they share a narrow row evenly. The first has no gap
    // before it, later ones have 5. The status dot is appended directly instead, without flex, and
    // keeps its size.
    const auto addPill = [&](V2Item *pill) {
        pill->flex = 1;
        pill->loose = true;
        pills.append({pill, pills.isEmpty() ? 0 : 5});
    };
    tvg::PillBox kind;
    kind.border = kFaint;
    kind.pad = compact ? QMarginsF(6, 1, 6, 1) : QMarginsF(8, 2, 8, 2);
    addPill(tvg::pillBox(card.kind, kSlate, (compact ? 0.48 : 0.56) * r, kind));
    if (const QString loc = card.loc; !loc.isEmpty()) {
        tvg::PillBox pill;
        pill.pad = QMarginsF(8, 2, 8, 2);
        addPill(tvg::pillBox(loc, accent, 0.56 * r, pill));
    }
    if (const QString interval = card.interval; !interval.isEmpty()) {
        tvg::PillBox pill;
        pill.pad = QMarginsF(8, 2, 8, 2);
        pill.bg = argb(bsg::kIntervalPill);
        pill.border = Qt::transparent;
        addPill(tvg::pillBox(interval, argb(bsg::kIntervalText), 0.56 * r, pill));
    }
    const QString dot = card.dot;
    // An empty value means no dot. "idle" gives an amber dot with a halo, and any other text a
    // plain dot in the accent colour.
    if (!dot.isEmpty()) {
        auto *mark =
            dot == u"idle" ? new Dot(11, kAmber, argb(bsg::kIdleHalo)) : new Dot(11, accent, {});
        mark->setObjectName(dot == u"idle" ? QStringLiteral("groups-dot-idle")
                                           : QStringLiteral("groups-dot"));
        pills.append({mark, 5});
    }
    // What the avatar and its gap leave: w = 300 gives 300 - 36 - 8 = 256, or 300 - 31 - 7 = 262
    // when compact. The gap of 7 or 8 is repeated in the head strip below and must stay the same.
    const qreal nameWidth = std::max<qreal>(0, w - avatar - (compact ? 7 : 8));
    auto *names = new tvg::Stack;
    names->add(text(card.name, compact ? tvg::bc(900, 0.82 * r, kInk, 0.95)
                                       : tvg::bc(900, 0.9 * r, kInk, 0.98)));
    // The height follows the kind pill: its text size, its vertical padding (1 + 1 compact, 2 + 2
    // full) and the 1 + 1 that pillBox adds for the border. With r = 10 this is 8.8 or 11.6.
    names->add(strip(pills, nameWidth, (compact ? 0.48 : 0.56) * r + (compact ? 4 : 6)),
               compact ? 3 : 4);
    names->resize({nameWidth, 0});
    names->flex = 1;
    // The full head has the fixed height of its 36 avatar; the compact one grows with the names
    // when they are taller than 31.
    V2Strip *head =
        strip({{ringed(env, card.photo, card.initial, avatar, compact ? 1 : 2, accent), 0},
               {names, compact ? 7 : 8}},
              w, compact ? std::max(avatar, names->size().height()) : 36);

    // A compact card is faded whether or not it is muted, while the full card at the end fades
    // only when muted. In both cases an off person is the fainter one.
    if (compact) {
        V2Item *box = tvg::cardBox(accent, head, size, frame);
        box->setOpacity(off ? 0.55 : 0.78);
        return box;
    }

    auto *content = new tvg::Stack;
    content->add(head);
    if (off) {
        content->add(rule(), 5);
        content->add(text(card.offLabel, tvg::bc(900, 0.9 * r, kSlate), 1, Qt::AlignHCenter), 8);
    } else {
        // The captions come from the card itself, not from env.labels as on the site card. A
        // missing key yields an empty string, so the column stays but has no caption.
        const QHash<QString, QString> &labels = card.labels;
        const double openTs = card.workedOpenTs;
        V2Item *worked = nullptr;
        const tvb::Style workedStyle = tvg::bc(900, 1.06 * r, accent, 1.0, 0, true);
        // Below 1 there is no open period and the ready-made text is shown as it is. Otherwise the
        // text is worked out again from the open start and the base at each paint; both are
        // captured by value, as the card need not live that long.
        if (openTs < 1) {
            worked = text(card.worked, workedStyle);
        } else {
            const double base = card.workedBase;
            auto *live = new tvg::LiveText(
                [openTs, base](qint64 epoch) { return tvg::workedText(epoch, openTs, base); },
                workedStyle, env.epoch);
            live->setObjectName(QStringLiteral("groups-worked"));
            worked = live;
        }
        const tvb::Style valueStyle = tvg::bc(900, r, kInk, 1.06, 0, true);
        V2Item *entry =
            stat(labels.value(QStringLiteral("entry")), text(card.entry, valueStyle), r);
        V2Item *exit = stat(labels.value(QStringLiteral("exit")), text(card.exit, valueStyle), r);
        V2Item *hours = stat(labels.value(QStringLiteral("worked")), worked, r);
        // Weights for the three columns: with w = 350 the two gaps of 5 leave 340, which splits
        // into 100, 100 and 140.
        entry->flex = 10;
        exit->flex = 10;
        hours->flex = 14;
        content->add(rule(), 5);
        // Caption line, gap of 3 and value line: 5.2 + 3 + 10.6 = 18.8 with r = 10. One height
        // fits all three columns because r at line height 1.06 equals 1.06 * r at line height 1.0.
        content->add(strip({{entry, 0}, {exit, 5}, {hours, 5}}, w, 0.52 * r + 3 + 1.06 * r), 6);
        const QList<tvb::GroupsAct> &acts = card.acts;
        const QString place = card.place;
        // The rule is drawn only if something follows it.
        if (!acts.isEmpty() || !place.isEmpty()) {
            content->add(rule(), 9);
            // The first row under the rule has a gap of 4, later ones 3. The place line uses the
            // same variable, so it gets 4 when there are no acts.
            qreal before = 4;
            for (const tvb::GroupsAct &act : acts) {
                content->add(actTag(act, w, r), before);
                before = 3;
            }
            if (!place.isEmpty()) {
                tvb::Txt *where = text(place, tvg::bc(700, 0.68 * r, kDarkGrey, 1.1));
                where->flex = 1;
                content->add(
                    strip({{icon(u"location-dot", 0.66 * r, kLightSlate), 0}, {where, 6}}, w, 18),
                    before);
            }
        }
    }
    content->resize(inner);
    V2Item *box = tvg::cardBox(accent, content, size, frame);
    if (muted)
        box->setOpacity(off ? 0.55 : 0.78);
    return box;
}

// ---- meeting card

V2Item *meetingCard(const tvg::CardEnv &env, const tvb::GroupsCard &card, QSizeF size)
{
    const qreal r = env.variant->rem;
    const QColor accent = tvb::hexColor(card.accent, kGreyAccent);
    tvg::CardBox frame;
    const bool live = card.live;
    // A running meeting swaps the frame's default shadows for two without offset: a tight one in
    // the accent colour and a wide glow.
    if (live) {
        frame.shadows = {tvb::Shadow{accent, QPointF(), 3},
                         tvb::Shadow{argb(bsg::kLiveGlow), QPointF(), 18}};
    }
    const QSizeF inner = tvg::cardContent(frame, size);
    const qreal w = inner.width();

    const QString &mode = card.pillMode;
    tvg::PillBox state;
    state.pad = QMarginsF(7, 2, 7, 2);
    QColor stateText = argb(bsg::kStateText);
    if (mode == u"live") {
        stateText = Qt::white;
        state.bg = argb(bsg::kLivePill);
        state.border = argb(bsg::kLivePillBorder);
        state.icon = fa(u"circle");
    } else if (mode == u"soon") {
        stateText = argb(bsg::kSoonText);
        state.bg = kAmber;
        state.border = argb(bsg::kSoonPillBorder);
        state.icon = fa(u"bolt");
    } else {
        state.bg = argb(bsg::kStatePill);
        state.border = kFaint;
        state.icon = fa(u"calendar-day");
    }
    V2Item *statePill = tvg::pillBox(card.pillText, stateText, 0.56 * r, state);
    // The name carries the mode as received, and "other" stands in only for an empty one. An
    // unknown mode thus looks like the default pill but keeps its own name.
    statePill->setObjectName(QStringLiteral("groups-state-") + (mode.isEmpty() ? "other" : mode));
    // The pill may shrink: it leaves the date and the weekday their room.
    const qreal pillRoom = std::max<qreal>(0, w * 0.6);
    // With w = 300 the limit is 180. Inside the pill the label has the flex, so the text shortens
    // and the icon keeps its size.
    if (statePill->size().width() > pillRoom)
        statePill->resize({pillRoom, statePill->size().height()});
    V2Strip *head = strip({{statePill, 0},
                           {spring(), 6},
                           {text(card.date, tvg::bc(900, 0.74 * r, kBlue, 1.0, 0, true)), 0},
                           {text(card.weekday.toUpper(), tvg::bc(800, 0.54 * r, kSlate, 1.0)), 3}},
                          w, 16);

    QList<V2Item *> metaItems;
    {
        QList<std::pair<V2Item *, qreal>> time{
            {icon(u"clock", 0.7 * r, kLightSlate), 0},
            {text(card.time, tvg::bc(900, 0.76 * r, kInk, 1.0, 0, true)), 4}};
        // The duration is added only when present, and before the strip is made, since the Flow
        // below relies on each strip's final width.
        if (const QString d = card.duration; !d.isEmpty())
            time.append({text(d.toUpper(), tvg::bc(700, 0.54 * r, kSlate)), 4});
        metaItems.append(strip(time, 0, 16));
    }
    if (const QString room = card.room; !room.isEmpty()) {
        QList<std::pair<V2Item *, qreal>> items{{icon(u"door-open", 0.62 * r, kLightSlate), 0},
                                                {text(room, tvg::bc(800, 0.66 * r, kDarkGrey)), 4}};
        if (const QString no = card.roomNo; !no.isEmpty())
            items.append({text(no, tvg::bc(700, 0.66 * r, kLightSlate)), 4});
        metaItems.append(strip(items, 0, 16));
    }
    tvg::PillBox modePill;
    modePill.border = kFaint;
    metaItems.append(tvg::pillBox(card.mode, kSlate, 0.5 * r, modePill));
    tvg::PillBox tagPill;
    QColor tagColor = kDarkAmber;
    if (card.tagKind == u"internal") {
        tagColor = argb(bsg::kInternalTag);
        tagPill.bg = argb(bsg::kInternalTagFill);
        tagPill.border = argb(bsg::kInternalTagBorder);
        tagPill.icon = fa(u"users");
    } else {
        tagPill.bg = argb(bsg::kPartnerTagFill);
        tagPill.border = argb(bsg::kPartnerTagBorder);
        tagPill.icon = fa(u"handshake");
    }
    metaItems.append(tvg::pillBox(card.tagText, tagColor, 0.5 * r, tagPill));
    for (V2Item *item : metaItems) {
        if (item->size().height() < 16)
            item->setY(0);
    }

    auto *content = new tvg::Stack;
    content->add(head);
    content->add(text(card.title, tvg::meetingTitle(r), 2), 5);
    content->add(new Flow(metaItems, w, 6, 4), 5);

    const QList<tvb::GroupsPerson> &people = card.people;
    if (!people.isEmpty()) {
        QList<std::pair<V2Item *, qreal>> faces;
        for (const tvb::GroupsPerson &person : people) {
            const bool resp = person.resp;
            std::optional<tvb::Shadow> glow;
            // The person marked resp stands out by a glow and another ring colour; the layout is
            // the same for all.
            if (resp)
                glow = tvb::Shadow{argb(bsg::kLeadGlow), QPointF(), 10};
            faces.append({ringed(env, person.photo, person.initials, 38, 2,
                                 resp ? argb(bsg::kLeadRing) : kFaint, glow),
                          faces.isEmpty() ? 0 : 5});
        }
        const qint64 more = card.more;
        if (more > 0) {
            V2Box *badge =
                tvb::box(text(QStringLiteral("+") + QString::number(more),
                              tvg::bc(900, 0.7 * r, kDarkGrey, 1.0), 1, Qt::AlignHCenter),
                         argb(bsg::kMoreBadge), 19, QMarginsF());
            badge->border = kFaint;
            badge->borderWidth = 2;
            // The same 38 as the faces, with a corner radius of 19, so the badge appears as one
            // more circle in the row.
            badge->minSize = {38, 38};
            badge->fit();
            badge->setObjectName(QStringLiteral("groups-more-people"));
            faces.append({badge, 5});
        }
        content->addBottom(rule());
        auto *row = strip(faces, w, 38);
        // Faces are not wrapped or shrunk, so a long row could run past the card; clipping cuts it
        // at the row's edge.
        row->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
        content->addBottom(row, 5);
    }
    content->resize(inner);
    V2Item *box = tvg::cardBox(accent, content, size, frame);
    if (live)
        box->setObjectName(QStringLiteral("groups-meeting-live"));
    return box;
}

// ---- calendar card

V2Item *calendarCard(const tvb::GroupsCard &card, qreal r, QSizeF size)
{
    const QColor accent = tvb::hexColor(card.accent, kSlate);
    const tvg::CardBox frame;
    const QSizeF inner = tvg::cardContent(frame, size);
    const qreal w = inner.width();

    // The weekday breaks after its first hyphen.
    const QString weekday = card.weekday.toUpper();
    const qsizetype hyphen = weekday.indexOf(QLatin1Char('-'));
    auto *days = new tvg::Stack;
    days->setObjectName(QStringLiteral("groups-weekday"));
    const tvb::Style dayStyle = tvg::bc(900, 0.56 * r, kSlate, 1.0);
    // The hyphen stays at the end of the first line: "MON-TUE" becomes "MON-" and "TUE". Only the
    // first hyphen counts, so "A-B-C" gives "A-" and "B-C". Without a hyphen the text stays on one
    // line.
    tvb::Txt *first = text(hyphen >= 0 ? weekday.left(hyphen + 1) : weekday, dayStyle);
    days->add(first);
    if (hyphen >= 0)
        days->add(text(weekday.mid(hyphen + 1), dayStyle));
    days->resize({std::max(first->naturalWidth(), days->size().width()), 0});
    qreal dayWidth = first->naturalWidth();
    // Finds the widest line by natural width, so that the column is just wide enough and neither
    // line is cut in the head strip.
    for (QGraphicsItem *child : days->childItems()) {
        if (auto *line = dynamic_cast<tvb::Txt *>(child))
            dayWidth = std::max(dayWidth, line->naturalWidth());
    }
    days->resize({dayWidth, 0});
    V2Strip *head = strip({{text(card.date, tvg::bc(900, 0.96 * r, kInk, 1.0, 0, true)), 0},
                           {days, 6},
                           {spring(), 0},
                           {text(card.time, tvg::bc(900, 0.86 * r, accent, 1.0, 0, true)), 0}},
                          w, 20);

    tvg::PillBox typePill;
    V2Item *type = tvg::pillBox(card.type, accent, 0.52 * r, typePill);
    // The spring takes the rest of the width. Put straight into the stack, the pill would be
    // stretched across the card by Stack::resize.
    V2Strip *typeSlot = strip({{type, 0}, {spring(), 0}}, w, 13);

    tvb::Txt *owner = text(card.owner, tvg::bc(700, 0.66 * r, kDarkGrey, 1.1));
    owner->flex = 1;
    owner->loose = true;
    tvb::Txt *where = text(card.location, tvg::bc(700, 0.66 * r, kDarkGrey, 1.1));
    where->flex = 1;
    where->loose = true;
    V2Strip *bar = strip({{icon(u"user", 11, kLightSlate), 0},
                          {owner, 5},
                          {icon(u"location-dot", 11, kLightSlate), 10},
                          {where, 5}},
                         w, 14);

    auto *content = new tvg::Stack;
    content->add(head);
    content->add(typeSlot, 5);
    content->add(text(card.title, tvg::calendarTitle(r), 2), 5);
    content->add(text(card.desc, tvg::calendarDesc(r), 2), 5);
    content->addBottom(rule());
    content->addBottom(bar, 5);
    content->resize(inner);
    return tvg::cardBox(accent, content, size, frame);
}

} // namespace tvb_groups_cards

namespace tgc = tvb_groups_cards;
namespace tvg = tvb::groups;

void tvg::Epoch::set(qint64 seconds)
{
    // Setting the same second again emits nothing, so a timer that fires more often causes no
    // extra repaints.
    if (seconds == m_seconds)
        return;
    m_seconds = seconds;
    Q_EMIT changed();
}

// Takes its size from the text at the current epoch. Later ticks repaint but do not measure again,
// so the width stays until a container resizes the item.
tvg::LiveText::LiveText(Text text, tvb::Style style, Epoch *epoch, QGraphicsItem *parent)
    : V2Item(parent), m_text(std::move(text)), m_style(style), m_epoch(epoch)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setSize({naturalWidth(), tvb::lineHeight(m_style)});
    // Passing `this` as the context ends the connection when the item is destroyed. Without an
    // epoch the item works too, but nothing triggers it to repaint.
    if (epoch)
        connect(epoch, &Epoch::changed, this, [this] { update(); });
}

QString tvg::LiveText::text() const
{
    // Without an epoch the function is called with 0 seconds.
    return m_text(m_epoch ? m_epoch->seconds() : 0);
}

qreal tvg::LiveText::naturalWidth() const
{
    // Room for the text as it stands and a little more: the minutes grow.
    return textWidth(text(), m_style) + m_style.size * 0.6;
}

// The requested height is ignored, as the item is one line high by its style.
// prepareGeometryChange has to come before the size changes, or the scene keeps stale bounds.
void tvg::LiveText::resize(QSizeF size)
{
    prepareGeometryChange();
    setSize({size.width(), tvb::lineHeight(m_style)});
}

void tvg::LiveText::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    ++m_draws;
    const QFont font = tvb::font(m_style);
    // The text is computed anew at each paint, which is how the time moves on. If it has outgrown
    // the width despite the spare room, it is elided.
    const QString shown = tvb::elided(font, text(), m_size.width(), true);
    const QFontMetricsF metrics(font);
    const qreal line = m_size.height();
    // Centres the font's ascent and descent in the line: a line of 20 with ascent 12 and descent 4
    // puts the baseline at 2 + 12 = 14.
    const qreal baseline = (line - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
    painter->setPen(m_style.color);
    tvb::drawTabular(*painter, font, QPointF(0, baseline), shown);
}

tvg::Stack::Stack(QGraphicsItem *parent) : V2Item(parent)
{
    // With no accepted buttons, a mouse press goes on to whatever lies beneath the stack.
    setAcceptedMouseButtons(Qt::NoButton);
}

// Makes the item a child, so it is deleted with the stack, and grows the stack to fit it. Add
// items before the final resize: a later add would push the height beyond the one that was set.
void tvg::Stack::add(V2Item *item, qreal before)
{
    item->setParentItem(this);
    m_top.append({item, before});
    setSize({std::max(m_size.width(), item->size().width()),
             m_size.height() + before + item->size().height()});
    place();
}

// Like add, but for the group that place() holds at the lower edge. Its height counts towards the
// stack's natural height as well.
void tvg::Stack::addBottom(V2Item *item, qreal before)
{
    item->setParentItem(this);
    m_bottom.append({item, before});
    setSize({std::max(m_size.width(), item->size().width()),
             m_size.height() + before + item->size().height()});
    place();
}

// Gives every child the full width and treats the requested height as a minimum. With a natural
// height of 120, asking for 0 gives 120 and asking for 200 gives 200, with 80 free between the two
// groups.
void tvg::Stack::resize(QSizeF size)
{
    qreal natural = 0;
    for (auto *list : {&m_top, &m_bottom}) {
        for (const auto &[item, before] : *list) {
            item->resize({size.width(), item->size().height()});
            // Heights are read after the child's resize, because a wrapping text may need more or
            // fewer lines at the new width.
            natural += before + item->size().height();
        }
    }
    prepareGeometryChange();
    setSize({size.width(), std::max(size.height(), natural)});
    place();
}

void tvg::Stack::place()
{
    qreal y = 0;
    for (const auto &[item, before] : m_top) {
        y += before;
        item->setPos(0, y);
        y += item->size().height();
    }
    qreal bottom = 0;
    for (const auto &[item, before] : m_bottom)
        bottom += before + item->size().height();
    // The bottom group starts where it will end at the lower edge, but not above the end of the
    // top group. With 60 on top, 30 at the bottom and a height of 120 it starts at 90; with a
    // height of 80 it would start at 60, not 50, and so not overlap.
    y = std::max(y, m_size.height() - bottom);
    for (const auto &[item, before] : m_bottom) {
        y += before;
        item->setPos(0, y);
        y += item->size().height();
    }
}

// The area a builder may fill, clamped at 0 for tiny cards. With padding 8, 7, 8, 7 a card of 300
// by 200 leaves 300 - 16 - 5 = 279 by 200 - 14 - 2 = 184.
QSizeF tvg::cardContent(const CardBox &box, QSizeF size)
{
    // The padding lies inside the 1-wide border; the 4-wide edge takes 3 more at the left.
    return {std::max<qreal>(0, size.width() - box.padding.left() - box.padding.right() - 2 - 3),
            std::max<qreal>(0, size.height() - box.padding.top() - box.padding.bottom() - 2)};
}

// Expects content already sized with cardContent for the same box and size. The 1 added to each
// side of the padding is the border that cardContent takes off, so the two must change together.
V2Item *tvg::cardBox(const QColor &accent, V2Item *content, QSizeF size, const CardBox &box)
{
    tvb::EdgeBox::Config config;
    config.edgeColor = accent;
    config.fill = box.bg;
    config.borderColor = tgc::kFaint;
    config.radius = box.radius;
    config.shadows = box.shadows;
    config.inset = box.padding + QMarginsF(1, 1, 1, 1);
    config.height = size.height();
    config.alignment = box.alignment;
    auto *frame = new tvb::EdgeBox(config, content);
    frame->resize(size);
    return frame;
}

// An unset background means transparent, and an unset border takes the text colour. To have no
// border a caller must pass a transparent one, as the interval pill does.
V2Item *tvg::pillBox(const QString &text, const QColor &color, qreal size, const PillBox &pill)
{
    QList<std::pair<V2Item *, qreal>> items;
    if (pill.icon)
        items.append({new tvb::IconItem(*pill.icon, size, color), 0});
    tvb::Txt *label = tgc::text(text.toUpper(), bc(900, size, color, 1.0, 0.05 * size));
    // The flex lets the label give way when the pill is made narrower, while the icon keeps its
    // size.
    label->flex = 1;
    items.append({label, pill.icon ? 3 : 0});
    auto *row = new V2Strip;
    for (const auto &[item, before] : items)
        row->add(item, before);
    row->flex = 1;
    auto *box = new V2Box;
    box->fill = pill.bg.value_or(Qt::transparent);
    box->border = pill.border.value_or(color);
    box->borderWidth = box->border.alpha() > 0 ? 1 : 0;
    // The extra 1 on each side is added even when the border is transparent and has no width, so
    // pills with and without a border come out equally large.
    box->padding = pill.pad + QMarginsF(1, 1, 1, 1);
    box->centre = false;
    box->setChild(row);
    box->radius = box->size().height() / 2;
    return box;
}

// Needs env.variant to be set, since both the card kind and the scale are read from it. `compact`
// affects staff cards only.
V2Item *tvg::card(const CardEnv &env, const tvb::GroupsCard &card, bool compact, QSizeF size)
{
    switch (env.variant->card) {
    case Card::Calendar:
        return tgc::calendarCard(card, env.variant->rem, size);
    case Card::Meeting:
        return tgc::meetingCard(env, card, size);
    case Card::Staff:
        return tgc::personCard(env, card, compact, size);
    case Card::Services:
        return tgc::serviceCard(env, card, size);
    case Card::Site:
        // Leaves the switch for the return below, so a value outside the listed kinds also yields
        // a site card and not a null item.
        break;
    }
    return tgc::siteCard(env, card, size);
}

V2Item *tvg::moreCard(const QString &text, QSizeF size)
{
    tvb::EdgeBox::Config config;
    config.edgeColor = tgc::kGreyAccent;
    config.fill = tgc::kLightFill;
    config.borderColor = tgc::kFaint;
    config.radius = 7;
    config.inset = QMarginsF(10, 8, 10, 8);
    config.height = size.height();
    config.alignment = Qt::AlignCenter;
    tvb::Txt *label = tgc::text(text.toUpper(), bc(900, 17, tgc::kSlate), 1, Qt::AlignHCenter);
    // The 23 is the two side insets of 10 plus 3 for the coloured edge: a width of 300 leaves 277
    // for the centred label.
    label->resize({std::max<qreal>(0, size.width() - 23), label->size().height()});
    auto *frame = new tvb::EdgeBox(config, label);
    frame->resize(size);
    frame->setObjectName(QStringLiteral("groups-more"));
    return frame;
}

namespace tvb_groups_cards {

tvg::ToneSet toneSet(const KToneColors &tone)
{
    // Filled by position, so the order must match the members of ToneSet.
    return {tone.bg, tone.fg, tone.line};
}

} // namespace tvb_groups_cards

tvg::ToneSet tvg::siteStatusTone(const QString &status)
{
    // The comparison is exact and case-sensitive; an empty or unknown status ends up neutral.
    const KToneKind kind = status == u"open"       ? KToneKind::Info
                           : status == u"reserved" ? KToneKind::Warning
                           : status == u"closed"   ? KToneKind::Success
                                                   : KToneKind::Neutral;
    return tgc::toneSet(bsg::kSiteStatusTones.of(kind));
}

tvg::ToneSet tvg::actTone(const QString &tone)
{
    // "done" has no entry of its own and gets the neutral tone; actTag sets it apart with the
    // extra flag instead.
    const KToneKind kind = tone == u"doing"    ? KToneKind::Success
                           : tone == u"idle"   ? KToneKind::Warning
                           : tone == u"open"   ? KToneKind::Severe
                           : tone == u"zangyo" ? KToneKind::Danger
                           : tone == u"exec"   ? KToneKind::Accent
                                               : KToneKind::Neutral;
    return tgc::toneSet(bsg::kActivityTones.of(kind));
}
