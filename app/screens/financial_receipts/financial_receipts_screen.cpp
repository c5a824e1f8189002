/*
 * Shows one month of expense receipts and runs the actions on it. load() fetches the page for
 * m_month and keeps the answer in m_page and m_rows, from which render() builds the whole widget
 * tree anew. Another department, a toggled group or a crossed width limit renders again without a
 * request, while a new month, a delete or an edit that reports true reloads. Actions run as
 * coroutines, and before touching the screen after a wait they test a QPointer to it. The busy
 * state joins loads and actions, and updateBusy() carries it to the registered controls.
 */
#include "screens/financial_receipts/financial_receipts_screen.h"
#include "core/json_read.h"

#include "screens/financial_receipts/receipt_files.h"
#include "screens/financial_receipts/receipt_widgets.h"
#include "screens/financial_receipts/receipts_palette.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/financial_receipts/financial_receipts_type.h"
#include "screens/financial_receipts/model/endpoints.h"
#include "screens/financial_receipts/model/receipt_editor_args.h"
#include "ui/kit/cards.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/kit/save_bytes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "viewers/pdf_preview_page.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace financial_receipts_screen {

// Hands the new layout back through the reference so the caller can fill it. The widget has no
// parent: the caller has to place it in a layout or card that takes it over, otherwise nothing
// owns it.
QWidget *column(QVBoxLayout *&layout, int spacing)
{
    auto *host = new QWidget;
    layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return host;
}

// The wrapping counterpart of column(), with the same gap in both directions. Buttons, chips and
// tiles placed in it go on to further lines when the page is narrow.
QWidget *flow(KFlowLayout *&layout, int gap = KTheme::kSpaceS)
{
    auto *host = new QWidget;
    layout = new KFlowLayout(host, gap, gap);
    layout->setContentsMargins(0, 0, 0, 0);
    return host;
}

/// A key figure: caption over the value in its tone, 150 to 260 pixels wide.
QWidget *kpiTile(const QString &key, const QString &caption, const QString &value,
                 const QColor &tone)
{
    auto *tile = new QFrame;
    tile->setObjectName(QStringLiteral("rc-kpi-") + key);
    // The selector carries the tile's own object name, so key "cash" styles only rc-kpi-cash. A
    // plain QFrame rule would also match any QLabel inside, since QLabel is a QFrame, and draw the
    // border round the texts too.
    tile->setStyleSheet(QStringLiteral("QFrame#rc-kpi-%1 { background: %2; border: 1px solid %3; "
                                       "border-radius: 12px; }")
                            .arg(key, KTheme::kSurface.name(), rc::kOutline.name()));
    tile->setMinimumWidth(150);
    tile->setMaximumWidth(260);
    tile->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(tile);
    layout->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS + 2, KTheme::kSpaceM,
                               KTheme::kSpaceS + 2);
    layout->setSpacing(2);
    layout->addWidget(
        kKitText(caption, financial_receipts_type::kKpiTileDemiBoldPx, QFont::DemiBold, rc::kHint));
    layout->addWidget(kKitText(value, financial_receipts_type::kKpiTileBoldPx, QFont::Bold, tone,
                               QStringLiteral("rc-kpi-") + key + QStringLiteral("-value")));
    return tile;
}

/// The text form of a failure the messages show after " · ".
QString failureForm(std::exception_ptr error)
{
    // Rethrowing is how the type behind an exception_ptr is reached. The pointer must not be null:
    // endAction() tests it, and deleteRow() calls from inside its handler. KApiError is caught
    // first, so its toString() is used even where a wider handler would match as well.
    try {
        std::rethrow_exception(error);
    } catch (const KApiError &e) {
        return e.toString();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("error");
    }
}

} // namespace financial_receipts_screen

namespace frs = financial_receipts_screen;

// Sets up only the frame and the starting choices; the content comes with the first load(). An
// empty "dept" becomes "all", the code of the first chip in buildDepartments(), so that chip is
// the selected one. The arguments are kept because load() still reads "editor" from them.
FinancialReceiptsScreen::FinancialReceiptsScreen(kjson::Object args, QWidget *parent)
    : KScreen(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("FinancialReceiptsScreen"));
    // A failed load hides the page until a load works again.
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    m_month = receipts::initialMonth(m_args);
    m_dept = kjson::str(m_args, "dept");
    if (m_dept.isEmpty())
        m_dept = QStringLiteral("all");
    m_frame = kScreenFrame(this, QStringLiteral("rc"));
    m_frame.bar->setTitle(titleText());
    // A load that starts or ends changes isBusy() without any action taking part, so the controls
    // have to follow this signal as well as setActionBusy().
    connect(this, &KScreen::loadingChanged, this, [this](bool) { updateBusy(); });
}

// Drawing a new ticket makes the one held by a waiting load() test false, so that coroutine
// returns before it touches members of the destroyed screen.
FinancialReceiptsScreen::~FinancialReceiptsScreen()
{
    // An answer still on its way is dropped.
    [[maybe_unused]] const KLoadTicket closing = nextTicket();
}

// Joins two sources: m_actionBusy for exports, attachments and deletes, and the load cycle for the
// page itself. goMonth(), pickMonth(), exportFile(), openAttachment() and deleteRow() return at
// once while it holds.
bool FinancialReceiptsScreen::isBusy() const
{
    return m_actionBusy || loadCycle().isLoading();
}

// Measures the width as it is now, whereas m_shownWide keeps the answer the shown page was built
// with. The builders read m_shownWide, so one page does not mix both layouts, and resizeEvent()
// compares the two.
bool FinancialReceiptsScreen::isWide() const
{
    return width() >= kWideFrom;
}

// Before the first answer there is no page and the text is empty. An empty text is also what makes
// buildHeader() leave out the hint line.
QString FinancialReceiptsScreen::t(std::string_view key) const
{
    return m_page ? m_page->label(key) : QString();
}

// Reads the month labels, a second set beside those of t(), and puts the fallback in place of an
// absent or empty text. Callers that pass an empty fallback, as for "ref_month_rule", leave the
// element out when nothing comes back.
QString FinancialReceiptsScreen::ml(std::string_view key, const QString &fallback) const
{
    const QString own = m_page ? m_page->monthLabel(key) : QString();
    return own.isEmpty() ? fallback : own;
}

// False until a page is there, so no right is assumed before the server has granted it. The length
// is passed along because a string_view need not end in a null byte.
bool FinancialReceiptsScreen::can(std::string_view right) const
{
    return m_page && m_page->can(QString::fromUtf8(right.data(), qsizetype(right.size())));
}

// The constructor calls this before any page exists and gets the app's own text; once a page has
// come, render() calls it again and gets the title sent with it.
QString FinancialReceiptsScreen::titleText() const
{
    return m_page ? m_page->title : S::t(QStringLiteral("mod_finance"));
}

// buildKpis() needs only the groups. buildLedger() hands the same two captions to
// receipts::ledger(), which returns the sums along with the groups.
QList<receipts::LedgerGroup> FinancialReceiptsScreen::groups(const QList<kjson::Object> &rows) const
{
    return receipts::ledgerGroups(rows, ml("l_cash", QStringLiteral("現金")),
                                  ml("l_unclassified", QStringLiteral("—")));
}

// Writes a card window's range and, after a dot, its closing day. The first window with closing
// day 31 keeps the bare range, so 2024-05-01 to 2024-05-31 gets no addition. A window marked unset
// takes the "card_close_unset" text whatever day it holds, which is why that test comes before the
// number is read.
QString FinancialReceiptsScreen::windowText(const receipts::CardWindow &window, bool first,
                                            const QHash<QString, QString> &deptLabels)
{
    const QString range = window.start + QStringLiteral("〜") + window.end;
    const bool unset = window.unset;
    const QString &closeDay = window.closeDayText;
    if (first && closeDay == QLatin1String("31") && !unset)
        return range;
    if (unset)
        return range + QStringLiteral(" · ") + deptLabels.value(QStringLiteral("card_close_unset"));
    bool ok = false;
    const int day = closeDay.trimmed().toInt(&ok);
    const int shown = ok ? day : 0;
    // Days below 28 are named by number: "25" with the label "Closes on %d" gives "Closes on 25",
    // and without a label just "25". From 28 up, the days a month can end on, the month-end label
    // is used instead.
    if (shown < 28) {
        QString text = deptLabels.value(QStringLiteral("card_close_day"));
        if (text.isEmpty())
            text = QStringLiteral("%d");
        return range + QStringLiteral(" · ") +
               text.replace(QStringLiteral("%d"), QString::number(shown));
    }
    return range + QStringLiteral(" · ") + deptLabels.value(QStringLiteral("card_close_eom"));
}

// ---- loading

QCoro::Task<void> FinancialReceiptsScreen::load(KLoadTicket ticket)
{
    // The department is not part of the query. The answer holds the month's rows across
    // departments, and buildDepartments() and buildLedger() count and filter them here.
    const receipts::Period range = period();
    kjson::Object query;
    query["month"] = kjson::jstr(m_month);
    query["from"] = kjson::jstr(range.from);
    query["to"] = kjson::jstr(range.to);
    QCoro::Task<kjson::Object> request = KApi::instance().get(
        area::financial_receipts::endpoints::kFinancialReceiptsPage.url(), std::move(query));
    const kjson::Object answer = co_await std::move(request);
    if (!ticket)
        co_return;
    // The ticket is tested straight after the wait, before any member is touched, because a newer
    // one may have been drawn meanwhile, by the destructor for instance. If the request throws,
    // none of this runs and m_page keeps the previous answer.
    m_page = receipts::FinancialReceiptsPage::fromJson(answer);
    // The server may answer with another month than the one asked for. The screen follows it, so
    // the arrows and exports work from the month that is shown; text that is not a month leaves
    // m_month alone.
    if (receipts::isMonthText(m_page->month))
        m_month = m_page->month;
    m_rows = m_page->rows;
    render();
    // The route's "editor" opens the editor once over the first page: "add", "ocr", or the id
    // of a row of the page to edit.
    const QString editor = kjson::str(m_args, "editor");
    // m_editorOpened is set as soon as an "editor" argument is seen, even if the right is lacking
    // or no row has that id, so a later reload does not try again. A value such as "42" is
    // compared with the row ids as text.
    if (!editor.isEmpty() && !std::exchange(m_editorOpened, true)) {
        if (editor == u"add" || editor == u"ocr") {
            if (can("create"))
                kDetach(edit(std::nullopt, editor == u"ocr"),
                        QStringLiteral("opening the receipt editor"));
        } else if (can("edit")) {
            for (const kjson::Object &row : m_rows)
                if (kjson::str(row, "id") == editor)
                    kDetach(edit(row, false), QStringLiteral("opening the receipt editor"));
        }
    }
}

// ---- building

void FinancialReceiptsScreen::render()
{
    // The page is built whole and swapped in; nothing is patched in place. Before the first answer
    // only the title is set. Choices that have to outlive a rebuild therefore sit in members: the
    // department in m_dept, the opened groups in m_open.
    m_frame.bar->setTitle(titleText());
    if (!m_page)
        return;
    // button(), buildActions() and buildGroupBody() fill these lists again below, so they are
    // emptied before the builders run. Otherwise they would grow with each render by entries for
    // replaced widgets.
    m_busyControls.clear();
    m_tables.clear();
    // Fixed for the whole build, since the header, the ledger and the group bodies choose their
    // layout by it. Once it is set, resizeEvent() starts to watch for a crossing of the limit.
    m_shownWide = isWide();
    const int gap = *m_shownWide ? 20 : 12;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("rc-page"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(gap, gap, gap, gap);
    layout->setSpacing(gap);
    layout->addWidget(new KCard(buildHeader()));
    layout->addWidget(new KCard(buildMonthBar()));
    layout->addWidget(buildKpis());
    if (QWidget *title = section(ml("l_ledger_title", {})))
        layout->addWidget(title);
    layout->addWidget(buildDepartments());
    layout->addWidget(new KCard(buildLedger()));
    if (const std::optional<receipts::DeptTotals> &deptMonths = m_page->deptMonths) {
        if (QWidget *title = section(ml("l_dept_title", {})))
            layout->addWidget(title);
        layout->addWidget(new ReceiptDepartmentTotals(*deptMonths, m_page->deptLabels));
    }
    layout->addStretch(1);
    m_frame.showContent(page);
    // New buttons start enabled and the new progress bar starts visible, so a freshly built page
    // needs the current state applied, also when a department or group is switched during an
    // action.
    updateBusy();
}

QWidget *FinancialReceiptsScreen::section(const QString &text) const
{
    // A missing label gives null instead of an empty title, which is why render() tests the
    // pointer before adding it.
    if (text.isEmpty())
        return nullptr;
    return kKitText(text, financial_receipts_type::kSectionBoldPx, QFont::Bold, KTheme::kText);
}

// Makes a button whose kind sets both its colours and its object name. The return type is QWidget,
// but the object is always a QPushButton, and the callers' static_cast before connecting to
// clicked relies on that.
QWidget *FinancialReceiptsScreen::button(const QString &kind, const QString &caption,
                                         const QString &icon)
{
    const bool add = kind == u"add";
    const bool ocr = kind == u"ocr";
    const KToneColors &look = add               ? rc::kAddButton
                              : ocr             ? rc::kOcrButton
                              : kind == u"xlsx" ? rc::kSheetButton
                                                : rc::kPlainButton;
    auto *b = new QPushButton(icon.isEmpty() ? QIcon() : KIcons::named(icon, look.fg), caption);
    b->setObjectName(QStringLiteral("rc-") + kind);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(38);
    b->setStyleSheet(QStringLiteral("QPushButton#rc-%1 { background: %2; color: %3; border: 1px "
                                    "solid %4; border-radius: 8px; padding: 0 14px; "
                                    "font-weight: 600; } QPushButton#rc-%1:disabled { color: %5; }")
                         .arg(kind, look.bg.name(), look.fg.name(), look.line.name(),
                              add || ocr ? rc::kOutline.name() : rc::kHint.name()));
    // Being in this list is what lets updateBusy() switch the button off during a load or an
    // action; that includes the back button.
    m_busyControls.append(b);
    return b;
}

QWidget *FinancialReceiptsScreen::buildHeader()
{
    const bool wide = m_shownWide.value_or(false);
    QVBoxLayout *text = nullptr;
    QWidget *titleBlock = frs::column(text, 2);
    text->addWidget(kKitText(m_page->title, financial_receipts_type::kBuildHeaderBoldPx,
                             QFont::Bold, KTheme::kText, QStringLiteral("rc-title")));
    const QString &subtitle = m_page->subtitle;
    if (!subtitle.isEmpty())
        text->addWidget(kKitText(subtitle, financial_receipts_type::kBuildHeaderNormalPx,
                                 QFont::Normal, rc::kHint, QStringLiteral("rc-subtitle")));
    const QString hint = t("hint");
    if (!hint.isEmpty())
        text->addWidget(kKitText(hint, financial_receipts_type::kBuildHeaderNormalPx2,
                                 QFont::Normal, rc::kHint));
    text->addStretch(1);

    auto *icon = new QWidget;
    icon->setFixedSize(44, 44);
    icon->setObjectName(QStringLiteral("rc-icon"));
    icon->setStyleSheet(QStringLiteral("QWidget#rc-icon { background: %1; border-radius: 10px; }")
                            .arg(rc::kIconTile.bg.name()));
    auto *iconRow = new QHBoxLayout(icon);
    iconRow->setContentsMargins(10, 10, 10, 10);
    iconRow->addWidget(new KIconView(
        KIcons::named(QStringLiteral("receipt_long"), rc::kIconTile.fg), 24, rc::kIconTile.fg));

    KFlowLayout *buttons = nullptr;
    QWidget *buttonRow = frs::flow(buttons);
    auto *back = button(QStringLiteral("back"), t("back"), QStringLiteral("arrow_back"));
    connect(static_cast<QPushButton *>(back), &QPushButton::clicked, this,
            [this] { kDetach(goBack(), QStringLiteral("[receipts] back")); });
    buttons->addWidget(back);
    // The right decides whether the two buttons exist at all. load() makes the same test before it
    // opens the editor from the route.
    if (can("create")) {
        auto *ocr =
            button(QStringLiteral("ocr"), t("ocr_action"), QStringLiteral("document_scanner"));
        connect(static_cast<QPushButton *>(ocr), &QPushButton::clicked, this,
                [this] { kDetach(edit(std::nullopt, true), QStringLiteral("[receipts] ocr")); });
        buttons->addWidget(ocr);
        auto *add = button(QStringLiteral("add"), t("add_action"), QStringLiteral("add"));
        connect(static_cast<QPushButton *>(add), &QPushButton::clicked, this,
                [this] { kDetach(edit(std::nullopt, false), QStringLiteral("[receipts] add")); });
        buttons->addWidget(add);
    }

    auto *host = new QWidget;
    // When wide, icon, texts and buttons share one row, and the button block is held to 400 pixels
    // so the title keeps the rest. When narrow, the buttons get a line of their own below.
    if (wide) {
        auto *row = new QHBoxLayout(host);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(KTheme::kSpaceM);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(titleBlock, 1);
        buttons->setRightAligned(true);
        buttonRow->setMaximumWidth(400);
        row->addWidget(buttonRow, 0, Qt::AlignTop);
    } else {
        auto *col = new QVBoxLayout(host);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(KTheme::kSpaceM);
        auto *row = new QHBoxLayout;
        row->setSpacing(KTheme::kSpaceM);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(titleBlock, 1);
        col->addLayout(row);
        col->addWidget(buttonRow);
    }
    return host;
}

// The controls share m_month: the arrows and the picker change it through goMonth(), the PDF and
// Excel buttons export it. Below them come the rule text and the card windows, each left out when
// the page brings none.
QWidget *FinancialReceiptsScreen::buildMonthBar()
{
    QVBoxLayout *col = nullptr;
    QWidget *host = frs::column(col, KTheme::kSpaceS);
    col->addWidget(kKitText(ml("ref_month", QStringLiteral("Month")),
                            financial_receipts_type::kBuildMonthBarDemiBoldPx, QFont::DemiBold,
                            rc::kHint));
    KFlowLayout *row = nullptr;
    QWidget *rowHost = frs::flow(row);
    auto *prev = button(QStringLiteral("month-prev"), {}, QStringLiteral("chevron_left"));
    // Qt shows a tooltip as rich text when it looks like markup, so the label is escaped to appear
    // as written.
    prev->setToolTip(ml("ref_month_prev", QStringLiteral("‹")).toHtmlEscaped());
    connect(static_cast<QPushButton *>(prev), &QPushButton::clicked, this,
            [this] { goMonth(receipts::shiftMonth(m_month, -1)); });
    // Without a "month_label" from the server the button shows m_month itself, such as 2024-05.
    auto *pick = button(QStringLiteral("month-label"), ml("month_label", m_month),
                        QStringLiteral("calendar_month"));
    connect(static_cast<QPushButton *>(pick), &QPushButton::clicked, this,
            [this] { kDetach(pickMonth(), QStringLiteral("[receipts] month")); });
    auto *next = button(QStringLiteral("month-next"), {}, QStringLiteral("chevron_right"));
    next->setToolTip(ml("ref_month_next", QStringLiteral("›")).toHtmlEscaped());
    connect(static_cast<QPushButton *>(next), &QPushButton::clicked, this,
            [this] { goMonth(receipts::shiftMonth(m_month, 1)); });
    auto *pdf =
        button(QStringLiteral("pdf"), QStringLiteral("PDF"), QStringLiteral("picture_as_pdf"));
    connect(static_cast<QPushButton *>(pdf), &QPushButton::clicked, this, [this] {
        kDetach(exportFile(QStringLiteral("pdf")), QStringLiteral("[receipts] pdf"));
    });
    auto *xlsx = button(QStringLiteral("xlsx"), QStringLiteral("Excel"), QStringLiteral("grid_on"));
    connect(static_cast<QPushButton *>(xlsx), &QPushButton::clicked, this, [this] {
        kDetach(exportFile(QStringLiteral("xlsx")), QStringLiteral("[receipts] xlsx"));
    });
    for (QWidget *w : {prev, pick, next, pdf, xlsx})
        row->addWidget(w);
    col->addWidget(rowHost);
    const QString rule = ml("ref_month_rule", {});
    if (!rule.isEmpty())
        col->addWidget(kKitText(rule, financial_receipts_type::kBuildMonthBarNormalPx,
                                QFont::Normal, rc::kHint, QStringLiteral("rc-month-rule")));
    const QList<receipts::CardWindow> &windows = m_page->windows;
    if (!windows.isEmpty()) {
        const QString caption = ml("l_windows", {});
        if (!caption.isEmpty())
            col->addWidget(kKitText(caption, financial_receipts_type::kBuildMonthBarDemiBoldPx2,
                                    QFont::DemiBold, rc::kHint));
        KFlowLayout *chips = nullptr;
        QWidget *chipRow = frs::flow(chips, KTheme::kSpaceXs + 2);
        chipRow->setObjectName(QStringLiteral("rc-windows"));
        const QHash<QString, QString> &deptLabels = m_page->deptLabels;
        for (int i = 0; i < windows.size(); ++i) {
            KMetaChipData chip;
            // The index counts twice: only window 0 may drop its closing day in windowText(), and
            // it forms the object name, so the third chip is rc-window-2.
            chip.label = windows.at(i).label + QStringLiteral("  ") +
                         windowText(windows.at(i), i == 0, deptLabels);
            chip.color = rc::kCard;
            auto *shown = kMetaChip(chip);
            shown->setObjectName(QStringLiteral("rc-window-%1").arg(i));
            shown->setAccessibleName(chip.label);
            chips->addWidget(shown);
        }
        col->addWidget(chipRow);
    }
    return host;
}

// Cash, card and unclassified amounts are added up here from the groups, while the total and the
// count are shown as the texts the server sent.
QWidget *FinancialReceiptsScreen::buildKpis()
{
    // Over every row of the page, whatever department is chosen.
    const QList<receipts::LedgerGroup> all = groups(m_rows);
    double cash = 0;
    double card = 0;
    double none = 0;
    // The conditional yields a reference to one of the three sums, and the amount is added to that
    // one. Groups of 3000 cash and of 5000 and 2000 card give cash 3000, card 7000 and none 0, and
    // the tile for none is then left out.
    for (const receipts::LedgerGroup &group : all)
        (group.isCash() ? cash : group.isCard() ? card : none) += group.amount;
    KFlowLayout *row = nullptr;
    QWidget *host = frs::flow(row);
    host->setObjectName(QStringLiteral("rc-kpis"));
    const QString yen = QStringLiteral("¥");
    row->addWidget(frs::kpiTile(QStringLiteral("total"), ml("l_kpi_total", QStringLiteral("Total")),
                                yen + m_page->sumAmount, rc::kInk));
    row->addWidget(frs::kpiTile(QStringLiteral("cash"), ml("l_kpi_cash", QStringLiteral("現金")),
                                yen + receipts::money(cash), rc::kCash));
    row->addWidget(frs::kpiTile(QStringLiteral("card"), ml("l_kpi_card", QStringLiteral("Card")),
                                yen + receipts::money(card), rc::kCard));
    if (none != 0)
        row->addWidget(frs::kpiTile(QStringLiteral("none"), ml("l_kpi_none", QStringLiteral("—")),
                                    yen + receipts::money(none), rc::kNone));
    row->addWidget(frs::kpiTile(QStringLiteral("count"),
                                ml("l_kpi_count", QStringLiteral("Receipts")), m_page->sumCount,
                                rc::kInk));
    return host;
}

// The counts are taken over m_rows, so they do not change with the chosen department. The "all"
// chip is there even when the server lists no departments.
QWidget *FinancialReceiptsScreen::buildDepartments()
{
    KFlowLayout *row = nullptr;
    QWidget *host = frs::flow(row, KTheme::kSpaceXs + 2);
    host->setObjectName(QStringLiteral("rc-depts"));
    QList<std::pair<QString, QString>> chips{
        {QStringLiteral("all"), ml("l_tab_all", QStringLiteral("全体"))}};
    // A listed "all" gives its name to the first chip instead of adding a second one: all/Company
    // and d1/Sales make two chips, Company and Sales.
    for (const auto &[code, name] : m_page->departments) {
        if (code == QLatin1String("all"))
            chips.first().second = name; // renames the first chip in place
        else
            chips.append({code, name});
    }
    for (const auto &[code, name] : chips) {
        KStat stat;
        stat.label = name + QStringLiteral(" (%1)").arg(receipts::departmentCount(m_rows, code));
        stat.selected = code == m_dept;
        stat.color = rc::kCard;
        // The tap comes after the local list has gone, so the lambda holds its own copy of the
        // code.
        const QString chosen = code;
        stat.onTap = [this, chosen] { setDepartment(chosen); };
        auto *chip = kStatChip(stat);
        chip->setObjectName(QStringLiteral("rc-dept-") + code);
        row->addWidget(chip);
    }
    return host;
}

// Filters the rows by department, groups them and gives each group a tile, with a body only while
// it is open. The totals and the count below are made from the filtered rows, closed groups
// included, unlike the key figures further up, which cover the whole page.
QWidget *FinancialReceiptsScreen::buildLedger()
{
    QVBoxLayout *col = nullptr;
    QWidget *host = frs::column(col, KTheme::kSpaceS);
    auto *progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("rc-progress"));
    // A range of 0 to 0 makes Qt draw the moving bar for work of unknown length. updateBusy()
    // shows and hides it through m_progress.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedHeight(3);
    m_progress = progress;
    col->addWidget(progress);

    const QList<kjson::Object> rows = receipts::departmentRows(m_rows, m_dept);
    // The groups point into `rows`, which lives while the ledger is built; the bodies copy
    // what they show.
    const receipts::Ledger ledger = receipts::ledger(rows, ml("l_cash", QStringLiteral("現金")),
                                                     ml("l_unclassified", QStringLiteral("—")));
    const QList<receipts::LedgerGroup> &shown = ledger.groups;
    QVBoxLayout *list = nullptr;
    QWidget *listHost = frs::column(list, KTheme::kSpaceS);
    listHost->setObjectName(m_shownWide.value_or(false) ? QStringLiteral("rc-table")
                                                        : QStringLiteral("rc-cards"));
    for (const receipts::LedgerGroup &group : shown) {
        QVBoxLayout *groupCol = nullptr;
        QWidget *groupHost = frs::column(groupCol, KTheme::kSpaceXs);
        groupHost->setObjectName(QStringLiteral("rc-group-") + group.key);
        // m_open holds keys, not widgets, so a group stays open across a rebuild as long as its
        // key comes up again.
        const bool open = m_open.contains(group.key);
        // Only "%d" is replaced: the label "%d receipts" with 3 rows gives "3 receipts", and the
        // fallback gives just "3".
        const QString count =
            ml("l_count", QStringLiteral("%d"))
                .replace(QStringLiteral("%d"), QString::number(group.rows.size()));
        auto *tile = new ReceiptGroupTile(group, count, open);
        const QString key = group.key;
        connect(tile, &QAbstractButton::clicked, this, [this, key] { toggleGroup(key); });
        groupCol->addWidget(tile);
        if (open)
            groupCol->addWidget(buildGroupBody(group));
        list->addWidget(groupHost);
    }
    if (shown.isEmpty())
        list->addWidget(kKitText(t("empty"), financial_receipts_type::kBuildLedgerNormalPx,
                                 QFont::Normal, rc::kHint, QStringLiteral("rc-empty")),
                        0, Qt::AlignHCenter);
    col->addWidget(listHost);
    col->addWidget(new ReceiptTotals(ledger.sums, m_page->labels));
    col->addWidget(kKitText(QString::number(rows.size()) + QLatin1Char(' ') + t("count_suffix"),
                            financial_receipts_type::kBuildLedgerNormalPx2, QFont::Normal,
                            rc::kHint, QStringLiteral("rc-count")));
    return host;
}

// Follows the layout the page was built for: one table when wide, a card for each row when narrow.
// Both offer file, edit and delete, but the table takes the rights as flags and reports clicks
// through one callback, whereas each card gets its own buttons from buildActions().
QWidget *FinancialReceiptsScreen::buildGroupBody(const receipts::LedgerGroup &group)
{
    if (m_shownWide.value_or(false)) {
        QStringList headers;
        // The order here is the order of the columns. The empty entry stands for the card brand,
        // whose caption comes from the month labels through ml() and not from t().
        for (const char *column : {"col_date", "col_category", "col_store", "", "col_rate",
                                   "col_amount", "col_tax", "col_balance", "col_actions"})
            headers.append(*column ? t(column) : ml("col_card_brand", QStringLiteral("Card")));
        QPointer<FinancialReceiptsScreen> guard(this);
        auto *table = new ReceiptLedgerTable(
            group.rows, headers, can("edit"), can("delete"),
            [guard](const kjson::Object &row, ReceiptLedgerModel::Action action) {
                if (!guard)
                    return;
                if (action == ReceiptLedgerModel::File)
                    kDetach(guard->openAttachment(row), QStringLiteral("[receipts] file"));
                else if (action == ReceiptLedgerModel::Edit)
                    kDetach(guard->edit(row, false), QStringLiteral("[receipts] edit"));
                else
                    kDetach(guard->deleteRow(row), QStringLiteral("[receipts] delete"));
            });
        table->setActionNames(
            {S::t(QStringLiteral("rc_pick_files")), t("modal_title_edit"), t("remove")});
        table->setObjectName(QStringLiteral("rc-table-") + group.key);
        // The table's actions are not in m_busyControls; updateBusy() reaches them through this
        // list.
        m_tables.append(table);
        return table;
    }
    QVBoxLayout *col = nullptr;
    QWidget *host = frs::column(col, KTheme::kSpaceS);
    host->setObjectName(QStringLiteral("rc-cards-") + group.key);
    // Balances and rows pair up by index. The calculation sees this group's rows alone, so nothing
    // is carried over from the group before.
    const QList<double> balances = receipts::runningBalances(group.rows);
    for (int i = 0; i < group.rows.size(); ++i)
        col->addWidget(buildRowCard(*group.rows.at(i), balances.at(i)));
    return host;
}

// The brand chip and the OCR mark appear only on rows that have them. The tax rate is shown only
// if the field is present, so an absent rate is not taken for 0%.
QWidget *FinancialReceiptsScreen::buildRowCard(const kjson::Object &row, double balance)
{
    QVBoxLayout *col = nullptr;
    QWidget *body = frs::column(col, KTheme::kSpaceXs);
    KFlowLayout *first = nullptr;
    QWidget *firstLine = frs::flow(first);
    first->addWidget(kKitText(kjson::str(row, "receipt_date"),
                              financial_receipts_type::kBuildRowCardNormalPx, QFont::Normal,
                              rc::kHint));
    first->addWidget(kKitText(kjson::str(row, "category"),
                              financial_receipts_type::kBuildRowCardBoldPx, QFont::Bold,
                              KTheme::kText));
    const QString brand = kjson::str(row, "card_brand");
    if (!brand.isEmpty()) {
        KMetaChipData chip;
        chip.label = brand;
        chip.color = rc::kCard;
        first->addWidget(kMetaChip(chip));
    }
    if (kjson::str(row, "source") == QLatin1String("ocr"))
        first->addWidget(kKitText(QStringLiteral("OCR"),
                                  financial_receipts_type::kBuildRowCardBoldPx2, QFont::Bold,
                                  rc::kCard));
    col->addWidget(firstLine);
    col->addWidget(kKitText(kjson::str(row, "store_name"),
                            financial_receipts_type::kBuildRowCardNormalPx, QFont::Normal,
                            KTheme::kText));
    const QHash<QString, QString> &labels = m_page->labels;
    KFlowLayout *figures = nullptr;
    QWidget *figureLine = frs::flow(figures, KTheme::kSpaceM);
    auto figure = [&](const char *key, const QString &value) {
        figures->addWidget(kKitText(
            labels.value(QString::fromLatin1(key)) + QStringLiteral(": ") + value,
            financial_receipts_type::kBuildRowCardDemiBoldPx, QFont::DemiBold, KTheme::kText));
    };
    figure("col_amount", receipts::money(kjson::real(row, "amount")));
    figure("col_tax", receipts::money(kjson::real(row, "tax_amount")));
    figure("col_balance", receipts::money(balance));
    if (const kjson::Value *rate = kjson::at(row, "tax_rate"))
        figure("col_rate", kjson::str(rate) + QLatin1Char('%'));
    col->addWidget(figureLine);
    col->addWidget(buildActions(row));
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("rc-row-") + kjson::str(row, "id"));
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; "
                                       "border-radius: 10px; }")
                            .arg(card->objectName(), KTheme::kSurface.name(), rc::kOutline.name()));
    auto *frame = new QVBoxLayout(card);
    frame->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM, KTheme::kSpaceS);
    frame->addWidget(body);
    return card;
}

// The file button depends on the row's "image_path", edit and delete on the page's rights, so the
// line may hold no button at all.
QWidget *FinancialReceiptsScreen::buildActions(const kjson::Object &row)
{
    auto *host = new QWidget;
    auto *line = new QHBoxLayout(host);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(KTheme::kSpaceXs);
    const QString id = kjson::str(row, "id");
    auto add = [&](const QString &name, const QString &icon, const QString &tip, const QColor &tone,
                   std::function<void()> run) {
        auto *b = new QToolButton;
        // The row's id completes the name, so the edit button of row 42 is rc-edit-42.
        b->setObjectName(name + id);
        b->setIcon(KIcons::named(icon, tone));
        b->setToolTip(tip.toHtmlEscaped());
        b->setAccessibleName(tip);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QToolButton::clicked, this, std::move(run));
        m_busyControls.append(b);
        line->addWidget(b);
    };
    // Each lambda below holds a copy of the row, because a later load() replaces m_rows while the
    // button may still be there.
    QPointer<FinancialReceiptsScreen> guard(this);
    if (!kjson::str(row, "image_path").isEmpty())
        add(QStringLiteral("rc-file-"), QStringLiteral("attach_file"),
            S::t(QStringLiteral("rc_pick_files")), KTheme::kText, [guard, row] {
                if (guard)
                    kDetach(guard->openAttachment(row), QStringLiteral("[receipts] file"));
            });
    if (can("edit"))
        add(QStringLiteral("rc-edit-"), QStringLiteral("edit"), t("modal_title_edit"),
            KTheme::kText, [guard, row] {
                if (guard)
                    kDetach(guard->edit(row, false), QStringLiteral("[receipts] edit"));
            });
    if (can("delete"))
        add(QStringLiteral("rc-delete-"), QStringLiteral("delete"), t("remove"), KRole::kDanger,
            [guard, row] {
                if (guard)
                    kDetach(guard->deleteRow(row), QStringLiteral("[receipts] delete"));
            });
    line->addStretch(1);
    return host;
}

// Applies isBusy() to what the current page has registered. The entries are QPointers, which turn
// null when their widget is deleted, hence the tests. Department chips and group tiles are in
// neither list and stay usable, since they only render again and send no request.
void FinancialReceiptsScreen::updateBusy()
{
    const bool busy = isBusy();
    for (const QPointer<QWidget> &control : m_busyControls)
        if (control)
            control->setEnabled(!busy);
    for (const QPointer<ReceiptLedgerTable> &table : m_tables)
        if (table)
            table->setActionsEnabled(!busy);
    if (m_progress)
        m_progress->setVisible(busy);
}

// Changes the flag and the controls together. deleteRow() clears the flag alone in one place, just
// before its reload.
void FinancialReceiptsScreen::setActionBusy(bool busy)
{
    m_actionBusy = busy;
    updateBusy();
}

void FinancialReceiptsScreen::message(const QString &text)
{
    KSnackBar::show(this, text);
}

void FinancialReceiptsScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // Renders only when the width crosses kWideFrom, not at each step of a drag. Until render()
    // has run for a page, m_shownWide is empty and nothing happens.
    if (m_page && m_shownWide && *m_shownWide != isWide())
        render();
}

// ---- actions

void FinancialReceiptsScreen::goMonth(const QString &month)
{
    // The arrows are disabled while busy, but the picker also ends here, and a load may have
    // started while it was open.
    if (month == m_month || isBusy())
        return;
    m_month = month;
    // The open keys belong to the rows of the month being left, so the new month starts with its
    // groups closed. m_month is set before the reload because load() takes it for the query.
    m_open.clear();
    reload();
}

// Needs no request, as m_rows already holds the other departments' rows. m_open is kept, so a
// group stays open if the new department has one with the same key.
void FinancialReceiptsScreen::setDepartment(const QString &code)
{
    if (code == m_dept)
        return;
    m_dept = code;
    render();
}

void FinancialReceiptsScreen::toggleGroup(const QString &key)
{
    // remove() reports whether the key was there: an open group is closed by the test itself, and
    // a closed one is then added.
    if (!m_open.remove(key))
        m_open.insert(key);
    render();
}

// Leaves the action flag alone while the picker is open, so the choice goes through goMonth(),
// which tests isBusy() again and ignores the month already shown.
QCoro::Task<void> FinancialReceiptsScreen::pickMonth()
{
    if (isBusy())
        co_return;
    QPointer<FinancialReceiptsScreen> guard(this);
    KDatePickerOptions options;
    options.mode = KDatePickerOptions::Mode::Month;
    options.yearFirst = true;
    options.minimum = QDate(2000, 1, 1);
    options.maximum = QDate(2100, 1, 1);
    // m_month has no day, so the first is added: 2024-05 becomes 2024-05-01. Text that makes no
    // valid date falls back to today.
    QDate initial = QDate::fromString(m_month + QStringLiteral("-01"), Qt::ISODate);
    if (!initial.isValid())
        initial = QDate::currentDate();
    // A month outside the range opens at the nearest bound.
    options.initial = qBound(options.minimum, initial, options.maximum);
    options.objectName = QStringLiteral("rc-month-picker");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    // The guard comes first, as the screen may have gone during the wait. An empty result changes
    // nothing.
    if (!guard || !picked || !picked->date.isValid())
        co_return;
    goMonth(receipts::monthOf(picked->date));
}

// The page may name where back leads. Without a page or a route the navigator is popped instead,
// and only at a depth above 1, so the bottom screen is not popped from here.
QCoro::Task<void> FinancialReceiptsScreen::goBack()
{
    QPointer<FinancialReceiptsScreen> guard(this);
    const QString route = m_page ? m_page->backRoute : QString();
    if (route.isEmpty()) {
        KNavigator *navigator = KNavigator::of(this);
        if (navigator && navigator->depth() > 1)
            navigator->pop();
        co_return;
    }
    KOpenParams params;
    // m_page exists here, since a route that is not empty can only have come from it.
    params.args = m_page->backArgs;
    QCoro::Task<QVariant> opening = KNav::instance().open(route, std::move(params));
    [[maybe_unused]] const QVariant opened = co_await std::move(opening);
}

// Uses the page's own endpoint, told apart by "op", then saves the Excel file or previews the PDF.
// The format is taken by value because the coroutine outlives the call, and a reference could
// point to a string that is gone after the first wait. m_page must exist, which holds for the
// export buttons, as render() builds them only from a page.
QCoro::Task<void> FinancialReceiptsScreen::exportFile(QString format)
{
    if (isBusy())
        co_return;
    QPointer<FinancialReceiptsScreen> guard(this);
    // Set before the first wait, so no second action can slip in. From here each way out with the
    // screen still alive has to reach endAction(), or the controls would stay disabled; the early
    // returns below are for a screen that has gone.
    setActionBusy(true);
    const receipts::Period range = period();
    const QString month = m_month;
    const QString title = m_page->title;
    kjson::Object query;
    query["op"] = "export";
    query["format"] = kjson::jstr(format);
    query["month"] = kjson::jstr(month);
    query["from"] = kjson::jstr(range.from);
    query["to"] = kjson::jstr(range.to);
    std::exception_ptr failure;
    try {
        QCoro::Task<QByteArray> fetching = KApi::instance().getBytes(
            area::financial_receipts::endpoints::kFinancialReceiptsPage.url(), std::move(query));
        QByteArray bytes = co_await std::move(fetching);
        if (!guard)
            co_return;
        if (format == u"xlsx") {
            // An xlsx file is a ZIP archive and begins with "PK". Anything else throws, is caught
            // below and ends as a message instead of a file on the user's disk.
            if (!(bytes.size() >= 4 && bytes.startsWith("PK")))
                throw KApiError(QStringLiteral("export_failed"), 0, {});
            QCoro::Task<KSaveOutcome> saving = kSaveBytesAs(
                this, QStringLiteral("rc-save"),
                QStringLiteral("receipts_") + month + QStringLiteral(".xlsx"), std::move(bytes));
            const KSaveOutcome saved = co_await std::move(saving);
            if (!guard)
                co_return;
            // A failed save shows its own message and leaves `failure` empty, so endAction() adds
            // no second one. The other outcomes pass without a message.
            if (saved == KSaveOutcome::Failed)
                KSnackBar::show(this, S::t(QStringLiteral("common_error")), KSnackTone::Failure);
        } else {
            if (!KPdfPreviewPage::isPdf(bytes))
                throw KApiError(QStringLiteral("export_failed"), 0, {});
            QCoro::Task<void> showing = KPdfPreviewPage::open(
                this, std::move(bytes), QStringLiteral("receipts.pdf"), title);
            co_await std::move(showing);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (guard)
        endAction(failure);
}

// Takes the same course as exportFile(): flag set before the wait, exception kept, endAction() at
// the end. The row is a copy, so it stays valid through the waits whatever happens to m_rows.
QCoro::Task<void> FinancialReceiptsScreen::openAttachment(kjson::Object row)
{
    if (isBusy())
        co_return;
    QPointer<FinancialReceiptsScreen> guard(this);
    setActionBusy(true);
    const QString title = m_page->title;
    kjson::Object query;
    query["op"] = "attachment";
    // The id goes on as the JSON value it came as, so a number stays a number. A row without one
    // sends no "id" field.
    if (const kjson::Value *id = kjson::at(row, "id"))
        query["id"] = *id;
    std::exception_ptr failure;
    try {
        QCoro::Task<kjson::Object> fetching = KApi::instance().get(
            area::financial_receipts::endpoints::kFinancialReceiptsPage.url(), std::move(query));
        const kjson::Object answer = co_await std::move(fetching);
        if (!guard)
            co_return;
        // The file comes as text inside the JSON answer. Its kind is judged by the decoded bytes,
        // not by a name or type field: what is not a PDF goes to the image view.
        QByteArray bytes = receiptDecodeContent(kjson::str(answer, "content"));
        if (KPdfPreviewPage::isPdf(bytes)) {
            QCoro::Task<void> showing = KPdfPreviewPage::open(
                this, std::move(bytes), QStringLiteral("receipts.pdf"), title);
            co_await std::move(showing);
        } else {
            QCoro::Task<void> showing = receiptShowImage(this, bytes, title);
            co_await std::move(showing);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (guard)
        endAction(failure);
}

// The common ending of exportFile() and openAttachment(). A null failure means success and shows
// no message; the flag is cleared either way. Callers test their guard first, since this touches
// the screen.
void FinancialReceiptsScreen::endAction(const std::exception_ptr &failure)
{
    if (failure)
        message(S::t(QStringLiteral("common_error")) + QStringLiteral(" · ") +
                frs::failureForm(failure));
    setActionBusy(false);
}

// Asks, posts the delete and then reloads, so rows, sums and counts come from the server again
// instead of being corrected here.
QCoro::Task<void> FinancialReceiptsScreen::deleteRow(kjson::Object row)
{
    if (isBusy())
        co_return;
    QPointer<FinancialReceiptsScreen> guard(this);
    QCoro::Task<bool> asking = receiptConfirm(this, t("confirm_delete"), t("close"), t("remove"));
    const bool yes = co_await std::move(asking);
    // The question does not set the action flag, so a load or another action may have begun while
    // it was open. That is why isBusy() is tested a second time.
    if (!guard || !yes || isBusy())
        co_return;
    setActionBusy(true);
    const receipts::Period range = period();
    kjson::Object body;
    body["op"] = "delete";
    // Unlike the attachment query, the field is always sent: a row without an id sends null.
    body["id"] = kjson::at(row, "id") ? *kjson::at(row, "id") : kjson::Value(nullptr);
    body["period_from"] = kjson::jstr(range.from);
    body["period_to"] = kjson::jstr(range.to);
    try {
        QCoro::Task<kjson::Object> posting = KApi::instance().post(
            area::financial_receipts::endpoints::kFinancialReceiptsPage.url(), std::move(body));
        [[maybe_unused]] const kjson::Object answer = co_await std::move(posting);
    } catch (...) {
        // The page stays as it was and the message uses the "save_fail" text, which endAction()
        // would not give. The handler returns, so a failed delete does not go on to the reload.
        if (guard) {
            setActionBusy(false);
            message(t("save_fail") + QStringLiteral(" · ") +
                    frs::failureForm(std::current_exception()));
        }
        co_return;
    }
    if (!guard)
        co_return;
    // Cleared without updateBusy(), so the controls are not enabled for a moment between the
    // delete and the reload; loadingChanged brings them up to date. The flag has to be down by the
    // end of the load, or the screen would stay busy.
    m_actionBusy = false;
    reload();
}

// An empty row means a new receipt, and `ocr` is handed on to the editor. Without an overlay host
// or a loaded page it ends without a message.
QCoro::Task<void> FinancialReceiptsScreen::edit(std::optional<kjson::Object> row, bool ocr)
{
    QPointer<FinancialReceiptsScreen> guard(this);
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host || !m_page)
        co_return;
    const receipts::Period range = period();
    // The editor is made from its arguments alone, through the screen registered under
    // ReceiptEditorArgs::kScreen, so this class needs no knowledge of the editor's type.
    QWidget *editor =
        kMakeScreen(ReceiptEditorArgs{m_page->answer, row, ocr, range.from, range.to});
    KOverlayOptions options;
    // Neither a click beside the dialog nor going back closes it, so a slip does not discard what
    // was entered; the editor has to end the dialog itself.
    options.barrierDismissible = false;
    options.backDismissible = false;
    options.alignTop = true;
    options.maxHeightFactor = 0.9;
    options.maxWidth = 1000;
    options.objectName = QStringLiteral("rc-editor-dialog");
    options.scrimObjectName = QStringLiteral("rc-editor-scrim");
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(editor, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    if (!guard)
        co_return;
    // Only a result that reads as true reloads. No result, or false, leaves the page as it is.
    if (result && result->toBool())
        reload();
}
