#include "screens/reports/reports_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/report_action.h"
#include "nav/screen_registry.h"
#include "screens/reports/report_center_screen.h"
#include "screens/reports/report_panel.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/theme.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <QVBoxLayout>

namespace {

constexpr QColor kAmberBorder{0xD9, 0x77, 0x06};
constexpr QColor kAmberFill{0xFF, 0xFB, 0xEB};

QString itemText(const kjson::Object &item, const char *key)
{
    return kjson::str(item, key);
}

// One report as a card: "#id · date", subject, type and status, the last reply's author. A
// report waiting for the user has an amber border.
class ReportsCard final : public KTappable {
public:
    explicit ReportsCard(bool awaiting) : m_awaiting(awaiting) { setCursor(Qt::PointingHandCursor); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_awaiting ? kAmberBorder : QColor(0xE2, 0xE8, 0xF0), m_awaiting ? 1.5 : 1));
        p.setBrush(m_awaiting ? kAmberFill : KTheme::kSurface);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
        paintFeedback(p);
    }

private:
    bool m_awaiting;
};

// The cells of a line of the wide table in the widths 13:45:10:11:21.
void tableLine(QWidget *row, const QList<QWidget *> &cells)
{
    static constexpr int kStretch[] = {13, 45, 10, 11, 21};
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 9, 12, 9);
    layout->setSpacing(8);
    for (int i = 0; i < cells.size(); ++i)
        layout->addWidget(cells.at(i), kStretch[i]);
}

// A row of the wide table; a report waiting for the user is pale amber.
class ReportsRow final : public KTappable {
public:
    explicit ReportsRow(bool awaiting) : m_awaiting(awaiting) { setCursor(Qt::PointingHandCursor); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_awaiting ? kAmberFill : KTheme::kSurface);
        p.fillRect(QRect(0, 0, width(), 1), QColor(0xE2, 0xE8, 0xF0));
        paintFeedback(p);
    }

private:
    bool m_awaiting;
};

// The plain initial avatar of a person: a grey circle with the name's first letter.
class ReportsInitial final : public QWidget {
public:
    explicit ReportsInitial(const QString &name) : m_initial(name.left(1).toUpper())
    {
        setFixedSize(22, 22);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(name);
    }
    [[nodiscard]] const QString &initial() const { return m_initial; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE2, 0xE8, 0xF0));
        p.drawEllipse(rect());
        QFont font = p.font();
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(KTheme::kSlate);
        p.drawText(rect(), Qt::AlignCenter, m_initial);
    }

private:
    QString m_initial;
};

KKitLabel *plainLabel(const QString &text, qreal size, QFont::Weight weight, QColor color)
{
    auto *label = new KKitLabel(text, size, weight, color);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

ReportsScreen::ReportsScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("ReportsScreen"));
    setFocusPolicy(Qt::StrongFocus);
    // Over a shown list a failed reload says nothing: the list stays.
    setReloadFailure(KReloadFailure::Silent);
    setFocusTab(3);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // For those who handle reports: their own list or the report center.
    auto *switchHost = new QWidget;
    auto *switchRow = new QHBoxLayout(switchHost);
    switchRow->setContentsMargins(14, 10, 14, 0);
    m_switch = new KSegmented;
    m_switch->setObjectName(QStringLiteral("reports-center-switch"));
    connect(m_switch, &KSegmented::changed, this, &ReportsScreen::setSide);
    switchRow->addWidget(m_switch, 1);
    switchHost->hide();
    outer->addWidget(switchHost);
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("reports-body"));
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    outer->addWidget(m_body, 1);
    setFailurePaneArea(m_body);

    m_search = new KSearchField(QString(), false, this);
    m_search->setObjectName(QStringLiteral("reports-search"));
    connect(m_search, &KSearchField::submitted, this, [this] { refresh(); });

    m_scroll = kPageScroll(QStringLiteral("reports-scroll"));
    m_scroll->setWidgetResizable(true);
    bodyLayout->addWidget(m_scroll, 1);

    m_bulkBar = new QWidget;
    m_bulkBar->setObjectName(QStringLiteral("reports-bulk-bar"));
    m_bulkBar->hide();
    bodyLayout->addWidget(m_bulkBar);
}

ReportsScreen::~ReportsScreen() = default;

void ReportsScreen::setFolder(const QString &key)
{
    m_query.folder = key;
    refresh();
}

void ReportsScreen::refresh()
{
    reloadWith([this](KLoadTicket ticket) { return fetch(ticket, false); });
}

void ReportsScreen::loadMore()
{
    if (!m_page || !m_page->hasMore() || m_loadingMore)
        return;
    reloadWith([this](KLoadTicket ticket) { return fetch(ticket, true); });
}

QCoro::Task<void> ReportsScreen::load(KLoadTicket ticket)
{
    QCoro::Task<void> loading = fetch(ticket, false);
    co_await std::move(loading);
}

QCoro::Task<void> ReportsScreen::fetch(KLoadTicket ticket, bool append)
{
    ReportsQuery ask = m_query;
    ask.search = m_search->text();
    ask.page = append && m_page ? m_page->page + 1 : 1;
    m_loadingMore = append;
    ReportsPage shown;
    try {
        QCoro::Task<kjson::Object> call = KApi::instance().get(KConfig::reportsPage(), ask.toJson());
        const kjson::Object answer = co_await std::move(call);
        if (!ticket)
            co_return;
        shown = ReportsPage::fromJson(answer);
    } catch (...) {
        if (ticket)
            m_loadingMore = false;
        throw;
    }
    m_loadingMore = false;
    m_query.page = ask.page;
    const qsizetype before = m_items.size();
    if (append)
        m_items.append(shown.items);
    else
        m_items = shown.items;
    m_page = std::move(shown);
    setHasContent(true);
    // A further page adds its reports to those shown; anything else builds the list anew.
    if (append && before > 0 && m_loadMore && (m_wide ? bool(m_tableRows) : true))
        appendShown(before);
    else
        rebuild();
    Q_EMIT pageShown();
}

void ReportsScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5 || (event->key() == Qt::Key_R && event->modifiers() & Qt::ControlModifier)) {
        refresh();
        return;
    }
    KScreen::keyPressEvent(event);
}

void ReportsScreen::setSelected(qint64 id, bool on)
{
    if (on)
        m_selected.insert(id);
    else
        m_selected.remove(id);
    rebuildBulkBar();
}

QWidget *ReportsScreen::card(const kjson::Object &item)
{
    const qint64 id = kjson::integer(item, "id");
    const bool awaiting = kjson::isTrue(kjson::at(item, "can_confirm"));
    auto *card = new ReportsCard(awaiting);
    card->setObjectName(QStringLiteral("reports-card-%1").arg(id));
    card->setAccessibleName(itemText(item, "subject"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    if (kjson::isTrue(kjson::at(item, "bulk_confirmable"))) {
        auto *check = new QCheckBox;
        check->setObjectName(QStringLiteral("reports-select-%1").arg(id));
        check->setChecked(m_selected.contains(id));
        connect(check, &QCheckBox::toggled, this, [this, id](bool on) { setSelected(id, on); });
        row->addWidget(check, 0, Qt::AlignTop);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QString head = QStringLiteral("#%1").arg(id);
    if (const QString date = itemText(item, "updated_at"); !date.isEmpty())
        head += QStringLiteral(" · ") + date;
    texts->addWidget(plainLabel(head, 12, QFont::DemiBold, KTheme::kHint));
    texts->addWidget(plainLabel(itemText(item, "subject"), 15, QFont::Bold, KTheme::kInk));
    QStringList tags;
    for (const char *key : {"type_label", "status_label"})
        if (const QString text = itemText(item, key); !text.isEmpty())
            tags.append(text);
    if (!tags.isEmpty())
        texts->addWidget(plainLabel(tags.join(QStringLiteral(" · ")), 12.5, QFont::DemiBold, KTheme::kSlate));
    // Who answered last: an initial avatar and the name; nothing when the last word was mine.
    if (const QString name = itemText(item, "final_name").trimmed(); !name.isEmpty()) {
        auto *who = new QHBoxLayout;
        who->setSpacing(6);
        auto *avatar = new ReportsInitial(name);
        avatar->setObjectName(QStringLiteral("reports-avatar-%1").arg(id));
        who->addWidget(avatar);
        who->addWidget(plainLabel(name, 12.5, QFont::Normal, KTheme::kMuted), 1);
        texts->addLayout(who);
    }
    row->addLayout(texts, 1);
    connect(card, &KTappable::clicked, this, [this, id] { openReport(id); });
    return card;
}

// The wide table: "#", subject, type, status and last update in the widths 13:45:10:11:21;
// a report waiting for the user has a pale amber row.
QWidget *ReportsScreen::table()
{
    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("reports_table"));
    table->setAttribute(Qt::WA_StyledBackground);
    table->setStyleSheet(QStringLiteral("#reports_table{background:#FFFFFF;border:1px solid #E2E8F0;"
                                        "border-radius:12px;}"));
    auto *rows = new QVBoxLayout(table);
    rows->setContentsMargins(1, 1, 1, 1);
    rows->setSpacing(0);
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("reports_table_head"));
    QList<QWidget *> heads;
    for (const QString &text : {QStringLiteral("#"), S::t(QStringLiteral("rep_subject")),
                                m_page->filterLabel(QStringLiteral("type")),
                                m_page->filterLabel(QStringLiteral("status")), S::t(QStringLiteral("desk_col_updated"))}) {
        KKitLabel *label = plainLabel(text, 12, QFont::Bold, KTheme::kSlate);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        heads.append(label);
    }
    tableLine(head, heads);
    rows->addWidget(head);
    for (const kjson::Object &item : m_items)
        rows->addWidget(tableRow(item));
    m_tableRows = rows;
    return table;
}

QWidget *ReportsScreen::tableRow(const kjson::Object &item)
{
    const qint64 id = kjson::integer(item, "id");
    auto *row = new ReportsRow(kjson::isTrue(kjson::at(item, "can_confirm")));
    row->setObjectName(QStringLiteral("reports-row-%1").arg(id));
    row->setAccessibleName(itemText(item, "subject"));
    auto *number = new QWidget;
    auto *numberRow = new QHBoxLayout(number);
    numberRow->setContentsMargins(0, 0, 0, 0);
    numberRow->setSpacing(6);
    if (kjson::isTrue(kjson::at(item, "bulk_confirmable"))) {
        auto *check = new QCheckBox;
        check->setObjectName(QStringLiteral("reports-select-%1").arg(id));
        check->setChecked(m_selected.contains(id));
        connect(check, &QCheckBox::toggled, this, [this, id](bool on) { setSelected(id, on); });
        numberRow->addWidget(check);
    }
    numberRow->addWidget(plainLabel(QStringLiteral("#%1").arg(id), 13, QFont::DemiBold, KTheme::kHint), 1);
    QList<QWidget *> cells{number};
    cells.append(plainLabel(itemText(item, "subject"), 13.5, QFont::Bold, KTheme::kInk));
    cells.append(plainLabel(itemText(item, "type_label"), 12.5, QFont::Normal, KTheme::kSlate));
    cells.append(plainLabel(itemText(item, "status_label"), 12.5, QFont::DemiBold, KTheme::kSlate));
    cells.append(plainLabel(itemText(item, "updated_at"), 12.5, QFont::Normal, KTheme::kMuted));
    for (QWidget *cell : cells)
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    tableLine(row, cells);
    connect(row, &KTappable::clicked, this, [this, id] { openReport(id); });
    return row;
}

void ReportsScreen::appendShown(qsizetype from)
{
    for (qsizetype i = from; i < m_items.size(); ++i) {
        if (m_wide)
            m_tableRows->addWidget(tableRow(m_items.at(i)));
        else
            m_column->insertWidget(m_column->indexOf(m_loadMore), card(m_items.at(i)));
    }
    if (!m_page->hasMore()) {
        delete m_loadMore;
        m_loadMore = nullptr;
    }
    rebuildBulkBar();
}

void ReportsScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    if (m_page && (width() >= kWideFrom) != m_wide)
        rebuild();
}

void ReportsScreen::rebuild()
{
    if (!m_page)
        return;
    const ReportsPage &page = *m_page;
    // The search field lives on across rebuilds so typing keeps its focus.
    if (m_content)
        m_search->setParent(this);
    m_wide = width() >= kWideFrom;
    auto *content = new QWidget;
    content->setObjectName(m_wide ? QStringLiteral("reports_wide") : QStringLiteral("reports-content"));
    auto *split = new QHBoxLayout(content);
    split->setContentsMargins(14, 14, 14, 24);
    split->setSpacing(16);
    // Wide: the folders in a rail at the left of the main column.
    QVBoxLayout *rail = nullptr;
    if (m_wide) {
        auto *railHost = new QWidget;
        railHost->setObjectName(QStringLiteral("reports-rail"));
        railHost->setFixedWidth(kRailWidth);
        rail = new QVBoxLayout(railHost);
        rail->setContentsMargins(0, 0, 0, 0);
        rail->setSpacing(6);
        split->addWidget(railHost, 0, Qt::AlignTop);
    }
    auto *main = new QWidget;
    auto *column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    split->addWidget(main, 1);

    column->addWidget(plainLabel(page.title, 22, QFont::ExtraBold, KTheme::kInk));
    if (!page.intro.isEmpty())
        column->addWidget(plainLabel(page.intro, 13.5, QFont::Normal, KTheme::kMuted));
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto *compose = new QPushButton(page.label(QStringLiteral("new")));
    compose->setObjectName(QStringLiteral("reports-new"));
    connect(compose, &QPushButton::clicked, this, [] {
        kDetach(KNav::instance().push(KScreenRegistry::make(QStringLiteral("ReportComposeScreen"))),
                QStringLiteral("opening the composer from the reports tab"));
    });
    actions->addWidget(compose);
    auto *panel = new QPushButton(S::t(QStringLiteral("mod_reports_panel")));
    panel->setObjectName(QStringLiteral("reports_panel"));
    connect(panel, &QPushButton::clicked, this, &ReportsScreen::openPanel);
    actions->addWidget(panel);
    if (const QString incidents = page.label(QStringLiteral("incidents")); !incidents.isEmpty()) {
        auto *web = new QPushButton(incidents);
        web->setObjectName(QStringLiteral("reports-incidents"));
        connect(web, &QPushButton::clicked, this, [] {
            kOpenWeb(KConfig::withTenant(KConfig::baseUrl() + QStringLiteral("/modules/occurrences/index.php")));
        });
        actions->addWidget(web);
    }
    actions->addStretch(1);
    column->addLayout(actions);

    // The folders, the chosen one checked.
    QBoxLayout *folders = rail ? static_cast<QBoxLayout *>(rail) : new QHBoxLayout;
    folders->setSpacing(6);
    for (const ReportsFolder &folder : page.folders) {
        QString text = folder.label;
        if (folder.count)
            text += QStringLiteral(" (%1)").arg(*folder.count);
        auto *button = new QPushButton(text);
        button->setObjectName(QStringLiteral("reports_folder_") + folder.key);
        button->setCheckable(true);
        button->setChecked(folder.key == m_query.folder);
        button->setStyleSheet(QStringLiteral(
            "QPushButton{background:#FFFFFF;color:#0F172A;border:1px solid #E2E8F0;border-radius:16px;"
            "padding:6px 14px;font-weight:600;}QPushButton:checked{background:#0F172A;color:#FFFFFF;"
            "border-color:#0F172A;}"));
        connect(button, &QPushButton::clicked, this, [this, key = folder.key] {
            if (key != m_query.folder)
                setFolder(key);
            else
                rebuild();
        });
        folders->addWidget(button);
    }
    if (!rail) {
        folders->addStretch(1);
        column->addLayout(folders);
    }
    if (!page.foldersHint.isEmpty())
        (rail ? rail : column)->addWidget(plainLabel(page.foldersHint, 12, QFont::Normal, KTheme::kHint));

    m_search->setPlaceholderText(page.filterLabel(QStringLiteral("search_placeholder")));
    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    searchRow->addWidget(m_search, 1);
    m_search->show();
    auto *filters = new QPushButton(page.filtersTitle);
    filters->setObjectName(QStringLiteral("reports-filters"));
    filters->setCheckable(true);
    filters->setChecked(m_filtersOpen);
    connect(filters, &QPushButton::clicked, this, [this](bool open) { setFiltersOpen(open); });
    searchRow->addWidget(filters);
    column->addLayout(searchRow);
    if (m_filtersOpen)
        column->addWidget(filterCard());
    auto *results = new QHBoxLayout;
    results->addWidget(plainLabel(page.resultsLabel + QStringLiteral(": ") + page.total, 13, QFont::DemiBold,
                                  KTheme::kSlate),
                       1);
    if (!reportsConfirmable(m_items).isEmpty()) {
        auto *all = new QPushButton(page.label(QStringLiteral("bulk_select_all")));
        all->setObjectName(QStringLiteral("reports-select-all"));
        connect(all, &QPushButton::clicked, this, [this] {
            m_selected = reportsToggleAll(m_selected, m_items);
            rebuild();
        });
        results->addWidget(all);
    }
    column->addLayout(results);

    if (m_items.isEmpty()) {
        auto *empty = plainLabel(page.label(QStringLiteral("empty")), 14, QFont::DemiBold, KTheme::kMuted);
        empty->setObjectName(QStringLiteral("reports-empty"));
        column->addWidget(empty);
    }
    m_loadMore = nullptr;
    m_tableRows = nullptr;
    m_column = column;
    if (m_wide && !m_items.isEmpty())
        column->addWidget(table());
    else
        for (const kjson::Object &item : m_items)
            column->addWidget(card(item));
    if (page.hasMore()) {
        auto *button = new QPushButton(S::t(QStringLiteral("common_load_more")));
        button->setObjectName(QStringLiteral("reports-load-more"));
        connect(button, &QPushButton::clicked, this, &ReportsScreen::loadMore);
        column->addWidget(button);
        m_loadMore = button;
    }
    column->addStretch(1);

    const int offset = m_scroll->verticalScrollBar()->value();
    if (page.center) {
        m_switch->parentWidget()->show();
        auto *fresh = new KSegmented({{QStringLiteral("mine"), page.center->mineLabel},
                                      {QStringLiteral("center"), page.center->label}},
                                     m_side);
        fresh->setObjectName(m_switch->objectName());
        connect(fresh, &KSegmented::changed, this, &ReportsScreen::setSide);
        delete m_switch->parentWidget()->layout()->replaceWidget(m_switch, fresh);
        delete m_switch;
        m_switch = fresh;
        m_switch->show();
    } else {
        m_switch->parentWidget()->hide();
    }
    // The old page goes after the new one is on screen: tearing down hundreds of cards
    // would otherwise hold back the new answer.
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(content);
    m_content = content;
    m_scroll->verticalScrollBar()->setValue(offset);
    rebuildBulkBar();
}

QWidget *ReportsScreen::filterCard()
{
    const ReportsPage &page = *m_page;
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("reports-filter-card"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#reports-filter-card{background:#FFFFFF;border:1px solid #E2E8F0;"
                                       "border-radius:12px;}"));
    auto *grid = new QGridLayout(card);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    const auto combo = [&](const QString &name, const QList<ReportsFilterOption> &options, const QString &value) {
        auto *box = new QComboBox;
        box->setObjectName(name);
        box->addItem(QStringLiteral("—"), QString());
        for (const ReportsFilterOption &option : options)
            box->addItem(option.label, option.value);
        box->setCurrentIndex(std::max(0, box->findData(value)));
        return box;
    };
    grid->addWidget(plainLabel(page.filterLabel(QStringLiteral("type")), 12, QFont::DemiBold, KTheme::kSlate), 0, 0);
    QComboBox *type = combo(QStringLiteral("reports-filter-type"), page.types, m_draft.type);
    connect(type, &QComboBox::activated, this, [this, type] { setDraftType(type->currentData().toString()); });
    grid->addWidget(type, 1, 0);
    grid->addWidget(plainLabel(page.filterLabel(QStringLiteral("status")), 12, QFont::DemiBold, KTheme::kSlate), 0, 1);
    QComboBox *status = combo(QStringLiteral("reports-filter-status"), page.statuses, m_draft.status);
    connect(status, &QComboBox::activated, this,
            [this, status] { setDraftStatus(status->currentData().toString()); });
    grid->addWidget(status, 1, 1);
    for (const bool to : {false, true}) {
        const int column = to ? 1 : 0;
        grid->addWidget(plainLabel(page.filterLabel(to ? QStringLiteral("to") : QStringLiteral("from")), 12,
                                   QFont::DemiBold, KTheme::kSlate),
                        2, column);
        auto *date = new QPushButton(reportsDateLabel(to ? m_draft.to : m_draft.from));
        date->setObjectName(to ? QStringLiteral("reports-filter-to") : QStringLiteral("reports-filter-from"));
        connect(date, &QPushButton::clicked, this,
                [this, to] { kDetach(pickDate(to), QStringLiteral("picking a date of the reports filter")); });
        grid->addWidget(date, 3, column);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *clear = new QPushButton(page.filterLabel(QStringLiteral("clear")));
    clear->setObjectName(QStringLiteral("reports-filter-clear"));
    connect(clear, &QPushButton::clicked, this, &ReportsScreen::clearFilters);
    buttons->addWidget(clear);
    auto *apply = new QPushButton(page.filterLabel(QStringLiteral("apply")));
    apply->setObjectName(QStringLiteral("reports-filter-apply"));
    connect(apply, &QPushButton::clicked, this, &ReportsScreen::applyFilters);
    buttons->addWidget(apply);
    grid->addLayout(buttons, 4, 0, 1, 2);
    return card;
}

void ReportsScreen::setFiltersOpen(bool open)
{
    m_filtersOpen = open;
    rebuild();
}

void ReportsScreen::setDraftType(const QString &value)
{
    m_draft.type = value;
}

void ReportsScreen::setDraftStatus(const QString &value)
{
    m_draft.status = value;
}

void ReportsScreen::setDraftDate(bool to, const QString &value)
{
    (to ? m_draft.to : m_draft.from) = value;
    rebuild();
}

void ReportsScreen::applyFilters()
{
    m_query.type = m_draft.type;
    m_query.status = m_draft.status;
    m_query.from = m_draft.from;
    m_query.to = m_draft.to;
    refresh();
}

void ReportsScreen::clearFilters()
{
    m_draft.type.clear();
    m_draft.status.clear();
    m_draft.from.clear();
    m_draft.to.clear();
    m_search->clear();
    applyFilters();
}

QCoro::Task<void> ReportsScreen::pickDate(bool to)
{
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return;
    QPointer<ReportsScreen> self(this);
    const ReportsDateRange range =
        reportsDateRange(to ? m_draft.to : m_draft.from, QDateTime::currentDateTime());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("reports-date-picker"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("reports-date-calendar"));
    calendar->setDateRange(range.first, range.last);
    calendar->setSelectedDate(range.initial);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    connect(calendar, &QCalendarWidget::activated, content,
            [content](QDate date) { KOverlayHost::close(content, reportsDateValue(date)); });
    connect(calendar, &QCalendarWidget::clicked, content,
            [content](QDate date) { KOverlayHost::close(content, reportsDateValue(date)); });
    column->addWidget(calendar);
    KOverlayOptions options;
    options.objectName = QStringLiteral("reports-date-dialog");
    options.maxWidth = 380;
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content, options);
    const std::optional<QVariant> picked = co_await std::move(shown);
    if (self && picked)
        self->setDraftDate(to, picked->toString());
}

void ReportsScreen::setSide(const QString &side)
{
    m_side = side == u"center" ? side : QStringLiteral("mine");
    m_switch->setSelected(m_side);
    const bool center = m_side == u"center";
    if (center && !m_center) {
        // Its own "mine" action comes back to the list as it stands, without loading it again.
        auto *screen = new ReportCenterScreen(true, QString(), [this] { setSide(QStringLiteral("mine")); });
        m_center = screen;
        m_body->layout()->addWidget(screen);
    }
    if (m_center)
        m_center->setVisible(center);
    m_scroll->setVisible(!center);
    if (center)
        m_bulkBar->hide();
    else
        rebuildBulkBar();
}

void ReportsScreen::rebuildBulkBar()
{
    delete m_bulkBar->layout();
    qDeleteAll(m_bulkBar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    if (!m_page || m_selected.isEmpty() || m_side == u"center") {
        m_bulkBar->hide();
        return;
    }
    auto *row = new QHBoxLayout(m_bulkBar);
    row->setContentsMargins(14, 8, 14, 8);
    auto *count = new KKitLabel(reportsFill(m_page->label(QStringLiteral("bulk_selected")), {m_selected.size()}),
                                13, QFont::DemiBold, KTheme::kInk);
    count->setObjectName(QStringLiteral("reports-bulk-count"));
    count->setTextFormat(Qt::PlainText);
    row->addWidget(count, 1);
    auto *clear = new QPushButton(m_page->label(QStringLiteral("bulk_clear")));
    clear->setObjectName(QStringLiteral("reports-bulk-clear"));
    connect(clear, &QPushButton::clicked, this, [this] {
        m_selected.clear();
        rebuild();
    });
    row->addWidget(clear);
    auto *confirm = new QPushButton(m_page->label(QStringLiteral("bulk_btn")));
    confirm->setObjectName(QStringLiteral("reports-bulk-confirm"));
    confirm->setEnabled(!m_confirming);
    connect(confirm, &QPushButton::clicked, this,
            [this] { kDetach(confirmSelected(), QStringLiteral("confirming reports in bulk")); });
    row->addWidget(confirm);
    m_bulkBar->show();
}

QCoro::Task<bool> ReportsScreen::askBulk(int count)
{
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host || !m_page)
        co_return false;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("reports-bulk-ask"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(16);
    auto *question = plainLabel(reportsFill(m_page->label(QStringLiteral("bulk_ask")), {count}), 15,
                                QFont::DemiBold, KTheme::kInk);
    question->setObjectName(QStringLiteral("reports-bulk-question"));
    column->addWidget(question);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(S::t(QStringLiteral("common_cancel")));
    cancel->setObjectName(QStringLiteral("reports-bulk-cancel"));
    connect(cancel, &QPushButton::clicked, content, [content] { KOverlayHost::close(content, std::nullopt); });
    buttons->addWidget(cancel);
    auto *ok = new QPushButton(m_page->label(QStringLiteral("confirm")));
    ok->setObjectName(QStringLiteral("reports-bulk-ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, content, [content] { KOverlayHost::close(content, QVariant(true)); });
    buttons->addWidget(ok);
    column->addLayout(buttons);
    KOverlayOptions options;
    options.objectName = QStringLiteral("reports-bulk-dialog");
    options.maxWidth = 420;
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content, options);
    const std::optional<QVariant> answer = co_await std::move(shown);
    co_return answer && answer->toBool();
}

QCoro::Task<void> ReportsScreen::confirmSelected()
{
    if (m_confirming || m_selected.isEmpty())
        co_return;
    QPointer<ReportsScreen> self(this);
    QList<qint64> ids(m_selected.begin(), m_selected.end());
    std::sort(ids.begin(), ids.end());
    QCoro::Task<bool> asking = askBulk(int(ids.size()));
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    m_confirming = true;
    rebuildBulkBar();
    int done = 0;
    int failed = 0;
    // One at a time: each confirmation goes after the previous answer.
    for (const qint64 id : ids) {
        bool ok = false;
        try {
            QCoro::Task<ReportActionResult> call = reportAction(id, QStringLiteral("confirm"));
            const ReportActionResult result = co_await std::move(call);
            ok = result.ok;
        } catch (...) {
            ok = false;
        }
        if (!self)
            co_return;
        if (ok) {
            ++done;
            m_selected.remove(id);
        } else {
            ++failed;
        }
    }
    m_confirming = false;
    const ReportsBulkSummary summary = reportsBulkSummary(*m_page, done, failed);
    KSnackBar::show(this, summary.text, summary.failed ? KSnackTone::Failure : KSnackTone::Success);
    rebuildBulkBar();
    refresh();
    Q_EMIT bulkDone();
}

void ReportsScreen::openReport(qint64 id)
{
    if (id > 0)
        kDetach(openPanelAt(false, id), QStringLiteral("opening a report in the panel"));
}

void ReportsScreen::openPanel()
{
    kDetach(openPanelAt(true, 0), QStringLiteral("opening the report panel"));
}

QCoro::Task<void> ReportsScreen::openPanelAt(bool list, qint64 id)
{
    QPointer<ReportsScreen> self(this);
    QCoro::Task<void> shown = showReportPanel(this, list, id);
    co_await std::move(shown);
    if (self)
        self->refresh();
}
