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
        people.append({kjson::textOrJson(kjson::at(person, "avatar")),
                       kjson::textOrJson(kjson::at(person, "name")),
                       kjson::textOrJson(kjson::at(person, "reason"))});
    return people;
}

qint64 truncated(double value)
{
    return qint64(std::trunc(value));
}

tvb::OperationsChart chartOf(const kjson::Object &chart)
{
    tvb::OperationsChart c;
    c.net = kjson::textOrJson(kjson::at(chart, "net"));
    c.netLabel = kjson::textOrJson(kjson::at(chart, "net_label"));
    c.outflow = kjson::textOrJson(kjson::at(chart, "outflow"));
    c.outflowLabel = kjson::textOrJson(kjson::at(chart, "outflow_label"));
    c.inflow = kjson::textOrJson(kjson::at(chart, "inflow"));
    c.inflowLabel = kjson::textOrJson(kjson::at(chart, "inflow_label"));
    c.netValue = tvb::num0(kjson::at(chart, "net_value"));
    c.outflowValue = tvb::num0(kjson::at(chart, "outflow_value"));
    c.inflowValue = tvb::num0(kjson::at(chart, "inflow_value"));
    c.scale = std::max(1.0, tvb::num0(kjson::at(chart, "scale")));
    return c;
}

tvb::OperationsDomain domainOf(const kjson::Object &domain)
{
    tvb::OperationsDomain d;
    d.id = kjson::textOrJson(kjson::at(domain, "id"));
    d.label = kjson::textOrJson(kjson::at(domain, "label"));
    d.sub = kjson::textOrJson(kjson::at(domain, "sub"));
    d.value = kjson::textOrJson(kjson::at(domain, "value"));
    d.metric = kjson::textOrJson(kjson::at(domain, "metric"));
    d.icon = kjson::textOrJson(kjson::at(domain, "icon"));
    d.color = kjson::textOrJson(kjson::at(domain, "color"));
    for (const kjson::Object &tile : kjson::objects(kjson::at(domain, "summary")))
        d.summary.append({kjson::textOrJson(kjson::at(tile, "key")),
                          kjson::textOrJson(kjson::at(tile, "value")),
                          kjson::textOrJson(kjson::at(tile, "label"))});
    for (const kjson::Object &item : kjson::objects(kjson::at(domain, "items")))
        d.items.append(tvb::OperationsItem::fromJson(item));
    for (const kjson::Object &group : kjson::objects(kjson::at(domain, "task_groups"))) {
        tvb::OperationsTaskGroup g;
        g.icon = kjson::textOrJson(kjson::at(group, "icon"));
        g.label = kjson::textOrJson(kjson::at(group, "label"));
        for (const kjson::Object &entry : kjson::objects(kjson::at(group, "items")))
            g.entries.append(
                {kjson::textOrJson(kjson::at(entry, "avatar")),
                 kjson::textOrJson(kjson::at(entry, "title")), tvb::num0(kjson::at(entry, "open")),
                 tvb::num0(kjson::at(entry, "today")), tvb::num0(kjson::at(entry, "overdue"))});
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
        const QString text = kjson::textOrJson(value);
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
                             overtimeDay(kjson::textOrJson(kjson::at(entries[i], "date"))) +
                             QLatin1Char(' ') +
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
        if (kjson::textOrJson(kjson::at(domain, "id")) != u"finance-month")
            continue;
        const kjson::Object chart = kjson::object(kjson::at(domain, "chart"));
        return std::max(1.0, tvb::num0(kjson::at(chart, "department_scale")));
    }
    return 1;
}

QString tvb::operations::eventDay(const kjson::Object &event)
{
    const QString label = kjson::textOrJson(kjson::at(event, "day_label"));
    if (!label.isEmpty())
        return label;
    const QString start =
        kjson::textOrJson(kjson::at(event, "start")).leftJustified(10, QLatin1Char(' '));
    return start.mid(5, 5).replace(QLatin1Char('-'), QLatin1Char('/'));
}

tvb::OperationsItem tvb::OperationsItem::fromJson(const kjson::Object &item)
{
    OperationsItem r;
    r.status = kjson::textOrJson(kjson::at(item, "status"));
    r.title = kjson::textOrJson(kjson::at(item, "title"));
    r.meta = kjson::textOrJson(kjson::at(item, "meta"));
    r.detail = kjson::textOrJson(kjson::at(item, "detail"));
    r.avatar = kjson::textOrJson(kjson::at(item, "avatar"));
    r.overdue = kjson::isTrue(kjson::at(item, "overdue"));
    r.stateLabel = kjson::textOrJson(kjson::at(item, "state_label"));
    r.stateKey = kjson::textOrJson(kjson::at(item, "state_key"));
    if (const kjson::Array *steps = kjson::arr(kjson::at(item, "remaining")))
        for (const kjson::Value &step : *steps)
            r.remaining.append(kjson::textOrJson(&step));
    r.remainingMore = operations::remainingSurplus(item);
    r.inTime = kjson::textOrJson(kjson::at(item, "in_time"));
    r.outTime = kjson::textOrJson(kjson::at(item, "out_time"));
    r.rank = tvop::truncated(num0(kjson::at(item, "rank")));
    r.share = kjson::textOrJson(kjson::at(item, "share"));
    r.department = kjson::textOrJson(kjson::at(item, "department"));
    r.calls = kjson::textOrJson(kjson::at(item, "calls"));
    r.tokens = kjson::textOrJson(kjson::at(item, "tokens"));
    r.cost = kjson::textOrJson(kjson::at(item, "cost"));
    r.statusKey = kjson::textOrJson(kjson::at(item, "status_key"));
    r.pendingCount = tvop::truncated(num0(kjson::at(item, "pending_count")));
    r.days = operations::overtimeTags(item);
    r.pending = kjson::textOrJson(kjson::at(item, "pending"));
    r.outflow = kjson::textOrJson(kjson::at(item, "outflow"));
    r.inflow = kjson::textOrJson(kjson::at(item, "inflow"));
    r.net = kjson::textOrJson(kjson::at(item, "net"));
    r.netLabel = kjson::textOrJson(kjson::at(item, "net_label"));
    r.outflowValue = num0(kjson::at(item, "outflow_value"));
    r.inflowValue = num0(kjson::at(item, "inflow_value"));
    r.netValue = num0(kjson::at(item, "net_value"));
    r.departmentColor = kjson::textOrJson(kjson::at(item, "department_color"));
    r.municipal = kjson::isTrue(kjson::at(item, "is_municipal"));
    r.origin = kjson::textOrJson(kjson::at(item, "origin"));
    r.participants = tvop::peopleOf(kjson::at(item, "participants"));
    r.requester = kjson::textOrJson(kjson::at(item, "requester"));
    r.requesterAvatar = kjson::textOrJson(kjson::at(item, "requester_avatar"));
    r.forecast = kjson::textOrJson(kjson::at(item, "forecast"));
    r.author = kjson::textOrJson(kjson::at(item, "author"));
    r.authorAvatar = kjson::textOrJson(kjson::at(item, "author_avatar"));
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
    page.logo = kjson::textOrJson(kjson::at(center, "logo"));
    page.centerLabel = kjson::textOrJson(kjson::at(center, "label"));
    page.centerSub = kjson::textOrJson(kjson::at(center, "sub"));
    page.lang = kjson::textOrJson(kjson::at(data, "lang"));
    page.updated = kjson::textOrJson(kjson::at(map, "updated"));
    page.slideMs = operations::slideMs(map);
    for (const kjson::Object &order : kjson::objects(kjson::at(map, "os"))) {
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
