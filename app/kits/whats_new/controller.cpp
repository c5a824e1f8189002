/*
 * Decides at start-up whether release notes are due and keeps the state behind that decision in
 * the preferences. The decision compares the running version with the last one marked as seen,
 * then picks releases from notes merged out of the packaged file, the stored server answer and a
 * fresh one. A pending notice lives both in memory, with a timer, and in the preferences, from
 * which prime and check restore it. Coroutines that await the network look at a guard before
 * touching the object again.
 */
#include "kits/whats_new/whats_new.h"

#include "brisel_build_config.h"
#include "core/error_hook.h"
#include "core/http_transport.h"
#include "core/prefs.h"
#include "kits/whats_new/whats_new_log.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <QUrlQuery>

namespace {

constexpr char kPrefix[] = "velmar_whats_new.";

} // namespace

VelmarWhatsNew::VelmarWhatsNew(QString app, LanguageFn language, std::optional<QString> serverUrl,
                               VelmarWhatsNewOptions options, QObject *parent)
    : QObject(parent), m_app(std::move(app)), m_language(std::move(language)),
      m_serverUrl(std::move(serverUrl)), m_options(std::move(options))
{
    m_noticeTimer.setSingleShot(true);
    connect(&m_noticeTimer, &QTimer::timeout, this, &VelmarWhatsNew::dismissNotice);
}

VelmarWhatsNew::~VelmarWhatsNew() = default;

// For the app "brisel" and the ending "seen" this gives "velmar_whats_new.brisel.seen".
QString VelmarWhatsNew::key(const QString &ending) const
{
    return QLatin1String(kPrefix) + m_app + QLatin1Char('.') + ending;
}

KPrefs &VelmarWhatsNew::prefs() const
{
    return m_options.prefs ? *m_options.prefs : KPrefs::instance();
}

// Tests the prefix without the app name, so the keys of another identity of this kit don't count
// as stored by the program either.
bool VelmarWhatsNew::hasOtherPrefs() const
{
    const QStringList keys = prefs().keys();
    return std::any_of(keys.begin(), keys.end(),
                       [](const QString &k) { return !k.startsWith(QLatin1String(kPrefix)); });
}

QString VelmarWhatsNew::currentVersion()
{
    if (!m_version) {
        m_version = m_options.version ? m_options.version()
                                      : QString::fromLatin1(brisel::build::kFullVersion);
    }
    return *m_version;
}

void VelmarWhatsNew::prime()
{
    try {
        // Comes before the early return, so a pending notice is restored on ordinary starts too.
        restoreNotice();
        if (prefs().contains(key(QStringLiteral("seen"))))
            return;
        // Nothing of the program was ever stored: a fresh install, whose first start must not
        // count as an update.
        if (!hasOtherPrefs())
            markSeen();
    } catch (...) {
        qCDebug(lcWhatsNew).noquote()
            << "velmar_whats_new: prime — " + KErrorHook::describe(std::current_exception());
    }
}

QCoro::Task<WhatsNewDecision> VelmarWhatsNew::check()
{
    restoreNotice();
    const QString version = currentVersion();
    const std::optional<QString> seen = prefs().getString(key(QStringLiteral("seen")));
    WhatsNewDecision decision;
    decision.version = version;
    // Compares the full strings, so a new build of the same version is not "same" and goes on to
    // the notes.
    if (seen && *seen == version) {
        decision.kind = QStringLiteral("same");
        co_return decision;
    }
    if (!seen && !hasOtherPrefs()) {
        decision.kind = QStringLiteral("first_install");
        co_return decision;
    }
    QPointer guard(this);
    const WhatsNewData notes = co_await load();
    // The controller can be destroyed while the notes load. The decision then goes back with its
    // version set and its kind empty.
    if (!guard)
        co_return decision;
    const QString core = versionCore(version);
    for (const WhatsNewRelease &release : notes.releases) {
        // Releases without items, or newer than the running version, are passed over. With 2.3.0
        // seen and 2.4.1 running, 2.5.0 is skipped here, 2.4.1 and 2.4.0 are wanted, and 2.3.0 is
        // not.
        if (release.items.isEmpty() || compareVersions(release.version, core) > 0)
            continue;
        // Without a seen version the update came from a build that predates these notes: only
        // the running version's own notes are offered.
        const bool wanted = seen ? compareVersions(release.version, versionCore(*seen)) > 0
                                 : compareVersions(release.version, core) == 0;
        if (wanted)
            decision.releases.append(release);
        if (decision.releases.size() == kMaxDialogReleases)
            break;
    }
    if (decision.releases.isEmpty()) {
        decision.kind = QStringLiteral("no_content");
        co_return decision;
    }
    const bool anyImportant = std::any_of(decision.releases.begin(), decision.releases.end(),
                                          [](const auto &r) { return r.important; });
    // One important release overrides the opt-out and brings the other collected ones with it.
    decision.kind =
        optedOut() && !anyImportant ? QStringLiteral("opted_out") : QStringLiteral("show");
    co_return decision;
}

QCoro::Task<WhatsNewData> VelmarWhatsNew::load(bool refresh)
{
    if (m_cached && !refresh) {
        // A copy: co_return moves from a member it is handed.
        WhatsNewData kept = *m_cached;
        co_return kept;
    }
    const QString path = m_options.notesPath.isEmpty()
                             ? QStringLiteral(":/") + QLatin1String(kNotesAsset)
                             : m_options.notesPath;
    WhatsNewData notes;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        notes = WhatsNewData::parse(file.readAll());
    } else {
        qCDebug(lcWhatsNew).noquote() << "velmar_whats_new: sem " + QLatin1String(kNotesAsset) +
                                             " (" + file.errorString() +
                                             ") — rode o build pelo release.sh";
    }
    const QString serverKey = key(QStringLiteral("server_cache"));
    // Merged before the request, so the last accepted answer still counts when the server can't be
    // reached.
    if (const auto stored = prefs().getString(serverKey))
        notes = notes.mergedWith(WhatsNewData::parse(stored->toUtf8()));
    QPointer guard(this);
    const std::optional<QByteArray> answer = co_await fetchServer();
    // Once the object is gone, neither the preferences nor the cache may be touched; the local
    // notes are still valid to return.
    if (!guard)
        co_return notes;
    if (answer) {
        prefs().setString(serverKey, QString::fromUtf8(*answer));
        notes = notes.mergedWith(WhatsNewData::parse(*answer));
    }
    // Cached even when the server gave nothing, so later calls in this run don't ask again unless
    // they refresh.
    m_cached = notes;
    co_return notes;
}

// Any failure gives nullopt, the same as having no server. After the await only locals and static
// functions are used, as the controller may no longer exist.
QCoro::Task<std::optional<QByteArray>> VelmarWhatsNew::fetchServer()
{
    if (!m_serverUrl || m_serverUrl->isEmpty())
        co_return std::nullopt;
    KHttpRequest request;
    request.url = QUrl(*m_serverUrl);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("app"), m_app);
    query.addQueryItem(QStringLiteral("version"), versionCore(currentVersion()));
    query.addQueryItem(QStringLiteral("history"), QStringLiteral("1"));
    // Replaces any query the configured address already had.
    request.url.setQuery(query);
    request.connectTimeout = kServerTimeout;
    request.receiveTimeout = kServerTimeout;
    const KHttpResponse response = co_await KHttpTransport::instance().send(request);
    if (!response.ok() || response.status != 200)
        co_return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so hasError has a meaning only after
    // this line.
    const QString text = decoder(response.body);
    if (decoder.hasError())
        co_return std::nullopt;
    // An answer without releases is refused here, which keeps load from overwriting the stored one
    // with it.
    if (WhatsNewData::parse(response.body).releases.isEmpty())
        co_return std::nullopt;
    co_return response.body;
}

void VelmarWhatsNew::markSeen()
{
    prefs().setString(key(QStringLiteral("seen")), currentVersion());
}

bool VelmarWhatsNew::optedOut() const
{
    return prefs().getBool(key(QStringLiteral("opt_out"))).value_or(false);
}

void VelmarWhatsNew::setOptedOut(bool optedOut)
{
    prefs().setBool(key(QStringLiteral("opt_out")), optedOut);
}

void VelmarWhatsNew::raiseNotice(const QString &version)
{
    const QDateTime until = QDateTime::currentDateTimeUtc().addMSecs(kNoticeLifetimeMs);
    // Stored as the version, a bar and the end time in milliseconds since the epoch, the form
    // restoreNotice takes apart.
    prefs().setString(key(QStringLiteral("notice")),
                      version + QLatin1Char('|') + QString::number(until.toMSecsSinceEpoch()));
    setNotice(WhatsNewNotice{version, until});
}

void VelmarWhatsNew::setNotice(std::optional<WhatsNewNotice> notice)
{
    m_noticeTimer.stop();
    m_notice = std::move(notice);
    Q_EMIT noticeChanged();
    // Tested after the signal, because a connected slot may already have dismissed the notice.
    if (m_notice) {
        const qint64 left = QDateTime::currentDateTimeUtc().msecsTo(m_notice->until);
        // The clamp keeps the value within an int and turns a time already past into 0, which
        // fires on the next turn of the event loop.
        m_noticeTimer.start(int(std::clamp<qint64>(left, 0, kNoticeLifetimeMs)));
    }
}

void VelmarWhatsNew::dismissNotice()
{
    setNotice(std::nullopt);
    prefs().remove(key(QStringLiteral("notice")));
}

void VelmarWhatsNew::restoreNotice()
{
    const QString noticeKey = key(QStringLiteral("notice"));
    const std::optional<QString> stored = prefs().getString(noticeKey);
    if (!stored)
        return;
    // Searches from the end, so a bar inside the version would stay part of it. Without any bar,
    // `ok` stays false and the entry is dropped below.
    const qsizetype bar = stored->lastIndexOf(QLatin1Char('|'));
    bool ok = false;
    const qint64 ms = bar < 0 ? 0 : stored->mid(bar + 1).toLongLong(&ok);
    const QDateTime until = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    if (ok && until > QDateTime::currentDateTimeUtc()) {
        // prime and check both come through here; an unchanged notice is left alone, so its timer
        // isn't restarted and noticeChanged isn't sent again.
        if (!m_notice || m_notice->until != until)
            setNotice(WhatsNewNotice{stored->left(bar), until});
        return;
    }
    setNotice(std::nullopt);
    prefs().remove(noticeKey);
}

// A language named by the host is taken even if the kit has no texts for it; only the device's is
// checked against the known ones.
QString VelmarWhatsNew::resolveLanguage(const QStringList &extra) const
{
    const std::optional<QString> host = m_language ? m_language() : std::nullopt;
    const QString hostLang = normalizeLang(host.value_or(QString()));
    if (!hostLang.isEmpty())
        return hostLang;
    const QString device = normalizeLang(m_options.deviceLanguage ? m_options.deviceLanguage()
                                                                  : QLocale::system().name());
    if (WhatsNewStrings::languages().contains(device) || extra.contains(device))
        return device;
    return QStringLiteral("ja");
}

std::optional<QString> VelmarWhatsNew::imageRef(const WhatsNewItem &item, const QString &lang) const
{
    const std::optional<QString> ref = item.imageFor(lang);
    if (!ref)
        return std::nullopt;
    // Web addresses and full asset paths pass unchanged, while "new.png" becomes
    // "assets/whats_new/new.png".
    if (ref->startsWith(QLatin1String("http://")) || ref->startsWith(QLatin1String("https://")) ||
        ref->startsWith(QLatin1String("assets/")))
        return ref;
    return QLatin1String(kImageFolder) + *ref;
}
