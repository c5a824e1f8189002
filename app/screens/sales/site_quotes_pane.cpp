/*
 * Draws the website quote requests from a stored copy of the leads page, in three stacked parts: a
 * hero with status chips, a filter bar, and the requests that pass the filters as cards or table
 * rows. setPage stores the page and draws the three parts; the choose and clear methods change the
 * filter members first and then redraw the parts that depend on them. Rows and their buttons
 * change nothing themselves: they hand a copy of their item to the hooks, and the list follows
 * when setPage brings a new page. A redraw can run inside a signal of the very widget it replaces,
 * so old widgets are hidden at once and deleted later.
 */
#include "screens/sales/site_quotes_pane.h"
#include "core/json_read.h"

#include "screens/sales/lead_kit.h"
#include "screens/sales/sales_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace sitequotes {

constexpr QColor kAccent = KTone::kIndigo600;
constexpr QColor kDeleteTone = KTone::kRed600;
constexpr QColor kViewTone = KTone::kChosen;
// The header and the wide rows share these three widths, and must also agree on margins, spacing
// and the stretches 2, 3, 2, 2 for their columns to line up. At a width of 1000, margins (24),
// fixed columns (274) and six gaps (60) leave 642 for nine stretch parts, about 143 for a 2 and
// 214 for the 3, where no cell needs more.
constexpr int kIdWidth = 44;
constexpr int kDateWidth = 130;
constexpr int kActionsWidth = 100;

// The order of the hero's chips. The keys must match those in the page's counts and the items'
// status; a status outside this list gets no chip but can still be picked in the dropdown when the
// page labels it.
const char *const kStatuses[] = {"new", "in_review", "converted", "archived"};

// An unknown type key falls through to the generic document icon, so a new type on the server
// still gets a badge with its own label.
QString typeIcon(const QString &type)
{
    if (type == u"project_development")
        return QStringLiteral("architecture");
    if (type == u"guided_material")
        return QStringLiteral("auto_fix_high");
    if (type == u"generic_service")
        return QStringLiteral("handyman");
    if (type == u"system_development")
        return QStringLiteral("laptop");
    return QStringLiteral("description");
}

// The box has no parent yet; the layout it is added to gives it one. A caller that drops the box
// without adding it must delete it.
QWidget *column()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return box;
}

// The cast is unchecked, so pass just boxes made by column(), or others whose layout is a
// QVBoxLayout.
QVBoxLayout *columnOf(QWidget *box)
{
    return static_cast<QVBoxLayout *>(box->layout());
}

QLabel *oneLine(const QString &text, qreal px, QFont::Weight weight, const QColor &color)
{
    QLabel *label = leadkit::plain(text, px, weight, color);
    // Ignored takes the text's length out of the width calculation, so a long title is cut by its
    // column instead of pushing the table wider. The tooltip then carries the whole text.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Tooltips render text that looks like HTML; escaping keeps markup typed into a request from
    // being interpreted.
    label->setToolTip(text.toHtmlEscaped());
    return label;
}

// An empty title shows "-", so the block keeps its first line, while an empty summary takes no
// line.
QWidget *titleBlock(const SiteQuoteItem &item)
{
    QWidget *box = column();
    const QString title = item.title;
    QLabel *titleLabel =
        oneLine(title.isEmpty() ? QStringLiteral("-") : title,
                sales_type::kTitleBlockTitleLabelBoldPx, QFont::Bold, KRole::kText);
    titleLabel->setObjectName(QStringLiteral("sq_title_") + item.idText);
    columnOf(box)->addWidget(titleLabel);
    if (const QString summary = item.summary; !summary.isEmpty())
        columnOf(box)->addWidget(oneLine(summary, sales_type::kTitleBlockSummaryNormalPx,
                                         QFont::Normal, KRole::kTextMuted));
    const qint64 parts = item.partsCount;
    const qint64 materials = item.materialsCount;
    // One count line at most, with 3D parts going before materials: 2 parts and 5 materials show
    // "2 3D", 0 and 5 show "5 mat.", and 0 and 0 show no line.
    if (parts > 0)
        columnOf(box)->addWidget(new leadkit::MutedLine(
            QStringLiteral("view_in_ar"), QString::number(parts) + QStringLiteral(" 3D"), 1));
    else if (materials > 0)
        columnOf(box)->addWidget(new leadkit::MutedLine(
            QStringLiteral("widgets"), QString::number(materials) + QStringLiteral(" mat."), 1));
    return box;
}

QWidget *statusBlock(const SiteQuoteItem &item)
{
    QWidget *box = column();
    columnOf(box)->addWidget(
        leadkit::badge(item.statusLabel, leadkit::quoteStatusTone(item.status)), 0, Qt::AlignLeft);
    // An id of 0 or less means no linked record, and the line is left out; 57 shows as "#57".
    if (const qint64 linked = item.linkedSalesRecordId; linked > 0)
        columnOf(box)->addWidget(new leadkit::MutedLine(
            QStringLiteral("link"), QStringLiteral("#") + QString::number(linked), 1));
    return box;
}

KChipLabel *typeBadge(const SiteQuoteItem &item)
{
    return leadkit::badge(item.typeLabel, kAccent, typeIcon(item.typeKey));
}

QWidget *actions(const SiteQuoteItem &item, const LeadsPage &page, bool canDelete,
                 const SiteQuotesHooks &hooks)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The leading stretch pushes the buttons to the right edge, under the right-aligned header
    // caption, also when the delete button is missing.
    row->addStretch(1);
    const QString id = QString::number(item.id);
    auto *view = new leadkit::IconButton(QStringLiteral("visibility"), kViewTone,
                                         page.texts.label(QStringLiteral("view")));
    view->setFilled(true);
    view->setObjectName(QStringLiteral("sq_view_") + id);
    // The lambda copies the hooks and the item, because the references passed in need not outlive
    // this call while the button does.
    QObject::connect(view, &QAbstractButton::clicked, box, [hooks, item] { hooks.open(item); });
    row->addWidget(view);
    // Without the right to delete, the button is not built at all, rather than shown disabled.
    if (canDelete) {
        auto *remove = new leadkit::IconButton(
            QStringLiteral("delete_outline"), kDeleteTone,
            page.texts.label(QStringLiteral("commercial_sales_site_quote_delete_title")));
        remove->setObjectName(QStringLiteral("sq_delete_") + id);
        QObject::connect(remove, &QAbstractButton::clicked, box,
                         [hooks, item] { hooks.remove(item); });
        row->addWidget(remove);
    }
    return box;
}

QWidget *tableHeader(const LeadsPage &page)
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("sq_table_header"));
    // A child widget does not paint its palette's window colour by itself; without this flag the
    // header would show its parent's background.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, KRole::kSurfaceSubtle);
    header->setPalette(palette);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    // "#" is a literal caption and skips the label lookup; the other keys are translated by the
    // page's texts.
    const auto label = [&page](const QString &key) {
        return leadkit::plain(key == u"#" ? key : page.texts.label(key),
                              sales_type::kTableHeaderBoldPx, QFont::Bold, KRole::kTextSecondary);
    };
    QLabel *hash = label(QStringLiteral("#"));
    hash->setFixedWidth(kIdWidth);
    row->addWidget(hash);
    row->addWidget(label(QStringLiteral("type")), 2);
    row->addWidget(label(QStringLiteral("title")), 3);
    row->addWidget(label(QStringLiteral("commercial_sales_site_quote_contact")), 2);
    row->addWidget(label(QStringLiteral("status")), 2);
    QLabel *date = label(QStringLiteral("date"));
    date->setFixedWidth(kDateWidth);
    row->addWidget(date);
    QLabel *acts = label(QStringLiteral("actions"));
    acts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    acts->setFixedWidth(kActionsWidth);
    row->addWidget(acts);
    return header;
}

// A dropdown with its icon and caption; the combo box carries the view key.
QWidget *dropdown(const QString &icon, const QString &caption, QComboBox *combo)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(
        new KIconView(KIcons::named(icon, KRole::kTextSecondary), 16, KRole::kTextSecondary));
    row->addWidget(
        leadkit::plain(caption, sales_type::kDropdownBoldPx, QFont::Bold, KRole::kTextSecondary));
    row->addWidget(combo, 1);
    return box;
}

} // namespace sitequotes

// ---- one request

SiteQuoteRow::SiteQuoteRow(const SiteQuoteItem &item, const LeadsPage &page, bool wide,
                           bool canDelete, const SiteQuotesHooks &hooks, QWidget *parent)
    : KTappable(parent), m_tone(leadkit::quoteStatusTone(item.status)), m_wide(wide)
{
    const QString id = QString::number(item.id);
    setObjectName(QStringLiteral("sq_row_") + id);
    setAccessibleName(item.title);
    // The item is captured by value, so the row opens the request it was drawn from even after the
    // pane has taken a new page.
    connect(this, &QAbstractButton::clicked, this, [hooks, item] { hooks.open(item); });
    const QString who = item.companyName + QStringLiteral(" · ") + item.requesterName;
    if (wide) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        QLabel *number = leadkit::plain(id, sales_type::kSiteQuoteRowNumberBoldPx, QFont::Bold,
                                        KRole::kTextMuted);
        number->setFixedWidth(sitequotes::kIdWidth);
        number->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row->addWidget(number);
        QWidget *type = sitequotes::column();
        sitequotes::columnOf(type)->addWidget(sitequotes::typeBadge(item), 0, Qt::AlignLeft);
        row->addWidget(type, 2);
        row->addWidget(sitequotes::titleBlock(item), 3);
        QWidget *contact = sitequotes::column();
        sitequotes::columnOf(contact)->addWidget(sitequotes::oneLine(
            item.companyName, sales_type::kSiteQuoteRowBoldPx, QFont::Bold, KRole::kText));
        sitequotes::columnOf(contact)->addWidget(
            sitequotes::oneLine(item.requesterName, sales_type::kSiteQuoteRowNormalPx,
                                QFont::Normal, KRole::kTextMuted));
        row->addWidget(contact, 2);
        row->addWidget(sitequotes::statusBlock(item), 2);
        QLabel *date = leadkit::plain(item.createdAt, sales_type::kSiteQuoteRowDateNormalPx,
                                      QFont::Normal, KRole::kTextMuted);
        date->setFixedWidth(sitequotes::kDateWidth);
        date->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row->addWidget(date);
        QWidget *buttons = sitequotes::actions(item, page, canDelete, hooks);
        buttons->setFixedWidth(sitequotes::kActionsWidth);
        row->addWidget(buttons, 0, Qt::AlignTop);
        // A trailing stretch keeps the content of a short cell at the top when a neighbour makes
        // the row taller. The number and date labels have no layout and use their own top
        // alignment. The buttons must stay excluded: their layout is horizontal, so the cast would
        // be wrong, and they are already aligned to the top.
        for (int i = 0; i < row->count(); ++i) {
            if (auto *cell = row->itemAt(i)->widget(); cell && cell->layout() && cell != buttons)
                static_cast<QVBoxLayout *>(cell->layout())->addStretch(1);
        }
        // A parent layout asks the row's layout itself, which answers no height for a row
        // without a wrapping line: the minimum keeps such a row its height.
        setMinimumHeight(layout()->totalMinimumSize().height());
        return;
    }
    auto *card = new QVBoxLayout(this);
    card->setContentsMargins(12, 12, 12, 12);
    card->setSpacing(6);
    auto *head = new QWidget;
    auto *flow = new KFlowLayout(head, 8, 6);
    for (QWidget *part :
         {static_cast<QWidget *>(leadkit::plain(QStringLiteral("#") + id,
                                                sales_type::kSiteQuoteRowBoldPx, QFont::Bold,
                                                KRole::kTextMuted)),
          static_cast<QWidget *>(sitequotes::typeBadge(item)), sitequotes::statusBlock(item)}) {
        // Changing the parent leaves a widget hidden, so show() has to follow; the part then
        // appears together with the row.
        part->setParent(head);
        part->show();
        flow->addWidget(part);
    }
    card->addWidget(head);
    card->addWidget(sitequotes::titleBlock(item));
    card->addWidget(new leadkit::MutedLine(QStringLiteral("business"), who));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new leadkit::MutedLine(QStringLiteral("schedule"), item.createdAt, 1), 1);
    bottom->addWidget(sitequotes::actions(item, page, canDelete, hooks));
    card->addLayout(bottom);
    // Must stay after the last addition to the card, since the minimum covers just what the layout
    // holds at this moment.
    setMinimumHeight(layout()->totalMinimumSize().height());
}

// The class reports height-for-width in both forms, so a parent layout may ask here for a table
// row as well as for a card whose badges wrap onto more lines when narrow.
int SiteQuoteRow::heightForWidth(int width) const
{
    // A layout without a height-for-width child answers -1: its size hint then holds.
    const int height = layout()->totalHeightForWidth(width);
    return height >= 0 ? height : layout()->totalSizeHint().height();
}

QSize SiteQuoteRow::sizeHint() const
{
    return layout()->totalSizeHint();
}

QSize SiteQuoteRow::minimumSizeHint() const
{
    return layout()->totalMinimumSize();
}

// Rows are stacked without spacing, so one line per row is enough to separate them. A wide row
// draws it on top, which also divides the first row from the table header; a card draws it on its
// last pixel line, height() - 1. The feedback comes last so that it lies over the tint.
void SiteQuoteRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_wide) {
        // A copy, because the alpha is changed to 3% and the row's own tone must keep its full
        // strength.
        QColor tint = m_tone;
        tint.setAlphaF(0.03f);
        p.fillRect(rect(), tint);
        p.setPen(QPen(KRole::kBorder, 1));
        p.drawLine(0, 0, width(), 0);
    } else {
        p.setPen(QPen(KRole::kBorder, 1));
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
    paintFeedback(p);
}

// ---- the pane

SiteQuotesPane::SiteQuotesPane(SiteQuotesHooks hooks, QWidget *parent)
    : QWidget(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("leads_quotes_pane"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(KTheme::kSpaceM);
    m_heroSlot = new QVBoxLayout;
    m_heroSlot->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_heroSlot);

    // The direction here is just a start; layOutFilters sets it from the width form on each run.
    m_filters = new QBoxLayout(QBoxLayout::TopToBottom);
    m_filters->setSpacing(10);
    outer->addLayout(m_filters);
    // The field and the clear button are made once and reused, unlike the dropdowns, so typed text
    // and focus outlast a redraw. They have no parent until layOutFilters first adds them.
    m_search = new KSearchField;
    m_search->setObjectName(QStringLiteral("sq_search"));
    // Typing redraws the list alone; the hero and the dropdowns do not depend on the search text.
    connect(m_search, &KSearchField::changed, this, [this] { renderContent(); });
    connect(m_search, &KSearchField::submitted, this, [this] { renderContent(); });
    auto *clear = new leadkit::IconButton(QStringLiteral("cleaning_services"),
                                          KRole::kTextSecondary, QString());
    clear->setObjectName(QStringLiteral("sq_clear"));
    connect(clear, &QAbstractButton::clicked, this, &SiteQuotesPane::clearFilters);
    m_clear = clear;

    m_contentSlot = new QVBoxLayout;
    m_contentSlot->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_contentSlot);
}

SiteQuotesPane::~SiteQuotesPane()
{
    // The search field and the clear button join the pane with its first filters; a pane gone
    // before its page came still holds them alone.
    if (m_search && !m_search->parent())
        delete m_search;
    if (m_clear && !m_clear->parent())
        delete m_clear;
}

QString SiteQuotesPane::t(const QString &key) const
{
    return m_page.texts.label(key);
}

// The page is copied, so later filter changes redraw without asking the screen again. The status,
// type and search text carry over, and the type is checked before anything is drawn, because both
// the dropdown and the list read it.
void SiteQuotesPane::setPage(const LeadsPage &page, bool wide)
{
    m_page = page;
    m_wide = wide;
    // A type the new page no longer lists would hide the whole list, so it falls back: with
    // "generic_service" chosen and just "guided_material" listed, m_type becomes "all". The status
    // is not reset here; renderFilters adds an entry for a missing one.
    if (m_type != u"all") {
        bool known = false;
        for (const auto &[key, label] : m_page.quotes.typeLabels)
            known = known || key == m_type;
        if (!known)
            m_type = QStringLiteral("all");
    }
    m_search->setPlaceholderText(t(QStringLiteral("search")) + QStringLiteral("..."));
    m_clear->setToolTip(t(QStringLiteral("clear_filters")).toHtmlEscaped());
    m_clear->setAccessibleName(t(QStringLiteral("clear_filters")));
    renderHero();
    renderFilters();
    renderContent();
}

// An unchanged form returns early, which spares rebuilding the rows. The hero does not depend on
// the form and is left as it is, and the dropdowns are rearranged, not rebuilt.
void SiteQuotesPane::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    layOutFilters();
    renderContent();
}

// Reached from both a chip and the status dropdown, so both are redrawn to show the same choice.
// An empty status counts as "all"; other values are taken without a check against the page.
void SiteQuotesPane::chooseStatus(const QString &status)
{
    m_status = status.isEmpty() ? QStringLiteral("all") : status;
    renderHero();
    renderFilters();
    renderContent();
}

// The hero is left alone: its counts come from the page and are not narrowed by the type.
void SiteQuotesPane::chooseType(const QString &type)
{
    m_type = type.isEmpty() ? QStringLiteral("all") : type;
    renderFilters();
    renderContent();
}

void SiteQuotesPane::clearFilters()
{
    // Both members are reset before the search is cleared, so if clearing the field signals a
    // change, the list drawn in response already uses the new filters.
    m_status = QStringLiteral("all");
    m_type = QStringLiteral("all");
    m_search->clear();
    renderHero();
    renderFilters();
    renderContent();
}

void SiteQuotesPane::renderHero()
{
    // The chip whose callback is running may sit inside this hero, so it must not be deleted
    // directly. Hidden, it takes no room in the slot, and the layout drops it once it is
    // destroyed.
    if (m_hero) {
        m_hero->hide();
        m_hero->deleteLater();
    }
    const QHash<QString, qint64> &counts = m_page.quotes.counts;
    const QList<std::pair<QString, QString>> &labels = m_page.quotes.statusLabels;
    QList<KStat> stats;
    // The total has no tone, no callback and is never marked as chosen. Going back to "all" goes
    // through the dropdown or the clear button.
    stats.append({t(QStringLiteral("all")),
                  QString::number(counts.value(QStringLiteral("all"))),
                  std::nullopt,
                  QIcon(),
                  {},
                  false});
    for (const char *status : sitequotes::kStatuses) {
        const QString key = QString::fromLatin1(status);
        QString label = key;
        // The key stands in when the page has no label for it, and a missing count reads as 0:
        // "archived" with neither shows as "archived" and 0.
        for (const auto &[catalogKey, catalogLabel] : labels) {
            if (catalogKey == key)
                label = catalogLabel;
        }
        // The key is captured by value, since the loop variable is gone by the time the chip is
        // tapped.
        stats.append({label, QString::number(counts.value(key)), leadkit::quoteStatusTone(key),
                      QIcon(), [this, key] { chooseStatus(key); }, m_status == key});
    }
    auto *chips = new KStatChips(std::move(stats));
    chips->setObjectName(QStringLiteral("sq_stats"));
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("public"), sitequotes::kAccent);
    params.softIcon = true;
    params.accent = sitequotes::kAccent;
    params.title = t(QStringLiteral("commercial_sales_site_quotes_title"));
    params.subtitle = t(QStringLiteral("commercial_sales_site_quotes_hint"));
    params.bottom = chips;
    m_hero = new KPageHero(std::move(params));
    m_hero->setObjectName(QStringLiteral("sq_hero"));
    m_heroSlot->addWidget(m_hero);
}

// Rebuilds both dropdowns, as their entries, captions and selection come from the page and the
// current filters. The object names carry the chosen keys, so they change with the choice.
void SiteQuotesPane::renderFilters()
{
    // A choice in a dropdown leads back here while its signal is still being delivered, hence the
    // deferred deletion. Taking the box out of the layout at once keeps the old and new ones from
    // standing side by side.
    for (QPointer<QWidget> *box : {&m_statusBox, &m_typeBox}) {
        if (*box) {
            m_filters->removeWidget(*box);
            (*box)->hide();
            (*box)->deleteLater();
        }
    }
    auto *status = new QComboBox;
    status->setObjectName(QStringLiteral("sq_status_") + m_status);
    status->addItem(t(QStringLiteral("all")), QStringLiteral("all"));
    bool listed = m_status == u"all";
    for (const auto &[key, label] : m_page.quotes.statusLabels) {
        status->addItem(label, key);
        listed = listed || key == m_status;
    }
    // Keeps the dropdown truthful when the chosen status is not among the page's labels: with
    // "new" and "in_review" listed and "converted" chosen, the raw key is added at index 3 and
    // selected, instead of showing "all" over a filtered list.
    if (!listed)
        status->addItem(m_status, m_status);
    status->setCurrentIndex(std::max(0, status->findData(m_status)));
    // activated fires on the user's choice and not on setCurrentIndex, so building the dropdown
    // does not call chooseStatus and loop.
    connect(status, &QComboBox::activated, this,
            [this, status](int index) { chooseStatus(status->itemData(index).toString()); });

    auto *type = new QComboBox;
    type->setObjectName(QStringLiteral("sq_type_") + m_type);
    type->addItem(t(QStringLiteral("all")), QStringLiteral("all"));
    for (const auto &[key, label] : m_page.quotes.typeLabels)
        type->addItem(label, key);
    type->setCurrentIndex(std::max(0, type->findData(m_type)));
    connect(type, &QComboBox::activated, this,
            [this, type](int index) { chooseType(type->itemData(index).toString()); });

    m_statusBox = sitequotes::dropdown(QStringLiteral("flag"), t(QStringLiteral("status")), status);
    m_typeBox = sitequotes::dropdown(QStringLiteral("layers"), t(QStringLiteral("type")), type);
    layOutFilters();
}

void SiteQuotesPane::layOutFilters()
{
    // takeAt hands over the layout item, which must be deleted here. The widget in it survives and
    // is added again below.
    while (m_filters->count() > 0)
        delete m_filters->takeAt(0);
    m_filters->setDirection(m_wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    const QList<QWidget *> parts{m_statusBox, m_typeBox, m_search, m_clear};
    for (QWidget *part : parts) {
        // Before the first page there are no dropdown boxes yet, although setWide can already lead
        // here.
        if (!part)
            continue;
        // setFixedWidth sets both limits, so both are lifted first; otherwise a box fixed at 220
        // in the wide form would stay 220 when stacked in the narrow one.
        part->setMinimumWidth(0);
        part->setMaximumWidth(QWIDGETSIZE_MAX);
        m_filters->addWidget(part);
    }
    if (m_wide && m_statusBox && m_typeBox) {
        m_statusBox->setFixedWidth(220);
        m_typeBox->setFixedWidth(220);
        m_search->setFixedWidth(300);
        // Takes up the remaining width, so the controls stay together on the left.
        m_filters->addStretch(1);
    }
    // Comes after the loop, which has just lifted the button's width limits.
    m_clear->setFixedSize(m_clear->sizeHint());
}

// Rebuilds the list from the stored page and the current filters. m_shown is refilled in the same
// pass as the visible items, so shownIds() matches the rows and their order, and is empty when an
// empty pane is shown.
void SiteQuotesPane::renderContent()
{
    if (m_content) {
        m_contentSlot->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    const QList<SiteQuoteItem> &items = m_page.quotes.items;
    const bool canDelete = m_page.quotes.canDelete;
    // The comparison below is case-sensitive and just the term is lowered here, so it relies on
    // the item's search text being in lower case already. A term of spaces trims to nothing and
    // filters nothing.
    const QString term = m_search->text().trimmed().toLower();
    m_shown.clear();
    QList<SiteQuoteItem> visible;
    // An item must pass all three tests. With status "new", type "all" and term "gear", a new
    // request of whatever type stays if its search text contains "gear"; an archived one is
    // dropped at the first test.
    for (const SiteQuoteItem &item : items) {
        if (m_status != u"all" && item.status != m_status)
            continue;
        if (m_type != u"all" && item.typeKey != m_type)
            continue;
        if (!term.isEmpty() && !item.search.contains(term))
            continue;
        visible.append(item);
        m_shown.append(item.id);
    }
    // Two different cases: the page has no requests at all, or it has some and the filters hide
    // them. Each gets its own text, icon and object name.
    if (items.isEmpty() || visible.isEmpty()) {
        auto *empty =
            items.isEmpty()
                ? new KEmpty(t(QStringLiteral("commercial_sales_site_quotes_empty")),
                             KIcons::named(QStringLiteral("public_off"), KRole::kTextFaint))
                : new KEmpty(t(QStringLiteral("no_results")),
                             KIcons::named(QStringLiteral("search_off"), KRole::kTextFaint));
        empty->setObjectName(items.isEmpty() ? QStringLiteral("sq_empty")
                                             : QStringLiteral("sq_no_results"));
        m_content = empty;
        m_contentSlot->addWidget(empty);
        return;
    }
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    // No gaps, so the rows' tints meet and the lines they draw are the sole separators.
    column->setSpacing(0);
    if (m_wide)
        column->addWidget(sitequotes::tableHeader(m_page));
    for (const SiteQuoteItem &item : std::as_const(visible))
        column->addWidget(new SiteQuoteRow(item, m_page, m_wide, canDelete, m_hooks));
    auto *card = new KCard(rows, QMargins(0, 0, 0, 0));
    card->setObjectName(QStringLiteral("sq_card"));
    m_content = card;
    m_contentSlot->addWidget(card);
}
