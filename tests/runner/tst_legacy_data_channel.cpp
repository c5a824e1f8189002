/*
 * Checks what the legacy data channel answers when it reads the data an earlier install left in
 * its container under a home directory. A case builds a container layout in a temporary home,
 * passes handle() a source pointing there and checks the reply. Three outcomes are told apart: a
 * success with eligibility, preferences and support path, a short success holding eligibility
 * alone, and one fixed error. Nothing is shared between cases but constants, so they can run in
 * any order.
 */
#include "file_tree.h"
#include "test_support.h"

#include "legacy_data_channel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Both paths start with a slash because they are appended straight to home(), which ends without
// one.
const QString kPrefsFile =
    QStringLiteral("/.var/app/com.velmar.brisel/config/com.velmar.brisel.json");
const QString kSupportDir = QStringLiteral("/.var/app/com.velmar.brisel/data/VELMAR/BRISEL");

/// A fake home: what the runner reads comes from here, never from the real one.
struct FakeHome {
    // Removed with its contents when the FakeHome goes out of scope, so it has to outlive the
    // handle() call. A source holds just path strings and does not keep it alive.
    QTemporaryDir dir;
    // Canonical, because the channel reports the support path with links resolved. On a system
    // whose temporary directory lies behind a link, comparing with the plain dir.path() would
    // fail.
    [[nodiscard]] QString home() const { return QFileInfo(dir.path()).canonicalFilePath(); }
    // Default source for a run that should read the container: the expected desktop file name, no
    // QA argument, and an own data directory under .local/share that differs from kSupportDir.
    // Cases that want the short answer change one of these three.
    [[nodiscard]] KLegacySource source(QStringList arguments = {QStringLiteral("BRISEL")}) const
    {
        return {home(), QStringLiteral("com.velmar.brisel"), home() + "/.local/share/VELMAR/BRISEL",
                std::move(arguments)};
    }
};

// Unpacks a success reply. A reply of another kind fails the test here, and the map is still
// returned to the caller.
QVariantMap answerOf(const KChannelReply &reply)
{
    // QCOMPARE leaves its function with a bare return on failure, which does not compile in a
    // function that returns a map. The lambda returns void and takes that return instead.
    [&] { QCOMPARE(int(reply.kind), int(KChannelReply::Kind::Success)); }();
    return reply.value.toMap();
}

// The error is checked whole: kind, code, text and the absence of a value, so no part of a
// container that was half read can come along with it. It returns void so that the QCOMPARE macros
// can be used directly.
void verifyErrorAnswer(const KChannelReply &reply)
{
    QCOMPARE(int(reply.kind), int(KChannelReply::Kind::Error));
    QCOMPARE(reply.code, QStringLiteral("LEGACY_DATA_UNAVAILABLE"));
    QCOMPARE(reply.message, QStringLiteral("Legacy app data could not be read safely"));
    QVERIFY(!reply.value.isValid());
}

// The answer given without reading. It lacks the preferences and support keys, so comparing whole
// maps tells it from the answer for an empty home, which is not eligible either but carries both.
const QVariantMap kShortAnswer{{"eligible", false}};

} // namespace

class TestLegacyDataChannel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nothingLeftIsNotEligible()
    {
        FakeHome fake;
        const QVariantMap answer =
            answerOf(KLegacyDataChannel::handle("readOwnLegacy", fake.source()));
        // The support path is reported even though the directory does not exist. An additional key
        // in the answer would fail the comparison too.
        QCOMPARE(answer, (QVariantMap{{"eligible", false},
                                      {"preferences", QVariantMap()},
                                      {"support", fake.home() + kSupportDir}}));
    }

    void supportDirectoryAloneIsEligible()
    {
        FakeHome fake;
        // The directory is left empty: its existence is enough for eligibility, without files in
        // it or accepted preferences.
        QVERIFY(QDir().mkpath(fake.home() + kSupportDir));
        // A file without any entry of the program's own is read, and leaves nothing.
        kWriteFile(fake.home() + kPrefsFile, R"({"other.key": "x"})");
        const QVariantMap answer =
            answerOf(KLegacyDataChannel::handle("readOwnLegacy", fake.source()));
        QCOMPARE(answer.value("eligible"), QVariant(true));
        QCOMPARE(answer.value("preferences").toMap(), QVariantMap());
        QCOMPARE(answer.value("support").toString(), fake.home() + kSupportDir);
    }

    void onlyAcceptedPreferencesCrossTheChannel()
    {
        FakeHome fake;
        // Eleven entries, of which six pass: string, double, integer, bool, list of strings and
        // empty list. The other five are dropped without an error: an object, a list mixing text
        // and number, a null, and two keys without the "BRISEL::" prefix, one of them the bare
        // form of an accepted key.
        kWriteFile(fake.home() + kPrefsFile,
                   R"({"BRISEL::brisel_lang": "pt", "BRISEL::scale": 1.25, "BRISEL::count": 7,)"
                   R"( "BRISEL::sound": false, "BRISEL::recents": ["a", "b"], "BRISEL::none": [],)"
                   R"( "BRISEL::map": {"a": 1}, "BRISEL::mixed": ["a", 2], "BRISEL::null": null,)"
                   R"( "brisel_lang": "en", "OTHER::x": "y"})");
        const QVariantMap answer =
            answerOf(KLegacyDataChannel::handle("readOwnLegacy", fake.source()));
        QCOMPARE(answer.value("eligible"), QVariant(true));
        const QVariantMap expected{{"BRISEL::brisel_lang", QString("pt")},
                                   {"BRISEL::scale", 1.25},
                                   {"BRISEL::count", qint64(7)},
                                   {"BRISEL::sound", false},
                                   {"BRISEL::recents", QStringList{"a", "b"}},
                                   {"BRISEL::none", QStringList()}};
        const QVariantMap preferences = answer.value("preferences").toMap();
        // Comparing the key lists first catches entries that should have been dropped, which the
        // loop over expected would miss. QMap sorts its keys, so the order in the file does not
        // matter.
        QCOMPARE(preferences.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            // QVariant equality converts between numeric types, so an int 7 would equal a qint64
            // 7. The type is therefore compared on its own before the value.
            QCOMPARE(preferences.value(it.key()).typeId(), it.value().typeId());
            QCOMPARE(preferences.value(it.key()), it.value());
        }
    }

    // One row for each broken layout. All expect the same error answer, not an empty or partial
    // success.
    void unsafeOrBrokenContainerIsAnError_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("preferences file is a link") << "prefs-link";
        QTest::newRow("support path is a regular file") << "support-file";
        QTest::newRow("preferences root is an array") << "array";
        QTest::newRow("preferences are not JSON") << "garbage";
        QTest::newRow("preferences file is a directory") << "prefs-dir";
        QTest::newRow("a link inside the container's path") << "data-link";
        QTest::newRow("support path is a dangling link") << "support-dangling";
    }
    void unsafeOrBrokenContainerIsAnError()
    {
        QFETCH(QString, layout);
        FakeHome fake;
        const QString home = fake.home();
        // Link targets live outside the fake home.
        QTemporaryDir elsewhere;
        if (layout == "prefs-link") {
            // The target is a valid preferences file, so the link itself is what makes this an
            // error, not the content.
            kWriteFile(elsewhere.filePath("real.json"), R"({"BRISEL::brisel_lang": "pt"})");
            QVERIFY(QDir().mkpath(QFileInfo(home + kPrefsFile).path()));
            QVERIFY(QFile::link(elsewhere.filePath("real.json"), home + kPrefsFile));
        } else if (layout == "support-file") {
            kWriteFile(home + kSupportDir, "not a directory");
        } else if (layout == "array") {
            kWriteFile(home + kPrefsFile, R"(["BRISEL::brisel_lang", "pt"])");
        } else if (layout == "garbage") {
            // Cut off after the colon, so the parser meets the end of input where a value should
            // be.
            kWriteFile(home + kPrefsFile, "{\"BRISEL::brisel_lang\": ");
        } else if (layout == "prefs-dir") {
            QVERIFY(QDir().mkpath(home + kPrefsFile));
        } else if (layout == "data-link") {
            // The target holds VELMAR/BRISEL, so the full support path leads to a real directory.
            // Just the container's root is created in the home, which leaves the name "data" free
            // for the link.
            QVERIFY(QDir().mkpath(elsewhere.filePath("VELMAR/BRISEL")));
            QVERIFY(QDir().mkpath(home + "/.var/app/com.velmar.brisel"));
            QVERIFY(QFile::link(elsewhere.path(), home + "/.var/app/com.velmar.brisel/data"));
        } else if (layout == "support-dangling") {
            // The parent has to exist for the link to be made, and "gone" is not created. A check
            // that follows links would find nothing here and take the container for an absent one,
            // yet an error is expected.
            QVERIFY(QDir().mkpath(QFileInfo(home + kSupportDir).path()));
            QVERIFY(QFile::link(elsewhere.filePath("gone"), home + kSupportDir));
        }
        verifyErrorAnswer(KLegacyDataChannel::handle("readOwnLegacy", fake.source()));
    }

    // Each row changes one condition from the default source: the arguments, the desktop file name
    // or the own data directory. Any one of them is enough for the short answer.
    void shortAnswerWithoutReading_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("desktopFileName");
        QTest::addColumn<bool>("ownDataInContainer");
        QTest::newRow("qa argument")
            << QStringList{"BRISEL", "--qa-x"} << "com.velmar.brisel" << false;
        // The QA argument is the first and sole entry here, so the check has to cover the whole
        // list and cannot skip index 0 as the program's name.
        QTest::newRow("qa program path")
            << QStringList{"--qa-shot=/tmp/out"} << "com.velmar.brisel" << false;
        QTest::newRow("another desktop file")
            << QStringList{"BRISEL"} << "org.example.other" << false;
        QTest::newRow("running inside the container")
            << QStringList{"BRISEL"} << "com.velmar.brisel" << true;
    }
    void shortAnswerWithoutReading()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, desktopFileName);
        QFETCH(bool, ownDataInContainer);
        FakeHome fake;
        // A full container that would be an error answer if it were read.
        QVERIFY(QDir().mkpath(fake.home() + kSupportDir));
        kWriteFile(fake.home() + kPrefsFile, "[]");
        KLegacySource source = fake.source(arguments);
        source.desktopFileName = desktopFileName;
        // The program's own data directory is then the very directory that would be offered as
        // legacy support data.
        if (ownDataInContainer)
            source.ownDataDir = fake.home() + kSupportDir;
        QCOMPARE(answerOf(KLegacyDataChannel::handle("readOwnLegacy", source)), kShortAnswer);
    }

    // A link leading to the home is accepted, unlike a link below it, which is an error in the
    // cases above.
    void homeReachedThroughALinkIsReadFromItsTarget()
    {
        // Some systems reach every home through a link (/home → /var/home).
        FakeHome fake;
        QTemporaryDir links;
        const QString linkedHome = links.filePath("home");
        QVERIFY(QFile::link(fake.home(), linkedHome));
        QVERIFY(QDir().mkpath(fake.home() + kSupportDir));
        KLegacySource source = fake.source();
        // Replaced after source() has filled in the resolved home, so the handler receives the
        // linked path while the expected support path below is the resolved one.
        source.home = linkedHome;
        const QVariantMap answer = answerOf(KLegacyDataChannel::handle("readOwnLegacy", source));
        QCOMPARE(answer.value("eligible"), QVariant(true));
        QCOMPARE(answer.value("support").toString(), fake.home() + kSupportDir);
    }

    // An unknown method name gives a reply kind of its own, neither the error nor the short
    // success.
    void otherMethodsAreNotImplemented()
    {
        FakeHome fake;
        QCOMPARE(int(KLegacyDataChannel::handle("readOtherLegacy", fake.source()).kind),
                 int(KChannelReply::Kind::NotImplemented));
    }
};

QTEST_MAIN(TestLegacyDataChannel)
#include "tst_legacy_data_channel.moc"
