// The create dialog's steel-shape section: for raw material the worker picks a family and size
// in the steel-shape picker; the section then asks for the grade, a standard length (or a plate
// format, or dimensions typed by hand) and the quantity, writes the name, unit and dimensions
// and links the catalog variant that matches.
#include "screens/dadi_stock/dadi_stock_create.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "screens/dadi_stock/dadi_stock_flow.h"
#include "screens/dadi_stock/dadi_stock_qr.h"
#include "screens/dadi_stock/dadi_stock_type.h"
#include "screens/dadi_stock/widgets/stock_existing_panel.h"
#include "screens/dadi_stock/widgets/stock_jis_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/sections.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The limit itself is still accepted: 100000000 passes the field's check and 100000001 does not.
constexpr double kJisMostQuantity = 1e8;
constexpr QColor kJisRed = KRole::kDangerStrong;
constexpr QColor kJisInk = KRole::kText;
constexpr QColor kJisGrey = KRole::kTextMuted;

/// A section heading: bold, 16 above and 8 below.
QWidget *jisHeading(const QString &text)
{
    // Made without a parent; the layout it is added to gives it one.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 16, 0, 8);
    column->addWidget(
        jisPlainLabel(text, kJisInk, dadi_stock_type::kJisHeadingBoldPx, QFont::Bold));
    return box;
}

/// Drops a view of the section that is being replaced: it goes with the event loop (a chip of
/// it may be running its click), nameless so that nothing finds it meanwhile.
void jisDiscard(QWidget *view)
{
    // Hidden at once, because the replacement goes into the same place before the event loop gets
    // round to the deletion.
    view->hide();
    view->setObjectName(QString());
    for (QObject *child : view->findChildren<QObject *>())
        child->setObjectName(QString());
    view->deleteLater();
}

} // namespace

QString jisByTypeLabel(const QString &lang)
{
    // The code for Japanese is compared as "jp", not "ja". A language other than the two tested
    // here gets the English text.
    if (lang == QLatin1String("jp"))
        return QStringLiteral("種類から選ぶ（JIS）");
    if (lang == QLatin1String("pt"))
        return QStringLiteral("Escolher por tipo (JIS)");
    return QStringLiteral("Pick by type (JIS)");
}

// The flag belongs to the sizes page of the last pick and is not reset by jisClear, so it means
// something only while m_jisSize is set.
bool DadiStockCreateDialog::jisPlate() const
{
    return m_jisData.plate;
}

QList<JisVariant> DadiStockCreateDialog::jisVariants() const
{
    // No size gives an empty list, so callers can loop over it without a test of their own.
    return m_jisSize ? m_jisSize->variants : QList<JisVariant>();
}

// Tells whether the choice is finished: a size, and then a standard length, a plate format or
// typed dimensions. A bar with 6000 picked is complete; a plate under "other" with a width but no
// length is not. Typed fields are tested for being filled, not for holding a valid number.
bool DadiStockCreateDialog::jisComplete() const
{
    if (!m_jisSize)
        return false;
    const bool lengthTyped = !m_dims[3]->text().trimmed().isEmpty();
    if (jisPlate())
        return !m_jisFormat.isEmpty() ||
               (m_jisCustom && lengthTyped && !m_dims[1]->text().trimmed().isEmpty());
    return m_jisLength.has_value() || (m_jisCustom && lengthTyped);
}

void DadiStockCreateDialog::buildJis(QVBoxLayout *column)
{
    m_jisBlock = new QWidget(m_form);
    m_jisBlock->setObjectName(QStringLiteral("dadi-stock-jis-section"));
    auto *inner = new QVBoxLayout(m_jisBlock);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    column->addWidget(m_jisBlock);
    // Made once and kept for the life of the section: rebuildJisChosen puts it into each new view,
    // and it is taken out before the old one goes. The check returns nothing for a good value and
    // a message otherwise, so 0.5 passes while 0, negative and infinite values are refused.
    m_jisQty = new DadiStockField(QString(), [this](const QString &text) -> std::optional<QString> {
        const std::optional<double> value = dadiStockDecimal(text);
        if (value && std::isfinite(*value) && *value > 0 && *value <= kJisMostQuantity)
            return std::nullopt;
        return invalidQuantity();
    });
    m_jisQty->setObjectName(QStringLiteral("dadi-stock-jis-qty"));
    m_jisQty->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_jisQty->edit()->setAlignment(Qt::AlignCenter);
    QFont big = m_jisQty->edit()->font();
    big.setPointSizeF(dadi_stock_type::kBuildJisPt * 0.75);
    big.setWeight(QFont::Black);
    m_jisQty->edit()->setFont(big);
    m_jisQty->setFixedWidth(110);
    // The row's heading names the quantity; the field's own caption would push it below the
    // buttons.
    m_jisQty->caption()->hide();
    m_jisQty->edit()->setMinimumHeight(56);
    m_jisQty->setText(m_qty->text());
    // One quantity: the section's field and the ordinary one follow each other.
    connect(m_jisQty->edit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { m_qty->setText(text); });
    // textChanged, unlike textEdited above, also reports changes made in code, so this field
    // follows those as well. The other direction listens to typing only, which keeps the two from
    // calling each other in a circle.
    connect(m_qty->edit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        // While the worker types here, the same text comes back from the ordinary field. Setting
        // it again would throw the cursor to the end in the middle of an edit.
        if (m_jisQty->text() != text)
            m_jisQty->setText(text);
    });
}

// Brings the widgets in line with the state: the picker while no size is chosen, the chosen view
// after that, the ordinary form when the section is not active. It creates only what is missing,
// so an existing chosen view is not updated here; that takes rebuildJisChosen.
void DadiStockCreateDialog::refreshJis()
{
    if (!m_jisBlock)
        return;
    const bool active = jisActive();
    m_jisBlock->setVisible(active);
    m_ordinary->setVisible(!active);
    m_photoBlock->setVisible(!(active && !m_jisSize));
    // Shown outside the section only, for a raw type once m_shapeApplied is set, as jisHandEntry
    // and the catalog picks do.
    m_jisByType->setVisible(!active && m_stockType && rawType(*m_stockType) && m_shapeApplied);
    m_typesBack->setVisible(active);
    m_typesBlock->setVisible(!active);
    m_jisBlock->setEnabled(!m_busy);
    // The cast holds because buildJis gives the block a QVBoxLayout.
    auto *inner = static_cast<QVBoxLayout *>(m_jisBlock->layout());
    const bool wantPicker = active && !m_jisSize;
    // A picker is built for one stock type. The type is part of the key, so changing it discards
    // the picker and a new one is made below.
    const QString key = QStringLiteral("jis-picker-") + m_stockType.value_or(QString());
    if (m_jisPicker && (!wantPicker || key != m_jisPickerKey)) {
        // jisDiscard puts off the deletion, so this may run inside one of the picker's own
        // callbacks.
        jisDiscard(m_jisPicker);
        m_jisPicker = nullptr;
    }
    if (wantPicker && !m_jisPicker) {
        StockJisPicker::Options options;
        options.stockType = m_stockType.value_or(QString());
        // jisClear remembers the family that was left, and the new picker starts from it.
        options.initialSpecName = m_jisSpecName;
        // The callbacks are kept by the picker, so they hold a guarded pointer and test it before
        // each use.
        QPointer<DadiStockCreateDialog> self(this);
        options.onPick = [self](const JisFamily &family, const JisSize &size,
                                const JisSizesPage &data) {
            if (self && !self->m_busy)
                self->pickJis(family, size, data);
        };
        options.onCustom = [self](const JisFamily &family) {
            if (self)
                self->jisHandEntry(family);
        };
        m_jisPicker = new StockJisPicker(std::move(options), m_jisBlock);
        m_jisPicker->setObjectName(QStringLiteral("dadi-stock-jis-picker"));
        m_jisPickerKey = key;
        inner->insertWidget(0, m_jisPicker);
        m_jisPicker->show();
    }
    const bool chosen = active && m_jisSize.has_value();
    // Built here only if there is none yet.
    if (chosen && !m_jisChosen)
        rebuildJisChosen();
    if (!chosen && m_jisChosen) {
        // The quantity field sits inside the view about to go; without a new parent it would be
        // deleted with it, and m_jisQty would point at nothing.
        m_jisQty->setParent(m_jisBlock);
        jisDiscard(m_jisChosen);
        m_jisChosen = nullptr;
        // The heading was part of the discarded view, so its pointer is cleared along with it.
        m_jisHeading = nullptr;
    }
    // The existing-items panel sits under the section's quantity, else in the ordinary form.
    if (chosen && m_existingPanel->parentWidget() != m_jisBlock) {
        // There is a single panel, and it moves between the two places. The parent test keeps a
        // plain refresh from inserting it again.
        inner->addWidget(m_existingPanel);
    } else if (!chosen && m_existingPanel->parentWidget() != m_ordinary) {
        // m_existingIndex is its place in the ordinary column, so it returns to the same spot
        // among the other fields.
        m_ordinaryColumn->insertWidget(m_existingIndex, m_existingPanel);
    }
}

// Replaces the whole view with one built from the members; there is no partial update. The state
// therefore has to be complete before the call, including m_linkedCatalogId, which selects the
// mass shown.
void DadiStockCreateDialog::rebuildJisChosen()
{
    if (!m_jisSize || !m_jisBlock)
        return;
    auto *inner = static_cast<QVBoxLayout *>(m_jisBlock->layout());
    if (m_jisChosen) {
        m_jisQty->setParent(m_jisBlock);
        jisDiscard(m_jisChosen);
    }
    m_jisChosen = new QWidget(m_jisBlock);
    // A picker, when there is one, holds index 0, and the view goes below it.
    inner->insertWidget(m_jisPicker ? 1 : 0, m_jisChosen);
    auto *column = new QVBoxLayout(m_jisChosen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const JisFamily family = m_jisFamily.value_or(JisFamily());
    // size and texts refer to members and are used only while this method runs. The click handlers
    // capture their own copies, since a later pick replaces those members.
    const JisSize &size = *m_jisSize;
    const JisTexts &texts = m_jisData.ui;
    const auto caption = [&texts](const char *key) { return texts.text(QString::fromLatin1(key)); };
    const QList<JisVariant> variants = jisVariants();
    // Variants of the chosen grade. The list can be empty; then no mass is shown and the plate
    // formats come from all variants.
    QList<JisVariant> ofMaterial;
    for (const JisVariant &variant : variants) {
        if (variant.material == m_jisMaterial)
            ofMaterial.append(variant);
    }

    // The chosen size.
    QFrame *card = kFramedBox(QStringLiteral("dadi-stock-jis-chosen"), KRole::kSuccessSoft,
                              DadiTokens::kFitLine, 14);
    auto *cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(14, 12, 14, 12);
    cardRow->setSpacing(KTheme::kSpaceM);
    cardRow->addWidget(new JisShapeIcon(family.shape, 56), 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    QStringList titles{family.label};
    const QString jp = family.labelJp;
    if (jp != titles.first())
        titles.append(jp);
    // Drops blank labels so that the join leaves no stray gap: a blank label with the Japanese one
    // "X" gives just "X". Equal labels were already reduced to one above.
    titles.removeAll(QString());
    lines->addWidget(jisPlainLabel(titles.join(QStringLiteral("  ")), KRole::kSuccessDeep,
                                   dadi_stock_type::kRebuildJisChosenBoldPx, QFont::Bold));
    QLabel *sizeLabel = jisPlainLabel(
        size.label, kJisInk, dadi_stock_type::kRebuildJisChosenSizeLabelBlackPx, QFont::Black);
    sizeLabel->setObjectName(QStringLiteral("dadi-stock-jis-size-label"));
    lines->addWidget(sizeLabel);
    JisVariant massVariant;
    for (const JisVariant &variant : ofMaterial) {
        if (variant.id == m_linkedCatalogId) {
            massVariant = variant;
            break;
        }
    }
    // The linked variant supplies the mass if it is of this grade; otherwise the grade's first
    // variant does.
    if (massVariant.blank && !ofMaterial.isEmpty())
        massVariant = ofMaterial.first();
    QStringList summary;
    if (!massVariant.blank)
        summary.append(jisMassLabel(texts, massVariant.mass, m_jisMaterial));
    if (const QString stock = jisStockLabel(texts, size.stock); !stock.isEmpty())
        summary.append(caption("in_stock") + QStringLiteral(": ") + stock);
    // A blank part would leave a separator with nothing beside it.
    summary.removeAll(QString());
    QLabel *summaryLine =
        jisPlainLabel(summary.join(QStringLiteral("  ·  ")), kJisInk,
                      dadi_stock_type::kRebuildJisChosenSummaryLineNormalPx, QFont::Normal);
    summaryLine->setObjectName(QStringLiteral("dadi-stock-jis-summary"));
    lines->addWidget(summaryLine);
    lines->addWidget(jisPlainLabel(family.specName, kJisGrey,
                                   dadi_stock_type::kRebuildJisChosenNormalPx, QFont::Normal));
    cardRow->addLayout(lines, 1);
    auto *change =
        new QPushButton(dadiStockIcon(QStringLiteral("fa-right-left"), kJisInk), caption("change"));
    change->setObjectName(QStringLiteral("dadi-stock-jis-change"));
    change->setStyleSheet(
        QStringLiteral("QPushButton{background:white;color:" KCSS_TEXT
                       ";border:1px solid " KCSS_TEXT_FAINT ";"
                       "border-radius:8px;padding:6px 12px;min-height:0;font-size:%1px;}"
                       "QPushButton:hover{background:" KCSS_SURFACE_MUTED ";}"
                       "QPushButton:disabled{color:" KCSS_TEXT_FAINT ";}")
            .arg(dadi_stock_type::kCreateJisChangeCssPx));
    connect(change, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            jisClear();
    });
    cardRow->addWidget(change, 0, Qt::AlignTop);
    column->addWidget(card);

    const auto chip = [this](const QString &text, bool selected, std::function<void()> tap,
                             const QString &key, const QString &icon = QString()) {
        auto *button = new QPushButton(text);
        button->setObjectName(key);
        button->setCheckable(true);
        button->setChecked(selected);
        if (!icon.isEmpty())
            button->setIcon(dadiStockIcon(icon, selected ? QColor(Qt::white) : kJisGrey, 18));
        button->setMinimumHeight(44);
        button->setStyleSheet(
            QStringLiteral("QPushButton{font-size:%1pt;font-weight:700;border-radius:10px;padding:"
                           "6px 14px;background:white;"
                           "color:" KCSS_TEXT ";border:1px solid " KCSS_BORDER_STRONG
                           ";}QPushButton:checked{background:" KCSS_ACCENT_STRONG ";color:white;"
                           "border-color:" KCSS_ACCENT_STRONG ";}")
                .arg(dadi_stock_type::kCreateJisChoiceButtonCssPt));
        connect(button, &QPushButton::clicked, this,
                [this, button, selected, tap = std::move(tap)] {
                    // A click has already toggled the checkable button, so its mark is put back
                    // first. A refused tap then leaves the display true to the state, and an
                    // accepted one draws new chips through the rebuild.
                    button->setChecked(selected);
                    if (!m_busy)
                        tap();
                });
        return button;
    };

    // Materials.
    QStringList materials = size.materials;
    materials.removeAll(QString());
    if (!materials.isEmpty()) {
        column->addWidget(jisHeading(caption("material")));
        auto *row = new QWidget;
        auto *flow = new KFlowLayout(row, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        QStringList shown = materials;
        // Up to ten grades are all shown. Of 12, the first eight appear, and the last chip reads
        // "+4".
        const bool cut = materials.size() > 10 && !m_jisAllMaterials;
        if (cut) {
            shown = materials.mid(0, 8);
            // The chosen grade stays in sight even when the cut would hide it: with the eleventh
            // of 12 chosen, nine are shown and the last chip reads "+3".
            if (!shown.contains(m_jisMaterial) && materials.contains(m_jisMaterial))
                shown.append(m_jisMaterial);
        }
        for (const QString &material : std::as_const(shown))
            flow->addWidget(chip(
                material, material == m_jisMaterial,
                [this, material] { jisSet([this, material] { m_jisMaterial = material; }); },
                QStringLiteral("dadi-stock-jis-mat-") + material));
        if (cut) {
            flow->addWidget(chip(
                QStringLiteral("+") + QString::number(materials.size() - shown.size()), false,
                [this] {
                    // Only the display changes, so the view is rebuilt without jisSet: no field,
                    // link or check for existing items is affected. The full list stays open until
                    // the next pick.
                    m_jisAllMaterials = true;
                    rebuildJisChosen();
                },
                QStringLiteral("dadi-stock-jis-mat-more")));
        }
        column->addWidget(row);
    }

    // Length or format.
    const bool plate = jisPlate();
    m_jisHeading = jisHeading(plate ? caption("format") : caption("length"));
    column->addWidget(m_jisHeading);
    auto *row = new QWidget;
    auto *flow = new KFlowLayout(row, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    if (plate) {
        QStringList formats;
        // Several variants can share a format, so each is offered once, in the order of its first
        // appearance.
        for (const JisVariant &variant : ofMaterial.isEmpty() ? variants : ofMaterial) {
            const QString format = variant.format;
            if (!format.isEmpty() && !formats.contains(format))
                formats.append(format);
        }
        for (const QString &format : std::as_const(formats))
            flow->addWidget(chip(
                format, !m_jisCustom && format == m_jisFormat,
                [this, format] {
                    jisSet([this, format] {
                        m_jisFormat = format;
                        m_jisCustom = false;
                    });
                },
                QStringLiteral("dadi-stock-jis-format-") + format));
    } else {
        QList<double> lengths;
        for (const JisVariant &variant : std::as_const(ofMaterial)) {
            // Variants without a standard length, or with one that is not positive, offer no chip.
            const std::optional<double> length = variant.standardLengthMm;
            if (length && *length > 0 && !lengths.contains(*length))
                lengths.append(*length);
        }
        std::sort(lengths.begin(), lengths.end());
        for (const double length : m_jisData.lengths) {
            // The page's general lengths only fill up to nine chips, after the sorted lengths of
            // the grade: three of its own leave room for six more, and ten of its own are all kept
            // with none added.
            if (lengths.size() >= 9)
                break;
            if (!lengths.contains(length))
                lengths.append(length);
        }
        for (const double length : std::as_const(lengths)) {
            const QString text = jisNum(length);
            // An exact comparison of doubles works here because m_jisLength is a copy of one of
            // these very values. An unset length equals none of them.
            flow->addWidget(chip(
                text, !m_jisCustom && m_jisLength == length,
                [this, length] {
                    jisSet([this, length] {
                        m_jisLength = length;
                        m_jisCustom = false;
                    });
                },
                QStringLiteral("dadi-stock-jis-len-") + text));
        }
    }
    flow->addWidget(chip(
        caption("other"), m_jisCustom,
        [this] {
            jisSet([this] {
                // Excludes a standard length and a format, but jisApply leaves the form's fields
                // alone in this mode. After 6000 was picked, the length typed by hand starts from
                // 6000.
                m_jisCustom = true;
                m_jisLength.reset();
                m_jisFormat.clear();
            });
        },
        QStringLiteral("dadi-stock-jis-len-other"), QStringLiteral("fa-keyboard")));
    column->addWidget(row);
    if (m_jisError) {
        auto *error = new QWidget;
        error->setObjectName(QStringLiteral("dadi-stock-jis-len-error"));
        auto *errorRow = new QHBoxLayout(error);
        errorRow->setContentsMargins(0, 8, 0, 0);
        auto *icon = new QLabel;
        icon->setPixmap(
            dadiStockIcon(QStringLiteral("fa-circle-exclamation"), kJisRed, 16).pixmap(16, 16));
        errorRow->addWidget(icon);
        QLabel *message = jisPlainLabel(
            *m_jisError, kJisRed, dadi_stock_type::kRebuildJisChosenMessageBoldPx, QFont::Bold);
        message->setObjectName(QStringLiteral("dadi-stock-jis-len-error-text"));
        errorRow->addWidget(message, 1);
        column->addWidget(error);
    }

    // Dimensions typed by hand: the section's own fields write the form's.
    if (m_jisCustom) {
        QList<QWidget *> cells;
        QList<int> indexes;
        // A plate is cut in both directions, so its width is asked as well; for the other shapes
        // the width comes with the size. Index 1 is the width and 3 the length.
        if (plate)
            indexes.append(1);
        indexes.append(3);
        for (const int index : std::as_const(indexes)) {
            DadiStockField *source = m_dims[index];
            DadiStockField *field =
                dadiStockDecimalField(this->caption(QString::fromLatin1(
                                          index == 1 ? "dimension_width" : "dimension_length")),
                                      invalidDimension());
            field->setObjectName(QStringLiteral("dadi-stock-jis-dim"));
            field->setText(source->text());
            // The form's field stays the one that holds the value, and this one only passes on
            // what is typed. It can be discarded at the next rebuild without losing anything.
            connect(field->edit(), &QLineEdit::textEdited, this,
                    [source](const QString &text) { source->setText(text); });
            cells.append(field);
        }
        column->addSpacing(KTheme::kSpaceM);
        column->addWidget(new DadiStockDimGrid(cells));
    }

    // Quantity.
    const QString qtyCaption = caption("quantity");
    column->addWidget(
        jisHeading(qtyCaption.isEmpty() ? this->caption(QStringLiteral("qty_label")) : qtyCaption));
    auto *qtyRow = new QHBoxLayout;
    qtyRow->setSpacing(10);
    auto *minus =
        new QPushButton(dadiStockIcon(QStringLiteral("fa-minus"), kJisInk, 28), QString());
    minus->setObjectName(QStringLiteral("dadi-stock-jis-qty-minus"));
    minus->setMinimumSize(56, 56);
    minus->setIconSize(QSize(28, 28));
    minus->setStyleSheet(
        QStringLiteral("QPushButton{background:" KCSS_BORDER ";border:none;border-radius:12px;}"));
    connect(minus, &QPushButton::clicked, this, [this] { qtyStep(-1); });
    auto *plus =
        new QPushButton(dadiStockIcon(QStringLiteral("fa-plus"), Qt::white, 28), QString());
    plus->setObjectName(QStringLiteral("dadi-stock-jis-qty-plus"));
    plus->setMinimumSize(56, 56);
    plus->setIconSize(QSize(28, 28));
    plus->setStyleSheet(QStringLiteral("QPushButton{background:" KCSS_ACCENT_STRONG
                                       ";border:none;border-radius:12px;}"));
    connect(plus, &QPushButton::clicked, this, [this] { qtyStep(1); });
    qtyRow->addWidget(minus);
    // Takes the one quantity field into this view; whoever discards the view has to move it out
    // first.
    m_jisQty->setParent(m_jisChosen);
    m_jisQty->setText(m_qty->text());
    qtyRow->addWidget(m_jisQty);
    qtyRow->addWidget(plus);
    // Stays blank when no unit is set or the set one is not among those offered.
    QString unitLabel;
    for (const DadiStockChoice &unit : unitTypes()) {
        if (m_unitType && unit.value == *m_unitType)
            unitLabel = unit.label;
    }
    QLabel *unit = jisPlainLabel(unitLabel, kJisInk,
                                 dadi_stock_type::kRebuildJisChosenUnitDemiBoldPx, QFont::DemiBold);
    unit->setObjectName(QStringLiteral("dadi-stock-jis-unit"));
    qtyRow->addWidget(unit);
    qtyRow->addStretch(1);
    column->addLayout(qtyRow);
    column->addSpacing(KTheme::kSpaceM);
    m_jisChosen->show();
}

// Starts a new choice from a picked size. Everything left from an earlier one is reset first, then
// jisApply derives the dimensions and link, and only then are the views drawn from them.
void DadiStockCreateDialog::pickJis(const JisFamily &family, const JisSize &size,
                                    const JisSizesPage &data)
{
    m_filling = true;
    m_name->setText(family.specName);
    for (DadiStockField *field : std::as_const(m_dims))
        field->setText(QString());
    m_filling = false;
    const QStringList materials = size.materials;
    m_jisFamily = family;
    m_jisSize = size;
    m_jisData = data;
    // The first grade is preselected. A size that lists none leaves this blank, and jisApply then
    // falls back to all variants if none matches.
    m_jisMaterial = materials.isEmpty() ? QString() : materials.first();
    m_jisLength.reset();
    m_jisFormat.clear();
    m_jisCustom = false;
    m_jisAllMaterials = false;
    m_error.reset();
    m_jisError.reset();
    const QString unit = family.unitType;
    for (const DadiStockChoice &offered : unitTypes()) {
        if (offered.value == unit)
            m_unitType = unit;
    }
    jisApply();
    refresh();
    // Needed besides refresh(), because refreshJis leaves a chosen view that already exists as it
    // is, and that one could show the previous size.
    rebuildJisChosen();
    jisScrollTop();
    scheduleExisting(0);
}

// Derives the form's dimensions, the catalog link and the model from grade, length or format. It
// draws nothing, so callers rebuild the view afterwards.
void DadiStockCreateDialog::jisApply()
{
    if (!m_jisSize)
        return;
    const QList<JisVariant> variants = jisVariants();
    QList<JisVariant> candidates;
    for (const JisVariant &variant : variants) {
        if (variant.material == m_jisMaterial)
            candidates.append(variant);
    }
    // When no variant has the chosen grade, all variants of the size are considered, so that a
    // link can still be found.
    if (candidates.isEmpty())
        candidates = variants;
    const bool plate = jisPlate();
    JisVariant variant;
    for (const JisVariant &candidate : std::as_const(candidates)) {
        // A variant without a standard length counts as -1 and so cannot match a positive length.
        const bool match =
            plate ? candidate.format == m_jisFormat
                  : m_jisLength && candidate.standardLengthMm.value_or(-1) == *m_jisLength;
        if (match) {
            variant = candidate;
            break;
        }
    }
    // Without an exact match the first candidate is linked. With variants of 6000 and 9000 in that
    // order and 12000 picked, the link goes to the 6000 one while the length field still gets
    // 12000.
    if (variant.blank && !candidates.isEmpty())
        variant = candidates.first();
    const JisSize &size = *m_jisSize;
    m_filling = true;
    m_dims[0]->setText(size.thicknessText);
    if (plate) {
        if (!m_jisFormat.isEmpty()) {
            // For a plate the variant's two measures go into width and length; the height field
            // stays blank.
            m_dims[1]->setText(variant.widthText);
            m_dims[3]->setText(variant.heightText);
        } else if (!m_jisCustom) {
            // Neither a format nor typed dimensions: values from an earlier format must not stay.
            // Under "other" they are kept, since they are the worker's own.
            m_dims[1]->setText(QString());
            m_dims[3]->setText(QString());
        }
        m_dims[2]->setText(QString());
    } else {
        m_dims[1]->setText(size.widthText);
        m_dims[2]->setText(size.heightText);
        // A length typed by hand is not overwritten, for instance when the grade is changed
        // afterwards.
        if (!m_jisCustom)
            m_dims[3]->setText(m_jisLength ? jisNum(*m_jisLength, 6) : QString());
    }
    m_filling = false;
    m_linkedCatalogId = variant.id;
    m_model = m_jisMaterial;
}

// The common path for the grade, length and format chips. The change goes first because jisApply
// reads what it sets, and the view is rebuilt last because it shows what jisApply found.
void DadiStockCreateDialog::jisSet(const std::function<void()> &change)
{
    change();
    m_jisError.reset();
    jisApply();
    rebuildJisChosen();
    scheduleExisting(0);
}

// Leaves the picker for the ordinary form: only the family's name is taken over, and no size is
// set. The name is written under m_filling so that it does not count as typing.
void DadiStockCreateDialog::jisHandEntry(const JisFamily &family)
{
    m_filling = true;
    m_name->setText(family.specName);
    m_filling = false;
    m_shapeApplied = true;
    refresh();
    scheduleExisting(0);
}

void DadiStockCreateDialog::jisClear()
{
    if (m_jisFamily) {
        // Read before the family is reset below, so that the next picker can open at it. A family
        // without a name keeps the one remembered earlier.
        const QString spec = m_jisFamily->specName;
        if (!spec.isEmpty())
            m_jisSpecName = spec;
    }
    m_filling = true;
    for (DadiStockField *field : std::as_const(m_dims))
        field->setText(QString());
    m_filling = false;
    m_jisFamily.reset();
    m_jisSize.reset();
    // The link and model came from the size just dropped and must not outlive it.
    m_linkedCatalogId = 0;
    m_model.clear();
    m_jisCustom = false;
    // Runs after the resets, so that the form is redrawn without a chosen size.
    refresh();
    jisScrollTop();
}

void DadiStockCreateDialog::jisScrollTop()
{
    QPointer<DadiStockCreateDialog> self(this);
    // Waits for the event loop, so that the views just swapped have been laid out before the bar
    // is moved. The dialog may be closed by then, hence the tests.
    QTimer::singleShot(0, this, [self] {
        if (self && !self->closed() && self->scroll())
            self->scroll()->verticalScrollBar()->setValue(
                self->scroll()->verticalScrollBar()->minimum());
    });
}
