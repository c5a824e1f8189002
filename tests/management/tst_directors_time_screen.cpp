/*
 * Opens the directors' time screen on a loopback server and checks the range it asks for, how the
 * answer turns into totals, rows and colours, and which rows open a web page. The tests compose
 * the answer from person() and days() inside page(), in single-quoted JSON that quoted() converts.
 * open() scripts the server first and then opens the route, after which most checks read the row
 * data in the list models; one paints a row and samples a pixel. Each test function and data row
 * gets an environment of its own, so the recorded queries start empty.
 */
#include "route_screen_test.h"
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "nav/modules.h"
#include "screens/management/directors_time_screen.h"
#include "ui/kit/kpi.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/tab_strip.h"

#include <QPainter>
#include <QTest>

using namespace area::management;

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/directors_time_page.php");

// The shades are written out here and not taken from the screen, so a change of colour there shows
// up as a failure. Red marks a critical day, amber pending people, green settled ones.
const QColor kRed(0xDC, 0x26, 0x26);
const QColor kAmber(0xD9, 0x77, 0x06);
const QColor kGreen(0x16, 0xA3, 0x4A);

/// JSON written with single quotes (test literals stay free of escapes).
QByteArray quoted(QByteArray json)
{
    // Replaces every single quote, so no value may contain an apostrophe. Text that is already
    // converted passes through unchanged, so applying it twice does no harm; avatar() relies on
    // that.
    return json.replace('\'', '"');
}

// Days are labelled from d0, each with a gap of 1h. The default of -1 matches no index, so no day
// is critical; days(3, 1) makes three days and marks d1.
QByteArray days(int count, int critical = -1)
{
    QByteArray out = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ',';
        out += "{'label':'d" + QByteArray::number(i) + "','gap':'1h'";
        if (i == critical)
            out += ",'critical':true";
        out += '}';
    }
    return out + ']';
}

/// A page of `rows`; `extra` (single-quoted JSON members) adds members or replaces the default
/// ranges and totals.
QByteArray page(const QByteArray &rows, const char *extra = "")
{
    const QByteArray more(extra);
    QByteArray out =
        "{'title':'Horas','subtitle':'Sub','period':'Março',"
        "'labels':{'missing_days':'Dias sem justificativa','justified_days':'Justificados',"
        "'attendance':'Ponto','task_time':'Tarefas','nobody_pending':'Ninguém',"
        "'attention_queue':'Aguardando','ok_section':'Em dia','resolution_rate':'Resolvidos'},"
        "'rows':[" +
        rows + "],'web_url':'https://acme.brisel.test/modules/tasks/director_time.php'";
    // A default is added only when extra does not name the same member, since an object with the
    // member twice would leave it to the parser which one counts. The search includes the single
    // quotes, so extra must be written with them.
    if (!more.contains("'ranges'"))
        out += ",'ranges':[{'key':'month','label':'Mês'},{'key':'prev','label':'Anterior'},"
               "{'key':'30d','label':'30 dias'}]";
    if (!more.contains("'totals'"))
        out += ",'totals':{'people_pending':2,'pending_days':11,'gap':'13h',"
               "'resolution_rate':87}";
    if (!more.isEmpty())
        out += ',' + more;
    out += '}';
    // Converted once at the end, so rows and extra members can be passed in with single quotes.
    return quoted(out);
}

// personDays is the finished array text, as days() returns it. The other figures are fixed, so a
// row's expected texts are the same for each person; the default address is on the same host as
// the page's web_url.
QByteArray person(const char *name, bool pending, const QByteArray &personDays,
                  const char *web = "https://acme.brisel.test/p/1")
{
    return "{'name':'" + QByteArray(name) + "','pending':" + (pending ? "true" : "false") +
           ",'days':" + personDays +
           ",'department':'Dir','role':'CEO','justified':3,'attendance':'150h',"
           "'task_time':'140h','total_gap':'10h','web_url':'" +
           web + "'}";
}

// Keeps the order of the chips, which the tests check by index.
QStringList labelsOf(const KRecordRowData &row)
{
    QStringList out;
    for (const KMetaChipData &chip : row.chips)
        out << chip.label;
    return out;
}

} // namespace

/// The directors' time against a loopback server: the range asked for, the totals, the panels
/// of pending and settled people, their rows and what a row opens.
class TstDirectorsTimeScreen : public QObject, protected KRouteScreenTest<DirectorsTimeScreen> {
    Q_OBJECT
private:
    [[nodiscard]] QStringList queries() const { return queriesTo(kPath); }
    // The answer has to be scripted before the route opens, because opening sends the first
    // request. args is single-quoted JSON and becomes the route's arguments.
    DirectorsTimeScreen *open(const QByteArray &answer, const char *args = "{}")
    {
        m_env->server->on("GET", kPath, KScript::json(200, answer));
        return openRoute(QStringLiteral("directors_time"), kjson::parse(quoted(args))->as_object());
    }
    KRecordListView *list(const char *which) const
    {
        return child<KRecordListView>(QStringLiteral("directors_time-") + QLatin1String(which) +
                                      QStringLiteral("-list"));
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900), QStringList{}, "pt"); }
    void cleanup() { m_env.reset(); }

    void ranges_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("query");
        QTest::newRow("none") << QByteArray("{}") << QStringLiteral("range=month");
        // "week" is not a range the screen knows, so it asks for the month instead.
        QTest::newRow("week") << QByteArray("{'range':'week'}") << QStringLiteral("range=month");
        QTest::newRow("prev") << QByteArray("{'range':'prev'}") << QStringLiteral("range=prev");
        QTest::newRow("30d") << QByteArray("{'range':'30d'}") << QStringLiteral("range=30d");
    }
    void ranges()
    {
        QFETCH(QByteArray, args);
        QFETCH(QString, query);
        QVERIFY(open(page(person("Ana", false, "[]")), args.constData()));
        QCOMPARE(queries(), QStringList{query});
        // Cuts off the six characters of "range=", so "range=prev" is compared as "prev".
        QCOMPARE(child<KSegmented>("directors_time-range")->selected(), query.mid(6));
        // Created through the module table without arguments, so its range is the month whatever
        // the data row says. It is never shown, so the test owns it and deletes it.
        std::unique_ptr<QWidget> module(KModules::screenFor(QStringLiteral("directors_time")));
        auto *fromModule = qobject_cast<DirectorsTimeScreen *>(module.get());
        QVERIFY(fromModule);
        QCOMPARE(fromModule->range(), QStringLiteral("month"));
    }

    void choosingARange()
    {
        QVERIFY(open(page(person("Ana", false, "[]"))));
        // Sends the control's signal directly in place of a click on a segment.
        emit child<KSegmented>("directors_time-range")->changed(QStringLiteral("prev"));
        QVERIFY(kSettle());
        // The first entry is the load on opening, the second the one caused by the choice.
        QCOMPARE(queries(), (QStringList{"range=month", "range=prev"}));
        QCOMPARE(child<KSegmented>("directors_time-range")->selected(), QStringLiteral("prev"));
    }

    // The screen knows "30d", so unlike "week" it is kept even though this page offers only
    // "prev".
    void rangeNotOffered()
    {
        QVERIFY(
            open(page(person("Ana", false, "[]"), "'ranges':[{'key':'prev','label':'Anterior'}]"),
                 "{'range':'30d'}"));
        auto *segments = child<KSegmented>("directors_time-range");
        QVERIFY(segments);
        // No option reads as the range in use, which the query keeps.
        QCOMPARE(segments->selected(), QStringLiteral("30d"));
        QCOMPARE(queries(), QStringList{"range=30d"});
    }

    void totals_data()
    {
        QTest::addColumn<QByteArray>("totals");
        QTest::addColumn<QStringList>("figures");
        // The count of days comes as the text '11' and still reads as 11, while the rate gains its
        // percent sign.
        QTest::newRow("all") << QByteArray("'totals':{'people_pending':2,'pending_days':'11',"
                                           "'gap':'13h','resolution_rate':87}")
                             << QStringList{"2", "11", "13h", "87%"};
        // A text that is no number counts as 0, an absent gap stays empty, and an absent rate
        // still shows as "0%".
        QTest::newRow("missing") << QByteArray("'totals':{'people_pending':'x'}")
                                 << QStringList{"0", "0", "", "0%"};
        QTest::newRow("not a map")
            << QByteArray("'totals':[1,2]") << QStringList{"0", "0", "", "0%"};
    }
    void totals()
    {
        QFETCH(QByteArray, totals);
        QFETCH(QStringList, figures);
        QVERIFY(open(page(person("Ana", false, "[]"), totals.constData())));
        QStringList shown;
        // The tiles are numbered from 0 in the order people, days, gap, rate.
        for (int i = 0; i < 4; ++i) {
            auto *tile =
                child<KKpiTile>(QStringLiteral("directors_time-kpi-") + QString::number(i));
            QVERIFY(tile);
            shown << tile->value();
        }
        QCOMPARE(shown, figures);
    }

    void pendingRows()
    {
        // Daiki has nine days and none critical, Élodie three with d1 critical, and Ana is
        // settled, so the pending list holds two rows.
        QVERIFY(open(page(person("Daiki", true, days(9)) + ',' +
                          person("Élodie", true, days(3, 1)) + ',' + person("Ana", false, "[]"))));
        auto *pending = list("pending");
        QVERIFY(pending);
        QCOMPARE(pending->recordModel()->rowCount(), 2);
        const KRecordRowData &nine = pending->recordModel()->row(0);
        const QStringList nineLabels = labelsOf(nine);
        // One chip for the count, at most kDayChips for days, and one for the times. Nine days
        // exceed that limit, yet the first chip still counts all nine.
        QCOMPARE(nineLabels.size(), 1 + DirectorsTimeScreen::kDayChips + 1);
        QCOMPARE(nineLabels.first(), QStringLiteral("Dias sem justificativa 9"));
        // The count takes index 0, so day n stands at index n + 1 and index 6 is d5.
        QCOMPARE(nineLabels.at(6), QStringLiteral("d5 1h"));
        QCOMPARE(nineLabels.last(), QStringLiteral("Ponto 150h / Tarefas 140h"));
        QCOMPARE(*nine.chips.last().color, QColor(0x47, 0x55, 0x69));
        // No critical day: amber throughout.
        QCOMPARE(*nine.stripe, kAmber);
        QCOMPARE(*nine.chips.first().color, kAmber);
        QCOMPARE(*nine.trailingColor, kAmber);
        QCOMPARE(nine.trailing, QStringLiteral("10h"));
        QCOMPARE(nine.subtitle, QStringLiteral("Dir · CEO"));
        QCOMPARE(nine.leadingText, QStringLiteral("D"));
        QVERIFY(nine.tappable);
        // One critical day: the stripe, the count and the total red, the other days amber.
        const KRecordRowData &critical = pending->recordModel()->row(1);
        QCOMPARE(*critical.stripe, kRed);
        QCOMPARE(*critical.chips.at(0).color, kRed);
        QCOMPARE(*critical.trailingColor, kRed);
        QCOMPARE(*critical.chips.at(1).color, kAmber);
        // Index 2 is d1, the critical day; its neighbours d0 and d2 stay amber although the row as
        // a whole turns red.
        QCOMPARE(*critical.chips.at(2).color, kRed);
        QCOMPARE(*critical.chips.at(3).color, kAmber);
        // The initial is a whole letter, not the first byte of its UTF-8 form.
        QCOMPARE(critical.leadingText, QStringLiteral("É"));
        QVERIFY(!child<KAlert>("directors_time-nobody"));

        auto *settled = list("settled");
        QVERIFY(settled);
        const KRecordRowData &ok = settled->recordModel()->row(0);
        // Settled people get the justified count in place of the missing days, with no chips for
        // single days.
        QCOMPARE(labelsOf(ok), (QStringList{"Justificados 3", "Ponto 150h / Tarefas 140h"}));
        QCOMPARE(*ok.stripe, kGreen);
        QCOMPARE(*ok.chips.first().color, kGreen);
        // An icon takes the place of the total that pending rows show at the end.
        QVERIFY(!ok.trailingIcon.isNull());
        QVERIFY(ok.trailing.isEmpty());
        QVERIFY(kUnnamedControls(m_env->window.get()).isEmpty());
    }

    void nobodyPending()
    {
        QVERIFY(open(page(person("Ana", false, "[]") + ',' + person("Bo", 0, "[]"))));
        QVERIFY(child<KAlert>("directors_time-nobody"));
        // With nobody pending the panel is left out entirely, not shown empty.
        QVERIFY(!child<KPanel>("directors_time-pending"));
        // The order is compared by y(), which is relative to the parent and so has meaning only
        // between siblings.
        auto *settled = child<KPanel>("directors_time-settled");
        QVERIFY(settled);
        // The notice comes before the settled panel.
        QVERIFY(child<KAlert>("directors_time-nobody")->y() < settled->y());
        QCOMPARE(list("settled")->recordModel()->rowCount(), 2);
    }

    void avatar()
    {
        // The first person has no name and no photo; the second has no "pending" member, which
        // reads as settled.
        QVERIFY(open(page(quoted("{'name':'','pending':false},{'name':'Ana','photo':"
                                 "'/uploads/people/1.jpg'}"))));
        const KRecordRowData &empty = list("settled")->recordModel()->row(0);
        QCOMPARE(empty.leadingText, QString());
        QCOMPARE(empty.leadingImage, QString());
        // Keeps the avatar's place in the row even without a picture or an initial.
        QVERIFY(empty.leadingAlways);
        QCOMPARE(empty.leadingSide, DirectorsTimeScreen::kAvatarSide);
        QCOMPARE(*empty.leadingGround, QColor(0xEF, 0xF4, 0xFD));
        QVERIFY(empty.leadingRound);
        // The empty avatar is painted: its pale ground, nothing on it.
        QImage image(400, 80, QImage::Format_ARGB32);
        // White differs from the avatar's pale ground, so an avatar left unpainted would be
        // noticed.
        image.fill(Qt::white);
        {
            // The braces end the painter before the image is read.
            QPainter p(&image);
            KRecordRowPaint::paint(p, image.rect(), empty, {});
        }
        // The tile sits after the row's padding and stripe, under its top padding.
        const int side = DirectorsTimeScreen::kAvatarSide;
        // The middle of the avatar is where an initial would be drawn, so finding the plain ground
        // there shows that nothing lies on it.
        const QColor centre = image.pixelColor(12 + 3 + side / 2, 10 + side / 2);
        QCOMPARE(centre, QColor(0xEF, 0xF4, 0xFD));
        const KRecordRowData &photo = list("settled")->recordModel()->row(1);
        QCOMPARE(photo.leadingImage, QStringLiteral("/uploads/people/1.jpg"));
        // The initial is filled in even when there is a photo.
        QCOMPARE(photo.leadingText, QStringLiteral("A"));
        QCOMPARE(photo.leadingColor, QColor(0x1E, 0x5D, 0xC8));
    }

    void opensTrustedPagesOnly()
    {
        // Ana's page is on the same host as the page's web_url, Eve's on another one.
        QVERIFY(open(page(person("Ana", true, days(1)) + ',' +
                          person("Eve", false, "[]", "https://evil.test/p/2"))));
        // Has to exist before a row is activated, so that it catches the address.
        KUrlRecorder recorder;
        // Eve goes first, while the record is still empty, so any address in it would have to be
        // hers.
        emit list("settled")->activated(list("settled")->recordModel()->row(0).key);
        QVERIFY(kSettle());
        QVERIFY(recorder.urls.isEmpty());
        emit list("pending")->activated(list("pending")->recordModel()->row(0).key);
        QVERIFY(kSettle());
        QCOMPARE(recorder.urls, QList<QUrl>{QUrl("https://acme.brisel.test/p/1")});
        // The pending list has one row, so this key matches none; activating it opens nothing and
        // the count stays at one.
        emit list("pending")->activated(QStringLiteral("directors_time-pending-9"));
        QVERIFY(kSettle());
        QCOMPARE(recorder.urls.size(), 1);
    }
};

QTEST_MAIN(TstDirectorsTimeScreen)
#include "tst_directors_time_screen.moc"
