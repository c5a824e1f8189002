/*
 * Shows a list of site boxes and the detail of a single box, both from the same endpoint: the list
 * asks with a search text, the detail with an id. In both screens load() stores the parsed answer
 * in a member, and render() builds a fresh widget tree from the members and hands it to the frame;
 * loadingChanged calls render() as well. The search runs on the server, while the status and
 * shortage filters run over the boxes already held. The rules for texts and filters are free
 * functions without widgets.
 */
#include "screens/organisation/rudazo_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/organisation/model/endpoints.h"
#include "screens/organisation/organisation_palette.h"
#include "screens/organisation/organisation_type.h"
#include "ui/image/image.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/kpi.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/theme/icons.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace rudazo {

// Writes whole numbers without a decimal part or exponent, 12.0 as "12", and others with up to 15
// significant digits, 2.5 as "2.5". The 15 digits also hide binary rounding: 0.1 + 0.2 comes out
// as "0.3".
QString numberText(double value)
{
    // The bound keeps the cast to qint64 in range; infinities and NaN fall through to the general
    // form.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

// Both filters must let the box through. The box's status is lowered before the comparison but
// `status` is not, so the caller has to pass it in lower case; "all" switches that filter off.
bool passes(const RudazoBox &box, const QString &status, const QString &shortage)
{
    if (status != u"all" && box.status.toLower() != status)
        return false;
    // The count is cut to a whole number first, so 0.5 counts as no shortage. boxCard uses the
    // same test for its shortage chip, which keeps the chip and the filter in agreement.
    const bool short_ = qint64(box.shortageCount) > 0;
    if (shortage == u"only")
        return short_;
    if (shortage == u"without")
        return !short_;
    // Any value other than "only" and "without" means no shortage filter.
    return true;
}

// Gives "3/5 pcs" for 3 present of 5 expected in the unit "pcs", and "3 pcs" when the expected
// amount is zero or less.
QString quantityText(const RudazoItem &item)
{
    QString out = numberText(item.current);
    if (item.expected > 0)
        out += u'/' + numberText(item.expected);
    return out + u' ' + item.unit;
}

// The end is added only when it is set and differs from the start, so a one-day booking shows its
// date once. Start A, end B and slot S give "A → B S".
QString reservationWhen(const RudazoReservation &reservation)
{
    QString out = reservation.startDate;
    if (!reservation.endDate.isEmpty() && reservation.endDate != reservation.startDate)
        out += QStringLiteral(" → ") + reservation.endDate;
    return out + u' ' + reservation.slot;
}

// Empty parts are left out before joining, so the separator stands only between two texts; with
// both empty the result is empty. The loop goes over pointers to avoid copying the strings.
QString reservationWho(const RudazoReservation &reservation)
{
    QStringList parts;
    for (const QString *part : {&reservation.title, &reservation.responsible}) {
        if (!part->isEmpty())
            parts.append(*part);
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace rudazo

namespace {

namespace rzview {

QIcon boxIcon(QColor color)
{
    return KIcons::named(QStringLiteral("inventory_2"), color);
}

// The icon name and colour a key figure's tile is drawn with.
struct Figure {
    QString icon;
    QColor color;
};

// Picks the look by the server's stat key. A key not listed here still gets a tile, with a plain
// circle in the accent colour.
Figure figure(const QString &key)
{
    if (key == u"boxes")
        return {QStringLiteral("inventory_2"), orgpal::kBoxAccent};
    if (key == u"items")
        return {QStringLiteral("widgets"), orgpal::kBoxItems};
    if (key == u"shortages")
        return {KIcons::kWarning, orgpal::kBoxShortages};
    if (key == u"pending")
        return {QStringLiteral("schedule"), orgpal::kBoxPending};
    return {QStringLiteral("circle"), orgpal::kBoxAccent};
}

/// A count chip: the number, a blank and the text.
KChipLabel *countChip(double value, const QString &text, const char *css)
{
    // The cast drops any fraction, so 2.9 reads "2". Callers that hide empty chips test the count
    // after the same cast, so that 0.5 does not show up as a "0" chip.
    return kStatusChip(QString::number(qint64(value)) + u' ' + text, QString::fromLatin1(css));
}

/// One line of text cut with an ellipsis at the width it gets.
class ElidedText final : public QWidget {
public:
    ElidedText(const QString &text, QFont font, QColor color)
        : m_text(text), m_font(std::move(font)), m_color(color)
    {
        // With the Ignored policy the text's own width does not count in the layout: a long name
        // takes the room that is left instead of widening its row. The height stays that of one
        // line.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The accessible name keeps the whole text, even where the painted one is cut.
        setAccessibleName(text);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics fm(m_font);
        return {fm.horizontalAdvance(m_text), fm.height()};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    [[nodiscard]] QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(m_font);
        p.setPen(m_color);
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(m_font).elidedText(m_text, Qt::ElideRight, width()));
    }

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
};

/// A frame `ratio` times as wide as high, across the width it gets, its child covering it.
class RatioFrame final : public QWidget {
public:
    // The child is taken over as a Qt child of the frame. `ratio` is a divisor and must not be
    // zero.
    RatioFrame(QWidget *child, double ratio) : m_child(child), m_ratio(ratio)
    {
        child->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    // The parent layout asks for heightForWidth() because of this answer; without it the frame
    // would be laid out by its size hint and lose its shape.
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // At a ratio of 1.6, a width of 400 gives 250, and 860 gives 537.5, rounded to 538.
        return int(std::round(width / m_ratio));
    }
    [[nodiscard]] QSize sizeHint() const override { return {400, heightForWidth(400)}; }

protected:
    // No layout manages the child, so it has to be fitted here on every resize.
    void resizeEvent(QResizeEvent *) override { m_child->setGeometry(rect()); }

private:
    QWidget *m_child;
    double m_ratio;
};

/// A page column, at most `maxWidth` wide and centred (0: the full width).
QWidget *pageColumn(QVBoxLayout *&column, int maxWidth = 0)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(0);
    auto *inner = new QWidget;
    if (maxWidth > 0)
        inner->setMaximumWidth(maxWidth);
    column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The column takes the room up to its width; what is left goes to both sides alike.
    row->addStretch(1);
    row->addWidget(inner, 1000);
    row->addStretch(1);
    return content;
}

} // namespace rzview

} // namespace

RudazoThumb::RudazoThumb(const QString &photoUrl, int size, QWidget *parent) : QWidget(parent)
{
    // The size is fixed, which is why the photo below can be placed once, without a layout or a
    // resize handler.
    setFixedSize(size, size);
    if (!kIsTrustedWebUrl(photoUrl))
        return;
    // From here on paintEvent draws nothing, and the KImage child covers the whole thumb.
    m_photo = true;
    auto *fallback = new RudazoThumb(QString(), size);
    KImage::Options options;
    options.url = photoUrl;
    options.width = size;
    options.height = size;
    options.fit = KImage::Fit::Cover;
    options.radius = 11;
    options.fallback = fallback;
    options.background = orgpal::kBoxPhotoFill;
    auto *image = new KImage(std::move(options), this);
    image->setObjectName(QStringLiteral("rudazo-photo"));
    image->setGeometry(0, 0, size, size);
}

void RudazoThumb::paintEvent(QPaintEvent *)
{
    if (m_photo)
        return;
    QPainter p(this);
    kFillBox(p, rect(), orgpal::kBoxThumb.bg, 11);
    // The icon takes 45 % of the side and is centred: 27 in a thumb of 60 with 16.5 around it, 18
    // in one of 40 with 11 around it.
    const qreal side = width() * 0.45;
    const QRectF icon((width() - side) / 2, (height() - side) / 2, side, side);
    KKitStyle::paintIcon(p, icon, rzview::boxIcon(orgpal::kBoxThumb.fg), orgpal::kBoxThumb.fg);
}

// ---- the list

RudazoScreen::RudazoScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("RudazoScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    // A retry shows the page held from before again while it runs.
    loadCycle().setRetryShows(KRetryShows::HeldPage);
    m_frame = kScreenFrame(this, QStringLiteral("rudazo"));
    m_frame.bar->setTitle(S::t(QStringLiteral("mod_rudazo")));
    // The field is created once and not in render(), so the typed text outlives the page rebuilds.
    // It has to exist before the first render() below.
    m_search = new KSearchField(S::t(QStringLiteral("gb_search_hint")), false);
    m_search->setObjectName(QStringLiteral("rudazo-search"));
    // A new search needs the server, so submitting starts a reload; the other filters just render
    // again.
    connect(m_search, &KSearchField::submitted, this, [this] { reload(); });
    connect(this, &KScreen::loadingChanged, this, [this] { render(); });
    render();
}

// Applies the two local filters to the page held, keeping the server's order. No request is made.
QList<RudazoBox> RudazoScreen::shownBoxes() const
{
    QList<RudazoBox> out;
    for (const RudazoBox &box : m_page.boxes) {
        if (rudazo::passes(box, m_status, m_shortage))
            out.append(box);
    }
    return out;
}

QCoro::Task<void> RudazoScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    // An empty field still sends "q", as an empty text.
    query["q"] = kjson::jstr(m_search->text().trimmed());
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::organisation::endpoints::kRudazo.url(), std::move(query));
    const kjson::Object page = co_await std::move(pending);
    // The ticket is tested after the wait and before a member is touched, so the answer of a load
    // that no longer counts is dropped and the page held stays.
    if (!ticket)
        co_return;
    m_page = RudazoPage::fromJson(page);
    // If the load still counts as running here, the new hero, figures and filters appear above a
    // spinner, and the render from loadingChanged brings the cards.
    render();
    Q_EMIT pageShown();
}

// Rebuilds the whole page from m_page, m_status, m_shortage and the loading state. Widgets made
// here hold no state of their own that must survive, so a filter handler just sets its member and
// calls this again.
void RudazoScreen::render()
{
    const bool loading = loadCycle().isLoading();
    // The full loading pane is for when there are no boxes to keep on screen. With boxes held, the
    // hero and filters stay during a reload and only the rows give way to a spinner.
    if (loading && m_page.boxes.isEmpty()) {
        m_frame.showLoading();
        return;
    }
    QVBoxLayout *column = nullptr;
    QWidget *content = rzview::pageColumn(column);
    content->setObjectName(QStringLiteral("rudazo-content"));

    KPageHeroParams hero;
    hero.icon = rzview::boxIcon(KRole::kOnAccent);
    // The server's title wins; the module's own name stands in until a page brings one.
    hero.title = m_page.title.value_or(S::t(QStringLiteral("mod_rudazo")));
    hero.eyebrow = m_page.eyebrow;
    hero.accent = orgpal::kBoxAccent;
    auto *heroView = new KPageHero(std::move(hero));
    heroView->setObjectName(QStringLiteral("rudazo-hero"));
    column->addWidget(heroView);
    column->addSpacing(12);

    if (m_page.stats) {
        QList<QWidget *> tiles;
        for (const RudazoStat &stat : *m_page.stats) {
            const QString &key = stat.key;
            const rzview::Figure look = rzview::figure(key);
            // Only the shortages tile reacts to a click: it is a shortcut to the "only" filter,
            // and the rebuilt segments below then show that choice.
            const bool shortages = key == u"shortages";
            auto *tile = new KKpiTile(KIcons::named(look.icon, look.color), stat.label, stat.value,
                                      look.color, std::nullopt, shortages);
            tile->setObjectName(QStringLiteral("rudazo-stat-") + key);
            if (shortages) {
                connect(tile, &QAbstractButton::clicked, this, [this] {
                    m_shortage = QStringLiteral("only");
                    render();
                });
            }
            tiles.append(tile);
        }
        auto *grid = new KKpiGrid(tiles);
        grid->setObjectName(QStringLiteral("rudazo-stats"));
        column->addWidget(grid);
        column->addSpacing(12);
    }

    auto *filters = new QWidget;
    auto *filterColumn = new QVBoxLayout(filters);
    filterColumn->setContentsMargins(0, 0, 0, 0);
    filterColumn->setSpacing(8);
    // Adding the field to this panel takes it out of the panel of the previous render, so the same
    // object moves from page to page.
    filterColumn->addWidget(m_search);
    const QList<RudazoOption> &statuses = m_page.statuses;
    if (!statuses.isEmpty()) {
        filterColumn->addWidget(new KFieldLabel(m_page.statusCaption));
        auto *menu = new QComboBox;
        menu->setObjectName(QStringLiteral("rudazo-status"));
        menu->setAccessibleName(m_page.statusCaption);
        menu->setMinimumHeight(40);
        menu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        for (const RudazoOption &option : statuses)
            menu->addItem(option.label, option.value);
        // findData answers -1 when the page no longer offers the chosen status. The menu then
        // shows no choice, although m_status goes on filtering.
        menu->setCurrentIndex(menu->findData(m_status));
        // `activated` fires for the user's choice and not for setCurrentIndex, so building the
        // menu cannot set off another render.
        connect(menu, &QComboBox::activated, this, [this, menu](int index) {
            m_status = menu->itemData(index).toString();
            render();
        });
        filterColumn->addWidget(menu);
    }
    const QList<RudazoOption> &shortageOptions = m_page.shortageFilters;
    if (!shortageOptions.isEmpty()) {
        filterColumn->addWidget(new KFieldLabel(m_page.shortageCaption));
        QList<KSegmented::Segment> segments;
        for (const RudazoOption &option : shortageOptions)
            segments.append({option.value, option.label});
        // The segments start on m_shortage, which also carries over a choice made through the
        // shortages tile.
        auto *segmented = new KSegmented(segments, m_shortage);
        segmented->setObjectName(QStringLiteral("rudazo-shortage"));
        connect(segmented, &KSegmented::changed, this, [this](const QString &value) {
            m_shortage = value;
            render();
        });
        filterColumn->addWidget(segmented);
    }
    KPanelParams panelParams;
    panelParams.child = filters;
    auto *panel = new KPanel(std::move(panelParams));
    panel->setObjectName(QStringLiteral("rudazo-filters"));
    column->addWidget(panel);
    column->addSpacing(12);

    if (loading) {
        auto *spinner = new KLoading;
        spinner->setObjectName(QStringLiteral("rudazo-rows-loading"));
        spinner->setMinimumHeight(120);
        column->addWidget(spinner);
    } else {
        const QList<RudazoBox> shown = shownBoxes();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (i > 0)
                column->addSpacing(8);
            column->addWidget(boxCard(shown[i]));
        }
        // The same note serves a page without boxes and filters that let none through.
        if (shown.isEmpty()) {
            auto *empty =
                new KEmpty(S::t(QStringLiteral("gb_empty")), rzview::boxIcon(orgpal::kMuted));
            empty->setObjectName(QStringLiteral("rudazo-empty"));
            column->addWidget(empty);
        }
    }
    column->addStretch(1);
    m_frame.showContent(content);
}

QWidget *RudazoScreen::boxCard(const RudazoBox &box)
{
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new RudazoThumb(box.photoUrl, 60), 0, Qt::AlignTop);

    auto *texts = new QWidget;
    auto *textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(6);
    auto *head = new QWidget;
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(8);
    auto *code = new KKitLabel(box.code, organisation_type::kBoxCardCodeExtraBoldPx,
                               QFont::ExtraBold, orgpal::kBoxCode);
    headRow->addWidget(code);
    auto *name = new rzview::ElidedText(
        box.name, KKitStyle::font(organisation_type::kBoxCardElidedTextPx, QFont::DemiBold),
        orgpal::kInk);
    // The stretch gives the name all the room the code leaves, and the name is cut when that is
    // too little.
    headRow->addWidget(name, 1);
    textColumn->addWidget(head);

    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("rudazo-chips"));
    auto *flow = new KFlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(kStatusChip(box.statusLabel, QString::fromLatin1(orgpal::kBoxStatusCss)));
    flow->addWidget(
        rzview::countChip(box.itemsCount, S::t(QStringLiteral("gb_items")), orgpal::kBoxCountCss));
    // Each entry is a count, the key of its text and its chip colour. Unlike the status and the
    // item count, these chips appear only from 1 upwards.
    const std::tuple<double, const char *, const char *> extras[] = {
        {box.shortageCount, "gb_shortage", orgpal::kBoxShortageCss},
        {box.pendingReplenishments, "gb_replenish", orgpal::kBoxRestockCss},
        {box.upcomingReservations, "gb_reservations", orgpal::kBoxReservationsCss},
    };
    for (const auto &[value, text, css] : extras) {
        if (qint64(value) > 0)
            flow->addWidget(rzview::countChip(value, S::t(QString::fromLatin1(text)), css));
    }
    textColumn->addWidget(chips);
    row->addWidget(texts, 1);

    // The id is copied for the click handler, as `box` refers to an element of a list that is gone
    // once render() returns.
    const qint64 id = box.id;
    auto *card = new KCard(body, QMargins(12, 12, 12, 12), true);
    card->setObjectName(QStringLiteral("rudazo-box-%1").arg(id));
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    card->setAccessibleName(box.code + u' ' + box.name);
    connect(card, &QAbstractButton::clicked, this, [id] {
        // An id below 1 names no box, so the click does nothing.
        if (id < 1)
            return;
        KOpenParams params;
        params.id = id;
        // The handler does not wait for the navigation; the text names the detached work.
        kDetach(KNav::instance().open(QStringLiteral("rudazo"), params),
                QStringLiteral("opening a site box"));
    });
    return card;
}

// ---- the detail

RudazoDetailScreen::RudazoDetailScreen(qint64 id, QWidget *parent) : KScreen(parent), m_id(id)
{
    setObjectName(QStringLiteral("RudazoDetailScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    m_frame = kScreenFrame(this, QStringLiteral("rudazo-detail"));
    connect(this, &KScreen::loadingChanged, this, [this] { render(); });
    // m_box is still empty here, so this first render shows the loading pane under the module's
    // name.
    render();
}

// The module's name until a box has arrived, then "code · name".
QString RudazoDetailScreen::title() const
{
    if (!m_box)
        return S::t(QStringLiteral("mod_rudazo"));
    return m_box->code + QStringLiteral(" · ") + m_box->name;
}

QCoro::Task<void> RudazoDetailScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    // The same endpoint as the list; the "id" in place of "q" asks for a single box, read as a
    // RudazoBoxPage.
    query["id"] = m_id;
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::organisation::endpoints::kRudazo.url(), std::move(query));
    const kjson::Object page = co_await std::move(pending);
    if (!ticket)
        co_return;
    m_box = RudazoBoxPage::fromJson(page);
    // The page follows when the load has ended (`loadingChanged`).
    Q_EMIT pageShown();
}

// One row of the item list: thumb, then name and code, then the quantity with any shortage at the
// right edge.
QWidget *RudazoDetailScreen::itemLine(const RudazoItem &item)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("rudazo-item"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(10);
    row->addWidget(new RudazoThumb(item.photoUrl, 40), 0, Qt::AlignTop);

    auto *middle = new QVBoxLayout;
    middle->setSpacing(2);
    middle->addWidget(
        kKitText(item.name, organisation_type::kItemLineBoldPx, QFont::Bold, orgpal::kInk));
    const QString &code = item.code;
    if (!code.isEmpty())
        middle->addWidget(
            kKitText(code, organisation_type::kItemLineNormalPx, QFont::Normal, orgpal::kMuted));
    row->addLayout(middle, 1);

    auto *end = new QVBoxLayout;
    end->setSpacing(2);
    auto *quantity =
        new KKitLabel(rudazo::quantityText(item), organisation_type::kItemLineQuantityBoldPx,
                      QFont::Bold, orgpal::kInk);
    quantity->setObjectName(QStringLiteral("rudazo-item-quantity"));
    quantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    end->addWidget(quantity);
    // This is the item's own figure, not expected minus current. It goes through numberText, so
    // 1.5 missing stays "1.5", where the count chips would drop the fraction.
    const double missing = item.missing;
    if (missing > 0) {
        auto *short_ = new KKitLabel(
            rudazo::numberText(missing) + u' ' + S::t(QStringLiteral("gb_shortage")),
            organisation_type::kItemLineShortDemiBoldPx, QFont::DemiBold, orgpal::kBoxMissing);
        short_->setObjectName(QStringLiteral("rudazo-item-missing"));
        short_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        end->addWidget(short_);
    }
    // Takes up the spare height, so the quantity stays level with the name when the middle column
    // is taller.
    end->addStretch(1);
    row->addLayout(end);
    return line;
}

void RudazoDetailScreen::render()
{
    // Set before the early return, so a reload keeps the known box's name above the loading pane.
    m_frame.bar->setTitle(title());
    // Unlike the list, a reload replaces the whole page with the loading pane, even with a box
    // held.
    if (!m_box || loadCycle().isLoading()) {
        m_frame.showLoading();
        return;
    }
    const RudazoBoxPage &box = *m_box;
    QVBoxLayout *column = nullptr;
    // A readable column on wide windows: the photo keeps its shape without filling the screen.
    QWidget *content = rzview::pageColumn(column, 860);
    content->setObjectName(QStringLiteral("rudazo-detail-content"));

    const QString &photo = box.photoUrl;
    // Without an accepted URL both the frame and its spacing are left out, and the page starts
    // with the head card.
    if (kIsTrustedWebUrl(photo)) {
        KImage::Options options;
        options.url = photo;
        options.fit = KImage::Fit::Cover;
        options.radius = 13;
        options.background = orgpal::kBoxPhotoFill;
        // A bare widget stands in for the photo here, not the box icon the thumbs use.
        options.fallback = new QWidget;
        auto *image = new KImage(std::move(options));
        image->setObjectName(QStringLiteral("rudazo-detail-photo"));
        // The image gets no width or height in its options; the frame sizes it, 860 by 538 at the
        // column's widest.
        column->addWidget(new rzview::RatioFrame(image, 1.6));
        column->addSpacing(12);
    }

    auto *head = new QWidget;
    auto *headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(0, 0, 0, 0);
    headColumn->setSpacing(8);
    auto *headLine = new QWidget;
    auto *headFlow = new KFlowLayout(headLine, 10, 6);
    headFlow->setContentsMargins(0, 0, 0, 0);
    headFlow->addWidget(new KKitLabel(box.code, organisation_type::kRudazoDetailScreenExtraBoldPx,
                                      QFont::ExtraBold, orgpal::kBoxCode));
    headFlow->addWidget(new KKitLabel(box.name, organisation_type::kRudazoDetailScreenBoldPx,
                                      QFont::Bold, orgpal::kInk));
    headFlow->addWidget(kStatusChip(box.statusLabel, QString::fromLatin1(orgpal::kBoxStatusCss)));
    headColumn->addWidget(headLine);
    // Trimming only decides whether there is anything to show; the notes themselves appear as they
    // came.
    if (!box.notes.trimmed().isEmpty()) {
        auto *notesLabel =
            kKitText(box.notes, organisation_type::kRudazoDetailScreenNotesLabelNormalPx,
                     QFont::Normal, orgpal::kMuted);
        notesLabel->setObjectName(QStringLiteral("rudazo-notes"));
        headColumn->addWidget(notesLabel);
    }
    auto *headCard = new KCard(head);
    headCard->setObjectName(QStringLiteral("rudazo-head"));
    column->addWidget(headCard);
    column->addSpacing(12);

    const QList<RudazoItem> &items = box.items;
    // The number in brackets counts the item lines, not their quantities: three lines give "(3)".
    auto *itemsTitle = new KSectionTitle(S::t(QStringLiteral("gb_items")) + QStringLiteral(" (") +
                                         QString::number(items.size()) + u')');
    itemsTitle->setObjectName(QStringLiteral("rudazo-items-title"));
    column->addWidget(itemsTitle);
    if (items.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("gb_empty")), rzview::boxIcon(orgpal::kMuted));
        empty->setObjectName(QStringLiteral("rudazo-items-empty"));
        column->addWidget(empty);
    } else {
        auto *list = new QWidget;
        auto *listColumn = new QVBoxLayout(list);
        listColumn->setContentsMargins(0, 0, 0, 0);
        listColumn->setSpacing(0);
        for (const RudazoItem &item : items)
            listColumn->addWidget(itemLine(item));
        auto *card = new KCard(list, QMargins(14, 6, 14, 6));
        card->setObjectName(QStringLiteral("rudazo-items"));
        column->addWidget(card);
    }
    column->addSpacing(12);

    const QList<RudazoReservation> &reservations = box.reservations;
    // Without reservations the whole section goes, title included, whereas an empty item list
    // keeps its title and shows a note.
    if (!reservations.isEmpty()) {
        auto *title = new KSectionTitle(S::t(QStringLiteral("gb_reservations")));
        title->setObjectName(QStringLiteral("rudazo-reservations-title"));
        column->addWidget(title);
        for (qsizetype i = 0; i < reservations.size(); ++i) {
            if (i > 0)
                column->addSpacing(6);
            auto *body = new QWidget;
            auto *row = new QHBoxLayout(body);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(10);
            auto *icon = new QLabel;
            // The pixmap is made for the widget's pixel ratio, so the icon stays sharp on scaled
            // displays.
            icon->setPixmap(KIcons::pixmap(QStringLiteral("event_available"), 20,
                                           orgpal::kBoxAccent, devicePixelRatioF()));
            row->addWidget(icon, 0, Qt::AlignTop);
            auto *lines = new QVBoxLayout;
            lines->setSpacing(2);
            auto *when = kKitText(rudazo::reservationWhen(reservations[i]),
                                  organisation_type::kRudazoDetailScreenWhenBoldPx, QFont::Bold,
                                  orgpal::kInk);
            when->setObjectName(QStringLiteral("rudazo-reservation-when"));
            lines->addWidget(when);
            auto *who = kKitText(rudazo::reservationWho(reservations[i]),
                                 organisation_type::kRudazoDetailScreenWhoNormalPx, QFont::Normal,
                                 orgpal::kMuted);
            who->setObjectName(QStringLiteral("rudazo-reservation-who"));
            lines->addWidget(who);
            row->addLayout(lines, 1);
            auto *card = new KCard(body, QMargins(12, 10, 12, 10));
            card->setObjectName(QStringLiteral("rudazo-reservation"));
            column->addWidget(card);
        }
        column->addSpacing(12);
    }

    auto *hint = new KHintBar(S::t(QStringLiteral("gb_hint")), rzview::boxIcon(KTone::kBlue600));
    hint->setObjectName(QStringLiteral("rudazo-hint"));
    column->addWidget(hint);
    auto *web = new KOpenWebButton(box.webUrl);
    web->setObjectName(QStringLiteral("rudazo-web"));
    column->addWidget(web);
    column->addStretch(1);
    // The finished tree is handed over last, so the frame does not show a half-built page.
    m_frame.showContent(content);
}
