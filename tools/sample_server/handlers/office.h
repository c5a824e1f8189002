#pragma once

#include <QJsonObject>
#include <QString>

class KSampleServer;

/// The AI office's answer to `call` in the office language `lang` for the workspace at `host`
/// (`rev`: the revision asked of "mapa" and "arte"); shared by office_v3.php and
/// ai_screens_page.php?screen=office.
[[nodiscard]] QJsonObject kSampleOfficeDocument(const KSampleServer &server, const QString &host,
                                                const QString &call, const QString &lang,
                                                const QString &rev);
