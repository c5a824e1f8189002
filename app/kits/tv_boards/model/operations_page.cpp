#include "kits/tv_boards/model/operations_page.h"

#include "kits/tv_boards/model/board_texts.h"
#include "kits/tv_boards/model/board_values.h"

#include <algorithm>
#include <cmath>

namespace tvb_operations_page {

QList<tvb::OperationsPerson> peopleOf(const kjson::Value *list)
{
    QList<tvb::OperationsPerson> people;
    for (const kjson::Object &person : kjson::objects(list))
        people.append({tvb::s(kjson::at(person, "avatar")), tvb::s(kjson::at(person, "name")),
                       tvb::s(kjson::at(person, "reason"))});
    return people;
}

qint64 truncated(double value)
{
    return qint64(std::trunc(value));
}

tvb::OperationsChart chartOf(const kjson::Object &chart)
{
    tvb::OperationsChart c;
    c.net = tvb::s(kjson::at(chart, "net"));
    c.netLabel = tvb::s(kjson::at(chart, "net_label"));
    c.outflow = tvb::s(kjson::at(chart, "outflow"));
    c.outflowLabel = tvb::s(kjson::at(chart, "outflow_label"));
    c.inflow = tvb::s(kjson::at(chart, "inflow"));
    c.inflowLabel = tvb::s(kjson::at(chart, "inflow_label"));
    c.netValue = tvb::num0(kjson::at(chart, "net_value"));
    c.outflowValue = tvb::num0(kjson::at(chart, "outflow_value"));
    c.inflowValue = tvb::num0(kjson::at(chart, "inflow_value"));
    c.scale = std::max(1.0, tvb::num0(kjson::at(chart, "scale")));
    return c;
}

tvb::OperationsDomain domainOf(const kjson::Object &domain)
{
    tvb::OperationsDomain d;
    d.id = tvb::s(kjson::at(domain, "id"));
    d.label = tvb::s(kjson::at(domain, "label"));
    d.sub = tvb::s(kjson::at(domain, "sub"));
    d.value = tvb::s(kjson::at(domain, "value"));
    d.metric = tvb::s(kjson::at(domain, "metric"));
    d.icon = tvb::s(kjson::at(domain, "icon"));
    d.color = tvb::s(kjson::at(domain, "color"));
    for (const kjson::Object &tile : kjson::objects(kjson::at(domain, "summary")))
        d.summary.append({tvb::s(kjson::at(tile, "key")), tvb::s(kjson::at(tile, "value")),
                          tvb::s(kjson::at(tile, "label"))});
    for (const kjson::Object &item : kjson::objects(kjson::at(domain, "items")))
        d.items.append(tvb::OperationsItem::fromJson(item));
    for (const kjson::Object &group : kjson::objects(kjson::at(domain, "task_groups"))) {
        tvb::OperationsTaskGroup g;
        g.icon = tvb::s(kjson::at(group, "icon"));
        g.label = tvb::s(kjson::at(group, "label"));
        for (const kjson::Object &entry : kjson::objects(kjson::at(group, "items")))
            g.entries.append({tvb::s(kjson::at(entry, "avatar")), tvb::s(kjson::at(entry, "title")),
                              tvb::num0(kjson::at(entry, "open")),
                              tvb::num0(kjson::at(entry, "today")),
                              tvb::num0(kjson::at(entry, "overdue"))});
        d.taskGroups.append(g);
    }
    d.absent = peopleOf(kjson::at(domain, "absent"));
    d.chart = chartOf(kjson::object(kjson::at(domain, "chart")));
    return d;
}

} // namespace tvb_operations_page

namespace tvop = tvb_operations_page;

qint64 tvb::operations::slideMs(const kjson::Object &board)
{
    const std::optional<double> value = kjson::number(kjson::at(board, "slide_ms"));
    if (!value)
        return 7'000;
    return std::clamp<qint64>(qint64(std::clamp(std::trunc(*value), -1e15, 1e15)), 3'000, 60'000);
}

QString tvb::operations::overviewStatus(const kjson::Value *value)
{
    if (value && value->is_number())
        return tvb::num0(value) > 0 ? QStringLiteral("active") : QStringLiteral("idle");
    if (value && value->is_string()) {
        const QString text = tvb::s(value);
        bool ok = false;
        const double number = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(number) && number > 0)
            return QStringLiteral("active");
        for (const QChar c : text) {
            if (c >= u'1' && c <= u'9')
                return QStringLiteral("active");
        }
    }
    return QStringLiteral("idle");
}

QString tvb::operations::overtimeDay(const QString &date)
{
    return date.leftJustified(10, QLatin1Char(' '))
        .mid(5, 5)
        .replace(QLatin1Char('-'), QLatin1Char('/'));
}

QString tvb::operations::overtimeDuration(double minutes)
{
    const qint64 whole = std::isfinite(minutes) ? std::max<qint64>(0, std::llround(minutes)) : 0;
    return QString::number(whole / 60) + QLatin1Char('h') +
           QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QList<tvb::operations::DayMark> tvb::operations::overtimeTags(const kjson::Object &item)
{
    QList<DayMark> tags;
    qsizetype dropped = 0;
    const auto add = [&](const char *key, qsizetype keep, DayMark::Kind kind, const char *mark) {
        const QList<kjson::Object> entries = kjson::objects(kjson::at(item, key));
        const qsizetype from = std::max<qsizetype>(0, entries.size() - keep);
        dropped += from;
        for (qsizetype i = from; i < entries.size(); ++i)
            tags.append({QString::fromUtf8(mark) +
                             overtimeDay(tvb::s(kjson::at(entries[i], "date"))) + QLatin1Char(' ') +
                             overtimeDuration(tvb::num0(kjson::at(entries[i], "minutes"))),
                         kind});
    };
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
    const qint64 total = tvop::truncated(tvb::num0(kjson::at(item, "remaining_count")));
    return std::max<qint64>(0, total - listed);
}

double tvb::operations::departmentScale(const QList<kjson::Object> &domains)
{
    for (const kjson::Object &domain : domains) {
        if (tvb::s(kjson::at(domain, "id")) != u"finance-month")
            continue;
        const kjson::Object chart = kjson::object(kjson::at(domain, "chart"));
        return std::max(1.0, tvb::num0(kjson::at(chart, "department_scale")));
    }
    return 1;
}

QString tvb::operations::eventDay(const kjson::Object &event)
{
    const QString label = tvb::s(kjson::at(event, "day_label"));
    if (!label.isEmpty())
        return label;
    const QString start = tvb::s(kjson::at(event, "start")).leftJustified(10, QLatin1Char(' '));
    return start.mid(5, 5).replace(QLatin1Char('-'), QLatin1Char('/'));
}

tvb::OperationsItem tvb::OperationsItem::fromJson(const kjson::Object &item)
{
    OperationsItem r;
    r.status = s(kjson::at(item, "status"));
    r.title = s(kjson::at(item, "title"));
    r.meta = s(kjson::at(item, "meta"));
    r.detail = s(kjson::at(item, "detail"));
    r.avatar = s(kjson::at(item, "avatar"));
    r.overdue = kjson::isTrue(kjson::at(item, "overdue"));
    r.stateLabel = s(kjson::at(item, "state_label"));
    r.stateKey = s(kjson::at(item, "state_key"));
    if (const kjson::Array *steps = kjson::arr(kjson::at(item, "remaining")))
        for (const kjson::Value &step : *steps)
            r.remaining.append(s(&step));
    r.remainingMore = operations::remainingSurplus(item);
    r.inTime = s(kjson::at(item, "in_time"));
    r.outTime = s(kjson::at(item, "out_time"));
    r.rank = tvop::truncated(num0(kjson::at(item, "rank")));
    r.share = s(kjson::at(item, "share"));
    r.department = s(kjson::at(item, "department"));
    r.calls = s(kjson::at(item, "calls"));
    r.tokens = s(kjson::at(item, "tokens"));
    r.cost = s(kjson::at(item, "cost"));
    r.statusKey = s(kjson::at(item, "status_key"));
    r.pendingCount = tvop::truncated(num0(kjson::at(item, "pending_count")));
    r.days = operations::overtimeTags(item);
    r.pending = s(kjson::at(item, "pending"));
    r.outflow = s(kjson::at(item, "outflow"));
    r.inflow = s(kjson::at(item, "inflow"));
    r.net = s(kjson::at(item, "net"));
    r.netLabel = s(kjson::at(item, "net_label"));
    r.outflowValue = num0(kjson::at(item, "outflow_value"));
    r.inflowValue = num0(kjson::at(item, "inflow_value"));
    r.netValue = num0(kjson::at(item, "net_value"));
    r.departmentColor = s(kjson::at(item, "department_color"));
    r.municipal = kjson::isTrue(kjson::at(item, "is_municipal"));
    r.origin = s(kjson::at(item, "origin"));
    r.participants = tvop::peopleOf(kjson::at(item, "participants"));
    r.requester = s(kjson::at(item, "requester"));
    r.requesterAvatar = s(kjson::at(item, "requester_avatar"));
    r.forecast = s(kjson::at(item, "forecast"));
    r.author = s(kjson::at(item, "author"));
    r.authorAvatar = s(kjson::at(item, "author_avatar"));
    r.day = operations::eventDay(item);
    return r;
}

const tvb::OperationsDomain *tvb::OperationsPage::domain(QLatin1String id) const
{
    for (const OperationsDomain &each : domains) {
        if (each.id == id)
            return &each;
    }
    return nullptr;
}

tvb::OperationsPage tvb::OperationsPage::fromJson(const kjson::Object &map)
{
    OperationsPage page;
    const kjson::Object data = kjson::object(kjson::at(map, "data"));
    const kjson::Object center = kjson::object(kjson::at(data, "center"));
    page.logo = s(kjson::at(center, "logo"));
    page.centerLabel = s(kjson::at(center, "label"));
    page.centerSub = s(kjson::at(center, "sub"));
    page.lang = s(kjson::at(data, "lang"));
    page.updated = s(kjson::at(map, "updated"));
    page.slideMs = operations::slideMs(map);
    for (const kjson::Object &order : kjson::objects(kjson::at(map, "os"))) {
        if (page.orders.isEmpty())
            page.newestOs = s(kjson::at(order, "created_at"));
        page.orders.append({s(kjson::at(order, "ref")), s(kjson::at(order, "title")),
                            s(kjson::at(order, "dept")), s(kjson::at(order, "time"))});
    }
    const QList<kjson::Object> domains = kjson::objects(kjson::at(data, "domains"));
    page.departmentScale = operations::departmentScale(domains);
    for (const kjson::Object &each : domains) {
        OperationsDomain domain = tvop::domainOf(each);
        if (domain.id != u"calendar" && domain.id != u"announcements") {
            OperationsItem card;
            card.title = domain.label;
            card.meta = domain.value + QStringLiteral(" · ") + domain.metric;
            card.status = operations::overviewStatus(kjson::at(each, "value"));
            card.domainIcon = domain.icon;
            card.domainColor = domain.color;
            page.overview.append(card);
            page.slides.append(domain);
        }
        page.domains.append(std::move(domain));
    }
    page.copy = boardTexts(kjson::at(map, "copy"));
    page.labels = boardTexts(kjson::at(data, "labels"));
    return page;
}
