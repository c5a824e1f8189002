/*
 * Drives QuotationsScreen and QuotationDetailScreen in a KScreenTestEnv whose local server answers
 * with a JSON fixture. open() scripts the answer, pushes the list screen and waits for its page;
 * queries() then reads back what the screen asked for, so tests can count loads and compare their
 * filters. The two text helpers are tested alone, without a screen. The detail tests build their
 * screen straight from a fixture group, click its actions and follow them through the
 * environment's record of made screens or through the URL recorder.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "manual_clock.h"
#include "screens/purchasing/quotations_screen.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/record_list.h"
#include "ui/kit/search_field.h"

#include <QLabel>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kQuotations = QStringLiteral("/api/mobile/brisel/v1/quotations_page.php");

// Returns a separate object on each call, so emptyList() can change its page without touching what
// other tests read.
kjson::Object quotationsPage()
{
    return kFixtureJson(QStringLiteral("purchasing/quotations.json")).as_object();
}

// Counts the fixture's groups from 0. The tests use 0 to 2, which matches the three rows that
// rows() expects.
QuotationGroup groupAt(int index)
{
    return QuotationGroup::fromJson(kjson::objects(quotationsPage(), "groups").at(index));
}

kjson::Labels pageLabels()
{
    return kjson::Labels::fromJson(kjson::at(quotationsPage(), "labels"));
}

// Keeps the chips in the row's order, so the comparisons check the order as well as the texts.
QStringList chipLabels(const KRecordRowData &row)
{
    QStringList out;
    for (const KMetaChipData &chip : row.chips)
        out.append(chip.label);
    return out;
}

QStringList actionLabels(QWidget *screen)
{
    QStringList out;
    for (KActionButton *button : screen->findChildren<KActionButton *>())
        out.append(button->action().label);
    return out;
}

// Finds a button by its shown text and gives nullptr when there is none. The callers compare
// actionLabels() first, so they know the button exists before they click it.
KActionButton *actionNamed(QWidget *screen, const QString &text)
{
    for (KActionButton *button : screen->findChildren<KActionButton *>()) {
        if (button->action().label == text)
            return button;
    }
    return nullptr;
}

} // namespace

/// The quotations against a loopback server: the query with its filter and search pause, the
/// rows' chips, the quote-only warning and the recent responses, and where the detail's
/// actions lead.
class TstQuotations : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // The answer is scripted before the push, so the first load already finds it. The push is
    // detached rather than awaited, which lets the test go on while the screen is open. The result
    // of the wait is not checked here; a test that depends on the page has to look at page()
    // itself.
    QuotationsScreen *open(const QString &query = {}, const kjson::Object &page = quotationsPage())
    {
        const QByteArray body = kjson::serialize(kjson::Value(page));
        m_env->server->on("GET", kQuotations, KScript::json(200, body));
        auto *screen = new QuotationsScreen(query);
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->page().has_value(); });
        return screen;
    }
    // The screen's own query strings in the order the server got them. Their number is also the
    // number of loads, which is how the tests notice a reload.
    QStringList queries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kQuotations))
            out.append(KScreenTestEnv::ownQuery(r));
        return out;
    }

private slots:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860));
        // Screens opened by an action are recorded in m_env->made, which detail() and
        // detailWithoutTicket() read.
        m_env->recordScreens();
    }
    // Ends the environment before the next init(). Otherwise make_unique would build the new one
    // while the old one still exists.
    void cleanup() { m_env.reset(); }

    void texts_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QString>("warning");
        // The total is the quote-only count plus the buyable ids: 2 + 3 = 5.
        QTest::newRow("partial") << QByteArray("{\"quote_only_count\":2,\"buyable_ids\":[1,2,3]}")
                                 << "2 of 5, %1$d";
        QTest::newRow("all") << QByteArray("{\"quote_only_count\":2,\"quote_only_all\":true}")
                             << "All";
        // The count 1.9 is cut to 1, and with no buyable ids the total is 1 too.
        QTest::newRow("fraction") << QByteArray("{\"quote_only_count\":1.9}") << "1 of 1, %1$d";
        // A count of 0 wins over quote_only_all: there is nothing to warn about, so the text is
        // empty.
        QTest::newRow("none") << QByteArray("{\"quote_only_count\":0,\"quote_only_all\":true}")
                              << "";
        QTest::newRow("missing") << QByteArray("{}") << "";
    }
    void texts()
    {
        QFETCH(QByteArray, group);
        QFETCH(QString, warning);
        // The partial text names %1$d twice. Just the first one is replaced, so the expected
        // warnings end in a literal "%1$d".
        const kjson::Value texts =
            *kjson::parse("{\"qo_warn\":\"All\",\"qo_warn_partial\":\"%1$d of %2$d, %1$d\"}");
        const kjson::Labels labels = kjson::Labels::fromJson(&texts);
        QCOMPARE(quotationQuoteOnlyWarning(
                     QuotationGroup::fromJson(kjson::parse(group)->as_object()), labels),
                 warning);
    }

    void recentResponses()
    {
        const kjson::Labels labels = pageLabels();
        const QuotationPart plate = groupAt(0).parts.at(0);
        // A heading and then one line per response. The second response has no supplier or price,
        // and those parts are left out with their separators, while the date and channel words
        // stay even with nothing to fill them.
        QCOMPARE(quotationRecentResponsesNote(plate, labels),
                 QStringLiteral("Recent\nYamato · ¥100 / pcs · on 03/01 · via mail\non  · via "));
        // One empty response without labels still makes a heading and a line, both empty, so a
        // lone line break remains. A part with no responses gives no text at all, not even the
        // heading.
        const QuotationPart bare =
            QuotationPart::fromJson(kjson::parse("{\"recent_responses\":[{}]}")->as_object());
        QCOMPARE(quotationRecentResponsesNote(bare, kjson::Labels()), QStringLiteral("\n"));
        QCOMPARE(quotationRecentResponsesNote(QuotationPart(), labels), QString());
    }

    void queryAndSearchPause()
    {
        // The search pause runs on this clock, so the test moves it with advance() instead of
        // waiting. It is set up before the screen that uses it.
        KManualClock clock;
        QuotationsScreen *screen = open(QStringLiteral("  OS "));
        QVERIFY(screen->page());
        // The blanks around "  OS " are trimmed before the query is sent.
        QCOMPARE(queries(), QStringList{QStringLiteral("pf=all&q=OS")});
        auto *field = screen->findChild<KSearchField *>(QStringLiteral("quotations-search"));
        field->clear();
        QTest::keyClicks(field, QStringLiteral("  abc "));
        // The pause is 500 ms after the last key: at 499 ms there is still one request, and one
        // millisecond later the second goes out.
        clock.advance(499ms);
        kDrainEvents();
        QCOMPARE(queries().size(), 1);
        clock.advance(1ms);
        QVERIFY(kWaitFor([this] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("pf=all&q=abc"));
        // The field stays while the page is made anew.
        QCOMPARE(screen->findChild<KSearchField *>(QStringLiteral("quotations-search")), field);
        // Return searches at once, without the clock moving. A text of blanks counts as no search,
        // so q is missing from the query instead of being sent empty.
        field->clear();
        QTest::keyClicks(field, QStringLiteral("   "));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(kWaitFor([this] { return queries().size() == 3; }));
        QCOMPARE(queries().last(), QStringLiteral("pf=all"));
        screen->setFilter(QStringLiteral("open"));
        QVERIFY(kWaitFor([this] { return queries().size() == 4; }));
        QCOMPARE(queries().last(), QStringLiteral("pf=open"));
        // Neither Return nor the filter may leave a pending search behind, as it would now fire
        // and make a fifth request.
        clock.advance(2000ms);
        kDrainEvents();
        QCOMPARE(queries().size(), 4);
    }

    void rows()
    {
        QuotationsScreen *screen = open();
        auto *list = screen->findChild<KRecordList *>(QStringLiteral("quotations-list"));
        QVERIFY(list);
        QCOMPARE(list->rowCount(), 3);
        const KRecordRowData first = *list->rowData(0);
        QCOMPARE(first.title, QStringLiteral("OS-1  Press"));
        // The first row shows a fraction, 2 of 5, because part of the group is quote-only. In the
        // second row the whole group is, and the chip carries no numbers.
        QCOMPARE(chipLabels(first), QStringList({"5 items", "Quoting", "⚠ Quote only 2/5", "RFQ 1",
                                                 "Due 2025-03-10"}));
        QCOMPARE(*first.stripe, QColor(0xD9, 0x77, 0x06));
        const KRecordRowData second = *list->rowData(1);
        QCOMPARE(second.title, QStringLiteral("OS-2"));
        QCOMPARE(chipLabels(second), QStringList({"2 items", "Late", "⚠ Quote only"}));
        QCOMPARE(*second.stripe, QColor(0x47, 0x55, 0x69));
        QCOMPARE(chipLabels(*list->rowData(2)), QStringList({"1 items", "Answered"}));

        // A detail that closes reloads the list.
        emit list->activated(QStringLiteral("0"));
        // The detail may be the top widget itself or sit inside a page that wraps it, so both are
        // accepted.
        QVERIFY(kWaitFor([this] {
            QWidget *top = m_env->top();
            return top && (qobject_cast<QuotationDetailScreen *>(top) ||
                           top->findChild<QuotationDetailScreen *>());
        }));
        m_env->navigator->pop();
        QVERIFY(kWaitFor([this] { return queries().size() == 2; }));
    }

    void emptyList()
    {
        kjson::Object page = quotationsPage();
        // Just the groups are emptied; the labels and the rest of the page stay as in the fixture.
        page["groups"] = kjson::Array();
        QuotationsScreen *screen = open({}, page);
        QVERIFY(!screen->findChild<KRecordList *>(QStringLiteral("quotations-list")));
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("quotations-empty"))
                     ->findChild<QLabel *>()
                     ->text(),
                 QStringLiteral("Nothing here"));
    }

    void detail()
    {
        const kjson::Labels labels = pageLabels();
        auto *screen = new QuotationDetailScreen(groupAt(0), labels);
        m_env->place(screen);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("quote-only-warning-text"))->text(),
                 QStringLiteral("2 of 5 (%1$d)"));
        QCOMPARE(actionLabels(screen),
                 QStringList({S::t(QStringLiteral("quotes_open_case")),
                              S::t(QStringLiteral("quotations_open_purchase")),
                              S::t(QStringLiteral("quotations_open_web"))}));
        const QList<KRecordList *> parts =
            screen->findChildren<KRecordList *>(QStringLiteral("quotation-part"));
        QCOMPARE(parts.size(), 2);
        // The best quote wins over the price.
        QCOMPARE(chipLabels(*parts.at(0)->rowData(0)),
                 QStringList({"⚠ Quote only", "Best ¥100 · Yamato",
                              S::t(QStringLiteral("quotations_quotes_n")) + " 3"}));
        QCOMPARE(parts.at(0)->rowData(0)->subtitle, QStringLiteral("Qty 6 pcs · Supplier: Yamato"));
        QCOMPARE(chipLabels(*parts.at(1)->rowData(0)), QStringList({"Price ¥9"}));
        QCOMPARE(parts.at(1)->rowData(0)->subtitle, QStringLiteral("Qty 12"));
        // The warning and the recent responses are made per part and only where there is something
        // to say: two parts, but one widget of each.
        QCOMPARE(screen->findChildren<QWidget *>(QStringLiteral("quotation-part-warning")).size(),
                 1);
        QCOMPARE(screen->findChildren<QWidget *>(QStringLiteral("quotation-part-recent")).size(),
                 1);

        actionNamed(screen, S::t(QStringLiteral("quotes_open_case")))->click();
        QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("TicketDetailScreen"));
        // Comparing the serialized text checks the names, the order and the kinds of the values:
        // the ticket is a number and the empty stage a text.
        QCOMPARE(kjson::serialize(kjson::Value(m_env->made.last().values)),
                 QByteArray("{\"ticket\":12,\"focusStage\":\"\",\"material\":0}"));
        m_env->navigator->pop();
        actionNamed(screen, S::t(QStringLiteral("quotations_open_purchase")))->click();
        // The record of made screens is not shortened by pop(), so the second click brings it to
        // 2.
        QVERIFY(kWaitFor([this] { return m_env->made.size() == 2; }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("NativePageScreen"));
        const kjson::Object native = m_env->made.last().values;
        QCOMPARE(kjson::str(native, "page"), QStringLiteral("tickets/case-purchases"));
        QCOMPARE(kjson::integer(kjson::object(native, "query"), "id"), 12);
    }

    void detailWithoutTicket()
    {
        KUrlRecorder urls;
        const kjson::Labels labels = pageLabels();
        auto *screen = new QuotationDetailScreen(groupAt(1), labels);
        m_env->place(screen);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("quote-only-warning-text"))->text(),
                 QStringLiteral("All quote-only"));
        QCOMPARE(actionLabels(screen),
                 QStringList({S::t(QStringLiteral("quotations_open_purchase")),
                              S::t(QStringLiteral("quotations_open_web"))}));
        // No ticket: the purchases never open natively.
        actionNamed(screen, S::t(QStringLiteral("quotations_open_purchase")))->click();
        // Events are drained first, so that a screen opened by mistake would already be in the
        // record when it is checked for being empty.
        kDrainEvents();
        QVERIFY(m_env->made.isEmpty());
        QVERIFY(kWaitFor([&urls] { return !urls.urls.isEmpty(); }));
        QCOMPARE(urls.urls, QList<QUrl>{QUrl(QStringLiteral("https://acme.brisel.test/p"))});

        // The third group has nothing quote-only and no purchase action, so the warning widget is
        // not made and two actions remain.
        auto *plain = new QuotationDetailScreen(groupAt(2), labels);
        m_env->place(plain);
        QVERIFY(!plain->findChild<QWidget *>(QStringLiteral("quote-only-warning")));
        QCOMPARE(actionLabels(plain), QStringList({S::t(QStringLiteral("quotes_open_case")),
                                                   S::t(QStringLiteral("quotations_open_web"))}));
    }
};

QTEST_MAIN(TstQuotations)
#include "tst_quotations.moc"
