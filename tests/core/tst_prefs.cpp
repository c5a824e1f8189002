/*
 * Exercises KPrefs against real files: typed values, string lists, page snapshots, folder
 * permissions and the move from an earlier table layout. Changes show in memory at once and reach
 * the disk later, so the tests await flush() and let the first object go out of scope before a
 * second one opens the same directory. What the second object reads can then have come only from
 * disk.
 */
#include "test_support.h"

#include "core/prefs.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

class TestPrefs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedRowsSurviveReopen()
    {
        QTemporaryDir dir;
        {
            KPrefs prefs(dir.path());
            prefs.setString("s", "héllo");
            prefs.setDouble("d", 1.5);
            // 2 to the power of 40 does not fit in 32 bits, so a narrowed column or variable would
            // show. A double holds it exactly, which the later read as a double relies on.
            prefs.setInt("i", 1LL << 40);
            prefs.setBool("b", true);
            prefs.setString("gone", "x");
            prefs.remove("gone");
            prefs.setString("s2", "first");
            // The second write to the same key must win, both in memory and after reopening.
            prefs.setString("s2", "second");
            // Memory changes at once, before anything is on disk.
            QCOMPARE(prefs.getString("s2"), std::optional<QString>("second"));
            QVERIFY(!prefs.contains("gone"));
            kAwait(prefs.flush());
            // Neither group nor others may read the file.
            QCOMPARE(int(QFileInfo(prefs.filePath()).permissions() & 0x00FF), 0);
        }
        KPrefs reopened(dir.path());
        QCOMPARE(reopened.getString("s"), std::optional<QString>("héllo"));
        QCOMPARE(reopened.getDouble("d"), std::optional<double>(1.5));
        QCOMPARE(reopened.getInt("i"), std::optional<qint64>(1LL << 40));
        QCOMPARE(reopened.getBool("b"), std::optional<bool>(true));
        QCOMPARE(reopened.getString("s2"), std::optional<QString>("second"));
        QVERIFY(!reopened.contains("gone"));
        // Compared as a set, because the order of keys() is not part of what is checked.
        const QStringList keys = reopened.keys();
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()),
                 (QSet<QString>{"s", "d", "i", "b", "s2"}));
        // A row read as another type is absent; an int reads as a double.
        QVERIFY(!reopened.getString("i"));
        QVERIFY(!reopened.getBool("s"));
        QCOMPARE(reopened.getDouble("i"), std::optional<double>(double(1LL << 40)));
        // A key may change its type.
        reopened.setInt("s", 3);
        QCOMPARE(reopened.typeOf("s"), std::optional(KPrefs::Type::Int));
    }

    // Lists are stored as JSON text in a string row. The samples hold what such text must escape
    // or keep: quotes, a backslash, a line break, an empty entry and a character outside the
    // 16-bit range.
    void stringListsRoundTripAndSurviveRestart()
    {
        const QList<QStringList> lists = {
            {},
            {QStringLiteral("say \"hi\""), QStringLiteral("back\\slash"), QString()},
            {QStringLiteral("ação"), QStringLiteral("日本語"), QStringLiteral("😀"),
             QStringLiteral("line\nbreak")},
        };
        QTemporaryDir dir;
        {
            KPrefs prefs(dir.path());
            for (qsizetype i = 0; i < lists.size(); ++i) {
                prefs.setStringList(QStringLiteral("list%1").arg(i), lists[i]);
                QCOMPARE(prefs.getStringList(QStringLiteral("list%1").arg(i)), lists[i]);
            }
            prefs.setString("text", "not a list");
            // Valid JSON with foreign entries: the number and the null are skipped on reading, so
            // a and b remain.
            prefs.setString("mixed", R"(["a", 1, null, "b"])");
            kAwait(prefs.flush());
        }
        KPrefs reopened(dir.path());
        for (qsizetype i = 0; i < lists.size(); ++i)
            QCOMPARE(reopened.getStringList(QStringLiteral("list%1").arg(i)), lists[i]);
        // An empty list is stored as [], which keeps it distinct from an absent key: one reads as
        // an empty list, the other as no value.
        QCOMPARE(reopened.getString("list0"), std::optional<QString>("[]"));
        QCOMPARE(reopened.typeOf("list1"), std::optional(KPrefs::Type::String));
        QVERIFY(!reopened.getStringList("text"));
        QVERIFY(!reopened.getStringList("absent"));
        QCOMPARE(reopened.getStringList("mixed"), std::optional(QStringList{"a", "b"}));
    }

    // The data folder must end up closed to group and others, whether KPrefs creates it or finds
    // it.
    void dataFolderIsTheUsersAlone()
    {
        QTemporaryDir dir;
        // Two levels are missing here, so KPrefs has to create the parent as well.
        const QString fresh = dir.filePath(QStringLiteral("made/data"));
        {
            KPrefs prefs(fresh);
            QVERIFY(!prefs.filePath().isEmpty());
        }
        QCOMPARE(int(QFileInfo(fresh).permissions() & 0x00FF), 0);
        // A folder an older start left open is closed.
        const QString open = dir.filePath(QStringLiteral("open"));
        QVERIFY(QDir().mkpath(open));
        // Owner may do everything, group and others may read and enter: the usual 755.
        QVERIFY(QFile::setPermissions(open, QFileDevice::Permissions(0x7755)));
        {
            KPrefs prefs(open);
        }
        QCOMPARE(int(QFileInfo(open).permissions() & 0x00FF), 0);
    }

    // No directory can be created under /proc, so there is no database and filePath() stays empty.
    // Preferences and snapshots must still work from memory, and flush() must return.
    void unusableDirectoryKeepsWorkingInMemory()
    {
        KPrefs prefs("/proc/brisel-no-such-dir");
        prefs.setString("k", "v");
        kAwait(prefs.flush());
        QCOMPARE(prefs.getString("k"), std::optional<QString>("v"));
        QVERIFY(prefs.filePath().isEmpty());
        prefs.writeSnapshot("snap1:a:1:p", "{}");
        QCOMPARE(kAwait(prefs.readSnapshot("snap1:a:1:p")), std::optional<QByteArray>("{}"));
        // Removal goes by prefix: snap1:a: covers the key snap1:a:1:p written above.
        kAwait(prefs.removeSnapshots("snap1:a:"));
        QVERIFY(!kAwait(prefs.readSnapshot("snap1:a:1:p")));
    }

    // Opening a store that keeps snapshots in the prefs table moves them out: they vanish from
    // keys() but can be read as snapshots. The move must not run again on the next opening.
    void formerLayoutSnapshotsMoveOnce()
    {
        QTemporaryDir dir;
        {
            // A store of the former layout: page snapshots among the preferences.
            sqlite3 *db = nullptr;
            // Written through SQLite directly, so the old table exists before KPrefs first sees
            // the file.
            QCOMPARE(sqlite3_open(dir.filePath("prefs.sqlite").toUtf8().constData(), &db),
                     SQLITE_OK);
            QCOMPARE(sqlite3_exec(db,
                                  "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER "
                                  "NOT NULL, value);"
                                  "INSERT INTO prefs VALUES ('brisel_lang', 1, 'pt');"
                                  "INSERT INTO prefs VALUES ('snap1:acme:4:dashboard', 1, "
                                  "'{\"a\":1}');"
                                  "INSERT INTO prefs VALUES ('snap1:a_b:4:x', 1, '{}');",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        }
        {
            KPrefs prefs(dir.path());
            QCOMPARE(prefs.keys(), QStringList{"brisel_lang"});
            QCOMPARE(kAwait(prefs.readSnapshot("snap1:acme:4:dashboard")),
                     std::optional<QByteArray>(R"({"a":1})"));
            // Moved once: a preference written later under such a name stays a preference.
            prefs.setString("snap1:later", "x");
            kAwait(prefs.flush());
        }
        KPrefs reopened(dir.path());
        // A second move would have taken this row for a snapshot because of its prefix, and the
        // preference would be gone.
        QCOMPARE(reopened.getString("snap1:later"), std::optional<QString>("x"));
        QCOMPARE(reopened.getString("brisel_lang"), std::optional<QString>("pt"));
        QCOMPARE(kAwait(reopened.readSnapshot("snap1:a_b:4:x")), std::optional<QByteArray>("{}"));
    }
};

// Runs on a QCoreApplication, which supplies the event loop without needing a display.
QTEST_GUILESS_MAIN(TestPrefs)
#include "tst_prefs.moc"
