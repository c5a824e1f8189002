/*
 * Checks the mail search page: recent searches, suggestions while typing, the search itself, the
 * filter chips and what happens to late answers. The rules for recents and filters are tested
 * first as plain functions, and then the page runs against a scripted server. Recents live in the
 * preferences under one key, so a test stores them before it pushes the page and reads them back
 * afterwards. Tests on timing drive a manual clock, and tests on order keep requests open and
 * answer them in the sequence they need. The page emits answered for dropped answers too, which
 * lets a test wait until a late one has been handled.
 */
#include "mail_test_env.h"
#include "manual_clock.h"

#include "core/detach.h"
#include "core/prefs.h"
#include "core/session.h"
#include "kits/mail/common_views.h"
#include "kits/mail/mail.h"
#include "kits/mail/search_screen.h"
#include "l10n/s.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QToolButton>

using namespace mail_test;

namespace {

// The key the page itself uses, so the tests read and write the same stored list.
const QString kKey = QString::fromLatin1(velmail::SearchRecents::kKey);

// Builds one message of a search answer. The subject goes in unescaped, and an empty date leaves
// the field out, which gives an undated row.
QByteArray rowJson(int uid, const char *subject, bool attach, const QString &date)
{
    QByteArray out = "{\"uid\":" + QByteArray::number(uid) + ",\"subject\":\"" + subject +
                     "\",\"fromName\":\"Rafael Souza\",\"fromAddr\":\"rafael@aco-norte.test\"," +
                     "\"hasAttachments\":" + (attach ? "true" : "false");
    if (!date.isEmpty())
        out += ",\"date\":\"" + date.toUtf8() + "\"";
    return out + "}";
}

// Local time in whole seconds and without an offset, as Qt::ISODate writes it.
QString isoDaysAgo(int days)
{
    return QDateTime::currentDateTime().addDays(-days).toString(Qt::ISODate);
}

QStringList stored()
{
    return KPrefs::instance().getStringList(kKey).value_or(QStringList{QStringLiteral("<none>")});
}

/// A search page pushed on the test window's navigator, over `folder`.
velmail::SearchScreen *pushed(MailEnv &env, const QString &folder = QStringLiteral("INBOX"))
{
    // The window is made active first, because a field gets keyboard focus only in the active
    // window; the focus check and the typed keys depend on it.
    env.window->activateWindow();
    QApplication::setActiveWindow(env.window.get());
    auto *screen = new velmail::SearchScreen(folder);
    kDetach(env.navigator->push(screen), QStringLiteral("test"));
    kDrainEvents();
    return screen;
}

/// The widgets of that name the screen shows now (a view it replaced may still wait for its
/// deletion).
template <typename T>
QList<T *> shown(QWidget *root, const QString &key = {})
{
    // Left without a key, it matches by type alone. Visibility is judged relative to the root, so
    // it does not matter whether the window itself is on the screen.
    QList<T *> out;
    for (T *each : root->findChildren<T *>(key)) {
        if (each->isVisibleTo(root))
            out.append(each);
    }
    return out;
}

// Texts of the shown labels in child order, so a comparison also checks their sequence.
QStringList texts(QWidget *root, const QString &key)
{
    QStringList out;
    for (QLabel *label : shown<QLabel>(root, key))
        out.append(label->text());
    return out;
}

QStringList sectionTitles(QWidget *root)
{
    QStringList out;
    for (velmail::KSectionTitle *title : shown<velmail::KSectionTitle>(root))
        out.append(title->text());
    return out;
}

} // namespace

class TestMailSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recentsKeepSixNewestFirst_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("after");
        // The query is trimmed before it is stored.
        QTest::newRow("first") << QStringList{} << "  Pedido " << QStringList{"Pedido"};
        QTest::newRow("blank") << QStringList{"a"} << "   " << QStringList{"a"};
        // The match ignores letter case: the old "Pedido" goes and the new spelling takes the
        // front, so the list does not grow.
        QTest::newRow("other case replaces")
            << QStringList{"x", "Pedido", "y"} << "pedido" << QStringList{"pedido", "x", "y"};
        QTest::newRow("seventh drops the oldest")
            << QStringList{"1", "2", "3", "4", "5", "6"} << "7"
            << QStringList{"7", "1", "2", "3", "4", "5"};
        // Lists longer than six may already be stored. The cut comes with the next write: the new
        // query plus the first five.
        QTest::newRow("ten cut to six")
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << "new"
            << QStringList{"new", "1", "2", "3", "4", "5"};
    }
    void recentsKeepSixNewestFirst()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, query);
        QTEST(velmail::SearchRecents::pushed(before, query), "after");
    }

    void recentsReadRemoveAndMatch()
    {
        using R = velmail::SearchRecents;
        // Removing is exact: an entry differing only in letter case stays.
        QCOMPARE(R::removed({"pedido", "Pedido"}, "Pedido"), QStringList{"pedido"});
        // Stored values: none, empty entries dropped, no cut on reading.
        QCOMPARE(R::fromStored(std::nullopt), QStringList{});
        // Reading drops empty strings but does not shorten the list; the limit of six belongs to
        // writing.
        QCOMPARE(R::fromStored(QStringList{"", "a", ""}), QStringList{"a"});
        const QStringList ten{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
        QCOMPARE(R::fromStored(ten).size(), 10);
        // The panel: five at most, by a lower-case "contains".
        QCOMPARE(R::matching(ten, QString()), (QStringList{"1", "2", "3", "4", "5"}));
        // The text is trimmed and compared without regard to case, so " BO " finds "Boleto" and
        // "ROBO". "obra" has the letters in the other order and stays out.
        QCOMPARE(R::matching({"Boleto", "obra", "ROBO", "x"}, " BO "),
                 (QStringList{"Boleto", "ROBO"}));
    }

    void chipsFilterRows()
    {
        const QDateTime now = QDateTime::currentDateTime();
        velmail::MailRow atCutoff;
        atCutoff.uid = 1;
        // 604,800 seconds are 7 × 86,400, exactly one week. This row sits on the limit and still
        // counts as within the week; the next one is a second older and does not.
        atCutoff.date = now.addSecs(-604'800);
        velmail::MailRow older;
        older.uid = 2;
        older.date = now.addSecs(-604'801);
        older.hasAttachments = true;
        // Without a date the row cannot pass the week filter, but the attachment filter still
        // finds it.
        velmail::MailRow undated;
        undated.uid = 3;
        undated.hasAttachments = true;
        const QList<velmail::MailRow> rows{atCutoff, older, undated};
        const auto uids = [](const QList<velmail::MailRow> &shown) {
            QList<qint64> out;
            for (const velmail::MailRow &row : shown)
                out.append(row.uid);
            return out;
        };
        // The two flags are attachments and last week, in that order. The moment is passed in, so
        // the limit can be tested to the second.
        QCOMPARE(uids(velmail::searchVisible(rows, false, false, now)), (QList<qint64>{1, 2, 3}));
        QCOMPARE(uids(velmail::searchVisible(rows, false, true, now)), QList<qint64>{1});
        QCOMPARE(uids(velmail::searchVisible(rows, true, false, now)), (QList<qint64>{2, 3}));
        // Both filters must hold: row 1 has no attachments, and rows 2 and 3 fail the week.
        QCOMPARE(uids(velmail::searchVisible(rows, true, true, now)), QList<qint64>{});
    }

    void typingSuggestsContactsAndRecents()
    {
        // Declared before the environment, so it is in place when the page starts its timers and
        // outlives them.
        KManualClock clock;
        MailEnv env;
        // Stored before the page is pushed, so that it finds them when it opens.
        KPrefs::instance().setStringList(kKey, {"Boleto março", "Lobo", "x"});
        env.server->on("GET", kApi + "contacts",
                       KScript::json(200,
                                     "{\"contacts\":["
                                     "{\"email\":\"bonifacio@velmar.test\",\"name\":\"Bonifácio\"},"
                                     "{\"email\":\"b2@x.test\"},{\"email\":\"b3@x.test\"},"
                                     "{\"email\":\"b4@x.test\"},{\"email\":\"b5@x.test\"}]}"));
        velmail::SearchScreen *screen = pushed(env);
        QVERIFY(screen->field()->hasFocus());
        QVERIFY(screen->panelShown());
        // With no text: the recents under "RECENT SEARCHES", no contacts, no footer.
        QCOMPARE(sectionTitles(screen), QStringList{"RECENT SEARCHES"});
        QCOMPARE(shown<QWidget>(screen, "velmail-search-recent").size(), 3);
        QVERIFY(!screen->findChild<QWidget *>("velmail-search-go"));

        QTest::keyClicks(screen->field(), "bo");
        // The request goes out 180 ms after the last key: at 179 ms nothing has been sent, and one
        // more millisecond releases it.
        clock.advance(std::chrono::milliseconds(179));
        kDrainEvents();
        QCOMPARE(env.to("contacts").size(), 0);
        clock.advance(std::chrono::milliseconds(1));
        QSignalSpy answered(screen, &velmail::SearchScreen::answered);
        QVERIFY(answered.wait());
        // Two keys typed in a row lead to a single request, with the whole text.
        QCOMPARE(env.to("contacts").size(), 1);
        QCOMPARE(MailEnv::ownQuery(env.to("contacts").first()), QStringLiteral("q=bo"));
        QCOMPARE(sectionTitles(screen), (QStringList{"CONTACTS", "SUGGESTED SEARCHES"}));
        // The server returns five contacts and the panel shows four.
        QCOMPARE(shown<QWidget>(screen, "velmail-search-contact").size(), 4);
        // "Boleto março" and "Lobo" contain "bo" in some letter case; "x" does not.
        QCOMPARE(texts(screen, "velmail-search-recent-text"),
                 (QStringList{"Boleto março", "Lobo"}));
        QCOMPARE(texts(screen, "velmail-search-go-text"),
                 QStringList{QStringLiteral("All search results for “bo”")});

        // Emptying the field drops the contacts and shows the recents again.
        screen->field()->clear();
        // QLineEdit emits textEdited for typed keys but not for clear(), so a space typed and
        // deleted again stands for an edit by the user that ends with an empty field.
        QTest::keyClick(screen->field(), Qt::Key_Space);
        QTest::keyClick(screen->field(), Qt::Key_Backspace);
        // The clock has not moved since, so the contacts go at once, without waiting for the delay
        // or for another answer.
        QVERIFY(screen->contacts().isEmpty());
        QCOMPARE(sectionTitles(screen), QStringList{"RECENT SEARCHES"});
    }

    void withoutRecentsTheStartText()
    {
        MailEnv env;
        // A stored value that is no list gives no recents.
        KPrefs::instance().setString(kKey, QStringLiteral("\"x\""));
        velmail::SearchScreen *screen = pushed(env);
        // The stored string does not read as a list, so the page starts as if nothing had been
        // stored.
        QVERIFY(screen->recents().isEmpty());
        auto *start = screen->findChild<velmail::KEmpty *>("velmail-search-start");
        QVERIFY(start);
        QCOMPARE(start->title(),
                 QStringLiteral("Search by sender, subject or a word in the e-mail."));
    }

    void aSearchStoresTheQueryAndShowsRows()
    {
        MailEnv env;
        // Held requests keep the page in its loading state for as long as the test needs to look
        // at it.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        env.server->onRaw("GET", kApi + "search",
                          [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
                              held.append(std::move(exchange));
                          });
        // More than six entries, to show that opening the page keeps them and that the first
        // search cuts them.
        QStringList ten;
        for (int i = 1; i <= 10; ++i)
            ten.append(QStringLiteral("q%1").arg(i));
        KPrefs::instance().setStringList(kKey, ten);
        velmail::SearchScreen *screen = pushed(env);
        QCOMPARE(screen->recents().size(), 10);

        // A blank query sends and stores nothing.
        screen->field()->setText(QStringLiteral("   "));
        QTest::keyClick(screen->field(), Qt::Key_Return);
        kDrainEvents();
        QVERIFY(held.isEmpty());
        // Not even the cut to six happens, since a blank query does not write.
        QCOMPARE(stored(), ten);
        QVERIFY(screen->panelShown());

        screen->field()->setText(QStringLiteral(" Pedido "));
        QTest::keyClick(screen->field(), Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // The surrounding spaces are gone from both the request and the stored entry.
        QCOMPARE(MailEnv::ownQuery(held.first()->request()),
                 QStringLiteral("q=Pedido&folder=INBOX"));
        // The query is stored when the search starts: the request is still unanswered at this
        // point.
        QCOMPARE(stored(), (QStringList{"Pedido", "q1", "q2", "q3", "q4", "q5"}));
        QVERIFY(!screen->panelShown());
        QVERIFY(screen->loading());
        QVERIFY(screen->findChild<QWidget *>("velmail-search-loading"));
        QCOMPARE(texts(screen, "velmail-search-loading-text"),
                 QStringList{QStringLiteral("searching the server…")});
        // takeFirst also empties the list, so the next wait for one held request cannot be met by
        // this one.
        held.takeFirst()->respondJson(
            200, "{\"messages\":[" + rowJson(5, "Pedido 4512", true, isoDaysAgo(1)) + "," +
                     rowJson(6, "Pedido 6120", false, isoDaysAgo(30)) + "]}");
        QVERIFY(kWaitFor([&] { return !screen->loading(); }));
        QCOMPARE(screen->rows().size(), 2);
        QListView *list = shown<QListView>(screen, "velmail-search-list").value(0);
        QVERIFY(list);
        QCOMPARE(list->model()->rowCount(), 2);
        // No chip on: no chip row above the results.
        QVERIFY(!screen->findChild<QWidget *>("velmail-search-results")
                     ->findChild<QWidget *>("velmail-search-chips"));

        // Texts typed reach the service exactly.
        screen->run(QStringLiteral("a+b&c=d#"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QCOMPARE(held.first()->request().queryValue(QStringLiteral("q")),
                 QStringLiteral("a+b&c=d#"));
        // Each of these characters has a meaning in a query string: a bare & would end the value,
        // # would start a fragment and + is often read as a space. They must travel as %26, %23
        // and %2B.
        QVERIFY(held.first()->request().rawQuery.contains("a%2Bb%26c%3Dd%23"));
        // run() also puts its text into the field, so field and results agree when a search does
        // not come from typing.
        QCOMPARE(screen->field()->text(), QStringLiteral("a+b&c=d#"));
        held.takeFirst()->respondJson(200, "{\"messages\":[]}");
        QVERIFY(kWaitFor([&] { return !screen->loading(); }));
        // An answer without messages shows a text of its own in place of the list.
        QVERIFY(screen->findChild<velmail::KEmpty *>("velmail-search-none"));
    }

    void chipsFilterAtOnceAndSentSearchesAgain()
    {
        MailEnv env;
        // Makes the environment note the screens that get opened, which the reader check at the
        // end looks up in env.made.
        env.recordScreens();
        env.server->on("GET", kApi + "search", [](const KLocalHttpRequest &) {
            // The rows cover the combinations: 5 is recent with an attachment, 6 is old with one,
            // 7 is recent without one and 8 has an attachment but no date.
            return KScript::json(
                200, "{\"messages\":[" + rowJson(5, "Pedido 4512", true, isoDaysAgo(1)) + "," +
                         rowJson(6, "Pedido antigo", true, isoDaysAgo(30)) + "," +
                         rowJson(7, "Pedido sem anexo", false, isoDaysAgo(2)) + "," +
                         rowJson(8, "Pedido sem data", true, QString()) + "]}");
        });
        velmail::SearchScreen *screen = pushed(env);
        // Without a query the sent chip only changes its flag.
        screen->toggleSent();
        kDrainEvents();
        QCOMPARE(env.to("search").size(), 0);
        QVERIFY(screen->sentOnly());
        screen->toggleSent();

        screen->run(QStringLiteral("Pedido"));
        QVERIFY(kWaitFor([&] { return screen->rows().size() == 4; }));
        screen->toggleAttach();
        // Rows 5, 6 and 8 have attachments; the week filter then leaves row 5 alone.
        QCOMPARE(screen->visibleRows().size(), 3);
        screen->toggleWeek();
        QCOMPARE(screen->visibleRows().size(), 1);
        QCOMPARE(screen->visibleRows().first().uid, 5);
        kDrainEvents();
        // Still the one request from run(): these two chips filter rows that are already loaded.
        QCOMPARE(env.to("search").size(), 1);
        // A chip on: the chip row stands above the results.
        QVERIFY(screen->findChild<QWidget *>("velmail-search-results")
                    ->findChild<QWidget *>("velmail-search-chips"));

        // Sent mail is another folder, so the loaded rows cannot answer this and the same query
        // goes out again with INBOX.Sent.
        screen->toggleSent();
        QVERIFY(kWaitFor([&] { return env.to("search").size() == 2; }));
        QCOMPARE(MailEnv::ownQuery(env.to("search").last()),
                 QStringLiteral("q=Pedido&folder=INBOX.Sent"));
        QVERIFY(kWaitFor([&] { return !screen->loading(); }));

        // A result opens the reader with the shown rows, in the search's scope.
        screen->toggleWeek();
        // The attachment chip is still on, so rows 5, 6 and 8 are back.
        QCOMPARE(screen->visibleRows().size(), 3);
        QListView *list = shown<QListView>(screen, "velmail-search-list").value(0);
        QVERIFY(list);
        const QRect second = list->visualRect(list->model()->index(1, 0));
        // visualRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QVERIFY(kWaitFor([&] { return !env.made.isEmpty(); }));
        const KScreenTestEnv::Made &reader = env.made.last();
        QCOMPARE(reader.className, QStringLiteral("velmail::ReaderScreen"));
        QCOMPARE(kjson::str(kjson::at(reader.values, "folder")), QStringLiteral("INBOX.Sent"));
        // The index counts within the rows handed over: the second shown row has index 1. The
        // reader gets the three filtered rows, not the four loaded ones.
        QCOMPARE(kjson::at(reader.values, "index")->to_number<int>(), 1);
        QCOMPARE(kjson::at(reader.values, "rows")->as_array().size(), 3u);
    }

    void olderAnswersAreDropped()
    {
        KManualClock clock;
        MailEnv env;
        QList<std::shared_ptr<KLocalHttpExchange>> contacts;
        QList<std::shared_ptr<KLocalHttpExchange>> searches;
        env.server->onRaw("GET", kApi + "contacts",
                          [&contacts](std::shared_ptr<KLocalHttpExchange> exchange) {
                              contacts.append(std::move(exchange));
                          });
        env.server->onRaw("GET", kApi + "search",
                          [&searches](std::shared_ptr<KLocalHttpExchange> exchange) {
                              searches.append(std::move(exchange));
                          });
        velmail::SearchScreen *screen = pushed(env);
        QSignalSpy answered(screen, &velmail::SearchScreen::answered);
        QTest::keyClicks(screen->field(), "ro");
        // Moves the clock by exactly the page's own delay, so the test keeps working if that
        // constant changes.
        clock.advance(velmail::SearchScreen::kSuggestDelay);
        QVERIFY(kWaitFor([&] { return contacts.size() == 1; }));
        QTest::keyClicks(screen->field(), "b");
        clock.advance(velmail::SearchScreen::kSuggestDelay);
        QVERIFY(kWaitFor([&] { return contacts.size() == 2; }));
        // The newer request is answered first, so the older answer arrives when there is already
        // something to overwrite.
        contacts.at(1)->respondJson(200, "{\"contacts\":[{\"email\":\"new@x.test\"}]}");
        QVERIFY(kWaitFor([&] { return answered.size() == 1; }));
        contacts.at(0)->respondJson(200, "{\"contacts\":[{\"email\":\"old@x.test\"}]}");
        // The late answer has been handled by now, so the checks below cannot pass merely because
        // it was still on its way.
        QVERIFY(kWaitFor([&] { return answered.size() == 2; }));
        QCOMPARE(screen->contacts().size(), 1);
        QCOMPARE(screen->contacts().first().email, QStringLiteral("new@x.test"));

        screen->run(QStringLiteral("one"));
        // The second search starts while the first is open; both requests reach the server, and
        // the test can answer them in reverse.
        screen->run(QStringLiteral("two"));
        QVERIFY(kWaitFor([&] { return searches.size() == 2; }));
        searches.at(1)->respondJson(200, "{\"messages\":[" + rowJson(2, "two", false, {}) + "]}");
        QVERIFY(kWaitFor([&] { return answered.size() == 3; }));
        // A late failure is dropped like a late success: it neither sets the error nor removes the
        // rows of "two".
        searches.at(0)->respondJson(500, "{\"error\":\"boom\"}");
        QVERIFY(kWaitFor([&] { return answered.size() == 4; }));
        QVERIFY(!screen->error());
        QCOMPARE(screen->rows().size(), 1);
        QCOMPARE(screen->rows().first().subject, QStringLiteral("two"));

        // Closed while a search runs: its answer changes nothing.
        screen->run(QStringLiteral("three"));
        QVERIFY(kWaitFor([&] { return searches.size() == 3; }));
        env.navigator->pop();
        // A depth of 1 means that the search page has left the navigator.
        QVERIFY(kWaitFor([&] { return env.navigator->depth() == 1; }));
        kDrainEvents();
        // The request outlives the page, so its answer arrives when there is no page left to show
        // it.
        searches.at(2)->respondJson(200, "{\"messages\":[]}");
        QVERIFY(kSettle());
    }

    void anAnswerAskedInAnotherLanguageIsDropped()
    {
        MailEnv env;
        QList<std::shared_ptr<KLocalHttpExchange>> searches;
        env.server->onRaw("GET", kApi + "search",
                          [&searches](std::shared_ptr<KLocalHttpExchange> exchange) {
                              searches.append(std::move(exchange));
                          });
        velmail::SearchScreen *screen = pushed(env);
        QSignalSpy answered(screen, &velmail::SearchScreen::answered);
        screen->run(QStringLiteral("one"));
        QVERIFY(kWaitFor([&] { return searches.size() == 1; }));
        // Picks whichever of the two is not the current language, so that the switch is a real
        // change.
        const QString other = S::lang() == u"ja" ? QStringLiteral("pt") : QStringLiteral("ja");
        kAwait(KSession::instance().setLang(other));
        searches.at(0)->respondJson(200, "{\"messages\":[" + rowJson(1, "one", false, {}) + "]}");
        // The answer did arrive and was handled, so the empty list below comes from dropping it
        // and not from checking too early.
        QVERIFY(kWaitFor([&] { return answered.size() == 1; }));
        QVERIFY(kSettle());
        // Rows asked for under the former language are not shown; a new search shows its own.
        QVERIFY(screen->rows().isEmpty());
        QVERIFY(!screen->error());
        screen->run(QStringLiteral("two"));
        QVERIFY(kWaitFor([&] { return searches.size() == 2; }));
        searches.at(1)->respondJson(200, "{\"messages\":[" + rowJson(2, "two", false, {}) + "]}");
        QVERIFY(kWaitFor([&] { return answered.size() == 2; }));
        QCOMPARE(screen->rows().size(), 1);
        QCOMPARE(screen->rows().first().subject, QStringLiteral("two"));
        QVERIFY(!screen->loading());
    }

    void aFailedSearchRetries()
    {
        MailEnv env;
        int calls = 0;
        env.server->on("GET", kApi + "search", [&calls](const KLocalHttpRequest &) {
            // The first call fails and later ones succeed with no messages, so the retry has a
            // different outcome to show.
            return ++calls == 1 ? KScript::json(500, "{\"error\":\"boom\",\"message\":\"Falhou.\"}")
                                : KScript::json(200, "{\"messages\":[]}");
        });
        velmail::SearchScreen *screen = pushed(env);
        screen->run(QStringLiteral("Pedido"));
        QVERIFY(kWaitFor([&] { return !screen->loading(); }));
        auto *pane = screen->findChild<velmail::KError *>("velmail-search-error");
        QVERIFY(pane);
        // A failed search is remembered too, since storing does not wait for the answer.
        QCOMPARE(stored(), QStringList{"Pedido"});
        // The retry repeats the search with the same text and folder, without anything being typed
        // again.
        pane->retryButton()->click();
        QVERIFY(kWaitFor([&] { return calls == 2 && !screen->loading(); }));
        QVERIFY(!screen->error());
        QCOMPARE(MailEnv::ownQuery(env.to("search").last()),
                 QStringLiteral("q=Pedido&folder=INBOX"));
    }

    void signOutForgetsTheRecents()
    {
        MailEnv env;
        KPrefs::instance().setStringList(kKey, {"Pedido"});
        // Signing out has to remove the key itself: contains() would still be true for a list that
        // was merely emptied.
        kAwait(VelmailKit::signOut());
        QVERIFY(!KPrefs::instance().contains(kKey));
    }
};

QTEST_MAIN(TestMailSearch)
#include "tst_mail_search.moc"
