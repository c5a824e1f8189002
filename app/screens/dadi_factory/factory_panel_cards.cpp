/*
 * Builds the widgets for single work orders in the factory panel: a planning card with an accent
 * bar, or a plainer card whose status, facts and actions depend on the tab. The entry point picks
 * one of the two, and both are put together from the local helpers for the frame, buttons, title
 * and facts. A card keeps no state of its own: it reads the order and the panel's tab, texts,
 * permissions, expanded ids and busy flag once, while it is built, so a later change shows only on
 * a newly built card. Button callbacks hold a guarded pointer to the panel and hand the work back
 * to its methods; those that are coroutines are started detached, so a click returns without
 * waiting for them.
 */
#include "screens/dadi_factory/factory_panel_cards.h"
#include "core/json_read.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "screens/dadi_factory/dadi_factory_type.h"
#include "screens/dadi_factory/factory_panel.h"
#include "screens/work_orders/work_orders.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/links.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QColor kCardInk = KRole::kText;
constexpr QColor kCardSlate = KRole::kTextMuted;
constexpr QColor kCardBorder = KRole::kFloorBorder;
constexpr QColor kCardBlue = KRole::kAccent;
constexpr QColor kUrgentRed = KRole::kFloorDanger;
constexpr QColor kActivateGreen = KRole::kSuccess;
// One width for every cell makes the facts of a plain card line up in columns when the flow layout
// wraps them. The cell keeps 8 px of it as a right margin, so 190 - 8 = 182 px remain for the
// texts.
constexpr int kFactCell = 190;

/// A card's frame: white with rounded corners; with an accent a 4 px bar of it on the left
/// edge and the other edges in the accent at 20 %.
class FactoryCardFrame final : public QWidget {
public:
    // Without an accent the frame draws no bar and keeps the normal border colour; plain cards use
    // it that way.
    FactoryCardFrame(std::optional<QColor> accent, QWidget *parent)
        : QWidget(parent), m_accent(accent)
    {
        setObjectName(QStringLiteral("factory-card"));
    }
    [[nodiscard]] std::optional<QColor> accent() const { return m_accent; }

protected:
    // Only the copy in `edge` is made translucent. The bar gets the untouched accent, so it stays
    // at full strength beside the faint border.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor edge = kCardBorder;
        if (m_accent) {
            edge = *m_accent;
            edge.setAlphaF(0.2);
        }
        // The 4 px bar lies inside the widget, so the layout of a card with an accent has to leave
        // room for it; workflowCard adds these 4 px to its left margin.
        dadiPaintStripedCard(painter, *this, 10, Qt::white, m_accent, 4, edge);
    }

private:
    std::optional<QColor> m_accent;
};

/// A card button: outlined by default, filled when given a fill, flat for the secondary row.
enum class ButtonLook { Outlined, Filled, Flat };

// Makes a button whose look is fixed at creation. `key` becomes the end of the object name, so
// "plan" gives "factory-act-plan", and the same key may occur on many cards. `enabled` is applied
// once here and not followed afterwards: a button built while the panel is busy stays disabled
// until its card is replaced.
QPushButton *cardButton(const QString &key, const QString &icon, const QString &text,
                        ButtonLook look, QColor color, bool enabled, std::function<void()> onTap,
                        QWidget *parent)
{
    auto *button = new QPushButton(kPlainButtonText(text), parent);
    button->setObjectName(QStringLiteral("factory-act-") + key);
    // The icon is drawn in a fixed colour that the style sheet cannot change, so it is matched to
    // the text here: white on a filled button, the given colour on the others.
    const QColor ink = look == ButtonLook::Filled ? QColor(Qt::white) : color;
    button->setIcon(KIcons::named(icon, ink));
    button->setIconSize(QSize(15, 15));
    button->setCursor(Qt::PointingHandCursor);
    button->setEnabled(enabled);
    // HexRgb gives the "#rrggbb" form that a style sheet accepts; an alpha value in `color` is
    // dropped.
    const QString css = color.name(QColor::HexRgb);
    // The heights in the sheets exclude the border. Filled is 32 px without a border and Outlined
    // is 30 px plus 1 px above and below, also 32, so both kinds line up in one row. Change one
    // and the other has to follow.
    switch (look) {
    case ButtonLook::Filled:
        // The KCSS names are string literals joined into the sheet at compile time. The two arg
        // calls fill the rest in order, since each replaces the lowest marker left: first %1 with
        // the colour, then %2 with the font size.
        button->setStyleSheet(
            QStringLiteral(
                "QPushButton { background: %1; color: white; border: none; border-radius: 8px; "
                "min-height: 32px; max-height: 32px; padding: 0 12px; font-size: %2px; "
                "font-weight: bold; }\n"
                "QPushButton:disabled { background: " KCSS_BORDER_STRONG "; }")
                .arg(css)
                .arg(dadi_factory_type::kPanelCardsFilledButtonCssPx));
        break;
    case ButtonLook::Outlined:
        button->setStyleSheet(
            QStringLiteral(
                "QPushButton { background: white; color: %1; border: 1px solid " KCSS_BORDER_STRONG
                "; "
                "border-radius: 8px; min-height: 30px; max-height: 30px; padding: 0 10px; "
                "font-size: %2px; font-weight: bold; }\n"
                "QPushButton:hover { background: " KCSS_SURFACE_SUBTLE "; }\n"
                "QPushButton:disabled { color: " KCSS_TEXT_FAINT "; }")
                .arg(css)
                .arg(dadi_factory_type::kPanelCardsOutlinedButtonCssPx));
        break;
    case ButtonLook::Flat:
        // The flat look has no border and is lower, 28 px, which keeps the secondary row quieter
        // than the primary one; its background appears only under the pointer.
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; color: %1; border: none; "
                           "min-height: 28px; max-height: 28px; padding: 0 6px; font-size: %2px; "
                           "font-weight: bold; }\n"
                           "QPushButton:hover { background: " KCSS_ACCENT_SOFT
                           "; border-radius: 6px; }\n"
                           "QPushButton:disabled { color: " KCSS_TEXT_FAINT "; }")
                .arg(css)
                .arg(dadi_factory_type::kPanelCardsFlatButtonCssPx));
        break;
    }
    // The callback moves into the connection and lives as long as the button, which is also the
    // context object, so deleting the button ends the connection. The check is needed because
    // calling an empty std::function throws.
    QObject::connect(button, &QPushButton::clicked, button, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return button;
}

/// A text that opens the work order when clicked.
class FactoryTitle final : public KTappable {
public:
    // `text` has been moved into m_text by the time the body runs, so the body must read m_text;
    // the parameter may be empty there.
    FactoryTitle(QString text, std::function<void()> onTap, QWidget *parent)
        : KTappable(parent), m_text(std::move(text))
    {
        setObjectName(QStringLiteral("factory-card-title"));
        setAccessibleName(m_text);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The height depends on the width because the text wraps. The size policy and
        // hasHeightForWidth() both announce this, so that a layout asks for the height at the real
        // width instead of taking the one in the size hint.
        QSizePolicy policy = sizePolicy();
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Measures the wrapped text with the font and wrap flag that paintEvent uses; if the two drift
    // apart, the last line is cut off or a gap appears. 10'000 is just a ceiling taller than a
    // title needs, qMax keeps the rectangle valid at width 0, and 2 px are added as slack.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const QFontMetrics metrics(titleFont());
        return metrics.boundingRect(QRect(0, 0, qMax(1, width), 10'000), Qt::TextWordWrap, m_text)
                   .height() +
               2;
    }
    // The hint assumes a width of 240 px, with the height the text needs there. A layout that
    // respects height for width replaces this height once it knows the actual width.
    [[nodiscard]] QSize sizeHint() const override { return {240, heightForWidth(240)}; }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        // Lets a narrow column shrink the title to 60 px and the height of a single line, so a
        // long title does not force the card wider.
        return {60, QFontMetrics(titleFont()).lineSpacing()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(titleFont());
        painter.setPen(kCardInk);
        // Draws into the whole widget rectangle from the top left, the same width that
        // heightForWidth measured, so the line breaks fall in the same places.
        painter.drawText(rect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_text);
        // Called after the text, so whatever feedback the base class paints lies over it.
        paintFeedback(painter);
    }

private:
    // The one source of the font for measuring and painting. A font set on the widget itself has
    // no effect on either.
    [[nodiscard]] QFont titleFont() const
    {
        return KKitStyle::font(dadi_factory_type::kTitleFontPx, QFont::Bold);
    }
    QString m_text;
};

/// A fact of the planning card: its icon (tooltip: its name) and value; an empty value shows
/// the name followed by " —".
QWidget *iconFact(const QString &icon, const QString &value, const QString &name, QWidget *parent)
{
    auto *fact = new QWidget(parent);
    fact->setObjectName(QStringLiteral("factory-fact"));
    // Qt shows a tooltip that looks like markup as rich text. Escaping keeps a "<" in the name
    // from being read as a tag.
    fact->setToolTip(name.toHtmlEscaped());
    auto *row = new QHBoxLayout(fact);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // The icon stands in for the name, which is why the name has to be reachable as the tooltip
    // and, for an empty value, in the label.
    row->addWidget(new KIconView(KIcons::named(icon, kCardSlate), 14, kCardSlate, fact));
    auto *label =
        new KKitLabel(value.isEmpty() ? name + QStringLiteral(" —") : value,
                      dadi_factory_type::kPanelCardsNamePx, QFont::Normal, kCardInk, fact);
    label->setObjectName(QStringLiteral("factory-fact-value"));
    row->addWidget(label);
    return fact;
}

/// A fact of the plain card: a small label over its value, in a 190 px cell.
QWidget *cellFact(const QString &label, const QString &value, QWidget *parent)
{
    auto *fact = new QWidget(parent);
    fact->setObjectName(QStringLiteral("factory-cell"));
    fact->setAccessibleName(label);
    // With the width fixed and the value wrapped, a long address makes the cell taller rather than
    // wider, and the columns stay in place.
    fact->setFixedWidth(kFactCell);
    auto *column = new QVBoxLayout(fact);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(1);
    auto *name = new KKitLabel(label, dadi_factory_type::kPanelCardsLabelPx, QFont::DemiBold,
                               kCardSlate, fact);
    column->addWidget(name);
    auto *text =
        new KKitLabel(value, dadi_factory_type::kPanelCardsTextPx, QFont::Normal, kCardInk, fact);
    text->setObjectName(QStringLiteral("factory-cell-value"));
    text->setWordWrap(true);
    column->addWidget(text);
    return fact;
}

} // namespace

// Returns label and value pairs in display order for the "rudazo" and "transit" tabs, and an empty
// list for other tabs. Values may be empty and are returned all the same; the caller decides what
// to leave out, as plainCard does by skipping them.
QList<std::pair<QString, QString>>
DadiFactoryCards::siteFacts(DadiFactoryPanel &panel, const area::dadi_factory::FactoryOrder &item)
{
    // The literals hold UTF-8 text, so they have to be converted with fromUtf8. The panel is
    // captured by reference, which is fine because the lambda is used only before this function
    // returns.
    const auto ft = [&panel](const char *jp, const char *pt, const char *en) {
        return panel.ft(QString::fromUtf8(jp), QString::fromUtf8(pt), QString::fromUtf8(en));
    };
    const QString comma = QStringLiteral(", ");
    QList<std::pair<QString, QString>> facts;
    if (panel.m_tab == QLatin1String("rudazo")) {
        facts.append({ft("設置日", "Data de instalação", "Installation date"),
                      item.sitePlan.installationDate});
        // The labels of several steps or toolboxes share one cell, joined with a comma and a
        // space; an empty list joins to an empty string and so counts as an empty fact.
        facts.append({ft("工程", "Etapas", "Steps"), item.siteStepLabels.join(comma)});
        facts.append({ft("工具箱", "Caixas", "Toolboxes"), item.siteBoxLabels.join(comma)});
    } else if (panel.m_tab == QLatin1String("transit")) {
        struct ShipmentFact {
            const char *key;
            const char *jp;
            const char *pt;
            const char *en;
        };
        // The order of the rows is the order on the card. To show another shipment field, add a
        // row with its key in the order's shipment data and the label in the three languages.
        static constexpr ShipmentFact kFacts[] = {
            {"delivery_deadline", "配送期限", "Prazo de entrega", "Delivery deadline"},
            {"recipient_name", "配送先", "Destinatário", "Recipient"},
            {"recipient_address", "住所", "Endereço", "Address"},
            {"transport_provider", "運送会社", "Transportadora", "Carrier"},
            {"transport_reference", "追跡番号", "Rastreamento", "Tracking"},
            {"dispatch_date", "出荷日", "Despacho", "Dispatch"},
            {"recipient_contact", "連絡先", "Contato", "Contact"},
            {"packaging_notes", "梱包メモ", "Embalagem", "Packaging"},
            {"service_note", "備考", "Observações", "Notes"},
        };
        for (const ShipmentFact &fact : kFacts)
            facts.append({ft(fact.jp, fact.pt, fact.en),
                          item.shipment.value(QString::fromLatin1(fact.key))});
    }
    return facts;
}

QWidget *DadiFactoryCards::card(DadiFactoryPanel &panel,
                                const area::dadi_factory::FactoryOrder &item, QWidget *parent)
{
    // planningCards() makes the choice for the whole panel rather than per order, so the cards
    // shown together are of one kind. The returned widget is a new child of `parent`.
    return panel.planningCards() ? workflowCard(panel, item, parent)
                                 : plainCard(panel, item, parent);
}

// Shared by both card kinds: plain cards show the drawing on each tab, planning cards only on the
// live tab.
QWidget *DadiFactoryCards::thumb(DadiFactoryPanel &panel,
                                 const area::dadi_factory::FactoryOrder &item, QWidget *parent)
{
    // The texts for the drawing come from the panel's last good reply. When there is none yet, an
    // empty object takes its place, because the optional must not be dereferenced.
    auto *view = new DrawingThumb(item.drawing, 52,
                                  panel.m_model ? panel.m_model->drawingTexts : kjson::Object(),
                                  panel.m_texts.lang(), item.ref, parent);
    view->setObjectName(QStringLiteral("factory-card-drawing"));
    return view;
}

// Reads the order's flags first, then adds rows from top to bottom; the order of the calls on
// `column` is the order on screen. `urgent` and `activate` choose colours and labels, `readOnly`
// and the permissions decide which buttons exist, and `enabled` decides whether they can be
// clicked.
QWidget *DadiFactoryCards::workflowCard(DadiFactoryPanel &panel,
                                        const area::dadi_factory::FactoryOrder &item,
                                        QWidget *parent)
{
    const bool urgent = item.urgent;
    const bool activate = item.bucket == QLatin1String("activate");
    const bool readOnly = item.readOnly;
    // A snapshot of the busy flag. It covers the buttons made by cardButton here, not the expand
    // button, which only changes the view and stays usable during a post.
    const bool enabled = !panel.m_busy;
    const qint64 id = item.id;
    // A reference into `item`, valid while the card is built. Callbacks that need the order later
    // capture a copy of `item` instead.
    const QList<area::dadi_factory::FactoryOrderStep> &steps = item.planSteps;
    // A click comes long after this function has returned. The guarded pointer turns null when the
    // panel is destroyed, so each callback tests it before using the panel.
    const QPointer<DadiFactoryPanel> self(&panel);
    const auto ft = [&panel](const char *jp, const char *pt, const char *en) {
        return panel.ft(QString::fromUtf8(jp), QString::fromUtf8(pt), QString::fromUtf8(en));
    };
    // Urgent wins over activate. An urgent order in the "activate" bucket gets the red bar and a
    // red pill, yet its main button is still the activate one, because the buttons test `activate`
    // by itself.
    const QColor accent = urgent ? kUrgentRed : activate ? kActivateGreen : kCardBlue;

    auto *frame = new FactoryCardFrame(accent, parent);
    frame->setAccessibleName(item.ref);
    // Marks the frame with the order's id, so a card can be matched to its order without reading
    // its labels.
    frame->setProperty("ticketId", id);
    auto *column = new QVBoxLayout(frame);
    // The left margin is the 4 px accent bar plus the normal 12 px, 16 in all, so the distance
    // from the bar to the content equals the padding on the other sides.
    column->setContentsMargins(4 + 12, 12, 12, 12);
    column->setSpacing(KTheme::kSpaceS);

    // Status, size of the plan and the expand button.
    auto *top = new QHBoxLayout;
    top->setSpacing(KTheme::kSpaceS);
    // An urgent order keeps its workflow status behind the badge: status "X" becomes "Urgent · X"
    // when the server has no text for the badge.
    QString status = item.workflowStatus;
    if (urgent)
        status = panel.tx(QStringLiteral("fab_planning_urgent_badge"), QStringLiteral("Urgent")) +
                 QStringLiteral(" · ") + status;
    auto *pill = dadiStatusPill(status,
                                urgent     ? KToneKind::Danger
                                : activate ? KToneKind::Success
                                           : KToneKind::Warning,
                                frame);
    pill->setObjectName(QStringLiteral("factory-card-status"));
    top->addWidget(pill);
    // Counts the planned steps, so three give "3 steps" in English and an order without a plan
    // gives "0 steps". Orders in the "activate" bucket show a fixed mark instead of a count.
    auto *size = new KKitLabel(
        activate ? QStringLiteral("PJ")
                 : QString::number(steps.size()) + QLatin1Char(' ') + ft("工程", "etapas", "steps"),
        dadi_factory_type::kPanelCardsSizePx, QFont::DemiBold, kCardSlate, frame);
    size->setObjectName(QStringLiteral("factory-card-steps"));
    top->addWidget(size);
    top->addStretch(1);
    auto *expand = new QToolButton(frame);
    expand->setObjectName(QStringLiteral("factory-act-expand"));
    // The open state is kept in the panel as a set of order ids, not in the card. A card rebuilt
    // after a reload therefore comes back expanded if its id is still in the set.
    const bool open = panel.m_expanded.contains(id);
    expand->setIcon(KIcons::named(
        open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), kCardSlate));
    expand->setAutoRaise(true);
    const QString details = ft("詳細", "Detalhes", "Details");
    expand->setToolTip(details.toHtmlEscaped());
    expand->setAccessibleName(details);
    QObject::connect(expand, &QToolButton::clicked, expand, [self, id] {
        if (self)
            self->toggleExpanded(id);
    });
    top->addWidget(expand);
    column->addLayout(top);

    // Reference, title (opens the work order) and, on the live tab, the drawing.
    const auto openItem = [self, item] {
        // Shared by the title and the "open" button. The copy of the order in the capture keeps
        // the click working on the data the user saw, even after a reload has replaced the panel's
        // model.
        if (self)
            self->open(item);
    };
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    auto *names = new QVBoxLayout;
    names->setSpacing(KTheme::kSpaceXs);
    auto *refBox = new KKitLabel(item.ref, dadi_factory_type::kPanelCardsRefBoxPx, QFont::Bold,
                                 KRole::kAccentDeep, frame);
    refBox->setObjectName(QStringLiteral("factory-card-ref"));
    refBox->setContentsMargins(8, 3, 8, 3);
    refBox->setStyleSheet(QStringLiteral("background: " KCSS_ACCENT_SOFT "; border-radius: 6px;"));
    // Left alignment keeps the label at its own width; without it the layout would stretch the
    // tinted background across the column.
    names->addWidget(refBox, 0, Qt::AlignLeft);
    names->addWidget(new FactoryTitle(item.title, openItem, frame));
    // The stretch gives the names all spare width, which pushes the drawing, where there is one,
    // to the right edge.
    head->addLayout(names, 1);
    if (panel.production())
        head->addWidget(thumb(panel, item, frame), 0, Qt::AlignTop);
    column->addLayout(head);
    // The value is optional, so it is dereferenced only after this test; an order without one gets
    // no extra line.
    if (item.gyoumu)
        column->addWidget(new DadiGyoumuLine(*item.gyoumu, frame));

    // Facts.
    auto *factsBox = new QWidget(frame);
    auto *facts = new KFlowLayout(factsBox, 14, 6);
    facts->setContentsMargins(0, 0, 0, 0);
    const QString quantity = item.pieceQuantity;
    facts->addWidget(iconFact(QStringLiteral("business"), item.client,
                              panel.tx(QStringLiteral("client"), QStringLiteral("Client")),
                              factsBox));
    facts->addWidget(iconFact(QStringLiteral("person"), item.endUser,
                              ft("エンドユーザー", "Cliente final", "End user"), factsBox));
    facts->addWidget(iconFact(QStringLiteral("calendar_month"), item.dueLabel,
                              panel.tx(QStringLiteral("due_date"), QStringLiteral("Due")),
                              factsBox));
    facts->addWidget(iconFact(QStringLiteral("hourglass_empty"), item.plannedTime,
                              ft("計画時間", "Tempo previsto", "Planned time"), factsBox));
    // The unit is added only to a known quantity: "12" becomes "12 pieces". An empty quantity has
    // to stay empty, because iconFact then shows "Quantity —"; with the unit attached it would
    // pass for a value.
    facts->addWidget(iconFact(
        QStringLiteral("inventory_2"),
        quantity.isEmpty() ? QString() : quantity + QLatin1Char(' ') + ft("個", "peças", "pieces"),
        ft("数量", "Quantidade", "Quantity"), factsBox));
    column->addWidget(factsBox);

    // Primary actions.
    auto *primaryBox = new QWidget(frame);
    primaryBox->setObjectName(QStringLiteral("factory-card-primary"));
    auto *primary = new KFlowLayout(primaryBox, 8, 8);
    primary->setContentsMargins(0, 0, 0, 0);
    // Planning needs the "edit" permission and an order that is not read-only. It is the one
    // primary action open to orders in the "activate" bucket, with its own label, icon and colour.
    if (!readOnly && panel.can("edit")) {
        const QString label = panel.tx(activate ? QStringLiteral("fab_project_activate_btn")
                                                : QStringLiteral("fab_planning_btn_plan"),
                                       ft("計画", "Planejar", "Plan"));
        primary->addWidget(cardButton(
            QStringLiteral("plan"),
            activate ? QStringLiteral("play_arrow") : QStringLiteral("edit_note"), label,
            ButtonLook::Filled, activate ? DadiTokens::kActivate : DadiTokens::kDeactivate, enabled,
            [self, item] {
                if (self)
                    self->plan(item);
            },
            primaryBox));
    }
    if (!readOnly && !activate && panel.can("edit")) {
        const QString key = urgent ? QStringLiteral("fab_planning_btn_remove_urgent")
                                   : QStringLiteral("fab_planning_btn_mark_urgent");
        // The same server text serves the button and the title of the confirmation. Only the
        // fallbacks differ: without a server text the button reads "Urgent" and the dialog "OK".
        const QString label = panel.tx(key, QStringLiteral("Urgent"));
        const QString ok = panel.tx(key, QStringLiteral("OK"));
        primary->addWidget(cardButton(
            QStringLiteral("urgent"), QStringLiteral("bolt"), label, ButtonLook::Outlined,
            kUrgentRed, enabled,
            [self, item, ok, urgent] {
                // The form carries the state wanted, not a request to flip it: an order shown as
                // urgent sends "false". confirm() takes its arguments by value, so the coroutine
                // has its own copies and does not depend on this card while the dialog is open.
                if (self)
                    kDetach(self->confirm(
                                item, QStringLiteral("toggle_ticket_urgent"), ok, std::nullopt,
                                {{QStringLiteral("urgent"),
                                  urgent ? QStringLiteral("false") : QStringLiteral("true")}}),
                            QStringLiteral("changing a work order's urgency"));
            },
            primaryBox));
    }
    // Completing asks for "approve", not "edit", so a user may be able to plan an order without
    // being able to complete it, or the reverse.
    if (!readOnly && !activate && panel.can("approve")) {
        primary->addWidget(cardButton(
            QStringLiteral("complete"), QStringLiteral("check"),
            panel.tx(QStringLiteral("fab_planning_btn_complete"),
                     ft("完了", "Concluir", "Complete")),
            ButtonLook::Filled, KRole::kFloorSuccess, enabled,
            [self, item] {
                if (self)
                    kDetach(self->complete(item), QStringLiteral("completing a work order"));
            },
            primaryBox));
    }
    // A read-only order, or a user without the permissions, leaves this row empty. Hiding the box
    // keeps the column from reserving a gap for it. This has to come after the last button was
    // added, since the count is taken once.
    primaryBox->setVisible(primary->count() > 0);
    column->addWidget(primaryBox);

    // Secondary actions.
    auto *secondaryBox = new QWidget(frame);
    secondaryBox->setObjectName(QStringLiteral("factory-card-secondary"));
    auto *secondary = new KFlowLayout(secondaryBox, 4, 4);
    secondary->setContentsMargins(0, 0, 0, 0);
    const QString cutList = item.cutListUrl;
    // The parts dialog has no condition of its own: it appears together with the cut list, on the
    // live tab and only when the order has a cut list address.
    if (panel.production() && !cutList.isEmpty()) {
        // This callback needs just the address, which it holds as a copy, so it does without the
        // panel pointer.
        secondary->addWidget(cardButton(
            QStringLiteral("cut-list"), QStringLiteral("content_cut"),
            panel.tx(QStringLiteral("cut_list"), ft("切断リスト", "Lista de corte", "Cut list")),
            ButtonLook::Flat, kCardBlue, enabled, [cutList] { kOpenWeb(cutList); }, secondaryBox));
        secondary->addWidget(cardButton(
            QStringLiteral("materials"), QStringLiteral("view_in_ar"),
            ft("部材詳細", "Detalhes dos materiais", "Material details"), ButtonLook::Flat,
            kCardBlue, enabled,
            [self, id] {
                // The panel is tested before its API and language are read. The order is passed as
                // its id alone, not as the copy the other actions take.
                if (self)
                    kDetach(dadiFactoryPieces(self, self->m_api, self->m_texts.lang(), id),
                            QStringLiteral("showing a work order's parts"));
            },
            secondaryBox));
    }
    // Present on each planning card, read-only ones included. The secondary row is thus never
    // empty and, unlike the primary one, needs no hiding.
    secondary->addWidget(
        cardButton(QStringLiteral("open"), QStringLiteral("open_in_new"),
                   panel.tx(QStringLiteral("view_kanban"), panel.m_texts.openDemand()),
                   ButtonLook::Flat, kCardBlue, enabled, openItem, secondaryBox));
    if (!readOnly) {
        // deadlineButton may return null, in which case nothing is added. Otherwise it returns a
        // finished widget that goes into the row like the others.
        if (QWidget *deadline = panel.deadlineButton(item, false, secondaryBox))
            secondary->addWidget(deadline);
    }
    if (!readOnly && panel.can("edit")) {
        const QString editUrl = item.editUrl;
        secondary->addWidget(cardButton(
            QStringLiteral("edit-source"), QStringLiteral("edit"),
            ft("元データを編集", "Editar cadastro", "Edit source"), ButtonLook::Flat, kCardBlue,
            enabled,
            [self, editUrl] {
                kOpenWeb(editUrl);
                if (self)
                    self->load();
            },
            secondaryBox));
    }
    const QString ref = item.ref;
    secondary->addWidget(cardButton(
        QStringLiteral("print-kanban"), QStringLiteral("print"),
        ft("カンバン印刷", "Imprimir kanban", "Print kanban"), ButtonLook::Flat, kCardBlue, enabled,
        [self, id, ref] {
            if (self)
                dadiFactoryPrint(self, QStringLiteral("kanban"), id, ref);
        },
        secondaryBox));
    // A summary makes sense only with a plan, so an order without steps has no such button.
    if (!steps.isEmpty()) {
        const QString copied = ft("コピーしました", "Resumo copiado", "Summary copied");
        secondary->addWidget(cardButton(
            QStringLiteral("summary"), QStringLiteral("content_copy"),
            ft("計画サマリー", "Resumo do plano", "Plan summary"), ButtonLook::Flat, kCardBlue,
            enabled,
            [self, item, copied] {
                // Copying needs only the captured order and comes first; the panel is needed just
                // for the message, hence the test after it.
                QGuiApplication::clipboard()->setText(item.planSummary());
                if (self)
                    dadiToast(self, copied);
            },
            secondaryBox));
    }
    column->addWidget(secondaryBox);

    // A collapsed card is finished here. Whatever has to be visible in both states must be added
    // above this point.
    if (!open)
        return frame;
    // The expanded part: worked time, the person in charge without a plan, the planned steps.
    auto *rule = new QFrame(frame);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: " KCSS_BORDER ";"));
    column->addWidget(rule);
    // Marks a missing value with a dash, so that an unknown time or person is not mistaken for a
    // label that failed to load.
    const auto orDash = [](const QString &text) {
        return text.isEmpty() ? QStringLiteral("—") : text;
    };
    auto *worked =
        new KKitLabel(ft("実績時間", "Tempo realizado", "Worked time") + QStringLiteral(": ") +
                          orDash(item.workedTime),
                      dadi_factory_type::kPanelCardsWorkedPx, QFont::Normal, kCardInk, frame);
    worked->setObjectName(QStringLiteral("factory-card-worked"));
    column->addWidget(worked);
    // With a plan each step below names its own person, so the person of the whole order is shown
    // only when there are no steps.
    if (steps.isEmpty()) {
        auto *responsible = new KKitLabel(
            panel.tx(QStringLiteral("responsible"), QStringLiteral("Responsible")) +
                QStringLiteral(": ") + orDash(item.responsible),
            dadi_factory_type::kPanelCardsResponsiblePx, QFont::Normal, kCardInk, frame);
        responsible->setObjectName(QStringLiteral("factory-card-responsible"));
        column->addWidget(responsible);
    }
    for (const area::dadi_factory::FactoryOrderStep &step : steps) {
        // `step` refers to an element of `item` and is gone when the click comes; the callback
        // captures this copy of the key.
        const QString key = step.key;
        auto *body = new QWidget;
        auto *line = new QHBoxLayout(body);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(KTheme::kSpaceS);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        // The minutes arrive as text and are shown as they are: label "A" with minutes "45" reads
        // "A · 45 min".
        texts->addWidget(new KKitLabel(
            step.label + QStringLiteral(" · ") + step.minutes + QStringLiteral(" min"),
            dadi_factory_type::kPanelCardsStepLabelPx, QFont::Bold, kCardInk, body));
        texts->addWidget(new KKitLabel(orDash(step.responsible),
                                       dadi_factory_type::kPanelCardsResponsiblePx, QFont::Normal,
                                       kCardSlate, body));
        line->addLayout(texts, 1);
        line->addWidget(dadiStatusPill(step.status, step.tone, body));
        // The whole line can be tapped and opens the ticket on this step, unlike the title, which
        // passes no step key. Steps stay tappable on read-only orders and while the panel is busy.
        auto *tappable = new DadiPanel(
            body, QMargins(10, 8, 10, 8),
            [self, item, key] {
                if (self)
                    self->open(item, key);
            },
            std::nullopt, frame);
        tappable->setObjectName(QStringLiteral("factory-step"));
        tappable->setAccessibleName(key);
        column->addWidget(tappable);
    }
    return frame;
}

// One layout serves the tabs without planning cards. The parts common to them are added
// unconditionally, and comparisons with the tab name select the status, extra facts and further
// actions. These cards do not expand.
QWidget *DadiFactoryCards::plainCard(DadiFactoryPanel &panel,
                                     const area::dadi_factory::FactoryOrder &item, QWidget *parent)
{
    const bool urgent = item.urgent;
    const bool enabled = !panel.m_busy;
    const qint64 id = item.id;
    const QString ref = item.ref;
    // A reference to the panel's own string, used only while building. The callbacks do not
    // capture it.
    const QString &tab = panel.m_tab;
    const QPointer<DadiFactoryPanel> self(&panel);
    const auto ft = [&panel](const char *jp, const char *pt, const char *en) {
        return panel.ft(QString::fromUtf8(jp), QString::fromUtf8(pt), QString::fromUtf8(en));
    };

    // No accent, hence no bar and equal side margins of 14 px; urgency is shown by the bolt icon
    // in the header instead.
    auto *frame = new FactoryCardFrame(std::nullopt, parent);
    frame->setAccessibleName(ref);
    frame->setProperty("ticketId", id);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);

    // Header.
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(thumb(panel, item, frame), 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *refLabel =
        new KKitLabel(ref, dadi_factory_type::kPanelCardsRefLabelPx, QFont::Bold, kCardBlue, frame);
    refLabel->setObjectName(QStringLiteral("factory-card-ref"));
    names->addWidget(refLabel);
    auto *title = new KKitLabel(item.title, dadi_factory_type::kPanelCardsTitlePx, QFont::Bold,
                                kCardInk, frame);
    title->setObjectName(QStringLiteral("factory-card-title"));
    title->setWordWrap(true);
    names->addWidget(title);
    if (item.gyoumu)
        names->addWidget(new DadiGyoumuLine(*item.gyoumu, frame));
    head->addLayout(names, 1);
    if (urgent) {
        auto *bolt =
            new KIconView(KIcons::named(QStringLiteral("bolt"), kUrgentRed), 20, kUrgentRed, frame);
        bolt->setObjectName(QStringLiteral("factory-card-urgent"));
        head->addWidget(bolt, 0, Qt::AlignTop);
    }
    column->addLayout(head);

    // Status by tab.
    QString status;
    // Accent is the tone unless a tab sets another. On "completed" the mode decides: "transport"
    // gives Accent, "rudazo" Warning, and any other mode, an empty one too, Success.
    KToneKind tone = KToneKind::Accent;
    if (tab == QLatin1String("completed")) {
        status = item.completionLabel;
        const QString &mode = item.completionMode;
        tone = mode == QLatin1String("transport") ? KToneKind::Accent
               : mode == QLatin1String("rudazo")  ? KToneKind::Warning
                                                  : KToneKind::Success;
    } else if (tab == QLatin1String("transit")) {
        status = item.deliveryLabel;
        const QString &given = item.deliveryClass;
        // The server may name the tone class of a delivery. An empty name is not converted, so the
        // pill keeps the Accent tone.
        if (!given.isEmpty())
            tone = kToneKindOf(given);
    } else if (tab == QLatin1String("rudazo")) {
        status = item.siteStatus;
    }
    auto *pill = dadiStatusPill(status, tone, frame);
    pill->setObjectName(QStringLiteral("factory-card-status"));
    column->addWidget(pill, 0, Qt::AlignLeft);

    // Facts: client, end user and due date always ("—" when empty), the rest when known.
    struct Fact {
        // `value` refers to a string of the order instead of copying it, so the table must not
        // outlive `item`; it is used up before this function returns.
        QString label;
        const QString &value;
        bool always;
    };
    // The flag at the end decides about empty values. An empty client still gets a cell with a
    // dash, which keeps the first cells the same on each card, while an empty stage gets no cell
    // at all.
    const Fact facts[] = {
        {panel.tx(QStringLiteral("client"), ft("顧客", "Cliente", "Client")), item.client, true},
        {ft("エンドユーザー", "Cliente final", "End user"), item.endUser, true},
        {panel.tx(QStringLiteral("due_date"), ft("納期", "Prazo", "Due date")), item.due, true},
        {panel.tx(QStringLiteral("stage"), ft("工程", "Etapa", "Step")), item.step, false},
        {panel.tx(QStringLiteral("responsible"), ft("担当者", "Responsável", "Responsible")),
         item.responsible, false},
        {panel.tx(QStringLiteral("manufacturing_steps_eta_label"),
                  ft("残り", "Restante", "Remaining")),
         item.remaining, false},
        {panel.tx(QStringLiteral("tasks_completed_at"),
                  ft("完了日時", "Concluído em", "Completed at")),
         item.completedAt, false},
        {panel.tx(QStringLiteral("tasks_completed_by"),
                  ft("完了者", "Concluído por", "Completed by")),
         item.completedBy, false},
    };
    auto *factsBox = new QWidget(frame);
    factsBox->setObjectName(QStringLiteral("factory-card-facts"));
    auto *flow = new KFlowLayout(factsBox, 0, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Fact &fact : facts) {
        const QString &value = fact.value;
        if (!value.isEmpty() || fact.always)
            flow->addWidget(
                cellFact(fact.label, value.isEmpty() ? QStringLiteral("—") : value, factsBox));
    }
    // The facts of the tab follow the common ones, and empty ones are dropped. On "completed" the
    // list itself is empty and the loop adds nothing.
    for (const auto &[label, value] : siteFacts(panel, item)) {
        if (!value.isEmpty())
            flow->addWidget(cellFact(label, value, factsBox));
    }
    column->addWidget(factsBox);

    // Actions.
    auto *actionsBox = new QWidget(frame);
    actionsBox->setObjectName(QStringLiteral("factory-card-actions"));
    auto *actions = new KFlowLayout(actionsBox, 8, 8);
    actions->setContentsMargins(0, 0, 0, 0);
    // The title is a plain label here, so this button is the card's way to the ticket.
    actions->addWidget(cardButton(
        QStringLiteral("open"), QStringLiteral("open_in_new"),
        panel.tx(QStringLiteral("view_kanban"), panel.m_texts.openDemand()), ButtonLook::Outlined,
        kCardBlue, enabled,
        [self, item] {
            if (self)
                self->open(item);
        },
        actionsBox));
    if (QWidget *deadline = panel.deadlineButton(item, false, actionsBox))
        actions->addWidget(deadline);
    actions->addWidget(cardButton(
        QStringLiteral("print"), QStringLiteral("print"), ft("印刷", "Imprimir", "Print"),
        ButtonLook::Outlined, kCardBlue, enabled,
        [self, id, ref] {
            if (self)
                dadiFactoryPrint(self, QStringLiteral("kanban"), id, ref);
        },
        actionsBox));
    // Reopening is offered on finished orders only and needs the same permission as completing
    // one.
    if (tab == QLatin1String("completed") && panel.can("approve")) {
        const QString key = QStringLiteral("fab_completed_btn_reopen");
        // Used as the dialog's title. It shares the server text with the button, but falls back to
        // "OK" where the button falls back to the translated "Reopen".
        const QString ok = panel.tx(key, QStringLiteral("OK"));
        actions->addWidget(cardButton(
            QStringLiteral("reopen"), QStringLiteral("replay"),
            panel.tx(key, ft("再開", "Reabrir", "Reopen")), ButtonLook::Outlined, kCardBlue,
            enabled,
            [self, item, ok] {
                // The empty last argument means that the form has no fields beyond those confirm()
                // adds itself; the missing description is passed as nullopt.
                if (self)
                    kDetach(self->confirm(item, QStringLiteral("reopen_ticket_planning"), ok,
                                          std::nullopt, {}),
                            QStringLiteral("reopening a work order"));
            },
            actionsBox));
    }
    const qint64 shipmentId = item.shipmentId;
    // The delivery settings do not depend on a shipment id, so an order in transit that has none
    // yet can still be given its settings.
    if (tab == QLatin1String("transit") && panel.can("logistics")) {
        actions->addWidget(cardButton(
            QStringLiteral("delivery"), QStringLiteral("local_shipping"),
            panel.tx(QStringLiteral("fab_transit_btn_set_delivery"),
                     ft("配送設定", "Configurar entrega", "Delivery settings")),
            ButtonLook::Outlined, kCardBlue, enabled,
            [self, item] {
                if (self)
                    kDetach(self->delivery(item), QStringLiteral("setting a delivery"));
            },
            actionsBox));
    }
    // Without a positive shipment id there is nothing to complete or to print a slip for. With id
    // 0 the card offers the settings at most; with 42 the slip appears for everyone and the
    // completion for users with "logistics".
    if (tab == QLatin1String("transit") && shipmentId > 0) {
        if (panel.can("logistics")) {
            const QString key = QStringLiteral("fab_transit_btn_complete");
            const QString ok = panel.tx(key, QStringLiteral("OK"));
            actions->addWidget(cardButton(
                QStringLiteral("deliver"), QStringLiteral("done_all"),
                panel.tx(key, ft("完了", "Concluir entrega", "Complete delivery")),
                ButtonLook::Outlined, KRole::kFloorSuccess, enabled,
                [self, item, ok, shipmentId] {
                    // Completing concerns the shipment as well as the order, so its id travels as
                    // an extra field, 42 as the text "42".
                    if (self)
                        kDetach(self->confirm(
                                    item, QStringLiteral("complete_transit_delivery"), ok,
                                    std::nullopt,
                                    {{QStringLiteral("shipment_id"), QString::number(shipmentId)}}),
                                QStringLiteral("completing a delivery"));
                },
                actionsBox));
        }
        actions->addWidget(cardButton(
            QStringLiteral("print58"), QStringLiteral("receipt_long"), QStringLiteral("58mm"),
            ButtonLook::Outlined, kCardBlue, enabled,
            [self, shipmentId, ref] {
                // This print is looked up by the shipment's id, whereas the "kanban" print above
                // takes the order's id. Swapping the two would ask for a different record.
                if (self)
                    dadiFactoryPrint(self, QStringLiteral("logistics_58"), shipmentId, ref);
            },
            actionsBox));
    }
    // Two permissions split the work on this tab: planning the site needs "edit", completing needs
    // "approve", so a user may see either button, both or neither.
    if (tab == QLatin1String("rudazo") && panel.can("edit")) {
        actions->addWidget(cardButton(
            QStringLiteral("site-plan"), QStringLiteral("event_note"),
            ft("計画", "Planejar", "Plan"), ButtonLook::Outlined, kCardBlue, enabled,
            [self, item] {
                if (self)
                    kDetach(self->sitePlan(item), QStringLiteral("planning a site installation"));
            },
            actionsBox));
    }
    if (tab == QLatin1String("rudazo") && panel.can("approve")) {
        actions->addWidget(cardButton(
            QStringLiteral("complete"), QStringLiteral("check"),
            panel.tx(QStringLiteral("fab_planning_btn_complete"),
                     ft("完了", "Concluir", "Complete")),
            ButtonLook::Outlined, KRole::kFloorSuccess, enabled,
            [self, item] {
                // The same call as on the planning cards, but since this tab is not "live" the
                // panel asks for the completion mode before the confirmation.
                if (self)
                    kDetach(self->complete(item), QStringLiteral("completing a work order"));
            },
            actionsBox));
    }
    // "open" and "print" are added without any condition, so this row has content on each card and
    // is not hidden.
    column->addWidget(actionsBox);
    return frame;
}
