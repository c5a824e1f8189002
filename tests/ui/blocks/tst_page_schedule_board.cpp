/*
 * Tests the schedule board block, which shows locations by day as a scrolling grid when wide, and
 * as day chips above a list for one day when narrow. Shown puts a board in a window and records
 * the events its cards open. Grid and list report their cards as rectangles, so the helpers send
 * mouse and wheel events to the whole widget at a computed position. Row height, text measurement,
 * card colour and tag icons are also checked by calling their functions directly, without going
 * through a board.
 */
#include "../kit/kit_test_util.h"
#include "test_support.h"

#include "core/json.h"
#include "ui/blocks/block_chips.h"
#include "ui/blocks/block_palette.h"
#include "ui/blocks/page_schedule_board.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

kjson::Object parsed(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

kjson::Object fixture()
{
    return kFixtureJson(QStringLiteral("blocks/schedule_board.json")).as_object();
}

// Three days (the second off), two locations: "Loja" with one link card on day 1 and one
// plain card on day 3, "Vazio" with none.
kjson::Object smallBoard(const char *extra = "")
{
    QByteArray json =
        "{\"location_label\":\"Local\",\"days\":[{\"key\":\"d1\",\"label\":\"Seg\"},"
        "{\"key\":\"d2\",\"label\":\"Ter\",\"off\":true},{\"key\":\"d3\",\"label\":\"Qua\"}],"
        "\"locations\":[{\"label\":\"Loja\",\"cells\":{\"d1\":[{\"title\":\"Ana\",\"route\":"
        "\"task\",\"id\":7}],\"d3\":[{\"title\":\"Bruno\",\"web_url\":\"https://x.test/\"}]}},"
        "{\"label\":\"Vazio\"}]";
    // The extra text lands after the last member, so it has to be empty or begin with a comma, as
    // in emptyDayText.
    json += extra;
    json += "}";
    return kjson::parse(json)->as_object();
}

/// A board in a window, and every event it handed to its owner.
struct Shown {
    QWidget window;
    KPageScheduleBoard *board;
    QList<kjson::Object> opened;

    explicit Shown(kjson::Object block, int width = 1000)
    {
        board = new KPageScheduleBoard(std::move(block), [this](kjson::Object event) {
            opened.append(std::move(event));
            return done();
        });
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(board);
        layout->addStretch(1);
        kShowAt(&window, width, 900);
    }
    static QCoro::Task<void> done() { co_return; }
};

void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    // Qt reports a move with no causing button and puts the held ones in the buttons set, so the
    // event is built the same way. The global position is mapped from the local one so that both
    // agree on the distance moved.
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Moves in three steps, and the last reaches the full distance, so the release adds no movement.
// With dx of -30 the steps are at -10, -20 and -30; -2000 gives -666, -1333 and -2000 through
// integer division.
void drag(QWidget *w, QPoint from, int dx)
{
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    const int steps = 3;
    for (int i = 1; i <= steps; ++i)
        sendMouse(w, QEvent::MouseMove, from + QPoint(dx * i / steps, 0), Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::NoButton);
}

bool wheel(QWidget *w, QPoint pos, QPoint angle)
{
    // The pixel delta is left empty, so the board has to work from the angle, where 120 is one
    // notch of a usual mouse wheel.
    QWheelEvent event(QPointF(pos), w->mapToGlobal(QPointF(pos)), QPoint(), angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
    // An ignored wheel event is passed on to the parent widgets, so this alone does not tell who
    // took it; the tests check the offsets as well.
    return event.isAccepted();
}

// Press and release at one point with no move between them, which the board must tell apart from a
// drag.
void tap(QWidget *w, QPointF pos)
{
    sendMouse(w, QEvent::MouseButtonPress, pos.toPoint(), Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, pos.toPoint(), Qt::NoButton);
}

} // namespace

class TstPageScheduleBoard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // 700 px is the smallest wide layout, and 699 already shows the list. After a resize the test
    // waits, because the new width reaches the board through the window's layout.
    void widthChoosesTheLayout()
    {
        Shown shown(smallBoard(), 700);
        QVERIFY(shown.board->isWide());
        QVERIFY(shown.board->grid());
        shown.window.resize(699, 900);
        QVERIFY(kWaitFor([&] { return shown.board->width() == 699; }));
        QVERIFY(!shown.board->isWide());
        QVERIFY(shown.board->dayList());
        QVERIFY(!shown.board->grid());
        shown.window.resize(700, 900);
        QVERIFY(kWaitFor([&] { return shown.board->isWide(); }));
    }

    // Days and locations are both needed. A days value that is an object instead of a list counts
    // as no days, and without an empty_label the text stays blank.
    void withoutDaysOrLocationsOnlyTheEmptyLabel_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("no days") << QByteArray("{\"empty_label\":\"Sem turnos\",\"locations\":"
                                               "[{\"label\":\"A\"}]}")
                                 << "Sem turnos";
        QTest::newRow("no locations")
            << QByteArray("{\"empty_label\":\"Sem turnos\",\"days\":[{\"key\":1}],"
                          "\"locations\":[]}")
            << "Sem turnos";
        QTest::newRow("days not a list")
            << QByteArray("{\"days\":{\"key\":1},\"locations\":[{\"label\":\"A\"}]}") << "";
    }
    void withoutDaysOrLocationsOnlyTheEmptyLabel()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        Shown shown(kjson::parse(json)->as_object());
        QVERIFY(shown.board->emptyLabel());
        QCOMPARE(shown.board->emptyLabel()->text(), text);
        QCOMPARE(shown.board->emptyLabel()->textFormat(), Qt::PlainText);
        QVERIFY(!shown.board->grid());
        QVERIFY(!shown.board->dayList());
    }

    void rowHeights()
    {
        // Each inner list has the card heights of one cell. The tallest cell sets the row, 40 + 60
        // = 100 against 90, and 72 is the least, also for a row without cards.
        QCOMPARE(KScheduleBlock::rowHeight({}), 72.0);
        QCOMPARE(KScheduleBlock::rowHeight({{}, {30.0}}), 72.0);
        QCOMPARE(KScheduleBlock::rowHeight({{40.0, 60.0}, {90.0}}), 100.0);

        Shown shown(smallBoard());
        KScheduleBoardGrid *grid = shown.board->grid();
        QCOMPARE(grid->rowHeight(1), 72.0);
        const double ana = KScheduleBlock::eventHeight(parsed("{\"title\":\"Ana\"}"));
        QCOMPARE(grid->rowHeight(0), std::max(72.0, ana));
        for (int day = 0; day < 3; ++day) {
            QCOMPARE(grid->cellRect(0, day).height(), grid->rowHeight(0));
            QCOMPARE(grid->cellRect(0, day).width(), 164.0);
        }
    }

    // The estimate is 24 fixed pixels, then title and subtitle with at most two lines each in 144
    // px, then one line in 124 px for each tag but no less than 16. The tag with the empty label
    // still counts. The fonts have to match those the board measures with, or the sums differ.
    void heightEstimateAddsItsParts()
    {
        const QFont body = KTheme::font(KTheme::Type::Body);
        QFont title = body;
        title.setWeight(QFont::DemiBold);
        QFont tag = body;
        tag.setPixelSize(KTheme::px(11));
        const kjson::Object event = parsed(
            "{\"title\":\"Ana Souza\",\"subtitle\":\"08:00\",\"tags\":[{\"label\":\"On site\"},"
            "{\"label\":\"\"}]}");
        const double expected =
            24 + KScheduleBlock::measure(QStringLiteral("Ana Souza"), title, 2, 144) +
            KScheduleBlock::measure(QStringLiteral("08:00"), body, 2, 144) +
            std::max(16.0, KScheduleBlock::measure(QStringLiteral("On site"), tag, 1, 124)) +
            std::max(16.0, KScheduleBlock::measure(QString(), tag, 1, 124));
        QCOMPARE(KScheduleBlock::eventHeight(event), expected);
        // A long title counts at most two lines.
        const QString longTitle = QStringLiteral("word ").repeated(80);
        QVERIFY(KScheduleBlock::measure(longTitle, title, 2, 144) <=
                2 * QFontMetricsF(title).lineSpacing() + 1);
    }

    // The text true and the number 1 do not mark a day as off; the JSON boolean does.
    void offOnlyWhenExactlyTrue()
    {
        Shown shown(parsed("{\"days\":[{\"key\":\"a\",\"off\":true},{\"key\":\"b\",\"off\":"
                           "\"true\"},{\"key\":\"c\",\"off\":1}],\"locations\":[{\"label\":"
                           "\"L\"}]}"));
        KScheduleBoardGrid *grid = shown.board->grid();
        QVERIFY(grid->dayOff(0));
        QVERIFY(!grid->dayOff(1));
        QVERIFY(!grid->dayOff(2));
        const QImage image = grid->grab().toImage();
        // The flag alone does not prove the painting, so the pixels of both headers are counted;
        // the limit of 1000 leaves room for text over the fill.
        QVERIFY(kCountColor(image, grid->dayHeaderRect(0).toRect(),
                            KBlockPalette::kBoardOffHeader) > 1000);
        QCOMPARE(
            kCountColor(image, grid->dayHeaderRect(1).toRect(), KBlockPalette::kBoardOffHeader), 0);
    }

    // The number 1 as a day key finds the cells member "1", but 2.5 is not cut down to "2". Cells
    // that are a list, and a cell that is a text, give no cards, and the text beside the event x
    // is skipped.
    void cellKeysCompareAsText()
    {
        Shown shown(parsed("{\"days\":[{\"key\":1,\"label\":\"1\"},{\"key\":2.5}],"
                           "\"locations\":[{\"label\":\"L\",\"cells\":{\"1\":[{\"title\":\"x\"},"
                           "\"not an event\"],\"2\":[{\"title\":\"y\"}]}},"
                           "{\"label\":\"M\",\"cells\":[1,2]},{\"label\":\"N\",\"cells\":"
                           "{\"1\":\"x\"}}]}"));
        KScheduleBoardGrid *grid = shown.board->grid();
        QCOMPARE(grid->cardCount(0, 0), 1);
        QCOMPARE(grid->card(0, 0, 0).title, QStringLiteral("x"));
        QCOMPARE(grid->cardCount(0, 1), 0);
        QCOMPARE(grid->cardCount(1, 0), 0);
        QCOMPARE(grid->cardCount(2, 0), 0);
    }

    // A hash with exactly six hex digits wins over the tone. The other forms here, with eight or
    // three digits or without the hash, are passed over and the tone decides. A tone is matched
    // with its case, so Red falls to the blue default.
    void cardColours_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QColor>("expected");
        const QString hash = QString(QChar(0x23));
        QTest::newRow("six lower") << hash + "1e40af"
                                   << "red" << QColor(0x1E, 0x40, 0xAF);
        QTest::newRow("eight") << hash + "1E40AF80"
                               << "red" << KBlockPalette::kBoardRed;
        QTest::newRow("three") << hash + "fff"
                               << "amber" << KBlockPalette::kBoardAmber;
        QTest::newRow("no hash") << "1E40AF"
                                 << "green" << KBlockPalette::kBoardGreen;
        QTest::newRow("purple") << ""
                                << "purple" << KBlockPalette::kBoardPurple;
        QTest::newRow("slate") << ""
                               << "slate" << KBlockPalette::kBoardSlate;
        QTest::newRow("other case") << ""
                                    << "Red" << KBlockPalette::kBoardBlue;
        QTest::newRow("none") << ""
                              << "" << KBlockPalette::kBoardBlue;
    }
    void cardColours()
    {
        QFETCH(QString, color);
        QFETCH(QString, tone);
        QFETCH(QColor, expected);
        kjson::Object event;
        event["color"] = kjson::jstr(color);
        event["tone"] = kjson::jstr(tone);
        QCOMPARE(KScheduleBlock::cardColor(event), expected);
    }

    // The names ending in inside, warning and outside map to check_circle, warning and cancel, and
    // gps_unknown to help, while gps without the underscore gets no icon. That last tag still
    // keeps its tone colour.
    void gpsTagsAndTooltip()
    {
        const KBoardCard card = KBoardCard::of(
            parsed("{\"title\":\"Ana\",\"subtitle\":\"\",\"tags\":[{\"label\":\"On site\","
                   "\"tone\":\"green\",\"icon\":\"gps_inside\"},{\"label\":\"Late\",\"tone\":"
                   "\"amber\",\"icon\":\"gps_warning\"},{\"label\":\"Out\",\"icon\":"
                   "\"gps_outside\"},{\"label\":\"?\",\"icon\":\"gps_unknown\"},{\"label\":"
                   "\"Plain\",\"tone\":\"red\",\"icon\":\"gps\"}]}"),
            144);
        QCOMPARE(card.tags.size(), 5);
        QCOMPARE(card.tags.at(0).icon, QStringLiteral("check_circle"));
        QCOMPARE(card.tags.at(0).color, KBlockPalette::kBoardGreen);
        QCOMPARE(KBlockPalette::kBoardGreen, QColor(0x04, 0x78, 0x57));
        QCOMPARE(card.tags.at(1).icon, QStringLiteral("warning"));
        QCOMPARE(card.tags.at(2).icon, QStringLiteral("cancel"));
        QCOMPARE(card.tags.at(3).icon, QStringLiteral("help"));
        QCOMPARE(card.tags.at(4).icon, QString());
        QCOMPARE(card.tags.at(4).color, KBlockPalette::kBoardRed);
        QCOMPARE(card.tooltip, QStringLiteral("Ana · On site · Late · Out · ? · Plain"));
        QVERIFY(!card.link);
    }

    void onlyCardsWithARouteOpen()
    {
        Shown shown(smallBoard());
        KScheduleBoardGrid *grid = shown.board->grid();
        // The arguments are row, day and card. Bruno's card has a web_url but no route, so tapping
        // it must open nothing.
        tap(grid, grid->cardRect(0, 2, 0).center());
        kDrainEvents();
        QVERIFY(shown.opened.isEmpty());
        tap(grid, grid->cellRect(1, 0).center());
        kDrainEvents();
        QVERIFY(shown.opened.isEmpty());
        tap(grid, grid->cardRect(0, 0, 0).center());
        kDrainEvents();
        QCOMPARE(shown.opened.size(), 1);
        QCOMPARE(kjson::str(shown.opened.first(), "route"), QStringLiteral("task"));
        QCOMPARE(kjson::integer(shown.opened.first(), "id"), 7);
    }

    void dragMovesHeaderAndRowsTogether()
    {
        // Seven day columns of 164 px after the first 144 px make 1292 px, well over the 760 px of
        // the window, so there is room to scroll. Header and rows must move by the same offset.
        Shown shown(fixture(), 760);
        KScheduleBoardGrid *grid = shown.board->grid();
        QVERIFY(grid->maxHorizontalOffset() > 100);
        const QPoint start(400, grid->listTop() + 30);
        drag(grid, start, -30);
        QCOMPARE(grid->horizontalOffset(), 30);
        QCOMPARE(grid->dayHeaderRect(0).left(), 144.0 - 30);
        for (int row = 0; row < grid->rowCount(); ++row)
            QCOMPARE(grid->cellRect(row, 0).left(), 144.0 - 30);
        QVERIFY(shown.opened.isEmpty()); // a drag is not a tap

        // Dragging past the end stops at the limit: this drag starts from an offset of 30 and ends
        // at the maximum, and the next goes back to 0 and no further.
        drag(grid, start, -2000);
        QCOMPARE(grid->horizontalOffset(), grid->maxHorizontalOffset());
        QCOMPARE(grid->dayHeaderRect(6).right(),
                 double(grid->horizontalBar()->geometry().right() + 1));
        drag(grid, start, 3000);
        QCOMPARE(grid->horizontalOffset(), 0);
    }

    void verticalWheelScrollsTheRowsOnly()
    {
        Shown shown(fixture(), 760);
        KScheduleBoardGrid *grid = shown.board->grid();
        QVERIFY(grid->verticalBar()->maximum() > 0);
        QVERIFY(wheel(grid, QPoint(300, grid->listTop() + 40), QPoint(0, -120)));
        QVERIFY(grid->verticalOffset() > 0);
        QCOMPARE(grid->horizontalOffset(), 0);
        // Only the rows in view are painted.
        grid->grab();
        // Read after grab, which forces a painting, so the rows belong to the scrolled position.
        const QList<int> painted = grid->paintedRows();
        QVERIFY(!painted.isEmpty());
        QVERIFY(painted.size() < grid->rowCount());
    }

    void horizontalWheelInsideAScrollingPageMovesOnlyTheBoard()
    {
        QScrollArea page;
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        auto *board = new KPageScheduleBoard(fixture(), {});
        board->setFixedWidth(800);
        column->addWidget(board);
        auto *wide = new QWidget;
        // Wider and taller than the page, so the page could scroll both ways itself; otherwise its
        // bars staying at 0 would prove nothing.
        wide->setMinimumSize(2400, 900);
        column->addWidget(wide);
        page.setWidget(content);
        page.setWidgetResizable(true);
        kShowAt(&page, 900, 600);
        QVERIFY(kWaitFor([&] { return board->isWide(); }));
        QVERIFY(page.horizontalScrollBar()->maximum() > 0);
        KScheduleBoardGrid *grid = board->grid();
        QVERIFY(wheel(grid, QPoint(400, grid->listTop() + 20), QPoint(-120, 0)));
        QVERIFY(grid->horizontalOffset() > 0);
        QCOMPARE(page.horizontalScrollBar()->value(), 0);
        QCOMPARE(page.verticalScrollBar()->value(), 0);
    }

    void narrowStartsOnTheFirstDay()
    {
        Shown shown(fixture(), 420);
        const QList<KChipButton *> chips = shown.board->chips();
        QCOMPARE(chips.size(), 7);
        QVERIFY(chips.at(0)->isChecked());
        for (int i = 1; i < chips.size(); ++i)
            QVERIFY(!chips.at(i)->isChecked());
        QCOMPARE(shown.board->chosenDay(), QStringLiteral("2026-03-02"));
        // One entry for each location, also those without cards on the chosen day, as the small
        // board shows.
        QCOMPARE(shown.board->dayList()->entryCount(), 12);
    }

    void chosenDaySurvivesAReloadThatStillHasIt()
    {
        Shown shown(fixture(), 420);
        QTest::mouseClick(shown.board->chips().at(2), Qt::LeftButton);
        QCOMPARE(shown.board->chosenDay(), QStringLiteral("2026-03-04"));
        QVERIFY(shown.board->chips().at(2)->isChecked());
        QVERIFY(!shown.board->chips().at(0)->isChecked());
        // Tapping the chosen chip again changes nothing.
        QTest::mouseClick(shown.board->chips().at(2), Qt::LeftButton);
        QVERIFY(shown.board->chips().at(2)->isChecked());

        shown.board->setBlock(fixture());
        QCOMPARE(shown.board->chosenDay(), QStringLiteral("2026-03-04"));
        QVERIFY(shown.board->chips().at(2)->isChecked());

        kjson::Object without = fixture();
        // Removes 4 March, the chosen day, from this block before it is set, so the choice has to
        // fall back to the first day.
        kjson::Array &days = without["days"].as_array();
        days.erase(days.begin() + 2);
        shown.board->setBlock(without);
        QCOMPARE(shown.board->chosenDay(), QStringLiteral("2026-03-02"));
        QVERIFY(shown.board->chips().at(0)->isChecked());
        // The choice was let go: the day's return does not bring it back.
        shown.board->setBlock(fixture());
        QCOMPARE(shown.board->chosenDay(), QStringLiteral("2026-03-02"));
    }

    // Absent and null give the dash, but an own text is used as it is, even when empty.
    void emptyDayText_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << QByteArray() << "—";
        QTest::newRow("null") << QByteArray(",\"empty_cell_label\":null") << "—";
        QTest::newRow("own") << QByteArray(",\"empty_cell_label\":\"Folga\"") << "Folga";
        QTest::newRow("empty") << QByteArray(",\"empty_cell_label\":\"\"") << "";
    }
    void emptyDayText()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, text);
        Shown shown(smallBoard(extra.constData()), 420);
        KScheduleDayList *list = shown.board->dayList();
        QCOMPARE(list->entryCount(), 2);
        // Loja has a card on the first day and so no empty text; Vazio, the second entry, gets it.
        QCOMPARE(list->emptyText(0), QString());
        QCOMPARE(list->cards(0).size(), 1);
        QCOMPARE(list->emptyText(1), text);
    }

    void narrowCardsOpenLikeWideOnes()
    {
        Shown shown(smallBoard(), 420);
        KScheduleDayList *list = shown.board->dayList();
        const QRectF card = list->cardRect(0, 0);
        // In the list a card is far wider than the 164 px column of the grid.
        QVERIFY(card.width() > 300);
        tap(list, card.center());
        kDrainEvents();
        QCOMPARE(shown.opened.size(), 1);
        // On d3 the card is Bruno's, without a route, so the count stays at 1. The list pointer is
        // used again, so a change of day must keep the same list widget.
        shown.board->chooseDay(QStringLiteral("d3"));
        tap(list, list->cardRect(0, 0).center());
        kDrainEvents();
        QCOMPARE(shown.opened.size(), 1);
    }
};

QTEST_MAIN(TstPageScheduleBoard)
#include "tst_page_schedule_board.moc"
