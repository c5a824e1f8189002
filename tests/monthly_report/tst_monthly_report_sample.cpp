/*
 * Drives the report screen and its line list against a sample server, from loading to saving and
 * reading back. init() sets up the window environment and then the server, open() pushes a screen
 * and waits for its page, and the tests find widgets by object name and click them. Months are
 * counted back from the sample company's own date, so no test names a fixed month. A save rebuilds
 * the page, so widgets found before it must be looked up again afterwards.
 */
#include "../support/screen_test_env.h"
#include "sample_company.h"
#include "sample_workspace.h"

#include "screens/monthly_report/ml_table.h"
#include "screens/monthly_report/monthly_report_list_screen.h"
#include "screens/monthly_report/monthly_report_screen.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_list_state.h"
#include "screens/monthly_report/mr_state.h"
#include "viewers/pdf_preview_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

/// The monthly report against the sample workspace server. Its quarter is the company's
/// current month (open) and the two before it (confirmed, then open without a labour export).
class TstMonthlyReportSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    /// The quarter's month `back` months before the company's current one ("2027-01").
    static QString monthBack(int back)
    {
        // addMonths() shortens the day where the target month lacks it, so the result is always in
        // the right month: one month back from 2027-03-31 is 2027-02-28, giving "2027-02". Year
        // ends are crossed the same way.
        return kSampleCompanyToday().addMonths(-back).toString(QStringLiteral("yyyy-MM"));
    }
    // The bytes behind constData() live until the end of this statement, which is enough because
    // open() parses them before it returns.
    MonthlyReportScreen *openMonth(int back)
    {
        return open(QStringLiteral(R"({"month":"%1"})").arg(monthBack(back)).toUtf8().constData());
    }

    // The arguments must be a valid JSON object, as the parse result is used unchecked. Waiting
    // for the page alone would not do: widgets are used right after this, so the state must have
    // stopped being busy too.
    MonthlyReportScreen *open(const char *args)
    {
        auto *screen = new MonthlyReportScreen(kjson::parse(args)->as_object());
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->state().page() && !screen->state().busy(); });
        return screen;
    }

private Q_SLOTS:
    // Each test starts with a new environment and server object. If there is no sample server, the
    // failed check keeps the test function from running.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    // The environment goes first, and with it the window and screens, while the server object
    // still exists.
    void cleanup()
    {
        m_env.reset();
        m_sample.reset();
    }

    void theDemoQuarterShowsItsReports()
    {
        MonthlyReportScreen *screen = open("{}");
        const area::monthly_report::MonthlyReportPage &page = *screen->state().page();
        QCOMPARE(screen->state().month(), monthBack(0));
        QCOMPARE(page.months.size(), 3);
        QCOMPARE(page.cards.size(), 5);
        QCOMPARE(page.in.top.size(), 6);
        QCOMPARE(page.out.top.size(), 6);
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("mr-split-sales")));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("mr-alert-overdue")));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("mr-alert-low_margin")));
        // The report's PDF.
        screen->findChild<KMrButton *>(QStringLiteral("mr-pdf"))->click();
        KPdfPreviewPage *preview = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (preview = m_env->window->findChild<KPdfPreviewPage *>()) != nullptr; }));
        QCOMPARE(preview->fileName(), QStringLiteral("monthly_report_%1.pdf").arg(monthBack(0)));
    }

    void thePdfIsOfferedInTheReadingLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("pdf");
        QTest::newRow("en") << "en"
                            << "en";
        // The app's language code and the PDF's differ for Japanese: "jp" has to become "ja".
        QTest::newRow("jp") << "jp"
                            << "ja";
        QTest::newRow("pt") << "pt"
                            << "pt";
    }
    void thePdfIsOfferedInTheReadingLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, pdf);
        // The language is an argument of the environment's constructor, so the environment made by
        // init() can't be reused. Both objects are released and built again in the order init()
        // uses.
        m_sample.reset();
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1600, 1000), QStringList{},
                                                 lang.toLatin1().constData());
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
        MonthlyReportScreen *screen = open("{}");
        QCOMPARE(screen->state().pdfLang(), pdf);
    }

    // The PDF button is checked first: it shows that the page was built, so the missing labour
    // button means something.
    void januaryHasNoLabourExportAndNoAlerts()
    {
        MonthlyReportScreen *screen = openMonth(2);
        QVERIFY(screen->findChild<KMrButton *>(QStringLiteral("mr-pdf")));
        QVERIFY(!screen->findChild<KMrButton *>(QStringLiteral("mr-labor-pdf")));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("mr-alert-none")));
    }

    void theCorrectionsAreKeptForTheMonth()
    {
        MonthlyReportScreen *screen = openMonth(2);
        // The oldest month keeps its personnel costs per person.
        auto *gross = screen->findChild<QLineEdit *>(QStringLiteral("mr-f-pg_A01"));
        QVERIFY(gross);
        QCOMPARE(gross->text(), QStringLiteral("310000"));
        gross->setText(QStringLiteral("320000"));
        // setText() emits textChanged but not textEdited, which Qt keeps for typing by the user,
        // so the signal is sent by hand.
        Q_EMIT gross->textEdited(gross->text());
        screen->findChild<KMrButton *>(QStringLiteral("mr-personnel"))->click();
        // The old field already shows 320000, so reading it would prove nothing. The wait ends
        // when another widget carries the name; the old pointer is just compared, as its widget
        // may be gone.
        QVERIFY(kWaitFor([&] {
            auto *shown = screen->findChild<QLineEdit *>(QStringLiteral("mr-f-pg_A01"));
            return shown && shown != gross && !screen->state().busy();
        }));
        QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("mr-f-pg_A01"))->text(),
                 QStringLiteral("320000"));
        // The current month: the manual amount, and the opening balance not entered yet.
        screen->state().setMonth(monthBack(0));
        // Checks the month as well, because the page of the previous month would pass the other
        // two conditions.
        QVERIFY(kWaitFor([&] {
            return screen->state().page() && screen->state().page()->month == monthBack(0) &&
                   !screen->state().busy();
        }));
        QVERIFY(screen->findChild<QLineEdit *>(QStringLiteral("mr-f-per_amount")));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("mr-opening-warn")));
        QVERIFY(screen->state().targetsOpen());
        QVERIFY(screen->state().laborOpen());
    }

    void theNotesOfTheConfirmedMonthAreSavedAndKept()
    {
        MonthlyReportScreen *screen = openMonth(1);
        QVERIFY(screen->state().confirmed());
        auto *notes = screen->findChild<QPlainTextEdit *>(QStringLiteral("mr-f-notes"));
        // Unlike the line edit's setText(), nothing has to be emitted by hand here: QPlainTextEdit
        // has one textChanged signal for typed and set text.
        notes->setPlainText(QStringLiteral("Fechamento ok"));
        screen->findChild<KMrButton *>(QStringLiteral("mr-notes"))->click();
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Saved"; }));
        QVERIFY(kWaitFor([&] {
            auto *shown = screen->findChild<QPlainTextEdit *>(QStringLiteral("mr-f-notes"));
            return shown && shown != notes && !screen->state().busy();
        }));
        QCOMPARE(screen->findChild<QPlainTextEdit *>(QStringLiteral("mr-f-notes"))->toPlainText(),
                 QStringLiteral("Fechamento ok"));
        // The override of a confirmed month is refused.
        kAwait(screen->state().saveOverride());
        // The text of the earlier save was "Saved", so this passes only once the refusal has
        // replaced it.
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Month closed"; }));
    }

    void theLinesOfMarchFoldOutAndTakeAForecast()
    {
        auto *screen = new MonthlyReportListScreen(kjson::parse(R"({"side":"out"})")->as_object());
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([screen] { return screen->state().page() && !screen->state().busy(); }));
        KMlLineView *view = screen->table()->view();
        QCOMPARE(view->columns().size(), 9);
        QCOMPARE(view->lineModel()->groupCount(), 3);
        QVERIFY(screen->findChild<KMrButton *>(QStringLiteral("ml-action")));
        int card = -1;
        for (int row = 0; row < view->lineModel()->rowCount() && card < 0; ++row) {
            // Not every row of the model has a line, so the pointer is tested before the card
            // group is read. The loop stops at the first card.
            const KMlLineModel::Item &item = view->lineModel()->item(row);
            if (item.line && item.line->cardGroup)
                card = row;
        }
        // Fails when no card was found (-1) and also when the card is the very first row.
        QVERIFY(card > 0);
        // Folding out puts the card's lines right below it, so they are read at card + 1 and card
        // + 2.
        view->lineModel()->toggle(card);
        // JCB's forecast was entered by hand.
        QCOMPARE(view->lineModel()->item(card + 2).line->partner, QStringLiteral("JCB corporate"));
        QVERIFY(view->lineModel()->item(card + 2).line->manual);
        QVERIFY(!view->lineModel()->item(card + 1).line->manual);

        kjson::Object fields;
        fields["action"] = "card_forecast_save";
        fields["amount"] = "90000";
        fields["brand"] = "VISA";
        fields["note"] = "";
        screen->saveForecast(fields);
        // The table can be missing while the page is rebuilt, hence the null check. A different
        // view shows that the saved forecast led to a new page; the old view must not be read
        // after this.
        QVERIFY(kWaitFor([&] {
            KMlLineTable *table = screen->table();
            return table && table->view() != view && !screen->state().busy();
        }));
        // The new page keeps the card folded out, its first VISA line the forecast.
        const KMlLineModel::Item &visa = screen->table()->view()->lineModel()->item(card + 1);
        QVERIFY(visa.line->manual);
        QCOMPARE(visa.line->amount, QStringLiteral("¥90,000"));
        QVERIFY(kWaitFor([&] { return m_env->snack() == QStringLiteral("Forecast saved"); }));
    }
};

QTEST_MAIN(TstMonthlyReportSample)
#include "tst_monthly_report_sample.moc"
