#include "screens/automation_finance/model/dx_finance_page.h"

#include "core/json_read.h"

#include <QUrl>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace dx_finance_page {

using namespace area::automation_finance;

/// The longest id part of an invoice's file name.
constexpr int kFileIdMax = 64;
constexpr quint32 kUnknownArgb = 0xFF64748B;

QString text(const kjson::Object &object, std::string_view key)
{
    return dxfText(kjson::at(object, key));
}

kjson::Object mapOf(const kjson::Object &object, std::string_view key)
{
    return kjson::object(kjson::at(object, key));
}

} // namespace dx_finance_page

QString area::automation_finance::dxfText(const kjson::Value *value)
{
    return kjson::str(value);
}

double area::automation_finance::dxfNumber(const kjson::Value *value)
{
    bool ok = false;
    const double out = dxfText(value).trimmed().toDouble(&ok);
    return ok && std::isfinite(out) ? out : 0.0;
}

qint64 area::automation_finance::dxfWhole(const kjson::Value *value)
{
    bool ok = false;
    const qint64 out = dxfText(value).trimmed().toLongLong(&ok);
    return ok ? out : 0;
}

QColor area::automation_finance::dxfHex(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    bool ok = false;
    const quint64 parsed = digits.toULongLong(&ok, 16);
    const quint32 argb = ok ? quint32(parsed & 0xFFFFFFFFu) : dx_finance_page::kUnknownArgb;
    return QColor::fromRgba(argb);
}

QColor area::automation_finance::dxfHex(const kjson::Value *value)
{
    return dxfHex(dxfText(value));
}

int area::automation_finance::dxfGridColumns(double width, int maxCols, double minCellWidth)
{
    const int fits = minCellWidth > 0 ? int(std::floor(width / minCellWidth)) : maxCols;
    return std::clamp(fits, 1, std::max(1, maxCols));
}

double area::automation_finance::dxfGridCellWidth(double width, int columns)
{
    const int n = std::max(1, columns);
    return (width - (n - 1)) / n;
}

QString area::automation_finance::dxfWithQueryItem(const QString &url, const QString &key,
                                                   const QString &value)
{
    if (url.isEmpty())
        return {};
    const qsizetype hash = url.indexOf(QLatin1Char('#'));
    QString base = hash < 0 ? url : url.left(hash);
    const QString fragment = hash < 0 ? QString() : url.mid(hash);
    const QString item = QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=') +
                         QString::fromLatin1(QUrl::toPercentEncoding(value));
    if (!base.contains(QLatin1Char('?')))
        base += QLatin1Char('?');
    else if (!base.endsWith(QLatin1Char('?')) && !base.endsWith(QLatin1Char('&')))
        base += QLatin1Char('&');
    return base + item + fragment;
}

QString area::automation_finance::dxfInvoiceFileName(const QString &id)
{
    QString safe;
    for (const QChar c : id.left(dx_finance_page::kFileIdMax)) {
        const bool plain = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ||
                           (c >= u'A' && c <= u'Z') || c == u'-' || c == u'_';
        safe += plain ? c : QLatin1Char('_');
    }
    return QStringLiteral("invoice_") + safe + QStringLiteral(".pdf");
}

area::automation_finance::DxfLink
area::automation_finance::DxfLink::fromJson(const kjson::Value *value)
{
    const kjson::Object m = kjson::object(value);
    DxfLink link;
    if (m.empty())
        return link;
    link.present = true;
    link.route = dxfText(kjson::at(m, "route"));
    link.id = dxfWhole(kjson::at(m, "id"));
    link.args = kjson::object(kjson::at(m, "args"));
    link.webUrl = dxfText(kjson::at(m, "web_url"));
    return link;
}

area::automation_finance::DxfOverview
area::automation_finance::DxfOverview::fromJson(const kjson::Object &block)
{
    using dx_finance_page::text;
    DxfOverview o;
    o.positive = kjson::isTrue(block, "positive");
    o.balance = text(block, "balance");
    o.in = text(block, "in");
    o.inPct = dxfNumber(kjson::at(block, "in_pct"));
    o.out = text(block, "out");
    o.outPct = dxfNumber(kjson::at(block, "out_pct"));
    o.received = text(block, "received");
    o.open = text(block, "open");
    o.openCount = text(block, "open_count");
    o.overdue = text(block, "overdue");
    o.costCount = text(block, "cost_count");
    o.mrr = text(block, "mrr");
    o.contracts = text(block, "contracts");
    o.analysis = text(block, "analysis");
    o.furikomi = text(block, "furikomi");
    const kjson::Object dossiers = dx_finance_page::mapOf(block, "dossiers");
    o.dossiersCount = text(dossiers, "count");
    o.dossiersOpen = text(dossiers, "open");
    o.dossiersPaid = text(dossiers, "paid");
    o.ledgerLink = DxfLink::fromJson(kjson::at(block, "ledger_link"));
    const kjson::Object automation = dx_finance_page::mapOf(block, "automation");
    o.guardOn = kjson::isTrue(automation, "guard_on");
    o.lastCron = text(automation, "last_cron");
    o.sched = text(automation, "sched");
    o.lifecycle = text(automation, "lifecycle");
    for (const kjson::Object &r : kjson::objects(kjson::at(block, "recent")))
        o.recent.append(
            {text(r, "company"), text(r, "description"), text(r, "date"), text(r, "amount")});
    o.recentCount = text(block, "recent_count");
    return o;
}

area::automation_finance::DxfInvoiceEntry
area::automation_finance::DxfInvoiceEntry::fromJson(const kjson::Object &entry)
{
    using dx_finance_page::text;
    DxfInvoiceEntry e;
    e.type = text(entry, "type");
    e.ref = text(entry, "ref");
    e.kind = text(entry, "kind");
    e.countLabel = text(entry, "count_label");
    e.notes = text(entry, "notes");
    e.dueMore = text(entry, "due_more");
    e.pill = text(entry, "pill");
    e.mix = text(entry, "mix");
    e.emailed = text(entry, "emailed");
    e.emails = text(entry, "emails");
    e.total = text(entry, "total");
    e.totalNote = text(entry, "total_note");
    e.link = DxfLink::fromJson(kjson::at(entry, "link"));
    e.id = text(entry, "id");
    e.inGroup = kjson::isTrue(entry, "in_group");
    e.period = text(entry, "period");
    e.clientLink = DxfLink::fromJson(kjson::at(entry, "client_link"));
    e.number = text(entry, "number");
    e.description = text(entry, "description");
    e.note = text(entry, "note");
    e.status = text(entry, "status");
    e.statusLabel = text(entry, "status_label");
    e.amount = text(entry, "amount");
    e.pdf = kjson::isTrue(entry, "pdf");
    if (const kjson::Object *dossier = kjson::obj(kjson::at(entry, "dossier")))
        e.dossier =
            DxfDossier{text(*dossier, "code"), DxfLink::fromJson(kjson::at(*dossier, "link"))};
    if (const kjson::Object *charge = kjson::obj(kjson::at(entry, "charge")))
        e.charge = DxfCharge{text(*charge, "channel"), text(*charge, "when"), text(*charge, "read"),
                             kjson::isTrue(*charge, "read_ok")};
    e.company = text(entry, "company");
    e.due = text(entry, "due");
    e.tone = text(entry, "tone");
    return e;
}

QString area::automation_finance::DxfInvoices::count(const char *sub) const
{
    return dxfText(kjson::at(counts, sub));
}

QList<area::automation_finance::DxfInvoiceEntry>
area::automation_finance::DxfInvoices::rowsOf(const QString &sub) const
{
    QList<DxfInvoiceEntry> out;
    for (const qsizetype i : indexesOf(sub))
        out.append(entries.at(i));
    return out;
}

QList<qsizetype> area::automation_finance::DxfInvoices::indexesOf(const QString &sub) const
{
    QList<qsizetype> out;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const DxfInvoiceEntry &e = entries.at(i);
        const bool keep = sub == u"all" ? (e.isGroup() || e.status != u"canceled")
                                        : (e.isGroup() || e.status == sub);
        if (keep)
            out.append(i);
    }
    return out;
}

area::automation_finance::DxfInvoices
area::automation_finance::DxfInvoices::fromJson(const kjson::Object &block)
{
    DxfInvoices inv;
    inv.counts = dx_finance_page::mapOf(block, "counts");
    inv.contracts = dx_finance_page::text(block, "contracts");
    inv.pending = dx_finance_page::text(block, "pending");
    inv.hasGroups = kjson::isTrue(block, "has_groups");
    for (const kjson::Object &e : kjson::objects(kjson::at(block, "entries")))
        inv.entries.append(DxfInvoiceEntry::fromJson(e));
    return inv;
}

area::automation_finance::DxfProof
area::automation_finance::DxfProof::fromJson(const kjson::Object &proof)
{
    using dx_finance_page::text;
    DxfProof p;
    p.id = text(proof, "id");
    p.company = text(proof, "company");
    p.statusLabel = text(proof, "status_label");
    p.tone = text(proof, "tone");
    p.when = text(proof, "when");
    p.invoice = text(proof, "invoice");
    p.readAmount = text(proof, "read_amount");
    p.readDate = text(proof, "read_date");
    p.payer = text(proof, "payer");
    p.confidence = text(proof, "confidence");
    if (const kjson::Value *ok = kjson::at(proof, "read_ok"); ok && !ok->is_null())
        p.readOk = kjson::isTrue(ok);
    if (const kjson::Array *reasons = kjson::arr(kjson::at(proof, "reasons"))) {
        for (const kjson::Value &reason : *reasons)
            p.reasons.append(dxfText(&reason));
    }
    p.error = text(proof, "error");
    p.proofLink = DxfLink::fromJson(kjson::at(proof, "proof_link"));
    return p;
}

area::automation_finance::DxfCeiling::Bar
area::automation_finance::DxfCeiling::barAt(double width) const
{
    const double w = std::max(0.0, width);
    Bar bar;
    bar.fillWidth = std::clamp(fill, 0.0, 100.0) / 100.0 * w;
    bar.overFrom = std::clamp(mark, 0.0, 100.0) / 100.0 * w;
    bar.overWidth = overPct > 0 ? std::min(overPct / 100.0 * w, w - bar.overFrom) : 0.0;
    bar.markerX = std::clamp(mark / 100.0 * w - 1.0, 0.0, std::max(0.0, w - 2.0));
    return bar;
}

area::automation_finance::DxfCeiling
area::automation_finance::DxfCeiling::fromJson(const kjson::Object &block)
{
    using dx_finance_page::text;
    DxfCeiling c;
    c.over = kjson::isTrue(block, "over");
    c.projected = text(block, "projected");
    c.usage = text(block, "usage");
    c.limit = text(block, "limit");
    c.excess = text(block, "excess");
    c.headroom = text(block, "headroom");
    c.fill = dxfNumber(kjson::at(block, "fill"));
    c.mark = dxfNumber(kjson::at(block, "mark"));
    c.overPct = dxfNumber(kjson::at(block, "over_pct"));
    return c;
}

namespace dx_finance_page {

std::optional<area::automation_finance::DxfCostDossier> costDossier(const kjson::Object &row)
{
    const kjson::Object *d = kjson::obj(kjson::at(row, "dossier"));
    if (!d)
        return std::nullopt;
    return area::automation_finance::DxfCostDossier{
        text(*d, "code"), text(*d, "meta"),
        area::automation_finance::DxfLink::fromJson(kjson::at(*d, "link"))};
}

} // namespace dx_finance_page

bool area::automation_finance::DxfService::passes(const QString &wanted, const QString &query) const
{
    if (wanted != u"all" && state != wanted)
        return false;
    const QString q = query.trimmed().toLower();
    return q.isEmpty() || search.contains(q);
}

area::automation_finance::DxfService
area::automation_finance::DxfService::fromJson(const kjson::Object &row)
{
    using dx_finance_page::text;
    DxfService s;
    s.state = text(row, "state");
    s.stateLabel = text(row, "state_label");
    s.search = text(row, "search");
    s.name = text(row, "name");
    s.sub = text(row, "sub");
    s.icon = text(row, "icon");
    s.color = text(row, "color");
    s.charge = text(row, "charge");
    s.chargeSub = text(row, "charge_sub");
    s.monthAmount = text(row, "month_amount");
    s.due = text(row, "due");
    s.notDueHint = text(row, "not_due_hint");
    s.payStatus = text(row, "pay_status");
    s.payLabel = text(row, "pay_label");
    s.paidNote = text(row, "paid_note");
    s.dossier = dx_finance_page::costDossier(row);
    s.analysis = kjson::isTrue(row, "analysis");
    return s;
}

int area::automation_finance::DxfCategory::weightOf(const kjson::Value *share)
{
    const double scaled = std::round(dxfNumber(share) * 100.0);
    return int(std::clamp(scaled, 1.0, 10000.0));
}

QString area::automation_finance::DxfPayrollItem::toneOf(const QString &status)
{
    if (status == u"paid")
        return QStringLiteral("ok");
    if (status == u"partial")
        return QStringLiteral("info");
    if (status == u"overdue")
        return QStringLiteral("bad");
    return QStringLiteral("warn");
}

QString area::automation_finance::DxfCosts::stateCount(const QString &state) const
{
    const QString n = dxfText(kjson::at(statusCounts, state.toStdString()));
    return n.isEmpty() ? QStringLiteral("0") : n;
}

area::automation_finance::DxfCosts
area::automation_finance::DxfCosts::fromJson(const kjson::Object &block)
{
    using dx_finance_page::mapOf;
    using dx_finance_page::text;
    DxfCosts c;
    if (const kjson::Object *limit = kjson::obj(kjson::at(block, "limit")))
        c.ceiling = DxfCeiling::fromJson(*limit);
    c.servicesBudget = text(block, "services_budget");
    c.payrollAllocated = text(block, "payroll_allocated");
    c.totalMonthly = text(block, "total_monthly");
    c.contracted = text(block, "contracted");
    c.planned = text(block, "planned");
    c.annual = text(block, "annual");
    c.servicesCount = text(block, "services_count");
    c.payrollCount = text(block, "payroll_count");
    c.reportsCount = text(block, "reports_count");
    for (const kjson::Object &row : kjson::objects(kjson::at(block, "services")))
        c.services.append(DxfService::fromJson(row));
    c.statusCounts = mapOf(block, "status_counts");
    const kjson::Object month = mapOf(block, "month");
    c.monthDue = text(month, "due");
    c.monthPaid = text(month, "paid");
    c.monthOpen = text(month, "open");
    c.monthLinked = text(month, "linked");
    c.monthDossiersLink = DxfLink::fromJson(kjson::at(block, "month_dossiers_link"));
    for (const kjson::Object &cat : kjson::objects(kjson::at(block, "by_category")))
        c.categories.append({text(cat, "label"), text(cat, "monthly"), text(cat, "meta"),
                             text(cat, "color"), DxfCategory::weightOf(kjson::at(cat, "share"))});
    const kjson::Object payroll = mapOf(block, "payroll");
    for (const kjson::Object &p : kjson::objects(kjson::at(payroll, "items"))) {
        DxfPayrollItem item;
        item.name = text(p, "name");
        item.sub = text(p, "sub");
        item.gross = text(p, "gross");
        item.departments = text(p, "departments");
        item.share = text(p, "share");
        item.allocated = text(p, "allocated");
        item.status = text(p, "status");
        item.statusLabel = text(p, "status_label");
        item.missing = kjson::isTrue(p, "missing");
        item.dossier = dx_finance_page::costDossier(p);
        c.payroll.items.append(item);
    }
    c.payroll.count = text(payroll, "count");
    c.payroll.allocated = text(payroll, "allocated");
    c.payroll.paid = text(payroll, "paid");
    c.payroll.open = text(payroll, "open");
    c.payroll.missing = text(payroll, "missing");
    c.payroll.timeLink = DxfLink::fromJson(kjson::at(payroll, "time_link"));
    c.payroll.dossiersLink = DxfLink::fromJson(kjson::at(payroll, "dossiers_link"));
    const kjson::Object report = mapOf(block, "report");
    for (const kjson::Object &st : kjson::objects(kjson::at(report, "status")))
        c.reportStatus.append({text(st, "key"), {}, text(st, "label"), text(st, "count"), {}});
    for (const kjson::Object &cat : kjson::objects(kjson::at(report, "categories")))
        c.reportCategories.append(
            {{}, text(cat, "color"), text(cat, "label"), text(cat, "count"), text(cat, "monthly")});
    c.reportItems = text(report, "items");
    c.reportsLink = DxfLink::fromJson(kjson::at(report, "reports_link"));
    return c;
}

QString area::automation_finance::DxFinancePage::label(const char *key) const
{
    return dxfText(kjson::at(labels, key));
}

QString area::automation_finance::DxFinancePage::web(QStringView key) const
{
    if (key == u"invoices")
        return webInvoices;
    if (key == u"costs")
        return webCosts;
    if (key == u"furikomi")
        return webFurikomi;
    return {};
}

area::automation_finance::DxFinancePage
area::automation_finance::DxFinancePage::fromJson(const kjson::Object &answer)
{
    using dx_finance_page::mapOf;
    using dx_finance_page::text;
    const kjson::Object *labels = kjson::obj(kjson::at(answer, "labels"));
    if (!labels)
        throw std::runtime_error("The finance page has no labels");
    DxFinancePage page;
    page.labels = *labels;
    page.client = dxfWhole(kjson::at(answer, "client"));
    const kjson::Object tabs = mapOf(answer, "tabs");
    page.tabInvoices = text(tabs, "invoices");
    page.tabFurikomi = dxfNumber(kjson::at(tabs, "furikomi"));
    page.tabCosts = text(tabs, "costs");
    const kjson::Object head = mapOf(answer, "head_links");
    page.reports = DxfLink::fromJson(kjson::at(head, "reports"));
    page.correspondence = DxfLink::fromJson(kjson::at(head, "correspondence"));
    page.delinquent = dxfNumber(kjson::at(answer, "delinquent"));
    const kjson::Object web = mapOf(answer, "web");
    page.webInvoices = text(web, "invoices");
    page.webCosts = text(web, "costs");
    page.webFurikomi = text(web, "furikomi");
    page.canEdit = kjson::isTrue(answer, "can_edit");
    page.period = text(answer, "period");
    for (const kjson::Object &c : kjson::objects(kjson::at(answer, "clients")))
        page.clients.append(
            {qint64(std::trunc(dxfNumber(kjson::at(c, "value")))), text(c, "label")});
    page.invoices = DxfInvoices::fromJson(mapOf(answer, "invoices"));
    page.overview = DxfOverview::fromJson(mapOf(answer, "overview"));
    for (const kjson::Object &p : kjson::objects(kjson::at(answer, "furikomi")))
        page.proofs.append(DxfProof::fromJson(p));
    page.costs = DxfCosts::fromJson(mapOf(answer, "costs"));
    page.raw = answer;
    return page;
}
