#pragma once

#include "core/json.h"
#include "screens/attendance_admin/att_manage.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class KKitLabel;
class KLoadCycle;
class KStatChips;
class QCheckBox;
class QComboBox;
class QCompleter;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QVBoxLayout;

/// Enters an attendance request for another person (staff or outsourced): an overtime
/// ("zangyo", with the server's suggested minutes, a late-entry notice, the status and the
/// reason mode), an absence of a server type ("absence": period, paid-leave duration,
/// substitute day, trip fields), a holiday-work day ("holiday_work") or a business trip
/// ("business_trip"). Loads nothing up front: the person is searched on every keystroke from
/// two characters (numbered: only the newest query's options show and only its failure
/// shows), the overtime suggestion follows the person and the start date (numbered too).
/// Posts "create_overtime" or "create_absence"; closes with true when the server accepts it,
/// false on cancel. Owned by its navigator page; UI thread.
class AttendanceManagedRequestPage final : public QWidget {
    Q_OBJECT
public:
    /// The widest the form grows.
    static constexpr int kMaxWidth = 760;

    AttendanceManagedRequestPage(std::shared_ptr<const KAttManage> manage, QString kind,
                                 QWidget *parent = nullptr);
    ~AttendanceManagedRequestPage() override;

    [[nodiscard]] const QString &kind() const { return m_kind; }
    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] const QString &start() const { return m_start; }
    [[nodiscard]] const QString &end() const { return m_end; }
    [[nodiscard]] const QString &period() const { return m_period; }
    [[nodiscard]] qint64 leaveMinutes() const { return m_leaveMinutes; }
    [[nodiscard]] std::optional<qint64> suggestedMinutes() const { return m_suggested; }
    [[nodiscard]] const QString &notice() const { return m_notice; }
    [[nodiscard]] const std::optional<kjson::Object> &target() const { return m_target; }
    [[nodiscard]] const QList<kjson::Object> &options() const { return m_options; }
    [[nodiscard]] QString titleText() const;

    [[nodiscard]] bool overtime() const { return m_kind == u"zangyo"; }
    [[nodiscard]] bool trip() const { return m_type == u"business_trip"; }
    [[nodiscard]] bool paid() const { return m_type == u"paid_leave"; }
    [[nodiscard]] qint64 dailyMinutes() const;
    [[nodiscard]] QString defaultPeriod() const;
    [[nodiscard]] bool fixedPeriod() const;
    [[nodiscard]] bool singleDay() const;

    /// The option text of a person: name, code (when given) and kind, joined by " • ".
    [[nodiscard]] QString displayTarget(const kjson::Object &target) const;
    /// The paid-leave duration choices (minutes), the full day last; empty without a duration.
    [[nodiscard]] QList<qint64> durations() const;
    /// The label of a duration choice.
    [[nodiscard]] QString durationLabel(qint64 minutes) const;

    /// As the user does it.
    void typeTarget(const QString &text);
    void pickOption(int row);
    void pickType(const QString &type);
    void pickPeriod(const QString &period);
    void pickStart(const QString &day);
    void pickEnd(const QString &day);
    void pickDuration(qint64 minutes);
    void pickReasonMode(const QString &mode);
    void setSubstituteDate(const QString &day);

    /// The messages the validators give now (empty: valid), keyed by field.
    [[nodiscard]] QMap<QString, QString> problems() const;
    /// The body of a save, as it would go now.
    [[nodiscard]] kjson::Object body() const;
    QCoro::Task<void> save();

    [[nodiscard]] QLineEdit *targetInput() const { return m_targetInput; }
    [[nodiscard]] QLineEdit *minutesInput() const { return m_minutes; }
    [[nodiscard]] QLineEdit *reasonInput() const { return m_reason; }
    [[nodiscard]] QLineEdit *referenceInput() const { return m_reference; }
    [[nodiscard]] QLineEdit *distanceInput() const { return m_distance; }
    [[nodiscard]] QLineEdit *destinationInput() const { return m_destination; }
    [[nodiscard]] QComboBox *statusBox() const { return m_status; }
    [[nodiscard]] QCheckBox *highwayBox() const { return m_highway; }
    [[nodiscard]] QCompleter *completer() const { return m_completer; }

private:
    QCoro::Task<void> findTargets(QString text);
    QCoro::Task<void> refreshSuggestion();
    void refresh();
    void showProblems(const QMap<QString, QString> &problems);
    void close(bool result);
    [[nodiscard]] QString t(const QString &key) const;

    std::shared_ptr<const KAttManage> m_manage;
    QString m_kind;
    QString m_type;
    QString m_start;
    QString m_end;
    std::optional<kjson::Object> m_target;
    QString m_targetText;
    QList<kjson::Object> m_options;
    /// Side lanes "search" (people for the typed text) and "suggest" (overtime minutes): only
    /// the newest request of each shows or speaks.
    KLoadCycle *m_cycle = nullptr;
    QString m_period = QStringLiteral("full_day");
    qint64 m_leaveMinutes = 0;
    QString m_substitute;
    QString m_reasonMode = QStringLiteral("free");
    QString m_notice;
    std::optional<qint64> m_suggested;
    bool m_minutesEdited = false;
    bool m_saving = false;

    QLineEdit *m_targetInput = nullptr;
    QCompleter *m_completer = nullptr;
    QStandardItemModel *m_model = nullptr;
    KKitLabel *m_targetProblem = nullptr;
    QComboBox *m_typeBox = nullptr;
    KKitLabel *m_startLabel = nullptr;
    AttDateField *m_startField = nullptr;
    QWidget *m_endRow = nullptr;
    AttDateField *m_endField = nullptr;
    QWidget *m_periodRow = nullptr;
    QComboBox *m_periodBox = nullptr;
    QWidget *m_overtimeBox = nullptr;
    QVBoxLayout *m_noticeHost = nullptr;
    QLineEdit *m_minutes = nullptr;
    KKitLabel *m_minutesProblem = nullptr;
    KKitLabel *m_suggestion = nullptr;
    QComboBox *m_status = nullptr;
    QWidget *m_chipsRow = nullptr;
    QVBoxLayout *m_chipsHost = nullptr;
    QWidget *m_paidBox = nullptr;
    KStatChips *m_durationChips = nullptr;
    QWidget *m_substituteBox = nullptr;
    AttDateField *m_substituteField = nullptr;
    QPushButton *m_clearSubstitute = nullptr;
    QWidget *m_tripBox = nullptr;
    QLineEdit *m_destination = nullptr;
    QLineEdit *m_distance = nullptr;
    QCheckBox *m_highway = nullptr;
    QCheckBox *m_reimbursable = nullptr;
    QComboBox *m_modeBox = nullptr;
    QLineEdit *m_reference = nullptr;
    QLineEdit *m_reason = nullptr;
    KKitLabel *m_reasonProblem = nullptr;
    QLineEdit *m_authorized = nullptr;
    QPlainTextEdit *m_comment = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_submit = nullptr;
};
