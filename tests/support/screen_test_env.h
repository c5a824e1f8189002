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
#include "shell/services.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <memory>

/// What screen tests share: a test composition root signed in (token "T", user 7) in the
/// workspace "acme" on acme.brisel.test, a loopback server for that host and `extraHosts`, a
/// window whose root navigator KNav pushes on (its first page an empty widget), no animations,
/// an empty picture cache and an empty hub. `recordScreens()` makes every screen the code
/// under test opens by class name a recorded placeholder page.
class KScreenTestEnv {
public:
    struct Made {
        QString className;
        kjson::Object values;
    };

    explicit KScreenTestEnv(QSize size = QSize(420, 860), const QStringList &extraHosts = {},
                            const char *lang = "en")
    {
        m_root = KServices::forTests(m_dir.path());
        server = std::make_unique<KLoopbackServer>();
        server->mapHosts(QStringList{QStringLiteral("acme.brisel.test")} + extraHosts);
        auto ws = KWorkspace::fromJson(
            kjson::parse(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})").value());
        KWorkspaceStore::instance().applyEphemeral(*ws);
        kAwait(KSession::instance().signIn("T", kjson::parse(R"({"id":7})")->as_object()));
        kAwait(KSession::instance().setLang(QString::fromLatin1(lang)));
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
        KCachedImage::resetRun();
        KHub::instance().clear();
        KMotion::setFactor(0);
        KTheme::apply(QString::fromLatin1(lang), 1.0);
        window = std::make_unique<QWidget>();
        window->resize(size);
        navigator = new KNavigator(window.get());
        navigator->resize(size);
        navigator->push(new QWidget);
        window->show();
        KNav::instance().setRootNavigator(navigator);
    }
    virtual ~KScreenTestEnv()
    {
        KScreenRegistry::setRecorder({});
        KNav::instance().setRootNavigator(nullptr);
        window.reset();
        server.reset();
        KHub::instance().clear();
        m_root.reset();
    }
    KScreenTestEnv(const KScreenTestEnv &) = delete;
    KScreenTestEnv &operator=(const KScreenTestEnv &) = delete;

    /// Every screen made by class name from now on is recorded in `made` and shown as a
    /// placeholder page.
    void recordScreens()
    {
        KScreenRegistry::setRecorder(
            [this](const QString &className, const kjson::Object &values, const KScreenActions &a) {
                made.append({className, values});
                return new KPlaceholderPage(className, values, a);
            });
    }

    /// Puts `view` into the window's first page, filling it.
    void place(QWidget *view) const
    {
        QWidget *page = navigator->pageAt(0);
        view->setParent(page);
        view->setGeometry(page->rect());
        view->show();
    }

    /// The page on top of the root stack above the first one, or null.
    [[nodiscard]] QWidget *top() const
    {
        return navigator->depth() > 1 ? navigator->top() : nullptr;
    }
    [[nodiscard]] KOverlayHost *overlays() const { return KOverlayHost::of(window.get()); }

    /// The text of the snack bar shown now ("" when none), and its colour.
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

    /// The query a request carried, without the parameters the API client adds.
    static QString ownQuery(const KLocalHttpRequest &request)
    {
        QUrlQuery query(QString::fromUtf8(request.rawQuery));
        query.removeAllQueryItems(QStringLiteral("ui_lang"));
        query.removeAllQueryItems(QStringLiteral("tenant"));
        return query.toString(QUrl::FullyDecoded);
    }

    /// The composition root's data directory (preferences, snapshots).
    [[nodiscard]] QString dataDir() const { return m_dir.path(); }

    std::unique_ptr<KLoopbackServer> server;
    std::unique_ptr<QWidget> window;
    KNavigator *navigator = nullptr;
    QList<Made> made;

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
