/*
 * Builds asset cards from JSON, puts them in a window and compares what the cards and the sheet
 * they open show with fixed texts. Widgets are found by object name, so those names are part of
 * what the tests hold fixed. show() creates and places the cards, and sheet() then looks for the
 * sheet that a click on a row opens. A function ending in _data supplies the rows that the test of
 * the same name fetches column by column.
 */
#include "screen_test_env.h"

#include "screens/stock/stock_asset_cards.h"
#include "ui/image/image.h"
#include "ui/kit/kit_label.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Gives one asset per array entry, in the order of the JSON. The parse result is used unchecked,
// so the input has to be a valid array of objects; "[]" gives an empty list.
QList<DadiStockAsset> assetsOf(const QByteArray &json)
{
    QList<DadiStockAsset> out;
    // Kept in a named local so that the parsed tree lives through the loop; a temporary inside the
    // range expression could be gone before the first pass.
    const kjson::Value parsed = kjson::parse(json).value();
    for (const kjson::Value &entry : parsed.as_array())
        out.append(DadiStockAsset::fromJson(entry.as_object()));
    return out;
}

/// A lathe with every value (padded with spaces) and a bench with a name only.
const QByteArray kAssets =
    R"([{"id":7,"name":"  Torno CNC Romi  ","photo_url":" /uploads/stock/drill.jpg ",)"
    R"("code":" PAT-0007 ","category":"Máquinas","location":"Galpão A","status_label":"Em uso",)"
    R"("quantity":1},)"
    R"({"id":8,"name":"Bancada de montagem","code":"   ","quantity":null}])";

// A missing label gives "(none)" and not an empty text, so a comparison can tell an absent label
// from a blank one. The search goes through all levels below root and takes the first match, so
// root has to be a single row where rows share label names.
QString labelText(QWidget *root, const char *name)
{
    auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("(none)");
}

} // namespace

class TstStockAssets : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    StockAssetCards *show(const QByteArray &assets, const QString &lang)
    {
        auto *cards = new StockAssetCards(assetsOf(assets), lang);
        m_env->place(cards);
        return cards;
    }
    // Searches from the window and not from the cards. Null means that no sheet exists, which
    // detailSheet() takes as the sign that it has closed.
    [[nodiscard]] QWidget *sheet() const
    {
        return m_env->window->findChild<QWidget *>("estock-asset-sheet");
    }

private Q_SLOTS:
    // QtTest calls this before each test function and each data row, so no sheet or card is
    // carried over from one row to the next.
    void init() { m_env = std::make_unique<KScreenTestEnv>(); }
    void cleanup() { m_env.reset(); }

    void noAssetsInTheViewsLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("en") << "en" << QStringLiteral("No assets found at this location.");
        QTest::newRow("jp") << "jp" << QStringLiteral("この場所に資産はありません。");
        QTest::newRow("pt") << "pt" << QStringLiteral("Nenhum patrimônio encontrado neste local.");
        // This code and the unknown one below expect the full English sentence, so neither may end
        // in an empty text.
        QTest::newRow("tl: English") << "tl" << QStringLiteral("No assets found at this location.");
        QTest::newRow("unknown code: English")
            << "xx" << QStringLiteral("No assets found at this location.");
    }
    void noAssetsInTheViewsLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, sentence);
        StockAssetCards *cards = show("[]", lang);
        QWidget *empty = cards->findChild<QWidget *>("estock-assets-empty");
        QVERIFY(empty && empty->isVisible());
        // The notice and the list exclude each other; rowsShowTrimmedValues() checks the opposite
        // case.
        QVERIFY(!cards->findChild<QWidget *>("estock-assets-list"));
        QVERIFY(empty->findChild<KIconView *>("estock-asset-icon"));
        QCOMPARE(labelText(empty, "estock-assets-empty-text"), sentence);
    }

    void rowsShowTrimmedValues()
    {
        StockAssetCards *cards = show(kAssets, "pt");
        QWidget *list = cards->findChild<QWidget *>("estock-assets-list");
        QVERIFY(list && list->isVisible());
        QVERIFY(!cards->findChild<QWidget *>("estock-assets-empty"));

        QWidget *lathe = list->findChild<QWidget *>("estock-asset-7");
        QWidget *bench = list->findChild<QWidget *>("estock-asset-8");
        QVERIFY(lathe && bench);
        QVERIFY(lathe->y() < bench->y());
        // One divider between two rows, starting at the text column.
        const QList<QWidget *> dividers = list->findChildren<QWidget *>("estock-asset-divider");
        QCOMPARE(dividers.size(), 1);
        // Both positions are mapped into the list because x() counts from a widget's direct
        // parent, which need not be the same for the two.
        QCOMPARE(dividers.first()->mapTo(list, QPoint(0, 0)).x(),
                 lathe->findChild<QLabel *>("estock-asset-name")->mapTo(list, QPoint(0, 0)).x());

        QCOMPARE(labelText(lathe, "estock-asset-name"), QStringLiteral("Torno CNC Romi"));
        // Each part is trimmed before joining: " PAT-0007 " in the JSON appears as "PAT-0007" next
        // to the separator.
        QCOMPARE(labelText(lathe, "estock-asset-meta"),
                 QStringLiteral("PAT-0007 · Máquinas · Galpão A"));
        QCOMPARE(labelText(lathe, "estock-asset-status"), QStringLiteral("Em uso"));
        QVERIFY(lathe->findChild<KImage *>("estock-asset-photo"));
        // With plain text, a name containing angle brackets is shown as typed and not read as
        // markup.
        QCOMPARE(lathe->findChild<QLabel *>("estock-asset-name")->textFormat(), Qt::PlainText);

        // Without a picture: the machine icon; without code, category and location: no line.
        QVERIFY(!bench->findChild<KImage *>());
        QVERIFY(bench->findChild<QWidget *>("estock-asset-icon"));
        // The code is three blanks and the other two fields are absent, so all three count as
        // empty and no stray separator may remain.
        QCOMPARE(labelText(bench, "estock-asset-meta"), QString());
        // isHidden() tells whether this label itself is hidden, while isVisible() is also false
        // when only a parent is. The status label differs: it must not exist at all.
        QVERIFY(bench->findChild<QLabel *>("estock-asset-meta")->isHidden());
        QVERIFY(!bench->findChild<QLabel *>("estock-asset-status"));
    }

    void detailSheet_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("lang");
        // The order has to match the list gathered in detailSheet(): title, code, category,
        // location, status, quantity.
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("closeText");
        QTest::newRow("every value")
            << "estock-asset-7"
            << "en"
            << QStringList{"Torno CNC Romi", "PAT-0007", "Máquinas", "Galpão A", "Em uso", "1"}
            << "Close";
        // Blank, absent and null values all end as the same dash; a null quantity must not turn
        // into 0.
        QTest::newRow("empty values")
            << "estock-asset-8"
            << "jp" << QStringList{"Bancada de montagem", "—", "—", "—", "—", "—"}
            << QStringLiteral("閉じる");
    }
    void detailSheet()
    {
        QFETCH(QString, row);
        QFETCH(QString, lang);
        QFETCH(QStringList, values);
        QFETCH(QString, closeText);
        StockAssetCards *cards = show(kAssets, lang);
        QTest::mouseClick(cards->findChild<QWidget *>(row), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return sheet() && sheet()->isVisible(); }));
        QWidget *open = sheet();
        const QStringList shown{labelText(open, "estock-asset-title"),
                                labelText(open, "estock-asset-value-code"),
                                labelText(open, "estock-asset-value-category"),
                                labelText(open, "estock-asset-value-location"),
                                labelText(open, "estock-asset-value-status"),
                                labelText(open, "estock-asset-value-quantity")};
        QCOMPARE(shown, values);
        auto *code = open->findChild<QLabel *>("estock-asset-value-code");
        QVERIFY(code->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(code->textFormat(), Qt::PlainText);
        const auto options = KOverlayHost::optionsOf(open);
        QVERIFY(options && options->dragHandle);
        QCOMPARE(options->maxHeightFactor, 0.82);

        auto *close = open->findChild<QPushButton *>("estock-asset-close");
        QCOMPARE(close->text(), closeText);
        QTest::mouseClick(close, Qt::LeftButton);
        // Waiting until the sheet is gone matters for the second half: a sheet still closing could
        // satisfy the next wait before the new one is there.
        QVERIFY(kWaitFor([&] { return !sheet(); }));

        // Back closes it too.
        QTest::mouseClick(cards->findChild<QWidget *>(row), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return sheet() && sheet()->isVisible(); }));
        QVERIFY(m_env->overlays()->dismissTop());
        QVERIFY(kWaitFor([&] { return !sheet(); }));
    }
};

QTEST_MAIN(TstStockAssets)
#include "tst_stock_assets.moc"
