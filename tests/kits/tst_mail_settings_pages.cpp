/*
 * Drives the mail settings screen and its pages as widgets in a window, against a scripted local
 * HTTP server, and checks what they send, show and store. A typical test builds a PagesEnv, which
 * registers the server's answers and loads the record into a controller, then pushes a page that
 * works on that controller. It edits fields or clicks rows, awaits the page's task, and compares
 * the posted bodies, the request trail and the snack text. Answers a page needs must be in place
 * before the call that asks for them. The file picker and the preferences are process-wide, so
 * tests set or clear them before relying on them.
 */
#include "mail_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "core/prefs.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/settings_pages.h"
#include "kits/mail/settings_screen.h"
#include "kits/mail/settings_tabs.h"
#include "kits/settings/settings.h"
#include "multipart.h"
#include "ui/kit/chip_button.h"
#include "url_recorder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace mail_test;

namespace {

/// Hands back fixed files.
class FixedFiles final : public KFilePicker {
public:
    QStringList answer;
    // Returns a copy, so the same answer serves repeated picks and a test can assign a new list
    // between two of them. The options are ignored.
    QCoro::Task<QStringList> choose(KPickOptions) override { co_return QStringList(answer); }
};

// The default record. Its zone is one the account page doesn't offer, which gives that page a
// change to save before anything is typed. Tests derive variants with replace(), so the exact text
// of the values matters: `"Ana",` occurs once and marks the spot where hasAvatar is inserted.
const QByteArray kAna = "{\"email\":\"ana@velmar.test\",\"displayName\":\"Ana\","
                        "\"initials\":\"AL\",\"phone\":\"+55 11 4002-8922\",\"jobTitle\":\"\","
                        "\"company\":\"VELMAR\",\"timezone\":\"Europe/Paris\"}";

/// The kit signed in through its host; GET `settings` answers `settings`, POST `settings`
/// answers `saved` (else `settings`).
struct PagesEnv : MailEnv {
    // The handlers capture `this` and read the fields when a request arrives, so a test can change
    // the answers midway. The refresh comes last because it needs the GET route; it also leaves
    // one settings request in the log before a test starts, which is why tests count from a
    // `before` mark.
    explicit PagesEnv(QByteArray record = kAna) : settings(std::move(record))
    {
        server->on("GET", kApi + "settings",
                   [this](const KLocalHttpRequest &) { return KScript::json(200, settings); });
        server->on("POST", kApi + "settings", [this](const KLocalHttpRequest &) {
            return KScript::json(200, saved.isEmpty() ? settings : saved);
        });
        KFilePicker::setInstance(&files);
        kAwait(ctl.refresh());
    }
    // The picker instance points at a member, so it is unset here, before the members are
    // destroyed.
    ~PagesEnv() override { KFilePicker::setInstance(nullptr); }

    // Detaches the push instead of awaiting it, then drains the event queue, so the caller gets
    // its page back while it is open and can look up widgets in it at once.
    template <class P>
    P *push(P *page)
    {
        kDetach(navigator->push(page), QStringLiteral("test"));
        kDrainEvents();
        return page;
    }
    /// The bodies posted to `path`, in order.
    [[nodiscard]] QStringList posted(const QString &path) const
    {
        // The same path can be both read and written, as `settings` is, so the GETs are filtered
        // out here.
        QStringList out;
        for (const KLocalHttpRequest &request : to(path))
            if (request.method == "POST")
                out.append(QString::fromUtf8(request.body));
        return out;
    }
    /// Every request's method and path below the API root, in order.
    [[nodiscard]] QStringList trail() const
    {
        // Gives entries such as "POST settings". The API root is cut off by length, which relies
        // on the logged paths starting with it.
        QStringList out;
        for (const KLocalHttpRequest &request : server->requests())
            out.append(QString::fromLatin1(request.method) + u' ' + request.path.mid(kApi.size()));
        return out;
    }
    // Searches the whole subtree of `in` and gives null when no widget has both the type and the
    // name.
    template <class T>
    T *find(QWidget *in, const QString &name) const
    {
        return in->findChild<T *>(name);
    }

    // Also the answer to a POST while `saved` is empty. Assigning it changes later answers only;
    // what the controller has already loaded stays as it is until it fetches again.
    QByteArray settings;
    QByteArray saved;
    FixedFiles files;
    velmail::SettingsCtl ctl;
};

// Replaces the field's text through key events instead of setText, so the field handles the input
// one character at a time, as with a user. Selecting and deleting first keeps the old text from
// mixing with the new.
void type(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

} // namespace

// Each test slot builds its own environment. A slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestMailSettingsPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Goes through the keyboard: the row gets the focus and Return must open the page.
    void theHubOpensThePagesWithItsController()
    {
        PagesEnv env;
        env.server->on("GET", kApi + "settings", KScript::json(200, kAna));
        auto *screen = new velmail::SettingsScreen();
        kDetach(env.navigator->push(screen), QStringLiteral("test"));
        // tabs() can still be null after the push, so the rows are looked up only once it is set.
        QVERIFY(kWaitFor([screen] { return screen->tabs() != nullptr; }));
        // Inside a host the program's look rules: no Appearance row.
        QVERIFY(!env.window->findChild<QWidget *>("velmail-settings-appearance"));
        auto *account =
            env.window->findChild<velmail::SettingsNavRow *>("velmail-settings-account");
        QVERIFY(account);
        account->setFocus();
        QTest::keyClick(account, Qt::Key_Return);
        velmail::ContaPage *page = nullptr;
        QVERIFY(kWaitFor([&] { return (page = env.window->findChild<velmail::ContaPage *>()); }));
        // Compared by address: the page must work on the screen's own controller, not on a second
        // one with its own copy of the record.
        QCOMPARE(page->ctl(), &screen->ctl());
        QCOMPARE(page->zone(), QStringLiteral("Asia/Tokyo"));
        QVERIFY(kUnnamedControls(page).isEmpty());
    }

    void withoutAHostAppearanceIsTheLastGeneralRow()
    {
        MailEnv env(false, QSize(420, 860));
        env.server->on("GET", kApi + "me", KScript::json(200, "{\"email\":\"ana@velmar.test\"}"));
        env.server->on("GET", kApi + "settings", KScript::json(200, kAna));
        // This environment signs in by hand: first the token, then the `me` request, for which the
        // route above must already exist.
        kAwait(env.state().setToken(QStringLiteral("K1")));
        kAwait(env.state().refreshMe());
        auto *screen = new velmail::SettingsScreen();
        kDetach(env.navigator->push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([screen] { return screen->tabs() != nullptr; }));
        QWidget *appearance = env.window->findChild<QWidget *>("velmail-settings-appearance");
        QVERIFY(appearance);
        // Only direct children count, so rows nested deeper can't slip in. findChildren lists
        // siblings in child order, which stands here for their order in the section.
        const QList<velmail::SettingsNavRow *> rows =
            appearance->parentWidget()->findChildren<velmail::SettingsNavRow *>(
                QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(rows.last(), appearance);

        // Account & privacy's rows push the password and recovery pages.
        screen->tabs()->choose(4);
        QWidget *recovery = nullptr;
        // Polls for the row, since switching tabs needn't have built its content by the time
        // choose() returns.
        QVERIFY(kWaitFor([&] {
            return (recovery = env.window->findChild<QWidget *>("velmail-settings-recovery"));
        }));
        recovery->setFocus();
        QTest::keyClick(recovery, Qt::Key_Return);
        velmail::RecoveryPage *page = nullptr;
        QVERIFY(
            kWaitFor([&] { return (page = env.window->findChild<velmail::RecoveryPage *>()); }));
        QCOMPARE(page->ctl(), &screen->ctl());
    }

    // The page compares its fields with the loaded record and posts the differences alone. Here
    // the stored zone is Paris and the shown one Tokyo, so the first save has something to send
    // although nothing was typed.
    void theAccountPageSendsOnlyWhatChanged()
    {
        PagesEnv env;
        auto *page = env.push(new velmail::ContaPage(&env.ctl));
        QVERIFY(kUnnamedControls(page).isEmpty());
        // A zone outside the list shows, and saves, as Tokyo.
        QCOMPARE(page->zone(), QStringLiteral("Asia/Tokyo"));
        QCOMPARE(env.find<velmail::SettingsPickerField>(page, "velmail-conta-zone")->shown(),
                 QStringLiteral("Asia/Tokyo"));
        // The answer to the POST carries the zone just saved. The trail below has no further GET
        // settings, so the page receives no other fresh copy of the record to compare with next
        // time.
        env.saved = QByteArray(kAna).replace("Europe/Paris", "Asia/Tokyo");
        const int before = int(env.server->requests().size());
        kAwait(page->save());
        QCOMPARE(env.posted("settings"), QStringList{"{\"timezone\":\"Asia/Tokyo\"}"});
        QCOMPARE(env.trail().mid(before), (QStringList{"POST settings", "GET me"}));
        QCOMPARE(env.snack(), QStringLiteral("Settings saved ✓"));
        // Nothing changed since: nothing is sent, and it says saved.
        KSnackBar::hide(env.window.get());
        // The snack bar was hidden just before, so the text found below must come from this second
        // save.
        kAwait(page->save());
        QCOMPARE(env.posted("settings").size(), 1);
        QCOMPARE(env.snack(), QStringLiteral("Settings saved ✓"));

        // Initials upper-case as they are typed, four at most.
        auto *initials = env.find<QLineEdit>(page, "velmail-conta-initials");
        type(initials, QStringLiteral("ab"));
        QCOMPARE(initials->text(), QStringLiteral("AB"));
        QCOMPARE(initials->cursorPosition(), 2);
        // Typing goes on after "AB": c and d fill the field to four characters, and e is dropped.
        QTest::keyClicks(initials, QStringLiteral("cde"));
        QCOMPARE(initials->text(), QStringLiteral("ABCD"));
        type(initials, QStringLiteral("ab"));
        // AL became AB, so the initials are listed. The zone no longer is, because it now matches
        // the saved record.
        QCOMPARE(kjson::serialize(page->changes()), QByteArray("{\"initials\":\"AB\"}"));
        // Typing the stored value again takes the initials out of the changes, as the next
        // comparison shows.
        type(initials, QStringLiteral("AL"));

        // Blanks over a name clear it; several changes keep their order.
        auto *name = env.find<QLineEdit>(page, "velmail-conta-name");
        type(name, QStringLiteral("   "));
        // The blanks are trimmed to an empty text, which differs from "Ana" and is therefore sent
        // as "" instead of being left out.
        QCOMPARE(kjson::serialize(page->changes()), QByteArray("{\"displayName\":\"\"}"));
        type(name, QStringLiteral(" Ana Lima "));
        // Typed as company, job, phone, yet listed below as phone, job, company: the order is the
        // page's own and doesn't follow the typing.
        type(env.find<QLineEdit>(page, "velmail-conta-company"), QStringLiteral("Velmar SA"));
        type(env.find<QLineEdit>(page, "velmail-conta-job"), QStringLiteral("Gerente"));
        type(env.find<QLineEdit>(page, "velmail-conta-phone"), QStringLiteral("090"));
        QCOMPARE(kjson::serialize(page->changes()),
                 QByteArray("{\"displayName\":\"Ana Lima\",\"phone\":\"090\",\"jobTitle\":"
                            "\"Gerente\",\"company\":\"Velmar SA\"}"));
    }

    // The page shows Tokyo here too, but an empty stored zone doesn't count as changed, unlike a
    // zone that is set and not in the list.
    void anEmptyStoredZoneIsNotSent()
    {
        PagesEnv env(QByteArray(kAna).replace("Europe/Paris", ""));
        auto *page = env.push(new velmail::ContaPage(&env.ctl));
        QCOMPARE(page->zone(), QStringLiteral("Asia/Tokyo"));
        QCOMPARE(kjson::serialize(page->changes()), QByteArray("{}"));
    }

    void aNewPhotoIsSentAsASmallJpeg()
    {
        PagesEnv env;
        QTemporaryDir dir;
        QImage big(2000, 1500, QImage::Format_RGB32);
        big.fill(Qt::darkCyan);
        QVERIFY(big.save(dir.filePath("big.png"), "PNG"));
        env.files.answer = {dir.filePath("big.png")};
        env.server->on("POST", kApi + "avatar", KScript::json(200, "{\"ok\":true}"));
        auto *page = env.push(new velmail::ContaPage(&env.ctl));
        QVERIFY(!page->findChild<QWidget *>("velmail-conta-photo-remove"));
        // Set before the upload, because the page fetches the settings again afterwards and shows
        // the remove button according to hasAvatar in that answer.
        env.settings = QByteArray(kAna).replace("\"Ana\",", "\"Ana\",\"hasAvatar\":true,");
        const int before = int(env.server->requests().size());
        kAwait(page->pickAvatar());
        QCOMPARE(env.trail().mid(before), (QStringList{"POST avatar", "GET me", "GET settings"}));
        const KLocalHttpRequest upload = env.to("avatar").first();
        QVERIFY(upload.body.contains("Content-Type: image/jpeg"));
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(upload);
        QVERIFY(parts && parts->size() == 1);
        QCOMPARE(parts->first().name, QStringLiteral("avatar"));
        QCOMPARE(parts->first().fileName, QStringLiteral("avatar.jpg"));
        // A named copy, since QBuffer works on the array it is given and the array must outlive
        // the reader.
        QByteArray bytes = parts->first().value;
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "jpeg");
        // Without this the reader could recognise another format from the content. With it off,
        // the read succeeds only if the bytes really are JPEG.
        reader.setAutoDetectImageFormat(false);
        // The longer side is brought down to 512 and the ratio kept: 2000 x 1500 times 0.256 gives
        // 512 x 384.
        QCOMPARE(reader.read().size(), QSize(512, 384));
        QCOMPARE(env.snack(), QStringLiteral("Photo updated ✓"));
        QCOMPARE(page->revision(), 1);
        QVERIFY(page->findChild<QWidget *>("velmail-conta-photo-remove"));

        // A file that is no picture: "invalid image", nothing sent.
        QFile text(dir.filePath("x.png"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("just words\n");
        text.close();
        // The name ends in .png but the content is text, so the refusal has to come from decoding
        // the file, not from its extension.
        env.files.answer = {dir.filePath("x.png")};
        kAwait(page->pickAvatar());
        QCOMPARE(env.snack(), QStringLiteral("invalid image"));
        QCOMPARE(env.to("avatar").size(), 1);
    }

    void removingThePhotoTakesTheButtonAway()
    {
        PagesEnv env(QByteArray(kAna).replace("\"Ana\",", "\"Ana\",\"hasAvatar\":true,"));
        env.server->on("POST", kApi + "avatar/remove", KScript::json(200, "{\"ok\":true}"));
        auto *page = env.push(new velmail::ContaPage(&env.ctl));
        QVERIFY(page->findChild<QWidget *>("velmail-conta-photo-remove"));
        // The record loses hasAvatar before the call, so a fetch that follows the removal finds no
        // photo.
        env.settings = kAna;
        kAwait(page->removeAvatar());
        QCOMPARE(env.posted("avatar/remove"), QStringList{"{}"});
        QCOMPARE(env.snack(), QStringLiteral("Photo removed"));
        // A widget handed to deleteLater is still found by findChild until its event is processed,
        // so the queue is drained before the check.
        kDrainEvents();
        QVERIFY(!page->findChild<QWidget *>("velmail-conta-photo-remove"));
    }

    // The answer is held back for 150 ms. The test waits until the upload has reached the server,
    // pops the page, and only then lets the task finish; the task must survive that and must not
    // show "Photo updated ✓".
    void aPageClosedDuringTheUploadSaysNothing()
    {
        PagesEnv env;
        QTemporaryDir dir;
        QImage small(40, 30, QImage::Format_RGB32);
        small.fill(Qt::red);
        QVERIFY(small.save(dir.filePath("s.png"), "PNG"));
        env.files.answer = {dir.filePath("s.png")};
        env.server->on("POST", kApi + "avatar", KScript::json(200, "{\"ok\":true}").withDelay(150));
        auto *page = env.push(new velmail::ContaPage(&env.ctl));
        // The task is kept, not awaited, so that the test can act while it is suspended on the
        // answer. A QCoro task can't be copied, hence the move further down.
        QCoro::Task<void> picking = page->pickAvatar();
        QVERIFY(kWaitFor([&] { return env.to("avatar").size() == 1; }));
        env.navigator->pop();
        kAwait(std::move(picking));
        QVERIFY(kSettle());
        QCOMPARE(env.snack(), QString());
    }

    void theGooglePagesOpenOnTheCoreHost()
    {
        PagesEnv env;
        auto *page = env.push(new velmail::ContaPage(&env.ctl));
        {
            // Takes the opened links while it lives. The block ends its life on purpose, so that
            // the last click below finds nobody to take the link.
            KUrlRecorder recorder;
            env.find<QPushButton>(page, "velmail-conta-google-link")->click();
            QCOMPARE(recorder.urls,
                     QList<QUrl>{QUrl("https://core.brisel.test/auth/google/start.php?"
                                      "flow=link_user&return_to=mail")});
            env.find<QPushButton>(page, "velmail-conta-google-manage")->click();
            QCOMPARE(recorder.urls.last().path(), QStringLiteral("/modules/profile/index.php"));
        }
        // Nothing takes the link: the red generic failure.
        env.find<QPushButton>(page, "velmail-conta-google-link")->click();
        QCOMPARE(env.snack(), QStringLiteral("Couldn't finish. Please try again."));
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);
    }

    // `stored` is the provider in the record, `pick` the row to click (empty for none), `key` the
    // text put in the key field, and `posted` the whole body expected.
    void theAiPageSendsItsChoice_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("posted");
        QTest::newRow("cli is the built-in one")
            << "cli"
            << ""
            << ""
            << "{\"ai\":{\"provider\":\"brisel\",\"autoTranslate\":true}}";
        QTest::newRow("a key of blanks keeps the saved one")
            << "cli"
            << "apikey"
            << "   "
            << "{\"ai\":{\"provider\":\"apikey\",\"autoTranslate\":true,\"apiProvider\":"
               "\"anthropic\"}}";
        QTest::newRow("a typed key goes")
            << "cli"
            << "apikey"
            << " sk-1 "
            << "{\"ai\":{\"provider\":\"apikey\",\"autoTranslate\":true,\"apiProvider\":"
               "\"anthropic\",\"apiKey\":\"sk-1\"}}";
        // Starts on apikey and leaves a key in the field before choosing off, so it shows that a
        // leftover key isn't sent.
        QTest::newRow("off sends no key")
            << "apikey"
            << "off"
            << "sk-2"
            << "{\"ai\":{\"provider\":\"off\",\"autoTranslate\":true}}";
        QTest::newRow("an unknown provider goes back as it was")
            << "future"
            << ""
            << ""
            << "{\"ai\":{\"provider\":\"future\",\"autoTranslate\":true}}";
    }
    // Unlike the account page, this one posts its whole `ai` object even when nothing was picked,
    // as the rows without a pick show.
    void theAiPageSendsItsChoice()
    {
        QFETCH(QString, stored);
        QFETCH(QString, pick);
        QFETCH(QString, key);
        QFETCH(QString, posted);
        PagesEnv env("{\"email\":\"ana@velmar.test\",\"ai\":{\"provider\":\"" + stored.toUtf8() +
                     "\",\"hasKey\":false,\"autoTranslate\":true}}");
        auto *page = env.push(new velmail::IaPage(&env.ctl));
        QVERIFY(kUnnamedControls(page).isEmpty());
        // The record's "cli" appears as the brisel row. Other values keep their name, so "future"
        // matches none of the three rows and leaves them all unselected.
        const QString shown = stored == u"cli" ? QStringLiteral("brisel") : stored;
        for (const char *row : {"brisel", "apikey", "off"})
            QCOMPARE(env.find<velmail::SettingsRadioRow>(page, QStringLiteral("velmail-ia-") +
                                                                   QString::fromLatin1(row))
                         ->selected(),
                     shown == QString::fromLatin1(row));
        auto *keyRows = env.find<QWidget>(page, "velmail-ia-key-rows");
        QCOMPARE(keyRows->isHidden(), shown != u"apikey");
        auto *field = env.find<QLineEdit>(page, "velmail-ia-key");
        QVERIFY(field->text().isEmpty());
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        if (!pick.isEmpty()) {
            if (pick == u"apikey")
                QTest::mouseClick(env.find<QWidget>(page, "velmail-ia-apikey"), Qt::LeftButton);
            // The key is filled in while its rows are showing: after the click that chooses
            // apikey, but before the click that leaves it for off.
            field->setText(key);
            if (pick != u"apikey")
                QTest::mouseClick(env.find<QWidget>(page, "velmail-ia-" + pick), Qt::LeftButton);
        }
        QCOMPARE(keyRows->isHidden(), page->provider() != u"apikey");
        kAwait(page->save());
        QCOMPARE(env.posted("settings"), QStringList{posted});
        QCOMPARE(env.to("me").last().method, QByteArray("GET"));
    }

    void aSavedKeyIsNeverShown()
    {
        {
            // Without a saved key: no pill, an example of a key's start.
            PagesEnv bare("{\"email\":\"ana@velmar.test\",\"ai\":{\"provider\":\"apikey\"}}");
            auto *other = bare.push(new velmail::IaPage(&bare.ctl));
            QVERIFY(!other->findChild<QWidget *>("velmail-ia-key-saved"));
            QVERIFY(
                bare.find<QLineEdit>(other, "velmail-ia-key")->placeholderText().endsWith("..."));
        }
        // The first environment ended with its block. Both install themselves as the file picker,
        // and destroying one clears that setting, so the two don't overlap.
        PagesEnv env("{\"email\":\"ana@velmar.test\",\"ai\":{\"provider\":\"apikey\","
                     "\"apiProvider\":\"openai\",\"hasKey\":true}}");
        auto *page = env.push(new velmail::IaPage(&env.ctl));
        QVERIFY(page->findChild<QWidget *>("velmail-ia-key-saved"));
        auto *field = env.find<QLineEdit>(page, "velmail-ia-key");
        // The record says only that a key exists, through hasKey. The field stays empty and the
        // placeholder explains that a blank keeps the saved key.
        QCOMPARE(field->text(), QString());
        QCOMPARE(field->placeholderText(), QStringLiteral("•••••••• (leave blank to keep)"));
        QCOMPARE(env.find<velmail::SettingsPickerField>(page, "velmail-ia-api-provider")->shown(),
                 QStringLiteral("OpenAI (GPT)"));
    }

    void thePasswordPageChecksBeforeSending_data()
    {
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("said");
        QTest::newRow("seven") << "abcdefg"
                               << "abcdefg"
                               << "The new password must have at least 8 characters.";
        // Seven faces are fourteen UTF-16 units, still seven characters.
        QTest::newRow("seven faces") << QString("😀").repeated(7) << QString("😀").repeated(7)
                                     << "The new password must have at least 8 characters.";
        // These last two rows pass the length check, so they reach the comparison. It is exact:
        // case counts, and a blank at the end isn't trimmed.
        QTest::newRow("case differs") << "Abcdefgh"
                                      << "abcdefgh"
                                      << "The passwords do not match";
        QTest::newRow("blank at the end") << "abcdefgh"
                                          << "abcdefgh "
                                          << "The passwords do not match";
    }
    void thePasswordPageChecksBeforeSending()
    {
        QFETCH(QString, fresh);
        QFETCH(QString, confirmation);
        QFETCH(QString, said);
        PagesEnv env;
        auto *page = env.push(new velmail::PasswordPage);
        QVERIFY(kUnnamedControls(page).isEmpty());
        env.find<QLineEdit>(page, "velmail-password-new")->setText(fresh);
        env.find<QLineEdit>(page, "velmail-password-confirm")->setText(confirmation);
        kAwait(page->go());
        QCOMPARE(env.snack(), said);
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);
        // Gives a late request time to arrive; without the wait, the empty log below would prove
        // little.
        QVERIFY(kSettle());
        QVERIFY(env.to("password/change").isEmpty());
    }

    // The service's message is shown whatever its JSON type: 12 becomes "12". Only when it is
    // missing does the page use its own text.
    void aPasswordChangeShowsTheServicesWord_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no message") << QByteArray("{\"ok\":true}") << "Request registered.";
        QTest::newRow("a number") << QByteArray("{\"message\":12}") << "12";
        QTest::newRow("a text") << QByteArray("{\"message\":\"Pedido enviado ao TI.\"}")
                                << "Pedido enviado ao TI.";
    }
    void aPasswordChangeShowsTheServicesWord()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        PagesEnv env;
        env.server->on("POST", kApi + "password/change", KScript::json(200, answer));
        auto *page = env.push(new velmail::PasswordPage);
        // Eight faces are eight characters.
        env.find<QLineEdit>(page, "velmail-password-new")->setText("abcdefgh");
        env.find<QLineEdit>(page, "velmail-password-confirm")->setText("abcdefgh");
        kAwait(page->go());
        // The current password was left blank and is still sent, as an empty text. The
        // confirmation is only compared on the page and never posted.
        QCOMPARE(env.posted("password/change"),
                 QStringList{"{\"currentPassword\":\"\",\"newPassword\":\"abcdefgh\"}"});
        QCOMPARE(page->message().value_or(QString()), shown);
        kDrainEvents();
        // Once the change is accepted, the message takes the place of the form, so its fields are
        // gone.
        QVERIFY(!page->findChild<QLineEdit *>("velmail-password-new"));
    }

    // On a refusal the snack shows the service's message, not the error code "managed". message()
    // stays unset, so the form remains with its texts, and the button is enabled again for another
    // try.
    void aRefusedPasswordKeepsTheForm()
    {
        PagesEnv env;
        env.server->on(
            "POST", kApi + "password/change",
            KScript::json(403, "{\"error\":\"managed\",\"message\":\"Fale com o TI.\"}"));
        auto *page = env.push(new velmail::PasswordPage);
        env.find<QLineEdit>(page, "velmail-password-current")->setText("old-one");
        env.find<QLineEdit>(page, "velmail-password-new")->setText("abcdefgh");
        env.find<QLineEdit>(page, "velmail-password-confirm")->setText("abcdefgh");
        kAwait(page->go());
        QCOMPARE(env.snack(), QStringLiteral("Fale com o TI."));
        QVERIFY(!page->message());
        QCOMPARE(env.find<QLineEdit>(page, "velmail-password-new")->text(),
                 QStringLiteral("abcdefgh"));
        QVERIFY(env.find<QPushButton>(page, "velmail-password-go")->isEnabled());
    }

    void recoveryAddressesAreChecked_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << "ana@x.test" << true;
        QTest::newRow("several dots") << "a@b.c.d" << true;
        QTest::newRow("no dot") << "a@b" << false;
        QTest::newRow("dot first") << "a@.b" << false;
        QTest::newRow("two ats") << "a@b@c.d" << false;
        QTest::newRow("a blank") << "a b@c.d" << false;
    }
    void recoveryAddressesAreChecked()
    {
        QFETCH(QString, email);
        QFETCH(bool, ok);
        QCOMPARE(velmail::RecoveryPage::isAddress(email), ok);
    }

    void theRecoveryPageSavesTrimmedAddresses()
    {
        PagesEnv env("{\"email\":\"ana@velmar.test\",\"recovery\":{\"emails\":[]}}");
        auto *page = env.push(new velmail::RecoveryPage(&env.ctl));
        QVERIFY(kUnnamedControls(page).isEmpty());
        // An empty list still gives one field to type in, and a single field has no remove button.
        QCOMPARE(page->emailFields().size(), 1);
        QVERIFY(!page->findChild<QToolButton *>("velmail-recovery-remove-0"));
        page->addEmail();
        QCOMPARE(page->emailFields().size(), 2);
        page->emailFields().at(0)->setText("  Ana@X.Test ");
        // The address goes out trimmed and in lower case, the blank second field is skipped, and
        // the empty phone numbers are sent as "".
        kAwait(page->save());
        QCOMPARE(env.posted("settings"),
                 QStringList{"{\"recovery\":{\"emails\":[\"ana@x.test\"],\"phone\":\"\","
                             "\"whatsapp\":\"\"}}"});

        // A bad address stops the save.
        page->emailFields().at(1)->setText("a@b");
        // The first address is still valid, yet nothing is posted: one bad entry holds back the
        // whole save, and the snack names it.
        kAwait(page->save());
        QCOMPARE(env.snack(), QStringLiteral("Error: a@b"));
        QCOMPARE(env.posted("settings").size(), 1);

        // Three rows at most.
        page->addEmail();
        QCOMPARE(page->emailFields().size(), 3);
        page->addEmail();
        QCOMPARE(page->emailFields().size(), 3);
        QCOMPARE(env.snack(), QStringLiteral("maximum of 3 emails"));
        // Removing keeps the other rows' texts.
        page->removeEmail(1);
        // Row 1 held "a@b". The first row and the empty third one remain.
        kDrainEvents();
        QCOMPARE(page->emailFields().size(), 2);
        // Still with its blanks and capitals: saving cleans the copy it sends, not the text in the
        // field.
        QCOMPARE(page->emailFields().at(0)->text(), QStringLiteral("  Ana@X.Test "));
    }

    void appearanceAppliesAndSaves()
    {
        PagesEnv env("{\"email\":\"ana@velmar.test\",\"appearance\":{\"density\":\"dense\"}}");
        env.server->on("GET", kApi + "meta", KScript::json(200, "{\"brand\":{}}"));
        // Theme and accent are cleared first, because the accent is kept in the preferences,
        // outside this environment, and an earlier test may have left one there.
        kAwait(env.state().setTheme(std::nullopt));
        kAwait(env.state().setAccent(std::nullopt));
        auto *page = env.push(new velmail::AppearancePage(&env.ctl));
        QVERIFY(kUnnamedControls(page).isEmpty());
        QCOMPARE(page->theme(), QStringLiteral("system"));
        QVERIFY(velmail::mailChipSelected(
            env.find<KChipButton>(page, "velmail-appearance-theme-system")));
        QVERIFY(velmail::mailChipSelected(env.find<KChipButton>(page, "velmail-appearance-brand")));

        // Setting the accent applies and stores it at once, before any save. It is stored as the
        // decimal form of the opaque ARGB value: 0xFF188038 is 4279795768.
        kAwait(page->setAccent(QColor(0x18, 0x80, 0x38)));
        QCOMPARE(KPrefs::instance().getString(QStringLiteral("accent")).value_or(QString()),
                 QStringLiteral("4279795768"));
        QCOMPARE(page->selectedPreset(), 1);
        kDrainEvents();
        QVERIFY(
            !velmail::mailChipSelected(env.find<KChipButton>(page, "velmail-appearance-brand")));
        QCOMPARE(env.find<KChipButton>(page, "velmail-appearance-custom")->chipText(),
                 QStringLiteral("Custom colour · #188038"));

        // Dropping the own accent removes the preference and asks `meta` once more, as the count
        // shows. The preset index is then -1, for none.
        const int metas = int(env.to("meta").size());
        kAwait(page->setAccent(std::nullopt));
        QVERIFY(!KPrefs::instance().getString(QStringLiteral("accent")));
        QCOMPARE(env.to("meta").size(), metas + 1);
        QCOMPARE(page->selectedPreset(), -1);

        // With the system theme, `theme` is left out of the body, while a missing accent is sent
        // as "". The stored density "dense" goes out as "comfortable".
        kAwait(page->save());
        QCOMPARE(env.posted("settings"),
                 QStringList{"{\"appearance\":{\"density\":\"comfortable\",\"accent\":\"\"},"
                             "\"singleInbox\":false}"});
        kAwait(page->setTheme(QStringLiteral("dark")));
        QCOMPARE(env.state().theme().value_or(QString()), QStringLiteral("dark"));
        kAwait(page->setAccent(QColor(0x12, 0xB5, 0xCB)));
        page->setSingleInbox(true);
        QCOMPARE(kjson::serialize(page->changes()),
                 QByteArray("{\"appearance\":{\"density\":\"comfortable\",\"theme\":\"dark\","
                            "\"accent\":\"#12b5cb\"},\"singleInbox\":true}"));
        // Choosing the system theme clears the stored one; no text "system" is kept in the state.
        kAwait(page->setTheme(QStringLiteral("system")));
        QVERIFY(!env.state().theme());
    }

    void theColourDialogStartsFromTheAccent()
    {
        PagesEnv env;
        kAwait(env.state().setAccent(QColor(0xE3, 0x74, 0x00)));
        auto *page = env.push(new velmail::AppearancePage(&env.ctl));
        // Confirm without moving a slider: the colour it opened with.
        QCoro::Task<void> asking = page->custom();
        // custom() finishes only after the dialog is answered, so its task is held while the test
        // finds the dialog and clicks, and awaited after that.
        velmail::ColorDialog *dialog = nullptr;
        QVERIFY(
            kWaitFor([&] { return (dialog = env.window->findChild<velmail::ColorDialog *>()); }));
        QVERIFY(kUnnamedControls(dialog).isEmpty());
        QCOMPARE(velmail::ColorDialog::hex(dialog->color()), QStringLiteral("#e37400"));
        dialog->findChild<QPushButton *>("velmail-color-confirm")->click();
        kAwait(std::move(asking));
        // Compared through rgba(), because QColor's own equality also tells apart colours held in
        // different models, such as RGB and HSV.
        QCOMPARE(page->accent()->rgba(), QColor(0xE3, 0x74, 0x00).rgba());

        // A moved slider makes a new colour; Cancel keeps the old one.
        asking = page->custom();
        QVERIFY(
            kWaitFor([&] { return (dialog = env.window->findChild<velmail::ColorDialog *>()); }));
        // A value of 0 in HSV is black whatever the hue and saturation, so the expected colour
        // doesn't depend on the other sliders.
        dialog->setValue(0);
        QCOMPARE(velmail::ColorDialog::hex(dialog->color()), QStringLiteral("#000000"));
        dialog->findChild<QPushButton *>("velmail-color-cancel")->click();
        kAwait(std::move(asking));
        QCOMPARE(page->accent()->rgba(), QColor(0xE3, 0x74, 0x00).rgba());
        QCOMPARE(page->selectedPreset(), 2);
    }

    void theHexFormIsLowerCaseSixDigits()
    {
        // The zero bytes keep both digits: 00, 0a and ff give "#000aff". The next colour is built
        // in HSV, so hex() has to convert it to RGB first.
        QCOMPARE(velmail::ColorDialog::hex(QColor(0x00, 0x0A, 0xFF)), QStringLiteral("#000aff"));
        QCOMPARE(velmail::ColorDialog::hex(QColor::fromHsvF(0, 1, 1)), QStringLiteral("#ff0000"));
    }
};

// Supplies main() with a Qt application. The .moc include after it is needed because the Q_OBJECT
// class is defined in a source file, not in a header.
QTEST_MAIN(TestMailSettingsPages)
#include "tst_mail_settings_pages.moc"
