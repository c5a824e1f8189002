/*
 * Builds the card in which the payment and deduction lines of a statement are typed, added and
 * removed. mpLinesForm lays out the card and calls table for each of the two lists; table makes a
 * row per line, and row makes its inputs with field. There is no separate form state: the inputs
 * write straight into the shared line objects, and the add and remove buttons change host.lines.
 * After such a change the host's `changed` has to build the card again, because nothing here adds
 * a row to a standing card or takes one out. The MpLines object must outlive the card.
 */
#include "screens/mfg_payments/mp_lines.h"
#include "core/json_read.h"

#include "l10n/s.h"
#include "screens/mfg_payments/mfg_payments_palette.h"
#include "screens/mfg_payments/mfg_payments_type.h"
#include "screens/mfg_payments/mp_kit.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/sections.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QApplication>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace mp_lines {

// The gap and the column widths in pixels, shared by the header and the wide rows so that a change
// here moves both. The name column has no constant, as it takes the width that is left.
constexpr int kGap = 6;
constexpr int kQty = 80;
constexpr int kUnit = 70;
constexpr int kPrice = 110;
constexpr int kSubtotal = 120;
constexpr int kRemove = 44;

// The library's input look: dense, a light grey outline of radius 6.
QLineEdit *field(const MpLineRef &line, QString MpLine::*member, const QString &name,
                 const QString &hint, bool readOnly = false)
{
    auto *edit = new QLineEdit((*line).*member);
    edit->setObjectName(name);
    edit->setPlaceholderText(hint);
    edit->setReadOnly(readOnly);
    edit->setMinimumHeight(34);
    edit->setStyleSheet(QStringLiteral("QLineEdit{background:%1;border:1px solid %2;"
                                       "border-radius:6px;padding:2px 8px;}"
                                       "QLineEdit:focus{border-color:%3;}"
                                       "QLineEdit:read-only{background:%4;}")
                            .arg(mppal::kFace.name(), mppal::kNeutral.line.name(),
                                 mppal::kBlue.name(), mppal::kNeutral.bg.name()));
    // textEdited fires for the user's typing and not for setText. The text is stored as typed and
    // no other member follows it: a new quantity or price leaves the subtotal as it was. The
    // handler holds its own reference to the line, so the line lives as long as the input even
    // after it has left its list.
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [line, member](const QString &value) { (*line).*member = value; });
    return edit;
}

// The red cross of a row. `remove` runs from the event loop with the button as its context, so the
// call is dropped if the button is destroyed first.
QToolButton *removeButton(std::function<void()> remove)
{
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("mp-line-remove"));
    button->setToolTip(QStringLiteral("×"));
    button->setAccessibleName(QStringLiteral("×"));
    button->setIcon(KIcons::named(QStringLiteral("close"), mppal::kRed));
    button->setIconSize(QSize(18, 18));
    button->setFixedSize(34, 34);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:1px solid %2;"
                                         "border-radius:6px;}")
                              .arg(mppal::kFace.name(), mppal::kRed.name()));
    // The queued call carries its own copy of `remove`, which survives when the rebuild destroys
    // the button and this handler with it.
    QObject::connect(button, &QToolButton::clicked, button, [button, remove = std::move(remove)] {
        // Removing rebuilds the editor: leave the click first.
        QMetaObject::invokeMethod(
            button, [remove] { remove(); }, Qt::QueuedConnection);
    });
    return button;
}

// One line as an editor row: a single strip when `wide`, else a framed box with the name and the
// remove button on top, quantity, unit and price below them and the subtotal last. Both forms use
// the same inputs and object names. `line` must not be null.
QWidget *row(const MpLineRef &line, bool wide, std::function<void()> remove)
{
    // The narrow form has no header row, so there the hints name the inputs; in the wide form they
    // stay empty.
    const auto hint = [wide](const char *key) {
        return wide ? QString() : S::t(QString::fromLatin1(key));
    };
    QLineEdit *name = field(line, &MpLine::name, QStringLiteral("mp-line-name"), hint("mp_c_name"));
    QLineEdit *qty = field(line, &MpLine::qty, QStringLiteral("mp-line-qty"), hint("mp_c_qty"));
    // The unit of the delivery line can be read but not typed over; its other inputs stay
    // editable.
    QLineEdit *unit =
        field(line, &MpLine::unit, QStringLiteral("mp-line-unit"), hint("mp_c_unit"), line->haisou);
    QLineEdit *price =
        field(line, &MpLine::unitPrice, QStringLiteral("mp-line-price"), hint("mp_c_price"));
    QLineEdit *subtotal =
        field(line, &MpLine::subtotal, QStringLiteral("mp-line-subtotal"), hint("mp_c_subtotal"));
    // A hint for on-screen keyboards, not a validator: the subtotal remains free text.
    subtotal->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QToolButton *removeIt = removeButton(std::move(remove));

    auto *box = new QWidget;
    box->setObjectName(line->haisou ? QStringLiteral("mp-line-haisou") : QStringLiteral("mp-line"));
    if (wide) {
        auto *r = new QHBoxLayout(box);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(kGap);
        r->addWidget(name, 5);
        qty->setFixedWidth(kQty);
        unit->setFixedWidth(kUnit);
        price->setFixedWidth(kPrice);
        subtotal->setFixedWidth(kSubtotal);
        r->addWidget(qty);
        r->addWidget(unit);
        r->addWidget(price);
        r->addWidget(subtotal);
        // The negative spacer takes 2 back from the layout's gap of 6, which leaves 4 pixels
        // before the remove slot.
        r->addSpacing(4 - kGap);
        // The button is 34 wide and centred in a slot of 44, so 5 pixels stay free on either side.
        auto *slot = new QWidget;
        slot->setFixedWidth(kRemove);
        auto *slotRow = new QHBoxLayout(slot);
        slotRow->setContentsMargins(0, 0, 0, 0);
        slotRow->addWidget(removeIt, 0, Qt::AlignCenter);
        r->addWidget(slot);
        return box;
    }
    QFrame *frame = kFramedBox(QStringLiteral("mp-line-box"), mppal::kFace, mppal::kBoxLine, 8);
    frame->setAttribute(Qt::WA_StyledBackground, true);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(kGap);
    auto *first = new QHBoxLayout;
    first->setSpacing(kGap);
    first->addWidget(name, 1);
    first->addWidget(removeIt);
    column->addLayout(first);
    auto *second = new QHBoxLayout;
    second->setSpacing(kGap);
    // The stretches give the price half of the line: 400 pixels less two gaps of 6 are shared as
    // 97, 97 and 194.
    second->addWidget(qty, 1);
    second->addWidget(unit, 1);
    second->addWidget(price, 2);
    column->addLayout(second);
    column->addWidget(subtotal);
    auto *outer = new QVBoxLayout(box);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    return box;
}

QWidget *headerRow()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("mp-lines-header"));
    auto *r = new QHBoxLayout(box);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(kGap);
    // A width of 0 means no fixed width: the name cell grows by its stretch, as the name input of
    // a wide row does.
    const auto cell = [](const char *key, int width) {
        QLabel *label = kKitText(S::t(QString::fromLatin1(key)),
                                 mfg_payments_type::kMpLinesHeaderCellPx, QFont::Bold, mppal::kInk);
        label->setWordWrap(false);
        if (width > 0)
            label->setFixedWidth(width);
        return label;
    };
    r->addWidget(cell("mp_c_name", 0), 5);
    r->addWidget(cell("mp_c_qty", kQty));
    r->addWidget(cell("mp_c_unit", kUnit));
    r->addWidget(cell("mp_c_price", kPrice));
    r->addWidget(cell("mp_c_subtotal", kSubtotal));
    r->addSpacing(4 - kGap);
    r->addSpacing(kRemove);
    return box;
}

// One of the two tables, chosen by `deduct`. The delivery line is kept outside both lists and
// shown in the payment table alone. The closures keep the `lines` pointer and a copy of `changed`,
// because `host` is borrowed for this call and the buttons are pressed long after it.
QWidget *table(const MpLinesHost &host, bool deduct)
{
    MpLines *lines = host.lines;
    auto *box = new QWidget;
    box->setObjectName(deduct ? QStringLiteral("mp-lines-deduct") : QStringLiteral("mp-lines-pay"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    if (host.wide)
        column->addWidget(headerRow());
    const std::function<void()> changed = host.changed;
    if (!deduct && lines->haisou) {
        column->addWidget(row(lines->haisou, host.wide, [lines, changed] {
            lines->haisou.reset();
            if (changed)
                changed();
        }));
    }
    QList<MpLineRef> &list = deduct ? lines->deduct : lines->pay;
    for (const MpLineRef &line : list) {
        // removeAll compares the pointers and not the contents, so of two lines with the same text
        // just the pressed one goes. `changed` can run directly here, since removeButton has
        // already left the click.
        column->addWidget(row(line, host.wide, [lines, deduct, line, changed] {
            QList<MpLineRef> &own = deduct ? lines->deduct : lines->pay;
            own.removeAll(line);
            if (changed)
                changed();
        }));
    }
    // Made without an action, because the action needs a pointer to the button itself.
    auto *add = new MpBtn(host.texts.label(QStringLiteral("logi_stmt_edit_addline")),
                          QStringLiteral("add"), {}, true);
    QPointer<MpBtn> adder(add);
    // The line joins its list within the click; the rebuild alone is queued, and is dropped if the
    // button is gone by then. Without `changed` the line is added but no row appears for it.
    add->setAction([adder, lines, deduct, changed] {
        auto line = std::make_shared<MpLine>();
        line->unit = deduct ? QStringLiteral("式") : QStringLiteral("個");
        line->subtotal = QStringLiteral("0");
        (deduct ? lines->deduct : lines->pay).append(line);
        // Adding rebuilds the editor: leave the click first.
        if (changed && adder)
            QMetaObject::invokeMethod(
                adder, [changed] { changed(); }, Qt::QueuedConnection);
    });
    add->setObjectName(deduct ? QStringLiteral("mp-lines-add-deduct")
                              : QStringLiteral("mp-lines-add-pay"));
    column->addWidget(add, 0, Qt::AlignLeft);
    return box;
}

} // namespace mp_lines

QWidget *mpLinesForm(const MpLinesHost &host, QList<QPointer<MpBtn>> &guarded)
{
    using namespace mp_lines;
    // The list is filled anew at each build, so buttons of an earlier card do not stay in it.
    guarded.clear();
    mpkit::Card c = mpkit::card(QStringLiteral("mp-lines-editor"));
    c.column->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto *icon = new QLabel;
    icon->setPixmap(KIcons::pixmap(QStringLiteral("edit_note"), 20, mppal::kInk, 2.0));
    icon->setFixedSize(20, 20);
    icon->setScaledContents(true);
    heading->addWidget(icon);
    heading->addWidget(kKitText(host.texts.label(QStringLiteral("logi_stmt_edit_title")),
                                mfg_payments_type::kMpLinesStmtEditTitlePx, QFont::Bold,
                                mppal::kInk, QStringLiteral("mp-lines-title")),
                       1);
    c.column->addLayout(heading);
    c.column->addWidget(kKitText(host.texts.label(QStringLiteral("logi_stmt_edit_pay")),
                                 mfg_payments_type::kMpLinesStmtEditPayPx, QFont::DemiBold,
                                 mppal::kMuted));
    c.column->addWidget(table(host, false));
    c.column->addWidget(kKitText(host.texts.label(QStringLiteral("logi_stmt_edit_deduct")),
                                 mfg_payments_type::kMpLinesStmtEditDeductPx, QFont::DemiBold,
                                 mppal::kMuted));
    c.column->addWidget(table(host, true));
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("mp-lines-divider"));
    divider->setStyleSheet(
        QStringLiteral("QFrame#mp-lines-divider{color:%1;}").arg(mppal::kBoxLine.name()));
    c.column->addWidget(divider);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto *save = new MpBtn(host.texts.label(QStringLiteral("save")), QStringLiteral("save"),
                           host.save, false, mppal::kBlue);
    save->setObjectName(QStringLiteral("mp-lines-save"));
    save->setEnabled(!host.busy);
    guarded.append(save);
    buttons->addWidget(save);
    // Without an active template `guarded` ends with one button instead of two.
    if (host.templateActive) {
        auto *preview =
            new MpBtn(host.texts.label(QStringLiteral("logi_stmt_preview_btn")),
                      QStringLiteral("picture_as_pdf"), host.preview, true, mppal::kBlue);
        preview->setObjectName(QStringLiteral("mp-lines-preview"));
        preview->setEnabled(!host.busy);
        guarded.append(preview);
        buttons->addWidget(preview);
    }
    // Cancel is left out of `guarded` and ignores `busy`, so the editor can be left while the page
    // posts.
    auto *cancel =
        new MpBtn(host.texts.label(QStringLiteral("cancel")), QString(), host.cancel, true);
    cancel->setObjectName(QStringLiteral("mp-lines-cancel"));
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    c.column->addLayout(buttons);
    return c.frame;
}
