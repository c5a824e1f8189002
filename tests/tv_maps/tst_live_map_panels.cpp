// The live map's detail panels and people pieces: status words and placeholders, the driver,
// stop, person and company panels in the kit's modal, the avatar's photo and letter, the
// companies tab's rows and count chips, driven over an in-process source on the manual clock.
#include "manual_clock.h"
#include "test_support.h"

#include "kits/tv_frame/modal.h"
#include "kits/tv_frame/modal_items.h"
#include "kits/tv_maps/live_map.h"
#include "kits/tv_maps/live_map_map.h"
#include "kits/tv_maps/tv_maps.h"
#include "ui/theme/motion.h"

#include <QGraphicsScene>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// For fixture text that is a well-formed JSON object: the parse result is dereferenced without a
// check.
kjson::Object json(const QByteArray &text)
{
    return kjson::parse(text)->as_object();
}

/// A source serving one page; photos are answered from `photos` (none for other keys), each
/// request counted.
class PanelSource final : public LiveMapSource {
public:
    // The same page is handed out on every call and the argument is ignored, so a reload changes
    // nothing unless a test replaces pageObject.
    QCoro::Task<kjson::Object> page(QString) override { co_return pageObject; }
    // The signature equals the "sig" that pageOf() writes into the payload; the two literals have
    // to change together.
    QCoro::Task<QString> sig() override { co_return QStringLiteral("s1"); }
    QCoro::Task<std::optional<QImage>> photo(QString key) override
    {
        // The key is recorded before the lookup, so a request that finds no photo is counted too.
        // The test for failed photos relies on that.
        asked.append(key);
        if (!photos.contains(key))
            co_return std::nullopt;
        co_return photos.value(key);
    }
    // From here on the interface answers with nothing; these tests feed the view through the page
    // and the photos.
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override { co_return {}; }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override { co_return {}; }
    QCoro::Task<QString> fileRaw(qint64, qint64) override { co_return {}; }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override { co_return {}; }

    kjson::Object pageObject;
    // Photos may be added after the view is built, because the lookup happens when a request
    // arrives.
    QHash<QString, QImage> photos;
    QStringList asked;
};

/// Every copy key reads as "<key>" with the placeholders the panels fill.
kjson::Object copy()
{
    kjson::Object out;
    // A key that stands for itself lets a test see which entry a panel chose, without depending on
    // any real wording.
    for (const char *key :
         {"m_status",      "m_last",        "m_speed",      "m_progress",  "k_late",
          "k_failed",      "m_shift",       "m_shift_msg",  "m_duty",      "m_duty_detail",
          "m_pieces",      "m_gps",         "m_gps_none",   "m_no_route",  "m_started",
          "m_planned",     "m_next",        "m_no_stops",   "m_all_stops", "m_packages",
          "m_window",      "m_ref",         "m_arrived_at", "m_done_at",   "m_driver",
          "m_route",       "m_reason",      "m_area",       "duty_no_gps", "st_moving",
          "st_nogps",      "h_online",      "role_core",    "m_role",      "company",
          "m_seen",        "m_devices",     "m_app",        "m_update_ok", "m_position",
          "m_pos_none",    "m_pos_map",     "online_note",  "seen_now",    "h_drivers",
          "no_drivers",    "co_filter",     "co_all",       "co_detail",   "k_drivers",
          "k_stops",       "k_delivered",   "k_on_duty",    "k_preparing", "k_finished",
          "k_not_started", "k_moving",      "k_stopped",    "k_offline",   "k_online",
          "k_pending",     "k_in_progress", "stop_pending", "stop_late"})
        out[key] = key;
    // These entries need placeholders, so that the tests can check the number that went in as well
    // as the key that was picked: 7 in "still {n}" gives "still 7".
    out["st_stopped"] = "still {n}";
    out["st_offline"] = "off {n} min";
    out["st_offline_h"] = "off {n} h";
    out["m_kmh"] = "{n} km/h";
    out["m_min"] = "{n} min";
    out["m_gps_portal"] = "{n} points";
    out["last_update"] = "at {t}";
    out["m_more"] = "+{n}";
    out["seen_min"] = "{n} min ago";
    out["outdated"] = "old {v} of {l}";
    out["m_pos_shared"] = "shared {n} min";
    out["m_pos_acc"] = "±{n} m";
    out["duty_pieces"] = "{d} of {o}";
    out["co_people"] = "{d} drivers, {o} online";
    return out;
}

/// A page of `payload` with the panels' copy.
kjson::Object pageOf(const QByteArray &payload)
{
    kjson::Object page;
    // The payload sits one level down, beside the copy, and carries its own "ok" and "sig", so
    // test payloads list just their data.
    kjson::Object body = json(payload);
    body["ok"] = true;
    body["sig"] = "s1";
    page["payload"] = body;
    page["copy"] = copy();
    return page;
}

/// A route of `count` stops, the first `done` of them delivered, the others pending.
QByteArray route(const char *key, const char *driver, int count, int done)
{
    // Stop keys count from 0 and stop numbers from 1, so "r1-4" is the stop with number 5. The
    // text ends in the route's closing brace, which lets callers cut one character and append more
    // fields.
    QByteArray stops;
    for (int i = 0; i < count; ++i) {
        if (!stops.isEmpty())
            stops += ',';
        // For key r1, i = 2 and done = 2 this gives key r1-2, number 3, status pending, area A3,
        // reference R3, 2 packages, no done time and the arrival 9:3. The stop at i = 1 has 0
        // packages, to test the case where the count is left out. The number fills every %3 in one
        // call.
        stops += QStringLiteral(R"({"key":"%1-%2","n":"%3","status":"%4","area":"A%3",)"
                                R"("ref":"R%3","packages":"%5","done":"%6","arrived":"9:%3"})")
                     .arg(QLatin1String(key))
                     .arg(i)
                     .arg(i + 1)
                     .arg(i < done ? u"delivered"_s : u"pending"_s)
                     .arg(i == 1 ? u"0"_s : u"2"_s)
                     .arg(i < done ? u"8:50"_s : QString())
                     .toUtf8();
    }
    return QByteArray(R"({"key":")") + key +
           R"(","code":"R1","name":"North","status":"active",)"
           R"("company":"co","driver_key":")" +
           driver + R"(","stops":[)" + stops + "]}";
}

struct Fixture {
    explicit Fixture(const QByteArray &payload, QSize size = {1280, 900}, bool dark = false)
    {
        // The page has to be in place before the view is built, since the view asks the source for
        // it while the constructor settles.
        source.pageObject = pageOf(payload);
        LiveMapViewOptions options;
        options.dark = dark;
        // Stored state is dropped, so nothing a test does in the view reaches a later one.
        options.store.write = [](QString) -> QCoro::Task<void> { co_return; };
        view = std::make_unique<LiveMapView>(&source, u"en"_s, VaduHost{}, std::move(options));
        view->resize(size);
        view->show();
        settle();
    }
    // Brings the view to rest after an action. Loading and rebuilding run through coroutines and
    // queued events, where one step may queue the next, so a single pass might stop halfway.
    // Advancing by 0 ms lets due work run without moving the time that the tests compare.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            clock.advance(0ms);
            kDrainEvents();
            view->flush();
        }
        // The modal is flushed after the rounds, because it may have been created during them.
        if (view->modal())
            view->modal()->flush();
    }
    QGraphicsScene *scene() const { return view->frame()->scene(); }
    /// The items of a name from left to right and top to bottom.
    template <typename T = QGraphicsObject>
    QList<T *> named(const QString &name) const
    {
        QList<T *> out;
        // Items that are not of the wanted type fail the cast and are skipped, as are items with
        // another name.
        for (QGraphicsItem *item : scene()->items(Qt::AscendingOrder)) {
            auto *object = dynamic_cast<T *>(item);
            if (object && object->objectName() == name)
                out.append(object);
        }
        // The order goes by column first: x decides, and y decides when the x positions lie within
        // half a pixel. Items at x 10.0 and 10.3 thus count as one column and sort by height. This
        // is why first() in the tests means the top item of the leftmost column.
        std::stable_sort(out.begin(), out.end(), [](T *a, T *b) {
            const QPointF pa = a->scenePos();
            const QPointF pb = b->scenePos();
            return pa.x() + 0.5 < pb.x() || (std::abs(pa.x() - pb.x()) <= 0.5 && pa.y() < pb.y());
        });
        return out;
    }
    /// Every text drawn in the modal, joined by new lines.
    QString modalText() const
    {
        // Without a modal the text is empty, so a contains() check fails but a negated one passes;
        // tests that check for absent text open a panel first.
        QStringList out;
        if (!view->modal())
            return {};
        for (QGraphicsItem *item : view->modal()->childItems())
            collect(item, out);
        return out.join(u'\n');
    }
    // Walks the item tree depth first and takes both kinds of text item, so nested rows and cells
    // are read too. It is static because some tests use it on items that are in no scene.
    static void collect(QGraphicsItem *item, QStringList &out)
    {
        if (auto *text = dynamic_cast<VaduModalText *>(item))
            out.append(text->text());
        if (auto *text = dynamic_cast<V2Text *>(item))
            out.append(text->text());
        for (QGraphicsItem *child : item->childItems())
            collect(child, out);
    }
    /// The fact cell of a label and its value's texts.
    QString fact(const QString &label) const
    {
        // A fact cell carries its copy key in data(0), so cells are found by key and not by the
        // label drawn on screen.
        for (QGraphicsObject *cell : named(u"lm-fact"_s)) {
            if (cell->data(0).toString() != label)
                continue;
            QStringList out;
            // The direct VaduModalText children are passed over, which leaves the label out;
            // everything below the other children counts as the value.
            for (QGraphicsItem *child : cell->childItems())
                if (!dynamic_cast<VaduModalText *>(child))
                    collect(child, out);
            return out.join(u'\n');
        }
        // A missing fact gives a marker and not empty text, so "no such fact" and "a fact with an
        // empty value" can be told apart.
        return u"<none>"_s;
    }
    /// The colour of the first span drawn in a fact.
    QColor factInk(const QString &label) const
    {
        // Looks exactly two levels below the cell, where the value's text items sit, and takes the
        // colour of the first span. If nothing matches, the colour is invalid and equals none of
        // the expected ones.
        for (QGraphicsObject *cell : named(u"lm-fact"_s)) {
            if (cell->data(0).toString() != label)
                continue;
            for (QGraphicsItem *item : cell->childItems())
                for (QGraphicsItem *inner : item->childItems())
                    if (auto *text = dynamic_cast<V2Text *>(inner))
                        return text->colorOf(0);
        }
        return {};
    }

    // The order of these members matters: they are destroyed from last to first, so the view goes
    // before the source it points to and before the clock.
    KManualClock clock;
    PanelSource source;
    std::unique_ptr<LiveMapView> view;
};

QString headTitle(const LiveMapView &view)
{
    // The title is empty both when nothing is open and when the open request has no info card.
    const VaduModalRequest::Ptr &request = view.modalRequest();
    return request && request->infoCard ? request->infoCard->head.title : QString();
}

} // namespace

// Runs the panels through a real view. Besides its text, a test reads the state that items expose
// in data(): for stop rows data(0) is the key and data(1) the highlight; for avatars data(0) is
// the letter, data(1) whether the letter shows and data(2) whether the photo does.
class TstLiveMapPanels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests and sets the motion factor to zero, so that panels reach their
    // final state within settle() instead of over time.
    void initTestCase() { KMotion::setFactor(0); }

    void placeholdersFill()
    {
        // The values are named variables because FillValue::of takes their address, so they have
        // to outlive the calls.
        const kjson::Value number = kjson::parse("12.5").value();
        const kjson::Value whole = kjson::parse("12").value();
        const kjson::Value map = kjson::parse(R"({"d":3,"o":null,"n":"x"})").value();
        const kjson::Value null = kjson::parse("null").value();
        using live_map::FillValue;
        // A plain value fills just the first {n}; the second stays in the text as it is.
        QCOMPARE(live_map::fill(u"{n} km · {n}"_s, FillValue::of(&number)), u"12.5 km · {n}"_s);
        QCOMPARE(live_map::fill(u"{n} min"_s, FillValue::of(&whole)), u"12 min"_s);
        // A map fills by name and every time the name occurs: {d} gives 3 twice, {o} is null and
        // gives nothing, and {n} gives x, which makes "3/ 3 x".
        QCOMPARE(live_map::fill(u"{d}/{o} {d} {n}"_s, FillValue::of(&map)), u"3/ 3 x"_s);
        QCOMPARE(live_map::fill(u"a {n} b"_s, FillValue::of(&null)), u"a  b"_s);
        // No value at all behaves like JSON null: the placeholder goes, and the spaces on both
        // sides of it stay.
        QCOMPARE(live_map::fill(u"a {n} b"_s, FillValue::of(nullptr)), u"a  b"_s);
        // Up to a width of 800 the facts stand in three columns; from 801 on, four or five facts
        // each get a column of their own.
        QCOMPARE(live_map::factColumns(800, 4), 3);
        QCOMPARE(live_map::factColumns(801, 4), 4);
        QCOMPARE(live_map::factColumns(800, 5), 3);
        QCOMPARE(live_map::factColumns(801, 5), 5);
    }

    void statusWordsAndProgressRule()
    {
        // The page has no drivers, because the records go straight to statusText() and need not be
        // in the payload.
        Fixture fx(R"({"drivers":[]})");
        struct Case {
            const char *driver;
            QString word;
        };
        // The cases fix the order of the rules. A finished duty replaces the offline word, while
        // an on_duty one leaves it, and without GPS the duty text gets a suffix. Minutes run up to
        // 119 and hours start at 120, cut down, so "179" gives 2 h. An unknown or missing status
        // reads as having no GPS.
        const QList<Case> cases{
            {R"({"status":"nogps","duty":{"state":"on_duty","text":"Duty"}})",
             u"Duty · duty_no_gps"_s},
            {R"({"status":"offline","duty":{"state":"finished","text":"Done"}})", u"Done"_s},
            {R"({"status":"offline","age_min":119,"duty":{"state":"on_duty","text":"D"}})",
             u"off 119 min"_s},
            {R"({"status":"offline","age_min":120})", u"off 2 h"_s},
            {R"({"status":"offline","age_min":"179"})", u"off 2 h"_s},
            {R"({"status":"stopped","still_min":7})", u"still 7"_s},
            {R"({"status":"moving"})", u"st_moving"_s},
            {R"({"status":"online"})", u"st_nogps"_s},
            {R"({})", u"st_nogps"_s},
        };
        for (const Case &c : cases)
            QCOMPARE(fx.view->statusText(live_map::Driver::fromJson(json(c.driver))), c.word);
        // Progress is hidden when there is a duty but neither a count in "out" nor a route to
        // measure against.
        const auto hideProgress = [](const kjson::Object &driver) {
            return live_map::Driver::fromJson(driver).hidesProgress();
        };
        // Without a duty the progress stays, even with no routes.
        QVERIFY(!hideProgress(json(R"({"route_keys":[]})")));
        QVERIFY(hideProgress(json(R"({"duty":{"state":"on_duty"}})")));
        // A null "out" counts as missing, so it does not keep the progress visible; the "3" in the
        // next check does.
        QVERIFY(hideProgress(json(R"({"duty":{"out":null},"route_keys":[]})")));
        QVERIFY(!hideProgress(json(R"({"duty":{"out":"3"}})")));
        QVERIFY(!hideProgress(json(R"({"duty":{"a":1},"route_keys":["r"]})")));
        // A route key list of another kind reads as empty.
        QVERIFY(hideProgress(json(R"({"duty":{"a":1},"route_keys":"r"})")));
        // An unknown company gets a neutral slate colour and its own key as the name, so the
        // callers need no special case.
        QCOMPARE(fx.view->coColor(u"nowhere"_s), QColor(0xFF94A3B8));
        QCOMPARE(fx.view->companyOf(u"nowhere"_s).name, u"nowhere"_s);
    }

    void driverPanelWithRoutes()
    {
        // chopped(1) takes off the closing brace of the route so that the distance and duration
        // can be added before it is closed again. The route key "gone" belongs to no route, and
        // the panel has to open without it.
        const QByteArray payload =
            R"({"companies":[{"key":"co","name":"Acme","color":"#112233","counts":{}}],)"
            R"("drivers":[{"key":"d1","name":"Ann","code":"K-1","company":"co","status":"moving",)"
            R"("speed":12.5,"at":"10:02","lat":34.7,"lng":137.3,"route_keys":["r1","gone"],)"
            R"("progress":{"done":2,"total":12,"late":1}}],)"
            R"("routes":[)" +
            route("r1", "d1", 12, 2).chopped(1) + R"(,"distance_km":12.5,"duration_min":"45"}]})";
        Fixture fx(payload);
        fx.view->openDriver(u"d1"_s);
        fx.settle();
        QVERIFY(fx.view->modal());
        QCOMPARE(headTitle(*fx.view), u"Ann"_s);
        const VaduV2Head &head = fx.view->modalRequest()->infoCard->head;
        // The kicker joins the company's name, not its key, with the driver's code.
        QCOMPARE(head.kicker, u"Acme · K-1"_s);
        QCOMPARE(head.lines, (QStringList{u"st_moving"_s, u"at 10:02"_s}));
        QCOMPARE(head.accent, QColor(0xFF112233));
        QCOMPARE(fx.fact(u"m_speed"_s), u"12.5 km/h"_s);
        // The figures and the late part are separate text items, which fact() joins with line
        // breaks; they are removed so that the check does not depend on how the text is split.
        QCOMPARE(fx.fact(u"m_progress"_s).remove(u'\n'), u"2 / 12 · k_late 1"_s);
        const QList<QGraphicsObject *> rows = fx.named(u"lm-stop-row"_s);
        // 8 of the 10 upcoming stops, then all 12.
        QCOMPARE(rows.size(), 20);
        // The next stop appears in both lists but is highlighted in one of them. Adding up the
        // flags catches a second highlight as well as a missing one.
        int highlighted = 0;
        for (QGraphicsObject *row : rows)
            highlighted += row->data(1).toBool();
        QCOMPARE(highlighted, 1);
        // Stops r1-0 and r1-1 are delivered, so the first upcoming one is r1-2.
        QCOMPARE(rows.first()->data(0).toString(), u"r1-2"_s);
        QVERIFY(rows.first()->data(1).toBool());
        const QString text = fx.modalText();
        // Section titles are drawn in capitals, so the copy key appears in capitals too, followed
        // by the number of stops.
        QVERIFY(text.contains(u"M_ALL_STOPS 12"_s));
        QVERIFY(text.contains(u"m_planned 45 min"_s));
        QVERIFY(text.contains(u" · 12.5 km"_s));
        // The second stop has no packages: its reference stands alone; a done stop shows its time.
        QVERIFY(text.contains(u"R2\n"_s) || text.endsWith(u"R2"_s));
        QVERIFY(!text.contains(u"R2 · m_packages"_s));
        QVERIFY(text.contains(u"R3 · m_packages 2"_s));
        QVERIFY(text.contains(u" 8:50"_s));
        // Stop 3 has an arrival but no done time, so the arrival 9:3 is what shows. No other
        // stop's time contains this text, since the numbers end at 12.
        QVERIFY(text.contains(u" 9:3"_s));
        // The map went to the driver.
        LmMapState *map = fx.view->mapState();
        QVERIFY(map);
        // The map gets ready outside the manual clock, so this waits for it instead of calling
        // settle().
        QVERIFY(kWaitFor([map] { return map->ready(); }));
        // Moving the clock makes the time of the next camera move differ from the one stored
        // before it; without this step, the comparison below could not tell a new move from the
        // old one.
        fx.clock.advance(5000ms);
        const qint64 before = map->userMs();
        fx.view->openDriver(u"d1"_s);
        fx.settle();
        QVERIFY(map->userMs() > before);
        // If the camera is still on its way, its target counts; otherwise its present centre does.
        // The tolerance of 0.05 degrees leaves room for a small offset of the centre from the
        // driver.
        const std::optional<live_map::Camera> target = map->animationTarget();
        const KLatLng centre = target ? target->centre : map->surface()->core().centre();
        QVERIFY(std::abs(centre.lat - 34.7) < 0.05 && std::abs(centre.lng - 137.3) < 0.05);
        // A stop panel leaves the map where it is.
        const qint64 moved = map->userMs();
        // Time passes first, so if opening a stop did touch the map, userMs would change and the
        // equality below would fail.
        fx.clock.advance(1000ms);
        fx.view->openStop(u"r1-3"_s);
        fx.settle();
        QCOMPARE(map->userMs(), moved);
        fx.view->closeModal();
        fx.settle();
        QVERIFY(!fx.view->modal());
    }

    void driverPanelWithoutRoutes()
    {
        struct Case {
            const char *driver;
            const char *progress;
            bool noRoute;
            const char *distance;
        };
        // The first driver has a duty but no "out" and no routes, so the figures turn into a dash,
        // the late count stays and no hint about a missing route appears. The second has no duty,
        // so both the figures and the hint show.
        const QList<Case> cases{
            {R"("duty":{"state":"on_duty","text":"Duty"},"progress":{"late":2})", "— · k_late 2",
             false, ""},
            {R"("progress":{"done":1,"total":3})", "1 / 3", true, ""},
        };
        for (const Case &c : cases) {
            const QByteArray payload =
                QByteArray(R"({"drivers":[{"key":"d1","name":"Bo","status":"moving",)") + c.driver +
                "}]}";
            Fixture fx(payload);
            fx.view->openDriver(u"d1"_s);
            fx.settle();
            QCOMPARE(fx.fact(u"m_progress"_s).remove(u'\n'), QString::fromUtf8(c.progress));
            QCOMPARE(fx.modalText().contains(u"m_no_route"_s), c.noRoute);
        }
        // Distances of zero give no part; a planned time that does not parse none either.
        for (const char *extra :
             {R"("distance_km":0,"duration_min":"x")", R"("distance_km":"0","duration_min":0)"}) {
            // The extra fields replace the closing brace of the route. Zero is tried both as a
            // number and as text, because the two are read along different paths.
            const QByteArray payload =
                QByteArray(R"({"drivers":[{"key":"d1","name":"Bo","route_keys":["r1"]}],)"
                           R"("routes":[)") +
                route("r1", "d1", 1, 0).chopped(1) + ',' + extra + "}]}";
            Fixture fx(payload);
            fx.view->openDriver(u"d1"_s);
            fx.settle();
            QVERIFY(!fx.modalText().contains(u" km"_s));
            QVERIFY(!fx.modalText().contains(u"m_planned"_s));
        }
        // Keys that name nothing are ignored by all four open calls; no empty panel may appear.
        Fixture none(R"({"drivers":[]})");
        none.view->openDriver(u"nobody"_s);
        none.view->openStop(u"nothing"_s);
        none.view->openOnline(u"nobody"_s);
        none.view->openCompany(u"none"_s);
        none.settle();
        QVERIFY(!none.view->modal());
    }

    void stopPanel()
    {
        // Six stops with one delivered: r1-0 is done and r1-1 to r1-5 are upcoming.
        QByteArray r = route("r1", "d1", 6, 1);
        // The search text has to match what route() writes to the letter; if the field order there
        // changes, nothing is replaced and the late stop is missing from the test.
        r.replace(R"("key":"r1-5","n":"6","status":"pending")",
                  R"("key":"r1-5","n":"6","status":"late","reason":"Closed")");
        const QByteArray payload =
            R"({"companies":[{"key":"co","name":"Acme","color":"#112233","counts":{}}],)"
            R"("drivers":[{"key":"d1","name":"Ann","status":"stopped","still_min":4}],)"
            R"("routes":[)" +
            r + "]}";
        Fixture fx(payload);
        // The fourth upcoming stop: the first three upcoming, none highlighted.
        fx.view->openStop(u"r1-4"_s);
        fx.settle();
        // A pending stop has a dark slate accent of its own, not the company's colour, while the
        // kicker still names the company and the route code.
        QCOMPARE(fx.view->modalRequest()->infoCard->head.accent, QColor(0xFF475569));
        QCOMPARE(fx.view->modalRequest()->infoCard->head.kicker, u"Acme · R1"_s);
        QList<QGraphicsObject *> rows = fx.named(u"lm-stop-row"_s);
        QCOMPARE(rows.size(), 3);
        for (QGraphicsObject *row : rows)
            QVERIFY(!row->data(1).toBool());
        // The driver is found through the route's driver_key, and the status is the same text as
        // in the driver panel: still_min 4 gives "still 4".
        QCOMPARE(fx.fact(u"m_driver"_s).remove(u'\n'), u"Ann · still 4"_s);
        // The stop has no reason, so the fact is left out completely instead of being shown empty.
        QCOMPARE(fx.fact(u"m_reason"_s), u"<none>"_s);
        // The first upcoming: highlighted among the three.
        fx.view->openStop(u"r1-1"_s);
        fx.settle();
        rows = fx.named(u"lm-stop-row"_s);
        QCOMPARE(rows.size(), 3);
        QVERIFY(rows.first()->data(1).toBool());
        // A late stop with a reason: the palette's orange, the reason fact.
        fx.view->openStop(u"r1-5"_s);
        fx.settle();
        // The accent is checked against the palette and against a literal, so both a wrong palette
        // entry and a changed palette value are noticed.
        QCOMPARE(fx.view->modalRequest()->infoCard->head.accent, LmPalette::lightSet().orange);
        QCOMPARE(fx.view->modalRequest()->infoCard->head.accent, QColor(0xFFEA580C));
        QVERIFY(fx.modalText().contains(u"Closed"_s));
        // The same stop in the dark palette: the accent comes from the palette in use, so it must
        // not be the light orange.
        Fixture dark(payload, {1280, 900}, true);
        dark.view->openStop(u"r1-5"_s);
        dark.settle();
        QCOMPARE(dark.view->modalRequest()->infoCard->head.accent, QColor(0xFFF59E0B));
        QByteArray skipped = payload;
        // As above, the text has to match the output of route() exactly. A skipped stop has a
        // slate of its own, lighter than the pending one.
        skipped.replace(R"("key":"r1-3","n":"4","status":"pending")",
                        R"("key":"r1-3","n":"4","status":"skipped")");
        Fixture other(skipped);
        other.view->openStop(u"r1-3"_s);
        other.settle();
        QCOMPARE(other.view->modalRequest()->infoCard->head.accent, QColor(0xFF64748B));
    }

    void personPanel()
    {
        // Three people for three paths. p1 is on the map with a known driver. p2 names the same
        // driver but is not on the map. p3 has no driver but does have a company, an app version,
        // sessions and a shared position.
        const QByteArray payload =
            R"({"drivers":[{"key":"d1","name":"Ann","status":"moving"}],"online":[)"
            R"({"key":"p1","name":"Ann","on_map":true,"driver_key":"d1"},)"
            R"({"key":"p2","name":"Ann","on_map":false,"driver_key":"d1","role":"driver",)"
            R"("outdated":true},)"
            R"({"key":"p3","name":"Cy","company":"co","role":"manager","version":"4.1",)"
            R"("latest":"4.2","platform":"ios","sessions":2,"age_min":5,)"
            R"("shared":{"lat":34.7,"lng":137.3,"age_min":3,"acc":12}}],)"
            R"("companies":[{"key":"co","name":"Acme","color":"#112233","counts":{}}]})";
        Fixture fx(payload);
        fx.view->openOnline(u"p1"_s);
        fx.settle();
        // On the map as a known driver: the driver's panel.
        QCOMPARE(fx.view->modalRequest()->infoCard->head.lines.first(), u"st_moving"_s);
        // The driver_key alone is not enough: with on_map false the person's own panel opens.
        fx.view->openOnline(u"p2"_s);
        fx.settle();
        const VaduV2Head &head = fx.view->modalRequest()->infoCard->head;
        // Without a company the accent is the neutral slate, the kicker has no second part, and
        // the company fact shows the text for core staff.
        QCOMPARE(head.accent, QColor(0xFF94A3B8));
        QCOMPARE(head.kicker, u"h_online"_s);
        QCOMPARE(fx.fact(u"company"_s), u"role_core"_s);
        QCOMPARE(fx.fact(u"m_position"_s), u"m_pos_none"_s);
        // The person is marked outdated but has no version or latest version, so both placeholders
        // are filled with nothing and "old {v} of {l}" leaves two spaces before "of".
        QVERIFY(fx.fact(u"m_app"_s).contains(u"old  of "_s));
        QCOMPARE(fx.factInk(u"m_app"_s), QColor(0xFF14213A));
        // The role chip of an unknown role is slate on light grey in either palette.
        for (bool dark : {false, true}) {
            const LmPalette &pal = LmPalette::of(dark);
            QCOMPARE(live_map::roleColors(u"driver"_s, pal), std::pair(pal.roleBg, pal.ink));
        }
        fx.view->openOnline(u"p3"_s);
        fx.settle();
        // The head is fetched again, because it belongs to the request that is open now and not to
        // the one before.
        const VaduV2Head &withCompany = fx.view->modalRequest()->infoCard->head;
        QCOMPARE(withCompany.kicker, u"h_online · Acme"_s);
        // No text for the role: the raw role.
        QCOMPARE(withCompany.lines, (QStringList{u"manager"_s, u"5 min ago"_s}));
        QVERIFY(fx.fact(u"m_app"_s).contains(u"iOS 4.1"_s));
        // The version is 4.1 and the latest 4.2, yet the app reads as up to date: the "outdated"
        // flag decides, and the panel does not compare versions.
        QVERIFY(fx.fact(u"m_app"_s).contains(u"m_update_ok"_s));
        // The age and the accuracy of the shared position are two texts, joined by a dot; without
        // a shared position the fact reads m_pos_none, as for p2 above.
        QCOMPARE(fx.fact(u"m_position"_s), u"shared 3 min · ±12 m"_s);
        QCOMPARE(fx.fact(u"m_devices"_s), u"2"_s);
    }

    void companyPanel()
    {
        QByteArray drivers;
        // 75 drivers are more than the panel lists, and the single moving one stands at position
        // 70, so it can come first just by ranking and not by the order in the payload.
        for (int i = 0; i < 75; ++i) {
            if (!drivers.isEmpty())
                drivers += ',';
            drivers += QStringLiteral(R"({"key":"d%1","name":"D%1","company":"co","status":"%2"})")
                           .arg(i)
                           .arg(i == 70 ? u"moving"_s : u"offline"_s)
                           .toUtf8();
        }
        // The counts hold one duty figure, duty_cancelled, which no fact shows; it still brings up
        // the duty block. The second company has null counts.
        const QByteArray payload = R"({"companies":[{"key":"co","name":"Acme","color":"#112233",)"
                                   R"("counts":{"drivers":75,"moving":"3","duty_cancelled":2}},)"
                                   R"({"key":"nocounts","name":"N","counts":null}],"drivers":[)" +
                                   drivers + "]}";
        Fixture fx(payload);
        // A company without counts has no panel, and neither has an unknown one.
        fx.view->openCompany(u"nocounts"_s);
        fx.view->openCompany(u"unknown"_s);
        fx.settle();
        QVERIFY(!fx.view->modal());
        fx.view->openCompany(u"co"_s);
        fx.settle();
        QCOMPARE(headTitle(*fx.view), u"Acme"_s);
        QList<QGraphicsObject *> lines = fx.named(u"lm-modal-driver"_s);
        // The list stops at 60 lines; the remaining 75 - 60 = 15 are summed up in the "+15" line,
        // while the title keeps the full number.
        QCOMPARE(lines.size(), 60);
        // Ranked: the moving driver first.
        QCOMPARE(lines.first()->data(0).toString(), u"d70"_s);
        const QString text = fx.modalText();
        QVERIFY(text.contains(u"H_DRIVERS 75"_s));
        QVERIFY(text.contains(u"+15"_s));
        // Only cancelled duties: the duty facts, with four zeros.
        for (const char *label : {"k_on_duty", "k_preparing", "k_finished", "k_not_started"})
            QCOMPARE(fx.fact(QString::fromLatin1(label)), u"0"_s);
        // The figure comes from the company's counts, where it is the text "3", and not from the
        // drivers listed, of whom one is moving.
        QCOMPARE(fx.fact(u"k_moving"_s), u"3"_s);
        QCOMPARE(fx.factInk(u"k_moving"_s), QColor(0xFF15803D));
        // A driver line closes the company and opens the driver; back then shows the map.
        static_cast<VaduModalBox *>(lines.first())->tap();
        fx.settle();
        QCOMPARE(headTitle(*fx.view), u"D70"_s);
        // Back closes the driver panel and must not bring the company panel up again, so one key
        // press returns to the map.
        QVERIFY(fx.view->remoteKey(VaduKey::back));
        fx.settle();
        QVERIFY(!fx.view->modal());
    }

    void companyRowsAndChips()
    {
        const QByteArray payload =
            R"({"companies":[{"key":"co","name":"Acme","color":"#112233",)"
            R"("counts":{"drivers":2,"online":1,"moving":0,"stops":4,"delivered":1,"late":1}}]})";
        Fixture fx(payload);
        // The record is taken from the view's own payload, so the row shows the same data the view
        // holds.
        const kjson::Object co = kjson::objects(kjson::at(fx.view->p(), "companies")).first();
        const live_map::CompanyFigures figures = live_map::CompanyFigures::fromJson(co);
        const LmMetrics lmm{1280, 900};
        // The last argument says which of the two buttons has the focus: 0 is the filter, 1 the
        // detail button, and no value means neither. The row is not in a scene, so the test owns
        // it and has to delete it.
        std::unique_ptr<V2Item> row(fx.view->companyItemRow(lmm, u"act"_s, figures, 1));
        // Found through the graphics tree (the buttons sit inside the row's items).
        const std::function<V2Box *(QGraphicsItem *, const QString &)> find =
            [&find](QGraphicsItem *item, const QString &name) -> V2Box * {
            auto *box = dynamic_cast<V2Box *>(item);
            if (box && box->objectName() == name)
                return box;
            for (QGraphicsItem *child : item->childItems())
                if (V2Box *hit = find(child, name))
                    return hit;
            return nullptr;
        };
        V2Box *filter = find(row.get(), u"lm-co-filter"_s);
        V2Box *detail = find(row.get(), u"lm-co-detail"_s);
        QVERIFY(filter && detail);
        // The focused button has a border of 2 in amber, the other one a border of 1.
        QCOMPARE(detail->borderWidth, 2.0);
        QCOMPARE(detail->border, QColor(0xFFFBBF24));
        QCOMPARE(filter->borderWidth, 1.0);
        QStringList texts;
        Fixture::collect(filter, texts);
        QCOMPARE(texts, QStringList{u"co_filter"_s});
        // Choosing a company counts as an action by the user, so the view also starts a hold,
        // which shows in holdMs().
        filter->tap();
        fx.settle();
        QCOMPARE(fx.view->company(), u"co"_s);
        QVERIFY(fx.view->holdMs() > 0);
        // The row is built anew, because the label and the fill of the button are set when the row
        // is made; the first row still shows the state from before the tap.
        std::unique_ptr<V2Item> on(fx.view->companyItemRow(lmm, u"act"_s, figures, std::nullopt));
        V2Box *clear = find(on.get(), u"lm-co-filter"_s);
        texts.clear();
        Fixture::collect(clear, texts);
        QCOMPARE(texts, QStringList{u"co_all"_s});
        QCOMPARE(clear->fill, fx.view->c().accent);
        // The same button now clears the choice, so it works as a switch between one company and
        // all of them.
        clear->tap();
        fx.settle();
        QCOMPARE(fx.view->company(), QString());
        find(on.get(), u"lm-co-detail"_s)->tap();
        fx.settle();
        QCOMPARE(headTitle(*fx.view), u"Acme"_s);
        fx.view->closeModal();
        // Count chips: a zero is left out up to 1400 wide, faint above.
        QVERIFY(!live_map::countChip(LmMetrics{1400, 900}, 0, Qt::red, 0xF0D1, u"t"_s));
        std::unique_ptr<V2Item> faint(
            live_map::countChip(LmMetrics{1401, 900}, 0, Qt::red, 0xF0D1, u"t"_s));
        QVERIFY(faint);
        QCOMPARE(faint->opacity(), 0.3);
        // The last argument drops the zero even on a wide screen.
        QVERIFY(!live_map::countChip(LmMetrics{1401, 900}, 0, Qt::red, 0xF0D1, u"t"_s, true));
        // A count above zero is drawn in full on a narrow screen too, so the width matters for
        // zeros alone.
        std::unique_ptr<V2Item> shown(
            live_map::countChip(LmMetrics{1280, 900}, 3, Qt::red, 0xF0D1, u"t"_s));
        QCOMPARE(shown->opacity(), 1.0);
        // The group decides what the row shows: "people" gives the driver and online numbers,
        // "work" the delivered and late ones.
        std::unique_ptr<V2Item> peopleRow(fx.view->companyItemRow(lmm, u"people"_s, figures, 0));
        texts.clear();
        Fixture::collect(peopleRow.get(), texts);
        QVERIFY(texts.contains(u"k_drivers 2"_s));
        QVERIFY(texts.contains(u"2 drivers, 1 online"_s));
        std::unique_ptr<V2Item> workRow(
            fx.view->companyItemRow(lmm, u"work"_s, figures, std::nullopt));
        texts.clear();
        Fixture::collect(workRow.get(), texts);
        QVERIFY(texts.contains(u"k_delivered 1 · k_late 1"_s));
    }

    void avatarsTakePhotosOnce()
    {
        QImage face(8, 8, QImage::Format_ARGB32);
        face.fill(Qt::red);
        // The driver d1 has no photo, but the online person p1 is linked to d1 and has the photo
        // key ph-1. d2 has neither, and d3 has a photo of its own.
        const QByteArray payload =
            R"({"drivers":[{"key":"d1","name":"Ann","has_photo":false},)"
            R"({"key":"d2","name":"👩‍🔧 Mechanic","has_photo":false},)"
            R"({"key":"d3","name":"Cy","has_photo":true}],)"
            R"("online":[{"key":"p1","driver_key":"d1","photo_key":"ph-1"}]})";
        Fixture fx(payload);
        fx.source.photos.insert(u"ph-1"_s, face);
        // The dock's rows and the markers ask for the sizes they draw.
        const qsizetype before = fx.source.asked.count(u"ph-1"_s);
        const auto driver = [](const char *record) {
            return live_map::Driver::fromJson(json(record));
        };
        // A linked person's photo key stands in for the driver's missing photo; a driver with
        // has_photo uses its own key, and otherwise the key is empty.
        QCOMPARE(fx.view->photoKey(driver(R"({"key":"d1"})")), u"ph-1"_s);
        QCOMPARE(fx.view->photoKey(driver(R"({"key":"d2"})")), QString());
        QCOMPARE(fx.view->photoKey(driver(R"({"key":"d3","has_photo":true})")), u"d3"_s);
        const live_map::Driver d1 = driver(R"({"key":"d1","name":"Ann"})");
        // Three avatars are deleted while their photo may still be on its way. The load must
        // survive that, and together with the fourth avatar they must cause one request.
        for (int i = 0; i < 3; ++i)
            delete fx.view->avatar(d1.initial, d1.name, u"moving"_s, Qt::blue, u"ph-1"_s, 32);
        std::unique_ptr<V2Item> one(
            fx.view->avatar(d1.initial, d1.name, u"moving"_s, Qt::blue, u"ph-1"_s, 32));
        // The photo is scaled off the UI thread.
        QVERIFY(kWaitFor([&one] { return one->data(2).toBool(); }));
        fx.settle();
        QCOMPARE(fx.source.asked.count(u"ph-1"_s), before + 1);
        // The item is 4 larger than the 32 asked for, which makes 36.
        QCOMPARE(one->size().width(), 36.0);
        // The avatar made before the photo came shows it now.
        QVERIFY(one->data(2).toBool());
        QCOMPARE(one->data(0).toString(), u"A"_s);
        QVERIFY(!one->data(1).toBool());
        // The photo arrived and is cached: the next avatar has it at once.
        std::optional<QImage> cached = fx.view->mapState()->photo(u"ph-1"_s, 64);
        QVERIFY(cached);
        QCOMPARE(cached->size(), QSize(64, 64));
        // A tall or a wide photo is cut in its middle: the square shows its centre band.
        for (const QSize size : {QSize(8, 24), QSize(24, 8)}) {
            QImage bands(size, QImage::Format_ARGB32);
            const bool tall = size.height() > size.width();
            for (int i = 0; i < 3; ++i) {
                const QColor colour = i == 1 ? QColor(Qt::green) : QColor(Qt::red);
                const QRect band = tall ? QRect(0, i * 8, 8, 8) : QRect(i * 8, 0, 8, 8);
                for (int y = band.top(); y <= band.bottom(); ++y)
                    for (int x = band.left(); x <= band.right(); ++x)
                        bands.setPixelColor(x, y, colour);
            }
            const QString key = tall ? u"tall"_s : u"wide"_s;
            fx.source.photos.insert(key, bands);
            // The first call for a new photo gives nothing and starts the load; the result is
            // picked up by asking again.
            QVERIFY(!fx.view->mapState()->photo(key, 30));
            QVERIFY(kWaitFor([&] { return fx.view->mapState()->photo(key, 30).has_value(); }));
            const QImage square = *fx.view->mapState()->photo(key, 30);
            QCOMPARE(square.size(), QSize(30, 30));
            // The outer points tell a cut from a squeeze: if all 24 rows were squeezed into 30,
            // row 3 would fall into the first band and be red. The points keep off the edge, where
            // scaling might blend colours.
            for (const QPoint at : {QPoint(3, 3), QPoint(15, 15), QPoint(26, 26)})
                QCOMPARE(square.pixelColor(at), QColor(Qt::green));
        }
        // A failed photo leaves the letter, and is not asked again.
        std::unique_ptr<V2Item> failed(
            fx.view->avatar(d1.initial, d1.name, u"offline"_s, Qt::blue, u"gone"_s, 32));
        // The first request has to have failed before the second avatar is made; otherwise the
        // count of 1 could come from two avatars sharing one running request.
        fx.settle();
        std::unique_ptr<V2Item> again(
            fx.view->avatar(d1.initial, d1.name, u"offline"_s, Qt::blue, u"gone"_s, 32));
        fx.settle();
        QCOMPARE(fx.source.asked.count(u"gone"_s), 1);
        QVERIFY(!again->data(2).toBool());
        QCOMPARE(again->data(0).toString(), u"A"_s);
        QVERIFY(again->data(1).toBool());
        // The first letter is a whole grapheme: this emoji consists of several code points held
        // together by a joiner, and taking just the first one would show a different picture.
        const live_map::Person mechanic =
            live_map::Person::fromJson(json(R"({"name":"👩‍🔧 Mechanic"})"));
        std::unique_ptr<V2Item> grapheme(
            fx.view->avatar(mechanic.initial, mechanic.name, u"recent"_s, Qt::blue, QString(), 32));
        QCOMPARE(grapheme->data(0).toString(), u"👩‍🔧"_s);
        QVERIFY(grapheme->data(1).toBool());
        // With neither an initial nor a name a question mark is drawn, so the circle is never
        // blank.
        std::unique_ptr<V2Item> unnamed(
            fx.view->avatar(live_map::Person::fromJson(json(R"({"initial":""})")).initial,
                            QString(), u"nogps"_s, Qt::blue, QString(), 32));
        QCOMPARE(unnamed->data(0).toString(), u"?"_s);
    }
};

// The view draws with widgets, fonts and a graphics scene, so the test needs the full application
// object that this macro creates.
QTEST_MAIN(TstLiveMapPanels)
#include "tst_live_map_panels.moc"
