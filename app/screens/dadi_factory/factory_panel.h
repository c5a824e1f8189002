#pragma once

#include "dadi/model/dadi_model.h"
#include "screens/dadi_factory/model/factory_panel_page.h"
#include "screens/dadi_ticket/model/ticket_args.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KLoadCycle;
class KLoadTicket;
class KLoading;
class KScreenTimer;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

/// The production panel of the factory overview: one tab of the server's factory model
/// ("live", "workflow", "transit", "rudazo" or "completed") as a list of work orders, with a
/// toolbar (search, the planning filters on "workflow", the page size on "completed", cards or
/// list), planning cards on "live" and "workflow" (a table in list mode), plain cards on the
/// other tabs, and paging on "completed". Every action on a work order is posted back to the
/// panel's endpoint and followed by a reload.
///
/// Loads run in the panel's load cycle: only the reply of the newest one applies, and none
/// asked for under another language, account or workspace. A foreground load shows a
/// spinner and clears the shown error; a background refresh (the live tab's 30-second timer)
/// keeps the items until its reply, and its error replaces them too. Actions are serialised by
/// a busy flag: a second one while a post runs sends nothing. The host rebuilds the panel when
/// its tab or the overview's model changes. Owned by its host; UI thread.
class DadiFactoryPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr char kPath[] = "/api/mobile/v1/factory_panel.php";
    /// What the live tab reports after a load without a search text: the reply's `total`.
    using LiveTotal = std::function<void(qint64)>;

    DadiFactoryPanel(DadiApi &api, DadiS texts, QString tab, LiveTotal onLiveTotal,
                     QWidget *parent = nullptr);
    ~DadiFactoryPanel() override;

    [[nodiscard]] const QString &tab() const { return m_tab; }
    [[nodiscard]] const DadiS &texts() const { return m_texts; }
    /// The last reply whose `ok` was true.
    [[nodiscard]] const std::optional<area::dadi_factory::FactoryPanelPage> &model() const
    {
        return m_model;
    }
    [[nodiscard]] const std::optional<QString> &loadError() const { return m_error; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] int pageSize() const { return m_pageSize; }
    [[nodiscard]] const QString &bucket() const { return m_bucket; }
    [[nodiscard]] bool listMode() const { return m_listMode; }
    [[nodiscard]] bool expanded(qint64 id) const { return m_expanded.contains(id); }
    [[nodiscard]] QLineEdit *searchField() const { return m_field; }
    [[nodiscard]] KScreenTimer *refreshTimer() const { return m_timer; }
    /// The number of card columns drawn now.
    [[nodiscard]] int columns() const { return m_columns; }

    /// The server text under `key` when it is neither empty nor the key itself, else
    /// `fallback`.
    [[nodiscard]] QString tx(const QString &key, const QString &fallback) const;
    /// True only when the model's `permissions` hold exactly true under `permission`.
    [[nodiscard]] bool can(std::string_view permission) const;
    /// The model's work orders, and those the planning filter keeps.
    [[nodiscard]] QList<area::dadi_factory::FactoryOrder> items() const;
    [[nodiscard]] QList<area::dadi_factory::FactoryOrder> visibleItems() const;

    /// Starts a load as the newest one; `background` keeps the shown items and error.
    void load(bool background = false);
    /// Sets the page, loads, and brings the toolbar back into view.
    void changePage(int page);
    void setPageSize(int size);
    void setBucket(const QString &bucket);
    void setListMode(bool list);
    /// Page 1 with the search field's text.
    void search();
    void toggleExpanded(qint64 id);

    /// Posts one action form; on success shows "Saved" and reloads (the busy flag stays set
    /// until the reload ends). False when busy, refused, failed, or the panel went away.
    QCoro::Task<bool> send(DadiPairs form);
    /// Asks to confirm `action` on `item` (the dialog titled `label`), then sends it with
    /// `ticket_id` and `extra`.
    QCoro::Task<void> confirm(area::dadi_factory::FactoryOrder item, QString action, QString label,
                              std::optional<QString> description, DadiPairs extra);
    /// Completes a work order: on "live" straight to the confirmation, elsewhere after the
    /// choice of mode.
    QCoro::Task<void> complete(area::dadi_factory::FactoryOrder item);
    /// Opens the work order's ticket (on `stepKey` when given); reloads once it is closed.
    void open(const area::dadi_factory::FactoryOrder &item, const QString &stepKey = {});
    /// Opens the manufacturing plan; reloads when it closes with a saved change.
    void plan(const area::dadi_factory::FactoryOrder &item);
    /// The site plan of a work order on its way to the construction site: asks the server for
    /// the site steps and toolboxes, shows the dialog and sends what was saved in it.
    QCoro::Task<void> sitePlan(area::dadi_factory::FactoryOrder item);
    /// The delivery settings of a work order in transit: the dialog, then what was saved in it.
    QCoro::Task<void> delivery(area::dadi_factory::FactoryOrder item);
    /// Once the next load has succeeded, starts `action` on the work order `order` as its card's
    /// button would: "plan" (the manufacturing plan), "site" (the site plan) or "delivery" (the
    /// delivery settings). Nothing starts when the order is not listed, its card has no such
    /// button, or the load fails. Used by routes that open a work order's dialog directly.
    void startWhenLoaded(const QString &action, qint64 order);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class DadiFactoryCards;

    [[nodiscard]] bool production() const { return m_tab == QLatin1String("live"); }
    [[nodiscard]] bool planningCards() const;
    [[nodiscard]] QString ft(const QString &jp, const QString &pt, const QString &en) const;
    [[nodiscard]] int columnsFor(int width) const;

    /// Runs a load as the panel's newest and completes when it ended.
    QCoro::Task<void> runLoad(bool background);
    QCoro::Task<void> fetch(KLoadTicket ticket, bool background);
    QCoro::Task<void> runOpen(DadiTicketArgs args);
    QCoro::Task<void> runPlan(area::dadi_factory::FactoryOrder item);
    void startPending();
    static QCoro::Task<void> reloadOf(QPointer<DadiFactoryPanel> panel);
    void tick();

    void buildToolbar();
    void fitToolbar();
    void render();
    void renderToolbar();
    [[nodiscard]] QWidget *buildContent();
    [[nodiscard]] QWidget *buildTable(const QList<area::dadi_factory::FactoryOrder> &items,
                                      QWidget *parent);
    [[nodiscard]] QWidget *buildPaging(QWidget *parent);
    [[nodiscard]] QWidget *deadlineButton(const area::dadi_factory::FactoryOrder &item,
                                          bool iconOnly, QWidget *parent);

    DadiApi &m_api;
    DadiS m_texts;
    QString m_tab;
    LiveTotal m_onLiveTotal;

    std::optional<area::dadi_factory::FactoryPanelPage> m_model;
    std::optional<QString> m_error;
    bool m_loading = true;
    bool m_busy = false;
    int m_page = 1;
    int m_pageSize = 10;
    KLoadCycle *m_cycle = nullptr;
    QString m_bucket = QStringLiteral("all");
    bool m_listMode = false;
    QSet<qint64> m_expanded;
    int m_columns = 1;
    QString m_pendingAction;
    qint64 m_pendingOrder = 0;

    QVBoxLayout *m_column = nullptr;
    QWidget *m_toolbar = nullptr;
    QLineEdit *m_field = nullptr;
    QList<QPushButton *> m_chips;
    QComboBox *m_sizeBox = nullptr;
    QToolButton *m_cardsButton = nullptr;
    QToolButton *m_listButton = nullptr;
    KLoading *m_busyBar = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_paging;
    KScreenTimer *m_timer = nullptr;
};
