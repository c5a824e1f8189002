// The production panel's site plan (construction tab) and delivery settings (transit tab):
// their dialogs and what they send.
#include "screens/dadi_factory/factory_panel.h"

#include "core/json_read.h"
#include "dadi/dadi.h"
#include "screens/dadi_factory/dadi_factory_type.h"
#include "screens/dadi_factory/model/factory_site_page.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QColor kSiteInk = KRole::kText;
constexpr QColor kSiteSlate = KRole::kTextMuted;
// Used twice: as the width limit handed to the overlay host for both dialogs, and as the fallback
// width of a scroll area that holds no widget yet.
constexpr int kSiteDialogWidth = 600;
// The toggle handler in sitePlan enforces this limit, but the toolbox heading spells out the 5 in
// its three translations. A change here needs those texts changed too.
constexpr qsizetype kMostBoxes = 5;

/// A scroll area as tall as what it holds: the dialog takes its height and the window's
/// limit makes it scroll.
class SiteFitScroll final : public QScrollArea {
public:
    // With a resizable widget the form follows the viewport's width, which is why the horizontal
    // bar can stay off: long labels and fields are laid out within the width instead of scrolling
    // sideways.
    explicit SiteFitScroll(QWidget *parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("factory-dialog-scroll"));
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    }
    // QScrollArea's own hint is capped at a size derived from the font, so a long form would start
    // out cramped. This override reports the form's full height instead: a form hinting 560 by 700
    // gives 560 by 702. With no widget set it gives 600 by 102.
    [[nodiscard]] QSize sizeHint() const override
    {
        const QSize inner = widget() ? widget()->sizeHint() : QSize(kSiteDialogWidth, 100);
        return {inner.width(), inner.height() + 2};
    }
};

// The KCSS names are macros that expand to string literals and are joined to their neighbours at
// compile time. Only the font size is filled in at run time, through the single %1.
QString siteFieldStyle()
{
    return QStringLiteral("QLineEdit { background: white; color: " KCSS_TEXT
                          "; border: 1px solid " KCSS_BORDER_STRONG
                          "; border-radius: 8px; min-height: 36px; padding: 0 10px; "
                          "font-size: %1px; }\n"
                          "QLineEdit:focus { border-color: " KCSS_ACCENT "; }")
        .arg(dadi_factory_type::kPanelSiteLineEditCssPx);
}

/// A drop-down of the dialogs, drawn as their fields with its own arrow (the floor's sheet
/// leaves the drop-down button bare).
QString siteComboStyle()
{
    // Styling a QComboBox's frame makes Qt draw the whole control from the style sheet, so the
    // drop-down and the arrow need rules of their own. The arrow is read from the application's
    // resources under the path given here.
    return QStringLiteral("QComboBox { background: white; color: " KCSS_TEXT
                          "; border: 1px solid " KCSS_BORDER_STRONG
                          "; border-radius: 8px; min-height: 34px; padding: 0 10px; "
                          "font-size: %1px; }\n"
                          "QComboBox:focus { border-color: " KCSS_ACCENT "; }\n"
                          "QComboBox::drop-down { subcontrol-origin: padding; "
                          "subcontrol-position: center right; border: none; width: 30px; }\n"
                          "QComboBox::down-arrow { image: url(:/lucide/chevron-down.svg); "
                          "width: 16px; height: 16px; }")
        .arg(dadi_factory_type::kPanelSiteComboBoxCssPx);
}

/// The frame of both dialogs: a bold title, the form scrolling under it and the Cancel and
/// Save buttons; Save closes with what `values` gives (key and value after each other).
class SiteDialog final : public QWidget {
public:
    // The dialog takes over `form`, which is created without a parent, and derives its object
    // names from `key`: "factory-site" gives factory-site-title, factory-site-form,
    // factory-site-cancel and factory-site-save. `values` must be callable, since it is run on
    // every press of Save.
    SiteDialog(const QString &key, const QString &title, QWidget *form, const QString &cancel,
               const QString &save, std::function<QStringList()> values)
    {
        setObjectName(key);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(22, 20, 22, 16);
        column->setSpacing(KTheme::kSpaceM);
        auto *heading = new KKitLabel(title, dadi_factory_type::kPanelSiteHeadingPx, QFont::Bold,
                                      kSiteInk, this);
        heading->setObjectName(key + QStringLiteral("-title"));
        heading->setWordWrap(true);
        column->addWidget(heading);
        auto *scroll = new SiteFitScroll(this);
        form->setParent(scroll);
        form->setObjectName(key + QStringLiteral("-form"));
        // setWidget reparents the form and turns its autoFillBackground on. Switching that off
        // therefore has to come after this call; done earlier, it would be undone here.
        scroll->setWidget(form);
        // On the dialog's own white: neither the viewport nor the form paints a ground.
        form->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        // The stretch gives spare height to the scroll area alone, so the title and the button row
        // keep their own heights and stay in view while the form scrolls between them.
        column->addWidget(scroll, 1);
        auto *row = new QHBoxLayout;
        row->setSpacing(KTheme::kSpaceS);
        row->addStretch(1);
        auto *no = new QPushButton(cancel, this);
        no->setObjectName(key + QStringLiteral("-cancel"));
        no->setStyleSheet(
            QStringLiteral(
                "QPushButton { background: white; color: " KCSS_SLATE_800
                "; border: 1px solid " KCSS_BORDER_STRONG "; "
                "border-radius: 8px; min-height: 36px; padding: 0 16px; font-size: %1px; "
                "font-weight: bold; }")
                .arg(dadi_factory_type::kPanelSiteNoCssPx));
        // An empty optional is how the awaiting coroutine recognises a cancel: sitePlan and
        // delivery both return on it without sending anything.
        connect(no, &QPushButton::clicked, this,
                [this] { KOverlayHost::close(this, std::nullopt); });
        auto *yes = new QPushButton(save, this);
        yes->setObjectName(key + QStringLiteral("-save"));
        yes->setStyleSheet(
            QStringLiteral(
                "QPushButton { background: " KCSS_ACCENT
                "; color: white; border: none; border-radius: 8px; "
                "min-height: 36px; padding: 0 16px; font-size: %1px; font-weight: bold; }")
                .arg(dadi_factory_type::kPanelSiteYesCssPx));
        // The form is read at the moment of the click, while its widgets still exist. The callback
        // holds plain pointers to them, which stay valid because they are children of the form and
        // the form belongs to this dialog. After the close, only the resulting string list is
        // passed on.
        connect(yes, &QPushButton::clicked, this, [this, values = std::move(values)] {
            KOverlayHost::close(this, QVariant(values()));
        });
        row->addWidget(no);
        row->addWidget(yes);
        column->addLayout(row);
    }
};

/// A label above a text field holding `text`.
QLineEdit *siteField(QVBoxLayout *column, const QString &key, const QString &label,
                     const QString &text, QWidget *parent)
{
    auto *name = new KKitLabel(label, dadi_factory_type::kPanelSiteLabelPx, QFont::DemiBold,
                               kSiteSlate, parent);
    column->addWidget(name);
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(key);
    // A stored text longer than the field shows its beginning.
    field->setCursorPosition(0);
    field->setStyleSheet(siteFieldStyle());
    // The buddy link ties the label to the field, so that a shortcut in the label and assistive
    // tools lead to the right input.
    name->setBuddy(field);
    column->addWidget(field);
    return field;
}

/// Pairs from a flat list of keys and values.
DadiPairs sitePairs(const QStringList &flat)
{
    // Takes entries two at a time: "a", "1", "b", "2" becomes (a, 1) and (b, 2). A trailing key
    // without a value is dropped by the i + 1 bound, and an empty list gives no pairs. Order is
    // kept.
    DadiPairs pairs;
    for (qsizetype i = 0; i + 1 < flat.size(); i += 2)
        pairs.append({flat.at(i), flat.at(i + 1)});
    return pairs;
}

/// The shipment texts in the order the delivery dialog shows them, with their labels.
struct ShipmentField {
    // Serves three ends in delivery: the lookup in the stored shipment, the name the value is sent
    // under, and the tail of the field's object name. It is read as Latin-1, so it has to stay
    // plain ASCII, while the labels are read as UTF-8.
    const char *key;
    const char *jp;
    const char *pt;
    const char *en;
};
// Each row makes one text field and one sent value, so adding or moving a row changes the dialog
// and the request together. The delivery mode is absent because it has a drop-down of its own.
constexpr ShipmentField kShipmentFields[] = {
    {"transport_provider", "運送会社", "Transportadora", "Carrier"},
    {"transport_reference", "追跡番号", "Código de rastreamento", "Tracking reference"},
    {"delivery_deadline", "配送期限 (YYYY-MM-DD)", "Prazo de entrega (AAAA-MM-DD)",
     "Delivery deadline (YYYY-MM-DD)"},
    {"dispatch_date", "出荷日 (YYYY-MM-DD)", "Data de despacho (AAAA-MM-DD)",
     "Dispatch date (YYYY-MM-DD)"},
    {"recipient_name", "受取人", "Destinatário", "Recipient"},
    {"recipient_contact", "連絡先", "Contato", "Contact"},
    {"recipient_address", "配送先住所", "Endereço de entrega", "Delivery address"},
    {"packaging_notes", "梱包メモ", "Observações de embalagem", "Packaging notes"},
    {"service_note", "備考", "Observações", "Notes"},
};

} // namespace

// `item` is taken by value on purpose: the coroutine is suspended during the request, while the
// dialog is open and while sending, and a reference could outlive the caller's order. The steps
// are to fetch the choices, show the dialog, then send what it returned.
QCoro::Task<void> DadiFactoryPanel::sitePlan(area::dadi_factory::FactoryOrder item)
{
    // The panel may be destroyed during any co_await. This pointer then turns null, and it is
    // checked after the request and after the dialog before any member is used.
    QPointer<DadiFactoryPanel> self(this);
    kjson::Object options;
    try {
        QCoro::Task<kjson::Object> getting =
            m_api.getJson(QString::fromLatin1(kPath),
                          {{QStringLiteral("tab"), QStringLiteral("rudazo_options")}});
        options = co_await std::move(getting);
    } catch (...) {
        // The request can also fail after the panel has gone, and both the toast and its text need
        // the panel.
        if (self)
            dadiToast(self, self->m_texts.loadError(), false);
        co_return;
    }
    if (!self)
        co_return;
    // A reply can arrive and still be a refusal. Its message is shown and no dialog opens.
    if (!kjson::isTrue(kjson::at(options, "ok"))) {
        dadiToast(this, dadiMsgOf(options, m_texts), false);
        co_return;
    }
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return;

    const area::dadi_factory::FactorySiteOptionsPage choices =
        area::dadi_factory::FactorySiteOptionsPage::fromJson(options);
    // What the stored plan holds: its date, its chosen steps and toolboxes (in their order).
    const area::dadi_factory::FactorySitePlan plan = item.sitePlan;
    // The checkbox handlers and the Save callback share these two lists, so they are held by
    // shared pointers that outlast the building code. They start from the stored plan, and an
    // entry for which the options offer no checkbox stays in the list and is sent back on Save.
    auto tickedSteps = std::make_shared<QStringList>(plan.steps);
    auto tickedBoxes = std::make_shared<QList<qint64>>(plan.boxIds);

    // The form has no parent until SiteDialog takes it. The early returns all stand above this
    // line, so none of them can leave it unowned.
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 6, 0);
    column->setSpacing(6);
    QLineEdit *date = siteField(column, QStringLiteral("factory-site-date"),
                                ft(QStringLiteral("設置日 (YYYY-MM-DD)"),
                                   QStringLiteral("Instalação (AAAA-MM-DD)"),
                                   QStringLiteral("Installation (YYYY-MM-DD)")),
                                plan.installationDate, form);
    column->addSpacing(6);
    for (const area::dadi_factory::FactorySiteOptionsPage::Step &step : choices.steps) {
        const QString key = step.key;
        auto *box = new QCheckBox(kPlainButtonText(step.label), form);
        box->setObjectName(QStringLiteral("factory-site-step"));
        box->setProperty("stepKey", key);
        // The tick is set before the handler is connected, so restoring the stored state does not
        // count as a change by the user.
        box->setChecked(tickedSteps->contains(key));
        // Ticking appends, so the list keeps the order of selection rather than that of the
        // checkboxes. From a, b, c, unticking a and ticking it again gives b, c, a, and the steps
        // are sent in that order.
        connect(box, &QCheckBox::toggled, box, [tickedSteps, key](bool on) {
            if (on && !tickedSteps->contains(key))
                tickedSteps->append(key);
            else if (!on)
                tickedSteps->removeAll(key);
        });
        column->addWidget(box);
    }
    column->addSpacing(6);
    auto *boxesTitle = new KKitLabel(
        ft(QStringLiteral("工具箱（最大5個）"), QStringLiteral("Caixas de ferramentas (até 5)"),
           QStringLiteral("Toolboxes (up to 5)")),
        dadi_factory_type::kPanelSiteBoxesTitlePx, QFont::Bold, kSiteInk, form);
    boxesTitle->setObjectName(QStringLiteral("factory-site-boxes-title"));
    column->addWidget(boxesTitle);
    for (const area::dadi_factory::FactorySiteOptionsPage::Box &entry : choices.boxes) {
        const qint64 id = entry.id;
        auto *box = new QCheckBox(kPlainButtonText(entry.label), form);
        box->setObjectName(QStringLiteral("factory-site-box"));
        box->setProperty("boxId", id);
        box->setChecked(tickedBoxes->contains(id));
        connect(box, &QCheckBox::toggled, box, [box, tickedBoxes, id](bool on) {
            if (!on) {
                tickedBoxes->removeAll(id);
                return;
            }
            if (tickedBoxes->contains(id))
                return;
            // The box being ticked is not in the list yet, so with five chosen the size is 5 and
            // the sixth is refused; with four it is accepted and becomes the fifth.
            if (tickedBoxes->size() >= kMostBoxes) {
                // A sixth toolbox is not taken: the box goes back to unticked.
                const QSignalBlocker quiet(box);
                // With signals blocked the box still redraws as unticked but does not emit
                // toggled, so this handler is not entered a second time from within itself.
                box->setChecked(false);
                return;
            }
            tickedBoxes->append(id);
        });
        column->addWidget(box);
    }
    column->addStretch(1);

    auto *dialog = new SiteDialog(
        QStringLiteral("factory-site"),
        ft(QStringLiteral("Rudazo 計画"), QStringLiteral("Planejamento Rudazo"),
           QStringLiteral("Rudazo plan")),
        form, m_texts.cancel(),
        tx(QStringLiteral("save"),
           ft(QStringLiteral("保存"), QStringLiteral("Salvar"), QStringLiteral("Save"))),
        [date, tickedSteps, tickedBoxes] {
            // Builds the flat key and value list that sitePairs splits later. Steps a and b with
            // toolbox 7 give installation_date with its text, rudazo_steps[0] a, rudazo_steps[1] b
            // and rudazo_box_ids[0] 7. Indexes run from 0 without gaps. A cleared date is sent as
            // an empty value, whereas an empty selection adds no entry at all.
            QStringList values{QStringLiteral("installation_date"), date->text().trimmed()};
            for (qsizetype n = 0; n < tickedSteps->size(); ++n)
                values << QStringLiteral("rudazo_steps[%1]").arg(n) << tickedSteps->at(n);
            for (qsizetype n = 0; n < tickedBoxes->size(); ++n)
                values << QStringLiteral("rudazo_box_ids[%1]").arg(n)
                       << QString::number(tickedBoxes->at(n));
            return values;
        });
    KOverlayOptions look;
    look.maxWidth = kSiteDialogWidth;
    look.objectName = QStringLiteral("factory-site-surface");
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(dialog, look);
    const std::optional<QVariant> saved = co_await std::move(showing);
    // Stops in two cases: the panel went away while the dialog was open, or the dialog was closed
    // without a result.
    if (!self || !saved)
        co_return;
    // The action and the order's id go first, followed by the dialog's pairs in the order the Save
    // callback built them.
    DadiPairs sent{{QStringLiteral("action"), QStringLiteral("save_rudazo_plan")},
                   {QStringLiteral("ticket_id"), item.idText}};
    sent.append(sitePairs(saved->toStringList()));
    QCoro::Task<bool> sending = self->send(sent);
    co_await std::move(sending);
}

// Unlike sitePlan this needs no request before the dialog: everything it shows comes from the
// order itself, again held by value across the waits.
QCoro::Task<void> DadiFactoryPanel::delivery(area::dadi_factory::FactoryOrder item)
{
    QPointer<DadiFactoryPanel> self(this);
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return;
    // The stored shipment's facts by key ("" for a missing one).
    const QHash<QString, QString> shipment = item.shipment;

    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 6, 0);
    column->setSpacing(6);
    auto *modeName =
        new KKitLabel(ft(QStringLiteral("配送方法"), QStringLiteral("Modo de entrega"),
                         QStringLiteral("Delivery mode")),
                      dadi_factory_type::kPanelSiteModeNamePx, QFont::DemiBold, kSiteSlate, form);
    column->addWidget(modeName);
    auto *mode = new QComboBox(form);
    mode->setObjectName(QStringLiteral("factory-delivery-mode"));
    mode->setMinimumHeight(36);
    mode->setStyleSheet(siteComboStyle());
    // The second argument is the item's data, the language-independent word that is stored and
    // sent. The visible text is only for the user.
    mode->addItem(ft(QStringLiteral("社内配送"), QStringLiteral("Entrega interna"),
                     QStringLiteral("Internal delivery")),
                  QStringLiteral("internal"));
    mode->addItem(
        ft(QStringLiteral("運送会社"), QStringLiteral("Transportadora"), QStringLiteral("Carrier")),
        QStringLiteral("carrier"));
    // Any mode this client does not know starts as an internal delivery.
    const QString stored = shipment.value(QStringLiteral("delivery_mode"));
    // The indexes follow the order of the two addItem calls above: "carrier" selects 1, while
    // "internal", an empty text or anything else selects 0. Reordering the items means changing
    // this line.
    mode->setCurrentIndex(stored == QLatin1String("carrier") ? 1 : 0);
    modeName->setBuddy(mode);
    column->addWidget(mode);
    column->addSpacing(KTheme::kSpaceXs);
    // Pairs each key with its input so that Save can read the fields back in table order. The Save
    // callback copies the list, but the widgets it points to remain the form's.
    QList<std::pair<QString, QLineEdit *>> fields;
    for (const ShipmentField &field : kShipmentFields) {
        const QString key = QString::fromLatin1(field.key);
        fields.append({key, siteField(column, QStringLiteral("factory-delivery-") + key,
                                      ft(QString::fromUtf8(field.jp), QString::fromUtf8(field.pt),
                                         QString::fromUtf8(field.en)),
                                      shipment.value(key), form)});
    }
    column->addStretch(1);

    const QString title = tx(QStringLiteral("fab_transit_btn_set_delivery"),
                             ft(QStringLiteral("配送設定"), QStringLiteral("Configurar entrega"),
                                QStringLiteral("Delivery settings")));
    auto *dialog = new SiteDialog(
        QStringLiteral("factory-delivery"), title, form, m_texts.cancel(),
        tx(QStringLiteral("save"),
           ft(QStringLiteral("保存"), QStringLiteral("Salvar"), QStringLiteral("Save"))),
        [mode, fields] {
            // Reads the item's data, not its translated label. If the drop-down has no current
            // item the data is empty, and "internal" is sent in its place.
            const QString chosen = mode->currentData().toString();
            QStringList values{QStringLiteral("delivery_mode"),
                               chosen.isEmpty() ? QStringLiteral("internal") : chosen};
            // Every field is sent, even a blank one, so clearing a text sends an empty value under
            // its key instead of leaving the key out.
            for (const auto &[key, field] : fields)
                values << key << field->text().trimmed();
            return values;
        });
    KOverlayOptions look;
    look.maxWidth = kSiteDialogWidth;
    look.objectName = QStringLiteral("factory-delivery-surface");
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(dialog, look);
    const std::optional<QVariant> saved = co_await std::move(showing);
    // As in sitePlan, a cancelled dialog or a vanished panel ends the work here with nothing sent.
    if (!self || !saved)
        co_return;
    DadiPairs sent{{QStringLiteral("action"), QStringLiteral("save_transit_delivery")},
                   {QStringLiteral("ticket_id"), item.idText}};
    sent.append(sitePairs(saved->toStringList()));
    QCoro::Task<bool> sending = self->send(sent);
    co_await std::move(sending);
}
