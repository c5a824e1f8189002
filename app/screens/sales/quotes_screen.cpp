/*
 * Shows the list of quotes with its search and status filter, and the page of one quote. `load`
 * fetches a page for the search text and stores it in `m_page`; `render` then builds the whole
 * content anew from `m_page` and `m_status`. Tapping a status only changes `m_status` and renders
 * again, without a request, while typing or Enter leads to a reload. A tapped card hands its raw
 * record and the captions to the detail screen, which builds itself once from those two maps. The
 * helpers in `quotes_screen` draw the marks, figures and money columns of the cards.
 */
#include "screens/sales/quotes_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "core/timers.h"
#include "desktop/work_habits.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/operations/model/ticket_detail_args.h"
#include "screens/sales/model/endpoints.h"
#include "screens/sales/model/quotes_page.h"
#include "screens/sales/model/sales_args.h"
#include "screens/sales/sales_palette.h"
#include "screens/sales/sales_type.h"
#include "screens/work_orders/work_orders.h"
#include "ui/image/person_avatar.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>

namespace quotes_screen {

/// A server colour (a trimmed CSS text), or `fallback` when it is empty or unreadable.
QColor colour(const QString &css, const QColor &fallback)
{
    // An empty text skips the parser and leaves an invalid `QColor`, so both the empty and the
    // unreadable case end in the fallback.
    const QColor parsed = css.isEmpty() ? QColor() : KTheme::fromCss(css);
    return parsed.isValid() ? parsed : fallback;
}

KKitLabel *label(const QString &value, qreal px, QFont::Weight weight, const QColor &color,
                 bool wrap = true)
{
    // Made without a parent: the caller must put it in a layout or another widget, which then owns
    // it.
    auto *shown = new KKitLabel(value, px, weight, color);
    shown->setWordWrap(wrap);
    return shown;
}

QWidget *flow(KFlowLayout *&layout, int spacing)
{
    // Gives back the host widget and sets `layout` to the flow inside it. The host owns the
    // layout, so deleting the host is enough to drop both.
    auto *host = new QWidget;
    layout = new KFlowLayout(host, spacing, spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return host;
}

/// "<first> · <second>" leaving out an empty part (the card's chips).
QString joinPresent(const QString &first, const QString &second)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + QStringLiteral(" · ") + second;
}

/// A small box with a thin border and rounded corners, its text in the border's colour.
class Mark final : public QWidget {
public:
    Mark(QString text, QColor color, QColor fill = Qt::transparent, QIcon icon = {},
         qreal radius = 6, QWidget *parent = nullptr)
        : QWidget(parent), m_text(std::move(text)), m_color(color), m_fill(fill),
          m_icon(std::move(icon)), m_radius(radius)
    {
        // The text is painted by hand and not held by a label, so a screen reader learns it only
        // from this name.
        setAccessibleName(m_text);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        KKitStyle::followTextScale(this);
    }
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] QColor fill() const { return m_fill; }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics metrics(markFont());
        const int iconWidth = m_icon.isNull() ? 0 : 16;
        // The 14 is the 7 pixels kept free on each side in `paintEvent`, and the 16 is a 12 pixel
        // icon with a gap of 4. A text 40 wide with an icon asks for 40 + 14 + 16 = 70. Change
        // these numbers together with those in `paintEvent`, or the text is cut.
        return {metrics.horizontalAdvance(m_text) + 14 + iconWidth, metrics.height() + 6};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half pixel on each side keeps the one pixel border inside the widget and centred on
        // whole pixels, so it is drawn sharp.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Half the height is the upper limit, so a very large radius gives round ends: with 999
        // and a widget 24 high the box is 23 high and the radius 11.5.
        const qreal radius = std::min(m_radius, box.height() / 2);
        p.setBrush(m_fill);
        // The border is drawn only when there is no fill; a filled mark shows its colour in the
        // icon and text alone.
        p.setPen(m_fill.alpha() == 0 ? QPen(m_color, 1) : QPen(Qt::NoPen));
        p.drawRoundedRect(box, radius, radius);
        QRect inner = rect().adjusted(7, 0, -7, 0);
        if (!m_icon.isNull()) {
            m_icon.paint(&p, QRect(inner.left(), (height() - 12) / 2, 12, 12));
            inner.setLeft(inner.left() + 16);
        }
        p.setFont(markFont());
        p.setPen(m_color);
        p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_text);
    }

private:
    [[nodiscard]] static QFont markFont()
    {
        return KKitStyle::font(sales_type::kMarkFontPx, QFont::Bold);
    }

    QString m_text;
    QColor m_color;
    QColor m_fill;
    QIcon m_icon;
    qreal m_radius;
};

/// A figure in bold with every digit in a cell as wide as the widest digit, so that figures
/// line up as tabular ones do; one line, cut with "…" when narrow.
class Figure final : public QWidget {
public:
    Figure(QString text, QColor color, QWidget *parent = nullptr)
        : QWidget(parent), m_text(std::move(text)), m_color(color)
    {
        // As in `Mark`, the figure is painted digit by digit, so its text has to be given to
        // assistive tools here.
        setAccessibleName(m_text);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        KKitStyle::followTextScale(this);
    }
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF metrics(figureFont());
        // Measured with the same `advance` that `paintEvent` uses for cutting, and rounded up, so
        // a figure given its full hint is not shortened.
        return {qCeil(advance(metrics, m_text)), qCeil(metrics.height())};
    }
    // The small minimum width lets a row of figures shrink with the window; the text is then cut
    // in `paintEvent` and does not force the card wider.
    [[nodiscard]] QSize minimumSizeHint() const override { return {16, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(figureFont());
        p.setPen(m_color);
        const QFontMetricsF metrics(p.font());
        QString shown = m_text;
        const QString ellipsis = QStringLiteral("\u2026");
        // Each pass removes one more character of the figure. The first chops 1 and adds the
        // ellipsis; later ones chop 2, the ellipsis and the character before it: "1,234" becomes
        // "1,23…", then "1,2…". It ends at the latest with the ellipsis alone, whose size of 1
        // stops the loop even in a widget of no width.
        while (shown.size() > 1 && advance(metrics, shown) > width()) {
            shown.chop(shown.endsWith(ellipsis) ? 2 : 1);
            shown += ellipsis;
        }
        const qreal cell = digitCell(metrics);
        qreal x = 0;
        // Centres the line in the height; `drawText` with a point wants the baseline, hence the
        // added ascent.
        const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
        for (const QChar c : shown) {
            const qreal own = metrics.horizontalAdvance(c);
            const bool digit = c.isDigit();
            // A digit is centred in its cell: with a cell of 10 and a digit 6 wide it starts 2
            // further right. Separators and signs keep their own width.
            p.drawText(QPointF(digit ? x + (cell - own) / 2 : x, baseline), QString(c));
            x += digit ? cell : own;
        }
    }

private:
    [[nodiscard]] static QFont figureFont()
    {
        return KKitStyle::font(sales_type::kFigureFontPx, QFont::Bold);
    }
    [[nodiscard]] static qreal digitCell(const QFontMetricsF &metrics)
    {
        // Measured for the font in use at each call, so the cells stay right after a change of
        // text scale.
        qreal widest = 0;
        for (char d = '0'; d <= '9'; ++d)
            widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(d)));
        return widest;
    }
    [[nodiscard]] static qreal advance(const QFontMetricsF &metrics, const QString &text)
    {
        const qreal cell = digitCell(metrics);
        qreal width = 0;
        for (const QChar c : text)
            width += c.isDigit() ? cell : metrics.horizontalAdvance(c);
        return width;
    }

    QString m_text;
    QColor m_color;
};

/// A review mark: "✓ <section>" in green when reviewed, "○ <section>" in grey otherwise.
QWidget *reviewMark(const QString &section, bool done)
{
    auto *mark = new Mark((done ? QStringLiteral("\u2713 ") : QStringLiteral("\u25CB ")) + section,
                          done ? salespal::kReviewDone : salespal::kReviewOpen);
    mark->setObjectName(QStringLiteral("quote-review"));
    return mark;
}

/// A money figure: the caption small, grey and bold, the value bold with fixed-width digits
/// (or "—" in light grey), and the optional line below in `color` or grey.
QWidget *money(const QString &caption, const QString &value, std::optional<QColor> color,
               const QString &sub)
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(label(caption, sales_type::kMoneyBoldPx, QFont::Bold, salespal::kMuted));
    // A value of blanks counts as empty. The dash then takes the light grey even when `color` is
    // given, while the line below still uses `color`.
    const bool empty = value.trimmed().isEmpty();
    auto *figure = new Figure(empty ? QStringLiteral("\u2014") : value,
                              empty ? salespal::kMoneyEmpty : color.value_or(salespal::kMoney));
    figure->setObjectName(QStringLiteral("quote-money"));
    column->addWidget(figure);
    if (!sub.isEmpty()) {
        KKitLabel *below = label(sub, sales_type::kMoneyBelowDemiBoldPx, QFont::DemiBold,
                                 color.value_or(salespal::kMuted));
        below->setObjectName(QStringLiteral("quote-money-sub"));
        column->addWidget(below);
    }
    // Takes up the spare height, so that figures side by side keep their captions on one line when
    // only one of them has a line below.
    column->addStretch(1);
    return host;
}

} // namespace quotes_screen

namespace qs = quotes_screen;

QuotesScreen::QuotesScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("QuotesScreen"));
    // A failed reload keeps the list on screen and says nothing.
    loadCycle().setReloadFailure(KReloadFailure::Silent);

    m_frame = kScreenFrame(this, QStringLiteral("quotes"));
    m_frame.bar->setTitle(titleText());

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("quotes-search"));
    m_search->addAction(KIcons::named(QStringLiteral("search"), salespal::kMuted),
                        QLineEdit::LeadingPosition);
    m_search->hide();
    m_searchTimer = KTimers::make(this);
    // Every edit starts the timer again, so a reload begins only once typing has paused for
    // `kSearchDelayMs`. `textEdited` reports the user's changes only, not a text set by code.
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(std::chrono::milliseconds(kSearchDelayMs));
    connect(m_searchTimer, &KTimer::timeout, this, [this] { reload(); });
    connect(m_search, &QLineEdit::textEdited, this, [this] { m_searchTimer->start(); });
    // Enter loads now and leaves a pending search running: its answer is the one shown.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { reload(); });
    // There is no page yet, so this first call only shows the loading state.
    render();
}

QuotesScreen::~QuotesScreen()
{
    // Stopped first, so that a pending search cannot ask for a reload while the screen is being
    // taken down. `load` tests its ticket after the wait, before it touches a member.
    m_searchTimer->stop();
    [[maybe_unused]] const KLoadTicket closing = nextTicket();
}

kjson::Object QuotesScreen::query(const QString &search)
{
    kjson::Object q;
    const QString trimmed = search.trimmed();
    // A search of blanks sends no `q` at all, the same request as without a search; "  abc " is
    // sent as "abc".
    if (!trimmed.isEmpty())
        q["q"] = kjson::jstr(trimmed);
    return q;
}

QString QuotesScreen::titleText() const
{
    // The server's title wins once a page is there; before that, or when it is empty, the app's
    // own translated name is used.
    const QString title = m_page ? m_page->title : QString();
    return title.isEmpty() ? S::t(QStringLiteral("mod_quotes")) : title;
}

QCoro::Task<void> QuotesScreen::load(KLoadTicket ticket)
{
    // The search text is taken before the wait, so what is typed during the request does not
    // change it.
    kjson::Object sent = query(m_search->text());
    kjson::Object answer;
    try {
        const QString url = area::sales::endpoints::kQuotesPage.url();
        QCoro::Task<kjson::Object> request = KApi::instance().get(url, std::move(sent));
        answer = co_await std::move(request);
    } catch (...) {
        // Without a list the failed-load pane shows (with its retry); with one it stays.
        if (ticket && !m_page)
            throw;
        co_return;
    }
    // An answer whose ticket no longer holds is thrown away here, so it cannot replace the page of
    // a later load.
    if (!ticket)
        co_return;
    // The whole page is replaced but `m_status` is kept, so the chosen filter also applies to the
    // new list.
    m_page = QuotesPage::fromJson(answer);
    render();
}

void QuotesScreen::tapStatus(const QString &key)
{
    // Works as a switch: a tap on the chosen status clears the filter, as does the empty key that
    // the "all" chip sends.
    m_status = key.isEmpty() || key == m_status ? QString() : key;
    render();
}

void QuotesScreen::openQuote(const QuoteRow &item)
{
    // `m_page` is read without a test because the cards that lead here are built only when a page
    // exists.
    kDetach(kPushScreen(QuoteDetailArgs{item.record, m_page->labelsRecord}),
            QStringLiteral("opening a quote"));
}

void QuotesScreen::render()
{
    m_frame.bar->setTitle(titleText());
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    // The search box lives with the screen: it leaves the old content before that goes.
    const bool focused = m_search->hasFocus();
    m_search->hide();
    m_search->setParent(this);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    column->addWidget(buildHero());
    column->addWidget(buildSearch());
    const QHash<QString, QString> &labels = m_page->labels;
    // The filter runs over the page already loaded, so the list can be empty here although the
    // server sent quotes; the empty card below covers both cases.
    const QList<QuoteRow> items = m_page->shown(m_status);
    auto *cards = new QVBoxLayout;
    cards->setSpacing(KTheme::kSpaceS);
    for (const QuoteRow &item : items)
        cards->addWidget(buildCard(item, labels));
    if (items.isEmpty()) {
        KKitLabel *none =
            qs::label(labels.value(QStringLiteral("empty")), sales_type::kQuotesScreenNoneNormalPx,
                      QFont::Normal, salespal::kMuted);
        none->setAlignment(Qt::AlignCenter);
        auto *card = new KCard(none, QMargins(20, 28, 20, 28));
        card->setObjectName(QStringLiteral("quotes-empty"));
        cards->addWidget(card);
    }
    column->addLayout(cards);
    column->addStretch(1);

    m_frame.showContent(content);
    // Focus is given back only after the new content is in the frame, when the search box has its
    // place on screen again.
    if (focused)
        m_search->setFocus();
    BriselWorkHabits::instance().ready(this, HabitPage::quotes);
}

QWidget *QuotesScreen::buildHero()
{
    QList<KStat> stats;
    const QString all = m_page->labels.value(QStringLiteral("all"));
    // The "all" chip carries the page's total and no tone of its own, and is marked as chosen
    // while no filter is set.
    stats.append({all, m_page->total, std::nullopt, QIcon(), [this] { tapStatus(QString()); },
                  m_status.isEmpty()});
    for (const QuoteStatus &status : m_page->statuses) {
        // Copied for the lambda below, which runs long after this loop and perhaps after the
        // statuses of this page are gone.
        const QString key = status.key;
        const QColor tone = qs::colour(status.color, salespal::kStatusFallback);
        // The test for an empty `m_status` matters for a status with an empty key: without it that
        // chip would be marked together with "all".
        stats.append({status.label, status.count, tone, KIcons::of(status.icon, tone),
                      [this, key] { tapStatus(key); }, !m_status.isEmpty() && key == m_status});
    }
    auto *chips = new KStatChips(std::move(stats));
    chips->setObjectName(QStringLiteral("quotes-chips"));

    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("request_quote"), KRole::kOnAccent);
    params.accent = salespal::kQuoteAmber;
    params.title = m_page->title;
    params.subtitle = m_page->subtitle;
    params.bottom = chips;
    const QString newUrl = m_page->newUrl;
    // The button for a new quote exists only when the server sends an address for it.
    if (!newUrl.isEmpty())
        params.actions.append({S::t(QStringLiteral("quotes_new_web")),
                               KIcons::named(QStringLiteral("add"), KRole::kOnAccent),
                               [newUrl] { kOpenWeb(newUrl); }, KActionKind::Primary});
    auto *hero = new KPageHero(std::move(params));
    hero->setObjectName(QStringLiteral("quotes-hero"));
    return hero;
}

QWidget *QuotesScreen::buildSearch()
{
    m_search->setPlaceholderText(m_page->labels.value(QStringLiteral("search")));
    m_search->setAccessibleName(m_search->placeholderText());
    // Undoes the `hide()` of the constructor or of `render`. The box itself is reused, so its text
    // and connections survive each rebuild.
    m_search->show();
    KPanelParams params;
    params.child = m_search;
    params.padding = QMargins(12, 12, 12, 12);
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("quotes-search-panel"));
    return panel;
}

QWidget *QuotesScreen::buildCard(const QuoteRow &item, const QHash<QString, QString> &labels)
{
    const QColor accent = qs::colour(item.statusColor, salespal::kQuoteAmber);
    // A light wash of the status colour at 12 percent. It fills the pill when the server sends no
    // readable background, and is also passed to the avatar.
    QColor tint = accent;
    tint.setAlphaF(0.12);
    const QColor pillFill = qs::colour(item.statusBg, tint);
    const QString caseNo = item.caseNo;

    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    KFlowLayout *first = nullptr;
    QWidget *firstLine = qs::flow(first, 6);
    auto *pill =
        new qs::Mark(item.statusLabel, accent, pillFill, KIcons::of(item.statusIcon, accent), 999);
    pill->setObjectName(QStringLiteral("quote-status"));
    first->addWidget(pill);
    // Both marks appear together or not at all: the first of the pair belongs to 2課, the second to
    // 3課.
    if (item.review) {
        first->addWidget(qs::reviewMark(QString::fromUtf8("2課"), item.review->first));
        first->addWidget(qs::reviewMark(QString::fromUtf8("3課"), item.review->second));
    }
    KKitLabel *caseLabel = qs::label(caseNo, sales_type::kBuildCardCaseLabelBoldPx, QFont::Bold,
                                     salespal::kCaseNo, false);
    caseLabel->setObjectName(QStringLiteral("quote-case"));
    first->addWidget(caseLabel);
    if (item.draftKept) {
        auto *draft =
            kMetaChip({labels.value(QStringLiteral("draft")), QIcon(), salespal::kQuoteAmber});
        draft->setObjectName(QStringLiteral("quote-draft"));
        first->addWidget(draft);
    }
    column->addWidget(firstLine);

    auto *second = new QHBoxLayout;
    second->setSpacing(10);
    auto *thumb = new DrawingThumb(item.drawing, 48, m_page->drawingTexts,
                                   KSession::instance().lang(), caseNo);
    second->addWidget(thumb, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(
        qs::label(item.title, sales_type::kBuildCardBoldPx, QFont::Bold, salespal::kInk));
    const QString &blocked = item.blocked;
    if (!blocked.isEmpty()) {
        KKitLabel *line =
            qs::label(blocked, sales_type::kBuildCardLineNormalPx, QFont::Normal, salespal::kMuted);
        line->setObjectName(QStringLiteral("quote-blocked"));
        titles->addWidget(line);
    }
    second->addLayout(titles, 1);
    column->addLayout(second);

    KFlowLayout *facts = nullptr;
    QWidget *factLine = qs::flow(facts, 6);
    // Captures the pointer `facts` by reference, which is enough because the lambda is used only
    // within this method.
    const auto chip = [&facts](const QString &name, const QString &icon, const QString &value) {
        auto *fact = kMetaChip({value, KIcons::named(icon, salespal::kMuted), std::nullopt});
        fact->setObjectName(name);
        facts->addWidget(fact);
    };
    // The name decides whether there is a chip: a number without a name shows nothing, and a name
    // without a number shows alone. The end user below follows the same rule.
    if (!item.client.isEmpty())
        chip(QStringLiteral("quote-client"), QStringLiteral("business"),
             qs::joinPresent(item.clientNo, item.client));
    if (!item.endUser.isEmpty())
        chip(QStringLiteral("quote-end-user"), QStringLiteral("person_pin_circle"),
             qs::joinPresent(item.endUserNo, item.endUser));
    if (!item.due.isEmpty())
        chip(QStringLiteral("quote-due"), QStringLiteral("event"),
             labels.value(QStringLiteral("due")) + QLatin1Char(' ') + item.due);
    const QString &responsible = item.responsible;
    if (!responsible.isEmpty()) {
        auto *person = new QWidget;
        person->setObjectName(QStringLiteral("quote-responsible"));
        auto *personLine = new QHBoxLayout(person);
        personLine->setContentsMargins(0, 0, 0, 0);
        personLine->setSpacing(6);
        personLine->addWidget(
            new KPersonAvatar(item.responsiblePhoto, responsible, 22, salespal::kQuoteAmber, tint));
        personLine->addWidget(qs::label(responsible, sales_type::kBuildCardDemiBoldPx,
                                        QFont::DemiBold, salespal::kInk, false));
        facts->addWidget(person);
    }
    // With no facts the line is left out, so the column gets no empty row with its spacing. It has
    // no parent at that point, so it has to be deleted by hand; its layout goes with it.
    if (!facts->isEmpty())
        column->addWidget(factLine);
    else
        delete factLine;

    auto *figures = new QHBoxLayout;
    figures->setSpacing(10);
    figures->addWidget(
        qs::money(labels.value(QStringLiteral("amount")), item.amount, std::nullopt, QString()), 1);
    const QString &marginCss = item.marginColor;
    // An unreadable colour stays invalid instead of taking a fallback, so that `money` gets none
    // and picks its own colours, which differ for the value and the line below.
    const QColor marginColour = marginCss.isEmpty() ? QColor() : KTheme::fromCss(marginCss);
    figures->addWidget(
        qs::money(labels.value(QStringLiteral("margin")), item.margin,
                  marginColour.isValid() ? std::optional(marginColour) : std::nullopt,
                  item.marginRate),
        1);
    figures->addWidget(
        qs::money(labels.value(QStringLiteral("subtotal")), item.subtotal, std::nullopt, QString()),
        1);
    column->addLayout(figures);

    auto *card = new KAccentCard(inner, accent);
    card->setPadding(QMargins(16, 12, 14, 12));
    auto *tap = new KTapArea(card);
    // The card narrows with the window: its facts and figures wrap.
    tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    tap->setObjectName(QStringLiteral("quote-") + QString::number(item.caseId));
    tap->setAccessibleName(caseNo + QLatin1Char(' ') + item.title);
    // The row is captured by copy: `item` refers to an entry of the local list in `render`, which
    // is gone by the time of a click.
    connect(tap, &KTapArea::clicked, this, [this, item] { openQuote(item); });
    return tap;
}

// ---- the detail

QuoteDetailScreen::QuoteDetailScreen(kjson::Object item, kjson::Object labels, QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_labels(std::move(labels))
{
    setObjectName(QStringLiteral("QuoteDetailScreen"));
    // These two short readers work on the members, not on the constructor's parameters: `item` and
    // `labels` have been moved from and must not be read here.
    const auto text = [this](std::string_view key) { return kjson::str(m_item, key); };
    const auto caption = [this](std::string_view key) { return kjson::str(m_labels, key); };
    const auto dash = [](const QString &value) {
        return value.trimmed().isEmpty() ? QStringLiteral("\u2014") : value;
    };

    const KPageFrame frame = kPageFrame(this, QStringLiteral("quote"));
    frame.bar->setTitle(text("case_no"));
    QScrollArea *scroll = frame.scroll;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);

    // Trimmed first, because `colour` expects a CSS text without blanks around it.
    const QColor accent = qs::colour(kjson::trimmed(m_item, "status_color"), salespal::kQuoteAmber);
    KPageHeroParams params;
    params.icon = KIcons::of(text("status_icon"), accent, QStringLiteral("request_quote"));
    params.softIcon = true;
    params.accent = accent;
    params.eyebrow = text("status_label");
    params.title = text("title");
    params.subtitle = text("blocked");
    params.actions.append({S::t(QStringLiteral("quotes_open_case")),
                           KIcons::named(QStringLiteral("assignment"), KRole::kText),
                           [this] { openCase(); }, KActionKind::Outline});
    params.actions.append({S::t(QStringLiteral("quotes_edit_web")),
                           KIcons::named(QStringLiteral("open_in_new"), KRole::kText),
                           [this] { openWeb(); }, KActionKind::Outline});
    auto *hero = new KPageHero(std::move(params));
    hero->setObjectName(QStringLiteral("quote-hero"));
    column->addWidget(hero);

    // Adds one panel of caption and value rows to the column, so the order of the calls is the
    // order on screen. It is used only inside this constructor, which makes the reference to the
    // local `column` valid.
    const auto panel = [&column](const QString &name,
                                 const QList<std::pair<QString, QString>> &rows) {
        auto *body = new QWidget;
        auto *list = new QVBoxLayout(body);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(6);
        for (const auto &[rowCaption, value] : rows)
            list->addWidget(new KInfoRow(rowCaption, value));
        KPanelParams p;
        p.child = body;
        auto *shown = new KPanel(std::move(p));
        shown->setObjectName(name);
        column->addWidget(shown);
    };
    panel(QStringLiteral("quote-parties"),
          {{caption("client"), joined(text("client_no"), text("client"))},
           {caption("end_user"), joined(text("end_user_no"), text("end_user"))},
           {caption("responsible"), dash(text("responsible"))},
           {caption("due"), dash(text("due"))},
           {caption("created"), dash(text("created"))}});
    panel(QStringLiteral("quote-figures"),
          {{caption("amount"), dash(text("amount"))},
           {caption("margin"), marginText(text("margin"), text("margin_rate"))},
           {caption("unit"), dash(text("unit"))},
           {caption("qty"), dash(text("qty"))},
           {caption("subtotal"), dash(text("subtotal"))}});
    column->addStretch(1);
    // Set last, when the content has its layout and all its children, as `QScrollArea` needs; the
    // scroll area then owns it.
    scroll->setWidget(content);
}

QString QuoteDetailScreen::joined(const QString &first, const QString &second)
{
    // Unlike `joinPresent` on the cards, a missing side keeps its place: no number and "Acme" give
    // "— · Acme", and two empty sides give "— · —".
    const QString dash = QStringLiteral("\u2014");
    return (first.trimmed().isEmpty() ? dash : first) + QStringLiteral(" · ") +
           (second.trimmed().isEmpty() ? dash : second);
}

QString QuoteDetailScreen::marginText(const QString &margin, const QString &rate)
{
    // Without a margin the rate is left out as well and a single dash is shown; "120" with "15%"
    // gives "120  (15%)".
    if (margin.trimmed().isEmpty())
        return QStringLiteral("\u2014");
    return margin + QStringLiteral("  (") + rate + QLatin1Char(')');
}

void QuoteDetailScreen::openCase()
{
    // The case id is read through `QuoteRow::fromJson`, the same reading the list relies on, so
    // the key and its conversion are kept in one place.
    kDetach(kPushScreen(TicketDetailArgs{QuoteRow::fromJson(m_item).caseId, QString(), 0}),
            QStringLiteral("opening a quote's case"));
}

void QuoteDetailScreen::openWeb()
{
    kOpenWeb(kjson::str(m_item, "web_url"));
}
