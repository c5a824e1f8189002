/*
 * Feeds small JSON answers to the field request types and compares what they read with expected
 * text or lists. Each row's bytes go through answerOf and then a fromJson or listOf call. For
 * whole pages, describe() flattens the result into one string, so a single comparison covers many
 * fields and a failure shows them side by side. The data slots pair input with expectation, and
 * the slot of the same name without _data runs once per row. The expected strings depend on the
 * exact layout describe() builds, so a change there means changing the rows too.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/field_pages/model/field_request_page.h"
#include "screens/field_pages/model/field_values.h"

#include <QTest>

using namespace area::field_pages;

namespace {

/// A field request page in one line: mode (P for a person), title, sel, today, N for not
/// found, the labels (keys sorted), the roster, the person, the history, then the reason tags
/// (kinds sorted).
QString describe(const FieldRequestPage &page)
{
    // The star comes from personMode() and the text before it from mode, so "person*" checks both
    // the stored value and the decision made from it.
    QStringList parts{page.mode + (page.personMode() ? QStringLiteral("*") : QString()), page.title,
                      page.sel, page.today,
                      page.notFound ? QStringLiteral("N") : QStringLiteral("-")};
    // Sorting makes the output independent of the order in which the container hands out its keys.
    QStringList keys = page.labels.keys();
    keys.sort();
    QStringList list;
    for (const QString &key : keys)
        list << key + u'=' + page.labels.value(key);
    // An empty list still adds an empty part, so the later columns keep their places between the
    // separators.
    parts << list.join(u',');
    list.clear();
    for (const FieldRequestPresent &p : page.present)
        list << p.sel + u'=' + p.name + u'/' + p.photo;
    parts << list.join(u',');
    const FieldRequestPerson &p = page.person;
    // Each arg() call fills the lowest markers left: six strings take %1 to %6, the minutes take
    // %7, and the last five take %8 to %12. The single characters are wrapped in QString so that
    // one multi-string call can take them all. A missing balanceDays prints as "~", which keeps it
    // apart from a real 0.
    parts << QStringLiteral("%1 (%2) %3 in=%4 out=%5 ot=%6/%7 %8%9%10%11 bal=%12")
                 .arg(p.name, p.role, p.photo, p.in, p.out, p.overtimeLabel)
                 .arg(p.overtimeMinutes)
                 .arg(QString(p.needsOut ? u'O' : u'-'), QString(p.hasAbsence ? u'A' : u'-'),
                      QString(p.hasZangyo ? u'Z' : u'-'), QString(p.hasYukyu ? u'Y' : u'-'),
                      (p.balanceReliable ? QStringLiteral("R:") : QStringLiteral("-:")) +
                          p.balanceText + u':' +
                          (p.balanceDays ? QString::number(*p.balanceDays) : QStringLiteral("~")));
    list.clear();
    for (const FieldRequestEntry &e : page.history)
        list << QStringList{e.kind, e.date, e.extra, e.reason, e.linked, e.status}.join(u'/');
    parts << list.join(u',');
    keys = page.reasonTags.keys();
    keys.sort();
    list.clear();
    // A kind without usable tags still prints as "kind=", so a key that is present with an empty
    // list differs from an absent key.
    for (const QString &key : keys) {
        QStringList tags;
        for (const FieldRequestReason &t : page.reasonTags.value(key))
            tags << t.label + u'>' + t.reason;
        list << key + u'=' + tags.join(u';');
    }
    parts << list.join(u',');
    return parts.join(u" | ");
}

// The person column when nothing was read: blank texts, 0 minutes, four dashes for the flags, and
// a balance that is not reliable, has no text and no number. It must follow the template in
// describe() character by character, double space included.
constexpr const char *kNoPerson = " ()  in= out= ot=/0 ---- bal=-::~";

} // namespace

/// The field requests page's type reads its answers: the roster, a person, empty answers,
/// members of another kind, hostile values and lists of the wrong kind, without a widget.
class TstFieldRequestPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Numbers are read as text here: the label 2 becomes "2" and the sel 7 becomes "7". A null
        // label keeps its key with an empty value, and a roster entry without name or photo is
        // kept as "7=/".
        QTest::newRow("roster")
            << QByteArray(R"({"title":"Pedidos","not_found":true,"labels":{"a":"A","n":2,
                "e":"","x":null},"present":[{"sel":"s-5","name":"Ana","photo":"/a.jpg"},
                {"sel":7}]})")
            << QStringLiteral(" | Pedidos |  |  | N | a=A,e=,n=2,x= | s-5=Ana//a.jpg,7=/ | ") +
                   QString::fromLatin1(kNoPerson) + QStringLiteral(" |  | ");
        // The minutes "60.9" are a text with a fraction and give 0, while the remaining "2.5"
        // gives 2.5 days. The flag has_zangyo is 1, not true, so the flags read "OA--". Entries
        // that are no objects (3 in the history, 1 in the tags) are dropped, and the text under
        // "zangyo" leaves an empty tag list.
        QTest::newRow("person")
            << QByteArray(R"({"mode":"person","sel":"s-7","today":"2026-12-30",
                "person":{"name":"Bruno","role":"Solda","in":"08:00","out":"","photo":"/b.jpg",
                "overtime_label":"1h","overtime_minutes":"60.9","needs_out":true,
                "has_absence":true,"has_zangyo":1,"balance":{"reliable":true,"remaining":"2.5"}},
                "history":[{"kind":"yukyu","date":"2026-12-01","extra":"1d","reason":"Férias",
                "linked":"OS 1","status":"approved"},3],
                "reason_tags":{"absence":[{"label":"Médico","reason":"Consulta"},1],
                "zangyo":"x"}})")
            << QStringLiteral("person* |  | s-7 | 2026-12-30 | - |  |  | Bruno (Solda) /b.jpg "
                              "in=08:00 out= ot=1h/0 OA-- bal=R:2.5:2.5 | "
                              "yukyu/2026-12-01/1d/Férias/OS 1/approved | "
                              "absence=Médico>Consulta,zangyo=");
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" |  |  |  | - |  |  | ") + QString::fromLatin1(kNoPerson) +
                   QStringLiteral(" |  | ");
        // A null list reads as empty, unlike a map or a text in its place, which throws. The text
        // "true" does not set notFound.
        QTest::newRow("members of another kind, nulls")
            << QByteArray(R"({"mode":["person"],"labels":["a"],"person":"Bruno",
                "reason_tags":[1],"present":null,"history":null,"not_found":"true"})")
            << QStringLiteral(" |  |  |  | - |  |  | ") + QString::fromLatin1(kNoPerson) +
                   QStringLiteral(" |  | ");
        // 1e300 does not fit the minutes and gives 0. "1e999" is beyond a double, so the balance
        // keeps its text but has no number. Markup in the name comes through unchanged.
        QTest::newRow("hostile numbers, a balance of another kind")
            << QByteArray(R"({"person":{"name":"<b>B</b>","overtime_minutes":1e300,
                "balance":{"reliable":true,"remaining":"1e999"}}})")
            << QStringLiteral(" |  |  |  | - |  |  | <b>B</b> ()  in= out= ot=/0 ---- "
                              "bal=R:1e999:~ |  | ");
        QTest::newRow("balance no map")
            << QByteArray(R"({"person":{"balance":[{"reliable":true}]}})")
            << QStringLiteral(" |  |  |  | - |  |  | ") + QString::fromLatin1(kNoPerson) +
                   QStringLiteral(" |  | ");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(FieldRequestPage::fromJson(answerOf(json))), expected);
    }

    void aListOfTheWrongKindFailsTheLoad_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("present a map") << QByteArray(R"({"present":{"a":1}})");
        // The text "[]" looks like an empty list but is still a text, so it is refused rather than
        // parsed.
        QTest::newRow("history a text") << QByteArray(R"({"history":"[]"})");
    }

    void aListOfTheWrongKindFailsTheLoad()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)FieldRequestPage::fromJson(answerOf(json)));
    }

    void linksOfASearch()
    {
        // The 3 is skipped, the text "131" and the number 1.9 give the ids 131 and 1, and the
        // unreadable "x" gives 0 while its entry stays.
        const QList<FieldRequestLink> links = FieldRequestLink::listOf(answerOf(
            R"({"items":[{"kind":"os","id":"131","label":"OS 131","chip":"OS"},3,
            {"kind":7,"id":1.9,"label":"<b>x</b>"},{"id":"x"}]})"));
        QStringList shown;
        for (const FieldRequestLink &l : links)
            shown << QStringLiteral("%1:%2:%3:%4").arg(l.kind).arg(l.id).arg(l.label, l.chip);
        // The inner parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        QCOMPARE(shown, (QStringList{"os:131:OS 131:OS", "7:1:<b>x</b>:", ":0::"}));
        // Unlike the page's lists, an items member that is missing or of the wrong kind gives an
        // empty result instead of throwing. The JSON doubles as the failure message, to show which
        // input broke.
        for (const char *json : {"{}", R"({"items":{"a":1}})", R"({"items":"x"})"})
            QVERIFY2(FieldRequestLink::listOf(answerOf(json)).isEmpty(), json);
    }

    void blocks_data()
    {
        QTest::addColumn<QByteArray>("person");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("blocks");
        QTest::newRow("nothing blocks an absence")
            << QByteArray("{}") << QStringLiteral("absence") << QStringList();
        QTest::newRow("an absence sent")
            << QByteArray(R"({"has_absence":true})") << QStringLiteral("absence")
            << QStringList{"already_sent"};
        QTest::newRow("another kind counts as absence")
            << QByteArray(R"({"has_absence":true})") << QStringLiteral("other")
            << QStringList{"already_sent"};
        // No has_zangyo is set, so this block comes from the minutes alone: "0" reads as 0.
        QTest::newRow("overtime without minutes")
            << QByteArray(R"({"overtime_minutes":"0"})") << QStringLiteral("zangyo")
            << QStringList{"ot_need_out"};
        QTest::newRow("overtime sent, with minutes")
            << QByteArray(R"({"overtime_minutes":30,"has_zangyo":true})")
            << QStringLiteral("zangyo") << QStringList{"already_sent"};
        // Both reasons apply, and the comparison is ordered: already_sent comes before
        // ot_need_out.
        QTest::newRow("overtime sent, no minutes")
            << QByteArray(R"({"has_zangyo":true})") << QStringLiteral("zangyo")
            << QStringList{"already_sent", "ot_need_out"};
        // The limit is one whole day: 0.5 blocks, and exactly 1 further down does not. A reliable
        // balance whose number can't be read blocks as well.
        QTest::newRow("reliable balance below a day")
            << QByteArray(R"({"balance":{"reliable":true,"remaining":0.5}})")
            << QStringLiteral("yukyu") << QStringList{"no_balance"};
        QTest::newRow("reliable balance unreadable")
            << QByteArray(R"({"balance":{"reliable":true,"remaining":"x"}})")
            << QStringLiteral("yukyu") << QStringList{"no_balance"};
        QTest::newRow("reliable balance of a day")
            << QByteArray(R"({"balance":{"reliable":true,"remaining":"1"}})")
            << QStringLiteral("yukyu") << QStringList();
        // The 1 does not count as true, so the balance is not reliable and even 0 days left block
        // nothing.
        QTest::newRow("unreliable balance")
            << QByteArray(R"({"balance":{"reliable":1,"remaining":0}})") << QStringLiteral("yukyu")
            << QStringList();
        QTest::newRow("no balance") << QByteArray("{}") << QStringLiteral("yukyu") << QStringList();
        QTest::newRow("balance only for paid leave")
            << QByteArray(R"({"balance":{"reliable":true,"remaining":0}})")
            << QStringLiteral("absence") << QStringList();
    }

    void blocks()
    {
        QFETCH(QByteArray, person);
        QFETCH(QString, kind);
        QFETCH(QStringList, blocks);
        // Rows hold only the person object, and this wraps it into a whole answer: "{}" becomes
        // {"person":{}}.
        const FieldRequestPage page =
            FieldRequestPage::fromJson(answerOf(QByteArray(R"({"person":)") + person + '}'));
        QCOMPARE(page.blocks(kind), blocks);
    }

    void readsTheShortAnswers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a person") << QByteArray(R"({"mode":"person","message":"Saved"})")
                                  << QStringLiteral("person '' 'Saved'");
        // The text comes from the not_found entry of the labels, not from a member at the top
        // level.
        QTest::newRow("not found")
            << QByteArray(R"({"mode":"item","labels":{"not_found":"Unknown code"}})")
            << QStringLiteral("other 'Unknown code' ''");
        // A mode of another kind is no person; labels that are no map have no text; a number
        // message shows as its digits.
        QTest::newRow("other kinds")
            << QByteArray(R"({"mode":["person"],"labels":["x"],"message":7})")
            << QStringLiteral("other '' '7'");
        QTest::newRow("empty") << QByteArray("{}") << QStringLiteral("other '' ''");
    }
    void readsTheShortAnswers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const kjson::Object answer = answerOf(json);
        // Both short types read the same answer, so each row also shows that one ignores the
        // members meant for the other.
        const FieldRequestCodeAnswer code = FieldRequestCodeAnswer::fromJson(answer);
        QCOMPARE(QStringLiteral("%1 '%2' '%3'")
                     .arg(code.person ? QStringLiteral("person") : QStringLiteral("other"),
                          code.notFound, FieldRequestSent::fromJson(answer).message),
                 expected);
    }
};

// The Q_OBJECT class is declared in a source file, so its generated meta-object code has to be
// included below, after the class definition.
QTEST_MAIN(TstFieldRequestPage)
#include "tst_field_request_page.moc"
