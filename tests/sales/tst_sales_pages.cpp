/*
 * Checks that the sales page types turn a server's JSON into the right values. Overloads of
 * describe() write a whole page as one line of text, with bars between its parts and marks for
 * missing values, and a test compares that line with the expected one. The functions ending in
 * _data supply rows of JSON and expected text, and the function of the same name runs once for a
 * row. A few further tests call a page's own methods, such as its filter or its year choices. A
 * page member is covered once describe() prints it, so a new one has to go into describe() and the
 * expected lines together.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "core/json_read.h"
#include "screens/sales/model/lead_detail_page.h"
#include "screens/sales/model/leads_page.h"
#include "screens/sales/model/quotes_page.h"
#include "screens/sales/model/saas_area_page.h"
#include "screens/sales/model/sales_dashboard_page.h"
#include "screens/sales/model/sales_revenue_page.h"
#include "screens/sales/model/site_quote_page.h"

#include <QTest>

#include <cmath>

namespace {

// Writes route#id, the arguments as JSON, then @ and the address. A link with nothing in it gives
// #0{}@, the form that recurs in the expected lines of empty and broken answers.
QString describe(const SalesDashboardLink &link)
{
    return QStringLiteral("%1#%2%3@%4")
        .arg(link.route)
        .arg(link.id)
        .arg(QString::fromUtf8(kjson::serialize(link.args)), link.url);
}

/// A dashboard page in one line: period, user, previous and next, period label, achievement
/// (text=number), alert count (text=number), goal, M manager, G goal, E empty, then the nav
/// (* active), users, tiles, funnel, phases, ranking, alerts, stalled, all alerts, labels.
QString describe(const SalesDashboardPage &page)
{
    // The parts keep a fixed order and an empty part is printed too, so a value that lands in the
    // wrong member moves within the line and the comparison fails. This is why the expected lines
    // of poor answers have runs of bars.
    QStringList parts{page.period, page.userId, page.prev + u'/' + page.next, page.periodLabel};
    // The page keeps the text as sent next to the figure read from it, and the two can differ: the
    // word abc prints as abc=0. Printing both shows which of the two went wrong.
    parts << page.achievementText + u'=' + QString::number(page.achievement);
    parts << page.alertCountText + u'=' + QString::number(page.alertCount);
    parts << page.goal;
    // A dash holds the place of a flag that is off, so the position tells which flag is meant even
    // when just one is set.
    parts << QString(page.manager ? u'M' : u'-') + QString(page.hasGoal ? u'G' : u'-') +
                 QString(page.empty ? u'E' : u'-');
    QStringList list;
    for (const SalesDashboardNav &n : page.nav)
        list << (n.active ? QStringLiteral("*") : QString()) + n.label + u' ' + describe(n.link);
    parts << list.join(u',');
    list.clear();
    for (const SalesDashboardUser &u : page.users)
        list << u.id + u'=' + u.name;
    parts << list.join(u',');
    list.clear();
    for (const SalesDashboardKpi &k : page.kpis)
        list << QStringLiteral("%1:%2:%3:%4:%5").arg(k.key, k.value, k.label, k.tone, k.hint);
    parts << list.join(u',');
    // Funnel and phases have the same step type and share this format. In the test data a funnel
    // step has a rate and a phase has a colour; the one that is missing leaves a blank, which is
    // why some expected texts have two blanks in a row or one at the end.
    for (const QList<SalesDashboardStep> *steps : {&page.funnel, &page.phases}) {
        list.clear();
        // The arg() calls are split where a number stands between texts. A later call also
        // searches the text put in by earlier ones, so a marker such as %3 inside a label of the
        // test data would be filled in by mistake. Texts handed over in one call do not disturb
        // each other.
        for (const SalesDashboardStep &s : *steps)
            list << QStringLiteral("%1=%2(%3) %4 %5")
                        .arg(s.label, s.value)
                        .arg(s.amount)
                        .arg(s.rate, s.color);
        parts << list.join(u',');
    }
    list.clear();
    for (const SalesDashboardRank &r : page.ranking)
        list << r.rank + u'.' + r.name + u'=' + r.value;
    parts << list.join(u',');
    list.clear();
    for (const SalesDashboardAlert &a : page.alerts)
        list << QStringLiteral("%1/%2/%3 %4").arg(a.title, a.message, a.level, describe(a.link));
    parts << list.join(u',');
    list.clear();
    // The days are printed as sent and then, in brackets, as the number read from them. A 14 with
    // a blank on both sides keeps its blanks in the first place and is a plain 14 in the second.
    for (const SalesDashboardStalled &s : page.stalled)
        list << QStringLiteral("%1/%2/%3/%4 %5(%6) %7 %8")
                    .arg(s.company, s.title, s.status, s.value, s.days)
                    .arg(s.stalledDays)
                    .arg(s.nextAction, describe(s.link));
    parts << list.join(u',');
    parts << describe(page.allAlerts);
    // The expected line needs one fixed order, so the keys are sorted and the map's own order does
    // not matter.
    QStringList keys = page.labels.keys();
    keys.sort();
    list.clear();
    for (const QString &key : keys)
        list << key + u'=' + page.labels.value(key);
    parts << QStringLiteral("{") + list.join(u',') + QStringLiteral("}");
    return parts.join(u" | ");
}

// The square brackets keep two lists apart when they are printed one straight after the other, as
// with the project and the visit photos: [][] means that both are empty. A file without a name and
// type but with an address gives :@ and the address.
QString describe(const QList<LeadFile> &files)
{
    QStringList list;
    for (const LeadFile &f : files)
        list << f.name + u':' + f.mime + u'@' + f.url;
    return QStringLiteral("[") + list.join(u',') + QStringLiteral("]");
}

// A QHash gives its keys in no fixed order, and the order can differ from run to run, so the keys
// are sorted before they are printed. The braces make an empty map visible as {}.
QString describe(const QHash<QString, QString> &map)
{
    QStringList keys = map.keys();
    keys.sort();
    QStringList list;
    for (const QString &key : keys)
        list << key + u'=' + map.value(key);
    return QStringLiteral("{") + list.join(u',') + QStringLiteral("}");
}

/// A lead page in one line: the lead (id, name, status and its label, company and type, e-mail,
/// phone, source and its label, needs, idea, pain, delivery, visit mode, address, notes, who,
/// department, client), M for manage, the web, portal and task addresses, the tab pages, the
/// stages (A V C), the counts and the meeting (m), budget, demand and C for convertible, the
/// tasks ("~" for none) with the legacy count and task labels, overview rows, photos, analysis,
/// visits, history, comments, the texts.
QString describe(const LeadDetailPage &page)
{
    // The texts are joined without names, so position alone tells them apart. An empty lead gives
    // nine commas in the first part and nine commas followed by 0 in the second, the 0 being the
    // client id that was not sent. A member added here shifts the expected lines of the lead test.
    const LeadRecord &l = page.lead;
    QStringList parts{QStringList{l.id, l.name, l.status, l.statusLabel, l.companyName,
                                  l.companyTypeLabel, l.email, l.phone, l.source, l.sourceLabel}
                          .join(u','),
                      QStringList{l.needsSummary, l.ideaNotes, l.painPoints, l.expectedDelivery,
                                  l.visitMode, l.visitAddress, l.visitNotes,
                                  l.preVisitAssignedUserName, l.preVisitDepartmentName,
                                  QString::number(l.convertedClientId)}
                          .join(u',')};
    parts << QString(page.canManage ? u'M' : u'-') + u' ' + page.webUrl + u' ' + page.portalUrl +
                 u' ' + page.taskCreateUrl;
    parts << describe(page.webTabUrls);
    // The four marks come from two places in the answer: A, V and C from the stages, and m from
    // the meeting flag that is sent among the counts.
    parts << QString(page.analysisDone ? u'A' : u'-') + QString(page.visitDone ? u'V' : u'-') +
                 QString(page.convertDone ? u'C' : u'-') + QString(page.meeting ? u'm' : u'-');
    QStringList list;
    // The fixed key list gives a fixed order. value() returns 0 for a key that is not in the map,
    // so a missing count and a count of 0 print alike.
    for (const char *key : {"linked_tasks", "tasks", "documents", "previews"})
        list << QString::number(page.counts.value(QLatin1String(key)));
    parts << list.join(u'/');
    list.clear();
    for (const LeadBudgetLink &b : page.budget)
        list << b.tone + u':' + b.label + u'@' + b.url;
    // This C stands for the right to convert a client. It is separate from the C among the stages,
    // which tells that the conversion is done, and the two can differ.
    parts << list.join(u',') + u' ' + page.demandUrl +
                 QString::fromUtf16(page.canConvertClient ? u" C" : u" -");
    // No list and an empty list are two different states of the page. Without a list this part is
    // a tilde; with an empty one it is tasks[].
    if (!page.linkedTasks) {
        parts << QStringLiteral("~");
    } else {
        list.clear();
        // The owners are joined with semicolons because commas already separate the tasks. The id
        // and the department go through arg() calls of their own, and the numbering of the markers
        // follows the order of the calls.
        for (const LeadTask &t : *page.linkedTasks)
            list << QStringLiteral("#%1 %2/%3 %4 [%5] %6 (%7) %8/%9 %10")
                        .arg(t.id)
                        .arg(t.status, t.statusLabel, t.title, t.summary, t.priorityLabel,
                             t.owners.join(u';'), t.dueAt, t.completedAt)
                        .arg(t.department);
        parts << QStringLiteral("tasks[") + list.join(u',') + u']';
    }
    parts << QString::number(page.legacyTaskCount) + u' ' + describe(page.taskLabels);
    list.clear();
    for (const LeadDetailRow &r : page.detailRows)
        list << r.label + u'=' + r.value;
    parts << list.join(u',');
    parts << describe(page.projectPhotos) + describe(page.visitPhotos);
    list.clear();
    // The content is copied because replace() changes a text in place and the page is const. Line
    // breaks become slashes to keep the page on one line. A carriage return would stay in the
    // text, so the expected x/y also proves that the page has already turned the pair of
    // characters into a single break.
    for (const LeadAnalysisBlock &b : page.analysisBlocks)
        list << b.title + u':' + QString(b.content).replace(u'\n', u'/');
    parts << list.join(u',') + describe(page.analysisFiles);
    list.clear();
    // The attendees are joined as they are, so an empty name among them shows as two semicolons in
    // a row.
    for (const LeadVisit &v : page.visits)
        list << QStringLiteral("%1 %2 (%3) %4 %5")
                    .arg(v.address, v.scheduledAt, v.attendees.join(u';'), v.summary,
                         describe(v.photos));
    parts << list.join(u',');
    list.clear();
    for (const LeadHistoryEntry &h : page.history)
        list << QStringList{h.actor, h.title, h.meta, h.at}.join(u'/');
    parts << list.join(u',');
    list.clear();
    // R and C follow the id without a blank and vanish when they are off: #5RC is a resolved
    // correction with id 5, and #5 would be an open plain comment.
    for (const LeadComment &c : page.comments)
        list << QStringLiteral("#%1%2%3 %4 %5 %6 %7 %8")
                    .arg(c.id)
                    .arg(c.resolved ? QStringLiteral("R") : QString(),
                         c.correction ? QStringLiteral("C") : QString(), c.userName, c.createdAt,
                         c.body, c.resolvedByName, c.resolvedAt);
    parts << list.join(u',');
    parts << describe(page.texts.entries);
    return parts.join(u" | ");
}

/// A quotes page in one line: title, subtitle, new page, total, the statuses, the labels, the
/// drawing texts, then each quote (case id and number, title, status with its label, icon and
/// colours, review flags ("~" for none), D for a kept draft, blocked, client, end user, due,
/// responsible with photo, figures, drawing and record).
QString describe(const QuotesPage &page)
{
    QStringList parts{page.title, page.subtitle, page.newUrl, page.total};
    QStringList list;
    for (const QuoteStatus &st : page.statuses)
        list << QStringLiteral("%1:%2=%3 %4 %5").arg(st.key, st.label, st.count, st.color, st.icon);
    // The labels are printed twice: as the map of texts, sorted, and as the JSON record the page
    // keeps beside it. A label sent as the number 1 is n=1 in the map and stays an unquoted number
    // in the record.
    parts << list.join(u',') << describe(page.labels)
          << QString::fromUtf8(kjson::serialize(page.labelsRecord)) +
                 QString::fromUtf8(kjson::serialize(page.drawingTexts));
    // A quote becomes one part of the line. The three formats are joined with +, and the arg()
    // calls bind to the format directly before them, so the markers start again at %1 in the
    // second and the third. Moving a member from one format to another therefore means renumbering
    // both.
    for (const QuoteRow &q : page.items)
        parts << QStringLiteral("#%1 %2 %3 %4/%5/%6 [%7|%8] %9")
                         .arg(q.caseId)
                         .arg(q.caseNo, q.title, q.status, q.statusLabel, q.statusIcon,
                              q.statusColor, q.statusBg)
                         .arg(q.review ? QString::number(q.review->first) +
                                             QString::number(q.review->second)
                                       : QStringLiteral("~")) +
                     QStringLiteral(" %1%2 %3/%4 %5/%6 %7 %8@%9")
                         .arg(q.draftKept ? QStringLiteral("D") : QString(), q.blocked, q.clientNo,
                              q.client, q.endUserNo, q.endUser, q.due, q.responsible,
                              q.responsiblePhoto) +
                     QStringLiteral(" %1/%2(%3)[%4]/%5 %6 %7")
                         .arg(q.amount, q.margin, q.marginRate, q.marginColor, q.subtotal,
                              q.drawing ? QString::fromUtf8(kjson::serialize(*q.drawing))
                                        : QStringLiteral("~"),
                              QString::fromUtf8(kjson::serialize(q.record)));
    return parts.join(u" | ");
}

/// A quote request page in one line: the request (id, "~" for none, title, status and its
/// label, type, created, e-mail, phone, requester, company, language, summary, linked record and
/// page), C and D for the rights, the web page, the form answers, the parts with their total
/// and material, the materials (price "~" for none), the profiles, the preview ("~" for none),
/// the attachments, the texts.
QString describe(const SiteQuotePage &page)
{
    // The id is optional: the tilde tells that none was read, while 0 is an id that the answer
    // gave. The linked record's id has no such state and prints 0 when it is missing.
    const SiteQuoteRecord &q = page.quote;
    QStringList parts{(q.id ? QString::number(*q.id) : QStringLiteral("~")) + u',' +
                      QStringList{q.title, q.status, q.statusLabel, q.typeLabel, q.createdAt,
                                  q.email, q.phone, q.requesterName, q.companyName,
                                  q.preferredLanguage, q.summary,
                                  QString::number(q.linkedSalesRecordId), q.linkedUrl}
                          .join(u',')};
    parts << QString(page.canCreate ? u'C' : u'-') + QString(page.canDelete ? u'D' : u'-') + u' ' +
                 page.webUrl;
    QStringList list;
    for (const SiteQuoteField &f : page.fields)
        list << f.label + u'=' + f.value;
    parts << list.join(u',');
    list.clear();
    // After the x comes the quantity as text and, in brackets, the number read from it. The sum
    // printed behind the list comes from the page's own partsTotal(), so the test covers that
    // method as well.
    for (const SiteQuotePart &p : page.parts)
        list << QStringLiteral("%1 %2 %3 %4 x%5(%6)")
                    .arg(p.num, p.shape, p.dims, p.linked, p.qtyText)
                    .arg(p.qty);
    parts << list.join(u',') + QStringLiteral(" =%1 ").arg(page.partsTotal()) +
                 page.partsMaterialType;
    list.clear();
    // The price is the optional member here. Its tilde keeps a material without a price apart from
    // one with a price of 0.
    for (const SiteQuoteMaterial &m : page.materials)
        list << QStringLiteral("%1 [%2] x%3 %4")
                    .arg(m.name, m.details.join(u'/'), m.quantity,
                         m.unitPrice ? QString::number(*m.unitPrice) : QStringLiteral("~"));
    parts << list.join(u',');
    list.clear();
    for (const SiteQuoteProfile &p : page.profiles)
        list << p.name + u' ' + p.quantity + u'/' + p.minutes;
    parts << list.join(u',');
    // The preview is optional as a whole, so it is tested before its members are touched. The
    // minutes and lead days are texts ready for display, while the two totals are plain numbers.
    parts << (page.preview ? QStringLiteral("%1 %2 %3 %4")
                                 .arg(page.preview->serviceMinutes, page.preview->leadDays)
                                 .arg(page.preview->serviceTotal)
                                 .arg(page.preview->grandTotal)
                           : QStringLiteral("~"));
    list.clear();
    for (const SiteQuoteFile &f : page.attachments)
        list << QStringLiteral("%1:%2 %3@%4").arg(f.name, f.mime, f.size, f.url);
    parts << list.join(u',');
    parts << describe(page.texts.entries);
    return parts.join(u" | ");
}

// Keeps a missing figure apart from 0. QString::number() writes six significant digits here, so
// two figures that differ further back would print alike; test data has to stay within that.
QString describe(const std::optional<double> &value)
{
    return value ? QString::number(*value) : QStringLiteral("~");
}

/// A hosted-service page in one line: the title ("~" for none), V for a valid overview, the
/// partial message, the source, the tiles, the products (O for ok, G for a count given), the
/// periods with the largest count, paying, the status counts, the recent lines, the labels.
QString describe(const SaasAreaPage &page)
{
    // The overview is a plain member and not an optional. When the answer has none, it is still
    // there with valid switched off and its lists empty, so the loops below can run without a test
    // and print nothing.
    const SaasOverview &o = page.overview;
    QStringList parts{page.title ? *page.title : QStringLiteral("~"),
                      QString(o.valid ? u'V' : u'-') + u' ' + o.partialMessage + u' ' + o.source};
    QStringList list;
    for (const SaasTile &t : o.tiles)
        list << QStringList{t.key, t.label, t.value, t.sub}.join(u':');
    parts << list.join(u',');
    list.clear();
    // For the client counts the text stands before the number in brackets, and the three counts
    // after it follow the same pattern as groups. G tells that clients came with a value: a null
    // count has no G, while the word x has a G and the number 0.
    for (const SaasProduct &p : o.products)
        list << QStringLiteral("%1 %2%3 %4(%5) %6/%7/%8(%9/%10/%11) %12")
                    .arg(p.name, p.ok ? QStringLiteral("O") : QString(),
                         p.clientsGiven ? QStringLiteral("G") : QString(), p.clientsText)
                    .arg(p.clients)
                    .arg(p.activeText, p.trialText, p.otherText)
                    .arg(p.active)
                    .arg(p.trial)
                    .arg(p.other)
                    .arg(p.mrr);
    parts << list.join(u',');
    list.clear();
    // A period holds two texts for display and two optional numbers behind them. They can part
    // ways: a missing count is a long dash as text and a tilde as number.
    for (const SaasPeriod &p : o.periods)
        list << QStringLiteral("%1 %2/%3 %4/%5")
                    .arg(p.period, p.addedText, p.cancelledText, describe(p.added),
                         describe(p.cancelled));
    parts << list.join(u',') + QStringLiteral(" max %1").arg(o.periodsMost);
    list.clear();
    // The keys are written out to fix their order. A status that is not in the map gives an empty
    // optional, so it prints as a tilde and not as 0.
    for (const char *key : {"active", "trial", "pending", "suspended", "cancelled"})
        list << describe(o.statusCounts.value(QLatin1String(key)));
    parts << QString::number(o.paying) + u' ' + list.join(u'/');
    list.clear();
    // A recent line can have fewer columns than its neighbour, because blank ones are left out by
    // the page. The number of slashes shows how many were kept.
    for (const QStringList &line : o.recent)
        list << line.join(u'/');
    parts << list.join(u',') << describe(o.labels);
    return parts.join(u" | ");
}

// For the rows the sent text comes first and the number read from it follows in brackets. The
// three amounts are printed as numbers alone, so an amount that did not read is a plain 0.
QString describe(const SalesRevenueTotals &t)
{
    return QStringLiteral("%1/%2/%3 %4(%5)")
        .arg(t.sales)
        .arg(t.payment)
        .arg(t.profit)
        .arg(t.rowsText)
        .arg(t.rows);
}

/// A revenue page in one line: year-month, E for editable, the invoice route, id, arguments and
/// page, the years, the tiles, actual and forecast, the settings, the fixed costs, the rows
/// (I individual, F forecast), the changes, the defaults, the choices, the history's labels, the
/// staff by source, the labels.
QString describe(const SalesRevenuePage &page)
{
    // Year and month are numbers, so a period that could not be read prints 0-0. The right to edit
    // has no dash here: the E is appended or the part simply ends.
    QStringList parts{QStringLiteral("%1-%2").arg(page.year).arg(page.month) +
                      (page.canEdit ? QStringLiteral(" E") : QString())};
    // The invoice link is spread over four members of the page, and they are printed in the same
    // form that a dashboard link has.
    parts << QStringLiteral("%1#%2%3@%4")
                 .arg(page.invoiceRoute)
                 .arg(page.invoiceId)
                 .arg(QString::fromUtf8(kjson::serialize(page.invoiceArgs)), page.invoiceUrl);
    QStringList list;
    for (const qint64 y : page.years)
        list << QString::number(y);
    parts << list.join(u',');
    list.clear();
    for (const SalesRevenueKpi &k : page.kpis)
        list << k.label + u'=' + k.value + u':' + k.tone;
    parts << list.join(u',') << describe(page.actual) + u' ' + describe(page.forecast);
    list.clear();
    // The whole record follows the values read from it, so the line also shows that the page keeps
    // the setting as it was sent, including members it has read under another name and the worker
    // id still as a text.
    for (const SalesRevenueSetting &st : page.settings)
        list << QStringLiteral("%1/%2/%3 %4#%5 %6~%7 %8 %9")
                    .arg(st.serviceType, st.calcLabel, st.priceLabel, st.workerLabel)
                    .arg(st.workerId)
                    .arg(st.effectiveFrom, st.effectiveTo, st.status,
                         QString::fromUtf8(kjson::serialize(st.record)));
    parts << list.join(u',');
    list.clear();
    for (const SalesRevenueFixedCost &c : page.fixedCosts)
        list << QStringLiteral("%1 %2 %3 %4")
                    .arg(c.label)
                    .arg(c.amount)
                    .arg(c.status, c.internalNote);
    parts << list.join(u',');
    list.clear();
    for (const SalesRevenueRow &r : page.rows)
        list << QStringLiteral("%1 %2/%3 %4%5%6 %7 %8 %9")
                        .arg(r.workDate, r.workerName, r.workerCode, r.serviceType,
                             r.individual ? QStringLiteral("I") : QString(),
                             r.forecast ? QStringLiteral("F") : QString(), r.storeName, r.qtyLabel,
                             r.priceLabel) +
                    QStringLiteral(" %1/%2/%3(%4)")
                        .arg(r.salesAmountLabel, r.paymentAmountLabel, r.grossProfitLabel)
                        .arg(r.grossProfit);
    parts << list.join(u',');
    list.clear();
    // Markers of two digits are allowed in arg(), so %10 is the tenth value and not the first
    // followed by a 0. Behind the format come the old and the new values, parted by a > sign and
    // both printed as JSON objects.
    for (const SalesRevenueChange &c : page.history)
        list << QStringLiteral("#%1 %2 %3 %4:%5 %6 %7~%8 %9/%10")
                        .arg(c.id)
                        .arg(c.changedAt, c.serviceType)
                        .arg(c.workerId)
                        .arg(c.workerCode, c.workerName, c.effectiveFrom, c.effectiveTo,
                             c.changedByName, c.changedBy) +
                    u' ' + QString::fromUtf8(kjson::serialize(c.oldValues)) + u'>' +
                    QString::fromUtf8(kjson::serialize(c.newValues));
    parts << list.join(u',');
    parts << QString::fromUtf8(kjson::serialize(page.defaults)) +
                 QString::fromUtf8(kjson::serialize(page.fixedDefaults));
    list.clear();
    // Both choices are lists of pairs whose order comes from the page, so they are not sorted
    // here. The semicolon separates the two lists and is printed even when both are empty.
    for (const auto *choices : {&page.serviceChoices, &page.calcChoices}) {
        QStringList pairs;
        for (const auto &[value, label] : *choices)
            pairs << value + u'=' + label;
        list << pairs.join(u',');
    }
    // The mode labels in key order, written as the map they came in.
    QStringList calcKeys = page.calcOptionsMap.keys();
    // The object keeps its members in the order in which they are added, so adding them by sorted
    // key gives the same text on each run.
    calcKeys.sort();
    kjson::Object calcLabels;
    for (const QString &key : calcKeys)
        calcLabels[kjson::jstr(key)] = kjson::jstr(page.calcOptionsMap.value(key));
    parts << list.join(u';') + u' ' + QString::fromUtf8(kjson::serialize(calcLabels));
    QStringList sources = page.staff.keys();
    sources.sort();
    list.clear();
    // A source is printed even when nobody was read for it. Its empty brackets show that the page
    // kept the source itself.
    for (const QString &source : sources) {
        QStringList people;
        for (const SalesStaffMember &m : page.staff.value(source))
            people << m.id + u':' + m.code + u' ' + m.name;
        list << source + u'[' + people.join(u',') + u']';
    }
    parts << list.join(u',') << describe(page.labels);
    return parts.join(u" | ");
}

// Has the same form as the map of texts above. The compiler picks between the two by the hash's
// value type, so a page member that changes from text to number switches its overload without a
// change at the call.
QString describe(const QHash<QString, qint64> &counts)
{
    QStringList keys = counts.keys();
    keys.sort();
    QStringList list;
    for (const QString &key : keys)
        list << key + u'=' + QString::number(counts.value(key));
    return QStringLiteral("{") + list.join(u',') + QStringLiteral("}");
}

/// A leads page in one line: M for manage, the new lead page, the counts, the website and
/// hand-entered status counts, each list (the leads' id, name, status, source, counts, C for
/// convertible, client and search text), the status catalogue, the latest entries; then the
/// quote requests (D for delete, counts, status and type labels, each request), the texts.
QString describe(const LeadsPage &page)
{
    const LeadsBlock &b = page.leads;
    QStringList parts{QString(b.canManage ? u'M' : u'-') + u' ' + b.newUrl,
                      describe(b.counts) + describe(b.siteStatus) + describe(b.manualStatus)};
    // The tab's name is printed before its list, so the three parts are there for an empty answer
    // too. value() gives an empty list for a tab that is not in the map.
    for (const char *tab : {"site", "leads", "archived"}) {
        QStringList list;
        // In p2/1 a3/4 C7 there are 2 project and 1 visit photos, 3 accesses, 4 previews, the
        // right to convert and the client id 7; an id of 0 means no client. The search text goes
        // into square brackets because blanks at its end would not be noticed otherwise.
        for (const LeadsLead &l : b.lists.value(QLatin1String(tab)))
            list << QStringLiteral("%1 %2 %3/%4 %5 p%6/%7 a%8/%9 %10%11 [%12]")
                        .arg(l.id, l.name, l.status, l.statusLabel, l.source)
                        .arg(l.projectPhotos)
                        .arg(l.visitPhotos)
                        .arg(l.accessCount)
                        .arg(l.previewCount)
                        .arg(l.canConvertClient ? QStringLiteral("C") : QString())
                        .arg(l.convertedClientId)
                        .arg(l.search);
        parts << QLatin1String(tab) + u':' + list.join(u',');
    }
    QStringList list;
    // The catalogue is a list of pairs and not a map, so a key that was sent twice prints twice
    // and in the order sent.
    for (const auto &[key, label] : b.statusCatalog)
        list << key + u'=' + label;
    parts << list.join(u',') << describe(b.latest);
    const SiteQuotesBlock &q = page.quotes;
    list.clear();
    for (const auto &[key, label] : q.statusLabels)
        list << key + u'=' + label;
    QStringList types;
    for (const auto &[key, label] : q.typeLabels)
        types << key + u'=' + label;
    parts << QString(q.canDelete ? u'D' : u'-') + describe(q.counts) + u' ' + list.join(u',') +
                 u' ' + types.join(u',');
    list.clear();
    // The id is printed as a number and, in brackets, as the text kept beside it. An item without
    // an id therefore shows as #0().
    for (const SiteQuoteItem &i : q.items)
        list << QStringLiteral("#%1(%2) %3 p%4/m%5 %6/%7 l%8 [%9]")
                    .arg(i.id)
                    .arg(i.idText, i.title)
                    .arg(i.partsCount)
                    .arg(i.materialsCount)
                    .arg(i.status, i.statusLabel)
                    .arg(i.linkedSalesRecordId)
                    .arg(i.search);
    parts << list.join(u',') << describe(page.texts.entries);
    return parts.join(u" | ");
}

} // namespace

/// The sales area's page types read their answers: whole answers, empty ones, members of
/// another kind and hostile values, without a widget.
class TstSalesPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The four rows are a whole answer, an empty object, members of the wrong kind and odd
    // figures. QFETCH finds the columns by the names given here and needs the same types.
    void dashboardReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"period":"2025-03","user_id":7,"prev":"2025-02","next":"2025-04",
            "period_label":"março","achievement":85,"alert_count":"7","goal":"R$ 10",
            "manager":true,"has_goal":true,"empty":false,
            "nav":[{"label":"Painel","active":true,"link":{}},{"label":"Web","link":{"route":
            {"route":"web","id":0,"args":{}},"url":"web.test/p"}},{"label":"Leads","link":
            {"route":{"route":"leads","id":12.7,"args":{"pane":"x"}}}}],
            "users":[{"id":"3","name":"Ana"}],
            "kpis":[{"key":"actual_revenue","value":"R$ 8","label":"Receita","tone":"accent",
            "hint":"h"}],
            "funnel":[{"label":"Leads","value":"12","rate":"50%"}],
            "phases":[{"label":"Proposta","value":3,"color":"\u002316A34A"}],
            "ranking":[{"rank":1,"name":"Ana","value":"R$ 5"}],
            "alerts":[{"title":"T","message":"M","level":"danger","link":{"route":{"route":"lead",
            "id":"4"}}}],
            "stalled":[{"company":"C","title":"O","status":"S","value":"V","days":" 14 ",
            "next_action":"N","link":{"url":"/o"}}],
            "all_alerts":{"route":{"route":"alerts"}},
            "labels":{"sc_view":"Ver","sc_n":5,"sc_none":null,"sc_blank":""}})")
            << QStringLiteral(
                   "2025-03 | 7 | 2025-02/2025-04 | março | 85=85 | 7=7 | R$ 10 | MG- | "
                   "*Painel #0{}@,Web web#0{}@web.test/p,Leads leads#12{\"pane\":\"x\"}@ | "
                   "3=Ana | actual_revenue:R$ 8:Receita:accent:h | Leads=12(12) 50%  | "
                   "Proposta=3(3)  #16A34A | 1.Ana=R$ 5 | T/M/danger lead#4{}@ | "
                   "C/O/S/V  14 (14) N #0{}@/o | alerts#0{}@ | {sc_n=5,sc_view=Ver}");
        // An object without members has to give a usable page. The texts are empty, the numbers 0
        // and the flags off, and the link to the alerts prints as an empty link.
        QTest::newRow("empty answer: nothing to show")
            << QByteArray("{}")
            << QStringLiteral(" |  | / |  | =0 | =0 |  | --- |  |  |  |  |  |  |  |  | #0{}@ | {}");
        // A flag needs the JSON value true: the text true, the number 1 and the text 1 leave the
        // three dashes. List entries that are no objects are passed over, so of four users the one
        // with id 4 remains. An alert whose link is a text stays in the list and gets an empty
        // link.
        QTest::newRow("broken answer: members of another kind, entries not maps")
            << QByteArray(R"({"period":[1],"manager":"true","has_goal":1,"empty":"1",
                "achievement":"abc","alert_count":{"n":1},"nav":{"label":"x"},
                "users":[1,"two",null,{"id":4}],"kpis":"x","funnel":[[1]],"phases":{},
                "alerts":[{"link":"x"}],"stalled":[{"days":true,"link":[1]}],
                "all_alerts":"x","labels":["sc_view"]})")
            << QStringLiteral(" |  | / |  | abc=0 | =0 |  | --- |  | 4= |  |  |  |  | "
                              "// #0{}@ | /// true(0)  #0{}@ | #0{}@ | {}");
        // The text 1e400 is too large for a double, nan is not finite and 0x10 is not decimal, so
        // their texts are kept and their numbers are 0. Negative figures are not raised to 0: the
        // count stays -3, and the id -4.9 is cut towards zero to -4. Markup in a label is kept
        // letter by letter.
        QTest::newRow("hostile figures")
            << QByteArray(R"({"achievement":"1e400","alert_count":"-3","funnel":[{"value":"0x10"}],
                "phases":[{"value":"nan","label":"<b>"}],
                "nav":[{"label":"N","link":{"route":{"route":"leads","id":"-4.9"}}}]})")
            << QStringLiteral(" |  | / |  | 1e400=0 | -3=-3 |  | --- | N leads#-4{}@ |  |  | "
                              "=0x10(0)   | <b>=nan(0)   |  |  |  | #0{}@ | {}");
    }
    // Qt Test finds the rows through the name of this function with _data added. Renaming one of
    // the two without the other would leave QFETCH without its columns.
    void dashboardReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(SalesDashboardPage::fromJson(answerOf(json))), expected);
    }

    /// A figure reads with the core reader of numbers as it read with the page's own rule (the
    /// value's text, blanks around ignored, as a number; 0 when it does not read or is not
    /// finite): every kind of value and numbers at and past the limits.
    void dashboardFigures_data()
    {
        // The value stands under v, the key that the test looks up. The row with an empty object
        // covers a lookup that finds nothing.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("expected");
        QTest::newRow("a text") << QByteArray(R"({"v":"12.7"})") << 12.7;
        QTest::newRow("blanks around") << QByteArray(R"({"v":" 3 "})") << 3.0;
        QTest::newRow("a number") << QByteArray(R"({"v":-2.5})") << -2.5;
        QTest::newRow("no number") << QByteArray(R"({"v":"abc"})") << 0.0;
        QTest::newRow("not finite") << QByteArray(R"({"v":"inf"})") << 0.0;
        // A flag is not a number, so true gives 0 and not 1.
        QTest::newRow("a flag") << QByteArray(R"({"v":true})") << 0.0;
        QTest::newRow("missing") << QByteArray(R"({})") << 0.0;
        QTest::newRow("null") << QByteArray(R"({"v":null})") << 0.0;
        QTest::newRow("a list") << QByteArray(R"({"v":[1]})") << 0.0;
        QTest::newRow("a map") << QByteArray(R"({"v":{"a":1}})") << 0.0;
        QTest::newRow("a whole number") << QByteArray(R"({"v":12})") << 12.0;
        // This is 2^64 - 1, too large for a signed 64-bit number. A double cannot hold it exactly
        // either; the value read and the literal beside it both round to 2^64 and so agree.
        QTest::newRow("past 64 bits")
            << QByteArray(R"({"v":18446744073709551615})") << 18446744073709551615.0;
        // This is -2^63, the smallest signed 64-bit number. As a power of two it fits a double
        // exactly.
        QTest::newRow("the lowest")
            << QByteArray(R"({"v":-9223372036854775808})") << -9223372036854775808.0;
        // Here the figure is a JSON number and overflows when the JSON is parsed. In the next row
        // it is a text and overflows when the text is turned into a number. Both have to end at 0.
        QTest::newRow("past a double") << QByteArray(R"({"v":1e400})") << 0.0;
        QTest::newRow("a text past a double") << QByteArray(R"({"v":"1e400"})") << 0.0;
        QTest::newRow("not a number") << QByteArray(R"({"v":"nan"})") << 0.0;
        QTest::newRow("hexadecimal") << QByteArray(R"({"v":"0x10"})") << 0.0;
        QTest::newRow("a comma") << QByteArray(R"({"v":"1,5"})") << 0.0;
        QTest::newRow("an exponent") << QByteArray(R"({"v":"1e3"})") << 1000.0;
        QTest::newRow("empty") << QByteArray(R"({"v":""})") << 0.0;
    }
    void dashboardFigures()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, expected);
        const kjson::Object answer = answerOf(json);
        // Spells the rule out step by step, so that the core reader is compared with a second way
        // to the same figure and not just with the table.
        const auto own = [](const kjson::Value *value) {
            bool ok = false;
            const double n = kjson::str(value).trimmed().toDouble(&ok);
            return ok && std::isfinite(n) ? n : 0.0;
        };
        // The spelled-out rule is checked first. A failure here means that the table's value does
        // not fit the rule; a failure in the next line means that the core reader departs from it.
        QCOMPARE(own(kjson::at(answer, "v")), expected);
        QCOMPARE(kjson::real(kjson::at(answer, "v")), expected);
    }
    void leadReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Of the counts, the text 3 is read, 1.9 is cut to 1 and null gives 0, hence 2/3/1/0.
        // Blank owners are dropped but a blank attendee is kept, so Ana;Bia stands against Ana;;3.
        // Empty texts also disappear from the task labels and from the page's texts, while the
        // number 5 among the tab addresses becomes a text.
        QTest::newRow("whole")
            << QByteArray(R"({"lead":{"id":"pre_1","name":"Ana","status":"new",
            "status_label":"Nova","company_name":"ACME","company_type_label":"PJ",
            "email":"a@b.c","phone":"11","source":"site","source_label":"Site",
            "needs_summary":"N","idea_notes":"I","pain_points":"P","expected_delivery":"D",
            "visit_mode":"with_address","visit_address":"Rua 1","visit_notes":"VN",
            "pre_visit_assigned_user_name":"Bia","pre_visit_department_name":"Dep",
            "converted_client_id":"12"},"can_manage":true,"web_url":"/w","portal_url":"/p",
            "task_create_url":"/t","web_tab_url":{"meeting":"/m","tasks":5},
            "stages":{"analysis":true,"visit":false,"convert":true},
            "counts":{"meeting":true,"linked_tasks":2,"tasks":"3","documents":1.9,"previews":null},
            "convert":{"budget":[{"tone":"a","label":"Orç","url":"/o"}],"demand_url":"/d",
            "can_convert_client":true},
            "linked_task_list":[{"id":9,"status":"done","status_label":"Feita","title":"T",
            "summary":"S","priority_label":"Alta","owners":["Ana","","Bia"],"due_at":"d1",
            "completed_at":"d2","department":"X"}],"legacy_task_count":4,
            "task_labels":{"total":"Tot","none":""},
            "detail_rows":[{"label":"L","value":7}],
            "project_photos":[{"name":"a.png","mime":"image/png","url":"/a.png"}],
            "visit_photos":[],
            "analysis_blocks":[{"title":"B","content":"x\r\ny"}],
            "analysis_files":[{"name":"f.pdf"}],
            "visits":[{"address":"R","scheduled_at":"s","attendees":["Ana","",3],"summary":"V",
            "photos":[{"url":"/v"}]}],
            "history":[{"actor":"Ana","title":"H","meta":"M","at":"t"}],
            "comments":[{"id":5,"is_resolved":true,"is_correction":true,"user_name":"U",
            "created_at":"c","body":"b","resolved_by_name":"R","resolved_at":"r"}],
            "t":{"k":"v","e":""}})")
            << QStringLiteral(
                   "pre_1,Ana,new,Nova,ACME,PJ,a@b.c,11,site,Site | "
                   "N,I,P,D,with_address,Rua 1,VN,Bia,Dep,12 | M /w /p /t | {meeting=/m,tasks=5} | "
                   "A-Cm | 2/3/1/0 | a:Orç@/o /d C | "
                   "tasks[#9 done/Feita T [S] Alta (Ana;Bia) d1/d2 X] | 4 {total=Tot} | L=7 | "
                   "[a.png:image/png@/a.png][] | B:x/y[f.pdf:@] | R s (Ana;;3) V [:@/v] | "
                   "Ana/H/M/t | #5RC U c b R r | {k=v}");
        // Without linked_task_list the tasks part is the tilde. The last row of this table sends
        // an empty list and expects tasks[] in the same place.
        QTest::newRow("empty answer: no tasks section")
            << QByteArray("{}")
            << QStringLiteral(",,,,,,,,, | ,,,,,,,,,0 | -    | {} | ---- | 0/0/0/0 |   - | ~ | "
                              "0 {} |  | [][] | [] |  |  |  | {}");
        // The number 1 does not set the meeting mark, and the word many gives a count of 0. Of the
        // three tasks the plain number is passed over. The two objects stay as tasks without
        // owners, one because its owners are not a list and the other because the names are blank.
        // The visit stays as well, with nobody attending and no photos.
        QTest::newRow("broken answer: maps and lists of another kind")
            << QByteArray(R"({"lead":[1],"can_manage":"true","web_tab_url":"x","stages":[true],
                "counts":{"meeting":1,"tasks":"many"},"convert":{"budget":{"url":"/o"}},
                "linked_task_list":[1,{"owners":"Ana"},{"owners":["",""]}],
                "detail_rows":{"label":"L"},"visits":[{"attendees":"Ana","photos":{}}],
                "comments":[null],"t":["k"]})")
            << QStringLiteral(",,,,,,,,, | ,,,,,,,,,0 | -    | {} | ---- | 0/0/0/0 |   - | "
                              "tasks[#0 /  []  () / ,#0 /  []  () / ] | 0 {} |  | [][] | [] | "
                              "  ()  [] |  |  | {}");
        QTest::newRow("an empty task list still shows the section")
            << QByteArray(R"({"linked_task_list":[]})")
            << QStringLiteral(",,,,,,,,, | ,,,,,,,,,0 | -    | {} | ---- | 0/0/0/0 |   - | "
                              "tasks[] | 0 {} |  | [][] | [] |  |  |  | {}");
    }
    void leadReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(LeadDetailPage::fromJson(answerOf(json))), expected);
    }
    void quotesReadTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The id 7.9 is cut to 7, while the record at the end still has it, printed as 7.9E0. In
        // the same way the colour red loses its outer blanks and the record keeps them. A review
        // with ka2 alone prints 10: the first of the two flags is on and the second, which was not
        // sent, is off.
        QTest::newRow("whole")
            << QByteArray(R"({"title":"Orçamentos","subtitle":"S","new_url":"/n","total":3,
            "statuses":[{"key":"open","label":"Aberto","count":2,"color":" \u0023fff ","icon":"i"}],
            "labels":{"all":"Todos","due":"Prazo","n":1},"drawing_texts":{"x":"y"},
            "items":[{"id":7.9,"case_no":"Q-7","title":"T","status":"open","status_label":"A",
            "status_icon":"ic","status_color":" red ","status_bg":"\u0023eee","review":{"ka2":true},
            "draft_kept":true,"blocked":"B","client":"C","client_no":"1","end_user":"E",
            "end_user_no":"2","due":"d","responsible":"R","responsible_photo":"/p","amount":"10",
            "margin":5,"margin_rate":"50%","margin_color":"green","subtotal":"9",
            "drawing":{"k":1}}]})")
            << QStringLiteral(
                   "Orçamentos | S | /n | 3 | open:Aberto=2 #fff i | {all=Todos,due=Prazo,n=1} | "
                   "{\"all\":\"Todos\",\"due\":\"Prazo\",\"n\":1}{\"x\":\"y\"} | "
                   "#7 Q-7 T open/A/ic [red|#eee] 10 DB 1/C 2/E d R@/p 10/5(50%)[green]/9 "
                   "{\"k\":1} {\"id\":7.9E0,\"case_no\":\"Q-7\",\"title\":\"T\",\"status\":"
                   "\"open\",\"status_label\":\"A\",\"status_icon\":\"ic\",\"status_color\":"
                   "\" red \",\"status_bg\":\"#eee\",\"review\":{\"ka2\":true},\"draft_kept\":"
                   "true,\"blocked\":\"B\",\"client\":\"C\",\"client_no\":\"1\",\"end_user\":"
                   "\"E\",\"end_user_no\":\"2\",\"due\":\"d\",\"responsible\":\"R\","
                   "\"responsible_photo\":\"/p\",\"amount\":\"10\",\"margin\":5,"
                   "\"margin_rate\":\"50%\",\"margin_color\":\"green\",\"subtotal\":\"9\","
                   "\"drawing\":{\"k\":1}}");
        // A total that is missing becomes 0. A total that is there but null gives an empty text,
        // as the next row shows.
        QTest::newRow("empty answer: no quotes, the total 0")
            << QByteArray("{}") << QStringLiteral(" |  |  | 0 |  | {} | {}{}");
        // A quote's id is read from a number alone: the text 7 gives #0, unlike the ids in the
        // dashboard's links. A list in place of the review or the drawing counts as none and
        // prints a tilde, and the text true does not mark a kept draft. The record still carries
        // these members as they were sent.
        QTest::newRow("broken answer: members of another kind, entries not maps")
            << QByteArray(R"({"title":[1],"total":null,"statuses":{"key":"x"},"labels":[1],
                "drawing_texts":"x","items":[1,"two",{"id":"7","review":[true],"drawing":[1],
                "draft_kept":"true"}]})")
            << QStringLiteral(" |  |  |  |  | {} | {}{} | #0   // [|] ~  / /  @ /()[]/ ~ "
                              "{\"id\":\"7\",\"review\":[true],\"drawing\":[1],"
                              "\"draft_kept\":\"true\"}");
        // 1e300 lies far outside 64 bits and gives 0. -9e15 would fit into 64 bits but gives 0
        // too, so the accepted range is narrower than that. -8.5 is accepted and cut towards zero
        // to -8.
        QTest::newRow("hostile ids")
            << QByteArray(R"({"items":[{"id":1e300},{"id":-9e15},{"id":-8.5}]})")
            << QStringLiteral(" |  |  | 0 |  | {} | {}{} | #0   // [|] ~  / /  @ /()[]/ ~ "
                              "{\"id\":1E300} | #0   // [|] ~  / /  @ /()[]/ ~ {\"id\":-9E15} | "
                              "#-8   // [|] ~  / /  @ /()[]/ ~ {\"id\":-8.5E0}");
    }
    void quotesReadTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(QuotesPage::fromJson(answerOf(json))), expected);
    }

    /// The status filter lets the quotes of one status through, or all for "".
    void quotesShownByStatus()
    {
        const QuotesPage page = QuotesPage::fromJson(answerOf(
            R"({"items":[{"id":1,"status":"a"},{"id":2,"status":"b"},{"id":3,"status":"a"}]})"));
        QStringList ids;
        for (const QuoteRow &q : page.shown(QStringLiteral("a")))
            ids << QString::number(q.caseId);
        // The matches keep the order of the answer. An empty status switches the filter off, while
        // a status that no quote has gives an empty list and not the full one.
        QCOMPARE(ids, (QStringList{"1", "3"}));
        QCOMPARE(page.shown(QString()).size(), 3);
        QVERIFY(page.shown(QStringLiteral("c")).isEmpty());
    }
    void siteQuoteReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The quantities 2 and "3" add up to 5. The blank grade is left out of the material's
        // details, 2.5 is written with two decimals, 125 minutes become 2h 5min because 2 * 60 + 5
        // = 125, and 2048 bytes become 2.0 KB. The grand total is sent as a text and reads as 0,
        // while the service total, a number, is kept as 100.
        QTest::newRow("whole")
            << QByteArray(R"({"quote":{"id":12,"title":"Mezanino","status":"new",
            "status_label":"Novo","type_label":"3D","created_at":"c","email":"a@b.c",
            "phone":"11","requester_name":"Ana","company_name":"ACME","preferred_language":"pt",
            "summary":"S","linked_sales_record_id":"4","linked_url":"/l"},
            "can":{"create":true,"delete":true},"web_url":"/w",
            "fields":[{"label":"L","value":"V"}],
            "parts":[{"num":"1","shape":"Cubo","dims":"1x1","linked":"a.stl","qty":2},
            {"num":"2","qty":"3"}],"parts_material_type":"PLA",
            "materials":[{"name":"Aço","sku":"S1","grade":"","dims":"2m","quantity":2.5,
            "unit_price":10}],
            "profiles":[{"name":"Corte","quantity":2,"minutes":30}],
            "preview":{"service_minutes":125,"lead_days":"5","service_total":100,
            "grand_total":"200"},
            "attachments":[{"name":"a.pdf","mime":"application/pdf","size":"2048","url":"/a"}],
            "t":{"k":"v"}})")
            << QStringLiteral("12,Mezanino,new,Novo,3D,c,a@b.c,11,Ana,ACME,pt,S,4,/l | CD /w | "
                              "L=V | 1 Cubo 1x1 a.stl x2(2),2    x3(3) =5 PLA | "
                              "Aço [S1/2m] x2.50 10 | Corte 2/30 | 2h 5min 5 100 0 | "
                              "a.pdf:application/pdf 2.0 KB@/a | {k=v}");
        // The id and the preview print a tilde because nothing was sent for them. The sum over no
        // parts is 0, and the linked record's id is 0 as well.
        QTest::newRow("empty answer: no sections")
            << QByteArray("{}")
            << QStringLiteral("~,,,,,,,,,,,,0, | --  |  |  =0  |  |  | ~ |  | {}");
        // An id that is a word counts as no id. Quantity, price and minutes sent as texts are not
        // read either: the quantity stays blank, the price is missing and the minutes show the
        // long dash. A negative size goes through the same division as others: -1 / 1024 is about
        // -0.001 and prints as -0.0 KB.
        QTest::newRow("broken answer: maps and lists of another kind")
            << QByteArray(R"({"quote":{"id":"x"},"can":[true],"preview":{"service_minutes":"9"},
                "parts":{"qty":1},"materials":[1,{"quantity":"2","unit_price":"3"}],
                "attachments":[{"size":-1}],"t":"x"})")
            << QStringLiteral("~,,,,,,,,,,,,0, | --  |  |  =0  |  [] x ~ |  | —  0 0 | "
                              ": -0.0 KB@ | {}");
        // The text 0 does read as a number, so the id is 0 and not the tilde. A preview without
        // members is treated like no preview.
        QTest::newRow("an id that reads as 0 and an empty preview")
            << QByteArray(R"({"quote":{"id":"0"},"preview":{}})")
            << QStringLiteral("0,,,,,,,,,,,,0, | --  |  |  =0  |  |  | ~ |  | {}");
    }
    void siteQuoteReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(SiteQuotePage::fromJson(answerOf(json))), expected);
    }
    void saasAreaReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Two periods are listed, but cancel has three values. The third has no period to belong
        // to, yet its 7 sets the largest count. The text 9 is shown in its period without counting
        // as a number, so the largest is 7 and not 9. The status counts are just as strict: the
        // trial count sent as the text 1 is a tilde, while a product's active count is read from
        // the text 2. The blank product name is left out of the recent line.
        QTest::newRow("whole")
            << QByteArray(R"({"title":"SaaS","overview":{"schema":1,"partial_message":"P",
            "source":"S","labels":{"ao_idle":"Parados","n":""},
            "tiles":[{"key":"k","label":"L","value":3,"sub":"s"}],
            "products":[{"name":"A","ok":true,"clients":4,"active":"2","trial":1,"other":1,
            "mrr":1000},{"name":"B","ok":false,"clients":null}],
            "series":{"full":["2025-01","2025-02"],"new":[3,null],"cancel":[1,"9",7]},
            "kpi":{"paying":2,"active":5,"trial":"1","pending":null},
            "recent":[{"when":"w","product":"","name":"n","plan":"p"}]}})")
            << QStringLiteral(
                   "SaaS | V P S | k:L:3:s | A OG 4(4) 2/1/1(2/1/1) 1000,B  (0) //(0/0/0) 0 | "
                   "2025-01 3/1 3/1,2025-02 —/9 ~/~ max 7 | 2 5/1/~/~/~ | w/n/p | "
                   "{ao_idle=Parados}");
        // The largest count does not start at 0 but at 1, so it can be divided by even when there
        // are no periods.
        QTest::newRow("empty answer: the missing overview")
            << QByteArray("{}") << QStringLiteral("~ | -   |  |  |  max 1 | 0 ~/~/~/~/~ |  | {}");
        // The schema has to be a number. Sent as the text 1 it makes the whole overview count as
        // missing, and the tile that came with it is not read. A title that is null is no title.
        QTest::newRow("broken answer: an overview of another schema")
            << QByteArray(R"({"title":null,"overview":{"schema":"1","tiles":[{"key":"k"}]}})")
            << QStringLiteral("~ | -   |  |  |  max 1 | 0 ~/~/~/~/~ |  | {}");
        // The number 1.0 is accepted as schema 1, so V appears and the members are read one by
        // one. The client count x is given but is no number, hence G with the text x and 0. The
        // count -2 leaves the largest at 1, an infinite amount reads as 0, and a recent entry that
        // is a list is passed over.
        QTest::newRow("broken answer: members of another kind within")
            << QByteArray(R"({"title":5,"overview":{"schema":1.0,"tiles":{"key":"k"},
                "products":[1,{"clients":"x","mrr":"inf"}],"series":{"full":"x","new":[-2]},
                "kpi":[1],"recent":[[1]],"labels":[1]}})")
            << QStringLiteral("5 | V   |  |  G x(0) //(0/0/0) 0 |  max 1 | 0 ~/~/~/~/~ |  | {}");
    }
    void saasAreaReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(SaasAreaPage::fromJson(answerOf(json))), expected);
    }
    void salesRevenueReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"year":"2025","month":3,"can_edit":true,
            "invoice_route":{"route":"invoices","id":4,"args":{"a":1}},"invoice_url":"/i",
            "years":[2024,"2025",2024,2025.0],"kpis":[{"label":"L","value":"V","tone":"green"}],
            "actual":{"sales":"100.5","payment":50,"profit":"x","rows":"2"},
            "forecast":{"rows":3.0},
            "settings":[{"id":6,"service_type":"S","calc_label":"C","price_label":"P",
            "worker_label":"W","worker_id":"3","effective_from":"f","effective_to":"t",
            "status":"active"}],
            "fixed_costs":[{"label":"Aluguel","amount":"1000","status":"active",
            "internal_note":"n"}],
            "rows":[{"work_date":"d","worker_name":"N","worker_code":"C","service_type":"S",
            "is_individual":true,"is_forecast":1,"store_name":"St","qty_label":"q",
            "price_label":"p","sales_amount_label":"s","payment_amount_label":"pa",
            "gross_profit_label":"g","gross_profit":"-5"}],
            "history":[{"id":"903","changed_at":"2025-03-01 09:15:42","service_type":"S",
            "worker_id":2,"worker_code":"C","worker_name":"N","effective_from":"f",
            "effective_to":"t","changed_by_name":"","changed_by":"ana",
            "old_value_json":"{\u0022unit_price\u0022:1}","new_value_json":"[1]"}],
            "defaults":{"status":"active"},"fixed_defaults":{"label":""},
            "service_options":{"a":"A","b":2},"calc_options":{"per_case":"件数"},
            "staff":{"posting":[{"id":31,"code":"C1","name":"Ana"},1],"card":"x"},
            "labels":{"title":"T","none":""}})")
            << QStringLiteral(
                   "2025-3 E | invoices#4{\"a\":1}@/i | 2024,2025,0 | L=V:green | "
                   "100.5/50/0 2(2) 0/0/0 3.0(0) | "
                   "S/C/P W#3 f~t active {\"id\":6,\"service_type\":\"S\",\"calc_label\":"
                   "\"C\",\"price_label\":\"P\",\"worker_label\":\"W\",\"worker_id\":\"3\","
                   "\"effective_from\":\"f\",\"effective_to\":\"t\",\"status\":\"active\"} | "
                   "Aluguel 1000 active n | d N/C SI St q p s/pa/g(-5) | "
                   "#903 2025-03-01 09:15:42 S 2:C N f~t /ana {\"unit_price\":1}>{} | "
                   "{\"status\":\"active\"}{\"label\":\"\"} | a=A,b=2;per_case=件数 "
                   "{\"per_case\":\"件数\"} | card[],posting[31:C1 Ana] | {title=T}");
        // 0-0 tells that no period was read. The lone semicolon stands between the two empty lists
        // of choices, and the {} behind it is the empty map of mode labels.
        QTest::newRow("empty answer: no period, nothing to show")
            << QByteArray("{}")
            << QStringLiteral(
                   "0-0 | #0{}@ |  |  | 0/0/0 (0) 0/0/0 (0) |  |  |  |  | {}{} | ; {} |  | {}");
        // The year 2025.0, the month true and the history id 1.5 are not whole numbers and give 0.
        // The history entry stays in the list all the same, with {} for old values that are not
        // valid JSON. Settings and rows that are no objects are passed over, so their parts are
        // empty.
        QTest::newRow("broken answer: members of another kind, entries not maps")
            << QByteArray(R"({"year":2025.0,"month":true,"can_edit":1,"invoice_route":[1],
                "years":"2025","kpis":{"label":"L"},"actual":[1],"settings":[1,"x"],
                "rows":[null],"history":[{"id":1.5,"old_value_json":"not json"}],
                "service_options":["a"],"staff":["posting"],"labels":"x"})")
            << QStringLiteral("0-0 | #0{}@ |  |  | 0/0/0 (0) 0/0/0 (0) |  |  |  | "
                              "#0   0:  ~ / {}>{} | {}{} | ; {} |  | {}");
    }
    void salesRevenueReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(SalesRevenuePage::fromJson(answerOf(json))), expected);
    }

    /// The year choices add the chosen year when the page does not list it.
    void salesRevenueYearChoices()
    {
        const SalesRevenuePage page =
            SalesRevenuePage::fromJson(answerOf(R"({"years":[2024,2025]})"));
        // A year that is already listed is not added again. Another one goes to the end and is not
        // sorted in, so 2023 stands after 2025. A page without years offers the chosen year alone.
        QCOMPARE(page.yearChoices(2025), (QList<qint64>{2024, 2025}));
        QCOMPARE(page.yearChoices(2023), (QList<qint64>{2024, 2025, 2023}));
        QCOMPARE(SalesRevenuePage::fromJson({}).yearChoices(2023), QList<qint64>{2023});
    }
    void leadsReadTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The leads' catalogue keeps both entries for new. In the quote requests' catalogue they
        // are folded into one, which stands in the place of the first and has the label of the
        // last. The type labels are gathered from the items: 3d starts as 3D and ends as Peças,
        // and the item with an empty type key adds nothing. The search texts are in lower case,
        // and the blanks in a row mark fields that were not sent.
        QTest::newRow("whole")
            << QByteArray(R"({"leads":{"can_manage":true,"new_url":"/n",
            "counts":{"all":9,"site":"3","manual":4,"converted_clients":1},
            "site_status":{"new":1,"approved":2},"manual_status":{"archived":"x"},
            "site":[{"id":"s1","name":"Ana","status":"new","status_label":"Nova","source":"site",
            "email":"A@B.C","project_photos":2,"visit_photos":"1","access_count":3,
            "preview_count":4,"can_convert_client":true,"converted_client_id":7,
            "company_name":"ACME"}],"leads":[1,{"id":"m1"}],"archived":{"id":"x"},
            "status_catalog":[{"key":"new","label":"Nova"},{"key":"new","label":"Novo"}],
            "latest":{"site":"ontem","manual":5}},
            "site_quotes":{"can_delete":true,"counts":{"all":2,"new":"1"},
            "status_catalog":[{"key":"new","label":"Novo"},{"key":"","label":"?"},
            {"key":"new","label":"Nova"}],
            "items":[{"id":12,"title":"Mezanino","summary":"S","pd3_count":2,"mat_count":1,
            "status":"new","status_label":"Novo","linked_sales_record_id":3,"type_key":"3d",
            "type_label":"3D","company_name":"ACME","requester_name":"Ana"},
            {"id":"13","type_key":"3d","type_label":"Peças"},{"type_key":"","type_label":"x"}]},
            "t":{"k":"v"}})")
            << QStringLiteral(
                   "M /n | {all=9,converted_clients=1,manual=4,site=3}{approved=2,archived=0,new=1}"
                   "{approved=0,archived=0,new=0} | site:s1 Ana new/Nova site p2/1 a3/4 C7 "
                   "[ana a@b.c  acme      ] | leads:m1  /  p0/0 a0/0 0 [         ] | archived: | "
                   "new=Nova,new=Novo | {archived=,manual=5,site=ontem} | "
                   "D{all=2,new=1} new=Nova,=? 3d=Peças | "
                   "#12(12) Mezanino p2/m1 new/Novo l3 [mezanino s acme ana 3d new],"
                   "#13(13)  p0/m0 / l0 [    peças ],#0()  p0/m0 / l0 [    x ] | {k=v}");
        // The leads' count maps have a fixed set of keys, filled with 0 or with an empty text when
        // nothing was sent. The counts of the quote requests have no such set and stay empty.
        QTest::newRow("empty answer: empty lists")
            << QByteArray("{}")
            << QStringLiteral("-  | {all=0,converted_clients=0,manual=0,site=0}"
                              "{approved=0,archived=0,new=0}{approved=0,archived=0,new=0} | "
                              "site: | leads: | archived: |  | {archived=,manual=,site=} | "
                              "-{}   |  | {}");
        // A block of the wrong kind is treated like a missing one, so the expected line is the
        // same as for the empty answer.
        QTest::newRow("broken answer: blocks of another kind")
            << QByteArray(R"({"leads":[1],"site_quotes":"x","t":[1]})")
            << QStringLiteral("-  | {all=0,converted_clients=0,manual=0,site=0}"
                              "{approved=0,archived=0,new=0}{approved=0,archived=0,new=0} | "
                              "site: | leads: | archived: |  | {archived=,manual=,site=} | "
                              "-{}   |  | {}");
    }
    void leadsReadTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(LeadsPage::fromJson(answerOf(json))), expected);
    }

    /// A status's label is the catalogue's last one for it, else the status itself.
    void leadsStatusLabel()
    {
        // The key new is listed twice, and the later label Novo wins although the page keeps both
        // pairs. The plain number at the end of the list is passed over. For a status that is not
        // listed the status itself comes back, so the caller does not get an empty label.
        const LeadsPage page = LeadsPage::fromJson(answerOf(
            R"({"leads":{"status_catalog":[{"key":"new","label":"Nova"},{"key":"new","label":"Novo"},1]}})"));
        QCOMPARE(page.leads.statusLabel(QStringLiteral("new")), QStringLiteral("Novo"));
        QCOMPARE(page.leads.statusLabel(QStringLiteral("gone")), QStringLiteral("gone"));
    }
};

// Supplies main() and runs the slots in the order of their declaration. A single row can be run by
// giving the function's name and the row's name, joined by a colon, on the command line.
QTEST_MAIN(TstSalesPages)
#include "tst_sales_pages.moc"
