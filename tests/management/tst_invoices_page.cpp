/*
 * Feeds JSON to the readers of the month page and of a single invoice, checks the fields that come
 * out, then checks the JSON a decision writes. No window or server takes part, and the tests share
 * no state. The input is a fixture file or a string spliced together in the test. Malformed input
 * is expected to give a usable page with empty or fallback values, not a failure.
 */
#include "test_support.h"

#include "screens/management/model/invoices_page.h"

#include <QTest>

/// The invoices pages read over small fixtures, broken answers included, and the decision's
/// body.
class TstInvoicesPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void monthPage()
    {
        // tst_invoices_screen.cpp serves the same fixture to the list and expects the same four
        // subtitles, so changing it touches both tests.
        const InvoicesPage page =
            InvoicesPage::fromJson(kFixtureJson("management/invoices_month.json").as_object());
        QCOMPARE(page.ym, QStringLiteral("2024-12"));
        QCOMPARE(page.mineTitle, QStringLiteral("Aguardando o seu carimbo"));
        QCOMPARE(page.mine.size(), 2);
        // Number and month are joined by a middle dot; the entry without a month, below, shows its
        // number with no dangling separator.
        QCOMPARE(page.mine[0].subtitle, QStringLiteral("NF-111 · 2024-12"));
        QCOMPARE(page.mine[1].id, 121); // numeric text
        QCOMPARE(page.mine[1].subtitle, QStringLiteral("NF-121"));
        QCOMPARE(page.items.size(), 4);
        // revision 2, 0, absent, "x"
        const QStringList subtitles = {page.items[0].subtitle, page.items[1].subtitle,
                                       page.items[2].subtitle, page.items[3].subtitle};
        // Revision 1 in the broken page gets the suffix too, so the limit lies between 0 and 1.
        // The extra parentheses stop the macro from splitting the braced list at its commas.
        QCOMPARE(subtitles, (QStringList{"NF-101 (rev 2)", "NF-101", "NF-101", "NF-101"}));
        QCOMPARE(page.items[0].approval, QStringLiteral("Aguardando Diretor"));
        QCOMPARE(page.items[0].due, QStringLiteral("Vence 2025-01-31"));
        QCOMPARE(page.items[0].statusColor, QColor(0xD9, 0x77, 0x06));
        QCOMPARE(page.items[1].statusColor, QColor(0xDC, 0x26, 0x26));
        QCOMPARE(page.items[1].id, 112);
        QVERIFY(page.items[2].approval.isEmpty());
        QVERIFY(page.items[2].due.isEmpty());
        QCOMPARE(page.items[3].statusColor, QColor(0x64, 0x74, 0x8B));
    }

    void brokenMonthPage()
    {
        const InvoicesPage page = InvoicesPage::fromJson(
            kFixtureJson("management/invoices_month_broken.json").as_object());
        QCOMPARE(page.title, QStringLiteral("7"));
        QVERIFY(page.ym.isEmpty());
        QVERIFY(page.mineTitle.isEmpty());
        QVERIFY(page.mine.isEmpty()); // a map, not a list
        // One bad entry does not cost the list: it stays as an item whose id falls back to 0.
        QCOMPARE(page.items.size(), 1);
        QCOMPARE(page.items[0].id, 0);
        QVERIFY(page.items[0].client.isEmpty());
        QCOMPARE(page.items[0].subtitle, QStringLiteral("12 (rev 1)"));
        QVERIFY(page.items[0].statusLabel.isEmpty());
        // The fallback grey, here beside an empty status label.
        QCOMPARE(page.items[0].statusColor, QColor(0x64, 0x74, 0x8B));
        QCOMPARE(page.items[0].total, QStringLiteral("1200.5"));
        QCOMPARE(page.webUrl, QStringLiteral("false"));
        const InvoicesPage empty = InvoicesPage::fromJson({});
        QVERIFY(empty.items.isEmpty() && empty.mine.isEmpty() && empty.title.isEmpty());
    }

    void detailPage()
    {
        const InvoiceDetailPage page =
            InvoiceDetailPage::fromJson(kFixtureJson("management/invoice_detail.json").as_object());
        QCOMPARE(page.eyebrow, QStringLiteral("NF-112 · 2024-12"));
        QCOMPARE(page.client, QStringLiteral("Toyoda Parts"));
        QCOMPARE(page.myApprovalId, 5);
        QVERIFY(page.canDecide());
        QCOMPARE(page.adjustment, QStringLiteral("¥1,000"));
        // The reader keeps blanks as they came; hiding a due date of blanks only is left to the
        // screen.
        QCOMPARE(page.dueDate, QStringLiteral("   "));
        QCOMPARE(page.steps.size(), 4);
        QCOMPARE(page.steps[1].text(), QStringLiteral("Diretor"));
        // A step in state Other still counts as one of the four instead of being dropped.
        QCOMPARE(page.steps[3].state, V19StepState::Other);
        QCOMPARE(page.note, QStringLiteral("Quantidade da linha 2 diverge do pedido."));
        QCOMPARE(page.labels["return_reason"], QStringLiteral("Motivo da devolução"));
        QCOMPARE(page.lines.size(), 2);
        QCOMPARE(page.lines[0].title, QStringLiteral("Célula de solda"));
        QCOMPARE(page.lines[0].subtitle, QStringLiteral("2024-12-09 · Suportes SP-40 · 120 pç"));
        // An empty project takes the description; the subtitle still lists it.
        QCOMPARE(page.lines[1].title, QStringLiteral("Frete"));
        QCOMPARE(page.lines[1].subtitle, QStringLiteral("Frete"));
        QCOMPARE(page.lines[1].amount, QStringLiteral("¥24,000"));
    }

    void adjustmentsAndDecisionIds_data()
    {
        // The first two columns hold raw JSON. They are wrapped in QByteArray because Qt Test
        // stores a bare literal as a QString, which would not match the column type.
        QTest::addColumn<QByteArray>("invoice");
        QTest::addColumn<QByteArray>("approvalId"); // "" for none
        QTest::addColumn<QString>("adjustment");
        QTest::addColumn<bool>("decide");
        QTest::newRow("both") << QByteArray("\"adjustment\":\"-¥6,000\",\"adjustment_note\":"
                                            "\"Frete\"")
                              << QByteArray("5") << "-¥6,000 · Frete" << true;
        // With one part missing the separator goes too. The quoted id reads as 5 and allows a
        // decision.
        QTest::newRow("note alone") << QByteArray("\"adjustment_note\":\"Frete\"")
                                    << QByteArray("\"5\"") << "Frete" << true;
        QTest::newRow("neither, id absent")
            << QByteArray("\"adjustment\":\"\"") << QByteArray() << "" << false;
        // An id allows a decision only above zero, so 0, -3 and unreadable text refuse it just as
        // an absent id does.
        QTest::newRow("id 0") << QByteArray() << QByteArray("0") << "" << false;
        QTest::newRow("id negative") << QByteArray() << QByteArray("-3") << "" << false;
        QTest::newRow("id text") << QByteArray() << QByteArray("\"x\"") << "" << false;
    }
    void adjustmentsAndDecisionIds()
    {
        QFETCH(QByteArray, invoice);
        QFETCH(QByteArray, approvalId);
        QFETCH(QString, adjustment);
        QFETCH(bool, decide);
        QByteArray json = "{\"invoice\":{" + invoice + "},\"approval\":{";
        // An empty id leaves the key out; writing the key without a value would make the JSON
        // invalid.
        if (!approvalId.isEmpty())
            json += "\"my_approval_id\":" + approvalId;
        json += "}}";
        const InvoiceDetailPage page = InvoiceDetailPage::fromJson(kjson::parse(json)->as_object());
        QCOMPARE(page.adjustment, adjustment);
        QCOMPARE(page.canDecide(), decide);
    }

    void brokenDetailPage()
    {
        const InvoiceDetailPage page = InvoiceDetailPage::fromJson(
            kFixtureJson("management/invoice_detail_broken.json").as_object());
        QVERIFY(page.client.isEmpty());
        QVERIFY(page.eyebrow.isEmpty());
        // The negative id survives reading; canDecide() is what turns it down.
        QCOMPARE(page.myApprovalId, -3);
        QVERIFY(!page.canDecide());
        QVERIFY(page.steps.isEmpty());
        QVERIFY(page.note.isEmpty());
        QVERIFY(page.labels["approve"].isEmpty());
        QVERIFY(page.lines.isEmpty());
        QCOMPARE(page.statusColor, QColor(0x64, 0x74, 0x8B));
    }

    void decisionBody()
    {
        InvoiceDecision decision;
        decision.approve = false;
        decision.approvalId = 5;
        decision.invoiceId = 7;
        decision.comment = QStringLiteral("a\nb");
        // Bytes are compared, so the order of the keys counts as well as their values. The line
        // break inside the comment must arrive escaped.
        QCOMPARE(kjson::serialize(decision.toJson()),
                 QByteArray("{\"action\":\"return\",\"approval_id\":5,\"id\":7,"
                            "\"comment\":\"a\\nb\"}"));
        // An approval still sends the comment key, with empty text.
        decision.approve = true;
        decision.comment.clear();
        QCOMPARE(
            kjson::serialize(decision.toJson()),
            QByteArray("{\"action\":\"approve\",\"approval_id\":5,\"id\":7,\"comment\":\"\"}"));
    }
};

// The class is defined in a .cpp, so the .moc include has to follow it to supply the meta-object
// through which Qt Test finds the slots.
QTEST_MAIN(TstInvoicesPage)
#include "tst_invoices_page.moc"
