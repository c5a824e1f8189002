/*
 * Exercises batch mail actions from selection keys to undo: keys are grouped into per-folder
 * items, JSON answers are read into results, and those results drive the snack bar and its Undo
 * button. Pure parsing and text checks need no window, while the dialog, snack and chip tests each
 * build their own MailEnv. Undo tests script a reply on that environment's server, click the
 * button, then wait for the snack to change before reading the request. The changed() counter sits
 * on one shared MailBatch instance, so tests compare it with a value taken beforehand. Chip
 * drawing is compared pixel by pixel with a hand-painted image.
 */
#include "mail_test_env.h"

#include "kits/mail/brand.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_batch.h"
#include "kits/mail/strings.h"

#include "manual_clock.h"
#include "ui/kit/chip_button.h"
#include "ui/theme/motion.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScopeGuard>

#include <chrono>
#include <cmath>
#include <memory>

using namespace mail_test;
using velmail::BatchItem;
using velmail::BatchResult;
using velmail::MailBatch;

namespace {

// The parse result is dereferenced unchecked, so the text passed in must be valid JSON with an
// object at the top.
BatchResult resultOf(const char *json)
{
    return BatchResult::fromJson(kjson::parse(QByteArray(json))->as_object());
}

// The 7 among the items is deliberate: it is valid JSON but no object. In the undo entry, folder
// is where the messages lie after the action and dest is where they go back to.
const char kTrashed[] =
    "{\"op\":\"trash\",\"count\":2,\"undoable\":true,"
    "\"items\":[{\"folder\":\"INBOX\",\"uids\":[5,6]},7],"
    "\"undo\":[{\"folder\":\"INBOX.Trash\",\"uids\":[5,6],\"dest\":\"INBOX\"}]}";

} // namespace

class TestMailBatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A key splits at its last "::", so "A::b::5" gives folder "A::b" and uid 5. Keys with a uid
    // that is no number, with uid 0 or without a separator are dropped, and folders keep the order
    // in which they first appear.
    void keysGroupByFolder()
    {
        const QList<BatchItem> items =
            BatchItem::fromKeys({"A::b::5", "INBOX::7", "A::b::x", "INBOX::0", "A::b::6", "nokey"});
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).folder, QStringLiteral("A::b"));
        QCOMPARE(items.at(0).uids, (QList<qint64>{5, 6}));
        QCOMPARE(items.at(1).folder, QStringLiteral("INBOX"));
        QCOMPARE(items.at(1).uids, (QList<qint64>{7}));
        QVERIFY(!items.at(0).dest);
        // Total counts messages, not folders: two uids in "A::b" plus one in "INBOX".
        QCOMPARE(BatchItem::total(items), 3);
    }

    void foldersAndFlags()
    {
        // The blanks around the last part of the name do not prevent a match.
        QVERIFY(MailBatch::isArchive("INBOX. Arquivo "));
        QVERIFY(MailBatch::isArchive("[Gmail]/All Mail"));
        QVERIFY(MailBatch::isArchive("Archives"));
        // The archive name has to match as a whole, so a longer word with the same beginning does
        // not count.
        QVERIFY(!MailBatch::isArchive("INBOX.Archived"));
        QVERIFY(MailBatch::isTrash("INBOX.Trash"));
        // Unlike the line before, this differs only in case, which is enough to fail the trash
        // match.
        QVERIFY(!MailBatch::isTrash("inbox.trash"));
        QVERIFY(MailBatch::isFlag("unstar"));
        QVERIFY(!MailBatch::isFlag("trash"));
    }

    void resultsReadTolerantly()
    {
        const BatchResult result = resultOf(kTrashed);
        QCOMPARE(result.items.size(), 1); // the element that is no object is skipped
        QVERIFY(result.canUndo());
        QCOMPARE(result.keys(), (QStringList{"INBOX::5", "INBOX::6"}));
        // Marking as read leaves messages where they are, so no key is gone; delete and trash
        // remove them all from the list.
        QVERIFY(result.goneKeys("read").isEmpty());
        QCOMPARE(result.goneKeys("delete"), result.keys());
        QCOMPARE(result.goneKeys("trash"), result.keys());
        // Covers several odd values at once: 2.9 is cut to 2, a missing folder becomes INBOX, the
        // string "4" is taken as a number, "x", 0 and -1 are dropped, and a numeric 1 does not
        // pass for true.
        const BatchResult odd =
            resultOf("{\"count\":2.9,\"items\":[{\"uids\":[\"4\",\"x\",0,-1,8]}],\"undoable\":1}");
        QCOMPARE(odd.count, 2);
        QCOMPARE(odd.items.at(0).folder, QStringLiteral("INBOX"));
        QCOMPARE(odd.items.at(0).uids, (QList<qint64>{4, 8}));
        QVERIFY(!odd.undoable);
        QVERIFY(odd.goneKeys("trash").isEmpty()); // no undo: nothing counts as gone
    }

    void texts()
    {
        const velmail::L en("en");
        // An absent total means the count is still pending, which is distinct from any number.
        QCOMPARE(MailBatch::selectionSummary(en, 3, std::nullopt),
                 QStringLiteral("3 conversations · counting messages…"));
        QCOMPARE(MailBatch::selectionSummary(en, 1, 7),
                 QStringLiteral("1 conversation · 7 messages"));
        QCOMPARE(MailBatch::doneText(en, "trash", 2),
                 QStringLiteral("Moved to Trash · 2 messages"));
        QCOMPARE(MailBatch::doneText(en, "star", 1), QStringLiteral("Updated · 1 message"));
        QCOMPARE(MailBatch::doneText(velmail::L("pt"), "archive", 1),
                 QStringLiteral("Arquivado · 1 mensagem"));
        // Every language the kit speaks has the spam question.
        for (const QString &code : velmail::Lang::codes()) {
            const velmail::L l(code);
            QVERIFY2(l.t("dlg_spam_t") != u"dlg_spam_t" && l.t("dlg_spam_ok") != u"dlg_spam_ok",
                     qPrintable(code));
            // Being different from its key is not enough: a language that showed the English text
            // would pass the check above, so the button text must differ from English too.
            if (code != u"en")
                QVERIFY2(l.t("dlg_spam_ok") != en.t("dlg_spam_ok"), qPrintable(code));
        }
    }

    void confirmationsAsk()
    {
        MailEnv env;
        // The answer stays pending while the test works the dialog. It may be awaited only after
        // the click, since until then there is nothing to deliver.
        auto spam = MailBatch::confirmSpam(env.window.get(), 3);
        QVERIFY(kWaitFor([&] { return env.window->findChild<QWidget *>("velmail-confirm"); }));
        QWidget *dialog = env.window->findChild<QWidget *>("velmail-confirm");
        QStringList texts;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            texts << label->text();
        QCOMPARE(texts, (QStringList{"Report spam", "3 messages — Move to Spam?"}));
        dialog->findChild<QPushButton *>("velmail-confirm-cancel")->click();
        QVERIFY(!kAwait(std::move(spam)));

        auto deleting = MailBatch::confirmDeleteForever(env.window.get(), 7);
        QVERIFY(kWaitFor([&] { return env.window->findChild<QWidget *>("velmail-confirm"); }));
        dialog = env.window->findChild<QWidget *>("velmail-confirm");
        // Labels come in the order seen in the spam dialog, title first, so index 1 is the
        // message.
        QCOMPARE(dialog->findChildren<QLabel *>().at(1)->text(),
                 QStringLiteral("Permanently delete 7 messages? This cannot be undone."));
        dialog->findChild<QPushButton *>("velmail-confirm-ok")->click();
        QVERIFY(kAwait(std::move(deleting)));
    }

    void doneWithoutUndoIsPlain()
    {
        MailEnv env;
        velmail::MailApi mail;
        // The flag says undoable but the undo list is empty, so there is nothing to send back and
        // no button may appear. The 2 in the text comes from count, as the answer carries no
        // items.
        MailBatch::showDone(env.window.get(), mail, "trash",
                            resultOf("{\"count\":2,\"undoable\":true,\"undo\":[]}"));
        QCOMPARE(env.snack(), QStringLiteral("Moved to Trash · 2 messages"));
        QCOMPARE(env.snackColour(), QColor("#323232"));
        QVERIFY(!KSnackBar::current(env.window.get())->actionButton());
    }

    void undoMovesBackOnce()
    {
        MailEnv env;
        env.server->on("POST", kApi + "action/batch", KScript::json(200, "{\"op\":\"move\"}"));
        velmail::MailApi mail;
        int undone = 0;
        const int before = MailBatch::instance().changed();
        // The callback captures a local by reference and runs once the undo has succeeded, so the
        // test must wait for that before it returns.
        MailBatch::showDone(env.window.get(), mail, "trash", resultOf(kTrashed), [&] { ++undone; });
        KSnackBar *bar = KSnackBar::current(env.window.get());
        QCOMPARE(bar->objectName(), QStringLiteral("velmail-batch-toast"));
        QPushButton *undo = bar->findChild<QPushButton *>("velmail-batch-undo");
        QVERIFY(undo);
        QCOMPARE(undo->text(), QStringLiteral("Undo"));
        QVERIFY(undo->styleSheet().contains("#8ab4f8"));
        undo->click();
        QVERIFY(kWaitFor([&] { return env.snack() == u"Undone ✓"; }));
        // The undo entries go out unchanged as the items of a move. The comparison is by bytes, so
        // the order of the fields matters as well.
        QCOMPARE(
            kBodyOf(env.to("action/batch").last()),
            QByteArray("{\"op\":\"move\",\"items\":[{\"folder\":\"INBOX.Trash\",\"uids\":[5,6],"
                       "\"dest\":\"INBOX\"}]}"));
        QCOMPARE(MailBatch::instance().changed(), before + 1);
        QCOMPARE(undone, 1);
    }

    void chipsDrawAsTheSelectionBarDrewThem_data()
    {
        QTest::addColumn<bool>("danger");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("pressed");
        // 0 keeps the natural width; other values are doubled to give the width in pixels, so 90
        // means 180 and 60 means 120.
        QTest::addColumn<int>("narrowTo");
        QTest::newRow("plain") << false << true << false << 0;
        QTest::newRow("dangerous") << true << true << false << 0;
        QTest::newRow("off") << false << false << false << 0;
        QTest::newRow("dangerous, off") << true << false << false << 0;
        QTest::newRow("pressed") << false << true << true << 0;
        QTest::newRow("dangerous, pressed") << true << true << true << 0;
        QTest::newRow("wrapped") << false << true << false << 90;
        QTest::newRow("dangerous, wrapped in three") << true << true << false << 60;
    }
    void chipsDrawAsTheSelectionBarDrewThem()
    {
        // An icon (16) and 6 pixels before a medium 13 label, 12 at the sides and 6 above and
        // below, at least 36 high, a pill half a pixel inside its line; red on red when
        // dangerous; in the line's colour without an action; a press darkens it in the label's
        // colour at 12 %; narrower than its label it wraps at the words, the lines in the
        // middle and the icon in the middle of the whole chip. Drawn here by hand.
        QFETCH(bool, danger);
        QFETCH(bool, on);
        QFETCH(bool, pressed);
        QFETCH(int, narrowTo);
        MailEnv env;
        const velmail::Tokens tokens = velmail::Tokens::of(env.state().brand(), false);
        const QString label = QStringLiteral("Excluir definitivamente da pasta");
        int taps = 0;
        // An empty function is what turns the chip off; there is no separate flag for it.
        std::unique_ptr<KChipButton> chip(velmail::batchChip(
            "trash", label, on ? std::function<void()>([&] { ++taps; }) : std::function<void()>(),
            danger, tokens));
        QCOMPARE(chip->isEnabled(), on);
        QCOMPARE(chip->accessibleName(), label);
        // Being off outranks danger: a dangerous chip without an action takes the border colour,
        // not red.
        const QColor ink = !on ? tokens.border : danger ? velmail::palette::kDanger : tokens.ink;
        QCOMPARE(chip->shownInk(), ink);

        QFont font = QApplication::font();
        font.setPixelSize(13);
        font.setWeight(QFont::Medium);
        const QFontMetrics metrics(font);
        // 24 is the padding of both sides and 22 the icon with its gap, so a 180 wide chip leaves
        // 134 for the label. The height of 10'000 lets the text wrap freely, and the width never
        // drops below 1.
        const auto labelOf = [&](int width) {
            return metrics.boundingRect(QRect(0, 0, std::max(1, width - 24 - 22), 10'000),
                                        Qt::TextWordWrap, label);
        };
        // A label 16 high gives 28, raised to the minimum of 36; one 40 high gives 52.
        const auto heightOf = [&](int width) {
            return std::max(36, std::max(16, labelOf(width).height()) + 12);
        };
        // The extra pixel belongs to the expected width, and the size hint is compared exactly.
        const int whole = 24 + 22 + metrics.horizontalAdvance(label) + 1;
        QCOMPARE(chip->sizeHint(), QSize(whole, heightOf(whole)));
        QCOMPARE(chip->minimumSizeHint(), chip->sizeHint());
        QVERIFY(chip->hasHeightForWidth());
        const int width = narrowTo > 0 ? narrowTo * 2 : whole;
        QCOMPARE(chip->heightForWidth(width), heightOf(width));
        if (narrowTo > 0)
            QVERIFY(heightOf(width) > heightOf(whole));
        const QSize size(width, heightOf(width));
        chip->resize(size);
        if (pressed)
            chip->setDown(true);

        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            // The block ends the painter before the image is compared.
            QPainter q(&expected);
            q.setRenderHint(QPainter::Antialiasing);
            // The half pixel inset puts the one pixel line on pixel centres. A chip 36 high gets a
            // box 35 high and a corner radius of 17.5.
            const QRectF box = QRectF(expected.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            QPainterPath pill;
            pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
            QColor fill = velmail::palette::kDanger;
            fill.setAlphaF(0.08);
            QColor outline = velmail::palette::kDanger;
            outline.setAlphaF(0.5);
            const bool red = on && danger;
            if (red)
                q.fillPath(pill, fill);
            // The shade lies over the red fill and under the outline, icon and label; with
            // translucent colours another order would give other pixels.
            if (pressed) {
                QColor shade = ink;
                shade.setAlphaF(0.12);
                q.fillPath(pill, shade);
            }
            q.setPen(QPen(red ? outline : tokens.border, 1));
            q.drawPath(pill);
            velmail::icon("trash", ink).paint(&q, QRect(12, (size.height() - 16) / 2, 16, 16));
            q.setPen(ink);
            q.setFont(font);
            const QRect text = labelOf(width);
            // 34 is the left padding, icon and gap (12 + 16 + 6), and 46 is all the width the
            // label cannot use (24 + 22).
            q.drawText(QRect(34, (size.height() - text.height()) / 2, width - 46, text.height()),
                       Qt::TextWordWrap | Qt::AlignVCenter | Qt::AlignLeft, label);
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        // Leaving out the window background keeps the white fill wherever the chip paints nothing,
        // as in the expected image.
        chip->render(&image, {}, {}, QWidget::DrawChildren);
        QCOMPARE(image, expected);

        if (pressed)
            chip->setDown(false);
        // click() does nothing on a disabled button, so a chip without an action stays at zero
        // taps.
        chip->click();
        QCOMPARE(taps, on ? 1 : 0);
    }

    void aChipTurnedOffGlidesToItsOffColour()
    {
        // Shown, a chip turned off takes 200 ms to reach the line's colour; one made without an
        // action shows it at once.
        MailEnv env;
        const double motion = KMotion::factor();
        KMotion::setFactor(1);
        // The motion factor is global, and a failing QCOMPARE returns early; the guard restores it
        // on either path.
        const auto restore = qScopeGuard([motion] { KMotion::setFactor(motion); });
        KManualClock clock;
        const velmail::Tokens tokens = velmail::Tokens::of(env.state().brand(), false);
        std::unique_ptr<KChipButton> off(velmail::batchChip("star", "Estrela", {}, false, tokens));
        QCOMPARE(off->shownInk(), tokens.border);
        QCOMPARE(clock.activeTimers(), 0);

        std::unique_ptr<KChipButton> chip(velmail::batchChip(
            "archive", "Arquivar", [] {}, false, tokens));
        chip->show();
        chip->setEnabled(false);
        // No time has passed on the manual clock, so the glide is still at its starting colour.
        QCOMPARE(chip->shownInk(), tokens.ink);
        clock.advance(std::chrono::milliseconds(96));
        const QColor between = chip->shownInk();
        // Near half way at 96 of the 200 ms.
        const auto halfWay = [](float from, float to, float now) {
            return std::abs(now - (from + to) / 2) < 0.05;
        };
        QVERIFY(between != tokens.ink && between != tokens.border);
        QVERIFY(halfWay(tokens.ink.redF(), tokens.border.redF(), between.redF()));
        QVERIFY(halfWay(tokens.ink.greenF(), tokens.border.greenF(), between.greenF()));
        QVERIFY(halfWay(tokens.ink.blueF(), tokens.border.blueF(), between.blueF()));
        // 96 + 112 = 208 ms, just past the end; by then the glide must also have released its
        // timer.
        clock.advance(std::chrono::milliseconds(112));
        QCOMPARE(chip->shownInk(), tokens.border);
        QCOMPARE(clock.activeTimers(), 0);
    }

    void aFailedUndoSaysWhy()
    {
        MailEnv env;
        env.server->on("POST", kApi + "action/batch",
                       KScript::json(409, "{\"error\":\"gone\",\"message\":\"A pasta mudou.\"}"));
        velmail::MailApi mail;
        const int before = MailBatch::instance().changed();
        // No callback is given here, so it is optional.
        MailBatch::showDone(env.window.get(), mail, "archive", resultOf(kTrashed));
        KSnackBar::current(env.window.get())
            ->findChild<QPushButton *>("velmail-batch-undo")
            ->click();
        QVERIFY(kWaitFor([&] { return env.snack().startsWith(u"Could not undo: "); }));
        // The snack shows the message of the reply, not its error code, and a failed undo leaves
        // the counter as it was.
        QCOMPARE(env.snack(), QStringLiteral("Could not undo: A pasta mudou."));
        QCOMPARE(env.snackColour(), QColor("#C5221F"));
        QCOMPARE(MailBatch::instance().changed(), before);
    }
};

// Creates the QApplication that the widgets and fonts here rely on, then runs the slots.
QTEST_MAIN(TestMailBatch)
#include "tst_mail_batch.moc"
