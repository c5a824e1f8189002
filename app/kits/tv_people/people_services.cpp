// The services in and out board: the service list beside the people, and their sheets.
#include "kits/tv_people/people_boards.h"

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/people_style.h"
#include "kits/tv_people/people_v2_view.h"

namespace people_services {

using namespace people_colors;

using people_style::services::kHintFill;
using people_style::services::kHintRule;
using people_style::services::kLateInk;
using people_style::services::kRefInk;
using people_style::services::kRunInk;
using people_style::services::kWaitInk;

const VaduIcon kWrench{0xF7D9};
const VaduIcon kMug{0xF7B6};
// The people block's clock person: the code point the board names, whatever the font calls it.
const VaduIcon kUserClock{0xF4FE};
const VaduIcon kUserCheck{0xF4FC};
const VaduIcon kHourglass{0xF254};
const VaduIcon kStopwatch{0xF2F2};
const VaduIcon kBuilding{0xF1AD};

/// The person map of an avatar: the name ("?" when empty), the photo and the initial.
kjson::Object face(const people_v2::ServiceFace &person)
{
    kjson::Object out;
    out["name"] = kjson::jstr(person.name.isEmpty() ? QStringLiteral("?") : person.name);
    out["photo"] = kjson::jstr(person.photo);
    out["initial"] = kjson::jstr(person.initial);
    return out;
}

/// The due cell's map of a service.
/// A running time: the stopwatch and the elapsed time since the start, made again and
/// repainted alone at each clock pulse; centred in its width and scaled down to fit.
class RunningTime final : public V2Item {
public:
    // The record is taken by value and moved into the item, so the clock keeps running on its own
    // copy even if the view's service list changes.
    RunningTime(PeopleV2View &view, people_v2::ServiceRecord item, qreal size)
        : m_view(&view), m_item(std::move(item)), m_size(size)
    {
        setObjectName(QStringLiteral("tv-pv2-running"));
        m_strip = new V2Strip(this);
        remake();
        setSize(m_strip->size());
        // The order matters on a pulse: remake() swaps in a new strip with no scale or position,
        // so place() must follow or the time would jump to the item's corner at full size. Passing
        // this as the context ends the connection when the item is destroyed.
        QObject::connect(&view, &PeopleV2View::pulsed, this, [this] {
            remake();
            place();
            update();
        });
    }
    [[nodiscard]] QString text() const { return m_text ? m_text->text() : QString(); }
    [[nodiscard]] qreal naturalWidth() const override { return m_strip->naturalWidth(); }
    // Only the width follows the request. The height stays that of the unscaled strip, so a narrow
    // cell shrinks the drawing but not the item.
    void resize(QSizeF size) override
    {
        setSize({size.width(), m_strip->size().height()});
        place();
    }

private:
    void remake()
    {
        // The old text was added to the strip deleted here, so m_text must be set again within
        // this same call; text() would otherwise read a dead pointer.
        delete m_strip;
        m_strip = new V2Strip(this);
        const QColor ink = QColor::fromRgba(kRunInk);
        m_strip->add(new V2Glyph(kStopwatch, m_size, ink));
        // The elapsed text is worked out from the start and the view's current second each time,
        // not counted up, so a missed pulse leaves no lasting error. Without a view the text is
        // empty.
        m_text = new V2Text(
            m_view ? people_v2::elapsedText(m_item.startedTs, m_item.elapsed, m_view->nowSec())
                   : QString(),
            people_v2::style(m_size, ink, 900, true));
        m_text->setObjectName(QStringLiteral("tv-pv2-running-text"));
        m_strip->add(m_text, 6);
    }
    void place()
    {
        const qreal natural = m_strip->size().width();
        const qreal room = size().width();
        // Shrinks, never enlarges. With 100 of room and a strip 125 wide the factor is 0.8; with
        // 200 of room it stays 1. A width of zero also gives 1, which avoids a scale of zero
        // before the item has been laid out.
        const qreal factor = room > 0 && natural > room ? room / natural : 1;
        m_strip->setScale(factor);
        // Centring uses the scaled size. In 200 of room a strip 125 wide starts at 37.5; a strip
        // 20 high scaled by 0.8 is drawn 16 high and starts 2 down.
        m_strip->setPos(std::max<qreal>(0, (room - natural * factor) / 2),
                        (size().height() - m_strip->size().height() * factor) / 2);
    }

    // Guarded because the item reads the view again on later remakes; the pointer turns null if
    // the view is destroyed first.
    QPointer<PeopleV2View> m_view;
    people_v2::ServiceRecord m_item;
    qreal m_size;
    // Replaced at every pulse, so no pointer to the strip or its text may be kept across one.
    V2Strip *m_strip = nullptr;
    V2Text *m_text = nullptr;
};

} // namespace people_services

namespace psv = people_services;

QColor PeopleServicesBoard::stateColor(const QString &state)
{
    // A state outside these four, the empty string included, falls through to the neutral tone, so
    // a new state needs its own case here to stand out.
    const KToneKind kind = state == QLatin1String("overdue") ? KToneKind::Danger
                           : state == QLatin1String("today") ? KToneKind::Severe
                           : state == QLatin1String("soon")  ? KToneKind::Warning
                           : state == QLatin1String("ok")    ? KToneKind::Success
                                                             : KToneKind::Neutral;
    return people_style::kServiceTones.of(kind).fg;
}

// The header and the rows share these columns: serviceLines() reads them by index from 0 to 4, so
// adding or moving one means changing its cells in the same way.
QList<people_v2::Column> PeopleServicesBoard::columns(const VaduMetrics &m) const
{
    // The limit is inclusive: a width of 1400 takes the compact sizes, 1401 the wider ones.
    const bool compact = m.w <= 1400;
    // The avatar's size follows the height between 28 and 40, then 6 is added as a gap. A height
    // of 1080 gives 31.32 + 6 = 37.32; a height of 900 gives 26.1, which is raised to 28, so 34.
    const qreal avatar = VaduMetrics::clamp(28, m.h * 2.9 / 100, 40) + 6;
    const qreal due =
        compact ? VaduMetrics::clamp(96, m.vw(8), 130) : VaduMetrics::clamp(104, m.vw(8.2), 170);
    const qreal time =
        compact ? VaduMetrics::clamp(84, m.vw(7), 116) : VaduMetrics::clamp(96, m.vw(7.4), 150);
    // Each column has either a share of the free width or a fixed width, with 0 for the other. The
    // service and its person share what the three fixed columns leave, at 190 to 80, or 170 to 70
    // when compact.
    return {{0, avatar, QString(), Qt::AlignLeft},
            {compact ? 170 : 190, 0, m_view.t(QStringLiteral("sv_col_service")), Qt::AlignLeft},
            {compact ? 70 : 80, 0, m_view.t(QStringLiteral("sv_col_resp")), Qt::AlignLeft},
            {0, due, m_view.t(QStringLiteral("sv_col_due")), Qt::AlignHCenter},
            {0, time, m_view.t(QStringLiteral("sv_col_time")), Qt::AlignHCenter}};
}

// A service with a waiting text shows that text in a pill with no clock; any other gets the
// running time. The waiting text alone decides, not the state or the start.
V2Item *PeopleServicesBoard::svTime(const VaduMetrics &m, const people_v2::ServiceRecord &item)
{
    const QString &waiting = item.waiting;
    if (!waiting.isEmpty()) {
        V2Item *pill = m_blocks.pill(m, waiting,
                                     kToneOn(QColor::fromRgba(psv::kWaitInk), m_view.c().amberSoft),
                                     psv::kHourglass);
        pill->setObjectName(QStringLiteral("tv-pv2-waiting"));
        return people_v2::scaledToFit(pill, Qt::AlignHCenter);
    }
    return new psv::RunningTime(m_view, item, m.fs());
}

QList<V2Line> PeopleServicesBoard::serviceLines(const VaduMetrics &m)
{
    const QList<people_v2::Column> cols = columns(m);
    // The builders below run after this method has returned, so they hold a guarded pointer to the
    // view instead of this board, which may be a temporary.
    QPointer<PeopleV2View> view(&m_view);
    QList<V2Line> lines;
    for (const QString &id : m_view.services().order) {
        // The order list holds ids only; an id with no record behind it yields no line.
        const people_v2::ServiceRecord *found = m_view.services().service(id);
        if (!found)
            continue;
        // Copied because the found pointer leads into the view's own data, which the builder and
        // the tap handler may outlive.
        const people_v2::ServiceRecord item = *found;
        V2Line line;
        line.height = m.row();
        // The line offers one cell, so the builder marks its row as selected when it is given cell
        // 0.
        line.cells = {people_v2::opener(view, &PeopleServicesBoard::openService, item)};
        line.builder = [view, m, item, cols](std::optional<int> cell, QSizeF,
                                             QGraphicsItem *) -> QGraphicsItem * {
            // The caller still gets an item to place when the view is gone, an empty one rather
            // than null.
            if (!view)
                return new V2Item;
            // Fresh helpers are made from the view on each build, since the board that created the
            // line is not captured.
            PeopleServicesBoard board(*view);
            PeopleBlocks blocks(*view);
            const PeoplePalette &c = view->c();
            const qreal s = m.fsS();
            const people_v2::ServiceFace &resp = item.resp;

            auto *top = new V2Strip;
            top->add(blocks.ref(m, item.ref));
            V2Text *title = people_v2::line(item.title, m.fs(), c.ink, 800);
            // The title takes the width left beside the reference, which keeps its own size.
            title->flex = 1;
            title->setObjectName(QStringLiteral("tv-pv2-sv-title"));
            top->add(title);
            top->flex = 1;
            auto *bottom = new V2Strip;
            bottom->add(new V2Glyph(psv::kBuilding, 0.9 * s, c.muted));
            QString client = item.client;
            V2Text *clientText =
                people_v2::line(client.isEmpty() ? QStringLiteral("—") : client, s, c.muted, 600);
            clientText->flex = 1;
            bottom->add(clientText, 4);
            bottom->flex = 1;

            QString respName = resp.name;
            if (respName.isEmpty())
                respName = view->t(QStringLiteral("sv_no_resp"));
            V2Text *respText = people_v2::line(respName, s, c.ink, 800);
            respText->setObjectName(QStringLiteral("tv-pv2-sv-resp"));

            const QString &state = item.state;
            PeopleBlocks::RowArgs row;
            // The cells go in the order of columns(), fixed ones by width and the other two by
            // flex, so that they stand under their headings.
            row.cells = blocks.cells(
                {{0, cols[0].width, blocks.av(m, psv::face(resp))},
                 {cols[1].flex, 0, blocks.main(top, bottom)},
                 {cols[2].flex, 0, respText},
                 {0, cols[3].width, blocks.due(m, item.dueTone, item.dueText, item.dueDate)},
                 {0, cols[4].width, board.svTime(m, item)}});
            row.selected = cell == 0;
            row.onTap = people_v2::opener(view, &PeopleServicesBoard::openService, item);
            row.edge = stateColor(state);
            // Only overdue rows get the wash; every other state shows through the edge colour
            // alone.
            if (state == QLatin1String("overdue")) {
                V2Box::Gradient wash;
                wash.from = c.liveRow;
                wash.to = c.surface;
                wash.begin = {-1, 0};
                // The wash ends at 0.4 of the width: -1 + 0.4 × 2.
                wash.end = {-0.2, 0};
                row.gradient = wash;
            }
            return blocks.row(std::move(row));
        };
        lines.append(std::move(line));
    }
    return lines;
}

// Follows the pattern of serviceLines(): a copied person, a guarded view, and one cell per line
// that opens the sheet.
QList<V2Line> PeopleServicesBoard::peopleLines(const VaduMetrics &m)
{
    QPointer<PeopleV2View> view(&m_view);
    QList<V2Line> lines;
    for (const people_v2::ServicePerson &person : m_view.services().people) {
        V2Line line;
        line.height = m.row();
        line.cells = {people_v2::opener(view, &PeopleServicesBoard::openSvPerson, person)};
        line.builder = [view, m, person](std::optional<int> cell, QSizeF,
                                         QGraphicsItem *) -> QGraphicsItem * {
            if (!view)
                return new V2Item;
            PeopleBlocks blocks(*view);
            const PeoplePalette &c = view->c();
            const qreal f = m.fs();
            const qreal s = m.fsS();
            const qint64 n = person.items.size();
            const qint64 late = person.late;

            auto *avatarBox = new V2Box;
            avatarBox->centre = false;
            // The box is 6 wider than the avatar, the same gap the service list adds to its avatar
            // column.
            avatarBox->minSize = {m.av() + 6, m.av()};
            avatarBox->setChild(blocks.av(m, psv::face(person.face)));
            avatarBox->fit();

            QString name = person.face.name;
            if (name.isEmpty())
                name = view->t(QStringLiteral("sv_no_resp"));
            V2Text *nameText = people_v2::line(name, f, c.ink, 800);
            // The late part is added only when there is one. With 3 services and 1 late the line
            // has three spans: the count, the dot and the late count in its own colour; with none
            // late it has just the first.
            QList<V2Span> spans{{view->fmt(QStringLiteral("sv_n_services"), n), {}, {}, {}}};
            if (late > 0) {
                spans.append({QStringLiteral(" · "), {}, {}, {}});
                spans.append({view->fmt(QStringLiteral("sv_n_late"), late),
                              QColor::fromRgba(psv::kLateInk),
                              900,
                              {}});
            }
            auto *count = new V2Text(spans, people_v2::style(s, c.muted, 600));
            count->setObjectName(QStringLiteral("tv-pv2-sv-count"));
            V2Item *mainColumn = blocks.main(nameText, count);

            auto *bubble = new V2Box;
            // One late service is enough to turn the bubble red with a white number. The number is
            // still the count of all the person's services, not of the late ones.
            const bool red = late >= 1;
            bubble->fill = red ? QColor::fromRgba(psv::kLateInk) : c.chip;
            bubble->padding = QMarginsF(6, 0, 6, 0);
            bubble->minSize = {2 * f, 2 * f};
            auto *number =
                new V2Text(QString::number(n),
                           people_v2::style(f, red ? QColor(Qt::white) : c.sub, 900, true));
            number->setObjectName(QStringLiteral("tv-pv2-sv-bubble-text"));
            bubble->setChild(number);
            bubble->fit();
            // The radius needs the fitted height, so it is set after fit(). With f at 16 the least
            // size is 32 by 32 and the radius 16, a circle; a longer number widens it into a pill.
            bubble->radius = bubble->size().height() / 2;
            bubble->setObjectName(QStringLiteral("tv-pv2-sv-bubble"));

            auto *strip = new V2Strip;
            strip->add(avatarBox);
            strip->add(mainColumn, 8);
            strip->add(bubble, 8);
            strip->flex = 1;
            PeopleBlocks::RowArgs row;
            row.cells = strip;
            row.selected = cell == 0;
            // The tap handler is passed along here with the person, so row.onTap is left unset,
            // unlike in the service rows.
            return blocks.openingRow(std::move(row), &PeopleServicesBoard::openSvPerson, person);
        };
        lines.append(std::move(line));
    }
    return lines;
}

V2Item *PeopleServicesBoard::services(const VaduMetrics &m)
{
    const people_v2::ServicesPage &p = m_view.services();
    QPointer<PeopleV2View> view(&m_view);

    PeopleBlocks::BlockArgs list;
    list.id = QStringLiteral("sv_list");
    list.title = m_view.t(QStringLiteral("sv_list"));
    list.icon = psv::kWrench;
    list.count = p.order.size();
    list.cols = columns(m);
    // The lines are made on demand by a new temporary board, so each call reads the view's
    // services as they are then. A lost view gives an empty list.
    list.lines = [view, m](qreal) {
        return view ? PeopleServicesBoard(*view).serviceLines(m) : QList<V2Line>();
    };
    // With no line to show, the large empty state fills the block.
    const QString emptyTitle = m_view.t(QStringLiteral("sv_empty"));
    const QString emptyHint = m_view.t(QStringLiteral("sv_empty_hint"));
    // The texts are fetched beforehand and captured, while the view is checked again when the
    // empty state is built.
    list.emptyView = [view, m, emptyTitle, emptyHint](QSizeF size) -> V2Item * {
        if (!view)
            return new V2Item;
        V2Item *big = PeopleBlocks(*view).emptyBig(m, emptyTitle, emptyHint, psv::kMug);
        big->resize(size);
        return big;
    };
    V2Item *listBlock = m_blocks.block(m, std::move(list));

    PeopleBlocks::BlockArgs people;
    people.id = QStringLiteral("sv_people");
    people.title = m_view.t(QStringLiteral("sv_people"));
    people.icon = psv::kUserClock;
    people.count = p.people.size();
    people.empty = m_view.t(QStringLiteral("sv_empty_people"));
    people.emptyIcon = psv::kUserCheck;
    people.lines = [view, m](qreal) {
        return view ? PeopleServicesBoard(*view).peopleLines(m) : QList<V2Line>();
    };
    return m_blocks.grid(listBlock, m_blocks.side({{1, m_blocks.block(m, std::move(people))}}));
}

void PeopleServicesBoard::openService(const people_v2::ServiceRecord &item)
{
    // This helper captures the board, so it may be used only during this call. The sheet's own
    // builder below gets finished texts instead.
    const auto t = [this](const char *key) { return m_view.t(QLatin1String(key)); };
    const people_v2::ServiceFace &resp = item.resp;
    VaduV2Head head;
    head.person = psv::face(resp);
    head.kicker = t("sv_m_kicker") + QStringLiteral(" · ") + item.ref;
    head.title = item.title;
    head.webUrl = item.url;
    head.lines = {item.client};
    const QString &waiting = item.waiting;
    QString respName = resp.name;
    if (respName.isEmpty())
        respName = t("sv_no_resp");
    // The facts are fixed when the sheet opens: the elapsed time is worked out once here and does
    // not follow the pulse as the row's clock does. A waiting text takes its place, as in the row.
    const QList<PeopleBlocks::Fact> facts{
        {t("sv_m_due"), PeopleBlocks::fv(item.dueText, item.dueDate)},
        {t("sv_m_started"), PeopleBlocks::fv(item.started)},
        {t("sv_m_elapsed"),
         PeopleBlocks::fv(waiting.isEmpty() ? people_v2::elapsedText(item.startedTs, item.elapsed,
                                                                     m_view.nowSec())
                                            : waiting)},
        {t("sv_m_resp"), PeopleBlocks::fv(respName)},
    };
    const QString hint = m_view.label(QStringLiteral("not_started_hint"));
    // Everything is captured by value, with no reference to the board or the record, so the parts
    // can be built after this method has ended.
    m_blocks.info(std::move(head), [facts, waiting, hint](VaduModalKit &) {
        QList<VaduPart> parts{PeopleBlocks::facts(facts)};
        if (!waiting.isEmpty()) {
            // A part draws itself into the given box and returns the height it used. The hint
            // appears only for a service with a waiting text.
            parts.append([hint](QGraphicsItem *parent, QSizeF box) -> qreal {
                auto *frame = new V2Box(parent);
                frame->fill = QColor::fromRgba(psv::kHintFill);
                frame->border = QColor::fromRgba(psv::kHintRule);
                frame->borderWidth = 1;
                frame->radius = 12;
                frame->setObjectName(QStringLiteral("tv-pv2-sv-hint"));
                V2TextStyle style =
                    people_v2::style(16.8, QColor::fromRgba(people_colors::kSheetValue), 400);
                style.lineHeight = 1.6;
                auto *text = new PeopleParagraph(hint, style, 0, false, frame);
                text->setObjectName(QStringLiteral("tv-pv2-sv-hint-text"));
                text->setPos(16, 12);
                // The text must get its width before its height is read for the frame. A box 600
                // wide leaves 568 after 16 on each side; one narrower than 32 gives 0 rather than
                // a negative width.
                text->resize({std::max<qreal>(0, box.width() - 32), 0});
                frame->resize({box.width(), text->size().height() + 24});
                frame->setPos(0, 16);
                // The returned height includes the gap of 16 above the frame. A text 40 high makes
                // a frame of 64 and a part of 80.
                return 16 + frame->size().height();
            });
        }
        return parts;
    });
}

void PeopleServicesBoard::openSvPerson(const people_v2::ServicePerson &person)
{
    const auto t = [this](const char *key) { return m_view.t(QLatin1String(key)); };
    const QStringList &list = person.items;
    const qint64 late = person.late;
    VaduV2Head head;
    head.person = psv::face(person.face);
    head.kicker = t("sv_people");
    const QString &name = person.face.name;
    head.title = name.isEmpty() ? t("sv_no_resp") : name;
    QString info = m_view.fmt(QStringLiteral("sv_n_services"), qint64(list.size()));
    if (late >= 1)
        info += QStringLiteral(" · ") + m_view.fmt(QStringLiteral("sv_n_late"), late);
    head.lines = {info};
    // The records are copied out now, in the person's own order, so the sheet shows the services
    // as they were when it opened. An id with no record is left out.
    QList<people_v2::ServiceRecord> items;
    for (const QString &id : list) {
        if (const people_v2::ServiceRecord *item = m_view.services().service(id))
            items.append(*item);
    }
    QPointer<PeopleV2View> view(&m_view);
    const QString heading = t("sv_m_person_list");
    // The view is captured only to be handed to the openers; the rows themselves are built from
    // the copied records.
    m_blocks.info(std::move(head), [view, items, heading](VaduModalKit &) {
        QList<VaduPart> parts{PeopleBlocks::mh(heading)};
        for (const people_v2::ServiceRecord &item : items) {
            PeopleBlocks::ItemArgs line;
            line.trailing = item.dueText;
            line.title = item.title;
            const QString ref = item.ref;
            // The lead is a function that makes the item when called, so it captures its own copy
            // of the reference and not the loop's record.
            line.lead = [ref] {
                return people_v2::line(ref, 15, QColor::fromRgba(psv::kRefInk), 900);
            };
            line.edge = stateColor(item.state);
            // The service's sheet takes the person sheet's place.
            line.onTap = people_v2::opener(view, &PeopleServicesBoard::openService, item);
            parts.append(PeopleBlocks::mitem(std::move(line)));
        }
        return parts;
    });
}
