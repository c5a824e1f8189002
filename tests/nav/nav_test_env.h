#pragma once

#include "test_support.h"

#include "core/json.h"
#include "core/session.h"
#include "core/workspace.h"
#include "loopback_server.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "shell/services.h"
#include "ui/runtime/navigator.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

/// What the route tests share: a test composition root in the workspace "acme", a window with
/// the root navigator registered with KNav, every made screen recorded (as a placeholder), and
/// the links handed to the system recorded (the headless platform opens none itself).
class NavTestEnv {
public:
    struct Made {
        QString className;
        kjson::Object values;
    };

    NavTestEnv()
    {
        m_root = KServices::forTests(m_dir.path());
        kjson::Object ws;
        ws["key"] = "acme";
        ws["host"] = "acme.brisel.test";
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(ws));
        m_window = std::make_unique<QWidget>();
        m_window->resize(420, 700);
        navigator = new KNavigator(m_window.get());
        navigator->resize(420, 700);
        navigator->push(new QWidget);
        m_window->show();
        KNav::instance().setRootNavigator(navigator);
        KScreenRegistry::setRecorder(
            [this](const QString &className, const kjson::Object &values, const KScreenActions &a) {
                made.append({className, values});
                return new KPlaceholderPage(className, values, a);
            });
    }
    ~NavTestEnv() { KScreenRegistry::setRecorder({}); }

    /// A new loopback server for the workspace host, replacing `old`: scripts and recorded
    /// requests never carry over from one test to the next.
    static KLoopbackServer *freshServer(QObject *parent, KLoopbackServer *old)
    {
        delete old;
        auto *server = new KLoopbackServer(parent);
        server->mapHosts({"acme.brisel.test"});
        return server;
    }

    /// The interface language follows the session's.
    static void useLanguage(const char *code) { kAwait(KSession::instance().setLang(code)); }

    void signIn(const char *token = "T", qint64 userId = 7)
    {
        kjson::Object user;
        user["id"] = userId;
        kAwait(KSession::instance().signIn(token, user));
    }

    /// The screen on top of the root stack (null when only the first page is there).
    [[nodiscard]] QWidget *top() const
    {
        return navigator->depth() > 1 ? navigator->top() : nullptr;
    }

    KNavigator *navigator = nullptr;
    QList<Made> made;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
    std::unique_ptr<QWidget> m_window;
};
