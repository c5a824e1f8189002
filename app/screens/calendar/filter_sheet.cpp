/*
 * Builds the calendar's filter button, the pills, the people list and the sheet that holds them.
 * The sheet edits its own filters in `m_f`: each user action changes that copy and then calls
 * `refresh()`, which sets pills, ticks and the apply label from it, so the widgets hold no state
 * of their own that counts. Search text takes another path, through `refreshMatches()`, which
 * picks the people rows and hands them to the model. The list sends a person's id back to the
 * sheet, which changes `m_f.people` and passes it to the model again. `showCalendarFilterSheet()`
 * puts the sheet in an overlay and turns its signals into the result of the coroutine.
 */
#include "screens/calendar/filter_sheet.h"
#include "screens/calendar/calendar_palette.h"

#include "core/detach.h"
#include "screens/calendar/calendar_type.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Side margin shared by header, body and footer, so that their left edges line up. The header uses
// a smaller one on the right, beside the close button.
constexpr int kFilterPad = 16;

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    // The line is nothing but the widget's filled background, so without auto fill the palette
    // colour set below would not be painted.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, KTheme::kLine);
    line->setPalette(palette);
    return line;
}

/// The icon of a calendar tool by its key.
QString toolIcon(const QString &key)
{
    if (key == u"interview")
        return QStringLiteral("manage_accounts");
    if (key == u"availability")
        return QStringLiteral("groups");
    if (key == u"poll")
        return QStringLiteral("how_to_vote");
    if (key == u"resources")
        return QStringLiteral("meeting_room");
    if (key == u"equipment")
        return QStringLiteral("build");
    // A key not listed above still gets an icon, so a new tool from the server shows up without a
    // change here.
    return QStringLiteral("open_in_new");
}

} // namespace

// ---- filter button

KCalFilterButton::KCalFilterButton(const QString &label, int count, QWidget *parent)
    : KTappable(parent), m_count(count)
{
    setObjectName(QStringLiteral("cal-open-filters"));
    setText(label);
    // The badge is only painted, so the count is put into the accessible name: "Filters" with 3
    // becomes "Filters (3)", and with 0 stays "Filters".
    setAccessibleName(count > 0 ? QStringLiteral("%1 (%2)").arg(label).arg(count) : label);
    setCursor(Qt::PointingHandCursor);
    KKitStyle::followTextScale(this);
}

// Adds up the same steps that `paintEvent()` walks, so a change to one needs the other: 10
// padding, 16 icon, 6 gap, text, 10 padding, and for a badge 6 gap plus its width. With a text 50
// wide and a digit 7 wide that is 92 + 6 + max(18, 15) = 116.
QSize KCalFilterButton::sizeHint() const
{
    const QFontMetrics fm(KKitStyle::font(calendar_type::kKCalFilterButtonPx, QFont::DemiBold));
    int w = 10 + 16 + 6 + fm.horizontalAdvance(text()) + 10;
    if (m_count > 0)
        w += 6 + qMax(18, QFontMetrics(
                              KKitStyle::font(calendar_type::kKCalFilterButtonBoldPx, QFont::Bold))
                                  .horizontalAdvance(QString::number(m_count)) +
                              8);
    // At least 32 high; a larger text scale makes it grow, as a font 24 high gives 36.
    return {w, qMax(32, fm.height() + 12)};
}

QPainterPath KCalFilterButton::tapShape() const
{
    // The half pixel inset puts the middle of the 1 pixel outline on pixel centres, so it is drawn
    // sharp and is not cut off at the widget's edge.
    return KKitStyle::roundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8);
}

void KCalFilterButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = tapShape();
    p.fillPath(shape, Qt::white);
    p.strokePath(shape, QPen(calpal::kFieldBorder, 1));
    // Painted after the fill and before icon and text, so the press feedback does not cover them.
    paintFeedback(p);
    int x = 10;
    const int cy = height() / 2;
    KKitStyle::paintIcon(p, QRectF(x, cy - 8, 16, 16), KIcons::named(QStringLiteral("tune")),
                         calpal::kChosen);
    // 16 for the icon and 6 for the gap, so the text starts at 32.
    x += 22;
    const QFont font = KKitStyle::font(calendar_type::kKCalFilterButtonPx, QFont::DemiBold);
    p.setFont(font);
    p.setPen(calpal::kInk);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text());
    p.drawText(QRect(x, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    x += textWidth + 6;
    if (m_count > 0) {
        const QFont badgeFont =
            KKitStyle::font(calendar_type::kKCalFilterButtonBadgePx, QFont::Bold);
        const QString number = QString::number(m_count);
        // A single digit gives a circle of 18 by 18, as the corner radius is 9; a longer number
        // widens it to a pill with 4 on either side.
        const int w = qMax(18, QFontMetrics(badgeFont).horizontalAdvance(number) + 8);
        const QRectF badge(x, cy - 9, w, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(calpal::kChosen);
        p.drawRoundedRect(badge, 9, 9);
        p.setFont(badgeFont);
        p.setPen(Qt::white);
        p.drawText(badge, Qt::AlignCenter, number);
    }
}

// ---- pill

KChipButton *kcalFilterPill(const QString &text, const QString &icon, const QString &endIcon,
                            QWidget *parent)
{
    auto *pill = new KChipButton(
        text, calpal::filterPill(!icon.isEmpty(), !endIcon.isEmpty(), false), parent);
    // A pill keeps its whole text; the kit's shade lies under its marks.
    pill->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    pill->setShadeUnderContent(true);
    if (!icon.isEmpty())
        pill->setChipIcon(KIcons::named(icon));
    if (!endIcon.isEmpty())
        pill->setEndIcon(KIcons::named(endIcon));
    return pill;
}

// The new style is built from the old one: an icon size above 0 tells that the pill has that icon.
// This keeps the room for icons when only the colours change, and the caller need not remember how
// the pill was made.
void kcalChoosePill(KChipButton *pill, bool chosen)
{
    const KChipStyle &style = pill->chipStyle();
    pill->setChipStyle(calpal::filterPill(style.iconSize > 0, style.endIconSize > 0, chosen));
}

// The background colour is the only record of the chosen state, so this holds only as long as
// `calpal::filterPill` uses `kChosen` as background for chosen pills and for no others.
bool kcalPillChosen(const KChipButton *pill)
{
    return pill->chipStyle().tone.bg == calpal::kChosen;
}

// ---- people list

KCalPeopleModel::KCalPeopleModel(QObject *parent) : QAbstractListModel(parent) {}

// Takes pointers, not copies: the people must stay in place until the next call. The reset makes
// the list fit its height again and also drops the view's current row, so a mere change of ticks
// goes through `setChosen()`.
void KCalPeopleModel::setRows(QList<const KCalPerson *> rows, const QList<qint64> &chosen)
{
    beginResetModel();
    if (rows.size() > kMaxRows)
        rows.resize(kMaxRows);
    m_rows = std::move(rows);
    m_chosen = chosen;
    endResetModel();
}

// Reports only a changed `CheckedRole`, with no reset, so the current row stays and Space can tick
// and untick the same person repeatedly.
void KCalPeopleModel::setChosen(const QList<qint64> &chosen)
{
    m_chosen = chosen;
    // With no rows the last index would be -1, which is no valid range to report.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {CheckedRole});
}

// Null for a row out of range; `data()` relies on it for invalid indexes too, whose row is -1.
const KCalPerson *KCalPeopleModel::personAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

int KCalPeopleModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows exist only under the invalid root index, and a row has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant KCalPeopleModel::data(const QModelIndex &index, int role) const
{
    const KCalPerson *person = personAt(index.row());
    if (!person)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return person->name;
    case IdRole:
        return person->id;
    case DepartmentRole:
        return person->department;
    case CheckedRole:
        // Worked out on each call from the chosen ids, so a person's tick survives being filtered
        // out by the search and coming back.
        return m_chosen.contains(person->id);
    case KeyRole:
        return QStringLiteral("cal-person-") + QString::number(person->id);
    default:
        return {};
    }
}

void KCalPeopleDelegate::paint(QPainter *p, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // The view uses one painter for its rows, so pen, brush, font and render hints are put back at
    // the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    if (option.state & QStyle::State_MouseOver)
        p->fillRect(r, KRole::kSurfaceMuted);
    const bool checked = index.data(KCalPeopleModel::CheckedRole).toBool();
    const QRectF box(r.left() + 4, r.center().y() - 9, 18, 18);
    p->setPen(QPen(checked ? calpal::kChosen : calpal::kMuted, 1.5));
    p->setBrush(checked ? calpal::kChosen : QColor(Qt::white));
    p->drawRoundedRect(box, 3, 3);
    if (checked)
        KKitStyle::paintIcon(*p, box.adjusted(1, 1, -1, -1), KIcons::named(QStringLiteral("check")),
                             Qt::white);
    // The box ends at 4 + 18 = 22, which leaves 12 before the text at 34. In a row 300 wide
    // starting at 0, `room` is 299 - 34 - 4 = 261, and longer names are cut with an ellipsis.
    const int x = r.left() + 34;
    const int room = r.right() - x - 4;
    const QString department = index.data(KCalPeopleModel::DepartmentRole).toString();
    const QFont nameFont =
        KKitStyle::font(calendar_type::kKCalPeopleDelegateNamePx, QFont::DemiBold);
    const QFont departmentFont = KKitStyle::font(calendar_type::kKCalPeopleDelegateDepartmentPx);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics departmentMetrics(departmentFont);
    const QString name = nameMetrics.elidedText(index.data().toString(), Qt::ElideRight, room);
    p->setFont(nameFont);
    p->setPen(calpal::kInk);
    if (department.isEmpty()) {
        p->drawText(QRect(x, r.top(), room, r.height()), Qt::AlignVCenter | Qt::AlignLeft, name);
    } else {
        // Centres the two lines as one block: with heights 18 and 15 in a row of 48, the name
        // starts (48 - 33) / 2 = 7 below the top and the department at 25.
        const int total = nameMetrics.height() + departmentMetrics.height();
        const int top = r.top() + (r.height() - total) / 2;
        p->drawText(QRect(x, top, room, nameMetrics.height()), Qt::AlignVCenter | Qt::AlignLeft,
                    name);
        p->setFont(departmentFont);
        p->setPen(calpal::kMuted);
        p->drawText(QRect(x, top + nameMetrics.height(), room, departmentMetrics.height()),
                    Qt::AlignVCenter | Qt::AlignLeft,
                    departmentMetrics.elidedText(department, Qt::ElideRight, room));
    }
    p->restore();
}

// The height must stay `kRowHeight` for every row, because the list computes its own height from
// it and promises uniform item sizes.
QSize KCalPeopleDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {200, kRowHeight};
}

KCalPeopleList::KCalPeopleList(KCalPeopleModel *model, QWidget *parent) : QListView(parent)
{
    setObjectName(QStringLiteral("cal-people-list"));
    setModel(model);
    setItemDelegate(new KCalPeopleDelegate(this));
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list is as high as all its rows, up to 80 * 48 = 3840 pixels, so it has nothing to
    // scroll by itself.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    // Being chosen is shown by the tick from `CheckedRole`; a selection in the view would be a
    // second state to keep in step.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) {
        Q_EMIT toggled(index.data(KCalPeopleModel::IdRole).toLongLong());
    });
    // `setRows()` is what changes the number of rows, and it does so by a reset, so this one
    // signal is enough to keep the height right.
    connect(model, &QAbstractItemModel::modelReset, this, &KCalPeopleList::fitRows);
    fitRows();
}

// Looks through the rows the model has now, so a person filtered out by the search, or beyond the
// row limit, is not found.
QModelIndex KCalPeopleList::indexOfKey(const QString &key) const
{
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QModelIndex index = model()->index(row, 0);
        if (index.data(KCalPeopleModel::KeyRole).toString() == key)
            return index;
    }
    return {};
}

QSize KCalPeopleList::sizeHint() const
{
    return {200, model()->rowCount() * KCalPeopleDelegate::kRowHeight};
}

void KCalPeopleList::fitRows()
{
    setFixedHeight(model()->rowCount() * KCalPeopleDelegate::kRowHeight);
}

void KCalPeopleList::keyPressEvent(QKeyEvent *event)
{
    // Handled here and not passed on, so the base view does not also act on Space. Without a
    // current row the key goes to the base class like any other.
    if (event->key() == Qt::Key_Space && currentIndex().isValid()) {
        Q_EMIT toggled(currentIndex().data(KCalPeopleModel::IdRole).toLongLong());
        return;
    }
    QListView::keyPressEvent(event);
}

// ---- the sheet

KCalFilterSheet::KCalFilterSheet(const QString &lang, KCalFilters filters,
                                 std::optional<CalendarPeopleFilter> peopleFilter,
                                 QList<CalendarTool> tools, QWidget *parent)
    : QWidget(parent), m_lang(lang), m_f(std::move(filters)),
      m_peopleFilter(std::move(peopleFilter)), m_tools(std::move(tools))
{
    setObjectName(QStringLiteral("cal-filter-sheet"));
    // The only place that fills `m_people`. The model holds pointers into this list, so it must
    // not change afterwards. Without a people filter it stays empty.
    if (m_peopleFilter)
        m_people = m_peopleFilter->people;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(kFilterPad, 12, 8, 12);
    header->setSpacing(KTheme::kSpaceS);
    auto *tune = new KIconView(KIcons::named(QStringLiteral("tune")), 20, calpal::kChosen, this);
    header->addWidget(tune);
    auto *title =
        new KKitLabel(t(QStringLiteral("filters")), calendar_type::kKCalFilterSheetTitleBoldPx,
                      QFont::Bold, calpal::kInk, this);
    title->setObjectName(QStringLiteral("cal-filter-title"));
    header->addWidget(title, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("cal-filter-close"));
    close->setIcon(KIcons::named(QStringLiteral("close"), calpal::kMuted));
    close->setIconSize(QSize(20, 20));
    close->setAutoRaise(true);
    close->setToolTip(t(QStringLiteral("close")));
    close->setAccessibleName(t(QStringLiteral("close")));
    connect(close, &QToolButton::clicked, this, &KCalFilterSheet::closed);
    header->addWidget(close);
    outer->addLayout(header);
    outer->addWidget(divider(this));

    // Only the body scrolls; header and footer are added to `outer`, so the close and apply
    // buttons stay in view however many people are listed.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(kFilterPad, 12, kFilterPad, 16);
    column->setSpacing(10);
    buildTools(column);
    buildPeople(column);
    buildGroups(column);
    column->addStretch(1);
    auto *scroll = new KContentScroll(body, this);
    scroll->setObjectName(QStringLiteral("cal-filter-scroll"));
    outer->addWidget(scroll, 1);

    outer->addWidget(divider(this));
    auto *footer = new QVBoxLayout;
    footer->setContentsMargins(kFilterPad, 10, kFilterPad, 12);
    KHeroAction apply;
    apply.icon = KIcons::named(QStringLiteral("check"), Qt::white);
    // Reads `m_f` when pressed, not now, so it sends the filters as edited up to that moment.
    apply.onPressed = [this] { Q_EMIT applied(m_f); };
    m_apply = new KActionButton(apply, false, this);
    m_apply->setObjectName(QStringLiteral("cal-filter-apply"));
    m_apply->setMinimumHeight(44);
    footer->addWidget(m_apply);
    outer->addLayout(footer);
    // Must come last: it uses the groups' chips, the switch and `m_apply`, which has no label
    // until this call.
    refresh();
}

QString KCalFilterSheet::t(const QString &key) const
{
    return kCalFilterText(m_lang, key);
}

QString KCalFilterSheet::pl(const char *key) const
{
    return m_peopleFilter ? m_peopleFilter->label(QString::fromLatin1(key)) : QString();
}

// 0 means that there is no own person to offer, and callers test for above 0.
qint64 KCalFilterSheet::me() const
{
    return m_peopleFilter ? m_peopleFilter->me : 0;
}

// The check for an id above 0 comes first, so a missing own id never counts as a match. With own
// id 7, {7} is true, while {7, 9} and {} are false.
bool KCalFilterSheet::onlyMe() const
{
    return me() > 0 && m_f.people.size() == 1 && m_f.people.first() == me();
}

// The row has no parent yet; it gets one when the caller adds it to the column.
QWidget *KCalFilterSheet::heading(const QString &icon, const QString &text)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 0);
    line->setSpacing(6);
    line->addWidget(new KIconView(KIcons::named(icon), 16, calpal::kChosen, row));
    line->addWidget(
        new KKitLabel(text, calendar_type::kHeadingBoldPx, QFont::Bold, calpal::kInk, row), 1);
    return row;
}

void KCalFilterSheet::buildTools(QVBoxLayout *column)
{
    if (m_tools.isEmpty())
        return;
    column->addWidget(heading(QStringLiteral("apps"), t(QStringLiteral("tools"))));
    auto *host = new QWidget;
    auto *flow = new KFlowLayout(host, 8, 8);
    for (const CalendarTool &tool : std::as_const(m_tools)) {
        const QString &key = tool.key;
        auto *pill = kcalFilterPill(tool.label, toolIcon(key), QString(), host);
        pill->setObjectName(QStringLiteral("cal-tool-") + key);
        // Captures the tool by value, since the loop's reference is gone by the time of the click.
        connect(pill, &QAbstractButton::clicked, this, [this, tool] { Q_EMIT toolPicked(tool); });
        flow->addWidget(pill);
    }
    column->addWidget(host);
}

void KCalFilterSheet::buildPeople(QVBoxLayout *column)
{
    // Without a people filter the section's pointers stay null; `refresh()` tests `m_all` for the
    // whole section and `refreshMatches()` tests `m_model`.
    if (!m_peopleFilter)
        return;
    column->addWidget(heading(QStringLiteral("group"), pl("heading")));

    m_chosenHost = new QWidget;
    m_chosenSlot = new QVBoxLayout(m_chosenHost);
    m_chosenSlot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chosenHost);

    auto *pills = new QWidget;
    auto *flow = new KFlowLayout(pills, 8, 8);
    m_all = kcalFilterPill(pl("all"), QStringLiteral("public"), QString(), pills);
    m_all->setObjectName(QStringLiteral("cal-people-all"));
    connect(m_all, &QAbstractButton::clicked, this, &KCalFilterSheet::chooseAll);
    flow->addWidget(m_all);
    // Without an own id there is no such pill and `m_me` stays null, which `refresh()` checks
    // separately.
    if (me() > 0) {
        m_me = kcalFilterPill(pl("me"), QStringLiteral("person"), QString(), pills);
        m_me->setObjectName(QStringLiteral("cal-people-me"));
        connect(m_me, &QAbstractButton::clicked, this, &KCalFilterSheet::chooseMe);
        flow->addWidget(m_me);
    }
    m_choose = kcalFilterPill(pl("choose"), QStringLiteral("checklist"), QString(), pills);
    m_choose->setObjectName(QStringLiteral("cal-people-choose"));
    connect(m_choose, &QAbstractButton::clicked, this, &KCalFilterSheet::togglePicking);
    flow->addWidget(m_choose);
    column->addWidget(pills);

    m_pickArea = new QWidget;
    auto *pick = new QVBoxLayout(m_pickArea);
    pick->setContentsMargins(0, 0, 0, 0);
    pick->setSpacing(6);
    m_search = new KSearchField(pl("search"), false, m_pickArea);
    m_search->setObjectName(QStringLiteral("cal-people-search"));
    connect(m_search, &KSearchField::changed, this, &KCalFilterSheet::setSearch);
    // Enter sends the same text again after typing did; `setSearch()` drops the repeat.
    connect(m_search, &KSearchField::submitted, this, &KCalFilterSheet::setSearch);
    pick->addWidget(m_search);
    m_none = new KKitLabel(pl("none"), calendar_type::kBuildPeopleNoneNormalPx, QFont::Normal,
                           calpal::kMuted, m_pickArea);
    m_none->setObjectName(QStringLiteral("cal-people-none"));
    pick->addWidget(m_none);
    m_model = new KCalPeopleModel(this);
    m_list = new KCalPeopleList(m_model, m_pickArea);
    connect(m_list, &KCalPeopleList::toggled, this, &KCalFilterSheet::togglePerson);
    pick->addWidget(m_list);
    column->addWidget(m_pickArea);

    const QString hint = pl("hint");
    if (!hint.isEmpty()) {
        auto *hintLabel = new KKitLabel(hint, calendar_type::kBuildPeopleHintLabelNormalPx,
                                        QFont::Normal, calpal::kMuted);
        hintLabel->setObjectName(QStringLiteral("cal-people-hint"));
        hintLabel->setWordWrap(true);
        column->addWidget(hintLabel);
    }
    // Fills the list for the empty search, so it is ready when the picking area first opens. It
    // needs both `m_none` and `m_model`, so it follows their creation.
    refreshMatches();
}

void KCalFilterSheet::buildGroups(QVBoxLayout *column)
{
    column->addWidget(heading(QStringLiteral("filter_alt"), t(QStringLiteral("cats"))));
    auto *host = new QWidget;
    auto *flow = new KFlowLayout(host, 8, 8);
    for (const QString &group : KCalFilters::groups()) {
        auto *chip = kcalFilterPill(t(group), QString(), QString(), host);
        // `refresh()` gets the group back from this name by cutting off the 8 characters of
        // "cal-cat-", so prefix and number must change together.
        chip->setObjectName(QStringLiteral("cal-cat-") + group);
        // Passing "is hidden now" as "show it" flips the group with each click. It is read at
        // click time from `m_f`, not from the chip's look.
        connect(chip, &QAbstractButton::clicked, this,
                [this, group] { setGroupShown(group, m_f.isHidden(group)); });
        flow->addWidget(chip);
        m_groupChips.append(chip);
    }
    column->addWidget(host);
    m_hideClosed = new QCheckBox(t(QStringLiteral("hide_closed")));
    m_hideClosed->setObjectName(QStringLiteral("cal-hide-closed"));
    connect(m_hideClosed, &QCheckBox::toggled, this, [this](bool on) {
        m_f.hideClosed = on;
        refresh();
    });
    column->addWidget(m_hideClosed);
}

QString KCalFilterSheet::applyText() const
{
    // An empty list means everybody, so there is no number to show.
    if (m_f.people.isEmpty())
        return t(QStringLiteral("apply"));
    return pl("apply") + QStringLiteral(" · ") +
           t(QStringLiteral("selected"))
               .replace(QStringLiteral("{n}"), QString::number(m_f.people.size()));
}

void KCalFilterSheet::refresh()
{
    if (m_all) {
        kcalChoosePill(m_all, !m_picking && m_f.people.isEmpty());
        if (m_me)
            kcalChoosePill(m_me, !m_picking && onlyMe());
        // At most one of the three pills is chosen. With own id 7 and picking closed: {} marks
        // all, {7} marks me, {7, 9} or {9} marks this one. While picking is open only this one is
        // marked, whoever is chosen.
        kcalChoosePill(m_choose, m_picking || (!m_f.people.isEmpty() && !onlyMe()));
        m_pickArea->setVisible(m_picking);
        m_model->setChosen(m_f.people);
        refreshChosen();
    }
    for (KChipButton *chip : std::as_const(m_groupChips))
        kcalChoosePill(chip, !m_f.isHidden(chip->objectName().mid(8)));
    {
        // Setting the box would emit `toggled` when the value differs, as on the first call with
        // finished items hidden, and its handler would call `refresh()` again from within.
        const QSignalBlocker quiet(m_hideClosed);
        m_hideClosed->setChecked(m_f.hideClosed);
    }
    // Changes the label on a copy of the present action, so the icon and the press handler are
    // kept.
    KHeroAction action = m_apply->action();
    action.label = applyText();
    m_apply->setAction(action);
}

void KCalFilterSheet::refreshChosen()
{
    // A fresh row each time: the old one goes later, with the pills it holds.
    while (QLayoutItem *item = m_chosenSlot->takeAt(0)) {
        // The click on a chosen person's pill leads here through `removePerson()`, so that pill
        // may still be sending its signal. Deleting it at once would pull it away from under the
        // running handler.
        if (QWidget *old = item->widget())
            old->deleteLater();
        // `takeAt()` hands over the layout item, which does not own the widget, so the two are
        // released separately.
        delete item;
    }
    m_chosenHost->setVisible(!m_f.people.isEmpty());
    if (m_f.people.isEmpty())
        return;
    auto *row = new QWidget(m_chosenHost);
    auto *flow = new KFlowLayout(row, 6, 6);
    for (const qint64 id : std::as_const(m_f.people)) {
        QString name;
        for (const KCalPerson &person : std::as_const(m_people)) {
            if (person.id == id) {
                name = person.name;
                break;
            }
        }
        // An id that the page's people do not include, or one without a name, still gets a pill
        // such as "#42", so it can be seen and removed.
        if (name.isEmpty())
            name = QStringLiteral("#") + QString::number(id);
        auto *chip = kcalFilterPill(name, QString(), QStringLiteral("close"), row);
        chip->setObjectName(QStringLiteral("cal-chosen-") + QString::number(id));
        connect(chip, &QAbstractButton::clicked, this, [this, id] { removePerson(id); });
        flow->addWidget(chip);
    }
    m_chosenSlot->addWidget(row);
}

void KCalFilterSheet::refreshMatches()
{
    if (!m_model)
        return;
    // Comparison is case-sensitive, so lowering the query works only with a `haystack` in lower
    // case. A query of blanks alone trims to empty and matches everybody.
    const QString query = m_query.trimmed().toLower();
    QList<const KCalPerson *> matches;
    for (const KCalPerson &person : std::as_const(m_people)) {
        if (query.isEmpty() || person.haystack.contains(query)) {
            // Points into `m_people`; the const loop above keeps the list from detaching and
            // moving its elements.
            matches.append(&person);
            // Stops at the limit instead of collecting matches the model would cut off. Later
            // matches show only once the search is narrowed.
            if (matches.size() == KCalPeopleModel::kMaxRows)
                break;
        }
    }
    m_none->setVisible(matches.isEmpty());
    m_model->setRows(std::move(matches), m_f.people);
}

void KCalFilterSheet::chooseAll()
{
    m_f.people.clear();
    m_picking = false;
    refresh();
}

// Replaces the whole choice, so other chosen people are dropped. The pill that calls this exists
// only with an own id above 0.
void KCalFilterSheet::chooseMe()
{
    m_f.people = {me()};
    m_picking = false;
    refresh();
}

// Opening or closing the picking area leaves chosen people and search text as they are.
void KCalFilterSheet::togglePicking()
{
    m_picking = !m_picking;
    refresh();
}

void KCalFilterSheet::togglePerson(qint64 id)
{
    // A row without data gives the id 0, which must not enter the filters.
    if (id <= 0)
        return;
    // Keeps each id in the list once. New ids go to the end, so the chosen pills stand in the
    // order of choosing.
    if (m_f.people.contains(id))
        m_f.people.removeAll(id);
    else
        m_f.people.append(id);
    refresh();
}

void KCalFilterSheet::removePerson(qint64 id)
{
    m_f.people.removeAll(id);
    refresh();
}

void KCalFilterSheet::setGroupShown(const QString &group, bool shown)
{
    m_f.setHidden(group, !shown);
    refresh();
}

// Changes only which rows are listed, not the filters, so no `refresh()` is needed. The early
// return also spares a model reset, which would lose the current row.
void KCalFilterSheet::setSearch(const QString &text)
{
    if (text == m_query)
        return;
    m_query = text;
    refreshMatches();
}

QCoro::Task<std::optional<KCalFilters>>
showCalendarFilterSheet(QWidget *context, KCalFilters filters, QString lang,
                        std::function<void(CalendarTool)> onTool,
                        std::optional<CalendarPeopleFilter> peopleFilter, QList<CalendarTool> tools)
{
    // With no context or no overlay host nothing is built, and the caller gets the same empty
    // result as for a closed sheet.
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return std::nullopt;
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    auto *sheet =
        new KCalFilterSheet(lang, std::move(filters), std::move(peopleFilter), std::move(tools));
    // Shared with the sheet's connection, which may outlive this frame while the sheet fades.
    auto picked = std::make_shared<std::optional<CalendarTool>>();
    // The sheet is also the receiver of these three connections, so they end with it and its
    // captured pointer is not used after its deletion.
    QObject::connect(sheet, &KCalFilterSheet::applied, sheet, [sheet](const KCalFilters &f) {
        KOverlayHost::close(sheet, QVariant::fromValue(f));
    });
    QObject::connect(sheet, &KCalFilterSheet::closed, sheet,
                     [sheet] { KOverlayHost::close(sheet, std::nullopt); });
    QObject::connect(sheet, &KCalFilterSheet::toolPicked, sheet,
                     [sheet, picked](const CalendarTool &tool) {
                         *picked = tool;
                         // Closes with no value, as the close button does; only `picked` tells the
                         // two apart, so it is set before closing.
                         KOverlayHost::close(sheet, std::nullopt);
                     });
    KOverlayOptions options;
    options.radius = 18;
    options.maxHeightFactor = 0.88;
    options.surface = KTheme::kSurface;
    options.objectName = QStringLiteral("cal-filter-surface");
    options.scrimObjectName = QStringLiteral("cal-filter-scrim");
    QCoro::Task<std::optional<QVariant>> shown = host->showSheet(sheet, options);
    // The frame waits here until the overlay is done. The overlay owns the sheet, so the code
    // below uses `result` and `picked` and no longer touches `sheet`.
    const std::optional<QVariant> result = co_await std::move(shown);
    // Runs after the wait, when the sheet has been closed. An empty `onTool` is allowed and drops
    // the pick.
    if (*picked && onTool)
        onTool(**picked);
    // No value covers closing, dismissing and a picked tool; the type check turns any other value
    // into "nothing applied" rather than into default filters.
    if (!result || !result->canConvert<KCalFilters>())
        co_return std::nullopt;
    co_return result->value<KCalFilters>();
}
