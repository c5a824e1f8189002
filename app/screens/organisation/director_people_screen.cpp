/*
 * Builds the directors' people page as one widget tree, made afresh by each render that has a page
 * to show: hero, key figures, headcount bars, roster and foot. Render measures the window and the
 * body, settles the wide or narrow form before the roster is built, then hands the new tree to the
 * frame and restores the scroll place. A sort or a changed width leads back to render, so widgets
 * inside the tree must not be kept across these calls. The headcount bars are painted by hand, and
 * painting, tooltips and size hints share one row geometry.
 */
#include "screens/organisation/director_people_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "l10n/s.h"
#include "screens/organisation/director_finance_screen.h"
#include "screens/organisation/model/endpoints.h"
#include "screens/organisation/organisation_page.h"
#include "screens/organisation/organisation_palette.h"
#include "screens/organisation/organisation_type.h"
#include "ui/image/person_avatar.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace people {

int padding(int window)
{
    return window > 640 ? 18 : 10;
}

// Both widths count, since the body can be narrower than its window. With a 1200 window and 18 of
// padding a side, a body of 936 leaves 900 and is wide, while a body of 930 leaves 894 and is not.
bool isWide(int window, int content)
{
    return window > 900 && content >= 900;
}

// Takes 42 % of the width until that would leave less than 70 pixels for the rest, which happens
// below about 121. A width of 300 gives 126, 100 gives 30 rather than 42, and 70 or less gives 0.
int labelColumn(int width)
{
    return int(std::min(0.42 * width, double(std::max(width - 70, 0))));
}

} // namespace people

namespace people_view {

// Width kept at the right edge for the counts. The track's end and the count's text box both
// derive from it, so they move together.
constexpr int kCountColumn = 34;

/// A role or an employment: "—" is plain text, anything else (an empty text too) a chip.
QWidget *chip(const QString &text, bool employment)
{
    if (text == u"—")
        return kKitText(text, organisation_type::kChipNormalPx, QFont::Normal, orgpal::kMuted);
    auto *pill =
        new KChipLabel(text, employment ? orgpal::kPeopleEmploymentChip : orgpal::kPeopleRoleChip);
    pill->setObjectName(employment ? QStringLiteral("people-employment-chip")
                                   : QStringLiteral("people-role-chip"));
    // The fixed policy holds the pill at its own size hint, so a layout does not stretch it.
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

/// The person line: avatar, name and nickname.
QWidget *personLine(const DirectorPerson &person)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *avatar = new KPersonAvatar(person.photo, person.initial, 34, orgpal::kPeopleBlue.fg,
                                     orgpal::kPeopleBlue.bg);
    // The name is part of the object name, so two people with the same name share one.
    avatar->setObjectName(QStringLiteral("people_avatar_") + person.name);
    row->addWidget(avatar, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(
        kKitText(person.name, organisation_type::kPersonLineBoldPx, QFont::Bold, orgpal::kInk));
    // An empty nickname adds no label, so the name has no blank second line under it.
    const QString &nickname = person.nickname;
    if (!nickname.isEmpty())
        texts->addWidget(kKitText(nickname, organisation_type::kPersonLineNormalPx, QFont::Normal,
                                  orgpal::kMuted));
    row->addLayout(texts, 1);
    return line;
}

// Makes the view for one roster column, used by the table and the cards alike: 0 is the person
// line, 2 and 3 are chips (3 in the employment look), the others muted text. The widget comes back
// without a parent, so the caller must place it in a layout or table that takes it over.
QWidget *cell(const DirectorPerson &person, int column)
{
    if (column == 0)
        return personLine(person);
    if (column == 2 || column == 3) {
        auto *host = new QWidget;
        auto *row = new QHBoxLayout(host);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(chip(person.column(column), column == 3), 0, Qt::AlignVCenter);
        // The trailing stretch takes the spare width and keeps the chip at the left.
        row->addStretch(1);
        return host;
    }
    return kKitText(person.column(column), organisation_type::kDirectorPeopleScreenCellNormalPx,
                    QFont::Normal, orgpal::kMuted);
}

} // namespace people_view

using namespace people_view;

// ---- headcount

PeopleHeadcount::PeopleHeadcount(QList<DirectorBar> items, QWidget *parent)
    : QWidget(parent), m_items(std::move(items))
{
    setMouseTracking(true);
    // The height comes from sizeHint alone: a layout may change the width of the bars but not
    // squeeze or stretch their rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    KKitStyle::followTextScale(this);
}

// The height of the bold row font, but at least 16. It is worked out on each call, and all row
// positions build on it, so painting, hints and tooltips stay in step when the font size changes.
int PeopleHeadcount::rowHeight() const
{
    return std::max(
        16, QFontMetrics(KKitStyle::font(organisation_type::kRowHeightPx, QFont::Bold)).height());
}

// Rows are 8 apart with no gap after the last: three rows of 16 give 3 * 16 + 2 * 8 = 64. The max
// keeps an empty list at height 0 instead of -8.
QSize PeopleHeadcount::sizeHint() const
{
    const int n = int(m_items.size());
    return {300, n * rowHeight() + std::max(0, n - 1) * 8};
}

// At 60 wide the label column is 0 and the track runs from 10 to 16, so a sliver of it still
// shows.
QSize PeopleHeadcount::minimumSizeHint() const
{
    return {60, sizeHint().height()};
}

// The track fills what the label and count columns leave, with 10 pixels on either side, and is 9
// high, centred in its row. At width 300 it runs from 136 to 256; for index 2 with rows of 16 its
// top is 2 * 24 + 3.5 = 51.5. The width stops at 0 where the columns leave no room.
QRectF PeopleHeadcount::trackRect(qsizetype index) const
{
    const int label = people::labelColumn(width());
    const double left = label + 10;
    const double right = width() - kCountColumn - 10;
    const double y = double(index) * (rowHeight() + 8) + (rowHeight() - 9) / 2.0;
    return {left, y, std::max(0.0, right - left), 9};
}

// The fraction is not limited here, so a value above 1 gives a rectangle longer than the track;
// paintEvent cuts it to the track's shape.
QRectF PeopleHeadcount::fillRect(qsizetype index) const
{
    QRectF track = trackRect(index);
    track.setWidth(track.width() * m_items.value(index).fraction);
    return track;
}

bool PeopleHeadcount::event(QEvent *event)
{
    // Shows the full label, which painting may have elided, while the pointer is over the label
    // column. Dividing by the row step counts the 8-pixel gap as part of the row above it, and the
    // range check covers space below the last row and an empty list.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int row = help->pos().y() / (rowHeight() + 8);
        if (row >= 0 && row < m_items.size() && help->pos().x() < people::labelColumn(width()))
            QToolTip::showText(help->globalPos(), m_items[row].label, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void PeopleHeadcount::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont labelFont =
        KKitStyle::font(organisation_type::kPeopleHeadcountLabelPx, QFont::Bold);
    const QFont countFont =
        KKitStyle::font(organisation_type::kPeopleHeadcountPx, QFont::ExtraBold);
    const int label = people::labelColumn(width());
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const int y = int(i) * (rowHeight() + 8);
        p.setFont(labelFont);
        p.setPen(orgpal::kInk);
        p.drawText(QRect(0, y, label, rowHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(labelFont).elidedText(m_items[i].label, Qt::ElideRight, label));
        const QRectF track = trackRect(i);
        p.setPen(Qt::NoPen);
        p.setBrush(orgpal::kDirTrack);
        p.drawRoundedRect(track, 6, 6);
        const QRectF fill = fillRect(i);
        if (fill.width() > 0) {
            // The gradient spans the whole track, not the fill, so a colour stands for a place on
            // the scale: a bar at one half ends in the midway colour.
            QLinearGradient gradient(track.topLeft(), track.topRight());
            gradient.setColorAt(0, orgpal::kPeopleBar.from);
            gradient.setColorAt(1, orgpal::kPeopleBar.to);
            QPainterPath trackPath;
            trackPath.addRoundedRect(track, 6, 6);
            QPainterPath fillPath;
            fillPath.addRect(fill);
            // Intersecting with the track rounds the fill's left end like the track's, leaves a
            // straight edge where a partial fill stops, and keeps a fill that is too long inside.
            p.fillPath(trackPath.intersected(fillPath), gradient);
        }
        p.setFont(countFont);
        p.setPen(orgpal::kInk);
        p.drawText(QRect(width() - kCountColumn, y, kCountColumn, rowHeight()),
                   Qt::AlignRight | Qt::AlignVCenter, m_items[i].count);
    }
}

// ---- screen

DirectorPeopleScreen::DirectorPeopleScreen(QWidget *parent)
    : OrgPageScreen(QStringLiteral("DirectorPeopleScreen"), QStringLiteral("director-people"),
                    area::organisation::endpoints::kDirectorPeoplePage,
                    QStringLiteral("director_people_title"), parent)
{
    // A retry shows the page held from before again while it runs.
    loadCycle().setRetryShows(KRetryShows::HeldPage);
    render();
}

// Sorts on each call from the page's own list, so the held page keeps its order. The result is
// empty while no page is held.
QList<DirectorPerson> DirectorPeopleScreen::roster() const
{
    return m_page ? people::sorted(m_page->roster, m_sortColumn, m_ascending)
                  : QList<DirectorPerson>();
}

// A second tap on the same column turns the order round; another column starts ascending. Tapping
// 3, 3, 1 gives 3 ascending, 3 descending, 1 ascending. While nothing is sorted the empty optional
// equals no column, so the first tap is ascending too.
void DirectorPeopleScreen::sortBy(int column)
{
    if (m_sortColumn == column) {
        m_ascending = !m_ascending;
    } else {
        m_sortColumn = column;
        m_ascending = true;
    }
    render();
}

// The width of the top-level window holding the screen, or the screen's own width when it is
// itself the window.
int DirectorPeopleScreen::windowWidth() const
{
    const QWidget *w = window();
    return w && w != this ? w->width() : width();
}

// Render records the two widths it used, so a resize that changes only the height does not rebuild
// the page. Without a page there is nothing laid out by width.
void DirectorPeopleScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // The layout's choices follow the window and body widths; the rest flows by itself.
    if (m_page && (windowWidth() != m_renderedWindow || width() != m_renderedBody))
        render();
}

// The actions stand beside the heading only above 991, a limit separate from the one for the wide
// roster, so a stacked hero can sit over side-by-side panels.
QWidget *DirectorPeopleScreen::hero(const DirectorPeoplePage &page, int window)
{
    auto *card = new DirectorCard;
    card->setObjectName(QStringLiteral("people_hero"));
    const bool beside = window > 991;
    auto *layout = new QBoxLayout(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    auto *badge = new QLabel;
    badge->setObjectName(QStringLiteral("people_badge"));
    badge->setFixedSize(window > 640 ? 52 : 34, 52);
    badge->setAlignment(Qt::AlignCenter);
    // A plain label does not paint its palette's window colour unless told to fill its background;
    // without this the badge colour set below would not show.
    badge->setAutoFillBackground(true);
    QPalette palette = badge->palette();
    palette.setColor(QPalette::Window, orgpal::kDirBadge);
    badge->setPalette(palette);
    badge->setPixmap(
        KIcons::pixmap(QStringLiteral("groups"), 24, orgpal::kDirBlue, devicePixelRatioF()));
    head->addWidget(badge, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        kKitText(page.title, organisation_type::kHeroBoldPx, QFont::Bold, orgpal::kInk));
    texts->addWidget(
        kKitText(page.kana, organisation_type::kHeroNormalPx2, QFont::Normal, orgpal::kMuted));
    texts->addWidget(
        kKitText(page.subtitle, organisation_type::kHeroNormalPx, QFont::Normal, orgpal::kInk));
    head->addLayout(texts, 1);
    layout->addLayout(head, 1);

    auto *actions = new QWidget;
    actions->setObjectName(QStringLiteral("people_hero_actions"));
    auto *flow = new KFlowLayout(actions, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    if (beside)
        flow->setRightAligned(true);
    const QList<DirectorLinkItem> &items = page.heroActions;
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto *link = new DirectorLink(items[i], actions);
        link->setObjectName(QStringLiteral("people_hero_action_%1").arg(i));
        link->setGreyBorder(true);
        // The primary look goes by position: the second action gets it, and a single action stays
        // unfilled.
        link->setPrimary(i == 1);
        flow->addWidget(link);
    }
    // Beside the heading the actions share the width equally with it, at the top; stacked, they
    // take no stretch.
    layout->addWidget(actions, beside ? 1 : 0, beside ? Qt::AlignTop : Qt::Alignment());
    return card;
}

// Gives the empty text, a table or a column of cards, without a parent. It reads m_wide, so render
// must set that first. The table and the cards index headings 0 to 5, so a page with people needs
// at least six of them.
QWidget *DirectorPeopleScreen::rosterBody(const DirectorPeoplePage &page)
{
    const QList<DirectorPerson> people = roster();
    if (people.isEmpty()) {
        auto *empty = kKitText(page.emptyText, organisation_type::kRosterBodyEmptyNormalPx,
                               QFont::Normal, orgpal::kMuted);
        empty->setObjectName(QStringLiteral("people_roster_empty"));
        empty->setAlignment(Qt::AlignCenter);
        return empty;
    }
    const QStringList &heads = page.headings;
    if (m_wide) {
        auto *table = new QTableWidget(int(people.size()), 6);
        table->setObjectName(QStringLiteral("people_table"));
        // A fixed height makes a long roster scroll inside the table instead of lengthening the
        // page.
        table->setFixedHeight(420);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionMode(QAbstractItemView::NoSelection);
        table->setFocusPolicy(Qt::NoFocus);
        table->setShowGrid(false);
        table->verticalHeader()->hide();
        table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        table->horizontalHeader()->setFixedHeight(52);
        // Sections must be clickable for sectionClicked to be emitted. The table does no sorting
        // itself: its header shows the indicator, and the rows arrive already ordered by roster().
        table->horizontalHeader()->setSectionsClickable(true);
        table->horizontalHeader()->setSortIndicatorShown(m_sortColumn.has_value());
        if (m_sortColumn)
            table->horizontalHeader()->setSortIndicator(
                *m_sortColumn, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        for (int c = 0; c < 6; ++c) {
            table->setHorizontalHeaderItem(c, new QTableWidgetItem(heads[c]));
            // The extra 24 matches the 12-pixel margins put left and right of each cell view. The
            // columns add up to 2 * 194 + 4 * 134 = 924, more than half of a 900 content width, so
            // the table then scrolls sideways.
            table->setColumnWidth(c, (c == 0 || c == 5 ? 170 : 110) + 24);
        }
        for (int r = 0; r < int(people.size()); ++r) {
            for (int c = 0; c < 6; ++c) {
                QWidget *view = cell(people[r], c);
                view->setContentsMargins(12, 0, 12, 0);
                table->setCellWidget(r, c, view);
            }
            table->setRowHeight(r, 55);
        }
        connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int column) { sortBy(column); });
        return table;
    }
    // The narrow form has no headings to tap, but a sort chosen in the table still orders the
    // cards, because both take their people from roster().
    auto *cards = new QWidget;
    cards->setObjectName(QStringLiteral("people_cards"));
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const DirectorPerson &person : people) {
        auto *card = new DirectorCard;
        auto *rows = new QVBoxLayout(card);
        rows->setContentsMargins(12, 12, 12, 12);
        rows->setSpacing(6);
        rows->addWidget(personLine(person));
        rows->addSpacing(2);
        // Column 0 is already the card's person line, so the labelled rows start at 1, with label
        // and value sharing the width 2 : 3.
        for (int c = 1; c < 6; ++c) {
            auto *row = new QHBoxLayout;
            row->addWidget(kKitText(heads[c], organisation_type::kRosterBodyNormalPx, QFont::Normal,
                                    orgpal::kMuted),
                           2);
            row->addWidget(cell(person, c), 3);
            rows->addLayout(row);
        }
        column->addWidget(card);
    }
    return cards;
}

void DirectorPeopleScreen::render()
{
    m_frame.bar->setTitle(title());
    // Read before the content is replaced, so the place can be restored at the end; otherwise a
    // sort or resize would lose it.
    const int scrolled =
        m_frame.scroll->verticalScrollBar() ? m_frame.scroll->verticalScrollBar()->value() : 0;
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    const DirectorPeoplePage &page = *m_page;
    const int window = windowWidth();
    const int body = width();
    m_renderedWindow = window;
    m_renderedBody = body;
    const int pad = people::padding(window);
    const int content = body - 2 * pad;
    // Set before rosterBody runs, and used again below to place the two panels, so both follow the
    // same choice.
    m_wide = people::isWide(window, content);

    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("director-people-content"));
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(0);
    column->addWidget(hero(page, window));
    column->addSpacing(30);

    auto *tiles = new QWidget;
    tiles->setObjectName(QStringLiteral("people_kpis"));
    auto *tileFlow = new KFlowLayout(tiles, window > 640 ? 14 : 6, window > 640 ? 14 : 6);
    tileFlow->setContentsMargins(0, 0, 0, 0);
    for (const DirectorFigure &item : page.kpis) {
        // Above 640 each tile takes its natural width and several can share a row; otherwise it
        // takes the full content width. The floor of 40 covers a body not yet laid out: a width of
        // 0 with padding 10 gives a content of -20.
        tileFlow->addWidget(director::tile(
            item, tiles, std::max(40, window > 640 ? director::tileNaturalWidth(item) : content)));
    }
    column->addWidget(tiles);
    column->addSpacing(32);

    // Frames a body under its two heading lines. The card's layout takes over bodyView, so the
    // caller must not place it elsewhere.
    const auto panel = [](const QString &eyebrow, const QString &heading, QWidget *bodyView,
                          const QString &key) {
        auto *card = new DirectorCard;
        card->setObjectName(key);
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(14, 12, 14, 14);
        inner->setSpacing(2);
        inner->addWidget(kKitText(eyebrow, organisation_type::kDirectorPeopleScreenNormalPx,
                                  QFont::Normal, orgpal::kMuted));
        inner->addWidget(kKitText(heading, organisation_type::kDirectorPeopleScreenBoldPx,
                                  QFont::Bold, orgpal::kInk));
        inner->addSpacing(14);
        inner->addWidget(bodyView);
        return card;
    };
    const QList<DirectorBar> &headcount = page.headcount;
    QWidget *headcountBody = nullptr;
    if (headcount.isEmpty()) {
        auto *empty =
            kKitText(page.emptyText, organisation_type::kDirectorPeopleScreenEmptyNormalPx,
                     QFont::Normal, orgpal::kMuted);
        empty->setAlignment(Qt::AlignCenter);
        headcountBody = empty;
    } else {
        headcountBody = new PeopleHeadcount(headcount);
        headcountBody->setObjectName(QStringLiteral("people_headcount_bars"));
    }
    QWidget *headcountPanel = panel(page.departmentEyebrow, page.headcountTitle, headcountBody,
                                    QStringLiteral("people_headcount"));
    const qsizetype count = page.roster.size();
    QWidget *rosterPanel = panel(page.rosterTitle, QString::number(count) + u' ' + page.activeText,
                                 rosterBody(page), QStringLiteral("people_roster"));
    auto *pair = new QWidget;
    auto *pairLayout =
        new QBoxLayout(m_wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, pair);
    pairLayout->setContentsMargins(0, 0, 0, 0);
    pairLayout->setSpacing(14);
    // Top alignment lets each panel keep its own height when they stand side by side, instead of
    // stretching to the taller one.
    pairLayout->addWidget(headcountPanel, 1, Qt::AlignTop);
    pairLayout->addWidget(rosterPanel, 1, Qt::AlignTop);
    if (m_wide) {
        // Fixed widths keep the halves equal whatever their contents ask for. A body of 1000 with
        // padding 18 has a content of 964, so each panel gets (964 - 14) / 2 = 475.
        const int half = (content - 14) / 2;
        headcountPanel->setFixedWidth(half);
        rosterPanel->setFixedWidth(half);
    }
    column->addWidget(pair);
    column->addSpacing(26);

    director::addFoot(column, QStringLiteral("people"), page.links, true, 16, page.disclaimer,
                      devicePixelRatioF());
    // Takes up spare height below the foot, so a short page stays at the top.
    column->addStretch(1);
    m_frame.showContent(root);
    // Must follow showContent, since the saved place applies to the new content.
    kRestorePagePlace(m_frame.scroll, root, QString(), scrolled);
}
