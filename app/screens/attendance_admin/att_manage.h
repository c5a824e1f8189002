#pragma once

#include "core/json.h"
#include "screens/attendance_admin/model/attendance_manage_meta.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QPushButton;

/// The attendance management meta of the signed-in administrator: whether records may be
/// managed, deleted and marked as holiday-work days, which request kinds have an in-app form,
/// the web pages of the others and the server's texts of the administration pages. Made once
/// per records control screen from the answer of "op=meta" and never changed; the screen shares
/// it with every page it opens as `std::shared_ptr<const KAttManage>`. Any thread (a value).
class KAttManage final {
public:
    explicit KAttManage(kjson::Object meta);

    /// Asks the server for the meta; none when the call fails in any way or the answer does not
    /// allow managing (nothing is shown, nothing retried). UI thread.
    static QCoro::Task<std::shared_ptr<const KAttManage>> load();

    [[nodiscard]] const AttendanceManageMeta &meta() const { return m_meta; }
    [[nodiscard]] bool canManage() const { return m_meta.canManage; }
    [[nodiscard]] bool canDeleteRecord() const { return m_meta.canDeleteRecord; }
    [[nodiscard]] bool zangyoDay() const { return m_meta.zangyoDay; }
    /// The server's text for `key`, or the key itself when it gives none (or an empty one).
    [[nodiscard]] QString t(const QString &key) const;
    /// The web page of a request kind, "" when the server names none.
    [[nodiscard]] QString web(const QString &kind) const;
    /// Whether requests of `kind` are entered in the program (either list of the meta).
    [[nodiscard]] bool hasManagedRequest(const QString &kind) const;

private:
    AttendanceManageMeta m_meta;
};

/// What the attendance administration pages share: the action poster of the
/// management endpoint, and the small controls and dialogs of their forms. UI thread.
namespace attmanage {

/// An hour and minute as read from a text; not limited to a day's ranges.
struct ClockTime {
    int hour = 0;
    int minute = 0;
    bool operator==(const ClockTime &) const = default;
};
/// "H:MM" or "HH:MM" at the start of the trimmed text (anything after the minutes is ignored),
/// else none.
[[nodiscard]] std::optional<ClockTime> parseTime(const QString &text);
/// "HH:MM" with both parts two digits.
[[nodiscard]] QString hhmm(int hour, int minute);

/// Posts `body` as JSON to the management endpoint. On an answer shows its `message` (red when
/// `board_required` is true, else green) while `context` lives and returns the answer (also
/// when `context` is gone). A server error shows its message in red and gives none; any other
/// failure shows the shared "something went wrong" in red and gives none.
QCoro::Task<std::optional<kjson::Object>> post(QWidget *context, kjson::Object body);

/// A section caption above a form field: 13 px extra-bold, 10 px above and 5 below.
[[nodiscard]] QWidget *sectionLabel(const QString &text);
/// A filled button: `fill` behind the text in `ink`, at least 46 px high, bold 14 px.
[[nodiscard]] QPushButton *fillButton(const QString &text, const QIcon &icon, QColor fill,
                                      QColor ink = QColor());
/// An outlined button at least 44 px high; its text in `ink` when valid.
[[nodiscard]] QPushButton *outlineButton(const QString &text, const QIcon &icon,
                                         QColor ink = QColor());
/// A text button at least 44 px high.
[[nodiscard]] QPushButton *textButton(const QString &text);

/// Asks in an in-window dialog: the title (when given) over the message, a text button `cancel`
/// and a filled button `confirm` (dark unless `fill` is given). True only when confirmed. View keys
/// "attendance-confirm-cancel", "attendance-confirm-ok".
QCoro::Task<bool> confirm(QWidget *context, QString message, QString cancel, QString confirmText,
                          QColor fill = QColor(), QString title = {});

/// Asks for the reason of a deletion in an in-window dialog: the message, a reason box
/// ("attendance-delete-reason", up to 2,000 characters, `label` and " *" above, `hint`
/// inside), a text button `cancel` and a red button `confirmText`
/// ("attendance-delete-confirm"), enabled while the trimmed reason is not empty. Gives the
/// trimmed reason, or none when cancelled or dismissed.
QCoro::Task<std::optional<QString>> askDeleteReason(QWidget *context, QString message,
                                                    QString cancel, QString hint, QString label,
                                                    QString confirmText);

} // namespace attmanage

/// A form box that shows a value and asks for a new one with an in-window picker: outlined,
/// rounded by 8, the value at 15 px (or a placeholder), an 18 px mark at its end. A click (or
/// Enter, Space) opens the picker; a picked value is shown and emitted by `changed`; a
/// dismissed picker changes nothing. The owner may set the value at any time. UI thread.
class AttPickField : public QWidget {
    Q_OBJECT
public:
    [[nodiscard]] const QString &value() const { return m_value; }
    void setValue(const QString &value);
    /// Opens the picker as a click does; completes when it closed.
    virtual QCoro::Task<void> pick() = 0;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void changed(const QString &value);

protected:
    explicit AttPickField(QWidget *parent);
    [[nodiscard]] virtual QString shown() const = 0;
    [[nodiscard]] virtual QIcon mark() const = 0;
    /// Whether a click on the mark clears the value instead of opening the picker.
    [[nodiscard]] virtual bool markClears() const { return false; }
    /// Sets the value and tells the owner.
    void choose(const QString &value);
    [[nodiscard]] QRect markRect() const;

    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_value;
    bool m_picking = false;
};

/// A clock time "HH:MM" ("--:--" while empty): with a value its mark is a cross that clears
/// it, without one a clock. The picker starts at the value, or now when it does not read as
/// a time of day. UI thread.
class AttTimeField final : public AttPickField {
    Q_OBJECT
public:
    explicit AttTimeField(QWidget *parent = nullptr);
    QCoro::Task<void> pick() override;
    /// Empties the value as the cross does.
    void clear();

protected:
    [[nodiscard]] QString shown() const override;
    [[nodiscard]] QIcon mark() const override;
    [[nodiscard]] bool markClears() const override { return !value().isEmpty(); }
};

/// A day "YYYY-MM-DD" shown as "YYYY/MM/DD" ("----/--/--" while empty), with a calendar mark.
/// The picker allows 2020-01-01 to 2100-01-01 and starts at the value, or today when it does
/// not read as a day (a day outside the range opens on the nearest allowed one). UI thread.
class AttDateField final : public AttPickField {
    Q_OBJECT
public:
    explicit AttDateField(QWidget *parent = nullptr);
    QCoro::Task<void> pick() override;

protected:
    [[nodiscard]] QString shown() const override;
    [[nodiscard]] QIcon mark() const override;
};
