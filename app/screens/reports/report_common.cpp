/*
 * Turns server values and names into the colours, size labels and initials that report screens
 * show, and paints the avatar and the chat bubble. The readers take loose input and fall back to
 * something that can be shown instead of failing. The avatar computes its initial once, paints it
 * as the base layer and lets a photo view cover it. The icon widget only wraps an icon from the
 * table, after its name has been completed.
 */
#include "screens/reports/report_common.h"

#include "ui/image/image.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/fa_icons.h"
#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <cmath>

QColor reportColor(const kjson::Value *value, QColor fallback)
{
    return KTheme::fromCss(kjson::str(value), fallback);
}

QString fmtSize(const kjson::Value *value)
{
    if (value && value->is_number())
        return fmtSize(value->to_number<double>());
    // Everything else is read as decimal text; null reads as the word and so as nothing.
    const QString text = value && !value->is_null() ? kjson::str(value) : QStringLiteral("null");
    bool ok = false;
    // " 2048 " reads as 2048, while "12 KB" fails as a whole and counts as 0.
    const double bytes = text.trimmed().toDouble(&ok);
    return fmtSize(ok ? bytes : 0.0);
}

QString reportAuthorKindText(ReportAuthorKind kind)
{
    // There is no default case, so a compiler can warn when a kind is added. `person` shares the
    // final return with any value outside the list.
    switch (kind) {
    case ReportAuthorKind::mine:
        return QStringLiteral("ReportAuthorKind.mine");
    case ReportAuthorKind::pellix:
        return QStringLiteral("ReportAuthorKind.pellix");
    case ReportAuthorKind::agent:
        return QStringLiteral("ReportAuthorKind.agent");
    case ReportAuthorKind::person:
        break;
    }
    return QStringLiteral("ReportAuthorKind.person");
}

// ---- RAvatar

QString rInitial(const QString &name)
{
    const QString text = name.trimmed();
    if (text.isEmpty())
        return QStringLiteral("?");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // A letter with combining accents, or an emoji made of several code units, stays whole, where
    // left(1) could cut it apart. Upper case may be longer than the input: "ß" becomes "SS".
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1).toUpper();
}

RAvatar::RAvatar(QString name, QString photoUrl, int radius, QWidget *parent)
    : QWidget(parent), m_initial(rInitial(name)), m_radius(std::max(1, radius))
{
    setFixedSize(sizeHint());
    setAccessibleName(name.trimmed());
    if (!photoUrl.trimmed().isEmpty()) {
        KImage::Options options;
        options.url = photoUrl;
        options.width = 2.0 * m_radius;
        options.height = 2.0 * m_radius;
        options.radius = m_radius;
        // Until the photo arrives, and when it cannot be had, the initial underneath shows.
        options.placeholder = new QWidget;
        options.fallback = new QWidget;
        m_photo = new KImage(options, this);
        m_photo->setGeometry(rect());
        // Mouse events pass through the photo to the avatar, so it reacts the same with and
        // without one.
        m_photo->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

QSize RAvatar::sizeHint() const
{
    return {2 * m_radius, 2 * m_radius};
}

void RAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(KTheme::kChosenFill);
    p.drawEllipse(QRectF(rect()));
    QFont f = font();
    // A radius of 20 gives a 16 pixel letter. The floor of 1 matters because setPixelSize needs a
    // size above zero.
    f.setPixelSize(std::max(1, int(std::lround(m_radius * 0.8))));
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(KTheme::kChosen);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_initial);
}

// ---- RFa

QString rFaName(const QString &name)
{
    return name.startsWith(QLatin1String("fa")) ? name : QStringLiteral("fa-") + name;
}

RFa::RFa(const QString &name, int size, QColor color, QWidget *parent)
    : QWidget(parent), m_icon(new KFaIcon(rFaName(name), size, color, this))
{
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_icon);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

RChatBubble::RChatBubble(QColor fill, bool right, QWidget *parent)
    : QWidget(parent), m_fill(fill), m_right(right)
{
}

void RChatBubble::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    const qreal big = 14;
    const qreal small = 4;
    // The small radius marks the speaker's side: with `right` the lower right corner gets 4 and
    // the lower left 14, otherwise the reverse.
    const qreal bl = m_right ? big : small;
    const qreal br = m_right ? small : big;
    QPainterPath path;
    // The outline runs clockwise from the top left. Each corner is one quadratic curve whose
    // control point is the rectangle's corner.
    path.moveTo(r.left() + big, r.top());
    path.lineTo(r.right() - big, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + big);
    path.lineTo(r.right(), r.bottom() - br);
    path.quadTo(r.right(), r.bottom(), r.right() - br, r.bottom());
    path.lineTo(r.left() + bl, r.bottom());
    path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - bl);
    path.lineTo(r.left(), r.top() + big);
    path.quadTo(r.left(), r.top(), r.left() + big, r.top());
    p.fillPath(path, m_fill);
}
