#pragma once

// The parts of the route dispatcher that code built without widgets (the menu models) may use;
// nav.h holds the rest.

#include "core/json.h"

#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

/// What `KNav::open` is given besides the route: a record id (0 for none), a title some screens
/// show, a web link and the route arguments (server JSON, kept as sent).
struct KOpenParams {
    qint64 id = 0;
    QString label;
    QString webUrl;
    kjson::Object args;
};

/// `KNav::open` on the live dispatcher, for code built without widgets (the menu models), which
/// cannot include nav.h. UI thread.
QCoro::Task<QVariant> kNavOpen(QString route, KOpenParams params = {});

/// The chat product: recognises its entries and opens it, through its own URL scheme when the
/// system has a handler for it, else its web page in the browser. Both links go to the system
/// directly. Stateless; UI thread.
class KVelchat final {
public:
    KVelchat() = delete;
    /// Whether a module, menu item or link descriptor designates the chat product.
    [[nodiscard]] static bool isChatItem(const kjson::Object &item);
    /// Opens the chat product; true when something was opened. Never throws.
    static QCoro::Task<bool> open();
    /// Whether the system names a handler for links of `scheme` ("velchat" by default; asks
    /// xdg-mime, with a time-out).
    static QCoro::Task<bool> canOpenScheme(QString scheme = QStringLiteral("velchat"));
};
