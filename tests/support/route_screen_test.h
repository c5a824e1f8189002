#pragma once

// The frame of a test that opens one screen by its route in a fresh test window against the
// window's loopback server: the environment, the screen on top, its children by name, the
// queries a path was asked with, and the opening itself (the route's first load answered and
// the window settled). A test class derives from it beside QObject.

#include "screen_test_env.h"

#include "core/detach.h"
#include "core/json.h"
#include "nav/nav.h"
#include "ui/runtime/screen.h"

#include <QStringList>

#include <memory>

template <class Screen>
class KRouteScreenTest {
protected:
    std::unique_ptr<KScreenTestEnv> m_env;

    template <class W>
    W *child(const QString &name) const
    {
        return m_env->window->template findChild<W *>(name);
    }

    Screen *screen() const { return qobject_cast<Screen *>(KScreen::within(m_env->top())); }

    /// The queries (the test server's own items left out) of every request to `path`.
    [[nodiscard]] QStringList queriesTo(const QString &path) const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(path))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }

    /// Opens `route` with `args` and waits until the screen holds its first page.
    Screen *openRoute(const QString &route, const kjson::Object &args = {})
    {
        KOpenParams params;
        params.args = args;
        kDetach(KNav::instance().open(route, params), QStringLiteral("test"));
        kWaitFor([&] { return screen() && screen()->page().has_value(); });
        (void)kSettle();
        return screen();
    }
};
