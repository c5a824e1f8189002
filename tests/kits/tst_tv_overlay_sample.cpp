// The overlay feed of the sample workspace: its answer in the four TV languages, its stream
// token, and live events reaching the controller's cards through the stream.
#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "core/api.h"
#include "core/config.h"
#include "core/http_transport.h"
#include "kits/tv_overlays/model/endpoints.h"
#include "kits/tv_overlays/tv_overlays.h"

#include <QTest>

namespace {

/// The overlay source of these tests: the feed through the API client, as a host makes it.
class SampleOverlaySource final : public TvOverlaySource {
public:
    // The screen's language is sent for both the cards and the clock. The extra entries are
    // written last, so an entry with the same key replaces the value set here.
    QCoro::Task<kjson::Object> feed(QString screen, QString lang, TvOverlayQuery extra) override
    {
        kjson::Object query;
        query["screen"] = kjson::jstr(screen);
        query["tv_lang"] = kjson::jstr(lang);
        query["clock_lang"] = kjson::jstr(lang);
        for (const auto &[key, value] : extra)
            query[key.toStdString()] = kjson::jstr(value);
        QCoro::Task<kjson::Object> asked =
            KApi::instance().get(area::tv_overlays::endpoints::kTvOverlays.url(), query);
        kjson::Object answer = co_await std::move(asked);
        co_return answer;
    }
    // The controller in these tests gets no player, so there is no download that would need
    // headers.
    [[nodiscard]] KMediaHeaders headers() const override { return {}; }
    // An address that already starts with "http" is returned as it is. Otherwise the leading
    // slashes are removed and one is put back, so "a.jpg", "/a.jpg" and "//a.jpg" all give the
    // base URL followed by "/a.jpg".
    [[nodiscard]] QString absolute(const QString &path) const override
    {
        if (path.startsWith(u"http"))
            return path;
        QString rest = path;
        while (rest.startsWith(u'/'))
            rest.remove(0, 1);
        return KConfig::baseUrl() + u'/' + rest;
    }
    // Returns an empty address, so this source offers no voices. The test of the voices uses
    // BriselOverlaySource instead.
    [[nodiscard]] QString punchAudio(const QString &, const QString &,
                                     const QString &) const override
    {
        return {};
    }
};

} // namespace

// Checks the overlay feed end to end against the sample server, in three layers: the content of
// one answer, events that travel over the stream into a controller's cards, and the sound files
// that the rules and phrases lead to. There is no manual clock here, so the live test waits for
// conditions with kWaitFor instead of moving time.
class TstTvOverlaySample : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
        m_sample = kSampleWorkspace();
        // A failed check in init() keeps the test function from running, so the tests can use
        // m_sample without testing it again.
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        m_env.reset();
        m_sample.reset();
    }

    // The texts are compared letter by letter, so a change of wording in the sample has to be
    // repeated here. One text comes from the punch copy and one from the clock copy, which shows
    // that both parts follow the language.
    void theFeedInEveryTvLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("thanks");
        QTest::addColumn<QString>("sunday");
        QTest::newRow("pt") << "pt"
                            << "Obrigado pelo dia!"
                            << "domingo";
        QTest::newRow("jp") << "jp"
                            << "お疲れさまでした!"
                            << "日曜日";
        QTest::newRow("en") << "en"
                            << "Thanks for today!"
                            << "Sunday";
        QTest::newRow("tl") << "tl"
                            << "Salamat sa araw na ito!"
                            << "Linggo";
    }
    void theFeedInEveryTvLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, thanks);
        QFETCH(QString, sunday);
        SampleOverlaySource source;
        // The "rt" entry marks the request of a screen that is opening. The stream token checked
        // further down belongs to this kind of answer.
        const kjson::Object answer = kAwait(
            source.feed(QStringLiteral("sales_design_tv"), lang, {{QStringLiteral("rt"), "1"}}));
        const kjson::Object rules = kjson::object(answer, "rules");
        for (const char *kind : {"punch", "material", "process"})
            QVERIFY(kjson::isTrue(kjson::at(rules, kind)));
        QCOMPARE(kjson::integer(answer, "poll_ms"), 15000);
        const kjson::Object clock = kjson::object(answer, "clock");
        QCOMPARE(kjson::integer(clock, "every_s"), 120);
        QCOMPARE(kjson::integer(clock, "show_s"), 6);
        QVERIFY(kjson::integer(clock, "now_ms") > 0);
        const kjson::Object clockCopy = kjson::object(clock, "copy");
        QCOMPARE(kjson::strings(kjson::at(clockCopy, "months")).size(), 12);
        // The list of weekdays starts with Sunday. value(0) gives an empty string for an empty
        // list, so a missing list fails the comparison instead of reading out of range.
        QCOMPARE(kjson::strings(kjson::at(clockCopy, "weekdays")).value(0), sunday);
        QVERIFY(!kjson::str(kjson::object(answer, "rt"), "token").isEmpty());
        const kjson::Object punch = kjson::object(answer, "punch");
        const kjson::Object copy = kjson::object(punch, "copy");
        QCOMPARE(kjson::str(copy, "thanks"), thanks);
        const kjson::Object phrases = kjson::object(copy, "phrases");
        // These are the four phrases that the punch previews cycle through, so each needs a text
        // in every language.
        for (const char *phrase : {"ontime", "early", "out_overtime", "interval_return"})
            QVERIFY(!kjson::str(phrases, phrase).isEmpty());
        QVERIFY(!kjson::str(kjson::object(kjson::object(answer, "material"), "copy"), "recent")
                     .isEmpty());
        QCOMPARE(kjson::objects(kjson::object(answer, "process"), "catalog").size(), 5);
        // A screen that just opened starts from now: cursors, no events.
        QVERIFY(kjson::objects(punch, "events").isEmpty());
    }

    void liveEventsReachTheCards()
    {
        // Shortens the sample's event interval to 600 ms. It is set before the screen opens, so
        // that it already holds when the stream starts.
        m_sample->state().insert(QStringLiteral("tv_overlays/every_ms"), 600);
        // The empty factory leaves the controller without a player, so the cards keep the display
        // time that their text gives them.
        TvOverlayController controller(std::make_shared<SampleOverlaySource>(),
                                       TvOverlayAudioFactory());
        controller.setScreen(QStringLiteral("sales_design_tv"), QStringLiteral("pt"));
        // Waiting for the live state first makes sure that the stream is connected before the
        // cards are expected.
        QVERIFY(kWaitFor([&controller] { return controller.live().value(); }));
        // Punch, material and process in turn, each announced on the stream (further apart than
        // the 400 ms that folds stream events into one poll).
        QVERIFY(kWaitFor([&controller] { return controller.punch().value() != nullptr; }));
        const auto punch = controller.punch().value();
        QVERIFY(!punch->event->name.isEmpty());
        // The feed gives a path, and the controller completes it through absolute() of the source,
        // so the card's address has to start with the base URL.
        QVERIFY(punch->photoUrl.startsWith(KConfig::baseUrl() + "/media/uploads/people/"));
        // Process comes last in the turn, so once its badge is there the material event has
        // arrived too. Badges do not wait for the punch card, which is why this one can be seen
        // while the card is still up.
        QVERIFY(kWaitFor([&controller] { return !controller.processBadges().value().isEmpty(); }));
        const auto badge = controller.processBadges().value().constFirst();
        QVERIFY(!badge->event->processLabel.isEmpty());
        QVERIFY(!badge->event->actionLabel.isEmpty());
        QVERIFY(controller.materialQueued() >= 1); // waits behind the punch card
        // Ends the controller's work while the server and the environment still exist. Both are
        // taken down in cleanup().
        controller.dispose();
    }

    void voicesAndTheProcessSound_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<int>("status");
        for (const char *phrase :
             {"ontime", "early", "interval_return", "out_normal", "out_overtime"}) {
            QTest::newRow(phrase) << phrase << 200;
        }
        // This phrase names no voice, so the answer must be 404, even though the sample does have
        // a process sound.
        QTest::newRow("unknown phrase") << "../process" << 404;
        QTest::newRow("process sound") << "" << 200;
    }
    void voicesAndTheProcessSound()
    {
        QFETCH(QString, phrase);
        QFETCH(int, status);
        // An empty phrase asks for the process sound of the rules.
        const area::tv_overlays::BriselOverlaySource source;
        const QString url = phrase.isEmpty()
                                ? source.absolute(QStringLiteral("/assets/sounds/process.ogg"))
                                : source.punchAudio("sales_design_tv", "pt", phrase);
        KHttpRequest request;
        request.url = QUrl(url);
        // The request goes straight to the transport, not through the API client, so the
        // credentials for this address have to be added by hand.
        request.headers = KConfig::credentialHeaders(request.url);
        const KHttpResponse response = kAwait(KHttpTransport::instance().send(request));
        QCOMPARE(response.status, status);
        // The 404 row ends here, because the checks below are about a sound file.
        if (status != 200)
            return;
        QCOMPARE(response.header("content-type"), QByteArray("audio/ogg"));
        // An Ogg file begins with the page mark "OggS". The FLAC mark comes later, inside the
        // first packet, so it is searched for in the whole body instead of at the start.
        QVERIFY(response.body.startsWith("OggS"));
        QVERIFY(response.body.contains("fLaC"));
    }

    // Ties the rules to the file: the path compared here is the one that
    // voicesAndTheProcessSound() downloads, so a renamed sound has to be changed in both tests.
    void rulesNameTheProcessSound()
    {
        const kjson::Object answer = kAwait(KApi::instance().get(
            area::tv_overlays::endpoints::kTvOverlays.url(), {{"screen", "sales_design_tv"}}));
        // The result points into the answer, so the answer is held in a local variable for as long
        // as the rules are read.
        const kjson::Object *rules = kjson::obj(kjson::at(answer, "rules"));
        QVERIFY(rules);
        QVERIFY(kjson::isTrue(kjson::at(*rules, "process_sound")));
        QCOMPARE(kjson::str(*rules, "process_sound_url"), QString("/assets/sounds/process.ogg"));
    }
};

QTEST_MAIN(TstTvOverlaySample)
#include "tst_tv_overlay_sample.moc"
