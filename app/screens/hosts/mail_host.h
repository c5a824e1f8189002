#pragma once

#include "kits/mail/mail.h"

#include <QWidget>

/// The program's side of the embedded mail kit: the account's name ("<workspace key>:<user
/// id>") and one-time sign-in tickets from mail_ticket.php, only in the core workspace. Holds
/// nothing: every call reads the current workspace and session, so a sign-out or a change of
/// workspace or user counts at the next call. Tickets are never logged. UI thread.
class BriselMailHost final : public VelmailHost {
public:
    [[nodiscard]] QString owner() const override;
    /// Fails with `velmail::ApiError`: 403 "forbidden" outside the core workspace (no
    /// request), the status and code of a refused request (no message), 401 "invalid_code"
    /// for an empty ticket.
    QCoro::Task<QString> mintTicket() override;
};

/// The route "native_mail": the mail kit's embedded page with a new `BriselMailHost` and a
/// close action that pops this page. Owned by its navigator; UI thread.
class NativeMailScreen final : public QWidget {
    Q_OBJECT
public:
    explicit NativeMailScreen(QWidget *parent = nullptr);

    [[nodiscard]] QWidget *embedded() const { return m_embedded; }

private:
    QWidget *m_embedded = nullptr;
};
