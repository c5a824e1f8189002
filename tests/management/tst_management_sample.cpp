/*
 * Drives the management screens against an in-process sample server and checks what they show and
 * what their decisions change on the server. Each test calls `startIn` to build the screen
 * environment and the server, opens a screen by route through `open`, then acts by screen calls or
 * by clicking buttons found by object name. Results are read back from the reloaded page, from the
 * approvals answer and from the sample's own counters. Screens load asynchronously, so each step
 * waits on a condition before the next one reads the page. `cleanup` drops both objects, so no
 * state passes from one test to another.
 */
#include "../support/screen_test_env.h"
#include "sample_company.h"
#include "sample_workspace.h"

#include "handlers/invoices.h"
#include "handlers/payments.h"
#include "handlers/registrations.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "screens/management/directors_time_screen.h"
#include "screens/management/events_screen.h"
#include "screens/management/model/endpoints.h"
#include "screens/management/payments_screen.h"
#include "screens/management/pm_projects_screen.h"
#include "screens/management/registrations_screen.h"
#include "screens/management/reports_panel_screen.h"
#include "screens/management/site_report_screen.h"
#include "screens/management/v19_decision.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace area::management;

namespace {

// Reads `count` from the first entry of `list` whose `key` matches. The -1 for an absent key keeps
// "no such entry" apart from a real count of 0.
qint64 extraCount(const kjson::Object &answer, std::string_view list, const char *key)
{
    for (const kjson::Object &extra : kjson::objects(answer, list)) {
        if (kjson::str(extra, "key") == QLatin1String(key))
            return kjson::integer(extra, "count");
    }
    return -1;
}

/// The month `n` months before the current one ("yyyy-MM"): the sample statements lie in the
/// current month and the two before it.
QString monthsBack(int n)
{
    // Takes the sample's own day, so the months asked for agree with the sample data. With today
    // at 2027-01-13, `monthsBack(2)` goes from 2027-01-01 to 2026-11-01 and gives "2026-11",
    // across the year boundary.
    const QDate today = kSampleCompanyToday();
    return QDate(today.year(), today.month(), 1).addMonths(-n).toString(QStringLiteral("yyyy-MM"));
}

} // namespace

/// The payments and the registrations against the sample workspace server, in its three
/// languages: its months and people, a decision of each kind, and the counts of the approvals
/// inbox that follow them.
class TstManagementSample : public QObject {
    Q_OBJECT
private:
    // Built before the server in `startIn` and released before it in `cleanup`, so the screens are
    // gone before the server they talk to.
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // Opens `route` with `args`, which must be the text of a JSON object, and hands back the
    // screen once its page has loaded. It looks at index 1 of the navigator, so the stack has to
    // be back at its root page before each call; that is why the tests pop between screens. The
    // result is null when no screen of type `Screen` turned up there, and callers check it with
    // `QVERIFY`, which cannot be used here because it returns without a value.
    template <class Screen>
    Screen *open(const char *route, const QByteArray &args = "{}")
    {
        KOpenParams params;
        params.args = kjson::parse(args)->as_object();
        // The opening is started and not awaited; the wait below notices when the screen is there.
        kDetach(KNav::instance().open(QString::fromLatin1(route), params), QStringLiteral("test"));
        Screen *screen = nullptr;
        // The cast gives null while another page, or none, sits at index 1, and `page()` stays
        // empty until the data is in. Both must hold, since callers dereference `page()` straight
        // away.
        kWaitFor([&] {
            screen = qobject_cast<Screen *>(KScreen::within(m_env->navigator->pageAt(1)));
            return screen && screen->page().has_value();
        });
        kDrainEvents();
        return screen;
    }
    // Fetches directly through the API, past the screens, so a count can be compared with what the
    // server answers at that moment.
    [[nodiscard]] kjson::Object get(const QString &url) const
    {
        return kAwait(KApi::instance().get(url, {}));
    }
    // Built anew on each call from the current base URL instead of being stored.
    [[nodiscard]] QString approvals() const
    {
        return KConfig::baseUrl() + "/api/mobile/brisel/v1/approvals.php";
    }
    // Fills in and confirms the decision sheet that a stamp, return or reject button brings up. An
    // empty `reason` leaves the field as it is. A failed check in here returns from this helper
    // only, so the caller still runs its next line.
    void confirmSheet(const QString &reason = {})
    {
        V19DecisionSheet *sheet = nullptr;
        // The sheet appears some time after the click, so the search is repeated until it finds
        // one; the assignment inside the condition keeps the pointer.
        QVERIFY(kWaitFor([&] { return (sheet = m_env->window->findChild<V19DecisionSheet *>()); }));
        if (!reason.isEmpty())
            sheet->reasonField()->setPlainText(reason);
        sheet->confirmButton()->click();
    }
    // Must come first in each test: `open`, `get` and the counters all rely on the two objects
    // made here. `lang` selects the language of the environment.
    void startIn(const char *lang)
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, lang);
        m_sample = kSampleWorkspace();
    }

private Q_SLOTS:
    // Qt Test runs this after each test function and after each data row, even when a check
    // failed, so every language row starts from a fresh server.
    void cleanup()
    {
        m_env.reset();
        m_sample.reset();
    }

    // Each row is one complete run of `languages`. The column names must equal the variable names
    // given to `QFETCH`, and their types must match too.
    void languages_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("payments");
        QTest::addColumn<QString>("registrations");
        QTest::newRow("pt") << QByteArray("pt") << "Extratos de pagamento"
                            << "Novos cadastros";
        QTest::newRow("jp") << QByteArray("jp") << "支払明細"
                            << "新規登録の承認";
        QTest::newRow("en") << QByteArray("en") << "Payment statements"
                            << "New registrations";
    }
    void languages()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QString, payments);
        QFETCH(QString, registrations);
        startIn(lang.constData());
        QVERIFY(m_sample);
        auto *list = open<PaymentsScreen>("payments");
        QVERIFY(list);
        QCOMPARE(list->page()->title, payments);
        // Titles are compared word for word, but the labels only have to be present, so their
        // wording can change without touching this test.
        QVERIFY(!list->page()->labels["stamp"].isEmpty());
        // Clears index 1 for the next `open`, which would otherwise look at the payments page
        // there.
        QVERIFY(m_env->navigator->pop());
        auto *people = open<RegistrationsScreen>("registrations");
        QVERIFY(people);
        QCOMPARE(people->page()->title, registrations);
        QVERIFY(!people->page()->labels["approve"].isEmpty());
    }

    void paymentMonths()
    {
        startIn("en");
        auto *list = open<PaymentsScreen>("payments");
        QVERIFY(list);
        // Opened without arguments, the list starts on the current month.
        QCOMPARE(list->page()->month, monthsBack(0));
        QCOMPARE(list->page()->items.size(), 3);
        QCOMPARE(list->page()->inbox.size(), 3); // of this month and the two before it
        list->stepMonth(-1);
        // The month is part of the condition, because the old page may still be held when the step
        // has just been asked for. Testing `page()` first keeps the lambda from reading an empty
        // page.
        QVERIFY(kWaitFor([&] { return list->page() && list->page()->month == monthsBack(1); }));
        // A reference into the loaded page, valid while no further load replaces it. The month
        // words used in these tests are relative: June is the current month, May the one before,
        // April two before.
        const PaymentsPage &may = *list->page();
        QCOMPARE(may.items.size(), 4);
        QCOMPARE(may.total, 4);
        QStringList states;
        // The flags gather over all statements: one loan that is a vehicle and marked missing is
        // enough, and so is one statement with a comment. Which statement carries them is left
        // open.
        bool vehicleMissing = false;
        bool comment = false;
        for (const PaymentStatement &item : may.items) {
            states << QString::number(int(item.paState));
            for (const PaymentLoan &loan : item.loans)
                vehicleMissing = vehicleMissing || (loan.vehicle && loan.missing);
            comment = comment || !item.comments.isEmpty();
        }
        // Every state: pending, returned, approved (on to the CEO), a draft.
        QVERIFY(states.contains(QString::number(int(PaymentState::Pending))));
        QVERIFY(states.contains(QString::number(int(PaymentState::Returned))));
        QVERIFY(states.contains(QString::number(int(PaymentState::Other))));
        QVERIFY(vehicleMissing);
        QVERIFY(comment);
        // The entry of April shows on May's page.
        bool april = false;
        // The inbox is not limited to the month on display, so an entry from one month earlier has
        // to be found here.
        for (const PaymentWaiting &entry : may.inbox)
            april = april || entry.month == monthsBack(2);
        QVERIFY(april);
    }

    // Follows the awaiting count through two decisions, from 3 to 2 after the stamp and to 1 after
    // the return, reading it both from the approvals answer and from the sample itself.
    void stampAndReturnMoveTheCounts()
    {
        startIn("en");
        const QString host = QStringLiteral("acme.brisel.test");
        QCOMPARE(kSamplePaymentsAwaiting(*m_sample, host), 3);
        QCOMPARE(extraCount(get(approvals()), "extra", "payments"), 3);
        // The pieces join to an object such as {"month":"2026-12","view":51}. The month selects
        // the list page, and `view` makes the list open statement 51 on top of itself.
        auto *list = open<PaymentsScreen>(
            "payments", (R"({"month":")" + monthsBack(1).toUtf8() + R"(","view":51})"));
        QVERIFY(list);
        QCOMPARE(list->page()->month, monthsBack(1));
        QVERIFY(list->page()->statement(51));
        PaymentDetailScreen *detail = nullptr;
        // The list may still be on top at first; the cast is null until the detail screen has been
        // pushed over it.
        QVERIFY(
            kWaitFor([&] { return (detail = qobject_cast<PaymentDetailScreen *>(m_env->top())); }));
        kDrainEvents();
        m_env->window->findChild<QPushButton *>("payment-stamp")->click();
        confirmSheet();
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Statement stamped"; }));
        // The detail closes after the decision, which leaves the list at index 1 on top again.
        QVERIFY(kWaitFor([&] { return m_env->top() == m_env->navigator->pageAt(1); }));
        // The list reloads after a decision. Pointers into its page are therefore taken only after
        // this wait, as `stamped` is below.
        QVERIFY(kWaitFor([&] { return list->page() && !list->loadCycle().isLoading(); }));
        QCOMPARE(extraCount(get(approvals()), "extra", "payments"), 2);
        const PaymentStatement *stamped = list->page()->statement(51);
        QVERIFY(stamped);
        QVERIFY(!stamped->canDecide());
        // Index 2 is the third step: with the stamp given, the statement now waits there, and
        // `canDecide` is false for this user.
        QCOMPARE(stamped->steps[2].state, V19StepState::Pending);

        // The inbox entry of June on May's page switches the month; there it opens.
        qsizetype june = -1;
        // Entries are found by month, not by a fixed position. Should several match, the last one
        // wins, and -1 means none did.
        for (qsizetype i = 0; i < list->page()->inbox.size(); ++i) {
            if (list->page()->inbox[i].month == monthsBack(0))
                june = i;
        }
        QVERIFY(june >= 0);
        list->openInbox(june);
        // An entry of another month only changes the month of the list; no detail is opened, so
        // the entry has to be opened a second time below.
        QVERIFY(kWaitFor([&] { return list->page() && list->page()->month == monthsBack(0); }));
        kDrainEvents();
        // The same entry on its own month opens the statement.
        for (qsizetype i = 0; i < list->page()->inbox.size(); ++i) {
            // An index belongs to the page it was found on. The list has loaded another month
            // since, so the position is looked up again.
            if (list->page()->inbox[i].month == monthsBack(0))
                june = i;
        }
        list->openInbox(june);
        QVERIFY(
            kWaitFor([&] { return (detail = qobject_cast<PaymentDetailScreen *>(m_env->top())); }));
        kDrainEvents();
        m_env->window->findChild<QPushButton *>("payment-return")->click();
        confirmSheet(QStringLiteral("Missing the ETC receipt"));
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Statement returned"; }));
        QVERIFY(kWaitFor([&] { return list->page() && !list->loadCycle().isLoading(); }));
        // Two of the three awaiting statements are decided now: 3 - 1 stamped - 1 returned = 1.
        QCOMPARE(kSamplePaymentsAwaiting(*m_sample, host), 1);
        const PaymentStatement *returned = list->page()->statement(62);
        QVERIFY(returned);
        QCOMPARE(returned->paState, PaymentState::Returned);
        QCOMPARE(returned->comments.size(), 1);
        // The reason typed into the sheet comes back as the statement's only comment, which shows
        // that it reached the server and was stored.
        QCOMPARE(returned->comments[0].comment, QStringLiteral("Missing the ETC receipt"));
        // The counts are kept per host: the decisions made on the first host do not show in this
        // one.
        QCOMPARE(kSamplePaymentsAwaiting(*m_sample, QStringLiteral("core.brisel.test")), 3);

        // A step stamped already is refused.
        kjson::Object body;
        body["action"] = "approve";
        body["approval_id"] = 512;
        body["reason"] = "";
        body["month"] = kjson::jstr(monthsBack(1));
        // The request is posted directly, without a screen, and is expected to fail; the helper
        // hands over the error as an exception pointer.
        const std::exception_ptr refused = kAwaitError(
            KApi::instance().post(area::management::endpoints::kPaymentsPage.url(), body));
        // Needed before the rethrow: the pointer is null if the request went through, and
        // rethrowing a null pointer is undefined.
        QVERIFY(refused);
        try {
            std::rethrow_exception(refused);
        } catch (const KApiError &error) {
            QCOMPARE(error.status(), 422);
            QCOMPARE(error.message(), QStringLiteral("This step was already stamped"));
        }
    }

    // Takes three pending registrations through one approval and one rejection, so the list
    // shrinks from 3 to 2 to 1. The approval must raise `approved` by one.
    void registrationsDecided()
    {
        startIn("en");
        const QString host = QStringLiteral("acme.brisel.test");
        QCOMPARE(extraCount(get(approvals()), "extra", "registrations"), 3);
        auto *list = open<RegistrationsScreen>("registrations");
        QVERIFY(list);
        // Used only up to the first decision, since the list loads a new page after it.
        // `approvedBefore` is copied out for the comparison that follows the reload.
        const RegistrationsPage &page = *list->page();
        QCOMPARE(page.items.size(), 3);
        QVERIFY(page.canEdit);
        QCOMPARE(page.pending, 3);
        QVERIFY(!page.kinds.isEmpty() && !page.departments.isEmpty());
        // Ids may be text as well as numbers, so the id is kept as a JSON value. The approval
        // below uses this entry to take a text id through the whole path.
        QVERIFY(page.items[1].id.is_string());
        QVERIFY(!page.items[1].dupRoster.isEmpty());
        QVERIFY(!page.items[0].subtitle.isEmpty());
        const qint64 approvedBefore = page.approved;

        // Approve the one with the text id.
        list->openRegistration(1);
        QVERIFY(kWaitFor([&] { return qobject_cast<RegistrationDetailScreen *>(m_env->top()); }));
        kDrainEvents();
        m_env->window->findChild<QPushButton *>("registration-approve")->click();
        RegistrationApproveSheet *sheet = nullptr;
        // Approval has a sheet of its own with kind and department, so `confirmSheet` does not
        // serve here; the rejection further down does use it.
        QVERIFY(kWaitFor(
            [&] { return (sheet = m_env->window->findChild<RegistrationApproveSheet *>()); }));
        // The kind is already chosen when the sheet opens. The stored value is compared rather
        // than the shown text, which depends on the language.
        QCOMPARE(sheet->kindBox()->currentData().toString(), QStringLiteral("outsourced_driver"));
        sheet->departmentBox()->setCurrentIndex(0);
        sheet->approveButton()->click();
        QVERIFY(kWaitFor([&] { return m_env->snack().startsWith(u"Registration approved"); }));
        QVERIFY(kWaitFor([&] { return list->page() && !list->loadCycle().isLoading(); }));
        // Decided registrations leave the list, so its length tells that the page after the
        // approval has arrived.
        QVERIFY(kWaitFor([&] { return list->page()->items.size() == 2; }));
        QCOMPARE(list->page()->approved, approvedBefore + 1);
        QCOMPARE(list->page()->pending, 2);
        QCOMPARE(kSampleRegistrationsPending(*m_sample, host), 2);

        // Reject the next one.
        list->openRegistration(0);
        // Positions have moved up after the approval, so index 0 is the first of the two that
        // remain.
        QVERIFY(kWaitFor([&] { return qobject_cast<RegistrationDetailScreen *>(m_env->top()); }));
        kDrainEvents();
        m_env->window->findChild<QPushButton *>("registration-reject")->click();
        confirmSheet(QStringLiteral("Duplicate of an old sign-up"));
        QVERIFY(kWaitFor([&] { return m_env->snack().startsWith(u"Registration rejected"); }));
        QVERIFY(kWaitFor([&] { return list->page() && list->page()->items.size() == 1; }));
        QCOMPARE(extraCount(get(approvals()), "extra", "registrations"), 1);
        // The second host keeps its own three pending registrations.
        QCOMPARE(kSampleRegistrationsPending(*m_sample, QStringLiteral("core.brisel.test")), 3);
    }

    void reports_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("directors");
        QTest::newRow("pt") << QByteArray("pt") << "Painel de relatórios"
                            << "Atendimento do site"
                            << "Horas de tarefas da direção";
        QTest::newRow("jp") << QByteArray("jp") << "レポートパネル"
                            << "サイト接客レポート"
                            << "役員のタスク時間";
        QTest::newRow("en") << QByteArray("en") << "Reports panel"
                            << "Website chat"
                            << "Directors' task time";
    }
    // Opens three report screens in turn, popping each one so that the next again lands at index
    // 1.
    void reports()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QString, panel);
        QFETCH(QString, site);
        QFETCH(QString, directors);
        startIn(lang.constData());
        QVERIFY(m_sample);
        // The key figures: the current month, years as numbers and a numeric text, every tone
        // and destination, the twelve months.
        auto *figures = open<ReportsPanelScreen>("reports_panel");
        QVERIFY(figures);
        const ReportsPanelPage &page = *figures->page();
        QCOMPARE(page.title, panel);
        const int year = kSampleCompanyToday().year();
        // Newest year first, so with today in 2027 the list is 2027, 2026, 2025 and the current
        // year has index 0.
        QCOMPARE(page.years, (QList<qint64>{year, year - 1, year - 2}));
        QCOMPARE(page.yearIndex(), 0);
        QCOMPARE(page.months.size(), 12);
        QVERIFY(page.monthIndex() >= 0);
        QCOMPARE(page.series.size(), 12);
        QSet<int> tones;
        QStringList routes;
        for (const ReportsCard &card : page.cards) {
            // The tone counts only for cards that carry a change in percent; the others would add
            // a tone without a figure behind it.
            if (card.deltaPercent)
                tones.insert(int(card.tone));
            routes << card.route();
            QVERIFY(!card.webUrl.isEmpty());
        }
        // The set drops repeats, so 3 means three different tones among those cards. The next
        // check then asks for at least four cards.
        QCOMPARE(tones.size(), 3);
        QVERIFY(page.cards.size() > tones.size());
        // The empty text stands for a card without a route in the app; the loop above requires a
        // web address of every card, including that one. The route doubles as the failure message,
        // which names the one not found.
        for (const char *route : {"delivery_history", "native_page", "payments", ""})
            QVERIFY2(routes.contains(QString::fromLatin1(route)), route);
        QVERIFY(m_env->navigator->pop());

        // One day of the chat assistant: today, then three days back with its error.
        auto *day = open<SiteReportScreen>("site_report");
        QVERIFY(day);
        QCOMPARE(day->page()->labels["title"], site);
        const QString today = kSampleCompanyToday().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(day->page()->date, today);
        // Today is the last day that can be shown, so there is no step forward from it.
        QVERIFY(!day->page()->canStepForward());
        QVERIFY(day->page()->error.isEmpty());
        QVERIFY(m_env->navigator->pop());
        const QString back =
            kSampleCompanyToday().addDays(-3).toString(QStringLiteral("yyyy-MM-dd"));
        // With today at 2027-01-13 the argument becomes {"date":"2027-01-10"}. The screen must
        // take over this date and show the error belonging to that day.
        auto *failed =
            open<SiteReportScreen>("site_report", "{\"date\":\"" + back.toUtf8() + "\"}");
        QVERIFY(failed);
        QCOMPARE(failed->page()->date, back);
        // A day with an error still lists its conversations, which the loop below goes through.
        QVERIFY(!failed->page()->error.isEmpty());
        bool lead = false;
        bool handoff = false;
        bool alone = false;
        for (const SiteConversation &c : failed->page()->conversations) {
            // Each flag needs one conversation somewhere in the day; the three need not come from
            // the same one.
            lead |= c.lead;
            handoff |= c.handoff;
            alone |= c.aiOnly;
        }
        QVERIFY(lead && handoff && alone);
        QVERIFY(m_env->navigator->pop());

        // The directors: two pending (nine days, one critical), two settled.
        auto *time = open<DirectorsTimeScreen>("directors_time");
        QVERIFY(time);
        QCOMPARE(time->page()->title, directors);
        // A copy of the list, so the checks below do not depend on the screen's page.
        const QList<Director> pending = time->page()->pending();
        QCOMPARE(pending.size(), 2);
        QCOMPARE(pending.at(0).days.size(), 9);
        QVERIFY(pending.at(0).critical());
        QVERIFY(!pending.at(1).critical());
        QCOMPARE(time->page()->settled().size(), 2);
        QVERIFY(m_env->navigator->pop());
        auto *before = open<DirectorsTimeScreen>("directors_time", "{\"range\":\"prev\"}");
        QVERIFY(before);
        // The previous range must load as a page without pending directors, which differs from a
        // page that failed to load: `open` has waited for one.
        QVERIFY(before->page()->pending().isEmpty());
    }

    void eventsAndProjects_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("projects");
        QTest::newRow("pt") << QByteArray("pt") << "Eventos e feiras"
                            << "Projetos";
        QTest::newRow("jp") << QByteArray("jp") << "イベント・展示会"
                            << "プロジェクト一覧";
        QTest::newRow("en") << QByteArray("en") << "Events and fairs"
                            << "Projects";
    }
    void eventsAndProjects()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QString, events);
        QFETCH(QString, projects);
        startIn(lang.constData());
        QVERIFY(m_sample);
        // The company's events on a day of the Portugal visit: it runs, three are to come.
        m_sample->setFixedNow(QDateTime::fromString("2027-01-13T10:00:00+09:00", Qt::ISODate));
        // The list of active events, then the Hamamatsu fair's detail pushed once.
        auto *list = open<EventsScreen>("event", R"({"id":41})");
        QVERIFY(list);
        QCOMPARE(list->page()->title, events);
        QCOMPARE(list->page()->items.size(), 4);
        QVERIFY(list->page()->items.at(0).live);
        QVERIFY(!list->page()->items.at(1).live);
        EventDetailScreen *detail = nullptr;
        // While the list is still on top the cast gives null, and the new detail has no page until
        // its own load ends.
        QVERIFY(kWaitFor([&] {
            detail = qobject_cast<EventDetailScreen *>(KScreen::within(m_env->top()));
            return detail && detail->page().has_value();
        }));
        const EventDetailPage &fair = *detail->page();
        QCOMPARE(fair.meetingId, 43);
        QCOMPARE(fair.filesTotal, 35);
        // The page carries only 20 of the 35 files, so the total must come from `filesTotal` and
        // not from the length of the list.
        QCOMPARE(fair.files.size(), 20);
        // The checklist is optional and has to be checked before it is dereferenced; the training
        // further down is the case without one.
        QVERIFY(fair.production);
        QCOMPARE(fair.production->kinds.size(), 2);
        QStringList statuses;
        for (const ProductionRow &row : fair.production->rows)
            statuses << row.status;
        for (const char *status : {"done", "doing", "confirmed", "cancelled", "pending"})
            QVERIFY2(statuses.contains(QLatin1String(status)), status);
        // The fair is over on this day: every row still open is overdue, none done or cancelled.
        QCOMPARE(fair.production->matching(QStringLiteral("overdue"), {}).size(), 4);
        // The `fair` reference points into the detail screen's page, so the last check on it
        // stands before the pops.
        QVERIFY(!fair.production->matching(QStringLiteral("urgent"), {}).isEmpty());
        // Two pops, first the detail and then the list, bring the stack back to its root for the
        // board.
        QVERIFY(m_env->navigator->pop());
        QVERIFY(m_env->navigator->pop());
        // The safety training has no checklist.
        kjson::Object query;
        query["id"] = 43;
        const kjson::Object seminar =
            kAwait(KApi::instance().get(area::management::endpoints::kEventsPage.url(), query));
        QVERIFY(!EventDetailPage::fromJson(seminar).production);

        auto *board = open<PmProjectsScreen>("pm_projects", R"({"view":"board"})");
        QVERIFY(board);
        QCOMPARE(board->page()->title, projects);
        // The board holds every open project the total counts: the company's fit on one page.
        QCOMPARE(board->page()->items.size(), qsizetype(board->page()->total));
        // The comparison above would also hold for an empty board with a total of 0; the fixed
        // number rules that out.
        QCOMPARE(board->page()->items.size(), 22);
        QCOMPARE(board->page()->totalPages, 1);
        QCOMPARE(board->page()->stages.size(), 5);
        // The colour is compared as a parsed `QColor`, so the check covers its conversion from the
        // answer as well.
        QCOMPARE(board->page()->stages.at(3).color, QColor(0x64, 0x74, 0x8B));
        // Lower case and surrounding blanks are part of the test: the search must still find
        // numbers written like PJ-2025-008.
        board->submitSearch(QStringLiteral(" pj-2025-00 "));
        // PJ-2025-008 is closed.
        QVERIFY(kWaitFor([&] { return board->page()->total == 8; }));
        QCOMPARE(board->page()->totalPages, 1);
    }
};

// Supplies `main` with a GUI application and runs the slots. Since the `Q_OBJECT` class is defined
// in a .cpp file, its moc output is included below, after the class it refers to.
QTEST_MAIN(TstManagementSample)
#include "tst_management_sample.moc"
