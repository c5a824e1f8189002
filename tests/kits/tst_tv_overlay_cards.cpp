// The overlay cards laid out and painted at screen sizes: the call card's band, texts, colours,
// sizes and motion; the clock card's page; the material card's rows; the process badge's pills;
// the punch card, badge and corner; and what each asks to repaint.
#include "../support/screen_test_env.h"
#include "overlay_test_support.h"

#include "kits/tv_overlays/tv_overlays.h"
#include "ui/theme/motion.h"

#include <QTest>

namespace {

// Wraps the parsed object in a shared pointer to const, the form in which the call state keeps its
// event.
VudEvent event(const char *json)
{
    return std::make_shared<const kjson::Object>(kJ(json));
}

/// An event of a feed block read from its JSON, as the controller keeps it.
template <class Event>
std::shared_ptr<const Event> record(const char *json)
{
    // Works for any type with a static fromJson(); the material, process and punch helpers below
    // use it, while the call card takes the raw object from event().
    return std::make_shared<const Event>(Event::fromJson(kJ(json)));
}

// The default copy has no test_badge text, which is what lets callBadge check the card's own
// fallback. The caption and progress are fixed, so tests differ only in event, queue length and
// copy.
std::shared_ptr<const VudCallState> call(const char *json, int queued = 0,
                                         const char *copy = "{'alert_title':'Help call',"
                                                            "'test_title':'Test call',"
                                                            "'queued':'queued',"
                                                            "'departments':'All departments'}")
{
    auto state = std::make_shared<VudCallState>();
    state->event = event(json);
    state->copy = kJ(copy);
    state->queued = queued;
    state->caption = QStringLiteral("Waiting for an answer");
    state->progress = 0.4;
    return state;
}

// The event and the recent list are given separately, since the card has to compare the two: see
// materialRecentAndWidth, where an entry with the event's own id is left out.
std::shared_ptr<const VudMaterialState> material(const char *json, const char *recent = "[]",
                                                 const char *copy = "{'arrived':'arrived',"
                                                                    "'purchased':'purchased'}")
{
    auto state = std::make_shared<VudMaterialState>();
    state->event = record<TvOverlayMaterial>(json);
    state->copy = TvOverlayMaterialCopy::fromJson(kJ(copy));
    // kJ() yields an object, so the bare array is put under a key "r" and taken out again. The
    // bytes are held in a named variable because constData() points into them.
    const QByteArray wrapped = QByteArray("{'r':") + recent + "}";
    for (const kjson::Object &entry : kjson::objects(kjson::at(kJ(wrapped.constData()), "r")))
        state->recent.append(TvOverlayMaterial::fromJson(entry));
    return state;
}

// With the default empty copy, texts come from the event or from the badge's fallbacks, such as
// the PREVIEW pill.
std::shared_ptr<const VudProcessBadgeState> process(const char *json, const char *copy = "{}")
{
    auto state = std::make_shared<VudProcessBadgeState>();
    state->event = record<TvOverlayProcess>(json);
    state->copy = TvOverlayProcessCopy::fromJson(kJ(copy));
    return state;
}

// The gaps matter. There is no entry for interval_start under actions, so the header falls back to
// the raw action, and no demo text, so a preview punch card shows no mark.
const char *const kPunchCopy =
    "{'actions':{'in':'Clock-in','out':'Clock-out'},'phrases':{'p':'Hello there'},"
    "'thanks':'Thanks','overtime':'Overtime noted','report':'Daily report','return':'See you'}";

// The 14 second duration is what timedBarsRepaintOnlyTheirStrip counts on when it expects no more
// repainting at 14000 ms.
std::shared_ptr<const VudPunchState> punch(const char *json, const char *copy = kPunchCopy)
{
    auto state = std::make_shared<VudPunchState>();
    state->event = record<TvOverlayPunch>(json);
    state->copy = TvOverlayPunchCopy::fromJson(kJ(copy));
    state->duration = std::chrono::milliseconds(14000);
    return state;
}

// The state returned is const; a test that needs it changed, such as the one for leaving badges,
// copies it and hands the copy to setState().
std::shared_ptr<const VudPunchBadgeState> punchBadge(const char *json, const char *copy = "{}")
{
    auto state = std::make_shared<VudPunchBadgeState>();
    state->event = record<TvOverlayPunch>(json);
    state->copy = TvOverlayPunchCopy::fromJson(kJ(copy));
    return state;
}

// Only the weekday and the leaving flag vary. The date texts are constants and are not matched to
// the weekday, so a test can ask for any weekday without choosing a real date.
std::shared_ptr<const VudClockState> clockState(int weekday, bool leaving = false)
{
    auto state = std::make_shared<VudClockState>();
    state->monthLabel = QStringLiteral("2025年5月");
    state->weekdayName = QStringLiteral("Day");
    state->dateLabel = QStringLiteral("2025年5月3日");
    state->time = QStringLiteral("09:41");
    state->day = 3;
    state->weekday = weekday;
    state->leaving = leaving;
    return state;
}

// Samples one pixel in three along both axes, which is quick on a full HD image but can miss a
// mark thinner than three pixels. Any alpha above zero counts, so a card in the middle of a fade
// is also seen as painted.
bool anyOpaque(const QImage &image)
{
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixelColor(x, y).alpha() > 0)
                return true;
    return false;
}

} // namespace

// Most tests build a state with a helper above, lay the card out for a given screen and read back
// what it worked out. Times are passed in as milliseconds, so motion is checked at exact instants
// without waiting.
class TstTvOverlayCards : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that each test gets a fresh environment and cleanup() can decide when the
    // old one goes.
    std::unique_ptr<KScreenTestEnv> m_env;

private Q_SLOTS:
    // Qt Test calls this before each test and again for each data row, so rows do not share an
    // environment.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(800, 600)); }
    void cleanup()
    {
        // The order matters: pending work is settled while the environment still exists, and only
        // then is the environment destroyed.
        QVERIFY(kSettle());
        // The motion factor is global and several tests set it to 1. It goes back to 0 here so
        // that the next test starts with motion off, which the first half of callBellAndFlash
        // requires.
        KMotion::setFactor(0);
        m_env.reset();
    }

    // ---- Call card

    void callTime_data()
    {
        // The time is cut out of the text, not parsed as a date. With a space, the five characters
        // after it are shown; without one, the last five, so the form with a T gives 07:33, its
        // minutes and seconds. A text shorter than five stays as it is.
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date and time") << "2024-05-01 09:07:33"
                                       << "09:07";
        QTest::newRow("hours and minutes") << "09:07"
                                           << "09:07";
        QTest::newRow("no space") << "2024-05-01T09:07:33"
                                  << "07:33";
        QTest::newRow("short") << "9:07"
                               << "9:07";
        QTest::newRow("empty") << ""
                               << "";
    }
    void callTime()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, shown);
        QCOMPARE(VudCallCard::timeOf(createdAt), shown);
    }

    void callBadge_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("queued");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("badge");
        // The target type alone makes a call a test: it switches the title to test_title and
        // brings up the badge, here with the fallback TEST.
        QTest::newRow("test call, empty test_badge")
            << QByteArray("{'target_type':'broadcast_test'}") << 0 << "Test call"
            << "TEST";
        QTest::newRow("none queued") << QByteArray("{}") << 0 << "Help call"
                                     << "";
        // The number is the count of waiting calls and the word comes from the copy, so 3 gives
        // "+3 queued"; with 0 the badge is empty, not "+0".
        QTest::newRow("three queued") << QByteArray("{}") << 3 << "Help call"
                                      << "+3 queued";
    }
    void callBadge()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, queued);
        QFETCH(QString, title);
        QFETCH(QString, badge);
        VudCallCard card(call(json.constData(), queued));
        card.layout(QSizeF(1920, 1080));
        QCOMPARE(card.title(), title);
        QCOMPARE(card.badge(), badge);
    }

    void callColours_data()
    {
        // Covers the forms a colour may arrive in. Leading hashes are optional and two are
        // accepted, but what remains must be six hex digits: "12345" and "GHIJKL" both give the
        // fallback #DC2626.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("lower with #") << "#1a2b3c" << QColor("#1A2B3C");
        QTest::newRow("upper without") << "1A2B3C" << QColor("#1A2B3C");
        QTest::newRow("five digits") << "12345" << QColor("#DC2626");
        QTest::newRow("letters") << "GHIJKL" << QColor("#DC2626");
        QTest::newRow("two hashes") << "##1a2b3c" << QColor("#1A2B3C");
        QTest::newRow("empty") << "" << QColor("#DC2626");
    }
    void callColours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        // A static function, so no card or layout is needed to check it.
        QCOMPARE(VudCallCard::hex(text), colour);
    }

    // Three calls cover the fallbacks. Without a source colour the code tag and the place take two
    // different defaults. A department call with no department name uses the copy's text for all
    // departments.
    void callPlaceTagAndTarget()
    {
        VudCallCard dark(call("{'source_code':'B2','target_type':'department'}"));
        dark.layout(QSizeF(1920, 1080));
        QCOMPARE(dark.codeTagColor(), QColor("#0F172A"));
        QCOMPARE(dark.placeColor(), QColor("#DC2626"));
        QCOMPARE(dark.departmentLine(), QString("All departments"));
        // QCOMPARE wants the same type on both sides, so the expected icon is wrapped in an
        // optional as well.
        QCOMPARE(dark.targetIcon(), std::optional(VaduIcon{0xF0C0}));
        VudCallCard coloured(call("{'source_code':'B2','source_color':'0f766e',"
                                  "'target_name':'Ana','target_department':'Welding'}"));
        coloured.layout(QSizeF(1920, 1080));
        QCOMPARE(coloured.codeTagColor(), QColor("#0F766E"));
        QCOMPARE(coloured.departmentLine(), QString("Welding"));
        // A call to a named person has no target icon; the optional is empty instead of holding a
        // blank icon.
        QVERIFY(!coloured.targetIcon());
        VudCallCard test(call("{'target_type':'broadcast_test'}"));
        test.layout(QSizeF(1920, 1080));
        QCOMPARE(test.targetIcon(), std::optional(VaduIcon{0xF26C}));
    }

    // Tone and icon are settled separately. In the first call the key picks the tone while the
    // event's own icon name picks the icon. In the second there is no icon name, so deliver_water
    // supplies both, through the drink tone.
    void callMessageTone()
    {
        VudCallCard card(call("{'message':'Please come','message_key':'quality',"
                              "'message_icon':'fa-mug-saucer'}"));
        card.layout(QSizeF(1920, 1080));
        QCOMPARE(card.messageTone().name, QString("quality"));
        QCOMPARE(card.messageIcon(), VaduIcon{0xF7B6});
        VudCallCard plain(call("{'message':'Water','message_key':'deliver_water'}"));
        plain.layout(QSizeF(1920, 1080));
        QCOMPARE(plain.messageIcon(), VaduIcon{0xF7B6});
        QCOMPARE(plain.messageTone().name, QString("drink"));
    }

    // The expected limits fit 0.94 x height - 14: for 720 that is 676.8 - 14 = 662.8, and for 250
    // it is 235 - 14 = 221. The width is 900 where it fits, and otherwise the screen less 28, so
    // 800 gives 772.
    void callSizes_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("limit");
        QTest::newRow("1280 x 720") << QSizeF(1280, 720) << true << 900.0 << 662.8;
        QTest::newRow("800 x 250") << QSizeF(800, 250) << true << 772.0 << 221.0;
        QTest::newRow("1920 x 1080") << QSizeF(1920, 1080) << false << 900.0 << 1001.2;
        QTest::newRow("1367 x 860") << QSizeF(1367, 860) << true << 900.0 << 794.4;
    }
    void callSizes()
    {
        QFETCH(QSizeF, screen);
        QFETCH(bool, compact);
        QFETCH(double, width);
        QFETCH(double, limit);
        VudCallCard card(call("{'target_name':'Ana Lima','source_name':'Cutting bay 2',"
                              "'source_place':'Building B','message':'Need help with the saw',"
                              "'requester_name':'Bruno','created_at':'2024-05-01 09:07:33'}"));
        card.layout(screen);
        QCOMPARE(card.compact(), compact);
        QCOMPARE(card.cardWidth(), width);
        // The limit comes from floating point products, so it is compared with a small tolerance
        // and not bit for bit.
        QVERIFY(qAbs(card.maxHeight() - limit) < 1e-9);
        // The content height depends on the fonts of the machine, so either branch may run.
        // Content over the limit must be scaled down until the card fits; content within it must
        // stay at exactly 1 and never be enlarged.
        if (card.contentHeight() > limit) {
            QVERIFY(card.scale() < 1);
            QVERIFY(card.size().height() <= limit + 1e-6);
        } else {
            QCOMPARE(card.scale(), 1.0);
        }
        // Painted at 5000 ms so that the card is well past its entrance.
        QVERIFY(anyOpaque(paintCard(card, screen, 5000)));
    }

    void callPhotosTakeTheHeadersOnlyOnTheWorkspace()
    {
        // call() returns a pointer to const, so the state is copied into a mutable one before the
        // headers are added.
        auto state = std::make_shared<VudCallState>(
            *call("{'target_photo_url':'https://acme.brisel.test/p/1.jpg',"
                  "'source_photo_url':'https://maps.example/place.jpg',"
                  "'requester_photo_url':'http://acme.brisel.test/p/2.jpg'}"));
        state->headers = {{QStringLiteral("Authorization"), QStringLiteral("Bearer T")}};
        VudCallCard card(state);
        card.layout(QSizeF(1920, 1080));
        // Only the target photo gets the authorization header. The place photo is on another host,
        // and the requester's is on the same host but over plain http, so both go out without it.
        // A change that compares hosts alone would send the header unencrypted.
        QCOMPARE(card.targetPhoto()->headers().size(), 1);
        // Each photo has its own decode width, 128, 480 and 96, so a large original is not kept in
        // memory at full size for a small picture.
        QCOMPARE(card.targetPhoto()->decodeWidth(), 128);
        QVERIFY(card.placePhoto()->headers().isEmpty());
        QCOMPARE(card.placePhoto()->decodeWidth(), 480);
        QVERIFY(card.requesterPhoto()->headers().isEmpty());
        QCOMPARE(card.requesterPhoto()->decodeWidth(), 96);
    }

    void callBellAndFlash()
    {
        VudCallCard urgent(call("{'message_key':'urgent'}"));
        urgent.layout(QSizeF(1920, 1080));
        // Motion off (reduced): the bell never turns and nothing flashes; only the band would
        // repaint, and at rest nothing does.
        for (qint64 ms : {0, 1300, 1400, 550, 10'000}) {
            // QCOMPARE on doubles is a relative comparison, so against 0.0 it accepts nothing but
            // zero itself.
            QCOMPARE(urgent.bellAngle(ms), 0.0);
            QCOMPARE(urgent.flashOpacity(ms), 0.0);
        }
        QVERIFY(urgent.motionRects(5000).isEmpty());
        // From here on motion runs. The card was built and laid out with motion off, so it has to
        // consult the factor when asked and not just once at construction.
        KMotion::setFactor(1);
        // The bell repeats every 1800 ms. It rests up to 1260, which is 70% of the cycle, then
        // swings to -12 degrees at 1368 (76%) and to 12 at 1476 (82%). Adding 1800 to 1368 gives
        // -12 again.
        QCOMPARE(VudCallCard::bellAngleAt(0), 0.0);
        QCOMPARE(VudCallCard::bellAngleAt(1260), 0.0);
        QCOMPARE(VudCallCard::bellAngleAt(1368), -12.0);
        QCOMPARE(VudCallCard::bellAngleAt(1476), 12.0);
        QCOMPARE(VudCallCard::bellAngleAt(1800 + 1368), -12.0);
        // The band's clock ticks every 100 ms; the flash peaks mid-cycle at 0.18.
        QVERIFY(qAbs(urgent.flashOpacity(550) - 0.18 * std::sin(M_PI * 500 / 1100)) < 1e-9);
        // 550 ms falls in the tick that began at 500, and sin(pi x 500 / 1100) is about 0.990, so
        // the opacity is about 0.178, just under the peak.
        QVERIFY(urgent.flashOpacity(550) > 0.17);
        // 1100 ms is one whole cycle, where the flash starts again from nothing.
        QCOMPARE(urgent.flashOpacity(1100), 0.0);
        // Another message key at the same instant gives no flash, so the flash belongs to the
        // urgent key and not to calls in general.
        VudCallCard calm(call("{'message_key':'come_here'}"));
        calm.layout(QSizeF(1920, 1080));
        QCOMPARE(calm.flashOpacity(550), 0.0);
        // Ringing repaints the band alone.
        const QList<QRectF> rects = calm.motionRects(5000);
        // One rectangle equal to the band keeps the rest of the card, photos and text included,
        // out of the repaint while the bell rings.
        QCOMPARE(rects.size(), 1);
        QCOMPARE(rects.constFirst(), calm.bandRect());
    }

    // ---- Clock card

    void clockColours_data()
    {
        // Weekdays count from 0 for Sunday to 6 for Saturday. Those two have their own colours and
        // the row for 3 stands for the days between.
        QTest::addColumn<int>("weekday");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("sunday") << 0 << QColor("#DC2626");
        QTest::newRow("saturday") << 6 << QColor("#2563EB");
        QTest::newRow("wednesday") << 3 << QColor("#0F172A");
    }
    void clockColours()
    {
        QFETCH(int, weekday);
        QFETCH(QColor, colour);
        VudClockCard card(clockState(weekday));
        card.layout(QSizeF(1920, 1080));
        QCOMPARE(card.weekdayColor(), colour);
    }

    void clockSizes_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<double>("page");
        QTest::addColumn<double>("day");
        QTest::addColumn<double>("time");
        // The page width fits the smaller of 0.58 x height and 0.36 x width: 1080 gives 626.4 on
        // the wide screen, while 800 gives 288 on the narrow one. The day and time heights follow
        // the screen height alone, at 0.3 and 0.25 of 1080, so they are equal in both rows.
        QTest::newRow("1920 x 1080") << QSizeF(1920, 1080) << 626.4 << 324.0 << 270.0;
        QTest::newRow("800 x 1080") << QSizeF(800, 1080) << 288.0 << 324.0 << 270.0;
    }
    void clockSizes()
    {
        QFETCH(QSizeF, screen);
        QFETCH(double, page);
        QFETCH(double, day);
        QFETCH(double, time);
        VudClockCard card(clockState(3));
        card.layout(screen);
        QVERIFY(qAbs(card.pageWidth() - page) < 1e-9);
        QVERIFY(qAbs(card.dayHeight() - day) < 1e-9);
        QVERIFY(qAbs(card.timeHeight() - time) < 1e-9);
        // Unlike the other cards, the clock covers the whole screen, so its size is the screen's.
        QCOMPARE(card.size(), screen);
    }

    void clockFades()
    {
        KMotion::setFactor(1);
        VudClockCard card(clockState(3));
        card.layout(QSizeF(960, 540));
        // The fade in lasts 450 ms and is halfway at 225. Once it is over the card has nothing to
        // repaint by itself, as the empty list at 5000 shows.
        QCOMPARE(card.opacity(0), 0.0);
        QCOMPARE(card.opacity(225), 0.5);
        QCOMPARE(card.opacity(450), 1.0);
        QVERIFY(card.motionRects(5000).isEmpty());
        // The second argument is the moment of the change. The fade out is measured from there, so
        // 5000 + 225 is halfway and 5000 + 450 is the end.
        card.setState(clockState(3, true), 5000);
        QCOMPARE(card.opacity(5225), 0.5);
        QCOMPARE(card.opacity(5450), 0.0);
        // A state already leaving at creation stays invisible.
        VudClockCard late(clockState(3, true));
        QCOMPARE(late.opacity(0), 0.0);
        QCOMPARE(late.opacity(2000), 0.0);
        // This card was never laid out by the test; paintCard() is given the screen size instead.
        QVERIFY(!anyOpaque(paintCard(late, QSizeF(960, 540), 2000)));
        // The same card that leaves at 5000 is painted here for 2000, before its fade out begins,
        // so it must still show. This also proves that the blank image above is due to the state
        // and not to the painting helper.
        QVERIFY(anyOpaque(paintCard(card, QSizeF(960, 540), 2000)));
    }

    // ---- Material card

    void materialKinds_data()
    {
        // An empty title counts as no title and gives way to the copy's text for the kind. A kind
        // that is not known, such as x, takes the colour and icon of purchased but keeps its own
        // title.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("icon");
        QTest::newRow("purchased, no title") << QByteArray("{'kind':'purchased','title':''}")
                                             << "purchased" << QColor("#FFC861") << 0xF07A;
        QTest::newRow("arrived") << QByteArray("{'kind':'arrived'}") << "arrived"
                                 << QColor("#67EDC6") << 0xF0D1;
        QTest::newRow("own title") << QByteArray("{'kind':'x','title':'Steel in'}") << "Steel in"
                                   << QColor("#FFC861") << 0xF07A;
    }
    void materialKinds()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, title);
        QFETCH(QColor, colour);
        QFETCH(int, icon);
        VudMaterialCard card(material(json.constData()));
        card.layout(QSizeF(1920, 1080));
        QCOMPARE(card.title(), title);
        QCOMPARE(card.kindColor(), colour);
        // The code point is cast to int to match the column's type, since QCOMPARE does not
        // compare mixed types.
        QCOMPARE(int(card.kindIcon().codepoint), icon);
    }

    void materialTable_data()
    {
        // The order number decides the first row: the title is added after it with a space, and a
        // title without a number makes no row at all. A numeric 1234 is shown as text.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("os and title")
            << QByteArray("{'os':1234,'os_title':'Frame'}") << QStringList{"O.S.=1234 Frame"};
        QTest::newRow("os alone") << QByteArray("{'os':1234,'os_title':''}")
                                  << QStringList{"O.S.=1234"};
        QTest::newRow("title without os")
            << QByteArray("{'os':'','os_title':'Frame'}") << QStringList{};
        QTest::newRow("nothing") << QByteArray("{}") << QStringList{};
        // The helper's copy names no labels for the purchase order and the supplier, so these rows
        // keep their values and have an empty label before the equals sign.
        QTest::newRow("all three") << QByteArray("{'os':'77','po':'PO-1','supplier':'Chubu Steel'}")
                                   << QStringList{"O.S.=77", "=PO-1", "=Chubu Steel"};
    }
    void materialTable()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, rows);
        VudMaterialCard card(material(json.constData()));
        card.layout(QSizeF(1920, 1080));
        QStringList got;
        // Each pair is flattened to label=value, so an error in the label, the value or the order
        // shows in a single comparison.
        for (const auto &[label, value] : card.tableRows())
            got << label + "=" + value;
        QCOMPARE(got, rows);
    }

    void materialRecentAndWidth_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<double>("width");
        // The event has the number 2 as its id and the second entry the string "2"; they count as
        // the same, so the entry is skipped. Of the four left, 1, 3, 4 and 5, a tall screen shows
        // three and one of 620 shows two.
        QTest::newRow("tall") << QSizeF(1920, 1080) << QStringList{"1", "3", "4"} << 520.0;
        QTest::newRow("620 high") << QSizeF(1000, 620) << QStringList{"1", "3"} << 440.0;
    }
    void materialRecentAndWidth()
    {
        QFETCH(QSizeF, screen);
        QFETCH(QStringList, ids);
        QFETCH(double, width);
        VudMaterialCard card(
            material("{'id':2,'kind':'arrived','item':'SS400','qty':'3','requester':'Ana'}",
                     "[{'id':1,'time':'09:00','item':'Bolt'},{'id':'2','item':'Same'},"
                     "{'id':3,'item':'Nut','qty':'5','os':'12'},{'id':4},{'id':5}]"));
        card.layout(screen);
        QCOMPARE(card.recentIds(), ids);
        QCOMPARE(card.size().width(), width);
        // 620 itself counts as a low screen: the comparison includes the limit, and the smaller
        // avatar goes with the shorter list.
        QCOMPARE(card.requesterAvatar(), screen.height() <= 620 ? 32.0 : 40.0);
        QVERIFY(anyOpaque(paintCard(card, screen, 1000)));
    }

    // Checks the three stages of a timed card: it repaints whole while entering, then only its
    // bar, then nothing once the time is up.
    void timedBarsRepaintOnlyTheirStrip()
    {
        KMotion::setFactor(1);
        VudMaterialCard card(material("{'kind':'arrived','item':'SS400'}"));
        card.layout(QSizeF(1920, 1080));
        QCOMPARE(card.motionRects(100).size(), 1); // entering: the whole card
        QCOMPARE(card.motionRects(100).constFirst().size().width() >= card.size().width(), true);
        const QList<QRectF> bar = card.motionRects(2000);
        // The bar's full rectangle is expected, whatever part of it is filled at that moment.
        QCOMPARE(bar, QList<QRectF>{card.barRect()});
        // The strip's area is held to 1% of a full HD screen, about 20,736 of 2,073,600 pixels,
        // which bounds the cost of each frame while the bar runs.
        const double share = bar.constFirst().width() * bar.constFirst().height() / (1920.0 * 1080);
        QVERIFY(share <= 0.01);
        QVERIFY(card.motionRects(9000).isEmpty());
        VudPunchCard punchCard(punch("{'action':'in','phrase':'p'}"));
        punchCard.layout(QSizeF(1920, 1080));
        QCOMPARE(punchCard.motionRects(5000), QList<QRectF>{punchCard.barRect()});
        // The end is exclusive: at exactly 14000 ms, the duration set by punch(), the bar has
        // already stopped asking for repaints.
        QVERIFY(punchCard.motionRects(14'000).isEmpty());
    }

    // ---- Process badge

    void processActions_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("icon");
        // A missing action and an unknown one look the same, so the badge always has a colour and
        // an icon to draw in these cases.
        QTest::newRow("no action") << QByteArray("{}") << QColor("#2563EB") << 0xF04B;
        QTest::newRow("pause") << QByteArray("{'action':'pause'}") << QColor("#D97706") << 0xF04C;
        QTest::newRow("complete") << QByteArray("{'action':'complete'}") << QColor("#16A34A")
                                  << 0xF00C;
        QTest::newRow("other") << QByteArray("{'action':'x'}") << QColor("#2563EB") << 0xF04B;
    }
    void processActions()
    {
        QFETCH(QByteArray, json);
        QFETCH(QColor, colour);
        QFETCH(int, icon);
        VudProcessBadge badge(process(json.constData()));
        badge.layout(QSizeF(1920, 1080));
        QCOMPARE(badge.actionColor(), colour);
        QCOMPARE(int(badge.actionIcon().codepoint), icon);
    }

    void processColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        // Stricter than the call card's reader: one leading hash is dropped, so "##22C55E" falls
        // back to #475569 here, whereas two hashes are accepted there. The two functions cannot
        // simply be swapped.
        QTest::newRow("green") << "#22C55E" << QColor("#22C55E");
        QTest::newRow("no hash") << "22c55e" << QColor("#22C55E");
        QTest::newRow("two hashes") << "##22C55E" << QColor("#475569");
        QTest::newRow("five digits") << "22C55" << QColor("#475569");
        QTest::newRow("empty") << "" << QColor("#475569");
    }
    void processColours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(VudProcessBadge::hex(text), colour);
    }

    void processIconsAndWidths_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("icon");
        QTest::addColumn<double>("screenWidth");
        QTest::addColumn<double>("width");
        // The widths fit 0.31 x screen width held between 300 and 400: 1200 gives 372, 800 would
        // give 248 and is raised to 300, and 1920 would give 595.2 and is lowered to 400.
        QTest::newRow("resolved") << QByteArray("{'process_icon':'fa-solid fa-truck'}") << 0xF0D1
                                  << 800.0 << 300.0;
        // A name that does not resolve and a missing name end in the same fallback icon, whereas a
        // name with a style class in front, as in the row above, does resolve.
        QTest::newRow("unresolved")
            << QByteArray("{'process_icon':'fa-nothing-here'}") << 0xF013 << 1920.0 << 400.0;
        QTest::newRow("empty") << QByteArray("{}") << 0xF013 << 1200.0 << 372.0;
    }
    void processIconsAndWidths()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, icon);
        QFETCH(double, screenWidth);
        QFETCH(double, width);
        VudProcessBadge badge(process(json.constData()));
        badge.layout(QSizeF(screenWidth, 1080));
        QCOMPARE(int(badge.processIcon().codepoint), icon);
        QVERIFY(qAbs(badge.size().width() - width) < 1e-9);
    }

    // The two labels share the badge, and only the process label may give way: it ends in an
    // ellipsis while the action stays complete on one line.
    void aLongProcessLabelIsCutButNotTheAction()
    {
        VudProcessBadge badge(process("{'action':'complete','action_label':'Completed',"
                                      "'process_label':'Cutting, bending and welding of the "
                                      "main frame beams for the warehouse extension',"
                                      "'name':'Ana Lima','time':'09:41','demo':true}"));
        badge.layout(QSizeF(1920, 1080));
        QVERIFY(badge.processLabel().cut);
        // value(0) gives an empty string when there are no lines, so a label without text fails
        // the check instead of reading past the end of the list.
        QVERIFY(badge.processLabel().lines.value(0).endsWith(QChar(0x2026)));
        QVERIFY(!badge.actionLabel().cut);
        QCOMPARE(badge.actionLabel().lines, QStringList{"Completed"});
        QCOMPARE(badge.previewPill(), QString("PREVIEW"));
        QVERIFY(anyOpaque(paintCard(badge, QSizeF(1920, 1080), 1000)));
    }

    // ---- Punch views

    void punchChips_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("header");
        // The phrase key does more than choose the greeting: out_overtime adds the overtime chip
        // between the thanks and the report.
        QTest::newRow("out, overtime")
            << QByteArray("{'action':'out','phrase':'out_overtime'}")
            << QStringList{"Thanks", "Overtime noted", "Daily report"} << "Clock-out";
        QTest::newRow("out") << QByteArray("{'action':'out','phrase':'p'}")
                             << QStringList{"Thanks", "Daily report"} << "Clock-out";
        QTest::newRow("in") << QByteArray("{'action':'in','phrase':'p'}") << QStringList{"Clock-in"}
                            << "Clock-in";
        // An action without a text in the copy still names itself in the header, but it makes no
        // chip.
        QTest::newRow("unnamed action")
            << QByteArray("{'action':'interval_start'}") << QStringList{} << "interval_start";
    }
    void punchChips()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, chips);
        QFETCH(QString, header);
        VudPunchCard card(punch(json.constData()));
        card.layout(QSizeF(1920, 1080));
        QCOMPARE(card.chips(), chips);
        QCOMPARE(card.headerText(), header);
        // Empty texts make no chip.
        VudPunchCard bare(punch(json.constData(), "{'thanks':'','report':''}"));
        // This copy has no actions either, so the clock-in row, whose only chip is the action's
        // own text, ends up without chips as well.
        bare.layout(QSizeF(1920, 1080));
        QVERIFY(bare.chips().isEmpty());
    }

    void punchSizes_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("avatar");
        QTest::addColumn<double>("name");
        QTest::addColumn<int>("lines");
        // The sizes follow the width up to a cap. The card takes 0.84 of it, up to 860, and the
        // name 0.035, so 800 gives 672 and 28, while 1920 stops at 860 and 52. The narrowest
        // screen here is not compact and the lowest one is, so width alone does not decide that.
        QTest::newRow("1920 x 1080") << QSizeF(1920, 1080) << false << 860.0 << 145.0 << 52.0 << 6;
        QTest::newRow("1024 x 600") << QSizeF(1024, 600) << true << 860.16 << 72.0 << 35.84 << 4;
        QTest::newRow("800 x 900") << QSizeF(800, 900) << false << 672.0 << 88.0 << 28.0 << 6;
    }
    void punchSizes()
    {
        QFETCH(QSizeF, screen);
        QFETCH(bool, compact);
        QFETCH(double, width);
        QFETCH(double, avatar);
        QFETCH(double, name);
        QFETCH(int, lines);
        // Twelve copies of a 52-character sentence make 624 characters, enough to overflow even
        // the six-line limit, so the line count and the cut mark can both be checked exactly.
        const QByteArray longPhrase =
            "{'actions':{'in':'Clock-in'},'phrases':{'p':'" +
            QByteArray("Good morning and welcome back to the factory floor. ").repeated(12) + "'}}";
        VudPunchCard card(
            punch("{'action':'in','phrase':'p','name':'Ana Lima','location':'Nagoya'}",
                  longPhrase.constData()));
        card.layout(screen);
        QCOMPARE(card.compact(), compact);
        // The 1024 row holds the uncapped 0.84 x 1024 = 860.16; the cap of 860 is applied here.
        QVERIFY(qAbs(card.size().width() - std::min(width, 860.0)) < 1e-9);
        QVERIFY(qAbs(card.avatarSize() - avatar) < 1e-9);
        QVERIFY(qAbs(card.nameSize() - name) < 1e-9);
        QCOMPARE(card.phraseMaxLines(), lines);
        QCOMPARE(card.phrase().lines.size(), lines);
        QVERIFY(card.phrase().cut);
        QVERIFY(anyOpaque(paintCard(card, screen, 2000)));
    }

    void punchBadgeStripAndPreview()
    {
        // Leaving and arriving have different strip colours. The pill depends on the demo flag:
        // without it there is none, with it the copy's text is used, or PREVIEW when the copy has
        // none.
        VudPunchBadge out(punchBadge("{'action':'out','name':'Ana'}"));
        out.layout(QSizeF(1920, 1080));
        QCOMPARE(out.stripColor(), QColor("#A4B8FF"));
        QCOMPARE(out.demoPill(), QString());
        VudPunchBadge in(punchBadge("{'action':'in','name':'Ana','demo':true}"));
        in.layout(QSizeF(1920, 1080));
        QCOMPARE(in.stripColor(), QColor("#67EDC6"));
        QCOMPARE(in.demoPill(), QString("PREVIEW"));
        QVERIFY(in.size().width() <= 360);
        VudPunchBadge named(punchBadge("{'action':'in','demo':true}", "{'demo':'Demo'}"));
        named.layout(QSizeF(1920, 1080));
        QCOMPARE(named.demoPill(), QString("Demo"));
        VudPunchBadge narrow(
            punchBadge("{'action':'in','name':'A very long name indeed for a badge'}"));
        // On a small screen the badge turns compact, and a long name must not push it past 240, as
        // against 360 on the large one.
        narrow.layout(QSizeF(600, 400));
        QVERIFY(narrow.compact());
        QVERIFY(narrow.size().width() <= 240 + 1e-9);
        // A preview card without a "demo" text shows no mark.
        VudPunchCard card(punch("{'action':'in','demo':true}"));
        card.layout(QSizeF(1920, 1080));
        QCOMPARE(card.demoMark(), QString());
        QVERIFY(anyOpaque(paintCard(in, QSizeF(1920, 1080), 1000)));
    }

    // Follows a badge through its life: moving at 100 ms, at rest by 1000, moving again after it
    // is told to leave, and gone 250 ms later.
    void leavingBadgesFadeOut()
    {
        KMotion::setFactor(1);
        auto state = punchBadge("{'action':'in','name':'Ana'}");
        VudPunchBadge badge(state);
        badge.layout(QSizeF(1920, 1080));
        QVERIFY(!badge.motionRects(100).isEmpty());
        QVERIFY(badge.motionRects(1000).isEmpty());
        // The badge still holds the first state, so the flag is set on a copy; changing a shared
        // state in place would give setState() no difference between old and new.
        auto leaving = std::make_shared<VudPunchBadgeState>(*state);
        leaving->leaving = true;
        badge.setState(leaving, 2000);
        QVERIFY(!badge.motionRects(2100).isEmpty());
        QVERIFY(badge.motionRects(2250).isEmpty());
        // At the end of the fade nothing may be left on the image, since the badge no longer asks
        // for a repaint that could clear it.
        QVERIFY(!anyOpaque(paintCard(badge, QSizeF(1920, 1080), 2250)));
    }

    void theCornerNote()
    {
        VudPunchCorner corner(QStringLiteral("Ana Lima"), QStringLiteral("Thanks for today!"));
        // The corner takes its texts directly, without a state, and is not laid out here first;
        // its size is read only after paintCard() has been given the screen.
        const QImage image = paintCard(corner, QSizeF(1920, 1080), 1000);
        QVERIFY(corner.size().width() <= 390);
        // Samples one pixel in from the left edge at half height, where the coloured strip runs.
        // The exact colour also shows that the note is fully opaque by 1000 ms.
        QCOMPARE(image.pixelColor(1, image.height() / 2), QColor("#67EDC6"));
        // 200 letters without a space offer no word break, so this checks that the width limit
        // holds for text that cannot wrap between words.
        VudPunchCorner narrow(QStringLiteral("Ana"), QString(200, u'x'));
        narrow.layout(QSizeF(400, 600));
        QVERIFY(narrow.size().width() <= 280 + 1e-9);
    }
};

// Unlike the page test's main, this one starts a GUI application, which text layout and font
// handling in the cards depend on.
QTEST_MAIN(TstTvOverlayCards)
#include "tst_tv_overlay_cards.moc"
