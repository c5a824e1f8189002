#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

class KSampleServer;

/// The AI office's answer to `call` in the office language `lang` for the workspace at `host`
/// (`rev`: the revision asked of "mapa" and "arte"); shared by office_v3.php and
/// ai_screens_page.php?screen=office.
[[nodiscard]] QJsonObject kSampleOfficeDocument(const KSampleServer &server, const QString &host,
                                                const QString &call, const QString &lang,
                                                const QString &rev);

/// The office's answers that keep state per company (`server.state()`): "push" (the user's
/// push preferences), "talk" (an agent's thread, with the turns that posts start) and "chat"
/// (a task's notes with their receipts); none for any other call. `query` holds the request's
/// query items ("thread", "key", "receipt").
[[nodiscard]] std::optional<QJsonObject> kSampleOfficeLive(KSampleServer &server,
                                                           const QString &host, const QString &call,
                                                           const QString &lang,
                                                           const QHash<QString, QString> &query);
