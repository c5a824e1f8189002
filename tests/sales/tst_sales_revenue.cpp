/*
 * Runs the sales revenue screen in a test window against a local HTTP server and checks what it
 * asks for, what it posts and what it shows. Most tests call open(), which registers the GET and
 * POST answers, pushes the screen and waits for its first page. They then work the widgets by
 * object name and compare the server's request log with the screen's state. The answers come from
 * members that the handlers read at request time, so a test can change the page, hold a PDF or
 * queue a refusal while the screen is open. Two tests need no screen and call the formatting and
 * checking functions directly.
 */
#include "core/json_read.h"
#include "local_day.h"
#include "screen_test_env.h"

#include "core/session.h"

#include "screens/sales/sales_form.h"
#include "screens/sales/sales_revenue_parts.h"
#include "screens/sales/sales_revenue_screen.h"
#include "ui/blocks/parity_table.h"
#include "ui/kit/action_button.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "viewers/pdf_preview_page.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

// Page loads, PDF reports and saves share this one path. The method and the "op" query value tell
// them apart, so the GET handler in open() has to look at "op" itself.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/sales_revenue_page.php");
// A document with a page count of 0. The tests look at the preview's file name and title and not
// at its contents.
const QByteArray kPdf = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                        "2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
                        "trailer<</Root 1 0 R>>\n%%EOF\n";

// Reads the fixture again on each call, so an edit changes the returned bytes and nothing that a
// later call sees. The edit gets the root object by reference and may replace members in place.
QByteArray page(const std::function<void(boost::json::object &)> &edit = {})
{
    boost::json::value value = kFixtureJson(QStringLiteral("sales/sales_revenue_page.json"));
    if (edit)
        edit(value.as_object());
    return kjson::serialize(value);
}

// The text must be a valid JSON object: the parse result is dereferenced and taken as an object
// without a check.
kjson::Object parsed(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

} // namespace

// QtTest runs the private slots as tests, with init() before and cleanup() after each test
// function and again for each data row. The helpers stand outside the slots section so that they
// are not run as tests.
class TstSalesRevenue : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // The body for a page GET. The handler reads it when the request comes, so a test can assign a
    // new page and call reload() without registering another handler.
    QByteArray m_page = page();
    // PDF or page requests left unanswered. Sharing ownership keeps an exchange alive after its
    // handler has returned, so the test can answer it later.
    QList<std::shared_ptr<KLocalHttpExchange>> m_held;
    bool m_holdPdf = false;
    // How many of the next page loads get a 500 answer. PDF requests do not use it up, as the
    // handler answers them first.
    int m_failGets = 0;
    // Answers for the coming POSTs, taken from the front. When the list is empty, a POST succeeds
    // with 保存しました.
    QList<KScript> m_posts;

    // Returns once the first page has arrived, so a test starts with one GET already in
    // calls("GET"). The arguments are the JSON object that the screen is constructed with.
    SalesRevenueScreen *open(const QByteArray &args = "{}")
    {
        m_env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> ex) {
            // This branch must return before the m_failGets check and the page answer, or a report
            // request would get page JSON or use up a planned failure.
            if (ex->request().queryValue("op") == u"pdf") {
                if (m_holdPdf)
                    m_held.append(ex);
                else
                    ex->respond(200, {{"Content-Type", "application/pdf"}}, kPdf);
                return;
            }
            if (m_failGets > 0) {
                --m_failGets;
                ex->respondJson(500, "{\"message\":\"サーバーエラー\"}");
                return;
            }
            ex->respondJson(200, m_page);
        });
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &) {
            return m_posts.isEmpty() ? KScript::json(200, "{\"message\":\"保存しました\"}")
                                     : m_posts.takeFirst();
        });
        auto *screen = new SalesRevenueScreen(parsed(args));
        // The navigator takes the screen over: no test deletes it, and popping it destroys it. The
        // handlers have to be in place by now because the push leads to the first GET.
        m_env->navigator->push(screen);
        // Callers need both conditions: the widgets they look up are built from the page, and many
        // controls stay disabled while the screen is busy.
        kWaitFor([screen] { return screen->page().has_value(); });
        kWaitFor([screen] { return !screen->isBusy(); });
        return screen;
    }
    // Keeps the order of arrival, so last() is the newest request. PDF requests are GETs on the
    // same path and are counted too.
    [[nodiscard]] QList<KLocalHttpRequest> calls(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == method)
                out.append(request);
        return out;
    }
    // Searches the whole window at any depth. A null name matches any object name, so
    // find<KDatePicker>({}) looks by type alone; nullptr means there is none, which tests use to
    // prove absence.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // For widgets whose names have a changing ending, such as "_service-" and what follows.
    // Several may match, so those hidden themselves are passed over; isHidden() does not count a
    // widget as hidden merely because its parent is not shown.
    template <typename T = QWidget>
    T *findLike(const QString &pattern) const
    {
        const QList<T *> all = m_env->window->findChildren<T *>(QRegularExpression(pattern));
        for (T *w : all)
            if (!w->isHidden())
                return w;
        return nullptr;
    }
    // A button is clicked through click(), which needs no position and does nothing on a disabled
    // button. Other widgets get a mouse click at their centre. A failed QVERIFY2 here marks the
    // test as failed but returns from this helper alone, so the caller goes on.
    void press(const QString &name) const
    {
        QWidget *w = find(name);
        QVERIFY2(w, qPrintable(name));
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            button->click();
        else
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // Qt emits activated() for a user's choice but not for setCurrentIndex(), so it is emitted by
    // hand to reach handlers that listen for the user.
    void choose(const QString &name, int index) const
    {
        auto *combo = find<QComboBox>(name);
        QVERIFY(combo);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // setText() replaces the whole text and emits textChanged but not textEdited. A test that
    // depends on the input counting as typed uses QTest::keyClicks instead.
    void type(const QString &name, const QString &text) const
    {
        auto *line = find<QLineEdit>(name);
        QVERIFY2(line, qPrintable(name));
        line->setText(text);
    }
    [[nodiscard]] QStringList labelTexts(QWidget *root) const
    {
        QStringList texts;
        for (QLabel *label : root->findChildren<QLabel *>())
            texts.append(label->text());
        return texts;
    }
    // The text must match in full, and the first match at any depth is returned. The nullptr for
    // no match lets a test assert that a label is missing.
    [[nodiscard]] KKitLabel *labelWithText(QWidget *root, const QString &text) const
    {
        for (KKitLabel *label : root->findChildren<KKitLabel *>())
            if (label->text() == text)
                return label;
        return nullptr;
    }

private Q_SLOTS:
    // A new environment gives each test an empty request log. The answer members are reset as
    // well, because tests replace the page and may leave a flag set.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        m_page = page();
        m_held.clear();
        m_holdPdf = false;
        m_failGets = 0;
        m_posts.clear();
    }
    // The held exchanges are released first, while the environment whose server produced them
    // still exists.
    void cleanup()
    {
        m_held.clear();
        m_env.reset();
    }

    // Each row gives one JSON value and its two readings: as a whole number and as a yen text. The
    // readings differ on purpose, since the first is strict about the form of the number and the
    // second is not.
    void readers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<QString>("yen");
        QTest::newRow("number") << QByteArray("2024") << qint64(2024) << "¥2,024";
        QTest::newRow("text") << QByteArray("\"2025\"") << qint64(2025) << "¥2,025";
        // 2024.0 is parsed as a floating-point value, so it has no whole-number reading and gives
        // 0, although the yen text is still ¥2,024. The same holds for 3e2 below.
        QTest::newRow("fraction") << QByteArray("2024.0") << qint64(0) << "¥2,024";
        QTest::newRow("exponent") << QByteArray("3e2") << qint64(0) << "¥300";
        // Text that is no number reads as 0 both ways and raises no error.
        QTest::newRow("bad text") << QByteArray("\"abc\"") << qint64(0) << "¥0";
        QTest::newRow("rounded") << QByteArray("1234.4") << qint64(0) << "¥1,234";
        // The minus sign stands after the yen sign and does not upset the grouping: -1234 gives
        // ¥-1,234.
        QTest::newRow("negative") << QByteArray("-1234") << qint64(-1234) << "¥-1,234";
    }
    void readers()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, integer);
        QFETCH(QString, yen);
        const kjson::Value value = *kjson::parse(json);
        QCOMPARE(kjson::wholeText(&value), integer);
        QCOMPARE(salesrev::yen(&value), yen);
    }

    void formatsAndChecks()
    {
        // The labels for calc_mode, with a number and a null among them to fix how labels that are
        // not text are read.
        const kjson::Object calcMap = parsed(R"({"per_case":"件数","n":2,"z":null})");
        const kjson::Value calcValue(calcMap);
        const QHash<QString, QString> calc = kjson::textMap(&calcValue);
        const kjson::Value price = 1234.5;
        const kjson::Value hours = 8;
        const kjson::Value half = "7.5";
        const kjson::Value mode = "per_case";
        const kjson::Value unknown = "weekly";
        const kjson::Value empty = "";
        // A unit price in the history keeps its fraction, giving ¥1,234.5, whereas yen() shows
        // 1234.4 as ¥1,234.
        QCOMPARE(salesrev::histValue("unit_price", &price, calc), QStringLiteral("¥1,234.5"));
        QCOMPARE(salesrev::histValue("standard_hours", &hours, calc), QStringLiteral("8.0h"));
        QCOMPARE(salesrev::histValue("standard_hours", &half, calc), QStringLiteral("7.5h"));
        QCOMPARE(salesrev::histValue("calc_mode", &mode, calc), QStringLiteral("件数"));
        // A mode with no entry in the map shows a dash. That differs from the "z" case below,
        // whose entry exists with a null label and gives an empty text.
        QCOMPARE(salesrev::histValue("calc_mode", &unknown, calc), QStringLiteral("—"));
        // A label of another kind reads as its text, as the map's member read before.
        const kjson::Value numbered = "n";
        const kjson::Value nulled = "z";
        QCOMPARE(salesrev::histValue("calc_mode", &numbered, calc), QStringLiteral("2"));
        QCOMPARE(salesrev::histValue("calc_mode", &nulled, calc), QString());
        QCOMPARE(salesrev::histValue("status", &empty, calc), QStringLiteral("—"));
        QCOMPARE(salesrev::histValue("status", nullptr, calc), QStringLiteral("—"));
        QCOMPARE(salesrev::changedAt("2025-03-01 09:15:42"), QStringLiteral("2025-03-01 09:15"));
        // The order of the list is kept, the second 2025 is dropped, and 2023 is added at the end
        // because the list lacks it. With no list at all, the given year is the one choice.
        QCOMPARE(salesrev::yearChoices(parsed(R"({"years":[2024,2025,2025]})"), 2023),
                 (QList<qint64>{2024, 2025, 2023}));
        QCOMPARE(salesrev::yearChoices({}, 2023), QList<qint64>{2023});
        // Surrounding spaces and an exponent are accepted. Signs, grouping commas, words for
        // non-finite values and empty text are refused in the loop below.
        for (const char *good : {"1500", " 1e3 ", "0", "12.5"})
            QVERIFY2(salesrev::isFormNumber(QString::fromLatin1(good)), good);
        for (const char *bad : {"1,500", "-5", "NaN", "Infinity", "inf", "", "12a"})
            QVERIFY2(!salesrev::isFormNumber(QString::fromLatin1(bad)), bad);
        QVERIFY(salesrev::isFormDate("2025-03-01"));
        // The form must be four, two and two digits with dashes, and the day must exist:
        // 2025-02-30 has the right form but is no date.
        for (const char *bad : {"2025/03/01", "2025-02-30", "25-03-01", "2025-3-1"})
            QVERIFY2(!salesrev::isFormDate(QString::fromLatin1(bad)), bad);
        QCOMPARE(salesrev::toneColor("red"), QColor(0x0F, 0x17, 0x2A));
        QCOMPARE(salesrev::toneColor("green"), QColor(0x15, 0x80, 0x3D));
        // A label keeps at most 191 code points and never half of a pair.
        const QString emoji = QString::fromUtf8("😀");
        // The input is 190 letters and two emoji, 192 code points but 194 UTF-16 units. A limit of
        // 191 keeps the letters and one whole emoji, which is 192 units; cutting at 191 units
        // would split the pair.
        QCOMPARE(salesrev::limitCodePoints(QString(190, u'a') + emoji + emoji, 191),
                 QString(190, u'a') + emoji);
    }

    void theFirstLoadAsksForTheArgumentsPeriod()
    {
        open(R"({"year":2024,"month":2,"edit_sales_setting":5})");
        QList<KLocalHttpRequest> gets = calls("GET");
        QCOMPARE(gets.size(), 1);
        QCOMPARE(gets.first().queryValue("year"), QStringLiteral("2024"));
        QCOMPARE(gets.first().queryValue("month"), QStringLiteral("2"));
        QCOMPARE(gets.first().queryValue("edit_sales_setting"), QStringLiteral("5"));
        // A null value means that the parameter is missing from the query, not that it was sent
        // empty.
        QVERIFY(gets.first().queryValue("edit_fixed_cost").isNull());
        // The page came back for 2023, and the search asks for that year rather than the 2024 of
        // the arguments. The edit id belongs to the first load and is not sent again.
        press("sales-search");
        QVERIFY(kWaitFor([&] { return calls("GET").size() == 2; }));
        QVERIFY(calls("GET").last().queryValue("edit_sales_setting").isNull());
        QCOMPARE(calls("GET").last().queryValue("year"), QStringLiteral("2023"));

        // A second environment starts with an empty request log, so first() below is the new
        // screen's request.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        // Read before the screen opens and passed to kOfToday() with the value asked for, since
        // the date may change at midnight between the two.
        const QDate since = QDate::currentDate();
        // Neither 2024.0 nor "x" is a whole number, so the year and month fall back to today's.
        open(R"({"year":2024.0,"month":"x"})");
        const KLocalHttpRequest first = calls("GET").first();
        const QString asked = first.queryValue("year") + u'/' + first.queryValue("month");
        QCOMPARE(asked, kOfToday(since, asked, [](const QDate &day) {
                     return QString::number(day.year()) + u'/' + QString::number(day.month());
                 }));
    }

    void actionsApplyToTheShownPeriodAndThePdfToTheChosenOne()
    {
        // The arguments ask for 2024/2 but the page answers for 2023/11, and the two combo boxes
        // follow the answer.
        SalesRevenueScreen *screen = open(R"({"year":2024,"month":2})");
        QCOMPARE(find<QComboBox>("sales-year")->currentText(), QStringLiteral("2023"));
        QCOMPARE(find<QComboBox>("sales-month")->currentText(), QStringLiteral("11"));
        QStringList years;
        for (int i = 0; i < find<QComboBox>("sales-year")->count(); ++i)
            years.append(find<QComboBox>("sales-year")->itemText(i));
        QCOMPARE(years, (QStringList{"2024", "2025", "2023"}));

        // Index 2 is March. Choosing it changes month() and the panel heading but sends no
        // request, so the rows on screen are still November's.
        choose("sales-month", 2);
        QCOMPARE(screen->month(), 3);
        QCOMPARE(calls("GET").size(), 1);
        auto *panel = find<ParityPanel>("sales-fixed-costs");
        QVERIFY(labelTexts(panel).contains(QStringLiteral("L_fixed_cost（2023/3）")));
        type("fixed-label", QStringLiteral("Aluguel"));
        type("fixed-amount", QStringLiteral("1500"));
        press("save-fixed");
        // A successful save is followed by a reload, so both counts must be reached before the
        // body and the combo boxes are checked.
        QVERIFY(kWaitFor([&] { return calls("POST").size() == 1 && calls("GET").size() == 2; }));
        QVERIFY(kWaitFor([&] { return !screen->isBusy(); }));
        // The posted month is 11, the period of the loaded page, although the combo box says
        // March. The amount travels as the typed text, and id 0 stands for a new row.
        QCOMPARE(calls("POST").first().body,
                 QByteArray(R"({"action":"save_fixed_cost","id":0,"status":"active",)"
                            R"("label":"Aluguel","amount":"1500","internal_note":"",)"
                            R"("year":2023,"month":11})"));
        QCOMPARE(calls("GET").last().queryValue("month"), QStringLiteral("11"));
        QCOMPARE(find<QComboBox>("sales-month")->currentText(), QStringLiteral("11"));
        QCOMPARE(m_env->snack(), QStringLiteral("保存しました"));

        // The reload put the combo box back to November, so March has to be chosen again for the
        // report.
        choose("sales-month", 2);
        press("sales-pdf-report");
        KPdfPreviewPage *preview = nullptr;
        QVERIFY(kWaitFor([&] { return (preview = find<KPdfPreviewPage>({})) != nullptr; }));
        QCOMPARE(preview->fileName(), QStringLiteral("sales_revenue_2023-3.pdf"));
        QCOMPARE(preview->title(), QStringLiteral("売上・支払・粗利"));
        const KLocalHttpRequest pdf = calls("GET").last();
        QCOMPARE(pdf.queryValue("op"), QStringLiteral("pdf"));
        QCOMPARE(pdf.queryValue("year"), QStringLiteral("2023"));
        QCOMPARE(pdf.queryValue("month"), QStringLiteral("3"));
        // Busy while the preview is open.
        QVERIFY(screen->isBusy());
        // The report counts as running until its preview closes, so closing it is what makes the
        // screen idle again.
        KOverlayHost::close(preview, std::nullopt);
        QVERIFY(kWaitFor([&] { return !screen->isBusy(); }));
    }

    void theSettingsFormChecksAndSends()
    {
        SalesRevenueScreen *screen = open();
        SalesForm *form = screen->settingsForm();
        QVERIFY(form);
        QCOMPARE(form->service(), QStringLiteral("ポスティング"));
        QCOMPARE(form->staffSource(), QStringLiteral("posting"));
        // A valid start date is set first, so that each refusal below comes from the one field
        // under test.
        type("sales-effective_from", QStringLiteral("2025-03-01"));
        for (const char *bad : {"1,500", "-5", "NaN", "Infinity"}) {
            type("sales-unit_price", QString::fromLatin1(bad));
            QVERIFY(!form->save());
            QCOMPARE(form->errorOf("unit_price"), QStringLiteral("L_unit_price"));
        }
        type("sales-unit_price", QStringLiteral("1e3"));
        // The unit price is valid by now, so save() gets past it and the error lands on the end
        // date.
        for (const char *bad : {"2025/03/01", "2025-02-30"}) {
            type("sales-effective_to", QString::fromLatin1(bad));
            QVERIFY(!form->save());
            QCOMPARE(form->errorOf("effective_to"), QStringLiteral("L_eff_to"));
        }
        QVERIFY(calls("POST").isEmpty());
        // An empty end date is allowed, unlike a malformed one, and is posted as "".
        type("sales-effective_to", QString());
        form->chooseWorker(QStringLiteral("posting:31"));
        QCOMPARE(form->worker(), QStringLiteral("posting:31"));
        // The card service lists the card staff and resets the target.
        auto *service = findLike<QComboBox>("^_service-");
        QVERIFY(service);
        // Looks the service up by its stored data, not by the text shown.
        const int card = service->findData(QStringLiteral("カード"));
        service->setCurrentIndex(card);
        emit service->activated(card);
        QCOMPARE(form->staffSource(), QStringLiteral("card"));
        QCOMPARE(form->worker(), QString());
        QCOMPARE(form->workerKeys(), (QStringList{QString(), "card:12", "card:15"}));
        QCOMPARE(findLike<QComboBox>("^_worker-")->currentText(), QStringLiteral("L_default_all"));
        // The save leads to a reload that destroys this form, so the raw pointer must not be used
        // after that. The QPointer turns null and proves the deletion.
        const QPointer<SalesForm> sent(form);
        QVERIFY(form->save());
        QVERIFY(kWaitFor([&] { return calls("POST").size() == 1; }));
        // The price is sent as typed, "1e3" and not 1000, and the worker chosen earlier is gone
        // because the change of service cleared it.
        QCOMPARE(
            calls("POST").first().body,
            QByteArray(R"({"action":"save_sales_setting","id":0,"status":"active",)"
                       R"("unit_price":"1e3","standard_hours":"","effective_from":"2025-03-01",)"
                       R"("effective_to":"","internal_note":"","service_type":"カード",)"
                       R"("calc_mode":"per_case","worker_ref":"","year":2023,"month":11})"));
        QVERIFY(kWaitFor([&] { return !screen->isBusy(); }));
        // The reload made a new form from the defaults (the old one is gone: a new form may take
        // its address).
        QVERIFY(!sent);
        QVERIFY(screen->settingsForm());

        // Editing a row whose target is no longer offered: all staff, and "" is sent.
        press("setting-edit-7");
        // Pressing edit rebuilds the form, so the pointer is fetched again.
        form = screen->settingsForm();
        QCOMPARE(form->text("unit_price"), QStringLiteral("1100"));
        QCOMPARE(form->status(), QStringLiteral("inactive"));
        QCOMPARE(form->worker(), QString());
        QVERIFY(find("cancel-sales"));
        type("sales-unit_price", QStringLiteral("1200"));
        press("cancel-sales");
        // Cancelling goes back to the blank form for a new row: both the row's 1100 and the typed
        // 1200 are dropped.
        QCOMPARE(screen->settingsForm()->text("unit_price"), QString());
        QVERIFY(!find("cancel-sales"));
    }

    void theCalendarOpensOnTheFieldsDateWithinTheRange()
    {
        open();
        // An invalid date: today's.
        const QList<std::pair<QString, QDate>> cases{{QStringLiteral("2025-03-01"), {2025, 3, 1}},
                                                     {QStringLiteral("1999-12-31"), {}},
                                                     {QStringLiteral("2025-02-30"), {}}};
        // 1999-12-31 is a real date but lies one day before the minimum, and 2025-02-30 does not
        // exist. Both open the calendar on today.
        for (const auto &[text, expected] : cases) {
            type("sales-effective_to", text);
            const QDate since = QDate::currentDate();
            press("sales-effective_to-pick");
            KDatePicker *picker = nullptr;
            QVERIFY(kWaitFor([&] { return (picker = find<KDatePicker>({})) != nullptr; }));
            QCOMPARE(picker->options().minimum, QDate(2000, 1, 1));
            QCOMPARE(picker->options().maximum, QDate(2100, 12, 31));
            const QDate opened = picker->current().date;
            QCOMPARE(opened, expected.isValid() ? expected : kOfToday(since, opened));
            // Accepting without a move writes back the date that the picker opened on.
            if (text.startsWith(u"2025-03")) {
                picker->accept();
                QVERIFY(kWaitFor([&] { return !find<KDatePicker>({}); }));
                QCOMPARE(find<QLineEdit>("sales-effective_to")->text(),
                         QStringLiteral("2025-03-01"));
                continue;
            }
            // Cancelling leaves the text as it was, even one that is no date. The wait matters
            // because the next round looks the picker up by type and could find the old one.
            picker->cancel();
            QVERIFY(kWaitFor([&] { return !find<KDatePicker>({}); }));
            QCOMPARE(find<QLineEdit>("sales-effective_to")->text(), text);
        }
    }

    void aFormKeepsItsInputAcrossRebuilds()
    {
        SalesRevenueScreen *screen = open();
        type("fixed-label", QStringLiteral("Aluguel"));
        SalesForm *form = screen->fixedForm();
        // Opening a history entry rebuilds the body, yet the same form object must survive with
        // its text.
        screen->toggleHistory(903);
        QCOMPARE(screen->fixedForm(), form);
        QCOMPARE(find<QLineEdit>("fixed-label")->text(), QStringLiteral("Aluguel"));
        // A label past 191 code points is cut.
        type("fixed-label", QString(200, u'x'));
        // The letters are one UTF-16 unit each, so size() equals the number of code points here.
        QCOMPARE(find<QLineEdit>("fixed-label")->text().size(), 191);
    }

    void typedFormsOutliveAReloadUntilSaved()
    {
        SalesRevenueScreen *screen = open();
        const QPointer<SalesForm> settings = screen->settingsForm();
        SalesForm *fixed = screen->fixedForm();
        // Real key presses mark the form as touched by the user, which is what lets it outlive the
        // reload; the settings form is left untouched for contrast.
        QTest::keyClicks(find<QLineEdit>("fixed-label"), "Aluguel");
        // Another row's action reloads the page: the typed form stays, the other is made anew.
        press("setting-deactivate-6");
        QVERIFY(kWaitFor([&] { return find("sales-deactivate-ok") != nullptr; }));
        press("sales-deactivate-ok");
        // Being idle is not enough, as the screen may still be idle before the reload begins. The
        // count shows that the second GET has been sent.
        QVERIFY(kWaitFor([&] { return !screen->isBusy() && calls("GET").size() == 2; }));
        QCOMPARE(screen->fixedForm(), fixed);
        QCOMPARE(find<QLineEdit>("fixed-label")->text(), QStringLiteral("Aluguel"));
        // The other form is gone (a new form may take its address).
        QVERIFY(!settings);
        QVERIFY(screen->settingsForm());
        // A refresh too.
        screen->reload();
        QVERIFY(kWaitFor([&] { return !screen->isBusy() && calls("GET").size() == 3; }));
        QCOMPARE(find<QLineEdit>("fixed-label")->text(), QStringLiteral("Aluguel"));
        // Saved: the reload starts the form afresh.
        QTest::keyClicks(find<QLineEdit>("fixed-amount"), "1500");
        press("save-fixed");
        QVERIFY(kWaitFor([&] { return !screen->isBusy() && calls("GET").size() == 4; }));
        QVERIFY(calls("POST").last().body.contains("Aluguel"));
        QVERIFY(screen->fixedForm() != fixed);
        QCOMPARE(find<QLineEdit>("fixed-label")->text(), QString());
    }

    void theBodyFollowsThePage()
    {
        SalesRevenueScreen *screen = open();
        auto *tiles = screen->findChild<SalesKpiTiles *>();
        QVERIFY(tiles);
        // Four columns with three gaps of 8 leave (1000 - 24) / 4 = 244 for a tile. Tile 8 is the
        // first of the third row, so its top lies two tile heights and two gaps down.
        tiles->resize(1000, tiles->heightForWidth(1000));
        QCOMPARE(tiles->columns(), 4);
        QCOMPARE(tiles->tileWidth(), 244.0);
        QCOMPARE(tiles->tileRect(8).top(), 2 * (tiles->tileRect(0).height() + 8));
        QVERIFY(find("sales-forecast-note"));
        QVERIFY(find("sales-total-actual"));
        QVERIFY(find("sales-total-forecast"));
        auto *month = find<ParityPanel>("sales-month-panel");
        KKitLabel *loss = labelWithText(month, QStringLiteral("¥-0.5"));
        QVERIFY(loss);
        QCOMPARE(loss->palette().color(QPalette::WindowText), QColor(0xDC, 0x26, 0x26));
        // An amount that cannot be read shows as "?" and takes the green colour, since it does not
        // count as a loss.
        KKitLabel *unreadable = labelWithText(month, QStringLiteral("?"));
        QCOMPARE(unreadable->palette().color(QPalette::WindowText), QColor(0x15, 0x80, 0x3D));
        QVERIFY(labelWithText(month, QStringLiteral("カード · 個別 · 見込み")));
        QVERIFY(labelWithText(month, QStringLiteral("ポスティング")));
        QVERIFY(labelWithText(month, QStringLiteral("—")));
        auto *settings = find<ParityPanel>("sales-current-settings");
        QVERIFY(labelWithText(settings, QStringLiteral("C-012 佐藤 · 個別")));
        QVERIFY(labelWithText(settings, QStringLiteral("2023-01-01 〜 ")));
        QVERIFY(find("setting-deactivate-5"));
        QVERIFY(find("setting-edit-7"));
        // Row 7 is inactive, so it can be edited but offers no deactivation.
        QVERIFY(!find("setting-deactivate-7"));
        auto *fixed = find<ParityPanel>("sales-fixed-costs");
        QVERIFY(labelWithText(fixed, QStringLiteral("¥1,234")));
        QVERIFY(labelWithText(fixed, QStringLiteral("¥-1,234")));

        // Forecast rows with no actual rows: the blue box alone; no forecast rows: neither.
        m_page = page([](boost::json::object &root) { root["actual"].as_object()["rows"] = 0; });
        screen->reload();
        // The vanished box is the sign that the new page has been drawn, so the checks after it do
        // not look at the old one.
        QVERIFY(kWaitFor([&] { return !screen->isBusy() && !find("sales-total-actual"); }));
        QVERIFY(find("sales-total-forecast"));
        m_page = page([](boost::json::object &root) { root["forecast"].as_object()["rows"] = 0; });
        screen->reload();
        QVERIFY(kWaitFor([&] { return !screen->isBusy() && !find("sales-total-forecast"); }));
        QVERIFY(!find("sales-total-actual"));
        QVERIFY(!find("sales-forecast-note"));

        // Edit rights only from the boolean true; the assistant stays.
        for (const char *canEdit : {"1", "\"1\""}) {
            // canEdit holds JSON source: the first round sends the number 1 and the second the
            // text "1". Neither is the boolean true, so the forms and row actions disappear.
            m_page = page([canEdit](boost::json::object &root) {
                root["can_edit"] = *kjson::parse(QByteArray(canEdit));
            });
            screen->reload();
            QVERIFY(kWaitFor([&] { return !screen->isBusy() && !screen->settingsForm(); }));
            QVERIFY(!screen->fixedForm());
            QVERIFY(find("sales-no-edit"));
            QVERIFY(!find("setting-edit-5"));
            QVERIFY(!find("cost-deactivate-41"));
            QVERIFY(find("setting-ai-5"));
        }
    }

    /// The totals count their rows and the subtitle joins its parts as the session's
    /// language does ("、" and "行" in Japanese only).
    void theTotalsAndTheSubtitleSpeakTheSessionLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("separator");
        QTest::newRow("en") << "en"
                            << " rows"
                            << ", ";
        QTest::newRow("pt") << "pt"
                            << " linhas"
                            << ", ";
        QTest::newRow("jp") << "jp"
                            << " 行"
                            << "、";
    }
    void theTotalsAndTheSubtitleSpeakTheSessionLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, rows);
        QFETCH(QString, separator);
        // The language is set before the screen is opened, so its texts are built in that language
        // from the start.
        kAwait(KSession::instance().setLang(lang));
        open();
        const QStringList totals = labelTexts(find("sales-total-actual"));
        QVERIFY2(std::any_of(totals.begin(), totals.end(),
                             [&rows](const QString &text) {
                                 // The row count is recognised by its ending and a leading digit.
                                 // front() is reached only after endsWith() has matched a
                                 // non-empty ending, so the text cannot be empty there.
                                 return text.endsWith(rows) && text.front().isDigit();
                             }),
                 qPrintable(totals.join(u'|')));
        const QString subtitle = find<KKitLabel>("sales-subtitle")->text();
        // Two separators mean that the subtitle has three parts.
        QCOMPARE(subtitle.count(separator), 2);
        if (separator != u"、")
            QVERIFY(!subtitle.contains(u'、'));
    }

    void theHistoryOpensItsDetails()
    {
        SalesRevenueScreen *screen = open();
        auto *first = find<QWidget>("history-903");
        QVERIFY(first);
        QVERIFY(labelWithText(first, QStringLiteral("2025-03-01 09:15")));
        // The summary line shows the stored values as they are, while the details below format the
        // same ones as ¥1,234.5 and 8.0h.
        QVERIFY(labelWithText(first, QStringLiteral("per_case / ¥1234.5 / 8h")));
        QVERIFY(labelWithText(first, QStringLiteral("admin")));
        QVERIFY(labelWithText(first, QStringLiteral("L_datetime")));
        QVERIFY(!labelWithText(find("history-902"), QStringLiteral("L_datetime")));
        QVERIFY(labelWithText(find("history-902"), QStringLiteral("全員")));
        QVERIFY(!find("history-details-903"));

        press("history-toggle-903");
        auto *details = find<ParityTable>("history-details-903");
        QVERIFY(details);
        // A row holds the field's name, the old value and the new one, so column 1 is before and
        // column 2 is after.
        QCOMPARE(details->rows().size(), 7);
        QCOMPARE(details->rows().first().size(), 3);
        auto *price = qobject_cast<KKitLabel *>(details->rows().at(1).at(2));
        QCOMPARE(price->text(), QStringLiteral("¥1,234.5"));
        QVERIFY(price->font().bold());
        auto *priceOld = qobject_cast<KKitLabel *>(details->rows().at(1).at(1));
        QCOMPARE(priceOld->text(), QStringLiteral("¥1,400"));
        QCOMPARE(qobject_cast<KKitLabel *>(details->rows().at(2).at(2))->text(),
                 QStringLiteral("8.0h"));
        // Bold is decided row by row: the price that went from ¥1,400 to ¥1,234.5 is bold, while
        // the new value in this row is not.
        QVERIFY(!qobject_cast<KKitLabel *>(details->rows().at(3).at(2))->font().bold());

        // Without old values: two columns, nothing bold; an unlisted mode shows "—".
        press("history-toggle-901");
        details = find<ParityTable>("history-details-901");
        QCOMPARE(details->rows().first().size(), 2);
        QCOMPARE(qobject_cast<KKitLabel *>(details->rows().at(0).at(1))->text(),
                 QStringLiteral("—"));
        for (const QList<QWidget *> &row : details->rows())
            QVERIFY(!row.last()->font().bold());
        // Missing hours leave a bare "h" in the summary.
        QVERIFY(labelWithText(find("history-901"), QStringLiteral("weekly / ¥1200 / h")));
        // Entries open and close independently, so closing 903 leaves 901 expanded.
        press("history-toggle-903");
        QVERIFY(!find("history-details-903"));
        QCOMPARE(screen->expandedHistory(), QSet<qint64>{901});
    }

    void whileThePdfIsHeldOnlyTheHarmlessControlsWork()
    {
        // This affects PDF requests alone, so open() still gets its page and finishes.
        m_holdPdf = true;
        SalesRevenueScreen *screen = open();
        press("sales-print-report");
        QVERIFY(kWaitFor([&] { return m_held.size() == 1; }));
        QVERIFY(screen->isBusy());
        for (const char *name :
             {"sales_revenue-refresh", "sales-print-report", "sales-pdf-report", "sales-year",
              "sales-month", "sales-search", "fixed-label", "save-fixed", "sales-unit_price",
              "setting-edit-5", "setting-deactivate-5", "cost-edit-41"})
            QVERIFY2(!find(name)->isEnabled(), name);
        QVERIFY(!findLike<QComboBox>("^_service-")->isEnabled());
        for (const char *name : {"sales-invoices", "setting-ai-5", "history-toggle-903"})
            QVERIFY2(find(name)->isEnabled(), name);
        // Opening the entry rebuilds the body while the report is running, and the new controls
        // must come out disabled as well.
        press("history-toggle-903");
        QVERIFY(find("history-details-903"));
        QVERIFY(!find("sales-search")->isEnabled());
        // A second report request is refused while one runs.
        kAwait(screen->pdf());
        QCOMPARE(m_held.size(), 1);
        // Answering the held request with an error ends the busy state: the server's message is
        // shown, no preview opens and the controls work again.
        m_held.first()->respondJson(500, "{\"message\":\"PDFを作成できません\"}");
        QVERIFY(kWaitFor([&] { return !screen->isBusy(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("PDFを作成できません"));
        QVERIFY(!find<KPdfPreviewPage>({}));
        QVERIFY(find("sales-search")->isEnabled());
    }

    void theInvoicesButtonFollowsThePagesRoute()
    {
        // Recording is turned on first, so that the test can check the class and values the button
        // asked for.
        m_env->recordScreens();
        open();
        press("sales-invoices");
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("MfgDocsScreen"));
        QCOMPARE(kjson::str(m_env->made.last().values, "document"), QStringLiteral("inv"));
    }

    void failuresKeepThePage()
    {
        SalesRevenueScreen *screen = open();
        // A refused save keeps the input and loads nothing.
        m_posts.append(KScript::json(422, "{\"message\":\"期間が重なっています\"}"));
        type("fixed-label", QStringLiteral("Aluguel"));
        type("fixed-amount", QStringLiteral("1500"));
        press("save-fixed");
        QVERIFY(kWaitFor([&] { return !screen->isBusy() && calls("POST").size() == 1; }));
        // Gives an unwanted reload time to show up before the GET count is checked.
        QVERIFY(kSettle());
        QCOMPARE(m_env->snack(), QStringLiteral("期間が重なっています"));
        QCOMPARE(calls("GET").size(), 1);
        QCOMPARE(find<QLineEdit>("fixed-label")->text(), QStringLiteral("Aluguel"));

        // A cancelled deactivation posts nothing; a confirmed one posts the row's id.
        press("cost-deactivate-41");
        QVERIFY(kWaitFor([&] { return find("sales-deactivate-cancel") != nullptr; }));
        press("sales-deactivate-cancel");
        QVERIFY(kSettle());
        QCOMPARE(calls("POST").size(), 1);
        press("setting-deactivate-6");
        QVERIFY(kWaitFor([&] { return find("sales-deactivate-ok") != nullptr; }));
        press("sales-deactivate-ok");
        QVERIFY(kWaitFor([&] { return calls("POST").size() == 2; }));
        // A deactivation names its row as "setting_id", not as the "id" used when saving, and
        // carries the loaded period too.
        QCOMPARE(calls("POST").last().body,
                 QByteArray(R"({"action":"deactivate_sales_setting","setting_id":6,)"
                            R"("year":2023,"month":11})"));
        QVERIFY(kWaitFor([&] { return !screen->isBusy() && calls("GET").size() == 2; }));

        // A failed reload keeps the page under the banner, whose retry loads again.
        m_failGets = 1;
        press("sales-search");
        QVERIFY(kWaitFor([&] { return screen->showsReloadBanner(); }));
        QVERIFY(find("sales-header"));
        QVERIFY(!screen->isBusy());
        press("screen-error-retry");
        QVERIFY(kWaitFor([&] { return calls("GET").size() == 4 && !screen->showsReloadBanner(); }));
    }

    void closingWhileLoadingChangesNothing()
    {
        // open() would wait for a page that never comes, so this test registers its own handler,
        // which holds the request, and pushes the screen itself.
        m_env->server->onRaw("GET", kPath,
                             [this](std::shared_ptr<KLocalHttpExchange> ex) { m_held.append(ex); });
        auto *screen = new SalesRevenueScreen({});
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return m_held.size() == 1; }));
        QPointer<SalesRevenueScreen> guard(screen);
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return !guard; }));
        // The answer arrives after the screen has been destroyed, so handling it must not touch
        // the screen. The settling wait gives a late callback the time to run.
        m_held.first()->respondJson(200, m_page);
        QVERIFY(kSettle());
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the moc output has to be included here
// for its meta-object code to be compiled.
QTEST_MAIN(TstSalesRevenue)
#include "tst_sales_revenue.moc"
