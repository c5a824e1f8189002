/*
 * Checks how the preferences and files of a former installation are taken over at start. A fixture
 * builds a home in a temporary folder, answers the platform channel from it and replays process
 * starts over the same directories. Former values show through beneath the present store, removals
 * are kept as record files on disk, and the support root can switch to the former directory.
 * Services and migration state are process-wide, so the fixture resets both before each simulated
 * start. Later tests cover refusals, failures and the full start-up run.
 */
#include "file_tree.h"
#include "test_support.h"

#include "core/error_hook.h"
#include "core/platform_channels.h"
#include "core/prefs.h"
#include "core/session.h"
#include "core/support_paths.h"
#include "desktop/preferences_migration.h"
#include "kits/report/report.h"
#include "l10n/s.h"
#include "legacy_data_channel.h"
#include "shell/app_start.h"
#include "shell/services.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

// The hash gives 64 hex digits whatever the key's length or characters, so any key makes a valid
// file name. The key must carry its prefix: BRISEL::shown and shown give different names.
QString recordName(const QString &fullKey)
{
    return QString::fromLatin1(
               QCryptographicHash::hash(fullKey.toUtf8(), QCryptographicHash::Sha256).toHex()) +
           ".removed";
}

/// A home holding a former installation and the program's own data directory C, both in a
/// temporary folder; the runner's channel reads this home and nothing else. Each `start`
/// opens the program's services over C and takes over, as a fresh process would.
class Former {
public:
    QTemporaryDir dir;
    // The canonical path is taken from the folder that already exists, because canonicalFilePath()
    // returns an empty string for a missing one. The members below build on each other, so their
    // order matters.
    QString home = QFileInfo(dir.path()).canonicalFilePath() + "/home";
    QString container = home + "/.var/app/com.velmar.brisel";
    QString legacy = container + "/data/VELMAR/BRISEL";
    QString current = home + "/.local/share/VELMAR/BRISEL";
    QString removed = current + "/brisel-sandbox-migration-v1/removed";
    // Counts each channel request, including those that end in an error, and keeps counting across
    // restarts.
    int asked = 0;

    // Only C is created. The former directories appear when a test writes into them, so an
    // untouched fixture stands for a home with no former installation.
    Former() { QDir().mkpath(current); }
    ~Former()
    {
        // The handler captures this and reads the paths above, so it has to go before they do.
        root.reset(); // and with it the channel handler
        KMacPreferencesMigration::reset();
    }
    void preferences(const QByteArray &json)
    {
        kWriteFile(container + "/config/com.velmar.brisel.json", json);
    }
    /// Services over C whose platform channels answer from this home, as the runner's do.
    void reopen()
    {
        // Closes the old services first; assigning straight away would build the new ones while
        // the old still had the same directory open.
        root.reset();
        root = KServices::forTests(current);
        KPlatformChannels::instance().setHandler(
            QLatin1String(klegacy::kChannel), [this](const QString &method, const QVariant &) {
                ++asked;
                return KLegacyDataChannel::handle(
                    method, {home, QStringLiteral("com.velmar.brisel"), current, {"BRISEL"}});
            });
    }
    /// A new process: services over C, then the takeover.
    void start()
    {
        root.reset();
        // Without this reset, initialize() would count as a second call in the same process and
        // ask nothing.
        KMacPreferencesMigration::reset();
        reopen();
        kAwait(KMacPreferencesMigration::initialize(true, false));
    }
    std::unique_ptr<KServices> root;
};

} // namespace

class TestLegacyMigration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Both hooks become no-ops, so the tests that run the whole start-up trigger nothing real
        // through them.
        KAppStart::setQuit([](int) {});
        KAppStart::setTextScaleLoader([] {});
    }

    void filterKeepsOnlyWhatTheStoreCouldHaveWritten()
    {
        // The prefix takes 8 characters, so 1,016 more make exactly 1,024, the longest key that is
        // kept.
        const QString longKey = "BRISEL::" + QString(1024 - 8, 'k');
        // The first eight entries are to survive. Each of the others breaks one rule: key too
        // long, nothing after the prefix, a control character, a foreign prefix, a number that is
        // not finite, or a value that is not text, a flag, a number or a list of text alone.
        const QVariantMap former{
            {"BRISEL::text", "pt"},
            {"BRISEL::flag", true},
            {"BRISEL::count", qint64(3)},
            {"BRISEL::ratio", 1.5},
            {"BRISEL::list", QStringList{"a"}},
            {"BRISEL::variant_list", QVariantList{"a", "b"}},
            {"BRISEL::empty_list", QVariantList()},
            {longKey, "kept at 1,024"},
            {longKey + "x", "left out at 1,025"},
            {"BRISEL::", "only the prefix"},
            {"BRISEL::tab\there", "a control character"},
            {"OTHER::text", "another prefix"},
            {"BRISEL::nan", std::nan("")},
            {"BRISEL::infinite", std::numeric_limits<double>::infinity()},
            {"BRISEL::minus_infinite", -std::numeric_limits<double>::infinity()},
            {"BRISEL::map", QVariantMap{{"a", 1}}},
            {"BRISEL::mixed_list", QVariantList{"a", 2}},
            {"BRISEL::date", QDateTime::currentDateTimeUtc()},
            {"BRISEL::bytes", QByteArray("data")},
        };
        const MacLegacyPreferences::Entries kept = MacLegacyPreferences::filter(former);
        QStringList keys;
        for (const auto &entry : kept)
            keys << entry.first;
        // Sorting both sides leaves order out of the comparison, while a missing, extra or
        // repeated key still fails it.
        keys.sort();
        QStringList expected{"BRISEL::text",       "BRISEL::flag", "BRISEL::count",
                             "BRISEL::ratio",      "BRISEL::list", "BRISEL::variant_list",
                             "BRISEL::empty_list", longKey};
        expected.sort();
        QCOMPARE(keys, expected);
        for (const auto &entry : kept) {
            // All three kept lists must come out as string lists, even the empty one, which has no
            // element to tell its type.
            if (entry.first.endsWith("list"))
                QCOMPARE(entry.second.typeId(), int(QMetaType::QStringList));
        }
    }

    void overlayShowsFormerValuesUnderTheStore()
    {
        Former former;
        former.preferences(R"({"BRISEL::brisel_lang": "pt", "BRISEL::shown": "former",)"
                           R"( "BRISEL::both": "former", "BRISEL::recents": ["x", "y"],)"
                           R"( "BRISEL::scale": 1.25, "BRISEL::count": 4, "BRISEL::sound": true})");
        former.start();
        QCOMPARE(former.asked, 1);
        KPrefs &prefs = KPrefs::instance();
        prefs.setString("both", "present");
        // Keys in the former file carry the prefix, but the store is asked without it: shown finds
        // BRISEL::shown.
        QCOMPARE(prefs.getString("shown"), std::optional<QString>("former"));
        QCOMPARE(prefs.getString("both"), std::optional<QString>("present"));
        QCOMPARE(prefs.getStringList("recents"), std::optional<QStringList>({"x", "y"}));
        QCOMPARE(prefs.getDouble("scale"), std::optional<double>(1.25));
        QCOMPARE(prefs.getInt("count"), std::optional<qint64>(4));
        QCOMPARE(prefs.getBool("sound"), std::optional<bool>(true));
        QVERIFY(prefs.keys().contains("shown"));
        // A key present in both layers is listed once.
        QCOMPARE(prefs.keys().count("both"), 1);
        // Former values are shown, never copied into the store.
        kAwait(prefs.flush());
        // Reopening without the takeover leaves the bare store: both was flushed to it, shown
        // never was.
        former.root.reset();
        KMacPreferencesMigration::reset();
        former.reopen();
        QVERIFY(!KPrefs::instance().contains("shown"));
        QCOMPARE(KPrefs::instance().getString("both"), std::optional<QString>("present"));
    }

    void removalsOutliveTheProcess()
    {
        Former former;
        former.preferences(R"({"BRISEL::shown": "former", "BRISEL::kept": "former"})");
        former.start();
        // The value exists only in the former layer, so removing it means writing a record that
        // hides it.
        QVERIFY(KPrefs::instance().remove("shown"));
        QVERIFY(!KPrefs::instance().contains("shown"));
        QVERIFY(QFileInfo(former.removed + '/' + recordName("BRISEL::shown")).isFile());
        // Removing a key the former installation never held records nothing.
        KPrefs::instance().setString("own", "value");
        QVERIFY(KPrefs::instance().remove("own"));
        // The single record is still the one for shown.
        QCOMPARE(QDir(former.removed).entryList(QDir::Files).size(), 1);

        // The restart drops the state held in memory, so the record on disk is what keeps shown
        // hidden now.
        former.start();
        QVERIFY(!KPrefs::instance().contains("shown"));
        QCOMPARE(KPrefs::instance().getString("kept"), std::optional<QString>("former"));
        // Set again, the new value shows; the record stays and still hides the former one.
        KPrefs::instance().setString("shown", "new");
        QCOMPARE(KPrefs::instance().getString("shown"), std::optional<QString>("new"));
        // Deleting the present value must not bring the former one back into view.
        QVERIFY(KPrefs::instance().remove("shown"));
        QVERIFY(!KPrefs::instance().contains("shown"));
        QVERIFY(QFileInfo(former.removed + '/' + recordName("BRISEL::shown")).isFile());
    }

    void somethingElseUnderARecordNameHidesAndRefuses()
    {
        Former former;
        former.preferences(R"({"BRISEL::hidden": "former"})");
        // A directory takes the place of the record file. Reading treats the key as removed, but a
        // later removal cannot write its record there.
        QVERIFY(QDir().mkpath(former.removed + '/' + recordName("BRISEL::hidden")));
        former.start();
        KPrefs &prefs = KPrefs::instance();
        QVERIFY(!prefs.contains("hidden"));
        VelmarErrorLog::instance().install();
        // Cleared so that the last error can only come from the removal below.
        VelmarErrorLog::instance().clear();
        prefs.setString("hidden", "present");
        QVERIFY(!prefs.remove("hidden"));
        QVERIFY(VelmarErrorLog::instance().lastError().contains("Unsafe preferences journal"));
        // The row stays, since without the record nothing could keep the former value hidden.
        QCOMPARE(prefs.getString("hidden"), std::optional<QString>("present"));
    }

    void formerLanguageShowsUntilTheUserFollowsTheDevice()
    {
        Former former;
        former.preferences(R"({"BRISEL::brisel_lang": "pt"})");
        kWriteFile(former.legacy + "/a.txt", "former file");
        former.start();
        // C held only the preferences store: the former directory is the support root.
        QCOMPARE(KMacPreferencesMigration::supportRoot(), std::optional<QString>(former.legacy));
        QCOMPARE(KSupportPaths::appSupport(), former.legacy);
        // Only the support root moves; the cache stays where the platform puts it.
        QCOMPARE(KSupportPaths::cache(), KSupportPaths::platform()->cache());
        // size() is 0 for a missing file, so this also shows that the file was written.
        QCOMPARE(QFile(former.current + "/brisel-sandbox-migration-v1/support-mode").size(), 6);
        kAwait(KSession::instance().load());
        QCOMPARE(KSession::instance().lang(), QStringLiteral("pt"));
        QCOMPARE(S::lang(), QStringLiteral("pt"));
        // The former choice wins over the system locale passed in.
        QCOMPARE(brisel::briselIntroLang("en_US.UTF-8"), QStringLiteral("pt"));

        // An empty language means following the device. It removes the stored key, and since the
        // former installation held that key, a record is written too.
        kAwait(KSession::instance().setLang(QString()));
        QVERIFY(QFileInfo(former.removed + '/' + recordName("BRISEL::brisel_lang")).isFile());
        kAwait(KPrefs::instance().flush());

        former.start();
        kAwait(KSession::instance().load());
        QVERIFY(KSession::instance().followsDevice());
        // Without the record, pt would show through again after this restart. The support root, in
        // contrast, stays with the former directory.
        QCOMPARE(KSession::instance().lang(), QStringLiteral("en"));
        QCOMPARE(KSupportPaths::appSupport(), former.legacy);
    }

    void notEligibleOrSecondCallInstallsNothing()
    {
        Former former;
        // Finding no former data is a normal outcome: the takeover completes, yet sets no root and
        // leaves no directory behind.
        former.start();
        QVERIFY(KMacPreferencesMigration::completed());
        QCOMPARE(KMacPreferencesMigration::supportRoot(), std::nullopt);
        QCOMPARE(KSupportPaths::appSupport(), former.current);
        QVERIFY(!QFile::exists(former.current + "/brisel-sandbox-migration-v1"));
        // A second call in the same process does not ask again.
        former.preferences(R"({"BRISEL::brisel_lang": "pt"})");
        // Called directly, because start() would reset the completed state and so ask again.
        kAwait(KMacPreferencesMigration::initialize(true, false));
        QCOMPARE(former.asked, 1);
        QVERIFY(!KPrefs::instance().contains("brisel_lang"));
    }

    void channelErrorFailsWithNothingInstalled()
    {
        Former former;
        // Valid JSON, but an array where an object is expected, so the channel answers with an
        // error.
        former.preferences(R"(["BRISEL::brisel_lang", "pt"])");
        // Uses reopen() so that the failing initialize() can be awaited below and its error
        // caught.
        former.reopen();
        const QString error =
            KErrorHook::describe(kAwaitError(KMacPreferencesMigration::initialize(true, false)));
        QVERIFY2(error.contains("Legacy app data could not be read safely"), qPrintable(error));
        QVERIFY(!KMacPreferencesMigration::completed());
        QCOMPARE(KSupportPaths::appSupport(), former.current);
        QVERIFY(!QFile::exists(former.current + "/brisel-sandbox-migration-v1"));
    }

    void startUpTakesOverOutsideQaOnly_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("takesOver");
        QTest::newRow("plain start") << QStringList{} << true;
        QTest::newRow("qa interactive") << QStringList{"--qa-interactive"} << false;
        // The switch counts even with nothing after the equals sign.
        QTest::newRow("qa shot left empty") << QStringList{"--qa-shot="} << false;
    }
    void startUpTakesOverOutsideQaOnly()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, takesOver);
        Former former;
        // Present in every row, so a row without a takeover shows that it was skipped, not that
        // there was nothing to find.
        kWriteFile(former.legacy + "/a.txt", "former");
        // Prepares the services only; run() itself decides whether to take over.
        former.reopen();
        QMainWindow window;
        auto *start = new KAppStart(&window, arguments);
        kAwait(start->run());
        QCOMPARE(former.asked, takesOver ? 1 : 0);
        QCOMPARE(QFile::exists(former.current + "/brisel-sandbox-migration-v1"), takesOver);
        QCOMPARE(KSupportPaths::appSupport(), takesOver ? former.legacy : former.current);
        // Goes before the window and the services it was working with.
        delete start;
    }

    void failedTakeOverStartsOnTheProgramsOwnDirectories()
    {
        Former former;
        // C holds a file of its own here, unlike in the tests where the former directory becomes
        // the support root.
        kWriteFile(former.current + "/mine.txt", "present");
        kWriteFile(former.legacy + "/a.txt", "former");
        // This link is what makes the takeover refuse the former directory.
        QVERIFY(QFile::link("/etc/hostname", former.legacy + "/link"));
        former.reopen();
        QMainWindow window;
        auto *start = new KAppStart(&window, {});
        kAwait(start->run());
        // The failure ends up in the error log and does not stop start-up, so the intro is still
        // reached.
        QVERIFY(start->intro());
        QCOMPARE(KSupportPaths::appSupport(), former.current);
        QVERIFY(!KMacPreferencesMigration::completed());
        QVERIFY2(VelmarErrorLog::instance().lastError().contains(
                     "Legacy support contains links or special files"),
                 qPrintable(VelmarErrorLog::instance().lastError()));
        // One refused entry rejects the whole directory: the ordinary file beside the link is not
        // copied either.
        QVERIFY(!QFile::exists(former.current + "/a.txt"));
        delete start;
    }
};

QTEST_MAIN(TestLegacyMigration)
#include "tst_legacy_migration.moc"
