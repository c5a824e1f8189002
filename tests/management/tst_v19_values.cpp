#include "screen_test_env.h"

#include "core/api_error.h"
#include "l10n/s.h"
#include "screens/management/model/invoices_page.h"
#include "screens/management/model/v19_values.h"

#include <QTest>

/// The management pages' tolerant readers, the month step and the invoices page readers over
/// small fixtures, broken answers included.
class TstV19Values : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readers_data()
    {
        QTest::addColumn<QByteArray>("json"); // "" for no value
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("integer");
        QTest::newRow("absent") << QByteArray() << QString() << qint64(0);
        QTest::newRow("null") << QByteArray("null") << QString() << qint64(0);
        QTest::newRow("digits") << QByteArray("\"12\"") << "12" << qint64(12);
        QTest::newRow("number truncated") << QByteArray("12.9") << "12.9" << qint64(12);
        QTest::newRow("negative truncated") << QByteArray("-3.7") << "-3.7" << qint64(-3);
        QTest::newRow("decimal text") << QByteArray("\"12.5\"") << "12.5" << qint64(0);
        QTest::newRow("beyond the range") << QByteArray("1e30") << "1e+30" << qint64(0);
        QTest::newRow("beyond 64 bits")
            << QByteArray("18446744073709551615") << "18446744073709551615" << qint64(0);
        QTest::newRow("text beyond the range")
            << QByteArray("\"99999999999999999999\"") << "99999999999999999999" << qint64(0);
        QTest::newRow("flag") << QByteArray("true") << "true" << qint64(0);
        QTest::newRow("letters") << QByteArray("\"5a\"") << "5a" << qint64(0);
        QTest::newRow("map") << QByteArray("{\"a\":1}") << QString() << qint64(0);
        QTest::newRow("list") << QByteArray("[1]") << QString() << qint64(0);
    }
    void readers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QFETCH(qint64, integer);
        std::optional<kjson::Value> value;
        if (!json.isEmpty())
            value = kjson::parse(json).value();
        const kjson::Value *v = value ? &*value : nullptr;
        QCOMPARE(v19s(v), text);
        QCOMPARE(v19i(v), integer);
    }

    void colours_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QColor>("colour");
        const QColor blue(0x1E, 0x5D, 0xC8);
        const QColor slate(0x64, 0x74, 0x8B);
        QTest::newRow("with #") << QByteArray("\"#1E5DC8\"") << blue;
        QTest::newRow("without #") << QByteArray("\"1E5DC8\"") << blue;
        QTest::newRow("lower case") << QByteArray("\"#1e5dc8\"") << blue;
        QTest::newRow("three digits") << QByteArray("\"#FFF\"") << slate;
        QTest::newRow("empty") << QByteArray("\"\"") << slate;
        QTest::newRow("not hex") << QByteArray("\"GGGGGG\"") << slate;
        QTest::newRow("signed") << QByteArray("\"+1E5DC\"") << slate;
        QTest::newRow("with alpha") << QByteArray("\"#801E5DC8\"") << slate;
        QTest::newRow("number") << QByteArray("123456") << QColor(0x12, 0x34, 0x56);
        QTest::newRow("null") << QByteArray("null") << slate;
    }
    void colours()
    {
        QFETCH(QByteArray, json);
        QFETCH(QColor, colour);
        const kjson::Value value = kjson::parse(json).value();
        const QColor read = v19color(&value);
        QCOMPARE(read, colour);
        QCOMPARE(read.alpha(), 255);
        QCOMPARE(v19color(nullptr, Qt::red), QColor(Qt::red));
    }

    void mapsAndLists()
    {
        const kjson::Value list =
            kjson::parse("[{\"a\":1},\"x\",3,{\"b\":2},null,[{\"c\":3}]]").value();
        const QList<kjson::Object> maps = v19l(&list);
        QCOMPARE(maps.size(), 2);
        QCOMPARE(v19i(maps[0], "a"), 1);
        QCOMPARE(v19i(maps[1], "b"), 2);
        const kjson::Value text = kjson::parse("\"x\"").value();
        QVERIFY(v19l(&text).isEmpty());
        QVERIFY(v19l(nullptr).isEmpty());
        const kjson::Value map = kjson::parse("{\"k\":\"v\"}").value();
        kjson::Object copy = v19m(&map);
        copy["k"] = "changed";
        QCOMPARE(v19s(*kjson::obj(&map), "k"), QStringLiteral("v"));
        QVERIFY(v19m(&list).empty());
        QVERIFY(v19m(nullptr).empty());
    }

    void failureTexts()
    {
        KScreenTestEnv env(QSize(420, 860), {}, "pt");
        const QString common = S::t(QStringLiteral("common_error"));
        QVERIFY(!common.isEmpty());
        QCOMPARE(v19err(std::make_exception_ptr(KApiError(QString(), 500, QString()))), common);
        QCOMPARE(v19err(std::make_exception_ptr(
                     KApiError(QStringLiteral("Já decidido"), 422, QString()))),
                 QStringLiteral("Já decidido"));
        QCOMPARE(v19err(std::make_exception_ptr(std::runtime_error("x"))), common);
        QCOMPARE(v19err(nullptr), common);
    }

    void monthSteps_data()
    {
        QTest::addColumn<QString>("ym");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("expected");
        // Today is 2026-03-15 in every row.
        QTest::newRow("into the next year") << "2024-12" << 1 << "2025-01";
        QTest::newRow("into the year before") << "2025-01" << -1 << "2024-12";
        QTest::newRow("within the year") << "2024-11" << 1 << "2024-12";
        QTest::newRow("a year on") << "2024-05" << 12 << "2025-05";
        QTest::newRow("empty steps from today") << "" << 1 << "2026-04";
        QTest::newRow("letters step from today") << "abc" << -1 << "2026-02";
        QTest::newRow("three parts") << "2024-12-01" << 1 << "2026-04";
        QTest::newRow("month 13") << "2024-13" << 1 << "2026-04";
        QTest::newRow("signed month") << "2024-+1" << 1 << "2026-04";
        QTest::newRow("one digit month") << "2024-3" << 1 << "2024-04";
    }
    void monthSteps()
    {
        QFETCH(QString, ym);
        QFETCH(int, delta);
        QFETCH(QString, expected);
        QCOMPARE(v19shiftMonth(ym, delta, QDate(2026, 3, 15)), expected);
    }

    void stamps()
    {
        const auto step = [](const char *json) {
            return V19Step::fromJson(kjson::parse(json)->as_object());
        };
        const V19Step pending = step("{\"status\":\"pending\",\"stage_label\":\"Diretor\","
                                     "\"name\":\"\"}");
        QCOMPARE(pending.state, V19StepState::Pending);
        QCOMPARE(pending.text(), QStringLiteral("Diretor"));
        const V19Step approved = step("{\"status\":\"approved\",\"stage_label\":\"Emissor\","
                                      "\"name\":\"Carla Mendes\"}");
        QCOMPARE(approved.state, V19StepState::Approved);
        QCOMPARE(approved.text(), QStringLiteral("Emissor · Carla Mendes"));
        QCOMPARE(step("{\"status\":\"returned\"}").state, V19StepState::Returned);
        QCOMPARE(step("{\"status\":\"APPROVED\"}").state, V19StepState::Other);
        QCOMPARE(step("{}").state, V19StepState::Other);
    }

    void monthPage()
    {
        const InvoicesPage page =
            InvoicesPage::fromJson(kFixtureJson("management/invoices_month.json").as_object());
        QCOMPARE(page.ym, QStringLiteral("2024-12"));
        QCOMPARE(page.mineTitle, QStringLiteral("Aguardando o seu carimbo"));
        QCOMPARE(page.mine.size(), 2);
        QCOMPARE(page.mine[0].subtitle, QStringLiteral("NF-111 · 2024-12"));
        QCOMPARE(page.mine[1].id, 121); // numeric text
        QCOMPARE(page.mine[1].subtitle, QStringLiteral("NF-121"));
        QCOMPARE(page.items.size(), 4);
        // revision 2, 0, absent, "x"
        const QStringList subtitles = {page.items[0].subtitle, page.items[1].subtitle,
                                       page.items[2].subtitle, page.items[3].subtitle};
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
        QCOMPARE(page.items.size(), 1);
        QCOMPARE(page.items[0].id, 0);
        QVERIFY(page.items[0].client.isEmpty());
        QCOMPARE(page.items[0].subtitle, QStringLiteral("12 (rev 1)"));
        QVERIFY(page.items[0].statusLabel.isEmpty());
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
        QCOMPARE(page.dueDate, QStringLiteral("   "));
        QCOMPARE(page.steps.size(), 4);
        QCOMPARE(page.steps[1].text(), QStringLiteral("Diretor"));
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
        QTest::addColumn<QByteArray>("invoice");
        QTest::addColumn<QByteArray>("approvalId"); // "" for none
        QTest::addColumn<QString>("adjustment");
        QTest::addColumn<bool>("decide");
        QTest::newRow("both") << QByteArray("\"adjustment\":\"-¥6,000\",\"adjustment_note\":"
                                            "\"Frete\"")
                              << QByteArray("5") << "-¥6,000 · Frete" << true;
        QTest::newRow("note alone") << QByteArray("\"adjustment_note\":\"Frete\"")
                                    << QByteArray("\"5\"") << "Frete" << true;
        QTest::newRow("neither, id absent")
            << QByteArray("\"adjustment\":\"\"") << QByteArray() << "" << false;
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
        QCOMPARE(kjson::serialize(decision.toJson()),
                 QByteArray("{\"action\":\"return\",\"approval_id\":5,\"id\":7,"
                            "\"comment\":\"a\\nb\"}"));
        decision.approve = true;
        decision.comment.clear();
        QCOMPARE(
            kjson::serialize(decision.toJson()),
            QByteArray("{\"action\":\"approve\",\"approval_id\":5,\"id\":7,\"comment\":\"\"}"));
    }
};

QTEST_MAIN(TstV19Values)
#include "tst_v19_values.moc"
