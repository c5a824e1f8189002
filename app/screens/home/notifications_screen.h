#pragma once

#include "core/json.h"
#include "screens/home/model/notifications_page.h"
#include "ui/runtime/screen.h"
#include "ui/translation/reader_translation.h"

#include <QPointer>

#include <exception>
#include <optional>
#include <tuple>

class KActionButton;
class KLoading;
class KPageHero;
class KSearchField;
class KTabStrip;
class KTimer;
class QComboBox;
class QGridLayout;
class QStackedLayout;
class QVBoxLayout;
class KAppBar;
class KHomeText;
class NotifRowsView;

/// The signed-in user's notifications as the server's notifications page describes them: a
/// hero with the unread count and "mark all as read", the server's tabs, a filter panel
/// (search, type, sort), the rows and "load more" for further pages.
///
/// Opening an unread row marks it read at once (the hub's badge drops by its number of ids and
/// the read action is posted without waiting) and opens its target through the route
/// dispatcher; archived rows do nothing. Texts that the server is still translating are
/// watched: on a translation event the pages holding them are fetched again and the
/// translations merged into the rows shown.
///
/// Every load (first page, filters, "load more") takes the screen's newest ticket, so only the
/// latest may change the rows. A failed first load shows the failed-load pane; later failures
/// keep the rows and show a server's message in a red snack bar. Pulling past the top of the
/// rows, F5 and Ctrl+R reload. Owned by its navigator page; UI thread.
class NotificationsScreen final : public KScreen {
    Q_OBJECT
public:
    explicit NotificationsScreen(QWidget *parent = nullptr);
    ~NotificationsScreen() override;

    [[nodiscard]] const std::optional<area::home::NotificationsPage> &page() const
    {
        return m_page;
    }
    [[nodiscard]] const kjson::Array &items() const;
    [[nodiscard]] const QString &tab() const { return m_tab; }
    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] const QString &sort() const { return m_sort; }
    [[nodiscard]] int loadedPage() const { return m_loadedPage; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }
    [[nodiscard]] bool watchingTranslations() const;

    /// The user's actions, as the controls run them.
    void selectTab(const QString &key);
    void setType(const QString &type);
    void setSort(const QString &sort);
    void clearFilters();
    void loadMore();
    QCoro::Task<void> openRecord(int index);
    QCoro::Task<void> markAll();
    /// Shows a fetched page as the newest load does: page 1 replaces the rows, a further page
    /// (`more`) appends its rows to those shown.
    void applyPage(kjson::Object answer, int page, bool more);
    /// Fetches the pages that hold rows still waiting for their translation and merges them
    /// (what a translation event runs).
    QCoro::Task<void> refreshTranslations();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<kjson::Object> fetchPage(int page);
    QCoro::Task<kjson::Array> fetchRows(int page);
    QCoro::Task<void> runLoad(KLoadTicket ticket, bool more);
    static QCoro::Task<void> postRead(QList<qint64> ids);

    void buildFrame();
    void render();
    void renderHead();
    void renderRows();
    void renderMore();
    void placeFilters();
    void updateClear();
    [[nodiscard]] QString label(std::string_view key) const;
    [[nodiscard]] QString searchText() const;

    std::optional<area::home::NotificationsPage> m_page;
    std::exception_ptr m_error;
    bool m_loading = true;
    bool m_loadingMore = false;
    QString m_tab = QStringLiteral("all");
    QString m_type;
    QString m_sort = QStringLiteral("desc");
    int m_loadedPage = 1;
    KReaderTranslationPages m_pages;
    KReaderTranslationRefresh *m_translations = nullptr;

    KTimer *m_searchDelay = nullptr;
    KAppBar *m_bar = nullptr;
    QStackedLayout *m_body = nullptr;
    KLoading *m_loadingView = nullptr;
    QPointer<QWidget> m_errorPane;
    QWidget *m_scroll = nullptr;
    QVBoxLayout *m_heroSlot = nullptr;
    QPointer<KPageHero> m_hero;
    KTabStrip *m_tabs = nullptr;
    QWidget *m_filters = nullptr;
    QGridLayout *m_filterGrid = nullptr;
    KSearchField *m_search = nullptr;
    QComboBox *m_typeMenu = nullptr;
    QComboBox *m_sortMenu = nullptr;
    QWidget *m_clear = nullptr;
    NotifRowsView *m_rows = nullptr;
    QWidget *m_empty = nullptr;
    KHomeText *m_emptyText = nullptr;
    QWidget *m_moreRow = nullptr;
    KActionButton *m_moreButton = nullptr;
    KLoading *m_moreSpinner = nullptr;
    int m_filterMode = -1;
    bool m_filling = false;
    /// What the head shows, with the tab, type, sort and language it was built for.
    std::optional<std::tuple<area::home::NotificationsHead, QString, QString, QString, QString>>
        m_headShown;
};
