/*
 * Builds the head once inside an accent card and afterwards replaces only the widget that holds
 * the actions. Showing or reparenting the head leads to `watchWindow`, which filters the top-level
 * window's events; a resize there leads to `checkWidth`, and a change of mode to `rebuildActions`.
 * The actions are recreated from `m_params`, so it has to hold the current list before any
 * rebuild. The rebuild also needs the card, its content layout and the head row to exist.
 */
#include "ui/kit/page_hero.h"

#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_type.h"
#include "ui/kit/painted_box.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kTile = 40;
constexpr int kGap = 6;
constexpr int kWideMaxWidth = 620;

/// The 40×40 icon tile of a page head.
class HeroTile final : public QWidget {
public:
    // A soft tile paints the icon in the accent over a faint tint of it; otherwise the icon is
    // white on the full accent.
    HeroTile(QIcon icon, QColor accent, bool soft, QWidget *parent)
        : QWidget(parent), m_icon(std::move(icon)), m_accent(accent), m_soft(soft)
    {
        setFixedSize(kTile, kTile);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kFillBox(p, rect(), m_soft ? KKitStyle::withAlpha(m_accent, 0.12) : m_accent, 8);
        // The 20-pixel icon is centred in the 40-pixel tile: (40 - 20) / 2 = 10 on each side.
        KKitStyle::paintIcon(p, QRectF(10, 10, 20, 20), m_icon,
                             m_soft ? m_accent : QColor(Qt::white));
    }

private:
    QIcon m_icon;
    QColor m_accent;
    bool m_soft;
};

/// The wide row: right-aligned, wrapping, never wider than 620 pixels.
class WideActions final : public QWidget {
public:
    explicit WideActions(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("page_hero_actions_wide"));
        m_flow = new KFlowLayout(this, kGap, kGap);
        m_flow->setRightAligned(true);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    KFlowLayout *flow() const { return m_flow; }
    // Caps the width first and then asks the flow how tall it is at that width. A flow that wants
    // 800 pixels reports 620 and the height of its wrapped rows; one that wants 400 keeps 400.
    QSize sizeHint() const override
    {
        const QSize s = m_flow->sizeHint();
        const int w = qMin(s.width(), kWideMaxWidth);
        return {w, m_flow->heightForWidth(w)};
    }
    // With the `Preferred` policy a layout could shrink the row down to this size, so returning
    // the full hint makes the text column give way instead.
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    KFlowLayout *m_flow;
};

} // namespace

KPageHero::KPageHero(KPageHeroParams params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params))
{
    auto *content = new QWidget;
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(10);

    m_head = new QHBoxLayout;
    m_head->setSpacing(KTheme::kSpaceM);
    if (m_params.leading) {
        m_head->addWidget(m_params.leading, 0, Qt::AlignTop);
    } else {
        m_head->addWidget(new HeroTile(m_params.icon, m_params.accent, m_params.softIcon, content),
                          0, Qt::AlignTop);
    }
    m_column = new QVBoxLayout;
    m_column->setSpacing(2);
    m_eyebrow = new KKitLabel(m_params.eyebrow, kit_type::kPageHeroEyebrowPx, QFont::Bold,
                              KTheme::kEyebrow);
    m_title = new KKitLabel(m_params.title, kit_type::kPageHeroTitlePx, QFont::Bold, KTheme::kText);
    m_subtitle = new KKitLabel(m_params.subtitle, kit_type::kPageHeroSubtitlePx, QFont::Normal,
                               KTheme::kMuted);
    m_title->setObjectName(QStringLiteral("page_hero_title"));
    for (KKitLabel *label : {m_eyebrow, m_title, m_subtitle}) {
        label->setWordWrap(true);
        m_column->addWidget(label);
    }
    m_eyebrow->setVisible(!m_params.eyebrow.isEmpty());
    m_subtitle->setVisible(!m_params.subtitle.isEmpty());
    // Keeps the texts together at the top when the tile, the leading view or the action row is
    // taller than they are.
    m_column->addStretch(1);
    // The stretch gives the spare width to the texts; the tile and the wide action row have none.
    m_head->addLayout(m_column, 1);
    outer->addLayout(m_head);
    if (m_params.bottom)
        outer->addWidget(m_params.bottom);

    m_card = new KAccentCard(
        content, m_params.stripe ? std::optional<QColor>(m_params.accent) : std::nullopt,
        QMargins(12, 12, 12, 12), this);
    auto *self = new QVBoxLayout(this);
    self->setContentsMargins(0, 0, 0, 0);
    self->addWidget(m_card);
    // Comes last because it uses `m_card` and `m_head`. No window is watched yet, so `m_wide` is
    // false and any actions start in the grid.
    rebuildActions();
}

KPageHero::~KPageHero() = default;

void KPageHero::setTitle(const QString &title)
{
    m_params.title = title;
    m_title->setText(title);
}

// An empty eyebrow hides its label, and a hidden widget takes no room in the layout, so the title
// moves up.
void KPageHero::setEyebrow(const QString &eyebrow)
{
    m_params.eyebrow = eyebrow;
    m_eyebrow->setText(eyebrow);
    m_eyebrow->setVisible(!eyebrow.isEmpty());
}

void KPageHero::setSubtitle(const QString &subtitle)
{
    m_params.subtitle = subtitle;
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

// The list is stored as well as shown, because a later change of width rebuilds the actions from
// it.
void KPageHero::setActions(QList<KHeroAction> actions)
{
    m_params.actions = std::move(actions);
    rebuildActions();
}

// `ParentChange` reaches only the widget that was itself moved. `Show` covers the case where an
// ancestor went into another window before the head appears again.
bool KPageHero::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        watchWindow();
    return QWidget::event(event);
}

// Moves the event filter from the old top-level window to the new one. The early return keeps
// repeated `Show` events from doing the work again. `m_window` is a `QPointer`, so it reads as
// null once the old window is destroyed and no filter is removed from a dead object.
void KPageHero::watchWindow()
{
    QWidget *top = window();
    if (top == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = top;
    // A head without a parent is its own window, and no filter is installed on itself.
    if (top != this)
        top->installEventFilter(this);
    checkWidth();
}

// Only observes: the event still goes on to the window. Qt sends a resize after the geometry has
// changed, so `width()` already gives the new value.
bool KPageHero::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        checkWidth();
    return QWidget::eventFilter(watched, event);
}

// Rebuilds only on a change of mode: going from 999 to 1000 pixels does, going from 1000 to 1400
// does not. Without a watched window the mode is narrow.
void KPageHero::checkWidth()
{
    const bool wide = m_window && m_window->width() >= kWideFrom;
    if (wide == m_wide)
        return;
    m_wide = wide;
    rebuildActions();
}

void KPageHero::rebuildActions()
{
    // Deleting the host also deletes its buttons and takes it out of its layout. The pointer must
    // be cleared at once, since an empty action list returns early and the next rebuild would
    // delete it again.
    delete m_actionsHost;
    m_actionsHost = nullptr;
    if (m_params.actions.isEmpty())
        return;
    // The cast relies on the constructor giving the content widget a `QVBoxLayout`.
    auto *contentLayout = static_cast<QVBoxLayout *>(m_card->child()->layout());
    if (m_wide) {
        auto *row = new WideActions(m_card->child());
        for (const KHeroAction &action : std::as_const(m_params.actions))
            row->flow()->addWidget(new KActionButton(action, false, row));
        m_head->addWidget(row, 0, Qt::AlignTop | Qt::AlignRight);
        m_actionsHost = row;
        return;
    }
    auto *grid = new QWidget(m_card->child());
    grid->setObjectName(QStringLiteral("page_hero_actions_grid"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(kGap);
    layout->setVerticalSpacing(kGap);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    const auto count = m_params.actions.size();
    for (qsizetype i = 0; i < count; ++i) {
        auto *button = new KActionButton(m_params.actions.at(i), false, grid);
        // Equal halves whatever the labels' lengths.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        const int row = int(i / 2);
        // An odd last action spans both columns. With five actions, index 4 goes to row 2, column
        // 0, two columns wide; with four, index 3 takes row 1, column 1.
        const bool alone = i == count - 1 && count % 2 == 1;
        layout->addWidget(button, row, alone ? 0 : int(i % 2), 1, alone ? 2 : 1);
    }
    // Appended at the end, so the grid comes below the optional bottom view as well as the head
    // row.
    contentLayout->addWidget(grid);
    m_actionsHost = grid;
}
