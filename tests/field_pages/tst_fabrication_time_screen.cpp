/*
 * Runs the fabrication time page in a test window against a loopback server that answers with JSON
 * built by the tests. A test sets the answer, opens the route or triggers a reload, waits for
 * things to settle, and then reads the requests sent, the named child widgets or the open sheets.
 * The chart and number helpers are also called directly, without a page. Sheets reuse the same
 * child names, so a test closes one before it opens and inspects the next.
 */
#include "core/json_read.h"
#include "route_screen_test.h"
#include "screen_test_env.h"

#include "screens/field_pages/fabrication_time_charts.h"
#include "screens/field_pages/fabrication_time_screen.h"
#include "screens/field_pages/field_pages.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kpi.h"
#include "ui/kit/panes.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/roles.h"

#include <QComboBox>
#include <QPainter>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

using namespace area::field_pages;

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/fabrication_time_page.php");

// Lets the JSON in this file be written without escapes. Each apostrophe is turned, so no text
// inside the JSON can hold one.
QByteArray quoted(QByteArray json)
{
    return json.replace('\'', '"');
}

/// A page answer; `extra` (single-quoted JSON members) adds to or replaces the defaults.
QByteArray answer(const char *extra = "", const char *period = "month")
{
    // The defaults are chosen for the edges they hit: a worker value as a number and one as text,
    // a finished step without `on_time_pct`, a step without `in_progress_count`, a group of 0
    // minutes, and deviations of 20 and 20.3 that round to the same text. Many expected figures
    // below come from these numbers, so a change here moves them.
    QByteArray out =
        QByteArray("{'period':'") + period +
        "','periods':{'quarter':'Q','month':'M','today':'T','year':'Y'},"
        "'date_from':'01/12/2026','date_to':'30/12/2026',"
        "'filter_options':{'steps':[{'value':'cut','label':'Cut'},{'value':'weld','label':'Weld'}],"
        "'workers':[{'value':7,'label':'Marcos'},{'value':'12','label':'Bruno'}],"
        "'machines':[{'value':1,'label':'Laser'}]},"
        "'kpis':{'total_minutes_label':'10h','on_time_pct':87.5,'delayed_count':2,"
        "'total_delay_minutes_label':'1h','bottleneck_step':'Weld','on_time_count':17},"
        "'steps':[{'key':'cut','label':'Cut','group':'Prep','parent_label':'Prep',"
        "'deviation_pct':20,'in_progress_count':1,'completed_count':3,'total_minutes':50,"
        "'total_delay_minutes':0,'delayed_count':0},"
        "{'key':'weld','label':'Weld','group':'Weld bay','parent_label':'Base',"
        "'deviation_pct':20.3,'in_progress_count':3,'completed_count':5,'on_time_pct':40,"
        "'total_minutes':300,'total_delay_minutes':90,'delayed_count':3},"
        "{'key':'paint','label':'Paint','group':'Finish','deviation_pct':-0.4,"
        "'completed_count':4,'on_time_pct':75,'total_minutes':80,'total_delay_minutes':10,"
        "'delayed_count':1}],"
        "'chart_steps':[{'key':'cut','label':'Cut','expected_minutes':10,'avg_minutes':12},"
        "{'key':'weld','label':'Weld','expected_minutes':50,'avg_minutes':60}],"
        "'groups':[{'label':'Prep','total_minutes':50,'on_time_count':17,'delayed_count':3},"
        "{'label':'Weld bay','total_minutes':300},{'label':'Empty','total_minutes':0},"
        "{'label':'Finish','total_minutes':80,'on_time_count':0,'delayed_count':0}],"
        "'trend':{'labels':['a','b','c'],'hours':[1,2,3]},"
        "'top_delayed':[{'key':'weld','label':'Weld','deviation_pct':12.34}]";
    // `extra` goes last because replacing a default relies on the later of two members with one
    // name being the one that counts. An empty `extra` must add no comma, or the object would end
    // in one.
    if (*extra) {
        out += ',';
        out += extra;
    }
    out += '}';
    return quoted(out);
}

/// The page bar's title.
QString titleOf(FabricationTimeScreen *s)
{
    // Takes the first label found in the bar, so the title has to stay ahead of any other label
    // there.
    return s->frame().bar->findChild<QLabel *>()->text();
}

// Reads the colour from the palette, so it holds for labels that set their tone there and not
// through a style sheet.
QColor toneOf(const QWidget *label)
{
    return label->palette().color(QPalette::WindowText);
}

/// A sheet's small tile as it was built before it became a `KKpiTile`: two labels in a column
/// on a rounded card.
class OldMiniStat final : public QWidget {
public:
    // The margins, spacing, font sizes and minimum width are the reference that
    // `miniTilesPaintAsTheirLabelsDid` measures the present tile against, so they are not to be
    // tuned along with it.
    OldMiniStat(const QString &caption, const QString &value, const QColor &tone)
    {
        setMinimumWidth(118);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 10);
        column->setSpacing(4);
        auto *head =
            new KKitLabel(caption.toUpper(), 10.5, QFont::Bold, area::field_pages::ft_tone::kMuted);
        head->setLetterSpacing(0.4);
        column->addWidget(head);
        column->addWidget(new KKitLabel(value, 20, QFont::Bold, tone));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(KRole::kBorder, 1));
        painter.setBrush(KTone::kSlate50);
        // The half-pixel inset puts the 1 px border on pixel centres: a card 118 wide is outlined
        // from 0.5 to 117.5, which keeps the straight edges sharp and inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

QImage pictureOf(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it needs a fill before two pictures can be compared.
    image.fill(Qt::white);
    // Without the window background flag, the white fill shows wherever the widget itself paints
    // nothing. Both kinds of tile then stand on the same ground, whatever their parents look like.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

/// The fabrication time page against a loopback server: what it asks, the chips, filters,
/// tiles and lists it shows, its sheets and its charts' arithmetic.
class TstFabricationTimeScreen : public QObject, protected KRouteScreenTest<FabricationTimeScreen> {
    Q_OBJECT
private:
    // The body the server sends. The handler set in `init` reads it at each request, so assigning
    // it changes the next answer and leaves earlier ones alone.
    QByteArray m_json;

    [[nodiscard]] QStringList queries() const { return queriesTo(kPath); }
    FabricationTimeScreen *open(const QByteArray &json, const char *args = "{'period':'month'}")
    {
        // Set before the route opens, because opening sends the first request.
        m_json = json;
        return openRoute(QStringLiteral("fabrication_time"),
                         kjson::parse(quoted(args))->as_object());
    }
    /// Serves `json` from now on and waits until the screen has read a new answer.
    void reloadWith(const QByteArray &json, const std::function<void()> &action)
    {
        // The new body has to be in place before `action`, which may send its request at once.
        m_json = json;
        // Counted before `action` too; counted afterwards, a request already in would be missed
        // and the wait would run out.
        const int before = int(queries().size());
        action();
        // A QVERIFY that fails in this helper returns from the helper alone, and the calling test
        // runs on to its next check.
        QVERIFY(kWaitFor([&] { return queries().size() > before; }));
        QVERIFY(kSettle());
    }
    [[nodiscard]] V18Stat *stat(const char *name) const
    {
        return child<V18Stat>(QString::fromLatin1(name));
    }
    // Counts what lies on the window's overlay host, so 0 means that no sheet is open.
    [[nodiscard]] int sheets() const { return KOverlayHost::of(m_env->window.get())->count(); }
    /// The sheet tile captioned `caption`.
    [[nodiscard]] KKpiTile *mini(const QString &caption) const
    {
        // Searches the whole window and takes the first match. A caption can appear in more than
        // one kind of sheet, so the result is clear only while one sheet is open.
        for (auto *tile : m_env->window->findChildren<KKpiTile *>(QStringLiteral("ft-mini-stat")))
            if (tile->accessibleName() == caption)
                return tile;
        return nullptr;
    }
    /// The value of the sheet tile captioned `caption`.
    [[nodiscard]] QString miniText(const QString &caption) const
    {
        const KKpiTile *tile = mini(caption);
        return tile ? tile->lineText(1) : QStringLiteral("<none>");
    }
    /// The colour of that value.
    [[nodiscard]] QColor miniTone(const QString &caption) const
    {
        const KKpiTile *tile = mini(caption);
        // An invalid colour stands for a missing tile or a tile without a stack, and differs from
        // each tone the tests expect.
        return tile && tile->stack() ? tile->stack()->lines.value(1).color : QColor();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "en");
        // Captures `this` and not the text, so that a test can change `m_json` after the handler
        // is set.
        m_env->server->on("GET", kPath,
                          [this](const KLocalHttpRequest &) { return KScript::json(200, m_json); });
    }
    void cleanup() { m_env.reset(); }

    void queriesFollowPeriodAndFilters()
    {
        FabricationTimeScreen *s = open(answer("", "month"));
        QCOMPARE(queries(), QStringList{QStringLiteral("period=month")});
        // The period the answer names is the one sent next.
        reloadWith(answer("", "quarter"), [s] { s->chooseStep(QStringLiteral("cut")); });
        // The request for step "cut" still carried the month, as its answer had not come yet. That
        // answer named the quarter, so this second request is the first to send it.
        reloadWith(answer("", "quarter"), [s] { s->chooseWorker(7); });
        QCOMPARE(queries().last(), QStringLiteral("period=quarter&step=cut&worker=7"));
        auto *worker = child<QComboBox>(QStringLiteral("ft-filter-worker"));
        QCOMPARE(worker->currentText(), QStringLiteral("Marcos"));
        // "—" clears its filter.
        reloadWith(answer("", "quarter"), [&] {
            worker = child<QComboBox>(QStringLiteral("ft-filter-worker"));
            // Emits the signal that a user's pick sends. Setting the current index from code would
            // not emit `activated`, and the screen would hear nothing.
            worker->activated(0);
        });
        QCOMPARE(queries().last(), QStringLiteral("period=quarter&step=cut"));
        // A chosen value the new options lack shows "—" and is still sent.
        reloadWith(answer("'filter_options':{'steps':[]}", "custom"), [s] { s->chooseMachine(1); });
        QCOMPARE(child<QComboBox>(QStringLiteral("ft-filter-step"))->currentText(),
                 QStringLiteral("—"));
        QCOMPARE(child<QComboBox>(QStringLiteral("ft-filter-machine"))->currentText(),
                 QStringLiteral("—"));
        // A period without a chip selects none, and is sent again.
        auto *chips = child<KSegmented>(QStringLiteral("ft-periods"));
        QCOMPARE(chips->selected(), QStringLiteral("custom"));
        QCOMPARE(s->period(), QStringLiteral("custom"));
        // An empty key clears the step. The machine was not among the last options and showed "—",
        // yet it is still part of the query.
        reloadWith(answer("", "custom"), [s] { s->chooseStep(QString()); });
        QCOMPARE(queries().last(), QStringLiteral("period=custom&machine=1"));
    }

    void emptyPeriodSendsNone()
    {
        open(answer("", ""), "{'period':''}");
        // A list of one empty query: the page is requested once, without a `period` parameter,
        // which is not the same as no request at all.
        QCOMPARE(queries(), QStringList{QString()});
    }

    void periodChipsInTheirOrder()
    {
        open(answer());
        auto *chips = child<KSegmented>(QStringLiteral("ft-periods"));
        QVERIFY(chips->isVisible());
        // Today, month and quarter only ("year" gives no chip), in that order.
        QCOMPARE(chips->findChildren<QAbstractButton *>().size(), 3);
        QCOMPARE(chips->selected(), QStringLiteral("month"));
        // The period given here matters only as a way to cause a load; the answer's null `periods`
        // is what hides the chips. The strip is then still found as a child, just not visible.
        reloadWith(answer("'periods':null"), [this] { screen()->choosePeriod("week"); });
        QVERIFY(!child<KSegmented>(QStringLiteral("ft-periods"))->isVisible());
    }

    void aNewerLoadDropsAnOlderAnswer()
    {
        FabricationTimeScreen *s = open(answer());
        // Keeps the exchange for "week" alive and unanswered until the test chooses to reply.
        std::shared_ptr<KLocalHttpExchange> held;
        // The handler refers to locals of this test, so it must not run after the test has
        // returned.
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> ex) {
            const QString period = QUrlQuery(QString::fromUtf8(ex->request().rawQuery))
                                       .queryItemValue(QStringLiteral("period"));
            if (period == u"week")
                held = ex;
            else
                ex->respondJson(200, answer("'title':'Month page'", "month"));
        });
        s->choosePeriod(QStringLiteral("week"));
        // Waits until the week request has reached the server. Without this, the month could be
        // asked first and the order under test would not arise.
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        s->choosePeriod(QStringLiteral("month"));
        QVERIFY(kWaitFor([&] { return titleOf(s) == u"Month page"; }));
        held->respondJson(200, answer("'title':'Week page'", "week"));
        // A late answer that was wrongly accepted needs time to show itself. Checking the title
        // straight away would pass before the week answer had been read.
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(titleOf(s), QStringLiteral("Month page"));
        QCOMPARE(s->period(), QStringLiteral("month"));
    }

    void tiles_data()
    {
        QTest::addColumn<QByteArray>("kpis");
        QTest::addColumn<QString>("onTime");
        QTest::addColumn<QColor>("onTimeTone");
        QTest::addColumn<QString>("delayed");
        QTest::addColumn<QColor>("delayTone");
        QTest::addColumn<QString>("neck");
        // Without `on_time_pct` the tile shows a bare "%" in the warning tone, an absent count
        // shows as 0 in the success tone, and an empty bottleneck name shows as "-".
        QTest::newRow("absent") << QByteArray("{'bottleneck_step':''}") << "%"
                                << QColor(KRole::kWarningBright) << "0" << QColor(KRole::kSuccess)
                                << "-";
        // 85 is already in the success tone, so a share at that value must not fall to the warning
        // tone.
        QTest::newRow("85") << QByteArray("{'on_time_pct':85,'delayed_count':0,"
                                          "'bottleneck_step':'Cut'}")
                            << "85%" << QColor(KRole::kSuccess) << "0" << QColor(KRole::kSuccess)
                            << "Cut";
        // The fraction is kept as sent, and the count given as the text '4' is read as the number
        // 4, which turns the tile to the danger tone.
        QTest::newRow("87.5") << QByteArray("{'on_time_pct':87.5,'delayed_count':'4'}") << "87.5%"
                              << QColor(KRole::kSuccess) << "4" << QColor(KRole::kDangerStrong)
                              << "-";
    }
    void tiles()
    {
        QFETCH(QByteArray, kpis);
        QFETCH(QString, onTime);
        QFETCH(QColor, onTimeTone);
        QFETCH(QString, delayed);
        QFETCH(QColor, delayTone);
        QFETCH(QString, neck);
        // The joined text is a temporary that lives until the end of this whole statement, so the
        // pointer into it is still valid while `answer` copies it.
        open(answer(("'title':'','kpis':" + kpis).constData()));
        // An empty title in the answer falls back to the page's own.
        QCOMPARE(titleOf(screen()), QStringLiteral("Fabrication Time"));
        QCOMPARE(stat("ft-kpi-on-time")->value(), onTime);
        QCOMPARE(stat("ft-kpi-on-time")->color(), onTimeTone);
        QCOMPARE(stat("ft-kpi-delayed")->value(), delayed);
        QCOMPARE(stat("ft-kpi-delayed")->color(), delayTone);
        // The accumulated delay takes its tone from the count of delayed steps: the rows give no
        // delay minutes, and still "87.5" expects the danger tone.
        QCOMPARE(stat("ft-kpi-delay")->color(), delayTone);
        QCOMPARE(stat("ft-kpi-total")->color(), QColor(KTone::kBrand));
        QCOMPARE(child<QLabel>(QStringLiteral("ft-bottleneck-value"))->text(), neck);
    }

    void stepRowsAndEmptyStates()
    {
        open(answer("'top_delayed':[]"));
        QCOMPARE(titleOf(screen()), QStringLiteral("Fabrication Time"));
        const QList<KKitLabel *> devs =
            m_env->window->findChildren<KKitLabel *>(QStringLiteral("ft-step-deviation"));
        // Rows follow the answer's order. The tone is judged on the unrounded deviation: 20 and
        // 20.3 both read "+20%", but only the second is past the limit. -0.4 rounds to zero and
        // keeps its sign.
        QCOMPARE(devs.size(), 3);
        QCOMPARE(devs.at(0)->text(), QStringLiteral("+20%"));
        QCOMPARE(toneOf(devs.at(0)), QColor(KRole::kWarningBright));
        QCOMPARE(devs.at(1)->text(), QStringLiteral("+20%"));
        QCOMPARE(toneOf(devs.at(1)), QColor(KRole::kDangerStrong));
        QCOMPARE(devs.at(2)->text(), QStringLiteral("-0%"));
        QCOMPARE(toneOf(devs.at(2)), QColor(KRole::kSuccess));
        // In execution: the larger count first.
        const QList<QWidget *> running =
            m_env->window->findChildren<QWidget *>(QStringLiteral("ft-exec-tile"));
        // Paint has no `in_progress_count`, so two of the three steps get a tile.
        QCOMPARE(running.size(), 2);
        QVERIFY(child<KEmpty>(QStringLiteral("ft-no-delays")));
        QVERIFY(child<KEmpty>(QStringLiteral("ft-no-delays"))
                    ->findChildren<QLabel *>()
                    .last()
                    ->text()
                    .contains(QStringLiteral("No delays in this period.")));

        reloadWith(answer("'top_delayed':[],'labels':{'no_delays':'All on time'},"
                          "'steps':[{'key':'a','label':'A'}]"),
                   [this] { screen()->choosePeriod("month"); });
        // The only step now has nothing in progress, and the whole block is left out, not shown
        // empty.
        QVERIFY(!child<QWidget>(QStringLiteral("ft-exec")));
        bool own = false;
        // The answer's own `no_delays` label takes the place of the built-in sentence. Each label
        // is tried, as the text may be in any of them.
        for (QLabel *l : child<KEmpty>(QStringLiteral("ft-no-delays"))->findChildren<QLabel *>())
            own = own || l->text() == u"All on time";
        QVERIFY(own);
    }

    void numberTexts()
    {
        // Deviations here have one decimal, unlike the whole numbers in the step rows, and a plus
        // sign only above zero.
        QCOMPARE(ftDevText(12.34), QStringLiteral("+12.3%"));
        QCOMPARE(ftDevText(-5), QStringLiteral("-5.0%"));
        QCOMPARE(ftDevText(0), QStringLiteral("0.0%"));
        // Exact halves go away from zero: 12.5 gives 13 and -2.25 gives -2.3, where a format that
        // rounds ties to even would give 12 and -2.2.
        QCOMPARE(ftFixed(12.5, 0), QStringLiteral("13"));
        QCOMPARE(ftFixed(-2.25, 1), QStringLiteral("-2.3"));
        QCOMPARE(ftFixed(-0.4, 0), QStringLiteral("-0"));
        QCOMPARE(ftFixed(59.95, 1), QStringLiteral("60.0"));
        // Numbers read tolerantly: a numeric text as its number, anything else as 0.
        const kjson::Object o =
            kjson::parse(quoted("{'a':'12.5','b':'x','c':[1],'d':3}"))->as_object();
        QCOMPARE(kjson::real(o, "a"), 12.5);
        QCOMPARE(kjson::real(o, "b"), 0.0);
        QCOMPARE(kjson::real(o, "c"), 0.0);
        QCOMPARE(kjson::real(o, "d"), 3.0);
        QCOMPARE(kjson::real(o, "missing"), 0.0);
        // A value that is not a list reads as an empty one.
        QCOMPARE(ftList(kjson::at(o, "d")).size(), 0);
    }

    void stepSheet_data()
    {
        QTest::addColumn<double>("deviation");
        QTest::addColumn<QColor>("avgTone");
        QTest::addColumn<double>("onTime");
        QTest::addColumn<QString>("onTimeText");
        QTest::addColumn<QColor>("onTimeTone");
        // The rows sit on both sides of each limit. A deviation is in the warning tone from -15 to
        // 15 with the ends included, in the danger tone above and in the success tone below.
        QTest::newRow("15") << 15.0 << QColor(KRole::kWarningBright) << 60.0 << "60.0%"
                            << QColor(KRole::kWarningBright);
        // 59.95 is printed as "60.0%" but is still in the danger tone, because the tone looks at
        // the value before rounding. The row above, at exactly 60, has the same text in the
        // warning tone.
        QTest::newRow("15.1") << 15.1 << QColor(KRole::kDangerStrong) << 59.95 << "60.0%"
                              << QColor(KRole::kDangerStrong);
        QTest::newRow("-15") << -15.0 << QColor(KRole::kWarningBright) << 85.0 << "85.0%"
                             << QColor(KRole::kSuccess);
        QTest::newRow("-15.1") << -15.1 << QColor(KRole::kSuccess) << 0.0 << "0.0%"
                               << QColor(KRole::kDangerStrong);
    }
    void stepSheet()
    {
        QFETCH(double, deviation);
        QFETCH(QColor, avgTone);
        QFETCH(double, onTime);
        QFETCH(QString, onTimeText);
        QFETCH(QColor, onTimeTone);
        // The numbers are written in their short form, 59.95 as "59.95", so the page reads the
        // same value the row holds.
        const QByteArray steps = QStringLiteral("'steps':[{'key':'k','label':'Step K',"
                                                "'group':'G','parent_label':'G',"
                                                "'deviation_pct':%1,'on_time_pct':%2}]")
                                     .arg(deviation)
                                     .arg(onTime)
                                     .toUtf8();
        FabricationTimeScreen *s = open(answer(steps.constData()));
        // A key that no step has opens nothing, and the sheet count stays at 0.
        s->showStep(QStringLiteral("none"));
        QVERIFY(kSettle());
        QCOMPARE(sheets(), 0);
        s->showStep(QStringLiteral("k"));
        QVERIFY(kSettle());
        QCOMPARE(sheets(), 1);
        QCOMPARE(child<QLabel>(QStringLiteral("ft-sheet-title"))->text(), QStringLiteral("Step K"));
        // Group and parent are both "G", and the subtitle names it once.
        QCOMPARE(child<QLabel>(QStringLiteral("ft-sheet-subtitle"))->text(), QStringLiteral("G"));
        QCOMPARE(miniTone(QStringLiteral("Avg")), avgTone);
        QCOMPARE(miniText(QStringLiteral("On time")), onTimeText);
        QCOMPARE(miniTone(QStringLiteral("On time")), onTimeTone);
    }

    void otherSheets()
    {
        FabricationTimeScreen *s = open(answer());
        // Group: 17 on time and 3 late is 85.0 %, green; steps of the group in the table.
        s->showGroup(QStringLiteral("Prep"));
        QVERIFY(kSettle());
        // 17 / (17 + 3) is 85.0 %. The counts come from the group itself, not from its steps.
        QCOMPARE(miniText(QStringLiteral("On time %")), QStringLiteral("85.0%"));
        QCOMPARE(miniTone(QStringLiteral("On time %")), QColor(KRole::kSuccess));
        auto *table = child<FtRankTable>(QStringLiteral("ft-sheet-table"));
        QCOMPARE(table->rowCount(), 1);
        // A row tap closes the sheet and opens the step view.
        table->tapRow(0);
        QVERIFY(kSettle());
        // Still one sheet after the tap: the group's has gone and the step's has come, not stacked
        // on top of it.
        QCOMPARE(sheets(), 1);
        QCOMPARE(child<QLabel>(QStringLiteral("ft-sheet-title"))->text(), QStringLiteral("Cut"));
        KOverlayHost::close(child<QWidget>(QStringLiteral("ft-sheet-step")), std::nullopt);
        QVERIFY(kSettle());
        QCOMPARE(sheets(), 0);

        // A group without counts: 0.0 %, red; without steps: the header row only.
        s->showGroup(QStringLiteral("Finish"));
        QVERIFY(kSettle());
        // Finish has 0 on time and 0 delayed, so the share has a divisor of 0 and must come out as
        // 0.0 %.
        QCOMPARE(miniText(QStringLiteral("On time %")), QStringLiteral("0.0%"));
        QCOMPARE(miniTone(QStringLiteral("On time %")), QColor(KRole::kDangerStrong));
        KOverlayHost::close(child<QWidget>(QStringLiteral("ft-sheet-group")), std::nullopt);
        QVERIFY(kSettle());
        s->showGroup(QStringLiteral("Empty"));
        QVERIFY(kSettle());
        // `rowCount` leaves the header out, so a table without steps counts 0.
        QCOMPARE(child<FtRankTable>(QStringLiteral("ft-sheet-table"))->rowCount(), 0);
        KOverlayHost::close(child<QWidget>(QStringLiteral("ft-sheet-group")), std::nullopt);
        QVERIFY(kSettle());

        // On time: the least punctual first, a finished step without a share as 0.
        s->showOnTime();
        QVERIFY(kSettle());
        table = child<FtRankTable>(QStringLiteral("ft-sheet-table"));
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->cell(0, 0), QStringLiteral("Cut"));
        // Cut has three completed pieces but no `on_time_pct`; it counts as 0 and so leads Weld at
        // 40 and Paint at 75.
        QCOMPARE(table->cell(0, 2), QStringLiteral("0.0%"));
        QCOMPARE(table->cell(1, 0), QStringLiteral("Weld"));
        // 19 agrees with the default figures above the steps: 17 on time and 2 delayed. The
        // groups' counts would add up to 20.
        QCOMPARE(miniText(QStringLiteral("Σ")), QStringLiteral("19"));
        // Closing works from a widget inside the sheet as well as from the sheet itself.
        KOverlayHost::close(table, std::nullopt);
        QVERIFY(kSettle());

        // Total time: shares of the sum; a row opens the group view.
        s->showTotal();
        QVERIFY(kSettle());
        table = child<FtRankTable>(QStringLiteral("ft-sheet-table"));
        QCOMPARE(table->cell(0, 0), QStringLiteral("Weld bay"));
        // The groups add up to 50 + 300 + 0 + 80 = 430 minutes, and 300 / 430 is 69.8 %. The
        // largest total comes first.
        QCOMPARE(table->cell(0, 2), QStringLiteral("69.8%"));
        table->tapRow(0);
        QVERIFY(kSettle());
        QCOMPARE(sheets(), 1);
        QVERIFY(child<QWidget>(QStringLiteral("ft-sheet-group")));
        KOverlayHost::close(child<QWidget>(QStringLiteral("ft-sheet-group")), std::nullopt);
        QVERIFY(kSettle());

        // Bottleneck: the step of that label.
        s->showBottleneck();
        QVERIFY(kSettle());
        // The answer names the bottleneck by its label "Weld", not by the key "weld", so the step
        // is looked up by label.
        QCOMPARE(child<QLabel>(QStringLiteral("ft-sheet-title"))->text(), QStringLiteral("Weld"));
        KOverlayHost::close(child<QWidget>(QStringLiteral("ft-sheet-step")), std::nullopt);
        QVERIFY(kSettle());
    }

    void sheetsWithoutRows()
    {
        FabricationTimeScreen *s =
            open(answer("'kpis':{'bottleneck_step':''},'groups':[{'label':'A'},{'label':'B','total_"
                        "minutes':0}],"
                        "'steps':[{'key':'x','label':'X','completed_count':0}]"));
        s->showDelayed();
        QVERIFY(kSettle());
        // With no delayed step the sheet still opens, with a note in it.
        QCOMPARE(child<QLabel>(QStringLiteral("ft-sheet-note"))->text(),
                 QStringLiteral("No delays"));
        KOverlayHost::close(child<QWidget>(QStringLiteral("ft-sheet-delayed")), std::nullopt);
        QVERIFY(kSettle());
        s->showBottleneck();
        QVERIFY(kSettle());
        QCOMPARE(child<QLabel>(QStringLiteral("ft-sheet-note"))->text(), QStringLiteral("No data"));
        // Without a bottleneck name there is no step to show, and a sheet of its own says so.
        KOverlayHost::close(child<QWidget>(QStringLiteral("ft-sheet-bottleneck")), std::nullopt);
        QVERIFY(kSettle());
        s->showTotal();
        QVERIFY(kSettle());
        auto *table = child<FtRankTable>(QStringLiteral("ft-sheet-table"));
        // Both groups are listed even though their minutes add up to 0, and each share is 0.0 %
        // where a plain division would have no result.
        QCOMPARE(table->cell(0, 2), QStringLiteral("0.0%"));
        QCOMPARE(table->cell(1, 2), QStringLiteral("0.0%"));
    }

    void anOpenSheetKeepsItsData()
    {
        FabricationTimeScreen *s = open(answer());
        s->showDelayed();
        QVERIFY(kSettle());
        auto *table = child<FtRankTable>(QStringLiteral("ft-sheet-table"));
        // Weld has 3 delayed and Paint 1; Cut has none and is left out.
        QCOMPARE(table->rowCount(), 2);
        // Choosing the period already selected still sends a request, and `reloadWith` would fail
        // if it did not. The new answer has no steps, so a sheet that read the live page would
        // lose its rows.
        reloadWith(answer("'steps':[]"), [s] { s->choosePeriod(QStringLiteral("month")); });
        QCOMPARE(child<FtRankTable>(QStringLiteral("ft-sheet-table"))->rowCount(), 2);
        QCOMPARE(sheets(), 1);
    }

    void chartArithmetic()
    {
        const auto rows = [](const char *json) {
            // Kept as a named value because `ftList` is given its address; it has to outlive the
            // loop.
            const kjson::Value value = *kjson::parse(quoted(json));
            QList<FtRow> out;
            for (const kjson::Object &row : ftList(&value))
                out.append(FtRow::fromJson(row));
            return out;
        };
        // With nothing but zeros the scale is 1, so bar heights can be divided by it.
        QCOMPARE(ftBarScale(rows("[{'expected_minutes':0,'avg_minutes':0}]")), 1.0);
        QCOMPARE(ftBarHeight(0, 1, 140), 0.0);
        // A negative value gives no bar, not one drawn downwards.
        QCOMPARE(ftBarHeight(-5, 10, 140), 0.0);
        const double max = ftBarScale(rows("[{'expected_minutes':30,'avg_minutes':60}]"));
        // The scale is the larger of expected and actual, here 60. At a chart height of 140, 60
        // fills it and 30 gives 70.
        QCOMPARE(ftBarHeight(60, max, 140), 140.0);
        QCOMPARE(ftBarHeight(30, max, 140), 70.0);
        const FtRing ring = ftRing(130);
        // For a ring 130 across, the thickness is 0.26 of that, 33.8, and the inner radius is 65 -
        // 33.8 = 31.2. These are not exact in binary, hence the tolerant comparison.
        QVERIFY(qFuzzyCompare(ring.thickness, 33.8));
        QCOMPARE(ring.outer, 65.0);
        QVERIFY(qFuzzyCompare(ring.inner, 31.2));
        // Colours repeat, so a group's index may run past the end of the palette.
        QCOMPARE(ftGroupColor(12), ftGroupColor(0));
        QCOMPARE(ftGroupColor(0), QColor(KTone::kIndigo500));
        QCOMPARE(ftShareText(1, 3), QStringLiteral("33%"));
        QCOMPARE(ftShareText(5, 5), QStringLiteral("100%"));
        // 12.5 % rounds up to 13 %.
        QCOMPARE(ftShareText(1, 8), QStringLiteral("13%"));
        // Heights run downwards from 0 at the top, so the largest value lies at y 0. A lone point
        // stands in the middle of the width.
        QCOMPARE(ftTrendPoints({4}, 200, 140), QList<QPointF>{QPointF(100, 0)});
        QCOMPARE(ftTrendPoints({0, 0}, 200, 140),
                 (QList<QPointF>{QPointF(0, 140), QPointF(200, 140)}));
        QCOMPARE(ftTrendPoints({1, 2}, 200, 140),
                 (QList<QPointF>{QPointF(0, 70), QPointF(200, 0)}));
        QCOMPARE(ftAxisTexts({"a", "b"}), (QStringList{"a", "b"}));
        QCOMPARE(ftAxisTexts({"a", "b", "c", "d", "e"}), (QStringList{"a", "c", "e"}));
        // The axis shows the first, middle and last label, the middle one at the count halved and
        // rounded down: index 2 of five and index 3 of six.
        QCOMPARE(ftAxisTexts({"a", "b", "c", "d", "e", "f"}), (QStringList{"a", "d", "f"}));
        // A lone label is given for both ends, while an empty list stays empty.
        QCOMPARE(ftAxisTexts({"a"}), (QStringList{"a", "a"}));
        QCOMPARE(ftAxisTexts({}), QStringList{});
    }

    void chartsOnThePage()
    {
        FabricationTimeScreen *s = open(answer());
        // Each control on the page needs a name of its own for assistive tools.
        QVERIFY(kUnnamedControls(s).isEmpty());
        // Groups of 0, negative or absent minutes are not listed.
        auto *share = child<QWidget>(QStringLiteral("ft-group-share"));
        QStringList names;
        for (QLabel *l : share->findChildren<QLabel *>(QStringLiteral("ft-group-name")))
            names << l->text();
        // The order is that of the answer, not of size: 50, 300, 80. The group named "Empty" has 0
        // minutes and is missing.
        QCOMPARE(names, (QStringList{"Prep", "Weld bay", "Finish"}));
        QCOMPARE(child<QWidget>(QStringLiteral("ft-trend-unit"))->property("text").toString(),
                 QStringLiteral("h"));
        // A bar column's tap opens its step.
        auto *bars = child<QWidget>(QStringLiteral("ft-bars"));
        // One column width plus 10 px falls in the second bar column, index 1, which is Weld.
        QTest::mouseClick(bars, Qt::LeftButton, {},
                          QPoint(FtExpectedActualChart::kColumn + 10, 50));
        QVERIFY(kSettle());
        QCOMPARE(child<QLabel>(QStringLiteral("ft-sheet-title"))->text(), QStringLiteral("Weld"));
        KOverlayHost::close(child<QWidget>(QStringLiteral("ft-sheet-step")), std::nullopt);
        QVERIFY(kSettle());
        // A group's legend row opens the group view.
        child<QAbstractButton>(QStringLiteral("ft-group-1"))->click();
        QVERIFY(kSettle());
        // Index 1 counts from 0, so this is the second legend row.
        QCOMPARE(child<QLabel>(QStringLiteral("ft-sheet-title"))->text(),
                 QStringLiteral("Weld bay"));
    }
    /// Every sheet's small tiles paint what their labels painted, at the size they took.
    void miniTilesPaintAsTheirLabelsDid()
    {
        FabricationTimeScreen *s = open(answer());
        const std::vector<std::function<void()>> sheetsToOpen = {
            [s] { s->showGroup(QStringLiteral("Prep")); }, [s] { s->showOnTime(); },
            [s] { s->showDelayed(); }, [s] { s->showDelayAccumulated(); }, [s] { s->showTotal(); }};
        int seen = 0;
        for (const auto &show : sheetsToOpen) {
            show();
            QVERIFY(kSettle());
            for (auto *tile :
                 m_env->window->findChildren<KKpiTile *>(QStringLiteral("ft-mini-stat"))) {
                // A tile can still be found in the window without being on show; such a tile is
                // not compared.
                if (!tile->isVisible())
                    continue;
                ++seen;
                // Caption, value and tone are taken from the tile under test, so a difference can
                // come only from layout or painting and not from the figures.
                OldMiniStat old(tile->accessibleName(), tile->lineText(1),
                                tile->stack()->lines.value(1).color);
                // Must be set before `show`: the widget is then laid out and styled as a shown
                // one, without a window appearing on the screen.
                old.setAttribute(Qt::WA_DontShowOnScreen);
                old.show();
                // The old tile takes the size it asks for, so the next check compares the new
                // tile's actual size with that.
                old.resize(old.sizeHint());
                QVERIFY(kSettle());
                QCOMPARE(tile->size(), old.size());
                QVERIFY2(pictureOf(tile) == pictureOf(&old), qPrintable(tile->accessibleName()));
            }
            // Clears the sheet before the next one opens, or its tiles would be found and counted
            // again.
            KOverlayHost::of(m_env->window.get())->dismissAll();
            QVERIFY(kSettle());
        }
        // Guards against a test that passes because no tile was found to compare.
        QVERIFY(seen > 0);
    }
};

// Supplies `main` with an application object. The generated moc source is included below because
// the test class is declared in this source file and not in a header.
QTEST_MAIN(TstFabricationTimeScreen)
#include "tst_fabrication_time_screen.moc"
