/*
 * Runs the mail cache against a loopback server: answers are fetched and saved as files, then the
 * server is stopped or made to fail to see what the saved copy may stand in for. A request's name
 * and parameters give a key, and key plus account scope give the file name, so the cases check
 * both the derived names and the files on disk. Writes end in the background, which is why the
 * cases flush the cache before they look at its directory or rely on an entry. The remaining cases
 * cover account changes, damaged files and a removal that outlives its cache.
 */
#include "mail_test_env.h"

#include "core/detach.h"
#include "core/support_paths.h"
#include "kits/mail/cache.h"
#include "kits/mail/mail_api.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace mail_test;

namespace {

// The non-ASCII subject makes the later comparison cover the UTF-8 round trip through answer, file
// and parser too.
const QString kPage1 = QStringLiteral(
    "{\"messages\":[{\"uid\":9,\"subject\":\"Medição\",\"fromAddr\":\"c@velmar.test\"}],"
    "\"total\":1}");

/// The owner, group and other bits of a file's mode.
int modeOf(const QString &path)
{
    // Gives -1 when stat fails; no masked mode equals that, so a missing path fails the
    // comparison.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The mask drops the file type bits: a directory with mode 040700 gives 0700.
    return int(info.st_mode & 0777);
}

QString entryPath(const QString &name)
{
    return velmail::JsonCache::directory() + QLatin1Char('/') + name;
}

} // namespace

class TestMailCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keysAndNames()
    {
        using velmail::JsonCache;
        // The size is a number in both calls, the page a number here and the text "1" below; both
        // must give "page=1".
        QCOMPARE(JsonCache::keyOf("messages",
                                  kjson::Object{{"folder", "INBOX"}, {"page", 1}, {"size", 50}}),
                 QStringLiteral("messages?folder=INBOX&page=1&size=50"));
        // Values compare as text; empty and null entries stay out; form encoding.
        QCOMPARE(JsonCache::keyOf("messages", kjson::Object{{"folder", "INBOX"},
                                                            {"tab", ""},
                                                            {"page", "1"},
                                                            {"q", nullptr},
                                                            {"size", 50}}),
                 QStringLiteral("messages?folder=INBOX&page=1&size=50"));
        // A raw & would start a second parameter, so it becomes %26; ç goes as its two UTF-8
        // bytes, %C3%A7.
        QCOMPARE(JsonCache::keyOf("search", kjson::Object{{"q", "a b&c/ç"}}),
                 QStringLiteral("search?q=a+b%26c%2F%C3%A7"));
        // No parameters and an empty object share one key, and the question mark stays in it.
        QCOMPARE(JsonCache::keyOf("counts", std::nullopt), QStringLiteral("counts?"));
        QCOMPARE(JsonCache::keyOf("counts", kjson::Object{}), QStringLiteral("counts?"));
        // The literal pins how key and scope combine: a different result would leave entries
        // already on disk unfound.
        QCOMPARE(JsonCache::fileNameOf("messages?folder=INBOX&page=1&size=50",
                                       "mail.brisel.test|velmar:42|ana@velmar.test"),
                 QStringLiteral("76a19e1ea07f251c54190a1d45ca44907e3e9032.json"));
    }

    void unreachableServiceGivesTheSavedAnswer()
    {
        MailEnv env;
        // Host, owner and mailbox joined by bars; it is the scope used in keysAndNames, so the
        // file name pinned there is the one expected below.
        QCOMPARE(env.state().cacheScope(),
                 QStringLiteral("mail.brisel.test|velmar:42|ana@velmar.test"));
        env.server->on("GET", kApi + "messages", KScript::json(200, kPage1.toUtf8()));
        velmail::MailApi mail;
        const velmail::MessagesPage fresh = kAwait(mail.messages("INBOX", 1));
        QVERIFY(!fresh.offline);
        // Without the wait, the checks below could run before the file is written.
        kAwait(env.state().cache().flush());

        const QString path = entryPath("76a19e1ea07f251c54190a1d45ca44907e3e9032.json");
        QVERIFY(QFile::exists(path));
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(modeOf(velmail::JsonCache::directory()), 0700);

        // The same request with the page as text shares the entry.
        env.server->stop();
        // With the server stopped, this answer can come from the saved file alone.
        const velmail::CachedResult cached = kAwait(env.api().getCached(
            "messages", kjson::Object{{"folder", "INBOX"}, {"page", "1"}, {"size", 50}}));
        QVERIFY(cached.fromCache);
        const velmail::MessagesPage offline = kAwait(mail.messages("INBOX", 1));
        QVERIFY(offline.offline);
        QCOMPARE(offline.rows.size(), 1);
        QCOMPARE(offline.rows.at(0).subject, QStringLiteral("Medição"));

        // Nothing saved for another request: the network failure itself.
        const velmail::ApiError missing = failureOf(kAwaitError(mail.messages("INBOX", 2)));
        // Status 0 means that no HTTP answer came at all, unlike the 500 in the next case.
        QCOMPARE(missing.status(), 0);
        QCOMPARE(missing.code(), QStringLiteral("network"));
    }

    void serviceErrorsNeverFallBack()
    {
        MailEnv env;
        env.server->on("GET", kApi + "counts",
                       KScript::json(200, "{\"counts\":{\"INBOX\":{\"unread\":4}}}"));
        // Second answer for the same path: the first call gets the 200, the next one this 500.
        env.server->on("GET", kApi + "counts", KScript::json(500, "{\"error\":\"imap_down\"}"));
        velmail::MailApi mail;
        QCOMPARE(kAwait(mail.counts()).at("INBOX").unread, 4);
        // The good answer must be on disk by now, or the error below would show no more than an
        // empty cache.
        kAwait(env.state().cache().flush());
        const velmail::ApiError error = failureOf(kAwaitError(mail.counts()));
        QCOMPARE(error.status(), 500);
        QCOMPARE(error.code(), QStringLiteral("imap_down"));
    }

    void eachMailboxKeepsItsOwnEntries()
    {
        MailEnv env;
        env.server->on("GET", kApi + "folders",
                       KScript::json(200, "{\"tags\":[{\"path\":\"INBOX.RH\",\"name\":\"RH\"}]}"));
        velmail::MailApi mail;
        QCOMPARE(kAwait(mail.folders()).folders.size(), 1);
        kAwait(env.state().cache().flush());

        // The other mailbox of the same user.
        env.account = QStringLiteral("arquivo@velmar.test");
        // Takes the new mailbox into the scope; it needs an answer, so it comes before the server
        // stops.
        QVERIFY(kAwait(env.state().refreshMe()));
        env.server->stop();
        QCOMPARE(failureOf(kAwaitError(mail.folders())).status(), 0);
        const QDir dir(velmail::JsonCache::directory());
        // The first mailbox's entry is still there: it is kept, just not served to the other one.
        QCOMPARE(dir.entryList(QDir::Files).size(), 1);
    }

    void aSwitchDuringTheRequestKeepsNothing()
    {
        MailEnv env;
        // The owner changes before the 200 is returned, so the 409 below is raised by the client
        // when it finds another session than the one it asked for.
        env.server->on("GET", kApi + "messages", [&](const KLocalHttpRequest &) {
            // The host signs another account in while the answer is on its way.
            env.host->ownerName = QStringLiteral("velmar:43");
            return KScript::json(200, kPage1.toUtf8());
        });
        velmail::MailApi mail;
        const velmail::ApiError error = failureOf(kAwaitError(mail.messages("INBOX", 1)));
        QCOMPARE(error.status(), 409);
        QCOMPARE(error.code(), QStringLiteral("session_changed"));
        // Lets a pending write finish first, so that one made by mistake would be seen.
        kAwait(env.state().cache().flush());
        QVERIFY(QDir(velmail::JsonCache::directory()).entryList(QDir::Files).isEmpty());
    }

    void corruptEntriesAreMissesAndAWipeEmptiesTheCache()
    {
        MailEnv env;
        env.server->on("GET", kApi + "settings", KScript::json(200, "{\"displayName\":\"Ana\"}"));
        velmail::MailApi mail;
        QCOMPARE(kAwait(mail.settings()).displayName, QStringLiteral("Ana"));
        kAwait(env.state().cache().flush());
        const QString path = entryPath(velmail::JsonCache::fileNameOf(
            velmail::JsonCache::keyOf("settings", std::nullopt), env.state().cacheScope()));
        QVERIFY(QFile::exists(path));
        // The first text breaks off and doesn't parse; the second is valid JSON but an array,
        // where an object is expected.
        for (const QByteArray &junk : {QByteArray("{\"displayName\":"), QByteArray("[1,2]")}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(junk);
            // Closing writes out the buffered bytes before the cache reads the file.
            file.close();
            QVERIFY(!kAwait(env.state().cache().read(
                velmail::JsonCache::keyOf("settings", std::nullopt), env.state().cacheScope())));
        }
        kAwait(env.state().wipeEmbedded());
        QVERIFY(!QFile::exists(path));
    }

    void aClearStillRunningWhenTheCacheGoesTouchesNothing()
    {
        // A sign-out clears the cache while the program, and the cache with it, may be ending:
        // the removal finishes and answers after the cache is gone.
        MailEnv env(false);
        // A cache of its own on the heap, so that the test decides when it goes.
        auto cache = std::make_unique<velmail::JsonCache>();
        cache->write(QStringLiteral("k"), QStringLiteral("s"), kjson::Object{{"a", 1}});
        kAwait(cache->flush());
        const QString path = entryPath(velmail::JsonCache::fileNameOf("k", "s"));
        QVERIFY(QFile::exists(path));
        // The order matters: the removal starts without being awaited, the cache is destroyed, and
        // the drained events then deliver the answer with no cache left to receive it.
        kDetach(cache->clear(), QStringLiteral("clearing the cache"));
        cache.reset();
        kDrainEvents();
        QVERIFY(!QFile::exists(path));
    }
};

// The class is declared in a source file, so its generated meta-object code has to be included
// after it.
QTEST_MAIN(TestMailCache)
#include "tst_mail_cache.moc"
