#pragma once

#include "core/json.h"
#include "dadi/core/dadi_texts.h"

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class DadiApi;
class QAbstractButton;

/// The deadline button of a work order, shown on the production panel and the planned demands.
/// It shows nothing unless the work order's deadline editor (`deadline_editor`: `can_edit`,
/// `requires_badge`, `copy` with `edit_action` and `modal_title`) allows an edit (either flag
/// exactly true) and the ticket id is 1 or more. Icon form: an edit icon whose tooltip is
/// `copy.edit_action`, else the floor's "due" text; full form: an outlined button with a
/// calendar icon and `copy.edit_action`, else `copy.modal_title`, else the "due" text.
///
/// Pressing it opens the deadline dialog in the window (a click outside does not close it; the
/// button is disabled meanwhile). When the dialog reports a change and the button is still
/// there, `onChanged` runs and is awaited. This build's dialog only names the work order and
/// closes without a change. Owned by its parent; UI thread.
class DadiTicketDeadlineButton final : public QWidget {
    Q_OBJECT
public:
    using Changed = std::function<QCoro::Task<void>()>;

    DadiTicketDeadlineButton(DadiApi &api, DadiS texts, qint64 ticketId, kjson::Object editor,
                             QString label, bool iconOnly, Changed onChanged,
                             QWidget *parent = nullptr);
    ~DadiTicketDeadlineButton() override;

    /// Whether the button shows anything for this editor and ticket id.
    [[nodiscard]] static bool shows(const kjson::Object &editor, qint64 ticketId);
    /// The button drawn, or null when it shows nothing.
    [[nodiscard]] QAbstractButton *button() const { return m_button; }
    [[nodiscard]] qint64 ticketId() const { return m_ticketId; }
    [[nodiscard]] const QString &label() const { return m_label; }

private:
    QCoro::Task<void> openDialog();

    [[maybe_unused]] DadiApi &m_api; // the dialog's requests
    DadiS m_texts;
    qint64 m_ticketId;
    kjson::Object m_editor;
    QString m_label;
    Changed m_onChanged;
    QAbstractButton *m_button = nullptr;
};
