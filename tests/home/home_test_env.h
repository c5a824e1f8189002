#pragma once

#include "test_support.h"

#include "core/json.h"
#include "core/media_cache.h"
#include "core/session.h"
#include "core/workspace.h"
#include "loopback_server.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "screens/home/home_widgets.h"
#include "shell/services.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

/// What the home and notifications tests share: a test composition root signed in (token "T")
/// in the workspace "acme" on acme.brisel.test, a loopback server for that host, a window of
/// the given size whose root navigator KNav pushes on, no animations, a recording tab switch,
/// and every screen made by class name recorded (as a placeholder page) except the ones in
/// `real`.
class HomeTestEnv {
public:
    struct Made {
        QString className;
        kjson::Object values;
    };

    static inline const QString kDashboard = QStringLiteral("/api/mobile/brisel/v1/dashboard.php");
    static inline const QString kModules = QStringLiteral("/api/mobile/brisel/v1/modules.php");
    static inline const QString kNotifications =
        QStringLiteral("/api/mobile/brisel/v1/notifications_page.php");

    explicit HomeTestEnv(QSize window = QSize(420, 860), const char *lang = "en",
                         QStringList real = {})
    {
        m_root = KServices::forTests(m_dir.path());
        server = std::make_unique<KLoopbackServer>();
        server->mapHosts({"acme.brisel.test"});
        server->on("GET", kModules,
                   KScript::json(200, R"({"modules":[],"badges":{"notifications":5}})"));
        auto ws = KWorkspace::fromJson(
            kjson::parse(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})").value());
        KWorkspaceStore::instance().applyEphemeral(*ws);
        kAwait(KSession::instance().signIn("T", kjson::parse(R"({"id":7})")->as_object()));
        kAwait(KSession::instance().setLang(lang));
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
        KCachedImage::resetRun();
        KMotion::setFactor(0);
        KTheme::apply(lang, 1.0);
        this->window = std::make_unique<QWidget>();
        this->window->resize(window);
        navigator = new KNavigator(this->window.get());
        navigator->resize(window);
        navigator->push(new QWidget);
        this->window->show();
        KNav::instance().setRootNavigator(navigator);
        KNav::instance().setGoToTab(this->window.get(), [this](int tab) { tabs.append(tab); });
        KScreenRegistry::setRecorder([this, real](const QString &className,
                                                  const kjson::Object &values,
                                                  const KScreenActions &a) -> QWidget * {
            made.append({className, values});
            if (real.contains(className))
                return nullptr;
            return new KPlaceholderPage(className, values, a);
        });
    }
    ~HomeTestEnv()
    {
        KScreenRegistry::setRecorder({});
        KNav::instance().setRootNavigator(nullptr);
        window.reset();
        server.reset();
        m_root.reset();
    }

    /// Pushes `screen` on the root navigator (an empty top page stays below it).
    template <typename T>
    T *push(T *screen)
    {
        navigator->push(screen);
        return screen;
    }
    [[nodiscard]] QList<KLocalHttpRequest> requests(const QString &path) const
    {
        return server->requestsTo(path);
    }
    [[nodiscard]] QStringList madeClasses() const
    {
        QStringList names;
        for (const Made &m : made)
            names << m.className;
        return names;
    }
    /// The page on top of the root stack, or null.
    [[nodiscard]] QWidget *top() const
    {
        return navigator->depth() > 1 ? navigator->top() : nullptr;
    }

    std::unique_ptr<KLoopbackServer> server;
    std::unique_ptr<QWidget> window;
    KNavigator *navigator = nullptr;
    QList<Made> made;
    QList<int> tabs;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
};

/// Clicks the centre of `w`, with `modifiers` held.
inline void kClick(QWidget *w, Qt::KeyboardModifiers modifiers = {})
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, modifiers, w->rect().center());
}

/// The text of every KHomeText under `root`, in tree order.
inline QStringList kHomeTexts(QWidget *root)
{
    QStringList texts;
    if (const auto *self = qobject_cast<KHomeText *>(root))
        texts << self->text();
    for (const KHomeText *text : root->findChildren<KHomeText *>())
        texts << text->text();
    return texts;
}
