#pragma once

#include "core/json.h"
#include "screens/requests/requests.h"
#include "ui/runtime/screen.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <exception>
#include <optional>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

/// The approvals inbox: how many items wait per kind (the server's kinds, then the approval
/// panel's tasks as the kind "panel"), one kind's list as cards, and the decisions on them,
/// one card at a time or for the selected cards in one run. It is a view of `approvals.php`
/// and `pending_approvals.php`; every decision refreshes the module hub.
///
/// A load records its failure; the failed-load pane shows while the shown list is empty. A
/// list answer applies only while its kind is still selected and the screen is open; a bulk
/// run outliving the screen goes on sending but touches nothing of it. Owned by its
/// navigator; UI thread.
class ApprovalsScreen final : public KScreen {
    Q_OBJECT
public:
    /// The kind of the approval panel's tasks.
    static inline const QString kPanelKind = QStringLiteral("panel");

    explicit ApprovalsScreen(std::optional<QString> initialKind = std::nullopt,
                             QWidget *parent = nullptr);

    [[nodiscard]] const QStringList &kinds() const { return m_kinds; }
    [[nodiscard]] qint64 count(const QString &kind) const { return m_counts.value(kind); }
    [[nodiscard]] std::optional<QString> selectedKind() const { return m_selected; }
    [[nodiscard]] const QList<ApprovalItem> &shownItems() const { return m_items; }
    [[nodiscard]] const QSet<QString> &selection() const { return m_selection; }
    [[nodiscard]] bool selectionMode() const { return m_selectMode; }
    [[nodiscard]] bool bulkBusy() const { return m_bulkBusy; }
    [[nodiscard]] bool listLoading() const { return m_listLoading; }
    [[nodiscard]] bool summaryLoading() const { return m_loading; }

    /// The card identity: `task_id` on the panel, `id` otherwise (text form).
    [[nodiscard]] QString idOf(const ApprovalItem &item) const;
    [[nodiscard]] QString approveLabel() const;
    [[nodiscard]] QString rejectLabel() const;
    /// How a card is named in the bulk summary.
    [[nodiscard]] QString who(const ApprovalItem &item) const;
    [[nodiscard]] static QString whoOf(const ApprovalItem &item, bool panel);

    void selectKind(const QString &kind);
    void setSelectionMode(bool on);
    void toggleSelected(const QString &id, bool on);
    void selectAllOrNone();

    /// The body of a decision on `item` with the decision sheet's `answer`.
    [[nodiscard]] static kjson::Object decisionBody(const ApprovalItem &item, bool approve,
                                                    bool panel, const QVariantMap &answer);

    QCoro::Task<void> decide(ApprovalItem item, bool approve);
    QCoro::Task<void> bulk(bool approve);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> loadList();
    QCoro::Task<void> loadPanel();
    QCoro::Task<kjson::Object> post(ApprovalItem item, bool approve, QVariantMap answer,
                                    bool panel);
    QCoro::Task<std::optional<QVariantMap>> askDecision(ApprovalItem item, bool approve, int count,
                                                        int skipped);
    QCoro::Task<void> openExtra(QString key);
    QCoro::Task<void> openTaskPage(ApprovalItem task);
    void removeDecided(const QSet<QString> &ids);
    void redraw();
    QWidget *body();
    QWidget *cardBody(const ApprovalItem &item, QVBoxLayout **column, QHBoxLayout **head);
    QHBoxLayout *decisionButtons(const ApprovalItem &item, const QString &keySuffix,
                                 const QString &rejectText, const QString &approveText,
                                 bool approvable);
    QWidget *card(const ApprovalItem &item);
    QWidget *panelCard(const ApprovalItem &task);
    QWidget *check(const ApprovalItem &item);
    QWidget *bulkBar();

    std::optional<QString> m_initialKind;
    QStringList m_kinds;
    QHash<QString, qint64> m_counts;
    QHash<QString, QString> m_captions;
    std::optional<QString> m_selected;
    QList<ApprovalItem> m_items;
    QString m_webUrl;
    QList<ApprovalExtra> m_extras;
    std::exception_ptr m_error;
    bool m_loading = true;
    bool m_listLoading = false;
    bool m_selectMode = false;
    QSet<QString> m_selection;
    bool m_bulkBusy = false;
    QSet<QString> m_posting;
    QList<ApprovalItem> m_panelTasks;
    QHash<QString, QString> m_panelLabels;

    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_outer = nullptr;
    QWidget *m_bottom = nullptr;
};
