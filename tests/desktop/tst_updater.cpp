/*
 * Drives the desktop updater from the manifest check to the swapped install tree, using real
 * minisign keys, tar archives, a loopback server and the generated shell script in a process of
 * its own. UpdateLab makes keys, signatures and archives; the test class serves an offer from
 * m_manifest and m_archive and points the updater at folders under m_base. init() sets up an
 * installed 1.2.3 (45) and an offer of 1.2.4 (46); cases then spoil one part and run check(),
 * installNow() or acknowledgeLaunch(). Results are read from the status, the request log and the
 * transaction's state files. The updater's environment, public key and attempt-store base outlive
 * a case, so they have to be set anew for the next one.
 */
#include "loopback_server.h"
#include "manual_clock.h"
#include "test_support.h"

#include "core/http_transport.h"
#include "desktop/desktop_updater.h"
#include "desktop/update_attempts.h"
#include "desktop/update_signature.h"
#include "desktop/update_transaction.h"
#include "sample_server.h"
#include "shell/services.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

namespace {

// An absent file reads as "", so the polling checks can look at a state file before the script has
// written it.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Makes the parent folders too, so a caller can name a file deep in a tree that does not exist
// yet. An existing file is emptied but keeps its permissions.
bool writeText(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Looks at the entry itself and not through a link; -1 means that it could not be examined.
int modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// False covers a program that cannot be started, one still running after 30 seconds, a crash and a
// non-zero exit code alike. A missing tool therefore shows up as false, not as an exception.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

QString archPart()
{
    return QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64")
               ? QStringLiteral("x86_64")
               : QSysInfo::currentCpuArchitecture();
}

/// A stand-in for the installed program: acknowledges a hand-over the way the program does
/// (its nonce into "state.launched") and ends.
const QByteArray kProgram = "#!/bin/sh\n"
                            "while [ $# -gt 1 ]; do\n"
                            "  case \"$1\" in\n"
                            "  --brisel-update-ack) dir=$2 ;;\n"
                            "  --brisel-update-nonce) nonce=$2 ;;\n"
                            "  esac\n"
                            "  shift\n"
                            "done\n"
                            "[ -n \"$dir\" ] && printf %s \"$nonce\" >\"$dir/state.launched\"\n"
                            "exit 0\n";

// The build is written as a bare number and the text ends with a line end. Cases compare the
// installed release.json with this text byte for byte to tell which release is in place.
QByteArray releaseJson(const QString &version, int build, const QString &arch = archPart())
{
    return QStringLiteral("{\"app\": \"com.velmar.brisel\", \"version\": \"%1\", \"build\": %2, "
                          "\"arch\": \"%3\"}\n")
        .arg(version)
        .arg(build)
        .arg(arch)
        .toUtf8();
}

/// Writes an install tree "<root>/bin/BRISEL", "lib/libApp.so", "share/brisel/release.json".
void makeTree(const QString &root, const QString &version, int build)
{
    writeText(root + QStringLiteral("/bin/BRISEL"), kProgram);
    // The file is created without an execute bit. The install script has to start this program,
    // and tar carries the mode into the unpacked tree.
    QFile(root + QStringLiteral("/bin/BRISEL"))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The literal is split because a hex escape takes in the hex digits that follow it and E is
    // one; without the break the escape would not end at 7f. The version makes the library differ
    // between releases.
    writeText(root + QStringLiteral("/lib/libApp.so"), "\x7f"
                                                       "ELF " +
                                                           version.toUtf8());
    writeText(root + QStringLiteral("/share/brisel/release.json"), releaseJson(version, build));
}

} // namespace

/// Keys made with minisign at test time, signed archives and a loopback update host.
class UpdateLab {
public:
    UpdateLab()
    {
        // -W makes keys without a password, so signing later does not stop to ask for one. The
        // second pair exists for the cases signed with another key.
        for (const QString &name : {QStringLiteral("one"), QStringLiteral("two")}) {
            run(QStringLiteral("minisign"), {QStringLiteral("-G"), QStringLiteral("-W"),
                                             QStringLiteral("-p"), m_dir.filePath(name + ".pub"),
                                             QStringLiteral("-s"), m_dir.filePath(name + ".key")});
        }
    }
    // "two" is generated last. Without minisign neither run produces a file, and the whole test is
    // skipped on this answer.
    [[nodiscard]] bool ready() const { return QFile::exists(m_dir.filePath("two.pub")); }
    [[nodiscard]] QString path(const QString &name) const { return m_dir.filePath(name); }
    [[nodiscard]] QString publicKey(const QString &key = QStringLiteral("one")) const
    {
        // A minisign public key file has a comment on its first line and the base64 key on the
        // second. A missing file gives "" here.
        return readText(path(key + ".pub")).split(u'\n').value(1).trimmed();
    }
    /// Signs `file` ("ED", or the whole file with `legacy`); gives the signature file's text.
    [[nodiscard]] QString sign(const QString &file, bool legacy = false,
                               const QString &key = QStringLiteral("one"),
                               const QString &comment = QStringLiteral("BRISEL 1.2.4 (46)")) const
    {
        // A signature from an earlier call would otherwise still be there if this run failed, and
        // would be returned as if it were new.
        QFile::remove(file + ".minisig");
        // -t sets the trusted comment, which the signature covers. Its default text is what
        // verifySignature is expected to hand back.
        QStringList args{QStringLiteral("-S"),
                         QStringLiteral("-s"),
                         path(key + ".key"),
                         QStringLiteral("-m"),
                         file,
                         QStringLiteral("-t"),
                         comment};
        if (legacy)
            args << QStringLiteral("-l");
        return run(QStringLiteral("minisign"), args) ? readText(file + ".minisig") : QString();
    }
    /// "BRISEL-<version>-<build>.tar.gz" of a tree of that release; `kind` spoils it:
    /// "parent" (a "BRISEL/../x" member), "symlink" (a link inside), "version:<v>" (another
    /// release.json version), "silent" (a program that never acknowledges).
    [[nodiscard]] QString archive(const QString &version, int build, const QString &kind = {}) const
    {
        // The counter goes up here, after its old value is used: the first archive is packed in
        // pack-0 and its file name ends in -1. Repeated calls for one release so keep apart.
        const QString work = path(QStringLiteral("pack-%1").arg(m_packs++));
        QString written = version;
        // The prefix is 8 characters long, so "version:1.2.3" writes 1.2.3 into release.json while
        // the archive's name keeps the offered version.
        if (kind.startsWith(u"version:"))
            written = kind.mid(8);
        makeTree(work + "/BRISEL", written, build);
        // Overwriting keeps the execute bit that makeTree set, so the program still starts, and
        // then ends without writing its nonce.
        if (kind == u"silent")
            writeText(work + "/BRISEL/bin/BRISEL", "#!/bin/sh\nexit 0\n");
        QStringList members{QStringLiteral("BRISEL")};
        if (kind == u"symlink")
            QFile::link(QStringLiteral("/etc/hostname"), work + "/BRISEL/lib/hostname");
        if (kind == u"parent") {
            // Placed beside the tree, so "BRISEL/../x" names an existing file for tar to pack.
            // Unpacked as written, it would land outside BRISEL.
            writeText(work + "/x", "outside");
            members << QStringLiteral("BRISEL/../x");
        }
        const QString out =
            path(QStringLiteral("BRISEL-%1-%2-%3.tar.gz").arg(version).arg(build).arg(m_packs));
        // P makes tar store member names as they are given. GNU tar would otherwise strip the part
        // up to "..", and the "parent" archive would lose the very name it is made for.
        QStringList args{QStringLiteral("-czPf"), out, QStringLiteral("-C"), work};
        run(QStringLiteral("tar"), args + members);
        return out;
    }

private:
    QTemporaryDir m_dir;
    // Mutable because archive() is const and still has to give each pack its own folder.
    mutable int m_packs = 0;
};

class TestUpdater : public QObject {
    Q_OBJECT
    KManualClock m_clock;
    // Lives as long as the test object, so the keys are generated once; the folders, server and
    // process below are renewed by init() for each case.
    UpdateLab m_lab;
    std::unique_ptr<QTemporaryDir> m_base;
    std::unique_ptr<KTestRoot> m_root;
    std::unique_ptr<KLoopbackServer> m_server;
    std::unique_ptr<QProcess> m_stand; ///< the process the install script waits for
    // The server's handlers read this and m_archive when a request arrives, so a case can change
    // the offer between two checks without registering anything again.
    QByteArray m_manifest;
    QByteArray m_archive;
    // Counts how often the updater asked the program to quit; 0 after an install means that the
    // running program was left alone.
    int m_quits = 0;

    static constexpr const char kManifestPath[] = "/brisel-desktop/latest.json";
    static constexpr const char kArchivePath[] = "/brisel-desktop/BRISEL-1.2.4-46.tar.gz";
    // Has to end in the same path as kArchivePath, since its host is mapped to the loopback server
    // and the path decides which handler answers.
    static constexpr const char kArchiveUrl[] =
        "https://updates.brisel.test/brisel-desktop/BRISEL-1.2.4-46.tar.gz";

    [[nodiscard]] QString base(const QString &name) const { return m_base->filePath(name); }
    // The apostrophe is deliberate input: an install path that is not quoted properly in the
    // generated script would break it.
    [[nodiscard]] QString target() const { return base(QStringLiteral("o'brien/BRISEL")); }

    /// The manifest offering `archive` as 1.2.4 (46); `edit` changes the platform entry.
    void offer(const QString &archive, const std::function<void(kjson::Object &)> &edit = {},
               const QString &signature = {})
    {
        QFile file(archive);
        // A failed QVERIFY returns from this helper alone. The case is marked as failed, but its
        // caller carries on with the old offer.
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_archive = file.readAll();
        kjson::Object entry;
        entry["url"] = kArchiveUrl;
        entry["size"] = m_archive.size();
        // Written in upper case, while the status is later expected to show lower case, so the
        // updater has to treat both spellings as one digest.
        entry["sha256"] = QCryptographicHash::hash(m_archive, QCryptographicHash::Sha256)
                              .toHex()
                              .toUpper()
                              .toStdString();
        entry["signature"] = kjson::jstr(signature.isEmpty() ? m_lab.sign(archive) : signature);
        kjson::Object manifest;
        manifest["version"] = "1.2.4";
        // Given as text here and as a number in the cases that edit the manifest; the updater
        // takes both.
        manifest["build"] = "46";
        manifest["notes"] = kjson::Object{{"en", "Fixes"}, {"ja", "修正"}};
        // Runs after the regular values are in place, so it can replace them. It gets the platform
        // entry alone; version and build are changed through setManifest().
        if (edit)
            edit(entry);
        manifest["platforms"] = kjson::Object{{"linux-x86_64", entry}};
        m_manifest = kjson::serialize(manifest);
    }
    // Needs an offer already in m_manifest, because the parsed value is used as an object without
    // a check. It cannot follow the "302" setting.
    void setManifest(const std::function<void(kjson::Object &)> &edit)
    {
        std::optional<kjson::Value> value = kjson::parse(m_manifest);
        edit(value->as_object());
        m_manifest = kjson::serialize(*value);
    }

    // Gives "" when there is no status, which is how cases recognise that a status was cleared.
    [[nodiscard]] QString state() const
    {
        const auto status = KDesktopUpdater::status();
        return status ? kjson::str(kjson::at(*status, "state")) : QString();
    }
    [[nodiscard]] QString statusText(const char *key) const
    {
        const auto status = KDesktopUpdater::status();
        return status ? kjson::str(kjson::at(*status, key)) : QString();
    }
    // Lists the folders made for downloads, hidden ones included. An empty list is the sign that a
    // refused or dropped package left nothing behind.
    [[nodiscard]] QStringList downloads() const
    {
        return QDir(base("dl"))
            .entryList({QStringLiteral("brisel-download-*")}, QDir::Dirs | QDir::Hidden);
    }
    [[nodiscard]] QStringList transactions() const
    {
        return QDir(base("tx")).entryList({QStringLiteral("brisel-update-*")}, QDir::Dirs);
    }
    // The check is a manual one, so it also passes for an artifact that was tried before. A failed
    // comparison returns from this helper and not from the calling case.
    void waitReady()
    {
        kAwait(KDesktopUpdater::check(true));
        QCOMPARE(state(), QStringLiteral("ready"));
    }

private Q_SLOTS:
    // A skip in initTestCase skips all the cases, as every one of them goes through init(), which
    // signs an offer.
    void initTestCase()
    {
        if (!m_lab.ready())
            QSKIP("minisign is not installed (scripts/debian-packages.txt lists it)");
    }

    void init()
    {
        m_base = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<KLoopbackServer>();
        m_root = std::make_unique<KTestRoot>();
        // Lets the updater use its regular https address while the requests end up at the loopback
        // server.
        m_server->mapHosts({QStringLiteral("updates.brisel.test")});
        m_server->on("GET", kManifestPath, [this](const KLocalHttpRequest &) {
            // The text "302" in place of a manifest turns the answer into a redirect. The server
            // has no handler for its target, and the case counts requests to see that it is not
            // fetched.
            if (m_manifest.startsWith("302"))
                return KScript::json(302, "{}").withHeader(
                    "Location", "https://updates.brisel.test/other.json");
            return KScript::json(200, m_manifest);
        });
        m_server->on("GET", kArchivePath, [this](const KLocalHttpRequest &) {
            return KScript::raw(200, "application/gzip", m_archive);
        });
        m_stand = std::make_unique<QProcess>();
        // A harmless process that stays alive for up to two minutes. Its id is given to the
        // updater as that of the running program, so the script waits for it and not for the test.
        m_stand->start(QStringLiteral("sleep"), {QStringLiteral("120")});
        QVERIFY(m_stand->waitForStarted());
        m_quits = 0;
        QDir().mkpath(base("dl"));
        QDir().mkpath(base("tx"));
        QDir().mkpath(base("home"));
        // The tree on disk has to match the version and build put into the environment below,
        // since cases tell success from rollback by its release.json.
        makeTree(target(), QStringLiteral("1.2.3"), 45);
        // Starts from the present environment and replaces single fields, so fields not named here
        // keep the value they had.
        KDesktopUpdater::Environment env = KDesktopUpdater::instance().environment();
        env.executable = target() + QStringLiteral("/bin/BRISEL");
        env.version = QStringLiteral("1.2.3");
        env.build = QStringLiteral("45");
        env.pid = m_stand->processId();
        // Plays the program's exit: the counter records the request, and ending the stand process
        // lets the waiting script go on to the swap.
        env.quit = [this] {
            ++m_quits;
            m_stand->kill();
        };
        env.downloadParent = base("dl");
        env.transactionParent = base("tx");
        env.home = base("home");
        KDesktopUpdater::instance().setEnvironment(env);
        // Key "one" signs the regular offers, so they verify; a package signed with "two" does
        // not.
        kupdate::setPublicKey(m_lab.publicKey());
        KUpdateAttemptStore::setBaseForTests(base("support"));
        offer(m_lab.archive(QStringLiteral("1.2.4"), 46));
    }

    // The server and the helper process end before m_base goes, because the folders they work with
    // lie in it. m_stand is tested since init() can fail before it is made.
    void cleanup()
    {
        m_root.reset();
        m_server.reset();
        if (m_stand) {
            m_stand->kill();
            // Waiting after the kill lets the process be collected before its QProcess object is
            // destroyed.
            m_stand->waitForFinished();
        }
        m_stand.reset();
        // An empty key undoes the key set by init(), and an empty base does the same for the
        // attempt store.
        kupdate::setPublicKey({});
        KUpdateAttemptStore::setBaseForTests({});
        m_base.reset();
    }

    void signatures_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("error"); // "" verifies
        QTest::newRow("prehashed") << "ED"
                                   << "";
        QTest::newRow("whole file") << "Ed"
                                    << "";
        QTest::newRow("base64 of the text, wrapped with CRLF and spaces") << "base64"
                                                                          << "";
        QTest::newRow("CRLF line ends") << "crlf"
                                        << "";
        QTest::newRow("three lines") << "three lines"
                                     << "assinatura malformada";
        QTest::newRow("73-byte line 2") << "short line 2"
                                        << "assinatura malformada";
        QTest::newRow("trusted comment without space") << "no space"
                                                       << "comentário confiável ausente";
        QTest::newRow("one changed byte") << "changed file"
                                          << "assinatura do arquivo INVÁLIDA";
        QTest::newRow("another key") << "other key"
                                     << "assinatura de OUTRA chave";
        // Both the key and the algorithm are wrong here, and the key is what gets reported. This
        // fixes the order of the checks: key id first, then algorithm.
        QTest::newRow("another key, unknown algorithm") << "other key unknown"
                                                        << "assinatura de OUTRA chave";
        QTest::newRow("unknown algorithm") << "unknown"
                                           << "algoritmo de assinatura desconhecido";
        QTest::newRow("edited trusted comment") << "edited comment"
                                                << "comentário confiável adulterado";
        QTest::newRow("bad public key") << "bad key"
                                        << "chave pública inválida";
    }
    void signatures()
    {
        QFETCH(QString, form);
        QFETCH(QString, error);
        const QString file = m_lab.path(QStringLiteral("payload.bin"));
        // A repeating pattern that wraps at 256: byte 100 is 700 modulo 256, which is 188. The
        // "changed file" form later flips its lowest bit, giving 189.
        QByteArray bytes(4096, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        writeText(file, bytes);
        // "Ed" asks for the whole-file form and other rows for the prehashed one. Both "other key"
        // rows sign with the second key but are verified with the first.
        QString signature =
            m_lab.sign(file, form == u"Ed", form.startsWith(u"other key") ? "two" : "one");
        QString key = m_lab.publicKey();
        QStringList lines = signature.split(u'\n');
        // The second line decodes to 74 bytes: 2 for the algorithm, 8 for the key id and 64 for
        // the signature. Replacing the first two leaves the key id as it was, so "unknown" gets
        // past the key check and fails on the algorithm.
        auto setAlgorithm = [&lines](const char *algorithm) {
            QByteArray packet = QByteArray::fromBase64(lines[1].toLatin1());
            packet.replace(0, 2, algorithm);
            lines[1] = QString::fromLatin1(packet.toBase64());
        };
        if (form == u"base64") {
            const QString packed = QString::fromLatin1(signature.toUtf8().toBase64());
            // The pieces hold 40, 60 and the remaining characters, with spaces and CRLF between
            // them, so the verifier has to drop white space before it decodes.
            signature = QStringLiteral("  ") + packed.left(40) + "\r\n " + packed.mid(40, 60) +
                        " \r\n" + packed.mid(100) + "\r\n";
        } else if (form == u"crlf") {
            signature = lines.join(QStringLiteral("\r\n"));
        } else if (form == u"three lines") {
            // Drops the fourth line, the signature over the trusted comment.
            lines = lines.mid(0, 3);
        } else if (form == u"short line 2") {
            // One byte less than the 74 that the line has to hold.
            lines[1] = QString::fromLatin1(
                QByteArray::fromBase64(lines[1].toLatin1()).left(73).toBase64());
        } else if (form == u"no space") {
            lines[2].replace(QStringLiteral("trusted comment: "),
                             QStringLiteral("trusted comment:"));
        } else if (form == u"changed file") {
            // Changed in memory after signing. The verifier is handed these bytes and not the
            // file, so the file on disk plays no part any more.
            bytes[100] = char(bytes[100] ^ 1);
        } else if (form == u"other key unknown" || form == u"unknown") {
            setAlgorithm("Xx");
        } else if (form == u"edited comment") {
            // The file's own signature still fits; what fails is the second signature, which
            // covers the comment.
            lines[2] += u'!';
        } else if (form == u"bad key") {
            // A minisign public key decodes to 42 bytes; 41 makes it too short.
            key = QString::fromLatin1(QByteArray::fromBase64(key.toLatin1()).left(41).toBase64());
        }
        // The two forms named here built their text directly. The others edited the lines, which
        // are joined again; for an untouched signature this gives back the same text.
        if (form != u"base64" && form != u"crlf")
            signature = lines.join(u'\n');
        try {
            const QString comment = kupdate::verifySignature(bytes, signature, key);
            // Reached when nothing was thrown, so a row that expects an error fails here. In the
            // opposite case an unexpected error is compared with "" below and fails there.
            QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("verified, expected ") + error));
            QCOMPARE(comment, QStringLiteral("BRISEL 1.2.4 (46)"));
        } catch (const KUpdateError &e) {
            QCOMPARE(e.message(), error);
        }
    }

    void versionsHostsAndNotes()
    {
        struct Order {
            const char *a;
            int buildA;
            const char *b;
            int buildB;
            int sign;
        };
        // Parts compare as numbers, so 1.10.0 is above 1.9.9 although its build is lower. A suffix
        // such as -beta and a fourth part do not count, a missing part is 0, and the build decides
        // between equal versions: 46 over 45.
        for (const Order &o :
             {Order{"1.10.0", 1, "1.9.9", 9, 1}, Order{"1.2.3-beta", 5, "1.2.3", 5, 0},
              Order{"1.2.3", 46, "1.2.3", 45, 1}, Order{"1.2", 1, "1.2.0", 1, 0},
              Order{"1.2.3.9", 1, "1.2.3", 1, 0}, Order{"0.9.0", 99, "1.0.0", 1, -1}}) {
            QCOMPARE(KDesktopUpdater::compareVersions(o.a, o.buildA, o.b, o.buildB), o.sign);
            // The swapped order has to give the opposite sign, and 0 stays 0.
            QCOMPARE(KDesktopUpdater::compareVersions(o.b, o.buildB, o.a, o.buildA), -o.sign);
        }
        // The accepted forms differ in letter case and in naming port 443, the https default. The
        // refused ones change one thing at a time: scheme, host, port, user name, fragment, or an
        // empty text.
        const QList<std::pair<const char *, bool>> urls = {
            {"https://updates.brisel.test/brisel-desktop/latest.json", true},
            {"HTTPS://updates.brisel.test:443/x.tar.gz?a=1", true},
            {"http://updates.brisel.test/x", false},
            {"https://other.brisel.test/x", false},
            {"https://updates.brisel.test:8443/x", false},
            {"https://user@updates.brisel.test/x", false},
            {"https://updates.brisel.test/x#part", false},
            {"", false},
        };
        for (const auto &[url, allowed] : urls)
            QVERIFY2(KDesktopUpdater::urlAllowed(url) == allowed, url);
        // Notes in another language are better than none: with pt alone, a request for ja gets pt.
        // With three languages, "jp" is taken as ja, and the absent vi falls back to en before pt.
        const kjson::Object onlyPt{{"pt", "Só em português"}};
        QCOMPARE(KDesktopUpdater::notesFor(onlyPt, "ja"), QStringLiteral("Só em português"));
        const kjson::Object all{{"pt", "pt"}, {"en", "en"}, {"ja", "ja"}};
        QCOMPARE(KDesktopUpdater::notesFor(all, "jp"), QStringLiteral("ja"));
        QCOMPARE(KDesktopUpdater::notesFor(all, "vi"), QStringLiteral("en"));
        QCOMPARE(KDesktopUpdater::notesFor({}, "en"), QString());
    }

    void attemptStore()
    {
        const QString dir = base("store/brisel-updater-attempts");
        // Makes the parent alone; the store directory itself is left for open() to create, with
        // its marker and its mode.
        QDir().mkpath(base("store"));
        const KUpdateArtifact artifact{"1.2.4", 46, QString(64, u'a')};
        QVERIFY(artifact.valid());
        QCOMPARE(artifact.toJson(), QByteArray(R"({"version":"1.2.4","build":46,"sha256":")") +
                                        QByteArray(64, 'a') + "\"}");
        // A digest has to be 64 lower-case hex digits and a build has to be above 0, so these two
        // artifacts are refused for one defect each.
        QVERIFY(!(KUpdateArtifact{"1.2.4", 46, QString(64, u'A')}).valid());
        QVERIFY(!(KUpdateArtifact{"1.2.4", 0, QString(64, u'a')}).valid());

        KUpdateAttemptStore store = KUpdateAttemptStore::open(dir);
        QCOMPARE(readText(dir + "/.brisel-update-attempts-v1"),
                 QStringLiteral("com.velmar.brisel:updater-attempts:v1"));
        QCOMPARE(modeOf(dir), 0700);
        // The second argument tells a manual attempt from an automatic one. With no record both
        // may go on; after markAttempt() the automatic one is held back and the manual one still
        // passes.
        QVERIFY(store.mayAttempt(artifact, false));
        store.markAttempt(artifact);
        QCOMPARE(readText(store.recordPath(artifact)), QString::fromUtf8(artifact.toJson()));
        QVERIFY(!store.mayAttempt(artifact, false));
        QVERIFY(store.mayAttempt(artifact, true));
        // The running version 1.2.5 is not the recorded 1.2.4, so the record does not count as
        // succeeded and has to stay.
        QVERIFY(!store.clearSucceeded(artifact, 46, "1.2.5"));
        QVERIFY(QFile::exists(store.recordPath(artifact)));
        QVERIFY2(QDir(dir).entryList({"record-*"}, QDir::Dirs).isEmpty(), "staging left behind");

        // Loose bits are made private again.
        ::chmod(QFile::encodeName(dir).constData(), 0750);
        // The directory had 0750, open to its group. open() accepts it, sets 0700 again and keeps
        // the record, so the artifact is still blocked.
        QVERIFY(KUpdateAttemptStore::open(dir).blocked(artifact));
        QCOMPARE(modeOf(dir), 0700);

        // Gives the message of the KUpdateError, or "" when the step goes through, so an expected
        // refusal that does not come fails the comparison.
        auto refusal = [](const std::function<void()> &step) {
            try {
                step();
            } catch (const KUpdateError &e) {
                return e.message();
            }
            return QString();
        };
        // A record of other content fails the check instead of letting it go on.
        writeText(store.recordPath(artifact), R"({"version":"1.2.4","build":47,"sha256":"x"})");
        // The record is found under the artifact's name but holds build 47. Reading that as "not
        // tried" would lift the block, so the check throws.
        QCOMPARE(refusal([&] { (void)store.blocked(artifact); }),
                 QStringLiteral("Invalid artifact record"));
        QFile::remove(store.recordPath(artifact));
        // A directory in the place of the record gets a message of its own, since there is no
        // content to compare.
        QDir().mkpath(store.recordPath(artifact));
        QCOMPARE(refusal([&] { (void)store.blocked(artifact); }),
                 QStringLiteral("Unsafe artifact record"));
        QDir(store.recordPath(artifact)).removeRecursively();
        store.markAttempt(artifact);
        // Version and build now match the record, so it is removed and true is returned.
        QVERIFY(store.clearSucceeded(artifact, 46, "1.2.4"));
        QVERIFY(!QFile::exists(store.recordPath(artifact)));

        QDir().mkpath(base("linked"));
        QFile::link(dir, base("linked/brisel-updater-attempts"));
        QCOMPARE(refusal([&] {
                     (void)KUpdateAttemptStore::open(base("linked/brisel-updater-attempts"));
                 }),
                 QStringLiteral("Update attempt directory must be canonical"));
        // The directory exists and holds a file but no marker, so it is not taken over. The file
        // has to survive the refusal.
        writeText(base("foreign/brisel-updater-attempts/notes.txt"), "mine");
        QCOMPARE(refusal([&] {
                     (void)KUpdateAttemptStore::open(base("foreign/brisel-updater-attempts"));
                 }),
                 QStringLiteral("Foreign update attempt directory"));
        QVERIFY(QFile::exists(base("foreign/brisel-updater-attempts/notes.txt")));
        // The marker is compared exactly: the right text followed by a line end is refused.
        writeText(base("marked/brisel-updater-attempts/.brisel-update-attempts-v1"),
                  "com.velmar.brisel:updater-attempts:v1\n");
        QCOMPARE(refusal([&] {
                     (void)KUpdateAttemptStore::open(base("marked/brisel-updater-attempts"));
                 }),
                 QStringLiteral("Invalid updater store identity"));
        // The last part of the path has to be brisel-updater-attempts; another name is refused
        // even though its parent exists.
        QCOMPARE(refusal([&] { (void)KUpdateAttemptStore::open(base("store/attempts")); }),
                 QStringLiteral("Invalid BRISEL updater namespace"));
    }

    void startChecksAfterTwentySecondsAndWaitsOnceTyped()
    {
        QWidget window;
        window.show();
        kAwait(KDesktopUpdater::start());
        // One second short of the delay before the first check, so no manifest request may have
        // been made yet.
        m_clock.advance(std::chrono::seconds(19));
        kDrainEvents();
        QVERIFY(m_server->requestsTo(kManifestPath).isEmpty());
        // Typing since start keeps the found update waiting instead of restarting under the user.
        QTest::keyClick(&window, Qt::Key_A);
        // Completes the 20 seconds. The clock is advanced by hand, but the requests go over a real
        // connection, so the result has to be waited for.
        m_clock.advance(std::chrono::seconds(1));
        QVERIFY(kWaitFor([&] { return state() == u"ready"; }, 15000));
        const KLocalHttpRequest manifest = *m_server->lastTo(kManifestPath);
        QCOMPARE(manifest.header("Cache-Control"), QByteArray("no-cache"));
        QCOMPARE(manifest.header("User-Agent"), QByteArray("BRISEL-Desktop/1.2.3+45 (macOS)"));
        QCOMPARE(m_server->requestsTo(kArchivePath).size(), 1);
        QCOMPARE(downloads().size(), 1);
        const QString directory = base("dl/" + downloads().first());
        QCOMPARE(modeOf(directory), 0700);
        // The folder holds the package and nothing else, so no partial file is left beside it.
        QCOMPARE(QDir(directory).entryList(QDir::Files), QStringList{"BRISEL-1.2.4-46.tar.gz"});
        QCOMPARE(QFileInfo(directory + "/BRISEL-1.2.4-46.tar.gz").size(), qint64(m_archive.size()));
        QCOMPARE(statusText("path"), directory + "/BRISEL-1.2.4-46.tar.gz");
        QCOMPARE(statusText("sha256"),
                 QString::fromLatin1(
                     QCryptographicHash::hash(m_archive, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(statusText("notes"), QStringLiteral("Fixes"));
        // The update is ready, yet nobody was asked to quit and no transaction was made: the key
        // press held the install back.
        QCOMPARE(m_quits, 0);
        QVERIFY(transactions().isEmpty());

        // The same offer an hour later downloads nothing again; an offer of the running
        // version clears the status and the held archive.
        KAnswerCounter answers(kManifestPath);
        m_clock.advance(std::chrono::seconds(3600));
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        kDrainEvents();
        // Still the one request from the start: the manifest was fetched again, and the held
        // archive was used for the unchanged offer.
        QCOMPARE(m_server->requestsTo(kArchivePath).size(), 1);
        // Turns the offer into the version that is already running, 1.2.3 (45), which makes the
        // held package useless.
        setManifest([](kjson::Object &m) {
            m["version"] = "1.2.3";
            m["build"] = 45;
        });
        m_clock.advance(std::chrono::seconds(3600));
        QVERIFY(kWaitFor([&] { return state().isEmpty(); }));
        QVERIFY(downloads().isEmpty());
    }

    void updateFoundAtStartInstallsAtOnce()
    {
        kAwait(KDesktopUpdater::start());
        // The same delay as in the case before, but without a key press, so the install follows
        // the check by itself.
        m_clock.advance(std::chrono::seconds(20));
        QVERIFY(kWaitFor([&] { return m_quits == 1; }, 20000));
        QVERIFY(kWaitFor(
            [&] {
                // While no transaction exists, value(0) is "" and the file cannot be read, so the
                // poll simply goes on. Later it waits for the first word that the script writes at
                // the end.
                return readText(base("tx/" + transactions().value(0) + "/state"))
                    .startsWith("DONE");
            },
            20000));
        // Clean-up comes after DONE is written, so this needs a wait of its own. One entry left
        // means that the staging folder and the backup beside the tree are gone.
        QVERIFY(kWaitFor([&] {
            return QDir(base("o'brien"))
                       .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                       .size() == 1;
        }));
    }

    void checkRefusals_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QString>("message");
        QTest::newRow("two-part version") << "version 1.2"
                                          << "Versão de atualização inválida";
        QTest::newRow("build 0") << "build 0"
                                 << "Versão de atualização inválida";
        QTest::newRow("another host") << "host"
                                      << "URL de atualização fora do domínio permitido";
        QTest::newRow("port 8443") << "port"
                                   << "URL de atualização fora do domínio permitido";
        QTest::newRow("manifest redirect") << "302"
                                           << "HTTP 302";
        QTest::newRow("size 0") << "size 0"
                                << "Tamanho de atualização inválido";
        // The manifest claims one byte less than the server sends, and the next row one byte more.
        // The two have different messages: too large, or a mismatch at the end.
        QTest::newRow("more bytes than the size") << "size -1"
                                                  << "Pacote maior que o manifesto";
        QTest::newRow("fewer bytes than the size") << "size +1"
                                                   << "Update size mismatch";
        QTest::newRow("another digest") << "digest"
                                        << "Update SHA-256 mismatch";
        // With 63 digits the digest is malformed, so it is refused as an artifact and not reported
        // as a mismatch.
        QTest::newRow("short digest") << "short digest"
                                      << "Artefato de atualização inválido";
        QTest::newRow("another key") << "key"
                                     << "assinatura de OUTRA chave";
        QTest::newRow("edited trusted comment") << "comment"
                                                << "comentário confiável adulterado";
    }
    void checkRefusals()
    {
        QFETCH(QString, spoil);
        QFETCH(QString, message);
        const QString archive = m_lab.archive(QStringLiteral("1.2.4"), 46);
        QString signature = m_lab.sign(archive, false, spoil == u"key" ? "two" : "one");
        if (spoil == u"comment")
            signature.replace(QStringLiteral("trusted comment: BRISEL"),
                              QStringLiteral("trusted comment: BRlSEL"));
        offer(
            archive,
            [&](kjson::Object &entry) {
                // Read before the edits, because two rows derive their wrong size from the real
                // one.
                const qint64 size = entry["size"].as_int64();
                if (spoil == u"host")
                    entry["url"] =
                        "https://files.brisel.test/brisel-desktop/BRISEL-1.2.4-46.tar.gz";
                else if (spoil == u"port")
                    entry["url"] =
                        "https://updates.brisel.test:8443/brisel-desktop/BRISEL-1.2.4-46.tar.gz";
                else if (spoil == u"size 0")
                    entry["size"] = 0;
                else if (spoil == u"size -1")
                    entry["size"] = size - 1;
                else if (spoil == u"size +1")
                    entry["size"] = std::to_string(size + 1);
                else if (spoil == u"digest")
                    entry["sha256"] = std::string(64, 'b');
                else if (spoil == u"short digest")
                    entry["sha256"] = std::string(63, 'b');
            },
            signature);
        if (spoil == u"version 1.2")
            setManifest([](kjson::Object &m) { m["version"] = "1.2"; });
        if (spoil == u"build 0")
            setManifest([](kjson::Object &m) { m["build"] = 0; });
        if (spoil == u"302")
            m_manifest = "302";

        // An automatic check keeps the status it had; a manual one reports the failure.
        KDesktopUpdater::setStatus(kjson::Object{{"state", "uptodate"}, {"version", "1.2.3"}});
        QTest::ignoreMessage(QtWarningMsg, qPrintable("brisel-desktop updater: " + message));
        kAwait(KDesktopUpdater::check(false));
        QCOMPARE(state(), QStringLiteral("uptodate"));
        // Registered a second time because one ignoreMessage covers one message. It also demands
        // that the message comes: a registered message that does not appear fails the case.
        QTest::ignoreMessage(QtWarningMsg, qPrintable("brisel-desktop updater: " + message));
        kAwait(KDesktopUpdater::check(true));
        QCOMPARE(state(), QStringLiteral("error"));
        QCOMPARE(statusText("message"), message);
        QVERIFY(downloads().isEmpty());
        if (spoil == u"302") // the redirect is not followed
            QCOMPARE(m_server->requests().size(), 2);
    }

    void attemptedUpdateWaitsForAManualCheck()
    {
        // Has to equal the artifact that the updater derives from the manifest, digest in lower
        // case included, or the record would not be found.
        const KUpdateArtifact artifact{
            "1.2.4", 46,
            QString::fromLatin1(
                QCryptographicHash::hash(m_archive, QCryptographicHash::Sha256).toHex())};
        KUpdateAttemptStore::openDefault().markAttempt(artifact);
        kAwait(KDesktopUpdater::check(false));
        QCOMPARE(state(), QStringLiteral("error"));
        QCOMPARE(statusText("version"), QStringLiteral("1.2.4"));
        QCOMPARE(statusText("message"),
                 QStringLiteral("Esta atualização já foi tentada. Use verificar atualizações para "
                                "tentar novamente."));
        // The block is decided from the manifest, before the package is asked for.
        QVERIFY(m_server->requestsTo(kArchivePath).isEmpty());
        kAwait(KDesktopUpdater::check(true));
        QCOMPARE(state(), QStringLiteral("ready"));
        QCOMPARE(m_server->requestsTo(kArchivePath).size(), 1);

        // A store reached through a link is refused, and the check with it.
        KUpdateAttemptStore::setBaseForTests(base("support-link"));
        QDir().mkpath(base("support-link"));
        QFile::link(base("support/brisel-updater-attempts"),
                    base("support-link/brisel-updater-attempts"));
        // Clears the earlier status, so the message compared below has to come from this check.
        KDesktopUpdater::setStatus(std::nullopt);
        QTest::ignoreMessage(QtWarningMsg,
                             "brisel-desktop updater: Update attempt directory must be canonical");
        kAwait(KDesktopUpdater::check(true));
        QCOMPARE(statusText("message"),
                 QStringLiteral("Update attempt directory must be canonical"));
    }

    void installSwapsTheTree_data()
    {
        QTest::addColumn<bool>("relaunch");
        QTest::newRow("from the strip: relaunch") << true;
        QTest::newRow("on close: no relaunch") << false;
    }
    void installSwapsTheTree()
    {
        QFETCH(bool, relaunch);
        waitReady();
        // Kept before the install starts, because the status may change with it and the path is
        // needed at the end.
        const QString archive = statusText("path");
        kAwait(KDesktopUpdater::installNow(relaunch));
        QCOMPARE(m_quits, 1);
        QCOMPARE(transactions().size(), 1);
        const QString tx = base("tx/" + transactions().first());
        QCOMPARE(modeOf(tx), 0700);
        const QString manifest = readText(tx + "/transaction.json");
        // Pins the order of the keys as well as the values. The two groups capture the nonce, 64
        // hex digits, and the path of the executable.
        const QRegularExpression shape(QStringLiteral(
            "^\\{\"app\":\"com.velmar.brisel\",\"nonce\":\"([a-f0-9]{64})\",\"executable\":\"(.*)"
            "\","
            "\"version\":\"1.2.4\",\"build\":46,\"artifact\":\\{\"version\":\"1.2.4\",\"build\":46,"
            "\"sha256\":\"[a-f0-9]{64}\"\\}\\}$"));
        const QRegularExpressionMatch match = shape.match(manifest);
        QVERIFY2(match.hasMatch(), qPrintable(manifest));
        QCOMPARE(match.captured(2), target() + "/bin/BRISEL");
        const QString nonce = match.captured(1);
        // installNow() has finished by now, but the script works on in its own process and reports
        // through the state file.
        QVERIFY(kWaitFor([&] { return readText(tx + "/state").startsWith("DONE"); }, 30000));
        QCOMPARE(readText(tx + "/state"), "DONE\n1.2.4 (46): " + target() + "\n");
        QCOMPARE(readText(target() + "/share/brisel/release.json"),
                 QString::fromUtf8(releaseJson("1.2.4", 46)));
        // Also at window close the new version started (unseen) and acknowledged before the
        // backup went.
        QCOMPARE(readText(tx + "/state.launched"), nonce);
        QCOMPARE(readText(tx + "/state.go"), nonce);
        // The staging directory and the backup are gone; the archive was only read.
        QVERIFY(kWaitFor([&] {
            return QDir(base("o'brien"))
                       .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ==
                   QStringList{"BRISEL"};
        }));
        QVERIFY(QFile::exists(archive));
    }

    void newVersionThatNeverAcknowledgesIsRolledBack_data()
    {
        QTest::addColumn<bool>("relaunch");
        QTest::addColumn<QString>("code");
        // The code names the step that failed: "open" when the new version was to be relaunched
        // for the user, "start" when it was started at window close.
        QTest::newRow("from the strip: relaunch") << true << "open";
        QTest::newRow("on close: no relaunch") << false << "start";
    }
    void newVersionThatNeverAcknowledgesIsRolledBack()
    {
        QFETCH(bool, relaunch);
        QFETCH(QString, code);
        KDesktopUpdater::Environment env = KDesktopUpdater::instance().environment();
        // Keeps the script's wait for an acknowledgement short. It has to be set before
        // installNow(), which starts the script.
        env.ackPolls = 4;
        KDesktopUpdater::instance().setEnvironment(env);
        offer(m_lab.archive(QStringLiteral("1.2.4"), 46, QStringLiteral("silent")));
        waitReady();
        kAwait(KDesktopUpdater::installNow(relaunch));
        QCOMPARE(m_quits, 1);
        QCOMPARE(transactions().size(), 1);
        const QString tx = base("tx/" + transactions().first());
        QVERIFY(kWaitFor([&] { return readText(tx + "/state").startsWith("ERROR"); }, 30000));
        QVERIFY2(readText(tx + "/state").contains("(" + code + ")"),
                 qPrintable(readText(tx + "/state")));
        QVERIFY(!QFile::exists(tx + "/state.launched"));
        // The next start finds the version that was there before.
        QCOMPARE(readText(target() + "/share/brisel/release.json"),
                 QString::fromUtf8(releaseJson("1.2.3", 45)));
        // The silent program has other content than this one, so the comparison shows that the old
        // program itself is back and not just its release file.
        QCOMPARE(readText(target() + "/bin/BRISEL"), QString::fromUtf8(kProgram));
    }

    void scriptEndedBeforeTheAcknowledgementIsRolledBackAtTheNextStart()
    {
        // The real script, waiting long for an acknowledgement that never comes, is killed
        // between the swap and the acknowledgement (a log-out, a power cut).
        KDesktopUpdater::Environment env = KDesktopUpdater::instance().environment();
        // A long wait gives the test time to step in while the new tree is in place and the script
        // still runs.
        env.ackPolls = 600;
        KDesktopUpdater::instance().setEnvironment(env);
        offer(m_lab.archive(QStringLiteral("1.2.4"), 46, QStringLiteral("silent")));
        waitReady();
        kAwait(KDesktopUpdater::installNow(false));
        QCOMPARE(m_quits, 1);
        const QString parent = base("o'brien");
        QString record;
        // Both conditions are needed: the record alone can be there before the new tree is, and
        // the tree alone does not give the record's path.
        QVERIFY(kWaitFor(
            [&] {
                const QStringList folders = QDir(parent).entryList(
                    {QStringLiteral(".brisel-update.*")}, QDir::Dirs | QDir::Hidden);
                record = folders.isEmpty() ? QString() : parent + "/" + folders.first() + "/swap";
                return QFile::exists(record) &&
                       readText(target() + "/share/brisel/release.json").contains("1.2.4");
            },
            30000));
        const QString folder = QFileInfo(record).absolutePath();
        const qint64 script = readText(record).split(u'\n').value(0).toLongLong();
        // The number is passed to kill() below. An unreadable record would give 0, which addresses
        // the test's own process group, and 1 is the system's first process.
        QVERIFY(script > 1);
        QCOMPARE(readText(record).split(u'\n').value(3), target());

        // A start while the script still waits leaves its install alone.
        KDesktopUpdater::Environment started = KDesktopUpdater::instance().environment();
        // From here on the environment describes the new version as the one that was started,
        // since that is what now lies in the target.
        started.executable = target() + "/bin/BRISEL";
        started.version = "1.2.4";
        started.build = "46";
        KDesktopUpdater::instance().setEnvironment(started);
        // The arguments carry no acknowledgement, so this is an ordinary start. The process named
        // in the record is still alive, so the swap is not treated as abandoned.
        kAwait(KDesktopUpdater::acknowledgeLaunch({"BRISEL"}, true));
        QCOMPARE(m_quits, 1);
        QVERIFY(readText(target() + "/share/brisel/release.json").contains("1.2.4"));
        QVERIFY(QFile::exists(folder + "/previous/bin/BRISEL"));

        // SIGKILL cannot be caught, so the script has no chance to undo the swap by itself.
        QVERIFY(::kill(pid_t(script), SIGKILL) == 0);
        QVERIFY(kWaitFor([&] {
            const QString stat = readText(QStringLiteral("/proc/%1/stat").arg(script));
            // A killed process stays listed as a zombie, state Z, until its parent collects it, so
            // both forms count as ended. The state is looked for after the last ")", because the
            // command name before it may contain brackets and spaces.
            return stat.isEmpty() || stat.section(u')', -1).trimmed().startsWith(u'Z');
        }));
        QCOMPARE(readText(target() + "/share/brisel/release.json"),
                 QString::fromUtf8(releaseJson("1.2.4", 46)));

        // The next start finds the unacknowledged install, puts the backup back and makes way
        // for it.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("an unacknowledged update was rolled back"));
        kAwait(KDesktopUpdater::acknowledgeLaunch({"BRISEL"}, true));
        // The running copy was just replaced by the older tree, so it is asked to quit: the count
        // goes from 1 to 2.
        QCOMPARE(m_quits, 2);
        QCOMPARE(readText(target() + "/share/brisel/release.json"),
                 QString::fromUtf8(releaseJson("1.2.3", 45)));
        QCOMPARE(readText(target() + "/bin/BRISEL"), QString::fromUtf8(kProgram));
        // With the record gone, a further start does not roll back again. The backup has moved
        // back to the target, and the new tree is kept aside as "failed".
        QVERIFY(!QFile::exists(record));
        QVERIFY(!QFile::exists(folder + "/previous"));
        QCOMPARE(readText(folder + "/failed/share/brisel/release.json"),
                 QString::fromUtf8(releaseJson("1.2.4", 46)));

        // The restored version's start removes what is left; nothing else changes.
        started.version = "1.2.3";
        started.build = "45";
        KDesktopUpdater::instance().setEnvironment(started);
        kAwait(KDesktopUpdater::acknowledgeLaunch({"BRISEL"}, true));
        // Still 2: this start removes the left-over folder but has no reason to make the program
        // quit.
        QCOMPARE(m_quits, 2);
        QVERIFY(kWaitFor([&] {
            return QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ==
                   QStringList{"BRISEL"};
        }));
        QCOMPARE(readText(target() + "/share/brisel/release.json"),
                 QString::fromUtf8(releaseJson("1.2.3", 45)));
    }

    void installFailuresKeepTheOldTree_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::newRow("member outside the tree") << "parent"
                                                 << "signature";
        QTest::newRow("link inside") << "symlink"
                                     << "signature";
        QTest::newRow("release of another version") << "version:1.2.3"
                                                    << "version";
    }
    void installFailuresKeepTheOldTree()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        offer(m_lab.archive(QStringLiteral("1.2.4"), 46, kind));
        // The spoiled package still becomes ready, because its size, digest and signature are
        // right. What is wrong lies inside it and shows at the install.
        waitReady();
        const QString before = readText(target() + "/share/brisel/release.json");
        // Registered before the call; the pattern ties the warning to the code of the step that
        // refused.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^brisel-desktop updater: .*\\(" + code + "\\)"));
        kAwait(KDesktopUpdater::installNow(true));
        // The package is examined while the program is still running, so a refusal costs the user
        // nothing: no quit and no change to the tree.
        QCOMPARE(m_quits, 0);
        QCOMPARE(state(), QStringLiteral("error"));
        QVERIFY(statusText("message").contains("(" + code + ")"));
        QCOMPARE(transactions().size(), 1);
        const QString tx = base("tx/" + transactions().first());
        const QStringList lines = readText(tx + "/state").split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("ERROR"));
        // The second line is the error with its code, followed by the path of the log, so the user
        // is pointed to a file that has to stay.
        QVERIFY2(lines.value(1).endsWith("(" + code + "). " + tx + "/install.log"),
                 qPrintable(lines.value(1)));
        const QString nonce = kjson::str(
            kjson::at(*kjson::parse(readText(tx + "/transaction.json").toUtf8()), "nonce"));
        // The cancel file holds the nonce and the go file is missing, so the script has been told
        // to stop and was not given permission to swap.
        QCOMPARE(readText(tx + "/state.cancel"), nonce);
        QVERIFY(!QFile::exists(tx + "/state.go"));
        QCOMPARE(readText(target() + "/share/brisel/release.json"), before);
        // The outside member would show up as x one level above a BRISEL folder; neither of these
        // two places may have it.
        QVERIFY(!QFile::exists(base("x")));
        QVERIFY(!QFile::exists(base("o'brien/x")));
        QVERIFY(m_stand->state() == QProcess::Running);
        // The archive is gone; the log the error names stays until the next check.
        QVERIFY(kWaitFor([&] { return downloads().isEmpty(); }));
        QVERIFY(QFile::exists(tx + "/install.log"));
        // The next check clears the transaction that failed. Being a manual one, it may offer the
        // same package again.
        kAwait(KDesktopUpdater::check(true));
        QVERIFY(transactions().isEmpty());
        QCOMPARE(state(), QStringLiteral("ready"));
    }

    void archiveChangedAfterDownloadIsDropped()
    {
        waitReady();
        const QString path = statusText("path");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Overwrites a single byte in place. The size stays the same, so the change shows when the
        // content is checked again before the install.
        file.seek(10);
        file.write("X");
        file.close();
        QTest::ignoreMessage(QtWarningMsg,
                             "brisel-desktop updater: Pacote alterado depois do download");
        kAwait(KDesktopUpdater::installNow(true));
        QCOMPARE(state(), QStringLiteral("error"));
        QCOMPARE(statusText("message"), QStringLiteral("Pacote alterado depois do download"));
        // A package that no longer matches is deleted, so the next check has to fetch it afresh.
        QVERIFY(!QFile::exists(path));
        QVERIFY(downloads().isEmpty());
        QCOMPARE(m_quits, 0);
    }

    void runningTreeMustBeRecognised()
    {
        waitReady();
        KDesktopUpdater::Environment env = KDesktopUpdater::instance().environment();
        // The path ends in bin/BRISEL as an install does, but the tree has no lib and no
        // release.json, so it is not replaced.
        writeText(base("dev/bin/BRISEL"), kProgram);
        env.executable = base("dev/bin/BRISEL");
        KDesktopUpdater::instance().setEnvironment(env);
        QTest::ignoreMessage(QtWarningMsg, "brisel-desktop updater: Bundle BRISEL não reconhecido");
        kAwait(KDesktopUpdater::installNow(true));
        QCOMPARE(statusText("message"), QStringLiteral("Bundle BRISEL não reconhecido"));
    }

    void acknowledgement()
    {
        const KUpdateArtifact artifact{"1.2.4", 46, QString(64, u'c')};
        KUpdateAttemptStore::openDefault().markAttempt(artifact);
        // Takes a transaction through the steps that come before the new version starts: create
        // it, state what is expected, then permit the swap.
        auto prepare = [&](const QString &parent) {
            KUpdateTransaction tx = KUpdateTransaction::create(parent);
            tx.expect(target() + "/bin/BRISEL", "1.2.4", 46, artifact.toObject());
            tx.authorizeGo();
            return tx;
        };
        KDesktopUpdater::Environment env = KDesktopUpdater::instance().environment();
        // The acknowledging program has to be the version that the transaction expects, so the
        // environment takes on 1.2.4 (46).
        env.version = "1.2.4";
        env.build = "46";
        KDesktopUpdater::instance().setEnvironment(env);
        // True means that the nonce file was published. The call itself does not report a refusal;
        // it warns, which the callers below expect.
        auto ack = [](const KUpdateTransaction &tx, const QString &nonce) {
            kAwait(KDesktopUpdater::acknowledgeLaunch(
                {"BRISEL", "--brisel-update-ack", tx.directory(), "--brisel-update-nonce", nonce},
                true));
            return QFile::exists(tx.path("state.launched"));
        };
        const QString record = KUpdateAttemptStore::openDefault().recordPath(artifact);

        // Refused: another nonce, a group-readable directory, a directory reached through a
        // link, a directory outside the temporary directory.
        KUpdateTransaction other = prepare(base("tx"));
        QTest::ignoreMessage(QtWarningMsg, "brisel-desktop updater: launch not acknowledged");
        // The directory and its mode are in order, so the refusal rests on the nonce alone.
        QVERIFY(!ack(other, QString(64, u'0')));
        KUpdateTransaction loose = prepare(base("tx"));
        ::chmod(QFile::encodeName(loose.directory()).constData(), 0750);
        QTest::ignoreMessage(QtWarningMsg, "brisel-desktop updater: launch not acknowledged");
        QVERIFY(!ack(loose, loose.nonce()));
        // Made under dl, while the environment names tx as the place for transactions. Its nonce
        // is right and its mode untouched.
        KUpdateTransaction elsewhere = prepare(base("dl"));
        QTest::ignoreMessage(QtWarningMsg, "brisel-desktop updater: launch not acknowledged");
        QVERIFY(!ack(elsewhere, elsewhere.nonce()));
        KUpdateTransaction linked = prepare(base("dl"));
        // The link itself lies in the right folder under a fitting name, so a check of the path
        // text would accept it; its target is outside.
        const QString link = base("tx/brisel-update-linked");
        QFile::link(linked.directory(), link);
        QTest::ignoreMessage(QtWarningMsg, "brisel-desktop updater: launch not acknowledged");
        kAwait(KDesktopUpdater::acknowledgeLaunch(
            {"--brisel-update-ack", link, "--brisel-update-nonce", linked.nonce()}, true));
        QVERIFY(!QFile::exists(linked.path("state.launched")));
        // After four refusals the attempt is still on record, so the update does not count as
        // successful.
        QVERIFY(QFile::exists(record));

        // Accepted once: the record goes; a second acknowledgement publishes nothing new.
        KUpdateTransaction good = prepare(base("tx"));
        QVERIFY(ack(good, good.nonce()));
        QCOMPARE(readText(good.path("state.launched")), good.nonce());
        QVERIFY(!QFile::exists(record));
        // Called directly with the right nonce for a transaction already acknowledged; it gives no
        // result, so a start is not counted twice.
        QVERIFY(!KUpdateTransaction::acknowledge(
            {"--brisel-update-ack", good.directory(), "--brisel-update-nonce", good.nonce()}, 46,
            "1.2.4", base("tx"), target() + "/bin/BRISEL", {}));
        // A second permission for one transaction is refused.
        try {
            // prepare() has already used the one permission of this transaction.
            good.authorizeGo();
            QFAIL("authorised twice");
        } catch (const KUpdateError &e) {
            QCOMPARE(e.message(), QStringLiteral("Update confirmation already claimed"));
        }
    }

    void sampleChannelOffersTheRunningVersion()
    {
        KSampleServer sample(kSampleDataDir());
        // Port 0 lets the system pick a free one; origin() then names it for the mapping below.
        QVERIFY(sample.listen(0));
        // Sends the update host to the sample server for this case, in place of the loopback
        // server from init().
        KHttpTransport::instance().setDevHosts(QStringLiteral("updates.brisel.test=") +
                                               sample.origin());
        // The build tree's own key, which the sample channel signs with.
        kupdate::setPublicKey({});
        if (kupdate::publicKey().isEmpty())
            QSKIP("this build trusts no update key");
        kAwait(KDesktopUpdater::check(true));
        QCOMPARE(state(), QStringLiteral("uptodate"));
        QCOMPARE(statusText("version"), QStringLiteral("1.2.3"));
        // Set for a single check and removed straight after, so that it does not reach later
        // checks in this process.
        qputenv("BRISEL_SAMPLE_UPDATE_NEWER", "1");
        kAwait(KDesktopUpdater::check(true));
        qunsetenv("BRISEL_SAMPLE_UPDATE_NEWER");
        QCOMPARE(state(), QStringLiteral("ready"));
        // The newer offer keeps the version and raises the build from 45 to 46, so the build alone
        // makes it an update.
        QCOMPARE(statusText("version"), QStringLiteral("1.2.3"));
        QCOMPARE(kjson::integer(kjson::at(*KDesktopUpdater::status(), "build")), 46);
        QVERIFY(QFile::exists(statusText("path")));
    }

    void scriptValuesAreFilledOnceAndQuoted()
    {
        KUpdateScriptValues values;
        values.pid = 42;
        // Holds three traps in one path: an apostrophe, the name of a placeholder and a command
        // substitution.
        values.archive = QStringLiteral("/tmp/o'brien/@NONCE@ $(touch x).tar.gz");
        values.target = QStringLiteral("/opt/BRISEL");
        values.nonce = QString(64, u'f');
        values.statePath = QStringLiteral("/tmp/state");
        const QString script = kupdate::buildUpdateScript(values);
        // A quote inside single quotes is written by closing them, adding an escaped quote and
        // opening them again. @NONCE@ stays as it is although a nonce is set, so values already
        // filled in are not searched for placeholders.
        QVERIFY(script.contains(
            QStringLiteral("ARCHIVE='/tmp/o'\\''brien/@NONCE@ $(touch x).tar.gz'\n")));
        QVERIFY(script.contains(QStringLiteral("PID=42\n")));
        // What the shell reads back is the value itself.
        QProcess shell;
        // Lets a real shell undo the quoting. Had it run the substitution, that part of the text
        // would be missing from the output.
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("printf %s ") + kupdate::shellQuote(values.archive)});
        QVERIFY(shell.waitForFinished());
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), values.archive);
    }
};

// The case with a window needs a full QApplication, which QTEST_MAIN creates in a build with Qt
// Widgets. The moc output is included because the class is defined in this source file.
QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
