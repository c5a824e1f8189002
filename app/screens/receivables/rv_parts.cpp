/*
 * Builds the widgets of the receivables pages: button and page-column helpers, a hero banner that
 * rearranges itself by width, key figure tiles, and the dialog that settles, deletes or resets
 * entries. The hero is told its width through `setWidth`, which calls `arrange` when the layout
 * has to change. The dialog builds just the fields its action needs, and the later steps test the
 * field pointers to learn which exist. Confirming runs `validate`, locks the form, sends `body()`
 * with the picked file and waits; success sets the shared `m_done` flag and closes the dialog,
 * failure unlocks the form and shows the error.
 */
#include "screens/receivables/rv_parts.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "l10n/s.h"
#include "screens/receivables/model/receivables_ledger.h"
#include "screens/receivables/receivables.h"
#include "screens/receivables/receivables_palette.h"
#include "screens/receivables/receivables_type.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/kpi.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// The icon is coloured here, before the button exists: an outline button takes `outlineInk`, the
// other kinds take the on-accent colour, so `outlineInk` has no effect for them. An empty icon
// name gives a null icon without a lookup. The button has no parent yet; the caller has to place
// it.
KActionButton *rvkit::actionButton(const QString &key, const QString &caption, const QString &icon,
                                   KActionKind kind, std::function<void()> pressed,
                                   const QColor &outlineInk)
{
    const QColor ink = kind == KActionKind::Outline ? outlineInk : KRole::kOnAccent;
    const QIcon shown = icon.isEmpty() ? QIcon() : KIcons::named(icon, ink);
    auto *b = new KActionButton(KHeroAction{caption, shown, std::move(pressed), kind}, true);
    b->setObjectName(key);
    return b;
}

// The button is returned without a parent, so the caller must put it in a layout or delete it. The
// caption doubles as the accessible name, and auto-raise keeps the frame away until the pointer is
// over it.
QToolButton *rvkit::textButton(const QString &key, const QString &caption)
{
    auto *b = new QToolButton;
    b->setObjectName(key);
    b->setText(caption);
    b->setAccessibleName(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The error slot goes in as the column's first item, before the caller can add anything, so a
// reload pane put there stands above the page's own content. The slot stays empty and without
// margins until then. `content` has no parent, and the caller takes it over.
rvkit::PageColumn rvkit::pageColumn(KLoadCycle &cycle, const QString &key, const QString &paneKey)
{
    PageColumn out;
    out.content = new QWidget;
    out.content->setObjectName(key);
    out.column = new QVBoxLayout(out.content);
    out.column->setContentsMargins(14, 14, 14, 24);
    out.column->setSpacing(14);
    auto *errorSlot = new QVBoxLayout;
    errorSlot->setContentsMargins(0, 0, 0, 0);
    out.column->addLayout(errorSlot);
    cycle.setReloadPaneSlot(errorSlot, paneKey);
    return out;
}

namespace rvparts {

// The two limits split widths in three: up to and including 640 is narrow, 641 to 1099 is the
// middle layout, and from 1100 on the texts and buttons stand side by side. `setWidth` and
// `arrange` must compare against them in the same way, or a change of layout would go unnoticed.
constexpr int kNarrowHero = 640;
constexpr int kSideBySide = 1100;

// The tile of the hero: a navy square with a white mark.
class HeroTile final : public QWidget {
public:
    explicit HeroTile(QString icon) : m_icon(std::move(icon))
    {
        setObjectName(QStringLiteral("hero-tile-") + m_icon);
        setFixedSize(48, 48);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kFillBox(p, rect(), rvpal::kNavy, 12);
        // An inset of 13 on each side of the 48-pixel tile leaves a 22-pixel icon (48 - 26).
        KKitStyle::paintIcon(p, QRectF(rect()).adjusted(13, 13, -13, -13),
                             KIcons::named(m_icon, KRole::kOnAccent), KRole::kOnAccent);
    }

private:
    QString m_icon;
};

QString kpiIcon(QStringView tone)
{
    // The tones without an icon of their own are listed instead of covered by a default, so a
    // compiler that checks switches can point out a newly added kind. They leave the switch and
    // get the clock-like fallback below.
    switch (kToneKindOf(tone)) {
    case KToneKind::Danger:
        return QStringLiteral("warning_amber");
    case KToneKind::Success:
        return QStringLiteral("check_circle");
    case KToneKind::Warning:
        return QStringLiteral("currency_yen");
    case KToneKind::Neutral:
    case KToneKind::Accent:
    case KToneKind::Info:
    case KToneKind::Severe:
        break;
    }
    return QStringLiteral("schedule");
}

// Each entry serves twice: as the value sent for `document_type` and as the end of a label key, so
// "receipt" looks up "financial_attachment_doc_type_receipt". Changing an entry changes both;
// their order is the order in the combo box.
const char *const kDocumentTypes[] = {"receipt", "nohinsho", "seikyusho", "other"};

// Stands in for a request when the dialog has no send function. The empty result takes `confirm`
// down its failure path, so the dialog unlocks and stays open.
QCoro::Task<std::optional<kjson::Object>> noResult()
{
    co_return std::nullopt;
}

} // namespace rvparts

// ---- hero

RvElidedLine::RvElidedLine(QString text, qreal px, QFont::Weight weight, QColor color)
    : m_text(std::move(text)), m_color(color)
{
    // The font is set on the widget itself because `sizeHint` and the eliding in `paintEvent` both
    // measure with `fontMetrics()`. The accessible name keeps the whole text even when the painted
    // one is cut. The ignored horizontal policy lets a layout make the line narrower than its
    // text; otherwise a long text would widen its parent.
    setFont(KKitStyle::font(px, weight));
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize RvElidedLine::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text), fontMetrics().height()};
}

// The text is cut afresh at each paint from the current width, so a resize needs no extra
// bookkeeping.
void RvElidedLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(m_color);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}

// `m_textsLayout` is built on `m_texts`, and members are initialised in the order of their
// declaration, so `m_texts` has to be declared first. The two host widgets start without a parent
// and get one when they are added to `m_layout`, which by then belongs to the hero's outer layout.
RvHero::RvHero(const QString &title, const QString &kana, const QString &subtitle,
               QList<RvHeroButton> buttons, const QString &tileIcon, QWidget *parent)
    : QWidget(parent), m_texts(new QWidget),
      m_textsLayout(new QBoxLayout(QBoxLayout::LeftToRight, m_texts)), m_buttonsHost(new QWidget),
      m_flow(new KFlowLayout(nullptr, 8, 8)), m_layout(new QBoxLayout(QBoxLayout::TopToBottom))
{
    setObjectName(QStringLiteral("receivables-hero"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(15, 20, 15, 18);
    outer->addLayout(m_layout);
    m_layout->setSpacing(14);

    QBoxLayout *texts = m_textsLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(14);
    texts->addWidget(new rvparts::HeroTile(tileIcon), 0, Qt::AlignTop | Qt::AlignLeft);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    QLabel *titleLabel =
        kKitText(title, receivables_type::kRvHeroTitleLabelBoldPx, QFont::Bold, rvpal::kInk);
    titleLabel->setObjectName(QStringLiteral("receivables-hero-title"));
    column->addWidget(titleLabel);
    // An empty kana or subtitle gets no label at all, so it takes up neither a line nor the
    // column's spacing.
    if (!kana.isEmpty())
        column->addWidget(
            kKitText(kana, receivables_type::kRvHeroNormalPx, QFont::Normal, rvpal::kFaint));
    if (!subtitle.isEmpty())
        column->addWidget(
            kKitText(subtitle, receivables_type::kRvHeroNormalPx2, QFont::Normal, rvpal::kMuted));
    texts->addLayout(column, 1);

    m_flow->setContentsMargins(0, 0, 0, 0);
    m_buttonsHost->setLayout(m_flow);
    // The callbacks are moved out of `buttons`, which is the constructor's own copy of the list.
    // The buttons are kept in `m_buttons` as well, because `arrange` sizes them and `setBusy`
    // switches them.
    for (RvHeroButton &b : buttons) {
        KHeroAction action{b.label, b.icon, std::move(b.pressed),
                           b.primary ? KActionKind::Dark : KActionKind::Outline};
        auto *button = new KActionButton(std::move(action), false, m_buttonsHost);
        button->setObjectName(b.key);
        m_flow->addWidget(button);
        m_buttons.append(button);
    }
    m_layout->addWidget(m_texts);
    m_layout->addWidget(m_buttonsHost);
    // Gives the hero a valid narrow arrangement before its owner reports a real width. It has to
    // come last, since `arrange` works on the finished layouts and the filled button list.
    setWidth(640);
}

// Rearranges when the width moves into another of the three layouts, or changes at all within the
// narrow one. Going from 700 to 900 stays in the middle layout and returns early; going from 400
// to 420 does not. A negative `m_width` means that no width was set yet, which matches no layout
// and so forces the first arrangement.
void RvHero::setWidth(int width)
{
    const int bucket = width >= rvparts::kSideBySide ? 2 : width > rvparts::kNarrowHero ? 1 : 0;
    const int old = m_width < 0                       ? -1
                    : m_width >= rvparts::kSideBySide ? 2
                    : m_width > rvparts::kNarrowHero  ? 1
                                                      : 0;
    // Narrow buttons have a fixed width worked out from the hero's width, so there each new width
    // counts. This must be read before `m_width` is overwritten on the next line.
    const bool narrowChanged = bucket == 0 && m_width != width;
    m_width = width;
    if (bucket == old && !narrowChanged)
        return;
    arrange();
}

void RvHero::arrange()
{
    const bool side = m_width >= rvparts::kSideBySide;
    m_layout->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_layout->setStretchFactor(m_texts, side ? 5 : 0);
    m_layout->setStretchFactor(m_buttonsHost, side ? 6 : 0);
    m_flow->setRightAligned(side);
    // Narrow, the tile stands above the texts.
    m_textsLayout->setDirection(m_width <= rvparts::kNarrowHero ? QBoxLayout::TopToBottom
                                                                : QBoxLayout::LeftToRight);
    // Two a line: the block's inner width (15 px margins) less the gap between them, halved.
    const int half = std::max(80, (m_width - 38) / 2);
    // At a width of 360 each button gets (360 - 38) / 2 = 161 pixels, and two of them with the gap
    // of 8 fill the inner 330. Below 198 the floor of 80 takes over, and two buttons no longer fit
    // on one line.
    for (KActionButton *button : m_buttons) {
        if (m_width <= rvparts::kNarrowHero)
            button->setFixedWidth(half);
        else {
            // A fixed width is a minimum and a maximum that are equal, so both must be lifted to
            // let the buttons take their natural width again after a narrow layout.
            button->setMinimumWidth(0);
            button->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
    updateGeometry();
}

void RvHero::setBusy(bool busy)
{
    for (KActionButton *button : m_buttons)
        button->setEnabled(!busy);
}

void RvHero::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel border on whole pixels, which keeps it sharp with
    // antialiasing on.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(rvpal::kLine, 1));
    p.setBrush(KRole::kSurface);
    p.drawRoundedRect(body, 14, 14);
    // The navy stripe is the same rounded shape painted again but clipped to the top 4 pixels, so
    // it follows the card's corners instead of sticking out of them.
    p.setClipRect(QRectF(0, 0, width(), 4));
    p.setPen(Qt::NoPen);
    p.setBrush(rvpal::kNavy);
    p.drawRoundedRect(body, 14, 14);
}

// ---- key figure

namespace {

// The ledger figure's layout at the text scale of now: the 18-pixel icon 18 in, its texts 8
// after it and up to 12 from the right edge, on a card 46 high.
KKpiStack rvKpiStack(const QString &label, const QString &value, const QString &tone)
{
    const QColor color = receivablesTone(tone);
    const QFont labelFont = KKitStyle::font(receivables_type::kRvKpiTileLabelPx);
    const QFont valueFont = KKitStyle::font(receivables_type::kRvKpiTilePx, QFont::Bold);
    constexpr int kHeight = 46;
    // The label keeps a space before the figure however it is cut.
    const QString shownLabel = label + u' ';
    KKpiStack stack;
    stack.lines = {{shownLabel, labelFont, rvpal::kFaint, kHeight},
                   {value, valueFont, rvpal::kInk, kHeight}};
    // Puts the figure on the label's line instead of below it, which is why both lines are given
    // the card's full height.
    stack.lines[1].beside = true;
    stack.ground = KRole::kSurface;
    stack.line = rvpal::kLine;
    stack.radius = 10;
    stack.stripe = 4;
    stack.stripeColor = color;
    KKpiBadge badge;
    badge.icon = KIcons::named(rvparts::kpiIcon(tone), color);
    badge.iconColor = color;
    badge.iconInset = 0;
    badge.left = 18;
    badge.size = 18;
    badge.fill = Qt::transparent;
    badge.gap = 8;
    stack.badge = badge;
    // The width is 62 pixels of icon, gaps and edges plus the two measured texts: a label of 70
    // and a figure of 60 give 192. Texts wider than 398 together reach the cap of 460 and have to
    // fit in what it leaves.
    const int width =
        std::min(460, 18 + 18 + 8 + QFontMetrics(labelFont).horizontalAdvance(shownLabel) +
                          QFontMetrics(valueFont).horizontalAdvance(value) + 18);
    stack.size = {width, kHeight};
    // The minimum equals the size and both policies are fixed, so a layout neither stretches nor
    // squeezes the card.
    stack.minimum = stack.size;
    stack.policy = {QSizePolicy::Fixed, QSizePolicy::Fixed};
    stack.accessibleName = label + QLatin1Char(' ') + value;
    return stack;
}

} // namespace

// The stack holds fonts and a width measured at the text scale of the moment, so a change of scale
// needs a whole new stack, not a repaint. The callback keeps its own copies of the three strings,
// because the references passed in are gone by the time it runs.
KKpiTile *rvKpiTile(const QString &label, const QString &value, const QString &tone)
{
    auto *tile = new KKpiTile(rvKpiStack(label, value, tone));
    tile->setObjectName(QStringLiteral("receivables-kpi"));
    KKitStyle::followTextScale(
        tile, [tile, label, value, tone] { tile->setStack(rvKpiStack(label, value, tone)); });
    return tile;
}

// ---- action dialog

RvActionDialog::RvActionDialog(QString action, std::optional<RvRow> row, QStringList ids,
                               kjson::Labels labels, QString today, Send send,
                               std::function<QString()> lastError, std::shared_ptr<bool> done,
                               QWidget *parent)
    : QWidget(parent), m_action(std::move(action)), m_row(std::move(row)), m_ids(std::move(ids)),
      m_labels(std::move(labels)), m_today(std::move(today)), m_send(std::move(send)),
      m_lastError(std::move(lastError)), m_done(std::move(done)),
      m_bulk(m_action.startsWith(u"bulk_")), m_settle(m_action.contains(u"settle")),
      m_reset(m_action == u"reset_imported_receivables")
{
    // `m_bulk`, `m_settle` and `m_reset` were read from `m_action`, not from the parameter, which
    // has been moved from by then; `m_action` must therefore be declared before them. The field
    // pointers have to start out null, since `validate` and `body` take a null one to mean that
    // this action has no such field. `done` must not be null: `confirm` writes through it without
    // a test.
    setObjectName(QStringLiteral("receivables-action-dialog"));
    if (m_row)
        m_balance = m_row->balance;
    // The first match wins, so the combined settle and bulk case has to stand before the two
    // single ones. An action that starts with "bulk_" and contains "settle" gets the bulk settle
    // title, one with just the prefix the bulk delete title.
    const char *titleKey = m_reset              ? "financial_receivables_reset_title"
                           : m_settle && m_bulk ? "finance_bulk_settle"
                           : m_settle           ? "financial_modal_settle_title"
                           : m_bulk             ? "finance_bulk_delete"
                                                : "financial_modal_delete_confirm_title";
    m_title = t(titleKey);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(22, 20, 22, 16);
    outer->setSpacing(12);
    QLabel *heading =
        kKitText(m_title, receivables_type::kRvActionDialogHeadingBoldPx, QFont::Bold, rvpal::kInk);
    heading->setObjectName(QStringLiteral("receivables-dialog-title"));
    outer->addWidget(heading);

    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 4, 0);
    col->setSpacing(8);
    // Field errors start hidden, so they take no room until `setFieldError` gives them a text.
    const auto errorLabel = [](const QString &key) {
        QLabel *label =
            kKitText({}, receivables_type::kRvActionDialogNormalPx, QFont::Normal, rvpal::kDanger);
        label->setObjectName(key);
        label->hide();
        return label;
    };
    const auto caption = [](const QString &text) {
        return kKitText(text, receivables_type::kRvActionDialogDemiBoldPx, QFont::DemiBold,
                        rvpal::kMuted);
    };
    const QString count = QString::number(m_ids.size());

    if (m_row)
        col->addWidget(kKitText(m_row->title, receivables_type::kRvActionDialogBoldPx, QFont::Bold,
                                rvpal::kInk));
    if (m_reset) {
        col->addWidget(kKitText(t("financial_receivables_reset_help"),
                                receivables_type::kRvActionDialogNormalPx2, QFont::Normal,
                                rvpal::kMuted));
        col->addWidget(caption(t("financial_receivables_reset_confirm_label")));
        m_confirmText = new QLineEdit;
        m_confirmText->setObjectName(QStringLiteral("reset-confirm"));
        m_confirmText->setPlaceholderText(QStringLiteral("ZERAR"));
        m_confirmText->setAccessibleName(t("financial_receivables_reset_confirm_label"));
        col->addWidget(m_confirmText);
        m_confirmError = errorLabel(QStringLiteral("reset-confirm-error"));
        col->addWidget(m_confirmError);
        // Whatever is put in `m_controls` is disabled while a request runs; an input added to the
        // form has to be listed there too, or it stays editable during sending.
        m_controls << m_confirmText;
    } else if (!m_settle) {
        // The count is the number of ids handed to the dialog: three ids turn "%d" into "3". A
        // text without the placeholder stays as it is.
        QString text =
            t(m_bulk ? "finance_bulk_delete_confirm" : "financial_modal_delete_confirm_body");
        col->addWidget(kKitText(text.replace(QStringLiteral("%d"), count),
                                receivables_type::kRvActionDialogNormalPx3, QFont::Normal,
                                rvpal::kInk));
    }
    if (m_settle && m_bulk) {
        QString text = t("finance_bulk_settle_confirm");
        col->addWidget(kKitText(text.replace(QStringLiteral("%d"), count),
                                receivables_type::kRvActionDialogNormalPx3, QFont::Normal,
                                rvpal::kInk));
    }
    if (m_settle && !m_bulk && m_row) {
        // The row's own balance label is preferred; without one, the line is put together from the
        // word for open and the row's total.
        const QString balanceLabel = m_row->balanceLabel;
        QLabel *open =
            kKitText(!balanceLabel.isEmpty() ? balanceLabel
                                             : t("financial_dashboard_filter_open") +
                                                   QStringLiteral(": ") + m_row->total,
                     receivables_type::kRvActionDialogOpenDemiBoldPx, QFont::DemiBold, rvpal::kInk);
        open->setObjectName(QStringLiteral("settlement-open"));
        col->addWidget(open);
        col->addWidget(kKitText(t("financial_payable_settlement_partial_hint"),
                                receivables_type::kRvActionDialogNormalPx4, QFont::Normal,
                                rvpal::kFaint));
        col->addWidget(caption(t("financial_settlement_amount_label")));
        auto *amountRow = new QHBoxLayout;
        // Starts with the whole balance, so confirming without a change settles the entry in full;
        // a smaller amount makes it a partial settlement.
        m_amount = new QLineEdit(rvcheck::twoDecimals(m_balance));
        m_amount->setObjectName(QStringLiteral("settlement-amount"));
        m_amount->setAccessibleName(t("financial_settlement_amount_label"));
        m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        amountRow->addWidget(m_amount, 1);
        auto *fill = new QToolButton;
        fill->setObjectName(QStringLiteral("settlement-fill"));
        fill->setText(t("financial_total"));
        fill->setAutoRaise(true);
        fill->setCursor(Qt::PointingHandCursor);
        // Puts the full balance back after an edit. Setting the text fires `textChanged`, so the
        // remaining line follows without a call of its own.
        connect(fill, &QToolButton::clicked, this,
                [this] { m_amount->setText(rvcheck::twoDecimals(m_balance)); });
        amountRow->addWidget(fill);
        col->addLayout(amountRow);
        m_amountError = errorLabel(QStringLiteral("settlement-amount-error"));
        col->addWidget(m_amountError);
        m_remaining =
            kKitText({}, receivables_type::kRvActionDialogNormalPx4, QFont::Normal, rvpal::kFaint);
        m_remaining->setObjectName(QStringLiteral("settlement-remaining"));
        col->addWidget(m_remaining);
        connect(m_amount, &QLineEdit::textChanged, this, [this] { updateRemaining(); });
        // The amount was filled in before the signal was connected, so the first remaining text
        // has to be worked out by hand.
        updateRemaining();
        m_controls << m_amount << fill;
    }
    if (m_settle) {
        col->addWidget(caption(t("financial_settlement_date_label")));
        auto *dateRow = new QHBoxLayout;
        m_date = new QLineEdit(m_today);
        m_date->setObjectName(QStringLiteral("settlement-date"));
        m_date->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
        m_date->setAccessibleName(t("financial_settlement_date_label"));
        dateRow->addWidget(m_date, 1);
        auto *calendar = new QToolButton;
        calendar->setObjectName(QStringLiteral("settlement-calendar"));
        calendar->setIcon(KIcons::named(QStringLiteral("calendar_today"), rvpal::kBlue));
        calendar->setAutoRaise(true);
        calendar->setCursor(Qt::PointingHandCursor);
        connect(calendar, &QToolButton::clicked, this,
                [this] { kDetach(chooseDate(), QStringLiteral("receivables date")); });
        dateRow->addWidget(calendar);
        col->addLayout(dateRow);
        m_dateError = errorLabel(QStringLiteral("settlement-date-error"));
        col->addWidget(m_dateError);
        col->addWidget(caption(t("financial_settlement_notes_label")));
        m_notes = new QPlainTextEdit;
        m_notes->setObjectName(QStringLiteral("settlement-notes"));
        m_notes->setPlaceholderText(t("financial_settlement_notes_placeholder"));
        m_notes->setAccessibleName(t("financial_settlement_notes_label"));
        // Tab moves on to the next field instead of typing a tab character, so the form can be
        // walked through with the keyboard.
        m_notes->setTabChangesFocus(true);
        // Room for three lines plus 16 pixels for the frame and margins: a line spacing of 20
        // gives 76.
        m_notes->setFixedHeight(QFontMetrics(m_notes->font()).lineSpacing() * 3 + 16);
        col->addWidget(m_notes);
        m_controls << m_date << calendar << m_notes;
    }
    // The document type and the receipt belong to a single settlement. A bulk one gets neither
    // field, and `body` sends "receipt" as its type.
    if (m_settle && !m_bulk) {
        col->addWidget(caption(t("financial_attachment_doc_type_label")));
        m_types = new QComboBox;
        m_types->setObjectName(QStringLiteral("settlement-document-type"));
        m_types->setAccessibleName(t("financial_attachment_doc_type_label"));
        for (const char *type : rvparts::kDocumentTypes) {
            const QString key =
                QStringLiteral("financial_attachment_doc_type_") + QString::fromLatin1(type);
            m_types->addItem(m_labels.entries.value(key), QString::fromLatin1(type));
        }
        // `activated` fires for the user's choice and not for changes made by code, so until the
        // user picks a type `body` sends the value `m_documentType` started with.
        connect(m_types, &QComboBox::activated, this, [this](int index) {
            const QString value = m_types->itemData(index).toString();
            m_documentType = value.isEmpty() ? QStringLiteral("receipt") : value;
        });
        col->addWidget(m_types);
        col->addWidget(kKitText(t("financial_payable_attach_receipt") + QStringLiteral(" (") +
                                    t("optional") + QStringLiteral(")"),
                                receivables_type::kRvActionDialogDemiBoldPx, QFont::DemiBold,
                                rvpal::kMuted));
        auto *fileRow = new QHBoxLayout;
        m_fileButton = new QPushButton;
        m_fileButton->setObjectName(QStringLiteral("settlement-file"));
        m_fileButton->setIcon(KIcons::named(QStringLiteral("receipt_long"), rvpal::kNavy));
        m_fileButton->setCursor(Qt::PointingHandCursor);
        m_fileButton->setStyleSheet(
            QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;"
                           "border-radius:" KCSS_RADIUS_SMALL ";padding:8px 14px;font-weight:600;}")
                .arg(KRole::kSurface.name(), rvpal::kNavy.name(), KRole::kBorderStrong.name()));
        connect(m_fileButton, &QPushButton::clicked, this,
                [this] { kDetach(chooseFile(), QStringLiteral("receivables receipt")); });
        fileRow->addWidget(m_fileButton, 1);
        m_dropFile = new QToolButton;
        m_dropFile->setObjectName(QStringLiteral("settlement-file-remove"));
        m_dropFile->setText(t("delete"));
        m_dropFile->setAutoRaise(true);
        connect(m_dropFile, &QToolButton::clicked, this, [this] {
            m_file.reset();
            updateFile();
        });
        fileRow->addWidget(m_dropFile);
        col->addLayout(fileRow);
        // `updateFile` tests `m_fileButton` but also uses `m_dropFile`, so this first call must
        // wait until both exist.
        updateFile();
        col->addWidget(kKitText(t("financial_modal_settle_confirm_body"),
                                receivables_type::kRvActionDialogNormalPx4, QFont::Normal,
                                rvpal::kFaint));
        m_controls << m_types << m_fileButton << m_dropFile;
    }
    // The error line is the last item inside the scrolled body. The buttons are added outside the
    // scroll area and stay in view however long the form is.
    m_errorLine =
        kKitText({}, receivables_type::kRvActionDialogDemiBoldPx2, QFont::DemiBold, rvpal::kDanger);
    m_errorLine->setObjectName(QStringLiteral("receivables-dialog-error"));
    m_errorLine->hide();
    col->addWidget(m_errorLine);
    auto *scroll = new KContentScroll(body);
    scroll->setObjectName(QStringLiteral("receivables-dialog-scroll"));
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QToolButton;
    m_cancel->setObjectName(QStringLiteral("cancel-finance-action"));
    m_cancel->setText(t("cancel"));
    m_cancel->setAutoRaise(true);
    m_cancel->setCursor(Qt::PointingHandCursor);
    // Closes with an empty result and leaves `m_done` untouched, which is how the dialog's opener
    // can tell a cancel from a finished action.
    connect(m_cancel, &QToolButton::clicked, this, [this] { KOverlayHost::close(this, {}); });
    buttons->addWidget(m_cancel);
    const QString goText = m_settle  ? t("financial_receivable_settlement_action")
                           : m_reset ? t("confirm")
                                     : t("delete");
    m_go = new QPushButton(goText);
    m_go->setObjectName(QStringLiteral("confirm-finance-action"));
    m_go->setCursor(Qt::PointingHandCursor);
    const QColor goColor = m_settle ? rvpal::kSettle : rvpal::kDanger;
    // The disabled colour is written with its alpha part, since the plain `name()` would drop it
    // and the half-transparent button would come out solid.
    m_go->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;"
                                       "border-radius:" KCSS_RADIUS_SMALL
                                       ";padding:8px 18px;font-weight:600;}"
                                       "QPushButton:disabled{background:%3;}")
                            .arg(goColor.name(), KRole::kOnAccent.name(),
                                 KKitStyle::withAlpha(goColor, 0.5).name(QColor::HexArgb)));
    connect(m_go, &QPushButton::clicked, this,
            [this] { kDetach(confirm(), QStringLiteral("receivables action")); });
    buttons->addWidget(m_go);
    m_spinner = new KLoading(18, goColor);
    m_spinner->setObjectName(QStringLiteral("confirm-finance-progress"));
    m_spinner->hide();
    buttons->addWidget(m_spinner);
    outer->addLayout(buttons);
    // As wide as the overlay allows (at most its 600 px), as high as the content up to the
    // window.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString RvActionDialog::t(const char *key) const
{
    return m_labels.entries.value(QString::fromUtf8(key));
}

// Reads the fields at the moment of the call. A bulk action sends the list of ids, a single one
// sends the row's id and kind exactly as the row holds them, and an action with neither names no
// entry. Settling ids a and b in bulk gives `ids` [a, b], an empty `amount` because there is no
// amount field, the date and notes as typed, and "receipt" as the document type.
kjson::Object RvActionDialog::body() const
{
    kjson::Object out;
    out["action"] = kjson::jstr(m_action);
    if (m_bulk) {
        kjson::Array ids;
        for (const QString &id : m_ids)
            ids.emplace_back(kjson::jstr(id));
        out["ids"] = std::move(ids);
    } else if (m_row) {
        out["id"] = m_row->idSent;
        out["record_kind"] = m_row->kindSent;
    }
    if (m_settle) {
        out["amount"] = kjson::jstr(m_amount ? m_amount->text() : QString());
        out["event_date"] = kjson::jstr(m_date ? m_date->text() : QString());
        out["notes"] = kjson::jstr(m_notes ? m_notes->toPlainText() : QString());
        out["document_type"] = kjson::jstr(m_bulk ? QStringLiteral("receipt") : m_documentType);
    }
    if (m_reset)
        out["confirm_text"] = kjson::jstr(m_confirmText ? m_confirmText->text() : QString());
    return out;
}

void RvActionDialog::setFieldError(QLabel *label, const QString &text)
{
    if (!label)
        return;
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

// Checks all the fields the dialog has without stopping at the first bad one, so their errors show
// up together. Each check also clears the message of a field that has since been corrected.
bool RvActionDialog::validate()
{
    bool ok = true;
    if (m_confirmText) {
        // Spaces around the word and its case don't matter: " zerar " passes, "zera" does not.
        const bool valid = m_confirmText->text().trimmed().toUpper() == u"ZERAR";
        setFieldError(m_confirmError,
                      valid ? QString() : t("financial_receivables_reset_confirm_label"));
        ok = ok && valid;
    }
    if (m_amount) {
        const rvcheck::Amount check = rvcheck::amount(m_amount->text(), m_balance);
        setFieldError(m_amountError, check == rvcheck::Amount::Required
                                         ? t("financial_settlement_amount_required")
                                     : check == rvcheck::Amount::ExceedsBalance
                                         ? t("financial_settlement_amount_exceeds_balance")
                                         : QString());
        ok = ok && check == rvcheck::Amount::Ok;
    }
    if (m_date) {
        const bool valid = rvcheck::date(m_date->text());
        setFieldError(m_dateError, valid ? QString() : t("financial_settlement_date_label"));
        ok = ok && valid;
    }
    return ok;
}

// Locks or unlocks the form as a whole. While a request runs the spinner takes the place of the
// confirm button, and cancel is disabled too. `m_working` also stops the coroutines that test it,
// which covers clicks already on their way.
void RvActionDialog::setWorking(bool working)
{
    m_working = working;
    for (QWidget *control : m_controls)
        control->setEnabled(!working);
    m_cancel->setEnabled(!working);
    m_go->setEnabled(!working);
    m_go->setVisible(!working);
    m_spinner->setVisible(working);
    if (!working)
        updateFile();
}

// An empty text clears the line and hides it; `confirm` uses that to remove an old error before it
// tries again.
void RvActionDialog::setError(const QString &error)
{
    m_error = error;
    m_errorLine->setText(error);
    m_errorLine->setVisible(!error.isEmpty());
}

void RvActionDialog::updateRemaining()
{
    if (!m_remaining)
        return;
    // With a balance of 1500, an amount of 400 leaves 1100. An amount of 2000 shows 0 instead of
    // -500; refusing it is left to `validate`.
    const double left = std::max(0.0, m_balance - rvcheck::amountValue(m_amount->text()));
    m_remaining->setText(t("financial_dashboard_filter_open") + QStringLiteral(": ") +
                         rvcheck::twoDecimals(left));
}

void RvActionDialog::updateFile()
{
    if (!m_fileButton)
        return;
    m_fileButton->setText(m_file ? m_file->name : t("qos_btn_choose_file"));
    m_dropFile->setVisible(m_file.has_value());
}

// Opens the picker on the typed date if that is valid, otherwise on today. Cancelling leaves the
// field as it was.
QCoro::Task<void> RvActionDialog::chooseDate()
{
    if (m_working || !m_date)
        co_return;
    QPointer<RvActionDialog> guard(this);
    KDatePickerOptions options;
    options.minimum = QDate(1900, 1, 1);
    options.maximum = QDate(2100, 1, 1);
    const QString typed = m_date->text();
    // Only the first ten characters, the length of YYYY-MM-DD, are parsed, so anything after the
    // date does not make the conversion fail.
    options.initial = rvcheck::date(typed) ? QDate::fromString(typed.left(10), Qt::ISODate)
                                           : QDate::currentDate();
    options.objectName = QStringLiteral("settlement-date-picker");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    // The dialog may have been destroyed while the picker was open, so `guard` must be tested
    // before any member is touched. The second look at `m_working` keeps the date from changing
    // under a request that has started meanwhile.
    if (!guard || !picked || m_working)
        co_return;
    m_date->setText(picked->date.toString(QStringLiteral("yyyy-MM-dd")));
}

QCoro::Task<void> RvActionDialog::chooseFile()
{
    if (m_working)
        co_return;
    QPointer<RvActionDialog> guard(this);
    KPickOptions options;
    options.kind = KPickOptions::Kind::Files;
    options.title = t("financial_payable_attach_receipt");
    options.filters = {QStringLiteral("PDF, JPG, PNG, WEBP (*.pdf *.jpg *.jpeg *.png *.webp)")};
    options.multiple = false;
    QCoro::Task<KPickResult> picking = KFilePicker::pick(options);
    const KPickResult result = co_await std::move(picking);
    // A cancelled pick returns no files, and then the file chosen earlier stays attached. `guard`
    // comes first because the dialog may be gone once the wait ends.
    if (!guard || result.files.isEmpty())
        co_return;
    m_file = RPickedFile::fromPath(result.files.first());
    updateFile();
}

// The order matters: invalid input returns before anything is locked, the form is locked before
// the request starts so that a second click cannot send it twice, and nothing of the dialog is
// touched after the wait until `guard` has been tested.
QCoro::Task<void> RvActionDialog::confirm()
{
    if (m_working)
        co_return;
    if (!validate())
        co_return;
    QPointer<RvActionDialog> guard(this);
    setWorking(true);
    setError({});
    // The copy lives in the coroutine's frame and so lasts until the request ends, even if the
    // dialog is destroyed meanwhile. A lambda coroutine reaches its captures through the function
    // object, which would otherwise die with `m_send`.
    Send send = m_send;
    QCoro::Task<std::optional<kjson::Object>> sending =
        send ? send(body(), m_file) : rvparts::noResult();
    const std::optional<kjson::Object> result = co_await std::move(sending);
    if (!guard)
        co_return;
    // No result means failure: the form is unlocked with its input intact, so the user can try
    // again. The error text is asked for now, after the request has ended.
    if (!result) {
        setWorking(false);
        setError(m_lastError ? m_lastError() : QString());
        co_return;
    }
    *m_done = true;
    // The window and the message are fetched before the close, since the dialog may not outlive
    // it. The message is then shown on the window, provided that still exists and the reply
    // carried one.
    QPointer<QWidget> host = window();
    const QString message = kjson::str(*result, "message");
    KOverlayHost::close(this, {});
    if (host && !message.isEmpty())
        KSnackBar::show(host, message);
}
