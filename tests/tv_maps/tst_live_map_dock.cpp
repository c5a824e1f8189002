// The live map's side dock: the rows and group heads of the lists, the cards with their search,
// collapse and page controls and the mouse wheel, the key figures, tabs, alerts and source
// notices, the remote on the tabs and lists, and the tabs as screen readers see them; driven
// over an in-process source on the manual clock.
#include "manual_clock.h"
#include "test_support.h"

#include "core/timers.h"
#include "core/wall_clock.h"
#include "kits/tv_maps/live_map.h"
#include "kits/tv_maps/tv_maps.h"
#include "ui/theme/motion.h"

#include <QAccessible>
#include <QDateTime>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QTimeZone>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The text must be well-formed JSON with an object at its top level, because the parse result is
// dereferenced and read as an object without a check in between.
kjson::Object json(const QByteArray &text)
{
    return kjson::parse(text)->as_object();
}

// Answers each request inside the process, with no network or disk behind it. Only the page varies
// between tests; photos and details come back as nullopt, and file requests get
// default-constructed results. The signature is a constant and equals the "sig" that pageOf puts
// in the payload, so swapping the page does not change it.
class DockSource final : public LiveMapSource {
public:
    QCoro::Task<kjson::Object> page(QString) override { co_return pageObject; }
    QCoro::Task<QString> sig() override { co_return QStringLiteral("s1"); }
    QCoro::Task<std::optional<QImage>> photo(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override { co_return {}; }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override { co_return {}; }
    QCoro::Task<QString> fileRaw(qint64, qint64) override { co_return {}; }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override { co_return {}; }

    // Has to be filled before a view asks for its page. A test that wants a second answer assigns
    // it here and then makes the view load again.
    kjson::Object pageObject;
};

/// Every copy key reads as itself, but for the ones with placeholders.
kjson::Object copy()
{
    // With the key as its own text, a test can compare a shown string with the key and so prove
    // which entry the dock looked up, whatever the real wording is.
    kjson::Object out;
    for (const char *key :
         {"k_late",        "k_failed",    "shared_pos", "on_map",       "no_pos",
          "no_alerts",     "no_drivers",  "no_online",  "no_companies", "online_today_only",
          "g_toggle",      "expand",      "collapse",   "search",       "search_btn",
          "search_clear",  "page_prev",   "page_next",  "h_drivers",    "h_online",
          "h_companies",   "h_alerts",    "h_kpis",     "k_outdated",   "outdated_short",
          "demo",          "test",        "k_on_duty",  "k_moving",     "k_stopped",
          "k_offline",     "k_online",    "k_drivers",  "k_stops",      "k_pending",
          "k_in_progress", "k_delivered", "st_moving",  "tab_drivers",  "tab_online",
          "tab_companies"})
        out[key] = key;
    // The entries with placeholders need a real pattern, since the tests check the filled result:
    // 11 matches must read "11 found".
    out["search_found"] = "{n} found";
    out["no_match"] = "none for {q}";
    out["g_alerts"] = "{n} alerts";
    // {s} stands here twice on purpose, so a fill that replaces only the first occurrence shows up
    // in the notice texts.
    out["source_down"] = "{s} down since {t}; {s} again";
    return out;
}

kjson::Object pageOf(const QByteArray &payload)
{
    kjson::Object page;
    kjson::Object body = json(payload);
    // These two fields are added to what the test wrote, so a payload literal carries only the
    // data that its test is about.
    body["ok"] = true;
    body["sig"] = "s1";
    page["payload"] = body;
    page["copy"] = copy();
    // The list settings and the copy sit beside the payload in the page, not inside it.
    page["lists"] = json(R"({"min_rows":3})");
    return page;
}

/// `count` drivers of company `co` ("d<first>" on), moving.
QByteArray drivers(int count, const char *co = "a", int first = 0)
{
    // The result is a comma-separated run of objects without brackets, so callers can join several
    // runs with "," in one array. drivers(2, "b", 100) gives d100 and d101 of company b, with the
    // names "Driver 100" and "Driver 101" and the codes C100 and C101.
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        if (!out.isEmpty())
            out += ',';
        out += QStringLiteral(R"({"key":"d%1","name":"Driver %1","code":"C%1","company":"%2",)"
                              R"("status":"moving"})")
                   .arg(first + i)
                   .arg(QLatin1String(co))
                   .toUtf8();
    }
    return out;
}

// A bare member without its braces, to be joined into a larger object. Alpha claims 9 drivers,
// more than the tests list for it, so a count of listed rows can be told from the company's own
// figure. Beta has nobody moving and no demo mark, which gives the group heads a contrast.
const QByteArray kTwoCompanies =
    R"("companies":[{"key":"a","name":"Alpha","color":"#2563eb","is_demo":true,)"
    R"("counts":{"drivers":9,"moving":2,"on_duty":1}},)"
    R"({"key":"b","name":"Beta","color":"#16a34a","counts":{"drivers":1,"moving":0}}])";

/// Shared ends of the UI state store.
struct Store {
    // The state as last written; each write replaces the whole text.
    QString text;
    // Lets a test prove that an action saved nothing, by comparing the count before and after it.
    int writes = 0;
};

// Builds a shown and settled view over its own source and manual clock. Passing the same Store to
// two fixtures in turn plays a view that is closed and opened again; by default each fixture
// starts with a new one.
struct Fixture {
    explicit Fixture(const QByteArray &payload, QSize size = {1280, 720},
                     std::shared_ptr<Store> store = std::make_shared<Store>())
        : ui(std::move(store))
    {
        // The page goes in before the view exists, so the first load already finds it.
        source.pageObject = pageOf(payload);
        LiveMapViewOptions options;
        // The two callbacks own the store through this copy and do not reach through the fixture,
        // so the text stays valid for as long as either side still holds it.
        const std::shared_ptr<Store> kept = ui;
        options.store.write = [kept](QString text) -> QCoro::Task<void> {
            kept->text = text;
            ++kept->writes;
            co_return;
        };
        options.store.read = [kept]() -> QCoro::Task<std::optional<QString>> {
            // A store that was never written reads back as an empty text and not as nullopt.
            co_return kept->text;
        };
        view = std::make_unique<LiveMapView>(&source, u"en"_s, VaduHost{}, std::move(options));
        view->resize(size);
        view->show();
        settle();
    }
    void settle()
    {
        // One round can queue work for the next, such as a finished load that asks for a rebuild,
        // so the round is run three times. The clock is advanced by zero: settling takes no manual
        // time, and the spans that the wheel test measures stay exact.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            clock.advance(0ms);
            kDrainEvents();
            view->flush();
        }
    }
    QGraphicsScene *scene() const { return view->frame()->scene(); }
    /// The shown items of a name, top to bottom and then left to right.
    template <typename T = QGraphicsObject>
    QList<T *> named(const QString &name, QGraphicsItem *under = nullptr) const
    {
        QList<T *> out;
        // The scene's list is already flat and holds items of all depths, while childItems gives
        // direct children only. That is why the loop below descends only when `under` is given.
        // The `under` item itself is not among the results.
        const QList<QGraphicsItem *> all =
            under ? under->childItems() : scene()->items(Qt::AscendingOrder);
        QList<QGraphicsItem *> todo = all;
        QSet<QGraphicsItem *> seen;
        while (!todo.isEmpty()) {
            QGraphicsItem *item = todo.takeFirst();
            if (seen.contains(item))
                continue;
            seen.insert(item);
            if (under)
                todo += item->childItems();
            auto *object = dynamic_cast<T *>(item);
            // Qt reports an item as invisible when one of its ancestors is hidden, so content of a
            // hidden part is left out. An item scrolled or placed outside the viewport still
            // counts.
            if (object && object->objectName() == name && object->isVisible())
                out.append(object);
        }
        // Items whose tops differ by at most half a pixel count as one line and are ordered by x.
        // With a at (50, 10.0) and b at (5, 10.3), b comes first although it lies slightly lower.
        std::stable_sort(out.begin(), out.end(), [](T *a, T *b) {
            const QPointF pa = a->scenePos();
            const QPointF pb = b->scenePos();
            return pa.y() + 0.5 < pb.y() || (std::abs(pa.y() - pb.y()) <= 0.5 && pa.x() < pb.x());
        });
        return out;
    }
    QGraphicsObject *one(const QString &name) const
    {
        // Gives the topmost match, or null when nothing of that name is shown; the tests use the
        // null to check that a part is absent.
        const QList<QGraphicsObject *> found = named(name);
        return found.isEmpty() ? nullptr : found.constFirst();
    }
    static void collect(QGraphicsItem *item, QStringList &out)
    {
        // An item's own text comes before the texts of its children, which follow in child order.
        // Visibility is not looked at here.
        if (auto *text = dynamic_cast<V2Text *>(item))
            out.append(text->text());
        for (QGraphicsItem *child : item->childItems())
            collect(child, out);
    }
    static QString textOf(QGraphicsItem *item)
    {
        QStringList out;
        if (item)
            collect(item, out);
        // The bar marks the seams between text items: two items "3" and "/10" read "3|/10". A
        // search for words that span two items therefore fails, and an exact comparison fits only
        // an item with a single text. Null gives an empty string.
        return out.join(u'|');
    }
    /// A click in the middle of an item.
    void click(QGraphicsItem *item)
    {
        // A failed check here leaves only this helper; the test goes on, with the failure
        // recorded.
        QVERIFY(item);
        QGraphicsView *frame = view->frame();
        // The click travels as a real mouse event through the viewport, so whatever lies on top at
        // that point receives it. The item's centre has to be inside the visible frame. Settling
        // afterwards can rebuild the dock, so items should be looked up again and not reused.
        const QPoint at = frame->mapFromScene(item->mapToScene(item->boundingRect().center()));
        QTest::mouseClick(frame->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
    void tap(const QString &name)
    {
        // Calls the box's handler directly, without hit testing, so it works even where a pointer
        // could not reach the box. The name must belong to a V2Box.
        auto *box = dynamic_cast<V2Box *>(one(name));
        QVERIFY2(box, qPrintable(name));
        box->tap();
        settle();
    }
    // Enters through the view's remote handling, not through Qt key events.
    void key(VaduKey k)
    {
        view->remoteKey(k);
        settle();
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The clock and the source thus exist before the view is made and outlast it, and the
    // view holds a plain pointer to the source.
    KManualClock clock;
    DockSource source;
    std::shared_ptr<Store> ui;
    std::unique_ptr<LiveMapView> view;
};

/// Six drivers of two companies with positions, their alerts and totals; `name0` names the
/// first driver, `done0` its stops done, `lat0` its latitude and `alert` the first alert's text.
QByteArray fleet(const char *name0 = "Ann", int done0 = 3, double lat0 = 34.71,
                 const char *alert = "Ann is late")
{
    QByteArray drivers;
    // Odd drivers are stopped and have one late stop, even ones move; indexes 2 and 5 belong to
    // company b. Driver 1, for example, is a stopped driver of company a at 34.7040, 137.3850 with
    // 1 of 9 stops done. The three moving and three stopped drivers agree with the totals below.
    for (int i = 0; i < 6; ++i) {
        const QString name = i == 0 ? QString::fromLatin1(name0) : u"Driver %1"_s.arg(i);
        drivers += QStringLiteral(R"(%1{"key":"d%2","name":"%3","company":"%4","status":"%5",)"
                                  R"("lat":%6,"lng":%7,"route_keys":["r"],"at":"12:0%2",)"
                                  R"("progress":{"done":%8,"total":9,"late":%9}})")
                       .arg(i == 0 ? "" : ",")
                       .arg(i)
                       .arg(name, i % 3 == 2 ? u"b"_s : u"a"_s, i % 2 ? u"stopped"_s : u"moving"_s)
                       .arg(i == 0 ? lat0 : 34.70 + 0.004 * i, 0, 'f', 4)
                       .arg(137.38 + 0.005 * i, 0, 'f', 4)
                       .arg(i == 0 ? done0 : i)
                       .arg(i % 2)
                       .toUtf8();
    }
    return "{" + kTwoCompanies + R"(,"drivers":[)" + drivers + R"(],"alerts":[)" +
           QStringLiteral(R"({"type":"late","driver":"d0","company":"a","text":"%1"},)")
               .arg(QLatin1String(alert))
               .toUtf8() +
           R"({"type":"stopped","severity":"danger","driver":"d3","company":"a","text":"Stop"}],)"
           R"("totals":{"drivers":6,"moving":3,"stopped":3}})";
}

/// The page of `payload` with its texts in `lang` (English as they are, other languages marked).
kjson::Object pageIn(const QByteArray &payload, const QString &lang)
{
    // Only the copy changes with the language; driver names and alert texts from the payload stay
    // as they are. For "pt" the entry "k_late" becomes "k_late (pt)", and placeholders survive
    // inside the longer text.
    kjson::Object page = pageOf(payload);
    if (lang == u"en")
        return page;
    kjson::Object words;
    for (const auto &row : page["copy"].as_object())
        words[row.key()] =
            kjson::jstr(kjson::qstr(row.value().as_string()) + u" ("_s + lang + u')');
    page["copy"] = std::move(words);
    return page;
}

const V2Text *firstText(QGraphicsItem *item, const QString &text)
{
    if (auto *t = dynamic_cast<V2Text *>(item); t && t->text() == text)
        return t;
    for (QGraphicsItem *child : item->childItems())
        if (const V2Text *found = firstText(child, text))
            return found;
    return nullptr;
}

} // namespace

class TstLiveMapDock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so the motion factor is already zero when the first view is
    // built.
    void initTestCase() { KMotion::setFactor(0); }

    void driverRowsShowTheirState()
    {
        // Each driver covers another mix. x1 is offline but on duty, with a route, failed stops
        // and two alerts; x2 moves, with a next stop whose number is a string; x3 has that number
        // as a number, a time window and a cancelled duty.
        Fixture fx("{" + kTwoCompanies +
                   R"(,"drivers":[)"
                   R"({"key":"x1","name":"Ann","code":"AX","company":"a","status":"offline",)"
                   R"("route_keys":["r1"],)"
                   R"("duty":{"state":"on_duty","detail":"pallets"},)"
                   R"("progress":{"done":3,"total":10,"failed":2}},)"
                   R"({"key":"x2","name":"Bob","company":"a","status":"moving",)"
                   R"("duty":{"state":"on_duty"},"next":{"n":"4","area":"North"}},)"
                   R"({"key":"x3","name":"Cid","company":"a","status":"moving",)"
                   R"("next":{"n":4,"area":"North","window":"9-12"},)"
                   R"("duty":{"state":"cancelled"}}],)"
                   R"("alerts":[{"driver":"x1","company":"a","text":"one"},)"
                   R"({"driver":"x1","company":"a","text":"two"}]})");
        const LmPalette &pal = fx.view->c();
        const QList<QGraphicsObject *> rows = fx.named(u"tlm-row-driver"_s);
        QCOMPARE(rows.size(), 3);
        QGraphicsObject *ann = nullptr, *bob = nullptr, *cid = nullptr;
        for (QGraphicsObject *row : rows) {
            // The rows are told apart by their key, so the test does not depend on their order.
            // The conditional yields the variable itself, which is then assigned; a key other than
            // x1 and x2 lands in cid.
            const QString key = row->data(0).toString();
            (key == u"x1" ? ann : key == u"x2" ? bob : cid) = row;
            // A page with group heads indents its rows.
            QCOMPARE(row->data(1).toDouble(), 14.0);
        }
        QVERIFY(ann && bob && cid);
        // Two alerts for the same driver still give a single mark on the row.
        QCOMPARE(fx.named(u"tlm-driver-alert"_s, ann).size(), 1);
        QCOMPARE(fx.named(u"tlm-driver-alert"_s, bob).size(), 0);
        QVERIFY(!Fixture::textOf(ann).contains(u"AX"_s));
        // Progress 3 of 10, two failed: one red pill, no late one.
        QCOMPARE(Fixture::textOf(fx.named(u"tlm-done"_s, ann).value(0)), u"3"_s);
        QCOMPARE(Fixture::textOf(fx.named(u"tlm-total"_s, ann).value(0)), u"/10"_s);
        const QList<QGraphicsObject *> pills = fx.named(u"tlm-prog-em"_s, ann);
        QCOMPARE(pills.size(), 1);
        QCOMPARE(Fixture::textOf(pills[0]), u"2"_s);
        QCOMPARE(pills[0]->toolTip(), u"k_failed"_s);
        QCOMPARE(static_cast<V2Box *>(pills[0])->fill, pal.red);
        // The duty decides the status ink only while there is no position.
        const auto statusInk = [](QGraphicsItem *row) {
            // Walks the row breadth-first to the first text whose leading span has weight 800 and
            // a colour of its own. If there is none, the invalid colour returned below matches no
            // palette entry and the comparison fails.
            QList<QGraphicsItem *> todo{row};
            while (!todo.isEmpty()) {
                QGraphicsItem *one = todo.takeFirst();
                if (auto *text = dynamic_cast<V2Text *>(one); text && !text->spans().isEmpty() &&
                                                              text->spans()[0].weight == 800 &&
                                                              text->spans()[0].color)
                    return text->colorOf(0);
                todo += one->childItems();
            }
            return QColor();
        };
        // Both are on duty, but Ann is offline and shows the duty's teal, while Bob is moving and
        // keeps the green of his status.
        QCOMPARE(statusInk(ann), pal.toneTeal);
        QCOMPARE(statusInk(bob), pal.toneGreen);
        // The next stop, else the duty's words.
        QVERIFY(Fixture::textOf(ann).contains(u" · pallets"_s));
        // The stop number reads "4" whether it came as a string or as a number, and a stop without
        // a window leaves no trailing separator.
        QVERIFY(Fixture::textOf(bob).contains(u" · 4 North"_s));
        QVERIFY(!Fixture::textOf(bob).contains(u"9-12"_s));
        QVERIFY(Fixture::textOf(cid).contains(u" · 4 North · 9-12"_s));
        // Ann has a route and an active duty; Cid has neither and his row carries the lower value.
        QCOMPARE(ann->data(2).toDouble(), 1.0);
        QCOMPARE(cid->data(2).toDouble(), 0.78);

        // Searching shows the code after the name.
        fx.view->showSearch(u"drivers"_s, true);
        fx.settle();
        // "an" matches Ann by name, not by her code "AX", so the code appears because a search is
        // running and not because it was hit.
        fx.view->queryField(u"drivers"_s)->setText(u"an"_s);
        fx.settle();
        QVERIFY(Fixture::textOf(fx.one(u"tlm-row-driver"_s)).contains(u"AX"_s));
        fx.view->showSearch(u"drivers"_s, false);
        fx.settle();
        for (QGraphicsObject *row : fx.named(u"tlm-row-driver"_s))
            QVERIFY(!Fixture::textOf(row).contains(u"AX"_s));
    }

    void peopleRowsAndEmptyLines()
    {
        // p1 shares a position and names a driver that the page does not know; p2 is on the map as
        // the listed driver d1; p3 is not on the map at all. These are the three position wordings
        // checked below.
        Fixture fx(
            R"({"drivers":[{"key":"d1","name":"Dee","status":"moving"}],)"
            R"("online":[)"
            R"({"key":"p1","name":"Pia","on_map":true,"shared":{"lat":1},"driver_key":"zz"},)"
            R"({"key":"p2","name":"Pat","on_map":true,"driver_key":"d1"},)"
            R"({"key":"p3","name":"Pol","on_map":false,"status":"recent"}]})");
        fx.view->setTab(u"online"_s);
        fx.settle();
        QHash<QString, QGraphicsObject *> rows;
        for (QGraphicsObject *row : fx.named(u"tlm-row-online"_s))
            rows.insert(row->data(0).toString(), row);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(Fixture::textOf(fx.named(u"tlm-position"_s, rows[u"p1"_s]).value(0)),
                 u" shared_pos"_s);
        QCOMPARE(Fixture::textOf(fx.named(u"tlm-position"_s, rows[u"p2"_s]).value(0)),
                 u" on_map"_s);
        QVERIFY(Fixture::textOf(rows[u"p3"_s]).contains(u"no_pos"_s));
        QCOMPARE(rows[u"p3"_s]->data(2).toDouble(), 0.72);
        // The person on the map as a known driver wears the driver's avatar.
        QGraphicsObject *avatar = fx.named(u"lm-avatar"_s, rows[u"p2"_s]).value(0);
        QVERIFY(avatar);
        // The letter is the D of Dee, the driver, and not the P of Pat, the person.
        QCOMPARE(avatar->data(0).toString(), u"D"_s);

        // For a day other than today the empty list explains itself with its own line instead of
        // "no_online".
        Fixture empty(R"({"online":[],"is_today":false,"alerts":[]})");
        empty.view->setTab(u"online"_s);
        empty.settle();
        QCOMPARE(Fixture::textOf(empty.one(u"tlm-empty-online"_s)), u"online_today_only"_s);
    }

    void alertRowsAndTheEmptyAlertsCard()
    {
        const QByteArray alerts =
            R"("alerts":[{"type":"late","company":"a","text":"late one"},)"
            R"({"type":"no_signal","severity":"danger","company":"ghost","text":"lost"}])";
        {
            // Only one company is listed and the second alert names a company outside that list,
            // which serves both the missing name and the dead click below.
            Fixture fx(R"({"companies":[{"key":"a","name":"Alpha","counts":{"drivers":1}}],)" +
                       alerts + "}");
            QList<QGraphicsObject *> rows = fx.named(u"tlm-row-alert"_s);
            QCOMPARE(rows.size(), 2);
            // The danger comes first.
            QCOMPARE(rows[0]->toolTip(), u"lost"_s);
            // From here rows[0] is the "late one" alert of company a, the one with a company to
            // open.
            rows.swapItemsAt(0, 1);
            // With a single company its name would tell nothing, so the row leaves it out; the
            // block below lists two companies and expects the name.
            QCOMPARE(fx.named(u"lm-co-name"_s, rows[0]).size(), 0);
            QCOMPARE(rows[0]->data(1).toDouble(), 7.0);
            // Without a driver the company's panel opens.
            fx.click(rows[0]);
            QVERIFY(fx.view->modalRequest());
            // Closed first, so that the next check sees only what the next click opens.
            fx.view->closeModal();
            fx.settle();
            // A company the page does not list opens nothing.
            fx.click(fx.named(u"tlm-row-alert"_s).value(0));
            QVERIFY(!fx.view->modalRequest());
        }
        {
            Fixture fx("{" + kTwoCompanies + "," + alerts + "}");
            const QList<QGraphicsObject *> rows = fx.named(u"tlm-row-alert"_s);
            QCOMPARE(rows.size(), 2);
            QCOMPARE(fx.named(u"lm-co-name"_s, rows[0]).size(), 1);
        }
        {
            // The card stays on screen without alerts, but shrinks to its one line: there is
            // nothing to fold or to page through.
            Fixture fx(R"({"alerts":[]})");
            QGraphicsObject *card = fx.one(u"tlm-card-alerts"_s);
            QVERIFY(card);
            QVERIFY(fx.one(u"tlm-no-alerts"_s));
            QVERIFY(!fx.one(u"tlm-collapse-alerts"_s));
            QVERIFY(!fx.one(u"tlm-body-alerts"_s));
            QCOMPARE(fx.named(u"tlm-pager"_s, card).size(), 0);
        }
    }

    void groupHeadsCountAndFold()
    {
        QByteArray payload = "{" + kTwoCompanies + R"(,"drivers":[)" + drivers(3, "a") + "," +
                             drivers(1, "b", 10) + R"(],"alerts":[)";
        // All three alerts belong to the same driver, so a pill of 3 shows that the head counts
        // alerts and not affected drivers.
        for (int i = 0; i < 3; ++i)
            payload += QByteArray(i ? "," : "") + R"({"company":"a","driver":"d0","text":"x"})";
        payload += "]}";
        auto store = std::make_shared<Store>();
        QString group;
        {
            Fixture fx(payload, {1280, 720}, store);
            QList<QGraphicsObject *> heads = fx.named(u"tlm-head"_s);
            QCOMPARE(heads.size(), 2);
            // The heads are matched by company key, since their order is not what is tested here.
            QGraphicsObject *alpha = heads[0]->data(0).toString() == u"a" ? heads[0] : heads[1];
            QGraphicsObject *beta = alpha == heads[0] ? heads[1] : heads[0];
            QVERIFY(alpha->data(2).toBool());
            QVERIFY(!beta->data(2).toBool());
            QGraphicsObject *pill = fx.named(u"tlm-alert-pill"_s, alpha).value(0);
            QVERIFY(pill);
            QCOMPARE(pill->data(0).toInt(), 3);
            QCOMPARE(pill->toolTip(), u"3 alerts"_s);
            // Alpha has 2 moving and Beta 0; a counter of zero is left out, not shown as 0.
            QCOMPARE(fx.named(u"tlm-counter-moving"_s, alpha).size(), 1);
            QCOMPARE(fx.named(u"tlm-counter-moving"_s, beta).size(), 0);
            // The drivers list counts the rows it holds, 3, and not the 9 that the company
            // reports.
            QCOMPARE(Fixture::textOf(fx.named(u"tlm-group-count"_s, alpha).value(0)), u"3"_s);
            QCOMPARE(fx.named(u"tlm-pager"_s, alpha).size(), 0);
            QCOMPARE(fx.named(u"tlm-badge"_s, alpha).size(), 1);
            QCOMPARE(alpha->toolTip(), u"g_toggle"_s);
            QVERIFY(alpha->data(1).toBool());
            // Set by hand to a page that this small group does not have, so the reset to 0 by
            // folding can be seen.
            fx.view->st(u"drivers"_s).groupPage.insert(u"a"_s, 2);
            fx.click(alpha);
            // The fallback is true, so a false can only come from a stored entry. The key joins
            // list and company, which keeps a fold in one list apart from the same company's head
            // in another.
            QCOMPARE(fx.view->groupOpen().value(u"drivers:a"_s, true), false);
            QCOMPARE(fx.view->st(u"drivers"_s).groupPage.value(u"a"_s), 0);
            QVERIFY(store->text.contains(QStringLiteral("\"drivers:a\":false")));
            for (QGraphicsObject *head : fx.named(u"tlm-head"_s)) {
                if (head->data(0).toString() == u"a")
                    QVERIFY(!head->data(1).toBool());
            }

            // The companies list counts the company's drivers.
            fx.view->setTab(u"companies"_s);
            fx.settle();
            for (QGraphicsObject *head : fx.named(u"tlm-head"_s)) {
                if (head->data(0).toString() == u"a")
                    QCOMPARE(Fixture::textOf(fx.named(u"tlm-group-count"_s, head).value(0)),
                             u"9"_s);
            }
        }
        // The fold outlives the view.
        Fixture again(payload, {1280, 720}, store);
        // The first view is gone by now; the fold and the selected tab can only have come through
        // the shared store.
        QCOMPARE(again.view->groupOpen().value(u"drivers:a"_s, true), false);
        QCOMPARE(again.view->tab(), u"companies"_s);
        again.view->setTab(u"drivers"_s);
        again.settle();
        for (QGraphicsObject *head : again.named(u"tlm-head"_s)) {
            if (head->data(0).toString() == u"a")
                QVERIFY(!head->data(1).toBool());
        }
    }

    void pagerWheelAndGroupWindows()
    {
        // A flat alerts list of three pages.
        QByteArray alerts;
        // No companies are listed, so the alerts form one flat list without group heads.
        for (int i = 0; i < 40; ++i)
            alerts += QByteArray(i ? "," : "") + "{\"company\":\"a\",\"text\":\"alert " +
                      QByteArray::number(i) + "\"}";
        Fixture fx(R"({"alerts":[)" + alerts + "]}");
        // Kept as a reference through the whole test; it shows later changes because st gives out
        // the view's own pager and not a copy.
        LmPager &pg = fx.view->st(u"alerts"_s);
        QVERIFY2(pg.pages >= 3, qPrintable(QString::number(pg.pages)));
        const int pages = pg.pages;
        // "*" addresses the list itself, where a company key would address that group. Paging
        // wraps at both ends: back from page 0 of 3 leads to 2, and forward from there to 0.
        fx.view->pageClick(u"alerts"_s, u"*"_s, -1);
        QCOMPARE(pg.page, pages - 1);
        fx.view->pageClick(u"alerts"_s, u"*"_s, 1);
        QCOMPARE(pg.page, 0);
        fx.settle();
        QGraphicsObject *card = fx.one(u"tlm-card-alerts"_s);
        // Pages are counted from 0 inside and from 1 on the label, so page 0 of 3 reads "1/3".
        QCOMPARE(Fixture::textOf(fx.named(u"tlm-page-no"_s, card).value(0)),
                 u"1/"_s + QString::number(pages));

        // Two steps 200 ms apart turn one page, 400 ms apart two; no vertical movement is back.
        fx.clock.advance(1000ms);
        fx.view->wheel(u"alerts"_s, -120);
        fx.clock.advance(200ms);
        fx.view->wheel(u"alerts"_s, -120);
        QCOMPARE(pg.page, 1);
        fx.clock.advance(400ms);
        fx.view->wheel(u"alerts"_s, -120);
        QCOMPARE(pg.page, 2);
        fx.clock.advance(400ms);
        // A delta of zero is not ignored: it takes the same branch as a turn backwards.
        fx.view->wheel(u"alerts"_s, 0);
        QCOMPARE(pg.page, 1);
        fx.settle();
        QVERIFY(fx.view->held());

        // A real wheel event over the body goes through the same door.
        QGraphicsObject *body = fx.one(u"tlm-body-alerts"_s);
        QVERIFY(body);
        // Settling moved no manual time, so the clock has to be pushed past the pause again, or
        // the event would be dropped as too early.
        fx.clock.advance(400ms);
        QGraphicsView *frame = fx.view->frame();
        const QPoint at = frame->mapFromScene(body->mapToScene(body->boundingRect().center()));
        QWheelEvent wheel(at, frame->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(frame->viewport(), &wheel);
        fx.settle();
        QCOMPARE(pg.page, 2);

        // A drivers page showing a group of three windows: the wheel turns that group, the
        // list's arrows the list; an arrow of a one-window group changes nothing.
        QByteArray many = R"({"companies":[{"key":"a","name":"A","counts":{"moving":1}},)"
                          R"({"key":"b","name":"B","counts":{"moving":1}}],"drivers":[)" +
                          drivers(40, "a") + "," + drivers(2, "b", 100) + "]}";
        Fixture groups(many);
        LmPager &dp = groups.view->st(u"drivers"_s);
        QVERIFY(!dp.multi.isEmpty());
        // `multi` names the groups with more than one window, and the wheel acts on its first
        // entry.
        const QString first = dp.multi.constFirst();
        QVERIFY(dp.groupPages.value(first) >= 2);
        groups.clock.advance(1000ms);
        const int listPage = dp.page;
        // The group goes to its window 1 while the list stays on its page; turning both would skip
        // rows.
        groups.view->wheel(u"drivers"_s, -120);
        QCOMPARE(dp.groupPage.value(first), 1);
        QCOMPARE(dp.page, listPage);
        groups.view->pageClick(u"drivers"_s, u"b"_s, 1);
        QCOMPARE(dp.groupPage.value(u"b"_s, 0), 0);
        groups.view->pageClick(u"drivers"_s, first, 1);
        // The group stands on window 1, so one more step wraps to 0 when it has 2 windows and
        // reaches 2 when it has 3 or more.
        QCOMPARE(dp.groupPage.value(first), 2 % dp.groupPages.value(first));
    }

    void searchRowTypesClosesAndExpands()
    {
        QByteArray payload = R"({"companies":[{"key":"a","name":"A","counts":{"moving":1}}],)"
                             R"("drivers":[)" +
                             drivers(30, "a") + "]}";
        Fixture fx(payload);
        LmPager &pg = fx.view->st(u"drivers"_s);
        // Moved off the first page, so that the return to page 0 after typing means something.
        pg.page = 1;
        // Opening the search of a collapsed card expands it.
        fx.view->toggleCollapse(u"drivers"_s);
        fx.settle();
        QGraphicsObject *collapse = fx.one(u"tlm-collapse-drivers"_s);
        QVERIFY(collapse);
        QCOMPARE(collapse->toolTip(), u"expand"_s);
        QVERIFY(collapse->data(0).toBool());
        QVERIFY(!fx.one(u"tlm-body-drivers"_s));
        fx.tap(u"tlm-search-btn-drivers"_s);
        QVERIFY(!fx.view->collapsed().value(u"drivers"_s));
        QVERIFY(fx.one(u"tlm-search-drivers"_s));
        QLineEdit *edit = fx.view->queryField(u"drivers"_s);
        QCOMPARE(edit->objectName(), u"tlm-q-drivers"_s);
        QVERIFY(fx.view->held());

        // The field has the keys and keeps them while each key builds the dock again.
        QGraphicsProxyWidget *proxy = edit->graphicsProxyWidget();
        QVERIFY(proxy);
        QCOMPARE(fx.scene()->focusItem(), proxy);
        // The keys go to the viewport and reach the field only through the scene's focus. If a
        // rebuild after the first letter dropped the focus, the text would stop at "d".
        QTest::keyClicks(fx.view->frame()->viewport(), u"driver"_s);
        fx.settle();
        QCOMPARE(edit->text(), u"driver"_s);
        QCOMPARE(fx.scene()->focusItem(), proxy);

        // Typing filters, starts at the first page and counts the matches.
        edit->setText(u"driver 1"_s);
        fx.settle();
        QCOMPARE(pg.page, 0);
        // Matching works on a reduced form: "Driver 1" and "driver 1" both come down to "driver1".
        QCOMPARE(pg.norm, u"driver1"_s);
        QCOMPARE(Fixture::textOf(fx.one(u"tlm-search-found-drivers"_s)),
                 QString::number(pg.matches) + u" found"_s);
        // Among Driver 0 to Driver 29, the text fits Driver 1 and Driver 10 to 19, which makes 11.
        QVERIFY(pg.matches >= 11);

        // Collapsing keeps the search; expanding shows it again with its text.
        fx.view->toggleCollapse(u"drivers"_s);
        fx.settle();
        QVERIFY(!fx.one(u"tlm-search-drivers"_s));
        QVERIFY(fx.view->searchOpen().value(u"drivers"_s));
        fx.view->toggleCollapse(u"drivers"_s);
        fx.settle();
        QVERIFY(fx.one(u"tlm-search-drivers"_s));
        QCOMPARE(fx.view->queryField(u"drivers"_s)->text(), u"driver 1"_s);

        // Escape in the field closes and clears it and goes no further.
        edit->setFocus();
        // Sent straight to the field. Being accepted is what keeps the key from travelling on to
        // whatever else listens for Escape. Both the typed query and its reduced form must be
        // cleared, or the list would stay filtered with no search row to show why.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(QCoreApplication::sendEvent(edit, &escape));
        QVERIFY(escape.isAccepted());
        fx.settle();
        QVERIFY(!fx.view->searchOpen().value(u"drivers"_s));
        QVERIFY(pg.norm.isEmpty() && pg.query.isEmpty());
        QVERIFY(edit->text().isEmpty());
        QVERIFY(!fx.one(u"tlm-search-drivers"_s));

        // No match: the empty line says so; the clear button empties everything.
        fx.view->showSearch(u"drivers"_s, true);
        fx.settle();
        edit->setText(u"zzz"_s);
        fx.settle();
        // The line repeats the query as typed. `edit` is still the same widget after closing and
        // opening the search, so the field is kept and not made anew.
        QCOMPARE(Fixture::textOf(fx.one(u"tlm-empty-drivers"_s)), u"none for zzz"_s);
        fx.tap(u"tlm-search-clear-drivers"_s);
        QVERIFY(edit->text().isEmpty());
        QVERIFY(pg.norm.isEmpty());
    }

    void keyFiguresTabsAndNotices()
    {
        const QByteArray payload =
            R"({"totals":{"drivers":0,"late":"7","failed":"x","stops":2.9},)"
            R"("drivers":[{"key":"d1","name":"A"}],"online":[{"key":"p"},{"key":"q"},3],)"
            R"("sources":[{"label":"GPS","ok":true,"stale":true,"at":"9:00"},)"
            R"({"label":"App","at":""},{"label":"Fine","ok":true}]})";
        Fixture fx(payload, {1920, 1080});
        const auto value = [&](const char *key) {
            QGraphicsObject *kpi = fx.one(u"tlm-kpi-"_s + QLatin1String(key));
            // -1 marks a tile that is not there, so it cannot pass for a figure of 0.
            return kpi ? kpi->data(0).toLongLong() : -1;
        };
        QCOMPARE(value("drivers"), 0);
        QCOMPARE(value("late"), 7);
        QCOMPARE(value("failed"), 0);
        QCOMPARE(value("stops"), 2);
        // Twelve tiles stand even though the totals name only four figures; the others show 0.
        QCOMPARE(fx.named(u"tlm-kpi-value"_s).size(), 12);
        // A zero is dimmed to 0.45, so that figures with something to say stand out.
        for (QGraphicsObject *number : fx.named(u"tlm-kpi-value"_s))
            QCOMPARE(number->opacity(), Fixture::textOf(number) == u"0" ? 0.45 : 1.0);
        // Without "online" in the totals the tab counts the people.
        QCOMPARE(fx.view->tabCount(u"online"_s), 2);
        // Down sources, every placeholder filled, an empty time as a dash.
        QCOMPARE(fx.view->sourceNotices(), (QStringList{u"GPS down since 9:00; GPS again"_s,
                                                        u"App down since —; App again"_s}));
        QCOMPARE(fx.named(u"tlm-notice"_s).size(), 2);
        // Tab glyphs on a 1900-wide frame.
        QGraphicsObject *tab = fx.one(u"tlm-tab-drivers"_s);
        QVERIFY(tab);
        int glyphs = 0;
        // The glyph sits two levels below the tab, inside one of its children, hence the nested
        // loops.
        for (QGraphicsItem *item : tab->childItems())
            for (QGraphicsItem *inner : item->childItems())
                glyphs += dynamic_cast<V2Glyph *>(inner) != nullptr;
        QCOMPARE(glyphs, 1);

        // A total of 0 is a given figure and wins over the one person listed; counting the people
        // is only for totals without the entry. This view has the default 1280 width, below the
        // width at which tabs get glyphs.
        Fixture zero(R"({"totals":{"online":0},"online":[{"key":"p"}]})");
        QCOMPARE(zero.view->tabCount(u"online"_s), 0);
        for (QGraphicsObject *number : zero.named(u"tlm-kpi-value"_s))
            QCOMPARE(number->opacity(), 0.45);
        QGraphicsObject *narrowTab = zero.one(u"tlm-tab-drivers"_s);
        int narrowGlyphs = 0;
        for (QGraphicsItem *item : narrowTab->childItems())
            for (QGraphicsItem *inner : item->childItems())
                narrowGlyphs += dynamic_cast<V2Glyph *>(inner) != nullptr;
        QCOMPARE(narrowGlyphs, 0);

        // Bare mode keeps the notices and hides the rest.
        fx.view->toggleBare();
        fx.settle();
        QVERIFY(!fx.one(u"tlm-kpis"_s));
        QVERIFY(!fx.one(u"tlm-rail"_s));
        QVERIFY(!fx.one(u"tlm-card-alerts"_s));
        QVERIFY(!fx.one(u"lm-legend"_s));
        QCOMPARE(fx.named(u"tlm-notice"_s).size(), 2);
    }

    void tabsByPointerRemoteAndScreenReader()
    {
        QByteArray payload = R"({"companies":[{"key":"a","name":"A","counts":{"moving":1}}],)"
                             R"("drivers":[)" +
                             drivers(40, "a") + R"(],"online":[{"key":"p1","name":"Pia"}]})";
        Fixture fx(payload);
        // Selecting the selected tab again neither holds nor saves.
        const int writes = fx.ui->writes;
        fx.click(fx.one(u"tlm-tab-drivers"_s));
        QCOMPARE(fx.ui->writes, writes);
        QVERIFY(!fx.view->held());

        // A click on the people tab selects it, holds, and clears a cursor in a list.
        fx.view->setCursor(V2Cursor{u"drivers"_s, 0, 1});
        fx.click(fx.one(u"tlm-tab-online"_s));
        QCOMPARE(fx.view->tab(), u"online"_s);
        QVERIFY(fx.view->held());
        QVERIFY(!fx.view->cursor());
        QVERIFY(fx.one(u"tlm-tab-online"_s)->data(0).toBool());

        // OK on the tab bar's first cell selects the drivers again.
        fx.view->setCursor(V2Cursor{u"tabs"_s, 0, 0});
        fx.key(VaduKey::ok);
        QCOMPARE(fx.view->tab(), u"drivers"_s);
        fx.view->setCursor(V2Cursor{u"tabs"_s, 1, 0});
        fx.key(VaduKey::ok);
        QCOMPARE(fx.view->tab(), u"online"_s);
        fx.view->setTab(u"drivers"_s);
        fx.settle();

        // Down past the last row turns the page and keeps the cursor on the new one.
        LmPager &pg = fx.view->st(u"drivers"_s);
        QVERIFY(pg.pages > 1 || !pg.multi.isEmpty());
        const QList<LmEntry> &lines = fx.view->lines(u"drivers"_s);
        // The index is worked out before the key press, as turning the page gives the list other
        // lines.
        fx.view->setCursor(V2Cursor{u"drivers"_s, 0, int(lines.size()) - 1});
        const int page = pg.page;
        const int window = pg.groupPage.value(u"a"_s, 0);
        fx.key(VaduKey::down);
        // Which of the two moves depends on how the 40 drivers are split: into pages of the list
        // or into windows of their group. Either is accepted.
        QVERIFY(pg.page != page || pg.groupPage.value(u"a"_s, 0) != window);
        QVERIFY(fx.view->cursor());
        QCOMPARE(fx.view->cursor()->block, u"drivers"_s);

        // Screen readers see three buttons, the selected one checked.
        QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(fx.view->frame());
        QVERIFY(frame);
        QStringList names;
        QStringList checked;
        for (int i = 0; i < frame->childCount(); ++i) {
            QAccessibleInterface *child = frame->child(i);
            // The frame may have children of other roles; only the buttons are collected, in the
            // order in which a screen reader meets them.
            if (!child || child->role() != QAccessible::Button)
                continue;
            names << child->text(QAccessible::Name);
            if (child->state().checked)
                checked << child->text(QAccessible::Name);
        }
        QCOMPARE(names, (QStringList{u"tab_drivers"_s, u"tab_online"_s, u"tab_companies"_s}));
        QCOMPARE(checked, QStringList{u"tab_drivers"_s});
        const QStringList controls = kNamedControls(fx.view.get());
        QVERIFY(controls.contains(u"tab_online"_s));
        // Relies on the companies tab being the last child of the frame. Pressing it through the
        // accessibility action must have the same effect as a click.
        frame->child(frame->childCount() - 1)
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        fx.settle();
        QCOMPARE(fx.view->tab(), u"companies"_s);
    }
    void aRebuiltDockAndMapShowWhatAFreshViewShows_data()
    {
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("dark");
        // Name, stops done and alert text change while the position stays the same, so the map has
        // no pin to move.
        QTest::newRow("only the dock")
            << fleet("Anna Maria", 7, 34.71, "Anna Maria is late") << u"en"_s << false;
        // Only driver 0 moves, from latitude 34.71 to 34.735; the rows keep their content.
        QTest::newRow("the pins") << fleet("Ann", 3, 34.735) << u"en"_s << false;
        QTest::newRow("the language") << fleet() << u"pt"_s << false;
        // The bar's and the footer's grounds are laid down from pictures kept per palette.
        QTest::newRow("the palette") << fleet() << u"en"_s << true;
    }

    /// A view rebuilt on another answer paints what a view opened on that answer paints: no
    /// kept row picture or map layer shows what the former answer showed.
    void aRebuiltDockAndMapShowWhatAFreshViewShows()
    {
        QFETCH(QByteArray, after);
        QFETCH(QString, lang);
        QFETCH(bool, dark);
        const QSize size(1920, 1080);
        // Wide enough for the tab glyphs, so they are part of the compared picture too.
        Fixture fx(fleet(), size);
        // The header clock shows seconds: stood, it runs on the manual clock only, so no second
        // turns between the two pictures.
        KWallClock::standAt(
            QDateTime(QDate(2027, 1, 4), QTime(1, 30), QTimeZone::utc()).toMSecsSinceEpoch());
        // Bound to the scope, so the standing time is taken back even when a check below leaves
        // the test early and does not leak into other tests.
        const auto unstand = qScopeGuard([] { KWallClock::standAt(0); });
        const auto grab = [](LiveMapView &view) {
            return view.frame()->viewport()->grab().toImage();
        };
        const QImage before = grab(*fx.view);
        fx.source.pageObject = pageIn(after, lang);
        // New data arrives through an ordinary load, while a change of language or palette goes
        // through the update call that a host uses; each row of the table takes the path that fits
        // it.
        if (lang == u"en" && !dark) {
            QCoro::Task<> loading = fx.view->load();
            fx.settle();
        } else {
            QVERIFY(vaduLiveMapUpdate(fx.view.get(), lang, dark));
            fx.settle();
        }
        QCOMPARE(fx.view->lang(), lang);
        QCOMPARE(fx.view->dark(), dark);
        const QImage rebuilt = grab(*fx.view);
        // Guards the comparison at the end: without a visible change, two equal pictures would
        // prove nothing about the rebuild.
        QVERIFY(rebuilt != before);

        // A fresh view on the same answer (the source gives its page away), its rows painted
        // anew.
        live_map::forgetKeptPictures();
        fx.source.pageObject = pageIn(after, lang);
        LiveMapViewOptions options;
        options.dark = dark;
        // Declared after the fixture and so destroyed before it, while the source and the clock it
        // uses still exist. It gets no store, so it opens with default state, like the first view,
        // whose store was new.
        LiveMapView fresh(&fx.source, lang, VaduHost{}, options);
        fresh.resize(size);
        fresh.show();
        // The same rounds as Fixture::settle, which flushes only the fixture's own view.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            fx.clock.advance(0ms);
            kDrainEvents();
            fresh.flush();
        }
        const QImage opened = grab(fresh);
        int differ = 0;
        // Counts differing pixels instead of comparing the images as a whole, so a failure tells
        // how large the difference is. Both views have the same size, so each position exists in
        // both pictures.
        for (int y = 0; y < opened.height(); ++y)
            for (int x = 0; x < opened.width(); ++x)
                differ += opened.pixel(x, y) != rebuilt.pixel(x, y);
        QCOMPARE(differ, 0);
    }
};

// Provides main with an application object, which the widgets and the graphics scene need. The
// include after it brings in the meta-object code, necessary because the Q_OBJECT class is defined
// in a source file and not in a header.
QTEST_MAIN(TstLiveMapDock)
#include "tst_live_map_dock.moc"
