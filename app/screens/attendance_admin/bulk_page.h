#pragma once

#include "core/json.h"
#include "screens/attendance_admin/att_manage.h"
#include "screens/attendance_admin/model/attendance_manage_meta.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QWidget>

#include <memory>

class KKitLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;

/// The staff of bulk entry that pass the search, each a check row ticked while its id is
/// selected. The selection keeps the order in which ids were added. UI thread.
class AttBulkStaffModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit AttBulkStaffModel(QList<AttendanceBulkPerson> staff, QObject *parent = nullptr);
    /// Shows the staff whose name holds the trimmed, lower-cased text (all for none).
    void setSearch(const QString &text);
    [[nodiscard]] const QList<qint64> &selection() const { return m_selection; }
    /// Ticks or unticks the shown row `row`.
    void toggle(int row);
    /// Select all over the shown staff: clears them when all are selected, else adds them.
    void selectShown();
    [[nodiscard]] int shownCount() const { return int(m_shown.size()); }
    [[nodiscard]] bool isEmpty() const { return m_staff.isEmpty(); }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

Q_SIGNALS:
    void selectionChanged();

private:
    [[nodiscard]] qint64 idAt(int row) const;

    QList<AttendanceBulkPerson> m_staff;
    QList<int> m_shown;
    QList<qint64> m_selection;
};

/// Adds the attendance records of the chosen staff for today, yesterday or a range of up to
/// 400 days: one "bulk_add_records" per day, each posted after the previous answer, with the
/// progress and a summary of the server's counts. A refused or failed day counts every
/// selected person as an error and the run goes on. Days step by calendar day. Back is refused
/// while a run goes; close after a run gives true, cancel before one false. Owned by its
/// navigator page; UI thread.
class AttendanceBulkPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxDays = 400;

    explicit AttendanceBulkPage(std::shared_ptr<const KAttManage> meta, QWidget *parent = nullptr);
    ~AttendanceBulkPage() override;

    /// The days of a run for a period ("today", "yesterday", "range") as the page holds it.
    [[nodiscard]] QStringList dates() const;
    void setPeriod(const QString &period);
    [[nodiscard]] const QString &period() const { return m_period; }
    void setRange(const QString &from, const QString &to);
    [[nodiscard]] AttBulkStaffModel *staff() const { return m_model; }
    [[nodiscard]] bool running() const { return m_running; }
    [[nodiscard]] const QString &progressText() const { return m_progressText; }
    [[nodiscard]] const QString &resultText() const { return m_resultText; }
    [[nodiscard]] QString countCaption() const;

    QCoro::Task<void> run();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void close(bool result);
    [[nodiscard]] QString t(const char *key) const;

    std::shared_ptr<const KAttManage> m_meta;
    QString m_period = QStringLiteral("today");
    QString m_from;
    QString m_to;
    bool m_running = false;
    bool m_closing = false;
    int m_done = 0;
    int m_total = 0;
    QString m_progressText;
    QString m_resultText;
    AttBulkStaffModel *m_model = nullptr;
    QList<QPushButton *> m_segments;
    QWidget *m_range = nullptr;
    AttDateField *m_fromField = nullptr;
    AttDateField *m_toField = nullptr;
    KKitLabel *m_count = nullptr;
    QLineEdit *m_search = nullptr;
    QListView *m_list = nullptr;
    KKitLabel *m_empty = nullptr;
    QProgressBar *m_progress = nullptr;
    KKitLabel *m_progressLine = nullptr;
    KKitLabel *m_result = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_runButton = nullptr;
};
