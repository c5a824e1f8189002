#pragma once

#include "core/json.h"
#include "screens/office_workflows/model/office_request_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QColor>
#include <QHash>
#include <QPointer>

#include <optional>

class QLabel;
class QPushButton;

/// The fields of one step of the request form: from 620 pixels wide a "textarea" or "choice"
/// takes the row and every other field (W − 16) / 2, so two share a row; narrower, every field
/// takes the row. 16 pixels between fields, 20 between rows. UI thread.
class OfficeFieldGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTwoFrom = 620;
    static constexpr int kGap = 16;
    static constexpr int kRowGap = 20;

    explicit OfficeFieldGrid(QWidget *parent = nullptr);
    /// Adds a field's box (taken over); `full` for the kinds that take the row.
    void addBox(QWidget *box, bool full);
    /// Each box's rectangle at `width`, and the height it all takes.
    [[nodiscard]] QList<QRect> placesAt(int width, int *height = nullptr) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    QList<QPointer<QWidget>> m_boxes;
    QList<bool> m_full;
};

/// A request form the server describes completely: its look (logo, accent, headings over a
/// tinted background), one step per section with its fields, a review step, and the
/// confirmation with the request's reference. The kind chooses the page
/// (`meeting_request_page.php` for "meeting", else `pre_registration_request_page.php`) and the
/// background's first tint; every text but the title bar's "BRISEL" before the page comes from
/// the page. The answers (`values`) and one text input per field name live as long as the
/// screen, so they survive steps; only "again" clears them. Only the current step validates.
/// Sending POSTs every answer as JSON; every 2xx answer shows the confirmation. A failed first
/// load shows the failed-load pane with its retry; a failed reload (after "again") says
/// nothing. Owned by its navigator page; UI thread; answers that arrive after it closed change
/// nothing.
class OfficeRequestScreen : public KScreen {
    Q_OBJECT
public:
    static constexpr int kDefaultMaxWidth = 980;
    static constexpr int kLogoHeight = 58;
    static constexpr int kDatePickerDays = 3660;

    explicit OfficeRequestScreen(QString kind, QWidget *parent = nullptr);
    ~OfficeRequestScreen() override;

    /// "<base>/api/mobile/brisel/v1/<name>_page.php" for a kind.
    [[nodiscard]] static QString endpointOf(const QString &kind);
    [[nodiscard]] const QString &kind() const { return m_kind; }
    [[nodiscard]] const std::optional<OfficeRequestPage> &page() const { return m_page; }
    [[nodiscard]] const kjson::Object &values() const { return m_values; }
    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] const std::optional<OfficeRequestSent> &result() const { return m_result; }
    [[nodiscard]] QColor accent() const;
    /// The sections of the page (none while there is none, or when `sections` is no list).
    [[nodiscard]] QList<OfficeRequestSection> sections() const;
    /// The widest the content may be: `max_width` when a positive number, else 980.
    [[nodiscard]] int maxWidth() const;
    /// The text of `key` in the page's `copy`.
    [[nodiscard]] QString copyText(const QString &key) const;

    /// Validates the current step, then moves on, or sends on the last step.
    QCoro::Task<void> next();
    /// Goes to step `index`: focus dropped, the red error cleared, the page at its top.
    void move(int index);
    /// Stores an answer as the inputs do (the text inputs follow).
    void setValue(const QString &name, const QString &value);
    /// Starts a new request: inputs and answers emptied, step 1, the page loaded again.
    void again();
    /// The message a text field's answer gets ("" when it passes).
    [[nodiscard]] QString validateField(const OfficeRequestField &field, const QString &text) const;
    /// Where the date picker starts and the range it offers for an answer and a server today.
    struct DateRange {
        QDate start;
        QDate first;
        QDate last;
    };
    [[nodiscard]] static DateRange dateRangeOf(const QString &answer, const QString &serverDate);
    /// Where the time picker starts for an answer.
    [[nodiscard]] static QTime timeStartOf(const QString &answer);
    /// The answers the review lists: (label, shown answer), in order.
    [[nodiscard]] QList<std::pair<QString, QString>> reviewRows() const;

    /// Opens the date or time picker of a field and stores the choice.
    QCoro::Task<void> pickFor(QString name, QString kind);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillAnswers(const OfficeRequestPage &page);
    void render();
    QWidget *buildForm();
    QWidget *buildConfirmation();
    QWidget *buildField(const OfficeRequestField &field);
    QWidget *buildReview();
    QWidget *textInputOf(const QString &name, const QString &kind);
    void parkInputs();
    QCoro::Task<void> send();

    QString m_kind;
    KScreenFrame m_frame;
    std::optional<OfficeRequestPage> m_page;
    kjson::Object m_values;
    QHash<QString, QPointer<QWidget>> m_inputs;
    QHash<QString, QPointer<QLabel>> m_messages;
    std::optional<OfficeRequestSent> m_result;
    QString m_error;
    bool m_sending = false;
    int m_step = 0;
    QPointer<QWidget> m_content;
};

/// The meeting request: `OfficeRequestScreen` of the kind "meeting".
class MeetingRequestScreen final : public OfficeRequestScreen {
    Q_OBJECT
public:
    explicit MeetingRequestScreen(QWidget *parent = nullptr);
};

/// The pre-registration request: `OfficeRequestScreen` of the kind "pre_registration".
class PreRegistrationRequestScreen final : public OfficeRequestScreen {
    Q_OBJECT
public:
    explicit PreRegistrationRequestScreen(QWidget *parent = nullptr);
};
