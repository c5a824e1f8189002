// The demo company's manufacturing documents: 40 delivery notes and 25 invoices.
//   GET  mfg_docs_page.php?doc=dn|inv&op=list[&filters]   the list page with its summary
//   GET  mfg_docs_page.php?doc=…&op=pdf&id=…               a small PDF (404 for id 0 or unknown)
//   GET  mfg_docs_page.php?doc=inv&op=generate&gen_period=YYYY-MM[&man_q][&man_client]
//        three candidates for the current month, none for other months; clients found by the
//        search; a picked client's three delivery notes
//   GET  mfg_docs_page.php?doc=…&op=detail|xlsx&id=…       one document (mfg_docs_detail.cpp)
//   GET  mfg_docs_page.php?doc=inv&op=pdf_preview&client_id=…&dn_ids=…   a small PDF
//   GET  mfg_docs_page.php?doc=…&op=templates|template_file   the templates
//   (mfg_docs_templates.cpp) POST mfg_docs_page.php
//   {"doc":…,"action":"sync_drafts"|"regenerate"|"delete_invoice"|
//        "transition"|"generate"|"generate_all"|"generate_manual",…} and the document page's
//        actions; changes kept in memory; bruno@velmar.test may not edit (403); creations for
//        client 99 are refused (422)
#include "handlers/auth.h"
#include "handlers/mfg_docs_detail.h"
#include "handlers/mfg_docs_templates.h"
#include "sample_company.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace mfgdocs_sample {

// canEdit compares the signed-in address with this one, and it is the only account refused.
const QString kBruno = QStringLiteral("bruno@velmar.test");

// The name is UTF-8 and is read with fromUtf8; the code is plain ASCII and may be empty, which
// invoices() has to handle when it builds a number.
struct Client {
    const char *name;
    const char *code;
};
// Rows pick a client with i % 5, so the order here decides which client a document belongs to: ids
// 5 and 10 get the first entry, ids 1 and 6 the second. A longer or shorter list needs the same
// change in both row builders.
const Client kClients[] = {
    {"山田精工株式会社", "C-1001"}, {"Metalúrgica Andrade", "C-1002"}, {"佐藤製作所", ""},
    {"Fundição Ribeiro", "C-1004"}, {"東海プレス工業", "C-1005"},
};

QString hostBase(const KLocalHttpRequest &request)
{
    // The port is dropped from the Host header, so the web links point at the bare host over
    // https.
    return QStringLiteral("https://") +
           QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
}

bool canEdit(KSampleServer &server, const KLocalHttpRequest &request)
{
    // List and template pages receive the result for display, while the POST paths use it to
    // refuse a change with 403.
    return kSampleSignedInEmail(server, request) != kBruno;
}

QSet<int> idSet(KSampleServer &server, const QString &key)
{
    // The state keeps a list that may hold an id twice; the set removes such repeats and gives
    // quick lookups. A key that was never written gives an empty set.
    QSet<int> out;
    for (const QVariant &v : server.state().value(key).toList())
        out.insert(v.toInt());
    return out;
}

void addId(KSampleServer &server, const QString &key, int id)
{
    // value() returns a copy, so the longer list has to be inserted again to take effect. Repeats
    // aren't checked here because idSet drops them on reading.
    QVariantList list = server.state().value(key).toList();
    list.append(id);
    server.state().insert(key, list);
}

// ---- delivery notes

QJsonObject noteRow(KSampleServer &server, int i)
{
    // A row is worked out from its id alone, so each request gives the same data with nothing
    // stored except changed statuses. For id 3: status "approved", group "created", delivery date
    // 2026-11-21, code "DN-2026-0003", total 12000 * 4 + 0 = 48000.
    static const char *kStatuses[] = {"pre",       "editing",  "review",   "approved", "published",
                                      "published", "returned", "canceled", "deleted",  "editing"};
    static const char *kTitles[] = {"Eixo de transmissão usinado", "Suporte soldado e montado",
                                    "Flange de aço inox", "Eixo com retífica de precisão",
                                    "Suporte de motor pintado"};
    const QDate base(2026, 12, 18);
    // Ids over 40 are the drafts added by "sync_drafts" and start as "pre"; the others cycle
    // through the ten statuses by their last digit.
    QString status = i > 40 ? QStringLiteral("pre") : QString::fromLatin1(kStatuses[i % 10]);
    // A status set through the document page's actions wins over the computed one. The flag true
    // asks for delivery notes, as notes and invoices share the same id range. This must run before
    // the group is chosen, since the group follows the final status.
    if (const QString changed = detailStatus(server, true, i); !changed.isEmpty())
        status = changed;
    // The default covers "pre", "editing" and "returned". The list page counts by this group and
    // filters on it with status_group.
    QString group = QStringLiteral("creating");
    if (status == u"review" || status == u"approved")
        group = QStringLiteral("created");
    else if (status == u"published")
        group = QStringLiteral("sent");
    else if (status == u"canceled" || status == u"deleted")
        group = status;
    const Client &client = kClients[i % 5];
    // Each id lies nine days before the previous one. Id 39 falls on 2026-01-01 and id 40 on
    // 2025-12-23, so its code starts with "DN-2025".
    const QDate delivery = base.addDays(-i * 9);
    // Some fields are left empty on purpose at fixed steps, so both forms occur: no product number
    // at multiples of 7, and a ticket only at multiples of 4. Id 28 has no product number and
    // ticket 1068, while id 3 has "P-103" and ticket 0.
    return QJsonObject{
        {"id", i},
        {"code", QStringLiteral("DN-%1-%2").arg(delivery.year()).arg(i, 4, 10, QLatin1Char('0'))},
        {"group", group},
        {"status", status},
        {"client", QString::fromUtf8(client.name)},
        {"client_code", QString::fromLatin1(client.code)},
        {"title", QString::fromUtf8(kTitles[i % 5])},
        {"product_no", i % 7 == 0 ? QString() : QStringLiteral("P-%1").arg(100 + i)},
        {"ticket_id", i % 4 == 0 ? 1040 + i : 0},
        {"order_number", QStringLiteral("PO-%1").arg(8800 + i * 3)},
        {"delivery_date", delivery.toString(Qt::ISODate)},
        {"total", 12000 * (i % 9 + 1) + 500 * (i % 3)},
    };
}

QJsonArray deliveryNotes(KSampleServer &server)
{
    // This is 0 until "sync_drafts" stores 3, which adds the ids 41 to 43 at the end.
    const int extra = server.state().value(QStringLiteral("mfg.dn.synced")).toInt();
    QJsonArray rows;
    for (int i = 1; i <= 40 + extra; ++i)
        rows.append(noteRow(server, i));
    return rows;
}

// ---- invoices

QJsonObject access(int i)
{
    // The reading states go round by id so that each one turns up in the list: invoice 13 is
    // unread and invoice 20 overdue. A remainder of 5 gives an empty object, so that row has no
    // state at all. invoices() asks for this only for sent and canceled rows.
    switch (i % 6) {
    case 0:
        return {{"state", "read"},
                {"first_read_at", "2026-11-03 09:12"},
                {"last_read_at", "2026-11-20 17:40"},
                {"read_count", 3},
                {"reader", "山田 花子"}};
    case 1:
        return {{"state", "unread"}, {"days", 4}};
    case 2:
        return {{"state", "overdue"}, {"days", 12}};
    case 3:
        return {{"state", "no_account"}, {"days", 2}};
    case 4:
        return {{"state", "untracked"}};
    default:
        return {};
    }
}

QJsonArray invoices(KSampleServer &server)
{
    static const char *kStatuses[] = {"draft", "office_review", "director_review", "approved",
                                      "sent",  "sent",          "returned",        "canceled"};
    // The three lists in the state hold all that this file changes on invoices: "remade" adds
    // rows, "deleted" hides them and "canceled" overrides their status.
    const QSet<int> canceled = idSet(server, QStringLiteral("mfg.inv.canceled"));
    const QSet<int> gone = idSet(server, QStringLiteral("mfg.inv.deleted"));
    const QSet<int> remade = idSet(server, QStringLiteral("mfg.inv.remade"));
    QJsonArray rows;
    QList<int> ids;
    for (int i = 1; i <= 25; ++i)
        ids.append(i);
    for (int id : remade)
        ids.append(id);
    for (int id : std::as_const(ids)) {
        // Deletion is checked before anything else, so a deleted id is left out whether it is one
        // of the fixed 25 or was made later.
        if (gone.contains(id))
            continue;
        // Ids over 1000 belong to invoices made during the run. Taking 1000 off gives 1007 the
        // same client, month and total as invoice 7, so a regenerated invoice looks like its
        // source but starts as a draft.
        const bool made = id > 1000;
        const int i = made ? id - 1000 : id;
        QString status = made ? QStringLiteral("draft") : QString::fromLatin1(kStatuses[i % 8]);
        if (const QString changed = detailStatus(server, false, id); !changed.isEmpty())
            status = changed;
        // This comes after the status from the document page, so an id in the canceled list shows
        // as canceled whatever else was set.
        if (canceled.contains(id))
            status = QStringLiteral("canceled");
        // The default covers "draft" and "returned". As with the notes, the group is taken from
        // the final status, so the overrides above must come first.
        QString group = QStringLiteral("creating");
        if (status == u"office_review" || status == u"director_review" || status == u"approved")
            group = QStringLiteral("reviewing");
        else if (status == u"sent")
            group = QStringLiteral("sent");
        else if (status == u"canceled")
            group = QStringLiteral("canceled");
        const Client &client = kClients[i % 5];
        // The months run back from December 2026 to July 2026 and then start over; id 7 gets 7 % 6
        // = 1, which is November.
        const QDate month = QDate(2026, 12, 1).addMonths(-(i % 6));
        // For id 7 the client has no code, so the number is "S-0000-2611-007"; id 6 gives
        // "S-1002-2612-006". A made invoice uses its full id, as in "S-0000-2611-1007", so it
        // differs from its source. The issue date is the first of the next month and the due date
        // that month's last day: 2026-12-01 and 2026-12-31 for id 7, with a total of 54000 * 3 +
        // 1234 = 163234.
        QJsonObject row{
            {"id", id},
            {"number", QStringLiteral("S-%1-%2-%3")
                           .arg(QString::fromLatin1(client.code).isEmpty()
                                    ? QStringLiteral("0000")
                                    : QString::fromLatin1(client.code).mid(2))
                           .arg(month.toString(QStringLiteral("yyMM")))
                           .arg(made ? id : i, 3, 10, QLatin1Char('0'))},
            {"group", group},
            {"status", status},
            {"client", QString::fromUtf8(client.name)},
            {"period_month", month.toString(QStringLiteral("yyyy-MM"))},
            {"issue_date", month.addMonths(1).toString(Qt::ISODate)},
            {"due_date", month.addMonths(2).addDays(-1).toString(Qt::ISODate)},
            {"dn_count", i % 4 + 1},
            {"total", 54000 * (i % 5 + 1) + 1234 * (i % 3)},
            {"customer_access",
             group == u"sent" || group == u"canceled" ? access(i) : QJsonObject()},
            {"canceled_tools", status == u"canceled" && i % 2 == 1},
            {"can_cancel", status == u"sent" && i % 3 != 0},
        };
        rows.append(row);
    }
    return rows;
}

bool pendingAccess(const QJsonObject &row)
{
    // A row without customer access, such as a draft or a delivery note, gives an empty state and
    // so isn't pending.
    const QString state = row.value(QStringLiteral("customer_access"))
                              .toObject()
                              .value(QStringLiteral("state"))
                              .toString();
    return state == u"unread" || state == u"overdue" || state == u"no_account";
}

// An empty filter is off, and a row must pass each filter that is set. The filters for dates,
// product and order apply to delivery notes only, those for period and access to invoices only.
bool matches(const KLocalHttpRequest &request, const QJsonObject &row, bool dn)
{
    const auto q = [&request](const char *key) {
        return request.queryValue(QString::fromLatin1(key)).trimmed();
    };
    // Going through QVariant turns numbers into text and a missing field into empty text, so one
    // helper serves both kinds of row.
    const auto field = [&row](const char *key) {
        return row.value(QLatin1String(key)).toVariant().toString();
    };
    const QString status = field("status");
    if (!q("status_group").isEmpty() && field("group") != q("status_group"))
        return false;
    if (!q("status").isEmpty() && status != q("status"))
        return false;
    // Canceled invoices stay hidden unless the request asks for them with status=canceled or
    // canceled=1. Canceled delivery notes aren't hidden.
    if (!dn && status == u"canceled" && q("status") != u"canceled" && q("canceled") != u"1")
        return false;
    if (!q("client").isEmpty() && !field("client").contains(q("client"), Qt::CaseInsensitive))
        return false;
    if (const QString text = q("q"); !text.isEmpty()) {
        // The fields are joined so that one search covers them all. Invoices have no title or
        // product number, which just adds blanks. Typing "s-1002" finds "S-1002-2612-006", as case
        // is ignored.
        const QString hay = field(dn ? "code" : "number") + u' ' + field("client") + u' ' +
                            field("title") + u' ' + field("product_no");
        if (!hay.contains(text, Qt::CaseInsensitive))
            return false;
    }
    if (dn) {
        // Part of a product or order number is enough, but unlike the client and text filters
        // these two are case-sensitive.
        if (!q("product_number").isEmpty() && !field("product_no").contains(q("product_number")))
            return false;
        if (!q("order_number").isEmpty() && !field("order_number").contains(q("order_number")))
            return false;
        const QDate date = QDate::fromString(field("delivery_date"), Qt::ISODate);
        if (!q("delivery_date").isEmpty() && field("delivery_date") != q("delivery_date"))
            return false;
        if (!q("year").isEmpty() && QString::number(date.year()) != q("year"))
            return false;
        // The month is compared as text without a leading zero: March must come as "3", since "03"
        // doesn't match.
        if (!q("month").isEmpty() && QString::number(date.month()) != q("month"))
            return false;
    } else {
        if (!q("period").isEmpty() && field("period_month") != q("period"))
            return false;
        // "pending" is the one value with an effect here; any other leaves the list as it is.
        if (q("access") == u"pending" && !pendingAccess(row))
            return false;
    }
    return true;
}

QJsonObject listPage(KSampleServer &server, const KLocalHttpRequest &request, bool dn)
{
    // Counts and periods are taken from all rows and only "rows" is filtered, so the summary stays
    // the same while the user narrows the list.
    const QJsonArray all = dn ? deliveryNotes(server) : invoices(server);
    QJsonArray rows;
    QHash<QString, int> counts;
    int canceled = 0, pending = 0, overdue = 0, plain = 0;
    QSet<QString> periods;
    for (const QJsonValue &value : all) {
        const QJsonObject row = value.toObject();
        const QString group = row.value(QStringLiteral("group")).toString();
        // "plain" counts everything outside the canceled group. It becomes the invoices'
        // "all_count", in line with matches() leaving canceled invoices out by default.
        if (group == u"canceled")
            ++canceled;
        else
            ++plain;
        counts[group] += 1;
        // Overdue rows are also counted as pending, so "overdue" is a part of "pending" and not an
        // addition to it. With no statuses changed, invoices 7, 13, 15, 20 and 21 give pending 5,
        // and invoice 20 alone gives overdue 1.
        if (!dn && pendingAccess(row)) {
            ++pending;
            if (row.value(QStringLiteral("customer_access"))
                    .toObject()
                    .value(QStringLiteral("state"))
                    .toString() == u"overdue")
                ++overdue;
        }
        if (!dn)
            periods.insert(row.value(QStringLiteral("period_month")).toString());
        if (matches(request, row, dn))
            rows.append(row);
    }
    const QStringList groupKeys = dn ? QStringList{"creating", "created", "sent"}
                                     : QStringList{"creating", "reviewing", "sent"};
    const QStringList dots{"F59E0B", "22C55E", "#3B82F6"};
    QJsonArray groups;
    // Key and dot are matched by position, so a new group key needs its own entry in "dots". A
    // group without rows gets the count 0.
    for (int i = 0; i < groupKeys.size(); ++i)
        groups.append(QJsonObject{
            {"key", groupKeys[i]}, {"count", counts.value(groupKeys[i])}, {"dot", dots[i]}});
    QJsonArray statuses;
    const QStringList statusKeys =
        dn ? QStringList{"pre",       "editing",  "review",   "approved",
                         "published", "returned", "canceled", "deleted"}
           : QStringList{"draft", "office_review", "director_review", "approved",
                         "sent",  "returned",      "canceled"};
    for (const QString &key : statusKeys)
        statuses.append(QJsonObject{{"key", key}});
    QStringList periodList = periods.values();
    // A set has no order, so the periods are sorted here, newest first. Comparing them as text
    // works because "yyyy-MM" has a fixed width with the year in front.
    std::sort(periodList.begin(), periodList.end(), std::greater<>());
    const bool edit = canEdit(server, request);
    QJsonObject page{
        {"can_edit", edit},
        {"web_url", hostBase(request) + (dn ? QStringLiteral("/modules/fabricacao/delivery_notes")
                                            : QStringLiteral("/modules/fabricacao/invoices"))},
        {"rows", rows},
        {"groups", groups},
        {"statuses", statuses},
        {"all_count", dn ? int(all.size()) : plain},
        {"template_manager", true},
    };
    if (dn) {
        // The years are a fixed list and aren't taken from the rows: the notes lie in 2026 and
        // 2025, so choosing 2024 gives an empty list.
        page.insert(QStringLiteral("years"), QJsonArray{2026, 2025, 2024});
        page.insert(QStringLiteral("template"), listTemplate(server, true));
        // Three sources wait until "sync_drafts" has run, then none; the number matches the three
        // notes that deliveryNotes() adds.
        page.insert(QStringLiteral("pending_source"),
                    server.state().value(QStringLiteral("mfg.dn.synced")).toInt() > 0 ? 0 : 3);
    } else {
        page.insert(QStringLiteral("periods"), QJsonArray::fromStringList(periodList));
        page.insert(QStringLiteral("template"), listTemplate(server, false));
        page.insert(QStringLiteral("settings_url"),
                    hostBase(request) + QStringLiteral("/modules/fabricacao/invoice_settings"));
        // This tells the client how many invoices exist in the canceled group, even when the rows
        // themselves are left out.
        page.insert(QStringLiteral("canceled_count"), canceled);
        page.insert(QStringLiteral("access_summary"),
                    QJsonObject{{"pending", pending}, {"overdue", overdue}});
    }
    return page;
}

QByteArray documentPdf(const QString &title)
{
    // Parentheses mark the start and end of a text in PDF, so one inside the title could end it
    // early; they become blanks. The title should stay within Latin-1, as other characters are
    // lost in this conversion.
    const QByteArray text = title.toLatin1().replace('(', ' ').replace(')', ' ');
    // The stream is built first because its exact size in bytes, the last line break included,
    // goes into /Length: the title "DN 7" gives 36. PDF measures from the bottom left, so 60 780
    // puts the text near the top of the 595 by 842 page.
    const QByteArray stream = "BT /F1 18 Tf 60 780 Td (" + text + ") Tj ET\n";
    return "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
           "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
           "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R"
           "/Resources<</Font<</F1 5 0 R>>>>>>endobj\n"
           "4 0 obj<</Length " +
           QByteArray::number(stream.size()) + ">>stream\n" + stream +
           "endstream endobj\n5 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\n"
           "trailer<</Root 1 0 R>>\n%%EOF\n";
}

QJsonObject generatePage(const KLocalHttpRequest &request)
{
    const QString thisMonth = kSampleCompanyToday().toString(QStringLiteral("yyyy-MM"));
    QString period = request.queryValue(QStringLiteral("gen_period")).trimmed();
    // No period means the current month, and the page returns the period used so the client can
    // show it.
    if (period.isEmpty())
        period = thisMonth;
    QJsonArray candidates;
    if (period == thisMonth) {
        // Starting from the first of the month, one month on and one day back gives the last day
        // whatever the length: 2026-02-01 leads to 2026-02-28.
        const QDate first = QDate::fromString(period + QStringLiteral("-01"), Qt::ISODate);
        const QString start = first.toString(Qt::ISODate);
        const QString end = first.addMonths(1).addDays(-1).toString(Qt::ISODate);
        // A period ends on the client's closing day and starts on the day after the previous one.
        // For 2026-12, closing day 20 runs from 2026-11-21 to 2026-12-20, and day 25 from
        // 2026-11-26 to 2026-12-25. "closing_day" is a number for these two but text for the
        // month's end, so a reader of the page must accept both.
        candidates = QJsonArray{
            QJsonObject{{"client_id", 12},
                        {"client_name", "山田精工株式会社"},
                        {"customer_code", "C-1001"},
                        {"closing_day", "Fim do mês"},
                        {"period_start", start},
                        {"period_end", end},
                        {"dn_count", 3},
                        {"total", 186000}},
            QJsonObject{{"client_id", 14},
                        {"client_name", "Metalúrgica Andrade"},
                        {"customer_code", "C-1002"},
                        {"closing_day", 20},
                        {"period_start", first.addMonths(-1).addDays(20).toString(Qt::ISODate)},
                        {"period_end", first.addDays(19).toString(Qt::ISODate)},
                        {"dn_count", 2},
                        {"total", 97500}},
            QJsonObject{{"client_id", 15},
                        {"client_name", "東海プレス工業"},
                        {"customer_code", "C-1005"},
                        {"closing_day", 25},
                        {"period_start", first.addMonths(-1).addDays(25).toString(Qt::ISODate)},
                        {"period_end", first.addDays(24).toString(Qt::ISODate)},
                        {"dn_count", 4},
                        {"total", 244300}},
        };
    }
    const QString search = request.queryValue(QStringLiteral("man_q")).trimmed();
    QJsonArray results;
    // The text isn't compared with the names: any search that isn't blank lists the same three
    // clients.
    if (!search.isEmpty()) {
        results.append(QJsonObject{{"id", 7}, {"name", "佐藤製作所"}, {"code", ""}});
        results.append(QJsonObject{{"id", 12}, {"name", "山田精工株式会社"}, {"code", "C-1001"}});
        results.append(QJsonObject{{"id", 99}, {"name", "Cliente sem permissão"}, {"code", "C-9"}});
    }
    // Missing or unreadable text gives 0, which counts as no client picked and leaves "man_client"
    // and "man_dns" empty.
    const int client = request.queryValue(QStringLiteral("man_client")).toInt();
    QJsonObject picked;
    QJsonArray dns;
    if (client > 0) {
        picked = QJsonObject{{"name", client == 7 ? "佐藤製作所" : "山田精工株式会社"},
                             {"customer_code", client == 7 ? "" : "C-1001"}};
        // The ids come from the client's id, so two clients don't share them: client 12 gets 121
        // to 123, client 7 gets 71 to 73. The dates are 7, 14 and 21 November and the totals
        // 32000, 64000 and 96000.
        for (int i = 1; i <= 3; ++i)
            dns.append(QJsonObject{
                {"id", client * 10 + i},
                {"number", QStringLiteral("DN-2026-%1").arg(700 + i)},
                {"date", QStringLiteral("2026-11-%1").arg(i * 7, 2, 10, QLatin1Char('0'))},
                {"total", 32000 * i}});
    }
    return {{"gen_period", period},   {"candidates", candidates}, {"man_q", search},
            {"man_results", results}, {"man_client", picked},     {"man_dns", dns}};
}

void answerPost(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    // The check stands before the body is read, so it covers each action below, including those
    // passed on to the detail and template handlers.
    if (!canEdit(server, request)) {
        answerJson(exchange, 403, R"({"error":"forbidden","message":"Sem permissão"})");
        return;
    }
    // A body that isn't a JSON object gives an empty action and id 0. It then matches no branch
    // here and ends in the 422 at the bottom.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString action = body.value(QStringLiteral("action")).toString();
    const int id = body.value(QStringLiteral("id")).toInt();
    // The document page's actions get the first look, then the template actions, and true ends the
    // request here. An action name that one of them claims therefore never reaches the branches
    // below.
    if (answerDetailPost(server, exchange, body) || answerTemplatePost(server, exchange, body))
        return;
    if (action == u"sync_drafts") {
        // The value is set and not added to, so running the action again doesn't create more
        // notes.
        server.state().insert(QStringLiteral("mfg.dn.synced"), 3);
        answerJson(exchange, 200, R"({"message":""})");
    } else if (action == u"regenerate" && id > 0) {
        // Regenerating hides the old invoice and adds a new one under another id: for 7, the id 7
        // goes to "deleted" and 1007 to "remade". The answer's "open" carries the new id.
        addId(server, QStringLiteral("mfg.inv.deleted"), id);
        const int made = id > 1000 ? id : 1000 + id;
        addId(server, QStringLiteral("mfg.inv.remade"), made);
        answerJson(exchange, 200,
                   QJsonDocument(QJsonObject{{"message", "Fatura criada (3 notas de entrega)"},
                                             {"open", made}})
                       .toJson(QJsonDocument::Compact));
    } else if (action == u"generate" || action == u"generate_all" || action == u"generate_manual") {
        // A request without a client_id gives 0 here and passes.
        if (body.value(QStringLiteral("client_id")).toInt() == 99) {
            answerJson(exchange, 422, R"({"error":"forbidden","message":"Sem permissão"})");
            return;
        }
        // The counter only grows, so deleting a generated invoice doesn't free its id. Counting
        // from 1101 keeps these ids clear of 1001 to 1025, which belong to regenerated copies of
        // the fixed 25. Each of the three actions adds one invoice.
        const int n = server.state().value(QStringLiteral("mfg.inv.generated")).toInt() + 1;
        server.state().insert(QStringLiteral("mfg.inv.generated"), n);
        addId(server, QStringLiteral("mfg.inv.remade"), 1100 + n);
        answerJson(exchange, 200,
                   QJsonDocument(QJsonObject{{"message", "Fatura criada (3 notas de entrega)"},
                                             {"open", 1100 + n}})
                       .toJson(QJsonDocument::Compact));
    } else if (action == u"delete_invoice" && id > 0) {
        addId(server, QStringLiteral("mfg.inv.deleted"), id);
        answerJson(exchange, 200, R"({"message":"Situação atualizada"})");
    } else if (action == u"transition" && id > 0) {
        // Only a move to "canceled" is recorded by this branch; invoices() then shows the row as
        // canceled.
        if (body.value(QStringLiteral("to")).toString() == u"canceled")
            addId(server, QStringLiteral("mfg.inv.canceled"), id);
        answerJson(exchange, 200, R"({"message":"Situação atualizada"})");
    } else {
        answerJson(exchange, 422, R"({"error":"invalid","message":"Não encontrado"})");
    }
}

const KSampleRoute mfgDocsRoute(
    "*", "/api/mobile/brisel/v1/mfg_docs_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        if (request.method == "POST") {
            // An upload's body isn't JSON, so it is split off before answerPost tries to parse it.
            // That also skips the check in answerPost, which is why canEdit is asked here as well.
            if (request.header("Content-Type").startsWith("multipart/")) {
                if (!canEdit(server, request)) {
                    answerJson(exchange, 403, R"({"error":"forbidden","message":"Sem permissão"})");
                    return;
                }
                answerTemplateUpload(server, exchange);
                return;
            }
            answerPost(server, exchange);
            return;
        }
        // Anything but "inv" means delivery notes, a missing "doc" included.
        const bool dn = request.queryValue(QStringLiteral("doc")) != u"inv";
        const QString op = request.queryValue(QStringLiteral("op"));
        if (op == u"templates") {
            answerJson(exchange, 200,
                       QJsonDocument(templatesPage(server, request, dn, canEdit(server, request)))
                           .toJson(QJsonDocument::Compact));
            return;
        }
        if (op == u"template_file") {
            answerTemplateFile(server, exchange, documentPdf(QStringLiteral("TEMPLATE PREVIEW")));
            return;
        }
        if (op == u"pdf_preview") {
            // The chosen note ids are printed in the PDF's text, so the user can see that the
            // selection arrived.
            exchange->respond(200, {{"Content-Type", "application/pdf"}},
                              documentPdf(QStringLiteral("PREVIEW ") +
                                          request.queryValue(QStringLiteral("dn_ids"))));
            return;
        }
        if (op == u"pdf") {
            const int id = request.queryValue(QStringLiteral("id")).toInt();
            // A missing or non-numeric id becomes 0 and is answered with 404 too.
            if (id < 1) {
                answerJson(exchange, 404, R"({"message":"Não encontrado"})");
                return;
            }
            exchange->respond(200, {{"Content-Type", "application/pdf"}},
                              documentPdf(QStringLiteral("%1 %2").arg(dn ? "DN" : "INV").arg(id)));
            return;
        }
        if (op == u"detail") {
            const int id = request.queryValue(QStringLiteral("id")).toInt();
            QJsonObject row;
            // Notes 41 to 60 are built directly, so their page opens even while the list doesn't
            // hold them yet.
            if (dn && id > 40 && id <= 60) {
                row = noteRow(server, id);
            } else {
                // Searching the current lists respects earlier changes: after regenerating invoice
                // 7, id 7 is no longer found and 1007 is. Without a match the row stays empty and
                // goes to detailPage like that; a result without a value becomes the 404.
                for (const QJsonValue &value : dn ? deliveryNotes(server) : invoices(server)) {
                    if (value.toObject().value(QStringLiteral("id")).toInt() == id)
                        row = value.toObject();
                }
            }
            const std::optional<QJsonObject> page = detailPage(server, request, dn, id, row);
            if (!page) {
                answerJson(exchange, 404, R"({"message":"Não encontrado"})");
                return;
            }
            answerJson(exchange, 200, QJsonDocument(*page).toJson(QJsonDocument::Compact));
            return;
        }
        if (op == u"xlsx") {
            // The workbook and its file name don't depend on "id" or "doc", neither of which is
            // used in this branch.
            exchange->respond(
                200,
                {{"Content-Type",
                  "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
                 {"Content-Disposition", "attachment; filename=\"invoice.xlsx\""}},
                invoiceWorkbook(server));
            return;
        }
        if (op == u"generate") {
            answerJson(exchange, 200,
                       QJsonDocument(generatePage(request)).toJson(QJsonDocument::Compact));
            return;
        }
        // "list" has no branch of its own: it ends here together with a missing or unknown op.
        answerJson(exchange, 200,
                   QJsonDocument(listPage(server, request, dn)).toJson(QJsonDocument::Compact));
    });

} // namespace mfgdocs_sample
