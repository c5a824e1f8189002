/*
 * Shows one shipment from a server payload and lets the user accept or complete its delivery. Each
 * payload replaces the page model and the whole content widget is built anew from it, so no row is
 * updated in place. The two actions are coroutines: they open a dialog or a sheet, wait for the
 * answer, then post a form through one shared sending step that blocks the buttons, reports the
 * result and awaits the reload. Code that goes on using the widget after a wait checks a guarded
 * pointer first, since the widget may be gone by then.
 */
#include "screens/field_pages/shipping_detail.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "screens/field_pages/common.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/field_style.h"
#include "screens/field_pages/model/endpoints.h"
#include "screens/field_pages/model/field_pages_model.h"
#include "screens/field_pages/model/field_values.h"
#include "screens/field_pages/shipping_screen.h"
#include "ui/kit/cards.h"
#include "ui/kit/format.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/kit/tint_chip.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace area::field_pages {

namespace shipping_detail_view {

constexpr int kPreviewRadius = 10;
constexpr int kNotesLines = 3;
constexpr int kRowIcon = 18;

/// The texts that are not empty, joined by " · ".
QString joined(std::initializer_list<QString> texts)
{
    QStringList parts;
    for (const QString &text : texts) {
        // Skipping empties avoids stray separators: "10:30", "" and "late" give "10:30 · late". If
        // all are empty the result is empty, and the history then leaves its detail line out.
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(QStringLiteral(" · "));
}

/// The last segment of an address's path, for naming a picture button.
QString fileNameOf(const QString &url)
{
    // The query goes first, because it may contain slashes itself: "a/b/p.jpg?x=1/2" is cut to
    // "a/b/p.jpg" and then to "p.jpg".
    const QString path = url.section(QLatin1Char('?'), 0, 0);
    const QString name = path.section(QLatin1Char('/'), -1);
    // An address ending in a slash has no last segment; the whole address then serves, so the
    // button still gets a name.
    return name.isEmpty() ? url : name;
}

} // namespace shipping_detail_view

namespace sdv = shipping_detail_view;

// ---- the proof preview

ShippingProofPreview::ShippingProofPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shipping-proof-preview"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Stays hidden until a picture has been read, so that the layout around it keeps no empty
    // space of this height.
    hide();
}

// Reads a local picture at a reduced size. A file that cannot be read leaves a null image, which
// hides the preview and also drops the picture shown before.
void ShippingProofPreview::setPhoto(const QString &path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, without which photos taken upright may lie on
    // their side.
    reader.setAutoTransform(true);
    // The size comes without decoding the picture and may be invalid for some files; these are
    // then read at their full size.
    const QSize size = reader.size();
    // Only wide pictures are reduced, never enlarged. The height bound is the picture's own, so
    // the width decides: with a limit of 1000, a picture of 4000 × 3000 is decoded as 1000 × 750.
    // The size is the stored one, before the orientation turns it.
    if (size.isValid() && size.width() > kDecodeWidth)
        reader.setScaledSize(size.scaled(kDecodeWidth, size.height(), Qt::KeepAspectRatio));
    m_image = reader.read();
    setVisible(!m_image.isNull());
    // Needed when one photo replaces another: the widget is visible already, so the call above
    // changes nothing and causes no repaint.
    update();
}

void ShippingProofPreview::paintEvent(QPaintEvent *)
{
    // Also keeps the scale below from dividing by a width of zero.
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), sdv::kPreviewRadius, sdv::kPreviewRadius);
    // Set before drawing, as the picture is larger than the box in one direction and would
    // otherwise cover the rounded corners too.
    painter.setClipPath(clip);
    // Cover: scaled to fill the box, the overflow cut evenly on both sides.
    const QSizeF box = size();
    const QSizeF picture = m_image.size();
    // The larger ratio fills the box: 300 × 150 px and a picture of 1000 × 1000 give max(0.3,
    // 0.15) = 0.3, so it is drawn at 300 × 300 from y = -75, losing 75 px above and below.
    const qreal scale = std::max(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF shown = picture * scale;
    const QRectF target((box.width() - shown.width()) / 2, (box.height() - shown.height()) / 2,
                        shown.width(), shown.height());
    painter.drawImage(target, m_image);
}

// ---- the detail

ShippingDetail::ShippingDetail(QWidget *parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(kShippingDetailBody));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
}

// The callback may be left unset; `send` tests it and then finishes without a reload.
void ShippingDetail::setReload(std::function<QCoro::Task<void>()> reload)
{
    m_reload = std::move(reload);
}

// Everything read from the old page is replaced here, which can happen while a dialog is open.
// Handlers and coroutines therefore work on their own copies of the values they need later.
void ShippingDetail::setPayload(const kjson::Object &payload)
{
    m_page = ShippingDetailPage::fromJson(payload);
    rebuild();
}

// Captions come with the payload and not from the app's own texts. A caption may be empty, so the
// places that need a spoken name bring their own substitute.
QString ShippingDetail::label(const char *key) const
{
    return m_page.label(QString::fromLatin1(key));
}

// Swaps the content widget for one built from the current page.
void ShippingDetail::rebuild()
{
    if (m_content) {
        // Deletion waits for the event loop, because a button inside may still be handling its
        // click. Until then the old content would stand beside the new one, so it is hidden at
        // once.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content();
    m_column->addWidget(m_content);
}

// Keeps the flag as well as switching the buttons, so that buttons built later can take it over.
// Either button may be missing, depending on what the page allows.
void ShippingDetail::setBusy(bool busy)
{
    m_busy = busy;
    if (m_accept)
        m_accept->setEnabled(!busy);
    if (m_complete)
        m_complete->setEnabled(!busy);
}

// Builds the page from top to bottom in one go: head, actions, information, proof, items, history.
// It runs without a wait, so references into `m_page` hold until it returns.
QWidget *ShippingDetail::content()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("shipping-detail-content"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(12);
    // Both pointers still name buttons of the content being replaced. Clearing them first means
    // that a page without these actions, or without a shipment, leaves null and not a pointer to a
    // deleted button.
    m_accept = nullptr;
    m_complete = nullptr;

    const ShippingDetailPage &s = m_page;
    // With no shipment chosen, the empty notice is the whole page, and the return skips everything
    // that reads shipment fields.
    if (!s.hasSelected) {
        auto *empty =
            new KEmpty(S::t(QStringLiteral("v18_empty")),
                       KIcons::named(QStringLiteral("local_shipping"), KTone::kSteelGrey));
        empty->setObjectName(QStringLiteral("shipping-detail-empty"));
        column->addWidget(empty);
        column->addStretch(1);
        return page;
    }

    // Header: the chips, the title and the client.
    auto *head = new QWidget;
    auto *headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(0, 0, 0, 0);
    headColumn->setSpacing(6);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(6);
    // The key only goes into the object name; label and tone come from the chip itself.
    for (const auto &[key, chip] :
         {std::pair{"status", s.status}, std::pair{"priority", s.priority}}) {
        auto *view = new KTintChip(chip.label, field_style::shippingTone(chip.tone));
        view->setObjectName(QStringLiteral("shipping-") + QString::fromLatin1(key));
        chips->addWidget(view);
    }
    chips->addStretch(1);
    headColumn->addLayout(chips);
    headColumn->addWidget(fieldLabel(s.title, field_pages_type::kShippingTitlePx, QFont::Bold,
                                     KTheme::kText, QStringLiteral("shipping-title")));
    headColumn->addWidget(fieldLabel(s.client, field_pages_type::kShippingClientPx, QFont::Normal,
                                     KTone::kSteelGrey, QStringLiteral("shipping-client")));
    auto *headCard = new KCard(head);
    headCard->setObjectName(QStringLiteral("shipping-head"));
    column->addWidget(headCard);

    // The actions the server allows now.
    const bool canAccept = s.canAccept;
    const bool canComplete = s.canComplete;
    // The row is left out when neither action is allowed, which also saves its spacing in the
    // column.
    if (canAccept || canComplete) {
        auto *actions = new QWidget;
        actions->setObjectName(QStringLiteral("shipping-actions"));
        auto *row = new QHBoxLayout(actions);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        if (canAccept) {
            m_accept =
                new QPushButton(KIcons::named(QStringLiteral("local_shipping"), KTheme::kPrimary),
                                label("logistics_accept_delivery"));
            m_accept->setObjectName(QStringLiteral("shipping-accept"));
            m_accept->setProperty("kind", QStringLiteral("outlined"));
            // A button without a caption shows just its icon, so it gets a fixed word to be read
            // out.
            m_accept->setAccessibleName(m_accept->text().isEmpty() ? QStringLiteral("accept")
                                                                   : m_accept->text());
            // The click handler cannot wait for a coroutine, so the task is handed over to run on
            // its own, with a text that describes it.
            connect(m_accept, &QPushButton::clicked, this,
                    [this] { kDetach(accept(), QStringLiteral("accepting a delivery")); });
            // Equal stretch gives two buttons half the row each, and a single one the full width.
            row->addWidget(m_accept, 1);
        }
        if (canComplete) {
            m_complete = new QPushButton(KIcons::named(QStringLiteral("check"), Qt::white),
                                         label("logistics_complete_delivery"));
            m_complete->setObjectName(QStringLiteral("shipping-complete"));
            m_complete->setProperty("kind", QStringLiteral("filled"));
            m_complete->setAccessibleName(m_complete->text().isEmpty() ? QStringLiteral("complete")
                                                                       : m_complete->text());
            connect(m_complete, &QPushButton::clicked, this,
                    [this] { kDetach(complete(), QStringLiteral("completing a delivery")); });
            row->addWidget(m_complete, 1);
        }
        column->addWidget(actions);
        // The reload inside `send` rebuilds this page while the flag is still set. Without this
        // line the new buttons would be enabled before the sending has ended.
        setBusy(m_busy);
    }

    // The information rows: the first nine always show, at least "—".
    QList<QWidget *> rows;
    // Makes one row and appends it to `rows`, so the order of the calls below is the order on the
    // page. The row is returned for those that need a click handler.
    const auto info = [&rows](const QString &name, const QString &caption, const QString &value,
                              bool tappable = false, const QString &icon = {}) {
        auto *row = new KInfoRow(caption, value, tappable,
                                 icon.isEmpty() ? QIcon() : KIcons::named(icon, KTheme::kPrimary));
        row->setObjectName(QStringLiteral("shipping-info-") + name);
        // A row the server gave no label is read out by its value.
        row->setAccessibleName(caption.isEmpty() ? value : caption);
        rows.append(row);
        return row;
    };
    info(QStringLiteral("recipient"), S::t(QStringLiteral("ship_recipient")),
         kDashIfEmpty(s.recipient));
    const QString address = s.address;
    // A blank address has nothing to look up: its row shows "—" and no map.
    const bool mapped = !address.trimmed().isEmpty();
    KInfoRow *addressRow =
        info(QStringLiteral("address"), label("logistics_recipient_address"), kDashIfEmpty(address),
             mapped, mapped ? QStringLiteral("map") : QString());
    // The handler keeps its own copy of the address, as the page it came from may be replaced. It
    // is connected under the same test that makes the row tappable, so the look and the behaviour
    // agree.
    if (mapped)
        connect(addressRow, &QAbstractButton::clicked, this, [address] { kMap(address); });
    const QString contact = s.contact;
    const QString phone = shippingPhone(contact);
    // Shows the contact text as it came, while the call uses the number taken out of it. If that
    // number is empty the row has no call icon and does not react to a tap.
    KInfoRow *contactRow =
        info(QStringLiteral("contact"), label("logistics_recipient_contact"), kDashIfEmpty(contact),
             !phone.isEmpty(), phone.isEmpty() ? QString() : QStringLiteral("call"));
    if (!phone.isEmpty())
        connect(contactRow, &QAbstractButton::clicked, this, [phone] { kCall(phone); });
    // Each entry holds the name for the object, the key of the caption and the value; the first
    // two can differ, as with "deadline".
    const std::tuple<const char *, const char *, QString> dashed[] = {
        {"deadline", "fab_transit_deadline_departed", s.deadline},
        {"dispatch_date", "dispatch_date", s.dispatchDate},
        {"provider", "logistics_transport_provider", s.provider},
        {"mode", "logistics_delivery_mode", s.mode},
        {"distance", "logistics_route_distance", s.distance},
        {"minutes", "logistics_route_eta", s.minutes},
    };
    // An empty value still gets its row with a dash, unlike the two optional rows that follow.
    for (const auto &[key, caption, value] : dashed)
        info(QString::fromLatin1(key), label(caption), kDashIfEmpty(value));
    // The service note and the delivery time appear only when they hold something, so a shipment
    // without them ends after the rows with dashes.
    if (!s.serviceNote.isEmpty())
        info(QStringLiteral("service_note"), label("logistics_service_note"), s.serviceNote);
    if (!s.deliveredAt.isEmpty())
        info(QStringLiteral("delivered_at"), label("logistics_delivery_status_delivered"),
             s.deliveredAt);
    // The section needs a heading, so an empty server title gives way to the app's own text.
    const QString infoTitle = label("logistics_deliveries_detail_title");
    auto *section = new KInfoSection(
        infoTitle.isEmpty() ? S::t(QStringLiteral("v18_details")) : infoTitle, rows);
    section->setObjectName(QStringLiteral("shipping-info"));
    column->addWidget(section);

    // The proof of delivery, opened as it is (no credentials).
    const QString proof = s.deliveryPhoto;
    if (!proof.isEmpty()) {
        auto *photo = new QPushButton(KIcons::named(QStringLiteral("image"), KTheme::kPrimary),
                                      label("logistics_view_delivery_photo"));
        photo->setObjectName(QStringLiteral("shipping-delivery-photo"));
        photo->setProperty("kind", QStringLiteral("outlined"));
        // Without a caption the button is named after the picture's file, for example "p.jpg".
        photo->setAccessibleName(photo->text().isEmpty() ? sdv::fileNameOf(proof) : photo->text());
        connect(photo, &QPushButton::clicked, this, [this, proof] { v18openImage(this, proof); });
        column->addWidget(photo);
    }

    // Items.
    column->addWidget(new KSectionTitle(label("logistics_receipt_items_title")));
    const QList<ShippingItem> &parts = s.parts;
    // An empty list gets a notice in place of the card, so the section title above never stands
    // alone.
    if (parts.isEmpty()) {
        auto *none = new KEmpty(label("logistics_receipt_items_empty"),
                                KIcons::named(QStringLiteral("inventory_2"), KTone::kSteelGrey));
        none->setObjectName(QStringLiteral("shipping-items-empty"));
        column->addWidget(none);
    } else {
        QList<QWidget *> lines;
        for (int i = 0; i < parts.size(); ++i) {
            const ShippingItem &part = parts.at(i);
            auto *line = new QWidget;
            // The index keeps the names apart, even for two items with equal texts.
            line->setObjectName(QStringLiteral("shipping-item-%1").arg(i));
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(0, 8, 0, 8);
            row->setSpacing(10);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            texts->addWidget(fieldLabel(part.name, field_pages_type::kShippingRowTitlePx,
                                        QFont::Medium, KTheme::kText));
            const QString &notes = part.notes;
            // No label is made for empty notes; an empty one would still take up a line and the
            // spacing before it.
            if (!notes.isEmpty())
                texts->addWidget(fieldLabel(notes, field_pages_type::kShippingRowDetailPx,
                                            QFont::Normal, KTone::kSteelGrey));
            // The texts take all the width that is left, which pushes the quantity to the right
            // edge.
            row->addLayout(texts, 1);
            auto *qty = new KKitLabel(part.qty, field_pages_type::kShippingQuantityPx, QFont::Bold,
                                      KTheme::kText);
            row->addWidget(qty, 0, Qt::AlignRight | Qt::AlignVCenter);
            lines.append(line);
        }
        column->addWidget(
            fieldRowsCard(lines, QStringLiteral("shipping-items"), QMargins(14, 4, 14, 4)));
    }

    // History.
    column->addWidget(new KSectionTitle(label("work_history")));
    const QList<ShippingStep> &history = s.history;
    // Same pattern as the items: a notice for an empty list, else one card with a line for each
    // step.
    if (history.isEmpty()) {
        auto *none = new KEmpty(label("logistics_history_empty"),
                                KIcons::named(QStringLiteral("history"), KTone::kSteelGrey));
        none->setObjectName(QStringLiteral("shipping-history-empty"));
        column->addWidget(none);
    } else {
        QList<QWidget *> lines;
        for (int i = 0; i < history.size(); ++i) {
            const ShippingStep &entry = history.at(i);
            auto *line = new QWidget;
            line->setObjectName(QStringLiteral("shipping-history-%1").arg(i));
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(0, 8, 0, 8);
            row->setSpacing(10);
            // Aligned to the top, so the icon stays beside the caption when the details below it
            // make the line higher.
            row->addWidget(
                new KIconView(KIcons::named(QStringLiteral("history"), KTone::kSteelGrey),
                              sdv::kRowIcon, KTone::kSteelGrey),
                0, Qt::AlignTop);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            const QString &caption = entry.label;
            texts->addWidget(fieldLabel(caption, field_pages_type::kShippingRowTitlePx,
                                        QFont::Medium, KTheme::kText));
            // Time, person and notes share one line; whichever of them is missing leaves no gap.
            const QString meta = sdv::joined({entry.when, entry.who, entry.notes});
            if (!meta.isEmpty())
                texts->addWidget(fieldLabel(meta, field_pages_type::kShippingRowDetailPx,
                                            QFont::Normal, KTone::kSteelGrey));
            row->addLayout(texts, 1);
            const QString &photo = entry.photo;
            if (!photo.isEmpty()) {
                auto *open = new QToolButton;
                open->setObjectName(QStringLiteral("shipping-history-photo-%1").arg(i));
                open->setAutoRaise(true);
                open->setIcon(KIcons::named(QStringLiteral("image"), KTheme::kPrimary));
                open->setIconSize(QSize(22, 22));
                // The button shows an icon only, so this text is both its tooltip and what is read
                // out: the step's caption, or the picture's file name when there is none.
                const QString name = caption.isEmpty() ? sdv::fileNameOf(photo) : caption;
                open->setAccessibleName(name);
                open->setToolTip(name);
                // Captures the address by value, because `photo` is a reference into a page that
                // the next payload replaces.
                connect(open, &QToolButton::clicked, this,
                        [this, photo] { v18openImage(this, photo); });
                row->addWidget(open, 0, Qt::AlignVCenter);
            }
            lines.append(line);
        }
        column->addWidget(
            fieldRowsCard(lines, QStringLiteral("shipping-history"), QMargins(14, 4, 14, 4)));
    }
    // Takes up the spare height, so that the cards keep their own heights at the top of a tall
    // window.
    column->addStretch(1);
    return page;
}

// ---- actions

QCoro::Task<void> ShippingDetail::accept()
{
    // Becomes null when the widget is destroyed, which may happen while the dialog is open; `this`
    // would then dangle without notice.
    QPointer<ShippingDetail> self(this);
    KOverlayHost *host = KOverlayHost::of(this);
    // Without a host there is nowhere to show the dialog, and while a form is being sent no second
    // one is started.
    if (!host || m_busy)
        co_return;
    // Taken before the dialog opens: if another shipment is loaded meanwhile, the form still names
    // the one the user was looking at.
    const qint64 id = m_page.id;

    // A fresh field for each dialog.
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("shipping-accept-dialog"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(10);
    column->addWidget(fieldLabel(label("logistics_accept_delivery"),
                                 field_pages_type::kShippingAcceptTitlePx, QFont::Bold,
                                 KTheme::kText, QStringLiteral("shipping-accept-title")));
    const QString caption = label("logistics_delivery_vehicle");
    column->addWidget(fieldLabel(caption, field_pages_type::kShippingFieldCaptionPx,
                                 QFont::DemiBold, KTone::kSlate700));
    auto *vehicle = new QLineEdit;
    vehicle->setObjectName(QStringLiteral("shipping-vehicle"));
    vehicle->setPlaceholderText(label("logistics_delivery_vehicle_placeholder"));
    // The caption names the field; if it is empty, the placeholder does.
    vehicle->setAccessibleName(caption.isEmpty() ? vehicle->placeholderText() : caption);
    column->addWidget(vehicle);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(S::t(QStringLiteral("v18_cancel")));
    cancel->setObjectName(QStringLiteral("shipping-accept-cancel"));
    cancel->setProperty("kind", QStringLiteral("text"));
    auto *confirm = new QPushButton(S::t(QStringLiteral("v18_confirm")));
    confirm->setObjectName(QStringLiteral("shipping-accept-confirm"));
    confirm->setProperty("kind", QStringLiteral("filled"));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    // Closing without a value is how the code after the wait tells a cancel from a confirmation.
    connect(cancel, &QPushButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, std::nullopt); });
    // Hands the text over as the dialog's result. An empty field still counts as an answer, so
    // confirming without a vehicle sends an empty value, while cancelling sends nothing.
    const auto yes = [dialog, vehicle] { KOverlayHost::close(dialog, QVariant(vehicle->text())); };
    connect(confirm, &QPushButton::clicked, dialog, yes);
    // The Enter key in the field does the same as the confirm button.
    connect(vehicle, &QLineEdit::returnPressed, dialog, yes);

    KOverlayOptions options;
    options.objectName = QStringLiteral("shipping-accept-surface");
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(dialog, std::move(options));
    const std::optional<QVariant> answer = co_await std::move(showing);
    // The order matters: `self` is tested first, since reading `m_busy` needs a living widget. The
    // flag is tested again because another form may have started while the dialog was open, and
    // the type test ensures that the answer is a text.
    if (!self || !answer || answer->typeId() != QMetaType::QString || m_busy)
        co_return;
    KMultipartForm form;
    form.addField(QStringLiteral("action"), QStringLiteral("accept_delivery"));
    form.addField(QStringLiteral("shipment_id"), QString::number(id));
    // Outer spaces are dropped: " AB 12 " is sent as "AB 12".
    form.addField(QStringLiteral("delivery_vehicle"), answer->toString().trimmed());
    QCoro::Task<void> sending = send(std::move(form));
    co_await std::move(sending);
}

// Picks a photo and stores its path in the slot shared with `complete`. It touches no member and
// gets guarded pointers, because the sheet, or the whole page, can disappear while the picker is
// open.
QCoro::Task<void> ShippingDetail::pickProof(QPointer<QWidget> page,
                                            QPointer<ShippingProofPreview> preview,
                                            std::shared_ptr<QString> slot)
{
    QCoro::Task<std::optional<QString>> picking = v18pickPhoto(page);
    // Turns a failure of the picker into a value that can be tested, so it is handled here and
    // does not escape from the detached task.
    const KOutcome<std::optional<QString>> picked = co_await kAttempt(std::move(picking));
    if (!picked.ok()) {
        // The message is shown on the page, so without a page the failure is passed over silently.
        if (page)
            v18snack(page, v18err(picked.failure()), false);
        co_return;
    }
    // A cancelled picker keeps the photo picked before; a closed sheet takes none.
    if (!picked.value() || !preview)
        co_return;
    *slot = *picked.value();
    // The slot decides what is sent and is filled just before; the preview only shows it. Picking
    // again overwrites both.
    preview->setPhoto(*slot);
}

// Follows the same course as `accept`, with a sheet in place of the dialog and a photo that is
// picked while the sheet stays open.
QCoro::Task<void> ShippingDetail::complete()
{
    QPointer<ShippingDetail> self(this);
    KOverlayHost *host = KOverlayHost::of(this);
    // The same conditions as for accepting: a host to show the sheet, and no form on its way.
    if (!host || m_busy)
        co_return;
    // The id is fixed now, so a payload arriving while the sheet is open cannot redirect the form.
    const qint64 id = m_page.id;

    // A fresh notes field and an empty photo slot for each sheet.
    auto slot = std::make_shared<QString>();
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("shipping-complete-sheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(10);
    column->addWidget(fieldLabel(label("logistics_complete_delivery"),
                                 field_pages_type::kShippingCompleteTitlePx, QFont::Bold,
                                 KTheme::kText, QStringLiteral("shipping-complete-title")));
    column->addWidget(fieldLabel(label("logistics_delivery_photo_required"),
                                 field_pages_type::kShippingRowDetailPx, QFont::Normal,
                                 KTone::kSteelGrey, QStringLiteral("shipping-complete-hint")));
    // It starts hidden, so the sheet has no blank area until the first photo is picked.
    auto *preview = new ShippingProofPreview;
    column->addWidget(preview);
    auto *camera = new QPushButton(KIcons::named(QStringLiteral("photo_camera"), KTheme::kPrimary),
                                   label("logistics_delivery_proof_title"));
    camera->setObjectName(QStringLiteral("shipping-proof"));
    camera->setProperty("kind", QStringLiteral("outlined"));
    camera->setAccessibleName(camera->text().isEmpty() ? QStringLiteral("photo") : camera->text());
    column->addWidget(camera);
    auto *notes = new QPlainTextEdit;
    notes->setObjectName(QStringLiteral("shipping-notes"));
    notes->setPlaceholderText(label("logistics_delivery_notes_placeholder"));
    notes->setAccessibleName(notes->placeholderText().isEmpty() ? QStringLiteral("notes")
                                                                : notes->placeholderText());
    // Room for three lines of text and 16 px more: a line spacing of 17 px gives 3 × 17 + 16 = 67
    // px.
    notes->setFixedHeight(sdv::kNotesLines * notes->fontMetrics().lineSpacing() + 16);
    column->addWidget(notes);
    auto *submit = new QPushButton(KIcons::named(QStringLiteral("check"), Qt::white),
                                   label("logistics_complete_delivery"));
    submit->setObjectName(QStringLiteral("shipping-complete-submit"));
    submit->setProperty("kind", QStringLiteral("filled"));
    submit->setAccessibleName(submit->text().isEmpty() ? QStringLiteral("complete")
                                                       : submit->text());
    column->addWidget(submit);

    // The picker belongs to the detail, so the picked file outlives the sheet until it is sent.
    QPointer<QWidget> page(this);
    // The preview belongs to the sheet and is destroyed with it; this pointer then turns null,
    // which is how `pickProof` knows that the sheet is gone.
    QPointer<ShippingProofPreview> shown(preview);
    // The handler shares ownership of the slot and passes it on, so a picker that returns late
    // still has a valid string to work with, even after `complete` has finished.
    connect(camera, &QPushButton::clicked, sheet, [page, shown, slot] {
        kDetach(pickProof(page, shown, slot), QStringLiteral("picking a delivery proof"));
    });
    // The notes are read at the moment of the tap and travel as the result, so nothing has to be
    // read from the sheet's widgets after it closes.
    connect(submit, &QPushButton::clicked, sheet,
            [sheet, notes] { KOverlayHost::close(sheet, QVariant(notes->toPlainText())); });

    KOverlayOptions options;
    options.dragHandle = true;
    options.maxHeightFactor = 1.0;
    options.objectName = QStringLiteral("shipping-complete-surface");
    QCoro::Task<std::optional<QVariant>> showing = host->showSheet(sheet, std::move(options));
    const std::optional<QVariant> answer = co_await std::move(showing);
    // A sheet dismissed without submitting gives no answer and nothing is sent. The widget is
    // tested before its busy flag, as in `accept`.
    if (!self || !answer || answer->typeId() != QMetaType::QString || m_busy)
        co_return;
    KMultipartForm form;
    form.addField(QStringLiteral("action"), QStringLiteral("complete_delivery"));
    form.addField(QStringLiteral("shipment_id"), QString::number(id));
    form.addField(QStringLiteral("delivery_notes"), answer->toString().trimmed());
    // The slot is read only now, after the sheet has closed, so the last photo picked counts. With
    // an empty slot the form carries no photo field.
    if (!slot->isEmpty())
        v18file(form, QStringLiteral("delivery_photo"), *slot);
    QCoro::Task<void> sending = send(std::move(form));
    co_await std::move(sending);
}

// The common last step of both actions. It owns the form and holds the busy flag from before the
// request until after the reload.
QCoro::Task<void> ShippingDetail::send(KMultipartForm form)
{
    QPointer<ShippingDetail> self(this);
    // Set before the first wait, so a second tap finds the buttons disabled and the actions' own
    // tests stop as well.
    setBusy(true);
    QCoro::Task<kjson::Object> posting = KApi::instance().postMultipart(
        area::field_pages::endpoints::kShippingPage.url(), std::move(form));
    // A failed request comes back as an outcome and not as an exception, so the lines that release
    // the buttons are still reached.
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(posting));
    // If the widget has been destroyed during the request, there is nothing left to update and no
    // flag to reset.
    if (!self)
        co_return;
    if (answer.ok()) {
        // The server's own message is preferred; an answer without one is reported with the app's
        // general text.
        const QString message = kjson::str(kjson::at(answer.value(), "message"));
        v18snack(this, message.isEmpty() ? S::t(QStringLiteral("v18_saved")) : message);
        // Awaited with the buttons still blocked, so the user cannot repeat an action on the old
        // state. The reload is a second wait, hence the second test of `self` after it.
        if (m_reload) {
            QCoro::Task<void> reloading = m_reload();
            co_await std::move(reloading);
            if (!self)
                co_return;
        }
    } else {
        // After a failure the page is not reloaded: the same shipment stays, and its buttons come
        // back for another try.
        v18snack(this, v18err(answer.failure()), false);
    }
    // Reached after success and failure alike. It works on whichever buttons exist now, which
    // after a reload can be new ones, or none if the page no longer allows an action.
    setBusy(false);
}

} // namespace area::field_pages
