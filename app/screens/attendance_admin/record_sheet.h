#pragma once

#include "core/json.h"
#include "screens/attendance_admin/att_manage.h"
#include "screens/attendance_admin/model/attendance_control_page.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class KKitLabel;
class KLoadCycle;
class KTimer;
class QLineEdit;
class QPushButton;

/// One attendance record (one person, one day) with the corrections the server allows: the
/// clock-out of an open record, a new worked total of a closed one (previewed 350 ms after the
/// last keystroke), the holiday-work mark, deletion with a reason and the full edit page. An
/// accepted correction closes the sheet with true; a refused one keeps it open with its inputs.
/// Previews are numbered: only the newest one's answer shows. Lives in an overlay opened by
/// `showAttendanceRecordSheet`; UI thread.
class AttRecordSheet final : public QWidget {
    Q_OBJECT
public:
    /// How long typing in a total field rests before the preview is asked for.
    static constexpr int kPreviewDelayMs = 350;

    AttRecordSheet(std::shared_ptr<const KAttManage> meta, AttendanceRecord record,
                   QWidget *parent = nullptr);
    ~AttRecordSheet() override;

    [[nodiscard]] const AttendanceRecord &record() const { return m_record; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString &preview() const { return m_preview; }
    [[nodiscard]] QLineEdit *hoursField() const { return m_hours; }
    [[nodiscard]] QLineEdit *minutesField() const { return m_minutes; }
    [[nodiscard]] AttTimeField *outField() const { return m_out; }
    [[nodiscard]] QPushButton *clockOutButton() const { return m_clockOut; }
    [[nodiscard]] QSize sizeHint() const override;

    /// The actions, as the buttons run them.
    QCoro::Task<void> clockOut();
    QCoro::Task<void> saveTotal();
    QCoro::Task<void> deleteRecord();
    QCoro::Task<void> toggleZangyo();
    QCoro::Task<void> edit();

    /// The holiday-work question for the record, as asked.
    [[nodiscard]] QString zangyoQuestion() const;
    /// The body of a total: hours and minutes read as decimal integers, 0 when not a number.
    [[nodiscard]] kjson::Object totalBody(const char *action) const;

private:
    QCoro::Task<void> act(kjson::Object body);
    QCoro::Task<void> runPreview();
    void schedulePreview();
    void setPreview(const QString &line);
    void updateButtons();
    void close(bool result);
    [[nodiscard]] QString t(const char *key) const;
    [[nodiscard]] qint64 recordId() const;
    QWidget *buildHeader();
    QWidget *buildFigures();

    std::shared_ptr<const KAttManage> m_meta;
    AttendanceRecord m_record;
    bool m_busy = false;
    QString m_preview;
    KLoadCycle *m_cycle = nullptr; ///< side lane "preview": only the newest preview shows
    KTimer *m_timer = nullptr;
    QLineEdit *m_hours = nullptr;
    QLineEdit *m_minutes = nullptr;
    AttTimeField *m_out = nullptr;
    KKitLabel *m_previewLine = nullptr;
    QPushButton *m_clockOut = nullptr;
    QList<QPointer<QPushButton>> m_actions;
    QWidget *m_body = nullptr;
};

/// Opens the sheet of `record` over `context`'s window: a centred dialog (at most 620 × 760)
/// from a window 900 pixels wide, else a bottom sheet that may take the full height. True
/// exactly when it closed with true (an accepted correction); closing it otherwise gives false.
/// UI thread.
QCoro::Task<bool> showAttendanceRecordSheet(QWidget *context,
                                            std::shared_ptr<const KAttManage> meta,
                                            AttendanceRecord record);
