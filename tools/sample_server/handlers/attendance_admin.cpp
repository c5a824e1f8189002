// Attendance administration of the demo workspace:
//   GET  attendance_control_page.php?from&to&status&q&page   the records of 12 people for any
//        period (this month by default; weekdays up to today), 20 a page, status colours, the
//        quick periods, key figures, who has not clocked in today (one 65 minutes late), the
//        day's absences; `privileged` in the core workspace only. Its texts, and the records'
//        statuses, places and the sample's own absence notes, in pt, ja or en by ui_lang.
//   GET  attendance_manage_page.php?op=meta   the management meta: every right, texts in pt,
//        ja or en by ui_lang (as are the other management answers), web links, the kinds entered in
//        the program, today and yesterday, absence types and the staff of bulk entry.
//   POST attendance_manage_page.php {"action",…}: "preview_worked_total" (ok false above 24
//        hours), "modal_clock_out", "update_worked_total" (422 above 24 hours),
//        "delete_record" (needs a reason), "toggle_daily_zangyo" (its answer flags
//        `board_required`), "edit_record" (422 for a clock time that is not HH:MM),
//        "manual_add_record", "bulk_add_records" (a person already present counts as
//        skipped; the day 2025-03-31 answers ok false).
//   GET  attendance_manage_page.php?op=record&id   a record's edit form (two choices, one of
//        whose value no option has; times, a day, a read-only text area, a number, a file field
//        and a nameless one, hidden members, the web page, Portuguese texts);
//        ?op=search&q   staff and outsourced people whose name holds q, after 200 ms.
//        ?op=request_targets&q   the people of requests entered for others (staff with a paid
//        leave day of 480 minutes, outsourced without one), after 120 to 400 ms by query so
//        that answers overtake one another; ?op=overtime_preview&target&request_date   the
//        suggested minutes of that person on that day (Bruno Tanaka also gets a late-entry
//        notice), after 150 to 450 ms by day.
//   POST "create_overtime", "create_absence": requests entered for others, kept in order (a
//        request without a person or a day is refused with 422).
//   Changes live as long as the server runs, per workspace host.
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTime>
#include <QTimer>

namespace attendance_admin_sample {

constexpr int kPerPage = 20;
// The count has to stay below 100: a record id keeps person index plus one in its last two decimal
// digits, and recordOf takes them back out with % 100. With more people the ids of one day would
// run into those of the next.
constexpr int kPeople = 12;

// The order carries meaning, since people are known by their index p. Index 0 is the demo user, 6
// and 8 are the two without a record today, 10 is absent today, and 1 to 4 are still at work today
// unless absent. Staff ids outside are p + 1, so "staff:2" is Bruno Tanaka, at index 1. Insert or
// reorder names and all these roles move to other people.
const char *const kNames[kPeople] = {"Ana Lima",       "Bruno Tanaka",  "Carla Souza",
                                     "Diego Nakamura", "Elaine Ito",    "Fábio Sato",
                                     "Gisele Kato",    "Hugo Oliveira", "Ingrid Suzuki",
                                     "João Pereira",   "Karen Mori",    "Leandro Alves"};

// The company's day as the request being answered found it (sample_company.h): set before
// every request, so that the records, made without the server, read the company's clock and the
// demo user's punches.
KSampleWorkDay &demoDay()
{
    // A function-local static is built on first use, so code that runs during static
    // initialisation can call this as well. There is one slot for the whole process: it holds the
    // day found for the latest request, not one day per workspace.
    static KSampleWorkDay day;
    return day;
}

// The gate does its work as a side effect: it refreshes the shared day and returns false without
// having written any answer. Handlers that are not given the server, such as metaPage, depend on
// it having run, because they read the date through companyToday.
const KSampleGate kCompanyDay([](KSampleServer &server,
                                 const std::shared_ptr<KLocalHttpExchange> &) {
    demoDay() = kSampleDemoDay(server);
    return false;
});

QDate companyToday()
{
    // Until a gate run has filled the slot the date is invalid, and the present date in Japan
    // stands in for it. Code here should ask this function for today rather than
    // QDate::currentDate, or records and punches could disagree about the day.
    return demoDay().date.isValid() ? demoDay().date : kSampleJapanNow().date();
}

QString iso(const QDate &day)
{
    // This text form is also what added records store as their date, and records() and addRecords
    // compare it as a string. Another format here would stop added rows from matching their day.
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString hm(int minutes)
{
    // Hours are not padded and may have one digit, minutes take two: 65 gives "1:05" and 480 gives
    // "8:00". It suits durations; times of day go through clock.
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString clock(int minutes)
{
    // Both parts are padded to two digits, so 485 gives "08:05". That matters because manageAction
    // reads stored times back with the pattern HH:mm. The argument is taken as minutes since
    // midnight; a caller whose sum can pass 24 hours has to wrap it first.
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

bool core(const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    // Every host but this one counts as the core workspace. The result goes out as `privileged` in
    // the control page's answer; it does not restrict any action in manageAction.
    return exchange->request().host() != QLatin1String("acme.brisel.test");
}

QString changesKey(const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    // The host is part of the key, so each workspace has its own edits although both share one
    // state store.
    return QStringLiteral("attendance_admin.changes.") + exchange->request().host();
}

QJsonObject changesOf(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    // The object maps a record id, written as a decimal string, to the fields that differ from the
    // generated or added record. A member "deleted": true marks the record as gone. With nothing
    // stored yet, parsing the empty bytes gives an empty object, so callers need no special first
    // case.
    return QJsonDocument::fromJson(server.state().value(changesKey(exchange)).toByteArray())
        .object();
}

void storeChanges(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                  const QJsonObject &changes)
{
    // This replaces the host's whole set of changes. A caller must start from changesOf, alter its
    // copy and store all of it, otherwise edits of other records are lost.
    server.state().insert(changesKey(exchange),
                          QJsonDocument(changes).toJson(QJsonDocument::Compact));
}

QString addedKey(const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    // Added records live apart from the changes because they have no generated base to differ
    // from. A later edit or deletion of one still goes into the changes, under the added record's
    // id.
    return QStringLiteral("attendance_admin.added.") + exchange->request().host();
}

/// Records added by hand or in bulk.
QJsonArray addedOf(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    return QJsonDocument::fromJson(server.state().value(addedKey(exchange)).toByteArray()).array();
}

void storeAdded(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                const QJsonArray &added)
{
    // The complete array is written each time, so it has to be the one read with addedOf plus the
    // new rows. Order matters too: the next id is worked out from the array's length.
    server.state().insert(addedKey(exchange), QJsonDocument(added).toJson(QJsonDocument::Compact));
}

QJsonObject status(const char *key)
{
    // The table is built once, on the first call. Labels are Portuguese, the language records are
    // kept in; recordIn swaps them by key for the other languages.
    static const QHash<QString, std::pair<const char *, const char *>> kinds{
        {"normal", {"Normal", "#16A34A"}},
        {"late", {"Atraso", "#D97706"}},
        {"open", {"Trabalhando", "#0D9488"}},
        {"absence", {"Falta", "#DC2626"}},
        {"early", {"Saída antecipada", "#7C3AED"}}};
    // The key has to be one of the table's five. Any other gives a default pair with two null
    // pointers, so edit_record checks the client's value before it calls this function.
    const auto kind = kinds.value(QString::fromLatin1(key));
    return {{"key", key}, {"label", kind.first}, {"color", kind.second}};
}

/// The record of person `p` on `day`, before any change; none on days nobody works.
QJsonObject baseRecord(const QDate &day, int p)
{
    // Records are not stored but worked out anew from day and person, so the same pair gives the
    // same base record on each call and only differences need saving. The seed runs from 0 to 28.
    // On the first day of the year person 1 gets (7 + 13) % 29 = 20, a plain day with clock-in at
    // 08:00.
    const int seed = (day.dayOfYear() * 7 + p * 13) % 29;
    const bool today = day == companyToday();
    // The id packs day and person so that recordOf can undo it. Julian day 2460000 and person 3
    // give 246000004; dividing by 100 returns the day and the remainder 4 minus one returns the
    // person. The value fits an int and lies well below the ids that addRecords hands out.
    const int id = int(day.toJulianDay()) * 100 + p + 1;
    // These are the values shared by all kinds of record; the branches below overwrite or complete
    // them. Every branch still has to set in, out, open, closed, worked and status itself, as they
    // have no default here.
    QJsonObject r{{"id", id},
                  {"name", QString::fromUtf8(kNames[p])},
                  {"date", iso(day)},
                  {"location", p % 3 == 0 ? QStringLiteral("Fábrica Hamamatsu")
                                          : QStringLiteral("Escritório central")},
                  {"break", 60},
                  {"late", 0},
                  {"overtime", 0},
                  {"zangyo", 0},
                  {"early_leave", 0},
                  {"absence_type", ""},
                  {"absence_reason", ""},
                  {"notes", ""},
                  {"manual_zangyo_day", 0}};
    // Absence is decided before anything else, so it wins over the demo user's branch and over the
    // people still at work. Person 10 is absent on the current day whatever the seed, which gives
    // the day's absence list an entry on weekdays as long as that record is not changed or
    // deleted.
    if (seed == 3 || (today && p == 10)) {
        r.insert("in", "");
        r.insert("out", "");
        r.insert("open", false);
        r.insert("closed", false);
        r.insert("worked", 0);
        r.insert("absence_type", "Falta justificada");
        r.insert("absence_reason", "Consulta médica");
        // The note tells the two causes apart: a seeded absence repeats the reason, and the
        // current day's fixed absence of person 10 says that a note was handed in, unless that
        // day's seed is 3 as well.
        r.insert("notes", seed == 3 ? "Consulta médica" : "Atestado entregue");
        r.insert("status", status("absence"));
        return r;
    }
    // The demo user keeps the company's day: her punches today, her usual day before.
    if (p == 0) {
        // For the current day the values come from the shared company day, so the administration
        // shows the same punches the demo user made. For earlier days fixed times are used.
        const KSampleWorkDay &demo = demoDay();
        const auto minutes = [](QTime t) { return t.hour() * 60 + t.minute(); };
        // Before her first punch there is no record at all rather than an empty one. The empty
        // object is the sign for "none" that records() and recordOf both test for.
        if (today && !demo.in.isValid())
            return {};
        r.insert("in", clock(today ? minutes(demo.in) : 7 * 60 + 58));
        const bool open = today && !demo.out.isValid();
        // While she is still at work the clock-out is an empty string, not a missing member.
        // Filters and forms read the member either way.
        r.insert("out", open ? QString() : clock(today ? minutes(demo.out) : 17 * 60 + 2));
        r.insert("open", open);
        r.insert("closed", !open);
        // Earlier days are 07:58 to 17:02, which is 9:04 of presence; less the 60 minute break
        // that leaves 484 minutes, or 8:04. If the fixed times above change, this sum has to
        // change with them.
        r.insert("worked", today ? demo.workedMinutes : 9 * 60 + 4 - 60);
        r.insert("status", status(open ? "open" : "normal"));
        return r;
    }
    // Seeds 0, 9, 18 and 27 are late, by 12, 21, 30 and 39 minutes. Everyone else clocks in 0 to 4
    // minutes after 08:00, which counts as on time and leaves `late` at 0.
    const int late = seed % 9 == 0 ? 12 + seed : 0;
    const int in = 8 * 60 + (late > 0 ? late : (seed % 5));
    r.insert("in", clock(in));
    r.insert("late", late);
    // Index 0 has returned above, so this keeps persons 1 to 4 at work on the current day. A late
    // arrival among them keeps its late minutes while its status says open, and therefore counts
    // in both key figures.
    if (today && p < 5) {
        r.insert("out", "");
        r.insert("open", true);
        r.insert("closed", false);
        r.insert("worked", 0);
        r.insert("status", status("open"));
        return r;
    }
    // Seed 11 leaves 45 minutes early, at 16:15. With clock-in at 08:01 that makes 975 - 481 - 60
    // = 434 minutes worked.
    const int early = seed == 11 ? 45 : 0;
    // Seeds 1, 8, 15 and 22 stay longer, by 31, 38, 45 and 52 minutes. None of them is a late seed
    // or the early one, so at most one of late, early and extra is set in a record.
    const int extra = seed % 7 == 1 ? 30 + seed : 0;
    const int out = 17 * 60 + extra - early;
    r.insert("out", clock(out));
    r.insert("open", false);
    r.insert("closed", true);
    r.insert("worked", out - in - 60);
    // The extra time is split in two: 15 minutes go to zangyo and the remainder to overtime. Seed
    // 8 stays 38 minutes, so overtime is 23 and zangyo 15, and the clock-out is 17:38.
    r.insert("overtime", extra > 0 ? extra - 15 : 0);
    r.insert("zangyo", extra > 0 ? 15 : 0);
    r.insert("early_leave", early);
    if (early > 0)
        r.insert("notes", "Saída para buscar o filho");
    // The explicit QJsonValue is needed: with a bare 0 both arms would be character pointers and
    // the zero would become a null pointer. The flag comes as the string "1" or the number 0 here,
    // and as the number 1 or 0 once toggle_daily_zangyo has changed it, so a reader must accept
    // both types.
    r.insert("manual_zangyo_day", seed == 5 ? "1" : QJsonValue(0));
    r.insert("status", status(late > 0 ? "late" : early > 0 ? "early" : "normal"));
    return r;
}

/// The records of [from, to] (newest day first), changes applied, filtered.
QJsonArray records(const QJsonObject &changes, const QDate &from, const QDate &to,
                   const QString &filter, const QString &q, const QJsonArray &added = {})
{
    QJsonArray out;
    // Days after the current one have no records, so the end of the period is cut there. A period
    // that lies wholly in the future makes the loop below run zero times and gives an empty array.
    const QDate last = std::min(to, companyToday());
    for (QDate day = last; day >= from; day = day.addDays(-1)) {
        // Nobody has a generated record on Saturday or Sunday. Added rows are collected before
        // this matters, so weekend work entered by hand still shows.
        const bool weekend = day.dayOfWeek() > 5;
        QList<QJsonObject> rows;
        // Added rows come ahead of the generated ones of the same day. The whole array is scanned
        // for each day, which is affordable because a request covers about a year at most.
        for (const QJsonValue &v : added)
            if (v.toObject().value("date").toString() == iso(day))
                rows.append(v.toObject());
        for (int p = 0; p < kPeople; ++p) {
            // Two people have not clocked in today.
            if (day == companyToday() && (p == 6 || p == 8))
                continue;
            // An empty object means that the person has no record, as with the demo user before
            // her first punch, and must not become a row.
            if (QJsonObject r = weekend ? QJsonObject() : baseRecord(day, p); !r.isEmpty())
                rows.append(r);
        }
        // Each row is taken by value, so the change laid over it below touches a copy. The filters
        // come after that step: a record whose edit makes it late or closes it is judged by its
        // present state, not by the generated one.
        for (QJsonObject r : rows) {
            const QString key = QString::number(r.value("id").toInt());
            const QJsonObject change = changes.value(key).toObject();
            if (change.value("deleted").toBool())
                continue;
            // A change holds whole members, and each one replaces the record's member of that
            // name. Members that the change lacks keep their generated or added value.
            for (auto it = change.begin(); it != change.end(); ++it)
                r.insert(it.key(), it.value());
            // The search compares names without regard to case and takes part of a name, so "ito"
            // finds Elaine Ito. Names are the same in every language, which is why it can run
            // before any translation.
            if (!q.isEmpty() && !r.value("name").toString().contains(q, Qt::CaseInsensitive))
                continue;
            const QString kind = r.value("status").toObject().value("key").toString();
            // The filters test different members: present, late, open and absence read the
            // record's own values, while pending goes by the status key. A filter that none of the
            // tests knows, "all" included, lets every record through.
            if (filter == u"present" && r.value("in").toString().isEmpty())
                continue;
            if (filter == u"late" && r.value("late").toInt() <= 0)
                continue;
            if (filter == u"open" && !r.value("open").toBool())
                continue;
            if (filter == u"absence" && r.value("absence_type").toString().isEmpty())
                continue;
            // Pending covers records still open and those that ended early. An edit that sets the
            // status to normal therefore takes the record off this list, whatever its times say.
            if (filter == u"pending" && kind != u"open" && kind != u"early")
                continue;
            out.append(r);
        }
    }
    return out;
}

QJsonObject range(const QDate &from, const QDate &to)
{
    return {{"from", iso(from)}, {"to", iso(to)}};
}

/// The sample's own texts of a record in the records control's languages (what a person typed
/// stays as typed).
const KSampleText kRecordTexts[] = {
    {"normal", "Normal", "正常", "Normal"},
    {"late", "Atraso", "遅刻", "Late"},
    {"open", "Trabalhando", "勤務中", "Working"},
    {"absence", "Falta", "欠勤", "Absent"},
    {"early", "Saída antecipada", "早退", "Left early"},
    {"", "Fábrica Hamamatsu", "浜松工場", "Hamamatsu factory"},
    {"", "Escritório central", "本社", "Head office"},
    {"", "Falta justificada", "届出欠勤", "Excused absence"},
    {"", "Consulta médica", "通院", "Doctor's appointment"},
    {"", "Atestado entregue", "診断書提出済み", "Medical note handed in"},
    {"", "Saída para buscar o filho", "子どもの迎えのため退出", "Left to pick up a child"},
};

/// `text` in `lang` when it is one of the sample's own record texts.
QString recordText(const QString &text, KSampleLang lang)
{
    // The match is on the complete Portuguese text, so something a person typed comes back
    // unchanged unless it equals one of these entries letter for letter. The Portuguese column
    // must therefore stay identical to the strings that baseRecord writes.
    for (const KSampleText &entry : kRecordTexts) {
        if (text == QString::fromUtf8(entry.pt))
            return kSamplePick(lang, entry.pt, entry.ja, entry.en);
    }
    return text;
}

/// A record as the records control shows it in `lang`.
QJsonObject recordIn(QJsonObject r, KSampleLang lang)
{
    // Records are made and kept in Portuguese, so there is nothing to do for that language.
    // Translation happens on the copy that is sent and does not reach the stored changes.
    if (lang == KSampleLang::Pt)
        return r;
    for (const char *key : {"location", "absence_type", "absence_reason", "notes"})
        r.insert(QLatin1String(key), recordText(r.value(QLatin1String(key)).toString(), lang));
    QJsonObject state = r.value("status").toObject();
    for (const KSampleText &entry : kRecordTexts) {
        // The label is found by key, not by its present text. The check for an empty key is needed
        // because the entries for places and notes have none, and a status without a key would
        // otherwise match them and take their text as its label.
        if (state.value("key").toString() == QLatin1String(entry.key) && *entry.key)
            state.insert(QStringLiteral("label"), kSamplePick(lang, entry.pt, entry.ja, entry.en));
    }
    r.insert(QStringLiteral("status"), state);
    return r;
}

void controlPage(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const KSampleLang lang = kSampleLangOf(request);
    const auto pick = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    const QDate today = companyToday();
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    // A missing or malformed day gives an invalid QDate, which the lines below treat as not given,
    // so a bad query is answered with a default period and not with an error.
    QDate from = QDate::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODate);
    QDate to = QDate::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODate);
    if (!from.isValid())
        from = monthStart;
    // A start day without an end means that single day. When the start is the first of this month,
    // whether asked for or filled in above, the end becomes the last day of the month instead.
    if (!to.isValid())
        to = from == monthStart ? monthEnd : from;
    // The swap has to come before the length check, which measures from start to end and would let
    // a long reversed period pass as a negative number.
    if (to < from)
        std::swap(from, to);
    // At most a year at once.
    if (from.daysTo(to) > 366)
        from = to.addDays(-366);
    QString filter = request.queryValue(QStringLiteral("status"));
    if (filter.isEmpty())
        filter = QStringLiteral("all");
    const QString q = request.queryValue(QStringLiteral("q")).trimmed();
    // Absent, unreadable, zero and negative values all become page 1. A page past the end is not
    // corrected: it is echoed in the answer with an empty list of rows.
    const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());

    const QJsonArray all =
        records(changesOf(server, exchange), from, to, filter, q, addedOf(server, exchange));
    // Rounded up: 41 records give (41 + 19) / 20 = 3 pages. No records still count as one page, so
    // a client never sees "page 1 of 0".
    const int pages = std::max(1, int((all.size() + kPerPage - 1) / kPerPage));
    QJsonArray rows;
    // Page 2 takes the indexes 20 to 39. Rows are translated here, after filtering and only for
    // the page sent.
    for (qsizetype i = qsizetype(page - 1) * kPerPage; i < all.size() && i < page * kPerPage; ++i)
        rows.append(recordIn(all.at(i).toObject(), lang));
    int late = 0;
    int absence = 0;
    int open = 0;
    // The key figures cover all records that passed the filter, not just the page. They are
    // counted apart and can overlap, as with somebody who came late and is still at work, so they
    // need not add up to the total.
    for (const QJsonValue &v : all) {
        const QJsonObject r = v.toObject();
        late += r.value("late").toInt() > 0 ? 1 : 0;
        absence += r.value("absence_type").toString().isEmpty() ? 0 : 1;
        open += r.value("open").toBool() ? 1 : 0;
    }
    QJsonArray absences;
    // This second pass covers the current day alone and ignores the period, the filter and the
    // search of the request, so the day's absences stay put while the user pages or searches.
    for (const QJsonValue &v : records(changesOf(server, exchange), today, today, "absence", {})) {
        const QJsonObject r = recordIn(v.toObject(), lang);
        absences.append(QJsonObject{{"name", r.value("name")},
                                    {"date", r.value("date")},
                                    {"type", r.value("absence_type")},
                                    {"reason", r.value("absence_reason")}});
    }
    // Monday is day 1, so on a Thursday, day 4, this goes back 3 days to Monday. The week's quick
    // period runs on to Sunday even if that lies ahead; records() cuts it at the current day when
    // it is asked for.
    const QDate weekStart = today.addDays(1 - today.dayOfWeek());
    // Period and filter go out as they were settled above, not as they were asked for, so the
    // client can show what it really got. The two names under missing_today are fixed and belong
    // to the indexes 6 and 8, which records() leaves out for the current day; the places have to
    // change together.
    QJsonObject answer{
        {"title", pick("Controle de registros", "打刻記録の管理", "Records control")},
        {"from", iso(from)},
        {"to", iso(to)},
        {"status", filter},
        {"privileged", core(exchange)},
        {"chips", QJsonObject{{"today", range(today, today)},
                              {"yesterday", range(today.addDays(-1), today.addDays(-1))},
                              {"week", range(weekStart, weekStart.addDays(6))},
                              {"month", range(monthStart, monthEnd)}}},
        {"stats",
         QJsonObject{
             {"total", int(all.size())}, {"late", late}, {"absence", absence}, {"open", open}}},
        {"labels",
         QJsonObject{{"missing", pick("Sem registro hoje", "本日未打刻", "No record today")},
                     {"absences", pick("Ausências do dia", "本日の欠勤", "Today's absences")},
                     {"records", pick("Registros", "打刻記録", "Records")}}},
        {"missing_today", QJsonArray{QJsonObject{{"name", QString::fromUtf8(kNames[6])},
                                                 {"work_start", "08:00"},
                                                 {"late", 65}},
                                     QJsonObject{{"name", QString::fromUtf8(kNames[8])},
                                                 {"work_start", "13:00"},
                                                 {"late", 0}}}},
        {"absences", absences},
        {"statuses",
         QJsonArray{
             QJsonObject{{"key", "all"}, {"label", pick("Todos", "すべて", "All")}},
             QJsonObject{{"key", "present"}, {"label", pick("Presentes", "出勤", "Present")}},
             QJsonObject{{"key", "late"}, {"label", pick("Atrasos", "遅刻", "Late")}},
             QJsonObject{{"key", "open"}, {"label", pick("Sem saída", "退勤なし", "No clock-out")}},
             QJsonObject{{"key", "absence"}, {"label", pick("Faltas", "欠勤", "Absent")}},
             QJsonObject{{"key", "pending"}, {"label", pick("Pendentes", "未処理", "Pending")}}}},
        {"rows", rows},
        {"count", int(all.size())},
        {"page", page},
        {"pages", pages},
    };
    // The answer goes straight to kSampleJson because its texts have already been chosen by `pick`
    // and recordIn. The management answers take the other way, through reply and the phrase table.
    kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

/// The management pages' own texts in the languages the workspace answers in (names of people
/// stay as written).
const KSamplePhrase kManagePhrases[] = {
    {"Lançar", "登録", "Enter"},
    {"Lançamento manual", "手入力で登録", "Manual entry"},
    {"Lançamento em lote", "一括登録", "Bulk entry"},
    {"Trabalho em feriado", "休日出勤", "Holiday work"},
    {"Hora extra", "残業", "Overtime"},
    {"Ausência", "欠勤・休暇", "Absence"},
    {"Viagem a serviço", "出張", "Business trip"},
    {"Viagem a trabalho", "出張", "Business trip"},
    {"Fechar", "閉じる", "Close"},
    {"Trabalhado", "実働", "Worked"},
    {"Intervalo", "休憩", "Break"},
    {"Atraso", "遅刻", "Late"},
    {"Saída antecipada", "早退", "Early leave"},
    {"Local", "場所", "Place"},
    {"Data", "日付", "Date"},
    {"Ajustes do registro", "打刻の修正", "Record adjustments"},
    {"As correções ficam no histórico do registro com o seu nome.",
     "修正はあなたの名前で打刻の履歴に残ります。",
     "Corrections stay in the record's history under your name."},
    {"Registrar saída", "退勤を登録", "Clock out"},
    {"Corrigir o total trabalhado", "実働時間を修正", "Correct the worked total"},
    {"Informe o total do dia; a saída é recalculada a partir da entrada e do intervalo.",
     "1 日の合計を入力してください。退勤は出勤と休憩から計算し直されます。",
     "Enter the day's total; the clock-out is worked out again from the clock-in and the break."},
    {"Horas", "時間", "Hours"},
    {"Minutos", "分", "Minutes"},
    {"Saída às %1$s · presença %2$s · trabalhado %3$s", "退勤 %1$s · 在社 %2$s · 実働 %3$s",
     "Out at %1$s · present %2$s · worked %3$s"},
    {"(hora extra %1$s)", "（残業 %1$s）", "(overtime %1$s)"},
    {"Total inválido", "合計が正しくありません", "Invalid total"},
    {"Salvar", "保存", "Save"},
    {"Cancelar", "キャンセル", "Cancel"},
    {"Excluir", "削除", "Delete"},
    {"Editar", "編集", "Edit"},
    {"Excluir o registro de", "次の打刻を削除:", "Delete the record of"},
    {"Motivo da exclusão", "削除の理由", "Reason for deleting"},
    {"Ex.: registro duplicado", "例: 重複した打刻", "E.g. duplicate record"},
    {"Dia de trabalho em feriado", "休日出勤日", "Holiday work day"},
    {"Marcar como trabalho em feriado o dia de",
     "次の日を休日出勤にする:", "Mark as holiday work the day of"},
    {"Desmarcar o trabalho em feriado de", "次の休日出勤を外す:", "Unmark the holiday work of"},
    {"Horário", "時間帯", "Hours"},
    {"Marcar", "設定", "Mark"},
    {"Desmarcar", "解除", "Unmark"},
    {"Pessoa", "対象者", "Person"},
    {"Digite o nome (2 letras ou mais)", "名前を入力（2 文字以上）",
     "Type the name (2 letters or more)"},
    {"Ninguém encontrado.", "該当者がいません。", "Nobody found."},
    {"Funcionário", "社員", "Employee"},
    {"Terceirizado", "外注スタッフ", "Outsourced"},
    {"Funcionários e terceirizados da empresa.", "会社の社員と外注スタッフ。",
     "The company's employees and outsourced staff."},
    {"Entrada", "出勤", "Clock-in"},
    {"Saída", "退勤", "Clock-out"},
    {"Tipo de ausência", "休暇の種類", "Absence type"},
    {"Sem ausência", "休暇なし", "No absence"},
    {"Período", "期間", "Period"},
    {"Motivo", "理由", "Reason"},
    {"Autorizado por", "承認者", "Authorised by"},
    {"Nome de quem autorizou", "承認した人の名前", "Name of who authorised it"},
    {"Comentário", "コメント", "Comment"},
    {"Observações", "備考", "Notes"},
    {"Opcional", "任意", "Optional"},
    {"Calcular hora extra automaticamente", "残業を自動で計算", "Work out overtime automatically"},
    {"A hora extra sai da escala da pessoa.", "残業は本人の勤務ルールから計算されます。",
     "Overtime comes from the person's schedule."},
    {"Lançar registro", "打刻を登録", "Enter record"},
    {"Lança entrada 08:00 e saída 17:00 para cada pessoa escolhida; quem já tem registro no dia "
     "é pulado.",
     "選んだ各人に出勤 08:00・退勤 17:00 を登録します。その日に打刻がある人は飛ばします。",
     "Enters clock-in 08:00 and clock-out 17:00 for each chosen person; anyone with a record on "
     "the day is skipped."},
    {"Hoje", "今日", "Today"},
    {"Ontem", "昨日", "Yesterday"},
    {"De", "開始", "From"},
    {"Até", "終了", "To"},
    {"Funcionários", "社員", "Employees"},
    {"Buscar", "検索", "Search"},
    {"Marcar todos", "すべて選択", "Select all"},
    {"Nenhum funcionário.", "社員がいません。", "No employee."},
    {"Escolha ao menos uma pessoa e um período válido.", "1 人以上と正しい期間を選んでください。",
     "Choose at least one person and a valid period."},
    {"Concluído", "完了", "Done"},
    {"Escolha uma pessoa da lista.", "一覧から対象者を選んでください。",
     "Choose a person from the list."},
    {"Início", "開始日", "Start"},
    {"Fim", "終了日", "End"},
    {"Dia inteiro", "終日", "Full day"},
    {"Manhã", "午前", "Morning"},
    {"Tarde", "午後", "Afternoon"},
    {"Minutos de hora extra", "残業時間（分）", "Overtime minutes"},
    {"minutos", "分", "minutes"},
    {"Preencha este campo corretamente.", "この欄を正しく入力してください。",
     "Fill in this field correctly."},
    {"Sugestão pelo registro", "打刻からの提案", "Suggested by the record"},
    {"Sugerido pelo ponto do dia; ajuste se a hora extra combinada for outra.",
     "その日の打刻からの提案です。取り決めた残業と違えば調整してください。",
     "Suggested by the day's clock; adjust it if the agreed overtime differs."},
    {"Situação", "状態", "Status"},
    {"Pendente", "未処理", "Pending"},
    {"Aprovado", "承認済み", "Approved"},
    {"Recusado", "却下", "Rejected"},
    {"Pedidos lançados pela administração já podem sair aprovados.",
     "管理者が登録する申請は承認済みにできます。",
     "Requests entered by the administration can go out approved."},
    {"Duração das férias", "有給休暇の長さ", "Leave duration"},
    {"Escolha horas para meio período; sem escolha conta o dia inteiro.",
     "半日なら時間を選んでください。選ばなければ終日になります。",
     "Choose hours for part of a day; without a choice the whole day counts."},
    {"Dia de compensação", "振替日", "Substitute day"},
    {"Limpar", "クリア", "Clear"},
    {"O dia trabalhado que esta folga compensa.", "この休みが振り替える出勤日。",
     "The worked day this day off makes up for."},
    {"Destino", "行き先", "Destination"},
    {"Distância", "距離", "Distance"},
    {"Usa rodovia com pedágio", "有料道路を使う", "Uses a toll road"},
    {"Volta reembolsável", "帰路も精算", "Return reimbursable"},
    {"A volta entra no reembolso de quilometragem.", "帰路も距離精算に含めます。",
     "The return counts towards the mileage refund."},
    {"Viagens acima de 50 km pedem o relatório de viagem.",
     "50 km を超える出張には出張報告が必要です。", "Trips over 50 km need a trip report."},
    {"Texto livre", "自由入力", "Free text"},
    {"Demanda", "案件", "Demand"},
    {"Tarefa", "タスク", "Task"},
    {"Chamado", "チケット", "Ticket"},
    {"Código de referência (ex.: T-9)", "参照番号（例: T-9）", "Reference code (e.g. T-9)"},
    {"Por que a hora extra foi necessária", "残業が必要だった理由", "Why the overtime was needed"},
    {"O motivo aparece para a pessoa e para o gestor.", "理由は本人と上長に表示されます。",
     "The reason shows to the person and to the manager."},
    {"Gestor que autorizou", "承認した上長", "Manager who authorised it"},
    {"Enviar", "送信", "Submit"},
    {"Férias remuneradas", "有給休暇", "Paid leave"},
    {"Folga pela manhã", "午前休", "Morning off"},
    {"Folga à tarde", "午後休", "Afternoon off"},
    {"Folga compensatória", "振替休日", "Substitute day off"},
    {"Licença médica", "病気休暇", "Sick leave"},
    {"Registro não encontrado.", "打刻が見つかりません。", "Record not found."},
    {"Normal", "通常", "Normal"},
    {"Escala", "シフト", "Shift"},
    {"A escala antiga x9 não existe mais; escolha a atual.",
     "旧シフト x9 はもうありません。現在のシフトを選んでください。",
     "The old shift x9 no longer exists; choose the current one."},
    {"Turno A", "A 勤", "Shift A"},
    {"Turno B", "B 勤", "Shift B"},
    {"Dia", "日", "Day"},
    {"Intervalo (min)", "休憩（分）", "Break (min)"},
    {"Histórico", "履歴", "History"},
    {"Criado pelo relógio de ponto.\nSem correções anteriores.",
     "タイムレコーダーで作成。\nこれまでの修正はありません。",
     "Created by the time clock.\nNo earlier corrections."},
    {"Anexo", "添付", "Attachment"},
    {"Sem nome", "名前なし", "No name"},
    {"Origem", "登録元", "Source"},
    {"Editar registro", "打刻を編集", "Edit record"},
    {"Produção", "製造", "Production"},
    {"Terceirizada Sol", "ソル派遣", "Sol Staffing"},
    {"Informe a pessoa e o dia.", "対象者と日付を入力してください。",
     "Give the person and the day."},
    {"Pedido com mais de 7 dias de atraso: fica marcado como lançamento tardio.",
     "7 日を超えて遅れた申請です。遅延登録として記録されます。",
     "A request more than 7 days late: it is marked as a late entry."},
    {"Bruno Tanaka já tem um pedido de hora extra neste mês.",
     "Bruno Tanaka さんは今月すでに残業申請があります。",
     "Bruno Tanaka already has an overtime request this month."},
    {"Dia fechado.", "締め済みの日です。", "Day closed."},
    {"Horário inválido", "時刻が正しくありません", "Invalid time"},
    {"O total precisa ficar entre 0:01 e 24:00.", "合計は 0:01 から 24:00 の間にしてください。",
     "The total must lie between 0:01 and 24:00."},
    {"A saída precisa ser depois da entrada.", "退勤は出勤より後にしてください。",
     "The clock-out must come after the clock-in."},
    {"Informe o motivo da exclusão.", "削除の理由を入力してください。",
     "Give the reason for deleting."},
    {"Registro excluído.", "打刻を削除しました。", "Record deleted."},
    {"Ação desconhecida.", "不明な操作です。", "Unknown action."},
};

QJsonObject texts()
{
    // The keys are what the client looks up, the values are Portuguese, and reply puts them into
    // the language asked for with kManagePhrases. A new wording here needs its row in that table.
    // Marks such as %1$s are left for the client to fill. If a key occurs twice the later entry
    // stands, so shucchou_request_cta ends as "Viagem a trabalho".
    return {
        {"ponto_actions_register", "Lançar"},
        {"ponto_manual_add", "Lançamento manual"},
        {"ponto_bulk_add", "Lançamento em lote"},
        {"request_holiday_work", "Trabalho em feriado"},
        {"add_zangyo", "Hora extra"},
        {"add_absence", "Ausência"},
        {"shucchou_request_cta", "Viagem a serviço"},
        {"close", "Fechar"},
        {"worked_minutes", "Trabalhado"},
        {"break_minutes", "Intervalo"},
        {"late_minutes", "Atraso"},
        {"overtime", "Hora extra"},
        {"early_leave", "Saída antecipada"},
        {"location", "Local"},
        {"date", "Data"},
        {"ponto_record_adjustments", "Ajustes do registro"},
        {"ponto_record_adjustments_hint",
         "As correções ficam no histórico do registro com o seu nome."},
        {"clock_out", "Registrar saída"},
        {"ponto_total_edit_title", "Corrigir o total trabalhado"},
        {"ponto_total_edit_help",
         "Informe o total do dia; a saída é recalculada a partir da entrada e do intervalo."},
        {"ponto_total_edit_hours_label", "Horas"},
        {"ponto_total_edit_minutes_label", "Minutos"},
        {"ponto_total_edit_preview", "Saída às %1$s · presença %2$s · trabalhado %3$s"},
        {"ponto_total_edit_preview_diff", "(hora extra %1$s)"},
        {"ponto_total_edit_invalid", "Total inválido"},
        {"save", "Salvar"},
        {"cancel", "Cancelar"},
        {"delete", "Excluir"},
        {"edit", "Editar"},
        {"ponto_delete_record_confirm", "Excluir o registro de"},
        {"ponto_delete_reason_label", "Motivo da exclusão"},
        {"ponto_delete_reason_placeholder", "Ex.: registro duplicado"},
        {"ponto_holiday_work_day_toggle", "Dia de trabalho em feriado"},
        {"ponto_holiday_work_day_enable_confirm", "Marcar como trabalho em feriado o dia de"},
        {"ponto_holiday_work_day_disable_confirm", "Desmarcar o trabalho em feriado de"},
        {"ponto_holiday_work_day_time_label", "Horário"},
        {"ponto_holiday_work_day_enable", "Marcar"},
        {"ponto_holiday_work_day_disable", "Desmarcar"},
        {"ponto_manual_target_label", "Pessoa"},
        {"ponto_manual_target_placeholder", "Digite o nome (2 letras ou mais)"},
        {"ponto_manual_no_results", "Ninguém encontrado."},
        {"ponto_manual_entity_staff", "Funcionário"},
        {"ponto_manual_entity_outsourced", "Terceirizado"},
        {"ponto_manual_target_help", "Funcionários e terceirizados da empresa."},
        {"ponto_manual_in_time_label", "Entrada"},
        {"ponto_manual_out_time_label", "Saída"},
        {"request_absence_type", "Tipo de ausência"},
        {"ponto_manual_absence_type_none", "Sem ausência"},
        {"request_absence_period", "Período"},
        {"reason", "Motivo"},
        {"request_absence_authorized_by", "Autorizado por"},
        {"request_absence_authorized_by_placeholder", "Nome de quem autorizou"},
        {"comment", "Comentário"},
        {"notes", "Observações"},
        {"ponto_manual_notes_placeholder", "Opcional"},
        {"ponto_manual_auto_zangyo_label", "Calcular hora extra automaticamente"},
        {"ponto_manual_auto_zangyo_help", "A hora extra sai da escala da pessoa."},
        {"ponto_manual_save", "Lançar registro"},
        {"ponto_bulk_hint",
         "Lança entrada 08:00 e saída 17:00 para cada pessoa escolhida; quem já tem registro "
         "no dia é pulado."},
        {"ponto_bulk_period", "Período"},
        {"today", "Hoje"},
        {"yesterday", "Ontem"},
        {"ponto_bulk_range", "Intervalo"},
        {"from", "De"},
        {"to", "Até"},
        {"employees", "Funcionários"},
        {"search", "Buscar"},
        {"ponto_bulk_select_all", "Marcar todos"},
        {"no_records_found", "Nenhum funcionário."},
        {"ponto_bulk_run", "Lançar"},
        {"ponto_bulk_need_selection", "Escolha ao menos uma pessoa e um período válido."},
        {"ponto_bulk_done", "Concluído"},
        {"ponto_bulk_created", "criados"},
        {"ponto_bulk_skipped", "pulados"},
        {"ponto_bulk_errors", "erros"},
        {"ponto_manual_target_invalid", "Escolha uma pessoa da lista."},
        {"start_date", "Início"},
        {"end_date", "Fim"},
        {"absence_period_full_day", "Dia inteiro"},
        {"absence_period_morning", "Manhã"},
        {"absence_period_afternoon", "Tarde"},
        {"request_zangyo_snapshot", "Minutos de hora extra"},
        {"minutes", "minutos"},
        {"msg_fill_all", "Preencha este campo corretamente."},
        {"request_zangyo_badge", "Sugestão pelo registro"},
        {"request_zangyo_snapshot_hint",
         "Sugerido pelo ponto do dia; ajuste se a hora extra combinada for outra."},
        {"status", "Situação"},
        {"pending", "Pendente"},
        {"approved", "Aprovado"},
        {"rejected", "Recusado"},
        {"edit_zangyo_status_hint", "Pedidos lançados pela administração já podem sair aprovados."},
        {"request_absence_paid_leave_duration_heading", "Duração das férias"},
        {"request_absence_paid_leave_duration_hint",
         "Escolha horas para meio período; sem escolha conta o dia inteiro."},
        {"request_absence_substitute_date", "Dia de compensação"},
        {"clear", "Limpar"},
        {"request_absence_substitute_hint", "O dia trabalhado que esta folga compensa."},
        {"shucchou_destination", "Destino"},
        {"shucchou_distance", "Distância"},
        {"request_absence_trip_highway", "Usa rodovia com pedágio"},
        {"shucchou_return_reimbursable", "Volta reembolsável"},
        {"shucchou_return_reimbursable_hint", "A volta entra no reembolso de quilometragem."},
        {"shucchou_rule_hint", "Viagens acima de 50 km pedem o relatório de viagem."},
        {"request_zangyo_reason_mode_free", "Texto livre"},
        {"request_zangyo_reason_mode_demand", "Demanda"},
        {"request_zangyo_reason_mode_task", "Tarefa"},
        {"request_zangyo_reason_mode_bug", "Chamado"},
        {"request_zangyo_reason_ref_placeholder_default", "Código de referência (ex.: T-9)"},
        {"request_zangyo_reason_text_placeholder", "Por que a hora extra foi necessária"},
        {"request_zangyo_reason_admin_hint", "O motivo aparece para a pessoa e para o gestor."},
        {"request_zangyo_authorized_by", "Autorizado por"},
        {"request_zangyo_authorized_by_placeholder", "Gestor que autorizou"},
        {"submit", "Enviar"},
        {"add_zangyo", "Hora extra"},
        {"add_absence", "Ausência"},
        {"request_holiday_work", "Trabalho em feriado"},
        {"shucchou_request_cta", "Viagem a trabalho"},
    };
}

// Declared ahead because metaPage and the handlers after it answer through it, while its
// definition stands further down beside manageAction.
void reply(const std::shared_ptr<KLocalHttpExchange> &exchange, int status, const QJsonObject &o);

void metaPage(std::shared_ptr<KLocalHttpExchange> exchange)
{
    // The links are built on the host that was asked, so each workspace is sent to its own web
    // pages.
    const QString web = QStringLiteral("https://") + exchange->request().host();
    const QDate today = companyToday();
    // Ids start at 1. addRecords takes one off again to get the index into kNames, so both ends of
    // this numbering must change together.
    QJsonArray staff;
    for (int p = 0; p < kPeople; ++p)
        staff.append(QJsonObject{{"id", p + 1}, {"name", QString::fromUtf8(kNames[p])}});
    // The rights are given as a string, a boolean and a number, so a client has to read each of
    // these as yes. Some absence types carry no period, which makes that member optional for the
    // reader.
    const QJsonObject meta{
        {"can_manage", "1"},
        {"can_delete_record", true},
        {"zangyo_day", 1},
        {"t", texts()},
        {"web",
         QJsonObject{{"business_trip", web + QStringLiteral("/modules/cadastros/ponto/shucchou")},
                     {"holiday_work", web + QStringLiteral("/modules/cadastros/ponto/holiday")},
                     {"zangyo", web + QStringLiteral("/modules/cadastros/ponto/zangyo")},
                     {"absence", web + QStringLiteral("/modules/cadastros/ponto/absence")}}},
        {"managed_request_types", QJsonArray{"absence", "zangyo"}},
        {"managed_request_extended_types", QJsonArray{"holiday_work", "business_trip"}},
        {"today", iso(today)},
        {"yesterday", iso(today.addDays(-1))},
        {"absence_types",
         QJsonArray{
             QJsonObject{{"value", "paid_leave"},
                         {"label", "Férias remuneradas"},
                         {"period", "Dia inteiro"}},
             QJsonObject{
                 {"value", "morning_leave"}, {"label", "Folga pela manhã"}, {"period", "Manhã"}},
             QJsonObject{
                 {"value", "afternoon_leave"}, {"label", "Folga à tarde"}, {"period", "Tarde"}},
             QJsonObject{{"value", "substitute_day"}, {"label", "Folga compensatória"}},
             QJsonObject{{"value", "business_trip"}, {"label", "Viagem a trabalho"}},
             QJsonObject{{"value", "sick"}, {"label", "Licença médica"}}}},
        {"bulk_staff", staff},
    };
    reply(exchange, 200, meta);
}

// The default for `added` stands at the definition below, and C++ does not allow it to be given
// twice. Calls placed before that definition therefore have to pass all three arguments.
std::optional<QJsonObject> recordOf(const QJsonObject &changes, int id, const QJsonArray &added);

void recordForm(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    // A missing or unreadable id becomes 0, which recordOf turns into person index -1 and so into
    // no record: the answer is 404.
    const int id = exchange->request().queryValue(QStringLiteral("id")).toInt();
    const std::optional<QJsonObject> record =
        recordOf(changesOf(server, exchange), id, addedOf(server, exchange));
    if (!record) {
        reply(exchange, 404, {{"message", "Registro não encontrado."}});
        return;
    }
    const QJsonObject current = record->value("status").toObject();
    // Statuses such as open or absence are not among these choices, so the select can hold a value
    // that no option has, as the shift below does with "x9". The client must cope with that and
    // with the option whose value and label are both empty.
    const QJsonArray states{QJsonObject{{"value", "normal"}, {"label", "Normal"}},
                            QJsonObject{{"value", "late"}, {"label", "Atraso"}},
                            QJsonObject{{"value", "early"}, {"label", "Saída antecipada"}},
                            QJsonObject{{"value", ""}, {"label", ""}}};
    // When the form comes back, edit_record takes in, out, notes, break and status_key and passes
    // over the other fields. Read-only is given once as true and once as the string "1". The name
    // "source" occurs both here and among the hidden members, with different values.
    const QJsonArray fields{
        QJsonObject{{"name", "status_key"},
                    {"kind", "select"},
                    {"label", "Situação"},
                    {"value", current.value("key").toString()},
                    {"options", states}},
        QJsonObject{{"name", "shift"},
                    {"kind", "select"},
                    {"label", "Escala"},
                    {"value", "x9"},
                    {"help", "A escala antiga x9 não existe mais; escolha a atual."},
                    {"options", QJsonArray{QJsonObject{{"value", "a"}, {"label", "Turno A"}},
                                           QJsonObject{{"value", "b"}, {"label", "Turno B"}}}}},
        QJsonObject{
            {"name", "in"}, {"kind", "time"}, {"label", "Entrada"}, {"value", record->value("in")}},
        QJsonObject{{"name", "out"},
                    {"kind", "time"},
                    {"label", "Saída"},
                    {"value", record->value("out")},
                    {"readonly", true}},
        QJsonObject{{"name", "work_date"},
                    {"kind", "date"},
                    {"label", "Dia"},
                    {"value", record->value("date")}},
        QJsonObject{{"name", "break"},
                    {"kind", "number"},
                    {"label", "Intervalo (min)"},
                    {"value", record->value("break")},
                    {"placeholder", "60"}},
        QJsonObject{{"name", "notes"},
                    {"kind", "text"},
                    {"label", "Observações"},
                    {"value", record->value("notes")},
                    {"placeholder", "Opcional"}},
        QJsonObject{{"name", "history"},
                    {"kind", "textarea"},
                    {"label", "Histórico"},
                    {"readonly", "1"},
                    {"value", "Criado pelo relógio de ponto.\nSem correções anteriores."}},
        QJsonObject{{"name", "attachment"}, {"kind", "file"}, {"label", "Anexo"}},
        QJsonObject{{"name", ""}, {"kind", "text"}, {"label", "Sem nome"}, {"value", "?"}},
        QJsonObject{{"name", "source"}, {"kind", "text"}, {"label", "Origem"}, {"value", "manual"}},
    };
    const QJsonObject answer{
        {"name", record->value("name")},
        {"date", record->value("date")},
        {"fields", fields},
        {"hidden", QJsonObject{{"nonce", "n1"}, {"source", "app"}}},
        {"web", QStringLiteral("https://%1/modules/cadastros/ponto/edit?id=%2")
                    .arg(exchange->request().host())
                    .arg(id)},
        {"t",
         QJsonObject{{"title", "Editar registro"}, {"cancel", "Cancelar"}, {"save", "Salvar"}}},
    };
    // Labels and help texts are translated by reply. The person's name and the date pass through
    // the same call, so they would change only if they were phrases of the table.
    reply(exchange, 200, answer);
}

/// Staff and outsourced people of the demo workspace.
QJsonArray people()
{
    QJsonArray out;
    // The payload, such as "staff:2", is the key by which a person is chosen: requestTargets hands
    // it out, and overtimePreview and createRequest get it back as `target`. The number after the
    // colon is again index plus one, and the prefix keeps staff and outsourced numbers apart.
    for (int p = 0; p < kPeople; ++p)
        out.append(QJsonObject{{"display_name", QString::fromUtf8(kNames[p])},
                               {"entity_type", "staff"},
                               {"employee_code", QStringLiteral("E-%1").arg(p + 1)},
                               {"meta", "Produção"},
                               {"payload", QStringLiteral("staff:%1").arg(p + 1)}});
    const char *const outsourced[] = {"Marcos Kimura", "Nádia Costa", "Otávio Hara"};
    // The last person has an empty company text, so a client meets one entry without a second
    // line.
    for (int i = 0; i < 3; ++i)
        out.append(QJsonObject{{"display_name", outsourced[i]},
                               {"entity_type", "outsourced"},
                               {"employee_code", ""},
                               {"meta", i == 2 ? "" : "Terceirizada Sol"},
                               {"payload", QStringLiteral("outsourced:%1").arg(i + 1)}});
    return out;
}

void search(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    // An empty query is contained in every name and therefore lists everybody; the two-letter
    // minimum named in the placeholder text is not enforced here.
    const QString q = exchange->request().queryValue(QStringLiteral("q")).trimmed();
    QJsonArray items;
    for (const QJsonValue &v : people())
        if (v.toObject().value("display_name").toString().contains(q, Qt::CaseInsensitive))
            items.append(v);
    // The answer is finished before the wait starts, so the delayed call needs just the bytes and
    // the exchange, and is not affected by what happens to the server's state meanwhile.
    const QByteArray answer =
        QJsonDocument(kSampleInLanguage(QJsonObject{{"items", items}},
                                        kSampleLangOf(exchange->request()), kManagePhrases))
            .toJson(QJsonDocument::Compact);
    // The lambda holds the shared pointer, which keeps the exchange alive during the wait. Naming
    // the server as context object makes Qt drop the call if the server is destroyed first. The
    // connection is looked at when the time is up, since the client may have left by then.
    QTimer::singleShot(200, &server, [exchange, answer] {
        if (exchange->connected())
            kSampleJson(exchange, 200, answer);
    });
}

/// Answers after `ms` unless the client went away.
void later(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange, int ms,
           const QJsonObject &answer)
{
    // The language is settled now, from the request, as in reply. This path has status 200 built
    // in, so refusals are sent at once through reply instead.
    const QByteArray text =
        QJsonDocument(kSampleInLanguage(answer, kSampleLangOf(exchange->request()), kManagePhrases))
            .toJson(QJsonDocument::Compact);
    QTimer::singleShot(ms, &server, [exchange, text] {
        if (exchange->connected())
            kSampleJson(exchange, 200, text);
    });
}

void requestTargets(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const QString q = exchange->request().queryValue(QStringLiteral("q")).trimmed();
    QJsonArray items;
    for (const QJsonValue &v : people()) {
        const QJsonObject person = v.toObject();
        const QString name = person.value("display_name").toString();
        if (!name.contains(q, Qt::CaseInsensitive))
            continue;
        const bool outsourced = person.value("entity_type").toString() == u"outsourced";
        // The members are renamed for this answer: display_name becomes name, entity_type becomes
        // type and payload becomes key. The client sends key back as the request's target.
        QJsonObject target{{"name", name},
                           {"code", person.value("employee_code")},
                           {"type", person.value("entity_type")},
                           {"key", person.value("payload")}};
        // Outsourced people have no paid leave of their own.
        if (!outsourced)
            target.insert("paid_leave_daily_minutes", 480);
        items.append(target);
    }
    // Longer queries answer sooner: a fast typist sees answers overtake one another.
    later(server, exchange, std::max(120, 400 - int(q.size()) * 60), {{"items", items}});
}

void overtimePreview(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const QString target = exchange->request().queryValue(QStringLiteral("target"));
    const QDate day = QDate::fromString(
        exchange->request().queryValue(QStringLiteral("request_date")), Qt::ISODate);
    // Refused at once and without the delay. A malformed day counts as missing, because parsing
    // leaves it invalid.
    if (target.isEmpty() || !day.isValid()) {
        reply(exchange, 422, {{"message", "Informe a pessoa e o dia."}});
        return;
    }
    // The part after the first colon is the number, so "staff:2" gives 2, and "outsourced:2" gives
    // the same 2 and thus the same suggestion. Text that is no number counts as 0.
    const int person = target.section(u':', 1).toInt();
    // Weekends suggest nothing. Otherwise the result lies between 0 and 115 in steps of five:
    // person 2 on a working 12th gets (30 + 60) % 120 = 90 minutes.
    const int suggested = day.dayOfWeek() > 5 ? 0 : (person * 15 + day.day() * 5) % 120;
    QJsonObject answer{{"suggested_minutes", suggested}, {"late_entry_notice", ""}};
    // Late means more than seven days back, so a day exactly seven days ago still gets the other
    // notice. For everybody else the notice stays an empty string, which keeps the member present.
    if (target == u"staff:2" && day < companyToday().addDays(-7))
        answer.insert("late_entry_notice",
                      QStringLiteral("Pedido com mais de 7 dias de atraso: fica marcado como "
                                     "lançamento tardio."));
    else if (target == u"staff:2")
        answer.insert("late_entry_notice",
                      QStringLiteral("Bruno Tanaka já tem um pedido de hora extra neste mês."));
    // The wait depends on the day of the month: the 12th gives 12 % 7 = 5 and so 400 ms, the 14th
    // gives 150. Changing the day quickly can bring answers back in another order than they were
    // asked.
    later(server, exchange, 150 + (day.day() % 7) * 50, answer);
}

void createRequest(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                   const QJsonObject &body)
{
    // manageAction sends just two actions here, so whatever is not overtime is an absence. The two
    // keep their day under different names, and the right one is chosen below.
    const bool overtime = body.value("action").toString() == u"create_overtime";
    const QString target = body.value("target").toString();
    const QDate day = QDate::fromString(
        body.value(overtime ? "request_date" : "absence_date").toString(), Qt::ISODate);
    if (target.isEmpty() || !day.isValid()) {
        reply(exchange, 422, {{"message", "Informe a pessoa e o dia."}});
        return;
    }
    // The key itself serves as name when nobody has it. An unknown target is therefore accepted
    // and stored, and the message shows the raw key.
    QString name = target;
    for (const QJsonValue &v : people())
        if (v.toObject().value("payload").toString() == target)
            name = v.toObject().value("display_name").toString();
    const QString key = QStringLiteral("attendance_admin.requests.") + exchange->request().host();
    QJsonArray stored = QJsonDocument::fromJson(server.state().value(key).toByteArray()).array();
    // The whole body is kept, action included, so that both kinds of request can share one list
    // and still be told apart. Appending keeps them in the order they arrived.
    stored.append(body);
    server.state().insert(key, QJsonDocument(stored).toJson(QJsonDocument::Compact));
    reply(
        exchange, 200,
        {{"message",
          overtime ? QStringLiteral("Hora extra de %1 lançada para %2.").arg(name, iso(day))
                   : QStringLiteral("Pedido de %1 lançado a partir de %2.").arg(name, iso(day))}});
}

void addRecords(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                const QJsonObject &body)
{
    QJsonArray added = addedOf(server, exchange);
    const QJsonObject changes = changesOf(server, exchange);
    // The array is captured by reference because the id depends on its present length: every row
    // appended in a bulk entry raises the next id by one.
    const auto makeRecord = [&added](const QString &name, const QString &day, const QString &in,
                                     const QString &out) {
        const QTime start = QTime::fromString(in, QStringLiteral("HH:mm"));
        const QTime end = QTime::fromString(out, QStringLiteral("HH:mm"));
        // An hour of break is taken off: 08:00 to 17:00 is 540 minutes, so 480 are worked. A
        // clock-out before the clock-in would turn negative and is held at 0, and without both
        // times nothing counts as worked.
        const int worked =
            start.isValid() && end.isValid() ? std::max(0, int(start.secsTo(end) / 60) - 60) : 0;
        // The first added record gets 1900000001, which still fits an int. Read as a packed id it
        // would mean a Julian day of 19000000, far in the future, so it cannot be mistaken for a
        // generated record. Deleting marks the id in the changes and leaves the array's length
        // alone, so numbers are not given out again.
        return QJsonObject{{"id", 1900000000 + int(added.size()) + 1},
                           {"name", name},
                           {"date", day},
                           {"in", in},
                           {"out", out},
                           {"open", start.isValid() && !end.isValid()},
                           {"closed", end.isValid()},
                           {"worked", worked},
                           {"break", 60},
                           {"late", 0},
                           {"overtime", 0},
                           {"zangyo", 0},
                           {"early_leave", 0},
                           {"absence_type", ""},
                           {"absence_reason", ""},
                           {"notes", "Lançado pela administração"},
                           {"status", status("normal")}};
    };
    const QString action = body.value("action").toString();
    if (action == u"manual_add_record") {
        // The person is known by the label alone, which may carry more after a bullet. Only the
        // part before the first " • " becomes the name; a label without one is used whole.
        const QString label = body.value("manual_target_label").toString().trimmed();
        const QDate day = QDate::fromString(body.value("manual_date").toString(), Qt::ISODate);
        if (label.isEmpty() || !day.isValid()) {
            reply(exchange, 422, {{"message", "Informe a pessoa e o dia."}});
            return;
        }
        // The times are stored as sent. One that does not parse counts as missing: without a valid
        // clock-out but with a valid clock-in the record is open.
        QJsonObject r = makeRecord(label.section(QStringLiteral(" • "), 0, 0), iso(day),
                                   body.value("manual_time").toString(),
                                   body.value("manual_out_time").toString());
        const QString type = body.value("manual_absence_type").toString();
        // The type is what makes a record an absence: the filter and the key figure both look for
        // a non-empty absence_type. Reason and status are set along with it, and reason without
        // type is ignored.
        if (!type.isEmpty()) {
            r.insert("absence_type", type);
            r.insert("absence_reason", body.value("manual_absence_reason").toString());
            r.insert("status", status("absence"));
        }
        const QString notes = body.value("manual_notes").toString();
        // Blank notes leave the default text saying that the administration entered the record.
        if (!notes.isEmpty())
            r.insert("notes", notes);
        added.append(r);
        storeAdded(server, exchange, added);
        reply(exchange, 200,
              {{"message", QStringLiteral("Registro de %1 lançado em %2.")
                               .arg(r.value("name").toString(), iso(day))}});
        return;
    }
    const QString dayText = body.value("bulk_date").toString();
    const QDate day = QDate::fromString(dayText, Qt::ISODate);
    // This refusal is an answer with status 200 and ok false, so a client has to look at `ok` and
    // not just at the HTTP status. A day that cannot be read gets the same answer.
    if (!day.isValid() || dayText == u"2025-03-31") {
        reply(exchange, 200, {{"ok", false}, {"message", "Dia fechado."}});
        return;
    }
    int created = 0;
    int skipped = 0;
    for (const QJsonValue &v : body.value("bulk_staff_ids").toArray()) {
        // Back from the id of bulk_staff to the index in kNames. A value that is not a JSON number
        // becomes 0, hence index -1, and falls out below together with ids that are too large;
        // such entries count neither as created nor as skipped.
        const int p = v.toInt() - 1;
        if (p < 0 || p >= kPeople)
            continue;
        const QString name = QString::fromUtf8(kNames[p]);
        // The weekday test is needed because baseRecord would make a record for a Saturday too.
        // Added rows are left out of this lookup, as they do not have the packed id; the loop
        // below finds them by day and name. A generated record that was deleted does not count, so
        // the person can be entered again.
        bool present = day.dayOfWeek() <= 5 && day <= companyToday() &&
                       recordOf(changes, int(day.toJulianDay()) * 100 + p + 1, {}).has_value();
        // The array already holds the rows made earlier in this same request. An id that is sent
        // twice is thus created once and skipped the second time.
        for (const QJsonValue &a : added)
            present = present || (a.toObject().value("date").toString() == iso(day) &&
                                  a.toObject().value("name").toString() == name);
        if (present) {
            ++skipped;
            continue;
        }
        added.append(makeRecord(name, iso(day), QStringLiteral("08:00"), QStringLiteral("17:00")));
        ++created;
    }
    // Stored once for the whole batch, and also when everybody was skipped, in which case the
    // array is unchanged.
    storeAdded(server, exchange, added);
    reply(exchange, 200, {{"ok", true}, {"created", created}, {"skipped", skipped}, {"errors", 0}});
}

void managePage(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    // A missing op is an empty string, matches none of the branches and ends in the 404 below.
    // Each branch answers for itself, at once or after a delay, so it must return and not fall
    // through to a second answer.
    const QString op = exchange->request().queryValue(QStringLiteral("op"));
    if (op == u"meta") {
        metaPage(exchange);
        return;
    }
    if (op == u"record") {
        recordForm(server, exchange);
        return;
    }
    if (op == u"search") {
        search(server, exchange);
        return;
    }
    if (op == u"request_targets") {
        requestTargets(server, exchange);
        return;
    }
    if (op == u"overtime_preview") {
        overtimePreview(server, exchange);
        return;
    }
    kSampleJson(exchange, 404, R"({"error":"not_found","message":"Operação desconhecida."})");
}

/// The record `id` as it stands now, or none.
std::optional<QJsonObject> recordOf(const QJsonObject &changes, int id,
                                    const QJsonArray &added = {})
{
    // Added records are looked for first, by their stored id, since theirs does not unpack into a
    // real day and person. A deleted one ends the search with no record.
    for (const QJsonValue &v : added) {
        if (v.toObject().value("id").toInt() != id)
            continue;
        QJsonObject r = v.toObject();
        const QJsonObject change = changes.value(QString::number(id)).toObject();
        if (change.value("deleted").toBool())
            return std::nullopt;
        for (auto it = change.begin(); it != change.end(); ++it)
            r.insert(it.key(), it.value());
        return r;
    }
    // This undoes the packing in baseRecord. An id of 0 gives person -1 and is refused, as are
    // persons past the list and days after the current one, for which records() shows nothing
    // either.
    const QDate day = QDate::fromJulianDay(id / 100);
    const int p = id % 100 - 1;
    if (p < 0 || p >= kPeople || !day.isValid() || day > companyToday())
        return std::nullopt;
    QJsonObject r = baseRecord(day, p);
    // An empty object is no record, here as in records(): the demo user has none on the current
    // day before she clocks in.
    if (r.isEmpty())
        return std::nullopt;
    const QJsonObject change = changes.value(QString::number(id)).toObject();
    if (change.value("deleted").toBool())
        return std::nullopt;
    // The changes are laid over as in records(), so the form, the actions and the list agree on
    // what a record holds. A rule added to one of the two has to go into the other.
    for (auto it = change.begin(); it != change.end(); ++it)
        r.insert(it.key(), it.value());
    return r;
}

void reply(const std::shared_ptr<KLocalHttpExchange> &exchange, int status, const QJsonObject &o)
{
    // The answers are written in Portuguese at their source and put into the asked language here,
    // in one place, with the phrase table. Handlers should therefore pass Portuguese text and not
    // translate beforehand.
    const QJsonObject asked =
        kSampleInLanguage(o, kSampleLangOf(exchange->request()), kManagePhrases);
    kSampleJson(exchange, status, QJsonDocument(asked).toJson(QJsonDocument::Compact));
}

void manageAction(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    // A body that is not a JSON object yields an empty one. The action is then empty, no record is
    // found for id 0, and the answer is 404.
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    const QString action = body.value("action").toString();
    QJsonObject changes = changesOf(server, exchange);
    // These actions, like the two after them, name people and days instead of an existing record.
    // They have to be handled before the lookup below, which would answer 404 for lack of an id.
    if (action == u"manual_add_record" || action == u"bulk_add_records") {
        addRecords(server, exchange, body);
        return;
    }
    if (action == u"create_overtime" || action == u"create_absence") {
        createRequest(server, exchange, body);
        return;
    }
    const bool editing = action == u"edit_record";
    // Editing sends the id as "id", the other actions as "record_id". Going through QVariant
    // accepts both a number and a numeric string, where toInt on the JSON value itself would turn
    // a string into 0.
    const int id = body.value(editing ? "id" : "record_id").toVariant().toInt();
    const std::optional<QJsonObject> record = recordOf(changes, id, addedOf(server, exchange));
    if (!record) {
        reply(exchange, 404, {{"message", "Registro não encontrado."}});
        return;
    }
    // Work starts from what was already changed in this record, so a later action adds to earlier
    // ones. Starting from an empty object would undo them when it is saved.
    QJsonObject change = changes.value(QString::number(id)).toObject();
    // Each branch checks first, fills `change` and calls this last, so a refused request leaves
    // the store as it was. Both objects are captured by reference, and members inserted after the
    // call would not be stored.
    const auto save = [&] {
        changes.insert(QString::number(id), change);
        storeChanges(server, exchange, changes);
    };
    // Both members must be JSON numbers; a string counts as 0. Two total actions use the sum: 8
    // hours and 30 minutes give 510.
    const int total = body.value("total_hours").toInt() * 60 + body.value("total_minutes").toInt();
    // The clock-in in minutes since midnight: "08:03" gives 483. A record without one, such as an
    // absence, gives 0, so its day is counted from midnight.
    const int in = QTime::fromString(record->value("in").toString(), QStringLiteral("HH:mm"))
                       .msecsSinceStartOfDay() /
                   60000;
    if (editing) {
        const QJsonObject fields = body.value("fields").toObject();
        const QRegularExpression time(QStringLiteral("^\\d{2}:\\d{2}$"));
        // Both times are checked before the first insert, so one bad time leaves the other unsaved
        // as well. An empty time is allowed and clears the value.
        for (const char *key : {"in", "out"}) {
            const QString value = fields.value(key).toString();
            if (!value.isEmpty() && !time.match(value).hasMatch()) {
                reply(exchange, 422, {{"message", "Horário inválido"}});
                return;
            }
        }
        // A field missing from the request is stored as an empty string, not left as it was, so
        // the client has to send all of these each time.
        for (const char *key : {"in", "out", "notes"})
            change.insert(key, fields.value(key).toString());
        // The form's values are expected as text. A break sent as a JSON number would read as an
        // empty string here and be stored as 0.
        change.insert("break", fields.value("break").toString().toInt());
        const QString state = fields.value("status_key").toString();
        // Just three keys are taken over; for any other, the form's empty choice included, the
        // status stays as it was. The temporary Latin-1 bytes live until the call has returned,
        // which is long enough because the pointer is used within this one expression.
        if (state == u"normal" || state == u"late" || state == u"early")
            change.insert("status", status(state.toLatin1().constData()));
        save();
        reply(
            exchange, 200,
            {{"message",
              QStringLiteral("Registro de %1 atualizado.").arg(record->value("name").toString())}});
        return;
    }
    if (action == u"preview_worked_total") {
        // Exactly 24 hours passes. The preview reports the excess with status 200 and ok false,
        // while update_worked_total refuses the same total with 422.
        if (total > 24 * 60) {
            reply(exchange, 200,
                  {{"ok", false}, {"error", "O total não pode passar de 24 horas."}});
            return;
        }
        const int actual = record->value("worked").toInt();
        // The clock-out is clock-in plus total plus an hour of break: 483 + 480 + 60 = 1023, or
        // 17:03. Past midnight it wraps, so 15 hours from 08:03 give 1443 and show as 00:03.
        // Minutes above 480 are overtime, so 510 gives 30. Nothing is saved.
        reply(exchange, 200,
              {{"ok", true},
               {"out_time", clock((in + total + 60) % (24 * 60))},
               {"actual_minutes", actual},
               {"worked_minutes", total},
               {"overtime_minutes", std::max(0, total - 480)},
               {"zangyo_minutes", 0}});
        return;
    }
    if (action == u"update_worked_total") {
        // Here a total of zero is refused too, unlike in the preview.
        if (total > 24 * 60 || total < 1) {
            reply(exchange, 422, {{"message", "O total precisa ficar entre 0:01 e 24:00."}});
            return;
        }
        // The formulas are those of the preview and have to stay the same, so that what the user
        // was shown is what gets saved. A zangyo part in the record is set to 0, with all time
        // over 480 minutes counted as overtime.
        change.insert("worked", total);
        change.insert("out", clock((in + total + 60) % (24 * 60)));
        change.insert("overtime", std::max(0, total - 480));
        change.insert("zangyo", 0);
        save();
        reply(exchange, 200,
              {{"message", QStringLiteral("Total de %1 salvo para %2.")
                               .arg(hm(total), record->value("name").toString())}});
        return;
    }
    if (action == u"modal_clock_out") {
        const QTime out =
            QTime::fromString(body.value("modal_out_time").toString(), QStringLiteral("HH:mm"));
        // An unreadable time becomes -1. As the clock-in is at least 0, the one comparison below
        // refuses that case along with a clock-out at or before the clock-in.
        const int outMinutes = out.isValid() ? out.msecsSinceStartOfDay() / 60000 : -1;
        if (outMinutes <= in) {
            reply(exchange, 422, {{"message", "A saída precisa ser depois da entrada."}});
            return;
        }
        change.insert("out", clock(outMinutes));
        // Open, closed and status have to change together: the open filter reads the flag, the
        // pending filter the status key, and leaving one behind would list the record as still
        // running.
        change.insert("open", false);
        change.insert("closed", true);
        // An hour of break is taken off without going below zero: 08:00 to 08:30 would be -30 and
        // is stored as 0.
        change.insert("worked", std::max(0, outMinutes - in - 60));
        change.insert("status", status("normal"));
        save();
        reply(exchange, 200,
              {{"message", QStringLiteral("Saída registrada às %1.").arg(clock(outMinutes))}});
        return;
    }
    if (action == u"delete_record") {
        // A reason made of spaces alone counts as none.
        if (body.value("delete_reason").toString().trimmed().isEmpty()) {
            reply(exchange, 422, {{"message", "Informe o motivo da exclusão."}});
            return;
        }
        // The mark replaces all earlier changes of this record, as they no longer matter. From
        // then on records() passes over it and recordOf finds nothing, so another action on the
        // same id is answered with 404.
        change = {{"deleted", true}};
        save();
        reply(exchange, 200, {{"message", "Registro excluído."}});
        return;
    }
    if (action == u"toggle_daily_zangyo") {
        // The request states the wanted value, so sending it twice has the same result as once. It
        // must be the number 1 to switch the mark on; anything else, the string "1" included,
        // switches it off.
        const bool on = body.value("manual_zangyo_day").toInt() == 1;
        change.insert("manual_zangyo_day", on ? 1 : 0);
        save();
        reply(exchange, 200,
              {{"message", on ? "Dia marcado como trabalho em feriado. Revise o quadro de horas "
                                "extras do mês."
                              : "Marcação de trabalho em feriado removida."},
               {"board_required", on}});
        return;
    }
    // Reached only with an existing record: an unknown action on an unknown id has already been
    // answered with 404 above.
    reply(exchange, 400, {{"message", "Ação desconhecida."}});
}

} // namespace attendance_admin_sample

namespace {
// The three routes are objects at namespace scope, so they are constructed during static
// initialisation and no code here has to call them up.
const KSampleRoute kAttendanceControlPage("GET",
                                          "/api/mobile/brisel/v1/attendance_control_page.php",
                                          attendance_admin_sample::controlPage);
const KSampleRoute kAttendanceManagePage("GET", "/api/mobile/brisel/v1/attendance_manage_page.php",
                                         attendance_admin_sample::managePage);
// The path is the same as in the route before; the HTTP method decides whether managePage or
// manageAction is meant.
const KSampleRoute kAttendanceManageAction("POST",
                                           "/api/mobile/brisel/v1/attendance_manage_page.php",
                                           attendance_admin_sample::manageAction);
} // namespace
