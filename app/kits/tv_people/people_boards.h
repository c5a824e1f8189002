#pragma once

// The staff multi-board's own boards: who is at work today, the services in and out, the
// week's mural, the two weeks' calendar and the site installs. Each is built afresh from the view's
// payload at every rebuild and keeps no state of its own; the live times listen to the view's clock
// pulse and repaint only themselves.

#include "core/json.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/model/calendar_page.h"
#include "kits/tv_people/model/mural_page.h"
#include "kits/tv_people/model/rudazo_page.h"
#include "kits/tv_people/model/services_page.h"
#include "kits/tv_people/people_blocks.h"

#include <QCoro/QCoroTask>

#include <array>
#include <optional>

class PeopleV2View;

namespace people_v2 {

/// The label of one activity pill: `verb`, " · " and `title` (the separator only with both),
/// then a space and `time`; a "doing" activity with a title shows the title alone.
[[nodiscard]] QString actLabel(const StaffAct &act);
/// The activities a working row shows: the first three whose tone is not "done".
[[nodiscard]] QList<StaffAct> shownActs(const QList<StaffAct> &acts);
/// Fits pills of these natural widths into `width` with 4 px between them: the shrinkable ones
/// give up what they have above 4 × `fsS` + b first (b = `fsS` + 25), in order; what is still
/// too much is taken from every pill in proportion, none going below b.
[[nodiscard]] QList<qreal> fitPills(const QList<qreal> &natural, const QList<bool> &shrinkable,
                                    qreal width, qreal fsS);
/// Packs chips of these widths into lines of a body `bodyWidth` wide (10 px in from both sides,
/// 6 px apart, at least one chip a line); answers the chip indexes of each line.
[[nodiscard]] QList<QList<int>> packChips(const QList<qreal> &widths, qreal bodyWidth);
/// The one-line width of `text` in the kit's font at this size and weight.
[[nodiscard]] qreal textWidth(const QString &text, qreal size, int weight);

} // namespace people_v2

/// The staff board: the people working now in the main block (entry, live worked time and
/// activities), beside those on a break, gone for the day and off (name chips packed into
/// lines). Every person opens a sheet with the day's facts and activities. UI thread.
class PeopleStaffBoard final {
public:
    explicit PeopleStaffBoard(PeopleV2View &view) : m_view(view), m_blocks(view) {}

    /// The whole board for one frame.
    V2Item *staff(const VaduMetrics &m);
    /// The fixed widths of the working block's avatar, entry and worked columns.
    [[nodiscard]] static std::array<qreal, 3> staffCols(const VaduMetrics &m);
    /// The working block's five column specs (avatar, person, entry, worked, now).
    [[nodiscard]] QList<people_v2::Column> workingColumns(const VaduMetrics &m) const;
    /// The off block for the `off` list.
    V2Item *offBlock(const VaduMetrics &m, const QList<people_v2::StaffPerson> &off);
    /// The lines of the off block for a body `bodyWidth` wide.
    [[nodiscard]] QList<V2Line> offLines(const VaduMetrics &m,
                                         const QList<people_v2::StaffPerson> &off, qreal bodyWidth);
    /// The chip width of an off person in a body `bodyWidth` wide.
    [[nodiscard]] static qreal offChipWidth(const VaduMetrics &m,
                                            const people_v2::StaffPerson &person, qreal bodyWidth);
    /// One chip of the off block.
    V2Item *offChip(const VaduMetrics &m, const people_v2::StaffPerson &person, qreal width,
                    bool focused);
    /// Opens the person's sheet.
    void openPerson(const people_v2::StaffPerson &person);
    /// The worked time of a person now.
    [[nodiscard]] QString worked(const people_v2::StaffPerson &person) const;
    /// The kind chip of a person (an empty element for an empty kind).
    V2Item *kind(const VaduMetrics &m, const people_v2::StaffPerson &person);
    /// The person's `accent`, else #94A3B8.
    [[nodiscard]] static QColor accent(const people_v2::StaffPerson &person);
    /// The activity pills of a working person, fitted into their cell.
    V2Item *acts(const VaduMetrics &m, const people_v2::StaffPerson &person);

private:
    QList<V2Line> small(const VaduMetrics &m, const QList<people_v2::StaffPerson> &list, bool left);
    V2Item *timeCol(const VaduMetrics &m, const QString &text, V2Item *second);

    PeopleV2View &m_view;
    PeopleBlocks m_blocks;
};

/// The services in and out board: the services in server order with reference, client,
/// responsible, due state and a running time (or a waiting pill), beside the people with the
/// services they hold. Service and person sheets. UI thread.
class PeopleServicesBoard final {
public:
    explicit PeopleServicesBoard(PeopleV2View &view) : m_view(view), m_blocks(view) {}

    V2Item *services(const VaduMetrics &m);
    /// The service list's column specs (compact up to 1400 wide).
    [[nodiscard]] QList<people_v2::Column> columns(const VaduMetrics &m) const;
    /// The time cell of a service: the waiting pill, or the running time made again at each
    /// clock pulse.
    V2Item *svTime(const VaduMetrics &m, const people_v2::ServiceRecord &item);
    void openService(const people_v2::ServiceRecord &item);
    void openSvPerson(const people_v2::ServicePerson &person);
    /// The edge colour of a service state.
    [[nodiscard]] static QColor stateColor(const QString &state);

private:
    QList<V2Line> serviceLines(const VaduMetrics &m);
    QList<V2Line> peopleLines(const VaduMetrics &m);

    PeopleV2View &m_view;
    PeopleBlocks m_blocks;
};

/// The mural board: the week's cards, one featured in full (it turns every 20 s, see
/// `PeopleV2View::card`) beside the list of all cards with the featured one marked; every card
/// opens its sheet with the picture and all language versions. UI thread.
class PeopleMuralBoard final {
public:
    explicit PeopleMuralBoard(PeopleV2View &view) : m_view(view), m_blocks(view) {}

    V2Item *mural(const VaduMetrics &m);
    /// The featured card (the focus block "feature"); `card` none for the empty state.
    V2Item *feature(const VaduMetrics &m, const std::optional<people_v2::MuralCard> &card);
    void openCard(const people_v2::MuralCard &card);
    /// The featured card of the page, if any.
    [[nodiscard]] std::optional<people_v2::MuralCard> featured() const;
    /// The translation tiles per run for `count` blocks in `width`.
    [[nodiscard]] static int tilesPerRun(int count, qreal width);

private:
    PeopleV2View &m_view;
    PeopleBlocks m_blocks;
};

/// The calendar board: two weeks of days (the block "month": one line a week, one cell a day,
/// so that the remote walks the days), each day's events fitted into its cell, beside today's
/// and the coming events. A day opens its sheet with its events, an event its sheet with its
/// facts, people and description. UI thread.
class PeopleCalendarBoard final {
public:
    explicit PeopleCalendarBoard(PeopleV2View &view) : m_view(view), m_blocks(view) {}

    V2Item *calendar(const VaduMetrics &m);
    /// The two-week grid (an empty element with fewer than 14 days).
    V2Item *month(const VaduMetrics &m);
    /// One day of the grid at its size.
    V2Item *dayCell(const VaduMetrics &m, const people_v2::CalendarDay &day, bool selected,
                    bool first, QSizeF size);
    /// One event line of a day cell.
    V2Item *evLine(const VaduMetrics &m, const people_v2::CalendarEvent &event,
                   const QString &cellDate);
    /// One line of the today (time first) or the coming (date first) list.
    V2Item *calLine(const VaduMetrics &m, const people_v2::CalendarEvent &event, bool dateLeads,
                    bool selected);
    /// How many of `events` lines a cell `height` high shows, and whether a more line follows.
    [[nodiscard]] static std::pair<int, bool> fitLines(const VaduMetrics &m, qreal height,
                                                       int events);
    /// The day-number size.
    [[nodiscard]] static qreal dayNumberSize(const VaduMetrics &m);
    [[nodiscard]] QString typeLabel(const people_v2::CalendarEvent &event) const;
    [[nodiscard]] QString timeOf(const people_v2::CalendarEvent &event) const;
    /// "MM/DD (weekday)": the weekday of the page's day, else of the date in the view's
    /// language; a text that is no date stays as it is.
    [[nodiscard]] QString dayLabel(const QString &date) const;
    [[nodiscard]] static QColor typeColor(const QString &type);
    /// The days shown (the first 14 of the page).
    [[nodiscard]] QList<people_v2::CalendarDay> days() const;
    void openDay(const people_v2::CalendarDay &day);
    void openItem(const people_v2::CalendarEvent &event);

private:
    PeopleV2View &m_view;
    PeopleBlocks m_blocks;
};

/// The site-install board: the queue of installation orders (reference and title, client and
/// install date, due, the step chips fitted to their cell, boxes, status) beside the orders
/// with an install date and the site boxes. A box opens the orders it holds, an order its
/// install sheet. UI thread.
class PeopleRudazoBoard final {
public:
    explicit PeopleRudazoBoard(PeopleV2View &view) : m_view(view), m_blocks(view) {}

    V2Item *rudazo(const VaduMetrics &m);
    /// The queue's column specs (narrow up to 1400 wide).
    [[nodiscard]] QList<people_v2::Column> columns(const VaduMetrics &m) const;
    V2Item *queueRow(const VaduMetrics &m, const people_v2::RudazoOrder &order, bool selected);
    V2Item *installRow(const VaduMetrics &m, const people_v2::RudazoOrder &order, bool selected);
    V2Item *boxRow(const VaduMetrics &m, const people_v2::RudazoBox &box, bool selected);
    /// The status pill of an order.
    V2Item *gbStatus(const VaduMetrics &m, const people_v2::RudazoOrder &order);
    /// The step chips fitted into the width their cell gives (laid out when resized).
    V2Item *stepsFit(const VaduMetrics &m, const QStringList &steps, bool narrow);
    /// How many of the steps take a chip in `width`; the first always does.
    [[nodiscard]] static int stepsTaken(const VaduMetrics &m, const QStringList &steps, bool narrow,
                                        qreal width);
    /// One step chip, in the done look when `on`.
    V2Item *step(const VaduMetrics &m, const QString &label, bool icon, bool on = true);
    /// The edge colour of an order: its `accent`, else `fallback` (the kit grey when none is
    /// given).
    [[nodiscard]] static QColor accent(const people_v2::RudazoOrder &order);
    [[nodiscard]] static QColor accent(const people_v2::RudazoOrder &order, QColor fallback);
    void openBox(const people_v2::RudazoBox &box);
    void openRudazo(const people_v2::RudazoOrder &order);

private:
    PeopleV2View &m_view;
    PeopleBlocks m_blocks;
};

/// A picture of a photo link (`vaduPhoto`), loaded without credentials and decoded at
/// `decodeWidth`: covering its box, or fitted whole on `background`; while it loads and when it
/// fails the box shows its fallback icon, if it has one. UI thread.
class PeoplePicture final : public V2Item {
    Q_OBJECT
public:
    PeoplePicture(const QString &link, int decodeWidth, bool cover,
                  std::optional<VaduIcon> icon = {}, QColor iconColor = {}, qreal iconSide = 0);

    void resize(QSizeF size) override { setSize(size); }
    [[nodiscard]] bool loaded() const { return !m_image.isNull(); }
    [[nodiscard]] bool failed() const { return m_failed; }
    /// Whether the fallback icon shows now.
    [[nodiscard]] bool showsIcon() const { return m_image.isNull() && m_icon.has_value(); }
    [[nodiscard]] std::optional<VaduIcon> icon() const { return m_icon; }
    [[nodiscard]] int decodeWidth() const { return m_decodeWidth; }
    QColor background = Qt::transparent;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

Q_SIGNALS:
    /// The picture has loaded or failed.
    void settled();

private:
    QCoro::Task<void> load(QString url, int decodeWidth);

    bool m_cover;
    std::optional<VaduIcon> m_icon;
    QColor m_iconColor;
    qreal m_iconSide;
    int m_decodeWidth = 0;
    QImage m_image;
    bool m_failed = false;
};

/// A paragraph of wrapped text: size, weight, colour and line height; at most `maxLines` lines
/// (the last cut with an ellipsis), or, with `fade`, as many lines as the height given to it
/// holds, the cut fading out. UI thread.
class PeopleParagraph final : public V2Item {
    Q_OBJECT
public:
    PeopleParagraph(QString text, V2TextStyle style, int maxLines = 0, bool fade = false,
                    QGraphicsItem *parent = nullptr);

    /// Wraps at the width; with `fade` the height given is kept, else the lines' height.
    void resize(QSizeF size) override;
    [[nodiscard]] qreal naturalWidth() const override;
    [[nodiscard]] const QStringList &lines() const { return m_lines; }
    /// Whether the text did not fit (cut or faded).
    [[nodiscard]] bool cut() const { return m_cut; }
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] const V2TextStyle &style() const { return m_style; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    void layout(qreal width, qreal height);

    QString m_text;
    V2TextStyle m_style;
    int m_maxLines;
    bool m_fade;
    QStringList m_lines;
    bool m_cut = false;
};
