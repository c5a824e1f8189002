/*
 * Drives the calendar event form from opening to closing against a local HTTP server, and tests
 * the body builder, the custom reminder conversion and the date text helpers directly. A screen
 * test patches a JSON form, opens the screen through the registry, works its child widgets by
 * object name, then looks at the posted JSON, the snack bar and the value the screen closed with.
 * The environment, the scripted answer and the close result are shared state that is set up before
 * a test or data row and dropped after it. Posts, pickers and closing finish asynchronously, so
 * tests wait for a condition before they compare, and drain events before they claim that nothing
 * happened.
 */
#include "local_day.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/calendar/calendar_event_create_screen.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/panes.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

// Used both to register the answers and to collect the posts, so the two can't drift apart.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/calendar_page.php");

// A form without audiences: two calendars, two types, three reminder presets, English labels.
const char kForm[] =
    "{\"labels\":{\"title\":\"New event\",\"name\":\"Title\",\"calendar\":\"Calendar\","
    "\"type\":\"Type\",\"start\":\"Start\",\"end\":\"End\",\"location\":\"Place\","
    "\"description\":\"Notes\",\"save\":\"Save\",\"reminder_help\":\"Sent to everyone\"},"
    "\"calendars\":[{\"id\":1,\"name\":\"Company\",\"color\":\"#1E5DC8\"},"
    "{\"id\":2,\"name\":\"Plant\",\"color\":\"nope\"}],"
    "\"event_types\":[{\"value\":\"event\",\"label\":\"Event\"},{\"value\":\"meeting\",\"label\":"
    "\"Meeting\"}],"
    "\"can_set_type\":true,"
    "\"reminders\":[{\"value\":\"15\",\"label\":\"15 min\"},{\"value\":\"60\",\"label\":\"1 h\"},"
    "{\"value\":\"custom\",\"label\":\"Custom\"}],"
    "\"defaults\":{\"calendar_id\":2,\"start_at\":\"2025-03-07T09:30\",\"end_at\":\"2025-03-07T10:"
    "30\"}}";

// Returns a fresh copy of the base form with a patch laid over its top level. The merge is
// shallow: a null member removes the key, and another value replaces the whole member.
// {"defaults":{"calendar_id":9}} therefore also drops the default start_at and end_at, and a patch
// of "labels" drops the labels it doesn't repeat.
kjson::Object formWith(const char *patch = "")
{
    kjson::Object form = kjson::parse(kForm)->as_object();
    // An empty patch is skipped because an empty text is not valid JSON and could not be parsed.
    // The pointer is read here, so it must not be null.
    if (*patch) {
        const kjson::Object extra = kjson::parse(patch)->as_object();
        for (const auto &member : extra) {
            if (member.value().is_null())
                form.erase(member.key());
            else
                form[member.key()] = member.value();
        }
    }
    return form;
}

// Waits for the pushed page to close and stores what it closed with. While the optional is empty
// the page is still open; an invalid QVariant inside it means the page closed without a result.
// The shared pointer is taken by value so that the coroutine keeps the optional alive even when
// the test has moved on to another screen.
QCoro::Task<void> eventFormAwaitPush(KNavigator *navigator, QWidget *page,
                                     std::shared_ptr<std::optional<QVariant>> out)
{
    QCoro::Task<QVariant> pushed = navigator->push(page);
    const QVariant result = co_await std::move(pushed);
    *out = result;
}

// Picks an entry by its data value, not its label, the way a user would. setCurrentIndex alone
// doesn't emit activated, which Qt keeps for user action, so the signal is emitted by hand; a
// handler connected to it would otherwise never run. A value that isn't offered fails the test and
// is printed as the message.
void choose(QComboBox *box, const QString &value)
{
    const int index = box->findData(value);
    QVERIFY2(index >= 0, qPrintable(value));
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

QStringList itemTexts(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// The private helpers open screens and read their results; the private slots are the tests. A slot
// whose name ends in _data supplies the rows for the slot of the same name without that ending.
class TstCalendarEventCreate : public QObject {
    Q_OBJECT
private:
    // Rebuilt for each test function and each data row, so a test can count posts from zero.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Belongs to the screen opened last: open() replaces it, and an earlier screen goes on writing
    // to its own optional.
    std::shared_ptr<std::optional<QVariant>> m_closed;
    // It is read when a post arrives, so a test can change it between two saves.
    QByteArray m_answer; // what a post gets

    // Builds the screen from JSON values by its registered name, pushes it, and waits for the
    // navigator to report it on top before handing it back. Times and resource are passed on as
    // given, including empty and malformed text, because several tests are about how the screen
    // treats those. The result is null if the registry makes a page of another type.
    CalendarEventCreateScreen *open(kjson::Object form, const QString &start = {},
                                    const QString &end = {}, const QString &rb = {},
                                    const QString &rbLabel = {})
    {
        kjson::Object values;
        values["form"] = std::move(form);
        values["start"] = kjson::jstr(start);
        values["end"] = kjson::jstr(end);
        values["rb"] = kjson::jstr(rb);
        values["rbLabel"] = kjson::jstr(rbLabel);
        QWidget *page = KScreenRegistry::make(QStringLiteral("CalendarEventCreateScreen"), values);
        auto *screen = qobject_cast<CalendarEventCreateScreen *>(page);
        // A new optional must be in place before the push, since the coroutine copies this pointer
        // when it is called. Reusing the old one would let the result of an earlier screen pass
        // for this one's.
        m_closed = std::make_shared<std::optional<QVariant>>();
        kDetach(eventFormAwaitPush(m_env->navigator, page, m_closed), QStringLiteral("test push"));
        kWaitFor([&] { return m_env->navigator->top() == page; });
        return screen;
    }
    // Looks a widget up by object name below the given screen and returns null when there is none,
    // which tests also use to show that a control was never built. Starting from the screen
    // matters when a test opens a second form, because both use the same names.
    template <typename T>
    T *child(QWidget *screen, const char *key)
    {
        return screen->findChild<T *>(QString::fromLatin1(key));
    }
    // Puts a text into a field as a paste would (past the field's own key filter).
    void type(QWidget *screen, const char *key, const QString &text)
    {
        // setText emits textChanged but not textEdited, and it is not held back by a validator.
        // That is how "10000" reaches the check made on saving, although typing stops after four
        // digits.
        child<QLineEdit>(screen, key)->setText(text);
    }
    // Filters the recorded requests by method, so that a request of another kind to the same path
    // doesn't disturb the counts. The list is built anew on every call, which lets a wait
    // condition call it repeatedly.
    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == "POST")
                out << request;
        return out;
    }
    // The widget must be a QLabel, because the result of the cast is used without a check.
    static QString shown(QWidget *label) { return qobject_cast<QLabel *>(label)->text(); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        // Set again before every test because one of them changes it; without this the changed
        // answer would carry over.
        m_answer = "{\"ok\":true,\"message\":\"Evento criado\"}";
        // Answers posts with status 200 and the current m_answer. Tests that need other statuses
        // or a delayed answer register their own raw handler for the same method and path after
        // this.
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &) {
            return KScript::json(200, m_answer);
        });
    }
    void cleanup()
    {
        // QTest runs this after a failed test too, so a test that stops halfway still leaves
        // nothing for the next one. A coroutine still waiting has its own reference to the result,
        // so dropping m_closed doesn't pull it away.
        m_env.reset();
        m_closed.reset();
    }

    // A resource is written as kind:id. The tail column holds the exact bytes expected after the
    // audience, and a preset of "-" means that the preset is left unset.
    void bodyKeysAndResources_data()
    {
        QTest::addColumn<QString>("rb");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QByteArray>("tail");
        const QByteArray none;
        // The id is trimmed: "room: 12 " splits into "room" and " 12 ", and is sent as rb_room
        // "12" together with rb_present "1".
        QTest::newRow("room with blanks")
            << "room: 12 "
            << "-" << QByteArray(",\"rb_present\":\"1\",\"rb_room\":\"12\"");
        QTest::newRow("vehicle") << "vehicle:3"
                                 << "-" << QByteArray(",\"rb_present\":\"1\",\"rb_vehicle\":\"3\"");
        QTest::newRow("equipment")
            << "equipment:9"
            << "-" << QByteArray(",\"rb_present\":\"1\",\"rb_equipment\":\"9\"");
        // From here to "no colon" the resource can't be used: the kind or the id is missing or
        // blank, or the kind isn't room, vehicle or equipment. Neither rb_present nor an id key
        // may then be sent.
        QTest::newRow("colon first") << ":12"
                                     << "-" << none;
        QTest::newRow("colon last") << "room:"
                                    << "-" << none;
        QTest::newRow("blank id") << "room: "
                                  << "-" << none;
        QTest::newRow("other kind") << "desk:3"
                                    << "-" << none;
        QTest::newRow("no colon") << "12"
                                  << "-" << none;
        QTest::newRow("preset unchosen") << ""
                                         << "" << QByteArray(",\"reminder_preset\":\"\"");
        QTest::newRow("preset") << ""
                                << "15" << QByteArray(",\"reminder_preset\":\"15\"");
        // Fixes the order as well: reminder keys come before resource keys, and the comparison is
        // made on the serialized text.
        QTest::newRow("custom then room")
            << "room:4"
            << "custom"
            << QByteArray(
                   ",\"reminder_preset\":\"custom\",\"reminder_custom_value\":\"90\","
                   "\"reminder_custom_unit\":\"hours\",\"rb_present\":\"1\",\"rb_room\":\"4\"");
    }
    void bodyKeysAndResources()
    {
        QFETCH(QString, rb);
        QFETCH(QString, preset);
        QFETCH(QByteArray, tail);
        KCalEventBodyInputs in;
        in.title = "T";
        in.location = "L";
        in.description = "D";
        in.start = "s";
        in.end = "e";
        in.calendarId = "2";
        in.eventType = "event";
        in.audience = "internal";
        in.visitorCount = "5"; // not a visitor: never sent
        in.rb = rb;
        in.reminderUnit = "hours";
        in.customReminder = " 90 ";
        // Unset and empty are different here. An unset preset sends no reminder key, while an
        // empty one sends reminder_preset as "". The custom amount and unit are filled in on every
        // row, yet they may appear only with the preset "custom", where " 90 " is sent as "90".
        if (preset != u"-")
            in.reminderPreset = preset;
        QCOMPARE(kjson::serialize(calendarEventBody(in)),
                 QByteArray(
                     "{\"title\":\"T\",\"location\":\"L\",\"description\":\"D\",\"start_at\":\"s\","
                     "\"end_at\":\"e\",\"calendar_id\":\"2\",\"event_type\":\"event\","
                     "\"audience\":\"internal\"") +
                     tail + "}");
        // Switching the same input to a visitor must bring the count in directly after the
        // audience, trimmed from " 7 " to "7". Only that part is searched for, since the rest
        // still varies with the row.
        in.audience = "visitor";
        in.visitorCount = " 7 ";
        QVERIFY(kjson::serialize(calendarEventBody(in))
                    .contains("\"audience\":\"visitor\",\"visitor_count\":\"7\""));
    }

    // The upper limit is 30 days, or 30 * 24 * 60 = 43200 minutes, whatever the unit. So 720 hours
    // (720 * 60 = 43200) is just accepted, while 721 hours (43260) and 31 days (44640) are
    // refused.
    void customReminderMinutes_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("minutes"); // 0: refused
        QTest::newRow("30 days") << "30"
                                 << "days" << 43200;
        QTest::newRow("720 hours") << "720"
                                   << "hours" << 43200;
        QTest::newRow("721 hours") << "721"
                                   << "hours" << 0;
        QTest::newRow("31 days") << "31"
                                 << "days" << 0;
        QTest::newRow("0 minutes") << "0"
                                   << "minutes" << 0;
        QTest::newRow("1 minute, blanks") << " 1 "
                                          << "minutes" << 1;
        QTest::newRow("empty") << ""
                               << "minutes" << 0;
        QTest::newRow("letters") << "1x"
                                 << "minutes" << 0;
        QTest::newRow("unknown unit") << "5"
                                      << "weeks" << 0;
        // This amount doesn't fit a 32-bit int even before it is multiplied by the minutes in a
        // day, so it must be refused rather than wrap round to a number that looks valid.
        QTest::newRow("huge") << "99999999999"
                              << "days" << 0;
    }
    void customReminderMinutes()
    {
        QFETCH(QString, amount);
        QFETCH(QString, unit);
        QFETCH(int, minutes);
        const std::optional<int> got = calendarReminderCustomMinutes(amount, unit);
        // A refusal is an empty optional, shown as 0 in the table. Zero can stand for it because
        // the smallest accepted reminder is one minute.
        QCOMPARE(got.value_or(0), minutes);
    }

    // Each check stops the save with its text in a red snack bar (and under its field); the
    // rows that pass post once.
    void checks_data()
    {
        // A refused row has a single thing wrong with it, so its message doesn't depend on the
        // order in which the form makes its checks. An empty visitors cell leaves the count alone,
        // and the amount is used only when a unit is given.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("audience");
        QTest::addColumn<QString>("visitors");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("refusal");    // "" when the save posts
        QTest::addColumn<QString>("errorKey");   // the label under the field, or ""
        QTest::addColumn<QString>("visitorKey"); // the posted visitor_count, "-" when none
        const QString title = "Kick-off";
        // Two blanks count as no title. This refusal has no label under the field, so the snack
        // bar alone is checked.
        QTest::newRow("no title") << "  "
                                  << "internal"
                                  << ""
                                  << ""
                                  << ""
                                  << "Enter an event title."
                                  << ""
                                  << "-";
        QTest::newRow("no audience") << title << ""
                                     << ""
                                     << ""
                                     << ""
                                     << "Choose whether the event is internal or external."
                                     << "cal-audience-error"
                                     << "-";
        QTest::newRow("10000 visitors") << title << "visitor"
                                        << "10000"
                                        << ""
                                        << ""
                                        << "Enter the number of visitors (1–9999)."
                                        << "cal-visitor-error"
                                        << "-";
        QTest::newRow("0 visitors") << title << "visitor"
                                    << "0"
                                    << ""
                                    << ""
                                    << "Enter the number of visitors (1–9999)."
                                    << "cal-visitor-error"
                                    << "-";
        QTest::newRow("9999 visitors") << title << "visitor"
                                       << "9999"
                                       << ""
                                       << ""
                                       << ""
                                       << ""
                                       << "9999";
        // The visitor count is optional: left blank, the event is saved and the visitor_count key
        // is missing from the body.
        QTest::newRow("no visitors") << title << "visitor"
                                     << ""
                                     << ""
                                     << ""
                                     << ""
                                     << ""
                                     << "-";
        QTest::newRow("internal keeps typed count") << title << "internal"
                                                    << "12"
                                                    << ""
                                                    << ""
                                                    << ""
                                                    << ""
                                                    << "-";
        QTest::newRow("721 hours") << title << "internal"
                                   << ""
                                   << "721"
                                   << "hours"
                                   << "The reminder must be between 1 minute and 30 days."
                                   << "cal-reminder-custom-error"
                                   << "-";
        // Giving a unit makes the test choose the custom preset, so the blank amount is checked
        // and refused instead of being ignored.
        QTest::newRow("empty custom") << title << "internal"
                                      << ""
                                      << ""
                                      << "days"
                                      << "The reminder must be between 1 minute and 30 days."
                                      << "cal-reminder-custom-error"
                                      << "-";
        QTest::newRow("720 hours") << title << "internal"
                                   << ""
                                   << "720"
                                   << "hours"
                                   << ""
                                   << ""
                                   << "-";
    }
    void checks()
    {
        QFETCH(QString, title);
        QFETCH(QString, audience);
        QFETCH(QString, visitors);
        QFETCH(QString, amount);
        QFETCH(QString, unit);
        QFETCH(QString, refusal);
        QFETCH(QString, errorKey);
        QFETCH(QString, visitorKey);
        CalendarEventCreateScreen *screen = open(formWith());
        type(screen, "cal-name", title);
        // The count is typed while "visitor" is chosen, because its field is hidden otherwise. The
        // row's own audience is set afterwards; in "internal keeps typed count" this leaves 12 in
        // the hidden field, and the post must still go without it.
        if (!visitors.isEmpty()) {
            choose(child<QComboBox>(screen, "cal-audience"), "visitor");
            type(screen, "cal-visitor-count", visitors);
        }
        if (!audience.isEmpty())
            choose(child<QComboBox>(screen, "cal-audience"), audience);
        // The custom preset comes first because it is what reveals the amount and the unit.
        if (!unit.isEmpty()) {
            choose(child<QComboBox>(screen, "cal-reminder"), "custom");
            choose(child<QComboBox>(screen, "cal-reminder-unit"), unit);
            type(screen, "cal-reminder-value", amount);
        }
        child<QPushButton>(screen, "cal-save")->click();
        if (!refusal.isEmpty()) {
            QVERIFY(kWaitFor([&] { return m_env->snack() == refusal; }));
            QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
            if (!errorKey.isEmpty()) {
                QLabel *error = child<QLabel>(screen, errorKey.toLatin1().constData());
                QVERIFY(error->isVisible());
                QCOMPARE(error->text(), refusal);
            }
            // Gives a post that was sent by mistake time to arrive. Without this the empty list
            // would prove nothing, as it would be read before the server could record anything.
            kDrainEvents();
            QVERIFY(posts().isEmpty());
            QCOMPARE(m_env->navigator->top(), screen);
            return;
        }
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        const kjson::Object body = kjson::parse(posts().first().body)->as_object();
        QCOMPARE(kjson::str(body, "visitor_count"), visitorKey == u"-" ? QString() : visitorKey);
        // The comparison above can't tell a missing key from an empty string, so the presence of
        // the key is checked separately.
        QCOMPARE(kjson::at(body, "visitor_count") != nullptr, visitorKey != u"-");
        // The amount is posted as typed along with its unit, not turned into minutes: 720 hours is
        // sent as "720", not "43200".
        if (unit.isEmpty())
            QVERIFY(!kjson::at(body, "reminder_custom_value"));
        else
            QCOMPARE(kjson::str(body, "reminder_custom_value"), amount);
    }

    // A typed error goes away with the next change of its control.
    void errorsClearOnTheirNextChange()
    {
        // Nothing is chosen as audience, so the first save is refused there. The test then
        // corrects one control at a time and expects its error to go at once, without another
        // save.
        CalendarEventCreateScreen *screen = open(formWith());
        type(screen, "cal-name", "Kick-off");
        child<QPushButton>(screen, "cal-save")->click();
        QLabel *audienceError = child<QLabel>(screen, "cal-audience-error");
        QVERIFY(kWaitFor([&] { return audienceError->isVisible(); }));
        choose(child<QComboBox>(screen, "cal-audience"), "visitor");
        QVERIFY(!audienceError->isVisible());
        type(screen, "cal-visitor-count", "0");
        child<QPushButton>(screen, "cal-save")->click();
        QLabel *visitorError = child<QLabel>(screen, "cal-visitor-error");
        QVERIFY(kWaitFor([&] { return visitorError->isVisible(); }));
        // Real key presses this time, so the field also reports an edit by the user, which setText
        // doesn't do.
        QTest::keyClicks(child<QLineEdit>(screen, "cal-visitor-count"), "5");
        QVERIFY(!visitorError->isVisible());
    }

    void aSlotSavesItsTimeAndRoomAndClosesWithTrue()
    {
        // The slot's times differ from the form's defaults, so the body shows which of them was
        // used. The blanks around the title and the room id must be gone by the time they are
        // posted.
        CalendarEventCreateScreen *screen =
            open(formWith(), "2024-05-06T09:00", "2024-05-06T10:30", "room: 12 ", "Sala A");
        type(screen, "cal-name", " Kick-off ");
        choose(child<QComboBox>(screen, "cal-audience"), "external");
        type(screen, "cal-location", "Lobby");
        child<QPushButton>(screen, "cal-save")->click();
        QVERIFY(kWaitFor([&] { return m_closed->has_value(); }));
        QCOMPARE(**m_closed, QVariant(true));
        QCOMPARE(m_env->snack(), QString("Evento criado"));
        QCOMPARE(m_env->snackColour(), QColor(0x16, 0xA3, 0x4A));
        // Compares the whole body byte for byte, so a new, missing or reordered key fails here.
        // calendar_id is the number 2 in the form but is sent as a string, and reminder_preset is
        // sent empty because presets are offered and none was chosen.
        QCOMPARE(
            kBodyOf(posts().first()),
            QByteArray("{\"title\":\"Kick-off\",\"location\":\"Lobby\",\"description\":\"\","
                       "\"start_at\":\"2024-05-06T09:00\",\"end_at\":\"2024-05-06T10:30\","
                       "\"calendar_id\":\"2\",\"event_type\":\"event\",\"audience\":\"external\","
                       "\"reminder_preset\":\"\",\"rb_present\":\"1\",\"rb_room\":\"12\"}"));
        // "application/json" is 16 characters long; a charset after it is accepted.
        QCOMPARE(posts().first().header("Content-Type").left(16), QByteArray("application/json"));

        // An empty slot time falls back to the form's defaults; an answer without a message
        // says the shared text.
        m_answer = "{}";
        // Each time falls back on its own: the empty start takes the default, while the given end
        // is kept. Opening this screen also renews m_closed, so the wait further down can't be
        // satisfied by the first screen's result.
        CalendarEventCreateScreen *second = open(formWith(), "", "2024-05-06T11:00");
        QCOMPARE(second->startText(), QString("2025-03-07T09:30"));
        QCOMPARE(second->endText(), QString("2024-05-06T11:00"));
        QCOMPARE(second->calendarId(), QString("2"));
        QCOMPARE(child<QComboBox>(second, "cal-calendar")->currentText(), QString("Plant"));
        type(second, "cal-name", "Second");
        choose(child<QComboBox>(second, "cal-audience"), "internal");
        child<QPushButton>(second, "cal-save")->click();
        QVERIFY(kWaitFor([&] { return m_closed->has_value(); }));
        QCOMPARE(**m_closed, QVariant(true));
        // The answer "{}" has no "ok" member either and still counts as success; it takes an
        // explicit false, as in refusalsStayOnTheForm, to turn a 200 into a refusal.
        QCOMPARE(m_env->snack(), S::t("common_saved"));
        QCOMPARE(kjson::str(kjson::parse(posts().last().body)->as_object(), "start_at"),
                 QString("2025-03-07T09:30"));
    }

    void refusalsStayOnTheForm()
    {
        int calls = 0;
        Held held;
        // The answer depends on how many posts have come in: a 200 with ok false, two 422 answers
        // naming different fields, and from the fourth on no answer until the test gives one.
        // Keeping the exchange in the list is what holds the request open.
        m_env->server->onRaw("POST", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            ++calls;
            if (calls == 1)
                exchange->respondJson(200,
                                      "{\"ok\":false,\"message\":\"x\",\"field\":\"audience\"}");
            else if (calls == 2)
                exchange->respondJson(422,
                                      "{\"message\":\"Escolha o público\",\"field\":\"audience\"}");
            else if (calls == 3)
                exchange->respondJson(422,
                                      "{\"message\":\"Too many\",\"field\":\"visitor_count\"}");
            else
                held.append(exchange);
        });
        // The form is filled in so that it passes its own checks. Every enabled save therefore
        // reaches the server, and the errors seen below come from its answers.
        CalendarEventCreateScreen *screen = open(formWith());
        type(screen, "cal-name", "Kick-off");
        choose(child<QComboBox>(screen, "cal-audience"), "visitor");
        type(screen, "cal-visitor-count", "12");
        auto *save = child<QPushButton>(screen, "cal-save");
        QLabel *audienceError = child<QLabel>(screen, "cal-audience-error");

        save->click();
        QVERIFY(kWaitFor([&] { return audienceError->isVisible(); }));
        QCOMPARE(audienceError->text(), QString("x"));
        QCOMPARE(m_env->snack(), QString("x"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QVERIFY(save->isEnabled());

        save->click();
        // Waits for the new text rather than for visibility, because the label may still be
        // showing the first refusal.
        QVERIFY(kWaitFor([&] { return audienceError->text() == QString("Escolha o público"); }));
        QCOMPARE(m_env->snack(), QString("Escolha o público"));

        save->click();
        QLabel *visitorError = child<QLabel>(screen, "cal-visitor-error");
        QVERIFY(kWaitFor([&] { return visitorError->isVisible(); }));
        QCOMPARE(visitorError->text(), QString("Too many"));
        QCOMPARE(child<QLineEdit>(screen, "cal-name")->text(), QString("Kick-off"));
        QCOMPARE(m_env->navigator->top(), screen);
        QVERIFY(!m_closed->has_value());

        // While the post is held the button is disabled and shows the white ring.
        save->click();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QVERIFY(!save->isEnabled());
        QVERIFY(screen->saving());
        QVERIFY(child<QWidget>(screen, "cal-save-ring")->isVisible());
        // Clicking a disabled button does nothing, so after the drain the count must still be 4; a
        // fifth post would mean the event could be created twice.
        save->click();
        kDrainEvents();
        QCOMPARE(calls, 4);
        // A failure that names no field still has to end the saving state, so that the user can
        // try again.
        held.first()->respondJson(500, "{\"message\":\"boom\"}");
        QVERIFY(kWaitFor([&] { return !screen->saving(); }));
        QVERIFY(save->isEnabled());
        QVERIFY(!child<QWidget>(screen, "cal-save-ring")->isVisible());
        QCOMPARE(m_env->snack(), QString("boom"));
    }

    // The form closed while its post is under way: the late answer touches nothing.
    void closedWhileSaving()
    {
        Held held;
        m_env->server->onRaw("POST", kPath,
                             [&](std::shared_ptr<KLocalHttpExchange> e) { held.append(e); });
        CalendarEventCreateScreen *screen = open(formWith());
        type(screen, "cal-name", "Kick-off");
        choose(child<QComboBox>(screen, "cal-audience"), "internal");
        child<QPushButton>(screen, "cal-save")->click();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // From here on the screen pointer isn't used again, since closing the page may delete it.
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return m_closed->has_value(); }));
        // Closed without a result, unlike the true that a finished save returns.
        QVERIFY(!(*m_closed)->isValid());
        held.first()->respondJson(200, "{\"ok\":true,\"message\":\"late\"}");
        kDrainEvents();
        QCOMPARE(m_env->snack(), QString());
        // One page is left, the one below the form. A late success that closed "the current page"
        // would have taken that one away too.
        QCOMPARE(m_env->navigator->depth(), 1);
    }

    void audiencesAndTheVisitorField()
    {
        CalendarEventCreateScreen *screen = open(formWith());
        auto *audience = child<QComboBox>(screen, "cal-audience");
        QCOMPARE(itemTexts(audience), QStringList({"Internal", "External", "Visitor"}));
        QCOMPARE(audience->currentIndex(), -1);
        QCOMPARE(audience->placeholderText(), QString("Select"));
        auto *count = child<QLineEdit>(screen, "cal-visitor-count");
        QVERIFY(!count->isVisible());
        choose(audience, "visitor");
        QVERIFY(count->isVisible());
        // The letter is dropped and the field stops at four digits: 1, 2, 3 and 4 get in, "a" and
        // 5 don't. Four digits are enough for the highest accepted count, 9999.
        QTest::keyClicks(count, "12a345");
        QCOMPARE(count->text(), QString("1234"));
        choose(audience, "internal");
        QVERIFY(!count->isVisible());
        // Hiding the field doesn't clear it, so a user who switches back finds the count again.
        // Leaving it out is the job of the body, which goes by the audience.
        QCOMPARE(count->text(), QString("1234"));
        QVERIFY(!kjson::at(screen->body(), "visitor_count"));

        // The server's own audiences replace the built-in ones.
        CalendarEventCreateScreen *own = open(
            formWith("{\"audiences\":[{\"value\":\"board\",\"label\":\"Board\"},7],"
                     "\"labels\":{\"audience\":\"Who\",\"audience_placeholder\":\"Pick one\"}}"));
        auto *ownAudience = child<QComboBox>(own, "cal-audience");
        // The patch also lists a bare 7, which is not an object with value and label; it is
        // skipped instead of making an empty entry.
        QCOMPARE(itemTexts(ownAudience), QStringList({"Board"}));
        QCOMPARE(ownAudience->placeholderText(), QString("Pick one"));
    }

    void resourceNote_data()
    {
        QTest::addColumn<QString>("rb");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("note"); // "-" when none shows
        QTest::newRow("room with label") << "room:12"
                                         << "Sala A"
                                         << "Resource to book: Sala A";
        // A label of blanks counts as none, so the note ends without a colon and a name.
        QTest::newRow("blank label") << "room:12"
                                     << "  "
                                     << "Resource to book";
        QTest::newRow("no colon") << "12"
                                  << "Sala A"
                                  << "-";
        QTest::newRow("no resource") << ""
                                     << ""
                                     << "-";
    }
    void resourceNote()
    {
        QFETCH(QString, rb);
        QFETCH(QString, label);
        QFETCH(QString, note);
        CalendarEventCreateScreen *screen = open(formWith(), {}, {}, rb, label);
        // The note is not created at all without a usable resource, so a null pointer stands for
        // "-". A label on its own doesn't bring it up, as the "no colon" row shows.
        QLabel *shown = child<QLabel>(screen, "cal-rb-note");
        QCOMPARE(shown ? shown->text() : QString("-"), note);
        // A QLabel guesses the format by default and would render tags in the name as markup.
        // Plain text shows the name exactly as it was passed in.
        if (shown)
            QCOMPARE(shown->textFormat(), Qt::PlainText);
    }

    void reminders()
    {
        CalendarEventCreateScreen *screen = open(formWith());
        auto *presets = child<QComboBox>(screen, "cal-reminder");
        QCOMPARE(presets->currentIndex(), -1);
        QCOMPARE(presets->placeholderText(), QString("Select"));
        QCOMPARE(shown(child<QLabel>(screen, "cal-reminder-help")), QString("Sent to everyone"));
        auto *value = child<QLineEdit>(screen, "cal-reminder-value");
        auto *units = child<QComboBox>(screen, "cal-reminder-unit");
        QVERIFY(!value->isVisible() && !units->isVisible());
        type(screen, "cal-name", "Kick-off");
        choose(child<QComboBox>(screen, "cal-audience"), "internal");
        child<QPushButton>(screen, "cal-save")->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        // Presets on offer but none chosen are posted as an empty string. The closing brace in the
        // expected text shows that no custom value, unit or resource follows.
        QVERIFY(kBodyOf(posts().first())
                    .endsWith("\"audience\":\"internal\",\"reminder_preset\":\"\"}"));

        CalendarEventCreateScreen *custom = open(formWith());
        choose(child<QComboBox>(custom, "cal-reminder"), "custom");
        value = child<QLineEdit>(custom, "cal-reminder-value");
        units = child<QComboBox>(custom, "cal-reminder-unit");
        QVERIFY(value->isVisible() && units->isVisible());
        QCOMPARE(itemTexts(units), QStringList({"min", "h", "d"}));
        QCOMPARE(units->currentData().toString(), QString("minutes"));
        QCOMPARE(units->maximumWidth(), 130);
        // Typing stops at five digits, which still leaves room for the longest reminder in
        // minutes, 43200.
        QTest::keyClicks(value, "1234567");
        QCOMPARE(value->text(), QString("12345"));
        choose(child<QComboBox>(custom, "cal-reminder"), "60");
        QVERIFY(!value->isVisible());
        QCOMPARE(custom->reminderPreset(), QString("60"));

        // No presets: no reminder block and no reminder key, whatever the units say.
        CalendarEventCreateScreen *bare =
            open(formWith("{\"reminders\":null,\"reminder_units\":"
                          "[{\"value\":\"hours\",\"label\":\"hrs\"}]}"));
        // The patch removes the presets but does supply units, to show that the presets alone
        // decide whether the block is built.
        QVERIFY(!child<QComboBox>(bare, "cal-reminder"));
        QVERIFY(!child<QComboBox>(bare, "cal-reminder-unit"));
        QVERIFY(!child<QLabel>(bare, "cal-reminder-help"));
        QVERIFY(!kjson::at(bare->body(), "reminder_preset"));
    }

    void typesAndCalendars()
    {
        CalendarEventCreateScreen *screen = open(formWith());
        auto *types = child<QComboBox>(screen, "cal-type");
        QCOMPARE(itemTexts(types), QStringList({"Event", "Meeting"}));
        QCOMPARE(types->currentText(), QString("Event"));
        choose(types, "meeting");
        QCOMPARE(screen->eventType(), QString("meeting"));
        auto *calendars = child<QComboBox>(screen, "cal-calendar");
        choose(calendars, "1");
        QCOMPARE(screen->calendarId(), QString("1"));
        QCOMPARE(kjson::str(screen->body(), "calendar_id"), QString("1"));

        CalendarEventCreateScreen *plain = open(formWith(
            "{\"can_set_type\":false,\"calendars\":null,\"defaults\":{\"calendar_id\":9}}"));
        // Without the right to set a type there is no box for it, yet the body must still carry
        // event_type. The calendar box, in contrast, is built even when it has nothing to offer.
        QVERIFY(!child<QComboBox>(plain, "cal-type"));
        QCOMPARE(kjson::str(plain->body(), "event_type"), QString("event"));
        QCOMPARE(child<QComboBox>(plain, "cal-calendar")->count(), 0);
        // No calendar offered: none is sent, not even the default.
        QVERIFY(!kjson::at(plain->body(), "calendar_id"));
        QCOMPARE(plain->calendarId(), QString());
        // A default calendar that is not offered shows the first one and keeps the default.
        CalendarEventCreateScreen *unknown = open(formWith("{\"defaults\":{\"calendar_id\":9}}"));
        QCOMPARE(child<QComboBox>(unknown, "cal-calendar")->currentText(), QString("Company"));
        QCOMPARE(unknown->calendarId(), QString("9"));
    }

    void pickingAStartThenATime()
    {
        QCOMPARE(calendarShownMoment("2025-03-07T09:30"), QString("2025/03/07 09:30"));
        QCOMPARE(calendarPickedMoment(QDate(2025, 3, 8), QTime(14, 5)),
                 QString("2025-03-08T14:05"));
        // The year is written without padding, so 987 keeps three digits, while month, day, hour
        // and minute are filled up to two.
        QCOMPARE(calendarPickedMoment(QDate(987, 1, 2), QTime(0, 0)), QString("987-01-02T00:00"));

        const QDate since = QDate::currentDate();
        // The allowed range moves with today, so the date is relative as well. Twenty days ahead
        // lies inside it, and the picker opens on that very day instead of the nearest limit.
        const QDate day = since.addDays(20);
        const QString start = day.toString(Qt::ISODate) + "T09:30";
        CalendarEventCreateScreen *screen = open(formWith(), start);
        QCOMPARE(shown(child<QLabel>(screen, "cal-start-text")), calendarShownMoment(start));
        child<QToolButton>(screen, "cal-start")->click();
        KDatePicker *picker = nullptr;
        // The assignment inside the condition is intended: it keeps the pointer and tells the wait
        // whether there is one. The search starts at the window because the picker is not part of
        // the form.
        QVERIFY(kWaitFor([&] { return picker = m_env->window->findChild<KDatePicker *>(); }));
        QCOMPARE(picker->current().date, day);
        // Today is worked out with the help of the picker's own minimum, 365 days back, because
        // the date can change between the reading above and the opening of the picker.
        const QDate today = kOfToday(since, picker->options().minimum.addDays(365));
        QCOMPARE(picker->options().minimum, today.addDays(-365));
        QCOMPARE(picker->options().maximum, today.addDays(730));
        picker->findChild<QCalendarWidget *>()->setSelectedDate(day.addDays(1));
        picker->accept();
        QTimeEdit *time = nullptr;
        QVERIFY(kWaitFor(
            [&] { return time = m_env->window->findChild<QTimeEdit *>("time-picker-edit"); }));
        QCOMPARE(time->time(), QTime(9, 30));
        QCOMPARE(time->displayFormat(), QString("HH:mm"));
        time->setTime(QTime(14, 5));
        m_env->window->findChild<QPushButton *>("time-picker-ok")->click();
        const QString picked = day.addDays(1).toString(Qt::ISODate) + "T14:05";
        // The value changes only after both steps, date and then time, have been accepted, and it
        // arrives asynchronously.
        QVERIFY(kWaitFor([&] { return screen->startText() == picked; }));
        QCOMPARE(shown(child<QLabel>(screen, "cal-start-text")), calendarShownMoment(picked));
        QCOMPARE(kjson::str(screen->body(), "start_at"), picked);

        // Cancelling the time keeps the value.
        QVERIFY(kWaitFor([&] { return !m_env->window->findChild<KDatePicker *>(); }));
        QVERIFY(
            kWaitFor([&] { return !m_env->window->findChild<QTimeEdit *>("time-picker-edit"); }));
        child<QToolButton>(screen, "cal-end")->click();
        QVERIFY(kWaitFor([&] { return picker = m_env->window->findChild<KDatePicker *>(); }));
        picker->accept();
        QVERIFY(kWaitFor(
            [&] { return m_env->window->findChild<QPushButton *>("time-picker-cancel"); }));
        m_env->window->findChild<QPushButton *>("time-picker-cancel")->click();
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        // The date step was accepted and only the time was cancelled, so the whole moment has to
        // stay as it was; a new date with the old time would be wrong.
        QCOMPARE(screen->endText(), QString("2025-03-07T10:30"));
    }

    void pickersOpenOnNowOrTheNearestAllowedDay_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("fromToday"); // the day the picker opens on, in days from today
        QTest::newRow("unreadable") << "x" << 0;
        // A readable day outside the range is moved to the nearest limit, 365 days back or 730
        // days ahead, whereas unreadable text opens on today.
        QTest::newRow("too early") << "2001-01-01T08:00" << -365;
        // Five years from now is beyond the 730 days whenever the test runs. It is also a date
        // without a time, which still has to be read as a day.
        QTest::newRow("too late") << QDate::currentDate().addYears(5).toString(Qt::ISODate) << 730;
    }
    void pickersOpenOnNowOrTheNearestAllowedDay()
    {
        QFETCH(QString, start);
        QFETCH(int, fromToday);
        CalendarEventCreateScreen *screen = open(formWith(), start);
        const QDate since = QDate::currentDate();
        // Taken before the click, so that together with a reading made after the picker is up it
        // encloses the moment the form looked at the clock.
        const QTime before = QTime::currentTime();
        child<QToolButton>(screen, "cal-start")->click();
        KDatePicker *picker = nullptr;
        QVERIFY(kWaitFor([&] { return picker = m_env->window->findChild<KDatePicker *>(); }));
        const QDate opened = picker->current().date;
        QCOMPARE(opened,
                 kOfToday(since, opened, [&](const QDate &day) { return day.addDays(fromToday); }));
        picker->accept();
        QTimeEdit *time = nullptr;
        QVERIFY(kWaitFor(
            [&] { return time = m_env->window->findChild<QTimeEdit *>("time-picker-edit"); }));
        if (start == u"x") {
            // The minute it opened on, between the two readings (across midnight: after the
            // first or up to the second).
            const QTime after = QTime::currentTime();
            // Seconds are cut off because the picker works in whole minutes: opened at 10:15:50 it
            // shows 10:15, which would otherwise lie before the first reading.
            const QTime from(before.hour(), before.minute());
            const QTime to(after.hour(), after.minute());
            const QTime shown = time->time();
            // Normally the shown time lies between the two. If the first reading was 23:59 and the
            // second 00:00, from is greater than to, and the time may be on either side of
            // midnight.
            QVERIFY2(from <= to ? shown >= from && shown <= to : shown >= from || shown <= to,
                     qPrintable(shown.toString()));
        }
    }

    // A value picked after the form closed is dropped.
    void closedWhilePicking()
    {
        // A guarded pointer, because the test waits for the screen to be deleted and a plain
        // pointer would never turn null.
        QPointer<CalendarEventCreateScreen> screen = open(formWith());
        child<QToolButton>(screen, "cal-start")->click();
        QPointer<KDatePicker> picker;
        QVERIFY(kWaitFor([&] { return picker = m_env->window->findChild<KDatePicker *>(); }));
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return screen.isNull(); }));
        // The picker may disappear together with the form or outlive it. If it is still there,
        // accepting it must not lead on to the time step.
        if (picker)
            picker->accept();
        kDrainEvents();
        QVERIFY(!m_env->window->findChild<QTimeEdit *>("time-picker-edit"));
    }
};

// Supplies main() with the application object that widgets need and runs the slots. The include
// after it is required because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TstCalendarEventCreate)
#include "tst_calendar_event_create.moc"
