#pragma once

#include "loopback_server.h"
#include "test_support.h"

#include "core/secure_box.h"
#include "core/session.h"
#include "core/session_expiry_bus.h"
#include "core/workspace.h"
#include "nav/screen_registry.h"
#include "shell/services.h"
#include "ui/theme/motion.h"

#include "brisel_build_config.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

inline const QString kLoginPath = QStringLiteral("/api/mobile/brisel/v1/login.php");
inline const QString kLookupPath = QStringLiteral("/api/mobile/brisel/v1/tenant_lookup.php");
inline const QString kExchangePath = QStringLiteral("/api/mobile/social_exchange.php");

/// What the sign-in page tests share: a composition root over an in-memory secure store that
/// survives a restart, a loopback server standing in for every host the page may call, the
/// interface in English, and the page made as the root view makes it, shown in a window.
class LoginEnv {
public:
    LoginEnv()
    {
        KMotion::setFactor(0);
        start({});
        server.mapHosts({QString::fromUtf8(brisel::build::kCoreHost),
                         QStringLiteral("acme.brisel.test"), QStringLiteral("a.brisel.test"),
                         QStringLiteral("evil.example")});
    }
    ~LoginEnv()
    {
        page.reset();
        m_root.reset();
    }

    /// A new root and page over the same stored items, as after quitting and starting again.
    void restart()
    {
        const QHash<QString, QString> items = secure().items();
        page.reset();
        m_root.reset();
        start(items);
        kAwait(KWorkspaceStore::instance().load());
        showPage();
    }

    void showPage(int width = 1000)
    {
        page.reset(KScreenRegistry::make(QStringLiteral("LoginScreen")));
        page->resize(width, 820);
        page->show();
    }

    [[nodiscard]] KMemorySecureBackend &secure()
    {
        return static_cast<KMemorySecureBackend &>(KSecureBox::instance().backend());
    }

    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return page->findChild<T *>(name);
    }
    [[nodiscard]] QLineEdit *field(const QString &name) const { return find<QLineEdit>(name); }
    [[nodiscard]] QLabel *reason() const { return find<QLabel>(QStringLiteral("login-error")); }
    /// The reason shown, or "" when the box is hidden.
    [[nodiscard]] QString reasonText() const
    {
        return reason()->isVisibleTo(page.get()) ? reason()->text() : QString();
    }
    [[nodiscard]] bool busy() const
    {
        return !find<QAbstractButton>(QStringLiteral("login-submit"))->isEnabled();
    }

    /// Types both fields and presses Enter in the password field.
    void signIn(const QString &email, const QString &password)
    {
        field(QStringLiteral("login-email"))->setText(email);
        field(QStringLiteral("login-password"))->setText(password);
        QTest::keyClick(field(QStringLiteral("login-password")), Qt::Key_Return);
    }
    /// Waits until the page is no longer busy.
    [[nodiscard]] bool settle() const
    {
        return kWaitFor([this] { return !busy(); });
    }

    /// Opens the company-code sheet and looks `code` up with Enter.
    void lookUp(const QString &code)
    {
        find<QAbstractButton>(QStringLiteral("ws_row"))->click();
        QLineEdit *field = nullptr;
        QVERIFY(kWaitFor([&] { return (field = page->findChild<QLineEdit *>("ws_code")); }));
        field->setText(code);
        QTest::keyClick(field, Qt::Key_Return);
    }

    QTemporaryDir dir;
    KLoopbackServer server;
    std::unique_ptr<QWidget> page;

private:
    void start(const QHash<QString, QString> &items)
    {
        auto backend = std::make_unique<KMemorySecureBackend>();
        backend->items() = items;
        KServices::Options options;
        options.dataDir = dir.path();
        options.secureBackend = std::move(backend);
        m_root = std::make_unique<KServices>(std::move(options));
        kAwait(KSession::instance().setLang(QStringLiteral("en")));
    }

    std::unique_ptr<KServices> m_root;
};
