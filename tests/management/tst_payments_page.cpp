/*
 * Checks how the answers for payments and registrations become page models and how the decision
 * structs become request bodies, with no window or server involved. The page tests read one JSON
 * fixture into a const page and compare it entry by entry, so the expected values hang on the
 * order of the entries in that fixture. The table tests take their rows from the slot of the same
 * name ending in _data, which Qt Test calls first.
 */
#include "test_support.h"

#include "screens/management/model/payments_page.h"
#include "screens/management/model/registrations_page.h"

#include <QTest>

using namespace area::management;

/// The payments and registrations pages read over small fixtures (mistyped values included),
/// and the bodies their decisions post.
class TstPaymentsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Of these rows only the one with four digits, a dash and two digits passes; the others come
    // back empty and are not repaired. So "2024-7" is not padded, " 2024-05" is not trimmed, and
    // "abcd-ef" has the right length yet still fails.
    void monthForm_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("asked");
        QTest::newRow("a month") << "2024-05"
                                 << "2024-05";
        QTest::newRow("one digit") << "2024-7"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("a day") << "2024-05-01"
                               << "";
        QTest::newRow("letters") << "abcd-ef"
                                 << "";
        QTest::newRow("blank around") << " 2024-05"
                                      << "";
    }
    void monthForm()
    {
        QFETCH(QString, month);
        QFETCH(QString, asked);
        QCOMPARE(paymentsMonthOf(month), asked);
    }

    void monthPage()
    {
        const PaymentsPage page =
            PaymentsPage::fromJson(kFixtureJson("management/payments_month.json").as_object());
        QCOMPARE(page.month, QStringLiteral("2024-05"));
        QCOMPARE(page.total, 4);
        QCOMPARE(page.stages(), QStringLiteral("Emissor → Diretor → CEO"));
        QCOMPARE(page.inbox.size(), 3);
        QCOMPARE(page.inbox[0].subtitle, QStringLiteral("2024-04-30 · Carla Mendes"));
        QCOMPARE(page.inbox[1].subtitle, QStringLiteral("2024-05-31"));
        QCOMPARE(page.inbox[0].statementId, 42);
        QCOMPARE(page.items.size(), 4);

        const PaymentStatement &mine = page.items[0];
        // This is the id a stamp or return sends back as approval_id, not the statement's own id.
        QCOMPARE(mine.myApprovalId, 3);
        QVERIFY(mine.canDecide());
        QCOMPARE(*mine.wfStripe, QColor(0x0D, 0x94, 0x88));
        QCOMPARE(mine.loans.size(), 2);
        QVERIFY(mine.loans[0].vehicle && mine.loans[0].missing);
        QVERIFY(!mine.loans[1].vehicle && !mine.loans[1].missing);
        QCOMPARE(mine.paState, PaymentState::Pending);
        QCOMPARE(mine.steps.size(), 3);
        QVERIFY(mine.comments.isEmpty());

        const PaymentStatement &returned = page.items[1];
        QCOMPARE(returned.id, 13);                              // numeric text
        QCOMPARE(*returned.wfStripe, QColor(0x0D, 0x94, 0x88)); // wf_color without "#"
        QVERIFY(!returned.loans[0].vehicle);
        QVERIFY(!returned.loans[0].missing); // only the flag true is missing
        QCOMPARE(returned.paState, PaymentState::Returned);
        QCOMPARE(returned.comments.size(), 1);
        QCOMPARE(returned.comments[0].name, QStringLiteral("Ana Lima"));
        QCOMPARE(returned.comments[0].comment, QStringLiteral("Horas extras sem aprovação"));

        // "#FFF" is no six-digit colour: the light grey stripe, the slate chip.
        QVERIFY(!page.items[2].wfStripe);
        // The two fields part ways here: wfColor falls back to a colour, while wfStripe stays
        // empty, so test it before dereferencing.
        QCOMPARE(page.items[2].wfColor, QColor(0x64, 0x74, 0x8B));
        QCOMPARE(page.items[2].myApprovalId, 0);

        // The last item carries mistyped values and an unknown state. Each falls back on its own
        // (0, empty, Other) and the item stays in the list, hence the size of 4 above.
        const PaymentStatement &odd = page.items[3];
        QCOMPARE(odd.myApprovalId, 0); // "x"
        QVERIFY(!odd.wfStripe);
        QVERIFY(odd.loans.isEmpty()); // a text, not a list
        QCOMPARE(odd.paState, PaymentState::Other);
        // The lookup goes by id, so 13 is found although the fixture gives it as text; an id not
        // on the page tests false.
        QVERIFY(page.statement(13));
        QVERIFY(!page.statement(77));
    }

    void emptyPage()
    {
        const PaymentsPage page = PaymentsPage::fromJson(kjson::Object());
        QVERIFY(page.month.isEmpty());
        QCOMPARE(page.total, 0);
        QVERIFY(page.items.isEmpty() && page.inbox.isEmpty());
        // Each arrow brings a blank on both sides, so three empty labels leave two blanks between
        // the arrows.
        QCOMPARE(page.stages(), QStringLiteral(" →  → "));
    }

    void decisionBody_data()
    {
        QTest::addColumn<bool>("approve");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("month");
        // The bodies are compared as bytes, so the order of the keys counts too. An empty reason
        // or month is sent as "" and its key is not dropped.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("stamp")
            << true << ""
            << "2024-05"
            << QByteArray(R"({"action":"approve","approval_id":3,"reason":"","month":"2024-05"})");
        QTest::newRow("return, no month asked")
            << false << "Falta recibo"
            << ""
            << QByteArray(
                   R"({"action":"return","approval_id":3,"reason":"Falta recibo","month":""})");
    }
    void decisionBody()
    {
        QFETCH(bool, approve);
        QFETCH(QString, reason);
        QFETCH(QString, month);
        QFETCH(QByteArray, body);
        PaymentDecision decision;
        decision.approve = approve;
        decision.approvalId = 3;
        decision.reason = reason;
        decision.month = month;
        QCOMPARE(kjson::serialize(decision.toJson()), body);
    }

    void registrationsPage()
    {
        const RegistrationsPage page =
            RegistrationsPage::fromJson(kFixtureJson("management/registrations.json").as_object());
        QCOMPARE(page.pending, 3);
        QCOMPARE(page.approved, 12); // numeric text
        QVERIFY(page.canEdit);
        QCOMPARE(page.items.size(), 3);
        const Registration &first = page.items[0];
        QCOMPARE(first.subtitle, QStringLiteral("マリアナ・コスタ · Mariana Costa"));
        // The day is createdAt up to its first blank: "2025-03-01 09:12" gives "2025-03-01".
        QCOMPARE(first.createdDay, QStringLiteral("2025-03-01"));
        QCOMPARE(first.createdAt, QStringLiteral("2025-03-01 09:12"));
        // The id stays the JSON value it came as, a number here and a text in the second item,
        // because the approve and reject bodies return it in the same type.
        QVERIFY(first.id.is_int64());
        QCOMPARE(first.startKind(), QStringLiteral("employee"));
        QCOMPARE(first.fields.size(), 3);
        const Registration &second = page.items[1];
        QVERIFY(second.id.is_string());
        QCOMPARE(second.subtitle, QStringLiteral("Tanaka Hiroshi"));
        QCOMPARE(second.createdDay, QStringLiteral("2025-03-02")); // no space: whole
        QCOMPARE(second.docsCount, 1);
        QVERIFY(!second.hasPhoto); // the text "true" is no flag
        QCOMPARE(second.startKind(), QStringLiteral("temporary"));
        const Registration &third = page.items[2];
        QVERIFY(third.subtitle.isEmpty());
        QCOMPARE(third.docsCount, 0);
        QVERIFY(third.hasDocuments()); // the photo alone
        QCOMPARE(page.kinds.size(), 2);
        QCOMPARE(page.departments.size(), 3);
        QCOMPARE(page.departments[1].id, 2);
        QCOMPARE(page.departments[2].id, 0); // "x"
    }

    void canEditOnlyTheFlag_data()
    {
        // The value is raw JSON spliced into the answer, so its quotes matter: with them the
        // answer is {"can_edit":"true"}, a text, and without them the flag. Neither the text nor 1
        // is converted to true.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("canEdit");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("text") << QByteArray("\"true\"") << false;
        QTest::newRow("one") << QByteArray("1") << false;
        QTest::newRow("false") << QByteArray("false") << false;
    }
    void canEditOnlyTheFlag()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, canEdit);
        const auto answer = kjson::parse("{\"can_edit\":" + value + "}");
        QCOMPARE(RegistrationsPage::fromJson(answer->as_object()).canEdit, canEdit);
    }

    void registrationBodies()
    {
        RegistrationApproval approval;
        approval.regId = kjson::parse("\"R-17\"").value();
        approval.kind = QStringLiteral("temporary");
        approval.departmentId = 2;
        // Trimming leaves nothing of the three blanks, and the key is still sent with an empty
        // text.
        approval.note = QStringLiteral("   ");
        QCOMPARE(
            kjson::serialize(approval.toJson()),
            QByteArray(R"({"action":"approve","reg_id":"R-17","registration_kind":"temporary",)"
                       R"("department_id":2,"review_note":""})"));
        RegistrationRejection rejection;
        // A numeric id goes out bare as 17, where the text id above keeps its quotes; the note
        // loses its outer blanks only.
        rejection.regId = kjson::parse("17").value();
        rejection.note = QStringLiteral(" sem documentos ");
        QCOMPARE(kjson::serialize(rejection.toJson()),
                 QByteArray(R"({"action":"reject","reg_id":17,"review_note":"sem documentos"})"));
    }
};

QTEST_MAIN(TstPaymentsPage)
#include "tst_payments_page.moc"
