/*
 * Checks how attachment scan verdicts are read from JSON, worded, shown on a chip, fetched and
 * confirmed in a dialog. Small helpers turn literals into scans and attachments, so the parsing
 * and chip tests need no request. The request test scripts the answers of the test environment's
 * own server, while the dialog tests fetch from a signed-in sample server and pass that scan on to
 * the dialog. Scan answers are cached for the whole process, so a test that fetches must clear the
 * cache first, or it could get a verdict stored by an earlier one.
 */
#include "mail_test_env.h"
#include "sample_server.h"

#include "kits/mail/attachment_scan.h"
#include "kits/mail/brand.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <memory>

using namespace mail_test;
using velmail::AttachmentScan;

namespace {

// Fills just the two fields that end up in the scan request's query, such as
// part=4&filename=fotos.zip; the others keep their defaults.
velmail::MailAttachment attachment(const QString &part, const QString &name)
{
    velmail::MailAttachment out;
    out.part = part;
    out.filename = name;
    return out;
}

// The parse result is dereferenced unchecked, so the literal must be valid JSON with an object at
// its top level.
AttachmentScan scanOf(const char *json)
{
    return AttachmentScan::fromJson(kjson::parse(QByteArray(json))->as_object());
}

/// The kit signed in to the sample mail service as ana.
struct SampleEnv : MailEnv {
    // The order matters: the server listens before its origin is read for the host mapping, and
    // the token is known to the server before the app state signs in with it.
    SampleEnv() : MailEnv(false), sample(kSampleDataDir())
    {
        sample.listen(0);
        KHttpTransport::instance().setDevHosts("mail.brisel.test=" + sample.origin());
        sample.state().insert("mail/token.vm-test", "ana@velmar.test");
        kAwait(state().setToken("vm-test"));
        kAwait(state().refreshMe());
        // The request test asks for the same message, folder, part and name as the archive test.
        // Without this the archive test could be handed that earlier verdict, which has no
        // entries.
        velmail::clearScanCache();
    }
    // Null while no dialog is up, which lets the tests poll it in kWaitFor before they look
    // inside.
    QWidget *dialog() const { return window->findChild<QWidget *>("velmail-scan-dialog"); }
    KSampleServer sample;
};

// Returns the texts in child order, so a test can check a row by its position; an empty list means
// that no such label was built.
QStringList labelsNamed(QWidget *root, const char *name)
{
    QStringList out;
    for (const QLabel *label : root->findChildren<QLabel *>(QString::fromLatin1(name)))
        out << label->text();
    return out;
}

/// A tile under a chip: counts the clicks that reach it.
class ClickCounter final : public QWidget {
public:
    int releases = 0;

protected:
    // Qt passes a mouse event that a child ignores on to its parent, so a count here means the
    // chip on top did not take the click.
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
};

} // namespace

class TestMailScan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A missing status reads as "warn", the verdict that asks for confirmation. Malformed list
    // items are dropped and values of the wrong type fall back to a default, without failing the
    // whole scan.
    void verdictsReadTolerantly()
    {
        const AttachmentScan none = scanOf("{}");
        QCOMPARE(none.status, QStringLiteral("warn"));
        QVERIFY(none.needsConfirm());
        const AttachmentScan odd =
            scanOf("{\"status\":\"quarantined\",\"reasons\":[1,{\"code\":\"macro\"}],"
                   "\"entries\":[{\"name\":\"a\",\"encrypted\":\"true\",\"size\":\"9\"},"
                   "{\"name\":\"b\",\"encrypted\":true,\"size\":12.7},\"x\"],\"entryCount\":40.9}");
        // A status that is present but unknown asks for no confirmation, unlike a missing one.
        QVERIFY(!odd.needsConfirm());
        // The bare number 1 is skipped and the object with a code is kept; in the same way "x" is
        // skipped among the entries.
        QCOMPARE(odd.reasons.size(), 1);
        QCOMPARE(odd.entries.size(), 2);
        // The string "true" is not a JSON boolean, so it counts as false, and the size "9" given
        // as a string counts as 0.
        QVERIFY(!odd.entries.at(0).encrypted);
        QCOMPARE(odd.entries.at(0).size, 0);
        QVERIFY(odd.entries.at(1).encrypted);
        // Fractions are cut, not rounded: 12.7 gives 12, and below 40.9 gives 40. The entry count
        // is read on its own and may exceed the number of entries listed.
        QCOMPARE(odd.entries.at(1).size, 12);
        QCOMPARE(odd.entryCount, 40);
    }

    // A reason holds a code, a detail shown in parentheses and the name of the file inside the
    // archive. An empty detail or name leaves out its part of the sentence together with the
    // punctuation around it.
    void reasonTexts()
    {
        MailEnv env(false);
        const velmail::L en("en");
        QCOMPARE(velmail::scanReasonText(en, {"double_ext", "", "fotos.zip"}),
                 QStringLiteral("Name disguised with a double extension — in: fotos.zip"));
        QCOMPARE(velmail::scanReasonText(en, {"exec_ext", ".exe", ""}),
                 QStringLiteral("Program or script (.exe) — runs code when opened"));
        QCOMPARE(velmail::scanReasonText(velmail::L("ja"), {"double_ext", "", ""}),
                 QStringLiteral("二重拡張子で偽装された名前"));
        // A code without a text shows its lookup key, "scanr_" plus the code, so a reason new to
        // the client still leaves a trace on the screen.
        QCOMPARE(velmail::scanReasonText(en, {"new_code", "", ""}),
                 QStringLiteral("scanr_new_code"));
    }

    void chipsShowTheVerdict()
    {
        MailEnv env(false);
        // Made without a parent, so the unique_ptr owns the chip. The same chip then goes through
        // each verdict, which shows that an update replaces text, colours and tooltip in place.
        const std::unique_ptr<KChipButton> chip(velmail::scanChip(std::nullopt));
        QCOMPARE(chip->chipText(), QStringLiteral("Checking…"));
        QVERIFY(!chip->chipStyle().border);
        velmail::setScanChipVerdict(chip.get(),
                                    scanOf("{\"status\":\"safe\",\"engine\":\"clamav+rules\"}"));
        QCOMPARE(chip->chipText(), QStringLiteral("Verified"));
        QCOMPARE(chip->chipStyle().tone.fg, velmail::palette::kScanSafe.fg);
        QCOMPARE(chip->toolTip(),
                 QStringLiteral("Checked by the antivirus (ClamAV) and VelMail safety rules."));
        // With several reasons the tooltip joins their texts with " / " in the order received.
        velmail::setScanChipVerdict(
            chip.get(), scanOf("{\"status\":\"danger\",\"reasons\":[{\"code\":\"pdf_js\"},"
                               "{\"code\":\"eicar\"}]}"));
        QCOMPARE(chip->chipText(), QStringLiteral("Possibly dangerous"));
        QCOMPARE(chip->chipStyle().tone.bg, velmail::palette::kScanDanger.bg);
        QCOMPARE(chip->toolTip(),
                 QStringLiteral("PDF with JavaScript / Antivirus test file (EICAR) detected"));
        // An unknown status is drawn like "warn", although it asks for no confirmation.
        velmail::setScanChipVerdict(chip.get(), scanOf("{\"status\":\"other\"}"));
        QCOMPARE(chip->chipText(), QStringLiteral("Can’t verify"));
        QCOMPARE(chip->chipStyle().tone.line, velmail::palette::kScanWarn.line);
    }

    void aTapOnTheChipIsTheChipsWhenItAsksAConfirmation_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("chips");
        // An empty string stands for having no verdict yet, which the test turns into an empty
        // optional.
        QTest::newRow("checking") << QString() << false;
        QTest::newRow("safe") << QStringLiteral("{\"status\":\"safe\"}") << false;
        QTest::newRow("warn") << QStringLiteral("{\"status\":\"warn\"}") << true;
        QTest::newRow("danger") << QStringLiteral("{\"status\":\"danger\"}") << true;
    }
    void aTapOnTheChipIsTheChipsWhenItAsksAConfirmation()
    {
        // A verdict that asks a confirmation takes the click (its tile does not open as well);
        // another lets it through to the tile.
        QFETCH(QString, json);
        QFETCH(bool, chips);
        MailEnv env(false);
        ClickCounter tile;
        tile.resize(300, 60);
        int taps = 0;
        std::optional<AttachmentScan> scan;
        if (!json.isEmpty())
            scan = scanOf(json.toUtf8().constData());
        // The tile is the chip's parent and deletes it, hence the raw pointer. No layout is set,
        // so the chip is placed and sized by hand before the click.
        QWidget *chip = velmail::scanChip(
            scan, [&] { ++taps; }, &tile);
        chip->move(10, 10);
        chip->resize(chip->sizeHint());
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
        // Exactly one of the two counters moves for each row: for "warn" taps is 1 and releases 0,
        // for "safe" the reverse.
        QCOMPARE(taps, chips ? 1 : 0);
        QCOMPARE(tile.releases, chips ? 0 : 1);
    }

    void chipsPaintAsTheyDid_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("checking") << QString();
        QTest::newRow("safe") << QStringLiteral("{\"status\":\"safe\"}");
        QTest::newRow("warn") << QStringLiteral("{\"status\":\"warn\"}");
        QTest::newRow("danger") << QStringLiteral("{\"status\":\"danger\"}");
    }
    // Draws the expected chip by hand into one image, lets kPaintChip draw into another and
    // compares them pixel by pixel.
    void chipsPaintAsTheyDid()
    {
        // The verdict's chip was a pill half a pixel inside, filled and then outlined (none while
        // checking), its 12-pixel icon 8 from the edge and its demi-bold 11 label at 24.
        QFETCH(QString, json);
        MailEnv env(false);
        std::optional<AttachmentScan> scan;
        if (!json.isEmpty())
            scan = scanOf(json.toUtf8().constData());
        const std::unique_ptr<KChipButton> chip(velmail::scanChip(scan));
        const KChipStyle style = chip->chipStyle();
        const QString label = chip->chipText();
        QFont font = QApplication::font();
        font.setPixelSize(11);
        font.setWeight(QFont::DemiBold);
        // Left margin 8, icon 12, gap 4, label, right margin 8. A label 40 pixels wide gives a
        // chip of 72 by 22.
        const QSize size(8 + 12 + 4 + QFontMetrics(font).horizontalAdvance(label) + 8, 22);
        QCOMPARE(chip->sizeHint(), size);
        const QString sign = !scan              ? QStringLiteral("hourglass")
                             : scan->isSafe()   ? QStringLiteral("shieldCheck")
                             : scan->isDanger() ? QStringLiteral("shieldAlert")
                                                : QStringLiteral("help");
        // Both images must start with the same size, format and white ground, since the
        // antialiased edges blend with what lies beneath them.
        QImage before(size, QImage::Format_ARGB32_Premultiplied);
        before.fill(Qt::white);
        QImage after = before;
        {
            QPainter painter(&before);
            painter.setRenderHint(QPainter::Antialiasing);
            // The half-pixel inset centres the 1-pixel outline on whole pixels: the top edge at
            // 0.5 covers 0 to 1. The box is 21 high, so the radius is 10.5.
            const QRectF box = QRectF(before.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            QPainterPath pill;
            pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
            painter.fillPath(pill, style.tone.bg);
            if (scan) {
                painter.setPen(QPen(style.tone.line, 1));
                painter.drawPath(pill);
            }
            velmail::icon(sign, style.tone.fg).paint(&painter, QRect(8, (22 - 12) / 2, 12, 12));
            painter.setPen(style.tone.fg);
            painter.setFont(font);
            // The text starts at 8 + 12 + 4 = 24 and its box is 2 pixels wider than the label: for
            // a 72-pixel chip, 72 - 30 = 42 for a label of 40.
            painter.drawText(QRect(24, 0, size.width() - 30, 22), Qt::AlignVCenter | Qt::AlignLeft,
                             label);
        }
        {
            // The inner block ends the painter before the images are compared.
            QPainter painter(&after);
            kPaintChip(painter, after.rect(), style, label, velmail::icon(sign, style.tone.fg));
        }
        QCOMPARE(after, before);
    }

    void oneRequestPerAttachmentAndFailuresAskAgain()
    {
        MailEnv env;
        velmail::clearScanCache();
        int asked = 0;
        // The 50 ms delay keeps the first request open while the second call is made, so the two
        // have to share one answer. Later requests get a 500.
        env.server->on("GET", kApi + "attachment/7/scan", [&](const KLocalHttpRequest &) {
            ++asked;
            return asked == 1 ? KScript::json(200, "{\"scan\":{\"status\":\"warn\"}}").withDelay(50)
                              : KScript::json(500, "{}");
        });
        auto first = velmail::scanAttachment(7, "INBOX", attachment("4", "fotos.zip"));
        auto second = velmail::scanAttachment(7, "INBOX", attachment("4", "fotos.zip"));
        QCOMPARE(kAwait(std::move(first)).status, QStringLiteral("warn"));
        QCOMPARE(kAwait(std::move(second)).status, QStringLiteral("warn"));
        QCOMPARE(asked, 1);
        QCOMPARE(QString::fromUtf8(env.to("attachment/7/scan").at(0).target),
                 QStringLiteral(
                     "/api/mobile/v1/attachment/7/scan?folder=INBOX&part=4&filename=fotos.zip"));
        // Known for the run.
        kAwait(velmail::scanAttachment(7, "INBOX", attachment("4", "fotos.zip")));
        QCOMPARE(asked, 1);

        // Another part fails: "Can't verify · Check failed", and the next tile asks again.
        const AttachmentScan failed =
            kAwait(velmail::scanAttachment(7, "INBOX", attachment("5", "x.bin")));
        // A failed request does not throw to the caller; it comes back as a "warn" verdict with a
        // reason of its own.
        QCOMPARE(failed.status, QStringLiteral("warn"));
        // value(0) yields an empty reason if the list is empty, so the comparison fails instead of
        // reading out of range.
        QCOMPARE(velmail::scanReasonText(velmail::L("en"), failed.reasons.value(0)),
                 QStringLiteral("Check failed"));
        kAwait(velmail::scanAttachment(7, "INBOX", attachment("5", "x.bin")));
        // One request for part 4 and two for part 5: a failed check is not kept in the cache.
        QCOMPARE(asked, 3);
    }

    void archivesListTheirFirstThirtyEntries()
    {
        SampleEnv env;
        const velmail::MailAttachment zip = attachment("4", "fotos.zip");
        const AttachmentScan scan = kAwait(velmail::scanAttachment(7, "INBOX", zip));
        QCOMPARE(scan.entries.size(), 35);
        // The last argument picks the confirm button's wording: false gives "Download anyway",
        // true gives "Open anyway".
        auto asking = velmail::showScanDialog(env.window.get(), zip, scan, false);
        QVERIFY(kWaitFor([&] { return env.dialog(); }));
        const QStringList entries = labelsNamed(env.dialog(), "scan-entry");
        QCOMPARE(entries.size(), 30);
        QCOMPARE(entries.at(11), QStringLiteral("visita/IMG_4112.jpg 🔒 password"));
        // The rest is not counted from the 35 entries received, which would leave 5. With 30 rows
        // shown, 10 more means a total of 40 for the archive.
        QCOMPARE(labelsNamed(env.dialog(), "scan-more"), QStringList{"and 10 more file(s)"});
        QCOMPARE(labelsNamed(env.dialog(), "scan-reason"),
                 QStringList{"• Password-protected archive — contents can’t be checked — in: "
                             "visita/IMG_4112.jpg"});
        // This verdict is confirmed with a single click: there is no box to tick and the button is
        // enabled from the start.
        QVERIFY(!env.dialog()->findChild<QCheckBox *>("scan-ack"));
        auto *confirm = env.dialog()->findChild<QPushButton *>("scan-confirm");
        QCOMPARE(confirm->text(), QStringLiteral("Download anyway"));
        QVERIFY(confirm->isEnabled());
        confirm->click();
        QVERIFY(kAwait(std::move(asking)));
    }

    // For a danger verdict the confirm button follows the tick box both ways, and the task yields
    // false on cancel and true on confirm.
    void dangerNeedsTheTick()
    {
        SampleEnv env;
        const velmail::MailAttachment exe = attachment("5", "fatura.pdf.exe");
        const AttachmentScan scan = kAwait(velmail::scanAttachment(7, "INBOX", exe));
        QVERIFY(scan.isDanger());
        auto asking = velmail::showScanDialog(env.window.get(), exe, scan, true);
        QVERIFY(kWaitFor([&] { return env.dialog(); }));
        QCOMPARE(labelsNamed(env.dialog(), "scan-title"),
                 QStringList{"This file may be dangerous"});
        auto *confirm = env.dialog()->findChild<QPushButton *>("scan-confirm");
        auto *tick = env.dialog()->findChild<QCheckBox *>("scan-ack");
        QCOMPARE(confirm->text(), QStringLiteral("Open anyway"));
        QVERIFY(!confirm->isEnabled());
        tick->click();
        QVERIFY(confirm->isEnabled());
        tick->click();
        QVERIFY(!confirm->isEnabled());
        env.dialog()->findChild<QPushButton *>("scan-cancel")->click();
        QVERIFY(!kAwait(std::move(asking)));

        // Opened again: unticked.
        auto again = velmail::showScanDialog(env.window.get(), exe, scan, false);
        QVERIFY(kWaitFor([&] { return env.dialog(); }));
        // The box is looked up again because the earlier pointer belongs to the dialog that was
        // cancelled.
        tick = env.dialog()->findChild<QCheckBox *>("scan-ack");
        QVERIFY(!tick->isChecked());
        tick->click();
        env.dialog()->findChild<QPushButton *>("scan-confirm")->click();
        QVERIFY(kAwait(std::move(again)));
    }

    // Compares each listed text with the English one, so a translation that equals the English
    // counts as a failure; the message names the language and the key.
    void everyScanTextSpeaksEveryLanguage()
    {
        MailEnv env(false);
        const QStringList keys{"scan_checking",   "scan_safe",         "scan_danger",
                               "scan_warn",       "scan_title_danger", "scan_title_warn",
                               "scan_ack",        "scan_more_files",   "scanr_double_ext",
                               "scanr_scan_error"};
        const velmail::L en("en");
        for (const QString &code : velmail::Lang::codes()) {
            if (code == u"en")
                continue;
            for (const QString &key : keys)
                QVERIFY2(velmail::L(code).t(key) != en.t(key), qPrintable(code + " " + key));
        }
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it, below
// the main function made here.
QTEST_MAIN(TestMailScan)
#include "tst_mail_scan.moc"
