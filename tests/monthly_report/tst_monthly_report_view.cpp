/*
 * Tests the monthly report screen and its parts in a real window against a scripted local server.
 * Most tests take the report fixture through page(), change a few members, open() the screen with
 * that answer, and then look up widgets by object name. The requests the server recorded are
 * sorted by gets() and posts(), which shows whether an action loaded, saved or did nothing.
 * Answers must be set up before the screen is pushed, since that starts the load. Layout tests
 * resize the window and compare geometry at and around the widths where the layout switches.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/monthly_report/monthly_report_screen.h"
#include "screens/monthly_report/mr_donut.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_layout.h"
#include "screens/monthly_report/mr_panels.h"
#include "screens/monthly_report/mr_state.h"
#include "screens/monthly_report/mr_table.h"
#include "ui/kit/kit_label.h"
#include "viewers/pdf_preview_page.h"

#include <QBuffer>
#include <QComboBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;
using Edit = std::function<void(kjson::Object &)>;

// Page loads, PDF exports and saves all go to this one path; the method and the "op" value in the
// query tell them apart.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/monthly_report_page.php");

// Text that does not parse is passed on as a null pointer, since an empty optional must not be
// dereferenced.
kjson::Object parsed(const QByteArray &json)
{
    const std::optional<kjson::Value> value = kjson::parse(json);
    return kjson::object(value ? &*value : nullptr);
}

/// The report fixture (March, open, an editor) with `edit` applied.
QByteArray page(const Edit &edit = {})
{
    // The edit works on a copy made for this call, so a change made for one answer does not reach
    // the next. The default edit is an empty std::function, which would throw if it were called,
    // hence the test before it.
    kjson::Object object = kFixtureJson(QStringLiteral("monthly_report/report.json")).as_object();
    if (edit)
        edit(object);
    return kjson::serialize(kjson::Value(std::move(object)));
}

QByteArray onePagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the writer before the buffer is read. The PDF
        // is completed only when painting ends, so reading the data earlier would give a file cut
        // short.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(200, 200, QStringLiteral("Report"));
    }
    return buffer.data();
}

// Searches the whole tree below the widget and gives null when no child has both the name and the
// type. Tests rely on that null to show that a part is absent.
template <typename T>
T *child(QWidget *in, const QString &name)
{
    return in->findChild<T *>(name);
}

// mapTo() needs the second widget to be an ancestor of the first. Positions taken this way can be
// compared across panels that have different parents.
QPoint topLeft(const QWidget *view, const QWidget *in)
{
    return view->mapTo(in, QPoint(0, 0));
}

} // namespace

/// The monthly report's page: header and pickers, key figures, side panels, alerts, notes,
/// the PDF exports and the report's table.
class TstMonthlyReportView : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // Resizes the navigator along with the window and lets pending events run, so that the layout
    // has settled before anything is measured. The height stays the same, leaving the width as the
    // one thing that varies.
    void setWindowWidth(int width)
    {
        m_env->window->resize(width, 860);
        m_env->navigator->resize(width, 860);
        kDrainEvents();
    }
    // The answer is registered before the push, because the screen asks for its page as soon as it
    // is shown. The same answer serves each later GET too, so a reload after a save brings back
    // the original fixture.
    MonthlyReportScreen *open(const QByteArray &answer, const QByteArray &args = "{}")
    {
        m_env->server->on("GET", kPath, KScript::json(200, answer));
        auto *screen = new MonthlyReportScreen(parsed(args));
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->state().page() && !screen->state().busy(); });
        kDrainEvents();
        return screen;
    }
    // A request without "op" has an empty value there, so the default argument selects the page
    // loads and leaves the PDF exports out. gets().size() is thus the number of times the report
    // was loaded.
    [[nodiscard]] QList<KLocalHttpRequest> gets(const QString &op = {}) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == "GET" && request.queryValue(QStringLiteral("op")) == op)
                out << request;
        return out;
    }
    [[nodiscard]] QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == "POST")
                out << request;
        return out;
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1200, 860)); }
    void cleanup() { m_env.reset(); }

    void theMonthPickerLoadsThePickedMonth()
    {
        int served = 0;
        // Answers with the month that was asked for, or with the fixture's own when none was. The
        // pickers carry the month in their names, so the echo is what makes the new picker
        // findable below.
        m_env->server->on("GET", kPath, [&](const KLocalHttpRequest &request) {
            ++served;
            const QString month = request.queryValue(QStringLiteral("month"));
            return KScript::json(200, page([&](kjson::Object &p) {
                                     if (!month.isEmpty())
                                         p["month"] = kjson::jstr(month);
                                 }));
        });
        auto *screen = new MonthlyReportScreen;
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return screen->state().page() && !screen->state().busy(); }));
        QCOMPARE(gets().size(), 1);
        // The first load names no month; the server decides which one is shown.
        QCOMPARE(KScreenTestEnv::ownQuery(gets().first()), QString());
        auto *months = child<QComboBox>(screen, "month-2025-03");
        QVERIFY(months);
        QCOMPARE(months->currentData().toString(), QStringLiteral("2025-03"));
        QCOMPARE(months->count(), 3);
        // Picking the month shown loads nothing; another month loads it.
        Q_EMIT months->activated(0);
        // Gives a load that was started by mistake the time to reach the server; without it the
        // count below would pass too early.
        kDrainEvents();
        QCOMPARE(served, 1);
        Q_EMIT months->activated(1);
        QVERIFY(kWaitFor([&] { return gets().size() == 2 && !screen->state().busy(); }));
        QCOMPARE(KScreenTestEnv::ownQuery(gets().last()), QStringLiteral("month=2025-02"));
        QVERIFY(kWaitFor([&] { return child<QComboBox>(screen, "month-2025-02") != nullptr; }));

        // The language of the PDF changes without a load.
        auto *langs = child<QComboBox>(screen, "pdf-ja");
        QVERIFY(langs);
        // Emitting activated() does not move the combo box itself. The new language shows in the
        // state and in the name of the rebuilt picker, while the number of loads stays at 2.
        Q_EMIT langs->activated(2);
        kDrainEvents();
        QCOMPARE(screen->state().pdfLang(), QStringLiteral("en"));
        QVERIFY(child<QComboBox>(screen, "pdf-en"));
        QCOMPARE(served, 2);
    }

    void aMonthTheListLacksShowsNoSelection()
    {
        MonthlyReportScreen *screen = open(page([](kjson::Object &p) {
            p["month"] = "2024-12";
            p["confirmed"] = true;
        }));
        auto *months = child<QComboBox>(screen, "month-2024-12");
        QVERIFY(months);
        // With no entry for 2024-12, falling back to the first entry would show a month that is
        // not the report's, so nothing is selected.
        QCOMPARE(months->currentIndex(), -1);
        // A confirmed month shows the blue pill.
        auto *status = child<KKitLabel>(screen, "mr-status-text");
        QCOMPARE(status->text(), QStringLiteral("Confirmed"));
        QCOMPARE(status->palette().color(QPalette::WindowText).name(), QStringLiteral("#1d4ed8"));
        QCOMPARE(child<QWidget>(screen, "mr-stamp-at")->property("text").toString(),
                 QStringLiteral("2025-03-18 17:42"));
    }

    // Colour follows whether the change is good, not its direction: a fall is green where lower is
    // better and red elsewhere, and a rise is the reverse. Flat and missing changes share one grey
    // and differ in their text.
    void changeBadges_data()
    {
        QTest::addColumn<QByteArray>("delta");
        QTest::addColumn<bool>("lowerIsBetter");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("text");
        using K = KMrDelta::Kind;
        // 0.04 would show as 0.0 with one decimal and counts as flat. The falling row with -0.06,
        // shown as -0.1, is already a change, so the limit lies between the two.
        QTest::newRow("flat text") << QByteArray(R"({"value":"0.04","label":"+0.0%"})") << false
                                   << int(K::Flat) << "#94a3b8"
                                   << "+0.0%";
        QTest::newRow("falling, lower is better")
            << QByteArray(R"({"value":-3,"label":"-3%"})") << true << int(K::Down) << "#059669"
            << "-3%";
        QTest::newRow("rising, lower is better")
            << QByteArray(R"({"value":12,"label":"+12%"})") << true << int(K::Up) << "#dc2626"
            << "+12%";
        QTest::newRow("rising") << QByteArray(R"({"value":12,"label":"+12%"})") << false
                                << int(K::Up) << "#059669"
                                << "+12%";
        QTest::newRow("falling") << QByteArray(R"({"value":"-0.06","label":"-0.1%"})") << false
                                 << int(K::Down) << "#dc2626"
                                 << "-0.1%";
        // Without a value the label is ignored and a dash is shown, so "+1%" must not appear.
        QTest::newRow("missing") << QByteArray(R"({"label":"+1%"})") << false << int(K::None)
                                 << "#94a3b8"
                                 << "—";
        QTest::newRow("null") << QByteArray(R"({"value":null})") << true << int(K::None)
                              << "#94a3b8"
                              << "—";
        // Text that is no number is not missing: it reads as 0, which is flat, and keeps its
        // label.
        QTest::newRow("no number")
            << QByteArray(R"({"value":"x","label":"?"})") << false << int(K::Flat) << "#94a3b8"
            << "?";
    }
    void changeBadges()
    {
        QFETCH(QByteArray, delta);
        QFETCH(bool, lowerIsBetter);
        QFETCH(int, kind);
        QFETCH(QString, color);
        QFETCH(QString, text);
        const KMrDelta badge(area::monthly_report::MonthlyReportDelta::fromJson(parsed(delta)),
                             lowerIsBetter);
        QCOMPARE(int(badge.kind()), kind);
        QCOMPARE(badge.color().name(), color);
        QCOMPARE(badge.text(), text);
    }

    // 1400 and 700 are the last widths of their step: one pixel more than 700 already gives three
    // cards, and 1400 still has three where 1500 has four.
    void theCardsWrapByTheWindowsWidth_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("perRow");
        QTest::newRow("1500") << 1500 << 4;
        QTest::newRow("1400") << 1400 << 3;
        QTest::newRow("701") << 701 << 3;
        QTest::newRow("700") << 700 << 2;
    }
    void theCardsWrapByTheWindowsWidth()
    {
        QFETCH(int, window);
        QFETCH(int, perRow);
        setWindowWidth(window);
        MonthlyReportScreen *screen = open(page());
        QWidget *cards = child<QWidget>(screen, "mr-cards");
        QList<QWidget *> boxes;
        for (const char *key : {"sales", "out", "profit", "margin", "cash"})
            boxes << child<QWidget>(cards, QStringLiteral("mr-card-") + key);
        QCOMPARE(boxes.size(), 5);
        // Cards that share the first card's y stand in the first row, so counting them gives the
        // number of columns.
        int firstRow = 0;
        for (QWidget *box : boxes)
            firstRow += box->y() == boxes[0]->y() ? 1 : 0;
        QCOMPARE(firstRow, perRow);
        // Every card has the same width, gaps of 14 between them.
        for (QWidget *box : boxes)
            QCOMPARE(box->width(), boxes[0]->width());
        // QRect::right() is x + width - 1, so one more has to be taken off. A first card 100 wide
        // at 0 has its right edge at 99; with the next at 114 the gap is 114 - 99 - 1 = 14.
        QCOMPARE(boxes[1]->x() - boxes[0]->geometry().right() - 1, 14);
        // The row less its gaps is shared out in whole pixels: 1000 px with three cards gives
        // (1000 - 28) / 3 = 324. The five cards do not fill the last row at any of these widths,
        // and its cards are not stretched.
        QCOMPARE(boxes[0]->width(), (cards->width() - (perRow - 1) * 14) / perRow);
        // The split line and the change badges.
        QVERIFY(child<QWidget>(cards, "mr-split-sales"));
        QVERIFY(!child<QWidget>(cards, "mr-split-out"));
        QCOMPARE(int(child<QWidget>(cards, "mr-card-out")->findChild<KMrDelta *>()->kind()),
                 int(KMrDelta::Kind::Down));
        QCOMPARE(child<QWidget>(cards, "mr-card-margin")->findChild<KMrDelta *>()->text(),
                 QStringLiteral("—"));
    }

    /// The two sides stand beside each other from 1,101 px; within each, the donut stands
    /// beside the list only from 1,401 px (below, the list's columns would be cut).
    void panelsFollowTheWindowWithoutReloading()
    {
        setWindowWidth(1100);
        MonthlyReportScreen *screen = open(page());
        // Looks the panels up on each call, so it holds even if a resize replaces them. A failed
        // check inside a lambda leaves just the lambda; the test is marked as failed, but the
        // calls after it still run.
        const auto check = [&](bool wide, bool donutBeside) {
            QWidget *in = child<QWidget>(screen, "mr-panel-in");
            QWidget *out = child<QWidget>(screen, "mr-panel-out");
            QWidget *alerts = child<QWidget>(screen, "mr-panel-alerts");
            QWidget *notes = child<QWidget>(screen, "mr-panel-notes");
            QWidget *page = child<QWidget>(screen, "monthly-report-page");
            QCOMPARE(topLeft(in, page).y() == topLeft(out, page).y(), wide);
            QCOMPARE(topLeft(alerts, page).y() == topLeft(notes, page).y(), wide);
            QWidget *donut = child<QWidget>(in, "mr-donut-in");
            QWidget *list = child<QWidget>(in, "mr-top-in");
            if (donutBeside) {
                // Beside means further left and starting at most 30 px below the top of the list,
                // which leaves room for a heading or centring. In the stacked case the donut has
                // to end before the list begins.
                QVERIFY(topLeft(donut, in).x() < topLeft(list, in).x());
                QVERIFY(topLeft(donut, in).y() <= topLeft(list, in).y() + 30);
            } else {
                QVERIFY(topLeft(donut, in).y() + donut->height() <= topLeft(list, in).y());
            }
        };
        check(false, false);
        setWindowWidth(1101);
        check(true, false);
        setWindowWidth(1401);
        check(true, true);
        // Going back to the first width shows that the switch works both ways. The single load at
        // the end shows that a new width rearranges the page without asking the server again.
        setWindowWidth(1100);
        check(false, false);
        QCOMPARE(gets().size(), 1);
    }

    void theTablesTurnToCardsBelow900()
    {
        setWindowWidth(899);
        MonthlyReportScreen *screen = open(page());
        auto *top = child<KMrTable>(screen, "mr-top-in");
        QVERIFY(top->showsCards());
        setWindowWidth(900);
        // Fetched again, as the switch between cards and table may have replaced the widget.
        top = child<KMrTable>(screen, "mr-top-in");
        QVERIFY(!top->showsCards());
        QCOMPARE(top->rowCount(), 6);
        // Rows in the order given; an empty list shows the label instead of a table.
        QCOMPARE(qobject_cast<KMrText *>(top->cell(0, 0))->value(),
                 QStringLiteral("Suzuki Autopeças"));
        QCOMPARE(qobject_cast<KMrText *>(top->cell(5, 0))->value(), QStringLiteral("Kawai Pianos"));
        // In this fixture the list of the out side has no entries, so the table has its label. A
        // table with rows has to be asked through its cells instead.
        auto *empty = child<KMrTable>(screen, "mr-top-out");
        QVERIFY(empty->emptyLabel());
        QCOMPARE(empty->emptyLabel()->text(), QStringLiteral("No entries"));
        QCOMPARE(gets().size(), 1);
    }

    void theDonutsAndTheirLegends()
    {
        // Has to be on before the legend is clicked, because the screens opened from then on are
        // what the test reads from m_env->made.
        m_env->recordScreens();
        MonthlyReportScreen *screen = open(page());
        // Slices all 0 or no number: the pale ring, every slice still in the legend.
        auto *out = child<mr::KMrDonut>(screen, "mr-donut-out");
        QVERIFY(out->arcs().isEmpty());
        QVERIFY(child<QWidget>(screen, "mr-legend-out-1"));
        auto *in = child<mr::KMrDonut>(screen, "mr-donut-in");
        QCOMPARE(in->arcs().size(), 3);
        // Colours: opaque, half-transparent and unreadable, as drawn.
        QImage image(in->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, so the image stays transparent
        // wherever the donut paints nothing. The alpha read from a pixel is then that of the
        // slice.
        in->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Takes a share of the full circle, from 0 at the top and growing clockwise, since y runs
        // downwards. The radius hits the middle of the ring: with a side of 100 and a stroke of 22
        // the ring runs from 28 to 50, and the sample is taken at 39.
        const auto pixelAt = [&](double turn) {
            const double angle = -M_PI / 2 + turn * 2 * M_PI;
            const double radius = (std::min(in->width(), in->height()) * (1 - 0.22)) / 2;
            const QPointF centre(in->width() / 2.0, in->height() / 2.0);
            return image.pixelColor(
                (centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius)).toPoint());
        };
        // Each sample lies halfway through its slice, well away from the borders. With a sum of
        // 9,059,000 the three points are at about 0.303, 0.724 and 0.921 of the circle.
        const double sum = 5483000 + 2146000 + 1430000;
        QCOMPARE(pixelAt(5483000 / sum / 2).name(QColor::HexArgb), QStringLiteral("#ff2563eb"));
        const QColor half = pixelAt((5483000 + 2146000 / 2.0) / sum);
        // Drawing with half transparency rounds, so the alpha may differ by 2 from 0x80, which is
        // 128.
        QVERIFY2(std::abs(half.alpha() - 0x80) <= 2, qPrintable(half.name(QColor::HexArgb)));
        QCOMPARE(half.red(), 255);
        QCOMPARE(pixelAt((sum - 1430000 / 2.0) / sum).name(QColor::HexArgb),
                 QStringLiteral("#ff94a3b8"));
        // A legend line opens its link; one without a link does nothing.
        qobject_cast<QAbstractButton *>(child<QWidget>(screen, "mr-legend-in-1"))->click();
        // The entry clicked first has no link. Events are run before the check so that a screen
        // opened by mistake would already be recorded.
        kDrainEvents();
        QVERIFY(m_env->made.isEmpty());
        qobject_cast<QAbstractButton *>(child<QWidget>(screen, "mr-legend-in-0"))->click();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.first().className, QStringLiteral("MonthlyReportListScreen"));
        const kjson::Object args = kjson::object(m_env->made.first().values, "args");
        QCOMPARE(kjson::str(args, "scope"), QStringLiteral("auto"));
        QCOMPARE(kjson::str(args, "side"), QStringLiteral("in"));
    }

    void hexColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("argb");
        QTest::newRow("six digits") << "#2563EB"
                                    << "#ff2563eb";
        QTest::newRow("no hash") << "2563EB"
                                 << "#ff2563eb";
        // With eight digits the alpha comes first: 80 is the alpha and FF0000 the red.
        QTest::newRow("own alpha") << "80FF0000"
                                   << "#80ff0000";
        // QColor itself knows the name "blue"; here just hexadecimal digits count, and anything
        // else gets the fallback grey.
        QTest::newRow("word") << "blue"
                              << "#ff94a3b8";
        QTest::newRow("empty") << ""
                               << "#ff94a3b8";
        QTest::newRow("letters beyond F") << "#GG0000"
                                          << "#ff94a3b8";
    }
    void hexColours()
    {
        QFETCH(QString, text);
        QFETCH(QString, argb);
        QCOMPARE(mr::hexColor(text).name(QColor::HexArgb), argb);
    }

    void alertBoxesShareThePanelsWidth()
    {
        // The arguments are the number of boxes and the width. Width limits the columns (three
        // boxes get two at 500 and three at 700), the number of boxes caps them (one box at 1000
        // gets one), and there is at least one even at 100.
        QCOMPARE(mr::alertColumns(3, 500), 2);
        QCOMPARE(mr::alertColumns(1, 1000), 1);
        QCOMPARE(mr::alertColumns(3, 100), 1);
        QCOMPARE(mr::alertColumns(3, 700), 3);
        MonthlyReportScreen *screen = open(page());
        QWidget *boxes = child<QWidget>(screen, "mr-alert-boxes");
        auto *grid = static_cast<KMrGridLayout *>(boxes->layout());
        // Two columns with a gap of 12 leave (500 - 12) / 2 = 244 each, so the second box starts
        // at 244 + 12 = 256. The third box wraps to the left edge of the next row.
        QCOMPARE(grid->cellWidths(500), (QList<int>{244, 244}));
        boxes->resize(500, grid->heightForWidth(500));
        grid->setGeometry(QRect(0, 0, 500, grid->heightForWidth(500)));
        QWidget *overdue = child<QWidget>(boxes, "mr-alert-overdue");
        QWidget *soon = child<QWidget>(boxes, "mr-alert-due_soon");
        QWidget *low = child<QWidget>(boxes, "mr-alert-low_margin");
        QCOMPARE(overdue->width(), 244);
        QCOMPARE(soon->x(), 256);
        QCOMPARE(overdue->y(), soon->y());
        QVERIFY(low->y() > overdue->y());
        QCOMPARE(low->x(), 0);
    }

    void alertLists_data()
    {
        QTest::addColumn<int>("overdue");
        QTest::addColumn<bool>("none");
        QTest::newRow("twenty overdue") << 20 << false;
        QTest::newRow("no alerts") << 0 << true;
    }
    void alertLists()
    {
        QFETCH(int, overdue);
        QFETCH(bool, none);
        // Replaces the whole alerts member, so the other two lists are missing and must not get a
        // box. With 0 entries the overdue list is present but empty, which has to look the same as
        // no alerts at all.
        MonthlyReportScreen *screen = open(page([&](kjson::Object &p) {
            kjson::Array entries;
            for (int i = 0; i < overdue; ++i)
                entries.push_back(kjson::Value(parsed(
                    R"({"name":"Partner","dept":"Sales","amount_label":"¥1","date":"2025-03-01"})")));
            kjson::Object alerts;
            alerts["overdue"] = std::move(entries);
            p["alerts"] = std::move(alerts);
        }));
        QWidget *panel = child<QWidget>(screen, "mr-panel-alerts");
        auto *empty = child<KKitLabel>(panel, "mr-alert-none");
        QCOMPARE(empty != nullptr, none);
        if (none) {
            QCOMPARE(empty->text(), QStringLiteral("No alerts."));
            return;
        }
        QWidget *box = child<QWidget>(panel, "mr-alert-overdue");
        // The list is not shortened: twenty entries give twenty lines.
        QCOMPARE(box->findChildren<QWidget *>("mr-alert-line").size(), overdue);
        QVERIFY(!child<QWidget>(panel, "mr-alert-due_soon"));
    }

    void thePdfExportsOpenThePreview()
    {
        // A filled "op" marks an export and gets a PDF; anything else gets the page, so one
        // handler serves both kinds of GET.
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            if (!request.queryValue(QStringLiteral("op")).isEmpty())
                return KScript::raw(200, "application/pdf", onePagePdf());
            return KScript::json(200, page());
        });
        auto *screen = new MonthlyReportScreen;
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return screen->state().page() && !screen->state().busy(); }));
        child<KMrButton>(screen, "mr-pdf")->click();
        KPdfPreviewPage *preview = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (preview = m_env->window->findChild<KPdfPreviewPage *>()) != nullptr; }));
        const KLocalHttpRequest sent = gets(QStringLiteral("pdf")).first();
        QCOMPARE(KScreenTestEnv::ownQuery(sent),
                 QStringLiteral("op=pdf&month=2025-03&pdf_lang=ja"));
        QCOMPARE(sent.header("Authorization"), QByteArray("Bearer T"));
        QCOMPARE(preview->fileName(), QStringLiteral("monthly_report_2025-03.pdf"));
        QCOMPARE(preview->title(), QStringLiteral("Monthly report"));
        QVERIFY(!screen->state().busy());
        preview->close();
        // The first preview has to be gone before the second export, or the search below would
        // find it at once and pass on the wrong file.
        delete preview;
        kDrainEvents();
        child<KMrButton>(screen, "mr-labor-pdf")->click();
        QVERIFY(kWaitFor(
            [&] { return (preview = m_env->window->findChild<KPdfPreviewPage *>()) != nullptr; }));
        QCOMPARE(KScreenTestEnv::ownQuery(gets(QStringLiteral("labor_pdf")).first()),
                 QStringLiteral("op=labor_pdf&month=2025-03&pdf_lang=ja"));
        QCOMPARE(preview->fileName(), QStringLiteral("labor_cost_2025-03.pdf"));
        QCOMPARE(preview->title(), QStringLiteral("Labour cost"));
    }

    void withoutItsLabelThereIsNoLabourExport()
    {
        MonthlyReportScreen *screen = open(page([](kjson::Object &p) {
            // The labels stay as they are except for this one. The empty text alone takes the
            // button away, while the report's own export remains.
            p["month"] = "2025-01";
            p["labels"].as_object()["labor_pdf_button"] = "";
        }));
        QVERIFY(child<KMrButton>(screen, "mr-pdf"));
        QVERIFY(!child<KMrButton>(screen, "mr-labor-pdf"));
    }

    void aFailedExportSaysWhy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        QTest::newRow("refused") << 500 << QByteArray("application/json")
                                 << QByteArray(R"({"message":"sem dados"})") << "sem dados";
        // A status of 200 is not enough: content that is no PDF ends in the general message. In
        // the literal, the blank after \x04 also ends the hex escape, which would otherwise take
        // in a following hex digit.
        QTest::newRow("an archive")
            << 200 << QByteArray("application/zip") << QByteArray("PK\x03\x04 archive")
            << "Could not open the file.";
        QTest::newRow("a calendar") << 200 << QByteArray("text/calendar")
                                    << QByteArray("BEGIN:VCALENDAR") << "Could not open the file.";
    }
    void aFailedExportSaysWhy()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        Held held;
        // Page loads are answered at once, but an export is kept unanswered in the list. Holding
        // the exchange keeps the request open, so the state in between can be checked before
        // respond() ends it.
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            if (exchange->request().queryValue(QStringLiteral("op")).isEmpty())
                exchange->respondJson(200, page());
            else
                held.append(exchange);
        });
        auto *screen = new MonthlyReportScreen;
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return screen->state().page() && !screen->state().busy(); }));
        auto *pdf = child<KMrButton>(screen, "mr-pdf");
        auto *labor = child<KMrButton>(screen, "mr-labor-pdf");
        pdf->click();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // While the fetch runs both exports are disabled, and a second one is ignored.
        QVERIFY(!pdf->isEnabled());
        QVERIFY(!labor->isEnabled());
        // Called directly because a click on the disabled button would do nothing. This way the
        // check reaches the guard in openPdf() itself: the server must still have seen one export.
        kDetach(screen->openPdf(QStringLiteral("labor_pdf")), QStringLiteral("test"));
        kDrainEvents();
        QCOMPARE(held.size(), 1);
        held.first()->respond(status, {{"Content-Type", type}}, body);
        QVERIFY(kWaitFor([&] { return m_env->snack() == snack; }));
        QVERIFY(!m_env->window->findChild<KPdfPreviewPage *>());
        // The buttons found before the export still serve here, and the report was loaded once: a
        // failed export gives the page back for use without reloading it.
        QVERIFY(pdf->isEnabled());
        QCOMPARE(gets().size(), 1);
    }

    void notesOfAReaderAreReadOnly()
    {
        MonthlyReportScreen *screen = open(page([](kjson::Object &p) { p["can_edit"] = false; }));
        auto *notes = child<QPlainTextEdit>(screen, "mr-f-notes");
        QVERIFY(notes->isReadOnly());
        // Read-only must not mean disabled; the text can still be selected with the mouse, for
        // instance to copy it.
        QVERIFY(notes->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(notes->toPlainText(), QStringLiteral("Closing checked."));
        QVERIFY(!child<KMrButton>(screen, "mr-notes"));
    }

    void anEditorSavesTheNotesOfAConfirmedMonth_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<int>("loads");
        // A successful save reads the page again, which makes two loads. A refused one leaves it
        // at the first.
        QTest::newRow("saved") << 200 << "Notes saved" << 2;
        QTest::newRow("refused") << 500 << "Try later" << 1;
    }
    void anEditorSavesTheNotesOfAConfirmedMonth()
    {
        QFETCH(int, status);
        QFETCH(QString, snack);
        QFETCH(int, loads);
        m_env->server->on("POST", kPath,
                          KScript::json(status, status == 200 ? R"({"message":"Notes saved"})"
                                                              : R"({"message":"Try later"})"));
        MonthlyReportScreen *screen = open(page([](kjson::Object &p) {
            p["month"] = "2025-02";
            p["confirmed"] = true;
        }));
        auto *notes = child<QPlainTextEdit>(screen, "mr-f-notes");
        QVERIFY(!notes->isReadOnly());
        notes->setPlainText(QStringLiteral("Fechamento ok"));
        auto *save = child<KMrButton>(screen, "mr-notes");
        QVERIFY(save->isEnabled());
        save->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        QCOMPARE(
            kBodyOf(posts().first()),
            QByteArray(R"({"action":"save_notes","notes":"Fechamento ok","month":"2025-02"})"));
        QVERIFY(kWaitFor([&] { return m_env->snack() == snack && !screen->state().busy(); }));
        kDrainEvents();
        QCOMPARE(gets().size(), loads);
        // After a save the field is filled from the new answer, and this server still sends the
        // fixture's text, so the typed one is gone. After a refusal the typed text stays, so the
        // user can try again.
        QCOMPARE(child<QPlainTextEdit>(screen, "mr-f-notes")->toPlainText(),
                 status == 200 ? QStringLiteral("Closing checked.")
                               : QStringLiteral("Fechamento ok"));
    }

    void aTableScrollsBelowItsSmallestWidth()
    {
        // Makes new cell widgets on each call, because a widget can sit in just one table. The
        // rows fill two of the three columns, which the card check below depends on.
        const auto spec = [](int rows) {
            KMrTableSpec s;
            s.columns = {{QStringLiteral("Department"), 3, false, false},
                         {QStringLiteral("Weight"), 2, true, false},
                         {QString(), 2, false, false}};
            for (int r = 0; r < rows; ++r)
                s.rows.append(QList<QWidget *>{mr::nameCell(QStringLiteral("Row %1").arg(r)),
                                               mr::numCell(QStringLiteral("1%1").arg(r))});
            s.total = {mr::nameCell(QStringLiteral("Total")), mr::numCell(QStringLiteral("99"))};
            s.emptyText = QStringLiteral("Nothing");
            s.minWidth = 600;
            s.striped = true;
            return s;
        };
        auto *table = new KMrTable(spec(2));
        m_env->place(table);
        table->resize(500, table->heightForWidth(500));
        kDrainEvents();
        // The table is 500 wide in a window of 1200 and still shows no cards: the switch depends
        // on the window's width, not the table's own.
        QVERIFY(!table->showsCards());
        QCOMPARE(table->sheetWidth(), 600);
        QVERIFY(table->scrollBar()->isVisible());
        // The sheet keeps its smallest width of 600 inside 500, so 100 px remain to scroll.
        QCOMPARE(table->scrollBar()->maximum(), 100);
        // The columns share 600 in the ratio 3 : 2 : 2. Rounded down that is 257 and 171, and the
        // last column takes the remaining 172, so the sum is exact.
        QCOMPARE(table->columnWidths(), (QList<int>{257, 171, 172}));
        table->resize(700, table->heightForWidth(700));
        kDrainEvents();
        QCOMPARE(table->sheetWidth(), 700);
        QVERIFY(!table->scrollBar()->isVisible());
        // A row with fewer cells than columns, in cards: only its own cells.
        setWindowWidth(420);
        QVERIFY(table->showsCards());
        QVERIFY(table->cell(0, 1)->isVisible());
        QVERIFY(!table->cell(0, 2));
        const QList<QWidget *> headings = table->findChildren<QWidget *>("mr-card-th");
        int shown = 0;
        // Counts the visible headings, since the search also finds hidden ones.
        for (QWidget *heading : headings)
            shown += heading->isVisible() ? 1 : 0;
        // One heading for each row's second cell and one for the total's.
        QCOMPARE(shown, 3);
        // No rows: only the empty text, no header and no total.
        auto *empty = new KMrTable(spec(0));
        m_env->place(empty);
        QVERIFY(empty->emptyLabel());
        QVERIFY(empty->findChildren<QWidget *>("mr-th").isEmpty());
        // The spec has a total even without rows, so this shows that its cells do not stay behind
        // in the table.
        QVERIFY(empty->findChildren<KMrText *>().isEmpty());
        // Without cards it stays a table at any width.
        KMrTableSpec fixed = spec(1);
        fixed.noCards = true;
        // The spec is moved because it carries the cell widgets, which pass to this table. The
        // window is still 420 wide here, where the first table turned to cards.
        auto *kept = new KMrTable(std::move(fixed));
        m_env->place(kept);
        QVERIFY(!kept->showsCards());
    }
};

QTEST_MAIN(TstMonthlyReportView)
#include "tst_monthly_report_view.moc"
