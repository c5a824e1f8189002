#include "json_fixture.h"
#include "test_support.h"

#include "screens/menus/model/rail_parts.h"

#include <QTest>

namespace {

/// A profile part in one line: failed or not, then name, romaji, position, photo and badge.
QString describe(const KRailProfile &p)
{
    return QStringList{p.failed ? QStringLiteral("failed") : QStringLiteral("ok"),
                       p.name,
                       p.romaji,
                       p.position,
                       p.photo,
                       p.badge}
        .join(u',');
}

/// A marketplace part in one line: failed, core, address, billing status, plan, next due day,
/// then per module key, label, icon, category, price and the flags (p in the plan, l lifetime).
QString describe(const KRailMarket &m)
{
    QStringList parts{m.failed ? QStringLiteral("failed") : QStringLiteral("ok"),
                      m.core ? QStringLiteral("core") : QStringLiteral("client"),
                      m.url,
                      m.billingStatus,
                      m.plan,
                      m.nextDueOn};
    for (const KRailMarketModule &module : m.modules)
        parts << QStringList{module.key,
                             module.label,
                             module.icon,
                             module.category,
                             module.price,
                             QString(module.inPlan ? QStringLiteral("p") : QString()) +
                                 (module.lifetime ? QStringLiteral("l") : QString())}
                     .join(u'/');
    return parts.join(u',');
}

} // namespace

/// The rail's profile and marketplace parts read their answers once, without a widget: a
/// marketplace answer that is not `ok` fails, everything else reads as empty texts.
class TstRailParts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheProfile_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full profile")
            << QByteArray(R"({"name":"Ana Lima","romaji":"Ana","position":"Manager",
                "photo":"/p/ana.png","badge":"data:image/png;base64,AA=="})")
            << QStringLiteral("ok,Ana Lima,Ana,Manager,/p/ana.png,data:image/png;base64,AA==");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"name":7,"romaji":null,"position":["x"],"photo":{},"badge":true})")
            << QStringLiteral("ok,7,,,,true");
        QTest::newRow("a broken answer")
            << QByteArray(R"({"name":"Ana")") << QStringLiteral("ok,,,,,");
    }
    void readsTheProfile()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(KRailProfile::fromJson(answerOf(json))), expected);
        QCOMPARE(describe(KRailProfile::failure()), QStringLiteral("failed,,,,,"));
    }

    void readsTheMarket_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a client's modules")
            << QByteArray(R"({"ok":true,"url":"/market","account":{"billing_status":"PAST_DUE",
                "plan":"Pro","next_due_on":"2027-01-10"},"modules":[{"key":"stock","label":"Stock",
                "icon":"box","category":"Ops","price":"R$ 10","in_plan":true},
                {"key":"tv","cycle":"one_time"},{"key":"free","is_free":true,"in_plan":1},"x"]})")
            << QStringLiteral(
                   "ok,client,/market,past_due,Pro,2027-01-10,stock/Stock/box/Ops/R$ 10/p,"
                   "tv/////l,free/////p");
        QTest::newRow("the maker's own workspace")
            << QByteArray(R"({"ok":true,"core":true,"account":[1],"modules":{"key":"x"}})")
            << QStringLiteral("ok,core,,,,");
        QTest::newRow("not ok") << QByteArray(R"({"ok":1,"core":true})")
                                << QStringLiteral("failed,client,,,,");
        QTest::newRow("a broken answer")
            << QByteArray(R"({"ok":true,)") << QStringLiteral("failed,client,,,,");
    }
    void readsTheMarket()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(KRailMarket::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstRailParts)
#include "tst_rail_parts.moc"
