// The V3 office's detail and push-preference windows.
#include "kits/tv_office/office_windows.h"

#include "core/timers.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_office/office_card.h"
#include "kits/tv_office/office_city.h"
#include "kits/tv_office/office_hud.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office_style.h"
#include "kits/tv_office/tv_office_type.h"
#include "ui/image/image.h"
#include "ui/kit/flow_layout.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace office_world;

namespace ai_office {

namespace {

using tv_office_style::windows::kMuted;
using tv_office_style::windows::kWindow;

// Both centred windows start from these options; only the name, the width limit and the height
// factor differ. The factor is a fraction of the window's height, and showWindow() reads it again
// to limit the body itself.
KOverlayOptions windowOptions(const QString &name, int maxWidth, double maxHeightFactor)
{
    KOverlayOptions options;
    options.surface = QColor::fromRgba(kWindow);
    options.scrimColor = Qt::black;
    options.scrimOpacity = 0.6; // #99000000
    options.maxWidth = maxWidth;
    options.maxHeightFactor = maxHeightFactor;
    options.radius = 14;
    options.objectName = name;
    return options;
}

/// Shows `body` adaptively over the view's window; the body goes with its window.
QCoro::Task<void> showWindow(QPointer<AiOfficeV2View> view, QWidget *body, KOverlayOptions options,
                             int maxHeight)
{
    // The body's height limit is the smaller of a fixed number and a share of the window. With a
    // factor of 0.78 and a maxHeight of 640, a window 800 px high gives 624, and one 1000 px high
    // gives 780, so 640 wins. The limit must be set before the body is shown, because
    // AiOfficeModalBody::heightForWidth() clamps to maximumHeight().
    KOverlayHost *host = KOverlayHost::of(view);
    const int room = int(double(view->window()->height()) * options.maxHeightFactor);
    body->setMaximumHeight(std::min(maxHeight, room));
    QCoro::Task<std::optional<QVariant>> shown =
        host->showAdaptive(body, std::move(options), kV3WindowBreakpoint);
    // The close buttons and closeWithView() close with std::nullopt, so the awaited value carries
    // nothing these windows need and is dropped.
    const std::optional<QVariant> result = co_await std::move(shown);
    Q_UNUSED(result);
}

} // namespace

// Text label shared by the windows. The colour includes its alpha, so an opaque one needs the FF
// in front, as in 0xFFFFFFFF. Wrapping is on by default; callers that need a single line, such as
// the table cells and the badges, turn it off afterwards.
QLabel *officeLabel(const QString &text, QWidget *parent, QRgb colour, qreal px, int weight)
{
    auto *label = new QLabel(parent);
    // Plain text is set before the text itself, so markup characters in names or messages show as
    // typed instead of being detected as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setFont(vaduFont(px, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(palette);
    return label;
}

// An icon-only button, so the given name serves both screen readers and the tooltip. Without a
// parent there is no screen to ask for its pixel ratio, and the icon is drawn for a ratio of 2.
QToolButton *officeCloseButton(const QString &accessibleName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("office-window-close"));
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setAutoRaise(true);
    button->setIcon(QIcon(KIcons::pixmap(QStringLiteral("close"), 20, Qt::white,
                                         parent ? parent->devicePixelRatioF() : 2.0)));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(32, 32);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QToolButton { background: transparent; border: none; }"
                       "QToolButton:hover { background: %1; "
                       "border-radius: 16px; }")
            .arg(QColor(tv_office_style::kOfficeCloseButtonBackgroundBlack).name()));
    // The button hands itself to the overlay host instead of a window pointer, so the same button
    // works in any body it is placed in. It is also the context of the connection, which therefore
    // ends with it.
    QObject::connect(button, &QToolButton::clicked, button,
                     [button] { KOverlayHost::close(button, std::nullopt); });
    return button;
}

// Style sheet shared by the detail and push windows. The first arg() fills %1 to %6 in one call,
// and the second fills the lowest marker still left, which is %7. Swapping the two calls would put
// the font size into %1. Widgets further down override single rules with sheets of their own.
QString officeWindowStyle()
{
    return QStringLiteral(
               "QCheckBox { color: white; font-size: %7px; }"
               "QCheckBox:disabled { color: %1; }"
               "QPushButton { background: %2; color: %3; border: none; border-radius: 6px;"
               " padding: 6px 12px; font-weight: 700; }"
               "QPushButton:checked { background: %4; color: %5; }"
               "QPushButton:disabled { color: %6; }"
               "QComboBox { background: %2; color: white; border: none; border-radius: 6px;"
               " padding: 4px 10px; }")
        .arg(QColor(tv_office_style::kOfficeWindowStyleTextLightSlateGray).name(),
             QColor(tv_office_style::kOfficeWindowStyleBackgroundBlack).name(),
             QColor(tv_office_style::kOfficeWindowStyleTextLavender).name(),
             QColor(tv_office_style::kOfficeWindowStyleBackgroundGoldenrod).name(),
             QColor(tv_office_style::kOfficeWindowStyleTextBlack).name(),
             QColor(tv_office_style::kOfficeWindowStyleTextSlateGray).name())
        .arg(tv_office_type::kWindowCheckBoxCssPx);
}

// --- The avatar ------------------------------------------------------------------------------

AiOfficeAvatarWidget::AiOfficeAvatarWidget(AiOfficeV2View &view, std::shared_ptr<OActor> actor,
                                           int side, QWidget *parent)
    : QWidget(parent), m_view(&view), m_actor(actor), m_none(!actor)
{
    // The widget holds the actor weakly and does not keep it alive. m_none records that no actor
    // was given at all, which a later failed lock() alone could not tell from an actor that has
    // since gone.
    setFixedSize(side, side);
    // A photo may arrive after the first paint, so each settled picture triggers a repaint that
    // looks it up again. If the view has no v3Ui() at this moment, nothing is connected.
    if (AiOfficeV3Ui *ui = view.v3Ui())
        connect(&ui->pictures(), &AiOfficePictures::settled, this, [this] { update(); });
}

void AiOfficeAvatarWidget::paintEvent(QPaintEvent *)
{
    if (!m_view)
        return;
    const std::shared_ptr<OActor> actor = m_actor.lock();
    // An actor that existed and has gone paints nothing. A widget made without an actor goes on,
    // and passes a null actor to v3AvatarOf().
    if (!actor && !m_none)
        return;
    const AiOfficeAvatar avatar = v3AvatarOf(*m_view, actor.get());
    // The photo stays null when the avatar names none or the view has no v3Ui(); paintV3Avatar()
    // is then called with the null pointer and the atlas.
    const QImage *photo = avatar.photo && m_view->v3Ui()
                              ? m_view->v3Ui()->pictures().picture(*avatar.photo)
                              : nullptr;
    QPainter painter(this);
    paintV3Avatar(painter, avatar, m_view->images().atlas, photo, QRectF(rect()));
}

// --- The blocks ------------------------------------------------------------------------------

namespace {

// Turns a colour into style sheet text without its alpha: 0xFF102030 becomes "#102030".
QString rgbText(QRgb colour)
{
    return QColor::fromRgb(colour).name(QColor::HexRgb);
}

/// A bordered cell of the hours table.
QLabel *cell(const QString &text, QWidget *parent, int width, Qt::Alignment align)
{
    QLabel *label = officeLabel(text, parent, 0xFFFFFFFF, 11);
    label->setWordWrap(false);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; padding: 2px 4px; }")
                             .arg(QColor(tv_office_style::kOfficeWindowsCellBorderDimGray).name()));
    // A width of 0 leaves the cell at its natural size, which the row labels use. The hour cells
    // pass 26 so that the columns line up.
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

/// A row of a tab: the avatar or a badge, its text and its second line; a button when it
/// leads somewhere.
class BlockRow final : public QPushButton {
public:
    BlockRow(AiOfficeV2View &view, const AiOfficeBlock &block, QWidget *parent)
        : QPushButton(parent)
    {
        setObjectName(QStringLiteral("office-block-row"));
        setFlat(true);
        setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none;"
                                     " padding: 0; text-align: left; }"
                                     "QPushButton:hover { background: %1; border-radius: 8px; }")
                          .arg(QColor(tv_office_style::kBlockRowBackgroundBlack).name()));
        // A row without a tap is plain content: it is disabled and takes no focus, so keyboard
        // users move past it.
        setFocusPolicy(block.tap ? Qt::StrongFocus : Qt::NoFocus);
        setEnabled(bool(block.tap));
        if (block.tap) {
            setCursor(Qt::PointingHandCursor);
            QPointer<AiOfficeV2View> owner(&view);
            // The function is copied because the block is only borrowed. In
            // AiOfficeModalBody::refresh() the blocks belong to a local build that is gone when
            // the refresh returns, long before a click.
            std::function<void()> tap = block.tap;
            // The tap may close this window: it runs after the click.
            connect(this, &QPushButton::clicked, &view, [owner, tap] {
                // The call is queued on the view, not on this button. The row can therefore be
                // replaced or its window closed before the tap runs, and the tap still happens as
                // long as the view lives.
                if (owner)
                    QMetaObject::invokeMethod(owner, tap, Qt::QueuedConnection);
            });
        }
        // The button has no text of its own, since the labels inside it do the drawing, so the
        // name is put together here. It uses the full second line, while the visible one may be
        // cut short: "A" with "B" reads "A · B".
        setAccessibleName(block.sub.isEmpty() ? block.text
                                              : block.text + QStringLiteral(" · ") + block.sub);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(2, 3, 2, 3);
        row->setSpacing(8);
        // A badge takes precedence over the avatar. When both the badge and the actor are missing,
        // the avatar widget is still made, in its form without an actor.
        if (!block.badge.isEmpty()) {
            QLabel *badge = officeLabel(block.badge, this, tone::kAccent, 13, 700);
            badge->setFixedWidth(34);
            badge->setWordWrap(false);
            row->addWidget(badge, 0, Qt::AlignTop);
        } else {
            row->addWidget(new AiOfficeAvatarWidget(view, block.actor, block.side, this), 0,
                           Qt::AlignTop);
        }
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        QLabel *first = officeLabel(block.text, this, 0xFFFFFFFF, 13, 600);
        first->setObjectName(QStringLiteral("office-block-row-text"));
        texts->addWidget(first);
        if (!block.sub.isEmpty()) {
            QLabel *second = officeLabel(block.sub, this, block.colour.value_or(tone::kDim), 12);
            second->setObjectName(QStringLiteral("office-block-row-sub"));
            second->setWordWrap(false);
            second->setMinimumWidth(0);
            // The ignored width policy, with a minimum width of 0, keeps a long second line from
            // widening the row and with it the whole page.
            second->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            // The text is cut to 320 px using the label's own metrics, so this has to come after
            // officeLabel() has set the font.
            second->setText(second->fontMetrics().elidedText(block.sub, Qt::ElideRight, 320));
            texts->addWidget(second);
        }
        row->addLayout(texts, 1);
        // The labels cover most of the button. Making them transparent to the mouse lets clicks
        // and hovering over the text reach the button underneath.
        for (QLabel *label : findChildren<QLabel *>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // A push button computes its size from its own text and icon, which are empty here. Both hints
    // ask the layout instead; otherwise the row would be too small for its labels.
    [[nodiscard]] QSize sizeHint() const override { return layout()->sizeHint(); }
    [[nodiscard]] QSize minimumSizeHint() const override { return layout()->minimumSize(); }
};

} // namespace

// Shows the hours as a chart with a table that folds out, or as a single line of text when there
// is nothing to count. Only the rows that v3HoursKept() returns are used, for the total as well as
// for the chart and the table.
AiOfficeHoursView::AiOfficeHoursView(const AiOfficeBlock &block, QWidget *parent)
    : QWidget(parent), m_rows(v3HoursKept(block.rows))
{
    setObjectName(QStringLiteral("office-hours"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(4);
    qint64 total = 0;
    for (const AiOfficeHoursRow &row : m_rows)
        total += row.total();
    // Rows that hold nothing but zeros are treated like no rows at all: both cases show the
    // block's empty text instead of a flat chart.
    if (!m_rows.isEmpty() && total != 0) {
        m_chart = new AiOfficeHoursChart(this);
        m_chart->setRows(m_rows);
        m_chart->setNowHour(block.hourNow);
        column->addWidget(m_chart);

        auto *toggle = new QToolButton(this);
        toggle->setObjectName(QStringLiteral("office-hours-toggle"));
        // The caption is kept apart from the arrow, so the toggle handler can swap the arrow and
        // the accessible name stays free of it.
        const QString caption = block.title + QStringLiteral(" · 0–23h");
        toggle->setText(QStringLiteral("▸ ") + caption);
        toggle->setAccessibleName(caption);
        toggle->setCheckable(true);
        toggle->setAutoRaise(true);
        toggle->setCursor(Qt::PointingHandCursor);
        toggle->setFont(vaduFont(tv_office_type::kHoursTogglePx));
        toggle->setStyleSheet(
            QStringLiteral("QToolButton { color: %1; border: none;"
                           " background: transparent; padding: 2px 0; }")
                .arg(QColor(tv_office_style::kAiOfficeHoursViewTextLightSteelBlue).name()));
        column->addWidget(toggle, 0, Qt::AlignLeft);

        auto *grid = new QWidget;
        auto *cells = new QGridLayout(grid);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(0);
        // Row 0 holds the hours and column 0 the row labels, so everything else is shifted by one:
        // hour 13 of the second data row (r = 1) lands in grid row 2, column 14. The 24 hour
        // columns alone take 24 × 26 = 624 px, more than the 560 px detail window, which is why
        // the table scrolls sideways.
        cells->addWidget(cell(QString(), grid, 0, Qt::AlignLeft), 0, 0);
        for (int h = 0; h < 24; ++h)
            cells->addWidget(cell(QString::number(h), grid, 26, Qt::AlignHCenter), 0, h + 1);
        for (int r = 0; r < m_rows.size(); ++r) {
            const AiOfficeHoursRow &row = m_rows.at(r);
            cells->addWidget(cell(row.label, grid, 0, Qt::AlignLeft), r + 1, 0);
            for (int h = 0; h < 24; ++h) {
                // Each kept row must hold at least 24 counts, because at() is called for hours 0
                // to 23 without a check of the size.
                const int count = row.counts.at(h);
                cells->addWidget(cell(count == 0 ? QString() : QString::number(count), grid, 26,
                                      Qt::AlignHCenter),
                                 r + 1, h + 1);
            }
        }
        auto *scroller = new QScrollArea(this);
        scroller->setObjectName(QStringLiteral("office-hours-table"));
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidget(grid);
        scroller->setWidgetResizable(false);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroller->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        scroller->viewport()->setAutoFillBackground(false);
        // QScrollArea::setWidget() turns the widget's background fill on, so it is switched off
        // after that call and not before. Otherwise an opaque patch would cover the window's
        // surface.
        grid->setAutoFillBackground(false);
        // The scroll area does not resize its widget here, so the grid has to take its full size
        // itself. The fixed height below then fits the grid plus the horizontal scroll bar, which
        // leaves no need to scroll vertically.
        grid->adjustSize();
        scroller->setFixedHeight(grid->sizeHint().height() +
                                 scroller->horizontalScrollBar()->sizeHint().height());
        // The table starts folded, in step with the unchecked toggle and its "▸" arrow.
        scroller->hide();
        m_table = scroller;
        column->addWidget(scroller);
        connect(toggle, &QToolButton::toggled, this, [toggle, scroller, caption](bool open) {
            toggle->setText((open ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + caption);
            scroller->setVisible(open);
        });
    } else {
        QLabel *empty = officeLabel(block.empty, this, tone::kDim, 13);
        empty->setObjectName(QStringLiteral("office-hours-empty"));
        column->addWidget(empty);
    }
    // The note belongs to both cases and appears under the table as well as under the empty text.
    if (!block.note.isEmpty()) {
        QLabel *note = officeLabel(block.note, this, tone::kDim, 11.5);
        note->setObjectName(QStringLiteral("office-hours-note"));
        column->addWidget(note);
    }
}

// Builds the widget for one block and, for sections, its children by recursion. Every path returns
// a widget, never null, because showBlocks() and the section branch put the result into a layout
// unchecked. The block is borrowed for the duration of the call, so anything a widget needs later
// has to be copied.
QWidget *makeOfficeBlock(AiOfficeV2View &view, const AiOfficeBlock &block, QWidget *parent)
{
    using Kind = AiOfficeBlock::Kind;
    switch (block.kind) {
    case Kind::Line: {
        // A colour set on the block wins over the dim flag, but the flag still decides the size
        // and the object name: a dim block with its own colour is drawn in that colour at 12 px.
        const QRgb colour = block.colour.value_or(block.dim ? tone::kDim : tone::kText);
        QLabel *line = officeLabel(block.text, parent, colour, block.dim ? 12 : 13.5);
        line->setObjectName(block.dim ? QStringLiteral("office-block-dim")
                                      : QStringLiteral("office-block-line"));
        line->setContentsMargins(0, 4, 0, 0);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return line;
    }
    case Kind::Section: {
        auto *section = new QWidget(parent);
        section->setObjectName(QStringLiteral("office-block-section"));
        auto *column = new QVBoxLayout(section);
        column->setContentsMargins(0, 12, 0, 0);
        column->setSpacing(0);
        QLabel *heading = officeLabel(block.text.toUpper(), section, tone::kHeading, 11, 700);
        heading->setObjectName(QStringLiteral("office-block-heading"));
        QFont font = heading->font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        heading->setFont(font);
        column->addWidget(heading);
        // Children are parented to the section, so they go with it. showBlocks() compares
        // top-level blocks only, which means a section found to differ is rebuilt together with
        // all its children.
        for (const AiOfficeBlock &child : block.children)
            column->addWidget(makeOfficeBlock(view, child, section));
        return section;
    }
    case Kind::Kpis: {
        auto *tiles = new QWidget(parent);
        tiles->setObjectName(QStringLiteral("office-block-kpis"));
        auto *flow = new KFlowLayout(tiles, 6, 6);
        flow->setContentsMargins(0, 6, 0, 0);
        for (const auto &[value, text] : block.kpis) {
            auto *tile = new QFrame(tiles);
            tile->setObjectName(QStringLiteral("office-kpi"));
            tile->setMinimumWidth(104);
            // The selector names the object because QLabel derives from QFrame: a bare QFrame rule
            // would also draw the border and background around the two labels inside the tile.
            tile->setStyleSheet(
                QStringLiteral("QFrame#office-kpi { background: %1;"
                               " border: 1px solid %2; border-radius: 8px; }")
                    .arg(QColor(tv_office_style::kMakeOfficeBlockBackgroundBlack).name(),
                         QColor(tv_office_style::kMakeOfficeBlockBorderDarkSlateGray).name()));
            auto *column = new QVBoxLayout(tile);
            column->setContentsMargins(10, 7, 10, 7);
            column->setSpacing(1);
            QLabel *big = officeLabel(value, tile, tone::kText, 18, 800);
            big->setObjectName(QStringLiteral("office-kpi-value"));
            QLabel *small = officeLabel(text, tile, tone::kDim, 11);
            small->setObjectName(QStringLiteral("office-kpi-label"));
            column->addWidget(big);
            column->addWidget(small);
            flow->addWidget(tile);
        }
        return tiles;
    }
    case Kind::Hours:
        return new AiOfficeHoursView(block, parent);
    case Kind::Row:
        return new BlockRow(view, block, parent);
    case Kind::Widget:
        // Both an unset maker and one that returns null end in an empty placeholder. The
        // placeholder keeps the position in the list, so block i still matches widget i in
        // showBlocks().
        if (block.make) {
            if (QWidget *made = block.make(parent))
                return made;
        }
        return new QWidget(parent);
    }
    return new QWidget(parent);
}

namespace {

/// A tab of the detail window as screen readers see it: a page tab, selected while open.
class OfficeTabAccessible final : public QAccessibleWidget {
public:
    explicit OfficeTabAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::PageTab)
    {
    }
    [[nodiscard]] QAccessible::State state() const override
    {
        // Starts from the button's normal state and restates it as a tab: the checked button is
        // reported as selected, and the check box traits are cleared so the tab is not announced
        // as something to tick.
        QAccessible::State state = QAccessibleWidget::state();
        const auto *button = qobject_cast<const QAbstractButton *>(widget());
        state.selectable = true;
        state.selected = button && button->isChecked();
        state.checkable = false;
        state.checked = false;
        return state;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        const auto *button = qobject_cast<const QAbstractButton *>(widget());
        // An explicit accessible name wins, and the button's caption stands in when there is none.
        // Other kinds of text, such as the description, come from the base class.
        if (t == QAccessible::Name && button)
            return button->accessibleName().isEmpty() ? button->text() : button->accessibleName();
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction()) {
            // Pressing through a screen reader uses click(), so it takes the same path as the
            // mouse: the clicked signal, then setTab().
            if (auto *button = qobject_cast<QAbstractButton *>(widget()))
                button->click();
        }
    }
};

// Qt asks the installed factories with a class name. Null for any other class lets Qt go on to its
// other factories and defaults, so this one must not claim widgets it does not know.
QAccessibleInterface *officeTabFactory(const QString &className, QObject *object)
{
    if (className == u"ai_office::AiOfficeTabButton" || className == u"AiOfficeTabButton") {
        if (auto *widget = qobject_cast<QWidget *>(object))
            return new OfficeTabAccessible(widget);
    }
    return nullptr;
}

} // namespace

// --- The detail window -----------------------------------------------------------------------

AiOfficeModalBody::AiOfficeModalBody(AiOfficeV2View &view, std::shared_ptr<OActor> actor,
                                     QString room, std::function<void()> shown, QWidget *parent)
    : QWidget(parent), m_view(&view), m_actor(std::move(actor)), m_room(std::move(room)),
      m_onShown(std::move(shown)), m_timer(KTimers::make(this))
{
    setObjectName(QStringLiteral("office-detail"));
    setStyleSheet(officeWindowStyle());
    // A function-local static runs its initialiser once per process, so opening the window many
    // times still installs the factory only once.
    static const bool tabsHeard = [] {
        QAccessible::installFactory(officeTabFactory);
        return true;
    }();
    Q_UNUSED(tabsHeard);
    // No layout of its own: the window asks this body, not a layout, how high it is.
    auto *scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("office-detail-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto *page = new QWidget;
    m_page = page;
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The height depends on the width because the labels wrap. The flag tells a surrounding layout
    // to call heightForWidth() instead of relying on sizeHint() alone.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    page->setObjectName(QStringLiteral("office-detail-page"));
    scroll->setWidget(page);
    scroll->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 14, 12, 16);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    // The logo is looked up only when the window is about a room. A window about an actor, or a
    // room without a logo, gets the avatar widget in the branch below.
    const std::optional<QString> badge =
        m_actor ? std::nullopt : v3LogoOf(view.input().host.baseUrl, m_room);
    if (badge) {
        KImage::Options options;
        options.url = *badge;
        options.width = 46;
        options.height = 46;
        options.fit = KImage::Fit::Contain;
        options.radius = 10;
        options.background = Qt::white;
        options.direct = true;
        options.headers = AiOfficePictures::headersFor(*badge);
        options.fallback = new AiOfficeAvatarWidget(view, nullptr, 46);
        auto *image = new KImage(options, page);
        image->setObjectName(QStringLiteral("office-detail-badge"));
        header->addWidget(image, 0, Qt::AlignTop);
    } else {
        header->addWidget(new AiOfficeAvatarWidget(view, m_actor, 46, page), 0, Qt::AlignTop);
    }
    auto *names = new QVBoxLayout;
    names->setSpacing(1);
    // The label and the title are created empty, and refresh() fills them at the end of the
    // constructor and on each later pass.
    m_label = officeLabel(QString(), page, tone::kDim, 12);
    m_label->setObjectName(QStringLiteral("office-detail-label"));
    m_name = officeLabel(QString(), page, tone::kText, 18, 800);
    m_name->setObjectName(QStringLiteral("office-detail-title"));
    names->addWidget(m_label);
    names->addWidget(m_name);
    header->addLayout(names, 1);
    QLabel *real = officeLabel(view.text(QStringLiteral("real_data")), page, tone::kSaved, 11, 700);
    real->setObjectName(QStringLiteral("office-detail-real"));
    real->setWordWrap(false);
    real->setStyleSheet(
        QStringLiteral("QLabel { border: 1px solid %1; border-radius: 6px;"
                       " padding: 2px 6px; }")
            .arg(QColor(tv_office_style::kAiOfficeModalBodyBorderDarkOliveGreen).name()));
    header->addWidget(real, 0, Qt::AlignTop);
    header->addWidget(officeCloseButton(view.text(QStringLiteral("common_close")), page), 0,
                      Qt::AlignTop);
    column->addLayout(header);

    // The tabs: a row that scrolls sideways when it is wider than the window.
    auto *tabScroll = new QScrollArea(page);
    tabScroll->setObjectName(QStringLiteral("office-tabs"));
    tabScroll->setFrameShape(QFrame::NoFrame);
    tabScroll->setWidgetResizable(true);
    tabScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    tabScroll->viewport()->setAutoFillBackground(false);
    auto *tabRow = new QWidget;
    tabRow->setObjectName(QStringLiteral("office-tab-row"));
    tabRow->setAutoFillBackground(false);
    tabRow->setStyleSheet(
        QStringLiteral("#office-tab-row { background: transparent; }"
                       "QPushButton { background: transparent; color: %1; padding: 6px 10px;"
                       " border: none; border-radius: 0; border-bottom: 3px solid transparent;"
                       " font-weight: 700; }"
                       "QPushButton:checked { color: %2; border-bottom: 3px solid %3; }"
                       "QPushButton:hover { background: transparent; }")
            .arg(rgbText(tone::kTabOff), rgbText(tone::kTabOn), rgbText(tone::kTabLine)));
    m_tabRow = new QHBoxLayout(tabRow);
    m_tabRow->setContentsMargins(0, 0, 0, 0);
    m_tabRow->setSpacing(2);
    // This stretch has to stay the last item of the row. showTabs() inserts each button just
    // before it, which keeps the tabs packed to the left.
    m_tabRow->addStretch(1);
    tabScroll->setWidget(tabRow);
    m_tabBar = tabScroll;
    column->addWidget(m_tabBar);

    auto *content = new QWidget(page);
    content->setObjectName(QStringLiteral("office-detail-content"));
    m_blocks = new QVBoxLayout(content);
    m_blocks->setContentsMargins(0, 0, 0, 0);
    m_blocks->setSpacing(0);
    column->addWidget(content);
    column->addStretch(1);

    m_timer->setSingleShot(false);
    m_timer->setInterval(kRefresh);
    // A tick rebuilds only while the window is visible and one of these two tabs is open. The
    // other tabs are brought up to date when they are opened, since setTab() refreshes too.
    connect(m_timer, &KTimer::timeout, this, [this] {
        if (isVisible() && (m_tab == u"now" || m_tab == u"summary"))
            refresh();
    });
    m_timer->start();
    // The first refresh comes last because it writes into the labels, the tab row and the block
    // layout made above. It also picks the first tab if m_tab names none that exists.
    refresh();
}

AiOfficeModalBody::~AiOfficeModalBody()
{
    // Stops the ticks before the members that refresh() works on are destroyed.
    m_timer->stop();
}

// The preferred width equals the 560 px limit that openV3Modal() gives its window, and the height
// is the one the content needs at that width.
QSize AiOfficeModalBody::sizeHint() const
{
    constexpr int kWidth = 560;
    return {kWidth, heightForWidth(kWidth)};
}

// Asks the page's layout for its height and not the scroll area, whose own hint says little about
// its content. The result stops at the maximum set by showWindow(): with a limit of 624, content
// of 300 px gives a window of 300, and content of 900 gives 624 and scrolls.
int AiOfficeModalBody::heightForWidth(int width) const
{
    QLayout *column = m_page->layout();
    const int content = column->hasHeightForWidth() ? column->totalHeightForWidth(width)
                                                    : column->totalSizeHint().height();
    return std::min(content, maximumHeight());
}

void AiOfficeModalBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // With no layout on this body, nothing else would size the scroll area, so it follows each
    // resize by hand.
    m_scroll->setGeometry(rect());
}

// Gives null for an index outside the current blocks. The pointer is good only until the next
// refresh, which may replace that widget.
QWidget *AiOfficeModalBody::blockWidget(int index) const
{
    return index >= 0 && index < m_blockWidgets.size() ? m_blockWidgets.at(index) : nullptr;
}

void AiOfficeModalBody::setTab(const QString &tab)
{
    // Only ids from the last refresh are accepted, so an unknown one leaves the open tab alone.
    // Choosing the tab that is already open passes this check and simply refreshes it.
    if (!m_tabIds.contains(tab))
        return;
    m_tab = tab;
    refresh();
}

// Builds the whole model anew and then applies it in order: texts, tabs, the choice of the open
// tab, and last the blocks. The tabs come first because the buttons checked below must already
// match the new list.
void AiOfficeModalBody::refresh()
{
    ++m_refreshes;
    if (!m_view)
        return;
    // Whole seconds, rounded down: 1999 ms gives 1.
    const qint64 now = qint64(std::floor(double(m_view->wallNow().toMSecsSinceEpoch()) / 1000.0));
    const AiOfficeModalBuild build(*m_view, m_actor, m_room, now);
    m_titleText = build.name;
    m_labelText = build.label;
    m_label->setText(build.label);
    m_name->setText(build.name);
    showTabs(build.tabs);
    const AiOfficeTab *open = findTab(build.tabs, m_tab);
    // The open tab may be missing from the new build, and then the first one takes its place.
    // Without any tabs the pointer stays null, and an empty list clears the content. The pointer
    // leads into the local build, so it must not outlive this call.
    if (!open && !build.tabs.isEmpty()) {
        m_tab = build.tabs.first().id;
        open = &build.tabs.first();
    }
    for (QPushButton *button : std::as_const(m_tabButtons))
        button->setChecked(button->property("officeTab").toString() == m_tab);
    // After a change of tab, every block is made anew, even one equal to the block that stood at
    // the same place in the previous tab. Within the same tab only the differences are rebuilt.
    const bool fresh = m_shownTab != m_tab;
    m_shownTab = m_tab;
    showBlocks(open ? open->blocks : AiOfficeBlocks(), fresh);
}

void AiOfficeModalBody::showTabs(const AiOfficeTabs &tabs)
{
    QStringList ids;
    for (const AiOfficeTab &tab : tabs)
        ids.append(tab.id);
    // The same ids in the same order keep their buttons, and with them the keyboard focus. The
    // captions depend only on the id, so a periodic refresh normally ends here.
    if (ids == m_tabIds)
        return;
    // The old tabs may hold the click that led here.
    for (QPushButton *button : std::as_const(m_tabButtons)) {
        m_tabRow->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    m_tabButtons.clear();
    QWidget *row = m_tabRow->parentWidget();
    for (const QString &id : ids) {
        auto *button = new AiOfficeTabButton(m_view->text(QStringLiteral("ov3_tab_") + id), row);
        button->setObjectName(QStringLiteral("office-tab-") + id);
        button->setProperty("officeTab", id);
        button->setCheckable(true);
        // The buttons do not exclude each other by themselves. refresh() and the click handler
        // below set the checked state of all of them from m_tab.
        button->setAutoExclusive(false);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(vaduFont(tv_office_type::kWindowTabPx, 700));
        // The id is captured by value, since the list it came from ends with this call. setTab()
        // may replace the buttons while the handler runs; the clicked one survives because its
        // deletion is deferred, and the loop walks the new list.
        connect(button, &QPushButton::clicked, this, [this, id] {
            setTab(id);
            // A click on the open tab leaves it open.
            for (QPushButton *each : std::as_const(m_tabButtons))
                each->setChecked(each->property("officeTab").toString() == m_tab);
        });
        // The last item is the stretch, so count() - 1 is the place right before it: with three
        // tabs in the row the count is 4, and the next tab goes to index 3.
        m_tabRow->insertWidget(m_tabRow->count() - 1, button);
        m_tabButtons.append(button);
    }
    m_tabIds = ids;
    row->adjustSize();
    // The tab strip shows no scroll bars, so it is fixed at exactly the height of the buttons;
    // this has to follow whenever they are made anew.
    m_tabBar->setFixedHeight(row->sizeHint().height());
}

void AiOfficeModalBody::showBlocks(const AiOfficeBlocks &blocks, bool fresh)
{
    QWidget *content = m_blocks->parentWidget();
    // Widgets are made again only where the block changed; the others keep scroll and focus.
    for (int i = 0; i < blocks.size(); ++i) {
        // Blocks are compared by position. Going from [A, B, C] to [A, X] keeps A, replaces B and
        // drops C below. Going from [A, B] to [N, A, B] shifts the rest, so all three are made
        // anew.
        if (!fresh && i < m_shown.size() && m_shown.at(i) == blocks.at(i))
            continue;
        QWidget *made = makeOfficeBlock(*m_view, blocks.at(i), content);
        ++m_blocksMade;
        if (i < m_blockWidgets.size()) {
            QWidget *old = m_blockWidgets.at(i);
            m_blocks->replaceWidget(old, made);
            // The old widget is hidden at once but deleted later, since a signal from inside it
            // may still be running.
            old->hide();
            old->deleteLater();
            m_blockWidgets[i] = made;
        } else {
            m_blocks->addWidget(made);
            m_blockWidgets.append(made);
        }
        made->show();
    }
    // Blocks beyond the new length are taken off the end. Afterwards there is one widget per
    // block, and the comparison in the next refresh relies on that.
    while (m_blockWidgets.size() > blocks.size()) {
        QWidget *old = m_blockWidgets.takeLast();
        m_blocks->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_shown = blocks;
    // The window's height follows the content.
    m_page->layout()->invalidate();
    // Invalidating drops the page layout's cached sizes, and this call makes the surrounding
    // layout ask for the height again. Without both, the window could keep the height of the
    // previous content.
    updateGeometry();
}

void AiOfficeModalBody::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_onShown)
        return;
    // After the frame that shows the window first.
    std::function<void()> shown = std::move(m_onShown);
    // A moved-from std::function is valid but unspecified, so it is cleared explicitly. That makes
    // the callback run once: a later show finds it empty and returns above. The body is the
    // context of the timer, so nothing runs if it is destroyed first.
    m_onShown = {};
    QTimer::singleShot(0, this, std::move(shown));
}

// --- The push-preference window ---------------------------------------------------------------

AiOfficePushBody::AiOfficePushBody(AiOfficeV2View &view, QWidget *parent)
    : QWidget(parent), m_view(&view), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("office-push"));
    setStyleSheet(officeWindowStyle());
    m_column->setContentsMargins(16, 14, 12, 16);
    // The first rebuild has no document yet and shows the waiting text. load() then fetches the
    // document and rebuilds, also after an error. The task it returns is not awaited; the
    // coroutine carries on by itself and watches whether the body still exists.
    rebuild();
    load();
}

// Looks the key up in the view's texts; once the view is gone, the key itself is returned.
QString AiOfficePushBody::tr(const QString &key) const
{
    return m_view ? m_view->text(key) : key;
}

// Points into m_doc, so the result is good only until the document is replaced by load() or
// save(). The handlers therefore call this again for each edit instead of keeping the pointer.
// Null means that no document has arrived or that its "prefs" is not an object.
kjson::Object *AiOfficePushBody::prefs()
{
    if (!m_doc)
        return nullptr;
    kjson::Value *value = m_doc->if_contains("prefs");
    return value && value->is_object() ? &value->as_object() : nullptr;
}

QCoro::Task<void> AiOfficePushBody::load()
{
    // The window may be closed while the request is under way. After the wait, on success and on
    // error alike, this pointer is checked before any member is touched.
    QPointer<AiOfficePushBody> self(this);
    AiScreenSource *source = m_view ? m_view->source() : nullptr;
    if (!source)
        co_return;
    const QString lang = m_view->lang();
    try {
        QCoro::Task<kjson::Object> reading =
            source->get(QStringLiteral("office"), QStringLiteral("push"), lang);
        kjson::Object answer = co_await std::move(reading);
        if (!self)
            co_return;
        m_doc = std::move(answer);
    } catch (...) {
        if (!self)
            co_return;
        // No document was stored, so the rebuild below shows this message in place of the waiting
        // text.
        m_msg = tr(QStringLiteral("ov3_push_err"));
    }
    rebuild();
}

QCoro::Task<void> AiOfficePushBody::save()
{
    QPointer<AiOfficePushBody> self(this);
    auto *extras = m_view ? dynamic_cast<AiScreenExtras *>(m_view->source()) : nullptr;
    kjson::Object *edited = prefs();
    // Saving needs a source that can also post, loaded settings, and no other save in progress. If
    // one is missing, nothing is sent and the window stays as it is.
    if (!extras || !edited || m_busy)
        co_return;
    m_busy = true;
    showBusy();
    const QString lang = m_view->lang();
    // A copy is sent, because the post takes its body over while the controls go on reading and
    // writing the settings in m_doc.
    kjson::Object body = *edited;
    try {
        QCoro::Task<kjson::Object> posting =
            extras->post(QStringLiteral("push"), lang, std::move(body));
        kjson::Object answer = co_await std::move(posting);
        if (!self)
            co_return;
        m_doc = std::move(answer);
        m_msg = tr(QStringLiteral("ov3_push_saved"));
        // Cleared before the rebuild, which ends in showBusy() and takes the state of the new save
        // button from this flag.
        m_busy = false;
        rebuild();
    } catch (...) {
        if (!self)
            co_return;
        m_msg = tr(QStringLiteral("ov3_push_err"));
        m_busy = false;
        // After an error only the button and the message are updated. There is no rebuild, so the
        // controls and the edits stay in place for another try.
        showBusy();
    }
}

void AiOfficePushBody::showBusy()
{
    // Both pointers are null while the window shows the waiting or the blocked text, because only
    // the settings form creates the button and the message.
    if (m_save)
        m_save->setEnabled(!m_busy);
    if (m_msgLabel) {
        m_msgLabel->setText(m_msg);
        m_msgLabel->setVisible(!m_msg.isEmpty());
    }
}

// Replaces the whole content with one of three states: waiting or failed, blocked, or the settings
// form. Everything is read from m_doc, so edits already written there survive a rebuild.
void AiOfficePushBody::rebuild()
{
    if (m_content) {
        // The old content may hold the button whose click led here.
        m_content->hide();
        // Taking the parent away also takes the widget out of m_column, so the new content is not
        // laid out next to the old one while that waits for its deletion.
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_dependent.clear();
    auto *content = new QWidget(this);
    m_content = content;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *bell = new QLabel(content);
    bell->setPixmap(
        KIcons::pixmap(QStringLiteral("notifications_none"), 22, Qt::white, devicePixelRatioF()));
    bell->setFixedSize(24, 24);
    header->addWidget(bell, 0, Qt::AlignVCenter);
    QLabel *title =
        officeLabel(tr(QStringLiteral("ov3_push_title")), content, tone::kText, 18, 800);
    title->setObjectName(QStringLiteral("office-push-title"));
    header->addWidget(title, 1);
    header->addWidget(officeCloseButton(tr(QStringLiteral("common_close")), content), 0,
                      Qt::AlignTop);
    column->addLayout(header);
    // These pointed into the content just discarded. They are reset before the branches because
    // only the form sets them again, and showBusy() would otherwise use widgets about to be
    // deleted.
    m_save = nullptr;
    m_msgLabel = nullptr;

    kjson::Object *settings = prefs();
    if (!m_doc) {
        QLabel *wait = officeLabel(m_msg.isEmpty() ? QStringLiteral("…") : m_msg, content, kMuted);
        wait->setObjectName(QStringLiteral("office-push-wait"));
        column->addWidget(wait);
    } else if (kjson::isTrue(kjson::at(*m_doc, "blocked")) || !settings) {
        // Reached when the document says so and also when it has no usable "prefs", since the form
        // below would have nothing to edit.
        QLabel *blocked = officeLabel(tr(QStringLiteral("ov3_push_blocked")), content, kMuted);
        blocked->setObjectName(QStringLiteral("office-push-blocked"));
        column->addWidget(blocked);
    } else {
        auto *enabled = new QCheckBox(tr(QStringLiteral("ov3_push_enable")), content);
        enabled->setObjectName(QStringLiteral("office-push-enabled"));
        enabled->setChecked(kjson::isTrue(kjson::at(*settings, "enabled")));
        enabled->setStyleSheet(
            QStringLiteral("QCheckBox { font-weight: 700; spacing: 10px; }"
                           "QCheckBox::indicator { width: 34px; height: 18px; border-radius: 9px;"
                           " background: %1; }"
                           "QCheckBox::indicator:checked { background: %2; }")
                .arg(QColor(tv_office_style::kAiOfficePushBodyRebuildBackgroundDimGray).name(),
                     QColor(tv_office_style::kAiOfficePushBodyRebuildBackgroundSandyBrown).name()));
        column->addWidget(enabled);

        const kjson::Object defaults = kjson::object(kjson::at(*m_doc, "defaults"));
        const kjson::Object types = kjson::object(kjson::at(*settings, "types"));
        const kjson::Array *typeList = kjson::arr(kjson::at(*m_doc, "types"));
        // A missing list gives an empty array and therefore no type rows; the rest of the form
        // still appears.
        for (const kjson::Value &entry : typeList ? *typeList : kjson::Array()) {
            // A type is known by its text form: the number 7 is the type "7".
            const QString type = kjson::str(&entry);
            const std::string key = type.toStdString();
            auto *row = new QWidget(content);
            auto *rowColumn = new QVBoxLayout(row);
            rowColumn->setContentsMargins(0, 0, 0, 0);
            rowColumn->setSpacing(0);
            auto *box = new QCheckBox(tr(QStringLiteral("ov3_push_t_") + type), row);
            box->setObjectName(QStringLiteral("office-push-t-") + type);
            // The initial state is set before the signal is connected, so building the form does
            // not write into the settings. The other check boxes follow the same order.
            box->setChecked(kjson::isTrue(kjson::at(types, key)));
            connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
                // The edit goes straight into the loaded document, which save() posts later. A
                // "types" entry that is missing or of another kind is first made an object, since
                // as_object() needs one.
                if (kjson::Object *edited = prefs()) {
                    kjson::Value &inner = (*edited)["types"];
                    if (!inner.is_object())
                        inner = kjson::Object();
                    inner.as_object()[key] = on;
                }
            });
            rowColumn->addWidget(box);
            m_dependent.append(box);
            // The hint appears under each type that the document's defaults do not switch on,
            // whatever the user's current choice is.
            if (!kjson::isTrue(kjson::at(defaults, key))) {
                QLabel *hint =
                    officeLabel(tr(QStringLiteral("ov3_push_off_hint")), row, kMuted, 12);
                hint->setObjectName(QStringLiteral("office-push-hint-") + type);
                hint->setContentsMargins(26, 0, 0, 0);
                rowColumn->addWidget(hint);
            }
            column->addWidget(row);
        }

        const kjson::Object quiet = kjson::object(kjson::at(*settings, "quiet"));
        auto *quietBox = new QCheckBox(tr(QStringLiteral("ov3_push_quiet")), content);
        quietBox->setObjectName(QStringLiteral("office-push-quiet"));
        quietBox->setChecked(kjson::isTrue(kjson::at(quiet, "on")));
        // Shared by the quiet box and both hour pickers. It captures only this window, so the
        // handlers can hold copies of it, and it makes "quiet" an object if it is not one yet.
        auto setQuiet = [this](const char *field, kjson::Value value) {
            if (kjson::Object *edited = prefs()) {
                kjson::Value &inner = (*edited)["quiet"];
                if (!inner.is_object())
                    inner = kjson::Object();
                inner.as_object()[field] = std::move(value);
            }
        };
        connect(quietBox, &QCheckBox::toggled, this,
                [setQuiet](bool on) { setQuiet("on", kjson::Value(on)); });
        column->addWidget(quietBox);
        m_dependent.append(quietBox);
        auto *hours = new QHBoxLayout;
        hours->setContentsMargins(26, 0, 0, 0);
        hours->setSpacing(0);
        for (const char *field : {"from", "to"}) {
            // Compares the characters, not the pointers, and puts the arrow between the two
            // pickers.
            if (field == std::string_view("to"))
                hours->addWidget(officeLabel(QStringLiteral("  →  "), content, kMuted, 14));
            auto *picker = new QComboBox(content);
            picker->setObjectName(QStringLiteral("office-push-") + QString::fromLatin1(field));
            picker->setAccessibleName(tr(QStringLiteral("ov3_push_quiet")) + QLatin1Char(' ') +
                                      QString::fromLatin1(field));
            // Items are added from 0 upwards, so the index equals the hour; the handler below
            // stores the index directly.
            for (int h = 0; h < 24; ++h)
                picker->addItem(QString::number(h) + QStringLiteral(":00"), h);
            // Whole hours (22.7 is 22); none, or one outside the day, shows 0:00 and goes back
            // as it came unless an hour is chosen.
            const std::optional<double> value = kjson::number(kjson::at(quiet, field));
            const double hour = value ? std::trunc(*value) : 0;
            // The range is checked before the conversion to int: 22.7 was cut to 22 and selects
            // 22:00, while 24 or -3 selects index 0.
            picker->setCurrentIndex(hour >= 0 && hour <= 23 ? int(hour) : 0);
            // The activated signal comes from a choice by the user and not from setCurrentIndex(),
            // so showing a stored hour does not rewrite it. The captured field points to a string
            // literal and stays valid.
            connect(picker, &QComboBox::activated, this,
                    [setQuiet, field](int index) { setQuiet(field, kjson::Value(index)); });
            hours->addWidget(picker);
            m_dependent.append(picker);
        }
        hours->addStretch(1);
        column->addLayout(hours);
        QLabel *note = officeLabel(tr(QStringLiteral("ov3_push_note")), content, kMuted, 12);
        note->setObjectName(QStringLiteral("office-push-note"));
        column->addWidget(note);

        // Switching the main box off only greys out the dependent controls. Their values stay in
        // the settings and are still posted by a save.
        auto applyEnabled = [this](bool on) {
            for (const QPointer<QWidget> &widget : m_dependent) {
                if (widget)
                    widget->setEnabled(on);
            }
        };
        connect(enabled, &QCheckBox::toggled, this, [this, applyEnabled](bool on) {
            if (kjson::Object *edited = prefs())
                (*edited)["enabled"] = on;
            applyEnabled(on);
        });
        // The box got its state before the signal was connected, so the dependent controls are
        // brought in line once by hand.
        applyEnabled(enabled->isChecked());

        auto *actions = new QHBoxLayout;
        actions->setSpacing(12);
        auto *saveButton = new QPushButton(tr(QStringLiteral("ov3_push_save")), content);
        saveButton->setObjectName(QStringLiteral("office-push-save"));
        saveButton->setCursor(Qt::PointingHandCursor);
        saveButton->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; padding: 8px 18px; }"
                           "QPushButton:disabled { background: %3; color: %4; }")
                .arg(QColor(tv_office_style::kAiOfficePushBodyRebuildBackgroundSandyBrown).name(),
                     QColor(tv_office_style::kAiOfficePushBodyRebuildTextBlack).name(),
                     QColor(tv_office_style::kAiOfficePushBodyRebuildBackgroundDimGray).name(),
                     QColor(tv_office_style::kAiOfficePushBodyRebuildTextLightSlateGray).name()));
        saveButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
        m_save = saveButton;
        actions->addWidget(saveButton);
        QLabel *msg = officeLabel(m_msg, content, tone::kSaved, 13);
        msg->setObjectName(QStringLiteral("office-push-msg"));
        m_msgLabel = msg;
        actions->addWidget(msg, 1);
        column->addLayout(actions);
        // Applies the current message and busy state to the widgets just made: an empty message
        // hides its label, and the button is enabled only when no save is running.
        showBusy();
    }
    column->addStretch(1);
    m_column->addWidget(content);
}

// --- Opening ---------------------------------------------------------------------------------

namespace {

/// A window of the view closes when the view goes.
void closeWithView(AiOfficeV2View &view, QWidget *window)
{
    // The window is the context of the connection, so if it goes first, the connection goes with
    // it and nothing touches a dead pointer later.
    QObject::connect(&view, &QObject::destroyed, window,
                     [window] { KOverlayHost::close(window, std::nullopt); });
}

} // namespace

void openV3Modal(AiOfficeV2View &view, std::shared_ptr<OActor> actor, const QString &room,
                 qint64 us)
{
    QPointer<AiOfficeV2View> self(&view);
    auto shown = [self, us] {
        // Runs after the window's first show, when the view may already be gone. The difference is
        // in microseconds, on the clock of nowUs(): a start 250000 µs ago is recorded as 250 ms.
        if (!self || !self->v3Ui())
            return;
        const double ms = double(self->v3Ui()->nowUs() - us) / 1000.0;
        v3AddSample(self->v3State().modalMs, ms, QStringLiteral("tap->modal"));
    };
    auto *body = new AiOfficeModalBody(view, std::move(actor), room, shown);
    if (AiOfficeV3Ui *ui = view.v3Ui())
        ui->modalWindow = body;
    closeWithView(view, body);
    KOverlayOptions options = windowOptions(QStringLiteral("office-detail-window"), 560, 0.78);
    // The detail dialog keeps 24 px from every edge.
    options.sideGap = 24;
    // The returned task is not awaited: the call comes back to the caller while the coroutine
    // waits for the window to close.
    showWindow(self, body, std::move(options), 640);
}

void openV3PushSheet(AiOfficeV2View &view)
{
    auto *body = new AiOfficePushBody(view);
    if (AiOfficeV3Ui *ui = view.v3Ui())
        ui->pushWindow = body;
    closeWithView(view, body);
    // With a factor of 0.85, the 640 px limit takes over once the window is at least 753 px high;
    // below that, the share of the window decides.
    showWindow(QPointer<AiOfficeV2View>(&view), body,
               windowOptions(QStringLiteral("office-push-window"), 520, 0.85), 640);
}

void openV3Talk(AiOfficeV2View &view, const AiOfficeTalkAsk &ask)
{
    AiOfficeV3Ui *ui = view.v3Ui();
    if (!ui)
        return;
    // Only one conversation stays open: an earlier one is closed before the new chat takes its
    // place in talkWindow.
    if (ui->talkWindow)
        KOverlayHost::close(ui->talkWindow, std::nullopt);
    auto *chat = new AiOfficeAgentChat(view.source(), ask.lang, ask.subject, ask.copy);
    ui->talkWindow = chat;
    // The source belongs to the view's host: when the view goes, the conversation asks no more.
    QObject::connect(&view, &QObject::destroyed, chat, [chat] { chat->detach(); });
    // Connected after the detach handler, and Qt runs handlers in the order they were connected:
    // when the view goes, the chat first lets go of its source and then closes.
    closeWithView(view, chat);
    KOverlayOptions options;
    options.width = AiOfficeAgentChat::kWidth;
    options.surface = QColor::fromRgba(tv_office_style::kOpenV3TalkSurfaceBlack);
    options.scrimColor = Qt::black;
    options.scrimOpacity = 0.4; // #66000000
    options.radius = 0;
    // The label for the scrim comes from the texts passed in with the request, with a fixed
    // English word when that text is empty.
    const QString close = kjson::str(kjson::at(ask.copy, "close"));
    options.scrimAccessibleName = close.isEmpty() ? QStringLiteral("Close") : close;
    options.objectName = QStringLiteral("office-chat-window");
    // The lambda captures nothing and takes all it needs as parameters. A coroutine copies its
    // parameters into its own frame, while captures would stay in the temporary lambda object,
    // which is gone after this statement although the coroutine is still waiting.
    [](QPointer<AiOfficeV2View> self, QWidget *content,
       KOverlayOptions opened) -> QCoro::Task<void> {
        KOverlayHost *host = KOverlayHost::of(self);
        QCoro::Task<std::optional<QVariant>> shown =
            host->showSidePanel(content, std::move(opened));
        const std::optional<QVariant> result = co_await std::move(shown);
        Q_UNUSED(result);
    }(QPointer<AiOfficeV2View>(&view), chat, std::move(options));
}

} // namespace ai_office
