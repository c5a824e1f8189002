// The sample company's AI office: the answers of every call in each office language, the
// living parts (work in progress moving on, the revisioned documents, acme's refusal), and the
// office view booting over them.
#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "handlers/office.h"
#include "kits/tv_presentation/ai_office/office_view.h"
#include "screens/hosts/office_screen.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QJsonArray>
#include <QTest>

class TestSampleOffice : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    QJsonObject doc(const QString &call, const QString &lang, const QString &rev = {},
                    const QString &host = QStringLiteral("core.brisel.test")) const
    {
        return kSampleOfficeDocument(*m_sample, host, call, lang, rev);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanupTestCase()
    {
        m_sample.reset();
        m_env.reset();
    }

    void everyLanguageHasTheOfficeTexts_data()
    {
        QTest::addColumn<QString>("lang");
        for (const char *lang : {"pt", "jp", "en", "tl"})
            QTest::newRow(lang) << QString::fromLatin1(lang);
    }
    void everyLanguageHasTheOfficeTexts()
    {
        QFETCH(QString, lang);
        const QJsonObject copy = doc("layout", lang).value("copy").toObject();
        for (const char *key :
             {"loading",           "offline",         "ov3_app_offline",    "ov3_app_forbidden",
              "feed_start",        "feed_event",      "feed_arrive",        "feed_leave",
              "feed_fab_start",    "work_report",     "work_ocr",           "work_task",
              "st_recent",         "room_department", "room_clients",       "room_fab",
              "room_hub",          "ov3_upper_lobby", "ov3_upper_corridor", "ov3_room_builds",
              "ov3_map_new_rooms", "ov3_map_changed", "ov3_feed_sale",      "ov3_feed_done"}) {
            QVERIFY2(!copy.value(key).toString().isEmpty(), key);
        }
        QVERIFY(!doc("layout", lang).value("layout").toObject().value("upper").toArray().isEmpty());
        // Agents' names and departments are in the office's language.
        const QJsonObject live = doc("live", lang);
        QCOMPARE(live.value("agents").toArray().size(), 10);
        QCOMPARE(live.value("people").toArray().size(), 24);
        QVERIFY(!live.value("departments").toArray().isEmpty());
        QVERIFY(live.contains("metrics") && live.contains("ai_usage") &&
                live.contains("room_operations"));
        const QJsonObject world = doc("world", lang);
        QVERIFY(world.value("city").toObject().value("enabled").toBool());
        QVERIFY(world.contains("weather") && world.contains("factory"));
        if (lang == u"jp")
            QCOMPARE(live.value("agents").toArray().at(0).toObject().value("name").toString(),
                     QString("伝票リーダー"));
    }

    void theOfficeLives()
    {
        // Who works moves on from poll to poll.
        const QJsonArray first = doc("live", "en").value("working").toArray();
        const QJsonArray second = doc("live", "en").value("working").toArray();
        QCOMPARE(first.size(), 3);
        QVERIFY(first != second);
        const QJsonObject v3 = doc("v3", "en");
        QCOMPARE(v3.value("manifest").toObject().value("map_rev").toString(), QString("m1"));
        QCOMPARE(v3.value("manifest").toObject().value("art_rev").toString(), QString("a1"));
        QCOMPARE(v3.value("games").toObject().value("games").toArray().size(), 2);
        for (const QJsonValue &game : v3.value("games").toObject().value("games").toArray())
            QVERIFY(game.toObject().contains("version") && game.toObject().contains("players"));
        // What the furniture shows: the server's gauges, three engines (one of the assistant's,
        // one idle), the assistant's calls, two rooms' counters, and stations with a problem
        // and a pause.
        const QJsonObject live = doc("live", "en");
        for (const char *key :
             {"load_percent", "memory_percent", "disk_percent", "cron_recent", "cron_running"})
            QVERIFY2(live.value("metrics").toObject().value(key).isDouble(), key);
        const QJsonObject usage = live.value("ai_usage").toObject();
        const QJsonArray engines = usage.value("engines").toArray();
        QCOMPARE(engines.size(), 3);
        int velia = 0, idle = 0;
        for (const QJsonValue &engine : engines) {
            velia += engine.toObject().value("group").toString() == u"velia" ? 1 : 0;
            idle += engine.toObject().value("active").toBool() ? 0 : 1;
        }
        QCOMPARE(velia, 1);
        QCOMPARE(idle, 1);
        QVERIFY(usage.value("groups")
                    .toObject()
                    .value("velia")
                    .toObject()
                    .value("calls_1h")
                    .toDouble() > 0);
        const QJsonObject rooms =
            live.value("room_operations").toObject().value("rooms").toObject();
        QVERIFY(rooms.value("15").toObject().contains("tasks"));
        QVERIFY(rooms.size() >= 2);
        int problems = 0, paused = 0;
        for (const QJsonValue &process :
             doc("world", "en").value("factory").toObject().value("processes").toArray()) {
            const QJsonObject counts = process.toObject().value("counts").toObject();
            problems += counts.value("problem").toInt() > 0 ? 1 : 0;
            paused += counts.value("paused").toInt() > 0 ? 1 : 0;
        }
        QCOMPARE(problems, 1);
        QCOMPARE(paused, 1);
        QVERIFY(v3.value("fronts").toObject().value("flash").toArray().size() >= 3);
        QCOMPARE(doc("mapa", "en", "m1").value("rev").toString(), QString("m1"));
        QVERIFY(!doc("mapa", "en", "m1").value("floors").toArray().isEmpty());
        QCOMPARE(doc("arte", "en", "a1").value("rev").toString(), QString("a1"));
        QVERIFY(!doc("mapa", "en", "m2").contains("rev"));
        QVERIFY(doc("access", "en").value("allowed").toBool());
        QVERIFY(!doc("access", "en", {}, "acme.brisel.test").value("allowed").toBool());
    }

    void acmeSeesTheRefusalInItsLanguage()
    {
        OfficeV3Source source;
        AiOfficeViewInput input;
        input.source = &source;
        input.lang = QStringLiteral("pt");
        input.v3 = true;
        AiOfficeV2View view(input);
        QVERIFY(kWaitFor([&] { return !view.bootError().isEmpty(); }));
        QCOMPARE(view.bootError(), QString("Sua conta não tem acesso ao escritório de IA."));
    }

    void theTvOfficeBootsOverTheSampleCompany()
    {
        DadiAiSource source;
        AiOfficeViewInput input;
        input.source = &source;
        input.lang = QStringLiteral("ja");
        AiOfficeV2View view(input);
        QVERIFY(kWaitFor([&] { return view.clock()->running(); }, 120000));
        QVERIFY(view.bootError().isEmpty());
        QCOMPARE(int(view.sim()->agents.size()), 10);
        QCOMPARE(view.bakedKeys().size(), 34);
        QVERIFY(view.online());
        office_world::ORoom dept;
        dept.key = QStringLiteral("dept:3");
        QCOMPARE(view.roomName(dept), QString("経理"));
    }
};

QTEST_MAIN(TestSampleOffice)
#include "tst_sample_office.moc"
