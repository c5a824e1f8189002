/*
 * Checks how the request page models read JSON answers, without a window or a server. Each
 * describe() overload flattens its argument into one line of text, and the data-driven tests
 * compare that line with an expected one, so a single comparison covers many fields and their
 * defaults. Fixture text goes through answerOf() into a fromJson() reader and from there into
 * describe(); small models are formatted in the test itself. Depending on the block, a wrong shape
 * is read as empty or throws KShapeError, and separate tests pin the throwing cases.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/requests/model/attendance_request_form_page.h"
#include "screens/requests/model/attendance_requests_page.h"
#include "screens/requests/model/overtime_board_item.h"
#include "screens/requests/model/request_detail_page.h"
#include "screens/requests/model/request_history_page.h"
#include "screens/requests/model/request_hub_page.h"

#include <QTest>

namespace {

QString describe(const RequestHubDestination &go)
{
    // Writes the two typed fields and then the whole raw map, so keys such as kind, which the two
    // fields do not cover, are compared as well. A web card gives web@/w
    // {"route":"web","web_url":"/w"} and a missing destination gives @ {}.
    return go.route + u'@' + go.webUrl + u' ' + QString::fromUtf8(kjson::serialize(go.go));
}

/// The hub in one line: title, sub, the approvals button ("~" for none), then each section
/// with its cards (key, title, hint, icon, tone, destination).
QString describe(const RequestHubPage &page)
{
    // Three parts are always present and sections are appended after them, so an empty answer
    // reads as two empty texts and a tilde.
    QStringList parts{page.title, page.sub,
                      page.approval ? page.approval->label + u' ' + describe(page.approval->go)
                                    : QStringLiteral("~")};
    for (const RequestHubSection &s : page.sections) {
        QStringList cards;
        // All six values go into one arg() call, which fills the markers in a single pass. A
        // percent sign inside a title is therefore never taken for a marker.
        for (const RequestHubCard &c : s.cards)
            cards << QStringLiteral("%1/%2/%3/%4/%5 %6")
                         .arg(c.key, c.title, c.hint, c.icon, c.tone, describe(c.go));
        parts << s.icon + u'/' + s.title + QStringLiteral(" [") + cards.join(u',') + u']';
    }
    return parts.join(u" | ");
}

/// The requests list in one line: each request (the absence type "~" when none, N for a null
/// date).
QString describe(const AttendanceRequestsPage &page)
{
    QStringList parts;
    // Chained arg() calls fill the lowest markers left, so their order must follow the numbering:
    // kind and date take %1 and %2, minutes takes %3 and the texts take %4 to %10. Later calls
    // also see text put in earlier, so a kind or date in a fixture must not contain a percent sign
    // followed by a digit.
    for (const AttendanceRequestItem &i : page.items)
        parts << QStringLiteral("%1 %2 %3 %4 %5 %6-%7 %8 %9 %10")
                     .arg(i.kind, i.date.isNull() ? QStringLiteral("N") : i.date)
                     .arg(i.minutes)
                     .arg(i.attendanceType.value_or(QStringLiteral("~")), i.period,
                          i.requestedInTime, i.requestedOutTime, i.personName, i.reason, i.status);
    // Empty fields keep their separators, so the runs of blanks in the expected lines count. An
    // absence with only a type and a period ends in a dash and three spaces, and the join adds one
    // more before the bar.
    return parts.join(u" | ");
}

/// A request's page in one line: the head, the person, facts, reason block, flow, people, the
/// actions (R, W, D for review, withdraw, delete) and B when the board shows.
QString describe(const RequestDetailPage &page)
{
    // The number label and the id are joined without a gap, so N and 12 give N12.
    QStringList parts{page.title,
                      page.subtitle,
                      page.icon,
                      page.tone,
                      page.numberLabel + page.id,
                      page.status + u'/' + page.statusLabel,
                      page.withdrawnNotice,
                      QString(page.needsBoard ? u'B' : u'-')};
    const RequestDetailPage::Person &p = page.person;
    parts << QStringLiteral("%1/%2/%3/%4 [%5]")
                 .arg(p.name, p.photo, p.eyebrow, p.code, p.chips.join(u','));
    QStringList facts;
    // The mark after the last slash is ! for a strong fact and a dash otherwise: Horas=2h/red/s!
    // against Dia=1//- for one with no accent and no sub.
    for (const RequestDetailFact &f : page.facts)
        facts << QStringLiteral("%1=%2/%3/%4%5")
                     .arg(f.label, f.value, f.accent, f.sub, QString(f.strong ? u'!' : u'-'));
    parts << facts.join(u',');
    // A tilde stands for no linked record, which differs from a linked record whose label and
    // address are empty: that would print a lone @.
    parts << QStringLiteral("%1/%2/%3/%4 %5")
                 .arg(page.reasonTitle, page.reasonHint, page.reason, page.comment,
                      page.linked ? page.linked->label + u'@' + page.linked->webUrl
                                  : QStringLiteral("~"));
    QStringList steps;
    for (const RequestDetailStep &st : page.flow)
        steps << st.tone + u'/' + st.title + u'/' + st.sub;
    parts << page.flowTitle + QStringLiteral(" [") + steps.join(u',') + u']';
    QStringList people;
    for (const RequestDetailPerson &pp : page.people)
        people << pp.photo + u'/' + pp.name + u'/' + pp.label + u'/' + pp.sub;
    parts << page.peopleTitle + QStringLiteral(" [") + people.join(u',') + u']';
    // The three flags sit side by side in a fixed order, with a dash for each one not set: R-D
    // means review and delete without withdraw.
    parts << QStringLiteral("%1%2%3 %4 %5/%6/%7 %8")
                 .arg(QString(page.canReview ? u'R' : u'-'),
                      QString(page.canWithdraw ? u'W' : u'-'),
                      QString(page.canDelete ? u'D' : u'-'), page.withdrawLabel, page.withdrawTitle,
                      page.withdrawHint, page.withdrawConfirm, page.webUrl);
    return parts.join(u" | ");
}

/// A history page in one line: title, subtitle, empty text, the switch ("A" when offered), the
/// approver caption, the range, the filter labels, choices, new-request labels, counts and
/// their labels (maps sorted), the page of pages, then each row.
QString describe(const RequestHistoryPage &page)
{
    const auto texts = [](const QHash<QString, QString> &map) {
        QStringList out;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            out << it.key() + u'=' + it.value();
        // A QHash has no fixed iteration order, so without the sort the same page could give a
        // different line from run to run.
        out.sort();
        return out.join(u',');
    };
    const auto options = [](const QList<RequestHistoryOption> &list) {
        QStringList out;
        for (const RequestHistoryOption &option : list)
            out << option.value + u'=' + option.label;
        return out.join(u',');
    };
    QStringList rows;
    // The first call fills %1 to %9 and the second %10 to %14, so a new field means renumbering
    // and moving values between the calls. M stands directly before the original time when
    // mergeTimes is set: M18:00>19:00.
    for (const RequestHistoryRow &r : page.items)
        rows << QStringLiteral("%1 %2 [%3] %4 %5 %6 %7 %8%9>%10 %11 %12/%13 %14")
                    .arg(QString::number(r.id), r.kind, r.subjectPhoto, r.subjectInitials,
                         r.subject, r.typeLabel, r.date, r.mergeTimes ? QStringLiteral("M") : "",
                         r.original)
                    .arg(r.requested, r.reason, r.status, r.statusLabel, r.approver);
    // Twelve parts are always written, empty or not, so a value's position in the line tells which
    // field it came from. An empty history still shows its semicolons, the ~ between the range
    // ends and 1/1 for the pages.
    return QStringList{page.title,
                       page.subtitle,
                       page.empty,
                       page.canSeeAll ? QStringLiteral("A") : QStringLiteral("-"),
                       page.approverColumn,
                       page.filterFrom + u'~' + page.filterTo,
                       texts(page.filterLabels),
                       options(page.types) + u';' + options(page.statuses),
                       texts(page.newLabels),
                       texts(page.stats) + u';' + texts(page.statLabels),
                       QString::number(page.page) + u'/' + QString::number(page.totalPages),
                       rows.join(u',')}
        .join(u" | ");
}

/// The request form's page in one line: the head (date, type, period, title), the person, the
/// labels, the notice of a filed request ("~" for none), then an absence's parts, a
/// correction's, overtime's, and the reason presets, recent requests and flow ("~" for none).
QString describe(const AttendanceRequestFormPage &page)
{
    const auto options = [](const QList<RequestFormOption> &list) {
        QStringList out;
        for (const RequestFormOption &o : list)
            out << o.value + u'=' + o.label;
        return out.join(u',');
    };
    const auto figures = [](const QList<RequestFormFigure> &list) {
        QStringList out;
        for (const RequestFormFigure &f : list)
            out << f.label + u'=' + f.value + (f.strong ? QStringLiteral("!") : QString());
        return out.join(u',');
    };
    const AttendanceRequestFormPage::PaidLeave &leave = page.paidLeave;
    QStringList durations;
    // Minutes that were not given print as ~, apart from a real 0, and a full day adds F. The
    // three durations of the absence row come out as Dia=~F, 2h=120 and N=~.
    for (const RequestFormDuration &d : leave.durations)
        durations << d.label + u'=' +
                         (d.hasMinutes ? QString::number(d.minutes) : QStringLiteral("~")) +
                         (d.fullDay ? QStringLiteral("F") : QString());
    QStringList suggestions;
    for (const RequestFormSuggestion &x : page.suggestions)
        suggestions << QStringLiteral("%1/%2/%3/%4").arg(x.date, x.label, x.period).arg(x.minutes);
    QStringList presets;
    for (const RequestFormPreset &x : page.presets)
        presets << x.label + u'/' + x.reason + u'/' + x.comment;
    QStringList recent;
    for (const RequestFormRecent &x : page.recent)
        recent << QStringLiteral("%1/%2/%3/%4 %5%6")
                      .arg(x.title, x.sub, x.status, x.statusLabel, x.kind)
                      .arg(x.id);
    // The tilde is kept for a page without a flow; a flow with neither title nor steps prints []
    // instead.
    QString flow = QStringLiteral("~");
    if (page.flow) {
        QStringList steps;
        for (const RequestFormStep &x : page.flow->steps)
            steps << x.title + u'/' + x.hint;
        flow = page.flow->title + QStringLiteral(" [") + steps.join(u',') + u']';
    }
    const AttendanceRequestFormPage::Early &early = page.early;
    // Eleven parts, whatever the kind of request. The blocks of absence, correction and overtime
    // are all printed, so a row also shows that the blocks of the other kinds kept their defaults:
    // the overtime row has d480 and no balance for the paid leave it did not read.
    return QStringList{
        page.date + u'/' + page.attendanceType + u'/' + page.absencePeriod + u' ' + page.title +
            u'/' + page.eyebrow + u'/' + page.subtitle + u'/' + page.selfHint,
        page.person.name + u'/' + page.person.email + u'/' + page.person.code + u'/' +
            page.person.avatar,
        page.labels.date + u'/' + page.labels.reason + u'/' + page.labels.comment + u'/' +
            page.labels.submit,
        page.existing ? QStringLiteral("%1/%2/%3 %4%5")
                            .arg(page.existing->message, page.existing->statusLabel,
                                 page.existing->cta, page.existing->kind)
                            .arg(page.existing->id)
                      : QStringLiteral("~"),
        page.typeLabel + u' ' + options(page.types) + u' ' + page.periodTypes.join(u',') + u';' +
            page.rangeTypes.join(u',') + u' ' + options(page.periods) + u' ' + page.dateMode.label +
            u'/' + page.dateMode.single + u'/' + page.dateMode.range,
        QStringLiteral("%1 %2/%3/%4 [%5] %6 d%7")
            .arg(QString(leave.hasBalance ? u'B' : u'-') + QString(leave.external ? u'E' : u'-'),
                 leave.balanceTitle, leave.notAvailable, leave.unavailable, figures(leave.balance),
                 durations.join(u','))
            .arg(leave.dailyMinutes),
        page.requestedIn + u'-' + page.requestedOut + u' ' + page.originalIn + u'-' +
            page.originalOut + u' ' + page.fieldLabels.requestedIn,
        QStringLiteral("%1 %2/%3 [%4] %5 %6 early %7/%8/%9")
            .arg(QString(page.canCreate ? u'C' : u'-'), page.summary.title,
                 page.summary.statusLabel, figures(page.summary.rows),
                 page.authorizedBy.suggestions.join(u','), suggestions.join(u','))
            .arg(early.withMinutes)
            .arg(early.onlyMinutes)
            .arg(QString(early.onlyAvailable ? u'A' : u'-') +
                 (early.existing ? QStringLiteral(" %1 %2")
                                       .arg(early.existing->minutes)
                                       .arg(early.existing->statusLabel)
                                 : QString())),
        presets.join(u','),
        page.recentTitle + u'/' + page.recentEmpty + u' ' + recent.join(u','),
        flow,
    }
        .join(u" | ");
}

} // namespace

/// How the request pages read their answers, from whole pages to broken and hostile ones.
class TstRequestsPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hubReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The second card has no hint, icon or tone, which leaves web/Web/// before its
        // destination, and the text among the cards is dropped without a trace.
        QTest::newRow("whole")
            << QByteArray(R"({"title":"Pedidos","sub":"Tudo","approval":{"label":"Aprovar",
            "go":{"route":"approvals"}},"sections":[{"icon":"event","title":"Ponto","cards":[
            {"key":"overtime","title":"Hora extra","hint":"h","icon":"more_time","tone":"amber",
             "go":{"route":"new_request","kind":"overtime"}},
            {"key":"web","title":"Web","go":{"route":"web","web_url":"/w"}},"skip"]}]})")
            << QStringLiteral("Pedidos | Tudo | Aprovar approvals@ {\"route\":\"approvals\"} | "
                              "event/Ponto [overtime/Hora extra/h/more_time/amber new_request@ "
                              "{\"route\":\"new_request\",\"kind\":\"overtime\"},"
                              "web/Web/// web@/w {\"route\":\"web\",\"web_url\":\"/w\"}]");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  | ~");
        // A number in a text field is kept as its digits. An approval without any content counts
        // as none, and a map in place of the section list gives no sections.
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"title":3,"approval":{},"sections":{"a":1}})")
            << QStringLiteral("3 |  | ~");
        // With a label the approval stays, though its destination is unusable and reads as empty.
        // The same goes for the card, and the 1 among the sections is skipped.
        QTest::newRow("a destination that is no map")
            << QByteArray(R"({"approval":{"label":"A","go":"approvals"},
                "sections":[{"cards":[{"key":"k","go":[1]}]},1]})")
            << QStringLiteral(" |  | A @ {} | / [k//// @ {}]");
    }
    void hubReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(RequestHubPage::fromJson(answerOf(json))), expected);
    }

    void requestsListReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Minutes sent as text are read as a number and a numeric date becomes text. A null
        // attendance type and a missing one both print ~, and the last entry is dropped because it
        // is no map.
        QTest::newRow("whole")
            << QByteArray(R"({"items":[{"kind":"overtime","date":"2024-05-01","minutes":"90",
            "person_name":"Ana","reason":"r","status":"pending"},
            {"kind":"absence","date":20240502,"attendance_type":"Folga","period":"dia"},
            {"kind":"absence","attendance_type":null,"period":"manhã"},
            {"kind":"correction","requested_in_time":"08:00","requested_out_time":"17:00"},"x"]})")
            << QStringLiteral("overtime 2024-05-01 90 ~  - Ana r pending | "
                              "absence 20240502 0 Folga dia -    | "
                              "absence N 0 ~ manhã -    | "
                              "correction N 0 ~  08:00-17:00   ");
        QTest::newRow("empty answer") << QByteArray("{}") << QString();
        // Here a map in place of the list means no requests; the history page throws in the same
        // case.
        QTest::newRow("items of another kind")
            << QByteArray(R"({"items":{"kind":"overtime"}})") << QString();
        // A number too large for the field and a text that is no number both give 0. A fraction is
        // cut toward zero, so -2.5 becomes -2, and the sign is kept: negative minutes pass through
        // to the page.
        QTest::newRow("hostile minutes")
            << QByteArray(R"({"items":[{"kind":"overtime","minutes":1e300},
                {"kind":"overtime","minutes":"x"},{"kind":"overtime","minutes":-2.5}]})")
            << QStringLiteral("overtime N 0 ~  -    | overtime N 0 ~  -    | "
                              "overtime N -2 ~  -   ");
    }
    void requestsListReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(AttendanceRequestsPage::fromJson(answerOf(json))), expected);
    }
    void detailReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The chips keep Noite and 3 but lose the empty text and the null, the id 12 becomes text,
        // and blanks around a person's photo are trimmed. The flag can_withdraw comes as the text
        // true, which is not taken as true, so the flags read R-D.
        QTest::newRow("whole")
            << QByteArray(R"({"title":"Hora extra","subtitle":"1 mai","icon":"more_time",
            "tone":"amber","id":12,"number_label":"N","status":"pending","status_label":"Pendente",
            "withdrawn_notice":"","needs_board":true,
            "person":{"name":"Ana","photo":"a.png","eyebrow":"Efetivo","code":"A1",
              "chips":["Noite","",3,null]},
            "facts":[{"label":"Horas","value":"2h","accent":"red","sub":"s","strong":true},
              {"label":"Dia","value":"1"},"x"],
            "reason_title":"Motivo","reason_hint":"h","reason":"r","comment":"c",
            "linked":{"label":"Tarefa","web_url":"/t"},"flow_title":"Fluxo",
            "flow":[{"tone":"success","title":"Enviado","sub":"08:00"}],"people_title":"Pessoas",
            "people":[{"photo":" p.png ","name":"Bo","label":"Gestor","sub":""}],
            "can_review":true,"can_withdraw":"true","can_delete":true,"withdraw_label":"Retirar",
            "withdraw_title":"T","withdraw_hint":"H","withdraw_confirm":"C","web_url":"/w"})")
            << QStringLiteral("Hora extra | 1 mai | more_time | amber | N12 | pending/Pendente |  "
                              "| B | Ana/a.png/Efetivo/A1 [Noite,3] | Horas=2h/red/s!,Dia=1//- | "
                              "Motivo/h/r/c Tarefa@/t | Fluxo [success/Enviado/08:00] | "
                              "Pessoas [p.png/Bo/Gestor/] | R-D Retirar T/H/C /w");
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" |  |  |  |  | / |  | - | /// [] |  | /// ~ |  [] |  [] | ---  // ");
        // Null is treated like a missing key, so the expected line is the same as for an empty
        // answer. The linked record is the lenient block here: text in its place just gives no
        // link.
        QTest::newRow("null blocks and a linked record that is no map")
            << QByteArray(R"({"person":null,"facts":null,"flow":null,"people":null,"linked":"x"})")
            << QStringLiteral(" |  |  |  |  | / |  | - | /// [] |  | /// ~ |  [] |  [] | ---  // ");
    }
    void detailReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(RequestDetailPage::fromJson(answerOf(json))), expected);
    }

    // These four blocks may be null or missing, yet the wrong shapes listed here stop the page
    // from being read, and the message names the key.
    void detailFailsOnBlocksOfAnotherShape_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("person a list")
            << QByteArray(R"({"person":[1]})") << "not an object: person";
        QTest::newRow("facts a map") << QByteArray(R"({"facts":{"a":1}})") << "not a list: facts";
        QTest::newRow("flow a text") << QByteArray(R"({"flow":"x"})") << "not a list: flow";
        QTest::newRow("people a number") << QByteArray(R"({"people":3})") << "not a list: people";
        // The JSON has people first but the error names person, so the reader's own order of
        // checks decides, and swapping those checks would fail this row.
        QTest::newRow("person checked first")
            << QByteArray(R"({"people":3,"person":"x"})") << "not an object: person";
    }
    void detailFailsOnBlocksOfAnotherShape()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        // Only a KShapeError passes. If the reader returns, QFAIL records the failure and leaves
        // the function; an exception of another type is not caught here. The cast to void shows
        // that the result is not needed.
        try {
            (void)RequestDetailPage::fromJson(answerOf(json));
            QFAIL("the page read");
        } catch (const KShapeError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
    }

    void formReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The kind is an argument of the reader, not part of the JSON, and decides which blocks
        // are read and checked.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        // Unlike the chips on the detail page, a null among the period types stays as an empty
        // text, hence the comma before the semicolon in paid_leave,3,;absence. Ids come as text or
        // number: 9 is read from text, while the text no gives 0. Daily minutes of 450 replace the
        // 480 used when none are sent.
        QTest::newRow("an absence")
            << QByteArray(R"({"date":"2026-05-04","attendance_type":"paid_leave",
            "absence_period":"am","title":"Ausência","eyebrow":"E","subtitle":"S","self_hint":"H",
            "person":{"name":"Ana","email":"a@x","code":"A1","avatar":"a.png"},
            "labels":{"date":"Dia","reason":"Motivo","comment":"Nota","submit":"Enviar"},
            "existing":{"message":"Já existe","status_label":"Pendente","cta":"Abrir",
              "kind":"absence","id":"9"},
            "type_label":"Tipo","types":[{"value":"paid_leave","label":"Férias"},"x"],
            "period_types":["paid_leave",3,null],"range_types":["absence"],
            "periods":[{"value":"am","label":"Manhã"}],
            "date_mode":{"label":"Dias","single":"Um","range":"Vários"},
            "paid_leave":{"has_balance":true,"balance_title":"Saldo",
              "balance":[{"label":"Restam","value":"10","strong":true},{"label":"Usados"}],
              "durations":[{"label":"Dia","full_day":true},{"label":"2h","minutes":120},
                {"label":"N","minutes":null},"x"],"daily_minutes":"450"},
            "presets":[{"label":"Médico","reason":"Consulta","comment":""}],
            "recent_title":"Recentes","recent":[{"title":"1 mai","sub":"s","status":"approved",
              "status_label":"Aprovado","kind":"absence","id":4},{"title":"x","id":"no"}],
            "flow":{"title":"Fluxo","steps":[{"title":"Envio","hint":"h"},7]}})")
            << QStringLiteral("absence")
            << QStringLiteral(
                   "2026-05-04/paid_leave/am Ausência/E/S/H | Ana/a@x/A1/a.png | "
                   "Dia/Motivo/Nota/Enviar | Já existe/Pendente/Abrir absence9 | "
                   "Tipo paid_leave=Férias paid_leave,3,;absence am=Manhã Dias/Um/Vários | "
                   "B- Saldo// [Restam=10!,Usados=] Dia=~F,2h=120,N=~ d450 | - -  | - / []   "
                   "early 0/0/- | Médico/Consulta/ | "
                   "Recentes/ 1 mai/s/approved/Aprovado absence4,x/// 0 | Fluxo [Envio/h]");
        // The paid leave is a text here and has no effect, since that block is not looked at for
        // overtime. The authorized_by suggestions keep only texts, so the 2 disappears, whereas
        // minutes are read from text and from numbers alike.
        QTest::newRow("overtime")
            << QByteArray(R"({"can_create":true,"summary":{"title":"Resumo","status_label":"Ok",
            "rows":[{"label":"Mês","value":"3h","strong":true}]},
            "authorized_by":{"suggestions":["Rui","Ana",2]},
            "suggestions":[{"date":"2026-05-02","label":"Sáb","period":"18-20","minutes":"120"}],
            "early":{"with_minutes":30,"only_minutes":"15","only_available":true,
              "existing":{"minutes":15,"status_label":"Pendente"}},
            "paid_leave":"not checked for overtime"})")
            << QStringLiteral("overtime")
            << QStringLiteral("// /// | /// | /// | ~ |   ;  // | -- // []  d480 | - -  | C "
                              "Resumo/Ok [Mês=3h!] Rui,Ana 2026-05-02/Sáb/18-20/120 early "
                              "30/15/A 15 Pendente |  | /  | ~");
        // A flow or an existing request of the wrong shape counts as absent, while a wrong
        // original block throws in the failure test. The null out time leaves 08:10- with nothing
        // after the dash.
        QTest::newRow("a correction")
            << QByteArray(R"({"requested":{"in":"08:00","out":"17:00"},
            "original":{"in":"08:10","out":null},"field_labels":{"requested_in":"Entrada"},
            "early":{"existing":{}},"flow":"x","existing":[1],"can_create":"true"})")
            << QStringLiteral("correction")
            << QStringLiteral("// /// | /// | /// | ~ |   ;  // | -- // []  d480 | "
                              "08:00-17:00 08:10- Entrada | - / []   early 0/0/- |  | /  | ~");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("absence")
            << QStringLiteral("// /// | /// | /// | ~ |   ;  // | -- // []  d480 | - -  | - "
                              "/ []   early 0/0/- |  | /  | ~");
        // Null blocks match the empty answer up to the last part: a flow map is there, so it
        // prints [] and not ~ though its steps are null.
        QTest::newRow("null blocks")
            << QByteArray(R"({"person":null,"labels":null,"presets":null,"recent":null,
            "types":null,"periods":null,"paid_leave":null,"date_mode":null,"flow":{"steps":null}})")
            << QStringLiteral("absence")
            << QStringLiteral("// /// | /// | /// | ~ |   ;  // | -- // []  d480 | - -  | - "
                              "/ []   early 0/0/- |  | /  |  []");
    }
    void formReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QCOMPARE(describe(AttendanceRequestFormPage::fromJson(answerOf(json), kind)), expected);
    }

    void formFailsOnBlocksOfAnotherShape_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("person a list") << QByteArray(R"({"person":[1]})") << "absence"
                                       << "not an object: person";
        QTest::newRow("recent a map") << QByteArray(R"({"recent":{"a":1}})") << "correction"
                                      << "not a list: recent";
        // The message gives the full path of a nested block, so flow.steps is reported rather than
        // steps.
        QTest::newRow("flow steps a text") << QByteArray(R"({"flow":{"steps":"x"}})") << "overtime"
                                           << "not a list: flow.steps";
        QTest::newRow("overtime summary rows a number")
            << QByteArray(R"({"summary":{"rows":3}})") << "overtime"
            << "not a list: summary.rows";
        // The kind in each row has to be one that reads the block, or nothing would be thrown and
        // the row would fail.
        QTest::newRow("overtime early a text") << QByteArray(R"({"early":"x"})") << "overtime"
                                               << "not an object: early";
        // An empty list is still a list, so it is refused like a filled one where a map is
        // expected.
        QTest::newRow("correction original a list")
            << QByteArray(R"({"original":[]})") << "correction"
            << "not an object: original";
        QTest::newRow("absence durations a map")
            << QByteArray(R"({"paid_leave":{"durations":{}}})") << "paid_leave"
            << "not a list: paid_leave.durations";
        QTest::newRow("absence types a text") << QByteArray(R"({"types":"x"})") << "absence"
                                              << "not a list: types";
    }
    void formFailsOnBlocksOfAnotherShape()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        try {
            (void)AttendanceRequestFormPage::fromJson(answerOf(json), kind);
            QFAIL("the page read");
        } catch (const KShapeError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
    }

    void filedRequestReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << QByteArray(R"({"message":"Enviado","request_id":"12"})")
                               << QStringLiteral("Enviado 12");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" 0");
        // Text that is not JSON gives the same result as an empty object, so an HTML answer leads
        // to an empty message and id 0 without an exception.
        QTest::newRow("no JSON") << QByteArray("<html>") << QStringLiteral(" 0");
        // A map is no message and 1e300 does not fit an id; each falls back on its own.
        QTest::newRow("hostile members")
            << QByteArray(R"({"message":{"a":1},"request_id":1e300})") << QStringLiteral(" 0");
    }
    void filedRequestReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const RequestFormFiled filed = RequestFormFiled::fromJson(answerOf(json));
        QCOMPARE(filed.message + u' ' + QString::number(filed.requestId), expected);
    }

    void newRequestReadsItsValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << QByteArray(R"({"kind":"overtime","date":"2026-05-04",
            "attendance_type":"paid_leave","minutes":90})")
                               << QStringLiteral("overtime/2026-05-04/paid_leave/90");
        // A missing kind and an empty one both become absence.
        QTest::newRow("empty values") << QByteArray("{}") << QStringLiteral("absence///0");
        // Stricter than the request list: there minutes sent as the text 90 are read as 90, here
        // they give 0.
        QTest::newRow("minutes as text")
            << QByteArray(R"({"kind":"","minutes":"90"})") << QStringLiteral("absence///0");
        QTest::newRow("minutes as a list")
            << QByteArray(R"({"minutes":[90]})") << QStringLiteral("absence///0");
    }
    void newRequestReadsItsValues()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const NewAttendanceRequest r = NewAttendanceRequest::fromJson(answerOf(json));
        QCOMPARE(QStringLiteral("%1/%2/%3/%4").arg(r.kind, r.date, r.attendanceType).arg(r.minutes),
                 expected);
    }

    void overtimeBoardReadsTheItem_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Minutes are read from a number, a numeric text and 720.0 alike, and the blanks around
        // the badge are trimmed.
        QTest::newRow("whole")
            << QByteArray(R"({"board_badge":" Limite ","board_projection":"P","board_note":"N",
            "board_approved_minutes":600,"board_request_minutes":"120",
            "board_projected_minutes":720.0,"board_limit_minutes":660,"board_over_minutes":60})")
            << QStringLiteral("Limite/P/N 600 120 720 660 60");
        QTest::newRow("empty item") << QByteArray("{}") << QStringLiteral("// 0 0 0 0 0");
        // Five members of the wrong type each fall back to empty or 0 without an exception; true
        // is not counted as 1.
        QTest::newRow("hostile members")
            << QByteArray(R"({"board_badge":[1],"board_note":null,"board_over_minutes":"many",
            "board_limit_minutes":{"a":1},"board_approved_minutes":true})")
            << QStringLiteral("// 0 0 0 0 0");
    }
    void overtimeBoardReadsTheItem()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const OvertimeBoardItem b = OvertimeBoardItem::fromJson(answerOf(json));
        QCOMPARE(QStringLiteral("%1/%2/%3 %4 %5 %6 %7 %8")
                     .arg(b.badge, b.projection, b.note)
                     .arg(b.approvedMinutes)
                     .arg(b.requestMinutes)
                     .arg(b.projectedMinutes)
                     .arg(b.limitMinutes)
                     .arg(b.overMinutes),
                 expected);
    }

    void historyReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The stats block yields two maps: its labels key fills the label map, and it also shows
        // up among the counts with an empty value, as labels=. The text among the items is
        // dropped, but a map with no usable fields stays as a row with id 0. Its merge_times is 1,
        // which is not taken as true, so no M is printed.
        QTest::newRow("whole")
            << QByteArray(
                   R"({"title":"Pedidos","subtitle":"Os seus","empty":"Nada","can_see_all":true,
            "columns":{"approver":"Aprovador"},
            "filters":{"from":"2026-03-01","to":"2026-03-31","labels":{"search":"Buscar","n":1},
                "types":[{"value":"all","label":"Todos"},"x"],"statuses":[{"value":"pending"}]},
            "new_labels":{"overtime":"Hora extra"},
            "stats":{"total":12,"pending":"3","labels":{"pending":"Pendentes"}},
            "page":"2","total_pages":3.0,
            "items":[{"id":"7","kind":"overtime","subject_photo":" p.png ","subject_initials":"AL",
                "subject":"Ana","type_label":"Hora extra","date":"2026-03-02","original":"18:00",
                "requested":"19:00","merge_times":true,"reason":"Entrega","status":"pending",
                "status_label":"Pendente","approver":"Rui"},"x",{"merge_times":1}]})")
            << QStringLiteral("Pedidos | Os seus | Nada | A | Aprovador | "
                              "2026-03-01~2026-03-31 | n=1,search=Buscar | "
                              "all=Todos;pending= | overtime=Hora extra | "
                              "labels=,pending=3,total=12;pending=Pendentes | 2/3 | "
                              "7 overtime [p.png] AL Ana Hora extra 2026-03-02 M18:00>19:00 "
                              "Entrega pending/Pendente Rui,"
                              "0  []     >  / ");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" |  |  | - |  | ~ |  | ; |  | ; | 1/1 | ");
        // Page numbers that cannot be read fall back to 1, as missing ones do. The filters,
        // columns, stats and new labels are read as empty when they have another shape, and null
        // items are an empty list.
        QTest::newRow("a null items and blocks of another kind")
            << QByteArray(R"({"items":null,"filters":"x","columns":[1],"stats":5,"new_labels":[],
                "page":"two","total_pages":null,"can_see_all":"true"})")
            << QStringLiteral(" |  |  | - |  | ~ |  | ; |  | ; | 1/1 | ");
    }
    void historyReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(RequestHistoryPage::fromJson(answerOf(json))), expected);
    }

    // Null items pass as an empty list, but a text, a map or a number in their place throws, even
    // 0. An answer of that shape therefore cannot pass for a history without requests.
    void historyFailsOnItemsOfAnotherKind_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("a text") << QByteArray(R"({"title":"x","items":"oops"})");
        QTest::newRow("a map") << QByteArray(R"({"items":{"id":1}})");
        QTest::newRow("a number") << QByteArray(R"({"items":0})");
    }
    void historyFailsOnItemsOfAnotherKind()
    {
        QFETCH(QByteArray, json);
        // Checks the type of the exception only; unlike the detail and form tests it does not fix
        // the message.
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)RequestHistoryPage::fromJson(answerOf(json)));
    }
};

QTEST_MAIN(TstRequestsPages)
#include "tst_requests_pages.moc"
