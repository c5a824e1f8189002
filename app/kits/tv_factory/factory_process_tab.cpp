// The factory views' process tab: the order's facts and the table of its stages.
#include "kits/tv_factory/factory_process_tab.h"
#include "core/json_read.h"

#include "kits/tv_factory/factory_format.h"
#include "kits/tv_factory/factory_style.h"
#include "kits/tv_frame/tv_frame.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QPointer>

#include <array>

namespace factory_common {

namespace {

using factory_style::factory_process_tab::kModalAmber;
using factory_style::factory_process_tab::kModalBlue;
using factory_style::factory_process_tab::kModalDot;
using factory_style::factory_process_tab::kModalGreen;
using factory_style::factory_process_tab::kModalGrey;
using factory_style::factory_process_tab::kModalHeadBg;
using factory_style::factory_process_tab::kModalRule;
using factory_style::factory_process_tab::kModalSlate;
using factory_style::factory_process_tab::kNoteBg;
using factory_style::factory_process_tab::kNoteInk;
constexpr qreal kTableText = 13.8;
constexpr qreal kFactText = 14.7;
constexpr qreal kFaceSide = 24;
constexpr qreal kDot = 8;
constexpr qreal kCellGap = 8;
constexpr qreal kLinePad = 6;
constexpr VaduIcon kHourglass{0xF254};

} // namespace

// The returned part calls `make` each time it runs, which may be long after this function has
// returned, so `make` must hold its own copies of what it reads or refer to things that live as
// long as the part.
VaduPart itemPart(std::function<V2Item *()> make)
{
    return [make = std::move(make)](QGraphicsItem *parent, QSizeF box) -> qreal {
        V2Item *item = make();
        item->setParentItem(parent);
        item->resize({box.width(), item->size().height()});
        // The height is read again after the resize, because fitting the item to the box's width
        // can change it.
        return item->size().height();
    };
}

VaduV2Head orderHead(const OrderDetail &detail, const std::optional<OrderCard> &found,
                     const QString &kind)
{
    // With neither a detail card nor a board entry a default card is used, so the code below needs
    // no null checks.
    const OrderCard order = detail.hasCard ? detail.card : found.value_or(OrderCard());
    const bool known = order.known;
    VaduV2Head head;
    // This reference points into the local `order`, so it must not be kept beyond this function.
    const kjson::Object &person = order.owner.face.empty() ? order.face.face : order.owner.face;
    if (!person.empty())
        head.person = person;
    else
        head.icon = VaduIcon{0xF275};
    head.kicker = kind;
    // A known order with kind "Orders" and code "A-12" gets the kicker "Orders · A-12" and the two
    // lines; otherwise the kicker stays the bare kind and no lines are set. The title and web
    // address are set in both cases.
    if (known) {
        head.kicker += QStringLiteral(" · ") + order.code;
        head.lines = {order.client, order.deadline.withDate()};
    }
    head.title = order.title;
    head.webUrl = detail.webUrl;
    return head;
}

// `source` is used only to start the request; after the await just the answer is touched. The
// language is taken by value, so the coroutine does not depend on a string of the caller.
QCoro::Task<kjson::Value> loadDetail(TvV2Source *source, qint64 id, QString lang)
{
    QCoro::Task<std::optional<kjson::Object>> call = source->detail(id, std::move(lang));
    std::optional<kjson::Object> answer = co_await std::move(call);
    if (!answer)
        co_return kjson::Value(nullptr);
    co_return kjson::Value(std::move(*answer));
}

// Reads the kicker, source, language and restricted text at once and leaves the rest to closures
// that run later. Those closures hold copies, so a ticket keeps the language it was made with even
// if the view's changes.
VaduV2Ticket orderTicket(V2View &view, qint64 id, std::optional<OrderCard> found,
                         ProcessTab process, bool bomFirst)
{
    QString kind = view.t(QStringLiteral("orders"));
    // An empty text counts as a missing translation, and the second copy key is tried.
    if (kind.isEmpty())
        kind = view.t(QStringLiteral("c_order"));
    TvV2Source *src = view.source();
    const QString language = view.lang();
    const QPointer<V2View> self(&view);

    VaduV2Ticket ticket;
    // The source is captured as a plain pointer, so it must still exist when the ticket loads.
    ticket.load = [src, id, language] { return loadDetail(src, id, language); };
    ticket.head = [found = std::move(found),
                   kind](const kjson::Object *,
                         const kjson::Value &value) -> std::optional<VaduV2Head> {
        // The answer is parsed anew here and in the tabs closure; the two share no parsed state,
        // so they can run in either order.
        return orderHead(OrderDetail::fromAnswer(value), found, kind);
    };
    // `self` turns null when the view is destroyed, which the closure checks before it asks for
    // any text. It does not cover `process`: whatever that function captured must stay valid by
    // the caller's own means.
    ticket.tabs = [self, process = std::move(process),
                   bomFirst](const kjson::Object *, const kjson::Value &value) -> QList<VaduV2Tab> {
        QList<VaduV2Tab> tabs;
        if (!self)
            return tabs;
        const OrderDetail answer = OrderDetail::fromAnswer(value);
        const OrderCard &card = answer.card;
        // The tab body is built later, so it takes its own copies of `process` and the card, not
        // references to this closure's locals.
        tabs.append({self->t(QStringLiteral("m_process")), card.required,
                     [process, card](VaduModalKit &kit) { return process(kit, card); }});
        // Without the detail part the process tab stands alone, even when `bomFirst` is set.
        if (!answer.hasDetail)
            return tabs;
        // These three are references into the local `answer`, but the captures by value below copy
        // the lists themselves, so the tab bodies stay valid after this closure returns.
        const QList<kjson::Object> &stages = answer.stages;
        const QList<kjson::Object> &materials = answer.materials;
        const QList<kjson::Object> &history = answer.history;
        tabs.append(
            {self->t(QStringLiteral("m_overview")), std::nullopt, [stages](VaduModalKit &kit) {
                 return kit.scroll(
                     {kit.sec(kit.t(QStringLiteral("m_stages"))), kit.stages(stages)});
             }});
        const VaduV2Tab materialsTab{self->t(QStringLiteral("m_bom")), qint64(materials.size()),
                                     [materials](VaduModalKit &kit) { return kit.bom(materials); }};
        // With `bomFirst` the order is materials, process, overview, history; otherwise it is
        // process, overview, materials, history. The history tab is appended after this choice,
        // which keeps it last.
        if (bomFirst)
            tabs.prepend(materialsTab);
        else
            tabs.append(materialsTab);
        tabs.append({self->t(QStringLiteral("m_history")), std::nullopt,
                     [history](VaduModalKit &kit) { return kit.history(history); }});
        return tabs;
    };
    ticket.restricted = view.t(QStringLiteral("m_restricted"));
    return ticket;
}

namespace {

/// A table line's box with a left edge of `kEdge` pixels in its colour.
class EdgedBox final : public V2Box {
public:
    explicit EdgedBox(QColor edge) : m_edge(std::move(edge)) {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        // The base paints first, so the edge lies over what the box draws and not under it.
        V2Box::paint(painter, option, widget);
        if (m_edge.alpha() > 0)
            painter->fillRect(QRectF(0, 0, kEdge, m_size.height()), m_edge);
    }
    [[nodiscard]] QColor edge() const { return m_edge; }
    // `tableLine` adds this width to its left padding, so the cells start clear of the painted
    // edge; the two must change together.
    static constexpr qreal kEdge = 6;

private:
    QColor m_edge;
};

/// A person with a 24 px face and the name (and `since`), blue and extra bold when at work.
V2Item *who(const OrderPerson &person, bool now, const QString &since)
{
    auto *strip = new V2Strip;
    strip->setObjectName(QStringLiteral("fv2-who"));
    strip->add(new V2Wrap(new VaduAvatar(&person.face, kFaceSide)));
    // A name "Ana" with `since` "08:30" reads "Ana 08:30". Assigned people are passed an empty
    // `since` and show the name alone.
    QString name = person.name;
    if (!since.isEmpty())
        name += u' ' + since;
    auto *label =
        new V2Text(name, v2Style(kTableText, now ? 800 : 600,
                                 now ? QColor(kModalBlue) : QColor(factory_style::kWhoLabelBlack)));
    label->setObjectName(QStringLiteral("fv2-who-name"));
    label->flex = 1;
    label->loose = true;
    strip->add(label, 6);
    return strip;
}

/// One table line: seven cells in the shares 27, 15, 12, 12, 12, a fixed gap, 20 and 28; with
/// `edged` a left edge in `focus` (transparent without one) and the cells inset 2 px after it.
V2Item *tableLine(QList<V2Item *> cells, std::optional<QColor> bg, bool edged = false,
                  std::optional<QColor> focus = {})
{
    // These are weights and not percentages: they add up to 126, so the first column takes 27 of
    // 126 parts. The heading line and the stage lines both use them, which gives both the same
    // proportions.
    static constexpr std::array<qreal, 7> kShares{27, 15, 12, 12, 12, 20, 28};
    auto *strip = new V2Strip;
    // The loop ends at the shorter of the two lists. Both callers here pass seven cells, one for
    // each share; an eighth would not be placed.
    for (int i = 0; i < cells.size() && i < int(kShares.size()); ++i) {
        auto *holder = new V2Column;
        holder->add(cells[i]);
        holder->flex = kShares[size_t(i)];
        qreal before = i == 0 ? 0 : kCellGap;
        // Index 5 is the timer column: it gets 8 + 8 = 16 px before it, setting it apart from the
        // right-aligned hours.
        if (i == 5)
            before += kCellGap;
        strip->add(holder, before);
    }
    // An edged line without a focus colour still uses the edged box and its padding, so its cells
    // line up with those of the focused lines.
    V2Box *box = edged ? new EdgedBox(focus.value_or(QColor(Qt::transparent))) : new V2Box;
    box->setObjectName(QStringLiteral("fv2-table-line"));
    box->centre = false;
    box->fill = bg.value_or(QColor(Qt::transparent));
    box->bottomRule = QColor(kModalRule);
    box->padding = edged ? QMarginsF(EdgedBox::kEdge + 2, kLinePad, 8, kLinePad)
                         : QMarginsF(10, kLinePad, 10, kLinePad);
    box->setChild(strip);
    box->fit();
    return box;
}

V2Text *cellText(const QString &text, qreal size, int weight, QColor color,
                 Qt::Alignment align = Qt::AlignLeft)
{
    auto *item = new V2Text(text, v2Style(size, weight, color));
    item->setAlignment(align);
    return item;
}

V2Item *numCell(const V2View &view, const ProcessTabLook &look, double minutes)
{
    Q_UNUSED(view)
    V2TextStyle style = v2Style(kTableText, 800, QColor(factory_style::kNumCellStyleBlack));
    // Tabular figures share one width, so digits in right-aligned cells stand under each other
    // from line to line.
    style.tabular = look.tabularHours;
    auto *item = new V2Text(look.hours(minutes, kTableText), style);
    item->setAlignment(Qt::AlignRight);
    return item;
}

V2Item *dashCell()
{
    return cellText(QStringLiteral("—"), kTableText, 800, QColor(kModalSlate), Qt::AlignRight);
}

// Builds the seven cells in the order that the shares in `tableLine` and the headings in
// `processTable` expect: process, state, planned, worked, left, timer, people. Moving or adding a
// cell means changing all three places.
V2Item *stageLine(const V2View &view, const ProcessTabLook &look, const CardStage &stage)
{
    const QString &status = stage.status;
    const bool problem = stage.problem;
    const bool missing = stage.missing;
    const bool done = status == QLatin1String("done");
    const QColor ink = done ? QColor(kModalSlate) : QColor(factory_style::kStageLineInkBlack);
    std::optional<QColor> bg;
    // A problem outranks the status for the background: a stage in progress with a problem gets
    // the problem tint, while its dot below still turns blue. Done and not-started stages without
    // a problem have no tint.
    if (problem)
        bg = QColor(factory_style::kStageLineLavenderBlush);
    else if (status == QLatin1String("in_progress"))
        bg = QColor(factory_style::kStageLineAliceBlue);
    else if (status == QLatin1String("paused"))
        bg = QColor(factory_style::kStageLineIvory);

    // Process: dot, glyph and name; the problem and overrun chips; the problem's note.
    auto *process = new V2Column;
    auto *name = new V2Strip;
    QColor dot(kModalDot);
    if (done)
        dot = QColor(kModalGreen);
    else if (status == QLatin1String("in_progress"))
        dot = QColor(kModalBlue);
    else if (status == QLatin1String("paused"))
        dot = QColor(kModalAmber);
    auto *dotBox = new V2Box;
    dotBox->fill = dot;
    // Half the side as the radius makes the square box a circle.
    dotBox->radius = kDot / 2;
    dotBox->minSize = {kDot, kDot};
    dotBox->fit();
    name->add(dotBox);
    // The optional hooks are tested first because calling an empty std::function throws. `hours`
    // and `clock` are called without a test, so a look must always carry them.
    const QColor glyph = look.glyphColor ? look.glyphColor(stage) : QColor(kModalSlate);
    name->add(stageGlyphItem(stageGlyph(stage.icon), kTableText, glyph), 6);
    // Two cases end in the line's ink: no hook at all, and a hook that returns no colour for this
    // stage.
    const std::optional<QColor> labelInk = look.labelColor ? look.labelColor(stage) : std::nullopt;
    auto *label = cellText(stage.label, kTableText, 800, labelInk.value_or(ink));
    label->flex = 1;
    label->loose = true;
    name->add(label, 6);
    process->add(name);
    // The chip row is added only when it has something to show, so plain stages take no extra
    // height for it.
    if (problem || stage.over) {
        auto *chips = new V2Strip;
        if (problem) {
            // Inside this block `look` is the chip's and hides the `ProcessTabLook` parameter; the
            // same holds in the overrun block below.
            VaduChipLook look(view.t(QStringLiteral("problem")), QStringLiteral("red"), 0,
                              VaduIcon{0xF071});
            look.size = kTableText * 0.8;
            chips->add(v2Chip(look));
        }
        if (stage.over) {
            VaduChipLook look(view.t(QStringLiteral("over_plan")), QStringLiteral("amber"), 0,
                              VaduIcon{0xE098});
            look.size = kTableText * 0.8;
            // The gap is needed only after a problem chip; an overrun chip on its own starts at
            // the left edge.
            chips->add(v2Chip(look), problem ? 4 : 0);
        }
        process->add(chips, 4);
    }
    // The note box appears for each problem, with the general text alone when the stage has no
    // note of its own.
    if (problem) {
        QString note = view.t(QStringLiteral("m_note"));
        const QString &extra = stage.problemNote;
        if (!extra.isEmpty())
            note += QStringLiteral(": ") + extra;
        auto *box = new V2Box;
        box->setObjectName(QStringLiteral("fv2-note"));
        box->fill = QColor(kNoteBg);
        box->radius = 6;
        box->centre = false;
        box->padding = QMarginsF(6, 3, 6, 3);
        box->setChild(cellText(note, kTableText * 0.85, 700, QColor(kNoteInk)));
        box->fit();
        process->add(box, 4);
    }

    auto *state = cellText(stageLabel(view, status), kTableText, 700, ink);
    state->setShrink(true);

    V2Item *planned = nullptr;
    if (missing) {
        planned =
            v2Tag(view.t(QStringLiteral("missing")), QStringLiteral("amber"), kTableText * 0.8);
        planned->setObjectName(QStringLiteral("fv2-missing"));
        auto *right = new V2Column;
        // Without stretching, the tag keeps its own width, and the alignment sets it to the right
        // like the numbers in the other lines.
        right->stretch = false;
        right->alignment = Qt::AlignRight;
        right->add(planned);
        // From here `planned` is the wrapping column that goes into the line; the object name
        // stays on the tag inside.
        planned = right;
    } else {
        planned = numCell(view, look, stage.plannedMinutes);
    }
    V2Item *worked = numCell(view, look, stage.workedMinutes);
    const double remaining = stage.remainingMinutes;
    // Without a plan a remaining time of 0 carries no information and shows as a dash. Any other
    // remaining value is shown even then, and with a plan a 0 is written as hours. The worked time
    // never becomes a dash.
    V2Item *left = missing && remaining == 0 ? dashCell() : numCell(view, look, remaining);

    // Timer: the clock chip by status, then the start and end dates.
    auto *timer = new V2Column;
    const QString &doneMd = stage.doneMd;
    // The result is used at once and then added to the column, so `clock` must return a new item
    // for each call and never null.
    V2Item *chip = look.clock(status, stage);
    chip->setObjectName(QStringLiteral("fv2-timer"));
    timer->add(chip);
    const QString &started = stage.startedMd;
    // The date line depends on the start date: a stage that has only a done date shows neither.
    if (!started.isEmpty()) {
        QString dates =
            view.t(QStringLiteral("started_on")).replace(QStringLiteral("{d}"), started);
        if (!doneMd.isEmpty())
            dates += QStringLiteral(" · ") +
                     view.t(QStringLiteral("done_on")).replace(QStringLiteral("{d}"), doneMd);
        timer->add(cellText(dates, kTableText * 0.78, 600, QColor(kModalGrey)), 2);
    }

    // People: those at work now, else those assigned, else "nobody".
    auto *people = new V2Column;
    // The two lists are not merged: with one person at work and two assigned, only the one at work
    // is listed.
    if (!stage.activePeople.isEmpty()) {
        for (const OrderPerson &person : stage.activePeople)
            people->add(who(person, true, person.sinceHm), 2);
    } else if (!stage.assignedPeople.isEmpty()) {
        for (const OrderPerson &person : stage.assignedPeople)
            people->add(who(person, false, {}), 2);
    } else {
        people->add(
            cellText(view.t(QStringLiteral("nobody")), kTableText, 600, QColor(kModalGrey)));
    }

    // Whether lines have an edge follows from the hook being set, so it is the same for the whole
    // table; the colour is asked for stage by stage.
    V2Item *line = tableLine({process, state, planned, worked, left, timer, people}, bg,
                             bool(look.focus), look.focus ? look.focus(stage) : std::nullopt);
    // Data slot 0 carries the stage's key, so code that holds the line item can tell which stage
    // it shows.
    line->setData(0, stage.key);
    return line;
}

} // namespace

// A status outside the three named ones, an empty one included, reads as not started.
QString stageLabel(const V2View &view, const QString &status)
{
    if (status == QLatin1String("done"))
        return view.t(QStringLiteral("done"));
    if (status == QLatin1String("paused"))
        return view.t(QStringLiteral("stage_paused"));
    if (status == QLatin1String("in_progress"))
        return view.t(QStringLiteral("stage_running"));
    return view.t(QStringLiteral("not_started"));
}

// The view, the look and the kit are used while the list is built. The two parts made with
// `itemPart` run later and capture only copies: the owner and the finished hours spans.
VaduPart cardFacts(const V2View &view, const ProcessTabLook &look, VaduModalKit &kit,
                   const OrderCard &order)
{
    QList<VaduFact> facts;
    // The test is on the face and not the name, so an owner with an empty face gets no owner row.
    if (!order.owner.face.empty()) {
        facts.append(
            {view.t(QStringLiteral("owner")), itemPart([owner = order.owner] {
                 auto *strip = new V2Strip;
                 strip->add(new V2Wrap(new VaduAvatar(&owner.face, kFaceSide)));
                 strip->add(new V2Text(owner.name, v2Style(kFactText, 800,
                                                           QColor(factory_style::kCardFactsBlack))),
                            6);
                 return strip;
             })});
    }
    const Deadline &deadline = order.deadline;
    // A date "12/05" with the text "in 3 days" reads "12/05 · in 3 days"; without a date the text
    // stands alone.
    facts.append(
        {view.t(QStringLiteral("c_due")),
         kit.txt(deadline.date.isEmpty() ? deadline.text
                                         : deadline.date + QStringLiteral(" · ") + deadline.text)});
    const QString &status = order.status;
    QString statusText;
    // The order's status is itself the copy key, except for "paused", which shares the stages'
    // text. An untranslated status is shown as it is, whereas `stageLabel` would call it not
    // started.
    if (status == QLatin1String("paused")) {
        statusText = view.t(QStringLiteral("stage_paused"));
    } else {
        statusText = view.t(status);
        if (statusText.isEmpty())
            statusText = status;
    }
    facts.append({view.t(QStringLiteral("c_status")), kit.txt(statusText)});

    const bool missing = order.missing;
    const double worked = order.workedMinutes;
    const double planned = order.plannedMinutes;
    const double remaining = order.remainingMinutes;
    // The line reads worked / planned · left remaining. With 3 hours worked, 8 planned and 5 left
    // the figures are 3, 8 and 5 in the view's own units; with a missing plan and zeros for both,
    // the planned and remaining figures are dashes.
    QList<V2Span> hoursLine = look.hours(worked, kFactText);
    hoursLine.append(V2Span{QStringLiteral(" / "), {}, {}, {}});
    if (missing && planned == 0)
        hoursLine.append(V2Span{QStringLiteral("—"), {}, {}, {}});
    else
        hoursLine.append(look.hours(planned, kFactText));
    hoursLine.append(
        V2Span{QStringLiteral(" · ") + view.t(QStringLiteral("m_left")) + u' ', {}, {}, {}});
    if (missing && remaining == 0)
        hoursLine.append(V2Span{QStringLiteral("—"), {}, {}, {}});
    else
        hoursLine.append(look.hours(remaining, kFactText));
    facts.append({view.t(QStringLiteral("c_hours")), itemPart([hoursLine] {
                      auto *item = new V2Text(
                          hoursLine,
                          v2Style(kFactText, 800, QColor(factory_style::kCardFactsItemBlack)));
                      item->setObjectName(QStringLiteral("fv2-fact-hours"));
                      return item;
                  })});
    facts.append({view.t(QStringLiteral("progress")),
                  kit.txt(QString::number(order.completed) + QStringLiteral(" / ") +
                          QString::number(order.required))});
    // The row of flags is left out when there are none, and its label falls back to the "legend"
    // copy when the first text is empty.
    if (!order.flags.isEmpty()) {
        QList<VaduChipLook> chips;
        for (const OrderFlag &flag : order.flags)
            chips.append(VaduChipLook(flag.label, flag.tone));
        QString label = view.t(QStringLiteral("c_blockers"));
        if (label.isEmpty())
            label = view.t(QStringLiteral("legend"));
        facts.append({label, kit.chips(chips), true});
    }
    return kit.facts(facts);
}

// The empty state is decided now, but the table is built only when the returned part runs, and
// rebuilt from the same copied stages if it runs again.
VaduPart processTable(const V2View &view, const ProcessTabLook &look, VaduModalKit &kit,
                      const OrderCard &order)
{
    const QList<CardStage> &stages = order.stages;
    if (stages.isEmpty())
        return kit.empty(view.t(QStringLiteral("no_plan")), kHourglass);
    const V2View *v = &view;
    // The view is held by plain pointer and asked for texts when the part runs, so it must outlive
    // the part. The look and the stages are copied, but anything the look's functions refer to
    // must live as long too.
    return itemPart([v, look, stages] {
        auto *column = new V2Column;
        column->setObjectName(QStringLiteral("fv2-process-table"));
        QList<V2Item *> heads;
        const auto head = [v](const char *key, Qt::Alignment align = Qt::AlignLeft) {
            auto *item = cellText(v->t(QString::fromLatin1(key)).toUpper(), 11, 800,
                                  QColor(kModalGrey), align);
            return item;
        };
        // The headings follow the cell order of `stageLine`, with the three hours columns
        // right-aligned like their numbers. The last one joins two copies, so it is built without
        // the helper.
        heads << head("m_process") << head("m_state") << head("m_planned", Qt::AlignRight)
              << head("m_worked", Qt::AlignRight) << head("m_left", Qt::AlignRight)
              << head("m_timer")
              << cellText((v->t(QStringLiteral("m_now")) + QStringLiteral(" / ") +
                           v->t(QStringLiteral("m_assigned")))
                              .toUpper(),
                          11, 800, QColor(kModalGrey));
        // The heading line is never edged, even when the look gives the stage lines an edge, so
        // its insets stay at 10 px.
        column->add(tableLine(heads, QColor(kModalHeadBg)));
        for (const CardStage &stage : stages)
            column->add(stageLine(*v, look, stage));
        return column;
    });
}

} // namespace factory_common
