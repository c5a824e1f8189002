/*
 * Drives the real quotation history screen against a loopback HTTP server and compares the
 * requests it sends and the widgets it shows. The GET responder set up in init() serves whatever
 * m_body and m_status hold when a request comes, so a test steers the next load by changing those
 * members first. open() pushes a screen and waits for its page; the tests then find widgets by
 * object name, click them and read the recorded requests back through queries() and posts(). Loads
 * are asynchronous, so a click that starts one is followed by a wait on the request count before
 * its effects are compared.
 */
#include "local_day.h"
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/purchasing/quotation_history_screen.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Loads and restores share this path, so queries() and posts() tell them apart by method.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/quotation_history_page.php");

// Returns the object by value, so a test may change counts, suppliers or rights in its own copy
// without touching what another test gets.
kjson::Object historyPage()
{
    return kFixtureJson(QStringLiteral("purchasing/quotation_history.json")).as_object();
}

QByteArray bodyOf(const kjson::Object &page)
{
    return kjson::serialize(kjson::Value(page));
}

/// The text a cell shows: its label's, else its figure's.
QString textOf(QWidget *cell)
{
    // The search is recursive, so a label nested deeper in the cell is found too, and a label wins
    // even if its text is empty.
    if (auto *label = cell->findChild<QLabel *>())
        return label->text();
    // A figure carries its text in its accessible name, such as "¥300"; the first descendant with
    // a non-empty one is taken.
    for (QWidget *child : cell->findChildren<QWidget *>()) {
        if (!child->accessibleName().isEmpty())
            return child->accessibleName();
    }
    return {};
}

} // namespace

/// The quotation history against a loopback server: the query of each view, filter and scope,
/// the cards and the marks of the supplier comparison, where targets lead, and the restore of
/// an archived quotation with each of its answers.
class TstQuotationHistory : public QObject {
    Q_OBJECT
private:
    // Built anew by init() for each test and each data row, so recorded requests start at zero.
    // Pointers to screens and widgets are good for the running test alone.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Read when a request arrives, so a new value takes effect from the next load on and leaves
    // the page already shown as it is.
    QByteArray m_body;
    int m_status = 200;
    // Counts the GETs answered, failed ones included, which lets failedLoads() wait for a load
    // that changes nothing on the screen.
    int m_served = 0;

    // Pushes a screen and gives it back once its page has arrived. QVERIFY cannot be used here,
    // because it returns without a value on failure and this method returns a pointer; the
    // caller's own checks have to show a missing page.
    QuotationHistoryScreen *open(const QString &view = {}, qint64 ticket = 0,
                                 const kjson::Object &page = historyPage())
    {
        // Must come before the push, since the responder sends whatever body is held when the
        // screen asks.
        m_body = bodyOf(page);
        auto *screen = new QuotationHistoryScreen(view, ticket);
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->page().has_value(); });
        return screen;
    }
    // The queries of the loads so far, in the order they are recorded. A load without parameters
    // still adds an empty string, so size() counts loads: a plain open() gives one entry, "".
    QStringList queries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath)) {
            if (r.method == "GET")
                out.append(KScreenTestEnv::ownQuery(r));
        }
        return out;
    }
    // The raw bodies, so a test can compare the exact JSON sent, or take an empty list as the sign
    // that nothing was posted.
    QList<QByteArray> posts() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath)) {
            if (r.method == "POST")
                out.append(kBodyOf(r));
        }
        return out;
    }
    /// The shown widget of that name (content that was replaced may linger until released).
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        // Searches the whole window, so the confirm dialog and the date picker are found as well
        // as screen content. Null means no visible match, and tests wait on that too when a widget
        // has to go.
        for (T *w : m_env->window->findChildren<T *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    // Finds a card by its object name, "qh-group" or "qh-archived", and its "key" property. Look
    // the card up again after a click that may rebuild the content, as an earlier pointer can
    // belong to a replaced card.
    QWidget *card(QuotationHistoryScreen *screen, const char *kind, const QString &key) const
    {
        for (QWidget *w : screen->findChildren<QWidget *>(QString::fromLatin1(kind))) {
            // isVisibleTo() asks about the card within its own screen, so a card still counts
            // while the screen itself is not showing, and one that was hidden on its own does not.
            if (w->property("key").toString() == key && w->isVisibleTo(screen))
                return w;
        }
        return nullptr;
    }
    /// The comparison of a group: rows of cell texts, "*" after a marked one.
    QList<QStringList> comparison(QWidget *group) const
    {
        // The group must already have its comparison grid, as the child is used without a null
        // check. comparisonMarks() gets there by opening the screen with a ticket, which opens the
        // groups.
        QList<QStringList> rows;
        auto *grid = qobject_cast<QGridLayout *>(
            group->findChild<QWidget *>(QStringLiteral("qh-compare"))->layout());
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c) {
                // Positions without a widget are left out, so a row may have fewer texts than the
                // grid has columns, and an index into it counts the widgets found.
                QLayoutItem *item = grid->itemAtPosition(r, c);
                QWidget *cell = item ? item->widget() : nullptr;
                if (!cell)
                    continue;
                // A cell that lacks the "marked" property reads as false and gets no star. A
                // marked cell showing ¥100 becomes "¥100*".
                cells.append(textOf(cell) + (cell->property("marked").toBool() ? "*" : ""));
            }
            rows.append(cells);
        }
        return rows;
    }

private slots:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860));
        m_env->recordScreens();
        m_body = bodyOf(historyPage());
        m_status = 200;
        m_served = 0;
        // One responder answers every load with the page the test holds now.
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &) {
            // Counted before the status is looked at, so failing answers are included.
            ++m_served;
            // Any status but 200 sends a short error object in place of the page. m_body is kept,
            // so setting the status back to 200 serves the same page again.
            return KScript::json(m_status, m_status == 200 ? m_body : "{\"message\":\"down\"}");
        });
    }
    void cleanup() { m_env.reset(); }

    // "archived" is the one view that is sent by name. The requests view, an empty name and the
    // unknown "x" all lead to the requests tab and a query without parameters.
    void views_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("tab");
        QTest::newRow("archived") << "archived"
                                  << "view=archived"
                                  << "archived";
        QTest::newRow("requests") << "requests"
                                  << ""
                                  << "requests";
        QTest::newRow("empty") << ""
                               << ""
                               << "requests";
        QTest::newRow("other") << "x"
                               << ""
                               << "requests";
    }
    void views()
    {
        QFETCH(QString, view);
        QFETCH(QString, query);
        QFETCH(QString, tab);
        QuotationHistoryScreen *screen = open(view);
        // Compares the whole list, so it also proves that opening loads exactly once; an expected
        // "" means one load with no parameters, not no load.
        QCOMPARE(queries(), QStringList{query});
        QVERIFY(find(QStringLiteral("qh-tab-") + tab)->property("current").toBool());
        QVERIFY(!find(QStringLiteral("qh-scope")));
        QCOMPARE(screen
                     ->findChildren<QWidget *>(tab == u"archived" ? QStringLiteral("qh-archived")
                                                                  : QStringLiteral("qh-group"))
                     .size(),
                 tab == u"archived" ? 2 : 3);
    }

    // The counts from 2 to 8 are a running total of loads, the first being the one open() made. A
    // step added in the middle shifts all the later numbers, and an unexpected extra load makes a
    // later wait or comparison fail.
    void filtersWaitForApplyEnterOrAChip()
    {
        QuotationHistoryScreen *screen = open();
        auto *search = find<KSearchField>(QStringLiteral("qh-search"));
        // Typed with spaces around it, while the query below holds q=abc, so the text is trimmed
        // before it is sent.
        QTest::keyClicks(search, QStringLiteral("  abc "));
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(kWaitFor([this] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("q=abc"));

        // A supplier or a date waits; a chip sends them.
        auto *suppliers = find<QComboBox>(QStringLiteral("qh-supplier"));
        // "All" at index 0 plus the three suppliers of the fixture, so index 2 below is the second
        // supplier.
        QCOMPARE(suppliers->count(), 4);
        QCOMPARE(suppliers->itemText(0), QStringLiteral("All"));
        // Emits the signal of a user's pick. setCurrentIndex() would not do, as a QComboBox does
        // not emit activated() for a change made by code.
        emit suppliers->activated(2);
        screen->setDate(true, QDate(2024, 3, 5));
        // Lets pending events run first, so that the unchanged count below is not simply read too
        // early.
        kDrainEvents();
        QCOMPARE(queries().size(), 2);
        QCOMPARE(find<QLabel>(QStringLiteral("qh-date-value"))->text(),
                 QStringLiteral("2024/03/05"));
        // The chip sends its own state along with everything held so far. The exact comparison
        // also fixes the order of the parameters: q, state, supplier, from.
        find<QAbstractButton>(QStringLiteral("qh-chip-waiting"))->click();
        QVERIFY(kWaitFor([this] { return queries().size() == 3; }));
        QCOMPARE(queries().last(),
                 QStringLiteral("q=abc&state=waiting&supplier=Misumi&from=2024-03-05"));

        // A supplier the new list lacks is still sent; the drop-down shows "All".
        kjson::Object narrowed = historyPage();
        // Leaves one supplier for the requests view, so the new drop-down has two entries, "All"
        // and that one.
        narrowed["suppliers"] = kjson::Object{{"requests", kjson::Array{"Yamato"}}};
        m_body = bodyOf(narrowed);
        find<QAbstractButton>(QStringLiteral("qh-apply"))->click();
        QVERIFY(kWaitFor([this] { return queries().size() == 4; }));
        // A second wait is needed: the request is recorded before its answer has rebuilt the
        // drop-down.
        QVERIFY(kWaitFor(
            [this] { return find<QComboBox>(QStringLiteral("qh-supplier"))->count() == 2; }));
        // Index 2 is the third load, the one the chip sent. The filters are the same although the
        // drop-down now stands on "All", because the supplier is held by the screen and not read
        // back from the widget.
        QCOMPARE(queries().last(), queries().at(2));
        QCOMPARE(find<QComboBox>(QStringLiteral("qh-supplier"))->currentIndex(), 0);
        QCOMPARE(screen->supplier(), QStringLiteral("Misumi"));

        // Spaces only send no search; the view switch empties everything.
        search->clear();
        QTest::keyClicks(search, QStringLiteral("   "));
        find<QAbstractButton>(QStringLiteral("qh-apply"))->click();
        QVERIFY(kWaitFor([this] { return queries().size() == 5; }));
        QCOMPARE(queries().last(), QStringLiteral("state=waiting&supplier=Misumi&from=2024-03-05"));
        // This text is never applied, so the switch below has to drop unsent input as well as the
        // filters already in use.
        QTest::keyClicks(search, QStringLiteral("x"));
        find<QAbstractButton>(QStringLiteral("qh-tab-archived"))->click();
        QVERIFY(kWaitFor([this] { return queries().size() == 6; }));
        QCOMPARE(queries().last(), QStringLiteral("view=archived"));
        QCOMPARE(search->text(), QString());
        // The archived view's chips come with its page, after the request was recorded. Without
        // this wait, find() could still return null for the click below.
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("qh-chip-quote")) != nullptr; }));
        // A chip of the archived view sends "kind", where the one of the requests view sent
        // "state".
        find<QAbstractButton>(QStringLiteral("qh-chip-quote"))->click();
        QVERIFY(kWaitFor([this] { return queries().size() == 7; }));
        QCOMPARE(queries().last(), QStringLiteral("view=archived&kind=quote"));
        // Clearing drops the filter but stays in the view, so view=archived is still sent.
        find<QAbstractButton>(QStringLiteral("qh-clear"))->click();
        QVERIFY(kWaitFor([this] { return queries().size() == 8; }));
        QCOMPARE(queries().last(), QStringLiteral("view=archived"));
    }

    void ticketScopeOpensEveryGroup()
    {
        QuotationHistoryScreen *screen = open({}, 42);
        QCOMPARE(queries(), QStringList{QStringLiteral("ticket_id=42")});
        QCOMPARE(find<QLabel>(QStringLiteral("qh-scope-text"))->text(),
                 QStringLiteral("Ticket 42 (42)"));
        for (const char *key : {"one", "two", "three"})
            QVERIFY(card(screen, "qh-group", QString::fromLatin1(key))->property("open").toBool());

        find<QAbstractButton>(QStringLiteral("qh-scope-close"))->click();
        QVERIFY(kWaitFor([this] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QString());
        // The load is recorded before the scope bar goes, hence a wait of its own.
        QVERIFY(kWaitFor([this] { return !find(QStringLiteral("qh-scope")); }));
        // Leaving the scope does not shut what it opened; group two is still open on the unscoped
        // page.
        QVERIFY(card(screen, "qh-group", QStringLiteral("two"))->property("open").toBool());

        // Closing one group closes those that only the scope opened; the archived stay shut.
        card(screen, "qh-group", QStringLiteral("one"))
            ->findChild<QAbstractButton *>(QStringLiteral("qh-compare-toggle"))
            ->click();
        for (const char *key : {"one", "two", "three"})
            QVERIFY(!card(screen, "qh-group", QString::fromLatin1(key))->property("open").toBool());
        // Now that the scope's opening is gone, a toggle acts on its own card: two opens and one
        // stays shut.
        card(screen, "qh-group", QStringLiteral("two"))
            ->findChild<QAbstractButton *>(QStringLiteral("qh-compare-toggle"))
            ->click();
        QVERIFY(card(screen, "qh-group", QStringLiteral("two"))->property("open").toBool());
        QVERIFY(!card(screen, "qh-group", QStringLiteral("one"))->property("open").toBool());

        // Pushed on top of the first screen. card() takes the screen as an argument, so the
        // lookups stay within the right one of the two.
        QuotationHistoryScreen *archived = open(QStringLiteral("archived"), 42);
        QVERIFY(!card(archived, "qh-archived", QStringLiteral("a17"))->property("open").toBool());
        card(archived, "qh-archived", QStringLiteral("a17"))
            ->findChild<QAbstractButton *>(QStringLiteral("qh-answers-toggle"))
            ->click();
        QVERIFY(archived->openCards().contains(QStringLiteral("a17")));
        QVERIFY(card(archived, "qh-archived", QStringLiteral("a17"))->property("open").toBool());
    }

    void comparisonMarks()
    {
        // A ticket is given so that the groups come up open and their grids can be read.
        QuotationHistoryScreen *screen = open({}, 1);
        const QList<QStringList> two = comparison(card(screen, "qh-group", QStringLiteral("two")));
        // Rows 1 to 3 are the items and row 4 is the total, which is why the comparisons start at
        // index 1.
        QCOMPARE(two.size(), 5);
        // Two suppliers with the same lowest price are both marked; the dash of a supplier without
        // a price never counts as lowest.
        QCOMPARE(two.at(1), QStringList({"Plate", "1 pcs", "¥100*", "¥100*", "—"}));
        // 100.01 is a full hundredth above 100.00 and stays unmarked. The model's tests show that
        // 100.004 would still pass as equal to 100 and 100.005 would not.
        QCOMPARE(two.at(2), QStringList({"Tube", "3 m", "¥100.00*", "¥100.01", "—"}));
        // Prices are compared as numbers, so ¥50 and ¥50.00 tie although their texts differ.
        QCOMPARE(two.at(3), QStringList({"Seal", "1 set", "¥50*", "—", "¥50.00*"}));
        // One total is marked, 300 against 310; the supplier in between has none.
        QCOMPARE(two.at(4), QStringList({"qhr_col_total", "", "¥300*", "—", "¥310"}));
        // One request: nothing marked.
        const QList<QStringList> one = comparison(card(screen, "qh-group", QStringLiteral("one")));
        QCOMPARE(one.at(1), QStringList({"Plate", "2 pcs", "¥100"}));
        QCOMPARE(one.at(2).last(), QStringLiteral("¥200"));

        // The best blocks, the counts and the items beyond three.
        QWidget *three = card(screen, "qh-group", QStringLiteral("three"));
        QCOMPARE(three->findChild<QLabel *>(QStringLiteral("qh-best-text"))->text(),
                 QStringLiteral("No answer"));
        // Three of the five items are shown and the label below accounts for the other two. Group
        // two has exactly three, so it has no such label at all, not a "+0 more".
        QCOMPARE(three->findChildren<QWidget *>(QStringLiteral("qh-item")).size(), 3);
        QCOMPARE(three->findChild<QLabel *>(QStringLiteral("qh-more-items"))->text(),
                 QStringLiteral("+2 more"));
        QWidget *twoCard = card(screen, "qh-group", QStringLiteral("two"));
        QVERIFY(!twoCard->findChild<QLabel *>(QStringLiteral("qh-more-items")));
        QCOMPARE(twoCard->findChild<QLabel *>(QStringLiteral("qh-counts"))->text(),
                 QStringLiteral("1 of 3"));
        // The amount is a figure, so it is read through its accessible name. It is the same ¥300
        // that is marked in the total row.
        QCOMPARE(twoCard->findChild<QWidget *>(QStringLiteral("qh-best"))
                     ->findChild<QWidget *>(QStringLiteral("qh-best-amount"))
                     ->accessibleName(),
                 QStringLiteral("¥300"));
        QStringList dates;
        for (QLabel *l : twoCard->findChildren<QLabel *>(QStringLiteral("qh-date")))
            dates.append(l->text());
        QCOMPARE(dates,
                 QStringList({"qhr_first_sent: —", "qhr_last_sent: 2024/03/06", "qhr_sent_by: —"}));
        QStringList tips;
        for (QWidget *chip : twoCard->findChildren<QWidget *>(QStringLiteral("qh-supplier-chip")))
            tips.append(chip->toolTip());
        // The time appears where the value has one, as in the first chip. A state without a known
        // text shows "?", and a missing date a dash.
        QCOMPARE(tips, QStringList({"Sent · 2024/03/06 08:00", "Declined · 2024/03/06", "? · —"}));

        kjson::Object partial = historyPage();
        // This is a copy of the array, so the changed count takes effect once the copy is put back
        // into the page below.
        kjson::Array groups = *kjson::arr(kjson::at(partial, "groups"));
        // One answer is enough to turn the text of group three from "No answer" into "Partial".
        groups[2].as_object()["answered"] = 1;
        partial["groups"] = groups;
        QuotationHistoryScreen *again = open({}, 0, partial);
        QCOMPARE(card(again, "qh-group", QStringLiteral("three"))
                     ->findChild<QLabel *>(QStringLiteral("qh-best-text"))
                     ->text(),
                 QStringLiteral("Partial"));
    }

    void buttonsFollowTheRights()
    {
        QuotationHistoryScreen *screen = open();
        auto *one = card(screen, "qh-group", QStringLiteral("one"))
                        ->findChild<QAbstractButton *>(QStringLiteral("qh-resend"));
        QVERIFY(one->isEnabled());
        QCOMPARE(one->toolTip(), QString());
        auto *two = card(screen, "qh-group", QStringLiteral("two"))
                        ->findChild<QAbstractButton *>(QStringLiteral("qh-resend"));
        QVERIFY(!two->isEnabled());
        // A disabled button gives its reason as the tooltip, while the enabled one above has an
        // empty tooltip.
        QCOMPARE(two->toolTip(), QStringLiteral("Gone"));
        auto *three = card(screen, "qh-group", QStringLiteral("three"))
                          ->findChild<QAbstractButton *>(QStringLiteral("qh-resend"));
        QVERIFY(!three->isEnabled());
        QCOMPARE(three->toolTip(), QStringLiteral("Stock"));
        QCOMPARE(card(screen, "qh-group", QStringLiteral("three"))
                     ->findChild<QAbstractButton *>(QStringLiteral("qh-open"))
                     ->text(),
                 QStringLiteral("qhr_open_stock"));

        kjson::Object readOnly = historyPage();
        // The flag comes as text here, so "0" has to be read as false although the string is not
        // empty.
        readOnly["can_edit"] = "0";
        QuotationHistoryScreen *viewer = open(QStringLiteral("archived"), 0, readOnly);
        // Without the right to edit, the restore button is not built at all, rather than shown
        // disabled.
        QVERIFY(!viewer->findChild<QWidget *>(QStringLiteral("qh-restore")));
        QWidget *a17 = card(viewer, "qh-archived", QStringLiteral("a17"));
        // Four suppliers are shown and "+2" stands for the rest, which agrees with the "6 sent"
        // below.
        QCOMPARE(a17->findChildren<QWidget *>(QStringLiteral("qh-archived-supplier")).size(), 4);
        QCOMPARE(a17->findChild<QLabel *>(QStringLiteral("qh-archived-more"))->text(),
                 QStringLiteral("+2"));
        QCOMPARE(a17->findChild<QLabel *>(QStringLiteral("qh-requests-n"))->text(),
                 QStringLiteral("6 sent"));
        QCOMPARE(a17->findChild<QAbstractButton *>(QStringLiteral("qh-answers-toggle"))
                     ->accessibleName(),
                 QStringLiteral("3 answers, 1 requests"));
        // The edge case: four suppliers fit exactly, so there is no "+" label. With no answers and
        // no requests, the toggle and the count are left out too.
        QWidget *a18 = card(viewer, "qh-archived", QStringLiteral("a18"));
        QCOMPARE(a18->findChildren<QWidget *>(QStringLiteral("qh-archived-supplier")).size(), 4);
        QVERIFY(!a18->findChild<QWidget *>(QStringLiteral("qh-archived-more")));
        QVERIFY(!a18->findChild<QWidget *>(QStringLiteral("qh-answers-toggle")));
        QVERIFY(!a18->findChild<QWidget *>(QStringLiteral("qh-requests-n")));

        a17->findChild<QAbstractButton *>(QStringLiteral("qh-answers-toggle"))->click();
        QStringList cells;
        for (QLabel *l : card(viewer, "qh-archived", QStringLiteral("a17"))
                             ->findChildren<QLabel *>(QStringLiteral("qh-answer-cell")))
            cells.append(l->text());
        // mid(4) skips the first row of four cells. The other sixteen make four rows: the three
        // answers, from the lowest price to the highest, then the one request, as the toggle's
        // name announced.
        QCOMPARE(cells.mid(4),
                 QStringList({"C", "¥86,400", "2025/01/14", "2025/01/28", "A", "¥91,200.50",
                              "2025/01/15", "10 gyq_days", "B", "¥94,000", "—", "—", "✉ D", "—",
                              "2025/01/10", "Sent"}));
    }

    void targetsOpenNativelyOrInTheBrowser()
    {
        // Has to exist before the resend click, as the address opened then is read from it.
        KUrlRecorder urls;
        QuotationHistoryScreen *screen = open();
        find<QAbstractButton>(QStringLiteral("qh-back"))->click();
        // The screen pushed by open() is not in this list, so the first entry is the one the back
        // button led to.
        QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("QuotationsScreen"));
        // Returns to the history screen, so that its cards can be used for the next target.
        m_env->navigator->pop();
        card(screen, "qh-group", QStringLiteral("two"))
            ->findChild<QAbstractButton *>(QStringLiteral("qh-open"))
            ->click();
        QVERIFY(kWaitFor([this] { return m_env->made.size() == 2; }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("QuotationsScreen"));
        m_env->navigator->pop();
        card(screen, "qh-group", QStringLiteral("one"))
            ->findChild<QAbstractButton *>(QStringLiteral("qh-resend"))
            ->click();
        QVERIFY(kWaitFor([&urls] { return !urls.urls.isEmpty(); }));
        QCOMPARE(
            urls.urls.last(),
            QUrl(QStringLiteral("https://acme.brisel.test/modules/projetos/quotation_requests")));
    }

    // The text depends on the view and on its count "all": 0 means there is nothing to show at
    // all, while a higher count with an empty list means that the filters hide it.
    void emptyStates_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("all");
        QTest::addColumn<QString>("text");
        QTest::newRow("requests none") << "" << 0 << "Nothing sent";
        QTest::newRow("requests filtered") << "" << 3 << "No match";
        QTest::newRow("archived none") << "archived" << 0 << "Nothing archived";
        QTest::newRow("archived filtered") << "archived" << 2 << "No archived match";
    }
    void emptyStates()
    {
        QFETCH(QString, view);
        QFETCH(int, all);
        QFETCH(QString, text);
        kjson::Object page = historyPage();
        page["groups"] = kjson::Array();
        // A value of the wrong type has to count as an empty list, just like the empty array
        // above.
        page["archived"] = "not a list";
        kjson::Object counts = kjson::object(page, "counts");
        // Both views get the same count, whichever one the row opens. The objects are copies, so
        // each level is written back into its parent.
        for (const char *v : {"requests", "archived"}) {
            kjson::Object c = kjson::object(counts, v);
            c["all"] = all;
            counts[v] = c;
        }
        page["counts"] = counts;
        open(view, 0, page);
        QCOMPARE(find<QLabel>(QStringLiteral("qh-empty-text"))->text(), text);
    }

    void failedLoads()
    {
        m_status = 500;
        // Pushed by hand, because open() would wait for a page that cannot come here.
        auto *screen = new QuotationHistoryScreen;
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
        QStringList titles;
        for (QLabel *l : screen->findChild<KAppBar *>()->findChildren<QLabel *>())
            titles.append(l->text());
        // The app bar keeps its title when the first load has failed.
        QVERIFY(titles.contains(S::t(QStringLiteral("mod_quotation_history"))));
        m_status = 200;
        screen->reload();
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        QVERIFY(!screen->showsFailure());
        m_status = 500;
        screen->reload();
        // The third answer: one failed, one good, one failed.
        QVERIFY(kWaitFor([this] { return m_served == 3; }));
        // The responder counts before the screen has handled the answer, so the screen needs time
        // to react. A failed reload must then leave the loaded groups in place, with neither the
        // failure view nor a snack.
        QVERIFY(kSettle());
        QVERIFY(!screen->showsFailure());
        QVERIFY(find(QStringLiteral("qh-group")));
        QCOMPARE(m_env->snack(), QString());
    }

    // "gets" is the number of loads by the end: 2 when the restore worked and the page was fetched
    // again, 1 when it was not. An "ok" answer with a count of 0 is treated as not restored and
    // its own message is not shown; a refusal puts the server's message on a second line.
    void restore_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("green");
        QTest::addColumn<int>("gets");
        QTest::newRow("restored") << 200
                                  << QByteArray(
                                         "{\"ok\":true,\"count\":1,\"message\":\"Restaurado\"}")
                                  << "Restaurado" << true << 2;
        QTest::newRow("already") << 200 << QByteArray("{\"ok\":true,\"count\":0,\"message\":\"x\"}")
                                 << "Not restored" << false << 1;
        QTest::newRow("refused") << 500 << QByteArray("{\"message\":\"boom\"}")
                                 << "Not restored\nboom" << false << 1;
    }
    void restore()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        QFETCH(bool, green);
        QFETCH(int, gets);
        m_env->server->on("POST", kPath, KScript::json(status, answer));
        QuotationHistoryScreen *screen = open(QStringLiteral("archived"));
        card(screen, "qh-archived", QStringLiteral("a17"))
            ->findChild<QAbstractButton *>(QStringLiteral("qh-restore"))
            ->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("confirm-ok")) != nullptr; }));
        QCOMPARE(find<QLabel>(QStringLiteral("confirm-message"))->text(),
                 QStringLiteral("Restore it?\n\nOS-9 Pump"));
        QCOMPARE(find<QLabel>(QStringLiteral("confirm-title"))->text(), QStringLiteral("Restore"));
        QCOMPARE(find<QPushButton>(QStringLiteral("confirm-ok"))->text(),
                 QStringLiteral("Restore"));
        find<QPushButton>(QStringLiteral("confirm-ok"))->click();
        QVERIFY(kWaitFor([this] { return !posts().isEmpty(); }));
        QVERIFY(kWaitFor([this, &snack] { return m_env->snack() == snack; }));
        QCOMPARE(m_env->snackColour(), green ? KTone::kGreen600 : KTone::kRed700);
        // Settles before counting, so that a late reload or a second post would be included.
        QVERIFY(kSettle());
        // Exactly one post, with the id as a number in a list although a single card was restored.
        QCOMPARE(posts(), QList<QByteArray>{"{\"action\":\"restore\",\"part_ids\":[17]}"});
        QCOMPARE(queries().size(), gets);
        QVERIFY(!screen->busy());
        QVERIFY(!find(QStringLiteral("qh-busy")));
        // The responder still serves the same page, so card a17 is there even after a successful
        // restore and shows that its button is usable again.
        QVERIFY(card(screen, "qh-archived", QStringLiteral("a17"))
                    ->findChild<QAbstractButton *>(QStringLiteral("qh-restore"))
                    ->isEnabled());
    }

    void datePickerOpensOnTheHeldDate()
    {
        QuotationHistoryScreen *screen = open();
        // Taken before the picker opens. The picker's own idea of today is read later and may
        // differ if midnight falls in between, so both dates go to kOfToday().
        const QDate since = QDate::currentDate();
        // True stands for the "from" date and false for the "to" date, as in setDate().
        kDetach(screen->pickDate(true), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return find<KDatePicker>(QStringLiteral("qh-date-picker")); }));
        KDatePicker *picker = find<KDatePicker>(QStringLiteral("qh-date-picker"));
        QCOMPARE(picker->options().initial, kOfToday(since, picker->options().initial));
        QCOMPARE(picker->options().minimum, QDate(2020, 1, 1));
        QCOMPARE(picker->options().maximum, QDate(2100, 1, 1));
        // Cancelling leaves the date empty; today was merely where the picker started.
        picker->cancel();
        QVERIFY(kWaitFor([this] { return !find<KDatePicker>(QStringLiteral("qh-date-picker")); }));
        QCOMPARE(screen->fromDate(), QString());
        screen->setDate(false, QDate(2024, 3, 5));
        kDetach(screen->pickDate(false), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return find<KDatePicker>(QStringLiteral("qh-date-picker")); }));
        picker = find<KDatePicker>(QStringLiteral("qh-date-picker"));
        QCOMPARE(picker->options().initial, QDate(2024, 3, 5));
        // Accepting without a change gives back the held date, in the dashed form the query uses.
        picker->accept();
        QVERIFY(kWaitFor([this] { return !find<KDatePicker>(QStringLiteral("qh-date-picker")); }));
        QCOMPARE(screen->toDate(), QStringLiteral("2024-03-05"));
        kDrainEvents();
        // Neither setting nor picking a date loads anything; the one query is that of opening.
        QCOMPARE(queries().size(), 1);
    }

    void closedDuringARestore()
    {
        // The delay keeps the answer outstanding long enough for the screen to be closed first.
        m_env->server->on("POST", kPath,
                          KScript::json(200, "{\"ok\":true,\"count\":1,\"message\":\"Restaurado\"}")
                              .withDelay(300));
        QuotationHistoryScreen *screen = open(QStringLiteral("archived"));
        card(screen, "qh-archived", QStringLiteral("a17"))
            ->findChild<QAbstractButton *>(QStringLiteral("qh-restore"))
            ->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("confirm-ok")) != nullptr; }));
        find<QPushButton>(QStringLiteral("confirm-ok"))->click();
        QVERIFY(kWaitFor(
            [this] { return !m_env->server->requestsTo(kPath).isEmpty() && !posts().isEmpty(); }));
        QVERIFY(screen->busy());
        // The screen may be gone after this, so the checks below read the environment and not the
        // screen pointer.
        m_env->navigator->pop();
        QVERIFY(kSettle());
        // Even a successful answer shows no snack and starts no second load once its screen has
        // been closed.
        QCOMPARE(m_env->snack(), QString());
        QCOMPARE(queries().size(), 1);
    }

    void restoreCancelled()
    {
        QuotationHistoryScreen *screen = open(QStringLiteral("archived"));
        card(screen, "qh-archived", QStringLiteral("a17"))
            ->findChild<QAbstractButton *>(QStringLiteral("qh-restore"))
            ->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("confirm-cancel")) != nullptr; }));
        find<QPushButton>(QStringLiteral("confirm-cancel"))->click();
        // Gives a post time to arrive, so the empty list below means that none was sent.
        QVERIFY(kSettle());
        QVERIFY(posts().isEmpty());
        QVERIFY(!screen->busy());
    }
};

// Runs the private slots as tests, with init(), cleanup() and the _data slots in their special
// roles. The .moc include below is needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstQuotationHistory)
#include "tst_quotation_history.moc"
