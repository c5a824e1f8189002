#pragma once

#include "core/json.h"
#include "screens/reports/model/report_action.h"
#include "screens/reports/model/report_panel_page.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class QPlainTextEdit;
class QPushButton;
class KKitLabel;

/// The controls under a reply card of a report that awaits its author: the green confirm
/// button and the short reopen note with its send button. What the buttons do belongs to the
/// report screen that makes the view; while `busy` both buttons are disabled (the note still
/// takes text). The note keeps at most 500 characters; a blank note is refused here with a
/// message under the field. Owned by its card; UI thread. The reopen callback may finish after
/// the view is gone; its answer is then dropped.
class ReportCardActions final : public QWidget {
    Q_OBJECT
public:
    using ConfirmFn = std::function<void()>;
    /// Gets the trimmed note; true when the report was reopened (the note is then emptied).
    using ReopenFn = std::function<QCoro::Task<bool>(QString note)>;

    static constexpr int kNoteLimit = 500;

    ReportCardActions(QString lang, bool busy, ConfirmFn onConfirm, ReopenFn onReopen,
                      QWidget *parent = nullptr);

    void setBusy(bool busy);
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] QPlainTextEdit *noteField() const { return m_note; }

    /// Sends the note (the send button).
    void send();

private:
    QCoro::Task<void> runReopen(QString note);
    void setError(const QString &error);
    void limitNote();

    QString m_lang;
    bool m_busy = false;
    ConfirmFn m_onConfirm;
    ReopenFn m_onReopen;
    QString m_error;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_send = nullptr;
    QPlainTextEdit *m_note = nullptr;
    KKitLabel *m_errorLabel = nullptr;
};

/// Shows why a report action did not go through (view key "rcard-refusal"): the offline text
/// when the server was unreachable, else the server's message when there is one, then the hint
/// to refresh and try again, and one OK button. Texts in `lang`. Completes when it is closed.
QCoro::Task<void> showReportActionRefusal(QWidget *context, ReportActionResult result,
                                          QString lang);
