/*
 * Asks the server for waiting visits shortly after start, when the program becomes active and on a
 * push, and shows one at a time as a card with a bell, an optional spoken announcement and a
 * photo. `check` fetches the list and picks a visit, `show` puts up the card and starts its
 * expiry, polling, sounds and photo loading, and `close` ends them. These run as detached
 * coroutines sharing the object's state, so after a suspension they test that the doorbell still
 * exists and that their card serial is still the shown one. `close` raises the serial, which makes
 * older work give up; `start` and `stop` raise a generation that does the same for checks.
 */
#include "desktop/doorbell.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/host_rules.h"
#include "core/http_transport.h"
#include "core/lang.h"
#include "core/multipart_form.h"
#include "core/session.h"
#include "core/timers.h"
#include "core/timing_scale.h"
#include "desktop/doorbell_modal.h"
#include "l10n/text_tables.h"
#include "nav/browser_ticket.h"
#include "nav/nav.h"
#include "ui/kit/links.h"
#include "ui/modules/media_player.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/sleep_for.h"
#include "ui/runtime/snack_bar.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrlQuery>

#include <QCoro/QCoroTimer>

#include "ui/runtime/completion.h"

Q_LOGGING_CATEGORY(lcDoorbell, "brisel.doorbell")

namespace {

const QStringList &builtInKeys()
{
    static const QStringList keys = {
        QStringLiteral("title"),    QStringLiteral("visitor"),  QStringLiteral("answer"),
        QStringLiteral("close"),    QStringLiteral("attended"), QStringLiteral("handled"),
        QStringLiteral("expired"),  QStringLiteral("call"),     QStringLiteral("photo"),
        QStringLiteral("no_photo"), QStringLiteral("error")};
    return keys;
}

// A key without a text in this language is left out instead of stored empty, which is what lets
// `t` go on to English.
QHash<QString, QString> builtInTable(const QString &code)
{
    QHash<QString, QString> map;
    const KTextTables &tables = KTextTables::shared();
    for (const QString &key : builtInKeys()) {
        if (const std::optional<QString> text =
                tables.handText(code, QStringLiteral("doorbell_") + key))
            map.insert(key, *text);
    }
    return map;
}

// Built on first use and then kept, as every lookup that misses its own language ends here.
const QHash<QString, QString> &englishTable()
{
    static const QHash<QString, QString> table = builtInTable(QStringLiteral("en"));
    return table;
}

// Reduces an exception to a fixed word, so the log line carries the kind of failure and none of
// its message.
QString failureName(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const KApiError &) {
        return QStringLiteral("KApiError");
    } catch (const std::exception &) {
        return QStringLiteral("exception");
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

// The system alert sound, unless a test put its own.
std::function<void()> &alertSound()
{
    static std::function<void()> alert;
    return alert;
}

// Empty until `setClipPlayer` fills it; `fetchAndPlay` uses `playWithMedia` while it is empty.
// Shared by the whole process.
KDoorbell::ClipPlayer &clipPlayer()
{
    static KDoorbell::ClipPlayer player;
    return player;
}

// Plays bytes through the media module: playback must start within 6 s and end within 8 s.
QCoro::Task<bool> playWithMedia(QObject *owner, QByteArray bytes)
{
    // The player belongs to `owner` and the buffer to the player, so deleting `owner` ends the
    // playback and frees both.
    auto *player = new KMediaPlayer({.audio = true, .volume = 1.0F}, owner);
    auto *buffer = new QBuffer(player);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    // Whichever comes first of the end of the clip, an error, a time limit or the player's
    // destruction resumes the coroutine. The handlers hold copies, so they don't depend on this
    // function's locals.
    KCompletion<bool> done;
    auto started = std::make_shared<bool>(false);
    QObject::connect(player, &KMediaPlayer::playbackStateChanged, player,
                     [started](KPlaybackState state) {
                         if (state == KPlaybackState::Playing)
                             *started = true;
                     });
    QObject::connect(player, &KMediaPlayer::mediaStatusChanged, player,
                     [done](KMediaStatus status) {
                         if (status == KMediaStatus::EndOfMedia)
                             done.complete(true);
                         else if (status == KMediaStatus::Invalid)
                             done.complete(false);
                     });
    QObject::connect(player, &KMediaPlayer::errorOccurred, player,
                     [done](const QString &) { done.complete(false); });
    // Needed when `owner` is deleted during playback: the two timers below have the player as
    // context and vanish with it, so without this signal the wait would not end.
    QObject::connect(player, &QObject::destroyed, [done] { done.complete(false); });
    QTimer::singleShot(6'000, player, [done, started] {
        if (!*started)
            done.complete(false);
    });
    // Counted from the same moment as the 6 s limit, not from the start of playback. A 5 s clip
    // that starts after 2 s ends at 7 s and gives true; a 7 s clip with the same start is cut off
    // at 8 s and gives false.
    QTimer::singleShot(8'000, player, [done] { done.complete(false); });
    player->setSourceDevice(buffer, QUrl(QStringLiteral("clip.wav")));
    player->play();
    QPointer<KMediaPlayer> guard(player);
    const bool ok = co_await done;
    // The player may be what ended the wait by being destroyed, so it is touched only through the
    // guard.
    if (guard) {
        guard->stop();
        guard->deleteLater();
    }
    co_return ok;
}

} // namespace

// ---- KDoorbellItem ----

QUrl KDoorbellItem::defaultBell(const QUrl &base)
{
    // The leading slash replaces the whole path of `base`; only its scheme, host and port are
    // kept.
    return base.resolved(QUrl(QStringLiteral("/assets/sounds/reception-bell.wav")));
}

// Accepts a relative or absolute address only when it ends up on the origin of `base` and under
// the sounds folder. Empty, malformed or foreign text gives none, which callers treat as "no such
// sound" and not as an error.
std::optional<QUrl> KDoorbellItem::audioUri(const QString &text, const QUrl &base)
{
    if (text.isEmpty())
        return std::nullopt;
    const QUrl given(text, QUrl::StrictMode);
    if (!given.isValid() || !given.userInfo().isEmpty() || given.hasFragment())
        return std::nullopt;
    const QUrl resolved = base.resolved(given);
    if (!KHostRules::sameOrigin(resolved, base))
        return std::nullopt;
    // Both forms are searched for "..": resolving folds such segments away, so
    // "/assets/sounds/../sounds/a.wav" looks ordinary afterwards and is caught only in the text as
    // given.
    const QString path = resolved.path();
    if (!path.startsWith(QLatin1String("/assets/sounds/")) || path.contains(QLatin1String("..")) ||
        given.path().contains(QLatin1String("..")))
        return std::nullopt;
    return resolved;
}

// Gives none unless both ids are positive and the expiry lies in the future. An expired visit
// therefore drops out of the parsed list even while the server still sends it, and `check` and
// `poll` then treat it as gone.
std::optional<KDoorbellItem> KDoorbellItem::tryParse(const kjson::Object &map, const QUrl &base)
{
    if (kjson::integer(kjson::at(map, "alert_id")) <= 0)
        return std::nullopt;
    KDoorbellItem item;
    item.visitId = kjson::integer(kjson::at(map, "visit_id"));
    if (item.visitId <= 0)
        return std::nullopt;
    const QString expires = kjson::trimmed(kjson::at(map, "expires_at"));
    item.expiresAt = QDateTime::fromString(expires, Qt::ISODateWithMs);
    // Second reading for a text the first did not accept. If both fail, the date stays invalid and
    // the entry is dropped, since a card needs an expiry for its timer.
    if (!item.expiresAt.isValid())
        item.expiresAt = QDateTime::fromString(expires, Qt::ISODate);
    if (!item.expiresAt.isValid() || item.expiresAt <= QDateTime::currentDateTime())
        return std::nullopt;
    item.title = kjson::trimmed(kjson::at(map, "title"));
    item.announcement = kjson::trimmed(kjson::at(map, "announcement"));
    item.reason = kjson::trimmed(kjson::at(map, "reason"));
    item.targetName = kjson::trimmed(kjson::at(map, "target_name"));
    // Any value other than "call", a missing one included, becomes "screen", so later code meets
    // just these two.
    item.answerMode = kjson::trimmed(kjson::at(map, "answer_mode")) == QLatin1String("call")
                          ? QStringLiteral("call")
                          : QStringLiteral("screen");
    item.answerLabel = kjson::trimmed(kjson::at(map, "answer_label"));
    item.callUrl = kjson::trimmed(kjson::at(map, "call_url"));
    item.canAnswer = kjson::isTrue(kjson::at(map, "can_answer"));
    item.isTest = kjson::isTrue(kjson::at(map, "is_test"));
    // A missing or refused bell address falls back to the default bell, so an item always has one;
    // a refused voice address stays empty and `announce` then skips the speech.
    item.bellUri =
        audioUri(kjson::trimmed(kjson::at(map, "bell_url")), base).value_or(defaultBell(base));
    item.voiceUri = audioUri(kjson::trimmed(kjson::at(map, "voice_url")), base);
    return item;
}

// Elements that are no objects or don't parse are skipped one by one, and the rest keep the
// server's order, which `check` relies on when it takes the first visit. A value that is no array
// gives an empty list.
QList<KDoorbellItem> KDoorbellItem::parseList(const kjson::Value *value, const QUrl &base)
{
    QList<KDoorbellItem> items;
    const kjson::Array *list = kjson::arr(value);
    if (!list)
        return items;
    for (const kjson::Value &element : *list) {
        if (const kjson::Object *map = kjson::obj(&element)) {
            if (std::optional<KDoorbellItem> item = tryParse(*map, base))
                items.append(std::move(*item));
        }
    }
    return items;
}

// ---- KDoorbellStrings ----

KDoorbellStrings KDoorbellStrings::fallback(const QString &lang)
{
    QString code = KLang::ownCode(lang);
    static const QStringList own = {QStringLiteral("pt"), QStringLiteral("jp"),
                                    QStringLiteral("en"), QStringLiteral("tl")};
    // A language outside these four gets the English table.
    if (!own.contains(code))
        code = QStringLiteral("en");
    KDoorbellStrings strings;
    strings.m_map = builtInTable(code);
    return strings;
}

// Lays the server's texts over the built-in ones. Blank overrides are ignored, so they can't wipe
// a built-in label; keys unknown here are kept and can be read with `t`.
KDoorbellStrings KDoorbellStrings::from(const kjson::Value *value, const QString &lang)
{
    KDoorbellStrings strings = fallback(lang);
    if (const kjson::Object *overrides = kjson::obj(value)) {
        for (const auto &entry : *overrides) {
            const QString text = kjson::trimmed(&entry.value());
            if (!text.isEmpty())
                strings.m_map.insert(kjson::qstr(entry.key()), text);
        }
    }
    return strings;
}

// Looks in the chosen language, then in English, and at last returns the key itself, so a missing
// text shows up as its key instead of an empty label.
QString KDoorbellStrings::t(const QString &key) const
{
    if (const auto it = m_map.constFind(key); it != m_map.cend())
        return *it;
    return englishTable().value(key, key);
}

// ---- KDoorbell ----

KDoorbell::KDoorbell() : m_strings(KDoorbellStrings::fallback(QStringLiteral("pt"))) {}

// Returns a stopped single-shot timer without connections; the caller connects and starts it. The
// old timer is disconnected as well as stopped, because `deleteLater` leaves it alive until the
// event loop runs.
KTimer *KDoorbell::freshTimer(QPointer<KTimer> &slot)
{
    // Made anew for each use, so the timer runs on the clock of the moment (a test's manual
    // clock outlives no card).
    if (slot) {
        slot->stop();
        slot->disconnect(this);
        slot->deleteLater();
    }
    slot = KTimers::make(this);
    slot->setSingleShot(true);
    return slot;
}

// `stop` returns early when the doorbell was never started, yet `openFromPush` can show a card
// without a start; the separate `close` covers that card.
KDoorbell::~KDoorbell()
{
    stop();
    close();
}

void KDoorbell::setClipPlayer(ClipPlayer player)
{
    clipPlayer() = std::move(player);
}

void KDoorbell::setAlertSound(std::function<void()> alert)
{
    alertSound() = std::move(alert);
}

QString KDoorbell::endpoint()
{
    return KConfig::baseUrl() + QStringLiteral("/api/mobile/brisel/v1/doorbell.php");
}

// Accepts only a JPEG data address in strict base64. The size limit counts the prefix too and is
// applied before decoding, so an oversized text is never decoded. None also stands for "no photo
// yet", which makes `loadPhoto` try again.
std::optional<QByteArray> KDoorbell::decodePhoto(const kjson::Value *value)
{
    static const QLatin1String kPrefix("data:image/jpeg;base64,");
    const QString text = value && value->is_string() ? kjson::qstr(value->as_string()) : QString();
    if (!text.startsWith(kPrefix) || text.size() > kMaxPhotoChars)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(text.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

void KDoorbell::start()
{
    if (m_started)
        return;
    m_started = true;
    // Ties the delayed first check to this start. With start (1), stop (2) and start (3) in quick
    // succession, the first timer still holds 1 and does nothing; only the one holding 3 checks.
    const quint64 generation = ++m_generation;
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_lifecycle = connect(app, &QGuiApplication::applicationStateChanged, this,
                              &KDoorbell::setApplicationState);
    }
    KTimers::singleShot(std::chrono::milliseconds(KTimingScale::ms(kFirstCheck)), this,
                        [this, generation] {
                            if (m_started && m_generation == generation)
                                kDetach(check(), QStringLiteral("checking the doorbell"));
                        });
}

void KDoorbell::stop()
{
    if (!m_started)
        return;
    m_started = false;
    // Makes a check that is still waiting for its answer end without showing a card.
    ++m_generation;
    disconnect(m_lifecycle);
    close();
    // Dismissals last for one run: after the next `start`, a visit that is still listed can ring
    // again.
    m_dismissed.clear();
}

void KDoorbell::setApplicationState(Qt::ApplicationState state)
{
    if (m_started && state == Qt::ApplicationActive)
        kDetach(check(), QStringLiteral("checking the doorbell"));
}

// None means the request failed or the doorbell is gone; an empty list is a real answer and closes
// the shown card. Callers must keep the two apart. A successful fetch also renews the texts and
// the polling interval.
QCoro::Task<std::optional<QList<KDoorbellItem>>> KDoorbell::fetch()
{
    try {
        kjson::Object query;
        query["action"] = "list";
        const QString url = endpoint();
        const QUrl base(KConfig::baseUrl());
        QPointer<KDoorbell> self(this);
        const kjson::Object answer = co_await KApi::instance().get(url, query);
        // The object can be destroyed during the request, so no member is used before this test.
        if (!self)
            co_return std::nullopt;
        const QString lang = KSession::hasInstance() ? KSession::instance().lang() : QString();
        m_strings = KDoorbellStrings::from(kjson::at(answer, "strings"), lang);
        const qint64 seconds = kjson::integer(kjson::at(answer, "poll_seconds"));
        // An interval outside 2 to 30 is replaced by the default and not moved to the nearest
        // limit: 30 is kept, 31 gives `kDefaultPollSeconds`.
        m_pollSeconds = (seconds < 2 || seconds > 30) ? kDefaultPollSeconds : int(seconds);
        co_return KDoorbellItem::parseList(kjson::at(answer, "items"), base);
    } catch (...) {
        qCInfo(lcDoorbell).noquote()
            << "[doorbell] list failed:" << failureName(std::current_exception());
    }
    co_return std::nullopt;
}

// Does nothing without a signed-in session. `fromTap` marks a request by the user: it reports
// failures with a message and may reopen a dismissed visit, while automatic checks stay silent.
QCoro::Task<void> KDoorbell::check(qint64 visitId, bool fromTap)
{
    if (!KSession::hasInstance() || KSession::instance().bearer().isEmpty())
        co_return;
    const quint64 generation = m_generation;
    QPointer<KDoorbell> self(this);
    const std::optional<QList<KDoorbellItem>> items = co_await fetch();
    if (!self)
        co_return;
    if (!items) {
        if (fromTap)
            toast(m_strings.t(QStringLiteral("error")));
        co_return;
    }
    // The doorbell was stopped or restarted during the request, so this answer no longer counts.
    if (generation != m_generation)
        co_return;
    if (m_shown) {
        const qint64 shownId = m_shown->visitId;
        // The visit has left the list, so its card goes. This is no dismissal by the user, and the
        // visit may ring again if it returns.
        if (std::none_of(items->cbegin(), items->cend(),
                         [shownId](const KDoorbellItem &i) { return i.visitId == shownId; }))
            close();
    }
    std::optional<KDoorbellItem> chosen;
    if (visitId >= 1) {
        for (const KDoorbellItem &item : *items) {
            if (item.visitId == visitId)
                chosen = item; // the last one with that id
        }
        // A tapped visit that is no longer listed is reported as expired; no other visit opens in
        // its place.
        if (!chosen && fromTap) {
            toast(m_strings.t(QStringLiteral("expired")));
            co_return;
        }
    }
    // Without a match the first undismissed visit is taken, even when another is on screen: with 7
    // shown and the list 5, 7, visit 5 replaces it unless it was dismissed.
    if (!chosen) {
        for (const KDoorbellItem &item : *items) {
            if (!m_dismissed.contains(item.visitId)) {
                chosen = item;
                break;
            }
        }
    }
    if (!chosen)
        co_return;
    // Reached when an automatic check names a visit the user has already dismissed.
    if (!fromTap && m_dismissed.contains(chosen->visitId))
        co_return;
    // A visit already on screen is left alone; showing it anew would ring the bell again and
    // reload the photo.
    if (!m_shown || m_shown->visitId != chosen->visitId)
        show(*chosen);
}

// Counts as a tap. A `visit_id` below 1 names no visit, so the first undismissed one opens.
QCoro::Task<void> KDoorbell::openFromPush(kjson::Object data)
{
    const qint64 visitId = kjson::integer(kjson::at(data, "visit_id"));
    co_await check(visitId, true);
}

void KDoorbell::show(const KDoorbellItem &item)
{
    // The former card goes without being marked as dismissed.
    close();
    KNavigator *navigator = KNav::instance().rootNavigator();
    KOverlayHost *host = navigator ? KOverlayHost::of(navigator) : nullptr;
    if (!host)
        return;
    m_shown = item;
    // A new serial for each card; the work started below carries it. `m_shown`, `m_cardId` and
    // `m_card` are all set before `runCard` starts, because it compares against them once the
    // dialog ends.
    const quint64 serial = ++m_cardId;
    auto *modal = new KDoorbellModal(item, this);
    m_card = modal;
    kDetach(runCard(serial, modal), QStringLiteral("showing the doorbell card"));
    emit shownChanged();

    // An expiry that passed since parsing gives 0 and closes the card on the next turn of the
    // event loop. The upper limit keeps the value within an `int`, about 24.8 days in
    // milliseconds.
    const qint64 untilExpiry =
        std::max<qint64>(0, QDateTime::currentDateTime().msecsTo(item.expiresAt));
    KTimer *expiry = freshTimer(m_expiryTimer);
    connect(expiry, &KTimer::timeout, this, [this, serial] {
        if (isShown(serial))
            close();
    });
    expiry->start(
        std::chrono::milliseconds(std::min<qint64>(untilExpiry, std::numeric_limits<int>::max())));

    schedulePoll(serial);
    kDetach(announce(serial, item), QStringLiteral("ringing the doorbell"));
    kDetach(loadPhoto(serial, item.visitId), QStringLiteral("loading the reception photo"));
}

// Opens the dialog and waits until it is gone, then tells the user's dismissal from a removal by
// `close`.
QCoro::Task<void> KDoorbell::runCard(quint64 serial, QPointer<KDoorbellModal> modal)
{
    KNavigator *navigator = KNav::instance().rootNavigator();
    KOverlayHost *host = navigator ? KOverlayHost::of(navigator) : nullptr;
    if (!host || !modal)
        co_return;
    KOverlayOptions options;
    options.objectName = QStringLiteral("doorbell-modal");
    options.maxWidth = KDoorbellModal::kMaxWidth;
    options.scrimOpacity = 0.85;
    // A click beside the card leaves it open; going back still closes it.
    options.barrierDismissible = false;
    options.backDismissible = true;
    QCoro::Task<std::optional<QVariant>> open = host->showDialog(modal, options);
    QPointer<KDoorbell> self(this);
    co_await std::move(open);
    if (!self)
        co_return;
    // The card went away (Esc, its close button, the window): a dismissal when it was still
    // the shown card; `close` clears `m_card` first, so its own removal never counts.
    if (isShown(serial) && m_card == modal) {
        // Cleared first, so that `close` does not try to close a dialog that has already ended.
        m_card = nullptr;
        close(true);
    }
}

// Arms one poll only. `poll` calls it again after its answer, so a slow request delays the next
// poll instead of overlapping it, and a new interval from the server takes effect at once.
void KDoorbell::schedulePoll(quint64 serial)
{
    KTimer *pollTimer = freshTimer(m_pollTimer);
    connect(pollTimer, &KTimer::timeout, this,
            [this, serial] { kDetach(poll(serial), QStringLiteral("checking the shown visit")); });
    pollTimer->start(
        std::chrono::milliseconds(KTimingScale::ms(std::chrono::seconds(m_pollSeconds))));
}

QCoro::Task<void> KDoorbell::poll(quint64 serial)
{
    if (!isShown(serial))
        co_return;
    QPointer<KDoorbell> self(this);
    const std::optional<QList<KDoorbellItem>> items = co_await fetch();
    if (!self || !isShown(serial))
        co_return;
    const qint64 visitId = m_shown->visitId;
    // Only a received list can close the card. After a failed fetch it stays, and the next poll is
    // armed as usual.
    if (items && std::none_of(items->cbegin(), items->cend(),
                              [visitId](const KDoorbellItem &i) { return i.visitId == visitId; })) {
        close();
        co_return;
    }
    schedulePoll(serial);
}

// Tries up to ten times with a pause of one second (scaled by `KTimingScale`), since the photo may
// arrive later than the visit. It ends early when the card changes or a photo decodes.
QCoro::Task<void> KDoorbell::loadPhoto(quint64 serial, qint64 visitId)
{
    QPointer<KDoorbell> self(this);
    for (int attempt = 0; attempt < 10 && isShown(serial); ++attempt) {
        bool retry = true;
        try {
            kjson::Object query;
            query["action"] = "photo";
            query["visit_id"] = visitId;
            const QString url = endpoint();
            const kjson::Object answer = co_await KApi::instance().get(url, query);
            if (!self || !isShown(serial))
                co_return;
            if (std::optional<QByteArray> bytes = decodePhoto(kjson::at(answer, "photo"))) {
                m_photo = std::move(bytes);
                emit photoChanged();
                co_return;
            }
        } catch (const KApiError &error) {
            const int status = error.status();
            // These three statuses are final; others, such as 500, are tried again, as is an
            // answer without a usable photo.
            retry = status != 403 && status != 404 && status != 410;
        } catch (...) {
        }
        // The pause stands after the handlers because C++ does not allow `co_await` inside a
        // `catch` block.
        if (!self || !retry || !isShown(serial))
            co_return;
        // The pause ends early when the doorbell goes, so that this loop ends with it.
        QCoro::Task<void> pause =
            kSleepFor(this, std::chrono::milliseconds(KTimingScale::ms(std::chrono::seconds(1))));
        co_await std::move(pause);
        if (!self)
            co_return;
    }
}

// Turns every exception into false. Otherwise a failed download would leave `announce` before it
// reached the replacement alert.
QCoro::Task<bool> KDoorbell::playClip(QUrl uri, QPointer<QObject> owner)
{
    try {
        const bool played = co_await fetchAndPlay(std::move(uri), owner);
        co_return played;
    } catch (...) {
        co_return false; // sounds never fail visibly
    }
}

QCoro::Task<bool> KDoorbell::fetchAndPlay(QUrl uri, QPointer<QObject> owner)
{
    KHttpRequest request;
    request.url = uri;
    request.connectTimeout = std::chrono::seconds(6);
    request.receiveTimeout = std::chrono::seconds(8);
    // At most 8 MiB (8,388,608 bytes) for one sound.
    request.maxBodyBytes = 8 * 1024 * 1024;
    const KHttpResponse response = co_await KHttpTransport::instance().send(request);
    // `owner` is null when the card closed during the download; the clip is then dropped instead
    // of played late.
    if (!owner || !response.ok() || response.status != 200 || response.body.isEmpty())
        co_return false;
    ClipPlayer player = clipPlayer() ? clipPlayer() : ClipPlayer(playWithMedia);
    QCoro::Task<bool> playing = player(owner, response.body);
    const bool played = co_await std::move(playing);
    co_return played;
}

QCoro::Task<void> KDoorbell::announce(quint64 serial, KDoorbellItem item)
{
    delete m_audio;
    // Parent of everything this card plays; `close` deletes it to silence the card at once.
    auto *audio = new QObject(this);
    m_audio = audio;
    QPointer<QObject> owner(audio);
    QPointer<KDoorbell> self(this);
    const bool bell = co_await playClip(item.bellUri, owner);
    // Must come before the look at `bell`: closing the card also makes the clip return false, and
    // the alert would then sound for a card that is gone.
    if (!self || !isShown(serial) || !owner)
        co_return;
    if (!bell) {
        qCInfo(lcDoorbell) << "[doorbell] a campainha não tocou; alerta do sistema no lugar";
        if (alertSound())
            alertSound()();
        else
            QApplication::beep();
    }
    // Starts only after the bell has ended or failed, so the two don't sound together.
    if (item.voiceUri) {
        const QUrl voice = *item.voiceUri;
        co_await playClip(voice, owner); // a failing announcement stays silent
    }
}

// Works only for the visit on screen, if it may be answered and no answer is under way. The item
// is taken by value because `close` empties `m_shown` while it is still needed.
QCoro::Task<void> KDoorbell::answer(KDoorbellItem item)
{
    if (!m_shown || m_shown->visitId != item.visitId || !m_shown->canAnswer || m_answering)
        co_return;
    const quint64 serial = m_cardId;
    QPointer<KDoorbell> self(this);
    setAnswering(true);
    try {
        kjson::Object body;
        body["action"] = "answer";
        body["visit_id"] = item.visitId;
        const QString url = endpoint();
        const kjson::Object reply = co_await KApi::instance().post(url, body);
        if (!self || !isShown(serial))
            co_return;
        // The server's reply decides between call and screen, not the item's own `answerMode`. Its
        // address comes first and the item's `call_url` serves when it is empty.
        if (kjson::trimmed(kjson::at(reply, "mode")) == QLatin1String("call")) {
            QString page = kjson::trimmed(kjson::at(reply, "call_url"));
            if (page.isEmpty())
                page = item.callUrl;
            close(true);
            co_await openCall(page);
            co_return;
        }
        // Recorded as a dismissal, so a list that still holds the visit does not make an automatic
        // check ring for it again.
        close(true);
        toast(m_strings.t(QStringLiteral("attended")));
        co_return;
    } catch (const KApiError &error) {
        if (!self || !isShown(serial))
            co_return;
        // Both codes mean that nothing is left to answer, so the card goes. Any other error falls
        // through to the end, where the card stays and can be answered again.
        if (error.code() == QLatin1String("already_handled") ||
            error.code() == QLatin1String("expired")) {
            const bool expired = error.code() == QLatin1String("expired");
            close(true);
            toast(m_strings.t(expired ? QStringLiteral("expired") : QStringLiteral("handled")));
            co_return;
        }
    } catch (...) {
    }
    if (!self)
        co_return;
    // Only for its own card: if another has come up meanwhile, the flag belongs to that one.
    if (isShown(serial))
        setAnswering(false);
    toast(m_strings.t(QStringLiteral("error")));
}

QCoro::Task<void> KDoorbell::openCall(QString page)
{
    const QUrl base(KConfig::baseUrl());
    // A relative page is resolved against the workspace address, so both forms pass the same test.
    const QUrl target = base.resolved(QUrl(page.trimmed()));
    if (!kIsHttpsOn(target, base)) {
        qCInfo(lcDoorbell) << "[doorbell] página de chamada fora do workspace; nada aberto";
        co_return;
    }
    QCoro::Task<bool> opening = kOpenBrowserSignedIn(target, base);
    if (co_await std::move(opening))
        co_return;
    // Second way, when the signed-in opening reports failure: the same page without the ticket.
    kOpenWeb(target.toString());
}

// The one place where a card ends, also callable with none shown. `userDismissed` decides whether
// the visit is remembered as dismissed. The shown item and the card are taken out first, so code
// that runs during the removal or on the signals already finds no card.
void KDoorbell::close(bool userDismissed)
{
    const std::optional<KDoorbellItem> was = std::exchange(m_shown, std::nullopt);
    QPointer<KDoorbellModal> card = std::exchange(m_card, nullptr);
    // Outdates the serial held by running sounds, photo loading, polls and answers.
    ++m_cardId;
    if (m_pollTimer)
        m_pollTimer->stop();
    if (m_expiryTimer)
        m_expiryTimer->stop();
    if (m_audio)
        delete m_audio; // stops and releases the sounds
    m_audio = nullptr;
    const bool hadPhoto = m_photo.has_value();
    m_photo.reset();
    setAnswering(false);
    if (was && userDismissed) {
        if (!m_dismissed.contains(was->visitId))
            m_dismissed.append(was->visitId);
        // Drops the oldest ids beyond the limit; such a visit can ring again if it is still
        // listed.
        while (m_dismissed.size() > kMaxDismissed)
            m_dismissed.removeFirst();
    }
    if (card)
        KOverlayHost::close(card, std::nullopt);
    // The signals come last, when all state is settled, and only for what was really there.
    if (hadPhoto)
        emit photoChanged();
    if (was)
        emit shownChanged();
}

// Signals only on a change, so `close` can call it each time without waking listeners.
void KDoorbell::setAnswering(bool on)
{
    if (m_answering == on)
        return;
    m_answering = on;
    emit answeringChanged(on);
}

void KDoorbell::toast(const QString &text)
{
    KNavigator *navigator = KNav::instance().rootNavigator();
    if (text.isEmpty() || !navigator)
        return;
    // Removes the message on screen, so the new one replaces it.
    KSnackBar::hide(navigator);
    KSnackBar::show(navigator, text, KSnackTone::Neutral, kMessageMs);
}

// Null while no card is shown.
KDoorbellModal *KDoorbell::card() const
{
    return m_card;
}
