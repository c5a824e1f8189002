#pragma once

#include "core/json.h"
#include "screens/pages/model/native_page.h"
#include "ui/runtime/screen.h"

#include <QByteArray>
#include <QHash>
#include <QPageLayout>
#include <QPointer>
#include <QString>

#include <exception>
#include <optional>

struct NativePageBlockHooks;
class KSearchField;
class NativePageFrame;
class KPullRefresh;
class NativePageState;
class QScrollArea;
class QVBoxLayout;

/// A page the server describes (GET page_view.php with "page" and the query of the screen):
/// in `NativePageFrame`, the hero, notice, tabs, search, blocks (stacks, grids, panels, text,
/// tables, charts, boards, calendars, threads) and pager of a "brisel-page/1" model; another
/// schema shows only the page's web button. Every choice (tab, page, server sort) writes the
/// query and reloads; the search text and local sorts redraw the tables at once. Actions open
/// routes or web pages, download files of the workspace's own origin, or post and reload.
/// Registers the page as its printable document while it lives. Loads run on the screen's
/// ticket: late answers are dropped; a failed reload keeps the page unless the server says it
/// is gone (401, 403, 404, 410). Owned by its navigator page; UI thread.
class NativePageScreen final : public KScreen {
    Q_OBJECT
public:
    NativePageScreen(QString page, kjson::Object query, QString label, QWidget *parent = nullptr);
    ~NativePageScreen() override;

    [[nodiscard]] NativePageState &state() const { return *m_state; }
    [[nodiscard]] NativePageFrame *frame() const { return m_frame; }

    /// Changes one query entry (none or "" removes it unless `keepEmpty`), leaves the first
    /// page unless the entry is the page parameter itself, and reloads.
    void set(const QString &key, const kjson::Value &value, bool keepEmpty = false);
    /// Runs an action (route, web, download, or a post after its confirmation).
    QCoro::Task<void> act(area::pages::NativePageAction action);
    /// Runs an action map of a block (read as `NativePageAction`).
    QCoro::Task<void> act(kjson::Object action);
    /// Opens a target (a row, a cell, a card, a route action): in a new desktop tab with Ctrl,
    /// else through the dispatcher, reloading afterwards when it asks.
    QCoro::Task<void> open(area::pages::NativePageAction target);
    /// Opens a target map of a block (read as `NativePageAction`).
    QCoro::Task<void> open(kjson::Object target);
    /// Saves a table block's rows as CSV through the save dialog.
    QCoro::Task<void> exportCsv(qint64 block, area::pages::NativePageBlock table);
    /// Sorts a table block by a column: on the server when the page sorts there, else here.
    void sortColumn(qint64 block, const area::pages::NativePageColumn &column);
    /// The page as PDF for the print service.
    [[nodiscard]] QByteArray document(const std::optional<QPageLayout> &format) const;

    /// The index of child `i` of the block with index `parent`: parent × 100 + 1000 + i, or
    /// none when that leaves 64 bits.
    [[nodiscard]] static std::optional<qint64> childIndex(qint64 parent, qint64 i);
    /// The cell widths of a grid of `count` children at `width` (two weights make a weighted
    /// grid from 900, others share two per row from 1100).
    [[nodiscard]] static QList<double> gridWidths(int count, const kjson::Value *weights,
                                                  double width);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> post(area::pages::NativePageAction action);
    QCoro::Task<void> download(area::pages::NativePageAction action);
    void rebuild();
    void rebuildBlocks();
    QWidget *buildContent();
    QWidget *buildBlocks();
    QWidget *blockView(qint64 index, const area::pages::NativePageBlock &block, int depth);
    QList<QWidget *> blockRows(qint64 index, const area::pages::NativePageBlock &block);
    QWidget *tableView(qint64 index, const area::pages::NativePageBlock &block);
    NativePageBlockHooks blockHooks();
    QWidget *pager(const area::pages::NativePagePagination &pagination);
    /// The search field and the filter controls, or none when the page has neither.
    QWidget *filterRow(const area::pages::NativePage &page);
    void showFailureSnack(const QString &text);
    /// Shows the page busy (or no longer).
    void showBusy(bool busy);
    /// Ends a post or a download: tells of `failure` when it failed, then shows the page idle.
    void endAction(const std::exception_ptr &failure);

    QString m_page;
    QString m_label;
    NativePageState *m_state;
    NativePageFrame *m_frame;
    QWidget *m_bodyHost;
    QVBoxLayout *m_bodyColumn;
    QPointer<QScrollArea> m_scroll;
    KPullRefresh *m_pull = nullptr;
    QPointer<QWidget> m_blocksHost;
    QPointer<KSearchField> m_search;
    QHash<QString, QString> m_freeTexts; ///< what each free-text filter shows, by name
};
