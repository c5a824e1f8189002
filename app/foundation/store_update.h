#pragma once

#include "core/json.h"
#include "core/single_instance.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

/// A store release the update endpoint offers: its version ("1.2.3") and build number.
/// Value type; any thread.
struct KStoreUpdate {
    QString version;
    qint64 build = 0;

    /// A release only when "ok" is the JSON true, "version" has three dot-separated numbers and
    /// "url" is an https link to one of the stores, the core host or the maker's domain; else
    /// nothing. Never throws.
    [[nodiscard]] static std::optional<KStoreUpdate> fromJson(const kjson::Value &json);
};

/// Asks the core host which store release is current. Its own request: no credentials, no
/// interface language. Owned by the composition root (`KServices`, `instance()`); UI thread.
class KAppUpdate final : public KSingleInstance<KAppUpdate> {
public:
    KAppUpdate() = default;

    /// GET "/api/public/app_update.php?app=brisel-android&dist=dmg" on the core host (15 s to
    /// connect, 20 s to receive). An empty answer gives nothing; a failed request or an answer
    /// that is not a JSON object throws std::runtime_error.
    QCoro::Task<std::optional<KStoreUpdate>> fetchStore();
};
