// The staff board's rules: presence, the server clock, zones and counts, the filters, the
// groups and their member order, the age and clock texts, zone labels and pills, and the
// location filter switch on a board host.
#include "core/json_read.h"
#include "kits/tv_people/model/staff_map.h"
#include "kits/tv_people/staff_board.h"

#include "handlers/team_location.h"
#include "manual_clock.h"
#include "sample_server.h"
#include "test_support.h"

#include <QFontMetricsF>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QTest>

#include <cstdlib>
#include <ctime>
#include <map>

namespace {

using staff_map::StaffItem;

/// A JSON object written with single quotes for double ones.
kjson::Object json(QByteArray text)
{
    // Each single quote is replaced, so a text in the JSON cannot hold an apostrophe. JSON already
    // written with double quotes passes unchanged, which lets a test mix both styles in one
    // string.
    text.replace('\'', '"');
    // The parse result is dereferenced without a check, so the text has to be valid JSON with an
    // object at the top.
    return kjson::parse(text)->as_object();
}

// The text has to be readable by isoMs, as the optional is dereferenced directly. It runs during
// static initialisation for kNow.
qint64 ms(const char *iso)
{
    return *staff_map::isoMs(QString::fromLatin1(iso));
}

// The fixed "now" for the rules that take the time as an argument. Most payload times below are
// set against it: 08:59 is one minute old, and a live share until 10:00 has an hour left.
const qint64 kNow = ms("2026-03-07T09:00:00Z");

/// The zone pill's size and picture as the pill measured and drew them by hand before the
/// program's chip painter drew it.
QSizeF oldPillSize(const staff_map::ZoneLook &tag, qreal size)
{
    const QFont font = vaduFont(size, 900);
    // Padding of 0.6 of the size on both sides plus a square icon: at size 15 that is 9 + 9 + 15 =
    // 33 before any text.
    qreal width = size * 0.6 * 2 + size;
    // The test is whether a text was given, not whether it has letters: an empty one still adds
    // the gap of 0.35 of the size, 4.375 at size 12.5.
    if (tag.text)
        width += size * 0.35 + QFontMetricsF(font).horizontalAdvance(*tag.text);
    // The font's line can be taller than the icon, so the larger of the two sets the height, with
    // 0.3 of the size added above and below.
    const qreal lineHeight = std::max(size, QFontMetricsF(font).height());
    return {width, lineHeight + size * 0.3 * 2};
}

void oldPillPaint(QPainter &painter, const staff_map::ZoneLook &tag, qreal size)
{
    const QFont font = vaduFont(size, 900);
    const QRectF box(QPointF(0, 0), oldPillSize(tag, size));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tag.border, 1));
    painter.setBrush(tag.fill);
    // A pen one unit wide is centred on its path, so the outline is pulled in by half a unit to
    // stay within the measured box.
    const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    const QRectF iconBox(size * 0.6, (box.height() - size) / 2, size, size);
    VaduIcon{tag.icon}.paint(painter, iconBox, size, tag.ink);
    if (tag.text) {
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(tag.ink);
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(*tag.text);
        // The text starts 0.35 of the size after the icon, the same gap oldPillSize counts. The
        // box is one unit wider than the measured text and as tall as the pill, which centres the
        // line vertically.
        const QRectF textBox(iconBox.right() + size * 0.35, 0, textWidth + 1, box.height());
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, *tag.text);
    }
    painter.restore();
}

/// The time `seconds` before `kNow` as an ISO text with milliseconds.
QString before(double seconds)
{
    // A negative number of seconds gives a time ahead of kNow: -300 becomes 09:05:00.000Z.
    const qint64 at = kNow - qint64(seconds * 1000);
    // The milliseconds are written out so that ages with a fraction survive: 1200.9 s before 09:00
    // is about 08:39:59.1, which a text in whole seconds could not express.
    return QDateTime::fromMSecsSinceEpoch(at, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

/// Every text key answered as "<key>" with its placeholders kept ("ago_min" → "ago_min {n}").
QString keyText(const QString &key)
{
    // "ago_now" carries no number, so it gets no placeholder. The other ages do, which lets a test
    // see both the chosen key and the number filled in, as in "ago_min 2".
    if (key.startsWith(u"ago_") && key != u"ago_now")
        return key + QStringLiteral(" {n}");
    if (key == u"loc_office_at")
        return QStringLiteral("at {n}");
    return key;
}

const staff_map::Texts kKeys = keyText;

/// A board host over a plain block, counting what the board asks of it.
class TestBoardHost final : public StaffBoardHost {
public:
    kjson::Object data;
    bool filters = false;
    QString dept;
    int holds = 0;
    int lastHold = 0;
    int rebuilds = 0;
    // Blocks by id. A test can look at the map to see whether the board asked for a block to be
    // made.
    std::map<QString, V2Block> blocks;
    VaduHost vadu;
    QList<VaduModalRequest::Ptr> modals;

    const kjson::Object &staffData() const override { return data; }
    bool staffFilters() const override { return filters; }
    QString staffDept() const override { return dept; }
    QString staffUp() const override { return QStringLiteral("tm_depts"); }
    // Knows one text, so a test can tell the host's answer from one found in the block's own copy.
    QString staffHostText(const QString &key) const override
    {
        return key == u"view_only" ? QStringLiteral("from the view") : QString();
    }
    // Grants the whole time asked for and records the call; the tests read the count and the last
    // duration.
    int staffHold(int ms) override
    {
        ++holds;
        lastHold = ms;
        return ms;
    }
    void staffRebuild() override { ++rebuilds; }
    // Makes the block if it is absent, unlike staffFindBlock below, which leaves the map as it
    // was. setLocSwitches relies on that difference.
    V2Block &staffBlock(const QString &id) override { return blocks[id]; }
    const V2Block *staffFindBlock(const QString &id) const override
    {
        const auto found = blocks.find(id);
        return found == blocks.end() ? nullptr : &found->second;
    }
    void staffOpenModal(VaduModalRequest::Ptr request) override { modals.append(request); }
    const VaduHost &staffVaduHost() const override { return vadu; }
};

// Names in list order, so one comparison checks both who is in a list and how it is sorted.
QStringList names(const QList<StaffItem> &items)
{
    QStringList out;
    for (const StaffItem &item : items)
        out << kjson::textOrJson(item.entry, "name");
    return out;
}

// Changing the variable alone is not enough: tzset makes the C library read TZ again. The setting
// holds for the whole process, so a caller has to put the old one back.
void setTimeZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

} // namespace

// Most slots call the staff_map functions with a fixed kNow, so their results do not depend on
// when they run. Those that need a StaffBoard give it a TestBoardHost, whose fields stand for the
// page around the board and record what the board asks of it. The sample data is the exception: it
// is built for the current time and is judged against that same time.
class TstStaffMap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsIsoTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("utcMs"); // -1: none; -2: read as local time
        const qint64 base =
            QDateTime(QDate(2026, 3, 7), QTime(9, 5), QTimeZone::utc()).toMSecsSinceEpoch();
        QTest::newRow("Z") << u"2026-03-07T09:05:00Z"_qs << base;
        QTest::newRow("space, no seconds") << u"2026-03-07 09:05Z"_qs << base;
        QTest::newRow("fraction") << u"2026-03-07T09:05:00.250Z"_qs << base + 250;
        // Digits past the milliseconds are cut off, not rounded into the next unit: .123456 reads
        // as 123 ms.
        QTest::newRow("long fraction") << u"2026-03-07T09:05:00.123456Z"_qs << base + 123;
        // The offset is subtracted to reach UTC: 18:05 at +09:00 is 09:05Z, and 06:05 at -0300 in
        // the next row is the same moment, written without a colon.
        QTest::newRow("+09:00") << u"2026-03-07T18:05:00+09:00"_qs << base;
        QTest::newRow("-0300") << u"2026-03-07T06:05:00-0300"_qs << base;
        QTest::newRow("no zone") << u"2026-03-07T09:05:00"_qs << qint64(-2);
        QTest::newRow("date") << u"2026-03-07"_qs << qint64(-2);
        QTest::newRow("empty") << QString() << qint64(-1);
        QTest::newRow("word") << u"soon"_qs << qint64(-1);
        // February 2026 has 28 days. The date is refused as a whole and does not roll over into
        // March.
        QTest::newRow("impossible day") << u"2026-02-30T09:00:00Z"_qs << qint64(-1);
        // Midnight has to be written as hour 00 of the following day.
        QTest::newRow("hour 24") << u"2026-03-07T24:00:00Z"_qs << qint64(-1);
        QTest::newRow("empty fraction") << u"2026-03-07T09:05:00.Z"_qs << qint64(-1);
        QTest::newRow("trailing text") << u"2026-03-07T09:05:00Z!"_qs << qint64(-1);
        QTest::newRow("zone on a date") << u"2026-03-07Z"_qs << qint64(-1);
        QTest::newRow("lower-case t") << u"2026-03-07t09:05:00Z"_qs << qint64(-1);
        QTest::newRow("one-digit hour") << u"2026-03-07T9:05:00Z"_qs << qint64(-1);
    }
    void readsIsoTimes()
    {
        QFETCH(QString, text);
        QFETCH(qint64, utcMs);
        const std::optional<qint64> read = staff_map::isoMs(text);
        if (utcMs == -1) {
            QVERIFY(!read);
        } else if (utcMs == -2) {
            QVERIFY(read);
            // Qt works out the expected value in the machine's own zone, so these rows hold
            // wherever the test runs. A bare date means local midnight.
            const QDateTime local = QDateTime::fromString(text, Qt::ISODate);
            QCOMPARE(*read, local.toMSecsSinceEpoch());
        } else {
            QCOMPARE(read, std::optional<qint64>(utcMs));
        }
    }

    void presence_data()
    {
        QTest::addColumn<QByteArray>("onlineS"); // the payload's "online_s", "" for none
        QTest::addColumn<QByteArray>("extra");   // members of the person beside "last_at"
        QTest::addColumn<double>("age");         // seconds before now; NAN: no "last_at"
        QTest::addColumn<QString>("status");
        QTest::newRow("0: 1200 s window")
            << QByteArray("0") << QByteArray() << 1200.0 << u"online"_qs;
        // The age is cut to whole seconds before it is compared: 1200.9 becomes 1200, which still
        // lies in the window, as its limit is included.
        QTest::newRow("0: 1200.9 s counts as 1200")
            << QByteArray("0") << QByteArray() << 1200.9 << u"online"_qs;
        QTest::newRow("0: 1201 s") << QByteArray("0") << QByteArray() << 1201.0 << u"recent"_qs;
        // Zero, a negative number, an absent member and a text that is no number all lead to the
        // same 1200 s window. The pairs at 1200 and 1201 s show that limit from both sides.
        QTest::newRow("negative") << QByteArray("-5") << QByteArray() << 1201.0 << u"recent"_qs;
        QTest::newRow("negative in window")
            << QByteArray("-5") << QByteArray() << 1200.0 << u"online"_qs;
        QTest::newRow("absent") << QByteArray() << QByteArray() << 1201.0 << u"recent"_qs;
        QTest::newRow("text x") << QByteArray("\"x\"") << QByteArray() << 1200.0 << u"online"_qs;
        // A number written as a text does set the window, here to 300 s, again with the limit
        // included.
        QTest::newRow("text 300 in")
            << QByteArray("\"300\"") << QByteArray() << 300.0 << u"online"_qs;
        QTest::newRow("text 300 out")
            << QByteArray("\"300\"") << QByteArray() << 301.0 << u"recent"_qs;
        // A last position in the future, as from a phone whose clock runs ahead, counts as online.
        QTest::newRow("five minutes ahead")
            << QByteArray() << QByteArray() << -300.0 << u"online"_qs;
        QTest::newRow("no last_at") << QByteArray() << QByteArray() << double(NAN) << u"recent"_qs;
        // Live sharing outranks the age: at 5000 s the person would otherwise be "recent".
        QTest::newRow("live until later")
            << QByteArray() << QByteArray("'live':{'until':'2026-03-07T09:20:00Z'}") << 5000.0
            << u"live"_qs;
        QTest::newRow("live without last_at")
            << QByteArray() << QByteArray("'live':{'until':'2026-03-07T09:20:00Z'}") << double(NAN)
            << u"live"_qs;
        // The end has to lie strictly after now. When it equals now the share is over, and the age
        // of 60 s decides.
        QTest::newRow("live until now is over")
            << QByteArray() << QByteArray("'live':{'until':'2026-03-07T09:00:00Z'}") << 60.0
            << u"online"_qs;
        QTest::newRow("live until past")
            << QByteArray() << QByteArray("'live':{'until':'2026-03-07T08:00:00Z'}") << 5000.0
            << u"recent"_qs;
        // Without a readable "until" the share does not count, even when it has a start, and the
        // status falls back to the age.
        QTest::newRow("live until missing")
            << QByteArray() << QByteArray("'live':{'at':'2026-03-07T08:59:00Z'}") << 60.0
            << u"online"_qs;
        QTest::newRow("live until unparsable")
            << QByteArray() << QByteArray("'live':{'until':'later'}") << 60.0 << u"online"_qs;
        QTest::newRow("live as a list")
            << QByteArray() << QByteArray("'live':[1]") << 60.0 << u"online"_qs;
    }
    void presence()
    {
        QFETCH(QByteArray, onlineS);
        QFETCH(QByteArray, extra);
        QFETCH(double, age);
        QFETCH(QString, status);
        // An empty column leaves "online_s" out of the payload altogether, which is a different
        // case from sending 0.
        const kjson::Object payload =
            json(onlineS.isEmpty() ? QByteArray("{}") : "{\"online_s\":" + onlineS + "}");
        QByteArray person = "{\"name\":\"A\"";
        // NaN marks a person without "last_at"; the member is left out and not sent as an empty
        // text.
        if (!std::isnan(age))
            person += ",\"last_at\":\"" + before(age).toLatin1() + "\"";
        if (!extra.isEmpty())
            person += "," + extra;
        person += "}";
        QCOMPARE(staff_map::status(json(person), kNow, kjson::integer(payload, "online_s")),
                 status);
    }

    // The payload's time names no zone, so it is read in the device's zone. In Tokyo 09:00 is
    // 00:00Z, nine hours behind the device's 09:00Z, which gives -32400000 ms; in UTC the two
    // agree and the offset is 0.
    void serverClockFollowsTheDeviceZone()
    {
        const QByteArray oldTz = qgetenv("TZ");
        const kjson::Object payload = json("{'now':'2026-03-07T09:00:00'}");
        const qint64 device = kNow;
        setTimeZone("Asia/Tokyo");
        const qint64 tokyo =
            staff_map::offsetMs(staff_map::isoMs(kjson::textOrJson(payload, "now")), device);
        setTimeZone("UTC");
        const qint64 utc =
            staff_map::offsetMs(staff_map::isoMs(kjson::textOrJson(payload, "now")), device);
        // The zone is put back before the first QCOMPARE, because a failed comparison leaves the
        // function at once and the later tests would run in the wrong zone. qgetenv answers an
        // unset and an empty variable alike, so both end as unset.
        if (oldTz.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldTz);
        tzset();
        QCOMPARE(tokyo, qint64(-9) * 3600 * 1000);
        QCOMPARE(utc, qint64(0));
        // A time that cannot be read gives no correction, so the device's clock is used as it is.
        QCOMPARE(staff_map::offsetMs(staff_map::isoMs(QStringLiteral("soon")), device), qint64(0));
        // The offset is server minus device: a server ten seconds ahead gives +10000.
        QCOMPARE(
            staff_map::offsetMs(staff_map::isoMs(QStringLiteral("2026-03-07T09:00:10Z")), device),
            qint64(10000));
    }

    // The board takes its offset from the payload when data arrives, then lets the device's clock
    // carry the time on. The manual clock makes that running exact.
    void boardClockRunsBetweenLoads()
    {
        KManualClock clock;
        TestBoardHost host;
        StaffBoard board(host);
        const qint64 device = board.deviceNowMs();
        const QString ahead = QDateTime::fromMSecsSinceEpoch(device + 3600000, QTimeZone::utc())
                                  .toString(Qt::ISODateWithMs);
        host.data = json("{\"payload\":{\"now\":\"" + ahead.toLatin1() + "\"}}");
        board.staffOnData();
        // Held to within 5 s of the hour, not to the exact value, because the device's time was
        // taken before the board received its data.
        QVERIFY(qAbs(board.staffOffsetMs() - 3600000) < 5000);
        const qint64 first = board.staffNow();
        // Ninety seconds pass without a new payload and staffNow moves by exactly as much.
        clock.advance(std::chrono::seconds(90));
        QCOMPARE(board.staffNow() - first, qint64(90000));
        // An unreadable time drops the hour learnt from the earlier load; the old offset is not
        // kept.
        host.data = json("{'payload':{'now':'x'}}");
        board.staffOnData();
        QCOMPARE(board.staffOffsetMs(), qint64(0));
    }

    // items puts the located people first and the stale ones after them, and leaves out entries
    // that are not objects. Of the seven, five have a position and two do not.
    void zonesAndCounts()
    {
        const kjson::Object payload =
            json("{ "
                 "'people':[ "
                 "{'name':'P1','zone':'office','last_at':'2026-03-07T08:59:00Z'}, "
                 "{'name':'P2','zone':'','last_at':'2026-03-07T08:59:00Z'}, "
                 "{'name':'P3','zone':'site','last_at':'2026-03-07T08:59:00Z'}, "
                 "{'name':'P4','zone':0,'live':{'until':'2026-03-07T10:00:00Z'}}, "
                 "{'name':'P5'}, "
                 "'not a map'], "
                 "'stale':[{'name':'S1','zone':'office','status':'stale'}, "
                 "{'name':'S2','status':'online'}]}");
        const QList<StaffItem> all = staff_map::items(payload);
        QCOMPARE(names(all), (QStringList{"P1", "P2", "P3", "P4", "P5", "S1", "S2"}));
        QStringList zones;
        for (const StaffItem &item : all)
            zones << staff_map::zone(item.entry, item.located);
        // A zone that is empty or absent reads as "unknown", and the number 0 becomes the text
        // "0". S1 says "office" but has no position, so its own zone is ignored in favour of
        // "nopos".
        QCOMPARE(zones,
                 (QStringList{"office", "unknown", "site", "0", "unknown", "nopos", "nopos"}));
        const QMap<QString, int> counts = staff_map::counts(all, kNow, 0);
        // Live people are counted on top of their zone: P4 adds one to both "0" and "live". "map"
        // is the number with a position, P1 to P5. A zone outside the fixed set gets a key of its
        // own, while the fixed ones stay at zero when nobody is there.
        const QMap<QString, int> expected{{"office", 1}, {"external", 0}, {"home", 0},
                                          {"nopos", 2},  {"unknown", 2},  {"site", 1},
                                          {"0", 1},      {"live", 1},     {"map", 5}};
        QCOMPARE(counts, expected);

        const auto shown = [&](const QString &loc) {
            QStringList out;
            for (const StaffItem &item : all)
                if (staff_map::passesLoc(item, loc, kNow, 0))
                    out << kjson::textOrJson(item.entry, "name");
            return out;
        };
        // An empty location filter lets everybody through, with or without a position.
        QCOMPARE(shown(QString()).size(), 7);
        QCOMPARE(shown("live"), QStringList{"P4"});
        QCOMPARE(shown("nopos"), (QStringList{"S1", "S2"}));
        QCOMPARE(shown("office"), QStringList{"P1"});
        QCOMPARE(shown("unknown"), (QStringList{"P2", "P5"}));
    }

    // A member of the wrong kind leads to an empty board, not to a failure. This holds for the
    // payload itself as well as for the lists inside it.
    void wrongKindsReadAsEmpty_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::newRow("payload a list") << QByteArray("{'payload':[{'people':[]}]}");
        QTest::newRow("payload a text") << QByteArray("{'payload':'people'}");
        QTest::newRow("no payload") << QByteArray("{'copy':{}}");
        QTest::newRow("lists of the wrong kind") << QByteArray(
            "{'payload':{'people':{'a':{'name':'x'}},'stale':'x','groups':3,'departments':{}}}");
        QTest::newRow("empty lists") << QByteArray("{'payload':{'people':[],'stale':[]}}");
    }
    void wrongKindsReadAsEmpty()
    {
        QFETCH(QByteArray, block);
        const staff_map::Board board =
            staff_map::Board::derive(json(block), staff_map::Filters{}, kNow, u"none"_qs);
        QVERIFY(board.items.isEmpty());
        QVERIFY(board.groups.isEmpty());
        for (auto it = board.counts.cbegin(); it != board.counts.cend(); ++it)
            QCOMPARE(it.value(), 0);
        // The keys present on an empty board are office, external, home, nopos, unknown, live and
        // map. They can be shown with a zero without first asking whether they exist.
        QCOMPARE(board.counts.size(), 7);
    }

    // Six hexadecimal digits are needed, in either case and with or without the hash; otherwise
    // the grey fallback is used. The colour is seen through the group formed by a single person.
    void colours_data()
    {
        QTest::addColumn<QByteArray>("color");
        QTest::addColumn<QColor>("expected");
        const QColor fallback(0x47, 0x55, 0x69);
        QTest::newRow("hash, lower case") << QByteArray("\"#abcdef\"") << QColor(0xAB, 0xCD, 0xEF);
        QTest::newRow("upper case") << QByteArray("\"ABCDEF\"") << QColor(0xAB, 0xCD, 0xEF);
        QTest::newRow("five digits") << QByteArray("\"#abcde\"") << fallback;
        QTest::newRow("seven digits") << QByteArray("\"#abcdef0\"") << fallback;
        QTest::newRow("not hex") << QByteArray("\"#abcdeg\"") << fallback;
        // As a text these six digits would be a valid colour. They are refused here because the
        // value is a JSON number.
        QTest::newRow("a number") << QByteArray("123456") << fallback;
    }
    void colours()
    {
        QFETCH(QByteArray, color);
        QFETCH(QColor, expected);
        // The row's value goes in as raw JSON, which is why the rows carry their own quotes and
        // can also hold a number.
        const kjson::Object payload =
            json("{\"people\":[{\"dept_key\":\"d\",\"color\":" + color + "}]}");
        const QList<staff_map::StaffGroup> groups =
            staff_map::groups(staff_map::items(payload), payload, kNow, u"none"_qs);
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.first().color, expected);
    }

    // Case and spaces do not matter: "annl" is found in "Ann Lee". Name and department are
    // searched as one run of text, so "leeassembly" matches across their border.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        QTest::newRow("annl") << u"annl"_qs << true;
        QTest::newRow("ANN LEE") << u"ANN LEE"_qs << true;
        QTest::newRow("nl") << u"nl"_qs << true;
        QTest::newRow("across name and department") << u"leeassembly"_qs << true;
        QTest::newRow("place") << u"plant 2"_qs << true;
        // The byte order mark is invisible, so it is dropped from the query along with the spaces
        // and "ann" is what gets searched.
        QTest::newRow("byte order mark") << u"an\uFEFFn"_qs << true;
        // The department's key is not part of the searched text, although its name is.
        QTest::newRow("only in dept_key") << u"k77"_qs << false;
        QTest::newRow("absent") << u"bob"_qs << false;
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(bool, found);
        const StaffItem ann{json("{'name':'Ann Lee','dept':'Assembly','dept_key':'k77', "
                                 "'zone_place':'Plant 2'}"),
                            true, std::nullopt};
        staff_map::Filters filters;
        filters.base = true;
        filters.query = query;
        QCOMPARE(staff_map::passesBase(ann, filters), found);
        // With base off the query is not applied, so the person passes even when the text would
        // not match.
        filters.base = false;
        QVERIFY(staff_map::passesBase(ann, filters));
    }

    // The filters work in two steps. The department narrows the people to the base list, and the
    // location then narrows that list to the shown one.
    void departmentFilter()
    {
        const kjson::Object block =
            json("{'payload':{'people':[ "
                 "{'name':'A','dept_key':'4','zone':'office','last_at':'2026-03-07T08:59:00Z'}, "
                 "{'name':'B','dept_key':'5','zone':'home','last_at':'2026-03-07T08:59:00Z'}, "
                 "{'name':'C','dept_key':'4','zone':'home','last_at':'2026-03-07T08:59:00Z'}]}}");
        staff_map::Filters filters;
        filters.base = true;
        filters.dept = u"4"_qs;
        filters.loc = u"home"_qs;
        const staff_map::Board board = staff_map::Board::derive(block, filters, kNow, {});
        QCOMPARE(names(board.base), (QStringList{"A", "C"}));
        QCOMPARE(names(board.shown), QStringList{"C"});
        // The two counts belong to the two steps: A is in the office and counts in the base, but
        // is gone from the counts once the location "home" is applied.
        QCOMPARE(board.baseCounts.value("office"), 1);
        QCOMPARE(board.counts.value("office"), 0);
        filters.base = false; // the operations view: no department filter
        // B and C are both at home. The department no longer holds B back, while the location
        // filter still keeps A out.
        QCOMPARE(staff_map::Board::derive(block, filters, kNow, {}).shown.size(), 2);
    }

    // Departments come in the order of "groups", then those that "departments" adds, then the ones
    // known just from people, in order of first appearance. That gives b and a, then c (a is
    // already there), then z and y. The names and colours come from the members.
    void departmentOrder()
    {
        const kjson::Object payload =
            json("{ "
                 "'groups':[{'key':'b'},{'key':'a'}], "
                 "'departments':[{'key':'a'},{'key':'c'}], "
                 "'people':[{'name':'1','dept_key':'z','dept':'Zeta'}, "
                 "{'name':'2','dept_key':'c'}, "
                 "{'name':'3','dept_key':'y','dept':'Ypsilon'}, "
                 "{'name':'4','dept_key':'a','dept':'Alpha'}, "
                 "{'name':'5','dept_key':'b','dept':'Beta','color':'#112233'}]}");
        const QList<staff_map::StaffGroup> groups =
            staff_map::groups(staff_map::items(payload), payload, kNow, u"No department"_qs);
        QStringList keys, heads;
        for (const staff_map::StaffGroup &g : groups) {
            keys << g.key;
            heads << g.name;
        }
        QCOMPARE(keys, (QStringList{"b", "a", "c", "z", "y"}));
        // Person 2 carries no department name, so the group "c" takes the fallback text passed in.
        QCOMPARE(heads, (QStringList{"Beta", "Alpha", "No department", "Zeta", "Ypsilon"}));
        QCOMPARE(groups.first().color, QColor(0x11, 0x22, 0x33));
        QCOMPARE(groups[1].color, QColor(0x47, 0x55, 0x69));
    }

    // A department whose people fall into several sections becomes one group per section, with the
    // key "department:section". People without a section come first and keep the department's name
    // as heading; the others are headed by their section, in sorted order whatever the order of
    // the people.
    void sectionGroups()
    {
        const kjson::Object payload =
            json("{'people':[ "
                 "{'name':'b1','dept_key':'4','dept':'Install','section':'B','color':'#0000ff'}, "
                 "{'name':'a1','dept_key':'4','dept':'Install','section':'A'}, "
                 "{'name':'n1','dept_key':'4','dept':'Install'}]}");
        const QList<staff_map::StaffGroup> groups =
            staff_map::groups(staff_map::items(payload), payload, kNow, u"none"_qs);
        QStringList keys, heads;
        for (const staff_map::StaffGroup &g : groups) {
            keys << g.key;
            heads << g.name;
            QCOMPARE(g.color, QColor(0x47, 0x55, 0x69)); // the first sorted member's ("n1")
        }
        QCOMPARE(keys, (QStringList{"4:", "4:A", "4:B"}));
        QCOMPARE(heads, (QStringList{"Install", "A", "B"}));

        // When all are in the same section there is nothing to tell apart, so the department stays
        // one group with its plain key and its own name.
        const kjson::Object one =
            json("{'people':[ "
                 "{'name':'x','dept_key':'4','dept':'Install','section':'A'}, "
                 "{'name':'y','dept_key':'4','dept':'Install','section':'A'}]}");
        const QList<staff_map::StaffGroup> single =
            staff_map::groups(staff_map::items(one), one, kNow, u"none"_qs);
        QCOMPARE(single.size(), 1);
        QCOMPARE(single.first().key, u"4"_qs);
        QCOMPARE(single.first().name, u"Install"_qs);
    }

    // Members are ranked by status first (live, online, recent, then without a position) and by
    // name within a status.
    void memberOrder()
    {
        const kjson::Object payload = json(
            "{'people':[ "
            "{'name':'ana','dept_key':'d','last_at':'2026-03-07T08:59:00Z'}, "
            "{'name':'rec','dept_key':'d','last_at':'2026-03-06T08:59:00Z'}, "
            "{'name':'Zed','dept_key':'d','last_at':'2026-03-07T08:59:00Z'}, "
            "{'name':'liv','dept_key':'d','live':{'until':'2026-03-07T10:00:00Z'}}, "
            "{'name':'sec','dept_key':'d','section':'S','live':{'until':'2026-03-07T10:00:00Z'}}], "
            "'stale':[{'name':'st2','dept_key':'d','status':'stale'}, "
            "{'name':'st1','dept_key':'d','status':'online'}]}");
        const QList<staff_map::StaffGroup> groups =
            staff_map::groups(staff_map::items(payload), payload, kNow, u"none"_qs);
        // One department with two sections: the empty one, then "S".
        QCOMPARE(groups.size(), 2);
        // "Zed" precedes "ana" because upper-case letters sort before lower-case ones. "st1"
        // claims to be online but stays behind "rec", since its lack of a position decides its
        // rank.
        QCOMPARE(names(groups[0].items), (QStringList{"liv", "Zed", "ana", "rec", "st1", "st2"}));
        QCOMPARE(names(groups[1].items), QStringList{"sec"});
    }

    // Below 45 s the text is "now", below an hour minutes, below two days hours, and then days.
    // Each limit is tried from both sides.
    void ages_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("44 s") << 44.0 << u"ago_now"_qs;
        QTest::newRow("45 s") << 45.0 << u"ago_min 1"_qs;
        QTest::newRow("89 s") << 89.0 << u"ago_min 1"_qs;
        // Minutes are rounded to the nearest: 89 / 60 is 1.48 and gives 1, while 90 / 60 is 1.5
        // and gives 2. So 3599 s reads as 60 minutes, just before the hours begin.
        QTest::newRow("90 s") << 90.0 << u"ago_min 2"_qs;
        QTest::newRow("3599 s") << 3599.0 << u"ago_min 60"_qs;
        QTest::newRow("3600 s") << 3600.0 << u"ago_h 1"_qs;
        // Hours are cut, not rounded: 172799 / 3600 is 47.99 and gives 47. One second later the
        // text changes to 2 days.
        QTest::newRow("172799 s") << 172799.0 << u"ago_h 47"_qs;
        QTest::newRow("172800 s") << 172800.0 << u"ago_d 2"_qs;
        QTest::newRow("5 minutes ahead") << -300.0 << u"ago_now"_qs;
    }
    void ages()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(staff_map::ago(kKeys, before(seconds), kNow), text);
    }

    // Times are shown at UTC+9: 00:05Z becomes 09:05, and 15:30Z on the last day of the year
    // becomes 00:30 on 1 January. A time already given at +09:00 keeps its hour.
    void clockTexts_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTC morning") << u"2026-03-07T00:05:00Z"_qs << u"03/07 09:05"_qs;
        QTest::newRow("year end") << u"2026-12-31T15:30:00Z"_qs << u"01/01 00:30"_qs;
        QTest::newRow("Japan offset") << u"2026-03-07T09:05:00+09:00"_qs << u"03/07 09:05"_qs;
        QTest::newRow("empty") << QString() << u"—"_qs;
        QTest::newRow("x") << u"x"_qs << u"—"_qs;
    }
    void clockTexts()
    {
        QFETCH(QString, iso);
        QFETCH(QString, text);
        QCOMPARE(staff_map::hm(iso), text);
        // An unreadable time gives the same dash as an age, so the two texts cannot disagree about
        // it.
        if (text == u"—")
            QCOMPARE(staff_map::ago(kKeys, iso, kNow), text);
    }

    // An office with a named place uses the "at" text with the place filled in; without one it
    // falls back to the plain office label.
    void zoneLabels_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("located");
        QTest::addColumn<QString>("label");
        QTest::newRow("office at a place")
            << QByteArray("{'zone':'office','zone_place':'Plant 2'}") << true << u"at Plant 2"_qs;
        QTest::newRow("approximate")
            << QByteArray("{'zone':'office','zone_place':'Plant 2','zone_approx':true}") << true
            << u"at Plant 2 (loc_approx)"_qs;
        // The mark for an approximate position needs a JSON true; the text "true" does not count.
        QTest::newRow("approximate as a text")
            << QByteArray("{'zone':'office','zone_place':'Plant 2','zone_approx':'true'}") << true
            << u"at Plant 2"_qs;
        QTest::newRow("office without place")
            << QByteArray("{'zone':'office'}") << true << u"loc_office"_qs;
        // "site" is counted as a zone of its own but has no label of its own, so it reads as
        // unknown.
        QTest::newRow("site") << QByteArray("{'zone':'site'}") << true << u"loc_unknown"_qs;
        // Without a position neither the zone nor the approximate mark is used.
        QTest::newRow("stale approximate")
            << QByteArray("{'zone':'office','zone_approx':true}") << false << u"loc_nopos"_qs;
    }
    void zoneLabels()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, located);
        QFETCH(QString, label);
        QCOMPARE(staff_map::zoneLabel(StaffItem{json(entry), located, std::nullopt}, kKeys), label);
    }

    // The look follows the label's rules with one addition: the pill can be asked for without
    // words, as in lists short of room.
    void zonePills_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("located");
        QTest::addColumn<bool>("words");
        QTest::addColumn<QString>("text"); // "-" for none
        QTest::addColumn<uint>("icon");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("ink");
        const QColor white(Qt::white);
        const QColor muted(0x5B, 0x6B, 0x82);
        QTest::newRow("stale approximate: the white nopos pill")
            << QByteArray("{'zone':'office','zone_approx':true}") << false << true
            << u"loc_nopos"_qs << 0xF05Bu << white << muted;
        // With words the sign follows the label directly, without a space.
        QTest::newRow("office approximate")
            << QByteArray("{'zone':'office','zone_approx':true}") << true << true
            << u"loc_office≈"_qs << 0xF1ADu << QColor(0x25, 0x63, 0xEB) << white;
        // Without words and without an approximate position there is no text at all, not an empty
        // one, so the pill reserves no gap beside the icon.
        QTest::newRow("no words: icon alone")
            << QByteArray("{'zone':'home'}") << true << false << u"-"_qs << 0xF015u
            << QColor(0x0D, 0x94, 0x88) << white;
        // The sign for an approximate position stays even when the words are left out, since the
        // icon alone would look exact.
        QTest::newRow("no words, approximate: icon and ≈")
            << QByteArray("{'zone':'external','zone_approx':true}") << true << false << u"≈"_qs
            << 0xF1B9u << QColor(0xEA, 0x58, 0x0C) << white;
        QTest::newRow("empty zone: unknown")
            << QByteArray("{'zone':''}") << true << true << u"loc_unknown"_qs << 0xF3C5u
            << QColor(0x64, 0x74, 0x8B) << white;
        QTest::newRow("site looks the same")
            << QByteArray("{'zone':'site'}") << true << true << u"loc_unknown"_qs << 0xF3C5u
            << QColor(0x64, 0x74, 0x8B) << white;
    }
    void zonePills()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, located);
        QFETCH(bool, words);
        QFETCH(QString, text);
        QFETCH(uint, icon);
        QFETCH(QColor, fill);
        QFETCH(QColor, ink);
        TestBoardHost host;
        // Each text is its own key, so the pill's text shows which key was looked up.
        host.data = json(
            "{'copy':{'loc_nopos':'loc_nopos','loc_office':'loc_office', "
            "'loc_home':'loc_home','loc_external':'loc_external','loc_unknown':'loc_unknown'}}");
        StaffBoard board(host);
        // The test takes ownership of the item, so the pointer deletes it when the row ends.
        std::unique_ptr<V2Item> item(board.staffZoneTag(
            VaduMetrics(1920, 1080), StaffItem{json(entry), located, std::nullopt}, 15, words));
        const auto *pill = qobject_cast<StaffZonePill *>(item.get());
        QVERIFY(pill);
        const staff_map::ZoneLook &tag = pill->tag();
        // "-" stands in for a missing text, which keeps it apart from a text that is there but
        // empty.
        QCOMPARE(tag.text.value_or(u"-"_qs), text);
        QCOMPARE(uint(tag.icon), icon);
        QCOMPARE(tag.fill, fill);
        QCOMPARE(tag.ink, ink);
        // The border has the zone's colour in both styles, also where the fill is white.
        QCOMPARE(tag.border, staff_map::zoneColor(tag.zone));
        // The pill has to be wider than 15, the size it was asked for, because of its padding.
        QVERIFY(pill->size().width() > 15);
    }

    // Each row paints a pill twice, once through StaffZonePill and once with the hand-drawn code
    // above, and compares the pictures. The rows vary the size, the text, the position and the
    // scale, as these decide how edges fall between pixels.
    void zonePillPaintsAsItsOwnPainterDid_data()
    {
        QTest::addColumn<qreal>("size");
        QTest::addColumn<bool>("nopos");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasText");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<qreal>("scale");
        // The list's sizes at 1440 and 1920 wide (0.9 of the small font), the sheets' 15.
        QTest::newRow("1440, words") << 9.0 << false << u"Office"_qs << true << QPointF() << 1.0;
        // The shift by a fraction of a pixel makes the smoothed edges differ from those at a whole
        // position, so a small error in placement becomes visible.
        QTest::newRow("1920, words, moved")
            << 11.0592 << false << u"Factory ≈"_qs << true << QPointF(3.37, 1.61) << 1.0;
        QTest::newRow("1920, icon only")
            << 11.0592 << false << QString() << false << QPointF(0.5, 0.25) << 1.0;
        QTest::newRow("approximate only") << 9.0 << false << u"≈"_qs << true << QPointF() << 1.0;
        QTest::newRow("no position, scaled")
            << 15.0 << true << u"No position"_qs << true << QPointF(0.2, 0.7) << 1.37;
        // Not the same as no text: the gap beside the icon has to be there although nothing is
        // written in it.
        QTest::newRow("given, empty") << 12.5 << false << QString() << true << QPointF() << 1.0;
    }
    void zonePillPaintsAsItsOwnPainterDid()
    {
        QFETCH(qreal, size);
        QFETCH(bool, nopos);
        QFETCH(QString, text);
        QFETCH(bool, hasText);
        QFETCH(QPointF, at);
        QFETCH(qreal, scale);
        staff_map::ZoneLook tag;
        tag.zone = nopos ? u"nopos"_qs : u"office"_qs;
        tag.border = staff_map::zoneColor(tag.zone);
        tag.fill = nopos ? QColor(Qt::white) : tag.border;
        tag.ink = nopos ? QColor(0x64, 0x74, 0x8B) : QColor(Qt::white);
        tag.icon = staff_map::zoneIcon(tag.zone);
        if (hasText)
            tag.text = text;
        StaffZonePill pill(tag, size);
        QCOMPARE(pill.size(), oldPillSize(tag, size));
        // Four spare units on both axes leave room for the shift, at most 3.37 here, before the
        // whole is scaled. Without them part of the pill could fall outside the picture and go
        // uncompared.
        const QSize canvas(int(std::ceil((pill.size().width() + 4) * scale)),
                           int(std::ceil((pill.size().height() + 4) * scale)));
        QImage shown(canvas, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        // Copied after the fill, so both pictures start with the same size, format and transparent
        // background.
        QImage expected = shown;
        {
            // The painter lives in its own block so that it has finished with the picture before
            // the comparison reads it.
            QPainter p(&shown);
            // Scaling comes before the shift, so the position is scaled as well; both pictures
            // need the same order.
            p.scale(scale, scale);
            p.translate(at);
            pill.paint(&p, nullptr, nullptr);
        }
        {
            QPainter p(&expected);
            p.scale(scale, scale);
            p.translate(at);
            oldPillPaint(p, tag, size);
        }
        // An exact comparison, pixel for pixel. Both pictures are made in the same run with the
        // same fonts, so no stored picture has to match the machine.
        QCOMPARE(shown, expected);
    }

    // ts looks in the block's "copy" first and asks the host for what is absent there: "view_only"
    // is not in the block and comes from staffHostText.
    void boardTextsPreferTheBlock()
    {
        TestBoardHost host;
        host.data = json("{'copy':{'st_live':'Ao vivo','empty':''}}");
        StaffBoard board(host);
        QCOMPARE(board.ts("st_live"), u"Ao vivo"_qs);
        QCOMPARE(board.ts("view_only"), u"from the view"_qs);
        QCOMPARE(board.ts("empty"), QString());
        // Moving up from the list leads to the block the host names in staffUp. Downwards there is
        // no target, which is answered with an empty name.
        QCOMPARE(board.staffNav(StaffBoard::kListBlock, VaduKey::up), u"tm_depts"_qs);
        QCOMPARE(board.staffNav(StaffBoard::kListBlock, VaduKey::down), QString());
    }

    // stale() gives the object that holds the last known position, or nothing. It can be the entry
    // itself, when that is marked stale, or the "last_pos" of the attached app data.
    void staleLastPosition()
    {
        StaffItem stale{json("{'status':'stale','last_at':'x'}"), false, std::nullopt};
        QCOMPARE(kjson::textOrJson(*stale.stale(), "last_at"), u"x"_qs);
        // A person with a position has no use for an old one, so the mark is ignored.
        StaffItem located{json("{'status':'stale'}"), true, std::nullopt};
        QVERIFY(!located.stale());
        StaffItem app{json("{'status':'online','last_pos':{'last_place':'Gate'}}"), false,
                      std::nullopt};
        // A "last_pos" in the entry itself is not looked at. The same object counts once it is set
        // as the app data below.
        QVERIFY(!app.stale());
        app.app = app.entry;
        QCOMPARE(kjson::textOrJson(*app.stale(), "last_place"), u"Gate"_qs);
        // "last_pos" has to be an object; a plain text gives nothing.
        app.app = json("{'last_pos':'Gate'}");
        QVERIFY(!app.stale());
    }

    // Choosing the location that is already set switches it off again, and an empty one clears it.
    // Either way the list goes back to its first page, because the old page may not exist in the
    // new selection.
    void setLocSwitches()
    {
        TestBoardHost host;
        StaffBoard board(host);
        board.staffSetLoc("office");
        QCOMPARE(board.staffLoc(), u"office"_qs);
        QVERIFY(host.blocks.empty()); // no list block yet: none is made
        // The test makes the list block here, so from now on there is a page to reset.
        host.blocks[StaffBoard::kListBlock].page = 3;
        board.staffSetLoc("office");
        QCOMPARE(board.staffLoc(), QString());
        QCOMPARE(host.blocks[StaffBoard::kListBlock].page, 0);
        board.staffSetLoc("home");
        host.blocks[StaffBoard::kListBlock].page = 2;
        board.staffSetLoc("");
        QCOMPARE(board.staffLoc(), QString());
        QCOMPARE(host.blocks[StaffBoard::kListBlock].page, 0);
        board.staffSetLoc("");
        QCOMPARE(board.staffLoc(), QString());
        // One hold and one rebuild for each of the five calls, including the last, which clears a
        // filter that was already empty. The hold asked for is 30 seconds.
        QCOMPARE(host.holds, 5);
        QCOMPARE(host.lastHold, 30000);
        QCOMPARE(host.rebuilds, 5);
        // The single block is the one the test made itself; the board added none.
        QCOMPARE(host.blocks.size(), size_t(1));
    }

    // The filters act on the board only when the host allows them, and the host is asked anew each
    // time: changing its fields is enough, without a new load.
    void boardFiltersThroughTheHost()
    {
        TestBoardHost host;
        host.data = json(
            "{'payload':{'online_s':600,'people':[ "
            "{'name':'Ann Lee','dept_key':'4','zone':'office','last_at':'2026-03-07T08:59:00Z'}, "
            "{'name':'Bo','dept_key':'5','zone':'home','last_at':'2026-03-07T08:59:00Z'}]}}");
        StaffBoard board(host);
        // Spaces around the query are removed before it is stored.
        board.setStaffQuery("  ann  ");
        QCOMPARE(board.staffQuery(), u"ann"_qs);
        QCOMPARE(board.staffShown().size(), 2); // the operations view never searches
        host.filters = true;
        QCOMPARE(names(board.staffShown()), QStringList{"Ann Lee"});
        // The query is cleared first, as "ann" would hide Bo and the department alone could not be
        // checked.
        board.setStaffQuery(QString());
        host.dept = u"5"_qs;
        QCOMPARE(names(board.staffBase()), QStringList{"Bo"});
        board.setStaffOpen("5", false);
        // The default is true, so the false has to come from the entry just stored and not from a
        // missing one.
        QCOMPARE(board.staffOpen().value("5", true), false);
        // The two changes of the query and the closed group together asked for one hold.
        QCOMPARE(host.holds, 1);
    }
    // The sample data has to show each status and zone the board can draw, in four languages. It
    // goes through the same reader and rules as a real payload, so a gap in it shows here.
    void sampleBlockShowsEveryCase()
    {
        KSampleServer server(kSampleDataDir());
        // The real time, read once and passed on to the sample and to the rules, so both agree on
        // who is live or online.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QSet<QString> ptKeys;
        for (const QString &lang : {u"pt"_qs, u"jp"_qs, u"en"_qs, u"tl"_qs}) {
            const QJsonObject sample = kSampleStaffBlock(server, lang, now);
            // Written out as text and read back, because the rules take the program's own JSON
            // type and not Qt's.
            const kjson::Object block =
                kjson::parse(QJsonDocument(sample).toJson(QJsonDocument::Compact))->as_object();
            QSet<QString> keys;
            for (const auto &entry : kjson::object(block, "copy")) {
                keys.insert(kjson::qstr(entry.key()));
                QVERIFY2(!kjson::str(&entry.value()).isEmpty(), qPrintable(lang));
            }
            // The first language sets the list of keys, and the others have to match it exactly; a
            // text missing from one translation fails here.
            if (ptKeys.isEmpty())
                ptKeys = keys;
            QCOMPARE(keys, ptKeys);
            QVERIFY(keys.size() >= 60);

            const staff_map::Board board =
                staff_map::Board::derive(block, staff_map::Filters{}, now, u"none"_qs);
            QSet<QString> statuses, zones;
            for (const StaffItem &item : board.items) {
                zones.insert(staff_map::zone(item.entry, item.located));
                // The status is collected just for people with a position, as the others have
                // "nopos" for a zone whatever their status says.
                if (item.located)
                    statuses.insert(staff_map::status(item.entry, now, board.onlineS));
            }
            QCOMPARE(statuses, (QSet<QString>{"live", "online", "recent"}));
            QCOMPARE(zones,
                     (QSet<QString>{"office", "external", "home", "site", "unknown", "nopos"}));
            QCOMPARE(board.counts.value("nopos"), 4);
            QCOMPARE(board.groups.size(), 4);
            QCOMPARE(board.groups.first().key, u"4"_qs);

            staff_map::Filters dept;
            // Without this switch the department below would be ignored, as departmentFilter
            // shows.
            dept.base = true;
            dept.dept = u"4"_qs;
            QStringList sections;
            for (const staff_map::StaffGroup &g :
                 staff_map::Board::derive(block, dept, now, u"none"_qs).groups)
                sections << g.key;
            // Every one of the department is in one of its two teams, named in the language.
            static const QHash<QString, QStringList> kTeams{
                {"pt", {"4:Assistência técnica", "4:Instalação"}},
                {"jp", {"4:保守サービス", "4:設置チーム"}},
                {"en", {"4:Installation", "4:Service"}},
                {"tl", {"4:Pag-install", "4:Serbisyo"}}};
            // Sorted because the order of the teams follows their translated names. The lists in
            // the table have to be written in sorted order too; a language absent from it would be
            // compared with an empty list.
            sections.sort();
            QCOMPARE(sections, kTeams.value(lang));
        }
        // Positions of the people on the move and the signature change every 30 s.
        const QJsonObject later = kSampleStaffBlock(server, u"en"_qs, now + 30000);
        // The signature has to change together with the people, or a reader that compares
        // signatures would miss the move. Both are taken 30 s apart.
        QVERIFY(kSampleStaffSig(now) != kSampleStaffSig(now + 30000));
        QVERIFY(kSampleStaffBlock(server, u"en"_qs, now)["payload"].toObject()["people"] !=
                later["payload"].toObject()["people"]);
    }
};

// Measuring fonts needs a GUI application object, which QTEST_MAIN creates before the slots run.
// kNow is set before that, during static initialisation.
QTEST_MAIN(TstStaffMap)
#include "tst_staff_map.moc"
