/*
 * Fetches the attendance hub as one JSON page and draws it as a column of panels, in a wide or a
 * narrow layout. load() sets the page, the loading flag and the error, then redraw() rebuilds the
 * whole body from them; the panel builders read that state and do not change it. Crossing a width
 * breakpoint causes the same rebuild, so nothing that must last may be kept in the body's widgets.
 * Actions and linked tiles are followed through go(), which chooses between the rules screen, a
 * named route and a web destination.
 */
#include "screens/attendance/attendance_hub_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/attendance/attendance_page.h"
#include "screens/attendance/attendance_palette.h"
#include "screens/attendance/attendance_type.h"
#include "screens/attendance/attendance_widgets.h"
#include "screens/attendance/model/endpoints.h"
#include "screens/attendance_admin/model/attendance_admin_args.h"
#include "screens/charts/charts.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// At 900 px and above the panels sit side by side and the people lists may become tables; at 899
// they are stacked as cards.
constexpr int kHubWideFrom = 900;
constexpr QColor kHubBorder = KTone::kSteelPale;
constexpr QColor kHubHeroStart = KTone::kEmerald50;
constexpr QColor kHubHeroEnd = KRole::kSuccessTint;
constexpr QColor kHubPanelEnd = KRole::kAccentSoft;
constexpr QColor kHubChart = KTone::kIndigo600;
constexpr QColor kHubHint = KTone::kTeal900;
constexpr QColor kHubHintBg = KTone::kCyan100;
constexpr QColor kHubBand = KRole::kSurfaceSubtle;
constexpr QColor kHubAvatarFill = KRole::kSurfaceMuted;

// The callers pass no parent, so each of them must put the box into a layout, which then gives it
// one.
AttBox *hubBox(QWidget *parent = nullptr, int padding = 14)
{
    auto *box =
        new AttBox({Qt::white, std::nullopt, false, kHubBorder, 1, 14, std::nullopt}, parent);
    box->column()->setContentsMargins(padding, padding, padding, padding);
    box->column()->setSpacing(KTheme::kSpaceS);
    return box;
}

QWidget *hubDivider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    // A plain horizontal frame draws its line in the foreground colour, so the text colour is what
    // tints it.
    line->setStyleSheet(QStringLiteral("color:%1").arg(kHubBorder.name()));
    return line;
}

/// A filled or outlined action button painted from a hub tone.
class HubButton final : public KTappable {
public:
    // A dense button is 40 px high and grows no wider than its size hint; the other kind is 48 px
    // high and fills the width it gets. The label is painted by hand, so it is also set as the
    // accessible name.
    HubButton(QIcon icon, QString label, KToneColors look, bool dense)
        : m_icon(std::move(icon)), m_label(std::move(label)), m_look(look), m_dense(dense)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(dense ? 40 : 48);
        setSizePolicy(dense ? QSizePolicy::Maximum : QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(m_label);
    }
    [[nodiscard]] const KToneColors &look() const { return m_look; }
    QSize sizeHint() const override
    {
        QFont f = font();
        f.setPixelSize(attendance_type::kHubButtonPx);
        f.setBold(true);
        // 18 for the icon, 8 for the gap and 28 for the sides. A label of 100 px asks for 154;
        // painting takes 24 for the sides and 26 for icon and gap, which leaves 104, a little more
        // than the text needs.
        const int w = QFontMetrics(f).horizontalAdvance(m_label) + 18 + 8 + 28;
        // Capped at 360 so that a long label wraps instead of widening the row.
        return {std::min(w, 360), m_dense ? 40 : 48};
    }
    // Lets a layout squeeze the button below its label's width; painting then wraps and shortens
    // the text.
    QSize minimumSizeHint() const override { return {60, m_dense ? 40 : 48}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the 1 px border on whole pixels and keeps it inside the
        // widget.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(m_look.line, 1));
        p.setBrush(m_look.bg);
        p.drawRoundedRect(r, KTheme::kRadiusSmall, KTheme::kRadiusSmall);
        const QRect inner = rect().adjusted(12, 0, -12, 0);
        m_icon.paint(&p, QRect(inner.left(), (height() - 18) / 2, 18, 18));
        QFont f = font();
        f.setPixelSize(attendance_type::kHubButtonPx);
        f.setBold(true);
        p.setFont(f);
        p.setPen(m_look.fg);
        // 26 is the 18 px icon and the 8 px gap, so text and icon do not overlap.
        const QRect textRect = inner.adjusted(26, 2, 0, -2);
        // At most two lines, cut with an ellipsis.
        const QFontMetrics fm(f);
        QString shown = m_label;
        // The limit is two line widths less one average character, since word wrapping leaves some
        // of the first line unused. With 104 px per line and 7 px characters, a label over 201 px
        // is shortened.
        if (fm.horizontalAdvance(shown) > textRect.width() * 2 - fm.averageCharWidth())
            shown =
                fm.elidedText(shown, Qt::ElideRight, textRect.width() * 2 - fm.averageCharWidth());
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, shown);
        // Drawn last so that the feedback lies over the fill and the label.
        paintFeedback(p);
    }

private:
    QIcon m_icon;
    QString m_label;
    KToneColors m_look;
    bool m_dense;
};

/// A person's cell of the hub's tables: the round avatar beside the name over a hint line
/// (one line each).
QWidget *personCell(const QString &photo, const QString &initials, const QString &name,
                    qreal namePx, const QString &hint, qreal hintPx)
{
    // attColumn() returns the host widget and hands back its layout through this pointer, so
    // nothing may be added before that call. The other panels use the same pattern.
    QVBoxLayout *nc = nullptr;
    auto *names = attColumn(nc, 0);
    nc->addWidget(attLabel(name, namePx, QFont::Bold, attpal::kInk, 1));
    nc->addWidget(attLabel(hint, hintPx, QFont::Normal, KTheme::kHint, 1));
    auto *w =
        attRow({attAvatar(photo, initials, 36, 18, kHubAvatarFill, kHubBorder, KTheme::kSlate, 12),
                names});
    // The name column takes the spare width and the avatar keeps its size. The cast is valid while
    // attRow() lays out its items in a QHBoxLayout; the same cast recurs throughout this file.
    static_cast<QHBoxLayout *>(w->layout())->setStretch(1, 1);
    return w;
}

} // namespace

// The bar and the scroll area are built once here and kept, while redraw() replaces the scroll
// area's content. No request is started here; the closing redraw() shows the initial state.
AttendanceHubScreen::AttendanceHubScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("AttendanceHubScreen"));
    setAutoFillBackground(true);
    // Matches load(), which keeps the page already on screen when a later load fails.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new QWidget;
    bar->setFixedHeight(KTheme::kAppBarHeight);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(KTheme::kSpaceL, 0, KTheme::kSpaceM, 0);
    m_title = attBarTitle(QString());
    barRow->addWidget(m_title, 1);
    m_web = new QToolButton;
    m_web->setObjectName(QStringLiteral("hub-open-web"));
    m_web->setAutoRaise(true);
    m_web->setIcon(KIcons::named(QStringLiteral("open_in_new"), KTheme::kSlate));
    m_web->setToolTip(S::t(QStringLiteral("gw_open_web")).toHtmlEscaped());
    connect(m_web, &QToolButton::clicked, this, [this] {
        // The button exists before any page does. Reading the page at click time also means that a
        // reload needs no new connection.
        if (m_page)
            kOpenWeb(m_page->webUrl);
    });
    barRow->addWidget(m_web);
    outer->addWidget(bar);
    m_scroll = attPageScroll(QStringLiteral("hub-scroll"), this);
    outer->addWidget(m_scroll, 1);
    redraw();
}

// The translated title serves both before the first page and for a page whose title is empty.
QString AttendanceHubScreen::barTitle() const
{
    const QString title = m_page ? m_page->title : QString();
    return title.isEmpty() ? S::t(QStringLiteral("mod_attendance_hub")) : title;
}

// Tables ---------------------------------------------------------------------------------------

KToneColors AttendanceHubScreen::tone(const QString &name)
{
    // "total" has a colour set of its own, apart from the shared hub tones.
    if (name == QLatin1String("total"))
        return attpal::kHubTotal;
    return attpal::kHubTones.of(name);
}

QString AttendanceHubScreen::iconName(const QString &name)
{
    // Translates the page's icon words into the names KIcons draws. The table is built on the
    // first call and shared by later ones.
    static const QHash<QString, QString> table{
        {QStringLiteral("calendar"), QStringLiteral("event_available")},
        {KIcons::kWarning, QStringLiteral("warning_amber")},
        {QStringLiteral("clock"), QStringLiteral("schedule")},
        {QStringLiteral("door"), QStringLiteral("meeting_room")},
        {QStringLiteral("hourglass"), QStringLiteral("hourglass_bottom")},
        {QStringLiteral("moon"), QStringLiteral("dark_mode")},
        {QStringLiteral("fingerprint"), QStringLiteral("fingerprint")},
        {QStringLiteral("table"), QStringLiteral("table_chart")},
        {QStringLiteral("edit"), QStringLiteral("edit")},
        {QStringLiteral("history"), QStringLiteral("history")},
        {QStringLiteral("magic"), QStringLiteral("auto_fix_high")},
        {QStringLiteral("check"), QStringLiteral("check_circle")},
        {QStringLiteral("qr"), QStringLiteral("qr_code")},
        {QStringLiteral("sliders"), QStringLiteral("tune")},
        {QStringLiteral("arrow"), QStringLiteral("arrow_forward")},
        {QStringLiteral("plus"), QStringLiteral("add_circle")},
    };
    // An unknown or empty word becomes a circle. That is why badge() tests for an empty icon
    // before it asks.
    return table.value(name, QStringLiteral("circle"));
}

// The result holds ink, fill and border in that order. Without the prefix the tone's colour fills
// the button under white text; with "outline-" it becomes the border on a white fill.
KToneColors AttendanceHubScreen::buttonLook(const QString &toneText)
{
    QString name = toneText;
    const bool outline = name.startsWith(QLatin1String("outline-"));
    if (outline)
        name = name.mid(8);
    // For "outline-info" the 8 characters of the prefix are gone by now, so the kind is looked up
    // from "info".
    const KToneKind kind = kToneKindOf(name);
    // "dark" is matched by its word and has its own colour; other tones use the foreground of
    // their palette entry.
    const QColor colour =
        name == QLatin1String("dark") ? attpal::kBtnDark : attpal::kHubButtonTones.of(kind).fg;
    if (!outline)
        return {Qt::white, colour, colour};
    // An outlined info button writes in a separate ink, while its border keeps the tone's colour.
    const QColor ink = kind == KToneKind::Info ? attpal::kBtnInfoText : colour;
    return {ink, Qt::white, colour};
}

bool AttendanceHubScreen::actionAvailable(const AttendanceHubPage &page,
                                          const AttendanceHubAction &action)
{
    // A restricted page hides the actions that lead to the kiosk. The test looks at the URL's
    // path, so a query after kiosk.php does not hide the match.
    if (!page.restricted)
        return true;
    const QUrl url(action.url);
    return !url.path().endsWith(QLatin1String("/ponto/kiosk.php"));
}

kjson::Object AttendanceHubScreen::routeArgs(const AttendanceHubAction &action)
{
    kjson::Object args;
    if (action.route == QLatin1String("attendance_control")) {
        const QUrl url(action.url);
        if (url.isValid()) {
            // The control screen's filters travel in the URL's query. Values are fully decoded, so
            // %20 arrives as a space, and the last of several equal names wins.
            for (const auto &item : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
                args[item.first.toStdString()] = kjson::jstr(item.second);
        }
    }
    // Written after the query, so an explicit argument replaces a query value of the same name:
    // "?day=3" with the argument day 5 gives 5.
    for (const auto &entry : action.args)
        args[entry.key()] = entry.value();
    return args;
}

// Loading and following ------------------------------------------------------------------------

QCoro::Task<void> AttendanceHubScreen::load(KLoadTicket ticket)
{
    // The loading pane is for a load with no page to show. A reload leaves the present page on
    // screen until the answer comes.
    m_loading = !m_page.has_value();
    m_error = nullptr;
    if (m_loading)
        redraw();
    const QString url = area::attendance::endpoints::kAttendanceHubPage.url();
    QCoro::Task<kjson::Object> request = KApi::instance().get(url);
    // kAttempt turns the request's result into an outcome, so a failure is handled below as a
    // value.
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    // The ticket may have lapsed while the request was waiting. This check has to stay ahead of
    // any change to the members, or an outdated answer could replace newer state.
    if (!ticket)
        co_return;
    if (answer) {
        m_page = AttendanceHubPage::fromJson(answer.take());
    } else {
        // Reported in either case, but shown to the user just when there is no page to fall back
        // on.
        KErrorHook::report(QStringLiteral("carregando o painel de ponto"), answer.failure());
        if (!m_page)
            m_error = answer.failure();
    }
    // Must be cleared before the redraw, since body() tests this flag first and would otherwise
    // show the loading pane again.
    m_loading = false;
    redraw();
}

// The action is taken by value so that the coroutine owns it. A reload during a wait replaces the
// page the action came from, and a reference into it would dangle.
QCoro::Task<void> AttendanceHubScreen::go(AttendanceHubAction action)
{
    const QString route = action.route;
    const QString url = action.url;
    const QString label = action.label;
    // The native rules screen needs both the flag and a URL that passes the check. If either
    // fails, the same action goes on to the route and web branches below.
    if (action.nativeWorkScheduleRules && kIsTrustedWebUrl(url)) {
        // The rules screen's callback may fire after the hub is destroyed. The guarded pointer is
        // then null and the reload is skipped.
        QPointer<AttendanceHubScreen> guard(this);
        KScreenActions actions;
        actions.insert(QStringLiteral("onChanged"), [guard] {
            if (guard)
                guard->reload();
        });
        QWidget *rules = kMakeScreen(WorkScheduleRulesArgs{label, url}, actions);
        co_await KNav::instance().push(rules);
        co_return;
    }
    // An empty route, "web" and "browser" all mean that the URL itself is the destination.
    if (!route.isEmpty() && route != QLatin1String("web") && route != QLatin1String("browser")) {
        KOpenParams params;
        params.id = action.id;
        params.label = label;
        params.webUrl = url;
        params.args = routeArgs(action);
        // The opening runs on its own, so this coroutine ends without waiting for it, unlike the
        // rules branch, which awaits its push.
        kDetach(KNav::instance().open(route, std::move(params)),
                QStringLiteral("opening a hub action"));
        co_return;
    }
    co_await KNav::instance().openDestination(url, QStringLiteral("attendance_hub"));
}

// Layout ---------------------------------------------------------------------------------------

void AttendanceHubScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // A rebuild throws away the whole body, so it is done when the layout changes and not at each
    // resize. Going from 500 to 700 px changes nothing; 300 to 400 moves the tiles from one column
    // to two, and 899 to 900 changes both values.
    const int w = width();
    const bool wide = w >= kHubWideFrom;
    // These thresholds must equal those in redraw(). If they differed, the stored count could stay
    // unequal to this one and some widths would rebuild the body at each resize.
    const int columns = w >= kHubWideFrom ? 4 : w >= 360 ? 2 : 1;
    if (wide != m_wide || columns != m_tileColumns)
        redraw();
}

void AttendanceHubScreen::redraw()
{
    // Both values are stored before body() runs, because the panels it builds read them.
    m_wide = width() >= kHubWideFrom;
    m_tileColumns = width() >= kHubWideFrom ? 4 : width() >= 360 ? 2 : 1;
    m_title->setText(barTitle());
    m_web->setVisible(m_page && !m_page->webUrl.isEmpty());
    // The new body is built in full from the current state before it is handed to the scroll area.
    attSetBody(m_scroll, body());
}

QWidget *AttendanceHubScreen::body()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("hub-body"));
    auto *column = new QVBoxLayout(content);
    const int margin = m_wide ? 20 : 12;
    column->setContentsMargins(margin, 12, margin, 20);
    column->setSpacing(10);
    // Loading is tested before the error, and the error before the page, so one state is drawn at
    // a time. The stretch after a pane keeps it at the top.
    if (m_loading) {
        column->addWidget(new KLoading);
        column->addStretch();
        return content;
    }
    if (m_error) {
        // The pane's retry goes through reload() and so returns to load(), which clears the error.
        auto *pane = new KErrorPane(m_error, [this] { reload(); });
        pane->setObjectName(QStringLiteral("hub-error"));
        column->addWidget(pane);
        column->addStretch();
        return content;
    }
    // With no page, error or load in progress the body stays empty. The builders called below read
    // the page without a test, so they may run just past this point.
    if (!m_page)
        return content;
    column->addWidget(hero());
    column->addWidget(mainPanel());
    column->addWidget(tiles());
    if (m_page->schedule)
        column->addWidget(schedulePanel(*m_page->schedule));
    // Both panels are built before the layout is chosen, and each branch then places both, so
    // neither is left without a parent.
    QWidget *recent = recentPanel(m_page->recent);
    QWidget *sideColumn = side();
    if (m_wide) {
        auto *pair = new QWidget;
        pair->setObjectName(QStringLiteral("hub-recent-side"));
        auto *h = new QHBoxLayout(pair);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(KTheme::kSpaceM);
        // Stretches of 8 and 4 give the recent list two thirds of the shared width. Top alignment
        // keeps the shorter panel from being stretched to the height of the taller.
        h->addWidget(recent, 8, Qt::AlignTop);
        h->addWidget(sideColumn, 4, Qt::AlignTop);
        column->addWidget(pair);
    } else {
        column->addWidget(recent);
        column->addWidget(sideColumn);
    }
    column->addStretch();
    return content;
}

// The unparented button must be placed in a layout by the caller.
QWidget *AttendanceHubScreen::button(const AttendanceHubAction &action, bool dense)
{
    const KToneColors look = buttonLook(action.tone);
    auto *b =
        new HubButton(KIcons::named(iconName(action.icon), look.fg), action.label, look, dense);
    b->setObjectName(QStringLiteral("hub-action"));
    // These properties expose the look and the target on the widget. Painting uses the look passed
    // to the constructor, so changing a property does not recolour the button.
    b->setProperty("fill", look.bg);
    b->setProperty("border", look.line);
    b->setProperty("ink", look.fg);
    b->setProperty("url", action.url);
    // The handler keeps its own copy, because the original belongs to the page and a reload
    // replaces that.
    const AttendanceHubAction copy = action;
    connect(b, &QAbstractButton::clicked, this,
            [this, copy] { kDetach(go(copy), QStringLiteral("following a hub action")); });
    return b;
}

QWidget *AttendanceHubScreen::badge(const QString &label, const QString &toneName,
                                    const QString &icon)
{
    const KToneColors pair = tone(toneName);
    QIcon glyph;
    // Without an icon word the glyph stays null and the pill shows text alone; iconName() would
    // have supplied a circle.
    if (!icon.isEmpty())
        glyph = KIcons::named(iconName(icon), pair.fg);
    auto *b = attPill(label, pair.bg, pair.fg, glyph);
    b->setObjectName(QStringLiteral("hub-badge"));
    return b;
}

QWidget *AttendanceHubScreen::hero()
{
    const AttendanceHubPage &page = *m_page;
    auto *box = new AttBox({kHubHeroStart, kHubHeroEnd, false, kHubBorder, 1, 14, std::nullopt});
    box->setObjectName(QStringLiteral("hub-hero"));
    box->column()->setContentsMargins(16, 16, 16, 16);
    box->column()->setSpacing(10);
    QVBoxLayout *tc = nullptr;
    auto *titles = attColumn(tc, 2);
    tc->addWidget(attLabel(page.title, m_wide ? 22 : 18, QFont::Bold, attpal::kInk));
    tc->addWidget(
        attLabel(page.subtitle, attendance_type::kHeroNormalPx, QFont::Normal, KTheme::kSlate));
    // The buttons are gathered first because their place depends on the width: beside the titles
    // when wide, in a wrapping row under the pills when narrow.
    QList<QWidget *> buttons;
    if (page.chart) {
        auto *c = new HubButton(KIcons::named(QStringLiteral("show_chart"), Qt::white),
                                page.chart->label, kToneOn(Qt::white, kHubChart), true);
        c->setObjectName(QStringLiteral("hub-chart"));
        // Key and title are copied for the handler, which may run after the page has been
        // replaced.
        const QString key = page.chart->key;
        const QString title = page.chart->title;
        connect(c, &QAbstractButton::clicked, this, [this, key, title] {
            kDetach(showGenericChart(this, key, title), QStringLiteral("opening a chart"));
        });
        buttons.append(c);
    }
    for (const AttendanceHubAction &action : page.heroActions)
        buttons.append(button(action, true));
    auto *first = attRow({attIconBox(KIcons::named(QStringLiteral("schedule"), attpal::kIn.fg), 44,
                                     24, attpal::kIn.bg, attpal::kIn.fg, 12),
                          titles},
                         12);
    auto *firstRow = static_cast<QHBoxLayout *>(first->layout());
    // Index 1 is the title column. It takes the spare width and pushes the wide layout's buttons
    // to the right edge.
    firstRow->setStretch(1, 1);
    if (m_wide) {
        for (QWidget *b : buttons)
            firstRow->addWidget(b, 0, Qt::AlignTop);
    }
    box->column()->addWidget(first);
    auto *pills = new QWidget;
    auto *flow = new KFlowLayout(pills, 6, 6);
    for (const AttendanceHubMark &p : page.pills) {
        const KToneColors pair = tone(p.tone);
        auto *pl = attPill(p.text, pair.bg, pair.fg, KIcons::named(iconName(p.icon), pair.fg));
        pl->setObjectName(QStringLiteral("hub-pill"));
        flow->addWidget(pl);
    }
    box->column()->addWidget(pills);
    // With no buttons the row is left out, as an empty widget would still add the column's
    // spacing.
    if (!m_wide && !buttons.isEmpty()) {
        auto *wrap = new QWidget;
        wrap->setObjectName(QStringLiteral("hub-hero-buttons"));
        auto *bf = new KFlowLayout(wrap, 8, 8);
        for (QWidget *b : buttons)
            bf->addWidget(b);
        box->column()->addWidget(wrap);
    }
    return box;
}

QWidget *AttendanceHubScreen::mainPanel()
{
    const AttendanceHubPage::Panel &panel = m_page->panel;
    auto *box = new AttBox({Qt::white, kHubPanelEnd, true, kHubBorder, 1, 14, std::nullopt});
    box->setObjectName(QStringLiteral("hub-panel"));
    box->column()->setContentsMargins(16, 16, 16, 16);
    QVBoxLayout *lc = nullptr;
    auto *left = attColumn(lc, 6);
    auto *eyebrow = attLabel(panel.eyebrow.toUpper(), attendance_type::kMainPanelEyebrowBoldPx,
                             QFont::Bold, KTheme::kEyebrow);
    eyebrow->setLetterSpacing(1);
    lc->addWidget(eyebrow);
    lc->addWidget(
        attLabel(panel.title, attendance_type::kMainPanelBoldPx, QFont::Bold, attpal::kInk));
    lc->addWidget(
        attLabel(panel.desc, attendance_type::kMainPanelNormalPx, QFont::Normal, KTheme::kSlate));
    // Actions that are not available are dropped before the grid is made, so they leave no gaps in
    // it.
    QList<QWidget *> actions;
    for (const AttendanceHubAction &action : panel.actions) {
        if (actionAvailable(*m_page, action))
            actions.append(button(action, false));
    }
    // The column count follows the width passed to the function, not the wide flag: 420 px gives
    // two columns and 419 gives one.
    auto *grid = attGrid(
        actions, [](int w) { return w >= 420 ? 2 : 1; }, 10);
    grid->setObjectName(QStringLiteral("hub-panel-actions"));
    lc->addWidget(grid);
    QVBoxLayout *rc = nullptr;
    auto *right = attColumn(rc, 10);
    for (const AttendanceHubFigure &k : panel.kpis) {
        auto *card = new AttBox(
            {kCssColor(KCSS_WHITE, 200), std::nullopt, false, kHubBorder, 1, 12, std::nullopt});
        card->column()->addWidget(attLabel(k.label.toUpper(), attendance_type::kMainPanelBoldPx2,
                                           QFont::Bold, KTheme::kHint));
        card->column()->addWidget(
            attLabel(k.value, attendance_type::kMainPanelBoldPx3, QFont::Bold, attpal::kInk));
        card->column()->addWidget(
            attLabel(k.sub, attendance_type::kMainPanelNormalPx2, QFont::Normal, KTheme::kHint));
        rc->addWidget(card);
    }
    // Keeps the figures at the top when the left column is the taller one.
    rc->addStretch();
    if (m_wide) {
        auto *pair = new QHBoxLayout;
        pair->setSpacing(KTheme::kSpaceL);
        // 125 to 95 gives the text and actions about 57 percent of the width.
        pair->addWidget(left, 125);
        pair->addWidget(right, 95);
        box->column()->addLayout(pair);
    } else {
        box->column()->addWidget(left);
        box->column()->addWidget(right);
    }
    return box;
}

QWidget *AttendanceHubScreen::tiles()
{
    QList<QWidget *> cells;
    for (const AttendanceHubFigure &t : m_page->tiles) {
        AttBox *box = hubBox();
        box->column()->addWidget(
            attLabel(t.label, attendance_type::kTilesBoldPx, QFont::Bold, KTheme::kHint));
        box->column()->addWidget(attLabel(t.value, attendance_type::kTilesBoldPx2, QFont::Bold,
                                          t.danger ? attpal::kHubTones.danger.fg : attpal::kInk));
        box->column()->addWidget(
            attLabel(t.sub, attendance_type::kTilesNormalPx, QFont::Normal, KTheme::kHint));
        auto *tap = new AttTap(box);
        tap->setObjectName(QStringLiteral("hub-tile"));
        // A tile without a link is not tappable and gets no handler.
        tap->setTappable(t.link.has_value());
        if (t.link) {
            // Copied for the same reason as in button(): the page may be replaced while the tile's
            // handler still exists.
            const AttendanceHubAction link = *t.link;
            connect(tap, &QAbstractButton::clicked, this,
                    [this, link] { kDetach(go(link), QStringLiteral("following a hub tile")); });
        }
        cells.append(tap);
    }
    // redraw() fixed this count from the screen's width, so the grid's own width is ignored. It is
    // captured by value because the grid may ask again after this method has returned.
    const int columns = m_tileColumns;
    auto *grid = attGrid(
        cells, [columns](int) { return columns; }, 10);
    grid->setObjectName(QStringLiteral("hub-tiles"));
    return grid;
}

// Builds three boxes in a fixed order: summary, shortcuts and policy. They are added even when
// their texts or lists are empty.
QWidget *AttendanceHubScreen::side()
{
    const AttendanceHubPage::Side &s = m_page->side;
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("hub-side"));
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    AttBox *summary = hubBox();
    QVBoxLayout *tc = nullptr;
    auto *titles = attColumn(tc, 6);
    tc->addWidget(attLabel(s.title, attendance_type::kSideBoldPx, QFont::Bold, attpal::kInk));
    tc->addWidget(attLabel(s.desc, attendance_type::kSideNormalPx, QFont::Normal, KTheme::kHint));
    // No icon is passed, so this badge shows its text alone.
    auto *head = attRow({titles, badge(s.badge, QStringLiteral("muted"))});
    // Index 0 is the text here, so the badge stays at the right edge. The lines below and the
    // policy row use the same arrangement.
    static_cast<QHBoxLayout *>(head->layout())->setStretch(0, 1);
    summary->column()->addWidget(head);
    summary->column()->addWidget(hubDivider());
    for (const auto &[label, value] : s.lines) {
        auto *r = attRow(
            {attLabel(label, attendance_type::kSideNormalPx2, QFont::Normal, KTheme::kHint, 1),
             attLabel(value, attendance_type::kSideBoldPx2, QFont::Bold, attpal::kInk, 1)});
        static_cast<QHBoxLayout *>(r->layout())->setStretch(0, 1);
        summary->column()->addWidget(r);
    }
    col->addWidget(summary);
    AttBox *shortcuts = hubBox();
    shortcuts->setObjectName(QStringLiteral("hub-shortcuts"));
    shortcuts->column()->addWidget(
        attLabel(s.shortcutsTitle, attendance_type::kSideBoldPx, QFont::Bold, attpal::kInk));
    shortcuts->column()->addWidget(hubDivider());
    for (const AttendanceHubAction &action : s.shortcuts) {
        // The same filter as in the main panel, so a restricted page does not offer the kiosk here
        // either.
        if (actionAvailable(*m_page, action))
            shortcuts->column()->addWidget(button(action, false));
    }
    col->addWidget(shortcuts);
    AttBox *policy = hubBox();
    QVBoxLayout *pc = nullptr;
    auto *pt = attColumn(pc, 6);
    pc->addWidget(
        attLabel(s.policyLabel, attendance_type::kSideNormalPx, QFont::Normal, KTheme::kHint));
    pc->addWidget(
        attLabel(s.policyValue, attendance_type::kSideBoldPx3, QFont::Bold, attpal::kInk));
    pc->addWidget(
        attLabel(s.policySub, attendance_type::kSideNormalPx, QFont::Normal, KTheme::kHint));
    auto *pr = attRow(
        {pt, new KIconView(KIcons::named(QStringLiteral("request_quote"), attpal::kBtnPrimary), 40,
                           attpal::kBtnPrimary)});
    static_cast<QHBoxLayout *>(pr->layout())->setStretch(0, 1);
    policy->column()->addWidget(pr);
    col->addWidget(policy);
    return host;
}

// People panels --------------------------------------------------------------------------------

QWidget *AttendanceHubScreen::schedulePanel(const AttendanceHubSchedule &schedule)
{
    AttBox *box = hubBox(nullptr, 18);
    box->setObjectName(QStringLiteral("hub-schedule"));
    QVBoxLayout *tc = nullptr;
    auto *titles = attColumn(tc, 6);
    tc->addWidget(
        attLabel(schedule.title, attendance_type::kSchedulePanelBoldPx, QFont::Bold, attpal::kInk));
    tc->addWidget(attLabel(schedule.subtitle, attendance_type::kSchedulePanelNormalPx,
                           QFont::Normal, KTheme::kHint));
    auto *head = new QWidget;
    auto *hf = new KFlowLayout(head, 8, 8);
    hf->addWidget(titles);
    // Both actions are optional. Going through pointers keeps a fixed order, rules before control,
    // without copying them.
    for (const std::optional<AttendanceHubAction> *action : {&schedule.rules, &schedule.control}) {
        if (*action)
            hf->addWidget(button(**action, true));
    }
    box->column()->addWidget(head);
    auto *hint = new AttBox({kHubHintBg, std::nullopt, false, std::nullopt, 1, 10, std::nullopt});
    hint->setObjectName(QStringLiteral("hub-schedule-hint"));
    hint->column()->addWidget(
        attLabel(schedule.hint, attendance_type::kSchedulePanelNormalPx, QFont::Normal, kHubHint));
    box->column()->addWidget(hint);
    const QList<AttendanceHubScheduleRow> &rows = schedule.rows;
    // The heading and the hint stay; the message takes the place of both the table and the cards.
    if (rows.isEmpty()) {
        auto *empty = attLabel(schedule.empty, attendance_type::kSchedulePanelEmptyNormalPx,
                               QFont::Normal, KTheme::kHint);
        empty->setObjectName(QStringLiteral("hub-schedule-empty"));
        box->column()->addWidget(empty);
        return box;
    }
    const QStringList &columns = schedule.columns;
    // The cell builders are shared by the table and the cards, so a change to a cell reaches both
    // layouts. Each call makes new widgets, since a widget can sit in one layout at a time.
    auto person = [](const AttendanceHubScheduleRow &r) {
        return personCell(r.photo, r.initials, r.name, attendance_type::kSchedulePanelBoldPx2,
                          r.email, attendance_type::kSchedulePanelNormalPx2);
    };
    auto today = [](const AttendanceHubScheduleRow &r) {
        QVBoxLayout *c = nullptr;
        auto *w = attColumn(c, 0);
        // A day off is written in the warning colour, other days in the normal ink.
        auto *t = attLabel(r.today, attendance_type::kSchedulePanelBoldPx2, QFont::Bold,
                           r.offToday ? attpal::kHubTones.warning.fg : attpal::kInk);
        t->setObjectName(QStringLiteral("hub-today"));
        c->addWidget(t);
        c->addWidget(attLabel(r.todaySub, attendance_type::kSchedulePanelNormalPx2, QFont::Normal,
                              KTheme::kHint));
        return w;
    };
    auto source = [this](const AttendanceHubScheduleRow &r) {
        QVBoxLayout *c = nullptr;
        auto *w = attColumn(c, 2);
        // A base source is shown muted and any other source in the info tone. Left alignment keeps
        // the pill at its own width.
        c->addWidget(
            badge(r.source, r.sourceBase ? QStringLiteral("muted") : QStringLiteral("info")), 0,
            Qt::AlignLeft);
        for (const QString *line : {&r.sourceName, &r.rule}) {
            // Empty lines are skipped, so they leave no blank gap under the badge.
            if (!line->isEmpty())
                c->addWidget(attLabel(*line, attendance_type::kSchedulePanelNormalPx2,
                                      QFont::Normal, KTheme::kHint));
        }
        return w;
    };
    auto status = [this](const AttendanceHubScheduleRow &r) {
        QWidget *b = badge(r.status, r.statusOk ? kToneWord(KToneKind::Success).toString()
                                                : kToneWord(KToneKind::Warning).toString());
        // Replaces the name badge() has given, so status pills can be told apart from source
        // pills.
        b->setObjectName(QStringLiteral("hub-status"));
        return b;
    };
    // The size test guards the six columns.at() calls below. With fewer titles the rows become
    // cards, even on a wide screen.
    if (m_wide && columns.size() >= 6) {
        auto *table = new QWidget;
        table->setObjectName(QStringLiteral("hub-schedule-table"));
        auto *grid = new QGridLayout(table);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(10);
        // The shares add up to 19, so the person column gets 5/19, about a quarter. Each array in
        // this block must keep six entries.
        const int ratio[] = {5, 3, 3, 3, 3, 2};
        // The titles sit in one band that spans the grid and has a row layout of its own. The
        // ratios are therefore applied twice, here and to the grid, to bring titles and cells
        // roughly into line.
        auto *band = new AttBox({kHubBand, std::nullopt, false, std::nullopt, 1, 8, std::nullopt});
        auto *bandRow = new QHBoxLayout;
        for (int i = 0; i < 6; ++i) {
            bandRow->addWidget(attLabel(columns.at(i), attendance_type::kSchedulePanelBoldPx3,
                                        QFont::Bold, KTheme::kHint),
                               ratio[i]);
        }
        band->column()->addLayout(bandRow);
        grid->addWidget(band, 0, 0, 1, 6);
        // Row 0 is the band. Each person then takes two rows, a divider and the cells: 1 and 2 for
        // the first, 3 and 4 for the second.
        int line = 1;
        for (const AttendanceHubScheduleRow &r : rows) {
            grid->addWidget(hubDivider(), line++, 0, 1, 6);
            QVBoxLayout *ic = nullptr;
            auto *identity = attColumn(ic, 6);
            ic->addWidget(attLabel(r.identity, attendance_type::kSchedulePanelNormalPx3,
                                   QFont::Normal, attpal::kInk));
            ic->addWidget(attLabel(r.breakText, attendance_type::kSchedulePanelNormalPx2,
                                   QFont::Normal, KTheme::kHint));
            // The order of the cells must follow the order of the page's column titles.
            QWidget *cells[] = {person(r),
                                attLabel(r.department, attendance_type::kSchedulePanelCellsNormalPx,
                                         QFont::Normal, attpal::kInk),
                                identity,
                                today(r),
                                source(r),
                                status(r)};
            for (int i = 0; i < 6; ++i)
                grid->addWidget(cells[i], line, i, Qt::AlignTop | Qt::AlignLeft);
            ++line;
        }
        for (int i = 0; i < 6; ++i)
            grid->setColumnStretch(i, ratio[i]);
        box->column()->addWidget(table);
        return box;
    }
    // The card layout, for a narrow screen or too few titles. It ignores the titles and joins
    // department, identity and break into one line.
    for (const AttendanceHubScheduleRow &r : rows) {
        auto *card =
            new AttBox({Qt::white, std::nullopt, false, KTheme::kCardBorder, 1, 10, std::nullopt});
        card->setObjectName(QStringLiteral("hub-schedule-card"));
        // The person takes the spare width, which leaves the status at the right edge.
        auto *first = attRow({person(r), status(r)});
        static_cast<QHBoxLayout *>(first->layout())->setStretch(0, 1);
        card->column()->addWidget(first);
        auto *meta = attLabel(
            r.department + QStringLiteral(" · ") + r.identity + QStringLiteral(" · ") + r.breakText,
            attendance_type::kSchedulePanelMetaNormalPx, QFont::Normal, KTheme::kHint);
        meta->setObjectName(QStringLiteral("hub-schedule-meta"));
        card->column()->addWidget(meta);
        card->column()->addWidget(today(r));
        card->column()->addWidget(source(r));
        box->column()->addWidget(card);
    }
    return box;
}

QWidget *AttendanceHubScreen::recentPanel(const AttendanceHubRecent &recent)
{
    auto *box = new AttBox({Qt::white, std::nullopt, false, kHubBorder, 1, 14, std::nullopt});
    box->setObjectName(QStringLiteral("hub-recent"));
    box->column()->setContentsMargins(0, 0, 0, 0);
    box->column()->setSpacing(0);
    auto *head = new QWidget;
    auto *hr = new QHBoxLayout(head);
    hr->setContentsMargins(14, 12, 14, 12);
    hr->addWidget(
        attLabel(recent.title, attendance_type::kRecentPanelBoldPx, QFont::Bold, attpal::kInk, 1));
    // The description takes the spare width, so the optional button ends up at the right.
    hr->addWidget(attLabel(QStringLiteral("  ") + recent.desc,
                           attendance_type::kRecentPanelNormalPx, QFont::Normal, KTheme::kHint, 1),
                  1);
    if (recent.more)
        hr->addWidget(button(*recent.more, true));
    box->column()->addWidget(head);
    box->column()->addWidget(hubDivider());
    const QList<AttendanceHubRecentRow> &rows = recent.rows;
    // The heading stays in place, and the empty pane stands in for either layout.
    if (rows.isEmpty()) {
        auto *empty =
            new KEmpty(recent.empty, KIcons::named(QStringLiteral("inbox"), KTheme::kIconMuted));
        empty->setObjectName(QStringLiteral("hub-recent-empty"));
        box->column()->addWidget(empty);
        return box;
    }
    // The same person cell as in the schedule, with the date on the second line instead of the
    // address.
    auto who = [](const AttendanceHubRecentRow &r) {
        return personCell(r.photo, r.initials, r.name, attendance_type::kRecentPanelBoldPx2, r.date,
                          attendance_type::kRecentPanelNormalPx2);
    };
    auto status = [](const AttendanceHubRecentRow &r) {
        QVBoxLayout *c = nullptr;
        auto *w = attColumn(c, 0);
        c->addWidget(
            attLabel(r.worked, attendance_type::kRecentPanelBoldPx2, QFont::Bold, attpal::kInk), 0,
            Qt::AlignRight);
        c->addWidget(
            attLabel(r.state, attendance_type::kRecentPanelNormalPx2, QFont::Normal, KTheme::kHint),
            0, Qt::AlignRight);
        return w;
    };
    // Badges wrap within their cell, so a row with many of them grows in height rather than in
    // width.
    auto badges = [this](const AttendanceHubRecentRow &r) {
        auto *w = new QWidget;
        auto *f = new KFlowLayout(w, 4, 4);
        for (const AttendanceHubMark &b : r.badges) {
            QWidget *item = badge(b.text, b.tone, b.icon);
            // A tooltip treats text that looks like HTML as rich text, so the page's title is
            // escaped before it is set.
            item->setToolTip(b.title.toHtmlEscaped());
            f->addWidget(item);
        }
        return w;
    };
    auto time = [](const QString &value) {
        auto *l = attLabel(value, attendance_type::kRecentPanelDemiBoldPx, QFont::DemiBold,
                           attpal::kInk, 1);
        QFont font = l->font();
        // Digits of equal width keep the times aligned from row to row. The named family is tried
        // first, then the generic one, and the style hint guides the choice if neither is found.
        font.setStyleHint(QFont::Monospace);
        font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
        l->setFont(font);
        return l;
    };
    const QStringList &columns = recent.columns;
    // As in the schedule, the size test guards the columns.at() calls; with fewer than five titles
    // the rows become cards.
    if (m_wide && columns.size() >= 5) {
        auto *table = new QWidget;
        table->setObjectName(QStringLiteral("hub-recent-table"));
        auto *grid = new QGridLayout(table);
        grid->setContentsMargins(14, 8, 14, 12);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(8);
        // The shares add up to 16, so the person gets 5/16 of the spare width and each time 2/16.
        // The titles are cells of this same grid, so one set of stretches serves both titles and
        // rows.
        const int ratio[] = {5, 2, 2, 4, 3};
        for (int i = 0; i < 5; ++i) {
            grid->addWidget(attLabel(columns.at(i), attendance_type::kRecentPanelBoldPx3,
                                     QFont::Bold, KTheme::kHint),
                            0, i);
            grid->setColumnStretch(i, ratio[i]);
        }
        // Row 0 holds the titles, and each record takes a divider row and a row of cells.
        int line = 1;
        for (const AttendanceHubRecentRow &r : rows) {
            grid->addWidget(hubDivider(), line++, 0, 1, 5);
            // One widget per title, in the titles' order: person, in, out, badges and status.
            QWidget *cells[] = {who(r), time(r.in), time(r.out), badges(r), status(r)};
            for (int i = 0; i < 5; ++i)
                grid->addWidget(cells[i], line, i, Qt::AlignVCenter);
            ++line;
        }
        box->column()->addWidget(table);
        return box;
    }
    for (const AttendanceHubRecentRow &r : rows) {
        auto *card = new QWidget;
        card->setObjectName(QStringLiteral("hub-recent-card"));
        auto *c = new QVBoxLayout(card);
        c->setContentsMargins(14, 10, 14, 10);
        c->setSpacing(6);
        auto *first = attRow({who(r), status(r)});
        static_cast<QHBoxLayout *>(first->layout())->setStretch(0, 1);
        c->addWidget(first);
        // Cards have no column titles, so the login and logout icons tell the two times apart.
        auto *times = attRow({new KIconView(KIcons::named(QStringLiteral("login"), KTheme::kSlate),
                                            14, KTheme::kSlate),
                              time(r.in),
                              new KIconView(KIcons::named(QStringLiteral("logout"), KTheme::kSlate),
                                            14, KTheme::kSlate),
                              time(r.out)},
                             6);
        // The stretch at the end keeps icons and times together at the left.
        static_cast<QHBoxLayout *>(times->layout())->addStretch();
        c->addWidget(times);
        c->addWidget(badges(r));
        box->column()->addWidget(card);
        // The panel has no inner margins or spacing, so this line is what separates one card from
        // the next.
        box->column()->addWidget(hubDivider());
    }
    return box;
}
