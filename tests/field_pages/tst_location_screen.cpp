/*
 * Drives the locations page against a loopback HTTP server, checking what it requests, shows and
 * opens, then checks the figures and pixels of its plan. Qt Test runs init() and cleanup() around
 * each test function and data row, so a row starts with a new window and server. The page tests
 * hand a JSON answer to push(), which scripts the server, opens the screen and waits for its page;
 * they then find widgets by object name and read the server's request log. The plan tests need no
 * answer and call planShapes() or LocationPlanPainter on zones parsed from short JSON texts.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "screens/field_pages/location_plan.h"
#include "screens/field_pages/location_screen.h"
#include "ui/kit/chips.h"

#include <QPainter>
#include <QTest>

using namespace area::field_pages;

namespace {

const QString kPage = QStringLiteral("/api/mobile/brisel/v1/location_page.php");

// The three zones are chosen for the search "A1": one matches by its code, one by a code in lower
// case, and zone 45 only by its label "Prateleira A1". Zone 45 also lies on the other floor, so
// the place filter can drop it.
const QByteArray kCatalog =
    "{\"mode\":\"list\",\"title\":\"Locais\",\"labels\":{\"all\":\"Todos\",\"search\":\"Buscar\",\n"
    " \"place_details\":\"Ver local\",\"empty\":\"Nada\"},\n"
    " \"floors\":[{\"id\":3,\"name\":\"Galpão 1\"},{\"id\":4,\"name\":\"Depósito\"}],\n"
    " \"zones\":[{\"id\":42,\"code\":\"A1-01\",\"label\":\"Rack\",\"floor_id\":3,\"floor_name\":"
    "\"Galpão 1\",\"color\":\"#0F766E\"},\n"
    "          "
    "{\"id\":43,\"code\":\"a1-02\",\"label\":\"Corte\",\"floor_id\":3,\"floor_name\":\"Galpão "
    "1\"},\n"
    "          {\"id\":45,\"code\":\"B1-01\",\"label\":\"Prateleira "
    "A1\",\"floor_id\":4,\"floor_name\":\"Depósito\"}]}";

// An answer with every section filled. It names three files the page has to fetch through itself:
// photo 5, place photo 7 and the drawing's background 2. zoneWithout() cuts exact byte sequences
// out of this text, so a change of spacing or order here must be repeated in its rows.
const QByteArray kZone =
    "{\"mode\":\"zone\",\"title\":\"A1-01\",\"labels\":{\"assets\":\"Patrimônio\",\"documents\":"
    "\"Docs\",\n"
    "  \"empty\":\"Nada\",\"stock\":\"Estoque\",\"consult_stock\":\"Ver "
    "estoque\",\"floor\":\"Local\",\"drawing\":\"Planta\"},\n"
    " \"zone\":{\"id\":42,\"code\":\"A1-01\",\"label\":\"Rack\",\"floor_id\":3,\"floor_name\":"
    "\"Galpão 1\",\"active\":false},\n"
    " \"photos\":[{\"id\":5,\"name\":\"frente.jpg\"}],\"place_photos\":[{\"id\":7,\"name\":"
    "\"galpão\"}],\n"
    " \"drawing\":{\"width\":1000,\"height\":500,\"background_file_id\":2,\n"
    "  "
    "\"shapes\":[{\"x\":100,\"y\":40,\"w\":200,\"h\":80,\"color\":\"#1D4ED8\",\"label\":\"A1-01\","
    "\"current\":true}]},\n"
    " \"stock\":[{\"photo_url\":\"/uploads/stock/"
    "sheet.jpg\",\"name\":\"Chapa\",\"code\":\"S6\",\"type\":\"Chapa\",\"qty\":\"4\"}],\n"
    " \"can_documents\":true,\"documents\":[{\"id\":9,\"name\":\"Planta.pdf\"}],\n"
    " \"assets\":[{\"id\":7,\"name\":\"Empilhadeira\",\"code\":\"PAT-0007\"}]}";

} // namespace

/// The locations page against a loopback server, and the plan's zone painter.
class TstLocationScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // Scripts the page's path, opens the screen and returns once its page has been read. The
    // handler must be in place before the push, because opening the screen sends the request. The
    // outcome of the wait is not returned, so a page that never arrives shows up in the caller's
    // first check.
    LocationScreen *push(qint64 id, qint64 placeId, const QByteArray &json)
    {
        m_env->server->on("GET", kPage, [json](const KLocalHttpRequest &request) {
            // Files share the path of the page and differ only by the "file" parameter. They get a
            // 404, so a photo request is never answered with the page's JSON.
            if (!request.queryValue(QStringLiteral("file")).isNull())
                return KScript::raw(404, "text/plain", "");
            return KScript::json(200, json);
        });
        auto *screen = new LocationScreen(id, placeId);
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->hasPage(); });
        kDrainEvents();
        return screen;
    }
    template <class W>
    W *child(const QString &name) const
    {
        return m_env->window->findChild<W *>(name);
    }
    // Picks the file requests out of the log by the same "file" parameter that push() tests, which
    // leaves out the request for the page itself.
    [[nodiscard]] QList<KLocalHttpRequest> fileGets() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requests())
            if (r.path == kPage && !r.queryValue(QStringLiteral("file")).isNull())
                out.append(r);
        return out;
    }

private Q_SLOTS:
    // The language is fixed to English because readsCodes() compares a message word for word.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "en"); }
    void cleanup() { m_env.reset(); }

    // The columns give the zone id and place id that a scanned text must lead to. Both zero means
    // that the text is refused.
    void readsCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("place");
        QTest::newRow("address") << "https://acme.brisel.test/dadi_locations.php?id=42"
                                 << qint64(42) << qint64(0);
        QTest::newRow("number") << " 42 " << qint64(42) << qint64(0);
        QTest::newRow("place") << "x?place_id=3" << qint64(0) << qint64(3);
        // When both parameters are present the place wins: the screen opens with place 3 and zone
        // 0, not with 42.
        QTest::newRow("zone and place") << "x?id=42&place_id=3" << qint64(0) << qint64(3);
        QTest::newRow("letters") << "abc" << qint64(0) << qint64(0);
        QTest::newRow("zero") << "0" << qint64(0) << qint64(0);
        QTest::newRow("negative") << "-4" << qint64(0) << qint64(0);
        // Twenty digits do not fit a qint64, so the text is refused and not opened as some wrapped
        // number.
        QTest::newRow("too large") << "99999999999999999999" << qint64(0) << qint64(0);
    }
    void readsCodes()
    {
        QFETCH(QString, code);
        QFETCH(qint64, id);
        QFETCH(qint64, place);
        LocationScreen *screen = push(0, 0, kCatalog);
        // Recording begins after the catalogue has been opened, so m_env->made holds just the
        // screens that readCode() asks for.
        m_env->recordScreens();
        screen->readCode(code);
        kDrainEvents();
        // A refused text must open nothing and tell the user why.
        if (id == 0 && place == 0) {
            QVERIFY(m_env->made.isEmpty());
            QCOMPARE(m_env->snack(), QStringLiteral("This QR is not a location QR."));
            return;
        }
        QCOMPARE(m_env->made.size(), 1);
        QCOMPARE(m_env->made.first().className, QStringLiteral("LocationScreen"));
        QCOMPARE(kjson::integer(m_env->made.first().values, "id"), id);
        QCOMPARE(kjson::integer(m_env->made.first().values, "placeId"), place);
    }

    void catalogue()
    {
        LocationScreen *screen = push(0, 0, kCatalog);
        // The catalogue asks with neither "id" nor "place_id", unlike the zone and place pages
        // further down.
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requests().first()), QString());
        // The search ignores case and looks at labels as well as codes: "A1" finds "a1-02" and
        // also B1-01, through its label.
        screen->setSearch(QStringLiteral("A1"));
        QStringList codes;
        for (const LocationZone &z : screen->shownZones())
            codes << z.code;
        QCOMPARE(codes, (QStringList{"A1-01", "a1-02", "B1-01"}));
        QVERIFY(!child<QWidget>(QStringLiteral("location-place-details"))->isVisible());
        // The filter narrows the running search and does not replace it. Zone 45 has floor_id 4
        // and drops out, leaving two of the three matches.
        screen->setPlaceFilter(3);
        codes.clear();
        for (const LocationZone &z : screen->shownZones())
            codes << z.code;
        QCOMPARE(codes, (QStringList{"A1-01", "a1-02"}));
        // The filter changes shownZones() at once, while the button's visibility is checked after
        // the pending events have run.
        kDrainEvents();
        QVERIFY(child<QWidget>(QStringLiteral("location-place-details"))->isVisible());
        QVERIFY(kUnnamedControls(screen).isEmpty());
        // Without places: only the "all" chip, no details button.
        QByteArray bare = kCatalog;
        // The searched text must match kCatalog byte for byte. With no match replace() changes
        // nothing, and the chip count below would fail because both floors were still there.
        bare.replace(R"("floors":[{"id":3,"name":"Galpão 1"},{"id":4,"name":"Depósito"}])",
                     R"("floors":[])");
        // The old environment goes first. init() alone would build the new one before the
        // assignment destroyed the old, so two would exist at the same time.
        m_env.reset();
        init();
        push(0, 0, bare);
        const QList<KChipButton *> chips = kStatChipsIn(m_env->window.get());
        QCOMPARE(chips.size(), 1);
        // The id 0 in the name stands for no place filter, the same value push() passes for no
        // place.
        QCOMPARE(chips.first()->objectName(), QStringLiteral("location-place-0"));
        QVERIFY(!child<QWidget>(QStringLiteral("location-place-details"))->isVisible());
    }

    void zoneSections()
    {
        // The recorder is created before any click, so the address opened for the document lands
        // in its list.
        KUrlRecorder urls;
        m_env->server->on("GET", QStringLiteral("/api/mobile/brisel/v1/modules.php"),
                          KScript::json(200, "{\"web_url\":\"https://acme.brisel.test/\"}"));
        // The hub has to know the web address before the screen opens, because the document link
        // and fileUrl() checked below start with it.
        kAwait(KHub::instance().refresh());
        QCOMPARE(KHub::instance().webUrl(), QStringLiteral("https://acme.brisel.test/"));
        // Drops the hub's own request, so that the first entry in the log is the page's.
        m_env->server->clearRequests();
        LocationScreen *screen = push(42, 0, kZone);
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requests().first()),
                 QStringLiteral("id=42"));
        QVERIFY(child<QWidget>(QStringLiteral("location-plan")));
        QVERIFY(child<QWidget>(QStringLiteral("location-assets")));
        QVERIFY(child<QWidget>(QStringLiteral("location-documents")));
        QVERIFY(child<QWidget>(QStringLiteral("location-inactive")));
        // Three is the number of files in kZone: photo 5, place photo 7 and background 2. Fewer
        // would mean that one of the sections never asked for its picture.
        QVERIFY(kWaitFor([&] { return fileGets().size() >= 3; }));
        QVERIFY(kSettle());
        bool thumb = false;
        for (const KLocalHttpRequest &r : fileGets()) {
            // Files behind the page's path need the session's token, so each of these requests
            // must carry it.
            QCOMPARE(r.header("Authorization"), QByteArray("Bearer T"));
            thumb = thumb || KScreenTestEnv::ownQuery(r) == u"id=42&file=5&thumb=1";
        }
        QVERIFY(thumb);
        for (const KLocalHttpRequest &r : m_env->server->requests()) {
            // Stock photos come from the plain uploads folder and must not be sent the token.
            if (r.path.contains(u"/uploads/stock/"))
                QVERIFY(r.header("Authorization").isEmpty());
        }
        // A document opens on the web page, dadi_locations.php, and not on the mobile path that
        // serves the photos.
        child<QAbstractButton>(QStringLiteral("location-document-9"))->click();
        QCOMPARE(urls.urls,
                 QList<QUrl>{QUrl("https://acme.brisel.test/dadi_locations.php?id=42&file=9")});
        QCOMPARE(screen->fileUrl(5, true),
                 QStringLiteral("https://acme.brisel.test/api/mobile/brisel/v1/"
                                "location_page.php?id=42&file=5&thumb=1"));
        m_env->recordScreens();
        // The stock row's own type is "Chapa", yet the screen it opens is given the zone with type
        // "all", so the user sees the whole stock of zone 42.
        child<QAbstractButton>(QStringLiteral("location-stock-0"))->click();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        const QByteArray made = kjson::serialize(m_env->made.last().values);
        QVERIFY2(made.contains("\"zone\":42") && made.contains("\"type\":\"all\""), made);
        QVERIFY(kUnnamedControls(screen).isEmpty());
    }

    // Each row replaces one fragment of kZone. "gone" names the widget that must then be missing,
    // "shown" the one that must appear, or is empty when there is none to look for.
    void zoneWithout_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("shown");
        // Renaming the key makes the field absent. An absent field hides the section altogether,
        // while the empty list of the next row shows a note that there are no assets.
        QTest::newRow("no assets field")
            << QByteArray(R"("assets":[{"id":7,"name":"Empilhadeira","code":"PAT-0007"}])")
            << QByteArray(R"("other":[])") << "location-assets"
            << "";
        QTest::newRow("no assets")
            << QByteArray(R"([{"id":7,"name":"Empilhadeira","code":"PAT-0007"}])")
            << QByteArray("[]") << "location-assets"
            << "location-no-assets";
        // The document list itself stays in the answer; taking away the flag alone must hide the
        // section.
        QTest::newRow("no right to documents")
            << QByteArray(R"("can_documents":true,)") << QByteArray() << "location-documents"
            << "";
        // The drawing keeps its size and background here. Without shapes there is still no plan.
        QTest::newRow("no shapes")
            << QByteArray("[{\"x\":100,\"y\":40,\"w\":200,\"h\":80,\"color\":\"#1D4ED8\",\"label\":"
                          "\"A1-01\",\"current\":true}]")
            << QByteArray("[]") << "location-plan"
            << "";
    }
    void zoneWithout()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, gone);
        QFETCH(QString, shown);
        QByteArray json = kZone;
        // Guards against a row that no longer matches kZone: replace() would then do nothing, and
        // the test would run on the full answer.
        QVERIFY(json.contains(from));
        json.replace(from, to);
        push(42, 0, json);
        QVERIFY(!child<QWidget>(gone));
        if (!shown.isEmpty())
            QVERIFY(child<QWidget>(shown));
    }

    // The photo's address must carry place_id=3 where a zone page carries its id, since the screen
    // was opened with zone 0.
    void placeFilesCarryThePlace()
    {
        // The answer has no labels, so the page must also cope without them, and its empty zone
        // list has to bring up the note checked below.
        const QByteArray place = R"({"mode":"place","place":{"name":"Galpão 1"},
          "place_photos":[{"id":7,"name":"g"}],"zones":[]})";
        LocationScreen *screen = push(0, 3, place);
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requests().first()),
                 QStringLiteral("place_id=3"));
        QVERIFY(kWaitFor([&] { return !fileGets().isEmpty(); }));
        QCOMPARE(KScreenTestEnv::ownQuery(fileGets().first()),
                 QStringLiteral("place_id=3&file=7&thumb=1"));
        QVERIFY(child<QWidget>(QStringLiteral("location-no-zones")));
        QVERIFY(kUnnamedControls(screen).isEmpty());
    }

    // ---- the plan's painter

    void planFigures_data()
    {
        QTest::addColumn<double>("plan");
        QTest::addColumn<double>("drawn");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("outline");
        QTest::addColumn<double>("current");
        QTest::addColumn<int>("font");
        QTest::addColumn<double>("labelWidth");
        QTest::newRow("k 0.5") << 1000.0 << 500.0 << QRectF(50, 20, 100, 40) << 4.0 << 1.0 << 2.5
                               << 9 << 92.0;
        // At small scales the lines and the font stop shrinking: the outlines stay at 1 and 2.5 as
        // with k 0.5, and the font goes down just to 8.
        QTest::newRow("k 0.25") << 1600.0 << 400.0 << QRectF(25, 10, 50, 20) << 2.0 << 1.0 << 2.5
                                << 8 << 42.0;
        // At k 4 the outlines grow with the scale, to 4 and 10, but the font stays at 16.
        QTest::newRow("k 4") << 200.0 << 800.0 << QRectF(400, 160, 800, 320) << 32.0 << 4.0 << 10.0
                             << 16 << 792.0;
    }
    void planFigures()
    {
        QFETCH(double, plan);
        QFETCH(double, drawn);
        QFETCH(QRectF, rect);
        QFETCH(double, radius);
        QFETCH(double, outline);
        QFETCH(double, current);
        QFETCH(int, font);
        QFETCH(double, labelWidth);
        // The two zones have the same figures, so the different outline width comes from "current"
        // alone.
        const QList<LocationPlanZone> zones{
            LocationPlanZone::fromJson(
                kjson::parse(R"({"x":100,"y":40,"w":200,"h":80,"label":"A"})")->as_object()),
            LocationPlanZone::fromJson(
                kjson::parse(R"({"x":100,"y":40,"w":200,"h":80,"current":true})")->as_object())};
        const QList<PlanShape> shapes = planShapes(plan, drawn, zones);
        QCOMPARE(shapes.size(), 2);
        QCOMPARE(shapes.at(0).rect, rect);
        QCOMPARE(shapes.at(0).radius, radius);
        QCOMPARE(shapes.at(0).outlineWidth, outline);
        QCOMPARE(shapes.at(1).outlineWidth, current);
        QCOMPARE(shapes.at(0).fontPx, font);
        QCOMPARE(shapes.at(0).labelWidth, labelWidth);
        const double k = drawn / plan;
        // The label's inset is scaled too: with k 0.5 it starts at 50 + 3 and 20 + 3.
        QCOMPARE(shapes.at(0).labelAt, QPointF(100 * k + 6 * k, 40 * k + 6 * k));
    }

    void planShapesRead()
    {
        // Plan and drawn width are equal, so k is 1 and the expected numbers are those in the
        // JSON. A width of 10 less 8 would leave 2 for the label, which is why the minimum
        // applies.
        const auto one = [](const char *json) {
            return planShapes(1000, 1000,
                              {LocationPlanZone::fromJson(kjson::parse(json)->as_object())});
        };
        // A narrow shape lays its label out in 10 px at least.
        QCOMPARE(one(R"({"x":0,"y":0,"w":10,"h":10})").first().labelWidth, 10.0);
        // Colours: with or without "#"; anything else the light slate.
        QCOMPARE(one("{\"x\":0,\"y\":0,\"w\":1,\"h\":1,\"color\":\"#1D4ED8\"}").first().fill,
                 one(R"({"x":0,"y":0,"w":1,"h":1,"color":"1D4ED8"})").first().fill);
        // The short form "#FFF" and colour names are not read as colours, and neither is a missing
        // value.
        for (const char *json :
             {"{\"x\":0,\"y\":0,\"w\":1,\"h\":1,\"color\":\"#FFF\"}",
              R"({"x":0,"y":0,"w":1,"h":1,"color":"red"})", R"({"x":0,"y":0,"w":1,"h":1})"})
            QCOMPARE(one(json).first().fill, KTone::kSlate200);
        // A shape without a figure, or with a text for one, is left out; so is a plan of no width.
        QVERIFY(one(R"({"x":0,"y":0,"w":10})").isEmpty());
        QVERIFY(one(R"({"x":"1","y":0,"w":10,"h":1})").isEmpty());
        // A plan width of 0 gives no scale, as k would divide by it.
        QVERIFY(planShapes(0, 500,
                           {LocationPlanZone::fromJson(
                               kjson::parse(R"({"x":0,"y":0,"w":1,"h":1})")->as_object())})
                    .isEmpty());
    }

    void planPixels()
    {
        // Two overlapping shapes: the later one on top; the fill at 75 %; labels keep their size
        // whatever the text scale.
        const QList<LocationPlanZone> zones{
            LocationPlanZone::fromJson(
                kjson::parse(R"({"x":0,"y":0,"w":600,"h":400,"color":"FF0000"})")->as_object()),
            LocationPlanZone::fromJson(
                kjson::parse(R"({"x":200,"y":100,"w":600,"h":400,"color":"0000FF"})")
                    ->as_object())};
        // Drawn at k 0.5, the red shape covers x 0 to 300 and y 0 to 200, the blue one x 100 to
        // 400 and y 50 to 250. White behind them makes the mixed colours predictable.
        QImage image(500, 250, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        LocationPlanPainter(p, QSizeF(500, 250), 1000, zones);
        p.end();
        // This point lies in the red shape alone. Red stays 255 and green is the quarter of white
        // that shows through, 255 * 0.25 = 64 rounded.
        const QColor under = image.pixelColor(60, 40);
        QCOMPARE(under.red(), 255);
        QVERIFY(qAbs(under.green() - 64) <= 2);
        // This point lies in both shapes. Blue is 0.75 * 255 + 0.25 * 64 = 207, red 0.25 * 255 =
        // 64; with the order reversed the two would change places.
        const QColor over = image.pixelColor(200, 120);
        // 75 % blue over 75 % red over white.
        QVERIFY2(qAbs(over.blue() - 207) <= 2, qPrintable(over.name()));
        QVERIFY2(qAbs(over.red() - 64) <= 2, qPrintable(over.name()));
        // The scale of 1.5 must leave the font at the 9 px that k 0.5 gives. The theme is shared
        // by the whole process, so it is set back to 1.0 for the tests that follow.
        KTheme::apply(QStringLiteral("en"), 1.5);
        QCOMPARE(planShapes(1000, 500, zones).first().fontPx, 9);
        KTheme::apply(QStringLiteral("en"), 1.0);
    }
};

// The Q_OBJECT class is declared in this .cpp, so its moc file has to be included after it.
QTEST_MAIN(TstLocationScreen)
#include "tst_location_screen.moc"
