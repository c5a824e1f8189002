#pragma once

#include "desktop/work_habits_consent.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <QCoro/QCoroTask>

class QVBoxLayout;

/// The work-habit texts' language for a session language: "ja" → "jp", "fil" → "tl", the
/// seven the table has as they are, English for everything else.
[[nodiscard]] QString workHabitsLanguage(const QString &code);
/// The work-habit text `key` ("title", "ask_title" …) in `lang` (a session language code).
[[nodiscard]] QString workHabitsText(const QString &lang, const QString &key);
/// Opens the profile page in the external browser; true when the system took it.
bool kLaunchHabitsProfile(const QUrl &page);

/// The consent dialog's content: the question, the disclosure (or the changed-notice text)
/// and "Not now", "Open in browser" and "Turn on" as they apply. Rebuilt on every consent
/// change; bound to the account it was opened for. Owned by its overlay; UI thread.
class KWorkHabitsConsentDialog final : public QWidget {
    Q_OBJECT
public:
    KWorkHabitsConsentDialog(WorkHabitsConsent *consent, QString lang, QWidget *parent = nullptr);
    [[nodiscard]] bool errorShown() const { return m_error; }

private:
    void rebuild();
    QCoro::Task<void> choose(WorkHabitsChoice choice);

    QPointer<WorkHabitsConsent> m_consent;
    QString m_lang;
    /// The consent's account this view was made under.
    KLoadTicket m_account;
    bool m_error = false;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_body;
};

/// Shows its child (the signed-in application) and, while the consent asks for a decision,
/// the consent dialog over the whole window, which neither Esc nor a click outside closes: it
/// goes when the consent no longer asks. Follows the session's language (the dialog reopens in
/// the new one). Owns the child; UI thread.
class WorkHabitsNotice final : public QWidget {
    Q_OBJECT
public:
    /// With the process-wide consent.
    WorkHabitsNotice(QString lang, QWidget *child, QWidget *parent = nullptr);
    WorkHabitsNotice(WorkHabitsConsent *consent, QString lang, QWidget *child,
                     QWidget *parent = nullptr);
    ~WorkHabitsNotice() override;
    [[nodiscard]] QWidget *child() const { return m_child; }
    /// The open dialog's content, or null.
    [[nodiscard]] KWorkHabitsConsentDialog *dialog() const { return m_dialog; }
    void setLang(const QString &lang);

private:
    void scheduleUpdate();
    void closeDialog();
    void closeLater();
    void openDialog();
    void keepOnTop();

    QWidget *m_child;
    QPointer<WorkHabitsConsent> m_consent;
    QString m_lang;
    bool m_scheduled = false;
    QPointer<KWorkHabitsConsentDialog> m_dialog;
    QMetaObject::Connection m_overlays;
};

/// The profile entry "How I work" with the status below it; nothing while the feature is
/// unavailable. Opens `WorkHabitsSettingsPage`. Owned by its parent; UI thread.
class WorkHabitsSettingsTile final : public QWidget {
    Q_OBJECT
public:
    WorkHabitsSettingsTile(WorkHabitsConsent *consent, QString lang, QWidget *parent = nullptr);

private:
    void rebuild();
    QPointer<WorkHabitsConsent> m_consent;
    QString m_lang;
    QPointer<QWidget> m_body;
};

/// "How I work": the status, and pause, resume, turn off, turn on and delete as they apply,
/// each confirmed where it loses data; the profile page in the browser. Bound to the account
/// it was opened for: after a change of account it shows the feature unavailable, without
/// buttons. Owned by its navigator; UI thread.
class WorkHabitsSettingsPage final : public QWidget {
    Q_OBJECT
public:
    WorkHabitsSettingsPage(WorkHabitsConsent *consent, QString lang, QWidget *parent = nullptr);
    [[nodiscard]] bool errorShown() const { return m_error; }

private:
    void rebuild();
    QCoro::Task<void> choose(WorkHabitsChoice choice, QString label, bool confirm);

    QPointer<WorkHabitsConsent> m_consent;
    QString m_lang;
    /// The consent's account this view was made under.
    KLoadTicket m_account;
    bool m_error = false;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_body;
};
