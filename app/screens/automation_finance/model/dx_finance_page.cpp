/*
 * Turns the finance answer's JSON into plain records and derives the small values needed to draw
 * them. Reading starts at DxFinancePage::fromJson, which refuses an answer without labels, then
 * reads the invoices, overview, proofs and costs blocks, with links read by DxfLink::fromJson
 * throughout. Each reader pairs members with JSON keys in constexpr tables: kfield::read makes a
 * record from one object, and kfield::fill adds values from a nested object to a record that
 * already exists. The remaining functions filter rows, size grids and bars, build URLs and file
 * names, and sort route arguments into valid views; they keep no state between calls.
 */
#include "screens/automation_finance/model/dx_finance_page.h"
#include "core/api.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <QUrl>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace dx_finance_page {

using namespace area::automation_finance;

/// The longest id part of an invoice's file name.
constexpr int kFileIdMax = 64;
// The opaque colour dxfHex falls back to when a text does not parse as hexadecimal.
constexpr quint32 kUnknownArgb = 0xFF64748B;

// Returns the nested object by value, so a caller that walks its members should hold the result in
// a named variable while pointers from kjson::at are in use.
kjson::Object mapOf(const kjson::Object &object, std::string_view key)
{
    return kjson::object(kjson::at(object, key));
}

} // namespace dx_finance_page

// Reads a colour with or without "#". Six digits get an opaque alpha in front, so "#1A2B3C"
// becomes FF1A2B3C; eight digits are taken as alpha, red, green, blue, with the alpha first and
// not last as in CSS.
QColor area::automation_finance::dxfHex(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    // Qt clears this flag for an empty text and for any character that is not a hex digit, and
    // both cases then take the fallback colour.
    bool ok = false;
    const quint64 parsed = digits.toULongLong(&ok, 16);
    // Parsing runs in 64 bits and the mask keeps the low 32, so of more than eight digits only the
    // last eight count: "123456789A" gives 3456789A.
    const quint32 argb = ok ? quint32(parsed & 0xFFFFFFFFu) : dx_finance_page::kUnknownArgb;
    return QColor::fromRgba(argb);
}

// Counts how many cells of the minimum width fit side by side, ignoring the gaps between them. A
// width of 700 with cells of 320 gives floor(2.18) = 2 columns. A minimum of 0 or less sets no
// limit by width, so maxCols is used.
int area::automation_finance::dxfGridColumns(double width, int maxCols, double minCellWidth)
{
    const int fits = minCellWidth > 0 ? int(std::floor(width / minCellWidth)) : maxCols;
    // std::clamp is undefined when its upper bound lies below its lower one, so a maxCols of 0 or
    // less is raised to 1. The result is therefore at least one column, even in a width narrower
    // than one cell.
    return std::clamp(fits, 1, std::max(1, maxCols));
}

// Shares out what is left after a gap of 1 between neighbouring cells: a width of 302 in 3 columns
// gives (302 - 2) / 3 = 100. A column count below 1 is treated as 1, which also avoids a division
// by zero.
double area::automation_finance::dxfGridCellWidth(double width, int columns)
{
    const int n = std::max(1, columns);
    return (width - (n - 1)) / n;
}

// Appends one query item and keeps the fragment last: adding b=2 to "page.php?a=1#top" gives
// "page.php?a=1&b=2#top". An item already there under the same key is not replaced, so calling
// this twice adds it twice.
QString area::automation_finance::dxfWithQueryItem(const QString &url, const QString &key,
                                                   const QString &value)
{
    // Without this an empty URL would turn into a bare "?key=value", and callers could no longer
    // tell that there is no page to open.
    if (url.isEmpty())
        return {};
    // All that follows "#" belongs to the fragment, so an item put at the very end would not be
    // part of the query. The fragment is cut off here with its "#" and put back after the item.
    const qsizetype hash = url.indexOf(QLatin1Char('#'));
    QString base = hash < 0 ? url : url.left(hash);
    const QString fragment = hash < 0 ? QString() : url.mid(hash);
    const QString item = QString::fromLatin1(kQueryText({{key, value}}));
    // Picks the separator from how the base ends: "p" gets "?", "p?a=1" gets "&", while "p?" and
    // "p?a=1&" are ready for the item and get nothing.
    if (!base.contains(QLatin1Char('?')))
        base += QLatin1Char('?');
    else if (!base.endsWith(QLatin1Char('?')) && !base.endsWith(QLatin1Char('&')))
        base += QLatin1Char('&');
    return base + item + fragment;
}

// Builds a file name from the server's id by replacing each character other than ASCII letters,
// digits, "-" and "_", so no path separator or dot from the id reaches the name. "A/12.3" becomes
// "invoice_A_12_3.pdf". The id is cut to its length limit first, and since different ids can end
// up with the same name, the name must not serve as a key.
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

// Takes a pointer to the value, not an object, so that the field tables can use it directly as the
// reader of a link key.
area::automation_finance::DxfLink
area::automation_finance::DxfLink::fromJson(const kjson::Value *value)
{
    const kjson::Object m = kjson::object(value);
    DxfLink link;
    // An empty object counts as no link: `present` keeps its default, and it is this flag, not an
    // empty route or URL, that records whether the answer held a link.
    if (m.empty())
        return link;
    link.present = true;
    link.route = kjson::str(kjson::at(m, "route"));
    link.id = kjson::wholeText(kjson::at(m, "id"));
    link.args = kjson::object(kjson::at(m, "args"));
    link.webUrl = kjson::str(kjson::at(m, "web_url"));
    return link;
}

// Flattens three levels of the block into one record: its own keys, then those of "dossiers" and
// of "automation". The nested tables therefore name members of DxfOverview, though their keys are
// looked up in the nested objects.
area::automation_finance::DxfOverview
area::automation_finance::DxfOverview::fromJson(const kjson::Object &block)
{
    static constexpr auto kDxfOverviewFields =
        std::tuple{kfield::isTrue(&DxfOverview::positive, "positive"),
                   kfield::text(&DxfOverview::balance, "balance"),
                   kfield::text(&DxfOverview::in, "in"),
                   kfield::text(&DxfOverview::out, "out"),
                   kfield::text(&DxfOverview::received, "received"),
                   kfield::text(&DxfOverview::open, "open"),
                   kfield::text(&DxfOverview::openCount, "open_count"),
                   kfield::text(&DxfOverview::overdue, "overdue"),
                   kfield::text(&DxfOverview::costCount, "cost_count"),
                   kfield::text(&DxfOverview::mrr, "mrr"),
                   kfield::text(&DxfOverview::contracts, "contracts"),
                   kfield::text(&DxfOverview::analysis, "analysis"),
                   kfield::text(&DxfOverview::furikomi, "furikomi"),
                   kfield::real(&DxfOverview::inPct, "in_pct"),
                   kfield::real(&DxfOverview::outPct, "out_pct"),
                   kfield::rule(&DxfOverview::ledgerLink, "ledger_link", &DxfLink::fromJson),
                   kfield::text(&DxfOverview::recentCount, "recent_count")};
    // Keys here are relative to "dossiers". Its "open" goes to dossiersOpen, while the block's own
    // "open" goes to `open`, so the two tables can't be merged.
    static constexpr auto kDossierFields =
        std::tuple{kfield::text(&DxfOverview::dossiersCount, "count"),
                   kfield::text(&DxfOverview::dossiersOpen, "open"),
                   kfield::text(&DxfOverview::dossiersPaid, "paid")};
    static constexpr auto kAutomationFields =
        std::tuple{kfield::isTrue(&DxfOverview::guardOn, "guard_on"),
                   kfield::text(&DxfOverview::lastCron, "last_cron"),
                   kfield::text(&DxfOverview::sched, "sched"),
                   kfield::text(&DxfOverview::lifecycle, "lifecycle")};
    // The read must come first because it creates the record; the two fills below only write their
    // own members into it.
    DxfOverview o = kfield::read<DxfOverview>(block, kDxfOverviewFields);
    kfield::fill(dx_finance_page::mapOf(block, "dossiers"), kDossierFields, o);
    kfield::fill(dx_finance_page::mapOf(block, "automation"), kAutomationFields, o);
    // The row is filled by position, so this order has to match the member order of the row's
    // type. All four are read as texts, so a swap would still compile and show values in the wrong
    // place.
    for (const kjson::Object &r : kjson::objects(kjson::at(block, "recent")))
        o.recent.append({kjson::str(r, "company"), kjson::str(r, "description"),
                         kjson::str(r, "date"), kjson::str(r, "amount")});
    return o;
}

// One table serves group rows and single invoices alike; what tells them apart later is isGroup(),
// which DxfInvoices::indexesOf asks when it filters.
area::automation_finance::DxfInvoiceEntry
area::automation_finance::DxfInvoiceEntry::fromJson(const kjson::Object &entry)
{
    static constexpr auto kDxfInvoiceEntryFields =
        std::tuple{kfield::text(&DxfInvoiceEntry::type, "type"),
                   kfield::text(&DxfInvoiceEntry::ref, "ref"),
                   kfield::text(&DxfInvoiceEntry::kind, "kind"),
                   kfield::text(&DxfInvoiceEntry::countLabel, "count_label"),
                   kfield::text(&DxfInvoiceEntry::notes, "notes"),
                   kfield::text(&DxfInvoiceEntry::dueMore, "due_more"),
                   kfield::text(&DxfInvoiceEntry::pill, "pill"),
                   kfield::text(&DxfInvoiceEntry::mix, "mix"),
                   kfield::text(&DxfInvoiceEntry::emailed, "emailed"),
                   kfield::text(&DxfInvoiceEntry::emails, "emails"),
                   kfield::text(&DxfInvoiceEntry::total, "total"),
                   kfield::text(&DxfInvoiceEntry::totalNote, "total_note"),
                   kfield::text(&DxfInvoiceEntry::id, "id"),
                   kfield::isTrue(&DxfInvoiceEntry::inGroup, "in_group"),
                   kfield::text(&DxfInvoiceEntry::period, "period"),
                   kfield::text(&DxfInvoiceEntry::number, "number"),
                   kfield::text(&DxfInvoiceEntry::description, "description"),
                   kfield::text(&DxfInvoiceEntry::note, "note"),
                   kfield::text(&DxfInvoiceEntry::status, "status"),
                   kfield::text(&DxfInvoiceEntry::statusLabel, "status_label"),
                   kfield::text(&DxfInvoiceEntry::amount, "amount"),
                   kfield::isTrue(&DxfInvoiceEntry::pdf, "pdf"),
                   kfield::rule(&DxfInvoiceEntry::link, "link", &DxfLink::fromJson),
                   kfield::rule(&DxfInvoiceEntry::clientLink, "client_link", &DxfLink::fromJson),
                   kfield::text(&DxfInvoiceEntry::company, "company"),
                   kfield::text(&DxfInvoiceEntry::due, "due"),
                   kfield::text(&DxfInvoiceEntry::tone, "tone")};
    DxfInvoiceEntry e = kfield::read<DxfInvoiceEntry>(entry, kDxfInvoiceEntryFields);
    // The dossier, like the charge below, is assigned only when its key holds an object; otherwise
    // the member keeps its initial state, so an absent one is not mistaken for one with blank
    // texts.
    if (const kjson::Object *dossier = kjson::obj(kjson::at(entry, "dossier")))
        e.dossier = DxfDossier{kjson::str(*dossier, "code"),
                               DxfLink::fromJson(kjson::at(*dossier, "link"))};
    if (const kjson::Object *charge = kjson::obj(kjson::at(entry, "charge")))
        e.charge = DxfCharge{kjson::str(*charge, "channel"), kjson::str(*charge, "when"),
                             kjson::str(*charge, "read"), kjson::isTrue(*charge, "read_ok")};
    return e;
}

// A sub-tab the answer gives no count for yields an empty text, unlike DxfCosts::stateCount, which
// turns that case into "0".
QString area::automation_finance::DxfInvoices::count(const char *sub) const
{
    return counts.value(QString::fromUtf8(sub));
}

// Copies the entries that indexesOf picks, so both share one filter rule and one order.
QList<area::automation_finance::DxfInvoiceEntry>
area::automation_finance::DxfInvoices::rowsOf(const QString &sub) const
{
    QList<DxfInvoiceEntry> out;
    for (const qsizetype i : indexesOf(sub))
        out.append(entries.at(i));
    return out;
}

// Returns positions in `entries`, ascending, which stay meaningful only while that list is
// unchanged. For a group, an open, a canceled and an overdue invoice in that order, "all" gives 0,
// 1, 3 and "open" gives 0, 1.
QList<qsizetype> area::automation_finance::DxfInvoices::indexesOf(const QString &sub) const
{
    QList<qsizetype> out;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const DxfInvoiceEntry &e = entries.at(i);
        // Groups pass under every sub-tab, whatever their status. For single invoices "all" is not
        // literal: it leaves out the canceled ones, which match only when "canceled" itself is
        // asked for.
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
    static constexpr auto kDxfInvoicesFields =
        std::tuple{kfield::text(&DxfInvoices::contracts, "contracts"),
                   kfield::text(&DxfInvoices::pending, "pending"),
                   kfield::isTrue(&DxfInvoices::hasGroups, "has_groups"),
                   kfield::texts(&DxfInvoices::counts, "counts")};
    DxfInvoices inv = kfield::read<DxfInvoices>(block, kDxfInvoicesFields);
    // Entries keep the answer's order, and the positions returned by indexesOf refer to it.
    inv.entries.append(kfield::listOf<DxfInvoiceEntry>(kjson::at(block, "entries")));
    return inv;
}

area::automation_finance::DxfProof
area::automation_finance::DxfProof::fromJson(const kjson::Object &proof)
{
    static constexpr auto kDxfProofFields =
        std::tuple{kfield::text(&DxfProof::id, "id"),
                   kfield::text(&DxfProof::company, "company"),
                   kfield::text(&DxfProof::statusLabel, "status_label"),
                   kfield::text(&DxfProof::tone, "tone"),
                   kfield::text(&DxfProof::when, "when"),
                   kfield::text(&DxfProof::invoice, "invoice"),
                   kfield::text(&DxfProof::readAmount, "read_amount"),
                   kfield::text(&DxfProof::readDate, "read_date"),
                   kfield::text(&DxfProof::payer, "payer"),
                   kfield::text(&DxfProof::confidence, "confidence"),
                   kfield::textList(&DxfProof::reasons, "reasons"),
                   kfield::text(&DxfProof::error, "error"),
                   kfield::rule(&DxfProof::proofLink, "proof_link", &DxfLink::fromJson)};
    DxfProof p = kfield::read<DxfProof>(proof, kDxfProofFields);
    // An absent or null "read_ok" leaves readOk as it was initialised; only an actual value is
    // turned into true or false. Moving this key into the table with isTrue would lose that
    // distinction.
    if (const kjson::Value *ok = kjson::at(proof, "read_ok"); ok && !ok->is_null())
        p.readOk = kjson::isTrue(ok);
    return p;
}

// Converts the percentages into pixel positions for a bar of the given width. With a width of 200,
// fill 100, mark 80 and overPct 20, the fill is 200 wide, the excess starts at 160 and is 40 wide,
// and the marker sits at 159.
area::automation_finance::DxfCeiling::Bar
area::automation_finance::DxfCeiling::barAt(double width) const
{
    // A negative width is treated as 0, which keeps every length below from turning negative.
    const double w = std::max(0.0, width);
    Bar bar;
    bar.fillWidth = std::clamp(fill, 0.0, 100.0) / 100.0 * w;
    bar.overFrom = std::clamp(mark, 0.0, 100.0) / 100.0 * w;
    // The excess is cut off at the bar's right end: with a width of 200, mark 80 and overPct 50 it
    // would be 100 wide, but only 200 - 160 = 40 remain.
    bar.overWidth = overPct > 0 ? std::min(overPct / 100.0 * w, w - bar.overFrom) : 0.0;
    // Shifts the marker 1 to the left of the mark and keeps 2 free at the right end, so a mark of
    // 100 on a width of 200 gives 198, not 199. The inner max keeps the clamp's bounds in order
    // for bars narrower than 2.
    bar.markerX = std::clamp(mark / 100.0 * w - 1.0, 0.0, std::max(0.0, w - 2.0));
    return bar;
}

area::automation_finance::DxfCeiling
area::automation_finance::DxfCeiling::fromJson(const kjson::Object &block)
{
    static constexpr auto kDxfCeilingFields =
        std::tuple{kfield::isTrue(&DxfCeiling::over, "over"),
                   kfield::text(&DxfCeiling::projected, "projected"),
                   kfield::text(&DxfCeiling::usage, "usage"),
                   kfield::text(&DxfCeiling::limit, "limit"),
                   kfield::text(&DxfCeiling::excess, "excess"),
                   kfield::text(&DxfCeiling::headroom, "headroom"),
                   kfield::real(&DxfCeiling::fill, "fill"),
                   kfield::real(&DxfCeiling::mark, "mark"),
                   kfield::real(&DxfCeiling::overPct, "over_pct")};
    return kfield::read<DxfCeiling>(block, kDxfCeilingFields);
}

namespace dx_finance_page {

// Shared by services and payroll items. A row whose "dossier" is not an object gives nullopt,
// while an object with blank texts still counts as a dossier.
std::optional<area::automation_finance::DxfCostDossier> costDossier(const kjson::Object &row)
{
    const kjson::Object *d = kjson::obj(kjson::at(row, "dossier"));
    if (!d)
        return std::nullopt;
    return area::automation_finance::DxfCostDossier{
        kjson::str(*d, "code"), kjson::str(*d, "meta"),
        area::automation_finance::DxfLink::fromJson(kjson::at(*d, "link"))};
}

} // namespace dx_finance_page

// Both filters must pass. The query is trimmed and lowered, so " Mail " looks for "mail", and a
// blank one matches every service. The comparison is case-sensitive and `search` is not lowered
// here, so the answer has to deliver that text in lower case.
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
    static constexpr auto kDxfServiceFields =
        std::tuple{kfield::text(&DxfService::state, "state"),
                   kfield::text(&DxfService::stateLabel, "state_label"),
                   kfield::text(&DxfService::search, "search"),
                   kfield::text(&DxfService::name, "name"),
                   kfield::text(&DxfService::sub, "sub"),
                   kfield::text(&DxfService::icon, "icon"),
                   kfield::text(&DxfService::color, "color"),
                   kfield::text(&DxfService::charge, "charge"),
                   kfield::text(&DxfService::chargeSub, "charge_sub"),
                   kfield::text(&DxfService::monthAmount, "month_amount"),
                   kfield::text(&DxfService::due, "due"),
                   kfield::text(&DxfService::notDueHint, "not_due_hint"),
                   kfield::text(&DxfService::payStatus, "pay_status"),
                   kfield::text(&DxfService::payLabel, "pay_label"),
                   kfield::text(&DxfService::paidNote, "paid_note"),
                   kfield::isTrue(&DxfService::analysis, "analysis")};
    DxfService s = kfield::read<DxfService>(row, kDxfServiceFields);
    s.dossier = dx_finance_page::costDossier(row);
    return s;
}

// Makes a whole-number weight that keeps two decimals of the share: 33.33 gives 3333 and 100 gives
// the maximum of 10000. A share of 0, or one that rounds to 0 such as 0.004, is raised to 1, so no
// category ends up with a weight of zero.
int area::automation_finance::DxfCategory::weightOf(double share)
{
    const double scaled = std::round(share * 100.0);
    return int(std::clamp(scaled, 1.0, 10000.0));
}

// Any status not named here, including an empty one, gets the "warn" tone, so a new server status
// shows as a warning until it is given a case.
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

// A state missing from the counts and one with an empty text both read as "0", so a caller gets a
// number to show in either case.
QString area::automation_finance::DxfCosts::stateCount(const QString &state) const
{
    const QString n = statusCounts.value(state);
    return n.isEmpty() ? QStringLiteral("0") : n;
}

// Gathers the block's own totals and services first, then its nested limit, month, categories,
// payroll and report. Payroll values go into the nested c.payroll, while those of month and report
// land directly in DxfCosts.
area::automation_finance::DxfCosts
area::automation_finance::DxfCosts::fromJson(const kjson::Object &block)
{
    using dx_finance_page::mapOf;
    static constexpr auto kDxfCostsFields = std::tuple{
        kfield::text(&DxfCosts::servicesBudget, "services_budget"),
        kfield::text(&DxfCosts::payrollAllocated, "payroll_allocated"),
        kfield::text(&DxfCosts::totalMonthly, "total_monthly"),
        kfield::text(&DxfCosts::contracted, "contracted"),
        kfield::text(&DxfCosts::planned, "planned"),
        kfield::text(&DxfCosts::annual, "annual"),
        kfield::text(&DxfCosts::servicesCount, "services_count"),
        kfield::text(&DxfCosts::payrollCount, "payroll_count"),
        kfield::text(&DxfCosts::reportsCount, "reports_count"),
        kfield::records(&DxfCosts::services, "services"),
        kfield::texts(&DxfCosts::statusCounts, "status_counts"),
        kfield::rule(&DxfCosts::monthDossiersLink, "month_dossiers_link", &DxfLink::fromJson)};
    static constexpr auto kMonthFields = std::tuple{
        kfield::text(&DxfCosts::monthDue, "due"), kfield::text(&DxfCosts::monthPaid, "paid"),
        kfield::text(&DxfCosts::monthOpen, "open"), kfield::text(&DxfCosts::monthLinked, "linked")};
    static constexpr auto kPayrollFields =
        std::tuple{kfield::text(&DxfPayroll::count, "count"),
                   kfield::text(&DxfPayroll::allocated, "allocated"),
                   kfield::text(&DxfPayroll::paid, "paid"),
                   kfield::text(&DxfPayroll::open, "open"),
                   kfield::text(&DxfPayroll::missing, "missing"),
                   kfield::rule(&DxfPayroll::timeLink, "time_link", &DxfLink::fromJson),
                   kfield::rule(&DxfPayroll::dossiersLink, "dossiers_link", &DxfLink::fromJson)};
    // In "report" the key "items" is read as a text, whereas "items" under "payroll" is a list of
    // people; the same word has two shapes in this block.
    static constexpr auto kReportFields =
        std::tuple{kfield::text(&DxfCosts::reportItems, "items"),
                   kfield::rule(&DxfCosts::reportsLink, "reports_link", &DxfLink::fromJson)};
    DxfCosts c = kfield::read<DxfCosts>(block, kDxfCostsFields);
    // Without a "limit" object the ceiling is left as initialised, so a missing limit is not read
    // as a ceiling made of blanks and zeros.
    if (const kjson::Object *limit = kjson::obj(kjson::at(block, "limit")))
        c.ceiling = DxfCeiling::fromJson(*limit);
    kfield::fill(mapOf(block, "month"), kMonthFields, c);
    // Filled by position, so the order must follow the members of DxfCategory. The share is not
    // stored as such: only the weight made from it is kept.
    for (const kjson::Object &cat : kjson::objects(kjson::at(block, "by_category")))
        c.categories.append({kjson::str(cat, "label"), kjson::str(cat, "monthly"),
                             kjson::str(cat, "meta"), kjson::str(cat, "color"),
                             DxfCategory::weightOf(kjson::real(cat, "share"))});
    // Held by name because it is used twice, for the list of people here and for the totals after
    // the loop, and because kjson::at hands out a pointer to a value inside it.
    const kjson::Object payroll = mapOf(block, "payroll");
    for (const kjson::Object &p : kjson::objects(kjson::at(payroll, "items"))) {
        // Being static constexpr, the table is built once at compile time and not anew for each
        // person.
        static constexpr auto kDxfPayrollItemFields =
            std::tuple{kfield::text(&DxfPayrollItem::name, "name"),
                       kfield::text(&DxfPayrollItem::sub, "sub"),
                       kfield::text(&DxfPayrollItem::gross, "gross"),
                       kfield::text(&DxfPayrollItem::departments, "departments"),
                       kfield::text(&DxfPayrollItem::share, "share"),
                       kfield::text(&DxfPayrollItem::allocated, "allocated"),
                       kfield::text(&DxfPayrollItem::status, "status"),
                       kfield::text(&DxfPayrollItem::statusLabel, "status_label"),
                       kfield::isTrue(&DxfPayrollItem::missing, "missing")};
        DxfPayrollItem item = kfield::read<DxfPayrollItem>(p, kDxfPayrollItemFields);
        item.dossier = dx_finance_page::costDossier(p);
        c.payroll.items.append(item);
    }
    // The payroll table has no entry for the list of people, so this fill adds the totals and
    // links without touching the items appended above.
    kfield::fill(payroll, kPayrollFields, c.payroll);
    const kjson::Object report = mapOf(block, "report");
    // Status rows and category rows share one five-member type, filled by position. A status has a
    // key but no colour or monthly amount; a category has those two but no key. The empty braces
    // hold the unused places and must stay for the later texts to land correctly.
    for (const kjson::Object &st : kjson::objects(kjson::at(report, "status")))
        c.reportStatus.append(
            {kjson::str(st, "key"), {}, kjson::str(st, "label"), kjson::str(st, "count"), {}});
    for (const kjson::Object &cat : kjson::objects(kjson::at(report, "categories")))
        c.reportCategories.append({{},
                                   kjson::str(cat, "color"),
                                   kjson::str(cat, "label"),
                                   kjson::str(cat, "count"),
                                   kjson::str(cat, "monthly")});
    kfield::fill(report, kReportFields, c);
    return c;
}

// An unknown key gives an empty text and no error, so a mistyped key shows up only as a blank on
// the page.
QString area::automation_finance::DxFinancePage::label(const char *key) const
{
    return labels.value(QString::fromUtf8(key));
}

// Only these three keys have a web page; for anything else, "overview" included, the result is
// empty.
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

// Throws std::runtime_error when "labels" is missing or not an object, so a caller must be ready
// for that and keep its old page until this returns.
area::automation_finance::DxFinancePage
area::automation_finance::DxFinancePage::fromJson(const kjson::Object &answer)
{
    using dx_finance_page::mapOf;
    const kjson::Value *labels = kjson::at(answer, "labels");
    // Checked before anything else is read, because the page takes its visible texts from the
    // labels and would come out blank without them.
    if (!kjson::obj(labels))
        throw std::runtime_error("The finance page has no labels");
    // "delinquent" is read twice on purpose, as a number to compute with and as a text to show, so
    // the two entries are not duplicates. The proofs come from the key "furikomi".
    static constexpr auto kDxFinancePageFields =
        std::tuple{kfield::texts(&DxFinancePage::labels, "labels"),
                   kfield::rule(&DxFinancePage::client, "client", &kjson::wholeText),
                   kfield::real(&DxFinancePage::delinquent, "delinquent"),
                   kfield::text(&DxFinancePage::delinquentText, "delinquent"),
                   kfield::isTrue(&DxFinancePage::canEdit, "can_edit"),
                   kfield::text(&DxFinancePage::period, "period"),
                   kfield::record(&DxFinancePage::invoices, "invoices"),
                   kfield::record(&DxFinancePage::overview, "overview"),
                   kfield::records(&DxFinancePage::proofs, "furikomi"),
                   kfield::record(&DxFinancePage::costs, "costs")};
    // The "furikomi" count is likewise kept both as a number and as a text. These keys are looked
    // up inside "tabs", so they don't clash with the blocks of the same names at the top level.
    static constexpr auto kTabFields =
        std::tuple{kfield::text(&DxFinancePage::tabInvoices, "invoices"),
                   kfield::real(&DxFinancePage::tabFurikomi, "furikomi"),
                   kfield::text(&DxFinancePage::tabFurikomiText, "furikomi"),
                   kfield::text(&DxFinancePage::tabCosts, "costs")};
    static constexpr auto kHeadLinkFields = std::tuple{
        kfield::rule(&DxFinancePage::reports, "reports", &DxfLink::fromJson),
        kfield::rule(&DxFinancePage::correspondence, "correspondence", &DxfLink::fromJson)};
    static constexpr auto kWebFields =
        std::tuple{kfield::text(&DxFinancePage::webInvoices, "invoices"),
                   kfield::text(&DxFinancePage::webCosts, "costs"),
                   kfield::text(&DxFinancePage::webFurikomi, "furikomi")};
    DxFinancePage page = kfield::read<DxFinancePage>(answer, kDxFinancePageFields);
    kfield::fill(mapOf(answer, "tabs"), kTabFields, page);
    kfield::fill(mapOf(answer, "head_links"), kHeadLinkFields, page);
    kfield::fill(mapOf(answer, "web"), kWebFields, page);
    // A client's value arrives as a real number and is cut to a whole one toward zero, so 12.0 and
    // 12.9 both give 12.
    for (const kjson::Object &c : kjson::objects(kjson::at(answer, "clients")))
        page.clients.append(
            {qint64(std::trunc(kjson::real(kjson::at(c, "value")))), kjson::str(c, "label")});
    return page;
}

namespace {

// Compares exactly and with regard to case, so "Costs" does not match "costs", and an empty value
// matches none of the word lists used below.
bool oneOf(const QString &value, std::initializer_list<const char *> words)
{
    for (const char *w : words) {
        if (value == QLatin1String(w))
            return true;
    }
    return false;
}

} // namespace

// Maps free-form route arguments to a view that has a known tab and known sub-tabs. Missing or
// unknown words fall back to "overview", "open" and "services", so the screen need not check them
// again.
area::automation_finance::DxFinanceView
area::automation_finance::DxFinanceView::fromArgs(const kjson::Object &args)
{
    DxFinanceView view;
    const QString tab = kjson::str(args, "fintab");
    // "approvals" is accepted as an argument but is not a tab of its own, so it is turned into
    // "invoices" here and never stored in the view.
    view.tab = oneOf(tab, {"overview", "invoices", "furikomi", "costs"}) ? tab
               : tab == u"approvals" ? QStringLiteral("invoices")
                                     : QStringLiteral("overview");
    const QString invSub = kjson::str(args, "invsub");
    // Tests the raw argument, since view.tab already says "invoices" by now. "approvals" also wins
    // over an explicit sub-tab: fintab "approvals" with invsub "overdue" opens "analysis".
    view.invSub = tab == u"approvals" ? QStringLiteral("analysis")
                  : oneOf(invSub, {"all", "open", "overdue", "analysis"}) ? invSub
                                                                          : QStringLiteral("open");
    const QString costSub = kjson::str(args, "costsub");
    view.costSub =
        oneOf(costSub, {"services", "payroll", "reports"}) ? costSub : QStringLiteral("services");
    // Negative numbers become 0, the value that means no client filter.
    view.client = std::max<qint64>(0, kjson::wholeText(kjson::at(args, "client")));
    return view;
}
