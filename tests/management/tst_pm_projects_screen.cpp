/*
 * Feeds the projects screen canned answers and checks what it asks, what it draws and which screen
 * a card opens. The builders in the unnamed namespace make a sample page whose odd rows and stage
 * colours are there for particular checks further down. A test opens the route with such an
 * answer, drives widgets found by object name, lets the screen settle, then compares the request
 * log, the pager text or the cards. Each request within a test gets the same answer, so paging and
 * searching show up in the queries and not in the rows.
 */
#include "route_screen_test.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "nav/modules.h"
#include "screens/management/pm_projects_screen.h"
#include "ui/kit/chips.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"

#include <QAction>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace area::management;

namespace {

// Used both to register the answer and to read the request log, so the two cannot drift apart.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/pm_page.php");

/// A project of `stage`; `extra` members replace the defaults.
kjson::Object project(qint64 id, const char *stage, kjson::Object extra = {})
{
    // Several tests lean on these defaults: step "1" and label "Briefing" become the chip "1
    // Briefing", and the counts 3 and 2 are what the board test looks for to prove that its
    // compact cards leave them out.
    kjson::Object row{{"id", id},
                      {"title", "Projeto"},
                      {"code", "PJ-1"},
                      {"client", "Acme"},
                      {"stage", stage},
                      {"stage_step", "1"},
                      {"stage_label", "Briefing"},
                      {"stage_color", "#2563EB"},
                      {"priority", "normal"},
                      {"priority_label", "Normal"},
                      {"responsible", "Ana"},
                      {"parts", 3},
                      {"media", 2}};
    // Runs after the defaults, so a member of `extra` wins over one of the same name and a new
    // one, such as priority_color, is added.
    for (const auto &member : extra)
        row[member.key()] = member.value();
    return row;
}

QByteArray page(qint64 pages, kjson::Array items)
{
    // The total stays 61 whatever `items` holds; the pager tests vary `pages` alone. The stage
    // colours differ in form on purpose: without a hash, with one, three digits, and none for "d".
    // The board test expects blue for the first two and the slate fallback for "c" and "d".
    kjson::Object answer{
        {"title", "Projetos"},
        {"labels", kjson::Object{{"intro", "Da empresa"}}},
        {"total", 61},
        {"total_pages", pages},
        {"status_options", kjson::Array{kjson::Object{{"key", "open"}, {"label", "Abertos"}},
                                        kjson::Object{{"key", "all"}, {"label", "Todos"}}}},
        {"stages", kjson::Array{kjson::Object{{"key", "a"}, {"label", "A"}, {"color", "2563EB"}},
                                kjson::Object{{"key", "b"}, {"label", "B"}, {"color", "#2563EB"}},
                                kjson::Object{{"key", "c"}, {"label", "C"}, {"color", "#FFF"}},
                                kjson::Object{{"key", "d"}, {"label", "D"}},
                                kjson::Object{{"key", "e"}, {"label", "E"}, {"color", "#16A34A"}},
                                kjson::Object{{"key", "f"}, {"label", "F"}, {"color", "#D97706"}}}},
        {"items", std::move(items)},
        {"web_url", "https://acme.brisel.test/modules/pm/"}};
    return kjson::serialize(answer);
}

// Gives 123 projects in a fixed order that tests address by index: 0 to 119 are plain, 120 is
// project 42, 121 is project 43 and 122 is project 44. Insert new rows at the end, or the indexes
// in listCards() shift.
QByteArray samplePage(qint64 pages = 5)
{
    kjson::Array items;
    // Ids run from 100 to 219, clear of 42 to 44 below. The number 120 is above 99, which the
    // "99+" badge of stage "a" needs.
    for (qint64 i = 0; i < 120; ++i)
        items.push_back(project(100 + i, "a"));
    // The id is text here, yet opening the card must still pass the number 42. The priority colour
    // has no hash, and the label stays "Normal" because just the key and the colour are replaced.
    items.push_back(
        project(42, "c", {{"id", "42"}, {"priority", "urgent"}, {"priority_color", "DC2626"}}));
    // Has neither priority nor responsible, but keeps priority_label, so the flag and the person
    // chip are tested with their members absent.
    kjson::Object bare = project(43, "b");
    bare.erase("priority");
    bare.erase("responsible");
    items.push_back(bare);
    // The page offers no stage "zzz": this project counts in the list and is left out of the
    // board.
    items.push_back(project(44, "zzz"));
    return page(pages, std::move(items));
}

} // namespace

/// The projects against a loopback server: the query of every step, the pager, the list and the
/// board, the cards and what a card opens.
class TstPmProjectsScreen : public QObject, protected KRouteScreenTest<PmProjectsScreen> {
    Q_OBJECT
private:
    // Tests compare these strings whole, so the order of the parameters is part of what they
    // check.
    [[nodiscard]] QStringList queries() const { return queriesTo(kPath); }
    PmProjectsScreen *open(const QByteArray &answer, const char *args = "{}")
    {
        // Has to be registered before the route opens, since opening sends the first request.
        // `args` must be the text of a JSON object.
        m_env->server->on("GET", kPath, KScript::json(200, answer));
        return openRoute(QStringLiteral("pm_projects"), kjson::parse(args)->as_object());
    }
    /// Submits `text` in the search field as the user does (Enter).
    void submit(const QString &text) const
    {
        auto *search = child<KSearchField>("pm-search");
        QVERIFY(search);
        // Selecting everything first makes the typed text replace what an earlier step left in the
        // field.
        search->setFocus();
        search->selectAll();
        QTest::keyClicks(search, text);
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(kSettle());
    }
    // Gives an empty string when the label is missing, so a comparison fails with a message
    // instead of crashing on a null pointer.
    [[nodiscard]] QString pageText() const
    {
        auto *label = child<QLabel>("pm-page");
        return label ? label->text() : QString();
    }

private Q_SLOTS:
    // QTest calls this before each test function and each data row, so request counts start from
    // zero every time. The width matters to board(), which needs its six columns to overflow
    // sideways.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900), QStringList{}, "pt"); }
    void cleanup() { m_env.reset(); }

    void routeAndModule_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<bool>("board");
        QTest::newRow("board") << QByteArray(R"({"view":"board"})") << true;
        QTest::newRow("list") << QByteArray(R"({"view":"list"})") << false;
        // The view name is matched with its case: "Board" falls back to the list, as does a
        // missing view.
        QTest::newRow("other") << QByteArray(R"({"view":"Board"})") << false;
        QTest::newRow("none") << QByteArray("{}") << false;
    }
    void routeAndModule()
    {
        QFETCH(QByteArray, args);
        QFETCH(bool, board);
        QVERIFY(open(samplePage(), args.constData()));
        QCOMPARE(screen()->board(), board);
        // Just one of the two views exists at a time; the other is absent, not merely hidden.
        QCOMPARE(child<QWidget>("pm-board") != nullptr, board);
        QCOMPARE(child<QWidget>("pm-list") != nullptr, !board);
        // The module path passes no arguments, so its screen must start as a list even in the row
        // that opened the route as a board. The unique_ptr deletes this parentless widget.
        std::unique_ptr<QWidget> module(KModules::screenFor(QStringLiteral("pm_projects")));
        auto *fromModule = qobject_cast<PmProjectsScreen *>(module.get());
        QVERIFY(fromModule);
        QVERIFY(!fromModule->board());
    }

    void queriesOfEachStep()
    {
        QVERIFY(open(samplePage()));
        QCOMPARE(queries(), QStringList{"status=open&page=1"});
        // Typing alone asks nothing; blanks only send no q.
        QTest::keyClicks(child<KSearchField>("pm-search"), QStringLiteral("abc"));
        QVERIFY(kSettle());
        QCOMPARE(queries().size(), 1);
        child<KSearchField>("pm-search")->clear();
        submit(QStringLiteral("   "));
        QCOMPARE(queries().size(), 1); // the same query: nothing new to ask
        // Two pages on, then a search: page 1 with the trimmed text.
        child<QToolButton>("pm-next")->click();
        QVERIFY(kSettle());
        child<QToolButton>("pm-next")->click();
        QVERIFY(kSettle());
        // The answer holds no current page, so the 3 comes from the screen's own state and the 5
        // from total_pages.
        QCOMPARE(pageText(), QStringLiteral("3 / 5"));
        submit(QStringLiteral(" caixa "));
        QCOMPARE(queries(), (QStringList{"status=open&page=1", "status=open&page=2",
                                         "status=open&page=3", "status=open&q=caixa&page=1"}));
        // Trimming applies to the query; the field keeps the blanks the user typed.
        QCOMPARE(child<KSearchField>("pm-search")->text(), QStringLiteral(" caixa "));
        // The clear button: page 1 without q.
        child<QToolButton>("pm-next")->click();
        QVERIFY(kSettle());
        // Clearing through the button asks at once, without Enter. The sixth request is this one:
        // four up to the search, one for the next page, one for the clear.
        child<KSearchField>("pm-search")->clearAction()->trigger();
        QVERIFY(kSettle());
        QCOMPARE(queries().last(), QStringLiteral("status=open&page=1"));
        QCOMPARE(queries().size(), 6);
        // A status from page 2: page 1 again.
        child<QToolButton>("pm-next")->click();
        QVERIFY(kSettle());
        // Emitting the signal directly runs the screen's handler without having to find and click
        // a segment.
        emit child<KSegmented>("pm-status")->changed(QStringLiteral("all"));
        QVERIFY(kSettle());
        QCOMPARE(queries().last(), QStringLiteral("status=all&page=1"));
    }

    void viewChangesNothingElse()
    {
        QVERIFY(open(samplePage()));
        child<QToolButton>("pm-next")->click();
        QVERIFY(kSettle());
        // Taken after paging, so any request made by the two view switches below would raise the
        // count.
        const int asked = int(queries().size());
        emit child<KSegmented>("pm-view")->changed(QStringLiteral("board"));
        QVERIFY(kSettle());
        QVERIFY(child<QWidget>("pm-board"));
        QVERIFY(!child<QWidget>("pm-list"));
        QCOMPARE(pageText(), QStringLiteral("2 / 5"));
        emit child<KSegmented>("pm-view")->changed(QStringLiteral("list"));
        QVERIFY(kSettle());
        QVERIFY(child<QWidget>("pm-list"));
        QCOMPARE(int(queries().size()), asked);
        QCOMPARE(screen()->pmQuery().page, 2);
    }

    void pager_data()
    {
        // QTest checks a cell's type against its column. The rows therefore write 0LL and 5LL, as
        // qint64 is long long.
        QTest::addColumn<qint64>("pages");
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::newRow("none") << 0LL << 0 << false << false << false;
        QTest::newRow("one") << 1LL << 0 << false << false << false;
        QTest::newRow("first of five") << 5LL << 0 << true << false << true;
        QTest::newRow("third of five") << 5LL << 2 << true << true << true;
        // `steps` counts clicks on next, so 4 clicks from page 1 reach page 5, where next must be
        // off.
        QTest::newRow("last of five") << 5LL << 4 << true << true << false;
    }
    void pager()
    {
        QFETCH(qint64, pages);
        QFETCH(int, steps);
        QFETCH(bool, shown);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        QVERIFY(open(samplePage(pages)));
        for (int i = 0; i < steps; ++i) {
            child<QToolButton>("pm-next")->click();
            QVERIFY(kSettle());
        }
        QCOMPARE(child<QWidget>("pm-pager") != nullptr, shown);
        // What follows reads the pager's own controls, so a row without a pager ends here.
        if (!shown)
            return;
        QCOMPARE(child<QToolButton>("pm-prev")->isEnabled(), previous);
        QCOMPARE(child<QToolButton>("pm-next")->isEnabled(), next);
        QCOMPARE(pageText(), QString::number(steps + 1) + QStringLiteral(" / 5"));
    }

    void listCards()
    {
        QVERIFY(open(samplePage()));
        auto *list = child<KRecordListView>("pm-list");
        QVERIFY(list);
        QCOMPARE(list->recordModel()->rowCount(), 123);
        const KRecordRowData &full = list->recordModel()->row(0);
        QCOMPARE(full.subtitle, QStringLiteral("PJ-1 · Acme"));
        // A normal priority adds no flag chip; with a flag there would be five, as in row 121.
        QCOMPARE(full.chips.size(), 4); // stage, person, parts, media
        QCOMPARE(full.chips[0].label, QStringLiteral("1 Briefing"));
        QCOMPARE(full.chips[2].label, QStringLiteral("3"));
        // The flag takes second place, after the stage. Its colour comes from "DC2626", which
        // shows that the missing hash is accepted.
        const KRecordRowData &urgent = list->recordModel()->row(120);
        QCOMPARE(urgent.chips[1].label, QStringLiteral("Normal"));
        QCOMPARE(*urgent.chips[1].color, QColor(0xDC, 0x26, 0x26));
        const KRecordRowData &bare = list->recordModel()->row(121);
        QCOMPARE(bare.chips.size(), 5);           // the flag shows without a priority
        QCOMPARE(bare.chips[2].label, QString()); // the person chip without a name
        QVERIFY(!bare.chips[2].color);
        QVERIFY(kUnnamedControls(m_env->window.get()).isEmpty());

        // Recording has to start before the card is activated, or the opened screen would not be
        // in `made`.
        m_env->recordScreens();
        emit list->activated(bare.key);
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("TicketDetailScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "ticket"), 43);
    }

    void emptyList()
    {
        QVERIFY(open(page(1, {})));
        QVERIFY(child<KEmpty>("pm-empty"));
        emit child<KSegmented>("pm-view")->changed(QStringLiteral("board"));
        // Switching the view sends no request, so handling the pending events is enough here.
        kDrainEvents();
        QVERIFY(child<QWidget>("pm-board"));
        QVERIFY(!child<QWidget>("pm-empty"));
        // The board keeps its stage columns without projects, whereas the list gives way to the
        // empty notice.
        QVERIFY(child<QWidget>("pm-stage-a"));
        QVERIFY(child<QScrollArea>("pm-stage-cards-a")
                    ->widget()
                    ->findChildren<KRecordList *>()
                    .isEmpty());
    }

    void board()
    {
        QVERIFY(open(samplePage(), R"({"view":"board"})"));
        auto *board = child<QScrollArea>("pm-board");
        QVERIFY(board);
        QCOMPARE(board->height(), PmProjectsScreen::kBoardHeight);
        QCOMPARE(child<QWidget>("pm-stage-a")->width(), PmProjectsScreen::kColumnWidth);
        const QColor blue(0x25, 0x63, 0xEB);
        const QColor slate(0x64, 0x74, 0x8B);
        QCOMPARE(child<QFrame>("pm-stage-head-a")->property("stageColor").value<QColor>(), blue);
        QCOMPARE(child<QFrame>("pm-stage-head-b")->property("stageColor").value<QColor>(), blue);
        QCOMPARE(child<QFrame>("pm-stage-head-c")->property("stageColor").value<QColor>(), slate);
        QCOMPARE(child<QFrame>("pm-stage-head-d")->property("stageColor").value<QColor>(), slate);
        QCOMPARE(child<KKitLabel>("pm-stage-title-c")->palette().color(QPalette::WindowText),
                 slate);
        QCOMPARE(child<KChipLabel>("pm-stage-badge-a")->text(), QStringLiteral("99+"));
        QCOMPARE(child<KChipLabel>("pm-stage-badge-c")->text(), QStringLiteral("1"));
        // A stage without projects has no badge at all, not a "0".
        QVERIFY(!child<KChipLabel>("pm-stage-badge-d"));
        // Compact cards: no parts or media; a project of no stage is not on the board.
        int cards = 0;
        for (const QString key : {"a", "b", "c", "d"}) {
            for (KRecordList *card : child<QScrollArea>(QStringLiteral("pm-stage-cards-") + key)
                                         ->widget()
                                         ->findChildren<KRecordList *>()) {
                ++cards;
                // Each card is a record list of its own with a single row.
                QCOMPARE(card->rowCount(), 1);
                const auto row = card->rowData(0);
                QVERIFY(row);
                for (const KMetaChipData &chip : row->chips)
                    QVERIFY(chip.label != u"3" && chip.label != u"2");
            }
        }
        // 120 in "a", 1 in "c" and 1 in "b"; project 44 has no column and is missing from the 123.
        QCOMPARE(cards, 122);

        // Shift and the wheel scroll the board sideways.
        QScrollBar *bar = board->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        // An angle delta of -120 is one wheel notch down. The event goes to the viewport, and
        // sendEvent() returns after it is handled, so the bar can be read straight away.
        QWheelEvent wheel(QPointF(50, 50), board->viewport()->mapToGlobal(QPointF(50, 50)),
                          QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(board->viewport(), &wheel);
        QVERIFY(bar->value() > 0);

        m_env->recordScreens();
        KRecordList *ticket =
            child<QScrollArea>("pm-stage-cards-c")->widget()->findChild<KRecordList *>();
        emit ticket->activated(ticket->rowData(0)->key);
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("TicketDetailScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "ticket"), 42);
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output is included below, after the class
// it refers to.
QTEST_MAIN(TstPmProjectsScreen)
#include "tst_pm_projects_screen.moc"
