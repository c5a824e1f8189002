/*
 * Runs the quotes list and its detail screen against a local HTTP server scripted by each test,
 * then checks the requests that arrived and the widgets that came out. The helpers at the top
 * build the JSON answers as raw text. A test registers its answer first, then calls open(), which
 * pushes the screen and waits for a page or a failure. Time-dependent tests move a manual clock by
 * hand, and queries() serves as the record of how often the list was loaded and with which
 * parameters.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "l10n/s.h"
#include "manual_clock.h"
#include "nav/hub.h"
#include "screens/sales/quotes_screen.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/tappable.h"

#include <QLineEdit>
#include <QTest>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/quotes_page.php");
const QString kModules = QStringLiteral("/api/mobile/brisel/v1/modules.php");

// Builds one list entry. `extra` is pasted in just before the closing brace, so it has to begin
// with a comma. A key given there may repeat an earlier one, which theDetail() uses for `id`.
QByteArray item(int id, const QByteArray &status, const QByteArray &extra = {})
{
    return "{\"id\":" + QByteArray::number(id) + ",\"case_no\":\"Q-" + QByteArray::number(id) +
           "\",\"title\":\"Quote " + QByteArray::number(id) + "\",\"status\":\"" + status +
           "\",\"status_label\":\"" + status + "\"" + extra + "}";
}

// Wraps entries in a full answer. The total and the status counts are fixed at 3, 2 and 1 whatever
// `items` holds, so they match the cards only when kThree is passed. `extra` goes after the items
// array and supplies the title; pass an empty string to leave the title out.
QByteArray page(const QByteArray &items, const QByteArray &extra = ",\"title\":\"Quotes\"")
{
    return "{\"total\":3,\"statuses\":[{\"key\":\"sent\",\"label\":\"Sent\",\"count\":2,"
           "\"color\":\"nonsense\"},{\"key\":\"won\",\"label\":\"Won\",\"count\":1,"
           "\"color\":\"#15803d\"}],\"labels\":{\"all\":\"All\",\"empty\":\"Nothing here\","
           "\"amount\":\"Amount\",\"margin\":\"Margin\",\"client\":\"Client\"},\"items\":[" +
           items + "]" + extra + "}";
}

// Two sent and one won, the same split as the counts in page().
const QByteArray kThree = item(1, "sent") + "," + item(2, "won") + "," + item(3, "sent");

} // namespace

class TstQuotes : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // One entry for each request to the list, also when its query is empty, so the size doubles as
    // a load counter.
    [[nodiscard]] QStringList queries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    // The server needs its answer for kPath before this is called. A failure ends the wait as well
    // as a page does, so error tests can use it too. The result of the wait is dropped: a timeout
    // shows up in the checks that follow.
    QuotesScreen *open()
    {
        auto *screen = new QuotesScreen;
        m_env->navigator->push(screen);
        [[maybe_unused]] const bool loaded =
            kWaitFor([&] { return screen->page() || screen->showsFailure(); });
        kDrainEvents();
        return screen;
    }
    // Object names of the cards not hidden within the screen. They are sorted as text, so an
    // expected list does not depend on the order of the child widgets.
    [[nodiscard]] static QStringList cards(QuotesScreen *screen)
    {
        QStringList out;
        for (const KTapArea *tap : screen->findChildren<KTapArea *>()) {
            if (tap->objectName().startsWith(u"quote-") && tap->isVisibleTo(screen))
                out << tap->objectName();
        }
        out.sort();
        return out;
    }
    // Gathers label texts and accessible names, so text that a widget exposes without a QLabel is
    // found too. Hidden children are included.
    [[nodiscard]] static QStringList texts(QWidget *in)
    {
        QStringList out;
        for (const QLabel *label : in->findChildren<QLabel *>())
            out << label->text();
        for (const QWidget *widget : in->findChildren<QWidget *>()) {
            if (!widget->accessibleName().isEmpty())
                out << widget->accessibleName();
        }
        return out;
    }
    // setText() does not emit textEdited, which Qt keeps for edits by the user, so the signal is
    // sent by hand.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        Q_EMIT field->textEdited(text);
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so request counts and the
    // navigation stack do not carry over.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(600, 900)); }
    void cleanup() { m_env.reset(); }

    void theRouteAndTheWebLinkOpenTheList_data()
    {
        QTest::addColumn<bool>("offered");
        QTest::newRow("hub offers quotes") << true;
        QTest::newRow("hub without quotes") << false;
    }
    void theRouteAndTheWebLinkOpenTheList()
    {
        QFETCH(bool, offered);
        m_env->server->on("GET", kPath, KScript::json(200, page(kThree)));
        m_env->server->on("GET", kModules,
                          KScript::json(200, offered ? "{\"modules\":[{\"key\":\"quotes\"}]}"
                                                     : "{\"modules\":[{\"key\":\"stock\"}]}"));
        // The module list has to be in place before the link is opened, because it decides between
        // the app's own screen and the browser.
        kAwait(KHub::instance().refresh());
        KUrlRecorder recorder;
        KOpenParams params;
        params.webUrl = "https://acme.brisel.test/system/modules/tickets/gyoumu/quote_list.php";
        // The task is kept but not awaited; the test waits for the effect instead, a list request
        // or a recorded URL.
        QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("web"), params);
        if (offered) {
            QVERIFY(kWaitFor([&] { return queries().size() == 1; }));
            QCOMPARE(queries().first(), QString());
            QVERIFY(qobject_cast<QuotesScreen *>(KScreen::within(m_env->top())));
        } else {
            QVERIFY(kWaitFor([&] { return !recorder.urls.isEmpty(); }));
            QCOMPARE(recorder.urls.first().toString(), params.webUrl);
            QVERIFY(queries().isEmpty());
        }
        QCoro::Task<QVariant> route = KNav::instance().open(QStringLiteral("quotes"));
        // The named route opens the list whether or not the hub offers it. With the offer this is
        // the second load, after the one from the web link; without it, the first.
        QVERIFY(kWaitFor([&] { return queries().size() == (offered ? 2 : 1); }));
        QCOMPARE(queries().last(), QString());
    }

    void theSearchWaitsForTypingToRest()
    {
        KManualClock clock;
        m_env->server->on("GET", kPath, KScript::json(200, page(kThree)));
        QuotesScreen *screen = open();
        auto *field = screen->findChild<QLineEdit *>("quotes-search");
        for (const char *text : {"a", "ab", "abc"}) {
            type(field, QString::fromLatin1(text));
            clock.advance(std::chrono::milliseconds(200));
        }
        kDrainEvents();
        // Keys came at 0, 200 and 400 ms and the clock now stands at 600, just 200 ms after the
        // last one. A delay of 500 ms that did not restart with each key would have ended at 500
        // and sent a second request by now.
        QCOMPARE(queries().size(), 1);
        // Brings the rest after "abc" to 500 ms, which is enough for one request with the final
        // text.
        clock.advance(std::chrono::milliseconds(300));
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("q=abc"));
        // Spaces are trimmed, the exact text arrives, an empty box sends no q.
        type(field, "  a+b&c=d  ");
        clock.advance(std::chrono::milliseconds(500));
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        // Reads the decoded value, since `+`, `&` and `=` have to be escaped in the raw query to
        // survive as part of the text.
        QCOMPARE(m_env->server->requestsTo(kPath).last().queryValue("q"),
                 QStringLiteral("a+b&c=d"));
        type(field, "");
        clock.advance(std::chrono::milliseconds(500));
        QVERIFY(kWaitFor([&] { return queries().size() == 4; }));
        QCOMPARE(queries().last(), QString());
        // Enter loads now and the pending search still fires.
        type(field, "x");
        QTest::keyClick(field, Qt::Key_Return);
        // The clock has not moved since the key press, so the fifth request comes from Enter and
        // the sixth from the delay that typing started.
        QVERIFY(kWaitFor([&] { return queries().size() == 5; }));
        clock.advance(std::chrono::milliseconds(500));
        QVERIFY(kWaitFor([&] { return queries().size() == 6; }));
        QCOMPARE(queries().last(), QStringLiteral("q=x"));
        // Closing within the delay sends nothing.
        type(field, "late");
        m_env->navigator->pop();
        kDrainEvents();
        clock.advance(std::chrono::milliseconds(600));
        kDrainEvents();
        QCOMPARE(queries().size(), 6);
    }

    void anOlderSearchAnsweredLateIsDropped()
    {
        KManualClock clock;
        Held held;
        // Requests without q are answered at once so that open() can finish; searches are held and
        // answered by the test in the order it chooses.
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> e) {
            if (e->request().queryValue("q").isEmpty())
                e->respondJson(200, page(kThree));
            else
                held.append(e);
        });
        QuotesScreen *screen = open();
        auto *field = screen->findChild<QLineEdit *>("quotes-search");
        type(field, "ab");
        clock.advance(std::chrono::milliseconds(500));
        type(field, "abc");
        clock.advance(std::chrono::milliseconds(500));
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        // Created before either answer goes out, so that both are counted.
        KAnswerCounter answers(kPath);
        // The newer search is answered first. If the older answer were still applied, its quote-20
        // would replace quote-30.
        held[1]->respondJson(200, page(item(30, "won")));
        held[0]->respondJson(200, page(item(20, "won")));
        // Both answers must have arrived before the cards are checked, otherwise the test could
        // pass before the late one had a chance to do harm.
        QVERIFY(kWaitFor([&] { return answers.count() == 2; }));
        kDrainEvents();
        QCOMPARE(cards(screen), QStringList{"quote-30"});
    }

    void statusChipsFilterAndToggle()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page(kThree)));
        QuotesScreen *screen = open();
        QCOMPARE(cards(screen), (QStringList{"quote-1", "quote-2", "quote-3"}));
        screen->tapStatus("sent");
        QCOMPARE(cards(screen), (QStringList{"quote-1", "quote-3"}));
        const auto selected = [screen] {
            QStringList out;
            for (const KChipButton *chip : kStatChipsIn(screen))
                if (kStatOf(chip).selected)
                    out << kStatOf(chip).label;
            return out;
        };
        QCOMPARE(selected(), QStringList{"Sent"});
        // Tapping the selected status again clears the filter, which puts the selection back on
        // the "All" chip.
        screen->tapStatus("sent");
        QVERIFY(screen->statusFilter().isEmpty());
        QCOMPARE(selected(), QStringList{"All"});
        QCOMPARE(cards(screen).size(), 3);
        // No match: the empty card, and the chips keep the server's counts.
        screen->tapStatus("lost");
        QVERIFY(cards(screen).isEmpty());
        QVERIFY(screen->findChild<QWidget *>("quotes-empty"));
        QVERIFY(texts(screen).contains("Nothing here"));
        // Index 1 is "Sent", as "All" comes first. Its 2 is the count sent by the server, although
        // no card is visible now.
        QCOMPARE(kStatOf(kStatChipsIn(screen).at(1)).value, QStringLiteral("2"));
        // Still the one request from open(): the filter works on the entries already loaded.
        QCOMPARE(queries().size(), 1);
    }

    void theCards()
    {
        m_env->server->on(
            "GET", kPath,
            KScript::json(
                200,
                page(item(1, "sent",
                          ",\"review\":{\"ka2\":true},\"client_no\":\"C-1\","
                          "\"margin\":\"¥3\",\"margin_rate\":\"\"") +
                     "," +
                     item(2, "won",
                          ",\"client\":\"Acme\",\"amount\":\"\",\"status_color\":\"#2563eb\""))));
        QuotesScreen *screen = open();
        auto *first = screen->findChild<QWidget *>("quote-1");
        auto *second = screen->findChild<QWidget *>("quote-2");
        QStringList marks;
        for (const QWidget *mark : first->findChildren<QWidget *>("quote-review"))
            marks << mark->accessibleName();
        // The review object holds just ka2, yet both marks appear; the absent one counts as not
        // done. The second card has no review object and gets no marks at all.
        QCOMPARE(marks, (QStringList{QString::fromUtf8("✓ 2課"), QString::fromUtf8("○ 3課")}));
        QVERIFY(second->findChildren<QWidget *>("quote-review").isEmpty());
        // A customer chip only with a client name; the name alone without a number.
        QVERIFY(!first->findChild<QWidget *>("quote-client"));
        QCOMPARE(kMetaChipOf(second->findChild<KChipLabel *>("quote-client")).label,
                 QStringLiteral("Acme"));
        // An empty amount is a light grey dash; an empty rate adds no line.
        QStringList figures;
        for (const QWidget *figure : second->findChildren<QWidget *>("quote-money"))
            figures << figure->accessibleName();
        QCOMPARE(figures.first(), QString::fromUtf8("—"));
        QVERIFY(first->findChildren<QWidget *>("quote-money-sub").isEmpty());
    }

    void theDetail()
    {
        m_env->server->on(
            "GET", kPath,
            KScript::json(200, page(item(7, "sent",
                                         ",\"margin\":\"¥3,000\",\"margin_rate\":\"12.5%\","
                                         "\"web_url\":\"http://evil.example/q\",\"id\":7.9"))));
        QuotesScreen *screen = open();
        // From here on, opened screens are recorded in `made` with class name and values. The test
        // builds the detail screen itself from those values, which also checks that the list
        // passes on what the detail needs.
        m_env->recordScreens();
        KUrlRecorder recorder;
        screen->findChild<KTapArea *>("quote-7")->click();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.first().className, QStringLiteral("QuoteDetailScreen"));
        const kjson::Object values = m_env->made.first().values;
        // Emptied so that the wait after openCase() cannot be met by the earlier record.
        m_env->made.clear();
        auto *detail = new QuoteDetailScreen(kjson::object(kjson::at(values, "item")),
                                             kjson::object(kjson::at(values, "labels")));
        m_env->navigator->push(detail);
        kDrainEvents();
        QVERIFY(texts(detail).contains(QStringLiteral("Q-7")));
        QCOMPARE(QuoteDetailScreen::joined("", ""), QString::fromUtf8("— · —"));
        QCOMPARE(QuoteDetailScreen::marginText("¥3,000", "12.5%"),
                 QString::fromUtf8("¥3,000  (12.5%)"));
        // Without a margin the rate is dropped too, leaving the dash alone.
        QCOMPARE(QuoteDetailScreen::marginText("", "12.5%"), QString::fromUtf8("—"));
        detail->openWeb();
        kDrainEvents();
        // The item's web_url is a plain http address on a foreign host, and openWeb() is expected
        // to open nothing for it.
        QVERIFY(recorder.urls.isEmpty());
        detail->openCase();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.first().className, QStringLiteral("TicketDetailScreen"));
        QCOMPARE(kjson::serialize(m_env->made.first().values),
                 QByteArray("{\"ticket\":7,\"focusStage\":\"\",\"material\":0}"));
    }

    void aPageWithoutTitleAndFailures()
    {
        int status = 500;
        // `status` is captured by reference, so assigning to it changes what the next request
        // gets.
        m_env->server->on("GET", kPath, [&status](const KLocalHttpRequest &) {
            return status == 200 ? KScript::json(200, page(kThree, ""))
                                 : KScript::json(status, "{\"message\":\"boom\"}");
        });
        QuotesScreen *screen = open();
        QVERIFY(screen->showsFailure());
        status = 200;
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        // The answer has no title here, so the shared text for the module names the screen.
        QCOMPARE(screen->titleText(), S::t(QStringLiteral("mod_quotes")));
        status = 500;
        screen->reload();
        // The opening failure, the good reload and this failing one make three.
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        QVERIFY(kSettleHolding(0));
        kDrainEvents();
        // Once a page has loaded, a failed reload leaves its cards standing; the failure view was
        // expected above because there was nothing to show yet.
        QVERIFY(!screen->showsFailure());
        QCOMPARE(cards(screen).size(), 3);
    }
};

// A Q_OBJECT class declared in a .cpp file needs its generated .moc included after the class,
// hence the line below.
QTEST_MAIN(TstQuotes)
#include "tst_quotes.moc"
