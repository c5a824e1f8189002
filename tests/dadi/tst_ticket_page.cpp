/*
 * Checks how the ticket page's model types read JSON, by flattening each result into one line of
 * text and comparing it with an expected line. A data function supplies the JSON and the expected
 * text; the test of the same name parses the JSON with answerOf, builds the type with fromJson and
 * joins its members with fixed separators. describe and describeStep do this for a page and a
 * step, while the other table tests build their line in place. The lines are positional, so adding
 * or moving a joined member means changing the expected texts with it. The last test has no table
 * and looks up a drawing and a cut-label record by a step's key.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/dadi_ticket/model/ticket_page.h"

#include <QTest>

namespace {

// Joins the keys in list order. A single step without a key gives the same empty text as an empty
// list, so rows that care about the order give their steps real keys.
QString keysOf(const QList<DadiTicketStep> &steps)
{
    QStringList out;
    for (const DadiTicketStep &step : steps)
        out << step.key;
    return out.join(u',');
}

/// A work-order page in one line: the header, the summary's pieces, the navigation and health,
/// the facts, the ordered steps, the tabs with the list sizes, the business-case tab text, the
/// drawing and cut-label keys, the reasons and the closing warning.
QString describe(const DadiTicketPage &page)
{
    const DadiTicketHeader &t = page.ticket;
    const DadiTicketSummary &s = page.summary;
    // A pill prints as text~tone. The model has already merged label and count without adding a
    // blank: "Aço " with count 3 comes out as "Aço 3~primary", the blank being the label's own.
    QStringList pills;
    for (const DadiTicketTonedText &pill : s.materials)
        pills << pill.text + u'~' + pill.tone;
    QStringList times;
    for (const DadiTicketTime &time : s.times)
        times << time.label + u'=' + time.value;
    QStringList photos;
    for (const DadiTicketPhoto &photo : s.photos)
        photos << photo.name + u'@' + photo.url;
    // An absent neighbour prints as "-", a present one as ref#id~tone. A neighbour whose id could
    // not be read therefore still shows up, as in "A#0~", and is not mistaken for a missing one.
    const auto nav = [](const std::optional<DadiTicketNavTarget> &target) {
        return target ? target->ref + u'#' + QString::number(target->id) + u'~' + target->tone
                      : QStringLiteral("-");
    };
    // The keys are sorted here so that the line does not depend on the order in which the
    // container hands them out.
    QStringList drawings = page.drawings.keys();
    drawings.sort();
    QStringList cuts = page.cuts.keys();
    cuts.sort();
    // Ten pieces joined by " | ", in the order the expected texts follow. Members that are awkward
    // to print appear only as a size: a deadline editor of {"can":true} shows as 1 and a team of
    // two as 2, so these rows prove how much was read but not the content.
    return QStringList{
        t.ref + u'/' + t.refLabel + u'/' + t.title + u'/' + t.client + u'/' + t.quantity + u'/' +
            QString::number(t.deadlineEditor.size()),
        pills.join(u',') + u';' + s.noMaterials + u';' + s.eta + u';' + s.noEta + u';' +
            photos.join(u',') + u';' + QString::number(s.team.size()) + u';' + times.join(u',') +
            u';' + s.schedule.text + u'~' + s.schedule.tone + u';' + s.remaining + u';' +
            s.available,
        (s.hasNav ? QStringLiteral("nav ") : QStringLiteral("no nav ")) + s.navLabel + u' ' +
            nav(s.prev) + u' ' + nav(s.next),
        s.flowHint + u'/' +
            (s.health ? s.health->tone + u'~' + s.health->label + u'~' + s.health->line + u'~' +
                            s.health->alerts.join(u',')
                      : QStringLiteral("no health")),
        s.facts.join(u',') + u'/' + s.releasedText + u'/' + QString::number(s.releasedCount),
        keysOf(page.orderedSteps()),
        page.tabKeys().join(u',') + u'/' + QString::number(page.files.size()) + u'/' +
            QString::number(page.materials.size()) + u'/' +
            QString::number(page.materialFilters.size()) + u'/' +
            QString::number(page.history.size()) + u'/' + QString::number(page.timeReport.size()),
        page.caseTab,
        drawings.join(u',') + u'/' + QLatin1String(page.drawingTexts ? "texts" : "-") + u'/' +
            cuts.join(u','),
        page.pauseReasons.join(u',') + u';' + page.problemReasons.join(u',') + u';' +
            QString::number(page.durations.size()) + u';' + page.closingWarning}
        .join(u" | ");
}

/// A step in one line: its texts, flags, the people (name~source~at and whether a face record
/// came with them) and who started and completed it.
QString describeStep(const DadiTicketStep &s)
{
    // The last part is the number of members in the raw record kept beside the parsed texts.
    // {"name":"Ana","photo":"/p/7.jpg"} gives "Ana~~~2": source and time are empty, and the record
    // still holds the photo for whoever draws the face.
    const auto person = [](const DadiTicketPerson &p) {
        return p.name + u'~' + p.source + u'~' + p.at + u'~' + QString::number(p.record.size());
    };
    const auto people = [&](const QList<DadiTicketPerson> &list) {
        QStringList out;
        for (const DadiTicketPerson &p : list)
            out << person(p);
        return out.join(u',');
    };
    // "-" stands for no person at all, which differs from a person with empty texts; that one
    // would print its tildes and a record size.
    const auto actor = [&](const std::optional<DadiTicketPerson> &p) {
        return p ? person(*p) : QStringLiteral("-");
    };
    // Missing texts keep their place as empty slots, so an empty step prints five slashes for its
    // six leading texts and seven for the eight in the third piece. The two letters between them
    // are the closing and station flags, in that order.
    return QStringList{
        QStringList{s.key, s.label, s.status, s.statusLabel, s.tone, s.phase}.join(u'/'),
        QString(QLatin1Char(s.closing ? 'y' : 'n')) + QLatin1Char(s.stationFocus ? 'y' : 'n'),
        QStringList{s.closingBadge, s.closingWarning, s.stLabel, s.stTone, s.plannedLabel,
                    s.gyoumuLabel, s.workedLabel, s.description}
            .join(u'/'),
        people(s.assigned),
        people(s.active),
        actor(s.startedBy),
        actor(s.completedBy)}
        .join(u" | ");
}

} // namespace

/// The work-order ticket's page type reads the station endpoint's answer: a full order, an
/// empty answer, members of another kind (a broken answer reads as empty, it never fails the
/// load), the quantity's rule, the steps' order and hostile texts, without a widget.
class TstTicketPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this function with readsTheAnswer by the _data suffix and runs the test once
    // for each row. The column names and types declared here have to match the QFETCH lines there,
    // or the fetch fails at run time.
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Mixes good members with odd ones in the same lists. Entries that are not objects ("x",
        // 7) are dropped, a navigation target given as a list counts as absent, and the number 3
        // among the alerts becomes text. The step weld has a station flag of 1 instead of true, so
        // it is not a station step: the order is cut, then paint and weld as they came. The empty
        // pause reason is kept, hence "Almoço," with nothing after the comma.
        QTest::newRow("an order")
            << QByteArray(R"({"ok":true,"ticket":{"ref":"OS-1003","ref_label":"OS 1003",
                "title":"Suporte","client":"Acme","piece_qty":"12","qty":"3 un",
                "deadline_editor":{"can":true}},
                "summary":{"materials":[{"label":"Aço ","count":3,"tone":"primary"},"x"],
                "no_materials":"","eta":"15/07","photos":[{"name":"a.jpg","url":"/p/a"}],
                "team":[{"name":"Ana"},{"name":"Rui"}],"times":[{"label":"Plan","value":"18 h"}],
                "schedule":{"label":"No prazo","tone":"success"},"remaining":"6 h",
                "nav":{"prev":{"ref":"OS-1002","id":"1002","tone":"info"},"next":[1]},
                "nav_label":"OS %s","flow_hint":"Corte e solda",
                "health":{"tone":"warning","label":"Atenção","line":"Risco","alerts":["A",3]},
                "facts":["5 etapas","QR"],"released_count":5},
                "steps":[{"key":"paint"},{"key":"cut","is_station_focus":true},
                {"key":"weld","is_station_focus":1},7],
                "files":[{"id":1}],"materials":[{"id":2},{"id":3}],"material_filters":[],
                "history":[{}],"time_report":[{},{}],"gyoumu":{"tab":""},
                "gyoumu_case":{"labels":{"tab":"Caso C-1"}},
                "drawing_hero":{"steps":{"cut":{"hero":{"url":"/h"}},"weld":{"hero":"x"}},
                "texts":{"a":"b"}},"cut_labels":{"steps":{"cut":{"print_id":57},"weld":3}},
                "reasons":{"pause":["Almoço",""],"problem":"x","durations":[{"m":5}]},
                "texts":{"closing_warning":"Fecha a OS"}})")
            << QStringLiteral(
                   "OS-1003/OS 1003/Suporte/Acme/12/1 | Aço 3~primary;;15/07;;a.jpg@/p/a;2;"
                   "Plan=18 h;No prazo~success;6 h; | nav OS %s OS-1002#1002~info - | "
                   "Corte e solda/warning~Atenção~Risco~A,3 | 5 etapas,QR/5/5 | "
                   "cut,paint,weld | released,gyoumu,pieces,files,materials,history,time/1/2/0/1/2 "
                   "| Caso C-1 | cut/texts/cut | Almoço,;;1;Fecha a OS");
        // The defaults in full: no navigation, no health, and the six tabs that do not depend on
        // the answer. The business-case tab is missing because neither gyoumu nor gyoumu_case is
        // there. The released text reads "0" when released_count is absent.
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral("/////0 | ;;;;;0;;~;; | no nav  - - | /no health | /0/0 |  | "
                              "released,pieces,files,materials,history,time/0/0/0/0/0 |  | "
                              "/-/ | ;;0;");
        // Text that cannot be parsed has to give exactly the line of the empty answer above, so
        // the two expectations need to change together.
        QTest::newRow("no JSON")
            << QByteArray("{")
            << QStringLiteral("/////0 | ;;;;;0;;~;; | no nav  - - | /no health | /0/0 "
                              "|  | released,pieces,files,materials,history,time/0/0/0/0/0 "
                              "|  | /-/ | ;;0;");
        // Swaps lists for objects and objects for texts or lists. The result matches the empty
        // answer but for one place: a released_count of null leaves the released text empty
        // ("//0"), where a missing one gives "0". An empty nav object counts as no navigation.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"ticket":["OS-1"],"summary":{"materials":{"label":"x"},
                "schedule":"late","nav":{},"health":"bad","facts":"x","released_count":null,
                "photos":"x","team":{}},"steps":{"key":"a"},"files":"x","gyoumu":[],
                "gyoumu_case":"x","drawing_hero":[],"cut_labels":{"steps":[1]},"reasons":[],
                "texts":"x","labels":"x"})")
            << QStringLiteral("/////0 | ;;;;;0;;~;; | no nav  - - | /no health | //0 |  | "
                              "released,pieces,files,materials,history,time/0/0/0/0/0 |  | "
                              "/-/ | ;;0;");
        // A piece_qty of "0" does not count as a quantity, so qty is used and the number 7 becomes
        // the text "7". The id "1.5" is no whole number and reads as 0, yet the link to A stays.
        // The tab text comes straight from gyoumu here, as there is no case label.
        QTest::newRow("quantity and navigation ids")
            << QByteArray(R"({"ticket":{"piece_qty":"0","qty":7},
                "summary":{"nav":{"prev":{"ref":"A","id":"1.5"},"next":{"ref":"B","id":9}}},
                "gyoumu":{"tab":"Caso"}})")
            << QStringLiteral("////7/0 | ;;;;;0;;~;; | nav  A#0~ B#9~ | /no health | /0/0 |  | "
                              "released,gyoumu,pieces,files,materials,history,time/0/0/0/0/0 | "
                              "Caso | /-/ | ;;0;");
        // The markup is expected back character for character. Reading neither strips nor escapes
        // it, so a view that renders rich text has to do the escaping itself.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"ticket":{"title":"<b>Suporte</b>","client":"<img src=x>"},
                "summary":{"facts":["<i>5</i>"]}})")
            << QStringLiteral("//<b>Suporte</b>/<img src=x>//0 | ;;;;;0;;~;; | no nav  - - | "
                              "/no health | <i>5</i>/0/0 |  | "
                              "released,pieces,files,materials,history,time/0/0/0/0/0 |  | "
                              "/-/ | ;;0;");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DadiTicketPage::fromJson(answerOf(json))), expected);
    }

    void readsAStep_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The stray "x" among the assigned people is dropped, worked_label 30 turns into text, and
        // completed_by null means nobody, printed as "-". Ana as the starter has three members in
        // her record, as an assigned person only two, which is why the closing numbers differ.
        QTest::newRow("a step")
            << QByteArray(R"({"key":"cut","label":"Corte","status":"in_progress",
                "status_label":"Em andamento","tone":"primary","phase":"Fase 1","is_closing":true,
                "is_station_focus":true,"closing_badge":"Fecha","closing_warning":"Confira",
                "st":{"label":"ST 2","tone":"info"},"planned_label":"2 h","gyoumu_label":"1 h",
                "worked_label":30,"description":"Cortar",
                "assigned":[{"name":"Ana","photo":"/p/7.jpg"},"x"],
                "active_people":[{"name":"Rui"}],
                "started_by":{"name":"Ana","source":"QR","at":"08:10"},"completed_by":null})")
            << QStringLiteral("cut/Corte/in_progress/Em andamento/primary/Fase 1 | yy | "
                              "Fecha/Confira/ST 2/info/2 h/1 h/30/Cortar | Ana~~~2 | Rui~~~1 | "
                              "Ana~QR~08:10~3 | -");
        QTest::newRow("empty step")
            << QByteArray("{}") << QStringLiteral("///// | nn | /////// |  |  | - | -");
        // A numeric key is accepted and becomes "7", but flags are strict: neither 1 nor "true"
        // counts as true. People lists that are no lists read as empty, and a starter given as a
        // list or a finisher given as plain text reads as nobody.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"key":7,"status":null,"is_closing":1,"is_station_focus":"true",
                "st":"ST","assigned":{"name":"Ana"},"active_people":"Rui",
                "started_by":["Ana"],"completed_by":"Rui"})")
            << QStringLiteral("7///// | nn | /////// |  |  | - | -");
        // A person with only a name is enough to count as the finisher; the record then holds one
        // member.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"label":"<b>Corte</b>","completed_by":{"name":"<img src=x>"}})")
            << QStringLiteral("/<b>Corte</b>//// | nn | /////// |  |  | - | <img src=x>~~~1");
    }
    void readsAStep()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeStep(DadiTicketStep::fromJson(answerOf(json))), expected);
    }

    void readsTheTabsEntries_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The second time line shows what is lost with members of another kind: day 16 survives as
        // text, but the person "Rui" is no object, so name and photo stay empty, and active 1 is
        // not true and prints "n". The "x" in the history leaves no entry.
        QTest::newRow("history and time")
            << QByteArray(R"({"history":[{"action":"pause","action_label":"Pausa","step":"Corte",
                "notes":"Almoço","actor":"Ana","actor_photo":"/p/7.jpg","source":"tablet",
                "at_label":"07/03 14:05"},"x"],
                "time_report":[{"day":"17/12","person":{"name":"Ana","photo":"/p/7.jpg"},
                "production":"2h","justified":"5min","active":true},
                {"day":16,"person":"Rui","active":1}]})")
            << QStringLiteral("pause;Pausa;Corte;Almoço;Ana;/p/7.jpg;tablet;07/03 14:05 | "
                              "17/12;Ana;/p/7.jpg;2h;5min;y,16;;;;;n");
        // An object or a text in place of a list yields no entries, so only the separator between
        // the two halves is left.
        QTest::newRow("lists of another kind")
            << QByteArray(R"({"history":{"action":"pause"},"time_report":"x"})")
            << QStringLiteral(" | ");
        // An empty object is still an entry, unlike a stray text. The history entry prints seven
        // semicolons for its eight empty members, the time line five and the "n" of an unset flag.
        QTest::newRow("empty entries")
            << QByteArray(R"({"history":[{}],"time_report":[{"person":null}]})")
            << QStringLiteral(";;;;;;; | ;;;;;n");
    }
    void readsTheTabsEntries()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DadiTicketPage page = DadiTicketPage::fromJson(answerOf(json));
        QStringList history;
        for (const DadiTicketHistoryEntry &e : page.history)
            history << QStringList{e.action, e.actionLabel, e.step,   e.notes,
                                   e.actor,  e.actorPhoto,  e.source, e.atLabel}
                           .join(u';');
        QStringList time;
        for (const DadiTicketTimeLine &t : page.timeReport)
            time << QStringList{t.day,         t.personName,
                                t.personPhoto, t.production,
                                t.justified,   QString(QLatin1Char(t.active ? 'y' : 'n'))}
                        .join(u';');
        // History and time report share one line, so a row can show that a broken list on one side
        // leaves the other untouched.
        QCOMPARE(history.join(u',') + QStringLiteral(" | ") + time.join(u','), expected);
    }

    void readsAMaterial_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The filters keep texts only, so the 5 is dropped; stock_detail 14, in contrast, is
        // turned into text. The empty arrival date leaves a bare slot between "late" and "14".
        QTest::newRow("a material")
            << QByteArray(R"({"name":"Chapa 4,5","photo":"/p/m.jpg","sku":"CH-45","spec":"A36",
                "state":{"label":"Pedido","tone":"warning"},"qty_label":"6","ordered":"02/12",
                "eta":"15/12","eta_late":true,"arrived":"","stock_detail":14,
                "usage":[{"by":"Ana","process":"Corte","at":"17/12"},"x"],"usage_empty":"Sem uso",
                "facts":[{"label":"Peso","value":"254 kg"}],"factory_note":"Sem empeno",
                "notes":"n","filters":["steel",5,"x"]})")
            << QStringLiteral(
                   "Chapa 4,5;/p/m.jpg;CH-45;A36;Pedido;warning;6;02/12;15/12;late;;14 | "
                   "Ana/Corte/17/12 | Sem uso | Peso=254 kg | Sem empeno;n | steel,x");
        QTest::newRow("empty material")
            << QByteArray("{}") << QStringLiteral(";;;;;;;;;on time;; |  |  |  | ; | ");
        // The text "true" does not make a material late, and a name given as a list reads as
        // empty. The expected line equals that of the empty material.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"state":"Pedido","eta_late":"true","usage":{"by":"Ana"},
                "facts":"x","filters":"steel","name":["x"]})")
            << QStringLiteral(";;;;;;;;;on time;; |  |  |  | ; | ");
    }
    void readsAMaterial()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DadiTicketMaterial m = DadiTicketMaterial::fromJson(answerOf(json));
        QStringList uses;
        for (const DadiTicketMaterialUse &use : m.usage)
            uses << use.by + u'/' + use.process + u'/' + use.at;
        QStringList facts;
        for (const DadiTicketFact &fact : m.facts)
            facts << fact.label + u'=' + fact.value;
        // Twelve values come first, with "late" or "on time" as the tenth in place of the flag. An
        // empty material therefore prints nine semicolons before "on time" and two after it.
        const QString line =
            QStringList{m.name,       m.photo,
                        m.sku,        m.spec,
                        m.stateLabel, m.stateTone,
                        m.qtyLabel,   m.ordered,
                        m.eta,        QLatin1String(m.etaLate ? "late" : "on time"),
                        m.arrived,    m.stockDetail}
                .join(u';') +
            QStringLiteral(" | ") + uses.join(u',') + QStringLiteral(" | ") + m.usageEmpty +
            QStringLiteral(" | ") + facts.join(u',') + QStringLiteral(" | ") + m.factoryNote +
            u';' + m.notes + QStringLiteral(" | ") + m.filters.join(u',');
        QCOMPARE(line, expected);
    }

    void readsACutAndTheLostTimes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The label count is kept twice, as the text "12" and as the number 12. The lost time
        // without minutes stays in the list with an empty value ("1 h="), while the stray "x"
        // between the two entries is dropped.
        QTest::newRow("printed")
            << QByteArray(R"({"cut_labels":{"steps":{"cut":{"status":"printed","label":"Etiquetas",
                "labels":"12","printed_text":"Impressas às 08:10","print_id":57}}},
                "reasons":{"durations":[{"label":"15 min","minutes":15},"x",{"label":"1 h"}]}})")
            << QStringLiteral("printed/Etiquetas/12/Impressas às 08:10/57/12/y | 15 min=15,1 h=");
        // A print id in text is accepted, so "57" becomes 57. The count "12.5" keeps its text for
        // display but reads as 0 as a number. With no status the record does not count as printed.
        QTest::newRow("numbers in text and broken ones")
            << QByteArray(R"({"cut_labels":{"steps":{"cut":{"print_id":"57","labels":"12.5"}}},
                "reasons":{"durations":{"label":"15 min"}}})")
            << QStringLiteral("//12.5//57/0/n | ");
        // A record that is a list instead of an object is not stored at all, so the lookup returns
        // nothing; that is different from a record whose members are empty.
        QTest::newRow("no cut labels")
            << QByteArray(R"({"cut_labels":{"steps":{"cut":[57]}},"reasons":"x"})")
            << QStringLiteral("none | ");
    }
    void readsACutAndTheLostTimes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DadiTicketPage page = DadiTicketPage::fromJson(answerOf(json));
        // The lookup takes a step and not a key, so a step that has nothing but the key is made
        // for it.
        const std::optional<DadiTicketCut> cut =
            page.cutFor(DadiTicketStep::fromJson(answerOf(R"({"key":"cut"})")));
        QString line = QStringLiteral("none");
        if (cut)
            line = QStringList{cut->status,
                               cut->label,
                               cut->labelsText,
                               cut->printedText,
                               QString::number(cut->printId),
                               QString::number(cut->labels),
                               QString(QLatin1Char(cut->printed() ? 'y' : 'n'))}
                       .join(u'/');
        QStringList durations;
        for (const DadiTicketDuration &duration : page.durations)
            durations << duration.label + u'=' + duration.minutes;
        QCOMPARE(line + QStringLiteral(" | ") + durations.join(u','), expected);
    }

    void readsAFile_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // title() appears as the fourth value. It repeats the label here, as the label is set; the
        // id is printed both as the text that arrived and as the number read from it.
        QTest::newRow("a file")
            << QByteArray(R"({"id":10,"name":"portao.pdf","label":"Portão","preview":"pdf",
                "type_label":"Projeto","ext":"pdf","size":"2048","size_label":"2 KB",
                "created_label":"12/12","description":"Rev C","group":"G",
                "download_url":"/files/10.pdf","url":"/u/10"})")
            << QStringLiteral("10#10;portao.pdf;Portão;Portão;pdf;Projeto;pdf;2048;2 KB;12/12;"
                              "Rev C;G;/files/10.pdf;/u/10");
        // Without a label the title falls back to the name, "a.dwg". The id "3.0" is kept as text
        // but is no whole number, so the numeric id is 0, and the size 2.5 reads as 0 for the same
        // reason.
        QTest::newRow("no label, ids that are not viewable")
            << QByteArray(R"({"id":"3.0","name":"a.dwg","size":2.5})")
            << QStringLiteral("3.0#0;a.dwg;;a.dwg;;;;0;;;;;;");
        QTest::newRow("empty file") << QByteArray("{}") << QStringLiteral("#0;;;;;;;0;;;;;;");
        // Lists and objects where a text or a number belongs leave the text empty and the number
        // 0, the same line as for an empty file.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"id":[9],"name":{"a":1},"size":[1]})")
            << QStringLiteral("#0;;;;;;;0;;;;;;");
    }
    void readsAFile()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DadiTicketFile f = DadiTicketFile::fromJson(answerOf(json));
        const QString line = f.idText + u'#' +
                             QStringList{QString::number(f.id),
                                         f.name,
                                         f.label,
                                         f.title(),
                                         f.preview,
                                         f.typeLabel,
                                         f.ext,
                                         QString::number(f.size),
                                         f.sizeLabel,
                                         f.createdLabel,
                                         f.description,
                                         f.group,
                                         f.downloadUrl,
                                         f.url}
                                 .join(u';');
        QCOMPARE(line, expected);
    }

    // Links the page's two per-step records with a step through its key. The last checks cover a
    // key that has no record and a numeric key, which is read as the text "7" and finds no
    // drawing.
    void findsAStepsDrawingAndCutLabels()
    {
        const DadiTicketPage page = DadiTicketPage::fromJson(answerOf(
            R"({"drawing_hero":{"steps":{"cut":{"hero":{"url":"/h"},"name":"d"}}},
                "cut_labels":{"steps":{"cut":{"print_id":"57"}}}})"));
        const DadiTicketStep cut = DadiTicketStep::fromJson(answerOf(R"({"key":"cut"})"));
        const std::optional<kjson::Object> drawing = page.drawingFor(cut);
        // Stops the test before the dereferences below if no drawing was found.
        QVERIFY(drawing);
        // The picture arrives under "hero" but is read back under "thumb": the lookup hands out
        // the object in the form its reader expects, and other members such as the name come along
        // unchanged.
        QCOMPARE(kjson::str(kjson::object(*drawing, "thumb"), "url"), QStringLiteral("/h"));
        QCOMPARE(kjson::str(*drawing, "name"), QStringLiteral("d"));
        QCOMPARE(page.cutFor(cut)->printId, qint64(57));
        QVERIFY(!page.cutFor(DadiTicketStep::fromJson(answerOf(R"({"key":"weld"})"))));
        QVERIFY(!page.drawingFor(DadiTicketStep::fromJson(answerOf(R"({"key":7})"))));
    }
};

// The test class is declared in this .cpp, so its generated meta-object code has to be included
// below; leaving that line out breaks the link.
QTEST_MAIN(TstTicketPage)
#include "tst_ticket_page.moc"
