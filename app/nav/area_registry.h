#pragma once

#include "core/config.h"
#include "core/json.h"
#include "core/session.h"
#include "core/single_instance.h"
#include "nav/nav.h"
#include "nav/route_values.h"
#include "nav/screen_args.h"
#include "nav/screen_registry.h"
#include "nav/web_native_route.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

class QWidget;

/// A route as `KNav::open` hands it to the handler of its key: the key, the text after the
/// first ":" and the caller's parameters.
struct KRouteRequest {
    QString key;
    QString routeArg;
    KOpenParams params;

    /// The request in the form the value specs of route rows read.
    [[nodiscard]] KRouteInput input() const
    {
        return {params.id, params.label, params.webUrl, params.args, routeArg};
    }
};

/// What a plain route handler decides: a screen to push (with the key's work-habits page),
/// nothing to push (it did its work, e.g. switched tabs), or that it does not take this request
/// (the notifications screen opens, as for an unknown key).
struct KRouteScreen {
    QWidget *screen = nullptr;
    bool handled = true;

    [[nodiscard]] static KRouteScreen push(QWidget *screen) { return {screen, true}; }
    [[nodiscard]] static KRouteScreen done() { return {nullptr, true}; }
    [[nodiscard]] static KRouteScreen notTaken() { return {nullptr, false}; }
};

/// A row of a route table: the key opens `className` with the values its spec builds from the
/// request (see `kRouteValues`). `build`, when set, makes the page from the class name and
/// those values (the television rows wrap their screen in the overlay host).
struct KRouteRow {
    QString key;
    QString className;
    QString values;
    std::function<QWidget *(const QString &className, kjson::Object values)> build;
};

/// A route row as compiled-in table data (route_table.inc style).
struct KRouteRowData {
    const char *key;
    const char *className;
    const char *values;

    [[nodiscard]] KRouteRow row() const
    {
        return {QString::fromLatin1(key),
                QString::fromLatin1(className),
                QString::fromUtf8(values),
                {}};
    }
};

/// A web link as the web-link handlers see it: the link as given, its path without a leading
/// "/system", a ".php" ending or a trailing "/" ("" when the link is not a valid URL), and its
/// query.
struct KWebLink {
    QString link;
    QString path;
    QUrlQuery query;

    /// The percent-decoded value of a query key ("" when absent).
    [[nodiscard]] QString value(const char *key) const
    {
        return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    }
};

/// Where a web link opens natively: a screen (pushed with the "web" key's work-habits page), or
/// an opener of its own that gets the caller's parameters.
struct KWebTarget {
    QString className;
    kjson::Object values;
    std::function<QCoro::Task<QVariant>(KOpenParams params)> open;
};

/// A scanned code as the server identified it: its `type` ("ticket", "stock" …), the whole
/// answer, the code as scanned and the printed link it was read from, if any.
struct KQrScan {
    QString type;
    kjson::Object answer;
    QString code;
    std::optional<QUrl> link;
};

/// A row of the module catalogue: the module key opens `className` in its default view with the
/// values its spec builds from nothing (see `kRouteValues`), titled with the text `titleKey`
/// when that is not empty.
struct KModuleRow {
    QString key;
    QString className;
    QString values;
    QString titleKey;
};

/// How a QA run opens one of its route entries ("<key>[:<part>…]", see
/// `KAreaRegistry::addQaEntry`): a route key with its id and arguments (`KNav::open`), a screen
/// by class name with its values, or an action of the area's own that opens what the entry
/// shows (a check page, a sheet over a page it loads) without waiting for it and catches its
/// own failures. Value type.
struct KQaOpen {
    enum class Kind { Route, Screen, Action };
    Kind kind = Kind::Route;
    /// The route key (`Route`) or the screen class (`Screen`).
    QString key;
    qint64 id = 0;
    /// The route's arguments, or the screen's values.
    kjson::Object args;
    std::function<void()> action;

    [[nodiscard]] static KQaOpen route(QString key, qint64 id = 0, kjson::Object args = {})
    {
        return {Kind::Route, std::move(key), id, std::move(args), {}};
    }
    [[nodiscard]] static KQaOpen screen(QString className, kjson::Object values = {})
    {
        return {Kind::Screen, std::move(className), 0, std::move(values), {}};
    }
    [[nodiscard]] static KQaOpen run(std::function<void()> action)
    {
        return {Kind::Action, {}, 0, {}, std::move(action)};
    }
    /// A part of an entry as a number (0 when it is none).
    [[nodiscard]] static qint64 number(const QString &part)
    {
        bool ok = false;
        const qint64 value = part.toLongLong(&ok);
        return ok ? value : 0;
    }
};

/// What every area of the program adds to it, in one place: screen factories by class name,
/// route keys, module rows, the web links and scanned codes it opens natively, the work-habits
/// pages of its screens, how its QA route entries open, its steps of a sign-out, the hooks it fills
/// for layers below it and the services it owns (`provide`). Each area folder has one
/// `registerArea(KAreaRegistry &)` that adds its own; the composition root calls the list of them
/// (app/shell/areas.cpp) once its services exist. `KNav` and `KScreenRegistry` only look things up
/// here.
///
/// A route key or screen class is registered once: a second registration is refused and kept
/// in `conflicts()` (a test checks it stays empty). Owned by the composition root; UI thread.
class KAreaRegistry final : public KSingleInstance<KAreaRegistry> {
public:
    using Factory = KScreenRegistry::Factory;
    using PlacedFactory = KScreenRegistry::PlacedFactory;
    /// Opens a route; completes when the opened screen is closed, with its pop result.
    using RouteHandler = std::function<QCoro::Task<QVariant>(KRouteRequest request)>;
    /// The common handler: decides synchronously what to push.
    using ScreenRoute = std::function<KRouteScreen(const KRouteRequest &request)>;
    /// The native target of a web link, or none when the link is not this handler's.
    using WebHandler = std::function<std::optional<KWebTarget>(const KWebLink &link)>;
    /// Reads a QA route entry split at ":" (`parts[0]` is the key it was added under). Nothing
    /// when the entry has too few parts: it then goes to the dispatcher whole. Throws
    /// `std::runtime_error` with a code for an entry it refuses.
    using QaEntry = std::function<std::optional<KQaOpen>(const QStringList &parts)>;
    /// Opens a scanned code of one type the server identified (`KQrLinks`); completes with
    /// false when the answer names nothing it can open (the QR failure page shows then), else
    /// when the opened screen is closed.
    using QrTarget = std::function<QCoro::Task<bool>(KQrScan scan)>;
    /// A step of a sign-out (see `KSession::addSignOutStep`).
    struct SignOutStep {
        KSession::SignOutStage stage;
        KSession::SignOutStep run;
    };

    KAreaRegistry() = default;
    /// Destroys the areas' services first, newest first (`releaseServices`).
    ~KAreaRegistry();
    KAreaRegistry(const KAreaRegistry &) = delete;
    KAreaRegistry &operator=(const KAreaRegistry &) = delete;

    // Registration (from the areas' registerArea).
    void addScreen(const QString &className, Factory factory);
    /// A screen whose factory makes it inside the parent `KScreenRegistry::make` is given.
    void addPlacedScreen(const QString &className, PlacedFactory factory);
    void addRoute(const QString &key, RouteHandler handler);
    void addScreenRoute(const QString &key, ScreenRoute route);
    /// A table row; its value spec must parse strictly (`kRouteSpecError`), else the row is
    /// refused and kept in `conflicts()`.
    void addRouteRow(KRouteRow row);
    /// The plain row: `key` opens `className` with the values `values` builds (route-table
    /// spelling, see route_table.inc).
    void addRouteRow(const char *key, const char *className, const char *values = "")
    {
        addRouteRow(KRouteRowData{key, className, values}.row());
    }
    /// The screen of typed arguments `Args` (see nav/screen_args.h), made by `make` from the
    /// arguments its values read as: `make(Args)` returns the new screen.
    template <KScreenValues Args, class Make>
        requires std::is_invocable_r_v<QWidget *, const Make &, Args>
    void addScreen(Make make)
    {
        addScreen(QString::fromLatin1(Args::kScreen),
                  [make = std::move(make)](const kjson::Object &values, const KScreenActions &)
                      -> QWidget * { return make(Args::fromValues(values)); });
    }
    /// The same for a screen that also takes the callbacks its opener gives
    /// (`make(Args, actions)`).
    template <KScreenValues Args, class Make>
        requires std::is_invocable_r_v<QWidget *, const Make &, Args, const KScreenActions &>
    void addScreen(Make make)
    {
        addScreen(QString::fromLatin1(Args::kScreen),
                  [make = std::move(make)](const kjson::Object &values,
                                           const KScreenActions &actions) -> QWidget * {
                      return make(Args::fromValues(values), actions);
                  });
    }
    /// The row `key` opening `Args::kScreen`, its value spec derived from the arguments'
    /// fields (`kArgsSpec`); fields the row fixes take `preset`'s values.
    template <KScreenArgs Args>
    void addRoute(const char *key, const Args &preset = {})
    {
        addRouteRow(KRouteRow{
            QString::fromLatin1(key), QString::fromLatin1(Args::kScreen), kArgsSpec(preset), {}});
    }
    /// Web-link handlers are asked in the order they were added; the first target wins.
    void addWebLink(WebHandler handler);
    /// The route a page of the web application opens (see `kWebNativeRoute`); `path` is the
    /// page's path without "/system", ".php", "/index" or a trailing "/". One row per path.
    void addWebRoute(const QString &path, KWebRouteRow row);
    void addHabitPage(const QString &className, const QString &page);
    /// The work-habits page of the screens a route key opens (`KNav::pushRoute`), whatever
    /// their class. One page per key.
    void addRouteHabitPage(const QString &key, const QString &page);
    /// A class some route or page names that no area builds yet: it opens as a placeholder.
    void addPendingScreen(const QString &className);
    /// A module of the catalogue (`KModules`); its value spec must parse strictly. One row per
    /// module key.
    void addModuleRow(KModuleRow row);
    void addModuleRow(const char *key, const char *className, const char *values = "",
                      const char *titleKey = "")
    {
        addModuleRow({QString::fromLatin1(key), QString::fromLatin1(className),
                      QString::fromUtf8(values), QString::fromLatin1(titleKey)});
    }
    /// How the QA entries "<key>" and "<key>:…" open. One reader per key.
    void addQaEntry(const QString &key, QaEntry entry);
    /// What a scanned code the server identified as `type` opens. One target per type.
    void addQrTarget(const QString &type, QrTarget target);
    /// The area's own server endpoints (declared in its model part), so that the catalogue
    /// lists them beside the shared ones. A name the catalogue already holds is refused.
    void addEndpoints(std::initializer_list<KConfig::Endpoint> rows);
    /// A step the area adds to every sign-out (the composition root hands them to `KSession`).
    void addSignOutStep(KSession::SignOutStage stage, KSession::SignOutStep step);
    /// Work that must end before the program quits (mail waiting to go out): the composition
    /// root runs every step before it stops the requests in flight, and waits for them at most
    /// `KAreaRegistry::kQuitWait`.
    using QuitStep = std::function<QCoro::Task<void>()>;
    static constexpr std::chrono::milliseconds kQuitWait{10'000};
    void addQuitStep(QuitStep step) { m_quitSteps.append(std::move(step)); }

    /// Makes the live instance of one of the area's process-wide services (`T` derives from
    /// `KSingleInstance<T>`); it lives until the root goes, and the areas' services go before
    /// the root's own, newest first.
    template <class T, class... Args>
    T &provide(Args &&...args)
    {
        auto owner = std::make_shared<typename KSingleInstance<T>::Owner>();
        T &made = owner->make(std::forward<Args>(args)...);
        m_services.push_back(std::move(owner));
        return made;
    }
    /// Destroys the services the areas provided, newest first (the composition root calls it
    /// before it destroys its own services).
    void releaseServices();

    /// Fills the hook `Hook` (a type with a `using Fn = std::function<…>`), through which a
    /// layer below the area, or a peer that may not include it, reaches it. One filler per
    /// hook.
    template <class Hook>
    void fill(typename Hook::Fn fn)
    {
        const std::type_index type(typeid(Hook));
        if (m_hooks.count(type)) {
            m_conflicts.append(QStringLiteral("hook filled twice: ") +
                               QString::fromLatin1(typeid(Hook).name()));
            return;
        }
        m_hooks.emplace(type, std::move(fn));
    }
    /// The filler of hook `Hook`, or null while no area filled it.
    template <class Hook>
    [[nodiscard]] const typename Hook::Fn *hook() const
    {
        const auto it = m_hooks.find(std::type_index(typeid(Hook)));
        return it == m_hooks.end() ? nullptr : std::any_cast<typename Hook::Fn>(&it->second);
    }

    // Lookups (from the dispatcher and the screen registry).
    [[nodiscard]] const PlacedFactory *factory(const QString &className) const;
    [[nodiscard]] bool isPending(const QString &className) const;
    [[nodiscard]] const RouteHandler *route(const QString &key) const;
    [[nodiscard]] std::optional<KWebTarget> webTarget(const QString &link) const;
    [[nodiscard]] const KWebRouteRow *webRoute(const QString &path) const;
    [[nodiscard]] std::optional<QString> habitPage(const QString &className) const;
    [[nodiscard]] std::optional<QString> routeHabitPage(const QString &key) const;
    [[nodiscard]] const KModuleRow *moduleRow(const QString &key) const;
    [[nodiscard]] const QrTarget *qrTarget(const QString &type) const;
    /// How a QA entry opens, when an area reads its key; throws what the reader throws.
    [[nodiscard]] std::optional<KQaOpen> qaOpen(const QString &entry) const;

    // What tests and checks read.
    [[nodiscard]] QStringList routeKeys() const { return m_routes.keys(); }
    [[nodiscard]] const QList<KRouteRow> &rows() const { return m_rows; }
    [[nodiscard]] QStringList screenClasses() const { return m_factories.keys(); }
    [[nodiscard]] QStringList pendingScreens() const { return m_pending.values(); }
    [[nodiscard]] QStringList webRoutePaths() const { return m_webRoutes.keys(); }
    [[nodiscard]] const QList<KModuleRow> &moduleRows() const { return m_modules; }
    [[nodiscard]] QStringList qaKeys() const { return m_qaEntries.keys(); }
    [[nodiscard]] QStringList qrTypes() const { return m_qrTargets.keys(); }
    [[nodiscard]] const QList<SignOutStep> &signOutSteps() const { return m_signOutSteps; }
    [[nodiscard]] const QList<KConfig::Endpoint> &endpoints() const { return m_endpoints; }
    [[nodiscard]] const QList<QuitStep> &quitSteps() const { return m_quitSteps; }
    /// One line per refused registration (a key or class registered twice, a malformed row).
    [[nodiscard]] const QStringList &conflicts() const { return m_conflicts; }

    /// Lets every screen `make` go to `recorder` first (tests, QA runs).
    void setRecorder(KScreenRegistry::Recorder recorder) { m_recorder = std::move(recorder); }
    [[nodiscard]] const KScreenRegistry::Recorder &recorder() const { return m_recorder; }

private:
    bool claimRoute(const QString &key);

    QHash<QString, PlacedFactory> m_factories;
    QSet<QString> m_pending;
    QHash<QString, RouteHandler> m_routes;
    QList<KRouteRow> m_rows;
    QList<WebHandler> m_webLinks;
    QHash<QString, KWebRouteRow> m_webRoutes;
    QHash<QString, QString> m_habitPages;
    QHash<QString, QString> m_routeHabitPages;
    QList<KModuleRow> m_modules;
    QHash<QString, QaEntry> m_qaEntries;
    QHash<QString, QrTarget> m_qrTargets;
    QList<SignOutStep> m_signOutSteps;
    QList<KConfig::Endpoint> m_endpoints;
    QList<QuitStep> m_quitSteps;
    std::unordered_map<std::type_index, std::any> m_hooks;
    std::vector<std::shared_ptr<void>> m_services;
    QStringList m_conflicts;
    KScreenRegistry::Recorder m_recorder;
};
