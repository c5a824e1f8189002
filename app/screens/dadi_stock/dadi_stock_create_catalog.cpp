// The create dialog's catalog suggestion: catalog types for the typed name, the sizes of a
// picked type, and the link a picked size makes.
#include "core/attempt.h"
#include "screens/dadi_stock/dadi_stock_create.h"
#include "ui/runtime/load_cycle.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_stock/dadi_stock_type.h"
#include "screens/dadi_stock/widgets/stock_existing_panel.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Both lookups go to this path; the "op" pair in the query tells a search for types from a search
// for sizes.
const QString kCatalogForms = QStringLiteral("/api/mobile/v1/stock_forms.php");

// Shared by the type chips and the size chips so that both look alike. The KCSS_ names are joined
// to the text as neighbouring literals, so each has to be a string literal macro; a variable would
// not compile here.
QString catalogChipStyle()
{
    return QStringLiteral("QPushButton{background:white;border:1px solid " KCSS_BORDER_STRONG
                          ";border-radius:14px;"
                          "padding:4px 12px;color:" KCSS_TEXT
                          ";}QPushButton:hover{background:" KCSS_SURFACE_SUBTLE ";}"
                          "QPushButton:disabled{color:" KCSS_TEXT_FAINT ";}");
}

/// Empties a chip holder (its chips may be the ones that asked for this).
void catalogClear(QWidget *holder)
{
    // Only direct children are taken: the texts inside a chip go with the chip, and the layout
    // holds no entry for them. The list is a copy, so removing chips while looping does not
    // disturb it.
    for (QWidget *chip : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Hiding and removing happen at once because the deletion waits for the event loop; until
        // then the old chips would stand among the new ones.
        chip->hide();
        holder->layout()->removeWidget(chip);
        // The pick methods receive their choice by reference from the handler of the clicked chip.
        // An immediate delete would destroy that handler, and the choice with it, while it is
        // still running.
        chip->deleteLater();
    }
}

} // namespace

// Builds the widgets once, with no texts. refreshCatalog later fills in the captions that come
// with a reply and decides which of the three parts (note, types, sizes) is visible.
void DadiStockCreateDialog::buildCatalog(QVBoxLayout *column)
{
    m_catalogBlock = new QWidget(m_form);
    m_catalogBlock->setObjectName(QStringLiteral("dadi-stock-catalog"));
    auto *block = new QVBoxLayout(m_catalogBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(KTheme::kSpaceS);
    m_catalogNote = dadiDeviceLabel(QString(), dadi_stock_type::kBuildCatalogCatalogNoteDemiBoldPx,
                                    QFont::DemiBold, KRole::kSuccessDeep, m_catalogBlock);
    m_catalogNote->setObjectName(QStringLiteral("dadi-stock-catalog-applied"));
    m_catalogNote->setStyleSheet(
        QStringLiteral("background:" KCSS_SUCCESS_SOFT ";border-radius:8px;padding:8px 12px;"));
    block->addWidget(m_catalogNote);

    m_catalogTypesBox = new QWidget(m_catalogBlock);
    m_catalogTypesBox->setObjectName(QStringLiteral("dadi-stock-catalog-types"));
    // The layout gets the box as its parent and is not kept in a member, which is why later code
    // reaches it through layout().
    new KFlowLayout(m_catalogTypesBox, 6, 6);
    m_catalogTypesBox->layout()->setContentsMargins(0, 0, 0, 0);
    block->addWidget(m_catalogTypesBox);

    m_catalogSizesBox = new QWidget(m_catalogBlock);
    m_catalogSizesBox->setObjectName(QStringLiteral("dadi-stock-catalog-sizes"));
    m_catalogSizesBox->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one box. A bare rule would also reach the labels and the filter
    // inside it and give each of them a border.
    m_catalogSizesBox->setStyleSheet(
        QStringLiteral("#dadi-stock-catalog-sizes{border:1px solid " KCSS_BORDER_STRONG
                       ";border-radius:10px;background:" KCSS_SURFACE_SUBTLE ";}"));
    auto *sizes = new QVBoxLayout(m_catalogSizesBox);
    sizes->setContentsMargins(12, 10, 12, 10);
    sizes->setSpacing(KTheme::kSpaceS);
    m_catalogSizesHeading =
        dadiDeviceLabel(QString(), dadi_stock_type::kBuildCatalogCatalogSizesHeadingBoldPx,
                        QFont::Bold, KRole::kText, m_catalogSizesBox);
    sizes->addWidget(m_catalogSizesHeading);
    m_sizeFilter = new QLineEdit(m_catalogSizesBox);
    m_sizeFilter->setObjectName(QStringLiteral("dadi-stock-catalog-size-filter"));
    m_sizeFilter->setMinimumHeight(40);
    m_sizeFilter->setStyleSheet(
        QStringLiteral("QLineEdit{background:white;border:1px solid " KCSS_TEXT_FAINT
                       ";border-radius:4px;padding:4px 10px;}"));
    // textEdited reports typing only, so the clear() in pickCatalogType does not start a lookup
    // through this connection. Each key restarts the wait of 250 ms.
    connect(m_sizeFilter, &QLineEdit::textEdited, this, [this] { scheduleCatalog(250, true); });
    sizes->addWidget(m_sizeFilter);
    m_catalogSizeChips = new QWidget(m_catalogSizesBox);
    new KFlowLayout(m_catalogSizeChips, 6, 6);
    m_catalogSizeChips->layout()->setContentsMargins(0, 0, 0, 0);
    sizes->addWidget(m_catalogSizeChips);
    m_catalogMore = dadiDeviceLabel(QString(), dadi_stock_type::kBuildCatalogCatalogMoreNormalPx,
                                    QFont::Normal, KRole::kTextMuted, m_catalogSizesBox);
    m_catalogMore->setObjectName(QStringLiteral("dadi-stock-catalog-more"));
    sizes->addWidget(m_catalogMore);
    m_catalogSkip = new QPushButton(m_catalogSizesBox);
    m_catalogSkip->setObjectName(QStringLiteral("dadi-stock-catalog-skip"));
    m_catalogSkip->setFlat(true);
    m_catalogSkip->setMinimumHeight(40);
    m_catalogSkip->setStyleSheet(QStringLiteral("QPushButton{color:" KCSS_ACCENT_STRONG
                                                ";font-weight:600;border:none;text-align:left;}"));
    connect(m_catalogSkip, &QPushButton::clicked, this, [this] { skipCatalogSize(); });
    sizes->addWidget(m_catalogSkip, 0, Qt::AlignLeft);
    block->addWidget(m_catalogSizesBox);
    column->addWidget(m_catalogBlock);
}

// Watches the focus of the name's edit, since types are offered only while it has the focus. The
// event is never consumed here: the result is that of the base class.
bool DadiStockCreateDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (m_name && watched == m_name->edit() &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Coming back to the name asks for types only when nothing is chosen yet. With a type
        // picked or a note showing, a new types lookup would have nothing to offer.
        if (event->type() == QEvent::FocusIn && !m_catalogType && m_catalogApplied.isEmpty() &&
            m_meta)
            scheduleCatalog(50);
        // After the focus has moved, so the chips follow where it is.
        QTimer::singleShot(0, this, [self = QPointer<DadiStockCreateDialog>(this)] {
            if (self)
                self->refreshCatalog();
        });
    }
    return DadiStockFlowFrame::eventFilter(watched, event);
}

void DadiStockCreateDialog::onNameChanged()
{
    // The dialog sets m_filling while it writes the fields itself. Without this test a name filled
    // in by a pick would count as the worker's own edit, drop the choice and start a types lookup.
    if (m_filling || !m_meta)
        return;
    // An edited name no longer describes the picked entry, so link, note, type and model are
    // dropped together; a link left behind would tie the new name to the old entry. The block is
    // redrawn now instead of after the delay, so the stale note or size list disappears at the
    // first key.
    if (m_linkedCatalogId != 0 || !m_catalogApplied.isEmpty() || m_catalogType) {
        m_linkedCatalogId = 0;
        m_catalogApplied.clear();
        m_catalogType.reset();
        m_model.clear();
        refreshCatalog();
    }
    scheduleCatalog();
}

// One timer serves both lookups, and m_catalogForSizes remembers which of them the latest call
// wanted, so a later call replaces a waiting one of either kind. Starting an active timer restarts
// it: keys at 0, 100 and 200 ms with a delay of 250 lead to one timeout at 450 ms.
void DadiStockCreateDialog::scheduleCatalog(int delayMs, bool sizes)
{
    if (closed())
        return;
    m_catalogForSizes = sizes;
    // A negative delay becomes 0, because a QTimer takes no negative interval.
    m_catalogTimer->start(std::max(0, delayMs));
}

// Runs either lookup. An empty result tells the caller to leave everything as it is: the dialog is
// gone or closed, the ticket no longer holds, the request failed, or the page is not ok.
QCoro::Task<std::optional<DadiStockCatalogSuggestions>>
DadiStockCreateDialog::lookUpCatalog(DadiPairs query)
{
    // Taken before the co_await, since the dialog can be deleted while the request is under way.
    // After it the coroutine touches no member except through self.
    QPointer<DadiStockCreateDialog> self(this);
    const KLoadTicket ticket = m_cycle->side(QStringLiteral("catalog"));
    QCoro::Task<kjson::Object> getting = DadiApi::instance().getJson(kCatalogForms, query);
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(getting));
    // The order matters: self is tested first so that closed() is not called on a deleted dialog,
    // and the answer is read only once it is known to be there.
    if (!self || self->closed() || !ticket || !answer)
        co_return std::nullopt;
    DadiStockCatalogSuggestions page = DadiStockCatalogSuggestions::fromJson(*answer);
    if (!page.ok)
        co_return std::nullopt;
    co_return page;
}

QCoro::Task<void> DadiStockCreateDialog::fetchCatalogTypes()
{
    QCoro::Task<std::optional<DadiStockCatalogSuggestions>> looking =
        lookUpCatalog({{QStringLiteral("op"), QStringLiteral("catalog_types")},
                       {QStringLiteral("q"), m_name->text().trimmed()},
                       {QStringLiteral("limit"), QStringLiteral("8")}});
    std::optional<DadiStockCatalogSuggestions> page = co_await std::move(looking);
    // This test also stands for "the dialog still exists", because lookUpCatalog returns nothing
    // when it is gone. Members may be used only below it.
    if (!page)
        co_return;
    m_catalogUi = page->ui.value_or(QHash<QString, QString>());
    m_catalogTypes = std::move(page->types);
    refreshCatalog();
    // Scrolls to the chips only while the worker is still in the name and there is something to
    // show; otherwise the form would move under someone typing in another field.
    if (m_name->edit()->hasFocus() && !m_catalogTypes.isEmpty())
        reveal(m_catalogBlock, 0.15, 180);
}

QCoro::Task<void> DadiStockCreateDialog::fetchCatalogSizes()
{
    // The type can be dropped between scheduling and timeout, for instance when the name is
    // edited. The query below dereferences it.
    if (!m_catalogType)
        co_return;
    QCoro::Task<std::optional<DadiStockCatalogSuggestions>> looking =
        lookUpCatalog({{QStringLiteral("op"), QStringLiteral("catalog_sizes")},
                       {QStringLiteral("type"), m_catalogType->specName},
                       {QStringLiteral("q"), m_sizeFilter->text().trimmed()},
                       {QStringLiteral("limit"), QStringLiteral("40")}});
    std::optional<DadiStockCatalogSuggestions> page = co_await std::move(looking);
    if (!page)
        co_return;
    // A sizes page without captions keeps those already loaded. pickCatalogSize and
    // skipCatalogSize still need the "applied" caption from them.
    if (page->ui)
        m_catalogUi = *page->ui;
    m_catalogSizes = std::move(page->rows);
    // Without a total the count of received rows stands in for it, so the "more" line stays
    // hidden.
    m_catalogTotal = page->total ? int(*page->total) : int(m_catalogSizes.size());
    refreshCatalog();
    reveal(m_catalogBlock, 0.15, 180);
}

// Redraws the block from the members alone, so it can follow any change of them. An applied note
// rules out both lists, and a picked type rules out the type chips, so at most one of the three
// parts shows.
void DadiStockCreateDialog::refreshCatalog()
{
    if (!m_catalogBlock)
        return;
    const auto ui = [this](const char *key) { return m_catalogUi.value(QString::fromLatin1(key)); };
    const bool applied = !m_catalogApplied.isEmpty();
    const bool focused = m_name->edit()->hasFocus();
    m_catalogNote->setText(m_catalogApplied);
    m_catalogNote->setVisible(applied);
    const bool offerTypes = !applied && !m_catalogType && focused && !m_catalogTypes.isEmpty();
    m_catalogTypesBox->setVisible(offerTypes);
    // Chips are rebuilt only when they are about to be seen; a hidden box keeps its old ones until
    // then.
    if (offerTypes) {
        // The heading is a direct child of the box like the chips and is removed with them, so it
        // is added again on each pass.
        catalogClear(m_catalogTypesBox);
        m_catalogTypesBox->layout()->addWidget(
            dadiDeviceLabel(ui("types"), dadi_stock_type::kRefreshCatalogBoldPx, QFont::Bold,
                            KRole::kTextBody, m_catalogTypesBox));
        for (const DadiStockCatalogChoice &type : std::as_const(m_catalogTypes)) {
            const QString name = type.specName;
            auto *chip = new QPushButton(m_catalogTypesBox);
            chip->setObjectName(QStringLiteral("dadi-stock-catalog-type-") + name);
            // The symbol in orange before the name, as plain texts in one row.
            auto *row = new QHBoxLayout(chip);
            row->setContentsMargins(10, 2, 10, 2);
            row->setSpacing(6);
            QLabel *symbol =
                dadiDeviceLabel(type.symbol, dadi_stock_type::kRefreshCatalogSymbolBlackPx,
                                QFont::Black, DadiTokens::kReport.fg, chip);
            symbol->setWordWrap(false);
            // The texts let the mouse through to the button beneath, so that the whole chip takes
            // the click and the hover.
            symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(symbol);
            QLabel *label = dadiDeviceLabel(name, dadi_stock_type::kRefreshCatalogLabelDemiBoldPx,
                                            QFont::DemiBold, KRole::kText, chip);
            label->setWordWrap(false);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(label);
            chip->setMinimumHeight(32);
            // The button's own size hint counts its text, which is empty here, and not the row
            // laid out in it. Without this width the symbol and name could be cut off.
            chip->setMinimumWidth(row->sizeHint().width());
            chip->setStyleSheet(catalogChipStyle());
            chip->setEnabled(!m_busy);
            // The choice is captured by value, since m_catalogTypes may hold a new reply by the
            // time of the click.
            connect(chip, &QPushButton::clicked, this, [this, type] { pickCatalogType(type); });
            m_catalogTypesBox->layout()->addWidget(chip);
        }
    }
    const bool offerSizes = !applied && m_catalogType.has_value();
    m_catalogSizesBox->setVisible(offerSizes);
    if (offerSizes) {
        m_catalogSizesHeading->setText(ui("sizes") + QStringLiteral(" · ") +
                                       m_catalogType->specName);
        m_sizeFilter->setPlaceholderText(ui("size_filter"));
        catalogClear(m_catalogSizeChips);
        for (const DadiStockCatalogChoice &row : std::as_const(m_catalogSizes)) {
            auto *chip = new QPushButton(kPlainButtonText(row.label), m_catalogSizeChips);
            chip->setObjectName(QStringLiteral("dadi-stock-catalog-size-") + row.idText);
            chip->setMinimumHeight(32);
            chip->setStyleSheet(catalogChipStyle());
            chip->setEnabled(!m_busy);
            connect(chip, &QPushButton::clicked, this, [this, row] { pickCatalogSize(row); });
            m_catalogSizeChips->layout()->addWidget(chip);
        }
        // The query asks for at most 40 rows. With 40 rows of a total of 112 the line shows both
        // numbers; with 12 of 12 it is hidden.
        const bool more = m_catalogSizes.size() < m_catalogTotal;
        m_catalogMore->setVisible(more);
        if (more)
            m_catalogMore->setText(
                stockExistingFmt(ui("more"), {QString::number(m_catalogSizes.size()),
                                              QString::number(m_catalogTotal)}));
        m_catalogSkip->setText(ui("skip"));
    }
    // The block itself hides when no part is showing, so that it leaves no gap in the form.
    m_catalogBlock->setVisible(applied || offerTypes || offerSizes);
}

// Takes over the stock type and unit a catalog entry implies, but only values the form itself
// offers. Anything else leaves the present choice as it is.
void DadiStockCreateDialog::applyShape(const DadiStockCatalogChoice &shape)
{
    QString type = shape.stockType;
    // An entry that names no stock type counts as raw material.
    if (type.isEmpty())
        type = QStringLiteral("raw_material");
    // A raw type the worker already has is kept, even if the entry names another one; only an
    // unset or non-raw type is replaced.
    if (!(m_stockType && rawType(*m_stockType))) {
        for (const DadiStockChoice &offered : types()) {
            if (offered.value == type) {
                m_stockType = type;
                // A subcategory was chosen under the earlier type, so it does not carry over.
                m_subcategory.reset();
                break;
            }
        }
    }
    const QString unit = shape.unitType;
    for (const DadiStockChoice &offered : unitTypes()) {
        if (offered.value == unit) {
            m_unitType = unit;
            break;
        }
    }
}

void DadiStockCreateDialog::pickCatalogType(const DadiStockCatalogChoice &type)
{
    if (m_busy)
        return;
    // setText emits its signals at once, inside the call, so the flag needs to cover just these
    // writes.
    m_filling = true;
    const QString name = type.specName;
    m_name->edit()->setText(name);
    m_name->edit()->setCursorPosition(int(name.size()));
    for (DadiStockField *field : std::as_const(m_dims))
        field->setText(QString());
    m_filling = false;
    // Must come before the fetch below, which sends the filter's text: a filter left from another
    // type would narrow the new type's sizes.
    m_sizeFilter->clear();
    m_shapeApplied = true;
    applyShape(type);
    m_catalogType = type;
    m_linkedCatalogId = 0;
    m_catalogApplied.clear();
    m_model.clear();
    // Emptied before refresh(), or the previous type's sizes would stand under the new heading
    // until the reply arrives.
    m_catalogSizes.clear();
    // A types lookup may still be waiting from the typing. The sizes are fetched directly below,
    // so the timer has nothing left to do.
    m_catalogTimer->stop();
    refresh();
    kDetach(fetchCatalogSizes(), QStringLiteral("looking up catalog sizes"));
}

void DadiStockCreateDialog::pickCatalogSize(const DadiStockCatalogChoice &row)
{
    if (m_busy)
        return;
    m_filling = true;
    const QString &name = row.specName;
    // An entry without a name leaves the typed one in place instead of emptying it.
    if (!name.isEmpty())
        m_name->setText(name);
    // measures and m_dims share one order: thickness, width, height, length. Both must hold four
    // entries.
    for (int i = 0; i < 4; ++i)
        m_dims[i]->setText(dadiStockFieldNumber(row.measures[i].number, row.measures[i].text));
    m_filling = false;
    if (QWidget *focused = window() ? window()->focusWidget() : nullptr)
        focused->clearFocus();
    m_shapeApplied = true;
    applyShape(row);
    // Link, model and note describe the same entry and change together; onNameChanged drops all of
    // them at the next edit.
    m_linkedCatalogId = row.id;
    m_model = row.material;
    m_catalogApplied =
        m_catalogUi.value(QStringLiteral("applied")) + QStringLiteral(" · ") + row.label;
    // Letting go of the type closes the size list, and the note takes its place.
    m_catalogType.reset();
    refresh();
    // The name and dimensions changed in one go, so the check for existing items need not wait for
    // a pause in typing.
    scheduleExisting(0);
}

// Keeps the name and shape that came with the type but picks no size; pickCatalogType has already
// set the link to 0.
void DadiStockCreateDialog::skipCatalogSize()
{
    m_catalogType.reset();
    // The note carries the caption alone, with no size behind it. A non-empty note also keeps the
    // type chips from coming back.
    m_catalogApplied = m_catalogUi.value(QStringLiteral("applied"));
    refreshCatalog();
}
