/*
 * Draws and wires the small controls that the outsourced screens share: a labelled button, a
 * square icon button, an accent box and a confirm question. Both buttons paint themselves from the
 * colour they were given, with amber darkened by osInk where it is drawn on white, and run their
 * callback on a click. OsBtn measures and paints with the same font, padding and icon constants,
 * so a change to one of them must suit both sizeHint and paintEvent. The confirm question only
 * fills in a request and hands it to the shared kConfirmAsk.
 */
#include "screens/outsourced/os_views.h"

#include "screens/outsourced/outsourced_palette.h"
#include "screens/outsourced/outsourced_type.h"
#include "ui/kit/confirm.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/sections.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace os_views {

constexpr int kBtnHeight = 38;
constexpr int kIcon = 16;
constexpr int kPad = 12;

QFont labelFont(const QWidget *widget)
{
    QFont f = widget->font();
    f.setPixelSize(outsourced_type::kLabelFontPx);
    f.setWeight(QFont::DemiBold);
    return f;
}

} // namespace os_views

// Only an exact match with kAmber is swapped; a lighter or translucent variant of it passes
// through unchanged.
QColor osInk(const QColor &color)
{
    return color == ospal::kAmber ? ospal::kAmberInk : color;
}

// ---- OsBtn

OsBtn::OsBtn(const QString &label, const QString &icon, Action action, bool outlined, QColor color,
             bool inert, bool dark, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_action(std::move(action)), m_outlined(outlined),
      m_color(color.isValid() ? color : (outlined ? ospal::kGrey : ospal::kBlue)), m_inert(inert),
      m_dark(dark)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // An inert button skips its own action even if it was given one, so a click handler connected
    // by the owner is the only thing that acts.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action && isEnabled() && !m_inert)
            m_action();
    });
}

// The repaint is needed because having an action decides, through isPressable, whether the button
// is drawn faded.
void OsBtn::setAction(Action action)
{
    m_action = std::move(action);
    update();
}

QColor OsBtn::ink() const
{
    if (m_dark)
        return ospal::kDarkInk;
    if (!m_outlined)
        return ospal::kOnSolid;
    return osInk(m_color);
}

QSize OsBtn::sizeHint() const
{
    ensurePolished();
    const QFontMetrics fm(os_views::labelFont(this));
    // A 60-pixel label with an icon gives 24 + 60 + 2 + 16 + 6 = 108; an icon alone gives 24 + 2 +
    // 16 = 42, without the 6-pixel gap.
    int width = 2 * os_views::kPad + fm.horizontalAdvance(text()) + 2;
    if (!m_icon.isEmpty())
        width += os_views::kIcon + (text().isEmpty() ? 0 : 6);
    return QSize(std::max(width, os_views::kBtnHeight), os_views::kBtnHeight);
}

// Lets a layout squeeze the button down to a square; paintEvent then shortens the label to what
// fits.
QSize OsBtn::minimumSizeHint() const
{
    return QSize(os_views::kBtnHeight, os_views::kBtnHeight);
}

void OsBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isPressable())
        p.setOpacity(0.55);
    // The half-pixel inset centres the 1-pixel pen on whole pixels, which keeps the border sharp
    // and inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = m_outlined ? ospal::kFace : m_color;
    if (isDown() && isPressable())
        fill = m_outlined ? m_color.lighter(185) : m_color.darker(112);
    p.setPen(QPen(m_color, 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, 8, 8);
    const QColor colour = ink();
    const QFont f = os_views::labelFont(this);
    const QFontMetrics fm(f);
    const int iconRoom = m_icon.isEmpty() ? 0 : os_views::kIcon + (text().isEmpty() ? 0 : 6);
    // At 100 wide with an icon, the label gets 100 − 24 − 22 = 54 pixels. A 40-pixel label then
    // makes 62 of content, which starts at (100 − 62) / 2 = 19.
    const int room = std::max(0, width() - 2 * os_views::kPad - iconRoom);
    const QString line = fm.elidedText(text(), Qt::ElideRight, room);
    const int content = iconRoom + fm.horizontalAdvance(line);
    int x = std::max(os_views::kPad, (width() - content) / 2);
    if (!m_icon.isEmpty()) {
        p.drawPixmap(QRect(x, (height() - os_views::kIcon) / 2, os_views::kIcon, os_views::kIcon),
                     KIcons::pixmap(m_icon, os_views::kIcon, colour, devicePixelRatioF()));
        x += iconRoom;
    }
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, line);
}

// ---- OsIconAct

OsIconAct::OsIconAct(const QString &icon, const QString &text, QColor color,
                     std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_color(color)
{
    // Tooltips may be read as rich text, so markup characters are escaped to show literally; the
    // accessible name is plain text and needs no escaping.
    setToolTip(text.toHtmlEscaped());
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(36, 36);
    connect(this, &QAbstractButton::clicked, this, [action] {
        if (action)
            action();
    });
}

void OsIconAct::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = osInk(m_color);
    QColor border = m_color;
    border.setAlphaF(0.7);
    p.setPen(QPen(border, 1));
    p.setBrush(isDown() ? ink.lighter(190) : ospal::kFace);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.drawPixmap(QRect(9, 9, 18, 18), KIcons::pixmap(m_icon, 18, ink, devicePixelRatioF()));
}

// ---- osAccentBox

QFrame *osAccentBox(const QColor &color, const QString &objectName)
{
    auto *box = new QFrame;
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_StyledBackground, true);
    // The name goes into the selector, which keeps the border off frames and labels nested inside
    // the box.
    box->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; "
                       "border-left: 4px solid %4; border-radius: 12px; }")
            .arg(objectName, ospal::kFace.name(), ospal::kLine.name(), color.name()));
    return box;
}

// ---- osConfirm

QCoro::Task<bool> osConfirm(QWidget *context, QString title, QString message, QString confirm,
                            QString cancel, QColor tone, QString icon)
{
    // This function is no coroutine itself: it builds the request and returns the task of
    // kConfirmAsk directly. An invalid tone falls back to blue.
    KConfirmAsk ask;
    ask.title = std::move(title);
    ask.message = std::move(message);
    ask.confirmLabel = std::move(confirm);
    ask.cancelLabel = std::move(cancel);
    ask.confirmColor = tone.isValid() ? tone : ospal::kBlue;
    ask.titleIcon = std::move(icon);
    KConfirmLook &look = ask.look;
    look.dialogName = QStringLiteral("os-confirm-dialog");
    look.scrimName.clear();
    look.contentName = QStringLiteral("os-confirm-content");
    look.titleName = QStringLiteral("os-confirm-title");
    look.iconName = QStringLiteral("os-confirm-icon");
    look.messageName = QStringLiteral("os-confirm-message");
    look.scrollName.clear();
    look.cancelName = QStringLiteral("os-confirm-cancel");
    look.okName = QStringLiteral("os-confirm-ok");
    look.spacing = KTheme::kSpaceM;
    look.ink = ospal::kInk;
    look.titleWeight = QFont::ExtraBold;
    look.keepEmptyTitle = true;
    look.messageSize = 14.5;
    look.messageSelectable = false;
    look.messageMaxHeight = 320;
    look.okPadding = 16;
    return kConfirmAsk(context, std::move(ask));
}
