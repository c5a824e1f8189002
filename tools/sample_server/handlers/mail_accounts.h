#pragma once

#include "local_http_server.h"

#include <QString>
#include <QStringList>

#include <memory>

class KSampleServer;

/// Answers the linked mailboxes, the free account and the hosted plan of the sample mail
/// service (`path` below "/api/mobile/v1/") for the mailbox user `email`: GET `accounts`,
/// POST `accounts/switch`, `accounts/add`, `accounts/remove`, GET `free/me`, GET `saas/me`.
/// False when the path is none of them.
bool kMailAccountsAnswer(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                         const QString &email, const QString &token, const QString &path);
/// POST `free/discover`, which needs no token. False for any other request.
bool kMailDiscoverAnswer(const std::shared_ptr<KLocalHttpExchange> &exchange, const QString &path);
/// The addresses linked to `email`'s sign-in, the own one first.
[[nodiscard]] QStringList kMailAccountsOf(KSampleServer &server, const QString &email);
/// Whether `address` is a mailbox linked through "accounts/add" (it gets a small inbox).
[[nodiscard]] bool kMailIsLinkedBox(KSampleServer &server, const QString &address);
