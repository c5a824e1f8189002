/*
 * Shows an organisation's departments as a searchable page with a hero, KPI tiles and one row per
 * department, laid out as a table on wide screens and as stacked cards on narrow ones. load()
 * sends the search text, stores the answer in m_page and calls render(), which builds a new widget
 * tree from it. resizeEvent() calls render() as well, when the width asks for another layout than
 * the one recorded in m_table and m_tilesPerRow. Table and cards are put together from the same
 * cell methods, and the members button finds its row again by index in m_page->rows. render() and
 * the tile block dereference m_page, so a page must be stored before they run.
 */
#include "screens/organisation/departments_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "core/media.h"
#include "l10n/s.h"
#include "screens/organisation/model/endpoints.h"
#include "screens/organisation/organisation_palette.h"
#include "screens/organisation/organisation_type.h"
#include "screens/organisation/system_users_screen.h"
#include "ui/image/image.h"
#include "ui/kit/action_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace departments {

// Picks the column count from the width left inside the page insets, not from the screen's width.
// Five tiles at 1100 pixels share one row; at 800 they take rows of three and two; at 500 they
// take two, two and one.
int tilesPerRow(int width, int tiles)
{
    // The floor of 1 matters because tilesBlock() divides by this result.
    if (width >= 1100)
        return std::max(1, tiles);
    return width >= 600 ? 3 : 2;
}

// Gives the tiles in display order. Total, active and structure are present for each page, the two
// money tiles when the page carries a value, so the result holds three to five tiles.
// resizeEvent() calls this too, just for the count.
QList<Tile> tiles(const DepartmentsPage &page)
{
    QList<Tile> out{
        {QStringLiteral("apartment"), page.t(u"total"), page.total},
        {QStringLiteral("check_circle"), page.t(u"active_many"), page.active},
        {QStringLiteral("account_tree"), page.t(u"department_structure_label"), page.structure},
    };
    // An absent optional drops the tile altogether, unlike a row's money cell, which shows a "not
    // defined" text instead.
    if (page.costLimit)
        out.append({QStringLiteral("currency_yen"), page.t(u"department_cost_limit_label"),
                    *page.costLimit});
    if (page.revenueGoal)
        out.append({QStringLiteral("track_changes"),
                    page.t(u"department_annual_revenue_goal_label"), *page.revenueGoal});
    return out;
}

// Puts the department's name into the server's dialog title. A title with a "%s" placeholder goes
// through fillFirst; one without gets the name appended, so "Members" and "Sales" become "Members
// · Sales".
QString membersTitle(const DepartmentsPage &page, const QString &name)
{
    const QString title = page.t(u"department_members_modal_title");
    return title.contains(QLatin1String("%s")) ? sysusers::fillFirst(title, name)
                                               : title + QStringLiteral(" · ") + name;
}

} // namespace departments

namespace departments_view {

/// A round avatar with the name's first code point, the photo over it when it loads.
class Avatar final : public QWidget {
public:
    // The circle and the initial are painted by this widget and the photo is a child on top of it,
    // so a URL that kMediaUrlOk rejects simply leaves the initial showing.
    Avatar(const QString &name, const QString &photo, int radius)
        : m_initial(sysusers::initial(name)), m_side(radius * 2)
    {
        // Must come before the image is created: setGeometry(rect()) below takes its size from
        // here.
        setFixedSize(m_side, m_side);
        if (kMediaUrlOk(photo)) {
            KImage::Options options;
            options.url = photo;
            options.width = m_side;
            options.height = m_side;
            options.fit = KImage::Fit::Cover;
            options.radius = radius;
            // Blank widgets stand in while the photo loads and when it fails, so that the initial
            // painted underneath stays visible through them.
            options.placeholder = new QWidget;
            options.fallback = new QWidget;
            auto *image = new KImage(std::move(options), this);
            image->setGeometry(rect());
        }
    }
    [[nodiscard]] QString initial() const { return m_initial; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(orgpal::kAvatarFill);
        p.drawEllipse(QRectF(rect()));
        // The letter scales with the circle: radius 14 gives a side of 28 and a font of 11.76
        // pixels, radius 16 gives 32 and 13.44.
        p.setFont(KKitStyle::font(m_side * 0.42, QFont::ExtraBold));
        p.setPen(KTone::kSlate600);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_initial);
    }

private:
    QString m_initial;
    int m_side;
};

/// A small blue link text (an e-mail address) that emits clicked().
class LinkText final : public QAbstractButton {
public:
    explicit LinkText(const QString &text)
    {
        setText(text);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        // Maximum lets a layout squeeze the link below its size hint but not stretch it, so the
        // clickable area ends with the text. When squeezed, paintEvent() elides the address.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    // Measures with the same font that paintEvent() uses; the two have to change together.
    // Rounding up and the spare pixels keep the full text from being elided at its own hint: a
    // text 100.3 pixels wide asks for 101 + 4 = 105.
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF fm(KKitStyle::font(organisation_type::kLinkTextPx));
        return {int(std::ceil(fm.horizontalAdvance(text()))) + 4, int(std::ceil(fm.height())) + 2};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QFont f = KKitStyle::font(organisation_type::kLinkTextPx);
        p.setFont(f);
        p.setPen(orgpal::kRecord.fg);
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetrics(f).elidedText(text(), Qt::ElideRight, width()));
    }
};

/// A person chip: the avatar and the bold name beside it.
QWidget *person(const QString &name, const QString &photo, int radius = 14)
{
    auto *chip = new QWidget;
    chip->setObjectName(QStringLiteral("dp-person"));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new Avatar(name, photo, radius));
    auto *text =
        new KKitLabel(name, organisation_type::kPersonTextBoldPx, QFont::Bold, KTheme::kText);
    row->addWidget(text, 1);
    return chip;
}

// Makes a 34-pixel square icon button; `key` becomes its object name, which callers make unique
// per row by adding the department's id.
QToolButton *iconButton(const QString &icon, const QString &tip, const QString &key)
{
    auto *button = new QToolButton;
    button->setObjectName(key);
    button->setIcon(KIcons::named(icon, orgpal::kRecord.fg));
    button->setIconSize(QSize(18, 18));
    // Qt tooltips switch to rich text when the string looks like HTML, so server text is escaped
    // here. The accessible name is plain text and takes the string unescaped.
    button->setToolTip(tip.toHtmlEscaped());
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(34, 34);
    return button;
}

/// One KPI tile: the navy stripe, the icon box, the label and the value.
class TileView final : public QWidget {
public:
    explicit TileView(departments::Tile tile) : m_tile(std::move(tile))
    {
        setObjectName(QStringLiteral("dp-tile"));
        setFixedHeight(74);
        // Label and value are painted rather than held in child labels, so assistive tools can
        // read them only from this name.
        setAccessibleName(m_tile.label + QStringLiteral(": ") + m_tile.value);
    }
    [[nodiscard]] const departments::Tile &tile() const { return m_tile; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards on each side centres the 1-pixel pen on whole pixels; without it
        // the outline would straddle the widget's edge and be cut off.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(orgpal::kAdminLine, 1));
        p.setBrush(KTheme::kSurface);
        p.drawRoundedRect(box, 12, 12);
        // The stripe is a plain rectangle clipped to the rounded outline, so it follows the card's
        // left corners. save() and restore() confine the clip to the stripe.
        p.save();
        QPainterPath clip;
        clip.addRoundedRect(box, 12, 12);
        p.setClipPath(clip);
        p.fillRect(QRectF(0, 0, 3, height()), orgpal::kAdminNavy);
        p.restore();
        // Centres the 34-pixel box vertically: in the fixed height of 74 it starts at (74 - 34) /
        // 2 = 20. The 8-pixel inset below leaves 18 pixels for the icon itself.
        const QRectF icon(16, (height() - 34) / 2.0, 34, 34);
        p.setPen(Qt::NoPen);
        p.setBrush(orgpal::kRecord.bg);
        p.drawRoundedRect(icon, 9, 9);
        KKitStyle::paintIcon(p, icon.adjusted(8, 8, -8, -8),
                             KIcons::named(m_tile.icon, orgpal::kRecord.fg), orgpal::kRecord.fg);
        // The icon box ends at 16 + 34 = 50, so text from 60 keeps a 10-pixel gap, and textW keeps
        // another 10 at the right. A tile 240 wide has 170 pixels for text before it is elided.
        const int textX = 60;
        const int textW = width() - textX - 10;
        QFont small = KKitStyle::font(organisation_type::kTileViewPx, QFont::Bold);
        p.setFont(small);
        p.setPen(KTheme::kMuted);
        p.drawText(QRect(textX, 14, textW, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(small).elidedText(m_tile.label, Qt::ElideRight, textW));
        QFont big = KKitStyle::font(organisation_type::kTileViewExtraBoldPx, QFont::ExtraBold);
        p.setFont(big);
        p.setPen(KTheme::kText);
        p.drawText(QRect(textX, 34, textW, 28), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(big).elidedText(m_tile.value, Qt::ElideRight, textW));
    }

private:
    departments::Tile m_tile;
};

} // namespace departments_view

using namespace departments_view;

// Sets up the loading state. The search field is created once here and belongs to the screen,
// hidden, until render() places it in a page; load() reads it, so it has to exist before the first
// load.
DepartmentsScreen::DepartmentsScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("DepartmentsScreen"));
    m_frame = kScreenFrame(this, QStringLiteral("dp"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_search = new KSearchField;
    m_search->setObjectName(QStringLiteral("dp_search"));
    m_search->setParent(this);
    m_search->hide();
    connect(m_search, &KSearchField::submitted, this, [this] { reload(); });
    m_frame.bar->setTitle(titleText());
    m_frame.showLoading();
}

// Looks a text up in the page's labels. Before the first page there are none and the key itself
// comes back, so text that may show that early needs another source, as in titleText().
QString DepartmentsScreen::t(const QString &key) const
{
    return m_page ? m_page->t(key) : key;
}

// Uses the app's own translation until a page has arrived, then the server's label. render() sets
// the title again for that reason.
QString DepartmentsScreen::titleText() const
{
    return m_page ? t(QStringLiteral("departments")) : S::t(QStringLiteral("mod_departments"));
}

// Runs for the first load and for each reload, including those started from the search field and
// its button.
QCoro::Task<void> DepartmentsScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    // Read before the request is awaited, so typing during the load doesn't change this query. A
    // search of blanks trims to empty and sends no "q" at all.
    const QString search = m_search->text().trimmed();
    if (!search.isEmpty())
        query["q"] = kjson::jstr(search);
    QCoro::Task<kjson::Object> pending = KApi::instance().get(
        area::organisation::endpoints::kDepartmentsPage.url(), std::move(query));
    kjson::Object answer = co_await std::move(pending);
    // The ticket is checked after the wait because the load may no longer count by then. Leaving
    // here, before any member is touched, keeps a late answer from replacing what is shown.
    if (!ticket)
        co_return;
    // The page is assigned before render(), which reads it, and pageShown() follows once the
    // widgets are in place. Replacing m_page ends the life of the old rows, so handlers must not
    // hold references into them.
    m_page = DepartmentsPage::fromJson(answer);
    render();
    Q_EMIT pageShown();
}

// Rebuilds the page when the new width needs another layout; other resizes are left to the Qt
// layouts.
void DepartmentsScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    if (!m_page)
        return;
    // The inset and the width passed on must match what render() uses, or the comparison below
    // would be made against a different tile count. With an inset of 18, a width of 1135 leaves
    // 1099 and gives three columns, while 1136 leaves 1100 and puts all tiles in one row.
    const int inset = width() >= departments::kTableFrom ? 18 : 10;
    const bool table = width() >= departments::kTableFrom;
    const int perRow =
        departments::tilesPerRow(width() - 2 * inset, int(departments::tiles(*m_page).size()));
    // Comparing with the values of the last render avoids rebuilding the whole tree for each pixel
    // of a window drag.
    if (table != m_table || perRow != m_tilesPerRow)
        render();
}

// Builds the content anew from m_page and hands it to the frame. It takes no partial updates, so
// any change of page or layout goes through here. m_page must be set: load() assigns it first and
// resizeEvent() checks it.
void DepartmentsScreen::render()
{
    m_frame.bar->setTitle(titleText());
    const DepartmentsPage &page = *m_page;
    // Recorded for resizeEvent() and read again below to choose between table and cards, so that
    // both work from the same decision.
    m_table = width() >= departments::kTableFrom;
    const int inset = m_table ? 18 : 10;

    // The search field outlives the page it sits in (its text and focus stay).
    m_search->setParent(this);
    m_search->hide();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(inset, inset, inset, inset + 8);
    column->setSpacing(12);

    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("account_tree"), orgpal::kAdminNavy);
    params.softIcon = true;
    params.accent = orgpal::kAdminNavy;
    params.title = t(QStringLiteral("departments"));
    params.subtitle = t(QStringLiteral("total")) + QStringLiteral(": ") + page.total +
                      QStringLiteral(" · ") + t(QStringLiteral("active")) + QStringLiteral(": ") +
                      page.active;
    // Copied so that the button's handler owns its string and doesn't depend on m_page, which a
    // later load replaces. The action is left out when the URL doesn't pass the check, for example
    // when the server sends none.
    const QString newUrl = page.newUrl;
    if (kIsTrustedWebUrl(newUrl))
        params.actions.append({t(QStringLiteral("add_new")),
                               KIcons::named(QStringLiteral("add"), Qt::white),
                               [newUrl] { kOpenWeb(newUrl); }, KActionKind::Primary});
    auto *hero = new KPageHero(std::move(params));
    hero->setObjectName(QStringLiteral("dp-hero"));
    column->addWidget(hero);

    // Gets the width inside the insets, the same figure resizeEvent() computes.
    column->addWidget(tilesBlock(width() - 2 * inset));

    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    m_search->setPlaceholderText(t(QStringLiteral("search_departments_placeholder")));
    // Moves the one search field into the new content. setParent() hides a widget, so the show()
    // after it is required.
    m_search->setParent(content);
    m_search->show();
    searchRow->addWidget(m_search, 1);
    auto *searchButton = new QPushButton;
    searchButton->setObjectName(QStringLiteral("dp-search-button"));
    searchButton->setIcon(KIcons::named(QStringLiteral("search"), Qt::white));
    searchButton->setToolTip(t(QStringLiteral("search")).toHtmlEscaped());
    searchButton->setAccessibleName(t(QStringLiteral("search")));
    searchButton->setMinimumSize(46, 46);
    // Does the same as submitting the field: reload() leads to load(), which reads the text
    // itself, so nothing is passed along.
    connect(searchButton, &QPushButton::clicked, this, [this] { reload(); });
    searchRow->addWidget(searchButton);
    column->addLayout(searchRow);

    const QList<DepartmentRow> &rows = page.rows;
    // Covers both an organisation without departments and a search without hits; the search row
    // above stays, so the user can change the text.
    if (rows.isEmpty()) {
        column->addSpacing(18);
        auto *empty = new KEmpty(t(QStringLiteral("no_departments_found")),
                                 KIcons::named(QStringLiteral("account_tree"), KTheme::kMuted));
        empty->setObjectName(QStringLiteral("dp-empty"));
        column->addWidget(empty);
    } else {
        // The card has no margins of its own because the row frames paint their stripe and
        // dividing line right up to its edges.
        auto *card = new KCard(m_table ? tableOf(rows) : cardsOf(rows), QMargins(0, 0, 0, 0));
        card->setObjectName(m_table ? QStringLiteral("dp-table") : QStringLiteral("dp-cards"));
        column->addWidget(card);
    }
    auto *web = new KOpenWebButton(page.webUrl);
    web->setObjectName(QStringLiteral("dp-web"));
    column->addWidget(web);
    column->addStretch(1);
    m_frame.showContent(content);
}

// Lays the tiles out in a grid and records the column count for resizeEvent(). `width` is the room
// inside the page insets.
QWidget *DepartmentsScreen::tilesBlock(int width)
{
    const QList<departments::Tile> tiles = departments::tiles(*m_page);
    m_tilesPerRow = departments::tilesPerRow(width, int(tiles.size()));
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("dp-tiles"));
    auto *grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    // Fills row by row: with three columns, the fifth tile (i = 4) lands in row 4 / 3 = 1, column
    // 4 % 3 = 1.
    for (qsizetype i = 0; i < tiles.size(); ++i)
        grid->addWidget(new TileView(tiles[i]), int(i / m_tilesPerRow), int(i % m_tilesPerRow));
    // Equal stretch gives the columns equal shares of the width.
    for (int c = 0; c < m_tilesPerRow; ++c)
        grid->setColumnStretch(c, 1);
    return block;
}

// Shows the department's place in the tree by indent and icon, with its name, parent and e-mail
// line beneath one another. Parent and e-mail take no space when empty.
QWidget *DepartmentsScreen::nameCell(const DepartmentRow &row)
{
    auto *cell = new QWidget;
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(row.indent(), 0, 0, 0);
    line->setSpacing(8);
    // A depth of zero or less counts as top level and gets the tree icon; deeper rows get the
    // arrow.
    const bool top = row.depth <= 0;
    auto *icon = new KIconView(KIcons::named(top ? QStringLiteral("account_tree")
                                                 : QStringLiteral("subdirectory_arrow_right"),
                                             orgpal::kRecord.fg),
                               18, orgpal::kRecord.fg);
    icon->setObjectName(top ? QStringLiteral("dp-icon-root") : QStringLiteral("dp-icon-child"));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new KKitLabel(row.name, organisation_type::kNameCellExtraBoldPx, QFont::ExtraBold,
                               KTheme::kText);
    name->setWordWrap(true);
    texts->addWidget(name);
    if (!row.parent.isEmpty())
        texts->addWidget(new KKitLabel(
            t(QStringLiteral("parent_department_label")) + QStringLiteral(": ") + row.parent,
            organisation_type::kNameCellNormalPx, QFont::Normal, KTheme::kMuted));
    const QString emails = row.emailLine();
    if (!emails.isEmpty()) {
        // The link shows the whole e-mail line, but a click writes to the first address. That
        // address is captured by value because `row` refers into m_page.
        const QString first = row.emails.first();
        auto *mail = new LinkText(emails);
        mail->setObjectName(QStringLiteral("dp-email"));
        connect(mail, &LinkText::clicked, this, [first] { kMail(first); });
        texts->addWidget(mail, 0, Qt::AlignLeft);
    }
    line->addLayout(texts, 1);
    return cell;
}

// Shows one chip per manager, wrapped over as many lines as the cell's width needs, or a muted "-"
// so that the cell doesn't look blank.
QWidget *DepartmentsScreen::managersCell(const DepartmentRow &row)
{
    if (row.managers.isEmpty())
        return new KKitLabel(QStringLiteral("-"), organisation_type::kManagersCellNormalPx,
                             QFont::Normal, KTheme::kMuted);
    auto *cell = new QWidget;
    auto *flow = new KFlowLayout(cell, 6, 6);
    for (const DepartmentPerson &m : row.managers)
        flow->addWidget(person(m.name, m.photo));
    return cell;
}

// Stacks three facts: whether the department is a root or linked to a parent, its path, and a pill
// for each child. A path of "Head" and "Sales" reads "Head / Sales".
QWidget *DepartmentsScreen::structureCell(const DepartmentRow &row)
{
    auto *cell = new QWidget;
    auto *lines = new QVBoxLayout(cell);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(3);
    lines->addWidget(new KKitLabel(
        row.parent.isEmpty() ? t(QStringLiteral("department_structure_root"))
                             : t(QStringLiteral("department_structure_parent_linked")),
        organisation_type::kStructureCellNormalPx, QFont::Normal, KTheme::kMuted));
    auto *path =
        new KKitLabel(row.path.join(QStringLiteral(" / ")),
                      organisation_type::kStructureCellPathMediumPx, QFont::Medium, KTheme::kText);
    path->setWordWrap(true);
    lines->addWidget(path);
    // The pills get a host widget of their own since the flow layout is installed on a widget;
    // without children it isn't created, which avoids an empty line.
    if (!row.children.isEmpty()) {
        auto *host = new QWidget;
        auto *flow = new KFlowLayout(host, 4, 4);
        for (const QString &child : row.children)
            flow->addWidget(new KChipLabel(child, orgpal::kDeptPill.tinted(orgpal::kDeptChild)));
        lines->addWidget(host);
    }
    return cell;
}

QWidget *DepartmentsScreen::countsCell(const DepartmentRow &row)
{
    auto *cell = new QWidget;
    auto *flow = new KFlowLayout(cell, 4, 4);
    // Captures `flow` by value and `this` for t(). It runs only inside this method. A count of
    // zero still gets its pill, so each row shows the same three in the same order.
    const auto pill = [flow, this](qint64 count, const char *icon, QColor color, const char *tip) {
        auto *p = new KChipLabel(QString::number(count), orgpal::kDeptCountPill.tinted(color),
                                 KIcons::named(QString::fromLatin1(icon), color));
        p->setToolTip(t(QString::fromLatin1(tip)).toHtmlEscaped());
        flow->addWidget(p);
    };
    pill(row.tickets, "account_tree", orgpal::kDeptTickets, "tickets");
    pill(row.staff, "groups", orgpal::kStaffActive, "employees");
    pill(row.outsourced, "engineering", orgpal::kUserPending, "outsourced");
    return cell;
}

// Shows the amount as the string in the row, bold, or the muted text of `fallbackKey` when that
// string is empty.
QWidget *DepartmentsScreen::moneyCell(const QString &value, const QString &fallbackKey)
{
    auto *label = value.isEmpty()
                      ? new KKitLabel(t(fallbackKey), organisation_type::kMoneyCellLabelNormalPx,
                                      QFont::Normal, KTheme::kMuted)
                      : new KKitLabel(value, organisation_type::kMoneyCellLabelBoldPx, QFont::Bold,
                                      KTheme::kText);
    label->setWordWrap(true);
    return label;
}

// Picks text, colour and object name from the one flag, so the three have to stay in step when a
// state is changed.
QWidget *DepartmentsScreen::statusBadge(const DepartmentRow &row)
{
    const bool active = row.active;
    auto *badge = new KChipLabel(
        active ? t(QStringLiteral("active")) : t(QStringLiteral("inactive")),
        orgpal::kDeptPill.tinted(active ? orgpal::kStaffActive : orgpal::kUserMuted));
    badge->setObjectName(active ? QStringLiteral("dp-active") : QStringLiteral("dp-inactive"));
    return badge;
}

// Holds the members button and, when the row has a usable edit URL, the edit button. `index` is
// the row's position in m_page->rows; table and cards must pass it unchanged, because
// openMembers() looks the row up by it.
QWidget *DepartmentsScreen::actionsCell(const DepartmentRow &row, int index)
{
    auto *cell = new QWidget;
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addStretch(1);
    const QString &id = row.id;
    QToolButton *members =
        iconButton(QStringLiteral("groups"), t(QStringLiteral("department_members_button")),
                   QStringLiteral("dp_members_") + id);
    // Captures the index rather than the row: the reference would dangle after the next load,
    // while the index is checked again on the click.
    connect(members, &QToolButton::clicked, this, [this, index] { openMembers(index); });
    line->addWidget(members);
    const QString editUrl = row.editUrl;
    if (kIsTrustedWebUrl(editUrl)) {
        QToolButton *edit = iconButton(QStringLiteral("edit"), t(QStringLiteral("edit")),
                                       QStringLiteral("dp_edit_") + id);
        connect(edit, &QToolButton::clicked, this, [editUrl] { kOpenWeb(editUrl); });
        line->addWidget(edit);
    }
    return cell;
}

namespace departments_view {

/// A row of the departments: white, a 3-pixel stripe (green when active) at its left, a line
/// under it.
class RowFrame final : public QWidget {
public:
    // Both flags are fixed for the frame's life; a changed status reaches the screen through a new
    // render() with new frames.
    RowFrame(bool active, bool last) : m_active(active), m_last(last) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), KTheme::kSurface);
        p.fillRect(QRect(0, 0, 3, height()),
                   m_active ? orgpal::kDeptActiveStripe : orgpal::kAdminLine);
        // The last row leaves its line out, as the surrounding card closes the list there.
        if (!m_last)
            p.fillRect(QRect(0, height() - 1, width(), 1), orgpal::kAdminLine);
    }

private:
    bool m_active;
    bool m_last;
};

} // namespace departments_view

// Builds a header and one frame per row, each with a grid of its own. Columns 0 to 6 hold the
// facts in the order of the headings; column 7 holds the buttons and has no heading.
QWidget *DepartmentsScreen::tableOf(const QList<DepartmentRow> &rows)
{
    auto *table = new QWidget;
    auto *column = new QVBoxLayout(table);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QList<std::pair<QString, int>> heads{
        {QStringLiteral("name"), 4},
        {QStringLiteral("manager"), 2},
        {QStringLiteral("department_structure_label"), 3},
        {QStringLiteral("links"), 2},
        {QStringLiteral("department_cost_limit_label"), 2},
        {QStringLiteral("department_annual_revenue_goal_label"), 2},
        {QStringLiteral("status"), 1}};
    // Header and rows are separate layouts, so their columns line up by sharing these margins,
    // spacings and stretches. Change them here and not on a single grid. The left margin of 16
    // also keeps the cells clear of the 3-pixel stripe.
    const auto grid = [](QWidget *host) {
        auto *g = new QGridLayout(host);
        g->setContentsMargins(16, 10, 12, 10);
        g->setHorizontalSpacing(12);
        // The stretches add up to 16, so the name column gets about a quarter of the width that is
        // shared out.
        const int stretches[] = {4, 2, 3, 2, 2, 2, 1};
        for (int c = 0; c < 7; ++c)
            g->setColumnStretch(c, stretches[c]);
        // Reserves the button column in the header too, where it is empty. Two buttons of 34 and a
        // gap of 4 need 72 of the 96 pixels.
        g->setColumnMinimumWidth(7, 96);
        return g;
    };
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("dp-head"));
    // A plain QWidget doesn't fill itself with its own palette colour unless this is on; the
    // header's background set below depends on it.
    head->setAutoFillBackground(true);
    QPalette palette = head->palette();
    palette.setColor(QPalette::Window, orgpal::kAdminHead);
    head->setPalette(palette);
    QGridLayout *headGrid = grid(head);
    for (qsizetype c = 0; c < heads.size(); ++c) {
        auto *label = new KKitLabel(t(heads[c].first), organisation_type::kTableOfLabelBoldPx,
                                    QFont::Bold, KTheme::kMuted);
        label->setWordWrap(true);
        headGrid->addWidget(label, 0, int(c));
    }
    column->addWidget(head);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const DepartmentRow &row = rows[i];
        auto *frame = new RowFrame(row.active, i == rows.size() - 1);
        frame->setObjectName(QStringLiteral("dp_row_") + row.id);
        QGridLayout *g = grid(frame);
        g->addWidget(nameCell(row), 0, 0, Qt::AlignTop);
        g->addWidget(managersCell(row), 0, 1, Qt::AlignTop);
        g->addWidget(structureCell(row), 0, 2, Qt::AlignTop);
        g->addWidget(countsCell(row), 0, 3, Qt::AlignTop);
        g->addWidget(moneyCell(row.costLimit, QStringLiteral("department_cost_limit_not_defined")),
                     0, 4, Qt::AlignTop);
        g->addWidget(moneyCell(row.revenueGoal,
                               QStringLiteral("department_annual_revenue_goal_not_defined")),
                     0, 5, Qt::AlignTop);
        g->addWidget(statusBadge(row), 0, 6, Qt::AlignTop | Qt::AlignLeft);
        // `i` has to be the position in the full row list, since the members button uses it to
        // find the department.
        g->addWidget(actionsCell(row, int(i)), 0, 7, Qt::AlignTop | Qt::AlignRight);
        column->addWidget(frame);
    }
    return table;
}

// The narrow layout: the same cells as the table, stacked in one frame per department with the
// status beside the name. Row order, object names and indexes match tableOf(), so the buttons work
// alike in both.
QWidget *DepartmentsScreen::cardsOf(const QList<DepartmentRow> &rows)
{
    auto *cards = new QWidget;
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const DepartmentRow &row = rows[i];
        auto *frame = new RowFrame(row.active, i == rows.size() - 1);
        frame->setObjectName(QStringLiteral("dp_row_") + row.id);
        auto *lines = new QVBoxLayout(frame);
        lines->setContentsMargins(14, 12, 12, 12);
        lines->setSpacing(6);
        auto *top = new QHBoxLayout;
        top->addWidget(nameCell(row), 1);
        top->addWidget(statusBadge(row), 0, Qt::AlignTop);
        lines->addLayout(top);
        lines->addWidget(managersCell(row));
        lines->addWidget(structureCell(row));
        lines->addWidget(countsCell(row));
        auto *money = new QHBoxLayout;
        // Puts the label in front of the amount, because the cards have no column headings to name
        // it. An empty amount shows the "not defined" text after the label.
        const auto moneyText = [this](const char *labelKey, const QString &value,
                                      const char *fallback) {
            auto *text = new KKitLabel(
                t(QString::fromLatin1(labelKey)) + QStringLiteral(": ") +
                    (value.isEmpty() ? t(QString::fromLatin1(fallback)) : value),
                organisation_type::kCardsOfTextNormalPx, QFont::Normal, KTheme::kMuted);
            text->setWordWrap(true);
            return text;
        };
        money->addWidget(moneyText("department_cost_limit_label", row.costLimit,
                                   "department_cost_limit_not_defined"),
                         1);
        money->addWidget(moneyText("department_annual_revenue_goal_label", row.revenueGoal,
                                   "department_annual_revenue_goal_not_defined"),
                         1);
        lines->addLayout(money);
        lines->addWidget(actionsCell(row, int(i)));
        column->addWidget(frame);
    }
    return cards;
}

// Shows the members of one row in a dialog, taken from the page already loaded, without a request.
void DepartmentsScreen::openMembers(int index)
{
    if (!m_page)
        return;
    const QList<DepartmentRow> &rows = m_page->rows;
    // The index was captured when the button was built, so it is tested against the rows of the
    // present page before use.
    if (index < 0 || index >= rows.size())
        return;
    const DepartmentRow &row = rows[index];
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dp-members"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 18, 20, 14);
    column->setSpacing(12);
    auto *title =
        new KKitLabel(departments::membersTitle(*m_page, row.name),
                      organisation_type::kOpenMembersTitleBoldPx, QFont::Bold, KTheme::kText);
    title->setObjectName(QStringLiteral("dp-members-title"));
    title->setWordWrap(true);
    column->addWidget(title);
    const QList<DepartmentPerson> &members = row.members;
    if (members.isEmpty()) {
        auto *empty = new KKitLabel(t(QStringLiteral("department_members_empty")),
                                    organisation_type::kOpenMembersEmptyNormalPx, QFont::Normal,
                                    KTheme::kMuted);
        empty->setObjectName(QStringLiteral("dp-members-empty"));
        empty->setWordWrap(true);
        column->addWidget(empty);
    } else {
        auto *list = new QWidget;
        auto *lines = new QVBoxLayout(list);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(8);
        for (const DepartmentPerson &m : members) {
            auto *line = new QHBoxLayout;
            // The name takes the spare width, which pushes role and type to the right edge. The
            // larger radius of 16 makes these avatars 32 pixels wide instead of the 28 in the
            // rows.
            line->addWidget(person(m.name, m.photo, 16), 1);
            line->addWidget(new KKitLabel(m.role + QStringLiteral(" · ") + m.type,
                                          organisation_type::kOpenMembersNormalPx, QFont::Normal,
                                          KTheme::kMuted));
            lines->addLayout(line);
        }
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("dp-members-list"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(list);
        // Caps the list's height so that a long one scrolls while the title and the close button
        // stay in view.
        scroll->setMaximumHeight(420);
        column->addWidget(scroll);
    }
    auto *close = new QPushButton(t(QStringLiteral("close")));
    close->setObjectName(QStringLiteral("dp-members-close"));
    // The button is also the connection's context object, so the connection ends with it. The
    // dialog is closed without a value.
    connect(close, &QPushButton::clicked, close,
            [close] { KOverlayHost::close(close, std::nullopt); });
    column->addWidget(close, 0, Qt::AlignRight);
    KOverlayOptions options;
    options.maxWidth = 420;
    options.objectName = QStringLiteral("dp-members-dialog");
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(this)->showDialog(content, options);
}
