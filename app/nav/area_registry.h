#pragma once

#include "core/json.h"
#include "core/single_instance.h"
#include "nav/nav.h"
#include "nav/route_values.h"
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

#include <functional>
#include <optional>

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
        return {QString::fromLatin1(key), QString::fromLatin1(className),
                QString::fromUtf8(values), {}};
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

/// What every area of the program adds to it, in one place: screen factories by class name,
/// route keys, the web links it opens natively and the work-habits pages of its screens. Each
/// area folder has one `registerArea(KAreaRegistry &)` that adds its own; the composition root
/// calls the list of them (app/shell/areas.cpp) once its services exist. `KNav` and
/// `KScreenRegistry` only look things up here.
///
/// A route key or screen class is registered once: a second registration is refused and kept
/// in `conflicts()` (a test checks it stays empty). Owned by the composition root; UI thread.
class KAreaRegistry final : public KSingleInstance<KAreaRegistry> {
public:
    using Factory = KScreenRegistry::Factory;
    /// Opens a route; completes when the opened screen is closed, with its pop result.
    using RouteHandler = std::function<QCoro::Task<QVariant>(KRouteRequest request)>;
    /// The common handler: decides synchronously what to push.
    using ScreenRoute = std::function<KRouteScreen(const KRouteRequest &request)>;
    /// The native target of a web link, or none when the link is not this handler's.
    using WebHandler = std::function<std::optional<KWebTarget>(const KWebLink &link)>;

    KAreaRegistry() = default;

    // Registration (from the areas' registerArea).
    void addScreen(const QString &className, Factory factory);
    void addRoute(const QString &key, RouteHandler handler);
    void addScreenRoute(const QString &key, ScreenRoute route);
    /// A table row; its value spec must parse strictly (`kRouteSpecError`), else the row is
    /// refused and kept in `conflicts()`.
    void addRouteRow(KRouteRow row);
    /// Web-link handlers are asked in the order they were added; the first target wins.
    void addWebLink(WebHandler handler);
    /// The route a page of the web application opens (see `kWebNativeRoute`); `path` is the
    /// page's path without "/system", ".php", "/index" or a trailing "/". One row per path.
    void addWebRoute(const QString &path, KWebRouteRow row);
    void addHabitPage(const QString &className, const QString &page);
    /// A class some route or page names that no area builds yet: it opens as a placeholder.
    void addPendingScreen(const QString &className);

    // Lookups (from the dispatcher and the screen registry).
    [[nodiscard]] const Factory *factory(const QString &className) const;
    [[nodiscard]] bool isPending(const QString &className) const;
    [[nodiscard]] const RouteHandler *route(const QString &key) const;
    [[nodiscard]] std::optional<KWebTarget> webTarget(const QString &link) const;
    [[nodiscard]] const KWebRouteRow *webRoute(const QString &path) const;
    [[nodiscard]] std::optional<QString> habitPage(const QString &className) const;

    // What tests and checks read.
    [[nodiscard]] QStringList routeKeys() const { return m_routes.keys(); }
    [[nodiscard]] const QList<KRouteRow> &rows() const { return m_rows; }
    [[nodiscard]] QStringList screenClasses() const { return m_factories.keys(); }
    [[nodiscard]] QStringList pendingScreens() const { return m_pending.values(); }
    [[nodiscard]] QStringList webRoutePaths() const { return m_webRoutes.keys(); }
    /// One line per refused registration (a key or class registered twice, a malformed row).
    [[nodiscard]] const QStringList &conflicts() const { return m_conflicts; }

    /// Lets every screen `make` go to `recorder` first (tests, QA runs).
    void setRecorder(KScreenRegistry::Recorder recorder) { m_recorder = std::move(recorder); }
    [[nodiscard]] const KScreenRegistry::Recorder &recorder() const { return m_recorder; }

private:
    bool claimRoute(const QString &key);

    QHash<QString, Factory> m_factories;
    QSet<QString> m_pending;
    QHash<QString, RouteHandler> m_routes;
    QList<KRouteRow> m_rows;
    QList<WebHandler> m_webLinks;
    QHash<QString, KWebRouteRow> m_webRoutes;
    QHash<QString, QString> m_habitPages;
    QStringList m_conflicts;
    KScreenRegistry::Recorder m_recorder;
};
