/*
 * Shows one report page of past deliveries: filters, key figures, comparisons, charts and the
 * table of shipments. `load()` sends the filters as `query()` gives them, adopts the filter values
 * the answer returns and calls `render()`, which builds the whole content anew from `m_page` and
 * the filter members. The two text fields are the exception: they are made once and moved into
 * each new build, so typed text survives. `m_wide`, fixed at the start of a build, decides the
 * layout, and `relayoutIfNeeded()` builds again only when the width crosses `kWideFrom`.
 */
#include "screens/logistics/delivery_history_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "l10n/s.h"
#include "screens/logistics/dh_shipments.h"
#include "screens/logistics/logistics_palette.h"
#include "screens/logistics/logistics_type.h"
#include "screens/logistics/model/endpoints.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/placing_layout.h"
#include "ui/kit/sections.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace delivery_history {

constexpr int kPad = 16;

/// Tiles in columns of equal width ((W − 10 (c − 1)) / c), rows as high as their highest tile.
class TileGrid final : public KPlacingWidget {
public:
    // The grid becomes the tiles' parent, so they are deleted with it; the pointers in `m_tiles`
    // are only for placing them.
    explicit TileGrid(QList<QWidget *> tiles, QWidget *parent = nullptr)
        : KPlacingWidget(parent), m_tiles(std::move(tiles))
    {
        for (QWidget *tile : std::as_const(m_tiles))
            tile->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The height follows from the width because both the columns and the wrapped text change
        // with it; without the flag a layout would use the one height of `sizeHint()`.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] QSize sizeHint() const override { return {600, heightForWidth(600)}; }

private:
    // Measures and places in one walk, so the two can't disagree: it returns the height needed for
    // `width` and moves the tiles only when `apply` is set. No tiles need no height.
    int place(int width, bool apply) const override
    {
        if (m_tiles.isEmpty())
            return 0;
        const int columns = DeliveryHistoryScreen::tileColumns(width);
        // At width 600 two columns of 295 remain after one gap of 10. At 1000 three columns get
        // 326 each, and the division's rest of 2 pixels stays free at the right.
        const int w = (width - 10 * (columns - 1)) / columns;
        int y = 0;
        for (qsizetype i = 0; i < m_tiles.size(); i += columns) {
            // The last row may be short: five tiles in three columns give rows starting at 0 and
            // 3, the second ending at tile 4. A tile with wrapping text is asked for its height at
            // exactly this width, since its plain size hint may assume another.
            int h = 0;
            for (qsizetype j = i; j < std::min(m_tiles.size(), i + columns); ++j)
                h = std::max(h, m_tiles[j]->hasHeightForWidth() ? m_tiles[j]->heightForWidth(w)
                                                                : m_tiles[j]->sizeHint().height());
            // Placing waits for a second pass because the row's height is known only after all its
            // tiles are measured.
            for (qsizetype j = i; apply && j < std::min(m_tiles.size(), i + columns); ++j)
                m_tiles[j]->setGeometry(int(j - i) * (w + 10), y, w, h);
            y += h + 10;
        }
        // Each row adds its gap below, and the last one is taken back: rows of 80 and 100 give 80
        // + 10 + 100 + 10 = 200, so 190.
        return y - 10;
    }
    QList<QWidget *> m_tiles;
};

// The label has no parent yet; the layout that takes it provides one. Without `wrap` it stays on
// one line, as captions and counts here ask.
KKitLabel *label(const QString &value, qreal px, QFont::Weight weight, const QColor &colour,
                 bool wrap = true)
{
    auto *l = new KKitLabel(value, px, weight, colour);
    l->setWordWrap(wrap);
    return l;
}

/// A bar on its track, filled to `fraction`.
class Bar final : public QWidget {
public:
    // Values outside 0 to 1 are clamped, so the painted bar can't run past its track. The result
    // is also set as a dynamic property, readable without knowing the type.
    Bar(double fraction, QColor colour)
        : m_fraction(std::clamp(fraction, 0.0, 1.0)), m_colour(colour)
    {
        setFixedHeight(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setProperty("fraction", m_fraction);
    }
    [[nodiscard]] double fraction() const { return m_fraction; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kFillBox(p, rect(), logipal::kTrack, 4);
        // At 0 nothing is drawn over the track; a fraction of 0.25 on a width of 200 fills 50
        // pixels.
        if (m_fraction <= 0)
            return;
        p.setBrush(m_colour);
        p.drawRoundedRect(QRectF(0, 0, width() * m_fraction, height()), 4, 4);
    }

private:
    double m_fraction;
    QColor m_colour;
};

/// A pill in a tone's colour on the same colour at 12 %.
KKitLabel *pill(const QString &value, const QColor &tone, const QString &name)
{
    auto *l = new KKitLabel(value, logistics_type::kHistoryPillPx, QFont::Bold, tone);
    l->setObjectName(name);
    QColor soft = tone;
    soft.setAlphaF(0.12);
    l->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 9px; padding: 1px 8px; }")
                         .arg(name, soft.name(QColor::HexArgb)));
    return l;
}

} // namespace delivery_history

// The text fields are made here without a parent and reach the page in the first `filters()`.
// Until an answer arrives there is no `m_page`, so the title comes from the program's own texts
// instead of the page's.
DeliveryHistoryScreen::DeliveryHistoryScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("DeliveryHistoryScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = kScreenFrame(this, QStringLiteral("dh"));
    m_frame.bar->setTitle(S::t(QStringLiteral("mod_delivery_history")));
    // The viewport can change its width while the screen does not, for instance when a scroll bar
    // appears, so its resizes are watched as well.
    m_frame.scroll->viewport()->installEventFilter(this);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("dh_q"));
    m_provider = new QLineEdit;
    m_provider->setObjectName(QStringLiteral("dh_provider"));
    for (QLineEdit *field : {m_search, m_provider}) {
        field->setClearButtonEnabled(true);
        field->setMinimumHeight(40);
        connect(field, &QLineEdit::returnPressed, this, [this] { loadNow(false); });
    }
}

DeliveryHistoryScreen::~DeliveryHistoryScreen()
{
    // The fields live in the shown content or, between two builds, with the screen.
    if (m_search && !m_search->parent())
        delete m_search;
    if (m_provider && !m_provider->parent())
        delete m_provider;
}

int DeliveryHistoryScreen::tileColumns(int width)
{
    return width >= 900 ? 3 : width >= 520 ? 2 : 1;
}

QString DeliveryHistoryScreen::t(const QString &key) const
{
    // Texts come with the page, so before the first answer the key itself is returned.
    return m_page ? m_page->t(key) : key;
}

// Leaves out every filter at its resting value (empty, or "all" for priority and photo), so after
// a clear the object is empty. A search of " box " is sent as q = "box", and one of spaces alone
// is not sent.
kjson::Object DeliveryHistoryScreen::query() const
{
    kjson::Object q;
    if (!m_month.isEmpty())
        q["month"] = kjson::jstr(m_month);
    if (!m_year.isEmpty())
        q["year"] = kjson::jstr(m_year);
    if (m_priority != u"all")
        q["priority"] = kjson::jstr(m_priority);
    if (m_photo != u"all")
        q["photo"] = kjson::jstr(m_photo);
    if (const QString s = m_search->text().trimmed(); !s.isEmpty())
        q["q"] = kjson::jstr(s);
    if (const QString p = m_provider->text().trimmed(); !p.isEmpty())
        q["provider"] = kjson::jstr(p);
    return q;
}

void DeliveryHistoryScreen::loadNow(bool clear)
{
    if (clear) {
        m_month.clear();
        m_year.clear();
        m_priority = QStringLiteral("all");
        m_photo = QStringLiteral("all");
        m_search->clear();
        m_provider->clear();
        // Shows the reset drop-downs at once instead of after the answer. The text fields need no
        // build, but the combo boxes take their choice only when `filters()` creates them.
        if (m_page)
            render();
    }
    reload();
}

QCoro::Task<void> DeliveryHistoryScreen::load(KLoadTicket ticket)
{
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::logistics::endpoints::kDeliveryHistoryPage.url(), query());
    // An exception from the request is not caught here: it ends the load before `m_page` or a
    // filter changes, so this method leaves the former report as it is.
    const kjson::Object answer = co_await std::move(pending);
    if (!ticket)
        co_return;
    m_page = area::logistics::DeliveryHistoryPage::fromJson(answer);
    // The answer has the last word on the filters. If the first query is empty and the page
    // returns month "05", the month box shows it and the next query sends it.
    m_month = m_page->month;
    m_year = m_page->year;
    m_priority = m_page->priority;
    m_photo = m_page->photo;
    render();
    loadCycle().setHasContent(true);
}

int DeliveryHistoryScreen::listWidth() const
{
    // The viewport's width is what the content really gets; the screen's own width stands in when
    // there is no scroll area.
    return m_frame.scroll ? m_frame.scroll->viewport()->width() : width();
}

void DeliveryHistoryScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    relayoutIfNeeded();
}

bool DeliveryHistoryScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (m_frame.scroll && watched == m_frame.scroll->viewport() && event->type() == QEvent::Resize)
        relayoutIfNeeded();
    return KScreen::eventFilter(watched, event);
}

void DeliveryHistoryScreen::relayoutIfNeeded()
{
    // Three reasons to do nothing: no page to build, a layout that already fits the width, or a
    // rebuild that is waiting. A drag from wide to narrow thus queues one build, not one per
    // resize event.
    if (!m_page || (listWidth() >= kWideFrom) == m_wide || m_relayoutQueued)
        return;
    // Once the resize has settled: the new build changes the scroll area's content.
    m_relayoutQueued = true;
    QPointer<DeliveryHistoryScreen> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            self->m_relayoutQueued = false;
            // Tested again because the width may have crossed back before the queue ran; then the
            // present build is right after all.
            if ((self->listWidth() >= kWideFrom) != self->m_wide)
                self->render();
        },
        Qt::QueuedConnection);
}

void DeliveryHistoryScreen::render()
{
    if (!m_page)
        return;
    // Set before any part is built: `filters()`, `compare()`, `table()` and the grid below all
    // read it, and `relayoutIfNeeded()` compares later widths against it.
    m_wide = listWidth() >= kWideFrom;
    m_frame.bar->setTitle(t(QStringLiteral("report_delivery_history")));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dh-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(delivery_history::kPad, delivery_history::kPad,
                               delivery_history::kPad, delivery_history::kPad);
    column->setSpacing(KTheme::kSpaceM);
    column->addWidget(hero());
    // Has to run before `showContent()`: building the filters moves the two lasting text fields
    // out of the old content, which must not take them along when it goes.
    column->addWidget(filters());
    column->addWidget(kpis());
    column->addWidget(compare());
    // The colours of legend and series are separate arguments and have to agree: teal is the
    // current year and blue the previous one in both.
    column->addWidget(chartCard(
        t(QStringLiteral("report_compare_annual_title")),
        t(QStringLiteral("report_compare_annual_hint")), QString(),
        {{t(QStringLiteral("report_compare_current_year")), logipal::kTeal},
         {t(QStringLiteral("report_compare_last_year")), logipal::kBlue}},
        {{logipal::kTeal, m_page->annualCurrent}, {logipal::kBlue, m_page->annualPrevious}}));
    const bool activity = m_page->throughputHasActivity;
    column->addWidget(
        chartCard(t(QStringLiteral("report_delivery_chart_throughput_title")),
                  t(QStringLiteral("report_delivery_chart_throughput_hint")),
                  activity ? QString() : t(QStringLiteral("report_delivery_zero_chart_note")),
                  {{t(QStringLiteral("report_delivery_kpi_completed")), logipal::kTeal}},
                  {{logipal::kTeal, m_page->throughput}}));
    // The four cards are made first and only then placed, so both layouts share them. Priority and
    // evidence colour each bar by its own tone, and the blue passed for them has no effect then.
    QWidget *priority = bars(QStringLiteral("report_delivery_chart_priority"),
                             QStringLiteral("priority"), logipal::kBlue, true);
    QWidget *providers = bars(QStringLiteral("report_delivery_chart_providers"),
                              QStringLiteral("provider"), logipal::kBlue, false);
    QWidget *weekday = bars(QStringLiteral("report_delivery_chart_weekday"),
                            QStringLiteral("weekday"), logipal::kSlate, false);
    QWidget *evidence = bars(QStringLiteral("report_delivery_chart_evidence"),
                             QStringLiteral("evidence"), logipal::kBlue, true);
    // Two equal columns, read row by row in the same order as the narrow stack.
    if (m_wide) {
        auto *grid = new QGridLayout;
        grid->setSpacing(12);
        grid->addWidget(priority, 0, 0);
        grid->addWidget(providers, 0, 1);
        grid->addWidget(weekday, 1, 0);
        grid->addWidget(evidence, 1, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        column->addLayout(grid);
    } else {
        for (QWidget *card : {priority, providers, weekday, evidence})
            column->addWidget(card);
    }
    column->addWidget(table());
    auto *web = new KOpenWebButton(m_page->webUrl);
    web->setObjectName(QStringLiteral("dh_web"));
    column->addWidget(web);
    column->addStretch(1);
    m_frame.showContent(content);
}

QWidget *DeliveryHistoryScreen::hero()
{
    // The completed count is taken from the first of the key figures, so the chip depends on their
    // order; a page without figures shows "0".
    const QString completed =
        m_page->kpis.isEmpty() ? QStringLiteral("0") : m_page->kpis.first().value;
    KStat first;
    first.label = m_page->periodLabel;
    KStat second;
    second.label =
        t(QStringLiteral("report_delivery_kpi_completed")) + QStringLiteral(": ") + completed;
    second.color = logipal::kTeal;
    auto *chips = new KStatChips({first, second});
    chips->setObjectName(QStringLiteral("dh_chips"));
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("history"), KTone::kWhite);
    params.title = t(QStringLiteral("report_delivery_history"));
    params.subtitle = t(QStringLiteral("report_delivery_history_subtitle"));
    params.accent = logipal::kTeal;
    params.bottom = chips;
    auto *hero = new KPageHero(params);
    hero->setObjectName(QStringLiteral("dh_hero"));
    return hero;
}

QWidget *DeliveryHistoryScreen::filters()
{
    const KSection card = kCardSection(QStringLiteral("dh-filters"));
    // Wide: a wrap of the controls; narrow: the card's own column, one under the other.
    QWidget *host = m_wide ? new QWidget : nullptr;
    // In the narrow layout `flow` is the card's own column, so whatever is added to it lands in
    // the card directly and `host` stays null. The margins are reset only for the wide wrap, as
    // doing so on the column would take the card's padding.
    QLayout *flow = m_wide ? static_cast<QLayout *>(new KFlowLayout(host, 10, 10))
                           : static_cast<QLayout *>(card.column);
    if (m_wide)
        flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(10);
    // Puts a control and its caption in one box, so that the wrap never separates them. The fixed
    // width applies only in the wide layout; narrow boxes take the column's width.
    const auto labelled = [this](const QString &caption, QWidget *control, int wideWidth) {
        auto *box = new QWidget;
        auto *col = new QVBoxLayout(box);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(4);
        col->addWidget(delivery_history::label(caption, logistics_type::kHistoryFilterCaptionPx,
                                               QFont::DemiBold, logipal::kMuted, false));
        col->addWidget(control);
        if (m_wide)
            box->setFixedWidth(wideWidth);
        return box;
    };
    // Builds one drop-down from value and text pairs; `state` points to the member it edits, so
    // one handler serves month, year, priority and photo. A choice is only stored and the page
    // rebuilt from the report at hand; the server is asked once the filter button or Enter is
    // used.
    const auto dropDown = [&](const QString &name, const QString &caption, const QString &current,
                              const QList<std::pair<QString, QString>> &choices,
                              QString DeliveryHistoryScreen::*state) {
        auto *combo = new QComboBox;
        combo->setObjectName(QStringLiteral("dh_") + name);
        combo->setMinimumHeight(40);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(6);
        int selected = -1;
        for (const auto &[value, shown] : choices) {
            combo->addItem(shown, value);
            if (value == current && selected < 0)
                selected = combo->count() - 1;
        }
        // A state that is none of the choices shows no choice (the query keeps sending it).
        combo->setCurrentIndex(selected);
        combo->setAccessibleName(caption);
        // `activated` comes only from the user's choice, so setting the index in code can't start
        // a build from within a build.
        connect(combo, &QComboBox::activated, this, [this, combo, state](int index) {
            this->*state = combo->itemData(index).toString();
            render();
        });
        return labelled(caption, combo, 200);
    };
    QList<std::pair<QString, QString>> years;
    for (const QString &year : m_page->years)
        years.append({year, year});
    flow->addWidget(dropDown(QStringLiteral("month"), t(QStringLiteral("month")), m_month,
                             m_page->months, &DeliveryHistoryScreen::m_month));
    flow->addWidget(dropDown(QStringLiteral("year"), t(QStringLiteral("year")), m_year, years,
                             &DeliveryHistoryScreen::m_year));
    flow->addWidget(dropDown(QStringLiteral("priority"), t(QStringLiteral("priority")), m_priority,
                             m_page->priorities, &DeliveryHistoryScreen::m_priority));
    flow->addWidget(dropDown(QStringLiteral("photo"), t(QStringLiteral("logistics_filter_photo")),
                             m_photo, m_page->photos, &DeliveryHistoryScreen::m_photo));
    // Set in each build because the fields were made before the page's texts existed.
    m_search->setPlaceholderText(t(QStringLiteral("manufacturing_search_placeholder")));
    m_search->setAccessibleName(t(QStringLiteral("search")));
    flow->addWidget(labelled(t(QStringLiteral("search")), m_search, 260));
    m_provider->setPlaceholderText(t(QStringLiteral("logistics_filter_provider_placeholder")));
    m_provider->setAccessibleName(t(QStringLiteral("logistics_transport_provider")));
    flow->addWidget(labelled(t(QStringLiteral("logistics_transport_provider")), m_provider, 260));
    // Returns what goes into the layout and the button to connect. In the narrow layout they are
    // the same widget; in the wide one the button sits in a box.
    const auto button = [this](const QString &name, const QString &caption, bool filled) {
        auto *b = new QPushButton(caption);
        b->setObjectName(name);
        b->setFixedHeight(44);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(
            filled ? QStringLiteral("#%1 { background: %2; color: %3; border: none; border-radius: "
                                    "8px; padding: 0 18px; font-weight: 600; }")
                         .arg(name, logipal::kTeal.name(), logipal::kOnHead.name())
                   : QStringLiteral("#%1 { background: %2; color: %3; border: 1px solid %3; "
                                    "border-radius: 8px; padding: 0 18px; font-weight: 600; }")
                         .arg(name, logipal::kSurface.name(), logipal::kTeal.name()));
        if (!m_wide)
            return std::make_pair(static_cast<QWidget *>(b), b);
        // Bottom-aligned with the labelled controls.
        auto *box = new QWidget;
        auto *col = new QVBoxLayout(box);
        col->setContentsMargins(0, 0, 0, 1);
        col->setSpacing(0);
        col->addStretch(1);
        col->addWidget(b);
        // Of the 66 pixels, 44 are the button and 1 the lower margin, which leaves 21 above it
        // where the other controls have their caption.
        box->setFixedHeight(66);
        return std::make_pair(box, b);
    };
    auto [filterBox, filterButton] =
        button(QStringLiteral("dh_filter"), t(QStringLiteral("filter")), true);
    connect(filterButton, &QPushButton::clicked, this, [this] { loadNow(false); });
    flow->addWidget(filterBox);
    auto [clearBox, clearButton] =
        button(QStringLiteral("dh_clear"), t(QStringLiteral("clear")), false);
    connect(clearButton, &QPushButton::clicked, this, [this] { loadNow(true); });
    flow->addWidget(clearBox);
    if (host)
        card.column->addWidget(host);
    return card.frame;
}

QWidget *DeliveryHistoryScreen::kpis()
{
    QList<QWidget *> tiles;
    int i = 0;
    for (const area::logistics::DeliveryHistoryFigure &figure : m_page->kpis) {
        const KSection tile = kCardSection(QStringLiteral("dh_kpi_") + QString::number(i++));
        tile.column->addWidget(delivery_history::label(figure.label, logistics_type::kHistoryHintPx,
                                                       QFont::Normal, logipal::kMuted));
        tile.column->addWidget(delivery_history::label(
            figure.value, logistics_type::kHistoryFigurePx, QFont::Bold, logipal::kInk));
        if (const QString &hint = figure.hint; !hint.isEmpty())
            tile.column->addWidget(delivery_history::label(hint, logistics_type::kHistoryHintPx,
                                                           QFont::Normal, logipal::kMuted));
        tiles.append(tile.frame);
    }
    auto *grid = new delivery_history::TileGrid(tiles);
    grid->setObjectName(QStringLiteral("dh_kpis"));
    return grid;
}

QWidget *DeliveryHistoryScreen::compare()
{
    const KSection card = kCardSection(QStringLiteral("dh-compare"));
    card.column->addWidget(delivery_history::label(t(QStringLiteral("report_compare_period_title")),
                                                   logistics_type::kHistoryCardTitlePx, QFont::Bold,
                                                   logipal::kInk));
    if (const QString hint = t(QStringLiteral("report_compare_period_hint")); !hint.isEmpty())
        card.column->addWidget(delivery_history::label(hint, logistics_type::kHistoryHintPx,
                                                       QFont::Normal, logipal::kMuted));
    const QList<area::logistics::DeliveryHistoryComparison> &entries = m_page->comparison;
    // Side by side only for exactly two entries in the wide layout; one, three or more are
    // stacked.
    const bool sideBySide = m_wide && entries.size() == 2;
    QBoxLayout *row = sideBySide ? static_cast<QBoxLayout *>(new QHBoxLayout)
                                 : static_cast<QBoxLayout *>(new QVBoxLayout);
    row->setSpacing(12);
    int i = 0;
    for (const area::logistics::DeliveryHistoryComparison &entry : entries) {
        QFrame *tile = kFramedBox(QStringLiteral("dh_compare_") + QString::number(i++),
                                  logipal::kCard.bg, logipal::kCard.line);
        auto *col = new QVBoxLayout(tile);
        col->setContentsMargins(12, 10, 12, 10);
        col->setSpacing(2);
        col->addWidget(delivery_history::label(entry.label, logistics_type::kHistoryCompareLabelPx,
                                               QFont::DemiBold, logipal::kMuted));
        col->addWidget(delivery_history::label(entry.value, logistics_type::kHistoryCompareFigurePx,
                                               QFont::Bold, logipal::kInk));
        col->addWidget(delivery_history::label(entry.previous, logistics_type::kHistoryHintPx,
                                               QFont::Normal, logipal::kMuted));
        col->addWidget(delivery_history::label(entry.previousYear, logistics_type::kHistoryHintPx,
                                               QFont::Normal, logipal::kMuted));
        // Takes up the rest when the neighbouring tile is taller, so the texts stay at the top.
        col->addStretch(1);
        row->addWidget(tile, 1);
    }
    card.column->addLayout(row);
    return card.frame;
}

// Builds a card from title, optional hint, legend, chart and optional note; an empty hint or note
// leaves no gap, as no label is made for it.
QWidget *DeliveryHistoryScreen::chartCard(const QString &title, const QString &hint,
                                          const QString &note,
                                          const QList<std::pair<QString, QColor>> &legend,
                                          QList<DhChartSeries> series)
{
    const KSection card = kCardSection(QStringLiteral("dh-chart"));
    card.column->addWidget(delivery_history::label(title, logistics_type::kHistoryCardTitlePx,
                                                   QFont::Bold, logipal::kInk));
    if (!hint.isEmpty())
        card.column->addWidget(delivery_history::label(hint, logistics_type::kHistoryHintPx,
                                                       QFont::Normal, logipal::kMuted));
    QFrame *panel =
        kFramedBox(QStringLiteral("dh-chart-panel"), logipal::kCard.bg, logipal::kCard.line);
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(12, 10, 12, 10);
    auto *legendHost = new QWidget;
    auto *legendFlow = new KFlowLayout(legendHost, 16, 6);
    legendFlow->setContentsMargins(0, 0, 0, 0);
    for (const auto &[name, colour] : legend) {
        auto *item = new QWidget;
        auto *line = new QHBoxLayout(item);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto *dot = new KKitLabel(QStringLiteral("●"), logistics_type::kHistoryLegendDotPx,
                                  QFont::Normal, colour);
        line->addWidget(dot);
        line->addWidget(
            new KKitLabel(name, logistics_type::kHistoryHintPx, QFont::Normal, logipal::kInk));
        legendFlow->addWidget(item);
    }
    col->addWidget(legendHost);
    auto *chart = new DhLineChart(std::move(series));
    chart->setObjectName(QStringLiteral("dh_chart"));
    col->addWidget(chart);
    if (!note.isEmpty()) {
        auto *n = delivery_history::label(note, logistics_type::kHistoryHintPx, QFont::Normal,
                                          logipal::kMuted);
        n->setObjectName(QStringLiteral("dh_zero_note"));
        col->addWidget(n);
    }
    card.column->addWidget(panel);
    return card.frame;
}

// `prefix` yields the text keys ("report_delivery_chart_weekday" gives
// "report_delivery_chart_weekday_title" and the same with "_hint"), and `member` picks the
// distribution and names the card. With `toned` each bar takes the colour of its item's tone,
// otherwise all take `colour`.
QWidget *DeliveryHistoryScreen::bars(const QString &prefix, const QString &member,
                                     const QColor &colour, bool toned)
{
    const KSection card = kCardSection(QStringLiteral("dh_bars_") + member);
    card.frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    card.column->addWidget(delivery_history::label(t(prefix + QStringLiteral("_title")),
                                                   logistics_type::kHistoryCardTitlePx, QFont::Bold,
                                                   logipal::kInk));
    if (const QString hint = t(prefix + QStringLiteral("_hint")); !hint.isEmpty())
        card.column->addWidget(delivery_history::label(hint, logistics_type::kHistoryHintPx,
                                                       QFont::Normal, logipal::kMuted));
    const QList<area::logistics::DeliveryHistoryBar> items = m_page->distributions.value(member);
    if (items.isEmpty()) {
        card.column->addWidget(delivery_history::label(t(QStringLiteral("report_no_data")),
                                                       logistics_type::kHistoryNoDataPx,
                                                       QFont::Normal, logipal::kMuted));
        card.column->addStretch(1);
        return card.frame;
    }
    // Starts at 1 so that counts of 0 throughout divide by 1, not 0. Counts of 4, 8 and 2 give a
    // scale of 8 and bars of 0.5, 1 and 0.25, so the largest fills its track.
    qint64 scale = 1;
    for (const area::logistics::DeliveryHistoryBar &item : items)
        scale = std::max(scale, item.count);
    for (const area::logistics::DeliveryHistoryBar &item : items) {
        QFrame *panel =
            kFramedBox(QStringLiteral("dh-bar"), logipal::kCard.bg, logipal::kCard.line);
        auto *col = new QVBoxLayout(panel);
        col->setContentsMargins(10, 8, 10, 8);
        col->setSpacing(6);
        auto *line = new QHBoxLayout;
        line->addWidget(delivery_history::label(item.label, logistics_type::kHistoryRowLabelPx,
                                                QFont::Bold, logipal::kInk),
                        1);
        line->addWidget(delivery_history::label(item.shownCount, logistics_type::kHistoryRowCountPx,
                                                QFont::DemiBold, logipal::kInk, false));
        col->addLayout(line);
        auto *bar =
            new delivery_history::Bar(double(item.count) / double(scale),
                                      toned ? logipal::kHistoryTones.of(item.tone).fg : colour);
        bar->setObjectName(QStringLiteral("dh_bar"));
        col->addWidget(bar);
        card.column->addWidget(panel);
    }
    // Keeps the bars at the top when the card beside it in the grid is taller.
    card.column->addStretch(1);
    return card.frame;
}

QWidget *DeliveryHistoryScreen::table()
{
    const KSection card = kCardSection(QStringLiteral("dh-table"));
    card.column->addWidget(delivery_history::label(t(QStringLiteral("report_delivery_table_title")),
                                                   logistics_type::kHistoryCardTitlePx, QFont::Bold,
                                                   logipal::kInk));
    if (const QString hint = t(QStringLiteral("report_delivery_table_hint")); !hint.isEmpty())
        card.column->addWidget(delivery_history::label(hint, logistics_type::kHistoryHintPx,
                                                       QFont::Normal, logipal::kMuted));
    const QList<area::logistics::DeliveryShipment> &rows = m_page->rows;
    if (rows.isEmpty()) {
        card.column->addWidget(delivery_history::label(t(QStringLiteral("report_no_data")),
                                                       logistics_type::kHistoryNoDataPx,
                                                       QFont::Normal, logipal::kMuted));
        return card.frame;
    }
    // The view gets its texts through this callback, and the guarded pointer lets it answer with
    // the key itself should the screen be gone by then. `m_wide` is handed over once; when the
    // width crosses the limit, the next build makes a new view.
    QPointer<DeliveryHistoryScreen> self(this);
    auto *view = new DhShipmentsView(
        rows, [self](const QString &key) { return self ? self->t(key) : key; }, m_wide);
    view->setObjectName(QStringLiteral("dh_rows"));
    card.column->addWidget(view);
    return card.frame;
}
