/*
 * Fetches one person's attendance profile and draws it as cards inside a scroll area. Control runs
 * one way: load() stores either a page or an error, redraw() measures the width, and body() builds
 * a fresh widget tree, looking at m_error first and m_page second. The body's widgets are not
 * edited in place, so a change of state needs a redraw() to become visible. Buttons and pending
 * pills go through open() to the navigator, while tab chips go through selectTab(), which sends no
 * request. The helpers in the unnamed namespace build the small pieces that the cards are made of.
 */
#include "screens/attendance/attendance_profile_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/attendance/attendance_page.h"
#include "screens/attendance/attendance_type.h"
#include "screens/attendance/attendance_widgets.h"
#include "screens/attendance/model/endpoints.h"
#include "screens/attendance/qr_scan_button.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr QColor kApBlue = KTone::kFloorBlue;
constexpr QColor kApInk = KRole::kText;
constexpr QColor kApAmber = KRole::kWarningStrong;
constexpr QColor kApPendingFill = kCssColor(KCSS_WARNING_BRIGHT, 0x24);
constexpr QColor kApPrimaryFill = kCssColor(KCSS_FLOOR_BLUE, 0x14);
constexpr QColor kApPlainFill = kCssColor(KCSS_TEXT, 0x0F);
constexpr QColor kApAvatarStart = KRole::kAccentTint;
constexpr QColor kApAvatarEnd = KRole::kWarningTint;
constexpr QColor kApMutedBox = KRole::kSurfaceMuted;
constexpr QColor kApHead = KRole::kSurfaceSubtle;
// Passed as the gap to each attGrid() call in this file, so the tile grids of the cards keep equal
// spacing.
constexpr int kApGap = 12;

// Common base of the four cards. The caller gives the box its object name and fills column() from
// the top down. The box is created without a parent, so it has to be placed in a layout, which
// then takes ownership.
AttBox *apCard()
{
    auto *box =
        new AttBox({Qt::white, std::nullopt, false, KTheme::kCardBorder, 1, 16, std::nullopt});
    box->column()->setContentsMargins(16, 16, 16, 16);
    box->column()->setSpacing(10);
    return box;
}

QWidget *apEyebrow(const QString &text)
{
    return attPill(text, kApPlainFill, KTheme::kSlate);
}

// The caption stands above the value. The value may hold a line break: the financial tab joins a
// figure and its hint into one string.
QWidget *apTile(const QString &label, const QString &value)
{
    auto *box =
        new AttBox({Qt::white, std::nullopt, false, KTheme::kCardBorder, 1, 10, std::nullopt});
    box->setObjectName(QStringLiteral("ap_tile"));
    box->column()->setContentsMargins(10, 8, 10, 8);
    box->column()->setSpacing(2);
    box->column()->addWidget(
        attLabel(label, attendance_type::kApTileNormalPx, QFont::Normal, KTheme::kHint));
    box->column()->addWidget(attLabel(value, attendance_type::kApTileBoldPx, QFont::Bold, kApInk));
    return box;
}

// Lays the pairs out in two columns from a width of 560 and in one below it, so at 559 the tiles
// stack and at 560 they pair up.
QWidget *apTiles(const QList<AttendanceProfileItem> &items)
{
    QList<QWidget *> tiles;
    for (const AttendanceProfileItem &item : items)
        tiles.append(apTile(item.label, item.value));
    return attGrid(
        tiles, [](int w) { return w >= 560 ? 2 : 1; }, kApGap);
}

QWidget *apHeading(const QString &title, const QString &month)
{
    auto *row =
        attRow({attLabel(title, attendance_type::kApHeadingRowBoldPx, QFont::Bold, kApInk)});
    // attRow() returns a plain QWidget, so this cast relies on its layout being a QHBoxLayout. The
    // stretch on item 0 gives the title the spare width and pushes the month pill to the right
    // edge.
    auto *h = static_cast<QHBoxLayout *>(row->layout());
    h->setStretch(0, 1);
    // Null, not empty, means that there is no month. The QString() passed by the last branch of
    // tabCard() leaves the pill out, while an empty but non-null string would still add one.
    if (!month.isNull())
        h->addWidget(attPill(month, kApPlainFill, kApInk));
    return row;
}

} // namespace

// Builds the lasting frame, a title bar of fixed height above a scroll area that takes the rest.
// Later redraws change the title's text and the scroll area's content but keep both widgets.
AttendanceProfileScreen::AttendanceProfileScreen(qint64 staffId, qint64 userId, qint64 outsourcedId,
                                                 QWidget *parent)
    : KScreen(parent), m_staffId(staffId), m_userId(userId), m_outsourcedId(outsourcedId)
{
    setObjectName(QStringLiteral("AttendanceProfileScreen"));
    setAutoFillBackground(true);
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_title = attBarTitle(S::t(QStringLiteral("ap_title")));
    m_title->setFixedHeight(KTheme::kAppBarHeight);
    m_title->setContentsMargins(KTheme::kSpaceL, 0, KTheme::kSpaceL, 0);
    outer->addWidget(m_title);
    m_scroll = attPageScroll(QStringLiteral("ap-scroll"), this);
    outer->addWidget(m_scroll, 1);
    // Must come last, because redraw() writes to m_title and m_scroll, which are null until the
    // lines above have run. With no page and no error yet, this first body is the loading pane.
    redraw();
}

// Ids travel as decimal strings. With a staff id of 7 and the other two at 0, the query holds just
// staff_id "7"; with all three at 0 it is empty.
kjson::Object AttendanceProfileScreen::pageQuery() const
{
    kjson::Object query;
    if (m_userId > 0)
        query["user_id"] = kjson::jstr(QString::number(m_userId));
    if (m_staffId > 0)
        query["staff_id"] = kjson::jstr(QString::number(m_staffId));
    if (m_outsourcedId > 0)
        query["outsourced_id"] = kjson::jstr(QString::number(m_outsourcedId));
    return query;
}

// Draws twice, once on each side of the request. The first pass clears the old error, so a retry
// swaps the error pane for the page already held, or for the loading pane if there is none. The
// second pass shows the new page or the new error.
QCoro::Task<void> AttendanceProfileScreen::load(KLoadTicket ticket)
{
    m_error = nullptr;
    redraw();
    const QString url = area::attendance::endpoints::kAttendanceProfilePage.url();
    const kjson::Object query = pageQuery();
    QCoro::Task<kjson::Object> request = KApi::instance().get(url, query);
    // kAttempt() turns a failure into a value, so the code below runs in both cases and the error
    // can be kept for the pane instead of leaving this coroutine.
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    // Tested right after the wait and before a member is written: a late answer must not overwrite
    // what a newer load has stored or is about to store.
    if (!ticket)
        co_return;
    if (answer) {
        m_page = AttendanceProfilePage::fromJson(answer.take());
    } else {
        KErrorHook::report(QStringLiteral("carregando o perfil de ponto"), answer.failure());
        // m_page keeps its earlier content here. body() looks at m_error first, so the pane covers
        // that page until the next load() clears the error.
        m_error = answer.failure();
    }
    redraw();
}

// Needs no request, since tabCard() reads the tab's content from the page already held. Rebuilding
// the whole body also recolours the chips.
void AttendanceProfileScreen::selectTab(const QString &tab)
{
    m_tab = tab;
    redraw();
}

// A link without a destination is allowed: its button or pill is still drawn, but a tap ends at
// the first test and does nothing.
void AttendanceProfileScreen::open(const std::optional<AttendanceProfileDestination> &destination,
                                   const QString &label)
{
    if (!destination)
        return;
    KOpenParams params;
    params.id = destination->id;
    params.webUrl = destination->url;
    params.label = label;
    params.args = destination->args;
    // A click handler cannot await the navigation, so the task is detached, together with a text
    // that describes it.
    kDetach(KNav::instance().open(destination->route, std::move(params)),
            QStringLiteral("following a profile destination"));
}

// Rebuilds the body only when the width crosses one of two limits. Going from 990 to 1010 flips
// m_wideCards and redraws; going from 700 to 900 changes neither value and leaves the layouts to
// stretch by themselves.
void AttendanceProfileScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // Both expressions must stay equal to those in redraw(), which stores their results. If they
    // differed, there would be widths at which the stored values never match, and each resize
    // there would rebuild the body.
    if ((width() >= 1000) != m_wideCards || (width() > 640 ? 18 : 10) != m_margin)
        redraw();
}

// Stores the two layout choices before body() runs, because body() reads m_margin and m_wideCards,
// not the width. The title depends on m_page alone, so a page's title stays in the bar even while
// the error pane is shown.
void AttendanceProfileScreen::redraw()
{
    m_wideCards = width() >= 1000;
    m_margin = width() > 640 ? 18 : 10;
    const QString title = m_page ? m_page->title : QString();
    m_title->setText(m_page ? title : S::t(QStringLiteral("ap_title")));
    attSetBody(m_scroll, body());
}

// Picks one of three states: error, no page yet, or page. The error test has to come first,
// because m_page may still hold an earlier answer at that moment. The closing stretch in each
// state keeps the content at the top of a taller viewport.
QWidget *AttendanceProfileScreen::body()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ap-body"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(m_margin, m_margin, m_margin, m_margin);
    column->setSpacing(18);
    if (m_error) {
        auto *pane = new KErrorPane(m_error, [this] { reload(); });
        pane->setObjectName(QStringLiteral("ap-error"));
        column->addWidget(pane);
        column->addStretch();
        return content;
    }
    if (!m_page) {
        column->addWidget(new KLoading);
        column->addStretch();
        return content;
    }
    // A null result means there are no links; adding nothing then avoids an empty row with its 18
    // of spacing.
    if (QWidget *a = actions())
        column->addWidget(a);
    // Sets two cards side by side in the wide form and stacks them, first on top, in the narrow
    // one. a and b are stretch factors and count only in the wide form. At a width of 1000,
    // without a scroll bar, the margins leave 964 and the gap leaves 946, so 11 to 9 gives about
    // 520 and 426, and 4 to 8 about 315 and 631.
    auto pair = [this](QWidget *first, QWidget *second, int a, int b) -> QWidget * {
        auto *host = new QWidget;
        if (m_wideCards) {
            auto *h = new QHBoxLayout(host);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(18);
            // Top alignment lets each card keep its own height instead of being stretched to that
            // of its neighbour.
            h->addWidget(first, a, Qt::AlignTop);
            h->addWidget(second, b, Qt::AlignTop);
        } else {
            auto *v = new QVBoxLayout(host);
            v->setContentsMargins(0, 0, 0, 0);
            v->setSpacing(18);
            v->addWidget(first);
            v->addWidget(second);
        }
        return host;
    };
    column->addWidget(pair(heroCard(), identityCard(), 11, 9));
    column->addWidget(pair(qrCard(), tabCard(), 4, 8));
    column->addStretch();
    return content;
}

// Relies on m_page being set, which body() has checked before the call. The buttons wrap onto
// further lines when the width runs out.
QWidget *AttendanceProfileScreen::actions()
{
    const QList<AttendanceProfileLink> &rows = m_page->actions;
    if (rows.isEmpty())
        return nullptr;
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("ap_actions"));
    auto *flow = new KFlowLayout(host, 8, 8);
    for (const AttendanceProfileLink &row : rows) {
        const QString label = row.label;
        const QString route = row.destination ? row.destination->route : QString();
        // A link without a destination has an empty route and therefore counts as not external.
        // The result is also kept as a property, so it can be read from the button without parsing
        // its text.
        const bool external = route == QLatin1String("web") || route == QLatin1String("browser");
        auto *b =
            new QPushButton(KIcons::of(row.icon, kApBlue),
                            kPlainButtonText(external ? label + QStringLiteral("  ↗") : label));
        b->setObjectName(QStringLiteral("ap_action"));
        b->setProperty("external", external);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(
            QStringLiteral(
                "QPushButton{color:%1;border:1px solid %1;border-radius:" KCSS_RADIUS_SMALL ";"
                "padding:6px 12px;background:white;font-weight:600}")
                .arg(kApBlue.name()));
        // The handler keeps its own copy, because row refers into m_page, whose content a later
        // load replaces.
        const AttendanceProfileLink copy = row;
        connect(b, &QPushButton::clicked, this,
                [this, copy] { open(copy.destination, copy.label); });
        flow->addWidget(b);
    }
    return host;
}

// Stacks the eyebrow, the avatar beside the names, the chips, the contacts and the summary tiles.
// The host for pending pills is created only when there are some, whereas the chip host and the
// summary grid are added even for empty lists.
QWidget *AttendanceProfileScreen::heroCard()
{
    const AttendanceProfilePage &page = *m_page;
    AttBox *card = apCard();
    card->setObjectName(QStringLiteral("ap_hero"));
    card->column()->addWidget(apEyebrow(page.eyebrow), 0, Qt::AlignLeft);
    QWidget *avatar = nullptr;
    {
        // The side of 108 and the radius of 20 are repeated in the attAvatar() call below, so a
        // change here has to be made there too.
        auto *box =
            new AttBox({kApAvatarStart, kApAvatarEnd, true, std::nullopt, 1, 20, std::nullopt});
        box->setFixedSize(108, 108);
        box->column()->setContentsMargins(0, 0, 0, 0);
        box->column()->addWidget(attAvatar(page.photo, page.initial, 108, 20, Qt::transparent,
                                           Qt::transparent, kApBlue, 40));
        avatar = box;
    }
    avatar->setObjectName(QStringLiteral("ap_avatar"));
    QVBoxLayout *nc = nullptr;
    auto *names = attColumn(nc, 4);
    nc->addWidget(attLabel(page.title, attendance_type::kHeroCardBoldPx, QFont::Bold, kApInk));
    nc->addWidget(attLabel(page.linkedLabel, attendance_type::kHeroCardNormalPx, QFont::Normal,
                           KTheme::kHint));
    const QList<AttendanceProfileLink> &pending = page.pending;
    if (!pending.isEmpty()) {
        auto *pills = new QWidget;
        auto *pf = new KFlowLayout(pills, 6, 6);
        for (const AttendanceProfileLink &p : pending) {
            // The test is for a substring, so an icon name such as "calendar-x" gives
            // calendar_today, and a name without that word, such as "clock", gives schedule.
            const bool calendar = p.icon.contains(QLatin1String("calendar"));
            auto *tap = new AttTap(attPill(p.label, kApPendingFill, kApAmber,
                                           KIcons::named(calendar ? QStringLiteral("calendar_today")
                                                                  : QStringLiteral("schedule"),
                                                         kApAmber)));
            tap->setObjectName(QStringLiteral("ap_pending"));
            tap->setProperty("calendar", calendar);
            const AttendanceProfileLink copy = p;
            connect(tap, &QAbstractButton::clicked, this,
                    [this, copy] { open(copy.destination, copy.label); });
            pf->addWidget(tap);
        }
        nc->addWidget(pills);
    }
    nc->addStretch();
    auto *top = attRow({avatar, names}, 16);
    // Item 1 is the column of names, which takes the width left over by the avatar's fixed 108.
    static_cast<QHBoxLayout *>(top->layout())->setStretch(1, 1);
    card->column()->addWidget(top);
    auto *chips = new QWidget;
    auto *cf = new KFlowLayout(chips, 6, 6);
    for (const AttendanceProfileItem &c : page.chips) {
        const bool primary = c.marked;
        auto *chip =
            attPill(c.label, primary ? kApPrimaryFill : kApPlainFill, primary ? kApBlue : kApInk);
        chip->setObjectName(primary ? QStringLiteral("ap_chip_primary")
                                    : QStringLiteral("ap_chip"));
        cf->addWidget(chip);
    }
    card->column()->addWidget(chips);
    for (const AttendanceProfileItem &c : page.contacts) {
        // In a contact the label field carries an icon key, not a caption, and only value is shown
        // as text. The key "email" becomes mail and "phone" becomes call; any other key falls back
        // to business, so each contact line has an icon.
        const QString &icon = c.label;
        const QString name = icon == QLatin1String("email")   ? QStringLiteral("mail")
                             : icon == QLatin1String("phone") ? QStringLiteral("call")
                                                              : QStringLiteral("business");
        card->column()->addWidget(
            attRow({new KIconView(KIcons::named(name, KTheme::kSlate), 16, KTheme::kSlate),
                    attLabel(c.value, attendance_type::kHeroCardNormalPx, QFont::Normal, kApInk)}));
    }
    QList<QWidget *> tiles;
    for (const AttendanceProfileItem &s : page.summary) {
        auto *box =
            new AttBox({kApHead, std::nullopt, false, KTheme::kCardBorder, 1, 12, std::nullopt});
        box->column()->addWidget(
            attLabel(s.label, attendance_type::kHeroCardNormalPx2, QFont::Normal, KTheme::kHint));
        box->column()->addWidget(
            attLabel(s.value, attendance_type::kHeroCardBoldPx2, QFont::Bold, kApInk));
        box->column()->addWidget(
            attLabel(s.hint, attendance_type::kHeroCardNormalPx2, QFont::Normal, KTheme::kHint));
        tiles.append(box);
    }
    // A width of 860 or more gives four columns, 480 to 859 gives two, and less gives one. The
    // larger limit has to be tested first, or 900 would already stop at two.
    auto *summary = attGrid(
        tiles, [](int w) { return w >= 860   ? 4
                                  : w >= 480 ? 2
                                             : 1; }, kApGap);
    summary->setObjectName(QStringLiteral("ap_summary"));
    card->column()->addWidget(summary);
    return card;
}

// Writes each item as a caption with its value on the next line, in the page's order. The closing
// stretch absorbs extra height, so the lines stay together at the top.
QWidget *AttendanceProfileScreen::identityCard()
{
    AttBox *card = apCard();
    card->setObjectName(QStringLiteral("ap_identity"));
    card->column()->addWidget(apEyebrow(m_page->identityEyebrow), 0, Qt::AlignLeft);
    card->column()->addWidget(
        attLabel(m_page->title, attendance_type::kIdentityCardBoldPx, QFont::Bold, kApInk));
    for (const AttendanceProfileItem &item : m_page->identity) {
        card->column()->addWidget(attLabel(item.label, attendance_type::kIdentityCardNormalPx,
                                           QFont::Normal, KTheme::kHint));
        card->column()->addWidget(
            attLabel(item.value, attendance_type::kIdentityCardBoldPx2, QFont::Bold, kApInk));
    }
    card->column()->addStretch();
    return card;
}

// Has two forms. With a non-empty payload that AttQrCode reports as valid, it shows the code, two
// tiles and the scan button. Otherwise it shows a box with an icon and the page's own title and
// text for the empty case, and no scan button.
QWidget *AttendanceProfileScreen::qrCard()
{
    const AttendanceProfilePage::Qr &qr = m_page->qr;
    AttBox *card = apCard();
    card->setObjectName(QStringLiteral("ap_qr"));
    card->column()->addWidget(apEyebrow(qr.eyebrow), 0, Qt::AlignLeft);
    card->column()->addWidget(
        attLabel(m_page->title, attendance_type::kQrCardBoldPx, QFont::Bold, kApInk));
    const QString payload = qr.payload;
    // Created without a parent, so this function owns it until a layout takes it: the branch below
    // hands it to the panel, and the other path has to delete it.
    auto *code = payload.isEmpty() ? nullptr : new AttQrCode(payload, 200, 8);
    if (code && code->valid()) {
        auto *panel =
            new AttBox({kApMutedBox, std::nullopt, false, std::nullopt, 1, 14, std::nullopt});
        panel->setFixedHeight(250);
        panel->column()->addWidget(code, 0, Qt::AlignCenter);
        card->column()->addWidget(panel);
        card->column()->addWidget(attGrid(
            {apTile(qr.codeLabel, qr.code), apTile(qr.employmentLabel, qr.employment)},
            [](int) { return 2; }, kApGap));
        card->column()->addWidget(new KQrScanButton, 0, Qt::AlignLeft);
        return card;
    }
    // Here code is either null, for which delete does nothing, or a widget whose valid() was false
    // and which no layout has taken.
    delete code;
    auto *empty = new AttBox({kApMutedBox, std::nullopt, false, std::nullopt, 1, 14, std::nullopt});
    empty->setObjectName(QStringLiteral("ap_qr_empty"));
    empty->column()->addWidget(
        new KIconView(KIcons::named(QStringLiteral("link_off"), KTheme::kHint), 32, KTheme::kHint),
        0, Qt::AlignCenter);
    auto *t = attLabel(qr.emptyTitle, attendance_type::kQrCardBoldPx2, QFont::Bold, kApInk);
    t->setAlignment(Qt::AlignCenter);
    empty->column()->addWidget(t);
    auto *m =
        attLabel(qr.emptyText, attendance_type::kQrCardNormalPx, QFont::Normal, KTheme::kHint);
    m->setAlignment(Qt::AlignCenter);
    empty->column()->addWidget(m);
    card->column()->addWidget(empty);
    return card;
}

// Builds a grid with a bold title row, the data rows and, when given, a bold row of totals.
// Without data rows the result is just the centred empty text, and titles and totals are not drawn
// at all.
QWidget *AttendanceProfileScreen::table(const QStringList &titles, const QList<QStringList> &rows,
                                        const std::optional<QStringList> &totals,
                                        const QString &empty)
{
    if (rows.isEmpty()) {
        auto *e = attLabel(empty, attendance_type::kTableNormalPx, QFont::Normal, KTheme::kHint);
        e->setObjectName(QStringLiteral("ap_table_empty"));
        e->setAlignment(Qt::AlignCenter);
        return e;
    }
    auto *inner = new QWidget;
    inner->setObjectName(QStringLiteral("ap_table"));
    auto *grid = new QGridLayout(inner);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    auto cell = [](const QString &value, bool bold, const QColor &fill) {
        auto *box = new AttBox({fill, std::nullopt, false, std::nullopt, 1, 0, std::nullopt});
        box->column()->setContentsMargins(10, 4, 10, 4);
        box->setMinimumHeight(40);
        box->setMaximumHeight(48);
        box->column()->addWidget(
            attLabel(value, 13, bold ? QFont::Bold : QFont::Normal, kApInk, 1));
        return box;
    };
    // The first data row sets the number of columns, which is why the empty case must return
    // earlier. With 3 values there, a fourth title is not drawn and a later row of 2 gets a blank
    // last cell, since value(c) yields an empty string past the end.
    const int n = int(rows.first().size());
    for (int c = 0; c < n; ++c)
        grid->addWidget(cell(titles.value(c), true, kApHead), 0, c);
    // Row 0 holds the titles. After the loop r is the next free row, so with 3 data rows the
    // totals land in row 4.
    int r = 1;
    for (const QStringList &values : rows) {
        for (int c = 0; c < n; ++c)
            grid->addWidget(cell(values.value(c), false, Qt::white), r, c);
        ++r;
    }
    if (totals) {
        for (int c = 0; c < n; ++c)
            grid->addWidget(cell(totals->value(c), true, Qt::white), r, c);
        inner->setProperty("totals", true);
    }
    auto *scroll = new QScrollArea;
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the vertical bar switched off, the area itself must be tall enough for all rows. The
    // extra 14 leaves height for a horizontal bar when the columns are wider than the card.
    scroll->setMinimumHeight(inner->sizeHint().height() + 14);
    return scroll;
}

// Draws the strip of chips and, beneath it, the content of the tab named by m_tab. A click runs
// selectTab(), which rebuilds this card, so the colours are worked out afresh and no chip has to
// be deselected by hand.
QWidget *AttendanceProfileScreen::tabCard()
{
    AttBox *card = apCard();
    card->setObjectName(QStringLiteral("ap_tabs"));
    auto *strip = new QWidget;
    auto *sf = new KFlowLayout(strip, 6, 6);
    for (const AttendanceProfileTab &t : m_page->tabs) {
        if (!t.present)
            continue;
        const QString key = t.key;
        const bool chosen = m_tab == key;
        auto *chip = new AttTap(
            attPill(t.label, chosen ? kApBlue : kApPlainFill, chosen ? QColor(Qt::white) : kApInk));
        chip->setObjectName(QStringLiteral("ap_tab_") + key);
        chip->setProperty("chosen", chosen);
        // The key is captured by value, because t refers into m_page and must not be used once a
        // later load has replaced it.
        connect(chip, &QAbstractButton::clicked, this, [this, key] { selectTab(key); });
        sf->addWidget(chip);
    }
    card->column()->addWidget(strip);
    const AttendanceProfileTab &tab = m_page->tab(m_tab);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ap_tab_content"));
    auto *cc = new QVBoxLayout(content);
    cc->setContentsMargins(0, 0, 0, 0);
    cc->setSpacing(10);
    // Only financial and history have layouts of their own. Other keys share the last branch,
    // which draws items and titled groups, so a new tab that needs a table also needs a branch
    // here.
    if (m_tab == QLatin1String("financial")) {
        cc->addWidget(apHeading(tab.title, tab.month));
        cc->addWidget(
            attLabel(tab.hint, attendance_type::kTabCardNormalPx, QFont::Normal, KTheme::kHint));
        QList<QWidget *> cards;
        // The tile has a single value label, so the hint becomes its second line.
        for (const AttendanceProfileItem &c : tab.cards)
            cards.append(apTile(c.label, c.value + QStringLiteral("\n") + c.hint));
        cc->addWidget(attGrid(
            cards, [](int w) { return w >= 560 ? 2 : 1; }, kApGap));
        cc->addWidget(apTiles(tab.hours));
        // Both tables are given the same empty text, so it appears twice when there are neither
        // months nor rates.
        cc->addWidget(table(tab.monthsColumns, tab.months, std::nullopt, tab.empty));
        cc->addWidget(table(tab.ratesColumns, tab.rates, std::nullopt, tab.empty));
    } else if (m_tab == QLatin1String("history")) {
        cc->addWidget(apHeading(tab.label, tab.month));
        cc->addWidget(
            attLabel(tab.hint, attendance_type::kTabCardNormalPx, QFont::Normal, KTheme::kHint));
        // Spreads four totals over seven columns, at positions 0, 3, 4 and 5. For example, Sum,
        // 160, 8, 2 becomes Sum, blank, blank, 160, 8, 2, blank. value() gives an empty string for
        // a missing total. A change in the order of the columns has to be followed here.
        const QStringList totals{
            tab.totals.value(0), {}, {}, tab.totals.value(1), tab.totals.value(2),
            tab.totals.value(3), {}};
        cc->addWidget(table(tab.columns, tab.rows, totals, tab.empty));
    } else {
        cc->addWidget(apHeading(tab.label, QString()));
        cc->addWidget(
            attLabel(tab.hint, attendance_type::kTabCardNormalPx, QFont::Normal, KTheme::kHint));
        cc->addWidget(apTiles(tab.items));
        // Each group gets a grid of its own, so its tiles never share a line with those of the
        // next group.
        for (const AttendanceProfileGroup &g : tab.groups) {
            cc->addWidget(attLabel(g.title, attendance_type::kTabCardBoldPx, QFont::Bold, kApInk));
            cc->addWidget(apTiles(g.items));
        }
    }
    card->column()->addWidget(content);
    card->column()->addStretch();
    return card;
}
