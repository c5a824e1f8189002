// The site-install board: the installation queue, the orders with an install date and the site
// boxes, and their sheets.
#include "core/json_read.h"
#include "kits/tv_people/people_boards.h"

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/ops_boards.h"
#include "kits/tv_people/people_style.h"
#include "kits/tv_people/people_v2_view.h"

#include <cmath>

namespace people_rudazo {

using people_style::rudazo::kBlue;
using people_style::rudazo::kBoxAccent;
using people_style::rudazo::kBoxEdge;
using people_style::rudazo::kCardLabel;
using people_style::rudazo::kCardValue;
using people_style::rudazo::kClosedBorder;
using people_style::rudazo::kClosedFill;
using people_style::rudazo::kGreenInk;
using people_style::rudazo::kOffGround;
using people_style::rudazo::kOffInk;
using people_style::rudazo::kOnGround;
using people_style::rudazo::kOnInk;
using people_style::rudazo::kOpenBorder;
using people_style::rudazo::kOpenFill;
using people_style::rudazo::kRefInk;
using people_style::rudazo::kSlate;

// The board's glyphs. Hourglass, calendar with a check, truck and check circle stand for pending,
// reserved, open and closed in both gbStatus and openRudazo, so a change here shows in the row
// pills and in the sheet head together.
const VaduIcon kHardHat{0xF807};
const VaduIcon kCalendarCheck{0xF274};
const VaduIcon kCalendar{0xF133};
const VaduIcon kBox{0xF466};
const VaduIcon kBoxes{0xF468};
const VaduIcon kTruck{0xF0D1};
const VaduIcon kCheckCircle{0xF058};
const VaduIcon kHourglass{0xF254};
// Fallback for a status that matches none of the four tested in gbStatus and openRudazo.
const VaduIcon kCircle{0xF111};
const VaduIcon kCheck{0xF00C};
const VaduIcon kMinus{0xF068};

/// The due cell's map of an order.
/// The step chips of a queue row, made again for the width the cell gives; clipped to it.
class StepsRow final : public V2Item {
public:
    using Maker = std::function<QList<V2Item *>(qreal width)>;
    // The item starts with zero width and no chips; the first resize makes them. The height is
    // fixed here because a row needs it before the cell's width is known.
    explicit StepsRow(Maker make, qreal height) : m_make(std::move(make))
    {
        setObjectName(QStringLiteral("tv-pv2-gb-steps"));
        setFlag(ItemClipsChildrenToShape, true);
        setSize({0, height});
    }
    // Takes the width alone from `size` and keeps the height given at construction. The old chips
    // are deleted before the maker runs, so repeated resizes do not pile up children.
    void resize(QSizeF size) override
    {
        setSize({size.width(), this->size().height()});
        qDeleteAll(m_chips);
        m_chips = m_make(size.width());
        qreal x = 0;
        for (V2Item *chip : m_chips) {
            // Parenting hands the chip to this item, which deletes whatever chips remain when it
            // is destroyed itself.
            chip->setParentItem(this);
            chip->setPos(x, (this->size().height() - chip->size().height()) / 2);
            // The 4 px gap is also counted in stepsTaken and stepsFit. Change all three together,
            // or the chips no longer fit the width that was worked out for them.
            x += chip->size().width() + 4;
        }
    }

private:
    // Called again on each resize, possibly long after the row was built, so whatever it captures
    // must still be valid then.
    Maker m_make;
    QList<V2Item *> m_chips;
};

} // namespace people_rudazo

namespace prz = people_rudazo;

// ---- pieces

QColor PeopleRudazoBoard::accent(const people_v2::RudazoOrder &order)
{
    return accent(order, QColor(people_style::kGrey));
}

// Static, as the two-argument call in openBox's lambda shows: it runs there without a board. The
// fallback lets a caller choose its own edge colour, such as kBoxEdge in the box sheet.
QColor PeopleRudazoBoard::accent(const people_v2::RudazoOrder &order, QColor fallback)
{
    return vaduHex(order.accent, fallback);
}

// The queue's five columns, each with either a flex weight or a fixed width and 0 for the other.
// queueRow reads them by index, so a column added, removed or moved here needs the same change in
// its cells.
QList<people_v2::Column> PeopleRudazoBoard::columns(const VaduMetrics &m) const
{
    // The limit is inclusive: a width of 1400 is narrow, 1401 is not. queueRow tests the same
    // number to drop the step icons, so both have to move together.
    const bool narrow = m.w <= 1400;
    const auto t = [this](const char *key) { return m_view.t(QLatin1String(key)); };
    return {
        {narrow ? 150 : 170, 0, t("gb_col_os"), Qt::AlignLeft},
        {0, narrow ? VaduMetrics::clamp(76, m.vw(6.2), 96) : VaduMetrics::clamp(76, m.vw(6), 118),
         t("gb_col_due"), Qt::AlignHCenter},
        {narrow ? 90 : 125, 0, t("gb_col_steps"), Qt::AlignLeft},
        {0, narrow ? VaduMetrics::clamp(56, m.vw(4.6), 76) : VaduMetrics::clamp(70, m.vw(6), 120),
         t("gb_col_boxes"), Qt::AlignHCenter},
        {0,
         narrow ? VaduMetrics::clamp(132, m.vw(11), 160) : VaduMetrics::clamp(118, m.vw(9.5), 190),
         t("gb_col_status"), Qt::AlignRight},
    };
}

// The pill's colour and icon come from the status code, its text from `statusLabel`. A code not
// listed here still shows its label, in the neutral tone with the circle.
V2Item *PeopleRudazoBoard::gbStatus(const VaduMetrics &m, const people_v2::RudazoOrder &order)
{
    const PeoplePalette &c = m_view.c();
    const QString status = order.status;
    KToneColors tone = kToneOn(c.sub, c.chip);
    VaduIcon icon = prz::kCircle;
    if (status == QLatin1String("reserved")) {
        tone = kToneOn(c.yellowInk, c.yellowSoft);
        icon = prz::kCalendarCheck;
    } else if (status == QLatin1String("open")) {
        tone = kToneOn(Qt::white, QColor::fromRgba(prz::kBlue));
        icon = prz::kTruck;
    } else if (status == QLatin1String("closed")) {
        tone = kToneOn(QColor::fromRgba(prz::kGreenInk), c.greenSoft);
        icon = prz::kCheckCircle;
    } else if (status == QLatin1String("pending")) {
        // Pending keeps the neutral tone and changes the icon alone.
        icon = prz::kHourglass;
    }
    V2Item *pill = m_blocks.pill(m, order.statusLabel, tone, icon, m.fsS());
    pill->setObjectName(QStringLiteral("tv-pv2-gb-status"));
    return pill;
}

// One rounded step chip, with or without the check or minus in front. stepsTaken predicts this
// chip's width without building it, so the font size and weight, the padding, the icon size and
// the gap after it must match the sums there.
V2Item *PeopleRudazoBoard::step(const VaduMetrics &m, const QString &label, bool icon, bool on)
{
    const PeoplePalette &c = m_view.c();
    const QColor ink = on ? QColor::fromRgba(prz::kGreenInk) : c.muted;
    auto *strip = new V2Strip;
    if (icon) {
        strip->add(new V2Glyph(on ? prz::kCheck : prz::kMinus, 0.85 * m.fsS(), ink));
        strip->space(5);
    }
    V2Text *text = people_v2::line(label, m.fsS(), ink, 800);
    // The flexible text takes up the change when stepsFit narrows the chip, which is how a long
    // label comes to end in an ellipsis.
    text->flex = 1;
    text->loose = true;
    text->setObjectName(QStringLiteral("tv-pv2-gb-step-text"));
    strip->add(text);
    strip->flex = 1;
    auto *chip = new V2Box;
    chip->fill = on ? c.greenSoft : c.chip;
    // The 9 px on the left and right are the 18 in stepsTaken.
    chip->padding = QMarginsF(9, 1, 9, 1);
    chip->centre = false;
    chip->setChild(strip);
    // Read after setChild, since the height depends on the content. Half of it gives fully round
    // ends.
    chip->radius = chip->size().height() / 2;
    chip->setObjectName(QStringLiteral("tv-pv2-gb-step"));
    return chip;
}

// Counts how many leading steps fit in `width` beside a "+N" chip for the rest. An empty list
// gives 0; any other list gives at least 1, even when the first step is too wide, and stepsFit
// then shrinks that chip.
int PeopleRudazoBoard::stepsTaken(const VaduMetrics &m, const QStringList &steps, bool narrow,
                                  qreal width)
{
    const qreal iconPart = narrow ? 0 : 0.85 * m.fsS() + 5;
    // What a chip adds to its text: 18 of padding, the icon with its 5 px gap when shown, and 2 px
    // of slack.
    const qreal extra = 18 + iconPart + 2;
    // Room for the overflow chip and the gap before it. It is measured with the full step count,
    // because the real "+N" is not known yet and N can't be larger than that.
    const qreal reserve =
        people_v2::textWidth(QStringLiteral("+") + QString::number(steps.size()), m.fsS(), 800) +
        18 + 2 + 4;
    qreal sum = 0;
    int taken = 0;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        sum += extra + people_v2::textWidth(steps[i], m.fsS(), 800) + (taken > 0 ? 4 : 0);
        // The last step needs no reserve, as nothing is left to overflow. Say each chip takes 60,
        // the reserve is 40 and the width is 200. With three steps the sums are 60, 124 and 188,
        // and all three fit. With four, the third needs 188 + 40 = 228, so the count stops at 2
        // and the row ends in "+2".
        const qreal need = sum + (i + 1 < steps.size() ? reserve : 0);
        if (need > width && taken > 0)
            break;
        ++taken;
    }
    return taken;
}

// Returns a row that picks its chips once the cell's width is known. The maker holds copies of the
// metrics and steps and a guarded view pointer, not `this`, because boards are also made as
// short-lived objects around a view.
V2Item *PeopleRudazoBoard::stepsFit(const VaduMetrics &m, const QStringList &steps, bool narrow)
{
    QPointer<PeopleV2View> view(&m_view);
    // A throwaway chip, built just to learn the height StepsRow must be given up front. It has no
    // parent, so it is deleted by hand.
    V2Item *probe = step(m, QStringLiteral("—"), false);
    const qreal height = probe->size().height();
    delete probe;
    return new prz::StepsRow(
        [view, m, steps, narrow](qreal width) {
            QList<V2Item *> chips;
            // The view can be gone by the time a resize arrives; the row is then left without
            // chips.
            if (!view)
                return chips;
            PeopleRudazoBoard board(*view);
            const int taken = stepsTaken(m, steps, narrow, width);
            V2Item *overflow = nullptr;
            // Built before the steps because its real width decides how much room they get.
            if (taken < steps.size())
                overflow = board.step(
                    m, QStringLiteral("+") + QString::number(steps.size() - taken), false);
            // The overflow chip keeps its width; the steps shrink into what is left, their
            // texts ending in an ellipsis.
            qreal left = width - (overflow ? overflow->size().width() + 4 : 0);
            for (int i = 0; i < taken; ++i) {
                V2Item *chip = board.step(m, steps[i], !narrow);
                // `left` can fall below zero after a shrunken chip. With 100 px and an overflow
                // chip of 34, a lone 150 px step gets 62, and taking off 62 + 4 leaves -4. The
                // clamp keeps a later chip from getting a negative width.
                const qreal room = std::max<qreal>(0, left);
                if (chip->size().width() > room)
                    chip->resize({room, chip->size().height()});
                left -= chip->size().width() + 4;
                chips << chip;
            }
            if (overflow)
                chips << overflow;
            return chips;
        },
        height);
}

// ---- rows

V2Item *PeopleRudazoBoard::queueRow(const VaduMetrics &m, const people_v2::RudazoOrder &order,
                                    bool selected)
{
    // Builds the five cells in the order columns() gives. The title line and the client line go
    // into one main cell, and tapping the row opens the order's sheet.
    const PeoplePalette &c = m_view.c();
    const bool narrow = m.w <= 1400;
    auto *top = new V2Strip;
    top->add(m_blocks.ref(m, order.ref));
    V2Text *title = people_v2::line(order.title, m.fs(), c.ink, 800);
    title->flex = 1;
    title->setObjectName(QStringLiteral("tv-pv2-gb-title"));
    top->add(title);
    top->flex = 1;
    const QString client = order.client;
    auto *second = new V2Strip;
    V2Text *clientText =
        people_v2::line(client.isEmpty() ? QStringLiteral("—") : client, m.fsS(), c.muted, 600);
    second->add(clientText);
    // One text in this line is flexible and takes the spare width: the install label when there is
    // a date, otherwise the client.
    if (!order.install.isEmpty()) {
        second->add(people_v2::line(QStringLiteral(" · "), m.fsS(), c.muted, 600));
        second->add(new V2Glyph(prz::kCalendar, 0.9 * m.fsS(), QColor::fromRgba(prz::kBlue)));
        V2Text *install = people_v2::line(order.installLabel, m.fsS(), c.muted, 600);
        install->flex = 1;
        second->add(install, 3);
    } else {
        clientText->flex = 1;
    }
    second->flex = 1;

    const QStringList steps = order.steps;
    V2Item *stepsCell = nullptr;
    if (steps.isEmpty())
        stepsCell =
            PeopleOpsBoards::alignIn(step(m, QStringLiteral("—"), false, false), Qt::AlignLeft);
    else
        stepsCell = stepsFit(m, steps, narrow);

    const QStringList boxes = order.boxes;
    V2TextStyle countStyle = people_v2::style(m.fs(), boxes.isEmpty() ? c.muted : c.ink, 900);
    countStyle.lineHeight = 1.1;
    // With no box names the count reads 0, whatever `boxCount` holds. Otherwise `boxCount` is
    // shown as it is and is not checked against the number of names listed below it.
    auto *count = new V2Text(QString::number(boxes.isEmpty() ? 0 : order.boxCount), countStyle);
    count->setAlignment(Qt::AlignHCenter);
    count->setObjectName(QStringLiteral("tv-pv2-gb-box-count"));
    auto *boxColumn = new V2Column;
    boxColumn->add(count);
    if (!boxes.isEmpty())
        boxColumn->add(people_v2::line(boxes.join(QStringLiteral(" · ")), m.fsXs(), c.muted, 700,
                                       Qt::AlignHCenter));

    // The same call with the same metrics gives the queue's header in rudazo(), which keeps cells
    // and headings in line.
    const QList<people_v2::Column> cols = columns(m);
    PeopleBlocks::RowArgs row;
    row.cells = m_blocks.cells(
        {{cols[0].flex, 0, m_blocks.main(top, second)},
         {0, cols[1].width, m_blocks.due(m, order.dueTone, order.dueText, order.dueDate)},
         {cols[2].flex, 0, stepsCell},
         {0, cols[3].width, boxColumn},
         {0, cols[4].width, PeopleOpsBoards::alignIn(gbStatus(m, order), Qt::AlignRight)}});
    row.selected = selected;
    row.edge = accent(order);
    if (order.status == QLatin1String("open")) {
        V2Box::Gradient wash;
        wash.from = c.openRow;
        wash.to = c.surface;
        wash.begin = {-1, 0};
        // Works out at -0.2, which is 40% of the way from -1 to 1. The open tint fades into the
        // surface colour over that stretch.
        wash.end = {-1 + 2 * 0.4, 0};
        row.gradient = wash;
    }
    return m_blocks.openingRow(std::move(row), &PeopleRudazoBoard::openRudazo, order);
}

// A row of the install block. It has no columns: the date badge and the status pill keep their own
// widths, and the title and client share what is left.
V2Item *PeopleRudazoBoard::installRow(const VaduMetrics &m, const people_v2::RudazoOrder &order,
                                      bool selected)
{
    const PeoplePalette &c = m_view.c();
    auto *date = new V2Text(people_v2::mdText(order.install),
                            people_v2::style(m.fs(), QColor::fromRgba(prz::kBlue), 900, true));
    date->setAlignment(Qt::AlignHCenter);
    date->setObjectName(QStringLiteral("tv-pv2-gb-date"));
    date->flex = 1;
    auto *badge = new V2Box;
    badge->fill = c.blueSoft;
    badge->radius = 8;
    badge->padding = QMarginsF(0, 3, 0, 3);
    badge->setChild(date);
    badge->fit();
    // fit() comes first to settle the height; then the width is replaced by one that depends on
    // the metrics alone, so the badges of all rows are equally wide whatever their date text.
    badge->resize({VaduMetrics::clamp(54, m.vw(4.2), 80), badge->size().height()});
    auto *top = new V2Strip;
    top->add(m_blocks.ref(m, order.ref));
    V2Text *title = people_v2::line(order.title, m.fs(), c.ink, 800);
    title->flex = 1;
    top->add(title);
    top->flex = 1;
    const QString client = order.client;
    V2Text *second =
        people_v2::line(client.isEmpty() ? QStringLiteral("—") : client, m.fsS(), c.muted, 600);
    auto *strip = new V2Strip;
    strip->add(badge);
    strip->add(m_blocks.main(top, second), 8);
    strip->add(gbStatus(m, order), 8);
    strip->flex = 1;
    PeopleBlocks::RowArgs row;
    row.cells = strip;
    row.selected = selected;
    row.edge = accent(order);
    return m_blocks.openingRow(std::move(row), &PeopleRudazoBoard::openRudazo, order);
}

// A row of the box block: icon tile, label and the number of orders in the box. The number is the
// size of the id list, so it also counts ids that openBox can't find and leaves out. No edge
// colour is set, unlike in the order rows.
V2Item *PeopleRudazoBoard::boxRow(const VaduMetrics &m, const people_v2::RudazoBox &box,
                                  bool selected)
{
    const PeoplePalette &c = m_view.c();
    auto *tile = new V2Box;
    tile->fill = c.blueSoft;
    tile->radius = 9;
    tile->minSize = {m.av(), m.av()};
    tile->setChild(new V2Glyph(prz::kBox, m.av() / 2, QColor::fromRgba(prz::kBlue)));
    tile->fit();
    V2Text *label = people_v2::line(box.label, m.fs(), c.ink, 800);
    label->flex = 1;
    auto *strip = new V2Strip;
    strip->add(tile);
    strip->add(label, 12);
    V2Item *pill =
        m_blocks.pill(m, m_view.fmt(QStringLiteral("gb_os_count"), qint64(box.items.size())),
                      kToneOn(c.sub, c.chip));
    pill->setObjectName(QStringLiteral("tv-pv2-gb-box-pill"));
    strip->add(pill, 8);
    strip->flex = 1;
    PeopleBlocks::RowArgs row;
    row.cells = strip;
    row.selected = selected;
    return m_blocks.openingRow(std::move(row), &PeopleRudazoBoard::openBox, box);
}

// ---- board

V2Item *PeopleRudazoBoard::rudazo(const VaduMetrics &m)
{
    const people_v2::RudazoPage &p = m_view.rudazo();
    QPointer<PeopleV2View> view(&m_view);
    // One helper for both record types: the row builder passed in fixes `Record` as an order or a
    // box. All lines get the same height, m.row().
    const auto linesOf =
        [view, m]<typename Record>(
            const QList<Record> &list,
            V2Item *(PeopleRudazoBoard::*rowOf)(const VaduMetrics &, const Record &, bool),
            void (PeopleRudazoBoard::*openOf)(const Record &)) {
            return people_v2::boardLines(view, m, list, rowOf, openOf,
                                         [m](const Record &) { return m.row(); });
        };
    // Turns ids into records when the lines are built, so the rows show what the page holds at
    // that moment. With the view gone the list is empty.
    const auto known = [view](const QStringList &ids) {
        return view ? view->rudazo().known(ids) : QList<people_v2::RudazoOrder>();
    };

    // A copy, because `p` refers to data the view owns and the callback below outlives this call.
    const QStringList order = p.order;
    PeopleBlocks::BlockArgs queue;
    queue.id = QStringLiteral("gb_queue");
    queue.title = m_view.t(QStringLiteral("gb_queue"));
    queue.icon = prz::kHardHat;
    // Counts the ids, not the records that known() later returns for them.
    queue.count = qint64(order.size());
    queue.cols = columns(m);
    const QString empty = m_view.t(QStringLiteral("gb_empty"));
    const QString hint = m_view.t(QStringLiteral("gb_empty_hint"));
    queue.empty = empty;
    queue.emptyIcon = prz::kHardHat;
    // Must return an item even when the view is gone, hence the blank one.
    queue.emptyView = [view, m, empty, hint](QSizeF) -> V2Item * {
        if (!view)
            return new V2Item;
        return PeopleBlocks(*view).emptyBig(m, empty, hint, prz::kHardHat);
    };
    queue.lines = [order, known, linesOf](qreal) {
        return linesOf(known(order), &PeopleRudazoBoard::queueRow, &PeopleRudazoBoard::openRudazo);
    };

    const QStringList installs = p.installs;
    PeopleBlocks::BlockArgs install;
    install.id = QStringLiteral("gb_install");
    install.title = m_view.t(QStringLiteral("gb_install"));
    install.icon = prz::kCalendarCheck;
    install.count = qint64(installs.size());
    install.empty = m_view.t(QStringLiteral("gb_empty_install"));
    install.emptyIcon = prz::kCalendar;
    install.lines = [installs, known, linesOf](qreal) {
        return linesOf(known(installs), &PeopleRudazoBoard::installRow,
                       &PeopleRudazoBoard::openRudazo);
    };

    // Box records are copied whole and drawn from that copy, whereas the other two blocks look
    // their orders up by id again.
    const QList<people_v2::RudazoBox> boxes = p.boxes;
    PeopleBlocks::BlockArgs boxBlock;
    boxBlock.id = QStringLiteral("gb_boxes");
    boxBlock.title = m_view.t(QStringLiteral("gb_boxes"));
    boxBlock.icon = prz::kBox;
    boxBlock.count = boxes.size();
    boxBlock.empty = m_view.t(QStringLiteral("gb_empty_boxes"));
    boxBlock.emptyIcon = prz::kBoxes;
    boxBlock.lines = [boxes, linesOf](qreal) {
        return linesOf(boxes, &PeopleRudazoBoard::boxRow, &PeopleRudazoBoard::openBox);
    };

    // The weights 1.2 and 1.0 give the installs a slightly larger share than the boxes.
    V2Item *side = m_blocks.side({{1.2, m_blocks.block(m, std::move(install))},
                                  {1.0, m_blocks.block(m, std::move(boxBlock))}});
    return m_blocks.grid(m_blocks.block(m, std::move(queue)), side);
}

// ---- sheets

void PeopleRudazoBoard::openBox(const people_v2::RudazoBox &box)
{
    const QStringList ids = box.items;
    VaduV2Head head;
    head.icon = prz::kBox;
    head.accent = QColor::fromRgba(prz::kBoxAccent);
    head.kicker = m_view.t(QStringLiteral("gb_boxes"));
    head.title = box.label;
    head.lines = {m_view.fmt(QStringLiteral("gb_os_count"), qint64(ids.size()))};
    const QString heading = m_view.t(QStringLiteral("gb_box_os"));
    QPointer<PeopleV2View> view(&m_view);
    m_blocks.info(std::move(head), [view, ids, heading](VaduModalKit &) {
        QList<VaduPart> parts{PeopleBlocks::mh(heading)};
        // Without the view the sheet still gets its heading, but no orders.
        if (!view)
            return parts;
        for (const QString &id : ids) {
            const people_v2::RudazoOrder *found = view->rudazo().find(id);
            // An id with no order on the page is skipped, so the list can be shorter than the
            // count in the head.
            if (!found)
                continue;
            // Copied so that the tap handler does not keep a pointer into the page's data, which
            // may have changed by the time of the tap.
            const people_v2::RudazoOrder order = *found;
            PeopleBlocks::ItemArgs item;
            const QString ref = order.ref;
            item.lead = [ref]() -> V2Item * {
                auto *text =
                    new V2Text(ref, people_v2::style(15, QColor::fromRgba(prz::kRefInk), 900));
                text->setObjectName(QStringLiteral("tv-pv2-gb-box-ref"));
                return text;
            };
            item.title = order.title;
            item.trailing = order.statusLabel;
            item.edge = accent(order, QColor::fromRgba(prz::kBoxEdge));
            item.onTap = [view, order] {
                if (!view)
                    return;
                // The box sheet is closed first, so the order's sheet takes its place.
                view->closeModal();
                PeopleRudazoBoard(*view).openRudazo(order);
            };
            parts << PeopleBlocks::mitem(std::move(item));
        }
        return parts;
    });
}

namespace people_rudazo {

/// One label and value row of a reservation or checkout card; nothing for an empty value.
void kvRow(QGraphicsItem *parent, qreal &y, qreal width, const QString &label, const QString &value)
{
    // Leaves `y` alone, so a skipped row leaves no gap in the card.
    if (value.isEmpty())
        return;
    auto *name = new V2Text(label, people_v2::style(13, QColor::fromRgba(kCardLabel), 800), parent);
    // Labels share a fixed 104 px column, and the value starts where it ends.
    name->resize({104, name->size().height()});
    name->setPos(0, y + 3);
    auto *text =
        new V2Text(value, people_v2::style(16.3, QColor::fromRgba(kCardValue), 800), parent);
    text->setObjectName(QStringLiteral("tv-pv2-gb-kv-value"));
    text->resize({std::max<qreal>(0, width - 104), text->size().height()});
    text->setPos(104, y + 3);
    // The taller of the two sets the row's height, plus 3 px above and 3 below. A label of 18 and
    // a value of 22 move `y` on by 28.
    y += std::max(name->size().height(), text->size().height()) + 6;
}

/// A reservation or checkout card of these rows (blue while `open`).
VaduPart card(QList<std::pair<QString, QString>> rows, bool open)
{
    return [rows, open](QGraphicsItem *parent, QSizeF box) -> qreal {
        auto *frame = new V2Box(parent);
        frame->fill = QColor::fromRgba(open ? kOpenFill : kClosedFill);
        frame->border = QColor::fromRgba(open ? kOpenBorder : kClosedBorder);
        frame->borderWidth = 1;
        frame->radius = 12;
        frame->setObjectName(QStringLiteral("tv-pv2-gb-card"));
        auto *inner = new V2Item(frame);
        inner->setPos(14, 10);
        qreal y = 0;
        for (const auto &[label, value] : rows)
            kvRow(inner, y, std::max<qreal>(0, box.width() - 28), label, value);
        // 10 px above and 10 below the rows. The frame can be sized only now, because empty values
        // are skipped and the number of rows is not known earlier. With no values at all the card
        // is 20 px high.
        const qreal height = y + 20;
        frame->resize({box.width(), height});
        return height;
    };
}

/// Parts laid out left to right, wrapping, 8 px apart both ways.
VaduPart chips(QList<VaduPart> parts)
{
    return [parts](QGraphicsItem *parent, QSizeF box) -> qreal {
        qreal x = 0;
        qreal y = 0;
        qreal line = 0;
        for (const VaduPart &part : parts) {
            auto *holder = new V2Item(parent);
            const qreal height = part(holder, box);
            const qreal width = holder->childrenBoundingRect().width();
            // In a 300 px box, chips of 120 start at 0 and 128; a third would end at 376 and
            // wraps. The test on `x` keeps a chip wider than the box from leaving an empty line
            // above itself, and the 0.5 absorbs rounding.
            if (x > 0 && x + width > box.width() + 0.5) {
                x = 0;
                y += line + 8;
                line = 0;
            }
            holder->setPos(x, y);
            x += width + 8;
            // The tallest chip so far sets how far the next line drops.
            line = std::max(line, height);
        }
        return parts.isEmpty() ? 0 : y + line;
    };
}

} // namespace people_rudazo

// The sheet of one order, reached from the queue, the installs and the box sheet. Texts, chips and
// cards are all prepared here and captured by value, so the callback at the end needs neither the
// board nor `order`.
void PeopleRudazoBoard::openRudazo(const people_v2::RudazoOrder &order)
{
    const QString status = order.status;
    VaduV2Head head;
    head.icon = prz::kCircle;
    head.accent = QColor::fromRgba(prz::kBoxAccent);
    // Pending changes just the icon; it and any unlisted status keep the box accent set above.
    if (status == QLatin1String("pending")) {
        head.icon = prz::kHourglass;
    } else if (status == QLatin1String("reserved")) {
        head.icon = prz::kCalendarCheck;
        head.accent = QColor::fromRgba(people_style::kReservedAccent);
    } else if (status == QLatin1String("open")) {
        head.icon = prz::kTruck;
        head.accent = QColor::fromRgba(people_style::kOpenAccent);
    } else if (status == QLatin1String("closed")) {
        head.icon = prz::kCheckCircle;
        head.accent = QColor::fromRgba(people_style::kClosedAccent);
    }
    head.kicker =
        m_view.t(QStringLiteral("gb_m_kicker")) + QStringLiteral(" · ") + order.statusLabel;
    head.title = order.ref + QStringLiteral("  ") + order.title;
    head.lines = {order.client};
    head.webUrl = order.url;

    const auto t = [this](const char *key) { return m_view.t(QLatin1String(key)); };
    const QString dueText = order.dueText;
    const QList<PeopleBlocks::Fact> facts{
        {t("gb_col_due"), PeopleBlocks::fv(dueText)},
        {t("gb_m_install"), PeopleBlocks::fv(order.installLabel)},
        {t("gb_col_steps"), PeopleBlocks::fv(QString::number(order.stepCount))},
        {t("gb_col_boxes"), PeopleBlocks::fv(QString::number(order.boxCount))},
    };
    QList<VaduPart> steps;
    // Goes through `allSteps`, so steps that are off appear too, with a minus. The queue row draws
    // from `steps` instead.
    for (const people_v2::RudazoStep &entry : order.allSteps) {
        const bool on = entry.on;
        steps << PeopleBlocks::mchip(
            entry.label, on ? prz::kCheck : prz::kMinus,
            kToneOn(QColor::fromRgba(on ? prz::kOnInk : prz::kOffInk),
                    QColor::fromRgba(on ? prz::kOnGround : prz::kOffGround)));
    }
    QList<VaduPart> boxes;
    for (const QString &box : order.boxes)
        boxes << PeopleBlocks::mchip(
            box, prz::kBox,
            kToneOn(QColor::fromRgba(prz::kBlue), QColor::fromRgba(people_style::kBlueChipGround)));
    const std::optional<people_v2::RudazoReservation> &reservation = order.reservation;
    const std::optional<people_v2::RudazoCheckout> &checkout = order.checkout;
    std::optional<VaduPart> left;
    std::optional<VaduPart> right;
    if (reservation) {
        // Joining just the parts that are filled avoids a stray dash: two give "start – end", one
        // stands alone, and none gives an empty text, for which kvRow draws no row.
        QStringList period;
        for (const QString &part : {reservation->start, reservation->end}) {
            if (!part.isEmpty())
                period << part;
        }
        // The false picks the closed colours, whatever the reservation's status; the checkout card
        // follows its own `open` flag.
        left = prz::card({{t("gb_col_status"), reservation->statusLabel},
                          {t("gb_m_resp"), reservation->resp},
                          {t("gb_m_period"), period.join(QStringLiteral(" – "))},
                          {t("gb_m_slot"), reservation->slot},
                          {t("gb_m_notes"), reservation->notes}},
                         false);
    }
    if (checkout) {
        right = prz::card({{t("gb_m_resp"), checkout->resp},
                           {t("gb_m_started"), checkout->started},
                           {t("gb_m_closed"), checkout->closed},
                           {t("gb_m_notes"), checkout->notes}},
                          checkout->open);
    }
    const QString none = t("gb_m_none");
    const QString stepsHeading = t("gb_m_steps");
    const QString boxesHeading = t("gb_m_boxes");
    const QString reservationHeading = t("gb_m_reservation");
    const QString checkoutHeading = t("gb_m_checkout");
    m_blocks.info(std::move(head), [=](VaduModalKit &) {
        QList<VaduPart> parts{PeopleBlocks::facts(facts), PeopleBlocks::mh(stepsHeading)};
        parts << (steps.isEmpty() ? PeopleBlocks::mempty(QStringLiteral("—")) : prz::chips(steps));
        parts << PeopleBlocks::mh(boxesHeading);
        parts << (boxes.isEmpty() ? PeopleBlocks::mempty(none) : prz::chips(boxes));
        // A spacer: it draws nothing and reports 6 px of height.
        parts << [](QGraphicsItem *, QSizeF) -> qreal { return 6; };
        // The reservation beside the checkout, tops aligned.
        parts << [=](QGraphicsItem *parent, QSizeF box) -> qreal {
            // Two equal columns with 14 px between them. A box of 514 gives 250 each, with the
            // second starting at 264.
            const qreal column = std::max<qreal>(0, (box.width() - 14) / 2);
            qreal tallest = 0;
            const auto place = [&](qreal x, const QString &heading,
                                   const std::optional<VaduPart> &body) {
                auto *holder = new V2Item(parent);
                holder->setPos(x, 0);
                // The heading is drawn at once and returns its height, which is where the body
                // below it starts.
                qreal y = PeopleBlocks::mh(heading)(holder, QSizeF(column, 0));
                auto *rest = new V2Item(holder);
                rest->setPos(0, y);
                // A missing reservation or checkout still gets its column, with the "none" text in
                // place of the card.
                y += (body ? *body : PeopleBlocks::mempty(none))(rest, QSizeF(column, 0));
                tallest = std::max(tallest, y);
            };
            place(0, reservationHeading, left);
            place(column + 14, checkoutHeading, right);
            // The taller column sets the height of the whole part, so whatever follows clears
            // both.
            return tallest;
        };
        return parts;
    });
}
