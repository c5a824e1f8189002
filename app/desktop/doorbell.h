#pragma once

#include "core/single_instance.h"

#include "core/json.h"
#include "core/timers.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KDoorbellModal;

/// One open visit at reception, as the doorbell endpoint lists it.
struct KDoorbellItem {
    qint64 visitId = 0;
    QDateTime expiresAt;
    QString title;        ///< "" = the default title
    QString announcement; ///< "" = the default headline
    QString reason;
    QString targetName;
    QString answerMode = QStringLiteral("screen"); ///< "call" or "screen"
    QString answerLabel;
    QString callUrl;
    bool canAnswer = false;
    bool isTest = false;
    QUrl bellUri;
    std::optional<QUrl> voiceUri;

    /// The visit objects of a list, in order; anything else and unusable visits are dropped.
    [[nodiscard]] static QList<KDoorbellItem> parseList(const kjson::Value *value,
                                                        const QUrl &base);
    /// A visit with both ids above 0 and an expiry in the future, else nothing.
    [[nodiscard]] static std::optional<KDoorbellItem> tryParse(const kjson::Object &map,
                                                               const QUrl &base);
    /// A sound of the workspace: the text resolved against `base`, on its origin, under
    /// "/assets/sounds/", without "..", user information or fragment; else nothing.
    [[nodiscard]] static std::optional<QUrl> audioUri(const QString &text, const QUrl &base);
    /// "/assets/sounds/reception-bell.wav" on the base URL.
    [[nodiscard]] static QUrl defaultBell(const QUrl &base);
};

/// The texts of the doorbell card and its messages: the built-in table of a language, with the
/// server's own texts laid over it key by key. Value type.
class KDoorbellStrings final {
public:
    /// The built-in texts of a language ("ja" reads as "jp"); English for a language without
    /// its own table.
    [[nodiscard]] static KDoorbellStrings fallback(const QString &lang);
    /// `fallback(lang)` with every non-blank text of the server's object in place.
    [[nodiscard]] static KDoorbellStrings from(const kjson::Value *value, const QString &lang);
    /// The text of a key: the current one, else the English built-in, else the key.
    [[nodiscard]] QString t(const QString &key) const;

private:
    QHash<QString, QString> m_map;
};

/// The reception doorbell. While a shell runs it, it asks the server for open visits (1.5 s
/// after the start and each time the application becomes active again), shows the first one
/// the user has not dismissed as a card over every screen, rings the workspace's bell and plays
/// its announcement, shows the reception camera's photo once there is one, and lets the user
/// answer: tell the server they are on the way, or open the reception's call page in the
/// browser, signed in by a one-time ticket. While a card shows it checks the visit again every
/// poll period and closes when the visit ends, expires or is answered by someone else.
///
/// Process-wide, owned by the composition root; UI thread. Every continuation checks that its visit
/// is still the one shown (and the list check that no stop or start came between), so late answers
/// are dropped quietly. Nothing throws to callers.
class KDoorbell final : public QObject, public KSingleInstance<KDoorbell> {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFirstCheck{1'500};
    static constexpr int kDefaultPollSeconds = 4;
    static constexpr int kMaxDismissed = 64;
    static constexpr qsizetype kMaxPhotoChars = 1'500'000;
    static constexpr int kMessageMs = 3'000;

    /// Plays one clip owned by `owner` (which ends it when destroyed): true when it started
    /// within 6 s and finished within 8 s.
    using ClipPlayer = std::function<QCoro::Task<bool>(QObject *owner, QByteArray bytes)>;

    KDoorbell();
    ~KDoorbell() override;

    void start();
    void stop();
    [[nodiscard]] bool started() const { return m_started; }

    /// Asks for the open visits and shows one: `visitId` picks that visit; `fromTap` (a tapped
    /// notification) also shows a dismissed visit and reports an ended one or a failed check.
    QCoro::Task<void> check(qint64 visitId = 0, bool fromTap = false);
    /// A tapped doorbell notification: `check` of its "visit_id", as a tap.
    QCoro::Task<void> openFromPush(kjson::Object data);
    /// Answers the shown visit (only that one, when it may be answered, one answer at a time).
    QCoro::Task<void> answer(KDoorbellItem item);
    /// Closes the card; a user's dismissal keeps the visit from coming back by itself.
    void close(bool userDismissed = false);

    /// "<workspace base URL>/api/mobile/brisel/v1/doorbell.php".
    [[nodiscard]] static QString endpoint();
    /// The JPEG of a "data:image/jpeg;base64," URI of at most 1,500,000 characters.
    [[nodiscard]] static std::optional<QByteArray> decodePhoto(const kjson::Value *value);

    /// The application's life cycle (the program connects it; tests call it): a return to
    /// `Qt::ApplicationActive` checks again while started.
    void setApplicationState(Qt::ApplicationState state);

    // State for the card and for tests.
    [[nodiscard]] const std::optional<KDoorbellItem> &shown() const { return m_shown; }
    [[nodiscard]] const std::optional<QByteArray> &photo() const { return m_photo; }
    [[nodiscard]] bool answering() const { return m_answering; }
    [[nodiscard]] int pollSeconds() const { return m_pollSeconds; }
    [[nodiscard]] const QList<qint64> &dismissed() const { return m_dismissed; }
    [[nodiscard]] const KDoorbellStrings &strings() const { return m_strings; }
    [[nodiscard]] KDoorbellModal *card() const;

    /// Replaces the clip player (tests: no audio device); an empty function restores the
    /// program's own.
    static void setClipPlayer(ClipPlayer player);
    /// Replaces the system alert sound that stands in for a failed bell (tests).
    static void setAlertSound(std::function<void()> alert);

Q_SIGNALS:
    void photoChanged();
    void answeringChanged(bool answering);
    /// A card opened or closed.
    void shownChanged();

private:
    QCoro::Task<std::optional<QList<KDoorbellItem>>> fetch();
    void show(const KDoorbellItem &item);
    QCoro::Task<void> runCard(quint64 serial, QPointer<KDoorbellModal> modal);
    void schedulePoll(quint64 serial);
    KTimer *freshTimer(QPointer<KTimer> &slot);
    QCoro::Task<void> poll(quint64 serial);
    QCoro::Task<void> loadPhoto(quint64 serial, qint64 visitId);
    QCoro::Task<void> announce(quint64 serial, KDoorbellItem item);
    QCoro::Task<bool> playClip(QUrl uri, QPointer<QObject> owner);
    QCoro::Task<bool> fetchAndPlay(QUrl uri, QPointer<QObject> owner);
    QCoro::Task<void> openCall(QString page);
    void toast(const QString &text);
    void setAnswering(bool on);
    [[nodiscard]] bool isShown(quint64 serial) const { return m_shown && m_cardId == serial; }

    std::optional<QByteArray> m_photo;
    bool m_answering = false;
    QList<qint64> m_dismissed; // oldest first
    KDoorbellStrings m_strings;
    int m_pollSeconds = kDefaultPollSeconds;
    bool m_started = false;
    /// Not a load: the doorbell's start-stop run; a poll timer of an earlier run does nothing.
    quint64 m_generation = 0;
    std::optional<KDoorbellItem> m_shown;
    quint64 m_cardId = 0; ///< identity of the shown card, new for every `show`
    QPointer<KDoorbellModal> m_card;
    QPointer<KTimer> m_pollTimer;
    QPointer<KTimer> m_expiryTimer;
    QPointer<QObject> m_audio;
    QMetaObject::Connection m_lifecycle;
};
