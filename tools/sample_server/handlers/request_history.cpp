// Following one's attendance requests in the demo company.
//   GET  attendance_history.php?scope&type&status[&q][&from][&to]&page   the history page: the
//        requests of data/requests/history.json (their days moved to the company's today) plus
//        those filed through attendance_request.php,
//        filtered, counted and cut into pages of 10; the demo user (id 7) may see everybody's;
//        its texts, statuses and request types in pt, ja or en by ui_lang (reasons as written)
//   POST attendance_history.php {"action":"delete_request","request_type","id"}   deletes a
//        pending request of the demo user; anything else is 409
//   GET  attendance_request_view.php?kind&id   one request's page (facts, reason, flow, people);
//        the overtime 12 is over its monthly limit and may be reviewed
//   POST attendance_request_view.php {"kind","id","action":"withdraw"}   withdraws it
//   GET  attendance_requests.php?scope=mine   the demo user's requests as a plain list
// Changes are kept in memory as long as the server runs.
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>

namespace {

// Both keys hold lists of maps in server.state(). Seeds stay there with the dates they were
// written with, and filed requests stay in the form's own shape. allRequests() turns both into
// rows at every read, so changes must go through changeRequest() and not through such a row.
const QString kSeedKey = QStringLiteral("attendance_requests.history");
const QString kFiledKey = QStringLiteral("attendance_requests.filed");
// fromFiled() stamps this id on each filed request and mine() compares against it, so both sides
// must use the same constant for a filed request to be listed, withdrawn or deleted.
constexpr int kDemoUser = 7;
// Used for both the page count and the slice of rows in serveHistory(), which must agree or the
// last page would be missing or empty.
constexpr int kPageSize = 10;
// The seed requests were written on this day; they are answered as many days before the
// company's today as they were written before it.
const QDate kSeedWritten(2026, 3, 23);
// Without a range asked, the history shows the last three months up to today.
constexpr int kDefaultDays = 90;

// Taking a QJsonObject lets callers pass a braced list of key and value pairs directly, as the
// short answers below do.
QByteArray historyJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

/// The seed requests, read once and then changed in memory.
QVariantList seeded(KSampleServer &server)
{
    // The test is on the key and not on an empty list. A seed file that can't be opened is stored
    // as an empty list and not tried again, and deleting the last seed doesn't bring the file's
    // requests back.
    if (!server.state().contains(kSeedKey)) {
        QFile file(server.dataDir() + QStringLiteral("/requests/history.json"));
        QVariantList items;
        if (file.open(QIODevice::ReadOnly))
            items = QJsonDocument::fromJson(file.readAll())
                        .object()
                        .value(QStringLiteral("items"))
                        .toArray()
                        .toVariantList();
        server.state().insert(kSeedKey, items);
    }
    // toList() hands out a copy. A caller that changes it has to insert it again under kSeedKey,
    // otherwise the change is lost.
    return server.state().value(kSeedKey).toList();
}

// The kind decides first, and the type is looked at for the remaining kinds, which are absences.
// An unknown or empty type ends up as "Falta". typeLabelIn() repeats this choice for the other
// languages, so a new type needs an entry in both.
QString typeLabel(const QString &kind, const QString &type)
{
    if (kind == u"overtime")
        return QStringLiteral("Hora extra");
    if (kind == u"correction")
        return QStringLiteral("Correção de ponto");
    static const QHash<QString, QString> types{{"paid_leave", "Férias remuneradas"},
                                               {"remote", "Home office"},
                                               {"substitute_day", "Folga compensatória"},
                                               {"business_trip", "Viagem a trabalho"}};
    return types.value(type, QStringLiteral("Falta"));
}

/// A request filed through the form, in the shape of the seed requests.
QJsonObject fromFiled(const QVariantMap &filed)
{
    // All filed fields are copied first and the inserts below then overwrite those of the same
    // name. The row is built anew at each read and isn't stored, so the filed map itself must
    // carry the kind, id, date and status that the rest of the code looks up.
    QJsonObject row = QJsonObject::fromVariantMap(filed);
    const QString kind = row.value("kind").toString();
    row.insert("person_id", kDemoUser);
    row.insert("subject", "Ana Lima");
    row.insert("subject_initials", "AL");
    row.insert("subject_photo", "/uploads/stock/profile.jpg");
    row.insert("approver", "-");
    row.insert("type_label", typeLabel(kind, row.value("attendance_type").toString()));
    if (kind == u"overtime") {
        // The overtime form's text arrives as reason_text, while the pages and the search read
        // reason. If reason_text is missing, value() gives Undefined, and inserting that removes
        // the key instead of storing a null.
        row.insert("reason", row.value("reason_text"));
        row.insert("requested", "Hora extra");
    } else if (kind == u"correction") {
        // Times asked for as 08:10 and 17:30 become "08:10 – 17:30", shown against the fixed
        // original hours.
        const QString in = row.value("requested_in_time").toString();
        const QString out = row.value("requested_out_time").toString();
        row.insert("original", "08:00 – 17:00");
        row.insert("requested", in + QStringLiteral(" – ") + out);
        row.insert("merge_times", true);
    } else {
        // An absence from 2026-03-20 to 2026-03-23 reads "Até 2026-03-23", and one that starts and
        // ends on the same day reads "Dia inteiro".
        row.insert("requested", row.value("end_date").toString() != row.value("date").toString()
                                    ? QStringLiteral("Até ") + row.value("end_date").toString()
                                    : QStringLiteral("Dia inteiro"));
    }
    return row;
}

/// Every request, newest first.
QList<QJsonObject> allRequests(KSampleServer &server)
{
    QList<QJsonObject> out;
    const QVariantList seeds = seeded(server);
    // Negative when the company's today lies before the day of writing. With today at 2026-03-25
    // it is 2, so a seed dated 2026-03-20 is answered as 2026-03-22.
    const qint64 moved = kSeedWritten.daysTo(kSampleCompanyToday(server));
    for (const QVariant &item : seeds) {
        // The date is moved on this copy only. Writing the row back to the state would move it
        // once more at the next read.
        QJsonObject row = QJsonObject::fromVariantMap(item.toMap());
        const QDate written = QDate::fromString(row.value("date").toString(), Qt::ISODate);
        // A date that can't be parsed stays as it was written.
        if (written.isValid())
            row.insert("date", written.addDays(moved).toString(Qt::ISODate));
        out.append(row);
    }
    // Filed requests already carry real days of the form, so their dates aren't moved. A missing
    // key simply gives an empty list.
    const QVariantList filed = server.state().value(kFiledKey).toList();
    for (const QVariant &item : filed)
        out.append(fromFiled(item.toMap()));
    // ISO dates sort as text in the same order as the days they name, so no parsing is needed. The
    // stable sort keeps requests of the same day in the order they were appended: seeds before
    // filed ones, each in stored order.
    std::stable_sort(out.begin(), out.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("date").toString() > b.value("date").toString();
    });
    return out;
}

// A request is known by its kind and id together; the same number under another kind is a
// different request. Works on the stored maps, while findRequest() makes the same comparison on
// the finished rows.
bool sameRequest(const QVariantMap &item, const QString &kind, qint64 id)
{
    return item.value("kind").toString() == kind && item.value("id").toLongLong() == id;
}

/// Changes the request `kind`/`id` where it is stored; `change` returns false to remove it.
bool changeRequest(KSampleServer &server, const QString &kind, qint64 id,
                   const std::function<bool(QVariantMap &)> &change)
{
    // Edits the list it is given, stops at the first match and tells whether there was one. The
    // list is a local copy, so the caller must store it after a true result.
    const auto inList = [&](QVariantList &list) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            // A copy as well: what `change` does to it reaches the list only through the
            // assignment below.
            QVariantMap item = list.at(i).toMap();
            if (!sameRequest(item, kind, id))
                continue;
            if (change(item))
                list[i] = item;
            else
                list.removeAt(i);
            // Leaving right after the removal means the index, which no longer fits the shortened
            // list, isn't used again.
            return true;
        }
        return false;
    };
    // Seeds are searched first, and the filed list is read only when no seed matched. Just the
    // list that changed is written back.
    QVariantList seeds = seeded(server);
    if (inList(seeds)) {
        server.state().insert(kSeedKey, seeds);
        return true;
    }
    QVariantList filed = server.state().value(kFiledKey).toList();
    // False means that neither list holds the request and that the state was left alone. The
    // handlers here don't look at the result, because they have already found the request through
    // findRequest().
    if (!inList(filed))
        return false;
    server.state().insert(kFiledKey, filed);
    return true;
}

// Searches the finished rows, so the result has its date moved and, for a filed request, the
// labels and person filled in. It is a copy for reading and checking; changing it has no effect on
// what is stored.
std::optional<QJsonObject> findRequest(KSampleServer &server, const QString &kind, qint64 id)
{
    for (const QJsonObject &row : allRequests(server)) {
        // Going through QVariant accepts an id stored as a number or as numeric text, where
        // QJsonValue::toInt() would turn the text into 0.
        if (row.value("kind").toString() == kind && row.value("id").toVariant().toLongLong() == id)
            return row;
    }
    return std::nullopt;
}

// Portuguese only, for the detail page; the history uses statusLabelIn(). An unknown status is
// shown as its raw value.
QString statusLabel(const QString &status)
{
    static const QHash<QString, QString> labels{{"pending", "Aguardando"},
                                                {"approved", "Aprovado"},
                                                {"rejected", "Rejeitado"},
                                                {"cancelled", "Retirado"}};
    return labels.value(status, status);
}

bool mine(const QJsonObject &row)
{
    return row.value("person_id").toInt() == kDemoUser;
}

// The one rule for both deleting and withdrawing. Since a withdrawn request has the status
// cancelled, it can neither be withdrawn again nor deleted afterwards. detailPage() works out the
// same condition for its buttons, so a change here belongs there too.
bool deletable(const QJsonObject &row)
{
    return mine(row) && row.value("status").toString() == u"pending";
}

// Keeps the order of the rows given, which is the order of the choices in the answer. The keys go
// out as values and come back as the type and status parameters, so they must match the words that
// serveHistory() compares.
QJsonArray options(KSampleLang lang, std::initializer_list<KSampleText> rows)
{
    QJsonArray out;
    for (const KSampleText &row : rows)
        out.append(
            QJsonObject{{"value", row.key}, {"label", kSamplePick(lang, row.pt, row.ja, row.en)}});
    return out;
}

/// A request's type as the history lists it in `lang`.
QString typeLabelIn(const QJsonObject &row, KSampleLang lang)
{
    const QString kind = row.value("kind").toString();
    if (kind == u"overtime")
        return kSamplePick(lang, "Hora extra", "残業", "Overtime");
    if (kind == u"correction")
        return kSamplePick(lang, "Correção de ponto", "打刻修正", "Clock correction");
    // Plain C strings in all three languages, hence the QLatin1String around the key in the
    // comparison. A type that isn't in the table falls through to the absence label at the end.
    static const KSampleText kTypes[] = {
        {"paid_leave", "Férias remuneradas", "有給休暇", "Paid leave"},
        {"remote", "Home office", "在宅勤務", "Working from home"},
        {"substitute_day", "Folga compensatória", "振替休日", "Day off in lieu"},
        {"business_trip", "Viagem a trabalho", "出張", "Business trip"}};
    const QString type = row.value("attendance_type").toString();
    for (const KSampleText &entry : kTypes) {
        if (type == QLatin1String(entry.key))
            return kSamplePick(lang, entry.pt, entry.ja, entry.en);
    }
    return kSamplePick(lang, "Falta", "欠勤", "Absence");
}

QString statusLabelIn(const QString &status, KSampleLang lang)
{
    static const KSampleText kStatuses[] = {{"pending", "Aguardando", "承認待ち", "Waiting"},
                                            {"approved", "Aprovado", "承認済み", "Approved"},
                                            {"rejected", "Rejeitado", "却下", "Rejected"},
                                            {"cancelled", "Retirado", "取り下げ", "Withdrawn"}};
    for (const KSampleText &entry : kStatuses) {
        if (status == QLatin1String(entry.key))
            return kSamplePick(lang, entry.pt, entry.ja, entry.en);
    }
    // A status without an entry is answered as it is stored, so it stays visible.
    return status;
}

// A POST is answered and left early. Any other method goes on to the page, where each row passes
// the filters, is counted, and is then cut to the asked page before its labels are translated and
// inner fields dropped.
void serveHistory(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const KSampleLang lang = kSampleLangOf(request);
    const auto pick = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    if (request.method == "POST") {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString kind = body.value("request_type").toString();
        // The id may come as a JSON number or as text; a missing one becomes 0.
        const qint64 id = body.value("id").toVariant().toLongLong();
        const std::optional<QJsonObject> found = findRequest(server, kind, id);
        // The order matters: `found` is tested before it is dereferenced. An unknown request,
        // somebody else's and one already decided all get the same 409.
        if (body.value("action").toString() != u"delete_request" || !found || !deletable(*found)) {
            kSampleJson(exchange, 409,
                        historyJson({{"message", pick("Este pedido não pode mais ser excluído.",
                                                      "この申請はもう削除できません。",
                                                      "This request can no longer be deleted.")}}));
            return;
        }
        // Returning false takes the request out of its list, so it disappears from the history
        // too. Withdrawing in serveView() keeps it there as cancelled.
        changeRequest(server, kind, id, [](QVariantMap &) { return false; });
        kSampleJson(exchange, 200,
                    historyJson({{"ok", true},
                                 {"message", pick("Pedido excluído.", "申請を削除しました。",
                                                  "Request deleted.")}}));
        return;
    }
    // Anything other than "all", including a missing scope, means the demo user's own requests.
    const QString scope = request.queryValue("scope") == u"all" ? "all" : "mine";
    const QString type = request.queryValue("type");
    const QString status = request.queryValue("status");
    const QString q = request.queryValue("q").trimmed();
    QString from = request.queryValue("from");
    QString to = request.queryValue("to");
    const QDate today = kSampleCompanyToday(server);
    // Each end of the range is filled in on its own, so a request may give just one. With today at
    // 2026-03-23 the default start is 2025-12-23.
    if (from.isEmpty())
        from = today.addDays(-kDefaultDays).toString(Qt::ISODate);
    if (to.isEmpty())
        to = today.toString(Qt::ISODate);
    // toLongLong() gives 0 for a missing or non-numeric page, and this raises 0 and negative
    // numbers to the first page.
    const qint64 page = std::max<qint64>(1, request.queryValue("page").toLongLong());

    QList<QJsonObject> shown;
    // The keys set here are also the statuses that get a counter of their own, as the contains()
    // test in the loop shows.
    QJsonObject stats{{"total", 0}, {"pending", 0}, {"approved", 0}, {"rejected", 0}};
    for (const QJsonObject &row : allRequests(server)) {
        if (scope == u"mine" && !mine(row))
            continue;
        // The type parameter is compared with the kind of the row (overtime, absence, correction)
        // and not with its attendance_type.
        if (!type.isEmpty() && type != u"all" && row.value("kind").toString() != type)
            continue;
        const QString date = row.value("date").toString();
        // Compared as ISO text, with both ends included. A row without a date is an empty string,
        // which sorts before `from`, and is left out.
        if (date < from || date > to)
            continue;
        // The fields are joined with a line break so that the end of one and the start of the next
        // can't form a match together.
        if (!q.isEmpty() &&
            !QStringList{row.value("subject").toString(), row.value("reason").toString(),
                         row.value("type_label").toString()}
                 .join(u'\n')
                 .contains(q, Qt::CaseInsensitive))
            continue;
        const QString rowStatus = row.value("status").toString();
        // A status without its own counter, such as cancelled, adds to the total alone. Three
        // pending requests and one cancelled give total 4 and pending 3.
        stats.insert("total", stats.value("total").toInt() + 1);
        if (stats.contains(rowStatus))
            stats.insert(rowStatus, stats.value(rowStatus).toInt() + 1);
        // Stands after the counting on purpose of the result: the numbers cover every status
        // within the other filters and stay the same whichever status is picked, while the list
        // and its page count follow the choice.
        if (!status.isEmpty() && status != u"all" && rowStatus != status)
            continue;
        shown.append(row);
    }
    stats.insert("labels", QJsonObject{{"pending", pick("Aguardando", "承認待ち", "Waiting")},
                                       {"approved", pick("Aprovados", "承認済み", "Approved")},
                                       {"rejected", pick("Rejeitados", "却下", "Rejected")}});
    // Rounds up: 21 rows give (21 + 9) / 10 = 3 pages. No rows would give 0, which is raised to 1
    // so that there is a page to show.
    const qint64 pages = std::max<qint64>(1, (shown.size() + kPageSize - 1) / kPageSize);
    QJsonArray items;
    // Page 2 covers the indexes 10 to 19, and with 21 rows page 3 holds index 20 alone. A page
    // past the end starts beyond the list, so the items stay empty and the page number is returned
    // as asked.
    for (qsizetype i = (page - 1) * kPageSize;
         i < std::min<qsizetype>(shown.size(), page * kPageSize); ++i) {
        QJsonObject row = shown.at(i);
        row.insert("status_label", statusLabelIn(row.value("status").toString(), lang));
        // In Portuguese the row's own label is kept. This has to come before the removal below,
        // because typeLabelIn() still needs attendance_type.
        if (lang != KSampleLang::Pt)
            row.insert("type_label", typeLabelIn(row, lang));
        // Fields the list answer leaves out. They are removed from this copy only, so detailPage()
        // still finds the minutes, the comment and the others in its own row. Removing a key that
        // isn't there does nothing.
        for (const char *inner :
             {"person_id", "comment", "minutes", "attendance_type", "needs_board", "can_review",
              "requested_in_time", "requested_out_time", "reason_text", "authorized_by"})
            row.remove(QLatin1String(inner));
        items.append(row);
    }
    // The range goes back as it was applied, so a default range is visible to the caller as well.
    const QJsonObject answer{
        {"title", pick("Meus pedidos", "自分の申請", "My requests")},
        {"subtitle", pick("Ausências, horas extras e correções de ponto", "休暇・残業・打刻修正",
                          "Absences, overtime and clock corrections")},
        {"stats", stats},
        {"new_labels", QJsonObject{{"correction", pick("Correção", "打刻修正", "Correction")},
                                   {"overtime", pick("Hora extra", "残業", "Overtime")},
                                   {"absence", pick("Ausência", "休暇", "Absence")}}},
        {"filters",
         QJsonObject{
             {"from", from},
             {"to", to},
             {"types", options(lang, {{"all", "Todos os tipos", "すべての種類", "All types"},
                                      {"overtime", "Hora extra", "残業", "Overtime"},
                                      {"absence", "Ausência", "休暇", "Absence"},
                                      {"correction", "Correção", "打刻修正", "Correction"}})},
             {"statuses", options(lang, {{"all", "Todos", "すべて", "All"},
                                         {"pending", "Aguardando", "承認待ち", "Waiting"},
                                         {"approved", "Aprovados", "承認済み", "Approved"},
                                         {"rejected", "Rejeitados", "却下", "Rejected"},
                                         {"cancelled", "Retirados", "取り下げ", "Withdrawn"}})},
             {"labels", QJsonObject{{"search", pick("Buscar", "検索", "Search")},
                                    {"type", pick("Tipo", "種類", "Type")},
                                    {"status", pick("Situação", "状態", "Status")},
                                    {"from", pick("De", "開始", "From")},
                                    {"to", pick("Até", "終了", "To")},
                                    {"apply", pick("Aplicar", "適用", "Apply")},
                                    {"clear", pick("Limpar", "クリア", "Clear")}}}}},
        {"columns", QJsonObject{{"approver", pick("Aprovador", "承認者", "Approver")}}},
        {"can_see_all", true},
        {"items", items},
        {"empty", pick("Nenhum pedido neste período.", "この期間の申請はありません。",
                       "No requests in this period.")},
        {"page", page},
        {"total_pages", pages},
    };
    kSampleJson(exchange, 200, historyJson(answer));
}

/// The card of the person a request is for: that person's one department and role
/// (sample_company.h), in the asked language; the page's texts table leaves it as it is.
QJsonObject personCard(const QJsonObject &row, KSampleLang lang)
{
    // The code is the person's id padded to four digits: 7 becomes "F-0007".
    QJsonObject card{{"photo", row.value("subject_photo")},
                     {"name", row.value("subject")},
                     {"code", QStringLiteral("F-%1").arg(row.value("person_id").toInt(), 4, 10,
                                                         QLatin1Char('0'))}};
    // The person is looked up by the name in the row. Without a match the card has no eyebrow at
    // all, and the other fields are still filled.
    if (const KSamplePerson *person = kSamplePersonNamed(row.value("subject").toString()))
        card.insert("eyebrow", kSampleDepartmentOf(*person, lang) + QStringLiteral(" · ") +
                                   kSampleRoleOf(*person, lang));
    card.insert("chips", QJsonArray());
    return card;
}

// Expects a row from findRequest(). The kind chooses the icon, the tone, the page name in web_url
// and the middle facts; whatever is neither overtime nor correction is treated as an absence.
// `lang` affects the person card alone, and the other texts are Portuguese.
QJsonObject detailPage(const QJsonObject &row, KSampleLang lang)
{
    const QString kind = row.value("kind").toString();
    const QString status = row.value("status").toString();
    const bool pending = status == u"pending";
    const bool own = mine(row);
    const qint64 id = row.value("id").toVariant().toLongLong();
    // Arrays keep their order, so the facts appear as appended: day and type, then those of the
    // kind, then the status.
    QJsonArray facts{QJsonObject{{"label", "Dia"}, {"value", row.value("date")}},
                     QJsonObject{{"label", "Tipo"}, {"value", row.value("type_label")}}};
    QString icon = QStringLiteral("fa-solid fa-user-clock");
    QString tone = QStringLiteral("info");
    QString web = QStringLiteral("view_absence_request");
    if (kind == u"overtime") {
        icon = QStringLiteral("fa-solid fa-business-time");
        tone = QStringLiteral("amber");
        web = QStringLiteral("view_zangyo_request");
        // 125 minutes read "2h05", the minutes being padded to two digits. A row without minutes
        // gives "0h00".
        const int minutes = row.value("minutes").toInt();
        facts.append(QJsonObject{
            {"label", "Duração"},
            {"value",
             QStringLiteral("%1h%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'))},
            {"strong", true},
            {"accent", "#d97706"}});
        facts.append(QJsonObject{
            {"label", "Mês até agora"}, {"value", "10h00"}, {"sub", "Limite mensal 11h00"}});
    } else if (kind == u"correction") {
        icon = QStringLiteral("fa-solid fa-pen-to-square");
        tone = QStringLiteral("cyan");
        web = QStringLiteral("view_correction_request");
        facts.append(QJsonObject{{"label", "Registrado"}, {"value", row.value("original")}});
        facts.append(QJsonObject{{"label", "Solicitado"},
                                 {"value", row.value("requested")},
                                 {"strong", true},
                                 {"accent", "#0891b2"}});
    } else {
        facts.append(QJsonObject{{"label", "Período"}, {"value", row.value("requested")}});
    }
    facts.append(QJsonObject{{"label", "Situação"}, {"value", statusLabel(status)}});

    // The sending step is there for every request, and exactly one more step follows, chosen by
    // the status. A status that isn't approved, rejected or cancelled is shown as still waiting.
    QJsonArray flow{QJsonObject{{"title", "Pedido enviado"},
                                {"sub", row.value("date").toString() + QStringLiteral(" · ") +
                                            row.value("subject").toString()},
                                {"tone", "success"}}};
    if (status == u"approved")
        flow.append(
            QJsonObject{{"title", "Aprovado"}, {"sub", "Marina Costa"}, {"tone", "success"}});
    else if (status == u"rejected")
        flow.append(
            QJsonObject{{"title", "Rejeitado"}, {"sub", "Marina Costa"}, {"tone", "danger"}});
    else if (status == u"cancelled")
        flow.append(QJsonObject{{"title", "Retirado pelo solicitante"}, {"tone", "neutral"}});
    else
        flow.append(QJsonObject{
            {"title", "Aguardando aprovação"}, {"sub", "Marina Costa"}, {"tone", "warning"}});

    // can_withdraw and can_delete tell the page what to offer. They don't replace the check on
    // POST, where deletable() is asked again because the status may have changed since the page
    // was read.
    QJsonObject page{
        {"title", row.value("type_label")},
        {"subtitle",
         row.value("subject").toString() + QStringLiteral(" · ") + row.value("date").toString()},
        {"icon", icon},
        {"tone", tone},
        {"number_label", "No."},
        {"id", id},
        {"status", status},
        {"status_label", statusLabel(status)},
        {"person", personCard(row, lang)},
        {"facts", facts},
        {"reason_title", "Motivo"},
        {"reason_hint", kind == u"overtime" ? "Informado ao pedir a hora extra" : ""},
        {"reason", row.value("reason")},
        {"comment", row.value("comment").toString().isEmpty() ? QStringLiteral("—")
                                                              : row.value("comment").toString()},
        {"flow_title", "Andamento"},
        {"flow", flow},
        {"people_title", "Pessoas"},
        {"people", QJsonArray{QJsonObject{{"photo", row.value("subject_photo")},
                                          {"name", row.value("subject")},
                                          {"label", "Solicitante"}},
                              QJsonObject{{"name", "Marina Costa"},
                                          {"label", "Aprovadora"},
                                          {"sub", "Gerente de produção"}}}},
        {"can_withdraw", own && pending},
        {"withdraw_label", "Retirar pedido"},
        {"withdraw_title", "Retirar este pedido?"},
        {"withdraw_hint", "A aprovação pendente é cancelada. O pedido fica no histórico."},
        {"withdraw_confirm", "Retirar"},
        {"can_delete", own && pending},
        {"web_url", QStringLiteral("https://core.brisel.test/modules/cadastros/ponto/%1?id=%2")
                        .arg(web)
                        .arg(id)},
    };
    // The keys added from here on exist only when they apply, so a reader of the answer must allow
    // for their absence.
    if (status == u"cancelled")
        page.insert("withdrawn_notice", "Este pedido foi retirado e não será mais analisado.");
    if (kind == u"correction")
        page.insert("linked", QJsonObject{{"label", "Ver o dia no cartão de ponto"},
                                          {"web_url", "https://core.brisel.test/modules/cadastros/"
                                                      "ponto/time_tracking?month=2026-03"}});
    // The board figures are copied as the row stores them, without any calculation. A key the row
    // lacks gives Undefined, and inserting that leaves it out of the page.
    if (row.value("needs_board").toBool()) {
        for (const char *key :
             {"needs_board", "board_note", "board_approved_minutes", "board_request_minutes",
              "board_projected_minutes", "board_limit_minutes", "board_over_minutes"})
            page.insert(QLatin1String(key), row.value(QLatin1String(key)));
    }
    if (row.value("can_review").toBool())
        page.insert("can_review", true);
    return page;
}

// A POST withdraws, and any other method answers the page. Both find the request by kind and id,
// from the body in the first case and from the query in the second.
void serveView(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    if (request.method == "POST") {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString kind = body.value("kind").toString();
        const qint64 id = body.value("id").toVariant().toLongLong();
        const std::optional<QJsonObject> found = findRequest(server, kind, id);
        if (body.value("action").toString() != u"withdraw" || !found || !deletable(*found)) {
            kSampleJson(exchange, 409,
                        historyJson({{"message", "Este pedido não pode mais ser retirado."}}));
            return;
        }
        // Edits the stored map rather than the row found above, so the seed's written date stays
        // untouched. Returning true keeps the request, which from then on is listed as cancelled.
        changeRequest(server, kind, id, [](QVariantMap &item) {
            item.insert("status", "cancelled");
            return true;
        });
        kSampleJson(exchange, 200, historyJson({{"ok", true}, {"message", "Pedido retirado."}}));
        return;
    }
    // An id that is missing or not a number is looked up as 0, and a request that isn't found is
    // answered with 404.
    const std::optional<QJsonObject> found =
        findRequest(server, request.queryValue("kind"), request.queryValue("id").toLongLong());
    if (!found) {
        kSampleJson(exchange, 404, historyJson({{"message", "Pedido não encontrado."}}));
        return;
    }
    kSampleJson(exchange, 200, historyJson(detailPage(*found, kSampleLangOf(request))));
}

// Neither paged nor limited to a range, unlike the history: the demo user's requests all go out,
// newest first, in the order allRequests() gives them.
void serveList(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    QJsonArray items;
    for (const QJsonObject &row : allRequests(server)) {
        if (!mine(row))
            continue;
        QJsonObject item{{"date", row.value("date")},
                         {"kind", row.value("kind")},
                         {"person_name", row.value("subject")},
                         {"reason", row.value("reason")},
                         {"status", row.value("status")}};
        // These fields depend on the kind, such as minutes for overtime or the two times for a
        // correction. One that the row doesn't have is left out of the item.
        for (const char *key :
             {"minutes", "attendance_type", "requested_in_time", "requested_out_time"}) {
            if (row.contains(QLatin1String(key)))
                item.insert(QLatin1String(key), row.value(QLatin1String(key)));
        }
        items.append(item);
    }
    kSampleJson(exchange, 200, historyJson({{"items", items}}));
}

// The first two routes take any method because their functions tell POST from the rest themselves;
// the plain list only reads and is bound to GET.
const KSampleRoute kHistoryRoute("*", "/api/mobile/brisel/v1/attendance_history.php", serveHistory);
const KSampleRoute kViewRoute("*", "/api/mobile/brisel/v1/attendance_request_view.php", serveView);
const KSampleRoute kListRoute("GET", "/api/mobile/brisel/v1/attendance_requests.php", serveList);

} // namespace
