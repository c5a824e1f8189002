/*
 * Lays the overlay layer over a television page and supplies its controller with feed answers,
 * sound players and the moments to run. Showing the page publishes its path and serves the screen,
 * the app going inactive pauses it, and a session language change serves it again. A sound is
 * downloaded whole and then played from memory, and a play token drops a download that a later
 * play or stop has overtaken. An application-wide event filter turns key chords into previews
 * while the page is visible.
 */
#include "kits/tv_overlays/overlay_host.h"

#include "core/api.h"
#include "core/config.h"
#include "core/http_transport.h"
#include "core/session.h"
#include "core/timers.h"
#include "kits/tv_overlays/model/endpoints.h"
#include "kits/tv_overlays/overlay_controller.h"
#include "kits/tv_overlays/overlay_layer.h"
#include "ui/modules/media_player.h"
#include "ui/timers/app_lifecycle.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcTvOverlay, "brisel.tv_overlays")

namespace overlay_host {

/// Keeps two players made in one microsecond apart.
quint64 g_players = 0;

quint64 nextPlayer()
{
    return ++g_players;
}

// Escapes reserved characters too, so a phrase cannot break out of its query value: "a&b" becomes
// "a%26b".
QString percent(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace overlay_host

void DadiTvScreenPath::set(std::optional<QString> value)
{
    if (value == m_value)
        return;
    // Stored before the signal, so a listener that reads the value back gets the new one.
    m_value = std::move(value);
    Q_EMIT changed();
}

namespace area::tv_overlays {

// ---- BriselOverlaySource ----

QCoro::Task<kjson::Object> BriselOverlaySource::feed(QString screen, QString lang,
                                                     TvOverlayQuery extra)
{
    kjson::Object query;
    query["screen"] = kjson::jstr(screen);
    query["tv_lang"] = kjson::jstr(lang);
    query["clock_lang"] = kjson::jstr(KSession::instance().lang());
    // Written last, so an extra entry named like one of the three above replaces it.
    for (const auto &[name, value] : std::as_const(extra))
        query[name.toStdString()] = kjson::jstr(value);
    const QString url = area::tv_overlays::endpoints::kTvOverlays.url();
    kjson::Object answer = co_await KApi::instance().get(url, std::move(query));
    co_return answer;
}

KMediaHeaders BriselOverlaySource::headers() const
{
    KMediaHeaders out;
    const std::optional<QString> &token = KSession::instance().token();
    if (token && !token->isEmpty())
        out.append({QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *token});
    out.append({QStringLiteral("X-Brisel-Lang"), KSession::instance().lang()});
    return out;
}

// A full URL passes unchanged. Otherwise one leading "/system" and all leading slashes go before
// the base URL is put in front, so "/system/img/a.png" and "img/a.png" both end as base +
// "/img/a.png".
QString BriselOverlaySource::absolute(const QString &pathOrUrl) const
{
    if (pathOrUrl.startsWith(QLatin1String("http")))
        return pathOrUrl;
    QString rest = pathOrUrl;
    if (rest.startsWith(QLatin1String("/system/")))
        rest.remove(0, int(qstrlen("/system")));
    while (rest.startsWith(u'/'))
        rest.remove(0, 1);
    return KConfig::baseUrl() + u'/' + rest;
}

QString BriselOverlaySource::punchAudio(const QString &screen, const QString &lang,
                                        const QString &phrase) const
{
    using overlay_host::percent;
    QUrl url(area::tv_overlays::endpoints::kTvOverlays.url());
    // The values are already percent-encoded, so strict parsing takes the query as it stands, and
    // the fully encoded string below keeps the escapes.
    url.setQuery(QStringLiteral("screen=") + percent(screen) + QStringLiteral("&audio=") +
                     percent(phrase) + QStringLiteral("&tv_lang=") + percent(lang),
                 QUrl::StrictMode);
    // Outside the core workspace the server needs the workspace key on this call too.
    return KConfig::withTenant(url.toString(QUrl::FullyEncoded));
}

// ---- FileAudio ----

FileAudio::FileAudio(QObject *parent)
    : QObject(parent), m_playerId(QStringLiteral("tv-overlay-") +
                                  QString::number(QDateTime::currentMSecsSinceEpoch() * 1000) +
                                  u'-' + QString::number(overlay_host::nextPlayer()))
{
}

FileAudio::~FileAudio()
{
    dispose();
}

QCoro::Task<bool> FileAudio::play(QString url, std::chrono::milliseconds limit,
                                  KMediaHeaders headers)
{
    // Each play takes a new number and stop() advances it too, so after the download a differing
    // number means this request was overtaken and must not start its sound.
    const quint64 token = ++m_playToken;
    KHttpRequest request;
    request.url = QUrl(url);
    // The session's headers go only to the workspace's own https origin.
    if (KConfig::isCredentialOrigin(request.url)) {
        for (const auto &[name, value] : std::as_const(headers))
            request.headers.append({name.toUtf8(), value.toUtf8()});
    }
    request.connectTimeout = kConnectTimeout;
    request.receiveTimeout = kReceiveTimeout;
    request.maxBodyBytes = kMaxBytes;
    // The object may be deleted while the request waits; the guard is tested before the member
    // token is read.
    QPointer<FileAudio> guard(this);
    const KHttpResponse response = co_await KHttpTransport::instance().send(request);
    if (!guard || token != m_playToken)
        co_return false;
    if (!response.ok() || response.status != 200 || response.body.isEmpty()) {
        qCDebug(lcTvOverlay) << "sound not played, status" << response.status;
        co_return false;
    }
    // Only the content type picks the suffix: "audio/ogg; codecs=opus" gives .ogg, anything else
    // .mp3. The number in the name keeps the sounds of one player apart.
    const bool ogg = response.header("content-type").toLower().contains("ogg");
    const QString name = QStringLiteral("tv-overlay-voice-") + m_playerId + u'-' +
                         QString::number(token) +
                         (ogg ? QStringLiteral(".ogg") : QStringLiteral(".mp3"));
    const bool played = co_await playBytes(response.body, name, limit);
    co_return played;
}

// Plays from memory and waits on one completion that several events can end: true only when the
// media reaches its end, false on invalid media, an error, the time limit, a stop or the loss of
// the buffer.
QCoro::Task<bool> FileAudio::playBytes(QByteArray bytes, QString name,
                                       std::chrono::milliseconds limit)
{
    // Ends the wait of the sound before with false and gives up its buffer before the new one is
    // set.
    stopPlayer();
    if (!m_player) {
        m_player = new KMediaPlayer({.audio = true, .volume = 1.0F}, this);
    }
    auto *buffer = new QBuffer(m_player);
    // QBuffer ignores setData once it is open, so the order of these two calls matters.
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    m_buffer = buffer;
    KCompletion<bool> done;
    m_playing = done;
    // The handlers and the limit timer hang on this sound's buffer rather than on the reused
    // player, so they go away with the sound they belong to.
    QObject *context = buffer;
    connect(m_player, &KMediaPlayer::mediaStatusChanged, context, [done](KMediaStatus status) {
        if (status == KMediaStatus::EndOfMedia)
            done.complete(true);
        else if (status == KMediaStatus::Invalid)
            done.complete(false);
    });
    connect(m_player, &KMediaPlayer::errorOccurred, context,
            [done](const QString &) { done.complete(false); });
    // Without this, deleting the player, and the buffer with it, could leave the coroutine waiting
    // for good.
    connect(context, &QObject::destroyed, [done] { done.complete(false); });
    KTimers::singleShot(limit, context, [done] { done.complete(false); });
    m_player->setSourceDevice(buffer, QUrl(name));
    m_player->play();
    QPointer<FileAudio> guard(this);
    const bool ok = co_await done;
    // By now a newer sound may have stored its own completion here; that one is not done yet and
    // must stay.
    if (guard && m_playing && m_playing->isDone())
        m_playing.reset();
    co_return ok;
}

// Leaves the play token alone, because playBytes() calls this in the middle of a valid play. The
// buffer is deleted later from the event loop, not under a player that may still be using it.
void FileAudio::stopPlayer()
{
    if (m_playing) {
        m_playing->complete(false);
        m_playing.reset();
    }
    if (m_player)
        m_player->stop();
    if (m_buffer)
        m_buffer->deleteLater();
}

void FileAudio::stop()
{
    // Cancels a play that is still downloading; stopPlayer() alone reaches only a sound already
    // handed to the player.
    ++m_playToken;
    stopPlayer();
}

void FileAudio::dispose()
{
    stop();
    if (m_player) {
        // Detaches the player from the buffer before either is deleted.
        m_player->setSource(QUrl());
        m_player->deleteLater();
        m_player = nullptr;
    }
}

} // namespace area::tv_overlays

// ---- DadiTvOverlays ----

DadiTvOverlays::DadiTvOverlays(QString screenKey, QWidget *child, QWidget *parent)
    : QWidget(parent), m_key(std::move(screenKey)), m_child(child)
{
    setObjectName(QStringLiteral("tv-overlays"));
    if (child) {
        child->setParent(this);
        setFocusProxy(child);
    }
    m_controller = new TvOverlayController(
        std::make_shared<area::tv_overlays::BriselOverlaySource>(),
        [] { return std::make_unique<area::tv_overlays::FileAudio>(); }, this);
    m_layer = new TvOverlayLayer(m_controller, this);
    m_layer->setObjectName(QStringLiteral("tv-overlay-layer"));
    m_layer->raise();
    m_lifecycle = new KAppLifecycle(this);
    // Before the first show there is nothing to pause or resume. An empty key pauses the
    // controller, and serve() starts the screen afresh.
    connect(m_lifecycle, &KAppLifecycle::activeChanged, this, [this](bool active) {
        if (!m_shown)
            return;
        if (active)
            serve();
        else
            m_controller->setScreen(std::nullopt, tvLang());
    });
    connect(&KSession::instance(), &KSession::langChanged, this, [this] {
        // Serving while the app is inactive would wake a paused feed; the new language is picked
        // up on reactivation instead.
        if (m_shown && m_lifecycle->isActive())
            serve();
    });
}

DadiTvOverlays::~DadiTvOverlays()
{
    qApp->removeEventFilter(this);
    // Another page may have published its own path already, so only this page's path is cleared.
    if (DadiTvScreenPath::hasInstance() && DadiTvScreenPath::instance().value() == path())
        DadiTvScreenPath::instance().set(std::nullopt);
    m_controller->dispose();
}

QString DadiTvOverlays::tvLang()
{
    const QString lang = KSession::hasInstance() ? KSession::instance().lang() : QString();
    const bool tv = lang == u"pt" || lang == u"jp" || lang == u"en" || lang == u"tl";
    // Any other language, or having no session, falls back to English: "fr" gives "en".
    return tv ? lang : QStringLiteral("en");
}

QString DadiTvOverlays::path() const
{
    return u'/' + m_key + QStringLiteral(".php");
}

void DadiTvOverlays::serve()
{
    m_controller->setScreen(m_key, tvLang());
}

void DadiTvOverlays::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events can repeat, but m_shown stays set after the first, so the filter is installed
    // once. Hiding withdraws the path and leaves the feed running.
    if (!m_shown)
        qApp->installEventFilter(this);
    m_shown = true;
    if (DadiTvScreenPath::hasInstance())
        DadiTvScreenPath::instance().set(path());
    if (m_lifecycle->isActive())
        serve();
}

void DadiTvOverlays::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (DadiTvScreenPath::hasInstance() && DadiTvScreenPath::instance().value() == path())
        DadiTvScreenPath::instance().set(std::nullopt);
}

void DadiTvOverlays::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(rect());
    m_layer->setGeometry(rect());
    m_layer->raise();
}

bool DadiTvOverlays::isPreviewKey(const QEvent *event) const
{
    // The cast relies on the caller having let through only ShortcutOverride and KeyPress, which
    // are both key events.
    const auto *key = static_cast<const QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (!mods.testFlag(Qt::ControlModifier) || !mods.testFlag(Qt::ShiftModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_P:
    case Qt::Key_M:
    case Qt::Key_O:
    case Qt::Key_D:
        return true;
    default:
        return false;
    }
}

bool DadiTvOverlays::preview(int key)
{
    switch (key) {
    case Qt::Key_P:
        return m_controller->previewPunch();
    case Qt::Key_M:
        return m_controller->previewMaterial();
    case Qt::Key_O:
        return m_controller->previewProcess();
    case Qt::Key_D:
        return m_controller->previewClock();
    default:
        return false;
    }
}

// Qt offers one key event to this filter again for each widget it travels through, so the event's
// address is remembered and the preview runs once. For Ctrl+Shift+P with a punch queued, the
// override runs the preview and stores (P, true); the press then finds that pair and is consumed
// without a second preview.
bool DadiTvOverlays::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyRelease) {
        // The addresses are only compared, never followed; a later event may reuse one, so the
        // memory is cleared between key strokes.
        m_pressSeen = nullptr;
        return false;
    }
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Only while this page is the one shown in its window.
    if (!widget || widget->window() != window() || !isVisible() || !isPreviewKey(event))
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (type == QEvent::ShortcutOverride) {
        // Accepting the override keeps a window shortcut of the same keys from firing; the
        // press that follows is then consumed too.
        if (event != m_overrideSeen) {
            m_overrideSeen = event;
            m_overrideResult = preview(key);
            m_pendingPress = std::make_pair(key, m_overrideResult);
        }
        if (m_overrideResult)
            event->accept();
        return m_overrideResult;
    }
    if (event != m_pressSeen) {
        m_pressSeen = event;
        m_overrideSeen = nullptr;
        // A press with no matching override before it runs the preview itself.
        if (m_pendingPress && m_pendingPress->first == key)
            m_pressResult = m_pendingPress->second;
        else
            m_pressResult = preview(key);
        m_pendingPress.reset();
    }
    return m_pressResult;
}
