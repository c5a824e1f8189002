#pragma once

#include "core/single_instance.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <boost/json.hpp>

#include <optional>

/// The store of a user's notification preferences, implemented by each host. The document is
/// a JSON object ("title", "intro", "labels", "categories"); failures are thrown.
class VelmarPushBackend {
public:
    virtual ~VelmarPushBackend() = default;

    /// The preference document.
    virtual QCoro::Task<boost::json::object> prefs() = 0;
    /// Sends {key: {channel: flag}} with the language ("ja", "pt" or "en") and completes with
    /// the whole new document.
    virtual QCoro::Task<boost::json::object> savePrefs(boost::json::object changes,
                                                       QString lang) = 0;
};

/// A device's push authorisation.
enum class VelmarPushAuthorization { authorized, provisional, denied, notDetermined };

/// The push facade of the notification settings. This platform has no push service: the
/// status is always none and asking for permission does nothing. The notify area's service
/// (`instance()`), gone with the composition root; UI thread.
class VelmarPush final : public KSingleInstance<VelmarPush> {
public:
    VelmarPush() = default;

    /// The device's authorisation, or none when there is no push service.
    QCoro::Task<std::optional<VelmarPushAuthorization>> permissionStatus();
    /// Asks the user for push permission.
    QCoro::Task<void> requestPermission();
};
