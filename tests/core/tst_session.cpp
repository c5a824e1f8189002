/*
 * Exercises KSession together with its stores: token and user in the secure store, language and
 * last name in KPrefs, and screen snapshots under keys made of workspace and user. init builds a
 * fresh set of services, and the tests reach into the in-memory secure store to plant entries,
 * make writes or removals fail, and see what is left. QSignalSpy counts the changed signal, which
 * matters as much as the stored data when a step fails halfway.
 */
#include "test_support.h"

#include "core/error_hook.h"
#include "core/prefs.h"
#include "core/secure_box.h"
#include "core/session.h"
#include "core/snapshot.h"
#include "core/workspace.h"
#include "shell/services.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// For literals in this file: a text that does not parse throws here rather than giving an empty
// object.
kjson::Object object(const char *text)
{
    return kjson::parse(text).value().as_object();
}

KMemorySecureBackend &secure()
{
    // The cast is unchecked and holds only while KServices::forTests installs the in-memory
    // backend.
    return static_cast<KMemorySecureBackend &>(KSecureBox::instance().backend());
}

bool hasSnapshot(const QString &key)
{
    // Takes the full key and asks KPrefs directly, so it can also look at snapshots of other users
    // and workspaces, past KSnapshot.
    return kAwait(KPrefs::instance().readSnapshot(key)).has_value();
}

// Only the key differs between calls; it is the part that goes into snapshot keys.
void useWorkspace(const char *key)
{
    kjson::Object json;
    json["key"] = key;
    json["host"] = "acme.brisel.test";
    KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(json));
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;

private Q_SLOTS:
    void init() { m_root = KServices::forTests(m_dir.path()); }
    void cleanup()
    {
        m_root.reset();
        // m_dir serves the whole run, so without this the next test would start with these
        // preferences. The root goes first, as it may still hold the file open.
        QFile::remove(m_dir.filePath("prefs.sqlite"));
    }

    void signInPersistsAndARebuiltRootLoadsIt()
    {
        KSession &session = KSession::instance();
        QSignalSpy changed(&session, &KSession::changed);
        kAwait(session.signIn("T", object(R"({"id":42,"name":"Ana"})")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(secure().items().value("brisel_token"), QString("T"));
        QCOMPARE(secure().items().value("brisel_user"), QString(R"({"id":42,"name":"Ana"})"));
        QCOMPARE(KPrefs::instance().getString("brisel_last_name"), std::optional<QString>("Ana"));
        // Preferences must be on disk before the root is dropped, since the rebuilt one reads the
        // same file from m_dir.
        kAwait(KPrefs::instance().flush());

        // A copy, because the in-memory store goes away with its root. Putting the entries back
        // into the new one plays the part of a secure store that survives a restart.
        const auto items = secure().items();
        m_root.reset();
        m_root = KServices::forTests(m_dir.path());
        secure().items() = items;
        kAwait(KSession::instance().load());
        QCOMPARE(KSession::instance().token(), std::optional<QString>("T"));
        QCOMPARE(KSession::instance().displayName(), QString("Ana"));
        QVERIFY(KSession::instance().loaded());
    }

    void signOutKeepsWorkspaceLanguageAndLastName()
    {
        KSession &session = KSession::instance();
        // Two entries that signIn does not write: the workspace has to survive the sign-out, the
        // embed token must not.
        secure().items().insert("brisel_workspace", "{}");
        secure().items().insert("velmail_embed_token", "m");
        kAwait(session.setLang("es"));
        kAwait(session.signIn("T", object(R"({"id":4,"name":"Ana"})")));
        kAwait(KSnapshot::write("dashboard", object(R"({"a":1})")));
        // Belongs to another workspace and user, and still has to go: sign-out clears snapshots in
        // general, not just those of the current user.
        KPrefs::instance().writeSnapshot("snap1:other:9:x", "{}");
        QSignalSpy changed(&session, &KSession::changed);
        kAwait(session.signOut());
        QCOMPARE(changed.count(), 1);
        QVERIFY(!session.token());
        QVERIFY(session.user().empty());
        QVERIFY(!secure().items().contains("brisel_token"));
        QVERIFY(!secure().items().contains("brisel_user"));
        QVERIFY(!secure().items().contains("velmail_embed_token"));
        QVERIFY(secure().items().contains("brisel_workspace"));
        // No workspace was set in this test, so the key carries the default name velmar.
        QVERIFY(!hasSnapshot("snap1:velmar:4:dashboard"));
        QVERIFY(!hasSnapshot("snap1:other:9:x"));
        QCOMPARE(KPrefs::instance().getString("brisel_lang"), std::optional<QString>("es"));
        QCOMPARE(KPrefs::instance().getString("brisel_last_name"), std::optional<QString>("Ana"));
    }

    void failingWriteRestoresThePreviousSession()
    {
        KSession &session = KSession::instance();
        // Makes the write of the user fail, so that the sign-in breaks off between its two
        // entries; a token without its user must not be left behind.
        secure().failWrite.insert("brisel_user");
        QSignalSpy changed(&session, &KSession::changed);
        QVERIFY(kAwaitError(session.signIn("T", object(R"({"id":1,"name":"Ana"})"))));
        QVERIFY(!session.token());
        QVERIFY(session.user().empty());
        QVERIFY(!secure().items().contains("brisel_token"));
        // Nothing has changed for listeners, so a failed sign-in sends no signal.
        QCOMPARE(changed.count(), 0);

        // With an earlier session the earlier token goes back into the store.
        secure().failWrite.clear();
        kAwait(session.signIn("OLD", object(R"({"id":1,"name":"Old"})")));
        secure().failWrite.insert("brisel_user");
        QVERIFY(kAwaitError(session.signIn("NEW", object(R"({"id":2,"name":"New"})"))));
        // Memory and store are both checked, because a store still holding "NEW" would show itself
        // only at the next load.
        QCOMPARE(session.token(), std::optional<QString>("OLD"));
        QCOMPARE(secure().items().value("brisel_token"), QString("OLD"));
        QCOMPARE(session.displayName(), QString("Old"));
    }

    // The opposite rule to a failed sign-in: sign-out does not roll back. The remaining entries
    // and the snapshots are removed, listeners are told, and only then does the error reach the
    // caller.
    void failingDeleteStillClearsAndNotifiesThenThrows()
    {
        KSession &session = KSession::instance();
        kAwait(session.signIn("T", object(R"({"id":4,"name":"Ana"})")));
        kAwait(KSnapshot::write("dashboard", object("{}")));
        secure().failRemove.insert("brisel_token");
        QSignalSpy changed(&session, &KSession::changed);
        QVERIFY(kAwaitError(session.signOut()));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!session.token());
        QVERIFY(!secure().items().contains("brisel_user"));
        QVERIFY(!hasSnapshot("snap1:velmar:4:dashboard"));
    }

    void load_data()
    {
        QTest::addColumn<QString>("storedLang"); // "" for none
        QTest::addColumn<QString>("storedUser"); // "<none>" for absent
        QTest::addColumn<QString>("storedToken");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("follows");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("hasToken");
        // The test runner's device language is English.
        QTest::newRow("foreign code follows device") << "fr"
                                                     << "<none>"
                                                     << "T"
                                                     << "en" << true << "{}" << true;
        // "jp" is the app's own code for Japanese, and a stored code that it knows switches off
        // following the device.
        QTest::newRow("stored jp") << "jp"
                                   << R"({"id":1})"
                                   << "T"
                                   << "jp" << false << R"({"id":1})" << true;
        // Valid JSON that is not an object counts as no user, just like the broken text in the
        // next row.
        QTest::newRow("array user") << ""
                                    << "[1]"
                                    << "T"
                                    << "en" << true << "{}" << true;
        QTest::newRow("broken user") << ""
                                     << "{x"
                                     << ""
                                     << "en" << true << "{}" << false;
    }
    void load()
    {
        QFETCH(QString, storedLang);
        QFETCH(QString, storedUser);
        QFETCH(QString, storedToken);
        QFETCH(QString, lang);
        QFETCH(bool, follows);
        QFETCH(QString, user);
        QFETCH(bool, hasToken);
        if (!storedLang.isEmpty())
            KPrefs::instance().setString("brisel_lang", storedLang);
        if (storedUser != "<none>")
            secure().items().insert("brisel_user", storedUser);
        // Inserted even when empty, so the last row shows that an empty stored token is read as no
        // token.
        secure().items().insert("brisel_token", storedToken);
        KSession &session = KSession::instance();
        kAwait(session.load());
        QCOMPARE(session.lang(), lang);
        QCOMPARE(session.followsDevice(), follows);
        QCOMPARE(QString::fromUtf8(kjson::serialize(session.user())), user);
        QCOMPARE(session.token().has_value(), hasToken);
    }

    // An empty entry is treated as nothing stored: load leaves the user already in memory alone
    // and does not reset it to an empty object.
    void emptyStoredUserKeepsTheUser()
    {
        KSession &session = KSession::instance();
        kAwait(session.signIn("T", object(R"({"id":7})")));
        secure().items().insert("brisel_user", "");
        kAwait(session.load());
        QCOMPARE(session.userId(), QString("7"));
    }

    void deviceLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("lang");
        // The app's codes differ from the locale's in places: ja becomes jp and fil becomes tl.
        // The region is dropped, so pt_BR gives pt, and a language without a translation, here
        // German, falls back to jp.
        QTest::newRow("japanese") << "ja_JP"
                                  << "jp";
        QTest::newRow("filipino") << "fil_PH"
                                  << "tl";
        QTest::newRow("brazilian") << "pt_BR"
                                   << "pt";
        QTest::newRow("german") << "de_DE"
                                << "jp";
        QTest::newRow("chinese") << "zh_CN"
                                 << "zh";
        QTest::newRow("spanish") << "es_MX"
                                 << "es";
    }
    void deviceLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, lang);
        QCOMPARE(KSession::deviceLanguage(QLocale(locale)), lang);
    }

    void displayNameAndPermissions_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("name");
        QTest::newRow("display_name") << R"({"display_name":"D"})"
                                      << "D";
        // Null passes on to display_name, but an empty name in the next row counts as given and is
        // shown empty.
        QTest::newRow("null name") << R"({"name":null,"display_name":"D"})"
                                   << "D";
        QTest::newRow("empty name") << R"({"name":"","display_name":"D"})"
                                    << "";
        QTest::newRow("none") << R"({})"
                              << "";
    }
    void displayNameAndPermissions()
    {
        QFETCH(QString, user);
        QFETCH(QString, name);
        KSession &session = KSession::instance();
        session.applyEphemeral("T", kjson::parse(user.toUtf8())->as_object(), "");
        QCOMPARE(session.displayName(), name);
        // Only the JSON value true grants a permission. The number 1, the text "true" and an
        // unknown name are all refused.
        session.setPermissions(object(R"({"a":true,"b":1,"c":"true"})"));
        QVERIFY(session.can("a"));
        QVERIFY(!session.can("b"));
        QVERIFY(!session.can("c"));
        QVERIFY(!session.can("unknown"));
    }

    // An ephemeral session lives in memory. signIn must throw and leave its token in place, and
    // setLang must work without writing the choice to the preferences.
    void ephemeralSessionRefusesSignInAndStoresNothing()
    {
        KSession &session = KSession::instance();
        session.applyEphemeral("Q", object(R"({"id":1})"), "en");
        const std::exception_ptr error = kAwaitError(session.signIn("T", object("{}")));
        QCOMPARE(KErrorHook::describe(error), QString("QA sessions cannot persist a login"));
        QCOMPARE(session.token(), std::optional<QString>("Q"));
        kAwait(session.setLang("zh"));
        QVERIFY(!KPrefs::instance().contains("brisel_lang"));
        QVERIFY(secure().items().isEmpty());
    }

    void snapshotKeysAndPrefixes()
    {
        KSession &session = KSession::instance();
        useWorkspace("acme");
        session.applyEphemeral("T", object(R"({"id":42})"), "");
        // The key is prefix, workspace, user id and name, joined by colons; clearing relies on the
        // first three parts.
        QCOMPARE(KSnapshot::key("dashboard"), QString("snap1:acme:42:dashboard"));
        kAwait(KSnapshot::write("dashboard", object(R"({"x":[1,2]})")));
        const auto back = kAwait(KSnapshot::read("dashboard"));
        QVERIFY(back);
        QCOMPARE(kjson::serialize(*back), QByteArray(R"({"x":[1,2]})"));

        KPrefs &prefs = KPrefs::instance();
        // The keys differ just enough to catch a loose match: user 42 begins with 4, and axb would
        // match a_b if the underscore were taken as the SQL LIKE wildcard for any one character.
        for (const char *key : {"snap1:acme:4:dashboard", "snap1:acme:42:dashboard",
                                "snap1:other:4:dashboard", "snap1:a_b:4:x", "snap1:axb:4:x"})
            prefs.writeSnapshot(key, "{}");
        session.applyEphemeral("T", object(R"({"id":4})"), "");
        // Clears what starts with "snap1:acme:4:". The closing colon is what spares user 42.
        kAwait(KSnapshot::clearCurrent());
        QVERIFY(!hasSnapshot("snap1:acme:4:dashboard"));
        QVERIFY(hasSnapshot("snap1:acme:42:dashboard"));
        QVERIFY(hasSnapshot("snap1:other:4:dashboard"));
        useWorkspace("a_b");
        kAwait(KSnapshot::clearCurrent());
        QVERIFY(!hasSnapshot("snap1:a_b:4:x"));
        QVERIFY(hasSnapshot("snap1:axb:4:x"));
        QVERIFY(prefs.keys().filter("snap1:").isEmpty()); // never among the preferences
    }

    void snapshotReadDuringWorkspaceSwitchGivesNothing()
    {
        KSession &session = KSession::instance();
        session.applyEphemeral("T", object(R"({"id":42})"), "");
        useWorkspace("acme");
        KPrefs::instance().writeSnapshot("snap1:acme:42:dashboard", R"({"a":1})");
        KPrefs::instance().writeSnapshot("snap1:other:42:dashboard", R"({"b":1})");
        // The read is begun under acme but awaited only after the switch to other. Both workspaces
        // hold a snapshot, so a result of either kind would be noticed; the read must notice the
        // switch and give nothing.
        auto read = KSnapshot::read("dashboard");
        useWorkspace("other");
        QVERIFY(!kAwait(std::move(read)));
        // Without a user id nothing is read or written.
        session.applyEphemeral("T", object(R"({"name":"x"})"), "");
        kAwait(KSnapshot::write("dashboard", object("{}")));
        // This is the key an empty id would produce, and users without an id would share it.
        QVERIFY(!hasSnapshot("snap1:other::dashboard"));
        QVERIFY(!kAwait(KSnapshot::read("dashboard")));
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
