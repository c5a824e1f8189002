/*
 * Opens the report center in a navigator against a local HTTP server and checks the requests it
 * sends together with what it shows. A test queues pages with answer(), opens the screen with
 * open(), acts through click() or the screen's own methods, and waits with settled() before it
 * reads lastQuery() or the rows. The request log starts empty in init() and only grows, so the
 * counts include the first load. Layout, colours and date limits are checked by direct calls
 * without a server answer.
 */
#include "local_day.h"
#include "manual_clock.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/reader_translation_events.h"
#include "screens/reports/report_center_rows.h"
#include "screens/reports/report_center_screen.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

const QString kCenterPath = QStringLiteral("/api/mobile/brisel/v1/report_center_page.php");
const QString kDetailPath = QStringLiteral("/api/mobile/brisel/v1/report_view_page.php");
const QString kRoadmapPath = QStringLiteral("/api/mobile/v1/request_roadmap.php");

// A row with just the common members; tests add or change the ones they are about. An empty
// subject becomes "Report" and the id.
kjson::Object rcRow(qint64 id, const QString &subject = {})
{
    kjson::Object row;
    row["id"] = id;
    row["subject"] = kjson::jstr(subject.isEmpty() ? QStringLiteral("Report %1").arg(id) : subject);
    row["type"] = "idea";
    row["type_label"] = "Idea";
    row["status_label"] = "New";
    row["reporter"] = "Ana Lima";
    row["open_age"] = "2 d";
    row["updated_at"] = "03/05";
    return row;
}

// A record's row laid out as the center lays it out.
RcRowLayout rcLayoutOf(const kjson::Object &row, RcRowMode mode, int width,
                       const RcRowContext &context)
{
    return rcLayoutRow(ReportCenterItem::fromJson(row), mode, width, context);
}

// Keeps the order of the entries, which the tests rely on when they choose from a box by index.
kjson::Array rcOptions(std::initializer_list<std::pair<const char *, const char *>> entries)
{
    kjson::Array out;
    for (const auto &[value, label] : entries) {
        kjson::Object option;
        option["value"] = value;
        option["label"] = label;
        out.push_back(option);
    }
    return out;
}

// A page of the center: `count` rows from `firstId`, page `page` of `pages` (0: no paging keys).
kjson::Object rcPage(int page, int pages, int count, qint64 firstId = 1,
                     const char *scope = "dashboard")
{
    kjson::Object answer;
    // A null scope leaves the key out altogether, which is a different case for the screen than a
    // named queue.
    if (scope)
        answer["scope"] = scope;
    answer["title"] = "Report center";
    answer["intro"] = "Every report";
    answer["web_url"] = "https://acme.brisel.test/modules/developer";
    kjson::Object labels;
    // Each label is its own key with "L:" in front. A text on the screen then shows that it came
    // from the server and from which key, and cannot be mistaken for a text built into the
    // program.
    for (const char *key :
         {"new",          "mine",       "search",     "search_placeholder", "filters",
          "apply",        "clear",      "type",       "reporter",           "from",
          "to",           "sort",       "empty",      "queue_clear",        "col_queue",
          "col_type",     "col_status", "col_people", "col_activity",       "awaiting_reporter",
          "human_review", "resolver"})
        labels[key] = kjson::jstr(QStringLiteral("L:") + QLatin1String(key));
    answer["labels"] = labels;
    kjson::Array queues;
    for (const char *key : {"dashboard", "triage", "mine_team"}) {
        kjson::Object queue;
        queue["key"] = key;
        queue["label"] = kjson::jstr(QString::fromLatin1(key).toUpper());
        queue["count"] = 4;
        queue["icon"] = "fa-inbox";
        queues.push_back(queue);
    }
    answer["queues"] = queues;
    kjson::Array origins;
    for (const char *key : {"app", "web", "floor"}) {
        kjson::Object origin;
        origin["key"] = key;
        origin["label"] = key;
        origin["count"] = 2;
        origins.push_back(origin);
    }
    answer["origins"] = origins;
    kjson::Object filters;
    kjson::Object week;
    week["label"] = "Week";
    week["dfrom"] = "2026-03-01";
    week["dto"] = "2026-03-07";
    filters["periods"] = kjson::Array{week};
    filters["types"] = rcOptions({{"", "Every type"}, {"bug", "Bug"}, {"idea", "Idea"}});
    filters["reporters"] = rcOptions({{"", "Everyone"}, {"12", "Bruno"}});
    filters["sorts"] = rcOptions({{"recent", "Newest"}, {"oldest", "Oldest"}});
    answer["filters"] = filters;
    answer["total"] = 57;
    // Zero pages means that both paging keys are absent, not that they are sent as 0.
    if (pages > 0) {
        answer["page"] = page;
        answer["total_pages"] = pages;
    }
    kjson::Array items;
    // The ids run on from firstId, so three rows from 1 and two rows from 4 make up a list without
    // repeats.
    for (int i = 0; i < count; ++i)
        items.push_back(rcRow(firstId + i));
    answer["items"] = items;
    return answer;
}

QByteArray rcJson(const kjson::Object &object)
{
    return kjson::serialize(kjson::Value(object));
}

} // namespace

/// The report center against a loopback workspace server: its requests, queues, origins,
/// search panel, rows, paging and failures.
class TstReportCenter : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // The next answers of the page endpoint; the last one stays.
    QList<std::pair<int, kjson::Object>> m_answers;
    // Holds back one page answer by this many milliseconds. The server handler sets it to 0 after
    // use, so the answers that follow come at once and can overtake the delayed one.
    int m_delayFirst = 0;
    // The body for the tag request. It is read when the request comes in, so a test can replace it
    // after init() and before it opens the screen.
    QByteArray m_roadmap;

    // Adds to the end of the queue. To change course after a page has loaded, clear the list
    // first, since the last answer remains in it and would be served once more.
    void answer(kjson::Object page, int status = 200)
    {
        m_answers.append({status, std::move(page)});
    }

    [[nodiscard]] QList<KLocalHttpRequest> gets() const
    {
        return m_env->server->requestsTo(kCenterPath);
    }
    // Needs at least one request in the log, since constLast() must not be called on an empty
    // list.
    [[nodiscard]] QString lastQuery() const { return KScreenTestEnv::ownQuery(gets().constLast()); }

    // Queue an answer before calling this, because the server handler takes the first entry
    // without checking for an empty list. The result is null when no page arrives, which callers
    // check; a QVERIFY cannot stand here, as it returns without a value. A test about a failing
    // first load has to push the screen itself.
    ReportCenterScreen *open(QSize size = QSize(420, 860), bool embedded = false,
                             std::function<void()> onMine = {})
    {
        m_env->window->resize(size);
        m_env->navigator->resize(size);
        auto *screen = new ReportCenterScreen(embedded, {}, std::move(onMine));
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        if (!kWaitFor([&] { return screen->page().has_value(); }))
            return nullptr;
        return screen;
    }

    // The visible widget of that name (a rebuilt part leaves its old widgets hidden until they
    // are deleted), waiting for it to show; null when none shows.
    template <typename T>
    T *find(QWidget *in, const QString &name) const
    {
        T *found = nullptr;
        // The last visible match wins. A search for something absent runs for the whole wait
        // before it gives null, so checks that a part is missing are slow ones.
        kWaitFor(
            [&] {
                for (T *widget : in->findChildren<T *>(name)) {
                    if (widget->isVisible())
                        found = widget;
                }
                return found != nullptr;
            },
            1000);
        return found;
    }

    void click(QWidget *in, const QString &name) const
    {
        auto *button = find<QAbstractButton>(in, name);
        // The macro returns from this helper only. The failure is recorded, but the calling test
        // goes on with its next line.
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // Waits until the center asked `count` pages in all and applied the last one.
    bool settled(ReportCenterScreen *screen, qsizetype count) const
    {
        // The count alone is reached when the request arrives, before its answer is applied, so
        // the load cycle is asked as well. The count is exact: one request too many and the wait
        // can no longer succeed.
        return kWaitFor([&] { return gets().size() == count && !screen->loadCycle().isLoading(); });
    }

private Q_SLOTS:
    void init()
    {
        // The core workspace's host too: translations are followed there.
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860),
                                                 QStringList{QStringLiteral("core.brisel.test")});
        m_answers.clear();
        m_delayFirst = 0;
        // Serves the queue from the front and keeps the last entry for every later request, so a
        // reload without a new answer gets the same page again. Any status but 200 replaces the
        // queued page with a short error body.
        m_env->server->on("GET", kCenterPath, [this](const KLocalHttpRequest &) {
            const std::pair<int, kjson::Object> next =
                m_answers.size() > 1 ? m_answers.takeFirst() : m_answers.constFirst();
            KScript script =
                KScript::json(next.first, next.first == 200 ? rcJson(next.second)
                                                            : QByteArray("{\"message\":\"down\"}"));
            if (m_delayFirst > 0) {
                script.withDelay(m_delayFirst);
                m_delayFirst = 0;
            }
            return script;
        });
        m_roadmap = "{\"ok\":true,\"by_id\":{}}";
        // The tags come 100 ms late, so the rows can be looked at without them first;
        // tagsArriveWithoutReloadingTheRows() depends on this gap.
        m_env->server->on("GET", kRoadmapPath, [this](const KLocalHttpRequest &) {
            return KScript::json(200, m_roadmap).withDelay(100);
        });
    }
    void cleanup() { m_env.reset(); }

    void routeScopeGoesIntoTheFirstRequest()
    {
        // The answer names no queue, so the two requests show where the scope comes from: the
        // route for the first, the last answer for the second.
        answer(rcPage(1, 1, 2, 1, nullptr));
        kDetach(KNav::instance().open(
                    QStringLiteral("report_center"),
                    KOpenParams{0, {}, {}, kjson::parse("{\"scope\":\"triage\"}")->as_object()}),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return !gets().isEmpty(); }));
        // The scope of the route is used before any page is known.
        QCOMPARE(lastQuery(), QStringLiteral("scope=triage&page=1&translation_watch=1"));
        auto *screen = qobject_cast<ReportCenterScreen *>(KScreen::within(m_env->top()));
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        // The answer had no scope: the next request carries none.
        QCOMPARE(screen->scope(), QString());
        QCOMPARE(screen->barTitle(), QStringLiteral("Report center"));
        screen->loadPage(false, true);
        QVERIFY(settled(screen, 2));
        QCOMPARE(lastQuery(), QStringLiteral("page=1&translation_watch=1"));
    }

    void filtersGoOutInTheServersOrder()
    {
        answer(rcPage(1, 1, 2));
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        // Choosing an origin loads at once and accounts for the second request. The choices in the
        // panel below wait for the apply button.
        screen->setOrigin(QStringLiteral("web"));
        QVERIFY(settled(screen, 2));
        click(screen, QStringLiteral("report-center-filters"));
        QVERIFY(screen->filtersOpen());
        auto *type = find<QComboBox>(screen, QStringLiteral("report-center-type"));
        auto *reporter = find<QComboBox>(screen, QStringLiteral("report-center-reporter"));
        auto *sort = find<QComboBox>(screen, QStringLiteral("report-center-sort"));
        QVERIFY(type && reporter && sort);
        // QComboBox sends activated only for a choice made by the user, not for an index set in
        // code, so the test emits it itself. Index 1 is "Bug", "Bruno" and "Oldest" in the three
        // boxes.
        Q_EMIT type->activated(1);
        Q_EMIT reporter->activated(1);
        Q_EMIT sort->activated(1);
        screen->setDateFrom(QStringLiteral("2026-03-01"));
        screen->setDateTo(QStringLiteral("2026-03-31"));
        screen->searchField()->setText(QStringLiteral("  C++ & co "));
        click(screen, QStringLiteral("report-center-apply"));
        QVERIFY(settled(screen, 3));
        QVERIFY(!screen->filtersOpen());
        // The raw query is compared so that the encoding counts too: the outer blanks are trimmed,
        // each plus becomes %2B, the blank %20 and the ampersand %26. The first ten parameters are
        // the screen's own, which leaves out anything added after them.
        QCOMPARE(QString::fromUtf8(gets().constLast().rawQuery).section(QLatin1Char('&'), 0, 9),
                 QStringLiteral(
                     "scope=dashboard&forigin=web&q=C%2B%2B%20%26%20co&ftype=bug&fuid=12&"
                     "dfrom=2026-03-01&dto=2026-03-31&sort=oldest&page=1&translation_watch=1"));

        // The empty entries mean no filter; a search of blanks sends no text.
        click(screen, QStringLiteral("report-center-filters"));
        // The panel was closed and opened again, so the boxes are looked up anew; the old pointers
        // may belong to widgets already replaced.
        reporter = find<QComboBox>(screen, QStringLiteral("report-center-reporter"));
        sort = find<QComboBox>(screen, QStringLiteral("report-center-sort"));
        Q_EMIT reporter->activated(0);
        // The empty entry is held as "0", and that value is left out of the query. In the same way
        // an empty sort becomes "recent", which is the default and is not sent either.
        QCOMPARE(screen->reporter(), QStringLiteral("0"));
        screen->setSort(QString());
        QCOMPARE(screen->sort(), QStringLiteral("recent"));
        screen->searchField()->setText(QStringLiteral("   "));
        click(screen, QStringLiteral("report-center-search-go"));
        QVERIFY(settled(screen, 4));
        QCOMPARE(lastQuery(),
                 QStringLiteral("scope=dashboard&forigin=web&ftype=bug&dfrom=2026-03-01&"
                                "dto=2026-03-31&page=1&translation_watch=1"));
    }

    void choiceShownWithoutTheCurrentValueKeepsIt()
    {
        answer(rcPage(1, 1, 2));
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        // No entry offers "longest", so the box can only show its first one. Showing "Newest" must
        // not change the stored sort, or a mere redraw of the panel would alter the next request.
        screen->setSort(QStringLiteral("longest"));
        screen->setFiltersOpen(true);
        auto *sort = find<QComboBox>(screen, QStringLiteral("report-center-sort"));
        QCOMPARE(sort->currentIndex(), 0);
        QCOMPARE(sort->currentText(), QStringLiteral("Newest"));
        screen->loadPage();
        QVERIFY(settled(screen, 2));
        QVERIFY(lastQuery().contains(QStringLiteral("sort=longest")));
        sort = find<QComboBox>(screen, QStringLiteral("report-center-sort"));
        QCOMPARE(sort->currentIndex(), 0);
        // activated also comes when the user picks the entry already shown. That is a real choice
        // and replaces "longest" by "recent", which is not sent.
        Q_EMIT sort->activated(0);
        screen->loadPage();
        QVERIFY(settled(screen, 3));
        QVERIFY(!lastQuery().contains(QStringLiteral("sort=")));
    }

    void clearKeepsQueueOriginAndOpenFilters()
    {
        answer(rcPage(1, 1, 2));
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        click(screen, QStringLiteral("report-center-origin-app"));
        QVERIFY(settled(screen, 2));
        // A second tap on the chosen origin keeps it.
        click(screen, QStringLiteral("report-center-origin-app"));
        // The tap does not switch the origin off, but it does load again, hence the third request.
        QVERIFY(settled(screen, 3));
        QCOMPARE(screen->origin(), QStringLiteral("app"));
        auto *tabs = find<KTabStrip>(screen, QStringLiteral("report-center-queue-tabs"));
        QVERIFY(tabs);
        // The screen takes its scope from each answer. If the queue still served a page with the
        // scope dashboard, that answer would undo the change to triage.
        m_answers.clear();
        answer(rcPage(1, 1, 2, 1, "triage"));
        Q_EMIT tabs->changed(QStringLiteral("triage"));
        QVERIFY(settled(screen, 4));
        click(screen, QStringLiteral("report-center-filters"));
        screen->setType(QStringLiteral("bug"));
        screen->setReporter(QStringLiteral("12"));
        screen->setSort(QStringLiteral("oldest"));
        screen->setDateFrom(QStringLiteral("2026-01-01"));
        screen->searchField()->setText(QStringLiteral("guard"));
        click(screen, QStringLiteral("report-center-clear"));
        // Clearing loads by itself, without the apply button.
        QVERIFY(settled(screen, 5));
        QCOMPARE(lastQuery(),
                 QStringLiteral("scope=triage&forigin=app&page=1&translation_watch=1"));
        QCOMPARE(screen->searchText(), QString());
        QVERIFY(screen->filtersOpen());
        QVERIFY(find<QWidget>(screen, QStringLiteral("report-center-fields")));
    }

    void periodChipSetsTheDatesAndLoadsEachTap()
    {
        answer(rcPage(1, 1, 2));
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        screen->setFiltersOpen(true);
        auto *chip = find<KChipButton>(screen, QStringLiteral("report-center-period"));
        // No dates are set yet, so the chip starts unselected; it becomes selected once the dates
        // equal its period.
        QVERIFY(chip && !kStatOf(chip).selected);
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
        QVERIFY(settled(screen, 2));
        QCOMPARE(lastQuery(),
                 QStringLiteral(
                     "scope=dashboard&dfrom=2026-03-01&dto=2026-03-07&page=1&translation_watch=1"));
        // Looked up again after the load, as the panel may have been rebuilt with the new page.
        chip = find<KChipButton>(screen, QStringLiteral("report-center-period"));
        QVERIFY(kStatOf(chip).selected);
        // The field shows the date with slashes, while the request above carries it with hyphens.
        QCOMPARE(
            find<QAbstractButton>(screen, QStringLiteral("report-center-from"))->accessibleName(),
            QStringLiteral("2026/03/01"));
        // Tapping the selected chip sends a request too, and the panel stays open through it.
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
        QVERIFY(settled(screen, 3));
        QVERIFY(screen->filtersOpen());
    }

    void datesAndPickerBounds()
    {
        QCOMPARE(ReportCenterScreen::shownDate(QStringLiteral("2024-03-05")),
                 QStringLiteral("2024/03/05"));
        QCOMPARE(ReportCenterScreen::shownDate(QString()), QStringLiteral("—"));
        const QDateTime now(QDate(2026, 12, 17), QTime(10, 0));
        // The limits are 2020-01-01 and one year after now, here 2027-12-17. An empty or
        // unreadable value opens at today. A date outside is moved to the nearer limit, so
        // 2019-06-30 opens at 2020-01-01 and 2030-01-01 at 2027-12-17.
        const struct {
            const char *value;
            QDate initial;
        } cases[] = {
            {"", QDate(2026, 12, 17)},           {"garbage", QDate(2026, 12, 17)},
            {"2024-03-05", QDate(2024, 3, 5)},   {"2019-06-30", QDate(2020, 1, 1)},
            {"2030-01-01", QDate(2027, 12, 17)},
        };
        for (const auto &c : cases) {
            const ReportCenterScreen::DateBounds bounds =
                ReportCenterScreen::dateBounds(QString::fromLatin1(c.value), now);
            QCOMPARE(bounds.minimum, QDate(2020, 1, 1));
            QCOMPARE(bounds.maximum, QDate(2027, 12, 17));
            QCOMPARE(bounds.initial, c.initial);
        }
    }

    void pickedDateGoesIntoTheField()
    {
        answer(rcPage(1, 1, 2));
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        screen->setFiltersOpen(true);
        auto *field = find<QAbstractButton>(screen, QStringLiteral("report-center-to"));
        QVERIFY(field);
        // The panel has only just opened, so the field may not have its size yet, and a click at
        // the middle of a flat field could miss it.
        QVERIFY(kWaitFor([&] { return field->height() > 20; }));
        // Noted before the picker opens, so that a midnight passing in between does not make the
        // test fail.
        const QDate since = QDate::currentDate();
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        KDatePicker *picker = nullptr;
        QVERIFY(kWaitFor([&] {
            picker = m_env->window->findChild<KDatePicker *>();
            return picker && picker->isVisible();
        }));
        // Key presses go to the focused widget. The window is activated and the focus awaited
        // inside the picker first, otherwise the keys could land in the screen behind it or
        // nowhere.
        m_env->window->activateWindow();
        QVERIFY(kWaitFor([&] {
            return QApplication::focusWidget() && picker->isAncestorOf(QApplication::focusWidget());
        }));
        const QDate opened = picker->current().date;
        QCOMPARE(opened, kOfToday(since, opened));
        // Left moves to the day before and Return accepts it, which is why one day less than the
        // opening date is expected.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return !screen->dateTo().isEmpty(); }));
        QCOMPARE(screen->dateTo(), opened.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
        // Still only the first load: a picked date waits in the field until the filters are
        // applied.
        QCOMPARE(gets().size(), 1);
    }

    void loadMoreAppendsAndRetriesTheSamePage()
    {
        // The first answer calls itself page 2 of 3, yet the button then asks for page 2. The
        // number sent follows the screen's own count, while the answer's numbers decide whether
        // more pages remain.
        answer(rcPage(2, 3, 3, 1));
        answer(rcPage(3, 3, 2, 4), 500);
        answer(rcPage(3, 3, 2, 4));
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        click(screen, QStringLiteral("report-center-more"));
        QVERIFY(settled(screen, 2));
        QCOMPARE(lastQuery(), QStringLiteral("scope=dashboard&page=2&translation_watch=1"));
        // The failed page changes nothing: the three rows stay, no message appears, and the page
        // count does not move on, so the next tap asks for page 2 again. Moving on would skip a
        // page for good.
        QCOMPARE(screen->rows().size(), size_t(3));
        QVERIFY(m_env->snack().isEmpty());
        click(screen, QStringLiteral("report-center-more"));
        QVERIFY(settled(screen, 3));
        QCOMPARE(lastQuery(), QStringLiteral("scope=dashboard&page=2&translation_watch=1"));
        QCOMPARE(screen->rows().size(), size_t(5));
        // The new rows go behind the old ones, so index 3 holds the first row of the later page,
        // with id 4.
        QCOMPARE(kjson::integer(screen->rows()[3], "id"), 4);
        QVERIFY(!find<QWidget>(screen, QStringLiteral("report-center-more")) ||
                !find<QWidget>(screen, QStringLiteral("report-center-more"))->isVisible());
    }

    void moreButtonOnlyWhilePagesRemain_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("shown");
        QTest::newRow("2 of 3") << 2 << 3 << true;
        QTest::newRow("3 of 3") << 3 << 3 << false;
        // Without the paging keys there is nothing to tell of more pages, so the button stays
        // away.
        QTest::newRow("no paging") << 0 << 0 << false;
    }
    void moreButtonOnlyWhilePagesRemain()
    {
        QFETCH(int, page);
        QFETCH(int, pages);
        QFETCH(bool, shown);
        answer(rcPage(page, pages, 2));
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        QCoreApplication::processEvents();
        auto *more = find<QWidget>(screen, QStringLiteral("report-center-more"));
        QCOMPARE(more != nullptr && more->isVisible(), shown);
    }

    void layoutFollowsTheCentersOwnWidth()
    {
        answer(rcPage(1, 1, 3));
        // 979 is the widest narrow layout and 980 the first wide one. Tabs over cards then give
        // way to a side panel beside a table.
        ReportCenterScreen *screen = open(QSize(979, 800));
        QVERIFY(screen);
        QVERIFY(!screen->wide());
        QVERIFY(find<KTabStrip>(screen, QStringLiteral("report-center-queue-tabs")));
        QCOMPARE(screen->rowsView()->rowsModel()->mode(), RcRowMode::Card);
        m_env->window->resize(980, 800);
        m_env->navigator->resize(980, 800);
        QVERIFY(kWaitFor([&] { return screen->wide(); }));
        // The side panel is built or shown after the switch, so its width is awaited and not read
        // at once.
        QVERIFY(kWaitFor([&] {
            auto *side = find<QWidget>(screen, QStringLiteral("report-center-side"));
            return side && side->isVisible() && side->width() == 250;
        }));
        QVERIFY(find<QWidget>(screen, QStringLiteral("report-center-queue-panel")));
        QCOMPARE(screen->rowsView()->rowsModel()->mode(), RcRowMode::Table);
        auto *head = find<RcTableHead>(screen, QStringLiteral("report-center-table-head"));
        QVERIFY(head);
        QCOMPARE(head->headings().constFirst(), QStringLiteral("L:col_queue"));

        // Embedded in a narrower area the center measures its own width.
        auto *host = new QWidget;
        host->resize(1440, 900);
        auto *embedded = new ReportCenterScreen(true, {}, {}, host);
        embedded->setGeometry(0, 0, 900, 900);
        host->show();
        QVERIFY(kWaitFor([&] { return embedded->page().has_value(); }));
        // The host is 1440 wide, but the center inside it has only 900, which is below 980. Going
        // by the window's width would give the wide layout here.
        QVERIFY(!embedded->wide());
        QVERIFY(!find<QWidget>(embedded, QStringLiteral("report-center-app-bar")));
        delete host;
    }

    void rowPartsInTableAndCard()
    {
        QHash<QString, QString> labels{
            {QStringLiteral("awaiting_reporter"), QStringLiteral("waiting")},
            {QStringLiteral("resolver"), QStringLiteral("Resolved by")}};
        RcRowContext context;
        // The context holds only a pointer, so the labels must live as long as the context is
        // used.
        context.labels = &labels;
        kjson::Object bug = rcRow(1);
        bug["type"] = "bug";
        const RcPart *type = nullptr;
        const RcRowLayout table = rcLayoutOf(bug, RcRowMode::Table, 1000, context);
        // find() gives null for a part that the layout leaves out. The assignment inside the check
        // stores the pointer and tests it in one step.
        QVERIFY(type = table.find(QStringLiteral("type")));
        QCOMPARE(type->ink, QColor(0xDC, 0x26, 0x26));
        const RcRowLayout card = rcLayoutOf(bug, RcRowMode::Card, 400, context);
        QVERIFY(type = card.find(QStringLiteral("type")));
        // The card leaves the type's colour unset, and an invalid QColor is how a part says so.
        // The table colours it by type, red for a bug and amber for an idea.
        QVERIFY(!type->ink.isValid());
        QCOMPARE(
            rcLayoutOf(rcRow(2), RcRowMode::Table, 1000, context).find(QStringLiteral("type"))->ink,
            QColor(0xD9, 0x77, 0x06));

        // Waiting for the reporter: amber card, the line under the table's status.
        kjson::Object waiting = rcRow(3);
        waiting["awaiting_reporter"] = true;
        waiting["resolver"] = "Kenji";
        QCOMPARE(rcLayoutOf(waiting, RcRowMode::Card, 400, context).border,
                 QColor(0xD9, 0x77, 0x06));
        // The table spells the waiting out with an arrow and the server's label, where the card
        // shows it by its border.
        QCOMPARE(rcLayoutOf(waiting, RcRowMode::Table, 1000, context)
                     .find(QStringLiteral("awaiting"))
                     ->text,
                 QStringLiteral("→ waiting"));
        QCOMPARE(rcLayoutOf(waiting, RcRowMode::Card, 400, context)
                     .find(QStringLiteral("resolver"))
                     ->text,
                 QStringLiteral("Resolved by: Kenji"));
        // A resolver without waiting: in the table only.
        kjson::Object solved = rcRow(4);
        solved["resolver"] = "Kenji";
        // The resolver is shown in the table regardless of waiting; the card shows it only
        // together with the waiting state.
        QVERIFY(
            rcLayoutOf(solved, RcRowMode::Table, 1000, context).find(QStringLiteral("resolver")));
        QVERIFY(
            !rcLayoutOf(solved, RcRowMode::Card, 400, context).find(QStringLiteral("resolver")));
        QVERIFY(rcLayoutOf(solved, RcRowMode::Card, 400, context).border !=
                QColor(0xD9, 0x77, 0x06));

        // Colours: none or unreadable fall back to slate; a missing target still shows a chip.
        kjson::Object colours = rcRow(5);
        colours["status_color"] = "nonsense";
        const RcRowLayout plain = rcLayoutOf(colours, RcRowMode::Card, 400, context);
        // An unreadable colour and a missing one lead to the same ink, so a bad value from the
        // server never leaves the text without a colour.
        QCOMPARE(plain.find(QStringLiteral("status"))->ink, QColor(0x47, 0x55, 0x69));
        QCOMPARE(
            rcLayoutOf(rcRow(6), RcRowMode::Card, 400, context).find(QStringLiteral("status"))->ink,
            QColor(0x47, 0x55, 0x69));
        // The target chip is present even without a target, only with an empty text. Code that
        // reads it must not take its presence as a sign that there is a target.
        QVERIFY(plain.find(QStringLiteral("target")));
        QCOMPARE(plain.find(QStringLiteral("target"))->text, QString());
        // Empty agent, tokens and trail leave nothing.
        for (const char *name : {"agent", "tokens", "path", "tag", "toggle"})
            QVERIFY2(!plain.find(QLatin1String(name)), name);
        // A tag adds its chip.
        KRequestTag tag;
        tag.id = 5;
        tag.kind = QStringLiteral("FIX");
        context.tag = &tag;
        QVERIFY(rcLayoutOf(rcRow(5), RcRowMode::Card, 400, context).find(QStringLiteral("tag")));
        // The same row is laid out with and without the tag. The tag makes the table row higher,
        // so row heights have to be worked out again when tags arrive.
        QVERIFY(rcLayoutOf(rcRow(5), RcRowMode::Table, 1000, context).height >
                rcLayoutOf(rcRow(5), RcRowMode::Table, 1000, RcRowContext{&labels, nullptr, false})
                    .height);

        // The columns share the width 5 : 2 : 2 : 3 : 2.
        const QList<QRect> columns = rcColumns(1400);
        // The shares add up to 14, so at 1400 one share is 100. QRect::right() is the left edge
        // plus the width minus 1, so a last column that fills the width ends at 1399.
        QCOMPARE(columns.size(), 5);
        QCOMPARE(columns[0].width(), 500);
        QCOMPARE(columns[1].width(), 200);
        QCOMPARE(columns[3].width(), 300);
        QCOMPARE(columns[4].right(), 1399);
    }

    void emptyStateWording()
    {
        answer(rcPage(1, 1, 0));
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        auto text = [&] {
            auto *label = find<QLabel>(screen, QStringLiteral("report-center-empty-text"));
            return label ? label->text() : QString();
        };
        // The dashboard without filters says that the queue is clear. A search text, and further
        // down another queue, each switch to the plain empty wording.
        QVERIFY(kWaitFor([&] { return text() == QStringLiteral("L:queue_clear"); }));
        screen->searchField()->setText(QStringLiteral("x"));
        screen->loadPage();
        QVERIFY(settled(screen, 2));
        QVERIFY(kWaitFor([&] { return text() == QStringLiteral("L:empty"); }));
        screen->searchField()->clear();
        // The next answer has to name triage, or applying it would put the screen back on the
        // dashboard and its wording.
        m_answers.clear();
        answer(rcPage(1, 1, 0, 1, "triage"));
        screen->setScope(QStringLiteral("triage"));
        QVERIFY(settled(screen, 3));
        QVERIFY(kWaitFor([&] { return text() == QStringLiteral("L:empty"); }));
    }

    void headerActionsFollowPermissionAndHost()
    {
        answer(rcPage(1, 1, 1));
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        QList<QString> seen;
        for (KActionButton *button : screen->findChildren<KActionButton *>())
            seen.append(button->action().label);
        // No permission has been granted yet, so the button for a new report is absent, while the
        // one for the user's own reports needs none.
        QVERIFY(!seen.contains(QStringLiteral("L:new")));
        QVERIFY(seen.contains(QStringLiteral("L:mine")));

        // Granted only after the first screen was built; the second screen below is made
        // afterwards and shows the effect.
        kjson::Object granted;
        granted["bug_reports.create"] = true;
        KSession::instance().setPermissions(granted);
        int mine = 0;
        int tabs = 0;
        KNav::instance().setGoToTab(m_env->window.get(), [&](int) { ++tabs; });
        auto *host = new QWidget;
        host->resize(420, 860);
        auto *embedded = new ReportCenterScreen(
            true, {}, [&] { ++mine; }, host);
        embedded->resize(420, 860);
        host->show();
        QVERIFY(kWaitFor([&] { return embedded->page().has_value(); }));
        KActionButton *mineButton = nullptr;
        bool hasNew = false;
        for (KActionButton *button : embedded->findChildren<KActionButton *>()) {
            hasNew = hasNew || button->action().label == QStringLiteral("L:new");
            if (button->action().label == QStringLiteral("L:mine"))
                mineButton = button;
        }
        QVERIFY(hasNew);
        QVERIFY(mineButton);
        // Runs the button's action directly. Embedded with a callback, the center calls that and
        // leaves the tabs alone, so tabs stays 0.
        mineButton->action().onPressed();
        QCOMPARE(mine, 1);
        QCOMPARE(tabs, 0);
        delete host;
        // Standalone, mine selects the reports tab.
        screen->mine();
        QCOMPARE(tabs, 1);
        // The handler captures the local counter by reference, so it has to be taken out before
        // this function returns.
        KNav::instance().releaseGoToTab(m_env->window.get());
    }

    void sentReportReloadsTheCenter()
    {
        answer(rcPage(1, 1, 2));
        kjson::Object granted;
        granted["bug_reports.create"] = true;
        KSession::instance().setPermissions(granted);
        m_env->recordScreens();
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        // Closed without sending: nothing; closed after sending: one silent reload.
        for (const bool sent : {false, true}) {
            screen->compose();
            // The base screen, the center and the composer make a depth of three; two means that
            // the center is on top again.
            QVERIFY(kWaitFor([&] { return m_env->navigator->depth() == 3; }));
            QCOMPARE(m_env->made.constLast().className, QStringLiteral("ReportComposeScreen"));
            // The value given to pop() is what the center receives from the composer: true for a
            // sent report, false for one closed without sending.
            m_env->navigator->pop(sent);
            QVERIFY(kWaitFor([&] { return m_env->navigator->depth() == 2; }));
            if (sent)
                QVERIFY(kWaitFor([&] { return gets().size() == 2; }));
        }
        // The composer closed without a report made no request.
        QVERIFY(settled(screen, 2));
    }

    void rowOpensTheDetailAndReloadsSilentlyOnReturn()
    {
        kjson::Object page = rcPage(1, 1, 14, 1);
        kjson::Array items = page["items"].as_array();
        // The first row gets the id 0 and the second loses its id, the two cases that must not
        // open a detail page.
        items[0].as_object()["id"] = 0;
        items[1].as_object().erase("id");
        page["items"] = items;
        answer(page);
        m_env->server->on("GET", kDetailPath,
                          KScript::json(200, "{\"report\":{\"id\":12,\"subject\":\"Report 12\"}}"));
        ReportCenterScreen *screen = open(QSize(1440, 900));
        QVERIFY(screen);
        RcRowsView *view = screen->rowsView();
        QVERIFY(kWaitFor([&] { return view->isVisible() && view->height() > 0; }));
        // Rows without a positive id open nothing.
        screen->openRow(0);
        screen->openRow(1);
        QCoreApplication::processEvents();
        QCOMPARE(m_env->navigator->depth(), 2);
        // Index 11 holds id 12, since the ids start at 1. The row lies far down, so the list is
        // scrolled to it.
        view->scrollTo(view->model()->index(11, 0));
        const QRect row = view->visualRect(view->model()->index(11, 0));
        auto *scroll = find<QScrollArea>(screen, QStringLiteral("report-center-scroll"));
        // The list sits inside an outer scroll area, so the row must be brought into view there as
        // well, or the click would fall outside the visible part.
        scroll->ensureVisible(0, view->mapTo(scroll->widget(), row.center()).y(), 0, 100);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(row.left() + 400, row.top() + 8));
        QVERIFY(kWaitFor([&] { return !m_env->server->requestsTo(kDetailPath).isEmpty(); }));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kDetailPath).constFirst()),
                 QStringLiteral("id=12&translation_watch=1"));
        QCOMPARE(gets().size(), 1);
        // Set before the pop that starts the reload. The delay leaves time to see that the old
        // rows stay up while the new page is still on its way; without it the check could run
        // after the answer.
        m_delayFirst = 300;
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return gets().size() == 2; }));
        // The shown page stays while the reload runs.
        QVERIFY(screen->rowsView()->isVisible());
        QCOMPARE(screen->rows().size(), size_t(14));
        QVERIFY(settled(screen, 2));
        QCOMPARE(gets().size(), 2);
    }

    void latestLoadWins()
    {
        answer(rcPage(1, 1, 2, 1));
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        m_answers.clear();
        answer(rcPage(1, 1, 3, 100));
        answer(rcPage(1, 1, 4, 200));
        // The first of the two loads is held back, so its three rows arrive after the four rows of
        // the second. A screen that simply applied each answer would end up with the older page.
        m_delayFirst = 400;
        screen->loadPage();
        // The second load starts only when the first request has reached the server. The queue is
        // served in order of arrival, so this makes sure that the delayed answer belongs to the
        // first load.
        QVERIFY(kWaitFor([&] { return gets().size() == 2; }));
        screen->loadPage();
        QVERIFY(kWaitFor([&] { return screen->rows().size() == 4; }));
        // Leaves the late answer time to arrive. Without this wait the checks would pass before
        // the older page had a chance to overwrite the rows.
        QVERIFY(kSettle());
        QCOMPARE(kjson::integer(screen->rows()[0], "id"), 200);
        QCOMPARE(screen->rows().size(), size_t(4));
    }

    void failuresFirstPaneThenSilent()
    {
        answer(rcPage(1, 1, 2), 500);
        answer(rcPage(1, 1, 2));
        m_env->window->resize(420, 860);
        // open() is not used here, because it waits for a page and this load fails.
        auto *screen = new ReportCenterScreen;
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        QVERIFY(!screen->page());
        auto *retry = m_env->window->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QVERIFY(!screen->showsFailure());
        m_answers.clear();
        answer(rcPage(1, 1, 2), 500);
        screen->loadPage();
        // The third request is the failed reload, after the failed first load and the retry. With
        // a page already shown, a failure keeps its rows and brings up neither the error pane nor
        // a message.
        QVERIFY(settled(screen, 3));
        QCOMPARE(screen->rows().size(), size_t(2));
        QVERIFY(!screen->showsFailure());
        QVERIFY(m_env->snack().isEmpty());

        // A list of the wrong kind fails a first load the same way.
        kjson::Object broken = rcPage(1, 1, 2);
        // The status is 200, but queues is a text and not a list. The page is refused as a whole
        // rather than shown without its queues.
        broken["queues"] = "nope";
        m_answers.clear();
        answer(broken);
        auto *second = new ReportCenterScreen;
        kDetach(KNav::instance().push(second), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return second->showsFailure(); }));
        QVERIFY(!second->page());
    }

    void translationsArriveForWaitingRows()
    {
        KManualClock clock; // the translation refresh's debounce runs on it
        m_env->server->on("GET", QStringLiteral("/api/mobile/brisel/v1/translation_events.php"),
                          KScript::json(200, "{\"token\":\"abc\"}"));
        // Keeps hold of the exchange for the whole test, since an event stream is not finished
        // when its handler returns.
        std::shared_ptr<KLocalHttpExchange> stream;
        m_env->server->onRaw("GET", QStringLiteral("/rt/events"), [&stream](auto exchange) {
            stream = exchange;
            exchange->startStream(200, {{"Content-Type", "text/event-stream"}});
            // In an event stream a line that starts with a colon is a comment. It shows that the
            // stream is alive without raising an event.
            exchange->write(": hi\n\n");
        });
        // Translations are followed on the core workspace.
        KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
        kjson::Object first = rcPage(1, 2, 2, 1);
        kjson::Array items = first["items"].as_array();
        items[1].as_object()["subject"] = "検査記録";
        items[1].as_object()["translation_pending"] = true;
        first["items"] = items;
        kjson::Object second = rcPage(2, 2, 2, 3);
        kjson::Object translated = first;
        items[1].as_object()["subject"] = "Check records";
        items[1].as_object()["subject_original"] = "検査記録";
        items[1].as_object()["translation_pending"] = false;
        translated["items"] = items;
        // Served in this order: the first load, the next page, and the refresh that carries the
        // translation.
        answer(first);
        answer(second);
        answer(translated);
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        QVERIFY(screen->watchingTranslations());
        click(screen, QStringLiteral("report-center-more"));
        QVERIFY(kWaitFor([&] { return screen->rows().size() == 4; }));
        // The second page has no waiting row, but the one from page 1 is still pending, so the
        // watching must go on.
        QVERIFY(screen->watchingTranslations());
        // The program is in front (the offscreen window never becomes active by itself).
        KReaderTranslationEvents::instance().setApplicationState(Qt::ApplicationActive);
        QVERIFY(kWaitFor([&] { return KReaderTranslationEvents::instance().connected(); }));
        // The connection catches up: page 1 is asked again and the row takes its translation.
        clock.advance(KReaderTranslationEvents::kDebounce);
        QVERIFY(kWaitFor([&] { return gets().size() == 3; }));
        QCOMPARE(lastQuery(), QStringLiteral("scope=dashboard&page=1&translation_watch=1"));
        QVERIFY(kWaitFor([&] {
            return kjson::str(screen->rows()[1].as_object(), "subject") ==
                   QStringLiteral("Check records");
        }));
        // No row is pending any more, so the screen stops following the events.
        QVERIFY(kWaitFor([&] { return !screen->watchingTranslations(); }));
        RcRowsModel *model = screen->rowsView()->rowsModel();
        RcRowsView *view = screen->rowsView();
        // The toggle appears only with the translated row, once there is an original text to
        // switch to, and it needs a layout before its place can be clicked.
        QVERIFY(kWaitFor([&] { return !view->partRect(1, QStringLiteral("toggle")).isEmpty(); }));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->partRect(1, QStringLiteral("toggle")).center());
        // The click on the toggle is used up by the toggle; it must not open the report as a click
        // elsewhere on the row does.
        QCOMPARE(m_env->navigator->depth(), 2);
        QCOMPARE(model->layoutOf(1, 400).find(QStringLiteral("subject"))->text,
                 QStringLiteral("検査記録"));
        // The choice stays with the row when more rows come.
        model->appendRows(kjson::Array{rcRow(99)});
        QVERIFY(model->showsOriginal(1));
        QVERIFY(!model->showsOriginal(0));
    }

    void tagsArriveWithoutReloadingTheRows()
    {
        m_roadmap =
            "{\"ok\":true,\"by_id\":{\"2\":{\"id\":2,\"kind\":\"FIX\",\"label\":\"Live\"}}}";
        answer(rcPage(1, 1, 3, 1));
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        RcRowsModel *model = screen->rowsView()->rowsModel();
        // Checked at once, while the tag answer is still held back, so the rows are seen without
        // tags first.
        QVERIFY(!model->layoutOf(1, 400).find(QStringLiteral("tag")));
        // The spy has to exist before the signal is sent. The late tag answer leaves time to set
        // it up after the check above.
        QSignalSpy shown(screen, &ReportCenterScreen::tagsShown);
        QVERIFY(shown.wait());
        // The server lists the tag under the report id 2, which is the row at index 1. The row at
        // index 0 has id 1 and stays without one.
        QVERIFY(model->layoutOf(1, 400).find(QStringLiteral("tag")));
        QVERIFY(!model->layoutOf(0, 400).find(QStringLiteral("tag")));
        // The tags go into the rows already there; the page itself is not asked for again.
        QCOMPARE(gets().size(), 1);
        // One request covers all the shown rows, with their ids joined by commas.
        QCOMPARE(
            m_env->server->requestsTo(kRoadmapPath).constFirst().queryValue(QStringLiteral("ids")),
            QStringLiteral("1,2,3"));
    }
};

QTEST_MAIN(TstReportCenter)
#include "tst_report_center.moc"
