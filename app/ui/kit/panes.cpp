/*
 * Builds the pieces that pages are put together from: busy indicators, an empty pane, message
 * boxes, headings and page bars. KLoading draws its forms in one paint routine, choosing by flags
 * set at construction, and turns with the angle its base class supplies. The free functions build
 * a button or a bar for a page and tie each click to the page or the button, so the connection
 * ends with that object.
 */
#include "ui/kit/panes.h"

#include "l10n/s.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_type.h"
#include "ui/kit/links.h"
#include "ui/kit/painted_box.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Also the size at which the ring's line is 3.5 pixels thick, so a change here alters the line of
// inline spinners too.
constexpr int kSpinner = 32;

} // namespace

KLoading::KLoading(QWidget *parent)
    : KSpinnerBase(40, 24, parent), m_size(kSpinner), m_color(KTheme::kPrimary)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

KLoading::KLoading(int size, const QColor &color, QWidget *parent)
    : KSpinnerBase(40, 24, parent), m_size(size), m_color(color), m_inline(true)
{
    setFixedSize(size, size);
    // Mouse events pass through, so a spinner laid on a button's face does not swallow the
    // button's clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

KLoading *KLoading::bar(QWidget *parent, int height, const QColor &color)
{
    auto *loading = new KLoading(height, color.isValid() ? color : KTheme::kPrimary, parent);
    loading->m_bar = true;
    // The inline constructor fixed both sides to the height; without these new limits a 3-pixel
    // bar would stay 3 pixels wide. It also left m_inline set, which is why sizeHint tests m_bar
    // first.
    loading->setMinimumSize(0, height);
    loading->setMaximumSize(QWIDGETSIZE_MAX, height);
    loading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    loading->setObjectName(QStringLiteral("loading_bar"));
    return loading;
}

QSize KLoading::sizeHint() const
{
    if (m_bar)
        return QSize(kSpinner * 4, m_size);
    return m_inline ? QSize(m_size, m_size) : QSize(kSpinner + 64, kSpinner + 64);
}

void KLoading::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_bar) {
        // A third of the width runs along the track, once across per turn of the spinner; a
        // bar drawn still (animations off) shows it near the start.
        const qreal track = width();
        // On a 300-pixel track the segment is 100 long and its start runs from -100 to just under
        // 300. At angle 0 the start is 400 * 120 / 360 - 100 = 33; at angle 285 it is -50, and the
        // clamping below draws just the part from 0 to 50.
        const qreal segment = track / 3.0;
        const qreal start = (track + segment) * ((angle() + 120) % 360) / 360.0 - segment;
        p.fillRect(rect(), KKitStyle::withAlpha(m_color, 0.15));
        p.fillRect(QRectF(std::max(0.0, start), 0,
                          std::min(start + segment, track) - std::max(0.0, start), height()),
                   m_color);
        return;
    }
    // The ring's line grows with the spinner: 3.5 pixels at the page form's 32.
    const qreal line = std::max(2.0, m_size * 3.5 / kSpinner);
    // The pen is centred on its path, so half the line falls outside it; the inset keeps that half
    // within the square. At size 32 the line is 3.5 and the inset 2, which gives a ring 28 pixels
    // across.
    const qreal inset = line / 2 + 0.25;
    const QRectF r(QPointF((width() - m_size) / 2.0, (height() - m_size) / 2.0),
                   QSizeF(m_size, m_size));
    const QRectF ring = r.adjusted(inset, inset, -inset, -inset);
    p.setPen(QPen(KKitStyle::withAlpha(m_color, 0.15), line));
    p.drawEllipse(ring);
    p.setPen(QPen(m_color, line, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the negated start
    // turns this 100-degree arc clockwise as angle() grows.
    p.drawArc(ring, -angle() * 16, 100 * 16);
}

KEmpty::KEmpty(const QString &message, QIcon icon, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(10);
    layout->addStretch(1);
    layout->addWidget(new KIconView(std::move(icon), 40, KTheme::kMuted, this), 0,
                      Qt::AlignHCenter);
    auto *text =
        new KKitLabel(message, kit_type::kEmptyMessagePx, QFont::Normal, KTheme::kMuted, this);
    text->setObjectName(QStringLiteral("empty_message"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addStretch(1);
}

KAppBar::KAppBar(const QString &title, QWidget *parent)
    : QWidget(parent), m_row(new QHBoxLayout(this)), m_title(new QLabel(title, this))
{
    setProperty("kRole", QStringLiteral("appBar"));
    // A QWidget subclass paints no style sheet background unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground);
    m_row->setContentsMargins(KTheme::kSpaceL, 0, KTheme::kSpaceL, 0);
    m_row->setSpacing(KTheme::kSpaceM);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setProperty("kRole", QStringLiteral("appBarTitle"));
    m_row->addWidget(m_title, 1);
}

void KAppBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

void KAppBar::addLeading(QWidget *widget)
{
    // Inserting at the title's present index puts a new widget right before the title, so leading
    // widgets stand in the order they were added.
    m_row->insertWidget(m_row->indexOf(m_title), widget);
}

void KAppBar::addTrailing(QWidget *widget)
{
    m_row->addWidget(widget);
}

KHintBar::KHintBar(const QString &text, QIcon icon, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    // The extra 12 at the bottom is the gap below the bar: paintEvent ends its box 12 pixels short
    // of the height, so the two numbers must change together.
    layout->setContentsMargins(12, 10, 12, 10 + 12);
    layout->setSpacing(10);
    layout->addWidget(new KIconView(std::move(icon), 18, KTheme::kPrimary, this), 0, Qt::AlignTop);
    auto *label = new KKitLabel(text, kit_type::kHintBarPx, QFont::Normal, KTheme::kText, this);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
}

void KHintBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(KTheme::kNavIndicator);
    p.drawRoundedRect(QRectF(0, 0, width(), height() - 12), 11, 11);
}

KAlert::KAlert(const QString &message, const QColor &color, QIcon icon, QWidget *parent)
    : QWidget(parent), m_color(color)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(KTheme::kSpaceS);
    layout->addWidget(new KIconView(std::move(icon), 18, color, this), 0, Qt::AlignTop);
    auto *label = new KKitLabel(message, kit_type::kAlertMessagePx, QFont::DemiBold, color, this);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
}

void KAlert::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    kPaintBox(p, rect(), KKitStyle::withAlpha(m_color, 0.08), KKitStyle::withAlpha(m_color, 0.3),
              8);
}

KFieldLabel::KFieldLabel(const QString &label, bool required, const QString &hint, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *row = new QHBoxLayout;
    // No spacing, as the required mark brings its own leading space; the stretch at the end keeps
    // both labels together at the left.
    row->setSpacing(0);
    row->addWidget(new KKitLabel(label, kit_type::kFieldLabelPx, QFont::Bold, KTheme::kText, this));
    if (required)
        row->addWidget(new KKitLabel(QStringLiteral(" *"), kit_type::kFieldLabelRequiredMarkPx,
                                     QFont::Bold, KTheme::kRequired, this));
    row->addStretch(1);
    column->addLayout(row);
    if (!hint.isEmpty()) {
        auto *hintLabel =
            new KKitLabel(hint, kit_type::kFieldLabelHintPx, QFont::Normal, KTheme::kHint, this);
        hintLabel->setWordWrap(true);
        column->addWidget(hintLabel);
    }
}

KSectionTitle::KSectionTitle(const QString &title, QWidget *trailing, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 8);
    auto *label =
        new KKitLabel(title, kit_type::kSectionTitlePx, QFont::DemiBold, KTheme::kText, this);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    // The title's stretch pushes this widget to the right end. The layout makes the section title
    // its parent, which then owns it.
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
}

QToolButton *kBackButton(QWidget *page, const QString &objectName, QWidget *parent)
{
    auto *back = new QToolButton(parent);
    back->setObjectName(objectName);
    back->setIcon(KIcons::named(QStringLiteral("arrow_back")));
    back->setIconSize(QSize(22, 22));
    back->setAutoRaise(true);
    back->setAccessibleName(S::t(QStringLiteral("common_back")));
    // The navigator is looked up at the click, so the button can be made before the page is in
    // one; without a navigator the click does nothing. With the page as context, the captured
    // pointer is not used after the page is gone.
    QObject::connect(back, &QToolButton::clicked, page, [page] {
        if (KNavigator *navigator = KNavigator::of(page))
            navigator->back();
    });
    return back;
}

KAppBar *kOverlayPageBar(QWidget *page, const QString &title, const QString &closeKey)
{
    auto *bar = new KAppBar(title, page);
    auto *close = new QToolButton(bar);
    close->setObjectName(closeKey);
    close->setIcon(KIcons::named(QStringLiteral("close"), KTheme::kText));
    close->setToolTip(S::t(QStringLiteral("common_close")).toHtmlEscaped());
    close->setAutoRaise(true);
    QObject::connect(close, &QToolButton::clicked, page,
                     [page] { KOverlayHost::close(page, std::nullopt); });
    bar->addLeading(close);
    return bar;
}

KAppBar *kPageBar(QWidget *page, const QString &key)
{
    auto *bar = new KAppBar(QString(), page);
    bar->setObjectName(key + QStringLiteral("-app-bar"));
    bar->setFixedHeight(KTheme::kAppBarHeight);
    bar->addLeading(kBackButton(page, key + QStringLiteral("-back"), bar));
    return bar;
}

QToolButton *kOpenWebBarAction(KAppBar *bar, const QString &key, std::function<QString()> url)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(key + QStringLiteral("-open-web"));
    button->setAutoRaise(true);
    button->setIcon(KIcons::named(QStringLiteral("open_in_new"), KTheme::kText));
    const QString label = S::t(QStringLiteral("common_open_web"));
    // Qt shows a tool tip that looks like markup as rich text, so the label is escaped here; the
    // accessible name takes it as it is.
    button->setToolTip(label.toHtmlEscaped());
    button->setAccessibleName(label);
    // The function runs at each press, so it can give an address that changed after the bar was
    // built. Whatever it captures must stay valid as long as the button lives.
    QObject::connect(button, &QToolButton::clicked, button,
                     [url = std::move(url)] { kOpenWeb(url()); });
    bar->addTrailing(button);
    return button;
}
