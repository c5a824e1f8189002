#pragma once

#include "local_http_server.h"

#include <QString>

#include <memory>

class KSampleServer;

/// Answers what the mail reader asks of the sample mail service beyond the mailbox (`path`
/// below "/api/mobile/v1/"): POST "share" and POST "ai". False when the path is neither.
bool kMailReaderAnswer(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                       const QString &path);
