/*
 * Shows a paged list of service tickets with counts, search controls and a table, and hands each
 * opening of a ticket or web page to the navigator. Search text, status and page number are the
 * state of the request: controls change them and call reload(), load() sends them and stores the
 * answer, and render() builds a new widget tree from it. The texts and link targets inside the
 * panels come mostly with that answer, so the panels are built once a page is held. syncControls()
 * then brings the widgets in line with the loading state, the status and the page number; it runs
 * after each render, on loading changes and while the user types.
 */
#include "screens/organisation/service_provision_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/json_read.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/common/common.h"
#include "screens/organisation/model/endpoints.h"
#include "screens/organisation/organisation_palette.h"
#include "screens/organisation/organisation_type.h"
#include "ui/blocks/parity_table.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/theme/icons.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace svcprov {

// Takes the foreground colour of the tone that belongs to the tag class. The count figures and the
// row tags both go through here, so a given class has the same base colour in both places.
QColor toneColor(const QString &tagClass)
{
    return orgpal::kTagTones.of(tagClass).fg;
}

// Tones other than danger pass with whatever value they have, even "0". The value is text: " 3 "
// is trimmed and shown, while "0", an empty text or one that does not parse as a whole number
// gives 0 and hides a danger count.
bool countShown(const ServiceCount &count)
{
    // A danger count shows only when something is counted.
    if (kToneKindOf(count.tone) != KToneKind::Danger)
        return true;
    return count.value.trimmed().toLongLong() > 0;
}

} // namespace svcprov

namespace {

namespace svcview {

const QString kKey = QStringLiteral("service_provision");

/// The page behind the panels.
class PageBackdrop final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), orgpal::kServicePage);
    }
};

/// The search panel's controls: the field 340 and the menu 220 wide from 700 px of panel, both
/// across the full width below.
class SearchControls final : public QWidget {
public:
    // Both widgets are kept as plain pointers for resizing; the flow layout that searchPanel()
    // sets on this widget is what places them.
    SearchControls(QWidget *field, QWidget *menu) : m_field(field), m_menu(menu) {}

protected:
    // Fixing the widths here lets the flow layout decide the wrapping. At 700 px the field gets
    // 340 and the menu 220, so they fit side by side; at 699 px each gets 699 and takes a line of
    // its own.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const int w = event->size().width();
        const bool wide = w >= 700;
        m_field->setFixedWidth(wide ? 340 : w);
        m_menu->setFixedWidth(wide ? 220 : w);
    }

private:
    QWidget *m_field;
    QWidget *m_menu;
};

// Wrapping is on unless the caller turns it off, as the pager does to keep its page text on one
// line. The label has no parent yet; the layout it is added to gives it one.
KKitLabel *label(const QString &text, qreal px, QFont::Weight weight, QColor color,
                 bool wrap = true)
{
    auto *out = new KKitLabel(text, px, weight, color);
    out->setWordWrap(wrap);
    return out;
}

// The button is returned without a parent, so the caller must put it into a layout or bar.
QToolButton *iconButton(const QString &name, const QString &icon, const QString &tip)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(KIcons::named(icon, orgpal::kInk));
    button->setIconSize(QSize(18, 18));
    button->setMinimumSize(36, 36);
    // Qt tooltips render text that looks like HTML as rich text, so the tip is escaped here; the
    // accessible name is read as plain text and takes it unescaped.
    button->setToolTip(tip.toHtmlEscaped());
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

KChipLabel *tag(const ServiceLabel &tag)
{
    return new KChipLabel(tag.label, orgpal::serviceTag(svcprov::toneColor(tag.tagClass)));
}

} // namespace svcview

} // namespace

// Builds what outlives a single render, the refresh button and the search field, and takes the
// first request's search text, status and page from the arguments. The closing render() finds no
// page yet and shows the loading state.
ServiceProvisionScreen::ServiceProvisionScreen(const kjson::Object &args, QWidget *parent)
    : KScreen(parent)
{
    setObjectName(QStringLiteral("ServiceProvisionScreen"));
    // With tickets on screen a failure is one line above the panels; the pane only at first.
    loadCycle().setReloadFailure(KReloadFailure::Banner);
    setReloadBannerRetry(false);
    m_frame = kScreenFrame(this, svcview::kKey);

    // syncControls() uses this button without a null check, so it has to exist before any signal
    // that leads there is connected.
    m_refresh = svcview::iconButton(QStringLiteral("service-refresh"), QStringLiteral("refresh"),
                                    S::t(QStringLiteral("common_refresh")));
    connect(m_refresh, &QToolButton::clicked, this, [this] { reload(); });
    m_frame.bar->addTrailing(m_refresh);

    m_search = new KSearchField;
    m_search->setObjectName(QStringLiteral("service-search"));
    m_search->setText(kjson::str(args, "q"));
    connect(m_search, &KSearchField::submitted, this, [this] { search(); });
    // Typing starts no request; it just updates the controls, so that the clear button appears
    // with the first character and can go again with the last.
    connect(m_search, &KSearchField::changed, this, [this] { syncControls(); });

    const QString status = kjson::str(args, "status");
    // Without a status argument the list starts with the open tickets, the same default that the
    // clear button returns to.
    m_status = status.isEmpty() ? QStringLiteral("open") : status;
    // Page numbers start at 1, so smaller arguments are raised: "0" and "-3" both become 1, while
    // "4" stays 4.
    m_pageNumber = int(std::max<qint64>(1, kjson::wholeText(kjson::at(args, "page"))));

    connect(this, &KScreen::loadingChanged, this, [this] { syncControls(); });
    render();
}

// Looks a text up in the page last received and gives an empty string before the first one. Texts
// needed earlier, such as the refresh tip and the loading title, therefore come from S::t.
QString ServiceProvisionScreen::t(const char *key) const
{
    if (!m_page)
        return {};
    return m_page->t(key);
}

QString ServiceProvisionScreen::title() const
{
    return m_page ? t("services_page_title") : S::t(QStringLiteral("common_loading"));
}

// Sends the current filter and page number and replaces the held page when the answer arrives.
// Callers set m_status and m_pageNumber before reload(), since both are read here.
QCoro::Task<void> ServiceProvisionScreen::load(KLoadTicket ticket)
{
    syncControls();
    kjson::Object query;
    // Blanks around the search text are dropped for the request while the field keeps what was
    // typed.
    query["q"] = kjson::jstr(m_search->text().trimmed());
    query["status"] = kjson::jstr(m_status);
    query["page"] = m_pageNumber;
    QCoro::Task<kjson::Object> pending = KApi::instance().get(
        area::organisation::endpoints::kServiceProvisionPage.url(), std::move(query));
    kjson::Object answer = co_await std::move(pending);
    // A newer load may have started during the wait. The ticket is tested before any member is
    // touched, so a late answer cannot overwrite the newer one.
    if (!ticket)
        co_return;
    ServiceProvisionPage page = ServiceProvisionPage::fromJson(answer);
    // The page and status in the answer replace the ones asked for. If page 9 was requested and
    // the answer says 4, the pager shows 4 and steps on from there. Both are read before the page
    // is moved into m_page.
    m_pageNumber = int(page.page);
    m_status = page.status;
    m_page = std::move(page);
    render();
    Q_EMIT pageShown();
}

// Rebuilds the whole content instead of updating widgets in place. The panel builders read m_page
// without a check, so they may run only after the test below.
void ServiceProvisionScreen::render()
{
    m_frame.bar->setTitle(title());
    if (!m_page) {
        m_frame.showLoading();
        syncControls();
        return;
    }
    auto *content = new svcview::PageBackdrop;
    content->setObjectName(QStringLiteral("service-content"));
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("service-progress"));
    // A range of 0 to 0 makes Qt show a busy bar without a percentage, as the length of a load is
    // unknown.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedHeight(2);
    m_progress = progress;
    outer->addWidget(progress);
    outer->addWidget(reloadBanner());

    auto *column = new QVBoxLayout;
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(summaryPanel());
    column->addWidget(searchPanel());
    column->addWidget(resultsPanel());
    column->addWidget(pager());
    column->addStretch(1);
    outer->addLayout(column, 1);
    m_frame.showContent(content);
    // The new widgets start out enabled and with the progress bar not yet matched to the loading
    // state, so the sync comes last, when all of them exist.
    syncControls();
}

QWidget *ServiceProvisionScreen::summaryPanel()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 0, 12, 4);
    column->setSpacing(10);
    column->addWidget(svcview::label(t("services_page_subtitle"),
                                     organisation_type::kSummaryPanelNormalPx, QFont::Normal,
                                     orgpal::kMuted));

    QList<KStat> stats;
    for (const ServiceCount &count : m_page->counts) {
        if (!svcprov::countShown(count))
            continue;
        KStat stat;
        stat.value = count.value;
        stat.label = count.label;
        // A count without a tone keeps the default colour of KStat.
        if (!count.tone.isEmpty())
            stat.color = svcprov::toneColor(count.tone);
        stats.append(std::move(stat));
    }
    auto *chips = new KStatChips(stats);
    chips->setObjectName(QStringLiteral("service-counts"));
    column->addWidget(chips);

    auto *buttons = new QWidget;
    auto *flow = new KFlowLayout(buttons, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // The targets are copied into the click handlers, so a button does not depend on m_page, which
    // a later load replaces.
    const svcprov::Destination web = m_page->web;
    const svcprov::Destination create = m_page->create;
    const QIcon openIcon = KIcons::named(QStringLiteral("open_in_new"), orgpal::kInk);
    auto *webButton = new KActionButton(KHeroAction{
        t("tm_chart_btn_open"), openIcon, [this, web] { open(web); }, KActionKind::Outline});
    webButton->setObjectName(QStringLiteral("service-web"));
    auto *newButton = new KActionButton(
        KHeroAction{t("new"), KIcons::named(QStringLiteral("open_in_new"), KRole::kOnAccent),
                    [this, create] { open(create); }, KActionKind::Primary});
    newButton->setObjectName(QStringLiteral("service-new"));
    flow->addWidget(webButton);
    flow->addWidget(newButton);
    column->addWidget(buttons);

    auto *panel = new ParityPanel(t("services_page_title"), body);
    panel->setObjectName(QStringLiteral("service-summary"));
    return panel;
}

// The search field is the one made in the constructor and moves into each new panel, so its text
// survives a render. The menu, buttons and chips are made anew, and their members are pointed at
// the new ones for syncControls().
QWidget *ServiceProvisionScreen::searchPanel()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 0, 12, 4);
    column->setSpacing(12);

    m_search->setPlaceholderText(t("services_search_placeholder"));
    m_search->setAccessibleName(t("search"));
    auto *menu = new QComboBox;
    menu->setAccessibleName(t("status"));
    menu->setToolTip(t("status").toHtmlEscaped());
    menu->setMinimumHeight(40);
    menu->addItem(t("all"), QStringLiteral("all"));
    menu->addItem(t("open_tickets"), QStringLiteral("open"));
    menu->addItem(t("ticket_status_cancelled"), QStringLiteral("cancelled"));
    // activated fires for a choice by the user and not for setCurrentIndex(), so syncControls()
    // can set the menu without coming back here. The choice is just remembered and goes out with
    // the next load, whereas the chips below reload at once.
    connect(menu, &QComboBox::activated, this, [this, menu](int index) {
        const QString value = menu->itemData(index).toString();
        m_status = value.isEmpty() ? QStringLiteral("open") : value;
        syncControls();
    });
    m_menu = menu;

    auto *controls = new svcview::SearchControls(m_search, menu);
    auto *flow = new KFlowLayout(controls, 12, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(m_search);
    flow->addWidget(menu);
    m_search->setMinimumHeight(40);
    auto *filter = new KActionButton(
        KHeroAction{t("search"), KIcons::named(QStringLiteral("search"), KRole::kOnAccent),
                    [this] { search(); }, KActionKind::Primary});
    filter->setObjectName(QStringLiteral("service-filter"));
    m_filter = filter;
    flow->addWidget(filter);
    auto *clear = new KActionButton(
        KHeroAction{t("clear"), KIcons::named(QStringLiteral("close"), orgpal::kInk),
                    [this] {
                        // Text, status and page are all reset before the reload, because load()
                        // reads the three together.
                        m_search->clear();
                        m_status = QStringLiteral("open");
                        m_pageNumber = 1;
                        reload();
                    },
                    KActionKind::Outline});
    clear->setObjectName(QStringLiteral("service-clear"));
    m_clear = clear;
    flow->addWidget(clear);
    column->addWidget(controls);

    // The chips offer the same three values as the menu and share m_status with it, so a value
    // added to one belongs in the other as well.
    auto *chips = new KSegmented({{QStringLiteral("open"), t("open_tickets")},
                                  {QStringLiteral("all"), t("all")},
                                  {QStringLiteral("cancelled"), t("ticket_status_cancelled")}},
                                 m_status);
    chips->setObjectName(QStringLiteral("service-status-chips"));
    connect(chips, &KSegmented::changed, this, [this](const QString &value) {
        m_status = value;
        // The old page number counted through another result, so a new status starts at the first
        // page.
        m_pageNumber = 1;
        reload();
    });
    m_chips = chips;
    column->addWidget(chips);

    auto *panel = new ParityPanel(t("search"), body);
    panel->setObjectName(QStringLiteral("service-search-panel"));
    return panel;
}

// Makes the eight cells of one table row. Their order must match the headers in resultsPanel(),
// since cells and headers are paired by position alone.
QList<QWidget *> ServiceProvisionScreen::rowCells(const ServiceRow &row)
{
    const QString &code = row.code;
    // This is a copy, unlike the code and client references, because the assistant's click handler
    // keeps it after this method has returned.
    const QString rowTitle = row.title;
    const QString &client = row.client;

    auto *titleCell = new QWidget;
    auto *titleColumn = new QVBoxLayout(titleCell);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(2);
    titleColumn->addWidget(svcview::label(rowTitle, organisation_type::kRowCellsDemiBoldPx,
                                          QFont::DemiBold, orgpal::kInk));
    titleColumn->addWidget(svcview::label(client, organisation_type::kRowCellsNormalPx,
                                          QFont::Normal, orgpal::kDueQuiet));

    auto *profiles = new QWidget;
    auto *profileFlow = new KFlowLayout(profiles, 4, 4);
    profileFlow->setContentsMargins(0, 0, 0, 0);
    for (const QString &profile : row.profiles)
        profileFlow->addWidget(
            new KChipLabel(profile, orgpal::serviceTag(orgpal::kTagTones.neutral.fg)));

    const bool late = row.overdue;
    // The colour follows the row's overdue flag; the date text is shown as received and is not
    // compared with the current day here.
    auto *due = svcview::label(row.due, organisation_type::kRowCellsDueNormalPx, QFont::Normal,
                               late ? orgpal::kDueOverdue : orgpal::kDueQuiet);
    due->setObjectName(QStringLiteral("service-due"));

    const qint64 id = row.id;
    auto *actions = new QWidget;
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(2);
    QToolButton *ai =
        svcview::iconButton(QStringLiteral("service-ai-%1").arg(id), QStringLiteral("smart_toy"),
                            S::t(QStringLiteral("ai_rec_title")));
    QPointer<ServiceProvisionScreen> self(this);
    connect(ai, &QToolButton::clicked, this, [self, id, rowTitle] {
        if (self)
            kDetach(showRecordAi(self, id, QStringLiteral("service"), rowTitle),
                    QStringLiteral("service ticket assistant"));
    });
    QToolButton *view =
        svcview::iconButton(QStringLiteral("service-view-%1").arg(id), QStringLiteral("visibility"),
                            t("view") + QStringLiteral(" ↗"));
    // Copied, as is the edit target below, so that the handler does not refer to a row that a
    // later load discards.
    const svcprov::Destination viewAction = row.view;
    connect(view, &QToolButton::clicked, this, [this, viewAction] { open(viewAction); });
    QToolButton *edit =
        svcview::iconButton(QStringLiteral("service-edit-%1").arg(id), QStringLiteral("edit"),
                            t("edit") + QStringLiteral(" ↗"));
    const svcprov::Destination editAction = row.edit;
    connect(edit, &QToolButton::clicked, this, [this, editAction] { open(editAction); });
    actionRow->addWidget(ai);
    actionRow->addWidget(view);
    actionRow->addWidget(edit);
    actionRow->addStretch(1);

    auto *codeLabel = svcview::label(code, organisation_type::kRowCellsCodeLabelBoldPx, QFont::Bold,
                                     orgpal::kInk);
    codeLabel->setObjectName(QStringLiteral("service-code"));
    auto *priority = svcview::tag(row.priority);
    auto *status = svcview::tag(row.status);
    // The stretch after the tag takes up the spare width, so the chip keeps its natural size at
    // the left instead of filling the column.
    auto wrapTag = [](QWidget *tag) {
        auto *cell = new QWidget;
        auto *line = new QHBoxLayout(cell);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(tag);
        line->addStretch(1);
        return cell;
    };
    return {codeLabel,
            titleCell,
            svcview::label(client.isEmpty() ? QStringLiteral("—") : client,
                           organisation_type::kRowCellsNormalPx2, QFont::Normal, orgpal::kInk),
            profiles,
            wrapTag(priority),
            wrapTag(status),
            due,
            actions};
}

// Builds the table from the rows of the held page, with the total in the panel's heading.
QWidget *ServiceProvisionScreen::resultsPanel()
{
    const QStringList headers{
        t("kanban_code"), t("title"),  t("clients"),  t("demand_type_service"),
        t("priority"),    t("status"), t("due_date"), t("actions")};
    QList<QList<QWidget *>> rows;
    for (const ServiceRow &row : m_page->rows)
        rows.append(rowCells(row));
    QPointer<ServiceProvisionScreen> self(this);
    // A row click leads to the same target as the row's edit button. The handler receives an index
    // and looks the row up in m_page at that moment, so the index is checked against the current
    // rows first.
    auto *table = new ParityTable(headers, rows, t("no_results"), 1200, true, [self](int i) {
        if (self && self->m_page && i >= 0 && i < self->m_page->rows.size())
            self->open(self->m_page->rows[i].edit);
    });
    table->setObjectName(QStringLiteral("service-table"));
    m_table = table;
    auto *panel = new ParityPanel(m_page->total + u' ' + t("results"), table);
    panel->setObjectName(QStringLiteral("service-results"));
    return panel;
}

// With one page or none it returns a hidden, empty box, so render() can add the result without a
// special case.
QWidget *ServiceProvisionScreen::pager()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("service-pager"));
    const qint64 pages = m_page->totalPages;
    // Cleared before the early return: with a single page no buttons are made, and syncControls()
    // must not work on those of an earlier pager.
    m_prev = nullptr;
    m_next = nullptr;
    if (pages <= 1) {
        box->hide();
        return box;
    }
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    QToolButton *prev = svcview::iconButton(QStringLiteral("service-prev"),
                                            QStringLiteral("chevron_left"), t("page"));
    // The step itself has no limit check. syncControls() disables this button on page 1 and the
    // next button on the last page, and both during a load; on page 3 of 5 both can be used.
    connect(prev, &QToolButton::clicked, this, [this] {
        --m_pageNumber;
        reload();
    });
    auto *text = svcview::label(t("page") + u' ' + QString::number(m_pageNumber) +
                                    QStringLiteral(" / ") + QString::number(pages),
                                organisation_type::kPagerTextDemiBoldPx, QFont::DemiBold,
                                orgpal::kInk, false);
    text->setObjectName(QStringLiteral("service-page"));
    QToolButton *next = svcview::iconButton(QStringLiteral("service-next"),
                                            QStringLiteral("chevron_right"), t("page"));
    connect(next, &QToolButton::clicked, this, [this] {
        ++m_pageNumber;
        reload();
    });
    row->addWidget(prev);
    row->addWidget(text);
    row->addWidget(next);
    row->addStretch(1);
    m_prev = prev;
    m_next = next;
    return box;
}

// Can run at any time after the refresh button is made. The other widgets appear with the first
// page, and the pager buttons just when there are several pages, hence the null checks.
void ServiceProvisionScreen::syncControls()
{
    const bool loading = loadCycle().isLoading();
    m_refresh->setEnabled(!loading);
    if (m_progress)
        m_progress->setVisible(loading);
    if (m_menu) {
        // The object name carries the status, for example "service-status-open", so it changes
        // with each choice.
        m_menu->setObjectName(QStringLiteral("service-status-") + m_status);
        // findData() gives -1 for a status that is not in the menu, which leaves the menu without
        // a selection.
        m_menu->setCurrentIndex(m_menu->findData(m_status));
        m_menu->setEnabled(!loading);
    }
    if (m_chips) {
        m_chips->setSelected(m_status);
        m_chips->setEnabled(!loading);
    }
    if (m_filter)
        m_filter->setEnabled(!loading);
    if (m_clear) {
        // Clear is offered when there is something to reset: with an empty field and the status
        // "open" it is hidden, even on a later page.
        m_clear->setVisible(!m_search->text().isEmpty() || m_status != u"open");
        m_clear->setEnabled(!loading);
    }
    // Before the first page the count is 0, so no page number of 1 or more can enable the next
    // button.
    const qint64 pages = m_page ? m_page->totalPages : qint64(0);
    if (m_prev)
        m_prev->setEnabled(!loading && m_pageNumber > 1);
    if (m_next)
        m_next->setEnabled(!loading && m_pageNumber < pages);
}

// Serves the enter key and the search button. It goes back to page 1, since the new result may
// have fewer pages; the refresh button calls reload() directly and so stays on its page.
void ServiceProvisionScreen::search()
{
    m_pageNumber = 1;
    reload();
}

// Copies the target into the navigator's parameters and starts the navigation detached, so the
// click handler returns without waiting for it.
void ServiceProvisionScreen::open(const svcprov::Destination &to)
{
    KOpenParams params;
    params.id = to.id;
    params.args = to.args;
    params.webUrl = to.url;
    kDetach(KNav::instance().open(to.route, params), QStringLiteral("opening a service ticket"));
}
