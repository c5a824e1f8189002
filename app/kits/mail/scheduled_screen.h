#pragma once

// The mails that wait for their scheduled send time: send one now, move it or cancel it.

#include "kits/mail/kit_screen.h"
#include "kits/mail/model.h"
#include "ui/runtime/screen.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

struct KScreenFrame;

namespace velmail {

class MailApi;

/// The scheduled sends page (`ScheduledScreen`, no arguments; the drawer's "Scheduled" opens
/// it). Lists GET `scheduled` as cards in the service's order: the send time, the subject
/// ("(no subject)" when empty), the attachment count, the recipient and the preview, and the
/// actions "Cancel send" (after a red question), "Reschedule" (the schedule dialog from the
/// card's time) and "Send now". One card at a time is busy: starting an action on another card
/// moves the mark there. After an action the list loads again; a failed action shows the
/// kit's error text and keeps the list. A failed load shows the error pane in place of the
/// list. A `KScreen`: F5, Ctrl+R, the pull and the bar's refresh button reload. Owned by its
/// navigator; UI thread; calls still running when it closes end without touching it.
class ScheduledScreen final : public KitScreen {
    Q_OBJECT
public:
    explicit ScheduledScreen(QWidget *parent = nullptr);
    ~ScheduledScreen() override;

    [[nodiscard]] const std::optional<QList<ScheduledSend>> &items() const { return m_items; }
    /// The id of the card whose action runs, or "".
    [[nodiscard]] const QString &busy() const { return m_busy; }

    QCoro::Task<void> sendNow(ScheduledSend item);
    QCoro::Task<void> reschedule(ScheduledSend item);
    QCoro::Task<void> cancel(ScheduledSend item);

Q_SIGNALS:
    /// An action ended (its notice shown), or was given up.
    void actionEnded();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void rebuild();
    void setBusy(const QString &id);
    /// Clears the mark when it is still `id`'s.
    void endBusy(const QString &id);
    /// One action on a scheduled send: the row busy, `post` on a fresh client, then `doneText` as
    /// a toast (the kit's counter bumped when `bump`) and the list again; a failure as a toast.
    QCoro::Task<void> act(QString id, std::function<QCoro::Task<kjson::Object>(MailApi &)> post,
                          QString doneText, bool bump);
    [[nodiscard]] QWidget *card(const ScheduledSend &item, QWidget *parent);

    KScreenFrame *m_frame = nullptr;
    std::optional<QList<ScheduledSend>> m_items;
    QString m_busy;
};

} // namespace velmail
