/*
 * Small widgets built from plain QWidget children, palettes and style sheets, with hand painting
 * where a face, underline or frame is needed. Interactive ones keep the caller's std::function and
 * run it on a mouse release inside their bounds, a button click or, for tool buttons, a key press;
 * an empty function is tested for before each call. Tabs and measuring cards are laid out once in
 * their constructors, so showing other values means building a new widget. The two paint-font
 * functions at the end share one process-wide QFont, which is filled from a widget first and then
 * merged into the styles that painters ask for.
 */
#include "viewers/viewer_controls.h"
#include "ui/kit/painted_box.h"
#include "viewers/viewer_palette.h"

#include "viewers/viewer_layout.h"

#include "ui/kit/flow_layout.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "viewers/viewers_type.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace viewer_controls {

// Holds the one font that vwSetPaintFont() writes and vwPaintText() reads. Being a function-local
// static, it is constructed on the first call and not during program start-up, when no
// QGuiApplication exists yet. Until it is written, it is the default application font.
QFont &sharedPaintFont()
{
    static QFont font;
    return font;
}

// One tab of `VwTabs`: the label, an underline when selected, the key on a tap.
class Tab final : public QWidget {
public:
    // The selected state sets the label's colour and weight here and the underline in
    // paintEvent(). It does not change afterwards, so another selection needs a new tab.
    Tab(const QString &label, bool selected, std::function<void()> onTap)
        : m_selected(selected), m_onTap(std::move(onTap))
    {
        auto *row = new QHBoxLayout(this);
        // The 3 px underline is painted inside the 9 px bottom margin, which leaves 6 px between
        // it and the label.
        row->setContentsMargins(14, 12, 14, 9);
        auto *text = kvw::viewLabel(label, selected ? KRole::kText : KRole::kTextSecondary, 14,
                                    selected ? 800 : 600);
        text->setAlignment(Qt::AlignCenter);
        row->addWidget(text);
        setMinimumWidth(56);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(label);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_selected)
            QPainter(this).fillRect(QRect(0, height() - 3, width(), 3), KRole::kAccent);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acting on the release, and only inside the tab, lets a user cancel a press by dragging
        // away before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onTap)
            m_onTap();
    }

private:
    bool m_selected;
    std::function<void()> m_onTap;
};

} // namespace viewer_controls

QWidget *vwHintBar(const QString &text, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("vw-hint"));
    bar->setAutoFillBackground(true);
    // The fill comes from the palette's Window role, which autoFillBackground paints; without that
    // flag the colour set here would not show.
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, KRole::kAccentSoft);
    bar->setPalette(palette);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    QLabel *label = kvw::viewLabel(text, KRole::kAccentDeep, viewers_type::kViewerControlsLabelPx,
                                   QFont::Normal);
    label->setObjectName(QStringLiteral("vw-hint-text"));
    label->setWordWrap(true);
    row->addWidget(label);
    return bar;
}

// Takes over both widgets: `view` becomes a direct child placed by hand, while `panel` goes into
// the side column's own layout. There is no layout on this widget itself, so relayout() has to run
// on each resize.
VwInfoLayout::VwInfoLayout(QWidget *view, QWidget *panel, QWidget *parent)
    : QWidget(parent), m_view(view), m_side(new QWidget(this))
{
    view->setParent(this);
    m_side->setObjectName(QStringLiteral("vw-info-side"));
    m_side->setAutoFillBackground(true);
    m_side->setAttribute(Qt::WA_StyledBackground);
    m_side->setStyleSheet(QStringLiteral("#vw-info-side { background: " KCSS_SURFACE
                                         "; border-left: 1px solid " KCSS_BORDER "; }"));
    auto *column = new QVBoxLayout(m_side);
    // One pixel on the left keeps the panel from covering the side column's border.
    column->setContentsMargins(1, 0, 0, 0);
    column->addWidget(panel);
    relayout();
}

bool VwInfoLayout::sideShown() const
{
    // isHidden() reports the state set by relayout() even while the window itself is not on screen
    // yet; isVisible() would be false then.
    return !m_side->isHidden();
}

// The layout is emptied before the new panel goes in, so the column holds one panel at a time. The
// column's visibility stays as relayout() left it.
void VwInfoLayout::setPanel(QWidget *panel)
{
    QLayout *column = m_side->layout();
    kClearLayout(column);
    column->addWidget(panel);
}

void VwInfoLayout::resizeEvent(QResizeEvent *)
{
    relayout();
}

// Splits the width between view and side column. At 1000 px the view gets 680 and the side starts
// at x = 680; at exactly 900 the view gets 580; at 899 the side is hidden and the view fills the
// whole rectangle.
void VwInfoLayout::relayout()
{
    const bool wide = width() >= kBreakpoint;
    m_side->setVisible(wide);
    if (wide) {
        m_view->setGeometry(0, 0, width() - kSideWidth, height());
        m_side->setGeometry(width() - kSideWidth, 0, kSideWidth, height());
    } else {
        m_view->setGeometry(rect());
    }
}

// `context` is a QPointer because the widget may already be gone when the sheet is asked for.
QCoro::Task<void> vwShowInfoSheet(QPointer<QWidget> context, QWidget *panel)
{
    KOverlayHost *host = context ? KOverlayHost::of(context.data()) : nullptr;
    // With no host to show it, nobody else would take the panel, so it is deleted here before
    // returning.
    if (!host) {
        delete panel;
        co_return;
    }
    KOverlayOptions options;
    options.dragHandle = true;
    options.maxHeightFactor = 0.75;
    options.surface = Qt::white;
    options.objectName = QStringLiteral("vw-info-sheet");
    const std::optional<QVariant> result = co_await host->showSheet(panel, options);
    Q_UNUSED(result);
}

// Whether the button can react is decided here: without `onTap` it takes no focus, and so no key
// presses, and keeps the ordinary cursor.
VwToolButton::VwToolButton(QString iconName, const QString &label, bool active,
                           std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_iconName(std::move(iconName)), m_active(active), m_onTap(std::move(onTap))
{
    setFixedSize(40, 40);
    // A tooltip that looks like markup is rendered as rich text; escaping makes a '<' in the label
    // show as a character.
    setToolTip(label.toHtmlEscaped());
    setAccessibleName(label);
    setFocusPolicy(m_onTap ? Qt::StrongFocus : Qt::NoFocus);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(4);
    shadow->setOffset(0, 1);
    shadow->setColor(viewpal::kButtonShadow);
    setGraphicsEffect(shadow);
}

// Changes the flag and schedules a repaint, without calling `onTap`. Tapping does not toggle the
// flag either, so the owner sets it.
void VwToolButton::setActive(bool active)
{
    m_active = active;
    update();
}

void VwToolButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    kPaintBox(p, rect(), m_active ? KRole::kAccentTint : QColor(Qt::white),
              m_active ? KRole::kAccentLineStrong : KRole::kBorder, 8);
    // The pixmap is requested for the screen's pixel ratio and drawn into a 22 px logical square,
    // which keeps it sharp on high-density screens. In the 40 px button the offset is (40 - 22) /
    // 2 = 9.
    const QPixmap icon = KIcons::pixmap(
        m_iconName, 22, m_active ? KRole::kAccentStrong : KRole::kTextBody, devicePixelRatioF());
    p.drawPixmap(QRect((width() - 22) / 2, (height() - 22) / 2, 22, 22), icon);
}

void VwToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onTap)
        m_onTap();
}

void VwToolButton::keyPressEvent(QKeyEvent *event)
{
    // A handled key stops here; the base class would ignore it and so pass it on to the parent
    // widget.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && m_onTap) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The tools are reparented to this bar through the layout and then live as long as it does.
VwToolbar::VwToolbar(const QList<QWidget *> &tools, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("vw-toolbar"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto *flow = new KFlowLayout(this, 8, 8);
    flow->setContentsMargins(8, 8, 8, 8);
    for (QWidget *tool : tools)
        flow->addWidget(tool);
}

VwTabs::VwTabs(const QList<std::pair<QString, QString>> &tabs, const QString &selected,
               std::function<void(const QString &)> onSelect, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("vw-tabs"));
    auto *flow = new KFlowLayout(this, 0, 0);
    flow->setContentsMargins(8, 0, 8, 2);
    for (const auto &[key, label] : tabs) {
        // The key and the callback are copied into the tab, so they stay valid after the `tabs`
        // list is gone.
        auto *tab = new viewer_controls::Tab(label, key == selected, [onSelect, key] {
            if (onSelect)
                onSelect(key);
        });
        tab->setObjectName(QStringLiteral("vw-tab-") + key);
        flow->addWidget(tab);
    }
}

void VwTabs::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The baseline lies in the 2 px bottom margin of the flow layout, so the tabs, which are child
    // widgets painted on top, do not cover it.
    p.fillRect(QRect(0, height() - 2, width(), 2), KRole::kBorder);
}

// Builds the header, cards and hint from top to bottom. The panel does not keep the cards, so new
// measurements need a new panel.
VwMeasurePanel::VwMeasurePanel(const QString &title, const QString &hint, const QString &closeLabel,
                               const QString &clearLabel, const QList<VwMeasureCard> &cards,
                               std::function<void()> onClose, std::function<void()> onClear,
                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("vw-measure-panel"));
    setMaximumWidth(320);
    auto *column = new QVBoxLayout(this);
    // Leaves room around the children for the 1 px frame that paintEvent() draws.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    auto *header = new QWidget;
    header->setAutoFillBackground(true);
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::Window, viewpal::kPanelHead);
    header->setPalette(headerPalette);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 2, 2, 2);
    headerRow->setSpacing(0);
    headerRow->addWidget(
        kvw::viewLabel(title, Qt::white, viewers_type::kViewerControlsTitlePx, QFont::DemiBold), 1);
    // Captures by reference, since it runs only within this constructor; the click handler inside
    // copies `action`, because it outlives the constructor.
    const auto headerButton = [&](const QString &icon, const QString &tip, const QString &key,
                                  std::function<void()> action) {
        auto *button = new QToolButton;
        button->setObjectName(key);
        button->setAutoRaise(true);
        button->setIcon(KIcons::named(icon, Qt::white));
        button->setIconSize(QSize(20, 20));
        button->setToolTip(tip.toHtmlEscaped());
        button->setAccessibleName(tip);
        QObject::connect(button, &QToolButton::clicked, button, [action] {
            if (action)
                action();
        });
        headerRow->addWidget(button);
    };
    // The clear button is added before the close button, which keeps close at the right end
    // whether or not clear is present.
    if (onClear)
        headerButton(QStringLiteral("cleaning_services"), clearLabel,
                     QStringLiteral("vw-measure-clear"), onClear);
    headerButton(QStringLiteral("close"), closeLabel, QStringLiteral("vw-measure-close"), onClose);
    column->addWidget(header);

    for (const VwMeasureCard &card : cards) {
        auto *box = new QWidget;
        box->setAttribute(Qt::WA_StyledBackground);
        box->setObjectName(QStringLiteral("vw-measure-card"));
        box->setStyleSheet(QStringLiteral("#vw-measure-card { background: white; border: 1px "
                                          "solid " KCSS_BORDER_STRONG "; border-radius: 4px; }"));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(10);
        auto *tile = new QLabel;
        tile->setFixedSize(40, 40);
        tile->setAlignment(Qt::AlignCenter);
        // HexArgb keeps the colour's transparency, which plain name() would drop: QColor(219, 234,
        // 254, 128) becomes "#80dbeafe".
        tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;")
                                .arg(card.color.name(QColor::HexArgb)));
        tile->setPixmap(KIcons::pixmap(card.icon, 22, KRole::kAccentDeep, devicePixelRatioF()));
        row->addWidget(tile, 0, Qt::AlignTop);
        auto *lines = new QVBoxLayout;
        lines->setSpacing(2);
        for (const auto &[label, value] : card.lines) {
            QLabel *line =
                kvw::viewLabel(label + QStringLiteral(": ") + value, KRole::kText,
                               viewers_type::kViewerControlsLabelNormalPx, QFont::Normal);
            line->setObjectName(QStringLiteral("vw-measure-") + label);
            // Long values (a face normal) wrap within the panel's 320 px.
            line->setWordWrap(true);
            lines->addWidget(line);
        }
        row->addLayout(lines, 1);
        // The wrapping layout gives each card a margin at the sides and top but none below, so
        // neighbouring cards are 8 px apart and not 16.
        auto *margin = new QVBoxLayout;
        margin->setContentsMargins(8, 8, 8, 0);
        margin->addWidget(box);
        column->addLayout(margin);
    }
    QLabel *hintLabel = kvw::viewLabel(hint, viewpal::kMeasurePanel.fg,
                                       viewers_type::kViewerControlsHintLabelPx, QFont::Normal);
    hintLabel->setWordWrap(true);
    hintLabel->setContentsMargins(10, 10, 10, 10);
    column->addWidget(hintLabel);
}

void VwMeasurePanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = viewpal::kMeasurePanel.bg;
    fill.setAlphaF(0.95);
    p.setPen(QPen(viewpal::kMeasurePanel.line, 1));
    p.setBrush(fill);
    // Moving the edges in by half a pixel centres the 1 px pen on whole pixels: a 320 px wide
    // panel is stroked from 0.5 to 319.5 and the frame stays inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// A null context leaves the shared font as it was.
void vwSetPaintFont(const QWidget *context)
{
    if (!context)
        return;
    // Starts from a fresh font and sets the families alone, so that size and weight of `context`
    // do not leak into what painters draw.
    QFont font;
    font.setFamilies(context->font().families().isEmpty() ? QStringList{context->font().family()}
                                                          : context->font().families());
    viewer_controls::sharedPaintFont() = font;
}

// A style that sets just a pixel size of 14 comes back at 14 px in the shared families; one that
// names its own family keeps it.
QFont vwPaintText(const QFont &style)
{
    return style.resolve(viewer_controls::sharedPaintFont());
}
