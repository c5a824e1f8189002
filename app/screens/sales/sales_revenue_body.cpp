// The body of the sales revenue screen, rebuilt from the page model and the screen's state.
#include "screens/sales/sales_form.h"
#include "screens/sales/sales_palette.h"
#include "screens/sales/sales_revenue_parts.h"
#include "screens/sales/sales_revenue_screen.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/sales/sales_type.h"
#include "ui/blocks/parity_table.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/sections.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QFrame>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace salesrevbody {

// Text size in pixels for table cells. muted() has its own default of 13, so changing the size for
// a whole table that mixes both means changing both.
constexpr int kCellText = 13;

// Makes one table cell from text that first goes through salesrev::cell. The label wraps, so a
// long value makes its row taller instead of wider, and its text can be selected for copying. It
// has no parent yet; the caller must hand it to a table or layout.
KKitLabel *cellLabel(const QString &text, bool bold = false, QColor color = salesrev::kToneInk)
{
    auto *label =
        new KKitLabel(salesrev::cell(text), kCellText, bold ? QFont::Bold : QFont::Normal, color);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Grey helper text for hints and empty states. Unlike cellLabel() it shows the text exactly as
// passed, without salesrev::cell, and it cannot be selected with the mouse.
KKitLabel *muted(const QString &text, qreal px = 13)
{
    auto *label = new KKitLabel(text, px, QFont::Normal, salesrev::kMuted);
    label->setWordWrap(true);
    return label;
}

// Stacks widgets without outer margins. Adding them to the layout makes them children of the new
// box, so deleting the box deletes them too; whatever must outlive it has to be taken out first,
// as clearBody() does with the forms.
QWidget *column(QList<QWidget *> children, int spacing = KTheme::kSpaceS)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *child : children)
        layout->addWidget(child);
    return box;
}

// The inner margin of a panel's content.
QWidget *padded(QWidget *child)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    // There is no top margin, so padded parts stacked with spacing 0, as in fixedCostBlock(), are
    // kept apart by the bottom margin of the part above alone.
    layout->setContentsMargins(KTheme::kSpaceM, 0, KTheme::kSpaceM, KTheme::kSpaceM);
    layout->addWidget(child);
    return box;
}

// A box tinted with its colour: the fill at 6 % and the border at 20 %.
class TintBox final : public QWidget {
public:
    explicit TintBox(const QColor &color) : m_color(color) {}

protected:
    // Fills the whole widget on each paint, under the child labels. Both tints derive from the one
    // colour, so the heading that summaryBox() draws in the full colour always matches its ground.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), KKitStyle::withAlpha(m_color, 0.06),
                  KKitStyle::withAlpha(m_color, 0.2), KTheme::kRadiusSmall);
    }

private:
    QColor m_color;
};

// An icon-only button has no visible text, so its tip also serves as its accessible name. The
// colour reaches the icon alone, which is how the deactivate button turns red.
QToolButton *iconButton(const QString &name, const QString &icon, const QString &tip,
                        const QColor &color = salesrev::kToneInk)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(KIcons::named(icon, color));
    button->setIconSize(QSize(18, 18));
    // The click area is at least 40 by 40 although the icon is 18, so that small glyphs stay easy
    // to hit.
    button->setMinimumSize(40, 40);
    // Qt reads a tooltip that looks like markup as rich text, so the tip is escaped here. The
    // accessible name is not parsed as markup and takes the raw text.
    button->setToolTip(tip.toHtmlEscaped());
    button->setAccessibleName(tip);
    return button;
}

// Wraps a label, icon and callback into the action the kit button expects. An empty icon name
// gives a null QIcon instead of a lookup by an empty name. The callback is moved in, so the
// button's action holds it.
KActionButton *actionButton(const QString &name, const QString &label, const QString &icon,
                            KActionKind kind, std::function<void()> onPressed)
{
    auto *button = new KActionButton(KHeroAction{
        label, icon.isEmpty() ? QIcon() : KIcons::named(icon), std::move(onPressed), kind});
    button->setObjectName(name);
    return button;
}

} // namespace salesrevbody

// ---- key figure tiles

SalesKpiTiles::SalesKpiTiles(QList<SalesRevenueKpi> kpis, QWidget *parent)
    : QWidget(parent), m_kpis(std::move(kpis))
{
    setObjectName(QStringLiteral("sales-kpis"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag a layout would never ask heightForWidth(), and a narrow window, where the
    // tiles need more rows, would cut off the lower ones.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The tiles are painted, not built from child labels, so assistive tools would find nothing
    // here. The name lists them all, for example "Revenue: 500; Payment: 300".
    QStringList names;
    for (const SalesRevenueKpi &kpi : std::as_const(m_kpis))
        names.append(kpi.label + QStringLiteral(": ") + kpi.value);
    setAccessibleName(names.join(QStringLiteral("; ")));
    // The tile height comes from font metrics, so a change of text scale changes the height
    // needed. The layout has to ask again, or the tiles would keep the room of the old scale.
    KKitStyle::followTextScale(this, [this] { updateGeometry(); });
}

// Uses the width the widget has now, for painting. heightForWidth() must not call this, because a
// layout asks it about widths that are not yet set.
int SalesKpiTiles::columns() const
{
    return salesrev::kpiColumns(width());
}

// The gaps stand between tiles only, so n columns lose n - 1 of them: with 4 columns, three gaps
// come off the width and the rest is divided by 4. This relies on kpiColumns() giving at least 1.
double SalesKpiTiles::tileWidth() const
{
    const int n = columns();
    return (width() - (n - 1) * double(kGap)) / n;
}

// One height for every tile: padding above and below, the value line, a small gap and the label
// line. paintEvent() takes its two font sizes from other constants, so each pair has to stay equal
// for the text to fit the tile.
int SalesKpiTiles::tileHeight() const
{
    const QFontMetrics value(KKitStyle::font(sales_type::kTileHeightPx, QFont::ExtraBold));
    const QFontMetrics label(KKitStyle::font(sales_type::kTileHeightLabelPx));
    return 2 * KTheme::kSpaceM + value.height() + KTheme::kSpaceXs + label.height();
}

// Places tiles row by row from the left. With 4 columns, index 5 falls in row 5 / 4 = 1 and column
// 5 % 4 = 1, so it starts one tile and one gap in from both the left and the top.
QRectF SalesKpiTiles::tileRect(int index) const
{
    const int n = columns();
    const double w = tileWidth();
    const int row = index / n;
    const int col = index % n;
    return {col * (w + kGap), double(row * (tileHeight() + kGap)), w, double(tileHeight())};
}

int SalesKpiTiles::heightForWidth(int width) const
{
    // With no tiles the formula below would count 0 rows and give minus one gap, so the empty case
    // answers 0 itself.
    if (m_kpis.isEmpty())
        return 0;
    const int n = salesrev::kpiColumns(width);
    // Rounds up to whole rows: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows, which need two gaps
    // between them.
    const int rows = int((m_kpis.size() + n - 1) / n);
    return rows * tileHeight() + (rows - 1) * kGap;
}

QSize SalesKpiTiles::sizeHint() const
{
    // 400 is the preferred width, and it stands in for the real one while the widget has none.
    // Otherwise the height is worked out from the present width, so the hint agrees with the tiles
    // as drawn.
    return {400, heightForWidth(width() > 0 ? width() : 400)};
}

void SalesKpiTiles::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont valueFont = KKitStyle::font(sales_type::kSalesKpiTilesPx, QFont::ExtraBold);
    const QFont labelFont = KKitStyle::font(sales_type::kSalesKpiTilesLabelPx);
    const QFontMetrics valueMetrics(valueFont);
    for (int i = 0; i < m_kpis.size(); ++i) {
        const QRectF r = tileRect(i);
        p.setPen(QPen(salesrev::kTileBorder, 1));
        p.setBrush(salesrev::kTile);
        // The 1-pixel pen is centred on the path, so the rectangle shrinks by half a pixel on each
        // side to keep the whole outline inside the tile and clear of the widget's edge.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), KTheme::kRadiusSmall,
                          KTheme::kRadiusSmall);
        const QRectF inner =
            r.adjusted(KTheme::kSpaceM, KTheme::kSpaceM, -KTheme::kSpaceM, -KTheme::kSpaceM);
        const SalesRevenueKpi &kpi = m_kpis.at(i);
        p.setFont(valueFont);
        p.setPen(salesrev::toneColor(kpi.tone));
        // A value too wide for its tile ends in an ellipsis instead of running into the next tile.
        // The accessible name set in the constructor still carries it in full.
        const QString value =
            valueMetrics.elidedText(kpi.value, Qt::ElideRight, int(inner.width()));
        p.drawText(QRectF(inner.left(), inner.top(), inner.width(), valueMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, value);
        p.setFont(labelFont);
        p.setPen(salesrev::kMuted);
        const QFontMetrics labelMetrics(labelFont);
        // The label starts below the value by the same line height and gap that tileHeight() adds
        // up; a change of the spacing in one place needs the same change in the other.
        p.drawText(QRectF(inner.left(), inner.top() + valueMetrics.height() + KTheme::kSpaceXs,
                          inner.width(), labelMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   labelMetrics.elidedText(kpi.label, Qt::ElideRight, int(inner.width())));
    }
}

// ---- the body

QString SalesRevenueScreen::periodSuffix() const
{
    // Follows the period chosen on the screen, with no zero padding: year 2025 and month 4 give
    // 2025/4 within full-width brackets.
    return QStringLiteral("（%1/%2）").arg(m_year).arg(m_month);
}

void SalesRevenueScreen::clearBody()
{
    // The forms outlive a rebuild while their identity stays.
    for (SalesForm *form : {m_settingsForm.data(), m_fixedForm.data()})
        if (form) {
            form->hide();
            // A form sits inside one of the blocks dropped below, and a block takes its children
            // with it when it is deleted. Releasing the forms first keeps them, with their input.
            // Until formFor() or one of the delete calls in settingsBlock() and fixedCostBlock()
            // deals with them, they have no parent to delete them.
            form->setParent(nullptr);
        }
    for (const QPointer<QWidget> &block : std::as_const(m_blocks))
        if (block) {
            // Out of the window at once (a control of it may be the one calling), gone later.
            block->hide();
            m_column->removeWidget(block);
            block->setParent(nullptr);
            block->deleteLater();
        }
    // The old blocks are deleted later from the event loop, so they must leave the list now;
    // render() then fills it with the new ones alone.
    m_blocks.clear();
    // These controls go with the blocks that hold them, so the list starts empty for each rebuild.
    m_idleControls.clear();
}

void SalesRevenueScreen::render()
{
    // The title is set before the page check, so it is right while the loading view shows as well.
    m_frame.bar->setTitle(titleText());
    // Without a page there is nothing to build from. The loading view covers the body, and any
    // blocks and forms already there are left alone.
    if (!m_page) {
        m_frame.body->setCurrentWidget(m_frame.loading);
        return;
    }
    // Must come before any block is built. formFor() moves a kept form into its new panel;
    // clearing afterwards would pull that form out again and would also empty the list of idle
    // controls just gathered.
    clearBody();
    QList<QWidget *> blocks;
    blocks.append(headerBlock());
    blocks.append(periodBlock());

    QFrame *banner = kFramedBox(QStringLiteral("sales-internal-banner"), salesrev::kBanner.bg,
                                salesrev::kBanner.line);
    auto *bannerBox = new QVBoxLayout(banner);
    bannerBox->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM,
                                  KTheme::kSpaceS);
    auto *bannerText = new KKitLabel(t(QStringLiteral("internal_info")),
                                     sales_type::kSalesRevenueScreenBannerTextBoldPx, QFont::Bold,
                                     salesrev::kBanner.fg);
    bannerText->setWordWrap(true);
    bannerBox->addWidget(bannerText);
    blocks.append(banner);

    // One count decides on both the note above the tiles and the totals below them, so a month
    // without forecast rows shows neither.
    const qint64 forecastRows = m_page->forecast.rows;
    if (forecastRows > 0) {
        KKitLabel *note = salesrevbody::muted(t(QStringLiteral("forecast_note")));
        note->setObjectName(QStringLiteral("sales-forecast-note"));
        blocks.append(note);
    }
    blocks.append(new SalesKpiTiles(m_page->kpis));
    if (forecastRows > 0)
        blocks.append(totalsBlock());
    blocks.append(settingsBlock());
    blocks.append(currentSettingsBlock());
    blocks.append(fixedCostBlock());
    blocks.append(monthBlock());
    blocks.append(historyBlock());

    // Inserting from index 0 upwards keeps the blocks in the order of the list and leaves anything
    // else the column holds below them.
    int at = 0;
    for (QWidget *block : std::as_const(blocks)) {
        m_column->insertWidget(at++, block);
        // Recorded so that the next clearBody() finds the block; one missing from this list would
        // stay on the screen beside its replacement.
        m_blocks.append(block);
    }
    m_frame.body->setCurrentWidget(m_frame.scroll);
    // Runs last because the controls of this pass have to exist before the busy state can be
    // applied to them. A rebuild can happen while the screen is busy.
    applyBusy();
}

// The panel at the top: a subtitle line, then a wrapping row of buttons and the internal chip.
// Print and PDF differ in label and icon but run the same coroutine.
QWidget *SalesRevenueScreen::headerBlock()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceM, 0, KTheme::kSpaceM, KTheme::kSpaceM);
    column->setSpacing(KTheme::kSpaceS);
    // The list joins as the interface's language joins a list ("、" in Japanese only).
    KKitLabel *subtitle =
        salesrevbody::muted(t(QStringLiteral("internal_info")) + QStringLiteral(" — ") +
                            QStringList{t(QStringLiteral("sub")), t(QStringLiteral("payment")),
                                        t(QStringLiteral("gross"))}
                                .join(S::t(QStringLiteral("sales_list_sep"))));
    subtitle->setObjectName(QStringLiteral("sales-subtitle"));
    column->addWidget(subtitle);
    auto *row = new QWidget;
    auto *flow = new KFlowLayout(row, KTheme::kSpaceS, KTheme::kSpaceS);
    // The handlers hold a QPointer, not a bare this, so one that runs after the screen is gone
    // finds null and does nothing. The other blocks use the same pattern.
    QPointer<SalesRevenueScreen> self(this);
    auto runPdf = [self] {
        if (self)
            kDetach(self->pdf(), QStringLiteral("opening the sales report"));
    };
    flow->addWidget(whileIdle(salesrevbody::actionButton(
        QStringLiteral("sales-print-report"), t(QStringLiteral("print_report")),
        QStringLiteral("print"), KActionKind::Outline, runPdf)));
    flow->addWidget(whileIdle(salesrevbody::actionButton(
        QStringLiteral("sales-pdf-report"), t(QStringLiteral("pdf_report")),
        QStringLiteral("picture_as_pdf"), KActionKind::Outline, runPdf)));
    // Not passed through whileIdle(), unlike the two report buttons, because it just leads to the
    // invoices.
    flow->addWidget(salesrevbody::actionButton(
        QStringLiteral("sales-invoices"), S::t(QStringLiteral("mod_invoices")),
        QStringLiteral("receipt_long"), KActionKind::Outline, [self] {
            if (self)
                self->openInvoices();
        }));
    auto *chip = kMetaChip(KMetaChipData{t(QStringLiteral("internal")),
                                         KIcons::named(QStringLiteral("lock")), std::nullopt});
    chip->setObjectName(QStringLiteral("sales-internal-chip"));
    flow->addWidget(chip);
    column->addWidget(row);
    auto *panel = new ParityPanel(t(QStringLiteral("title")), content);
    panel->setObjectName(QStringLiteral("sales-header"));
    return panel;
}

QWidget *SalesRevenueScreen::periodBlock()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("sales-period"));
    auto *flow = new KFlowLayout(row, KTheme::kSpaceS, KTheme::kSpaceS);
    QPointer<SalesRevenueScreen> self(this);
    // Builds a captioned select, puts it in the row and returns the combo box for the caller to
    // fill. It captures the local flow by reference, so it must not be kept beyond this function.
    auto select = [&](const QString &name, const QString &label, int width) {
        auto *combo = new QComboBox;
        combo->setObjectName(name);
        combo->setFixedWidth(width);
        combo->setMinimumHeight(40);
        combo->setAccessibleName(label);
        QWidget *box =
            salesrevbody::column({new KKitLabel(label, sales_type::kPeriodBlockBoxDemiBoldPx,
                                                QFont::DemiBold, salesrev::kMuted),
                                  combo},
                                 KTheme::kSpaceXs);
        flow->addWidget(box);
        return whileIdle(combo);
    };
    QComboBox *years = select(QStringLiteral("sales-year"), t(QStringLiteral("year")), 120);
    for (const qint64 year : m_page->yearChoices(m_year)) {
        // The year travels as item data, so the handler reads a number back instead of parsing the
        // shown text.
        years->addItem(QString::number(year), year);
        // Adding the first item to an empty combo box selects it, so if no choice equals m_year,
        // the first one stays selected.
        if (year == m_year)
            years->setCurrentIndex(years->count() - 1);
    }
    // activated fires on the user's choice and not on setCurrentIndex(), so filling the box above
    // cannot start a reload. It also fires when the user picks the same entry again.
    connect(years, &QComboBox::activated, this, [self, years](int index) {
        if (self && index >= 0)
            self->chooseYear(years->itemData(index).toLongLong());
    });
    QComboBox *months = select(QStringLiteral("sales-month"), t(QStringLiteral("month")), 100);
    for (int month = 1; month <= 12; ++month)
        months->addItem(QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')), month);
    // Months count from 1 and indexes from 0, so April (4) is index 3. This holds while the list
    // has all twelve months in order.
    months->setCurrentIndex(int(m_month) - 1);
    connect(months, &QComboBox::activated, this, [self, months](int index) {
        if (self && index >= 0)
            self->chooseMonth(months->itemData(index).toLongLong());
    });
    KActionButton *search = whileIdle(
        salesrevbody::actionButton(QStringLiteral("sales-search"), t(QStringLiteral("search")),
                                   QStringLiteral("search"), KActionKind::Primary, [self] {
                                       if (self)
                                           self->search();
                                   }));
    // The button stands on the selects' line, under their captions.
    QWidget *searchBox = salesrevbody::column(
        {new KKitLabel(QStringLiteral(" "), sales_type::kPeriodBlockSearchBoxDemiBoldPx,
                       QFont::DemiBold, salesrev::kMuted),
         search},
        KTheme::kSpaceXs);
    flow->addWidget(searchBox);
    return row;
}

// A tinted box with a heading and four figures for one set of totals. The colour serves the
// heading, fill and border; the name lets the box be found by object name.
QWidget *SalesRevenueScreen::summaryBox(const SalesRevenueTotals &totals, const QString &title,
                                        const QColor &color, const QString &name)
{
    auto *box = new salesrevbody::TintBox(color);
    box->setObjectName(name);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM, KTheme::kSpaceS);
    column->setSpacing(KTheme::kSpaceXs);
    auto *heading = new KKitLabel(title, sales_type::kSummaryBoxHeadingBoldPx, QFont::Bold, color);
    column->addWidget(heading);
    auto *row = new QWidget;
    auto *flow = new KFlowLayout(row, KTheme::kSpaceL, KTheme::kSpaceXs);
    // Each figure is joined to its caption in one string and gets its own label, so when the row
    // wraps it breaks between figures and never parts an amount from its caption.
    const QStringList parts{
        salesrev::yen(totals.sales) + QLatin1Char(' ') + t(QStringLiteral("revenue")),
        salesrev::yen(totals.payment) + QLatin1Char(' ') + t(QStringLiteral("payment")),
        salesrev::yen(totals.profit) + QLatin1Char(' ') + t(QStringLiteral("gross")),
        S::f(QStringLiteral("sales_rows_count"), {{QStringLiteral("n"), totals.rowsText}}),
    };
    for (const QString &part : parts)
        flow->addWidget(new KKitLabel(part, sales_type::kSummaryBoxDemiBoldPx, QFont::DemiBold,
                                      salesrev::kToneInk));
    column->addWidget(row);
    return box;
}

// render() calls this just when there are forecast rows, so the forecast box needs no check. The
// actual box is left out when it has no rows: 0 actual and 5 forecast rows give one box.
QWidget *SalesRevenueScreen::totalsBlock()
{
    QList<QWidget *> boxes;
    const SalesRevenueTotals &actual = m_page->actual;
    if (actual.rows > 0)
        boxes.append(summaryBox(actual, t(QStringLiteral("actual_only")), salesrev::kToneGreen,
                                QStringLiteral("sales-total-actual")));
    boxes.append(summaryBox(m_page->forecast, t(QStringLiteral("forecast")), salesrev::kToneBlue,
                            QStringLiteral("sales-total-forecast")));
    return salesrevbody::column(boxes);
}

// Gives the form to place in a panel: the kept one while its identity still matches, otherwise a
// new one. The caller must put it in a layout, since clearBody() or the constructor call below
// leaves it without a parent.
SalesForm *SalesRevenueScreen::formFor(bool fixed)
{
    // A reference to the member itself, so the assignment at the end stores the new form. As a
    // QPointer it also turns null by itself when a form is deleted along with its panel.
    QPointer<SalesForm> &slot = fixed ? m_fixedForm : m_settingsForm;
    // The prefix tells the two kinds apart and the number counts generations, as in "s-3". Raising
    // the number is what makes the next render replace the form.
    const QString identity = (fixed ? QStringLiteral("f-") : QStringLiteral("s-")) +
                             QString::number(fixed ? m_fixedFormNo : m_settingsFormNo);
    // A kept form does not see the newer page: its record, choices, staff and cancel action stay
    // those it was made with. Whoever starts or ends an edit must therefore change the form number
    // too, or the old form comes back.
    if (slot && slot->identity() == identity)
        return slot;
    // Deleting null is harmless, so the first build needs no check. The QPointer is null
    // afterwards until the new form is stored.
    delete slot.data();
    const std::optional<kjson::Object> &editing = fixed ? m_editingFixed : m_editingSetting;
    QPointer<SalesRevenueScreen> self(this);
    SalesFormInput input;
    input.serviceChoices = m_page->serviceChoices;
    input.calcChoices = m_page->calcChoices;
    input.staff = m_page->staff;
    // An edit starts from the row's own record; without one, each kind of form starts from its own
    // defaults in the page.
    input.record = editing ? *editing : (fixed ? m_page->fixedDefaults : m_page->defaults);
    input.t = [self](const QString &key) { return self ? self->t(key) : QString(); };
    input.post = [self, fixed](kjson::Object body) {
        if (!self)
            return;
        // Noted before the post starts, so that the screen knows which form the result belongs to.
        // The member is read at call time, which gives the form standing there now.
        self->m_postingForm = fixed ? self->m_fixedForm : self->m_settingsForm;
        kDetach(self->post(std::move(body)), QStringLiteral("saving a sales form"));
    };
    input.fixed = fixed;
    // Left as an empty function when nothing is being edited, so a form for a new entry has no
    // cancel action.
    if (editing)
        input.cancel = [self, fixed] {
            if (self)
                self->cancelEdit(fixed);
        };
    input.identity = identity;
    slot = new SalesForm(std::move(input));
    return slot;
}

QWidget *SalesRevenueScreen::settingsBlock()
{
    QWidget *content = nullptr;
    if (canEdit()) {
        content = salesrevbody::padded(formFor(false));
    } else {
        // clearBody() has released the form from its old panel, so without this it would live on
        // with no owner once the right to edit is gone.
        delete m_settingsForm.data();
        KKitLabel *note = salesrevbody::muted(t(QStringLiteral("no_edit_perm")));
        note->setObjectName(QStringLiteral("sales-no-edit"));
        content = salesrevbody::padded(note);
    }
    auto *panel = new ParityPanel(t(QStringLiteral("settings")), content);
    panel->setObjectName(QStringLiteral("sales-settings"));
    return panel;
}

// Builds the buttons of one table row. The assistant button belongs to settings alone; edit needs
// the right to edit, and deactivate needs that and an active row. A fixed cost seen without that
// right gets an empty cell.
QWidget *SalesRevenueScreen::actionCell(const kjson::Object &record, bool fixed)
{
    auto *cell = new QWidget;
    auto *flow = new KFlowLayout(cell, KTheme::kSpaceXs, KTheme::kSpaceXs);
    QPointer<SalesRevenueScreen> self(this);
    const QString id = kjson::str(record, "id");
    // Together with the row's id this gives names such as "setting-edit-12" and "cost-edit-12", so
    // equal ids in the two tables do not clash.
    const QString prefix = fixed ? QStringLiteral("cost") : QStringLiteral("setting");
    if (!fixed) {
        QToolButton *ai = salesrevbody::iconButton(QStringLiteral("setting-ai-") + id,
                                                   QStringLiteral("smart_toy"),
                                                   S::t(QStringLiteral("ai_rec_title")));
        // The record is captured by value, because the reference parameter is no longer valid to
        // rely on once the cell is built and the page may be replaced before the click.
        connect(ai, &QToolButton::clicked, this, [self, record] {
            if (self)
                self->openAssistant(record);
        });
        flow->addWidget(ai);
    }
    if (canEdit()) {
        QToolButton *edit =
            whileIdle(salesrevbody::iconButton(prefix + QStringLiteral("-edit-") + id,
                                               QStringLiteral("edit"), t(QStringLiteral("edit"))));
        connect(edit, &QToolButton::clicked, this, [self, record, fixed] {
            if (self)
                self->edit(record, fixed);
        });
        flow->addWidget(edit);
        // The comparison is exact, so a row with any other status offers edit but no deactivation.
        if (kjson::str(record, "status") == u"active") {
            QToolButton *off = whileIdle(salesrevbody::iconButton(
                prefix + QStringLiteral("-deactivate-") + id, QStringLiteral("block"),
                t(QStringLiteral("confirm_deactivate")), salesrev::kLoss));
            connect(off, &QToolButton::clicked, this, [self, record, fixed] {
                if (self)
                    kDetach(self->deactivate(record, fixed), QStringLiteral("deactivating a row"));
            });
            flow->addWidget(off);
        }
    }
    return cell;
}

QWidget *SalesRevenueScreen::currentSettingsBlock()
{
    const QStringList headers{t(QStringLiteral("service_type")),
                              t(QStringLiteral("calc")),
                              t(QStringLiteral("price")),
                              t(QStringLiteral("target")),
                              t(QStringLiteral("period")),
                              QStringLiteral("Status"),
                              QString()};
    QList<QList<QWidget *>> rows;
    for (const SalesRevenueSetting &setting : m_page->settings) {
        QString target = setting.workerLabel;
        // Worker ids from 1 up name one person and get the extra mark; 0 or less keeps the plain
        // label. historyEntry() draws the line at the same place.
        if (setting.workerId >= 1)
            target += QStringLiteral(" · ") + t(QStringLiteral("individual"));
        const QString &status = setting.status;
        // The cells must follow the order and number of the headers, seven here. The last header
        // is empty because it stands over the buttons.
        rows.append({salesrevbody::cellLabel(setting.serviceType),
                     salesrevbody::cellLabel(setting.calcLabel),
                     salesrevbody::cellLabel(setting.priceLabel), salesrevbody::cellLabel(target),
                     salesrevbody::cellLabel(setting.effectiveFrom + QStringLiteral(" 〜 ") +
                                             setting.effectiveTo),
                     salesrevbody::cellLabel(
                         status, false, status == u"active" ? salesrev::kGain : salesrev::kMuted),
                     actionCell(setting.record, false)});
    }
    auto *table = new ParityTable(headers, rows, t(QStringLiteral("no_settings")), 1000, true);
    table->setObjectName(QStringLiteral("sales-settings-table"));
    auto *panel = new ParityPanel(t(QStringLiteral("current_settings")), table);
    panel->setObjectName(QStringLiteral("sales-current-settings"));
    return panel;
}

// One panel holding the hint, the form when the user may edit, and the table. The form comes from
// the same formFor() as the settings form, in its fixed-cost mode.
QWidget *SalesRevenueScreen::fixedCostBlock()
{
    QList<QWidget *> parts;
    KKitLabel *hint = salesrevbody::muted(t(QStringLiteral("fixed_cost_hint")));
    parts.append(salesrevbody::padded(hint));
    if (canEdit())
        parts.append(salesrevbody::padded(formFor(true)));
    else
        delete m_fixedForm.data();
    const QStringList headers{t(QStringLiteral("fixed_cost_label")),
                              t(QStringLiteral("fixed_cost_amount")), QStringLiteral("Status"),
                              t(QStringLiteral("internal_memo")), QString()};
    QList<QList<QWidget *>> rows;
    for (const SalesRevenueFixedCost &cost : m_page->fixedCosts)
        rows.append({salesrevbody::cellLabel(cost.label),
                     salesrevbody::cellLabel(salesrev::yen(cost.amount)),
                     salesrevbody::cellLabel(cost.status),
                     salesrevbody::cellLabel(cost.internalNote), actionCell(cost.record, true)});
    auto *table = new ParityTable(headers, rows, t(QStringLiteral("fixed_cost_none")), 1000, true);
    table->setObjectName(QStringLiteral("sales-fixed-table"));
    parts.append(table);
    // The parts are stacked without spacing: the hint and the form bring their own padding, while
    // the table runs to the panel's edges.
    auto *panel = new ParityPanel(t(QStringLiteral("fixed_cost")) + periodSuffix(),
                                  salesrevbody::column(parts, 0));
    panel->setObjectName(QStringLiteral("sales-fixed-costs"));
    return panel;
}

QWidget *SalesRevenueScreen::monthBlock()
{
    const QStringList headers{t(QStringLiteral("date")),
                              QStringLiteral("Staff"),
                              t(QStringLiteral("service")),
                              t(QStringLiteral("store")),
                              t(QStringLiteral("qty_hours")),
                              t(QStringLiteral("unit_price")),
                              t(QStringLiteral("revenue")) + QStringLiteral(" total"),
                              t(QStringLiteral("payment")),
                              t(QStringLiteral("gross"))};
    QList<QList<QWidget *>> rows;
    for (const SalesRevenueRow &row : m_page->rows) {
        // The marks add up, so a row that is both reads as the service, then individual, then
        // forecast, separated by middle dots.
        QString service = row.serviceType;
        if (row.individual)
            service += QStringLiteral(" · ") + t(QStringLiteral("individual"));
        if (row.forecast)
            service += QStringLiteral(" · ") + t(QStringLiteral("forecast"));
        // A profit of exactly 0 counts as a gain and is green; -1 is already red. The number
        // decides the colour, while the cell shows the ready-made label.
        const bool gain = row.grossProfit >= 0;
        rows.append({salesrevbody::cellLabel(row.workDate),
                     salesrevbody::cellLabel(row.workerName + QLatin1Char('\n') + row.workerCode),
                     salesrevbody::cellLabel(service), salesrevbody::cellLabel(row.storeName),
                     salesrevbody::cellLabel(row.qtyLabel), salesrevbody::cellLabel(row.priceLabel),
                     salesrevbody::cellLabel(row.salesAmountLabel, true),
                     salesrevbody::cellLabel(row.paymentAmountLabel),
                     salesrevbody::cellLabel(row.grossProfitLabel, true,
                                             gain ? salesrev::kGain : salesrev::kLoss)});
    }
    auto *table = new ParityTable(headers, rows, t(QStringLiteral("no_month_data")), 1400, true);
    table->setObjectName(QStringLiteral("sales-month-table"));
    auto *panel = new ParityPanel(t(QStringLiteral("rev_pay_profit")) + periodSuffix(), table);
    panel->setObjectName(QStringLiteral("sales-month-panel"));
    return panel;
}

// Each change is a table of its own with a single row, so that the details of an opened entry can
// stand directly beneath it, before the next entry.
QWidget *SalesRevenueScreen::historyEntry(const SalesRevenueChange &entry, qint64 firstId)
{
    const qint64 id = entry.id;
    const kjson::Object &oldValues = entry.oldValues;
    const kjson::Object &newValues = entry.newValues;
    // The open entries are remembered by id on the screen, not in these widgets, which is why they
    // stay open when the body is rebuilt.
    const bool expanded = m_expanded.contains(id);

    // An id below 1 means the change concerned the default for all staff, so no code or name is
    // shown.
    const QString target = entry.workerId < 1
                               ? t(QStringLiteral("default"))
                               : entry.workerCode + QLatin1Char(' ') + entry.workerName;
    QString author = entry.changedByName;
    // Falls back to the raw changedBy value when the entry carries no name.
    if (author.isEmpty())
        author = entry.changedBy;
    // A short form of the new values as stored: mode "a", price 1500 and 8 hours read "a / ¥1500 /
    // 8h". The mode is not translated here, unlike in the details below.
    const QString brief = kjson::str(newValues, "calc_mode") + QStringLiteral(" / ¥") +
                          kjson::str(newValues, "unit_price") + QStringLiteral(" / ") +
                          kjson::str(newValues, "standard_hours") + QStringLiteral("h");
    QPointer<SalesRevenueScreen> self(this);
    QToolButton *toggle = salesrevbody::iconButton(
        QStringLiteral("history-toggle-") + QString::number(id),
        expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
        t(QStringLiteral("view_details")));
    connect(toggle, &QToolButton::clicked, this, [self, id] {
        if (self)
            self->toggleHistory(id);
    });
    const QStringList headers{t(QStringLiteral("datetime")),
                              t(QStringLiteral("service_type")),
                              t(QStringLiteral("target")),
                              t(QStringLiteral("period")),
                              t(QStringLiteral("changed_by")),
                              t(QStringLiteral("new_value")),
                              QString()};
    QList<QList<QWidget *>> rows{
        {salesrevbody::cellLabel(salesrev::changedAt(entry.changedAt)),
         salesrevbody::cellLabel(entry.serviceType), salesrevbody::cellLabel(target),
         salesrevbody::cellLabel(entry.effectiveFrom + QStringLiteral(" 〜 ") + entry.effectiveTo),
         salesrevbody::cellLabel(author), salesrevbody::cellLabel(brief), toggle}};
    QList<QWidget *> parts;
    // The last argument is true for the first entry alone, whereas the other tables of this screen
    // always pass true.
    parts.append(new ParityTable(headers, rows, QString(), 1100, id == firstId));

    if (expanded) {
        // An entry without old values has nothing to compare with, so its details have two columns
        // instead of three. The header and each row below test this same flag, which keeps their
        // cell counts equal.
        const bool withOld = !oldValues.empty();
        QStringList detailHeaders{t(QStringLiteral("hist_field"))};
        if (withOld)
            detailHeaders.append(t(QStringLiteral("old_value")));
        detailHeaders.append(t(QStringLiteral("new_value")));
        // Pairs of a key in the stored values and the key of its label, in the order of the rows.
        // The two often differ, as with standard_hours and std_hours, so a new field needs both.
        static const std::pair<const char *, const char *> kFields[] = {
            {"calc_mode", "calc_method"},       {"unit_price", "unit_price"},
            {"standard_hours", "std_hours"},    {"effective_from", "eff_from"},
            {"effective_to", "eff_to"},         {"status", "status"},
            {"internal_note", "internal_memo"},
        };
        const QHash<QString, QString> &calcOptions = m_page->calcOptionsMap;
        QList<QList<QWidget *>> detailRows;
        for (const auto &[field, label] : kFields) {
            const QString name = QString::fromLatin1(field);
            QList<QWidget *> cells{salesrevbody::cellLabel(t(QString::fromLatin1(label)))};
            const kjson::Value *oldValue = kjson::at(oldValues, field);
            const kjson::Value *newValue = kjson::at(newValues, field);
            if (withOld)
                cells.append(salesrevbody::cellLabel(
                    salesrev::histValue(name, oldValue, calcOptions), false, salesrev::kMuted));
            // Compares the stored values, not the texts shown. A price going from 1000 to 1200
            // makes the new value bold; without old values nothing is bold, as everything would
            // count as changed.
            const bool changed = withOld && kjson::str(oldValue) != kjson::str(newValue);
            cells.append(
                salesrevbody::cellLabel(salesrev::histValue(name, newValue, calcOptions), changed));
            detailRows.append(cells);
        }
        auto *details = new ParityTable(detailHeaders, detailRows, QString(), 850, true);
        details->setObjectName(QStringLiteral("history-details-") + QString::number(id));
        parts.append(details);
    }
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::NoFrame);
    divider->setFixedHeight(1);
    // A frame without a shape draws nothing, so the line is the widget's own background: one pixel
    // high and filled with the palette's Window colour set below.
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, salesrev::kTileBorder);
    divider->setPalette(palette);
    parts.append(divider);
    QWidget *block = salesrevbody::column(parts, 0);
    block->setObjectName(QStringLiteral("history-") + QString::number(id));
    return block;
}

QWidget *SalesRevenueScreen::historyBlock()
{
    const QList<SalesRevenueChange> &history = m_page->history;
    QWidget *content = nullptr;
    if (history.isEmpty()) {
        content = salesrevbody::padded(salesrevbody::muted(t(QStringLiteral("no_history"))));
    } else {
        // first() needs a list that is not empty, so it is read in this branch and not before the
        // check.
        const qint64 firstId = history.first().id;
        QList<QWidget *> entries;
        for (const SalesRevenueChange &entry : history)
            entries.append(historyEntry(entry, firstId));
        // No spacing is needed between entries, since each one ends in its own divider line.
        content = salesrevbody::column(entries, 0);
    }
    auto *panel = new ParityPanel(t(QStringLiteral("change_history")), content);
    panel->setObjectName(QStringLiteral("sales-history"));
    return panel;
}
