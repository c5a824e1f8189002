/*
 * Checks the small helpers that turn loosely typed JSON into text, integers, lists and colours,
 * then the error texts, the file part of a form and the tint chip. The tables feed one row at a
 * time into the test of the same name, so a new case is usually a new row. The value readers need
 * no environment, while the test of errors and files builds one for its translations and notices.
 * The chip is compared with a picture painted here by hand.
 */
#include "core/json_shape.h"
#include "screen_test_env.h"

#include "core/api_error.h"
#include "core/multipart_form.h"
#include "l10n/s.h"
#include "screens/field_pages/field_pages.h"
#include "ui/kit/tint_chip.h"
#include "ui/theme/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QTest>

class TstFieldValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One value read two ways. As text it stays as it came, blanks included; as an integer it
    // gives 0 for whatever has no whole 64-bit reading. Row names matter: readers() skips the text
    // check when a name starts with "large".
    void readers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("integer");
        QTest::newRow("null") << QByteArray("null") << QString() << qint64(0);
        QTest::newRow("text kept as it is") << QByteArray("\" 7 \"") << " 7 " << qint64(7);
        QTest::newRow("digits") << QByteArray("\"42\"") << "42" << qint64(42);
        // A decimal as text gives 0, while a JSON number is cut towards zero: "4.5" becomes 0, but
        // -4.9 becomes -4.
        QTest::newRow("decimal text") << QByteArray("\"4.5\"") << "4.5" << qint64(0);
        QTest::newRow("number truncated") << QByteArray("-4.9") << "-4.9" << qint64(-4);
        QTest::newRow("large") << QByteArray("1e300") << "1e+300" << qint64(0);
        QTest::newRow("flag") << QByteArray("true") << "true" << qint64(0);
        QTest::newRow("letters") << QByteArray("\"x1\"") << "x1" << qint64(0);
        QTest::newRow("word") << QByteArray("\"abc\"") << "abc" << qint64(0);
        // Hexadecimal is accepted in text, with either case of the prefix, a sign in front and
        // blanks around: 0x1F is 16 + 15 = 31.
        QTest::newRow("hexadecimal") << QByteArray("\"0x1F\"") << "0x1F" << qint64(31);
        QTest::newRow("negative hexadecimal") << QByteArray("\"-0X10\"") << "-0X10" << qint64(-16);
        QTest::newRow("hexadecimal with blanks")
            << QByteArray("\" 0x0a \"") << " 0x0a " << qint64(10);
        QTest::newRow("bare prefix") << QByteArray("\"0x\"") << "0x" << qint64(0);
        QTest::newRow("decimal point") << QByteArray("\"12.5\"") << "12.5" << qint64(0);
        QTest::newRow("text beyond 64 bits")
            << QByteArray("\"99999999999999999999\"") << "99999999999999999999" << qint64(0);
        // One less than two to the 64th, too large for a signed 64-bit integer, so it gives 0
        // rather than a wrapped -1. The text still has all its digits.
        QTest::newRow("integer beyond 64 bits")
            << QByteArray("18446744073709551615") << "18446744073709551615" << qint64(0);
        // The upper limit must come through exactly. A double can't hold it, so reading it by way
        // of one would already fail here.
        QTest::newRow("largest integer") << QByteArray("9223372036854775807")
                                         << "9223372036854775807" << qint64(9223372036854775807);
        QTest::newRow("negative truncated") << QByteArray("-2.5") << "-2.5" << qint64(-2);
        QTest::newRow("float three") << QByteArray("3.0") << "3.0" << qint64(3);
    }
    void readers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QFETCH(qint64, integer);
        const kjson::Value value = kjson::parse(json).value();
        // This prefix covers two rows, "large" and "largest integer"; their text column is there
        // to fill the table and isn't compared.
        if (!QByteArray(QTest::currentDataTag()).startsWith("large"))
            QCOMPARE(kjson::str(&value), text);
        QCOMPARE(kjson::integerOrHex(&value), integer);
        QCOMPARE(kjson::str(nullptr), QString());
        QCOMPARE(kjson::integerOrHex(nullptr), 0);
    }

    void dashIfEmpty_data()
    {
        // The dash stands for null, empty and blank values. Zero is a value and is shown, and
        // other text is trimmed, unlike in kjson::str().
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("shown");
        QTest::newRow("null") << QByteArray("null") << "—";
        QTest::newRow("empty") << QByteArray("\"\"") << "—";
        QTest::newRow("blanks") << QByteArray("\"  \"") << "—";
        QTest::newRow("zero") << QByteArray("0") << "0";
        QTest::newRow("trimmed") << QByteArray("\" Doca 2 \"") << "Doca 2";
    }
    void dashIfEmpty()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, shown);
        const kjson::Value value = kjson::parse(json).value();
        QCOMPARE(kDashIfEmpty(&value), shown);
        QCOMPARE(kDashIfEmpty(static_cast<const kjson::Value *>(nullptr)), QStringLiteral("—"));
    }

    void mapsAndLists()
    {
        const kjson::Value mixed = kjson::parse("[{\"a\":1},2,null,{\"b\":2}]").value();
        // Entries that are not objects are skipped, not reported: of the four, the 2 and the null
        // fall away.
        QCOMPARE(kjson::shapeList(&mixed, "list").size(), 2);
        const kjson::Value null = kjson::parse("null").value();
        QVERIFY(kjson::shapeList(&null, "list").isEmpty());
        QVERIFY(kjson::shapeList(nullptr, "list").isEmpty());
        const kjson::Value map = kjson::parse("{\"a\":1}").value();
        // An object where a list belongs is an error, while null or a null pointer is an empty
        // list. kjson::object() is more lenient and turns the wrong type into an empty object.
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)kjson::shapeList(&map, "list"));
        // The unsigned literal matches the type of size(), since QCOMPARE wants both sides to have
        // the same type.
        QCOMPARE(kjson::object(&map).size(), 1u);
        QVERIFY(kjson::object(&mixed).empty());
    }

    void colours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        // The fallback when no other is given. A colour needs exactly six hexadecimal digits, with
        // or without the hash; shorter and longer forms that QColor itself would accept fall back
        // too.
        const QColor grey(0x6C, 0x75, 0x7D);
        QTest::newRow("hash") << "#1A2B3C" << QColor(0x1A, 0x2B, 0x3C);
        QTest::newRow("no hash") << "ff8800" << QColor(0xFF, 0x88, 0x00);
        QTest::newRow("three digits") << "#fff" << grey;
        QTest::newRow("eight digits") << "#ff112233" << grey;
        // Six characters, and a plain number parser would accept the plus sign, so checking the
        // length and converting isn't enough.
        QTest::newRow("sign") << "+12345" << grey;
        QTest::newRow("letters") << "#12345g" << grey;
        QTest::newRow("empty") << "" << grey;
    }
    void colours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(v18color(text), colour);
        QCOMPARE(v18color(QStringLiteral("x"), Qt::red), QColor(Qt::red));
    }

    void errorsAndFiles()
    {
        KScreenTestEnv env;
        // Both errors are a 403. The known code sem_permissao is replaced by the translated text,
        // while a sentence written for people is shown as it is.
        QCOMPARE(v18err(std::make_exception_ptr(
                     KApiError(QStringLiteral("sem_permissao"), 403, QStringLiteral("forbidden")))),
                 S::t(QStringLiteral("common_forbidden")));
        QCOMPARE(v18err(std::make_exception_ptr(KApiError(QStringLiteral("Sem acesso à obra"), 403,
                                                          QStringLiteral("forbidden")))),
                 QStringLiteral("Sem acesso à obra"));
        const QString common = S::t(QStringLiteral("common_error"));
        // An API error without a message and an exception of another type both give the common
        // text; the "x" of the runtime_error never reaches the user.
        QCOMPARE(v18err(std::make_exception_ptr(KApiError(QString(), 500, QString()))), common);
        QCOMPARE(v18err(std::make_exception_ptr(std::runtime_error("x"))), common);
        KMultipartForm form;
        // The part takes its file name from the end of the path and keeps the full path for
        // reading later. Nothing creates this file, so adding the part must not depend on its
        // being there.
        v18file(form, QStringLiteral("file"), QStringLiteral("/tmp/a/scan.pdf"));
        QCOMPARE(form.parts().size(), 1);
        QCOMPARE(form.parts().first().fileName, QStringLiteral("scan.pdf"));
        QCOMPARE(form.parts().first().path, QStringLiteral("/tmp/a/scan.pdf"));
        QVERIFY(form.parts().first().file);

        KTintChip chip(QStringLiteral("Pago"), QColor(0x16, 0xA3, 0x4A));
        QVERIFY(chip.sizeHint().width() > 20);
        KTintChip none(QString(), Qt::red);
        // A chip without a label asks for no room at all, not even its padding.
        QCOMPARE(none.sizeHint(), QSize(0, 0));
        v18snack(env.navigator, QStringLiteral("Falhou"), false);
        QCOMPARE(env.snack(), QStringLiteral("Falhou"));
        QCOMPARE(env.snackColour(), QColor(0xB9, 0x1C, 0x1C));
    }

    // A height or width of 0 means the chip's own size hint. The odd heights, 25 and 27, and the
    // height of 1 can't be split into two equal halves of whole pixels, which is where a pill
    // filled in halves could show a seam or a doubled row.
    void chipPaintsAsOneFill_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("width");
        QTest::newRow("short") << "Pago" << QColor(0x16, 0xA3, 0x4A) << 0 << QString() << 0;
        QTest::newRow("in transit")
            << "Em trânsito" << QColor(0x0E, 0xA5, 0xE9) << 0 << QString() << 0;
        QTest::newRow("long") << "12. Seção de documentos do fornecedor" << QColor(0x25, 0x63, 0xEB)
                              << 0 << QString() << 0;
        QTest::newRow("japanese") << "支払い済み" << QColor(0xB9, 0x1C, 0x1C) << 0 << QString()
                                  << 0;
        QTest::newRow("odd height") << "Pago" << QColor(0x16, 0xA3, 0x4A) << 25 << QString() << 0;
        QTest::newRow("one row") << "Pago" << QColor(0x16, 0xA3, 0x4A) << 1 << QString() << 0;
        QTest::newRow("icon") << "Em trânsito" << QColor(0x0E, 0xA5, 0xE9) << 0 << "local_shipping"
                              << 0;
        QTest::newRow("icon, odd height")
            << "Pago" << QColor(0x16, 0xA3, 0x4A) << 27 << "check" << 0;
        // Narrower than the label needs, so these two rows also compare where the text is elided,
        // without and with an icon.
        QTest::newRow("cut") << "Aguardando aceite do cliente" << QColor(0x25, 0x63, 0xEB) << 0
                             << QString() << 70;
        QTest::newRow("icon, cut")
            << "Aguardando aceite do cliente" << QColor(0x25, 0x63, 0xEB) << 0 << "schedule" << 80;
        QTest::newRow("wide") << QString(40, QLatin1Char('W')) << QColor(0x7C, 0x3A, 0xED) << 0
                              << QString() << 0;
    }
    void chipPaintsAsOneFill()
    {
        // The chip fills its pill in halves; the picture is that of one fill (no outline), the
        // icon and the label over it.
        QFETCH(QString, label);
        QFETCH(QColor, colour);
        QFETCH(int, height);
        QFETCH(QString, icon);
        QFETCH(int, width);
        KTintChip chip(label, colour, icon);
        QSize size = chip.sizeHint();
        if (height)
            size.setHeight(height);
        if (width)
            size.setWidth(width);
        chip.setFixedSize(size);
        const QImage shown = chip.grab().toImage();
        // An empty widget of the same size, grabbed the same way, gives the same background and
        // pixel ratio as the chip's picture, so that what the painter adds is the whole
        // difference.
        QWidget ground;
        ground.setFixedSize(size);
        QImage expected = ground.grab().toImage();
        // Images of different formats never compare equal, so a mismatch is reported here before
        // it can look like a painting error.
        QCOMPARE(expected.format(), shown.format());
        {
            // The block ends the painter before the image is compared.
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath pill;
            // Inset by half a pixel on each side, with a radius of half the height: a chip 25 high
            // has ends of radius 12.5.
            pill.addRoundedRect(QRectF(QRect(QPoint(), size)).adjusted(0.5, 0.5, -0.5, -0.5),
                                size.height() / 2.0, size.height() / 2.0);
            QColor fill = colour;
            fill.setAlphaF(0.12);
            painter.fillPath(pill, fill);
            painter.setPen(colour);
            QFont font = chip.font();
            font.setPixelSize(12);
            font.setWeight(QFont::Bold);
            painter.setFont(font);
            // An icon moves the label by its 13 pixels and a gap of 4, which also leaves the text
            // 17 pixels less before it is cut.
            const int lead = KTintChip::kPadX + (icon.isEmpty() ? 0 : 13 + 4);
            if (!icon.isEmpty())
                KIcons::named(icon, colour)
                    .paint(&painter, QRect(KTintChip::kPadX, (size.height() - 13) / 2, 13, 13));
            const QRect text(lead, 0, size.width() - lead - KTintChip::kPadX, size.height());
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetrics(font).elidedText(label, Qt::ElideRight, text.width()));
        }
        // No tolerance: one differing pixel fails the row.
        QCOMPARE(shown, expected);
    }
};

QTEST_MAIN(TstFieldValues)
#include "tst_field_values.moc"
