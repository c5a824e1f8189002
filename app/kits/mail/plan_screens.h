#pragma once

#include "core/json.h"
#include "kits/mail/kit_screen.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

struct KScreenFrame;

namespace velmail {

/// How full a hosted mailbox is, as `saas/me` tells it.
struct MailboxQuota {
    /// "warn", "critical", "full" or anything else (normal).
    QString level;
    double pct = 0;
    double used = 0;
    double limit = 0;
    /// `quota` of an answer; a value that is no map reads as none, a number that is not
    /// finite as 0.
    [[nodiscard]] static std::optional<MailboxQuota> of(const kjson::Object &answer);
    /// Whether the strip shows: "warn", "critical" or "full".
    [[nodiscard]] bool warns() const;
    /// The warning sentence of the level in the kit's language.
    [[nodiscard]] QString warning() const;
};

/// The plan's name for `lang`, then for "en", then its `label`; "" without a plan.
[[nodiscard]] QString mailboxPlanName(const kjson::Object &answer, const QString &lang);
/// Bytes as "5.0 MB", "20 MB", "1.5 GB" or "2 GB".
[[nodiscard]] QString mailboxSize(double bytes);

/// A hosted mailbox's plan and storage: the warning of its level, the plan's name, a bar of
/// the storage used in the level's colour, the amounts, the rules for a full mailbox, the
/// sending limits and who manages the plan. A mailbox without a plan, and a failed request,
/// show "This mailbox has no storage plan.". Pull or F5 / Ctrl+R reads again; a late answer
/// of an earlier read is dropped. Pushed on a navigator, which owns it; UI thread.
class MailboxPlanScreen final : public KitScreen {
    Q_OBJECT
public:
    explicit MailboxPlanScreen(QWidget *parent = nullptr);
    ~MailboxPlanScreen() override;

    /// The answer shown, or none (no plan, or the request failed).
    [[nodiscard]] const std::optional<kjson::Object> &answer() const { return m_answer; }
    /// The colour of the storage bar for `level`.
    [[nodiscard]] static QColor barColour(const QString &level);

Q_SIGNALS:
    void shown();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebuild();

    KScreenFrame *m_frame = nullptr;
    std::optional<kjson::Object> m_answer;
};

/// The strip above the mail list while a hosted mailbox is above its warning level: amber for
/// "warn" and "critical", red for "full", with how full it is; a tap opens the plan screen.
/// It asks `saas/me` once in its life and takes no space otherwise (a failure included).
/// Owned by its home screen; UI thread.
class SaasQuotaBanner final : public QWidget {
    Q_OBJECT
public:
    explicit SaasQuotaBanner(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<MailboxQuota> &quota() const { return m_quota; }
    /// The strip's text and ground: red when the mailbox is full, else amber.
    [[nodiscard]] const KToneColors &tone() const;
    [[nodiscard]] QString text() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void answered();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCoro::Task<void> ask();
    void follow();
    void open();

    std::optional<MailboxQuota> m_quota;
};

} // namespace velmail
