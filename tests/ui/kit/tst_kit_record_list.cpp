/*
 * Holds KRecordList, which has a widget for each row, and KRecordListView, which paints rows from
 * a model, to the same look and behaviour. Tests feed both the same KRecordRowData, compare
 * grabbed images pixel by pixel, and count signals after clicks, key presses and accessibility
 * actions. Pictures come from a loopback server that is made ready before a list asks for them,
 * with a KServices root kept alive for the whole test. The last two tests leave the lists and
 * check the drawing helpers beneath: a clipped card against a whole one, and kept fonts and text
 * widths against fresh ones.
 */
#include "kit_test_util.h"
#include "loopback_server.h"
#include "shell/services.h"
#include "test_support.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/record_list.h"
#include "ui/theme/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A black square of 20 in the middle of a transparent 32 (6 + 20 + 6). Pure black makes the icon
// easy to find again in a painted row.
QIcon squareIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(QRect(6, 6, 20, 20), Qt::black);
    return QIcon(pm);
}

// Sets the icon, both texts, chips and stripe, so a pixel comparison of two lists covers them all.
// Tests that need a picture or a trailing button add it themselves.
KRecordRowData fullRow(const QString &key, bool tappable)
{
    KRecordRowData row;
    row.key = key;
    row.leadingIcon = squareIcon();
    row.leadingColor = QColor(0x19, 0x87, 0x54);
    row.title = QStringLiteral("A long record title that certainly needs more than two lines to "
                               "be shown in full at this width, so it is cut with an ellipsis");
    row.subtitle = QStringLiteral("Subtitle line");
    // The chips cover three cases: no colour, a colour, and a colour together with an icon.
    row.chips = {{QStringLiteral("Chip one"), {}, std::nullopt},
                 {QStringLiteral("Chip two"), {}, QColor(0xDC, 0x26, 0x26)},
                 {QStringLiteral("Three"), squareIcon(), QColor(0x00, 0x7B, 0xFF)}};
    row.stripe = QColor(0xF5, 0x9E, 0x0B);
    row.tappable = tappable;
    return row;
}

// Counts pixels that are not exactly equal; a difference of 1 in one channel is enough. Images of
// different sizes give -1, so a check against 0 fails and no pixel outside the smaller image is
// read.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col)
            n += x.pixel(col, row) != y.pixel(col, row);
    }
    return n;
}

/// Records the regions of a widget's paint events.
class PaintRecorder final : public QObject {
public:
    // Qt drops the filter by itself when the recorder is destroyed, so the widget may outlive it.
    PaintRecorder(QWidget *widget, QList<QRegion> *regions) : m_regions(regions)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_regions->append(static_cast<QPaintEvent *>(event)->region());
        // False lets the widget paint as usual; true would swallow the event and the rows would
        // not be drawn.
        return false;
    }

private:
    // Borrowed from the test, so the list must outlive the recorder. The test may clear it between
    // steps to record afresh.
    QList<QRegion> *m_regions;
};

} // namespace

class TstKitRecordList : public QObject {
    Q_OBJECT
private slots:
    void listAndViewPaintTheSameRow()
    {
        constexpr int kWidth = 420;
        KRecordList list({fullRow(QStringLiteral("r1"), true)});
        // The list is shown at the height it asks for at this width, and the view at the same
        // size, so that each pixel of one has its counterpart in the other.
        const int height = list.heightForWidth(kWidth);
        QVERIFY(kShowAt(&list, kWidth, height));
        // If the window had been given another height, the comparison below would not be of like
        // with like, so this is settled first.
        QCOMPARE(list.height(), height);
        KRecordListView view;
        view.setRows({fullRow(QStringLiteral("r1"), true)});
        QVERIFY(kShowAt(&view, kWidth, height));
        const QImage fromList = list.grab().toImage();
        const QImage fromView = view.grab().toImage();
        QCOMPARE(fromList.size(), fromView.size());
        QCOMPARE(differingPixels(fromList, fromView), 0);
        // The title really was cut at two lines.
        const QStringList lines =
            KRecordRowPaint::elidedLines(fullRow({}, true).title, QFont(), 200, 2);
        QCOMPARE(lines.size(), 2);
        // 0x2026 is the single ellipsis character; a title ending in three dots would not pass. At
        // a width of 200 the title needs more than the two lines allowed, so the cut must show at
        // the end of the second.
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
    }

    void blankLeadingTileAndTrailingMark()
    {
        constexpr int kWidth = 420;
        const QColor ground(0xEF, 0xF4, 0xFD);
        KRecordRowData row;
        row.title = QStringLiteral("Title");
        row.leadingRound = true;
        row.leadingGround = ground;
        row.trailing = QStringLiteral("10h");
        // Paints through KRecordRowPaint with no widget involved, into an image exactly as high as
        // the row asks to be.
        const auto paint = [](const KRecordRowData &data) {
            QImage image(kWidth, KRecordRowPaint::height(data, kWidth), QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            KRecordRowPaint::paint(p, image.rect(), data, {});
            return image;
        };
        const int side = KRecordRowPaint::leadingSide();
        // The tile begins 12 from the left and 10 from the top, so its centre is half a side
        // further on: a side of 40 would put it at (32, 30).
        const QPoint centre(12 + side / 2, 10 + side / 2);
        // Nothing to put on the tile: no tile, unless it is asked for.
        QVERIFY(paint(row).pixelColor(centre) != ground);
        row.leadingAlways = true;
        QCOMPARE(paint(row).pixelColor(centre), ground);
        // This row has a title and no subtitle or chips, so the tile may be taller than the text;
        // the row must still have room for it.
        QVERIFY(KRecordRowPaint::height(row, kWidth) >= side);
        // A trailing mark takes its place before the trailing text, which moves left.
        KRecordRowData marked = row;
        marked.trailingIcon = squareIcon();
        const QImage plain = paint(row);
        const QImage withMark = paint(marked);
        QVERIFY(differingPixels(plain, withMark) > 0);
        int darkest = 255;
        // The mark is looked for in the last 20 pixels before the right margin of 12, which is x
        // from 388 to 407 at a width of 420. It stands at the far right, so it is the text that
        // makes room.
        for (int x = kWidth - 12 - 20; x < kWidth - 12; ++x) {
            for (int y = 10; y < 30; ++y)
                darkest = qMin(darkest, qGray(withMark.pixel(x, y)));
        }
        // A grey of 0 means that black was painted in this area, as the square icon is.
        QCOMPARE(darkest, 0);
    }

    // The not tappable row is as important as the other: it must stay silent and carry no chevron
    // in the same places where the tappable one responds.
    void clickEmitsTappableKeysOnce_data()
    {
        QTest::addColumn<bool>("tappable");
        QTest::newRow("tappable") << true;
        QTest::newRow("not tappable") << false;
    }
    void clickEmitsTappableKeysOnce()
    {
        QFETCH(bool, tappable);
        KRecordListView view;
        view.setRows({fullRow(QStringLiteral("row-7"), tappable)});
        QVERIFY(kShowAt(&view, 420, 300));
        QSignalSpy spy(&view, &KRecordListView::activated);
        // visualRect is in the viewport's coordinates, so the click goes to the viewport and not
        // to the view around it.
        const QRect r = view.visualRect(view.model()->index(0, 0));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
        // A click is a press and a release; together they must give exactly one signal, not one
        // each.
        QCOMPARE(spy.size(), tappable ? 1 : 0);
        if (tappable)
            QCOMPARE(spy.first().first().toString(), QStringLiteral("row-7"));
        // The chevron shows only on tappable rows.
        const QImage image = view.viewport()->grab(r).toImage();
        // The grab holds the row alone, so the zone counts from the row's own corner and covers
        // its top right 40 by 40.
        const QRect chevronZone(r.width() - 40, 0, 40, 40);
        QCOMPARE(kCountColor(image, chevronZone, QColor(0xC8, 0xCD, 0xD8)) > 0, tappable);

        KRecordList list({fullRow(QStringLiteral("row-7"), tappable)});
        QVERIFY(kShowAt(&list, 420, 300));
        QSignalSpy listSpy(&list, &KRecordList::activated);
        // Here each row is a widget, so the click goes to that widget instead of to a point in a
        // viewport.
        QTest::mouseClick(list.rowWidget(0), Qt::LeftButton);
        QCOMPARE(listSpy.size(), tappable ? 1 : 0);
    }

    void leadingPictureAndTrailingButton()
    {
        QTemporaryDir home;
        // Held in a variable because the services would end at once with a temporary. home is
        // declared before it, so the directory is removed only after the services are gone.
        const std::unique_ptr<KServices> root = KServices::forTests(home.path());
        KLoopbackServer server;
        const QColor red(0xE0, 0x20, 0x20);
        server.on("GET", "/face.png", KScript::raw(200, "image/png", kPng(red, QSize(90, 60))));
        KRecordRowData row = fullRow(QStringLiteral("p1"), true);
        row.leadingImage = server.origin() + QStringLiteral("/face.png");
        row.leadingRound = true;
        row.trailingButton = squareIcon();
        row.trailingButtonLabel = QStringLiteral("More");
        constexpr int kWidth = 420;
        const QRect tile(0, 0, 90, 90);
        // The picture is scaled into the tile: count pixels near its red.
        const auto reds = [&](const QImage &image) {
            int n = 0;
            for (int y = tile.top(); y <= tile.bottom() && y < image.height(); ++y) {
                for (int x = tile.left(); x <= tile.right() && x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Scaling and rounded edges blend the colour, so near reds count too. The
                    // picture's own 0xE0, 0x20, 0x20 is 224, 32, 32, well within the limits.
                    n += c.red() > 200 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
                }
            }
            return n;
        };
        KRecordList list({row});
        const int height = list.heightForWidth(kWidth);
        QVERIFY(kShowAt(&list, kWidth, height));
        // The picture arrives some time after the list is shown, so the list is grabbed again on
        // each try until enough red appears.
        QVERIFY(kWaitFor([&] { return reds(list.grab().toImage()) > 500; }));
        // A second list of the same picture paints it from the picture cache.
        KRecordListView view;
        view.setRows({row});
        QVERIFY(kShowAt(&view, kWidth, height));
        QVERIFY(kWaitFor([&] { return reds(view.grab().toImage()) > 500; }));
        // Both lists show the picture by now, so a single request means that the second one did
        // not go to the server.
        QCOMPARE(server.requestsTo("/face.png").size(), 1);
        QCOMPARE(differingPixels(list.grab().toImage(), view.grab().toImage()), 0);

        QSignalSpy activated(&view, &KRecordListView::activated);
        QSignalSpy trailing(&view, &KRecordListView::trailingPressed);
        const QModelIndex index = view.model()->index(0, 0);
        const QRect button = view.trailingButtonRect(index);
        // The centre of an empty rectangle is no real target, so a missing button must fail here
        // and not as a missing signal later.
        QVERIFY(!button.isEmpty());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, button.center());
        QCOMPARE(trailing.size(), 1);
        QCOMPARE(trailing.first().first().toString(), QStringLiteral("p1"));
        // The button lies inside the row, so its click must not open the row as well.
        QCOMPARE(activated.size(), 0);
        // The row's centre lies clear of the button: this click opens the row, and the trailing
        // count stays at 1.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
        QCOMPARE(activated.size(), 1);
        QCOMPARE(trailing.size(), 1);

        QSignalSpy listActivated(&list, &KRecordList::activated);
        QSignalSpy listTrailing(&list, &KRecordList::trailingPressed);
        QWidget *rowWidget = list.rowWidget(0);
        // The painting code also gives the button's place for a row widget, from the widget's own
        // rectangle and the same row data. Clicks and drawing can then not drift apart.
        const QRect listButton = KRecordRowPaint::trailingButtonRect(rowWidget->rect(), row);
        QTest::mouseClick(rowWidget, Qt::LeftButton, {}, listButton.center());
        QCOMPARE(listTrailing.size(), 1);
        QCOMPARE(listActivated.size(), 0);
        QTest::mouseClick(rowWidget, Qt::LeftButton, {}, QPoint(100, 10));
        QCOMPARE(listActivated.size(), 1);
    }

    // A screen reader reads each painted row as one item, and its trailing button as an item
    // of its own inside the row; both act as a click on them would.
    void paintedRowsReadAsItemsWithTheirButtons()
    {
        KRecordRowData withButton = fullRow(QStringLiteral("p1"), true);
        withButton.trailingButton = squareIcon();
        withButton.trailingButtonLabel = QStringLiteral("More");
        const KRecordRowData plain = fullRow(QStringLiteral("p2"), false);
        KRecordListView view;
        view.setRows({withButton, plain});
        // Shown at the full content height, so both rows are on screen and have real rectangles.
        QVERIFY(kShowAt(&view, 420, view.contentHeight()));
        QSignalSpy activated(&view, &KRecordListView::activated);
        QSignalSpy trailing(&view, &KRecordListView::trailingPressed);

        // Qt's accessibility cache owns the interfaces, so the test keeps plain pointers and
        // deletes none of them.
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&view);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 2);
        QAccessibleInterface *first = list->child(0);
        QCOMPARE(first->role(), QAccessible::ListItem);
        QCOMPARE(first->text(QAccessible::Name),
                 view.model()->index(0, 0).data(Qt::AccessibleTextRole).toString());
        QVERIFY(!first->text(QAccessible::Name).isEmpty());
        // The way up and the way down must agree, since a screen reader walks the tree in both
        // directions.
        QCOMPARE(first->parent(), list);
        QCOMPARE(list->indexOfChild(first), 0);
        QCOMPARE(first->childCount(), 1);
        QAccessibleInterface *more = first->child(0);
        QCOMPARE(more->role(), QAccessible::Button);
        QCOMPARE(more->text(QAccessible::Name), QStringLiteral("More"));
        QCOMPARE(more->parent(), first);
        const QRect button = view.trailingButtonRect(view.model()->index(0, 0));
        // Accessible rectangles are in screen coordinates while trailingButtonRect is in the
        // viewport's, hence the mapping before they are compared.
        QCOMPARE(more->rect().center(), view.viewport()->mapToGlobal(button.center()));
        QCOMPARE(first->childAt(more->rect().center().x(), more->rect().center().y()), more);

        // The press reaches the same signal as a mouse click on the button would, with the row's
        // key and without opening the row.
        more->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(trailing.size(), 1);
        QCOMPARE(trailing.first().first().toString(), QStringLiteral("p1"));
        QCOMPARE(activated.size(), 0);
        first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toString(), QStringLiteral("p1"));

        // A row that opens nothing offers no press and has no parts.
        QAccessibleInterface *second = list->child(1);
        QCOMPARE(second->childCount(), 0);
        QVERIFY(second->actionInterface()->actionNames().isEmpty());
        // Even when the press is asked for by name it has no effect: the count stays at the 1 that
        // came from the first row.
        second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(activated.size(), 1);

        QVERIFY2(kUnnamedControls(&view).isEmpty(), qPrintable(kUnnamedControls(&view).join(',')));
        QVERIFY(kNamedControls(&view).contains(QStringLiteral("More")));
        // Fewer rows: the gone row's interface is no longer valid.
        view.setRows({plain});
        QCOMPARE(list->childCount(), 1);
        QVERIFY(!list->child(1));
        // The test still holds this pointer after its row has gone, as a screen reader might. The
        // interface must therefore still be there to answer, and say that it is no longer valid.
        QVERIFY(!more->isValid());
    }

    void picturesLoadSixAtATimeAndRepaintOnlyTheirRow()
    {
        QTemporaryDir home;
        const std::unique_ptr<KServices> root = KServices::forTests(home.path());
        KLoopbackServer server;
        // Picture requests are held until the test answers them.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        int heldPeak = 0;
        server.setFallback([&](std::shared_ptr<KLocalHttpExchange> exchange) {
            // Keeping the shared pointer keeps the request unanswered, so the loader's places stay
            // taken until the test responds.
            held.append(std::move(exchange));
            // The largest number of requests waiting at once, seen from the server's side; one
            // request over the limit would show here even if it were brief.
            heldPeak = qMax(heldPeak, int(held.size()));
        });
        constexpr int kCount = 14;
        QList<KRecordRowData> rows;
        for (int i = 0; i < kCount; ++i) {
            KRecordRowData row;
            row.key = QStringLiteral("r%1").arg(i);
            row.title = QStringLiteral("Drawing %1").arg(i);
            row.leadingImage = server.origin() + QStringLiteral("/p%1.png").arg(i);
            rows.append(row);
        }
        KRecordListView view;
        view.setRows(rows);
        QVERIFY(kShowAt(&view, 420, 1400));
        QVERIFY(view.visualRect(view.model()->index(kCount - 1, 0)).bottom() <
                view.viewport()->height()); // every row on screen, every picture asked
        KRecordPictures *pictures = view.pictures();
        QVERIFY(kWaitFor([&] { return held.size() == KRecordPictures::kMaxLoading; }));

        QList<QRegion> painted;
        // Put on the viewport, as that is the widget that receives the paint events for the rows.
        PaintRecorder recorder(view.viewport(), &painted);
        int answered = 0;
        while (answered < kCount) {
            // Each answer frees a place for the next picture. With a limit of 6, the 14 pictures
            // go out as 6 at first and then 8 more, one for each answer.
            QVERIFY(kWaitFor([&] { return !held.isEmpty(); }));
            const std::shared_ptr<KLocalHttpExchange> exchange = held.takeFirst();
            // Requests may arrive in any order, so the row is read from the path: /p12.png without
            // its first two and last four characters leaves 12.
            const int row = exchange->request().path.mid(2).chopped(4).toInt();
            // Cleared just before the answer, so paints from earlier steps are not held against
            // this picture's row.
            painted.clear();
            exchange->respond(200, {{"Content-Type", "image/png"}}, kPng(Qt::red, {60, 60}));
            ++answered;
            QVERIFY(kWaitFor([&] { return !painted.isEmpty(); }));
            // The arriving picture repaints its own row, not the list.
            const QRect rowRect = view.visualRect(view.model()->index(row, 0));
            for (const QRegion &region : painted)
                QVERIFY2(rowRect.contains(region.boundingRect()), qPrintable(QString::number(row)));
        }
        // The loader's own count and the server's must both reach the limit and not pass it: a
        // lower peak would mean that places were left unused.
        QCOMPARE(pictures->peakLoading(), KRecordPictures::kMaxLoading);
        QCOMPARE(heldPeak, KRecordPictures::kMaxLoading);
        QCOMPARE(pictures->loadingCount(), 0);
        // As many requests as pictures, so none was asked for twice when its row was repainted.
        QCOMPARE(server.requests().size(), kCount);
    }

    // Down from the first row reaches b and Return opens it. Down again reaches c, which is not
    // tappable, so Enter there gives nothing and one signal remains in all.
    void keyboardMovesAndActivates()
    {
        KRecordListView view;
        view.setRows({fullRow(QStringLiteral("a"), true), fullRow(QStringLiteral("b"), true),
                      fullRow(QStringLiteral("c"), false)});
        QVERIFY(kShowAt(&view, 420, 500));
        view.setFocus();
        view.setCurrentIndex(view.model()->index(0, 0));
        QSignalSpy spy(&view, &KRecordListView::activated);
        QTest::keyClick(&view, Qt::Key_Down);
        QTest::keyClick(&view, Qt::Key_Return);
        QTest::keyClick(&view, Qt::Key_Down);
        QTest::keyClick(&view, Qt::Key_Enter);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toString(), QStringLiteral("b"));
        // A row that cannot be opened still keeps its key in the model.
        QCOMPARE(view.model()->index(2, 0).data(KRecordListModel::KeyRole).toString(),
                 QStringLiteral("c"));
    }

    void aTallCardDrawsTheSameThroughAClip()
    {
        // A card far taller than what is exposed draws only what its clip lets through, the
        // same pixels as the whole card drawn.
        const QRectF card(10, 10, 280, 2980);
        QImage whole(300, 3000, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::white);
        {
            // The painter ends with this block, so drawing on the image is finished before it is
            // read.
            QPainter p(&whole);
            KKitStyle::paintCardDecoration(p, card);
        }
        // The clips take a strip across the middle with both sides, the top and the bottom with
        // their corners, and a narrow piece inside that touches no edge.
        for (const QRect &clip : {QRect(0, 1200, 300, 200), QRect(0, 0, 300, 40),
                                  QRect(0, 2950, 300, 50), QRect(150, 1500, 60, 700)}) {
            QImage part(whole.size(), whole.format());
            part.fill(Qt::white);
            {
                QPainter p(&part);
                p.setClipRect(clip);
                KKitStyle::paintCardDecoration(p, card);
            }
            // Only the clip's area is compared; outside it the part stays white while the whole
            // has its card.
            QCOMPARE(differingPixels(part.copy(clip), whole.copy(clip)), 0);
        }
    }

    void keptFontsAndWidthsFollowWhatTheyMeasure()
    {
        // The kit's fonts and text widths are kept; each must still be what a fresh font and
        // QFontMetrics give, through changes of the application font and the text scale.
        const QStringList texts{QStringLiteral("Aprovado"), QStringLiteral("⏱ 2h 05min"),
                                QStringLiteral("承認待ち"), QString(),
                                QStringLiteral("Entrega urgente do pedido 1042")};
        // The application font is shared by the whole process, so it is kept here and put back
        // before the last check.
        const QFont before = QApplication::font();
        const auto check = [&](const char *when) {
            for (const qreal px : {11.0, 12.5, 14.0}) {
                for (const QFont::Weight weight : {QFont::Normal, QFont::Bold}) {
                    QFont fresh = QApplication::font();
                    // The expected size is the given one times the text scale, rounded and at
                    // least 1: at a factor of 1.3, 12.5 gives 16.25 and so 16.
                    fresh.setPixelSize(qMax(1, qRound(px * KTheme::factor())));
                    fresh.setWeight(weight);
                    const QFont kept = KKitStyle::font(px, weight);
                    // The resolve mask records which properties were set on purpose. Fonts can
                    // compare equal and still differ in what a widget fills in from its parent, so
                    // both are checked.
                    QVERIFY2(kept == fresh && kept.resolveMask() == fresh.resolveMask(), when);
                    // The second pass asks for the same widths again, when they may come from what
                    // was kept; both passes must agree with fresh metrics.
                    for (int pass = 0; pass < 2; ++pass)
                        for (const QString &text : texts)
                            QVERIFY2(KKitStyle::advance(kept, text) ==
                                         QFontMetrics(fresh).horizontalAdvance(text),
                                     qPrintable(QStringLiteral("%1: %2").arg(when, text)));
                }
            }
        };
        check("at start");
        QFont bigger = before;
        bigger.setPointSizeF(before.pointSizeF() * 2);
        // check sets its own pixel size, so the doubled point size drops out there. The italic is
        // what still tells a font kept from before the change from a fresh one.
        bigger.setItalic(true);
        QApplication::setFont(bigger);
        check("another application font");
        // Many different texts drop what one font keeps; the widths stay right.
        const QFont font = KKitStyle::font(13);
        // Each width is compared as soon as it is asked for, so a wrong one is caught at the text
        // where it first occurs.
        for (int i = 0; i < 5000; ++i)
            QCOMPARE(KKitStyle::advance(font, QString::number(i)),
                     QFontMetrics(font).horizontalAdvance(QString::number(i)));
        // The same px value now stands for a larger font, so one kept under the old scale must not
        // be handed out again.
        KTheme::apply(QStringLiteral("en"), 1.3);
        check("a larger text scale");
        KTheme::apply(QStringLiteral("en"), 1.0);
        QApplication::setFont(before);
        // Font and scale are as at the start, so anything still kept from the first check, or left
        // over from the changes between, has to give the right answer now.
        check("back");
    }
};

QTEST_MAIN(TstKitRecordList)
#include "tst_kit_record_list.moc"
