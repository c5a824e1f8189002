/*
 * Checks how six page models read JSON answers, by flattening each page to one line of text and
 * comparing it with an expected string. A `_data` slot supplies rows of JSON and expected text;
 * the slot of the same name without the suffix parses a row's JSON, runs the model through the
 * matching `describe` overload and compares. Separators, blanks and default values all show in
 * that line, so a change to a `describe` format means changing that page's expected strings as
 * well. Two tests work without rows: one for a single record whose reader must throw, one for a
 * sample file read from disk.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "core/json_shape.h"

#include "screens/organisation/model/cleaning_page.h"
#include "screens/organisation/model/departments_page.h"
#include "screens/organisation/model/directory_page.h"
#include "screens/organisation/model/masters_page.h"
#include "screens/organisation/model/service_provision_page.h"
#include "screens/organisation/model/staff_page.h"

#include <QTest>

namespace {

// Shared by the actions and cards of the masters page. "web#0@/n.php" is route web, id 0 and
// address /n.php. The expected rows show that a blank or absent route comes out as "web", while
// "none" stays as sent.
QString describe(const OrgDestination &to)
{
    return QStringLiteral("%1#%2@%3").arg(to.route).arg(to.params.id).arg(to.params.webUrl);
}

/// The page in one line: title, subtitle, web address, each figure, each action (label, icon,
/// destination), then each card (icon, title, count with its word, url, N for native, where it
/// leads and with what label).
QString describe(const MastersPage &page)
{
    // These three parts are present even when blank, so an empty answer still gives two
    // separators, " |  | ". Metrics, actions and cards add a part only for an entry that was read.
    QStringList parts{page.title, page.subtitle, page.webUrl};
    for (const MastersMetric &metric : page.metrics)
        parts << metric.label + u'=' + metric.value;
    for (const MastersAction &action : page.actions)
        parts << QStringLiteral("%1/%2 %3").arg(action.label, action.icon, describe(action.to));
    // All eight texts go into one arg call, which fills the placeholders in a single pass, so a
    // "%2" inside a title stays as it is. In a chain of calls a later one would take it for a
    // placeholder.
    for (const MastersEntry &card : page.cards)
        parts << QStringLiteral("%1/%2 [%3] %4 %5 %6 %7 '%8'")
                     .arg(card.icon, card.title, card.description,
                          card.count + u' ' + card.countLabel, card.url,
                          QString(card.native ? u'N' : u'-'), describe(card.to),
                          card.to.params.label);
    return parts.join(u" | ");
}

/// A staff page in one line: title, the three captions, statuses, departments, counters,
/// paging, then each person (id, name, kana, code line, department, status, A for active,
/// phone, e-mail, page).
QString describe(const StaffPage &page)
{
    // Eight parts are there whatever was sent: four captions, three comma lists and the paging. A
    // list without entries leaves a blank part, so the position of a part tells which field it
    // shows.
    QStringList parts{page.title, page.searchLabel, page.statusLabel, page.departmentLabel};
    QStringList choices;
    for (const auto &[value, label] : page.statuses)
        choices << value + u'=' + label;
    parts << choices.join(u',');
    choices.clear();
    for (const auto &[label, id] : page.departments)
        choices << label + u'=' + QString::number(id);
    parts << choices.join(u',');
    choices.clear();
    for (const OrgStat &stat : page.stats)
        choices << stat.key + u':' + stat.label + u'=' + stat.value;
    parts << choices.join(u',');
    // The plus sign comes from hasMore() and not from the numbers printed beside it: page 1 of 3
    // gives "1/3+", page 2 of 1 gives "2/1".
    parts << QStringLiteral("%1/%2%3")
                 .arg(page.page)
                 .arg(page.totalPages)
                 .arg(page.hasMore() ? QStringLiteral("+") : QString());
    // The code is shown through codeLine(): label "Matrícula" and code "A-5" give "Matrícula:
    // A-5". With both blank it gives ": -", where the dash stands in for the code.
    for (const StaffPerson &p : page.items)
        parts << QStringLiteral("#%1 %2 (%3) %4 %5 %6 %7 %8 %9 %10")
                     .arg(p.id)
                     .arg(p.name, p.kana, p.codeLine(), p.department, p.statusLabel,
                          QString(p.active ? u'A' : u'-'), p.phone, p.email, p.webUrl);
    return parts.join(u" | ");
}

/// A directory page in one line: the head ("~" when the answer carried none), then each record
/// with its subtitle, address line, map query and the codes of its recent tickets (each with
/// "+" when it kept a status tone).
QString describe(const DirectoryPage &page)
{
    QStringList parts;
    // The head is optional, and a head with nothing in it must not look like no head. The first
    // reads as four spaces between five blank texts, the second as "~".
    if (page.head) {
        QStringList kinds;
        // A kind's count is optional too: 6 reads "(6)", but a count sent as "x" reads "(~)" and
        // not "(0)".
        for (const DirectoryKind &k : page.head->kinds)
            kinds << k.value + u'=' + k.label + u'(' +
                         (k.count ? QString::number(*k.count) : QStringLiteral("~")) + u')';
        QStringList stats;
        for (const OrgStat &stat : page.head->stats)
            stats << stat.key + u'=' + stat.value;
        QStringList statuses;
        for (const auto &[value, label] : page.head->statuses)
            statuses << value + u'=' + label;
        parts << page.head->title + u' ' + stats.join(u',') + u' ' + kinds.join(u',') + u' ' +
                     page.head->kindNote + u' ' + statuses.join(u',');
    } else {
        parts << QStringLiteral("~");
    }
    for (const DirectoryRecord &r : page.items) {
        QStringList tickets;
        // Tickets stay raw JSON objects in the model, so the test can ask for a key directly. A
        // "+" means that `status_tone` is still in the object after reading.
        for (const kjson::Object &t : r.recentTickets)
            tickets << kjson::str(t, "code") +
                           (t.contains("status_tone") ? QStringLiteral("+") : QString());
        // The brackets make blanks and stray spaces visible in the three texts the record works
        // out itself: subtitle, address line and map query.
        parts << QStringLiteral("#%1 %2 [%3] [%4] [%5] %6 %7")
                     .arg(r.id)
                     .arg(r.name, r.subtitle(), r.addressLine(), r.mapQuery(), r.phone,
                          tickets.join(u','));
    }
    parts << QString(page.hasMore ? u'M' : u'-');
    return parts.join(u" | ");
}

/// A departments page in one line: two labels (one sent, one missing), the totals, the optional
/// money figures ("~" when absent), the addresses, then each row.
QString describe(const DepartmentsPage &page)
{
    // Keeps a figure that was not given apart from one that is blank: no value reads "~", an empty
    // string reads as nothing.
    const auto optional = [](const std::optional<QString> &v) {
        return v ? *v : QStringLiteral("~");
    };
    // t() returns the label sent or, when there is none, the key itself. That is why "missing_key"
    // stands in every expected string of this page.
    QStringList parts{page.t(u"total"),
                      page.t(u"missing_key"),
                      page.total,
                      page.active,
                      page.structure,
                      optional(page.costLimit),
                      optional(page.revenueGoal),
                      page.newUrl,
                      page.webUrl};
    for (const DepartmentRow &r : page.rows) {
        // Managers and members share one pair of braces and are told apart by their marks:
        // "Ana@/a.jpg" is a manager with a photo, "Bo/Líder/staff" a member with role and type.
        QStringList people;
        for (const DepartmentPerson &m : r.managers)
            people << m.name + u'@' + m.photo;
        for (const DepartmentPerson &m : r.members)
            people << m.name + u'/' + m.role + u'/' + m.type;
        // Each arg call fills the lowest numbers still left, so the calls must follow the order of
        // the placeholders: four texts, depth, indent, four texts, three counts, three texts.
        // Swapping two calls would put values in the wrong places without any compile error.
        parts << QStringLiteral("%1 %2<%3 [%4] d%5 i%6 %7 {%8} (%9) [%10] %11/%12/%13 %14 %15 %16")
                     .arg(r.id, r.name, r.parent, r.emailLine())
                     .arg(r.depth)
                     .arg(r.indent())
                     .arg(QString(r.active ? u'A' : u'-'), people.join(u','), r.path.join(u'/'),
                          r.children.join(u','))
                     .arg(r.tickets)
                     .arg(r.staff)
                     .arg(r.outsourced)
                     .arg(r.costLimit, r.revenueGoal, r.editUrl);
    }
    return parts.join(u" | ");
}

/// A cleaning rota in one line: the page's texts and flag, the progress, the team, one label,
/// then each task (flags as D, M, U and R for done, mine, municipal and rotation).
QString describe(const CleaningPage &page)
{
    // Progress is printed with three fixed decimals, so 2 of 5 is "0.400" and rounding noise in
    // the floating-point value cannot upset the comparison.
    QStringList parts{page.title,
                      QString(page.hasDepartment ? u'H' : u'-'),
                      page.noDepartmentMessage,
                      page.progressLabel,
                      page.department,
                      page.help,
                      QString::number(page.progress, 'f', 3),
                      page.labels.entries.value(QStringLiteral("team"))};
    QStringList team;
    for (const CleaningMember &m : page.team)
        team << m.name + (m.done ? u'+' : u'-');
    parts << team.join(u',');
    // The last four placeholders touch each other, which works because Qt reads at most two digits
    // after the percent sign. The flags then form one word: "-MUR" is not done, mine, municipal
    // and rotation.
    for (const CleaningTask &t : page.tasks)
        parts << QStringLiteral("%1 %2 %3 %4 [%5] %6 %7 (%8) %9 %10 %11 %12%13%14%15")
                     .arg(t.scheduleId, t.title, t.time, t.area, t.departments.join(u','),
                          t.statusLabel, t.instructions, t.people.join(u','))
                     .arg(t.photos)
                     .arg(t.myReport, t.actionLabel, QString(t.done ? u'D' : u'-'),
                          QString(t.mine ? u'M' : u'-'), QString(t.municipal ? u'U' : u'-'),
                          QString(t.rotation ? u'R' : u'-'));
    return parts.join(u" | ");
}

// Unlike OrgDestination, this type leaves an absent route blank, so a destination with an address
// alone reads "#0@/s.php". Arguments appear as JSON only when there are some:
// "service_new#7{"a":1}@/n.php" against "service#12@".
QString describe(const svcprov::Destination &to)
{
    return QStringLiteral("%1#%2%3@%4")
        .arg(to.route)
        .arg(to.id)
        .arg(to.args.empty() ? QString() : QString::fromUtf8(kjson::serialize(to.args)), to.url);
}

/// A service tickets page in one line: a label sent and one missing, page, status, counts,
/// the two actions, then each row, the total and the pages.
QString describe(const ServiceProvisionPage &page)
{
    // A label that was not sent is blank here, whereas the departments page gives back the key.
    QStringList parts{page.t("title"), page.t("missing"), QString::number(page.page), page.status};
    QStringList counts;
    for (const ServiceCount &c : page.counts)
        counts << c.label + u'=' + c.value + u'/' + c.tone;
    parts << counts.join(u',') << describe(page.web) << describe(page.create);
    // The overdue mark and the due date stand together without a space, so an overdue row due on
    // 12/01 reads "!12/01" and a row with neither reads "-".
    for (const ServiceRow &r : page.rows)
        parts << QStringLiteral("%1 %2 %3 %4 [%5] %6%7 %8 %9 %10/%11 %12/%13")
                     .arg(r.id)
                     .arg(r.code, r.title, r.client, r.profiles.join(u','),
                          QString(r.overdue ? u'!' : u'-'), r.due, describe(r.view),
                          describe(r.edit), r.priority.label, r.priority.tagClass, r.status.label,
                          r.status.tagClass);
    parts << page.total << QString::number(page.totalPages);
    return parts.join(u" | ");
}

} // namespace

/// How the organisation pages read their answers, from whole pages to broken and hostile ones.
class TstOrganisationPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this slot first, then calls mastersReadsTheAnswer() once for each row. The
    // column names and types must match the QFETCH lines there; a mismatch shows up only at run
    // time.
    void mastersReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A metric whose value is absent or null reads 0, and a map is printed as JSON. The card
        // with route "stock" counts as native, those with "browser" and "none" do not. A card's
        // title is also the label of its destination, hence 'Itens' at the end.
        QTest::newRow("whole")
            << QByteArray(R"({"title":"Cadastros","subtitle":"Sub",
            "web_url":"/m.php","metrics":[{"label":"Listas","value":12},{"label":"Vazio"},
            {"label":"Nulo","value":null},{"label":"Mapa","value":{"a":1}}],
            "actions":[{"label":"Novo","icon":"fa-plus","route":"","url":"/n.php"}],
            "cards":[{"icon":"fa-box","title":"Itens","description":"D","count":42,
            "count_label":"registros","url":"/i.php","route":"stock","id":"7"},
            {"title":"Web","route":"browser","url":"/w.php","count":null},
            {"title":"Nada","route":"none"}]})")
            << QStringLiteral("Cadastros | Sub | /m.php | Listas=12 | Vazio=0 | Nulo=0 | "
                              "Mapa={\"a\":1} | Novo/fa-plus web#0@/n.php | "
                              "fa-box/Itens [D] 42 registros /i.php N stock#7@/i.php 'Itens' | "
                              "/Web [] 0  /w.php - browser#0@/w.php 'Web' | "
                              "/Nada [] 0   - none#0@ 'Nada'");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  | ");
        // A title sent as a number becomes text, and a map or a text in place of a list gives no
        // entries. Of the four cards only the map is kept; it has no route, so it leads to "web".
        QTest::newRow("lists of another kind, entries not maps")
            << QByteArray(R"({"title":5,"metrics":{"a":1},"actions":"x",
                "cards":[1,"two",null,{"title":"Ok","count":"3"}]})")
            << QStringLiteral("5 |  |  | /Ok [] 3   - web#0@ 'Ok'");
        // An id too large for an integer (1e300) or not finite ("inf") becomes 0, while "-3.9" is
        // cut towards zero to -3. Markup in a title passes through unchanged, as ordinary
        // characters.
        QTest::newRow("hostile ids and routes")
            << QByteArray(R"({"cards":[{"title":"<b>x</b>","id":1e300,"route":"web"},
                {"title":"n","id":"-3.9","route":"tasks"},{"title":"inf","id":"inf"}]})")
            << QStringLiteral(" |  |  | /<b>x</b> [] 0   - web#0@ '<b>x</b>' | "
                              "/n [] 0   N tasks#-3@ 'n' | /inf [] 0   - web#0@ 'inf'");
    }
    void mastersReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // A difference fails this row only; Qt Test still runs the rows after it.
        QCOMPARE(describe(MastersPage::fromJson(answerOf(json))), expected);
    }

    void staffReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Raw strings spare the escapes in the JSON, and their line breaks fall between tokens,
        // where JSON allows them. A value with a closing parenthesis right before its quote would
        // end the literal early. In the data, the department id "4" is accepted as text and a
        // blank figure reads 0.
        QTest::newRow("whole")
            << QByteArray(R"({"title":"Pessoal","labels":{"search":"Buscar",
            "status":"Situação","department":"Setor"},"statuses":[{"value":"active","label":"Ativos"},
            {"value":"inactive","label":"Inativos"}],"departments":[{"label":"Todos","value":0},
            {"label":"Solda","value":"4"}],"stats":[{"key":"active","label":"Ativos","value":12},
            {"key":"results","label":"Resultados","value":""}],"page":1,"total_pages":3,
            "items":[{"id":5,"name":"Ana","kana":"アナ","code":"A-5","code_label":"Matrícula",
            "department":"Solda","status_label":"Ativo","active":true,"phone":"(053) 1",
            "email":"a@b.jp","web_url":"/s.php?id=5"}]})")
            << QStringLiteral(
                   "Pessoal | Buscar | Situação | Setor | active=Ativos,inactive=Inativos"
                   " | Todos=0,Solda=4 | active:Ativos=12,results:Resultados=0 | 1/3+ | "
                   "#5 Ana (アナ) Matrícula: A-5 Solda Ativo A (053) 1 a@b.jp /s.php?id=5");
        // Paging falls back to page 1 of 1 and not to 0, so an empty answer offers no further
        // page.
        QTest::newRow("empty answer: one page, nothing more")
            << QByteArray("{}") << QStringLiteral(" |  |  |  |  |  |  | 1/1");
        // Numbers may come as text, so page "2" is 2, but a flag must be a real JSON true: "true"
        // leaves the person inactive. The entry "p" is dropped, while the map with an unreadable
        // id stays as #0.
        QTest::newRow("kinds that do not read")
            << QByteArray(R"({"labels":"x","statuses":{"a":1},"stats":[1,{"value":null}],
                "page":"2","total_pages":"x","items":["p",{"id":"x","active":"true","code":""}]})")
            << QStringLiteral(" |  |  |  |  |  | :=0 | 2/1 | #0  () : -   -   ");
    }
    void staffReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(StaffPage::fromJson(answerOf(json))), expected);
    }

    void directoryReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The category is trimmed and the blank contact adds nothing to the subtitle. The address
        // line joins postal code and address, the map query uses the address alone. OS-1 is sent
        // with a map as its `status_tone` and expected without "+", so the reader has to take that
        // tone out; the entry that is plain text is dropped.
        QTest::newRow("first page")
            << QByteArray(R"({"title":"Fornecedores","stats":[{"key":"active","value":8}],
            "kinds":[{"value":"material","label":"Materiais","count":6},
            {"value":"service","label":"Serviços","count":"x"},3],"kind_note":"Só leitura",
            "statuses":[{"value":"active","label":"Ativos"}],"has_more":true,
            "items":[{"id":7,"name":"Ferro","category":" Aço ","contact":"  ",
            "postal_code":"430-0001","address":" Hamamatsu ","phone":"053",
            "recent_tickets":[{"code":"OS-1","status_tone":{"fg":"x"}},"no ticket",
            {"code":"OS-2"}]}]})")
            << QStringLiteral("Fornecedores active=8 material=Materiais(6),service=Serviços(~) "
                              "Só leitura active=Ativos | #7 Ferro [Aço] [430-0001 Hamamatsu] "
                              "[Hamamatsu] 053 OS-1,OS-2 | M");
        // A title does not make a head by itself: with no stats, kinds or statuses the page reads
        // "~". The text "true" does not count as has_more.
        QTest::newRow("a next page keeps the head")
            << QByteArray(R"({"title":"ignored","items":[{"id":"9","name":3}],"has_more":"true"})")
            << QStringLiteral("~ | #9 3 [] [] []   | -");
        // The keys of the head are sent here, though with nothing usable in them, so a blank head
        // is expected and not "~". A map in place of the items gives no records.
        QTest::newRow("kinds that do not read")
            << QByteArray(R"({"stats":[],"kinds":{"a":1},"statuses":"x","items":{"id":1}})")
            << QStringLiteral("     | -");
        // Without an address the map query falls back to the postal code, trimmed like the address
        // line.
        QTest::newRow("postal code alone")
            << QByteArray(R"({"items":[{"postal_code":" 430-0001 ","address":" "}]})")
            << QStringLiteral("~ | #0  [] [430-0001] [430-0001]   | -");
    }
    void directoryReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DirectoryPage::fromJson(answerOf(json))), expected);
    }

    // The page readers pass over entries they cannot use. This reader has a single record to
    // return, so it throws KShapeError when `item` is no object.
    void directoryRecordNeedsItsItem()
    {
        QCOMPARE(directoryRecordOf(answerOf(R"({"item":{"id":4,"name":"Ok"}})")).name,
                 QStringLiteral("Ok"));
        // Each text is a valid JSON object; only `item` varies, being absent, a list or a text.
        // The cast to void drops the result, since only the exception matters.
        for (const char *json : {"{}", R"({"item":[1]})", R"({"item":"x"})"})
            QVERIFY_THROWS_EXCEPTION(KShapeError, (void)directoryRecordOf(answerOf(json)));
    }

    void departmentsReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"t":{"total":"Total","n":5},"kpis":{"total":7,
            "active":"6","structure":"","cost_limit":"¥1,000","revenue_goal":null},
            "new_url":"/n.php","web_url":"/w.php","rows":[{"id":3,"name":"Solda","parent":"Fábrica",
            "emails":["a@x.jp",5,"b@x.jp","c@x.jp"],"depth":2.7,"active":true,
            "managers":[{"name":"Ana","photo":"/a.jpg"}],"path":["Fábrica","Solda"],
            "children":["Corte",4,null],"counts":{"tickets":2,"staff":"9","outsourced":1},
            "cost_limit":"¥500","revenue_goal":"","edit_url":"/e.php",
            "members":[{"name":"Bo","role":"Líder","type":"staff"}]}]})")
            << QStringLiteral("Total | missing_key | 7 | 6 | 0 | ¥1,000 | ~ | /n.php | /w.php | "
                              "3 Solda<Fábrica [a@x.jp +2] d2 i28 A {Ana@/a.jpg,Bo/Líder/staff} "
                              "(Fábrica/Solda) [Corte,4,] 2/9/1 ¥500  /e.php");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("total | missing_key | 0 | 0 | 0 | ~ | ~ |  | ");
        // A depth of 1e300 fits no integer and becomes 0, which also keeps the indent at 0. The
        // row 7 is dropped, and the number 1 does not count as active.
        QTest::newRow("kinds that do not read, a hostile depth")
            << QByteArray(R"({"t":[1],"kpis":"x","rows":[7,{"depth":1e300,"active":1,
                "emails":"a","managers":{"name":"x"},"counts":[1]}]})")
            << QStringLiteral("total | missing_key | 0 | 0 | 0 | ~ | ~ |  |  | "
                              " < [] d0 i0 - {} () [] 0/0/0   ");
    }
    void departmentsReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DepartmentsPage::fromJson(answerOf(json))), expected);
    }

    void cleaningReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The total arrives as text and still counts, so progress is 2 / 5 = 0.400. The number 3
        // is dropped from a task's departments, and Bo, with 1 in place of true, is not done.
        QTest::newRow("whole")
            << QByteArray(R"({"title":"Limpeza","has_department":true,
            "progress_label":"2 de 5","department":"Solda","help":"Ajuda","done":2,"total":"5",
            "labels":{"team":"Equipe","confirm_title":"Confirmar"},
            "team":[{"name":"Ana","done":true},{"name":"Bo","done":1}],
            "tasks":[{"schedule_id":31,"title":"Vestiário","time":"08:00–08:30","area":"Bloco A",
            "departments":["Solda",3,"Corte"],"status_label":"Pendente","instructions":"Varrer",
            "people":[{"name":"Ana"},"x"],"photos":"2","my_report":"ok","action_label":"Feito",
            "done":false,"mine":true,"municipal":true,"rotation":true}]})")
            << QStringLiteral(
                   "Limpeza | H |  | 2 de 5 | Solda | Ajuda | 0.400 | Equipe | Ana+,Bo- | "
                   "31 Vestiário 08:00–08:30 Bloco A [Solda,Corte] Pendente Varrer "
                   "(Ana) 2 ok Feito -MUR");
        // With no total there is nothing to divide by, and progress is 0 instead of a failed
        // division.
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" | - |  |  |  |  | 0.000 |  | ");
        QTest::newRow("kinds that do not read")
            << QByteArray(R"({"has_department":"true","done":"x","total":[3],"labels":["team"],
                "team":"Ana","tasks":[1,{"photos":"many","done":1}]})")
            << QStringLiteral(" | - |  |  |  |  | 0.000 |  |  |     []   () 0   ----");
    }
    void cleaningReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(CleaningPage::fromJson(answerOf(json))), expected);
    }

    void serviceProvisionReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Profiles keep the number 3 as text, unlike the departments of a cleaning task. A blank
        // count reads 0, and a status sent without a class leaves nothing after its slash.
        QTest::newRow("whole")
            << QByteArray(R"({"labels":{"title":"Serviços"},"page":"2",
            "filters":{"status":"all"},"counts":[{"label":"Abertos","value":4,"tone":"info"},
            {"label":"Atrasados","value":"","tone":"danger"}],
            "web":{"url":"/s.php"},"create":{"route":{"route":"service_new","id":"7",
            "args":{"a":1}},"url":"/n.php"},"rows":[{"id":"12","code":"SV-12","title":"Bomba",
            "client":"Kobe","profiles":["Elétrica",3],"overdue":true,"due":"12/01",
            "view":{"url":"/v.php"},"edit":{"route":{"route":"service","id":12}},
            "priority":{"label":"Alta","tag_class":"danger"},"status":{"label":"Aberto"}}],
            "total":1,"total_pages":"3"})")
            << QStringLiteral(
                   "Serviços |  | 2 | all | Abertos=4/info,Atrasados=0/danger | #0@/s.php"
                   " | service_new#7{\"a\":1}@/n.php | 12 SV-12 Bomba Kobe "
                   "[Elétrica,3] !12/01 #0@/v.php service#12@ Alta/danger Aberto/ | 1 | 3");
        // Page and total pages fall back to 0 here, not to 1 as on the staff page.
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" |  | 0 |  |  | #0@ | #0@ | 0 | 0");
        // The text "2.5" is no whole number and reads 0, as does 1e300. A destination or a
        // priority of the wrong kind leaves blank fields and does not cost the row; only the null
        // entry is dropped.
        QTest::newRow("kinds that do not read")
            << QByteArray(R"({"labels":[1],"page":"2.5","counts":"x","rows":[null,{"id":"x",
                "overdue":"true","profiles":"a","view":[1],"priority":"high"}],"total_pages":1e300})")
            << QStringLiteral(" |  | 0 |  |  | #0@ | #0@ | 0    [] - #0@ #0@ / / | 0 | 0");
    }
    void serviceProvisionReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ServiceProvisionPage::fromJson(answerOf(json))), expected);
    }

    /// The sample workspace's page reads whole: every card has a title and leads somewhere.
    void theSamplePageReads()
    {
        QFile file(kSampleDataDir() +
                   QStringLiteral("/api/mobile/brisel/v1/masters_page.php.json"));
        // QVERIFY leaves the slot when it fails, so nothing is read from a file that did not open.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const MastersPage page = MastersPage::fromJson(answerOf(file.readAll()));
        QVERIFY(!page.title.isEmpty());
        // The loop below would pass on an empty list, so the number of cards is checked first.
        QVERIFY(page.cards.size() >= 4);
        for (const MastersEntry &card : page.cards) {
            QVERIFY(!card.title.isEmpty());
            QVERIFY(!card.to.route.isEmpty());
        }
    }
};

// The class carries Q_OBJECT and is declared in a .cpp file, so the moc output has to be included
// here, after the class. Without it the meta-object code is not built and linking fails.
QTEST_MAIN(TstOrganisationPages)
#include "tst_organisation_pages.moc"
