/*
 * Opens the retired report through the navigator, once by route and once by web address, and
 * expects the same notice screen both times, titled in the session's language. It then presses the
 * notice's button and checks the request that reaches the scripted server. Each row builds its own
 * environment, so no window or recorded request carries over.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "nav/nav.h"
#include "screens/monthly_report/disabled_monthly_pl_screen.h"
#include "ui/kit/kit_label.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

/// The notice of the retired monthly profit-and-loss report.
class TstDisabledMonthlyPl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theOldEntriesShowTheNoticeInTheSessionsLanguage_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        // Each row fills either the route or the address and leaves the other blank. The address
        // has a slash after its .php name and must still lead to the notice.
        QTest::newRow("route with a record, jp") << QByteArray("jp") << "monthly_pl:12"
                                                 << "" << QStringLiteral("月次収支レポート");
        QTest::newRow("old web page, vi")
            << QByteArray("vi") << ""
            << "https://acme.brisel.test/modules/reports/relatorio_mensal_pl.php/"
            << QStringLiteral("Báo cáo thu chi hàng tháng");
    }
    void theOldEntriesShowTheNoticeInTheSessionsLanguage()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QString, route);
        QFETCH(QString, url);
        QFETCH(QString, title);
        KScreenTestEnv env(QSize(420, 860), {}, lang.constData());
        const QString report = QStringLiteral("/api/mobile/brisel/v1/monthly_report_page.php");
        // The answer is scripted before anything opens, so it is ready when the button asks for
        // the report.
        env.server->on("GET", report, KScript::json(200, "{\"month\":\"2025-03\"}"));
        KOpenParams params;
        params.webUrl = url;
        // Opening is not awaited here; the wait below polls the window until the notice turns up.
        kDetach(KNav::instance().open(route, std::move(params)), QStringLiteral("test"));
        DisabledMonthlyPlScreen *notice = nullptr;
        QVERIFY(kWaitFor([&] {
            return (notice = env.window->findChild<DisabledMonthlyPlScreen *>()) != nullptr;
        }));
        QCOMPARE(notice->objectName(), QStringLiteral("monthly-pl-disabled"));
        QStringList texts;
        for (QLabel *label : notice->findChildren<QLabel *>())
            texts << label->text();
        // The title may sit in any label of the notice, and a failure prints all the texts that
        // were found.
        QVERIFY2(texts.contains(title), qPrintable(texts.join(u'|')));
        // Its button opens the report on the month the server picks.
        notice->findChild<QAbstractButton *>(QStringLiteral("monthly-pl-disabled-open"))->click();
        // Waiting for a non-empty list also guards the call to first below. The empty query shows
        // that neither a month nor the record 12 from the old route is passed on.
        QVERIFY(kWaitFor([&] { return !env.server->requestsTo(report).isEmpty(); }));
        QCOMPARE(KScreenTestEnv::ownQuery(env.server->requestsTo(report).first()), QString());
    }
};

QTEST_MAIN(TstDisabledMonthlyPl)
#include "tst_disabled_monthly_pl.moc"
