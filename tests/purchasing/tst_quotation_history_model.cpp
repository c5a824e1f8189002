/*
 * Calls the functions behind the history's dates, labels and price marks directly, with no screen
 * or server. A slot ending in _data feeds its rows to the slot of the same name; the others list
 * their cases inline. Prices pass from JSON through kjson::finiteNum() into an optional number, so
 * a missing price and an unreadable one reach the marking as the same empty value.
 */
#include "core/json.h"
#include "core/json_read.h"
#include "screens/purchasing/model/quotation_history_model.h"

#include <QTest>

#include <cmath>
#include <optional>

/// The quotation history's texts, dates and comparison marks.
class TstQuotationHistoryModel : public QObject {
    Q_OBJECT
private slots:
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("dateTime");
        QTest::newRow("date and seconds") << "2024-03-05 10:20:00"
                                          << "2024/03/05"
                                          << "2024/03/05 10:20";
        QTest::newRow("T") << "2024-03-05T10:20"
                           << "2024/03/05"
                           << "2024/03/05 10:20";
        QTest::newRow("date alone") << "2024-03-05"
                                    << "2024/03/05"
                                    << "2024/03/05";
        QTest::newRow("empty") << ""
                               << "—"
                               << "—";
        // A valid date at the start is not enough: with "x" right after it, the whole text is
        // refused. Seconds are dropped, and a date alone gets no made-up time.
        QTest::newRow("other text after") << "2024-03-05x"
                                          << "—"
                                          << "—";
        QTest::newRow("not digits") << "yyyy-mm-dd"
                                    << "—"
                                    << "—";
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QString, date);
        QFETCH(QString, dateTime);
        QCOMPARE(purchasing::historyDate(text), date);
        QCOMPARE(purchasing::historyDateTime(text), dateTime);
    }

    void texts()
    {
        const kjson::Object page =
            kjson::parse("{\"t\":{\"a\":\"Alpha\",\"b\":\"\"}}")->as_object();
        QCOMPARE(kjson::label(kjson::at(page, "t"), QStringLiteral("a")), QStringLiteral("Alpha"));
        // An empty text falls back to the key, as do a missing entry and a missing table below.
        QCOMPARE(kjson::label(kjson::at(page, "t"), QStringLiteral("b")), QStringLiteral("b"));
        QCOMPARE(kjson::label(kjson::at(page, "t"), QStringLiteral("c")), QStringLiteral("c"));
        QCOMPARE(kjson::label(kjson::at(kjson::Object(), "t"), QStringLiteral("c")),
                 QStringLiteral("c"));
    }

    // Prices are held against a lowest of 100. 100.004 still counts as equal and 100.005 does not,
    // and a single request is never marked, as there is nothing to compare it with.
    void lowestPrices_data()
    {
        QTest::addColumn<QByteArray>("price");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("marked");
        QTest::newRow("equal") << QByteArray("100") << 2 << true;
        QTest::newRow("within") << QByteArray("100.004") << 2 << true;
        QTest::newRow("at the edge") << QByteArray("100.005") << 2 << false;
        QTest::newRow("text") << QByteArray("\"100\"") << 3 << true;
        QTest::newRow("one request") << QByteArray("100") << 1 << false;
        QTest::newRow("no price") << QByteArray("null") << 2 << false;
        QTest::newRow("unreadable") << QByteArray("\"abc\"") << 2 << false;
    }
    void lowestPrices()
    {
        QFETCH(QByteArray, price);
        QFETCH(int, requests);
        QFETCH(bool, marked);
        const kjson::Value value = *kjson::parse(price);
        QCOMPARE(purchasing::historyLowestPrice(kjson::finiteNum(&value), 100.0, requests), marked);
        // Without a known lowest price nothing is marked, even with two requests.
        QVERIFY(!purchasing::historyLowestPrice(100.0, std::nullopt, 2));
    }

    // The page's prices and totals read with the core reader of finite numbers as they read
    // with the page's own rule (none for missing or null, a JSON number as it is, else the
    // text trimmed as a finite number): every kind of value, at and past the limits.
    void pricesReadAsThePageRuleRead()
    {
        // The rule to compare with. The order matters: null ends first, a JSON number is returned
        // untouched, and what is left is parsed as trimmed text, so " 12.5 " gives 12.5.
        const auto own = [](const kjson::Value *value) -> std::optional<double> {
            if (!value || value->is_null())
                return std::nullopt;
            if (const std::optional<double> n = kjson::number(value))
                return n;
            bool ok = false;
            const double parsed = kjson::trimmed(value).toDouble(&ok);
            if (!ok || !std::isfinite(parsed))
                return std::nullopt;
            return parsed;
        };
        const kjson::Value values = *kjson::parse(
            R"([100,-2.5,"100"," 12.5 ","abc","",null,true,false,[1],{"a":1},1e400,"1e400",)"
            R"("-inf","nan",18446744073709551615,-9223372036854775808,"0x10","1,5","1e3"])");
        for (const kjson::Value &value : values.as_array())
            QCOMPARE(kjson::finiteNum(&value), own(&value));
        // A null pointer stands for a missing member, which no element of the array above can
        // express.
        QCOMPARE(kjson::finiteNum(nullptr), own(nullptr));
    }

    // A total is marked when it belongs to the best id and there is more than one request; without
    // a best id, none is.
    void bestTotal()
    {
        const std::optional<qint64> best = 17;
        QVERIFY(purchasing::historyBestTotal(best, 17, 2));
        QVERIFY(!purchasing::historyBestTotal(best, 18, 2));
        QVERIFY(!purchasing::historyBestTotal(best, 17, 1));
        QVERIFY(!purchasing::historyBestTotal(std::nullopt, 17, 3));
    }
};

QTEST_MAIN(TstQuotationHistoryModel)
#include "tst_quotation_history_model.moc"
