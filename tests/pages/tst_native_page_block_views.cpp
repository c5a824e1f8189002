/*
 * Builds page blocks from small JSON texts and checks the widgets the npv functions return: their
 * geometry, texts, colours and clicks. JSON goes through items() and records() into typed records,
 * an npv function turns those into a widget, and the test looks up its parts by object name. Tests
 * that depend on geometry pass the widget to layOut(), which places it in the window of the
 * environment that init() builds; the others hold a parentless widget in a unique_ptr. Paired
 * _data() functions supply the rows for tables of widths, fractions, colours and column counts. QR
 * codes are checked by rendering the widget and reading the picture back with ZXing.
 */
#include "json_fixture.h"
#include "screen_test_env.h"

#include "screens/pages/native_page_accent_bar.h"
#include "screens/pages/native_page_block_views.h"
#include "screens/pages/native_page_table_model.h"
#include "ui/kit/cards.h"
#include "ui/kit/info.h"
#include "ui/kit/kpi.h"
#include "ui/kit/panes.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

// Must come before the ZXing header, which reads it to make text() return a UTF-8 std::string.
// decode() relies on that when it calls QString::fromStdString.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace {

// The text must be valid JSON, since the parse result is dereferenced without a check.
QList<kjson::Object> items(const QByteArray &json)
{
    // Held in a named local because kjson::objects() takes its address.
    const kjson::Value parsed = *kjson::parse(json);
    return kjson::objects(&parsed);
}

/// The records of a block's items.
template <typename Record>
QList<Record> records(const QList<kjson::Object> &maps)
{
    // Keeps the order of the JSON array, which the tests rely on when they look up widgets by
    // index, such as np-kpi-0 for the first item.
    QList<Record> out;
    for (const kjson::Object &map : maps)
        out.append(Record::fromJson(map));
    return out;
}

/// Lays `view` out `width` wide in a window `windowWidth` wide.
void layOut(QWidget *window, QWidget *view, int width, int windowWidth)
{
    // The window width is set apart from the view's because card columns depend on both: a 1000
    // wide block gets three columns in a 1300 window but two in a 1000 one.
    window->resize(windowWidth, 900);
    // Setting the parent hands ownership to the window, so callers keep a raw pointer. It also
    // hides the widget, which is why show() follows.
    view->setParent(window);
    // The height comes from the view's own height-for-width, so wrapped rows get the room they ask
    // for at this width.
    view->resize(width, view->heightForWidth(width));
    view->show();
    // Callers read positions and sizes straight after this returns, so pending events are handled
    // first.
    kDrainEvents();
}

/// The text a picture of a QR code reads as, and its error-correction level.
std::pair<QString, QString> decode(const QImage &picture)
{
    // One byte per pixel, to match the Lum format below. The image must stay alive until the read
    // is done, because ImageView only points at its pixels.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // The row stride is passed explicitly because QImage pads rows to four bytes: a picture 401
    // pixels wide has rows of 404 bytes.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view);
    return {QString::fromStdString(result.text()), QString::fromStdString(result.ecLevel())};
}

} // namespace

/// The figure blocks (key figures, bars, legend) and record blocks (cards, fields, identity
/// QR) of a server-described page.
class TestNativePageBlockViews : public QObject {
    Q_OBJECT
private:
    // Rebuilt for each test function and each data row, so no widget or window size carries over
    // from one to the next.
    std::unique_ptr<KScreenTestEnv> m_env;

private Q_SLOTS:
    // The "pt" language matters to cardsWithoutItemsShowTheEmptyPane(), which expects Portuguese
    // words.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1300, 900), QStringList{}, "pt"); }
    void cleanup() { m_env.reset(); }

    // Tiles sit 8 apart, and the column count depends on both the number of tiles and the width.
    // Five at 1200 stop at four columns with three gaps, (1200 − 24) ÷ 4 = 294; three at 600 get
    // two columns, (600 − 8) ÷ 2 = 296; at 499 each tile takes the full width. A count of zero
    // gives the whole width back.
    void kpiWidths_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("tile");
        QTest::newRow("three at 1200") << 3 << 1200.0 << (1200 - 16) / 3.0;
        QTest::newRow("five at 1200") << 5 << 1200.0 << (1200 - 24) / 4.0;
        QTest::newRow("one at 600") << 1 << 600.0 << 600.0;
        QTest::newRow("three at 600") << 3 << 600.0 << (600 - 8) / 2.0;
        QTest::newRow("three at 499") << 3 << 499.0 << 499.0;
        QTest::newRow("none") << 0 << 800.0 << 800.0;
    }
    void kpiWidths()
    {
        QFETCH(int, count);
        QFETCH(double, width);
        QFETCH(double, tile);
        QCOMPARE(npv::kpiWidth(count, width), tile);
    }

    // A tile can be tapped when its item has a route or a web_url: A has the first, B the second,
    // and C neither.
    void kpiTilesWrapAndOpenTheirLinks()
    {
        QList<area::pages::NativePageAction> opened;
        NativePageBlockHooks hooks;
        hooks.open = [&](const area::pages::NativePageAction &target) { opened.append(target); };
        QWidget *view =
            npv::kpis(records<area::pages::NativePageKpi>(items(
                          "[{\"label\":\"A\",\"value\":1,\"route\":\"task\"},"
                          "{\"label\":\"B\",\"value\":\"2\",\"web_url\":\"/x\"},{\"label\":\"C\"},"
                          "{\"label\":\"D\"},{\"label\":\"E\",\"tone\":\"danger\"}]")),
                      hooks);
        layOut(m_env->window.get(), view, 1200, 1300);
        auto *first = view->findChild<KKpiTile *>(QStringLiteral("np-kpi-0"));
        auto *last = view->findChild<KKpiTile *>(QStringLiteral("np-kpi-4"));
        QCOMPARE(first->width(), 294); // (1200 − 24) ÷ 4
        // With four columns the fifth tile starts a second row at the left edge, at least one 8
        // pixel gap below the first.
        QCOMPARE(last->x(), 0);
        QVERIFY(last->y() >= first->height() + 8);
        QVERIFY(first->isTappable());
        QVERIFY(view->findChild<KKpiTile *>(QStringLiteral("np-kpi-1"))->isTappable());
        auto *plain = view->findChild<KKpiTile *>(QStringLiteral("np-kpi-2"));
        QVERIFY(!plain->isTappable());
        // The plain tile is clicked before the linked one, so the single entry expected in
        // `opened` shows both that this click did nothing and that the next one worked.
        plain->click();
        first->click();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].route, QStringLiteral("task"));
    }

    // A bar's fraction is its value over the largest value, so 10 beside 20 gives 0.5. Negative,
    // missing, null and text values give 0, and with no value above 0 every fraction is 0 rather
    // than a division by zero. The shown text is separate: "display" wins over the value, -5 is
    // still printed, and a text "40" is printed though it does not become the largest, leaving 8
    // as the full bar.
    void barsScaleToTheLargest_data()
    {
        QTest::addColumn<QByteArray>("bars");
        QTest::addColumn<QList<double>>("fractions");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("half, full, none")
            << QByteArray(
                   "[{\"value\":10},{\"value\":20,\"display\":\"20 pcs\"},{\"label\":\"x\"}]")
            << QList<double>{0.5, 1, 0} << QStringList{"10", "20 pcs", ""};
        QTest::newRow("negative") << QByteArray("[{\"value\":-5},{\"value\":5}]")
                                  << QList<double>{0, 1} << QStringList{"-5", "5"};
        QTest::newRow("nothing above 0")
            << QByteArray("[{\"value\":0},{\"value\":-3},{\"value\":null}]")
            << QList<double>{0, 0, 0} << QStringList{"0", "-3", ""};
        QTest::newRow("a text counts as 0") << QByteArray("[{\"value\":\"40\"},{\"value\":8}]")
                                            << QList<double>{0, 1} << QStringList{"40", "8"};
    }
    void barsScaleToTheLargest()
    {
        QFETCH(QByteArray, bars);
        QFETCH(QList<double>, fractions);
        QFETCH(QStringList, shown);
        // No window is needed, since fraction() and display() are read from the bars without a
        // layout.
        std::unique_ptr<QWidget> view(
            npv::bars(records<area::pages::NativePageBarItem>(items(bars))));
        for (int i = 0; i < fractions.size(); ++i) {
            auto *bar = view->findChild<NativePageBar *>(QStringLiteral("np-bar-%1").arg(i));
            QVERIFY(bar);
            QCOMPARE(bar->fraction(), fractions[i]);
            QCOMPARE(bar->display(), shown[i]);
        }
    }

    // A numeric count is truncated, 3.7 to 3, while a count given as text is ignored.
    void legendChips()
    {
        std::unique_ptr<QWidget> view(npv::legend(records<area::pages::NativePageLegendItem>(
            items("["
                  "{\"label\":\"A\",\"color\":\"#16A34A\",\"count\":3.7},{\"label\":"
                  "\"B\",\"count\":\"3\"},"
                  "{\"label\":\"C\",\"color\":\"#DC2626\",\"dashed\":true},{\"label\":"
                  "\"D\",\"color\":\"red\"}]"))));
        const auto chip = [&](int i) {
            return view->findChild<KChipLabel *>(QStringLiteral("np-legend-%1").arg(i));
        };
        QCOMPARE(chip(0)->accessibleName(), QStringLiteral("A 3"));
        // With a count, the label moves to the lead text and the count becomes the main text.
        // Without one, as for B below, the label itself is the main text.
        QCOMPARE(chip(0)->leadText(), QStringLiteral("A"));
        QCOMPARE(chip(0)->text(), QStringLiteral("3"));
        QCOMPARE(chip(0)->chipStyle().dot, QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(chip(1)->accessibleName(), QStringLiteral("B"));
        QCOMPARE(chip(1)->text(), QStringLiteral("B"));
        // A dashed item is drawn as a white dot with a slate outline, even though its JSON names
        // #DC2626.
        QCOMPARE(chip(2)->chipStyle().dot, QColor(Qt::white));
        QCOMPARE(chip(2)->chipStyle().dotLine, QColor(0x64, 0x74, 0x8B));
        QCOMPARE(chip(3)->chipStyle().dot, QColor(0x64, 0x74, 0x8B)); // not a hex colour: slate
    }

    void badgeTakesItsColourBeforeItsTone_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("colour first") << QByteArray("{\"text\":\"Pendente\",\"color\":\"#D97706\","
                                                    "\"tone\":\"danger\"}")
                                      << QColor(0xD9, 0x77, 0x06);
        // A null colour counts as absent, so the tone decides the ink.
        QTest::newRow("null colour: the tone")
            << QByteArray("{\"text\":\"Pendente\",\"color\":null,\"tone\":\"success\"}")
            << npt::kPageTones.success.fg;
        QTest::newRow("tone alone") << QByteArray("{\"text\":\"Pendente\",\"tone\":\"danger\"}")
                                    << npt::kPageTones.danger.fg;
    }
    void badgeTakesItsColourBeforeItsTone()
    {
        QFETCH(QByteArray, json);
        QFETCH(QColor, ink);
        // Must outlive the fromJson() call, which works from a pointer into it.
        const kjson::Value parsed = *kjson::parse(json);
        std::unique_ptr<QWidget> view(
            npv::badge(area::pages::NativePageBadge::fromJson(kjson::object(&parsed))));
        // The returned widget is itself the chip, so it is cast rather than searched for among
        // children.
        auto *chip = qobject_cast<KChipLabel *>(view.get());
        QVERIFY(chip);
        QCOMPARE(chip->objectName(), QStringLiteral("np-badge"));
        QCOMPARE(chip->text(), QStringLiteral("Pendente"));
        QCOMPARE(chip->chipStyle().tone.fg, ink);
        // The background is the ink colour itself at reduced opacity, whichever of colour or tone
        // supplied the ink.
        QColor ground = ink;
        ground.setAlphaF(npv::kBadgeGround);
        QCOMPARE(chip->chipStyle().tone.bg, ground);
        QCOMPARE(chip->sizeHint().height(), npv::kBadgeHeight);
    }

    // The requested number is capped by the window: three columns from 1200, two from 768, one
    // below. The block's own width can lower it further, as 600 gives one column even in a 1300
    // window. A fraction is truncated, 2.9 to 2, and a text or an infinite width falls back to one
    // column.
    void cardColumns_data()
    {
        QTest::addColumn<QByteArray>("columns");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("n");
        QTest::newRow("3 at 1000 in 1300") << QByteArray("3") << 1000.0 << 1300 << 3;
        QTest::newRow("3 at 1000 in 1000") << QByteArray("3") << 1000.0 << 1000 << 2;
        QTest::newRow("3 at 600") << QByteArray("3") << 600.0 << 1300 << 1;
        QTest::newRow("5 in 1200") << QByteArray("5") << 1200.0 << 1200 << 3;
        QTest::newRow("5 in 1199") << QByteArray("5") << 1100.0 << 1199 << 2;
        QTest::newRow("5 in 768") << QByteArray("5") << 760.0 << 768 << 2;
        QTest::newRow("5 in 767") << QByteArray("5") << 760.0 << 767 << 1;
        QTest::newRow("2.9 truncated") << QByteArray("2.9") << 1000.0 << 1300 << 2;
        QTest::newRow("a text") << QByteArray("\"3\"") << 1000.0 << 1300 << 1;
        QTest::newRow("unbounded") << QByteArray("3") << qInf() << 1300 << 1;
    }
    void cardColumns()
    {
        QFETCH(QByteArray, columns);
        QFETCH(double, width);
        QFETCH(int, window);
        QFETCH(int, n);
        const kjson::Value wanted = *kjson::parse(columns);
        QCOMPARE(npv::cardColumns(&wanted, width, window), n);
    }

    // Card A tests a dashed accent, a route and odd meta entries; B an accent that is not a hex
    // colour and a menu action; C a plain accent.
    void cardsLayOutInColumnsWithAccents()
    {
        QList<area::pages::NativePageAction> acted;
        QList<area::pages::NativePageAction> opened;
        NativePageBlockHooks hooks;
        hooks.open = [&](const area::pages::NativePageAction &target) { opened.append(target); };
        hooks.act = [&](const area::pages::NativePageAction &action) { acted.append(action); };
        const kjson::Value three(3);
        QWidget *view = npv::cards(
            records<area::pages::NativePageCard>(items(
                "["
                "{\"title\":\"A\",\"accent\":\"#16A34A\",\"accent_none\":true,\"route\":\"task\","
                "\"meta\":[[\"only\"],[\"Client\",\"Acme\",\"extra\"],\"not a pair\"]},"
                "{\"title\":\"B\",\"accent\":\"green\",\"actions\":[{\"key\":\"archive\","
                "\"label\":\"Archive\"}]},"
                "{\"title\":\"C\",\"accent\":\"#1E5DC8\"}]")),
            &three, hooks);
        layOut(m_env->window.get(), view, 1000, 1300);
        auto *a = view->findChild<KCard *>(QStringLiteral("np-card-0"));
        auto *b = view->findChild<KCard *>(QStringLiteral("np-card-1"));
        auto *c = view->findChild<KCard *>(QStringLiteral("np-card-2"));
        QCOMPARE(a->width(), 325); // (1000 − 24) ÷ 3
        // All three cards share one row here; the narrower window at the end moves C to a second
        // one.
        QCOMPARE(c->y(), a->y());

        auto *dashed = a->findChild<NativePageAccentBar *>();
        QVERIFY(dashed);
        // "accent_none" keeps the given colour but draws the bar dashed.
        QVERIFY(dashed->dashed());
        QCOMPARE(dashed->color(), QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(dashed->height(), int(a->cardRect().height()));
        // "green" is not a hex colour, so B gets no bar at all.
        QVERIFY(!b->findChild<NativePageAccentBar *>());
        QVERIFY(!c->findChild<NativePageAccentBar *>()->dashed());

        const QList<QWidget *> pairs = a->findChildren<QWidget *>(QStringLiteral("np-card-pair"));
        // Of the three meta entries only ["Client","Acme","extra"] makes a pair. The one-element
        // list and the bare text are skipped, and the third element is dropped.
        QCOMPARE(pairs.size(), 1);
        QStringList words;
        for (QLabel *label : pairs[0]->findChildren<QLabel *>())
            words.append(label->text());
        QCOMPARE(words, (QStringList{"Client  ", "Acme"}));

        QVERIFY(a->isTappable());
        a->click();
        QCOMPARE(opened.size(), 1);
        // Having an action does not make a card tappable; B has no route, so clicking it leaves
        // `opened` at one entry.
        QVERIFY(!b->isTappable());
        b->click();
        QCOMPARE(opened.size(), 1);
        auto *menu = b->findChild<QToolButton *>(QStringLiteral("np-card-menu-1"));
        QVERIFY(menu && menu->menu());
        // Triggering the action directly reaches hooks.act without popping up the menu, which
        // would need real mouse events.
        menu->menu()->findChild<QAction *>(QStringLiteral("np_card_action_0"))->trigger();
        QCOMPARE(acted.size(), 1);
        QCOMPARE(acted[0].key, QStringLiteral("archive"));

        // The same block in a narrower window: two per row.
        layOut(m_env->window.get(), view, 1000, 1000);
        // Two columns with one gap of 12: (1000 − 12) ÷ 2 = 494. C then wraps to the left edge.
        QCOMPARE(a->width(), 494);
        QCOMPARE(c->x(), 0);
    }

    // With no items the block is the empty pane itself, so the root widget is cast. The null
    // column count and the unset hooks are accepted here.
    void cardsWithoutItemsShowTheEmptyPane()
    {
        std::unique_ptr<QWidget> view(npv::cards({}, nullptr, {}));
        QVERIFY(qobject_cast<KEmpty *>(view.get()));
        QStringList words;
        for (QLabel *label : view->findChildren<QLabel *>())
            words.append(label->text());
        QVERIFY2(words.contains(QStringLiteral("Nada para mostrar aqui.")),
                 qPrintable(words.join(u'|')));
    }

    // A value made only of spaces counts as blank. Side by side, such a field is left out;
    // stacked, it keeps its place and its label.
    void fieldsSideBySideOrStacked()
    {
        const QList<area::pages::NativePageField> list =
            area::pages::NativePageBlock::fromJson(
                answerOf("{\"type\":\"fields\",\"items\":[{\"label\":\"Name\",\"value\":\"Ana\"},"
                         "{\"label\":\"Phone\",\"value\":\"   \"}]}"))
                .fields;
        std::unique_ptr<QWidget> side(npv::fields(list, false));
        QVERIFY(side->findChild<KInfoRow *>(QStringLiteral("np-field-0")));
        QVERIFY(!side->findChild<QWidget *>(QStringLiteral("np-field-1")));
        std::unique_ptr<QWidget> stacked(npv::fields(list, true));
        auto *phone = stacked->findChild<QWidget *>(QStringLiteral("np-field-1"));
        QVERIFY(phone);
        QCOMPARE(phone->findChildren<QLabel *>().first()->text(), QStringLiteral("Phone"));
        auto *value = stacked->findChild<QLabel *>(QStringLiteral("np-field-value"));
        QVERIFY(value->textInteractionFlags() & Qt::TextSelectableByMouse);
        // Plain text keeps markup in a server value from being rendered; it shows as typed.
        QCOMPARE(value->textFormat(), Qt::PlainText);
    }

    void identityQrSizesAndReadsBack()
    {
        // These results fit the width less 16, held between 1 and 176: 100 gives 84, 400 reaches
        // the upper bound, and 10 would go negative but gives 1.
        QCOMPARE(npv::qrSide(100), 84);
        QCOMPARE(npv::qrSide(400), 176);
        QCOMPARE(npv::qrSide(10), 1);
        // The second payload has non-ASCII letters, so it reads back correctly only if the text
        // survives encoding and decoding as UTF-8.
        for (const QString &payload : {QStringLiteral("EMP-0042"), QStringLiteral("Ação-42")}) {
            kjson::Object block;
            // Padded with spaces on both sides, while the decoded text is compared with the bare
            // payload, so the block has to trim it before encoding.
            block["payload"] = kjson::jstr(QStringLiteral("  ") + payload + QStringLiteral(" "));
            block["manual_code"] = "X";
            QWidget *view = npv::identityQr(3, area::pages::NativePageIdentity::fromJson(block));
            layOut(m_env->window.get(), view, 400, 1300);
            auto *code = view->findChild<NativePageQr *>(QStringLiteral("np_identity_qr_3"));
            QVERIFY(code);
            QCOMPARE(code->codeSide(), 176);
            // The code is read from the rendered widget, so its drawing and scaling are tested
            // along with the encoding.
            const auto [text, level] = decode(code->grab().toImage());
            QCOMPARE(text, payload);
            QCOMPARE(level, QStringLiteral("L"));
            // Takes this view out of the shared window before the next payload's view goes in. If
            // a check above fails and returns early, the window still owns the view and deletes
            // it.
            delete view;
        }
    }

    // Two ways to end up without a code: a payload that trims to nothing, and 5000 characters,
    // more than the largest QR code can hold.
    void identityQrWithoutACodeShowsTheEmptyText_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("spaces") << QStringLiteral("   ");
        QTest::newRow("too long") << QStringLiteral("x").repeated(5000);
    }
    void identityQrWithoutACodeShowsTheEmptyText()
    {
        QFETCH(QString, payload);
        kjson::Object block;
        block["payload"] = kjson::jstr(payload);
        block["empty_text"] = "No code";
        block["manual_label"] = "Type";
        block["manual_code"] = "EMP-1";
        std::unique_ptr<QWidget> view(
            npv::identityQr(0, area::pages::NativePageIdentity::fromJson(block)));
        QVERIFY(!view->findChild<NativePageQr *>());
        QStringList words;
        for (QLabel *label : view->findChildren<QLabel *>())
            words.append(label->text());
        // The exact list also fixes the order: the empty text stands where the code would be, and
        // the manual label and code still follow, so a person can type the code in.
        QCOMPARE(words, (QStringList{"No code", "Type", "EMP-1"}));
    }
};

// Widgets need the QApplication this macro creates. The moc file is included after it because the
// Q_OBJECT class is declared in a .cpp file, and its generated code needs the full class
// definition.
QTEST_MAIN(TestNativePageBlockViews)
#include "tst_native_page_block_views.moc"
