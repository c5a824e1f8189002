/*
 * Builds the pieces of the sign-in page that need their own painting or composition: the box with
 * a failure or notice, the clickable workspace line and the decorated brand area. The constructors
 * create the labels, most of them empty, and the setters fill them in, so a new language or
 * workspace means calling the setters again, not rebuilding widgets. Label colours go through
 * palettes, while rounded backgrounds come from style sheets or custom painting. The brand area
 * can switch between a full and a compact arrangement of the same child widgets, and the chosen
 * mode also decides how much of the background sketch is drawn.
 */
#include "screens/login/login_widgets.h"

#include "l10n/s.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace {

// The brand's own blues; the light theme has no dark surface of its kind.
constexpr QColor kBrandDeep = KTone::kMidnightDeep;
constexpr QColor kBrandMid = KTone::kNavyBlue;
constexpr QColor kBrandInk = KTone::kNavy950;
constexpr QColor kSketch = KTone::kSketchBlue;
constexpr QColor kSketchNode = KTone::kSketchNode;
constexpr QColor kOnBrand = KRole::kSurface;
constexpr QColor kOnBrandMuted = KTone::kMistSteel;

// The wordmark's proportions (1109 × 369).
constexpr double kWordmarkRatio = 1109.0 / 369.0;

// Starts from the widget's own palette, so its other roles survive. Setting a role without naming
// a colour group covers all groups, so a disabled label keeps this same colour.
void setTextColours(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

// The pixmap is rendered for the label's pixel ratio at this moment, while the fixed size stays in
// logical pixels.
QLabel *iconLabel(const QString &name, int size, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(KIcons::pixmap(name, size, colour, label->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

/// The product's wordmark on a white rounded plate.
class KWordmark final : public QWidget {
public:
    explicit KWordmark(QWidget *parent) : QWidget(parent) { setHeight(64); }
    // The width follows from the height and is cut to whole pixels: 64 gives 192 and 40 gives 120.
    void setHeight(int height)
    {
        setFixedSize(int(height * kWordmarkRatio), height);
        update();
    }

protected:
    // Corner radius and letter size are shares of the height, so both sizes look alike: at 64 the
    // letters are 32 pixels high, at 40 they are 20.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kFillBox(p, rect(), KTheme::kSurface, height() * 0.18);
        QFont font = KTheme::font(KTheme::Type::Display);
        font.setWeight(QFont::Black);
        font.setPixelSize(int(height() * 0.5));
        font.setLetterSpacing(QFont::PercentageSpacing, 108);
        p.setFont(font);
        p.setPen(kBrandInk);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("BRISEL"));
    }
};

} // namespace

// --- KLoginReasonBox -------------------------------------------------------------------------

KLoginReasonBox::KLoginReasonBox(QWidget *parent)
    : QFrame(parent), m_icon(new QLabel(this)), m_text(kPlainLabel(QString(), this))
{
    m_text->setObjectName(QStringLiteral("login-error"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM - 2, KTheme::kSpaceM,
                               KTheme::kSpaceM - 2);
    layout->setSpacing(KTheme::kSpaceS + 2);
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
    // The box starts hidden and setReason does not show it, so the caller controls its visibility.
    hide();
}

// One tone drives the text, the icon and, at lower opacity, the fill and border. Calling it again
// replaces all of them, so the box can turn from a notice into an error.
void KLoginReasonBox::setReason(const QString &text, bool info)
{
    const QColor tone = info ? KTheme::kWarning : KTheme::kError;
    m_text->setText(text);
    m_text->setProperty("tone", info ? QStringLiteral("info") : QStringLiteral("error"));
    setTextColours(m_text, tone);
    m_icon->setPixmap(
        KIcons::pixmap(info ? QStringLiteral("info") : QStringLiteral("error_outline"), 18, tone,
                       devicePixelRatioF()));
    QColor fill = tone;
    fill.setAlphaF(0.08);
    QColor border = tone;
    border.setAlphaF(0.3);
    // HexArgb writes the alpha first, the form Qt style sheets read as #AARRGGBB; the fill's 0.08
    // becomes a leading 14. The class selector keeps the background and border off the child
    // labels.
    setStyleSheet(QStringLiteral("KLoginReasonBox{background:%1;border:1px solid %2;"
                                 "border-radius:%3px;}")
                      .arg(fill.name(QColor::HexArgb), border.name(QColor::HexArgb))
                      .arg(KTheme::kRadiusSmall));
}

// Reads the label itself, so it returns the last reason even while the box is hidden.
QString KLoginReasonBox::text() const
{
    return m_text->text();
}

// --- KWorkspaceRow ---------------------------------------------------------------------------

KWorkspaceRow::KWorkspaceRow(QWidget *parent)
    : QAbstractButton(parent), m_caption(kPlainLabel(QString(), this)),
      m_name(kPlainLabel(QString(), this)), m_change(nullptr)
{
    setObjectName(QStringLiteral("ws_row"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_caption->setFont(KTheme::font(KTheme::Type::Caption));
    setTextColours(m_caption, KTheme::kMuted);
    m_name->setFont(KTheme::font(KTheme::Type::BodyStrong));
    m_name->setObjectName(QStringLiteral("ws_row_name"));
    // Leaves room for two lines of the name. The metrics depend on the font, so the font has to be
    // set first; a line spacing of 20 gives a limit of 42.
    m_name->setMaximumHeight(m_name->fontMetrics().lineSpacing() * 2 + 2);
    // Presses on the labels go through to the row, which then acts as one large button.
    for (QWidget *label : {static_cast<QWidget *>(m_caption), static_cast<QWidget *>(m_name)})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *change = new QToolButton(this);
    change->setAutoRaise(true);
    m_change = change;
    m_change->setObjectName(QStringLiteral("ws_change"));
    m_change->setCursor(Qt::PointingHandCursor);
    setTextColours(m_change, KTheme::kPrimary);
    // The inner button forwards its click to the row, so listeners need only the row's own clicked
    // signal, whichever part was pressed.
    connect(m_change, &QAbstractButton::clicked, this, &QAbstractButton::click);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(m_caption);
    texts->addWidget(m_name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS + 2, KTheme::kSpaceS,
                               KTheme::kSpaceS + 2);
    layout->setSpacing(KTheme::kSpaceM);
    auto *icon = iconLabel(QStringLiteral("apartment"), 22, KTheme::kMuted, this);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(icon);
    layout->addLayout(texts, 1);
    layout->addWidget(m_change);
}

void KWorkspaceRow::setTexts(const QString &caption, const QString &name, const QString &change)
{
    m_caption->setText(caption);
    m_name->setText(name);
    m_change->setText(change);
    // The row has no button text of its own, so assistive tools get the caption and the name
    // joined, as in "caption: name".
    setAccessibleName(caption + QStringLiteral(": ") + name);
}

QString KWorkspaceRow::name() const
{
    return m_name->text();
}

QSize KWorkspaceRow::sizeHint() const
{
    // The hints come from the layout installed in the constructor, so the row must always have
    // one.
    return layout()->sizeHint();
}

QSize KWorkspaceRow::minimumSizeHint() const
{
    return layout()->minimumSize();
}

void KWorkspaceRow::changeEvent(QEvent *event)
{
    // Qt keeps a child that was disabled explicitly disabled when its parent is enabled again. The
    // state is therefore copied in both directions; copying only the disabling would leave the
    // inner button dead.
    if (event->type() == QEvent::EnabledChange)
        m_change->setEnabled(isEnabled());
    QAbstractButton::changeEvent(event);
}

void KWorkspaceRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(hasFocus() ? KTheme::kPrimary : KTheme::kLine, KTheme::kLineWidth));
    p.setBrush(isDown() ? KTheme::kChip : KTheme::kSurface);
    // The opacity dims only the outline and fill drawn here; the child labels and the inner button
    // paint themselves.
    p.setOpacity(isEnabled() ? 1.0 : 0.6);
    // The half-pixel inset centres the stroke on the edge pixels, so a line one unit wide is not
    // cut off: a 300 by 60 row is outlined from 0.5 to 299.5 and from 0.5 to 59.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), KTheme::kRadiusControl,
                      KTheme::kRadiusControl);
}

// --- KLoginBrandPanel ------------------------------------------------------------------------

void kPaintLoginSketch(QPainter &p, const QRectF &area, bool compact)
{
    // The gradient uses the caller's coordinates and is filled before the translation below.
    // Everything after that is measured from the area's own top left corner.
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0, kBrandDeep);
    gradient.setColorAt(1, kBrandMid);
    p.fillRect(area, gradient);
    // The caller gets its painter back with its transform, pens and hints intact, so both the
    // compact exit and the normal end have to restore.
    p.save();
    p.translate(area.topLeft());
    const double w = area.width();
    const double h = area.height();

    QColor grid = KRole::kOnAccent;
    grid.setAlphaF(0.06);
    p.setPen(QPen(grid, 1));
    // Lines fall on multiples of 32 from the left edge; a width of 100 gets them at 0, 32, 64 and
    // 96.
    for (double x = 0; x <= w; x += 32)
        p.drawLine(QPointF(x, 0), QPointF(x, h));
    for (double y = 0; y <= h; y += 32)
        p.drawLine(QPointF(0, y), QPointF(w, y));
    if (compact) {
        p.restore();
        return;
    }

    p.setRenderHint(QPainter::Antialiasing);
    // Sizes are designed for a shorter side of 900. An area of 600 by 900 gives a scale of about
    // 0.67, so the card is 200 wide and starts at x 348, y 360.
    const double s = std::min(w, h) / 900.0;
    const QPointF a(0.58 * w, 0.40 * h);
    QColor line = kSketch;
    line.setAlphaF(0.20);
    p.setPen(QPen(line, 1.4));
    p.setBrush(Qt::NoBrush);
    const QRectF card(a, QSizeF(300 * s, 190 * s));
    p.drawRoundedRect(card, 12 * s, 12 * s);
    p.drawLine(QPointF(card.left(), card.top() + 34 * s),
               QPointF(card.right(), card.top() + 34 * s));
    // Each value is a share of the tallest possible bar, 120 units. At scale 1 the last bar spans
    // 248 to 270 inside the 300-wide card, and the highest one, 108, stays below the header line.
    constexpr std::array kBars{0.35, 0.6, 0.45, 0.8, 0.55, 0.9};
    for (int i = 0; i < int(kBars.size()); ++i) {
        const double height = 120 * s * kBars[i];
        const double bottom = card.bottom() - 16 * s;
        p.drawRect(QRectF(a.x() + (44 * i + 28) * s, bottom - height, 22 * s, height));
    }
    // Half of the card's 300 by 190, so this is its middle, where the connecting lines meet.
    const QPointF centre = a + QPointF(150 * s, 95 * s);
    QColor dot = kSketchNode;
    dot.setAlphaF(0.33);
    for (const QPointF offset : {QPointF(-120, -70), QPointF(-150, 160), QPointF(150, 300)}) {
        const QPointF node = a + offset * s;
        // The pen is set again for each node because the previous pass ends with no pen, which
        // would make the line invisible. The dot comes last and covers the end of the line.
        p.setPen(QPen(line, 1));
        p.drawLine(node, centre);
        p.setPen(QPen(line, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(node, 18 * s, 18 * s);
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(node, 5 * s, 5 * s);
    }
    p.restore();
}

// The chip's text takes the chip as its parent, so m_chip has to be initialised before m_chipText.
// The tagline, points and footer stay empty until updateTexts runs.
KLoginBrandPanel::KLoginBrandPanel(QWidget *parent)
    : QWidget(parent), m_wordmark(new KWordmark(this)),
      m_maker(kPlainLabel(QStringLiteral("VELMAR"), this)), m_chip(new QFrame(this)),
      m_chipText(kPlainLabel(QString(), m_chip)), m_tagline(kPlainLabel(QString(), this)),
      m_sub(kPlainLabel(QString(), this)), m_points(new QWidget(this)),
      m_footer(kPlainLabel(QString(), this))
{
    setObjectName(QStringLiteral("login-brand"));
    // The wordmark is painted, not a label, so it needs a name for assistive tools.
    m_wordmark->setAccessibleName(S::t(QStringLiteral("app_name")));
    QFont makerFont = KTheme::font(KTheme::Type::Caption);
    makerFont.setWeight(QFont::DemiBold);
    makerFont.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    m_maker->setFont(makerFont);
    m_maker->setWordWrap(false);
    setTextColours(m_maker, kOnBrandMuted);

    m_chip->setObjectName(QStringLiteral("login-tenant"));
    m_chip->setStyleSheet(QStringLiteral("#login-tenant{background:" KCSS_WHITE_RGBA_12 ";"
                                         "border-radius:%1px;}")
                              .arg(KTheme::kRadiusSmall));
    m_chipText->setWordWrap(false);
    setTextColours(m_chipText, kOnBrand);
    auto *chipLayout = new QHBoxLayout(m_chip);
    chipLayout->setContentsMargins(KTheme::kSpaceS + 2, KTheme::kSpaceXs + 1, KTheme::kSpaceM,
                                   KTheme::kSpaceXs + 1);
    chipLayout->setSpacing(KTheme::kSpaceS);
    chipLayout->addWidget(iconLabel(QStringLiteral("apartment"), 16, kOnBrand, m_chip));
    chipLayout->addWidget(m_chipText);

    setTextColours(m_tagline, kOnBrand);
    setTextColours(m_sub, kOnBrandMuted);
    m_sub->setMaximumWidth(460);
    setTextColours(m_footer, kOnBrandMuted);
    m_footer->setFont(KTheme::font(KTheme::Type::Caption));

    auto *points = new QVBoxLayout(m_points);
    points->setContentsMargins(0, 0, 0, 0);
    points->setSpacing(KTheme::kSpaceM);
    for (const char *icon : {"person", "smartphone", "admin_panel_settings"}) {
        auto *row = new QHBoxLayout;
        row->setSpacing(KTheme::kSpaceM);
        row->addWidget(iconLabel(QString::fromLatin1(icon), 20, kOnBrand, m_points));
        auto *text = kPlainLabel(QString(), m_points);
        setTextColours(text, kOnBrand);
        m_pointTexts << text;
        row->addWidget(text, 1);
        points->addLayout(row);
    }
    // Gives the panel its first layout; until here the top-level children belong to none.
    setCompact(false);
}

// Can be called repeatedly: it discards only the arrangement and puts the same child widgets into
// a new one.
void KLoginBrandPanel::setCompact(bool compact)
{
    m_compact = compact;
    // A widget accepts a new layout only once the old one is gone. Deleting it also removes its
    // nested layouts, but the widgets remain children of the panel. On the first call there is
    // none, and the delete does nothing.
    delete layout();
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->setSpacing(KTheme::kSpaceM);
    top->addWidget(m_wordmark);
    top->addWidget(m_maker, 0, Qt::AlignVCenter);
    // The cast holds because the constructor creates this member as a KWordmark; setHeight is not
    // a QWidget method.
    static_cast<KWordmark *>(m_wordmark)->setHeight(compact ? 40 : 64);
    QFont tagline = KTheme::font(compact ? KTheme::Type::Title : KTheme::Type::Display);
    tagline.setWeight(QFont::Bold);
    m_tagline->setFont(tagline);
    if (compact) {
        layout->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceL, KTheme::kSpaceXl,
                                   KTheme::kSpaceL);
        layout->setSpacing(KTheme::kSpaceM);
        top->addWidget(m_chip, 0, Qt::AlignVCenter);
        top->addStretch(1);
        layout->addLayout(top);
        layout->addWidget(m_tagline);
    } else {
        layout->setContentsMargins(48, 48, 48, 36);
        layout->setSpacing(KTheme::kSpaceL);
        top->addStretch(1);
        layout->addLayout(top);
        layout->addWidget(m_chip, 0, Qt::AlignLeft);
        layout->addSpacing(KTheme::kSpaceXl);
        layout->addWidget(m_tagline);
        layout->addWidget(m_sub);
        layout->addStretch(1);
        layout->addWidget(m_points);
        layout->addSpacing(KTheme::kSpaceXl);
        layout->addWidget(m_footer);
    }
    // The compact layout leaves these three out, so they must be hidden, or they would stay at
    // their old positions over the rest.
    m_sub->setVisible(!compact);
    m_points->setVisible(!compact);
    m_footer->setVisible(!compact);
    // The background also depends on the mode, so it is repainted even if the size stays the same.
    update();
}

void KLoginBrandPanel::updateTexts(const QString &workspaceName, const QString &version)
{
    m_wordmark->setAccessibleName(S::t(QStringLiteral("app_name")));
    m_chipText->setText(workspaceName);
    // Without a workspace name the whole chip goes, not just its text, so no empty plate with an
    // icon remains.
    m_chip->setVisible(!workspaceName.isEmpty());
    m_tagline->setText(S::t(QStringLiteral("login_brand_tagline")));
    m_sub->setText(S::t(QStringLiteral("login_brand_sub")));
    // Keys match the point labels by position, in the order of the constructor's icons. A further
    // icon needs a further key, since the index is not checked.
    const std::array keys{"login_point1", "login_point2", "login_point3"};
    for (int i = 0; i < m_pointTexts.size(); ++i)
        m_pointTexts[i]->setText(S::t(QString::fromLatin1(keys[size_t(i)])));
    // An empty version is left out together with its space.
    m_footer->setText(version.isEmpty() ? QStringLiteral("BRISEL · powered by VELMAR")
                                        : QStringLiteral("BRISEL ") + version +
                                              QStringLiteral(" · powered by VELMAR"));
}

void KLoginBrandPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    kPaintLoginSketch(p, QRectF(rect()), m_compact);
}
