#pragma once

#include "core/json.h"
#include "screens/operations/model/tickets_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>

#include <optional>

class KAppBar;
class KCard;
class KLoading;
class KSearchField;
class KSegmented;
class KTimer;
class QCheckBox;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class TicketsListView;

/// The company's work orders: a header with the total and the page position, key-figure
/// tiles, flow chips that filter by state, a search field, section buttons and an
/// internal-tickets box, then the tickets (cards below 900 pixels of width, a table from 900)
/// and "Load more". A ticket opens `TicketDetailScreen`.
///
/// Every filter change and the search (500 ms after the last keystroke, Enter at once) load
/// page 1 through `reload()`; "Load more" loads the next page through `reloadWith`, so a
/// filter change drops a next page still on its way and only the newest answer shows. A
/// failed first load shows the failed-load pane; a failed later load or next page keeps the
/// list and says nothing. Owned by its navigator page; UI thread.
class TicketsScreen final : public KScreen {
    Q_OBJECT
public:
    /// How long typing rests before the list reloads.
    static constexpr int kSearchDelayMs = 500;
    /// The width from which the tickets show as a table and the tiles in one row.
    static constexpr int kWideFrom = 900;

    explicit TicketsScreen(QString initialFstate = QStringLiteral("all"),
                           kjson::Object initial = {}, QWidget *parent = nullptr);
    ~TicketsScreen() override;

    /// The query of a load of `page` (fixed order).
    [[nodiscard]] static kjson::Object query(const area::operations::TicketsStart &start,
                                             const QString &fstate, const QString &section,
                                             bool internal, const QString &search, int page);
    /// The header chip: "<total> · <page>/<total pages>".
    [[nodiscard]] static QString positionText(const area::operations::TicketsPage &page);
    /// A key-figure tone's colour.
    [[nodiscard]] static QColor toneColor(const QString &tone);
    /// A key figure's icon name by its key.
    [[nodiscard]] static QString kpiIcon(const QString &key);

    [[nodiscard]] const std::optional<area::operations::TicketsPage> &page() const
    {
        return m_page;
    }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString fstate() const { return m_fstate; }
    [[nodiscard]] TicketsListView *list() const { return m_list; }
    [[nodiscard]] bool isLoadingMore() const { return m_loadingMore; }

    /// The user's actions, as the controls run them.
    void tapFlow(const QString &key);
    void chooseSection(const QString &value);
    void setInternal(bool internal);
    void loadMore();
    void openTicket(int index);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> runLoadMore(KLoadTicket ticket);
    QCoro::Task<void> fetch(KLoadTicket ticket, int page, bool append);
    void render();
    void renderHead();
    void renderKpis();
    void renderFlow();
    void renderSections();
    void renderMore();
    [[nodiscard]] QString label(std::string_view key) const;
    [[nodiscard]] bool wide() const;

    area::operations::TicketsStart m_start;
    QString m_fstate;
    QString m_section;
    bool m_internal = false;
    std::optional<area::operations::TicketsPage> m_page;
    int m_loadedPage = 1;
    bool m_loading = true;
    bool m_loadingMore = false;
    /// A first page (a search, a filter, a refresh) is on its way: the shown rows are about to
    /// go, so no next page of them is asked for.
    bool m_reloading = false;
    std::optional<bool> m_shownWide;

    KScreenFrame m_frame;
    QVBoxLayout *m_headSlot = nullptr;
    QVBoxLayout *m_kpiSlot = nullptr;
    QVBoxLayout *m_flowSlot = nullptr;
    QVBoxLayout *m_sectionSlot = nullptr;
    QVBoxLayout *m_moreSlot = nullptr;
    KSearchField *m_search = nullptr;
    QCheckBox *m_internalBox = nullptr;
    TicketsListView *m_list = nullptr;
    KCard *m_empty = nullptr;
    QPointer<QWidget> m_head;
    QPointer<QWidget> m_kpis;
    QPointer<QWidget> m_flow;
    QPointer<QWidget> m_sections;
    QPointer<QWidget> m_more;
    KTimer *m_searchTimer = nullptr;
};
