// The production monitor's pending board: its key figures, the urgent people's card lines,
// the others' rows, the item, duty and last-activity texts, the card's item budget, the
// photos (asked once through the workspace's own endpoint) and the pending detail. The page
// comes from the loopback server through the host's own source; time runs on the manual clock.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"

#include "kits/tv_factory/ops_tone.h"
#include "kits/tv_frame/modal.h"
#include "kits/tv_maps/tv_maps.h"
#include "kits/tv_monitor/tv_monitor.h"
#include "kits/tv_monitor/zvr_fenlo_view.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QTest>
#include <QThreadPool>

using namespace std::chrono_literals;

namespace {

// Runs the pending board against a loopback server that serves one hand-built page, and checks
// both the texts the view returns and the graphics items it builds. Each test first calls make(),
// which stores the page, installs the server's answers, builds the sources and the view, and
// settles. After that, time passes through the manual clock alone, and settle() must follow each
// step so that requests, photo decoding and rebuilds finish before anything is checked. The page
// and the switch that brings the failing photo back are shared state that the server's handlers
// read at every request.
const QString kPage = QStringLiteral("/api/mobile/brisel/v1/zvr_fenlo_page.php");
const QString kMapPage = QStringLiteral("/api/mobile/brisel/v1/live_map_page.php");

// The parse result is dereferenced at once, so pass only text that parses to a JSON object; "{}"
// is the smallest such input.
kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

/// Every key names itself in brackets; the placeholders stay in their texts.
kjson::Object copy()
{
    // With these texts an expected value shows which key was picked and what filled it: "days_ago
    // {n}" with 2 becomes "days_ago 2", while a key without a placeholder comes back as
    // "[today_short]".
    kjson::Object out;
    for (const char *key : {"board_pending", "today_short", "no_duty", "last_activity", "p_sub_7",
                            "empty_pending", "t_license"})
        out[key] = kjson::jstr(QStringLiteral("[%1]").arg(QLatin1String(key)));
    for (const char *key :
         {"items_n", "days_ago", "in_days", "expired_days", "ago_min", "ago_h", "ago_d"})
        out[key] = kjson::jstr(QStringLiteral("%1 {n}").arg(QLatin1String(key)));
    out["p_sub_today"] = "by {t}";
    out["last_vehicle"] = "last {d}";
    out["last_gps"] = "gps {t}";
    out["last_ddf"] = "form {t}";
    return out;
}

// Wraps the pending JSON in a whole page answer. The signature "z1" stands both outside and inside
// the payload, and the server handler in make() looks for the same value, so the three must change
// together.
QByteArray page(const QByteArray &pendingJson)
{
    kjson::Object out;
    out["sig"] = "z1";
    out["boards"] = kjson::Array{"pending", "zvr"};
    out["copy"] = copy();
    kjson::Object payload;
    payload["ok"] = true;
    payload["sig"] = "z1";
    payload["pending"] = obj(pendingJson);
    out["payload"] = payload;
    return kjson::serialize(out);
}

QByteArray png()
{
    // A real encoded image, so that the view's decoding succeeds and a photo item can appear. The
    // buffer writes straight into the returned array.
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

/// Nine urgent people (the first with a photo, the second with a photo that fails, the third
/// with a link without a key) and three others ("warn", "info", empty).
QByteArray pending()
{
    // The counts say 7 for "danger" while nine people carry it as their worst. The difference is
    // useful: three lines of urgent cards can only come from the people themselves, not from the
    // count.
    QByteArray people;
    for (int i = 1; i <= 9; ++i) {
        QByteArray photo = i == 1   ? "/api/mobile/brisel/v1/live_map_page.php?photo=p7"
                           : i == 2 ? "/api/mobile/brisel/v1/live_map_page.php?photo=gone"
                           : i == 3 ? "/media/uploads/people/3.jpg"
                                    : "";
        // Each entry ends in a comma because the three fixed people always follow it in the same
        // array.
        people += "{\"name\": \"Urgent " + QByteArray::number(i) +
                  "\", \"worst\": \"danger\", \"photo\": \"" + photo +
                  "\", \"items\": [{\"sev\": \"danger\", \"cat\": \"lic\", \"type\": "
                  "\"license\", \"days\": -5}]},";
    }
    people += R"({"name": "Warned", "worst": "warn", "code": "W-1"},
                 {"name": "Informed", "worst": "info"},
                 {"name": "Plain", "worst": "", "items": "none"})";
    return R"({"counts": {"people": 12, "danger": 7, "ddf": 1, "rollcall": 3, "meter": 0,
                "pay": 0, "lic": 0}, "cutoff": "09:00", "people": [)" +
           people + "]}";
}

// Depth first through the whole tree, including below a match; the root itself is not tested. The
// order follows the item tree rather than the screen, which is why callers sort by scene position
// before they index.
QList<QGraphicsObject *> named(QGraphicsItem *root, const QString &name)
{
    QList<QGraphicsObject *> out;
    for (QGraphicsItem *child : root->childItems()) {
        auto *object = child->toGraphicsObject();
        if (object && object->objectName() == name)
            out << object;
        out << named(child, name);
    }
    return out;
}

// Unlike named(), this includes the root. An item that is no graphics object gives a null pointer,
// which the cast passes on as null, so it adds no text but its children are still visited.
QStringList textsUnder(QGraphicsItem *root)
{
    QStringList out;
    if (auto *text = dynamic_cast<V2Text *>(root->toGraphicsObject()))
        out << text->text();
    for (QGraphicsItem *child : root->childItems())
        out << textsUnder(child);
    return out;
}

} // namespace

// One instance serves all the test functions, so init() and cleanup() rebuild and drop everything
// a test touches.
class TstTvZvrPending : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<DadiZftSource> m_source;
    std::unique_ptr<DadiLiveMapSource> m_mapSource;
    // Clears itself when the view is destroyed, so settle() can test it and cleanup() can delete
    // through it even when a test made no view.
    QPointer<ZvrFenloView> m_view;
    QByteArray m_page;
    // Whether the failing photo answers again.
    bool m_photoBack = false;

    ZvrFenloView *make(const QByteArray &pendingJson)
    {
        // Set before the handler is installed; the handler reads the member at each request, not a
        // copy taken here.
        m_page = page(pendingJson);
        m_env->server->on("GET", kPage, [this](const KLocalHttpRequest &request) {
            // A request that already carries the signature is told nothing changed, so the full
            // page is sent only to one without it.
            if (QString::fromUtf8(request.rawQuery).contains(QLatin1String("sig=z1")))
                return KScript::json(200, "{\"same\":true}");
            return KScript::json(200, m_page);
        });
        // As the workspace does: a call without its key is refused.
        m_env->server->on("GET", kMapPage, [this](const KLocalHttpRequest &request) {
            if (request.queryValue(QStringLiteral("tenant")) != u"acme")
                return KScript::json(400, "{\"error\":\"tenant\"}");
            // "p7" always gets an image. "gone" gets 404 until the test sets m_photoBack, which
            // takes effect at the next request without installing the handler again.
            const QString photo = request.queryValue(QStringLiteral("photo"));
            if (photo == u"p7" || (m_photoBack && photo == u"gone"))
                return KScript::raw(200, "image/png", png());
            return KScript::json(404, "{}");
        });
        m_source = std::make_unique<DadiZftSource>(QList<std::pair<QString, QString>>{});
        m_mapSource = std::make_unique<DadiLiveMapSource>(QString(), QString());
        VaduHost host;
        host.baseUrl = m_env->server->origin();
        auto *view = new ZvrFenloView(m_source.get(), m_mapSource.get(), QStringLiteral("pt"), host,
                                      ZvrFenloStore{}, LiveMapStore{});
        // Stored before settle(), which flushes through this pointer.
        m_view = view;
        m_env->place(view);
        settle();
        return view;
    }

    // Must return void, because QVERIFY leaves its function with a plain return. A failure here
    // therefore ends settle() but not the function that called it.
    void settle()
    {
        m_clock->advance(0ms);
        // A photo is read from the disk cache and decoded on worker threads, before its request
        // and after its answer: an answered request is not yet a photo the view holds. Settle
        // until the workers are idle after the network and the event loop are.
        QThreadPool *workers = QThreadPool::globalInstance();
        // Finished workers can post results that start new requests, so after waiting for them the
        // network is settled again instead of stopping there. Ten rounds bound the loop.
        for (int round = 0; round < 10; ++round) {
            QVERIFY(kSettle());
            if (workers->activeThreadCount() == 0)
                break;
            QVERIFY(workers->waitForDone(5000));
        }
        kDrainEvents();
        if (m_view)
            m_view->flush();
    }

    // Valid only after make(), since it goes through the view.
    QGraphicsItem *root() const { return m_view->frame()->root(); }

private Q_SLOTS:
    void init()
    {
        // boardAndPhotos leaves this true; without the reset a later test would get the failing
        // photo at once.
        m_photoBack = false;
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
    }
    void cleanup()
    {
        // The view goes first because it was given raw pointers to both sources. The sources then
        // go before the environment, and the clock last, the reverse of how they were set up.
        delete m_view.data();
        m_source.reset();
        m_mapSource.reset();
        m_env.reset();
        m_clock.reset();
    }

    void texts()
    {
        // An empty pending object is enough here: the page still carries the copy texts, and the
        // people and items are passed in directly.
        make("{}");
        struct Age {
            const char *item;
            const char *text;
        };
        // The sign of the days reads differently by category. For "lic", -5 means five days still
        // to run and 3 means three days past, with 0 still counted as to run. For "ddf", 0 and
        // below read as today, and 2 as two days ago, even when sent as a string. Missing or null
        // days give no text, which keeps them apart from 0.
        for (const Age &c : std::initializer_list<Age>{
                 {R"({"cat": "lic", "days": -5})", "in_days 5"},
                 {R"({"cat": "lic", "days": 0})", "in_days 0"},
                 {R"({"cat": "lic", "days": 3})", "expired_days 3"},
                 {R"({"cat": "ddf", "days": 0})", "[today_short]"},
                 {R"({"cat": "ddf", "days": -2})", "[today_short]"},
                 {R"({"cat": "ddf", "days": "2"})", "days_ago 2"},
                 {R"({"cat": "ddf"})", ""},
                 {R"({"cat": "ddf", "days": null})", ""},
             })
            QCOMPARE(m_view->itemAge(zvr_fenlo::PendingItem::fromJson(obj(c.item))),
                     QString::fromUtf8(c.text));
        QCOMPARE(m_view->itemLabel(zvr_fenlo::PendingItem::fromJson(obj(R"({"type": "license"})"))),
                 QString("[t_license]"));
        // A type with no "t_" text in the copy shows its raw name.
        QCOMPARE(m_view->itemLabel(zvr_fenlo::PendingItem::fromJson(obj(R"({"type": "odd"})"))),
                 QString("odd"));

        // Values on both sides of each switch, rounded down: 2879 minutes is 47 full hours and
        // stays in hours, 2880 is two days, and 4319, one minute short of three days, is still
        // two.
        const QList<std::pair<qint64, QString>> ago{{59, "ago_min 59"},
                                                    {60, "ago_h 1"},
                                                    {2879, "ago_h 47"},
                                                    {2880, "ago_d 2"},
                                                    {4319, "ago_d 2"}};
        for (const auto &[minutes, text] : ago)
            QCOMPARE(m_view->agoText(minutes), text);
        // An age without a "last" value gives no line at all.
        QCOMPARE(
            m_view->lastLine(zvr_fenlo::PendingPerson::fromJson(obj(R"({"last_age_min": 5})"))),
            QString());
        QCOMPARE(m_view->lastLine(zvr_fenlo::PendingPerson::fromJson(
                     obj(R"({"last": "08:00", "last_kind": "gps"})"))),
                 QString("[last_activity] gps 08:00"));
        QCOMPARE(m_view->lastLine(zvr_fenlo::PendingPerson::fromJson(
                     obj(R"({"last": "08:00", "last_age_min": 60})"))),
                 QString("[last_activity] form 08:00 · ago_h 1"));

        // The second person's vehicle date leads the line, while the third, marked as today's,
        // drops it. The last has neither vehicle nor duty text: the date alone gives no line, the
        // pill falls back to the no-duty text, and the tone is slate although the state says
        // "on_duty".
        struct DutyCase {
            const char *person;
            const char *pill;
            const char *tone;
            const char *line;
        };
        for (const DutyCase &c : std::initializer_list<DutyCase>{
                 {R"({"carrier": "Mikawa", "duty_text": "On", "duty_state": "on_duty"})", "On",
                  "green", "Mikawa"},
                 {R"({"vehicle": "Hiace", "course": "A", "vehicle_date": "03/10",
                      "duty_text": "Prep", "duty_state": "preparing"})",
                  "Prep", "amber", "last 03/10 · Hiace · A"},
                 {R"({"vehicle": "Hiace", "vehicle_today": true, "vehicle_date": "03/10",
                      "duty_text": "Done", "duty_state": "finished"})",
                  "Done", "slate", "Hiace"},
                 {R"({"vehicle_date": "03/10", "duty_state": "on_duty"})", "[no_duty]", "slate",
                  ""},
             }) {
            const ZvrFenloView::Duty duty =
                m_view->duty(zvr_fenlo::PendingPerson::fromJson(obj(c.person)));
            QCOMPARE(duty.pill, QString::fromUtf8(c.pill));
            QCOMPARE(duty.tone, QString::fromUtf8(c.tone));
            QCOMPARE(duty.line, QString::fromUtf8(c.line));
        }
        // The key comes back percent-decoded, so "p%207" gives "p 7"; a link without a photo
        // parameter gives an empty key.
        QCOMPARE(ZvrFenloView::photoKey("/api/mobile/brisel/v1/live_map_page.php?photo=p%207"),
                 QString("p 7"));
        QCOMPARE(ZvrFenloView::photoKey("/media/uploads/people/3.jpg"), QString());
        QCOMPARE(ZvrFenloView::photoKey(""), QString());
    }

    void cardBudget()
    {
        make("{}");
        const VaduMetrics m(1920, 1080);
        QCOMPARE(ZvrFenloView::cardMin(VaduMetrics(1280, 800)), 150.0);
        QCOMPARE(ZvrFenloView::cardMin(VaduMetrics(2400, 1350)), 9.6 * 19);
        const qreal avatar = VaduMetrics::clamp(44, m.vw(3.3), 64);
        // These two sums repeat the view's own layout: the fixed part of a card, then the height
        // of one item line. They must follow any change to the card's paddings or font sizes, or
        // the heights below no longer sit on the intended edges.
        const qreal head = 6 + avatar + 1.5 * m.fsXs() + 4;
        const qreal budget = 1.25 * m.fsS() + 7;
        const auto items = [](int n) {
            kjson::Array list;
            for (int i = 0; i < n; ++i)
                list.push_back(kjson::Object{{"type", "x"}});
            kjson::Object person;
            person["items"] = list;
            return person;
        };
        // Three lines' room with little left: two lines; with enough left: three.
        QCOMPARE(m_view->cardItems(m, zvr_fenlo::PendingPerson::fromJson(items(5)),
                                   head + 3 * budget + 1),
                 2);
        // The same five items as above; only the spare height differs, 1 before and 1.5 small-font
        // heights now, and that alone brings the third line.
        QCOMPARE(m_view->cardItems(m, zvr_fenlo::PendingPerson::fromJson(items(5)),
                                   head + 3 * budget + 1.5 * m.fsXs()),
                 3);
        // Never more than three; room for none shows none.
        QCOMPARE(m_view->cardItems(m, zvr_fenlo::PendingPerson::fromJson(items(4)),
                                   head + 5 * budget + 20),
                 3);
        QCOMPARE(
            m_view->cardItems(m, zvr_fenlo::PendingPerson::fromJson(items(4)), head + budget / 2),
            0);
        // Exactly as many as fit: all of them, even with little left.
        QCOMPARE(m_view->cardItems(m, zvr_fenlo::PendingPerson::fromJson(items(2)),
                                   head + 2 * budget + 1),
                 2);
        // A last-activity line takes its room.
        kjson::Object active = items(5);
        active["last"] = "08:00";
        // The height that gave three lines without this value now gives two, as the extra line
        // uses up the spare 1.5 small-font heights.
        QCOMPARE(m_view->cardItems(m, zvr_fenlo::PendingPerson::fromJson(active),
                                   head + 3 * budget + 1.5 * m.fsXs()),
                 2);
    }

    void emptyBoard()
    {
        make(R"({"counts": {"people": 0}, "people": []})");
        QList<QGraphicsObject *> cards = named(root(), QStringLiteral("zft-kpi"));
        QCOMPARE(cards.size(), 7);
        std::sort(cards.begin(), cards.end(), [](QGraphicsObject *a, QGraphicsObject *b) {
            return a->scenePos().x() < b->scenePos().x();
        });
        for (int i = 0; i < 2; ++i) {
            auto *top = dynamic_cast<V2Box *>(named(cards[i], QStringLiteral("zft-kpi-top"))[0]);
            QCOMPARE(top->fill, opsTone(QStringLiteral("green")).fg);
        }
        QCOMPARE(textsUnder(root()).count(QString("[empty_pending]")), 2);
    }

    void boardAndPhotos()
    {
        ZvrFenloView *view = make(pending());
        // Nine urgent people: lines of four, four and one.
        const V2Block *urgent = view->findBlock(QStringLiteral("urgent"));
        QVERIFY(urgent);
        QCOMPARE(urgent->lines.size(), 3);
        QCOMPARE(urgent->lines[0].cells.size(), 4);
        QCOMPARE(urgent->lines[2].cells.size(), 1);
        // The others, in order; "warn" alone has a stripe.
        QList<V2Row *> rows;
        // Sorted by height on screen, the rows should be Warned, Informed, Plain. Plain's "items"
        // is a string instead of a list, and its row must still be built, with a dash.
        for (QGraphicsObject *object : named(root(), QStringLiteral("zft-rest")))
            rows << dynamic_cast<V2Row *>(object);
        std::sort(rows.begin(), rows.end(),
                  [](V2Row *a, V2Row *b) { return a->scenePos().y() < b->scenePos().y(); });
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0]->config().accent, QColor(0xFFF97316));
        QCOMPARE(rows[1]->config().accent, QColor(Qt::transparent));
        QCOMPARE(rows[2]->config().accent, QColor(Qt::transparent));
        QVERIFY(textsUnder(rows[2]).contains(QString("—")));

        // The photo comes once through the workspace, with its key and the bearer, across the
        // rebuilds; the failing one falls back to the smaller initial; a link without a key
        // asks nothing.
        for (int i = 0; i < 8; ++i) {
            m_clock->advance(1s);
            settle();
        }
        const QList<KLocalHttpRequest> asked = m_env->server->requestsTo(kMapPage);
        QStringList queries;
        for (const KLocalHttpRequest &request : asked) {
            queries << QString::fromUtf8(request.rawQuery);
            QVERIFY(!request.header("Authorization").isEmpty());
        }
        // The two requests may arrive in either order, so they are sorted before comparing.
        queries.sort();
        QCOMPARE(queries, (QStringList{"photo=gone&tenant=acme", "photo=p7&tenant=acme"}));
        QCOMPARE(named(root(), QStringLiteral("zft-photo")).size(), 1);

        // The failed photo is asked again once ten minutes have gone, not before; it shows
        // when it comes.
        m_photoBack = true;
        // Eight seconds have passed already, so this reaches at most 578 seconds after the
        // failure, still under the 600. The 40 seconds that follow take it past the limit.
        m_clock->advance(ZvrFenloView::kPhotoRetry - 30s);
        settle();
        QCOMPARE(m_env->server->requestsTo(kMapPage).size(), 2);
        m_clock->advance(40s);
        settle();
        // The boards rotate meanwhile: the photo is asked when the pending board is built again.
        for (int i = 0; i < 60 && m_env->server->requestsTo(kMapPage).size() < 3; ++i) {
            m_clock->advance(5s);
            settle();
        }
        QCOMPARE(m_env->server->requestsTo(kMapPage).size(), 3);
        // The new request is for the failed photo; the one that loaded is not asked again.
        QCOMPARE(m_env->server->requestsTo(kMapPage).last().rawQuery,
                 QByteArray("photo=gone&tenant=acme"));
        settle();
        QCOMPARE(named(root(), QStringLiteral("zft-photo")).size(), 2);

        // OK on the first card opens its detail and holds the rotation.
        QVERIFY(view->remoteKey(VaduKey::down));
        QCOMPARE(view->cursor()->block, QString("urgent"));
        view->remoteKey(VaduKey::ok);
        const VaduModalRequest::Ptr &request = view->modalRequest();
        QVERIFY(request && request->infoCard);
        QCOMPARE(request->infoCard->head.title, QString("Urgent 1"));
        QCOMPARE(request->infoCard->head.kicker, QString("[board_pending]"));
        QCOMPARE(request->infoCard->head.lines, QStringList{"[no_duty]"});
        QVERIFY(request->infoCard->head.webUrl.isEmpty());
        QVERIFY(view->holdMs() >= 29000);
    }

    void detailHead()
    {
        ZvrFenloView *view = make("{}");
        // Started before the detail opens, to show that opening it does not cut a longer hold down
        // to its own.
        view->hold(60000);
        view->openPending(zvr_fenlo::PendingPerson::fromJson(
            obj(R"({"name": "A", "company": "Mikawa", "code": "M-1",
            "carrier": "Mikawa", "duty_text": "On"})")));
        QCOMPARE(view->modalRequest()->infoCard->head.kicker,
                 QString("[board_pending] · Mikawa · M-1"));
        QCOMPARE(view->modalRequest()->infoCard->head.lines, (QStringList{"On", "Mikawa"}));
        // A longer hold already running stays.
        QVERIFY(view->holdMs() >= 59000);
    }
};

QTEST_MAIN(TstTvZvrPending)
#include "tst_tv_zvr_pending.moc"
