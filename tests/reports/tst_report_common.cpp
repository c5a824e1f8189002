/*
 * Checks the helpers the report pages share: the size label, the tolerant JSON readers, colours,
 * initials, and the small avatar, icon and pill widgets. Most are table tests that parse a JSON
 * snippet, hand its address to a helper and compare the answer, since the readers take a pointer
 * that may be null for a missing member. The common rule is that a missing or unreadable value
 * gives a fallback, while a list of the wrong kind throws. The widget tests first create a test
 * environment or root, then look at state such as the initial, code point or shown text.
 */
#include "screen_test_env.h"

#include "screens/reports/report_common.h"
#include "screens/reports/reports_palette.h"
#include "ui/image/image.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/fa_icons.h"

#include <QFontMetrics>
#include <QTest>

namespace {

// Meant for literals that are valid JSON, as the parse result is unwrapped without a check. The
// value is returned by copy and can outlive the text.
kjson::Value json(const char *text)
{
    return kjson::parse(QByteArray(text)).value();
}

} // namespace

/// The report pages' tolerant readers, the size label and the small shared views.
class TstReportCommon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sizeLabel_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("label");
        // A size must be above zero to be shown; zero gives an empty label and not "0 B".
        QTest::newRow("zero") << QByteArray("0") << QString();
        QTest::newRow("negative") << QByteArray("-5") << QString();
        QTest::newRow("null") << QByteArray("null") << QString();
        QTest::newRow("letters") << QByteArray("\"abc\"") << QString();
        // Number parsers often accept these words, so they are listed to make sure that no label
        // is built from a value that is not finite.
        QTest::newRow("text NaN") << QByteArray("\"NaN\"") << QString();
        QTest::newRow("text infinity") << QByteArray("\"Infinity\"") << QString();
        QTest::newRow("text minus infinity") << QByteArray("\"-inf\"") << QString();
        // A flag is not counted as the number 1, which would read "1 B".
        QTest::newRow("flag") << QByteArray("true") << QString();
        // The value is above zero and so gets a label, but bytes are cut to whole numbers: 0.5
        // shows as 0.
        QTest::newRow("half a byte") << QByteArray("0.5") << QStringLiteral("0 B");
        QTest::newRow("1023") << QByteArray("1023") << QStringLiteral("1023 B");
        // 1023.9 is below 1024 and so stays in bytes, where the fraction is dropped. Rounding
        // would show "1024 B".
        QTest::newRow("1023.9 cut, not rounded")
            << QByteArray("1023.9") << QStringLiteral("1023 B");
        // From here on the value is divided by 1024 per unit and shown with one decimal: 1024
        // gives 1.0 and 1536 gives 1.5.
        QTest::newRow("1024") << QByteArray("1024") << QStringLiteral("1.0 KB");
        QTest::newRow("1536") << QByteArray("1536") << QStringLiteral("1.5 KB");
        QTest::newRow("digits as text") << QByteArray("\"2048\"") << QStringLiteral("2.0 KB");
        // The unit is chosen from the exact value. 1048575 is one byte short of a megabyte, so it
        // is divided by 1024 once, and 1023.999 then rounds to "1024.0 KB".
        QTest::newRow("unit before rounding")
            << QByteArray("1048575") << QStringLiteral("1024.0 KB");
        QTest::newRow("1 GB") << QByteArray("1073741824") << QStringLiteral("1.0 GB");
        // GB is the largest unit: 5497558138880 / 1073741824 = 5120, with no step up to TB.
        QTest::newRow("stays in GB") << QByteArray("5497558138880") << QStringLiteral("5120.0 GB");
        // Far beyond the range of a 64-bit integer, so the label has to be worked out in floating
        // point. The expected text is computed the same way because it has hundreds of digits.
        QTest::newRow("huge double")
            << QByteArray("1e300")
            << QStringLiteral("%1 GB").arg(QString::number(1e300 / 1073741824.0, 'f', 1));
    }
    void sizeLabel()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, label);
        // Kept in a variable because fmtSize() takes an address, which a temporary cannot give.
        const kjson::Value parsed = kjson::parse(value).value();
        QCOMPARE(fmtSize(&parsed), label);
    }

    void missingValuesReadAsNone()
    {
        // The cast names the overload for JSON values; the two calls after it use the one for
        // plain numbers.
        QCOMPARE(fmtSize(static_cast<const kjson::Value *>(nullptr)), QString());
        QCOMPARE(fmtSize(std::nan("")), QString());
        QCOMPARE(fmtSize(-std::numeric_limits<double>::infinity()), QString());
        QCOMPARE(kjson::str(nullptr), QString());
        QVERIFY(kjson::requireObjects<KShapeError>(nullptr).isEmpty());
        QVERIFY(kjson::object(nullptr).empty());
        // This slate is the fallback colour when the caller gives none.
        QCOMPARE(reportColor(nullptr), QColor(0x47, 0x55, 0x69));
    }

    void textOfValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        // Numbers and flags are given as they are written in JSON, null becomes an empty text, and
        // blanks inside a text are kept.
        QTest::newRow("null") << QByteArray("null") << QString();
        QTest::newRow("integer") << QByteArray("12") << QStringLiteral("12");
        QTest::newRow("decimal") << QByteArray("0.5") << QStringLiteral("0.5");
        QTest::newRow("flag") << QByteArray("false") << QStringLiteral("false");
        QTest::newRow("not trimmed") << QByteArray("\" a \"") << QStringLiteral(" a ");
    }
    void textOfValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        const kjson::Value parsed = kjson::parse(value).value();
        QCOMPARE(kjson::str(&parsed), text);
    }

    void listsKeepTheirMapsInOrder()
    {
        // The 3 and the "x" are skipped and the two maps keep their order, so a broken entry costs
        // just itself and not the list.
        const kjson::Value mixed = json("[{\"a\":1},3,\"x\",{\"b\":2}]");
        const QList<kjson::Object> maps = kjson::requireObjects<KShapeError>(&mixed);
        QCOMPARE(maps.size(), 2);
        QCOMPARE(kjson::integer(maps[0], "a"), 1);
        QCOMPARE(kjson::integer(maps[1], "b"), 2);
        const kjson::Value null = json("null");
        QVERIFY(kjson::requireObjects<KShapeError>(&null).isEmpty());
        // An empty list and an absent key both read as an empty list, like the null above.
        const kjson::Object page = json("{\"items\":[]}").as_object();
        QVERIFY(kjson::requireObjects<KShapeError>(page, "items").isEmpty());
        QVERIFY(kjson::requireObjects<KShapeError>(page, "absent").isEmpty());
    }

    void aListOfAnotherKindIsATypeError_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("map") << QByteArray("{}");
        QTest::newRow("text") << QByteArray("\"x\"");
        QTest::newRow("number") << QByteArray("3");
    }
    void aListOfAnotherKindIsATypeError()
    {
        QFETCH(QByteArray, value);
        const kjson::Value parsed = kjson::parse(value).value();
        // The other half of the rule: odd entries are skipped, but a value that is neither a list
        // nor null throws. The template argument picks the type of the exception.
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)kjson::requireObjects<KShapeError>(&parsed));
    }

    void mapsAreCopies()
    {
        // Asking a list for its map gives an empty map instead of an error.
        const kjson::Value list = json("[]");
        QVERIFY(kjson::object(&list).empty());
        const kjson::Value source = json("{\"z\":1,\"a\":{\"b\":2}}");
        kjson::Object copy = kjson::object(&source);
        // Keys keep the order in which they were written: "z" comes first although "a" sorts
        // before it.
        QCOMPARE(copy.begin()->key(), std::string_view("z"));
        copy["z"] = 9;
        // Changing the nested map as well shows that the copy is deep; a shared inner map would
        // alter the source compared below.
        copy["a"].as_object()["b"] = 9;
        QCOMPARE(kjson::serialize(source), QByteArray("{\"z\":1,\"a\":{\"b\":2}}"));
    }

    void colours_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QColor>("colour");
        const QColor slate(0x47, 0x55, 0x69);
        QTest::newRow("six digits") << QByteArray("\"#1e5dc8\"") << QColor(0x1E, 0x5D, 0xC8);
        // Each digit of the short form is doubled, so "#abc" is AA BB CC.
        QTest::newRow("three digits") << QByteArray("\"#abc\"") << QColor(0xAA, 0xBB, 0xCC);
        // Here the alpha is a fraction from 0 to 1, unlike the other three parts, which run to
        // 255.
        QTest::newRow("rgba") << QByteArray("\"rgba(255, 0, 0, 0.5)\"")
                              << QColor::fromRgbF(1.0f, 0.0f, 0.0f, 0.5f);
        QTest::newRow("empty") << QByteArray("\"\"") << slate;
        QTest::newRow("null") << QByteArray("null") << slate;
        QTest::newRow("unreadable") << QByteArray("\"#ggg\"") << slate;
    }
    void colours()
    {
        QFETCH(QByteArray, value);
        QFETCH(QColor, colour);
        const kjson::Value parsed = kjson::parse(value).value();
        // Compared as 8-bit values, because QColor's own equality also looks at finer components
        // that can differ after rounding.
        QCOMPARE(reportColor(&parsed).rgba(), colour.rgba());
        // With a fallback of the caller's own, the rows expecting slate must give red and the
        // others stay as they are. This works as long as no readable colour in the table is slate
        // itself.
        QCOMPARE(reportColor(&parsed, Qt::red).rgba(),
                 colour == QColor(0x47, 0x55, 0x69) ? QColor(Qt::red).rgba() : colour.rgba());
    }

    void authorKindsHaveTheirTextForm()
    {
        QCOMPARE(reportAuthorKindText(ReportAuthorKind::mine),
                 QStringLiteral("ReportAuthorKind.mine"));
        QCOMPARE(reportAuthorKindText(ReportAuthorKind::pellix),
                 QStringLiteral("ReportAuthorKind.pellix"));
        QCOMPARE(reportAuthorKindText(ReportAuthorKind::agent),
                 QStringLiteral("ReportAuthorKind.agent"));
        QCOMPARE(reportAuthorKindText(ReportAuthorKind::person),
                 QStringLiteral("ReportAuthorKind.person"));
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        // Blanks around the name are dropped and the letter is put in upper case.
        QTest::newRow("accented, blanks around")
            << QStringLiteral("  élodie ") << QStringLiteral("É");
        // The letter here is two characters, "e" and U+0301. Taking just the first would lose the
        // accent.
        QTest::newRow("combining accent is one letter")
            << QStringLiteral("e\u0301lodie") << QStringLiteral("E\u0301");
        // A name with nothing to show gives a question mark, so the circle is not left blank.
        QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("?");
        QTest::newRow("empty") << QString() << QStringLiteral("?");
        QTest::newRow("japanese") << QStringLiteral("佐藤") << QStringLiteral("佐");
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(rInitial(name), initial);
    }

    void avatarLoadsItsPhotoOnlyWhenItHasOne()
    {
        KScreenTestEnv env;
        auto *plain = new RAvatar(QStringLiteral("  élodie "), QString(), 20);
        env.place(plain);
        QCOMPARE(plain->initial(), QStringLiteral("É"));
        // The third argument is half the side: 20 gives a widget of 40 by 40.
        QCOMPARE(plain->size(), QSize(40, 40));
        QVERIFY(!plain->photo());
        auto *blank = new RAvatar(QStringLiteral("Bo"), QStringLiteral("   "), 20);
        env.place(blank);
        QVERIFY(!blank->photo());
        // Pending events are run and the environment settles before the request list is checked,
        // since a request that is merely late would otherwise go unnoticed.
        kDrainEvents();
        QVERIFY(kSettle());
        QVERIFY(env.server->requests().isEmpty());

        // With an address the photo goes through the picture cache; the initial stays under it
        // when the photo cannot be had.
        auto *pictured =
            new RAvatar(QStringLiteral("Ana"), QStringLiteral("/uploads/people/1.jpg"), 20);
        env.place(pictured);
        QVERIFY(pictured->photo());
        QVERIFY(kWaitFor([&] {
            return !env.server->requestsTo(QStringLiteral("/api/mobile/brisel/v1/media.php"))
                        .isEmpty();
        }));
        // This test scripts no picture for the address, and the photo ends as failed; the initial
        // must still be there.
        QVERIFY(kWaitFor([&] { return pictured->photo()->state() == KImage::State::Failed; }));
        QCOMPARE(pictured->initial(), QStringLiteral("A"));
    }

    void fontAwesomeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("known");
        // The second column is the name the widget passes on: a bare name gains the "fa-" prefix,
        // while prefixed names and class lists pass unchanged.
        QTest::newRow("bare name with a dash")
            << QStringLiteral("folder-open") << QStringLiteral("fa-folder-open") << true;
        // Every solid name of the program's one Font Awesome table draws its glyph.
        QTest::newRow("bare name")
            << QStringLiteral("folder") << QStringLiteral("fa-folder") << true;
        QTest::newRow("prefixed") << QStringLiteral("fa-bell") << QStringLiteral("fa-bell") << true;
        QTest::newRow("class list")
            << QStringLiteral("fas fa-bell") << QStringLiteral("fas fa-bell") << true;
        // "fax" starts with "fa" and is left without a prefix, although the dash is missing, so it
        // is not found.
        QTest::newRow("fa without dash") << QStringLiteral("fax") << QStringLiteral("fax") << false;
        QTest::newRow("unknown") << QStringLiteral("no-such-icon")
                                 << QStringLiteral("fa-no-such-icon") << false;
        // The lookup covers the solid set, and this glyph belongs to the brands.
        QTest::newRow("brands only")
            << QStringLiteral("github") << QStringLiteral("fa-github") << false;
    }
    void fontAwesomeNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, asked);
        QFETCH(bool, known);
        KTestRoot root;
        RFa icon(name, 16, Qt::black);
        QCOMPARE(icon.icon()->name(), asked);
        // The glyph drawn for an unknown name. Known names are also checked against it, so that a
        // lookup falling back to the circle cannot pass.
        const char32_t circle = 0xF111;
        if (known) {
            QCOMPARE(icon.icon()->codepoint(), KFaIcons::solid(asked).value());
            QVERIFY(icon.icon()->codepoint() != circle);
        } else {
            QCOMPARE(icon.icon()->codepoint(), circle);
        }
    }

    void pillsCutLongLabels()
    {
        KTestRoot root;
        const QString label = QStringLiteral("Aguardando sua confirmação");
        const QColor blue(0x1E, 0x5D, 0xC8);
        KChipLabel normal(label, reportspal::kStatusPill.tinted(blue));
        KChipLabel compact(label, reportspal::kStatusPillCompact.tinted(blue));
        QVERIFY(compact.sizeHint().height() < normal.sizeHint().height());
        QVERIFY(compact.sizeHint().width() < normal.sizeHint().width());
        // The detail header's pill: bold 12, 10 by 3 around the text.
        const QFontMetrics metrics(KKitStyle::font(12, QFont::Bold));
        // The height adds 3 above and below the text, 6 in all; the width adds 21, one more than
        // 10 on each side.
        QCOMPARE(normal.sizeHint(),
                 QSize(metrics.horizontalAdvance(label) + 21, metrics.height() + 6));
        QCOMPARE(normal.chipStyle().tone.fg, blue);
        // The background is the same hue at alpha 31 of 255, about 12 percent.
        QCOMPARE(normal.chipStyle().tone.bg.alpha(), 31);
        // What is shown depends on the current width, so the pill first gets its full size and
        // shows the whole label, then half the width, where the label is cut and ends in an
        // ellipsis.
        normal.resize(normal.sizeHint());
        QCOMPARE(normal.shownText(), label);
        normal.resize(normal.sizeHint().width() / 2, normal.sizeHint().height());
        QVERIFY(normal.shownText().endsWith(QStringLiteral("…")));
        QVERIFY(normal.shownText().size() < label.size());
    }
};

QTEST_MAIN(TstReportCommon)
#include "tst_report_common.moc"
