// The AI operations map on screen: the painter's node looks, short values, pulses, bursts and
// sprite batches (from its frame record and the canvas), and the view's overlays (scale and
// places, timeline, now card, detail card, top bar and host actions, a failed poll). Answers
// come from the loopback server; time from the manual clock and a fixed wall clock.
#include "test_support.h"

#include "kits/tv_ai/ai_opsmap_screen.h"
#include "manual_clock.h"
#include "screen_test_env.h"
#include "screens/tv_hosts/tv_screens.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QPainter>
#include <QTest>

#include <cmath>

using namespace std::chrono_literals;

namespace {

const QString kAi = QStringLiteral("/api/mobile/brisel/v1/ai_screens_page.php");
constexpr double kNow = 1'767'157'407; // 2025-12-31 05:03:27 UTC, 14:03:27 in Japan

// JSON written with single quotes (the test's texts hold none of their own).
QByteArray quoted(const char *json)
{
    // Every apostrophe becomes a double quote, so a text that needs one of its own has to be
    // written as real JSON, as the timeline rows do.
    return QByteArray(json).replace('\'', '"');
}

// The text has to hold a JSON object at its top, for the result is taken as one without a check.
kjson::Object parsed(const char *json)
{
    return kjson::parse(quoted(json)).value().as_object();
}

// Seven roots (the result root with a value) and four nodes of the "agents" layer.
const char *kMap =
    "{'nodes':["
    " {'id':'root_situation','level':'situation','kind':'root','label':'Inputs'},"
    " {'id':'root_engine','level':'engine','kind':'root','label':'Engines'},"
    " {'id':'root_brain','level':'brain','kind':'root','label':'Brain'},"
    " {'id':'root_context','level':'context','kind':'root','label':'Context'},"
    " {'id':'root_agents','level':'agents','kind':'root','label':'Agents'},"
    " {'id':'root_capabilities','level':'capabilities','kind':'root','label':'Capabilities'},"
    " {'id':'root_result','level':'result','kind':'root','label':'Outputs','value':1500,'unit':'"
    "itens'},"
    " {'id':'quiet','level':'agents','label':'Quiet','status':'off','value':3},"
    " {'id':'odd','level':'agents','label':'Odd','status':'error'},"
    " {'id':'hot','level':'agents','label':'Hot','desc':{'pt':'Quente','en':'Busy'},"
    "  'meta':{'chat_24h':12,'fonte':{'a':1},'estado':'online'}},"
    " {'id':'listed','level':'agents','label':'Listed','meta':[1,2]}"
    "],'links':[{'source':'root_situation','target':'root_engine','kind':'flow'}],"
    "'offline':['quiet']}";

// The figures the view starts with: two of four workers busy, 3 queued and 17 today make the
// resolver line of the failed poll test, and the three `hist` entries make its three bars.
const char *kLive = "{'events':[],'total':0,"
                    " 'state':{'resolver':{'working':['a','b'],'workers':4,'queue':3,'today':17},"
                    "          'ops':{'running':[],'today':9}},"
                    " 'counts':{'velia':5,'ocr':2},'hist':[1,2,3]}";

} // namespace

// Qt Test runs each private slot as a test, and feeds it the rows of the slot with the same name
// and `_data`. init() and cleanup() run around every row, so no row sees the state another one
// left.
class TstAiOpsMapView : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<DadiAiSource> m_source;
    // The widget cleanup() has to delete. As a QPointer it turns null when a test deletes its view
    // itself, so the widget is not deleted twice.
    QPointer<QWidget> m_owned;
    // The server's handler reads these three at each request. A test sets m_map before it makes
    // its view, and may change m_liveStatus while the view is running.
    QByteArray m_map;
    QByteArray m_live;
    int m_liveStatus = 200;

    // A view on the window, loaded from the server, at `size`.
    AiOpsMapView *view(const QString &lang = QStringLiteral("en"), VaduHost host = {},
                       QSize size = QSize(1920, 1080))
    {
        auto *out = new AiOpsMapView(m_source.get(), lang, std::move(host), m_env->window.get());
        m_owned = out;
        // Ages and the freshness of events are measured from this fixed time, so the expected
        // texts do not depend on the day of the run.
        out->state()->wallNow = [] { return kNow; };
        out->state()->log = [](const QString &) {};
        out->resize(size);
        out->show();
        // On failure QVERIFY expands to a return without a value, which a function returning a
        // pointer cannot hold, so it stands in a lambda. A timeout marks the test as failed, but
        // the view is still returned.
        [&] { QVERIFY(kWaitFor([out] { return out->state()->clock().running(); })); }();
        return out;
    }
    static AiOpsNodePtr nodeOf(AiOpsMapView *v, const QString &id)
    {
        return v->state()->nodeById.value(id);
    }
    // Puts every node off the screen but `ids`, at zoom `zoom` around (0, 0), and paints once.
    static AiOpsFrameRecord paintWith(AiOpsMapView *v, double zoom = 1)
    {
        AiOpsMapViewState *s = v->state();
        // With the camera at (0, 0) a world point (x, y) lands on (960 + x * zoom, 540 + y * zoom)
        // of the canvas. The positions the tests expect are worked out from this.
        s->camX = 0;
        s->camY = 0;
        s->zoom = zoom;
        s->camStart = -1;
        AiOpsFrameRecord record;
        v->painter().record = &record;
        AiCanvas canvas;
        canvas.begin(QSizeF(1920, 1080));
        v->painter().paint(canvas, QSizeF(1920, 1080));
        canvas.end();
        // The record is a local of this function, so the painter has to let go of it here; a later
        // paint would otherwise write through a dangling pointer.
        v->painter().record = nullptr;
        return record;
    }
    // Gives null for a node the painter left out, which is how the tests tell that it was skipped.
    // The pointer leads into `r`, so the record has to outlive it.
    static const AiOpsFrameRecord::Node *nodeLook(const AiOpsFrameRecord &r, const QString &id)
    {
        for (const auto &n : r.nodes)
            if (n.id == id)
                return &n;
        return nullptr;
    }
    static const AiOpsFrameRecord::Card *cardLook(const AiOpsFrameRecord &r, const QString &id)
    {
        for (const auto &c : r.cards)
            if (c.id == id)
                return &c;
        return nullptr;
    }
    // Takes away what the server's answer set moving, so that the record holds only what the test
    // puts in. Nodes and links stay; tests that count sprites clear those as well.
    void emptyScene(AiOpsMapViewState *s)
    {
        s->pulses.clear();
        s->bursts.clear();
        s->eventQueue.clear();
        s->liveData.reset();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
        m_clock = std::make_unique<KManualClock>();
        m_source = std::make_unique<DadiAiSource>();
        m_map = quoted(kMap);
        m_live = quoted(kLive);
        m_liveStatus = 200;
        // The map and the live figures come from the same path, told apart by the `call`
        // parameter. Any call other than "map" gets the live answer, with the status the test has
        // chosen.
        m_env->server->on("GET", kAi, [this](const KLocalHttpRequest &request) {
            if (request.queryValue("call") == u"map")
                return KScript::json(200, m_map);
            return KScript::json(m_liveStatus, m_live);
        });
    }
    void cleanup()
    {
        // The view goes first, because it holds a bare pointer to the source and is a child of the
        // environment's window. Were the window to go first, it would take the view with it.
        delete m_owned.data();
        m_source.reset();
        m_clock.reset();
        m_env.reset();
    }

    // ---- The painter

    void nodeLooksFollowStatusHeatAndPlace()
    {
        AiOpsMapView *v = view();
        AiOpsMapViewState *s = v->state();
        emptyScene(s);
        // Heat 15 on "hot": one fresh event of n 15, and one too old to count.
        s->liveData = aiopsmap::OpsLivePage::fromJson(
            parsed("{'events':[{'t':1767157400,'n':15,'path':['hot']},"
                   "            {'t':1767157000,'n':40,'path':['hot']},{'t':'x','path':'hot'}]}"));
        // All nodes are stacked on the centre without a flash, so their looks come from status and
        // heat alone. The three moved below stand clear of the stack.
        for (const AiOpsNodePtr &node : s->nodes) {
            node->x = 0;
            node->y = 0;
            node->flash = 0;
        }
        nodeOf(v, "quiet")->x = -300;
        // At 960 - 1161 = -201 the node lies beyond the left edge, far enough out for the painter
        // to skip it together with its glow.
        nodeOf(v, "odd")->x = 300;
        // 201 px left of the canvas at zoom 1: 960 + 201 to the left of the centre.
        nodeOf(v, "listed")->x = -1161;
        const AiOpsFrameRecord r = paintWith(v);

        const auto *off = nodeLook(r, "quiet");
        QVERIFY(off);
        // A node that is off does not pulse at all, while one that is on but without heat still
        // moves by 0.03, as "odd" shows below.
        QCOMPARE(off->amplitude, 0.0);
        QCOMPARE(off->bodyOpacity, 0.38);
        QCOMPARE(off->highlightOpacity, 0.1);
        QCOMPARE(off->glowOpacity, 0.15);
        QCOMPARE(off->ringColor, QRgb(0xFF64748B));
        QCOMPARE(off->ringOpacity, 0.85);
        const auto *offCard = cardLook(r, "quiet");
        QCOMPARE(offCard->fillOpacity, 0.55);
        QCOMPARE(offCard->titleColor, QRgb(0x99F2F9FF));
        QCOMPARE(offCard->borderOpacity, 0.4);

        const auto *odd = nodeLook(r, "odd");
        // The status "error" has no look of its own: the ring is the green that the detail card of
        // "hot", a node without a status, has as its border.
        QCOMPARE(odd->ringColor, QRgb(0xFF22C55E));
        QCOMPARE(odd->ringOpacity, 0.85);
        QCOMPARE(cardLook(r, "odd")->dot, QRgb(0xFF4CAF50));
        // A root's ring is fainter than that of the other nodes, 0.45 against 0.85.
        QCOMPARE(nodeLook(r, "root_agents")->ringOpacity, 0.45);

        const auto *hot = nodeLook(r, "hot");
        // Heat makes the pulse both wider and faster: 15 gives 0.24, where a node without heat has
        // 0.03.
        QCOMPARE(hot->amplitude, 0.24);
        QCOMPARE(hot->speed, 2.3);
        QCOMPARE(nodeLook(r, "odd")->amplitude, 0.03);

        // The far node costs nothing: no look, no card, no sprite near it.
        QVERIFY(!nodeLook(r, "listed"));
        QVERIFY(!cardLook(r, "listed"));
        // Sprites carry no node id, so they are judged by place. The leftmost node still drawn is
        // "quiet" at x = 660, while a sprite of "listed" would lie around -201.
        for (const auto &sprite : r.glows)
            QVERIFY(sprite.at.x() > -150);
        for (const auto &sprite : r.rings)
            QVERIFY(sprite.at.x() > -150);
    }

    void cardsAtZoomPointFourShowOnlyARootTitle()
    {
        AiOpsMapView *v = view();
        emptyScene(v->state());
        const AiOpsFrameRecord r = paintWith(v, 0.4);
        const auto *root = cardLook(r, "root_result");
        QVERIFY(root);
        QVERIFY(root->titleShown);
        // Titles shrink with the zoom: 13 * 0.4 = 5.2 pixels.
        QCOMPARE(root->titleSize, 13 * 0.4);
        // The record holds the value's text even when the card does not show it. The map's unit
        // "itens" comes out in the view's language.
        QCOMPARE(root->value, QString("1.5k items"));
        QVERIFY(!root->valueShown);
        const auto *other = cardLook(r, "quiet");
        QVERIFY(!other->titleShown);
        QVERIFY(!other->valueShown);
        // At zoom 1 both show.
        const AiOpsFrameRecord near = paintWith(v, 1);
        QVERIFY(cardLook(near, "root_result")->valueShown);
        QVERIFY(cardLook(near, "quiet")->valueShown);
        QCOMPARE(cardLook(near, "quiet")->value, QString("3"));
    }

    // The sample company's tree (81 nodes in seven layers) on a full HD wall: every card's title
    // is laid out at a size that reads (6.3 pixels with nine nodes a row, 7.2 with longer rows
    // in the wide bands; 9 and more in the denser bands with their larger titles), the cards
    // of one band do not cover each other, and the tree stays within the area the top bar,
    // the timeline and the now card leave free.
    void theCardsOfAFullTreeReadOnAFullHdWall()
    {
        // One count for each entry of kLevels, in its order. They add up to 81, and with the seven
        // roots to the 88 nodes awaited below.
        const int sizes[] = {12, 10, 9, 14, 15, 12, 9};
        QByteArray nodes;
        for (std::size_t layer = 0; layer < aiopsmap::kLevels.size(); ++layer) {
            const QByteArray level(aiopsmap::kLevels[layer]);
            nodes += "{\"id\":\"root_" + level + "\",\"level\":\"" + level +
                     "\",\"kind\":\"root\",\"label\":\"" + level + "\"},";
            for (int i = 0; i < sizes[layer]; ++i) {
                const QByteArray id = level + QByteArray::number(i);
                nodes += "{\"id\":\"" + id + "\",\"level\":\"" + level + "\",\"label\":\"" + id +
                         "\",\"value\":12},";
            }
        }
        // Each node was written with a comma after it, and JSON allows none after the last.
        nodes.chop(1);
        // This has to come before view(), which loads the map from the server.
        m_map = "{\"nodes\":[" + nodes + "],\"links\":[]}";
        AiOpsMapView *v = view();
        AiOpsMapViewState *s = v->state();
        QVERIFY(kWaitFor([s] { return s->nodes.size() == 88; }));
        // The surface's size reaches the state at the next tick, which fits the tree again.
        m_clock->advance(16ms);
        m_clock->advance(16ms);
        QCOMPARE(s->viewSize, QSizeF(1920, 1080));
        QCOMPARE(s->focusIndex, -1);
        emptyScene(s);
        s->camStart = -1;
        // This paints by hand instead of through paintWith(), which would overwrite the camera
        // that the fit has just chosen, and that camera is what is measured here.
        AiOpsFrameRecord r;
        v->painter().record = &r;
        AiCanvas canvas;
        canvas.begin(QSizeF(1920, 1080));
        v->painter().paint(canvas, QSizeF(1920, 1080));
        canvas.end();
        v->painter().record = nullptr;
        QCOMPARE(int(r.cards.size()), 88);
        QHash<double, QList<QRectF>> rows;
        for (const AiOpsFrameRecord::Card &card : r.cards) {
            QVERIFY2(card.titleShown, qPrintable(card.id));
            // Only the zoom and the band's own title size can bring a title below nine pixels, so
            // this bound also limits how far the fit may zoom out.
            QVERIFY2(card.titleSize >= 9,
                     qPrintable(card.id + u' ' + QString::number(card.titleSize)));
            // The free area runs from x = 40 to 1470 and from y = 96 to 962. The 450 on the right
            // is what the now card takes at scale 1, and the 118 at the bottom is the timeline's
            // height.
            QVERIFY2(card.rect.left() >= 40 && card.rect.right() <= 1920 - 450 &&
                         card.rect.top() >= 96 && card.rect.bottom() <= 1080 - 118,
                     qPrintable(card.id));
            // Cards of one row share exactly the same top, so the plain double serves as the key.
            // Rows with different tops are not compared with each other.
            rows[card.rect.top()] << card.rect;
        }
        for (const QList<QRectF> &row : std::as_const(rows)) {
            for (qsizetype i = 0; i < row.size(); ++i) {
                // Each pair is looked at once. Cards that merely touch pass, since QRectF counts
                // shared edges as no intersection.
                for (qsizetype j = i + 1; j < row.size(); ++j)
                    QVERIFY(!row[i].intersects(row[j]));
            }
        }
    }

    // The values stand as raw JSON, so a row can give a number, a flag or, with its own quotes, a
    // text. Numbers from a thousand up are shortened, with one decimal below ten units and none
    // from there on: 1.5k, but 15k.
    void compactValues_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1234567") << "1234567"
                                 << "1.2M";
        QTest::newRow("12345678") << "12345678"
                                  << "12M";
        QTest::newRow("1500") << "1500"
                              << "1.5k";
        QTest::newRow("15000") << "15000"
                               << "15k";
        // The number of decimals is chosen before rounding: 9.999 is below ten, so it keeps one
        // decimal and rounds up to 10.0k.
        QTest::newRow("9999") << "9999"
                              << "10.0k";
        // The unit is chosen before rounding too. 999999 is still below a million, so 999.999
        // thousand becomes 1000k and not 1.0M.
        QTest::newRow("999999") << "999999"
                                << "1000k";
        // A text is kept as it stands when it is not plain digits, as with "1,234" and "3/8".
        // Plain digits are read as a number, which is why "007" loses its zeros.
        QTest::newRow("grouped text") << "\"1,234\""
                                      << "1,234";
        QTest::newRow("leading zeros") << "\"007\""
                                       << "7";
        // Negative numbers are not shortened, whatever their size.
        QTest::newRow("negative") << "-5000"
                                  << "-5000";
        QTest::newRow("fraction") << "3.25"
                                  << "3.25";
        QTest::newRow("whole double") << "12.0"
                                      << "12";
        QTest::newRow("flag") << "true"
                              << "true";
        QTest::newRow("text") << "\"3/8\""
                              << "3/8";
    }
    void compactValues()
    {
        QFETCH(QString, json);
        QFETCH(QString, shown);
        // A node's figure in its short form.
        const kjson::Value node = kjson::parse(("{\"value\": " + json + "}").toUtf8()).value();
        QCOMPARE(aiopsmap::OpsNodeRecord::fromJson(node.as_object()).valueShort, shown);
    }

    void pulsesRiseAndTheirGhostsWaitForTheTrail()
    {
        const QPointF head = AiOpsPainter::pulseHead({0, 0}, {400, 0}, 0.5);
        QCOMPARE(head.x(), 200.0);
        // y grows downwards, so a negative y means the pulse rises above the straight line between
        // its nodes, here by 15.6 at the middle of a step 400 long.
        QVERIFY(std::fabs(head.y() + 15.6) < 1e-9);

        AiOpsMapView *v = view();
        AiOpsMapViewState *s = v->state();
        emptyScene(s);
        // Without nodes and links the glow sprites in the record are those of the pulse alone, so
        // they can be counted and told by index.
        s->nodes.clear();
        s->links.clear();
        auto a = std::make_shared<AiOpsNode>();
        auto b = std::make_shared<AiOpsNode>();
        b->x = 400;
        AiOpsPulse pulse;
        pulse.path = {a, b};
        pulse.color = 0xFF38BDF8;
        pulse.size = 15;
        pulse.progress = 0.5;
        // The trail is kept in canvas pixels, not in world units: as a world point (7, 7) would be
        // drawn at (967, 547), but the ghosts below stand at (7, 7) itself.
        pulse.trail = {QPointF(5, 5), QPointF(7, 7)};
        s->pulses.push_back(pulse);
        const AiOpsFrameRecord r = paintWith(v);
        // Painting itself adds a point to the trail, so a pulse's trail grows with the frames and
        // not with the clock.
        QCOMPARE(s->pulses.front().trail.size(), 3);
        // One sprite for the head and four for the ghosts.
        QCOMPARE(r.glows.size(), std::size_t(5));
        QCOMPARE(r.glows[0].size, 1.4 * 15);
        // The trail is still too short to spread the ghosts out, so all four share one point.
        // Their opacities fall by 0.1 each: 0.5, 0.4, 0.3 and 0.2.
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(r.glows[std::size_t(k)].at, QPointF(7, 7));
            QCOMPARE(r.glows[std::size_t(k)].opacity, 0.5 - 0.1 * (k - 1));
        }
        QCOMPARE(r.batches, QStringList{"glow"});
        // The trail keeps its newest twelve points.
        for (int i = 0; i < 20; ++i)
            (void)paintWith(v);
        // Twenty more paints would make 23 points without the limit.
        QCOMPARE(s->pulses.front().trail.size(), 12);
    }

    void aBurstFadesItsRingsAndCaptionAndBatchesComeLast()
    {
        AiOpsMapView *v = view();
        AiOpsMapViewState *s = v->state();
        emptyScene(s);
        s->nodes.clear();
        s->links.clear();
        // A batch without sprites is not recorded at all, so an empty scene gives an empty list
        // and not two batches of nothing.
        QCOMPARE(paintWith(v).batches, QStringList());
        auto node = std::make_shared<AiOpsNode>();
        AiOpsBurst burst;
        burst.node = node;
        burst.color = 0xFFFBBF24;
        burst.label = QStringLiteral("✅ Report answered #1042");
        // 1.1 s is half of a burst's 2.2 s. The state's own clock stands still between the ticks,
        // so both zooms below see the same age.
        burst.born = s->_t() - 1.1;
        burst.sparks = {QPointF(100, 0), QPointF(0, -50)};
        s->bursts.push_back(burst);
        // Sizes and distances grow with the zoom while the opacities stay, because those depend on
        // the age alone.
        for (const double zoom : {1.0, 2.0}) {
            const AiOpsFrameRecord r = paintWith(v, zoom);
            QCOMPARE(r.rings.size(), std::size_t(2));
            QVERIFY(std::fabs(r.rings[0].size - 95 * zoom) < 1e-9);
            QVERIFY(std::fabs(r.rings[0].opacity - 0.425) < 0.003);
            QVERIFY(std::fabs(r.rings[1].size - 48 * zoom) < 1e-9);
            QVERIFY(std::fabs(r.rings[1].opacity - 0.3) < 0.003);
            QCOMPARE(r.captions.size(), std::size_t(1));
            QCOMPARE(r.captions[0].opacity, 1.0);
            // The caption's lower edge stands 37 world units above the node at this age: y = 503
            // at zoom 1 and 466 at zoom 2.
            QVERIFY(std::fabs(r.captions[0].bottom - (540 - 37 * zoom)) < 1e-9);
            // Sparks at about 90 % of their reach, half faded.
            const double reach = 100 / std::log(1 / 0.12) * zoom;
            QVERIFY(std::fabs(r.glows[0].at.x() - 960 - 0.9 * reach) < 0.02 * reach);
            QCOMPARE(r.glows[0].opacity, 0.5);
            QCOMPARE(r.batches, (QStringList{"glow", "ring"}));
        }
        // At 2.2 s everything has faded; the next tick drops it.
        s->bursts.front().born = s->_t() - 2.2;
        const AiOpsFrameRecord faded = paintWith(v);
        QVERIFY(faded.rings.empty());
        // At exactly 2.2 s the burst still exists and its caption is still recorded, only with
        // nothing left to see.
        QCOMPARE(faded.captions[0].opacity, 0.0);
        // Bursts are dropped by the tick and not by the painter, so the clock has to move before
        // the list is empty.
        s->bursts.front().born = s->_t() - 2.21;
        m_clock->advance(16ms);
        QVERIFY(s->bursts.empty());
    }

    void theFrameShowsTheMap()
    {
        AiOpsMapView *v = view();
        emptyScene(v->state());
        const QImage frame = v->surface()->grab().toImage();
        QCOMPARE(frame.size(), QSize(1920, 1080));
        // The background is the dark gradient; somewhere the tree glows brighter.
        const QColor corner = frame.pixelColor(2, 540);
        QVERIFY(corner.red() < 30 && corner.blue() < 60);
        int bright = 0;
        // Every fourth pixel each way is enough to find the glow. The right 470 columns are left
        // out because the now card (420 wide, 18 from the edge) would otherwise add its own bright
        // pixels.
        for (int y = 0; y < frame.height(); y += 4)
            for (int x = 0; x < frame.width() - 470; x += 4)
                bright += frame.pixelColor(x, y).lightness() > 120 ? 1 : 0;
        QVERIFY(bright > 20);
    }

    void linksStandingStillAreKeptWithTheGround_data()
    {
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("one device pixel a pixel") << qreal(1);
        QTest::newRow("two") << qreal(2);
    }

    // Links where the last frame had them come with the ground, drawn once; moved, they are
    // drawn on the frame again, and kept once they stand still: every frame is the one the
    // links drawn on the frame itself give.
    void linksStandingStillAreKeptWithTheGround()
    {
        QFETCH(qreal, dpr);
        AiOpsMapView *v = view();
        AiOpsMapViewState *s = v->state();
        // The frames are compared pixel by pixel, so nothing in them may move by itself. Pulses
        // and bursts are gone, and the manual clock is not advanced.
        emptyScene(s);
        s->camX = 0;
        s->camY = 0;
        s->zoom = 1 / dpr; // the same world on the same device pixels
        s->camStart = -1;
        // At a ratio of 2 the canvas is 960 x 540 with zoom 0.5, which again gives 1920 x 1080
        // device pixels with the world at the same scale.
        const QSizeF size(1920 / dpr, 1080 / dpr);
        AiCanvas canvas;
        const auto frame = [&] {
            canvas.begin(size, dpr);
            v->paintFrame(canvas, size);
            canvas.end();
            // The canvas is used again for the next frame, so each result is copied out in full
            // before it is painted over.
            return canvas.image().copy();
        };
        const QImage moving = frame();
        // The camera has not moved since the first frame, so the links now come with the ground.
        // The third frame, compared below, uses that ground again without drawing it.
        const QImage kept = frame();
        QCOMPARE(kept, moving);
        QCOMPARE(frame(), moving);
        // Fractions of a pixel on purpose: links kept at a rounded place would differ from those
        // drawn at the exact one.
        s->camX = 37.25;
        s->camY = -11.5;
        const QImage moved = frame();
        QVERIFY(moved != moving);
        // The first frame after the move draws the links directly, the next one takes them into
        // the ground, and the one after that reuses it. All three have to match.
        QCOMPARE(frame(), moved);
        QCOMPARE(frame(), moved);
    }

    void theOverlayLayerBlendsLikeSourceOver()
    {
        // Every alpha over every kind of ground, across a width that leaves a tail of three.
        QImage frame(35, 6, QImage::Format_ARGB32_Premultiplied);
        QImage layer(35, 6, QImage::Format_ARGB32_Premultiplied);
        // The fixed seed gives the same pixels on every run, so a difference can be found again at
        // the same place.
        AiRng rng(5);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 35; ++x) {
                // Row 0 is fully clear and row 1 fully opaque, the two ends of the range; the
                // other rows take any alpha. Row 5 also has a half clear ground, so the blend of
                // the alpha itself is covered.
                const int a = y == 0 ? 0 : y == 1 ? 255 : int(rng() * 256) % 256;
                const QColor c(int(rng() * 256) % 256, int(rng() * 256) % 256,
                               int(rng() * 256) % 256, a);
                // In this format setPixel() stores the value as it is given, so the colour has to
                // be premultiplied by hand.
                layer.setPixel(x, y, qPremultiply(c.rgba()));
                frame.setPixel(
                    x, y, qPremultiply(qRgba(int(rng() * 256) % 256, 40, 200, y == 5 ? 128 : 255)));
            }
        }
        // The copy is taken before blendOver() changes the frame. QPainter's default mode, source
        // over, then gives the values to compare with.
        QImage expected = frame.copy();
        {
            QPainter p(&expected);
            p.drawImage(QRect(1, 0, 33, 6), layer, QRect(1, 0, 33, 6));
        }
        // The rectangle covers columns 1 to 33. Columns 0 and 34 lie outside it, and as the loop
        // below checks them too, they have to come through untouched.
        AiOpsMapView::blendOver(frame, layer, QRect(1, 0, 33, 6));
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 35; ++x) {
                const QRgb a = frame.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                // A difference of one is allowed in each channel, because the two ways of blending
                // may round differently.
                QVERIFY2(std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 &&
                             std::abs(qBlue(a) - qBlue(b)) <= 1 &&
                             std::abs(qAlpha(a) - qAlpha(b)) <= 1,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
    }

    // ---- The overlays

    void scaleAndPlaces_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("nowCard");
        QTest::addColumn<double>("areaWidth");
        // The scale follows the height and stays between 0.5 and 1.6: 2160 / 1080 would be 2 and
        // gives 1.6, 400 / 1080 would be 0.37 and gives 0.5. A narrow window does not lower it.
        QTest::newRow("full hd") << QSize(1920, 1080) << 1.0 << true << 1920.0 - 450;
        QTest::newRow("4k") << QSize(3840, 2160) << 1.6 << true << 3840.0 - 450 * 1.6;
        QTest::newRow("low") << QSize(1200, 400) << 0.5 << true << 1200.0 - 225;
        // The width has two limits. Up to 900 there is no now card. From 901 to 1100 the card is
        // there but the centre keeps the full width, and only from 1101 on does the centre give up
        // 450 for it.
        QTest::newRow("900 wide") << QSize(900, 1080) << 1.0 << false << 900.0;
        QTest::newRow("901 wide") << QSize(901, 1080) << 1.0 << true << 901.0;
        QTest::newRow("1100 wide") << QSize(1100, 1080) << 1.0 << true << 1100.0;
        QTest::newRow("1101 wide") << QSize(1101, 1080) << 1.0 << true << 1101.0 - 450;
    }
    void scaleAndPlaces()
    {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        QFETCH(bool, nowCard);
        QFETCH(double, areaWidth);
        AiOpsMapView *v = view(QStringLiteral("en"), {}, size);
        v->state()->_focusLayer(2);
        v->state()->caption = QStringLiteral("🚀 News published");
        // The overlays are laid out anew on changed() and not when a frame is painted, so a test
        // that writes to the state directly has to send the signal itself.
        Q_EMIT v->state()->changed();
        const AiOpsOverlays &o = v->overlays();
        QCOMPARE(o.scale, scale);
        QCOMPARE(o.nowCard, nowCard);
        QCOMPARE(o.centerArea.width(), areaWidth);
        QVERIFY(o.layerCard);
        // The layer card and the banner are centred in the area beside the now card, not in the
        // window: at full HD that is x = 735 and not 960.
        QCOMPARE(o.layerRect.center().x(), areaWidth / 2);
        QCOMPARE(o.bannerRect.center().x(), areaWidth / 2);
        // Layers count from zero in the code and from one on the screen, so _focusLayer(2) is
        // shown as 3 of 7.
        QCOMPARE(o.layerTitle, QString("Layer 3/7 — Brain"));
        QCOMPARE(o.layerBorder, QRgb(0xFFA855F7));
        if (nowCard) {
            QCOMPARE(o.nowRect.width(), 420 * scale);
            // At 4K the card is 672 wide and ends at 3840 - 28.8 = 3811.2.
            QCOMPARE(o.nowRect.right(), size.width() - 18 * scale);
        }
        // Four event lines fit at every scale.
        QCOMPARE(o.eventRoom, 4);
        QCOMPARE(o.timelineRect.height(), 118 * scale);
    }

    void aResizeBeforeTheMapMovesNothing()
    {
        // `nodes` is a number here instead of a list, so the map does not load. The view is made
        // by hand, since view() waits for a clock that runs.
        m_map = "{\"nodes\":5}";
        auto *v = new AiOpsMapView(m_source.get(), QStringLiteral("en"), {}, m_env->window.get());
        m_owned = v;
        v->state()->log = [](const QString &) {};
        v->show();
        QVERIFY(kWaitFor([v] { return v->state()->statusText == u"…"; }));
        v->resize(1000, 700);
        QVERIFY(kSettle());
        m_clock->advance(16ms);
        // The resize and the tick must leave the camera at its starting values, for there is no
        // tree yet to fit.
        QCOMPARE(v->state()->camX, 0.0);
        QCOMPARE(v->state()->zoom, 1.0);
        QVERIFY(!v->overlays().loaded);
        QCOMPARE(v->overlays().status, QString("…"));
    }

    void theTimelineBars_data()
    {
        QTest::addColumn<QString>("live");
        QTest::addColumn<QList<double>>("heights");
        QTest::addColumn<int>("dots");
        QTest::newRow("no hist") << "{}" << QList<double>{} << 0;
        QTest::newRow("hist not a list") << "{\"hist\":{\"a\":1}}" << QList<double>{} << 0;
        QTest::newRow("all zeros") << "{\"hist\":[0,0,0]}" << QList<double>{2, 2, 2} << 0;
        // The highest entry gets 56 pixels and the others their share: 1, 2 and 4 give 14, 28 and
        // 56. A zero still gets a bar of 2 pixels, and a list of zeros only such bars, without a
        // division by its highest value.
        QTest::newRow("shorter big")
            << "{\"hist\":[1,2,4,0],\"hist_big\":[0,3]}" << QList<double>{14, 28, 56, 2} << 1;
        // Entries of `hist_big` beyond the end of `hist` have no bar to stand over and give no
        // dot.
        QTest::newRow("big everywhere")
            << "{\"hist\":[1,1],\"hist_big\":[1,1,1]}" << QList<double>{56, 56} << 2;
    }
    void theTimelineBars()
    {
        QFETCH(QString, live);
        QFETCH(QList<double>, heights);
        QFETCH(int, dots);
        AiOpsMapView *v = view();
        v->state()->liveData =
            aiopsmap::OpsLivePage::fromJson(kjson::parse(live.toUtf8()).value().as_object());
        Q_EMIT v->state()->changed();
        const AiOpsOverlays &o = v->overlays();
        QCOMPARE(int(o.bars.size()), int(heights.size()));
        for (qsizetype i = 0; i < heights.size(); ++i) {
            QCOMPARE(o.bars[std::size_t(i)].height(), heights.at(i));
            // The bars grow upwards from one line, 10 pixels above the window's lower edge.
            QCOMPARE(o.bars[std::size_t(i)].bottom(), 1080.0 - 10);
        }
        QCOMPARE(int(o.bigDots.size()), dots);
        // The dot stands over the second bar, the only one hist_big marks.
        if (dots == 1)
            QCOMPARE(o.bigDots[0].x(), o.bars[1].center().x());
    }

    void theTimelineShowsTheNewestFourEvents()
    {
        AiOpsMapView *v = view();
        AiOpsMapViewState *s = v->state();
        // The newest event is at the front of the list. Seven are put in and four lines fit, so
        // the event added at the back must not appear.
        s->recentEvents.clear();
        for (int i = 0; i < 5; ++i)
            s->recentEvents.push_back(
                aiopsmap::OpsEvent::fromJson(parsed("{'kind':'chat','t':1}")));
        s->recentEvents.push_front(aiopsmap::OpsEvent::fromJson(
            parsed("{'kind':'resolved','lbl':'#1042','t':1767157407}")));
        s->recentEvents.push_back(aiopsmap::OpsEvent::fromJson(parsed("{'kind':'xyz'}")));
        Q_EMIT s->changed();
        const AiOpsOverlays &o = v->overlays();
        QCOMPARE(int(o.eventLines.size()), 4);
        QCOMPARE(o.eventLines[0].text, QString("✅ Report answered · #1042"));
        QCOMPARE(o.eventLines[0].time, QString("14:03:27"));
        QCOMPARE(o.eventLines[0].dot, QRgb(0xFFFBBF24));
        // An event without a label shows its name alone, without the dot that would part the two.
        QCOMPARE(o.eventLines[1].text, QString("💬 AI chat"));
        // A kind without a look: the blue dot, no emoji, the kind itself.
        s->recentEvents.push_front(aiopsmap::OpsEvent::fromJson(parsed("{'kind':'xyz','lbl':''}")));
        Q_EMIT s->changed();
        QCOMPARE(v->overlays().eventLines[0].dot, QRgb(0xFF2196F3));
        // No emoji comes before the text, so it may begin with a blank; trimmed() keeps the check
        // to the kind itself.
        QCOMPARE(v->overlays().eventLines[0].text.trimmed(), QString("xyz"));
        // The event has no time, which reads as 0: midnight UTC on 1 January 1970 is 09:00 in
        // Japan.
        QCOMPARE(v->overlays().eventLines[0].time, QString("09:00:00"));
    }

    void agesAndLabels()
    {
        // Seconds are rounded before the unit is chosen, so 59.6 becomes 60 and then 1min. Minutes
        // and hours are rounded as well (90 gives 2min), and 3599 stays in minutes as 60min. A
        // time in the future gives 0s.
        const QList<std::pair<double, QString>> ages{{59, "59s"},  {90, "2min"},  {3599, "60min"},
                                                     {3600, "1h"}, {5400, "2h"},  {-30, "0s"},
                                                     {0.4, "0s"},  {59.6, "1min"}};
        for (const auto &[seconds, text] : ages)
            QCOMPARE(AiOpsMapView::ago(seconds), text);
        QCOMPARE(AiOpsMapView::cleanLabel("Claude Opus Velmar"), QString("Opus"));
        // The first word is cut only in this exact spelling and only when a blank follows, so the
        // lower case label stays whole and a longer word that begins the same way is kept. The
        // last word is cut on its own account.
        QCOMPARE(AiOpsMapView::cleanLabel("claude opus"), QString("claude opus"));
        QCOMPARE(AiOpsMapView::cleanLabel("Claude  Tamsel"), QString("Tamsel"));
        QCOMPARE(AiOpsMapView::cleanLabel("ClaudeX Velmar"), QString("ClaudeX"));
    }

    void theNowCard()
    {
        AiOpsMapView *v = view();
        AiOpsMapViewState *s = v->state();
        // Besides the usual fields this holds odd ones: a number given as text, a start in the
        // future, an entry with only a name, and a count that is no number.
        s->liveData = aiopsmap::OpsLivePage::fromJson(parsed(
            "{'state':{"
            "            'cascade':{'in_use':'tamsel','accounts':["
            "              {'engine_id':'tamsel','label':'Claude Tamsel Velmar','exhausted':true},"
            "              {'engine_id':'orlun','label':'Orlun','exhausted':true},"
            "              {'engine_id':'codex','label':'Codex'}]},"
            "            'resolver':{'working':['a'],'workers':'4','queue':3},"
            "            "
            "'ops':{'running':[{'name':'delegate_1','model':'tamsel-large','started':1767157317},"
            "                              "
            "{'name':'late','started':1767157500},{'name':'unknown'}],"
            "                   'today':9},"
            "            'velia':{'vibe_runs':2}},"
            "          'counts':{'velia':5,'ocr':'x'}}"));
        Q_EMIT s->changed();
        const AiOpsOverlays &o = v->overlays();
        QCOMPARE(int(o.chips.size()), 3);
        QCOMPARE(o.chips[0].text, QString("Tamsel"));
        // The first account is both in use and exhausted. Being in use decides its border and text
        // colour, and being exhausted adds the red tint of the fill.
        QCOMPARE(o.chips[0].border, QRgb(0xFFFBBF24));
        QCOMPARE(o.chips[0].color, QRgb(0xFFFBBF24));
        QCOMPARE(o.chips[0].fill, QRgb(0x33EF4444));
        // Exhausted but not in use: the text turns light red and the border stays plain. The third
        // account, neither of the two, has the plain text colour.
        QCOMPARE(o.chips[1].color, QRgb(0xFFFCA5A5));
        QCOMPARE(o.chips[1].border, QRgb(0x334A5A7A));
        QCOMPARE(o.chips[2].color, QRgb(0xFFCBD8F0));
        // `workers` given as the text "4" counts as 4, and the missing `today` as 0.
        QCOMPARE(o.resolver, QString("1/4 working · 3 queued · 0 today"));
        QCOMPARE(o.delegate, QString("3 running · 9 today"));
        // The first began 90 s before the fixed time, which rounds to 2min. The second begins 93 s
        // after it and the third has no start, and both show 0s. A missing model leaves its place
        // empty.
        QCOMPARE(o.running, (QStringList{"delegate_1 · tamsel-large · 2min", "late ·  · 0s",
                                         "unknown ·  · 0s"}));
        QCOMPARE(o.velia, QString("2 code running · 5 events"));
        // This comes from the map, where "quiet" is the one node that is off; the live answer set
        // above says nothing about it.
        QCOMPARE(o.offline, QString("1"));
        // Nothing running; no state at all.
        s->liveData = aiopsmap::OpsLivePage::fromJson(parsed("{'state':{'ops':{'running':[]}}}"));
        Q_EMIT s->changed();
        QVERIFY(v->overlays().noneRunning);
        QCOMPARE(v->overlays().running, QStringList{"none running right now"});
        // A list where an object belongs is read as if it were empty, so all figures fall to 0 and
        // the chips go.
        s->liveData = aiopsmap::OpsLivePage::fromJson(parsed("{'state':[1]}"));
        Q_EMIT s->changed();
        QCOMPARE(v->overlays().resolver, QString("0/0 working · 0 queued · 0 today"));
        QVERIFY(v->overlays().chips.empty());
    }

    void theDetailCard()
    {
        AiOpsMapView *en = view();
        en->state()->selected = nodeOf(en, "hot");
        Q_EMIT en->state()->changed();
        QVERIFY(en->overlays().detailCard);
        QCOMPARE(en->overlays().detailTitle, QString("Hot"));
        QCOMPARE(en->overlays().detailDesc, QString("Busy"));
        // In English the keys lose their underscores and the known ones are translated. A value
        // that is itself an object keeps its line but shows nothing after the colon.
        QCOMPARE(en->overlays().meta, (QStringList{"chat 24h: 12", "source: ", "state: online"}));
        QCOMPARE(en->overlays().detailBorder, QRgb(0xFF22C55E));
        en->state()->selected = nodeOf(en, "listed");
        Q_EMIT en->state()->changed();
        // "listed" has a list as its meta, which has no keys and so gives no lines.
        QVERIFY(en->overlays().meta.isEmpty());
        en->state()->selected = nodeOf(en, "root_result");
        Q_EMIT en->state()->changed();
        // The detail card gives the figure in full, where the card on the map shortens it to 1.5k.
        QCOMPARE(en->overlays().detailValue, QString("1500 items"));
        QCOMPARE(en->overlays().detailValueColor, QRgb(0xFFFBBF24)); // the result layer's colour
        // m_owned remembers only one widget, so the first view has to go before view() sets it to
        // the second.
        delete en;

        AiOpsMapView *pt = view(QStringLiteral("pt"));
        pt->state()->selected = nodeOf(pt, "hot");
        Q_EMIT pt->state()->changed();
        QCOMPARE(pt->overlays().detailDesc, QString("Quente"));
        // In Portuguese the key is shown as the map gives it.
        QCOMPARE(pt->overlays().meta.first(), QString("chat_24h: 12"));
        pt->state()->selected.reset();
        Q_EMIT pt->state()->changed();
        QVERIFY(!pt->overlays().detailCard);
    }

    void hostActionsMakeTheBackButtonAndPills()
    {
        AiOpsMapView *bare = view();
        QVERIFY(!bare->overlays().backButton);
        QVERIFY(bare->overlays().pills.empty());
        (void)bare->surface()->grab();
        // The surface gets its places to press while it paints, so a frame has to be grabbed
        // before they are looked up; the same holds for the view below.
        QVERIFY(bare->surface()->hitAreas().isEmpty());
        delete bare;

        int closed = 0;
        QStringList asked;
        VaduHost host;
        host.close = [&closed] { ++closed; };
        host.onLang = [&asked](const QString &code) { asked << code; };
        // The same host without callbacks gave neither button nor pills above, so it is the
        // callbacks that bring them.
        AiOpsMapView *v = view(QStringLiteral("ja"), host);
        const AiOpsOverlays &o = v->overlays();
        QVERIFY(o.backButton);
        QCOMPARE(int(o.pills.size()), 4);
        QStringList active;
        for (const auto &pill : o.pills)
            if (pill.active)
                active << pill.code;
        // The pill codes are not quite the language codes: the view's "ja" is the pill "jp".
        QCOMPARE(active, QStringList{"jp"});
        (void)v->surface()->grab();
        const int back = v->surface()->hitAreaAt(o.backRect.center());
        QVERIFY(back >= 0);
        v->surface()->press(back);
        v->surface()->press(v->surface()->hitAreaAt(o.pills[3].rect.center()));
        // The events still waiting have to run before the callbacks are counted.
        kDrainEvents();
        QCOMPARE(closed, 1);
        QCOMPARE(asked, QStringList{"tl"});
        QCOMPARE(v->overlays().liveDot, QRgb(0xFFF59E0B));
    }

    void aFailedPollGreysTheDotAndKeepsTheFigures()
    {
        AiOpsMapView *v = view();
        QCOMPARE(v->overlays().liveDot, QRgb(0xFFF59E0B));
        const QString resolver = v->overlays().resolver;
        QCOMPARE(resolver, QString("2/4 working · 3 queued · 17 today"));
        // Taken before the poll, to show later that the failed answer caused a new layout even
        // though no figure changed.
        const int rebuilds = v->rebuildCount();
        m_liveStatus = 500;
        v->state()->_pollLive();
        // A failed poll keeps the last figures and only marks them as stale, so the dot turns grey
        // while the resolver line and the bars stay.
        QVERIFY(kWaitFor([v] { return v->state()->liveData->stale; }));
        QCOMPARE(v->overlays().liveDot, QRgb(0xFF64748B));
        QCOMPARE(v->overlays().resolver, resolver);
        QCOMPARE(int(v->overlays().bars.size()), 3);
        QVERIFY(v->rebuildCount() > rebuilds);
        // Frames alone lay nothing out again.
        const int laid = v->rebuildCount();
        for (int i = 0; i < 5; ++i)
            (void)v->surface()->grab();
        // Laying out is tied to changes of the state. Were it done for each frame, these five
        // grabs would raise the count.
        QCOMPARE(v->rebuildCount(), laid);
    }

    void theMenuScreenHostsTheMap()
    {
        auto *screen = new AiScreenTvScreen(QStringLiteral("opsmap"), m_env->window.get());
        m_owned = screen;
        // The language is set before the view is looked up, since a change of language gives the
        // screen a new view, as the end of this test shows.
        screen->setLang(QStringLiteral("ja"));
        auto *map = qobject_cast<AiOpsMapView *>(screen->view());
        QVERIFY(map);
        QCOMPARE(map->lang(), QString("ja"));
        screen->resize(1280, 720);
        screen->show();
        QVERIFY(kWaitFor([map] { return map->state()->loaded; }));
        QVERIFY(map->overlays().backButton);
        const auto pills = map->overlays().pills;
        QCOMPARE(pills.size(), std::size_t(4));
        QVERIFY(pills[1].active);
        (void)map->surface()->grab();
        map->surface()->press(map->surface()->hitAreaAt(pills[0].rect.center()));
        // The first pill asks the screen for "pt", and the screen answers by building another
        // view. From here on `map` is only compared and no longer followed.
        QVERIFY(kWaitFor([screen] { return screen->lang() == u"pt"; }));
        auto *next = qobject_cast<AiOpsMapView *>(screen->view());
        QVERIFY(next);
        QVERIFY(next != map);
        QCOMPARE(next->lang(), QString("pt"));
    }
};

// The class with Q_OBJECT stands in this .cpp and not in a header, so the code moc makes for it
// has to be included below for the test to link.
QTEST_MAIN(TstAiOpsMapView)
#include "tst_ai_opsmap_view.moc"
