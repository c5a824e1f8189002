/*
 * Runs the calendar availability screen against a local HTTP server and checks the queries it
 * sends, the widgets it shows and the result it closes with. serve() queues the answers, open()
 * pushes the screen and waits for its first load, then a test acts on widgets found by object name
 * and calls settle() before it looks at the next query. The reader, label and bar tests call the
 * helpers directly and open no screen. Each test gets a new environment from init(), so its
 * request count starts from zero.
 */
#include "core/json_shape.h"
#include "local_day.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/calendar/calendar_availability_screen.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/date_picker.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Week, picker and people search all go to this one path, so the fake server tells them apart only
// by their turn in the queue.
const QString kAvPath = QStringLiteral("/api/mobile/brisel/v1/calendar_availability_page.php");

// A week: two candidate days (the 6th with two free times and three rows), a holiday, a past
// weekend day and a day blocked by Ana and Bo; Portuguese labels; Ana (7, the user), Bo (8)
// and room 12 chosen.
QByteArray avWeek(const char *extra = "")
{
    // The extra text is pasted in just before the closing brace, so it has to begin with a comma.
    // Tests also alter the answer with replace() on exact pieces of this text; a piece that no
    // longer matches after an edit here is left unreplaced without any error.
    return QByteArray(
               "{\"title\":\"Disponibilidade\",\"me\":7,"
               "\"labels\":{\"candidates\":\"Dias livres\",\"no_candidates\":\"Nenhum dia\","
               "\"other_days\":\"Outros dias\",\"all_free\":\"Todos "
               "livres\",\"privacy\":\"Privado\"},"
               "\"range\":{\"start\":\"2024-05-06\",\"end\":\"2024-05-10\"},"
               "\"selection\":{\"users\":[{\"id\":7,\"name\":\"Ana\"},{\"id\":8,\"name\":\"Bo\"}],"
               "\"resources\":[{\"key\":\"room:12\",\"label\":\"Sala A\"}]},"
               "\"shortcuts\":[{\"key\":\"week\",\"label\":\"Semana\",\"start\":\"2024-05-13\","
               "\"end\":\"2024-05-17\"}],"
               "\"days\":["
               "{\"date\":\"2024-05-06\",\"candidate\":true,\"free_slots\":["
               "{\"from\":\"09:00\",\"to\":\"10:30\",\"minutes\":90,\"start\":\"2024-05-06T09:00\","
               "\"end\":\"2024-05-06T10:30\",\"rb\":\"room:12\"},"
               "{\"from\":\"14:00\",\"to\":\"15:00\",\"minutes\":60,\"start\":\"2024-05-06T14:00\","
               "\"end\":\"2024-05-06T15:00\",\"rb\":\"room:99\"}],"
               "\"rows\":[{\"type\":\"user\",\"name\":\"Ana\",\"free\":true,\"busy_ranges\":[{"
               "\"from\":\"11:00\",\"to\":\"12:00\"}]},"
               "{\"type\":\"user\",\"name\":\"Bo\",\"free\":true,\"busy_ranges\":[{\"from\":\"15:"
               "00\",\"to\":\"19:00\",\"kind\":\"absence\"}]},"
               "{\"type\":\"resource\",\"name\":\"Sala A\",\"free\":true}]},"
               "{\"date\":\"2024-05-07\",\"candidate\":false,\"blocked_by\":[\"Ana\",\"Bo\"]},"
               "{\"date\":\"2024-05-08\",\"candidate\":true,\"free_slots\":[{\"from\":\"09:00\","
               "\"to\":\"10:00\",\"minutes\":60}],"
               "\"rows\":[{\"type\":\"user\",\"name\":\"Ana\",\"free\":true}]},"
               "{\"date\":\"2024-05-05\",\"candidate\":false,\"weekend\":true,\"past\":true,\"dow_"
               "label\":\"dom\"}]") +
           extra + "}";
}

// Stores what the page was closed with. The optional stays empty while the page is open, which is
// how a test tells "not closed" from "closed with a value". The shared pointer is taken by value,
// so the waiting coroutine keeps the optional alive after the test has let go of it.
QCoro::Task<void> avAwaitPush(KNavigator *navigator, QWidget *page,
                              std::shared_ptr<std::optional<QVariant>> out)
{
    QCoro::Task<QVariant> pushed = navigator->push(page);
    const QVariant result = co_await std::move(pushed);
    *out = result;
}

// The text must parse and have an object at its top level, as the result is used without a check.
kjson::Object avObject(const char *json)
{
    return kjson::parse(json)->as_object();
}

} // namespace

// Holds the helpers that the screen tests share. Their state lives in three members that init(),
// serve() and open() set and cleanup() partly clears.
class TstCalendarAvailability : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Belongs to the screen opened last: open() puts a new, empty optional here, so the result of
    // an earlier screen cannot be mistaken for that of the current one.
    std::shared_ptr<std::optional<QVariant>> m_closed;
    QList<QByteArray> m_answers; // answers in turn; the last one stays

    // Starts a new queue and may be called again in the middle of a test. The list must not be
    // empty. With two answers A and B, the first request takes A, and the second and all later
    // ones get B, because the last answer is read but not taken out.
    void serve(QList<QByteArray> answers)
    {
        m_answers = std::move(answers);
        m_env->server->on("GET", kAvPath, [this](const KLocalHttpRequest &) {
            const QByteArray body =
                m_answers.size() > 1 ? m_answers.takeFirst() : m_answers.first();
            // A leading 500 marks a failure: 500{"message":"boom"} is sent as status 500 with the
            // body {"message":"boom"}. The other answers start with a brace, so they cannot be
            // confused with it.
            if (body.startsWith("500"))
                return KScript::json(500, body.mid(3));
            return KScript::json(200, body);
        });
    }
    // Lists the queries in the order the server holds its requests, so last() is the newest and
    // size() is a running total.
    QStringList queries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kAvPath))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    // Makes the page through the registry, by name and with a focus value, then pushes it without
    // waiting for it to close. It returns once a page has been read or the failure view is shown,
    // so a test may go on to look at widgets or at showsFailure().
    CalendarAvailabilityScreen *open(const QString &focus)
    {
        kjson::Object values;
        values["focus"] = kjson::jstr(focus);
        QWidget *page = KScreenRegistry::make(QStringLiteral("CalendarAvailabilityScreen"), values);
        m_closed = std::make_shared<std::optional<QVariant>>();
        kDetach(avAwaitPush(m_env->navigator, page, m_closed), QStringLiteral("test push"));
        auto *screen = qobject_cast<CalendarAvailabilityScreen *>(page);
        kWaitFor([&] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }
    // Finds a widget by type and object name and gives null when there is none, which the tests
    // use to check that something is not shown. Look a widget up again after a reload instead of
    // keeping the old pointer.
    template <typename T>
    T *child(QWidget *screen, const QString &key)
    {
        return screen->findChild<T *>(key);
    }
    // The number is the total since the environment was made, not the number of new requests: the
    // first load is 1, so the first change waits for 2. Waiting for the load cycle as well ensures
    // that the answer has been dealt with, not just asked for.
    void settle(CalendarAvailabilityScreen *screen, int requests)
    {
        QVERIFY(kWaitFor(
            [&] { return queries().size() == requests && !screen->loadCycle().isLoading(); }));
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(900, 900)); }
    void cleanup()
    {
        m_env.reset();
        m_closed.reset();
    }

    void readersAndDates()
    {
        // Numbers are cut towards zero, not rounded down: 7.9 gives 7 and -7.9 gives -7. Text that
        // holds digits is converted, and other text gives 0.
        const kjson::Object values =
            avObject("{\"a\":7.9,\"b\":\"12\",\"c\":\"ab\",\"d\":-7.9,\"l\":{},\"m\":[1]}");
        QCOMPARE(kjson::integer(kjson::at(values, "a")), 7);
        QCOMPARE(kjson::integer(kjson::at(values, "b")), 12);
        QCOMPARE(kjson::integer(kjson::at(values, "c")), 0);
        QCOMPARE(kjson::integer(kjson::at(values, "d")), -7);
        // An object in place of a list is an error, while a missing parent object just means an
        // empty list.
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)kjson::shapeList(values, "l"));
        QVERIFY(kjson::shapeList(nullptr, "list").isEmpty());
        QVERIFY(kjson::object(kjson::at(values, "m")).empty());
        QCOMPARE(kcalav::ymd(QDate(2024, 1, 5)), QString("2024-01-05"));
        // Month and day are padded to two digits, the year is not.
        QCOMPARE(kcalav::ymd(QDate(999, 1, 5)), QString("999-01-05"));
        // Fields past their range roll over instead of failing: month 13 of 2024 becomes January
        // 2025 and January 32 becomes February 1. The tail after the day is ignored, but month and
        // day must have two digits, so 2024-3-5 is refused.
        QCOMPARE(kcalav::parse("2024-13-01T9"), std::optional<QDate>(QDate(2025, 1, 1)));
        QCOMPARE(kcalav::parse("2024-01-32"), std::optional<QDate>(QDate(2024, 2, 1)));
        QVERIFY(!kcalav::parse("2024-3-5"));
        // An unknown text key comes back as itself, and a language without its own texts, here zh,
        // gets the English ones.
        QCOMPARE(kcalav::t("en", "no_such_text"), QString("no_such_text"));
        QCOMPARE(kcalav::t(kcalav::lang("zh"), "self"), QString("me"));
        QCOMPARE(kcalav::t(kcalav::lang("jp"), "self"), QString("自分"));
    }

    void labels_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("day");
        // The range puts the day before the month without padding, while the day label pads both:
        // 1/5 is the first of May and 05/03 the fifth of March.
        QTest::newRow("en") << "en"
                            << "2024-05-01"
                            << "2024-05-03"
                            << "1/5 Wed – 3/5 Fri"
                            << "05/03 Tue";
        // Japanese turns the order round: month first, with the weekday in brackets.
        QTest::newRow("jp") << "jp"
                            << "2024-05-01"
                            << "2024-05-03"
                            << "5/1(水) – 5/3(金)"
                            << "3月5日(火)";
        // Equal start and end collapse into one date, with no dash.
        QTest::newRow("pt one day") << "pt"
                                    << "2024-05-06"
                                    << "2024-05-06"
                                    << "6/5 seg"
                                    << "05/03 ter";
        // An end that cannot be read is shown as it came, next to a start that is still formatted.
        QTest::newRow("zh") << kcalav::lang("zh") << "2024-05-06"
                            << "x"
                            << "6/5 Mon – x"
                            << "05/03 Tue";
    }
    void labels()
    {
        QFETCH(QString, lang);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, range);
        QFETCH(QString, day);
        QCOMPARE(kcalav::rangeLabel(start, end, lang), range);
        QCOMPARE(kcalav::dayLabel("2024-03-05", {}, lang), day);
        // The date without padding is one that parse() refuses, so the label falls back to the raw
        // text in every language.
        QCOMPARE(kcalav::dayLabel("2024-3-5", {}, lang), QString("2024-3-5"));
    }

    // All rows use a window from 8 to 19 o'clock on a bar 440 wide. That is 660 minutes, so one
    // hour takes 40: noon lies 4 hours in, at 160.
    void bars_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<qreal>("left");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QString>("colour"); // "" when nothing is drawn
        // A busy range of no length is still drawn 2 wide, so that it can be seen.
        QTest::newRow("zero length at noon")
            << QByteArray("{\"busy_ranges\":[{\"from\":\"12:00\",\"to\":\"12:00\"}]}") << 160.0
            << 2.0 << "orange";
        // The range ends before the window opens, so both ends are clamped to 8:00 and only the
        // minimum width is left at the edge.
        QTest::newRow("before the window")
            << QByteArray("{\"busy_ranges\":[{\"from\":\"06:00\",\"to\":\"07:00\"}]}") << 0.0 << 2.0
            << "orange";
        // Starts 10 hours in, at 400. The end at 21:00 is clamped to 19:00, which leaves one hour,
        // 40.
        QTest::newRow("past the window")
            << QByteArray("{\"busy_ranges\":[{\"from\":\"18:00\",\"to\":\"21:00\"}]}") << 400.0
            << 40.0 << "orange";
        QTest::newRow("absence")
            << QByteArray(
                   "{\"busy_ranges\":[{\"from\":\"08:00\",\"to\":\"19:00\",\"kind\":\"absence\"}]}")
            << 0.0 << 440.0 << "violet";
        // Free ranges get no minimum width: both ends clamp to the right edge and the width stays
        // 0. The empty colour matches no branch below, so the colour goes unchecked here.
        QTest::newRow("free outside")
            << QByteArray("{\"free_ranges\":[{\"from\":\"20:00\",\"to\":\"21:00\"}]}") << 440.0
            << 0.0 << "";
        // A single minute digit counts as minutes, so 9:5 is 9:05. That is 65 minutes into the
        // window, and 55 minutes remain until 10:00.
        QTest::newRow("9:5") << QByteArray(
                                    "{\"free_ranges\":[{\"from\":\"9:5\",\"to\":\"10:00\"}]}")
                             << 65.0 * 440 / 660 << 55.0 * 440 / 660 << "green";
        // A start without a colon lands on the left edge. The end at 9:00 is one hour in, hence
        // 40.
        QTest::newRow("no colon") << QByteArray(
                                         "{\"free_ranges\":[{\"from\":\"930\",\"to\":\"9:00\"}]}")
                                  << 0.0 << 40.0 << "green";
        // The start decides the place, 10:00 or 80, and an end before it gives the minimum width
        // instead of a negative one.
        QTest::newRow("backwards busy")
            << QByteArray("{\"busy_ranges\":[{\"from\":\"10:00\",\"to\":\"09:00\"}]}") << 80.0
            << 2.0 << "orange";
    }
    void bars()
    {
        QFETCH(QByteArray, row);
        QFETCH(qreal, left);
        QFETCH(qreal, width);
        QFETCH(QString, colour);
        const QList<kcalav::BarSegment> segments = kcalav::barSegments(
            AvailabilityRow::fromJson(kjson::parse(row)->as_object()), 8, 19, 440, 14);
        QCOMPARE(segments.size(), 1);
        // The 9:5 row gives 43.33 and 36.67 with endless decimals, so positions are compared
        // within a tolerance.
        QVERIFY2(qAbs(segments.first().rect.left() - left) < 0.01,
                 qPrintable(QString::number(segments.first().rect.left())));
        QVERIFY2(qAbs(segments.first().rect.width() - width) < 0.01,
                 qPrintable(QString::number(segments.first().rect.width())));
        const QColor drawn = segments.first().colour;
        if (colour == u"orange")
            QCOMPARE(drawn.rgb(), QColor(0xEA, 0x58, 0x0C).rgb());
        else if (colour == u"violet")
            QCOMPARE(drawn.rgb(), QColor(0x8B, 0x5C, 0xF6).rgb());
        else if (colour == u"green")
            QCOMPARE(drawn.rgb(), QColor(0xDC, 0xFC, 0xE7).rgb());
        // A bar too narrow for the 2 px minimum is all busy.
        const QList<kcalav::BarSegment> narrow =
            kcalav::barSegments(AvailabilityRow::fromJson(avObject(
                                    "{\"busy_ranges\":[{\"from\":\"12:00\",\"to\":\"12:00\"}]}")),
                                8, 19, 1.5, 14);
        // The minimum of 2 would stick out of a bar 1.5 wide, so the segment is limited to the bar
        // itself.
        QCOMPARE(narrow.first().rect, QRectF(0, 0, 1.5, 14));
    }

    void theFirstQueriesAndTheStartDate()
    {
        // The first answer carries a picker, a user 9 without a name and no resources; each of
        // these shows up in the chips or in the second query below.
        serve({avWeek(",\"picker\":{\"people\":[]}")
                   .replace("{\"id\":8,\"name\":\"Bo\"}", "{\"id\":9}")
                   .replace("{\"key\":\"room:12\",\"label\":\"Sala A\"}", ""),
               avWeek()});
        CalendarAvailabilityScreen *screen = open("2024-05-01T09:00");
        // Before any answer the focus text goes out unchanged, time included, as both start and
        // end. No users are sent, as the selection is not known yet.
        QCOMPARE(queries().first(), QString("start=2024-05-01T09:00&end=2024-05-01T09:00&hour_from="
                                            "8&hour_to=19&min_minutes=30"));
        // From the first answer on, the range of the server replaces the focus.
        QCOMPARE(screen->start(), QString("2024-05-06"));
        // A user without a name is shown by number, and the user whose id equals "me" gets the
        // suffix.
        QCOMPARE(child<QAbstractButton>(screen, "av-user-9")->text(), QString("#9"));
        QCOMPARE(child<QAbstractButton>(screen, "av-user-7")->text(), QString("Ana (me)"));
        QCOMPARE(child<QAbstractButton>(screen, "av-range")->text(), QString("6/5 Mon – 10/5 Fri"));
        screen->setMinMinutes(45);
        settle(screen, 2);
        // The query now repeats the answered range and selection. picker=0 appears because the
        // first answer already brought the picker, and resources is left out because none are
        // chosen.
        QCOMPARE(queries().last(), QString("start=2024-05-06&end=2024-05-10&hour_from=8&hour_to=19&"
                                           "min_minutes=45&picker=0&users=7,9"));

        for (const char *unreadable : {"", "x"}) {
            // Read before the screen opens, since the screen picks its own today afterwards and
            // midnight may fall between the two.
            const QDate since = QDate::currentDate();
            CalendarAvailabilityScreen *other = open(QString::fromLatin1(unreadable));
            Q_UNUSED(other);
            const QString asked = queries().last();
            // Keeps the part before the first ampersand, such as start=2024-05-06, so that the
            // start can be compared without knowing the end.
            const QString start = asked.section(u'&', 0, 0);
            QCOMPARE(start, kOfToday(since, start, [](const QDate &day) {
                         return "start=" + day.toString(Qt::ISODate);
                     }));
            QVERIFY(asked.startsWith(start + "&end="));
        }
    }

    void periodControls()
    {
        // An empty end in the answer is taken as the start, so the period is one day and its label
        // a single date.
        serve({avWeek().replace("\"end\":\"2024-05-10\"", "\"end\":\"\"")});
        CalendarAvailabilityScreen *screen = open("2024-05-01");
        QCOMPARE(screen->end(), QString("2024-05-06"));
        QCOMPARE(child<QAbstractButton>(screen, "av-range")->text(), QString("6/5 Mon"));
        // Setting the index of a combo box from code does not emit activated(), which Qt keeps for
        // a choice by the user, so the signal is sent by hand.
        const auto chooseHour = [&](const char *key, int hour) {
            auto *box = child<QComboBox>(screen, key);
            const int index = box->findData(hour);
            box->setCurrentIndex(index);
            Q_EMIT box->activated(index);
        };
        // The hours must stay at least one apart, and the one just chosen wins: 22 as the start
        // pushes the end from 19 to 23.
        chooseHour("av-from", 22);
        settle(screen, 2);
        QVERIFY(
            queries().last().contains("start=2024-05-06&end=2024-05-06&hour_from=22&hour_to=23&"));
        // The same rule the other way round: 5 as the end pulls the start from 22 down to 4.
        chooseHour("av-to", 5);
        settle(screen, 3);
        QVERIFY(queries().last().contains("hour_from=4&hour_to=5&"));
        // The lowest case: an end of 1 leaves 0 as the start.
        chooseHour("av-to", 1);
        settle(screen, 4);
        QVERIFY(queries().last().contains("hour_from=0&hour_to=1&"));
        QCOMPARE(child<QComboBox>(screen, "av-to")->currentText(), QString("1h"));
        child<QPushButton>(screen, "av-sc-week")->click();
        settle(screen, 5);
        QVERIFY(queries().last().startsWith("start=2024-05-13&end=2024-05-17&"));

        // The range dialog opens on the current range held inside what it offers.
        const QDate since = QDate::currentDate();
        child<QPushButton>(screen, "av-range")->click();
        KDatePicker *picker = nullptr;
        // The assignment inside the condition is meant: it keeps the dialog that was found and
        // ends the wait as soon as the pointer is not null.
        QVERIFY(kWaitFor([&] { return picker = m_env->window->findChild<KDatePicker *>(); }));
        QCOMPARE(picker->options().mode, KDatePickerOptions::Mode::Range);
        const QDate earliest = picker->options().minimum;
        QCOMPARE(earliest,
                 kOfToday(since, earliest, [](const QDate &day) { return day.addDays(-30); }));
        // The answers keep the range in May 2024, which lies before the earliest day on offer, so
        // the dialog starts on that earliest day.
        QCOMPARE(picker->options().initial, earliest);
        picker->cancel();
    }

    void chipsComeOffOneByOne()
    {
        // init() has already built an environment in the default language. It is dropped first,
        // because a plain assignment would build the new one while the old one still exists.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(900, 900), QStringList(), "pt");
        // The server answers with the selection it was asked for.
        const QByteArray both =
            "\"users\":[{\"id\":7,\"name\":\"Ana\"},{\"id\":8,\"name\":\"Bo\"}]";
        // The three answers match the steps below: both users, then only Bo, then no users with
        // the room still chosen.
        serve({avWeek(), avWeek().replace(both, "\"users\":[{\"id\":8,\"name\":\"Bo\"}]"),
               avWeek().replace(both, "\"users\":[]")});
        CalendarAvailabilityScreen *screen = open("2024-05-06");
        QCOMPARE(child<QAbstractButton>(screen, "av-user-7")->text(), QString("Ana (eu)"));
        QCOMPARE(child<QAbstractButton>(screen, "av-res-room:12")->text(), QString("Sala A"));
        child<QToolButton>(screen, "av-user-7-delete")->click();
        settle(screen, 2);
        // Checking the end of the query shows both that user 7 is gone and that the room is still
        // sent.
        QVERIFY(queries().last().endsWith("min_minutes=30&users=8&resources=room:12"));
        child<QToolButton>(screen, "av-user-8-delete")->click();
        settle(screen, 3);
        QVERIFY(queries().last().endsWith("min_minutes=30&resources=room:12"));
        // Taking off the last entry leaves nothing to ask about, so no request follows. Draining
        // the events gives an unwanted one the chance to show up before the count is checked.
        child<QToolButton>(screen, "av-res-room:12-delete")->click();
        kDrainEvents();
        QCOMPARE(queries().size(), 3);
        QCOMPARE(child<QLabel>(screen, "av-select-some")->text(),
                 QString("Escolha membros ou recursos."));
        QVERIFY(child<QWidget>(screen, "av-empty"));
        QVERIFY(!child<QWidget>(screen, "av-day-2024-05-06"));
        // The page itself remains, but its days are cleared, so no times of the former selection
        // stay on screen.
        QVERIFY(screen->page()->days.isEmpty());
    }

    void aFreeTimeClosesTheFinder()
    {
        serve({avWeek()});
        CalendarAvailabilityScreen *screen = open("2024-05-06");
        auto *chip = child<KChipButton>(screen, "av-slot-2024-05-06-09:00");
        QCOMPARE(chip->leadText() + chip->chipText(), QString("09:00–10:30  90min"));
        QCOMPARE(chip->accessibleName(), QString("06/05 Mon 09:00 to 10:30"));
        chip->click();
        QVERIFY(kWaitFor([&] { return m_closed->has_value(); }));
        // The room label is not part of the free time; it is looked up by key among the chosen
        // resources, where room:12 is Sala A.
        QCOMPARE((*m_closed)->toMap(), QVariantMap({{"start", "2024-05-06T09:00"},
                                                    {"end", "2024-05-06T10:30"},
                                                    {"rb", "room:12"},
                                                    {"rb_label", "Sala A"}}));

        // A room without a known label: no label; not allowed to create: a snack bar.
        screen = open("2024-05-06");
        // room:99 is not among the chosen resources, so the map has no rb_label key at all. The
        // wait cannot end on the earlier result, because open() has started a new optional.
        child<QAbstractButton>(screen, "av-slot-2024-05-06-14:00")->click();
        QVERIFY(kWaitFor([&] { return m_closed->has_value(); }));
        QCOMPARE((*m_closed)->toMap(), QVariantMap({{"start", "2024-05-06T14:00"},
                                                    {"end", "2024-05-06T15:00"},
                                                    {"rb", "room:99"}}));
        serve({avWeek(",\"can_create\":false")});
        screen = open("2024-05-06");
        // The free time is still shown and can be clicked; the refusal comes on the click, and the
        // finder stays open without a result.
        child<QAbstractButton>(screen, "av-slot-2024-05-06-09:00")->click();
        QCOMPARE(m_env->snack(), QString("You are not allowed to create events."));
        kDrainEvents();
        QVERIFY(!m_closed->has_value());
    }

    void dayCardsAndTheOtherDays()
    {
        // The third answer differs only in its range, which starts and ends on the 6th.
        serve({avWeek(), avWeek(),
               avWeek().replace("\"start\":\"2024-05-06\",\"end\":\"2024-05-10\"",
                                "\"start\":\"2024-05-06\",\"end\":\"2024-05-06\"")});
        CalendarAvailabilityScreen *screen = open("2024-05-06");
        auto *details = child<QToolButton>(screen, "av-exp-2024-05-06");
        QVERIFY(!details->isChecked());
        // Counts the days that are no candidates, here the 7th and the 5th. The caption comes from
        // the labels in the answer, not from the language of the app.
        QCOMPARE(child<QToolButton>(screen, "av-others")->text(), QString("Outros dias (2)"));
        QCOMPARE(child<QLabel>(screen, "av-blocked-2024-05-07")->text(),
                 QString("Not free: Ana, Bo"));
        auto *sunday = child<QLabel>(screen, "av-label-2024-05-05");
        // The weekday sent by the server wins over the built-in one, so dom appears although the
        // app runs in English.
        QCOMPARE(sunday->text(), QString("05/05 dom"));
        QCOMPARE(sunday->palette().color(QPalette::WindowText), QColor(0xB9, 0x1C, 0x1C));
        QCOMPARE(child<QLabel>(screen, "av-past-2024-05-05")->text(), QString("past"));
        // The 6th is a candidate and not past, so it has neither the past mark nor an entry among
        // the other days.
        QVERIFY(!child<QLabel>(screen, "av-past-2024-05-06"));
        QVERIFY(!child<QWidget>(screen, "av-other-2024-05-06"));
        // The user's choice survives a reload; a one-day range opens the others.
        child<QToolButton>(screen, "av-exp-2024-05-08")->click();
        // Another minimum length is the simplest way to force a reload, which brings the second
        // answer with the same days.
        screen->setMinMinutes(60);
        settle(screen, 2);
        QVERIFY(child<QToolButton>(screen, "av-exp-2024-05-08")->isChecked());
        QVERIFY(!child<QToolButton>(screen, "av-exp-2024-05-06")->isChecked());
        screen->setMinMinutes(90);
        settle(screen, 3);
        // The user never touched the 6th, so it follows the default, and that turns to open once
        // the range is a single day.
        QVERIFY(child<QToolButton>(screen, "av-exp-2024-05-06")->isChecked());
    }

    void aFailedReloadKeepsTheDays()
    {
        // The failure comes second, when there is already a page to keep. The third answer is for
        // the retry.
        serve({avWeek(), "500{\"message\":\"boom\"}", avWeek()});
        CalendarAvailabilityScreen *screen = open("2024-05-06");
        screen->setMinMinutes(60);
        QVERIFY(kWaitFor([&] { return child<QLabel>(screen, "av-error-text"); }));
        QCOMPARE(child<QLabel>(screen, "av-error-text")->text(), QString("boom"));
        QVERIFY(child<QWidget>(screen, "av-day-2024-05-06"));
        // The failure view is for a screen with nothing to show. Here the message of the server
        // appears beside the old days, and no snack bar repeats it.
        QVERIFY(!screen->showsFailure());
        QCOMPARE(m_env->snack(), QString());
        auto *retry = child<QPushButton>(screen, "av-retry");
        QCOMPARE(retry->text(), QString("Reload"));
        retry->click();
        settle(screen, 3);
        QVERIFY(!child<QLabel>(screen, "av-error-text"));
    }

    void anOlderAnswerChangesNothing()
    {
        // The exchanges are kept unanswered so that the test decides in which order the answers
        // arrive.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("GET", kAvPath,
                             [&](std::shared_ptr<KLocalHttpExchange> e) { held.append(e); });
        // open() cannot be used here: it waits for a page, and none comes until the test answers
        // the held request.
        kjson::Object values;
        values["focus"] = "2024-05-06";
        auto *screen = qobject_cast<CalendarAvailabilityScreen *>(
            KScreenRegistry::make(QStringLiteral("CalendarAvailabilityScreen"), values));
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        held.first()->respondJson(200, avWeek());
        QVERIFY(kWaitFor(
            [&] { return screen->page().has_value() && !screen->loadCycle().isLoading(); }));
        // Two changes in a row leave two requests waiting: held 1 for 60 minutes and held 2 for
        // 90.
        screen->setMinMinutes(60);
        screen->setMinMinutes(90);
        QVERIFY(kWaitFor([&] { return held.size() == 3; }));
        // The newer request is answered first, with a changed caption that shows which answer is
        // on screen.
        held.at(2)->respondJson(200, avWeek().replace("Dias livres", "Newest"));
        QVERIFY(
            kWaitFor([&] { return child<QLabel>(screen, "av-candidates")->text() == "Newest"; }));
        // The older request fails only now. Its answer is out of date, so neither its error nor
        // anything else may reach the screen.
        held.at(1)->respondJson(500, "{\"message\":\"late\"}");
        kDrainEvents();
        QCOMPARE(child<QLabel>(screen, "av-candidates")->text(), QString("Newest"));
        QVERIFY(!child<QLabel>(screen, "av-error-text"));
    }

    void noticesAndALongSelection()
    {
        // The pasted labels repeat a key that the answer already has, and the limit hint is taken
        // from this later block. The replacements put truncated into the selection and clamped
        // into the range.
        serve(
            {avWeek(",\"labels\":{\"limit_hint\":\"Max 31\"},\"limits\":{\"max_period_days\":31}")
                 .replace("\"resources\":[{\"key\"", "\"truncated\":true,\"resources\":[{\"key\"")
                 .replace("\"end\":\"2024-05-10\"}", "\"end\":\"2024-05-10\",\"clamped\":true}")});
        CalendarAvailabilityScreen *screen = open("2024-05-06");
        QCOMPARE(child<QLabel>(screen, "av-truncated-text")->text(),
                 QString("The selection exceeded the limit; some entries were ignored."));
        // The hint of the server serves twice: as the notice about the cut range and as the
        // standing hint.
        QCOMPARE(child<QLabel>(screen, "av-clamped-text")->text(), QString("Max 31"));
        QCOMPARE(child<QLabel>(screen, "av-limit-hint")->text(), QString("Max 31"));
        // Without a hint from the server, the cut range gets the built-in text and the standing
        // hint is not shown.
        serve({avWeek().replace("\"end\":\"2024-05-10\"}",
                                "\"end\":\"2024-05-10\",\"clamped\":true}")});
        screen = open("2024-05-06");
        QCOMPARE(child<QLabel>(screen, "av-clamped-text")->text(),
                 QString("Range too long: it was cut to the limit."));
        QVERIFY(!child<QLabel>(screen, "av-limit-hint"));
        // A selection whose users are no list fails like a failed request.
        serve({avWeek().replace(
            "\"users\":[{\"id\":7,\"name\":\"Ana\"},{\"id\":8,\"name\":\"Bo\"}]", "\"users\":{}")});
        screen = open("2024-05-06");
        // The request itself succeeds here; it is reading the answer that fails, and with no
        // earlier page the whole failure view appears.
        QVERIFY(screen->showsFailure());
    }

    void thePickerAsksOnce()
    {
        // The first answer has no picker, so the button must fetch one. That request fails once
        // and then succeeds.
        serve({avWeek(), "500{\"message\":\"no picker\"}",
               avWeek(",\"picker\":{\"people\":[{\"id\":7}]}")});
        CalendarAvailabilityScreen *screen = open("2024-05-06");
        auto *edit = child<QPushButton>(screen, "av-open-picker");
        edit->click();
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QCOMPARE(m_env->snack(), QString("no picker"));
        QCOMPARE(m_env->overlays()->count(), 0);
        // A request for the picker is known by the lack of the picker parameter; picker=0 would
        // tell the server to leave it out.
        QVERIFY(!queries().at(1).contains("picker="));
        edit->click();
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 1; }));
        // The failure was not remembered as an answer, so the second click asked again.
        QCOMPARE(queries().size(), 3);
        QVERIFY(!queries().at(2).contains("picker="));
        m_env->overlays()->dismissTop();
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        edit->click();
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 1; }));
        // The picker is kept after its first arrival: closing and opening it again sends nothing.
        QCOMPARE(queries().size(), 3);
    }

    void searchingPeople()
    {
        serve({avWeek(), avWeek(",\"picker\":{\"people\":[{\"id\":12,\"name\":\"Fábio\"},3]}")});
        CalendarAvailabilityScreen *screen = open("2024-05-06");
        // The people are taken as the server sends them, with no second match on this side: Fábio
        // stays although his name does not contain "fa b". The entry 3 is no object and is
        // dropped.
        const QList<AvailabilityPickPerson> found = kAwait(screen->searchPeople("fa b"));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().id, 12);
        // A search sends the start as the end too, although the range on screen runs to the 10th.
        // The chosen users and resources go along, and the search text comes last.
        QCOMPARE(queries().last(),
                 QString("start=2024-05-06&end=2024-05-06&hour_from=8&hour_to=19&min_minutes=30"
                         "&users=7,8&resources=room:12&q=fa b"));
    }
};

QTEST_MAIN(TstCalendarAvailability)
#include "tst_calendar_availability.moc"
