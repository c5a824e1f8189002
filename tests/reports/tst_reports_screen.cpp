/*
 * Drives the reports tab in a test window against a local HTTP server and checks what is laid out,
 * what is asked of the server and what stays selected. A typical test builds a KScreenTestEnv,
 * sets the server's answers, and then calls open(), which returns once the first page is there;
 * answers set later would miss that first load. Answers come through the event loop, so tests wait
 * for a signal or a condition before they look, and drain the events before they check that
 * something did not happen. The reports are painted, not built from widgets, so their parts are
 * reached through the row layout or the accessibility tree.
 */
#include "local_day.h"
#include "manual_clock.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/reader_translation_events.h"
#include "core/workspace.h"
#include "desktop/work_habits.h"
#include "nav/screen_registry.h"
#include "screens/reports/report_center_screen.h"
#include "screens/reports/report_panel.h"
#include "screens/reports/reports_rows.h"
#include "screens/reports/reports_screen.h"
#include "screens/reports/request_tags.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/snack_bar.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

const QString kPagePath = QStringLiteral("/api/mobile/brisel/v1/reports_page.php");

// A page of one folder with the ids given, page `page` of `pages`.
QByteArray pageJson(const QString &folder, const QList<int> &ids, int page = 1, int pages = 1)
{
    QStringList items;
    // arg(id) fills both "%1" places and arg(folder) then takes "%2": id 3 of "sent" gets the
    // subject "sent 3".
    for (int id : ids)
        items.append(QStringLiteral(R"({"id":%1,"subject":"%2 %1"})").arg(id).arg(folder));
    // The items go in with the first arg call, so a "%2" or "%3" inside them would be filled by
    // the calls that follow. The folder counts are fixed and do not follow the ids given.
    return QStringLiteral(R"({"ok":true,"title":"My reports","labels":{"empty":"Nothing"},)"
                          R"("folders":[{"key":"sent","label":"Sent","count":3},)"
                          R"({"key":"closed","label":"Closed","count":1}],)"
                          R"("items":[%1],"page":%2,"total_pages":%3})")
        .arg(items.join(QLatin1Char(',')))
        .arg(page)
        .arg(pages)
        .toUtf8();
}

const QString kRoadmapPath = QStringLiteral("/api/mobile/v1/request_roadmap.php");
// A picture on the workspace's own host.
const QString kPhoto = QStringLiteral("https://acme.brisel.test/photos/%1.png");

// A page holding the reports given as JSON objects.
QByteArray itemsJson(const QStringList &items)
{
    // The items are the sole argument, so percent signs inside them are not filled by a later
    // call.
    return QStringLiteral(
               R"({"ok":true,"title":"My reports","folders":[{"key":"sent","label":"Sent","count":2}],)"
               R"("items":[%1],"page":1,"total_pages":1})")
        .arg(items.join(QLatin1Char(',')))
        .toUtf8();
}

const QString kViewPath = QStringLiteral("/api/mobile/brisel/v1/report_view_page.php");

QByteArray reportsJson(const kjson::Object &object)
{
    return kjson::serialize(kjson::Value(object));
}

// The reports of tests/fixtures/reports/reports_folders.json as the workspace serves them: each
// folder's pages, a search by subject, the request tags, and confirmations, of which report 16's
// is refused; a confirmed report leaves the folders.
void serveReportFolders(KLoopbackServer &server)
{
    // The handlers run long after this function has returned, so they capture the fixture by
    // value.
    const kjson::Object data =
        kFixtureJson(QStringLiteral("reports/reports_folders.json")).as_object();
    // Shared by the handler that confirms and the one that lists, and kept alive by both. This is
    // how a confirmation shows up in the next page that is loaded.
    auto confirmed = std::make_shared<QSet<qint64>>();
    server.on("GET", kPagePath, [data, confirmed](const KLocalHttpRequest &request) {
        QString folder = request.queryValue(QStringLiteral("folder"));
        if (folder.isEmpty())
            folder = QStringLiteral("sent");
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();
        // at() throws for an unknown key, so the fixture needs an entry for every folder a test
        // opens.
        const boost::json::array &pages = data.at(folder.toStdString()).as_array();
        // A missing page reads as 0 and is raised to 1, and one past the end is lowered to the
        // last. The clamp needs at least one page per folder, even if that page is empty.
        const int page =
            std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, int(pages.size()));
        boost::json::array items;
        for (const kjson::Value &item : pages.at(page - 1).as_array()) {
            const kjson::Object &row = item.as_object();
            // Confirmed reports and those without a match are skipped within the page asked for;
            // rows of the next page do not move up to fill the gap.
            if (confirmed->contains(kjson::integer(row, "id")) ||
                (!q.isEmpty() && !kjson::str(row, "subject").contains(q, Qt::CaseInsensitive)))
                continue;
            items.push_back(item);
        }
        // total_pages is the fixture's count and does not shrink with a search or a confirmation.
        const kjson::Object answer{{"ok", true},
                                   {"title", "My reports"},
                                   {"labels", data.at("labels")},
                                   {"folders", data.at("folders")},
                                   {"items", items},
                                   {"page", page},
                                   {"total_pages", pages.size()}};
        return KScript::json(200, reportsJson(answer));
    });
    server.on("GET", kRoadmapPath, [data](const KLocalHttpRequest &request) {
        const kjson::Object &tags = data.at("tags").as_object();
        kjson::Object byId;
        for (const QString &id :
             request.queryValue(QStringLiteral("ids")).split(QLatin1Char(','))) {
            // Ids without a tag are left out of by_id, so the screen also meets reports that the
            // answer does not mention.
            if (const kjson::Value *tag = tags.if_contains(id.trimmed().toStdString()))
                byId[id.trimmed().toStdString()] = *tag;
        }
        return KScript::json(200, reportsJson(kjson::Object{{"ok", true}, {"by_id", byId}}));
    });
    server.on("POST", kViewPath, [confirmed](const KLocalHttpRequest &request) {
        const qint64 id = kjson::integer(kjson::parse(request.body).value_or(kjson::Value()), "id");
        // Answered before the id is recorded, so report 16 stays in its folder and later loads
        // still bring it.
        if (id == 16)
            return KScript::json(400,
                                 R"({"ok":false,"reason":"bad_request","message":"Not yet."})");
        confirmed->insert(id);
        return KScript::json(200, R"({"ok":true})");
    });
}

QList<qint64> shownIds(const ReportsScreen *screen)
{
    // Keeps the order of the list, so comparing with a QList checks the order of the reports as
    // well as their ids.
    QList<qint64> ids;
    for (const kjson::Object &item : screen->items())
        ids.append(kjson::integer(item, "id"));
    return ids;
}

} // namespace

// Tests of the reports tab's screen. The static helpers return null or false instead of asserting,
// since QVERIFY leaves its function without a value and so fits a void function; the test slot
// checks what they return.
class TstReportsScreen : public QObject {
    Q_OBJECT
private:
    // The tab's screen as the shell makes it, shown in the test window.
    static ReportsScreen *open()
    {
        auto *screen =
            qobject_cast<ReportsScreen *>(KScreenRegistry::make(QStringLiteral("ReportsScreen")));
        if (!screen)
            return nullptr;
        // The push runs detached; the wait below, not its end, tells that the screen is ready.
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        // The wait runs the event loop, in which the screen may be deleted; the guard then turns
        // null and is tested before each use.
        QPointer<ReportsScreen> guard(screen);
        if (!kWaitFor([&] { return guard && guard->page().has_value(); }))
            return nullptr;
        return screen;
    }

    static QPushButton *button(ReportsScreen *screen, const QString &name)
    {
        // Null when there is no such button, which tests also use to check that a control is gone.
        return screen->findChild<QPushButton *>(name);
    }

    // Clicks part `part` of report `id` in the painted list.
    static bool clickPart(ReportsScreen *screen, qint64 id, const QString &part)
    {
        // An empty rectangle means that the report or the part is not laid out now; clicking the
        // centre of such a rectangle would hit something else.
        const QRect rect = screen->rows()->partRectOf(id, part);
        if (rect.isEmpty())
            return false;
        // The click goes to the viewport, whose coordinates the rectangle is given in. The result
        // tells that a click was sent, not that something reacted.
        QTest::mouseClick(screen->rows()->viewport(), Qt::LeftButton, {}, rect.center());
        return true;
    }

    // A part of report `id` as laid out now, or null.
    static std::optional<RcPart> part(ReportsScreen *screen, qint64 id, const QString &name)
    {
        ReportsRowsModel *model = screen->rows()->rowsModel();
        const int row = model->indexOf(id);
        if (row < 0)
            return std::nullopt;
        // Laid out for the viewport's present width, so the parts found belong to the size the
        // list has at this moment.
        const RcRowLayout layout = model->layoutOf(row, screen->rows()->viewport()->width());
        const RcPart *found = layout.find(name);
        // find() points into the layout, which ends with this function, so the part is returned as
        // a copy.
        return found ? std::optional<RcPart>(*found) : std::nullopt;
    }

private Q_SLOTS:
    void foldersPagesAndSearch()
    {
        KScreenTestEnv env;
        serveReportFolders(*env.server);
        ReportsScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(shownIds(screen), (QList<qint64>{12, 14, 16, 19}));
        auto *sent = screen->findChild<KTabButton *>(QStringLiteral("reports_folder_sent"));
        QVERIFY(sent && sent->isChosen());
        QVERIFY(!screen->findChild<KTabButton *>(QStringLiteral("reports_folder_awaiting"))
                     ->isChosen());
        // Report 14 was written in Portuguese: its translation shows with the switch.
        QVERIFY(part(screen, 14, QStringLiteral("toggle")));
        QCOMPARE(part(screen, 12, QStringLiteral("cost"))->text, QStringLiteral("US$ 0.03"));
        // The roadmap tracks requests of some of these reports.
        QVERIFY(kWaitFor([&] { return part(screen, 19, QStringLiteral("tag")).has_value(); }));
        QVERIFY(part(screen, 16, QStringLiteral("tag")));
        QVERIFY(!part(screen, 12, QStringLiteral("tag")));

        // Load more appends page 2, the last one.
        QSignalSpy shown(screen, &ReportsScreen::pageShown);
        QTest::mouseClick(button(screen, QStringLiteral("reports-load-more")), Qt::LeftButton);
        // Waits for the next pageShown. The same spy serves the later loads of this test, because
        // wait() looks for a new emission each time.
        QVERIFY(shown.wait());
        QCOMPARE(shownIds(screen), (QList<qint64>{12, 14, 16, 19, 21}));
        QCOMPARE(screen->rows()->rowsModel()->rowCount(), 5);
        QCOMPARE(screen->rows()->rowsModel()->mode(), ReportsRowMode::Card);
        QCOMPARE(screen->query().page, 2);
        // Page 2 of 2 is shown, so the button is gone and the lookup gives null.
        QVERIFY(!button(screen, QStringLiteral("reports-load-more")));

        // The awaiting folder: amber reports with check boxes; a new folder starts at page 1.
        QTest::mouseClick(
            screen->findChild<KTabButton *>(QStringLiteral("reports_folder_awaiting")),
            Qt::LeftButton);
        QVERIFY(shown.wait());
        // Page 2 was open in the folder before; carrying it over would skip the first reports of
        // the new one.
        QCOMPARE(screen->query().page, 1);
        QCOMPARE(shownIds(screen), (QList<qint64>{12, 15, 16}));
        QVERIFY(
            screen->findChild<KTabButton *>(QStringLiteral("reports_folder_awaiting"))->isChosen());
        QVERIFY(part(screen, 15, QStringLiteral("check")));
        // Waiting for me: the amber border and the alert.
        QVERIFY(part(screen, 15, QStringLiteral("alert")));
        // The last word from someone else shows their avatar; my own last word none.
        QCOMPARE(part(screen, 12, QStringLiteral("avatar"))->text, QStringLiteral("Kenji Sato"));
        QVERIFY(!part(screen, 15, QStringLiteral("avatar")));

        // A search with no match shows the page's empty text.
        screen->searchField()->setText(QStringLiteral("no such report"));
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        QVERIFY(shown.wait());
        // The server compares the search with the subjects, so this text leaves an empty page.
        // That is a valid answer and no failure.
        QVERIFY(screen->items().isEmpty());
        auto *empty = screen->findChild<QLabel *>(QStringLiteral("reports-empty"));
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("No reports here."));
    }

    void aThousandPixelWindowShowsTheRailAndTheTable()
    {
        // 1000 pixels is the least width that counts as wide; the end of this test takes one pixel
        // away.
        KScreenTestEnv env(QSize(1000, 900));
        env.server->on("GET", kPagePath,
                       KScript::json(200, kFixture(QStringLiteral("reports/reports_tab.json"))));
        ReportsScreen *screen = open();
        QVERIFY(screen);
        QVERIFY(screen->wide());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("reports_wide")));
        QWidget *rail = screen->findChild<QWidget *>(QStringLiteral("reports-rail"));
        // The rail's folders are push buttons with a checked state; the narrow layout uses tab
        // buttons with isChosen() under the same object names.
        QVERIFY(rail &&
                rail->findChild<QPushButton *>(QStringLiteral("reports_folder_sent"))->isChecked());
        QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("reports_panel")));
        QWidget *table = screen->findChild<QWidget *>(QStringLiteral("reports_table"));
        QVERIFY(table);
        QStringList heads;
        for (QLabel *label : table->findChild<QWidget *>(QStringLiteral("reports_table_head"))
                                 ->findChildren<QLabel *>())
            heads.append(label->text());
        QCOMPARE(heads, (QStringList{QStringLiteral("#"), QStringLiteral("Subject"),
                                     QStringLiteral("Type"), QStringLiteral("Status"),
                                     QStringLiteral("Updated")}));
        // The table surrounds the same kind of rows view that the cards use, and the view's mode
        // tells the two apart.
        QVERIFY(table->isAncestorOf(screen->rows()));
        QCOMPARE(screen->rows()->rowsModel()->mode(), ReportsRowMode::Table);
        // A report waiting for the user is a pale amber row, another one white.
        const QImage painted = screen->rows()->viewport()->grab().toImage();
        // Takes the first report that is not waiting for the user. 0 stands for none found, and
        // the check below stops the test in that case.
        qint64 plain = 0;
        for (const kjson::Object &item : screen->items())
            if (!plain && !kjson::isTrue(kjson::at(item, "can_confirm")))
                plain = kjson::integer(item, "id");
        QVERIFY(plain > 0);
        for (const auto &[id, colour] : {std::pair{qint64(12), QColor(0xFF, 0xFB, 0xEB)},
                                         std::pair{plain, QColor(Qt::white)}}) {
            // An id missing from the list would give an invalid rectangle, which is ruled out
            // before a pixel is read.
            const QRect row = screen->rows()->visualRect(
                screen->rows()->rowsModel()->index(screen->rows()->rowsModel()->indexOf(id)));
            QVERIFY(row.isValid());
            // Sampled at mid-width, close to the row's lower edge. The colour has to match
            // exactly, so anything drawn at this spot in another colour would fail the comparison.
            QCOMPARE(painted.pixelColor(row.center().x(), row.bottom() - 3), colour);
        }

        // One pixel narrower: cards.
        QSignalSpy shown(screen, &ReportsScreen::pageShown);
        env.window->resize(999, 900);
        env.navigator->resize(999, 900);
        QVERIFY(kWaitFor([&] { return !screen->wide(); }));
        QCOMPARE(screen->rows()->rowsModel()->mode(), ReportsRowMode::Card);
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("reports_table")));
        // Changing the layout shows the reports already loaded; no page was shown anew on the way.
        QCOMPARE(shown.size(), 0);
    }

    void bulkConfirmationGoesOneByOneAndKeepsTheRefused()
    {
        KScreenTestEnv env;
        serveReportFolders(*env.server);
        ReportsScreen *screen = open();
        QVERIFY(screen);
        QSignalSpy shown(screen, &ReportsScreen::pageShown);
        screen->setFolder(QStringLiteral("awaiting"));
        QVERIFY(shown.wait());
        // "Select all" takes every confirmable report and, pressed again, gives them back.
        const auto bulkAll = [&] {
            return screen->findChild<QCheckBox *>(QStringLiteral("reports-bulk-all"));
        };
        QVERIFY(bulkAll() && bulkAll()->isEnabled() && !bulkAll()->isChecked());
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("reports-bulk-count"))->text(),
                 QStringLiteral("Select all"));
        // With nothing selected there is nothing to confirm, so the button is off.
        QVERIFY(
            !screen->findChild<QPushButton *>(QStringLiteral("reports-bulk-confirm"))->isEnabled());
        bulkAll()->click();
        QCOMPARE(screen->selected(), (QSet<qint64>{12, 15, 16}));
        QVERIFY(bulkAll()->isChecked());
        bulkAll()->click();
        QVERIFY(screen->selected().isEmpty());
        // Clicked in another order than the list shows them; the selection is a set, so the order
        // does not matter.
        for (qint64 id : {16, 12, 15})
            QVERIFY(clickPart(screen, id, QStringLiteral("check")));
        QCOMPARE(screen->selected().size(), 3);
        auto *count = screen->findChild<QLabel *>(QStringLiteral("reports-bulk-count"));
        QVERIFY(count);
        QCOMPARE(count->text(), QStringLiteral("3 selected"));
        // The box follows the single picks: once the last confirmable report is checked, it is
        // checked too.
        QVERIFY(bulkAll()->isChecked());
        QCOMPARE(screen->findChild<QPushButton *>(QStringLiteral("reports-bulk-confirm"))->text(),
                 QStringLiteral("Confirm solved  (3)"));

        // Set up before the click that starts the confirmation, so that the end of the run cannot
        // be missed.
        QSignalSpy done(screen, &ReportsScreen::bulkDone);
        QTest::mouseClick(button(screen, QStringLiteral("reports-bulk-confirm")), Qt::LeftButton);
        QLabel *question = nullptr;
        // The question comes up through the event loop, so the label is looked up again on each
        // try until it is visible.
        QVERIFY(kWaitFor([&] {
            question = env.window->findChild<QLabel *>(QStringLiteral("reports-bulk-question"));
            return question && question->isVisible();
        }));
        QCOMPARE(question->text(), QStringLiteral("Confirm 3 reports?"));
        QTest::mouseClick(env.window->findChild<QPushButton *>(QStringLiteral("reports-bulk-ok")),
                          Qt::LeftButton);
        QVERIFY(done.wait());

        // 16 is refused: it stays selected, the red bar counts both outcomes.
        QCOMPARE(screen->selected(), (QSet<qint64>{16}));
        // The outcome is told in one bar: two requests answered 200 and one 400 give two lines,
        // and a single failure is enough for the failure tone.
        KSnackBar *bar = KSnackBar::current(screen);
        QVERIFY(bar);
        QCOMPARE(bar->text(), QStringLiteral("2 confirmed\n1 failed"));
        QCOMPARE(bar->tone(), KSnackTone::Failure);
        // The reload after the run ends later than bulkDone, hence the wait. The server no longer
        // lists 12 and 15, so 16 is what remains.
        QVERIFY(kWaitFor([&] { return shownIds(screen) == QList<qint64>{16}; }));
    }

    void cancellingTheQuestionConfirmsNothing()
    {
        KScreenTestEnv env;
        env.server->on("GET", kPagePath,
                       KScript::json(200, pageJson(QStringLiteral("sent"), {1, 2})));
        ReportsScreen *screen = open();
        QVERIFY(screen);
        // Report 2 carries no flag for bulk confirmation; setSelected takes the id all the same,
        // which is enough to bring up the question.
        screen->setSelected(2, true);
        // Started detached because it goes on only after the question is answered, and that answer
        // is the click further down.
        kDetach(screen->confirmSelected(), QStringLiteral("test"));
        QPushButton *cancel = nullptr;
        QVERIFY(kWaitFor([&] {
            cancel = env.window->findChild<QPushButton *>(QStringLiteral("reports-bulk-cancel"));
            return cancel && cancel->isVisible();
        }));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(kWaitFor([&] {
            return !env.window->findChild<QPushButton *>(QStringLiteral("reports-bulk-cancel"));
        }));
        // Gives a request sent by mistake the time to reach the server; without this the empty
        // list below would prove little.
        kDrainEvents();
        QVERIFY(env.server->requestsTo(QStringLiteral("/api/mobile/brisel/v1/report_view_page.php"))
                    .isEmpty());
        // Cancelling leaves the selection as it was, so the user can try again without picking
        // anew.
        QCOMPARE(screen->selected(), (QSet<qint64>{2}));
    }

    void filtersLoadOnlyOnApplyAndClearSendsTheFolderAlone()
    {
        KScreenTestEnv env;
        // The same page is served whatever is asked for; this test looks at the requests and not
        // at the reports.
        env.server->on("GET", kPagePath, KScript::json(200, pageJson(QStringLiteral("sent"), {1})));
        ReportsScreen *screen = open();
        QVERIFY(screen);
        screen->setFolder(QStringLiteral("closed"));
        // The folder's load has to end first, otherwise it could still add a request after the
        // count below is taken.
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        QTest::mouseClick(button(screen, QStringLiteral("reports-filters")), Qt::LeftButton);
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("reports-filter-card")));
        // The later counts are relative to this one, so the loads of opening and of changing the
        // folder do not matter.
        const qsizetype asked = env.server->requestsTo(kPagePath).size();

        screen->setDraftType(QStringLiteral("bug"));
        // false picks the start of the range, as the "from" button shows afterwards; the end stays
        // empty and shows a dash.
        screen->setDraftDate(false, QStringLiteral("2024-03-07"));
        kDrainEvents();
        QCOMPARE(env.server->requestsTo(kPagePath).size(), asked);
        QCOMPARE(button(screen, QStringLiteral("reports-filter-from"))->text(),
                 QStringLiteral("2024/03/07"));
        QCOMPARE(button(screen, QStringLiteral("reports-filter-to"))->text(), QStringLiteral("—"));

        screen->searchField()->setText(QStringLiteral(" press "));
        QTest::mouseClick(button(screen, QStringLiteral("reports-filter-apply")), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return env.server->requestsTo(kPagePath).size() == asked + 1; }));
        // The whole target is compared, so key order counts as well. The search is trimmed, and
        // the unset status and end date are left out instead of being sent empty. ui_lang and
        // tenant do not come from the query itself.
        QCOMPARE(env.server->lastTo(kPagePath)->target,
                 QByteArray("/api/mobile/brisel/v1/"
                            "reports_page.php?folder=closed&q=press&ftype=bug&dfrom=2024-03-07"
                            "&page=1&translation_watch=1&ui_lang=en&tenant=acme"));
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        // Apply closed the card; the picks stay in it.
        QVERIFY(!screen->filtersOpen());
        // Lets pending events run, so that a card still waiting to be deleted is gone before the
        // lookup.
        kDrainEvents();
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("reports-filter-card")));
        QTest::mouseClick(button(screen, QStringLiteral("reports-filters")), Qt::LeftButton);
        QCOMPARE(button(screen, QStringLiteral("reports-filter-from"))->text(),
                 QStringLiteral("2024/03/07"));

        // Clear loads at once, without Apply. It drops the search, the type and the date but stays
        // in the folder "closed".
        QTest::mouseClick(button(screen, QStringLiteral("reports-filter-clear")), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return env.server->requestsTo(kPagePath).size() == asked + 2; }));
        QCOMPARE(
            env.server->lastTo(kPagePath)->target,
            QByteArray(
                "/api/mobile/brisel/v1/reports_page.php?folder=closed&page=1&translation_watch=1"
                "&ui_lang=en&tenant=acme"));
        QVERIFY(screen->searchField()->text().isEmpty());
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        // Unlike Apply, Clear leaves the card open for new picks.
        QVERIFY(screen->filtersOpen());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("reports-filter-card")));
    }

    void theDatePickerKeepsToItsRange()
    {
        KScreenTestEnv env;
        env.server->on("GET", kPagePath, KScript::json(200, pageJson(QStringLiteral("sent"), {1})));
        ReportsScreen *screen = open();
        QVERIFY(screen);
        // true picks the end of the range. The date lies before the first day the calendar allows,
        // so the picker has to move it.
        screen->setDraftDate(true, QStringLiteral("2019-05-01"));
        // Read before the picker opens, so it is not later than the day from which the picker
        // counted its 30 days.
        const QDate since = QDate::currentDate();
        // The picker waits for a choice, so it runs detached while the test looks at the calendar
        // and then makes that choice.
        kDetach(screen->pickDate(true), QStringLiteral("test"));
        QCalendarWidget *calendar = nullptr;
        QVERIFY(kWaitFor([&] {
            calendar =
                env.window->findChild<QCalendarWidget *>(QStringLiteral("reports-date-calendar"));
            return calendar && calendar->isVisible();
        }));
        QCOMPARE(calendar->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(calendar->maximumDate(),
                 kOfToday(since, calendar->maximumDate(),
                          [](const QDate &day) { return day.addDays(30); }));
        // The draft's 2019-05-01 is raised to the first allowed day; the draft itself is not
        // touched by that.
        QCOMPARE(calendar->selectedDate(), QDate(2020, 1, 1));
        // Sends the calendar's own signal instead of a mouse click, so the test needs no pixel
        // position of a day and no change of month.
        Q_EMIT calendar->clicked(QDate(2024, 3, 7));
        QVERIFY(kWaitFor([&] { return screen->draft().to == QStringLiteral("2024-03-07"); }));
        // The pick goes into the draft alone; the query that loads pages takes it over when the
        // filters are applied.
        QVERIFY(screen->query().to.isEmpty());
    }

    void theCenterSwitchEmbedsTheReportCenter()
    {
        KScreenTestEnv env;
        QByteArray page = pageJson(QStringLiteral("sent"), {1});
        // Cuts off the brace that closes the page, so that another member can be added. The text
        // appended next ends in two braces, one for the center and one for the page.
        page.chop(1);
        page += R"(,"center":{"mine_label":"Mine","label":"Report center"}})";
        env.server->on("GET", kPagePath, KScript::json(200, page));
        const QString centerPath = QStringLiteral("/api/mobile/brisel/v1/report_center_page.php");
        env.server->on("GET", centerPath,
                       KScript::json(200, R"({"ok":true,"items":[],"page":1,"total_pages":1})"));
        ReportsScreen *screen = open();
        QVERIFY(screen);
        auto *toggle = screen->findChild<KSegmented *>(QStringLiteral("reports-center-switch"));
        QVERIFY(toggle);
        // Checked before the switch itself; on failure the page's JSON is printed, which tells a
        // broken literal from a broken switch.
        QVERIFY2(screen->page()->center.has_value(), page.constData());
        QVERIFY(toggle->isVisible());
        QCOMPARE(toggle->selected(), QStringLiteral("mine"));
        QVERIFY(toggle->findChild<QWidget *>() != nullptr);
        const qsizetype asked = env.server->requestsTo(kPagePath).size();

        screen->setSide(QStringLiteral("center"));
        auto *center = qobject_cast<ReportCenterScreen *>(screen->center());
        QVERIFY(center && center->isVisible() && center->embedded());
        // The center loads its own page from its own address, apart from the list on the other
        // side.
        QVERIFY(kWaitFor([&] { return center->page().has_value(); }));
        QCOMPARE(
            env.server->lastTo(centerPath)->target,
            QByteArray("/api/mobile/brisel/v1/report_center_page.php?page=1&translation_watch=1"
                       "&ui_lang=en&tenant=acme"));

        center->mine();
        QCOMPARE(screen->side(), QStringLiteral("mine"));
        // Going back hides the center and does not delete it, so the pointer can still be used
        // here.
        QVERIFY(!center->isVisible());
        kDrainEvents();
        // Changing sides twice asked for no reports page: the list on the other side was kept.
        QCOMPARE(env.server->requestsTo(kPagePath).size(), asked);
    }

    void aPageWithoutCenterHasNoSwitch()
    {
        KScreenTestEnv env;
        env.server->on("GET", kPagePath, KScript::json(200, pageJson(QStringLiteral("sent"), {1})));
        ReportsScreen *screen = open();
        QVERIFY(screen);
        // The switch exists even when the page names no center and is merely hidden, so the lookup
        // gives a widget and its visibility is what tells.
        QVERIFY(
            !screen->findChild<KSegmented *>(QStringLiteral("reports-center-switch"))->isVisible());
    }

    void closingThePanelReloadsTheListQuietlyOnce()
    {
        KScreenTestEnv env(QSize(1000, 900));
        serveReportFolders(*env.server);
        env.server->on("GET", QStringLiteral("/api/mobile/brisel/v1/report_panel.php"),
                       KScript::json(200,
                                     R"({"me":7,"counts":{"open":1},"has_more":false,)"
                                     R"("items":[{"id":12,"subject":"Guard panel cracked"}]})"));
        // Answers GET on the path whose POST is already taken by serveReportFolders; the panel
        // reads a report here, and confirmations still go there.
        env.server->on("GET", kViewPath,
                       KScript::json(200, R"({"ok":true,"report":{"id":12,"subject":"Guard )"
                                          R"(panel cracked","status":"awaiting_confirmation",)"
                                          R"("reporter":{"id":7}},"timeline":[]})"));
        ReportsScreen *screen = open();
        QVERIFY(screen);
        QSignalSpy shown(screen, &ReportsScreen::pageShown);
        // seq() counts the loads, so comparing it shows a reload even when the list looks the same
        // afterwards.
        const int loads = screen->loadCycle().seq();
        QTest::mouseClick(button(screen, QStringLiteral("reports_panel")), Qt::LeftButton);
        KReportPanel *panel = nullptr;
        QVERIFY(
            kWaitFor([&] { return (panel = env.window->findChild<KReportPanel *>()) != nullptr; }));
        kDrainEvents();
        // Opening the panel loads nothing in the list behind it; the reload belongs to closing it.
        QCOMPARE(screen->loadCycle().seq(), loads);
        panel->close();
        QVERIFY(shown.wait());
        // Exactly one more: a second reload for the same closing would give loads + 2.
        QCOMPARE(screen->loadCycle().seq(), loads + 1);
        QVERIFY(!screen->showsFailure());

        // A row opens the panel on its report; its check box only selects.
        QVERIFY(kWaitFor([&] { return !env.window->findChild<KReportPanel *>(); }));
        QVERIFY(clickPart(screen, 12, QStringLiteral("check")));
        QCOMPARE(screen->selected(), QSet<qint64>{12});
        // A panel opened by mistake would come up through the event loop, so the events run before
        // the check that there is none.
        kDrainEvents();
        QVERIFY(!env.window->findChild<KReportPanel *>());
        QVERIFY(clickPart(screen, 12, QStringLiteral("subject")));
        QVERIFY(
            kWaitFor([&] { return (panel = env.window->findChild<KReportPanel *>()) != nullptr; }));
        // The panel shows up before its content does, so home() is tested for null on each try.
        QVERIFY(kWaitFor([&] { return panel->home() && panel->home()->detailId() == 12; }));
    }

    void tagsUsageAndPhotosOfTheReports()
    {
        KScreenTestEnv env;
        // Three cases of who answered last: a name with a picture, a name without one, and a
        // picture without a name.
        env.server->on(
            "GET", kPagePath,
            KScript::json(
                200,
                itemsJson({
                    QStringLiteral(
                        R"({"id":1,"subject":"Door","final_name":"Kenji Sato","final_photo":"%1",)"
                        R"("ai_tokens":"4.2k tokens","ai_cost":"US$ 0.03"})")
                        .arg(kPhoto.arg(QStringLiteral("kenji"))),
                    QStringLiteral(
                        R"({"id":2,"subject":"Press","final_name":"Ana","final_photo":"",)"
                        R"("ai_tokens":"","ai_cost":"US$ 0.01"})"),
                    QStringLiteral(
                        R"({"id":3,"subject":"Mine","final_name":"","final_photo":"%1"})")
                        .arg(kPhoto.arg(QStringLiteral("me"))),
                })));
        // by_id holds a tag for report 2 alone, so reports 1 and 3 show what an unmentioned id
        // does.
        env.server->on(
            "GET", kRoadmapPath,
            KScript::json(200,
                          R"({"ok":true,"by_id":{"2":{"id":2,"kind":"FIX","label":"Live"}}})"));
        // The pictures answer 404 because the test needs the requests and not the images.
        env.server->on("GET", QStringLiteral("/photos/kenji.png"), KScript::json(404, "{}"));
        env.server->on("GET", QStringLiteral("/photos/me.png"), KScript::json(404, "{}"));
        ReportsScreen *screen = open();
        QVERIFY(screen);
        QSignalSpy tagged(screen, &ReportsScreen::tagsShown);
        // Checked before the wait: the list is shown without tags first and gains them when their
        // answer arrives.
        QVERIFY(!part(screen, 2, QStringLiteral("tag")));
        QVERIFY(tagged.wait());
        // The page's ids go out together in one request, in the order of the list.
        QCOMPARE(
            env.server->requestsTo(kRoadmapPath).constFirst().queryValue(QStringLiteral("ids")),
            QStringLiteral("1,2,3"));
        QVERIFY(part(screen, 2, QStringLiteral("tag")));
        QVERIFY(!part(screen, 1, QStringLiteral("tag")));

        // Usage chips, each only when sent.
        const QList<std::tuple<qint64, QString, QString>> chips{
            {1, QStringLiteral("tokens"), QStringLiteral("4.2k tokens")},
            {1, QStringLiteral("cost"), QStringLiteral("US$ 0.03")},
            {2, QStringLiteral("tokens"), QString()},
            {2, QStringLiteral("cost"), QStringLiteral("US$ 0.01")},
            {3, QStringLiteral("tokens"), QString()},
            {3, QStringLiteral("cost"), QString()}};
        for (const auto &[id, name, text] : chips) {
            const std::optional<RcPart> chip = part(screen, id, name);
            // A chip that is not there is compared as an empty text, so the entries with QString()
            // stand for "not shown".
            QCOMPARE(chip ? chip->text : QString(), text);
        }
        // The picture of who answered last is fetched; an empty name shows no avatar, so its
        // picture is never asked for; an empty picture keeps the plain avatar.
        QCOMPARE(part(screen, 1, QStringLiteral("avatar"))->photo,
                 kPhoto.arg(QStringLiteral("kenji")));
        QCOMPARE(part(screen, 2, QStringLiteral("avatar"))->photo, QString());
        QVERIFY(!part(screen, 3, QStringLiteral("avatar")));
        // Paints now instead of at the next chance, so the wait for the picture's request does not
        // depend on when the window is drawn.
        screen->rows()->viewport()->repaint();
        QVERIFY(kWaitFor([&] {
            return env.server->requestsTo(QStringLiteral("/photos/kenji.png")).size() == 1;
        }));
        // Lets a wrongly sent picture request arrive before the test checks that there was none.
        kDrainEvents();
        QVERIFY(env.server->requestsTo(QStringLiteral("/photos/me.png")).isEmpty());

        // Tapping the tag shows the request's roadmap, not the report.
        QVERIFY(clickPart(screen, 2, QStringLiteral("tag")));
        QVERIFY(
            kWaitFor([&] { return env.window->findChild<KRequestRoadmapSheet *>() != nullptr; }));
        // The tag lies inside the row, and its click must not count as a click on the row, which
        // would open the panel.
        QVERIFY(!env.window->findChild<KReportPanel *>());
    }

    void translationsArriveAndTheReaderSwitchesToTheOriginal()
    {
        KManualClock clock; // before the environment: its services' timers run on it
        KScreenTestEnv env(QSize(420, 860), {QStringLiteral("core.brisel.test")});
        env.server->on("GET", QStringLiteral("/api/mobile/brisel/v1/translation_events.php"),
                       KScript::json(200, "{\"token\":\"abc\"}"));
        // Kept by the test after the handler has returned, so that the event stream stays open
        // instead of ending with the handler.
        std::shared_ptr<KLocalHttpExchange> stream;
        env.server->onRaw("GET", QStringLiteral("/rt/events"), [&stream](auto exchange) {
            stream = exchange;
            exchange->startStream(200, {{"Content-Type", "text/event-stream"}});
            // A line that starts with a colon is a comment in an event stream: it shows that the
            // connection lives without delivering an event.
            exchange->write(": hi\n\n");
        });
        // Translations are followed on the core workspace.
        KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
        // The same report before and after its translation. Before, the subject is the text as
        // written and the pending flag is set; after, that text moves to subject_original.
        const QString waiting = QStringLiteral(
            R"({"id":4,"subject":"検査記録","excerpt":"記録がない","translation_pending":true})");
        const QString done = QStringLiteral(
            R"({"id":4,"subject":"Check records","subject_original":"検査記録",)"
            R"("excerpt":"No records","excerpt_original":"記録がない","translation_pending":false})");
        const QString other = QStringLiteral(R"({"id":5,"subject":"Door"})");
        int asked = 0;
        env.server->on("GET", kPagePath, [&](const KLocalHttpRequest &) {
            ++asked;
            // The first load brings the waiting form and any later one the finished form, so a
            // changed subject proves that a second answer was used.
            return KScript::json(200, itemsJson({asked == 1 ? waiting : done, other}));
        });
        ReportsScreen *screen = open();
        QVERIFY(screen);
        // One pending report on the page is enough to make the screen watch.
        QVERIFY(screen->watchingTranslations());
        // Nothing differs from the original yet, so there is no switch to offer.
        QVERIFY(!part(screen, 4, QStringLiteral("toggle")));
        // The program is in front (the offscreen window never becomes active by itself).
        KReaderTranslationEvents::instance().setApplicationState(Qt::ApplicationActive);
        QVERIFY(kWaitFor([&] { return KReaderTranslationEvents::instance().connected(); }));
        // The connection catches up: page 1 is asked again, with the list's own query.
        QSignalSpy translated(screen, &ReportsScreen::translationsShown);
        // The reload waits for this delay on the manual clock. Advancing the clock sets it off
        // without real waiting, and the spy is already in place.
        clock.advance(KReaderTranslationEvents::kDebounce);
        QVERIFY(kWaitFor([&] { return asked == 2; }));
        QCOMPARE(env.server->requestsTo(kPagePath).constLast().queryValue(QStringLiteral("page")),
                 QStringLiteral("1"));
        QVERIFY(kWaitFor([&] { return translated.size() == 1; }));
        QCOMPARE(part(screen, 4, QStringLiteral("subject"))->text, QStringLiteral("Check records"));
        QCOMPARE(part(screen, 4, QStringLiteral("excerpt"))->text, QStringLiteral("No records"));
        // No report is pending any longer, so the watch ends by itself.
        QVERIFY(kWaitFor([&] { return !screen->watchingTranslations(); }));
        // The second answer replaces the rows; appending them would give four.
        QCOMPARE(screen->items().size(), 2);

        // The switch shows subject and excerpt as written, and back.
        QVERIFY(!part(screen, 5, QStringLiteral("toggle")));
        QVERIFY(clickPart(screen, 4, QStringLiteral("toggle")));
        QCOMPARE(part(screen, 4, QStringLiteral("subject"))->text, QStringLiteral("検査記録"));
        QCOMPARE(part(screen, 4, QStringLiteral("excerpt"))->text, QStringLiteral("記録がない"));
        // Like the check box and the tag, the switch acts inside the row and does not open the
        // report.
        QVERIFY(!env.window->findChild<KReportPanel *>());
        QVERIFY(clickPart(screen, 4, QStringLiteral("toggle")));
        QCOMPARE(part(screen, 4, QStringLiteral("subject"))->text, QStringLiteral("Check records"));
    }

    void pullingPastTheTopReloadsQuietlyAndTheTabReportsReady()
    {
        KScreenTestEnv env;
        env.server->on("GET", kPagePath,
                       KScript::json(200, pageJson(QStringLiteral("sent"), {1, 2})));
        // The counter belongs to an object that outlives a single test, so only its growth is
        // compared, not its value.
        const int readyBefore = BriselWorkHabits::instance().readyCount();
        ReportsScreen *screen = open();
        QVERIFY(screen);
        QVERIFY(BriselWorkHabits::instance().readyCount() > readyBefore);
        QCOMPARE(BriselWorkHabits::instance().lastReady(), HabitPage::reports);
        auto *scroll = screen->findChild<QScrollArea *>(QStringLiteral("reports-scroll"));
        QVERIFY(scroll);
        // Builds a turn by hand: 120 is one notch upwards and -120 one downwards. It carries no
        // pixel distance and no scroll phase, as with a plain mouse wheel.
        const auto wheel = [&](int delta) {
            QWheelEvent event(QPointF(50, 50), scroll->mapToGlobal(QPointF(50, 50)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QCoreApplication::sendEvent(scroll->viewport(), &event);
        };
        // Two notches at the top are not yet a pull; a turn down in between starts again.
        wheel(120);
        wheel(120);
        wheel(-120);
        wheel(120);
        kDrainEvents();
        // The one request is the load of opening. After two notches up, the turn down starts the
        // count again, so the last notch up counts as 1.
        QCOMPARE(env.server->requestsTo(kPagePath).size(), 1);
        QSignalSpy shown(screen, &ReportsScreen::pageShown);
        // With the notch left over from before, these two make three in a row, which is a pull.
        wheel(120);
        wheel(120);
        QVERIFY(shown.wait());
        QCOMPARE(env.server->requestsTo(kPagePath).size(), 2);
        // The pull asked once and has finished; the list is the same as before and not doubled.
        QVERIFY(!screen->loadCycle().isLoading());
        QCOMPARE(shownIds(screen), (QList<qint64>{1, 2}));
    }

    void partsOfAReportFollowItsKeys_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<bool>("table");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // can_confirm without bulk_confirmable: the report waits for the user but cannot be picked
        // for the bulk run.
        const QByteArray waiting =
            R"({"id":3,"subject":"S","can_confirm":true,"status_label":"Awaiting"})";
        QTest::newRow("waiting, not confirmable here: alert, no check")
            << waiting << false << QStringList{"alert", "status"}
            << QStringList{"check", "avatar", "excerpt"};
        // The check box needs bulk_confirmable and the alert can_confirm. No status_label is sent,
        // so there is no status part either.
        QTest::newRow("confirmable: check")
            << QByteArray(R"({"id":3,"can_confirm":true,"bulk_confirmable":true})") << false
            << QStringList{"check", "alert"} << QStringList{"status"};
        QTest::newRow("table has no alert")
            << waiting << true << QStringList{"status"} << QStringList{"alert", "check"};
        // A name of blanks counts as no name, and without a name the photo alone does not bring up
        // an avatar.
        QTest::newRow("blank name: no avatar")
            << QByteArray(
                   R"({"id":4,"final_name":"  ","final_photo":"x.png","excerpt":"E","origin":"App"})")
            << false << QStringList{"excerpt", "origin"} << QStringList{"avatar", "name", "alert"};
        // The time's part is there even though no updated_at was sent, while an origin that was
        // not sent leaves no part.
        QTest::newRow("table name under the time")
            << QByteArray(R"({"id":4,"final_name":"Kenji","type_label":"Issue"})") << true
            << QStringList{"avatar", "name", "type", "updated"} << QStringList{"origin", "tokens"};
    }

    void partsOfAReportFollowItsKeys()
    {
        QFETCH(QByteArray, report);
        QFETCH(bool, table);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        KScreenTestEnv env;
        const kjson::Object row = kjson::parse(report)->as_object();
        ReportsRowContext context;
        context.awaiting = QStringLiteral("Awaiting your confirmation");
        // The row is laid out directly, at a fixed width of 600, without a list or a loaded page,
        // so the parts depend on the report, the mode and the context alone.
        const RcRowLayout layout =
            reportsLayoutRow(ReportsItem::fromJson(row),
                             table ? ReportsRowMode::Table : ReportsRowMode::Card, 600, context);
        for (const QString &name : present)
            QVERIFY2(layout.find(name), qPrintable(name));
        for (const QString &name : absent)
            QVERIFY2(!layout.find(name), qPrintable(name));
        // The border is checked for cards alone: amber when the report waits for the user, grey
        // otherwise. It follows can_confirm and not bulk_confirmable.
        if (!table)
            QCOMPARE(layout.border, kjson::isTrue(kjson::at(row, "can_confirm"))
                                        ? QColor(0xD9, 0x77, 0x06)
                                        : QColor(0xE2, 0xE8, 0xF0));
    }

    void theLatestFolderWinsAndAFailedReloadKeepsTheList()
    {
        KScreenTestEnv env;
        // Requests are parked here unanswered, so the test decides when and in which order the
        // answers arrive.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        env.server->onRaw("GET", kPagePath, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(std::move(exchange));
        });
        // open() cannot be used here: it waits for the first page, and that page comes when the
        // test itself answers the held request below.
        auto *screen =
            qobject_cast<ReportsScreen *>(KScreenRegistry::make(QStringLiteral("ReportsScreen")));
        QVERIFY(screen);
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        held.takeFirst()->respondJson(200, pageJson(QStringLiteral("sent"), {1, 2, 3}));
        QVERIFY(kWaitFor([&] { return screen->items().size() == 3; }));

        // Two folders asked quickly: the first answer arrives last and is dropped.
        screen->setFolder(QStringLiteral("closed"));
        screen->setFolder(QStringLiteral("sent"));
        // Both requests reach the server, so the screen really has two answers to expect and has
        // to tell them apart.
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        QCOMPARE(
            held.at(0)->request().target,
            QByteArray(
                "/api/mobile/brisel/v1/reports_page.php?folder=closed&page=1&translation_watch=1"
                "&ui_lang=en&tenant=acme"));
        // The later request is answered first and its report 4 is shown; the answer for "closed"
        // follows when it is already out of date.
        held.at(1)->respondJson(200, pageJson(QStringLiteral("sent"), {4}));
        QVERIFY(kWaitFor([&] { return shownIds(screen) == QList<qint64>{4}; }));
        held.at(0)->respondJson(200, pageJson(QStringLiteral("closed"), {9}));
        // Gives the late answer time to arrive. Without this the check below would pass before the
        // screen had seen it.
        kDrainEvents();
        QCOMPARE(shownIds(screen), QList<qint64>{4});
        QCOMPARE(screen->query().folder, QStringLiteral("sent"));
        // Drops the answered requests, so that the next one is again the single entry waited for.
        held.clear();

        // A quiet reload that fails keeps the list and shows nothing.
        screen->refresh();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // The list on screen is still usable, so a refresh that fails neither empties it nor
        // brings up a message.
        held.takeFirst()->respondJson(500, QByteArray(R"({"ok":false})"));
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QCOMPARE(shownIds(screen), QList<qint64>{4});
        QVERIFY(!screen->showsFailure());
        QVERIFY(!KSnackBar::current(screen));
    }

    // The parts of a painted row a click acts on read as controls of their own inside the
    // row's item, with their names and actions: the translation switch, the tag chip, the
    // selection check box.
    void paintedPartsReadAsControlsOfTheirRow()
    {
        KScreenTestEnv env;
        serveReportFolders(*env.server);
        ReportsScreen *screen = open();
        QVERIFY(screen);
        // The tag of report 19 is pressed further down, so it has to be there before the rows are
        // searched for it.
        QVERIFY(kWaitFor([&] { return part(screen, 19, QStringLiteral("tag")).has_value(); }));
        ReportsRowsView *rows = screen->rows();
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(rows);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        // A report's place among the list's children is its row in the model. It is looked up per
        // call, since another folder puts the ids in other rows.
        const auto item = [&](qint64 id) { return list->child(rows->rowsModel()->indexOf(id)); };
        // Finds a control by the name a screen reader would speak; null means that the row has no
        // such control.
        const auto childNamed = [](QAccessibleInterface *row,
                                   const QString &name) -> QAccessibleInterface * {
            for (int i = 0; i < row->childCount(); ++i) {
                if (row->child(i)->text(QAccessible::Name) == name)
                    return row->child(i);
            }
            return nullptr;
        };
        // Acts through the accessibility interface, as assistive technology does, with no mouse
        // position involved.
        const auto press = [](QAccessibleInterface *control) {
            control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        };

        QAccessibleInterface *translated = item(14);
        QCOMPARE(translated->role(), QAccessible::ListItem);
        QVERIFY(!translated->text(QAccessible::Name).isEmpty());
        // The switch is named by the text painted on it, and that text changes with each press, so
        // the old one is kept for the comparison.
        const QString showOriginal = part(screen, 14, QStringLiteral("toggle"))->text;
        QAccessibleInterface *toggle = childNamed(translated, showOriginal);
        QVERIFY(toggle);
        QCOMPARE(toggle->role(), QAccessible::Button);
        const QString before = translated->text(QAccessible::Name);
        press(toggle);
        QVERIFY(part(screen, 14, QStringLiteral("toggle"))->text != showOriginal);
        // The row's own name changes along with the switch, so a listener is told about the text
        // now shown.
        QVERIFY(translated->text(QAccessible::Name) != before);

        QSignalSpy tagOpened(rows, &ReportsRowsView::tagOpened);
        QSignalSpy opened(rows, &ReportsRowsView::opened);
        const KRequestTag *tag = rows->rowsModel()->tagOf(19);
        QVERIFY(tag);
        QAccessibleInterface *chip = childNamed(item(19), rcpaint::tagSpoken(*tag));
        QVERIFY(chip);
        press(chip);
        QCOMPARE(tagOpened.size(), 1);
        QCOMPARE(tagOpened.first().first().toLongLong(), 19);
        // Pressing the tag reports the tag alone; the row around it is not opened as well.
        QCOMPARE(opened.size(), 0);

        // The awaiting folder: report 15 can be selected from its row's check box.
        QSignalSpy shown(screen, &ReportsScreen::pageShown);
        QTest::mouseClick(
            screen->findChild<KTabButton *>(QStringLiteral("reports_folder_awaiting")),
            Qt::LeftButton);
        QVERIFY(shown.wait());
        // The box is named by the report's number, which tells the boxes of several rows apart.
        QAccessibleInterface *check = childNamed(item(15), QStringLiteral("#15"));
        QVERIFY(check);
        QCOMPARE(check->role(), QAccessible::CheckBox);
        QVERIFY(check->state().checkable);
        QVERIFY(!check->state().checked);
        press(check);
        QVERIFY(rows->rowsModel()->selected(15));
        // The same interface object is asked again: its state is read anew and is no copy from
        // before the press.
        QVERIFY(check->state().checked);
        press(item(15));
        // The one signal comes from pressing the row; the press on its check box before had opened
        // nothing.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toLongLong(), 15);
        QVERIFY2(kUnnamedControls(screen).isEmpty(),
                 qPrintable(kUnnamedControls(screen).join(QLatin1Char('\n'))));
    }

    // A screen reader finds a name on every control of the tab it can press, narrow and wide,
    // the painted rows too.
    void everyControlReadsAName_data()
    {
        QTest::addColumn<QSize>("size");
        // One size on each side of the 1000 pixels at which the layout changes, so cards and table
        // are both gone through.
        QTest::newRow("narrow") << QSize(420, 860);
        QTest::newRow("wide") << QSize(1440, 900);
    }
    void everyControlReadsAName()
    {
        QFETCH(QSize, size);
        KScreenTestEnv env(size);
        env.server->on("GET", kPagePath,
                       KScript::json(200, kFixture(QStringLiteral("reports/reports_tab.json"))));
        ReportsScreen *screen = open();
        QVERIFY(screen);
        const QStringList unnamed = kUnnamedControls(screen);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        // An empty list of unnamed controls would also result if no control were found, so this
        // makes sure that there was something to check.
        QVERIFY(!kNamedControls(screen).isEmpty());
    }
};

QTEST_MAIN(TstReportsScreen)
#include "tst_reports_screen.moc"
