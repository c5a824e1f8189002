/*
 * Shows a page of request shortcuts that the server describes: a head card, then sections of cards
 * laid out in a grid that follows the width. The constructor prepares the frame and renders the
 * loading state; load() later replaces m_page, and render() builds a whole new content widget from
 * it through head(), section() and card(). A press on a card or on the head's button goes to
 * open(), which picks the way to navigate from the destination's route. The static columnsFor()
 * and cardWidth() hold the grid arithmetic, which HubGrid uses both to size its cards and to
 * predict its height. m_margin remembers the outer margin in use, so that a resize touches the
 * layout only when the margin changes.
 */
#include "screens/requests/request_hub_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/requests/attendance_request_form.h"
#include "screens/requests/model/endpoints.h"
#include "screens/requests/request_history_screen.h"
#include "screens/requests/requests.h"
#include "screens/requests/requests_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace KRP = KRequestPalette;

namespace {

// The space between cards, across and down. The flow layout, the column arithmetic and the height
// sum all use it, so they agree only as long as they share this one value.
constexpr int kGap = 10;
constexpr int kCardMinHeight = 68;

struct CardTone {
    QColor ground;
    QColor icon;
};

CardTone cardTone(const QString &tone)
{
    // A word the tone map does not know is blue, as the accent.
    const KToneColors &colours =
        KRP::kHubCardTones.of(kToneKindIfKnown(tone).value_or(KToneKind::Accent));
    return {colours.bg, colours.fg};
}

QWidget *iconTile(const QIcon &icon, int side, const QColor &ground, const QColor &ink)
{
    // The icon takes half the tile's side: 22 px in the head's tile of 44, 20 px in a card's tile
    // of 40.
    auto *tile = new KRequestSurface({ground, {}, {}, 0, 10});
    tile->setFixedSize(side, side);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new KIconView(icon, side / 2, ink), 0, Qt::AlignCenter);
    return tile;
}

/// The cards of one section in a grid whose column count follows its width.
class HubGrid final : public QWidget {
public:
    explicit HubGrid(QWidget *parent = nullptr)
        : QWidget(parent), m_flow(new KFlowLayout(this, kGap, kGap))
    {
        m_flow->setContentsMargins(0, 0, 0, 0);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    void addCard(QWidget *card)
    {
        // The list repeats the layout's order, because heightForWidth() cuts it into rows by
        // index. A card gets its fixed width at the next resize, not here.
        m_cards.append(card);
        m_flow->addWidget(card);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Adds up the rows as the flow layout will place them: each row is as tall as its tallest
    // card, with a gap before every row but the first. Five cards in two columns start rows at 0,
    // 2 and 4, so two gaps are added. An empty grid takes no height.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        if (m_cards.isEmpty())
            return 0;
        const int columns = RequestHubScreen::columnsFor(width);
        // Rounded down exactly as in resizeEvent(); a different width here would wrap the texts
        // differently and give a wrong height.
        const int cardWidth = int(std::floor(RequestHubScreen::cardWidth(width)));
        int height = 0;
        // columnsFor() returns at least 1, so the step always moves on; qMin() ends a last row
        // that is not full.
        for (qsizetype start = 0; start < m_cards.size(); start += columns) {
            int rowHeight = 0;
            for (qsizetype i = start; i < qMin(start + columns, m_cards.size()); ++i)
                rowHeight = qMax(rowHeight, qMax(m_cards.at(i)->minimumHeight(),
                                                 m_cards.at(i)->heightForWidth(cardWidth)));
            height += (start > 0 ? kGap : 0) + rowHeight;
        }
        return height;
    }
    // At a width of 250 there is one column, so the hint is the height of all the cards stacked.
    [[nodiscard]] QSize sizeHint() const override { return {250, heightForWidth(250)}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Rounding down keeps a row from overflowing. A width of 1000 gives 4 columns of 242.5; at
        // 242 they take 998 with the gaps, while 243 would need 1002 and push the fourth card to
        // the next row.
        const int cardWidth = int(std::floor(RequestHubScreen::cardWidth(width())));
        for (QWidget *card : std::as_const(m_cards))
            card->setFixedWidth(cardWidth);
        // The cards' widths have just changed, so the flow layout must drop what it measured
        // before, and the parent must ask again because the height depends on the width.
        m_flow->invalidate();
        updateGeometry();
    }

private:
    KFlowLayout *m_flow;
    QList<QWidget *> m_cards;
};

} // namespace

RequestHubScreen::RequestHubScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("RequestHubScreen"));
    // A failed reload leaves the page as it was and says nothing.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    // Without the automatic fill the widget would not paint the palette's Window colour set below.
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, KRP::kHubPage);
    setPalette(ground);

    KScreenFrameOptions frame;
    frame.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("rh"), frame);
    m_frame.loading->setObjectName(QStringLiteral("rh-loading"));
    // The application style sheet paints scroll viewports; the page keeps its grey.
    m_frame.scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget#rh-content{background:%1;}")
            .arg(KRP::kHubPage.name()));
    // With no page loaded yet this shows the loading state. It has to come after the frame is
    // made, since render() works on its bar and content.
    render();
}

QString RequestHubScreen::title() const
{
    return m_page ? m_page->title : S::t(QStringLiteral("loading"));
}

// Counts how many cards of at least 240 px fit with their gaps: n columns need 250 * n - 10. So
// 489 gives one column and 490 gives two. The lower bound covers a width of zero; from 2990 on the
// count stays at 12 and the cards just grow wider.
int RequestHubScreen::columnsFor(int width)
{
    return std::clamp((width + kGap) / 250, 1, 12);
}

// What remains after the gaps, shared equally: 490 gives (490 - 10) / 2 = 240. The result is
// fractional, and callers round it down before using it as a widget width.
double RequestHubScreen::cardWidth(int width)
{
    const int columns = columnsFor(width);
    return double(width - kGap * (columns - 1)) / columns;
}

// Goes by the width of the whole window, not of this screen, so a screen in a narrow pane of a
// wide window still gets the wide margin.
int RequestHubScreen::margin() const
{
    const QWidget *top = window();
    return (top ? top->width() : width()) >= KTheme::kBreakpointMedium ? 20 : 12;
}

QCoro::Task<void> RequestHubScreen::load(KLoadTicket ticket)
{
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::requests::endpoints::kRequestHubPage.url());
    kjson::Object answer = co_await std::move(request);
    // The ticket may have lapsed during the wait. Such an answer is dropped before it can replace
    // m_page.
    if (!ticket)
        co_return;
    m_page = RequestHubPage::fromJson(answer);
    render();
}

// Takes the destination by value, so the coroutine keeps its own copy while it is suspended,
// whatever happens to the page it came from. Two routes are handled here; any other, "web"
// included, goes to the navigator by name with the destination's web address.
QCoro::Task<void> RequestHubScreen::open(RequestHubDestination go)
{
    const QString route = go.route;
    if (route == u"new_request") {
        QCoro::Task<bool> opening = openNewAttendanceRequest(std::move(go.go));
        co_await std::move(opening);
        co_return;
    }
    if (route == u"history") {
        QCoro::Task<QVariant> pushed = KNav::instance().push(new RequestHistoryScreen);
        co_await std::move(pushed);
        co_return;
    }
    KOpenParams params;
    params.webUrl = go.webUrl;
    QCoro::Task<QVariant> opened = KNav::instance().open(route, std::move(params));
    co_await std::move(opened);
}

void RequestHubScreen::render()
{
    m_frame.bar->setTitle(title());
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    // Stored so that resizeEvent() can compare against the margin this content was built with.
    m_margin = margin();
    auto *content = new QWidget;
    // The frame's style sheet selects the content by this name; under another name the content
    // would miss the hub's background rule.
    content->setObjectName(QStringLiteral("rh-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(m_margin, m_margin, m_margin, m_margin);
    column->setSpacing(18);
    column->addWidget(head());
    for (const RequestHubSection &entry : m_page->sections)
        column->addWidget(section(entry));
    // Takes up spare height, so that the sections stay at the top of a tall window.
    column->addStretch(1);
    m_frame.showContent(content);
}

void RequestHubScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // The margin changes only when the window crosses the breakpoint, between 12 and 20, so most
    // resizes stop here. Adjusting the layout in place spares rebuilding the cards.
    if (QWidget *content = m_frame.scroll->widget(); content && margin() != m_margin) {
        m_margin = margin();
        content->layout()->setContentsMargins(m_margin, m_margin, m_margin, m_margin);
    }
}

// Reads m_page without a check; render() calls it only once a page is there.
QWidget *RequestHubScreen::head()
{
    const RequestHubPage &page = *m_page;
    auto *card =
        new KRequestSurface({KRP::kHubHeadFrom, KRP::kHubHeadTo, KRP::kHubHeadLine, 1, 16});
    card->setObjectName(QStringLiteral("rh-head"));
    auto *flow = new KFlowLayout(card, KTheme::kSpaceM, KTheme::kSpaceM);
    flow->setContentsMargins(16, 16, 16, 16);
    auto *titleBlock = new QWidget;
    titleBlock->setMinimumWidth(220);
    auto *row = new QHBoxLayout(titleBlock);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceM);
    row->addWidget(iconTile(KIcons::named(QStringLiteral("description"), KRP::kHubAccent), 44,
                            Qt::white, KRP::kHubAccent),
                   0, Qt::AlignTop);
    auto *texts = new QWidget;
    auto *textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(2);
    KKitLabel *title =
        kKitText(page.title, requests_type::kHeadTitleBoldPx, QFont::Bold, KRequestPalette::kInk);
    title->setObjectName(QStringLiteral("rh-title"));
    textColumn->addWidget(title);
    KKitLabel *sub =
        kKitText(page.sub, requests_type::kHeadSubNormalPx, QFont::Normal, KRequestPalette::kGrey);
    sub->setObjectName(QStringLiteral("rh-sub"));
    textColumn->addWidget(sub);
    row->addWidget(texts, 1);
    // The button wraps under the title block when the card is too narrow for both.
    flow->addWidget(titleBlock);
    if (page.approval) {
        QPushButton *button = KRequestViews::styledButton(
            page.approval->label, QStringLiteral("fact_check"), Qt::white, KRP::kHubAccent,
            KRP::kHubAccent, QStringLiteral("rh-approval"));
        // Copied for the click handler, since a reload replaces the page that holds the original.
        const RequestHubDestination go = page.approval->go;
        connect(button, &QPushButton::clicked, this,
                [go] { kDetach(open(go), QStringLiteral("opening the approvals of the hub")); });
        flow->addWidget(button);
    }
    return card;
}

// One heading row with the grid below it. The title takes the stretch, which keeps the icon at its
// own size on the left.
QWidget *RequestHubScreen::section(const RequestHubSection &entry)
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("rh-section"));
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(KTheme::kSpaceS);
    heading->addWidget(new KIconView(KIcons::of(entry.icon, KRequestPalette::kSlate), 16,
                                     KRequestPalette::kSlate));
    heading->addWidget(
        kKitText(entry.title, requests_type::kSectionBoldPx, QFont::Bold, KRequestPalette::kInk),
        1);
    column->addLayout(heading);
    auto *grid = new HubGrid;
    grid->setObjectName(QStringLiteral("rh-grid"));
    for (const RequestHubCard &entryCard : entry.cards)
        grid->addCard(card(entryCard));
    column->addWidget(grid);
    return host;
}

QWidget *RequestHubScreen::card(const RequestHubCard &entry)
{
    const CardTone tone = cardTone(entry.tone);
    const RequestHubDestination go = entry.go;
    auto *body = new QWidget;
    // The body and its children cover the tile, so they let mouse events through; otherwise a
    // press on a text or an icon might not reach the button that opens the card.
    body->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceM);
    row->addWidget(iconTile(KIcons::of(entry.icon, tone.icon), 40, tone.ground, tone.icon), 0,
                   Qt::AlignVCenter);
    auto *texts = new QWidget;
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(kKitText(entry.title, requests_type::kRequestHubScreenBoldPx, QFont::Bold,
                               KRequestPalette::kInk));
    const QString &hint = entry.hint;
    // An empty hint adds no label, so the title stands alone and is centred against the icon
    // without a blank line under it.
    if (!hint.isEmpty())
        column->addWidget(kKitText(hint, requests_type::kRequestHubScreenNormalPx, QFont::Normal,
                                   KRequestPalette::kGrey));
    KRequestViews::shareRow(texts);
    row->addWidget(texts, 1);
    // Marks a card that leads to the web with an extra icon before the chevron. The press itself
    // is handled like that of any other card.
    if (entry.go.route == u"web") {
        auto *outside = new KIconView(
            KIcons::named(QStringLiteral("open_in_new"), KTheme::kOutline), 16, KTheme::kOutline);
        outside->setObjectName(QStringLiteral("rh-card-web"));
        row->addWidget(outside);
    }
    row->addWidget(new KIconView(KIcons::named(QStringLiteral("chevron_right"), KTheme::kOutline),
                                 18, KTheme::kOutline));
    auto *tile = new KCard(body, QMargins(12, 12, 12, 12), true);
    tile->setObjectName(QStringLiteral("rh-") + entry.key);
    // HubGrid reads this minimum back when it sums its rows, so a card with little text still
    // counts as 68 px.
    tile->setMinimumHeight(kCardMinHeight);
    tile->setAccessibleName(entry.title);
    connect(tile, &QAbstractButton::clicked, this,
            [go] { kDetach(open(go), QStringLiteral("opening a card of the request hub")); });
    return tile;
}
