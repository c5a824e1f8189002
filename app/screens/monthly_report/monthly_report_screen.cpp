/*
 * Lays out one month's report from the state's page and opens its PDF documents. A new page, a
 * changed shape or a resize across a width limit leads to `render()`, which builds the whole
 * widget tree again; the header, cards and override card are made here, the other panels by `mr::`
 * functions reading the same state. What must outlive a rebuild, such as the month, the PDF
 * language and the open override card, is therefore kept in the state. Loads run under the frame's
 * tickets. PDF fetches run beside them as detached tasks that check the screen is still there
 * before showing anything.
 */
#include "screens/monthly_report/monthly_report_screen.h"

#include "core/detach.h"
#include "screens/monthly_report/monthly_report_type.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_layout.h"
#include "screens/monthly_report/mr_palette.h"
#include "screens/monthly_report/mr_panels.h"
#include "screens/monthly_report/mr_sections.h"
#include "screens/monthly_report/mr_state.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/sections.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "viewers/pdf_preview_page.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

MonthlyReportScreen::MonthlyReportScreen(kjson::Object args, QWidget *parent)
    : KMrFrameScreen(QStringLiteral("monthly-report"), parent),
      m_state(new KMonthlyReportState(args, this))
{
    setObjectName(QStringLiteral("MonthlyReportScreen"));
    // The state gets a reload it can await, for steps that must follow the fresh page;
    // `reloadRequested` below is the form that waits for nothing. Plain `this` is captured because
    // the state is the screen's own child.
    m_state->setReloader([this] { return reloadAndWait(); });
    // Both signals take the same full rebuild. Panels need not follow the state themselves, but
    // any widget pointer kept from an earlier build is stale afterwards.
    connect(m_state, &KMonthlyReportState::pageChanged, this, &MonthlyReportScreen::render);
    connect(m_state, &KMonthlyReportState::shapeChanged, this, &MonthlyReportScreen::render);
    connect(m_state, &KMonthlyReportState::busyChanged, this, [this](bool busy) { setBusy(busy); });
    connect(m_state, &KMonthlyReportState::reloadRequested, this, [this] { reload(); });
    connect(m_state, &KMonthlyReportState::snack, this,
            [this](const QString &text) { mr::snack(this, text); });
}

// Done in this body because the frame and the state, a child deleted by the base destructors,
// still exist here.
MonthlyReportScreen::~MonthlyReportScreen()
{
    // An answer still on its way is dropped.
    [[maybe_unused]] const KLoadTicket closing = nextTicket();
}

// Ends only when the state's load has ended, so a caller awaiting the frame's reload waits for the
// whole of it.
QCoro::Task<void> MonthlyReportScreen::load(KLoadTicket ticket)
{
    QCoro::Task<void> loading = m_state->load(ticket);
    co_await std::move(loading);
}

// Packs the width limits into bits, so two widths with the same number get the same layout here.
// 650 gives 1, 700 still 1, 701 gives 1 + 2 = 3, 1200 gives 7 and 1401 gives 15. A width limit
// added to `render()` or a build method needs its bit here too, or resizing across it leaves the
// old layout standing.
int MonthlyReportScreen::shapeOf(int windowWidth)
{
    return (windowWidth >= 600 ? 1 : 0) | (windowWidth > 700 ? 2 : 0) |
           (windowWidth > 1100 ? 4 : 0) | (windowWidth > 1400 ? 8 : 0);
}

// Dragging a window edge sends many resize events; comparing shapes keeps the rebuild to those
// that cross a limit. Without a page there is nothing to lay out.
void MonthlyReportScreen::resizeEvent(QResizeEvent *event)
{
    KMrFrameScreen::resizeEvent(event);
    // The same page laid out for the new width; the fields keep what was typed.
    if (m_state->page() && shapeOf(windowWidth()) != m_shape)
        render();
}

// Builds the page top to bottom from one reading of the width, so its parts cannot disagree about
// the layout.
void MonthlyReportScreen::render()
{
    // Set ahead of the page test, so the title is refreshed even when there is no page to show.
    setTitle(m_state->t("page_title"));
    // The build methods below dereference the page without a test of their own; this return keeps
    // that precondition.
    if (!m_state->page()) {
        showPage(nullptr);
        return;
    }
    const area::monthly_report::MonthlyReportPage &report = *m_state->page();
    const int width = windowWidth();
    // Recorded from the same width the page is built with, as the value `resizeEvent` compares
    // against.
    m_shape = shapeOf(width);
    const bool wide = width > 1100;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("monthly-report-page"));
    auto *column = new QVBoxLayout(page);
    const int pad = width >= 600 ? KTheme::kSpaceL : 10;
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(0);
    column->addWidget(buildHeader(width));
    column->addSpacing(16);
    column->addWidget(buildCards(width));
    column->addSpacing(10);
    column->addWidget(buildOverride());
    column->addSpacing(12);
    // The list holds one flex for each column: above 1100 the two panels stand side by side,
    // otherwise the single column puts income over expenses.
    QWidget *sides = mr::grid({mr::sidePanel(*m_state, QStringLiteral("in"), width),
                               mr::sidePanel(*m_state, QStringLiteral("out"), width)},
                              wide ? QList<double>{1.0, 1.0} : QList<double>{1.0});
    sides->setObjectName(QStringLiteral("mr-sides"));
    column->addWidget(sides);
    column->addSpacing(16);
    column->addWidget(mr::deptSummary(*m_state));
    // Absent when the server sent none or null; then the gap before it is left out as well.
    if (report.labor) {
        column->addSpacing(16);
        column->addWidget(mr::laborAlloc(*m_state));
    }
    column->addSpacing(16);
    // The opener is handed to the expenses panel and called on a later click, so it holds the
    // screen weakly.
    QPointer<MonthlyReportScreen> self(this);
    const mr::PdfOpener opener = [self](kjson::Object query, QString title, QString name) {
        if (self)
            kDetach(self->openPdfQuery(std::move(query), std::move(title), std::move(name)),
                    QStringLiteral("opening a report document"));
    };
    // The order matters: the expenses must come first, because `takeFirst()` below pulls them out
    // when they get a row of their own. The cost classes join only with rows, so the list holds
    // two or three blocks.
    QList<QWidget *> blocks{mr::expenses(*m_state, opener)};
    if (!report.costClass.rows.isEmpty())
        blocks << mr::costClass(*m_state);
    blocks << mr::cashflow(*m_state);
    // The count is taken while the expenses are still in the list; `blockLayout` expects the full
    // number.
    const auto [flexes, alone] =
        blockLayout(width, m_state->canEdit(), report.personnel.has_value(), int(blocks.size()));
    // The expenses move to a full-width row and leave the list, so the grid below gets just the
    // remaining blocks.
    if (alone) {
        column->addWidget(blocks.takeFirst());
        column->addSpacing(16);
    }
    QWidget *blockGrid = mr::grid(blocks, flexes);
    blockGrid->setObjectName(QStringLiteral("mr-blocks"));
    column->addWidget(blockGrid);
    column->addSpacing(16);
    QWidget *closing = mr::grid({mr::alertsPanel(*m_state), mr::notesPanel(*m_state)},
                                wide ? QList<double>{1.0, 1.0} : QList<double>{1.0});
    closing->setObjectName(QStringLiteral("mr-closing"));
    column->addWidget(closing);
    // Takes the spare height, so the sections are not pulled apart in a tall window.
    column->addStretch(1);
    showPage(page);
}

// Builds a framed drop-down that reports the chosen value, not its label. `choices` holds pairs of
// value and label, and `key` becomes the object name of the combo box, not of the frame.
QWidget *MonthlyReportScreen::picker(const QString &icon,
                                     const QList<std::pair<QString, QString>> &choices,
                                     const QString &key, const QString &current,
                                     const QString &tooltip,
                                     std::function<void(const QString &)> onChange)
{
    QFrame *box = kFramedBox(QStringLiteral("mr-pick"), mr::kWhite, mr::kRule, 10);
    box->setToolTip(tooltip);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 0, 2, 0);
    row->setSpacing(6);
    row->addWidget(new KIconView(KIcons::named(icon), 15, mr::kSlate));
    auto *combo = new QComboBox;
    combo->setObjectName(key);
    combo->setFrame(false);
    // The box around it is the picker's outline; the drop-down draws none of its own.
    combo->setStyleSheet(
        QStringLiteral("QComboBox { border: none; background: transparent; padding: 4px 2px; }"));
    combo->setFont(KKitStyle::font(monthly_report_type::kPickerComboPx, QFont::Bold));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setAccessibleName(tooltip);
    // Stays -1 when `current` is not among the choices; if a value occurs twice, the first entry
    // wins.
    int shown = -1;
    for (const auto &[value, label] : choices) {
        combo->addItem(label, value);
        if (shown < 0 && value == current)
            shown = combo->count() - 1;
    }
    // Set even for -1: a combo box selects its first entry by itself when filled, which would show
    // a choice that is not in force.
    combo->setCurrentIndex(shown);
    // The signal below reports changes only, so a picker built while busy has to start out
    // disabled.
    combo->setEnabled(!m_state->busy());
    // The combo box is the connection's context, so the connection ends with it. Pickers are
    // remade on each rebuild while the state lives on; without the context, old handlers would
    // pile up and reach deleted widgets.
    connect(m_state, &KMonthlyReportState::busyChanged, combo,
            [combo](bool busy) { combo->setEnabled(!busy); });
    // `activated` fires for the user's choice and not for `setCurrentIndex`, so building the
    // picker starts no load. It also fires when the entry already shown is picked again.
    connect(combo, &QComboBox::activated, combo,
            [combo, onChange = std::move(onChange)](int index) {
                onChange(combo->itemData(index).toString());
            });
    row->addWidget(combo);
    return box;
}

// Makes the head card: one group with title, month and status, one with the PDF language and the
// downloads, and the update stamp under both. Needs a loaded page.
QWidget *MonthlyReportScreen::buildHeader(int width)
{
    KMonthlyReportState &state = *m_state;
    const area::monthly_report::MonthlyReportPage &page = *state.page();
    // Turns the page's choices into the pairs `picker` takes, value first, in the server's order.
    const auto choices = [](const QList<area::monthly_report::MonthlyReportChoice> &options) {
        QList<std::pair<QString, QString>> out;
        for (const area::monthly_report::MonthlyReportChoice &option : options)
            out.append({option.value, option.label});
        return out;
    };
    const KSection section = kCardSection(QStringLiteral("mr-head"));

    auto *groups = new QWidget;
    auto *spread = new KMrSpreadLayout(groups, 16, 10);
    auto *first = mr::flowRow(10);
    auto *heading = new QWidget;
    auto *headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(6);
    headingRow->addWidget(
        new KIconView(KIcons::named(QStringLiteral("request_quote")), 20, mr::kInk));
    headingRow->addWidget(mr::text(state.t("page_title"), monthly_report_type::kBuildHeaderBoldPx,
                                   QFont::Bold, mr::kInk));
    heading->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    first->layout()->addWidget(heading);
    QPointer<KMonthlyReportState> guard(&state);
    // The object name carries the month in force, so it changes with the month; code looking the
    // picker up by name has to build the same name.
    first->layout()->addWidget(picker(QStringLiteral("calendar_month"), choices(page.months),
                                      QStringLiteral("month-") + state.month(), state.month(), {},
                                      [guard](const QString &month) {
                                          if (guard)
                                              guard->setMonth(month);
                                      }));

    // Colours, icon and text of the status pill all follow this one flag, which keeps them in
    // step.
    const bool confirmed = state.confirmed();
    const KToneColors &status = confirmed ? mr::kConfirmed : mr::kDraft;
    QFrame *pill = kFramedBox(QStringLiteral("mr-status"), status.bg, status.line, 12);
    pill->setToolTip(state.t("confirm_note"));
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(10, 4, 12, 4);
    pillRow->setSpacing(5);
    pillRow->addWidget(new KIconView(KIcons::named(confirmed ? QStringLiteral("check_circle")
                                                             : QStringLiteral("hourglass_empty")),
                                     13, status.fg));
    auto *pillText =
        new KKitLabel(state.t(confirmed ? "status_confirmed" : "status_draft"),
                      monthly_report_type::kBuildHeaderPillTextBoldPx, QFont::Bold, status.fg);
    pillText->setObjectName(QStringLiteral("mr-status-text"));
    pillRow->addWidget(pillText);
    first->layout()->addWidget(pill);
    spread->addWidget(first);

    auto *second = mr::flowRow(10);
    second->layout()->addWidget(picker(QStringLiteral("translate"), choices(page.pdfLangs),
                                       QStringLiteral("pdf-") + state.pdfLang(), state.pdfLang(),
                                       state.t("pdf_lang"), [guard](const QString &lang) {
                                           // An entry without a value is ignored, so the language
                                           // in force stays.
                                           if (guard && !lang.isEmpty())
                                               guard->setPdfLang(lang);
                                       }));
    // The download buttons call the screen, not the state, because the screen shows the preview;
    // hence a second guard.
    QPointer<MonthlyReportScreen> self(this);
    mr::ButtonOptions pdf;
    pdf.icon = QStringLiteral("picture_as_pdf");
    pdf.id = QStringLiteral("pdf");
    second->layout()->addWidget(mr::button(
        state, state.t("download_pdf"),
        [self] {
            if (self)
                kDetach(self->openPdf(QStringLiteral("pdf")),
                        QStringLiteral("exporting the monthly report"));
        },
        pdf));
    // The label doubles as the switch: a label the server did not send reads "", and then the
    // button is not built.
    if (!state.t("labor_pdf_button").isEmpty()) {
        mr::ButtonOptions labor;
        labor.icon = QStringLiteral("list");
        labor.id = QStringLiteral("labor-pdf");
        second->layout()->addWidget(mr::button(
            state, state.t("labor_pdf_button"),
            [self] {
                if (self)
                    kDetach(self->openPdf(QStringLiteral("labor_pdf")),
                            QStringLiteral("exporting the labour cost"));
            },
            labor));
    }
    spread->addWidget(second);
    section.column->addWidget(groups);

    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("mr-stamp"));
    auto *lineRow = new QHBoxLayout(line);
    lineRow->setContentsMargins(0, 0, 0, 0);
    lineRow->setSpacing(0);
    // A stretch in front pushes the stamp to the right above 1100; the opposite test after the
    // pieces puts it behind them at 1100 and below, so exactly one of the two applies.
    if (width > 1100)
        lineRow->addStretch(1);
    // Adds the label to the line as it makes it, so the calls below run in reading order. The
    // label is returned so that the two changing values can be given object names.
    const auto piece = [&](const QString &text, QFont::Weight weight, const QColor &color) {
        auto *label = new KKitLabel(text, 11, weight, color);
        lineRow->addWidget(label);
        return label;
    };
    piece(state.t("last_update") + QStringLiteral(": "), QFont::Normal, mr::kSlate);
    piece(page.updatedAt, QFont::Bold, mr::kInk)->setObjectName(QStringLiteral("mr-stamp-at"));
    piece(QStringLiteral("  |  "), QFont::Normal, mr::kGrey);
    piece(state.t("updated_by") + QStringLiteral(": "), QFont::Normal, mr::kSlate);
    piece(page.updatedBy, QFont::Bold, mr::kInk)->setObjectName(QStringLiteral("mr-stamp-by"));
    if (width <= 1100)
        lineRow->addStretch(1);
    section.column->addSpacing(4);
    section.column->addWidget(line);
    return section.frame;
}

// Returns the column flexes of the block grid and whether the expenses get their own row. The
// tests run from strongest to weakest: width 1000 gives one column whatever else holds; 1500 with
// edit rights and a roster gives two equal columns and true; 1500 without them gives 1.0, 1.3,
// 0.85 for three blocks; 1200 gives two equal columns.
std::pair<QList<double>, bool> MonthlyReportScreen::blockLayout(int windowWidth, bool canEdit,
                                                                bool personnel, int blocks)
{
    if (windowWidth <= 1100)
        return {{1.0}, false};
    // Tested before the 1400 limit, so an editor with a roster keeps two columns however wide the
    // window is. `personnel` means that the section is there; its roster may still be empty.
    if (canEdit && personnel)
        return {{1.0, 1.0}, true};
    if (windowWidth > 1400)
        return {blocks >= 3 ? QList<double>{1.0, 1.3, 0.85} : QList<double>{1.0, 1.3}, false};
    return {{1.0, 1.0}, false};
}

// Fetches a PDF and shows it in the preview. The arguments are taken by value because they are
// used after the wait, when the caller's own are long gone.
QCoro::Task<void> MonthlyReportScreen::openPdfQuery(kjson::Object query, QString title,
                                                    QString name)
{
    QPointer<MonthlyReportScreen> self(this);
    QCoro::Task<std::optional<QByteArray>> fetching = m_state->fetchPdf(std::move(query));
    const std::optional<QByteArray> bytes = co_await std::move(fetching);
    // The screen may be closed during the fetch, so `self` is tested before anything of it is
    // used. An empty result opens no preview.
    if (!self || !bytes)
        co_return;
    // `bytes`, `name` and `title` live in this coroutine until the preview's task has ended, since
    // that task is awaited here.
    QCoro::Task<void> showing = KPdfPreviewPage::open(this, *bytes, name, title);
    co_await std::move(showing);
}

// Exports the month on show; `op` picks the document and goes to the server as it is. Month,
// language and title are read before the first wait, so switching the month during the fetch
// cannot mix two months in one export.
QCoro::Task<void> MonthlyReportScreen::openPdf(QString op)
{
    const bool labor = op == u"labor_pdf";
    const QString month = m_state->month();
    const QString title = m_state->t(labor ? "labor_pdf_button" : "page_title");
    // For "labor_pdf" the name is "labor_cost_", the month and ".pdf"; any other `op` gets the
    // "monthly_report_" prefix.
    const QString name =
        (labor ? QStringLiteral("labor_cost_") : QStringLiteral("monthly_report_")) + month +
        QStringLiteral(".pdf");
    kjson::Object query;
    query["op"] = kjson::jstr(op);
    query["month"] = kjson::jstr(month);
    query["pdf_lang"] = kjson::jstr(m_state->pdfLang());
    // No member is used after this wait, so this method needs no guard; `openPdfQuery` does its
    // own check.
    QCoro::Task<void> opening = openPdfQuery(std::move(query), title, name);
    co_await std::move(opening);
}

QWidget *MonthlyReportScreen::buildCards(int width)
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("mr-cards"));
    auto *grid = new KMrGridLayout(host, 14, 14);
    // The limits match bits 2 and 8 of `shapeOf`: 700 gives two columns, 701 three and 1401 four.
    const int columns = width > 1400 ? 4 : width > 700 ? 3 : 2;
    grid->setFlexes(QList<double>(columns, 1.0));
    for (const area::monthly_report::MonthlyReportCard &card : m_state->page()->cards)
        grid->addWidget(buildCard(card));
    return host;
}

QWidget *MonthlyReportScreen::buildCard(const area::monthly_report::MonthlyReportCard &card)
{
    const QString &key = card.key;
    const QString &tone = card.tone;
    // Blue is the fallback, so a tone not listed here, or an empty one, still gets a full set of
    // colours.
    const KToneColors &colors = tone == u"red"      ? mr::kToneRed
                                : tone == u"teal"   ? mr::kToneTeal
                                : tone == u"purple" ? mr::kTonePurple
                                : tone == u"green"  ? mr::kToneGreen
                                                    : mr::kToneBlue;
    // Chosen by the card's key, apart from its tone; a key not listed gets the yen sign.
    const QString icon = key == u"out"      ? QStringLiteral("output")
                         : key == u"profit" ? QStringLiteral("show_chart")
                         : key == u"margin" ? QStringLiteral("pie_chart_outline")
                                            : QStringLiteral("currency_yen");

    QFrame *box = kFramedBox(QStringLiteral("mr-card-") + key, mr::kWhite, mr::kRule, 14);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    QFrame *badge = kFramedBox(QStringLiteral("mr-card-icon"), colors.bg, colors.line, 10);
    badge->setFixedSize(42, 42);
    auto *badgeBox = new QVBoxLayout(badge);
    badgeBox->setContentsMargins(0, 0, 0, 0);
    badgeBox->addWidget(new KIconView(KIcons::named(icon), 20, colors.fg), 0, Qt::AlignCenter);
    row->addWidget(badge, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(3);
    column->addWidget(
        mr::text(card.label, monthly_report_type::kBuildCardNormalPx, QFont::Normal, mr::kSlate));
    auto *figure = new KMrFitText(card.valueLabel, monthly_report_type::kBuildCardFigureExtraBoldPx,
                                  QFont::ExtraBold, mr::kInk);
    figure->setObjectName(QStringLiteral("mr-card-value"));
    column->addWidget(figure);
    auto *change = mr::flowRow(6);
    change->layout()->addWidget(mr::text(m_state->t("vs_prev"),
                                         monthly_report_type::kBuildCardNormalPx2, QFont::Normal,
                                         mr::kSlate));
    change->layout()->addWidget(new KMrDelta(card.delta, card.lowerIsBetter));
    column->addWidget(change);
    const QString &split = card.splitLabel;
    // The line is left out when there is no split, so such a card keeps no empty row.
    if (!split.isEmpty()) {
        auto *line = mr::text(split, monthly_report_type::kBuildCardLineDemiBoldPx, QFont::DemiBold,
                              mr::kSplit);
        line->setObjectName(QStringLiteral("mr-split-") + key);
        column->addWidget(line);
    }
    // The texts take all the width the fixed 42 pixel badge leaves.
    row->addLayout(column, 1);
    return box;
}

// Builds the foldable override card: its state pills and hint for all readers, the input fields
// and save button for those who may edit.
QWidget *MonthlyReportScreen::buildOverride()
{
    KMonthlyReportState &state = *m_state;
    // `override` is an ordinary variable name here; C++ gives the word its special meaning only in
    // member function declarations.
    const area::monthly_report::MonthlyReportOverride &override = state.page()->override;
    const bool current = override.current;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    const bool prev = override.prev;
    // The row is made only when it has a pill; an empty one would still take up the column's
    // spacing.
    if (current || prev) {
        auto *pills = mr::flowRow();
        if (current) {
            auto *pill = mr::pill(state.t("override_active"), KToneKind::Info);
            pill->setObjectName(QStringLiteral("mr-override-active"));
            pills->layout()->addWidget(pill);
        }
        if (prev) {
            auto *pill = mr::pill(state.t("override_prev_active"), KToneKind::Info);
            pill->setObjectName(QStringLiteral("mr-override-prev"));
            pills->layout()->addWidget(pill);
        }
        column->addWidget(pills);
    }
    column->addWidget(mr::hint(state.t("override_hint")));
    const QString &at = override.at;
    // Reads as label, time and person, then the source if there is one. With an empty source the
    // last " / " goes too, so the line does not end in a bare slash.
    if (current && !at.isEmpty()) {
        QString line = state.t("last_update") + QStringLiteral(": ") + at + QStringLiteral(" / ") +
                       override.by;
        const QString &source = override.source;
        if (!source.isEmpty())
            line += QStringLiteral(" / ") + source;
        QWidget *updated = mr::hint(line);
        updated->setObjectName(QStringLiteral("mr-override-updated"));
        column->addWidget(updated);
    }
    if (state.canEdit()) {
        // A confirmed month keeps the fields in view for an editor, but disabled.
        const bool open = !state.confirmed();
        auto *fields = mr::flowRow(10);
        mr::FieldOptions sales;
        sales.label = state.t("card_sales");
        sales.enabled = open;
        QWidget *salesField = mr::field(state, QStringLiteral("ov_sales"), override.sales, sales);
        fields->layout()->addWidget(salesField);
        // Copied from the sales options, so both amounts share the enabled flag and differ in
        // label only.
        mr::FieldOptions out = sales;
        out.label = state.t("card_out");
        fields->layout()->addWidget(mr::field(state, QStringLiteral("ov_out"), override.out, out));
        mr::FieldOptions source;
        source.label = state.t("override_source");
        source.hint = state.t("override_source_ph");
        // The source is free text, unlike the two amounts beside it.
        source.number = false;
        source.width = 240;
        source.enabled = open;
        fields->layout()->addWidget(
            mr::field(state, QStringLiteral("ov_src"), override.source, source));
        // Stays empty while the month is confirmed, so the button is then built without an action.
        std::function<void()> save;
        if (open) {
            QPointer<KMonthlyReportState> guard(&state);
            save = [guard] {
                if (guard)
                    kDetach(guard->saveOverride(), QStringLiteral("saving the report override"));
            };
        }
        mr::ButtonOptions button;
        button.id = QStringLiteral("override");
        button.mini = true;
        button.primary = false;
        auto *saveButton = mr::button(state, state.t("save_plain"), std::move(save), button);
        // The button sits at the foot of the fields.
        auto *foot = new QWidget;
        auto *footColumn = new QVBoxLayout(foot);
        footColumn->setContentsMargins(0, 0, 0, 0);
        footColumn->addStretch(1);
        footColumn->addWidget(saveButton);
        // Made as tall as the sales field, so that the stretch above the button has room to push
        // it down level with the inputs.
        foot->setFixedHeight(salesField->sizeHint().height());
        fields->layout()->addWidget(foot);
        column->addWidget(fields);
    }

    const KSection section = kCardSection(QStringLiteral("mr-override-card"));
    // Folding is reported to the state, which hands it back through `overrideOpen()` at the next
    // build; kept in the widget, it would be lost with each rebuild.
    QPointer<KMonthlyReportState> guard(&state);
    section.column->addWidget(mr::details(
        QStringLiteral("override"), state.t("override_title"), state.overrideOpen(),
        [guard](bool open) {
            if (guard)
                guard->setOverrideOpen(open);
        },
        content, QStringLiteral("approval")));
    return section.frame;
}
