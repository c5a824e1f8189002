// The mail settings' Contacts, Calendar and Backup pages against the loopback mail service.
#include "hostile_meter.h"
#include "mail_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "kits/mail/attachments.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/plan_screens.h"
#include "kits/mail/settings_screen.h"
#include "kits/mail/sync_pages.h"
#include "kits/mail/util.h"
#include "ui/kit/save_bytes.h"
#include "url_recorder.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cmath>

using namespace mail_test;

namespace {

// Stands in for the file dialog and answers at once with `answer`. The list is empty unless a test
// fills it, which the page takes as a cancelled choice.
class FixedFiles final : public KFilePicker {
public:
    QStringList answer;
    QCoro::Task<QStringList> choose(KPickOptions) override { co_return QStringList(answer); }
};

// Builds the settings answer. `google` is a raw JSON fragment that must bring its own leading
// comma, as it is spliced in before the closing brace: ",\"google\":{}" gives
// {"email":"…","google":{}}. Nothing is escaped, so the address must not contain quotes.
QByteArray record(const QString &email, const QString &google = {})
{
    return "{\"email\":\"" + email.toUtf8() + "\"" + google.toUtf8() + "}";
}

/// The kit signed in through its host with its settings read; saves chosen go to `saveDir`.
struct SyncEnv : MailEnv {
    // The settings route has to be scripted before refresh() reads it, and refresh() is awaited so
    // that pages pushed later find the address and the Google state in `ctl`.
    explicit SyncEnv(QByteArray settings = record(QStringLiteral("ana@velmar.test")))
    {
        server->on("GET", kApi + "settings", KScript::json(200, settings));
        KFilePicker::setInstance(&files);
        // Replaces the save dialog: notes "dialog|suggested name" in `chosen` for the test to
        // compare, and answers with that name inside the temporary folder.
        kSetSaveTargetChooser(
            [this](QWidget *, QString dialogName, QString suggested) -> QCoro::Task<QString> {
                chosen << dialogName + QLatin1Char('|') + suggested;
                co_return saveDir.filePath(suggested);
            });
        kAwait(ctl.refresh());
    }
    ~SyncEnv() override
    {
        // The chooser captures this object and the picker is one of its members, so both are
        // unhooked before the members are destroyed.
        kSetSaveTargetChooser({});
        KFilePicker::setInstance(nullptr);
    }
    template <class P>
    P *push(P *page)
    {
        // The push is not awaited; draining the events lets queued work run before the test looks
        // at the page.
        kDetach(navigator->push(page), QStringLiteral("test"));
        kDrainEvents();
        return page;
    }
    template <class T>
    T *find(const QString &name) const
    {
        // Searches by object name under the whole window, not just the top page, and gives null
        // when there is no match.
        return window->findChild<T *>(name);
    }
    QString text(const QString &name) const
    {
        // A missing label reads as an empty string, so comparing with an empty text passes both
        // for an absent label and for a blank one.
        auto *label = find<QLabel>(name);
        return label ? label->text() : QString();
    }
    // Waits until the button exists and is visible, then clicks. Qt ignores click() on a disabled
    // button, yet this still returns true, so callers must wait for the effect of the press and
    // not rely on the result alone.
    bool press(const QString &name)
    {
        QPushButton *button = nullptr;
        if (!kWaitFor([&] { return (button = find<QPushButton>(name)) && button->isVisible(); }))
            return false;
        button->click();
        return true;
    }
    // Bodies of the POST requests to this path in the order kept by the server, leaving out reads
    // of the same path.
    [[nodiscard]] QStringList posted(const QString &path) const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : to(path))
            if (request.method == "POST")
                out.append(QString::fromUtf8(request.body));
        return out;
    }

    FixedFiles files;
    QTemporaryDir saveDir;
    QStringList chosen;
    velmail::SettingsCtl ctl;
};

// "configured" is deliberately the text "true" and not the boolean, and lastSync is 0, so a page
// filled from this record must count as not set up and never synced.
const QByteArray kCardDav = "{\"url\":\"https://dav.x.test/u/carddavhome/card/\",\"user\":\"ana\","
                            "\"configured\":\"true\",\"lastSync\":0}";

/// The figures under the backup card, by key.
QString figure(QWidget *root, const char *key)
{
    // All the figures use the same object name for their value label, so the box is found by its
    // key first and the label inside it. A missing box gives an empty string.
    QWidget *box =
        root->findChild<QWidget *>(QStringLiteral("velmail-backup-") + QString::fromLatin1(key));
    auto *value = box ? box->findChild<QLabel *>(QStringLiteral("velmail-backup-value")) : nullptr;
    return value ? value->text() : QString();
}

QByteArray body(qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    // i * 131 alone repeats every 256 bytes, which would make all 4 KiB pieces alike. Adding i /
    // 4096 shifts each piece by one: byte 0 is 0 and byte 4096 is 1. A lost, doubled or swapped
    // piece therefore shows up in the comparison; the whole pattern repeats only after 1 MiB.
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char((i * 131 + i / 4096) & 0xFF);
    return out;
}

} // namespace

class TestMailSyncPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Opens the three pages from the settings hub by keyboard, returning to the hub after each
    // one.
    void theHubPushesThePagesWithItsController()
    {
        SyncEnv env;
        env.server->on("GET", kApi + "carddav", KScript::json(200, kCardDav));
        env.server->on("GET", kApi + "backup/preview", KScript::json(200, "{}"));
        auto *screen = new velmail::SettingsScreen();
        kDetach(env.navigator->push(screen), QStringLiteral("test"));
        // The rows are looked up only once the tabs exist; before that there is nothing to find.
        QVERIFY(kWaitFor([screen] { return screen->tabs() != nullptr; }));
        for (const char *row : {"sync", "backup", "calendar"}) {
            auto *nav = env.find<velmail::SettingsNavRow>(QStringLiteral("velmail-settings-") +
                                                          QString::fromLatin1(row));
            QVERIFY(nav);
            // Return is sent to the focused row, so the row has to work without a mouse.
            nav->setFocus();
            QTest::keyClick(nav, Qt::Key_Return);
            QWidget *page = nullptr;
            QVERIFY(kWaitFor([&] {
                page = env.navigator->top();
                return page && page != screen;
            }));
            QVERIFY(qobject_cast<velmail::SyncPage *>(page) ||
                    qobject_cast<velmail::BackupPage *>(page) ||
                    qobject_cast<velmail::AgendaPage *>(page));
            // No control on the page may lack a name.
            QVERIFY(kUnnamedControls(page).isEmpty());
            env.navigator->pop();
            // The hub must be on top again before the next row, or the wait for a page other than
            // the hub would end at once on the old page.
            QVERIFY(kWaitFor([&] { return env.navigator->top() == screen; }));
        }
    }

    void cardDavFillsSavesAndSyncs()
    {
        SyncEnv env;
        // The route's handler reads this variable at each request, so changing it later changes
        // what the next read returns without scripting the route again.
        QByteArray cardDav = kCardDav;
        env.server->on("GET", kApi + "carddav",
                       [&](const KLocalHttpRequest &) { return KScript::json(200, cardDav); });
        auto *page = env.push(new velmail::SyncPage(&env.ctl));
        QVERIFY(kWaitFor([page] { return page->loadState().has_value(); }));
        // loadState() has three states: empty while the record is being read, true when the form
        // was filled, false when the read failed.
        QCOMPARE(*page->loadState(), true);
        QCOMPARE(env.find<QLineEdit>("velmail-sync-cd-url")->text(),
                 QStringLiteral("https://dav.x.test/u/carddavhome/card/"));
        QCOMPARE(env.find<QLineEdit>("velmail-sync-cd-user")->text(), QStringLiteral("ana"));
        // The text "true" is not the flag.
        QVERIFY(!page->configured());
        QVERIFY(!env.find<QPushButton>("velmail-sync-cd-sync")->isEnabled());
        // A lastSync of 0 means no sync yet, so no date is shown rather than one from 1970.
        QVERIFY(!env.find<QLabel>("velmail-sync-cd-last")->isVisible());

        // Save: what is shown, the password as typed (blank), then the record read again.
        KScript saving = KScript::json(200, "{\"ok\":true}");
        // `saving` is also read at each request: it answers ok now and is turned into a 400 at the
        // end of the test.
        env.server->on("POST", kApi + "carddav/save",
                       [&](const KLocalHttpRequest &) { return saving; });
        // Changed before the save so that the read following it finds the flag as a real boolean
        // together with a sync time.
        cardDav = "{\"url\":\"https://dav.x.test/u/carddavhome/card/\",\"user\":\"ana\","
                  "\"configured\":true,\"lastSync\":1735689600000}";
        QSignalSpy ended(page, &velmail::SyncPage::actionEnded);
        // The spaces around the user name must be gone in the posted body, unlike those around a
        // password further down.
        env.find<QLineEdit>("velmail-sync-cd-user")->setText(QStringLiteral("  ana "));
        QVERIFY(env.press("velmail-sync-cd-save"));
        // Checked without running the event loop in between: the fields lock during the click
        // itself, before any answer can come.
        QVERIFY(!env.find<QLineEdit>("velmail-sync-cd-url")->isEnabled());
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        QCOMPARE(env.posted("carddav/save"),
                 QStringList{"{\"url\":\"https://dav.x.test/u/carddavhome/card/\","
                             "\"user\":\"ana\",\"password\":\"\"}"});
        // One read when the page opened and one after the save. The page takes its new state from
        // the server's record, not from what it sent.
        QCOMPARE(env.to("carddav").size(), 2);
        QCOMPARE(env.snack(), QStringLiteral("CardDAV saved"));
        QVERIFY(page->configured());
        QVERIFY(env.find<QPushButton>("velmail-sync-cd-sync")->isEnabled());
        // 1735689600000 is midnight UTC on 1 January 2025, which is still 31 December west of
        // Greenwich. Building the expected text from local time keeps the check valid in any time
        // zone.
        QCOMPARE(
            env.text("velmail-sync-cd-last"),
            QStringLiteral("last: ") +
                velmail::longDate(QDateTime::fromMSecsSinceEpoch(1735689600000).toLocalTime()));
        // The hint tells the user that a blank field keeps the stored password.
        QCOMPARE(env.find<QLineEdit>("velmail-sync-cd-password")->placeholderText(),
                 QStringLiteral("•••••• (keep)"));

        // A typed password goes as typed and is emptied after the save.
        env.find<QLineEdit>("velmail-sync-cd-password")->setText(QStringLiteral(" s3cr t "));
        QVERIFY(env.press("velmail-sync-cd-save"));
        QVERIFY(kWaitFor([&] { return ended.count() == 2; }));
        // The outer and inner spaces are kept, as they can be part of a password.
        QVERIFY(env.posted("carddav/save").last().contains(u"\"password\":\" s3cr t \""));
        QVERIFY(env.find<QLineEdit>("velmail-sync-cd-password")->text().isEmpty());

        // Sync, with and without counts.
        env.server->on("POST", kApi + "carddav/sync",
                       KScript::json(200, "{\"pulled\":{\"added\":2,\"updated\":1}}"));
        // Scripts for one route are used up in order, so this answers the second sync. Its missing
        // counts must read as 0 new and 0 updated.
        env.server->on("POST", kApi + "carddav/sync", KScript::json(200, "{\"ok\":true}"));
        QVERIFY(env.press("velmail-sync-cd-sync"));
        QVERIFY(kWaitFor([&] { return ended.count() == 3; }));
        // One body in the list also proves that a single press sent a single request.
        QCOMPARE(env.posted("carddav/sync"), QStringList{"{\"push\":false}"});
        QCOMPARE(env.snack(), QStringLiteral("CardDAV: 2 new, 1 updated"));
        QVERIFY(env.press("velmail-sync-cd-sync"));
        QVERIFY(kWaitFor([&] { return ended.count() == 4; }));
        QCOMPARE(env.snack(), QStringLiteral("CardDAV: 0 new, 0 updated"));

        // A failed save keeps what was typed and says why in red.
        saving = KScript::json(400, "{\"error\":\"bad\",\"message\":\"Servidor recusou\"}");
        env.find<QLineEdit>("velmail-sync-cd-password")->setText(QStringLiteral("again"));
        QVERIFY(env.press("velmail-sync-cd-save"));
        QVERIFY(kWaitFor([&] { return ended.count() == 5; }));
        // Only a successful save empties the field; after a refusal the user can try again without
        // retyping.
        QCOMPARE(env.find<QLineEdit>("velmail-sync-cd-password")->text(), QStringLiteral("again"));
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);
        // The lock set at the start of the save has to be lifted on failure too.
        QVERIFY(env.find<QLineEdit>("velmail-sync-cd-password")->isEnabled());
    }

    void aFailedCardDavReadShowsTheWebCard()
    {
        SyncEnv env;
        env.server->on("GET", kApi + "carddav", KScript::json(500, "{\"error\":\"boom\"}"));
        auto *page = env.push(new velmail::SyncPage(&env.ctl));
        QVERIFY(kWaitFor([page] { return page->loadState().has_value(); }));
        // Failed is a state of its own, distinct from the empty optional of a read still running.
        QCOMPARE(*page->loadState(), false);
        QVERIFY(env.find<QWidget>("velmail-sync-cd-web")->isVisible());
        QVERIFY(!env.find<QWidget>("velmail-sync-cd-form")->isVisible());
        // The card that replaces the form is the whole notice; a failed read raises no message.
        QVERIFY(env.snack().isEmpty());
        // Must exist before the first press, as it collects the addresses the page asks to open.
        KUrlRecorder recorder;
        QVERIFY(env.press("velmail-sync-cd-open"));
        QCOMPARE(recorder.urls, QList<QUrl>{QUrl("https://webmail.brisel.test/#config")});
        QVERIFY(env.press("velmail-sync-google-connect"));
        // The Google button opens a page as well, so it keeps working when the CardDAV read has
        // failed.
        QCOMPARE(recorder.urls.size(), 2);
    }

    void importSendsTheDecodedTextAndACancelSendsNothing()
    {
        SyncEnv env;
        env.server->on("GET", kApi + "carddav", KScript::json(200, kCardDav));
        env.server->on("POST", kApi + "contacts/import",
                       KScript::json(200, "{\"added\":3,\"updated\":0}"));
        auto *page = env.push(new velmail::SyncPage(&env.ctl));
        QSignalSpy ended(page, &velmail::SyncPage::actionEnded);

        // No file is set yet, so the picker answers with an empty list. actionEnded still fires
        // for a cancelled choice, which gives the test something to wait for, and the button must
        // be usable again.
        kDetach(page->importContacts(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        QVERIFY(env.to("contacts/import").isEmpty());
        QVERIFY(env.find<QPushButton>("velmail-sync-import")->isEnabled());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("c.vcf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 0xFF never occurs in UTF-8, and 0xE3 starts a three-byte sequence that the letter after
        // it breaks off. Both are invalid, so decoding has to put U+FFFD there instead of giving
        // up on the file.
        file.write("BEGIN:VCARD\nFN:Jo\xFF\xE3o\nEND:VCARD\n");
        // Closing flushes the text to disk before the page reads it.
        file.close();
        env.files.answer = {path};
        kDetach(page->importContacts(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return ended.count() == 2; }));
        const QList<KLocalHttpRequest> sent = env.to("contacts/import");
        // A single request: the cancelled round before it sent none.
        QCOMPARE(sent.size(), 1);
        const std::optional<kjson::Value> posted = kjson::parse(sent[0].body);
        QVERIFY(posted);
        // The file travels as text in the "content" member of a JSON body, not as raw bytes.
        const QString content = kjson::str(*kjson::obj(&*posted), "content");
        QVERIFY(content.startsWith(u"BEGIN:VCARD\nFN:Jo"));
        QVERIFY(content.contains(QChar(0xFFFD)));
        QCOMPARE(env.snack(), QStringLiteral("Imported: 3 new, 0 updated"));
        QVERIFY(!page->transferBusy());
    }

    // Checks the size limit by three signs: the message, the absence of a request, and the memory
    // used.
    void aHugeImportIsRefusedUnread()
    {
        // The address book's own limit holds here too: nothing is read or sent.
        SyncEnv env;
        env.server->on("GET", kApi + "carddav", KScript::json(200, kCardDav));
        auto *page = env.push(new velmail::SyncPage(&env.ctl));
        QSignalSpy ended(page, &velmail::SyncPage::actionEnded);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.vcf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sets the length to 30 MiB without building the content in memory, so the test itself
        // does not add to what is measured.
        QVERIFY(file.resize(qint64(30) * 1024 * 1024));
        file.close();
        env.files.answer = {path};
        // Started after the file is made and just before the import, so the growth it sees belongs
        // to the import.
        const KHostileMeter meter;
        kDetach(page->importContacts(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        QVERIFY2(env.snack().startsWith(u"Failed: huge.vcf · 30.0 MB"), qPrintable(env.snack()));
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);
        // Leaves time for a request that should not exist before looking for one.
        QVERIFY(kSettle());
        QVERIFY(env.to("contacts/import").isEmpty());
        QVERIFY(!page->transferBusy());
        // The bound lies below the 30 MiB of the file, so reading it whole before refusing it
        // would fail here.
        QVERIFY(meter.peakGrowthMiB() < 20);
    }

    void exportWritesThePrivateFileAndOffersIt()
    {
        SyncEnv env;
        env.server->on("GET", kApi + "carddav", KScript::json(200, kCardDav));
        // The carriage returns matter: both written copies are compared byte for byte, so a
        // conversion of line ends would show.
        const QByteArray vcf = "BEGIN:VCARD\r\nFN:Ana\r\nEND:VCARD\r\n";
        env.server->on("GET", kApi + "contacts/export", KScript::raw(200, "text/vcard", vcf));
        auto *page = env.push(new velmail::SyncPage(&env.ctl));
        QSignalSpy ended(page, &velmail::SyncPage::actionEnded);
        kDetach(page->exportContacts(QStringLiteral("vcf")), QStringLiteral("test"));
        // A QCoro task runs at once up to its first suspension, so the busy state is already
        // visible here, before any answer.
        QVERIFY(page->transferBusy());
        for (const char *key :
             {"velmail-sync-import", "velmail-sync-export-vcf", "velmail-sync-export-csv"})
            QVERIFY(!env.find<QPushButton>(QString::fromLatin1(key))->isEnabled());
        QVERIFY(env.find<QWidget>("velmail-sync-io-busy")->isVisible());
        // The offer appears once the download is written; the export ends only after the offer is
        // answered.
        QVERIFY(env.press("velmail-file-offer-save"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        const QList<KLocalHttpRequest> asks = env.to("contacts/export");
        QCOMPARE(asks.size(), 1);
        QCOMPARE(KScreenTestEnv::ownQuery(asks[0]), QStringLiteral("format=vcf"));
        QCOMPARE(asks[0].header("Authorization"), QByteArray("Bearer K1"));
        // The first of two copies: this one stays in the app's own attachment folder, the second
        // goes where the chooser pointed.
        QFile file(velmail::attachmentDirectory() + QStringLiteral("/velmail-contatos.vcf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), vcf);
        // Qt reports the rights of the current user in separate ReadUser and WriteUser flags. With
        // those masked out, only read and write for the owner may remain, which is mode 0600:
        // nothing for group or others.
        QCOMPARE(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // One entry means that the user was asked once, with the file name as the suggestion.
        QCOMPARE(env.chosen, QStringList{"velmail-file-save|velmail-contatos.vcf"});
        QFile saved(env.saveDir.filePath(QStringLiteral("velmail-contatos.vcf")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), vcf);
        QCOMPARE(env.snack(), QStringLiteral("Contacts exported."));
        QVERIFY(env.find<QPushButton>("velmail-sync-import")->isEnabled());
    }

    // `google` is the fragment that record() splices into the settings. The first row is connected
    // but has an empty address, so the subtitle must not end in a dangling separator; the last has
    // no Google member at all.
    void theGoogleStateOnBothPages_data()
    {
        QTest::addColumn<QString>("google");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("agendaSub");
        QTest::addColumn<QString>("button");
        QTest::newRow("connected, no address") << ",\"google\":{\"connected\":true,\"email\":\"\"}"
                                               << "Connected"
                                               << "Connected"
                                               << "Reconnect";
        QTest::newRow("connected") << ",\"google\":{\"connected\":true,\"email\":\"a@gmail.test\"}"
                                   << "Connected"
                                   << "Connected · a@gmail.test"
                                   << "Reconnect";
        QTest::newRow("not connected")
            << ""
            << "Not connected"
            << "Connecting needs Google’s own sign-in, which only happens in the browser. We "
               "open the webmail page; come back to the app afterwards."
            << "Connect";
    }
    void theGoogleStateOnBothPages()
    {
        QFETCH(QString, google);
        QFETCH(QString, pill);
        QFETCH(QString, agendaSub);
        QFETCH(QString, button);
        // The state comes from the settings read in the constructor; the pages themselves are
        // given no Google answer.
        SyncEnv env(record(QStringLiteral("ana@velmar.test"), google));
        env.server->on("GET", kApi + "carddav", KScript::json(200, kCardDav));
        auto *agenda = env.push(new velmail::AgendaPage(&env.ctl));
        QWidget *row = agenda->findChild<QWidget *>("velmail-agenda-google");
        QVERIFY(row);
        QCOMPARE(row->findChild<QLabel *>("velmail-agenda-sub")->text(), agendaSub);
        QCOMPARE(row->findChild<QPushButton *>()->text(), button);
        // Google is the one of the four services that can be connected: it has a button and no
        // "soon" mark, while the other three have the mark and no button.
        QVERIFY(!row->findChild<QWidget *>("velmail-agenda-soon"));
        for (const char *key : {"apple", "outlook", "caldav"}) {
            QWidget *other = agenda->findChild<QWidget *>(QStringLiteral("velmail-agenda-") +
                                                          QString::fromLatin1(key));
            QVERIFY(other);
            QVERIFY(other->findChild<QWidget *>("velmail-agenda-soon"));
            QVERIFY(!other->findChild<QPushButton *>());
        }
        QCOMPARE(agenda->findChild<QLabel *>("velmail-agenda-own")->text(),
                 QStringLiteral("BRISEL calendar · Connected"));
        // Takes the first page off so that the second one is pushed onto the same starting point.
        env.navigator->pop();
        kDrainEvents();

        auto *sync = env.push(new velmail::SyncPage(&env.ctl));
        QWidget *state = sync->findChild<QWidget *>("velmail-sync-google-state");
        QVERIFY(state);
        QStringList texts;
        // findChildren() does not include the widget it is called on, so the case where the state
        // widget is itself the label is handled separately below.
        for (QLabel *label : state->findChildren<QLabel *>())
            texts << label->text();
        if (auto *own = qobject_cast<QLabel *>(state))
            texts << own->text();
        QVERIFY2(texts.contains(pill), qPrintable(texts.join(u'|')));
        QCOMPARE(sync->findChild<QPushButton *>("velmail-sync-google-connect")->text(), button);
        // The address label must be absent, not blank, when there is no address: it exists in the
        // "connected" row alone.
        QCOMPARE(sync->findChild<QLabel *>("velmail-sync-google-email") != nullptr,
                 google.contains(u"a@gmail.test"));
    }

    // The figures stand in the order messages, size, contacts, events. 52428800 / 1048576 gives
    // "50.0 MB"; a count missing from the answer shows as 0, but a size of 0 shows as a dash. An
    // empty list marks the row where the estimate fails.
    void theEstimate_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("figures");
        QTest::newRow("full") << 200
                              << QByteArray(
                                     "{\"messages\":1240,\"bytes\":52428800,\"contacts\":38}")
                              << QStringList{"1240", "50.0 MB", "38", "0"};
        QTest::newRow("no size") << 200 << QByteArray("{\"messages\":3,\"bytes\":0,\"events\":2}")
                                 << QStringList{"3", "—", "0", "2"};
        QTest::newRow("failed") << 500 << QByteArray("{\"error\":\"boom\"}") << QStringList{};
    }
    void theEstimate()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, figures);
        SyncEnv env;
        env.server->on("GET", kApi + "backup/preview", KScript::json(status, answer));
        auto *page = env.push(new velmail::BackupPage(&env.ctl));
        // Either outcome ends the wait, so the same line serves the good rows and the failed one.
        QVERIFY(kWaitFor([page] { return page->preview() || page->previewFailed(); }));
        kDrainEvents();
        QCOMPARE(env.text("velmail-backup-account"), QStringLiteral("Account: ana@velmar.test"));
        if (figures.isEmpty()) {
            QCOMPARE(env.text("velmail-backup-estimate-text"),
                     QStringLiteral("— could not estimate the size right now."));
            // A failed estimate must not stand in the way of the backup itself, nor raise a
            // message on top of the text in the card.
            QVERIFY(env.find<QPushButton>("velmail-backup-go")->isEnabled());
            QVERIFY(env.snack().isEmpty());
            return;
        }
        QCOMPARE((QStringList{figure(page, "messages"), figure(page, "size"),
                              figure(page, "contacts"), figure(page, "events")}),
                 figures);
    }

    // Sends a 50 MiB archive in two halves and holds it in the middle, so that the progress can be
    // checked at a known point.
    void theBackupStreamsIntoThePrivateFolderWithItsProgress()
    {
        SyncEnv env(record(QStringLiteral("ana+x@velmar.test")));
        env.server->on("GET", kApi + "backup/preview", KScript::json(200, "{}"));
        const QByteArray zip = body(52428800);
        std::shared_ptr<KLocalHttpExchange> held;
        env.server->onRaw("GET", kApi + "backup",
                          [&](std::shared_ptr<KLocalHttpExchange> exchange) {
                              // Keeping the exchange leaves the response open after the handler
                              // returns; the rest is written further down.
                              held = std::move(exchange);
                              held->startStream(200, {{"Content-Type", "application/zip"},
                                                      {"Content-Length", "52428800"}});
                              // Exactly half of the announced 52428800 bytes.
                              held->write(zip.left(26214400));
                          });
        auto *page = env.push(new velmail::BackupPage(&env.ctl));
        QSignalSpy ended(page, &velmail::BackupPage::downloadEnded);
        QVERIFY(env.press("velmail-backup-go"));
        QVERIFY(page->downloading());
        auto *go = env.find<QPushButton>("velmail-backup-go");
        QVERIFY(!go->isEnabled());
        // The bytes have not been seen yet, so the button carries the waiting text and is locked
        // against a second start.
        QCOMPARE(go->text(),
                 QStringLiteral("Preparing the backup… the download starts in a moment."));
        QVERIFY(kWaitFor([&] { return page->received() == 26214400; }));
        // The bar and its text follow the pieces at most once a step, the last one shown.
        auto *bar = env.find<QProgressBar>("velmail-backup-bar");
        // The bar counts in thousandths: 26214400 of 52428800 is 500 of 1000. It is waited for
        // separately, as it may lag behind received().
        QVERIFY(kWaitFor([&] { return bar->value() == 500; }));
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->maximum(), 1000);
        QCOMPARE(env.text("velmail-backup-progress-text"),
                 QStringLiteral("Downloading the backup… 25.0 MB / 50.0 MB"));
        // mid() continues at the very byte where left() stopped, so the two parts add up to the
        // announced length.
        held->write(zip.mid(26214400));
        held->finish();
        QVERIFY(env.press("velmail-file-offer-save"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        // The plus and the at sign of the address both become underscores, and the date is
        // today's.
        const QString name = QStringLiteral("velmail-backup-ana_x_velmar.test-") +
                             QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                             QStringLiteral(".zip");
        QFile file(velmail::attachmentDirectory() + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == zip);
        QCOMPARE(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The private copy and the suggestion in the save dialog share one name.
        QCOMPARE(env.chosen, QStringList{QStringLiteral("velmail-file-save|") + name});
        QFile saved(env.saveDir.filePath(name));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll() == zip);
        QCOMPARE(env.snack(), QStringLiteral("Backup ready — choose where to save it."));
        QVERIFY(!page->downloading());
        // The page is back in its idle state: bar hidden, button free for another backup.
        QVERIFY(!bar->isVisible());
        QVERIFY(go->isEnabled());
    }

    void aBackupWithoutALengthShowsOnlyWhatArrived()
    {
        SyncEnv env;
        env.server->on("GET", kApi + "backup/preview", KScript::json(200, "{}"));
        std::shared_ptr<KLocalHttpExchange> held;
        env.server->onRaw("GET", kApi + "backup",
                          [&](std::shared_ptr<KLocalHttpExchange> exchange) {
                              held = std::move(exchange);
                              // With no Content-Length the total is unknown, so the text shows
                              // only the 5242880 bytes received, as "5.0 MB" without a second
                              // figure.
                              held->startStream(200, {{"Content-Type", "application/zip"}});
                              held->write(QByteArray(5242880, 'z'));
                          });
        auto *page = env.push(new velmail::BackupPage(&env.ctl));
        kDetach(page->download(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return page->received() == 5242880; }));
        QVERIFY(kWaitFor([&] {
            return env.text("velmail-backup-progress-text") ==
                   QStringLiteral("Downloading the backup… 5.0 MB");
        }));
        // QProgressBar shows a busy indicator instead of a share when its minimum and maximum are
        // both 0.
        QCOMPARE(env.find<QProgressBar>("velmail-backup-bar")->maximum(), 0);
        held->finish();
        // A regular end of the response is enough for success: a missing length is not treated as
        // a truncated file.
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-file-offer"); }));
    }

    // Two ways to fail: a redirect, which must not be followed or have its body saved, and a
    // connection that ends early.
    void aFailedBackupLeavesNoFile_data()
    {
        QTest::addColumn<bool>("redirect");
        QTest::newRow("302") << true;
        QTest::newRow("dropped halfway") << false;
    }
    void aFailedBackupLeavesNoFile()
    {
        QFETCH(bool, redirect);
        SyncEnv env;
        env.server->on("GET", kApi + "backup/preview", KScript::json(200, "{}"));
        if (redirect) {
            env.server->on("GET", kApi + "backup",
                           KScript::raw(302, "application/zip", "PK")
                               .withHeader("Location", "https://elsewhere.test/x.zip"));
        } else {
            env.server->onRaw("GET", kApi + "backup",
                              [](std::shared_ptr<KLocalHttpExchange> exchange) {
                                  // Announces 1000000 bytes but ends after 400000. The announced
                                  // length is what gives the truncation away.
                                  exchange->startStream(200, {{"Content-Type", "application/zip"},
                                                              {"Content-Length", "1000000"}});
                                  exchange->write(QByteArray(400000, 'z'));
                                  exchange->finish();
                              });
        }
        const QString path =
            velmail::attachmentDirectory() + QLatin1Char('/') +
            velmail::BackupPage::fileName(QStringLiteral("ana@velmar.test"), QDate::currentDate());
        // Removes a file of the same name left by an earlier run; otherwise the check at the end
        // could find that one instead of a partial download. The address matches the default of
        // SyncEnv, so this is the path the page will use.
        QFile::remove(path);
        auto *page = env.push(new velmail::BackupPage(&env.ctl));
        QSignalSpy ended(page, &velmail::BackupPage::downloadEnded);
        kDetach(page->download(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);
        // Without a complete file there is nothing to offer, and the partial one must be gone from
        // disk.
        QVERIFY(!env.find<QWidget>("velmail-file-offer"));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!page->downloading());
        QVERIFY(env.find<QPushButton>("velmail-backup-go")->isEnabled());
    }

    // Letters, digits and dots of the address stay; other characters in these rows become one
    // underscore each. In "../é b@x" the slash, the accented letter, the space and the at sign are
    // replaced, giving "..___b_x", so no path separator survives. An empty address falls back to
    // "velmail".
    void theBackupName_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("name");
        QTest::newRow("plus and at") << "ana+x@velmar.test"
                                     << "velmail-backup-ana_x_velmar.test-2025-03-01.zip";
        QTest::newRow("none") << ""
                              << "velmail-backup-velmail-2025-03-01.zip";
        QTest::newRow("path and accents") << "../é b@x"
                                          << "velmail-backup-..___b_x-2025-03-01.zip";
    }
    void theBackupName()
    {
        QFETCH(QString, email);
        QFETCH(QString, name);
        QCOMPARE(velmail::BackupPage::fileName(email, QDate(2025, 3, 1)), name);
    }
    // The mailbox plan and the quota strip.

    void thePlanScreen_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QColor>("bar");
        QTest::addColumn<bool>("limits");
        // Ends with two braces: one closes sendLimit, the other closes the object that quota()
        // leaves open.
        const QByteArray limits =
            ",\"sendLimit\":{\"perHour\":100,\"perDay\":500,\"usedHour\":3,\"usedDay\":41}}";
        // Returns unfinished JSON on purpose, so that each row can append its own sendLimit and
        // the final brace. 4294967296 of 5368709120 bytes is 4 GB of 5 GB, which agrees with the
        // 80 percent given.
        const auto quota = [](const char *level) {
            return QByteArray("{\"saas\":true,\"email\":\"ana@velmar.test\",\"company\":\"Acme\","
                              "\"plan\":{\"name\":{\"pt\":\"Empresa\",\"en\":\"Business\"},"
                              "\"label\":\"Plano\"},\"quota\":{\"level\":\"") +
                   level + "\",\"pct\":80,\"used\":4294967296,\"limit\":5368709120}";
        };
        const QString warn = QStringLiteral("Your mailbox is 80% full. Delete old messages or talk "
                                            "to your account administrator.");
        QTest::newRow("warn") << quota("warn") + limits << warn << velmail::palette::kQuotaAmber
                              << true;
        // Same banner text as "warn"; the two levels differ in the colour of the bar.
        QTest::newRow("critical") << quota("critical") + limits << warn << velmail::palette::kDanger
                                  << true;
        // The invalid QColor stands for "no colour of its own", and an empty sendLimit must count
        // as no limits.
        QTest::newRow("normal, no limits")
            << quota("ok") + ",\"sendLimit\":{}}" << QString() << QColor() << false;
    }
    void thePlanScreen()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, banner);
        QFETCH(QColor, bar);
        QFETCH(bool, limits);
        SyncEnv env;
        env.server->on("GET", kApi + "saas/me", KScript::json(200, answer));
        auto *screen = new velmail::MailboxPlanScreen;
        // Attached before the push, so that the first signal cannot be missed.
        QSignalSpy shown(screen, &velmail::MailboxPlanScreen::shown);
        env.push(screen);
        QVERIFY(kWaitFor([&] { return shown.count() == 1; }));
        kDrainEvents();
        // For the normal row the expected text is empty, which text() also returns when there is
        // no banner at all.
        QCOMPARE(env.text("velmail-plan-banner"), banner);
        QCOMPARE(env.text("velmail-plan-name"), QStringLiteral("Plan: Business"));
        auto *progress = env.find<QProgressBar>("velmail-plan-bar");
        // 80 percent on a scale of thousandths, finer than whole percents.
        QCOMPARE(progress->value(), 800);
        // No colour in the table: the accent.
        QCOMPARE(progress->property("fill").value<QColor>(),
                 bar.isValid() ? bar : velmail::currentTokens().accent);
        QCOMPARE(env.text("velmail-plan-usage"), QStringLiteral("4 GB / 5 GB (80%)"));
        QCOMPARE(env.find<QWidget>("velmail-plan-limits") != nullptr, limits);
        if (limits) {
            QCOMPARE(env.text("velmail-plan-limits-value"),
                     QStringLiteral("100 per hour · 500 per day (recipients)"));
            QCOMPARE(env.text("velmail-plan-limits-used"),
                     QStringLiteral("Used now: 3 this hour · 41 today"));
        }
        QCOMPARE(env.text("velmail-plan-admin"),
                 QStringLiteral("The plan is managed by Acme's administrator in the VelMail "
                                "customer area."));
        QVERIFY(kUnnamedControls(screen).isEmpty());

        // F5 reads again.
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kWaitFor([&] { return shown.count() == 2; }));
        // The count proves that the key caused a new request and not just a repaint.
        QCOMPARE(env.to("saas/me").size(), 2);
    }

    // Three answers that must look the same to the user. "saas" counts only as a boolean, so the
    // text "true" is the same as false.
    void aMailboxWithoutAPlan_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("not hosted") << 200 << QByteArray("{\"saas\":false,\"quota\":{}}");
        QTest::newRow("the text true") << 200 << QByteArray("{\"saas\":\"true\"}");
        QTest::newRow("failed") << 500 << QByteArray("{\"error\":\"boom\"}");
    }
    void aMailboxWithoutAPlan()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        SyncEnv env;
        env.server->on("GET", kApi + "saas/me", KScript::json(status, answer));
        auto *screen = new velmail::MailboxPlanScreen;
        QSignalSpy shown(screen, &velmail::MailboxPlanScreen::shown);
        env.push(screen);
        QVERIFY(kWaitFor([&] { return shown.count() == 1; }));
        kDrainEvents();
        // Even the 500 is shown as a mailbox without a plan rather than as an error.
        QVERIFY(!screen->showsFailure());
        auto *none = env.find<velmail::KEmpty>("velmail-plan-none");
        QVERIFY(none);
        QCOMPARE(none->title(), QStringLiteral("This mailbox has no storage plan."));
        QVERIFY(!env.find<QWidget>("velmail-plan-storage"));
    }

    void thePlanNameAndSizes()
    {
        // Parses a literal into an object. The result is dereferenced unchecked, so the text
        // passed in must be valid JSON.
        const auto answer = [](const char *json) {
            const std::optional<kjson::Value> parsed = kjson::parse(QByteArray(json));
            return kjson::object(&*parsed);
        };
        const kjson::Object both = answer(
            "{\"plan\":{\"name\":{\"pt\":\"Empresa\",\"en\":\"Business\"},\"label\":\"Plano\"}}");
        QCOMPARE(velmail::mailboxPlanName(both, QStringLiteral("pt")), QStringLiteral("Empresa"));
        // There is no Japanese name, so the English one is used. Without any name the label takes
        // over, and a plan that is not an object gives an empty string.
        QCOMPARE(velmail::mailboxPlanName(both, QStringLiteral("ja")), QStringLiteral("Business"));
        const kjson::Object label = answer("{\"plan\":{\"label\":\"Plano\"}}");
        QCOMPARE(velmail::mailboxPlanName(label, QStringLiteral("pt")), QStringLiteral("Plano"));
        QCOMPARE(velmail::mailboxPlanName(answer("{\"plan\":\"x\"}"), QStringLiteral("en")),
                 QString());
        QCOMPARE(velmail::mailboxPlanName(answer("{}"), QStringLiteral("en")), QString());
        // The units are powers of 1024. Small sizes keep one decimal (5242880 is "5.0 MB") while
        // 20971520 is "20 MB"; whole gigabytes drop it, but 1610612736 stays "1.5 GB". NaN has to
        // read as zero instead of reaching the text.
        const std::pair<double, const char *> sizes[] = {
            {0, "0.0 MB"},          {5242880, "5.0 MB"},      {20971520, "20 MB"},
            {536870912, "512 MB"},  {1073741824, "1 GB"},     {1610612736, "1.5 GB"},
            {2147483648.0, "2 GB"}, {10737418240.0, "10 GB"}, {std::nan(""), "0.0 MB"}};
        for (const auto &[bytes, text] : sizes)
            QCOMPARE(velmail::mailboxSize(bytes), QString::fromUtf8(text));
        // Values of another kind read as missing.
        const std::optional<velmail::MailboxQuota> odd = velmail::MailboxQuota::of(
            answer("{\"quota\":{\"level\":\"warn\",\"pct\":\"90\",\"used\":null}}"));
        QVERIFY(odd);
        // The percentage came as the text "90" and so reads as 0, without making the rest of the
        // quota invalid.
        QCOMPARE(odd->pct, 0.0);
        // A quota that is not an object gives no value at all, unlike an object with odd members.
        QVERIFY(!velmail::MailboxQuota::of(answer("{\"quota\":[1]}")));
    }

    // An empty text with invalid colours means that no strip may appear. "warn" and "critical"
    // share their colours and wording; "full" has its own, and needs no percentage.
    void theQuotaStrip_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QString>("text");
        const QString warn = QStringLiteral("Your mailbox is 80% full. Delete old messages or talk "
                                            "to your account administrator.");
        QTest::newRow("warn") << 200
                              << QByteArray(
                                     "{\"saas\":true,\"quota\":{\"level\":\"warn\",\"pct\":80}}")
                              << QColor("#FFF3CD") << QColor("#7A5B00") << warn;
        QTest::newRow("critical")
            << 200 << QByteArray("{\"saas\":true,\"quota\":{\"level\":\"critical\",\"pct\":80}}")
            << QColor("#FFF3CD") << QColor("#7A5B00") << warn;
        QTest::newRow("full") << 200 << QByteArray("{\"saas\":true,\"quota\":{\"level\":\"full\"}}")
                              << QColor("#FCE8E6") << QColor("#C5221F")
                              << QStringLiteral("Your mailbox is FULL: you cannot receive or send "
                                                "until you free space (delete messages or talk "
                                                "to your account administrator).");
        QTest::newRow("normal") << 200 << QByteArray("{\"saas\":true,\"quota\":{\"level\":\"ok\"}}")
                                << QColor() << QColor() << QString();
        // The level says full, but the mailbox is not hosted, so the level must be ignored.
        QTest::newRow("not hosted")
            << 200 << QByteArray("{\"saas\":false,\"quota\":{\"level\":\"full\"}}") << QColor()
            << QColor() << QString();
        QTest::newRow("failed") << 500 << QByteArray("{}") << QColor() << QColor() << QString();
    }
    void theQuotaStrip()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QColor, ground);
        QFETCH(QColor, ink);
        QFETCH(QString, text);
        SyncEnv env;
        env.server->on("GET", kApi + "saas/me", KScript::json(status, answer));
        // The second answer for the same route: the strip uses the first one, the plan screen
        // opened by the click gets this one.
        env.server->on("GET", kApi + "saas/me", KScript::json(200, "{\"saas\":true}"));
        auto *holder = new QWidget;
        auto *column = new QVBoxLayout(holder);
        auto *strip = new velmail::SaasQuotaBanner(holder);
        column->addWidget(strip);
        // The stretch takes the spare height, so the strip gets the height it asks for and not the
        // whole page.
        column->addStretch(1);
        QSignalSpy answered(strip, &velmail::SaasQuotaBanner::answered);
        env.push(holder);
        QVERIFY(kWaitFor([&] { return answered.count() == 1; }));
        kDrainEvents();
        QCOMPARE(strip->text(), text);
        if (text.isEmpty()) {
            QVERIFY(!strip->isVisible());
            // A hidden strip must also ask for no room, whatever layout holds it.
            QCOMPARE(strip->sizeHint(), QSize(0, 0));
            return;
        }
        QVERIFY(strip->isVisible());
        QVERIFY(strip->height() > 0);
        QCOMPARE(strip->tone().bg, ground);
        QCOMPARE(strip->tone().fg, ink);
        // The whole strip acts as the link to the plan screen.
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->rect().center());
        QVERIFY(kWaitFor([&] {
            return qobject_cast<velmail::MailboxPlanScreen *>(env.navigator->top()) != nullptr;
        }));
        // The plan screen reads the plan for itself rather than reusing the strip's answer, which
        // makes two requests in all.
        QVERIFY(kWaitFor([&] { return env.to("saas/me").size() == 2; }));
    }
};

QTEST_MAIN(TestMailSyncPages)
#include "tst_mail_sync_pages.moc"
