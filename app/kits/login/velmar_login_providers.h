#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <boost/json/value.hpp>

#include <array>
#include <chrono>
#include <functional>

/// The sign-in providers the login screen can offer, in display order. The name of each value
/// is its key in the server's answer and in the login texts.
enum class VelmarLoginProvider { brisel, google, apple, facebook };

inline constexpr std::array kVelmarLoginProviders{
    VelmarLoginProvider::brisel, VelmarLoginProvider::google, VelmarLoginProvider::apple,
    VelmarLoginProvider::facebook};

/// "brisel", "google", "apple", "facebook".
[[nodiscard]] QString velmarProviderName(VelmarLoginProvider provider);
/// "VelmarLoginProvider.<name>".
[[nodiscard]] QString toString(VelmarLoginProvider provider);

/// Whether a provider can be used now, and whether it is announced as coming soon.
struct VelmarProviderState {
    bool enabled = false;
    bool soon = false;

    friend bool operator==(const VelmarProviderState &, const VelmarProviderState &) = default;
};

/// The sign-in provider catalogue that the server decides. `load` reads it from the core
/// host's public endpoint through the shared transport (no credentials), keeps a successful
/// answer for 300 s and answers the built-in defaults whenever the server cannot be asked.
/// Immutable value; `load` runs on the UI thread.
class VelmarLoginProviders final {
public:
    /// Monotonic time source of the cache (tests move it forward).
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    VelmarLoginProviders() = default;

    /// The catalogue of the server, from the cache while it is younger than 300 s. Never
    /// throws: every failure completes with `defaults()`, which is not cached.
    static QCoro::Task<VelmarLoginProviders> load();
    /// A catalogue from a decoded answer; `defaults()` when its `providers` is no object.
    [[nodiscard]] static VelmarLoginProviders fromJson(const boost::json::value &answer);
    /// The offline catalogue: the company account and Google (not on "ios") enabled, Apple
    /// and Facebook coming soon.
    [[nodiscard]] static VelmarLoginProviders
    defaults(const QString &platform = QStringLiteral("web"));

    /// A provider's state; a provider the catalogue does not name is neither enabled nor soon.
    [[nodiscard]] VelmarProviderState operator[](VelmarLoginProvider provider) const;
    void set(VelmarLoginProvider provider, VelmarProviderState state);

    friend bool operator==(const VelmarLoginProviders &, const VelmarLoginProviders &) = default;

    /// Replaces the cache's clock (nullptr: the steady clock) and empties the cache.
    static void setClockForTests(Clock clock);

private:
    std::array<VelmarProviderState, 4> m_states{};
};
