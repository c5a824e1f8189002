/*
 * Drives the calendar's resource screen against a local HTTP server and checks what it asks for,
 * shows and returns, along with the date, text and drawing helpers it builds on. A test hands its
 * answers to serve(), opens the screen and then acts on it, using settle() after each load to wait
 * until the expected total of requests has arrived. The order matters: the answers must be in
 * place before open(), because opening already sends the first request. The language lives in a
 * session shared by the tests, so it is set again before each one.
 */
#include "local_day.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/session.h"
#include "screens/calendar/calendar_availability_screen.h"
#include "screens/calendar/calendar_resources_screen.h"
#include "ui/kit/panes.h"
#include "ui/theme/roles.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

namespace {

// Both the served route and the search through the recorded requests use this one path, so they
// cannot drift apart.
const QString kResPath = QStringLiteral("/api/mobile/brisel/v1/calendar_resources_page.php");

// A day of two rooms: Sala A with a meeting, a note, a past slot, a bookable slot and one the
// user may not book; Sala B whose only slot is past.
const char kResDay[] =
    "{\"ready\":true,\"date\":\"2024-05-03\",\"today\":\"2024-05-03\",\"prev\":\"2024-05-02\","
    "\"next\":\"2024-05-04\","
    "\"labels\":{\"click_free\":\"Toque num horário\",\"no_create\":\"Sem "
    "permissão\",\"none\":\"Nada\",\"no_match\":\"Nada livre\","
    "\"win\":{\"free\":\"Livre\"}},"
    "\"shortcuts\":[{\"key\":\"week\",\"label\":\"Semana\",\"start\":\"2024-04-29\",\"end\":\"2024-"
    "05-05\"}],"
    "\"kinds\":[{\"value\":\"room\",\"label\":\"Salas\"},{\"value\":\"vehicle\",\"label\":"
    "\"Veículos\"}],"
    "\"span\":{\"from_hour\":8,\"to_hour\":19},\"now_min\":540,"
    "\"rows\":[{\"key\":\"room:12\",\"label\":\"Sala A\",\"kind\":\"room\",\"notes\":[\"Nota\"],"
    "\"items\":[{\"start_min\":600,\"end_min\":690,\"from\":\"10:00\",\"to\":\"11:30\",\"title\":"
    "\"Reunião\",\"origin\":\"meeting\"}],"
    "\"slots\":[{\"from\":\"08:00\",\"to\":\"09:00\",\"past\":true,\"can_create\":true},"
    "{\"from\":\"09:00\",\"to\":\"10:00\",\"can_create\":true,\"create\":{\"start\":\"2024-05-"
    "03T09:00\",\"end\":\"2024-05-03T10:00\"}},"
    "{\"from\":\"12:00\",\"to\":\"13:00\",\"can_create\":false}]},"
    "{\"key\":\"room:14\",\"label\":\"Sala "
    "B\",\"kind\":\"room\",\"slots\":[{\"from\":\"08:00\",\"to\":\"09:00\",\"past\":true,\"can_"
    "create\":true}]}]}";

// A period of three days (a Friday, a Saturday holiday, a Sunday); Sala A's cells stop after two.
const char kResPeriod[] =
    "{\"ready\":true,\"range\":{\"start\":\"2024-05-03\",\"end\":\"2024-05-05\"},"
    "\"prev\":{\"start\":\"2024-04-30\",\"end\":\"2024-05-02\"},\"next\":{\"start\":\"2024-05-06\","
    "\"end\":\"2024-05-08\"},"
    "\"legend\":[{\"state\":\"free\",\"label\":\"Livre\"}],"
    "\"days\":[{\"day\":3,\"dow\":5,\"dow_label\":\"sex\"},{\"day\":4,\"dow\":6,\"dow_label\":"
    "\"sáb\",\"is_holiday\":true},"
    "{\"day\":5,\"dow\":0,\"dow_label\":\"dom\",\"today\":true}],"
    "\"rows\":[{\"key\":\"room:12\",\"label\":\"Sala A\",\"kind\":\"room\",\"cells\":["
    "{\"date\":\"2024-05-03\",\"state\":\"free\",\"count\":2},{\"date\":\"2024-05-04\",\"state\":"
    "\"odd\"}]},"
    "{\"key\":\"vehicle:3\",\"label\":\"Van\",\"kind\":\"vehicle\",\"cells\":["
    "{\"date\":\"2024-05-03\",\"state\":\"full\"},{\"date\":\"2024-05-04\",\"state\":\"free\"},{"
    "\"date\":\"2024-05-05\",\"state\":\"free\"}]}]}";

// Waits for a pushed page to close and stores its result. The pointer is taken by value, so the
// coroutine owns a share of the result and can still write to it after the test has dropped its
// own.
QCoro::Task<void> resAwaitPush(KNavigator *navigator, QWidget *page,
                               std::shared_ptr<std::optional<QVariant>> out)
{
    QCoro::Task<QVariant> pushed = navigator->push(page);
    // Execution stays here for as long as the page is open. The result is therefore written at
    // closing time and not before, which lets the tests use has_value() as the sign that the page
    // has closed.
    const QVariant result = co_await std::move(pushed);
    *out = result;
}

} // namespace

// Each test gets a fresh environment from init(), while the helpers below hide the waiting.
// Widgets are found by object name, so the names in the tests must match those the screen gives
// out.
class TstCalendarResources : public QObject {
    Q_OBJECT
private:
    // Owns the server, the navigator and the window for one test; the helpers use it unchecked, so
    // they may be called only between init() and cleanup().
    std::unique_ptr<KScreenTestEnv> m_env;
    // Made anew by open(). The optional is empty while the page is open; once filled, the QVariant
    // in it may still be invalid, as when the user leaves without a choice.
    std::shared_ptr<std::optional<QVariant>> m_closed;
    QList<QByteArray> m_answers; // answers in turn; the last one stays

    // A prefix steers the reply: "500{...}" is sent with status 500 and the text after the prefix,
    // "slow{...}" arrives with 200 after 300 ms. The list must hold at least one answer, since the
    // handler reads its first entry.
    void serve(QList<QByteArray> answers)
    {
        m_answers = std::move(answers);
        m_env->server->on("GET", kResPath, [this](const KLocalHttpRequest &) {
            // Takes answers off the front until one is left and then repeats that one. With A and
            // B served, the requests get A, B, B and so on, so a test need not count the requests
            // that follow its last answer.
            const QByteArray body =
                m_answers.size() > 1 ? m_answers.takeFirst() : m_answers.first();
            if (body.startsWith("500"))
                return KScript::json(500, body.mid(3));
            if (body.startsWith("slow"))
                return KScript::json(200, body.mid(4)).withDelay(300);
            return KScript::json(200, body);
        });
    }
    // One entry per recorded request in order of arrival, so the size doubles as the number of
    // loads so far.
    QList<QUrlQuery> queries() const
    {
        QList<QUrlQuery> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kResPath))
            out << QUrlQuery(KScreenTestEnv::ownQuery(request));
        return out;
    }
    // Gives an empty text both for a missing key and for an empty value. Where that difference
    // matters, lastHas() has to be asked.
    QString last(const char *key) const
    {
        const QList<QUrlQuery> all = queries();
        return all.isEmpty() ? QString() : all.back().queryItemValue(QString::fromLatin1(key));
    }
    // Checks for the key itself, which proves that a filter was left out of the request and not
    // merely sent empty. It is false as well when no request was made.
    bool lastHas(const char *key) const
    {
        return !queries().isEmpty() && queries().back().hasQueryItem(QString::fromLatin1(key));
    }
    // Builds the screen by its registered name, as a route with a "focus" value would, and returns
    // after the first load has succeeded or failed. That load is request number one for settle().
    CalendarResourcesScreen *open(const QString &focus)
    {
        kjson::Object values;
        values["focus"] = kjson::jstr(focus);
        QWidget *page = KScreenRegistry::make(QStringLiteral("CalendarResourcesScreen"), values);
        m_closed = std::make_shared<std::optional<QVariant>>();
        // The push is detached because its task ends when the page closes; waiting for it here
        // would keep the test from ever using the open page.
        kDetach(resAwaitPush(m_env->navigator, page, m_closed), QStringLiteral("test push"));
        auto *screen = qobject_cast<CalendarResourcesScreen *>(page);
        // A loaded page and a shown failure both end the wait, so a test that expects an error
        // does not sit out the time limit.
        kWaitFor([&] {
            return (screen->page().has_value() && !screen->loadCycle().isLoading()) ||
                   screen->showsFailure();
        });
        return screen;
    }
    // The number is the total since the test began, the opening request included: the first action
    // after open() waits for 2. The count must match exactly, so a surplus request fails the wait
    // just as a missing one does.
    void settle(CalendarResourcesScreen *screen, qsizetype requests)
    {
        QVERIFY(kWaitFor(
            [&] { return queries().size() == requests && !screen->loadCycle().isLoading(); }));
    }
    // Returns null when no descendant has both the name and the type, which the tests also use to
    // prove that a widget is absent.
    template <typename T>
    T *child(QWidget *screen, const QString &key)
    {
        return screen->findChild<T *>(key);
    }
    // Works for push buttons, tool buttons and check boxes through their common base. The name is
    // printed when the button is missing, since the line number alone would always point here.
    void click(QWidget *screen, const QString &key)
    {
        auto *button = child<QAbstractButton>(screen, key);
        QVERIFY2(button, qPrintable(key));
        button->click();
    }
    // Waits until the session has taken the language, so it is in force before the screen is built
    // or loads again.
    void setLang(const QString &lang) { kAwait(KSession::instance().setLang(lang)); }

private Q_SLOTS:
    // The session outlives the environment, so a test that switched to "pt" would pass its
    // language on if it were not put back here.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(900, 900));
        setLang(QStringLiteral("en"));
    }
    void cleanup()
    {
        m_env.reset();
        m_closed.reset();
    }

    // Each row gives one text in and three labels out: the full day, the short day and the month.
    // English keeps the day first as Portuguese does, so 2024-05-03 is "03/05/2024 Fri", and only
    // the weekday's name differs.
    void dateTexts_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("shortDay");
        QTest::addColumn<QString>("month");
        QTest::newRow("en") << "en"
                            << "2024-05-03"
                            << "03/05/2024 Fri"
                            << "3/5"
                            << "05/2024";
        QTest::newRow("jp") << "jp"
                            << "2024-05-03"
                            << "2024年5月3日(金)"
                            << "5/3"
                            << "2024年5月";
        QTest::newRow("pt") << "pt"
                            << "2025-03-07"
                            << "07/03/2025 sex"
                            << "7/3"
                            << "03/2025";
        QTest::newRow("zh reads as en") << kcalav::lang("zh") << "2025-03-07"
                                        << "07/03/2025 Fri"
                                        << "7/3"
                                        << "03/2025";
        // Day labels need two-digit parts and return anything else unchanged. The month label is
        // less strict: it gets the first seven characters, "2025-3-", and still makes "3/2025".
        QTest::newRow("one-digit parts") << "en"
                                         << "2025-3-7"
                                         << "2025-3-7"
                                         << "2025-3-7"
                                         << "3/2025";
        QTest::newRow("no dash") << "jp"
                                 << "2025"
                                 << "2025"
                                 << "2025"
                                 << "2025";
        // The parts are not checked for being numbers by the month label, so "x" is carried into
        // "2025年x月", while the two day labels give the text back as it is.
        QTest::newRow("month no number") << "jp"
                                         << "2025-x"
                                         << "2025-x"
                                         << "2025-x"
                                         << "2025年x月";
    }
    // The first seven characters of a full date are its year and month, which is the form the
    // month label expects.
    void dateTexts()
    {
        QFETCH(QString, lang);
        QFETCH(QString, text);
        QFETCH(QString, day);
        QFETCH(QString, shortDay);
        QFETCH(QString, month);
        QCOMPARE(kcalres::dayLabel(text, lang), day);
        QCOMPARE(kcalres::shortDay(text, lang), shortDay);
        QCOMPARE(kcalres::monthLabel(text.left(7), lang), month);
    }

    // Steps across the year's end in both directions: December 2025 forward gives "2026-01",
    // January 2025 back gives "2024-12". If the month cannot be read, the step starts from the
    // day, so "2024-05-03" leads to "2024-06".
    void monthSteps_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("expected");
        QTest::newRow("december forward") << "2025-12"
                                          << "2025-12-03" << 1 << "2026-01";
        QTest::newRow("january back") << "2025-01"
                                      << "2025-01-03" << -1 << "2024-12";
        QTest::newRow("bad month uses the day") << "xx"
                                                << "2024-05-03" << 1 << "2024-06";
    }
    void monthSteps()
    {
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(int, direction);
        QFETCH(QString, expected);
        QCOMPARE(kcalres::stepMonth(month, day, direction), expected);
        // When neither month nor day can be read the step starts from the current month. The
        // expected text is built with a two-digit month, since the result is always padded.
        const QDate next = QDate::currentDate().addMonths(1);
        QCOMPARE(
            kcalres::stepMonth("x", "y", 1),
            QStringLiteral("%1-%2").arg(next.year()).arg(next.month(), 2, 10, QLatin1Char('0')));
    }

    // A key without a text comes back as itself, so a gap is visible on the screen. The time is
    // the "hh:mm" after a T or a space, with seconds cut off, and a date without a time gives an
    // empty text.
    void textsAndReaders()
    {
        QCOMPARE(kcalres::t("pt", "back_period"), QStringLiteral("Voltar ao período"));
        QCOMPARE(kcalres::t("jp", "today"), QStringLiteral("今日"));
        QCOMPARE(kcalres::t("en", "no_such_key"), QStringLiteral("no_such_key"));
        QCOMPARE(kcalres::timeOf("2024-05-03T09:00"), QStringLiteral("09:00"));
        QCOMPARE(kcalres::timeOf("2024-05-03 14:30:00"), QStringLiteral("14:30"));
        QCOMPARE(kcalres::timeOf("2024-05-03"), QString());
        const kjson::Object values =
            kjson::parse("{\"a\":\"7\",\"b\":\"7.5\",\"c\":7.9,\"l\":{}}")->as_object();
        // A text must be a whole number to count, so "7" gives 7 but "7.5" gives 0. A real number
        // is cut instead, so 7.9 gives 7.
        QCOMPARE(kjson::integer(kjson::at(values, "a")), 7);
        QCOMPARE(kjson::integer(kjson::at(values, "b")), 0);
        QCOMPARE(kjson::integer(kjson::at(values, "c")), 7);
        // A state the screen does not know gets a muted background and thus still has a colour to
        // be drawn with.
        QCOMPARE(kcalres::cellColors("odd").bg, KRole::kSurfaceMuted);
    }

    void dayBar()
    {
        // 6 to 19 is 13 hours: every second hour gets a tick.
        QCOMPARE(kcalres::DayBarGeometry(6, 19, 300).ticks(),
                 (QList<int>{6, 8, 10, 12, 14, 16, 18}));
        // Ten hours on 300 pixels make 30 pixels an hour, or half a pixel a minute; the values
        // below follow from that.
        const kcalres::DayBarGeometry ten(8, 18, 300);
        // Five minutes would be 2.5 pixels wide, so the minimum of 3 applies.
        QCOMPARE(ten.booking(9 * 60, 9 * 60 + 5, 22).width(), 3.0);
        // A booking wholly before or after the day is not dropped but held at the edge: 6 to 7
        // o'clock sits at 0 with the minimum width, and 19 to 20 starts at 300.
        QCOMPARE(ten.booking(6 * 60, 7 * 60, 22), QRectF(0, 0, 3, 22));
        QCOMPARE(ten.booking(19 * 60, 20 * 60, 22).left(), 300.0);
        // The past part is held between 0 and the full width, so a minute before midnight or
        // beyond the day's end cannot draw outside the bar.
        QCOMPARE(ten.past(-1), 0.0);
        QCOMPARE(ten.past(1500), 300.0);
        QCOMPARE(ten.labelLeft(8), 0.0);
        // The last label stops 28 pixels short of the right edge, because starting at 300 would
        // put it outside the bar.
        QCOMPARE(ten.labelLeft(18), 272.0);
        // A day that ends where it starts is stretched to one hour, which avoids dividing by zero:
        // with 9 to 10 on 300 pixels, 9:30 falls on 150.
        const kcalres::DayBarGeometry flat(9, 9, 300);
        QCOMPARE(flat.last, 10);
        QCOMPARE(flat.x(9 * 60 + 30), 150.0);
        // On a bar narrower than the minimum width the bar wins, so the booking is 2 wide and not
        // 3.
        QCOMPARE(kcalres::DayBarGeometry(8, 18, 2).booking(600, 601, 22).width(), 2.0);
    }

    // An empty expected date stands for today, which a fixed row cannot name. "2025-3-7" belongs
    // here because the focus, too, has to have two-digit parts.
    void opensOnItsDay_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("date");
        // An empty date: today's.
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("no date") << "xyz" << QString();
        QTest::newRow("one-digit month") << "2025-3-7" << QString();
        QTest::newRow("a date") << "2024-05-03"
                                << "2024-05-03";
    }
    void opensOnItsDay()
    {
        QFETCH(QString, focus);
        QFETCH(QString, date);
        serve({"{\"ready\":true}"});
        // Noted before the screen opens, so the day the screen picks cannot lie before it even if
        // midnight passes during the test.
        const QDate since = QDate::currentDate();
        CalendarResourcesScreen *screen = open(focus);
        QCOMPARE(last("mode"), QStringLiteral("day"));
        if (date.isEmpty())
            date = kOfToday(since, last("date"), [](const QDate &day) { return kcalav::ymd(day); });
        QCOMPARE(last("date"), date);
        // The month follows the day from the start, so switching to the month view begins in the
        // right one.
        QCOMPARE(screen->month(), date.left(7));
        if (focus == u"2024-05-03")
            QCOMPARE(child<QPushButton>(screen, "res-range")->text(),
                     QStringLiteral("03/05/2024 Fri"));
        QVERIFY(child<QWidget>(screen, "res-empty"));
    }

    void modesShortcutsAndArrows()
    {
        serve({"{\"ready\":true,\"shortcuts\":[{\"key\":\"week\",\"label\":\"W\",\"start\":\"2024-"
               "05-06\",\"end\":\"2024-05-12\"}]}"});
        setLang(QStringLiteral("pt"));
        CalendarResourcesScreen *screen = open("2024-05-03");
        // The answer brings no modes, so the buttons show their built-in names, which are these
        // even with the session in "pt".
        QCOMPARE(child<QPushButton>(screen, "res-mode-day")->text(), QStringLiteral("Day"));
        QCOMPARE(child<QPushButton>(screen, "res-mode-period")->text(), QStringLiteral("Period"));
        QCOMPARE(child<QPushButton>(screen, "res-mode-month")->text(), QStringLiteral("Month"));
        // Choosing the mode that is already active must not load again. The events are drained
        // first, so that a request set off by the click would have been counted.
        click(screen, "res-mode-day");
        kDrainEvents();
        QCOMPARE(queries().size(), 1);
        // A period answer without "range" empties the period.
        click(screen, "res-mode-period");
        settle(screen, 2);
        QCOMPARE(last("mode"), QStringLiteral("period"));
        QVERIFY(!lastHas("start") && !lastHas("date"));
        QCOMPARE(screen->start(), QString());
        // The shortcut fills the period that was empty a moment ago, and its two dates go into the
        // request exactly as the answer gave them.
        click(screen, "res-sc-week");
        settle(screen, 3);
        QCOMPARE(last("start"), QStringLiteral("2024-05-06"));
        QCOMPARE(last("end"), QStringLiteral("2024-05-12"));
        click(screen, "res-mode-month");
        settle(screen, 4);
        // A month answer without "month" keeps the month asked for; without month_next the
        // screen counts itself.
        QCOMPARE(last("month"), QStringLiteral("2024-05"));
        QCOMPARE(screen->month(), QStringLiteral("2024-05"));
        click(screen, "res-next");
        settle(screen, 5);
        QCOMPARE(last("month"), QStringLiteral("2024-06"));
        // The label follows the month the screen counted itself, May plus one, since this answer
        // names no month either.
        QCOMPARE(child<QPushButton>(screen, "res-range")->text(), QStringLiteral("06/2024"));
    }

    // The second answer is held back for 300 ms, which gives the test time to look at the screen
    // while it is loading.
    void arrowsWaitForTheAnswer()
    {
        serve({kResDay, QByteArray("slow") + kResDay});
        CalendarResourcesScreen *screen = open("2024-05-03");
        click(screen, "res-next");
        QVERIFY(screen->loadCycle().isLoading());
        QVERIFY(!child<QToolButton>(screen, "res-prev")->isEnabled());
        QVERIFY(!child<QToolButton>(screen, "res-next")->isEnabled());
        // A second click while the answer is out asks for nothing more.
        screen->shift(1);
        // Still two requests: had the extra shift been carried out, the count would be three and
        // this wait would fail.
        settle(screen, 2);
        QCOMPARE(last("date"), QStringLiteral("2024-05-04"));
        QVERIFY(child<QToolButton>(screen, "res-next")->isEnabled());
    }

    // The answers are queued in the order of the steps: the day on opening, the period, the day
    // reached from a cell and the period again after going back.
    void periodDrillAndBack()
    {
        serve({kResDay, kResPeriod, kResDay, kResPeriod});
        setLang(QStringLiteral("pt"));
        CalendarResourcesScreen *screen = open("2024-05-03");
        screen->setMode(QStringLiteral("period"));
        settle(screen, 2);
        auto *grid = child<KResGridCanvas>(screen, "res-grid");
        QVERIFY(grid);
        // Sala A ends after two cells; the van has three.
        QCOMPARE(grid->cellCount(), 5);
        // The cells are taken from the row and not filled up to the number of days, so the third
        // day has no rectangle for this room.
        QVERIFY(grid->cellRect("res-cell-room:12-2024-05-05").isNull());
        // The spoken name joins row, date, state and count. "free" is translated by the legend,
        // "odd" is not in it and stays as it is, and a cell without a count has no number at the
        // end.
        QCOMPARE(grid->cellAt(0).name, QStringLiteral("Sala A, 03/05/2024 sex: Livre, 2"));
        QCOMPARE(grid->cellAt(1).name, QStringLiteral("Sala A, 04/05/2024 sáb: odd"));
        // The cells are drawn on one canvas and are not widgets, so assistive tools see them only
        // if the canvas reports them as children of its own.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(accessible);
        QCOMPARE(accessible->childCount(), 5);
        QCOMPARE(accessible->child(0)->text(QAccessible::Name),
                 QStringLiteral("Sala A, 03/05/2024 sex: Livre, 2"));
        QCOMPARE(accessible->child(0)->role(), QAccessible::Button);

        // With no widget to click, the cell's place is asked for by name and the click goes to the
        // canvas at that point.
        const QRect cell = grid->cellRect("res-cell-room:12-2024-05-03");
        grid->parentWidget()->parentWidget()->show();
        QTest::mouseClick(grid, Qt::LeftButton, {}, cell.center());
        settle(screen, 3);
        QCOMPARE(last("mode"), QStringLiteral("day"));
        QCOMPARE(last("date"), QStringLiteral("2024-05-03"));
        QCOMPARE(child<QPushButton>(screen, "res-back")->text(),
                 QStringLiteral("Voltar ao período"));

        // Back returns to the period asked before the drill; a second back closes the screen.
        QVERIFY(m_env->navigator->back());
        settle(screen, 4);
        QCOMPARE(last("mode"), QStringLiteral("period"));
        QCOMPARE(last("start"), QStringLiteral("2024-05-03"));
        QCOMPARE(last("end"), QStringLiteral("2024-05-05"));
        // Leaving the drill restores the period but keeps the day that was looked at. The way back
        // is used up, so the next back() belongs to the navigator.
        QCOMPARE(screen->day(), QStringLiteral("2024-05-03"));
        QVERIFY(!screen->backPoint());
        m_env->navigator->back();
        QVERIFY(kWaitFor([&] { return m_closed->has_value(); }));
        // Closing without a choice must not look like a booking, so the result is either invalid
        // or an empty map.
        QVERIFY(!m_closed->value().isValid() || m_closed->value().toMap().isEmpty());
    }

    void slotsAndPick()
    {
        serve({kResDay});
        setLang(QStringLiteral("pt"));
        CalendarResourcesScreen *screen = open("2024-05-03");
        // The name is made of the row's key and the slot's start, which keeps slots of the same
        // hour in different rooms apart.
        auto *slot = child<QPushButton>(screen, "res-slot-room:12-09:00");
        QVERIFY(slot);
        QCOMPARE(slot->text(), QStringLiteral("09:00–10:00"));
        // The visible text has just the times; the accessible name adds the room, which is
        // otherwise clear only from the button's place.
        QCOMPARE(slot->accessibleName(), QStringLiteral("Sala A 09:00–10:00"));
        QVERIFY(!child<QPushButton>(screen, "res-slot-room:12-08:00")); // past
        QVERIFY(child<QWidget>(screen, "res-hint-room:12"));
        // Sala B: every slot past, no hint.
        QCOMPARE(child<QLabel>(screen, "res-no-slots-room:14")->text(),
                 QStringLiteral("Sem horário livre"));
        QVERIFY(!child<QWidget>(screen, "res-hint-room:14"));
        // A slot that may not be booked is still a button. Clicking it shows the "no_create" text
        // of the answer and leaves the page open, so the user can pick another.
        click(screen, "res-slot-room:12-12:00");
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Sem permissão"; }));
        QVERIFY(!m_closed->has_value());
        // This click closes the page with the slot as its result. The slot's create block names no
        // resource, so "rb" and "rb_label" come from the row it belongs to.
        slot->click();
        QVERIFY(kWaitFor([&] { return m_closed->has_value(); }));
        const QVariantMap result = m_closed->value().toMap();
        QCOMPARE(result.value("start").toString(), QStringLiteral("2024-05-03T09:00"));
        QCOMPARE(result.value("end").toString(), QStringLiteral("2024-05-03T10:00"));
        QCOMPARE(result.value("rb").toString(), QStringLiteral("room:12"));
        QCOMPARE(result.value("rb_label").toString(), QStringLiteral("Sala A"));
    }

    void filtersMakeTheQuery()
    {
        // Nine answers have rows and the tenth has none and stays. The tenth request falls inside
        // the loop below, so the page is empty by the time the texts for "nothing found" are
        // checked.
        serve({kResDay, kResDay, kResDay, kResDay, kResDay, kResDay, kResDay, kResDay, kResDay,
               "{\"ready\":true,\"labels\":{\"no_match\":\"Nada livre\",\"none\":\"Nada\"}}"});
        CalendarResourcesScreen *screen = open("2024-05-03");
        // The kinds are sent in the order they were chosen, so "vehicle,room" comes out although
        // the answer lists rooms first.
        click(screen, "res-kind-vehicle");
        settle(screen, 2);
        click(screen, "res-kind-room");
        settle(screen, 3);
        QCOMPARE(last("kinds"), QStringLiteral("vehicle,room"));
        QVERIFY(child<QAbstractButton>(screen, "res-kind-room")->isChecked());

        // Only an end: the start becomes 09:00, the window is invalid and nothing is sent.
        screen->setTime(false, QStringLiteral("08:00"));
        settle(screen, 4);
        QCOMPARE(child<QPushButton>(screen, "res-tf")->text(), QStringLiteral("09:00"));
        QVERIFY(!lastHas("time_from") && !lastHas("time_to"));
        // The box for free resources needs a valid window and is missing here, while the button to
        // clear remains so that the user can get out of this state.
        QVERIFY(!child<QCheckBox>(screen, "res-onlyfree"));
        QVERIFY(child<QPushButton>(screen, "res-clear"));

        // Setting a start corrects the end where needed. 14:30 lies after 12:00, so the end moves
        // to an hour later, 15:30. 23:15 plus an hour would pass midnight and is held at 23:59.
        // 09:00 lies before 11:00, so that end stays.
        const struct {
            const char *from, *to, *start, *expectedTo;
        } cases[] = {{"", "12:00", "14:30", "15:30"},
                     {"", "", "23:15", "23:59"},
                     {"", "11:00", "09:00", "11:00"}};
        // Running total for settle(). Four requests are done by now, and each change below adds
        // exactly one.
        qsizetype asked = 4;
        for (const auto &step : cases) {
            screen->clearWindow();
            settle(screen, ++asked);
            // An empty end is skipped and not set, because settle() would otherwise wait for a
            // load that this row does not plan for.
            if (*step.to) {
                screen->setTime(false, QString::fromLatin1(step.to));
                settle(screen, ++asked);
            }
            screen->setTime(true, QString::fromLatin1(step.start));
            settle(screen, ++asked);
            QCOMPARE(screen->timeTo(), QString::fromLatin1(step.expectedTo));
        }
        // The window of the last row is still set, and being valid it is sent, unlike the one from
        // 09:00 to 08:00 above.
        QCOMPARE(last("time_from"), QStringLiteral("09:00"));
        QCOMPARE(last("time_to"), QStringLiteral("11:00"));
        child<QCheckBox>(screen, "res-onlyfree")->setChecked(true);
        settle(screen, ++asked);
        QCOMPARE(last("only_free"), QStringLiteral("1"));
        // With a filter for free resources on, the empty page says that nothing matches; after
        // clearing, the same empty answer gets the plain text for no resources.
        QCOMPARE(child<KEmpty>(screen, "res-empty")->findChild<QLabel *>()->text(),
                 QStringLiteral("Nada livre"));
        click(screen, "res-clear");
        settle(screen, ++asked);
        // One click resets the window and the box together, with a single request for all of it.
        QVERIFY(!screen->onlyFree() && screen->timeFrom().isEmpty() && screen->timeTo().isEmpty());
        QVERIFY(!lastHas("only_free"));
        QCOMPARE(child<KEmpty>(screen, "res-empty")->findChild<QLabel *>()->text(),
                 QStringLiteral("Nada"));
    }

    // Runs through a good answer, a server error and an answer that is not ready, to show what the
    // screen keeps in each case.
    void failuresAndUnavailable()
    {
        serve({kResDay, "500{\"message\":\"Servidor fora\"}", "{\"ready\":false}"});
        setLang(QStringLiteral("pt"));
        CalendarResourcesScreen *screen = open("2024-05-03");
        screen->reload();
        settle(screen, 2);
        // The rows of the last good answer stay visible under the error, so a failed reload costs
        // the user nothing already on the screen.
        QVERIFY(child<QWidget>(screen, "res-row-room:12"));
        QVERIFY(child<QWidget>(screen, "res-error"));
        QCOMPARE(child<QPushButton>(screen, "res-retry")->text(), QStringLiteral("Recarregar"));
        // The error is shown in the page with its own button, and a snack on top would report it
        // twice.
        QCOMPARE(m_env->snack(), QString());
        click(screen, "res-retry");
        settle(screen, 3);
        QVERIFY(!child<QWidget>(screen, "res-error"));
        // This answer carries no texts, so the sentence is the screen's own in the session's
        // language.
        QCOMPARE(child<KEmpty>(screen, "res-unavailable")->findChild<QLabel *>()->text(),
                 QStringLiteral("Reserva de salas e equipamentos indisponível neste ambiente."));
        // Modes and filters stay on the screen even when booking is unavailable, so the user can
        // still change the view from here.
        QVERIFY(child<QWidget>(screen, "res-modes") && child<QWidget>(screen, "res-filters"));
    }
};

QTEST_MAIN(TstCalendarResources)
#include "tst_calendar_resources.moc"
