/*
 * Builds the screen of one purchase from its record, with the dialog that corrects a received
 * quantity and price and the openers for sent-order PDFs and purchase links. rebuild() turns the
 * current record into a fresh widget tree, so a change reaches the user by altering the record and
 * rebuilding. The dialog works on the same shared record: it posts first, alters the item after
 * the server has accepted, and closes with a text that makes the screen rebuild. The longer
 * actions are coroutines that may outlive their widgets, so each holds a QPointer and checks it
 * after waiting. All captions come from the board's label map or the app's own texts.
 */
#include "screens/purchasing/purchase_detail_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/media.h"
#include "core/session.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/operations/model/ticket_detail_args.h"
#include "screens/purchasing/model/endpoints.h"
#include "screens/purchasing/purchasing.h"
#include "screens/purchasing/purchasing_palette.h"
#include "ui/kit/action_button.h"
#include "ui/kit/format.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "viewers/pdf_preview_page.h"
#include "viewers/viewer_sources.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

// Takes the sent order's exceptions that are not API errors. API errors are turned into a text for
// the user and leave no line here.
Q_LOGGING_CATEGORY(lcPurchaseDetail, "brisel.purchasing")

namespace purchase_detail {

// The label wraps, so long names and notes grow in height instead of widening the page. The weight
// is a plain number such as 400 or 700, cast to QFont::Weight.
QLabel *label(const QString &text, const QColor &color, double size, int weight)
{
    auto *l = new KKitLabel(text, size, QFont::Weight(weight), color);
    l->setWordWrap(true);
    return l;
}

// Empty parts are dropped before joining, so no separator is left hanging: an empty source with
// the origin "web" gives "web", not " · web".
QString joinedNonEmpty(const QStringList &parts, const QString &separator)
{
    QStringList kept;
    for (const QString &part : parts)
        if (!part.isEmpty())
            kept.append(part);
    return kept.join(separator);
}

/// The item row's subtitle: quantities, price, amount and the asset reason, two blanks apart.
QString subtitleOf(const purchasing::PurchaseItem &item, const QHash<QString, QString> &labels)
{
    // With 2 of 5 received, a unit price of "¥100" and a total of "¥500", the line reads "<qty
    // caption> 2/5  ¥100  = ¥500". The quantities are shown even when blank, while an empty price
    // or total leaves out its part.
    QStringList parts;
    parts.append(labels.value(QStringLiteral("qty")) + QLatin1Char(' ') + item.receivedQty +
                 QLatin1Char('/') + item.qty);
    if (!item.unitPrice.isEmpty())
        parts.append(item.unitPrice);
    if (!item.total.isEmpty())
        parts.append(QStringLiteral("= ") + item.total);
    if (item.hasAsset)
        parts.append(item.assetReason);
    return parts.join(QStringLiteral("  "));
}

/// One line of a correction's history.
QString historyLine(const purchasing::PurchaseEditLine &entry,
                    const QHash<QString, QString> &labels)
{
    // A change from 5 to 3 pieces and from 100 to 90 yen reads "<at> <by> : <qty> 5→3 / <unit
    // price> ¥100→¥90", followed by " — " and the note if there is one. Both pairs are printed
    // even if only one of the values changed.
    QString line = entry.at + QLatin1Char(' ') + entry.by + QStringLiteral(" : ") +
                   labels.value(QStringLiteral("qty")) + QLatin1Char(' ') + entry.qtyFrom +
                   QStringLiteral("→") + entry.qtyTo + QStringLiteral(" / ") +
                   labels.value(QStringLiteral("unit_price")) + QStringLiteral(" ¥") +
                   entry.priceFrom + QStringLiteral("→¥") + entry.priceTo;
    if (!entry.note.isEmpty())
        line += QStringLiteral(" — ") + entry.note;
    return line;
}

/// A caption of the board's texts ("" when it has none).
QString caption(const QHash<QString, QString> &labels, const char *key)
{
    return labels.value(QString::fromLatin1(key));
}

/// A dialog button: "text" (cancel), "outlined" or filled (the default look).
QPushButton *dialogButton(const QString &text, const QString &name, const QString &kind = {})
{
    auto *button = new QPushButton(kPlainButtonText(text));
    button->setObjectName(name);
    button->setMinimumHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    // An empty kind leaves the property unset, which gives the button the default filled look.
    if (!kind.isEmpty())
        button->setProperty("kind", kind);
    return button;
}

// The input hint only steers on-screen keyboards. No validator is set, so the field can hold other
// characters too, and the text is interpreted later by decimalOf() and postedText().
QLineEdit *numberField(const QString &text, const QString &name)
{
    auto *field = new QLineEdit(text);
    field->setObjectName(name);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setMinimumHeight(40);
    return field;
}

// A null context is accepted and shows nothing.
void failureSnack(QWidget *context, const QString &text)
{
    if (context)
        KSnackBar::show(context, text, pupal::kFailureSnack);
}

} // namespace purchase_detail

// ---- PurchaseDetailScreen

PurchaseDetailScreen::PurchaseDetailScreen(kjson::Object purchase, kjson::Object labels,
                                           QWidget *parent)
    : QWidget(parent), m_purchase(std::make_shared<purchasing::PurchaseRecord>(
                           purchasing::PurchaseRecord::fromJson(purchase))),
      m_labels(purchasing::labelTexts(labels)), m_bar(new KAppBar(QString()))
{
    // The app bar and the body's column are made once and stay. Only the scroll area inside the
    // column is replaced, so m_column must exist before the first rebuild().
    setObjectName(QStringLiteral("PurchaseDetailScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_bar->setObjectName(QStringLiteral("purchase-detail-bar"));
    m_bar->setMinimumHeight(52);
    m_bar->addLeading(kBackButton(this, QStringLiteral("purchase-detail-back"), m_bar));
    outer->addWidget(m_bar);
    auto *body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(body, 1);
    rebuild();
}

// Swaps the record read from JSON in the constructor for one shared with the caller, so that a
// correction made here changes the caller's record as well. A null purchase leaves the screen as
// it is. A dialog already open keeps working on the record it was given, because it holds its own
// reference.
void PurchaseDetailScreen::share(purchasing::Purchase purchase)
{
    if (!purchase)
        return;
    m_purchase = std::move(purchase);
    rebuild();
}

QWidget *PurchaseDetailScreen::hero()
{
    const purchasing::PurchaseRecord &p = *m_purchase;
    const bool overdue = p.overdue;
    // Overdue outranks the normal colour, and the choice colours both the icon and the hero's
    // accent.
    const QColor colour = overdue ? pupal::kOverdue : pupal::kRef;
    KPageHeroParams params;
    params.icon = KIcons::of(p.stageIcon, colour, QStringLiteral("shopping_cart"));
    params.title = p.ref;
    params.eyebrow = p.stageLabel;
    params.subtitle = purchase_detail::joinedNonEmpty({p.source, p.origin}, QStringLiteral(" · "));
    params.accent = colour;
    params.softIcon = true;
    // Zero or a negative id means that there is no sent order, and the button is left out. The id
    // and the reference are copied into the action, because share() can replace the record while
    // the button still exists.
    const qint64 part = p.sentOrderPart;
    if (part > 0) {
        const QString ref = p.ref;
        params.actions.append({purchase_detail::caption(m_labels, "sent_order"),
                               KIcons::named(QStringLiteral("picture_as_pdf"), KRole::kAccent),
                               [this, part, ref] {
                                   kDetach(kOpenSentOrderPdf(this, part, ref),
                                           QStringLiteral("opening a sent order"));
                               },
                               KActionKind::Outline});
    }
    // As with the sent order, only a positive id adds the button that leads to the case.
    const qint64 ticket = p.ticketId;
    if (ticket > 0) {
        params.actions.append({S::t(QStringLiteral("quotes_open_case")),
                               KIcons::named(QStringLiteral("assignment"), KRole::kAccent),
                               [ticket] {
                                   kDetach(kPushScreen(TicketDetailArgs{ticket, QString(), 0}),
                                           QStringLiteral("opening a case"));
                               },
                               KActionKind::Outline});
    }
    auto *view = new KPageHero(std::move(params));
    view->setObjectName(QStringLiteral("purchase-detail-hero"));
    return view;
}

// Builds one item: its record row and, where the received quantity may be corrected, the edit
// button with the latest history lines. The index is the item's position as stored in the record;
// it names the widgets and is what editReceived() searches for, so it must not be replaced by a
// row counter.
QWidget *PurchaseDetailScreen::itemBlock(int index, const purchasing::PurchaseItem &item)
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("purchase-item-%1").arg(index));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    KRecordRowData row;
    row.key = QStringLiteral("purchase-item-row-%1").arg(index);
    const QString &photo = item.photo;
    row.leadingImage = photo;
    row.leadingSide = 44;
    row.leadingGround = pupal::kTile.bg;
    row.leadingColor = pupal::kTile.fg;
    // The icon stands where no picture can be drawn: a box when the item has no photo address, a
    // broken image when there is an address but the picture did not load.
    row.leadingIcon = KIcons::named(photo.isEmpty() ? QStringLiteral("inventory_2")
                                                    : QStringLiteral("broken_image"),
                                    pupal::kTile.fg);
    row.title = item.name;
    row.subtitle = purchase_detail::subtitleOf(item, m_labels);
    const QString &os = item.osNumber;
    if (!os.isEmpty())
        row.chips.append({purchase_detail::caption(m_labels, "os_number") + QLatin1Char(' ') + os,
                          KIcons::named(QStringLiteral("sell"), pupal::kRef), pupal::kRef});
    // A blank status or asset class would be an empty pill.
    const QString &status = item.statusLabel;
    if (!status.trimmed().isEmpty())
        row.chips.append({status, {}, std::nullopt});
    if (item.hasAsset && !item.assetLabel.trimmed().isEmpty())
        row.chips.append({item.assetLabel, {}, std::nullopt});
    const QString &arrival = item.arrival;
    if (!arrival.isEmpty())
        row.chips.append({arrival,
                          KIcons::named(QStringLiteral("local_shipping"), KRole::kTextMuted),
                          std::nullopt});
    const QList<purchasing::PurchaseEditLine> &history = item.history;
    if (!history.isEmpty())
        row.chips.append({purchase_detail::caption(m_labels, "re_edited"),
                          KIcons::named(QStringLiteral("edit_note"), pupal::kEdited),
                          pupal::kEdited});
    const qint64 part = item.sentOrderPart;
    // The trailing button exists only with a positive part id, so the trailingPressed handler
    // below can pass the id on without checking it again.
    if (part > 0) {
        row.trailingButton = KIcons::named(QStringLiteral("picture_as_pdf"), KRole::kAccent);
        const QString caption = purchase_detail::caption(m_labels, "sent_order");
        row.trailingButtonLabel = caption.isEmpty() ? QStringLiteral("注文書") : caption;
    }
    // Copied rather than referenced, because the click handler keeps it and the item may be gone
    // by then if share() has replaced the record.
    const QString link = item.link;
    // The row reacts to clicks only if its link is of a kind that kOpenPurchaseLink() acts on; for
    // None that function returns at once.
    row.tappable = purchasing::purchaseLinkKind(link) != purchasing::PurchaseLinkKind::None;
    auto *list = new KRecordList({row});
    list->setObjectName(QStringLiteral("purchase-item-list-%1").arg(index));
    // Headers are worked out per picture address, and the address is made absolute first so that
    // the lookup sees the full origin.
    list->pictures()->setHeaders(
        [](const QString &address) { return kview::authFor(KMedia::absolute(address)); });
    const QString ref = m_purchase->ref;
    connect(list, &KRecordList::activated, this, [this, link] {
        kDetach(kOpenPurchaseLink(this, link), QStringLiteral("opening a purchase link"));
    });
    connect(list, &KRecordList::trailingPressed, this, [this, part, ref] {
        // The title also becomes the PDF's file name, so an empty reference is replaced by a fixed
        // word; otherwise the name would be just ".pdf".
        kDetach(kOpenSentOrderPdf(this, part, ref.isEmpty() ? QStringLiteral("注文書") : ref),
                QStringLiteral("opening a sent order"));
    });
    column->addWidget(list);

    // The history lines belong to this block, so an item that cannot be corrected shows its past
    // corrections only as the chip in the row above.
    if (item.canEditReceived) {
        auto *edit = new QWidget;
        auto *editColumn = new QVBoxLayout(edit);
        editColumn->setContentsMargins(12, 0, 12, 4);
        editColumn->setSpacing(3);
        auto *button = new KOutlineButton(KIcons::named(QStringLiteral("edit"), KRole::kAccent),
                                          purchase_detail::caption(m_labels, "re_button"), false);
        button->setObjectName(QStringLiteral("received-edit-") + item.idText);
        // The handler carries the position and not a pointer to the item, so the item is looked up
        // in whatever record the screen holds at the moment of the click.
        connect(button, &QAbstractButton::clicked, this, [this, index] {
            kDetach(editReceived(index), QStringLiteral("correcting a received quantity"));
        });
        editColumn->addWidget(button, 0, Qt::AlignLeft);
        // At most the first three entries are shown: with five, those at 0, 1 and 2. The line
        // names restart at 0 for each item, so they are unique only within their own item block.
        for (int i = 0; i < std::min<qsizetype>(3, history.size()); ++i) {
            QLabel *line =
                purchase_detail::label(purchase_detail::historyLine(history.at(i), m_labels),
                                       KRole::kTextMuted, 11.5, 400);
            line->setObjectName(QStringLiteral("received-edit-history-%1").arg(i));
            editColumn->addWidget(line);
        }
        column->addWidget(edit);
    }
    return block;
}

// Makes the whole content anew from m_purchase and puts it in place of the old one, keeping the
// scroll position. Widgets of the previous content must not be used afterwards. It runs from the
// constructor, from share() and after a saved correction.
void PurchaseDetailScreen::rebuild()
{
    const purchasing::PurchaseRecord &p = *m_purchase;
    m_bar->setTitle(p.ref);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 32);
    column->setSpacing(10);
    column->addWidget(hero());
    // The stage of the rejection may be empty; trimming then removes the blank that was put before
    // it.
    if (p.rejected) {
        auto *alert = new KAlert(
            (S::t(QStringLiteral("purchases_rejected")) + QLatin1Char(' ') + p.rejectedStage)
                .trimmed(),
            pupal::kOverdue, KIcons::named(QStringLiteral("block"), pupal::kOverdue));
        alert->setObjectName(QStringLiteral("purchase-rejected"));
        column->addWidget(alert);
    }
    auto *rows = new QWidget;
    auto *rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(8);
    if (p.ticketId > 0)
        rowColumn->addWidget(
            new KInfoRow(S::t(QStringLiteral("quotations_cases")),
                         (p.ticketCode + QLatin1Char(' ') + p.ticketTitle).trimmed()));
    // These four rows are always present, with a dash for an empty value, so the panel keeps its
    // shape from purchase to purchase. The case and the next approval get a row only when there is
    // something to show.
    for (const char *key : {"requester", "supplier", "total", "arrival"}) {
        const QString value = p.fact(key);
        rowColumn->addWidget(new KInfoRow(purchase_detail::caption(m_labels, key),
                                          value.isEmpty() ? QStringLiteral("—") : value));
    }
    if (!p.nextApproval.isEmpty())
        rowColumn->addWidget(
            new KInfoRow(purchase_detail::caption(m_labels, "next_approval"), p.nextApproval));
    KPanelParams panel;
    panel.child = rows;
    auto *info = new KPanel(std::move(panel));
    info->setObjectName(QStringLiteral("purchase-detail-info"));
    column->addWidget(info);
    for (const purchasing::PurchaseItem &item : p.items)
        column->addWidget(itemBlock(item.position, item));
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("purchase-detail-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // The old position is read before the old area is taken away. On the first build there is no
    // old content and the value stays 0.
    int keep = 0;
    if (m_content) {
        if (auto *old = qobject_cast<QScrollArea *>(m_content.data()))
            keep = old->verticalScrollBar() ? old->verticalScrollBar()->value() : 0;
        // Hiding and unparenting take the old area out of the layout at once, so the two are never
        // shown together. Deletion waits for the event loop, because a signal handler of one of
        // its widgets may still be running.
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = scroll;
    m_column->addWidget(scroll);
    // The new area has no final layout yet, and a scroll bar clamps a value to its current range,
    // so setting the position now could lose it. The queued call runs once control is back in the
    // event loop, and is dropped if the area has been deleted by then.
    if (keep > 0)
        QMetaObject::invokeMethod(
            scroll, [scroll, keep] { scroll->verticalScrollBar()->setValue(keep); },
            Qt::QueuedConnection);
}

// Opens the correction dialog for the item with this position, waits for it to close and rebuilds
// after a save. If no item has the position, or no overlay host is found, nothing happens; both
// are checked before the dialog is created, so no widget is left without an owner.
QCoro::Task<void> PurchaseDetailScreen::editReceived(int itemIndex)
{
    QPointer<PurchaseDetailScreen> guard(this);
    const auto found = std::find_if(
        m_purchase->items.cbegin(), m_purchase->items.cend(),
        [itemIndex](const purchasing::PurchaseItem &item) { return item.position == itemIndex; });
    if (found == m_purchase->items.cend())
        co_return;
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return;
    // The constant iterator is turned into an index to get a writable item. The pointer leads into
    // the record's own list, so items must not be added or removed while the dialog is open.
    purchasing::PurchaseItem *item =
        &m_purchase->items[qsizetype(found - m_purchase->items.cbegin())];
    auto *dialog = new ReceivedEditDialog(m_purchase, item, m_labels);
    // The back guard below may be asked after the dialog has been deleted; in that case it lets
    // the close go through.
    QPointer<ReceivedEditDialog> dialogGuard(dialog);
    KOverlayOptions options;
    options.objectName = QStringLiteral("received-edit-dialog");
    options.scrimObjectName = QStringLiteral("received-edit-scrim");
    options.maxWidth = 460;
    // A click outside closes the dialog, unless it is saving.
    options.backGuard = [dialogGuard] { return !dialogGuard || !dialogGuard->isSaving(); };
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(dialog, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // The screen may have been destroyed during the wait, so the guard is tested before anything
    // else. Cancel closes with no value and changes nothing; save() closes with the dialog's
    // title, which then serves as the text of the success message.
    if (!guard || !result || result->toString().isEmpty())
        co_return;
    guard->rebuild();
    KSnackBar::show(guard.data(), result->toString(), KSnackTone::Success);
}

// ---- ReceivedEditDialog

ReceivedEditDialog::ReceivedEditDialog(purchasing::Purchase owner, purchasing::PurchaseItem *item,
                                       QHash<QString, QString> labels, QWidget *parent)
    : QWidget(parent), m_owner(std::move(owner)), m_item(item), m_labels(std::move(labels))
{
    // m_item points into the items of m_owner, and holding m_owner is what keeps that pointer
    // valid. The fields start from the item's edit values, and the item itself is not touched
    // until save() succeeds.
    setObjectName(QStringLiteral("received-edit"));
    const purchasing::PurchaseItem &it = *m_item;
    const auto caption = [this](const char *key) {
        return purchase_detail::caption(m_labels, key);
    };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                               KTheme::kSpaceL);
    column->setSpacing(8);
    column->addWidget(purchase_detail::label(caption("re_title"), KRole::kText, 17, 700));
    if (!it.name.isEmpty())
        column->addWidget(purchase_detail::label(it.name, KRole::kText, 14, 700));
    column->addWidget(purchase_detail::label(caption("re_hint"), KRole::kTextMuted, 12, 400));
    const QString &kind = it.editKind;
    if (kind == u"stock")
        column->addWidget(
            purchase_detail::label(caption("re_stock_note"), KRole::kTextMuted, 12, 400));
    // A locked quantity is still shown, counts in the amount and is sent with the save; it just
    // cannot be typed over. The price stays editable.
    const bool locked = it.qtyLocked;
    if (locked) {
        QLabel *lock = purchase_detail::label(
            caption(kind == u"asset" ? "re_locked_asset" : "re_locked_partial"), pupal::kLocked, 12,
            600);
        lock->setObjectName(QStringLiteral("received-edit-locked"));
        column->addWidget(lock);
    }
    QString qtyCaption = caption("qty");
    const QString &unit = it.unit;
    // The unit is added in brackets, so "kg" gives "<qty> (kg)". The generic value "unit" says
    // nothing to the reader and is left out, as is an empty one.
    if (!unit.isEmpty() && unit != u"unit")
        qtyCaption += QStringLiteral(" (") + unit + QLatin1Char(')');
    QLabel *qtyLabel = purchase_detail::label(qtyCaption, KRole::kTextSecondary, 12, 600);
    qtyLabel->setObjectName(QStringLiteral("received-edit-qty-caption"));
    column->addWidget(qtyLabel);
    m_qty = purchase_detail::numberField(it.editQty, QStringLiteral("received-edit-qty"));
    m_qty->setReadOnly(locked);
    column->addWidget(m_qty);
    column->addWidget(purchase_detail::label(caption("unit_price") + QStringLiteral(" (¥)"),
                                             KRole::kTextSecondary, 12, 600));
    m_price = purchase_detail::numberField(it.editPrice, QStringLiteral("received-edit-price"));
    column->addWidget(m_price);
    m_amount = purchase_detail::label(QString(), KRole::kText, 14, 700);
    m_amount->setObjectName(QStringLiteral("received-edit-amount"));
    column->addWidget(m_amount);
    m_note = new QLineEdit;
    m_note->setObjectName(QStringLiteral("received-edit-note"));
    m_note->setPlaceholderText(caption("re_note"));
    m_note->setMaxLength(500);
    m_note->setMinimumHeight(40);
    column->addWidget(m_note);
    m_error = purchase_detail::label(QString(), pupal::kError, 12.5, 600);
    m_error->setObjectName(QStringLiteral("received-edit-error"));
    m_error->hide();
    column->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(KTheme::kSpaceS);
    buttons->addStretch(1);
    m_cancel = purchase_detail::dialogButton(S::t(QStringLiteral("common_cancel")),
                                             QStringLiteral("received-edit-cancel"),
                                             QStringLiteral("text"));
    connect(m_cancel, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    buttons->addWidget(m_cancel);
    m_save =
        purchase_detail::dialogButton(caption("re_save"), QStringLiteral("received-edit-save"));
    connect(m_save, &QPushButton::clicked, this,
            [this] { kDetach(save(), QStringLiteral("saving a received quantity")); });
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    // Connected only after every widget exists, since refresh() uses the amount label and both
    // buttons as well as the two fields. The direct call then shows the starting amount.
    connect(m_qty, &QLineEdit::textChanged, this, &ReceivedEditDialog::refresh);
    connect(m_price, &QLineEdit::textChanged, this, &ReceivedEditDialog::refresh);
    refresh();
}

// Works from the texts as they stand in the fields, so it follows each keystroke: a quantity of 3
// at a price of 120 gives 360. The price is read as a yen amount, the quantity as a plain decimal.
double ReceivedEditDialog::total() const
{
    return purchasing::decimalOf(m_qty->text()) *
           purchasing::decimalOf(m_price->text(), KAmountKind::Yen);
}

void ReceivedEditDialog::refresh()
{
    m_amount->setText(purchase_detail::caption(m_labels, "re_amount") + QStringLiteral(": ") +
                      purchasing::yen(total()));
    // With both buttons off during a save, and the back guard refusing as well, the dialog stays
    // open until the answer arrives.
    m_cancel->setEnabled(!m_saving);
    m_save->setEnabled(!m_saving);
}

// Posts the correction and, once accepted, writes it into the shared record. After the wait the
// dialog may be gone, so everything needed later is copied into locals first, and members are used
// only behind the guard.
QCoro::Task<void> ReceivedEditDialog::save()
{
    // Stops a second post while the first is under way. The flag is set before the first wait, so
    // no other click can slip in between.
    if (m_saving)
        co_return;
    QPointer<ReceivedEditDialog> guard(this);
    m_saving = true;
    m_error->clear();
    m_error->hide();
    refresh();
    const QString quantity = m_qty->text();
    const QString price = m_price->text();
    const QString note = m_note->text().trimmed();
    // The item outlives the dialog through its purchase, which this coroutine keeps alive.
    const purchasing::Purchase owner = m_owner;
    purchasing::PurchaseItem *item = m_item;
    kjson::Object body;
    body["part_id"] = item->id;
    // The fields' texts go through postedText() for the request, while applyCorrection() later
    // gets the texts as typed.
    body["quantity"] = kjson::jstr(purchasing::postedText(quantity));
    body["unit_price"] = kjson::jstr(purchasing::postedText(price, KAmountKind::Yen));
    body["note"] = kjson::jstr(note);
    try {
        QCoro::Task<kjson::Object> posting = KApi::instance().post(
            area::purchasing::endpoints::kPurchaseReceivedEdit.url(), std::move(body));
        const kjson::Object answer = co_await std::move(posting);
        Q_UNUSED(answer);
    } catch (const KApiError &error) {
        // The flag has to be cleared before refresh(), which sets the buttons from it. The typed
        // values stay in place, so the user can try again, and the record is unchanged.
        if (guard) {
            m_saving = false;
            m_error->setText(kFailureText(error));
            m_error->setVisible(true);
            refresh();
        }
        co_return;
    } catch (...) {
        if (guard) {
            m_saving = false;
            m_error->setText(S::t(QStringLiteral("common_error")));
            m_error->show();
            refresh();
        }
        co_return;
    }
    // The time and the user's name for the new history entry come from this client, not from the
    // server's answer, which is not read.
    const QString at = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QString by = kjson::str(KSession::instance().user(), "name");
    // Runs even if the dialog has vanished, because the server has already accepted the change and
    // the record should match it. The local owner keeps the item alive here.
    purchasing::applyCorrection(*item, quantity, price, note, at, by);
    if (guard)
        KOverlayHost::close(guard.data(), QVariant(purchase_detail::caption(m_labels, "re_title")));
}

// ---- The sent order and the purchase links

QCoro::Task<void> kOpenSentOrderPdf(QWidget *context, qint64 partId, QString title)
{
    // The title is taken by value and so lives in the coroutine's frame; a caller may pass a
    // temporary. The context is only a place to show things, and the guard tells whether it still
    // exists after the download.
    QPointer<QWidget> guard(context);
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return;
    auto *spinner = new QWidget;
    spinner->setObjectName(QStringLiteral("purchase-sent-order-spinner"));
    auto *column = new QVBoxLayout(spinner);
    column->setContentsMargins(28, 28, 28, 28);
    column->addWidget(new KLoading(32, KRole::kAccent), 0, Qt::AlignCenter);
    QPointer<QWidget> spinnerGuard(spinner);
    KOverlayOptions options;
    // The user cannot dismiss the spinner, so every path through the download has to reach the
    // close call below. This is why the try block ends with a catch for everything.
    options.barrierDismissible = false;
    options.backDismissible = false;
    options.objectName = QStringLiteral("purchase-sent-order-progress");
    // The task is kept and not awaited yet: the spinner stands while the download runs, and the
    // wait for its closing comes afterwards.
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(spinner, options);

    QByteArray bytes;
    QString failure;
    try {
        kjson::Object query;
        query["part_id"] = partId;
        QCoro::Task<QByteArray> fetching = KApi::instance().getBytes(
            area::purchasing::endpoints::kPurchaseSentOrder.url(), std::move(query));
        bytes = co_await std::move(fetching);
        // The byte fetch also takes archives and calendar files; only a PDF is shown.
        if (!KPdfPreviewPage::isPdf(bytes)) {
            // Emptying the bytes is what marks the failure for the check further down. An archive,
            // for example, arrives without an error but ends up in the message branch.
            bytes.clear();
            failure = S::t(QStringLiteral("md_pdf_failed"));
        }
    } catch (const KApiError &) {
        // The current exception can only be fetched inside the handler, so the text is made here
        // although it is shown later.
        failure = kFailureText(std::current_exception(), S::t(QStringLiteral("md_pdf_failed")));
    } catch (const std::exception &error) {
        qCWarning(lcPurchaseDetail) << "[purchasing] sent order failed:" << error.what();
        failure = S::t(QStringLiteral("md_pdf_failed"));
    } catch (...) {
        failure = S::t(QStringLiteral("md_pdf_failed"));
    }
    if (spinnerGuard)
        KOverlayHost::close(spinnerGuard.data(), std::nullopt);
    // Waits until the spinner's dialog has really ended before a message or the preview appears.
    const std::optional<QVariant> closed = co_await std::move(shown);
    Q_UNUSED(closed);
    if (!guard)
        co_return;
    // Covers failed requests, empty answers and content that is not a PDF. A blank failure text is
    // replaced, so the message is never empty.
    if (bytes.isEmpty()) {
        purchase_detail::failureSnack(guard.data(), failure.trimmed().isEmpty()
                                                        ? S::t(QStringLiteral("md_pdf_failed"))
                                                        : failure);
        co_return;
    }
    QCoro::Task<void> previewing = KPdfPreviewPage::open(guard.data(), std::move(bytes),
                                                         title + QStringLiteral(".pdf"), title);
    co_await std::move(previewing);
}

namespace purchase_detail {

/// The link's confirmation; in a narrow window its buttons stand one under the other.
QWidget *linkDialog(const QString &link, bool narrow)
{
    const QString lang = KSession::instance().lang();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("purchase-link-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                               KTheme::kSpaceL);
    column->setSpacing(10);
    QLabel *title =
        label(purchasing::purchaseLinkText(lang, QStringLiteral("title")), KRole::kText, 17, 700);
    title->setObjectName(QStringLiteral("purchase-link-title"));
    column->addWidget(title);
    column->addWidget(label(purchasing::purchaseLinkText(lang, QStringLiteral("hint")),
                            KRole::kTextMuted, 12, 400));
    QLabel *address = label(link, KRole::kText, 13, 500);
    address->setObjectName(QStringLiteral("purchase-link-address"));
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address->setWordWrap(true);
    column->addWidget(address);
    // The buttons are added as cancel, copy, open in both cases. From left to right, open stands
    // last; from bottom to top it comes out on top with cancel at the bottom. The stretch that
    // pushes the row to the right is used only in the wide form.
    auto *buttons = new QBoxLayout(narrow ? QBoxLayout::BottomToTop : QBoxLayout::LeftToRight);
    buttons->setSpacing(KTheme::kSpaceS);
    if (!narrow)
        buttons->addStretch(1);
    QPushButton *cancel =
        dialogButton(S::t(QStringLiteral("common_cancel")), QStringLiteral("purchase-link-cancel"),
                     QStringLiteral("text"));
    // The dialog is closed through its content widget, which is also the connection's context. The
    // values "copy" and "open" given by the other two buttons are the ones kOpenPurchaseLink()
    // compares with, so they must be changed together.
    QObject::connect(cancel, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, std::nullopt); });
    buttons->addWidget(cancel);
    QPushButton *copy =
        dialogButton(purchasing::purchaseLinkText(lang, QStringLiteral("copy")),
                     QStringLiteral("purchase-link-copy"), QStringLiteral("outlined"));
    copy->setIcon(KIcons::named(QStringLiteral("content_copy"), KRole::kAccent));
    QObject::connect(copy, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(QStringLiteral("copy"))); });
    buttons->addWidget(copy);
    QPushButton *open = dialogButton(purchasing::purchaseLinkText(lang, QStringLiteral("open")),
                                     QStringLiteral("purchase-link-open"));
    open->setIcon(KIcons::named(QStringLiteral("open_in_new"), KRole::kOnAccent));
    QObject::connect(open, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(QStringLiteral("open"))); });
    buttons->addWidget(open);
    column->addLayout(buttons);
    return content;
}

} // namespace purchase_detail

// Opens a purchase link according to its kind: None does nothing, House goes to a place inside the
// app without asking, and the rest is shown in full for the user to copy or open. The link is
// trimmed first, so stray blanks affect neither the kind nor the address.
QCoro::Task<void> kOpenPurchaseLink(QWidget *context, QString link)
{
    link = link.trimmed();
    const purchasing::PurchaseLinkKind kind = purchasing::purchaseLinkKind(link);
    if (kind == purchasing::PurchaseLinkKind::None)
        co_return;
    // This path needs no context widget, since the navigation is global; that is why it comes
    // before the host is looked up.
    if (kind == purchasing::PurchaseLinkKind::House) {
        QCoro::Task<bool> opening = KNav::instance().openDestination(link);
        const bool opened = co_await std::move(opening);
        Q_UNUSED(opened);
        co_return;
    }
    QPointer<QWidget> guard(context);
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return;
    KOverlayOptions options;
    options.objectName = QStringLiteral("purchase-link-dialog");
    options.maxWidth = 480;
    // The width is taken once, when the dialog is built: at 519 the buttons are stacked, at 520
    // they stand in a row. Resizing the window afterwards does not rearrange them.
    QCoro::Task<std::optional<QVariant>> shown =
        host->showDialog(purchase_detail::linkDialog(link, host->area().width() < 520), options);
    const std::optional<QVariant> choice = co_await std::move(shown);
    // Without a choice, or with the calling widget gone, neither the clipboard nor the browser is
    // touched.
    if (!guard || !choice)
        co_return;
    if (choice->toString() == u"copy") {
        QGuiApplication::clipboard()->setText(link);
        KSnackBar::show(
            guard.data(),
            purchasing::purchaseLinkText(KSession::instance().lang(), QStringLiteral("copied")),
            KSnackTone::Success);
    } else if (choice->toString() == u"open") {
        // Confirmed by the user: the shop opens in the system browser, whatever its host.
        QDesktopServices::openUrl(QUrl(link, QUrl::StrictMode));
    }
}
