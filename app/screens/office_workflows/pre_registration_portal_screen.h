#pragma once

#include "core/json.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <exception>
#include <optional>

class QLineEdit;
class QToolButton;
class QVBoxLayout;

/// The portal of one pre-registration record: a prospect who registered through the website
/// or was entered by the staff. Everything comes from `pre_registration_portal_page.php`: GET
/// with the query (the route's arguments, then the page's `access` map once it names one, or
/// what the access-code entry makes), actions POSTed back to the same address with the query
/// merged in, after which the page loads again.
///
/// Shown: the header (title, company · phone · date, progress and, for operators, the section
/// sheet, the quote builder and the thanks), the section strip and the current section
/// (overview, progress, activity history; the args' `tab` or "overview" first, shown even when
/// the page's tabs lack it). Without a record (a 404) it asks for an access code or a received
/// link. A failed first load shows the failed-load pane with its retry; with a page shown a
/// failed load keeps it and shows the error only on the access-code card. Only the newest load
/// is applied. One action runs at a time; one asked for meanwhile sends nothing. Owned by its
/// navigator page; UI thread; answers that arrive after it closed change nothing.
class PreRegistrationPortalScreen final : public KScreen {
    Q_OBJECT
public:
    /// Receive limit of the multipart actions (recordings, transcriptions, AI suggestions).
    static constexpr int kMultipartTimeoutSeconds = 900;

    explicit PreRegistrationPortalScreen(kjson::Object args, QWidget *parent = nullptr);
    ~PreRegistrationPortalScreen() override;

    [[nodiscard]] static QString endpoint();
    [[nodiscard]] const kjson::Object &query() const { return m_query; }
    [[nodiscard]] const std::optional<kjson::Object> &page() const { return m_page; }
    [[nodiscard]] const QString &section() const { return m_section; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString &companyType() const { return m_companyType; }
    /// The page's `entry`, empty when it has none.
    [[nodiscard]] kjson::Object entry() const;
    /// Whether the page says the user is an operator (JSON true only).
    [[nodiscard]] bool isOperator() const;
    /// The page's `progress` as a whole percent (a number truncated, a text parsed, else 0).
    [[nodiscard]] qint64 progress() const;
    [[nodiscard]] QLineEdit *codeInput() const { return m_code; }

    /// Shows the section `key`.
    void setSection(const QString &key);
    /// Opens the record the access-code input names.
    void openCode();
    /// What an access code or a pasted link asks for: {"code"}, {"share"} or the link's query;
    /// none for an empty code.
    [[nodiscard]] static std::optional<kjson::Object> codeQuery(const QString &code);
    /// `path` as an address on the workspace ("/system/…" read as "/…"); "" for an empty path.
    [[nodiscard]] static QString urlOf(const QString &path);
    /// The history line's title: `action_label`, else the text of "history_<action>".
    [[nodiscard]] static QString historyTitle(const kjson::Object &item);
    /// The texts a structured value shows, in order (maps without null entries and "id").
    [[nodiscard]] static QStringList structuredTexts(const kjson::Value *value);

    /// Posts one action (JSON, or multipart when `files` is not empty, the verb begins with
    /// "transcribe_" or is "ai_generate"); its `message` shows, then the page loads again unless
    /// `reload` is false. Completes with the answer, or none when another action ran or it
    /// failed (the failure shows in a red bar).
    QCoro::Task<std::optional<kjson::Object>> action(QString verb, kjson::Object fields = {},
                                                     QHash<QString, QStringList> files = {},
                                                     bool reload = true);
    /// Asks `text` with "cancel" and "confirm"; true only for confirm.
    QCoro::Task<bool> confirm(QString text);
    /// The section sheet: picking a section shows it.
    QCoro::Task<void> openSections();
    /// Asks, then posts the thanks.
    QCoro::Task<void> sendThanks();
    /// Opens the quote builder for the record.
    void openQuote();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();
    void setBusy(bool busy);
    QWidget *buildHeader();
    QWidget *buildCodeCard();
    QWidget *buildStrip();
    QWidget *buildSection();
    QWidget *buildOverview();
    QWidget *buildProgress();
    QWidget *buildLogs();
    QWidget *card(const QString &title, const QList<QWidget *> &children, QColor accent);
    QWidget *valueBox(const QString &label, const QString &value);
    [[nodiscard]] QString labelText(const QString &serverKey, const QString &textKey) const;
    QCoro::Task<void> openLog(kjson::Value details);

    kjson::Object m_args;
    kjson::Object m_query;
    std::optional<kjson::Object> m_page;
    std::exception_ptr m_error;
    QString m_section;
    QString m_companyType = QStringLiteral("other");
    QList<kjson::Object> m_checklist;
    bool m_busy = false;
    KScreenFrame m_frame;
    QToolButton *m_refresh = nullptr;
    QLineEdit *m_code = nullptr;
};
