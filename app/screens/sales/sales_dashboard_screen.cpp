/*
 * Shows one sales period from a single server answer: `load` sends the asked period and person,
 * parses the answer into `m_page`, and `render` builds the page's content again from it. The
 * buttons, the period field and the person list change what is asked and start a reload; they
 * don't edit figures on the spot. The period field is moved from one build to the next, while the
 * rest of the old content is deleted, so pointers into it must not be kept past a render. The
 * block methods read `m_page` without a check and rely on `render` having made it. `SalesColumns`
 * arranges tiles and panels in equal cells, and `SalesBar` paints a share from 0 to 1.
 */
#include "screens/sales/sales_dashboard_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/sales/model/endpoints.h"
#include "screens/sales/model/sales_dashboard_page.h"
#include "screens/sales/sales_palette.h"
#include "screens/sales/sales_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/refresh_action.h"
#include "ui/kit/sections.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace salesdashscreen {

constexpr int kGap = 12;
// Pixel width of a text cell in the stalled table. It serves both as the columns' minimum and as
// the labels' fixed width, which keeps headings and values in line.
constexpr int kStalledCell = 140;

// `_empty`: the text centred and grey with 24 px above and below.
QWidget *emptyNote(const QString &text)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 24, 0, 24);
    KKitLabel *note =
        kKitText(text, sales_type::kEmptyNoteNormalPx, QFont::Normal, salesdash::kMuted);
    note->setAlignment(Qt::AlignCenter);
    note->setObjectName(QStringLiteral("sales-empty-note"));
    column->addWidget(note);
    return box;
}

// A box filled in one colour.
class FillBox final : public QWidget {
public:
    explicit FillBox(const QColor &fill) : m_fill(fill) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kFillBox(p, rect(), m_fill, KTheme::kRadiusSmall);
    }

private:
    QColor m_fill;
};

// The active navigation item: its label on light blue.
QWidget *activeChip(const QString &text)
{
    auto *chip = new FillBox(salesdash::kActiveNav);
    chip->setObjectName(QStringLiteral("sales-nav-active"));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM, KTheme::kSpaceS);
    row->addWidget(
        kKitText(text, sales_type::kActiveChipDemiBoldPx, QFont::DemiBold, salesdash::kPrimary));
    // With a fixed policy the size hint is the one acceptable size, so a layout does not stretch
    // the blue beyond the label and its margins.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

// Returns the frame around `content`, with 14 px of padding. The frame's layout takes the content
// over, so callers place the frame and leave the content alone.
QWidget *card(const QString &name, QWidget *content)
{
    KSection section = kCardSection(name, nullptr, QMargins(14, 14, 14, 14));
    section.column->addWidget(content);
    return section.frame;
}

} // namespace salesdashscreen

// ---- columns

SalesColumns::SalesColumns(std::function<int(int)> columns, int gap, QWidget *parent)
    : QWidget(parent), m_columns(std::move(columns)), m_gap(gap)
{
    // Height depends on width here, since a narrower widget may have more rows and taller wrapped
    // texts. Without this flag a parent layout would not ask `heightForWidth` and would go by the
    // size hint.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Takes the child over and lays the rows out anew. The event filter is what later reports changes
// inside the child, and `show` is needed because `setParent` hides a widget.
void SalesColumns::add(QWidget *child)
{
    child->setParent(this);
    child->installEventFilter(this);
    child->show();
    m_cells.append(child);
    place();
    updateGeometry();
}

// At least 1, whatever the callback returns: the count is a divisor in `cellWidth` and the step of
// the row loops, which would not advance with 0.
int SalesColumns::columns() const
{
    return std::max(1, m_columns(width()));
}

// The width left after the gaps, shared equally and not rounded. 348 px with 2 columns and a gap
// of 12 gives (348 - 12) / 2 = 168.
double SalesColumns::cellWidth() const
{
    const int n = columns();
    return (width() - m_gap * (n - 1.0)) / n;
}

namespace salescolumns {
// The height a child wants at this width. Children without height-for-width, or answering with a
// negative height, count with their size hint.
int childHeight(const QWidget *child, int width)
{
    const int h = child->hasHeightForWidth() ? child->heightForWidth(width) : -1;
    return h >= 0 ? h : child->sizeHint().height();
}
} // namespace salescolumns

// Measures the rows as `place` would set them, but moves nothing. A gap counts before each row but
// the first: five cells in 2 columns with a gap of 12 take three row heights plus 24. Without
// cells the height is 0.
int SalesColumns::heightForWidth(int width) const
{
    if (m_cells.isEmpty())
        return 0;
    // Asks the callback with the given width instead of calling `columns()`, which reads the
    // current one. A layout asks about widths the widget does not have yet.
    const int n = std::max(1, m_columns(width));
    const int cell = int((width - m_gap * (n - 1.0)) / n);
    int total = 0;
    for (int start = 0; start < m_cells.size(); start += n) {
        int line = 0;
        for (int i = start; i < std::min<int>(start + n, m_cells.size()); ++i)
            line = std::max(line, salescolumns::childHeight(m_cells.at(i), cell));
        total += line + (start > 0 ? m_gap : 0);
    }
    return total;
}

QSize SalesColumns::sizeHint() const
{
    // The hint follows the current width, so it changes as the widget is resized; 600 stands in
    // when that width is 0.
    const int w = width() > 0 ? width() : 600;
    return {w, heightForWidth(w)};
}

// Sets the children's geometry row by row for the current width. This class has no QLayout, so
// nothing else positions the cells.
void SalesColumns::place()
{
    const int n = columns();
    const double cell = cellWidth();
    int y = 0;
    for (int start = 0; start < m_cells.size(); start += n) {
        int line = 0;
        const int end = std::min<int>(start + n, m_cells.size());
        // The cell width is cut to whole pixels for measuring, as in `heightForWidth`, so both
        // reach the same row height. The width set below is rounded and therefore never smaller
        // than the measured one.
        for (int i = start; i < end; ++i)
            line = std::max(line, salescolumns::childHeight(m_cells.at(i), int(cell)));
        // A second pass, because the tallest child must be known first: the cells of a row share
        // its height, so their cards end on one line.
        for (int i = start; i < end; ++i) {
            // Each position is worked out from the unrounded cell width, so rounding errors do not
            // add up along the row. 1000 px in 3 columns with a gap of 12 gives cells of 325.33: x
            // is 0, 337 and 675, and the last cell of 325 px ends exactly at 1000.
            const int x = int(std::round((i - start) * (cell + m_gap)));
            m_cells.at(i)->setGeometry(x, y, int(std::round(cell)), line);
        }
        y += line + m_gap;
    }
}

void SalesColumns::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
    // A new width can change the number of rows. The parent layout is asked again only when the
    // height it gave differs from what this width needs, so a fitting size causes no further
    // request.
    if (heightForWidth(event->size().width()) != event->size().height())
        updateGeometry();
}

// A child receives a LayoutRequest when something inside it changed its size needs, for example a
// longer text. The cells are then measured and placed again. The event is passed on to the base
// class, so the child still handles it itself.
bool SalesColumns::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest &&
        m_cells.contains(qobject_cast<QWidget *>(watched))) {
        updateGeometry();
        place();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- bar

SalesBar::SalesBar(double fraction, const QColor &color, QWidget *parent)
    : QWidget(parent), m_fraction(std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0),
      m_color(color)
{
    // The fraction is already limited at this point: NaN and infinities became 0, since clamping
    // would let NaN through, and the rest was clamped to 0 to 1. A goal reached at 130 % (1.3)
    // therefore shows as a full bar.
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SalesBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(salesdash::kTrack);
    const QRectF track(rect());
    p.drawRoundedRect(track, 3, 3);
    // At 0 the track alone is painted. Otherwise the fill starts at the left edge: a fraction of
    // 0.45 on a 200 px track is 90 px wide.
    if (m_fraction > 0) {
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(0, 0, track.width() * m_fraction, track.height()), 3, 3);
    }
}

// ---- the screen

SalesDashboardScreen::SalesDashboardScreen(kjson::Object args, QWidget *parent)
    : KScreen(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("SalesDashboardScreen"));
    // A failed reload shows its own pane above the tiles (see `load`).
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_period = kjson::str(m_args, "period");
    const kjson::Value *user = kjson::at(m_args, "user_id");
    // "0" is the person list's entry for all. A missing or null `user_id` falls back to it, so the
    // first request always carries a person value.
    m_user = !user || user->is_null() ? QStringLiteral("0") : kjson::str(user);

    m_frame = kScreenFrame(this, QStringLiteral("sales_dashboard"));
    m_refresh =
        kRefreshBarAction(m_frame.bar, QStringLiteral("sales_dashboard"), [this] { reload(); });
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setMinimumSize(40, 40);
    m_frame.bar->setTitle(titleText());

    // Created once as a child of the screen and hidden until `filterBlock` places it. A user
    // without the filter block never sees it, yet it still holds the period that `load` sends.
    m_periodField = new QLineEdit(this);
    m_periodField->setObjectName(QStringLiteral("sales-period"));
    m_periodField->setPlaceholderText(QStringLiteral("YYYY-MM"));
    m_periodField->setMinimumHeight(40);
    m_periodField->setText(m_period);
    m_periodField->hide();
    connect(m_periodField, &QLineEdit::returnPressed, this, [this] { submitPeriod(); });

    // Runs at the start and at the end of a load. `m_error` has to be cleared before `render`,
    // which would otherwise build the error pane again.
    connect(this, &KScreen::loadingChanged, this, [this](bool loading) {
        if (loading && m_error) {
            // A new load clears the failure of the last one.
            m_error = nullptr;
            render();
        }
        // Needed at the end of a load as well: controls and busy bar must return to idle even if
        // the load ended without a render.
        applyLoading();
    });
}

SalesDashboardScreen::~SalesDashboardScreen() = default;

// The dashboard's texts arrive with the server's answer, so before the first page this gives an
// empty string.
QString SalesDashboardScreen::t(const QString &name) const
{
    return m_page ? m_page->t(name) : QString();
}

// Until a page is there the title comes from the app's own texts, since the page's texts are not
// available yet.
QString SalesDashboardScreen::titleText() const
{
    return m_page ? t(QStringLiteral("dashboard_title")) : S::t(QStringLiteral("mod_reports"));
}

// What the field holds now, submitted or not. Text typed but not confirmed is therefore also sent
// by a refresh or by choosing another person.
QString SalesDashboardScreen::periodText() const
{
    return m_periodField ? m_periodField->text() : m_period;
}

// Tiles per row for the width of the tile grid itself, not of the window. Below 768 px there are
// 2; from there the division is cut to a whole number: 768 gives 782 / 174 = 4, 1000 gives 5, and
// from 1552 on it stays at 9.
int SalesDashboardScreen::kpiColumns(int width)
{
    if (width < 768)
        return 2;
    return std::clamp((width + 14) / 174, 1, 9);
}

QColor SalesDashboardScreen::tone(const QString &name)
{
    // "accent" is the dashboard's own green, apart from "primary".
    if (name == u"accent")
        return salesdash::kAccent;
    return salesdash::kTones.of(name).fg;
}

// Reads a hex colour from the server, with or without "#", and falls back to the primary colour
// for other text. The lowest six digits count and the result is opaque: "#FF8800" and "80FF8800"
// give the same orange.
QColor SalesDashboardScreen::phaseColor(const QString &text)
{
    QString rest = text;
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        rest.remove(hash, 1);
    // Checked first so that signs, blanks and a "0x" prefix are refused. 16 digits is also the
    // most that fits in 64 bits, so a matching text does not overflow in the conversion below.
    // Static, so the pattern is compiled once.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,16}$"));
    if (!hex.match(rest).hasMatch())
        return salesdash::kPrimary;
    bool ok = false;
    const quint64 value = rest.toULongLong(&ok, 16);
    if (!ok)
        return salesdash::kPrimary;
    return QColor::fromRgb(QRgb(0xFF000000u | quint32(value & 0xFFFFFFu)));
}

// ---- loading

QCoro::Task<void> SalesDashboardScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["period"] = kjson::jstr(periodText());
    query["user_id"] = kjson::jstr(m_user);
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::sales::endpoints::kSalesDashboardPage.url(), std::move(query));
    // The attempt turns a failed request into a value, so that the ticket can be tested before the
    // failure is handled.
    KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(pending));
    // Must stay the first thing after the wait: once the ticket no longer holds, neither the
    // answer nor the failure may touch the screen's members.
    if (!ticket)
        co_return;
    if (!outcome) {
        // Nothing shown yet: the screen's failed-load pane. A page shown: the pane above its
        // tiles, the page and the asked period kept.
        if (!m_page)
            outcome.rethrow();
        // Reached only with a page on show, as the rethrow above leaves the task. `m_error` must
        // be set before `render`, which builds the pane from it.
        m_error = outcome.failure();
        render();
        co_return;
    }
    const kjson::Object answer = outcome.take();
    m_page = SalesDashboardPage::fromJson(answer);
    m_error = nullptr;
    // The period and person in the answer replace the asked ones. The field, the person list and
    // the next request thus continue from what the server reports, even where that differs from
    // what was typed.
    m_period = m_page->period;
    if (m_periodField)
        m_periodField->setText(m_period);
    m_user = m_page->userId;
    render();
}

// ---- actions

void SalesDashboardScreen::previous()
{
    // Ignored during a load and before the first page, as the neighbouring period comes from the
    // page.
    if (loadCycle().isLoading() || !m_page)
        return;
    // The target is written into the field because `load` takes the period from there. If that
    // load fails, the page and its `prev` stay, so pressing again asks for the same period rather
    // than going one further back.
    m_periodField->setText(m_page->prev);
    reload();
}

void SalesDashboardScreen::next()
{
    if (loadCycle().isLoading() || !m_page)
        return;
    // As in `previous`, the field carries the target to `load`, here with the page's following
    // period.
    m_periodField->setText(m_page->next);
    reload();
}

void SalesDashboardScreen::submitPeriod()
{
    reload();
}

void SalesDashboardScreen::chooseUser(const QString &id)
{
    if (loadCycle().isLoading())
        return;
    // A null id, which the list's handler passes for a negative index, means all. An empty but
    // non-null id is kept as it is. The choice is stored before the reload, which sends it, and it
    // stays selected if that reload fails.
    m_user = id.isNull() ? QStringLiteral("0") : id;
    reload();
}

void SalesDashboardScreen::openLink(const SalesDashboardLink &link)
{
    KOpenParams params;
    params.id = link.id;
    params.args = link.args;
    params.webUrl = link.url;
    // Opening a page is an asynchronous task, and the click handler calling this cannot wait for
    // it, so it runs detached under this description.
    kDetach(KNav::instance().open(link.route, std::move(params)),
            QStringLiteral("opening a sales dashboard link"));
}

// ---- frame

bool SalesDashboardScreen::windowIsWide() const
{
    // Measured on the window rather than on the screen, which is why the resize events are watched
    // on the window too.
    const QWidget *w = window();
    return (w ? w->width() : width()) >= kWideFrom;
}

void SalesDashboardScreen::showEvent(QShowEvent *event)
{
    KScreen::showEvent(event);
    // The screen can be shown in another window than before. The resize filter moves along, so
    // that the former window's resizes no longer reach this screen.
    if (window() != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        if (m_window && m_window != this)
            m_window->installEventFilter(this);
        // The page may have been built for a window of another width. It is built again only if
        // the wide or narrow choice turns out differently.
        if (m_page && windowIsWide() != m_wideWindow)
            render();
    }
}

bool SalesDashboardScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Rebuilds when the window's width crosses `kWideFrom`, not at each step of a resize. `render`
    // stores the new state in `m_wideWindow`, which makes this test false again.
    if (watched == m_window && event->type() == QEvent::Resize && m_page &&
        windowIsWide() != m_wideWindow)
        render();
    return KScreen::eventFilter(watched, event);
}

// Brings the refresh action, the busy bar and the registered controls in line with the load state.
// It can run before the first page, when there is no busy bar, and after controls were deleted
// with their content, hence the null checks.
void SalesDashboardScreen::applyLoading()
{
    const bool loading = loadCycle().isLoading();
    m_refresh->setEnabled(!loading);
    if (m_busyBar)
        m_busyBar->setVisible(loading);
    for (const QPointer<QWidget> &control : std::as_const(m_idleControls))
        if (control)
            control->setEnabled(!loading);
}

QWidget *SalesDashboardScreen::linkButton(const QString &text, const SalesDashboardLink &target,
                                          const QString &name)
{
    // The arrow marks targets for which `web()` holds.
    auto *button = new QPushButton(target.web() ? text + QStringLiteral(" ↗") : text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!name.isEmpty())
        button->setObjectName(name);
    button->setProperty("kind", QStringLiteral("text"));
    QPointer<SalesDashboardScreen> self(this);
    // The link is captured as a copy. Callers pass references into `m_page`, which a new answer
    // replaces while the old buttons still exist.
    connect(button, &QPushButton::clicked, this, [self, target] {
        if (self)
            self->openLink(target);
    });
    return button;
}

void SalesDashboardScreen::render()
{
    m_frame.bar->setTitle(titleText());
    if (!m_page) {
        m_frame.body->setCurrentWidget(m_frame.loading);
        return;
    }
    // Must be set before the blocks are built: `stalledBlock` chooses between table and cards by
    // it, and later resizes are compared with it.
    m_wideWindow = windowIsWide();
    // The period field outlives a rebuild: what is typed and its focus stay.
    const bool focused = m_periodField && m_periodField->hasFocus();
    // Taken out of the old content before that is deleted, since a widget's children are deleted
    // with it. The focus is read beforehand because hiding the field loses it.
    if (m_periodField) {
        m_periodField->hide();
        m_periodField->setParent(this);
    }
    // Drops the controls of the old content, so the `applyLoading` at the end deals with those of
    // this build.
    m_idleControls.clear();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("sales_dashboard-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 32);
    column->setSpacing(salesdashscreen::kGap);
    column->addWidget(headerBlock());
    column->addWidget(navBlock());
    const bool manager = m_page->manager;
    // Without this block the period field simply stays hidden under the screen.
    if (manager)
        column->addWidget(filterBlock());
    m_busyBar = KLoading::bar(nullptr, 2);
    m_busyBar->setObjectName(QStringLiteral("sales_dashboard-busy"));
    column->addWidget(m_busyBar);
    if (m_error) {
        auto *pane = new KErrorPane(m_error, [this] { reload(); });
        pane->setObjectName(QStringLiteral("sales-dashboard-error"));
        column->addWidget(pane);
    }
    column->addWidget(kpiBlock());
    column->addWidget(panelRow());
    if (!m_page->alerts.isEmpty())
        column->addWidget(alertsBlock());
    if (!m_page->stalled.isEmpty())
        column->addWidget(stalledBlock());
    if (m_page->empty)
        column->addWidget(emptyBlock());
    column->addStretch(1);

    // `setWidget` would delete the previous content at once. This render may have been started by
    // a button inside it, such as the error pane's retry, so the content is taken out first and
    // deleted later from the event loop.
    QPointer<QWidget> old = m_frame.scroll->takeWidget();
    m_frame.scroll->setWidget(content);
    m_content = content;
    if (old) {
        old->hide();
        old->deleteLater();
    }
    m_frame.body->setCurrentWidget(m_frame.scroll);
    // Only now is the field part of the content on show, so the focus can return to it.
    if (focused && m_periodField)
        m_periodField->setFocus();
    // The controls just built do not know about a running load; this applies its state to them and
    // to the new busy bar.
    applyLoading();
}

QWidget *SalesDashboardScreen::headerBlock()
{
    auto *chips = new QWidget;
    auto *flow = new KFlowLayout(chips, KTheme::kSpaceS, KTheme::kSpaceS);
    const double achievement = m_page->achievement;
    // An achievement of 0 gets no chip. From 100 % on the chip has the accent colour, below that
    // the danger colour, so 99.5 still counts as missed.
    if (achievement > 0) {
        auto *chip = kMetaChip(KMetaChipData{
            m_page->achievementText + QStringLiteral("% ") + t(QStringLiteral("meta_achievement")),
            KIcons::named(QStringLiteral("flag")),
            achievement >= 100 ? salesdash::kAccent : salesdash::kDanger});
        chip->setObjectName(QStringLiteral("sales-achievement"));
        flow->addWidget(chip);
    }
    if (m_page->alertCount > 0) {
        auto *chip = kMetaChip(KMetaChipData{
            m_page->alertCountText + QLatin1Char(' ') + t(QStringLiteral("alerts_active")),
            KIcons::named(QStringLiteral("notifications")), salesdash::kDanger});
        chip->setObjectName(QStringLiteral("sales-alert-chip"));
        flow->addWidget(chip);
    }
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("dashboard"), KRole::kOnAccent);
    params.title = t(QStringLiteral("dashboard_title"));
    params.subtitle =
        t(QStringLiteral("module_name")) + QStringLiteral(" · ") + m_page->periodLabel;
    params.accent = salesdash::kPrimary;
    params.softIcon = false;
    params.bottom = chips;
    auto *hero = new KPageHero(std::move(params));
    hero->setObjectName(QStringLiteral("sales-dashboard-hero"));
    return hero;
}

QWidget *SalesDashboardScreen::navBlock()
{
    auto *row = new QWidget;
    auto *flow = new KFlowLayout(row, KTheme::kSpaceS, KTheme::kSpaceS);
    // Counts active entries too, so an object name gives the entry's place in the whole list: with
    // the first entry active, the first button is "sales-nav-1".
    int index = 0;
    for (const SalesDashboardNav &item : m_page->nav) {
        if (item.active)
            flow->addWidget(salesdashscreen::activeChip(item.label));
        else
            flow->addWidget(
                linkButton(item.label, item.link, QStringLiteral("sales-nav-%1").arg(index)));
        ++index;
    }
    return salesdashscreen::card(QStringLiteral("sales-dashboard-nav"), row);
}

QWidget *SalesDashboardScreen::filterBlock()
{
    auto *prev = whileIdle(new QToolButton);
    prev->setObjectName(QStringLiteral("sales-prev"));
    prev->setIcon(KIcons::named(QStringLiteral("chevron_left")));
    prev->setIconSize(QSize(22, 22));
    prev->setMinimumSize(40, 40);
    prev->setAutoRaise(true);
    // Qt shows a tool tip that looks like markup as rich text, so the text is escaped. The
    // accessible name is plain text and is not.
    prev->setToolTip(S::t(QStringLiteral("common_previous")).toHtmlEscaped());
    prev->setAccessibleName(S::t(QStringLiteral("common_previous")));
    connect(prev, &QToolButton::clicked, this, [this] { previous(); });
    auto *next = whileIdle(new QToolButton);
    next->setObjectName(QStringLiteral("sales-next"));
    next->setIcon(KIcons::named(QStringLiteral("chevron_right")));
    next->setIconSize(QSize(22, 22));
    next->setMinimumSize(40, 40);
    next->setAutoRaise(true);
    next->setToolTip(S::t(QStringLiteral("common_next")).toHtmlEscaped());
    next->setAccessibleName(S::t(QStringLiteral("common_next")));
    // `this->` is required, because the local button `next` hides the method of that name.
    connect(next, &QToolButton::clicked, this, [this] { this->next(); });

    auto *period = new QWidget;
    auto *periodColumn = new QVBoxLayout(period);
    periodColumn->setContentsMargins(0, 0, 0, 0);
    periodColumn->setSpacing(KTheme::kSpaceXs);
    periodColumn->addWidget(kKitText(t(QStringLiteral("period_label")),
                                     sales_type::kFilterBlockDemiBoldPx, QFont::DemiBold,
                                     salesdash::kMuted));
    auto *periodRow = new QHBoxLayout;
    periodRow->setSpacing(KTheme::kSpaceXs);
    periodRow->addWidget(prev);
    m_periodField->setAccessibleName(t(QStringLiteral("period_label")));
    periodRow->addWidget(m_periodField, 1);
    // `render` hid the field explicitly, and a widget hidden that way does not appear along with
    // its parent.
    m_periodField->show();
    periodRow->addWidget(next);
    periodColumn->addLayout(periodRow);

    auto *people = new QWidget;
    auto *peopleColumn = new QVBoxLayout(people);
    peopleColumn->setContentsMargins(0, 0, 0, 0);
    peopleColumn->setSpacing(KTheme::kSpaceXs);
    peopleColumn->addWidget(kKitText(t(QStringLiteral("responsible")),
                                     sales_type::kFilterBlockDemiBoldPx, QFont::DemiBold,
                                     salesdash::kMuted));
    auto *combo = whileIdle(new QComboBox);
    combo->setObjectName(QStringLiteral("sales-user-") + m_user);
    combo->setMinimumHeight(40);
    // The width hint follows the minimum length of 6 characters instead of the longest name, so
    // one long name does not widen the list.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(6);
    combo->setAccessibleName(t(QStringLiteral("responsible")));
    // The same "0" that the constructor and `chooseUser` use for no particular person.
    combo->addItem(t(QStringLiteral("all")), QStringLiteral("0"));
    for (const SalesDashboardUser &user : m_page->users)
        combo->addItem(user.name, user.id);
    int shown = combo->findData(m_user);
    // An id the choices do not hold shows as itself (the empty selection as all).
    if (shown < 0 && !m_user.isEmpty()) {
        combo->addItem(m_user, m_user);
        shown = combo->count() - 1;
    }
    // An empty selection that matches no entry leaves `shown` at -1, which becomes index 0, the
    // entry for all.
    combo->setCurrentIndex(std::max(0, shown));
    QPointer<SalesDashboardScreen> self(this);
    // `activated` comes from the user's choice and not from `setCurrentIndex`, so building the
    // list starts no load. It also fires when the shown entry is picked again, which then reloads.
    connect(combo, &QComboBox::activated, this, [self, combo](int index) {
        if (self)
            self->chooseUser(index >= 0 ? combo->itemData(index).toString() : QString());
    });
    peopleColumn->addWidget(combo);

    auto *filter = whileIdle(new QPushButton(t(QStringLiteral("filter"))));
    filter->setObjectName(QStringLiteral("sales-filter"));
    filter->setProperty("kind", QStringLiteral("outlined"));
    filter->setMinimumHeight(40);
    connect(filter, &QPushButton::clicked, this, [this] { reload(); });

    // Fixed widths from 500 px of room, else each the full width.
    auto *bar = new QWidget;
    auto *flow = new KFlowLayout(bar, 8, 10);
    flow->addWidget(period);
    flow->addWidget(people);
    flow->addWidget(filter);
    // Watches the bar's resizes and sets the widths of the two filter groups. At 700 px they get
    // 260 and 250; at 480 px both get 480 and so take a line each. It belongs to the bar and is
    // deleted with it, and it returns false so that the bar still handles the event.
    class Sizer final : public QObject {
    public:
        Sizer(QWidget *bar, QWidget *period, QWidget *people)
            : QObject(bar), m_period(period), m_people(people)
        {
            bar->installEventFilter(this);
        }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Resize) {
                const int w = static_cast<QWidget *>(watched)->width();
                m_period->setFixedWidth(w >= 500 ? 260 : w);
                m_people->setFixedWidth(w >= 500 ? 250 : w);
            }
            return false;
        }

    private:
        QWidget *m_period;
        QWidget *m_people;
    };
    new Sizer(bar, period, people);
    // Starting widths, in force until the bar's first resize event.
    period->setFixedWidth(260);
    people->setFixedWidth(250);
    return salesdashscreen::card(QStringLiteral("sales-dashboard-filters"), bar);
}

QWidget *SalesDashboardScreen::kpiBlock()
{
    auto *tiles = new SalesColumns([](int w) { return kpiColumns(w); }, 12);
    tiles->setObjectName(QStringLiteral("sales-dashboard-kpis"));
    const bool hasGoal = m_page->hasGoal;
    for (const SalesDashboardKpi &kpi : m_page->kpis) {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(KTheme::kSpaceXs);
        column->addWidget(
            kKitText(kpi.value, sales_type::kKpiBlockBoldPx, QFont::Bold, tone(kpi.tone)));
        column->addWidget(
            kKitText(kpi.label, sales_type::kKpiBlockNormalPx, QFont::Normal, salesdash::kMuted));
        // The goal is shown in the tile with the key `actual_revenue` alone, and only if the page
        // has a goal.
        if (hasGoal && kpi.key == u"actual_revenue") {
            // The achievement is a percentage, so 45 becomes 0.45. Values above 100 are cut to a
            // full bar by `SalesBar`.
            auto *bar = new SalesBar(m_page->achievement / 100.0, salesdash::kPrimary);
            bar->setObjectName(QStringLiteral("sales-goal-bar"));
            column->addWidget(bar);
            column->addWidget(
                kKitText(t(QStringLiteral("goal_target")) + QStringLiteral(": ") + m_page->goal,
                         sales_type::kKpiBlockNormalPx2, QFont::Normal, salesdash::kMuted));
        }
        const QString &hint = kpi.hint;
        if (!hint.isEmpty())
            column->addWidget(
                kKitText(hint, sales_type::kKpiBlockNormalPx2, QFont::Normal, salesdash::kMuted));
        // `SalesColumns` makes the tiles of a row equally tall; the stretch takes up the spare
        // height at the bottom, so the texts stay at the top.
        column->addStretch(1);
        QWidget *tile = salesdashscreen::card(QStringLiteral("sales-kpi-") + kpi.key, content);
        tiles->add(tile);
    }
    return tiles;
}

QWidget *SalesDashboardScreen::panel(const QString &title, QWidget *content, const QString &name)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    column->addWidget(kKitText(title, sales_type::kPanelBoldPx, QFont::Bold, salesdash::kInk));
    column->addWidget(content);
    // Takes up the spare height when a neighbouring panel in the row is taller.
    column->addStretch(1);
    return salesdashscreen::card(name, box);
}

QWidget *SalesDashboardScreen::panelRow()
{
    // The count depends on the width alone. From 900 px on the cells are a third wide even when
    // the ranking is left out, and the third place then stays empty.
    auto *row = new SalesColumns([](int w) { return w >= 900 ? 3 : 1; }, 12);
    row->setObjectName(QStringLiteral("sales-dashboard-panels"));
    row->add(
        panel(t(QStringLiteral("funnel_title")), funnelContent(), QStringLiteral("sales-funnel")));
    row->add(
        panel(t(QStringLiteral("phases_title")), phasesContent(), QStringLiteral("sales-phases")));
    if (m_page->manager && !m_page->ranking.isEmpty())
        row->add(panel(t(QStringLiteral("ranking_title")), rankingContent(),
                       QStringLiteral("sales-ranking")));
    return row;
}

QWidget *SalesDashboardScreen::funnelContent()
{
    const QList<SalesDashboardStep> &steps = m_page->funnel;
    // Emptiness is judged by the amounts, not by the length of the list: steps that all stand at 0
    // show the note for a period without data.
    bool any = false;
    for (const SalesDashboardStep &step : steps)
        any = any || step.amount > 0;
    if (!any)
        return salesdashscreen::emptyNote(t(QStringLiteral("no_data_period")));
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    for (const SalesDashboardStep &step : steps) {
        auto *stepBox = new salesdashscreen::FillBox(salesdash::kFunnelBox);
        stepBox->setObjectName(QStringLiteral("sales-funnel-step"));
        auto *row = new QHBoxLayout(stepBox);
        row->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM, KTheme::kSpaceS);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(
            kKitText(step.label, sales_type::kFunnelContentBoldPx, QFont::Bold, salesdash::kInk));
        const QString &rate = step.rate;
        if (!rate.isEmpty())
            texts->addWidget(
                kKitText(t(QStringLiteral("conversion_rate")) + QStringLiteral(": ") + rate,
                         sales_type::kFunnelContentNormalPx, QFont::Normal, salesdash::kMuted));
        row->addLayout(texts, 1);
        auto *value = new KKitLabel(step.value, sales_type::kFunnelContentBoldPx2, QFont::Bold,
                                    salesdash::kFunnelValue);
        row->addWidget(value);
        column->addWidget(stepBox);
    }
    return box;
}

QWidget *SalesDashboardScreen::phasesContent()
{
    const QList<SalesDashboardStep> &phases = m_page->phases;
    if (phases.isEmpty())
        return salesdashscreen::emptyNote(t(QStringLiteral("no_open_opps")));
    // Starts at 1 so that phases all at 0 do not lead to a division by 0. The largest amount fills
    // its bar: 40, 10 and 0 give 1, 0.25 and 0. If the largest is below 1, such as 0.5, its bar is
    // half full.
    double scale = 1;
    for (const SalesDashboardStep &phase : phases)
        scale = std::max(scale, phase.amount);
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    for (const SalesDashboardStep &phase : phases) {
        auto *row = new QHBoxLayout;
        row->addWidget(kKitText(phase.label, sales_type::kPhasesContentNormalPx, QFont::Normal,
                                salesdash::kInk),
                       1);
        row->addWidget(new KKitLabel(phase.value, sales_type::kPhasesContentBoldPx, QFont::Bold,
                                     salesdash::kInk));
        column->addLayout(row);
        auto *bar = new SalesBar(phase.amount / scale, phaseColor(phase.color));
        bar->setObjectName(QStringLiteral("sales-phase-bar"));
        column->addWidget(bar);
        column->addSpacing(KTheme::kSpaceXs);
    }
    return box;
}

QWidget *SalesDashboardScreen::rankingContent()
{
    auto *box = new QWidget;
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(KTheme::kSpaceS);
    grid->setVerticalSpacing(KTheme::kSpaceXs);
    // The rank column keeps to its content, with at least 26 px; the remaining width goes to name
    // and orders at 2 to 1.
    grid->setColumnMinimumWidth(0, 26);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    const QStringList heads{QStringLiteral("#"), t(QStringLiteral("responsible")),
                            t(QStringLiteral("kpi_orders"))};
    for (int c = 0; c < heads.size(); ++c)
        grid->addWidget(kKitText(heads.at(c), sales_type::kRankingContentBoldPx, QFont::Bold,
                                 salesdash::kMuted),
                        0, c);
    // Row 0 holds the headings.
    int r = 1;
    for (const SalesDashboardRank &item : m_page->ranking) {
        grid->addWidget(kKitText(item.rank, sales_type::kRankingContentNormalPx, QFont::Normal,
                                 salesdash::kInk),
                        r, 0);
        grid->addWidget(kKitText(item.name, sales_type::kRankingContentNormalPx, QFont::Normal,
                                 salesdash::kInk),
                        r, 1);
        grid->addWidget(
            kKitText(item.value, sales_type::kRankingContentBoldPx2, QFont::Bold, salesdash::kInk),
            r, 2);
        ++r;
    }
    return box;
}

QWidget *SalesDashboardScreen::alertsBlock()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    int index = 0;
    for (const SalesDashboardAlert &alert : m_page->alerts) {
        auto *content = new QWidget;
        auto *texts = new QVBoxLayout(content);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(2);
        texts->addWidget(
            kKitText(alert.title, sales_type::kAlertsBlockBoldPx, QFont::Bold, salesdash::kInk));
        texts->addWidget(kKitText(alert.message, sales_type::kAlertsBlockNormalPx, QFont::Normal,
                                  salesdash::kMuted));
        texts->addWidget(linkButton(t(QStringLiteral("view")), alert.link,
                                    QStringLiteral("sales-alert-%1").arg(index++)));
        auto *card = new KAccentCard(content, tone(alert.level), QMargins(12, 10, 12, 10));
        card->setObjectName(QStringLiteral("sales-alert"));
        column->addWidget(card);
    }
    // Decided by the server's count, which need not equal the number of alerts listed above.
    if (m_page->alertCount > 6) {
        QString text = t(QStringLiteral("view_all_alerts"));
        // The server's text marks the number with "%d", which `QString::arg` does not replace.
        // "All %d alerts" with a count of 12 becomes "All 12 alerts".
        text.replace(QStringLiteral("%d"), m_page->alertCountText);
        column->addWidget(linkButton(text, m_page->allAlerts, QStringLiteral("sales-all-alerts")));
    }
    return panel(t(QStringLiteral("alerts_active")) + QStringLiteral(" · ") +
                     m_page->alertCountText,
                 box, QStringLiteral("sales-alerts"));
}

QWidget *SalesDashboardScreen::stalledBlock()
{
    const QList<SalesDashboardStalled> &items = m_page->stalled;
    QWidget *content = nullptr;
    // Uses the state stored by `render` rather than measuring again, so the layout built matches
    // the one that later resizes are compared with.
    if (m_wideWindow) {
        auto *table = new QWidget;
        table->setObjectName(QStringLiteral("sales-stalled-table"));
        auto *grid = new QGridLayout(table);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(KTheme::kSpaceS);
        grid->setVerticalSpacing(0);
        const QStringList heads{t(QStringLiteral("company")),
                                t(QStringLiteral("opportunity")),
                                t(QStringLiteral("phase")),
                                t(QStringLiteral("value")),
                                t(QStringLiteral("stalled_days")),
                                t(QStringLiteral("next_action")),
                                QString()};
        for (int c = 0; c < heads.size(); ++c) {
            grid->setColumnMinimumWidth(c, salesdashscreen::kStalledCell);
            grid->addWidget(kKitText(heads.at(c), sales_type::kStalledBlockBoldPx, QFont::Bold,
                                     salesdash::kMuted),
                            0, c);
        }
        int r = 1;
        for (const SalesDashboardStalled &item : items) {
            grid->setRowMinimumHeight(r, 60);
            int c = 0;
            // The order must match the headings above, since the column is simply counted up.
            for (const QString &text :
                 {item.company, item.title, item.status, item.value, item.days, item.nextAction}) {
                KKitLabel *cell = kKitText(text, sales_type::kStalledBlockCellNormalPx,
                                           QFont::Normal, salesdash::kInk);
                cell->setFixedWidth(salesdashscreen::kStalledCell);
                grid->addWidget(cell, r, c++);
            }
            // After the six texts `c` is 6, the column with the empty heading. `r - 1` lets the
            // names start at 0 as they do for the cards, so an item's button has the same name in
            // both layouts.
            grid->addWidget(linkButton(t(QStringLiteral("open")), item.link,
                                       QStringLiteral("sales-stalled-%1").arg(r - 1)),
                            r, c);
            ++r;
        }
        // Seven columns of at least 140 px need 980 px plus the gaps, so the table scrolls
        // sideways where the panel is narrower. Vertical scrolling is left to the page, and the
        // scroll area adjusts its size hint to the table.
        auto *scroller = new QScrollArea;
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        scroller->setWidget(table);
        content = scroller;
    } else {
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(KTheme::kSpaceS);
        int index = 0;
        for (const SalesDashboardStalled &item : items) {
            auto *inner = new QWidget;
            auto *texts = new QVBoxLayout(inner);
            texts->setContentsMargins(0, 0, 0, 0);
            texts->setSpacing(2);
            texts->addWidget(kKitText(item.company, sales_type::kStalledBlockBoldPx2, QFont::Bold,
                                      salesdash::kInk));
            texts->addWidget(kKitText(item.title, sales_type::kStalledBlockNormalPx, QFont::Normal,
                                      salesdash::kInk));
            texts->addWidget(kKitText(item.status + QStringLiteral(" · ") + item.value,
                                      sales_type::kStalledBlockNormalPx2, QFont::Normal,
                                      salesdash::kMuted));
            texts->addWidget(kKitText(item.days + QLatin1Char(' ') + t(QStringLiteral("days")) +
                                          QStringLiteral(" · ") + item.nextAction,
                                      sales_type::kStalledBlockNormalPx2, QFont::Normal,
                                      salesdash::kMuted));
            texts->addWidget(linkButton(t(QStringLiteral("open")), item.link,
                                        QStringLiteral("sales-stalled-%1").arg(index++)));
            // Decided by the numeric `stalledDays`, not the display text `days`: 13 gives the
            // warning colour, 14 the danger colour.
            const QColor stripe = item.stalledDays >= 14 ? salesdash::kDanger : salesdash::kWarning;
            auto *card = new KAccentCard(inner, stripe, QMargins(12, 10, 12, 10));
            card->setObjectName(QStringLiteral("sales-stalled-card"));
            column->addWidget(card);
        }
        content = box;
    }
    return panel(t(QStringLiteral("stalled_title")), content, QStringLiteral("sales-stalled"));
}

// Shown below the tiles and panels when the page is marked empty, not in their place.
QWidget *SalesDashboardScreen::emptyBlock()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("sales-dashboard-empty"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(salesdashscreen::emptyNote(t(QStringLiteral("dashboard_empty"))));
    auto *row = new QWidget;
    auto *flow = new KFlowLayout(row, 8, 8);
    const QList<SalesDashboardNav> &nav = m_page->nav;
    // Skips the first navigation entry and offers at most the two after it: five entries give
    // links 1 and 2, a single one gives none.
    for (int i = 1; i < std::min<int>(3, nav.size()); ++i)
        flow->addWidget(linkButton(nav.at(i).label, nav.at(i).link,
                                   QStringLiteral("sales-empty-link-%1").arg(i)));
    column->addWidget(row);
    return box;
}
