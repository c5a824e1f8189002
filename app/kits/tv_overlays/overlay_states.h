#pragma once

#include "core/json.h"
#include "core/media_cache.h"
#include "kits/tv_overlays/model/clock_config.h"
#include "kits/tv_overlays/model/overlay_feed.h"
#include "kits/tv_overlays/model/overlay_rules.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

/// The extra query of one overlay feed request, in order (name, value).
using TvOverlayQuery = QList<std::pair<QString, QString>>;

/// What the overlay controller needs of its host: the overlay feed and the URLs of its files.
/// Implemented by the host application; UI thread. `feed` throws on failure (any exception);
/// the other operations never fail.
class TvOverlaySource {
public:
    virtual ~TvOverlaySource() = default;
    /// The decoded feed answer for a screen key and TV language with `extra` query entries.
    [[nodiscard]] virtual QCoro::Task<kjson::Object> feed(QString screen, QString lang,
                                                          TvOverlayQuery extra) = 0;
    /// The request headers of sound downloads.
    [[nodiscard]] virtual KMediaHeaders headers() const = 0;
    /// A path of an answer (photo, sound, stream path) or a URL, as an absolute URL.
    [[nodiscard]] virtual QString absolute(const QString &pathOrUrl) const = 0;
    /// The URL of a punch voice.
    [[nodiscard]] virtual QString punchAudio(const QString &screen, const QString &lang,
                                             const QString &phrase) const = 0;
};

/// A sound player of the overlay (punch voices, the process sound), made by the host's factory.
/// UI thread.
class TvOverlayAudio {
public:
    virtual ~TvOverlayAudio() = default;
    /// Downloads and plays one sound: true when it played to its end within `limit`, false
    /// otherwise (never throws). A `stop` meanwhile makes it give false.
    [[nodiscard]] virtual QCoro::Task<bool> play(QString url, std::chrono::milliseconds limit,
                                                 KMediaHeaders headers) = 0;
    /// Cuts a running sound off.
    virtual void stop() = 0;
    /// Stops and releases the player; it is not used afterwards.
    virtual void dispose() = 0;
};
using TvOverlayAudioFactory = std::function<std::unique_ptr<TvOverlayAudio>()>;

/// One event of the feed as the controller keeps it: read once when its answer arrives, shared
/// and never changed, so that a card or badge knows its event by the pointer.
using VudPunchEvent = std::shared_ptr<const TvOverlayPunch>;
using VudMaterialEvent = std::shared_ptr<const TvOverlayMaterial>;
using VudProcessEvent = std::shared_ptr<const TvOverlayProcess>;

/// The punch card on show. Immutable once published.
struct VudPunchState {
    VudPunchEvent event;
    /// The punch texts at the time of showing.
    TvOverlayPunchCopy copy;
    /// The longest time the card stays.
    std::chrono::milliseconds duration{0};
    /// The event's photo as an absolute URL, or empty.
    QString photoUrl;
};

/// A punch badge on show; `leaving` during its last 260 ms. Immutable once published.
struct VudPunchBadgeState {
    VudPunchEvent event;
    TvOverlayPunchCopy copy;
    QString photoUrl;
    bool leaving = false;
};

/// A process badge on show; same shape as the punch badge.
struct VudProcessBadgeState {
    VudProcessEvent event;
    TvOverlayProcessCopy copy;
    QString photoUrl;
    bool leaving = false;
};

/// The material card on show: the event with its photos made absolute, the material texts and
/// the recent movements. Immutable once published.
struct VudMaterialState {
    VudMaterialEvent event;
    TvOverlayMaterialCopy copy;
    QList<TvOverlayMaterial> recent;
    std::chrono::milliseconds duration{9000};
};

/// A help call's record as the call card reads it: free-form maps (the call card names the
/// members it shows), since no feed block brings one.
using VudEvent = std::shared_ptr<const kjson::Object>;

/// A help call for the call card. Nothing in the kit makes one; the slot is only emptied.
/// `headers` go with the photos only to the workspace's own https origin.
struct VudCallState {
    VudEvent event;
    kjson::Object copy;
    QString caption;
    double progress = 0;
    int queued = 0;
    KMediaHeaders headers;
    bool leaving = false;
};

/// The clock card's texts for one wall-clock moment. Immutable once published.
struct VudClockState {
    QString monthLabel;
    QString weekdayName;
    QString dateLabel;
    /// Hours and minutes, two digits each, joined by ":".
    QString time;
    int day = 1;
    /// 0 Sunday … 6 Saturday.
    int weekday = 0;
    bool leaving = false;

    /// The record of `wall` (read in UTC: the displayed zone's time) with the clock's texts.
    [[nodiscard]] static VudClockState at(const QDateTime &wall, const TvOverlayClockCopy &copy);
    /// This record with `leaving` set.
    [[nodiscard]] VudClockState leave() const;
};

using VudPunchNote = std::pair<QString, QString>; ///< (name, message)
using VudPunchBadges = QList<std::shared_ptr<const VudPunchBadgeState>>;
using VudProcessBadges = QList<std::shared_ptr<const VudProcessBadgeState>>;

/// The change signal of an overlay observable.
class VudObservableBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    /// The value was replaced by a different one.
    void changed();
};

/// One observable value of the overlay controller: the cards' layer reads `value()` and
/// listens to `changed`. Owned by the controller; UI thread.
template <class T>
class VudObservable final : public VudObservableBase {
public:
    using VudObservableBase::VudObservableBase;

    [[nodiscard]] const T &value() const { return m_value; }
    /// Replaces the value; `changed` when it differs (records compare by identity).
    void set(T value)
    {
        if (value == m_value)
            return;
        m_value = std::move(value);
        Q_EMIT changed();
    }

private:
    T m_value{};
};

/// The overlay's wall clock in epoch milliseconds (the system's by default): the clock card and
/// the previews' times read it. Tests and pictures of a given moment set it.
namespace vud {
using WallClock = std::function<qint64()>;
/// Sets the kit's wall clock; an empty function restores the system clock.
void setWallClock(WallClock clock);
[[nodiscard]] qint64 wallMs();
} // namespace vud
