/*
 * Shows the kit's page widgets (hero, KPI tiles, record list, tab strip, action button, stat chip
 * and panel) and checks what a user would meet: geometry, visible texts, signals after clicks, and
 * counts of exact colours in grabbed images. Except for the tile on baselines, which is rendered
 * straight into an image, the widget under test is first shown at a set size with kShowAt, because
 * positions mean nothing before the layout has run. A view made with new goes into a Host, whose
 * window then owns it; the others are owned by the test. No state passes from one test to the
 * next.
 */
#include "kit_test_util.h"
#include "test_support.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kpi.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/record_list.h"
#include "ui/kit/tab_strip.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// The callbacks copy the pointer, so the int behind it must outlive the hero. All three share one
// counter, which tells how many presses arrived but not which button was hit. With the default
// null a press does nothing.
QList<KHeroAction> threeActions(int *pressed = nullptr)
{
    QList<KHeroAction> actions;
    for (int i = 0; i < 3; ++i) {
        KHeroAction a;
        a.label = QStringLiteral("Action %1").arg(i + 1);
        a.kind = KActionKind::Outline;
        a.onPressed = [pressed] {
            if (pressed)
                ++*pressed;
        };
        actions.append(a);
    }
    return actions;
}

/// A window holding one view at the top.
struct Host {
    // The window lives on the stack and becomes the view's parent through the layout, so it
    // deletes the view at the end of the test. The test must not delete the view as well.
    QWidget window;
    explicit Host(QWidget *view)
    {
        auto *layout = new QVBoxLayout(&window);
        // Without margins the view is as wide as the window, so a test that shows 900 tests a hero
        // of 900.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        // The stretch takes the spare height. Without it the view would be pulled to the window's
        // height, and height checks such as the 0 in panelWithoutHeader would fail.
        layout->addStretch(1);
    }
};

// findChildren follows the object tree, which need not match the screen, so the buttons are sorted
// by label and index 0 is Action 1 in either arrangement. The order is that of text: it holds for
// single digits, but Action 10 would come before Action 2.
QList<KActionButton *> buttonsIn(QWidget *w)
{
    QList<KActionButton *> out = w->findChildren<KActionButton *>();
    std::sort(out.begin(), out.end(), [](KActionButton *a, KActionButton *b) {
        return a->action().label < b->action().label;
    });
    return out;
}

} // namespace

// QTest runs the private slots as tests. A slot ending in _data is not a test itself but fills the
// table for the slot of the same name, which then runs once per row.
class TstKitPage : public QObject {
    Q_OBJECT
private slots:
    // Below the wide limit the actions stand two to a row with a gap of 6 both ways. The odd third
    // button fills its row, from the left edge of the first button to the right edge of the
    // second.
    void heroNarrowGrid()
    {
        int pressed = 0;
        KPageHeroParams params;
        params.title = QStringLiteral("Stock");
        params.actions = threeActions(&pressed);
        auto *hero = new KPageHero(params);
        Host host(hero);
        QVERIFY(kShowAt(&host.window, 900, 600));
        // findChild also finds hidden widgets, so this asks that the wide row does not exist at
        // all, not just that it is out of sight.
        QVERIFY(!hero->findChild<QWidget *>(QStringLiteral("page_hero_actions_wide")));
        auto *grid = hero->findChild<QWidget *>(QStringLiteral("page_hero_actions_grid"));
        QVERIFY(grid);
        const auto b = buttonsIn(grid);
        QCOMPARE(b.size(), 3);
        QCOMPARE(b[0]->y(), b[1]->y());
        QCOMPARE(b[1]->x() - (b[0]->x() + b[0]->width()), 6);
        // When the row's width less the gap is odd the halves cannot be equal, so one pixel of
        // difference is allowed.
        QVERIFY(qAbs(b[0]->width() - b[1]->width()) <= 1);
        QCOMPARE(b[2]->y(), b[0]->y() + b[0]->height() + 6);
        QCOMPARE(b[2]->x(), b[0]->x());
        QCOMPARE(b[2]->width(), b[1]->x() + b[1]->width() - b[0]->x());
        QTest::mouseClick(b[2], Qt::LeftButton);
        QCOMPARE(pressed, 1);
    }

    // Pins the limit from both sides: at 1000 the actions form one row beside the title, at 999
    // they are back in the grid.
    void heroWideRowAndCrossing()
    {
        KPageHeroParams params;
        params.title = QStringLiteral("Stock");
        params.actions = threeActions();
        auto *hero = new KPageHero(params);
        Host host(hero);
        QVERIFY(kShowAt(&host.window, 1000, 600));
        QVERIFY(hero->isWide());
        auto *wide = hero->findChild<QWidget *>(QStringLiteral("page_hero_actions_wide"));
        QVERIFY(wide);
        QVERIFY(!hero->findChild<QWidget *>(QStringLiteral("page_hero_actions_grid")));
        const auto b = buttonsIn(wide);
        QCOMPARE(b.size(), 3);
        QCOMPARE(b[0]->y(), b[2]->y());
        QVERIFY(b[0]->x() < b[1]->x() && b[1]->x() < b[2]->x());
        auto *title = hero->findChild<QLabel *>(QStringLiteral("page_hero_title"));
        // The title and the action row may have different parents, so both positions are mapped to
        // the hero before they are compared.
        const QPoint titleAt = title->mapTo(hero, QPoint());
        QVERIFY(wide->mapTo(hero, QPoint()).x() > titleAt.x());
        // The row has to begin no lower than the title's bottom edge, which tells a row beside the
        // title from one placed under it.
        QVERIFY(wide->mapTo(hero, QPoint()).y() <= titleAt.y() + title->height());
        // Back under 1000 the grid returns; a resize that crosses nothing keeps the buttons.
        host.window.resize(999, 600);
        QTRY_VERIFY(hero->findChild<QWidget *>(QStringLiteral("page_hero_actions_grid")));
        QVERIFY(!hero->isWide());
        auto *grid = hero->findChild<QWidget *>(QStringLiteral("page_hero_actions_grid"));
        // 999 and 950 lie on the same side of the limit, so the very same grid must still be
        // there. Rebuilding it on every resize would replace buttons while the user may be on
        // them.
        host.window.resize(950, 600);
        QCoreApplication::processEvents();
        QCOMPARE(hero->findChild<QWidget *>(QStringLiteral("page_hero_actions_grid")), grid);
    }

    // With no actions the hero makes neither container, not even an empty one, and a resize across
    // the limit must not bring one about.
    void heroTitleAlone()
    {
        KPageHeroParams params;
        params.title = QStringLiteral("Only the title");
        auto *hero = new KPageHero(params);
        Host host(hero);
        QVERIFY(kShowAt(&host.window, 1000, 400));
        QStringList shownTexts;
        for (QLabel *label : hero->findChildren<QLabel *>()) {
            // Only visible labels count, so a label that the hero keeps hidden for a part not
            // given does not fail the test.
            if (label->isVisible())
                shownTexts.append(label->text());
        }
        QCOMPARE(shownTexts, QStringList{QStringLiteral("Only the title")});
        QVERIFY(!hero->findChild<QWidget *>(QStringLiteral("page_hero_actions_wide")));
        QVERIFY(!hero->findChild<QWidget *>(QStringLiteral("page_hero_actions_grid")));
        host.window.resize(800, 400);
        QCoreApplication::processEvents();
        QVERIFY(!hero->findChild<QWidget *>(QStringLiteral("page_hero_actions_grid")));
    }

    // Three tiles fill two columns: the third stands under the first at the same width, and the
    // right half of its row stays bare.
    void kpiGridOddTileInLeftHalf()
    {
        QList<QWidget *> tiles;
        for (int i = 0; i < 3; ++i)
            tiles.append(new KKpiTile({}, QStringLiteral("Tile %1").arg(i), QString::number(i * 10),
                                      QColor(0x00, 0x7B, 0xFF)));
        auto *grid = new KKpiGrid(tiles);
        Host host(grid);
        // The ground is off-white so that an exact count of white pixels tells a card from bare
        // ground.
        host.window.setStyleSheet(QStringLiteral("background: #F0F2F5;"));
        QVERIFY(kShowAt(&host.window, 600, 400));
        const QImage image = grid->grab().toImage();
        QCOMPARE(tiles[2]->x(), tiles[0]->x());
        QCOMPARE(tiles[2]->width(), tiles[0]->width());
        QVERIFY(tiles[2]->y() >= tiles[0]->y() + tiles[0]->height());
        // Row 2's right half is empty: no white card there, the tile's row-2 twin in row 1 is.
        const QRect rightOfRow2(tiles[1]->x() + 20, tiles[2]->y() + 20, tiles[1]->width() - 40,
                                tiles[2]->height() - 40);
        // Both areas stay 20 inside the tile's edges, which keeps borders and rounded corners out
        // of the counts.
        const QRect rightOfRow1(tiles[1]->x() + 20, tiles[1]->y() + 20, tiles[1]->width() - 40,
                                tiles[1]->height() - 40);
        QCOMPARE(kCountColor(image, rightOfRow2, Qt::white), 0);
        // The same area one row up must hold white. This shows that the zero before it comes from
        // an empty place and not from looking for the wrong colour.
        QVERIFY(kCountColor(image, rightOfRow1, Qt::white) > 100);
    }

    // The headed tile is its kit views: the label wraps beside its icon, the figure is a label
    // named after the tile that shows what it is given, and the tile asks for what they need.
    void headedKpiTileIsItsViews()
    {
        KKpiHead head;
        head.key = QStringLiteral("queue");
        head.icon = QStringLiteral("layers");
        head.ink = Qt::darkGray;
        head.label = QStringLiteral("Open work orders at this station");
        head.valueColor = Qt::blue;
        head.ground = Qt::white;
        head.line = Qt::gray;
        auto *tile = new KKpiTile(head);
        Host host(tile);
        QVERIFY(kShowAt(&host.window, 160, 200));
        QCOMPARE(tile->objectName(), QStringLiteral("queue"));
        QCOMPARE(tile->focusPolicy(), Qt::NoFocus);
        QLabel *figure = tile->valueLabel();
        QVERIFY(figure);
        QCOMPARE(figure->objectName(), QStringLiteral("queue-value"));
        // No value has been given yet, so the figure shows a dash. setValue then changes the label
        // and value() together.
        QCOMPARE(figure->text(), QStringLiteral("–"));
        tile->setValue(QStringLiteral("12"));
        QCOMPARE(figure->text(), QStringLiteral("12"));
        QCOMPARE(tile->value(), QStringLiteral("12"));
        QVERIFY(tile->hasHeightForWidth());
        // The surrounding layout asks the tile, not the tile's inner layout, for its height. If
        // the two answers differed, a wrapped label would be cut or leave a gap.
        QCOMPARE(tile->heightForWidth(160), tile->layout()->totalHeightForWidth(160));
        QCOMPARE(tile->sizeHint(), tile->layout()->totalSizeHint());
        // A narrow tile wraps its label, so it grows taller.
        QVERIFY(tile->heightForWidth(60) > tile->heightForWidth(600));
        // A tile built from a KKpiStack has no figure label and returns null here, so callers must
        // check valueLabel() before using it.
        QVERIFY(!KKpiTile(KKpiStack{}).valueLabel());
    }

    // On baselines a line beside the one before is cut to what that line leaves of the row,
    // and what lies under the texts is painted inside the card's rounded shape.
    void baselineTileCutsBesideAndClipsItsUnderlay()
    {
        QStringList cuts;
        QList<double> rooms;
        KKpiStack stack;
        stack.onBaselines = true;
        stack.ground = Qt::white;
        stack.line = Qt::black;
        stack.radius = 14;
        stack.pad = 13;
        stack.padRight = 12;
        stack.padY = 10;
        stack.padBottom = 8;
        const QFont big = KKitStyle::font(26, QFont::Bold);
        const QFont small = KKitStyle::font(13, QFont::Normal);
        KKpiLine label{QStringLiteral("LABEL"), small, Qt::black};
        label.gapBelow = 2;
        KKpiLine figure{QStringLiteral("42"), big, Qt::black};
        KKpiLine of{QStringLiteral(" /64"), small, Qt::black};
        // This line shares the row of the figure before it, so its room starts where the figure's
        // text ends.
        of.beside = true;
        KKpiLine sub{QStringLiteral("below"), small, Qt::black};
        sub.atBottom = true;
        stack.lines = {label, figure, of, sub};
        // Returning the text unchanged leaves the lines as they are, so the test can record the
        // room offered to each without changing what is painted. The callback refers to locals of
        // this test, which are declared before the tile and so outlive it.
        stack.cut = [&](const QFontMetricsF &, const QString &text, double room) {
            cuts.append(text);
            rooms.append(room);
            return text;
        };
        stack.underlay = [](QPainter &p, const QRectF &card) { p.fillRect(card, Qt::red); };
        stack.size = {200, 86};
        KKpiTile tile(stack);
        tile.resize(200, 86);
        QImage image(tile.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, which render would otherwise paint
        // into the corners and hide the transparency checked below.
        tile.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // One call per line in the order of stack.lines; a line cut twice in one paint would add
        // an entry and fail here.
        QCOMPARE(cuts, (QStringList{QStringLiteral("LABEL"), QStringLiteral("42"),
                                    QStringLiteral(" /64"), QStringLiteral("below")}));
        const double inner = 200 - 13 - 12;
        QCOMPARE(rooms[0], inner);
        QCOMPARE(rooms[1], inner);
        // The inner width is 200 - 13 - 12 = 175, so the row ends at 13 + 175 = 188. The line
        // beside the figure gets 188 less the point where the figure ends, which is 13 plus its
        // advance in the big font.
        QCOMPARE(rooms[2], 13 + inner - (13 + QFontMetricsF(big).horizontalAdvance("42")));
        QCOMPARE(rooms[3], inner);
        // The underlay fills the card inside its corners, not the corners' outside.
        QCOMPARE(image.pixelColor(170, 43), QColor(Qt::red));
        // With a radius of 14 the corner pixels lie outside the rounded card. The image began
        // transparent, so an alpha of 0 means that nothing was painted there.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(199, 85).alpha(), 0);
    }

    // One row has nothing to divide, and two rows are the fewest that need a divider.
    void recordListDividers_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("divider");
        QTest::newRow("one row") << 1 << false;
        QTest::newRow("two rows") << 2 << true;
    }
    void recordListDividers()
    {
        QFETCH(int, rows);
        QFETCH(bool, divider);
        QList<KRecordRowData> data;
        for (int i = 0; i < rows; ++i)
            data.append({.key = QString::number(i), .title = QStringLiteral("Row")});
        auto *list = new KRecordList(data);
        Host host(list);
        QVERIFY(kShowAt(&host.window, 400, 300));
        const QImage image = list->grab().toImage();
        // Inside the card, away from its border ring.
        const QRect inner = list->rect().adjusted(12, 12, -12, -12);
        QCOMPARE(kCountColor(image, inner, QColor(0xE2, 0xE8, 0xF0)) > 0, divider);
    }

    // A count of 0 is still a count and gets its pill; only an empty optional leaves the pill out.
    // Testing the number instead of the optional would lose the first row.
    void tabCountPill_data()
    {
        QTest::addColumn<std::optional<int>>("count");
        QTest::addColumn<bool>("pill");
        QTest::newRow("count 0") << std::optional<int>(0) << true;
        QTest::newRow("count 7") << std::optional<int>(7) << true;
        QTest::newRow("no count") << std::optional<int>() << false;
    }
    void tabCountPill()
    {
        QFETCH(std::optional<int>, count);
        QFETCH(bool, pill);
        KTabStrip strip({{QStringLiteral("a"), QStringLiteral("Chosen"), {}, {}},
                         {QStringLiteral("b"), QStringLiteral("Other"), {}, count}},
                        QStringLiteral("a"));
        QVERIFY(kShowAt(&strip, 400, 80));
        KTabButton *other = strip.buttons().at(1);
        const QImage image = other->grab().toImage();
        // More than 20 pixels are asked for, so a few blended edge pixels that happen to have the
        // colour do not pass for a pill.
        QCOMPARE(kCountColor(image, image.rect(), QColor(0xF1, 0xF5, 0xF9)) > 20, pill);
        QStringList keys;
        connect(&strip, &KTabStrip::changed, this, [&keys](const QString &k) { keys.append(k); });
        // Tab a is already the chosen one, yet its click emits changed too, so receivers must cope
        // with being given the current key again.
        QTest::mouseClick(strip.buttons().at(0), Qt::LeftButton);
        QTest::mouseClick(other, Qt::LeftButton);
        QCOMPARE(keys, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    // Tabs given again to a shown strip that keeps its size are all placed in one line (the
    // last one too, though showing each tab lays out the strip before it joins).
    void tabsSetAgainAreAllPlaced()
    {
        KTabStrip strip({{QStringLiteral("a"), QStringLiteral("One"), {}, {}}},
                        QStringLiteral("a"));
        QVERIFY(kShowAt(&strip, 600, 80));
        strip.setTabs({{QStringLiteral("a"), QStringLiteral("One"), {}, {}},
                       {QStringLiteral("b"), QStringLiteral("Two"), {}, {}},
                       {QStringLiteral("c"), QStringLiteral("Three"), {}, {}}});
        // Layout work is posted as events, so these must be handled before the positions are read.
        kDrainEvents();
        const QList<KTabButton *> buttons = strip.buttons();
        QCOMPARE(buttons.size(), 3);
        for (qsizetype i = 1; i < buttons.size(); ++i) {
            QCOMPARE(buttons.at(i)->y(), buttons.at(0)->y());
            // right() is the last pixel inside a tab, x + width - 1, so a greater x means that the
            // tabs may touch but not overlap.
            QVERIFY(buttons.at(i)->x() > buttons.at(i - 1)->geometry().right());
        }
    }

    // Unlike a tab's count, an unread number of 0 shows nothing: the badge text is empty and no
    // badge is painted.
    void actionBadge_data()
    {
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("badge");
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("5") << 5 << QStringLiteral("5");
    }
    void actionBadge()
    {
        QFETCH(int, unread);
        QFETCH(QString, badge);
        // The fields are filled by position, so a field added to KHeroAction before the last one
        // would shift what lands in the kind and the unread number.
        KHeroAction action{QStringLiteral("Inbox"), {}, [] {}, KActionKind::Outline, unread};
        KActionButton button(action);
        QVERIFY(kShowAt(&button, 200, 40));
        QCOMPARE(button.badgeText(), badge);
        const QImage image = button.grab().toImage();
        QCOMPARE(kCountColor(image, image.rect(), QColor(0xEF, 0xF4, 0xFD)) > 20, !badge.isEmpty());
    }

    // A stat without a colour must look the same in kind in both states: a body filled with dark
    // ink and white text on it.
    void statChipWithoutColour_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("plain") << false;
        QTest::newRow("selected") << true;
    }
    void statChipWithoutColour()
    {
        QFETCH(bool, selected);
        KStat stat{QStringLiteral("open"), QStringLiteral("12"), std::nullopt, {}, {}, selected};
        // The chip comes as a raw pointer and gets no parent here, so the unique_ptr has to delete
        // it.
        const std::unique_ptr<KChipButton> chip(kStatChip(stat));
        QVERIFY(kShowAt(chip.get(), chip->sizeHint().width(), chip->sizeHint().height()));
        const QImage image = chip->grab().toImage();
        // Half the height goes off each end, which removes the round ends of a pill: 15 on each
        // side at a height of 30. The 3 at top and bottom keeps the edge out.
        const QRect body = image.rect().adjusted(image.height() / 2, 3, -image.height() / 2, -3);
        const int ink = kCountColor(image, body, QColor(0x0F, 0x17, 0x2A));
        const int white = kCountColor(image, body, Qt::white);
        QVERIFY2(ink > body.width() * body.height() / 2, qPrintable(QString::number(ink)));
        // Thin strokes are mostly blended with the ground, so only a few text pixels are pure
        // white and the limit is low.
        QVERIFY(white > 5);
    }

    void panelCollapsed()
    {
        auto *bodyChild = new QLabel(QStringLiteral("body"));
        KPanelParams params;
        params.title = QStringLiteral("Details");
        // The value is an optional with three states: true is closed, false is open, and nullopt
        // is a panel that cannot be toggled.
        params.collapsed = true;
        params.child = bodyChild;
        auto *panel = new KPanel(params);
        Host host(panel);
        QVERIFY(kShowAt(&host.window, 400, 400));
        QVERIFY(panel->header()->isVisible());
        QVERIFY(!bodyChild->isVisible());
        // Taken while only the header shows, so that the growth after opening can be measured
        // against it.
        const int collapsedHeight = panel->height();
        int toggles = 0;
        connect(panel, &KPanel::toggled, this, [&toggles] { ++toggles; });
        QTest::mouseClick(panel->header(), Qt::LeftButton);
        QCOMPARE(toggles, 1);
        panel->setCollapsed(false);
        QTRY_VERIFY(bodyChild->isVisible());
        QTRY_VERIFY(panel->height() > collapsedHeight);
        // Not collapsible: the header does not react.
        panel->setCollapsed(std::nullopt);
        QTest::mouseClick(panel->header(), Qt::LeftButton);
        QCOMPARE(toggles, 1);
    }

    // Without a title the header stays hidden even when the panel is closed, so there is nothing
    // to click and setCollapsed is the way to open it.
    void panelWithoutHeader()
    {
        auto *bodyChild = new QLabel(QStringLiteral("body"));
        KPanelParams params;
        params.collapsed = true;
        params.child = bodyChild;
        auto *panel = new KPanel(params);
        Host host(panel);
        QVERIFY(kShowAt(&host.window, 400, 400));
        QVERIFY(!panel->header()->isVisible());
        QVERIFY(!bodyChild->isVisible());
        // The closed panel takes no space at all, so it leaves no empty strip in a column of
        // panels.
        QCOMPARE(panel->height(), 0);
        panel->setCollapsed(false);
        QTRY_VERIFY(bodyChild->isVisible());
        QVERIFY(!panel->header()->isVisible());
    }
};

// QTEST_MAIN supplies main() and the application object. The moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstKitPage)
#include "tst_kit_page.moc"
