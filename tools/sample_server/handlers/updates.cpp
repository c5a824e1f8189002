// The desktop update channel on the update host: "latest.json" offers the version and build
// that asked (read from the User-Agent "BRISEL-Desktop/<version>+<build> (…)"), so a running
// program finds itself up to date; with BRISEL_SAMPLE_UPDATE_NEWER=1 in the server's
// environment it offers the next build instead, and the program shows its update strip.
// The archive is made on first request and signed with the build tree's update key.
#include "sample_server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#ifndef BRISEL_SAMPLE_UPDATE_KEY
// A build that defines the macro itself keeps its own value. It is used as the path of a key file,
// not as the key's contents.
#define BRISEL_SAMPLE_UPDATE_KEY ""
#endif

namespace {

// Used to build the download URL in the manifest; the handlers below do not compare it with the
// request's host.
constexpr char kUpdateHost[] = "updates.brisel.test";

// The archive's bytes and the text of its signature file, held in memory because the files they
// come from are temporary.
struct SampleRelease {
    QByteArray archive;
    QString signature;
};

// Gives for example "BRISEL-1.4.2-57.tar.gz". The name is the cache key, the end of the manifest's
// URL and what the pattern in `serveArchive` takes apart, so a change of format has to be made in
// both places.
QString archiveName(const QString &version, qint64 build)
{
    return QStringLiteral("BRISEL-%1-%2.tar.gz").arg(version).arg(build);
}

// Blocks the caller until the tool ends, for 30 seconds at most. A tool that can't be started,
// runs out of time, crashes or exits with a code other than 0 counts as failed; its error output
// appears on the server's own.
bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

/// A small install tree: the program (a script that acknowledges a relaunch), its library
/// and "share/brisel/release.json", packed as "BRISEL/…" and signed when the key is there.
SampleRelease makeRelease(const QString &version, qint64 build)
{
    SampleRelease release;
    // The directory and everything in it is removed when the function returns, on each path out.
    QTemporaryDir work;
    if (!work.isValid())
        return release;
    const QDir root(work.filePath(QStringLiteral("BRISEL")));
    QDir().mkpath(root.filePath(QStringLiteral("bin")));
    QDir().mkpath(root.filePath(QStringLiteral("lib")));
    QDir().mkpath(root.filePath(QStringLiteral("share/brisel")));
    QFile program(root.filePath(QStringLiteral("bin/BRISEL")));
    if (program.open(QIODevice::WriteOnly)) {
        // The loop shifts one argument at a time and stops while `$2` still exists. With
        // `--brisel-update-ack /tmp/a --brisel-update-nonce n1` it sets dir to /tmp/a, skips over
        // that value, sets nonce to n1 and then writes n1 to /tmp/a/state.launched. Without a
        // directory it writes nothing and still exits with 0.
        program.write("#!/bin/sh\n"
                      "# BRISEL sample release: acknowledges an update hand-over and ends.\n"
                      "while [ $# -gt 1 ]; do\n"
                      "  case \"$1\" in\n"
                      "  --brisel-update-ack) dir=$2 ;;\n"
                      "  --brisel-update-nonce) nonce=$2 ;;\n"
                      "  esac\n"
                      "  shift\n"
                      "done\n"
                      "[ -n \"$dir\" ] && printf %s \"$nonce\" >\"$dir/state.launched\"\n"
                      "exit 0\n");
        program.close();
        // tar records these modes, so the program is still executable once unpacked.
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                               QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                               QFile::ExeOther);
    }
    QFile library(root.filePath(QStringLiteral("lib/libApp.so")));
    // The literal is split after `\x7f` because E is a hex digit and would otherwise be read as
    // part of the escape.
    if (library.open(QIODevice::WriteOnly))
        library.write(QByteArray("\x7f"
                                 "ELF sample library of BRISEL ") +
                      version.toUtf8());
    // Closing flushes the buffered bytes to disk before tar, a separate process, reads the file.
    library.close();
    QFile info(root.filePath(QStringLiteral("share/brisel/release.json")));
    if (info.open(QIODevice::WriteOnly)) {
        info.write(
            QJsonDocument(QJsonObject{{QStringLiteral("app"), QStringLiteral("com.velmar.brisel")},
                                      {QStringLiteral("version"), version},
                                      {QStringLiteral("build"), build},
                                      {QStringLiteral("arch"),
                                       QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64")
                                           ? QStringLiteral("x86_64")
                                           : QSysInfo::currentCpuArchitecture()}})
                .toJson());
        info.close();
    }
    // The archive sits beside the BRISEL directory, not inside it, so tar does not pack its own
    // output.
    const QString archive = work.filePath(archiveName(version, build));
    // `-C` makes the entries start at "BRISEL/" instead of the temporary path, and the owner
    // options keep the local user's ids out of the archive.
    if (!runTool(QStringLiteral("tar"), {QStringLiteral("-czf"), archive, QStringLiteral("-C"),
                                         work.path(), QStringLiteral("--owner=0"),
                                         QStringLiteral("--group=0"), QStringLiteral("BRISEL")}))
        return release;
    QFile packed(archive);
    if (packed.open(QIODevice::ReadOnly))
        release.archive = packed.readAll();
    const QString key = QString::fromUtf8(BRISEL_SAMPLE_UPDATE_KEY);
    // Signing is optional: with no key file, or when minisign fails, the signature stays empty and
    // the archive is returned all the same. The `-t` text becomes the signature's trusted comment,
    // such as "BRISEL 1.4.2 (57) linux-x86_64".
    if (!key.isEmpty() && QFile::exists(key) &&
        runTool(QStringLiteral("minisign"),
                {QStringLiteral("-S"), QStringLiteral("-s"), key, QStringLiteral("-m"), archive,
                 QStringLiteral("-t"),
                 QStringLiteral("BRISEL %1 (%2) linux-x86_64").arg(version).arg(build)})) {
        // minisign writes its result next to the signed file, under the same name plus ".minisig".
        QFile signature(archive + QStringLiteral(".minisig"));
        if (signature.open(QIODevice::ReadOnly))
            release.signature = QString::fromUtf8(signature.readAll());
    }
    return release;
}

// The reference points into the hash, so it should be used before another call can insert a
// release and move the entries.
SampleRelease &releaseFor(KSampleServer &server, const QString &version, qint64 build)
{
    // Kept for the life of the process. Packing the same release again could give different bytes,
    // as new files carry new times, so the size, hash and signature in a manifest match the later
    // download because both come from this one entry.
    static QHash<QString, SampleRelease> made;
    Q_UNUSED(server);
    const QString name = archiveName(version, build);
    if (!made.contains(name))
        made.insert(name, makeRelease(version, build));
    return made[name];
}

void serveManifest(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    // Anchored at the start only, so whatever follows the build number in the header is ignored.
    static const QRegularExpression agent(
        QStringLiteral("^BRISEL-Desktop/(\\d+\\.\\d+\\.\\d+)\\+(\\d+)"));
    const QRegularExpressionMatch match =
        agent.match(QString::fromUtf8(exchange->request().header("User-Agent")));
    const QString version = match.hasMatch() ? match.captured(1) : QStringLiteral("1.0.0");
    // "BRISEL-Desktop/1.4.2+57" gives build 57. Build 0, or a number too large for 64 bits, which
    // converts to 0, becomes 1; a header that does not match is treated as 1.0.0 build 1.
    qint64 build = match.hasMatch() ? std::max<qint64>(1, match.captured(2).toLongLong()) : 1;
    // Read on each request. Only the build goes up, so 1.4.2+57 is offered 1.4.2 build 58, and the
    // archive name follows.
    if (qEnvironmentVariable("BRISEL_SAMPLE_UPDATE_NEWER") == u"1")
        ++build;
    // Comes after the increment, so the release made here is the one the URL below names.
    const SampleRelease &release = releaseFor(server, version, build);
    const QJsonObject entry{
        {QStringLiteral("url"), QStringLiteral("https://%1/brisel-desktop/%2")
                                    .arg(QLatin1String(kUpdateHost), archiveName(version, build))},
        {QStringLiteral("size"), qint64(release.archive.size())},
        {QStringLiteral("sha256"),
         QString::fromLatin1(
             QCryptographicHash::hash(release.archive, QCryptographicHash::Sha256).toHex())},
        {QStringLiteral("signature"), release.signature},
    };
    const QJsonObject manifest{
        {QStringLiteral("version"), version},
        {QStringLiteral("build"), build},
        {QStringLiteral("notes"),
         QJsonObject{{QStringLiteral("pt"),
                      QStringLiteral("Correções na agenda de turnos e no leitor de documentos.")},
                     {QStringLiteral("en"),
                      QStringLiteral("Fixes in the shift schedule and the document viewer.")},
                     {QStringLiteral("ja"),
                      QStringLiteral("シフト表とドキュメントビューアを修正しました。")}}},
        {QStringLiteral("platforms"), QJsonObject{{QStringLiteral("linux-x86_64"), entry}}},
    };
    exchange->respond(200, {{"Content-Type", "application/json"}, {"Cache-Control", "no-cache"}},
                      QJsonDocument(manifest).toJson(QJsonDocument::Compact));
}

// Returns false without touching the exchange when the request is not a GET for an archive name,
// and true once it has answered. The release is found from the version and build in the path, and
// is made on the spot if no manifest has asked for it yet.
bool serveArchive(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    static const QRegularExpression name(
        QStringLiteral("^/brisel-desktop/BRISEL-(\\d+\\.\\d+\\.\\d+)-(\\d+)\\.tar\\.gz$"));
    const QRegularExpressionMatch match = name.match(exchange->request().path);
    if (exchange->request().method != "GET" || !match.hasMatch())
        return false;
    const SampleRelease &release =
        releaseFor(server, match.captured(1), match.captured(2).toLongLong());
    exchange->respond(200, {{"Content-Type", "application/gzip"}}, release.archive);
    return true;
}

// The manifest has one fixed path and can be a route; archive names vary with version and build,
// so the archive is a gate that matches the path itself.
const KSampleRoute kManifest("GET", "/brisel-desktop/latest.json", serveManifest);
const KSampleGate kArchive(serveArchive);

} // namespace
