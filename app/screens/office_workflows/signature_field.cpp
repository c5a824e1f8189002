/*
 * Captures a handwritten signature and hands it to a callback as a PNG data URL. Mouse, tablet and
 * touch events all feed the same down, move and up steps, which build a shared list of strokes.
 * When a stroke ends, the whole list is rendered again into an off-screen image and reported. The
 * surrounding field adds a caption and a clear button, and passes its callback and editable state
 * on to the pad.
 */
#include "screens/office_workflows/office_workflows.h"

#include "screens/office_workflows/office_workflows_type.h"
#include "ui/kit/kit_label.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabletEvent>
#include <QToolButton>
#include <QTouchEvent>
#include <QVBoxLayout>

#include <cmath>

namespace signature_field {

constexpr int kPadHeight = 180;
constexpr double kRadius = 12;
constexpr double kInkWidth = 2.5;

// Used for both the widget and the PNG, so the two show the same ink. A stroke needs at least two
// points to leave a mark, because the loop draws segments between neighbours.
void drawStrokes(QPainter &painter, const QList<QList<QPointF>> &strokes)
{
    QPen pen(KTone::kBlack, kInkWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    for (const QList<QPointF> &stroke : strokes)
        for (qsizetype i = 1; i < stroke.size(); ++i)
            painter.drawLine(stroke.at(i - 1), stroke.at(i));
}

} // namespace signature_field

namespace sgf = signature_field;

/// The drawing area of a signature field: strokes in logical pixels relative to its inner
/// top-left corner (inside the 1-pixel border). A press claims the pointer, so a surrounding
/// scroll area does not scroll while the user signs.
class NativeSignaturePad final : public QWidget {
public:
    explicit NativeSignaturePad(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("signature-pad"));
        setFixedHeight(sgf::kPadHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Without this attribute Qt would not deliver the touch events that event() handles.
        setAttribute(Qt::WA_AcceptTouchEvents);
        setCursor(Qt::CrossCursor);
    }

    std::function<void(const QString &)> onChanged;
    bool editable = true;
    QList<QList<QPointF>> strokes;

    [[nodiscard]] QSizeF canvasSize() const
    {
        // Takes one border pixel off each side: a 300 by 180 widget gives 298 by 178. The clamp
        // stops at zero, a size that encode() refuses.
        return QSizeF(std::max(0, width() - 2), std::max(0, height() - 2));
    }
    void clearStrokes()
    {
        strokes.clear();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the 1-pixel border on whole pixels, so it stays crisp and
        // inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, sgf::kRadius, sgf::kRadius);
        painter.fillPath(shape, KTone::kWhite);
        // The clip and the offset apply to the ink only; restoring them lets the border be drawn
        // last, unclipped and over any ink at the edge.
        painter.save();
        painter.setClipPath(shape);
        painter.translate(1, 1);
        sgf::drawStrokes(painter, strokes);
        painter.restore();
        painter.setPen(QPen(KTone::kSlate300, 1));
        painter.drawPath(shape);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepted even when the pad is read-only, so the press does not travel on to the parent.
        event->accept();
        if (editable && event->button() == Qt::LeftButton)
            down(event->position());
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        event->accept();
        // Move events carry no single causing button, so the held buttons are tested instead.
        if (editable && (event->buttons() & Qt::LeftButton))
            move(event->position());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (editable && event->button() == Qt::LeftButton)
            up();
    }
    void tabletEvent(QTabletEvent *event) override
    {
        // Accepting keeps Qt from also synthesizing a mouse event, which would add the same stroke
        // twice.
        event->accept();
        if (!editable)
            return;
        if (event->type() == QEvent::TabletPress)
            down(event->position());
        else if (event->type() == QEvent::TabletMove && (event->buttons() & Qt::LeftButton))
            move(event->position());
        else if (event->type() == QEvent::TabletRelease)
            up();
    }
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            auto *touch = static_cast<QTouchEvent *>(event);
            touch->accept();
            if (!editable || touch->points().isEmpty())
                return true;
            // Only the first touch point draws; further fingers are ignored.
            const QPointF at = touch->points().constFirst().position();
            if (event->type() == QEvent::TouchBegin)
                down(at);
            else if (event->type() == QEvent::TouchUpdate)
                move(at);
            else
                up();
            return true;
        }
        default:
            return QWidget::event(event);
        }
    }

private:
    [[nodiscard]] static QPointF inner(QPointF at) { return at - QPointF(1, 1); }
    void down(QPointF at)
    {
        const QPointF p = inner(at);
        // The second point, half a pixel away, makes a plain tap visible as a dot, since a lone
        // point would draw nothing.
        strokes.append(QList<QPointF>{p, p + QPointF(0.5, 0.5)});
        update();
    }
    void move(QPointF at)
    {
        // The list can be empty here if the pad was cleared in the middle of a drag.
        if (strokes.isEmpty())
            return;
        strokes.last().append(inner(at));
        update();
    }
    void up()
    {
        // Encodes every stroke so far, not just the last one, so each report replaces the previous
        // one.
        const QString encoded = NativeSignatureField::encode(strokes, canvasSize());
        // An encoding that failed reports nothing for this stroke.
        if (!encoded.isNull() && onChanged) {
            // The local copy keeps the callable alive if the callback replaces onChanged or
            // destroys the pad while it runs.
            const auto report = onChanged;
            report(encoded);
        }
    }
};

QString NativeSignatureField::encode(const QList<QList<QPointF>> &strokes, QSizeF size)
{
    qsizetype points = 0;
    for (const QList<QPointF> &stroke : strokes)
        points += stroke.size();
    // A single tap holds two points and stops here; a tap plus one move has three and is encoded.
    // Two taps make four points and pass as well. The returned literal is not null, so up() still
    // reports it, unlike a failed write.
    if (points <= 2 || size.width() <= 0 || size.height() <= 0)
        return QStringLiteral("");
    // One image pixel per logical pixel, whatever the screen's density.
    QImage image(int(std::ceil(size.width())), int(std::ceil(size.height())),
                 QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be filled before drawing.
    image.fill(KTone::kWhite);
    {
        // The inner scope ends the painter before the writer reads the image.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        sgf::drawStrokes(painter, strokes);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image) || bytes.isEmpty())
        return QString();
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

NativeSignatureField::NativeSignatureField(const QString &label,
                                           std::function<void(const QString &)> onChanged,
                                           bool enabled, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("signature-field"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_caption = new KKitLabel(label, office_workflows_type::kNativeSignatureFieldCaptionBoldPx,
                              QFont::Bold, KTheme::kText);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setWordWrap(true);
    column->addWidget(m_caption);
    column->addSpacing(8);
    m_pad = new NativeSignaturePad(this);
    column->addWidget(m_pad);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("signature-clear"));
    m_clear->setIcon(KIcons::named(QStringLiteral("backspace"), KRole::kTextMuted));
    m_clear->setAutoRaise(true);
    connect(m_clear, &QToolButton::clicked, this, [this] { clear(); });
    row->addWidget(m_clear);
    column->addLayout(row);
    // The setters come last because they use the caption, pad and button created above.
    setLabel(label);
    setOnChanged(std::move(onChanged));
    setEditable(enabled);
}

QWidget *NativeSignatureField::pad() const
{
    return m_pad;
}

void NativeSignatureField::setLabel(const QString &label)
{
    m_caption->setText(label);
    // Escaped because tool tips can interpret HTML tags; the caption avoids this through its plain
    // text format.
    m_clear->setToolTip(label.toHtmlEscaped());
    m_clear->setAccessibleName(label);
}

void NativeSignatureField::setOnChanged(std::function<void(const QString &)> onChanged)
{
    m_pad->onChanged = std::move(onChanged);
}

void NativeSignatureField::setEditable(bool enabled)
{
    // Existing strokes stay visible; only further input and clearing are blocked.
    m_pad->editable = enabled;
    m_clear->setEnabled(enabled);
}

void NativeSignatureField::clear()
{
    // The disabled button already stops clicks, so this check covers direct calls.
    if (!m_pad->editable)
        return;
    m_pad->clearStrokes();
    if (m_pad->onChanged) {
        const auto report = m_pad->onChanged;
        // Reports a null string even if the pad was already blank. The copy above serves the same
        // purpose as in up().
        report(QString());
    }
}
