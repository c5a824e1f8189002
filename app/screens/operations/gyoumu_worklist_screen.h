#pragma once

#include "core/json.h"
#include "screens/operations/gyoumu_worklist_model.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QSet>
#include <QString>

#include <optional>

class KSearchField;
class KTimer;
class QToolButton;
class QVBoxLayout;

/// The business worklist of one kind: parts to receive ("receiving"), delivery notes to move
/// on ("delivery") or monthly invoices to make and send ("billing", also any other kind). A
/// header with the way back to the tickets list, the page's note, a search (500 ms after the
/// last key, at once on Enter or clear) and one card per case or client. Every action is
/// posted to the page's endpoint under a busy key (the same target is never posted twice at
/// once); its answer shows as a green snack bar, a refusal as a red one.
///
/// Loads run on the screen's tickets: only the newest answer applies, and it empties the parts
/// marked received here. A failed first load shows the failed-load pane with its retry, a
/// failed reload keeps the page and says nothing. Work that finishes after the screen closed
/// changes and shows nothing. Owned by its navigator page; UI thread.
class GyoumuWorklistScreen final : public KScreen {
    Q_OBJECT
public:
    /// The width from which the cards lay their rows out as tables.
    static constexpr int kWideFrom = 900;

    explicit GyoumuWorklistScreen(QString kind, QWidget *parent = nullptr);
    ~GyoumuWorklistScreen() override;

    [[nodiscard]] const QString &kind() const { return m_kind; }
    [[nodiscard]] const std::optional<area::operations::GyoumuWorklistPage> &page() const
    {
        return m_page;
    }
    [[nodiscard]] const QSet<qint64> &receivedIds() const { return m_received; }
    [[nodiscard]] const QSet<QString> &busyKeys() const { return m_busy; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] bool isWide() const;

    /// Posts `fields` after `kind` under `key`: false at once when the key is busy; shows the
    /// answer's message (else "gw_done") and, with `reload`, loads the page again. A refusal
    /// shows its message in red; any other failure the red "common_error". True only when the
    /// server accepted it.
    QCoro::Task<bool> post(QString key, kjson::Object fields, bool reload = true);
    /// Receives the part `id` and marks it received without a reload.
    QCoro::Task<void> receive(qint64 id);
    /// Asks once, then receives the group's open parts one after another; a refusal ends it.
    QCoro::Task<void> receiveAll(area::operations::GyoumuGroup group);
    /// Runs a delivery row's step, asking first when it needs confirmation.
    QCoro::Task<void> runDeliveryStep(area::operations::GyoumuRow row);
    /// Moves an invoice to its next state, asking first when it needs confirmation.
    QCoro::Task<void> runInvoiceStep(area::operations::GyoumuInvoice invoice);
    /// Asks for a month and generates the group's client's invoice for it.
    QCoro::Task<void> generateInvoice(area::operations::GyoumuGroup group);
    /// The month picker: the chosen "YYYY-MM", or none when cancelled or dismissed.
    QCoro::Task<std::optional<QString>> pickMonth(QString proposed);
    /// Where a case link leads (the tickets list of the case's products, or the ticket).
    void openCase(const gyoumu::CaseLink &link);
    /// The header's back action: the tickets list in the page's state filter.
    void goBack();
    /// Empties the search and loads at once.
    void clearSearch();
    /// Shows `page` as the newest answer of a load: it replaces the page shown and empties the
    /// parts marked received here.
    void showPage(kjson::Object page);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void toast(const QString &text, bool error = false);
    QCoro::Task<bool> confirm(QString text);
    [[nodiscard]] QString label(std::string_view key) const;

    QWidget *buildHero();
    QWidget *buildNote(const QString &text);
    QWidget *buildEmpty(const QString &text);
    QWidget *buildSearch();
    QWidget *groupCard(QWidget *body, QWidget *head);
    QWidget *button(const QString &text, const QString &icon, std::function<void()> onPress,
                    bool busy = false, bool outline = false, const QString &name = {});
    QWidget *pill(const QString &text, const QString &tone);
    QWidget *webButton(const QString &url);
    QWidget *caseLink(const QString &caseNo, qint64 ticket, const QString &url, qint64 products,
                      const QString &unit);
    QWidget *table(const QList<area::operations::GyoumuColumn> &columns,
                   const std::function<QList<QWidget *>(int)> &cells, int count,
                   const QList<int> &weights, QWidget *headAction);

    QWidget *receivingGroup(const area::operations::GyoumuGroup &group);
    QWidget *receivingAction(const area::operations::GyoumuRow &row);
    QWidget *deliveryGroup(const area::operations::GyoumuGroup &group);
    QWidget *deliveryCell(const area::operations::GyoumuRow &row, const QString &key);
    QWidget *deliveryAction(const area::operations::GyoumuRow &row, bool showDone);
    QWidget *billingGroup(const area::operations::GyoumuGroup &group);
    QWidget *billingRow(const area::operations::GyoumuRow &row,
                        const QList<area::operations::GyoumuColumn> &columns, bool multi,
                        bool wide);

    QString m_kind;
    KToneColors m_palette;
    std::optional<area::operations::GyoumuWorklistPage> m_page;
    QSet<qint64> m_received;
    QSet<QString> m_busy;
    KScreenFrame m_frame;
    QToolButton *m_openWeb = nullptr;
    KSearchField *m_search;
    KTimer *m_debounce;
    std::optional<bool> m_shownWide;
};
