/*
 * Builds an OperationsPage from the operations board's JSON map, including the short texts and
 * counts derived from it. OperationsPage::fromJson takes some members from the map itself and
 * others from its nested `data`, and turns each domain into an OperationsDomain through domainOf.
 * That in turn reads people, chart, task groups and items, while OperationsItem::fromJson calls
 * the small rules for overtime tags, days and surplus counts. Most domains also yield an overview
 * card and a slide. The functions hold no changing state, and missing input ends in defaults.
 */
#include "kits/tv_boards/model/operations_page.h"
#include "core/json_fields.h"

#include "kits/tv_boards/model/board_texts.h"
#include "kits/tv_boards/model/board_values.h"

#include <algorithm>
#include <cmath>

namespace tvb_operations_page {

QList<tvb::OperationsPerson> peopleOf(const kjson::Value *list)
{
    QList<tvb::OperationsPerson> people;
    // Filled by position: avatar, name, reason. The same reader serves a domain's absent people
    // and an item's participants.
    for (const kjson::Object &person : kjson::objects(list))
        people.append({kjson::textOrJson(kjson::at(person, "avatar")),
                       kjson::textOrJson(kjson::at(person, "name")),
                       kjson::textOrJson(kjson::at(person, "reason"))});
    return people;
}

qint64 truncated(double value)
{
    // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    return qint64(std::trunc(value));
}

tvb::OperationsChart chartOf(const kjson::Object &chart)
{
    static constexpr auto kOperationsChartFields =
        std::tuple{kfield::anyText(&tvb::OperationsChart::net, "net"),
                   kfield::anyText(&tvb::OperationsChart::netLabel, "net_label"),
                   kfield::anyText(&tvb::OperationsChart::outflow, "outflow"),
                   kfield::anyText(&tvb::OperationsChart::outflowLabel, "outflow_label"),
                   kfield::anyText(&tvb::OperationsChart::inflow, "inflow"),
                   kfield::anyText(&tvb::OperationsChart::inflowLabel, "inflow_label"),
                   kfield::real(&tvb::OperationsChart::netValue, "net_value"),
                   kfield::real(&tvb::OperationsChart::outflowValue, "outflow_value"),
                   kfield::real(&tvb::OperationsChart::inflowValue, "inflow_value")};
    tvb::OperationsChart c = kfield::read<tvb::OperationsChart>(chart, kOperationsChartFields);
    // The scale is never below 1, so it can be divided by: a missing one reads as 0 and becomes 1,
    // 0.5 becomes 1, and 2500 stays.
    c.scale = std::max(1.0, kjson::real(kjson::at(chart, "scale")));
    return c;
}

tvb::OperationsDomain domainOf(const kjson::Object &domain)
{
    static constexpr auto kOperationsDomainFields =
        std::tuple{kfield::anyText(&tvb::OperationsDomain::id, "id"),
                   kfield::anyText(&tvb::OperationsDomain::label, "label"),
                   kfield::anyText(&tvb::OperationsDomain::sub, "sub"),
                   kfield::anyText(&tvb::OperationsDomain::value, "value"),
                   kfield::anyText(&tvb::OperationsDomain::metric, "metric"),
                   kfield::anyText(&tvb::OperationsDomain::icon, "icon"),
                   kfield::anyText(&tvb::OperationsDomain::color, "color")};
    tvb::OperationsDomain d = kfield::read<tvb::OperationsDomain>(domain, kOperationsDomainFields);
    for (const kjson::Object &tile : kjson::objects(kjson::at(domain, "summary")))
        d.summary.append({kjson::textOrJson(kjson::at(tile, "key")),
                          kjson::textOrJson(kjson::at(tile, "value")),
                          kjson::textOrJson(kjson::at(tile, "label"))});
    d.items.append(kfield::listOf<tvb::OperationsItem>(kjson::at(domain, "items")));
    for (const kjson::Object &group : kjson::objects(kjson::at(domain, "task_groups"))) {
        static constexpr auto kTaskGroupFields =
            std::tuple{kfield::anyText(&tvb::OperationsTaskGroup::icon, "icon"),
                       kfield::anyText(&tvb::OperationsTaskGroup::label, "label")};
        tvb::OperationsTaskGroup g =
            kfield::read<tvb::OperationsTaskGroup>(group, kTaskGroupFields);
        // Filled by position: avatar and title as texts, then the open, today and overdue figures
        // as numbers. Swapping two figures would compile and show the wrong ones.
        for (const kjson::Object &entry : kjson::objects(kjson::at(group, "items")))
            g.entries.append({kjson::textOrJson(kjson::at(entry, "avatar")),
                              kjson::textOrJson(kjson::at(entry, "title")),
                              kjson::real(kjson::at(entry, "open")),
                              kjson::real(kjson::at(entry, "today")),
                              kjson::real(kjson::at(entry, "overdue"))});
        d.taskGroups.append(g);
    }
    d.absent = peopleOf(kjson::at(domain, "absent"));
    // A domain without a chart goes through chartOf with an empty map, which leaves its scale at 1
    // instead of 0.
    d.chart = chartOf(kjson::object(kjson::at(domain, "chart")));
    return d;
}

/// An overview card's status: "active" for a number above 0, a text that reads as one, or a
/// text holding a digit 1 to 9; "idle" otherwise.
QString overviewStatus(const kjson::Value *value)
{
    // Numbers are decided here and never reach the digit search below, so 0 and negative numbers
    // are idle.
    if (value && value->is_number())
        return kjson::real(value) > 0 ? QStringLiteral("active") : QStringLiteral("idle");
    if (value && value->is_string()) {
        const QString text = kjson::textOrJson(value);
        bool ok = false;
        const double number = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(number) && number > 0)
            return QStringLiteral("active");
        // Catches formatted amounts that do not parse as a number: "R$ 1.250,00" is active through
        // its first digit, while "R$ 0,00" holds zeros only and stays idle.
        for (const QChar c : text) {
            if (c >= u'1' && c <= u'9')
                return QStringLiteral("active");
        }
    }
    // Reached by a missing value, null, booleans, lists and maps, as well as by texts without a
    // digit from 1 to 9.
    return QStringLiteral("idle");
}

} // namespace tvb_operations_page

namespace tvop = tvb_operations_page;

qint64 tvb::operations::slideMs(const kjson::Object &board)
{
    const std::optional<double> value = kjson::number(kjson::at(board, "slide_ms"));
    // Only a value that does not read as a number gets the default. A readable 0 goes on to the
    // clamp and gives 3000, not 7000.
    if (!value)
        return 7'000;
    // The inner clamp works on the double, because converting one outside the range of qint64 is
    // undefined. The outer one sets the real limits: 4500.9 gives 4500 and 90000 gives 60000.
    return std::clamp<qint64>(qint64(std::clamp(std::trunc(*value), -1e15, 1e15)), 3'000, 60'000);
}

QString tvb::operations::overtimeDay(const QString &date)
{
    // Cuts the month and day out of a YYYY-MM-DD text and joins them as MM/DD; a time after the
    // day is ignored. Padding to ten characters first makes the result five characters long for
    // short input too, so an empty date gives five blanks.
    return date.leftJustified(10, QLatin1Char(' '))
        .mid(5, 5)
        .replace(QLatin1Char('-'), QLatin1Char('/'));
}

QString tvb::operations::overtimeDuration(double minutes)
{
    // The total is rounded before it is split, so 59.6 minutes become 60 and read "1h00", never
    // "0h60". Negative and non-finite input counts as 0.
    const qint64 whole = std::isfinite(minutes) ? std::max<qint64>(0, std::llround(minutes)) : 0;
    // The minutes are padded to two digits: 125 gives "2h05" and 0 gives "0h00".
    return QString::number(whole / 60) + QLatin1Char('h') +
           QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QList<tvb::operations::DayMark> tvb::operations::overtimeTags(const kjson::Object &item)
{
    QList<DayMark> tags;
    qsizetype dropped = 0;
    // Adds the last `keep` entries of one list and counts the earlier ones in `dropped`, which
    // both calls share. The list is not sorted, so which entries stay depends on its order.
    const auto add = [&](const char *key, qsizetype keep, DayMark::Kind kind, const char *mark) {
        const QList<kjson::Object> entries = kjson::objects(kjson::at(item, key));
        // With six entries and `keep` 4 this starts at index 2 and drops two; with three entries
        // it starts at 0 and drops none.
        const qsizetype from = std::max<qsizetype>(0, entries.size() - keep);
        dropped += from;
        for (qsizetype i = from; i < entries.size(); ++i)
            tags.append({QString::fromUtf8(mark) +
                             overtimeDay(kjson::textOrJson(kjson::at(entries[i], "date"))) +
                             QLatin1Char(' ') +
                             overtimeDuration(kjson::real(kjson::at(entries[i], "minutes"))),
                         kind});
    };
    // The calls set the order of the tags: done days, then pending ones. The "+n" tag must come
    // after both, when `dropped` is complete. Six daily and four pending entries give 4 + 3 tags
    // and "+3", and eight tags are the most an item can have.
    add("daily", 4, DayMark::Kind::Done, "\u2713 ");
    add("pending", 3, DayMark::Kind::Pending, "! ");
    if (dropped > 0)
        tags.append({QLatin1Char('+') + QString::number(dropped), DayMark::Kind::More});
    return tags;
}

qint64 tvb::operations::remainingSurplus(const kjson::Object &item)
{
    const kjson::Value *list = kjson::at(item, "remaining");
    const qint64 listed = list && list->is_array() ? qint64(list->as_array().size()) : 0;
    const qint64 total = tvop::truncated(kjson::real(kjson::at(item, "remaining_count")));
    // A `remaining_count` of 9 with five listed steps leaves 4. A count that is missing or smaller
    // than the list gives 0 instead of a negative number, and without a list the whole count is
    // surplus.
    return std::max<qint64>(0, total - listed);
}

double tvb::operations::departmentScale(const QList<kjson::Object> &domains)
{
    for (const kjson::Object &domain : domains) {
        if (kjson::textOrJson(kjson::at(domain, "id")) != u"finance-month")
            continue;
        const kjson::Object chart = kjson::object(kjson::at(domain, "chart"));
        // The first "finance-month" domain decides, and the search ends there even if its chart
        // has no scale. The result is at least 1, the same as when no such domain exists.
        return std::max(1.0, kjson::real(kjson::at(chart, "department_scale")));
    }
    return 1;
}

QString tvb::operations::eventDay(const kjson::Object &event)
{
    const QString label = kjson::textOrJson(kjson::at(event, "day_label"));
    // A label from the board wins over the start date and is used unchanged.
    if (!label.isEmpty())
        return label;
    // The same cut as in overtimeDay: a YYYY-MM-DD start gives MM/DD. With neither label nor start
    // the result is five blanks, not an empty text.
    const QString start =
        kjson::textOrJson(kjson::at(event, "start")).leftJustified(10, QLatin1Char(' '));
    return start.mid(5, 5).replace(QLatin1Char('-'), QLatin1Char('/'));
}

tvb::OperationsItem tvb::OperationsItem::fromJson(const kjson::Object &item)
{
    // One item type serves all domains, so an item usually fills only some of these fields and the
    // rest keep their empty or zero reading.
    static constexpr auto kFields = std::tuple{
        kfield::anyText(&tvb::OperationsItem::status, "status"),
        kfield::anyText(&tvb::OperationsItem::title, "title"),
        kfield::anyText(&tvb::OperationsItem::meta, "meta"),
        kfield::anyText(&tvb::OperationsItem::detail, "detail"),
        kfield::anyText(&tvb::OperationsItem::avatar, "avatar"),
        kfield::isTrue(&tvb::OperationsItem::overdue, "overdue"),
        kfield::anyText(&tvb::OperationsItem::stateLabel, "state_label"),
        kfield::anyText(&tvb::OperationsItem::stateKey, "state_key"),
        kfield::anyText(&tvb::OperationsItem::inTime, "in_time"),
        kfield::anyText(&tvb::OperationsItem::outTime, "out_time"),
        kfield::anyText(&tvb::OperationsItem::share, "share"),
        kfield::anyText(&tvb::OperationsItem::department, "department"),
        kfield::anyText(&tvb::OperationsItem::calls, "calls"),
        kfield::anyText(&tvb::OperationsItem::tokens, "tokens"),
        kfield::anyText(&tvb::OperationsItem::cost, "cost"),
        kfield::anyText(&tvb::OperationsItem::statusKey, "status_key"),
        kfield::anyText(&tvb::OperationsItem::pending, "pending"),
        kfield::anyText(&tvb::OperationsItem::outflow, "outflow"),
        kfield::anyText(&tvb::OperationsItem::inflow, "inflow"),
        kfield::anyText(&tvb::OperationsItem::net, "net"),
        kfield::anyText(&tvb::OperationsItem::netLabel, "net_label"),
        kfield::anyText(&tvb::OperationsItem::departmentColor, "department_color"),
        kfield::isTrue(&tvb::OperationsItem::municipal, "is_municipal"),
        kfield::anyText(&tvb::OperationsItem::origin, "origin"),
        kfield::anyText(&tvb::OperationsItem::requester, "requester"),
        kfield::anyText(&tvb::OperationsItem::requesterAvatar, "requester_avatar"),
        kfield::anyText(&tvb::OperationsItem::forecast, "forecast"),
        kfield::anyText(&tvb::OperationsItem::author, "author"),
        kfield::anyText(&tvb::OperationsItem::authorAvatar, "author_avatar"),
        kfield::real(&tvb::OperationsItem::outflowValue, "outflow_value"),
        kfield::real(&tvb::OperationsItem::inflowValue, "inflow_value"),
        kfield::real(&tvb::OperationsItem::netValue, "net_value"),
        kfield::rule(&tvb::OperationsItem::participants, "participants", tvop::peopleOf)};
    tvb::OperationsItem r = kfield::read<tvb::OperationsItem>(item, kFields);
    if (const kjson::Array *steps = kjson::arr(kjson::at(item, "remaining")))
        for (const kjson::Value &step : *steps)
            r.remaining.append(kjson::textOrJson(&step));
    // Counts the steps from the item's map, not from `remaining`, so it does not depend on the
    // loop above.
    r.remainingMore = operations::remainingSurplus(item);
    r.rank = tvop::truncated(kjson::real(kjson::at(item, "rank")));
    r.pendingCount = tvop::truncated(kjson::real(kjson::at(item, "pending_count")));
    r.days = operations::overtimeTags(item);
    // Computed for each item, whatever its domain. One without a date holds five blanks here, so
    // isEmpty() does not tell that the day is missing.
    r.day = operations::eventDay(item);
    return r;
}

const tvb::OperationsDomain *tvb::OperationsPage::domain(QLatin1String id) const
{
    // The first match wins if an id occurs twice. The result points into `domains`, so it holds
    // only while this page exists and that list is unchanged.
    for (const OperationsDomain &each : domains) {
        if (each.id == id)
            return &each;
    }
    return nullptr;
}

tvb::OperationsPage tvb::OperationsPage::fromJson(const kjson::Object &map)
{
    static constexpr auto kCenterFields =
        std::tuple{kfield::anyText(&OperationsPage::logo, "logo"),
                   kfield::anyText(&OperationsPage::centerLabel, "label"),
                   kfield::anyText(&OperationsPage::centerSub, "sub")};
    OperationsPage page;
    // The center, language, domains and labels lie inside `data`, while `updated`, `slide_ms`,
    // `os` and `copy` are read from the outer map.
    const kjson::Object data = kjson::object(kjson::at(map, "data"));
    kfield::fill(kjson::object(kjson::at(data, "center")), kCenterFields, page);
    page.lang = kjson::textOrJson(kjson::at(data, "lang"));
    page.updated = kjson::textOrJson(kjson::at(map, "updated"));
    page.slideMs = operations::slideMs(map);
    for (const kjson::Object &order : kjson::objects(kjson::at(map, "os"))) {
        // Must run before the append below, since the empty list is what marks the first order.
        // `newestOs` is thus the first entry's creation text and relies on the list starting with
        // the newest order.
        if (page.orders.isEmpty())
            page.newestOs = kjson::textOrJson(kjson::at(order, "created_at"));
        page.orders.append({kjson::textOrJson(kjson::at(order, "ref")),
                            kjson::textOrJson(kjson::at(order, "title")),
                            kjson::textOrJson(kjson::at(order, "dept")),
                            kjson::textOrJson(kjson::at(order, "time"))});
    }
    const QList<kjson::Object> domains = kjson::objects(kjson::at(data, "domains"));
    page.departmentScale = operations::departmentScale(domains);
    for (const kjson::Object &each : domains) {
        OperationsDomain domain = tvop::domainOf(each);
        // These two domains are kept in `domains` but get neither card nor slide. Five domains
        // including both give three cards and three slides.
        if (domain.id != u"calendar" && domain.id != u"announcements") {
            OperationsItem card;
            card.title = domain.label;
            card.meta = domain.value + QStringLiteral(" · ") + domain.metric;
            // Takes the raw value, not the text in `domain.value`, because overviewStatus treats a
            // JSON number differently from a text.
            card.status = tvop::overviewStatus(kjson::at(each, "value"));
            card.domainIcon = domain.icon;
            card.domainColor = domain.color;
            page.overview.append(card);
            // Card and slide are appended together, so the same index in `overview` and `slides`
            // means the same domain. The copy must be made before the move below, which gives up
            // the contents of `domain`.
            page.slides.append(domain);
        }
        page.domains.append(std::move(domain));
    }
    page.copy = boardTexts(kjson::at(map, "copy"));
    page.labels = boardTexts(kjson::at(data, "labels"));
    return page;
}
