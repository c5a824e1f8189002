/*
 * Feeds small JSON answers to the portal page's readers and compares what they yield with expected
 * text. In the table-driven tests a _data slot supplies rows of JSON and expected line, and the
 * slot of the same name runs once per row. Its JSON goes through answerOf and a fromJson reader,
 * and the result is flattened into one string, by a describe function or in the slot itself. One
 * comparison thus covers many fields, and a change to a separator or field order must be made in
 * the expected strings too. The checklist test also edits the list it read, so its steps depend on
 * order.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/office_workflows/model/pre_registration_portal_page.h"

#include <QTest>

namespace {

// Entries keep the order of the list, so a row also checks the order in which the page read them.
// An empty list gives an empty string. Nothing is escaped: a text holding "=" or "," would run
// into its neighbours.
QString pairs(const QList<std::pair<QString, QString>> &entries)
{
    QStringList out;
    for (const auto &[key, text] : entries)
        out << key + u'=' + text;
    return out.join(u',');
}

/// A portal page in one line: the record's id and business area, operator, progress and
/// title; a label and a status label; the access query's size; the list sizes (checklist,
/// tabs, tasks, history, suggestions, references, images, visits); the tab keys; the two
/// choice lists; the catalogue's questions of "metal" and a question type's text.
QString describe(const PreRegistrationPortalPage &page)
{
    // A catalogue without "metal" gives an empty list here, so this part comes out blank instead
    // of failing.
    QStringList metal;
    for (const PortalQuestion &question : page.questionCatalog.value(QStringLiteral("metal")))
        metal << question.typeKey + u':' + question.question;
    // The order is fixed by the expected strings. In the row "a page", 1,2,1,2,0,1,1,1 means two
    // tabs and no suggestions; the third tab, a bare "x", is not counted.
    const QList<qsizetype> sizes{
        page.checklist.size(),   page.tabs.size(),       page.tasks.size(),  page.history.size(),
        page.suggestions.size(), page.references.size(), page.images.size(), page.visits.size()};
    QStringList counts;
    for (const qsizetype size : sizes)
        counts << QString::number(size);
    // Nine parts joined by " | ", each present even when blank, so a value that moves to another
    // part shows up as a difference. An empty page starts "//-/0/": no id, no business area, no
    // operator, progress 0, no title.
    return QStringList{kjson::str(page.entry, "id") + u'/' + page.companyType + u'/' +
                           (page.isOperator ? QStringLiteral("op") : QStringLiteral("-")) + u'/' +
                           QString::number(page.progress) + u'/' + page.title,
                       page.labels.value(QStringLiteral("intro")) + u'/' +
                           page.statusLabels.value(QStringLiteral("done")),
                       QString::number(page.access.size()),
                       counts.join(u','),
                       page.tabKeys().join(u','),
                       pairs(page.companyTypes),
                       pairs(page.questionTypes),
                       metal.join(u','),
                       page.questionTypeText(QStringLiteral("safety"))}
        .join(u" | ");
}

/// The visits and local meetings in one line each: a visit as
/// id/address/when/out/in, its facts (key=text), D when done, R when its recording is required,
/// then its recording (path~transcript); a meeting as id/title/created/by/notes and its recording
/// (+ when it has one).
QString describeVisits(const PreRegistrationPortalPage &page)
{
    // The flags stand in fixed places, "D" or "-" and then "R" or "-", so "D-" is a done visit
    // without a required recording and "-R" the reverse. The "~" is written even without a
    // recording, which then reads as a lone "~".
    QStringList visits;
    for (const PortalVisit &v : page.visits) {
        QStringList facts;
        for (const auto &[key, text] : v.facts)
            facts << key + u'=' + text;
        visits << QStringList{v.id, v.address, v.when, v.kmOut, v.kmIn}.join(u'/') + u' ' +
                      facts.join(u',') + u' ' + (v.done() ? u'D' : u'-') +
                      (v.recordingRequired ? u'R' : u'-') + u' ' + v.recording.path + u'~' +
                      v.recording.transcript;
    }
    QStringList meetings;
    for (const PortalLocalMeeting &m : page.localMeetings)
        meetings << QStringList{m.id, m.title, m.createdAt, m.createdByName, m.notes}.join(u'/') +
                        u' ' + (m.hasRecording ? u'+' : u'-') + m.recording.path + u'~' +
                        m.recording.transcript;
    // The separator is written even with both lists empty, so a page with no visits and no
    // meetings gives " | ".
    return visits.join(u" ; ") + QStringLiteral(" | ") + meetings.join(u" ; ");
}

/// The record's texts, the tabs (key=label), the tasks (title/status/photo/name/start/due/done
/// and D when done) and the history lines (label or ~action, at, actor, the details as JSON).
QString describeCards(const PreRegistrationPortalPage &page)
{
    // The record is one of four parts, and its eleven texts are joined by ten slashes whether
    // filled or not.
    const PortalRecord &r = page.record;
    QStringList tabs;
    for (const PortalTab &tab : page.tabs)
        tabs << tab.key + u'=' + tab.label;
    // Seven texts and a flag per task. The title 3 with status "DONE" and nothing else gives
    // "3/DONE/////-": the status keeps its capitals and does not count as done.
    QStringList tasks;
    for (const PortalTask &t : page.tasks)
        tasks << QStringList{t.title,   t.status, t.assigneePhoto, t.assigneeName,
                             t.startAt, t.dueAt,  t.completedAt}
                         .join(u'/') +
                     (t.done() ? u'D' : u'-');
    // The label is optional, and only a missing one falls back to the action with "~" before it. A
    // null label with action "foo" gives "~foo", while an empty label counts as present and prints
    // as nothing. Details are written back as JSON, so absent ones show as null.
    QStringList history;
    for (const PortalHistoryItem &h : page.history)
        history << h.actionLabel.value_or(u'~' + h.action) + u'/' + h.at + u'/' + h.actorName +
                       u'/' + QString::fromUtf8(kjson::serialize(h.details));
    return QStringList{QStringList{r.id, r.name, r.companyName, r.phone, r.email,
                                   r.expectedDelivery, r.visitAddress, r.needsSummary, r.ideaNotes,
                                   r.painPoints, r.visitNotes}
                           .join(u'/'),
                       tabs.join(u','), tasks.join(u','), history.join(u',')}
        .join(u" | ");
}

} // namespace

/// The pre-registration portal's page type reads its answers: a full page, the empty page,
/// members of another kind (a broken answer reads as empty, it never fails the load), tolerant
/// numbers and hostile texts, without a widget.
class TstPreRegistrationPortalPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this slot with readsTheAnswer by the _data suffix. Column names and types must
    // match the QFETCH lines there, and the row name is what a failure reports.
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Covers tolerant reading inside a good answer: progress "40" becomes 40, the question
        // type text 5 becomes "5", and the tab "x" and the question 7 are dropped without harming
        // their neighbours. "safety" before "price" shows that the choices keep the answer's order
        // and are not sorted.
        QTest::newRow("a page")
            << QByteArray(R"({"entry":{"id":7,"company_type":"metal"},"operator":true,
                "progress":"40","title":"Ana","labels":{"intro":"Olá"},
                "status_labels":{"done":"Feito"},"access":{"code":"X1"},
                "checklist":[{"id":"a"}],"tabs":[{"key":"logs"},{"key":"prep"},"x"],
                "tasks":[{}],"history":[{},{}],"suggestions":[],"references":[{"path":"/r"}],
                "images":[{}],"visits":[{"id":"v"}],
                "company_types":{"metal":"Metal","other":"Outro"},
                "question_types":{"safety":"Segurança","price":5},
                "question_catalog":{"metal":[{"type_key":"safety","question":"EPI?"},7],
                "other":"x"}})")
            << QStringLiteral("7/metal/op/40/Ana | Olá/Feito | 1 | 1,2,1,2,0,1,1,1 | logs,prep | "
                              "metal=Metal,other=Outro | safety=Segurança,price=5 | "
                              "safety:EPI? | Segurança");
        QTest::newRow("the empty page")
            << QByteArray(R"({"entry":null})")
            << QStringLiteral("//-/0/ | / | 0 | 0,0,0,0,0,0,0,0 |  |  |  |  | ");
        // Bytes that do not parse must give the same line as the empty page.
        QTest::newRow("no JSON") << QByteArray("nope")
                                 << QStringLiteral(
                                        "//-/0/ | / | 0 | 0,0,0,0,0,0,0,0 |  |  |  |  | ");
        // Each member is present but of the wrong kind, and each falls back alone to its empty
        // value. The text "true" does not make an operator, "abc" gives progress 0, and a map
        // where a list of questions belongs gives no questions.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"entry":["x"],"operator":"true","progress":"abc","title":[1],
                "labels":["x"],"access":"code","checklist":{"id":"a"},"tabs":"logs",
                "visits":7,"company_types":["metal"],"question_types":"x",
                "question_catalog":{"metal":{"type_key":"a"}}})")
            << QStringLiteral("//-/0/ | / | 0 | 0,0,0,0,0,0,0,0 |  |  |  |  | ");
        // The number 1 is not accepted as true, so the operator shows "-". Progress 62.9 is cut to
        // 62, not rounded to 63, and the business area 5 is read as the text "5".
        QTest::newRow("operator as one, progress as a double")
            << QByteArray(R"({"operator":1,"progress":62.9,"entry":{"company_type":5}})")
            << QStringLiteral("/5/-/62/ | / | 0 | 0,0,0,0,0,0,0,0 |  |  |  |  | ");
        // Markup must arrive character for character, in the title, in a label and even in a
        // choice's key.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"title":"<b>Ana</b>","labels":{"intro":"<img src=x>"},
                "company_types":{"<i>":"<s>x</s>"}})")
            << QStringLiteral("//-/0/<b>Ana</b> | <img src=x>/ | 0 | 0,0,0,0,0,0,0,0 |  | "
                              "<i>=<s>x</s> |  |  | ");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(PreRegistrationPortalPage::fromJson(answerOf(json))), expected);
    }

    void readsVisitsAndMeetings_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The first visit has both times and "when" wins; the second has only scheduled_at, which
        // then fills the same place. Distances read alike from 120 and "180", and names are joined
        // with " · ". A recording given as the text "x" counts as none, as does the second
        // meeting's empty path, hence its "-".
        QTest::newRow("a visit made and one to make")
            << QByteArray(R"({"visits":[{"id":"v1","address":"Rua A","when":"seg 10h",
                "scheduled_at":"x","km_out":120,"km_in":"180","vehicle_label":"Van",
                "attendee_names":["Ana","Rui"],"stops":[],"recording":{"path":"/r/a.ogg",
                "transcript":"Olá"}},{"id":2,"scheduled_at":"2026-01-02","recording_required":true,
                "recording":"x"}],"entry":{"local_meetings":[{"id":5,"title":"Café",
                "created_at":"ontem","created_by_name":"Ana","notes":"n",
                "recording":{"path":"/r/m.m4a"}},{"id":6,"recording":{"path":""}}]}})")
            << QStringLiteral("v1/Rua A/seg 10h/120/180 vehicle_label=Van,attendee_names=Ana · Rui,"
                              "stops= D- /r/a.ogg~Olá ; 2//2026-01-02// vehicle_label=,"
                              "attendee_names=,stops= -R ~ | 5/Café/ontem/Ana/n +/r/m.m4a~ ; "
                              "6//// -~");
        // The fallback to scheduled_at depends on the member being absent, not on its value: a
        // null "when" leaves the time blank. The text "true" does not make a recording required. A
        // null stop keeps its place as an empty text, so [1,null,"b"] gives two separators in a
        // row.
        QTest::newRow("when as null still wins over scheduled_at")
            << QByteArray(R"({"visits":[{"when":null,"scheduled_at":"x","km_in":"",
                "recording_required":"true","stops":[1,null,"b"]}]})")
            << QStringLiteral("//// vehicle_label=,attendee_names=,stops=1 ·  · b -- ~ | ");
        // A map in place of a list is not taken as a single entry, even when it looks like one.
        QTest::newRow("lists of another kind")
            << QByteArray(R"({"visits":{"id":"v"},"entry":{"local_meetings":{"id":1}}})")
            << QStringLiteral(" | ");
        // Entries that are not maps are skipped one by one, so v3 and the titled meeting survive
        // beside null, "v" and 3. A recording given as a list reads as none.
        QTest::newRow("entries that are no maps")
            << QByteArray(R"({"visits":[null,"v",{"id":"v3"}],"entry":{"local_meetings":[3,
                {"title":"<b>x</b>","recording":["p"]}]}})")
            << QStringLiteral("v3//// vehicle_label=,attendee_names=,stops= -- ~ | "
                              "/<b>x</b>/// -~");
    }
    void readsVisitsAndMeetings()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeVisits(PreRegistrationPortalPage::fromJson(answerOf(json))), expected);
    }

    void readsTheCards_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"entry":{"id":"pre_ana","name":"Ana","company_name":"Trigo",
                "phone":"11 9","email":"a@t.test","expected_delivery":"2027-03-15",
                "visit_address":"Rua A","needs_summary":"Forno","idea_notes":"i",
                "pain_points":"p","visit_notes":"n"},"tabs":[{"key":"logs","label":"Histórico"}],
                "tasks":[{"title":"Conferir","status":"done","assignee_photo":"/u/a.png",
                "assignee_name":"Ana","start_at":"s","due_at":"d","completed_at":"c"}],
                "history":[{"action_label":"Aprovado","action":"ok","at":"ontem",
                "actor_name":"Rui","details":{"note":"x"}},{"action_label":null,"action":"foo"}]})")
            << QStringLiteral("pre_ana/Ana/Trigo/11 9/a@t.test/2027-03-15/Rua A/Forno/i/p/n | "
                              "logs=Histórico | Conferir/done//u/a.png/Ana/s/d/cD | "
                              "Aprovado/ontem/Rui/{\"note\":\"x\"},~foo///null");
        // Eleven blank texts leave ten slashes, followed by three blank parts.
        QTest::newRow("the empty page")
            << QByteArray("{}") << QStringLiteral("////////// |  |  | ");
        // The id 7 becomes text, while a list as name and a null phone become blank. Non-map
        // entries among tasks and history are skipped. Details may be of another kind than a map:
        // [1] is kept as it came.
        QTest::newRow("kinds that do not read")
            << QByteArray(R"({"entry":{"id":7,"name":["x"],"phone":null},"tabs":{"key":"x"},
                "tasks":[null,{"status":"DONE","title":3}],
                "history":["x",{"action_label":"","details":[1]}]})")
            << QStringLiteral("7////////// |  | 3/DONE/////- | ///[1]");
    }
    void readsTheCards()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeCards(PreRegistrationPortalPage::fromJson(answerOf(json))), expected);
    }

    void readsFilesAndSuggestions_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A null does not block the next source for files: the path falls through to image_url or
        // image_path, and the name to title or label. The suggestion's parts come out as title,
        // next steps, warnings although the answer lists warnings first, and the null summary
        // leaves no part.
        QTest::newRow("whole")
            << QByteArray(R"({"entry":{"project_photos":[{"path":"/u/a.png","name":"Forno"}],
                "visit_photos":[{"path":null,"image_url":"/u/b.jpg?v=2","title":"Loja"}],
                "analysis_files":[{"image_path":"/u/c.pdf","label":"Análise","name":null}]},
                "images":[{"image_url":"/g/1.png","summary":"Vitrine","id":9}],
                "references":[{"label":"Fachada","path":"/r/f.png"}],
                "suggestions":[{"id":3,"focus":"full","created_at":"hoje","actor_name":"IA",
                "warnings":["w"],"title":"T","summary":null,"next_steps":{"a":1}}]})")
            << QStringLiteral("project_photos=/u/a.png:Forno::;visit_photos=/u/b.jpg?v=2:Loja::;"
                              "analysis_files=/u/c.pdf:Análise:: | /g/1.png::Vitrine:9 | "
                              "Fachada@/r/f.png | 3/full/hoje/IA \"T\",{\"a\":1},[\"w\"]");
        // The three file groups exist in this order even without any files.
        QTest::newRow("the empty page")
            << QByteArray("{}")
            << QStringLiteral("project_photos=;visit_photos=;analysis_files= |  |  | ");
        // The suggestion is still a map, so it stays as a run with blank fields and no parts. The
        // list [1] among the references and the entries null and 7 among the photos are dropped.
        QTest::newRow("kinds that do not read")
            << QByteArray(R"({"entry":{"project_photos":{"path":"x"},"visit_photos":[null,7]},
                "images":"x","references":[[1]],"suggestions":[{"id":[1],"title":null}]})")
            << QStringLiteral("project_photos=;visit_photos=;analysis_files= |  |  | /// ");
    }
    void readsFilesAndSuggestions()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const PreRegistrationPortalPage page = PreRegistrationPortalPage::fromJson(answerOf(json));
        // Four fields in fixed places, so "/u/a.png:Forno::" has a path and a name but no summary
        // or id.
        const auto tile = [](const PortalAttachment &a) {
            return QStringList{a.path, a.name, a.summary, a.id}.join(u':');
        };
        QStringList groups;
        for (const auto &[key, files] : page.record.files) {
            QStringList tiles;
            for (const PortalAttachment &file : files)
                tiles << tile(file);
            groups << key + u'=' + tiles.join(u',');
        }
        QStringList images;
        for (const PortalAttachment &image : page.images)
            images << tile(image);
        QStringList references;
        for (const PortalReference &reference : page.references)
            references << reference.label + u'@' + reference.path;
        QStringList runs;
        for (const PortalSuggestion &run : page.suggestions) {
            // Parts are raw JSON values of differing kinds. Serialising them keeps the kind
            // visible: a text shows in quotes, as "T", next to a map such as {"a":1}.
            QStringList parts;
            for (const kjson::Value &part : run.parts)
                parts << QString::fromUtf8(kjson::serialize(part));
            runs << QStringList{run.id, run.focus, run.createdAt, run.actorName}.join(u'/') + u' ' +
                        parts.join(u',');
        }
        QCOMPARE(QStringList(
                     {groups.join(u';'), images.join(u','), references.join(u','), runs.join(u',')})
                     .join(u" | "),
                 expected);
    }

    void readsAnImageRun_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("started")
            << QByteArray(R"({"generation_id":"g1","title":"T","summary":"S","prompt":"P",
                "status":"pending"})")
            << QStringLiteral("g1/T/S/P/pending");
        // An answer with none of the five members reads as five blank texts, hence four slashes.
        // The test sees a refusal only through this missing id and status.
        QTest::newRow("refused") << QByteArray(R"({"ok":false})") << QStringLiteral("////");
        QTest::newRow("kinds that do not read")
            << QByteArray(R"({"generation_id":12,"title":["x"],"status":{"s":1}})")
            << QStringLiteral("12////");
    }
    void readsAnImageRun()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const kjson::Object answer = answerOf(json);
        const PortalImageStart run = PortalImageStart::fromJson(answer);
        QCOMPARE(QStringList({run.generationId, run.title, run.summary, run.prompt, run.status})
                     .join(u'/'),
                 expected);
    }

    void readsAnActionsMessage()
    {
        // Only the first entry names std::pair; the compiler takes the element type from it and
        // the other braces convert to it, so the first must keep its spelling. There are no named
        // rows here, and the first mismatch ends the test.
        for (const auto &[json, message] : {std::pair{R"({"ok":true,"message":"Salvo"})", "Salvo"},
                                            {R"({"message":12})", "12"},
                                            {R"({"message":["x"]})", ""},
                                            {R"({"message":null})", ""},
                                            {"{}", ""}})
            QCOMPARE(PortalActionAnswer::fromJson(answerOf(json)).message,
                     QString::fromUtf8(message));
    }

    void visitOfAnId()
    {
        // Two visits share the id "a" but differ in km_in, so the result tells which was picked:
        // the last one. An unknown id gives a blank visit, not a failure.
        const PreRegistrationPortalPage page = PreRegistrationPortalPage::fromJson(
            answerOf(R"({"visits":[{"id":"a","km_in":"1"},{"id":"a","km_in":"2"},{"id":"b"}]})"));
        QCOMPARE(page.visit(QStringLiteral("a")).kmIn, QStringLiteral("2"));
        QCOMPARE(page.visit(QStringLiteral("b")).id, QStringLiteral("b"));
        QVERIFY(page.visit(QStringLiteral("c")).id.isEmpty());
    }

    void checklistLinesAndAnswers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Both lines with the id q1 get the answer, replacing an empty one and adding a missing
        // one, and both are then removed, leaving q2. The second attempt to answer finds nothing,
        // hence "found/none".
        QTest::newRow("answered and removed")
            << QByteArray(R"({"checklist":[{"id":"q1","type_key":"safety",
                "question_text":"EPI?","answer":"","sort":10},{"id":"q2","answer":"x"},
                {"id":"q1","question_text":7}]})")
            << QStringLiteral("q1:safety:EPI?:sim,q2:::x,q1::7:sim | q2:::x | found/none");
        // An id given as a list reads as blank and does not match "q1", so neither the answer nor
        // the removal touches that line. The bare text "q1" is no map and never enters the list.
        QTest::newRow("kinds that do not read")
            << QByteArray(R"({"checklist":[{"id":["q1"],"answer":{"a":1}},"q1"]})")
            << QStringLiteral("::: | ::: | none/none");
    }
    void checklistLinesAndAnswers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // A copy that can be changed, since answering and removing both edit the list in place.
        QList<kjson::Object> checklist =
            PreRegistrationPortalPage::fromJson(answerOf(json)).checklist;
        // Captures the list by reference and reads each line afresh, so every call shows the list
        // as it stands at that moment.
        const auto lines = [&checklist] {
            QStringList out;
            for (const kjson::Object &item : checklist) {
                const PortalChecklistLine line = PortalChecklistLine::fromJson(item);
                out << QStringList{line.id, line.typeKey, line.question, line.answer}.join(u':');
            }
            return out.join(u',');
        };
        const bool answered =
            portalAnswerChecklist(checklist, QStringLiteral("q1"), QStringLiteral("sim"));
        // Must be taken before the removal below, which would otherwise erase the answered lines
        // from the result.
        const QString afterAnswer = lines();
        portalRemoveChecklist(checklist, QStringLiteral("q1"));
        // Asks for the same id after its removal; the return value, not the text, shows that no
        // line matched.
        const bool again =
            portalAnswerChecklist(checklist, QStringLiteral("q1"), QStringLiteral("não"));
        QCOMPARE(afterAnswer + QStringLiteral(" | ") + lines() + QStringLiteral(" | ") +
                     (answered ? QStringLiteral("found") : QStringLiteral("none")) + u'/' +
                     (again ? QStringLiteral("found") : QStringLiteral("none")),
                 expected);
    }
};

// Supplies main and runs the slots. The .moc include has to follow the class, because Q_OBJECT is
// used in a source file and the generated code needs the full definition.
QTEST_MAIN(TstPreRegistrationPortalPage)
#include "tst_pre_registration_portal_page.moc"
