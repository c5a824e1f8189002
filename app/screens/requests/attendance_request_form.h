#pragma once

#include "core/json.h"
#include "screens/requests/model/attendance_request_form_page.h"
#include "ui/runtime/completion.h"
#include "ui/runtime/screen.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class KLoading;
class QCompleter;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QStringListModel;
class QVBoxLayout;

/// The one form for filing an attendance request of any kind: an absence of any type the
/// server offers ("absence", "paid_leave", "remote", "substitute_day", "business_trip" …),
/// overtime or a time correction. The server's page (`attendance_request.php`) describes the
/// whole form; the form keeps the user's choices, reloads the page when a choice changes what
/// the server offers, and posts the request to the same endpoint.
///
/// It ends in one of three ways: back (no result), a filed request without an id (popped with
/// true), or a filed request with an id, whose detail then takes the form's place on the
/// navigator. Loads supersede each other (a late answer of an earlier load is dropped); a
/// failed load shows the failed-load pane, also over a page shown before. Owned by its
/// navigator; UI thread.
class AttendanceRequestFormScreen final : public KScreen {
    Q_OBJECT
public:
    /// What a picked day changes.
    enum class DayField {
        Day,        ///< the request's day (a single-day absence, overtime, a correction)
        RangeStart, ///< the first day of a range
        RangeEnd,   ///< the last day of a range
        Substitute, ///< the substitute day
    };

    AttendanceRequestFormScreen(QString date, QString kind, QString attendanceType = {},
                                int presetDuration = 0, QWidget *parent = nullptr);
    ~AttendanceRequestFormScreen() override;

    [[nodiscard]] const QString &kind() const { return m_kind; }
    [[nodiscard]] const QString &date() const { return m_date; }
    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] const QString &endDate() const { return m_endDate; }
    [[nodiscard]] const QString &period() const { return m_period; }
    [[nodiscard]] bool range() const { return m_range; }
    [[nodiscard]] int leaveMinutes() const { return m_leaveMinutes; }
    [[nodiscard]] const QString &requestedIn() const { return m_reqIn; }
    [[nodiscard]] const QString &requestedOut() const { return m_reqOut; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool hasPage() const { return m_page.has_value(); }
    [[nodiscard]] QPlainTextEdit *reasonInput() const { return m_reason; }
    [[nodiscard]] QPlainTextEdit *commentInput() const { return m_comment; }
    [[nodiscard]] QLineEdit *authorizedByInput() const { return m_authorizedBy; }
    [[nodiscard]] QLineEdit *tripDestinationInput() const { return m_tripDestination; }
    [[nodiscard]] QLineEdit *tripDistanceInput() const { return m_tripDistance; }
    [[nodiscard]] QCompleter *authorizedByCompleter() const { return m_completer; }

    /// Whether the range inputs show: the type may cover several days, the period is the
    /// full day and range mode is on. Only then do the query and the body carry `_endDate`.
    [[nodiscard]] bool rangeShown() const;
    /// The page query and the request body as they would be sent now.
    [[nodiscard]] kjson::Object pageQuery() const;
    [[nodiscard]] kjson::Object requestBody(bool earlyOnly, bool includeEarly) const;

    // What the inputs do (also reachable through their widgets).
    void chooseType(const QString &type);
    void choosePeriod(const QString &period);
    void chooseRange(bool on);
    void chooseDuration(const RequestFormDuration &duration);
    void applyDay(DayField field, const QString &day);
    void applyTime(bool clockIn, const QString &time);
    void applyPreset(const RequestFormPreset &preset);
    void chooseSuggestion(const RequestFormSuggestion &suggestion);

    /// Files the request (the submit buttons call it).
    QCoro::Task<void> submit(bool earlyOnly, bool includeEarly);

    /// The authorised-by completions of `entry`: the names containing it (case ignored),
    /// in list order, at most 8; none for a blank entry.
    [[nodiscard]] static QStringList authorizedMatches(const QStringList &names,
                                                       const QString &entry);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> fetch(KLoadTicket ticket);
    void apply(AttendanceRequestFormPage page);
    void loadEnded();
    void redraw();
    void toast(const QString &text, bool error);
    void setBusy(bool busy);
    QCoro::Task<void> pickDayFor(DayField field, QString current);
    QCoro::Task<void> pickTimeFor(bool clockIn, QString current, int fallbackHour);
    void openHistory();
    void openDetail(const QString &kind, qint64 id);

    // Parts of the view (request_form_fields.cpp builds the inputs of each kind).
    QWidget *heading();
    QWidget *personCard();
    QWidget *existingNotice();
    QWidget *absenceFields();
    QWidget *paidLeavePanel();
    QWidget *correctionFields();
    QWidget *overtimeFields();
    QWidget *reasonPanel();
    QWidget *submitButtons();
    QWidget *recentPanel();
    QWidget *flowPanel();
    QWidget *dayField(const QString &label, const QString &day, DayField field, const QString &key);
    QWidget *timeField(const QString &label, const QString &time, bool clockIn, int fallbackHour);
    QWidget *segmented(const QList<std::pair<QString, QString>> &options, const QString &selected,
                       const QColor &color, const QString &key,
                       std::function<void(const QString &)> onChoose);

    [[nodiscard]] bool periodOffered() const;
    [[nodiscard]] bool rangeOffered() const;
    [[nodiscard]] bool isAbsenceLike() const;

    QString m_kind;
    std::optional<AttendanceRequestFormPage> m_page;
    bool m_busy = false;
    QString m_date;
    QString m_type;
    QString m_endDate;
    QString m_period = QStringLiteral("full_day");
    bool m_range = false;
    int m_leaveMinutes = 0;
    QString m_reqIn;
    QString m_reqOut;
    QString m_substituteDate;
    bool m_tripHighway = false;
    bool m_tripReturn = false;

    QPlainTextEdit *m_reason = nullptr;
    QPlainTextEdit *m_comment = nullptr;
    QLineEdit *m_authorizedBy = nullptr;
    QLineEdit *m_tripDestination = nullptr;
    QLineEdit *m_tripDistance = nullptr;
    QStringListModel *m_completions = nullptr;
    QCompleter *m_completer = nullptr;

    QLabel *m_title = nullptr;
    QStackedWidget *m_stack = nullptr;
    KLoading *m_loading = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QList<QPushButton *> m_submitButtons;
    std::vector<KCompletion<bool>> m_loadWaiters;
};

/// Runs a submission of `form` from a button: failures other than the server's are reported
/// to the error hook.
QCoro::Task<void> kRunRequestSubmit(QPointer<AttendanceRequestFormScreen> form, bool earlyOnly,
                                    bool includeEarly);
