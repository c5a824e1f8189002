/*
 * Builds the two dialogs that ask for a stock move and for a purchase request, and parses the
 * quantity typed for a move. Neither dialog posts anything: each closes itself through
 * KOverlayHost with a QVariant, and the sheet that opened it reads the answer. The move dialog
 * closes with a DadiStockMoveRecord, but only after dadiStockMoveQuantity has accepted the text;
 * until then it stays open with an error line. The request dialog needs no parsing, because its
 * count changes only through step(), which keeps it at 1 or more.
 */
#include "screens/stock/dadi_stock_item_dialogs.h"

#include "l10n/s.h"
#include "screens/stock/stock_list.h"
#include "screens/stock/stock_type.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kDialogPadding = 24;

// The leading stretch pushes both buttons to the right edge. The row is made without a parent;
// adding it to the dialog's column hands over the layout and makes the buttons children of the
// dialog.
QHBoxLayout *dialogButtons(QPushButton *cancel, QPushButton *confirm)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(KTheme::kSpaceS);
    row->addStretch(1);
    cancel->setProperty("kind", QStringLiteral("text"));
    row->addWidget(cancel);
    row->addWidget(confirm);
    return row;
}

} // namespace

// Gives back the normalised text in every case, and a value only for a finite number above zero. "
// 2,5 " becomes "2.5" with value 2.5; "", "abc", "0" and "-1" leave the value empty. Each comma
// counts as a decimal point, so "1,234" is 1.234, while "1,234.5" turns into "1.234.5" and is no
// number.
DadiStockMoveQuantity dadiStockMoveQuantity(const QString &typed)
{
    DadiStockMoveQuantity out;
    out.text = typed.trimmed();
    out.text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // The C locale reads "1.5" whatever the user's locale; it also reads "inf" and "nan",
    // which are no quantity.
    const double value = QLocale::c().toDouble(out.text, &ok);
    if (ok && std::isfinite(value) && value > 0)
        out.value = value;
    return out;
}

// ---- move

DadiStockMoveDialog::DadiStockMoveDialog(QString movementType, QList<DadiStockReason> reasons,
                                         const DadiStockSheetItem &item, QWidget *parent)
    : QWidget(parent), m_type(std::move(movementType))
{
    setObjectName(QStringLiteral("estock-move-dialog"));
    // Only "out" is told apart; any other movement type gets the "estock_in" title and no reason
    // list.
    const bool out = m_type == QLatin1String("out");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kDialogPadding, kDialogPadding, kDialogPadding, KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceM);
    KKitLabel *title =
        kKitText(S::t(out ? QStringLiteral("estock_out") : QStringLiteral("estock_in")),
                 stock_type::kDadiStockMoveDialogTitleBoldPx, QFont::Bold, KTheme::kInk);
    title->setObjectName(QStringLiteral("estock-move-title"));
    column->addWidget(title);
    KKitLabel *name =
        kKitText(item.name, stock_type::kDadiStockMoveDialogNameBoldPx, QFont::Bold, KTheme::kInk);
    name->setObjectName(QStringLiteral("estock-move-name"));
    column->addWidget(name);
    KKitLabel *stockLine =
        kKitText(S::t(QStringLiteral("estock_qty")) + QLatin1Char(' ') + item.currentStockLabel,
                 stock_type::kDadiStockMoveDialogStockLineNormalPx, QFont::Normal, KTheme::kMuted);
    stockLine->setObjectName(QStringLiteral("estock-move-stock"));
    column->addWidget(stockLine);

    column->addWidget(new KFieldLabel(S::t(QStringLiteral("estock_move_qty"))));
    m_qty = new QLineEdit;
    m_qty->setObjectName(QStringLiteral("estock-move-qty"));
    m_qty->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Enter in the field takes the same path as the save button, so the quantity check cannot be
    // bypassed.
    connect(m_qty, &QLineEdit::returnPressed, this, &DadiStockMoveDialog::save);
    column->addWidget(m_qty);
    m_errorLabel = kKitText(QString(), stock_type::kDadiStockMoveDialogErrorLabelMediumPx,
                            QFont::Medium, KTheme::kError);
    m_errorLabel->setObjectName(QStringLiteral("estock-move-error"));
    // Hidden until save() refuses a quantity. Nothing hides it again, as an accepted quantity
    // closes the dialog.
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);

    // Set by hand to match the combo box, which selects its first entry as soon as that is added.
    // This happens before the signal is connected, so the handler below never hears of it, and an
    // untouched list would otherwise give an empty reason.
    if (!reasons.isEmpty())
        m_reason = reasons.first().key;
    if (out && !reasons.isEmpty()) {
        column->addWidget(new KFieldLabel(S::t(QStringLiteral("estock_reason"))));
        m_reasons = new QComboBox;
        m_reasons->setObjectName(QStringLiteral("estock-move-reason"));
        // Sizes the box by the 12 characters set below and not by its longest entry, so a long
        // reason cannot widen the dialog; the expanding policy still lets it fill the row.
        m_reasons->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_reasons->setMinimumContentsLength(12);
        m_reasons->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        for (const DadiStockReason &reason : reasons)
            m_reasons->addItem(reason.label, reason.key);
        // The label is what the user sees, the key is what gets sent. Index -1 means no selection
        // and clears the reason.
        connect(m_reasons, &QComboBox::currentIndexChanged, this, [this](int index) {
            m_reason = index < 0 ? QString() : m_reasons->itemData(index).toString();
        });
        column->addWidget(m_reasons);
    }

    column->addWidget(new KFieldLabel(S::t(QStringLiteral("estock_notes"))));
    m_notes = new QLineEdit;
    m_notes->setObjectName(QStringLiteral("estock-move-notes"));
    column->addWidget(m_notes);

    auto *cancel = new QPushButton(S::t(QStringLiteral("common_cancel")));
    cancel->setObjectName(QStringLiteral("estock-move-cancel"));
    connect(cancel, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    auto *confirm = new QPushButton(S::t(QStringLiteral("common_save")));
    confirm->setObjectName(QStringLiteral("estock-move-save"));
    connect(confirm, &QPushButton::clicked, this, &DadiStockMoveDialog::save);
    column->addSpacing(KTheme::kSpaceS);
    column->addLayout(dialogButtons(cancel, confirm));
}

void DadiStockMoveDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The zero timer puts off the focus until control is back in the event loop, after the show
    // event has been handled. With the field as context object, the call is dropped if the field
    // is destroyed first.
    QTimer::singleShot(0, m_qty, [qty = m_qty] { qty->setFocus(Qt::OtherFocusReason); });
}

void DadiStockMoveDialog::save()
{
    const DadiStockMoveQuantity quantity = dadiStockMoveQuantity(m_qty->text());
    // A refused quantity keeps the dialog open with everything typed still in place, so the user
    // can correct it and save again.
    if (!quantity.value) {
        m_error = S::t(QStringLiteral("estock_invalid_qty"));
        m_errorLabel->setText(*m_error);
        m_errorLabel->show();
        return;
    }
    DadiStockMoveRecord record;
    record.notes = m_notes->text().trimmed();
    // The text is passed on, not the parsed double, so the digits stay as typed: "1,50" goes out
    // as "1.50".
    record.qty = quantity.text;
    // m_reason holds the first key even for a move that shows no list, so the type is tested again
    // here to keep it out of the record.
    record.reason = m_type == QLatin1String("out") ? m_reason : QString();
    // move() accepts the answer only if it converts to DadiStockMoveRecord, so the two must change
    // together.
    KOverlayHost::close(this, QVariant::fromValue(record));
}

// ---- request

DadiStockRequestDialog::DadiStockRequestDialog(const DadiStockSheetItem &item, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("estock-request-dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kDialogPadding, kDialogPadding, kDialogPadding, KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceM);
    column->addWidget(kKitText(S::t(QStringLiteral("estock_request")),
                               stock_type::kDadiStockRequestDialogBoldPx, QFont::Bold,
                               KTheme::kInk));
    KKitLabel *name = kKitText(item.name, stock_type::kDadiStockRequestDialogNameBoldPx,
                               QFont::Bold, KTheme::kInk);
    name->setAlignment(Qt::AlignHCenter);
    column->addWidget(name);

    auto *stepper = new QHBoxLayout;
    stepper->setSpacing(KTheme::kSpaceL);
    stepper->addStretch(1);
    m_minus = new QPushButton(KIcons::named(QStringLiteral("remove"), KTheme::kPrimary), QString());
    m_minus->setObjectName(QStringLiteral("estock-request-minus"));
    auto *plus = new QPushButton(KIcons::named(QStringLiteral("add"), KTheme::kPrimary), QString());
    plus->setObjectName(QStringLiteral("estock-request-plus"));
    for (QPushButton *button : {m_minus, plus}) {
        button->setProperty("kind", QStringLiteral("outlined"));
        button->setFixedSize(52, 48);
    }
    m_countLabel =
        kKitText(QStringLiteral("1"), stock_type::kDadiStockRequestDialogCountLabelBlackPx,
                 QFont::Black, KTheme::kInk);
    m_countLabel->setObjectName(QStringLiteral("estock-request-count"));
    // One unwrapped line with a minimum width keeps the buttons from shifting as the count gains
    // digits, as from 9 to 10.
    m_countLabel->setWordWrap(false);
    m_countLabel->setAlignment(Qt::AlignCenter);
    m_countLabel->setMinimumWidth(64);
    connect(m_minus, &QPushButton::clicked, this, [this] { step(-1); });
    connect(plus, &QPushButton::clicked, this, [this] { step(1); });
    stepper->addWidget(m_minus);
    stepper->addWidget(m_countLabel);
    stepper->addWidget(plus);
    stepper->addStretch(1);
    column->addLayout(stepper);
    KKitLabel *hint =
        kKitText(S::t(QStringLiteral("estock_request_hint")),
                 stock_type::kDadiStockRequestDialogHintNormalPx, QFont::Normal, KTheme::kMuted);
    hint->setAlignment(Qt::AlignHCenter);
    column->addWidget(hint);

    auto *cancel = new QPushButton(S::t(QStringLiteral("common_cancel")));
    cancel->setObjectName(QStringLiteral("estock-request-cancel"));
    // Answers a bool where send answers an int; request() tells them apart by the variant's type
    // alone, so the count must stay an int.
    connect(cancel, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, QVariant(false)); });
    auto *send = new QPushButton(S::t(QStringLiteral("estock_request_send")));
    send->setObjectName(QStringLiteral("estock-request-send"));
    connect(send, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, QVariant(m_count)); });
    column->addSpacing(KTheme::kSpaceS);
    column->addLayout(dialogButtons(cancel, send));
    // Changes nothing in a valid count, but brings the label and the minus button into line with
    // it before the dialog is first shown.
    step(0);
}

void DadiStockRequestDialog::step(int by)
{
    // Held at 1 or more: from 3, a step of -1 gives 2; from 1 it would give 0 and stays at 1. The
    // minus button is disabled at 1, so the user cannot step below it either.
    m_count = std::max(1, m_count + by);
    m_countLabel->setText(QString::number(m_count));
    m_minus->setEnabled(m_count > 1);
}
