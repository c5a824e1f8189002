#pragma once

#include "core/single_instance.h"

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

/// The signed-in user as the whole program sees it: bearer token, user record, permissions
/// and interface language. Loaded once at start from the secure store and the preferences,
/// written at sign-in, wiped at sign-out. Created by the composition root; UI thread.
/// Asynchronous operations notify as their last step: a signal for each part that changed
/// (token, user, permissions, language), then `changed()`.
class KSession final : public QObject, public KSingleInstance<KSession> {
    Q_OBJECT
public:
    /// A step of `signOut` that a part of the program adds (the picture cache, the mail kit).
    using SignOutStep = std::function<QCoro::Task<void>()>;
    /// When a step runs: `First` before anything is forgotten (it must not fail);
    /// `AfterForget` once token and user are deleted from the secure store (a failure is
    /// logged and ignored).
    enum class SignOutStage { First, AfterForget };

    explicit KSession(QObject *parent = nullptr) : QObject(parent) {}
    ~KSession() override = default;

    /// The seven interface languages, in storage form.
    [[nodiscard]] static bool isLanguage(const QString &code);
    /// The interface language of a locale: "jp" when it is none of the seven.
    [[nodiscard]] static QString deviceLanguage(const QLocale &locale = QLocale::system());

    [[nodiscard]] const std::optional<QString> &token() const { return m_token; }
    /// The token when present and not empty, else an empty text.
    [[nodiscard]] QString bearer() const { return m_token.value_or(QString()); }
    [[nodiscard]] bool signedIn() const { return !bearer().isEmpty(); }
    [[nodiscard]] const kjson::Object &user() const { return m_user; }
    /// Text form of the user's "id" ("" without one).
    [[nodiscard]] QString userId() const;
    [[nodiscard]] const QHash<QString, bool> &permissions() const { return m_permissions; }
    [[nodiscard]] const QString &lang() const { return m_lang; }
    [[nodiscard]] bool loaded() const { return m_loaded; }
    [[nodiscard]] bool ephemeral() const { return m_ephemeral; }
    [[nodiscard]] bool followsDevice() const { return m_followsDevice; }

    /// "name", else "display_name" when "name" is absent or null, else "".
    [[nodiscard]] QString displayName() const;
    [[nodiscard]] bool can(const QString &permission) const;
    /// Each name is granted exactly when its value is the boolean true; notifies.
    void setPermissions(const kjson::Object &permissions);

    /// Reads token, user and language; a failing secure store propagates.
    QCoro::Task<void> load();
    /// Stores token and user and remembers the display name. When a secure-store write fails
    /// the previous token and user come back (memory and store), nobody is notified and the
    /// failure propagates.
    QCoro::Task<void> signIn(QString token, kjson::Object user);
    /// Runs the first sign-out steps (the mail kit's), forgets token, user and permissions,
    /// deletes them from the secure store, runs the later steps (the picture cache's), clears
    /// every snapshot, notifies; then rethrows the first failed delete, if any. Workspace,
    /// language and last name stay.
    QCoro::Task<void> signOut();
    /// An empty code follows the device language.
    QCoro::Task<void> setLang(QString code);
    /// Installs a QA session that lives in memory only, for the rest of the run.
    void applyEphemeral(const QString &token, const kjson::Object &user, const QString &lang);

    /// Adds a step to every later `signOut` of this session; steps of one stage run in the
    /// order they were added.
    void addSignOutStep(SignOutStage stage, SignOutStep step);

Q_SIGNALS:
    /// The bearer token came, went or was replaced.
    void tokenChanged();
    /// The user record changed (sign-in, sign-out, load, QA session).
    void userChanged();
    /// The granted permissions changed.
    void permissionsChanged();
    /// The interface language changed, or whether it follows the device.
    void langChanged();
    /// After every operation, once the finer signals of what it changed are out. For
    /// listeners that depend on the whole session (or on `loaded`/`ephemeral`).
    void changed();

private:
    /// What the finer signals compare.
    struct Parts {
        std::optional<QString> token;
        kjson::Object user;
        QHash<QString, bool> permissions;
        QString lang;
        bool followsDevice = false;
    };
    [[nodiscard]] Parts parts() const;
    /// Emits the finer signal of every part that differs from `before`, then `changed()`.
    void notifySince(const Parts &before);

    std::optional<QString> m_token;
    kjson::Object m_user;
    QHash<QString, bool> m_permissions;
    QString m_lang = QStringLiteral("pt");
    bool m_loaded = false;
    bool m_ephemeral = false;
    bool m_followsDevice = true;
    QList<SignOutStep> m_firstSteps;
    QList<SignOutStep> m_laterSteps;
};
