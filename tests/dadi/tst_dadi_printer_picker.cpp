/*
 * Runs the printer picker in a test window against a local HTTP server whose printer list the
 * tests control. The GET handler serves `m_rows` as it stands at the time of the request, so a
 * test changes the registry by editing `m_rows` and refreshing, while the POST handler answers a
 * save by echoing the submitted form as JSON. `init` sets up the window, the server and both
 * handlers anew before each test, and `makePicker` wires the picker's `onChange` into `m_changes`.
 * Tests reach tiles and labels by object name and shown title, so renaming either in the picker
 * breaks the lookups here.
 */
#include "screen_test_env.h"

#include "core/prefs.h"
#include "dadi/dadi_printer_picker.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString kPickerPrinters = QStringLiteral("/api/mobile/v1/printers.php");

// Rows the tests count on: 5 is a stopped label printer with its own status text, 4 is the office
// printer that tiles show by its model, 3 carries the uuid that the remembered key `uuid:abc`
// points to, and 6 has no live state. Titles, order and addresses are asserted literally below, so
// a changed row needs its expectations changed too.
const QByteArray kPickerRows = R"({"ok":true,"printers":[
 {"id":5,"name":"Almox","place":"","roll_mm":62,"model":"QL-820NWB","uuid":"","kind":"label",
  "status":"stopped","status_text":"Tampa aberta","connection":"network","ip":"192.168.0.32"},
 {"id":4,"name":"","place":"Escritório","roll_mm":null,"model":"LaserJet M404","uuid":"",
  "kind":"office","status":"idle","status_text":"","connection":"network","ip":"192.168.0.40"},
 {"id":3,"name":"Corte — LP-62N","place":"Box 2","roll_mm":62,"model":"LP-62N","uuid":"abc",
  "kind":"label","status":"idle","status_text":"","connection":"network","ip":"192.168.0.31"},
 {"id":6,"name":"Expedição","place":"Doca","roll_mm":null,"model":"LP-62N","uuid":"",
  "kind":"label","status":"","status_text":"","connection":"network","ip":"192.168.0.33"}]})";

// Finds a tile by its shown title, or returns nullptr. `isHidden` is true for a tile that was
// itself hidden, not for one whose parent is closed, so tiles in the collapsed list of other
// printers are still found; tests use `isVisible` when they need to know what is on screen.
QWidget *pickerTile(QWidget *picker, const QString &title)
{
    for (QWidget *tile : picker->findChildren<QWidget *>(QStringLiteral("dadi-printer-tile"))) {
        auto *label = tile->findChild<QLabel *>(QStringLiteral("dadi-printer-title"));
        if (label && label->text() == title && !tile->isHidden())
            return tile;
    }
    return nullptr;
}

// Gives an empty string when the tile is missing, the label is missing, or the label is hidden
// within its tile. Comparing with a non-empty text therefore also checks that the label is shown.
// Visibility is taken relative to the tile, so a collapsed parent does not matter.
QString pickerTileText(QWidget *picker, const QString &title, const char *name)
{
    QWidget *tile = pickerTile(picker, title);
    auto *label = tile ? tile->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
    return label && label->isVisibleTo(tile) ? label->text() : QString();
}

// Reduces printers to their titles so that a failed QCOMPARE prints readable lists.
QStringList pickerTitles(const QList<DadiPrinter> &printers)
{
    QStringList titles;
    for (const DadiPrinter &printer : printers)
        titles << printer.title();
    return titles;
}

} // namespace

/// The printer picker against a loopback registry: the preselection (last used, kept by key over
/// refreshes, the next one when the chosen printer goes, none for an empty pool), the tiles'
/// lines and state chips, the other printers apart, choosing, and the naming dialog.
class TestDadiPrinterPicker : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Body of the next GET answer. The handler reads it through `this`, so an edit takes effect at
    // the following refresh without registering the handler again.
    QByteArray m_rows = kPickerRows;
    // One entry per `onChange` call, in order; an entry without a value means that the picker
    // reported having no selection.
    QList<std::optional<DadiPrinter>> m_changes;

    DadiPrinterPicker *makePicker(bool labelsOnly = true)
    {
        DadiPrinterPicker::Options options;
        options.labelsOnly = labelsOnly;
        options.onChange = [this](std::optional<DadiPrinter> printer) {
            m_changes.append(printer);
        };
        auto *picker = new DadiPrinterPicker(std::move(options));
        m_env->place(picker);
        return picker;
    }
    // The picker starts its first load by itself, and this waits for that load to end. Tiles, pool
    // and selection are not asserted before it.
    void waitLoaded(DadiPrinterPicker *picker)
    {
        QVERIFY(kWaitFor([&] { return picker->refreshes() >= 1; }));
    }
    // Loading and saving share one path, so the GETs must be filtered out before saves can be
    // counted.
    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> found;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPickerPrinters))
            if (r.method == "POST")
                found.append(r);
        return found;
    }

private Q_SLOTS:
    void init()
    {
        m_rows = kPickerRows;
        m_changes.clear();
        m_env = std::make_unique<KScreenTestEnv>(QSize(520, 900));
        m_env->server->on("GET", kPickerPrinters,
                          [this](const KLocalHttpRequest &) { return KScript::json(200, m_rows); });
        m_env->server->on("POST", kPickerPrinters, [](const KLocalHttpRequest &request) {
            // Form encoding writes a space as `+`, which QUrlQuery leaves alone, so it is turned
            // back first: `Corte+2` becomes `Corte 2`. A real plus sign arrives as `%2B` and is
            // not touched by the replacement.
            const QUrlQuery form(QString::fromUtf8(QByteArray(request.body).replace('+', ' ')));
            // The four values go in through one `arg` call, which substitutes in a single pass, so
            // a `%1` typed into a name is not expanded again. `id` and `roll_mm` stand unquoted in
            // the JSON; a roll left empty must become `null`, or the reply would not parse.
            return KScript::json(
                200, QStringLiteral(
                         R"({"ok":true,"printer":{"id":%1,"name":"%2","place":"%3","roll_mm":%4}})")
                         .arg(form.queryItemValue(QStringLiteral("id")),
                              form.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded),
                              form.queryItemValue(QStringLiteral("place"), QUrl::FullyDecoded),
                              form.queryItemValue(QStringLiteral("roll_mm")).isEmpty()
                                  ? QStringLiteral("null")
                                  : form.queryItemValue(QStringLiteral("roll_mm")))
                         .toUtf8());
        });
    }
    void cleanup() { m_env.reset(); }

    void lastUsedPreselectedAndTilesShown()
    {
        // Stored before the picker is built, so that its first load already finds the remembered
        // key. It names row 3, which is second in the pool; picking it shows that the remembered
        // key beats the first place.
        KPrefs::instance().setString(QStringLiteral("dadi_printer_last"),
                                     QStringLiteral("uuid:abc"));
        DadiPrinterPicker *picker = makePicker();
        waitLoaded(picker);
        // With `labelsOnly` the office printer stays out of the pool, though the picker still
        // lists it among the others.
        QCOMPARE(pickerTitles(picker->pool()),
                 (QStringList{"Almox", "Corte — LP-62N", "Expedição"}));
        QVERIFY(picker->selection());
        QCOMPARE(picker->selection()->title(), QStringLiteral("Corte — LP-62N"));
        QVERIFY(!m_changes.isEmpty());
        QCOMPARE(m_changes.constLast()->registryId, 3);

        QCOMPARE(pickerTileText(picker, "Corte — LP-62N", "dadi-printer-where"),
                 QStringLiteral("Box 2 · 192.168.0.31 · LP-62N · 62 mm · Last used"));
        QCOMPARE(pickerTileText(picker, "Corte — LP-62N", "dadi-printer-chip"),
                 QStringLiteral("Ready"));
        QCOMPARE(pickerTileText(picker, "Almox", "dadi-printer-status"),
                 QStringLiteral("Tampa aberta"));
        QCOMPARE(pickerTileText(picker, "Almox", "dadi-printer-chip"), QStringLiteral("Error"));
        // The colour is read from the palette, so the picker has to set it there; a style sheet
        // colour would not necessarily show up in this check.
        auto *status =
            pickerTile(picker, "Almox")->findChild<QLabel *>(QStringLiteral("dadi-printer-status"));
        QCOMPARE(status->palette().color(QPalette::WindowText), QColor(0xB9, 0x1C, 0x1C));
        // A registry printer without a state that the device did not find.
        QCOMPARE(pickerTileText(picker, "Expedição", "dadi-printer-chip"),
                 QStringLiteral("Registered (not found now)"));
        QVERIFY(pickerTile(picker, "Corte — LP-62N")->property("selected").toBool());

        // The office printer is listed apart, dimmed, and only after opening the list.
        auto *others = picker->findChild<QToolButton *>(QStringLiteral("dadi-printer-others"));
        QCOMPARE(others->text(), QStringLiteral("Other printers (1)"));
        QVERIFY(!pickerTile(picker, "LaserJet M404")->isVisible());
        others->click();
        QWidget *office = pickerTile(picker, "LaserJet M404");
        QVERIFY(office->isVisible());
        auto *dim = qobject_cast<QGraphicsOpacityEffect *>(office->graphicsEffect());
        QVERIFY(dim);
        QCOMPARE(dim->opacity(), 0.6);
        // Count taken before the click: clicking an office tile must neither move the selection
        // nor call `onChange`, not even with the same printer.
        const qsizetype changes = m_changes.size();
        QTest::mouseClick(office, Qt::LeftButton);
        QCOMPARE(picker->selection()->title(), QStringLiteral("Corte — LP-62N"));
        QCOMPARE(m_changes.size(), changes);
    }

    void choosingAndDisabled()
    {
        DadiPrinterPicker *picker = makePicker();
        waitLoaded(picker);
        // Nothing remembered: the first of the pool.
        QVERIFY(picker->selection());
        QCOMPARE(picker->selection()->title(), QStringLiteral("Almox"));
        // The count spans both clicks below. Ending at `changes + 1` proves that the click made
        // while choosing was disabled was dropped, not kept and applied after enabling.
        const qsizetype changes = m_changes.size();
        picker->setChoiceEnabled(false);
        QTest::mouseClick(pickerTile(picker, "Expedição"), Qt::LeftButton);
        QCOMPARE(picker->selection()->title(), QStringLiteral("Almox"));
        QVERIFY(
            !picker->findChild<QToolButton *>(QStringLiteral("dadi-printer-refresh"))->isEnabled());
        picker->setChoiceEnabled(true);
        QTest::mouseClick(pickerTile(picker, "Expedição"), Qt::LeftButton);
        QVERIFY(
            kWaitFor([&] { return picker->selection()->title() == QStringLiteral("Expedição"); }));
        QCOMPARE(m_changes.size(), changes + 1);
        QCOMPARE(m_changes.constLast()->title(), QStringLiteral("Expedição"));
    }

    void refreshKeepsChoiceByKey()
    {
        KPrefs::instance().setString(QStringLiteral("dadi_printer_last"),
                                     QStringLiteral("uuid:abc"));
        DadiPrinterPicker *picker = makePicker();
        waitLoaded(picker);
        QTest::mouseClick(pickerTile(picker, "Expedição"), Qt::LeftButton);
        QVERIFY(
            kWaitFor([&] { return picker->selection()->title() == QStringLiteral("Expedição"); }));
        // Drops the entries from loading and clicking, so the sizes below count refreshes alone:
        // 1, 2, then 3.
        m_changes.clear();

        kAwait(picker->refresh());
        // A refresh reports the selection once even if the same printer stays chosen, so callers
        // get its fresh data.
        QCOMPARE(m_changes.size(), 1);
        QCOMPARE(m_changes[0]->title(), QStringLiteral("Expedição"));

        // The chosen printer left the registry: the last one used takes its place.
        m_rows.replace("\"Expedição\"", "\"Doca velha\"").replace("192.168.0.33", "192.168.0.99");
        // Row 6 keeps its id but has a new name and address, and that counts as a different
        // printer. The choice falls to row 3 and not to the first of the pool, so the click on
        // another tile did not overwrite the remembered printer.
        kAwait(picker->refresh());
        QCOMPARE(m_changes.size(), 2);
        QCOMPARE(m_changes[1]->title(), QStringLiteral("Corte — LP-62N"));

        // No label printer left.
        m_rows = R"({"ok":true,"printers":[]})";
        // With an empty pool the callback still fires, this time without a value, so the caller
        // can drop its old printer.
        kAwait(picker->refresh());
        QCOMPARE(m_changes.size(), 3);
        QVERIFY(!m_changes[2].has_value());
        QVERIFY(!picker->selection());
        auto *none = picker->findChild<QLabel *>(QStringLiteral("dadi-printer-none"));
        QVERIFY(none->isVisible());
        QVERIFY(none->text().startsWith(QStringLiteral("No label printer found.")));
        QCOMPARE(none->palette().color(QPalette::WindowText), QColor(0xB4, 0x53, 0x09));
    }

    // `body` is the exact request body, including field order and encoding. The automatic roll,
    // radio button 0, is sent as an empty `roll_mm` just like a printer without a roll choice,
    // while 58 mm is sent as `58`.
    void namingDialog_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("openOthers");
        QTest::addColumn<QString>("roll");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("office printer, no roll choice")
            << "LaserJet M404" << true << ""
            << "Solda"
            << "" << QByteArray("action=save&id=4&name=Solda&place=&roll_mm=");
        QTest::newRow("label printer, automatic roll")
            << "Corte — LP-62N" << false << "dadi-printer-roll-0"
            << "Corte 2"
            << "Box 3" << QByteArray("action=save&id=3&name=Corte+2&place=Box+3&roll_mm=");
        QTest::newRow("label printer, 58 mm")
            << "Almox" << false << "dadi-printer-roll-58"
            << "Almox"
            << "Almoxarifado"
            << QByteArray("action=save&id=5&name=Almox&place=Almoxarifado&roll_mm=58");
    }
    void namingDialog()
    {
        QFETCH(QString, title);
        QFETCH(bool, openOthers);
        QFETCH(QString, roll);
        QFETCH(QString, name);
        QFETCH(QString, place);
        QFETCH(QByteArray, body);
        DadiPrinterPicker *picker = makePicker();
        waitLoaded(picker);
        // The office tile sits in the collapsed list, which has to be open before its rename
        // button is used.
        if (openOthers)
            picker->setOthersOpen(true);
        pickerTile(picker, title)
            ->findChild<QToolButton *>(QStringLiteral("dadi-printer-rename"))
            ->click();
        QWidget *form = nullptr;
        // The form is searched from the window, not from the picker, because the dialog opens as
        // an overlay outside the picker's widget tree.
        QVERIFY(kWaitFor([&] {
            form = m_env->window->findChild<QWidget *>(QStringLiteral("dadi-printer-name-form"));
            return form && form->isVisible();
        }));
        QCOMPARE(form->findChild<QLabel *>(QStringLiteral("dadi-printer-name-title"))->text(),
                 QStringLiteral("Name / location"));
        // Roll buttons exist for label printers alone; the 62 mm button stands for the whole group
        // here.
        QCOMPARE(form->findChild<QRadioButton *>(QStringLiteral("dadi-printer-roll-62")) != nullptr,
                 !roll.isEmpty());
        auto *nameField = form->findChild<QLineEdit *>(QStringLiteral("dadi-printer-name-field"));
        // The dialog focuses the name field on its own; the test waits for that and never sets
        // focus itself.
        QVERIFY(kWaitFor([&] { return nameField->hasFocus(); }));
        // Padded on purpose: `  Solda ` must go out as `name=Solda`, so the dialog has to trim
        // before sending.
        nameField->setText(QStringLiteral("  ") + name + QStringLiteral(" "));
        form->findChild<QLineEdit *>(QStringLiteral("dadi-printer-place-field"))->setText(place);
        if (!roll.isEmpty())
            form->findChild<QRadioButton *>(roll)->setChecked(true);
        form->findChild<QPushButton *>(QStringLiteral("dadi-printer-name-save"))->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        QCOMPARE(posts()[0].body, body);
        // `m_rows` is unchanged, so a reload would bring back the old name. A new title such as
        // `Solda` has to come from the save itself.
        QVERIFY(kWaitFor([&] { return pickerTile(picker, name) != nullptr; }));
    }

    void namingCancelledSendsNothing()
    {
        DadiPrinterPicker *picker = makePicker();
        waitLoaded(picker);
        pickerTile(picker, "Almox")
            ->findChild<QToolButton *>(QStringLiteral("dadi-printer-rename"))
            ->click();
        QWidget *form = nullptr;
        QVERIFY(kWaitFor([&] {
            form = m_env->window->findChild<QWidget *>(QStringLiteral("dadi-printer-name-form"));
            return form && form->isVisible();
        }));
        form->findChild<QPushButton *>(QStringLiteral("dadi-printer-name-cancel"))->click();
        // Waits until the dialog is gone before looking for requests, so a save sent on closing
        // would be caught.
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        QVERIFY(posts().isEmpty());
    }

    void texts_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("english") << "en"
                                 << "rename"
                                 << "Name / location";
        QTest::newRow("japanese") << "jp"
                                  << "idle"
                                  << "準備OK";
        QTest::newRow("portuguese") << "pt"
                                    << "others"
                                    << "Outras impressoras";
        // A key without a text comes back as it is, so a missing translation shows up as its key
        // and not as a blank.
        QTest::newRow("unknown key") << "en"
                                     << "no_such_key"
                                     << "no_such_key";
    }
    void texts()
    {
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(QString, text);
        // `dadiPrinterText` takes no language and follows the session, so the switch has to finish
        // before the text is read.
        kAwait(KSession::instance().setLang(lang));
        QCOMPARE(dadiPrinterText(key), text);
    }
};

QTEST_MAIN(TestDadiPrinterPicker)
#include "tst_dadi_printer_picker.moc"
