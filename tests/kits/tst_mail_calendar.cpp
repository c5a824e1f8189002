// The mail calendar page and its editor against the loopback mail service.

#include "mail_test_env.h"

#include "core/detach.h"
#include "kits/mail/calendar_screen.h"
#include "kits/mail/calendar_views.h"
#include "kits/mail/common_views.h"
#include "kits/mail/compose_screen.h"
#include "kits/mail/event_editor.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/util.h"
#include "url_recorder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QToolButton>

using namespace mail_test;
using velmail::CalEntry;

namespace {

// Ids come as numbers and once as text ("7"), and one calendar takes no contributions. An agenda
// picker built from this offers 4 and 7, but not 9.
const QByteArray kAudiences =
    "{\"canPublish\":true,\"manageUrl\":\"https://core.brisel.test/modules/agenda/"
    "calendarios.php\","
    "\"calendars\":[{\"id\":4,\"name\":\"Empresa\",\"canContribute\":true},{\"id\":\"7\",\"name\":"
    "\"Projetos\","
    "\"canContribute\":true},{\"id\":9,\"name\":\"Diretoria\",\"canContribute\":false}],"
    "\"people\":[{\"id\":1,\"name\":\"Ana\"},{\"id\":2,\"name\":\"Bruno\"},{\"id\":3,\"name\":"
    "\"Carla\"}],"
    "\"departments\":[{\"id\":20,\"name\":\"Engenharia\"},{\"id\":21,\"name\":\"Compras\"}]}";

// The text must be valid JSON with an object at its root, since the parse result is used without a
// check.
kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

// Finds the first widget with this object name that is visible within its window, or null. Hidden
// widgets of the same name are passed over, so a null result means "not on display", not "doesn't
// exist". The widget stays owned by its parent.
template <typename T>
T *shown(QWidget *root, const QString &key)
{
    for (T *each : root->findChildren<T *>(key)) {
        // Asks about visibility relative to the window, so the result doesn't depend on the window
        // itself being on screen.
        if (each->isVisibleTo(root->window()))
            return each;
    }
    return nullptr;
}

// A mail environment with the calendar page already open and its first load ended. The scripted
// answers are plain members that the handlers read when a request comes in, so a test changes what
// the service says by assigning to them. The handlers hold `this`, so the object must stay where
// it was built.
struct CalendarEnv : MailEnv {
    explicit CalendarEnv(QByteArray answer = "{\"events\":[]}") : body(std::move(answer))
    {
        // Body and delay are taken as they are when the request arrives; a later change doesn't
        // touch an answer already on its way.
        server->on("GET", kApi + "calendar/events", [this](const KLocalHttpRequest &) {
            return KScript::json(200, body).withDelay(delay);
        });
        server->on("POST", kApi + "calendar/events",
                   [this](const KLocalHttpRequest &) { return save; });
        server->on("POST", kApi + "calendar/events/delete",
                   [this](const KLocalHttpRequest &) { return removal; });
        // The page goes up after the routes are registered, so that its first load finds them.
        screen = new velmail::CalendarScreen();
        kDetach(navigator->push(screen), QStringLiteral("test"));
        // The tests check the outcome themselves.
        (void)kWaitFor([this] { return screen->loaded() || screen->showsFailure(); });
    }
    // Asks for data in place and no load running, so that a reload still on its way isn't taken
    // for a finished one. Right after a reload is requested, wait for the read count first: the
    // earlier load may still satisfy this.
    bool waitLoaded()
    {
        return kWaitFor([this] { return screen->loaded() && !screen->loadCycle().isLoading(); });
    }
    template <typename T>
    T *find(const QString &key) const
    {
        return shown<T>(window.get(), key);
    }
    // Waits for the button to show up, then clicks it. True means that it was found, not that it
    // did something: a click on a disabled button has no effect, so tests check isEnabled()
    // separately.
    bool press(const QString &key)
    {
        QAbstractButton *button = nullptr;
        if (!kWaitFor([&] { return (button = find<QAbstractButton>(key)) != nullptr; }))
            return false;
        button->click();
        return true;
    }
    // The dialog's label texts in child order, title before question in the confirmation. The list
    // is empty when the dialog isn't shown, so comparing with the expected texts also fails then.
    [[nodiscard]] QStringList dialogTexts(const char *key) const
    {
        QStringList out;
        if (QWidget *dialog = find<QWidget>(QString::fromLatin1(key)))
            for (QLabel *label : dialog->findChildren<QLabel *>())
                out.append(label->text());
        return out;
    }
    // Loads and saves share one path, so the loads are what remains without the posts: open, save
    // and reload make 3 requests, 1 of them a post, which gives 2 reads.
    [[nodiscard]] int reads() const { return int(to("calendar/events").size()) - int(posts()); }
    [[nodiscard]] qsizetype posts() const
    {
        qsizetype n = 0;
        // The comparison adds 1 for a post and 0 for anything else.
        for (const KLocalHttpRequest &request : to("calendar/events"))
            n += request.method == "POST";
        return n;
    }
    [[nodiscard]] QByteArray lastPost() const
    {
        QByteArray out;
        // Runs through to the end and keeps overwriting, so the latest post wins; with no post the
        // result is empty.
        for (const KLocalHttpRequest &request : to("calendar/events"))
            if (request.method == "POST")
                out = kBodyOf(request);
        return out;
    }
    /// Opens the editor (a new entry on `day` when `entry` is none) and returns it.
    velmail::EventEditorPage *openEditor(std::optional<CalEntry> entry, QDate day = {})
    {
        // Detached, because the editor has to stay open while the test works on it. An invalid
        // day, the default, is passed on as no day.
        kDetach(screen->edit(std::move(entry), day.isValid() ? std::optional(day) : std::nullopt),
                QStringLiteral("test"));
        velmail::EventEditorPage *editor = nullptr;
        // The cast gives null while another page is on top. If the editor doesn't appear in time,
        // null is returned, so callers verify the pointer before they use it.
        kWaitFor(
            [&] { return (editor = qobject_cast<velmail::EventEditorPage *>(top())) != nullptr; });
        return editor;
    }
    QByteArray body;
    int delay = 0;
    // Answers to a save and to a delete; both succeed unless a test replaces them before the
    // request is made.
    KScript save = KScript::json(200, "{\"ok\":true,\"event\":{}}");
    KScript removal = KScript::json(200, "{\"ok\":true}");
    velmail::CalendarScreen *screen = nullptr;
};

CalEntry entryOf(const QByteArray &json)
{
    return CalEntry::fromJson(obj(json));
}

// Built with the same errText from the error an unreachable service gives, status 0 and code
// "network", so the tests follow the wording instead of repeating it.
QString offlineFailure()
{
    return QStringLiteral("Failed: ") +
           velmail::errText(std::make_exception_ptr(velmail::ApiError(0, "network")));
}

} // namespace

class TestMailCalendar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function. The view mode is static and outlives the
    // pages, so a test that switches it would otherwise change the next one. The work days setting
    // is static too but isn't reset here: a test that turns it on has to turn it off.
    void init() { velmail::CalendarScreen::setViewMode(QStringLiteral("month")); }

    void loadsTheEntries()
    {
        // Covers lenient reading: the entry that is a bare "x" is dropped, and of the user ids
        // "3", 0, "x" and 7 the text "3" becomes a number while 0 and "x" are left out, giving 3
        // and 7.
        CalendarEnv env("{\"events\":[{\"id\":\"e1\",\"title\":\"Obra\",\"date\":\"2025-03-05\","
                        "\"userIds\":[\"3\",0,\"x\",7]},\"x\"],\"audiences\":" +
                        kAudiences + "}");
        QVERIFY(env.waitLoaded());
        const QList<KLocalHttpRequest> asks = env.to("calendar/events");
        // Opening the page makes exactly one request, with the account's token and no query
        // parameters of the page's own.
        QCOMPARE(asks.size(), 1);
        QCOMPARE(asks[0].header("Authorization"), QByteArray("Bearer K1"));
        QCOMPARE(asks[0].host(), QStringLiteral("mail.brisel.test"));
        QCOMPARE(KScreenTestEnv::ownQuery(asks[0]), QString());
        QCOMPARE(env.screen->entries().size(), 1);
        QCOMPARE(env.screen->entries()[0].userIds(), (QList<qint64>{3, 7}));
        QVERIFY(env.screen->audiences().contains("canPublish"));
        QVERIFY(!env.find<QWidget>("velmail-cal-offline"));
        // The title bar's refresh and F5 load again.
        QVERIFY(env.press("velmail-cal-refresh"));
        // The count shows that a new request was made; waitLoaded() alone could still be satisfied
        // by the first load.
        QVERIFY(kWaitFor([&] { return env.reads() == 2; }));
        QVERIFY(env.waitLoaded());
    }

    // A missing list is read as no entries, not as a failure; the next test has a list of the
    // wrong type, which is one.
    void anAnswerWithoutEventsIsAnEmptyCalendar()
    {
        CalendarEnv env("{}");
        QVERIFY(env.waitLoaded());
        QVERIFY(env.screen->entries().isEmpty());
        QVERIFY(!env.screen->showsFailure());
        QVERIFY(kWaitFor([&] { return env.find<QLabel>("velmail-cal-no-events"); }));
        // A new entry can still be started from an empty day.
        QVERIFY(env.find<QAbstractButton>("velmail-cal-day-new"));
    }

    // Waits for the failure itself, since waitLoaded() would run into its timeout: the page never
    // counts as loaded here.
    void eventsThatAreNoListFailTheLoad()
    {
        CalendarEnv env("{\"events\":\"x\"}");
        QVERIFY(kWaitFor([&] { return env.screen->showsFailure(); }));
        QVERIFY(!env.screen->loaded());
    }

    void offlineShowsTheCachedAnswer()
    {
        CalendarEnv env(
            "{\"events\":[{\"id\":\"e1\",\"title\":\"Obra\",\"date\":\"2025-03-05\"}]}");
        // The first load has to succeed before the server stops, because its answer is what the
        // offline reload shows.
        QVERIFY(env.waitLoaded());
        env.server->stop();
        env.screen->reload();
        // Waiting for the offline state first makes sure that the reload was handled; the entry is
        // also there from the first load and proves nothing by itself.
        QVERIFY(kWaitFor([&] { return env.screen->offline(); }));
        QVERIFY(env.waitLoaded());
        QCOMPARE(env.screen->entries().size(), 1);
        QCOMPARE(env.screen->entries()[0].event.title, QStringLiteral("Obra"));
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-cal-offline"); }));
    }

    void aLateLoadIsDropped()
    {
        CalendarEnv env("{\"events\":[]}");
        QVERIFY(env.waitLoaded());
        // The first reload answers late with an entry; the second at once with none.
        env.body = "{\"events\":[{\"id\":\"old\",\"date\":\"2025-03-05\"}]}";
        env.delay = 300;
        env.screen->reload();
        // The first reload must have reached the server before body and delay change, or it would
        // pick up the quick, empty answer too.
        QVERIFY(kWaitFor([&] { return env.reads() == 2; }));
        env.body = "{\"events\":[]}";
        env.delay = 0;
        env.screen->reload();
        QVERIFY(kWaitFor([&] { return env.reads() == 3; }));
        // Gives the delayed answer its chance to come in; checked at once, the list would be empty
        // even if late answers were taken.
        QVERIFY(kSettle());
        QVERIFY(env.screen->entries().isEmpty());
    }

    // The order expected for 5 March: the entry that spans several days, the one without a start,
    // then the timed ones, with the current time among them as a row of its own.
    void theDayListAndItsNowLine()
    {
        const QDate day(2025, 3, 5);
        CalendarEnv env(
            "{\"events\":[{\"id\":\"a\",\"title\":\"A\",\"date\":\"2025-03-05\",\"start\":\"08:"
            "00\"},"
            "{\"id\":\"b\",\"title\":\"B\",\"date\":\"2025-03-05\",\"start\":\"13:00\"},"
            "{\"id\":\"c\",\"title\":\"C\",\"date\":\"2025-03-05\",\"allDay\":false,\"start\":\"\"}"
            ","
            "{\"id\":\"d\",\"title\":\"D\",\"date\":\"2025-03-01\",\"endDate\":\"2025-03-07\","
            "\"start\":\"09:00\",\"end\":\"10:00\"}]}");
        QVERIFY(env.waitLoaded());
        env.screen->setSelected(day);
        // The time is given in minutes after midnight: 10 * 60 + 30 = 630, shown as 10:30. It
        // falls between 08:00 (480) and 13:00 (780), which places the line between "a" and "b".
        env.screen->setNow(day, 10 * 60 + 30);
        velmail::CalDayRows *rows = nullptr;
        QVERIFY(kWaitFor([&] {
            return (rows = env.find<velmail::CalDayRows>("velmail-cal-day-rows")) != nullptr;
        }));
        QStringList order;
        // A row holds either an entry or the text of the now line, so the entry is tested before
        // use.
        for (const velmail::CalDayItem &item : rows->items())
            order.append(item.entry ? item.entry->event.id : QStringLiteral("now ") + item.now);
        QCOMPARE(order, (QStringList{"d", "c", "a", "now 10:30", "b"}));
        QCOMPARE(velmail::palette::kCalNow.name(), QStringLiteral("#ea4335"));
        // Untimed and timed multi-day rows read "All day".
        QCOMPARE(velmail::calRowTimes(rows->items()[0].entry.value()),
                 QStringList{QStringLiteral("All day")});
        QCOMPARE(velmail::calRowTimes(rows->items()[1].entry.value()),
                 QStringList{QStringLiteral("All day")});
        // An entry with a start but no end shows the start alone.
        QCOMPARE(velmail::calRowTimes(rows->items()[2].entry.value()),
                 (QStringList{QStringLiteral("08:00")}));
        // Another day: no now line.
        env.screen->setNow(day.addDays(1), 10 * 60 + 30);
        // The widget is looked up anew on each try, so that a rebuilt list isn't read through an
        // old pointer. Four rows are the four entries without the line.
        QVERIFY(kWaitFor([&] {
            rows = env.find<velmail::CalDayRows>("velmail-cal-day-rows");
            return rows && rows->items().size() == 4;
        }));
    }

    // The grid paints every pixel it is asked for itself (nothing fills a ground first):
    // no trace of what lay under it stays, whatever the width, the week shown or the days
    // dimmed from the months around.
    void monthGroundCovered_data()
    {
        // The test function runs once per row below. Column names and types have to match its
        // QFETCH lines, which look the values up by name.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("workdays");
        QTest::newRow("seven days, uneven width") << 1001 << false;
        QTest::newRow("seven days, narrow") << 420 << false;
        QTest::newRow("work days") << 999 << true;
    }
    void monthGroundCovered()
    {
        QFETCH(int, width);
        QFETCH(bool, workdays);
        const MailEnv env(false);
        // 1 March 2025 is a Saturday, so the trip from 27 February starts among the days of the
        // month before and runs on into March: its bar crosses from dimmed days to normal ones.
        const QList<CalEntry> entries = {
            entryOf(R"({"id":"t","title":"Trip","date":"2025-02-27","endDate":"2025-03-04",)"
                    R"("allDay":true})"),
            entryOf(R"({"id":"m","title":"Meeting","date":"2025-03-12","start":"09:00"})")};
        velmail::CalMonthGrid grid(entries, QDate(2025, 3, 12), workdays, {});
        // The 40 extra pixels make the grid taller than it asks to be, so the surplus height has
        // to be painted as well.
        grid.resize(width, grid.heightForWidth(width) + 40);
        // Drawn over two opposite grounds, the pictures are the same only when nothing of the
        // ground shows, not even blended into a seam.
        const auto over = [&grid](QColor under) {
            QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
            // A new image holds undefined pixels, so without the fill the two pictures could
            // differ for that reason alone.
            image.fill(under);
            grid.render(&image);
            return image;
        };
        // Magenta and green are opposite in each channel, so even a partly covered pixel differs:
        // white at half strength gives about (255, 128, 255) over one and (128, 255, 128) over the
        // other.
        QCOMPARE(over(QColor(255, 0, 255)), over(QColor(0, 255, 0)));
    }

    void theMenuOfAReadOnlyEntryHasNoDelete()
    {
        CalendarEnv env;
        QVERIFY(env.waitLoaded());
        kDetach(env.screen->menuFor(entryOf("{\"id\":\"r\",\"title\":\"R\",\"date\":\"2025-03-05\","
                                            "\"readonly\":true}")),
                QStringLiteral("test"));
        // Once one item shows, the menu is up. That makes the missing delete item below
        // meaningful, where an unopened menu would lack it too.
        QVERIFY(kWaitFor([&] { return env.find<QAbstractButton>("velmail-cal-menu-edit"); }));
        QVERIFY(env.find<QAbstractButton>("velmail-cal-menu-duplicate"));
        QVERIFY(env.find<QAbstractButton>("velmail-cal-menu-mail"));
        QVERIFY(!env.find<QAbstractButton>("velmail-cal-menu-delete"));
        // Edit of a read-only entry opens its sheet, not the editor.
        QSignalSpy ended(env.screen, &velmail::CalendarScreen::actionEnded);
        QVERIFY(env.press("velmail-cal-menu-edit"));
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-cal-readonly"); }));
        QVERIFY(!env.top() || !qobject_cast<velmail::EventEditorPage *>(env.top()));
    }

    void theReadOnlySheet()
    {
        CalendarEnv env;
        QVERIFY(env.waitLoaded());
        // Has to exist before the open button is pressed, so that the link is recorded for the
        // check below.
        KUrlRecorder opened;
        kDetach(env.screen->showReadOnly(entryOf(
                    "{\"id\":\"r\",\"title\":\"Conselho\",\"date\":\"2025-03-01\",\"endDate\":"
                    "\"2025-03-03\","
                    "\"start\":\"09:00\",\"end\":\"10:00\",\"readonly\":true,\"calendarOwner\":"
                    "\"Carlos\","
                    "\"url\":\"https://core.brisel.test/modules/agenda/evento.php?id=15\"}")),
                QStringLiteral("test"));
        QLabel *when = nullptr;
        QVERIFY(kWaitFor([&] { return (when = env.find<QLabel>("velmail-cal-ro-when")); }));
        // Start day in words, then the date range, then the times, joined by middle dots; this
        // entry has an end date and both times, so three parts appear.
        QCOMPARE(when->text(),
                 QStringLiteral("Saturday, 1 March 2025 · 2025-03-01 – 2025-03-03 · 09:00–10:00"));
        // Plain text keeps markup in an entry's fields from being interpreted by the label.
        QCOMPARE(when->textFormat(), Qt::PlainText);
        QCOMPARE(env.find<QLabel>("velmail-cal-ro-agenda")->text(),
                 QStringLiteral("Shared calendar"));
        QCOMPARE(env.find<QLabel>("velmail-cal-ro-owner")->text(), QStringLiteral("Carlos"));
        QVERIFY(env.press("velmail-cal-ro-open"));
        QCOMPARE(opened.urls.size(), 1);
        QCOMPARE(opened.urls[0].toString(),
                 QStringLiteral("https://core.brisel.test/modules/agenda/evento.php?id=15"));
    }

    void deleteAsksPostsAndReloads()
    {
        CalendarEnv env(
            "{\"events\":[{\"id\":\"e1\",\"title\":\"Obra\",\"date\":\"2025-03-05\"}]}");
        QVERIFY(env.waitLoaded());
        // A spy counts from its creation on, so it is set up before the action starts.
        QSignalSpy ended(env.screen, &velmail::CalendarScreen::actionEnded);
        kDetach(env.screen->menuFor(env.screen->entries()[0]), QStringLiteral("test"));
        QVERIFY(env.press("velmail-cal-menu-delete"));
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-confirm"); }));
        QCOMPARE(env.dialogTexts("velmail-confirm"),
                 (QStringList{"Delete event", "Delete this event?"}));
        QVERIFY(env.press("velmail-confirm-ok"));
        // The signal marks the end of the whole action; request and notice are read after it.
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        QCOMPARE(kBodyOf(env.to("calendar/events/delete").last()), QByteArray("{\"id\":\"e1\"}"));
        QCOMPARE(env.snack(), QStringLiteral("Event deleted"));
        // One read from opening the page and one from the reload after the delete.
        QVERIFY(kWaitFor([&] { return env.reads() == 2; }));
    }

    void deleteAndDuplicateFailOffline()
    {
        CalendarEnv env(
            "{\"events\":[{\"id\":\"e1\",\"title\":\"Obra\",\"date\":\"2025-03-05\"}]}");
        QVERIFY(env.waitLoaded());
        env.server->stop();
        QSignalSpy ended(env.screen, &velmail::CalendarScreen::actionEnded);
        // Called directly instead of through the menu, and it still asks: the confirmation belongs
        // to remove().
        kDetach(env.screen->remove(env.screen->entries()[0]), QStringLiteral("test"));
        QVERIFY(env.press("velmail-confirm-ok"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        QVERIFY2(env.snack().startsWith(offlineFailure()), qPrintable(env.snack()));
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);
        kDetach(env.screen->duplicate(env.screen->entries()[0]), QStringLiteral("test"));
        // The spy keeps counting, so 2 means that the second action has ended. The notice can't
        // tell them apart, as both failures start with the same text.
        QVERIFY(kWaitFor([&] { return ended.count() == 2; }));
        QVERIFY2(env.snack().startsWith(offlineFailure()), qPrintable(env.snack()));
        QCOMPARE(env.screen->entries().size(), 1);
    }

    void duplicatePostsACopy()
    {
        CalendarEnv env(
            "{\"events\":[{\"id\":\"e9\",\"title\":\"Visita\",\"date\":\"2025-03-01\","
            "\"endDate\":\"2025-03-03\",\"allDay\":true,\"color\":\"\",\"source\":\"brisel\","
            "\"calendarId\":4}]}");
        QVERIFY(env.waitLoaded());
        QSignalSpy ended(env.screen, &velmail::CalendarScreen::actionEnded);
        kDetach(env.screen->menuFor(env.screen->entries()[0]), QStringLiteral("test"));
        QVERIFY(env.press("velmail-cal-menu-duplicate"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        // Compared as bytes, so the order of the members counts as well. The copy carries no id,
        // the title gains " (copy)", the empty colour becomes the first swatch, the source
        // "brisel" turns into the scope, and the missing audience becomes "everyone".
        QCOMPARE(env.lastPost(),
                 QByteArray(
                     "{\"title\":\"Visita (copy)\",\"date\":\"2025-03-01\",\"endDate\":"
                     "\"2025-03-03\",\"allDay\":true,\"start\":\"\",\"end\":\"\",\"location\":\"\","
                     "\"notes\":\"\",\"color\":\"#1a73e8\",\"scope\":\"brisel\",\"calendarId\":4,"
                     "\"audience\":\"everyone\",\"userIds\":[]}"));
        QCOMPARE(env.snack(), QStringLiteral("Event duplicated ✓"));
        QVERIFY(kWaitFor([&] { return env.reads() == 2; }));
    }

    void sendByMailOpensTheComposer()
    {
        CalendarEnv env;
        QVERIFY(env.waitLoaded());
        env.screen->sendByMail(
            entryOf("{\"id\":\"e1\",\"title\":\"A&B\",\"date\":\"2025-03-05\","
                    "\"start\":\"09:00\",\"end\":\"10:00\",\"location\":\"Sala 2\"}"));
        velmail::ComposeScreen *composer = nullptr;
        QVERIFY(kWaitFor([&] {
            return (composer = qobject_cast<velmail::ComposeScreen *>(env.top())) != nullptr;
        }));
        // The subject is plain text and keeps the ampersand as it is; the body is HTML, so the
        // same title appears there as A&amp;B.
        QCOMPARE(composer->subject()->text(), QStringLiteral("Invitation: A&B"));
        QCOMPARE(composer->input().bodyHtml,
                 QStringLiteral("Hello!<br><br>Invitation: A&amp;B<br>When: Wednesday, 05 March "
                                "2025 at 09:00–10:00<br>Where: Sala 2<br>"));
        // No recipient is filled in; an unset list and an empty one both count as that.
        QVERIFY(!composer->input().to.has_value() || composer->input().to->isEmpty());
    }

    void theViewModeOutlivesThePage()
    {
        {
            // The inner block destroys this page before the next is built, so the second one can
            // have the year view from the static state alone.
            CalendarEnv env;
            QVERIFY(env.waitLoaded());
            QVERIFY(env.press("velmail-cal-view-year"));
            QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-cal-year"); }));
            QVERIFY(env.press("velmail-cal-workdays"));
            QVERIFY(velmail::CalendarScreen::workdaysOnly());
        }
        CalendarEnv again;
        QVERIFY(again.waitLoaded());
        QVERIFY(kWaitFor([&] { return again.find<QWidget>("velmail-cal-year"); }));
        QVERIFY(again.press("velmail-cal-view-list"));
        QVERIFY(kWaitFor([&] { return again.find<QWidget>("velmail-cal-list"); }));
        // The same button switches the setting back. Left on, it would reach the tests that
        // follow, since init() resets just the view mode.
        QVERIFY(again.press("velmail-cal-workdays"));
        QVERIFY(!velmail::CalendarScreen::workdaysOnly());
    }

    void aNewEntry()
    {
        CalendarEnv env;
        QVERIFY(env.waitLoaded());
        // No entry and a day: the editor starts a new all-day draft on that date, with the first
        // colour and personal scope.
        velmail::EventEditorPage *editor = env.openEditor(std::nullopt, QDate(2025, 3, 5));
        QVERIFY(editor);
        const velmail::EventDraft &draft = editor->draft();
        QVERIFY(draft.allDay);
        QCOMPARE(draft.color, QStringLiteral("#1a73e8"));
        QCOMPARE(draft.scope, QStringLiteral("personal"));
        QCOMPARE(draft.audience, QStringLiteral("everyone"));
        QCOMPARE(env.find<QAbstractButton>("velmail-ev-end-date")->text(), QStringLiteral("—"));
        // With no end date there is nothing to clear, and a new entry has nothing to delete. The
        // visibility choice is missing because this calendar's answer holds no audiences.
        QVERIFY(!env.find<QWidget>("velmail-ev-end-clear"));
        QVERIFY(!env.find<QWidget>("velmail-ev-delete"));
        QVERIFY(!env.find<QWidget>("velmail-ev-visibility"));
        // No title: the red notice and nothing sent.
        QSignalSpy ended(editor, &velmail::EventEditorPage::actionEnded);
        QVERIFY(env.press("velmail-ev-save"));
        // The action also ends when the title check stops it, so the signal doesn't imply that a
        // request was made.
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        QCOMPARE(env.snack(), QStringLiteral("enter a title"));
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);
        // A post sent in spite of the missing title would have time to arrive before the count is
        // taken.
        QVERIFY(kSettle());
        QCOMPARE(env.posts(), 0);
        env.find<QLineEdit>("velmail-ev-title")->setText(QStringLiteral("  Kickoff "));
        // The second save button has to lead to the same save.
        QVERIFY(env.press("velmail-ev-save-bar"));
        QVERIFY(kWaitFor([&] { return env.posts() == 1; }));
        // The title is trimmed. A personal entry still sends the shared fields with their neutral
        // values: calendar 0, everyone, no users, department 0. There is no id, since the entry is
        // new.
        QCOMPARE(env.lastPost(),
                 QByteArray(
                     "{\"title\":\"Kickoff\",\"date\":\"2025-03-05\",\"endDate\":\"\",\"allDay\":"
                     "true,\"start\":\"\",\"end\":\"\",\"location\":\"\",\"notes\":\"\",\"color\":"
                     "\"#1a73e8\",\"scope\":\"personal\",\"calendarId\":0,\"audience\":"
                     "\"everyone\",\"userIds\":[],\"departmentId\":0}"));
        // A successful save closes the editor; the notice and the reload are then seen on the
        // calendar page.
        QVERIFY(kWaitFor([&] { return env.navigator->top() == env.screen; }));
        QCOMPARE(env.snack(), QStringLiteral("Event saved ✓"));
        QVERIFY(kWaitFor([&] { return env.reads() == 2; }));
    }

    void timesAndDates()
    {
        CalendarEnv env;
        QVERIFY(env.waitLoaded());
        velmail::EventEditorPage *editor = env.openEditor(std::nullopt, QDate(2025, 3, 5));
        QVERIFY(editor);
        // The time fields appear once all-day is off; the draft then starts with 09:00 to 10:00.
        QVERIFY(!env.find<QWidget>("velmail-ev-start"));
        env.find<QAbstractButton>("velmail-ev-allday")->click();
        QCOMPARE(env.find<QAbstractButton>("velmail-ev-start")->text(), QStringLiteral("09:00"));
        QCOMPARE(env.find<QAbstractButton>("velmail-ev-end")->text(), QStringLiteral("10:00"));
        // The end, 10:00, would lie before the new start, so it moves to an hour after it: 12:15.
        editor->chooseStart(QTime(11, 15));
        QCOMPARE(editor->draft().end, QStringLiteral("12:15"));
        // An hour after 23:30 runs past midnight and wraps to 00:30.
        editor->chooseStart(QTime(23, 30));
        QCOMPARE(env.find<QAbstractButton>("velmail-ev-end")->text(), QStringLiteral("00:30"));
        editor->chooseEnd(QTime(23, 50));
        // The end, 23:50, is still later than 08:00, so it stays as chosen.
        editor->chooseStart(QTime(8, 0));
        QCOMPARE(editor->draft().end, QStringLiteral("23:50"));
        // All day again: no times are sent.
        env.find<QAbstractButton>("velmail-ev-allday")->click();
        QVERIFY(editor->draft().body().at("start").as_string().empty());
        QVERIFY(editor->draft().body().at("end").as_string().empty());
        // An end date on or before the date reads "—" and goes as "".
        editor->chooseEndDate(QDate(2025, 3, 5));
        QCOMPARE(env.find<QAbstractButton>("velmail-ev-end-date")->text(), QStringLiteral("—"));
        // The draft does hold the chosen date, so it can be cleared, although it is shown and sent
        // as if there were none.
        QVERIFY(env.find<QWidget>("velmail-ev-end-clear"));
        QVERIFY(editor->draft().body().at("endDate").as_string().empty());
        editor->chooseEndDate(QDate(2025, 3, 7));
        QCOMPARE(env.find<QAbstractButton>("velmail-ev-end-date")->text(),
                 QStringLiteral("Fri, 7 Mar 2025"));
        QCOMPARE(kjson::qstr(editor->draft().body().at("endDate").as_string()),
                 QStringLiteral("2025-03-07"));
        QVERIFY(env.press("velmail-ev-end-clear"));
        QVERIFY(!editor->draft().endDate);
        QVERIFY(!env.find<QWidget>("velmail-ev-end-clear"));
        // The pickers' bounds.
        const KDatePickerOptions date = editor->dateOptions();
        QCOMPARE(date.minimum, QDate(2020, 1, 1));
        QCOMPARE(date.maximum, QDate(2030, 1, 1));
        QCOMPARE(date.initial, QDate(2025, 3, 5));
        const KDatePickerOptions end = editor->endDateOptions();
        // With the end date cleared, its picker opens on the entry's date, which is also the
        // earliest day it offers.
        QCOMPARE(end.initial, QDate(2025, 3, 5));
        QCOMPARE(end.minimum, QDate(2025, 3, 5));
        QCOMPARE(end.maximum, QDate(2030, 1, 1));
        // The date field opens the picker with those bounds.
        QVERIFY(env.press("velmail-ev-date"));
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-ev-date-picker"); }));
    }

    void sharedAgendas()
    {
        CalendarEnv env("{\"events\":[],\"audiences\":" + kAudiences + "}");
        QVERIFY(env.waitLoaded());
        KUrlRecorder opened;
        velmail::EventEditorPage *editor = env.openEditor(std::nullopt, QDate(2025, 3, 5));
        QVERIFY(editor);
        // The choice is there because the audiences allow publishing. Index 0 is personal, 1 is
        // shared, and the agenda fields show up with the latter.
        auto *visibility = env.find<QComboBox>("velmail-ev-visibility");
        QVERIFY(visibility);
        QVERIFY(!env.find<QWidget>("velmail-ev-agenda-box"));
        visibility->setCurrentIndex(1);
        auto *agenda = env.find<QComboBox>("velmail-ev-agenda");
        QVERIFY(agenda);
        // Of the three calendars, the one without canContribute is left out, and the first that
        // remains, 4, is preselected.
        QCOMPARE(agenda->count(), 2);
        QCOMPARE(agenda->currentData().toLongLong(), 4);
        QCOMPARE(editor->draft().body().at("calendarId").as_int64(), 4);
        agenda->setCurrentIndex(1);
        // This id came as the text "7" and is sent as a number.
        QCOMPARE(editor->draft().body().at("calendarId").as_int64(), 7);
        // People: C, A, C leaves A.
        auto *audience = env.find<QComboBox>("velmail-ev-audience");
        audience->setCurrentIndex(1);
        // A click toggles a person: 3 goes in, 1 goes in, 3 comes out, which leaves [1].
        for (const char *person :
             {"velmail-ev-person-3", "velmail-ev-person-1", "velmail-ev-person-3"}) {
            QWidget *chip = env.find<QWidget>(QString::fromLatin1(person));
            QVERIFY(chip);
            QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
        }
        QCOMPARE(kjson::serialize(editor->draft().body().at("userIds")), QByteArray("[1]"));
        audience->setCurrentIndex(0);
        // With the audience back at everyone, the picked people are not sent.
        QCOMPARE(kjson::serialize(editor->draft().body().at("userIds")), QByteArray("[]"));
        // Department untouched: the first one.
        audience->setCurrentIndex(2);
        QVERIFY(env.find<QComboBox>("velmail-ev-department"));
        // The first department applies without a choice by the user, so an untouched field still
        // sends a real id.
        QCOMPARE(editor->draft().body().at("departmentId").as_int64(), 20);
        // Back to personal: agenda 0, the chosen audience still sent.
        visibility->setCurrentIndex(0);
        QCOMPARE(editor->draft().body().at("calendarId").as_int64(), 0);
        QCOMPARE(kjson::qstr(editor->draft().body().at("audience").as_string()),
                 QStringLiteral("department"));
        // Shared again first, because the link to manage the agendas belongs to that part of the
        // form.
        visibility->setCurrentIndex(1);
        QVERIFY(env.press("velmail-ev-manage"));
        QCOMPARE(opened.urls.size(), 1);
        QCOMPARE(opened.urls[0].toString(),
                 QStringLiteral("https://core.brisel.test/modules/agenda/calendarios.php"));
    }

    void anEntryOnAClosedAgendaKeepsIt()
    {
        CalendarEnv env("{\"events\":[],\"audiences\":" + kAudiences + "}");
        QVERIFY(env.waitLoaded());
        velmail::EventEditorPage *editor =
            env.openEditor(entryOf("{\"id\":\"e5\",\"title\":\"Conselho\",\"date\":\"2025-03-05\","
                                   "\"source\":\"brisel\",\"calendarId\":9,\"audience\":\"people\","
                                   "\"userIds\":[2]}"));
        QVERIFY(editor);
        auto *agenda = env.find<QComboBox>("velmail-ev-agenda");
        QVERIFY(agenda);
        // The two agendas open for contributions plus the entry's own, 9. Were it missing from the
        // list, opening and saving the entry would move it to another agenda.
        QCOMPARE(agenda->count(), 3);
        QCOMPARE(agenda->currentData().toLongLong(), 9);
        QCOMPARE(editor->draft().body().at("calendarId").as_int64(), 9);
        QCOMPARE(kjson::serialize(editor->draft().body().at("userIds")), QByteArray("[2]"));
    }

    void withoutPublishingASharedEntryStaysShared()
    {
        CalendarEnv env(
            "{\"events\":[],\"audiences\":{\"canPublish\":false,\"calendars\":[{\"id\":4,"
            "\"name\":\"Empresa\",\"canContribute\":true}]}}");
        QVERIFY(env.waitLoaded());
        velmail::EventEditorPage *editor =
            env.openEditor(entryOf("{\"id\":\"e5\",\"title\":\"Obra\",\"date\":\"2025-03-05\","
                                   "\"source\":\"brisel\",\"calendarId\":4,\"audience\":\"people\","
                                   "\"color\":\"#ABCDEF\"}"));
        QVERIFY(editor);
        // Without the right to publish there is no visibility choice, yet scope, agenda and
        // audience of the entry have to survive: falling back to the defaults of a new entry would
        // make it personal on save.
        QVERIFY(!env.find<QWidget>("velmail-ev-visibility"));
        const kjson::Object body = editor->draft().body();
        QCOMPARE(kjson::qstr(body.at("scope").as_string()), QStringLiteral("brisel"));
        QCOMPARE(body.at("calendarId").as_int64(), 4);
        QCOMPARE(kjson::qstr(body.at("audience").as_string()), QStringLiteral("people"));
        // A colour outside the swatches goes as the first one.
        QCOMPARE(kjson::qstr(body.at("color").as_string()), QStringLiteral("#1a73e8"));
    }

    void editingSavesAndDeletes()
    {
        CalendarEnv env("{\"events\":[{\"id\":\"e1\",\"title\":\"Obra\",\"date\":\"2025-03-05\","
                        "\"start\":\"09:00\",\"end\":\"10:00\",\"color\":\"#188038\"}]}");
        QVERIFY(env.waitLoaded());
        // No day is passed; the date comes from the entry.
        velmail::EventEditorPage *editor = env.openEditor(env.screen->entries()[0]);
        QVERIFY(editor);
        // The entry has times and no allDay member, so it opens as a timed one.
        QVERIFY(!editor->draft().allDay);
        // A failed save keeps the form and the buttons.
        env.save =
            KScript::json(500, "{\"ok\":false,\"error\":\"boom\",\"message\":\"Server down\"}");
        QSignalSpy ended(editor, &velmail::EventEditorPage::actionEnded);
        env.find<QPlainTextEdit>("velmail-ev-notes")->setPlainText(QStringLiteral(" typed "));
        QVERIFY(env.press("velmail-ev-save"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        // The id in the body marks this as a change to the existing entry; a new one is sent
        // without it.
        QVERIFY(env.lastPost().startsWith("{\"id\":\"e1\",\"title\":\"Obra\""));
        // Notes go out exactly as typed, spaces included, whereas the title is trimmed.
        QVERIFY(env.lastPost().contains("\"notes\":\" typed \""));
        // The notice takes the answer's message, not its error code "boom".
        QCOMPARE(env.snack(), QStringLiteral("Failed: Server down"));
        QVERIFY(env.find<QAbstractButton>("velmail-ev-save")->isEnabled());
        QVERIFY(env.find<QAbstractButton>("velmail-ev-save-bar")->isEnabled());
        QCOMPARE(env.find<QPlainTextEdit>("velmail-ev-notes")->toPlainText(),
                 QStringLiteral(" typed "));
        QCOMPARE(env.top(), editor);
        // A failed delete keeps the editor.
        env.removal = KScript::json(500, "{\"ok\":false,\"error\":\"boom\",\"message\":\"No\"}");
        QVERIFY(env.press("velmail-ev-delete"));
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-confirm"); }));
        QCOMPARE(env.dialogTexts("velmail-confirm"),
                 (QStringList{"Delete event", "Delete this event?"}));
        QVERIFY(env.press("velmail-confirm-ok"));
        // The second end on the same spy: the failed save was the first.
        QVERIFY(kWaitFor([&] { return ended.count() == 2; }));
        QCOMPARE(env.snack(), QStringLiteral("Failed: No"));
        QCOMPARE(env.top(), editor);
        // While a delete runs, save is disabled; then the page closes and the calendar reloads.
        env.removal = KScript::json(200, "{\"ok\":true}").withDelay(200);
        QVERIFY(env.press("velmail-ev-delete"));
        QVERIFY(env.press("velmail-confirm-ok"));
        // The button states are checked once the delete is known to run; before that, save would
        // still be enabled.
        QVERIFY(kWaitFor([&] { return editor->busy(); }));
        QVERIFY(!env.find<QAbstractButton>("velmail-ev-save")->isEnabled());
        QVERIFY(!env.find<QAbstractButton>("velmail-ev-save-bar")->isEnabled());
        QVERIFY(kWaitFor([&] { return env.navigator->top() == env.screen; }));
        QCOMPARE(env.snack(), QStringLiteral("Event deleted"));
        QVERIFY(kWaitFor([&] { return env.reads() == 2; }));
    }
};

// The pages are widgets, so the main function made here has to create a full widget application
// before the tests run.
QTEST_MAIN(TestMailCalendar)
#include "tst_mail_calendar.moc"
