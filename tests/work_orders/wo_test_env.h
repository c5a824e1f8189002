#pragma once

#include "test_support.h"

#include "core/json.h"
#include "core/media_cache.h"
#include "shell/services.h"
#include "core/session.h"
#include "core/workspace.h"
#include "loopback_server.h"
#include "nav/nav.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"
#include "viewers/file_viewer_screen.h"
#include "viewers/viewer_item.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

/// What the work-order view tests share: a test composition root signed in (token "T") in the
/// workspace "acme" on acme.brisel.test, a loopback server for that host and two foreign ones,
/// a window whose root navigator KNav pushes on, no animations and an empty picture cache.
class WorkOrderTestEnv {
public:
    explicit WorkOrderTestEnv(QSize window = QSize(420, 860))
    {
        m_root = KServices::forTests(m_dir.path());
        server = std::make_unique<KLoopbackServer>();
        server->mapHosts({"acme.brisel.test", "acme.brisel.test.evil.test", "elsewhere.example",
                          "cdn.brisel.test"});
        auto ws = KWorkspace::fromJson(
            kjson::parse(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})").value());
        KWorkspaceStore::instance().applyEphemeral(*ws);
        kAwait(KSession::instance().signIn("T", kjson::parse(R"({"id":7})")->as_object()));
        kAwait(KSession::instance().setLang("en"));
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
        KCachedImage::resetRun();
        KMotion::setFactor(0);
        KTheme::apply("en", 1.0);
        this->window = std::make_unique<QWidget>();
        this->window->resize(window);
        navigator = new KNavigator(this->window.get());
        navigator->resize(window);
        navigator->push(new QWidget);
        this->window->show();
        KNav::instance().setRootNavigator(navigator);
        setViewerFetch({});
    }
    ~WorkOrderTestEnv()
    {
        KNav::instance().setRootNavigator(nullptr);
        window.reset();
        server.reset();
        m_root.reset();
    }

    /// The viewer page on top of the root stack, or null.
    [[nodiscard]] KFileViewerScreen *viewer() const
    {
        return qobject_cast<KFileViewerScreen *>(navigator->top());
    }
    [[nodiscard]] KOverlayHost *overlays() const { return KOverlayHost::of(window.get()); }

    /// Puts `view` into the window's first page, filling it.
    void place(QWidget *view) const
    {
        QWidget *page = navigator->pageAt(0);
        view->setParent(page);
        view->setGeometry(page->rect());
        view->show();
    }

    std::unique_ptr<KLoopbackServer> server;
    std::unique_ptr<QWidget> window;
    KNavigator *navigator = nullptr;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
};
