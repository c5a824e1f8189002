#pragma once

#include "screens/organisation/model/directory_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QColor>
#include <QPointer>

#include <optional>

class KLoading;
class KRecordList;
class KSearchField;
class QAbstractButton;
class QVBoxLayout;
struct KRecordRowData;
struct KStat;

/// The small rules of the directory and its record card.
namespace directory {
/// Whether `type` is the client directory ("client"); any other type is the suppliers'.
[[nodiscard]] bool isClient(const QString &type);
/// The app bar title of `type` when the page gives none: `mod_clients` or `mod_suppliers`.
[[nodiscard]] QString typeTitle(const QString &type);
/// A counter's colour by its key: "active" green, "inactive" slate, "results" violet, any
/// other none.
[[nodiscard]] std::optional<QColor> statColor(const QString &key);
/// The counters of the head (a missing or null value shows "0").
[[nodiscard]] QList<KStat> stats(const DirectoryHead &head);
/// The Material icon of a record of `type`: an office building for clients, a truck else.
[[nodiscard]] QString recordIcon(const QString &type);
/// The list row of `record` in a directory of `type`, keyed `key`.
[[nodiscard]] KRecordRowData row(const DirectoryRecord &record, const QString &type,
                                 const QString &key);
} // namespace directory

/// The read-only directory of the company's clients or suppliers (routes "client" and
/// "supplier" without an id, modules "clients" and "suppliers"): the page head with its
/// counters, the kind tabs and their note (suppliers), the search and status segments, then
/// one row per record with a call button, and "Load more" while pages follow. A row opens
/// `DirectoryDetailScreen`. Title, counters, statuses, kinds and note come from the last answer
/// that carried `stats` (first pages), so a next page keeps them.
///
/// Every load takes `KScreen`'s ticket: a next page or an older search answered after a newer
/// load started is dropped. A failed first page shows the failed-load pane, even over rows;
/// a failed next page shows nothing and the same page is asked for on the next press. Owned by
/// its navigator page; UI thread.
class DirectoryScreen final : public KScreen {
    Q_OBJECT
public:
    explicit DirectoryScreen(QString type, QWidget *parent = nullptr);

    [[nodiscard]] QString type() const { return m_type; }
    [[nodiscard]] const QList<DirectoryRecord> &items() const { return m_items; }
    [[nodiscard]] const DirectoryHead &head() const { return m_head; }
    [[nodiscard]] QString status() const { return m_status; }
    [[nodiscard]] QString kind() const { return m_kind; }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }
    [[nodiscard]] QString titleText() const;

    /// The user's actions, as the controls run them.
    void chooseStatus(const QString &value);
    void chooseKind(const QString &value);
    void loadMore();
    void openRecord(int index);
    void callRecord(int index);

Q_SIGNALS:
    void pageShown();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> loadPage(KLoadTicket ticket, bool more);
    void render();
    void renderHead();
    void renderList();

    QString m_type;
    QList<DirectoryRecord> m_items;
    DirectoryHead m_head;
    bool m_received = false;
    bool m_hasMore = false;
    bool m_loadingMore = false;
    bool m_loadingFirst = false;
    qint64 m_page = 1;
    QString m_status = QStringLiteral("active");
    QString m_kind = QStringLiteral("material");

    KScreenFrame m_frame;
    QVBoxLayout *m_headSlot = nullptr;
    KSearchField *m_search = nullptr;
    QVBoxLayout *m_statusSlot = nullptr;
    KLoading *m_rowsLoading = nullptr;
    KRecordList *m_list = nullptr;
    QWidget *m_empty = nullptr;
    QAbstractButton *m_more = nullptr;
};

/// One client or supplier, read-only (routes "client" and "supplier" with an id, a directory
/// row): the contact card with call, e-mail and map buttons, the contact and identification
/// sections (blank rows and empty sections left out), the recent work orders (their status in
/// the neutral grey), the view-only hint and the record's web page when its address is
/// trusted. An answer without an `item` map counts as a failure. Owned by its navigator page;
/// UI thread.
class DirectoryDetailScreen final : public KScreen {
    Q_OBJECT
public:
    DirectoryDetailScreen(QString type, qint64 id, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<DirectoryRecord> &record() const { return m_record; }
    [[nodiscard]] QString titleText() const;

Q_SIGNALS:
    void pageShown();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();

    QString m_type;
    qint64 m_id;
    std::optional<DirectoryRecord> m_record;
    KScreenFrame m_frame;
};
