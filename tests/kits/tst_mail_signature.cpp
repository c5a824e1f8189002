/*
 * Drives the mail signature page, from its template builder through its two editors to its preview
 * and save, inside a window whose server and, in the preview tests, clock are faked. A test that
 * needs the page builds its own MailEnv, pushes the page, waits for its editor, then acts through
 * the page's methods or finds buttons by object name. Calls that stop at a dialog are started
 * detached, so the test can go on to answer them. Results are read back from the page's text, its
 * preview, the navigator's depth and the recorded requests.
 */
#include "mail_test_env.h"
#include "manual_clock.h"

#include "core/detach.h"
#include "kits/mail/brand.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_body_view.h"
#include "kits/mail/signature_screen.h"
#include "kits/mail/strings.h"
#include "ui/theme/mono_font.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

using namespace mail_test;

namespace {

// All five parameters are strings, so the compiler won't notice two swapped arguments. Fields not
// listed here, such as the signature, keep their defaults, and pushed() fills that one in itself.
velmail::Settings settingsWith(const QString &name, const QString &email, const QString &job,
                               const QString &company, const QString &phone)
{
    velmail::Settings settings;
    settings.displayName = name;
    settings.email = email;
    settings.jobTitle = job;
    settings.company = company;
    settings.phone = phone;
    return settings;
}

QList<velmail::SignatureTemplate> templatesOf(const velmail::Settings &settings)
{
    return velmail::signatureTemplates(settings, QStringLiteral("ana@velmar.test"),
                                       velmail::Brand(), velmail::L(QStringLiteral("en")));
}

/// A signature page pushed on the test window's navigator, its editor built.
velmail::SignatureScreen *pushed(MailEnv &env, const QString &signature)
{
    // Job, company and phone stay empty, so the templates offered on this page are the short forms
    // built from name and address.
    velmail::Settings settings = settingsWith("Ana Lima", "ana@velmar.test", "", "", "");
    settings.signature = signature;
    auto *screen = new velmail::SignatureScreen(settings);
    kDetach(env.navigator->push(screen), QStringLiteral("test"));
    // The editor isn't there as soon as push is called, and the tests dereference editor()
    // straight after this returns, so the wait has to come before the return.
    kWaitFor([screen] { return screen->editor() != nullptr; });
    return screen;
}

// Searches the whole window by object name, dialogs included, and gives null when there is no such
// button. Tests poll for that null to end, as a sign that a dialog has opened. With two signature
// pages open the same name exists twice, so search from the page itself then.
QPushButton *button(MailEnv &env, const char *name)
{
    return env.window->findChild<QPushButton *>(QString::fromLatin1(name));
}

// Selects the characters from start up to, not including, end. textCursor() hands out a copy, so
// the selection takes effect only once it is set back. The positions count characters of the HTML
// source, tags included.
void select(velmail::SignatureScreen *screen, int start, int end)
{
    QTextCursor cursor = screen->editor()->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    screen->editor()->setTextCursor(cursor);
}

} // namespace

// Qt Test runs the private slots as tests, in the order they are declared, and pairs a slot with
// the one of the same name plus "_data" for its rows.
class TestMailSignature : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void templatesUseTheAccountsValues()
    {
        // Empty address and name: the signed-in user's address and its part before "@".
        for (const velmail::SignatureTemplate &t : templatesOf({})) {
            QVERIFY2(t.html.contains(QStringLiteral("ana@velmar.test")), qPrintable(t.name));
            // The templates mark up the name in different ways, so one of three forms is enough.
            QVERIFY2(t.html.contains(QStringLiteral("<b>ana</b>")) ||
                         t.html.contains(QStringLiteral(">ana</span>")) ||
                         t.html.contains(QStringLiteral(">ana</b>")),
                     qPrintable(t.html));
        }
        // Characters with a meaning in HTML, in both name and address. The name must come out
        // escaped once, with "&" as "&amp;" and not escaped a second time, and the quotes matter
        // because the address also lands inside an href attribute.
        const QList<velmail::SignatureTemplate> hostile =
            templatesOf(settingsWith("A&B <x>", "a'b\"@x.test", "", "", ""));
        // The checks below index templates 0 to 4 by position and so lean on this count and on the
        // order.
        QCOMPARE(hostile.size(), 5);
        for (const velmail::SignatureTemplate &t : hostile) {
            QVERIFY2(t.html.contains(QStringLiteral("A&amp;B &lt;x&gt;")), qPrintable(t.html));
            QVERIFY2(t.html.contains(QStringLiteral("a&#39;b&quot;@x.test")), qPrintable(t.html));
            QVERIFY(!t.html.contains(QStringLiteral("<x>")));
        }

        // A company without a job: no job line in the corporate card, a company line in the job
        // template; the warm one ends its company after a break.
        const QList<velmail::SignatureTemplate> noJob =
            templatesOf(settingsWith("Ana", "ana@velmar.test", "", "VELMAR", "+55 11"));
        QCOMPARE(noJob[0].name, QStringLiteral("Minimal"));
        // Compared whole: the minimal template leaves out the company and phone even though both
        // are set here.
        QCOMPARE(noJob[0].html, QStringLiteral("<div style=\"font-family:Arial,sans-serif;font-"
                                               "size:13px;color:#202124\"><b>Ana</b><br>ana@"
                                               "velmar.test</div>"));
        QVERIFY(
            noJob[1].html.contains(QStringLiteral("</b><br><a href=\"mailto:ana@velmar.test\"")));
        QVERIFY(noJob[1].html.contains(QStringLiteral("</a><br>+55 11</td>")));
        // In this template the company shares the job's line, so without a job it is dropped too,
        // and the name is followed directly by the mail link.
        QVERIFY(!noJob[1].html.contains(QStringLiteral("VELMAR")));
        QVERIFY(noJob[2].html.contains(
            QStringLiteral("<b>Ana</b><br>VELMAR<br>ana@velmar.test · +55 11")));
        QVERIFY(
            noJob[4].html.contains(QStringLiteral("Kind regards,<br><b>Ana</b><br>VELMAR<br>")));

        const QList<velmail::SignatureTemplate> withJob =
            templatesOf(settingsWith("Ana", "ana@velmar.test", "Chefe", "VELMAR", ""));
        // With both values set they share one line, joined by a middle dot. The empty phone adds
        // nothing.
        QVERIFY(withJob[1].html.contains(QStringLiteral("<br>Chefe · VELMAR<br><a href")));
        QVERIFY(withJob[2].html.contains(QStringLiteral("<b>Ana</b> — Chefe<br>VELMAR<br>")));
        QVERIFY(withJob[3].html.contains(QStringLiteral("color:#5f6368\">Chefe<br>ana@")));
        // The brand's colours as six lower-case digits.
        QVERIFY(withJob[1].html.contains(QStringLiteral("border-left:3px solid #")));
        // QColor's name() gives "#rrggbb", which is the form expected in the style. Taking it from
        // Brand keeps the test valid when the colour changes.
        const QString accent = velmail::Brand().accent.name().toLower();
        QVERIFY(withJob[3].html.contains(QStringLiteral("background:") + accent + u';'));
    }

    void templatesApplyOrAsk()
    {
        // Three spaces count as blank, so the first template is applied without a question and the
        // call can be awaited to its end.
        MailEnv env;
        velmail::SignatureScreen *screen = pushed(env, QStringLiteral("   "));
        // A blank field takes the template at once, and the preview follows at once.
        kAwait(screen->useTemplate(1));
        QCOMPARE(screen->templateIndex(), 1);
        QCOMPARE(screen->text(), screen->templates().at(1).html);
        QCOMPARE(screen->previewSource(), screen->text());

        // Over text it asks; declining changes nothing.
        kDetach(screen->useTemplate(0), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return button(env, "velmail-confirm-cancel") != nullptr; }));
        QCOMPARE(button(env, "velmail-confirm-ok")->text(), QStringLiteral("Use template"));
        button(env, "velmail-confirm-cancel")->click();
        // Lets the declined call run to its end first. Without this the two comparisons could pass
        // merely because nothing had happened yet.
        kDrainEvents();
        QCOMPARE(screen->templateIndex(), 1);
        QCOMPARE(screen->text(), screen->templates().at(1).html);

        kDetach(screen->useTemplate(0), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return button(env, "velmail-confirm-ok") != nullptr; }));
        button(env, "velmail-confirm-ok")->click();
        QVERIFY(kWaitFor([&] { return screen->templateIndex() == 0; }));
        QCOMPARE(screen->text(), screen->templates().at(0).html);
    }

    void theSourceModeWritesInTheFixedPitchFont()
    {
        MailEnv env;
        velmail::SignatureScreen *screen = pushed(env, QStringLiteral("a word"));
        screen->setSourceMode(true);
        QCOMPARE(screen->editor()->font().family(), KMonoFont::ofPointSize(12.5).family());
        // Read with pointSizeF, since the integer point size can't hold the half.
        QCOMPARE(screen->editor()->font().pointSizeF(), 12.5);
    }

    void toolbarEditsTheSelection()
    {
        // The helpers over the HTML source (the visual editor's own are below).
        MailEnv env;
        velmail::SignatureScreen *screen = pushed(env, QStringLiteral("a word"));
        screen->setSourceMode(true);
        // No selection: the end of the text, the cursor between the tags.
        screen->wrap("<b>", "</b>");
        QCOMPARE(screen->text(), QStringLiteral("a word<b></b>"));
        // "a word" is 6 characters and "<b>" 3, so 9 is the place just before "</b>", where typing
        // goes on in bold.
        QCOMPARE(screen->editor()->textCursor().position(), 9);

        screen->editor()->setPlainText("a word!");
        // Characters 2 to 6 are "word". After wrapping, the cursor is at 2 + 3 + 4 = 9, again
        // before the closing tag.
        select(screen, 2, 6);
        screen->wrap("<b>", "</b>");
        QCOMPARE(screen->text(), QStringLiteral("a <b>word</b>!"));
        QCOMPARE(screen->editor()->textCursor().position(), 9);

        // Clear formatting without a selection: the whole text, lines as "<br>".
        screen->editor()->setPlainText("<div><b>Ana</b><br>Chefe</div>");
        // Drops any selection and puts the cursor at the end, which shows that the whole text is
        // cleared wherever the cursor is.
        screen->editor()->moveCursor(QTextCursor::End);
        screen->clearFormat();
        QCOMPARE(screen->text(), QStringLiteral("Ana<br>Chefe"));
        // With a selection only that part.
        screen->editor()->setPlainText("x <i>y</i> z");
        // Characters 2 to 10 are exactly "<i>y</i>", tags included, so only "y" is left of them.
        select(screen, 2, 10);
        screen->clearFormat();
        QCOMPARE(screen->text(), QStringLiteral("x y z"));
    }

    void linksAndImagesAskForAnAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("image");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<QString>("result");
        QTest::newRow("left at https") << "https://" << false << -1 << "Hi";
        QTest::newRow("blank") << "   " << false << -1 << "Hi";
        QTest::newRow("link, no selection")
            << " https://x.test/?a=1&b=2 " << false << -1
            << "Hi<a href=\"https://x.test/?a=1&amp;b=2\">https://x.test/?a=1&amp;b=2</a>";
        QTest::newRow("link around the selection")
            << "https://x.test" << false << 0 << "<a href=\"https://x.test\">Hi</a>";
        QTest::newRow("image") << "https://x.test/a\".png" << true << -1
                               << "Hi<img src=\"https://x.test/a&quot;.png\" "
                                  "style=\"max-width:200px;height:auto\">";
    }
    void linksAndImagesAskForAnAddress()
    {
        QFETCH(QString, typed);
        QFETCH(bool, image);
        QFETCH(int, selectFrom);
        MailEnv env;
        velmail::SignatureScreen *screen = pushed(env, QStringLiteral("Hi"));
        screen->setSourceMode(true);
        if (selectFrom >= 0)
            select(screen, selectFrom, 2);
        // Both calls wait for the address dialog, so they are detached and the dialog is answered
        // below.
        kDetach(image ? screen->image() : screen->link(), QStringLiteral("test"));
        QLineEdit *field = nullptr;
        QVERIFY(kWaitFor([&] {
            field = env.window->findChild<QLineEdit *>(QStringLiteral("velmail-sig-url"));
            return field != nullptr;
        }));
        QCOMPARE(field->text(), QStringLiteral("https://"));
        field->setText(typed);
        button(env, "velmail-sig-url-ok")->click();
        QVERIFY(kWaitFor([&] {
            return !env.window->findChild<QLineEdit *>(QStringLiteral("velmail-sig-url"));
        }));
        // The field may disappear before the waiting call has put its result into the text, so
        // pending events are run before comparing.
        kDrainEvents();
        QTEST(screen->text(), "result");
    }

    void theVisualEditorShowsTheSignatureAsTheMailDoes()
    {
        MailEnv env;
        const QString signature =
            QStringLiteral("<div><b>Ana</b> Lima<script>alert(1)</script><br><i>Vendas</i>"
                           "<img src=\"file:///etc/hosts\" onerror=\"x()\"></div>");
        velmail::SignatureScreen *screen = pushed(env, signature);
        QTextEdit *visual = screen->visualEditor();
        QVERIFY(visual);
        QVERIFY(visual->isVisible());
        QVERIFY(!screen->editor()->isVisible());
        // Drawn, not shown as tags; what runs is gone, and nothing is read from the machine.
        QCOMPARE(visual->toPlainText().simplified().remove(QChar::ObjectReplacementCharacter),
                 QStringLiteral("Ana Lima Vendas"));
        QTextCursor at(visual->document());
        // A cursor's charFormat() describes the character before it, so position 1 reads the "A".
        at.setPosition(1);
        QVERIFY(at.charFormat().fontWeight() >= QFont::Bold);
        // The cast gives null for a plain QTextDocument. The mail document type is needed here
        // because it records what it fetched, and an empty record shows that the file: picture was
        // not loaded.
        auto *document = qobject_cast<velmail::MailBodyDocument *>(visual->document());
        QVERIFY(document);
        QVERIFY(document->fetched().isEmpty());
        QVERIFY(!visual->toHtml().contains(QStringLiteral("script")));
        // Looking at it, or switching modes, changes nothing of the text.
        screen->setSourceMode(true);
        QVERIFY(screen->editor()->isVisible() && !visual->isVisible());
        screen->setSourceMode(false);
        // Equal to the original down to the script element: cleaning applies to what is drawn and
        // to what an edit writes back, so switching modes must not count as an edit.
        QCOMPARE(screen->text(), signature);

        // An edit there writes the text as HTML, cleaned: bold on a selection stays bold.
        velmail::SignatureScreen *other = pushed(env, QStringLiteral("Ana Lima"));
        QTextEdit *field = other->visualEditor();
        QTextCursor lima(field->document());
        // Characters 4 to 8 of "Ana Lima" are "Lima".
        lima.setPosition(4);
        lima.setPosition(8, QTextCursor::KeepAnchor);
        field->setTextCursor(lima);
        // Searched from this page and not through button(), because the first page is still in the
        // window with a button of the same name.
        other->findChild<QToolButton *>(QStringLiteral("velmail-sig-bold"))->click();
        // The text is parsed back into a document, so the test checks words and weight without
        // depending on the exact HTML Qt writes.
        QTextDocument written;
        written.setHtml(other->text());
        QCOMPARE(written.toPlainText(), QStringLiteral("Ana Lima"));
        QTextCursor read(&written);
        // Position 2 reads the "n" of "Ana", and position 6 below reads the "i" of "Lima".
        read.setPosition(2);
        QVERIFY(read.charFormat().fontWeight() < QFont::Bold);
        read.setPosition(6);
        QVERIFY(read.charFormat().fontWeight() >= QFont::Bold);
        // Typing there reaches the text; clearing the formatting leaves plain words.
        field->moveCursor(QTextCursor::End);
        QTest::keyClicks(field, QStringLiteral("!"));
        written.setHtml(other->text());
        QCOMPARE(written.toPlainText(), QStringLiteral("Ana Lima!"));
        // Without a selection clearFormat() works on the whole text, so the bold on "Lima" must go
        // as well.
        field->moveCursor(QTextCursor::End);
        other->clearFormat();
        written.setHtml(other->text());
        QCOMPARE(written.toPlainText(), QStringLiteral("Ana Lima!"));
        read = QTextCursor(&written);
        read.setPosition(6);
        QVERIFY(read.charFormat().fontWeight() < QFont::Bold);
        // A link's address that is no web or mail address is not kept.
        other->insert(QStringLiteral("<a href=\"javascript:x()\">go</a>"));
        QVERIFY(!other->text().contains(QStringLiteral("javascript")));
    }

    void previewFollowsTheTextAfterAPause()
    {
        // Declared before the environment, so it is in place before the page starts its timers and
        // is destroyed after them.
        KManualClock clock;
        MailEnv env;
        velmail::SignatureScreen *screen = pushed(env, QStringLiteral("Ana"));
        QCOMPARE(screen->previewSource(), QStringLiteral("Ana"));
        screen->editor()->moveCursor(QTextCursor::End);
        // Goes into the source editor while the visual mode is on. The source is what text() and
        // the preview follow in either mode.
        screen->editor()->insertPlainText(QStringLiteral(" Lima"));
        clock.advance(std::chrono::milliseconds(300));
        screen->editor()->insertPlainText(QStringLiteral("!"));
        // The second edit comes at 300 ms and restarts the pause. At 719 ms, 419 after that edit,
        // the preview must still be old; one more millisecond completes 420 and brings it up to
        // date. A pause counted from the first edit would have ended at 420 already.
        clock.advance(std::chrono::milliseconds(419));
        kDrainEvents();
        QCOMPARE(screen->previewSource(), QStringLiteral("Ana"));
        clock.advance(std::chrono::milliseconds(1));
        QCOMPARE(screen->previewSource(), QStringLiteral("Ana Lima!"));

        // Switching modes keeps the text and hides the toolbar.
        screen->setSourceMode(true);
        QVERIFY(!screen->findChild<QWidget *>("velmail-sig-toolbar")->isVisible());
        QCOMPARE(screen->text(), QStringLiteral("Ana Lima!"));
        // Mode 0 is the visual editor, which brings the toolbar back.
        screen->findChild<QPushButton *>("velmail-sig-mode-0")->click();
        QVERIFY(!screen->sourceMode());
        QVERIFY(screen->findChild<QWidget *>("velmail-sig-toolbar")->isVisible());
    }

    void previewRendersThroughTheMailBodyView()
    {
        // The preview is the reader's body view: cleaned HTML, formatting kept, and a remote
        // picture typed into the signature stays behind the bar like in any mail.
        KManualClock clock;
        MailEnv env;
        velmail::SignatureScreen *screen = pushed(
            env, QStringLiteral("<b>Ana</b> Lima<script>alert(1)</script><br><i>Vendas</i>"));
        velmail::MailBodyView *view = screen->previewView();
        QVERIFY(view);
        QVERIFY(!view->plainOnly());
        // Reading the document waits until the view has fitted its content at least once.
        QVERIFY(kWaitFor([view] { return view->fittings() > 0; }));
        QTextDocument *doc = view->document();
        QCOMPARE(doc->toPlainText().simplified(), QStringLiteral("Ana Lima Vendas"));
        QTextCursor bold(doc);
        bold.setPosition(1);
        QVERIFY(bold.charFormat().fontWeight() >= QFont::Bold);
        QVERIFY(!view->showsRemoteBar());

        // The preview is remade once the typing pause has passed. The new view may take the
        // old one's address, so the old one is watched, not compared.
        const QPointer<velmail::MailBodyView> first(view);
        screen->editor()->setPlainText(
            QStringLiteral("Ana<img src=\"https://cdn.brisel.test/logo.png\">"));
        clock.advance(std::chrono::milliseconds(velmail::SignatureScreen::kPreviewDelayMs));
        // A QPointer turns null when its object is destroyed, so this proves that the old view is
        // gone and not just hidden. Don't use the plain pointer to it past this point.
        QVERIFY(first.isNull());
        velmail::MailBodyView *next = screen->previewView();
        QVERIFY(next);
        QVERIFY(kWaitFor([next] { return next->fittings() > 0; }));
        QVERIFY(next->showsRemoteBar());
        // The bar is shown and nothing was fetched: the remote picture waits for the reader's
        // consent.
        QVERIFY(next->document()->fetched().isEmpty());

        // A blank signature shows the body view's "(no content)".
        screen->editor()->setPlainText(QString());
        clock.advance(std::chrono::milliseconds(velmail::SignatureScreen::kPreviewDelayMs));
        QVERIFY(screen->previewView()->plainOnly());
    }

    void saveSendsTheTextAndCloses()
    {
        MailEnv env;
        env.server->on("POST", kApi + "settings", KScript::json(200, "{\"signature\":\"x\"}"));
        // Counted before the page opens, so the exact "+1" below covers opening and saving
        // together: one fresh read of the account in all.
        const int meBefore = int(env.to("me").size());
        velmail::SignatureScreen *screen = pushed(env, QStringLiteral("  <b>Ana</b>\n "));
        // The start page plus this one. Going back to 1 is the sign that the page closed itself
        // after the save.
        QCOMPARE(env.navigator->depth(), 2);
        button(env, "velmail-sig-save")->click();
        QVERIFY(kWaitFor([&] { return env.navigator->depth() == 1; }));
        // The body carries the signature alone, with its outer spaces and line break kept. Blank
        // text is recognised elsewhere, but saving doesn't trim.
        QCOMPARE(env.to("settings").last().body,
                 QByteArray("{\"signature\":\"  <b>Ana</b>\\n \"}"));
        QCOMPARE(int(env.to("me").size()), meBefore + 1);
        QCOMPARE(env.snack(), QStringLiteral("Settings saved ✓"));
        Q_UNUSED(screen);
    }

    void aFailedSaveStays()
    {
        MailEnv env;
        env.server->on("POST", kApi + "settings",
                       KScript::json(500, "{\"error\":\"boom\",\"message\":\"Falhou.\"}"));
        velmail::SignatureScreen *screen = pushed(env, QStringLiteral("Ana"));
        // Set up before the click so that no emission is missed. wait() reacts to signals that
        // arrive after it is called, so the save has to end later than the click itself.
        QSignalSpy ended(screen, &velmail::SignatureScreen::saveEnded);
        button(env, "velmail-sig-save")->click();
        // Checked without running events: the button is disabled within the click, which keeps a
        // second click from sending the save twice. It must come back once the save has failed, so
        // the user can try again.
        QVERIFY(!button(env, "velmail-sig-save")->isEnabled());
        QVERIFY(ended.wait());
        QCOMPARE(env.navigator->depth(), 2);
        QVERIFY(!env.snack().isEmpty());
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);
        QVERIFY(button(env, "velmail-sig-save")->isEnabled());
        QCOMPARE(screen->text(), QStringLiteral("Ana"));
    }

    void withoutSettingsItReadsThem()
    {
        MailEnv env;
        env.server->on("GET", kApi + "settings",
                       KScript::json(200, "{\"email\":\"ana@velmar.test\",\"signature\":\"S\"}"));
        // Built without settings, the page has to request them, and the text comes from the
        // "signature" in the reply.
        auto *screen = new velmail::SignatureScreen();
        kDetach(env.navigator->push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return screen->editor() != nullptr; }));
        QCOMPARE(screen->text(), QStringLiteral("S"));
        screen->editor()->setPlainText("typed");
        // Once the editor exists, a reload must neither replace what was typed nor send another
        // request, hence the count of 1 below.
        screen->reload();
        kDrainEvents();
        QCOMPARE(screen->text(), QStringLiteral("typed"));
        QCOMPARE(env.to("settings").size(), 1);
    }
};

// Supplies main() with the application object widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestMailSignature)
#include "tst_mail_signature.moc"
