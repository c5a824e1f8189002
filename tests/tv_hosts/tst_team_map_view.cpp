// The team map view over the workspace's team location page on the loopback server: the
// realtime nudges' debounce, the department chips and side keys, the key figure tiles, the
// search field's debounce and clear icon, the staff list's groups, heads, pills and rows, its
// empty states and the clock that moves ages without new data. Driven on the manual clock.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"
#include "core/json_read.h"

#include "kits/tv_maps/team_map_view.h"
#include "screens/tv_hosts/team_map_pokes.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QGraphicsScene>
#include <QLineEdit>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kTeamPage = QStringLiteral("/api/mobile/brisel/v1/team_location_page.php");
const char *const kNowIso = "2026-03-07T09:00:00Z";
const qint64 kNowMs = *staff_map::isoMs(QString::fromLatin1(kNowIso));

QString isoAgo(qint64 seconds)
{
    return QDateTime::fromMSecsSinceEpoch(kNowMs - seconds * 1000).toUTC().toString(Qt::ISODate);
}

/// The copy: every key as itself, the placeholders after it.
kjson::Object copy(const QHash<QString, QString> &own = {})
{
    static const QHash<QString, QString> kPlaceholders{
        {"no_match", "none {q}"}, {"until", "until {t}"},   {"stale_last", "last {t} {a}"},
        {"ago_min", "{n} min"},   {"ago_h", "{n} h"},       {"ago_d", "{n} d"},
        {"ago_now", "now"},       {"title", "Team on map"}, {"h_team", "Team"},
    };
    kjson::Object out;
    for (const char *key :
         {"h_team",        "tab_staff", "map_empty", "map_empty_filter", "empty_filter",
          "st_live",       "st_online", "st_recent", "st_stale",         "all_departments",
          "no_dept",       "search",    "k_people",  "k_live",           "loc_office",
          "loc_external",  "loc_home",  "loc_nopos", "loc_unknown",      "m_place",
          "privacy_short", "lg_live",   "lg_online", "lg_recent",        "cluster"})
        out[key] = kjson::jstr(QString::fromLatin1(key));
    for (auto it = kPlaceholders.begin(); it != kPlaceholders.end(); ++it)
        out[it.key().toStdString()] = kjson::jstr(it.value());
    for (auto it = own.begin(); it != own.end(); ++it)
        out[it.key().toStdString()] = kjson::jstr(it.value());
    return out;
}

/// One located person of a department (and section), `age` seconds since the last position.
kjson::Object person(const QString &key, const QString &dept, const QString &zone, qint64 age = 60,
                     const QString &section = {})
{
    kjson::Object p;
    p["key"] = kjson::jstr(key);
    p["name"] = kjson::jstr(QStringLiteral("Name ") + key);
    p["dept_key"] = kjson::jstr(dept);
    p["section"] = kjson::jstr(section);
    p["zone"] = kjson::jstr(zone);
    p["lat"] = 34.77;
    p["lng"] = 137.39;
    p["last_at"] = kjson::jstr(isoAgo(age));
    p["color"] = "#0E7490";
    return p;
}

kjson::Object dept(const char *key, const char *name, const char *color)
{
    return kjson::Object{{"key", key}, {"name", name}, {"color", color}};
}

/// A page of `people` and `stale` entries with departments "4", "3" and "2".
kjson::Object page(boost::json::array people, boost::json::array stale = {},
                   const QHash<QString, QString> &own = {})
{
    kjson::Object payload;
    payload["ok"] = true;
    payload["sig"] = "s1";
    payload["now"] = kNowIso;
    payload["online_s"] = 600;
    payload["people"] = std::move(people);
    payload["stale"] = std::move(stale);
    payload["groups"] = boost::json::array{dept("4", "Install", "#0e7490")};
    payload["departments"] =
        boost::json::array{dept("4", "Other name", "#ff0000"), dept("3", "Production", "#2563eb"),
                           dept("2", "Sales", "nonsense")};
    kjson::Object top;
    top["payload"] = payload;
    top["copy"] = copy(own);
    top["map"] = kjson::Object{{"min_zoom", 5}, {"max_zoom", 16}};
    top["sig_ms"] = 600000;
    top["refresh_ms"] = 600000;
    return top;
}

/// `n` people spread over `groups` departments ("4", "3", "2" in turn).
boost::json::array spread(int n, int groups)
{
    static const char *const kKeys[] = {"4", "3", "2"};
    boost::json::array out;
    for (int i = 0; i < n; ++i)
        out.push_back(person(QStringLiteral("p%1").arg(i), QLatin1String(kKeys[i % groups]),
                             QStringLiteral("office")));
    return out;
}

QString serialized(const kjson::Object &object)
{
    return QString::fromStdString(boost::json::serialize(object));
}

} // namespace

class TstTeamMapView : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<DadiTeamMapSource> m_source;
    std::unique_ptr<TeamMapView> m_view;
    QList<std::shared_ptr<KLocalHttpExchange>> m_streams;
    kjson::Object m_page;
    int m_sigs = 0;

    void serve()
    {
        m_env->server->on("GET", kTeamPage, [this](const KLocalHttpRequest &request) {
            if (request.queryValue("rt") == "1")
                return KScript::json(200, R"({"sig":"s1","rt":{"token":"tm"}})");
            if (request.queryValue("sig") == "1") {
                ++m_sigs;
                return KScript::json(200, R"({"sig":"s1"})");
            }
            return KScript::json(200, serialized(m_page).toUtf8());
        });
        m_env->server->onRaw(
            "GET", QStringLiteral("/rt/events"),
            [this](std::shared_ptr<KLocalHttpExchange> exchange) {
                m_streams.append(exchange);
                exchange->startStream(200, {{"Content-Type", "text/event-stream"}});
                exchange->write(": hi\n\n");
            });
    }

    TeamMapView &open(kjson::Object first, const QString &deptKey = {}, QSize size = {1920, 1080})
    {
        m_page = std::move(first);
        serve();
        m_source = std::make_unique<DadiTeamMapSource>();
        m_view = std::make_unique<TeamMapView>(m_source.get(), QStringLiteral("en"), VaduHost{},
                                               deptKey);
        m_view->resize(size);
        m_view->show();
        m_clock->advance(0ms);
        [&] { QVERIFY(kWaitFor([this] { return m_view->response().has_value(); })); }();
        kDrainEvents();
        m_view->flush();
        return *m_view;
    }

    /// Loads the page again with `next`.
    void reload(kjson::Object next)
    {
        m_page = std::move(next);
        QCoro::Task<> loaded = m_view->load();
        kAwait(std::move(loaded));
        m_view->flush();
    }

    [[nodiscard]] QList<QGraphicsItem *> items() const { return m_view->frame()->scene()->items(); }

    template <typename T>
    [[nodiscard]] QList<T *> named(const QString &name) const
    {
        QList<T *> out;
        for (QGraphicsItem *item : items()) {
            auto *object = dynamic_cast<T *>(item);
            if (object && object->objectName() == name)
                out << object;
        }
        return out;
    }

    [[nodiscard]] V2Box *tile(const QString &key) const
    {
        const QList<V2Box *> found = named<V2Box>(QStringLiteral("tm-kpi-") + key);
        return found.isEmpty() ? nullptr : found.first();
    }

    [[nodiscard]] QStringList texts() const
    {
        QStringList out;
        for (QGraphicsItem *item : items()) {
            if (auto *text = dynamic_cast<V2Text *>(item))
                out << text->text();
        }
        return out;
    }

    [[nodiscard]] const V2Block &list() const { return *m_view->findBlock(StaffBoard::kListBlock); }

    /// The list's lines as "H" (head) and "R" (row).
    [[nodiscard]] QString shape() const
    {
        QString out;
        const qreal row = m_view->frame()->metrics().row();
        for (const V2Line &line : list().lines)
            out += line.height < row * 0.7 ? u'H' : u'R';
        return out;
    }

    void type(const QString &text)
    {
        QLineEdit *box = m_view->searchBox();
        box->setFocus();
        QTest::keyClicks(box, text);
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        // The map asks its tiles of the workspace's tile host: answered here, never by a real
        // resolver.
        m_env = std::make_unique<KScreenTestEnv>(QSize(800, 600),
                                                 QStringList{QStringLiteral("tiles.brisel.test")});
        m_streams.clear();
        m_sigs = 0;
    }
    void cleanup()
    {
        m_view.reset();
        m_source.reset();
        m_streams.clear();
        m_env.reset();
        m_clock.reset();
    }

    void aBurstOfNudgesMakesOneCheck()
    {
        open(page(spread(3, 3)));
        QVERIFY(kWaitFor([this] { return !m_streams.isEmpty() && m_streams.last()->connected(); }));
        QStringList heard;
        QObject listener;
        connect(m_source.get(), &V2Pokes::poked, &listener,
                [&heard](const QString &name) { heard << name; });
        const int before = m_sigs;
        for (int i = 0; i < 3; ++i) {
            m_streams.last()->write("event: team_map\ndata: {}\n\n");
            QVERIFY(kWaitFor([&] { return heard.size() == i + 1; }));
            m_clock->advance(50ms);
        }
        // 300 ms after the last: 250 ms more.
        m_clock->advance(249ms);
        QVERIFY(kSettle());
        QCOMPARE(m_sigs, before);
        m_clock->advance(1ms);
        QVERIFY(kWaitFor([&] { return m_sigs == before + 1; }));
        m_clock->advance(1000ms);
        QVERIFY(kSettle());
        QCOMPARE(m_sigs, before + 1);

        // Another event's name: nothing.
        m_streams.last()->write("event: other\ndata: {}\n\n");
        QVERIFY(kWaitFor([&] { return heard.size() == 4; }));
        m_clock->advance(1000ms);
        QVERIFY(kSettle());
        QCOMPARE(m_sigs, before + 1);

        // A nudge, then the view closes: no check, and the view no longer listens.
        const int listening = m_source->pokes()->listeners();
        m_streams.last()->write("event: team_map\ndata: {}\n\n");
        QVERIFY(kWaitFor([&] { return heard.size() == 5; }));
        m_view.reset();
        kDrainEvents();
        QCOMPARE(m_source->pokes()->listeners(), listening - 1);
        m_clock->advance(1000ms);
        QVERIFY(kSettle());
        QCOMPARE(m_sigs, before + 1);
    }

    void departmentsFromTheRouteChipsAndSideKeys()
    {
        TeamMapView &view = open(page(spread(4, 2)), QStringLiteral("99"));
        // An unknown route department: all departments after the first data.
        QCOMPARE(view.dept(), QString());
        // "4" appears once, named and coloured by "groups".
        const QList<team_map::Dept> depts = view.depts();
        QCOMPARE(depts.size(), 3);
        QCOMPARE(depts[0].name, QString("Install"));
        QCOMPARE(depts[0].color, QColor(0xFF0E7490));
        // Chip counts: unfiltered, 0 included; the all-departments chip has none.
        view.board().staffSetLoc(QStringLiteral("home"));
        view.flush();
        QCOMPARE(view.deptCount(QStringLiteral("4")), 2);
        QCOMPARE(view.deptCount(QStringLiteral("2")), 0);
        QStringList counts;
        for (V2Text *text : named<V2Text>(QStringLiteral("tm-chip-count")))
            counts << text->text();
        counts.sort();
        QCOMPARE(counts, (QStringList{"0", "2", "2"}));
        view.board().staffSetLoc(QString());

        struct Step {
            VaduKey key;
            const char *dept;
        };
        const QList<Step> steps{{VaduKey::right, "4"}, {VaduKey::right, "3"}, {VaduKey::right, "2"},
                                {VaduKey::right, ""},  {VaduKey::left, "2"},  {VaduKey::left, "3"}};
        for (const Step &step : steps) {
            view.block(StaffBoard::kListBlock).page = 1;
            QVERIFY(view.remoteKey(step.key));
            QCOMPARE(view.dept(), QString::fromLatin1(step.dept));
            QCOMPARE(list().page, 0);
        }
        // The selected chip again: all departments; another: that one; all again: all.
        view.setDept(QStringLiteral("3"));
        QCOMPARE(view.dept(), QString());
        view.setDept(QStringLiteral("4"));
        QCOMPARE(view.dept(), QString("4"));
        view.flush();
        QList<V2Box *> chips = named<V2Box>(QStringLiteral("tm-chip"));
        QCOMPARE(chips.size(), 4);
        for (V2Box *chip : chips) {
            if (chip->data(0).toInt() == 0) {
                view.block(StaffBoard::kListBlock).page = 1;
                chip->tap();
            }
        }
        QCOMPARE(view.dept(), QString());
        QCOMPARE(list().page, 0);
        // Only the department's people are shown and counted.
        view.setDept(QStringLiteral("3"));
        view.flush();
        QCOMPARE(view.board().staffShown().size(), 2);
    }

    void tilesFilterByLocation()
    {
        boost::json::array people{person("a", "4", "home"), person("b", "4", "office")};
        kjson::Object live = person("c", "3", "external");
        live["live"] = kjson::Object{{"until", "2026-03-07T10:00:00Z"}, {"until_hm", "19:00"}};
        people.push_back(live);
        TeamMapView &view = open(page(people));
        QCOMPARE(tile("live")->border, QColor(0xFFDC2626));
        QCOMPARE(tile("live")->borderWidth, 1.0);

        tile("home")->tap();
        view.flush();
        QCOMPARE(view.board().staffLoc(), QString("home"));
        QCOMPARE(tile("home")->border, QColor(0xFF0D9488));
        QCOMPARE(tile("home")->borderWidth, 3.0);
        QCOMPARE(tile("home")->opacity(), 1.0);
        QCOMPARE(tile("all")->opacity(), 1.0);
        QCOMPARE(tile("office")->opacity(), 0.55);
        QCOMPARE(tile("live")->opacity(), 0.55);
        QCOMPARE(view.board().staffShown().size(), 1);
        // The same tile again clears it; so does the first.
        tile("home")->tap();
        QCOMPARE(view.board().staffLoc(), QString());
        view.flush();
        tile("office")->tap();
        view.flush();
        tile("all")->tap();
        QCOMPARE(view.board().staffLoc(), QString());

        // Nobody live: a grey outline and a muted count.
        reload(page(spread(2, 1)));
        QCOMPARE(tile("live")->border, QColor(0xFFDCE6F2));
        bool muted = false;
        for (V2Text *count : named<V2Text>(QStringLiteral("tm-kpi-count"))) {
            if (count->text() == u"0" && count->style().color == QColor(0xFF5B6B82))
                muted = true;
        }
        QVERIFY(muted);
    }

    void tileSizesFollowTheFrame_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("count");
        QTest::addColumn<qreal>("icon");
        QTest::newRow("1280") << QSize(1280, 720) << 20.48 << 12.0;
        QTest::newRow("2560") << QSize(2560, 1440) << 30.4 << 16.0;
    }
    void tileSizesFollowTheFrame()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, count);
        QFETCH(qreal, icon);
        open(page(spread(2, 1)), {}, size);
        const QList<V2Text *> counts = named<V2Text>(QStringLiteral("tm-kpi-count"));
        QCOMPARE(counts.size(), 6);
        QVERIFY(qFuzzyCompare(counts.first()->style().size, count));
        bool found = false;
        for (QGraphicsItem *item : tile("home")->childItems()) {
            for (QGraphicsItem *inner : item->childItems()) {
                if (auto *glyph = dynamic_cast<V2Glyph *>(inner)) {
                    QVERIFY(qFuzzyCompare(glyph->size().width(), icon));
                    found = true;
                }
            }
        }
        QVERIFY(found);
    }

    void searchWaitsForTypingAndClearsAtOnce()
    {
        boost::json::array people = spread(13, 3);
        TeamMapView &view = open(page(people));
        QCOMPARE(shape().count(u'H'), 3);
        QCOMPARE(shape().count(u'R'), 5); // only the first group is open
        // Two letters and cleared within 200 ms: nothing searched.
        type(QStringLiteral("p1"));
        m_clock->advance(100ms);
        view.searchBox()->selectAll();
        QTest::keyClick(view.searchBox(), Qt::Key_Backspace);
        m_clock->advance(150ms);
        QCOMPARE(view.board().staffQuery(), QString());
        m_clock->advance(100ms);
        QCOMPARE(view.board().staffQuery(), QString());

        // A search: 200 ms after the last key; every group with matches open; no rotation.
        type(QStringLiteral(" p1 "));
        m_clock->advance(199ms);
        QCOMPARE(view.board().staffQuery(), QString());
        m_clock->advance(1ms);
        QCOMPARE(view.board().staffQuery(), QString("p1"));
        view.flush();
        // p1, p10, p11, p12: two in "3" (p1, p10), one in "2" (p11), one in "4" (p12).
        QCOMPARE(shape(), QString("HRHRRHR"));
        m_clock->advance(40s);
        QVERIFY(view.held());

        // A head toggled while searching stays open until the search is cleared.
        list().lines.first().cells.first()();
        view.flush();
        QCOMPARE(shape(), QString("HRHRRHR"));

        // Nobody matches: the no-match text with the search.
        view.searchBox()->selectAll();
        type(QStringLiteral("zz"));
        m_clock->advance(200ms);
        view.flush();
        QVERIFY(list().lines.isEmpty());
        QVERIFY(texts().contains(QStringLiteral("none zz")));

        // The clear icon: empty at once.
        const QList<V2Box *> clear = named<V2Box>(QStringLiteral("tm-search-clear"));
        QCOMPARE(clear.size(), 1);
        clear.first()->tap();
        QCOMPARE(view.board().staffQuery(), QString());
        QCOMPARE(view.searchBox()->text(), QString());
        view.flush();
        QVERIFY(named<V2Box>(QStringLiteral("tm-search-clear")).isEmpty());
        // The head closed during the search shows closed now: the first group's rows are gone.
        QCOMPARE(shape(), QString("HHH"));
        m_clock->advance(31s);
        QVERIFY(!view.held());
    }

    void groupsOpenByDefault_data()
    {
        QTest::addColumn<int>("people");
        QTest::addColumn<int>("groups");
        QTest::addColumn<QString>("shape");
        QTest::newRow("3 groups, 12") << 12 << 3 << "HRRRRHRRRRHRRRR";
        QTest::newRow("3 groups, 13") << 13 << 3 << "HRRRRRHH";
        QTest::newRow("2 groups, 14") << 14 << 2 << "HRRRRRRRHRRRRRRR";
        QTest::newRow("one department") << 3 << 1 << "RRR";
    }
    void groupsOpenByDefault()
    {
        QFETCH(int, people);
        QFETCH(int, groups);
        QFETCH(QString, shape);
        open(page(spread(people, groups)));
        QCOMPARE(this->shape(), shape);
    }

    void aFoldedGroupStaysFolded()
    {
        TeamMapView &view = open(page(spread(6, 2)));
        QCOMPARE(shape(), QString("HRRRHRRR"));
        list().lines.first().cells.first()();
        view.flush();
        QCOMPARE(shape(), QString("HHRRR"));
        reload(page(spread(7, 2)));
        QCOMPARE(shape(), QString("HHRRR"));
        view.board().staffSetLoc(QStringLiteral("office"));
        view.flush();
        QCOMPARE(shape(), QString("HHRRR"));
        list().lines.first().cells.first()();
        view.flush();
        QCOMPARE(shape(), QString("HRRRRHRRR"));
    }

    void oneDepartmentWithSectionsHasHeads()
    {
        boost::json::array people{person("a", "4", "office", 60, "A"),
                                  person("b", "4", "office", 60, "B"), person("c", "3", "office")};
        TeamMapView &view = open(page(people), QStringLiteral("4"));
        QCOMPARE(view.dept(), QString("4"));
        QCOMPARE(shape(), QString("HRHR"));
    }

    void headsAndPills()
    {
        TeamMapView &view = open(page(spread(4, 2)));
        const VaduMetrics m = view.frame()->metrics();
        const staff_map::Board board = view.board().derive();
        auto glyphsOfHead = [&](qreal width) {
            const QList<V2Line> lines = view.board().staffLines(m, board, width);
            QGraphicsRectItem parent;
            lines.first().builder(std::nullopt, {width, 30}, &parent);
            int glyphs = 0;
            QList<qreal> faint;
            QList<QGraphicsItem *> todo = parent.childItems();
            while (!todo.isEmpty()) {
                QGraphicsItem *item = todo.takeFirst();
                todo << item->childItems();
                if (dynamic_cast<V2Glyph *>(item))
                    ++glyphs;
                auto *box = dynamic_cast<V2Box *>(item);
                if (box && box->objectName() == u"staff-pill")
                    faint << box->opacity();
            }
            return std::pair{glyphs, faint};
        };
        // The chevron alone at 330; with the four zone icons at 331.
        QCOMPARE(glyphsOfHead(330).first, 1);
        QCOMPARE(glyphsOfHead(331).first, 5);
        // Everyone is in the office: the other three pills are faint.
        QCOMPARE(glyphsOfHead(331).second, (QList<qreal>{1.0, 0.3, 0.3, 0.3}));
        // Zone tags with words only above 380.
        auto words = [&](qreal width) {
            const QList<V2Line> lines = view.board().staffLines(m, board, width);
            QGraphicsRectItem parent;
            lines.at(1).builder(std::nullopt, {width, 40}, &parent);
            QList<QGraphicsItem *> todo = parent.childItems();
            while (!todo.isEmpty()) {
                QGraphicsItem *item = todo.takeFirst();
                todo << item->childItems();
                if (auto *pill = dynamic_cast<StaffZonePill *>(item))
                    return pill->tag().text.has_value();
            }
            return false;
        };
        QVERIFY(!words(380));
        QVERIFY(words(381));
    }

    void rowsTellPresence()
    {
        boost::json::array people{person("recent", "4", "office", 3 * 3600)};
        kjson::Object live = person("live", "4", "external");
        live["live"] = kjson::Object{{"until", "2026-03-07T10:00:00Z"}, {"until_hm", "19:00"}};
        people.push_back(live);
        kjson::Object stale;
        stale["key"] = "s1";
        stale["name"] = "Stale one";
        stale["dept_key"] = "4";
        stale["status"] = "stale";
        stale["last_at"] = kjson::jstr(isoAgo(2 * 3600));
        TeamMapView &view = open(page(people, boost::json::array{stale}));
        const staff_map::Board board = view.board().derive();
        QHash<QString, QString> presence;
        for (const staff_map::StaffItem &item : board.shown)
            presence[kjson::textOrJson(item.entry, "key")] = view.board().presenceText(board, item);
        QCOMPARE(presence["live"], QString("st_live · until 19:00"));
        QCOMPARE(presence["recent"], QString("st_recent · 3 h"));
        QCOMPARE(presence["s1"], QString("st_stale · last 03/07 16:00 2 h"));
        QVERIFY(texts().contains(QStringLiteral("LIVE")));
        // Rings: red for live, slate for recent and for the entry without a position.
        QList<QColor> rings;
        for (V2Box *avatar : named<V2Box>(QStringLiteral("staff-avatar")))
            rings << avatar->border;
        QCOMPARE(rings.count(QColor(0xFFDC2626)), 1);
        QCOMPARE(rings.count(QColor(0xFF94A3B8)), 2);
        // The stale entry's row opens the entry sheet, not the person sheet.
        list().lines.last().cells.first()();
        QVERIFY(view.modalRequest());
        QCOMPARE(view.modalRequest()->infoCard->head.title, QString("Stale one"));
        QCOMPARE(view.modalRequest()->infoCard->head.lines.value(0), QString("st_stale"));
    }

    void emptyStates()
    {
        // Nobody at all.
        TeamMapView &view = open(page({}, {}, {{"h_team", "h_team"}, {"tab_staff", "Staff"}}));
        const auto mapText = [&view] { return view.board().mapEmptyText(view.board().derive()); };
        QCOMPARE(mapText(), QString("map_empty"));
        QVERIFY(texts().contains(QStringLiteral("map_empty")));
        QVERIFY(texts().contains(QStringLiteral("Staff")));
        // People hidden by the location filter.
        reload(page(spread(2, 1)));
        view.board().staffSetLoc(QStringLiteral("home"));
        view.flush();
        QCOMPARE(mapText(), QString("map_empty_filter"));
        QVERIFY(texts().contains(QStringLiteral("empty_filter")));
        QVERIFY(texts().contains(QStringLiteral("Team")));
    }

    void agesFollowTheClockWithoutData()
    {
        TeamMapView &view = open(page(boost::json::array{person("a", "4", "office", 50)}));
        const auto presence = [&] {
            const staff_map::Board board = view.board().derive();
            return view.board().presenceText(board, board.shown.first());
        };
        QCOMPARE(presence(), QString("st_online · 1 min"));
        auto shown = [this](const QString &text) {
            for (const QString &line : texts()) {
                if (line.contains(text))
                    return true;
            }
            return false;
        };
        const int builds = view.frame()->buildCount();
        for (int i = 0; i < 29; ++i) {
            m_clock->advance(1s);
            kDrainEvents();
        }
        view.flush();
        QCOMPARE(view.frame()->buildCount(), builds);
        m_clock->advance(1s);
        kDrainEvents();
        view.flush();
        QVERIFY(view.frame()->buildCount() > builds);
        QVERIFY(shown(QStringLiteral("st_online · 1 min")));
        for (int i = 0; i < 30; ++i) {
            m_clock->advance(1s);
            kDrainEvents();
        }
        view.flush();
        QCOMPARE(view.tickMs(), 60000);
        QVERIFY(shown(QStringLiteral("st_online · 2 min")));
    }
};

QTEST_MAIN(TstTeamMapView)
#include "tst_team_map_view.moc"
