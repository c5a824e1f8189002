// The company board: the calendar and announcements, the incident reports, the automated
// agents, the month's finance and the AI usage, each with the modal of its line.
#include "core/json_read.h"
#include "kits/tv_factory/faces_view.h"
#include "kits/tv_factory/factory_style.h"
#include "kits/tv_factory/ops_v2_parts.h"
#include "kits/tv_factory/ops_v2_view.h"
#include "kits/tv_frame/tv_frame.h"

#include <QPainter>

namespace ops_board1 {

using ops_parts::descBox;
using ops_parts::factText;
using ops_parts::redFade;
using ops_parts::sized;

using factory_style::ops_v2_board1::kGreenText;
using factory_style::ops_v2_board1::kInflow;
using factory_style::ops_v2_board1::kLate;
using factory_style::ops_v2_board1::kMutedText;
using factory_style::ops_v2_board1::kNavyText;
using factory_style::ops_v2_board1::kOnTrack;
using factory_style::ops_v2_board1::kRose;
using factory_style::ops_v2_board1::kRuleLine;
using factory_style::ops_v2_board1::kTrackGrey;
using factory_style::ops_v2_board1::kViolet;
using factory_style::ops_v2_board1::kVioletTile;
// Shared by the calendar panel and its modal so that both show the same icon; the chart glyph
// below serves the finance panel, its empty state and its modal in the same way.
constexpr char32_t kCalendarGlyph = 0xF073;
constexpr char32_t kChartGlyph = 0xF201;

/// The tone of a key in a table ("slate" for any other).
QString toneOf(const ops_v2::ToneMap &tones, const QString &key)
{
    // The fallback means a state missing from a table still gets a drawn tag: "stale" is slate by
    // its own entry in agentStates(), while an unlisted key is slate by default.
    return tones.value(key, QStringLiteral("slate"));
}

/// A fully rounded state tag at most `most` wide.
V2Item *stateTag(const QString &text, const QString &tone, qreal size, qreal most)
{
    // The radius of 999 is far more than half of any tag's height, which is what rounds the ends
    // fully.
    V2Item *tag = v2Tag(text, tone, size, 999);
    tag->setObjectName(QStringLiteral("ops-state-tag"));
    // The cap only narrows: a tag already under `most` keeps its natural width, and the height is
    // left alone. Modals pass 1e6 to switch the cap off, so the label shows at full width there.
    if (tag->size().width() > most)
        tag->resize({most, tag->size().height()});
    return tag;
}

/// A fact holding an element made on demand.
VaduPart itemFact(std::function<V2Item *()> make)
{
    // The element is made inside the part, not when the fact is described, so each run of the part
    // gets a new item parented to the modal's item. `make` must therefore capture by value
    // whatever it needs. The returned height is the one after any narrowing to the box.
    return [make](QGraphicsItem *parent, QSizeF box) -> qreal {
        V2Item *item = make();
        item->setParentItem(parent);
        if (item->size().width() > box.width())
            item->resize({box.width(), item->size().height()});
        return item->size().height();
    };
}

// Stands in for an empty value where the fact or cell is kept; places that drop the whole fact
// test isEmpty() themselves.
QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("—") : text;
}

/// A panel's summary strip over the block's `summary` with its tones.
QList<V2Item *> summaryOf(const VaduMetrics &m, const QList<ops_v2::SummaryItem> &items,
                          const ops_v2::ToneMap &tones, qreal width, bool money = false)
{
    // An empty list, not a list holding an empty strip, so a panel without summary data gets
    // nothing above its lines.
    if (items.isEmpty())
        return {};
    // The strip is given the panel width less the padding on both sides: 300 wide with a padX of
    // 12 leaves 276. The floor at 0 keeps a panel narrower than its padding from passing a
    // negative width.
    return {OpsV2View::summary(m, items, tones, std::max<qreal>(0, width - 2 * m.padX()), money)};
}

/// A flow bar's track: 8 px, rounded, filled from the left to `fraction` (kept to 0..1).
class FlowTrack final : public V2Item {
public:
    // A flow bar knows only its share of the common scale; its length in pixels comes later,
    // through resize().
    FlowTrack(double fraction, QColor colour) : m_colour(colour)
    {
        setObjectName(QStringLiteral("ops-finance-track"));
        // The clamped share is kept as a dynamic property and not as a member, and both paintKey()
        // and paint() read it back from there. A value of 1.3 is stored as 1.0, so the fill can't
        // run past the end of the track.
        setProperty("fraction", std::clamp(fraction, 0.0, 1.0));
        // The width starts at 0 because the strip that holds the track hands it out; flex marks
        // the track as the part that takes the spare room.
        setSize({0, 8});
        flex = 1;
    }
    // Only the width is taken from the caller. The height stays 8 even when a layout offers more,
    // which keeps the corner radius of 4 an exact half circle.
    void resize(QSizeF size) override { setSize({size.width(), 8}); }
    // Holds the three values that paint() depends on: size, fill colour and share. Anything new
    // that changes the drawing has to be added here too, or two tracks that look different would
    // have equal keys.
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(m_size);
        key.add(m_colour);
        key.add(property("fraction").toDouble());
        return true;
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(kTrackGrey));
        // The grey track is drawn at full width first and the coloured part goes over it, so this
        // order matters.
        painter->drawRoundedRect(QRectF(QPointF(), m_size), 4, 4);
        const double share = property("fraction").toDouble();
        // A zero share leaves the bare track. Otherwise the fill is a plain fraction of the width:
        // 0.25 of a 200 px track gives 50 px.
        if (share > 0) {
            painter->setBrush(m_colour);
            painter->drawRoundedRect(QRectF(0, 0, m_size.width() * share, m_size.height()), 4, 4);
        }
    }

private:
    QColor m_colour;
};

} // namespace ops_board1

// ---- calendar

V2Item *OpsV2View::calendar(const VaduMetrics &m)
{
    using namespace ops_board1;
    // A copy, captured by value below, so the line builder works on the same events that the count
    // in the header was taken from. QList shares its data, so the copy is cheap.
    const QList<ops_v2::CalendarEvent> events = m_company.calendar;
    const QString today = t(QStringLiteral("events_today"));
    return blk(
        m, QStringLiteral("calendar"), VaduIcon{kCalendarGlyph}, t(QStringLiteral("calendar")),
        QColor(factory_style::kCalendarRoyalBlue),
        [this, m, events, today](qreal) {
            QList<V2Line> out;
            for (int i = 0; i < events.size(); ++i) {
                const ops_v2::CalendarEvent &row = events[i];
                // Today's events differ in three ways: the word for today replaces the day label,
                // the time cell is green, and the line gets a coloured edge with a gradient.
                const bool isToday = row.today;
                // Capturing `row` by value copies the event itself, even though `row` is a
                // reference into the list. The closure is handed on to line() and must not depend
                // on this loop's variables.
                auto cells = [m, row, isToday, today] {
                    V2Item *day =
                        when(m, isToday ? today : row.dayLabel, row.time,
                             isToday ? std::optional<QColor>(QColor(kGreenText)) : std::nullopt);
                    day->setObjectName(QStringLiteral("ops-event-when"));
                    // Every line uses the same metrics and so the same width for this cell, kept
                    // within 64 to 96, which lines the titles up under one another.
                    QList<V2Item *> items{sized(day, VaduMetrics::clamp(64, m.vw(5), 96))};
                    auto *sub = new V2Strip;
                    sub->setObjectName(QStringLiteral("ops-event-sub"));
                    const V2TextStyle subStyle = v2Style(m.fsS(), 600, QColor(kMutedText));
                    const QString &location = row.location;
                    const QString &owner = row.owner;
                    // The pin and the location come first, and the owner gets a separator only
                    // when a location precedes it: "Room 2" and "Ana" read "Room 2 · Ana", while
                    // an owner alone reads "Ana". With neither, the strip is added empty.
                    if (!location.isEmpty()) {
                        sub->add(new V2Glyph(VaduIcon{0xF3C5}, m.fsS(), QColor(kMutedText)));
                        sub->add(new V2Text(QStringLiteral(" ") + location, subStyle));
                    }
                    if (!owner.isEmpty())
                        sub->add(new V2Text(
                            location.isEmpty() ? owner : QStringLiteral(" · ") + owner, subStyle));
                    auto *main = new V2Column;
                    main->add(v2Main(m, row.title));
                    main->add(sub);
                    // The title column takes the spare width, which pushes the faces to the right
                    // end of the line.
                    main->flex = 1;
                    items << main;
                    if (!row.people.isEmpty())
                        items << v2Faces(m, vaduPeople(row.people), 4);
                    return v2Cells(items);
                };
                // The callback keeps only the position, not the event; openEvent() looks the event
                // up again in m_company when it runs.
                out.append(line(
                    m, [this, i] { openEvent(i); }, cells, m.row(),
                    isToday ? QColor(kOnTrack) : QColor(Qt::transparent),
                    isToday ? std::optional<V2Box::Gradient>(
                                  V2Box::Gradient{QColor(factory_style::kCalendarGradientMintCream),
                                                  Qt::white, QPointF(-1, 0), QPointF(0, 0)})
                            : std::nullopt));
            }
            return out;
        },
        QString::number(events.size()), {}, t(QStringLiteral("empty_calendar")), VaduIcon{0xF274});
}

// Opens the modal for the event that is at `index` at the time of the call, which is why the
// position is checked against the current list.
void OpsV2View::openEvent(int index)
{
    using namespace ops_board1;
    const QList<ops_v2::CalendarEvent> &now = m_company.calendar;
    // A line drawn from an earlier, longer list can carry a position that no longer exists; the
    // call then does nothing.
    if (index < 0 || index >= now.size())
        return;
    // The reference above is only for the lookup. The event is copied here because the closure
    // below captures it, and the list in m_company may be replaced while the modal is in use.
    const ops_v2::CalendarEvent row = now[index];
    const bool isToday = row.today;
    // The labels are looked up now, since the closure doesn't capture `this` and can't call t().
    // This local also hides the when() helper for the rest of the method.
    const QString when = t(QStringLiteral("m_when"));
    const QString where = t(QStringLiteral("m_location"));
    const QString owner = t(QStringLiteral("m_owner"));
    const QString participants = t(QStringLiteral("m_participants"));
    const QString description = t(QStringLiteral("m_description"));
    simple(
        [row, when, where, owner, participants, description](VaduModalKit &kit) {
            // A missing location is shown as a dash, whereas a missing owner drops its fact
            // altogether in the test below.
            QList<VaduFact> facts{VaduFact{when, factText(row.dayLabel + u' ' + row.time), false},
                                  VaduFact{where, factText(orDash(row.location)), false}};
            if (!row.owner.isEmpty())
                facts.append(VaduFact{owner, factText(row.owner), false});
            // The facts come first, then participants, then the description. Each of the last two
            // brings its own heading inside the same test, so no heading stands over an empty
            // section.
            QList<VaduPart> parts{kit.facts(facts)};
            if (!row.people.isEmpty()) {
                parts.append(kit.sec(participants));
                parts.append(peopleChips(kit, row.people));
            }
            if (!row.description.isEmpty()) {
                parts.append(kit.sec(description));
                parts.append(descBox(row.description));
            }
            return parts;
        },
        t(QStringLiteral("calendar")) + QStringLiteral(" · ") +
            (isToday ? t(QStringLiteral("events_today")) : row.dayLabel),
        {row.time, row.location}, row.title, VaduIcon{kCalendarGlyph});
}

// ---- announcements

V2Item *OpsV2View::announcements(const VaduMetrics &m)
{
    using namespace ops_board1;
    // The list is copied for the closure as in calendar(). Lines here pass no edge colour or
    // gradient, so all announcements look alike whatever their age.
    const QList<ops_v2::Announcement> items = m_company.announcements;
    return blk(
        m, QStringLiteral("announcements"), VaduIcon{0xF0A1}, t(QStringLiteral("announcements")),
        QColor(kViolet),
        [this, m, items](qreal) {
            QList<V2Line> out;
            for (int i = 0; i < items.size(); ++i) {
                const ops_v2::Announcement &row = items[i];
                auto cells = [m, row] {
                    auto *tile = new V2Box;
                    tile->setObjectName(QStringLiteral("ops-ann-tile"));
                    tile->fill = QColor(kVioletTile);
                    tile->radius = 8;
                    // The tile is as large as an avatar, so it balances the author's picture at
                    // the other end of the line, and the glyph is half that size.
                    tile->minSize = {m.av(), m.av()};
                    tile->setChild(new V2Glyph(VaduIcon{0xF0A1}, m.av() / 2, QColor(kViolet)));
                    // Comes after the minimum size and the child are set, because the box takes
                    // its size from them.
                    tile->fit();
                    V2MainOptions main;
                    // Without a body the options stay at their defaults and the line shows the
                    // title alone.
                    if (!row.body.isEmpty())
                        main.sub = {V2Span{row.body, {}, {}, {}}};
                    V2Item *title = v2Main(m, row.title, main);
                    title->flex = 1;
                    return v2Cells({tile, title, avatar(m, row.author, row.authorPhoto)});
                };
                out.append(line(
                    m, [this, i] { openAnn(i); }, cells, m.row()));
            }
            return out;
        },
        QString::number(items.size()), {}, t(QStringLiteral("empty_announcements")),
        VaduIcon{0xF0A1});
}

// Looks the announcement up by position in the current list, with the same check and copy as
// openEvent().
void OpsV2View::openAnn(int index)
{
    using namespace ops_board1;
    const QList<ops_v2::Announcement> &now = m_company.announcements;
    if (index < 0 || index >= now.size())
        return;
    const ops_v2::Announcement row = now[index];
    const QString author = t(QStringLiteral("m_author"));
    const QString expires = t(QStringLiteral("m_expires"));
    // Stays unset only when both the name and the photo are empty; either one is enough to give
    // the modal a person, and the other field is then an empty string.
    std::optional<kjson::Object> person;
    if (!row.author.isEmpty() || !row.authorPhoto.isEmpty())
        person = kjson::Object{{"name", kjson::jstr(row.author)},
                               {"photo", kjson::jstr(row.authorPhoto)}};
    simple(
        [row, author, expires](VaduModalKit &kit) {
            // The middle part draws nothing and only returns 12 as its height, which puts a gap
            // between the body and the facts.
            return QList<VaduPart>{
                descBox(row.body), [](QGraphicsItem *, QSizeF) -> qreal { return 12; },
                kit.facts({VaduFact{author, factText(orDash(row.author)), false},
                           VaduFact{expires, factText(orDash(row.expires)), false}})};
        },
        t(QStringLiteral("announcements")) + QStringLiteral(" · ") + row.created, {row.author},
        row.title, std::nullopt, person);
}

// ---- reports

namespace ops_board1 {

// One table for the tags in the reports panel and in the report modal, so a state can't be red in
// one and amber in the other. "new" and "pending" share a tone here, but only "new" also marks its
// line in reports().
const ops_v2::ToneMap &reportStates()
{
    // Built once on the first call and kept until the program ends, so the reference returned
    // stays valid for callers.
    static const ops_v2::ToneMap kStates{{"in_progress", "cyan"},
                                         {"new", "red"},
                                         {"pending", "red"},
                                         {"triaged", "amber"},
                                         {"awaiting_confirmation", "violet"}};
    return kStates;
}

// Used for the agents' tags, for their modal and as the tones of the agents' summary strip. The
// summary's keys are therefore matched against the same words as the states, and a change to a key
// here affects all three.
const ops_v2::ToneMap &agentStates()
{
    static const ops_v2::ToneMap kStates{
        {"running", "green"}, {"quota", "amber"},           {"paused", "red"}, {"stale", "slate"},
        {"queue", "cyan"},    {"resolver_queue", "violet"}, {"freio", "red"}};
    return kStates;
}

} // namespace ops_board1

V2Item *OpsV2View::reports(const VaduMetrics &m, qreal width)
{
    using namespace ops_board1;
    // The listed reports supply the lines only. The number in the header is reportsTotal, so it
    // can be higher than the count of lines: 5 reports listed out of 40 show 40.
    const QList<ops_v2::IncidentReport> items = m_company.reports;
    // Separate from reportStates() because the summary groups differently: it has a "queue" key,
    // which is no report state in that table, and has neither "new" nor "pending".
    static const ops_v2::ToneMap kSummary{{"in_progress", "cyan"},
                                          {"queue", "red"},
                                          {"awaiting_confirmation", "violet"},
                                          {"triaged", "amber"}};
    return blk(
        m, QStringLiteral("reports"), VaduIcon{0xF188}, t(QStringLiteral("dx_reports")),
        QColor(factory_style::kReportsBlueViolet),
        [this, m, items](qreal) {
            QList<V2Line> out;
            for (int i = 0; i < items.size(); ++i) {
                const ops_v2::IncidentReport &row = items[i];
                // The raw status picks the tone and the highlight, while statusLabel is the text
                // shown. Display wording can change without touching the colours.
                const QString status = row.status;
                auto cells = [m, row, status] {
                    V2MainOptions main;
                    main.code = QStringLiteral("#") + QString::number(row.id);
                    main.sub = {
                        V2Span{row.reporter + QStringLiteral(" · ") + row.updated, {}, {}, {}}};
                    V2Item *title = v2Main(m, row.title, main);
                    title->flex = 1;
                    // The tag's cap follows the screen width within 80 to 150, so a long label
                    // can't squeeze out the title, which takes the spare room.
                    return v2Cells({avatar(m, row.reporter, row.photo), title,
                                    stateTag(row.statusLabel, toneOf(reportStates(), status),
                                             m.fsXs(), VaduMetrics::clamp(80, m.vw(7), 150))});
                };
                // Only the exact status "new" gets the red edge and fade. A "pending" report has a
                // red tag on an otherwise plain line.
                const bool fresh = status == u"new";
                out.append(line(
                    m, [this, i] { openReport(i); }, cells, m.row(),
                    fresh ? QColor(kLate) : QColor(Qt::transparent),
                    fresh ? std::optional<V2Box::Gradient>(redFade()) : std::nullopt));
            }
            return out;
        },
        QString::number(m_company.reportsTotal),
        summaryOf(m, m_company.reportsSummary, kSummary, width));
}

// Works like openEvent(): check the position, copy the report, look up the labels, then build the
// parts from the copies alone.
void OpsV2View::openReport(int index)
{
    using namespace ops_board1;
    const QList<ops_v2::IncidentReport> &now = m_company.reports;
    if (index < 0 || index >= now.size())
        return;
    const ops_v2::IncidentReport row = now[index];
    const QString id = QString::number(row.id);
    const QString reporter = t(QStringLiteral("m_reporter"));
    const QString state = t(QStringLiteral("m_state"));
    const QString updated = t(QStringLiteral("updated"));
    simple(
        [row, id, reporter, state, updated](VaduModalKit &kit) {
            const QString label = row.statusLabel;
            const QString tone = toneOf(reportStates(), row.status);
            // The state is shown as a tag made by itemFact() and the rest as plain text. The full
            // title is repeated in the description box below the facts.
            return QList<VaduPart>{kit.facts({VaduFact{reporter, factText(row.reporter), false},
                                              VaduFact{state, itemFact([label, tone] {
                                                           return stateTag(label, tone, 12.5, 1e6);
                                                       }),
                                                       false},
                                              VaduFact{updated, factText(row.updated), false},
                                              VaduFact{QStringLiteral("#"), factText(id), false}}),
                                   descBox(row.title)};
        },
        t(QStringLiteral("dx_reports")) + QStringLiteral(" · #") + id, {row.statusLabel}, row.title,
        std::nullopt,
        kjson::Object{{"name", kjson::jstr(row.reporter)}, {"photo", kjson::jstr(row.photo)}});
}

// ---- agents

V2Item *OpsV2View::agents(const VaduMetrics &m, qreal width)
{
    using namespace ops_board1;
    const QList<ops_v2::Agent> items = m_company.agents;
    // With counting on, the header shows running over listed agents, such as "3 / 8"; otherwise
    // only the number listed, "8". agentsRunning is taken as given and not worked out from the
    // states of the lines.
    const QString count = !m_company.agentsCounted
                              ? QString::number(items.size())
                              : QString::number(m_company.agentsRunning) + QStringLiteral(" / ") +
                                    QString::number(items.size());
    return blk(
        m, QStringLiteral("agents"), VaduIcon{0xF544}, t(QStringLiteral("agents")),
        QColor(factory_style::kAgentsSteelBlue),
        [this, m, items](qreal) {
            QList<V2Line> out;
            for (int i = 0; i < items.size(); ++i) {
                const ops_v2::Agent &row = items[i];
                const QString state = row.state;
                auto cells = [m, row, state] {
                    // The avatar carries the requester's name when there is one and the agent's
                    // own name otherwise. The photo and icon come from the agent's row in both
                    // cases.
                    const QString &requester = row.requester;
                    QList<V2Item *> cellItems{
                        avatar(m, requester.isEmpty() ? row.name : requester, row.photo, row.icon)};
                    V2MainOptions main;
                    if (!row.subLine.isEmpty())
                        main.sub = {V2Span{row.subLine, {}, {}, {}}};
                    V2Item *title = v2Main(m, row.name, main);
                    title->flex = 1;
                    cellItems << title;
                    const QString &label = row.stateLabel;
                    // An agent without a state label gets no tag at all, so the number of cells
                    // differs from line to line.
                    if (!label.isEmpty())
                        cellItems << stateTag(label, toneOf(agentStates(), state), m.fsXs(),
                                              VaduMetrics::clamp(70, m.vw(7), 150));
                    cellItems << when(m, row.since, orDash(requester));
                    return v2Cells(cellItems);
                };
                // An empty state counts as on track, the same as "running". Only "paused" gets the
                // late colour: an agent in "freio" has a red tag but a transparent edge, and so
                // has "quota" with its amber one.
                const QColor edge = state.isEmpty() || state == u"running" ? QColor(kOnTrack)
                                    : state == u"paused"                   ? QColor(kLate)
                                                         : QColor(Qt::transparent);
                out.append(line(
                    m, [this, i] { openAgent(i); }, cells, m.row(), edge));
            }
            return out;
        },
        count, summaryOf(m, m_company.agentsSummary, agentStates(), width),
        t(QStringLiteral("empty_agents")), VaduIcon{0xF544});
}

// Builds one of two sets of facts, depending on whether the agent has a state label; the time,
// forecast and requester facts follow in both.
void OpsV2View::openAgent(int index)
{
    using namespace ops_board1;
    const QList<ops_v2::Agent> &now = m_company.agents;
    if (index < 0 || index >= now.size())
        return;
    const ops_v2::Agent row = now[index];
    // The labels are gathered into a map that the closure can copy, since t() is a member and
    // `this` isn't captured. A key used through c() below has to be in this list, or its label
    // comes out empty.
    QHash<QString, QString> copy;
    for (const char *key :
         {"m_state_ag", "m_kind", "m_wait", "m_task", "since", "forecast", "requester"})
        copy.insert(QLatin1String(key), t(QLatin1String(key)));
    simple(
        [row, copy](VaduModalKit &kit) {
            // Holds `copy` by reference, which is fine because this helper is used only during the
            // call; the element makers below capture their own values instead.
            auto c = [&copy](const char *key) { return copy.value(QLatin1String(key)); };
            QList<VaduFact> facts;
            const QString &label = row.stateLabel;
            const QString &state = row.state;
            // With a label the modal shows the state and its detail; without one it shows the task
            // in their place.
            if (!label.isEmpty()) {
                const QString tone = toneOf(agentStates(), state);
                facts.append(VaduFact{
                    c("m_state_ag"),
                    itemFact([label, tone] { return stateTag(label, tone, 12.5, 1e6); }), false});
                // The same detail text gets a different heading by state: the kind of work for
                // "running", the reason of the wait for any other state.
                facts.append(VaduFact{c(state == u"running" ? "m_kind" : "m_wait"),
                                      factText(orDash(row.detail), std::nullopt, true), true});
            } else {
                facts.append(
                    VaduFact{c("m_task"), factText(orDash(row.task), std::nullopt, true), true});
            }
            const QString &since = row.since;
            const QString &at = row.sinceAt;
            // The exact time is added only behind a duration: "2 h" with "14:05" gives "2 h ·
            // 14:05". When `since` is empty the fact is a dash, even if sinceAt has a value.
            facts.append(VaduFact{
                c("since"),
                factText(since.isEmpty()
                             ? QStringLiteral("—")
                             : since + (at.isEmpty() ? QString() : QStringLiteral(" · ") + at)),
                false});
            facts.append(VaduFact{c("forecast"), factText(orDash(row.forecast)), false});
            const QString requester = row.requester;
            // The requester's face and name appear only when a name is known. The name alone
            // decides this; a photo without a name isn't shown.
            if (!requester.isEmpty()) {
                const QString photo = row.requesterPhoto;
                facts.append(VaduFact{
                    c("requester"), itemFact([requester, photo] {
                        kjson::Object face{{"name", kjson::jstr(requester)},
                                           {"photo", kjson::jstr(photo)}};
                        auto *strip = new V2Strip;
                        strip->setObjectName(QStringLiteral("ops-requester"));
                        strip->add(new V2Wrap(new VaduAvatar(&face, 26)));
                        strip->add(
                            new V2Text(requester,
                                       v2Style(14.7, 800, QColor(factory_style::kOpenAgentBlack))),
                            6);
                        return strip;
                    }),
                    true});
            }
            return QList<VaduPart>{kit.facts(facts)};
        },
        t(QStringLiteral("agents")), {row.specialty}, row.name, std::nullopt,
        kjson::Object{{"name", kjson::jstr(row.name)},
                      {"photo", kjson::jstr(row.photo)},
                      {"initial", kjson::jstr(row.icon)}});
}

// ---- finance

V2Item *OpsV2View::finance(const VaduMetrics &m, qreal width)
{
    using namespace ops_board1;
    // Builds the summary strip and the two flow bars straight away, then hands them to blk() as
    // the content above the lines.
    const QList<ops_v2::FinanceRow> items = m_company.finance;
    // Not static like the other panels' tables, because the tone of the net figure depends on the
    // current value. The sign is read from the formatted text: "-1 200" is red, and "0" or "350"
    // is green.
    const ops_v2::ToneMap tones{
        {"finance_inflow", "green"},
        {"finance_outflow", "red"},
        {"finance_net", m_company.financeValue.startsWith(u'-') ? "red" : "green"},
        {"finance_pending_in", "amber"}};
    // The last argument marks the figures as money. The list may come back empty, in which case
    // the bars below are the only thing added.
    QList<V2Item *> above = summaryOf(m, m_company.financeSummary, tones, width, true);
    const ops_v2::FinanceChart &chart = m_company.financeChart;
    if (chart.shown) {
        // Both bars divide by this one scale, so their lengths can be compared: with a scale of
        // 100, an inflow of 80 fills 0.8 of its track and an outflow of 60 fills 0.6.
        const double scale = chart.scale;
        const qreal inner = std::max<qreal>(0, width - 2 * m.padX());
        // Captures the metrics by reference, unlike the closures given to blk(), because it is
        // called only within this method.
        auto bar = [&m, inner, scale](const QString &label, double value, const QString &text,
                                      QColor colour) {
            auto *row = new V2Strip;
            row->setObjectName(QStringLiteral("ops-finance-bar"));
            auto *name = new V2Text(label, v2Style(m.fsXs(), 800, QColor(kMutedText)));
            // A fixed width for the label makes both tracks start at the same place, whatever the
            // length of the two words.
            name->resize({VaduMetrics::clamp(60, m.vw(5), 96), name->size().height()});
            row->add(name);
            row->add(new FlowTrack(value / scale, colour), 8);
            row->add(new V2Text(text, v2Style(m.fsXs(), 800, QColor(kNavyText), true)), 8);
            // The row is widened only after the label, track and amount are in it, so the track
            // can take the room that the other two leave.
            row->resize({inner, row->size().height()});
            return row;
        };
        auto *bars = new V2Column;
        bars->setObjectName(QStringLiteral("ops-finance-bars"));
        bars->add(bar(chart.inflowLabel, chart.inflowValue, chart.inflow, QColor(kInflow)));
        bars->add(bar(chart.outflowLabel, chart.outflowValue, chart.outflow, QColor(kLate)), 2);
        auto *rule = new V2Box;
        rule->fill = QColor(kRuleLine);
        rule->minSize = {inner, 1};
        rule->fit();
        bars->add(rule, 5);
        auto *padded = new V2Box;
        // Puts back the padX on each side that was taken off for `inner`, so the padded box is as
        // wide as the panel. A change to one needs the same change to the other.
        padded->padding = QMarginsF(m.padX(), 4, m.padX(), 4);
        padded->centre = false;
        padded->setChild(bars);
        padded->fit();
        above << padded;
    }
    // Makes one amount cell. `neg` turns it into a white-on-red pill, and `net` gives it a minimum
    // width and right alignment. The metrics are captured by value because this closure is copied
    // into the ones that build the lines.
    auto money = [m](const QString &amount, QColor colour, bool neg, bool net) -> V2Item * {
        auto *text =
            new V2Text(amount, v2Style(m.fsS(), 900, neg ? QColor(Qt::white) : colour, true));
        text->setObjectName(QStringLiteral("ops-amount"));
        text->setAlignment(Qt::AlignRight);
        V2Item *shown = text;
        if (neg) {
            auto *pill = new V2Box;
            pill->setObjectName(QStringLiteral("ops-amount-pill"));
            pill->fill = QColor(kLate);
            pill->padding = QMarginsF(6, 1, 6, 1);
            pill->setChild(text);
            pill->fit();
            // Half the height gives round ends, and the height is known only after fit(), so this
            // line can't move up.
            pill->radius = pill->size().height() / 2;
            shown = pill;
        }
        // Inflow and outflow keep their natural width; only the net figure goes on to the box
        // below.
        if (!net)
            return shown;
        auto *box = new V2Box;
        box->centre = false;
        box->setChild(shown);
        box->fit();
        // The width is the larger of the amount and 5.5 times the font size. At a font size of 14
        // the floor is 77, so a 50 px amount is moved right by 27, and a 90 px amount widens the
        // box to 90 and isn't moved.
        const qreal most = std::max(box->size().width(), 5.5 * m.fsS());
        box->minSize = {most, 0};
        box->fit();
        // Right alignment is done by hand here, as centring is off. The position is set once after
        // fit() and again after resize(), so that the final place doesn't depend on what the
        // resize does with the child.
        shown->setPos(most - shown->size().width(), shown->y());
        box->resize({most, box->size().height()});
        shown->setPos(most - shown->size().width(), shown->y());
        return box;
    };
    return blk(
        m, QStringLiteral("finance"), VaduIcon{kChartGlyph}, t(QStringLiteral("finance_month")),
        QColor(factory_style::kFinanceSeaGreen),
        [this, m, items, money](qreal) {
            QList<V2Line> out;
            for (int i = 0; i < items.size(); ++i) {
                const ops_v2::FinanceRow &row = items[i];
                // The flag comes with the row and is not derived from the net text. It colours the
                // edge and background of the line as well as the pill.
                const bool negative = row.negative;
                auto cells = [m, row, negative, money] {
                    V2MainOptions main;
                    if (!row.pending.isEmpty())
                        main.sub = {V2Span{row.pending, {}, {}, {}}};
                    V2Item *title = v2Main(m, row.title, main);
                    title->flex = 1;
                    // Only the net cell receives the negative flag, so an outflow is never drawn
                    // as a pill, however large it is.
                    return v2Cells({title, money(row.inflow, QColor(kGreenText), false, false),
                                    money(row.outflow, QColor(kRose), false, false),
                                    money(row.net, QColor(kNavyText), negative, true)});
                };
                out.append(line(
                    m, [this, i] { openFinance(i); }, cells, m.row(),
                    negative ? QColor(kLate) : QColor(Qt::transparent),
                    negative ? std::optional<V2Box::Gradient>(redFade()) : std::nullopt));
            }
            return out;
        },
        QString::number(items.size()), above, QStringLiteral("—"), VaduIcon{kChartGlyph});
}

// Takes the row from the current list by position, as the other modals do. The labels come with
// the row itself, so apart from the modal's heading nothing is looked up through t().
void OpsV2View::openFinance(int index)
{
    using namespace ops_board1;
    const QList<ops_v2::FinanceRow> &now = m_company.finance;
    if (index < 0 || index >= now.size())
        return;
    const ops_v2::FinanceRow row = now[index];
    simple(
        [row](VaduModalKit &kit) {
            // Pending amounts share one fact, with labels and values joined in the same order, in
            // then out. The last fact has no heading and carries only the note that pending sums
            // are not cash.
            return QList<VaduPart>{kit.facts(
                {VaduFact{row.inflowLabel, factText(row.inflow, QColor(kGreenText)), false},
                 VaduFact{row.outflowLabel, factText(row.outflow, QColor(kLate)), false},
                 VaduFact{row.netLabel, factText(row.net), false},
                 VaduFact{row.pendingInLabel + QStringLiteral(" / ") + row.pendingOutLabel,
                          factText(row.pendingIn + QStringLiteral(" / ") + row.pendingOut), false},
                 VaduFact{QString(), factText(row.pendingNotCashLabel, std::nullopt, true),
                          true}})};
        },
        t(QStringLiteral("finance_month")) + QStringLiteral(" · ") + m_company.financeMetric,
        {row.netLabel + u' ' + row.net}, row.title, VaduIcon{kChartGlyph});
}

// ---- AI usage

V2Item *OpsV2View::ai(const VaduMetrics &m, qreal width)
{
    using namespace ops_board1;
    // The rows appear in the order of the list; the rank shown is the row's own field and is not
    // worked out from its position.
    const QList<ops_v2::AiUsageRow> items = m_company.ai;
    static const ops_v2::ToneMap kTones{
        {"ai_calls", "blue"}, {"ai_users", "cyan"}, {"ai_tokens", "violet"}, {"ai_cost", "amber"}};
    const QString callsWord = t(QStringLiteral("ai_calls"));
    const QString tokensWord = t(QStringLiteral("ai_tokens"));
    // Despite its name this also serves the token count: it stacks any value over a small caption.
    // `net` only changes the colour of the value, and is set for the cost.
    auto money = [m](const QString &value, const QString &caption, bool net) -> V2Item * {
        V2TextStyle top = v2Style(
            m.fsS(), 900, net ? QColor(kNavyText) : QColor(factory_style::kAiTopBlack), true);
        top.lineHeight = 1.1;
        auto *column = new V2Column;
        column->setObjectName(QStringLiteral("ops-ai-figure"));
        // Without stretching, each text keeps its own width, so the alignment can put the value
        // and its caption flush right.
        column->stretch = false;
        column->alignment = Qt::AlignRight;
        column->add(new V2Text(value, top));
        column->add(new V2Text(caption, v2Style(m.fsXs(), 700, QColor(kMutedText))));
        return column;
    };
    return blk(
        m, QStringLiteral("ai"), VaduIcon{0xF5DC}, t(QStringLiteral("ai_usage")),
        QColor(factory_style::kAiMediumSlateBlue),
        [this, m, items, callsWord, tokensWord, money](qreal) {
            QList<V2Line> out;
            for (int i = 0; i < items.size(); ++i) {
                const ops_v2::AiUsageRow &row = items[i];
                auto cells = [m, row, callsWord, tokensWord, money] {
                    V2MainOptions main;
                    main.sub = {V2Span{row.department + QStringLiteral(" · ") + row.calls + u' ' +
                                           callsWord,
                                       {},
                                       {},
                                       {}}};
                    V2Item *title = v2Main(m, row.title, main);
                    title->flex = 1;
                    // The caption under the tokens is the word for them, while the caption under
                    // the cost is the row's share.
                    return v2Cells({exec(m, row.rank), avatar(m, row.title, row.avatar), title,
                                    money(row.tokens, tokensWord, false),
                                    money(row.cost, row.share, true)});
                };
                out.append(line(
                    m, [this, i] { openAi(i); }, cells, m.row()));
            }
            return out;
        },
        QString::number(items.size()), summaryOf(m, m_company.aiSummary, kTones, width),
        QStringLiteral("—"), VaduIcon{0xF5DC});
}

// Follows the same path as openAgent(), with a position check, a copy of the row and a map of
// labels for the closure.
void OpsV2View::openAi(int index)
{
    using namespace ops_board1;
    const QList<ops_v2::AiUsageRow> &now = m_company.ai;
    if (index < 0 || index >= now.size())
        return;
    const ops_v2::AiUsageRow row = now[index];
    QHash<QString, QString> copy;
    for (const char *key : {"ai_rank", "ai_calls", "ai_tokens", "ai_cost"})
        copy.insert(QLatin1String(key), t(QLatin1String(key)));
    simple(
        [row, copy](VaduModalKit &kit) {
            auto c = [&copy](const char *key) { return copy.value(QLatin1String(key)); };
            // The share is put in brackets after the tokens here, as in "1.2M (34%)", although the
            // panel shows it under the cost.
            return QList<VaduPart>{kit.facts(
                {VaduFact{c("ai_rank"), factText(QStringLiteral("#") + QString::number(row.rank)),
                          false},
                 VaduFact{c("ai_calls"), factText(row.calls), false},
                 VaduFact{c("ai_tokens"),
                          factText(row.tokens + QStringLiteral(" (") + row.share + u')'), false},
                 VaduFact{c("ai_cost"), factText(row.cost), false}})};
        },
        t(QStringLiteral("ai_usage")) + QStringLiteral(" · ") + m_company.aiMetric,
        {row.department}, row.title, std::nullopt,
        kjson::Object{{"name", kjson::jstr(row.title)}, {"photo", kjson::jstr(row.avatar)}});
}

// ---- the board

V2Item *OpsV2View::board1(const VaduMetrics &m, QSizeF size, qreal gap)
{
    using ops_parts::place;
    // The board itself draws nothing; it is the parent that the six panels are placed on, in three
    // columns of an upper and a lower cell.
    auto *row = new V2Item;
    row->setObjectName(QStringLiteral("ops-board-1"));
    row->resize(size);
    // The grid is worked out before any panel is made, because the panels with a summary strip
    // need their column's width while they are being built. The calendar and the announcements
    // have no strip and so take no width.
    const ops_parts::BoardGrid grid(size, gap);
    place(row, calendar(m), grid.upper(0));
    place(row, announcements(m), grid.lower(0));
    // The width index has to match the column index of the cell: a strip sized for another column
    // would be too wide or too narrow for its panel.
    place(row, reports(m, grid.widths[1]), grid.upper(1));
    place(row, agents(m, grid.widths[1]), grid.lower(1));
    place(row, finance(m, grid.widths[2]), grid.upper(2));
    place(row, ai(m, grid.widths[2]), grid.lower(2));
    return row;
}
