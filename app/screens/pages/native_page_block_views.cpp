/*
 * Builds the widgets of several block kinds from records already read out of JSON: key figure
 * tiles, bars, legend chips, cards, fields and the identity code. A builder returns a widget
 * without a parent, which the caller must place in a layout or under a parent to have it owned.
 * Tiles and cards sit in a `WrapCells`, whose rule asks the width functions again at each placing,
 * so the columns follow the available width without a rebuild. Clicks and menu choices pass a copy
 * of the item's action to the caller's hooks, so the records need not outlive the building. Bars
 * and the code paint themselves.
 */
#include "screens/pages/native_page_block_views.h"

#include "l10n/s.h"
#include "screens/common/common.h"
#include "screens/pages/native_page_accent_bar.h"
#include "screens/pages/native_page_state.h"
#include "screens/pages/native_page_table_model.h"
#include "screens/pages/pages_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/kpi.h"
#include "ui/kit/panes.h"
#include "ui/kit/placing_layout.h"
#include "ui/kit/qr_image.h"
#include "ui/theme/fa_icons.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace native_page_block_views {

using namespace area::pages;

/// Children in rows that wrap, each as wide as its width rule says for the available width and
/// as high as it wants at that width; a row is as high as its tallest child.
class WrapCells final : public KPlacingWidget {
public:
    using Rule = std::function<double(const QWidget *self, double width)>;

    WrapCells(QList<QWidget *> children, Rule rule, int hGap, int vGap)
        : m_children(std::move(children)), m_rule(std::move(rule)), m_hGap(hGap), m_vGap(vGap)
    {
        // Taking the children over makes this widget delete them with itself; the list keeps plain
        // pointers for placing.
        for (QWidget *child : m_children)
            child->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Before the first layout there is no width yet, so 600 stands in to give a usable height.
        const int w = width() > 0 ? width() : 600;
        return {w, heightForWidth(w)};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {60, 0}; }

private:
    // Walks the children row by row and returns the total height. With `apply` false it only
    // measures; both uses share this arithmetic, so the height reported is the height later
    // filled.
    int place(int width, bool apply) const override
    {
        const double w = std::max(1.0, m_rule(this, width));
        // Children get whole pixels, but `x` advances by the fractional `w`, so rounding does not
        // add up along a row. Three cards in 1000 pixels with gaps of 12 are 325.33 wide: they are
        // placed at 0, 337 and 675 with a width of 325, and the last ends at 1000.
        const int cw = std::max(1, int(std::floor(w)));
        double x = 0;
        int y = 0;
        int rowHeight = 0;
        for (QWidget *child : m_children) {
            // The half pixel absorbs floating-point error; without it the last cell of an exactly
            // filled row could wrap. Testing `x` keeps the first cell of a row in place even when
            // it is wider than the space.
            if (x > 0 && x + w > width + 0.5) {
                y += rowHeight + m_vGap;
                x = 0;
                rowHeight = 0;
            }
            // Measured at `cw`, the width the child really gets, so wrapped text is not cut off.
            const int h =
                child->hasHeightForWidth() ? child->heightForWidth(cw) : child->sizeHint().height();
            if (apply) {
                child->setGeometry(int(std::round(x)), y, cw, h);
                // Qt hides a widget when it is given a new parent, so placing it also shows it.
                child->show();
            }
            rowHeight = std::max(rowHeight, h);
            x += w + m_hGap;
        }
        // The last row has no gap after it; without children the height is 0.
        return y + rowHeight;
    }

    QList<QWidget *> m_children;
    Rule m_rule;
    int m_hGap;
    int m_vGap;
};

/// A column that fills its width, each child followed by `gap` (none after the last).
QWidget *stackOf(const QString &name, int gap)
{
    auto *box = new QWidget;
    box->setObjectName(name);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    return box;
}

KKitLabel *selectableLabel(const QString &words, int size, QFont::Weight weight,
                           const QColor &color)
{
    KKitLabel *label = kKitText(words, size, weight, color);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

/// The card's action menu button: the item's actions, each handed to `act`.
QToolButton *cardMenu(int card, const QList<NativePageAction> &actions,
                      std::function<void(const NativePageAction &)> act)
{
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("np-card-menu-%1").arg(card));
    button->setIcon(KIcons::named(QStringLiteral("more_vert"), KTheme::kMuted));
    button->setAutoRaise(true);
    button->setToolTip(S::t(QStringLiteral("common_more")));
    button->setPopupMode(QToolButton::InstantPopup);
    // `setMenu` does not take ownership, so the button is made the menu's parent.
    auto *menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("np-card-menu"));
    for (int i = 0; i < actions.size(); ++i) {
        QString label = actions[i].label;
        // Qt reads a single "&" in a menu text as a shortcut mark. Doubling it makes "R&D" appear
        // as written.
        QAction *entry = menu->addAction(label.replace(QLatin1Char('&'), QStringLiteral("&&")));
        entry->setObjectName(QStringLiteral("np_card_action_%1").arg(i));
        if (actions[i].tone == u"red")
            entry->setIcon(KIcons::named(KIcons::kWarning, KTone::kRed700));
        // The entry fires long after this function has returned, so the handler keeps its own copy
        // of the action rather than a reference into the list.
        const NativePageAction action = actions[i];
        QObject::connect(entry, &QAction::triggered, button, [act, action] {
            if (act)
                act(action);
        });
    }
    button->setMenu(menu);
    return button;
}

/// Keeps a card's accent bar on the left edge of the card's rectangle, over its content.
class AccentKeeper final : public QObject {
public:
    // Being a child of the card it watches, the filter lives exactly as long as it is needed and
    // nobody has to delete it.
    AccentKeeper(KCard *card, NativePageAccentBar *bar) : QObject(card), m_card(card), m_bar(bar)
    {
        card->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The bar is in no layout, so its geometry has to be set again whenever the card changes
        // size or appears. Raising it keeps the card's content from covering it.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            const QRect r = m_card->cardRect().toAlignedRect();
            m_bar->setGeometry(r.left(), r.top(), NativePageAccentBar::kWidth, r.height());
            m_bar->raise();
        }
        // The event is only observed; returning true would keep it from the card itself.
        return false;
    }

private:
    KCard *m_card;
    NativePageAccentBar *m_bar;
};

// Builds the card from top to bottom: a head row with icon, title, badge and menu, then subtitle,
// picture, body and pairs. Empty texts add no widget, except the title, whose label takes up the
// stretch of the head row. `index` only goes into object names.
QWidget *recordCard(int index, const NativePageCard &item, const NativePageBlockHooks &hooks)
{
    const QString &title = item.title;
    QWidget *content = stackOf(QStringLiteral("np-card-content"), KTheme::kSpaceS);
    // The cast relies on `stackOf` installing a `QVBoxLayout`; another layout there would break
    // this line and the one in `identityQr`.
    auto *layout = static_cast<QVBoxLayout *>(content->layout());

    auto *head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(KTheme::kSpaceS);
    const QString &icon = item.icon;
    if (!icon.isEmpty())
        // A bare icon name ("truck") or a class text ("fa-solid fa-truck").
        head->addWidget(
            new KFaIcon(icon.contains(QLatin1String("fa-")) ? icon : QStringLiteral("fa-") + icon,
                        20, KTheme::kChosen),
            0, Qt::AlignTop);
    KKitLabel *heading =
        kKitText(title, pages_type::kPageBlockViewsHeadingPx, QFont::Bold, KTheme::kText);
    heading->setObjectName(QStringLiteral("np-card-title"));
    // The stretch pushes badge and menu to the right edge, and their top alignment keeps them
    // level with the first line of a tall title.
    head->addWidget(heading, 1);
    if (item.badge)
        head->addWidget(npv::badge(*item.badge), 0, Qt::AlignTop);
    if (!item.actions.isEmpty())
        head->addWidget(cardMenu(index, item.actions, hooks.act), 0, Qt::AlignTop);
    layout->addLayout(head);

    const QString &subtitle = item.subtitle;
    if (!subtitle.isEmpty()) {
        KKitLabel *line = kKitText(subtitle, pages_type::kPageBlockViewsSubtitlePx, QFont::Normal,
                                   KTheme::kMuted);
        line->setObjectName(QStringLiteral("np-card-subtitle"));
        layout->addWidget(line);
    }
    const QString &image = item.imageUrl;
    if (!image.isEmpty())
        layout->addWidget(kRecordImageView(image, 220, title));
    const QString &body = item.body;
    if (!body.isEmpty()) {
        KKitLabel *words =
            selectableLabel(body, pages_type::kPageBlockViewsWordsPx, QFont::Normal, KTheme::kText);
        words->setObjectName(QStringLiteral("np-card-body"));
        layout->addWidget(words);
    }
    // Tests the flag rather than the list, so a `meta` list without usable pairs still adds its
    // empty row.
    if (item.hasMeta) {
        auto *pairs = new QWidget;
        pairs->setObjectName(QStringLiteral("np-card-meta"));
        auto *flow = new KFlowLayout(pairs, 14, 4);
        for (const auto &[first, second] : item.meta) {
            auto *one = new QWidget;
            one->setObjectName(QStringLiteral("np-card-pair"));
            auto *row = new QHBoxLayout(one);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            auto *label =
                new KKitLabel(first + QStringLiteral("  "), pages_type::kPageBlockViewsFirstPx,
                              QFont::Normal, KTheme::kMuted);
            // The text comes from the page's data; as plain text, something like "<b>" is shown as
            // written instead of being read as markup.
            label->setTextFormat(Qt::PlainText);
            row->addWidget(label);
            auto *value = new KKitLabel(second, pages_type::kPageBlockViewsSecondPx,
                                        QFont::DemiBold, KTheme::kText);
            value->setTextFormat(Qt::PlainText);
            row->addWidget(value);
            flow->addWidget(one);
        }
        layout->addWidget(pairs);
    }

    const bool linked = item.linked;
    auto *view = new KCard(content, QMargins(16, 14, 14, 14), linked);
    view->setObjectName(QStringLiteral("np-card-%1").arg(index));
    view->setAccessibleName(title);
    // Without an `open` hook a linked card is still built as one, but a click leads nowhere.
    if (linked && hooks.open) {
        QObject::connect(view, &KCard::clicked, view,
                         [open = hooks.open, target = item.target] { open(target); });
    }
    if (item.accent) {
        auto *bar = new NativePageAccentBar(*item.accent, item.accentNone, view);
        bar->setObjectName(QStringLiteral("np-card-accent"));
        // Nothing is sized here: the keeper places the bar at the card's next resize or show
        // event.
        new AccentKeeper(view, bar);
    }
    return view;
}

} // namespace native_page_block_views

using namespace native_page_block_views;

QWidget *npv::badge(const NativePageBadge &badge)
{
    auto *chip = new KChipLabel(badge.text, kBadge.withTone(badgeTone(npt::tone(badge.tone))));
    chip->setObjectName(QStringLiteral("np-badge"));
    chip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return chip;
}

KToneColors npv::badgeTone(const QColor &color)
{
    // The chip's ground is the text colour itself at reduced opacity, so one tone word settles
    // both; the border stays transparent.
    QColor ground = color;
    ground.setAlphaF(kBadgeGround);
    return {color, ground, Qt::transparent};
}

int npv::kpiColumns(int items, double width)
{
    const int columns = width >= 1050 ? 4 : width >= 500 ? 2 : 1;
    // Fewer items than columns share the full width: three items at 1100 pixels give 3 columns,
    // not 4. An empty list counts as one column, which keeps the division in `kpiWidth` valid.
    return items <= 0 ? 1 : std::min(items, columns);
}

double npv::kpiWidth(int items, double width)
{
    const int n = kpiColumns(items, width);
    // The 8 must equal the horizontal gap given to `WrapCells` in `kpis`, or rows would wrap early
    // or leave space. Four tiles at 1100 pixels are (1100 - 24) / 4 = 269 wide.
    return (width - 8.0 * (n - 1)) / n;
}

double npv::barFraction(double value, double largest)
{
    // Written as a negation so that a NaN is caught as well as zero and negative values. Otherwise
    // 30 of 40 gives 0.75, and a negative value is clamped to an empty bar.
    if (!(largest > 0))
        return 0;
    return std::clamp(value / largest, 0.0, 1.0);
}

int npv::cardColumns(const kjson::Value *columns, double width, int windowWidth)
{
    const std::optional<double> wanted = kjson::number(columns);
    // A fraction is cut, so a request for 2.9 columns means 2; anything that is no finite number
    // means 1.
    const double asked = wanted && std::isfinite(*wanted) ? std::trunc(*wanted) : 1.0;
    if (asked <= 1 || !std::isfinite(width))
        return 1;
    // The cap depends on the whole window, while the count below depends on the space the cards
    // really have.
    const int cap = windowWidth >= 1200 ? 3 : windowWidth >= 768 ? 2 : 1;
    const int limit = int(std::clamp(asked, 1.0, double(cap)));
    // n cards of at least 320 pixels with gaps of 12 need 332n - 12 pixels, hence the sum. At 1000
    // pixels in a window of 1300, 1012 / 332 gives 3 columns, or 2 if only 2 were asked for. Below
    // 320 pixels the count is raised to 1.
    return std::clamp(int(std::floor((width + 12) / 332)), 1, limit);
}

double npv::cardWidth(int n, double width)
{
    n = std::max(1, n);
    return (width - 12.0 * (n - 1)) / n;
}

int npv::qrSide(double width)
{
    // Leaves 8 white pixels on each side of the code. A width of 150 gives a side of 134; from 192
    // upwards it stays at 176, and a very narrow space still gives 1.
    if (!std::isfinite(width))
        return 176;
    return int(std::clamp(std::floor(width - 16), 1.0, 176.0));
}

QWidget *npv::kpis(const QList<NativePageKpi> &items, NativePageBlockHooks hooks)
{
    QList<QWidget *> tiles;
    for (int i = 0; i < items.size(); ++i) {
        const NativePageKpi &item = items[i];
        const bool linked = item.linked;
        const QColor color = npt::tone(item.tone);
        auto *tile = new KKpiTile(KIcons::of(item.icon, color, QStringLiteral("insights")),
                                  item.label, item.value, color, std::nullopt, linked);
        tile->setObjectName(QStringLiteral("np-kpi-%1").arg(i));
        if (linked && hooks.open)
            QObject::connect(tile, &KKpiTile::clicked, tile,
                             [open = hooks.open, target = item.target] { open(target); });
        tiles.append(tile);
    }
    const int count = int(items.size());
    // The rule runs at later layouts, so it captures the count by value and not the list.
    auto *view = new WrapCells(
        tiles, [count](const QWidget *, double width) { return kpiWidth(count, width); }, 8, 8);
    view->setObjectName(QStringLiteral("np-kpis"));
    return view;
}

QWidget *npv::bars(const QList<NativePageBarItem> &items)
{
    // Starting from 0 means that rows which are all negative or zero have no largest value, and
    // `barFraction` then draws them empty.
    double largest = 0;
    for (const NativePageBarItem &item : items)
        largest = std::max(largest, item.value);
    QWidget *view = stackOf(QStringLiteral("np-bars"), KTheme::kSpaceS);
    QList<NativePageBar *> rows;
    int labelColumn = 0;
    for (int i = 0; i < items.size(); ++i) {
        const NativePageBarItem &item = items[i];
        auto *bar = new NativePageBar(item.label, item.display, barFraction(item.value, largest),
                                      npt::tone(item.tone));
        bar->setObjectName(QStringLiteral("np-bar-%1").arg(i));
        // The widest label is known only after the last row, so the rows are collected here and
        // told in a second pass.
        labelColumn = std::max(labelColumn, bar->labelWidth());
        view->layout()->addWidget(bar);
        rows.append(bar);
    }
    // The bars start at one line: after the widest label (each row still cuts its own label
    // to a third of its width).
    for (NativePageBar *bar : rows)
        bar->setLabelColumn(labelColumn);
    return view;
}

QWidget *npv::legend(const QList<NativePageLegendItem> &items)
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("np-legend"));
    auto *flow = new KFlowLayout(view, 8, 8);
    for (int i = 0; i < items.size(); ++i) {
        const NativePageLegendItem &item = items[i];
        auto *chip = npv::legendChip(item.label, item.swatch.value_or(QColor(KTone::kSlate500)),
                                     item.dashed, item.count);
        chip->setObjectName(QStringLiteral("np-legend-%1").arg(i));
        flow->addWidget(chip);
    }
    return view;
}

QWidget *npv::cards(const QList<NativePageCard> &items, const kjson::Value *columns,
                    NativePageBlockHooks hooks)
{
    // The only builder here that puts a notice in place of an empty list.
    if (items.isEmpty()) {
        auto *pane = new KEmpty(S::t(QStringLiteral("np_empty")),
                                KIcons::named(QStringLiteral("inbox"), KTheme::kIconMuted));
        pane->setObjectName(QStringLiteral("np-cards-empty"));
        return pane;
    }
    QList<QWidget *> views;
    for (int i = 0; i < items.size(); ++i)
        views.append(recordCard(i, items[i], hooks));
    // Copied because the width rule below outlives the pointer it came from. A null pointer
    // becomes a JSON null and so means one column.
    const kjson::Value wanted = columns ? *columns : kjson::Value();
    const std::optional<double> asked = kjson::number(&wanted);
    // Fixed once from what was asked, not from the columns that fit: cards meant for several
    // columns keep the wider row gap even when a narrow window shows them in one.
    const bool single = !asked || !std::isfinite(*asked) || std::trunc(*asked) <= 1;
    auto *view = new WrapCells(
        views,
        [wanted](const QWidget *self, double width) {
            // Looked up at each placing, because the cards have no window of their own while they
            // are being built. The gap of 12 given below must match the one in `cardWidth`.
            const QWidget *window = self->window();
            const int n = cardColumns(&wanted, width, window ? window->width() : int(width));
            return cardWidth(n, width);
        },
        12, single ? 8 : 12);
    view->setObjectName(QStringLiteral("np-cards"));
    return view;
}

QWidget *npv::fields(const QList<NativePageField> &items, bool stacked)
{
    QWidget *view = stackOf(QStringLiteral("np-fields"), stacked ? 12 : KTheme::kSpaceS);
    for (int i = 0; i < items.size(); ++i) {
        const QString &label = items[i].label;
        const QString &value = items[i].value;
        // The row layout leaves out pairs whose value is blank, while the stacked layout keeps
        // them. Object names use the item's position, so skipped pairs leave holes in the
        // numbering.
        if (!stacked) {
            if (value.trimmed().isEmpty())
                continue;
            auto *row = new KInfoRow(label, value, false, {}, 12);
            row->setObjectName(QStringLiteral("np-field-%1").arg(i));
            view->layout()->addWidget(row);
            continue;
        }
        QWidget *pair = stackOf(QStringLiteral("np-field-%1").arg(i), 2);
        pair->layout()->addWidget(
            kKitText(label, pages_type::kPageBlockViewsLabelPx, QFont::Normal, KTheme::kMuted));
        KKitLabel *shown = selectableLabel(value, pages_type::kPageBlockViewsShownPx,
                                           QFont::DemiBold, KTheme::kText);
        shown->setObjectName(QStringLiteral("np-field-value"));
        pair->layout()->addWidget(shown);
        view->layout()->addWidget(pair);
    }
    return view;
}

QWidget *npv::identityQr(qint64 index, const NativePageIdentity &block)
{
    QWidget *view = stackOf(QStringLiteral("np-identity"), 0);
    auto *layout = static_cast<QVBoxLayout *>(view->layout());
    const QString &payload = block.payload;
    // An empty payload is not encoded at all. It ends in the same null image as a payload that
    // yields no code, and both show the empty text.
    const QImage modules = payload.isEmpty() ? QImage() : kQrModules(payload, KQrLevel::L);
    if (!modules.isNull()) {
        auto *code = new NativePageQr(modules);
        code->setObjectName(QStringLiteral("np_identity_qr_%1").arg(index));
        layout->addWidget(code);
    } else {
        KKitLabel *empty = kKitText(block.emptyText, pages_type::kPageBlockViewsEmptyPx,
                                    QFont::Normal, KTheme::kMuted);
        empty->setObjectName(QStringLiteral("np-identity-empty"));
        layout->addWidget(empty);
    }
    const QString &manualLabel = block.manualLabel;
    if (!manualLabel.isEmpty()) {
        layout->addSpacing(10);
        KKitLabel *caption = kKitText(manualLabel, pages_type::kPageBlockViewsManualLabelPx,
                                      QFont::Normal, KTheme::kMuted);
        caption->setObjectName(QStringLiteral("np-identity-label"));
        layout->addWidget(caption);
    }
    // Added even when the manual code is empty, unlike its caption. It can be selected so that the
    // user can copy it.
    KKitLabel *manual = selectableLabel(block.manualCode, pages_type::kPageBlockViewsManualPx,
                                        QFont::Bold, KTheme::kText);
    manual->setObjectName(QStringLiteral("np-identity-code"));
    layout->addWidget(manual);
    return view;
}

NativePageBar::NativePageBar(QString label, QString display, double fraction, QColor color,
                             QWidget *parent)
    : QWidget(parent), m_label(std::move(label)), m_display(std::move(display)),
      m_fraction(fraction), m_color(color)
{
    // The texts are painted and not held in labels, so assistive tools would find nothing to read
    // without this name.
    setAccessibleName(m_label + QStringLiteral(": ") + m_display);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int NativePageBar::labelWidth() const
{
    QFont labelFont = font();
    labelFont.setPixelSize(pages_type::kLabelWidthPx);
    return QFontMetrics(labelFont).horizontalAdvance(m_label) + 2;
}

void NativePageBar::setLabelColumn(int width)
{
    m_labelColumn = width;
    // The column only moves what is painted inside the row; the size hint does not depend on it,
    // so no new layout is needed.
    update();
}

QSize NativePageBar::sizeHint() const
{
    return {320, std::max(24, fontMetrics().height() + 8)};
}

// Shares the width between label, track and figure. At 300 pixels the figure gets at most 100 and
// the label at most 105; with gaps of 10 the track then runs from 115 to 190.
void NativePageBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont labelFont = font();
    labelFont.setPixelSize(pages_type::kNativePageBarLabelPx);
    QFont boldFont = labelFont;
    boldFont.setBold(true);
    const int w = width();
    const int displayWidth =
        std::min(QFontMetrics(boldFont).horizontalAdvance(m_display) + 2, w / 3);
    // Without a shared column the row falls back to the width of its own label.
    const int wanted =
        m_labelColumn > 0 ? m_labelColumn : QFontMetrics(labelFont).horizontalAdvance(m_label) + 2;
    const int labelWidth = std::min(wanted, std::max(60, int(w * 0.35)));
    const int gap = 10;
    p.setFont(labelFont);
    p.setPen(KTheme::kText);
    const QRect labelBox(0, 0, labelWidth, height());
    p.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(labelFont).elidedText(m_label, Qt::ElideRight, labelWidth));
    const QRect displayBox(w - displayWidth, 0, displayWidth, height());
    p.setFont(boldFont);
    p.drawText(displayBox, Qt::AlignRight | Qt::AlignVCenter,
               QFontMetrics(boldFont).elidedText(m_display, Qt::ElideRight, displayWidth));
    const qreal left = labelWidth + gap;
    const qreal right = w - displayWidth - gap;
    // A narrow row can have no space left: at 120 pixels a 60-pixel label and a 40-pixel figure
    // put both ends at 70, so only the texts are drawn.
    if (right <= left)
        return;
    const qreal barHeight = 8;
    const QRectF track(left, (height() - barHeight) / 2.0, right - left, barHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(KTone::kSlate200));
    p.drawRoundedRect(track, barHeight / 2, barHeight / 2);
    if (m_fraction > 0) {
        QRectF filled = track;
        // Never narrower than the bar is high, or the rounded ends would collapse: 5% of a
        // 75-pixel track is 3.75 pixels and is drawn as 8. A fraction of 0 draws no fill.
        filled.setWidth(std::max(barHeight, track.width() * m_fraction));
        p.setBrush(m_color);
        p.drawRoundedRect(filled, barHeight / 2, barHeight / 2);
    }
}

// A dashed entry gets a white square with a dashed-entry line in place of the swatch colour. With
// a count the chip carries two texts, so the label becomes the bold lead and the count takes the
// muted tone.
KChipStyle npv::legendStyle(const QColor &swatch, bool dashed, bool counted)
{
    QColor line(KTone::kSlate500);
    line.setAlphaF(0.35);
    KChipStyle style =
        kLegend.withDot(dashed ? QColor(KTone::kWhite) : swatch, kLegendSwatch, kLegendGap)
            .withSquareDot(kLegendSwatchRadius);
    if (dashed)
        style = style.withDotLine(KTone::kSlate500, kLegendDashLine);
    if (!counted)
        return style.withTone(KToneColors{KTheme::kText, KTone::kWhite, line});
    return style.withFont(pages_type::kPageBlockViewsTextPx, QFont::Normal)
        .withLead(QFont::Bold, kLegendGap, KTheme::kText)
        .withLeadSlack(1)
        .withTone(KToneColors{KTheme::kMuted, KTone::kWhite, line});
}

KChipLabel *npv::legendChip(const QString &label, const QColor &swatch, bool dashed,
                            std::optional<qint64> count)
{
    const bool counted = count.has_value();
    // The count is the chip's main text and the label is set as its lead: "Open" with 12 shows a
    // bold "Open" before the 12. Without a count the label is the main text.
    auto *chip = new KChipLabel(counted ? QString::number(*count) : label,
                                legendStyle(swatch, dashed, counted));
    if (counted)
        chip->setLeadText(label);
    chip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return chip;
}

// The image must be square with one byte per module, 0 for a dark one, since painting indexes its
// scan lines by byte and uses the width for both directions.
NativePageQr::NativePageQr(QImage modules, QWidget *parent)
    : QWidget(parent), m_modules(std::move(modules))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int NativePageQr::heightForWidth(int width) const
{
    // The 16 are the white margins above and below, matching what `qrSide` takes off the width.
    return npv::qrSide(width) + 16;
}

QSize NativePageQr::sizeHint() const
{
    return {192, 192};
}

void NativePageQr::paintEvent(QPaintEvent *)
{
    const int side = codeSide();
    QPainter p(this);
    // The white ground is painted whatever the theme, because a code needs a light margin around
    // it to be readable by scanners.
    p.fillRect(QRect(0, 0, side + 16, side + 16), QColor(KTone::kWhite));
    const int n = m_modules.width();
    if (n <= 0)
        return;
    // The step stays fractional so that the modules fill the side exactly: 25 modules on 176
    // pixels are 7.04 pixels each.
    const qreal step = qreal(side) / n;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(KTone::kBlack));
    for (int y = 0; y < n; ++y) {
        const uchar *line = m_modules.constScanLine(y);
        for (int x = 0; x < n; ++x)
            if (line[x] == 0)
                p.drawRect(QRectF(8 + x * step, 8 + y * step, step, step));
    }
}
