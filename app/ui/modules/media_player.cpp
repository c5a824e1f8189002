/*
 * Plays media through a port obtained from the media module and turns the port's callbacks into Qt
 * signals. When the module cannot be had, the port stays null for the object's life: loading and
 * playing then report a failure, while the other calls do nothing or return resting values.
 */
#include "ui/modules/media_player.h"

#include "ui/modules/module_loader.h"

#include <QTimer>

KMediaPlayer::KMediaPlayer(Options options, QObject *parent) : QObject(parent)
{
    KMediaModule *media = kmodules::get<KMediaModule>(QStringLiteral("media"));
    if (!media)
        return;
    KMediaPlayerPort::Events events;
    events.status = [this](KMediaStatus status) { Q_EMIT mediaStatusChanged(status); };
    events.state = [this](KPlaybackState state) { Q_EMIT playbackStateChanged(state); };
    events.error = [this](const QString &words) { Q_EMIT errorOccurred(words); };
    events.progress = [this] { Q_EMIT progressed(); };
    if (options.video)
        events.picture = [this](const KVideoPicture &picture) {
            Q_EMIT videoFrameChanged(picture);
        };
    // `m_port` is set only when `player` returns, so a callback made during that call would still
    // find `object()` null.
    m_port = media->player(this, options.audio, options.volume, std::move(events));
}

// The port goes first: it stops and lets go of the module's player, whose reports it silences.
KMediaPlayer::~KMediaPlayer() = default;

QObject *KMediaPlayer::object() const
{
    return m_port ? m_port->object() : nullptr;
}

// Reports once per object, however often loading or playing is tried. The zero timer delays the
// signals until the event loop runs, so a caller may connect after calling `setSource`; the error
// comes before the invalid status.
void KMediaPlayer::reportMissing()
{
    if (m_reported)
        return;
    m_reported = true;
    QTimer::singleShot(0, this, [this] {
        Q_EMIT errorOccurred(QStringLiteral("the media module is not installed"));
        Q_EMIT mediaStatusChanged(KMediaStatus::Invalid);
    });
}

void KMediaPlayer::setSource(const QUrl &url)
{
    // An empty URL asks for nothing to be loaded, so without the module it is no failure.
    if (m_port)
        m_port->setSource(url);
    else if (!url.isEmpty())
        reportMissing();
}

void KMediaPlayer::setSourceDevice(QIODevice *device, const QUrl &name)
{
    if (m_port)
        m_port->setSourceDevice(device, name);
    else
        reportMissing();
}

void KMediaPlayer::play()
{
    if (m_port)
        m_port->play();
    else
        reportMissing();
}

void KMediaPlayer::pause()
{
    // Nothing can be playing without a port, so there is no failure to report.
    if (m_port)
        m_port->pause();
}

void KMediaPlayer::stop()
{
    if (m_port)
        m_port->stop();
}

void KMediaPlayer::setPosition(qint64 ms)
{
    if (m_port)
        m_port->setPosition(ms);
}

qint64 KMediaPlayer::position() const
{
    return m_port ? m_port->position() : 0;
}

qint64 KMediaPlayer::duration() const
{
    return m_port ? m_port->duration() : 0;
}

KPlaybackState KMediaPlayer::playbackState() const
{
    return m_port ? m_port->state() : KPlaybackState::Stopped;
}

void KMediaPlayer::setLoops(int loops)
{
    if (m_port)
        m_port->setLoops(loops);
}

QSize KMediaPlayer::videoSize() const
{
    return m_port ? m_port->videoSize() : QSize();
}
