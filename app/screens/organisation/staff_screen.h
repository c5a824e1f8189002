#pragma once

#include "core/json.h"
#include "screens/organisation/model/staff_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QColor>
#include <QPointer>

#include <optional>

class KRecordList;
class KSearchField;
class KTimer;
class QAbstractButton;
class QComboBox;
class QVBoxLayout;
struct KRecordRowData;
struct KStat;

/// The small rules of the staff list and card.
namespace staff {
/// A counter's colour by its key: "active" green, "departments" blue, "results" violet, any
/// other none.
[[nodiscard]] std::optional<QColor> statColor(const QString &key);
/// The counters of a page's `stats`.
[[nodiscard]] QList<KStat> stats(const StaffPage &page);
/// The list row of `person`, keyed `key`.
[[nodiscard]] KRecordRowData row(const StaffPerson &person, const QString &key);
} // namespace staff

/// The company's staff ("staff" module): the page head with its counters, a search (500 ms
/// after the last keystroke, at once on Enter), the status segments and the department
/// selector, the people as rows with photo, code line, department and status chips, and
/// "Load more" while pages follow. A row opens `StaffDetailScreen` with its record.
///
/// Every load — first page, next page, search, filter — takes `KScreen`'s ticket, so an answer
/// asked for before a newer load started (an older search's, a next page's of the old filter)
/// is dropped. A failed first load shows the failed-load pane; a failed reload or next page
/// keeps the rows without a message. Owned by its navigator page; UI thread.
class StaffScreen final : public KScreen {
    Q_OBJECT
public:
    /// How long typing rests before the list reloads.
    static constexpr int kSearchDelayMs = 500;

    explicit StaffScreen(QWidget *parent = nullptr);
    ~StaffScreen() override;

    [[nodiscard]] const std::optional<StaffPage> &page() const { return m_page; }
    [[nodiscard]] const QList<StaffPerson> &items() const { return m_items; }
    [[nodiscard]] QString status() const { return m_status; }
    [[nodiscard]] qint64 department() const { return m_department; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }
    [[nodiscard]] QString titleText() const;

    /// The user's actions, as the controls run them.
    void chooseStatus(const QString &value);
    void chooseDepartment(qint64 id);
    void loadMore();
    void openPerson(int index);

Q_SIGNALS:
    void pageShown();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> loadPage(KLoadTicket ticket, bool append);
    void render();
    void renderHead();
    void renderFilters();
    void renderList();

    std::optional<StaffPage> m_page;
    QList<StaffPerson> m_items;
    QString m_status = QStringLiteral("active");
    qint64 m_department = 0;
    qint64 m_pageNumber = 1;
    bool m_loadingMore = false;

    KScreenFrame m_frame;
    QVBoxLayout *m_headSlot = nullptr;
    KSearchField *m_search = nullptr;
    QWidget *m_statusCaption = nullptr;
    QVBoxLayout *m_statusSlot = nullptr;
    QWidget *m_departmentCaption = nullptr;
    QComboBox *m_departments = nullptr;
    KRecordList *m_list = nullptr;
    QAbstractButton *m_more = nullptr;
    QWidget *m_moreRing = nullptr;
    KTimer *m_searchTimer = nullptr;
    QList<std::pair<QString, QString>> m_shownStatuses;
};

/// One person of the staff list, read-only: photo, name (and its reading when it differs),
/// code, department and status chips, call and e-mail buttons, the attendance profile for
/// users who approve attendance ("attendance.approve") and the web page when its address is
/// trusted. Shows the list's record as it is; loads nothing. Owned by its navigator page; UI
/// thread.
class StaffDetailScreen final : public QWidget {
    Q_OBJECT
public:
    explicit StaffDetailScreen(StaffPerson person, QWidget *parent = nullptr);

    [[nodiscard]] const StaffPerson &person() const { return m_person; }
    /// Opens the person's attendance profile.
    void openAttendanceProfile();

private:
    StaffPerson m_person;
};
