#pragma once

#include "test_support.h"

#include "core/json.h"
#include "shell/services.h"
#include "core/session.h"
#include "core/workspace.h"
#include "loopback_server.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QTemporaryDir>
#include <QUrlQuery>

#include <memory>

/// What the request and approval screen tests share: a test composition root signed in
/// (token "T", language "en") in the workspace "acme" on acme.brisel.test, a loopback server
/// for that host, a window whose root navigator KNav pushes on, no animations.
class RequestTestEnv {
public:
    explicit RequestTestEnv(QSize size = QSize(420, 860))
    {
        m_root = KServices::forTests(m_dir.path());
        server = std::make_unique<KLoopbackServer>();
        server->mapHosts({"acme.brisel.test"});
        auto ws = KWorkspace::fromJson(
            kjson::parse(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})").value());
        KWorkspaceStore::instance().applyEphemeral(*ws);
        kAwait(KSession::instance().signIn("T", kjson::parse(R"({"id":7})")->as_object()));
        kAwait(KSession::instance().setLang("en"));
        KHub::instance().clear();
        KMotion::setFactor(0);
        KTheme::apply("en", 1.0);
        window = std::make_unique<QWidget>();
        window->resize(size);
        navigator = new KNavigator(window.get());
        navigator->resize(size);
        navigator->push(new QWidget);
        window->show();
        KNav::instance().setRootNavigator(navigator);
    }
    ~RequestTestEnv()
    {
        KNav::instance().setRootNavigator(nullptr);
        window.reset();
        server.reset();
        KHub::instance().clear();
        m_root.reset();
    }

    /// The query a request carried, without the parameters the API client adds.
    static QString ownQuery(const KLocalHttpRequest &request)
    {
        QUrlQuery query(QString::fromUtf8(request.rawQuery));
        query.removeAllQueryItems(QStringLiteral("ui_lang"));
        query.removeAllQueryItems(QStringLiteral("tenant"));
        return query.toString(QUrl::FullyDecoded);
    }

    /// The text of the snack bar shown now ("" when none).
    [[nodiscard]] QString snack() const
    {
        const KSnackBar *bar = KSnackBar::current(window.get());
        return bar && bar->isVisible() ? bar->text() : QString();
    }
    [[nodiscard]] QColor snackColour() const
    {
        const KSnackBar *bar = KSnackBar::current(window.get());
        return bar ? bar->background() : QColor();
    }

    std::unique_ptr<KLoopbackServer> server;
    std::unique_ptr<QWidget> window;
    KNavigator *navigator = nullptr;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
};

/// The compact JSON of a request body, for comparing with the expected text.
inline QByteArray kBodyOf(const KLocalHttpRequest &request)
{
    const auto parsed = kjson::parse(request.body);
    return parsed ? kjson::serialize(*parsed) : QByteArray();
}
