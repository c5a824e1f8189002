// The groups board: its rules (page and urgent timings, elapsed texts, variants, clock texts,
// KPI colours), the layout that measures cards and cuts pages, the cards as built from card
// maps, and the board on its canvas with the manual clock (page turns, the urgent notice, the
// elapsed ticker, the layout kept per map object).
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"

#include "kits/tv_boards/groups_board.h"
#include "kits/tv_boards/groups_logic.h"
#include "kits/tv_boards/groups_parts.h"
#include "kits/tv_boards/model/board_texts.h"
#include "kits/tv_boards/picture_layer.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_frame/tv_frame.h"

#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGraphicsWidget>
#include <QPointer>
#include <QTest>

#include <ctime>

using namespace std::chrono_literals;

namespace tvg = tvb::groups;

namespace {

/// 2025-03-05 05:07:09 UTC: 14:07:09 on a Wednesday in Japan.
constexpr qint64 kBase = 1741151229000;

// The text has to be valid JSON with an object at its top: the parse result is used without a
// check. The object is returned by value, so a caller may add to it, as `workedHours` does with
// its start time.
kjson::Object obj(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

/// Whether an item under a shown one shows: not hidden itself, or the content of a layer that
/// paints it from its picture.
bool shows(const QGraphicsItem *item)
{
    // Asks about the single step from the item to its parent, not about the whole chain. The
    // walkers below start at a root and stop at the first item that does not show, so hidden
    // ancestors under that root are covered by the descent, and cards that are in no scene can be
    // searched too.
    if (item->isVisibleTo(item->parentItem()))
        return true;
    QGraphicsItem *parent = item->parentItem();
    // A parent that is no graphics object, or one of another type, gives a null layer and the item
    // counts as hidden. Without this exception the texts of a kept page would vanish from every
    // search, because a kept layer paints its content from a picture while the content item itself
    // is hidden.
    const auto *layer =
        parent ? qobject_cast<tvb::PictureLayer *>(parent->toGraphicsObject()) : nullptr;
    return layer && layer->kept() && layer->content() == item;
}

/// Every text drawn under a shown item, in scene order (hidden items and theirs left out).
QStringList textsOf(QGraphicsItem *root)
{
    QStringList found;
    // Held in a std::function because the lambda calls itself, and a plain lambda has no name to
    // call inside its own body.
    const std::function<void(QGraphicsItem *)> walk = [&](QGraphicsItem *item) {
        if (!shows(item))
            return;
        if (auto *object = item->toGraphicsObject()) {
            // The lines of a wrapped text come back as one entry joined by line breaks, so a test
            // that looks for an exact text finds it only when it fits on one line. Two entries
            // therefore mean two separate text items, which `calendarWeekdays` relies on.
            if (auto *txt = qobject_cast<tvb::Txt *>(object))
                found.append(txt->lines().join(QLatin1Char('\n')));
            else if (auto *live = qobject_cast<tvg::LiveText *>(object))
                found.append(live->text());
        }
        // Children are walked for items of any type, so a text nested in plain boxes or groups is
        // still found.
        for (QGraphicsItem *child : item->childItems())
            walk(child);
    };
    walk(root);
    return found;
}

/// The shown items under a shown `root` with an object name.
QList<QGraphicsObject *> named(QGraphicsItem *root, const QString &name)
{
    QList<QGraphicsObject *> found;
    const std::function<void(QGraphicsItem *)> walk = [&](QGraphicsItem *item) {
        if (!shows(item))
            return;
        // The root itself is tested as well, so a search may return the item it started from. The
        // search goes on below a match, which means nested items with the same name are all
        // returned.
        if (QGraphicsObject *object = item->toGraphicsObject();
            object && object->objectName() == name)
            found.append(object);
        for (QGraphicsItem *child : item->childItems())
            walk(child);
    };
    walk(root);
    return found;
}

/// The view's pixels over an item's box (and `margin` device pixels round it).
QImage grabOf(QGraphicsView *view, const QGraphicsItem *item, int margin = 0)
{
    // The scene box is mapped through the view's transform into whole device pixels, so the same
    // call works at any scale. Grabbing renders the viewport, and that paint is what makes a layer
    // create its picture: the picture counts checked further down depend on when these grabs
    // happen.
    const QRect box = view->mapFromScene(item->sceneBoundingRect())
                          .boundingRect()
                          .adjusted(-margin, -margin, margin, margin);
    return view->viewport()->grab(box).toImage();
}

/// How two pictures differ: "" when they hold the same pixels.
QString imageDiff(const QImage &a, const QImage &b)
{
    // Sizes are settled first because the loops below take their bounds from one picture and read
    // the other with them.
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    // Both are brought to one format so that equal colours compare as equal values whatever format
    // the grabs came in.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    int most = 0;
    QPoint first;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            if (p == q)
                continue;
            // The first difference in reading order is kept as a place to start looking. With the
            // count and the largest channel difference it tells a slight antialiasing shift (many
            // pixels, small values) from missing content (large values).
            if (count++ == 0)
                first = {col, row};
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    if (count == 0)
        return {};
    return QStringLiteral("%1 pixels differ, by up to %2, the first at %3,%4")
        .arg(count)
        .arg(most)
        .arg(first.x())
        .arg(first.y());
}

// A macro and not a function, so that a failure is reported at the line that compares and leaves
// the test method there. The do/while makes it a single statement, and the difference is computed
// once and reused as the message.
#define QCOMPARE_IMAGES(a, b)                                                                      \
    do {                                                                                           \
        const QString diff = imageDiff((a), (b));                                                  \
        QVERIFY2(diff.isEmpty(), qPrintable(diff));                                                \
    } while (false)

/// Whether every rect lies inside one of `allowed`.
bool inside(const QList<QRectF> &rects, const QList<QRectF> &allowed)
{
    // Each rect has to fit whole into one allowed rect; one that spans two neighbours fails even
    // if both together cover it. An empty list passes, which is why the callers first check that
    // something was repainted at all.
    return std::all_of(rects.begin(), rects.end(), [&](const QRectF &rect) {
        return std::any_of(allowed.begin(), allowed.end(),
                           [&](const QRectF &a) { return a.contains(rect); });
    });
}

/// A group of `cards` cards of the given JSON (an object text).
kjson::Object group(int cards, const char *card = "{\"title\":\"t\"}", bool compact = false,
                    const char *more = "")
{
    // The same card is repeated, and `count` always equals the number of cards. A non-empty `more`
    // asks for one further tile after them, so a group with no cards but a `more` text still has
    // something to lay out, as `moreTile` shows.
    kjson::Array list;
    for (int i = 0; i < cards; ++i)
        list.push_back(obj(card));
    return kjson::Object{
        {"name", "G"}, {"count", cards}, {"cards", list}, {"compact", compact}, {"more", more}};
}

} // namespace

// Each test gets a fresh clock, window and epoch from init(). Tests of rules, layout and single
// cards call the functions directly; the board tests go through make() for a placed board and
// through pass() to move time, so no test waits for real time.
class TstTvGroups : public QObject {
    Q_OBJECT

private:
    // Read by the clock function that init() installs, so it has to exist for as long as that
    // function is installed.
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;

    // Builds a board from the map, puts it on the test window and lets the queued events run
    // before the flush, so that the caller sees a board that is laid out. The map is shared, not
    // copied: passing the same pointer to setContext() later counts as an unchanged answer.
    GroupsBoard *make(std::shared_ptr<const kjson::Object> map)
    {
        TvBoardContext context;
        context.data = std::move(map);
        auto *board = new GroupsBoard(context);
        m_env->place(board);
        kDrainEvents();
        board->flush();
        return board;
    }
    // Moves the manual clock, then delivers the events this caused, then flushes the board. Every
    // step in time goes through here, so the checks after it see the result of timers that fell
    // due within `by`, the end included: 3999 ms and then 1 ms reach a 4000 ms timer.
    void pass(GroupsBoard *board, std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
        board->flush();
    }
    // Makes a new shared object each time it is called. The board compares maps by object, so
    // share(*map) gives equal content that still counts as a changed answer.
    static std::shared_ptr<const kjson::Object> share(kjson::Object map)
    {
        return std::make_shared<const kjson::Object>(std::move(map));
    }
    /// A staff board of `groups` groups of `cards` cards each.
    static kjson::Object staffMap(int groups, int cards, kjson::Object extra = {})
    {
        kjson::Array list;
        for (int g = 0; g < groups; ++g)
            list.push_back(group(cards, "{\"name\":\"Ana\",\"entry\":\"08:00\"}"));
        kjson::Object map{{"kind", "groups"}, {"variant", "staff"}, {"groups", list}};
        // Extra entries are written last and replace a default with the same key, so a test can
        // override the variant or the groups as well as add keys such as `page_ms`.
        for (const auto &entry : extra)
            map[entry.key()] = entry.value();
        return map;
    }
    tvg::CardEnv env(const tvg::Variant &variant, const char *labels = "{}")
    {
        tvg::CardEnv e;
        // Only the address is stored, so the variant passed in must outlive the cards built from
        // this environment. The tests keep it in a named local for that reason; a temporary would
        // leave a dangling pointer.
        e.variant = &variant;
        const kjson::Value texts = obj(labels);
        e.labels = tvb::boardTexts(&texts);
        // All cards of a test share this one epoch, so setting it moves their running texts at
        // once, without a board or a timer.
        e.epoch = m_epoch;
        return e;
    }
    // Created in init() with the test window as its parent, which is why it is a plain pointer and
    // is not deleted here.
    tvg::Epoch *m_epoch = nullptr;

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        // The wall time is the fixed base plus the manual clock's reading, so dates, elapsed texts
        // and timers advance together and by the same amount. The function reads the member at
        // each call and needs it to be set.
        tvb::setClock([this] { return kBase + m_clock->now().count(); });
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
        m_epoch = new tvg::Epoch(m_env->window.get());
        // The epoch counts seconds while the base is in milliseconds: 1741151229000 becomes
        // 1741151229.
        m_epoch->set(kBase / 1000);
        // The failures are kept by the class and not by an avatar object, so they would otherwise
        // carry over from one test to the next and make results depend on the order of tests.
        tvb::Avatar::forgetFailures();
    }
    void cleanup()
    {
        // The order matters: the window and its boards go first, while the clock they use still
        // exists. The epoch pointer is cleared as its owner is gone, and the clock function is
        // removed before the manual clock it reads.
        m_env.reset();
        m_epoch = nullptr;
        tvb::setClock({});
        m_clock.reset();
    }

    // ---- rules

    void pagePeriods_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<qint64>("period");
        // The LL suffix is needed: row values must have exactly the type of their column, and a
        // plain int would be refused for a qint64 one. The rows pin the range 4000 to 120000: 1000
        // is raised, 500000 is lowered, while absent, zero, negative or unreadable values take
        // 11000 instead of the lower bound.
        QTest::newRow("absent") << QByteArray("{}") << 11000LL;
        QTest::newRow("zero") << QByteArray("{\"page_ms\":0}") << 11000LL;
        QTest::newRow("negative") << QByteArray("{\"page_ms\":-1}") << 11000LL;
        QTest::newRow("below") << QByteArray("{\"page_ms\":1000}") << 4000LL;
        QTest::newRow("above") << QByteArray("{\"page_ms\":500000}") << 120000LL;
        // Digits in a string are read as a number, while a word falls back to the default.
        QTest::newRow("text") << QByteArray("{\"page_ms\":\"9000\"}") << 9000LL;
        QTest::newRow("unreadable") << QByteArray("{\"page_ms\":\"soon\"}") << 11000LL;
    }
    void pagePeriods()
    {
        QFETCH(QByteArray, map);
        QFETCH(qint64, period);
        QCOMPARE(tvg::pageMs(kjson::parse(map)->as_object()), period);
    }

    void urgentTimings_data()
    {
        QTest::addColumn<QByteArray>("urgent");
        QTest::addColumn<qint64>("display");
        QTest::addColumn<qint64>("interval");
        // The interval is held at 10000 at least, and at 1000 more than the display time: 8000
        // shown with an interval of 8500 gives 10000, and a display of 700000 is cut to 600000,
        // which pushes the interval to 601000. The notice is thus always gone for a while before
        // it returns.
        QTest::newRow("zeros") << QByteArray("{\"display_ms\":0,\"interval_ms\":0}") << 5000LL
                               << 10000LL;
        QTest::newRow("close") << QByteArray("{\"display_ms\":8000,\"interval_ms\":8500}") << 8000LL
                               << 10000LL;
        QTest::newRow("long") << QByteArray("{\"display_ms\":700000}") << 600000LL << 601000LL;
        QTest::newRow("sample") << QByteArray("{\"display_ms\":8000,\"interval_ms\":60000}")
                                << 8000LL << 60000LL;
    }
    void urgentTimings()
    {
        QFETCH(QByteArray, urgent);
        QFETCH(qint64, display);
        QFETCH(qint64, interval);
        const tvg::UrgentTiming t = tvg::urgentTiming(kjson::parse(urgent)->as_object());
        QCOMPARE(t.display, display);
        QCOMPARE(t.interval, interval);
    }

    // The texts are computed here while the rows are built, so the test itself only compares two
    // strings.
    void elapsedTexts_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        const qint64 now = 1'000'000;
        // Service minutes round to the nearest: 89 s is 1.48 and gives 1, 90 s is 1.5 and gives 2,
        // and 3570 s is 59.5, which becomes 60 and is written as a full hour without minutes.
        QTest::newRow("89 s") << tvg::svcMinutes(tvg::serviceMinutes(now, now - 89)) << "1 min";
        QTest::newRow("90 s") << tvg::svcMinutes(tvg::serviceMinutes(now, now - 90)) << "2 min";
        QTest::newRow("3570 s") << tvg::svcMinutes(tvg::serviceMinutes(now, now - 3570)) << "1h";
        // A start in the future, as from a clock that runs ahead, counts as zero and not as a
        // negative time.
        QTest::newRow("future") << tvg::svcMinutes(tvg::serviceMinutes(now, now + 600)) << "0 min";
        QTest::newRow("65 min") << tvg::svcMinutes(65) << "1h05";
        QTest::newRow("45 min") << tvg::svcMinutes(45) << "45 min";
        QTest::newRow("120 min") << tvg::svcMinutes(120) << "2h";
        // Worked time rounds down, unlike service time: 3599 s add 59 whole minutes to the base of
        // 300, and 359 is 5h59; one second more adds the 60th and gives 6h00. A future start adds
        // nothing and leaves the base.
        QTest::newRow("worked 3599") << tvg::workedText(now, now - 3599, 300) << "5h59";
        QTest::newRow("worked 3600") << tvg::workedText(now, now - 3600, 300) << "6h00";
        QTest::newRow("worked future") << tvg::workedText(now, now + 60, 300) << "5h00";
        QTest::newRow("hm 425") << tvg::hm(425) << "7h05";
        QTest::newRow("hm negative") << tvg::hm(-5) << "0h00";
    }
    void elapsedTexts()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }

    void variants_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<int>("card");
        QTest::addColumn<double>("rem");
        QTest::addColumn<double>("header");
        QTest::addColumn<double>("footer");
        QTest::addColumn<bool>("elapsed");
        const int site = int(tvg::Card::Site);
        QTest::newRow("garage") << QByteArray("{\"variant\":\"garage\"}") << site << 17.0 << 80.0
                                << 30.0 << false;
        QTest::newRow("none") << QByteArray("{}") << site << 17.0 << 80.0 << 30.0 << false;
        // The font size is ignored outside the rudazo variant: 30 is given here and the unit stays
        // 17.
        QTest::newRow("staff font_px") << QByteArray("{\"variant\":\"staff\",\"font_px\":30}")
                                       << int(tvg::Card::Staff) << 17.0 << 80.0 << 30.0 << true;
        QTest::newRow("calendar") << QByteArray("{\"variant\":\"calendar\"}")
                                  << int(tvg::Card::Calendar) << 17.0 << 80.0 << 40.0 << false;
        // Without a usable font size the header is a fixed 76. The formula used for the row with
        // 19 would give 75.82 for the default unit of 17, so the two ways are told apart here.
        QTest::newRow("rudazo 0") << QByteArray("{\"variant\":\"rudazo\",\"font_px\":0}") << site
                                  << 17.0 << 76.0 << 30.0 << false;
        QTest::newRow("rudazo -3") << QByteArray("{\"variant\":\"rudazo\",\"font_px\":-3}") << site
                                   << 17.0 << 76.0 << 30.0 << false;
        // 2·19·0.95 + 16 + 0.7·19·1.2 + 0.6·19·1.2 + 1 = 82.74
        QTest::newRow("rudazo 19") << QByteArray("{\"variant\":\"rudazo\",\"font_px\":19}") << site
                                   << 19.0 << 82.74 << 30.0 << false;
        // The size is capped at 120, and the header follows the capped value: 228 + 17 + 187.2 =
        // 432.2. The 17 is the 16 and the 1 of the row above, and 1.56 is (0.7 + 0.6) · 1.2.
        QTest::newRow("rudazo huge")
            << QByteArray("{\"variant\":\"rudazo\",\"font_px\":1e9}") << site << 120.0
            << 2 * 120 * 0.95 + 17 + 1.56 * 120 << 30.0 << false;
    }
    void variants()
    {
        QFETCH(QByteArray, map);
        QFETCH(int, card);
        QFETCH(double, rem);
        QFETCH(double, header);
        QFETCH(double, footer);
        QFETCH(bool, elapsed);
        const tvg::Variant v = tvg::variantOf(kjson::parse(map)->as_object());
        QCOMPARE(int(v.card), card);
        QCOMPARE(v.rem, rem);
        // The header is a sum of products in floating point, so it is compared with a tolerance
        // and not by its exact bits.
        QVERIFY(qAbs(v.header() - header) < 1e-9);
        QCOMPARE(v.footer, footer);
        QCOMPARE(v.elapsed, elapsed);
    }

    void clockAndColours()
    {
        // Japan time is written as a UTC date nine hours ahead: 05:07:09 becomes 14:07:09. The
        // clock functions format the date they are given, so the machine's zone plays no part in
        // these four checks.
        const QDateTime jst = QDateTime::fromMSecsSinceEpoch(kBase + 9 * 3'600'000LL, Qt::UTC);
        const tvg::Variant services = tvg::variantOf(obj("{\"variant\":\"services\"}"));
        const tvg::Variant staff = tvg::variantOf(obj("{\"variant\":\"staff\"}"));
        QCOMPARE(tvg::clockTime(services, jst), QString("14:07"));
        QCOMPARE(tvg::clockDate(services, jst), QString::fromUtf8("WED · 05 MAR 2025"));
        QCOMPARE(tvg::clockTime(staff, jst), QString("14:07:09"));
        QCOMPARE(tvg::clockDate(staff, jst), QString("2025/03/05"));
        // Japan time whatever the machine's zone.
        const QByteArray zone = qgetenv("TZ");
        // With this zone the instant reads 00:07 on the same day, so a line made from local time
        // would show 00:07 and not 14:07. tzset() makes the C library take up the changed
        // variable, here and again after it is put back.
        qputenv("TZ", "America/New_York");
        tzset();
        QCOMPARE(
            tvg::updatedLine(QStringLiteral("Atualizado"), QDateTime::fromMSecsSinceEpoch(kBase)),
            QString("Atualizado: 2025/03/05 14:07"));
        // An unset variable has to be told from an empty one: qgetenv() returns a null array for
        // it, and setting the variable to empty text would leave another state than the one found.
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();

        // Five digits are no colour, so the neutral pair is used, which has two different colours.
        // A valid value works without its hash sign and with spaces round it, and then serves for
        // both members of the pair.
        QCOMPARE(tvg::kpiColors(QStringLiteral("#12345")),
                 std::make_pair(QColor(0x94, 0xA3, 0xB8), QColor(0x0F, 0x17, 0x2A)));
        QCOMPARE(tvg::kpiColors(QStringLiteral(" 16A34A ")),
                 std::make_pair(QColor(0x16, 0xA3, 0x4A), QColor(0x16, 0xA3, 0x4A)));
    }

    // ---- layout

    void columns()
    {
        const tvg::Variant staff = tvg::variantOf(obj("{\"variant\":\"staff\"}"));
        const tvg::Variant rudazo = tvg::variantOf(obj("{\"variant\":\"rudazo\"}"));
        const QList<tvg::Group> groups =
            tvg::groupsOf(kjson::Object{{"groups", kjson::Array{group(6), group(9, "{}", true)}}});
        // Five columns of 241.8 with four gaps of 6 take 1233 of the 1256, so six cards make two
        // rows. The compact group keeps its tiles at 144 or wider: nine in one row would need 9 ·
        // 144 + 8 · 5 = 1336, so its nine cards take two rows of 48 as well.
        const tvg::Layout layout = tvg::compute(staff, groups, {1256, 2000});
        QCOMPARE(layout.cols.first(), 5);
        QVERIFY(qAbs(layout.widths.first() - 241.8) < 1e-9);
        QCOMPARE(layout.heights.first().size(), 2);
        QVERIFY(layout.widths[1] >= 144);
        QCOMPARE(layout.heights[1], QList<qreal>({48, 48}));
        QCOMPARE(tvg::tileGap(staff, true), 5.0);
        QCOMPARE(tvg::tileGap(staff, false), 6.0);
        QCOMPARE(tvg::tileGap(rudazo, true), 7.0);
        QCOMPARE(layout.pages.size(), 1);
    }

    void pages_data()
    {
        QTest::addColumn<QList<int>>("cards");
        QTest::addColumn<double>("height");
        QTest::addColumn<QList<QList<int>>>("pages"); // group, from, to per slice
        // One column of 120-high cards (tiles 122): a group of two takes 40.36 + 122 + 6 + 122.
        QTest::newRow("over by 0.5 stays")
            << QList<int>{2} << 289.865 << QList<QList<int>>{{0, 0, 2}};
        QTest::newRow("over by 0.6 opens a page")
            << QList<int>{2} << 289.76 << QList<QList<int>>{{0, 0, 1}, {0, 1, 2}};
        // One group takes 40.36 + 122 = 162.36, and two take at least 324.72, more than 300. The
        // second group fits no row on the first page, so its heading goes over with it and is not
        // left alone at the bottom.
        QTest::newRow("a group that does not start moves whole")
            << QList<int>{1, 1} << 300.0 << QList<QList<int>>{{0, 0, 1}, {1, 0, 1}};
        // A row that is higher than the whole body still gets a page of its own, so the cutting
        // ends and no card is dropped.
        QTest::newRow("rows taller than the body stand alone")
            << QList<int>{2} << 100.0 << QList<QList<int>>{{0, 0, 1}, {0, 1, 2}};
        QTest::newRow("groups without tiles") << QList<int>{0, 0} << 300.0 << QList<QList<int>>{};
    }
    void pages()
    {
        QFETCH(QList<int>, cards);
        QFETCH(double, height);
        QFETCH(QList<QList<int>>, pages);
        const tvg::Variant other = tvg::variantOf(obj("{\"variant\":\"garage\"}"));
        kjson::Array list;
        for (int n : cards)
            list.push_back(group(n));
        // A width of 200 leaves room for one column, so here a row is a card and the slice bounds
        // can be read as card numbers, with `to` one past the last.
        const tvg::Layout layout =
            tvg::compute(other, tvg::groupsOf(kjson::Object{{"groups", list}}), {200, height});
        QCOMPARE(layout.cols.first(), 1);
        QList<QList<int>> got;
        for (const QList<tvg::Slice> &page : layout.pages) {
            // In all these rows a page holds one slice, or none when no group has a tile.
            QCOMPARE(page.size(), pages.isEmpty() ? 0 : 1);
            for (const tvg::Slice &s : page)
                got.append({s.group, s.from, s.to});
        }
        QCOMPARE(got, pages);
        // Even with nothing to show there is one page, an empty one, so a page index of 0 is valid
        // for any layout.
        QCOMPARE(layout.pages.size(), std::max<qsizetype>(1, pages.size()));
    }

    void moreTile()
    {
        const tvg::Variant staff = tvg::variantOf(obj("{\"variant\":\"staff\"}"));
        const tvg::Layout layout = tvg::compute(
            staff,
            tvg::groupsOf(kjson::Object{{"groups", kjson::Array{group(0, "{}", false, "+4")}}}),
            {1256, 600});
        QCOMPARE(layout.heights.first(), QList<qreal>({48}));
        // The slice runs from 0 to 1 though the group has no cards: the tile for the remaining
        // ones is counted as a tile like the others and takes part in the cutting of pages.
        QCOMPARE(layout.pages.first(), QList<tvg::Slice>({tvg::Slice{0, 0, 1}}));
    }

    void estimates()
    {
        const tvg::Variant meeting = tvg::variantOf(obj("{\"variant\":\"meeting\"}"));
        const kjson::Object alone = obj("{\"title\":\"Review\",\"time\":\"10:00\"}");
        kjson::Object withOne = alone;
        withOne["people"] = kjson::Array{obj("{\"initials\":\"A\"}")};
        // Estimates are compared as differences, so that the test pins what one part adds (49 for
        // a row of people) without repeating the height of the rest of the card.
        QVERIFY(qAbs(tvg::cardH0(meeting, tvb::GroupsCard::fromJson(withOne), 240) -
                     tvg::cardH0(meeting, tvb::GroupsCard::fromJson(alone), 240) - 49) < 1e-9);

        const tvg::Variant staff = tvg::variantOf(obj("{\"variant\":\"staff\"}"));
        const kjson::Object act = obj("{\"tone\":\"doing\",\"title\":\"Weld\"}");
        const kjson::Object off{{"off", true}, {"acts", kjson::Array{act, act, act}}};
        // The three activities of a person who is off add nothing: the estimate is 18.36 + 66 =
        // 84.36 with or without them.
        QVERIFY(qAbs(tvg::cardH0(staff, tvb::GroupsCard::fromJson(off), 240) -
                     (0.9 * 17 * 1.2 + 66)) < 1e-9);
        const kjson::Object bare = obj("{\"name\":\"Ana\"}");
        const kjson::Object busy{{"acts", kjson::Array{act, act}}, {"place", "Dock 3"}};
        QVERIFY(qAbs(tvg::cardH0(staff, tvb::GroupsCard::fromJson(busy), 240) -
                     tvg::cardH0(staff, tvb::GroupsCard::fromJson(bare), 240) - 74) < 1e-9);

        const tvg::Variant other = tvg::variantOf(obj("{\"variant\":\"garage\"}"));
        // The garage variant does not measure its cards: the same card with people that grew the
        // meeting estimate gets the fixed 120, which `pages` builds on.
        QCOMPARE(tvg::cardH0(other, tvb::GroupsCard::fromJson(withOne), 240), 120.0);
    }

    // ---- cards

    void siteCards_data()
    {
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        // Counts arrive as loose JSON: 3.9 is cut to 3 and not rounded, and the text "7" is read
        // as a number. The steps are listed, so their empty text stays away, while the boxes have
        // a count but no list and show theirs.
        QTest::newRow("numbers as chips")
            << QByteArray("{\"steps\":[1,2],\"step_count\":3.9,\"box_count\":\"7\"}")
            << QStringList{"1", "2", "3", "7", "No boxes"} << QStringList{"No steps"};
        // A value of the wrong type is treated as no steps at all, and its text does not reach the
        // card.
        QTest::newRow("steps as text")
            << QByteArray("{\"steps\":\"x\"}") << QStringList{"No steps"} << QStringList{"x"};
    }
    void siteCards()
    {
        QFETCH(QByteArray, card);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        const tvg::Variant rudazo = tvg::variantOf(obj("{\"variant\":\"rudazo\"}"));
        // The card is in no scene and has no parent, so the test owns it and its children go with
        // it at the end.
        std::unique_ptr<V2Item> item(tvg::card(
            env(rudazo, "{\"steps_empty\":\"No steps\",\"boxes_empty\":\"No boxes\"}"),
            tvb::GroupsCard::fromJson(kjson::parse(card)->as_object()), false, {260, 300}));
        const QStringList texts = textsOf(item.get());
        for (const QString &text : shown)
            QVERIFY2(texts.contains(text), qPrintable(text));
        for (const QString &text : absent)
            QVERIFY2(!texts.contains(text), qPrintable(text));
    }

    void statusTones()
    {
        QCOMPARE(tvg::siteStatusTone(QStringLiteral("closed")).fill, QColor(0xDC, 0xFC, 0xE7));
        // Status words are matched by exact case, and anything unknown, the empty text included,
        // gets the neutral tone. An unknown activity likewise looks like a done one.
        QCOMPARE(tvg::siteStatusTone(QStringLiteral("CLOSED")).fill, QColor(0xF1, 0xF5, 0xF9));
        QCOMPARE(tvg::siteStatusTone(QString()).fill, QColor(0xF1, 0xF5, 0xF9));
        QCOMPARE(tvg::actTone(QStringLiteral("nope")).fill, tvg::actTone("done").fill);
    }

    // Every word of a site's status and of an activity, with its fill, text and border.
    void toneWords_data()
    {
        QTest::addColumn<bool>("site");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QRgb>("fill");
        QTest::addColumn<QRgb>("text");
        QTest::addColumn<QRgb>("border");
        const auto row = [](const char *name, bool site, const char *word, QRgb fill, QRgb text,
                            QRgb border) {
            QTest::newRow(name) << site << QString::fromLatin1(word) << fill << text << border;
        };
        row("site open", true, "open", 0xFFDBEAFE, 0xFF1E40AF, 0xFFBFDBFE);
        row("site reserved", true, "reserved", 0xFFFEF3C7, 0xFF92400E, 0xFFFDE68A);
        row("site closed", true, "closed", 0xFFDCFCE7, 0xFF166534, 0xFFBBF7D0);
        // A word is looked up in its own table: "doing" is a tone for activities and unknown as a
        // site status. The rows "danger" and "success" check the same for words that no activity
        // has.
        row("site other", true, "doing", 0xFFF1F5F9, 0xFF475569, 0xFFE2E8F0);
        row("act doing", false, "doing", 0xFFDCFCE7, 0xFF166534, 0xFFBBF7D0);
        row("act idle", false, "idle", 0xFFFEF3C7, 0xFF92400E, 0xFFFDE68A);
        row("act open", false, "open", 0xFFFFEDD5, 0xFF9A3412, 0xFFFED7AA);
        row("act zangyo", false, "zangyo", 0xFFFEE2E2, 0xFFB91C1C, 0xFFFECACA);
        row("act exec", false, "exec", 0xFFEEF2FF, 0xFF4338CA, 0xFFE0E7FF);
        row("act danger", false, "danger", 0xFFF1F5F9, 0xFF475569, 0xFFE2E8F0);
        row("act success", false, "success", 0xFFF1F5F9, 0xFF475569, 0xFFE2E8F0);
    }
    void toneWords()
    {
        QFETCH(bool, site);
        QFETCH(QString, word);
        QFETCH(QRgb, fill);
        QFETCH(QRgb, text);
        QFETCH(QRgb, border);
        const tvg::ToneSet tone = site ? tvg::siteStatusTone(word) : tvg::actTone(word);
        // The row colours carry their alpha in the top byte, so they are converted with
        // fromRgba(), which keeps it.
        QCOMPARE(tone.fill, QColor::fromRgba(fill));
        QCOMPARE(tone.text, QColor::fromRgba(text));
        QCOMPARE(tone.border, QColor::fromRgba(border));
    }

    void serviceCards_data()
    {
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<bool>("live");
        // A start of zero or below means not started, the same as an absent one; the card then
        // shows its waiting text in place of the running time. Taken as a real time, zero would
        // show an elapsed time of decades.
        QTest::newRow("zero") << QByteArray("{\"started_ts\":0,\"waiting\":\"Waiting\"}") << false;
        QTest::newRow("absent") << QByteArray("{\"waiting\":\"Waiting\"}") << false;
        QTest::newRow("negative") << QByteArray("{\"started_ts\":-5,\"waiting\":\"Waiting\"}")
                                  << false;
        // 1741149429 lies 1800 s before the test's epoch, hence the 30 min expected below.
        QTest::newRow("started") << QByteArray("{\"started_ts\":1741149429}") << true;
    }
    void serviceCards()
    {
        QFETCH(QByteArray, card);
        QFETCH(bool, live);
        const tvg::Variant services = tvg::variantOf(obj("{\"variant\":\"services\"}"));
        std::unique_ptr<V2Item> item(
            tvg::card(env(services), tvb::GroupsCard::fromJson(kjson::parse(card)->as_object()),
                      false, {240, 160}));
        const QList<QGraphicsObject *> elapsed = named(item.get(), "groups-elapsed");
        QCOMPARE(elapsed.size(), live ? 1 : 0);
        QCOMPARE(textsOf(item.get()).contains("Waiting"), !live);
        if (live) {
            auto *text = qobject_cast<tvg::LiveText *>(elapsed.first());
            QCOMPARE(text->text(), QString("30 min"));
            // Moving the shared epoch is enough: the text reads its new value from it without the
            // card being built again. 30 more minutes make 60, written as 1h.
            m_epoch->set(m_epoch->seconds() + 30 * 60);
            QCOMPARE(text->text(), QString("1h"));
        }
    }

    void personCards_data()
    {
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<QString>("dot");
        // A full card that is off keeps its full opacity unless it is also muted, and a compact
        // card is faded in any case: 0.78, or 0.55 when off. An unknown dot word still gives a
        // dot, with the plain name, while an empty one gives none.
        QTest::newRow("full off") << QByteArray("{\"off\":true,\"off_label\":\"Off\"}") << false
                                  << 1.0 << "";
        QTest::newRow("full off muted")
            << QByteArray("{\"off\":true,\"muted\":true}") << false << 0.55 << "";
        QTest::newRow("full muted") << QByteArray("{\"muted\":true,\"dot\":\"idle\"}") << false
                                    << 0.78 << "groups-dot-idle";
        QTest::newRow("compact off")
            << QByteArray("{\"off\":true,\"dot\":\"x\"}") << true << 0.55 << "groups-dot";
        QTest::newRow("compact") << QByteArray("{\"dot\":\"\"}") << true << 0.78 << "";
    }
    void personCards()
    {
        QFETCH(QByteArray, card);
        QFETCH(bool, compact);
        QFETCH(double, opacity);
        QFETCH(QString, dot);
        const tvg::Variant staff = tvg::variantOf(obj("{\"variant\":\"staff\"}"));
        std::unique_ptr<V2Item> item(
            tvg::card(env(staff), tvb::GroupsCard::fromJson(kjson::parse(card)->as_object()),
                      compact, {240, 160}));
        QCOMPARE(item->opacity(), opacity);
        // Both names are counted together, so a card that drew a plain dot beside its idle one
        // would fail here.
        const int dots = int(named(item.get(), "groups-dot").size() +
                             named(item.get(), "groups-dot-idle").size());
        QCOMPARE(dots, dot.isEmpty() ? 0 : 1);
        if (!dot.isEmpty())
            QCOMPARE(named(item.get(), dot).size(), 1);
        if (!compact && card.contains("off_label"))
            QVERIFY(textsOf(item.get()).contains("Off"));
    }

    void workedHours()
    {
        const tvg::Variant staff = tvg::variantOf(obj("{\"variant\":\"staff\"}"));
        kjson::Object card =
            obj("{\"worked_base\":300,\"worked\":\"x\",\"acts\":[{\"tone\":"
                "\"done\",\"title\":\"Cut\"},{\"tone\":\"nope\",\"title\":\"Weld\"}]}");
        // Set after parsing because it depends on the epoch. 3599 s are 59 whole minutes over the
        // base of 300, so one more second has to flip the text from 5h59 to 6h00. The fixed
        // `worked` text in the map gives way to the running one.
        card["worked_open_ts"] = m_epoch->seconds() - 3599;
        std::unique_ptr<V2Item> item(
            tvg::card(env(staff), tvb::GroupsCard::fromJson(card), false, {240, 220}));
        auto *worked = qobject_cast<tvg::LiveText *>(named(item.get(), "groups-worked").value(0));
        QVERIFY(worked);
        QCOMPARE(worked->text(), QString("5h59"));
        m_epoch->set(m_epoch->seconds() + 1);
        QCOMPARE(worked->text(), QString("6h00"));
        // No labels: the stat labels are empty above their values.
        const QList<QGraphicsObject *> captions = named(item.get(), "groups-stat-label");
        QCOMPARE(captions.size(), 3);
        for (QGraphicsObject *caption : captions)
            QCOMPARE(textsOf(caption), QStringList{QString()});
        // The "done" activity leads with the chequered flag; an unknown tone has none.
        const QList<QGraphicsObject *> acts = named(item.get(), "groups-act");
        QCOMPARE(acts.size(), 2);
        // Counts icons whether they show or not, unlike named(), so the numbers are those of the
        // items built.
        const auto icons = [](QGraphicsItem *root) {
            int n = 0;
            const std::function<void(QGraphicsItem *)> walk = [&](QGraphicsItem *i) {
                if (auto *o = i->toGraphicsObject(); o && qobject_cast<tvb::IconItem *>(o))
                    ++n;
                for (QGraphicsItem *c : i->childItems())
                    walk(c);
            };
            walk(root);
            return n;
        };
        QCOMPARE(icons(acts[0]), 2);
        QCOMPARE(icons(acts[1]), 1);
    }

    void meetingCards_data()
    {
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<bool>("glow");
        QTest::addColumn<QString>("badge");
        // The glow follows the card's own `live` value: a live pill alone shows its state but
        // leaves the card plain. Zero or less makes no badge for more people, and 3.7 is cut to
        // +3.
        QTest::newRow("live pill only")
            << QByteArray("{\"pill\":{\"mode\":\"live\"},\"live\":false,\"more\":0,"
                          "\"people\":[{\"initials\":\"A\"}]}")
            << false << "";
        QTest::newRow("negative more")
            << QByteArray("{\"live\":true,\"more\":-1,\"people\":[{\"initials\":\"A\"}]}") << true
            << "";
        QTest::newRow("fraction more")
            << QByteArray("{\"more\":3.7,\"people\":[{\"initials\":\"A\"}]}") << false << "+3";
    }
    void meetingCards()
    {
        QFETCH(QByteArray, card);
        QFETCH(bool, glow);
        QFETCH(QString, badge);
        const tvg::Variant meeting = tvg::variantOf(obj("{\"variant\":\"meeting\"}"));
        const kjson::Object map = kjson::parse(card)->as_object();
        std::unique_ptr<V2Item> item(
            tvg::card(env(meeting), tvb::GroupsCard::fromJson(map), false, {240, 220}));
        QCOMPARE(item->objectName() == u"groups-meeting-live", glow);
        const QList<QGraphicsObject *> more = named(item.get(), "groups-more-people");
        QCOMPARE(more.size(), badge.isEmpty() ? 0 : 1);
        if (!badge.isEmpty())
            QVERIFY(textsOf(more.first()).contains(badge));
        // The searched text closes a pill with the live mode, so it matches the first row and not
        // the second, where `live` is a key.
        if (card.contains("live\"}"))
            QCOMPARE(named(item.get(), "groups-state-live").size(), 1);
    }

    void calendarWeekdays_data()
    {
        QTest::addColumn<QString>("weekday");
        QTest::addColumn<QStringList>("lines");
        // The hyphen stays with the first part and the break comes after it. The parts are two
        // text items, as a single wrapped one would come back as one entry.
        QTest::newRow("hyphen") << "seg-ter" << QStringList{"SEG-", "TER"};
        QTest::newRow("plain") << "qua" << QStringList{"QUA"};
    }
    void calendarWeekdays()
    {
        QFETCH(QString, weekday);
        QFETCH(QStringList, lines);
        const tvg::Variant calendar = tvg::variantOf(obj("{\"variant\":\"calendar\"}"));
        std::unique_ptr<V2Item> item(
            tvg::card(env(calendar),
                      tvb::GroupsCard::fromJson(kjson::Object{{"weekday", kjson::jstr(weekday)}}),
                      false, {240, 200}));
        QCOMPARE(textsOf(named(item.get(), "groups-weekday").value(0)), lines);
    }

    void estimatesHoldTheCards_data()
    {
        QTest::addColumn<QString>("fixture");
        for (const char *name : {"rudazo", "calendar", "meeting", "staff", "services"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void estimatesHoldTheCards()
    {
        // Every card of the sample boards fits the tile its estimate gave it: nothing is cut.
        QFETCH(QString, fixture);
        QFile file(kSampleDataDir() + QStringLiteral("/tv_boards/groups_%1.json").arg(fixture));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const kjson::Object map = kjson::parse(file.readAll())->as_object();
        const tvg::Variant variant = tvg::variantOf(map);
        const QList<tvg::Group> groups = tvg::groupsOf(map);
        // The same layout step as on the board cuts the rows, here for a body of 1256 by 578, so
        // the tile sizes are those that real cards receive.
        const tvg::Layout layout = tvg::compute(variant, groups, {1256, 578});
        int checked = 0;
        for (qsizetype g = 0; g < groups.size(); ++g) {
            // Compact groups are left out: their tiles have a fixed height and no estimate to
            // check.
            if (groups[g].compact)
                continue;
            for (qsizetype i = 0; i < groups[g].cards.size(); ++i) {
                // All cards of a row share its height, so the card's number divided by the columns
                // gives the row: with 5 columns, card 7 is in row 1.
                const QSizeF tile(layout.widths[g], layout.heights[g][i / layout.cols[g]]);
                std::unique_ptr<V2Item> item(
                    tvg::card(env(variant, "{}"), groups[g].cards[i], false, tile));
                auto *box = qobject_cast<tvb::EdgeBox *>(item.get());
                QVERIFY(box);
                // The content's own height is held against the space inside the card's border and
                // padding, with half a pixel for rounding.
                QVERIFY2(box->child()->size().height() <= box->contentRect().height() + 0.5,
                         qPrintable(QStringLiteral("%1 card %2: %3 > %4")
                                        .arg(g)
                                        .arg(i)
                                        .arg(box->child()->size().height())
                                        .arg(box->contentRect().height())));
                ++checked;
            }
        }
        // Guards against a pass without a single check, as when a sample holds only compact groups
        // or none.
        QVERIFY(checked > 0);
    }

    // ---- the board

    void pageTurns()
    {
        GroupsBoard *board = make(share(staffMap(6, 10, {{"page_ms", 4000}})));
        QCOMPARE(board->pageMs(), qint64(4000));
        QVERIFY(board->pageCount() >= 3);
        QCOMPARE(board->pageLabel(), QStringLiteral("1 / %1").arg(board->pageCount()));
        const int computes = board->computes();
        // One millisecond short of the period nothing may turn; the next one turns the page.
        // Together they pin the period exactly.
        pass(board, 3999ms);
        QCOMPARE(board->pageIndex(), 0);
        pass(board, 1ms);
        QCOMPARE(board->pageIndex(), 1);
        pass(board, 4000ms);
        QCOMPARE(board->pageIndex(), 2);
        QCOMPARE(board->computes(), computes); // page turns measure nothing
        // A changed map with fewer pages shows the first page at once; its period is not taken.
        board->setContext(TvBoardContext{share(staffMap(1, 2, {{"page_ms", 60000}}))});
        board->flush();
        QCOMPARE(board->pageIndex(), 0);
        QCOMPARE(board->pageCount(), 1);
        QVERIFY(board->pageLabel().isEmpty());
        QCOMPARE(board->pageMs(), qint64(4000));
        // Three full periods pass, and with a single page there is nowhere to turn.
        pass(board, 12000ms);
        QCOMPARE(board->pageIndex(), 0);
    }

    void sameMapChangesNothing()
    {
        auto map = share(staffMap(2, 3,
                                  {{"urgent", obj("{\"title\":\"Leak\",\"display_ms\":"
                                                  "6000,\"interval_ms\":20000}")}}));
        GroupsBoard *board = make(map);
        QVERIFY(board->urgentVisible());
        // The notice's timeline from here: shown at 0, gone at 6 s, back at 20 s and gone at 26 s.
        // The interval thus counts from one showing to the next and not from the end of the last.
        pass(board, 6000ms);
        QVERIFY(!board->urgentVisible());
        const int computes = board->computes();
        const int builds = board->frame()->buildCount();
        // The frame keeps the object for an unchanged answer (and its page tick).
        board->setContext(TvBoardContext{map});
        board->flush();
        QVERIFY(!board->urgentVisible());
        QCOMPARE(board->computes(), computes);
        QCOMPARE(board->frame()->buildCount(), builds);
        pass(board, 14000ms); // 20 s after the first showing
        QVERIFY(board->urgentVisible());
        pass(board, 6000ms);
        QVERIFY(!board->urgentVisible());
        // A changed answer shows it at once and restarts its interval.
        pass(board, 5000ms);
        // Equal content in a new object, given at 31 s. The interval starts over there: the notice
        // goes at 37 s and returns at 51 s, which the steps of 13999 and 1 ms pin. On the old
        // rhythm it would have come at 40 s.
        board->setContext(TvBoardContext{share(*map)});
        board->flush();
        QVERIFY(board->urgentVisible());
        QCOMPARE(board->computes(), computes + 1);
        pass(board, 6000ms);
        QVERIFY(!board->urgentVisible());
        pass(board, 13999ms);
        QVERIFY(!board->urgentVisible());
        pass(board, 1ms);
        QVERIFY(board->urgentVisible());
        QCOMPARE(named(board->frame()->root(), "groups-urgent").value(0)->isVisible(), true);
        // An empty urgent map: gone at once, never shown again.
        board->setContext(TvBoardContext{share(staffMap(2, 3, {{"urgent", kjson::Object{}}}))});
        board->flush();
        QVERIFY(!board->urgentVisible());
        // Without a notice there is no timing either, so no timer is left that could bring it back
        // during the minute that follows.
        QVERIFY(!board->urgentTiming());
        pass(board, 60000ms);
        QVERIFY(!board->urgentVisible());
        QVERIFY(named(board->frame()->root(), "groups-urgent").isEmpty());
    }

    void elapsedTicker()
    {
        GroupsBoard *board = make(share(staffMap(1, 1)));
        QVERIFY(board->elapsedRunning());
        QCOMPARE(board->epochSeconds(), kBase / 1000);
        pass(board, 30000ms);
        QCOMPARE(board->epochSeconds(), kBase / 1000 + 30);
        // A variant change on the running board keeps its ticker and period.
        board->setContext(
            TvBoardContext{share(obj("{\"variant\":\"calendar\",\"page_ms\":9000}"))});
        board->flush();
        QVERIFY(board->elapsedRunning());
        QCOMPARE(board->pageMs(), qint64(11000));
        // Hidden: every timer waits.
        board->hide();
        kDrainEvents();
        QVERIFY(!board->elapsedRunning());
        // The epoch stays at its last value through the hidden minute, as the ticker stands still
        // although the clock moves.
        pass(board, 60000ms);
        QCOMPARE(board->epochSeconds(), kBase / 1000 + 30);

        // A board that begins with a variant without elapsed times starts no ticker.
        GroupsBoard *garage = make(share(obj("{\"variant\":\"garage\"}")));
        QVERIFY(!garage->elapsedRunning());
    }

    void emptyAndBlank()
    {
        GroupsBoard *empty = make(share(obj("{\"variant\":\"services\",\"empty\":{\"title\":"
                                            "\"Nothing open\"}}")));
        QCOMPARE(named(empty->frame()->root(), "groups-empty").size(), 1);
        QVERIFY(textsOf(empty->frame()->root()).contains("Nothing open"));
        // A group without tiles is not the same as no groups: there is something in the list, so
        // the empty notice stays away, but there is no tile to draw either.
        GroupsBoard *blank =
            make(share(kjson::Object{{"variant", "staff"}, {"groups", kjson::Array{group(0)}}}));
        QVERIFY(named(blank->frame()->root(), "groups-empty").isEmpty());
        QVERIFY(named(blank->frame()->root(), "groups-slice").isEmpty());
        QVERIFY(blank->pageLabel().isEmpty());
    }

    void rudazoPagePill()
    {
        const auto rudazo = [](int cards) {
            kjson::Object map{{"variant", "rudazo"},
                              {"labels", obj("{\"page\":\"Página\"}")},
                              {"updated_label", "Atualizado"},
                              {"groups", kjson::Array{group(cards)}}};
            return share(map);
        };
        GroupsBoard *one = make(rudazo(2));
        QCOMPARE(one->pageCount(), 1);
        QVERIFY(named(one->frame()->root(), "groups-page-pill").isEmpty());
        QCOMPARE(named(one->frame()->root(), "groups-updated").size(), 1);
        // 30 cards do not fit one page. The pill appears with the second page and shows the
        // position below its caption, which is put in capitals, the accented letter included.
        GroupsBoard *many = make(rudazo(30));
        QVERIFY(many->pageCount() > 1);
        const QList<QGraphicsObject *> pill = named(many->frame()->root(), "groups-page-pill");
        QCOMPARE(pill.size(), 1);
        QVERIFY(textsOf(pill.first()).contains(QStringLiteral("1 / %1").arg(many->pageCount())));
        QVERIFY(textsOf(pill.first()).contains(QString::fromUtf8("PÁGINA")));
    }

    void pagesKeptPerLayout()
    {
        // Each page is built once for its layout and shown again on later turns: a turn swaps
        // the body's page and the footer (and repaints nothing else), and a kept page shows
        // what a fresh build shows, its elapsed times current. Another map or body size drops
        // the kept pages.
        kjson::Array list;
        // The running start equals the test's epoch, so the worked time reads 5h00 at first and
        // changes with each full minute. That makes an outdated page easy to tell.
        for (int g = 0; g < 6; ++g)
            list.push_back(group(10, "{\"name\":\"Ana\",\"worked_base\":300,"
                                     "\"worked_open_ts\":1741151229}"));
        const auto map = share(kjson::Object{
            {"kind", "groups"}, {"variant", "staff"}, {"page_ms", 20000}, {"groups", list}});
        GroupsBoard *board = make(map);
        QGraphicsWidget *root = board->frame()->root();
        // Looks the page up anew at each call, because a turn puts another item under the same
        // name.
        const auto shown = [&] { return named(root, "groups-page-cards").value(0); };
        const int n = board->pageCount();
        QVERIFY(n >= 3);
        // QPointers turn null when their object is deleted, so they tell a page that is kept out
        // of sight from one that was dropped and built again.
        const QPointer<QGraphicsObject> first = shown();
        const QPointer<QGraphicsObject> header = named(root, "groups-header").value(0);
        QVERIFY(first && header);
        const int builds = board->frame()->buildCount();
        const int computes = board->computes();

        // What the second of the turn repaints.
        QList<QRectF> changed;
        pass(board, 19000ms);
        // Connected after 19 s, one second before the turn. The scene reports its changes from the
        // event loop, and pass() drains that, so the repaints of the earlier seconds are already
        // delivered and do not mix in.
        connect(board->frame()->scene(), &QGraphicsScene::changed, board,
                [&changed](const QList<QRectF> &rects) { changed += rects; });
        pass(board, 1000ms);
        QCOMPARE(board->pageIndex(), 1);
        QVERIFY(shown() && shown() != first);
        QVERIFY(first); // kept
        // The page on show is not counted as kept: one turn leaves one, and a full round leaves
        // all but the current one.
        QCOMPARE(board->keptPages(), 1);
        QVERIFY(header); // the header stays
        QCOMPARE(board->frame()->buildCount(), builds);
        QVERIFY(textsOf(named(root, "groups-footer").value(0))
                    .contains(QStringLiteral("2 / %1").arg(n)));
        QList<QRectF> allowed;
        // The body with its frames' soft shadows, the footer, the clock.
        allowed.append(
            named(root, "groups-body").value(0)->sceneBoundingRect().adjusted(-6, -6, 6, 6));
        for (const char *name : {"groups-footer", "groups-clock"})
            allowed.append(named(root, name).value(0)->sceneBoundingRect().adjusted(-1, -1, 1, 1));
        QVERIFY(!changed.isEmpty());
        for (const QRectF &rect : changed) {
            QVERIFY2(std::any_of(allowed.begin(), allowed.end(),
                                 [&](const QRectF &a) { return a.contains(rect); }),
                     qPrintable(QStringLiteral("repainted %1,%2 %3x%4")
                                    .arg(rect.x())
                                    .arg(rect.y())
                                    .arg(rect.width())
                                    .arg(rect.height())));
        }

        // Round to the first page again, a minute or more later.
        for (int i = 1; i < n; ++i)
            pass(board, 20000ms);
        QCOMPARE(board->pageIndex(), 0);
        QCOMPARE(shown(), first.data());
        QCOMPARE(board->keptPages(), n - 1);
        QCOMPARE(board->computes(), computes);
        QCOMPARE(board->frame()->buildCount(), builds);
        const QStringList kept = textsOf(named(root, "groups-body").value(0));
        // A round takes at least three turns of 20 s, so a minute has passed and 5h00 must be
        // gone: a kept page follows the epoch while it is out of sight.
        QVERIFY(!kept.contains(QStringLiteral("5h00")));
        // Shown again after a while hidden: the frame builds again, the pages come back.
        board->hide();
        kDrainEvents();
        board->show();
        kDrainEvents();
        board->flush();
        QVERIFY(board->frame()->buildCount() > builds);
        // The header is deleted by the new build while the first page survives it: pages belong to
        // the layout and outlive the frame's content.
        QVERIFY(!header);
        QCOMPARE(shown(), first.data());
        QCOMPARE(board->keptPages(), n - 1);
        QCOMPARE(named(root, "groups-page-cards").size(), 1);
        QCOMPARE(textsOf(named(root, "groups-body").value(0)), kept);
        board->clearLayout();
        board->flush();
        // Dropping the layout deletes its pages and measures again. The new page has to read the
        // same as the kept one, which shows that keeping a page changes nothing on screen.
        QVERIFY(!first);
        QCOMPARE(board->computes(), computes + 1);
        QCOMPARE(textsOf(named(root, "groups-body").value(0)), kept);

        // Another map object: the kept pages go.
        pass(board, 20000ms);
        // Noted and then turned away from, so that it is a kept page and not the one on show when
        // the map changes. The same is done again before the change of size.
        QPointer<QGraphicsObject> second = named(root, "groups-page-cards").value(0);
        pass(board, 20000ms);
        QVERIFY(second);
        board->setContext(TvBoardContext{share(*map)});
        board->flush();
        QVERIFY(!second);
        QCOMPARE(board->keptPages(), 0);
        // Another body size: so do they.
        pass(board, 20000ms);
        second = named(root, "groups-page-cards").value(0);
        pass(board, 20000ms);
        QVERIFY(second);
        const int before = board->computes();
        // A lower body cuts the rows into other pages, so the layout is computed once more and
        // pages made for the old size cannot be used.
        board->resize(board->width(), board->height() - 200);
        kDrainEvents();
        board->flush();
        QCOMPARE(board->computes(), before + 1);
        QVERIFY(!second);
        QCOMPARE(board->keptPages(), 0);
    }

    void pagePictures()
    {
        // A page is painted from one picture, made at its first paint: the pixels its items
        // paint one by one, copied on later turns and made again once the frame builds anew;
        // its elapsed texts keep running over it and repaint only themselves.
        kjson::Array list;
        for (int g = 0; g < 6; ++g)
            list.push_back(group(10, "{\"name\":\"Ana\",\"worked_base\":300,"
                                     "\"worked_open_ts\":1741151229}"));
        // The period is long enough that no page turns by itself during the test; the turns come
        // from turnPage(), and time moves only to run the elapsed texts.
        GroupsBoard *board = make(share(kjson::Object{
            {"kind", "groups"}, {"variant", "staff"}, {"page_ms", 120000}, {"groups", list}}));
        QGraphicsWidget *root = board->frame()->root();
        const auto shown = [&] {
            return qobject_cast<tvb::PictureLayer *>(named(root, "groups-page-cards").value(0));
        };
        const auto body = [&] {
            return grabOf(board->frame(), named(root, "groups-body").value(0));
        };
        // Turns once per page, so it ends on the page it began with, and grabs each on the way so
        // that it is really painted.
        const auto round = [&] {
            for (int i = 0; i < board->pageCount(); ++i) {
                board->turnPage();
                board->flush();
                kDrainEvents();
                QVERIFY(!body().isNull());
            }
        };
        QVERIFY(board->pageCount() >= 2);
        const QPointer<tvb::PictureLayer> first = shown();
        QVERIFY(first && first->kept());
        const QImage copied = body();
        QCOMPARE(first->pictures(), 1);
        // Switching the layer off paints its items directly, which gives the reference. After it
        // is switched on again the next paint makes a new picture, so the count goes from 1 to 2
        // within the first round.
        first->setKept(false);
        const QImage straight = body(); // what the items paint one by one
        QCOMPARE_IMAGES(copied, straight);
        first->setKept(true);
        round();
        QCOMPARE(shown(), first.data());
        QCOMPARE_IMAGES(body(), straight);
        QCOMPARE(first->pictures(), 2);
        round();
        QCOMPARE_IMAGES(body(), straight);
        QCOMPARE(first->pictures(), 2); // turns copy it

        // A minute on: the elapsed texts alone repaint, over the same picture.
        QList<QRectF> changed;
        connect(board->frame()->scene(), &QGraphicsScene::changed, board,
                [&changed](const QList<QRectF> &rects) { changed += rects; });
        pass(board, 60000ms);
        QVERIFY(textsOf(first).contains(QStringLiteral("5h01")));
        QList<QRectF> allowed;
        for (const char *name : {"groups-worked", "groups-clock"}) {
            for (QGraphicsObject *item : named(root, name))
                allowed.append(item->sceneBoundingRect().adjusted(-1, -1, 1, 1));
        }
        QVERIFY(!changed.isEmpty());
        QVERIFY(inside(changed, allowed));
        const QImage ticked = body();
        // Makes sure the tick can be seen in the pixels; otherwise the comparisons after it would
        // pass with a text that stands still.
        QVERIFY(ticked != straight);
        QCOMPARE(first->pictures(), 2);
        first->setKept(false);
        // The reference is taken anew for the new minute. Off and on again costs one more picture,
        // the third.
        QCOMPARE_IMAGES(body(), ticked);
        first->setKept(true);
        QCOMPARE_IMAGES(body(), ticked);
        QCOMPARE(first->pictures(), 3);

        // Built anew (hidden a while): made again.
        board->hide();
        kDrainEvents();
        board->show();
        kDrainEvents();
        board->flush();
        QCOMPARE(shown(), first.data());
        QCOMPARE_IMAGES(body(), ticked);
        QCOMPARE(first->pictures(), 4);
    }

    void pictureLayer_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("at");
        QTest::newRow("1x") << 1.0 << QPointF(10, 40);
        // Places between pixels are the hard case: a picture laid down at a rounded place would
        // shift edges and text by part of a pixel, and the exact comparison would show it.
        QTest::newRow("1.5x, between pixels") << 1.5 << QPointF(10.3, 40.7);
        QTest::newRow("2x") << 2.0 << QPointF(3.25, 40.5);
    }

    void pictureLayer()
    {
        // The picture holds what the layer's items paint one by one and what lies under them
        // (a shadow reaching in), at any scale and place between pixels; a still view copies
        // it, another scale makes it again.
        QFETCH(qreal, scale);
        QFETCH(QPointF, at);
        auto *view = new QGraphicsView;
        auto *scene = new QGraphicsScene(view);
        view->setScene(scene);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                             QPainter::SmoothPixmapTransform);
        view->setBackgroundBrush(QColor(0xF1, 0xF5, 0xF9));
        view->setTransform(QTransform::fromScale(scale, scale));
        scene->setSceneRect(0, 0, 400, 300);
        m_env->place(view);
        auto *canvas = new V2Item;
        scene->addItem(canvas);

        const tvb::Style style{14, QColor(0x0F, 0x17, 0x2A), 700};
        V2Box *under = tvb::box(new tvb::Txt(QStringLiteral("Under"), style), Qt::white, 8,
                                QMarginsF(8, 4, 8, 4));
        // The box ends 4 above the clip's top, and its shadow is moved down by 6 and blurred, so
        // it falls into the layer's area. A picture that held the layer's items alone would miss
        // it.
        under->shadow = V2Box::Shadow{QColor(0x0F, 0x17, 0x2A, 0x40), QPointF(0, 6), 16};
        under->resize({200, 26});
        under->setPos(at + QPointF(0, -30));
        under->setParentItem(canvas);
        auto *clip = new V2Box;
        clip->minSize = {220, 120};
        clip->fit();
        clip->setClip(true);
        clip->setPos(at);
        clip->setParentItem(canvas);

        auto *layer = new tvb::PictureLayer(clip);
        auto *column = new tvg::Stack;
        column->add(new tvb::Txt(QStringLiteral("Estrutura metálica da linha"), style, 2));
        auto *faded = new tvb::Txt(QStringLiteral("12 pç"), style);
        // Partial opacity is a case of its own: the faded text has to blend in the picture as it
        // does when painted directly.
        faded->setOpacity(0.55);
        column->add(faded, 4);
        auto *live = new tvg::LiveText([](qint64 epoch) { return QString::number(epoch % 1000); },
                                       style, m_epoch);
        column->add(live, 4);
        column->resize({150, 0});
        tvb::EdgeBox::Config config;
        config.edgeColor = QColor(0x25, 0x63, 0xEB);
        config.radius = 7;
        config.shadows = {tvb::Shadow{QColor(0x0F, 0x17, 0x2A, 0x30), QPointF(0, 3), 10}};
        config.inset = QMarginsF(9, 7, 9, 7);
        auto *card = new tvb::EdgeBox(config, column);
        // The card ends at 8 + 150 = 158 in a clip that is 120 high, so its lower part must be cut
        // in the picture as well.
        card->resize({170, 150}); // past the clip: cut
        card->setParentItem(layer->content());
        card->setPos(12, 8);
        layer->resize({220, 170});
        QGraphicsObject *stand = layer->addLive(live);
        connect(m_epoch, &tvg::Epoch::changed, stand, [stand] { stand->update(); });
        kDrainEvents();

        // Two pixels round the clip are compared too, so a picture that spills over its edge is
        // noticed.
        const auto grab = [&] { return grabOf(view, clip, 2); };
        const QImage straight = grab();
        layer->setKept(true);
        QCOMPARE_IMAGES(grab(), straight);
        // The second grab must equal the first and leave the count at 1: the first paint makes the
        // picture, the next one copies it.
        QCOMPARE_IMAGES(grab(), straight);
        QCOMPARE(layer->pictures(), 1);
        // The text shows the epoch's last three digits, so 7 s turn 229 into 236. The pixels
        // change while the picture below stays the same one.
        m_epoch->set(m_epoch->seconds() + 7);
        const QImage ticked = grab();
        QVERIFY(ticked != straight);
        QCOMPARE(layer->pictures(), 1);
        layer->setKept(false);
        QCOMPARE_IMAGES(grab(), ticked);

        view->setTransform(QTransform::fromScale(scale * 1.25, scale * 1.25));
        kDrainEvents();
        const QImage larger = grab();
        layer->setKept(true);
        QCOMPARE_IMAGES(grab(), larger);
        QCOMPARE(layer->pictures(), 2);
        // Going back to the first scale makes a third picture: the layer holds one at a time and
        // does not remember the earlier scale.
        view->setTransform(QTransform::fromScale(scale, scale));
        kDrainEvents();
        QCOMPARE_IMAGES(grab(), ticked);
        QCOMPARE(layer->pictures(), 3);
        layer->invalidate();
        QCOMPARE_IMAGES(grab(), ticked);
        QCOMPARE(layer->pictures(), 4);
    }

    void splitGroupsRepeatTheirFrame()
    {
        GroupsBoard *board = make(share(staffMap(1, 40)));
        QVERIFY(board->pageCount() >= 2);
        const QList<tvg::Slice> second = board->layout()->pages[1];
        QCOMPARE(second.first().group, 0);
        // The second page goes on exactly where the first one ended, so no card is lost or shown
        // twice at the cut.
        QCOMPARE(second.first().from, board->layout()->pages[0].first().to);
        // The map names no period, so the default of 11000 applies.
        pass(board, 11000ms);
        QCOMPARE(board->pageIndex(), 1);
        QCOMPARE(named(board->frame()->root(), "groups-slice").size(), 1);
        // The continued slice repeats the group's name and its full count of 40, not the number of
        // cards left on this page.
        QVERIFY(textsOf(board->frame()->root()).contains("G"));
        QVERIFY(textsOf(board->frame()->root()).contains("40"));
    }
};

// The test class is declared in this source file, so its moc output is included right below;
// without it the functions that Q_OBJECT declares would have no definition and the program would
// not link.
QTEST_MAIN(TstTvGroups)
#include "tst_tv_groups.moc"
