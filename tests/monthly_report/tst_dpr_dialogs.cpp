/*
 * Drives the department performance screen against a local test server and checks its two dialogs,
 * the key figure's records and the print options. One handler answers page loads, detail requests
 * and PDF requests on the same path, told apart by the "op" parameter. A test sets the answers in
 * the members, calls open(), then openDetail() or openPrint(), operates the widgets by object name
 * and compares both what they show and which requests were sent. Server and window belong to the
 * environment, which is new for each test.
 */
#include "manual_clock.h"
#include "screen_test_env.h"

#include "screens/monthly_report/department_performance_screen.h"
#include "screens/monthly_report/dpr_detail_dialog.h"
#include "screens/monthly_report/dpr_print_dialog.h"
#include "screens/monthly_report/mr_kit.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/record_list.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/overlay_host.h"
#include "viewers/pdf_preview_page.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/department_performance_page.php");

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

/// A page of department `department` (a text) with three departments, a key figure
/// "open_cases" with detail, the print texts and `lang`.
QByteArray page(const QString &department = QStringLiteral("12"),
                const QString &lang = QStringLiteral("tl"))
{
    QJsonArray departments;
    // The ids are not in ascending order, so a request shows which order it lists them in.
    for (int id : {3, 12, 7})
        departments.append(QJsonObject{{"id", id}, {"name", QStringLiteral("D%1").arg(id)}});
    // The default page language, "tl", is not among these three, which makes the print dialog
    // choose another one.
    const QJsonObject print{
        {"title", "Print"},
        {"formats", QJsonArray{QJsonObject{{"id", "full"}, {"label", "Full"}},
                               QJsonObject{{"id", "summary"}, {"label", "Summary"}}}},
        {"langs", QJsonArray{QJsonObject{{"id", "jp"}, {"label", "JP"}},
                             QJsonObject{{"id", "pt"}, {"label", "PT"}},
                             QJsonObject{{"id", "en"}, {"label", "EN"}}}},
        {"all", "All"},
        {"none", "None"},
        {"include_unallocated", "Unallocated"},
        {"select_department", "Pick one"},
        {"cancel", "Cancel"},
        {"preview", "Preview"}};
    // The department is a text while the ids in the list are numbers, so preselecting a department
    // has to match "12" with 12.
    return json(QJsonObject{
        {"title", "Performance report"},
        {"department", department},
        {"departments", departments},
        {"period", QJsonObject{{"mode", "month"}, {"value", "2025/04"}, {"month", "2025-04"}}},
        {"labels", QJsonObject{{"print", "Print"},
                               {"row", "linha"},
                               {"rows", "linhas"},
                               {"empty", "Nothing"},
                               {"sort_person", "Person"}}},
        {"print", print},
        {"lang", lang},
        {"snapshot", "snap-9"},
        {"blocks", QJsonArray{QJsonObject{{"type", "kpis"},
                                          {"items", QJsonArray{QJsonObject{{"key", "open_cases"},
                                                                           {"label", "Open cases"},
                                                                           {"text", "12"},
                                                                           {"detail", true}}}}}}}});
}

// Builds a real PDF in memory, so the preview has a document it can open.
QByteArray onePagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter is destroyed before the writer, and both before the buffer is read. Ending
        // the painter writes the end of the document; without this block the bytes would be
        // incomplete.
        QPdfWriter writer(&buffer);
        QPainter p(&writer);
        p.drawText(200, 200, QStringLiteral("D12"));
    }
    return buffer.data();
}

// "dept" is left out altogether when none is given, so a row can lack the member and not just have
// it empty.
QJsonObject record(const QString &name, const QString &value, const QString &dept = {})
{
    QJsonObject row{{"label", "Item " + name}, {"name", name}, {"value_text", value}};
    if (!dept.isEmpty())
        row.insert("dept", dept);
    return row;
}

} // namespace

class TstDprDialogs : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    /// The answer to detail requests; page loads get `m_page`.
    QJsonObject m_detail;
    QByteArray m_page;
    KScript m_pdf = KScript::raw(200, "application/pdf", onePagePdf());

    // Picks the requests of one kind from everything sent to the path, in the order of the
    // server's list; first(), last() and size() in the tests rely on this.
    [[nodiscard]] QList<KLocalHttpRequest> requests(const QString &op) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.queryValue(QStringLiteral("op")) == op)
                out << request;
        return out;
    }
    DepartmentPerformanceScreen *open()
    {
        // The handler is set before the screen is pushed, so the first load finds its answer. It
        // reads the members when a request arrives, so a test may change them up to that moment.
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &request) {
            const QString op = request.queryValue(QStringLiteral("op"));
            if (op == u"detail")
                return KScript::json(200, json(m_detail));
            if (op == u"pdf")
                return m_pdf;
            return KScript::json(200, m_page);
        });
        auto *screen = new DepartmentPerformanceScreen(
            kjson::parse("{\"department\":\"12\",\"month\":\"2025-04\"}")->as_object());
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page() && !screen->loading(); });
        return screen;
    }
    // Opens the records of "open_cases", whose key ends the button's object name, and waits until
    // the first answer is in. The result is null if no dialog turned up, so callers check it.
    dpr::KpiDetailDialog *openDetail(DepartmentPerformanceScreen *screen)
    {
        screen->findChild<QAbstractButton *>(QStringLiteral("dpr_kpi_open_open_cases"))->click();
        dpr::KpiDetailDialog *dialog = nullptr;
        kWaitFor([&] {
            // The dialog is looked up under the window, not the screen, because it is shown as an
            // overlay.
            dialog = m_env->window->findChild<dpr::KpiDetailDialog *>();
            return dialog && !dialog->loading() && dialog->answer();
        });
        return dialog;
    }
    // Needs no wait for loading: the options come with the page the screen already holds.
    dpr::PrintDialog *openPrint(DepartmentPerformanceScreen *screen)
    {
        screen->findChild<QAbstractButton *>(QStringLiteral("dpr_print"))->click();
        dpr::PrintDialog *dialog = nullptr;
        kWaitFor([&] { return (dialog = m_env->window->findChild<dpr::PrintDialog *>()); });
        return dialog;
    }
    // Finds a descendant by object name. Buttons are the default type; other widgets need theirs
    // named.
    template <typename T = QAbstractButton>
    T *in(QWidget *root, const char *name)
    {
        return root->findChild<T *>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1200, 900));
        // Tests that need another page or file replace these before open() or before the request.
        m_page = page();
        m_pdf = KScript::raw(200, "application/pdf", onePagePdf());
    }
    void cleanup() { m_env.reset(); }

    void aServerListIsSearchedAfterTheTypingStops()
    {
        // Created before the screen, so that the search delay runs on this clock and the test
        // decides when it ends.
        KManualClock clock;
        QJsonArray rows;
        rows.append(record("Ana", "1"));
        m_detail = {{"source", "dpr_kpi_details"},
                    {"rows", rows},
                    {"pages", 3},
                    {"count", 1},
                    {"total", "¥9"}};
        DepartmentPerformanceScreen *screen = open();
        dpr::KpiDetailDialog *dialog = openDetail(screen);
        QVERIFY(dialog);
        const QString first = KScreenTestEnv::ownQuery(requests("detail").first());
        QVERIFY2(first.startsWith(u"department=12&"), qPrintable(first));
        // The records are asked for with the page's snapshot, so they belong to the same state as
        // the figure. The first request sorts by date, newest first.
        QVERIFY2(first.endsWith(u"&snapshot=snap-9&op=detail&key=open_cases&q=&sort=date&"
                                u"direction=desc&page=1&page_size=50"),
                 qPrintable(first));
        QCOMPARE(in<KKitLabel>(dialog, "dpr_detail_total")->text(), QStringLiteral("¥9"));
        // A count of 1 takes the singular from the page's labels, "linha"; other texts there give
        // the plural.
        QCOMPARE(dialog->footerText(), QStringLiteral("1 linha"));
        QCOMPARE(in<KKitLabel>(dialog, "dpr_detail_page")->text(), QStringLiteral("1 / 3"));
        QVERIFY(!in(dialog, "dpr_detail_prev")->isEnabled());
        QVERIFY(in(dialog, "dpr_detail_next")->isEnabled());

        auto *search = in<KSearchField>(dialog, "dpr_detail_search");
        // Three key presses end in a single request, since each one restarts the wait.
        QTest::keyClicks(search, QStringLiteral("abc"));
        clock.advance(std::chrono::milliseconds(449));
        kDrainEvents();
        // After 449 ms there is still only the opening request; the next millisecond completes the
        // delay of 450.
        QCOMPARE(requests("detail").size(), 1);
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(kWaitFor([&] { return requests("detail").size() == 2 && !dialog->loading(); }));
        const QString searched = KScreenTestEnv::ownQuery(requests("detail").last());
        QVERIFY2(searched.contains(u"&q=abc&sort=date&direction=desc&page=1&"),
                 qPrintable(searched));

        // Paging, then sorting: a new key goes back to page 1, the direction keeps the page.
        in(dialog, "dpr_detail_next")->click();
        QVERIFY(kWaitFor([&] { return requests("detail").size() == 3 && !dialog->loading(); }));
        QCOMPARE(requests("detail").last().queryValue(QStringLiteral("page")), QStringLiteral("2"));
        // Turns desc into asc and asks for page 2 again.
        in(dialog, "dpr_detail_direction")->click();
        QVERIFY(kWaitFor([&] { return requests("detail").size() == 4 && !dialog->loading(); }));
        QCOMPARE(requests("detail").last().queryValue(QStringLiteral("page")), QStringLiteral("2"));
        QCOMPARE(requests("detail").last().queryValue(QStringLiteral("direction")),
                 QStringLiteral("asc"));
        // The direction stays asc although the key changes; only the page is reset.
        dialog->chooseSort(QStringLiteral("person"));
        QVERIFY(kWaitFor([&] { return requests("detail").size() == 5 && !dialog->loading(); }));
        // The last five parameters are compared as one text, which also fixes their order.
        QCOMPARE(KScreenTestEnv::ownQuery(requests("detail").last()).section(u'&', -5),
                 QStringLiteral("q=abc&sort=person&direction=asc&page=1&page_size=50"));
        // Choosing the key already in use flips the direction, here from asc back to desc, and
        // sends the sixth request.
        dialog->chooseSort(QStringLiteral("person"));
        QCOMPARE(dialog->direction(), QStringLiteral("desc"));
        QCOMPARE(dialog->page(), 1);
        QVERIFY(kWaitFor([&] { return requests("detail").size() == 6 && !dialog->loading(); }));

        // Closing with a search pending sends nothing later.
        QTest::keyClicks(search, QStringLiteral("d"));
        // The QPointer turns null once the dialog is destroyed, so the test waits for the real end
        // and not just for hiding.
        QPointer<dpr::KpiDetailDialog> gone = dialog;
        in(dialog, "dpr_detail_close")->click();
        QVERIFY(kWaitFor([&] { return !gone; }));
        // Well past the 450 ms, so a timer that survived the dialog would have sent a seventh
        // request.
        clock.advance(std::chrono::milliseconds(2000));
        kDrainEvents();
        QCOMPARE(requests("detail").size(), 6);
    }

    void aLocalListIsSearchedAndSortedAtOnce()
    {
        QJsonArray rows;
        rows.append(QJsonObject{{"label", "Alpha"}, {"name", "Bob"}, {"value_text", "70"}});
        rows.append(record("Carl", "1:05", "Sul"));
        rows.append(record("Dora", "¥1,200", "Norte"));
        rows.append(record("Eve", "12:5", "Leste"));
        // With the source "client" the dialog holds the complete list, so searching and sorting
        // need no server.
        m_detail = {{"source", "client"}, {"rows", rows}};
        DepartmentPerformanceScreen *screen = open();
        dpr::KpiDetailDialog *dialog = openDetail(screen);
        QVERIFY(dialog);
        // No count and one page: no footer.
        QCOMPARE(dialog->footerText(), QString());
        // Reads the rows as shown, after filter and sorting, so the same helper serves both
        // checks.
        auto names = [dialog] {
            QStringList out;
            for (const dpr::DprKpiDetailRow &row : dialog->visibleRows())
                out << row.name;
            return out.join(u',');
        };
        dialog->chooseSort(QStringLiteral("value"));
        QCOMPARE(dialog->direction(), QStringLiteral("desc"));
        dialog->toggleDirection();
        // Ascending by number: 1:05 is 65, then 70, 12:5 is 125 and ¥1,200 is 1200. Sorted as
        // plain text, 12:5 would come before 1:05.
        QCOMPARE(names(), QStringLiteral("Carl,Bob,Eve,Dora"));
        // "u" matches only through a field the row has: Bob's missing department adds nothing.
        QTest::keyClicks(in<KSearchField>(dialog, "dpr_detail_search"), QStringLiteral("u"));
        // Carl matches through the department "Sul"; no other row has a "u" in any text.
        QCOMPARE(names(), QStringLiteral("Carl"));
        kDrainEvents();
        // Still just the opening request, after two sort actions and a search.
        QCOMPARE(requests("detail").size(), 1);
    }

    void valueTextsReadAsNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Hours and minutes become minutes: 1 * 60 + 5 = 65.
        QTest::newRow("clock") << "1:05" << 65.0;
        QTest::newRow("clock 12:30") << "12:30" << 750.0;
        // A clock time needs two minute digits. This text has one, so the colon is dropped and the
        // digits read as 125, not 12 * 60 + 5 = 725.
        QTest::newRow("one minute digit") << "12:5" << 125.0;
        QTest::newRow("yen") << "¥1,200" << 1200.0;
        // The comma is dropped as in ¥1,200 and does not act as a decimal sign, so -3,5 becomes
        // -35.
        QTest::newRow("negative") << "-3,5 h" << -35.0;
        // Points are kept, and a text with two of them is no number, which gives 0.
        QTest::newRow("no number") << "1.2.3" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void valueTextsReadAsNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(dpr::valueNumber(text), value);
    }

    void rowsShowTheirDateOnceAndOpenTheirLinks()
    {
        // Needed before the click below, so that the screen a link opens is noted in `made`.
        m_env->recordScreens();
        QJsonArray rows;
        rows.append(QJsonObject{{"label", "Visit 2025-04-03"},
                                {"name", "Ana"},
                                {"date", "2025-04-03 10:00"},
                                {"link", QJsonObject{{"route", "client"}, {"id", 5}}}});
        rows.append(QJsonObject{{"label", "Visit"}, {"name", "Bia"}, {"date", "2025-04-04 09:00"}});
        m_detail = {{"source", "dpr_kpi_details"}, {"rows", rows}};
        DepartmentPerformanceScreen *screen = open();
        dpr::KpiDetailDialog *dialog = openDetail(screen);
        QVERIFY(dialog);
        auto *list = in<KRecordListView>(dialog, "dpr_detail_list");
        KRecordListModel *model = list->recordModel();
        QCOMPARE(model->rowCount(), 2);
        // The label already names the day, so the subtitle leaves the date out. The label lacks
        // the time, so the match cannot be on the whole date text.
        QVERIFY(!model->row(0).subtitle.contains(u"2025-04-03 10:00"));
        QVERIFY(model->row(1).subtitle.contains(u"2025-04-04 09:00"));
        // Only a row with a link reacts to a tap.
        QVERIFY(model->row(0).tappable);
        QVERIFY(!model->row(1).tappable);
        const QRect first = list->visualRect(model->index(0));
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(kjson::integer(m_env->made.last().values, "id"), 5);
        kDrainEvents();
        // Following a link leaves the dialog open, so the user comes back to the same records.
        QVERIFY(m_env->window->findChild<dpr::KpiDetailDialog *>());
    }

    void printSendsTheChosenDepartmentsAndShowsThePdf()
    {
        DepartmentPerformanceScreen *screen = open();
        dpr::PrintDialog *dialog = openPrint(screen);
        QVERIFY(dialog);
        // Opens with the page's own department ticked and no other.
        QVERIFY(in<QCheckBox>(dialog, "dpr_print_dep_12")->isChecked());
        QVERIFY(!in<QCheckBox>(dialog, "dpr_print_dep_3")->isChecked());
        // The page's "tl" is not offered, so the first language in the list is taken.
        QCOMPARE(in<QComboBox>(dialog, "dpr_print_lang")->currentData().toString(),
                 QStringLiteral("jp"));
        // Clearing the choice shows the hint and blocks the button, since a print needs at least
        // one choice.
        in(dialog, "dpr_print_none")->click();
        QVERIFY(in<QWidget>(dialog, "dpr_print_hint")->isVisible());
        QVERIFY(!in(dialog, "dpr_print_go")->isEnabled());
        in(dialog, "dpr_print_dep_12")->click();
        // "All" adds the departments still missing behind those chosen: 12 is already in, then 3
        // and 7 follow in page order. This gives the 12,3,7 expected below.
        in(dialog, "dpr_print_all")->click();
        QVERIFY(!in<QWidget>(dialog, "dpr_print_hint")->isVisible());
        in(dialog, "dpr_print_go")->click();
        KPdfPreviewPage *preview = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (preview = m_env->window->findChild<KPdfPreviewPage *>()) != nullptr; }));
        const KLocalHttpRequest sent = requests("pdf").last();
        QCOMPARE(KScreenTestEnv::ownQuery(sent).section(u'&', -5),
                 QStringLiteral("op=pdf&snapshot=snap-9&departments=12,3,7&print_mode=full&"
                                "print_lang=jp"));
        // The slash of the period "2025/04" becomes an underscore, as it would separate folders in
        // a file name.
        QCOMPARE(preview->fileName(), QStringLiteral("department-performance-2025_04.pdf"));
        QCOMPARE(preview->title(), QStringLiteral("Performance report"));
        // The preview's bar is blue here.
        auto *bar = preview->findChild<QWidget *>(QStringLiteral("pdf-preview-app-bar"));
        // The bar has to be laid out before it is grabbed; until then it may be hidden or too
        // narrow for the pixel.
        QVERIFY(kWaitFor([&] { return bar->isVisible() && bar->width() > 100; }));
        QCOMPARE(bar->grab().toImage().pixelColor(bar->width() / 2, 2).rgb(),
                 QColor(0x24, 0x5A, 0xC0).rgb());
        // Printing lasts as long as the preview is open: the button shows its busy state now and
        // is enabled again after the close.
        QVERIFY(screen->printing());
        QVERIFY(in<QWidget>(screen, "mr_button_busy"));
        KOverlayHost::close(preview, std::nullopt);
        QVERIFY(kWaitFor([&] { return !screen->printing(); }));
        QVERIFY(in(screen, "dpr_print")->isEnabled());
    }

    void printStartsFromThePageAndRefusesWhatIsNoPdf()
    {
        // No department and a language the dialog offers, so nothing is ticked but "pt" is
        // preselected.
        m_page = page(QString(), QStringLiteral("pt"));
        // The status is 200, yet neither the content type nor the bytes are those of a PDF. Both
        // differ at once, so the test does not tell which of them decides.
        m_pdf = KScript::raw(200, "application/zip", QByteArray("PK\x03\x04 archive"));
        DepartmentPerformanceScreen *screen = open();
        dpr::PrintDialog *dialog = openPrint(screen);
        for (const char *id : {"dpr_print_dep_3", "dpr_print_dep_12", "dpr_print_dep_7"})
            QVERIFY(!in<QCheckBox>(dialog, id)->isChecked());
        // An empty choice at the start shows no hint; in the test above it appears after "None"
        // was clicked.
        QVERIFY(!in<QWidget>(dialog, "dpr_print_hint")->isVisible());
        QCOMPARE(in<QComboBox>(dialog, "dpr_print_lang")->currentData().toString(),
                 QStringLiteral("pt"));
        // Cancel sends nothing.
        in(dialog, "dpr_print_cancel")->click();
        QVERIFY(kWaitFor([&] { return !m_env->window->findChild<dpr::PrintDialog *>(); }));
        kDrainEvents();
        QVERIFY(requests("pdf").isEmpty());
        QVERIFY(!screen->printing());

        // The first dialog is gone, so its pointer must not be used again.
        dialog = openPrint(screen);
        // Unallocated alone is enough to print.
        in(dialog, "dpr_print_unallocated")->click();
        in(dialog, "dpr_print_go")->click();
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("Could not open the file."));
        const QString sent = KScreenTestEnv::ownQuery(requests("pdf").last());
        // Without a chosen department the list is sent as 0. include_unallocated comes last and is
        // sent only when ticked; the request in the test above ends with print_lang.
        QVERIFY2(
            sent.endsWith(u"departments=0&print_mode=full&print_lang=pt&include_unallocated=1"),
            qPrintable(sent));
        // A refused file ends the printing state at once, with no preview to wait for.
        QVERIFY(!screen->printing());
        QVERIFY(!m_env->window->findChild<KPdfPreviewPage *>());
    }
};

QTEST_MAIN(TstDprDialogs)
#include "tst_dpr_dialogs.moc"
