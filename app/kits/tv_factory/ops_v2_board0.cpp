// The operations board: factory orders and their modal, people present, departed and absent,
// the day's cleaning, overtime against the monthly limit, time-task days, the task load by
// person and by department, and the person modal that gathers all of them.
#include "core/json_read.h"
#include "kits/tv_factory/faces_view.h"
#include "kits/tv_factory/factory_process_tab.h"
#include "kits/tv_factory/factory_style.h"
#include "kits/tv_factory/ops_v2_parts.h"
#include "kits/tv_factory/ops_v2_view.h"
#include "kits/tv_frame/tv_frame.h"

#include <QLocale>

#include <cmath>

namespace ops_parts {

using factory_style::ops_v2_board0::kAmber;
using factory_style::ops_v2_board0::kBarText;
using factory_style::ops_v2_board0::kChipFill;
using factory_style::ops_v2_board0::kDailyBorder;
using factory_style::ops_v2_board0::kDailyFill;
using factory_style::ops_v2_board0::kGreen;
using factory_style::ops_v2_board0::kHeaderFill;
using factory_style::ops_v2_board0::kHeaderRule;
using factory_style::ops_v2_board0::kHolidayBorder;
using factory_style::ops_v2_board0::kHolidayFill;
using factory_style::ops_v2_board0::kInk;
using factory_style::ops_v2_board0::kNavy;
using factory_style::ops_v2_board0::kOrange;
using factory_style::ops_v2_board0::kPaleAmber;
using factory_style::ops_v2_board0::kPill;
using factory_style::ops_v2_board0::kPillText;
using factory_style::ops_v2_board0::kRed;
using factory_style::ops_v2_board0::kRedFade;
using factory_style::ops_v2_board0::kRequestBorder;
using factory_style::ops_v2_board0::kRequestFill;
using factory_style::ops_v2_board0::kRing;
using factory_style::ops_v2_board0::kSlate;
using factory_style::ops_v2_board0::kStrong;
using factory_style::ops_v2_board0::kTeal;
using factory_style::ops_v2_board0::kTodayText;
using factory_style::ops_v2_board0::kTrack;
using factory_style::ops_v2_board0::kZero;
constexpr char32_t kBell = 0xF0F3;
constexpr char32_t kBroom = 0xF51A;

/// The red fade of a line that needs attention: pale red at the left to white at 40 %.
V2Box::Gradient redFade()
{
    // The two points lie on a scale from -1 at the left edge to 1 at the right, so -0.2 is 0.8 of
    // 2 along, which is the 40 % mark.
    return V2Box::Gradient{QColor(kRedFade), Qt::white, QPointF(-1, 0), QPointF(-0.2, 0)};
}

/// An element at a fixed width, its child centred in it (or at its left) and narrowed to it.
V2Item *sized(V2Item *child, qreal width, bool centred)
{
    // A child wider than the cell is narrowed first, because the box is fitted around it
    // afterwards. A narrower child keeps its own width, and the box's minimum width makes up the
    // difference. The last resize brings the box back to exactly `width`, so cells of different
    // rows line up under one heading.
    if (child->size().width() > width)
        child->resize({width, child->size().height()});
    auto *box = new V2Box;
    box->centre = centred;
    box->setChild(child);
    box->minSize = {width, 0};
    box->fit();
    box->resize({width, box->size().height()});
    return box;
}

/// A fact's text: one line, or up to six with `wrap`; with a colour in that colour at 900.
VaduPart factText(const QString &text, std::optional<QColor> color, bool wrap)
{
    // Answers a part, a function that builds the text under its parent once the box is known and
    // returns the height it took. The captures are copies, so the part can run after this call has
    // ended. The colour drives the weight as well: with none the text is the usual ink at 800.
    return [text, color, wrap](QGraphicsItem *parent, QSizeF box) -> qreal {
        const int weight = color ? 900 : 800;
        const QColor ink = color.value_or(QColor(kInk));
        if (wrap) {
            auto *item = new VaduModalText(text, vaduFont(factory_style::kOpsFactTextPx, weight),
                                           ink, box.width(), 6, Qt::AlignLeft, parent);
            return item->height();
        }
        auto *item = new V2Text(text, v2Style(14.7, weight, ink), parent);
        item->setObjectName(QStringLiteral("ops-fact"));
        // The item takes its natural width when that fits and the box's width when it does not, so
        // a long fact never spreads past its cell. Only the `wrap` branch above can go on to
        // further lines.
        item->resize({std::min(item->naturalWidth(), box.width()), item->size().height()});
        return item->size().height();
    };
}

/// Elements laid out left to right under `parent`, wrapping at the box's width; answers the
/// height used.
void place(V2Item *parent, V2Item *item, QRectF rect)
{
    // Gives an already built panel its final rectangle, in the parent's own coordinates. The size
    // the panel had before is overwritten.
    item->resize(rect.size());
    item->setParentItem(parent);
    item->setPos(rect.topLeft());
}

// Splits the board into three columns and two rows. The gaps come off before the shares are taken,
// so parts and gaps add up to the given size: a 1055 by 550 board with gap 10 leaves 1035 across,
// for columns 435, 300 and 300 wide, the second starting at 445 and the third at 755. The height
// left is 540, of which the first column's upper panel takes 170/270, or 340, and the others
// 145/245, about 319.6. A size smaller than its gaps gives zero, not a negative length.
BoardGrid::BoardGrid(QSizeF size, qreal gap) : gap(gap)
{
    const qreal inner = std::max<qreal>(0, size.width() - 2 * gap);
    widths[0] = inner * 145 / 345;
    widths[1] = inner * 100 / 345;
    widths[2] = inner * 100 / 345;
    lefts[1] = widths[0] + gap;
    lefts[2] = widths[0] + widths[1] + 2 * gap;
    height = std::max<qreal>(0, size.height() - gap);
    uppers[0] = height * 170 / 270;
    uppers[1] = height * 145 / 245;
    uppers[2] = uppers[1];
}

// Upper panels start at the board's top edge. `column` indexes the arrays unchecked, so it must be
// 0, 1 or 2.
QRectF BoardGrid::upper(int column) const
{
    return QRectF(lefts[column], 0, widths[column], uppers[column]);
}

// Takes what the upper panel leaves: on a 550 high board with gap 10, an upper panel of 340 puts
// the lower one at 350 with a height of 200, which ends at 550, the board's bottom edge.
QRectF BoardGrid::lower(int column) const
{
    return QRectF(lefts[column], uppers[column] + gap, widths[column], height - uppers[column]);
}

// Adopts the items into `parent` and sets them in lines, using the size each has already, so they
// must be fitted before the call. With a width of 120, spacing 6 and three items of 50 by 20, the
// first two land at x 0 and 56; the third would reach 162, so it starts a new line at y 26, and
// the answer is 46. No items give 0.
qreal flow(QGraphicsItem *parent, const QList<V2Item *> &items, qreal width, qreal spacing)
{
    qreal x = 0;
    qreal y = 0;
    qreal line = 0;
    for (V2Item *item : items) {
        item->setParentItem(parent);
        const QSizeF size = item->size();
        // The `x > 0` test keeps an item wider than the whole width on a line of its own. Without
        // it such an item would also break at the start of a line and leave an empty one above it.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += line + spacing;
            line = 0;
        }
        item->setPos(x, y);
        x += size.width() + spacing;
        // The tallest item so far sets the height of the line, and the next line starts below that
        // one, not below the last item placed.
        line = std::max(line, size.height());
    }
    return items.isEmpty() ? 0 : y + line;
}

/// The day chips of an overtime row's list: the pair's tints, the red ones for a holiday.
VaduPart dayChips(const QList<ops_v2::OvertimeDay> &days, QColor fill, QColor border)
{
    // The list and both colours are copied into the part, which builds the chips when it is run
    // and lets `flow` wrap them at the box's width. A holiday replaces the caller's fill and
    // border, so worked days and requests show holidays in the same tints.
    return [days, fill, border](QGraphicsItem *parent, QSizeF box) -> qreal {
        QList<V2Item *> chips;
        for (const ops_v2::OvertimeDay &day : days) {
            const bool holiday = day.holiday;
            auto *column = new V2Column;
            column->add(new V2Text(day.date, v2Style(11.2, 800, QColor(kSlate))));
            column->add(new V2Text(day.label, v2Style(13, 800, QColor(kInk), true)));
            auto *chip = new V2Box;
            chip->setObjectName(QStringLiteral("ops-day-chip"));
            chip->fill = holiday ? QColor(kHolidayFill) : fill;
            chip->border = holiday ? QColor(kHolidayBorder) : border;
            chip->borderWidth = 1;
            chip->radius = 9;
            chip->padding = QMarginsF(9, 4, 9, 4);
            // The minimum width keeps chips with short texts equally wide, so their lines look
            // like columns. Longer texts still widen their own chip.
            chip->minSize = {62, 0};
            chip->centre = false;
            chip->setChild(column);
            chip->fit();
            chips << chip;
        }
        return flow(parent, chips, box.width(), 6);
    };
}

// Frames a long text in a box as wide as the modal gives. The text is built first at the inner
// width, because its wrapped height decides the height of the frame: in a box 300 wide the text
// gets 276, and a text 60 high makes a frame 84 high.
VaduPart descBox(const QString &text)
{
    return [text](QGraphicsItem *parent, QSizeF box) -> qreal {
        constexpr qreal kPad = 12;
        auto *frame = new V2Box;
        frame->setObjectName(QStringLiteral("ops-desc"));
        frame->setParentItem(parent);
        frame->fill = QColor(kHeaderFill);
        frame->border = QColor(kRing);
        frame->borderWidth = 1;
        frame->radius = 10;
        auto *item = new VaduModalText(text, vaduFont(factory_style::kOpsDescriptionPx, 600),
                                       QColor(kInk), std::max<qreal>(0, box.width() - 2 * kPad),
                                       1000, Qt::AlignLeft, frame);
        item->setPos(kPad, kPad);
        frame->minSize = {box.width(), item->height() + 2 * kPad};
        frame->fit();
        // Fixes the frame at the box's width and the text's height plus padding, whatever `fit`
        // came to. The text was placed by hand above and is not the box's child in the `setChild`
        // sense.
        frame->resize(frame->minSize);
        return frame->size().height();
    };
}

} // namespace ops_parts

// ---- factory orders

V2Item *OpsV2View::factory(const VaduMetrics &m)
{
    using namespace ops_parts;
    // The line builder below captures this list by value, so the lines it makes match the count in
    // the panel's heading even if the board's data is replaced in between.
    const QList<ops_v2::FactoryOrder> orders = m_ops.orders;
    // The number, avatar and due widths are worked out once and used for both the headings and the
    // rows. Change one here and both follow; a width set in just one of the two places would shift
    // the columns against their headings.
    const qreal numW = VaduMetrics::clamp(24, m.vw(1.7), 34);
    const qreal avW = m.av();
    const qreal dueW = VaduMetrics::clamp(76, m.vw(6), 116);

    QList<V2Item *> heads;
    auto *hash = new V2Text(QStringLiteral("#"), V2TextStyle{});
    hash->setAlignment(Qt::AlignHCenter);
    hash->resize({numW, hash->size().height()});
    hash->setObjectName(QStringLiteral("ops-col-exec"));
    heads << hash;
    V2Item *blank = v2Gap(avW);
    blank->setObjectName(QStringLiteral("ops-col-avatar"));
    heads << blank;
    auto *order = new V2Text(t(QStringLiteral("c_order")) + QStringLiteral(" · ") +
                                 t(QStringLiteral("c_client")),
                             V2TextStyle{});
    // The order and stage headings share the free width 100 to 75, and the row cells below carry
    // the same two values. Of 350 free units the order column gets 200 and the stage 150. The
    // pairs must be changed together.
    order->flex = 100;
    order->setObjectName(QStringLiteral("ops-col-order"));
    heads << order;
    auto *stage = new V2Text(t(QStringLiteral("c_stage")), V2TextStyle{});
    stage->flex = 75;
    stage->setObjectName(QStringLiteral("ops-col-stage"));
    heads << stage;
    auto *due = new V2Text(t(QStringLiteral("c_due")), V2TextStyle{});
    due->setAlignment(Qt::AlignHCenter);
    due->resize({dueW, due->size().height()});
    due->setObjectName(QStringLiteral("ops-col-due"));
    heads << due;
    V2Item *cols = v2Cols(m, heads);
    cols->setObjectName(QStringLiteral("ops-factory-cols"));

    const QString noDue = t(QStringLiteral("no_due"));
    const QString stepsN = t(QStringLiteral("steps_n"));
    return blk(
        m, QStringLiteral("factory"), VaduIcon{0xF275}, t(QStringLiteral("h_factory")),
        QColor(factory_style::kFactoryChocolate),
        [this, m, orders, numW, avW, dueW, noDue, stepsN](qreal) {
            QList<V2Line> out;
            for (const ops_v2::FactoryOrder &entry : orders) {
                const qint64 id = entry.id;
                const bool overdue = entry.overdue;
                const QString &status = entry.status;
                // Overdue is tested first, so a late order has a red edge whether it is in
                // progress, paused or in another state. A state other than those two gets no
                // visible edge.
                const QColor edge = overdue                    ? QColor(kRed)
                                    : status == u"in_progress" ? QColor(kGreen)
                                    : status == u"paused"      ? QColor(kOrange)
                                                               : QColor(Qt::transparent);
                // The cell builder is handed on and may run after this loop has moved to the next
                // order, so it holds copies. `status` is a reference, but capturing it by value
                // copies the text itself.
                auto cells = [m, entry, overdue, status, numW, avW, dueW, noDue, stepsN] {
                    QList<V2Item *> row;
                    row << sized(exec(m, entry.exec, overdue), numW);
                    // An order without a person gets an empty face, so the subtitle can read its
                    // name without a test. The avatar cell then becomes a gap of the same width,
                    // which keeps the title under its heading.
                    const ops_v2::Face face = entry.person.value_or(ops_v2::Face{});
                    row << (!entry.person
                                ? v2Gap(avW)
                                : sized(avatar(m, face.name, face.photo, face.initial), avW));
                    V2MainOptions main;
                    main.code = entry.code;
                    main.sub = v2Join({v2Bold(entry.client), v2Plain(face.name)});
                    V2Item *title = v2Main(m, entry.title, main);
                    title->flex = 100;
                    row << title;
                    auto *stageCell = new V2Column;
                    stageCell->setObjectName(QStringLiteral("ops-factory-stage"));
                    stageCell->stretch = false;
                    const QString &step = entry.step;
                    stageCell->add(v2Tag(step.isEmpty() ? QStringLiteral("—") : step,
                                         ops_v2::stepTone(status),
                                         VaduMetrics::clamp(11, m.vw(0.74), 15)));
                    QString steps = stepsN;
                    // The translated text carries the place of the number, so each language can
                    // put it where it belongs: "{n} left" with three remaining steps becomes "3
                    // left". A text without the mark is shown as it is.
                    steps.replace(QStringLiteral("{n}"), QString::number(entry.remainingCount));
                    auto *line = new V2Text(entry.statusLabel + QStringLiteral(" · ") + steps,
                                            v2Style(m.fsXs(), 700, QColor(kSlate)));
                    line->setObjectName(QStringLiteral("ops-factory-steps"));
                    stageCell->add(line, 2);
                    stageCell->flex = 75;
                    row << stageCell;
                    V2Item *dueCell = v2Due(m, vaduDue(entry.deadline), noDue);
                    row << sized(dueCell, dueW);
                    return v2Cells(row);
                };
                // The tap carries the order's id and not its position, so it still finds the right
                // order when the list has been reordered by the time it is used. The red fade goes
                // with the overdue flag alone, unlike the edge.
                out.append(line(
                    m, [this, id] { openOrder(id); }, cells, m.row(), edge,
                    overdue ? std::optional<V2Box::Gradient>(redFade()) : std::nullopt));
            }
            return out;
        },
        QString::number(orders.size()), {cols}, t(QStringLiteral("empty_factory")),
        VaduIcon{0xF275});
}

namespace ops_parts {

/// The first entry of a list whose `id` is `id`.
template <typename T>
std::optional<T> byId(const QList<T> &entries, qint64 id)
{
    // Answers a copy, so the caller may keep it after the list has changed. When an id occurs
    // twice the earlier entry wins, and an id that is not in the list gives no value.
    for (const T &entry : entries) {
        if (entry.id == id)
            return entry;
    }
    return std::nullopt;
}

} // namespace ops_parts

// Opens the modal of one order, which may come from the board's list, from the new orders, from
// both or from neither. All the modal needs is gathered here: the entries found, the translated
// texts and three functions, one that loads the detail and two that build the head and the tabs
// from the answer. Both builders accept a null answer and then fall back on what the board already
// knew. An id in neither list still opens the modal.
void OpsV2View::openOrder(qint64 id)
{
    using namespace ops_parts;
    // Copies of the entries found now: a reload while the modal is open changes nothing.
    const std::optional<ops_v2::FactoryOrder> board = byId(m_ops.orders, id);
    // The word for the head follows the board's list: an order found there is a factory order even
    // when it is also among the new ones.
    const std::optional<ops_v2::NewOrder> service = byId(m_ops.newOrders, id);
    const QString word = t(board ? QStringLiteral("factory") : QStringLiteral("os_flash_title"));
    const QString noDue = t(QStringLiteral("no_due"));
    // The texts are translated now and travel with the tabs as a copy, so building a tab later
    // needs neither this view nor its language setting. A key used in the tabs has to be listed
    // here, since looking up a missing one gives an empty text.
    QHash<QString, QString> copy;
    for (const char *key : {"c_stage", "c_due", "remaining_steps", "m_created", "c_client",
                            "m_overview", "m_stages", "m_bom", "m_history"})
        copy.insert(QLatin1String(key), t(QLatin1String(key)));

    // The load function keeps this plain pointer and does not own the source, so the source has to
    // exist for as long as the modal may load. The language is fixed at opening.
    TvV2Source *from = source();
    const QString language = lang();
    VaduV2Ticket ticket;
    ticket.load = [from, id, language] { return factory_common::loadDetail(from, id, language); };
    // Takes the best source at hand: the loaded detail, then the board's entry, then the new
    // order's, then the bare word. The first two return early with a person, and the last two
    // share the bell icon.
    ticket.head = [board, service, word](const kjson::Object *answer,
                                         const kjson::Value &) -> std::optional<VaduV2Head> {
        VaduV2Head head;
        // Joins the word and the code, and leaves out the separator when there is no code, so no
        // dangling dot shows. It refers to `word` by reference, which is fine because it is used
        // within this one call.
        auto kicker = [&word](const QString &code) {
            return code.isEmpty() ? word : word + QStringLiteral(" · ") + code;
        };
        if (answer) {
            const ops_v2::OrderDetail detail = ops_v2::OrderDetail::fromJson(*answer);
            head.person = vaduPerson(detail.person);
            head.kicker = kicker(detail.code);
            head.title = detail.title;
            head.lines = {detail.client, detail.personName, detail.deadline.line()};
            head.webUrl = detail.webUrl;
            return head;
        }
        if (board) {
            head.person = vaduPerson(board->person);
            head.kicker = kicker(board->code);
            head.title = board->title;
            head.lines = {board->client, board->deadline.line()};
            return head;
        }
        head.icon = VaduIcon{kBell};
        if (service) {
            head.kicker = kicker(service->code);
            head.title = service->title;
            head.lines = {service->dept + QStringLiteral(" · ") + service->time};
        } else {
            head.kicker = word;
        }
        return head;
    };
    // Builds the tab list from the same two sources as the head. Without an answer there is one
    // tab, the overview with the board's facts; with one there are three, as the materials and the
    // history come from the detail alone.
    ticket.tabs = [board, copy, noDue](const kjson::Object *answer,
                                       const kjson::Value &) -> QList<VaduV2Tab> {
        const std::optional<ops_v2::OrderDetail> detail =
            answer ? std::optional(ops_v2::OrderDetail::fromJson(*answer)) : std::nullopt;
        QList<VaduFact> facts;
        // Shared by the board's entry and the loaded detail, so both show a deadline alike. A
        // missing date is replaced by the "no due" text, while the deadline's own text follows in
        // either case.
        auto dueFact = [&copy, &noDue](const ops_v2::Due &deadline) {
            const QString &date = deadline.date;
            return VaduFact{
                copy.value(QStringLiteral("c_due")),
                factText((date.isEmpty() ? noDue : date) + QStringLiteral(" · ") + deadline.text),
                false};
        };
        // These facts are the board's copy from the moment of opening. They stay in the overview
        // after the detail has arrived, and the detail's facts are added behind them.
        if (board) {
            const QString step = board->step;
            const QString tone = ops_v2::stepTone(board->status);
            const QString label = board->statusLabel;
            facts.append(VaduFact{
                copy.value(QStringLiteral("c_stage")),
                [step, tone, label](QGraphicsItem *parent, QSizeF box) -> qreal {
                    auto *row = new V2Strip(parent);
                    row->setObjectName(QStringLiteral("ops-order-stage"));
                    row->add(v2Tag(step.isEmpty() ? QStringLiteral("—") : step, tone, 12.5));
                    row->add(new V2Text(label, v2Style(14.7, 800, QColor(kInk))), 6);
                    row->resize({std::min(box.width(), row->size().width()), row->size().height()});
                    return row->size().height();
                },
                false});
            facts.append(dueFact(board->deadline));
            QList<VaduChipLook> chips;
            // One chip for each step still to do, in the board's order. An empty list shows a
            // dash, so the fact keeps its place and does not look as if it failed to load.
            for (const QString &name : board->remainingSteps)
                chips.append(VaduChipLook(name, QStringLiteral("slate")));
            facts.append(VaduFact{copy.value(QStringLiteral("remaining_steps")),
                                  chips.isEmpty() ? factText(QStringLiteral("—"))
                                                  : VaduModal::chipPart(chips),
                                  true});
        }
        if (detail) {
            // The board's deadline is already among the facts when the order came from the board,
            // so the detail's one is added just for an order that did not. Otherwise the deadline
            // would stand there twice.
            if (!board)
                facts.append(dueFact(detail->deadline));
            facts.append(VaduFact{copy.value(QStringLiteral("m_created")),
                                  factText(detail->created), false});
            const QString client = detail->client;
            if (!client.isEmpty())
                facts.append(
                    VaduFact{copy.value(QStringLiteral("c_client")), factText(client), false});
        }
        // A reference to the parsed detail, but the overview tab captures it by value and so gets
        // its own copy. The tab can therefore be drawn after this function has returned and
        // `detail` is gone.
        const std::optional<ops_v2::OrderDetail> &shown = detail;
        QList<VaduV2Tab> tabs;
        tabs.append({copy.value(QStringLiteral("m_overview")), std::nullopt,
                     [facts, shown, copy](VaduModalKit &kit) {
                         QList<VaduPart> parts;
                         if (!facts.isEmpty())
                             parts.append(kit.facts(facts));
                         if (shown) {
                             parts.append(kit.sec(copy.value(QStringLiteral("m_stages"))));
                             parts.append(kit.stages(shown->stages));
                         }
                         // Reached when the order is not on the board and there is no answer: no
                         // facts and no stages, so the tab shows the empty state with the bell.
                         if (parts.isEmpty())
                             return kit.empty(QString(), VaduIcon{kBell});
                         return kit.scroll(parts);
                     }});
        if (shown) {
            // The materials tab carries its row count and the history tab none. Each list is
            // copied into its own tab, independent of the parsed detail.
            const QList<kjson::Object> materials = shown->materials;
            tabs.append({copy.value(QStringLiteral("m_bom")), qint64(materials.size()),
                         [materials](VaduModalKit &kit) { return kit.bom(materials); }});
            const QList<kjson::Object> history = shown->history;
            tabs.append({copy.value(QStringLiteral("m_history")), std::nullopt,
                         [history](VaduModalKit &kit) { return kit.history(history); }});
        }
        return tabs;
    };
    // Must be set before the next line, which moves the ticket into the request; after that the
    // local one no longer holds its functions.
    ticket.restricted = t(QStringLiteral("m_ticket_restricted"));
    openModal(VaduModalRequest::v2ticket(id, std::move(ticket)));
}

// ---- cleaning

V2Item *OpsV2View::dept(const VaduMetrics &m, const ops_v2::CleaningRow &row)
{
    using namespace ops_parts;
    // The tag names the row's origin when it has one and the department otherwise, while the
    // colour is the department's in both cases. Teal is the fallback handed in for the colour
    // text. The function uses no state of the view, which lets the cleaning modal call it without
    // one.
    const QString &origin = row.origin;
    const QColor colour = vaduHex(row.departmentColor, QColor(kTeal));
    auto *text =
        new V2Text(origin.isEmpty() ? row.department : origin, v2Style(m.fsXs(), 900, Qt::white));
    text->flex = 1;
    auto *tag = new V2Box;
    tag->setObjectName(QStringLiteral("ops-dept"));
    tag->fill = colour;
    tag->radius = 7;
    tag->padding = QMarginsF(8, 2, 8, 2);
    tag->setChild(text);
    tag->fit();
    // The limit is an upper bound only: a short name keeps its fitted width, and a long one is cut
    // back to it so the title beside it keeps its room.
    const qreal most = VaduMetrics::clamp(80, m.vw(7), 150);
    if (tag->size().width() > most)
        tag->resize({most, tag->size().height()});
    return tag;
}

// Builds the cleaning panel, whose heading counts finished work and not rows: three done of five
// shows as "3/5". Each row leads to `openCleaning` by its position in the list.
V2Item *OpsV2View::cleaning(const VaduMetrics &m)
{
    using namespace ops_parts;
    const QList<ops_v2::CleaningRow> entries = m_ops.cleaning.rows;
    const QString count =
        QString::number(m_ops.cleaning.done) + u'/' + QString::number(m_ops.cleaning.total);
    return blk(
        m, QStringLiteral("cleaning"), VaduIcon{kBroom}, t(QStringLiteral("cleaning")),
        QColor(kTeal),
        [this, m, entries](qreal) {
            QList<V2Line> out;
            for (int i = 0; i < entries.size(); ++i) {
                const ops_v2::CleaningRow &row = entries[i];
                const QString &status = row.status;
                // Two states stand out and any other is neutral. Both flags are worked out once,
                // so the tag, the edge and the fade of a row agree: danger is red in all three,
                // active is green without a fade.
                const bool danger = status == u"danger";
                const bool active = status == u"active";
                auto cells = [m, row, danger, active] {
                    QList<V2Item *> items;
                    V2Item *tag = v2Tag(row.detail,
                                        danger   ? QStringLiteral("red")
                                        : active ? QStringLiteral("green")
                                                 : QStringLiteral("slate"),
                                        m.fsXs());
                    tag->setObjectName(QStringLiteral("ops-cleaning-state"));
                    // The state tag sits in a cell of fixed width at its left, not centred, so
                    // tags of different lengths start on one line and the titles after them do
                    // too.
                    items << sized(tag, VaduMetrics::clamp(58, m.vw(4.6), 90), false);
                    V2MainOptions main;
                    if (!row.meta.isEmpty())
                        main.sub = {V2Span{row.meta, {}, {}, {}}};
                    V2Item *title = v2Main(m, row.title, main);
                    title->flex = 1;
                    items << title << dept(m, row);
                    // The faces come last and are left out completely when nobody is listed, so
                    // the title can spread into that room instead of facing an empty cell.
                    if (!row.people.isEmpty())
                        items << v2Faces(m, vaduPeople(row.people), 3);
                    return v2Cells(items);
                };
                out.append(line(
                    m, [this, i] { openCleaning(i); }, cells, m.row(),
                    danger   ? QColor(kRed)
                    : active ? QColor(kGreen)
                             : QColor(Qt::transparent),
                    danger ? std::optional<V2Box::Gradient>(redFade()) : std::nullopt));
            }
            return out;
        },
        count, {}, QStringLiteral("—"), VaduIcon{kBroom});
}

VaduPart OpsV2View::peopleChips(VaduModalKit &, const QList<ops_v2::Face> &participants)
{
    using namespace ops_parts;
    // Copies the faces into the part and builds one chip for each when it runs, wrapped by `flow`
    // with 8 between them. The unnamed kit argument is not needed for this.
    return [participants](QGraphicsItem *parent, QSizeF box) -> qreal {
        QList<V2Item *> chips;
        for (const ops_v2::Face &person : participants) {
            VaduAvatar::Options options;
            options.ring = QColor(kRing);
            auto *row = new V2Strip;
            row->add(
                new V2Wrap(new VaduAvatar(VaduPerson(person.name, person.photo, {}), 30, options)));
            row->add(new V2Text(person.name, v2Style(13.5, 700, QColor(kInk))), 6);
            auto *chip = new V2Box;
            chip->setObjectName(QStringLiteral("ops-person-chip"));
            chip->fill = QColor(kChipFill);
            chip->padding = QMarginsF(4, 4, 10, 4);
            chip->centre = false;
            chip->setChild(row);
            chip->fit();
            // Half of the fitted height gives round ends, so this has to follow `fit`. Where the
            // avatar of 30 is the tallest content, the padding of 4 above and below makes 38 and
            // the radius 19.
            chip->radius = chip->size().height() / 2;
            chips << chip;
        }
        return flow(parent, chips, box.width(), 8);
    };
}

// Shows one cleaning row in a modal. The position is looked up in the board's list as it is at the
// moment of the tap, so a position past the end, as after a reload with fewer rows, opens nothing.
void OpsV2View::openCleaning(int index)
{
    using namespace ops_parts;
    const QList<ops_v2::CleaningRow> &now = m_ops.cleaning.rows;
    if (index < 0 || index >= now.size())
        return;
    // A copy, because the modal's parts are built from it later and must not depend on the live
    // list.
    const ops_v2::CleaningRow row = now[index];
    const QString state = t(QStringLiteral("m_state"));
    const QString department = t(QStringLiteral("cleaning_department"));
    const QString performed = t(QStringLiteral("cleaning_performed_by"));
    const QList<ops_v2::Face> participants = row.people;
    simple(
        [row, state, department, performed, participants](VaduModalKit &kit) {
            QList<VaduPart> parts;
            parts.append(kit.facts({VaduFact{state, factText(row.detail), false},
                                    VaduFact{department,
                                             [row](QGraphicsItem *parent, QSizeF) -> qreal {
                                                 // The tag as on the smallest frame.
                                                 V2Item *tag = dept(VaduMetrics(1280, 720), row);
                                                 tag->setParentItem(parent);
                                                 return tag->size().height();
                                             },
                                             false}}));
            // The section with its heading appears only when somebody is listed, so the modal
            // never ends in a heading with nothing under it.
            if (!participants.isEmpty()) {
                parts.append(kit.sec(performed));
                parts.append(peopleChips(kit, participants));
            }
            return parts;
        },
        t(QStringLiteral("cleaning")), {row.meta}, row.title, VaduIcon{kBroom});
}

// ---- people

V2Item *OpsV2View::tile(const VaduMetrics &m, const ops_v2::Presence &person, const QString &kind,
                        bool selected)
{
    using namespace ops_parts;
    const QString name = person.name;
    // `kind` is "in", "out" or "absent" and decides the second line, the colours and the object
    // name. The second line treats anything that is neither "in" nor "out" as an absence and shows
    // the reason.
    const bool out = kind == u"out";
    const bool absent = kind == u"absent";
    auto *sub = new V2Strip;
    sub->setObjectName(QStringLiteral("ops-tile-sub"));
    const V2TextStyle subStyle = v2Style(m.fsS(), 600, QColor(kSlate));
    if (kind == u"in") {
        sub->add(new V2Glyph(VaduIcon{0xF2F6}, m.fsS(), QColor(kSlate)));
        sub->add(new V2Text(QStringLiteral(" ") + person.in, subStyle));
    } else if (out) {
        sub->add(new V2Text(person.in + QStringLiteral("–") + person.out, subStyle));
    } else {
        // The chip for a pending request comes before the reason, and the reason takes the width
        // that is left. In the other order a long reason could push the chip out of the tile.
        if (person.pending) {
            VaduChipLook look(t(QStringLiteral("pending_req")), QStringLiteral("amber"));
            look.size = m.fsXs();
            sub->add(v2Chip(look));
            sub->space(4);
        }
        auto *reason = new V2Text(person.reason, subStyle);
        reason->flex = 1;
        reason->loose = true;
        sub->add(reason);
    }
    V2MainOptions main;
    if (out)
        main.titleColor = QColor(kSlate);
    V2Item *title = v2Main(m, name, main);
    auto *column = new V2Column;
    column->add(title);
    column->add(sub);
    column->flex = 1;

    V2Row::Config row;
    row.child = v2Cells({avatar(m, name, person.photo, {}, out), column});
    row.child->flex = 1;
    row.selected = selected;
    row.divider = true;
    // Present people get a green edge, absent ones amber on a pale amber ground, and departed ones
    // no edge on white, with the title greyed above. The departed flag also goes to the avatar.
    row.accent = kind == u"in" ? QColor(kGreen) : absent ? QColor(kAmber) : QColor(Qt::transparent);
    row.background = absent ? QColor(kPaleAmber) : QColor(Qt::white);
    row.padding = m.tall() ? QMarginsF(12, 4, 12, 4) : QMarginsF(10, 3, 10, 3);
    // The name is copied into the tap handler, as the person entry passed in may not live as long
    // as the tile. `openPerson` looks people up by that name.
    row.onTap = [this, name] { openPerson(name); };
    auto *item = new V2Row(row);
    item->setObjectName(QStringLiteral("ops-tile-") + kind);
    return item;
}

V2Item *OpsV2View::people(const VaduMetrics &m)
{
    using namespace ops_parts;
    // One group of the panel: the key of its heading, its icon and colour, and the kind that
    // `tile` understands.
    struct Group {
        const char *header;
        char32_t glyph;
        QRgb colour;
        const char *kind;
    };
    static constexpr Group kGroups[] = {
        {"h_present", 0xF111, 0xFF047857, "in"},
        {"h_departed", 0xF2F5, 0xFF475569, "out"},
        {"h_absent", 0xF506, 0xFFB45309, "absent"},
    };
    // These three lists, the group table and the translated headings are read with one index
    // further down, so present, departed and absent must keep the same order in all of them.
    const QList<QList<ops_v2::Presence>> groups{m_ops.people.present, m_ops.people.departed,
                                                m_ops.people.absent};
    // Counts those still here against those who came at all: 12 present and 3 departed show as "12
    // / 15". Absent people are in neither number.
    const QString count = QString::number(groups[0].size()) + QStringLiteral(" / ") +
                          QString::number(groups[0].size() + groups[1].size());
    QStringList headers;
    for (const Group &group : kGroups)
        headers << t(QLatin1String(group.header));
    return blk(
        m, QStringLiteral("people"), VaduIcon{0xF2C1}, t(QStringLiteral("h_people")),
        QColor(factory_style::kPeopleForestGreen),
        [this, m, groups, headers](qreal width) {
            const qreal tileW = VaduMetrics::clamp(150, m.vw(10.5), 230);
            // As many tiles as fit at the wanted width, and at least one: a panel 700 wide with
            // tiles of 200 holds three. The lower bound also protects the division by `perRow`
            // below on a very narrow panel.
            const int perRow = std::max(1, int(std::floor(width / tileW)));
            QList<V2Line> out;
            for (int g = 0; g < 3; ++g) {
                const QList<ops_v2::Presence> &members = groups[g];
                // An empty group leaves out its heading too. When all three are empty no line is
                // made at all, which is the case the panel's empty text is for.
                if (members.isEmpty())
                    continue;
                const Group &group = kGroups[g];
                V2Line header;
                // The heading is a line without cells, so the cursor passes over it on its way
                // between tiles. It is also lower than a row of people, at 0.6 of the row height.
                header.height = 0.6 * m.row();
                header.builder = [m, group, text = headers[g],
                                  count = members.size()](std::optional<int>, QSizeF size,
                                                          QGraphicsItem *owner) -> QGraphicsItem * {
                    auto *strip = new V2Strip;
                    // The present group is recognised by its glyph, a filled circle that is drawn
                    // smaller to look like a dot. Giving that group another icon in the table
                    // would also switch off the smaller size.
                    const bool present = group.glyph == 0xF111;
                    strip->add(new V2Glyph(VaduIcon{group.glyph}, present ? 0.6 * m.fsS() : m.fsS(),
                                           QColor::fromRgba(group.colour)));
                    auto *label =
                        new V2Text(text, v2Style(m.fsS(), 900, QColor::fromRgba(group.colour)));
                    label->flex = 1;
                    strip->add(label, 7);
                    strip->add(v2Count(m, QString::number(count)), 7);
                    auto *box = new V2Box(owner);
                    box->setObjectName(QStringLiteral("ops-people-group"));
                    box->fill = QColor(kHeaderFill);
                    box->bottomRule = QColor(kHeaderRule);
                    box->padding = QMarginsF(m.padX(), 0, m.padX(), 0);
                    box->centre = false;
                    box->setChild(strip);
                    box->resize(size);
                    // The strip is stretched to the inner width by hand so that the label takes
                    // the free room and pushes the count to the right edge. Its place is set
                    // afterwards, since centring needs the final height.
                    strip->resize({size.width() - 2 * m.padX(), strip->size().height()});
                    strip->setPos(m.padX(), (size.height() - strip->size().height()) / 2);
                    return box;
                };
                out.append(header);
                // Cuts the group into lines of `perRow` people; seven people at three a line make
                // lines of three, three and one. A group always starts on a new line, as the
                // cutting begins again for each.
                for (int start = 0; start < members.size(); start += perRow) {
                    const QList<ops_v2::Presence> chunk = members.mid(start, perRow);
                    V2Line tiles;
                    tiles.height = m.row();
                    for (const ops_v2::Presence &person : chunk) {
                        const QString name = person.name;
                        // One cell for each tile, in the same order, so a cell number is also the
                        // tile's position in the chunk. It does what a tap on the tile does, which
                        // keeps cursor and touch alike.
                        tiles.cells.append([this, name] { openPerson(name); });
                    }
                    tiles.builder = [this, m, chunk, perRow,
                                     kind = QString::fromLatin1(group.kind)](
                                        std::optional<int> cell, QSizeF size,
                                        QGraphicsItem *owner) -> QGraphicsItem * {
                        auto *holder = new V2Item(owner);
                        holder->setObjectName(QStringLiteral("ops-tiles"));
                        holder->resize(size);
                        // The width is divided by the tiles a full line holds, not by those in
                        // this chunk, so a last line with one person keeps its tile as wide as the
                        // ones above and leaves the rest blank.
                        const qreal each = size.width() / perRow;
                        for (int i = 0; i < chunk.size(); ++i) {
                            // `cell` is the chosen cell of this line, if there is one. An empty
                            // optional equals no number, so without a choice no tile is marked.
                            V2Item *item = tile(m, chunk[i], kind, cell == i);
                            item->setParentItem(holder);
                            item->setPos(i * each, 0);
                            item->resize({each, size.height()});
                        }
                        return holder;
                    };
                    out.append(tiles);
                }
            }
            return out;
        },
        count, {}, t(QStringLiteral("empty_people")), VaduIcon{0xF1AD});
}

// ---- time-task days

V2Item *OpsV2View::timeTask(const VaduMetrics &m)
{
    using namespace ops_parts;
    // Copied for the builder, as in the other panels, so the rows and the count in the heading
    // come from one state of the data.
    const QList<ops_v2::TimeTaskRow> list = m_ops.timeTask;
    const QString pending = t(QStringLiteral("time_task_pending"));
    return blk(
        m, QStringLiteral("time_task"), VaduIcon{0xF1DA}, t(QStringLiteral("time_task")),
        QColor(factory_style::kTimeTaskBlueViolet),
        [this, m, list, pending](qreal) {
            QList<V2Line> out;
            for (const ops_v2::TimeTaskRow &row : list) {
                const QString name = row.name;
                auto cells = [m, row, name, pending] {
                    V2MainOptions main;
                    // The dates become the second line, parted by dots. Without dates no subtitle
                    // is set, instead of one with an empty text.
                    const QString dates = row.dates.join(QStringLiteral(" · "));
                    if (!dates.isEmpty())
                        main.sub = {V2Span{dates, {}, {}, {}}};
                    V2Item *title = v2Main(m, name, main);
                    title->flex = 1;
                    // The pill is one text of two spans, so the number and the word share a
                    // baseline: the number takes the style's full size, and the word is smaller
                    // and lighter at 800.
                    auto *text = new V2Text(
                        QList<V2Span>{V2Span{QString::number(row.daysCount) + u' ', {}, {}, {}},
                                      V2Span{pending, {}, 800, m.fsXs()}},
                        v2Style(m.fs(), 900, QColor(kPillText)));
                    auto *pill = new V2Box;
                    pill->setObjectName(QStringLiteral("ops-time-task-pill"));
                    pill->fill = QColor(kPill);
                    pill->radius = 9;
                    pill->padding = QMarginsF(10, 2, 10, 2);
                    pill->setChild(text);
                    pill->fit();
                    return v2Cells({avatar(m, name, row.photo), title, pill});
                };
                // Being in this list is itself the reason for attention, so each row has the red
                // edge and fade without a further test.
                out.append(line(
                    m, [this, name] { openPerson(name); }, cells, m.row(), QColor(kRed),
                    redFade()));
            }
            return out;
        },
        QString::number(list.size()), {}, t(QStringLiteral("empty_time_task")));
}

// ---- overtime

V2Item *OpsV2View::zangyoBar(const VaduMetrics &m, const ops_v2::Percent &pct, QColor colour)
{
    using namespace ops_parts;
    const qreal width = VaduMetrics::clamp(70, m.vw(5.6), 110);
    const qreal height = VaduMetrics::clamp(18, m.h * 2.4 / 100, 26);
    // The bar's length is limited to its track, while the label keeps the real figure. At 45
    // percent a bar 100 wide fills 45; at 130 percent it fills all 100 and still reads 130. A
    // negative value gives an empty bar.
    const double share = std::clamp(pct.value / 100, 0.0, 1.0);
    auto *bar = new V2Box;
    bar->setObjectName(QStringLiteral("ops-zangyo-bar"));
    bar->fill = QColor(kTrack);
    bar->radius = 7;
    bar->minSize = {width, height};
    bar->fit();
    bar->resize({width, height});
    // Clipping holds the fill inside the track, whose rounded corners the plain rectangle of the
    // fill would otherwise cover.
    bar->setClip(true);
    auto *fill = new V2Box(bar);
    fill->setObjectName(QStringLiteral("ops-zangyo-fill"));
    fill->fill = colour;
    fill->resize({width * share, height});
    // The label is made after the fill and under the same parent, so it is drawn on top. It is
    // centred on the whole track and stays in place whatever the share is.
    auto *label = new V2Text(pct.text + u'%', v2Style(m.fsXs(), 900, QColor(kBarText), true), bar);
    label->setObjectName(QStringLiteral("ops-zangyo-pct"));
    label->setPos((width - label->size().width()) / 2, (height - label->size().height()) / 2);
    return bar;
}

V2Item *OpsV2View::zangyo(const VaduMetrics &m)
{
    using namespace ops_parts;
    // The list and the limit's text are taken together from one state of the overtime data, since
    // each row prints its own minutes against that shared limit.
    const QList<ops_v2::OvertimeRow> list = m_ops.overtime.rows;
    const QString limit = m_ops.overtime.limitLabel;
    auto *cap = new V2Text(m_ops.overtime.monthLabel + QStringLiteral(" · ") +
                               t(QStringLiteral("zangyo_month_cap")) + u' ' + limit,
                           v2Style(m.fsXs(), 800, QColor(kSlate)));
    cap->setObjectName(QStringLiteral("ops-zangyo-cap"));
    cap->flex = 1;
    // The month and its limit go into the panel's heading, passed as the last argument below. They
    // are said once there, because they hold for the whole list.
    QList<V2Item *> head{v2Gap(8), cap};
    const QString exceeded = t(QStringLiteral("zangyo_exceeded"));
    const QString pendingWord = t(QStringLiteral("zangyo_pending"));
    const QString daysWord = t(QStringLiteral("zangyo_days"));
    return blk(
        m, QStringLiteral("zangyo"), VaduIcon{0xF2F2}, t(QStringLiteral("zangyo_limit")),
        QColor(factory_style::kZangyoOrangeRed),
        [this, m, list, limit, exceeded, pendingWord, daysWord](qreal) {
            QList<V2Line> out;
            for (const ops_v2::OvertimeRow &row : list) {
                const QString name = row.name;
                const QString &status = row.status;
                const bool over = status == u"over";
                const bool nearLimit = status == u"near";
                // The bar has a colour in each state, green being the ordinary one. The row's edge
                // is chosen separately further down: it is orange and not amber near the limit,
                // and transparent when there is nothing to report.
                const QColor barColour = over        ? QColor(kRed)
                                         : nearLimit ? QColor(kAmber)
                                                     : QColor(kGreen);
                auto cells = [m, row, name, over, barColour, limit, exceeded, pendingWord,
                              daysWord] {
                    V2MainOptions main;
                    const qint64 pending = row.pendingCount;
                    // There is room for one chip, and an exceeded limit comes before waiting
                    // requests: a person who is over and has two requests shows just the excess.
                    // The requests can still be seen in the person modal.
                    if (over || pending >= 1) {
                        VaduChipLook look =
                            over ? VaduChipLook(exceeded + u' ' + row.overLabel,
                                                QStringLiteral("red"))
                                 : VaduChipLook(pendingWord, QStringLiteral("amber"), pending);
                        look.size = m.fsXs();
                        main.trailing = v2Chip(look);
                        main.trailing->setObjectName(over ? QStringLiteral("ops-zangyo-over")
                                                          : QStringLiteral("ops-zangyo-pending"));
                    }
                    // The second line sets the worked time in a stronger colour and weight, then
                    // gives the limit and the number of days in the ordinary style, as in "12:30 /
                    // 45:00 · 6" followed by the word for days.
                    main.sub = {V2Span{row.minutesLabel, QColor(kStrong), 800, {}},
                                V2Span{QStringLiteral(" / ") + limit + QStringLiteral(" · ") +
                                           QString::number(row.days) + u' ' + daysWord,
                                       {},
                                       {},
                                       {}}};
                    V2Item *title = v2Main(m, name, main);
                    title->flex = 1;
                    return v2Cells(
                        {avatar(m, name, row.photo), title, zangyoBar(m, row.pct, barColour)});
                };
                // The fade is kept for those over the limit. Someone near it gets an edge alone,
                // so the two degrees can be told apart at a distance.
                out.append(line(
                    m, [this, name] { openPerson(name); }, cells, m.row(),
                    over        ? QColor(kRed)
                    : nearLimit ? QColor(kOrange)
                                : QColor(Qt::transparent),
                    over ? std::optional<V2Box::Gradient>(redFade()) : std::nullopt));
            }
            return out;
        },
        QString::number(list.size()), {}, t(QStringLiteral("empty_zangyo")), VaduIcon{0xF058},
        head);
}

// ---- tasks

V2Item *OpsV2View::tasks(const VaduMetrics &m, bool byPeople)
{
    using namespace ops_parts;
    // One function serves both panels. The department one differs in having no avatars, no tap and
    // no cells for the cursor; its columns and colours are the same.
    const QList<ops_v2::TaskLoad> list = byPeople ? m_ops.tasksByPeople : m_ops.tasksByDepartment;
    const qreal countW = VaduMetrics::clamp(30, m.vw(2.6), 52);
    const QString id = byPeople ? QStringLiteral("tasks_people") : QStringLiteral("tasks_dept");

    QList<V2Item *> heads;
    if (byPeople)
        heads << v2Gap(m.av());
    // The empty stretching head stands over the names, whose title also has a flex of 1. The
    // avatar gap before it is added for people alone, as their rows are the ones with an avatar.
    V2Item *rest = v2Gap(0);
    rest->flex = 1;
    heads << rest;
    // The order open, today, late must match the three `num` calls in the rows, since nothing but
    // the position ties a heading to its figure.
    for (const char *key : {"c_open", "c_today", "c_late"}) {
        auto *label = new V2Text(t(QLatin1String(key)), V2TextStyle{});
        label->setAlignment(Qt::AlignHCenter);
        label->resize({countW, label->size().height()});
        heads << label;
    }
    V2Item *cols = v2Cols(m, heads);
    cols->setObjectName(QStringLiteral("ops-tasks-cols"));

    // Kinds of count: 0 open, 1 due today, 2 late.
    auto num = [m, countW](qint64 value, int kind) -> V2Item * {
        const bool late = kind == 2;
        const bool today = kind == 1;
        // Zero comes first, so an empty count is faint in each column, the late one included.
        // White is used just where the red pill is drawn behind it; on the plain row it could not
        // be read.
        const QColor ink = value == 0          ? QColor(kZero)
                           : late && value > 0 ? QColor(Qt::white)
                           : today             ? QColor(kTodayText)
                                               : QColor(kNavy);
        auto *text = new V2Text(QString::number(value), v2Style(m.fs(), 900, ink, true));
        text->setObjectName(QStringLiteral("ops-num"));
        V2Item *shown = text;
        // The pill replaces the text as the item shown and holds it as its child. Either one is
        // then set in a cell of `countW`, so figures with and without a pill stay centred under
        // the heading.
        if (late && value > 0) {
            auto *pill = new V2Box;
            pill->setObjectName(QStringLiteral("ops-num-pill"));
            pill->fill = QColor(kRed);
            pill->radius = 8;
            pill->padding = QMarginsF(6, 0, 6, 0);
            pill->setChild(text);
            pill->fit();
            shown = pill;
        }
        return sized(shown, countW);
    };
    return blk(
        m, id, VaduIcon{byPeople ? char32_t(0xF0C0) : char32_t(0xF1AD)},
        t(byPeople ? QStringLiteral("h_tasks_people") : QStringLiteral("h_tasks_dept")),
        QColor(kRed),
        [this, m, list, byPeople, num](qreal) {
            QList<V2Line> out;
            for (const ops_v2::TaskLoad &row : list) {
                const QString name = row.name;
                // One late task is enough to mark the whole row, with the same red edge and fade
                // as in the other panels.
                const bool hot = row.overdue > 0;
                auto cells = [m, row, name, byPeople, num] {
                    QList<V2Item *> items;
                    if (byPeople)
                        items << avatar(m, name, row.photo);
                    V2Item *title = v2Main(m, name);
                    title->flex = 1;
                    items << title << num(row.open, 0) << num(row.today, 1) << num(row.overdue, 2);
                    return v2Cells(items);
                };
                // Task rows are lower than the board's usual ones, since they have a title without
                // a second line: a row height of 50 gives 41 here.
                const qreal height = 0.82 * m.row();
                const QColor edge = hot ? QColor(kRed) : QColor(Qt::transparent);
                const std::optional<V2Box::Gradient> grad =
                    hot ? std::optional<V2Box::Gradient>(redFade()) : std::nullopt;
                if (byPeople) {
                    out.append(line(
                        m, [this, name] { openPerson(name); }, cells, height, edge, grad));
                    continue;
                }
                // Department lines only show: no cell, so the cursor never stops on them.
                V2Line shown;
                shown.height = height;
                shown.builder = [m, cells, edge, grad](std::optional<int>, QSizeF size,
                                                       QGraphicsItem *owner) -> QGraphicsItem * {
                    V2Row::Config config;
                    // The row's items are made inside the builder, on each run, because a graphics
                    // item has one parent and cannot be shared between two drawings of the line.
                    config.child = cells();
                    // Lets the cells fill the row, so the title's flex has the full width to share
                    // out and the figures reach the right edge.
                    config.child->flex = 1;
                    config.accent = edge;
                    config.gradient = grad;
                    config.padding = QMarginsF(m.padX(), 2, m.padX(), 2);
                    auto *item = new V2Row(config, owner);
                    item->setObjectName(QStringLiteral("ops-line"));
                    item->resize(size);
                    return item;
                };
                out.append(shown);
            }
            return out;
        },
        QString::number(list.size()), {cols}, t(QStringLiteral("empty_tasks")));
}

// ---- the person modal

void OpsV2View::openPerson(const QString &name)
{
    using namespace ops_parts;
    // Finds a person's entry in any of the lists by exact name, the one key these lists have in
    // common here. The first match wins and is copied. Both returns must have the same optional
    // type, which is why the empty one spells out the list's value type.
    auto find = [&name](const auto &entries) {
        for (const auto &entry : entries) {
            if (entry.name == name)
                return std::optional(entry);
        }
        return std::optional<typename std::decay_t<decltype(entries)>::value_type>();
    };
    std::optional<ops_v2::Presence> presence;
    QString status;
    const std::pair<const char *, const QList<ops_v2::Presence> *> groups[] = {
        {"present", &m_ops.people.present},
        {"departed", &m_ops.people.departed},
        {"absent", &m_ops.people.absent}};
    // Stops at the first group that has the name, in the order present, departed, absent, and
    // remembers which it was. `status` stays empty when the person is in none of them, and
    // `presence` is then empty too.
    for (const auto &[key, members] : groups) {
        presence = find(*members);
        if (presence) {
            status = QLatin1String(key);
            break;
        }
    }
    // Each lookup may fail on its own: someone can have overtime without a task, or be known from
    // the tasks alone. The modal later shows a section for each one that was found.
    const std::optional<ops_v2::TaskLoad> task = find(m_ops.tasksByPeople);
    const std::optional<ops_v2::OvertimeRow> overtime = find(m_ops.overtime.rows);
    const std::optional<ops_v2::TimeTaskRow> days = find(m_ops.timeTask);

    QString photo;
    // Candidates in order of preference, null for a list without this person. They point into the
    // copies above, which last until the end of this function.
    const std::initializer_list<const QString *> photos{
        presence ? &presence->photo : nullptr, task ? &task->photo : nullptr,
        overtime ? &overtime->photo : nullptr, days ? &days->photo : nullptr};
    for (const QString *own : photos) {
        // Takes the first photo that is not empty and skips the rest. An entry that exists but has
        // no photo does not stop the search.
        if (own && photo.isEmpty())
            photo = *own;
    }
    QStringList lines;
    if (presence)
        lines << t(status == u"present"    ? QStringLiteral("company_now")
                   : status == u"departed" ? QStringLiteral("left_company")
                                           : QStringLiteral("absent_today"));
    // The texts are translated before the modal is built, and `c` keeps its own copy of the table.
    // The content function can therefore use them later without reaching back to this view. New
    // keys for the sections below belong in this list.
    QHash<QString, QString> copy;
    for (const char *key : {"m_presence", "h_absent", "pending_req", "clock_in", "left_company",
                            "tasks", "c_open", "c_today", "c_late", "zangyo_limit", "zangyo_total",
                            "zangyo_exceeded", "zangyo_remaining", "zangyo_days", "m_daily",
                            "m_requests", "time_task", "time_task_pending", "dates"})
        copy.insert(QLatin1String(key), t(QLatin1String(key)));
    const QString month = m_ops.overtime.monthLabel;
    const QString limit = m_ops.overtime.limitLabel;
    auto c = [copy](const char *key) { return copy.value(QLatin1String(key)); };

    // The head takes the person as a JSON map, so one is built here from the name and the photo
    // that was chosen.
    kjson::Object person;
    person["name"] = kjson::jstr(name);
    person["photo"] = kjson::jstr(photo);
    simple(
        [presence, status, task, overtime, days, month, limit, c](VaduModalKit &kit) {
            QList<VaduPart> parts;
            // A missing time or reason shows as a dash, so the fact keeps its label and is not
            // taken for a drawing error.
            auto orDash = [](const QString &text) {
                return text.isEmpty() ? QStringLiteral("—") : text;
            };
            if (presence) {
                parts.append(kit.sec(c("m_presence")));
                // An absent person gets the reason and perhaps a chip for a pending request; for
                // the other two groups the arrival and leaving times are shown. Someone still
                // present has a dash for leaving as long as that text is empty.
                if (status == u"absent") {
                    const QString reason = orDash(presence->reason);
                    const bool pending = presence->pending;
                    const QString chip = c("pending_req");
                    parts.append(kit.facts({VaduFact{
                        c("h_absent"),
                        [reason, pending, chip](QGraphicsItem *parent, QSizeF box) -> qreal {
                            auto *text = new V2Text(reason, v2Style(14.7, 800, QColor(kInk)));
                            text->setObjectName(QStringLiteral("ops-absent-reason"));
                            // Narrowed to the box before `flow` measures it. A reason that fills
                            // the width sends the chip to the next line instead of pushing it out
                            // of the modal.
                            text->resize({std::min(text->naturalWidth(), box.width()),
                                          text->size().height()});
                            QList<V2Item *> items{text};
                            if (pending) {
                                VaduChipLook look(chip, QStringLiteral("amber"));
                                items << v2Chip(look);
                            }
                            // `flow` aligns the tops of the items. When both landed on the first
                            // line, the text is then moved down to the middle of the chip: a text
                            // 18 high beside a chip 24 high moves by 3. A chip on its own line
                            // leaves the text where it is.
                            const qreal height = flow(parent, items, box.width(), 6);
                            // Centred on one line with the chip.
                            if (items.size() == 2 && items[1]->y() == 0)
                                text->setY((items[1]->size().height() - text->size().height()) / 2);
                            return height;
                        },
                        true}}));
                } else {
                    parts.append(kit.facts(
                        {VaduFact{c("clock_in"), factText(orDash(presence->in)), false},
                         VaduFact{c("left_company"), factText(orDash(presence->out)), false}}));
                }
            }
            if (task) {
                // From one late task on the figure is red, and with a colour `factText` also uses
                // its heavier weight. Zero keeps the usual ink.
                const qint64 late = task->overdue;
                parts.append(kit.sec(c("tasks")));
                parts.append(kit.facts(
                    {VaduFact{c("c_open"), factText(QString::number(task->open)), false},
                     VaduFact{c("c_today"), factText(QString::number(task->today)), false},
                     VaduFact{
                         c("c_late"),
                         factText(QString::number(late),
                                  late >= 1 ? std::optional<QColor>(QColor(kRed)) : std::nullopt),
                         false}}));
            }
            if (overtime) {
                parts.append(kit.sec(c("zangyo_limit") + QStringLiteral(" · ") + month));
                // This label decides which of two facts is shown: the excess when it has a text,
                // the time remaining when it is empty. The two never stand side by side.
                const QString overLabel = overtime->overLabel;
                parts.append(
                    kit.facts({VaduFact{c("zangyo_total"),
                                        factText(overtime->minutesLabel + QStringLiteral(" / ") +
                                                 limit + QStringLiteral(" (") + overtime->pct.text +
                                                 QStringLiteral("%)")),
                                        false},
                               overLabel.isEmpty()
                                   ? VaduFact{c("zangyo_remaining"),
                                              factText(overtime->remainingLabel), false}
                                   : VaduFact{c("zangyo_exceeded"), factText(overLabel), false},
                               VaduFact{c("zangyo_days"), factText(QString::number(overtime->days)),
                                        false}}));
                const QList<ops_v2::OvertimeDay> &daily = overtime->daily;
                // Worked days and requests have their own sections and tints, each with a heading
                // only when there is something to list.
                if (!daily.isEmpty()) {
                    parts.append(kit.sec(c("m_daily")));
                    parts.append(dayChips(daily, QColor(kDailyFill), QColor(kDailyBorder)));
                }
                const QList<ops_v2::OvertimeDay> &pending = overtime->pending;
                if (!pending.isEmpty()) {
                    parts.append(kit.sec(c("m_requests")));
                    parts.append(dayChips(pending, QColor(kRequestFill), QColor(kRequestBorder)));
                }
            }
            // The dates may be many, so they are set with wrapping, up to six lines, while the
            // number of days stays on one. A null colour has to be passed to reach the wrap
            // argument.
            if (days) {
                parts.append(kit.sec(c("time_task")));
                parts.append(kit.facts(
                    {VaduFact{c("time_task_pending"), factText(QString::number(days->daysCount)),
                              false},
                     VaduFact{c("dates"),
                              factText(days->dates.join(QStringLiteral(" · ")), std::nullopt, true),
                              true}}));
            }
            return parts;
        },
        t(QStringLiteral("m_person")), lines, name, std::nullopt, person);
}

// ---- the board

V2Item *OpsV2View::board0(const VaduMetrics &m, QSizeF size, qreal gap)
{
    using namespace ops_parts;
    // Assembles the board from seven panels at a given size. The grid is worked out from that same
    // size, so the panels' rectangles are local to this item and need no further offset.
    auto *row = new V2Item;
    row->setObjectName(QStringLiteral("ops-board-0"));
    row->resize(size);
    const BoardGrid grid(size, gap);
    place(row, factory(m), grid.upper(0));
    // The two tasks panels share the lower entry equally.
    const QRectF lower = grid.lower(0);
    // Two panels and the gap between them fill the entry: 435 wide with a gap of 10 gives 212.5
    // each, the second starting at 222.5. An entry narrower than the gap gives zero width.
    const qreal half = std::max<qreal>(0, (lower.width() - gap) / 2);
    place(row, tasks(m, true), QRectF(lower.left(), lower.top(), half, lower.height()));
    place(row, tasks(m, false),
          QRectF(lower.left() + half + gap, lower.top(), half, lower.height()));
    place(row, people(m), grid.upper(1));
    place(row, cleaning(m), grid.lower(1));
    place(row, zangyo(m), grid.upper(2));
    place(row, timeTask(m), grid.lower(2));
    return row;
}
