#pragma once

#include "core/json.h"
#include "screens/attendance_admin/att_manage.h"
#include "screens/attendance_admin/model/attendance_control_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QColor>
#include <QPointer>

#include <memory>
#include <optional>

class AttRecordView;
class KSearchField;
class QPushButton;
class QToolButton;
class QVBoxLayout;

/// The administrators' view of everybody's attendance records for a period: quick period
/// chips, the period, a search (on Enter) and a status filter, four key figures, who has not
/// clocked in today, the day's absences and the records page after page ("more" appends the
/// next). When the server marks the user as privileged the screen loads the management meta
/// once; with a meta that allows managing, the register menu shows and a tapped record opens
/// its sheet. A page or sheet that closes with true reloads page 1.
///
/// Loads run on the screen's tickets: the newest wins, so a reload drops a page still on its
/// way; a further page never starts while any load runs. A failed first load shows the
/// failed-load pane; later failures keep what is shown, silently. Owned by its navigator page;
/// UI thread.
class AttendanceControlScreen final : public KScreen {
    Q_OBJECT
public:
    AttendanceControlScreen(QString from, QString to, QString status, QString searchText,
                            QWidget *parent = nullptr);
    ~AttendanceControlScreen() override;

    /// The query of a load: `from`, `to`, `status` (unless "all"), the trimmed `q` when not
    /// empty, then `page`.
    [[nodiscard]] static kjson::Object query(const QString &from, const QString &to,
                                             const QString &status, const QString &search,
                                             int page);

    [[nodiscard]] const std::optional<AttendanceControlPage> &page() const { return m_page; }
    [[nodiscard]] const QList<AttendanceRecord> &rows() const { return m_rows; }
    [[nodiscard]] const std::shared_ptr<const KAttManage> &meta() const { return m_meta; }
    [[nodiscard]] const QString &from() const { return m_from; }
    [[nodiscard]] const QString &to() const { return m_to; }
    [[nodiscard]] const QString &status() const { return m_status; }
    [[nodiscard]] int currentPage() const { return m_pageNo; }
    [[nodiscard]] bool isLoadingMore() const { return m_loadingMore; }
    [[nodiscard]] bool offersMore() const;
    [[nodiscard]] AttRecordView *records() const { return m_records; }
    [[nodiscard]] KSearchField *search() const { return m_search; }
    [[nodiscard]] QPushButton *statusButton() const { return m_statusButton; }
    [[nodiscard]] QToolButton *registerButton() const { return m_register; }
    [[nodiscard]] QString titleText() const;

    /// One entry of the register menu.
    struct RegisterEntry {
        QString value;
        QString text;
        /// Opens a web page (the kind has no form in the program).
        bool external = false;
    };
    /// The register menu's entries (the divider left out), empty without a meta.
    [[nodiscard]] QList<RegisterEntry> registerEntries() const;

    /// The user's actions, as the controls run them.
    void loadMore();
    void chooseRange(const AttendanceControlRange &range);
    void chooseStatus(const QString &key);
    void submitSearch();
    QCoro::Task<void> openRecord(int row);
    QCoro::Task<void> chooseRegister(QString value);

Q_SIGNALS:
    /// The management meta arrived and allows managing.
    void metaReady();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> loadNext(KLoadTicket ticket);
    QCoro::Task<void> fetch(KLoadTicket ticket, bool next);
    QCoro::Task<void> loadMeta();
    QCoro::Task<void> openPage(QWidget *page);
    void apply(AttendanceControlPage answer, int pageNo, bool next);
    void render();
    void renderFooter();
    void showRegisterMenu();
    QWidget *buildChips();
    QWidget *buildFilters();
    QWidget *buildFigures();
    QWidget *buildMissing();
    QWidget *buildAbsences();

    QString m_from;
    QString m_to;
    QString m_status;
    /// The last page's answer; its records are moved into `m_rows`.
    std::optional<AttendanceControlPage> m_page;
    QList<AttendanceRecord> m_rows;
    int m_pageNo = 1;
    bool m_loadingMore = false;
    bool m_metaAsked = false;
    std::shared_ptr<const KAttManage> m_meta;
    KScreenFrame m_frame;
    KSearchField *m_search = nullptr;
    QToolButton *m_register = nullptr;
    QPointer<QPushButton> m_statusButton;
    QPointer<AttRecordView> m_records;
    QPointer<QWidget> m_empty;
    QPointer<QWidget> m_footer;
    QPointer<QVBoxLayout> m_footerHost;
};
