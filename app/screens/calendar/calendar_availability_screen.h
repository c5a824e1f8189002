#pragma once

#include "core/json.h"
#include "core/json_shape.h"
#include "screens/calendar/model/availability_picker_page.h"
#include "screens/calendar/model/calendar_availability_page.h"
#include "ui/runtime/screen.h"

#include <QAbstractButton>
#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

class KLoading;
struct KDatePickerOptions;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

/// The readers, dates, texts and page parts of the availability finder, shared with the resource
/// booking screen. Pure functions; UI thread for `btn` and the page parts.
namespace kcalav {

/// A date from a text that begins "YYYY-MM-DD" (out-of-range parts roll over as calendar
/// arithmetic does); none otherwise.
[[nodiscard]] std::optional<QDate> parse(const QString &text);
/// "Y-MM-DD" with the year unpadded.
[[nodiscard]] QString ymd(QDate day);
/// The finder's language: "jp", "pt", "en" or "tl" as they are, every other one "en".
[[nodiscard]] QString lang(const QString &sessionLang);
/// A text of the finder in `lang` (from `lang()`); a key the table lacks comes back as it is.
[[nodiscard]] QString t(const QString &lang, const QString &key);
/// The short weekday of a date text in `lang`; "" when the text is no date.
[[nodiscard]] QString dowOf(const QString &text, const QString &lang);
/// The period as "1/5 Wed – 3/5 Fri" ("5/1(水) – 5/3(金)" in Japanese); one day alone when
/// start and end are equal; a text that is no date as it is.
[[nodiscard]] QString rangeLabel(const QString &start, const QString &end, const QString &lang);
/// A day's label: "05/03 ter" (day first) or "3月5日(火)"; the weekday is `dowLabel` when
/// given; a date that does not parse is shown as sent.
[[nodiscard]] QString dayLabel(const QString &date, const QString &dowLabel, const QString &lang);
/// "H:M" as minutes after midnight (fewer than two parts: 0; a part that is no number: 0).
[[nodiscard]] int hm(const QString &text);

/// One painted segment of a row bar.
struct BarSegment {
    QRectF rect;
    QColor colour;
};
/// The segments of a row's bar `width` wide and `height` high over the window `hourFrom` to
/// `hourTo`: free ranges first (light green, 0 to `width` wide), then busy ones (at least
/// 2 px wide — the full width when the bar is narrower — violet for an absence, else orange).
[[nodiscard]] QList<BarSegment> barSegments(const AvailabilityRow &row, int hourFrom, int hourTo,
                                            qreal width, qreal height);

/// The shared look of the finder's buttons: at least 44 px high.
void btn(QPushButton *button);

/// How a page fetch ended: the failure, none on success or once the ticket has died.
struct Fetched {
    std::exception_ptr failure;
};
/// Gets `url` with `query` and, while `ticket` lives, hands the answer to `apply`.
[[nodiscard]] QCoro::Task<Fetched> fetchPage(QString url, kjson::Object query, KLoadTicket ticket,
                                             std::function<void(const kjson::Object &)> apply);

/// The range picker's options for the range `start` to `end` (today when unreadable, a reversed
/// range as its first day): from `daysBack` days before today to two years after, opening on
/// the range held inside them.
[[nodiscard]] KDatePickerOptions rangePickerOptions(const QString &start, const QString &end,
                                                    int daysBack);

/// A tinted notice named `key` in `colour`, its text named `key` + "-text".
[[nodiscard]] QWidget *noticeBox(const QString &text, const QColor &colour, const QString &key);

/// The page's column of cards, at most 960 px wide, and the widget that holds it.
struct ListContent {
    QWidget *content;
    QVBoxLayout *column;
};
/// Shows a loading view named `key` in `scroll` until the first page is in.
void showWaiting(QScrollArea *scroll, const QString &key);
/// An empty column of cards named `key`, to fill and hand to `showContent`.
[[nodiscard]] ListContent listContent(const QString &key);
/// Ends the column and shows it in `scroll`, kept at the scroll position `scrolled`.
void showContent(QScrollArea *scroll, const ListContent &list, int scrolled);

} // namespace kcalav

/// The busy and free ranges of one person or resource over the daily window, painted.
/// Owned by its card; UI thread.
class KAvRowBar final : public QWidget {
    Q_OBJECT
public:
    KAvRowBar(AvailabilityRow row, int hourFrom, int hourTo, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AvailabilityRow m_row;
    int m_hourFrom;
    int m_hourTo;
};

/// The availability finder: when are the chosen people and rooms all free? It sends the
/// selection, the period, the daily hours and the shortest useful length to
/// `calendar_availability_page.php` and shows the server's answer: the selection as removable
/// chips, the period card, notices, the candidate days with their free times and per-row
/// busy/free bars, and the other days folded into one section. A click on a free time closes
/// the finder with {"start", "end", "rb", ["rb_label"]}, from which the calendar creates the
/// event.
///
/// Loads run through `KScreen`: the newest wins; a failed reload keeps the days and shows a red
/// banner with a reload button. The first load names no selection (the server chooses one);
/// afterwards every load names it, and an empty selection sends nothing. Owned by its
/// navigator page; UI thread.
class CalendarAvailabilityScreen final : public KScreen {
    Q_OBJECT
public:
    explicit CalendarAvailabilityScreen(QString initialDate, QWidget *parent = nullptr);
    ~CalendarAvailabilityScreen() override;

    [[nodiscard]] QString start() const { return m_start; }
    [[nodiscard]] QString end() const { return m_end; }
    [[nodiscard]] int hourFrom() const { return m_hourFrom; }
    [[nodiscard]] int hourTo() const { return m_hourTo; }
    [[nodiscard]] const std::optional<CalendarAvailabilityPage> &page() const { return m_page; }
    [[nodiscard]] QString error() const { return m_error; }
    /// The query of a page request; `picker` asks for the picker lists too.
    [[nodiscard]] kjson::Object query(bool picker, const QString &search = {}) const;

    void setHourFrom(int hour);
    void setHourTo(int hour);
    void setMinMinutes(int minutes);
    void useShortcut(const AvailabilityShortcut &shortcut);
    void removeUser(qint64 id);
    void removeResource(const QString &key);
    void pickFree(const AvailabilitySlot &slot);
    QCoro::Task<void> pickRange();
    QCoro::Task<void> openPicker();
    /// The people of the picker lists whose name or department holds `text` (the picker
    /// sheet's search): asked for the first day of the period; failures reach the caller.
    QCoro::Task<QList<AvailabilityPickPerson>> searchPeople(QString text);
    /// Opens the scheduling poll page of `link` (as the server sent it): in the browser signed
    /// in through a one-time ticket, else through the "web" route. A press while an opening
    /// runs does nothing.
    QCoro::Task<void> openSchedulePoll(QString link);
    [[nodiscard]] bool pollOpening() const { return m_pollOpening; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void apply(CalendarAvailabilityPage page);
    void render();
    QWidget *selectionCard();
    QWidget *periodCard();
    QWidget *schedulePollButton();
    QWidget *errorBanner();
    QWidget *candidateCard(const AvailabilityDay &day);
    QWidget *othersSection(const QList<AvailabilityDay> &days);
    QWidget *dayHeader(const AvailabilityDay &day);
    QWidget *section(const QString &key, const QString &title, QWidget *body, bool open,
                     std::function<void(bool)> onToggle);
    [[nodiscard]] QString tr2(const char *key) const;
    [[nodiscard]] bool selectionEmpty() const;

    QString m_start;
    QString m_end;
    int m_hourFrom = 8;
    int m_hourTo = 19;
    int m_minMinutes = 30;
    QList<qint64> m_users;
    QStringList m_resources;
    QHash<qint64, QString> m_names;
    QHash<QString, QString> m_resourceLabels;
    std::optional<kjson::Object> m_picker;
    std::optional<CalendarAvailabilityPage> m_page;
    QString m_error;
    bool m_selectionKnown = false;
    QHash<QString, bool> m_open;
    bool m_othersOpen = false;
    bool m_pollOpening = false;

    KLoading *m_progress = nullptr;
    QScrollArea *m_scroll = nullptr;
};
