#pragma once

#include "kits/mail/mail.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace velmail {

/// The mail kit embedded in a host page: every showing starts a new embedded session through
/// the host's ticket; while it opens a spinner and "Opening your mailbox…", when it fails the
/// failure, the kit's text of it and "Try again", and once signed in the mailbox (keyed by the
/// active account, so that another account gets a fresh one). Follows the session's
/// notifications. The bar's back arrow runs `onClose`. Owned by its host page; UI thread.
class EmbedScreen final : public QWidget {
    Q_OBJECT
public:
    EmbedScreen(std::shared_ptr<VelmailHost> host, std::function<void()> onClose,
                QWidget *parent = nullptr);

    enum class State { Opening, Failed, SignedIn };
    [[nodiscard]] State state() const { return m_state; }
    /// The mailbox shown when signed in (null otherwise).
    [[nodiscard]] QWidget *home() const { return m_home; }
    /// The account the mailbox was made for.
    [[nodiscard]] const QString &homeKey() const { return m_homeKey; }

private:
    void rebuild();
    void retry();
    [[nodiscard]] QWidget *framePage(QWidget *body);

    std::shared_ptr<VelmailHost> m_host;
    std::function<void()> m_onClose;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_home;
    QString m_homeKey;
    State m_state = State::Opening;
    bool m_retrying = false;
    bool m_built = false;
};

} // namespace velmail
