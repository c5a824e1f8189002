#pragma once

#include "screens/stock/model/stock_panel_page.h"
#include "ui/runtime/screen.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <utility>

class KChipButton;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QStackedWidget;
class StockScreen;

/// The stock panel: the company's stock lists under the tabs the server names, an overview of
/// every type ("dashboard") and one tab per stock type. A row of chips picks the tab; below it
/// each opened tab's list (an embedded `StockScreen`) stays alive while another shows, so its
/// search, filters, loaded pages and scroll position survive a switch. Hidden lists take no
/// keyboard focus and their timers rest.
///
/// The panel's page loads at start and from the failed-load pane's retry; a load drops every
/// opened tab and opens the chosen one anew. F5 / Ctrl+R reload the shown tab's list, not the
/// panel. A page without any known tab fails with "No stock panel tabs".
///
/// Owned by its navigator page; UI thread.
class StockPanelScreen final : public KScreen {
    Q_OBJECT
public:
    /// `tab` the tab to show first when the page lists it (else the page's first known tab).
    explicit StockPanelScreen(QString tab = {}, QWidget *parent = nullptr);
    ~StockPanelScreen() override;

    [[nodiscard]] const std::optional<StockPanelPage> &page() const { return m_page; }
    [[nodiscard]] QString selectedTab() const { return m_selected; }
    /// The opened tabs' keys, in the order they were first opened.
    [[nodiscard]] QStringList openedTabs() const;
    /// The list of an opened tab, or null.
    [[nodiscard]] StockScreen *list(const QString &key) const;
    /// The chip of a tab, or null.
    [[nodiscard]] KChipButton *chip(const QString &key) const;
    [[nodiscard]] QScrollArea *chipRow() const { return m_chipScroll; }

    /// Shows `key`'s list, creating it on first use (the user's pick of a chip).
    void openTab(const QString &key);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    [[nodiscard]] QString failureDetail(std::exception_ptr error) const override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void buildChips();
    void centreChip(const QString &key);

    QString m_firstTab;
    std::optional<StockPanelPage> m_page;
    QString m_selected;
    QList<std::pair<QString, QPointer<StockScreen>>> m_opened;
    QList<std::pair<QString, QPointer<KChipButton>>> m_chips;

    QLabel *m_title = nullptr;
    QStackedLayout *m_body = nullptr;
    QWidget *m_loadingView = nullptr;
    QWidget *m_content = nullptr;
    QScrollArea *m_chipScroll = nullptr;
    QStackedWidget *m_lists = nullptr;
};
