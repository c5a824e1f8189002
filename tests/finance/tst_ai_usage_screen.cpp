/*
 * Drives the real screen in a test window while a local server answers from fixtures, then checks
 * both the requests the server received and the widgets that are visible. `init` builds a new
 * environment before each test and `cleanup` takes it down after, so tests can change the answers
 * freely. The handler serializes `m_ai` or `m_departments` at the moment it answers, so a change
 * takes effect with the next load. Most tests open the screen through `shown()`, act on it, and
 * wait with `kWaitFor` before comparing, because loads finish in the event loop.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/media_cache.h"
#include "screens/finance/ai_usage_screen.h"
#include "screens/finance/dashboard_common.h"
#include "screens/finance/model/ai_usage_page.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/load_cycle.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <vector>

namespace fin = area::finance;

namespace {

// Both reports come from this one path and differ only in the `report` query value, which is why
// `reports()` reads that value.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/dadi_dashboards.php");
const QString kMediaPath = QStringLiteral("/api/mobile/brisel/v1/media.php");

kjson::Object fixture(const QString &name)
{
    // Returned by value, so a test can erase or replace members without touching the fixture for
    // the next one.
    return kFixtureJson(QStringLiteral("finance/") + name).as_object();
}

QByteArray png()
{
    // A new QImage holds undefined pixels until it is filled. The buffer must be open for writing
    // before the image is saved into it.
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

/// The AI usage screen against a loopback server: which reports it asks for and when (the
/// departments answer only for its tab, again after a reload, nothing while a load runs), the
/// figures without labels, the people ranking (search, sorts, avatars and their photos), the
/// person summary, the daily labels and the departments tab with and without a rate.
class TstAiUsageScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // While true, the report handler stores requests in `m_held` instead of answering them, which
    // keeps the screen loading for as long as a test needs.
    bool m_hold = false;
    // Requests waiting for an answer. A test answers one through `front()` and then clears the
    // list, and `cleanup` answers whatever is left.
    std::vector<std::shared_ptr<KLocalHttpExchange>> m_held;
    // The body of the next main report. Change it before `shown()` to affect the first load, or
    // follow the change with a refresh.
    kjson::Object m_ai;
    kjson::Object m_departments;
    // The status of the departments answer alone; the main report is answered with 200 whatever
    // this says.
    int m_departmentsStatus = 200;

    QStringList reports() const
    {
        // Lists the report names in the order the server received them since `init`, held requests
        // included. The list only grows during a test, so the tests check its size or its tail.
        QStringList out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath))
            out.append(r.queryValue(QStringLiteral("report")));
        return out;
    }
    fin::AiUsageScreen *shown()
    {
        // Opening is started without waiting for it here; the window is then polled until the
        // screen appears in it.
        kDetach(KNav::instance().open(QStringLiteral("ai_usage")), QStringLiteral("test"));
        fin::AiUsageScreen *screen = nullptr;
        kWaitFor([this, &screen] {
            screen = m_env->window->findChild<fin::AiUsageScreen *>();
            return screen != nullptr;
        });
        // Waits for the first page too, so callers start from a loaded screen. If no screen
        // appeared the result is null, hence the QVERIFY that follows each call.
        if (screen)
            kWaitFor([screen] { return !screen->loadCycle().isLoading() && screen->page(); });
        return screen;
    }
    static bool idle(fin::AiUsageScreen *screen)
    {
        // Looks at both cycles, since the departments load has one of its own. Being idle says
        // nothing about the outcome, so tests that need the departments also check
        // `departments()`.
        return !screen->loadCycle().isLoading() && !screen->departmentsCycle().isLoading();
    }
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        // Hidden widgets of the same name are passed over, such as those of a tab that is not
        // showing. A null result therefore means "not visible now", not "does not exist".
        for (T *w : m_env->window->findChildren<T *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    template <typename T = QWidget>
    QList<T *> visible(const QString &name) const
    {
        // Keeps the order of `findChildren`, which the ranking checks read as the order of the
        // rows.
        QList<T *> out;
        for (T *w : m_env->window->findChildren<T *>(name)) {
            if (w->isVisible())
                out.append(w);
        }
        return out;
    }
    QStringList people() const
    {
        // Reads the names from the rows on show, so it follows the search and the sort as the user
        // sees them.
        QStringList out;
        for (QWidget *row : visible(QStringLiteral("ai-usage-person")))
            out.append(row->accessibleName());
        return out;
    }
    QStringList values(const QString &name) const
    {
        QStringList out;
        // Without a visible widget of that name the list is empty, so a comparison fails instead
        // of dereferencing null.
        if (auto *metrics = find<fin::DashboardMetrics>(name)) {
            for (const fin::DashboardMetric &item : metrics->items())
                out.append(item.value);
        }
        return out;
    }

private slots:
    void init()
    {
        m_env =
            std::make_unique<KScreenTestEnv>(QSize(1440, 900), QStringList{"photos.example.test"});
        m_hold = false;
        m_held.clear();
        m_ai = fixture(QStringLiteral("ai_report.json"));
        m_departments = fixture(QStringLiteral("ai_departments.json"));
        m_departmentsStatus = 200;
        // The handler captures `this` and reads the members on every request, so tests steer it
        // through `m_hold`, the two bodies and the status without registering it again.
        m_env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            if (m_hold) {
                m_held.push_back(std::move(exchange));
                return;
            }
            // Whatever is not `ai_departments` gets the main report.
            const bool departments =
                exchange->request().queryValue(QStringLiteral("report")) == u"ai_departments";
            exchange->respondJson(
                departments ? m_departmentsStatus : 200,
                kjson::serialize(kjson::Value(departments ? m_departments : m_ai)));
        });
        // The avatars load from two places, the media endpoint and a plain photo path, and both
        // get the same small picture.
        m_env->server->on("GET", kMediaPath, KScript::raw(200, "image/png", png()));
        m_env->server->on("GET", QStringLiteral("/rui.jpg"), KScript::raw(200, "image/png", png()));
    }
    void cleanup()
    {
        // Runs after failed tests too, so a test that stopped halfway may leave requests open.
        // They are answered and released while the server still exists; only then does the
        // environment go.
        for (const std::shared_ptr<KLocalHttpExchange> &exchange : m_held)
            exchange->respondJson(200, kjson::serialize(kjson::Value(m_ai)));
        m_held.clear();
        m_env.reset();
    }

    void whatItAsksFor()
    {
        fin::AiUsageScreen *screen = shown();
        QVERIFY(screen);
        // The first request must carry the report name and nothing else of the screen's own.
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kPath).first()),
                 QStringLiteral("report=ai"));
        // The departments tab asks once; choosing it again asks nothing.
        screen->setTab(QStringLiteral("departments"));
        QVERIFY(kWaitFor([screen] { return screen->departments().has_value(); }));
        screen->setTab(QStringLiteral("people"));
        screen->setTab(QStringLiteral("departments"));
        // Lets pending work run out, so a request wrongly sent by the second visit would have
        // arrived before the list is compared.
        QVERIFY(kSettle());
        QCOMPARE(reports(), (QStringList{"ai", "ai_departments"}));
        // A refresh on that tab asks for both, in turn.
        find<QToolButton>(QStringLiteral("ai-usage-refresh"))->click();
        // Two requests were made before, and the refresh adds the main report and then the
        // departments: 2 + 2 = 4.
        QVERIFY(kWaitFor([this] { return reports().size() == 4; }));
        QVERIFY(kWaitFor([screen] { return idle(screen) && screen->departments(); }));
        QCOMPARE(reports().mid(2), (QStringList{"ai", "ai_departments"}));
        // A refresh on the overview forgets the answer: the tab asks again when chosen.
        screen->setTab(QStringLiteral("overview"));
        screen->refresh();
        // Only one more, because the departments tab is not the one showing. The answer held until
        // now is dropped all the same, as the check of `departments()` below shows.
        QVERIFY(kWaitFor([this] { return reports().size() == 5; }));
        QVERIFY(kWaitFor([screen] { return idle(screen); }));
        QVERIFY(!screen->departments());
        screen->setTab(QStringLiteral("departments"));
        QVERIFY(kWaitFor([this] { return reports().size() == 6; }));
        QCOMPARE(reports().last(), QStringLiteral("ai_departments"));
        QVERIFY(kWaitFor([screen] { return idle(screen); }));
    }

    void nothingWhileALoadIsHeld()
    {
        fin::AiUsageScreen *screen = shown();
        QVERIFY(screen);
        screen->setTab(QStringLiteral("departments"));
        QVERIFY(kWaitFor([screen] { return idle(screen) && screen->departments(); }));
        // Set only after both first loads are answered, so the next request is the first one held.
        m_hold = true;
        screen->refresh();
        QVERIFY(kWaitFor([this] { return m_held.size() == 1; }));
        QVERIFY(!find<QToolButton>(QStringLiteral("ai-usage-refresh"))->isEnabled());
        // Tries each way of asking again while the load runs: the method, the F5 key and a return
        // to the departments tab.
        screen->refresh();
        QTest::keyClick(screen, Qt::Key_F5);
        screen->setTab(QStringLiteral("overview"));
        screen->setTab(QStringLiteral("departments"));
        // One request is still held and three were made in all: `ai`, `ai_departments` and the
        // held `ai`. The attempts above added none, not even for later.
        QVERIFY(kSettleHolding(1));
        QCOMPARE(reports().size(), 3);
        // The held report answers; its departments load follows, and is dropped likewise while
        // held.
        m_held.front()->respondJson(200, kjson::serialize(kjson::Value(m_ai)));
        // Without clearing, the answered request would still be in the list and the wait for a
        // size of 1 would pass before the departments request arrived.
        m_held.clear();
        QVERIFY(kWaitFor([this] { return m_held.size() == 1; }));
        QCOMPARE(reports().last(), QStringLiteral("ai_departments"));
        screen->setTab(QStringLiteral("departments"));
        screen->refresh();
        QVERIFY(kSettleHolding(1));
        QCOMPARE(reports().size(), 4);
        // Lifted before the answer goes out, so that a further request would be answered rather
        // than held.
        m_hold = false;
        m_held.front()->respondJson(200, kjson::serialize(kjson::Value(m_departments)));
        m_held.clear();
        QVERIFY(kWaitFor([screen] { return idle(screen) && screen->departments(); }));
    }

    void figuresWithoutTexts()
    {
        // Must happen before `shown()`, because opening the screen already fetches the report.
        m_ai.erase("texts");
        fin::AiUsageScreen *screen = shown();
        QVERIFY(screen);
        auto *kpis = find<fin::DashboardMetrics>(QStringLiteral("ai-usage-kpis"));
        QVERIFY(kpis);
        QCOMPARE(values(QStringLiteral("ai-usage-kpis")),
                 (QStringList{"¥21,000", "1,300", "4", "3,000,000", "2h 50min"}));
        for (const fin::DashboardMetric &item : kpis->items())
            QVERIFY(item.label.isEmpty());
        // The space at the end is what separates the figure from its text; with the text missing,
        // the figure and the space remain.
        QCOMPARE(kpis->items().at(0).hint, QStringLiteral("¥16 "));
        QCOMPARE(kpis->items().at(1).hint, QStringLiteral("92% "));
        QCOMPARE(kpis->items().at(4).hint, QStringLiteral("8s "));
        auto *tabs = find<KTabStrip>(QStringLiteral("ai-usage-tabs"));
        // The tabs do not depend on the texts: all five are there, with empty labels.
        QCOMPARE(tabs->buttons().size(), 5);
        for (KTabButton *button : tabs->buttons())
            QVERIFY(button->tab().label.isEmpty());
        QCOMPARE(find<QLabel>(QStringLiteral("ai-usage-audit"))->text(), QString());
    }

    void overview()
    {
        fin::AiUsageScreen *screen = shown();
        QVERIFY(screen);
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("ai-usage-daily")); }));
        auto *daily = find<fin::AiDailyBars>(QStringLiteral("ai-usage-daily"));
        // The bars shorten the label to the part before the slash, "05/12" to "05", while the tip
        // keeps it whole. A label without a slash, "Mon", stays as it is.
        QCOMPARE(daily->labels(), (QStringList{"05", "Mon"}));
        QCOMPARE(daily->tipOf(0), QStringLiteral("05/12 · 120,000 tokens · 50 Calls"));
        QCOMPARE(find<QLabel>(QStringLiteral("ai-usage-top-user-subtitle"))->text(),
                 QStringLiteral("Bruno Sato · 30.0%"));
        // The top model falls back to model_id, never to model_key.
        QCOMPARE(find<QLabel>(QStringLiteral("ai-usage-top-model-subtitle"))->text(),
                 QStringLiteral("gpt-x"));
        QCOMPARE(find<QLabel>(QStringLiteral("ai-usage-top-three-subtitle"))->text(),
                 QStringLiteral("80.0%"));
        // Without people the top user's line goes.
        m_ai["people"] = kjson::Array{};
        // The changed answer reaches the screen only with a new load.
        screen->refresh();
        QVERIFY(kWaitFor([this] { return !find(QStringLiteral("ai-usage-top-user")); }));
    }

    void peopleSearchAndSorts()
    {
        fin::AiUsageScreen *screen = shown();
        QVERIFY(screen);
        screen->setTab(QStringLiteral("people"));
        QVERIFY(kWaitFor([this] { return people().size() == 4; }));
        QCOMPARE(people(), (QStringList{"Bruno Sato", "Ana Lima", "Rui Costa", "Lia Ito"}));
        auto *search = find<KSearchField>(QStringLiteral("ai-usage-search"));
        QVERIFY(search);
        // The second hit does not have "ana" in its name: the ranking also searches the
        // department, ignoring case and the spaces around the query.
        QTest::keyClicks(search, QStringLiteral(" ANA "));
        QVERIFY(kWaitFor([this] { return people().size() == 2; }));
        QCOMPARE(people(), (QStringList{"Ana Lima", "Rui Costa"}));
        // The screen keeps the query as typed; the spaces are dropped only for the matching.
        QCOMPARE(screen->query(), QStringLiteral(" ANA "));
        screen->setQuery(QStringLiteral("zzz"));
        // A query without hits shows a notice in place of the rows.
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("ai-usage-no-results")); }));
        screen->setQuery(QString());
        // By cost: the person without a cost comes last, with "—"; the rank stands in for the
        // missing initials.
        screen->setSort(fin::AiPeopleSort::Cost);
        QVERIFY(kWaitFor([this] { return people().size() == 4; }));
        QCOMPARE(people(), (QStringList{"Ana Lima", "Lia Ito", "Bruno Sato", "Rui Costa"}));
        const QList<QLabel *> costs = visible<QLabel>(QStringLiteral("ai-usage-person-cost"));
        QCOMPARE(costs.last()->text(), QStringLiteral("—"));
        QStringList faces;
        for (QWidget *face : visible(QStringLiteral("ai-usage-avatar")))
            faces.append(face->accessibleName());
        // The last person has no initials, so the avatar shows the position in the current
        // ranking, here 4.
        QCOMPARE(faces, (QStringList{"AL", "LI", "BS", "4"}));
        screen->setSort(fin::AiPeopleSort::Calls);
        QVERIFY(kWaitFor([this] { return people().size() == 4; }));
        QCOMPARE(people(), (QStringList{"Ana Lima", "Lia Ito", "Bruno Sato", "Rui Costa"}));
    }

    void photosAndCredentials()
    {
        // Earlier functions may have left the photos in the run's disk cache: they must be
        // fetched here.
        kAwait(KCachedImage::clearDisk());
        fin::AiUsageScreen *screen = shown();
        QVERIFY(screen);
        screen->setTab(QStringLiteral("people"));
        // The pictures load on their own after the rows appear, so the test waits until both have
        // been asked for.
        QVERIFY(kWaitFor([this] {
            return m_env->server->lastTo(kMediaPath) &&
                   m_env->server->lastTo(QStringLiteral("/rui.jpg"));
        }));
        const KLocalHttpRequest own = *m_env->server->lastTo(kMediaPath);
        // This photo is fetched through the media endpoint, with its address in `u` and the
        // Authorization header set. The other photo is fetched directly and must go out without
        // that header.
        QVERIFY(own.queryValue(QStringLiteral("u")).contains(u"ana.jpg"));
        QVERIFY(own.hasHeader("Authorization"));
        QVERIFY(!m_env->server->lastTo(QStringLiteral("/rui.jpg"))->hasHeader("Authorization"));
    }

    void summary()
    {
        fin::AiUsageScreen *screen = shown();
        QVERIFY(screen);
        // Only the id is filled in, so everything the dialog shows must come from the page's
        // summary for that id, not from the person passed in.
        const auto open = [this, screen](const char *id) {
            fin::AiPerson person;
            person.userId = QString::fromLatin1(id);
            kDetach(screen->showSummary(person), QStringLiteral("test"));
            return kWaitFor([this] { return find(QStringLiteral("ai-usage-summary")); });
        };
        // Waits until the dialog is gone; otherwise the next `open` could find the old one and the
        // checks would read the previous person.
        const auto close = [this] {
            find<QToolButton>(QStringLiteral("ai-summary-close"))->click();
            return kWaitFor([this] { return !find(QStringLiteral("ai-usage-summary")); });
        };
        // With a cost: 1.2 US dollars at 150 yen.
        QVERIFY(open("12"));
        QCOMPARE(find<QLabel>(QStringLiteral("ai-summary-name"))->text(),
                 QStringLiteral("Ana Lima"));
        QCOMPARE(find<QLabel>(QStringLiteral("ai-summary-department"))->text(),
                 QStringLiteral("Vendas · 2024-05"));
        QStringList costs;
        for (QLabel *label : visible<QLabel>(QStringLiteral("ai-summary-model-cost")))
            costs.append(label->text());
        // The second cost is 75 yen, which is 0.5 dollars at the same rate of 150.
        QCOMPARE(costs, (QStringList{"¥180", "¥75"}));
        // The dialog may take at most 85% of the window's height: 765 of 900 pixels, plus one for
        // rounding.
        QVERIFY(find(QStringLiteral("ai-usage-summary"))->height() <=
                int(m_env->window->height() * 0.85) + 1);
        QVERIFY(close());
        // Without one: "—" on every model row and the cost tile.
        QVERIFY(open("13"));
        // The list is reused, so the costs of the first person must go before the new ones are
        // added.
        costs.clear();
        for (QLabel *label : visible<QLabel>(QStringLiteral("ai-summary-model-cost")))
            costs.append(label->text());
        QCOMPARE(costs, QStringList{"—"});
        QCOMPARE(values(QStringLiteral("ai-summary-tiles")).last(), QStringLiteral("—"));
        QVERIFY(close());
        // A person without a summary: empty texts, zero figures, no model rows.
        QVERIFY(open("99"));
        QCOMPARE(find<QLabel>(QStringLiteral("ai-summary-name"))->text(), QString());
        // The cost tile shows "—" rather than ¥0: no summary means an unknown cost, while the
        // counts and the duration fall back to zero.
        QCOMPARE(values(QStringLiteral("ai-summary-tiles")),
                 (QStringList{"0", "0", "0", "0min", "—"}));
        QVERIFY(visible(QStringLiteral("ai-summary-model")).isEmpty());
        QVERIFY(close());
    }

    // The figures are worked out from the raw departments answer rather than copied from it. The
    // forecast tile adds up the two departments, 4,200 + 1,050 = ¥5,250, and one classified out of
    // three gives 33%.
    void departmentsTab()
    {
        fin::AiUsageScreen *screen = shown();
        QVERIFY(screen);
        screen->setTab(QStringLiteral("departments"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("ai-usage-departments")); }));
        // Vendas: two reports in the period (one resolved in 30 min, one open at its own average
        // of 30 min): (30 + 30) / 60 × 4200; RH: 15 / 60 × 4200. One of three classified.
        QCOMPARE(values(QStringLiteral("ai-usage-departments-tiles")),
                 (QStringList{"Vendas", "1", "¥5,250", "33%"}));
        QCOMPARE(find<fin::DashboardMetrics>(QStringLiteral("ai-usage-departments-tiles"))
                     ->items()
                     .at(2)
                     .hint,
                 QStringLiteral("Folha 2025"));
        const QList<QLabel *> lines = visible<QLabel>(QStringLiteral("ai-usage-expand-subtitle"));
        QCOMPARE(lines.size(), 2);
        // One open and one corrected make up the two reports, hence 50%. The amount is this
        // department's own share, 60 / 60 × 4200 = ¥4,200.
        QCOMPARE(
            lines.first()->text(),
            QStringLiteral("2 reports · 1 open · 1 corrected\n1 Pages · 50% · 30min · ¥4,200"));
    }

    void departmentsWithoutRate()
    {
        // The source stays while the rate is 0, so the test shows that the rate alone decides
        // whether there are prices.
        m_departments["labor"] = kjson::Object{{"hour_rate", 0}, {"source", "Folha 2025"}};
        fin::AiUsageScreen *screen = shown();
        QVERIFY(screen);
        screen->setTab(QStringLiteral("departments"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("ai-usage-departments")); }));
        QCOMPARE(values(QStringLiteral("ai-usage-departments-tiles")).at(2), QStringLiteral("—"));
        const QList<QLabel *> lines = visible<QLabel>(QStringLiteral("ai-usage-expand-subtitle"));
        QCOMPARE(lines.size(), 2);
        // Each department's line must end in the dash, which takes the place of the amount.
        for (QLabel *line : lines)
            QVERIFY2(line->text().endsWith(QStringLiteral(" · —")), qPrintable(line->text()));
    }

    void departmentsFailure()
    {
        // Only the departments answer fails, so `shown()` still gets its page.
        m_departmentsStatus = 500;
        fin::AiUsageScreen *screen = shown();
        QVERIFY(screen);
        screen->setTab(QStringLiteral("departments"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("ai-usage-departments-error")); }));
        // The rest of the screen stays: the figures, and no pane of the screen's own.
        QVERIFY(find(QStringLiteral("ai-usage-kpis")));
        QVERIFY(!find(QStringLiteral("ai-usage-error")));
        // The server must be answering normally again before the retry is clicked, as the click
        // sends the next request.
        m_departmentsStatus = 200;
        find(QStringLiteral("ai-usage-departments-error"))
            ->findChild<QAbstractButton *>(QStringLiteral("error_retry"))
            ->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("ai-usage-departments")); }));
        // The retry asks for the departments alone: there is no second `ai` in the list.
        QCOMPARE(reports(), (QStringList{"ai", "ai_departments", "ai_departments"}));
    }

    void expandableRowsKeepTheirState()
    {
        fin::AiUsageScreen *screen = shown();
        QVERIFY(screen);
        screen->setTab(QStringLiteral("models"));
        QVERIFY(kWaitFor(
            [this] { return visible(QStringLiteral("ai-usage-expand-head")).size() == 2; }));
        // This model has only a key, and the key serves as its title.
        QCOMPARE(visible<QLabel>(QStringLiteral("ai-usage-expand-title")).last()->text(),
                 QStringLiteral("only-key"));
        // Rows start closed, so the routes found after the click come from that click.
        QVERIFY(visible(QStringLiteral("ai-usage-expand-body")).isEmpty());
        QTest::mouseClick(visible(QStringLiteral("ai-usage-expand-head")).first(), Qt::LeftButton);
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("ai-usage-routes")); }));
        QCOMPARE(find<QLabel>(QStringLiteral("ai-usage-routes"))->text(),
                 QStringLiteral("Routes: chat · ocr · identified"));
        // Leaves the tab and returns without another click: the routes must be visible again, so
        // the open state has to outlast the change of tab.
        screen->setTab(QStringLiteral("sources"));
        screen->setTab(QStringLiteral("models"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("ai-usage-routes")); }));
    }
};

// Each test program has its own main, and the macro creates the application object that the
// widgets need before any test runs.
QTEST_MAIN(TstAiUsageScreen)
#include "tst_ai_usage_screen.moc"
