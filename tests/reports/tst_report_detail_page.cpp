/*
 * Feeds JSON answers to ReportDetailPage::fromJson and compares the page it returns with an
 * expected text. The helpers flatten a page, or one part of it, into a single line with fixed
 * places, so a member that lands in the wrong field or gets lost shifts or empties a place and the
 * comparison shows where. Each slot ending in _data fills a table of answers and expected lines,
 * and Qt Test runs the slot of the same name without that ending once per row. The rows share no
 * state, so they can be changed or added one at a time.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/reports/model/report_detail_page.h"

#include <QTest>

namespace {

QString idsOf(const QList<kjson::Object> &list)
{
    QStringList ids;
    for (const kjson::Object &entry : list)
        ids << kjson::str(entry, "id");
    return ids.join(u',');
}

QString idsOf(const QList<ReportDetailEntry> &entries)
{
    QStringList ids;
    for (const ReportDetailEntry &entry : entries)
        ids << entry.id;
    return ids.join(u',');
}

// Task ids are numbers, unlike the text ids of timeline entries, so an id that can't be read shows
// as 0 and not as an empty place.
QString idsOf(const QList<ReportDetailTask> &tasks)
{
    QStringList ids;
    for (const ReportDetailTask &task : tasks)
        ids << QString::number(task.id);
    return ids.join(u',');
}

// History rows are told apart by their actor here, as the rows carry no id that these helpers
// read. Order and duplicates are kept, so a row that is dropped, doubled or moved changes the
// line.
QString actorsOf(const QList<ReportDetailHistoryEntry> &rows)
{
    QStringList actors;
    for (const ReportDetailHistoryEntry &row : rows)
        actors << row.actor;
    return actors.join(u',');
}

QString statusesOf(const QList<ReportDetailAction> &actions)
{
    QStringList statuses;
    for (const ReportDetailAction &action : actions)
        statuses << action.status;
    return statuses.join(u',');
}

// A person always gives six places, filled or not: an empty one reads as five slashes. Departments
// are joined with a plus sign so that their number stays visible inside the last place, empty
// names included.
QString describe(const ReportDetailPerson &person)
{
    return QStringList{person.id,   person.name, person.photo,
                       person.role, person.at,   person.departments.join(u'+')}
        .join(u'/');
}

/// The records of a detail page in one line: the linked tasks, the history rows, the reporter,
/// who resolved it, the incident and the other facts, each block between " | ".
QString describeRecords(const ReportDetailPage &page)
{
    // The separators are not escaped in the values, so a date adds a slash of its own: 31/Trocar
    // cano/Rui/02/01/done/Feito is six fields, with 02/01 as the due date. Count the fields from
    // the list here and not from the slashes when an expected line changes.
    QStringList tasks;
    for (const ReportDetailTask &task : page.linkedTasks)
        tasks << QStringList{QString::number(task.id),
                             task.title,
                             task.assignee,
                             task.due,
                             task.status,
                             task.statusLabel}
                     .join(u'/');
    QStringList rows;
    for (const ReportDetailHistoryEntry &row : page.history)
        rows << QStringList{row.actor,       row.actorPhoto,  row.actorRole,
                            row.statusLabel, row.statusColor, row.at}
                    .join(u'/');
    const ReportDetailFacts &facts = page.facts;
    const ReportDetailIncident &incident = facts.incident;
    // The order of these blocks is the order that the expected lines rely on. The AI usage and the
    // solution time are optional and show a lone dash when absent, which keeps "not there" apart
    // from "there with empty texts", which would be a lone slash.
    return QStringList{
        tasks.join(u';'),
        rows.join(u';'),
        describe(facts.reporter),
        describe(facts.resolvedBy),
        (incident.filled ? QStringLiteral("filled") : QStringLiteral("blank")) + u'/' +
            QStringList{incident.department, incident.sector, incident.date, incident.reason,
                        incident.objective, incident.solution}
                .join(u'/'),
        QStringList{facts.releaseNote, facts.releasePublishedAt,
                    QString::number(facts.resolutionMinutes), facts.createdAt, facts.updatedAt,
                    facts.openAge}
            .join(u'/'),
        facts.aiUsage ? facts.aiUsage->tokens + u'/' + facts.aiUsage->cost : QStringLiteral("-"),
        facts.solutionTime ? facts.solutionTime->total + u'/' + facts.solutionTime->business
                           : QStringLiteral("-")}
        .join(u" | ");
}

/// A detail page in one line: web address, two labels, the report's subject, the confirm flag,
/// the history count and the ids of the four lists.
QString describe(const ReportDetailPage &page)
{
    // The count is printed apart from the history rows because it is a member of its own in the
    // answer: the full row below has a count of 4 with a single history entry. A label that the
    // answer doesn't carry prints as empty, which leaves just the slash between the two.
    return QStringList{page.webUrl,
                       page.label(QStringLiteral("history")) + u'/' +
                           page.label(QStringLiteral("tab_report")),
                       kjson::str(page.report, "subject"),
                       page.can.confirm ? QStringLiteral("confirm") : QStringLiteral("-"),
                       QString::number(page.historyCount),
                       idsOf(page.timeline),
                       idsOf(page.linkedTasks),
                       actorsOf(page.history),
                       statusesOf(page.actions)}
        .join(u" | ");
}

} // namespace

/// The report detail page type reads its answers: a full page, an empty one and members of
/// another kind (a broken answer reads as empty, it never fails the load), without a widget.
class TstReportDetailPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        // QFETCH looks the columns up by these names and types while the test runs, so a rename or
        // a change of type has to be made in both slots. The compiler doesn't notice a mismatch.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full page")
            << QByteArray(R"({"web_url":"https:\u002F\u002Fx/r/7","labels":{"history":"Histórico",
                "tab_report":"Relato"},"report":{"subject":"Vazamento"},"can":{"confirm":true},
                "history_count":"4","timeline":[{"id":1},2,{"id":3}],"linked_tasks":[{"id":5}],
                "history":[{"actor":"8"}],"actions":[{"status":"9"},{"status":"10"}]})")
            << QStringLiteral("https://x/r/7 | Histórico/Relato | Vazamento | confirm | 4 | 1,3 | "
                              "5 | 8 | 9,10");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" | / |  | - | 0 |  |  |  | ");
        // Expects the very line of the empty answer above. A list where a text belongs, a text
        // where a map belongs or a map where a list belongs must each fall back to the field's
        // empty value, and the null count to 0.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"web_url":["x"],"labels":["Histórico"],"report":"x",
                "can":{"confirm":"true"},"history_count":null,"timeline":{"id":1},
                "linked_tasks":"x","history":7,"actions":null})")
            << QStringLiteral(" | / |  | - | 0 |  |  |  | ");
        // Markup comes through letter by letter, neither escaped nor stripped by the reading.
        // Whoever displays these texts therefore gets them just as the server sent them.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"labels":{"history":"<b>H</b>"},"report":{"subject":"<script>"}})")
            << QStringLiteral(" | <b>H</b>/ | <script> | - | 0 |  |  |  | ");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ReportDetailPage::fromJson(answerOf(json))), expected);
    }

    /// Each right is the JSON literal true alone: a text, a number, null or a missing member
    /// allows nothing, and so does a `can` that is no map.
    void readsWhatTheUserMayDo_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every right")
            << QByteArray(R"({"can":{"confirm":true,"confirm_on_behalf":true,"reopen":true,
                "manage":true,"approve_triage":true,"edit_minutes":true}})")
            << QStringLiteral("confirm,behalf,reopen,manage,triage,minutes");
        // The member "view" is true as well but leaves no trace, as it matches none of the six
        // rights listed in the test.
        QTest::newRow("some rights")
            << QByteArray(R"({"can":{"reopen":true,"edit_minutes":true,"view":true}})")
            << QStringLiteral("reopen,minutes");
        QTest::newRow("other kinds")
            << QByteArray(R"({"can":{"confirm":"true","confirm_on_behalf":1,"reopen":null,
                "manage":[true],"approve_triage":{"x":true},"edit_minutes":"1"}})")
            << QString();
        QTest::newRow("no map") << QByteArray(R"({"can":[true]})") << QString();
        QTest::newRow("a flag") << QByteArray(R"({"can":true})") << QString();
        QTest::newRow("missing") << QByteArray("{}") << QString();
    }
    void readsWhatTheUserMayDo()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const ReportDetailRights can = ReportDetailPage::fromJson(answerOf(json)).can;
        QStringList allowed;
        // The order of this list, not that of the JSON, decides the order of the names in the
        // expected text. A new right needs a pair here, or the test passes without looking at it.
        for (const auto &[flag, name] :
             {std::pair{can.confirm, "confirm"}, std::pair{can.confirmOnBehalf, "behalf"},
              std::pair{can.reopen, "reopen"}, std::pair{can.manage, "manage"},
              std::pair{can.approveTriage, "triage"}, std::pair{can.editMinutes, "minutes"}}) {
            if (flag)
                allowed << QLatin1String(name);
        }
        QCOMPARE(allowed.join(u','), expected);
    }

    void readsTheRecords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The text "x" among the tasks is dropped, while the task id "31" and the minutes "90" are
        // read as numbers from texts. Of the four departments three places remain, one of them
        // empty, hence Loja++Caixa. The second person has just a name and a time, so its line is
        // /Caio///03/01/ with the date in the fifth place.
        QTest::newRow("full records")
            << QByteArray(R"({"linked_tasks":[{"id":"31","title":"Trocar cano","assignee":"Rui",
                "due":"02/01","status":"done","status_label":"Feito"},"x"],
                "history":[{"actor":"Ana","actor_photo":"a.png","actor_role":"TI",
                "status_label":"Aberto","status_color":"\u0023ff0000","at":"01/01 10:00"}],
                "report":{"reporter":{"id":42,"name":"Bia","photo":"b.png","role":"Caixa",
                "departments":["Loja",7,"","Caixa"]},"resolved_by":{"name":"Caio","at":"03/01"},
                "incident":{"sector":"Loja 2","reason":"Chuva"},"release_note":"Corrigido",
                "release_published_at":"04/01","resolution_minutes":"90","created_at":"01/01",
                "updated_at":"03/01","open_age":"2 d","ai_usage":{"tokens":1200,"cost":"$0.01"},
                "solution_time":{"available":true,"total":"2 d","business":"1 d"}}})")
            << QStringLiteral("31/Trocar cano/Rui/02/01/done/Feito | "
                              "Ana/a.png/TI/Aberto/#ff0000/01/01 10:00 | "
                              "42/Bia/b.png/Caixa//Loja++Caixa | /Caio///03/01/ | "
                              "filled//Loja 2//Chuva// | Corrigido/04/01/90/01/01/03/01/2 d | "
                              "1200/$0.01 | 2 d/1 d");
        // Nothing in the answer still gives a complete page: two empty lists, two persons with six
        // empty places, a blank incident, 0 minutes and neither of the optional blocks.
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" |  | ///// | ///// | blank////// | //0/// | - | -");
        // Entries that are maps survive with empty fields, while other kinds vanish: the task with
        // the id "x" stays as 0/////, and of the two history entries just the map remains. The
        // solution time needs the literal true in "available", so the text "true" drops it
        // although a total is present.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"linked_tasks":[{"id":"x","title":["t"]}],"history":[7,{"at":{}}],
                "report":{"reporter":"Bia","resolved_by":[1],"incident":["x"],
                "resolution_minutes":"many","ai_usage":"lots","solution_time":{"available":"true",
                "total":"2 d"}}})")
            << QStringLiteral("0///// | ///// | ///// | ///// | blank////// | //0/// | - | -");
        // Spaces alone don't make an incident count as filled, yet the sector keeps its two spaces
        // untrimmed, which is why they stand between the slashes of the expected line.
        QTest::newRow("blank incident and hostile texts")
            << QByteArray(R"({"report":{"incident":{"sector":"  ","other":" "},
                "reporter":{"name":"<b>Bia</b>"},"release_note":"<script>x</script>"}})")
            << QStringLiteral(" |  | /<b>Bia</b>//// | ///// | blank//  //// | "
                              "<script>x</script>//0/// | - | -");
        // The filled flag looks beyond the six fields that are read: "extra" has no field of its
        // own, so the incident is filled while its six places stay empty. Code that shows an
        // incident can't take the flag as a promise that one of those texts is there.
        QTest::newRow("incident filled by another member")
            << QByteArray(R"({"report":{"incident":{"extra":"x"}}})")
            << QStringLiteral(" |  | ///// | ///// | filled////// | //0/// | - | -");
    }

    void readsTheReportFacts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The reopen count arrives as a text and is read as 2. The flags appear in the order in
        // which the test asks for them, so "link" comes last wherever page_is_link stands in the
        // JSON.
        QTest::newRow("a full report")
            << QByteArray(R"({"report":{"id":7,"type":"incident","type_label":"Incidente",
                "view_label":"Relato","status_label":"Aguardando","status_color":"orange",
                "reopen_count":"2","qa_human_review":true,"is_awaiting":true,
                "awaiting_notice":"Confirme","translation_pending":true,"context_label":"Web",
                "page_url":"p.php","page_title":"Painel","page_is_link":true,
                "client_site_url":"c.example","system_path":"a>b"}})")
            << QStringLiteral("7/incident/Incidente/Relato/Aguardando/orange/2 | review awaiting "
                              "pending link | Confirme/Web/p.php/Painel/c.example/a>b");
        QTest::newRow("empty report")
            << QByteArray(R"({"report":{}})") << QStringLiteral("//////0 | --- | /////");
        // As with the rights, 1, "true" and [true] all leave a flag off. The map given as the
        // reopen count reads as 0, so the line equals that of the empty report.
        QTest::newRow("flags that are not the literal true")
            << QByteArray(R"({"report":{"qa_human_review":"true","is_awaiting":1,
                "translation_pending":[true],"page_is_link":null,"reopen_count":{}}})")
            << QStringLiteral("//////0 | --- | /////");
    }

    void readsTheReportFacts()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const ReportDetailFacts facts = ReportDetailPage::fromJson(answerOf(json)).facts;
        QStringList flags;
        if (facts.qaHumanReview)
            flags << QStringLiteral("review");
        if (facts.awaiting)
            flags << QStringLiteral("awaiting");
        if (facts.translationPending)
            flags << QStringLiteral("pending");
        if (facts.pageIsLink)
            flags << QStringLiteral("link");
        const QString line =
            QStringList{QStringList{facts.id, facts.type, facts.typeLabel, facts.viewLabel,
                                    facts.statusLabel, facts.statusColor,
                                    QString::number(facts.reopenCount)}
                            .join(u'/'),
                        flags.isEmpty() ? QStringLiteral("---") : flags.join(u' '),
                        QStringList{facts.awaitingNotice, facts.contextLabel, facts.pageUrl,
                                    facts.pageTitle, facts.clientSiteUrl, facts.systemPath}
                            .join(u'/')}
                .join(u" | ");
        QCOMPARE(line, expected);
    }

    void readsTheConversation_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A status move names its person in "actor" and a comment in "user_name", and neither is
        // copied to the other: the first line has empty name and photo places but Ana in the
        // seventh, the second line the reverse.
        QTest::newRow("a status move and a comment")
            << QByteArray(R"({"timeline":[{"id":1,"kind":"status","actor":"Ana","at":"10:00",
                "status_label":"Aberto","status_color":"red"},{"id":"2","kind":"comment",
                "user_name":"Bia","user_photo":"b.png","at":"11:00","text":"Oi","is_mine":true,
                "translation_pending":true}]})")
            << QStringLiteral("1/status///10:00//Ana/Aberto/red/-/- status; "
                              "2/comment/Bia/b.png/11:00/Oi////mine/pending comment");
        // The kind is a list here, so it reads as empty and the entry is neither a status nor a
        // comment, even though the list holds "status". The empty list after it is no map and adds
        // no second item.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"timeline":[{"kind":["status"],"is_mine":"true",
                "translation_pending":1,"text":null},[]]})")
            << QStringLiteral("/////////-/-");
        QTest::newRow("hostile text")
            << QByteArray(R"({"timeline":[{"kind":"note","text":"<img src=x>"}]})")
            << QStringLiteral("/note////<img src=x>////-/-");
    }

    void readsTheConversation()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QStringList items;
        // The range is a data member of the temporary page, so the loop's hidden reference keeps
        // the whole page alive until the loop ends. Reaching the list through a function call on
        // the temporary would not do that before C++23.
        for (const ReportDetailEntry &entry : ReportDetailPage::fromJson(answerOf(json)).timeline) {
            QString line = QStringList{entry.id,
                                       entry.kind,
                                       entry.userName,
                                       entry.userPhoto,
                                       entry.at,
                                       entry.text,
                                       entry.actor,
                                       entry.statusLabel,
                                       entry.statusColor,
                                       entry.mine ? QStringLiteral("mine") : QStringLiteral("-"),
                                       entry.translationPending ? QStringLiteral("pending")
                                                                : QStringLiteral("-")}
                               .join(u'/');
            // Two separate checks and no else, so an entry that claimed both kinds would show both
            // words. The kind "note" gets neither.
            if (entry.isStatus())
                line += QStringLiteral(" status");
            if (entry.isComment())
                line += QStringLiteral(" comment");
            items << line;
        }
        QCOMPARE(items.join(QStringLiteral("; ")), expected);
    }

    void readsTheActions_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The second move sets "current" before "disabled" in the JSON but prints "disabled
        // current", as the test collects the flags in its own order. Its missing icon and color
        // give the two empty places.
        QTest::newRow("two moves")
            << QByteArray(R"({"actions":[{"status":"done","label":"Concluir","icon":"check",
                "color":"green","needs_minutes":true},{"status":"open","label":"Abrir",
                "current":true,"disabled":true}]})")
            << QStringLiteral("done/Concluir/check/green/minutes; open/Abrir///disabled current");
        // The numeric status 7 becomes the text "7", so a status needn't be sent as a text. The
        // bare "done" and the null are dropped and don't turn into empty moves.
        QTest::newRow("flags that are not the literal true and entries that are no maps")
            << QByteArray(R"({"actions":[{"status":7,"disabled":"true","current":1,
                "needs_minutes":[true]},"done",null]})")
            << QStringLiteral("7////");
        // A single move that isn't wrapped in a list counts as no moves at all.
        QTest::newRow("no list") << QByteArray(R"({"actions":{"status":"done"}})") << QString();
    }

    void readsTheActions()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QStringList moves;
        for (const ReportDetailAction &action :
             ReportDetailPage::fromJson(answerOf(json)).actions) {
            QStringList flags;
            if (action.disabled)
                flags << QStringLiteral("disabled");
            if (action.current)
                flags << QStringLiteral("current");
            if (action.needsMinutes)
                flags << QStringLiteral("minutes");
            moves << QStringList{action.status, action.label, action.icon, action.color,
                                 flags.join(u' ')}
                         .join(u'/');
        }
        QCOMPARE(moves.join(QStringLiteral("; ")), expected);
    }

    // Takes its rows from readsTheRecords_data further up, which Qt Test finds by name and not by
    // its place in the class.
    void readsTheRecords()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeRecords(ReportDetailPage::fromJson(answerOf(json))), expected);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included after
// it. Without that include its meta-object, through which Qt Test finds the slots, would be
// undefined when linking.
QTEST_MAIN(TstReportDetailPage)
#include "tst_report_detail_page.moc"
