#pragma once

#include "local_http_server.h"

#include <QJsonObject>
#include <QString>

#include <memory>

class KSampleServer;

/// The free account of the sample mail service: the address that answers as one.
inline const QString kMailFreeAddress = QStringLiteral("livre@velmar.test");

/// The signed-in user's own account on the sample mail service (`path` below "/api/mobile/v1/")
/// for the mailbox user `email` working in `active`: GET `auth/devices`, POST
/// `auth/devices/<id>/revoke`, POST `account/delete`, and while the free account is active GET
/// `free/me`, POST `accounts/add` and `accounts/remove` over its outside mailboxes. False when
/// the path is none of them.
bool kMailMyAccountAnswer(KSampleServer &server,
                          const std::shared_ptr<KLocalHttpExchange> &exchange, const QString &email,
                          const QString &active, const QString &token, const QString &path);
/// `me` as the free account answers it while `active` is that account.
void kMailMyAccountPatchMe(QJsonObject &me, const QString &active);
