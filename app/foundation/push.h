#pragma once

#include "core/json.h"

#include <QString>

#include <QCoro/QCoroTask>

/// The push wiring: the user's push switch, the removal of a registered push token, and the
/// routing of a push message to the screen it is about (a visitor at the door, a chat, a
/// notification, the AI office). This platform has no push service: `enable` never succeeds, no
/// token is ever obtained, and the routing runs only when handed a message. Storage keys:
/// "brisel_push_enabled", "brisel_push_asked", "brisel_push_token". Stateless apart from those
/// keys; UI thread. Nothing throws.
class KPush final {
public:
    KPush() = delete;

    /// The stored switch (off when absent).
    static QCoro::Task<bool> enabled();
    /// Notes that the user was asked; answers whether push could be switched on (never here).
    static QCoro::Task<bool> enable();
    /// Switches push off, notes that the user was asked and removes the token.
    static QCoro::Task<void> disable();
    /// Tells the server to forget the stored token (failures ignored) and removes it locally.
    /// Sign-out awaits it first.
    static QCoro::Task<void> unregister();

    /// Opens what a push message is about (its data map of text values).
    static QCoro::Task<void> routeData(kjson::Object data);
    /// A tapped local notification's payload: JSON of a data map; anything else is ignored.
    static QCoro::Task<void> routePayload(QString payload);
    /// A message that arrived while the program is in front: a doorbell message checks its
    /// visit at once.
    static QCoro::Task<void> onForeground(kjson::Object data);

    /// The "id" of a notifications view link ("…/modules/notifications/view?id=42" → 42), 0
    /// for anything else.
    [[nodiscard]] static qint64 notificationIdFromUrl(const QString &url);
};

/// What a push message's data map says, read once: its kind (a doorbell visit by `type`
/// "doorbell" or `source` "reception_doorbell"; a chat by a `conversation_id`, `app` or `type`
/// "velchat", a `source` starting "chat_" or `type` "incoming_call"; all compared trimmed and
/// lower-cased), whether it shows silently ("silent" true or "1", "notify" or "show" "0"),
/// whether it is about the office ("office" "1"), its link and its visit. Value type.
struct KPushMessage {
    bool doorbell = false;
    bool chat = false;
    bool silent = false;
    bool office = false;
    QString url;
    QString visitId;

    [[nodiscard]] static KPushMessage fromJson(const kjson::Object &data);
};
