/*
 * Keeps the program up to date in three stages that share one JSON status object. A check reads
 * the manifest, compares it with the running build, fetches and verifies the archive and publishes
 * "ready". The install takes its input from that status, starts a detached shell script, waits for
 * the script's state file to say READY, lets it go on and quits the program. The next launch
 * either acknowledges the new version or looks for an unacknowledged one to roll back. Checks and
 * installs are coroutines during which the updater may be destroyed, so they test a `QPointer`
 * guard before touching members again.
 */
#include "desktop/desktop_updater.h"

#include "brisel_build_config.h"
#include "core/build_info.h"
#include "core/detach.h"
#include "core/http_transport.h"
#include "core/lang.h"
#include "core/timers.h"
#include "desktop/update_attempts.h"
#include "desktop/update_signature.h"
#include "desktop/window_state.h"
#include "l10n/s.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>

#include <sys/statvfs.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr auto kFirstCheck = 20s;
constexpr auto kPeriod = 3600s;
// An update that becomes ready within this time after `start` is installed without being asked
// for. The first check runs at 20 s, which leaves 160 s for its download.
constexpr auto kStartWindow = 180s;
// 1 GiB (1024 × 1024 × 1024), the largest archive size a manifest may announce.
constexpr qint64 kMaxArchive = 1073741824;
// With `kPollPause` this gives the install script 240 × 0.5 s = 120 s to report READY.
constexpr int kReadyPolls = 240;
constexpr auto kPollPause = 500ms;
constexpr const char kAttempted[] =
    "Esta atualização já foi tentada. Use verificar atualizações para tentar novamente.";

// Ends the current step by exception; `failureOf` turns it back into text, which is logged and may
// become the "message" of an error status.
[[noreturn]] void refuse(const QString &text)
{
    throw KUpdateError(text);
}

// Suspends the calling coroutine while the event loop keeps running. The timer lives in the
// coroutine's frame, so it lasts until the wait is over.
QCoro::Task<void> pause(std::chrono::milliseconds length)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(length);
    co_await timer;
}

// Hashes on a pool thread, since an archive of up to 1 GiB would otherwise hold up the event loop.
// The path is taken by value because the caller's string need not outlive the suspension.
QCoro::Task<QString> sha256Later(QString path)
{
    QFuture<QString> work = QtConcurrent::run([path] { return kupdate::sha256OfFile(path); });
    co_return co_await work;
}

/// Runs one step of a check or an install and gives its failure's text; "" when it succeeded.
QCoro::Task<QString> failureOf(QCoro::Task<void> step)
{
    try {
        // An exception thrown inside the step surfaces at this await, so both handlers see
        // failures from any depth of the step.
        co_await std::move(step);
    } catch (const KUpdateError &e) {
        co_return e.message();
    } catch (const std::exception &e) {
        co_return QString::fromUtf8(e.what());
    }
    co_return QString();
}

// Also used for sizes. Text that is not a whole number, or that overflows, gives 0: " 42 " is 42,
// "12a" is 0. The callers that read the manifest refuse values below 1, so one range test covers
// bad text as well.
qint64 parseBuild(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// Selects this program's entry in the manifest's "platforms" object.
QString platformKey()
{
    return QString::fromLatin1(brisel::build::kUpdatePlatform);
}

// Used both to build the manifest URL and as the one host `urlAllowed` accepts, so the archive has
// to come from the same host.
QString updateHost()
{
    return QString::fromLatin1(brisel::build::kUpdateHost);
}

/// True when new files cannot go into `directory`: no write access, or a read-only mount.
bool unwritable(const QString &directory)
{
    const QByteArray native = QFile::encodeName(directory);
    // A directory that does not exist fails this test too and so counts as unwritable.
    if (::access(native.constData(), W_OK) != 0)
        return true;
    // When the mount cannot be queried, the result of `access` stands and the directory counts as
    // writable.
    struct statvfs fs {};
    return ::statvfs(native.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
}

} // namespace

// Deletes the whole private folder, archive and partial file included. An empty path must be
// skipped: `QDir` takes it as the current directory, whose contents would then be removed. A
// second call finds nothing to delete.
void KDesktopDownload::dispose() const
{
    if (!directory.isEmpty())
        QDir(directory).removeRecursively();
}

KDesktopUpdater::KDesktopUpdater() : m_env(defaultEnvironment()) {}

KDesktopUpdater::~KDesktopUpdater()
{
    // `instance()` is null once the application object is gone, so it is tested before use.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

// Collects the facts about this process that checks, installs and rollbacks work from. `home` is
// empty when HOME is unset, which `rollBackUnacknowledged` and `handOver` test for.
KDesktopUpdater::Environment KDesktopUpdater::defaultEnvironment()
{
    Environment env;
    // Follows the link to the running binary. The install tree is recognised by folder names, so
    // the path must be free of symbolic links.
    env.executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    env.version = brisel::build::version();
    // A build without its own number (development) counts as the configured one.
    env.build = brisel::build::number().isEmpty() ? QString::fromLatin1(brisel::build::kBuildNumber)
                                                  : brisel::build::number();
    env.pid = QCoreApplication::applicationPid();
    // `exit` asks the event loop to end and then returns, so statements after a call of `quit`
    // still run.
    env.quit = [] { QCoreApplication::exit(0); };
    env.downloadParent = QDir::tempPath();
    env.transactionParent = QDir::tempPath();
    env.home = qEnvironmentVariable("HOME");
    return env;
}

// ----- static calls --------------------------------------------------------------------------

QCoro::Task<void> KDesktopUpdater::start()
{
    if (!hasInstance())
        co_return;
    KDesktopUpdater &self = instance();
    // Key presses count from this start on. The filter removes itself after the first one, so it
    // is installed afresh below.
    self.m_typed = false;
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(&self);
        QCoreApplication::instance()->installEventFilter(&self);
    }
    // The timers are created once and reused. A repeated `start` restarts this window and the
    // first-check delay, while the hourly timer keeps its running rhythm because it is started
    // only where it is created.
    if (!self.m_startWindow) {
        self.m_startWindow = KTimers::make(&self);
        self.m_startWindow->setSingleShot(true);
    }
    self.m_startWindow->start(kStartWindow);
    if (!self.m_first) {
        self.m_first = KTimers::make(&self);
        self.m_first->setSingleShot(true);
        // A slot cannot await, so the check runs detached. `self` is the connection's context
        // object, which ends the connection when the updater is destroyed.
        connect(self.m_first, &KTimer::timeout, &self, [&self] {
            kDetach(self.runCheck(false), QStringLiteral("checking for an update"));
        });
    }
    self.m_first->start(kFirstCheck);
    if (!self.m_periodic) {
        self.m_periodic = KTimers::make(&self);
        connect(self.m_periodic, &KTimer::timeout, &self, [&self] {
            kDetach(self.runCheck(false), QStringLiteral("checking for an update"));
        });
        self.m_periodic->start(kPeriod);
    }
    co_return;
}

// The caller resumes after the whole check, including the download and an install that the check
// starts itself.
QCoro::Task<void> KDesktopUpdater::check(bool manual)
{
    if (!hasInstance())
        co_return;
    co_await instance().runCheck(manual);
}

// Gives nothing in two cases: there is no updater, or the updater has no status to show.
std::optional<kjson::Object> KDesktopUpdater::status()
{
    if (!hasInstance())
        return std::nullopt;
    return instance().m_status;
}

// The status steers the updater as well as informing listeners: "ready" is what `install`
// requires, and "installing" makes `runCheck` return at once.
void KDesktopUpdater::setStatus(std::optional<kjson::Object> status)
{
    if (hasInstance())
        instance().publish(std::move(status));
}

bool KDesktopUpdater::ready()
{
    const std::optional<kjson::Object> current = status();
    return current && kjson::str(kjson::at(*current, "state")) == u"ready";
}

// Does no checking of its own beyond the instance; `install` decides whether the request is taken
// up.
QCoro::Task<void> KDesktopUpdater::installNow(bool relaunch, bool fromCheck)
{
    if (!hasInstance())
        co_return;
    co_await instance().install(relaunch, fromCheck);
}

QCoro::Task<void> KDesktopUpdater::acknowledgeLaunch(QStringList arguments, bool clearAttempt)
{
    // Works without an updater instance, in which case the facts are read from the process
    // directly.
    const Environment env = hasInstance() ? instance().m_env : defaultEnvironment();
    // A launch without this flag has nothing to confirm. It looks instead for an installed version
    // that was never acknowledged.
    if (!arguments.contains(QStringLiteral("--brisel-update-ack"))) {
        rollBackUnacknowledged(env, arguments);
        co_return;
    }
    const QString version = env.version;
    const qint64 build = parseBuild(env.build);
    const bool done = KUpdateTransaction::acknowledge(
        arguments, build, version, env.transactionParent, env.executable,
        [clearAttempt, build, version](const kjson::Object &manifest) {
            // The attempt record is cleared for the artifact named in the transaction's manifest,
            // and just when that artifact parses and the caller asked for clearing.
            const kjson::Value *artifactValue = kjson::at(manifest, "artifact");
            const std::optional<KUpdateArtifact> artifact =
                artifactValue ? KUpdateArtifact::parse(*artifactValue) : std::nullopt;
            if (artifact && clearAttempt)
                KUpdateAttemptStore::openDefault().clearSucceeded(*artifact, build, version);
        });
    if (!done)
        qWarning().noquote() << "brisel-desktop updater: launch not acknowledged";
    // A probe launch ends here whether or not the acknowledgement succeeded.
    if (arguments.contains(QStringLiteral("--brisel-update-probe"))) {
        if (env.quit)
            env.quit();
    }
    co_return;
}

void KDesktopUpdater::rollBackUnacknowledged(const Environment &env, const QStringList &arguments)
{
    // Only an installed tree ("<root>/bin/BRISEL", the root named "BRISEL"), and the home
    // folder's, where an install goes when the program's own folder is not writable.
    const QFileInfo exe(QFileInfo(env.executable).canonicalFilePath());
    // Goes up two folders: "/opt/BRISEL/bin/BRISEL" gives "/opt/BRISEL".
    const QString root = QFileInfo(exe.absolutePath()).absolutePath();
    QStringList roots;
    if (exe.fileName() == u"BRISEL" && exe.absoluteDir().dirName() == u"bin" &&
        QFileInfo(root).fileName() == u"BRISEL")
        roots << root;
    const QString home = env.home.isEmpty() ? QString() : QFileInfo(env.home).canonicalFilePath();
    // When the program already runs from the home folder's tree, this keeps that tree from being
    // handled twice. The path must stay the same as the fallback target in `handOver`.
    if (!home.isEmpty() &&
        !roots.contains(QDir(home).filePath(QStringLiteral("Applications/BRISEL"))))
        roots << QDir(home).filePath(QStringLiteral("Applications/BRISEL"));
    bool restarted = false;
    QStringList leftovers;
    for (const QString &tree : std::as_const(roots)) {
        // Just the parent has to exist; the tree itself may be absent and is still passed to the
        // recovery.
        if (!QFileInfo(tree).absoluteDir().exists())
            continue;
        const kupdate::Recovery recovery = kupdate::recoverUnacknowledged(tree);
        leftovers << recovery.leftovers;
        // A restart is due only when the tree rolled back is the one this process runs from.
        // Leftovers are collected before this test, so those of the other tree are removed too.
        if (!recovery.rolledBack || tree != root || restarted)
            continue;
        // This program is the version that never acknowledged: the restored one takes over.
        restarted = true;
        // The first argument is the program's own path, which `startDetached` supplies again, so
        // it is dropped.
        QProcess::startDetached(QDir(root).filePath(QStringLiteral("bin/BRISEL")),
                                arguments.mid(1));
        if (env.quit)
            env.quit();
    }
    // Deletes on a pool thread, because whole program trees can take long to remove. The list is
    // copied into the task, which may outlast this call.
    if (!leftovers.isEmpty()) {
        (void)QtConcurrent::run([leftovers] {
            for (const QString &folder : leftovers)
                QDir(folder).removeRecursively();
        });
    }
}

// ----- pure rules ----------------------------------------------------------------------------

int KDesktopUpdater::compareVersions(const QString &a, qint64 buildA, const QString &b,
                                     qint64 buildB)
{
    // Turns a version into at least three numbers: "v1.4" becomes 1, 4, 0. A part left without
    // ASCII digits, or too large for 64 bits, counts as 0.
    auto parts = [](const QString &version) {
        QList<qint64> out;
        for (QString part : version.split(u'.')) {
            // `isDigit` also accepts digits of other scripts, hence the extra limit to ASCII.
            part.removeIf([](QChar c) { return !c.isDigit() || c.unicode() > 127; });
            bool ok = false;
            const qint64 value = part.toLongLong(&ok);
            out << (ok ? value : 0);
        }
        while (out.size() < 3)
            out << 0;
        return out;
    };
    const QList<qint64> left = parts(a);
    const QList<qint64> right = parts(b);
    // Compares as numbers, so 1.10.0 is newer than 1.9.9. Parts after the third are ignored.
    for (int i = 0; i < 3; ++i) {
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    }
    // With equal versions the build decides: 1.4.0 build 12 against 1.4.0 build 15 gives -1.
    return buildA == buildB ? 0 : (buildA < buildB ? -1 : 1);
}

// Applied to both the manifest URL and the archive URL taken from the manifest. The host must
// match whole, so a subdomain is refused. `port(-1)` yields -1 when the URL names no port; that
// and an explicit 443 pass, 8443 does not.
bool KDesktopUpdater::urlAllowed(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    return parsed.isValid() &&
           parsed.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           parsed.host().compare(updateHost(), Qt::CaseInsensitive) == 0 &&
           parsed.userInfo().isEmpty() && (parsed.port(-1) == -1 || parsed.port(-1) == 443) &&
           !parsed.hasFragment();
}

// Tries the user's language, then English, then Portuguese. The first key present wins, whatever
// its text; with none of them the notes are empty.
QString KDesktopUpdater::notesFor(const kjson::Object &notes, const QString &lang)
{
    const QString key = KLang::isoCode(lang);
    for (const QString &wanted : {key, QStringLiteral("en"), QStringLiteral("pt")}) {
        if (const kjson::Value *value = kjson::at(notes, wanted.toStdString()))
            return kjson::str(value);
    }
    return {};
}

// ----- checks --------------------------------------------------------------------------------

void KDesktopUpdater::publish(std::optional<kjson::Object> status)
{
    // Stored before the signal, so a slot that calls `status()` reads the new value.
    m_status = std::move(status);
    Q_EMIT statusChanged();
}

// Deletes the files and then forgets them, so `m_download` does not go on naming a removed folder.
// Does nothing when no download is held.
void KDesktopUpdater::dropDownload()
{
    if (m_download)
        m_download->dispose();
    m_download.reset();
}

QByteArray KDesktopUpdater::userAgent() const
{
    return QStringLiteral("BRISEL-Desktop/%1+%2 (macOS)")
        .arg(m_env.version, QString::number(runningBuild()))
        .toUtf8();
}

qint64 KDesktopUpdater::runningBuild() const
{
    return parseBuild(m_env.build);
}

// Notes the first key press anywhere in the application, then takes itself off so later events
// skip it. The event is passed on, not consumed. `checkSteps` reads `m_typed` before installing
// unasked.
bool KDesktopUpdater::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !m_typed) {
        m_typed = true;
        QCoreApplication::instance()->removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
}

QCoro::Task<void> KDesktopUpdater::runCheck(bool manual)
{
    const QString state = m_status ? kjson::str(kjson::at(*m_status, "state")) : QString();
    // `m_busy` covers a running check with any install it starts. An install requested from
    // outside does not set it, so the "installing" state is tested as well.
    if (m_busy || state == u"installing")
        co_return;
    m_busy = true;
    QPointer<KDesktopUpdater> guard(this);
    const QString failure = co_await failureOf(checkSteps(manual));
    if (!guard)
        co_return;
    // Cleared before the error is published, so a slot reacting to the signal can start a new
    // check.
    m_busy = false;
    if (!failure.isEmpty()) {
        qWarning().noquote() << "brisel-desktop updater: " + failure;
        // A failed automatic check is just logged. The status stays as it was, so an update
        // already offered as ready remains available.
        if (manual) {
            kjson::Object error;
            error["state"] = "error";
            error["message"] = kjson::jstr(failure);
            publish(error);
        }
    }
}

QCoro::Task<void> KDesktopUpdater::checkSteps(bool manual)
{
    QPointer<KDesktopUpdater> guard(this);
    // A transaction still held here comes from an earlier install that failed. Its folder and the
    // archive its script reads are cleared before anything new begins. If the cleanup does not
    // succeed, this check ends without an error and a later one tries again.
    if (m_transaction) {
        const bool cleaned = co_await m_transaction->cleanupBeforeHandoff(0ms);
        if (!guard || !cleaned)
            co_return;
        m_transaction.reset();
        dropDownload();
    }
    if (m_env.version.isEmpty())
        m_env = defaultEnvironment();

    const QString manifestUrl =
        QStringLiteral("https://%1/brisel-desktop/latest.json").arg(updateHost());
    // The configured host goes through the same rule, which catches one written with a port or
    // user name.
    if (!urlAllowed(manifestUrl))
        refuse(QStringLiteral("Canal de atualização não permitido"));
    KHttpRequest request;
    request.url = QUrl(manifestUrl);
    // Asks caches on the way to revalidate, so a stored copy of the manifest does not hide a newer
    // one.
    request.headers = {{"Cache-Control", "no-cache"}, {"User-Agent", userAgent()}};
    request.connectTimeout = 15s;
    request.receiveTimeout = 30s;
    // Limits the manifest to 1 MiB.
    request.maxBodyBytes = 1 << 20;
    const KHttpResponse response = co_await KHttpTransport::instance().send(request);
    if (!guard)
        co_return;
    if (!response.ok())
        refuse(response.errorText.isEmpty() ? QStringLiteral("Falha de rede") : response.errorText);
    if (response.status < 200 || response.status > 299)
        refuse(QStringLiteral("HTTP %1").arg(response.status));
    // An empty body is read as an empty object, so it fails at the version test below and not as
    // malformed JSON.
    const std::optional<kjson::Value> decoded =
        kjson::parse(response.body.trimmed().isEmpty() ? QByteArray("{}") : response.body);
    if (!decoded || !decoded->is_object())
        refuse(QStringLiteral("Manifesto de atualização inválido"));
    const kjson::Object manifest = decoded->as_object();

    const QString version = kjson::str(kjson::at(manifest, "version"));
    const qint64 build = parseBuild(kjson::str(kjson::at(manifest, "build")));
    // The version becomes part of a file name and of the install script's values, so it must be
    // three dotted numbers, such as 1.4.0.
    static const QRegularExpression versionPattern(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"));
    if (!versionPattern.match(version).hasMatch() || build < 1)
        refuse(QStringLiteral("Versão de atualização inválida"));

    // Equal and older versions both end here, so a manifest that goes back to an earlier version
    // does not cause a downgrade.
    if (compareVersions(version, build, m_env.version, runningBuild()) <= 0) {
        if (manual) {
            kjson::Object upToDate;
            upToDate["state"] = "uptodate";
            upToDate["version"] = kjson::jstr(m_env.version);
            publish(upToDate);
        } else {
            // Nothing newer: an update held as ready is no longer wanted.
            dropDownload();
            publish(std::nullopt);
        }
        co_return;
    }

    const kjson::Object *notesObject = kjson::obj(kjson::at(manifest, "notes"));
    const QString notes = notesFor(notesObject ? *notesObject : kjson::Object(), S::lang());
    const kjson::Object *platforms = kjson::obj(kjson::at(manifest, "platforms"));
    // Without an entry for this platform the object stays empty, its URL is empty, and the URL
    // test below refuses it.
    const kjson::Object *entryPtr =
        platforms ? kjson::obj(kjson::at(*platforms, platformKey().toStdString())) : nullptr;
    const kjson::Object entry = entryPtr ? *entryPtr : kjson::Object();
    const QString url = kjson::str(kjson::at(entry, "url"));
    if (!urlAllowed(url))
        refuse(QStringLiteral("URL de atualização fora do domínio permitido"));

    // The same version and build is already downloaded and offered, so a repeated check leaves it
    // alone and does not fetch it again.
    if (ready() && kjson::str(kjson::at(*m_status, "version")) == version &&
        kjson::integer(kjson::at(*m_status, "build")) == build)
        co_return;

    const qint64 size = parseBuild(kjson::str(kjson::at(entry, "size")));
    if (size < 1 || size > kMaxArchive)
        refuse(QStringLiteral("Tamanho de atualização inválido"));
    // Lowercased because the digest is later compared as exact text and must match a lowercase
    // pattern.
    const QString sha256 = kjson::str(kjson::at(entry, "sha256")).toLower();
    const KUpdateArtifact artifact{version, build, sha256};
    if (!artifact.valid())
        refuse(QStringLiteral("Artefato de atualização inválido"));
    // Asked before the download, so an artifact that may not be attempted costs no transfer. The
    // store is told whether the user started the check.
    if (!KUpdateAttemptStore::openDefault().mayAttempt(artifact, manual)) {
        kjson::Object attempted;
        attempted["state"] = "error";
        attempted["version"] = kjson::jstr(version);
        attempted["message"] = kjson::jstr(QString::fromUtf8(kAttempted));
        publish(attempted);
        co_return;
    }

    const kjson::Value *signatureValue = kjson::at(entry, "signature");
    const QString signature = kjson::str(signatureValue);
    KDesktopDownload fresh =
        co_await fetchArchive(QUrl(url), version, build, size, sha256, signature);
    // With the updater gone no member owns the new folder, so it is deleted here.
    if (!guard) {
        fresh.dispose();
        co_return;
    }
    // The old download is deleted only after the new one has been fetched, verified and stored. A
    // failed fetch therefore leaves an update already held intact.
    const std::optional<KDesktopDownload> previous = m_download;
    m_download = fresh;
    if (previous)
        previous->dispose();

    // These keys are also the install's input: `install` and `prepareInstall` read path, sha256,
    // signature, version and build back from this object.
    kjson::Object readyStatus;
    readyStatus["state"] = "ready";
    readyStatus["version"] = kjson::jstr(version);
    // Stored as an integer, since `prepareInstall` refuses a build of another JSON kind.
    readyStatus["build"] = build;
    readyStatus["notes"] = kjson::jstr(notes);
    readyStatus["path"] = kjson::jstr(fresh.file);
    readyStatus["sha256"] = kjson::jstr(sha256);
    readyStatus["signature"] = signatureValue ? *signatureValue : kjson::Value("");
    publish(readyStatus);
    // Found right after start: install at once, unless the user has begun typing (their
    // input would be lost with the restart); then it waits for the strip or the close.
    if (m_startWindow && m_startWindow->isActive() && !m_typed)
        co_await install(true, true);
}

// Writes to a ".part" file in a new private folder, then tests size, digest and signature, and
// renames last. A file under the final name has thus passed all three tests. Any failure removes
// the folder and passes the exception on.
QCoro::Task<KDesktopDownload> KDesktopUpdater::fetchArchive(QUrl url, QString version, qint64 build,
                                                            qint64 size, QString sha256,
                                                            QString signature)
{
    const QString name = QStringLiteral("BRISEL-%1-%2.tar.gz").arg(version).arg(build);
    // The name must be a single path component, such as "BRISEL-1.4.0-15.tar.gz"; a separator in
    // it could place the file outside the private folder.
    if (QFileInfo(name).fileName() != name || name.contains(u'\\') || size <= 0)
        refuse(QStringLiteral("Invalid update filename/size"));
    const QString parent = QFileInfo(m_env.downloadParent).canonicalFilePath();
    const QString directory =
        parent.isEmpty()
            ? QString()
            : kupdate::makePrivateDirectory(parent, QStringLiteral("brisel-download-"));
    if (directory.isEmpty())
        refuse(QStringLiteral("Cannot protect download"));
    KDesktopDownload download{directory, QDir(directory).filePath(name)};
    QPointer<KDesktopUpdater> guard(this);
    try {
        const QString part = download.file + QStringLiteral(".part");
        QFile out(part);
        // `NewOnly` makes the open fail if the file already exists, so nothing already there is
        // written over.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            refuse(QStringLiteral("Cannot protect download"));
        KHttpRequest request;
        request.url = url;
        request.headers = {{"User-Agent", userAgent()}};
        // Held through a `QPointer`, so a reply deleted elsewhere reads as null in the tests
        // below.
        QPointer<QNetworkReply> reply = KHttpTransport::instance().start(request);
        if (!reply)
            refuse(QStringLiteral("host refused by BRISEL_DEV_HOSTS"));
        // Holds the first cause of failure. It and the counters are captured by reference, so the
        // slots must be disconnected before this block is left.
        QString failure;
        qint64 received = 0;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, reply, [&failure, reply] {
            failure = QStringLiteral("receive timeout");
            reply->abort();
        });
        // Limits the whole transfer to 15 minutes, not the pause between two chunks.
        limit.start(900s);
        // Written as it arrives; cancelled as soon as more than the announced size came.
        const std::function<void()> take = [&failure, &received, &out, reply, size] {
            if (!reply || !failure.isEmpty())
                return;
            const QByteArray chunk = reply->readAll();
            received += chunk.size();
            // Tested before writing: with 1000 bytes announced, 900 received and a chunk of 200,
            // the total of 1100 aborts the transfer and that chunk is not written.
            if (received > size) {
                failure = QStringLiteral("Pacote maior que o manifesto");
                reply->abort();
            } else if (out.write(chunk) != chunk.size()) {
                failure = QStringLiteral("Cannot write download");
                reply->abort();
            }
        };
        connect(reply, &QNetworkReply::readyRead, &out, take);
        co_await qCoro(reply.get()).waitForFinished();
        limit.stop();
        // Picks up bytes still buffered when the reply finished. The timer is stopped first, so it
        // cannot abort a completed transfer.
        take();
        if (reply) {
            // The slot refers to locals of this block and must not fire after them. Deletion is
            // deferred because the coroutine may have been resumed from the reply's own signal;
            // the reply stays readable below, where nothing suspends before its last use.
            reply->disconnect(&out);
            reply->deleteLater();
        }
        // Throws where other coroutines simply return, so that the handler below removes the
        // folder.
        if (!guard)
            refuse(QStringLiteral("Updater gone"));
        // Reported ahead of the reply's error: after an abort the reply just says it was
        // cancelled, which would hide the real cause.
        if (!failure.isEmpty())
            refuse(failure);
        const int status =
            reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
        if (!reply || reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
            refuse(status ? QStringLiteral("HTTP %1").arg(status)
                          : QStringLiteral("Falha de rede"));
        // Closing flushes the buffer; without it the size on disk could fall short of what was
        // received.
        out.close();
        if (QFileInfo(part).size() != size)
            refuse(QStringLiteral("Update size mismatch"));
        const QString digest = co_await sha256Later(part);
        static const QRegularExpression digestPattern(QStringLiteral("^[a-f0-9]{64}$"));
        // The pattern test matters besides the comparison: two empty digests would be equal, but
        // they do not match 64 hexadecimal digits.
        if (!digestPattern.match(sha256).hasMatch() || digest != sha256)
            refuse(QStringLiteral("Update SHA-256 mismatch"));
        co_await kupdate::verifyMinisign(part, signature);
        if (!QFile::rename(part, download.file))
            refuse(QStringLiteral("Cannot write download"));
    } catch (...) {
        // `out` has been closed by the unwinding at this point, so the folder can be removed with
        // everything in it.
        download.dispose();
        throw;
    }
    co_return download;
}

// ----- install -------------------------------------------------------------------------------

QCoro::Task<void> KDesktopUpdater::install(bool relaunch, bool fromCheck)
{
    // A request from outside is ignored while a check runs. The check itself holds `m_busy` when
    // it installs, hence `fromCheck`.
    if ((m_busy && !fromCheck) || !ready())
        co_return;
    const kjson::Object readyStatus = *m_status;
    const QString path = kjson::str(kjson::at(readyStatus, "path"));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        co_return;
    // Leaving "ready" makes a second install request return at once, and the new state keeps
    // checks out until the install ends.
    kjson::Object installing = readyStatus;
    installing["state"] = "installing";
    publish(installing);
    QPointer<KDesktopUpdater> guard(this);
    const QString failure = co_await failureOf(prepareInstall(path, readyStatus, relaunch));
    if (!guard)
        co_return;
    if (failure.isEmpty()) {
        // Everything the close would save is on disk before the program ends; the window
        // close did this itself before asking for the install.
        if (relaunch && KWindowState::hasInstance())
            co_await KWindowState::instance().saveForExit();
        // The guard is tested again because saving the window state suspends.
        if (guard && m_env.quit)
            m_env.quit();
        co_return;
    }
    qWarning().noquote() << "brisel-desktop updater: " + failure;
    // The error names the script's log: the transaction directory stays until the next check
    // clears it. The archive goes once the script has ended.
    bool ended = true;
    if (m_transaction) {
        ended = co_await m_transaction->cleanupBeforeHandoff(std::chrono::seconds(5), false);
        if (!guard)
            co_return;
    }
    // If the script has not ended it may still be reading the archive. The download is then kept,
    // and `checkSteps` drops it after a successful cleanup.
    if (ended)
        dropDownload();
    // Keeps the version and notes for display, but the changed state means `ready()` no longer
    // holds.
    kjson::Object error = readyStatus;
    error["state"] = "error";
    error["message"] = kjson::jstr(failure);
    publish(error);
}

// Repeats the digest and signature tests on the file as it is now, since it may have lain on disk
// for a long time after the download. If the updater is destroyed it returns without error, and
// the guard in `install` stops there.
QCoro::Task<void> KDesktopUpdater::prepareInstall(QString path, kjson::Object readyStatus,
                                                  bool relaunch)
{
    QPointer<KDesktopUpdater> guard(this);
    const QString digest = co_await sha256Later(path);
    if (!guard)
        co_return;
    const QString sha256 = kjson::str(kjson::at(readyStatus, "sha256"));
    if (digest != sha256)
        refuse(QStringLiteral("Pacote alterado depois do download"));
    co_await kupdate::verifyMinisign(path, kjson::str(kjson::at(readyStatus, "signature")));
    if (!guard)
        co_return;
    const kjson::Value *buildValue = kjson::at(readyStatus, "build");
    if (!buildValue || !buildValue->is_int64())
        refuse(QStringLiteral("Artefato de atualização inválido"));
    const KUpdateArtifact artifact{kjson::str(kjson::at(readyStatus, "version")),
                                   buildValue->get_int64(), sha256};
    // Recorded before the script starts, so the attempt is on file even if the new version never
    // runs. `acknowledgeLaunch` clears it after success.
    KUpdateAttemptStore::openDefault().markAttempt(artifact);
    co_await handOver(path, readyStatus, relaunch);
}

// Prepares the transaction and script, starts the script and polls its state file. Returning
// normally with the updater alive means the script may go on, and `install` then quits the
// program. The transaction stays in `m_transaction` after a failure, for cleanup.
QCoro::Task<void> KDesktopUpdater::handOver(QString archive, kjson::Object status, bool relaunch)
{
    QPointer<KDesktopUpdater> guard(this);
    const QString version = kjson::str(kjson::at(status, "version"));
    const qint64 build = kjson::integer(kjson::at(status, "build"));
    m_transaction = KUpdateTransaction::create(m_env.transactionParent);

    // The install tree: "<root>/bin/BRISEL", the root named "BRISEL".
    const QFileInfo exe(QFileInfo(m_env.executable).canonicalFilePath());
    const QDir binDir = exe.absoluteDir();
    const QString root = QFileInfo(binDir.absolutePath()).absolutePath();
    if (exe.fileName() != u"BRISEL" || binDir.dirName() != u"bin" ||
        QFileInfo(root).fileName() != u"BRISEL")
        refuse(QStringLiteral("Bundle BRISEL não reconhecido"));
    QString target = root;
    // Tests the folder that holds the root, not the root itself. With "/opt" read-only,
    // "/opt/BRISEL" is left alone and the target becomes "Applications/BRISEL" in the home folder.
    if (unwritable(QFileInfo(root).absolutePath())) {
        const QString home = QFileInfo(m_env.home).canonicalFilePath();
        if (m_env.home.isEmpty() || home.isEmpty())
            refuse(QStringLiteral("Diretório pessoal não disponível"));
        target = QDir(home).filePath(QStringLiteral("Applications/BRISEL"));
    }
    const kjson::Object artifact =
        KUpdateArtifact{version, build, kjson::str(kjson::at(status, "sha256"))}.toObject();
    // The expected program path, version and build are given to the transaction before the script
    // is started.
    m_transaction->expect(QDir(target).filePath(QStringLiteral("bin/BRISEL")), version, build,
                          artifact);

    const QString lang = KLang::isoCode(S::lang());
    KUpdateScriptValues values;
    values.pid = m_env.pid;
    values.archive = archive;
    values.target = target;
    values.build = build;
    values.version = version;
    values.language = lang;
    values.logPath = m_transaction->path(QStringLiteral("install.log"));
    values.nonce = m_transaction->nonce();
    values.relaunch = relaunch;
    values.statePath = m_transaction->statePath();
    values.ackPolls = m_env.ackPolls;
    const QString script = m_transaction->path(QStringLiteral("install.sh"));
    if (!kupdate::writeNewFile(script, kupdate::buildUpdateScript(values).toUtf8()))
        refuse(QStringLiteral("Cannot write install script"));

    // Values reach the script as arguments and through its quoted constants, never as shell
    // text built here.
    qint64 pid = 0;
    // In the inner shell "brisel-updater" is `$0` and the log path `$1`; after `shift`, `"$@"` is
    // the script's path. `exec` replaces that shell, so the reported pid belongs to the shell
    // running the script.
    const bool started = QProcess::startDetached(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("log=$1; shift; exec /bin/sh \"$@\" >> \"$log\" 2>&1"),
         QStringLiteral("brisel-updater"),
         m_transaction->path(QStringLiteral("installer-console.log")), script},
        QString(), &pid);
    if (!started)
        refuse(QStringLiteral("Cannot start install script"));
    m_transaction->setChildPid(pid);

    try {
        for (int poll = 0; poll < kReadyPolls; ++poll) {
            // Opened anew each round to see what the script has written since. A file that does
            // not exist yet means keep waiting.
            QFile state(m_transaction->statePath());
            if (state.open(QIODevice::ReadOnly)) {
                // The first non-empty line is the state word.
                const QStringList lines =
                    QString::fromUtf8(state.readAll()).split(u'\n', Qt::SkipEmptyParts);
                if (!lines.isEmpty() && lines.first() == u"ERROR")
                    refuse(lines.mid(1).join(u' '));
                if (!lines.isEmpty() && lines.first() == u"READY") {
                    // The script gets its permission to go on here and nowhere else in this
                    // method, after it has reported READY.
                    m_transaction->authorizeGo();
                    co_return;
                }
            }
            co_await pause(kPollPause);
            if (!guard)
                co_return;
        }
        // Thrown inside the `try`, so a timeout also cancels the transaction below.
        refuse(QStringLiteral("Preparação da atualização excedeu o tempo limite"));
    } catch (...) {
        // Withdraws the transaction on a reported error or a timeout, then rethrows so that
        // `failureOf` can give `install` the text.
        if (guard && m_transaction)
            m_transaction->cancel();
        throw;
    }
}
