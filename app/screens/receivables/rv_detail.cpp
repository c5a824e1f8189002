// The detail mode of ReceivablesScreen: one entry's page, its documents and its invoice.
#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/json_read.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/receivables/model/endpoints.h"
#include "screens/receivables/receivables.h"
#include "screens/receivables/receivables_palette.h"
#include "screens/receivables/receivables_screen.h"
#include "screens/receivables/receivables_type.h"
#include "screens/receivables/rv_detail_parts.h"
#include "screens/receivables/rv_parts.h"
#include "ui/kit/action_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/kit/save_bytes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/theme.h"
#include "viewers/pdf_preview_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace rvdetail {

// Limit for one file request in detailFile, shared by stored attachments and the generated
// invoice.
constexpr auto kFileTimeout = std::chrono::seconds(120);
// The tab keys, in the order the chips appear. Each key also forms its caption's translation key
// ("financial_tab_" plus the key), and buildDetailTabBody compares against the same words. A key
// added here without a branch there would show the overview body.
const char *const kTabs[] = {"overview", "documents", "history"};

// Used for free-text notes, so that the user can mark and copy them.
QLabel *selectable(const QString &value, qreal px = 13.5)
{
    QLabel *label = kKitText(value, px, QFont::Normal, rvpal::kInk);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// A titled card of the detail: a bold title, then the children at full width.
QWidget *panel(const QString &key, const QString &title, const QList<QWidget *> &children)
{
    // The children must come without a parent the caller relies on: adding them to the column
    // reparents them to `body`, and they appear in list order.
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(kKitText(title, receivables_type::kPanelBoldPx, QFont::Bold, rvpal::kInk));
    for (QWidget *child : children)
        col->addWidget(child);
    auto *card = new KCard(body);
    card->setObjectName(key);
    return card;
}

// A light box with a thin border around `content`.
QWidget *box(const QString &key, QLayout *content, QColor fill = KTheme::kSurface)
{
    // `content` must not be installed on another widget yet. Its margins are overwritten here, and
    // setLayout hands the layout and the widgets already added to it over to the frame.
    auto *frame = new RvBox(fill);
    frame->setObjectName(key);
    content->setContentsMargins(12, 10, 12, 10);
    frame->setLayout(content);
    return frame;
}

} // namespace rvdetail

// ---- layout

ReceivablesScreen::DetailLayout ReceivablesScreen::detailLayoutFor(int contentWidth,
                                                                   int windowWidth)
{
    // Pure arithmetic on two widths, without touching the screen. Example: a content width of 1112
    // in a window 1400 wide gives 4 KPI columns, two page columns and a main width of 1100 * 145 /
    // 220 = 725, and 725 - 34 = 691 is too narrow for the items table.
    DetailLayout out;
    const int w = contentWidth;
    // The lower bounds are inclusive: 1000 gives 4 columns, 999 and 600 give 2, and 599 gives 1.
    out.kpiColumns = w >= 1000 ? 4 : w >= 600 ? 2 : 1;
    // Both conditions must hold, and the window bound is exclusive: a window of exactly 1200 stays
    // in one column, however wide the content is.
    out.desktop = windowWidth > 1200 && w >= 1000;
    // Mirrors the row built in renderDetail: 12 is the spacing between the columns, and 145 of 220
    // is the main column's stretch against 75 for the aside. Change both places together. The
    // multiplication comes first so that the integer division loses less than one pixel.
    out.mainWidth = out.desktop ? (w - 12) * 145 / 220 : w;
    // The table depends on the main column, not on the page. A single column of 934 is enough for
    // it, while with two columns the content must reach 1430 (1418 * 145 / 220 = 934). The 34 is
    // taken off again in buildItems.
    out.itemsTable = out.mainWidth - 34 >= 900;
    return out;
}

ReceivablesScreen::DetailLayout ReceivablesScreen::detailLayoutFor(int available) const
{
    // Takes 28 off the available width before the thresholds apply, so 1140 available counts as
    // 1112 of content. The window width is passed on uncut.
    return detailLayoutFor(available - 28, window()->width());
}

kjson::Object ReceivablesScreen::detailQuery() const
{
    // Names the open entry by id and kind together. detailFile adds its own operation to this
    // object, and uploadDetail gives it to the dialog, so each call returns a fresh one.
    kjson::Object query;
    query["id"] = m_record;
    query["kind"] = kjson::jstr(m_kind);
    return query;
}

void ReceivablesScreen::setDetailTab(const QString &tab)
{
    // An unknown key falls back to the overview instead of leaving m_tab at a value without a
    // chip. The choice is stored even when there is no page yet, so a later renderDetail picks it
    // up. Drawing needs both a page and the detail mode.
    const bool known = std::any_of(std::begin(rvdetail::kTabs), std::end(rvdetail::kTabs),
                                   [&](const char *k) { return tab == QLatin1String(k); });
    m_tab = known ? tab : QStringLiteral("overview");
    if (m_page && isDetail())
        renderDetail();
}

void ReceivablesScreen::renderDetail()
{
    // Builds the whole page anew from m_page, which must be set because the builders read it
    // unchecked. Tab changes come through here too, so anything that has to survive them must live
    // in a member, as m_tab and m_itemsScroll do.
    m_width = availableWidth();
    // Has to be set before the builders run: buildDetailKpis reads the column count from it, and
    // buildItems reads the main width and the choice between table and stacked fields.
    m_detailLayout = detailLayoutFor(m_width);
    // The builders append their buttons to this list, so it is emptied before they run. Otherwise
    // it would keep entries from the previous render.
    m_detailButtons.clear();

    const auto [content, column] =
        rvkit::pageColumn(loadCycle(), QStringLiteral("receivable-detail"),
                          QStringLiteral("receivables-reload-error"));
    column->addWidget(buildHero());
    column->addWidget(buildDetailKpis());
    column->addWidget(buildStatusCell());
    // Both parts are built in either layout; only their arrangement differs, side by side or with
    // the aside below.
    QWidget *main = buildDetailMain();
    QWidget *aside = buildDetailAside();
    if (m_detailLayout.desktop) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("detail-desktop-columns"));
        auto *columns = new QHBoxLayout(row);
        columns->setContentsMargins(0, 0, 0, 0);
        columns->setSpacing(12);
        // The stretch factors 145 and 75 are the split that detailLayoutFor calculates with. Top
        // alignment lets the shorter column keep its own height instead of being stretched to
        // match the taller one.
        columns->addWidget(main, 145, Qt::AlignTop);
        columns->addWidget(aside, 75, Qt::AlignTop);
        column->addWidget(row);
    } else {
        column->addWidget(main);
        column->addWidget(aside);
    }
    // Takes up the spare height below the last part, so short pages stay packed at the top.
    column->addStretch(1);
    m_frame.showContent(content);
    m_content = content;
    // The flag itself does not change. It is applied again because the buttons were just replaced,
    // and the code that creates them in the tabs and the aside does not look at m_busy.
    setBusy(m_busy);
}

QWidget *ReceivablesScreen::buildDetailKpis()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("detail-kpis"));
    auto *grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    // The count is a divisor below, so a layout with zero columns must not reach it.
    const int columns = std::max(1, m_detailLayout.kpiColumns);
    // Equal stretch on each column keeps the tiles the same width, also when the last row is only
    // partly filled.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    int n = 0;
    for (const RvKpi &kpi : m_page->kpis) {
        auto *col = new QVBoxLayout;
        col->setSpacing(4);
        col->addWidget(kKitText(kpi.label, receivables_type::kBuildDetailKpisDemiBoldPx,
                                QFont::DemiBold, rvpal::kMuted));
        QLabel *value = kKitText(kpi.value, receivables_type::kBuildDetailKpisBoldPx, QFont::Bold,
                                 receivablesTone(kpi.tone));
        value->setObjectName(QStringLiteral("detail-kpi-value"));
        col->addWidget(value);
        QWidget *tile = rvdetail::box(QStringLiteral("detail-kpi"), col);
        // Fills row by row. With 4 columns the sixth tile (n = 5) lands in row 1, column 1.
        grid->addWidget(tile, n / columns, n % columns);
        ++n;
    }
    return host;
}

QWidget *ReceivablesScreen::buildStatusCell()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("detail-status"));
    auto *flow = new KFlowLayout(host, 8, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    const RvMark &status = m_page->status;
    auto *pill = kStatusChip(status.label, receivablesTone(status.tone).name());
    pill->setObjectName(QStringLiteral("detail-status-pill"));
    flow->addWidget(pill);
    const RvMark &workflow = m_page->workflow;
    const QString stage = workflow.label;
    // An entry without a workflow label shows the status pill alone, without a dangling title.
    if (!stage.isEmpty()) {
        // Title and pill share one widget so that the flow layout wraps them to the next line as a
        // unit.
        auto *line = new QWidget;
        line->setToolTip(workflow.hint.toHtmlEscaped());
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        QLabel *title =
            kKitText(t("financial_doc_stage_title") + QStringLiteral(": "),
                     receivables_type::kBuildStatusCellTitleNormalPx, QFont::Normal, rvpal::kMuted);
        title->setWordWrap(false);
        row->addWidget(title);
        auto *stagePill = kStatusChip(stage, receivablesTone(workflow.tone).name());
        stagePill->setObjectName(QStringLiteral("detail-stage-pill"));
        row->addWidget(stagePill);
        flow->addWidget(line);
    }
    return host;
}

QWidget *ReceivablesScreen::buildDetailAside()
{
    const ReceivablesPage &page = *m_page;
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("detail-aside"));
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    QList<QWidget *> settlement;
    settlement.append(kKitText(t("financial_receivable_settlement_hint"),
                               receivables_type::kBuildDetailAsideNormalPx, QFont::Normal,
                               rvpal::kMuted));
    const QList<RvKpi> &kpis = page.kpis;
    // Repeats up to three leading figures of the KPI row, so their order in the page decides what
    // appears here. With two KPIs there are two lines, with none the loop is skipped.
    for (qsizetype i = 0; i < std::min<qsizetype>(3, kpis.size()); ++i) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("detail-settlement-figure"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(kKitText(kpis[i].label, receivables_type::kBuildDetailAsideNormalPx2,
                                QFont::Normal, rvpal::kMuted),
                       1);
        QLabel *value = kKitText(kpis[i].value, receivables_type::kBuildDetailAsideBoldPx,
                                 QFont::Bold, rvpal::kInk);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(value);
        settlement.append(line);
    }
    settlement.append(new RvFieldGrid(
        {{t("status"), page.status.label}, {t("financial_doc_stage_title"), page.workflow.label}}));
    const QList<RvRow> &rows = page.rows;
    // Exactly one of three things ends this panel. Missing permission is tested first, so such a
    // user gets that note whatever the entry's state. The button needs a first row that can be
    // settled; an empty row list ends in the last branch, with the same note as a settled entry.
    if (!can("settle")) {
        QLabel *note =
            kKitText(t("financial_settlement_no_permission"),
                     receivables_type::kBuildDetailAsideNoteNormalPx, QFont::Normal, rvpal::kMuted);
        note->setObjectName(QStringLiteral("detail-settle-note"));
        settlement.append(note);
    } else if (!rows.isEmpty() && rows.first().canSettle) {
        // The click handler captures a copy, because a reload may replace the page and its rows
        // while the button's closure still exists.
        const RvRow first = rows.first();
        QAbstractButton *settle = rvkit::actionButton(
            QStringLiteral("detail-settle"), t("financial_receivable_settlement_action"),
            QStringLiteral("check_circle"), KActionKind::Success,
            [this, first] {
                kDetach(runAction(QStringLiteral("settle"), first),
                        QStringLiteral("receivable settle"));
            },
            rvpal::kNavy);
        m_detailButtons.append(settle);
        settlement.append(settle);
    } else {
        QLabel *note =
            kKitText(t("financial_settlement_already_done"),
                     receivables_type::kBuildDetailAsideNoteNormalPx, QFont::Normal, rvpal::kMuted);
        note->setObjectName(QStringLiteral("detail-settle-note"));
        settlement.append(note);
    }
    col->addWidget(rvdetail::panel(QStringLiteral("detail-settlement"),
                                   t("financial_receivable_settlement_title"), settlement));

    // The source is taken by position: it is the value of the first entry in page.fields, whatever
    // that field's own label says. Reordering the fields changes what is shown here. Without
    // fields it is blank.
    col->addWidget(rvdetail::panel(
        QStringLiteral("detail-documents-summary"), t("financial_attach_section_title"),
        {new RvFieldGrid({{t("financial_attachment_count_label"),
                           QString::number(int(page.attachments.size()))},
                          {t("financial_table_source"),
                           page.fields.isEmpty() ? QString() : page.fields.first().second}}),
         kKitText(t("financial_attach_section_hint"), receivables_type::kBuildDetailAsideNormalPx,
                  QFont::Normal, rvpal::kMuted)}));
    return host;
}

QWidget *ReceivablesScreen::buildDetailMain()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("detail-main"));
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto *tabs = new QWidget;
    tabs->setObjectName(QStringLiteral("detail-tabs"));
    auto *flow = new KFlowLayout(tabs, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // The chips hold no state of their own. A click goes to setDetailTab, which renders the page
    // again, and the new chips take their checked state from m_tab.
    for (const char *tab : rvdetail::kTabs) {
        const QString key = QString::fromLatin1(tab);
        // The documents and history captions carry the number of entries, for example "(3)", and
        // show "(0)" when there are none.
        QString caption = t(std::string("financial_tab_") + tab);
        if (key == u"documents")
            caption += QStringLiteral(" (%1)").arg(int(m_page->attachments.size()));
        else if (key == u"history")
            caption += QStringLiteral(" (%1)").arg(int(m_page->history.size()));
        auto *chip = new KChipButton(caption, rvpal::kTabChip);
        chip->setCheckedStyle(rvpal::kTabChipChosen);
        chip->setObjectName(QStringLiteral("detail-tab-") + key);
        chip->setChecked(m_tab == key);
        connect(chip, &QAbstractButton::clicked, this, [this, key] { setDetailTab(key); });
        flow->addWidget(chip);
    }
    col->addWidget(tabs);
    col->addWidget(buildDetailTabBody());
    return host;
}

QWidget *ReceivablesScreen::buildDetailTabBody()
{
    if (m_tab == u"history")
        return buildHistory();
    if (m_tab == u"documents")
        return buildDocuments();
    // The overview is the fallback for any other key, in line with setDetailTab.
    return buildOverview();
}

QWidget *ReceivablesScreen::buildHistory()
{
    QList<QWidget *> children;
    const QList<RvHistoryEntry> &entries = m_page->history;
    if (entries.isEmpty()) {
        QLabel *empty =
            kKitText(t("financial_history_empty"), receivables_type::kBuildHistoryEmptyNormalPx,
                     QFont::Normal, rvpal::kFaint);
        empty->setObjectName(QStringLiteral("detail-history-empty"));
        children.append(empty);
    }
    for (const RvHistoryEntry &entry : entries) {
        auto *col = new QVBoxLayout;
        col->setSpacing(4);
        auto *head = new QHBoxLayout;
        // The label takes the spare width and may wrap, while the amount keeps to one line at the
        // right edge.
        head->addWidget(
            kKitText(entry.label, receivables_type::kBuildHistoryBoldPx, QFont::Bold, rvpal::kInk),
            1);
        QLabel *amount = kKitText(entry.amount, receivables_type::kBuildHistoryAmountBoldPx,
                                  QFont::Bold, rvpal::kInk);
        amount->setWordWrap(false);
        head->addWidget(amount);
        col->addLayout(head);
        col->addWidget(kKitText(entry.date, receivables_type::kBuildHistoryNormalPx, QFont::Normal,
                                rvpal::kFaint));
        const QString notes = entry.notes;
        if (!notes.isEmpty())
            col->addWidget(rvdetail::selectable(notes, 13));
        children.append(rvdetail::box(QStringLiteral("detail-history-entry"), col));
    }
    return rvdetail::panel(QStringLiteral("detail-history"), t("financial_history_title"),
                           children);
}

QWidget *ReceivablesScreen::buildDocuments()
{
    QList<QWidget *> children;
    children.append(kKitText(t("financial_attach_section_hint"),
                             receivables_type::kBuildDocumentsNormalPx, QFont::Normal,
                             rvpal::kMuted));
    // Whether uploading is allowed comes first. Without it, entries of kind "manual" get a note
    // pointing to the edit form, and other kinds get neither button nor note. uploadDetail tests
    // the permission again when clicked.
    if (can("upload")) {
        QAbstractButton *upload = rvkit::actionButton(
            QStringLiteral("detail-upload"), t("financial_attach_section_title"),
            QStringLiteral("attach_file"), KActionKind::Outline,
            [this] { kDetach(uploadDetail(), QStringLiteral("receivable upload")); }, rvpal::kNavy);
        m_detailButtons.append(upload);
        auto *line = new QWidget;
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(upload);
        row->addStretch(1);
        children.append(line);
    } else if (m_kind == u"manual") {
        QLabel *note =
            kKitText(t("financial_receivable_attachment_manual_only_via_edit"),
                     receivables_type::kBuildDocumentsNoteNormalPx, QFont::Normal, rvpal::kMuted);
        note->setObjectName(QStringLiteral("detail-upload-manual-only"));
        children.append(note);
    }
    const QList<RvAttachment> &attachments = m_page->attachments;
    if (attachments.isEmpty()) {
        QLabel *empty =
            kKitText(t("financial_documents_empty"), receivables_type::kBuildDocumentsEmptyNormalPx,
                     QFont::Normal, rvpal::kFaint);
        empty->setObjectName(QStringLiteral("detail-documents-empty"));
        children.append(empty);
    }
    for (const RvAttachment &attachment : attachments) {
        // This id goes into the object names of the buttons only. The request in detailFile sends
        // `idSent` from the same attachment, so the two must not be swapped.
        const QString id = attachment.id;
        auto *col = new QVBoxLayout;
        col->setSpacing(4);
        col->addWidget(kKitText(attachment.name, receivables_type::kBuildDocumentsDemiBoldPx,
                                QFont::DemiBold, rvpal::kInk));
        col->addWidget(kKitText(attachment.meta.join(QStringLiteral(" · ")),
                                receivables_type::kBuildDocumentsNormalPx2, QFont::Normal,
                                rvpal::kFaint));
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(4);
        // Preview is offered only where the attachment says so; the download button is there for
        // each one. Both lead to detailFile and differ in its flag. The closures copy the
        // attachment, since the list in m_page can be replaced before a click.
        if (attachment.preview) {
            QAbstractButton *view =
                rvkit::textButton(QStringLiteral("detail-attachment-preview-") + id,
                                  t("financial_attachment_preview_action"));
            connect(view, &QAbstractButton::clicked, this, [this, attachment] {
                kDetach(detailFile(attachment, false), QStringLiteral("receivable attachment"));
            });
            m_detailButtons.append(view);
            buttons->addWidget(view);
        }
        QAbstractButton *save =
            rvkit::textButton(QStringLiteral("detail-attachment-download-") + id,
                              t("financial_attachment_download_action"));
        connect(save, &QAbstractButton::clicked, this, [this, attachment] {
            kDetach(detailFile(attachment, true), QStringLiteral("receivable attachment"));
        });
        m_detailButtons.append(save);
        buttons->addWidget(save);
        buttons->addStretch(1);
        col->addLayout(buttons);
        children.append(rvdetail::box(QStringLiteral("detail-attachment"), col));
    }
    return rvdetail::panel(QStringLiteral("detail-documents"), t("financial_tab_documents"),
                           children);
}

QWidget *ReceivablesScreen::buildOverview()
{
    const ReceivablesPage &page = *m_page;
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("detail-overview"));
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    QList<QWidget *> children;
    // The field grid is always present, while notes and linked references add their heading only
    // together with content, so no empty section appears.
    children.append(new RvFieldGrid(page.fields));
    const QString &notes = page.notes;
    if (!notes.isEmpty()) {
        children.append(kKitText(t("financial_notes_label"), receivables_type::kBuildOverviewBoldPx,
                                 QFont::Bold, rvpal::kInk));
        QLabel *shown = rvdetail::selectable(notes);
        shown->setObjectName(QStringLiteral("detail-notes"));
        children.append(shown);
    }
    if (!page.linkedRefs.isEmpty()) {
        children.append(kKitText(t("financial_linked_refs_title"),
                                 receivables_type::kBuildOverviewDemiBoldPx, QFont::DemiBold,
                                 rvpal::kMuted));
        auto *pills = new QWidget;
        pills->setObjectName(QStringLiteral("detail-linked-refs"));
        auto *flow = new KFlowLayout(pills, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString &ref : page.linkedRefs)
            flow->addWidget(kStatusChip(ref, rvpal::kBlue.name()));
        children.append(pills);
    }
    col->addWidget(rvdetail::panel(QStringLiteral("detail-overview-panel"),
                                   t("financial_detail_overview_title"), children));

    const QList<RvField> &capture = page.capture;
    // Capture data and items are optional cards below the overview panel, left out entirely when
    // empty.
    if (!capture.isEmpty())
        col->addWidget(rvdetail::panel(QStringLiteral("detail-capture"),
                                       t("financial_receipt_capture_title"),
                                       {new RvFieldGrid(capture)}));
    if (!page.items.isEmpty())
        col->addWidget(buildItems(page.items));
    return host;
}

QWidget *ReceivablesScreen::buildItems(const QList<RvItem> &items)
{
    QList<QWidget *> children;
    // Wide main columns get a real grid with headings, narrower ones a labelled block per item.
    // The flag was worked out in detailLayoutFor, so this does not measure anything itself.
    if (m_detailLayout.itemsTable) {
        auto *table = new QWidget;
        table->setObjectName(QStringLiteral("receivable-detail-items-table"));
        // Uses the same 34 as the table test, so the minimum is at least 900 here; a main width of
        // 950 gives 916. The scroll area may widen the table but not squeeze it below this, and
        // scrolls sideways instead.
        table->setMinimumWidth(m_detailLayout.mainWidth - 34);
        auto *grid = new QGridLayout(table);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(8);
        // The name column takes 3 of 6 shares of the stretch, and the three figure columns take
        // one each.
        grid->setColumnStretch(0, 3);
        for (int c = 1; c < 4; ++c)
            grid->setColumnStretch(c, 1);
        int c = 0;
        for (const char *key :
             {"financial_item_name", "quantity", "financial_unit_price", "financial_total"}) {
            QLabel *head = kKitText(t(key), receivables_type::kBuildItemsHeadBoldPx, QFont::Bold,
                                    rvpal::kMuted);
            if (c > 0)
                head->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(head, 0, c++);
        }
        // Row 0 holds the headings, so items start at row 1.
        int r = 1;
        for (const RvItem &item : items) {
            auto *name = new QWidget;
            auto *nameCol = new QVBoxLayout(name);
            nameCol->setContentsMargins(0, 0, 0, 0);
            nameCol->setSpacing(1);
            nameCol->addWidget(kKitText(item.name, receivables_type::kBuildItemsDemiBoldPx,
                                        QFont::DemiBold, rvpal::kInk));
            nameCol->addWidget(kKitText(item.code, receivables_type::kBuildItemsNormalPx,
                                        QFont::Normal, rvpal::kFaint));
            grid->addWidget(name, r, 0);
            // Column 0 is the name, so the figures run from 1 to 3, and the test for 3 below makes
            // the total bold. The order of the figures must match the order of the headings.
            c = 1;
            for (const QString &figure : {item.quantity, item.unitPrice, item.total}) {
                QLabel *cell = kKitText(figure, receivables_type::kRvItemFigurePx,
                                        c == 3 ? QFont::Bold : QFont::Normal, rvpal::kInk);
                cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grid->addWidget(cell, r, c++);
            }
            ++r;
        }
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("receivable-detail-items-scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(table);
        // With the vertical bar switched off, the area must be tall enough for the complete table
        // plus the horizontal bar; rows beyond that height could not be reached.
        scroll->setFixedHeight(table->sizeHint().height() +
                               scroll->horizontalScrollBar()->sizeHint().height() + 4);
        QScrollBar *bar = scroll->horizontalScrollBar();
        // Carries the sideways position over a re-render, such as a tab change. A bar limits
        // setValue to its current range, so the position can be restored only after layout has set
        // the range. The value is copied first because valueChanged writes to m_itemsScroll, and
        // an early change would otherwise overwrite the position to restore.
        const int kept = m_itemsScroll;
        connect(bar, &QScrollBar::rangeChanged, scroll,
                [bar, kept](int, int) { bar->setValue(kept); });
        connect(bar, &QScrollBar::valueChanged, this, [this](int value) { m_itemsScroll = value; });
        children.append(scroll);
    } else {
        for (const RvItem &item : items) {
            QString name = item.name;
            const QString &code = item.code;
            // Here the code joins the name on one line, whereas the table puts it underneath.
            // Without a code the separator is dropped too.
            if (!code.isEmpty())
                name += QStringLiteral(" · ") + code;
            auto *grid = new RvFieldGrid({{t("financial_item_name"), name},
                                          {t("quantity"), item.quantity},
                                          {t("financial_unit_price"), item.unitPrice},
                                          {t("financial_total"), item.total}});
            grid->setObjectName(QStringLiteral("detail-item"));
            children.append(grid);
        }
    }
    return rvdetail::panel(QStringLiteral("detail-items"), t("financial_receivable_items_title"),
                           children);
}

// ---- documents

QCoro::Task<void> ReceivablesScreen::detailFile(std::optional<RvAttachment> attachment,
                                                bool download)
{
    // Serves three cases: saving an attachment, previewing one, and, with no attachment given,
    // fetching the invoice. A second click while a request runs does nothing. The attachment is
    // taken by value so that it lives in the coroutine and survives the suspensions.
    if (m_busy || !isDetail())
        co_return;
    // The screen can be destroyed during any wait below. After each co_await the guard is tested
    // before a member is used, and an additional wait needs the same test.
    QPointer<ReceivablesScreen> guard(this);
    setBusy(true);
    kjson::Object query = detailQuery();
    QString name;
    if (attachment) {
        // The operation selects what the detail endpoint returns. An attachment also needs its id
        // and keeps a name derived from its own; the invoice gets a built one, for example
        // invoice-manual-42.pdf for record 42 of kind "manual".
        query["op"] = "attachment";
        query["attachment_id"] = attachment->idSent;
        name = rvfile::proposedName(attachment->name);
    } else {
        query["op"] = "pdf";
        name = QStringLiteral("invoice-") + m_kind + u'-' + QString::number(m_record) +
               QStringLiteral(".pdf");
    }
    QString failure;
    try {
        const QString url = area::receivables::endpoints::kReceivableDetailPage.url();
        // A stored document may be a scanned picture; the invoice is always a PDF.
        QCoro::Task<QByteArray> fetching =
            attachment ? KApi::instance().getDocumentBytes(url, query, rvdetail::kFileTimeout)
                       : KApi::instance().getBytes(url, query, rvdetail::kFileTimeout);
        QByteArray bytes = co_await std::move(fetching);
        if (!guard)
            co_return;
        // The type is judged by the received bytes, not by the file name. An invoice that is no
        // PDF is thrown as an error here, before anything is saved or shown, and the handler below
        // turns it into the message.
        const bool pdf = KPdfPreviewPage::isPdf(bytes);
        if (!attachment && !pdf)
            throw KApiError(S::t(QStringLiteral("md_pdf_failed")), 0, QString());
        if (download) {
            QCoro::Task<KSaveOutcome> saving = kSaveBytesAs(
                this, QStringLiteral("receivable-save-dialog"), name, std::move(bytes));
            // Only an outcome of Failed produces a message; any other outcome ends quietly. The
            // bytes were moved into the save task and must not be used after it.
            const KSaveOutcome outcome = co_await std::move(saving);
            if (!guard)
                co_return;
            if (outcome == KSaveOutcome::Failed)
                failure = S::t(QStringLiteral("common_error"));
        } else if (pdf) {
            QCoro::Task<void> viewing = KPdfPreviewPage::open(this, std::move(bytes), name, name);
            co_await std::move(viewing);
            if (!guard)
                co_return;
        } else {
            // Whatever is not a PDF is shown as a picture. Only attachments get this far, because
            // the invoice was already required to be a PDF.
            auto *page = new RvImagePage(bytes, name);
            KOverlayOptions options;
            options.objectName = QStringLiteral("receivable-image-overlay");
            options.fullWindow = true;
            QCoro::Task<std::optional<QVariant>> showing =
                KOverlayHost::of(this)->showFullWindow(page, options);
            co_await std::move(showing);
            if (!guard)
                co_return;
        }
    } catch (const KApiError &error) {
        failure = kFailureText(error);
    } catch (...) {
        failure = S::t(QStringLiteral("common_error"));
    }
    // A wait that ends in an exception skips the tests inside the try block, so the guard is
    // tested once more before the shared ending. For a living screen, success and failure both
    // pass through here, which is what clears the busy state.
    if (!guard)
        co_return;
    setBusy(false);
    if (!failure.isEmpty())
        KSnackBar::show(this, failure, KSnackTone::Failure);
}

QCoro::Task<void> ReceivablesScreen::uploadDetail()
{
    // The page is required because its labels are handed to the dialog below.
    if (m_busy || !m_page || !isDetail() || !can("upload"))
        co_return;
    QPointer<ReceivablesScreen> guard(this);
    // The dialog sends through the screen but may still call this after the screen is gone; it
    // then gets a finished task with no result. The inner lambda captures nothing, so its
    // coroutine does not depend on the temporary lambda object, which ends with the return
    // statement.
    RvUploadDialog::Send poster =
        [guard](kjson::Object body,
                std::optional<RPickedFile> file) -> QCoro::Task<std::optional<kjson::Object>> {
        if (guard)
            return guard->send(std::move(body), std::move(file));
        return []() -> QCoro::Task<std::optional<kjson::Object>> { co_return std::nullopt; }();
    };
    auto *dialog = new RvUploadDialog(m_page->labels, detailQuery(), std::move(poster), [guard] {
        return guard ? guard->lastActionError() : QString();
    });
    // The back guard can be called when the dialog no longer exists, so it holds a weak pointer.
    // It answers false only while a living dialog is uploading.
    QPointer<RvUploadDialog> shown(dialog);
    KOverlayOptions options;
    options.objectName = QStringLiteral("receivable-upload-dialog");
    options.maxWidth = 560;
    options.barrierDismissible = false;
    options.backGuard = [shown] { return !shown || !shown->isUploading(); };
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(this)->showDialog(dialog, options);
    const std::optional<QVariant> closed = co_await std::move(showing);
    if (!guard)
        co_return;
    // Reloads only when the dialog closed with a true value. Closing without a value, or with
    // false, leaves the page as it is.
    if (closed && closed->toBool()) {
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
    }
}
