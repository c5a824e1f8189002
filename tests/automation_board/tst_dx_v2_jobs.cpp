// The work the server does by itself on the dashboard: the report resolver's panel (figures,
// reports in work, queue, routing line, last results) and the scheduled-jobs panel (ranking,
// the short list and "show all", the verdict, the host's jobs, the rows' columns), the two job
// details in the drawer, and both panels on the screen against the loopback server.
#include "dx_board_env.h"

#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/dx_v2_crons.h"
#include "screens/automation_board/dx_v2_drawer.h"
#include "screens/automation_board/dx_v2_flow.h"
#include "screens/automation_board/dx_v2_now.h"
#include "screens/automation_board/dx_v2_resolver.h"
#include "ui/kit/kpi.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>

using namespace area::automation_board;
using namespace dx_palette;

namespace {

// The expected clock times take this moment as 10:00, so kNow - 600 reads 09:50.
constexpr qint64 kNow = KDxBoardEnv::kWall;

// Numbers are spliced into raw JSON texts all over this file, and this keeps those expressions
// short.
QByteArray n(qint64 v)
{
    return QByteArray::number(v);
}

// The result is used without a check, so the text has to be valid JSON with an object at the top.
kjson::Object object(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

/// The texts of the tests, the server's table of their snapshots too.
const QByteArray kTexts =
    R"({"rv_routing":"{l}/{h}/{m}","rv_avg":"avg {t}","u_m":"{n} min","u_s":"{n} s",)"
    R"("u_h":"{n} h","c_show_all":"all {n}","ago_t":"{t} ago","c_dur":"Duration {t}",)"
    R"("c_runs":"Runs {n}","c_last":"Last {t}"})";

// A key missing from the table comes back as itself. That is why expectations such as c_ok_all or
// c_running look like keys: they show which text was chosen without fixing its wording.
DxText texts()
{
    return DxText(QStringLiteral("en"), object(kTexts));
}

// What the faces need when they are built without a screen. The clock is not part of it; it is
// global and set by init().
struct Env {
    DxText t = texts();
    DxFmt f{QStringLiteral("en"), texts()};
};

// Goes through DxV2Page::fromJson like a real snapshot, so the tests cover the reading of odd
// values together with the face made from them.
DxResolverFace resolver(const QByteArray &json)
{
    const Env e;
    return DxResolverFace::of(DxV2Page::fromJson(object(json)).resolver, e.t, e.f, kNow);
}

/// `count` reports as a list, each `extra` added.
QByteArray reports(int count, const QByteArray &extra = {})
{
    // Ids count up from 100, and extra brings its own leading comma: two reports with ,"ok":1 give
    // [{"id":100,"ok":1},{"id":101,"ok":1}]. A count of 0 gives an empty list.
    QByteArray out = "[";
    for (int i = 0; i < count; ++i)
        out += (i ? "," : "") + QByteArray(R"({"id":)") + n(100 + i) + extra + "}";
    return out + "]";
}

/// A product job.
QByteArray job(const char *key, qint64 started, const QByteArray &extra = {})
{
    // The job is enabled in any case, so a test that needs a job switched off writes its JSON by
    // hand. Here too extra starts with a comma.
    return R"({"key":")" + QByteArray(key) + R"(","enabled":true,"started":)" + n(started) + extra +
           "}";
}

// The texts travel inside the snapshot, so a screen that loads it from the server shows the same
// words as a face built with Env.
QByteArray jobsSnapshot(const QList<QByteArray> &brisel, const QByteArray &host = "[]")
{
    QByteArray list;
    // The comma goes before an element once the list has content, so an empty list of jobs stays
    // valid JSON.
    for (const QByteArray &j : brisel)
        list += (list.isEmpty() ? "" : ",") + j;
    return R"({"generated_at":)" + n(kNow) + R"(,"t":)" + kTexts + R"(,"crons":{"brisel":[)" +
           list + R"(],"host":)" + host + "}}";
}

// all stands for the state of the "show all" button; false gives the short list.
DxJobsFace jobs(const QByteArray &snapshot, bool all = false)
{
    const Env e;
    return DxJobsFace::of(DxV2Page::fromJson(object(snapshot)), all, e.t, e.f);
}

QStringList names(const QList<DxJobRowFace> &rows)
{
    QStringList out;
    for (const DxJobRowFace &row : rows)
        out.append(row.name);
    return out;
}

/// `count` enabled, idle jobs "e0", "e1" …, "e0" started first.
QList<QByteArray> enabledJobs(int count)
{
    // Start times rise with the number, so lists sorted by the latest start show these jobs in
    // reverse: the last one comes first.
    QList<QByteArray> out;
    for (int i = 0; i < count; ++i)
        out.append(job(QStringLiteral("e%1").arg(i).toLatin1().constData(), kNow - 1000 + i));
    return out;
}

QString rowValue(QWidget *root, const QString &label)
{
    auto *list = root ? root->findChild<QWidget *>(QStringLiteral("dx2_dl")) : nullptr;
    if (list) {
        // Looks at the direct children of the list and finds a value by the label kept in its
        // dlLabel property. A child with the right label that is not a QLabel is passed over and
        // the search goes on.
        for (QObject *child : list->children()) {
            if (child->property("dlLabel").toString() == label) {
                if (auto *l = qobject_cast<QLabel *>(child))
                    return l->text();
            }
        }
    }
    // Differs from an empty text, so a missing row and a row with an empty value fail in different
    // ways.
    return QStringLiteral("<none>");
}

QStringList rowLabels(QWidget *root)
{
    QStringList out;
    auto *list = root ? root->findChild<QWidget *>(QStringLiteral("dx2_dl")) : nullptr;
    if (list) {
        for (QObject *child : list->children()) {
            const QVariant label = child->property("dlLabel");
            // Children without the property, such as a layout, give an invalid value and are
            // skipped. The order of the labels is that of the children.
            if (label.isValid())
                out.append(label.toString());
        }
    }
    return out;
}

QString titleOf(QWidget *root)
{
    QWidget *title = root ? root->findChild<QWidget *>(QStringLiteral("dx2_d_title")) : nullptr;
    // The title is read through its accessible name, which works whether or not the widget is a
    // label.
    return title ? title->accessibleName() : QStringLiteral("<none>");
}

QString subOf(QWidget *root)
{
    auto *sub = root ? root->findChild<QLabel *>(QStringLiteral("dx2_d_sub")) : nullptr;
    return sub ? sub->text() : QStringLiteral("<none>");
}

QStringList shownRows(QWidget *screen, const char *part)
{
    // Lists the rows that exist under the named part, visible or scrolled out of view. A part that
    // is not there gives an empty list.
    QStringList out;
    auto *root = screen->findChild<QWidget *>(QString::fromLatin1(part));
    if (root) {
        for (const DxJobRow *row : root->findChildren<DxJobRow *>())
            out.append(row->face().name);
    }
    return out;
}

/// A resolver figure as its own widget painted it before it became a `KKpiTile`.
class OldStatTile final : public QWidget {
public:
    OldStatTile(QString label, QString value)
        : m_label(std::move(label)), m_value(std::move(value)),
          m_labelStyle(dxTs({}, 10.5, kMuted, 0, 600)), m_valueStyle(dxMono({}, 22, kText, 700))
    {
    }

protected:
    // The reference for statTilesPaintAsTheirOwnPainterDid, compared pixel by pixel: any change to
    // a number here changes what the tile has to look like.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
        p.setPen(QPen(QColor::fromRgba(kLine), 1));
        p.setBrush(QColor::fromRgba(kButton));
        // Half a pixel inwards puts the 1-wide outline on whole pixels instead of smearing it over
        // two.
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
        // The text keeps 10 on either side of the box. A tile 77 wide leaves 77 - 6 - 20 = 51, and
        // the lower bound keeps a very narrow one from asking for a negative width.
        const double inner = std::max(0.0, box.width() - 2 * 10);
        const QFontMetricsF label(m_labelStyle.font);
        const QFontMetricsF value(m_valueStyle.font);
        // drawText takes the baseline, so the ascent is added to the 8 of space above the label.
        double y = box.top() + 8 + label.ascent();
        p.setFont(m_labelStyle.font);
        p.setPen(m_labelStyle.color);
        // Texts too long for the inner width are shortened by dxFit. The test compares these cuts
        // as well as the pixels.
        p.drawText(QPointF(box.left() + 10, y), dxFit(label, m_label, inner));
        // From the label's baseline to the value's: the lines follow each other with no gap
        // between them.
        y += label.descent() + value.ascent();
        p.setFont(m_valueStyle.font);
        p.setPen(m_valueStyle.color);
        p.drawText(QPointF(box.left() + 10, y), dxFit(value, m_value, inner));
    }

private:
    QString m_label;
    QString m_value;
    DxStyle m_labelStyle;
    DxStyle m_valueStyle;
};

QImage pictureOf(QWidget *widget, QSize size)
{
    widget->resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Both painters get the same black ground, and the empty render flags leave out the widget's
    // background and its children. What differs afterwards was painted by the paint events.
    image.fill(Qt::black);
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

} // namespace

// Most tests build a face from a piece of JSON and compare its fields, which needs no window.
// Those with a KDxBoardEnv check that the screen shows the same faces, that a tap opens the right
// drawer and that choices last over a new snapshot.
class TstDxV2Jobs : public QObject {
    Q_OBJECT

private slots:
    // Every test on the same clock (a screen environment restores the system's when it goes).
    void init()
    {
        // The clock is global and init() runs before each test and each data row, so the times
        // expected do not depend on the order of the tests or on the hour they run at.
        DxFmt::setClock([] { return kNow; });
    }
    // Takes the fixed clock away again, also after a test that stopped at a failed check.
    void cleanup() { DxFmt::setClock({}); }

    // --- resolver ------------------------------------------------------------------------

    void resolverCounts()
    {
        // More queued and past reports than the panel shows, and a count sent as the text "4",
        // which has to be read like a number.
        const DxResolverFace face = resolver(
            R"({"resolver":{"now":)" + reports(2) + R"(,"queue":)" + reports(6) + R"(,"history":)" +
            reports(7) + R"(,"awaiting_total":11},"kpis":{"reports_resolved_today":"4"}})");
        // In work, queued, awaiting and resolved today. The queue figure is the full 6 although
        // the list below it stops at four.
        QCOMPARE(face.stats, (QStringList{"2", "6", "11", "4"}));
        QCOMPARE(face.cards.size(), 2);
        QCOMPARE(face.queue.size(), 4);
        // The history stops at five of the seven sent.
        QCOMPARE(face.history.size(), 5);
        // In the order sent, each opening its report.
        QCOMPARE(face.queue[3].id, QStringLiteral("rep:103"));
        // Ids start at 100, so the fifth entry of the history is 104.
        QCOMPARE(face.history[4].id, QStringLiteral("rep:104"));
        QCOMPARE(face.cards[1].id, QStringLiteral("rep:101"));
    }

    void resolverWithoutData()
    {
        // An empty snapshot and one whose parts have the wrong type must look alike.
        for (const char *json : {"{}", R"({"resolver":"x","kpis":[]})"}) {
            const DxResolverFace face = resolver(json);
            // Figures counted from lists fall back to 0, while those the server has to send show a
            // dash, as their value is unknown rather than zero.
            QCOMPARE(face.stats, (QStringList{"0", "0", "—", "—"}));
            QVERIFY(face.cards.isEmpty());
            QVERIFY(face.queue.isEmpty());
            QVERIFY(face.history.isEmpty());
            QCOMPARE(face.routing, QStringLiteral("—/—/—"));
        }
    }

    void resolverCards()
    {
        // Three cards: one with all its data, one without a start and with its id as a text, one
        // whose start is 0.
        const DxResolverFace face =
            resolver(R"({"resolver_account":"Tamsel","resolver":{"now":[)"
                     R"({"id":12,"title":"Leak","agent":"VELIA","step":"read","started":)" +
                     n(kNow - 125) +
                     R"(,"eta_secs":300},{"id":"13","eta_secs":300},{"id":14,"started":0}]}})");
        QCOMPARE(face.cards[0].title, QStringLiteral("#12 Leak"));
        QCOMPARE(face.cards[0].accent, kViolet);
        // Agent, step and account, in this order. The account comes from the top of the snapshot
        // and not from the report.
        const QList<std::pair<QString, QRgb>> chips{
            {"VELIA", kViolet}, {"read", kMuted}, {"Tamsel", DxC::acc(QStringLiteral("Tamsel"))}};
        QCOMPARE(face.cards[0].chips, chips);
        // 125 seconds since the start read as 2 min, and the expected 300 seconds as 5 min.
        QCOMPARE(face.cards[0].time, QStringLiteral("2 min / ~5 min"));
        // The report sent no progress, and none is worked out from the elapsed and the expected
        // time.
        QVERIFY(face.cards[0].progress.isEmpty());
        QVERIFY(!face.cards[0].pct);
        // Without a start: the expected time alone; without either: no time text.
        QCOMPARE(face.cards[1].title, QStringLiteral("#13 "));
        QVERIFY(face.cards[1].time.startsWith(QStringLiteral(" / ~")));
        // A start of 0 counts as no start, so it does not give an elapsed time of decades.
        QVERIFY(face.cards[2].time.isEmpty());
        // With neither agent nor step in the report, the chip left is the account's, which does
        // not depend on the report.
        QCOMPARE(face.cards[2].chips.size(), 1);
    }

    void resolverRows()
    {
        // The five results cover the readings of ok: the text "1" and true are a success; false, 0
        // and a missing value are a failure.
        const DxResolverFace face = resolver(
            R"({"resolver":{"queue":[{"id":7,"title":"Noise","pos":3},{"id":8}],"history":[)"
            R"({"id":1,"ok":"1","ended":)" +
            n(kNow - 600) +
            R"(},{"id":2,"ok":true},{"id":3,"ok":false},{"id":4,"ok":0},{"id":5}]}})");
        QCOMPARE(face.queue[0].pos, QStringLiteral("3"));
        QCOMPARE(face.queue[0].text, QStringLiteral("#7 Noise"));
        QCOMPARE(face.queue[0].posColor, kDim);
        QVERIFY(!face.queue[0].trailing);
        // A report sent without a position shows 0 and keeps its place in the list.
        QCOMPARE(face.queue[1].pos, QStringLiteral("0"));
        QCOMPARE(face.queue[1].text, QStringLiteral("#8 "));
        const QList<QRgb> colors{kGreen, kGreen, kRed, kRed, kRed};
        for (int i = 0; i < 5; ++i) {
            const DxRowFace &row = face.history[i];
            QCOMPARE(row.posColor, colors[i]);
            // Drawn as the check or the close icon.
            const QString icon =
                colors[i] == kGreen ? QStringLiteral("check") : QStringLiteral("close");
            // The mark is one run with an icon and no text, so it does not depend on a font having
            // the sign.
            QCOMPARE(dxGlyphRuns(row.pos), (QList<DxGlyphRun>{{QString(), icon}}));
        }
        // 600 seconds before 10:00. A result without an end shows a dash.
        QCOMPARE(face.history[0].time, QStringLiteral("09:50"));
        QCOMPARE(face.history[1].time, QStringLiteral("—"));
    }

    void routingLine_data()
    {
        QTest::addColumn<QByteArray>("resolver");
        QTest::addColumn<QString>("line");
        // 412 seconds are 6.87 minutes and are rounded to 7, not cut to 6.
        QTest::newRow("with the average")
            << QByteArray(R"({"routing":{"light":9,"heavy":3,"moved":1},"avg_secs":412})")
            << "9/3/1 · avg 7 min";
        // Parts that were not sent show a dash, and an average of 0 drops the whole second half of
        // the line, its separator included.
        QTest::newRow("average 0")
            << QByteArray(R"({"routing":{"light":9},"avg_secs":0})") << "9/—/—";
        // A number sent as a text counts, and below a minute the average is given in seconds.
        QTest::newRow("average as a text")
            << QByteArray(R"({"avg_secs":"45"})") << "—/—/— · avg 45 s";
    }
    void routingLine()
    {
        QFETCH(QByteArray, resolver);
        QFETCH(QString, line);
        // The leading colons are needed because the fetched column of the same name hides the
        // function.
        QCOMPARE(::resolver(R"({"resolver":)" + resolver + "}").routing, line);
    }

    void resolverOnTheScreen()
    {
        // The ids overlap on purpose of the checks below: 100 is in work, queued and done, 101
        // queued and done, 103 queued alone.
        KDxBoardEnv env(QSize(1000, 860), R"({"generated_at":)" + n(kNow) +
                                              R"(,"resolver":{"now":)" + reports(1) +
                                              R"(,"queue":)" + reports(6) + R"(,"history":)" +
                                              reports(2, R"(,"ok":1)") + "}}");
        DxV2Screen *screen = env.open();
        auto *panel = screen->findChild<QWidget *>(QStringLiteral("dx2_resolver"));
        QVERIFY(panel);
        const QList<KKpiTile *> stats =
            panel->findChildren<KKpiTile *>(QStringLiteral("dx2_rv_stat"));
        // One tile for each figure. The second is the queue, and its value is the tile's second
        // line, hence lineText(1).
        QCOMPARE(stats.size(), 4);
        QCOMPARE(stats[1]->lineText(1), QStringLiteral("6"));
        // Equal widths in one row.
        QVERIFY(qAbs(stats[0]->width() - stats[3]->width()) <= 1);
        QCOMPARE(stats[0]->y(), stats[3]->y());
        // The list holds four rows while the figure above says 6.
        QCOMPARE(panel->findChild<DxNowList *>(QStringLiteral("dx2_rv_queue"))->items().size(), 4);
        QVERIFY(panel->findChild<QLabel *>(QStringLiteral("dx2_rv_routing")));
        // Every card and row opens its report.
        auto *tap = panel->findChild<DxTap *>(QStringLiteral("dx2_open_rep:103"));
        QVERIFY(tap);
        // The drawer splits the id at its prefix: rep:103 becomes the kind "rep" and the key
        // "103".
        tap->click();
        QVERIFY(kSettle());
        QVERIFY(env.drawer());
        QCOMPARE(env.drawer()->kind(), QStringLiteral("rep"));
        QCOMPARE(env.drawer()->key(), QStringLiteral("103"));
        QVERIFY(panel->findChild<DxTap *>(QStringLiteral("dx2_open_rep:100")));
        // Once in the queue and once in the history, since each place has a tap of its own for the
        // same report.
        QCOMPARE(panel->findChildren<DxTap *>(QStringLiteral("dx2_open_rep:101")).size(), 2);
    }

    // --- scheduled jobs ------------------------------------------------------------------

    void rank_data()
    {
        QTest::addColumn<QByteArray>("job");
        QTest::addColumn<int>("rank");
        // A lower rank comes first: 0 failing, 1 running, 2 enabled, 3 the rest. When several
        // apply the lowest wins, so a failing job that runs stays at 0.
        QTest::newRow("failing and enabled") << QByteArray(R"({"failing":1,"enabled":"1"})") << 0;
        QTest::newRow("failing, running") << QByteArray(R"({"failing":true,"enabled":true,)"
                                                        R"("running":true})")
                                          << 0;
        QTest::newRow("running") << QByteArray(R"({"running":true})") << 1;
        // A job switched off does not count as failing, so its running state decides.
        QTest::newRow("switched off, failing, running")
            << QByteArray(R"({"failing":true,"running":1})") << 1;
        QTest::newRow("enabled") << QByteArray(R"({"enabled":true})") << 2;
        QTest::newRow("switched off, failing") << QByteArray(R"({"failing":true})") << 3;
        // Flags may arrive as true, 1 or the text "1", but the word "true" in quotes is not read
        // as set.
        QTest::newRow("enabled as the text true") << QByteArray(R"({"enabled":"true"})") << 3;
    }
    void rank()
    {
        QFETCH(QByteArray, job);
        QFETCH(int, rank);
        QCOMPARE(dxCronRank(DxCronRecord::fromJson(object(job))), rank);
    }

    void tenEnabledJobs()
    {
        // No job is failing or running here, so the short list is cut to eight by the start time
        // alone.
        const QByteArray snapshot = jobsSnapshot(enabledJobs(10));
        const DxJobsFace collapsed = jobs(snapshot);
        // The eight most recently started.
        QCOMPARE(names(collapsed.rows),
                 (QStringList{"e9", "e8", "e7", "e6", "e5", "e4", "e3", "e2"}));
        QCOMPARE(collapsed.failing, 0);
        QCOMPARE(collapsed.verdict, QStringLiteral("c_ok_all"));
        QCOMPARE(collapsed.verdictColor, kGreen);
        QCOMPARE(collapsed.prefix, QStringLiteral("C_BRISEL · "));
        // The button counts the whole list and not the two jobs it hides.
        QCOMPARE(collapsed.toggle, QStringLiteral("all 10"));
        const DxJobsFace all = jobs(snapshot, true);
        QCOMPARE(all.rows.size(), 10);
        QCOMPARE(all.toggle, QStringLiteral("c_show_less"));
    }

    void hotJobsFirst()
    {
        // Fifteen jobs in an order unlike the expected one, so the result comes from the sorting
        // and not from the order sent.
        QList<QByteArray> list = enabledJobs(12);
        list.append(job("run", kNow - 50, R"(,"running":true)"));
        list.append(job("fail_old", kNow - 9000, R"(,"failing":true)"));
        list.append(job("fail_new", kNow - 100, R"(,"failing":"1")"));
        const DxJobsFace face = jobs(jobsSnapshot(list));
        // The two failing jobs come first, the later start ahead, although both started before the
        // running one. The running job follows, and five enabled ones fill the list up to eight.
        QCOMPARE(names(face.rows),
                 (QStringList{"fail_new", "fail_old", "run", "e11", "e10", "e9", "e8", "e7"}));
        QCOMPARE(face.failing, 2);
        QCOMPARE(face.verdict, QStringLiteral("2 c_failing"));
        QCOMPARE(face.verdictColor, kRed);
        // Red for failing, cyan for running and the normal colour for a job that merely waits.
        QCOMPARE(face.rows[0].nameColor, kRed);
        QCOMPARE(face.rows[2].nameColor, kCyan);
        QCOMPARE(face.rows[3].nameColor, kText);
    }

    void nineHotJobs()
    {
        QList<QByteArray> list = enabledJobs(3);
        for (int i = 0; i < 9; ++i)
            list.append(job(QStringLiteral("hot%1").arg(i).toLatin1().constData(), kNow - i,
                            R"(,"running":true)"));
        // The limit of eight does not cut jobs that fail or run: all nine stay, and no idle job is
        // added.
        const DxJobsFace face = jobs(jobsSnapshot(list));
        QCOMPARE(face.rows.size(), 9);
        for (const DxJobRowFace &row : face.rows)
            QVERIFY(row.name.startsWith(QStringLiteral("hot")));
    }

    void switchedOffFailingJob()
    {
        // The job switched off has the latest start, so its place at the end can come from its
        // rank alone.
        const QList<QByteArray> list{
            job("on", kNow - 10),
            R"({"key":"off","enabled":false,"failing":true,"error":"boom","started":)" + n(kNow) +
                "}"};
        const DxJobsFace collapsed = jobs(jobsSnapshot(list));
        // Rank 3 is left out of the short list even when there is room for it.
        QCOMPARE(names(collapsed.rows), QStringList{"on"});
        // Neither the count nor the verdict includes the failure of a job that is switched off.
        QCOMPARE(collapsed.failing, 0);
        QCOMPARE(collapsed.verdict, QStringLiteral("c_ok_all"));
        const DxJobsFace all = jobs(jobsSnapshot(list), true);
        QCOMPARE(names(all.rows), (QStringList{"on", "off"}));
        QCOMPARE(all.rows[1].chip, QStringLiteral("c_disabled"));
        QCOMPARE(all.rows[1].nameColor, kText);
        // The last error stays readable below the name although the name itself is not red.
        QCOMPARE(all.rows[1].below, QStringLiteral("boom"));
        QVERIFY(all.rows[0].chip.isEmpty());
    }

    void equalJobsKeepTheServersOrder()
    {
        // Same rank and same start, and names out of alphabetical order: the sort has to be stable
        // and must not fall back to the key.
        const QList<QByteArray> list{job("b", 100), job("a", 100), job("c", 100)};
        QCOMPARE(names(jobs(jobsSnapshot(list)).rows), (QStringList{"b", "a", "c"}));
    }

    void productRowTimes_data()
    {
        QTest::addColumn<QByteArray>("job");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("duration");
        // While a job runs, its state takes the place of the time, and the finish and duration
        // left from an earlier run are not shown.
        QTest::newRow("running, with a duration")
            << QByteArray(R"({"key":"r","running":true,"finished":5,"dur_s":40})") << "c_running"
            << "";
        // The finish wins over the start: 3540 seconds before 10:00 is 09:01. The duration is read
        // from a text.
        QTest::newRow("finished") << QByteArray(R"({"key":"f","started":)" + n(kNow - 3600) +
                                                R"(,"finished":)" + n(kNow - 3540) +
                                                R"(,"dur_s":"60"})")
                                  << "09:01"
                                  << "1 min";
        // A finish of 0 means there was none, so the row shows the start, 20 minutes before 10:00.
        QTest::newRow("finished 0: the start")
            << QByteArray(R"({"key":"s","started":)" + n(kNow - 1200) + R"(,"finished":0})")
            << "09:40"
            << "";
        QTest::newRow("neither") << QByteArray(R"({"key":"n","started":0,"dur_s":null})") << "—"
                                 << "";
        // A finish that is not a number is treated like a missing one and does not empty the
        // column.
        QTest::newRow("finished unreadable")
            << QByteArray(R"({"key":"u","started":)" + n(kNow - 60) + R"(,"finished":"soon"})")
            << "09:59"
            << "";
    }
    void productRowTimes()
    {
        QFETCH(QByteArray, job);
        QFETCH(QString, time);
        QFETCH(QString, duration);
        const Env e;
        const DxJobRowFace face =
            DxJobRowFace::ofCron(DxCronRecord::fromJson(object(job)), e.t, e.f);
        QCOMPARE(face.time, time);
        QCOMPARE(face.duration, duration);
        // The column is there even with an empty duration, so the times of all product rows stand
        // under each other.
        QVERIFY(face.durationColumn);
        QVERIFY(face.id.startsWith(QStringLiteral("cron:")));
    }

    void hostRows_data()
    {
        QTest::addColumn<QByteArray>("job");
        QTest::addColumn<QString>("below");
        QTest::addColumn<QString>("time");
        // QRgb is an unsigned int, and the type of the column has to match that of QFETCH exactly.
        QTest::addColumn<uint>("color");
        QTest::newRow("available, warned")
            << QByteArray(R"({"key":"l","label":"logrotate","available":"1","warn":1,)"
                          R"("line":"disk 81 %","at":)" +
                          n(kNow - 7200) + "}")
            << "disk 81 %"
            << "2 h ago" << uint(kAmber);
        // For a job that is not available, the line and the warning that came with it are not
        // shown.
        QTest::newRow("not available, with a line")
            << QByteArray(R"({"key":"b","label":"backup","available":false,"warn":true,)"
                          R"("line":"rsync","at":0})")
            << "c_noline"
            << "—" << uint(kText);
        // Here the job can be read but has no time, which gets a text of its own. The dash is kept
        // for a job that is not available.
        QTest::newRow("available without an hour")
            << QByteArray(R"({"key":"c","label":"certbot","available":1,"line":""})") << "c_noline"
            << "c_no_hour" << uint(kText);
        // As with the jobs' other flags, "true" in quotes does not count as set.
        QTest::newRow("available as the text true")
            << QByteArray(R"({"key":"t","label":"t","available":"true","line":"x"})") << "c_noline"
            << "—" << uint(kText);
    }
    void hostRows()
    {
        QFETCH(QByteArray, job);
        QFETCH(QString, below);
        QFETCH(QString, time);
        QFETCH(uint, color);
        const Env e;
        const DxJobRowFace face =
            DxJobRowFace::ofHost(DxHostJobRecord::fromJson(object(job)), e.t, e.f);
        QCOMPARE(face.below, below);
        QCOMPARE(face.time, time);
        QCOMPARE(face.nameColor, QRgb(color));
        QVERIFY(!face.durationColumn);
        QVERIFY(face.belowMono);
        QVERIFY(face.id.startsWith(QStringLiteral("host:")));
    }

    void rowColumns()
    {
        const Env e;
        DxJobRow product(
            DxJobRowFace::ofCron(DxCronRecord::fromJson(object(R"({"key":"k","started":5})")), e.t,
                                 e.f),
            {}, {});
        // The row is not shown or laid out by a parent, so it is given its size by hand before the
        // rectangles are read.
        product.resize(400, product.sizeHint().height());
        // The duration column stays though it is empty; the time column stands left of it.
        QCOMPARE(product.durationRect(), QRectF(344, 0, 56, product.height()));
        // From the right edge of 400: 56 for the duration from 344, then 92 for the time from 252.
        QCOMPARE(product.timeRect(), QRectF(252, 0, 92, product.height()));
        DxJobRow host(
            DxJobRowFace::ofHost(DxHostJobRecord::fromJson(object(R"({"key":"h","label":"h"})")),
                                 e.t, e.f),
            {}, {});
        host.resize(400, host.sizeHint().height());
        QVERIFY(host.durationRect().isNull());
        // Without a duration column the time moves to the right edge, 400 - 92 = 308.
        QCOMPARE(host.timeRect(), QRectF(308, 0, 92, host.height()));
        // A row with a second line is taller.
        QVERIFY(host.sizeHint().height() > product.sizeHint().height());
    }

    void withoutJobs()
    {
        // Once without the section and once with an object and a text where lists belong. Both
        // must give empty lists and no error.
        for (const char *json : {"{}", R"({"crons":{"brisel":{},"host":"x"}})"}) {
            const DxJobsFace face = jobs(json);
            QVERIFY(face.rows.isEmpty());
            QVERIFY(face.hosts.isEmpty());
            // No jobs also means no failing job, so the verdict is the good one.
            QCOMPARE(face.verdict, QStringLiteral("c_ok_all"));
            QCOMPARE(face.toggle, QStringLiteral("all 0"));
        }
    }

    void theToggleOnTheScreen()
    {
        QList<QByteArray> list = enabledJobs(10);
        list.append(job("fail", kNow - 5, R"(,"failing":true)"));
        KDxBoardEnv env(QSize(1000, 860),
                        jobsSnapshot(list, R"([{"key":"h1","label":"H one","available":1}])"));
        DxV2Screen *screen = env.open();
        QVERIFY(!screen->cronsAll());
        // Eleven jobs were sent. The short list holds the failing one and e9 down to e3, so the
        // tap on e3 further below works in either state.
        QCOMPARE(shownRows(screen, "dx2_crons_brisel").size(), 8);
        QCOMPARE(shownRows(screen, "dx2_crons_brisel").front(), QStringLiteral("fail"));
        QCOMPARE(shownRows(screen, "dx2_crons_host"), QStringList{"H one"});
        auto *toggle = screen->findChild<QAbstractButton *>(QStringLiteral("dx2_crons_toggle"));
        QVERIFY(toggle);
        QCOMPARE(toggle->text(), QStringLiteral("all 11"));
        QCOMPARE(toggle->accessibleName(), toggle->text());
        // Stacked in the scrolling layout.
        auto *product = screen->findChild<QWidget *>(QStringLiteral("dx2_crons_brisel"));
        auto *host = screen->findChild<QWidget *>(QStringLiteral("dx2_crons_host"));
        QCOMPARE(product->x(), host->x());
        QVERIFY(host->y() > product->y());
        // Focus goes to the button first, to see that a keyboard user does not lose the place when
        // the list is rebuilt.
        toggle->setFocus();
        toggle->click();
        QVERIFY(kSettle());
        QVERIFY(screen->cronsAll());
        QCOMPARE(shownRows(screen, "dx2_crons_brisel").size(), 11);
        // Looked up again because the press may have replaced the button; the focus has to be on
        // the one now shown.
        toggle = screen->findChild<QAbstractButton *>(QStringLiteral("dx2_crons_toggle"));
        QCOMPARE(toggle->text(), QStringLiteral("c_show_less"));
        QCOMPARE(screen->focusWidget(), toggle);
        // The choice outlives a new snapshot.
        QVERIFY(env.reload());
        // Whether all jobs are shown is kept by the screen and not by the panel, as cronsAll()
        // shows.
        QCOMPARE(shownRows(screen, "dx2_crons_brisel").size(), 11);
        // Each row opens its job.
        auto *tap = screen->findChild<DxTap *>(QStringLiteral("dx2_open_cron:e3"));
        QVERIFY(tap);
        QVERIFY(screen->findChild<DxTap *>(QStringLiteral("dx2_open_host:h1")));
        tap->click();
        QVERIFY(kSettle());
        QCOMPARE(env.drawer()->kind(), QStringLiteral("cron"));
        QCOMPARE(env.drawer()->key(), QStringLiteral("e3"));
    }

    void sideBySideOnTheWall()
    {
        KDxBoardEnv env(QSize(1920, 1080), jobsSnapshot(enabledJobs(2), R"([{"key":"h"}])"));
        DxV2Screen *screen = env.open();
        auto *product = screen->findChild<QWidget *>(QStringLiteral("dx2_crons_brisel"));
        auto *host = screen->findChild<QWidget *>(QStringLiteral("dx2_crons_host"));
        QVERIFY(product && host);
        QCOMPARE(product->y(), host->y());
        // QRect::right() is x + width - 1, so one more is taken off to get the true gap of 14.
        QCOMPARE(host->x() - product->geometry().right() - 1, 14);
        QVERIFY(qAbs(product->width() - host->width()) <= 1);
    }

    // --- details -------------------------------------------------------------------------

    void cronDetail()
    {
        // "night" is switched off and has no finish, duration or error; "sync" fails and has a run
        // count that is not a number.
        const QByteArray snapshot = jobsSnapshot(
            {R"({"key":"night","enabled":false,"started":)" + n(kNow - 3600) + R"(,"runs":3})",
             R"({"key":"sync","enabled":true,"failing":true,"error":"timeout","started":)" +
                 n(kNow - 600) + R"(,"finished":)" + n(kNow - 540) +
                 R"(,"dur_s":60,"runs":"x","errors":2})"});
        KDxBoardEnv env(QSize(1000, 860), snapshot);
        DxV2Screen *screen = env.open();
        screen->openDetail(QStringLiteral("cron:night"));
        QVERIFY(kSettle());
        // Fetched again after each change of the drawer's content, since the detail before it may
        // be gone.
        QWidget *view = env.drawer()->detail();
        QCOMPARE(view->objectName(), QStringLiteral("dx2_cron_detail"));
        QCOMPARE(titleOf(view), QStringLiteral("night"));
        QCOMPARE(subOf(view), QStringLiteral("cron/run.php"));
        QCOMPARE(rowValue(view, QStringLiteral("t_state")), QStringLiteral("ok · c_disabled"));
        // Rows without a value are left out: no duration, no error.
        QCOMPARE(rowLabels(view),
                 (QStringList{"t_state", "t_started", "t_ended", "Runs", "c_errors"}));
        QCOMPARE(rowValue(view, QStringLiteral("t_ended")), QStringLiteral("—"));
        // The label is the text "Runs {n}" without its placeholder, and the number goes into the
        // value.
        QCOMPARE(rowValue(view, QStringLiteral("Runs")), QStringLiteral("3"));

        screen->openDetail(QStringLiteral("cron:sync"));
        QVERIFY(kSettle());
        view = env.drawer()->detail();
        QCOMPARE(rowValue(view, QStringLiteral("t_state")), QStringLiteral("c_failing"));
        QCOMPARE(rowValue(view, QStringLiteral("Duration")), QStringLiteral("1 min"));
        // The run count "x" cannot be read. The row stays and shows a dash rather than 0.
        QCOMPARE(rowValue(view, QStringLiteral("Runs")), QStringLiteral("—"));
        QCOMPARE(rowValue(view, QStringLiteral("c_error")), QStringLiteral("timeout"));

        // The job gone from the next snapshot: the drawer shows the em dash.
        QVERIFY(env.reload(jobsSnapshot({job("other", 1)})));
        view = env.drawer()->detail();
        auto *empty = view ? qobject_cast<QLabel *>(view) : nullptr;
        // The message may be the detail itself or a label inside it, and both are accepted.
        if (!empty && view)
            empty = view->findChild<QLabel *>();
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("—"));
    }

    void hostDetail()
    {
        // The first job is not available but has a line with angle brackets; the second is
        // available and has no line.
        KDxBoardEnv env(QSize(1000, 860),
                        jobsSnapshot({}, R"([{"key":"bk","label":"offsite backup",)"
                                         R"("available":false,"line":"rsync: <denied>","at":0},)"
                                         R"({"key":"cb","label":"certbot","available":1,"at":)" +
                                             n(kNow - 7200) + "}]"));
        DxV2Screen *screen = env.open();
        screen->openDetail(QStringLiteral("host:bk"));
        QVERIFY(kSettle());
        QWidget *view = env.drawer()->detail();
        QCOMPARE(view->objectName(), QStringLiteral("dx2_host_detail"));
        QCOMPARE(titleOf(view), QStringLiteral("offsite backup"));
        QCOMPARE(subOf(view), QStringLiteral("bk"));
        // The detail says that there is no hour even for a job that is not available, where the
        // row in the panel shows a dash.
        QCOMPARE(rowValue(view, QStringLiteral("Last")), QStringLiteral("c_no_hour"));
        // The line shows whatever the availability, as plain, selectable text.
        auto *line = view->findChild<QLabel *>(QStringLiteral("dx2_host_line_text"));
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("rsync: <denied>"));
        // With automatic detection the brackets could be taken for markup and the word would
        // vanish from the text.
        QCOMPARE(line->textFormat(), Qt::PlainText);
        QVERIFY(line->textInteractionFlags() & Qt::TextSelectableByMouse);

        screen->openDetail(QStringLiteral("host:cb"));
        QVERIFY(kSettle());
        view = env.drawer()->detail();
        // 7200 seconds before 10:00, as clock time and as age.
        QCOMPARE(rowValue(view, QStringLiteral("Last")), QStringLiteral("08:00 (2 h ago)"));
        QCOMPARE(view->findChild<QLabel *>(QStringLiteral("dx2_host_line_text"))->text(),
                 QStringLiteral("c_noline"));
        // An unknown key.
        screen->openDetail(QStringLiteral("host:zz"));
        QVERIFY(kSettle());
        // A key without a job still gives a detail widget, but not the one with the line.
        QVERIFY(!env.drawer()->detail()->findChild<QLabel *>(QStringLiteral("dx2_host_line_text")));
    }
    /// A resolver figure paints what its own painter painted, and its cuts reach the watch.
    void statTilesPaintAsTheirOwnPainterDid_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("width");
        QTest::newRow("whole") << QStringLiteral("Queued") << QStringLiteral("6") << 160;
        QTest::newRow("none") << QStringLiteral("Resolved today") << QStringLiteral("—") << 131;
        // At 77 wide just 51 are left for text, so label and value are both shortened.
        QTest::newRow("both cut") << QStringLiteral("Awaiting a decision from the owner")
                                  << QStringLiteral("123456789012") << 77;
        QTest::newRow("japanese") << QStringLiteral("対応中のレポート") << QStringLiteral("12")
                                  << 95;
    }
    void statTilesPaintAsTheirOwnPainterDid()
    {
        QFETCH(QString, label);
        QFETCH(QString, value);
        QFETCH(int, width);
        // The tile is made without a parent, so the pointer here has to delete it.
        std::unique_ptr<KKpiTile> tile(dxStatTile(label, value, {}, {}));
        OldStatTile old(label, value);
        // The tile's own height is used for both, so the pictures can be compared whole.
        const QSize size(width, tile->sizeHint().height());
        QList<DxCutWatch::Cut> oldCuts;
        QImage oldPicture;
        {
            // The first watch lives in a block of its own and its cuts are copied out before it
            // ends. The two painters' cuts therefore do not mix.
            DxCutWatch watch;
            oldPicture = pictureOf(&old, size);
            oldCuts = watch.cuts();
        }
        DxCutWatch watch;
        QVERIFY(pictureOf(tile.get(), size) == oldPicture);
        // Compared before the loop, which reads both lists with the same index.
        QCOMPARE(watch.cuts().size(), oldCuts.size());
        for (qsizetype i = 0; i < oldCuts.size(); ++i)
            QCOMPARE(watch.cuts()[i].text, oldCuts[i].text);
    }
};

// Builds a test program of its own with its own application object. The moc file has to be
// included because the class is declared in this source file.
QTEST_MAIN(TstDxV2Jobs)
#include "tst_dx_v2_jobs.moc"
