#pragma once

#include "core/json.h"
#include "dadi/model/dadi_deadline.h"
#include "dadi/model/dadi_texts.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class DadiApi;
class QAbstractButton;

/// The deadline button of a work order, shown on the production panel and the planned demands.
/// It shows nothing unless the work order's deadline editor (`deadline_editor`: `can_edit`,
/// `requires_badge`, `copy` with `edit_action` and `modal_title`) allows an edit (either flag
/// exactly true) and the ticket id is 1 or more. Icon form: an edit icon whose tooltip is
/// `copy.edit_action`, else the floor's "due" text; full form: an outlined button with a
/// calendar icon and `copy.edit_action`, else `copy.modal_title`, else the "due" text.
///
/// Pressing it opens `DadiTicketDeadlineDialog` in the window (the button is disabled until the
/// dialog has closed and, after a save, `onChanged` has finished). When the dialog saved and the
/// button is still there, `onChanged` runs and is awaited. A failure of either is logged through
/// the error hook; the button is enabled again in every case. Never calls the server itself.
/// Owned by its parent; UI thread.
class DadiTicketDeadlineButton final : public QWidget {
    Q_OBJECT
public:
    using Changed = std::function<QCoro::Task<void>()>;

    DadiTicketDeadlineButton(DadiApi &api, DadiS texts, qint64 ticketId, kjson::Object editor,
                             QString label, bool iconOnly, Changed onChanged,
                             QWidget *parent = nullptr);
    ~DadiTicketDeadlineButton() override;

    /// Whether the button shows anything for this editor (as the ticket page gives it) and
    /// ticket id.
    [[nodiscard]] static bool shows(const kjson::Object &editor, qint64 ticketId)
    {
        return area::dadi::DadiDeadlineEditor::fromJson(editor).shows(ticketId);
    }
    /// The button drawn, or null when it shows nothing.
    [[nodiscard]] QAbstractButton *button() const { return m_button; }
    [[nodiscard]] qint64 ticketId() const { return m_ticketId; }
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] bool opening() const { return m_opening; }

private:
    QCoro::Task<void> openDialog();

    [[maybe_unused]] DadiApi &m_api; // the dialog's requests
    DadiS m_texts;
    qint64 m_ticketId;
    area::dadi::DadiDeadlineEditor m_editor;
    QString m_label;
    Changed m_onChanged;
    QAbstractButton *m_button = nullptr;
    bool m_opening = false;
};

class QLabel;
class KLoading;
class QPushButton;
class QToolButton;
class QWidget;

/// The modal deadline dialog of one work order: a prepared edit against
/// "/api/mobile/v1/ticket_deadline.php". "prepare" (with the scanned badge as `qr_payload` when
/// the editor `requires_badge`, else at once without one) hands out the current `due_date`, an
/// `edit_token` and a `version`; "save" sends token and version back as received with the new
/// date ("" clears it). A save refused with 403 or 409 drops the prepared answer, so the worker
/// prepares (and identifies) again. Texts come from the prepared answer's `copy`, else the
/// editor's `copy`, else the floor texts.
///
/// `open` shows it in `context`'s window (neither a click outside nor back closes it) and
/// completes with true after a successful save, false after Cancel or the close button. An
/// answer, scan or picked date that arrives after it closed changes nothing. UI thread.
class DadiTicketDeadlineDialog final : public QWidget {
    Q_OBJECT
public:
    DadiTicketDeadlineDialog(DadiApi &api, DadiS texts, qint64 ticketId, QString label,
                             area::dadi::DadiDeadlineEditor editor, QWidget *parent = nullptr);
    ~DadiTicketDeadlineDialog() override;

    static QCoro::Task<bool> open(QWidget *context, DadiApi &api, DadiS texts, qint64 ticketId,
                                  QString label, area::dadi::DadiDeadlineEditor editor);

    /// The text of a dialog key ("title", "save", "no_due", …) by the copy-then-fallback rule.
    [[nodiscard]] QString text(const QString &key) const;
    [[nodiscard]] bool badgeCase() const;
    [[nodiscard]] bool prepared() const { return m_prepared.has_value(); }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString &dueDate() const { return m_due; }
    [[nodiscard]] const QString &error() const { return m_error; }

    /// The picker's first date for a stored due date: that date when it reads as an ISO date
    /// (or date-time) within 1972-01-01 … 2200-12-31, else today.
    [[nodiscard]] static QDate initialPickerDate(const QString &due);

    QCoro::Task<void> prepare(std::optional<QString> badge = std::nullopt);
    QCoro::Task<void> identify();
    QCoro::Task<void> pickDate();
    QCoro::Task<void> save();
    void clearDate();
    /// Sets the date to save from a picked day (what the picker does after a choice).
    void setPicked(QDate day);

private:
    void finish(bool saved);
    void refresh();

    DadiApi &m_api;
    DadiS m_texts;
    qint64 m_ticketId;
    QString m_label;
    area::dadi::DadiDeadlineEditor m_editor;
    std::optional<area::dadi::DadiDeadlineReply> m_prepared;
    bool m_busy = false;
    bool m_closed = false;
    QString m_due;
    QString m_error;

    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    KLoading *m_progress = nullptr;
    QLabel *m_errorLabel = nullptr;
    QWidget *m_unprepared = nullptr;
    QLabel *m_badgeHint = nullptr;
    QPushButton *m_identify = nullptr;
    QWidget *m_preparedBox = nullptr;
    QLabel *m_editorName = nullptr;
    QLabel *m_field = nullptr;
    QPushButton *m_date = nullptr;
    QPushButton *m_clear = nullptr;
    QLabel *m_hint = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};
