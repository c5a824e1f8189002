/*
 * Checks colour parsing, tones and roles, icon lookup and drawing, font scaling, button looks and
 * the motion factor by comparing real colours, pixels and font sizes. QTest pairs a test slot with
 * its _data slot, whose rows the test reads back through QFETCH. Icons pass through two stores,
 * QPixmapCache in memory and the renderings kept on disk, so a test aimed at the files has to
 * empty the memory first. Palette, style sheet, font and motion factor belong to the whole process
 * and outlive the test that sets them.
 */
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmapCache>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

Q_DECLARE_METATYPE(KTheme::ButtonKind)

namespace theme_tests {

/// Where the icons' kept renderings live: the program's cache folder.
QString iconRasters()
{
    // Tests below remove this folder with everything in it, so the path has to stay the icons' own
    // subfolder and never become the cache root.
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/icons");
}

/// The kept rendering of icon `name` at `side` device pixels, or an empty path.
QString iconEntry(const QString &name, int side)
{
    // arg() applies to the literal before the +, so a percent sign in the name is left alone. It
    // fills both marks: circle at 24 gives circle-24x24, with no extension.
    const QString file = name + QStringLiteral("-%1x%1").arg(side);
    QDirIterator it(iconRasters(), {file}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check returns from this helper only: the test counts as failed, yet its caller runs on.
// The file closes on return, so the next draw sees the bytes.
void replaceContents(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QImage drawn(const QString &name, int side, const QColor &ink)
{
    return KIcons::pixmap(name, side, ink).toImage();
}

} // namespace theme_tests

// The slots run in declaration order within one process, so a test that is added or moved must set
// up the theme and cache state it relies on.
class TstTheme : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fromCss_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected"); // invalid: the fallback

        const QColor none;
        QTest::newRow("short hex") << "#0af" << QColor(0x00, 0xAA, 0xFF);
        QTest::newRow("long hex, blanks") << "  #343a40 " << QColor(0x34, 0x3A, 0x40);
        QTest::newRow("five digits") << "#12345" << none;
        QTest::newRow("not hex") << "#GGGGGG" << none;
        QTest::newRow("hash only") << "#" << none;
        QTest::newRow("empty") << "   " << none;
        QTest::newRow("named colour") << "red" << none;
        QTest::newRow("rgb two parts") << "rgb(1,2)" << none;
        // An out-of-range channel is taken modulo 256 instead of being refused: 256 becomes 0.
        QTest::newRow("rgb 256 wraps to black") << "rgb(256, 0, 0)" << QColor(0, 0, 0);
        QTest::newRow("rgb inside text") << "color: rgb( 1 , 2 , 3 );" << QColor(1, 2, 3);
        QTest::newRow("rgb decimal channel") << "rgb(1.5, 2, 3)" << none;
        QColor half(0x00, 0x7B, 0xFF);
        // QColor holds 16 bits per channel and compares them all. setAlphaF(0.5) stores 32768,
        // while an alpha of 128 would store 32896, so building this colour with 128 would not
        // compare equal.
        half.setAlphaF(0.5f);
        QTest::newRow("rgba half") << "rgba(0, 123, 255, 0.5)" << half;
        // Opacity is held at 1 at most, and opacity that can't be read counts as 1, so this row
        // and the next keep their colour and come out opaque.
        QTest::newRow("rgba opacity kept in range")
            << "rgba(0, 123, 255, 7)" << QColor(0x00, 0x7B, 0xFF);
        QTest::newRow("rgba unreadable opacity")
            << "rgba(0, 123, 255, x)" << QColor(0x00, 0x7B, 0xFF);
    }
    void fromCss()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        // No row expects (1, 1, 1), so getting it back shows that the fallback was used and not a
        // parsed colour.
        const QColor fallback(1, 1, 1);
        const QColor got = KTheme::fromCss(text, fallback);
        QCOMPARE(got, expected.isValid() ? expected : fallback);
        QCOMPARE(KTheme::fromCss(text).isValid(), expected.isValid());
    }

    // The tones are read from their CSS text at compile time; the roles and the older
    // constants built on them keep their colours.
    void rolesAndTones_data()
    {
        QTest::addColumn<QColor>("constant");
        QTest::addColumn<QString>("css");
        QTest::newRow("tone") << KTone::kSlate200 << QStringLiteral(KCSS_SLATE_200);
        QTest::newRow("tone, low digits") << KTone::kBlue950 << QStringLiteral("#172554");
        QTest::newRow("role") << KRole::kBorder << QStringLiteral(KCSS_BORDER);
        QTest::newRow("role on its tone") << KRole::kTextMuted << QStringLiteral("#64748B");
        QTest::newRow("floor role") << KRole::kFloorAccent << QStringLiteral("#0D6EFD");
        QTest::newRow("older constant") << KTheme::kCardBorder << QStringLiteral("#E2E8F0");
        QTest::newRow("older brand") << KTheme::kPrimary << QStringLiteral("#007BFF");
        QTest::newRow("older text") << KTheme::kText << QStringLiteral("#343A40");
        QTest::newRow("with alpha") << kCssColor(KCSS_TEXT, 0x1A) << QStringLiteral("#1A0F172A");
        QTest::newRow("argb text") << kCssColor("#800F172A") << QStringLiteral("#800F172A");
    }
    void rolesAndTones()
    {
        QFETCH(QColor, constant);
        QFETCH(QString, css);
        // rgba() packs four 8-bit channels, so alpha is compared too. Qt reads eight hex digits as
        // alpha first: #1A0F172A has alpha 0x1A.
        QCOMPARE(constant.rgba(), QColor::fromString(css).rgba());
    }
    void cssRgba()
    {
        // 0x80 is 128, and 128 / 255 = 0.50196, written with three decimals as 0.502.
        QCOMPARE(kCssRgba(kCssColor(KCSS_ACCENT, 0x80)),
                 QStringLiteral("rgba(37, 99, 235, 0.502)"));
        QCOMPARE(kCssRgba(KRole::kText), QStringLiteral("rgba(15, 23, 42, 1.000)"));
        QCOMPARE(kAlpha(KRole::kDanger, 40).alpha(), 40);
        QCOMPARE(kAlpha(KRole::kDanger, 40).rgb(), KRole::kDanger.rgb());
    }

    void iconNames_data()
    {
        QTest::addColumn<QString>("classes");
        QTest::addColumn<QString>("icon");
        QTest::newRow("fas prefix") << "fas fa-user"
                                    << "person_outline";
        QTest::newRow("solid prefix") << "fa-solid fa-chart-pie"
                                      << "pie_chart_outline";
        // Classes are tried from left to right: fa-nope has no entry and is passed over, fa-gear
        // gives settings, and fa-user no longer matters.
        QTest::newRow("first known wins") << "fa-nope fa-gear fa-user"
                                          << "settings";
        QTest::newRow("shared icon") << "fa-users-cog"
                                     << "manage_accounts";
        QTest::newRow("unknown") << "fa-nope"
                                 << "";
        QTest::newRow("blanks") << "  \t "
                                << "";
        QTest::newRow("no fa- prefix") << "user"
                                       << "";
    }
    void iconNames()
    {
        QFETCH(QString, classes);
        QFETCH(QString, icon);
        QCOMPARE(KIcons::nameOf(classes), icon);
    }

    // Walks the whole class table, so an entry that points to an icon without a file fails here,
    // with the class and the icon in the message.
    void everyTableNameHasItsFile()
    {
        const QStringList names = KIcons::faNames();
        QVERIFY(!names.isEmpty());
        QSet<QString> icons;
        for (const QString &fa : names) {
            const QString icon = KIcons::nameOf(fa);
            QVERIFY2(QFile::exists(KIcons::path(icon)), qPrintable(fa + " → " + icon));
            icons.insert(icon);
        }
        QVERIFY(QFile::exists(KIcons::path(QStringLiteral("circle"))));
        QVERIFY(QFile::exists(KIcons::path(QStringLiteral("image_not_supported"))));
    }

    void iconDrawsTinted()
    {
        const QImage img =
            KIcons::of(u"fa-user", QColor(0x94, 0xA3, 0xB8)).pixmap(QSize(48, 48)).toImage();
        int inked = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Only fully opaque pixels are compared, since the blended edge pixels may have a
                // rounded colour. The count at the end keeps a blank picture from passing, because
                // this check would then never run.
                if (c.alpha() == 255) {
                    QCOMPARE(c.rgb(), QColor(0x94, 0xA3, 0xB8).rgb());
                    ++inked;
                }
            }
        }
        QVERIFY(inked > 50);
    }

    void iconsByMaterialNameAndFontAwesomeClass_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("found");
        QTest::newRow("table class") << "fa-solid fa-truck" << true;
        QTest::newRow("font only, solid") << "fa-solid fa-truck-monster" << true;
        QTest::newRow("brands") << "fa-brands fa-github" << true;
        QTest::newRow("regular") << "far fa-face-smile" << true;
        QTest::newRow("style not free falls back") << "fab fa-truck-monster" << true;
        QTest::newRow("alias") << "fa fa-home" << true;
        QTest::newRow("material from font") << "north_east" << true;
        // The first name, the last name, a mere beginning of a name and a word sorting after the
        // last are the edges where a lookup over ordered names is most easily off by one.
        QTest::newRow("the font's first name") << "10k" << true;
        QTest::newRow("the font's last name") << "zoom_out_map" << true;
        QTest::newRow("a font name's beginning") << "zoom_ou" << false;
        QTest::newRow("past the font's last name") << "zzz" << false;
        QTest::newRow("material svg") << "pie_chart_outline" << true;
        QTest::newRow("the warning triangle") << QString(KIcons::kWarning) << true;
        QTest::newRow("missing class") << "fa-solid fa-nope" << false;
        QTest::newRow("missing name") << "no_such_icon" << false;
        QTest::newRow("blank") << " " << false;
    }
    void iconsByMaterialNameAndFontAwesomeClass()
    {
        QFETCH(QString, request);
        QFETCH(bool, found);
        QCOMPARE(KIcons::has(request), found);
        const QColor ink(0x12, 0x34, 0x56);
        const QImage drawn = KIcons::of(request, ink).pixmap(QSize(40, 40)).toImage();
        // A request that matches nothing draws the circle. Equality is therefore expected exactly
        // when the icon is missing, which works only while no found row asks for the circle
        // itself.
        const QImage fallback = KIcons::named("circle", ink).pixmap(QSize(40, 40)).toImage();
        int inked = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x)
                inked += drawn.pixelColor(x, y).alpha() == 255 ? 1 : 0;
        }
        // Holds for the missing rows too: an unknown icon still has to draw something visible.
        QVERIFY2(inked > 30, qPrintable(QString::number(inked)));
        QCOMPARE(drawn == fallback, !found);
    }

    void keptIconRenderingsDrawAsTheSvgDoes()
    {
        using namespace theme_tests;
        QDir(iconRasters()).removeRecursively();
        QPixmapCache::clear();
        const QColor ink(0x12, 0x34, 0x56);
        QStringList names;
        for (QDirIterator it(QStringLiteral(":/icons"), {QStringLiteral("*.svg")}, QDir::Files);
             it.hasNext();)
            names << it.nextFileInfo().completeBaseName();
        // Guards against an empty resource listing, with which the loops below would pass without
        // testing anything.
        QVERIFY(names.size() > 100);
        QHash<QString, QImage> fresh;
        for (const int side : {24, 37}) {
            for (const QString &name : names)
                fresh.insert(name + QString::number(side), drawn(name, side, ink));
        }
        // Only the memory is emptied here. The files stay, so the second round has to use them.
        QPixmapCache::clear();
        for (const int side : {24, 37}) {
            for (const QString &name : names) {
                // Looked up before drawing, because a draw that found no file could write one and
                // hide that the first round kept nothing.
                QVERIFY2(!iconEntry(name, side).isEmpty(), qPrintable(name));
                QVERIFY2(drawn(name, side, ink) == fresh.value(name + QString::number(side)),
                         qPrintable(name));
            }
        }
        // Another colour tints the same kept rendering.
        QPixmapCache::clear();
        // This picture comes from the file kept while drawing in another ink. Removing the folder
        // then forces the second one to come from the SVG, so equal images show that tinting a
        // kept rendering loses nothing.
        const QImage pale = drawn(QStringLiteral("circle"), 24, KTheme::kMuted);
        QDir(iconRasters()).removeRecursively();
        QPixmapCache::clear();
        QCOMPARE(drawn(QStringLiteral("circle"), 24, KTheme::kMuted), pale);
    }

    void aKeptIconRenderingThatDoesNotFitIsDrawnAgain_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("another picture's rendering under its name") << "other picture";
        QTest::newRow("another size's rendering under its name") << "other size";
        QTest::newRow("cut short") << "cut short";
        QTest::newRow("pixels past its end") << "too long";
        QTest::newRow("empty") << "empty";
    }
    void aKeptIconRenderingThatDoesNotFitIsDrawnAgain()
    {
        using namespace theme_tests;
        QFETCH(QString, fault);
        QDir(iconRasters()).removeRecursively();
        QPixmapCache::clear();
        const QColor ink(0x12, 0x34, 0x56);
        const QString name = QStringLiteral("circle");
        const QImage fresh = drawn(name, 40, ink);
        const QString entry = iconEntry(name, 40);
        QVERIFY(!entry.isEmpty());
        const QByteArray kept = contentsOf(entry);
        // This draw and the next also leave the files that the "other picture" and "other size"
        // rows copy from, so they can't be dropped as mere checks.
        QVERIFY(drawn(QStringLiteral("image_not_supported"), 40, ink) != fresh);
        QVERIFY(drawn(name, 41, ink).size() == QSize(41, 41));
        QByteArray stale;
        // The larger rendering is cut to the length of the right one, so its length can't give it
        // away. "cut short" and "too long" are four bytes off in either direction, and "empty"
        // matches no branch.
        if (fault == QLatin1String("other picture"))
            stale = contentsOf(iconEntry(QStringLiteral("image_not_supported"), 40));
        else if (fault == QLatin1String("other size"))
            stale = contentsOf(iconEntry(name, 41)).left(kept.size());
        else if (fault == QLatin1String("cut short"))
            stale = kept.left(kept.size() - 4);
        else if (fault == QLatin1String("too long"))
            stale = kept + QByteArray(4, '\xff');
        // Catches a misspelt fault or a source file that wasn't found, either of which would
        // silently turn the row into the empty case.
        QCOMPARE(stale.isEmpty(), fault == QLatin1String("empty"));
        replaceContents(entry, stale);
        // Without this the picture could come from memory, and the changed file would never be
        // read.
        QPixmapCache::clear();
        QCOMPARE(drawn(name, 40, ink), fresh);
        // Drawn again, it is kept again.
        QCOMPARE(contentsOf(entry), kept);
    }

    void anIconNameWithPathPartsKeepsNoRendering()
    {
        using namespace theme_tests;
        QDir(iconRasters()).removeRecursively();
        QPixmapCache::clear();
        const QColor ink(0x12, 0x34, 0x56);
        const QImage plain = drawn(QStringLiteral("circle"), 26, ink);
        const QString entry = iconEntry(QStringLiteral("circle"), 26);
        QVERIFY(!entry.isEmpty());
        QVERIFY(QFile::remove(entry));
        // A name a menu sends may climb out of the folder; it still draws its picture.
        const QString folder = QFileInfo(entry).absolutePath();
        // With sub present, sub/../circle-26x26 leads back to the entry just removed. Without it a
        // write could fail merely for want of the directory, and the checks below would prove
        // nothing.
        QVERIFY(QDir(folder).mkpath(QStringLiteral("sub")));
        QPixmapCache::clear();
        QCOMPARE(drawn(QStringLiteral("sub/../circle"), 26, ink), plain);
        QVERIFY(!QFile::exists(entry));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    }

    void fallbackLists()
    {
        QCOMPARE(KTheme::fallbackFor("zh").first(), QStringLiteral("PingFang SC"));
        QCOMPARE(KTheme::fallbackFor("zh").size(), 14);
        for (const char *lang : {"jp", "pt", "en", "tl", "vi", "es"})
            QCOMPARE(KTheme::fallbackFor(lang).first(),
                     QStringLiteral("Hiragino Kaku Gothic ProN"));
        QCOMPARE(KTheme::families("pt").first(), QStringLiteral("Inter"));
    }

    void applyScalesStyleAndFont()
    {
        QSignalSpy changed(KTheme::notifier(), &KThemeNotifier::changed);
        KTheme::apply("pt", 1.0);
        QCOMPARE(QApplication::palette().color(QPalette::Window), KTheme::kPage);
        QCOMPARE(QApplication::font().pixelSize(), 14);
        QVERIFY(qApp->styleSheet().contains("min-height: 48px"));

        QLabel label("Brisel");
        KTheme::setRole(&label, KTheme::Type::Title);
        // The label is never shown, so it is polished by hand to take on the sheet's font for its
        // role.
        label.ensurePolished();
        QCOMPARE(label.font().pixelSize(), 18);

        // Sizes grow with the scale: 14 × 1.5 = 21 for the base text, 48 × 1.5 = 72 for the height
        // and 18 × 1.5 = 27 for the title.
        KTheme::apply("zh", 1.5);
        QCOMPARE(QApplication::font().pixelSize(), 21);
        QCOMPARE(QApplication::font().families().at(1), QStringLiteral("PingFang SC"));
        QVERIFY(qApp->styleSheet().contains("min-height: 72px"));
        label.ensurePolished();
        QCOMPARE(label.font().pixelSize(), 27);
        QCOMPARE(KTheme::font(KTheme::Type::Caption).pixelSize(), 18);

        const int before = changed.count();
        KTheme::apply("zh", 1.5);
        QCOMPARE(changed.count(), before);
        KTheme::apply("pt", 1.0);
    }

    void buttonKindsAreTheSheetsKinds_data()
    {
        QTest::addColumn<KTheme::ButtonKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("ground");
        QTest::newRow("outlined") << KTheme::ButtonKind::Outlined << "outlined" << KTheme::kSurface;
        QTest::newRow("text") << KTheme::ButtonKind::Text << "text" << QColor(Qt::transparent);
        QTest::newRow("danger") << KTheme::ButtonKind::Danger << "danger" << KTheme::kError;
    }
    void buttonKindsAreTheSheetsKinds()
    {
        QFETCH(KTheme::ButtonKind, kind);
        QFETCH(QString, name);
        QFETCH(QColor, ground);
        // kindName, the sheet's selector and the property stored by setKind must spell the kind
        // alike; otherwise the selector wouldn't match and the button would look like a plain one.
        QCOMPARE(KTheme::kindName(kind), name);
        QVERIFY(
            KTheme::styleSheet(1.0).contains(QStringLiteral("QPushButton[kind=\"%1\"]").arg(name)));

        KTheme::apply("pt", 1.0);
        QPushButton plain(QStringLiteral("  "));
        QPushButton kinded(QStringLiteral("  "));
        KTheme::setKind(&kinded, kind);
        QCOMPARE(kinded.property("kind").toString(), name);
        plain.resize(120, 48);
        kinded.resize(120, 48);
        // Sampled beside the corner, where the ground shows and no text is.
        const QPoint spot(12, 24);
        QCOMPARE(plain.grab().toImage().pixelColor(spot), KTheme::kPrimary);
        QCOMPARE(kinded.grab().toImage().pixelColor(spot), ground);
    }

    void motionFactor()
    {
        // The factor is shared by the process, so it is read first and put back at the end.
        const double saved = KMotion::factor();
        KMotion::setFactor(0);
        QCOMPARE(KMotion::ms(KTheme::kDurationMedium), 0);
        QVERIFY(!KMotion::enabled());
        KMotion::setFactor(0.5);
        // 301 × 0.5 = 150.5, which rounds up to 151; cutting off the fraction would give 150.
        QCOMPARE(KMotion::ms(301), 151);
        KMotion::setFactor(-2);
        QCOMPARE(KMotion::factor(), 0.0);
        KMotion::setFactor(saved);
    }
};

// Creates the QApplication that the widgets and pixmaps need, then runs the slots. The moc include
// follows because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TstTheme)
#include "tst_theme.moc"
