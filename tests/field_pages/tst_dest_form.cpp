/*
 * Drives the destination form inside a real window and checks what it reports to its owner. A test
 * builds a JSON record, hands it to form(), acts on controls found by object name, and reads the
 * newest value the callback stored. The form reports its starting value without an action, so the
 * list already holds an entry when form() returns. A change can replace controls, so a pointer
 * taken before an action is looked up again before it is used further.
 */
#include "screen_test_env.h"

#include "screens/field_pages/dest_form.h"
#include "ui/kit/tappable.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace area::field_pages;

namespace {

// The text has to be valid JSON with an object at its root, since the parse result is dereferenced
// directly.
kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

/// A destination record of part 57 with `defaults` and `more` members.
kjson::Object record(const QByteArray &defaults, const QByteArray &more = "{}")
{
    // Zone 3 alone names the asset use, which is why the asset kind lists a single option. Stock
    // item 7 has neither location nor zone and item 8 has both, so the pair covers an item without
    // a place and one that brings its zone.
    kjson::Object out = obj(R"({"id":57,"name":"Bolts","quantity":"3 cx",
        "labels":{"receipt_destination_stock":"Stock","receipt_destination_asset":"Asset",
                  "receipt_destination_direct":"Direct","receipt_destination_choose":"Choose",
                  "receipt_destination_other":"Other place","receipt_destination_location":"Place",
                  "receipt_destination_no_match":"No match","receipt_destination_new":"New item",
                  "receipt_destination_case_no_location":"Goes to the case"},
        "types":{"fastener":"Fastener","sheet":"Sheet"},
        "zones":[{"id":3,"label":"Shelf 3","uses":["stock","asset"]},
                 {"id":4,"label":"Rack A-1","uses":["stock","direct"]},
                 {"id":5,"label":"Back rack","uses":["stock"]},
                 {"id":6,"label":"Gate","uses":["direct"]}],
        "stock":[{"id":7,"name":"Bolts","location":"","zone_id":0,"stock_type":"fastener"},
                 {"id":8,"name":"Nuts","location":"B-2","zone_id":5,"stock_type":"sheet"}]})");
    out["defaults"] = obj(defaults);
    // Written last, so an entry of `more` replaces one of the same name, `defaults` included. The
    // temporary object lives for the whole loop because the range is bound to it directly.
    for (const auto &entry : obj(more))
        out[entry.key()] = entry.value();
    return out;
}

} // namespace

/// The destination form: the kind fixed by the server, a case delivery, what each kind needs,
/// a stock item that brings its zone, the zone search and the other place, the stock item
/// options, the columns, and the values reported.
class TstDestForm : public QObject {
    Q_OBJECT
private:
    // Built anew before each test function and released after it, so window state does not carry
    // over.
    std::unique_ptr<KScreenTestEnv> m_env;
    // What the form reported, oldest first.
    QList<DestValue> m_values;

    DestForm *form(kjson::Object data, int width = 700)
    {
        m_values.clear();
        // Reports are appended, not overwritten, so a test can check how often the form spoke as
        // well as what it said last.
        auto *made = new DestForm(DestFormState(std::move(data)),
                                  [this](const DestValue &value) { m_values.append(value); });
        m_env->place(made);
        // The width is fixed before adjustSize() so that the height follows the layout at that
        // width. Draining the events then settles the layout before a test reads positions or
        // visibility.
        made->setFixedWidth(width);
        made->adjustSize();
        kDrainEvents();
        return made;
    }
    /// The control `name` as the form shows it now (the ones it replaced are gone first).
    template <typename T>
    static T *child(QWidget *root, const char *name)
    {
        kDrainEvents();
        // Gives null when no child has both that name and that type; tests rely on this to show
        // that a control was not built.
        return root->findChild<T *>(QString::fromLatin1(name));
    }
    /// Taps the listed zone option `label`.
    static void tapOption(DestForm *form, const QString &label)
    {
        kDrainEvents();
        for (KTappable *option :
             form->findChildren<KTappable *>(QStringLiteral("dest-zone-option"))) {
            // Options are told apart by their accessible name, and hidden ones are skipped because
            // a tap has to land on one that shows.
            if (option->accessibleName() == label && option->isVisible()) {
                QTest::mouseClick(option, Qt::LeftButton);
                // Leaves at once, as the tap can close the list and the remaining pointers may no
                // longer be good to read.
                return;
            }
        }
        // QFAIL records the failure and by default returns from this helper alone, so the calling
        // test goes on to its next check.
        QFAIL(qPrintable(QStringLiteral("no option ") + label));
    }

private slots:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860)); }
    void cleanup() { m_env.reset(); }

    void mandatoryKind()
    {
        DestForm *made = form(record(R"({"kind":"asset","zone_id":3,
            "classification":{"mandatory":true,"reason":"A power tool is an asset."}})"));
        auto *kind = child<QComboBox>(made, "dest-57-kind");
        // A mandatory classification locks the kind box, which still shows the default kind's
        // label. The record is complete from the start because zone 3 is given.
        QVERIFY(!kind->isEnabled());
        QCOMPARE(kind->currentText(), QStringLiteral("Asset"));
        QCOMPARE(child<QLabel>(made, "dest-57-reason")->text(),
                 QStringLiteral("A power tool is an asset."));
        QCOMPARE(m_values.size(), 1);
        QVERIFY(m_values.last().complete);
        QCOMPARE(child<QLabel>(made, "dest-57-title")->text(), QStringLiteral("Bolts · 3 cx"));
        QVERIFY(kUnnamedControls(made).isEmpty());
    }

    void caseDelivery()
    {
        // A `case_id` takes the place of the zone choice, so the delivery is complete even with
        // zone 0.
        DestForm *made = form(record(R"({"kind":"direct","zone_id":0,"location":"Gate 3"})",
                                     R"({"destination_info":{"case_id":12}})"));
        QCOMPARE(child<QLabel>(made, "dest-57-case-note")->text(),
                 QStringLiteral("Goes to the case"));
        // The picker is absent, while the location field on the next line exists and is merely
        // hidden.
        QVERIFY(!child<QWidget>(made, "dest-57-zone"));
        QVERIFY(!child<QWidget>(made, "dest-57-location")->isVisible());
        QCOMPARE(m_values.size(), 1);
        QVERIFY(m_values.last().complete);
    }

    void whatEachKindNeeds()
    {
        // Walks through three kinds: direct is complete with zone 0, an asset lacks a zone, and
        // stock with a zone still lacks its type.
        DestForm *made = form(record(R"({"kind":"direct","zone_id":0})"));
        QVERIFY(m_values.last().complete);
        auto *kind = child<QComboBox>(made, "dest-57-kind");
        kind->setCurrentIndex(1);
        // setCurrentIndex() does not send activated(), which Qt keeps for a user's choice, so the
        // signal is emitted by hand.
        emit kind->activated(1);
        QCOMPARE(m_values.last().kind, QStringLiteral("asset"));
        QVERIFY(!m_values.last().complete);
        QTest::mouseClick(child<QWidget>(made, "dest-57-zone"), Qt::LeftButton);
        QVERIFY(made->zoneListOpen());
        QCOMPARE(made->listedZones(), (QStringList{"Shelf 3"}));
        tapOption(made, QStringLiteral("Shelf 3"));
        QVERIFY(!made->zoneListOpen());
        QCOMPARE(m_values.last().zoneId, qint64(3));
        QVERIFY(m_values.last().complete);

        kind = child<QComboBox>(made, "dest-57-kind");
        // The box is still on row 1 here, so the report of `stock` shows that the form takes the
        // kind from the signal's argument.
        emit kind->activated(0);
        QCOMPARE(m_values.last().kind, QStringLiteral("stock"));
        // Zone 3 serves both kinds and stays chosen across the change; the part now missing is the
        // stock type.
        QCOMPARE(m_values.last().zoneId, qint64(3));
        QVERIFY(!m_values.last().complete);
        auto *type = child<QComboBox>(made, "dest-57-stock-type");
        // Row 0 is the prompt, so the types start at row 1.
        QCOMPARE(type->itemText(0), QStringLiteral("Choose"));
        QCOMPARE(type->itemText(1), QStringLiteral("Fastener"));
        emit type->activated(1);
        QCOMPARE(m_values.last().stockType, QStringLiteral("fastener"));
        QVERIFY(m_values.last().complete);
        QVERIFY(kUnnamedControls(made).isEmpty());
    }

    void aStockItemBringsItsZone()
    {
        // `odd` is not among the record's types: the box falls back to the prompt row, yet the
        // reported value keeps the text as it came.
        DestForm *made = form(record(R"({"kind":"stock","zone_id":3,"stock_type":"odd"})"));
        auto *type = child<QComboBox>(made, "dest-57-stock-type");
        QCOMPARE(type->currentIndex(), 0);
        QCOMPARE(m_values.last().stockType, QStringLiteral("odd"));
        auto *item = child<QComboBox>(made, "dest-57-stock-item");
        QCOMPARE(item->itemText(0), QStringLiteral("New item"));
        QCOMPARE(item->itemText(1), QStringLiteral("#7 · Bolts · —"));
        QCOMPARE(item->itemText(2), QStringLiteral("#8 · Nuts · B-2"));
        // Row 0 stands for a new item, so row 2 is item 8. Choosing it changes the zone from 3 to
        // 5, the type from `odd` to `sheet` and the location to `B-2`.
        emit item->activated(2);
        const DestValue value = m_values.last();
        QCOMPARE(value.stockItemId, qint64(8));
        QCOMPARE(value.zoneId, qint64(5));
        QCOMPARE(value.stockType, QStringLiteral("sheet"));
        QCOMPARE(made->state().locationText(), QStringLiteral("B-2"));
        QVERIFY(value.complete);
        auto *picker = child<QWidget>(made, "dest-57-zone");
        QVERIFY(!picker->isEnabled());
        // A linked item locks its zone, so a click on the disabled picker has to leave the list
        // shut.
        QTest::mouseClick(picker, Qt::LeftButton);
        QVERIFY(!made->zoneListOpen());
        QCOMPARE(child<QComboBox>(made, "dest-57-stock-type")->currentText(),
                 QStringLiteral("Sheet"));
        // Choosing another type keeps the linked item's.
        emit child<QComboBox>(made, "dest-57-stock-type")->activated(1);
        // Row 1 is Fastener, but item 8 is a sheet and its type wins.
        QCOMPARE(m_values.last().stockType, QStringLiteral("sheet"));
    }

    void zoneSearchAndTheOtherPlace()
    {
        DestForm *made = form(record(R"({"kind":"direct","zone_id":0})"));
        QTest::mouseClick(child<QWidget>(made, "dest-57-zone"), Qt::LeftButton);
        // Counted after the list opened, so the comparison below shows that searching by itself
        // reports nothing.
        const int reported = m_values.size();
        // The search is trimmed and ignores case, so ` RACK ` finds both racks. The other place is
        // listed after them although its label does not match. Back rack appears though its uses
        // name stock alone, so the direct kind does not narrow this list by use.
        made->setSearch(QStringLiteral(" RACK "));
        QCOMPARE(made->listedZones(), (QStringList{"Rack A-1", "Back rack", "Other place"}));
        made->setSearch(QStringLiteral("zzz"));
        QCOMPARE(made->listedZones(), (QStringList{"Other place"}));
        // The note is about zones, so it shows even while the other place is still offered.
        QVERIFY(child<QLabel>(made, "dest-57-no-match")->isVisible());
        QCOMPARE(m_values.size(), reported);
        tapOption(made, QStringLiteral("Other place"));
        QVERIFY(m_values.last().complete);
        QCOMPARE(m_values.last().zoneId, qint64(0));
        auto *location = child<QLineEdit>(made, "dest-57-location");
        QVERIFY(location->isVisible());
        QCOMPARE(location->maxLength(), 150);
        QTest::keyClicks(location, QStringLiteral(" Gate 9 "));
        QCOMPARE(m_values.last().location, QStringLiteral("Gate 9"));
        // The same widget has to come back: rebuilding the field while someone types would lose
        // the focus and the cursor.
        QCOMPARE(child<QLineEdit>(made, "dest-57-location"), location);
        QVERIFY(kUnnamedControls(made).isEmpty());
    }

    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The two widths sit on either side of the point where the second column starts.
        QTest::newRow("519") << 519 << 1;
        QTest::newRow("520") << 520 << 2;
    }
    void columns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(DestForm::columnsFor(width), columns);
        // The card's inner width is the form's less its padding (12) and line (1) on each side.
        DestForm *made = form(record(R"({"kind":"stock","zone_id":3})"), width + 26);
        // The measured widget is two levels above the kind box, so a change in nesting would move
        // the measurement. With 520 the form is 546 wide, and 546 - 2 * (12 + 1) gives 520 again.
        const int inner = made->findChild<QWidget *>(QStringLiteral("dest-57-kind-box"))
                              ->parentWidget()
                              ->parentWidget()
                              ->width();
        QCOMPARE(inner, width);
        QCOMPARE(made->columns(), columns);
        auto *kind = child<QWidget>(made, "dest-57-kind-box");
        auto *place = child<QWidget>(made, "dest-57-zone");
        // Both positions are mapped to the form because the controls may have different parents.
        // An equal y means they stand side by side, which must hold exactly when there are two
        // columns.
        QCOMPARE(kind->mapTo(made, QPoint()).y() == place->mapTo(made, QPoint()).y(),
                 made->columns() == 2);
    }
};

// The Q_OBJECT class is declared in this source file, so its meta-object code has to be included
// after it.
QTEST_MAIN(TstDestForm)
#include "tst_dest_form.moc"
