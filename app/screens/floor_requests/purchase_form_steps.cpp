// The purchase form's views: header, step bar, stock card, the four steps and their controls.
#include "core/detach.h"
#include "dadi/dadi.h"
#include "screens/floor_requests/floor_requests_style.h"
#include "screens/floor_requests/floor_requests_type.h"
#include "screens/floor_requests/purchase_form.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/tappable.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace purchase_steps {

using area::floor_requests::PurchaseStyle;

/// A choice chip of the form (`purchaseChipStyle(chosen)`, grey while disabled), an optional colour
/// swatch before the text; "chosen" is a property for whoever looks for it (as are the key and
/// group its screen gives it). Owned by its row; UI thread.
KChipButton *purchaseChip(const QString &text, bool chosen, std::optional<QColor> swatch,
                          QWidget *parent)
{
    using area::floor_requests::withPurchaseSwatch;
    // Two looks are prepared up front because the chip switches between them by itself: the normal
    // one depends on chosen, while the locked one is the same for chosen and unchosen chips. A
    // chosen chip that is disabled is therefore told apart by its "chosen" property and not by its
    // colour.
    KChipStyle style = area::floor_requests::purchaseChipStyle(chosen);
    KChipStyle locked = area::floor_requests::kPurchaseChipLocked;
    // The swatch goes into both styles, so a coloured chip keeps its colour sample while disabled.
    // Callers without a colour pass an empty optional and both styles stay as they are.
    if (swatch) {
        style = withPurchaseSwatch(style, *swatch);
        locked = withPurchaseSwatch(locked, *swatch);
    }
    auto *chip = new KChipButton(text, style, parent);
    chip->setDisabledStyle(locked);
    chip->setProperty("chosen", chosen);
    // Fixed in both directions keeps the chip at its size hint, so a row that has space left over
    // does not stretch it.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

/// One box of the step bar: a round marker (a check when done, the number otherwise) and the
/// step's label cut to one line.
class StepBox final : public KTappable {
public:
    // Number and current both count from 0. They are set once here and have no setter, so a change
    // of step needs a new set of boxes, which buildStepper makes from the request's step.
    StepBox(int number, QString label, int current, QWidget *parent)
        : KTappable(parent), m_number(number), m_label(std::move(label)), m_current(current)
    {
        // Only steps before the current one take taps, so the bar leads back and not ahead. With
        // current = 2, boxes 0 and 1 are tappable, while 2 (the current step) and 3 are not.
        setTappable(number < current);
        setMinimumHeight(44);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The label is painted by hand and may be cut short, so the full text is handed to
        // assistive tools here.
        setAccessibleName(m_label);
    }
    [[nodiscard]] QSize sizeHint() const override { return {80, 44}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A box is in one of three states: done, here, or still to come when both flags are false.
        // With m_current = 1, box 0 shows a check, box 1 an accented "2", and boxes 2 and 3 an
        // idle "3" and "4".
        const bool done = m_number < m_current;
        const bool here = m_number == m_current;
        // Pulled in by one pixel on each side so that the antialiased outline, which is centred on
        // the path, is not clipped at the widget's edge.
        const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(here ? PurchaseStyle::kAccent : PurchaseStyle::kLine, 1));
        painter.setBrush(here ? PurchaseStyle::kAccentSoft : PurchaseStyle::kGround);
        painter.drawRoundedRect(card, 10, 10);
        const int side = PurchaseStyle::kStepMarker;
        const QRect marker(8, (height() - side) / 2, side, side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(here   ? PurchaseStyle::kAccent
                         : done ? PurchaseStyle::kAccentSoft
                                : PurchaseStyle::kStepIdle);
        painter.drawEllipse(marker);
        QFont font = this->font();
        font.setPixelSize(floor_requests_type::kStepBoxPx);
        font.setBold(true);
        painter.setFont(font);
        if (done) {
            // The check is inset by 3 pixels on each side, which leaves side - 6. The pixmap is
            // requested at that same size and at the screen's pixel ratio, so it is drawn without
            // rescaling; change both numbers together.
            painter.drawPixmap(marker.adjusted(3, 3, -3, -3),
                               KIcons::pixmap(QStringLiteral("check"), side - 6,
                                              PurchaseStyle::kAccent, devicePixelRatioF()));
        } else {
            painter.setPen(here ? Qt::white : PurchaseStyle::kMuted);
            // Steps are counted from 0 inside the form and from 1 on screen, hence the + 1.
            painter.drawText(marker, Qt::AlignCenter, QString::number(m_number + 1));
        }
        // The text starts 6 pixels after the marker's last pixel and ends 6 pixels before the
        // box's right edge. With a 20 pixel marker in a 120 pixel box, marker.right() is 27, so
        // the text runs from 33 for 81 pixels and ends at 114.
        const QRect textBox(marker.right() + 6, 0, width() - marker.right() - 12, height());
        // The marker's number is bold in all states, the label only for the current step. The
        // weight must be set before the label is measured, because the elision below uses this
        // font's metrics and bold text is wider.
        font.setBold(here);
        painter.setFont(font);
        painter.setPen(here ? PurchaseStyle::kAccent : PurchaseStyle::kText);
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(font).elidedText(m_label, Qt::ElideRight, textBox.width()));
        // Painted last so that the tap feedback lies over the card, marker and text; drawn earlier
        // it would be covered by them.
        paintFeedback(painter);
    }

private:
    // Zero-based position in the bar; compared with m_current to pick the state and shown plus
    // one.
    int m_number;
    QString m_label;
    int m_current;
};

/// A read-only date field: the label above, the value in bold; a tap opens the picker.
class DateBox final : public KTappable {
public:
    // The value is shown exactly as passed, with no parsing or formatting of the date. Like
    // StepBox it cannot be changed afterwards, so a newly picked date appears once the step is
    // built again.
    DateBox(QString label, QString value, QWidget *parent)
        : KTappable(parent), m_label(std::move(label)), m_value(std::move(value))
    {
        setMinimumHeight(56);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Both texts are painted and not held in child labels, so they are joined here for
        // assistive tools, in the form "label value".
        setAccessibleName(m_label + QLatin1Char(' ') + m_value);
    }
    // Gives access to the shown date, which otherwise exists only as painted pixels.
    [[nodiscard]] QString value() const { return m_value; }
    [[nodiscard]] QSize sizeHint() const override { return {140, 56}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        kPaintBox(painter, rect(), PurchaseStyle::kGround, PurchaseStyle::kLine, 10);
        QFont font = this->font();
        font.setPixelSize(floor_requests_type::kDateBoxPx);
        painter.setFont(font);
        painter.setPen(PurchaseStyle::kMuted);
        // Label and value share this one rectangle, the first aligned to its top and the second to
        // its bottom. At the minimum height of 56 the margins leave 44 pixels for the two lines,
        // so larger fonts need a larger minimum height too.
        const QRect inner = rect().adjusted(12, 6, -12, -6);
        painter.drawText(inner, Qt::AlignTop | Qt::AlignLeft, m_label);
        font.setPixelSize(floor_requests_type::kDateBoxPx2);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(PurchaseStyle::kText);
        painter.drawText(inner, Qt::AlignBottom | Qt::AlignLeft, m_value);
        paintFeedback(painter);
    }

private:
    QString m_label;
    QString m_value;
};

// Makes the text labels used throughout the form. Wrapping is on by default so that long
// translations grow downwards and do not widen the panel; a caller that needs a single line
// switches it off, as the photo's file name does. An empty key leaves the object name unset.
KKitLabel *label(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
                 QWidget *parent, const QString &key = {})
{
    auto *shown = new KKitLabel(text, px, weight, color, parent);
    shown->setWordWrap(true);
    if (!key.isEmpty())
        shown->setObjectName(key);
    return shown;
}

/// A row of one text with a tap action (a search result).
QWidget *resultRow(const QString &icon, const QString &title, const QString &subtitle,
                   const QString &key, std::function<void()> tap, QWidget *parent)
{
    // The object name comes from the caller and is the same for all rows of one result list, so a
    // lookup by name finds the rows as a group and has to tell them apart by order.
    auto *area = new KTapArea(QMargins(8, 6, 8, 6), parent);
    area->setObjectName(key);
    auto *content = new QWidget(area);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *glyph = new QLabel(content);
    glyph->setPixmap(KIcons::pixmap(icon, 18, PurchaseStyle::kMuted, content->devicePixelRatioF()));
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    KKitLabel *name = label(title, floor_requests_type::kResultRowNameDemiBoldPx, QFont::DemiBold,
                            PurchaseStyle::kText, content);
    // Limits a long title to two lines, with 2 pixels to spare. With a line spacing of 18 the
    // limit is 38 pixels. It is a maximum, so a one-line title still takes only the height it
    // needs.
    name->setMaximumHeight(2 * name->fontMetrics().lineSpacing() + 2);
    texts->addWidget(name);
    if (!subtitle.isEmpty())
        texts->addWidget(label(subtitle, floor_requests_type::kResultRowNormalPx, QFont::Normal,
                               PurchaseStyle::kMuted, content));
    row->addLayout(texts, 1);
    area->setContent(content);
    // The row itself is the connection's context object, so the action is dropped together with
    // the row and cannot fire after a rebuild has deleted it.
    QObject::connect(area, &QAbstractButton::clicked, area, std::move(tap));
    return area;
}

// A flat button, tagged by the property kind = "text". The photo's remove button sets the same tag
// itself because it has an icon and no text.
QPushButton *textButton(const QString &text, const QString &key, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(key);
    button->setProperty("kind", QStringLiteral("text"));
    return button;
}

// The counterpart of textButton with an accent icon, tagged kind = "outlined". The text may be
// empty, as for the work order scanner, which leaves an icon-only button.
QPushButton *outlinedButton(const QString &icon, const QString &text, const QString &key,
                            QWidget *parent)
{
    auto *button = new QPushButton(KIcons::named(icon, PurchaseStyle::kAccent), text, parent);
    button->setObjectName(key);
    button->setProperty("kind", QStringLiteral("outlined"));
    button->setMinimumHeight(40);
    return button;
}

/// A panel's inside: a column stretched to the panel's width.
QVBoxLayout *panelColumn(QWidget *inside)
{
    // Passing the widget to the constructor installs the layout on it, so the widget must not have
    // one yet. The margins are zero because the surrounding DadiPanel is given its own 14 pixel
    // margins.
    auto *column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    return column;
}

/// A small label over a bold value (the confirmation's blocks and the stock card's cells).
QWidget *keyValue(const QString &key, const QString &value, QWidget *parent,
                  const QColor &valueColor = PurchaseStyle::kText)
{
    auto *block = new QWidget(parent);
    auto *lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 2, 0, 2);
    lines->setSpacing(1);
    lines->addWidget(label(key, floor_requests_type::kKeyValueNormalPx, QFont::Normal,
                           PurchaseStyle::kMuted, block));
    lines->addWidget(
        label(value, floor_requests_type::kKeyValueBoldPx, QFont::Bold, valueColor, block));
    return block;
}

} // namespace purchase_steps

namespace area::floor_requests {

// Makes a section heading and, for optional sections, adds the translated word in brackets: "Note"
// becomes "Note  (optional)" in an English text set. The flag changes the text alone; it does not
// make a field skippable or check anything.
QWidget *PurchaseForm::title(QWidget *parent, const QString &text, bool optional)
{
    const QString shown =
        optional ? text + QStringLiteral("  (") + t("epr_optional") + QLatin1Char(')') : text;
    auto *heading = purchase_steps::label(shown, floor_requests_type::kTitleHeadingBoldPx,
                                          QFont::Bold, PurchaseStyle::kText, parent);
    heading->setContentsMargins(0, 6, 0, 0);
    return heading;
}

// Builds a single-choice row from the page's choices and reports taps through pick. The row does
// not change its own look on a tap: which chip is chosen is fixed when it is built, so the handler
// has to store the key and have the step built again. An empty selected value marks no chip unless
// a choice has an empty key.
QWidget *PurchaseForm::chips(QWidget *parent, const QString &group,
                             const QList<PurchaseChoice> &list, const QString &selected,
                             std::function<void(std::optional<QString>)> pick, bool allowNone)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("purchase-%1-chips").arg(group));
    auto *flow = new KFlowLayout(row, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const PurchaseChoice &choice : list) {
        const bool chosen = selected == choice.key;
        auto *chip = purchase_steps::purchaseChip(choice.label, chosen, std::nullopt, row);
        // Both values go into one arg call, which replaces the two places in a single pass.
        // Chained calls would look for placeholders again inside the group or key already
        // inserted. Group "unit" with key "box" gives "purchase-unit-box".
        chip->setObjectName(QStringLiteral("purchase-%1-%2").arg(group, choice.key));
        chip->setProperty("chipKey", choice.key);
        // The key is copied into the handler because the list may be replaced while the row is
        // alive. Only a tap on the chosen chip with allowNone set sends nullopt, meaning "clear";
        // with allowNone false that tap sends the same key again, so pick must cope with an
        // unchanged value.
        connect(chip, &QAbstractButton::clicked, this, [pick, key = choice.key, chosen, allowNone] {
            if (chosen && allowNone)
                pick(std::nullopt);
            else
                pick(key);
        });
        flow->addWidget(chip);
    }
    return row;
}

// Builds the title block from the translated texts. The eyebrow and the subtitle are left out when
// their text is empty, so no blank line remains; the title is added in any case.
QWidget *PurchaseForm::buildHeader(QWidget *parent)
{
    // Created without a parent because it is handed to the DadiPanel at the end as its content;
    // the panel is what gets the real parent. The step builders below follow the same pattern.
    auto *inside = new QWidget;
    auto *row = new QHBoxLayout(inside);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *tile = new KPaintedBox(PurchaseStyle::kAccentSoft, Qt::transparent, 0, 12, inside);
    tile->setFixedSize(PurchaseStyle::kHeaderTile, PurchaseStyle::kHeaderTile);
    auto *glyph = new QLabel(tile);
    glyph->setPixmap(KIcons::pixmap(QStringLiteral("shopping_cart"), 24, PurchaseStyle::kAccent,
                                    inside->devicePixelRatioF()));
    // The tile has no layout, so the icon is placed by hand: 24 pixels wide and 12 from the top
    // left corner, which is centred in a tile of 48. A different kHeaderTile needs new numbers
    // here.
    glyph->setGeometry(12, 12, 24, 24);
    row->addWidget(tile, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    if (const QString eyebrow = t("epr_eyebrow"); !eyebrow.isEmpty())
        texts->addWidget(purchase_steps::label(
            eyebrow.toUpper(), floor_requests_type::kBuildHeaderEyebrowBoldPx, QFont::Bold,
            PurchaseStyle::kAccent, inside, QStringLiteral("purchase-eyebrow")));
    texts->addWidget(purchase_steps::label(
        t("epr_page_title"), floor_requests_type::kBuildHeaderBoldPx, QFont::Bold,
        PurchaseStyle::kText, inside, QStringLiteral("purchase-title")));
    if (const QString subtitle = t("epr_subtitle"); !subtitle.isEmpty())
        texts->addWidget(purchase_steps::label(
            subtitle, floor_requests_type::kBuildHeaderSubtitleNormalPx, QFont::Normal,
            PurchaseStyle::kMuted, inside, QStringLiteral("purchase-subtitle")));
    row->addLayout(texts, 1);
    auto *panel = new DadiPanel(inside, QMargins(14, 14, 14, 14), {}, std::nullopt, parent);
    panel->setObjectName(QStringLiteral("purchase-header"));
    return panel;
}

// Builds the bar from m_request.step as it is at this moment. StepBox decides which boxes react,
// and a tap passes the box's zero-based number to goToStep.
QWidget *PurchaseForm::buildStepper(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("purchase-stepper"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 10);
    row->setSpacing(6);
    // The order of these keys is the order of the steps, since the index serves as step number,
    // label index and object name suffix. The loop's bound of 4 has to match the length of this
    // array.
    const std::string_view keys[] = {"epr_step_identify", "epr_step_request", "epr_step_details",
                                     "epr_step_confirm"};
    for (int number = 0; number < 4; ++number) {
        auto *box = new purchase_steps::StepBox(number, t(keys[number]), m_request.step, bar);
        box->setObjectName(QStringLiteral("purchase-stepbox-%1").arg(number));
        connect(box, &QAbstractButton::clicked, this, [this, number] { goToStep(number); });
        // Equal stretch gives the four boxes the same width whatever their labels' lengths;
        // StepBox cuts a label that does not fit.
        row->addWidget(box, 1);
    }
    return bar;
}

// Shows the stock item the request was started from. It dereferences the page's prefill straight
// away, so it may be called only when the page has one.
QWidget *PurchaseForm::buildStockCard(QWidget *parent)
{
    const PurchasePrefill &prefill = *m_page->prefill;
    auto *card =
        new KPaintedBox(PurchaseStyle::kStockCard, PurchaseStyle::kStockCardLine, 1, 14, parent);
    card->setObjectName(QStringLiteral("purchase-stock-card"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto *heading = new QHBoxLayout;
    auto *glyph = new QLabel(card);
    glyph->setPixmap(KIcons::pixmap(QStringLiteral("qr_code"), 18, PurchaseStyle::kText,
                                    card->devicePixelRatioF()));
    heading->addWidget(glyph);
    heading->addWidget(purchase_steps::label(t("epr_from_stock_title"),
                                             floor_requests_type::kBuildStockCardBoldPx,
                                             QFont::Bold, PurchaseStyle::kText, card),
                       1);
    column->addLayout(heading);
    column->addWidget(purchase_steps::label(
        prefill.partName, floor_requests_type::kBuildStockCardBoldPx2, QFont::Bold,
        PurchaseStyle::kText, card, QStringLiteral("purchase-stock-card-name")));
    auto *cells = new QWidget(card);
    auto *flow = new KFlowLayout(cells, 16, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    // The code cell is the only one that can be missing; balance, minimum and suggestion are added
    // even when their text is empty.
    if (!prefill.code.isEmpty())
        flow->addWidget(purchase_steps::keyValue(t("code_label"), prefill.code, cells));
    flow->addWidget(purchase_steps::keyValue(t("epr_stock_balance"), prefill.currentLabel, cells));
    flow->addWidget(
        purchase_steps::keyValue(t("epr_from_stock_minimum"), prefill.minimumLabel, cells));
    // The suggested quantity is set apart by the accent colour and gets its own object name,
    // unlike the cells before it. The card only displays the number; nothing here writes it into
    // the request.
    QWidget *suggested = purchase_steps::keyValue(t("epr_from_stock_suggest"),
                                                  purchaseQuantityText(prefill.suggestedQuantity),
                                                  cells, PurchaseStyle::kAccent);
    suggested->setObjectName(QStringLiteral("purchase-stock-card-suggest"));
    flow->addWidget(suggested);
    column->addWidget(cells);
    column->addWidget(purchase_steps::label(t("epr_from_stock_suggest_hint"),
                                            floor_requests_type::kBuildStockCardNormalPx,
                                            QFont::Normal, PurchaseStyle::kMuted, card));
    // This strip appears when the prefill names a request that is already active for the item, so
    // that the user sees it before ordering again.
    if (!prefill.activeRequestLabel.isEmpty()) {
        auto *active = new KPaintedBox(PurchaseStyle::kActiveBox, Qt::transparent, 0, 10, card);
        active->setObjectName(QStringLiteral("purchase-stock-card-active"));
        auto *line = new QHBoxLayout(active);
        line->setContentsMargins(10, 8, 10, 8);
        auto *cart = new QLabel(active);
        cart->setPixmap(KIcons::pixmap(QStringLiteral("shopping_cart"), 16,
                                       PurchaseStyle::kActiveInk, active->devicePixelRatioF()));
        line->addWidget(cart, 0, Qt::AlignTop);
        line->addWidget(purchase_steps::label(t("epr_from_stock_active") + QStringLiteral(": ") +
                                                  prefill.activeRequestLabel,
                                              floor_requests_type::kBuildStockCardDemiBoldPx,
                                              QFont::DemiBold, PurchaseStyle::kActiveInk, active),
                        1);
        column->addWidget(active);
    }
    // The holder provides the 10 pixel gap under the card. The same margin in the card's own
    // layout would lie inside the painted box and make the box taller instead of setting it apart.
    auto *holder = new QWidget(parent);
    auto *space = new QVBoxLayout(holder);
    space->setContentsMargins(0, 0, 0, 10);
    card->setParent(holder);
    space->addWidget(card);
    return holder;
}

// The first step has two forms: for a consumption request it hosts the long-lived reader widget,
// otherwise it offers the departments.
QWidget *PurchaseForm::buildIdentify(QWidget *parent)
{
    if (consumption()) {
        auto *holder = new QWidget(parent);
        auto *column = purchase_steps::panelColumn(holder);
        // The reader is a member that outlives a single build of the step, so it is moved into the
        // new holder. Qt deletes children with their parent, so it has to be moved out again
        // before this holder is destroyed.
        m_reader->setParent(holder);
        column->addWidget(m_reader);
        // Changing the parent hides a widget, and one that was hidden explicitly is not shown
        // along with its new parent. Hence the show() here and after each of the member fields
        // placed in the steps below.
        m_reader->show();
        return holder;
    }
    auto *inside = new QWidget;
    QVBoxLayout *column = purchase_steps::panelColumn(inside);
    column->addWidget(title(inside, t("epr_department")));
    auto *choice = new QComboBox(inside);
    choice->setObjectName(QStringLiteral("purchase-department"));
    // Id 0 stands for "no department". It is stored as qint64 so that findData and toLongLong see
    // the same kind of value for this entry as for an integer id.
    choice->addItem(t("epr_department_none"), qint64(0));
    for (const PurchaseDepartment &department : m_page->departments)
        choice->addItem(department.name, department.id);
    const int chosen = choice->findData(m_request.departmentId);
    // findData returns -1 for an id that is not in the page's list, and the box then shows entry
    // 0, "none". This affects the display only; the request's departmentId is not written here.
    choice->setCurrentIndex(chosen >= 0 ? chosen : 0);
    // activated fires for the user's choice and not for setCurrentIndex, so building the step does
    // not call chooseDepartment. With currentIndexChanged, a later change made by code would look
    // like a user's choice.
    connect(choice, &QComboBox::activated, this,
            [this, choice](int index) { chooseDepartment(choice->itemData(index).toLongLong()); });
    column->addWidget(choice);
    return new DadiPanel(inside, QMargins(14, 14, 14, 14), {}, std::nullopt, parent);
}

// Builds the item, origin, quantity and unit sections from the request's present state. What
// appears depends on that state: a linked stock item, search hits, recent names and the free
// quantity field each have their own condition, so a change to one of them shows up after a
// rebuild.
QWidget *PurchaseForm::buildRequest(QWidget *parent)
{
    auto *inside = new QWidget;
    QVBoxLayout *column = purchase_steps::panelColumn(inside);
    column->addWidget(title(inside, t("epr_item")));
    m_item->setPlaceholderText(t("epr_item_placeholder"));
    // The input is a member that keeps its text, cursor and connections while the panel around it
    // is replaced. It becomes a child of this panel, so it must be given another parent before the
    // panel is deleted.
    m_item->setParent(inside);
    column->addWidget(m_item);
    m_item->show();
    // A linked item and the search hits exclude each other: this row needs an id above 0, the hits
    // below need exactly 0. Unlinking is therefore what makes room for hits again.
    if (m_request.stockItemId > 0) {
        auto *linked = new QWidget(inside);
        linked->setObjectName(QStringLiteral("purchase-stock-linked"));
        auto *row = new QHBoxLayout(linked);
        row->setContentsMargins(0, 0, 0, 0);
        auto *glyph = new QLabel(linked);
        glyph->setPixmap(KIcons::pixmap(QStringLiteral("link"), 16, PurchaseStyle::kOk,
                                        linked->devicePixelRatioF()));
        row->addWidget(glyph);
        row->addWidget(purchase_steps::label(t("epr_stock_linked"),
                                             floor_requests_type::kBuildRequestDemiBoldPx,
                                             QFont::DemiBold, PurchaseStyle::kOk, linked),
                       1);
        QPushButton *unlink = purchase_steps::textButton(
            t("epr_stock_unlink"), QStringLiteral("purchase-stock-unlink"), linked);
        connect(unlink, &QPushButton::clicked, this, &PurchaseForm::unlinkStock);
        row->addWidget(unlink);
        column->addWidget(linked);
    }
    if (!m_stockResults.isEmpty() && m_request.stockItemId == 0) {
        for (int index = 0; index < m_stockResults.size(); ++index) {
            const PurchaseStockHit &hit = m_stockResults.at(index);
            column->addWidget(purchase_steps::resultRow(
                QStringLiteral("inventory"), hit.name.isEmpty() ? hit.label : hit.name,
                hit.subtitle(), QStringLiteral("purchase-stock-result"),
                [this, index] { chooseStock(index); }, inside));
        }
    }
    // Recent names are a shortcut for an empty field; as soon as the request has an item text they
    // are left out at the next build.
    if (!m_page->recentNames.isEmpty() && m_request.item.isEmpty()) {
        auto *recent = new QWidget(inside);
        recent->setObjectName(QStringLiteral("purchase-recent-names"));
        auto *flow = new KFlowLayout(recent, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString &name : m_page->recentNames) {
            // The chip shows the text from purchaseRecentShown, while chipKey and the handler
            // carry the full name, so the request gets the name itself and not its display form.
            auto *chip = purchase_steps::purchaseChip(purchaseRecentShown(name), false, {}, recent);
            chip->setObjectName(QStringLiteral("purchase-recent"));
            chip->setProperty("chipKey", name);
            connect(chip, &QAbstractButton::clicked, this,
                    [this, name] { chooseRecentName(name); });
            flow->addWidget(chip);
        }
        column->addWidget(recent);
    }
    column->addWidget(title(inside, t("epr_origin_title")));
    column->addWidget(chips(
        inside, QStringLiteral("origin"), m_page->origins, m_request.origin,
        [this](std::optional<QString> key) { chooseOrigin(key.value_or(QString())); }, false));
    column->addWidget(title(inside, t("epr_quantity")));
    {
        auto *row = new QWidget(inside);
        row->setObjectName(QStringLiteral("purchase-qty-chips"));
        auto *flow = new KFlowLayout(row, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        // This is a copy, so adding the "other" key puts that chip last without changing the
        // page's own list. The remaining keys serve as both value and label: "5" is shown as "5"
        // and passed to chooseQuantity as "5".
        QStringList keys = m_page->quantityChips;
        keys.append(QString::fromLatin1(kPurchaseOther));
        for (const QString &key : keys) {
            const bool other = key == QLatin1String(kPurchaseOther);
            auto *chip = purchase_steps::purchaseChip(other ? t("epr_quantity_other") : key,
                                                      m_request.qty == key, {}, row);
            chip->setObjectName(QStringLiteral("purchase-qty-%1").arg(key));
            chip->setProperty("chipKey", key);
            connect(chip, &QAbstractButton::clicked, this, [this, key] { chooseQuantity(key); });
            flow->addWidget(chip);
        }
        column->addWidget(row);
    }
    // The free quantity field is placed only while the "other" chip is chosen. With a fixed
    // quantity it is not moved into this panel at all.
    if (m_request.qty == QLatin1String(kPurchaseOther)) {
        m_qtyOther->setPlaceholderText(t("epr_quantity_other"));
        m_qtyOther->setParent(inside);
        column->addWidget(m_qtyOther);
        m_qtyOther->show();
    }
    column->addWidget(title(inside, t("epr_unit")));
    column->addWidget(chips(
        inside, QStringLiteral("unit"), m_page->units, m_request.unit,
        [this](std::optional<QString> key) { chooseUnit(key.value_or(QString())); }, false));
    return new DadiPanel(inside, QMargins(14, 14, 14, 14), {}, std::nullopt, parent);
}

// Builds the longest step, whose sections are mostly optional. Each one reads m_request and the
// page and sends changes through the form's choose, toggle, pick and unlink methods, so nothing is
// stored in the widgets built here. The text inputs are the exception: they are members moved into
// the panel on each build.
QWidget *PurchaseForm::buildDetails(QWidget *parent)
{
    auto *inside = new QWidget;
    QVBoxLayout *column = purchase_steps::panelColumn(inside);

    column->addWidget(title(inside, t("epr_type"), true));
    column->addWidget(chips(
        inside, QStringLiteral("type"), m_page->types, m_request.itemType.value_or(QString()),
        [this](std::optional<QString> key) { chooseType(key); }, true));
    // An unset optional compares unequal to any string, so no separate check for a missing type is
    // needed.
    if (m_request.itemType == QLatin1String("other")) {
        m_typeOther->setPlaceholderText(t("epr_type_detail"));
        m_typeOther->setParent(inside);
        column->addWidget(m_typeOther);
        m_typeOther->show();
    }

    const QString colorTitle = t("epr_color");
    // A title that still starts with "epr_" is the text key itself and not a translation, so a
    // palette symbol is shown in its place.
    column->addWidget(title(
        inside, colorTitle.startsWith(QLatin1String("epr_")) ? QStringLiteral("🎨") : colorTitle,
        true));
    {
        auto *row = new QWidget(inside);
        row->setObjectName(QStringLiteral("purchase-color-chips"));
        auto *flow = new KFlowLayout(row, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        // These chips are not made by chips() because they need a swatch and a different tap rule:
        // toggleColor receives the key on each tap, also for the chosen colour, and so has to tell
        // choosing from clearing itself.
        for (const PurchaseColor &entry : m_page->colors) {
            auto *chip = purchase_steps::purchaseChip(entry.label, m_request.color == entry.key,
                                                      purchaseSwatch(entry.hex), row);
            chip->setObjectName(QStringLiteral("purchase-color-%1").arg(entry.key));
            chip->setProperty("chipKey", entry.key);
            chip->setProperty("swatch", purchaseSwatch(entry.hex));
            connect(chip, &QAbstractButton::clicked, this,
                    [this, key = entry.key] { toggleColor(key); });
            flow->addWidget(chip);
        }
        column->addWidget(row);
    }

    column->addWidget(title(inside, t("epr_urgency"), true));
    column->addWidget(chips(
        inside, QStringLiteral("urgency"), m_page->urgencies, m_request.urgency,
        [this](std::optional<QString> key) { chooseUrgency(key.value_or(QString())); }, false));
    {
        auto *dates = new QHBoxLayout;
        dates->setSpacing(8);
        auto *buy =
            new purchase_steps::DateBox(t("epr_purchase_deadline"), m_request.buyBy, inside);
        buy->setObjectName(QStringLiteral("purchase-buy-by"));
        connect(buy, &QAbstractButton::clicked, this,
                [this] { kDetach(pickDate(true), QStringLiteral("picking a purchase date")); });
        auto *due =
            new purchase_steps::DateBox(t("epr_delivery_deadline"), m_request.dueBy, inside);
        due->setObjectName(QStringLiteral("purchase-due-by"));
        connect(due, &QAbstractButton::clicked, this,
                [this] { kDetach(pickDate(false), QStringLiteral("picking a delivery date")); });
        dates->addWidget(buy, 1);
        dates->addWidget(due, 1);
        column->addLayout(dates);
    }

    column->addWidget(title(inside, t("epr_supplier"), true));
    m_supplier->setPlaceholderText(t("epr_supplier"));
    m_supplier->setParent(inside);
    column->addWidget(m_supplier);
    m_supplier->show();
    // Hits are offered only while no supplier is linked. As with the stock hits, the chips refer
    // to positions in m_supplierResults and must be rebuilt when that list changes.
    if (!m_supplierResults.isEmpty() && m_request.supplierId == 0) {
        auto *row = new QWidget(inside);
        row->setObjectName(QStringLiteral("purchase-supplier-results"));
        auto *flow = new KFlowLayout(row, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (int index = 0; index < m_supplierResults.size(); ++index) {
            auto *chip =
                purchase_steps::purchaseChip(m_supplierResults.at(index).name, false, {}, row);
            chip->setObjectName(QStringLiteral("purchase-supplier-result"));
            connect(chip, &QAbstractButton::clicked, this,
                    [this, index] { chooseSupplier(index); });
            flow->addWidget(chip);
        }
        column->addWidget(row);
    }

    column->addWidget(title(inside, t("epr_purchase_link"), true));
    m_link->setPlaceholderText(QStringLiteral("https://…"));
    m_link->setParent(inside);
    column->addWidget(m_link);
    m_link->show();

    column->addWidget(title(inside, t("epr_unit_price"), true));
    m_price->setPlaceholderText(t("epr_unit_price_placeholder"));
    m_price->setParent(inside);
    column->addWidget(m_price);
    m_price->show();

    column->addWidget(title(inside, t("epr_photo"), true));
    {
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        QPushButton *take =
            purchase_steps::outlinedButton(QStringLiteral("photo_camera"), t("epr_photo_take"),
                                           QStringLiteral("purchase-photo-take"), inside);
        connect(take, &QPushButton::clicked, this,
                [this] { kDetach(pickPhoto(true), QStringLiteral("taking a photo")); });
        QPushButton *choose =
            purchase_steps::outlinedButton(QStringLiteral("photo_library"), t("epr_photo_choose"),
                                           QStringLiteral("purchase-photo-choose"), inside);
        connect(choose, &QPushButton::clicked, this,
                [this] { kDetach(pickPhoto(false), QStringLiteral("choosing a photo")); });
        buttons->addWidget(take, 1);
        buttons->addWidget(choose, 1);
        column->addLayout(buttons);
    }
    if (!m_request.photoPath.isEmpty()) {
        auto *photo = new QWidget(inside);
        photo->setObjectName(QStringLiteral("purchase-photo"));
        auto *row = new QHBoxLayout(photo);
        row->setContentsMargins(0, 0, 0, 0);
        auto *check = new QLabel(photo);
        check->setPixmap(KIcons::pixmap(QStringLiteral("check_circle"), 16, PurchaseStyle::kOk,
                                        photo->devicePixelRatioF()));
        row->addWidget(check);
        // Keeps the part after the last slash: "/data/photos/a.jpg" gives "a.jpg", and a path
        // without a slash is shown whole.
        const QString name = m_request.photoPath.section(QLatin1Char('/'), -1);
        KKitLabel *file =
            purchase_steps::label(name, floor_requests_type::kBuildDetailsFileNormalPx,
                                  QFont::Normal, PurchaseStyle::kText, photo);
        // A file name has few places to wrap, so it stays on one line. The ignored width keeps a
        // long name from widening the whole panel; the label takes just the space left beside the
        // check and the remove button.
        file->setWordWrap(false);
        file->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(file, 1);
        auto *remove = new QPushButton(
            KIcons::named(QStringLiteral("close"), PurchaseStyle::kMuted), QString(), photo);
        remove->setObjectName(QStringLiteral("purchase-photo-remove"));
        remove->setProperty("kind", QStringLiteral("text"));
        connect(remove, &QPushButton::clicked, this, &PurchaseForm::removePhoto);
        row->addWidget(remove);
        column->addWidget(photo);
    }

    column->addWidget(title(inside, t("prr_destination"), true));
    {
        auto *row = new QWidget(inside);
        row->setObjectName(QStringLiteral("purchase-destination"));
        auto *flow = new KFlowLayout(row, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        // A locked destination disables the chips but keeps them visible, so the user can still
        // see what is offered. All of them take the same disabled style from purchaseChip.
        const bool locked = m_request.destinationLocked();
        // An empty destKind means "not set". The request decides whether that choice is offered,
        // and its chip is chosen exactly while destKind is empty; tapping it passes an empty
        // string to chooseDestination.
        if (m_request.offersUnsetDestination()) {
            auto *chip = purchase_steps::purchaseChip(t("prr_dest_unset"),
                                                      m_request.destKind.isEmpty(), {}, row);
            chip->setObjectName(QStringLiteral("purchase-dest-unset"));
            chip->setEnabled(!locked);
            connect(chip, &QAbstractButton::clicked, this,
                    [this] { chooseDestination(QString()); });
            flow->addWidget(chip);
        }
        for (const PurchaseChoice &choice : m_request.offeredDestinations(*m_page)) {
            auto *chip = purchase_steps::purchaseChip(choice.label,
                                                      m_request.destKind == choice.key, {}, row);
            chip->setObjectName(QStringLiteral("purchase-dest-%1").arg(choice.key));
            chip->setProperty("chipKey", choice.key);
            chip->setEnabled(!locked);
            connect(chip, &QAbstractButton::clicked, this,
                    [this, key = choice.key] { chooseDestination(key); });
            flow->addWidget(chip);
        }
        column->addWidget(row);
        // The explanation of a classification takes the place of the general hint, so at most one
        // of the two texts appears. Reason and hint are put on separate lines of one label.
        if (m_request.classification) {
            column->addWidget(purchase_steps::label(
                m_request.classification->reason + QLatin1Char('\n') +
                    m_request.classification->hint,
                floor_requests_type::kBuildDetailsNormalPx, QFont::Normal, PurchaseStyle::kMuted,
                inside, QStringLiteral("purchase-destination-reason")));
        } else if (const QString hint = t("prr_destination_hint"); !hint.isEmpty()) {
            column->addWidget(purchase_steps::label(
                hint, floor_requests_type::kBuildDetailsNormalPx, QFont::Normal,
                PurchaseStyle::kMuted, inside, QStringLiteral("purchase-destination-hint")));
        }
    }

    column->addWidget(title(inside, t("prr_location"), true));
    {
        auto *zone = new QComboBox(inside);
        zone->setObjectName(QStringLiteral("purchase-zone"));
        // The first entry carries an empty id for "no location" and the last one kPurchaseOther
        // for a place typed by hand, with the page's zones between them. An id found nowhere in
        // the list falls back to the first entry on display, as with the departments.
        zone->addItem(KIcons::named(QStringLiteral("place"), PurchaseStyle::kMuted),
                      t("prr_location_none"), QString());
        for (const PurchaseZone &entry : m_page->zones)
            zone->addItem(entry.label, entry.id);
        zone->addItem(t("prr_location_other"), QString::fromLatin1(kPurchaseOther));
        const int chosen = zone->findData(m_request.zoneId);
        zone->setCurrentIndex(chosen >= 0 ? chosen : 0);
        connect(zone, &QComboBox::activated, this,
                [this, zone](int index) { chooseZone(zone->itemData(index).toString()); });
        column->addWidget(zone);
        // The free text field belongs to the "other" entry and is placed only while that is
        // chosen; buildConfirm makes the same distinction when it names the place.
        if (m_request.zoneId == QLatin1String(kPurchaseOther)) {
            m_locationOther->setPlaceholderText(t("prr_location_other_ph"));
            m_locationOther->setParent(inside);
            column->addWidget(m_locationOther);
            m_locationOther->show();
        }
    }

    column->addWidget(title(inside, t("epr_link_os"), true));
    {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        const QString hint = t("prr_case_search");
        // The translated search hint is preferred; when it is empty, the form's own text set
        // supplies the placeholder.
        m_osCode->setPlaceholderText(hint.isEmpty() ? m_texts.osCodeHint() : hint);
        m_osCode->setParent(inside);
        row->addWidget(m_osCode, 1);
        m_osCode->show();
        QPushButton *scan =
            purchase_steps::outlinedButton(QStringLiteral("qr_code_scanner"), QString(),
                                           QStringLiteral("purchase-os-scan"), inside);
        // The button has an icon and no text, so the tooltip is what tells the user its purpose.
        scan->setToolTip(m_texts.scanOs().toHtmlEscaped());
        connect(scan, &QPushButton::clicked, this,
                [this] { kDetach(scanOs(), QStringLiteral("scanning a work order")); });
        row->addWidget(scan);
        column->addLayout(row);
    }
    // Hits and the linked row below exclude each other, since one needs a ticketId of 0 and the
    // other a ticketId above 0.
    if (!m_caseResults.isEmpty() && m_request.ticketId == 0) {
        auto *box = new KPaintedBox(PurchaseStyle::kGround, PurchaseStyle::kLine, 1, 10, inside);
        box->setObjectName(QStringLiteral("purchase-case-results"));
        auto *rows = new QVBoxLayout(box);
        rows->setContentsMargins(4, 4, 4, 4);
        rows->setSpacing(0);
        // Caps the list so that a broad search does not push the rest of the step far down. With
        // 12 hits and a cap of 5, the first 5 are shown; as they are taken from the front, a row's
        // index is also its index in m_caseResults.
        const int shown = std::min<int>(int(m_caseResults.size()), PurchaseStyle::kCaseRows);
        for (int index = 0; index < shown; ++index) {
            const PurchaseCaseHit &hit = m_caseResults.at(index);
            rows->addWidget(purchase_steps::resultRow(
                QStringLiteral("work_outline"), hit.label, hit.clientName,
                QStringLiteral("purchase-case-result"), [this, index] { chooseCase(index); }, box));
        }
        column->addWidget(box);
    }
    if (m_request.ticketId > 0) {
        auto *linked = new QWidget(inside);
        linked->setObjectName(QStringLiteral("purchase-case-linked"));
        auto *row = new QHBoxLayout(linked);
        row->setContentsMargins(0, 0, 0, 0);
        // The row shows the stored ticketLabel and not the search hit, so it stays readable after
        // the results have been emptied.
        row->addWidget(purchase_steps::label(QStringLiteral("✓ ") + t("epr_link_os") +
                                                 QStringLiteral(": ") + m_request.ticketLabel,
                                             floor_requests_type::kBuildDetailsDemiBoldPx,
                                             QFont::DemiBold, PurchaseStyle::kOk, linked),
                       1);
        QPushButton *clear = purchase_steps::textButton(
            t("prr_case_clear"), QStringLiteral("purchase-case-clear"), linked);
        connect(clear, &QPushButton::clicked, this, &PurchaseForm::unlinkCase);
        row->addWidget(clear);
        column->addWidget(linked);
    }

    column->addWidget(title(inside, t("epr_note"), true));
    m_note->setPlaceholderText(t("epr_note_placeholder"));
    m_note->setParent(inside);
    column->addWidget(m_note);
    m_note->show();
    return new DadiPanel(inside, QMargins(14, 14, 14, 14), {}, std::nullopt, parent);
}

// Builds a read-only summary from the request. Item, quantity, origin, urgency and both dates get
// a row in any case; the other rows appear only when they were filled in. Values are trimmed for
// display, and the request itself is not changed.
QWidget *PurchaseForm::buildConfirm(QWidget *parent)
{
    auto *box = new KPaintedBox(PurchaseStyle::kGround, PurchaseStyle::kLine, 1, 14, parent);
    box->setObjectName(QStringLiteral("purchase-confirm"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    column->addWidget(purchase_steps::label(t("epr_confirm_title"),
                                            floor_requests_type::kBuildConfirmBoldPx, QFont::Bold,
                                            PurchaseStyle::kText, box));
    if (const QString hint = t("epr_confirm_hint"); !hint.isEmpty())
        column->addWidget(purchase_steps::label(hint,
                                                floor_requests_type::kBuildConfirmHintNormalPx,
                                                QFont::Normal, PurchaseStyle::kMuted, box));
    // Turns a stored key into the label the user saw on the chip. A key missing from the list is
    // returned as it is, so the row shows the key and not an empty value.
    const auto labelOf = [](const QList<PurchaseChoice> &list, const QString &key) {
        for (const PurchaseChoice &choice : list) {
            if (choice.key == key)
                return choice.label;
        }
        return key;
    };
    // Adds one row at the end of the column, so the order of the calls below is the order on
    // screen. All rows share one object name and are told apart by position.
    const auto add = [&](const QString &key, const QString &value) {
        QWidget *block = purchase_steps::keyValue(key, value, box);
        block->setObjectName(QStringLiteral("purchase-confirm-row"));
        column->addWidget(block);
    };
    if (m_request.requester)
        add(m_texts.requesterScanned(), *m_request.requester);
    add(t("epr_item"), m_request.item.trimmed());
    // Joins the amount and the unit's label: an amount of "3" and a unit labelled "boxes" read "3
    // boxes". quantityText() supplies the amount, because qty alone may hold the "other" key and
    // not a number.
    add(t("epr_quantity"),
        m_request.quantityText() + QLatin1Char(' ') + labelOf(m_page->units, m_request.unit));
    add(t("epr_origin_title"), labelOf(m_page->origins, m_request.origin));
    add(t("epr_urgency"), labelOf(m_page->urgencies, m_request.urgency));
    add(t("epr_purchase_deadline"), m_request.buyBy);
    add(t("epr_delivery_deadline"), m_request.dueBy);
    // Tested after trimming, so a supplier made up of spaces counts as empty and gets no row; the
    // note at the end is treated the same way.
    if (const QString supplier = m_request.supplier.trimmed(); !supplier.isEmpty())
        add(t("epr_supplier"), supplier);
    if (m_request.ticketId > 0)
        add(t("epr_link_os"), m_request.ticketLabel);
    if (!m_request.destKind.isEmpty())
        add(t("prr_destination"), labelOf(m_page->destinations, m_request.destKind));
    // The zone needs its own lookup because labelOf takes a list of PurchaseChoice and zones are a
    // different type. For "other" the typed text is shown, otherwise the label of the first zone
    // with a matching id.
    if (!m_request.zoneId.isEmpty()) {
        QString place;
        if (m_request.zoneId == QLatin1String(kPurchaseOther)) {
            place = m_request.locationOther.trimmed();
        } else {
            for (const PurchaseZone &zone : m_page->zones) {
                if (zone.id == m_request.zoneId) {
                    place = zone.label;
                    break;
                }
            }
        }
        add(t("prr_location"), place);
    }
    if (const QString note = m_request.note.trimmed(); !note.isEmpty())
        add(t("epr_note"), note);
    return box;
}

} // namespace area::floor_requests
