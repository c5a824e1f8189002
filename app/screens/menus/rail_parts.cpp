/*
 * Paints the rail's two tappable widgets. A button fits its label when built and again on each
 * resize, and its paint pass then works down from the box: selection, tap feedback, icon, badge,
 * and at most two lines of label. The avatar works out its letter once and paints it on a disc,
 * while the photo and presence dot are child widgets laid over it. The selected state is passed in
 * at construction, and the painting code here only reads it.
 */
#include "screens/menus/rail_parts.h"
#include "screens/menus/menus_palette.h"

#include "l10n/s.h"
#include "screens/menus/menu_widgets.h"
#include "screens/menus/menus.h"
#include "screens/menus/menus_type.h"
#include "ui/image/image.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// Measuring and painting must both use this font, because the bold selected weight is wider and
// would otherwise break the fitted label.
QFont railFont(bool selected)
{
    QFont font;
    font.setPixelSize(menus_type::kRailFontPx);
    font.setWeight(selected ? QFont::Bold : QFont::Medium);
    return font;
}

/// The green presence dot with its white outline.
class KPresenceDot final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(menupal::kPresence);
        // A 2 px pen is centred on its path, so the 1 px inset keeps the whole outline inside the
        // widget.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

} // namespace

KRailButton::KRailButton(const QString &icon, const QString &shortLabel, const QString &fullLabel,
                         bool selected, qint64 badge, bool compact, QWidget *parent)
    : KTappable(parent), m_icon(icon), m_label(shortLabel), m_selected(selected), m_badge(badge),
      m_compact(compact)
{
    const QString full = fullLabel.isEmpty() ? shortLabel : fullLabel;
    setToolTip(full.toHtmlEscaped());
    setAccessibleName(full);
    setCheckable(true);
    setChecked(selected);
    // First fit, so that shownLabel() has a value before any resize arrives; resizeEvent replaces
    // it using the real width.
    m_shown = KRailNav::fitLabel(m_label, railFont(selected), 56);
}

QString KRailButton::badgeText() const
{
    return kMenuCountText(m_badge);
}

// Room is kept for two text lines even when the label needs one, so buttons of the same mode and
// font keep equal heights. A regular button asks for 13 + 22 + 3 + 2 = 40 px plus two lines, a
// compact one for 31 px plus two lines.
QSize KRailButton::sizeHint() const
{
    const int icon = m_compact ? 20 : 22;
    const int pad = m_compact ? 7 : 13;
    const int gap = m_compact ? 2 : 3;
    const int lines = QFontMetrics(railFont(m_selected)).lineSpacing() * 2;
    return {KRailNav::kRailWidth, pad + icon + gap + lines + 2};
}

void KRailButton::resizeEvent(QResizeEvent *event)
{
    KTappable::resizeEvent(event);
    // The width must match textRect in paintEvent: a 64 px button has a 58 px box and leaves 56 px
    // for text.
    m_shown = KRailNav::fitLabel(m_label, railFont(m_selected), int(box().width()) - 2);
}

QRectF KRailButton::box() const
{
    return QRectF(rect()).adjusted(3, 1, -3, -1);
}

QPainterPath KRailButton::tapShape() const
{
    QPainterPath path;
    path.addRoundedRect(box(), 10, 10);
    return path;
}

void KRailButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF b = box();
    if (m_selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(menupal::kChosenFill);
        p.drawRoundedRect(b, 10, 10);
        p.setBrush(menupal::kAccent);
        // The bar stops 10 px short of the box at both ends, which keeps it clear of the rounded
        // corners.
        p.drawRoundedRect(QRectF(b.left(), b.top() + 10, 3, b.height() - 20), 1.5, 1.5);
    }
    paintFeedback(p);
    const QColor color = m_selected ? menupal::kActive : menupal::kBody;
    const int iconSize = m_compact ? 20 : 22;
    const qreal top = b.top() + (m_compact ? 4 : 7);
    const QRectF iconRect(b.center().x() - iconSize / 2.0, top, iconSize, iconSize);
    if (KLucide::has(m_icon))
        p.drawPixmap(iconRect.topLeft(),
                     KLucide::pixmap(m_icon, iconSize, color, devicePixelRatioF()));
    else
        KIcons::named(QStringLiteral("folder_open"), color).paint(&p, iconRect.toRect());
    const QString badge = badgeText();
    if (!badge.isEmpty()) {
        QFont f;
        f.setPixelSize(menus_type::kKRailButtonPx);
        f.setBold(true);
        // Short counts keep a 16 px pill, as wide as it is high; longer ones grow with 8 px of
        // padding in total.
        const qreal w = std::max<qreal>(16, QFontMetricsF(f).horizontalAdvance(badge) + 8);
        const QRectF pill(iconRect.left() + iconSize - 7, iconRect.top() - 6, w, 16);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(menupal::kRailBadge);
        p.drawRoundedRect(pill, KTheme::kRadiusSmall, KTheme::kRadiusSmall);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(pill, Qt::AlignCenter, badge);
    }
    const QFont font = railFont(m_selected);
    p.setFont(font);
    p.setPen(color);
    const QFontMetricsF metrics(font);
    const qreal textTop = iconRect.bottom() + (m_compact ? 2 : 3);
    const QRectF textRect(b.left() + 1, textTop, b.width() - 2, metrics.lineSpacing() * 2 + 1);
    // At most two lines, the second elided.
    QTextLayout layout(m_shown, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before textLength() is read or the next line is created, since
        // it decides where this line breaks.
        line.setLineWidth(textRect.width());
        if (i == 1)
            lines << metrics.elidedText(m_shown.mid(line.textStart()), Qt::ElideRight,
                                        textRect.width());
        else
            lines << m_shown.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRectF(textRect.left(), textRect.top() + i * metrics.lineSpacing(),
                          textRect.width(), metrics.lineSpacing()),
                   Qt::AlignHCenter | Qt::AlignTop, lines.at(i));
}

KRailAvatar::KRailAvatar(int size, bool selected, const QString &photoUrl, const QString &name,
                         QWidget *parent)
    : KTappable(parent), m_size(size), m_selected(selected)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        m_letter = QStringLiteral("?");
    } else {
        // Cutting at a grapheme boundary keeps a surrogate pair or a letter with combining marks
        // whole, where taking one QChar could split it.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
        const qsizetype end = finder.toNextBoundary();
        m_letter = trimmed.left(end > 0 ? end : 1).toUpper();
    }
    // The 4 px margin on each side is what the selection ring needs: it is drawn 3 px outside the
    // disc and half of its 2 px pen adds one more.
    setFixedSize(size + 8, size + 8);
    setAccessibleName(S::t(QStringLiteral("rail_profile")));
    if (!photoUrl.isEmpty()) {
        KImage::Options options;
        options.url = photoUrl;
        options.width = size;
        options.height = size;
        options.radius = size / 2.0;
        options.background = KRole::kBorder;
        auto *image = new KImage(options, this);
        // Lets taps on the photo reach the avatar underneath.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setGeometry(4, 4, size, size);
    }
    // The presence dot stays above the photo.
    auto *dot = new KPresenceDot(this);
    // Lines the dot up with the disc's bottom right bounds: for size 40 it starts at 33 and ends
    // at 44, which is 4 + 40.
    dot->setGeometry(size + 8 - 4 - 11, size + 8 - 4 - 11, 11, 11);
    dot->raise();
}

QPainterPath KRailAvatar::tapShape() const
{
    QPainterPath path;
    path.addEllipse(QRectF(rect()));
    return path;
}

void KRailAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(4, 4, m_size, m_size);
    if (m_selected) {
        p.setPen(QPen(menupal::kAccent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(disc.adjusted(-3, -3, 3, 3));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(KRole::kAccentTint);
    p.drawEllipse(disc);
    QFont f;
    f.setPixelSize(menus_type::kKRailAvatarPx);
    f.setBold(true);
    p.setFont(f);
    p.setPen(menupal::kActive);
    p.drawText(disc, Qt::AlignCenter, m_letter);
    paintFeedback(p);
}
