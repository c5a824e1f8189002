#pragma once

#include "local_http_server.h"

#include <QJsonObject>

#include <QString>

#include <memory>

class KSampleServer;

/// Answers the mailbox operations of the sample mail service (`path` below "/api/mobile/v1/")
/// for the signed-in mailbox user `email`, whose active mailbox the service remembers per
/// token (`token`). False when the path is none of them.
bool kMailboxAnswer(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                    const QString &email, const QString &token, const QString &path);
/// Puts what the mailbox `account` saved (name, initials, whether it has a photo) into its
/// `me` answer; nothing for a mailbox not opened yet.
void kMailboxPatchMe(KSampleServer &server, const QString &account, QJsonObject &me);
/// The mailbox the token works in now ("accounts/switch" changes it), else `email`.
[[nodiscard]] QString kMailboxActive(KSampleServer &server, const QString &token,
                                     const QString &email);
/// A background job of "ai" or "chat" (`kind`) whose poll at "<kind>/job/<id>" is pending
/// twice and then answers `result`; the first answer ({"jobId"}).
[[nodiscard]] QJsonObject kMailStartJob(KSampleServer &server, const QString &kind,
                                        const QJsonObject &result);
