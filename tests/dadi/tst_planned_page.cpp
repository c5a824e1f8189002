/*
 * Parses the planned demands and the batch dialog's two answers from JSON and compares them with
 * expected lines of text. Describe helpers flatten a row, an options answer or a result into one
 * string, which the table-driven tests check for well-formed, empty, cut-off and wrongly typed
 * input. Two more tests work on whole pages: one on a sample fixture, one on the order in which
 * batch texts are looked up. The ways of reading ids differ between the answers, and the tables
 * record those differences.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/dadi_ticket/model/batch_page.h"
#include "screens/dadi_ticket/model/planned_page.h"

#include <QTest>

namespace {

// Joins the ids in list order, repeated ones included; an empty list gives an empty text.
QString ids(const QList<qint64> &list)
{
    QStringList out;
    for (qint64 id : list)
        out << QString::number(id);
    return out.join(u',');
}

/// A planned demand in one line: id, code and flags, name and quantity, the records it keeps,
/// due and status, then its summary.
QString describeRow(const DadiPlannedRow &r)
{
    // Four letters in a fixed order: legacy number, can start, can pause, can end. "yynn" is a
    // legacy number that can be started but neither paused nor ended.
    QString flags;
    for (bool flag : {r.legacyNumber, r.canStart, r.canPause, r.canEnd})
        flags += QLatin1Char(flag ? 'y' : 'n');
    // The block after the quantity shows which records were kept: g for the business case, d for
    // the drawing, a dash for a missing one, then the number of members in the deadline editor.
    // "gd2" means both and two members. The due label may hold a slash itself, as "12/03" does.
    QString line = QString::number(r.id) + u'/' + r.code + u'/' + flags + u'/' + r.name + u'/' +
                   r.quantity + u'/' + QLatin1String(r.gyoumu ? "g" : "-") +
                   QLatin1String(r.drawing ? "d" : "-") + QString::number(r.deadlineEditor.size()) +
                   u'/' + r.dueLabel + u'/' + r.statusLabel + u'~' + r.statusTone + u'~' +
                   r.statusColor;
    // The summary is optional and is dereferenced below, so a row without one has to leave here.
    if (!r.summary)
        return line + QStringLiteral(" | no summary");
    const DadiPlannedSummary &s = *r.summary;
    // The text of a material already combines label and count: "Viga" with 6 is expected as "Viga
    // 6".
    QStringList materials;
    for (const DadiPlannedMaterial &m : s.materials)
        materials << m.text + u'~' + m.tone + u'~' + m.background + u'~' + m.ink;
    QStringList photos;
    for (const DadiPlannedPhoto &p : s.photos)
        photos << p.name + u'@' + p.url;
    QStringList team;
    for (const DadiPlannedPerson &p : s.team)
        team << p.name + u'@' + p.photoUrl;
    // A summary without any facts is expected as "=,=,=", so the three entries exist even when
    // nothing was sent for them.
    QStringList facts;
    for (const DadiPlannedFact &f : s.facts)
        facts << f.label + u'=' + f.value;
    // Seven parts. The second and third show the materials and then the three texts around them
    // and the delivery date, parted by semicolons, so an empty summary leaves ";;" there.
    return QStringList{line,
                       materials.join(u','),
                       s.noMaterials + u';' + s.eta + u';' + s.noEta,
                       photos.join(u','),
                       team.join(u','),
                       facts.join(u','),
                       (s.showsSchedule ? QStringLiteral("pill ") : QStringLiteral("no pill ")) +
                           s.scheduleLabel + u'~' + s.scheduleTone}
        .join(u" | ");
}

// Prints the two id lists of an option side by side, all tickets first and the eligible ones after
// them, and ends with the error text, which is the one part left filled in a refusal.
QString describeOptions(const DadiBatchOptions &o)
{
    QStringList options;
    for (const DadiBatchOption &option : o.options)
        options << option.stepKey + u'/' + option.label + u'/' + ids(option.ticketIds) + u'/' +
                       ids(option.eligibleIds);
    return QLatin1String(o.ok ? "ok" : "not ok") + u'|' + o.operatorName + u'|' +
           options.join(u';') + u'|' + o.error;
}

QString describeResult(const DadiBatchResult &r)
{
    // Applied and skipped entries share this format. An applied one has no reason and ends in a
    // bare tilde, such as "5~".
    const auto entries = [](const QList<DadiBatchEntry> &list) {
        QStringList out;
        for (const DadiBatchEntry &entry : list)
            out << QString::number(entry.ticketId) + u'~' + entry.reason;
        return out.join(u',');
    };
    return entries(r.applied) + u'|' + entries(r.skipped) + u'|' + r.error + u'|' + r.message;
}

} // namespace

/// The work-order lookup's page types read without a widget: the planned demands (the sample
/// page, one demand's members, members of another kind, the batch texts' precedence) and the
/// batch dialog's two answers (options, result), broken and hostile answers included; nothing
/// fails the load, a broken answer reads as empty.
class TstPlannedPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Reads the shared sample page as a whole, so a change to that fixture can break the counts
    // and names expected here.
    void readsTheSamplePage()
    {
        const DadiPlannedPage page =
            DadiPlannedPage::fromJson(answerOf(kFixture(QStringLiteral("dadi/planned.json"))));
        // Comes before the calls to first(), which need a list that is not empty.
        QCOMPARE(page.rows.size(), 6);
        QCOMPARE(page.rows.first().code, QStringLiteral("OS-5"));
        QCOMPARE(page.rows.first().summary->team.size(), 10);
        // Names keep their leading and double spaces as sent, while the rows below expect the
        // addresses of photos to be trimmed.
        QCOMPARE(page.rows.first().summary->team.at(2).name, QStringLiteral(" lucas  de souza "));
        QCOMPARE(page.text(QStringLiteral("access")), QStringLiteral("Acessar"));
        QCOMPARE(page.batchText(QStringLiteral("batch_scan_title")),
                 QStringLiteral("Leia o crachá"));
    }

    void readsARow_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The id 5.9 is cut to 5, and the flags sent as 1 and "true" read as false. The "x" among
        // the materials is dropped. Worked time 7 has no label and prints "=7"; the third fact is
        // missing altogether and prints "=".
        QTest::newRow("a demand")
            << QByteArray(R"({"id":5.9,"code":"OS-5","is_legacy_number":true,"name":"Mezanino",
                "piece_quantity":12,"gyoumu":{"case_no":"C-1"},"drawing":{"url":"/d"},
                "deadline_editor":{"can":true,"min":"x"},"due_label":"12/03",
                "status_label":"Em produção","status_class":"primary","status_color":"1E40AF",
                "can_start":true,"can_pause":1,"can_end":"true",
                "summary":{"materials":[{"label":"Viga","count":6,"color":"success",
                "background_color":"10B98180","text_color":"064E3B"},"x"],"no_materials":"",
                "eta":"15/07","photos":[{"name":"a.jpg","url":" /p/a "}],
                "team":[{"name":"Ana","photo_url":" /p/7.jpg "},{"name":"Rui"}],
                "planned_label":"Plano","planned":"18 h","worked":7,
                "schedule_label":"No prazo","schedule_key":"ok","schedule_class":"success"}})")
            << QStringLiteral("5/OS-5/yynn/Mezanino/12/gd2/12/03/Em produção~primary~1E40AF | "
                              "Viga 6~success~10B98180~064E3B | ;15/07; | a.jpg@/p/a | "
                              "Ana@/p/7.jpg,Rui@ | Plano=18 h,=7,= | pill No prazo~success");
        QTest::newRow("empty row")
            << QByteArray("{}") << QStringLiteral("0//nnnn///--0//~~ | no summary");
        QTest::newRow("no JSON") << QByteArray("{")
                                 << QStringLiteral("0//nnnn///--0//~~ | no summary");
        // Unlike the ticket ids of a batch result, the id "5" sent as text reads as 0, and the
        // quantity "12" as text reads as empty. The summary is a map, so it exists even though its
        // members do not read. Its schedule label alone is kept but does not show the pill.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"id":"5","code":["OS"],"piece_quantity":"12","gyoumu":"C-1",
                "drawing":[1],"deadline_editor":"x","summary":{"materials":{"label":"x"},
                "photos":"x","team":{},"schedule_label":"Atrasado"}})")
            << QStringLiteral("0//nnnn///--0//~~ |  | ;; |  |  | =,=,= | no pill Atrasado~");
        // A quantity of 0 is expected as an empty text, whereas the negative id is kept.
        QTest::newRow("quantities and ids") << QByteArray(R"({"id":-3,"piece_quantity":0})")
                                            << QStringLiteral("-3//nnnn///--0//~~ | no summary");
        // 1e19 lies above the largest qint64, about 9.22e18, and is expected as 0 instead of being
        // converted. The fractional quantity keeps its fraction.
        QTest::newRow("an id out of range") << QByteArray(R"({"id":1e19,"piece_quantity":2.5})")
                                            << QStringLiteral("0//nnnn//2.5/--0//~~ | no summary");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"code":"<b>OS</b>","name":"<img src=x>"})")
            << QStringLiteral("0/<b>OS</b>/nnnn/<img src=x>//--0//~~ | no summary");
    }
    // The same path serves whole and broken rows, so a broken one has to come back as a usable
    // value and not as a failure.
    void readsARow()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeRow(DadiPlannedRow::fromJson(answerOf(json))), expected);
    }

    // A batch text present in `batch`, even empty, wins over the page's; a page text stands in
    // for a missing one; the fallback for neither. Texts of another kind read as none.
    void batchTexts()
    {
        // Of the three planned entries just the map becomes a row. The batch texts are nested
        // inside the page's texts, which is what lets one lookup fall through to the other.
        const DadiPlannedPage page = DadiPlannedPage::fromJson(answerOf(
            R"({"planned":[{"id":1},"x",[2]],"texts":{"title":"Planejadas","batch_bar_end":"Fim",
                "batch_bar_start":"Início","batch":{"batch_bar_start":"","batch_bar_pause":null,
                "batch_scan_title":"Crachá"},"drawing":{"open":"Abrir"}}})"));
        QCOMPARE(page.rows.size(), 1);
        QCOMPARE(page.batchText(QStringLiteral("batch_scan_title")), QStringLiteral("Crachá"));
        QCOMPARE(page.batchText(QStringLiteral("batch_bar_start"), QStringLiteral("x")), QString());
        // A member sent as null counts as present: it reads as empty and hides the fallback, just
        // as an empty text does.
        QCOMPARE(page.batchText(QStringLiteral("batch_bar_pause"), QStringLiteral("x")), QString());
        // This key is missing from the nested batch texts, so the page's own entry answers.
        QCOMPARE(page.batchText(QStringLiteral("batch_bar_end")), QStringLiteral("Fim"));
        // Found in neither place, so the caller's fallback comes back unchanged, placeholder
        // included.
        QCOMPARE(page.batchText(QStringLiteral("batch_bar_clear"), QStringLiteral("%d")),
                 QStringLiteral("%d"));
        QCOMPARE(page.text(QStringLiteral("title")), QStringLiteral("Planejadas"));
        // Without a fallback, an unknown key gives an empty text.
        QCOMPARE(page.text(QStringLiteral("desc")), QString());
        QCOMPARE(kjson::str(page.drawingTexts, "open"), QStringLiteral("Abrir"));

        // With texts sent as a list there is nothing to look up at either level, so batchText must
        // still reach the fallback.
        const DadiPlannedPage broken =
            DadiPlannedPage::fromJson(answerOf(R"({"planned":{"id":1},"texts":["x"]})"));
        QVERIFY(broken.rows.isEmpty());
        QVERIFY(broken.texts.isEmpty());
        QCOMPARE(broken.batchText(QStringLiteral("batch_bar_end"), QStringLiteral("x")),
                 QStringLiteral("x"));
        QVERIFY(broken.drawingTexts.empty());
    }

    // Ids in these lists must be JSON numbers. One that does not read stays in its list as 0 and
    // is not dropped, so a list keeps its length.
    void readsTheBatchOptions_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A missing label falls back on the step key, giving "paint/paint", but a label sent as
        // null stays empty, giving "cut//". The ids 5.7, "9" and null become 5, 0 and 0, and 1e19
        // is out of range and becomes 0.
        QTest::newRow("options")
            << QByteArray(R"({"ok":true,"operator":{"name":"Ana Souza"},"options":[
                {"step_key":"weld","label":"Solda","ticket_ids":[5,9],"eligible_ticket_ids":[5]},
                {"step_key":"paint","ticket_ids":[5.7,"9",null],"eligible_ticket_ids":[]},
                {"step_key":"cut","label":null,"ticket_ids":[1e19]},"x"]})")
            << QStringLiteral("ok|Ana Souza|weld/Solda/5,9/5;paint/paint/5,0,0/;cut//0/|");
        // The operator and the option are sent but must not be read from a refusal; just the error
        // text comes through.
        QTest::newRow("refused") << QByteArray(R"({"ok":false,"error":"Crachá desconhecido",
                "operator":{"name":"Ana"},"options":[{"step_key":"weld"}]})")
                                 << QStringLiteral("not ok|||Crachá desconhecido");
        QTest::newRow("ok that is not true")
            << QByteArray(R"({"ok":1,"options":[{"step_key":"weld"}]})")
            << QStringLiteral("not ok|||");
        QTest::newRow("no JSON") << QByteArray("{") << QStringLiteral("not ok|||");
        // Wrong kinds in the members do not undo ok: the answer stays accepted, with no operator
        // name and no options.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"ok":true,"operator":"Ana","options":{"step_key":"weld"}})")
            << QStringLiteral("ok|||");
        QTest::newRow("hostile texts") << QByteArray(R"({"ok":true,"operator":{"name":"<b>Ana</b>"},
                "options":[{"step_key":"w","label":"<i>Solda</i>"}]})")
                                       << QStringLiteral("ok|<b>Ana</b>|w/<i>Solda</i>//|");
    }
    void readsTheBatchOptions()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeOptions(DadiBatchOptions::fromJson(answerOf(json))), expected);
    }

    // The result's own ok does not appear in the expected lines; they show the two lists, the
    // error and the message.
    void readsTheBatchResult_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Here the ticket id "9" is read from text as 9, while the same text in the options' lists
        // gives 0.
        QTest::newRow("applied and skipped")
            << QByteArray(R"({"ok":true,"applied":[{"ticket_id":5}],
                "skipped":[{"ticket_id":"9","reason":"Já pausada"},"x"]})")
            << QStringLiteral("5~|9~Já pausada||");
        // Error and message are separate texts and may arrive together, so each keeps its own
        // place in the line.
        QTest::newRow("failed")
            << QByteArray(R"({"ok":false,"error":"Sem permissão","message":"Tente de novo"})")
            << QStringLiteral("||Sem permissão|Tente de novo");
        QTest::newRow("no JSON") << QByteArray("{") << QStringLiteral("|||");
        // The message 7 turns into text, but the error sent as a list reads as empty, and a single
        // map does not count as a list of applied entries.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"applied":{"ticket_id":5},"skipped":"x","error":["x"],"message":7})")
            << QStringLiteral("|||7");
    }
    void readsTheBatchResult()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeResult(DadiBatchResult::fromJson(answerOf(json))), expected);
    }
};

// The generated .moc holds the meta-object code of the class above, so its include stays at the
// end, after the class definition.
QTEST_MAIN(TstPlannedPage)
#include "tst_planned_page.moc"
