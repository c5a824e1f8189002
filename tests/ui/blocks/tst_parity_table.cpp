/*
 * Tests a table that shows its rows as a grid in a wide window and as cards in a narrow one. Rig
 * builds cell widgets, hands them to a ParityTable inside a plain window, and records the row
 * indexes the tap callback reports. Tests then find widgets by object name, resize or click, and
 * check the layout, the surviving input and the taps. Names such as edit-1, cell-2-2 and
 * parity-card-1 carry zero-based row and column numbers and tie the tests to the table. A last
 * test covers the titled panel.
 */
#include "test_support.h"

#include "ui/blocks/parity_table.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

/// A window of a given width with a table given `tableWidth` of it (0: all of it).
struct Rig {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // The window owns the table as its parent; this pointer only watches it and turns null when
    // the table is deleted.
    QPointer<ParityTable> table;
    QList<int> taps;

    // The number of headers sets the number of cells in each row, and zero rows leave the cell
    // list empty so that the empty text is used.
    Rig(int windowWidth, QStringList headers, int rows, bool showHeader = true, int minWidth = 850,
        bool tappable = false, const QString &emptyText = QStringLiteral("Nothing yet"),
        int tableWidth = 0)
    {
        QList<QList<QWidget *>> cells;
        for (int r = 0; r < rows; ++r) {
            QList<QWidget *> line;
            for (qsizetype c = 0; c < headers.size(); ++c) {
                if (c == 0) {
                    // The first column holds an editor because it has text and focus that a layout
                    // change could lose; the other columns are plain labels.
                    auto *edit = new QLineEdit;
                    edit->setObjectName(QStringLiteral("edit-%1").arg(r));
                    line.append(edit);
                } else {
                    auto *label = new QLabel(QStringLiteral("r%1c%2").arg(r).arg(c));
                    label->setObjectName(QStringLiteral("cell-%1-%2").arg(r).arg(c));
                    line.append(label);
                }
            }
            cells.append(line);
        }
        std::function<void(int)> onTap;
        // The callback keeps the address of this Rig, so a Rig must stay where it was built.
        // Without tapping, an empty function is passed.
        if (tappable)
            onTap = [this](int index) { taps.append(index); };
        table = new ParityTable(headers, cells, emptyText, minWidth, showHeader, onTap);
        window->resize(windowWidth, 900);
        table->setParent(window.get());
        // There is no layout in the window; the geometry is set by hand so that the table can be
        // narrower or wider than its window.
        table->setGeometry(0, 0, tableWidth > 0 ? tableWidth : windowWidth, 800);
        window->show();
        QVERIFY(kSettle());
    }
    void resizeWindow(int width)
    {
        // Nothing links the two widths, so both are set. Any separate table width given to the
        // constructor is replaced by the window width here.
        window->resize(width, 900);
        table->resize(width, 800);
        QVERIFY(kSettle());
    }
    template <typename T = QWidget>
    [[nodiscard]] T *find(const QString &name) const
    {
        return window->findChild<T *>(name);
    }
};

} // namespace

class TestParityTable : public QObject {
    Q_OBJECT
private slots:
    void layoutFollowsTheWindow()
    {
        {
            // The window decides, not the table: at 900 the grid appears although the table has
            // only 600 pixels.
            Rig rig(900, {"A", "B"}, 2, true, 850, false, QStringLiteral("x"), 600);
            QVERIFY(rig.table->isWide());
            QVERIFY(rig.find(QStringLiteral("parity-grid")));
        }
        {
            // One pixel less and the cards appear, even with the table at 1200.
            Rig rig(899, {"A", "B"}, 2, true, 850, false, QStringLiteral("x"), 1200);
            QVERIFY(!rig.table->isWide());
            QVERIFY(rig.find(QStringLiteral("parity-card-1")));
            QVERIFY(!rig.find(QStringLiteral("parity-grid")));
        }
    }

    void minWidthScrollsSideways()
    {
        Rig rig(1000, {"A", "B", "C"}, 2, true, 1200);
        QWidget *grid = rig.find(QStringLiteral("parity-grid"));
        QVERIFY(grid);
        // The minimum of 1200 wins over the 1000 available, and the difference has to be reached
        // by scrolling; at 1400 the grid fills the full width instead.
        QCOMPARE(grid->width(), 1200);
        QVERIFY(rig.table->scroller()->horizontalScrollBar()->maximum() > 0);
        rig.resizeWindow(1400);
        // Looked up again because the grid widget need not be the same one after a resize.
        grid = rig.find(QStringLiteral("parity-grid"));
        QCOMPARE(grid->width(), 1400);
        // Equal columns, whatever the cells ask for.
        QList<QWidget *> cells;
        for (int c = 0; c < 3; ++c)
            cells.append(c == 0 ? rig.find(QStringLiteral("edit-0"))->parentWidget()
                                : rig.find(QStringLiteral("cell-0-%1").arg(c))->parentWidget());
        for (QWidget *cell : cells)
            QVERIFY(std::abs(cell->width() - 1400 / 3) <= 1);
    }

    void cellsMoveAndKeepTheirInput()
    {
        Rig rig(1000, {"Name", "Value"}, 2);
        auto *edit = rig.find<QLineEdit>(QStringLiteral("edit-1"));
        QVERIFY(edit);
        edit->setText(QStringLiteral("typed"));
        edit->setFocus();
        rig.resizeWindow(800);
        QVERIFY(!rig.table->isWide());
        // The same pointer must come back: the cell is moved into the card, not rebuilt, otherwise
        // typed text would be gone.
        QCOMPARE(rig.find<QLineEdit>(QStringLiteral("edit-1")), edit);
        QVERIFY(rig.find(QStringLiteral("parity-card-1"))->isAncestorOf(edit));
        rig.resizeWindow(1000);
        QVERIFY(rig.table->isWide());
        QCOMPARE(rig.find<QLineEdit>(QStringLiteral("edit-1")), edit);
        QCOMPARE(edit->text(), QStringLiteral("typed"));
        // Changing a widget's parent hides it in Qt, and a hidden widget loses focus, so the table
        // has to show the moved cell again and give the focus back.
        QVERIFY(edit->isVisible());
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    void noRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::newRow("wide") << 1000 << "Nothing yet";
        QTest::newRow("narrow") << 600 << "Nothing yet";
        QTest::newRow("empty text") << 1000 << "";
    }
    void noRows()
    {
        QFETCH(int, width);
        QFETCH(QString, text);
        Rig rig(width, {"A"}, 0, true, 850, false, text);
        QVERIFY(!rig.find(QStringLiteral("parity-grid")));
        QVERIFY(!rig.find(QStringLiteral("parity-card-0")));
        auto *label = rig.find<QLabel>(QStringLiteral("parity-empty"));
        if (text.isEmpty()) {
            // An empty text creates no label at all, yet the table still asks for a height of 48.
            QVERIFY(!label);
            QCOMPARE(rig.table->sizeHint().height(), 48);
        } else {
            QVERIFY(label);
            QCOMPARE(label->text(), text);
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->geometry().top(), 24);
        }
    }

    void headers()
    {
        {
            Rig rig(1000, {"Name", ""}, 1);
            QStringList shown;
            for (QLabel *label :
                 rig.window->findChildren<QLabel *>(QStringLiteral("parity-header")))
                shown.append(label->text());
            // In the grid an empty header keeps its label, so every column has a heading cell.
            QCOMPARE(shown, (QStringList{"Name", ""}));
        }
        {
            Rig rig(1000, {"Name", "Value"}, 1, false);
            QVERIFY(rig.window->findChildren<QLabel *>(QStringLiteral("parity-header")).isEmpty());
            // Without a header the first row moves up to the very top, with no gap left.
            QCOMPARE(rig.find(QStringLiteral("edit-0"))->parentWidget()->y(), 0);
        }
        {
            Rig rig(600, {"Name", ""}, 1, false);
            QStringList shown;
            for (QLabel *label : rig.window->findChildren<QLabel *>(QStringLiteral("parity-label")))
                shown.append(label->text());
            // Cards name their cells even when the header row is off. Each name gets a colon, and
            // an empty header gets no label, so no lone colon appears.
            QCOMPARE(shown, QStringList{"Name:"});
        }
    }

    void taps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tappable");
        QTest::newRow("table") << 1000 << true;
        QTest::newRow("cards") << 600 << true;
        QTest::newRow("table, no callback") << 1000 << false;
        QTest::newRow("cards, no callback") << 600 << false;
    }
    void taps()
    {
        QFETCH(int, width);
        QFETCH(bool, tappable);
        // Row 2 of 4 is neither first nor last, so a fixed or shifted index would show up in the
        // result.
        Rig rig(width, {"A", "B", "C"}, 4, true, 850, tappable);
        auto *cell = rig.find(QStringLiteral("cell-2-2"));
        QVERIFY(cell);
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(kSettle());
        if (width < 900) {
            auto *card = rig.find(QStringLiteral("parity-card-2"));
            // Aims near the top right corner, so that the card itself is tested as a target
            // besides its cells.
            QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() - 3, 4));
            QVERIFY(kSettle());
            QCOMPARE(card->cursor().shape(), tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
        // A click must report its row once, not once per nested widget: one click in the grid
        // gives {2}, the two clicks in the cards give {2, 2}.
        QCOMPARE(rig.taps,
                 tappable ? (width < 900 ? QList<int>{2, 2} : QList<int>{2}) : QList<int>{});
    }

    void panel()
    {
        // Allocated on the heap because the panel becomes its parent and deletes it.
        auto *child = new QLabel(QStringLiteral("inside"));
        ParityPanel panel(QStringLiteral("Costs <b>"), child);
        panel.resize(400, 200);
        panel.show();
        QVERIFY(kSettle());
        auto *title = panel.findChild<QLabel *>(QStringLiteral("parity-panel-title"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Costs <b>"));
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(child->parentWidget(), &panel);
        QVERIFY(child->y() > title->y());
        // Of the 400 pixels the panel keeps two for itself and gives its child the rest.
        QCOMPARE(child->width(), 398);
    }
};

QTEST_MAIN(TestParityTable)
#include "tst_parity_table.moc"
