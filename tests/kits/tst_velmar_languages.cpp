/*
 * Checks the login screen's language catalogue, flag painting, picker button with its menu, and
 * the flat language list. The lookups are table-driven: a code or locale tag goes in, and the
 * resulting names, label, flag key or app code is compared with the row. The widget tests build a
 * picker or list from one settings value, drive it with real clicks and keys, and collect the
 * chosen codes in a local list through the callback. Menu focus and closing are awaited, because
 * they settle only after the event loop has run.
 */
#include "test_support.h"

#include "kits/login/login.h"
#include "kits/login/velmar_flag.h"

#include <QDir>

namespace {
// The order matters to the menu tests: index 1 has to stay "pt" and index 4 "zh". The list says
// "jp", not "ja", which compactPickerOnAnAlias relies on.
const QStringList kLoginCodes{"jp", "pt", "en", "tl", "zh", "vi", "es"};

/// The flag's colour at a point of its 30 × 20 drawing grid.
QColor colourAt(QWidget &w, QPointF grid)
{
    // Sizes come from the grabbed image rather than the widget, so the result also holds where one
    // logical pixel is several device pixels. Each axis scales separately: on a 22 × 16 flag, grid
    // point (15, 10) reads pixel (11, 8). A coordinate of 30 or 20 would fall just outside the
    // image.
    const QImage img = w.grab().toImage();
    return img.pixelColor(int(grid.x() * img.width() / 30), int(grid.y() * img.height() / 20));
}
} // namespace

// Qt Test runs a slot ending in _data first, to fill the table for the slot of the same name.
// QFETCH and QTEST find columns by their string name and exact type, so renaming or retyping a
// column means changing both slots.
class TestVelmarLanguages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void catalogue_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortLabel");
        QTest::addColumn<QString>("flag");
        // Blanks and letter case are ignored when the code is looked up.
        QTest::newRow("ja with blanks") << " JA "
                                        << "日本語"
                                        << "JP"
                                        << "jp";
        QTest::newRow("jpn") << "jpn"
                             << "日本語"
                             << "JP"
                             << "jp";
        QTest::newRow("pt-BR alias") << "pt-BR"
                                     << "Português"
                                     << "PT"
                                     << "br";
        QTest::newRow("pt-PT by subtag") << "pt-PT"
                                         << "Português"
                                         << "PT"
                                         << "br";
        QTest::newRow("zh-TW by subtag") << "zh-TW"
                                         << "简体中文"
                                         << "中文"
                                         << "cn";
        QTest::newRow("zh-Hans") << "zh-Hans"
                                 << "简体中文"
                                 << "中文"
                                 << "cn";
        QTest::newRow("fil") << "fil"
                             << "Tagalog"
                             << "TL"
                             << "ph";
        QTest::newRow("tl-PH by subtag") << "tl-PH"
                                         << "Tagalog"
                                         << "TL"
                                         << "ph";
        // The part before the hyphen is looked up among the main codes but not among the aliases.
        // "pt-PT" therefore becomes Portuguese, while "ja-JP" stays unknown although "ja" alone is
        // known. An unknown code serves as its own name and label in upper case, with no flag.
        QTest::newRow("ja-JP: subtags skip aliases") << "ja-JP"
                                                     << "JA-JP"
                                                     << "JA-JP"
                                                     << "";
        QTest::newRow("system") << "system"
                                << "SYSTEM"
                                << "SYSTEM"
                                << "";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
        QTest::newRow("bn") << "bn"
                            << "বাংলা"
                            << "BN"
                            << "bd";
    }
    void catalogue()
    {
        QFETCH(QString, code);
        const VelmarLanguage got = velmarLanguage(code);
        // The code comes back exactly as it was passed in, blanks and case included; " JA " is not
        // rewritten to "jp".
        QCOMPARE(got.code, code);
        QTEST(got.nativeName, "name");
        QTEST(got.shortLabel, "shortLabel");
        QTEST(got.flag, "flag");
    }

    void deviceLanguage_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("expected");
        // The answers use a different set of codes from the picker's list: Japanese is "ja" here
        // and "jp" there, Tagalog "fil" here and "tl" there. Underscores work like hyphens, and a
        // language the app lacks, or an empty tag, gives "en".
        QTest::newRow("ja-JP") << "ja-JP"
                               << "ja";
        QTest::newRow("jpn") << "jpn"
                             << "ja";
        QTest::newRow("br") << "br"
                            << "pt";
        QTest::newRow("tl") << "tl"
                            << "fil";
        QTest::newRow("fil_PH") << "fil_PH"
                                << "fil";
        QTest::newRow("zh-Hant-TW") << "zh-Hant-TW"
                                    << "zh";
        QTest::newRow("ko") << "ko"
                            << "en";
        QTest::newRow("empty") << ""
                               << "en";
    }
    void deviceLanguage()
    {
        QFETCH(QString, tag);
        QTEST(velmarDeviceLanguage(tag), "expected");
    }

    void flags_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("JP centre, upper case") << "JP" << QPointF(15, 10) << QColor(0xBC002D);
        QTest::newRow("jp field") << "jp" << QPointF(4, 4) << QColor(0xFFFFFF);
        QTest::newRow("bd disc") << "bd" << QPointF(13.5, 10) << QColor(0xF42A41);
        QTest::newRow("es band") << "es" << QPointF(15, 10) << QColor(0xF1BF00);
        QTest::newRow("ph triangle") << "ph" << QPointF(8, 10) << QColor(0xFFFFFF);
        // A key with no drawing of its own gets the grey globe, as the empty key does.
        QTest::newRow("fr: globe field") << "fr" << QPointF(3, 3) << QColor(0xE5E7EB);
        QTest::newRow("empty key: globe field") << "" << QPointF(27, 17) << QColor(0xE5E7EB);
    }
    void flags()
    {
        QFETCH(QString, key);
        QFETCH(QPointF, point);
        QFETCH(QColor, colour);
        VelmarFlag flag(key, 22);
        // The height is not two thirds of the width, so the 30 × 20 grid is stretched slightly
        // when the flag is painted.
        QCOMPARE(flag.size(), QSize(22, 16));
        // Comparing name() reduces both colours to their #rrggbb text, so differences in how
        // QColor stores them don't matter. The flag is never shown; grab() renders hidden widgets
        // too.
        QCOMPARE(colourAt(flag, point).name(), colour.name());
        QCOMPARE(VelmarFlag(key, 26).size(), QSize(26, 19));
    }

    void compactPickerOnAnAlias()
    {
        // Declared before the host so that it outlives the picker, whose callback holds a
        // reference to it.
        QStringList picked;
        QWidget host;
        auto *picker = new VelmarLangPicker(
            {"ja", kLoginCodes, [&](const QString &c) { picked << c; }, true, "言語 / Language"},
            &host);
        host.resize(300, 200);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The alias "ja" resolves through the catalogue for the button and tooltip.
        QCOMPARE(picker->buttonText(), QStringLiteral("JP"));
        QCOMPARE(picker->toolTip(), QStringLiteral("言語 / Language: 日本語"));

        QTest::mouseClick(picker, Qt::LeftButton);
        VelmarLangMenu *menu = picker->menu();
        QVERIFY(menu);
        const auto items = menu->items();
        QCOMPARE(items.size(), kLoginCodes.size());
        // Nothing is marked as selected: the current code is "ja" and the list offers "jp", and
        // the menu compares the codes as written.
        for (auto *item : items)
            QVERIFY(!item->isSelected());
        QVERIFY(kWaitFor([&] { return items.first()->hasFocus(); }));
        const QDir out(QDir::tempPath());
        QVERIFY(menu->grab().save(out.filePath("velmar_lang_menu.png")));

        // Alt+Left acts as "back": the menu closes and no language is reported.
        QTest::keyClick(items.first(), Qt::Key_Left, Qt::AltModifier);
        QVERIFY(kWaitFor([&] { return !picker->menu(); }));
        QVERIFY(picked.isEmpty());
    }

    void pickerNeverElidesAtItsOwnSize_data()
    {
        QTest::addColumn<QString>("code");
        for (const QString &code : kLoginCodes)
            QTest::newRow(qPrintable(code)) << code;
    }
    void pickerNeverElidesAtItsOwnSize()
    {
        QFETCH(QString, code);
        const VelmarLanguage language = velmarLanguage(code);
        for (const bool compact : {true, false}) {
            VelmarLangPicker picker({code, kLoginCodes, {}, compact, "Language"});
            QFont font = picker.font();
            // The font is set before sizeHint() is asked, since the hint depends on the text's
            // width in that font.
            font.setPixelSize(13);
            picker.setFont(font);
            picker.resize(picker.sizeHint());
            const QString expected = compact ? language.shortLabel : language.nativeName;
            QCOMPARE(picker.shownText(), expected);
            // Only a button squeezed below its size hint shortens its text.
            picker.resize(picker.sizeHint().width() - 12, picker.height());
            // Twelve pixels less than the hint is enough to force shortening, so the hint has no
            // slack of that size.
            QVERIFY(picker.shownText() != expected);
        }
    }

    void pickingCallsOnlyForAnotherLanguage()
    {
        QStringList picked;
        QWidget host;
        auto *picker = new VelmarLangPicker(
            {"pt", kLoginCodes, [&](const QString &c) { picked << c; }, false, "Language"}, &host);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(picker->buttonText(), QStringLiteral("Português"));

        picker->openMenu();
        auto items = picker->menu()->items();
        QVERIFY(items[1]->isSelected());
        QVERIFY(kWaitFor([&] { return items[1]->hasFocus(); }));
        // Choosing the language already in use closes the menu without calling back.
        items[1]->click();
        QVERIFY(kWaitFor([&] { return !picker->menu(); }));
        QVERIFY(picked.isEmpty());

        picker->openMenu();
        // The items are fetched again because the earlier pointers belonged to the menu that has
        // closed.
        picker->menu()->items()[4]->click();
        // Checked without waiting, so the callback has to run inside click().
        QCOMPARE(picked, QStringList{"zh"});

        picker->openMenu();
        QTest::keyClick(picker->menu(), Qt::Key_Escape);
        QVERIFY(kWaitFor([&] { return !picker->menu(); }));
    }

    void listCallsForEveryTapAndNamesNonLanguages()
    {
        QStringList picked;
        // The last member gives names to codes that are not languages; "auto" would otherwise be
        // shown as "AUTO".
        VelmarLangList list({"pt",
                             {"pt", "ja", "en", "es", "auto"},
                             [&](const QString &c) { picked << c; },
                             false,
                             {},
                             {{"auto", "Auto"}}});
        const auto items = list.items();
        QCOMPARE(items.size(), 5);
        QCOMPARE(items[4]->text(), QStringLiteral("Auto"));
        QCOMPARE(items[4]->language().flag, QString());
        QVERIFY(items[0]->isSelected());
        // Unlike the picker, the list also reports a tap on the selected entry, so "pt" is
        // expected first.
        items[0]->click();
        items[1]->click();
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(picked, (QStringList{"pt", "ja"}));
    }
};

QTEST_MAIN(TestVelmarLanguages)
#include "tst_velmar_languages.moc"
