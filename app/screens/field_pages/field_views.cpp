/*
 * Draws the small widgets that field pages share: a tappable stat tile, a thumbnail and a short
 * message. The stat tile is painted by hand, so its height and its drawing both go through the
 * same label wrapping and the same fonts; a change to one side must be made to the other. The
 * thumbnail holds either an image loader or a painted tile, chosen once at construction by whether
 * there is an address.
 */
#include "screens/field_pages/field_pages.h"

#include "ui/image/image.h"
#include "ui/kit/format.h"
#include "ui/kit/tint_chip.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace area::field_pages {

/// The rounded tile of a thumbnail in `ground`: light grey with `icon` centred at 0.45 of the
/// side for a thumbnail without a picture, a plain ground (no icon) while its picture loads.
class ThumbTile final : public QWidget {
public:
    ThumbTile(int size, QColor ground, std::optional<QString> icon = std::nullopt,
              QWidget *parent = nullptr)
        : QWidget(parent), m_ground(ground), m_icon(std::move(icon))
    {
        // The name marks the tile with an icon, so a lookup by it does not match the plain ground
        // shown during loading.
        if (m_icon)
            setObjectName(QStringLiteral("v18-thumb-tile"));
        setFixedSize(size, size);
        // Clicks pass through to the widget beneath, so the tile never swallows a tap meant for
        // its card.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), V18Thumb::kRadius, V18Thumb::kRadius);
        p.fillPath(tile, m_ground);
        if (!m_icon)
            return;
        // At a share of 0.45 a tile 64 wide gets an icon of 29 (28.8 rounded), placed 17 from the
        // left and the top.
        const int side = int(std::lround(width() * V18Thumb::kIconShare));
        const QRect box((width() - side) / 2, (height() - side) / 2, side, side);
        KIcons::named(*m_icon, KTone::kSteelGrey).paint(&p, box);
    }

private:
    QColor m_ground;
    std::optional<QString> m_icon;
};

} // namespace area::field_pages

namespace fpv = area::field_pages;

// Turns the JSON value into text and leaves the choice of the dash to the text overload.
QString kDashIfEmpty(const kjson::Value *value)
{
    return kDashIfEmpty(kjson::str(value));
}

// ---- stat

V18Stat::V18Stat(const QString &value, const QString &label, const QColor &color,
                 std::function<void()> onTap, bool selected, QWidget *parent)
    : KTappable(parent), m_value(value), m_label(label), m_color(color), m_onTap(std::move(onTap)),
      m_selected(selected)
{
    setObjectName(QStringLiteral("v18-stat"));
    // The texts are painted, not held in labels, so assistive tools can read them from this name
    // alone.
    setAccessibleName(value + QLatin1Char(' ') + label);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHorizontalStretch(1);
    // The height depends on how the label wraps, so the layout must ask heightForWidth; the
    // stretch of 1 lets tiles in one row share its width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Tests the member, because the parameter was already moved from in the initialiser list.
    setTappable(bool(m_onTap));
    if (m_onTap)
        connect(this, &QAbstractButton::clicked, this, [this] { m_onTap(); });
}

QFont V18Stat::valueFont() const
{
    QFont shown = font();
    shown.setPixelSize(int(kValuePx));
    shown.setWeight(QFont::ExtraBold);
    return shown;
}

QFont V18Stat::labelFont() const
{
    QFont shown = font();
    shown.setPixelSize(int(kLabelPx));
    shown.setWeight(QFont::Normal);
    return shown;
}

// Wraps the label to the inner width and returns at most kLabelLines lines. Called for measuring
// as well as painting, so both agree on the number of lines at a given width.
QStringList V18Stat::labelLines(int width) const
{
    // A tile narrower than its padding would give a zero or negative room; 1 keeps the wrapping
    // valid.
    const int room = std::max(1, width - 2 * kPadX);
    const QFontMetrics metrics(labelFont());
    QStringList lines;
    QTextLayout layout(m_label, labelFont());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The line has no extent until its width is set, so this must come before textStart and
        // textLength are used.
        line.setLineWidth(room);
        if (lines.size() == kLabelLines - 1) {
            // The last line shown takes the rest, cut with "…".
            const QString rest = m_label.mid(line.textStart()).simplified();
            lines << metrics.elidedText(rest, Qt::ElideRight, room);
            break;
        }
        lines << m_label.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

int V18Stat::heightForWidth(int width) const
{
    // Room for one label line is kept even if wrapping yields none.
    const int lines = std::max<qsizetype>(1, labelLines(width).size());
    return 2 * kPadY + QFontMetrics(valueFont()).height() + kGap +
           int(lines) * QFontMetrics(labelFont()).lineSpacing();
}

QSize V18Stat::sizeHint() const
{
    // The label counts for at most 120, so a long one wraps instead of widening the tile: a value
    // 40 wide with a label 300 wide asks for 120 plus the padding.
    const int text = std::max(QFontMetrics(valueFont()).horizontalAdvance(m_value),
                              std::min(QFontMetrics(labelFont()).horizontalAdvance(m_label), 120));
    const int w = text + 2 * kPadX;
    return QSize(w, heightForWidth(w));
}

QSize V18Stat::minimumSizeHint() const
{
    // The label is left out, since it can wrap or be cut; the value still fits whole at this
    // width.
    const int w = 2 * kPadX + QFontMetrics(valueFont()).horizontalAdvance(m_value);
    return QSize(w, heightForWidth(w));
}

QPainterPath V18Stat::tapShape() const
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    return shape;
}

void V18Stat::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, the 1-pixel outline falls on whole pixels and stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = m_color;
    fill.setAlphaF(KTintChip::kFill);
    p.setPen(QPen(m_selected ? m_color : KTone::kLineGrey, 1));
    p.setBrush(m_selected ? fill : QColor(Qt::white));
    p.drawRoundedRect(box, kRadius, kRadius);
    // Drawn after the ground and before the texts, so the feedback tints the tile without covering
    // them.
    if (isTappable())
        paintFeedback(p);
    const QFontMetrics valueMetrics(valueFont());
    p.setFont(valueFont());
    p.setPen(m_color);
    const QRect valueBox(kPadX, kPadY, width() - 2 * kPadX, valueMetrics.height());
    p.drawText(valueBox, Qt::AlignCenter,
               valueMetrics.elidedText(m_value, Qt::ElideRight, valueBox.width()));
    p.setFont(labelFont());
    p.setPen(KTone::kSteelGrey);
    const int lineHeight = QFontMetrics(labelFont()).lineSpacing();
    // QRect::bottom() is the last row inside the box, hence the 1: a box from 10 with height 20
    // ends at 29 and the gap starts at 30.
    int y = valueBox.bottom() + 1 + kGap;
    for (const QString &line : labelLines(width())) {
        p.drawText(QRect(kPadX, y, width() - 2 * kPadX, lineHeight), Qt::AlignCenter, line);
        y += lineHeight;
    }
}

// ---- thumb

V18Thumb::V18Thumb(const QString &url, int size, const QString &icon, KMediaHeaders headers,
                   QWidget *parent)
    : QWidget(parent), m_url(url)
{
    setObjectName(QStringLiteral("v18-thumb"));
    setFixedSize(size, size);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without an address no loader is made and m_image is not assigned here.
    if (url.isEmpty()) {
        layout->addWidget(new fpv::ThumbTile(size, KTone::kPageGrey, icon, this));
        return;
    }
    KImage::Options options;
    options.url = url;
    options.width = size;
    options.height = size;
    options.fit = KImage::Fit::Cover;
    options.radius = kRadius;
    // Loading shows a bare ground, while a failed load shows the same icon tile as an empty
    // address.
    options.placeholder = new fpv::ThumbTile(size, KTone::kSlate100);
    options.fallback = new fpv::ThumbTile(size, KTone::kPageGrey, icon);
    options.resize = true;
    options.headers = std::move(headers);
    m_image = new KImage(std::move(options), this);
    m_image->setObjectName(QStringLiteral("v18-thumb-image"));
    layout->addWidget(m_image);
}

// ---- messages

void v18snack(QWidget *context, const QString &text, bool ok)
{
    // A null context shows nothing, so the message is dropped silently.
    if (!context)
        return;
    if (ok)
        KSnackBar::show(context, text, KSnackTone::Neutral);
    else
        KSnackBar::show(context, text, KTone::kRed700);
}
