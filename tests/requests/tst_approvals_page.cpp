/*
 * Checks how the answers behind the approval screens are read from JSON. A data row gives a JSON
 * text, which answerOf() and a fromJson() reader turn into a value to compare with the row's
 * expectation. The two describe() overloads flatten a summary or an item to one line, so a single
 * string comparison covers a whole card. The rows mark where reading is lenient, with a bad member
 * falling back to an empty value, and where it must throw KShapeError.
 */
#include "json_fixture.h"

#include "core/json_shape.h"
#include "screens/requests/model/approvals_page.h"

#include <QTest>

namespace {

/// The summary in one line: kinds, counts and captions in the kinds' order, then the extras.
QString describe(const ApprovalsSummary &summary)
{
    QStringList parts;
    // The fallbacks -1 and ~ do not occur in the fixtures, so a missing count or caption stays
    // apart from a null count, which reads as 0, and from an empty caption.
    for (const QString &kind : summary.kinds)
        parts << QStringLiteral("%1=%2(%3)")
                     .arg(kind)
                     .arg(summary.counts.value(kind, -1))
                     .arg(summary.captions.value(kind, QStringLiteral("~")));
    // The plus sign sets extras apart from kinds. The two-argument arg() fills %1 and %2 in one
    // pass, so a percent sign in the key cannot take in the label.
    for (const ApprovalExtra &extra : summary.extras)
        parts << QStringLiteral("+%1/%2/%3").arg(extra.key, extra.label).arg(extra.count);
    return parts.join(u' ');
}

/// What a card shows of an item, in one line.
QString describe(const ApprovalItem &i)
{
    QStringList lines;
    for (const ApprovalLine &line : i.lines)
        lines << line.name + u'x' + QString::number(line.quantity);
    QStringList stages;
    for (const ApprovalStage &stage : i.stages)
        stages << stage.label + u'/' + stage.decidedBy + u'/' + stage.status;
    QStringList tags;
    for (const ApprovalTonedText &tag : i.tags)
        tags << tag.label + u'/' + tag.tone;
    // Each arg() call fills the lowest markers still open, so the calls must follow the numbers:
    // five texts take %1 to %5, the minutes %6, the amount %7, six texts %8 to %13 and the flags
    // %14 to %17.
    return QStringLiteral("%1 %2 %3|%4|%5 %6 %7 [%8] [%9] [%10] r=%11 c=%12 b=%13 %14%15%16%17")
        .arg(i.kind, i.id, i.taskId, i.personName, i.date)
        .arg(i.minutes)
        .arg(i.totalAmount)
        .arg(lines.join(u','), stages.join(u','), tags.join(u','), i.reason, i.comment,
             i.approveBlockedReason)
        .arg(QChar(i.asap ? u'A' : u'-'))
        .arg(QChar(i.canApprove ? u'C' : u'-'))
        .arg(QChar(i.needsBoard ? u'B' : u'-'))
        .arg(QChar(i.overdue ? u'O' : u'-'));
}

} // namespace

class TstApprovalsPage : public QObject {
    Q_OBJECT
private slots:
    void summaryReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("fails");
        // The number 7 in the list becomes the kind "7" and finds its count under that key. It has
        // no label, hence ~. Among the extras the text "x" is skipped, and an entry with just a
        // key gets an empty label and 0.
        QTest::newRow("whole") << QByteArray(R"({"kinds":["overtime","purchase",7],
            "counts":{"overtime":3,"purchase":null,"7":1.0},
            "labels":{"overtime":"Horas extras","purchase":""},
            "extra":[{"key":"mfg_payments","label":"Pagamentos","count":2},"x",
                     {"key":"k"}]})")
                               << QStringLiteral("overtime=3(Horas extras) purchase=0() 7=1(~) "
                                                 "+mfg_payments/Pagamentos/2 +k//0")
                               << false;
        QTest::newRow("empty answer") << QByteArray("{}") << QString() << false;
        QTest::newRow("null members")
            << QByteArray(R"({"kinds":null,"counts":null,"extra":null,"labels":null})") << QString()
            << false;
        // A list or text where a map belongs counts as having no entries, so kind a falls back to
        // -1 and ~.
        QTest::newRow("maps of another kind read as empty")
            << QByteArray(R"({"kinds":["a"],"counts":[1],"labels":"x"})")
            << QStringLiteral("a=-1(~)") << false;
        // From here on the wrong type throws: kinds and extra must be lists, and a count sent as
        // the text "3" is refused.
        QTest::newRow("kinds no list")
            << QByteArray(R"({"kinds":"overtime"})") << QString() << true;
        QTest::newRow("count no number")
            << QByteArray(R"({"kinds":["a"],"counts":{"a":"3"}})") << QString() << true;
        QTest::newRow("extra no list")
            << QByteArray(R"({"extra":{"key":"x"}})") << QString() << true;
    }
    void summaryReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QFETCH(bool, fails);
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(KShapeError, (void)ApprovalsSummary::fromJson(answerOf(json)));
            return;
        }
        QCOMPARE(describe(ApprovalsSummary::fromJson(answerOf(json))), expected);
    }

    void itemReadsWhatItsCardShows_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The amount arrives as text and is read as a number. The entry "no line" is skipped, and
        // Broca without a quantity shows 0.
        QTest::newRow("purchase")
            << QByteArray(R"({"kind":"purchase","id":31,"person_name":"Ana","date":"2026-03-02",
                "total_amount":"1200.5","items":[{"name":"Luva","quantity":2.5},"no line",
                {"name":"Broca"}],"stages":[{"label":"Gerente","decided_by":"Rui",
                "status":"approved"}],"reason":"  urgente  ","asap":true,"can_approve":false})")
            << QStringLiteral("purchase 31 |Ana|2026-03-02 0 1200.5 [Luvax2.5,Brocax0] "
                              "[Gerente/Rui/approved] [] r=urgente c= b= A---");
        // The text "no" is not taken as false, so the C stays, just as it does when the member is
        // missing in the rows below.
        QTest::newRow("overtime on the board")
            << QByteArray(R"({"kind":"overtime","id":"7","minutes":90,"needs_board":true,
                "can_approve":"no","comment":" ok ","approve_blocked_reason":" limite "})")
            << QStringLiteral("overtime 7 || 90 0 [] [] [] r= c=ok b=limite -CB-");
        QTest::newRow("panel task")
            << QByteArray(R"({"task_id":12,"id":4,"label":"Compra","overdue":true,
                "tags":[{"label":"Urgente","tone":"danger"},3],"args":"no map"})")
            << QStringLiteral(" 4 12|| 0 0 [] [] [Urgente/danger] r= c= b= -C-O");
        // Nothing here may throw: unusable members fall back to empty text, 0 or an empty list.
        // The flags need a real true, so "true" and 1 leave them off.
        QTest::newRow("hostile members")
            << QByteArray(R"({"kind":["x"],"id":{"a":1},"minutes":"many","items":"no list",
                "stages":{"label":"x"},"asap":"true","needs_board":1})")
            << QStringLiteral("  || 0 0 [] [] [] r= c= b= -C--");
    }
    void itemReadsWhatItsCardShows()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ApprovalItem::fromJson(answerOf(json))), expected);
    }

    void itemKeepsItsIdentityAsSent()
    {
        const ApprovalItem item = ApprovalItem::fromJson(
            answerOf(R"({"kind":"purchase","id":31,"task_id":"t-4","args":{"tab":"items"}})"));
        // The sent values keep their JSON type, unlike the texts a card shows: 31 goes out again
        // as a number, "t-4" as text, and the ticket that was not given as null.
        QCOMPARE(kjson::serialize(kjson::Object{{"kind", item.sentKind},
                                                {"id", item.sentId},
                                                {"task", item.sentTaskId},
                                                {"ticket", item.sentTicketId}}),
                 QByteArray(R"({"kind":"purchase","id":31,"task":"t-4","ticket":null})"));
        // The flag picks the identity: false gives the item's id, true the task's.
        QCOMPARE(item.cardId(false), QStringLiteral("31"));
        QCOMPARE(item.cardId(true), QStringLiteral("t-4"));
        QCOMPARE(item.number, 31);
        QCOMPARE(kjson::serialize(item.args), QByteArray(R"({"tab":"items"})"));
    }

    void listsFailOnAWrongShape_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("items"); // -1: the read fails
        QTest::addColumn<int>("tasks");
        QTest::newRow("two items")
            << QByteArray(R"({"items":[{"id":1},{"id":2}],"web_url":"u"})") << 2 << 2;
        QTest::newRow("no items") << QByteArray(R"({"items":null})") << 0 << 0;
        // The two readers part here: ApprovalList throws on the entry "x", while ApprovalPanel
        // skips it and keeps one task.
        QTest::newRow("an entry no object") << QByteArray(R"({"items":[{"id":1},"x"]})") << -1 << 1;
        QTest::newRow("items no list") << QByteArray(R"({"items":{"id":1}})") << -1 << -1;
    }
    void listsFailOnAWrongShape()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, items);
        QFETCH(int, tasks);
        if (items < 0) {
            QVERIFY_THROWS_EXCEPTION(KShapeError, (void)ApprovalList::fromJson(answerOf(json)));
        } else {
            QCOMPARE(ApprovalList::fromJson(answerOf(json)).items.size(), items);
        }
        if (tasks < 0) {
            QVERIFY_THROWS_EXCEPTION(KShapeError, (void)ApprovalPanel::fromJson(answerOf(json)));
        } else {
            QCOMPARE(ApprovalPanel::fromJson(answerOf(json)).tasks.size(), tasks);
        }
    }

    void panelReadsItsCaptions()
    {
        const ApprovalPanel panel = ApprovalPanel::fromJson(
            answerOf(R"({"items":[],"labels":{"approve":"Aprovar","return":"Devolver"}})"));
        QCOMPARE(panel.labels.value(QStringLiteral("approve")), QStringLiteral("Aprovar"));
        QCOMPARE(panel.labels.value(QStringLiteral("return")), QStringLiteral("Devolver"));
        // Labels of the wrong type leave the captions empty, and the absent items do not make the
        // panel throw either.
        QVERIFY(ApprovalPanel::fromJson(answerOf(R"({"labels":[1]})")).labels.isEmpty());
    }
};

// Supplies main(). The moc output is included below it because a Q_OBJECT class declared in a
// source file needs its meta-object code compiled in that same file.
QTEST_MAIN(TstApprovalsPage)
#include "tst_approvals_page.moc"
