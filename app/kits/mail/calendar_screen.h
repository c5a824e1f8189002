#pragma once

// The mail kit's calendar: the signed-in mailbox's entries in a month grid with the selected
// day's list, a month list or a year overview, with Japan's holidays; entries open the
// editor, their menu (edit, duplicate, send by e-mail, delete) or, when read-only, a sheet.

#include "core/json.h"
#include "kits/mail/calendar_page.h"
#include "kits/mail/calendar_views.h"
#include "kits/mail/kit_screen.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <exception>

#include <QCoro/QCoroTask>

#include <optional>

struct KScreenFrame;
class QToolButton;
class QVBoxLayout;

namespace velmail {

/// The calendar page (`velmail::CalendarScreen`, no arguments; the mail drawer's "Calendar"
/// opens it). Loads GET `calendar/events` through the JSON cache: an answer from the cache
/// shows under the offline banner, a failed load shows the kit's error pane with a retry. The
/// view mode ("month", "list", "year") and the weekdays-only switch outlive the page for the
/// run. The title bar's refresh (disabled while loading), the pull, F5 and Ctrl+R reload; a
/// newer load drops an older one's answer. The floating "+" opens the editor on the selected
/// day. A `KScreen`; owned by its navigator; UI thread; calls still running when it closes end
/// without touching it.
class CalendarScreen final : public KitScreen {
    Q_OBJECT
public:
    explicit CalendarScreen(QWidget *parent = nullptr);
    ~CalendarScreen() override;

    /// The view mode and the weekdays-only switch, shared by every calendar page of the run.
    [[nodiscard]] static QString viewMode();
    static void setViewMode(const QString &mode);
    [[nodiscard]] static bool workdaysOnly();
    static void setWorkdaysOnly(bool on);

    [[nodiscard]] const QList<CalEntry> &entries() const { return m_entries; }
    [[nodiscard]] const kjson::Object &audiences() const { return m_audiences; }
    [[nodiscard]] bool offline() const { return m_offline; }
    [[nodiscard]] bool loaded() const { return m_loaded; }
    [[nodiscard]] QDate selected() const { return m_selected; }
    void setSelected(QDate day);
    /// The day the list's now line compares with (today), and the minute of now; a test moves
    /// them.
    void setNow(QDate today, int minute);

    /// Opens the editor for `entry` (a new entry on `day`, else the selected day), or the
    /// read-only sheet; reloads after a save or delete.
    QCoro::Task<void> edit(std::optional<CalEntry> entry, std::optional<QDate> day = {});
    /// The entry's menu sheet; its choice runs the action.
    QCoro::Task<void> menuFor(CalEntry entry);
    QCoro::Task<void> showReadOnly(CalEntry entry);
    QCoro::Task<void> remove(CalEntry entry);
    QCoro::Task<void> duplicate(CalEntry entry);
    /// After a delete or a duplicate: the done text and a reload, or the failure.
    void actionDone(const QString &doneKey, const std::exception_ptr &failure);
    /// Pushes the composer with the entry's invitation.
    void sendByMail(const CalEntry &entry);

Q_SIGNALS:
    /// An action ended (its toast shown), or was given up.
    void actionEnded();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    [[nodiscard]] QWidget *toolbar(QWidget *parent);
    [[nodiscard]] QWidget *dayList(QWidget *parent);
    void placeFab();
    [[nodiscard]] CalHooks hooks();

    KScreenFrame *m_frame = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_fab = nullptr;
    QDate m_selected;
    QDate m_today;
    int m_nowMinute = -1;
    QList<CalEntry> m_entries;
    kjson::Object m_audiences;
    bool m_offline = false;
    bool m_loaded = false;
    int m_width = 0;
};

} // namespace velmail
