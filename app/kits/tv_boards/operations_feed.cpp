// The operations board's feed cards: one arrangement of status bar, avatar or icon tile, texts,
// tags and small charts per domain id, drawn from the item as the page read it.
#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/operations_board.h"
#include "kits/tv_boards/operations_logic.h"
#include "kits/tv_boards/operations_parts.h"
#include "kits/tv_boards/pieces.h"

#include <cmath>

namespace tob = tvb_operations_board;
namespace tvo = tvb::operations;

namespace tvb_operations_feed {

/// A fully rounded tag 15 high, as wide as its heavy text.
V2Box *tag(const QString &words, QColor bg, QColor fg, qreal height = 15, int weight = 900)
{
    // The radius is half the requested height, so the ends are round at the default 15 (7.5) as
    // well as at the 17 and 20 that the day tags and the report pill ask for.
    auto *line = new tvb::Line(words, tob::st(9, fg, weight));
    V2Box *box = tvb::box(line, bg, height / 2, QMarginsF(5, 0, 5, 0));
    // The minimum height holds the tag at `height` when the 9-size text is lower, while the zero
    // width leaves the width to the text plus 5 on each side.
    box->minSize = {0, height};
    box->fit();
    return box;
}

/// A chip of the factory card: 6 across and 3 up and down, an optional 1-wide border.
V2Box *chip(const QString &words, QColor bg, QColor fg, QColor border = Qt::transparent,
            qreal radius = 999)
{
    auto *line = new tvb::Line(words, tob::st(9, fg, 900));
    V2Box *box = tvb::box(line, bg, 0, QMarginsF(6, 2, 6, 2), border);
    box->fit();
    // The height is known only after `fit`, so the box starts with radius 0 and gets its real one
    // here. The default 999 is cut to half the height and gives a pill; the 6 passed for the
    // remaining steps stays 6 on a chip at least 12 high and gives a rounded rectangle.
    box->radius = std::min(radius, box->size().height() / 2);
    box->setObjectName(QStringLiteral("feed-chip"));
    return box;
}

/// A time tag: the label smaller and fainter, then the value, both heavy.
V2Box *timeTag(const QString &label, const QString &value, QColor bg, QColor fg)
{
    auto *row = new V2Strip;
    row->add(new tvb::Line(label + QLatin1Char(' '), tob::st(8, tob::alpha(fg, 0.72), 900)));
    row->add(new tvb::Line(value, tob::st(10, fg, 900)));
    V2Box *box = tvb::box(row, bg, 0, QMarginsF(6, 3, 6, 3));
    box->fit();
    // Set after `fit` for the same reason as in `chip`: half of the fitted height rounds the ends
    // fully, whatever the two texts measure.
    box->radius = box->size().height() / 2;
    return box;
}

/// Children in one row at their natural widths, 4 apart, cut at the box's right edge.
V2Box *clipRow(const QList<V2Item *> &children, qreal height, qreal width)
{
    auto *row = new V2Strip;
    for (V2Item *child : children)
        row->add(child, row->items().isEmpty() ? 0 : 4);
    V2Box *box = tvb::box(row, Qt::transparent, 0, {});
    // Centring is off because the row may be wider than the box: it has to start at x = 0 so that
    // the first children stay visible and the cut falls on the last ones.
    box->centre = false;
    box->setClip(true);
    box->minSize = {width, height};
    box->resize({width, height});
    // Centres the row by height alone. A row 14 high in a box of 16 sits 1 from the top; a row
    // higher than the box gets a negative y and is clipped equally above and below.
    row->setPos(0, (height - row->size().height()) / 2);
    box->setObjectName(QStringLiteral("feed-clip-row"));
    return box;
}

/// The avatar stack: neighbours overlap by 6, later persons on top, each with a white ring.
V2Item *people(const QList<tvb::OperationsPerson> &persons, qreal size, const BoardHost &host)
{
    // Each avatar moves on by its size less the overlap, and the last one adds its full size.
    // Three persons at 27 give a step of 21 and a width of 2 × 21 + 27 = 69; an empty list gives
    // width 0 and no avatars.
    const qreal step = size - 6;
    const qreal width = persons.isEmpty() ? 0 : (persons.size() - 1) * step + size;
    // The painter is empty because this item only holds the avatars and gives the stack a size
    // that layouts can measure.
    auto *stack = new tob::Painted({width, size}, [](QPainter &, const QRectF &) {});
    for (qsizetype i = 0; i < persons.size(); ++i) {
        tvb::Avatar::Config face;
        face.photo = persons[i].avatar;
        face.name = persons[i].name;
        face.size = size;
        face.border = QColor(boards_style::kPeopleBorderWhite);
        auto *avatar = new tvb::Avatar(face, host);
        avatar->setParentItem(stack);
        avatar->setPos(qreal(i) * step, 0);
        avatar->setZValue(qreal(i));
    }
    stack->setObjectName(QStringLiteral("feed-people"));
    return stack;
}

/// The diverging bar: the left value grows left of the divider, the right value right of it.
V2Item *diverging(QColor track, QColor rightFill, QColor leftFill, double left, double right,
                  double scale, qreal height, qreal divider)
{
    // The two fractions are worked out once here and copied into the painter, which runs long
    // after this function has returned. Both sides use the same `scale`, so equal amounts give
    // bars of equal length.
    const double l = tvo::divergingFraction(left, scale);
    const double r = tvo::divergingFraction(right, scale);
    // The item is made with width 0 and the caller resizes it. The painter measures the box it is
    // given, so the halves follow that width. The extra 3 of height lets the divider stand out 1.5
    // above and below the bar.
    auto *bar = new tob::Painted({0, height + 3}, [=](QPainter &painter, const QRectF &box) {
        // Each half gets what the divider leaves: a box 102 wide with a divider of 2 has halves of
        // 50, from 0 to 50 and from 52 to 102.
        const qreal half = (box.width() - divider) / 2;
        const qreal top = box.top() + 1.5;
        const QRectF leftHalf(box.left(), top, half, height);
        const QRectF rightHalf(box.left() + half + divider, top, half, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(track);
        painter.drawRoundedRect(leftHalf, height / 2, height / 2);
        painter.drawRoundedRect(rightHalf, height / 2, height / 2);
        painter.setBrush(leftFill);
        // The fill is anchored at the divider and grows outwards. With halves of 50 and a fraction
        // of 0.5, the left fill runs from 25 to 50 and the right one from 52 to 77. Swapping the
        // anchors would make the bars grow from the outer ends.
        painter.drawRect(QRectF(leftHalf.right() - half * l, top, half * l, height));
        painter.setBrush(rightFill);
        painter.drawRect(QRectF(rightHalf.left(), top, half * r, height));
        // Drawn last so that the divider stays visible over the tracks and fills.
        painter.fillRect(QRectF(box.left() + half, box.top(), divider, height + 3), tob::kSlate);
    });
    bar->flex = 1;
    bar->setObjectName(QStringLiteral("feed-diverging"));
    return bar;
}

/// A rounded icon tile with a glyph centred.
V2Box *iconTile(VaduIcon icon, qreal side, qreal glyph, QColor fg, QColor bg)
{
    // Tiles over 28 take a radius of 9 and smaller ones 8, so the 30 and 31 tiles of the cleaning
    // and overview cards are slightly rounder than the 25 tile of the finance card.
    V2Box *tile = tvb::box(new V2Glyph(icon, glyph, fg), bg, side > 28 ? 9 : 8, {});
    tile->minSize = {side, side};
    tile->fit();
    return tile;
}

// Looks a glyph up by its name without the "fa-" prefix. A name the table does not know yields
// glyph 0xF111, so callers get an icon to draw in either case.
VaduIcon fa(const char *name)
{
    return Fa::icon(QString::fromLatin1(name)).value_or(VaduIcon{0xF111});
}

/// One feed card being built: the row a domain's arrangement fills, over the item and the
/// card's inner box, and the frame's fill, border and stripe the arrangement may change.
struct FeedCard {
    // The 16 and 14 taken off are the frame's margins in `framed`, 8 left and right and 7 above
    // and below. A card of 300 × 60 leaves an inner box of 284 × 46. Change the margins and these
    // numbers together, since the text widths in the arrangements are derived from `inner`.
    FeedCard(const tvb::OperationsItem &source, const tvb::OperationsPage &board,
             const BoardHost &boardHost, QSizeF size)
        : item(source), page(board), host(boardHost), inner(size.width() - 16),
          high(size.height() - 14)
    {
    }

    /// The overview: the domain's icon tile in its colour, then its title and meta.
    void overviewCard();
    /// A factory order: its state and overdue chips, the meta line and the steps still to do.
    void factoryCard();
    /// A person's day: the avatar, the name, the in and out time tags and the detail line.
    void personCard();
    /// A person's AI use: the rank badge, the avatar, name and share, department, and the calls,
    /// tokens and cost in thirds.
    void aiUsageCard();
    /// A report: the author's avatar, the texts and the status pill, 128 wide at most.
    void reportCard();
    /// A person near the overtime limit: the pending badge beside the name, the meta and detail
    /// lines, and the tags of the days.
    void overtimeCard();
    /// A department's month: name and pending, the in and out amounts over the diverging bar,
    /// and the net box.
    void financeCard();
    /// A cleaning: the department's or the municipality's tile and tags, the detail line, the
    /// participants' stack, and the stripe and frame of its kind.
    void cleaningCard();
    /// An agent's task: the avatar and texts over the requester and forecast foot.
    void agentCard();
    /// Any other domain: the avatar and the title, meta and detail texts.
    void personLine();

    /// The row in its frame of `size`, named by the domain `id`.
    V2Item *framed(const QString &id, QSizeF size) const;

    [[nodiscard]] QString label(const char *key) const { return page.label(key); }
    tvb::Avatar *avatar(const QString &photo, const QString &name, qreal side,
                        std::optional<qreal> radius) const
    {
        // The radius decides the shape: callers pass 16 with a side of 32 for a circle and 9 with
        // a side of 36 for a rounded square.
        tvb::Avatar::Config face;
        face.photo = photo;
        face.name = name;
        face.size = side;
        face.radius = radius;
        return new tvb::Avatar(face, host);
    }
    static V2Column *column()
    {
        auto *c = new V2Column;
        // Flex lets the text column take the row width that the fixed pieces before and after it
        // leave.
        c->flex = 1;
        return c;
    }

    // The item, page and host are held by reference, so a card may live only as long as they do.
    // `feed` keeps to this by building the card on its stack and returning only the finished
    // graphics item.
    const tvb::OperationsItem &item;
    const tvb::OperationsPage &page;
    const BoardHost &host;
    // Bound to a field of `item`, so `item` has to stay declared above it: members are initialised
    // in declaration order.
    const QString &status = item.status;
    const qreal inner;
    const qreal high;
    // Made with the card and filled by one arrangement; `framed` then puts it into the frame box.
    // The card itself never deletes it, so each card should go through `framed` once.
    V2Strip *row = new V2Strip;
    // Defaults for the frame. An arrangement may replace them, and `framed` reads them afterwards,
    // so changes made after that call have no effect.
    QColor frameFill = QColor::fromRgba(boards_style::kFeedFrameFillWhiteSmokeAlpha92);
    QColor frameBorder = tob::kRule;
    std::optional<QColor> stripe;
};

void FeedCard::overviewCard()
{
    const QColor color = tvb::hexColor(item.domainColor);
    row->add(tob::statusBar(status, false, 40, 5));
    row->add(iconTile(tvo::domainIcon(item.domainIcon), 31, 15, color, mixWhite(color, 0.13)), 8);
    // The 52 is what stands before the texts: the bar of 5, a gap of 8, the tile of 31 and another
    // gap of 8. A change to any of these has to be carried into this number.
    row->add(tob::texts(item.title, item.meta, {}, inner - 52), 8);
}

void FeedCard::factoryCard()
{
    const bool overdue = item.overdue;
    // The bar is 44 high but never higher than the inner box: a card 50 high has `high` 36, so the
    // bar shrinks to 36. The other arrangements with a `std::min` here use the same limit.
    row->add(tob::statusBar(status, true, std::min<qreal>(44, high), 7));
    auto *c = column();
    // The width after the bar of 7 and the gap of 8. The lines are resized to it explicitly so
    // that a long title does not widen the column.
    const qreal w = inner - 15;
    auto *title = new tvb::Line(item.title, tob::st(12, tob::kDark, 900));
    title->resize({w, 0});
    c->add(title);
    QString state = item.stateLabel;
    // The tone comes from the state's key and the text from its label, so an order with an empty
    // label still shows a dash in the colour of its state.
    const auto [stateBg, stateFg] = tvo::factoryStateTone(item.stateKey);
    QList<V2Item *> states{chip(state.isEmpty() ? QStringLiteral("—") : state, stateBg, stateFg)};
    if (overdue)
        states.append(chip(label("overdue"), QColor(boards_style::kFeedMistyRose),
                           QColor(boards_style::kFeedFirebrick)));
    // The chips keep their natural widths and are cut at `w`; the state goes first so that it is
    // the last to be lost when the card is narrow.
    c->add(clipRow(states, 16, w), 2);
    const QString meta = item.meta;
    if (!meta.isEmpty()) {
        auto *line = new tvb::Line(meta, tob::st(10, tob::kSlate, 700));
        line->resize({w, 0});
        c->add(line, 2);
    }
    QList<V2Item *> steps;
    for (const QString &entry : item.remaining)
        steps.append(chip(entry, QColor(boards_style::kFeedFloralWhite),
                          QColor(boards_style::kFeedDarkRed),
                          QColor(boards_style::kFeedNavajoWhite), 6));
    // The page gives the steps not listed as a number, shown as a last chip such as "+3"; zero or
    // less adds none. It uses neutral colours to stand apart from the named steps.
    if (const qint64 more = item.remainingMore; more > 0)
        steps.append(chip(QLatin1Char('+') + QString::number(more),
                          QColor(boards_style::kFeedMoreAliceBlue),
                          QColor(boards_style::kFeedMoreDarkSlateGray), tob::kRule, 6));
    if (!steps.isEmpty())
        c->add(clipRow(steps, 18, w), 2);
    row->add(c, 8);
    // Only the border changes for an overdue order; the fill stays the default. It is set here
    // because `framed` draws the border after the arrangement has run.
    if (overdue)
        frameBorder = QColor(boards_style::kFeedFrameBorderPink);
}

void FeedCard::personCard()
{
    row->add(tob::statusBar(status, false, std::min<qreal>(44, high), 7));
    row->add(avatar(item.avatar, item.title, 36, 9), 8);
    auto *c = column();
    // The 59 is the bar of 7, the avatar of 36 and two gaps of 8. `agentCard` and `personLine`
    // start with the same pieces and subtract the same number.
    const qreal w = inner - 59;
    auto *title = new tvb::Line(item.title, tob::st(12.5, tob::kDark, 900));
    title->resize({w, 0});
    c->add(title);
    auto *times = new V2Strip;
    const QString in = item.inTime;
    // The IN tag is always drawn, with a dash while no time is known, whereas the OUT tag appears
    // only once there is a time. A person still at work therefore shows one tag, and the row keeps
    // its height.
    times->add(timeTag(QStringLiteral("IN"), in.isEmpty() ? QStringLiteral("—") : in,
                       QColor(boards_style::kFeedHoneydew), QColor(boards_style::kFeedSeaGreen)));
    if (const QString out = item.outTime; !out.isEmpty())
        times->add(timeTag(QStringLiteral("OUT"), out, QColor(boards_style::kFeedPapayaWhip),
                           QColor(boards_style::kFeedChocolate)),
                   5);
    times->setObjectName(QStringLiteral("feed-times"));
    c->add(times, 3);
    if (const QString detail = item.detail; !detail.isEmpty()) {
        auto *line = new tvb::Line(detail, tob::st(10, tob::kSlateDark, 700));
        line->resize({w, 0});
        c->add(line, 3);
    }
    row->add(c, 8);
}

void FeedCard::aiUsageCard()
{
    const qint64 rank = item.rank;
    const auto [badgeBg, badgeFg] = tvo::rankTone(rank);
    auto *number =
        new tvb::Txt(QString::number(rank), tob::st(10.5, badgeFg, 900), 1, Qt::AlignHCenter);
    V2Box *badge = tvb::box(number, badgeBg, 7, {});
    // The minimum keeps the badge a square of 22 for short ranks, so the avatars of neighbouring
    // cards line up. This arrangement has no status bar; the badge stands in its place.
    badge->minSize = {22, 22};
    badge->fit();
    badge->setObjectName(QStringLiteral("feed-rank"));
    row->add(badge);
    row->add(avatar(item.avatar, item.title, 32, 16), 8);
    auto *c = column();
    // The 70 is the badge of 22, the avatar of 32 and two gaps of 8.
    const qreal w = inner - 70;
    auto *head = new V2Strip;
    auto *title = new tvb::Line(item.title, tob::st(12, tob::kDark, 900));
    // The title takes the free width, which pushes the share tag to the right edge of the card.
    // Without a share the title has the whole line.
    title->flex = 1;
    head->add(title);
    if (const QString share = item.share; !share.isEmpty())
        head->add(tag(share, QColor(boards_style::kFeedShareLavender),
                      QColor(boards_style::kFeedShareBlueViolet)),
                  6);
    head->resize({w, 16});
    c->add(head);
    auto *dept = new tvb::Line(item.department, tob::st(9.5, tob::kSlate, 700));
    dept->resize({w, 0});
    c->add(dept, 2);
    auto *figures = new V2Strip;
    // Each figure gets exactly a third of the column whatever its text measures, so calls, tokens
    // and cost stand at the same x on every card of the same width. The cost is aligned right and
    // ends at the column's edge.
    const auto third = [&](const QString &words, QColor color, int weight,
                           Qt::Alignment align = Qt::AlignLeft) {
        auto *t = new tvb::Txt(words, tob::st(10, color, weight), 1, align);
        t->resize({w / 3, 0});
        figures->add(t);
    };
    third(item.calls + QLatin1Char(' ') + label("aiCalls"), tob::kSlateDark, 800);
    third(item.tokens + QLatin1Char(' ') + label("aiTokens"), tob::kSlateDark, 800);
    third(item.cost, QColor(boards_style::kFeedCrimson), 900, Qt::AlignRight);
    c->add(figures, 3);
    row->add(c, 8);
}

void FeedCard::reportCard()
{
    const auto [pillBg, pillFg] = tvo::reportTone(item.statusKey);
    row->add(tob::statusBar(status, false, std::min<qreal>(32, high), 5));
    // The avatar is named by `meta` here, not by the title as on the person cards, because the
    // title of this card belongs to the report.
    row->add(avatar(item.avatar, item.meta, 32, 16), 8);
    auto *c = column();
    // The 190 keeps room for the pill: 5 + 8 + 32 + 8 before the texts, then a gap of 8 and up to
    // 128, which is 189, with 1 to spare. It is taken off even when there is no pill, so the texts
    // have the same width on each report card.
    c->add(tob::texts(item.title, item.meta, {}, inner - 190));
    row->add(c, 8);
    if (const QString detail = item.detail; !detail.isEmpty()) {
        V2Box *pill = tag(detail, pillBg, pillFg, 20);
        // The pill has already been fitted to its text; only one wider than 128 is narrowed, since
        // a wider one would run into the room kept for the texts.
        if (pill->size().width() > 128)
            pill->resize({128, pill->size().height()});
        pill->setObjectName(QStringLiteral("feed-report-pill"));
        row->add(pill, 8);
    }
}

void FeedCard::overtimeCard()
{
    row->add(tob::statusBar(status, false, std::min<qreal>(38, high), 5));
    row->add(avatar(item.avatar, item.title, 32, 16), 8);
    auto *c = column();
    const qreal w = inner - 53;
    auto *head = new V2Strip;
    // The title has no flex here, unlike on the AI usage card, so the pending badge follows
    // directly after the name instead of moving to the right edge.
    auto *title = new tvb::Line(item.title, tob::st(12, tob::kDark, 900));
    head->add(title);
    const qint64 pending = item.pendingCount;
    // Zero or less draws no badge. The label's key is chosen from the count, so the wording can
    // differ by number; a count of 3 reads "! 3 " and then the label in capitals.
    if (pending > 0) {
        V2Box *badge =
            tag(QStringLiteral("! ") + QString::number(pending) + QLatin1Char(' ') +
                    label(tvo::overtimePendingLabel(pending)).toUpper(),
                QColor(boards_style::kFeedBadgeLemonChiffon), QColor(boards_style::kFeedBadgePeru));
        badge->setObjectName(QStringLiteral("feed-pending"));
        head->add(badge, 6);
    }
    head->resize({w, 16});
    c->add(head);
    auto *lines = new V2Strip;
    auto *meta = new tvb::Line(item.meta, tob::st(9.5, tob::kSlate, 700));
    // Meta and detail both have flex 1 and share one line of 13, with 8 between them.
    meta->flex = 1;
    lines->add(meta);
    auto *detail = new tvb::Line(item.detail, tob::st(9.5, tob::kSlateDark, 700));
    detail->flex = 1;
    lines->add(detail, 8);
    lines->resize({w, 13});
    c->add(lines, 2);
    QList<V2Item *> days;
    for (const tvo::DayMark &day : item.days) {
        const bool done = day.kind == tvo::DayMark::Kind::Done;
        const bool more = day.kind == tvo::DayMark::Kind::More;
        // Three looks by kind: done days are green, the entry that stands for further days is
        // grey, and any other kind falls through to yellow. A new kind would therefore look like a
        // day still open.
        V2Box *t = tag(day.text,
                       done   ? QColor(boards_style::kFeedHoneydew)
                       : more ? tob::kRule
                              : QColor(boards_style::kFeedLemonChiffon),
                       done   ? QColor(boards_style::kFeedSeaGreen)
                       : more ? QColor(boards_style::kFeedDarkSlateGray)
                              : QColor(boards_style::kFeedPeru),
                       17, 800);
        t->setObjectName(QStringLiteral("feed-day"));
        days.append(t);
    }
    if (!days.isEmpty())
        c->add(clipRow(days, 17, w), 4);
    row->add(c, 8);
}

void FeedCard::financeCard()
{
    // The scale belongs to the page, not to this item, so the bars of different departments can be
    // compared by length. A scale taken per card would make small and large departments look
    // alike.
    const double scale = page.departmentScale;
    row->add(tob::statusBar(status, false, std::min<qreal>(40, high), 5));
    row->add(iconTile(fa("building"), 25, 12, QColor(boards_style::kFeedSeaGreen2),
                      QColor(boards_style::kFeedHoneydew2)),
             8);
    // What is left after the bar of 5, the tile of 25 and the four gaps of 8. It is split 65 : 125
    // : 58 between name, flow and net box, which adds up to 248; with `free` at 248 the columns
    // have exactly those widths.
    const qreal free = inner - 5 - 8 - 25 - 8 * 3;
    auto *name = new V2Column;
    auto *title = new tvb::Line(item.title, tob::st(11.5, tob::kDark, 900));
    title->resize({free * 65 / 248, 0});
    name->add(title);
    auto *pending = new tvb::Line(item.pending, tob::st(9, tob::kSlate, 700));
    pending->resize({free * 65 / 248, 0});
    name->add(pending, 2);
    name->resize({free * 65 / 248, high});
    row->add(name, 8);
    auto *flow = new V2Column;
    const qreal flowWidth = free * 125 / 248;
    auto *amounts = new V2Strip;
    auto *out = new tvb::Line(QStringLiteral("↑ ") + item.outflow,
                              tob::st(10, QColor(boards_style::kFeedCrimson), 800));
    out->flex = 1;
    amounts->add(out);
    auto *in =
        new tvb::Txt(QStringLiteral("↓ ") + item.inflow,
                     tob::st(10, QColor(boards_style::kFeedSeaGreen2), 800), 1, Qt::AlignRight);
    in->flex = 1;
    amounts->add(in);
    amounts->resize({flowWidth, 14});
    flow->add(amounts);
    // Mind the argument order of `diverging`: the colours come right before left, but the values
    // left before right. Green thus belongs to the inflow on the right and crimson to the outflow
    // on the left, matching the amounts above the bar.
    V2Item *bar = diverging(
        QColor(boards_style::kFeedBarAliceBlue), QColor(boards_style::kFeedBarMediumSeaGreen),
        QColor(boards_style::kFeedBarCrimson), item.outflowValue, item.inflowValue, scale, 9, 2);
    // The height is the bar's 9 plus the 3 for the divider's overhang; the width has to be given
    // because the bar is created with none.
    bar->resize({flowWidth, 12});
    flow->add(bar, 3);
    flow->resize({flowWidth, high});
    row->add(flow, 8);
    // A net of exactly zero counts as no loss and is drawn green.
    const bool loss = item.netValue < 0;
    const QColor netBg =
        loss ? QColor(boards_style::kFeedNetBgMistyRose) : QColor(boards_style::kFeedNetBgHoneydew);
    const QColor netFg =
        loss ? QColor(boards_style::kFeedNetFgFirebrick) : QColor(boards_style::kFeedNetFgSeaGreen);
    auto *net = new V2Column;
    // The 12 are the net box's own side margins of 6 each: the texts get 46 when the share is 58,
    // and `fit` adds the margins back.
    const qreal netWidth = free * 58 / 248 - 12;
    auto *caption =
        new tvb::Txt(item.netLabel.toUpper(), tob::st(8, netFg, 900), 1, Qt::AlignRight);
    caption->resize({netWidth, 0});
    net->add(caption);
    auto *amount = new tvb::Txt(item.net, tob::st(11, netFg, 900), 1, Qt::AlignRight);
    amount->resize({netWidth, 0});
    net->add(amount, 1);
    V2Box *box = tvb::box(net, netBg, 8, QMarginsF(6, 3, 6, 3));
    box->fit();
    box->setObjectName(loss ? QStringLiteral("feed-net-loss") : QStringLiteral("feed-net"));
    row->add(box, 8);
}

void FeedCard::cleaningCard()
{
    // A department colour that cannot be used falls back to teal. The colour serves the tile, the
    // department tag and the stripe, but a municipal cleaning replaces it with violet in all
    // three.
    const QColor dept = tvb::hexColor(item.departmentColor, QColor(boards_style::kFeedDeptTeal));
    const bool municipal = item.municipal;
    const QColor violet(boards_style::kFeedVioletBlueViolet);
    const QColor lilac(boards_style::kFeedLilacLavender);
    row->add(tob::statusBar(status, false, std::min<qreal>(36, high), 5));
    row->add(municipal ? iconTile(fa("landmark"), 30, 14, violet, lilac)
                       : iconTile(fa("broom"), 30, 14, dept, mixWhite(dept, 0.13)),
             8);
    // At most four participants are drawn, and a shorter list is taken whole. With none,
    // `stackBox` is 0, and both the slot and its gap of 8 drop out, which leaves their width to
    // the texts.
    const QList<tvb::OperationsPerson> shown = item.participants.mid(0, 4);
    const qreal stackBox = shown.isEmpty() ? 0 : qreal(shown.size()) * 20 + 7;
    const qreal w = inner - 5 - 8 - 30 - 8 - (stackBox > 0 ? stackBox + 8 : 0);
    auto *c = column();
    auto *title = new tvb::Line(item.title, tob::st(12, tob::kDark, 900));
    title->resize({w, 0});
    c->add(title);
    auto *tags = new V2Strip;
    const QString department = item.department;
    tags->add(tag(department.isEmpty() ? QStringLiteral("—") : department,
                  municipal ? lilac : mixWhite(dept, 0.12), municipal ? violet : dept));
    if (const QString origin = item.origin; !origin.isEmpty())
        tags->add(tag(origin, lilac, violet), 4);
    auto *meta = new tvb::Line(item.meta, tob::st(9.5, tob::kSlate, 700));
    // The tags keep their natural widths and the meta text takes the rest of the line, so a long
    // department name shortens the meta.
    meta->flex = 1;
    tags->add(meta, 6);
    tags->resize({w, 15});
    c->add(tags, 3);
    if (const QString detail = item.detail; !detail.isEmpty()) {
        auto *line = new tvb::Line(detail, tob::st(9.5, tob::kSlateDark, 700));
        line->resize({w, 0});
        c->add(line, 3);
    }
    row->add(c, 8);
    if (!shown.isEmpty()) {
        V2Item *stack = people(shown, 27, host);
        auto *slot = tvb::box(stack, Qt::transparent, 0, {});
        slot->minSize = {stackBox, 27};
        slot->fit();
        row->add(slot, 8);
    }
    if (municipal) {
        frameFill = QColor(boards_style::kFeedFrameFillGhostWhite);
        frameBorder = QColor(boards_style::kFeedFrameBorderPlum);
        stripe = QColor(boards_style::kFeedStripeBlueViolet);
    } else {
        // Cleaning cards are the ones that set a stripe: the department's colour here, violet for
        // a municipal one. On the other cards it stays unset and `framed` draws no edge.
        stripe = dept;
    }
}

void FeedCard::agentCard()
{
    row->add(tob::statusBar(status, false, std::min<qreal>(44, high), 7));
    row->add(avatar(item.avatar, item.title, 36, 9), 8);
    auto *c = column();
    const qreal w = inner - 59;
    c->add(tob::texts(item.title, item.meta, item.detail, w));
    auto *foot = new V2Strip;
    tvb::Avatar::Config face;
    face.photo = item.requesterAvatar;
    face.name = item.requester;
    face.size = 18;
    // The icon is given along with photo and name because the requester may be empty; the text
    // beside it then shows a dash.
    face.icon = fa("user");
    foot->add(new tvb::Avatar(face, host));
    const auto orDash = [](const QString &v) { return v.isEmpty() ? QStringLiteral("—") : v; };
    auto *who = new tvb::Line(label("requester") + QStringLiteral(": ") + orDash(item.requester),
                              tob::st(9.5, tob::kSlateDark, 700));
    // Requester and forecast both have flex 1, so they share the foot equally after the avatar,
    // the hourglass and the gaps.
    who->flex = 1;
    foot->add(who, 5);
    foot->add(new V2Glyph(fa("hourglass-half"), 10, tob::kSlate), 8);
    auto *when = new tvb::Line(label("forecast") + QStringLiteral(": ") + orDash(item.forecast),
                               tob::st(9.5, tob::kSlateDark, 700));
    when->flex = 1;
    foot->add(when, 4);
    foot->resize({w, 18});
    // The wrapper adds 5 above the foot; with the foot's 18 that makes 23 of the 24 given to the
    // box.
    V2Box *rule = tvb::box(foot, Qt::transparent, 0, QMarginsF(0, 5, 0, 0));
    rule->centre = false;
    rule->resize({w, 24});
    rule->setObjectName(QStringLiteral("feed-requester"));
    c->add(rule, 6);
    row->add(c, 8);
}

void FeedCard::personLine()
{
    row->add(tob::statusBar(status, false, std::min<qreal>(44, high), 7));
    row->add(avatar(item.avatar, item.title, 36, 9), 8);
    row->add(tob::texts(item.title, item.meta, item.detail, inner - 59), 8);
}

V2Item *FeedCard::framed(const QString &id, QSizeF size) const
{
    // The row gets the size that the margins below leave of the frame, so the box and its content
    // agree without centring.
    row->resize({inner, high});
    V2Box *frame = tvb::box(row, frameFill, 10, QMarginsF(8, 7, 8, 7), frameBorder);
    frame->centre = false;
    frame->resize(size);
    // The stripe is a child of the frame and is therefore painted over its fill and border.
    if (stripe) {
        // The colour is copied into the painter: the card is a local of `feed` and no longer
        // exists when the scene paints.
        auto *edge =
            new tob::Painted(size, [color = *stripe](QPainter &painter, const QRectF &box) {
                QPainterPath clip;
                // The clip repeats the frame's radius of 10, so the strip of 3 follows the rounded
                // corners at top and bottom instead of sticking out of them.
                clip.addRoundedRect(box, 10, 10);
                painter.setClipPath(clip);
                painter.fillRect(QRectF(box.left(), box.top(), 3, box.height()), color);
            });
        edge->setParentItem(frame);
        edge->setObjectName(QStringLiteral("feed-stripe"));
    }
    frame->setObjectName(QStringLiteral("feed-card"));
    frame->setProperty("feedKind", id);
    return frame;
}

} // namespace tvb_operations_feed

// Picks the arrangement by domain id, then frames it. The order matters, since an arrangement may
// change the fill, border and stripe that `framed` reads. An id without a branch of its own gets
// the plain person line, so a new domain is drawn without any change here. The item is returned
// without a parent being set; the caller has to place it.
V2Item *OperationsBoard::feed(const QString &id, const tvb::OperationsItem &item, QSizeF size)
{
    tvb_operations_feed::FeedCard card(item, m_page, m_context.host, size);
    if (id == u"overview")
        card.overviewCard();
    else if (id == u"factory")
        card.factoryCard();
    else if (id == u"people")
        card.personCard();
    else if (id == u"ai-usage")
        card.aiUsageCard();
    else if (id == u"reports")
        card.reportCard();
    else if (id == u"zangyo-limit")
        card.overtimeCard();
    else if (id == u"finance-month")
        card.financeCard();
    else if (id == u"cleaning")
        card.cleaningCard();
    else if (id == u"agents")
        card.agentCard();
    else
        card.personLine();
    return card.framed(id, size);
}

V2Item *OperationsBoard::financeChart(const tvb::OperationsChart &chart, qreal width)
{
    using namespace tvb_operations_feed;
    const QColor rose(boards_style::kFinanceChartRoseCrimson);
    const QColor green(boards_style::kFinanceChartGreenSeaGreen);
    const bool loss = chart.netValue < 0;
    const QColor netBg = loss ? QColor(boards_style::kFinanceChartNetBgMistyRose)
                              : QColor(boards_style::kFinanceChartNetBgHoneydew);
    const QColor netFg = loss ? QColor(boards_style::kFinanceChartNetFgFirebrick)
                              : QColor(boards_style::kFinanceChartNetFgSeaGreen);
    // Takes off the panel's side margins of 12 each, set where the panel is made below.
    const qreal inner = width - 24;
    auto *column = new V2Column;

    auto *head = new V2Strip;
    head->add(
        new V2Glyph(fa("chart-column"), 13, QColor(boards_style::kFinanceChartDarkSlateGray)));
    auto *title = new tvb::Line(label("financeFlow").toUpper(), tob::st(11, tob::kDark, 900, 0.6));
    title->flex = 1;
    head->add(title, 7);
    auto *net = new V2Strip;
    net->add(new tvb::Line(chart.netLabel.toUpper() + QLatin1Char(' '), tob::st(8.5, netFg, 900)));
    net->add(new tvb::Line(chart.net, tob::st(14, netFg, 900)));
    V2Box *netBox = tvb::box(net, netBg, 8, QMarginsF(8, 2, 8, 2));
    netBox->fit();
    netBox->setObjectName(loss ? QStringLiteral("finance-net-loss")
                               : QStringLiteral("finance-net"));
    head->add(netBox, 8);
    // The net box is the tallest piece of the header, so its fitted height sets the line's height;
    // `fit` has to run before this.
    head->resize({inner, netBox->size().height()});
    column->add(head);

    // Two halves with 22 between them: a chart 624 wide has an inner width of 600 and halves of
    // 289. Outflow stands on the left and inflow on the right, each over the side of the bar on
    // which it grows.
    const qreal half = (inner - 22) / 2;
    auto *totals = new V2Strip;
    const auto side = [&](const QString &caption, const QString &amount, QColor color) {
        auto *part = new V2Strip;
        auto *left = new tvb::Line(caption.toUpper(), tob::st(8.5, color, 900));
        left->flex = 1;
        part->add(left);
        part->add(new tvb::Line(amount, tob::st(12, color, 800)), 6);
        part->resize({half, 16});
        return part;
    };
    totals->add(side(chart.outflowLabel, chart.outflow, rose));
    totals->add(side(chart.inflowLabel, chart.inflow, green), 22);
    column->add(totals, 7);

    // Measured against the chart's own scale, not the department scale of the cards below, so
    // lengths here and there cannot be compared. Colours go right before left, as in
    // `financeCard`.
    V2Item *bar = diverging(QColor(boards_style::kFinanceChartBarAliceBlue),
                            QColor(boards_style::kFinanceChartBarForestGreen),
                            QColor(boards_style::kFinanceChartBarCrimson), chart.outflowValue,
                            chart.inflowValue, chart.scale, 15, 1);
    bar->resize({inner, 18});
    bar->setObjectName(QStringLiteral("finance-diverging"));
    column->add(bar, 6);

    auto *legend = new V2Strip;
    auto *out =
        new tvb::Line(QStringLiteral("● ") + chart.outflowLabel, tob::st(8.5, tob::kSlate, 800));
    out->flex = 1;
    legend->add(out);
    auto *middle = new tvb::Txt(label("financeByDepartment").toUpper(),
                                tob::st(8.5, tob::kSlate, 900), 1, Qt::AlignHCenter);
    // All three legend parts have flex 1, so the middle caption stays centred whatever the lengths
    // of the two outer labels.
    middle->flex = 1;
    legend->add(middle);
    auto *in = new tvb::Txt(chart.inflowLabel + QStringLiteral(" ●"),
                            tob::st(8.5, tob::kSlate, 800), 1, Qt::AlignRight);
    in->flex = 1;
    legend->add(in);
    legend->resize({inner, 12});
    column->add(legend, 4);
    // The height is 108 less the margins of 7 above and below, so 94. Below the header come 7 +
    // 16, 6 + 18 and 4 + 12, together 63, which leaves 31 for the header. A new line has to fit
    // into that room.
    column->resize({inner, 108 - 14});

    V2Box *panel = tvb::box(column, Qt::white, 11, QMarginsF(12, 7, 12, 7),
                            QColor(boards_style::kFinanceChartPanelLightGray));
    panel->gradient = V2Box::Gradient{
        Qt::white, QColor(boards_style::kFinanceChartGradientWhiteSmoke), {0, -1}, {0, 1}};
    panel->centre = false;
    panel->resize({width, 108});
    panel->setObjectName(QStringLiteral("finance-chart"));
    return panel;
}

V2Item *OperationsBoard::taskBoard(const tvb::OperationsDomain &domain, QColor accent, QSizeF size)
{
    using namespace tvb_operations_feed;
    const QList<tvb::OperationsTaskGroup> &groups = domain.taskGroups;
    const int rows = tvo::taskEntries(size.height());
    const QColor line(boards_style::kTaskBoardLineLavender);
    // The columns share the width after gaps of 8: three groups on 616 give (616 − 16) / 3 = 200
    // each. The test for no groups avoids a division by zero, and the board is then returned
    // empty.
    const qreal width = groups.isEmpty()
                            ? size.width()
                            : (size.width() - 8 * qreal(groups.size() - 1)) / qreal(groups.size());
    auto *board = tvb::box(nullptr, Qt::transparent, 0, {});
    board->resize(size);
    board->setClip(true);
    board->setObjectName(QStringLiteral("task-board"));

    // Builds one count cell, number over caption, 32 high. The value is a double and is cut, not
    // rounded, so 2.9 shows as 2.
    const auto count = [&](double value, const char *key, QColor color, bool first, qreal cell) {
        auto *column = new V2Column;
        column->alignment = Qt::AlignHCenter;
        column->stretch = false;
        auto *number =
            new tvb::Line(QString::number(qint64(std::trunc(value))), tob::st(15, color, 900));
        number->setObjectName(QStringLiteral("task-count"));
        column->add(number);
        auto *caption =
            new tvb::Txt(label(key).toUpper(), tob::st(7.5, tob::kSlate, 900), 1, Qt::AlignHCenter);
        caption->resize({cell - 4, 0});
        column->add(caption, 3);
        column->resize({cell, 32});
        // The cell is an item of its own so that it can draw the separator at its left edge, inset
        // by 2 above and below. The first cell skips it, which leaves lines only between the
        // counts. `first` is captured by value because painting happens after this lambda's call
        // has ended.
        auto *painted = new tob::Painted({cell, 32}, [first](QPainter &painter, const QRectF &box) {
            if (!first)
                painter.fillRect(QRectF(box.left(), box.top() + 2, 1, box.height() - 4),
                                 tob::kRule);
        });
        column->setParentItem(painted);
        return painted;
    };

    for (qsizetype g = 0; g < groups.size(); ++g) {
        const tvb::OperationsTaskGroup &group = groups[g];
        // The group's icon tells whether its entries are departments or persons, and it decides
        // below which icon their avatars are given.
        const bool building = group.icon == u"fa-building";
        const QList<tvb::OperationsTaskEntry> &entries = group.entries;
        auto *column = tvb::box(
            nullptr, QColor::fromRgba(boards_style::kTaskBoardColumnWhiteAlpha82), 12, {}, line);
        column->resize({width, size.height()});
        column->setClip(true);
        column->setObjectName(QStringLiteral("task-column"));
        // The step from column to column is the width plus the gap of 8, the same 8 that was taken
        // off when `width` was computed.
        tob::place(column, board, {qreal(g) * (width + 8), 0});

        auto *head = new V2Strip;
        auto *icon = new tvb::IconItem(tvb::faIcon(group.icon), 13, accent);
        head->add(icon);
        auto *name = new tvb::Line(group.label, tob::st(11.5, tob::kDark, 900));
        name->flex = 1;
        head->add(name, 6);
        // Counts every entry of the group, also those that do not fit below, so the badge can show
        // more than the rows drawn.
        auto *number = new tvb::Txt(QString::number(entries.size()), tob::st(10.5, tob::kDark, 900),
                                    1, Qt::AlignHCenter);
        V2Box *badge = tvb::box(number, tob::kRule, 8, QMarginsF(5, 0, 5, 0));
        badge->minSize = {24, 22};
        badge->fit();
        badge->setObjectName(QStringLiteral("task-badge"));
        head->add(badge, 6);
        head->resize({width - 20, 22});
        V2Box *header = tvb::box(head, QColor(boards_style::kTaskBoardHeaderWhiteSmoke), 0,
                                 QMarginsF(10, 0, 10, 0));
        header->bottomRule = line;
        // The header is 34 high and starts 1 inside the column's border, so it ends at 35. The
        // entries and the dash of an empty group are placed from that 35.
        header->resize({width - 2, 34});
        tob::place(header, column, {1, 1});

        if (entries.isEmpty()) {
            auto *none = new tvb::Line(QStringLiteral("—"), tob::st(14, tob::kSlate, 900));
            none->setObjectName(QStringLiteral("task-empty"));
            tob::place(none, column, {(width - none->size().width()) / 2, 35 + 24});
            continue;
        }
        // Draws as many entries as `tvo::taskEntries` allows for the board's height; later ones
        // are left out, so the order of the list decides which are seen.
        for (int i = 0; i < std::min<int>(rows, int(entries.size())); ++i) {
            const tvb::OperationsTaskEntry &entry = entries[i];
            auto *row = new tob::Painted({width - 2, 76}, [](QPainter &painter, const QRectF &box) {
                painter.fillRect(box, Qt::white);
                painter.fillRect(QRectF(box.left(), box.bottom() - 1, box.width(), 1),
                                 QColor(boards_style::kTaskBoardAliceBlue));
            });
            row->setObjectName(QStringLiteral("task-entry"));
            // Rows are 76 high and follow each other without a gap: the third one starts at 35 + 2
            // × 76 = 187. The 76 also appears in the row's and the overdue mark's size and has to
            // change in all three.
            tob::place(row, column, {1, 35 + qreal(i) * 76});
            if (entry.overdue > 0) {
                auto *mark = new tob::Painted({4, 76}, [](QPainter &painter, const QRectF &box) {
                    painter.fillRect(box, QColor(boards_style::kTaskBoardCrimson));
                });
                mark->setObjectName(QStringLiteral("task-overdue"));
                tob::place(mark, row, {0, 0});
            }
            tvb::Avatar::Config face;
            face.photo = entry.avatar;
            face.name = entry.title;
            face.size = 30;
            face.icon = fa(building ? "building" : "user");
            tob::place(new tvb::Avatar(face, m_context.host), row, {10, 8});
            auto *title = new tvb::Line(entry.title, tob::st(11.5, tob::kDark, 900));
            title->resize({width - 2 - 47 - 10, 0});
            // Centres the title on the avatar, which is 30 high and starts at 8: a title 14 high
            // starts at 16. The x of 47 is the avatar's 10 + 30 and a gap of 7.
            tob::place(title, row, {47, 8 + (30 - title->size().height()) / 2});
            // Takes off the column's two borders, the 47 before the texts and 10 on the right,
            // then splits the rest into three equal cells. A column of 209 gives cells of 50 at x
            // = 47, 97 and 147. They start at y = 40 and end at 72, inside the row's 76.
            const qreal cell = (width - 2 - 47 - 10) / 3;
            tob::place(count(entry.open, "tasksOpen", QColor(boards_style::kTaskBoardRoyalBlue),
                             true, cell),
                       row, {47, 40});
            tob::place(count(entry.today, "tasksToday", QColor(boards_style::kTaskBoardChocolate),
                             false, cell),
                       row, {47 + cell, 40});
            tob::place(count(entry.overdue, "tasksOverdue",
                             QColor(boards_style::kTaskBoardCrimson2), false, cell),
                       row, {47 + 2 * cell, 40});
        }
    }
    return board;
}
