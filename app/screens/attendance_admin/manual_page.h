#pragma once

#include "core/json.h"
#include "screens/attendance_admin/att_manage.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class KKitLabel;
class KLoadCycle;
class KTimer;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

/// Adds one attendance record by hand: the person (staff or outsourced, found by a search 300
/// ms after typing rests, from two characters), the day, the clock-in and clock-out times, an
/// optional absence with its reason, who authorised it and a comment, notes and whether
/// overtime counts automatically. Loads nothing; posts "manual_add_record" and closes with true
/// when the server accepts it (false on cancel). Searches are numbered: only the newest query's
/// hits show, and choosing a hit drops the pending ones. The absence's texts go out empty while
/// no absence type is chosen (the inputs keep them). Owned by its navigator page; UI thread.
class AttendanceManualPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSearchDelayMs = 300;
    /// The width from which the day and the two times share one row.
    static constexpr int kRowWidth = 600;

    explicit AttendanceManualPage(std::shared_ptr<const KAttManage> meta,
                                  QWidget *parent = nullptr);
    ~AttendanceManualPage() override;

    [[nodiscard]] QLineEdit *targetInput() const { return m_target; }
    [[nodiscard]] const QString &payload() const { return m_payload; }
    [[nodiscard]] const QList<kjson::Object> &hits() const { return m_hits; }
    [[nodiscard]] bool searched() const { return m_searched; }
    [[nodiscard]] bool timesInRow() const { return m_timesInRow; }
    [[nodiscard]] AttDateField *dateField() const { return m_date; }
    [[nodiscard]] AttTimeField *inField() const { return m_in; }
    [[nodiscard]] AttTimeField *outField() const { return m_out; }
    [[nodiscard]] QComboBox *typeBox() const { return m_type; }
    [[nodiscard]] QLineEdit *reasonInput() const { return m_reason; }

    /// The hit line of a person: its kind, then " • " and its code (else its `meta`).
    [[nodiscard]] QString hitLine(const kjson::Object &person) const;
    /// Chooses a hit as its row does.
    void choose(const kjson::Object &person);
    /// The body of a save, as it would go now.
    [[nodiscard]] kjson::Object body() const;
    QCoro::Task<void> save();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> search(QString text);
    void typed();
    void renderHits();
    void showAbsence();
    void layTimes();
    void close(bool result);
    [[nodiscard]] QString t(const char *key) const;

    std::shared_ptr<const KAttManage> m_meta;
    QLineEdit *m_target = nullptr;
    QString m_payload;
    QList<kjson::Object> m_hits;
    bool m_searched = false;
    KLoadCycle *m_cycle = nullptr; ///< side lane "search": only the newest query's answer shows
    KTimer *m_timer = nullptr;
    QWidget *m_hitsCard = nullptr;
    QVBoxLayout *m_hitsList = nullptr;
    AttDateField *m_date = nullptr;
    AttTimeField *m_in = nullptr;
    AttTimeField *m_out = nullptr;
    QBoxLayout *m_times = nullptr;
    bool m_timesInRow = false;
    QComboBox *m_type = nullptr;
    QWidget *m_absence = nullptr;
    KKitLabel *m_period = nullptr;
    QLineEdit *m_reason = nullptr;
    QLineEdit *m_authorized = nullptr;
    QLineEdit *m_comment = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QCheckBox *m_autoZangyo = nullptr;
    QPushButton *m_save = nullptr;
    bool m_saving = false;
};
