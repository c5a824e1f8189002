#include "screens/dadi_factory/factory_panel.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/dadi_factory/dadi_factory_type.h"
#include "screens/dadi_factory/factory_panel_cards.h"
#include "screens/dadi_factory/model/dadi_factory_args.h"
#include "screens/dadi_ticket/model/ticket_args.h"
#include "screens/work_orders/work_orders.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_row.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/timers/screen_periodic.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

using namespace std::chrono_literals;

constexpr auto kLiveRefresh = 30s;
constexpr int kCardGap = 10;
constexpr int kTwoColumnsAbove = 740;
constexpr int kWideToolbarAbove = 760;
constexpr int kTableLines = 3;
constexpr QColor kPanelInk = KRole::kText;
constexpr QColor kPanelSlate = KRole::kTextMuted;

/// One choice of the planning filter: its value, server text key and the count it keeps.
struct BucketChoice {
    const char *value;
    const char *key;
};
constexpr BucketChoice kBucketChoices[] = {
    {"all", "fab_workflow_filter_all"},
    {"activate", "fab_workflow_filter_activate"},
    {"plan", "fab_workflow_filter_plan"},
    {"urgent", "fab_planning_urgent_badge"},
};

/// The widths of the planning table's columns: a work order's `tableCells`, then the actions.
constexpr int kTableColumns[] = {100, 130, 190, 100, 100, 100, 100, 120};
constexpr int kActionsColumn = 7;

using area::dadi_factory::FactoryOrder;

/// The work orders of the planning table, one row each; a missing value reads "—".
class FactoryTableModel final : public QAbstractTableModel {
public:
    FactoryTableModel(QList<FactoryOrder> items, QStringList headers, QObject *parent)
        : QAbstractTableModel(parent), m_items(std::move(items)), m_headers(std::move(headers))
    {
    }
    [[nodiscard]] int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }
    [[nodiscard]] int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(std::size(kTableColumns));
    }
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.column() == kActionsColumn)
            return {};
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
            return {};
        const QString text = m_items.at(index.row()).tableCells.value(index.column());
        return role == Qt::ToolTipRole ? QVariant(text.toHtmlEscaped()) : QVariant(text);
    }
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= m_headers.size())
            return {};
        return m_headers.at(section);
    }
    [[nodiscard]] const FactoryOrder &item(int row) const { return m_items.at(row); }

private:
    QList<FactoryOrder> m_items;
    QStringList m_headers;
};

/// A table cell: the text in at most three lines, the last cut with "…". Plain text.
class FactoryCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painter->save();
        if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, KRole::kAccentSoft);
        const QFont font = KKitStyle::font(dadi_factory_type::kFactoryCellDelegatePx);
        painter->setFont(font);
        painter->setPen(kPanelInk);
        const QRect box = option.rect.adjusted(8, 6, -8, -6);
        const int step = QFontMetrics(font).lineSpacing();
        int y = box.top();
        for (const QString &line : KRecordRowPaint::elidedLines(
                 index.data().toString(), font, qMax(1, box.width()), kTableLines)) {
            painter->drawText(QRect(box.left(), y, box.width(), step),
                              Qt::AlignLeft | Qt::AlignVCenter, line);
            y += step;
        }
        painter->setPen(KRole::kBorder);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {100, kTableLines *
                             QFontMetrics(
                                 KKitStyle::font(dadi_factory_type::kFactoryCellDelegateOverridePx))
                                 .lineSpacing() +
                         12};
    }
};

/// A dialog card: a bold title, an optional plain text and a row of buttons at the end, each
/// closing the dialog with its value (none for a value that is not valid).
QWidget *factoryDialog(const QString &key, const QString &title, const QString &text,
                       const QList<std::pair<QString, QVariant>> &buttons,
                       const QStringList &buttonKeys, bool stacked)
{
    auto *content = new QWidget;
    content->setObjectName(key);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(14);
    auto *heading =
        new KKitLabel(title, dadi_factory_type::kPanelHeadingPx, QFont::Bold, kPanelInk, content);
    heading->setObjectName(key + QStringLiteral("-title"));
    heading->setWordWrap(true);
    column->addWidget(heading);
    if (!text.isEmpty()) {
        auto *body = new KKitLabel(text, dadi_factory_type::kPanelBodyPx, QFont::Normal,
                                   KRole::kTextBody, content);
        body->setObjectName(key + QStringLiteral("-text"));
        body->setWordWrap(true);
        column->addWidget(body);
    }
    QBoxLayout *row = stacked ? static_cast<QBoxLayout *>(new QVBoxLayout)
                              : static_cast<QBoxLayout *>(new QHBoxLayout);
    row->setSpacing(KTheme::kSpaceS);
    if (!stacked)
        row->addStretch(1);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        auto *button = new QPushButton(kPlainButtonText(buttons.at(i).first), content);
        button->setObjectName(buttonKeys.value(i));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(36);
        const bool last = i == buttons.size() - 1;
        const bool strong = !stacked && last;
        button->setStyleSheet(
            strong ? QStringLiteral("QPushButton { background: " KCSS_ACCENT
                                    "; color: white; border: none; "
                                    "border-radius: 8px; min-height: 36px; padding: 0 16px; "
                                    "font-size: %1px; font-weight: bold; }")
                         .arg(dadi_factory_type::kPanelPushButtonCssPx)
                   : QStringLiteral("QPushButton { background: white; color: " KCSS_SLATE_800 "; "
                                    "border: 1px solid " KCSS_BORDER_STRONG "; border-radius: 8px; "
                                    "min-height: 36px; padding: 0 16px; font-size: %1px; "
                                    "font-weight: bold; }")
                         .arg(dadi_factory_type::kPanelPushButtonCssPx));
        const QVariant value = buttons.at(i).second;
        QObject::connect(button, &QPushButton::clicked, button, [button, value] {
            KOverlayHost::close(button,
                                value.isValid() ? std::optional<QVariant>(value) : std::nullopt);
        });
        row->addWidget(button);
    }
    column->addLayout(row);
    return content;
}

/// The query of a parts-list request as floor pairs.
DadiPairs factoryPairs(const kjson::Object &query)
{
    DadiPairs pairs;
    for (const auto &entry : query)
        pairs.append({kjson::qstr(entry.key()), kjson::str(&entry.value())});
    return pairs;
}

} // namespace

DadiFactoryPanel::DadiFactoryPanel(DadiApi &api, DadiS texts, QString tab, LiveTotal onLiveTotal,
                                   QWidget *parent)
    : QWidget(parent), m_api(api), m_texts(std::move(texts)), m_tab(std::move(tab)),
      m_onLiveTotal(std::move(onLiveTotal))
{
    setObjectName(QStringLiteral("factory-panel"));
    // The load shows its own spinner and error in the panel, so the cycle shows none.
    m_cycle = new KLoadCycle(this, {});
    m_cycle->setHostShowsFailure(true);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    buildToolbar();
    m_column->addWidget(m_toolbar);
    m_column->addSpacing(10);
    m_busyBar = KLoading::bar(this);
    m_busyBar->setObjectName(QStringLiteral("factory-busy"));
    m_busyBar->hide();
    m_column->addWidget(m_busyBar);
    render();
    load();
    if (production()) {
        m_timer = screenPeriodic(this, kLiveRefresh,
                                 [self = QPointer<DadiFactoryPanel>(this)](KScreenTimer *) {
                                     if (self)
                                         self->tick();
                                 });
    }
}

DadiFactoryPanel::~DadiFactoryPanel()
{
    if (m_timer)
        m_timer->cancel();
}

QString DadiFactoryPanel::ft(const QString &jp, const QString &pt, const QString &en) const
{
    return dadiFactoryText(m_texts, jp, pt, en);
}

bool DadiFactoryPanel::planningCards() const
{
    return m_tab == QLatin1String("live") || m_tab == QLatin1String("workflow");
}

QString DadiFactoryPanel::tx(const QString &key, const QString &fallback) const
{
    if (!m_model)
        return fallback;
    const QString text = m_model->texts.value(key);
    return text.isEmpty() || text == key ? fallback : text;
}

bool DadiFactoryPanel::can(std::string_view permission) const
{
    return m_model && m_model->permissions.contains(
                          QString::fromUtf8(permission.data(), qsizetype(permission.size())));
}

QList<FactoryOrder> DadiFactoryPanel::items() const
{
    return m_model ? m_model->items : QList<FactoryOrder>();
}

QList<FactoryOrder> DadiFactoryPanel::visibleItems() const
{
    QList<FactoryOrder> kept;
    for (const FactoryOrder &item : items()) {
        if (item.keptBy(m_bucket))
            kept.append(item);
    }
    return kept;
}

// ---- loading

void DadiFactoryPanel::load(bool background)
{
    kDetach(runLoad(background), QStringLiteral("loading the production panel"));
}

QCoro::Task<void> DadiFactoryPanel::runLoad(bool background)
{
    QCoro::Task<void> loading = m_cycle->reloadAndWait(
        [this, background](KLoadTicket ticket) { return fetch(ticket, background); });
    co_await std::move(loading);
}

QCoro::Task<void> DadiFactoryPanel::fetch(KLoadTicket ticket, bool background)
{
    QPointer<DadiFactoryPanel> self(this);
    if (!background) {
        m_loading = true;
        m_error.reset();
        render();
    }
    const QString q = m_field->text().trimmed();
    DadiPairs query{{QStringLiteral("tab"), m_tab}};
    if (production())
        query.append({QStringLiteral("production_cards"), QStringLiteral("1")});
    query.append({QStringLiteral("q"), q});
    query.append({QStringLiteral("page"), QString::number(m_page)});
    query.append({QStringLiteral("page_size"), QString::number(m_pageSize)});
    try {
        QCoro::Task<kjson::Object> getting = m_api.getJson(QString::fromLatin1(kPath), query);
        kjson::Object reply = co_await std::move(getting);
        if (!ticket)
            co_return;
        m_loading = false;
        const bool ok = kjson::isTrue(kjson::at(reply, "ok"));
        std::optional<qint64> total;
        if (ok) {
            area::dadi_factory::FactoryPanelPage page =
                area::dadi_factory::FactoryPanelPage::fromJson(reply);
            if (page.page)
                m_page = *page.page;
            total = page.total;
            m_model = std::move(page);
        } else {
            m_error = dadiMsgOf(reply, m_texts);
        }
        render();
        if (ok)
            startPending();
        if (!self)
            co_return;
        // Last: the host may redraw around the panel.
        if (production() && q.isEmpty() && total && m_onLiveTotal)
            m_onLiveTotal(*total);
    } catch (...) {
        if (!ticket)
            co_return;
        m_loading = false;
        m_error = m_texts.loadError();
        render();
    }
}

QCoro::Task<void> DadiFactoryPanel::reloadOf(QPointer<DadiFactoryPanel> panel)
{
    if (!panel)
        co_return;
    QCoro::Task<void> loading = panel->runLoad(false);
    co_await std::move(loading);
}

void DadiFactoryPanel::tick()
{
    if (m_loading || m_busy || !kIsTopmost(this))
        return;
    load(true);
}

void DadiFactoryPanel::changePage(int page)
{
    m_page = qMax(1, page);
    kDetach(
        [](QPointer<DadiFactoryPanel> self) -> QCoro::Task<void> {
            QCoro::Task<void> loading = self->runLoad(false);
            co_await std::move(loading);
            if (!self)
                co_return;
            // Back to the toolbar, which a long page scrolled away.
            for (QWidget *up = self->parentWidget(); up; up = up->parentWidget()) {
                if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
                    scroll->ensureWidgetVisible(self->m_toolbar, 0, 0);
                    break;
                }
            }
        }(QPointer<DadiFactoryPanel>(this)),
        QStringLiteral("changing the production panel's page"));
}

void DadiFactoryPanel::setPageSize(int size)
{
    m_pageSize = size > 0 ? size : 10;
    changePage(1);
}

void DadiFactoryPanel::setBucket(const QString &bucket)
{
    m_bucket = bucket;
    render();
}

void DadiFactoryPanel::setListMode(bool list)
{
    m_listMode = list;
    render();
}

void DadiFactoryPanel::search()
{
    m_page = 1;
    load();
}

void DadiFactoryPanel::toggleExpanded(qint64 id)
{
    if (!m_expanded.remove(id))
        m_expanded.insert(id);
    render();
}

// ---- toolbar

void DadiFactoryPanel::buildToolbar()
{
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("factory-toolbar"));
    auto *flow = new KFlowLayout(m_toolbar, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);

    m_field = new QLineEdit(m_toolbar);
    m_field->setObjectName(QStringLiteral("factory-search"));
    m_field->setMinimumHeight(38);
    m_field->addAction(KIcons::named(QStringLiteral("search"), kPanelSlate),
                       QLineEdit::LeadingPosition);
    QAction *go =
        m_field->addAction(KIcons::named(QStringLiteral("arrow_forward"), DadiTokens::kPrimary),
                           QLineEdit::TrailingPosition);
    go->setObjectName(QStringLiteral("factory-search-go"));
    connect(go, &QAction::triggered, this, &DadiFactoryPanel::search);
    connect(m_field, &QLineEdit::returnPressed, this, &DadiFactoryPanel::search);
    flow->addWidget(m_field);

    if (m_tab == QLatin1String("workflow")) {
        for (const BucketChoice &chip : kBucketChoices) {
            auto *button = new QPushButton(m_toolbar);
            const QString value = QString::fromLatin1(chip.value);
            button->setObjectName(QStringLiteral("factory-chip-") + value);
            button->setCheckable(true);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(
                QStringLiteral(
                    "QPushButton { background: white; color: " KCSS_TEXT_BODY
                    "; border: 1px solid " KCSS_BORDER_STRONG "; "
                    "border-radius: 16px; min-height: 32px; max-height: 32px; padding: 0 12px; "
                    "font-size: %1px; font-weight: normal; }\n"
                    "QPushButton:checked { background: " KCSS_ACCENT_TINT
                    "; color: " KCSS_ACCENT_STRONG "; "
                    "border-color: " KCSS_ACCENT_LINE_STRONG "; font-weight: bold; }")
                    .arg(dadi_factory_type::kPanelButtonCssPx));
            connect(button, &QPushButton::clicked, this, [this, value] { setBucket(value); });
            flow->addWidget(button);
            m_chips.append(button);
        }
    }
    if (m_tab == QLatin1String("completed")) {
        m_sizeBox = new QComboBox(m_toolbar);
        m_sizeBox->setObjectName(QStringLiteral("factory-page-size"));
        for (int size : {10, 20, 50})
            m_sizeBox->addItem(QString::number(size), size);
        m_sizeBox->setMinimumHeight(36);
        connect(m_sizeBox, &QComboBox::activated, this,
                [this](int index) { setPageSize(m_sizeBox->itemData(index).toInt()); });
        flow->addWidget(m_sizeBox);
    }
    const auto toggle = [&](const QString &icon, const QString &tip, const QString &key,
                            bool list) {
        auto *button = new QToolButton(m_toolbar);
        button->setObjectName(key);
        button->setIcon(KIcons::named(icon, kPanelSlate));
        button->setIconSize(QSize(20, 20));
        button->setCheckable(true);
        button->setToolTip(tip.toHtmlEscaped());
        button->setAccessibleName(tip);
        button->setFixedSize(38, 38);
        button->setStyleSheet(
            QStringLiteral("QToolButton { background: white; border: 1px solid " KCSS_BORDER_STRONG
                           "; border-radius: 8px; }\n"
                           "QToolButton:checked { background: " KCSS_ACCENT_TINT
                           "; border-color: " KCSS_ACCENT_LINE_STRONG "; }"));
        connect(button, &QToolButton::clicked, this, [this, list] { setListMode(list); });
        flow->addWidget(button);
        return button;
    };
    m_cardsButton =
        toggle(QStringLiteral("grid_view"),
               ft(QStringLiteral("カード"), QStringLiteral("Cartões"), QStringLiteral("Cards")),
               QStringLiteral("factory-view-cards"), false);
    m_listButton =
        toggle(QStringLiteral("view_list"),
               ft(QStringLiteral("一覧"), QStringLiteral("Lista"), QStringLiteral("List")),
               QStringLiteral("factory-view-list"), true);
}

void DadiFactoryPanel::fitToolbar()
{
    const int available = qMax(120, width());
    int field = available;
    if (available > kWideToolbarAbove)
        field = m_tab == QLatin1String("workflow") ? 300 : available - 92;
    m_field->setFixedWidth(field);
}

void DadiFactoryPanel::renderToolbar()
{
    m_field->setPlaceholderText(
        tx(QStringLiteral("manufacturing_search_placeholder"), m_texts.search()));
    const QList<FactoryOrder> all = items();
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const BucketChoice &chip = kBucketChoices[i];
        const QString value = QString::fromLatin1(chip.value);
        qsizetype count = 0;
        for (const FactoryOrder &item : all)
            count += item.keptBy(value) ? 1 : 0;
        m_chips[i]->setText(tx(QString::fromLatin1(chip.key), value) + QStringLiteral("  ") +
                            QString::number(count));
        m_chips[i]->setChecked(m_bucket == value);
    }
    if (m_sizeBox) {
        m_sizeBox->setCurrentIndex(qMax(0, m_sizeBox->findData(m_pageSize)));
        m_sizeBox->setEnabled(!m_loading);
    }
    m_cardsButton->setChecked(!m_listMode);
    m_listButton->setChecked(m_listMode);
}

void DadiFactoryPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitToolbar();
    if (columnsFor(width()) != m_columns)
        render();
}

int DadiFactoryPanel::columnsFor(int width) const
{
    return !m_listMode && planningCards() && width > kTwoColumnsAbove ? 2 : 1;
}

// ---- content

void DadiFactoryPanel::render()
{
    renderToolbar();
    m_busyBar->setVisible(m_busy);
    // Rebuilt whole; taken out at once so nothing finds the old views, deleted later because a
    // button of the old views may be what asked for this redraw.
    for (QPointer<QWidget> *old : {&m_content, &m_paging}) {
        if (*old) {
            (*old)->hide();
            (*old)->setParent(nullptr);
            (*old)->deleteLater();
        }
    }
    m_content = buildContent();
    m_column->addWidget(m_content);
    if (m_tab == QLatin1String("completed")) {
        m_paging = buildPaging(this);
        m_column->addWidget(m_paging);
    }
}

QWidget *DadiFactoryPanel::buildContent()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("factory-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCardGap);
    m_columns = columnsFor(width());
    if (m_loading) {
        auto *spinner = new KLoading(content);
        spinner->setObjectName(QStringLiteral("factory-loading"));
        column->addWidget(spinner);
        return content;
    }
    if (m_error) {
        column->addWidget(dadiLoadErrorView(
            m_texts, *m_error,
            [self = QPointer<DadiFactoryPanel>(this)] {
                if (self)
                    self->load();
            },
            content));
        return content;
    }
    const QList<FactoryOrder> shown = visibleItems();
    if (shown.isEmpty()) {
        auto *empty = new KKitLabel(m_texts.empty(), dadi_factory_type::kPanelEmptyPx,
                                    QFont::Normal, kPanelSlate, content);
        empty->setObjectName(QStringLiteral("factory-empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(0, 24, 0, 24);
        column->addWidget(empty);
        return content;
    }
    if (m_listMode && planningCards()) {
        column->addWidget(buildTable(shown, content));
        return content;
    }
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(kCardGap);
    grid->setVerticalSpacing(kCardGap);
    for (int c = 0; c < m_columns; ++c)
        grid->setColumnStretch(c, 1);
    for (qsizetype i = 0; i < shown.size(); ++i)
        grid->addWidget(DadiFactoryCards::card(*this, shown.at(i), content), int(i / m_columns),
                        int(i % m_columns), Qt::AlignTop);
    column->addLayout(grid);
    return content;
}

QWidget *DadiFactoryPanel::buildTable(const QList<FactoryOrder> &items, QWidget *parent)
{
    const QStringList headers{
        ft(QStringLiteral("状況"), QStringLiteral("Situação"), QStringLiteral("Status")),
        ft(QStringLiteral("看板番号"), QStringLiteral("Kanban"), QStringLiteral("Kanban")),
        ft(QStringLiteral("タイトル"), QStringLiteral("Título"), QStringLiteral("Title")),
        ft(QStringLiteral("エンドユーザー"), QStringLiteral("Cliente final"),
           QStringLiteral("End user")),
        tx(QStringLiteral("due_date"), QStringLiteral("Due")),
        ft(QStringLiteral("計画時間"), QStringLiteral("Planejado"), QStringLiteral("Planned")),
        ft(QStringLiteral("実績時間"), QStringLiteral("Realizado"), QStringLiteral("Worked")),
        ft(QStringLiteral("操作"), QStringLiteral("Ações"), QStringLiteral("Actions")),
    };
    auto *table = new QTableView(parent);
    table->setObjectName(QStringLiteral("factory-table"));
    auto *model = new FactoryTableModel(items, headers, table);
    table->setModel(model);
    table->setItemDelegate(new FactoryCellDelegate(table));
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    table->setMouseTracking(true);
    table->setShowGrid(false);
    table->setWordWrap(true);
    table->verticalHeader()->hide();
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setStyleSheet(QStringLiteral(
        "QTableView { background: white; border: 1px solid " KCSS_FLOOR_BORDER
        "; border-radius: 8px; }\n"
        "QHeaderView::section { background: " KCSS_SURFACE_MUTED "; color: " KCSS_TEXT_BODY
        "; border: none; "
        "border-bottom: 1px solid " KCSS_FLOOR_BORDER "; padding: 6px 8px; font-weight: bold; }"));
    int rowHeight = FactoryCellDelegate(nullptr).sizeHint({}, {}).height();
    for (int c = 0; c < int(std::size(kTableColumns)); ++c)
        table->setColumnWidth(c, kTableColumns[c]);
    for (int r = 0; r < model->rowCount({}); ++r) {
        table->setRowHeight(r, rowHeight);
        const FactoryOrder &item = model->item(r);
        auto *cell = new QWidget;
        auto *row = new QHBoxLayout(cell);
        row->setContentsMargins(4, 0, 4, 0);
        row->setSpacing(2);
        const auto tool = [&](const QString &icon, const QString &tip, const QString &key) {
            auto *button = new QToolButton(cell);
            button->setObjectName(key);
            button->setIcon(KIcons::named(icon, DadiTokens::kPrimary));
            button->setAutoRaise(true);
            button->setToolTip(tip.toHtmlEscaped());
            button->setAccessibleName(tip);
            button->setEnabled(!m_busy);
            row->addWidget(button);
            return button;
        };
        const QPointer<DadiFactoryPanel> self(this);
        QToolButton *open = tool(QStringLiteral("open_in_new"),
                                 tx(QStringLiteral("view_kanban"), m_texts.openDemand()),
                                 QStringLiteral("factory-row-open"));
        connect(open, &QToolButton::clicked, this, [self, item] {
            if (self)
                self->open(item);
        });
        const bool readOnly = item.readOnly;
        if (!readOnly && can("edit")) {
            QToolButton *plan =
                tool(QStringLiteral("edit_note"),
                     tx(QStringLiteral("fab_planning_btn_plan"), QStringLiteral("Plan")),
                     QStringLiteral("factory-row-plan"));
            connect(plan, &QToolButton::clicked, this, [self, item] {
                if (self)
                    self->plan(item);
            });
        }
        if (!readOnly) {
            if (QWidget *deadline = deadlineButton(item, true, cell))
                row->addWidget(deadline);
        }
        row->addStretch(1);
        table->setIndexWidget(model->index(r, kActionsColumn), cell);
    }
    connect(table, &QTableView::clicked, this,
            [self = QPointer<DadiFactoryPanel>(this), model](const QModelIndex &index) {
                if (self && index.isValid() && index.column() != kActionsColumn)
                    self->open(model->item(index.row()));
            });
    const int header = table->horizontalHeader()->sizeHint().height();
    const int scrollbar = table->horizontalScrollBar()->sizeHint().height();
    table->setFixedHeight(header + rowHeight * model->rowCount({}) + scrollbar + 4);
    return table;
}

QWidget *DadiFactoryPanel::buildPaging(QWidget *parent)
{
    auto *paging = new QWidget(parent);
    paging->setObjectName(QStringLiteral("factory-paging"));
    auto *row = new QHBoxLayout(paging);
    row->setContentsMargins(0, 10, 0, 0);
    row->setSpacing(KTheme::kSpaceS);
    const qint64 pages = m_model ? m_model->pages : 1;
    const QString total = m_model ? m_model->totalText : QString();
    const auto arrow = [&](const QString &icon, const QString &tip, const QString &key,
                           bool enabled, int target) {
        auto *button = new QToolButton(paging);
        button->setObjectName(key);
        button->setIcon(KIcons::named(icon, kPanelInk));
        button->setIconSize(QSize(20, 20));
        button->setAutoRaise(true);
        button->setToolTip(tip.toHtmlEscaped());
        button->setAccessibleName(tip);
        button->setEnabled(enabled);
        connect(button, &QToolButton::clicked, this, [this, target] { changePage(target); });
        return button;
    };
    row->addStretch(1);
    row->addWidget(
        arrow(QStringLiteral("chevron_left"),
              tx(QStringLiteral("previous"), ft(QStringLiteral("前へ"), QStringLiteral("Anterior"),
                                                QStringLiteral("Previous"))),
              QStringLiteral("factory-page-back"), m_page >= 2 && !m_loading, m_page - 1));
    auto *label =
        new KKitLabel(QString::number(m_page) + QStringLiteral(" / ") + QString::number(pages) +
                          QStringLiteral(" · ") + (total.isEmpty() ? QStringLiteral("0") : total),
                      dadi_factory_type::kPanelPagesTotalPx, QFont::DemiBold, kPanelInk, paging);
    label->setObjectName(QStringLiteral("factory-page-label"));
    row->addWidget(label);
    row->addWidget(
        arrow(QStringLiteral("chevron_right"),
              tx(QStringLiteral("next"),
                 ft(QStringLiteral("次へ"), QStringLiteral("Próxima"), QStringLiteral("Next"))),
              QStringLiteral("factory-page-next"), m_page < pages && !m_loading, m_page + 1));
    row->addStretch(1);
    return paging;
}

QWidget *DadiFactoryPanel::deadlineButton(const FactoryOrder &item, bool iconOnly, QWidget *parent)
{
    if (item.bucket == QLatin1String("activate"))
        return nullptr;
    if (!DadiTicketDeadlineButton::shows(item.deadlineEditor, item.id))
        return nullptr;
    auto *button = new DadiTicketDeadlineButton(
        m_api, m_texts, item.id, item.deadlineEditor, item.ref + QStringLiteral(" · ") + item.title,
        iconOnly, [self = QPointer<DadiFactoryPanel>(this)]() { return reloadOf(self); }, parent);
    button->setEnabled(!m_busy);
    return button;
}

// ---- actions

QCoro::Task<bool> DadiFactoryPanel::send(DadiPairs form)
{
    if (m_busy)
        co_return false;
    QPointer<DadiFactoryPanel> self(this);
    m_busy = true;
    render();
    bool ok = false;
    std::optional<QString> refusal;
    try {
        QCoro::Task<DadiFormReply> posting = m_api.postForm(QString::fromLatin1(kPath), form);
        const DadiFormReply reply = co_await std::move(posting);
        if (!self)
            co_return false;
        ok = kjson::isTrue(kjson::at(reply.body, "ok"));
        if (!ok)
            refusal = dadiMsgOf(reply.body, m_texts);
    } catch (...) {
        if (!self)
            co_return false;
        refusal = m_texts.loadError();
    }
    if (!ok) {
        dadiToast(this, refusal.value_or(m_texts.loadError()), false);
        m_busy = false;
        render();
        co_return false;
    }
    dadiToast(this,
              ft(QStringLiteral("保存しました"), QStringLiteral("Salvo"), QStringLiteral("Saved")));
    QCoro::Task<void> reloading = runLoad(false);
    co_await std::move(reloading);
    if (!self)
        co_return false;
    m_busy = false;
    render();
    co_return true;
}

QCoro::Task<void> DadiFactoryPanel::confirm(FactoryOrder item, QString action, QString label,
                                            std::optional<QString> description, DadiPairs extra)
{
    QPointer<DadiFactoryPanel> self(this);
    QString text = item.ref + QStringLiteral(" · ") + item.title;
    if (description)
        text += QStringLiteral("\n\n") + *description;
    QWidget *dialog = factoryDialog(
        QStringLiteral("factory-confirm"), label, text,
        {{m_texts.cancel(), QVariant(false)}, {label, QVariant(true)}},
        {QStringLiteral("factory-confirm-cancel"), QStringLiteral("factory-confirm-ok")}, false);
    KOverlayOptions options;
    options.maxWidth = 460;
    options.objectName = QStringLiteral("factory-confirm-surface");
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(this)->showDialog(dialog, options);
    const std::optional<QVariant> answer = co_await std::move(showing);
    if (!self || !answer || !answer->toBool())
        co_return;
    DadiPairs form{{QStringLiteral("action"), action}, {QStringLiteral("ticket_id"), item.idText}};
    form.append(extra);
    QCoro::Task<bool> sending = self->send(form);
    co_await std::move(sending);
}

QCoro::Task<void> DadiFactoryPanel::complete(FactoryOrder item)
{
    QPointer<DadiFactoryPanel> self(this);
    const QString label =
        tx(QStringLiteral("fab_planning_btn_complete"),
           ft(QStringLiteral("完了"), QStringLiteral("Concluir"), QStringLiteral("Complete")));
    if (production()) {
        const QString body =
            tx(QStringLiteral("production_complete_body"),
               ft(QStringLiteral("完了すると、この OS は「納品待ち」に移ります。"),
                  QStringLiteral("Ao concluir, a OS vai para Aguardando entrega."),
                  QStringLiteral("Completing moves this work order to Awaiting delivery.")));
        QCoro::Task<void> confirming =
            confirm(std::move(item), QStringLiteral("complete_ticket_manufacturing"), label, body,
                    {{QStringLiteral("mode"), QStringLiteral("general")},
                     {QStringLiteral("stage"), QStringLiteral("live")}});
        co_await std::move(confirming);
        co_return;
    }
    QWidget *dialog = factoryDialog(
        QStringLiteral("factory-complete-choice"), label, QString(),
        {{tx(QStringLiteral("fab_planning_complete_general"), QStringLiteral("general")),
          QVariant(QStringLiteral("general"))},
         {tx(QStringLiteral("fab_planning_complete_send_transport"), QStringLiteral("transport")),
          QVariant(QStringLiteral("transport"))},
         {tx(QStringLiteral("fab_planning_complete_send_rudazo"), QStringLiteral("rudazo")),
          QVariant(QStringLiteral("rudazo"))},
         {m_texts.cancel(), QVariant()}},
        {QStringLiteral("factory-mode-general"), QStringLiteral("factory-mode-transport"),
         QStringLiteral("factory-mode-rudazo"), QStringLiteral("factory-mode-cancel")},
        true);
    KOverlayOptions options;
    options.maxWidth = 420;
    options.objectName = QStringLiteral("factory-complete-surface");
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(this)->showDialog(dialog, options);
    const std::optional<QVariant> mode = co_await std::move(showing);
    if (!self || !mode || mode->toString().isEmpty())
        co_return;
    QCoro::Task<void> confirming =
        self->confirm(std::move(item), QStringLiteral("complete_ticket_manufacturing"),
                      self->tx(QStringLiteral("fab_planning_btn_complete"), QStringLiteral("OK")),
                      std::nullopt, {{QStringLiteral("mode"), mode->toString()}});
    co_await std::move(confirming);
}

void DadiFactoryPanel::open(const FactoryOrder &item, const QString &stepKey)
{
    DadiTicketArgs args;
    args.lang = m_texts.lang();
    args.ticketId = item.id;
    args.step = stepKey;
    kDetach(runOpen(std::move(args)), QStringLiteral("opening a work order from the panel"));
}

QCoro::Task<void> DadiFactoryPanel::runOpen(DadiTicketArgs args)
{
    QPointer<DadiFactoryPanel> self(this);
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        co_return;
    QWidget *screen = kMakeScreen(args);
    QCoro::Task<QVariant> pushing = navigator->push(dadiThemed(screen));
    co_await std::move(pushing);
    if (self)
        self->load();
}

void DadiFactoryPanel::plan(const FactoryOrder &item)
{
    kDetach(runPlan(item), QStringLiteral("planning a work order"));
}

QCoro::Task<void> DadiFactoryPanel::runPlan(FactoryOrder item)
{
    QPointer<DadiFactoryPanel> self(this);
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        co_return;
    QWidget *screen = kMakeScreen(
        DadiFactoryPlanArgs{m_texts.lang(), item.row, item.bucket == QLatin1String("activate")});
    QCoro::Task<QVariant> pushing = navigator->push(dadiThemed(screen));
    const QVariant saved = co_await std::move(pushing);
    if (self && saved.typeId() == QMetaType::Bool && saved.toBool())
        self->load();
}

void DadiFactoryPanel::startWhenLoaded(const QString &action, qint64 order)
{
    m_pendingAction = action;
    m_pendingOrder = order;
}

void DadiFactoryPanel::startPending()
{
    const QString action = std::exchange(m_pendingAction, QString());
    if (action.isEmpty())
        return;
    const auto items = this->items();
    const auto found = std::find_if(items.cbegin(), items.cend(), [this](const FactoryOrder &item) {
        return item.id == m_pendingOrder;
    });
    if (found == items.cend() || found->readOnly)
        return;
    // The same conditions as the card's buttons.
    if (action == QLatin1String("plan") && planningCards() && can("edit"))
        plan(*found);
    else if (action == QLatin1String("site") && m_tab == QLatin1String("rudazo") && can("edit"))
        kDetach(sitePlan(*found), QStringLiteral("planning a site installation"));
    else if (action == QLatin1String("delivery") && m_tab == QLatin1String("transit") &&
             can("logistics"))
        kDetach(delivery(*found), QStringLiteral("setting a delivery"));
}

QCoro::Task<void> dadiFactoryPieces(QWidget *context, DadiApi &api, QString lang, qint64 ticketId)
{
    DadiApi *client = &api;
    PieceLoader loader = [client](QString path, kjson::Object query) {
        return client->getJson(std::move(path), factoryPairs(query));
    };
    QCoro::Task<void> showing =
        showPieceSheet(context, std::move(lang), std::move(loader), ticketId);
    co_await std::move(showing);
}

void dadiFactoryPrint(QWidget *context, const QString &kind, qint64 id, const QString &title)
{
    kDetach(DadiPrint::dialog(context, kind, {{QStringLiteral("id"), QString::number(id)}}, title),
            QStringLiteral("printing from the production panel"));
}
