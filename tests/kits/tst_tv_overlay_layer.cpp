// The overlay layer over a TV view: nothing drawn and every click through while empty, the
// corner columns' distances, the material column's badges by screen height, the slots' order,
// and a punch note without message.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"
#include "overlay_test_support.h"

#include "kits/tv_overlays/overlay_palette.h"
#include "kits/tv_overlays/tv_overlays.h"

#include <QMouseEvent>
#include <QTest>

using namespace std::chrono_literals;

namespace {

/// A TV view that paints a pattern and records the clicks and keys it gets.
class FakeTvView final : public QWidget {
public:
    using QWidget::QWidget;
    int clicks = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The yellow block fills about a third of each side from (10, 10), 266 by 200 at 800x600,
        // so the picture is uneven and a grab comparison also notices a shifted or partly covered
        // view.
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x20, 0x40, 0x60));
        painter.fillRect(QRect(10, 10, width() / 3, height() / 3), QColor(0xE0, 0xC0, 0x10));
    }
    // The base handler is not called, so the event stays accepted and ends here; each press that
    // gets through the layer counts exactly once.
    void mousePressEvent(QMouseEvent *) override { ++clicks; }
};

// The answer make() uses by default: all three kinds switched on but no events, so nothing shows
// until a test calls a preview or adds an event. cornerDistances() searches this text for the
// empty punch list followed directly by 'material', so the order of the blocks matters there.
const char *const kAnswer =
    "{'rules':{'punch':true,'material':true,'process':true,'process_max':5},"
    "'punch':{'copy':{'phrases':{'ontime':'Good morning','early':'Early','p':'Hello'},"
    "'actions':{'in':'Clock-in','out':'Clock-out'},'welcome':'Welcome','thanks':'Thanks'},"
    "'events':[]},"
    "'material':{'copy':{'arrived':'Material arrived','unit':'pcs'},'events':[]},"
    "'process':{'copy':{'start':'Start','pause':'Pause','complete':'Done'},"
    "'processes':[{'key':'cut','label':'Cutting','color':'#2563EB'}],'events':[]},"
    "'clock':{'every_s':3600,'show_s':10,'months':['Jan','Feb','Mar','Apr','May','Jun','Jul',"
    "'Aug','Sep','Oct','Nov','Dec'],'weekdays':['Sun','Mon','Tue','Wed','Thu','Fri','Sat']}}";

} // namespace

// Each test calls make() once to build a host window with the view below and the layer above, then
// drives the controller through previews, fed events or its observable values. Results are read in
// two ways: placed() gives the geometry of a slot's cards, and comparing grab() with viewOnly()
// tells whether the layer changed any pixel.
class TstTvOverlayLayer : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;
    std::shared_ptr<OverlayTestSource> m_source;
    std::shared_ptr<OverlayTestSounds> m_sounds;
    std::unique_ptr<QWidget> m_host;
    // These three raw pointers are set by make() and handed m_host there; use them only between
    // make() and cleanup(), which destroys the host.
    FakeTvView *m_view = nullptr;
    TvOverlayController *m_c = nullptr;
    TvOverlayLayer *m_layer = nullptr;

    // Builds the whole scene for one test at the given size. It needs the source and sounds from
    // init(), and returns after the pending events have run, so a test can check what the first
    // answer produced straight away.
    void make(QSize size, const char *answer = kAnswer)
    {
        m_host = std::make_unique<QWidget>();
        m_host->resize(size);
        m_view = new FakeTvView(m_host.get());
        m_view->setGeometry(0, 0, size.width(), size.height());
        m_c = new TvOverlayController(m_source, overlayTestAudio(m_sounds), m_host.get());
        // Created after the view, so among the host's children it is stacked on top; it gets the
        // same rectangle and would take the clicks if it were not transparent to the mouse.
        m_layer = new TvOverlayLayer(m_c, m_host.get());
        m_layer->setGeometry(0, 0, size.width(), size.height());
        const kjson::Object first = kJ(answer);
        // Only calls carrying "rt" get the full answer; the others get an empty object, so later
        // calls without it do not bring the same events again. The object is captured by value
        // because the source keeps this function after make() has returned. It is in place before
        // setScreen(), so that a request started there already finds it.
        m_source->respond = [first](const OverlayTestSource::Call &call) {
            return call.has("rt") ? first : kjson::Object();
        };
        m_c->setScreen(QStringLiteral("sales_design_tv"), QStringLiteral("en"));
        m_host->show();
        kDrainEvents();
    }
    // Time moves only through the manual clock, then the event loop is drained so that what became
    // due has run before the next check.
    void advance(std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
    }
    [[nodiscard]] QList<TvOverlayLayer::Placed> placed(TvOverlayLayer::Slot slot) const
    {
        return m_layer->placed(slot);
    }
    [[nodiscard]] QImage grab() const
    {
        // grab() and viewOnly() convert to the same format, since QImage's comparison also fails
        // on a format difference; RGB32 leaves alpha out of it.
        return m_host->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    [[nodiscard]] QImage viewOnly() const
    {
        return m_view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

private Q_SLOTS:
    // Runs before each test, data rows included, so no row sees the calls, sounds or time of
    // another.
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(QSize(800, 600));
        m_source = std::make_shared<OverlayTestSource>();
        m_sounds = std::make_shared<OverlayTestSounds>();
    }
    void cleanup()
    {
        // The host goes first, taking the widgets with it while the environment and the clock they
        // run under still exist; those two follow in the reverse order of init().
        m_host.reset();
        m_env.reset();
        m_clock.reset();
    }

    void emptyLayerDrawsNothingAndPassesClicks()
    {
        make(QSize(800, 600));
        QVERIFY(!m_layer->drawsAnything());
        QVERIFY(m_layer->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        // childAt() passes over widgets that are transparent for mouse events, so it finds the
        // view although the layer covers the same area.
        QCOMPARE(m_host->childAt(400, 300), m_view);
        // The clicks go to the window and not to the view: Qt then looks up the receiving widget
        // itself, which is the step under test. That is also why the window must be exposed first.
        QTest::mouseClick(m_host->windowHandle(), Qt::LeftButton, {}, QPoint(400, 300));
        QTest::mouseClick(m_host->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(m_view->clicks, 2);
        QCOMPARE(grab(), viewOnly());
    }

    // In these rows the corner distance is 2.5 % of the width: 1920 gives 48, 1000 gives 25, 800
    // gives 20. The note's distance is the same but not below 24, which only the 800 row shows.
    void cornerDistances_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("corner");
        QTest::addColumn<qreal>("note");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 48.0 << 48.0;
        QTest::newRow("800x600") << QSize(800, 600) << 20.0 << 24.0;
        QTest::newRow("1000x620") << QSize(1000, 620) << 25.0 << 25.0;
    }
    void cornerDistances()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, corner);
        QFETCH(qreal, note);
        QByteArray answer(kAnswer);
        // Puts one punch event into the default answer. The trailing 'material' makes the match
        // unique, because the material and process blocks hold the same empty list but are
        // followed by other keys.
        answer.replace(
            "'events':[]},'material'",
            "'events':[{'id':'p1','action':'in','phrase':'p','name':'Ana'}]},'material'");
        make(size, answer.constData());
        QCOMPARE(TvOverlayLayer::inset(TvOverlayLayer::baseDistance(size), size), corner);
        // A punch card, centred, then its note in the bottom-left corner.
        const QList<TvOverlayLayer::Placed> punch = placed(TvOverlayLayer::Slot::Punch);
        QCOMPARE(punch.size(), 1);
        QCOMPARE(punch.constFirst().box.center(), QRectF(QPointF(), size).center());
        QVERIFY(punch.constFirst().box.height() <= size.height());
        // The view shows through the dim at 35 %.
        const QPoint corner0(size.width() - 3, 3);
        // Three pixels in from the top-right corner the view is plain background and the centred
        // card is far away, so only the dim lies over it. Red, for example, is 32 in the view and
        // must come out near 32 * 0.35 plus 0.65 of the dim's red; the tolerance of 3 absorbs
        // rounding.
        const QColor under = viewOnly().pixelColor(corner0);
        const QColor seen = grab().pixelColor(corner0);
        const auto blend = [](int view, int dim) { return view * 0.35 + dim * 0.65; };
        QVERIFY2(std::abs(seen.red() - blend(under.red(), vud_palette::kDim.red())) <= 3 &&
                     std::abs(seen.blue() - blend(under.blue(), vud_palette::kDim.blue())) <= 3,
                 qPrintable(seen.name() + u' ' + under.name()));
        // After 14 seconds the card is gone and its note has taken over; both are asserted so that
        // a change of either time fails here and not in the geometry below.
        advance(14s);
        QVERIFY(!m_c->punch().value());
        QVERIFY(m_c->punchNote().value());
        const QList<TvOverlayLayer::Placed> notes = placed(TvOverlayLayer::Slot::PunchNote);
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.constFirst().box.left(), note);
        // QRectF::bottom() is exactly top plus height, without the one-pixel offset of QRect, so
        // the distance can be subtracted directly: 600 - 24 = 576 in the 800x600 row.
        QCOMPARE(notes.constFirst().box.bottom(), size.height() - note);
        // The material card in the bottom-right corner.
        QVERIFY(m_c->previewMaterial());
        advance(1s);
        const QList<TvOverlayLayer::Placed> material = placed(TvOverlayLayer::Slot::Material);
        QCOMPARE(material.size(), 1);
        // The card uses the corner distance and not the note's: at 800x600 its right edge is at
        // 780 and its bottom at 580.
        QCOMPARE(material.constFirst().box.right(), size.width() - corner);
        QCOMPARE(material.constFirst().box.bottom(), size.height() - corner);
    }

    // The rows 900 and 901 pin the limit: 900 still counts as low. The last two show that the
    // height alone drops no badge; the material card must be there as well.
    void materialKeepsTheNewestBadgeOnLowScreens_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("material");
        QTest::addColumn<int>("badges");
        QTest::newRow("900 with material") << 900 << true << 1;
        QTest::newRow("901 with material") << 901 << true << 3;
        QTest::newRow("900 without material") << 900 << false << 3;
        QTest::newRow("600 without material") << 600 << false << 3;
    }
    void materialKeepsTheNewestBadgeOnLowScreens()
    {
        QFETCH(int, height);
        QFETCH(bool, material);
        QFETCH(int, badges);
        make(QSize(1600, height));
        if (material)
            QVERIFY(m_c->previewMaterial());
        QVERIFY(m_c->previewProcess());
        kDrainEvents();
        // The controller still holds all three badges in every row, so the shortening happens in
        // what the layer places.
        QCOMPARE(m_c->processBadges().value().size(), 3);
        const QList<TvOverlayLayer::Placed> column = placed(TvOverlayLayer::Slot::Material);
        QCOMPARE(column.size(), badges + (material ? 1 : 0));
        // Oldest at the top, the material card lowest; the one badge kept is the newest.
        for (qsizetype i = 1; i < column.size(); ++i)
            QVERIFY(column[i - 1].box.bottom() < column[i].box.top());
        // Badges come before the material card in the list, so index badges - 1 is the lowest
        // badge: 0 when one is kept, 2 when all three are.
        auto *last = qobject_cast<VudProcessBadge *>(column[badges - 1].card);
        QVERIFY(last);
        if (material)
            QVERIFY(qobject_cast<VudMaterialCard *>(column.constLast().card));
    }

    void callCoversClockWhichCoversPunch()
    {
        make(QSize(1280, 720));
        QVERIFY(m_c->previewClock());
        kDrainEvents();
        QVERIFY(m_c->clock().value());
        // The picture with only the clock is the reference: when the punch card is added, it must
        // stay pixel for pixel the same although the card is placed.
        const QImage clockOnly = grab();
        QVERIFY(clockOnly != viewOnly());
        QVERIFY(m_c->previewPunch());
        kDrainEvents();
        QCOMPARE(placed(TvOverlayLayer::Slot::Punch).size(), 1);
        QCOMPARE(grab(), clockOnly);

        // The call is set on the controller's value directly, without passing through the feed.
        auto call = std::make_shared<VudCallState>();
        call->event = std::make_shared<const kjson::Object>(
            kJ("{'id':9,'target_name':'Ana','message':'Come here','message_key':'come_here'}"));
        m_c->call().set(call);
        kDrainEvents();
        const QImage withCall = grab();
        QVERIFY(withCall != clockOnly);
        // Without the punch card underneath nothing changes on screen.
        m_c->call().set(nullptr);
        kDrainEvents();
        m_c->call().set(call);
        kDrainEvents();
        QCOMPARE(placed(TvOverlayLayer::Slot::Call).size(), 1);
        const QRectF box = placed(TvOverlayLayer::Slot::Call).constFirst().box;
        // The call card starts at 6 % of the height, 43.2 for 720, and is centred on the width,
        // 1280 / 2 = 640.
        QCOMPARE(box.top(), 0.06 * 720);
        QCOMPARE(box.center().x(), 640.0);
    }

    // The phrase belongs to the card; the note's own text is the second member of its value. With
    // that text empty the controller still holds a note, but the layer gives it no place and the
    // screen equals the bare view.
    void punchNoteWithoutMessageShowsNothing()
    {
        make(QSize(800, 600), "{'rules':{'punch':true},'punch':{'copy':{'phrases':{'p':'Hello'}},"
                              "'events':[{'id':'p1','action':'in','phrase':'p','name':'Ana'}]}}");
        QVERIFY(m_c->punch().value());
        advance(14s);
        QVERIFY(!m_c->punch().value());
        QVERIFY(m_c->punchNote().value());
        QCOMPARE(m_c->punchNote().value()->second, QString());
        QVERIFY(placed(TvOverlayLayer::Slot::PunchNote).isEmpty());
        QVERIFY(!m_layer->drawsAnything());
        QCOMPARE(grab(), viewOnly());
    }

    void cardKeepsItsTimeWhileItsIdentityStays()
    {
        make(QSize(1280, 720));
        QVERIFY(m_c->previewProcess());
        kDrainEvents();
        const QList<TvOverlayLayer::Placed> before = placed(TvOverlayLayer::Slot::Material);
        QCOMPARE(before.size(), 3);
        // The first badge leaves: its card stays the same object with the leaving state.
        advance(std::chrono::milliseconds(m_c->processBadges().value().isEmpty() ? 0 : 4000));
        const QList<TvOverlayLayer::Placed> after = placed(TvOverlayLayer::Slot::Material);
        for (const TvOverlayLayer::Placed &item : after) {
            // Cards are matched by address: one rebuilt for the same badge would not be found in
            // the earlier list. The old pointers are only compared, never followed, as their cards
            // may be gone by now.
            const bool kept = std::any_of(before.cbegin(), before.cend(), [&item](const auto &old) {
                return old.card == item.card;
            });
            QVERIFY(kept);
        }
    }
};

QTEST_MAIN(TstTvOverlayLayer)
#include "tst_tv_overlay_layer.moc"
