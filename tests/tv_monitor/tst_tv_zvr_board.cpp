// The production monitor's production board: its key figures, the shift list's day heads and
// rows (live state, confirmation, stripe, detail line, results), the to-do rows and their
// when-texts, and the shift and alert details they open. The page comes from the loopback
// server through the host's own source; time runs on the manual clock.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"

#include "kits/tv_factory/ops_tone.h"
#include "kits/tv_frame/modal.h"
#include "kits/tv_frame/modal_items.h"
#include "kits/tv_maps/tv_maps.h"
#include "kits/tv_monitor/tv_monitor.h"
#include "kits/tv_monitor/zvr_fenlo_view.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QGraphicsScene>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kPage = QStringLiteral("/api/mobile/brisel/v1/zvr_fenlo_page.php");

// The parse result is dereferenced at once, so the text must be valid JSON with an object at its
// top.
kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

/// The copy of the board: every key names itself in brackets, so that a test reads which
/// text was chosen; "{n}", "{a}", "{b}" and "{t}" stay in their texts.
kjson::Object copy()
{
    kjson::Object out;
    // A key left out here is a text the board does not have. st_finished is missing on purpose of
    // the tests: the finished shift is expected to show the bare word "finished", and weird_type
    // likewise has no text of its own. Adding such a key changes what those tests see.
    for (const char *key :
         {"k_shifts",      "k_working",     "k_late",          "k_late_sub",  "k_finished",
          "k_results",     "k_month_apps",  "conversion",      "k_alerts",    "k_alerts_sub",
          "k_next",        "h_zvr_list",    "empty_shifts",    "h_alerts",    "empty_alerts",
          "today",         "tomorrow",      "empty_day",       "st_late",     "st_working",
          "st_canceled",   "st_scheduled",  "invite_declined", "invite_sent", "confirmed_1",
          "not_confirmed", "confirmed_2",   "no_checkout",     "m_checkin",   "m_departed",
          "approaches",    "conversations", "applications",    "a_calc_late", "sev_critical",
          "m_alert",       "c_staff",       "m_when",          "m_site",      "m_message",
          "m_shift",       "m_timeline",    "m_lunch",         "m_checkout",  "m_results",
          "hourly_label",  "c_state",       "m_service",       "m_contract",  "m_alerts_shift"})
        out[key] = kjson::jstr(QStringLiteral("[%1]").arg(QLatin1String(key)));
    // These three keep placeholders so that the filling in can be tested: 2 sites and 1 cancelled
    // give "2 sites 1 off", 25 minutes give "25 min late", and a counted check-in of 08:00 gives
    // "from 08:00".
    out["k_shifts_sub"] = "{a} sites {b} off";
    out["late_by"] = "{n} min late";
    out["m_counted"] = "from {t}";
    return out;
}

/// A page with the production board's payload (JSON) and `zvr_web`.
QByteArray page(const QByteArray &payloadJson)
{
    kjson::Object out;
    out["sig"] = "z1";
    out["boards"] = kjson::Array{"pending", "zvr"};
    out["start_key"] = "zvr";
    out["zvr_web"] = "/modules/production/shifts.php";
    out["copy"] = copy();
    kjson::Object payload = obj(payloadJson);
    // ok and sig are written after the test's own JSON is read, so a payload need not carry them
    // and cannot override them. The signature is the same z1 as on the page around it.
    payload["ok"] = true;
    payload["sig"] = "z1";
    out["payload"] = payload;
    return kjson::serialize(out);
}

/// The board's usual payload: today with a late, a working-but-late, a finished, a cancelled
/// and two rows without id; tomorrow with an unconfirmed row, a row whose id has a live
/// record, and an open invitation; the day after with an unconfirmed and a declined row; an
/// empty Sunday with a note; and alerts.
const QByteArray kPayload = R"({
  "zvr": {"shifts": 6, "sites": 2, "canceled": 1, "late_any": 2, "alerts": 2},
  "month": {"applications": 40, "label": "2025-03", "conversion": ""},
  "date": "2025-03-12",
  "days": [
    {"label": "03/12", "is_today": true, "dow": 3, "count": 7, "rows": [
      {"id": 1, "name": "Kenji Sato", "code": "ST-1", "start": "09:00", "end": "18:00",
       "site": "Toyohashi Buhin", "contract": "ukeoi"},
      {"id": "2", "name": "Maria Santos", "code": "ST-2", "start": "08:30", "end": "17:30",
       "site": "Kosai Plant", "service": "Gate"},
      {"id": 3, "name": "Yuki Tanaka", "start": "06:00", "end": "15:00", "site": "Kosai Plant"},
      {"id": 5, "name": "Ana Lima", "start": "08:00", "end": "17:00"},
      {"id": 4, "name": "Carla Mori", "start": "08:00", "end": "17:00", "site": "Kosai Plant",
       "status": "canceled"},
      {"name": "No Id One", "start": "", "end": ""},
      {"id": 0, "name": "No Id Two", "site": "Elsewhere"}
    ]},
    {"label": "03/13", "is_tomorrow": true, "dow": 4, "count": 3, "rows": [
      {"id": 21, "name": "Erika Nakamura", "start": "09:00", "end": "18:00"},
      {"id": 22, "name": "Lucas Oliveira", "conf1": true},
      {"id": 23, "name": "Diego Ito", "invite": "sent"}
    ]},
    {"label": "03/14", "dow": 6, "count": 2, "rows": [
      {"id": 31, "name": "Haruka Mori"},
      {"id": 32, "name": "Felipe Araujo", "invite": "declined"}
    ]},
    {"label": "03/16", "dow": 0, "count": 4, "note": "Stocktaking", "rows": "none"}
  ],
  "shifts": [
    {"id": 1, "state": "late", "late_min": 25, "times": {}},
    {"id": 2, "state": "working", "flags": ["late_in", "no_checkout"], "late_min": 7,
     "times": {"in": "08:37"}, "approach": 0, "conversation": 4, "applications": 1},
    {"id": 3, "state": "late"},
    {"id": 3, "state": "finished", "flags": ["no_checkout"],
     "times": {"departed": "05:30", "in": "08:02", "out": "17:01", "in_counted": "08:00",
               "lunch_end": "12:45"},
     "approach": 12, "conversation": 5, "applications": 2, "hourly": 7, "hourly_expected": 8,
     "hourly_last": "10:00"},
    {"id": 5, "state": "late"},
    {"id": 5, "state": "working", "times": {"in": "08:02", "out": "17:01"}},
    {"id": 21, "state": "working"},
    {"id": 0, "state": "late"}
  ],
  "todo": [
    {"severity": "critical", "type": "calc_late", "name": "Kenji Sato", "schedule_id": 1,
     "calc": true, "date": "2025-03-12", "time": "09:30"},
    {"severity": "critical", "type": "calc_late", "name": "Carla Mori", "schedule_id": 0,
     "site": "Kosai Plant", "at": "07:15", "message": "Called in ill."},
    {"severity": "info", "type": "renraku_question", "name": "Rui Costa", "calc": true,
     "date": "2025-03-14", "time": ""},
    {"severity": "urgent", "type": "weird_type", "name": "Ana Lima", "calc": true,
     "date": "2025-03-14", "time": "09:30"},
    {"severity": "warning", "type": "gps_outside", "name": "Joseph Reyes", "calc": true,
     "date": "2025-03-12", "time": ""},
    {"severity": "critical", "type": "calc_late", "name": "Nobody", "schedule_id": 999,
     "date": " 2025-03-11 ", "time": "18:40"}
  ]
})";

// Searches depth first below the root; the root itself is not tested. The result follows the order
// of the child items, which need not be the order on the screen, so callers that index by place
// sort it first.
QList<QGraphicsObject *> named(QGraphicsItem *root, const QString &name)
{
    QList<QGraphicsObject *> out;
    for (QGraphicsItem *child : root->childItems()) {
        // Plain items give null here and cannot match, but the search still goes down into them,
        // because a named object may sit below one.
        auto *object = child->toGraphicsObject();
        if (object && object->objectName() == name)
            out << object;
        out << named(child, name);
    }
    return out;
}

// Unlike named(), this includes the root itself. A parent's text comes before the texts of its
// children.
QStringList textsUnder(QGraphicsItem *root)
{
    QStringList out;
    if (auto *text = dynamic_cast<V2Text *>(root->toGraphicsObject()))
        out << text->text();
    for (QGraphicsItem *child : root->childItems())
        out << textsUnder(child);
    return out;
}

// Only the first match is read, and its texts are joined with a bar. An empty result can mean that
// no item has the name or that the item holds no text, so a test that needs the item to exist must
// check that separately.
QString textOf(QGraphicsItem *root, const QString &name)
{
    const QList<QGraphicsObject *> found = named(root, name);
    if (found.isEmpty())
        return {};
    return textsUnder(found.first()).join(u'|');
}

/// The links the host is asked to open.
struct UrlLog {
    QStringList urls;
};

} // namespace

// Every test starts with a new clock, environment and link log from init(), then calls make() with
// its payload. After anything that changes the view, either settle() or a flush has to run before
// drawn items are read.
class TstTvZvrBoard : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<DadiZftSource> m_source;
    std::unique_ptr<DadiLiveMapSource> m_mapSource;
    std::shared_ptr<UrlLog> m_urls;
    // Turns null by itself when the view is deleted, so settle() and cleanup() can use it whether
    // or not a view exists.
    QPointer<ZvrFenloView> m_view;
    // The server handler reads this at each request, so a test changes the next answer by
    // assigning to it.
    QByteArray m_page;

    // Installs the answer before the view exists, so that the view's first request already finds
    // it, then places the view and settles it. The payload is wrapped by page(), so callers pass
    // only the board's part.
    ZvrFenloView *make(const QByteArray &payload)
    {
        m_page = page(payload);
        m_env->server->on("GET", kPage, [this](const KLocalHttpRequest &request) {
            // A query with sig=z1 gets the short "same" answer and no page. Any other request gets
            // the whole m_page, so a test that swaps the page sees the new one only through a
            // request without that signature.
            if (QString::fromUtf8(request.rawQuery).contains(QLatin1String("sig=z1")))
                return KScript::json(200, "{\"same\":true}");
            return KScript::json(200, m_page);
        });
        m_source = std::make_unique<DadiZftSource>(QList<std::pair<QString, QString>>{});
        m_mapSource = std::make_unique<DadiLiveMapSource>(QString(), QString());
        VaduHost host;
        host.baseUrl = m_env->server->origin();
        // The lambda holds its own share of the log instead of a pointer to the test object, so
        // the log lives as long as the host's callback does.
        host.openUrl = [urls = m_urls](const QString &url) { urls->urls << url; };
        auto *view = new ZvrFenloView(m_source.get(), m_mapSource.get(), QStringLiteral("pt"), host,
                                      ZvrFenloStore{}, LiveMapStore{});
        // Set before settle(), which flushes the view only if this pointer is filled.
        m_view = view;
        m_env->place(view);
        settle();
        return view;
    }

    // The clock is advanced by zero, so settling adds no time of its own to the holds that the
    // tests measure. The flush comes last so that it takes in what the answers and the drained
    // events have changed.
    void settle()
    {
        m_clock->advance(0ms);
        QVERIFY(kSettle());
        kDrainEvents();
        if (m_view)
            m_view->flush();
    }

    QGraphicsItem *root() const { return m_view->frame()->root(); }

    /// The drawn rows of a name, in the order of their place on the screen.
    QList<V2Row *> rows(const QString &name) const
    {
        QList<V2Row *> out;
        for (QGraphicsObject *object : named(root(), name)) {
            if (auto *row = dynamic_cast<V2Row *>(object))
                out << row;
        }
        std::sort(out.begin(), out.end(),
                  [](V2Row *a, V2Row *b) { return a->scenePos().y() < b->scenePos().y(); });
        return out;
    }

    // Compares whole texts, not parts: a row matches only if one of its text items is exactly the
    // name. Gives the topmost match, or null if there is none, so callers check it or rely on a
    // name that the payload holds.
    V2Row *rowOf(const QString &name) const
    {
        for (V2Row *row : rows(QStringLiteral("zft-shift"))) {
            if (textsUnder(row).contains(name))
                return row;
        }
        return nullptr;
    }

    /// The open info card.
    const VaduV2Info *card() const
    {
        // Null both when nothing is open and when the open request has no info card, which lets a
        // test use it to show that nothing was opened.
        const VaduModalRequest::Ptr &request = m_view->modalRequest();
        return request ? request->infoCard.get() : nullptr;
    }

    QStringList modalTexts() const
    {
        // The view is flushed before modal() is asked for, and the modal after that, so that the
        // texts are read from its current items.
        m_view->flush();
        if (!m_view->modal())
            return {};
        m_view->modal()->flush();
        QStringList out;
        // A std::function and not a plain auto lambda, because the walk calls itself by name.
        // textsUnder() would not do here, since it knows V2Text only and the modal also draws with
        // VaduModalText.
        const std::function<void(QGraphicsItem *)> walk = [&](QGraphicsItem *item) {
            if (auto *text = dynamic_cast<V2Text *>(item->toGraphicsObject()))
                out << text->text();
            if (auto *text = dynamic_cast<VaduModalText *>(item))
                out << text->text();
            for (QGraphicsItem *child : item->childItems())
                walk(child);
        };
        walk(m_view->modal());
        return out;
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
        // A new log for each test, so that details() can compare the whole list with the single
        // link it clicked.
        m_urls = std::make_shared<UrlLog>();
    }
    void cleanup()
    {
        // The view goes first because it was given raw pointers to both sources; the environment
        // with its server and the clock follow once nothing above them is left. Deleting a null
        // pointer is harmless if a test never called make().
        delete m_view.data();
        m_source.reset();
        m_mapSource.reset();
        m_env.reset();
        m_clock.reset();
    }

    void keyFigures_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QStringList>("tones");
        QTest::addColumn<QString>("monthSub");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("nextSub");
        // The day counts 7, 3, 2 and 4 add up to 16, and the range runs from the first label to
        // the last. late_any 2 turns the third tile red and alerts 2 turns the seventh amber. The
        // empty conversion text shows as 0%.
        QTest::newRow("usual") << kPayload << QStringList{"blue",   "green", "red",   "slate",
                                                          "violet", "cyan",  "amber", "blue"}
                               << "2025-03 · [conversion] 0%"
                               << "16"
                               << "03/12 – 03/16";
        // With no late shifts and no alerts both warning tiles turn green. The count "3" comes as
        // a text and still adds to the number 2, giving 5, and a conversion sent as a text is
        // shown as it is.
        QTest::newRow("calm") << QByteArray(R"({"zvr": {"late_any": 0, "alerts": 0},
            "month": {"label": "2025-02", "conversion": "12.5"},
            "days": [{"label": "A", "count": 2}, {"label": "B", "count": "3"}]})")
                              << QStringList{"blue",   "green", "green", "slate",
                                             "violet", "cyan",  "green", "blue"}
                              << "2025-02 · [conversion] 12.5%"
                              << "5"
                              << "A – B";
        // A number in place of the days counts as no days: the sum is 0 and the range is empty.
        // Without a month the label before the dot is empty too, but the dot and the 0% remain.
        QTest::newRow("nothing") << QByteArray("{\"days\": 7}")
                                 << QStringList{"blue",   "green", "green", "slate",
                                                "violet", "cyan",  "green", "blue"}
                                 << " · [conversion] 0%"
                                 << "0"
                                 << "";
    }
    void keyFigures()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, tones);
        QFETCH(QString, monthSub);
        QFETCH(QString, next);
        QFETCH(QString, nextSub);
        make(payload);
        // The tiles in order, read through their tone-coloured figure.
        QList<QGraphicsObject *> cards = named(root(), QStringLiteral("zft-kpi"));
        // The number is checked before the loop below indexes eight cards and their eight tones.
        QCOMPARE(cards.size(), 8);
        std::sort(cards.begin(), cards.end(), [](QGraphicsObject *a, QGraphicsObject *b) {
            return a->scenePos().x() < b->scenePos().x();
        });
        for (int i = 0; i < 8; ++i) {
            auto *top = dynamic_cast<V2Box *>(named(cards[i], QStringLiteral("zft-kpi-top"))[0]);
            // The expected fill is taken from opsTone(), so the test pins which tone a tile gets
            // and not the shade behind it.
            QCOMPARE(top->fill, opsTone(tones[i]).fg);
        }
        QCOMPARE(textOf(cards[5], QStringLiteral("zft-kpi-sub")), monthSub);
        QCOMPARE(textOf(cards[7], QStringLiteral("zft-kpi-value")), next);
        QCOMPARE(textOf(cards[7], QStringLiteral("zft-kpi-sub")), nextSub);
        // The other payloads send neither sites nor cancelled shifts, so the filled subtitle is
        // checked for the usual one only.
        if (payload == kPayload)
            QCOMPARE(textOf(cards[0], QStringLiteral("zft-kpi-sub")), QString("2 sites 1 off"));
        // Without days the list shows its empty text and the count 0.
        if (next == u"0")
            QVERIFY(textsUnder(named(root(), QStringLiteral("zft-zvrlist"))[0])
                        .contains(QString("[empty_shifts]")));
    }

    void dayHeadsAndRows()
    {
        make(kPayload);
        // These are not sorted by place, unlike the result of rows(). The titles below match only
        // if the heads are created in the order of the days.
        const QList<QGraphicsObject *> heads = named(root(), QStringLiteral("zft-day"));
        QCOMPARE(heads.size(), 4);
        QStringList titles;
        for (QGraphicsObject *head : heads)
            titles << textOf(head, QStringLiteral("zft-day-title"));
        QCOMPARE(titles, (QStringList{"[today] 03/12", "[tomorrow] 03/13", "03/14", "03/16"}));
        const auto headRow = [&](int i) { return dynamic_cast<V2Row *>(heads[i]); };
        // Today's head has the dark fill and therefore a white title, tested below; tomorrow's has
        // the light one.
        QCOMPARE(headRow(0)->config().background, QColor(0xFF0E7490));
        QCOMPARE(headRow(1)->config().background, QColor(0xFFEEF4FB));
        const auto titleColour = [&](int i) {
            return dynamic_cast<V2Text *>(named(heads[i], QStringLiteral("zft-day-title"))[0])
                ->style()
                .color;
        };
        QCOMPARE(titleColour(0), QColor(Qt::white));
        // The title colour follows dow: 6 on 03/14 gives blue and 0 on 03/16 gives red. Today's
        // white wins over both rules because its head is dark.
        QCOMPARE(titleColour(2), QColor(0xFF1D4ED8));
        QCOMPARE(titleColour(3), QColor(0xFFDC2626));
        // The day without rows (a text in place of the list) says so after its note, and its
        // count pill shows the count as sent.
        QCOMPARE(textOf(heads[3], QStringLiteral("zft-day-note")),
                 QString("Stocktaking · [empty_day]"));
        QCOMPARE(textOf(heads[3], QStringLiteral("zft-day-count")), QString("4"));

        // What one row must show. A transparent stripe stands for no stripe, and an empty detail
        // for no detail text.
        struct Case {
            const char *name;
            QString pill;
            QString detail;
            QColor stripe;
            QColor background;
        };
        const QColor red(0xFFDC2626), orange(0xFFF97316), none(Qt::transparent);
        const QColor todayFill(0xFFF0FDFF), white(Qt::white);
        // Maria has both late_in and no_checkout: the lateness takes the detail line and the red
        // stripe, while the pill still says working. Yuki has only no_checkout, so that shows.
        // Erika and Haruka are both unconfirmed, but only Erika's shift is tomorrow, so she gets
        // the warning pill and the orange stripe while Haruka stays scheduled.
        const QList<Case> cases{
            {"Kenji Sato", "[st_late]", "25 min late", red, todayFill},
            {"Maria Santos", "[st_working]", "7 min late", red, todayFill},
            // A state without its text shows its word.
            {"Yuki Tanaka", "finished", "[no_checkout]", none, todayFill},
            // A later record of the same id replaces the earlier one.
            {"Ana Lima", "[st_working]", "[m_checkin] 08:02 – 17:01", QColor(0xFF22C55E),
             todayFill},
            {"Carla Mori", "[st_canceled]", "", none, todayFill},
            // A row without a positive id never takes a live record (not even id 0's).
            {"No Id Two", "[st_scheduled]", "", none, todayFill},
            {"Erika Nakamura", "[not_confirmed]", "", orange, white},
            {"Lucas Oliveira", "[confirmed_1]", "", none, white},
            {"Diego Ito", "[invite_sent]", "", orange, white},
            {"Haruka Mori", "[st_scheduled]", "", none, white},
            {"Felipe Araujo", "[invite_declined]", "", none, white},
        };
        for (const Case &c : cases) {
            V2Row *row = rowOf(QLatin1String(c.name));
            // Names the person in the failure message and stops before a null row is read.
            QVERIFY2(row, c.name);
            const QString state = textOf(row, QStringLiteral("zft-shift-state"));
            // textOf() joins all texts of the state cell, so the part before the first bar is the
            // pill.
            QCOMPARE(state.section(u'|', 0, 0), c.pill);
            QCOMPARE(textOf(row, QStringLiteral("zft-shift-detail")), c.detail);
            QCOMPARE(row->config().accent, c.stripe);
            QCOMPARE(row->config().background, c.background);
        }
        // Tomorrow's row whose id has a live record shows no results and no live state.
        QVERIFY(named(rowOf("Erika Nakamura"), QStringLiteral("zft-shift-results")).isEmpty());
        // A cancelled row is faded as a whole, so its pill and texts keep their usual colours in
        // the configuration.
        QCOMPARE(rowOf("Carla Mori")->opacity(), 0.55);
        QCOMPARE(rowOf("Kenji Sato")->opacity(), 1.0);
        // Results: a 0 recedes, the application chip is violet.
        V2Row *maria = rowOf("Maria Santos");
        QList<QGraphicsObject *> values = named(maria, QStringLiteral("zft-chip-value"));
        QCOMPARE(values.size(), 3);
        // Left to right the chips are approaches 0, conversations 4 and applications 1, which the
        // three colours below rely on.
        std::sort(values.begin(), values.end(), [](QGraphicsObject *a, QGraphicsObject *b) {
            return a->scenePos().x() < b->scenePos().x();
        });
        QCOMPARE(dynamic_cast<V2Text *>(values[0])->style().color, QColor(0xFFCBD5E1));
        QCOMPARE(dynamic_cast<V2Text *>(values[1])->style().color, QColor(0xFF10264C));
        QCOMPARE(dynamic_cast<V2Text *>(values[2])->style().color, QColor(0xFF6D28D9));
    }

    void todoRowsAndWhen()
    {
        make(kPayload);
        // The reference day is the payload's own date, 2025-03-12. A calculated entry of that day
        // shows just its time, or nothing if the time is empty; one of another day gets the month
        // and day in front, as in "03/14 09:30", or stands as "03/14" without a time.
        QCOMPARE(m_view->todoWhen(zvr_fenlo::ZvrTodo::fromJson(
                     obj(R"({"calc": true, "date": "2025-03-12", "time": "09:30"})"))),
                 QString("09:30"));
        QCOMPARE(m_view->todoWhen(zvr_fenlo::ZvrTodo::fromJson(
                     obj(R"({"calc": true, "date": "2025-03-12", "time": ""})"))),
                 QString());
        QCOMPARE(m_view->todoWhen(zvr_fenlo::ZvrTodo::fromJson(
                     obj(R"({"calc": true, "date": "2025-03-14", "time": "09:30"})"))),
                 QString("03/14 09:30"));
        QCOMPARE(m_view->todoWhen(
                     zvr_fenlo::ZvrTodo::fromJson(obj(R"({"calc": true, "date": "2025-03-14"})"))),
                 QString("03/14"));
        // An entry that is not calculated shows its "at" text unchanged, even if it is no time at
        // all, and ignores the date.
        QCOMPARE(m_view->todoWhen(zvr_fenlo::ZvrTodo::fromJson(
                     obj(R"({"calc": false, "at": "ontem", "date": "2025-03-14"})"))),
                 QString("ontem"));

        const QList<V2Row *> todo = rows(QStringLiteral("zft-todo"));
        QCOMPARE(todo.size(), 6);
        // The row indexes follow the payload's to-do list: 0 is critical with a red stripe, 2 is
        // info without one, 4 is a real warning with an orange one.
        QCOMPARE(todo[0]->config().accent, QColor(0xFFDC2626));
        QCOMPARE(todo[2]->config().accent, QColor(Qt::transparent));
        // "urgent" is a warning without a stripe; an unknown type shows its own word and the
        // icon of its severity.
        QCOMPARE(todo[3]->config().accent, QColor(Qt::transparent));
        QVERIFY(textsUnder(todo[3]).contains(QString("weird_type")));
        auto *icon = dynamic_cast<V2Box *>(named(todo[3], QStringLiteral("zft-todo-icon"))[0]);
        QCOMPARE(icon->fill, vaduTone(QStringLiteral("amber")).first);
        QCOMPARE(todo[4]->config().accent, QColor(0xFFF97316));
        // The first row takes its time from the calculated date and time, the second from "at";
        // both stand after the name and a dot.
        QVERIFY(textsUnder(todo[0]).join(u' ').contains(QString("Kenji Sato · 09:30")));
        QVERIFY(textsUnder(todo[1]).join(u' ').contains(QString("Carla Mori · 07:15")));
    }

    void details()
    {
        make(kPayload);
        // An alert of a listed shift opens that shift's detail, which lists it.
        m_view->openTodo(0);
        // Must hold before the lines below, which dereference the card.
        QVERIFY(card());
        QCOMPARE(card()->head.title, QString("Kenji Sato"));
        QCOMPARE(card()->head.kicker, QString("[m_shift] · ST-1"));
        QCOMPARE(card()->head.lines, (QStringList{"03/12", "09:00–18:00", "Toyohashi Buhin"}));
        QVERIFY(m_view->holdMs() >= 29000);
        QStringList texts = modalTexts();
        QVERIFY(texts.contains(QString("[a_calc_late]")));
        QVERIFY(texts.contains(QString("[st_late]")));
        // The contract falls back to its code.
        QVERIFY(texts.contains(QString("ukeoi")));
        m_view->closeModal();

        // An alert of no listed shift (0 or an unknown id) opens its own detail.
        m_view->openTodo(1);
        QCOMPARE(card()->head.kicker, QString("[m_alert] · [sev_critical]"));
        QCOMPARE(card()->head.lines, (QStringList{"Carla Mori", "Kosai Plant"}));
        texts = modalTexts();
        QVERIFY(texts.contains(QString("07:15")));
        QVERIFY(texts.contains(QString("Called in ill.")));
        m_view->closeModal();
        m_view->openTodo(5);
        QCOMPARE(card()->head.title, QString("[a_calc_late]"));
        // The payload's date has blanks around it, which must be gone here. The detail gives the
        // full date, not the short month and day of the list.
        QVERIFY(modalTexts().contains(QString("2025-03-11 18:40")));
        m_view->closeModal();
        // Outside the list nothing opens.
        m_view->openTodo(6);
        m_view->openTodo(-1);
        QVERIFY(!card());

        // Today's finished shift: four timeline boxes, lunch empty without its start, the
        // results with the hourly figures.
        m_view->openShift(zvr_fenlo::ZvrShift::fromJson(obj(R"({"id": 3})")), 0, QString());
        QCOMPARE(card()->head.title, QString("Yuki Tanaka"));
        texts = modalTexts();
        QCOMPARE(named(m_view->modal(), QStringLiteral("zft-tl-box")).size(), 4);
        QStringList times;
        // The record has departed, in and out but only the end of lunch. That box must show a lone
        // dash and not half a range, so there are still four times.
        for (QGraphicsObject *time : named(m_view->modal(), QStringLiteral("zft-tl-time")))
            times << dynamic_cast<V2Text *>(time)->text();
        QCOMPARE(times.size(), 4);
        QVERIFY(times.contains(QString("—")));
        QVERIFY(!texts.contains(QString("—–12:45")));
        QVERIFY(texts.contains(QString("from 08:00")));
        // Read as 7 of 8 expected, with the time of the last one in brackets.
        QVERIFY(texts.contains(QString("7/8 (10:00)")));
        m_view->closeModal();

        // A later day: no timeline, no results, the confirmation as state.
        m_view->openShift(zvr_fenlo::ZvrShift::fromJson(obj(R"({"id": 21, "name": "Old Name"})")),
                          1, QString("stale"));
        QCOMPARE(card()->head.title, QString("Erika Nakamura"));
        QCOMPARE(card()->head.lines.first(), QString("03/13"));
        texts = modalTexts();
        QVERIFY(named(m_view->modal(), QStringLiteral("zft-tl-box")).isEmpty());
        QVERIFY(!texts.contains(QString("[m_results]").toUpper()));
        QVERIFY(texts.contains(QString("[not_confirmed]")));
        m_view->closeModal();

        // Rows without id open their own detail each; empty times still give the line "–".
        m_view->openShift(
            zvr_fenlo::ZvrShift::fromJson(obj(R"({"name": "No Id One", "start": "", "end": ""})")),
            0, "03/12");
        QCOMPARE(card()->head.title, QString("No Id One"));
        QCOMPARE(card()->head.lines, (QStringList{"03/12", "–"}));
        m_view->closeModal();
        // The live list holds a late record with id 0. It must not attach to this row, which is
        // why the late text is refused below.
        m_view->openShift(zvr_fenlo::ZvrShift::fromJson(
                              obj(R"({"id": 0, "name": "No Id Two", "site": "Elsewhere"})")),
                          0, "");
        QCOMPARE(card()->head.title, QString("No Id Two"));
        QVERIFY(!modalTexts().contains(QString("[st_late]")));
        // The page's link goes to the modal as it came; the host can open links, so the
        // modal offers its web button.
        QCOMPARE(card()->head.webUrl, QString("/modules/production/shifts.php"));
        const QList<QGraphicsObject *> web =
            named(m_view->modal(), QStringLiteral("vadu-modal-web"));
        QCOMPARE(web.size(), 1);
        // The button's centre goes from item to scene to viewport coordinates, because the click
        // is sent to the viewport as a real mouse event and so tests the whole way to the host's
        // openUrl.
        const QPoint at =
            m_view->frame()->mapFromScene(web[0]->mapToScene(web[0]->boundingRect().center()));
        QTest::mouseClick(m_view->frame()->viewport(), Qt::LeftButton, {}, at);
        kDrainEvents();
        // The host receives the relative path as the page sent it, without the base address joined
        // on.
        QCOMPARE(m_urls->urls, QStringList{"/modules/production/shifts.php"});
    }

    void newestRowAndRemote()
    {
        ZvrFenloView *view = make(kPayload);
        // The first key lands on the first shift line, past the day head.
        QVERIFY(view->remoteKey(VaduKey::down));
        QCOMPARE(view->cursor()->block, QString("zvrlist"));
        QCOMPARE(view->cursor()->line, 1);
        view->flush();
        QVERIFY(rowOf("Kenji Sato")->selected());
        view->remoteKey(VaduKey::right);
        QCOMPARE(view->cursor()->block, QString("todo"));
        view->remoteKey(VaduKey::left);
        QCOMPARE(view->cursor()->block, QString("zvrlist"));

        // The page changes under the list: OK shows the newest row of the same id.
        kjson::Object next = obj(kPayload);
        // Each level is taken out by value, so the changed row has to be put back step by step:
        // into the rows, the day, the days and then the payload. Leaving out one step would send
        // the old site again.
        kjson::Array days = *kjson::arr(kjson::at(next, "days"));
        kjson::Object today = days[0].as_object();
        kjson::Array todayRows = *kjson::arr(kjson::at(today, "rows"));
        kjson::Object kenji = todayRows[0].as_object();
        kenji["site"] = "Hamamatsu Kogyo";
        todayRows[0] = kenji;
        today["rows"] = todayRows;
        days[0] = today;
        next["days"] = days;
        m_page = page(kjson::serialize(next));
        // page() writes z1 both outside and inside the payload, and replace() changes both. The
        // quotes in the pattern keep it to whole values.
        m_page.replace("\"z1\"", "\"z2\"");
        // A test slot returns void and cannot await, so the task is kept in a variable while
        // settle() runs the loading to its end.
        QCoro::Task<> loading = view->load();
        settle();
        view->remoteKey(VaduKey::ok);
        QVERIFY(card());
        QCOMPARE(card()->head.lines.last(), QString("Hamamatsu Kogyo"));
        QVERIFY(view->holdMs() >= 29000);
        QVERIFY(view->held());
        // Back closes only the card. The cursor stays in the list with its time still running, so
        // the next key goes on from there.
        view->remoteKey(VaduKey::back);
        QVERIFY(!view->modalRequest());
        QVERIFY(view->cursor());
        QVERIFY(view->cursorMs() >= 29000);
    }
};

// Unlike a test of plain data, this one needs a GUI application, because it draws a scene and
// clicks in its viewport.
QTEST_MAIN(TstTvZvrBoard)
#include "tst_tv_zvr_board.moc"
