// The office's detail window: the formats, the hour row and the today chart with its table, the
// header's label and name per subject, the tab set and the open tab falling back, the room's
// information list and its occupants by foot tile, the 2 s refresh that makes again only the
// changed blocks, and the names of every control. Views boot against the loopback server
// through the office host's source; timers run on the manual clock.
#include "test_support.h"

#include "core/prefs.h"
#include "kits/tv_office/office_card.h"
#include "kits/tv_office/office_hud.h"
#include "kits/tv_office/office_modal.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/office_windows.h"
#include "kits/tv_office/tv_office.h"
#include "manual_clock.h"
#include "screen_test_env.h"
#include "screens/hosts/office_screen.h"

#include <QAccessible>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;
using namespace office_world;
using namespace ai_office;

namespace {

// The loopback server answers under this path alone, with the `call` query value choosing the
// answer. It must match the path the source requests, or the view gets none of the prepared
// answers.
const QString kOffice = QStringLiteral("/api/mobile/brisel/v1/office_v3.php");
const QString kBase = QStringLiteral("https://acme.brisel.test");

// The adjacent raw strings join into one JSON document. Its `copy` map supplies the texts that the
// tests compare with, such as "Four benches" for the server room, so a changed text here changes
// expected values further down. The `velmail` product is what gives the world the room key
// `saas:velmail` used by the sales tests.
const QByteArray kLayoutAnswer =
    R"({"copy":{"st_idle":"idle","room_label":"Room","real_data":"real data",)"
    R"("ov3_task":"AI task","ov3_b_emu":"Emulator","ov3_b_build":"Build",)"
    R"("ov3_recep_report":"Report","ov3_recep_chat":"Chat","ov3_recep_attendant":"Attendant",)"
    R"("ov3_p_title":"Online user","room_department":"Department",)"
    R"("ov3_today_none":"Nothing today","ov3_table":"Table","ov3_tab_summary":"Summary",)"
    R"("ov3_tab_now":"Now","ov3_tab_today":"Today","ov3_tab_sales":"Sales",)"
    R"("ov3_tab_details":"Details","roomnote_server":"Four benches",)"
    R"("roomnote_hub":"roomnote_hub is not written yet","common_close":"Close",)"
    R"("ov3_push_title":"Office notifications","ov3_push_enable":"Get office notifications",)"
    R"("ov3_push_t_task_done":"Task finished","ov3_push_t_build_done":"Build finished",)"
    R"("ov3_push_t_sale":"Sale","ov3_push_t_visitor":"Visitor at reception",)"
    R"("ov3_push_t_7":"Weekly summary","ov3_push_off_hint":"off by default",)"
    R"("ov3_push_quiet":"Quiet hours","ov3_push_save":"Save",)"
    R"("ov3_push_note":"Notifications reach this device and your phone."},)"
    R"("layout":{"saasProducts":[{"key":"velmail","name":"VelMail"}]}})";

// Every test time falls on one fixed UTC day, while the window shows Japan time, nine hours ahead.
// So `utcAt(3, 7)` reads as 12:07, and `utcAt(23, 30)` as 08:30 on the next day.
qint64 utcAt(int h, int m)
{
    return QDateTime(QDate(2026, 6, 1), QTime(h, m), Qt::UTC).toSecsSinceEpoch();
}

// Adds a visible figure straight to the simulation, with no server data behind it. The name
// defaults to kind and id, as in "agent 90", and tests that check a name overwrite it afterwards.
// The caller shares ownership with the simulation, so it can still move, hide or rename the
// figure.
std::shared_ptr<OActor> placeActor(OSim &sim, const QString &kind, int id, double x, double y,
                                   kjson::Object data = {})
{
    auto actor = std::make_shared<OActor>(kind, id, std::move(data));
    actor->name = kind + QLatin1Char(' ') + QString::number(id);
    actor->visible = true;
    actor->x = x;
    actor->y = y;
    sim._addActor(actor);
    return actor;
}

/// The feet of a figure standing on tile (tx, ty).
QPointF feet(int tx, int ty)
{
    // A tile is 16 px. The +8 centres the figure across the tile, and the +11 keeps it on the same
    // row once the room list has taken 4 px off: for ty = 5 the feet are at 91, and 87 / 16 is
    // still row 5.
    return {tx * 16.0 + 8, ty * 16.0 + 11};
}

// Unreadable JSON and JSON that is not an object both give an empty object, so a mistyped literal
// shows up as missing fields in a later comparison and not as a parse error.
kjson::Object parsed(const QByteArray &json)
{
    const std::optional<kjson::Value> value = kjson::parse(json);
    return value && value->is_object() ? value->as_object() : kjson::Object();
}

// Keeps any JSON type, unlike `parsed`, because the hour row tests also need arrays and plain
// numbers. Unreadable input becomes a default value.
kjson::Value value(const QByteArray &json)
{
    return kjson::parse(json).value_or(kjson::Value());
}

// Builds an hour row from (hour, count) pairs, with zero for each hour not named: `counts({{9,
// 12}})` is 24 entries with 12 at index 9. A repeated hour keeps its last count. Each hour must be
// below `size`; other sizes than 24 serve to make rows that the chart has to reject.
QList<int> counts(std::initializer_list<std::pair<int, int>> set, int size = 24)
{
    QList<int> out(size, 0);
    for (const auto &[hour, n] : set)
        out[hour] = n;
    return out;
}

} // namespace

class TstOfficeModal : public QObject {
    Q_OBJECT

private:
    // The view uses the source through a plain pointer and sits in the environment's window, so
    // neither may go before it. `cleanup` therefore takes these down by hand in a fixed order.
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<OfficeV3Source> m_source;
    // Does not own the view: it turns null by itself when the view is deleted, whether by a test
    // or by its parent window. That lets `cleanup` delete it unconditionally.
    QPointer<AiOfficeV2View> m_view;
    // The body returned for `call=push`, read at the time of each request. All slots run on one
    // test object, so a value set by one test stays for those after it; `pictures`, the last slot,
    // is the one that sets it.
    QByteArray m_push = "{}";

    // Boots an office view and returns it when its clock runs and its baking has ended. The
    // window's current size is used, so a test that wants another size must resize the window
    // first.
    AiOfficeV2View *bootedView()
    {
        AiOfficeViewInput input;
        input.source = m_source.get();
        input.lang = QStringLiteral("en");
        input.v3 = true;
        input.host.baseUrl = kBase;
        m_view = new AiOfficeV2View(input, m_env->window.get());
        // The wall clock stands still at 03:07 UTC, 12:07 in Japan, so what the view derives from
        // the time of day is the same on each run.
        m_view->setWallClock([] { return QDateTime(QDate(2026, 6, 1), QTime(3, 7), Qt::UTC); });
        m_view->resize(m_env->window->size());
        m_view->show();
        AiOfficeV2View *view = m_view;
        // `QVERIFY` ends the function with a bare `return`, which does not compile in one that
        // returns a pointer. Inside a void lambda it does, but a timeout then only records the
        // failure, and the code after it still runs.
        [&] { QVERIFY(kWaitFor([&] { return view->clock()->running(); }, 60000)); }();
        [&] { QVERIFY(kWaitFor([&] { return !view->baking(); }, 60000)); }();
        kDrainEvents();
        if (view->sim()) {
            // Hides the figures the office made for itself, so that the rooms hold just those a
            // test places. Without this the occupant counts would depend on who happened to stand
            // there after the boot.
            for (const std::shared_ptr<OActor> &actor : view->sim()->actors)
                actor->visible = false;
        }
        return view;
    }
    // Moves the manual clock and then runs the pending events, so that timers which came due, and
    // the work they posted, are finished before the next check.
    void advance(std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
    }
    [[nodiscard]] KOverlayHost *overlays() const { return m_env->overlays(); }
    // Null when no detail window is open, or when the open one is of another type. It goes through
    // `v3Ui()`, so it must not be called on a view made with `v3 = false`, where that is null.
    static AiOfficeModalBody *openBody(AiOfficeV2View &view)
    {
        return qobject_cast<AiOfficeModalBody *>(view.v3Ui()->modalWindow.data());
    }
    // Returns a reference into the view's world, valid while that world lives. A missing key
    // aborts the whole run through `qFatal`, since a reference cannot report absence.
    static const ORoom &roomOf(AiOfficeV2View &view, const char *key)
    {
        const ORoom *room = view.world()->roomOf(QString::fromLatin1(key));
        if (!room)
            qFatal("no room %s in the test world", key);
        return *room;
    }
    // Takes the top level only: a section contributes its heading, such as "1" for one occupant,
    // and not the lines among its children.
    static QStringList lineTexts(const AiOfficeBlocks &blocks)
    {
        QStringList out;
        for (const AiOfficeBlock &block : blocks)
            out.append(block.text);
        return out;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_clock = std::make_unique<KManualClock>();
        m_source = std::make_unique<OfficeV3Source>();
        // The preferences are one shared instance that outlives each test. A remembered camera,
        // room or floor from an earlier test would otherwise change how the next view opens.
        KPrefs::instance().remove("brisel.office.cam");
        KPrefs::instance().remove("brisel.office.room");
        KPrefs::instance().remove("brisel.office.floor");
        m_env->server->on("GET", kOffice, [this](const KLocalHttpRequest &request) {
            const QString call = request.queryValue(QStringLiteral("call"));
            if (call == u"push")
                return KScript::json(200, m_push);
            if (call == u"access")
                return KScript::json(200, R"({"allowed":true})");
            if (call == u"layout")
                return KScript::json(200, kLayoutAnswer);
            // Calls without an answer of their own get an empty object with status 200, so the
            // view boots with no live data and without request errors.
            return KScript::json(200, "{}");
        });
    }
    void cleanup()
    {
        // The order matters: open windows refer to the view, so they close first; then the view
        // goes, then the source it points to, the clock, and last the environment with window and
        // server. The event runs in between let deferred deletions happen while the objects they
        // need still exist.
        if (m_env)
            overlays()->dismissAll();
        kDrainEvents();
        delete m_view.data();
        kDrainEvents();
        m_source.reset();
        m_clock.reset();
        m_env.reset();
    }

    // ---- Formats

    void durations_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << qint64(-30) << "0min";
        QTest::newRow("59 s") << qint64(59) << "0min";
        QTest::newRow("3599 s") << qint64(3599) << "59min";
        QTest::newRow("an hour") << qint64(3600) << "1h00";
        QTest::newRow("1 h 5 min") << qint64(3900) << "1h05";
        QTest::newRow("25 h") << qint64(90000) << "25h00";
    }
    // Seconds are cut to whole minutes, never rounded: 3599 gives "59min". From one hour on the
    // minutes take two digits, 3900 giving "1h05", and hours keep counting past a day, 90000
    // giving "25h00". A negative duration reads as zero.
    void durations()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(AiOfficeModalBuild::_dur(seconds), text);
    }

    void clockTimes_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << "";
        // Anything short of one whole second counts as no time and gives an empty text. One second
        // is already a real time: 00:00:01 UTC on the first day of the epoch is 09:00 in Japan.
        QTest::newRow("0.5") << 0.5 << "";
        QTest::newRow("1") << 1.0 << "09:00";
        QTest::newRow("23:30 UTC") << double(utcAt(23, 30)) << "08:30";
        // A value that is not a number must end as an empty text too, since turning it into an
        // integer has no defined result in C++.
        QTest::newRow("not a number") << std::nan("") << "";
    }
    void clockTimes()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(AiOfficeModalBuild::_hm(seconds), text);
    }

    void hourRows_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QList<int>>("row");
        // Four odd entries followed by twenty ones make the required 24. Numbers lose their
        // fraction toward zero, 2.9 to 2 and -1.5 to -1, while null and a string count as 0
        // without spoiling the row.
        QByteArray mixed = "[2.9,null,\"x\",-1.5";
        for (int i = 4; i < 24; ++i)
            mixed += ",1";
        mixed += "]";
        QList<int> mixedRow(24, 1);
        mixedRow[0] = 2;
        mixedRow[1] = 0;
        mixedRow[2] = 0;
        mixedRow[3] = -1;
        QTest::newRow("24 entries") << mixed << mixedRow;
        // Any other length gives an empty list instead of a padded or cut row, because the index
        // is the hour and a row of the wrong length cannot be placed on the day.
        QTest::newRow("23 entries")
            << QByteArray("[" + QByteArray("1,").repeated(22) + "1]") << QList<int>();
        QTest::newRow("25 entries")
            << QByteArray("[" + QByteArray("1,").repeated(24) + "1]") << QList<int>();
        QTest::newRow("a map") << QByteArray(R"({"0":1})") << QList<int>();
        QTest::newRow("a number") << QByteArray("24") << QList<int>();
    }
    void hourRows()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QList<int>, row);
        const kjson::Value parsedRaw = value(raw);
        QCOMPARE(AiOfficeModalBuild::_h(&parsedRaw), row);
        QCOMPARE(AiOfficeModalBuild::_h(nullptr), QList<int>());
    }

    // Covers both sides of the Japanese midnight: 14:59 UTC is hour 23 and 15:00 is hour 0. One
    // second before the epoch is 08:59:59 in Japan, so a negative time must still give 8 and not a
    // negative hour.
    void japanHour()
    {
        QCOMPARE(AiOfficeModalBuild::japanHourOf(utcAt(23, 30)), 8);
        QCOMPARE(AiOfficeModalBuild::japanHourOf(utcAt(14, 59)), 23);
        QCOMPARE(AiOfficeModalBuild::japanHourOf(utcAt(15, 0)), 0);
        QCOMPARE(AiOfficeModalBuild::japanHourOf(-1), 8);
    }

    // ---- The today chart

    void chartKeepsWholeDaysAndFoldsTheTable()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        // 23:30 UTC makes the current hour 8 on the following Japanese day, so the marker would be
        // wrong if the hour were taken from UTC.
        const AiOfficeModalBuild build(*view, nullptr, {}, utcAt(23, 30));
        const AiOfficeBlock block =
            build._hours(QList<AiOfficeHoursRow>{{"short", counts({{1, 5}}, 23)},
                                                 {"new", counts({{9, 12}, {10, 3}})},
                                                 {"long", counts({{2, 4}}, 25)},
                                                 {"msgs", counts({{9, 1}})},
                                                 {"calls", counts({})}},
                         "per hour");
        QCOMPARE(block.hourNow, 8);
        QCOMPARE(block.empty, QString("Nothing today"));
        QCOMPARE(block.title, QString("Table"));
        AiOfficeHoursView hours(block);
        // The rows of 23 and 25 entries are out of the chart, its name and the table.
        QCOMPARE(hours.rows().size(), 3);
        QVERIFY(hours.chart());
        QCOMPARE(hours.chart()->rows().size(), 3);
        QCOMPARE(hours.chart()->nowHour(), 8);
        // The chart's name carries the total of each series, 12 + 3 = 15 for "new". A series with
        // nothing counted keeps its place as long as another one has a count.
        QCOMPARE(hours.chart()->accessibleName(), QString("new: 15 · msgs: 1 · calls: 0"));
        // Three series: 3 × 54 + 18 px.
        QCOMPARE(hours.chart()->height(), 180);
        auto *toggle = hours.findChild<QToolButton *>("office-hours-toggle");
        QVERIFY(toggle);
        QCOMPARE(toggle->accessibleName(), QString("Table · 0–23h"));
        // `isHidden` tells whether the table itself was hidden. `isVisible` would be false before
        // and after the click, because the parent widget is never shown in this test.
        QVERIFY(hours.table()->isHidden());
        toggle->click();
        QVERIFY(!hours.table()->isHidden());
        auto *scroller = qobject_cast<QScrollArea *>(hours.table());
        QVERIFY(scroller);
        auto *grid = qobject_cast<QGridLayout *>(scroller->widget()->layout());
        QVERIFY(grid);
        // One heading row and three series make 4 rows; the name column and 24 hours make 25
        // columns. Hour h therefore stands in column h + 1, which is why the 12 counted at hour 9
        // is read from column 10.
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->columnCount(), 25);
        auto text = [&](int row, int column) {
            return qobject_cast<QLabel *>(grid->itemAtPosition(row, column)->widget())->text();
        };
        QCOMPARE(text(0, 0), QString());
        QCOMPARE(text(0, 1), QString("0"));
        QCOMPARE(text(0, 24), QString("23"));
        QCOMPARE(text(1, 0), QString("new"));
        QCOMPARE(text(1, 10), QString("12"));
        QCOMPARE(text(1, 11), QString("3"));
        // A zero is left blank in the table, so the hours with a count stand out. The heading's
        // "0" above it is the hour and stays.
        QCOMPARE(text(1, 1), QString());
        QCOMPARE(text(3, 0), QString("calls"));
        QCOMPARE(grid->itemAtPosition(1, 5)->widget()->width(), 26);
        QCOMPARE(hours.findChild<QLabel *>("office-hours-note")->text(), QString("per hour"));
        QVERIFY(!hours.findChild<QLabel *>("office-hours-empty"));
    }

    void chartWithNothingCountedShowsTheEmptyText_data()
    {
        QTest::addColumn<QList<AiOfficeHoursRow>>("rows");
        QTest::addColumn<QString>("note");
        QTest::newRow("all zero") << QList<AiOfficeHoursRow>{{"a", counts({})}, {"b", counts({})}}
                                  << "kept";
        QTest::newRow("none") << QList<AiOfficeHoursRow>{} << "";
        // The row does hold a 9, but with 23 entries it is dropped before anything is summed, so
        // the view ends in the same empty state as with no rows. The note is independent of that
        // and is left out only when its text is empty.
        QTest::newRow("only short rows")
            << QList<AiOfficeHoursRow>{{"a", counts({{3, 9}}, 23)}} << "kept";
    }
    void chartWithNothingCountedShowsTheEmptyText()
    {
        QFETCH(QList<AiOfficeHoursRow>, rows);
        QFETCH(QString, note);
        AiOfficeBlock block;
        block.kind = AiOfficeBlock::Kind::Hours;
        block.rows = rows;
        block.note = note;
        block.empty = "Nothing today";
        block.title = "Table";
        AiOfficeHoursView hours(block);
        QVERIFY(!hours.chart());
        QVERIFY(!hours.table());
        QVERIFY(!hours.findChild<QToolButton *>());
        QCOMPARE(hours.findChild<QLabel *>("office-hours-empty")->text(), QString("Nothing today"));
        auto *noteLabel = hours.findChild<QLabel *>("office-hours-note");
        QCOMPARE(noteLabel != nullptr, !note.isEmpty());
        if (noteLabel)
            QCOMPARE(noteLabel->text(), note);
    }

    void hoursFromRawValues()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        const AiOfficeModalBuild build(*view, nullptr, {}, utcAt(3, 7));
        // The rows take pointers to these values, so they are named locals that outlive the call.
        // The first is 23 zeros and a 2.9, which arrives as 2 at hour 23.
        const kjson::Value started = value("[" + QByteArray("0,").repeated(23) + "2.9]");
        const kjson::Value broken = value("[1,2,3]");
        const AiOfficeBlock block =
            build._hours({{"started", &started}, {"failed", &broken}, {"none", nullptr}}, {});
        // The block keeps rows that are broken or absent, with empty counts; leaving them out is
        // the job of `AiOfficeHoursView`. The current hour is 3 + 9 = 12.
        QCOMPARE(block.rows.size(), 3);
        QCOMPARE(block.rows.at(0).counts.at(23), 2);
        QVERIFY(block.rows.at(1).counts.isEmpty());
        QVERIFY(block.rows.at(2).counts.isEmpty());
        QCOMPARE(block.hourNow, 12);
    }

    // ---- The header and the tabs

    void headerBySubject()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        QVERIFY(view->v3Layer());
        const qint64 now = utcAt(3, 7);
        // No subject: one empty "summary", no label, no name.
        {
            const AiOfficeModalBuild build(*view, nullptr, {}, now);
            QCOMPARE(build.label, QString());
            QCOMPARE(build.name, QString());
            QCOMPARE(build.tabs.size(), 1);
            QCOMPARE(build.tabs.first().id, QString("summary"));
            QVERIFY(build.tabs.first().blocks.isEmpty());
        }
        // A room key the world no longer has is no subject either.
        QCOMPARE(AiOfficeModalBuild(*view, nullptr, "gone", now).tabs.size(), 1);
        const auto agent = placeActor(*view->sim(), "agent", 90, 900, 600);
        agent->name = "Velia";
        QCOMPARE(AiOfficeModalBuild(*view, agent, {}, now).label, QString("AI"));
        QCOMPARE(AiOfficeModalBuild(*view, agent, {}, now).name, QString("Velia"));
        const auto person = placeActor(*view->sim(), "person", 5, 920, 600);
        QCOMPARE(AiOfficeModalBuild(*view, person, {}, now).label, QString("Department"));
        // The same kind of figure gets another label once its data has a `presence` entry: it then
        // counts as an online user and no longer as a department.
        const auto online =
            placeActor(*view->sim(), "person", 6, 940, 600, parsed(R"({"presence":{"id":6}})"));
        QCOMPARE(AiOfficeModalBuild(*view, online, {}, now).label, QString("Online user"));

        // The layer's figures by their role.
        struct Case {
            const char *role;
            QByteArray data;
            const char *label;
        };
        // Each case is placed as kind "task", so the label has to follow the role in `v3Actor` and
        // its data. An empty `model_tag` must also drop the " · " separator. The labels are read
        // as UTF-8 because of that dot; the roles are plain ASCII.
        const QList<Case> cases{{"task", R"({"model_tag":"m4"})", "AI task · m4"},
                                {"task", R"({"model_tag":""})", "AI task"},
                                {"emu", "{}", "Emulator"},
                                {"qemu", "{}", "Emulator"},
                                {"build", "{}", "Build"},
                                {"queue", "{}", "Build"},
                                {"rclient", R"({"kind":"report"})", "Report"},
                                {"rclient", R"({"kind":"chat"})", "Chat"},
                                {"ratt", "{}", "Attendant"}};
        for (const Case &each : cases) {
            const auto figure = placeActor(*view->sim(), "task", 100, 960, 600);
            figure->v3Actor = std::make_shared<OV3Actor>();
            figure->v3Actor->kind = QString::fromLatin1(each.role);
            figure->v3Actor->data = parsed(each.data);
            QCOMPARE(AiOfficeModalBuild(*view, figure, {}, now).label,
                     QString::fromUtf8(each.label));
        }
        // A room: "Room" and its name; an actor wins over a room.
        const ORoom &hub = roomOf(*view, "hub");
        const AiOfficeModalBuild room(*view, nullptr, "hub", now);
        QCOMPARE(room.label, QString("Room"));
        QCOMPARE(room.name, view->roomName(hub));
        // The build points at the world's own room and not at a copy. When an actor is given as
        // well, the pointer stays null, so code using it cannot take the window for a room's.
        QCOMPARE(room.room, &hub);
        QCOMPARE(AiOfficeModalBuild(*view, agent, "hub", now).name, QString("Velia"));
        QVERIFY(!AiOfficeModalBuild(*view, agent, "hub", now).room);
    }

    void tabSetsBySubject()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        const qint64 now = utcAt(3, 7);
        auto ids = [](const AiOfficeModalBuild &build) {
            QStringList out;
            for (const AiOfficeTab &tab : build.tabs)
                out.append(tab.id);
            return out;
        };
        const QStringList four{"summary", "now", "today", "details"};
        QCOMPARE(ids(AiOfficeModalBuild(*view, nullptr, "hub", now)), four);
        QCOMPARE(ids(AiOfficeModalBuild(*view, nullptr, "server", now)), four);
        QCOMPARE(ids(AiOfficeModalBuild(*view, nullptr, "saas:velmail", now)), four);
        // The sales tab needs two things together: the layer's level "full" and a product room.
        // The same product room had four tabs just before this line, and the hub keeps four after
        // it.
        view->v3Layer()->view = "full";
        QCOMPARE(ids(AiOfficeModalBuild(*view, nullptr, "saas:velmail", now)),
                 QStringList({"summary", "now", "today", "sales", "details"}));
        // Not a room with sales.
        QCOMPARE(ids(AiOfficeModalBuild(*view, nullptr, "hub", now)), four);
        const auto agent = placeActor(*view->sim(), "agent", 90, 900, 600);
        QCOMPARE(ids(AiOfficeModalBuild(*view, agent, {}, now)), four);
    }

    void openTabFallsBackWhenItGoes()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        view->v3Layer()->view = "full";
        // A window shows whatever is selected when `v3Modal` is called, so the selection has to be
        // set first.
        view->v3State().selRoom = "saas:velmail";
        view->v3Modal(1);
        kDrainEvents();
        AiOfficeModalBody *body = openBody(*view);
        QVERIFY(body);
        QCOMPARE(body->tabIds(), QStringList({"summary", "now", "today", "sales", "details"}));
        auto *sales = body->findChild<QPushButton *>("office-tab-sales");
        QCOMPARE(sales->text(), QString("Sales"));
        // The user opens "sales" by its tab; a second click leaves it open.
        QTest::mouseClick(sales, Qt::LeftButton);
        QCOMPARE(body->tab(), QString("sales"));
        QVERIFY(sales->isChecked());
        QTest::mouseClick(sales, Qt::LeftButton);
        QVERIFY(sales->isChecked());
        // The server's level drops: the next build has no "sales", so "summary" opens.
        view->v3Layer()->view = "none";
        // Called directly instead of waiting for the timer, so the change of level is the only
        // thing that differs between the two sets of tabs.
        body->refresh();
        QCOMPARE(body->tab(), QString("summary"));
        QCOMPARE(body->tabIds(), QStringList({"summary", "now", "today", "details"}));
        // The buttons are counted after the events have run, so that one whose deletion was only
        // deferred is no longer found among the children.
        kDrainEvents();
        QCOMPARE(body->findChildren<QPushButton *>(QRegularExpression("^office-tab-")).size(), 4);
        QVERIFY(body->findChild<QPushButton *>("office-tab-summary")->isChecked());
        // An id the subject has not changes nothing.
        body->setTab("sales");
        QCOMPARE(body->tab(), QString("summary"));
    }

    void headerOfTheWindow()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        // A room without a badge: the neutral disc, the label and the name.
        view->v3State().selRoom = "server";
        view->v3Modal(1);
        kDrainEvents();
        AiOfficeModalBody *body = openBody(*view);
        QVERIFY(body);
        QCOMPARE(body->findChild<QLabel *>("office-detail-label")->text(), QString("Room"));
        QCOMPARE(body->findChild<QLabel *>("office-detail-title")->text(),
                 view->roomName(roomOf(*view, "server")));
        QCOMPARE(body->findChild<QLabel *>("office-detail-real")->text(), QString("real data"));
        // A label left on automatic format would draw a name containing tags as rich text. Names
        // come from data, so the title has to show them literally.
        QVERIFY(body->findChild<QLabel *>("office-detail-title")->textFormat() == Qt::PlainText);
        // Screen readers hear each tab and which one is open.
        int tabs = 0;
        for (const char *id : {"summary", "now", "today", "details"}) {
            QAccessibleInterface *tab = QAccessible::queryAccessibleInterface(
                body->findChild<QPushButton *>(QStringLiteral("office-tab-") + id));
            QVERIFY(tab);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            // `tabs` is also the position in the list, so this requires "summary", at position 0,
            // to be selected and the others not to be.
            QCOMPARE(bool(tab->state().selected), tabs == 0);
            QVERIFY(tab->actionInterface());
            ++tabs;
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(
                     body->findChild<QPushButton *>("office-tab-summary"))
                     ->text(QAccessible::Name),
                 QString("Summary"));
        // A screen reader's press opens a tab.
        QAccessible::queryAccessibleInterface(body->findChild<QPushButton *>("office-tab-now"))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(body->tab(), QString("now"));
        // The server room has the company's badge; every control has a name.
        QVERIFY(body->findChild<QWidget *>("office-detail-badge"));
        QCOMPARE(kUnnamedControls(body), QStringList());
        overlays()->dismissAll();
        kDrainEvents();
        // No subject (made directly: the view opens none): the plain disc, empty texts.
        AiOfficeModalBody none(*view, nullptr, {}, {});
        QVERIFY(!none.findChild<QWidget *>("office-detail-badge"));
        QVERIFY(none.findChild<AiOfficeAvatarWidget *>());
        QCOMPARE(none.title(), QString());
        QCOMPARE(none.label(), QString());
        QCOMPARE(none.tabIds(), QStringList({"summary"}));
        QVERIFY(none.shownBlocks().isEmpty());
    }

    void theWindowKeepsItsActor()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        auto agent = placeActor(*view->sim(), "agent", 90, 900, 600);
        agent->name = "Velia";
        view->v3Select(agent, 1);
        view->v3Modal(2);
        kDrainEvents();
        AiOfficeModalBody *body = openBody(*view);
        QVERIFY(body);
        // The actor leaves the simulation and the office lets go of it: the window still
        // shows it with its last values.
        view->sim()->_removeActor(*agent);
        view->v3State().selActor.reset();
        // Watches the figure without keeping it alive. After the simulation, the selection and the
        // local pointer have let go, an unexpired pointer shows that the window holds the figure;
        // the same pointer must expire once the window has closed, or the figure would leak.
        const std::weak_ptr<OActor> gone = agent;
        agent.reset();
        QVERIFY(!gone.expired());
        advance(2000ms);
        QCOMPARE(body->title(), QString("Velia"));
        QCOMPARE(body->label(), QString("AI"));
        overlays()->dismissAll();
        kDrainEvents();
        QVERIFY(!openBody(*view));
        QVERIFY(gone.expired());
    }

    void theTelevisionHasNoWindows()
    {
        AiOfficeViewInput input;
        input.source = m_source.get();
        input.lang = QStringLiteral("en");
        // Without the v3 mode there is no `v3Ui()`, and the calls below have to return quietly
        // even though a room is selected. The test makes its own view because `bootedView` turns
        // the mode on.
        input.v3 = false;
        m_view = new AiOfficeV2View(input, m_env->window.get());
        m_view->show();
        QVERIFY(kWaitFor([&] { return m_view->clock()->running(); }, 60000));
        QVERIFY(!m_view->v3Ui());
        m_view->v3State().selRoom = "hub";
        m_view->v3Modal(1);
        m_view->v3PushSheet();
        kDrainEvents();
        QCOMPARE(overlays()->count(), 0);
    }

    // ---- The room's information list

    void roomInfoListsItsOccupants()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        const ORoom &server = roomOf(*view, "server");
        OSim &sim = *view->sim();
        // Fifteen people inside, one outside, one hidden, one whose feet are on the row above
        // the room (its tile is taken 4 px above the feet).
        QList<std::shared_ptr<OActor>> inside;
        for (int i = 0; i < 15; ++i) {
            // Fills the columns inside the side walls, over two rows. In a room 10 tiles wide
            // there are 8 columns, so figure 9 goes to column 1 of the second row; when both rows
            // are full, `% 2` starts again at the first, and figures may share a tile. The `max`
            // avoids a division by zero in a very narrow room.
            const QPointF at = feet(server.x + 1 + i % std::max(1, server.w - 2),
                                    server.y + 1 + (i / std::max(1, server.w - 2)) % 2);
            auto actor = placeActor(sim, "agent", 200 + i, at.x(), at.y());
            actor->name = QStringLiteral("Agent %1").arg(i + 1);
            inside.append(actor);
        }
        const QPointF out = feet(server.x + server.w + 3, server.y + 1);
        placeActor(sim, "agent", 300, out.x(), out.y());
        const QPointF hiddenAt = feet(server.x + 1, server.y + 1);
        placeActor(sim, "agent", 301, hiddenAt.x(), hiddenAt.y())->visible = false;
        // The feet are 2 px into the room's first row, but taking 4 px off puts the figure at -2
        // px, on the row above. A test on the feet alone would wrongly count it as inside.
        placeActor(sim, "agent", 302, server.x * 16.0 + 24, server.y * 16.0 + 2);

        const AiOfficeModalBuild build(*view, nullptr, "server", utcAt(3, 7));
        const std::vector<std::shared_ptr<OActor>> people = build._inRoom(server);
        QCOMPARE(people.size(), std::size_t(15));
        // Occupants come in the order in which they joined the simulation. That keeps the list
        // steady from one refresh to the next and decides which twelve are shown.
        for (int i = 0; i < 15; ++i)
            QCOMPARE(people.at(std::size_t(i)), inside.at(i));
        // Without builds the server room has the rooms' list: the note, then 12 of 15.
        const AiOfficeBlocks info = build.roomInfo(server);
        QCOMPARE(build.info, info);
        QCOMPARE(info.size(), 2);
        QCOMPARE(info.at(0).text, QString("Four benches"));
        QVERIFY(info.at(0).dim);
        QCOMPARE(info.at(1).kind, AiOfficeBlock::Kind::Section);
        // The heading gives the full number, 15, although only the first twelve get a line, so the
        // reader can tell that the list was cut.
        QCOMPARE(info.at(1).text, QString("15"));
        QCOMPARE(info.at(1).children.size(), 12);
        QCOMPARE(info.at(1).children.at(0).text, QString("Agent 1 · idle"));
        QCOMPARE(info.at(1).children.at(11).text, QString("Agent 12 · idle"));
        // A suffix comes first, as an accent line.
        view->v3Layer()->presence->overflow.insert("server", 3);
        // Asks the same build again: `roomInfo` reads the presence at the time of the call, so the
        // new suffix appears without making another build.
        const AiOfficeBlocks withSuffix = build.roomInfo(server);
        QCOMPARE(withSuffix.at(0).text, QString("+3"));
        QCOMPARE(withSuffix.at(0).colour, std::optional<QRgb>(tone::kAccent));
        QCOMPARE(withSuffix.size(), 3);
    }

    void roomNoteOnlyWithItsText()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        const AiOfficeModalBuild build(*view, nullptr, "hub", utcAt(3, 7));
        // The hub's note in the map begins with "roomnote_": not shown; nobody inside.
        QCOMPARE(build.roomInfo(roomOf(*view, "hub")), AiOfficeBlocks());
        // The lobby has no `roomnote_` text in the map at all, and the result is the same as for
        // the hub: no block, not even an empty line.
        QCOMPARE(build.roomInfo(roomOf(*view, "lobby")), AiOfficeBlocks());
    }

    void noSimulationNoOccupants()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        AiOfficeModalBuild build(*view, nullptr, "server", utcAt(3, 7));
        const ORoom &server = roomOf(*view, "server");
        placeActor(*view->sim(), "agent", 1, feet(server.x + 1, server.y + 1).x(),
                   feet(server.x + 1, server.y + 1).y());
        QCOMPARE(build._inRoom(server).size(), std::size_t(1));
        // `sim` can be replaced on a finished build, so the same room with the same figure inside
        // gives one occupant before and none after. This ties the empty result to the missing
        // simulation alone.
        build.sim = nullptr;
        QVERIFY(build._inRoom(server).empty());
    }

    // ---- The refresh

    void refreshMakesOnlyChangedBlocks()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        const ORoom &server = roomOf(*view, "server");
        view->v3State().selRoom = "server";
        view->v3Modal(1);
        kDrainEvents();
        AiOfficeModalBody *body = openBody(*view);
        QVERIFY(body);
        body->setTab("now");
        QCOMPARE(lineTexts(body->shownBlocks()), QStringList({"Four benches"}));
        // The widget's address and the running count of made blocks together show what a refresh
        // did: an unchanged block must keep its widget, and only a new or changed one may raise
        // the count.
        QWidget *note = body->blockWidget(0);
        const int made = body->blocksMade();
        // Somebody walks in: at the next tick a section appears, the note stays as it was.
        const QPointF at = feet(server.x + 1, server.y + 1);
        auto walker = placeActor(*view->sim(), "agent", 500, at.x(), at.y());
        walker->name = "Lia";
        advance(2000ms);
        QCOMPARE(lineTexts(body->shownBlocks()), QStringList({"Four benches", "1"}));
        QCOMPARE(body->blockWidget(0), note);
        QCOMPARE(body->blocksMade(), made + 1);
        QCOMPARE(body->shownBlocks().at(1).children.at(0).text, QString("Lia · idle"));
        // Nothing changed: nothing is made again.
        advance(2000ms);
        QCOMPARE(body->blocksMade(), made + 1);
        // On "today" the tick builds nothing; back on "now" the content is fresh.
        body->setTab("today");
        const int onToday = body->refreshes();
        walker->visible = false;
        // Four seconds cover two ticks, so a refresh that merely came late would still be caught.
        // Opening "now" then rebuilds at once, without a tick, and the section of the hidden
        // walker is gone.
        advance(4000ms);
        QCOMPARE(body->refreshes(), onToday);
        body->setTab("now");
        QCOMPARE(lineTexts(body->shownBlocks()), QStringList({"Four benches"}));
    }

    void rowsSelectTheirActor()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        const auto agent = placeActor(*view->sim(), "agent", 90, 900, 600);
        agent->name = "Velia";
        view->v3State().selRoom = "hub";
        view->v3Modal(1);
        kDrainEvents();
        QVERIFY(openBody(*view));
        const AiOfficeModalBuild build(*view, nullptr, "hub", utcAt(3, 7));
        AiOfficeBlock row;
        row.kind = AiOfficeBlock::Kind::Row;
        row.text = "Velia";
        row.sub = "idle";
        row.actor = agent;
        row.tap = build.selectTap(agent);
        // The row belongs to the window's body. Clicking it closes that window, so the pointer
        // must not be used after the events have run.
        QWidget *made = makeOfficeBlock(*view, row, openBody(*view));
        QCOMPARE(made->accessibleName(), QString("Velia · idle"));
        QTest::mouseClick(made, Qt::LeftButton);
        kDrainEvents();
        // The window closed and the office selected the actor.
        QVERIFY(!view->v3Ui()->modalWindow);
        QCOMPARE(view->v3State().selActor.lock(), agent);
        // A row without a tap does nothing and is no control.
        row.tap = {};
        // Made without a parent, so the test has to own it. With no tap the row is disabled, which
        // also keeps it out of the keyboard's path.
        std::unique_ptr<QWidget> still(makeOfficeBlock(*view, row, nullptr));
        QVERIFY(!still->isEnabled());
    }

    // ---- Pictures to look at

    void pictures()
    {
        // Draws pictures for a person to judge and compares them with nothing. It runs only when
        // the variable names a folder, so an ordinary run skips it.
        const QString folder = qEnvironmentVariable("BRISEL_OFFICE_SHOTS");
        if (folder.isEmpty())
            QSKIP("BRISEL_OFFICE_SHOTS names no folder for the pictures");
        QDir().mkpath(folder);
        // The type list mixes strings with the number 7, while the maps use "7" as a key, since
        // JSON keys are strings. The panel gets its texts for these types from the `ov3_push_t_`
        // entries of the layout answer. Set before any view boots, so the first request already
        // sees it.
        m_push = R"({"types":["task_done","build_done","sale","visitor",7],)"
                 R"("defaults":{"task_done":true,"build_done":true,"sale":false,"visitor":true,)"
                 R"("7":false},"prefs":{"enabled":true,"types":{"task_done":true,)"
                 R"("build_done":true,"sale":false,"visitor":true,"7":false},)"
                 R"("quiet":{"on":true,"from":22,"to":7}}})";
        {
            AiOfficeBlock block;
            block.kind = AiOfficeBlock::Kind::Hours;
            block.rows = {{"Started", counts({{8, 3}, {9, 7}, {10, 12}, {11, 5}, {13, 9}})},
                          {"Finished", counts({{9, 2}, {10, 6}, {11, 9}, {13, 4}, {14, 8}})},
                          {"Failed", counts({{10, 1}, {14, 2}})}};
            block.note = "Tasks started, finished and failed, per hour (Japan time).";
            block.empty = "Nothing recorded today.";
            block.title = "Table";
            // Set by hand because this block comes from no build; it marks hour 14 as the current
            // one.
            block.hourNow = 14;
            QWidget frame;
            frame.setStyleSheet("background: #1C1828;");
            auto *column = new QVBoxLayout(&frame);
            auto *hours = new AiOfficeHoursView(block, &frame);
            column->addWidget(hours);
            frame.resize(520, 420);
            frame.show();
            hours->findChild<QToolButton *>("office-hours-toggle")->click();
            kDrainEvents();
            QVERIFY(frame.grab().save(folder + "/today-chart.png"));
        }
        for (const QSize size : {QSize(1920, 1080), QSize(700, 900)}) {
            // Must come before `bootedView`, which copies the window's size to the view when it
            // makes it.
            m_env->window->resize(size);
            m_env->navigator->resize(size);
            AiOfficeV2View *view = bootedView();
            QVERIFY(view);
            const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
            auto shot = [&](const QString &name) {
                kDrainEvents();
                // Paints the surface immediately, so the grab shows the current state and not the
                // last frame drawn. The check that follows sits in a lambda, so a picture that
                // cannot be saved is recorded as a failure while the remaining ones are still
                // made.
                view->surface()->repaint();
                kDrainEvents();
                QVERIFY(m_env->window->grab().save(folder + "/" + name + suffix + ".png"));
            };
            const ORoom &server = roomOf(*view, "server");
            const QStringList names{"Velia", "Kenji Sato", "Ana Lima", "Rafael Costa"};
            for (int i = 0; i < names.size(); ++i) {
                const QPointF at = feet(server.x + 1 + i, server.y + 1);
                placeActor(*view->sim(), "agent", 700 + i, at.x(), at.y())->name = names.at(i);
            }
            view->v3State().selRoom = "server";
            view->v3Modal(1);
            AiOfficeModalBody *body = openBody(*view);
            QVERIFY(body);
            body->setTab("now");
            shot("room-window");
            overlays()->dismissAll();
            kDrainEvents();
            view->v3PushSheet();
            // The panel opens before its settings have arrived. Waiting for `doc()` avoids a
            // picture of the panel without them.
            QVERIFY(kWaitFor([&] {
                auto *push = qobject_cast<AiOfficePushBody *>(view->v3Ui()->pushWindow.data());
                return push && push->doc();
            }));
            shot("push-panel");
            overlays()->dismissAll();
            kDrainEvents();
            // The next size boots a new view in the same window, so this one has to go first.
            // `m_view` then turns null by itself, and `cleanup` has nothing left to delete after
            // the last round.
            delete m_view.data();
            kDrainEvents();
        }
    }
};

// Provides `main`, which runs the private slots in the order of their declaration. The include
// after it is needed because a `Q_OBJECT` class declared in a .cpp file has its generated code
// compiled along with that same file.
QTEST_MAIN(TstOfficeModal)
#include "tst_office_modal.moc"
