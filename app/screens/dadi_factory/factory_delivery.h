#pragma once

#include "dadi/model/dadi_model.h"
#include "screens/dadi_factory/model/factory_delivery_page.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KLoadCycle;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

/// A date as "YYYY-MM-DD", every part padded with zeros.
[[nodiscard]] QString dadiIsoDate(const QDate &date);
/// A text read strictly as "YYYY-MM-DD"; anything else gives an invalid date.
[[nodiscard]] QDate dadiReadIsoDate(const QString &text);

/// The "Awaiting delivery" tab of the factory overview: finished work orders waiting to go to
/// the customer. When the server asks for a leader, only the leader prompt shows until a
/// leader's badge was accepted; the authorisation is ended on the server when the view goes.
/// Users who may deliver tick rows (up to the batch limit) or deliver one row through
/// `DadiDeliveryConfirmation`; after a delivery the list reloads and `onDone` runs.
/// Loads are numbered: only the newest reply applies. UI thread.
class DadiFactoryDelivery final : public QWidget {
    Q_OBJECT
public:
    DadiFactoryDelivery(DadiApi &api, DadiS texts, std::function<void()> onDone,
                        QWidget *parent = nullptr);
    ~DadiFactoryDelivery() override;

    QCoro::Task<void> load();
    QCoro::Task<void> authorizeLeader();
    QCoro::Task<void> confirm(QList<area::dadi_factory::FactoryDeliveryOrder> rows);

    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool leaderActive() const { return m_leaderActive; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] const std::optional<area::dadi_factory::FactoryLeaderPrompt> &copy() const
    {
        return m_copy;
    }
    [[nodiscard]] const QList<qint64> &selected() const { return m_selected; }
    [[nodiscard]] QList<area::dadi_factory::FactoryDeliveryOrder> rows() const;
    [[nodiscard]] int batchLimit() const;
    [[nodiscard]] bool canDeliver() const;
    [[nodiscard]] QLineEdit *searchField() const { return m_search; }
    void toggle(qint64 id, bool on);
    void toggleAll();

private:
    [[nodiscard]] QString tr3(const QString &jp, const QString &pt, const QString &en) const;
    [[nodiscard]] QString tx(std::string_view key, const QString &fallback) const;
    [[nodiscard]] QList<area::dadi_factory::FactoryDeliveryOrder> chosen() const;
    void render();
    [[nodiscard]] QWidget *buildLeader(QWidget *parent);
    [[nodiscard]] QWidget *buildBatchBar(QWidget *parent);
    [[nodiscard]] QWidget *buildRow(const area::dadi_factory::FactoryDeliveryOrder &row,
                                    QWidget *parent);

    DadiApi &m_api;
    DadiS m_texts;
    std::function<void()> m_onDone;

    QList<qint64> m_selected;
    std::optional<area::dadi_factory::FactoryDeliveryPage> m_page;
    std::optional<QString> m_error;
    std::optional<area::dadi_factory::FactoryLeaderPrompt> m_copy;
    bool m_leaderActive = false;
    bool m_loading = true;
    bool m_busy = false;
    KLoadCycle *m_cycle = nullptr; ///< only the newest load shows; the panel shows it itself

    QWidget *m_searchRow = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clear = nullptr;
    QVBoxLayout *m_body = nullptr;
    QPointer<QWidget> m_view;
};

/// The dialog that delivers one or more work orders: one date for all or one per order, then
/// the receipt (orders not recorded, the print line, reprint and the notes as one PDF). Closes
/// with true once a delivery was sent, whatever came back; back is refused while an action
/// runs or after sending. Only one action runs at a time. Owned by its overlay; UI thread.
class DadiDeliveryConfirmation final : public QWidget {
    Q_OBJECT
public:
    DadiDeliveryConfirmation(DadiApi &api, DadiS texts,
                             QList<area::dadi_factory::FactoryDeliveryOrder> items, QDate today,
                             QHash<QString, QString> serverTexts, QWidget *parent = nullptr);

    /// Shows the dialog over `context`'s window; true when a delivery was sent.
    static QCoro::Task<bool> open(QWidget *context, DadiApi &api, DadiS texts,
                                  QList<area::dadi_factory::FactoryDeliveryOrder> items,
                                  QDate today, QHash<QString, QString> serverTexts);

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool delivered() const { return m_delivered; }
    [[nodiscard]] bool printed() const { return m_printed; }
    [[nodiscard]] bool perItem() const { return m_perItem; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] const std::optional<area::dadi_factory::FactoryDeliveryReceipt> &result() const
    {
        return m_result;
    }
    [[nodiscard]] QDate sharedDate() const { return m_sharedDate; }
    [[nodiscard]] QDate dateOf(qint64 id) const { return m_dates.value(id); }
    [[nodiscard]] QList<qint64> deliveryIds() const;
    /// Whether back may close the dialog now.
    [[nodiscard]] bool mayGoBack() const { return !m_busy && !m_delivered; }
    void setPerItem(bool perItem);
    void setSharedDate(QDate date);
    void setDate(qint64 id, QDate date);

    QCoro::Task<void> submit();
    QCoro::Task<void> reprint();
    QCoro::Task<void> pdf();

private:
    [[nodiscard]] QString tr3(const QString &jp, const QString &pt, const QString &en) const;
    [[nodiscard]] QString tx(std::string_view key, const QString &fallback) const;
    [[nodiscard]] QDate dateFor(const area::dadi_factory::FactoryDeliveryOrder &row) const;
    [[nodiscard]] QString pdfLabel() const;
    QCoro::Task<void> pickDate(std::optional<qint64> id, QString reference);
    void render();
    [[nodiscard]] QWidget *buildInput(QWidget *parent);
    [[nodiscard]] QWidget *buildReceipt(QWidget *parent);

    DadiApi &m_api;
    DadiS m_texts;
    QList<area::dadi_factory::FactoryDeliveryOrder> m_items;
    QDate m_today;
    /// The list's texts by key, null ones left out.
    QHash<QString, QString> m_serverTexts;

    QDate m_sharedDate;
    QMap<qint64, QDate> m_dates;
    bool m_perItem = false;
    bool m_busy = false;
    bool m_printed = false;
    bool m_delivered = false;
    std::optional<QString> m_error;
    std::optional<area::dadi_factory::FactoryDeliveryReceipt> m_result;

    QVBoxLayout *m_body = nullptr;
    QPointer<QWidget> m_view;
};
