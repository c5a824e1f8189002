// The sample company's AI office: the answers of every call in each office language, the
// living parts (work in progress moving on, the revisioned documents, acme's refusal), and the
// office view booting over them.
#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "core/media_cache.h"
#include "handlers/office.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office.h"
#include "screens/hosts/office_screen.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QJsonArray>
#include <QTest>

/// A JSON object text as an object.
kjson::Object jsonObject(const char *text)
{
    // The parse result is dereferenced without a check, so the text has to be valid JSON with an
    // object at its root. The callers here pass literals.
    return kjson::parse(QByteArray(text))->as_object();
}

// Questions reach the sample in two ways. doc() asks it directly for a named host, while
// OfficeV3Source and the views go the way the application does. The slots share one sample and run
// in the order they are declared, so what one of them saves is still there for the next.
class TestSampleOffice : public QObject {
    Q_OBJECT
private:
    // Declared before the sample, so that even without cleanupTestCase the sample would be
    // destroyed first.
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // The host defaults to the core company, which is let into the office. Pass acme's host to get
    // the refused side. The revision matters for the revisioned calls ("mapa", "arte") and stays
    // empty for the others.
    QJsonObject doc(const QString &call, const QString &lang, const QString &rev = {},
                    const QString &host = QStringLiteral("core.brisel.test")) const
    {
        return kSampleOfficeDocument(*m_sample, host, call, lang, rev);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The environment is made before the sample and dropped after it, so it is there for the
        // sample's whole life.
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_sample = kSampleWorkspace();
        // A failure here makes Qt Test skip the test slots, which is why they can dereference
        // m_sample without checking it again.
        QVERIFY(m_sample);
    }
    void cleanupTestCase()
    {
        // The reverse of the order in initTestCase: the sample goes while the environment still
        // exists.
        m_sample.reset();
        m_env.reset();
    }

    void everyLanguageHasTheOfficeTexts_data()
    {
        QTest::addColumn<QString>("lang");
        // The language code is both the row's name and its data, so a failure names the language.
        // These are the codes the sample's calls take: Japanese is "jp" here, though the TV view
        // further down is given "ja".
        for (const char *lang : {"pt", "jp", "en", "tl"})
            QTest::newRow(lang) << QString::fromLatin1(lang);
    }
    void everyLanguageHasTheOfficeTexts()
    {
        QFETCH(QString, lang);
        const QJsonObject copy = doc("layout", lang).value("copy").toObject();
        // Plain C strings, because the same pointer looks up the text and serves as the failure
        // message.
        for (const char *key : {"loading",
                                "offline",
                                "ov3_app_offline",
                                "ov3_app_forbidden",
                                "feed_start",
                                "feed_event",
                                "feed_arrive",
                                "feed_leave",
                                "feed_fab_start",
                                "work_report",
                                "work_ocr",
                                "work_task",
                                "st_recent",
                                "room_department",
                                "room_clients",
                                "room_fab",
                                "room_hub",
                                "ov3_upper_lobby",
                                "ov3_upper_corridor",
                                "ov3_room_builds",
                                "ov3_map_new_rooms",
                                "ov3_map_changed",
                                "ov3_feed_sale",
                                "ov3_feed_done",
                                "ov3_tab_summary",
                                "ov3_tab_now",
                                "ov3_tab_today",
                                "ov3_tab_sales",
                                "ov3_tab_details",
                                "room_label",
                                "real_data",
                                "ov3_today_none",
                                "ov3_table",
                                "roomnote_server",
                                "ov3_push_title",
                                "ov3_push_enable",
                                "ov3_push_t_7",
                                "ov3_push_save",
                                "ov3_push_saved",
                                "ov3_push_err",
                                "ov3_push_blocked",
                                "ov3_push_quiet",
                                "ov3_push_t_sale",
                                "ov3_chat_write",
                                "ov3_chat_thread_empty",
                                "ov3_chat_unavailable",
                                "ov3_chat_send_note",
                                "ov3_chat_dismiss",
                                "ov3_chat_st_running",
                                "ov3_chat_pending",
                                "ov3_chat_delivered",
                                "ov3_p_online"}) {
            // A missing key reads as an undefined value and then as an empty string, so an absent
            // text, an empty one and one that is not a string all fail here under their key.
            QVERIFY2(!copy.value(key).toString().isEmpty(), key);
        }
        QVERIFY(!doc("layout", lang).value("layout").toObject().value("upper").toArray().isEmpty());
        // Agents' names and departments are in the office's language.
        const QJsonObject live = doc("live", lang);
        // Exact counts tie the test to the sample's data: adding an agent means changing this
        // number and the one in the TV office test, which expects the same ten in its simulation.
        QCOMPARE(live.value("agents").toArray().size(), 10);
        QCOMPARE(live.value("people").toArray().size(), 24);
        QVERIFY(!live.value("departments").toArray().isEmpty());
        // Only presence is checked here. The contents of these parts are tested once, in English,
        // by theOfficeLives.
        QVERIFY(live.contains("metrics") && live.contains("ai_usage") &&
                live.contains("room_operations"));
        const QJsonObject world = doc("world", lang);
        QVERIFY(world.value("city").toObject().value("enabled").toBool());
        QVERIFY(world.contains("weather") && world.contains("factory"));
        // The checks above would also pass with texts in the wrong language, so one name is
        // compared in full for Japanese.
        if (lang == u"jp")
            QCOMPARE(live.value("agents").toArray().at(0).toObject().value("name").toString(),
                     QString("伝票リーダー"));
    }

    void theOfficeLives()
    {
        // Who works moves on from poll to poll.
        const QJsonArray first = doc("live", "en").value("working").toArray();
        // Asked again at once, with no wait between. The same three workers in the same order
        // would make the arrays equal and fail the test.
        const QJsonArray second = doc("live", "en").value("working").toArray();
        QCOMPARE(first.size(), 3);
        QVERIFY(first != second);
        // The manifest names the current revisions, "m1" for the map and "a1" for the art. The
        // requests for "mapa" and "arte" at the end of this slot use the same two, so they have to
        // change together.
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
        // The usage part is read from this one answer, so the engines and the group's calls below
        // belong to the same poll.
        const QJsonObject usage = live.value("ai_usage").toObject();
        const QJsonArray engines = usage.value("engines").toArray();
        QCOMPARE(engines.size(), 3);
        // Each engine adds 1 or 0 to both counters independently. An engine without "active" reads
        // as false and counts as idle, so the flag has to be sent for the working ones.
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
        // Rooms are keyed by their number written as text, hence "15" and not 15.
        const QJsonObject rooms =
            live.value("room_operations").toObject().value("rooms").toObject();
        QVERIFY(rooms.value("15").toObject().contains("tasks"));
        QVERIFY(rooms.size() >= 2);
        // These count stations, not cases: a process with three problems adds 1, the same as a
        // process with one.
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
        // Asking for the current revision gives a document that repeats it in "rev", together with
        // its floors.
        QCOMPARE(doc("mapa", "en", "m1").value("rev").toString(), QString("m1"));
        QVERIFY(!doc("mapa", "en", "m1").value("floors").toArray().isEmpty());
        QCOMPARE(doc("arte", "en", "a1").value("rev").toString(), QString("a1"));
        // For a revision the sample does not have, the answer comes without "rev", which is how a
        // caller can tell it from a real map.
        QVERIFY(!doc("mapa", "en", "m2").contains("rev"));
        QVERIFY(doc("access", "en").value("allowed").toBool());
        // The same call for another host: the answer depends on the company asked for, not on the
        // language.
        QVERIFY(!doc("access", "en", {}, "acme.brisel.test").value("allowed").toBool());
    }

    // The steps build on each other. Defaults are read before anything is saved, the thread is
    // counted before a message is posted, and the proposal is confirmed after the turn has ended.
    // Moving a block changes the counts that follow it.
    void pushTalkAndChatKeepTheirState()
    {
        // The source is given no host. Its calls land on acme, as the state keys below show, while
        // doc() keeps asking the core company.
        OfficeV3Source source;
        // Waits for the answer, so each call has finished before the next line runs. The extra
        // object carries what a call needs besides its name and language, such as the thread.
        auto get = [&](const char *call, kjson::Object extra = {}) {
            return kAwait(source.get("office", call, "en", extra));
        };
        QCOMPARE(doc("access", "en").value("talk_version").toInt(), 2);

        // Push preferences: the defaults, then what the company saved.
        const kjson::Object push = get("push");
        // Four named types and the numbered weekly summary, off by default.
        QCOMPARE(kjson::arr(kjson::at(push, "types"))->size(), std::size_t(5));
        // The last entry is a number where the other types are names. In "defaults" the same type
        // is found under the text "7", since JSON keys are strings.
        QCOMPARE(kjson::integer(&kjson::arr(kjson::at(push, "types"))->at(4)), 7);
        QVERIFY(!kjson::isTrue(kjson::at(kjson::object(kjson::at(push, "defaults")), "7")));
        QCOMPARE(kjson::integer(kjson::at(
                     kjson::object(kjson::at(kjson::object(kjson::at(push, "prefs")), "quiet")),
                     "from")),
                 22);
        // Each value differs from what the checks expect as default: "enabled" is turned off and
        // the quiet hours start at 1 instead of 22. An answer that still held the defaults could
        // not pass as saved.
        const kjson::Object prefs = jsonObject(
            (R"({"enabled":false,"types":{"sale":true},"quiet":{"on":false,"from":1,"to":2}})"));
        const kjson::Object saved = kAwait(source.post("push", "en", prefs));
        // (The sample's documents keep their keys sorted.)
        auto same = [](const kjson::Value *a, const kjson::Object &b) {
            // Both sides are written out and read again as Qt JSON, whose objects compare equal
            // whatever the order of their keys. A null pointer, from an answer without "prefs",
            // gives false.
            return a && QJsonDocument::fromJson(kjson::serialize(*a)) ==
                            QJsonDocument::fromJson(kjson::serialize(b));
        };
        // Checked in the post's own answer and then in a new request, to tell an echo from
        // something kept.
        QVERIFY(same(kjson::at(saved, "prefs"), prefs));
        QVERIFY(same(kjson::at(get("push"), "prefs"), prefs));
        // Saving preferences must not take the list of types out of the answer.
        QVERIFY(kjson::at(get("push"), "types"));
        // Another company keeps its own.
        QCOMPARE(kSampleOfficeLive(*m_sample, "core.brisel.test", "push", "en", {})
                     ->value("prefs")
                     .toObject()
                     .value("enabled")
                     .toBool(),
                 true);

        // An agent's thread: files, an open proposal; a post starts a turn that ends 3 s on.
        kjson::Object thread;
        thread["thread"] = "agent:901";
        kjson::Object talk = get("talk", thread);
        QCOMPARE(kjson::str(kjson::at(kjson::object(kjson::at(talk, "subject")), "name")),
                 QString("Invoice reader"));
        QList<kjson::Object> messages = kjson::objects(kjson::at(talk, "messages"));
        // The starting thread has three messages: the second holds two files and the third the
        // open proposal. The positions are used again after the post, which adds its messages
        // behind them.
        QCOMPARE(messages.size(), 3);
        QCOMPARE(kjson::objects(kjson::at(messages.at(1), "files")).size(), 2);
        QCOMPARE(
            kjson::str(kjson::at(kjson::object(kjson::at(messages.at(2), "proposal")), "status")),
            QString("open"));
        QVERIFY(
            kjson::isTrue(kjson::at(kjson::object(kjson::at(talk, "capabilities")), "can_talk")));
        const kjson::Object said = kAwait(source.post(
            "talk", "en",
            jsonObject(
                (R"({"op":"talk","thread":"agent:901","lang":"en","text":"oi","nonce":"00"})"))));
        QCOMPARE(kjson::str(kjson::at(kjson::object(kjson::at(said, "turn")), "state")),
                 QString("running"));
        // Asked anew, the thread still says running, so the state comes from what the sample kept
        // and not only from the post's answer.
        talk = get("talk", thread);
        QCOMPARE(kjson::str(kjson::at(kjson::object(kjson::at(talk, "turn")), "state")),
                 QString("running"));
        QCOMPARE(kjson::str(kjson::at(kjson::objects(kjson::at(talk, "messages")).last(), "text")),
                 QString("oi"));
        // Three seconds later (the post's time moved back): done, with the agent's answer.
        const QString key = QStringLiteral("office.talk.acme.brisel.test|agent:901");
        // toList() and toMap() give copies. The changed map has to go back into the list and the
        // list back into the state, or the sample would still see the old time.
        QVariantList posts = m_sample->state().value(key).toList();
        QVariantMap post = posts.first().toMap();
        // The time is in milliseconds. A post made at 50000 becomes one made at 47000, so the turn
        // has reached its three seconds without the test waiting.
        post.insert("at", post.value("at").toLongLong() - 3000);
        posts[0] = post;
        m_sample->state().insert(key, posts);
        talk = get("talk", thread);
        QCOMPARE(kjson::str(kjson::at(kjson::object(kjson::at(talk, "turn")), "state")),
                 QString("done"));
        messages = kjson::objects(kjson::at(talk, "messages"));
        // Three messages from the start, the posted "oi" and the agent's answer make five.
        QCOMPARE(messages.size(), 5);
        // The last message is now the answer, and it repeats the posted text.
        QVERIFY(kjson::str(kjson::at(messages.last(), "text")).contains("oi"));
        // The answer to the confirmation is not looked at; the thread is read again below to see
        // that the proposal's status was kept.
        kAwait(source.post(
            "talk", "en",
            jsonObject((R"({"op":"confirm","message_id":12,"mode":"note","lang":"en"})"))));
        messages = kjson::objects(kjson::at(get("talk", thread), "messages"));
        QCOMPARE(
            kjson::str(kjson::at(kjson::object(kjson::at(messages.at(2), "proposal")), "status")),
            QString("confirmed"));

        // A task's notes: a receipt, pending and then delivered.
        const kjson::Object noted = kAwait(source.post(
            "chat", "en",
            jsonObject(
                (R"({"op":"note","key":"T-9","lang":"en","text":"check it","nonce":"01"})"))));
        QCOMPARE(kjson::str(kjson::at(noted, "receipt")), QString("r1"));
        // The receipt goes along with the task's key, so the answer tells how that one note is
        // doing beside the task's messages.
        kjson::Object task;
        task["key"] = "T-9";
        task["receipt"] = "r1";
        kjson::Object chat = get("chat", task);
        QCOMPARE(
            kjson::strings(kjson::at(kjson::object(kjson::at(chat, "agent")), "messages")).last(),
            QString("check it"));
        QCOMPARE(kjson::str(kjson::at(kjson::object(kjson::at(chat, "receipt")), "status")),
                 QString("pending"));
        const QString notes = QStringLiteral("office.notes.acme.brisel.test|T-9");
        QVariantList list = m_sample->state().value(notes).toList();
        QVariantMap note = list.first().toMap();
        // The same shift as for the talk: three seconds back, written through copies into the
        // state, turns pending into delivered.
        note.insert("at", note.value("at").toLongLong() - 3000);
        list[0] = note;
        m_sample->state().insert(notes, list);
        chat = get("chat", task);
        QCOMPARE(kjson::str(kjson::at(kjson::object(kjson::at(chat, "receipt")), "status")),
                 QString("delivered"));
    }

    void badgesAndPhotos()
    {
        for (const char *file :
             {"brisel", "fenlo", "zvr", "velchat", "sulmo", "pradel", "velmail", "brisel-home"}) {
            // The address is on acme's host and has to load through the application's own image
            // loader, not just exist among the sample's files.
            const KCachedImage badge(QStringLiteral("https://acme.brisel.test/assets/"
                                                    "velmar-app-badges/icons/%1.png")
                                         .arg(QLatin1String(file)),
                                     {});
            const QImage image = kAwait(badge.load());
            QVERIFY2(!image.isNull(), file);
        }
        bool failed = false;
        try {
            kAwait(KCachedImage(QStringLiteral("https://acme.brisel.test/assets/velmar-app-badges/"
                                               "icons/brisel_home.png"),
                                {})
                       .load());
        } catch (const KImageError &) {
            // Only a KImageError counts as the expected failure. A load that succeeds leaves the
            // flag false.
            failed = true;
        }
        QVERIFY(failed);
        const QJsonObject avatars = doc("world", "pt").value("avatars").toObject();
        // The loop below would pass over an empty object without checking anything, so there has
        // to be at least one photo.
        QVERIFY(!avatars.isEmpty());
        for (const QJsonValue &photo : avatars)
            QVERIFY(photo.toString().startsWith("/media/uploads/people/"));
        QVERIFY(!doc("world", "en").value("city").toObject().value("copy").toObject().isEmpty());
    }

    void acmeSeesTheRefusalInItsLanguage()
    {
        // Declared before the view, which gets a pointer to it, so the source is destroyed after
        // the view.
        OfficeV3Source source;
        AiOfficeViewInput input;
        input.source = &source;
        input.lang = QStringLiteral("pt");
        input.v3 = true;
        AiOfficeV2View view(input);
        // The boot runs while events are processed, so the refusal is waited for. The text is then
        // compared in full, in Portuguese.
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
        // The running clock is taken as the end of the boot. The limit is two minutes, as booting
        // also bakes the pictures counted below.
        QVERIFY(kWaitFor([&] { return view.clock()->running(); }, 120000));
        QVERIFY(view.bootError().isEmpty());
        // size() is cast because QCOMPARE wants both sides to be of the same type.
        QCOMPARE(int(view.sim()->agents.size()), 10);
        QCOMPARE(view.bakedKeys().size(), 34);
        QVERIFY(view.online());
        office_world::ORoom dept;
        // A room with nothing but its key is enough: the name comes from the view's data for
        // "dept:3", in the view's language.
        dept.key = QStringLiteral("dept:3");
        QCOMPARE(view.roomName(dept), QString("経理"));
    }
};

QTEST_MAIN(TestSampleOffice)
#include "tst_sample_office.moc"
