#pragma once

#include "local_http_server.h"

#include <QString>

#include <memory>

class KSampleServer;

/// Answers the staff-profile operations of the sample mail service (`path` below
/// "/api/mobile/v1/", "free/profile…") for the mailbox user `email`. False when the path is none
/// of them.
bool kMailProfileAnswer(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                        const QString &email, const QString &path);
