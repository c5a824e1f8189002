/*
 * Exercises the request roadmap client, its JSON readers, the tag chip, the detail sheet and the
 * step bar against a scripted local HTTP server. Before each test, init builds a new environment,
 * sets the session language and empties the client's cache, because the client is a singleton that
 * outlives m_env. A test then scripts answers for kPath, awaits the client or clicks a widget, and
 * checks the outcome, often together with the requests the server recorded. Tags, copy texts and
 * details all come from that one path, so handlers that serve more than one of them look at the
 * parte parameter.
 */
#include "../work_orders/wo_test_env.h"

#include "screens/reports/model/request_roadmap.h"
#include "screens/reports/request_tags.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/v1/request_roadmap.php");

// Builds a tags answer from the ids: 5 and 7 give a by_id map with the entries k5 and k7, each
// holding its numeric id and the lower-case kind "fix".
KScript tagsOf(const QList<qint64> &ids)
{
    QByteArray body = R"({"by_id":{)";
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QByteArray id = QByteArray::number(ids[i]);
        body += (i ? "," : "") + ("\"k" + id + "\":{\"id\":" + id + ",\"kind\":\"fix\"}");
    }
    return KScript::json(200, body + "}}");
}

// The odd values here feed separate checks: pct lies above 100, requested_at is text, the second
// step has no time, and the bare "x" is no object, so six timeline entries leave five steps.
const QByteArray kDetail =
    R"({"item":{"id":7,"kind":"upgrade","kind_label":"Upgrade","stage":"build","label":"In development",)"
    R"("pct":140,"product":"Sheets","requester":{"name":"Bruno"},"title":"Export from the phone",)"
    R"("requested_at":"1765155600","timeline":[)"
    R"({"step":"request","label":"Requested","state":"done","at":1765155600},)"
    R"({"step":"review","label":"Reviewed","state":"done"},)"
    R"({"step":"build","label":"Building","state":"current"},)"
    R"({"step":"test","label":"Testing","state":"pending"},"x",)"
    R"({"step":"live","label":"Live","state":"pending"}]}})";

// The tag a chip or sheet holds before anything is loaded. Its label and pct differ from those in
// kDetail, which lets a test tell the given tag from the loaded one. The literal must stay a valid
// tag, because both results are dereferenced directly.
KRequestTag tag7()
{
    return *KRequestTag::fromJson(*kjson::parse(
        R"({"id":7,"kind":"UPGRADE","kind_label":"Upgrade","stage":"build","label":"Em obra","pct":-5,"requester":{"name":"Bruno"}})"));
}

} // namespace

class TstRequestRoadmap : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WorkOrderTestEnv> m_env;

    // Gives one entry per recorded request, in the server's order, so the list's size is the
    // number of chunks sent.
    QStringList idsSent() const
    {
        QStringList out;
        for (const auto &r : m_env->server->requestsTo(kPath))
            out << r.queryValue("ids");
        return out;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<WorkOrderTestEnv>();
        // The session speaks zh while the tests expect rr_lang=en, so the parameter cannot pass by
        // simply echoing the session language.
        kAwait(KSession::instance().setLang("zh"));
        KRequestRoadmap::instance().clearCache();
    }
    void cleanup() { m_env.reset(); }

    void tagsAreAskedOncePerChunk()
    {
        // Answers with exactly the ids asked for, so the keys that come back mirror what was sent.
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &r) {
            QList<qint64> ids;
            for (const QString &id : r.queryValue("ids").split(','))
                ids << id.toLongLong();
            return tagsOf(ids);
        });
        // Zero, negative and repeated ids are dropped before sending: five inputs become ids=5,7
        // in a single request.
        auto tags = kAwait(KRequestRoadmap::instance().tags({5, 0, 5, 7, -1}));
        QVERIFY(tags);
        QCOMPARE(tags->keys(), QList<qint64>({5, 7}));
        // The server sent "fix"; the reader upper-cases the kind.
        QCOMPARE(tags->value(5).kind, QStringLiteral("FIX"));
        const auto requests = m_env->server->requestsTo(kPath);
        QCOMPARE(requests.size(), 1);
        // Only the first three parameters are compared, order included; later ones are left open.
        QCOMPARE(requests[0].queryItems().mid(0, 3),
                 (QList<std::pair<QString, QString>>{
                     {"parte", "tags"}, {"ids", "5,7"}, {"rr_lang", "en"}}));

        // A chunk holds at most 400 ids, so 401 is the smallest list that needs a second request,
        // which carries the last id alone.
        m_env->server->clearRequests();
        QList<qint64> many;
        for (qint64 i = 1; i <= 401; ++i)
            many << i;
        tags = kAwait(KRequestRoadmap::instance().tags(many));
        QCOMPARE(tags->size(), 401);
        const QStringList sent = idsSent();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].split(',').size(), 400);
        QCOMPARE(sent[1], QStringLiteral("401"));

        m_env->server->clearRequests();
        // An empty list gives a present but empty map without touching the network, which differs
        // from the absent result of a failure.
        tags = kAwait(KRequestRoadmap::instance().tags({}));
        QVERIFY(tags && tags->isEmpty());
        QVERIFY(idsSent().isEmpty());
    }

    void failedChunks()
    {
        QList<qint64> many;
        for (qint64 i = 1; i <= 401; ++i)
            many << i;
        // Captured by reference below, so flipping it later changes the server's answer without
        // registering a new handler.
        bool secondWorks = true;
        m_env->server->on("GET", kPath, [&](const KLocalHttpRequest &r) {
            if (r.queryValue("ids") == u"401" && secondWorks)
                return tagsOf({401});
            return KScript::json(500, R"({"error":"boom"})");
        });
        // Ids 1 to 400 fail and 401 succeeds: the result keeps what arrived instead of failing as
        // a whole.
        auto tags = kAwait(KRequestRoadmap::instance().tags(many));
        QVERIFY(tags);
        QCOMPARE(tags->keys(), QList<qint64>({401}));

        secondWorks = false;
        // With both chunks failing there is no result at all, not an empty map.
        QVERIFY(!kAwait(KRequestRoadmap::instance().tags(many)));
    }

    void copyIsKeptPerSessionLanguage()
    {
        // The two answers are used up in order: the first call gets the empty texts, the second
        // the filled ones.
        m_env->server->on("GET", kPath, KScript::json(200, R"({"t":{}})"));
        m_env->server->on("GET", kPath,
                          KScript::json(200, R"({"t":{"close":"Close it","n":null}})"));
        QVERIFY(kAwait(KRequestRoadmap::instance().copy()).isEmpty());
        auto texts = kAwait(KRequestRoadmap::instance().copy());
        QCOMPARE(texts.value("close"), QStringLiteral("Close it"));
        QCOMPARE(texts.value("n"), QString(""));
        // Three calls make two requests: the empty answer was not kept, so the second call asked
        // again, while the filled one serves the third call from the cache.
        texts = kAwait(KRequestRoadmap::instance().copy());
        QCOMPARE(texts.value("close"), QStringLiteral("Close it"));
        const auto requests = m_env->server->requestsTo(kPath);
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.last().queryValue("rr_lang"), QStringLiteral("en"));
        QCOMPARE(requests.last().queryValue("parte"), QStringLiteral("copy"));
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("item");
        // An expected id of 0 means that no tag may be read at all.
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("kindLabel");
        // An id sent as text is accepted, and without a kind_label the upper-cased kind stands in.
        QTest::newRow("text id") << QByteArray(R"({"id":"12","kind":"bug"})") << qint64(12)
                                 << "BUG";
        QTest::newRow("empty kind") << QByteArray(R"({"id":3,"kind":""})") << qint64(0) << "";
        QTest::newRow("id 0") << QByteArray(R"({"id":0,"kind":"new"})") << qint64(0) << "";
        QTest::newRow("not a map") << QByteArray(R"([1])") << qint64(0) << "";
        QTest::newRow("labels")
            << QByteArray(R"({"id":4,"kind":"new","kind_label":"Novo","stage_label":"Vivo"})")
            << qint64(4) << "Novo";
    }
    void reading()
    {
        QFETCH(QByteArray, item);
        QFETCH(qint64, id);
        const auto tag = KRequestTag::fromJson(*kjson::parse(item));
        // A missing tag is mapped to 0, which no valid tag can have, since the "id 0" row is
        // refused.
        QCOMPARE(tag ? tag->id : 0, id);
        if (tag)
            QTEST(tag->kindLabel, "kindLabel");
    }

    void detailReading()
    {
        const auto detail = KRequestDetail::fromJson(kjson::parse(kDetail)->as_object().at("item"));
        QVERIFY(detail);
        QCOMPARE(detail->tag.product, QStringLiteral("Sheets"));
        QCOMPARE(detail->requestedAt, QDateTime::fromSecsSinceEpoch(1765155600));
        // The "x" entry is skipped without failing the rest of the timeline.
        QCOMPARE(detail->timeline.size(), 5);
        QVERIFY(!detail->timeline[1].at);
        // A timeline of the wrong type throws, unlike a bad entry inside a proper list.
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            (void)KRequestDetail::fromJson(*kjson::parse(R"({"id":1,"kind":"a","timeline":{}})")));
        // A negative time counts as no time, and the detail itself is still read.
        QVERIFY(!KRequestDetail::fromJson(*kjson::parse(R"({"id":1,"kind":"a","requested_at":-4})"))
                     ->requestedAt);
    }

    void chipOpensTheSheet()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &r) {
            if (r.queryValue("parte") == u"copy")
                return KScript::json(200, R"({"t":{"timeline":"Steps"}})");
            return KScript::json(200, kDetail);
        });
        int opened = 0;
        // Starts at -1 so that the 0 checked below can only come from the callback.
        int overlaysWhenOpened = -1;
        auto *chip = new KRequestTagButton(
            tag7(),
            [&] {
                ++opened;
                overlaysWhenOpened = m_env->overlays()->count();
            },
            true);
        m_env->place(chip);
        QCOMPARE(chip->objectName(), QStringLiteral("request-tag-7"));
        // The name joins kind label, requester and stage label, all taken from the given tag.
        QCOMPARE(chip->accessibleName(), QStringLiteral("Upgrade Bruno Em obra"));
        chip->click();
        KRequestRoadmapSheet *sheet = nullptr;
        QVERIFY(kWaitFor([&] {
            sheet = m_env->window->findChild<KRequestRoadmapSheet *>("request-sheet");
            return sheet && !sheet->loading();
        }));
        QVERIFY(KOverlayHost::optionsOf(sheet));
        QCOMPARE(KOverlayHost::optionsOf(sheet)->maxHeightFactor, 0.85);
        for (const auto &r : m_env->server->requestsTo(kPath))
            QCOMPARE(r.queryValue("rr_lang"), QStringLiteral("en"));
        // Opening the sheet costs two requests, one for the copy and one for the detail.
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 2);
        QCOMPARE(sheet->text("timeline"), QStringLiteral("Steps"));
        // The served copy has no "close" key, so the sheet falls back to its built-in English
        // text.
        QCOMPARE(sheet->text("close"), QStringLiteral("Close"));

        auto *current = sheet->findChild<QWidget *>("request-step-build-current");
        QVERIFY(current);
        QCOMPARE(current->size(), QSize(20, 20));
        QCOMPARE(sheet->findChild<QWidget *>("request-step-test-pending")->size(), QSize(16, 16));
        QVERIFY(!sheet->findChild<QWidget *>("request-step-x-"));
        // The loaded tag's percentage (140) fills the bar.
        auto *bar = sheet->findChild<QWidget *>("request-sheet-progress");
        QVERIFY(bar);
        kDrainEvents();
        const QImage picture = bar->grab().toImage();
        // Samples near the right edge, which has the kind's colour only if 140 percent is drawn as
        // a full bar.
        QCOMPARE(picture.pixelColor(picture.width() - 4, 3).rgb(),
                 requestKindColors("UPGRADE").second.rgb());

        auto *open = sheet->findChild<QAbstractButton *>("request-sheet-open-report");
        open->click();
        QCOMPARE(opened, 1);
        // The sheet has already left the overlays when the callback runs, so a screen opened from
        // it is not covered.
        QCOMPARE(overlaysWhenOpened, 0);
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
    }

    void stepConnectors()
    {
        const auto detail = KRequestDetail::fromJson(kjson::parse(kDetail)->as_object().at("item"));
        const QList<KRequestStep> &steps = detail->timeline;
        QList<std::optional<bool>> left, right;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            // The states are done, done, current, pending, pending. A connector is green when the
            // step on its left is done, so each left value equals the right value of the step
            // before; the outer ends have no connector.
            left << KRequestStepBar::leftConnectorGreen(steps, i);
            right << KRequestStepBar::rightConnectorGreen(steps, i);
        }
        using O = std::optional<bool>;
        QCOMPARE(left, (QList<O>{std::nullopt, true, true, false, false}));
        QCOMPARE(right, (QList<O>{true, true, false, false, std::nullopt}));
        const QList<KRequestStep> one{steps.first()};
        // The negation tests for a missing value, not for false: a lone step has no connector on
        // either side.
        QVERIFY(!KRequestStepBar::leftConnectorGreen(one, 0) &&
                !KRequestStepBar::rightConnectorGreen(one, 0));
    }

    void failedDetailShowsTheGivenTag()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &r) {
            if (r.queryValue("parte") == u"copy")
                return KScript::json(200, R"({"t":{}})");
            return KScript::json(500, R"({"error":"boom"})");
        });
        auto *sheet = new KRequestRoadmapSheet(tag7(), {});
        m_env->place(sheet);
        // Loading ends on failure too, so this wait is valid for both outcomes.
        QVERIFY(kWaitFor([&] { return !sheet->loading(); }));
        QVERIFY(sheet->failed());
        auto *none = sheet->findChild<QLabel *>("request-sheet-no-data");
        QVERIFY(none);
        QCOMPARE(none->text(), QStringLiteral("Nothing recorded yet"));
        QVERIFY(sheet->findChild<KChipLabel *>("request-kind-pill"));
        // This label exists only in tag7, which shows that the sheet kept the given tag when the
        // detail failed.
        QCOMPARE(sheet->findChild<QLabel *>("request-sheet-stage")->text(),
                 QStringLiteral("Em obra"));
        // A percentage below 0 leaves the bar empty.
        auto *bar = sheet->findChild<QWidget *>("request-sheet-progress");
        const QImage picture = bar->grab().toImage();
        QCOMPARE(picture.pixelColor(2, 3), QColor(0xE2, 0xE8, 0xF0));
    }

    void momentFormat()
    {
        // Month and day carry no leading zero, while hour and minute have two digits.
        QCOMPARE(requestMoment(QDateTime(QDate(2026, 3, 5), QTime(9, 7))),
                 QStringLiteral("3/5 09:07"));
        QCOMPARE(requestMoment(std::nullopt), QString());
    }
};

QTEST_MAIN(TstRequestRoadmap)
#include "tst_request_roadmap.moc"
