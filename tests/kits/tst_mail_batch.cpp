#include "mail_test_env.h"

#include "kits/mail/batch_chip.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_batch.h"
#include "kits/mail/strings.h"

#include <QLabel>
#include <QPushButton>

using namespace mail_test;
using velmail::BatchItem;
using velmail::BatchResult;
using velmail::MailBatch;

namespace {

BatchResult resultOf(const char *json)
{
    return BatchResult::fromJson(kjson::parse(QByteArray(json))->as_object());
}

const char kTrashed[] =
    "{\"op\":\"trash\",\"count\":2,\"undoable\":true,"
    "\"items\":[{\"folder\":\"INBOX\",\"uids\":[5,6]},7],"
    "\"undo\":[{\"folder\":\"INBOX.Trash\",\"uids\":[5,6],\"dest\":\"INBOX\"}]}";

} // namespace

class TestMailBatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
        QCOMPARE(BatchItem::total(items), 3);
    }

    void foldersAndFlags()
    {
        QVERIFY(MailBatch::isArchive("INBOX. Arquivo "));
        QVERIFY(MailBatch::isArchive("[Gmail]/All Mail"));
        QVERIFY(MailBatch::isArchive("Archives"));
        QVERIFY(!MailBatch::isArchive("INBOX.Archived"));
        QVERIFY(MailBatch::isTrash("INBOX.Trash"));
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
        QVERIFY(result.goneKeys("read").isEmpty());
        QCOMPARE(result.goneKeys("delete"), result.keys());
        QCOMPARE(result.goneKeys("trash"), result.keys());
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
            if (code != u"en")
                QVERIFY2(l.t("dlg_spam_ok") != en.t("dlg_spam_ok"), qPrintable(code));
        }
    }

    void confirmationsAsk()
    {
        MailEnv env;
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
        QCOMPARE(dialog->findChildren<QLabel *>().at(1)->text(),
                 QStringLiteral("Permanently delete 7 messages? This cannot be undone."));
        dialog->findChild<QPushButton *>("velmail-confirm-ok")->click();
        QVERIFY(kAwait(std::move(deleting)));
    }

    void doneWithoutUndoIsPlain()
    {
        MailEnv env;
        velmail::MailApi mail;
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
        MailBatch::showDone(env.window.get(), mail, "trash", resultOf(kTrashed), [&] { ++undone; });
        KSnackBar *bar = KSnackBar::current(env.window.get());
        QCOMPARE(bar->objectName(), QStringLiteral("velmail-batch-toast"));
        QPushButton *undo = bar->findChild<QPushButton *>("velmail-batch-undo");
        QVERIFY(undo);
        QCOMPARE(undo->text(), QStringLiteral("Undo"));
        QVERIFY(undo->styleSheet().contains("#8ab4f8"));
        undo->click();
        QVERIFY(kWaitFor([&] { return env.snack() == u"Undone ✓"; }));
        QCOMPARE(
            kBodyOf(env.to("action/batch").last()),
            QByteArray("{\"op\":\"move\",\"items\":[{\"folder\":\"INBOX.Trash\",\"uids\":[5,6],"
                       "\"dest\":\"INBOX\"}]}"));
        QCOMPARE(MailBatch::instance().changed(), before + 1);
        QCOMPARE(undone, 1);
    }

    void chipsTakeTheirColourFromTheirAction()
    {
        MailEnv env;
        velmail::Tokens tokens = velmail::Tokens::of(env.state().brand(), false);
        int taps = 0;
        velmail::BatchChip plain(
            "archive", "Arquivar", [&] { ++taps; }, false, tokens);
        velmail::BatchChip danger(
            "trash", "Excluir definitivamente", [] {}, true, tokens);
        velmail::BatchChip off("star", "Estrela", {}, false, tokens);
        QCOMPARE(plain.contentColor(), tokens.ink);
        QCOMPARE(danger.contentColor(), velmail::palette::kDanger);
        QVERIFY(!off.isEnabled());
        QCOMPARE(off.contentColor(), tokens.border);
        QVERIFY(plain.sizeHint().height() >= 36);
        // A narrow chip wraps its label and grows in height.
        QVERIFY(danger.heightForWidth(90) > danger.heightForWidth(400));
        plain.click();
        off.click();
        QCOMPARE(taps, 1);
    }

    void aFailedUndoSaysWhy()
    {
        MailEnv env;
        env.server->on("POST", kApi + "action/batch",
                       KScript::json(409, "{\"error\":\"gone\",\"message\":\"A pasta mudou.\"}"));
        velmail::MailApi mail;
        const int before = MailBatch::instance().changed();
        MailBatch::showDone(env.window.get(), mail, "archive", resultOf(kTrashed));
        KSnackBar::current(env.window.get())
            ->findChild<QPushButton *>("velmail-batch-undo")
            ->click();
        QVERIFY(kWaitFor([&] { return env.snack().startsWith(u"Could not undo: "); }));
        QCOMPARE(env.snack(), QStringLiteral("Could not undo: A pasta mudou."));
        QCOMPARE(env.snackColour(), QColor("#C5221F"));
        QCOMPARE(MailBatch::instance().changed(), before);
    }
};

QTEST_MAIN(TestMailBatch)
#include "tst_mail_batch.moc"
