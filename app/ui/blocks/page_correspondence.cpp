/*
 * Shows a thread of messages as bubbles stacked from top to bottom, or one line of text when the
 * thread has none. The block turns each message object into a bubble, and the bubble builds its
 * parts (header, subject, body, attachments) once, in its constructor. Widths go down from block
 * to bubble to part, heights come back through `heightForWidth`, and each level sets its
 * children's geometry itself. A part whose size changes sends a layout request up through its
 * bubble to the block, which places everything again. A click on an attachment goes the other way
 * as `actionChosen` and ends in `act`, which does nothing while the block is busy.
 */
#include "ui/blocks/page_correspondence.h"

#include "core/detach.h"
#include "ui/blocks/block_palette.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace correspondence {

constexpr int kIconSize = 18;
constexpr int kIconGap = 6;
constexpr int kButtonPadX = 8;
constexpr int kButtonPadY = 6;
constexpr int kButtonMin = 44;
// Both the measuring and the painting of an attachment button cut its label at this many lines, so
// the two agree on the height.
constexpr int kButtonLines = 3;
constexpr int kRadius = 14;
constexpr int kTailRadius = 4;
constexpr int kEmptyMargin = 20;

/// A message field: its text when it is a text, else empty.
QString field(const kjson::Object &object, std::string_view key)
{
    const kjson::Value *value = kjson::at(object, key);
    return value && value->is_string() ? kjson::qstr(value->as_string()) : QString();
}

QFont weighted(KTheme::Type role, QFont::Weight weight)
{
    QFont font = KTheme::font(role);
    font.setWeight(weight);
    return font;
}

QFont buttonFont()
{
    return weighted(KTheme::Type::Body, QFont::Medium);
}

// The plain format makes tags in a message show as typed instead of being rendered. The label is
// returned without a parent, so the caller has to give it one.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Only written line breaks count here, not wrapping: the result is the width at which no line has
// to wrap. An empty text gives 0.
double widestLine(const QString &text, const QFont &font)
{
    const QFontMetricsF fm(font);
    double widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

} // namespace correspondence

// ---- selectable text

KCorrespondenceText::KCorrespondenceText(const QString &text, const QFont &font, int lineHeight,
                                         QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    // With both scroll bars off, text beyond the widget's edge would have no bar to reach it, so
    // the widget has to get the full height that `heightForWidth` returns.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Focus comes by click only, which keeps message texts out of the Tab order; keyboard
    // selection works once the text has been clicked.
    setFocusPolicy(Qt::ClickFocus);
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; border: none; }"));
    viewport()->setAutoFillBackground(false);
    // The widget's font is what `naturalWidth` measures with and the document's is what the layout
    // uses. They have to be the same, or the natural width would not fit the text.
    setFont(font);
    document()->setDefaultFont(font);
    document()->setDocumentMargin(0);
    setPlainText(text);
    // The line height is a property of existing paragraphs, so it is merged after the text is set
    // and over a selection of the whole document; without the selection only the cursor's
    // paragraph would get it. The value is a percentage: 150 makes lines one and a half times
    // their normal height.
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(lineHeight, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // `QWidget::hasHeightForWidth()` answers from this flag when the widget has no layout. Without
    // it the bubble would take the height of `sizeHint`, which is that of the unwrapped text, and
    // wrapped lines would be cut off.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int KCorrespondenceText::heightForWidth(int width) const
{
    // Measured on a copy: the shown document keeps the layout of the width it has.
    const std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setTextWidth(width);
    return int(std::ceil(copy->documentLayout()->documentSize().height()));
}

void KCorrespondenceText::showEvent(QShowEvent *event)
{
    QTextEdit::showEvent(event);
    // Shown on its screen, the text may measure otherwise than before: the layouts that
    // kept its earlier height ask again.
    updateGeometry();
}

// The two extra pixels leave room for rounding, so that the widest line does not wrap at the
// text's own natural width.
double KCorrespondenceText::naturalWidth() const
{
    return std::ceil(correspondence::widestLine(toPlainText(), font())) + 2;
}

QSize KCorrespondenceText::sizeHint() const
{
    const int width = int(naturalWidth());
    return {width, heightForWidth(width)};
}

QSize KCorrespondenceText::minimumSizeHint() const
{
    return {0, 0};
}

// ---- attachment button

KCorrespondenceAttachment::KCorrespondenceAttachment(const QString &label, QWidget *parent)
    : KTappable(parent)
{
    setText(label);
    setAccessibleName(label);
    // A tooltip renders text that looks like markup as rich text; escaping keeps tags in a label
    // from being interpreted.
    setToolTip(label.toHtmlEscaped());
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The fixed parts add up to 8 + 18 + 6 + 8 = 40 px, so a label 100 px wide asks for 140. A very
// short label is widened to 44.
QSize KCorrespondenceAttachment::sizeHint() const
{
    using namespace correspondence;
    const int width = kButtonPadX + kIconSize + kIconGap +
                      int(std::ceil(widestLine(text(), buttonFont()))) + kButtonPadX;
    return {std::max(kButtonMin, width), heightForWidth(width)};
}

QSize KCorrespondenceAttachment::minimumSizeHint() const
{
    return {correspondence::kButtonMin, correspondence::kButtonMin};
}

// Takes the same 40 px off again to find the room for text, and never goes below 1 px. With a font
// 20 px high, one line gives 20 + 12 = 32, raised to the minimum of 44; two lines give 40 + 12 =
// 52.
int KCorrespondenceAttachment::heightForWidth(int width) const
{
    using namespace correspondence;
    const int textWidth = std::max(1, width - 2 * kButtonPadX - kIconSize - kIconGap);
    const QFont font = buttonFont();
    const int lines =
        int(KRecordRowPaint::elidedLines(text(), font, textWidth, kButtonLines).size());
    const int textHeight = std::max(kIconSize, lines * QFontMetrics(font).height());
    return std::max(kButtonMin, textHeight + 2 * kButtonPadY);
}

void KCorrespondenceAttachment::paintEvent(QPaintEvent *)
{
    using namespace correspondence;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so the feedback, the icon and the text of a disabled button
    // all fade together.
    if (!isEnabled())
        p.setOpacity(0.38);
    paintFeedback(p);
    const QFont font = buttonFont();
    const QFontMetrics fm(font);
    const int textLeft = kButtonPadX + kIconSize + kIconGap;
    const int textWidth = std::max(1, width() - textLeft - kButtonPadX);
    // This has to be the same split as in `heightForWidth`: same font, text width and line limit.
    // Otherwise the lines drawn could need more height than the button was given.
    const QStringList lines = KRecordRowPaint::elidedLines(text(), font, textWidth, kButtonLines);
    const int textHeight = int(lines.size()) * fm.height();
    KIcons::named(QStringLiteral("attach_file"), KRole::kAccent)
        .paint(&p, QRect(kButtonPadX, (height() - kIconSize) / 2, kIconSize, kIconSize));
    p.setFont(font);
    p.setPen(KRole::kAccent);
    int y = (height() - textHeight) / 2;
    for (const QString &line : lines) {
        p.drawText(QRect(textLeft, y, textWidth, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   line);
        y += fm.height();
    }
}

// ---- bubble

KCorrespondenceBubble::KCorrespondenceBubble(const kjson::Object &message, int index,
                                             QWidget *parent)
    : QWidget(parent)
{
    using namespace correspondence;
    setObjectName(QStringLiteral("correspondence-message-%1").arg(index));
    // The match is exact: any other author, or a missing `author_type`, makes the message one of
    // the other side.
    m_own = field(message, "author_type") == u"admin";
    double natural = 0;
    int space = 0;
    // Call `gap` before each `add`: it sets the space that `add` stores with the part. The first
    // part gets 0 whatever is asked, so a message with only a body starts right at the padding,
    // while a body after a subject gets 8.
    const auto gap = [&](int before) { space = m_parts.isEmpty() ? 0 : before; };
    const auto add = [&](QWidget *part) {
        part->setParent(this);
        m_parts.append({part, space});
    };

    const QString sender = field(message, "sender");
    const QString time = field(message, "time");
    if (!sender.isEmpty() || !time.isEmpty()) {
        gap(0);
        m_header = new QWidget;
        m_header->setObjectName(QStringLiteral("correspondence-header"));
        auto *flow = new KFlowLayout(m_header, 12, 4);
        flow->setContentsMargins(0, 0, 0, 0);
        double headerWidth = 0;
        if (!sender.isEmpty()) {
            const QFont bold = weighted(KTheme::Type::Body, QFont::Bold);
            m_sender = plainLabel(sender, bold, KTheme::kText);
            m_sender->setObjectName(QStringLiteral("correspondence-sender"));
            flow->addWidget(m_sender);
            headerWidth += QFontMetricsF(bold).horizontalAdvance(sender);
        }
        if (!time.isEmpty()) {
            const QFont caption = KTheme::font(KTheme::Type::Caption);
            m_time = plainLabel(time, caption, KBlockPalette::kBubbleMuted);
            m_time->setObjectName(QStringLiteral("correspondence-time"));
            flow->addWidget(m_time);
            // The 12 repeats the spacing given to the flow layout above; change both together. A
            // sender 80 px wide and a time 40 px wide give 132, and 134 with the rounding room.
            headerWidth += (m_sender ? 12 : 0) + QFontMetricsF(caption).horizontalAdvance(time);
        }
        natural = std::max(natural, std::ceil(headerWidth) + 2);
        add(m_header);
    }
    const QString subject = field(message, "subject");
    if (!subject.isEmpty()) {
        gap(6);
        m_subject =
            new KCorrespondenceText(subject, weighted(KTheme::Type::Body, QFont::DemiBold), 100);
        m_subject->setObjectName(QStringLiteral("correspondence-subject"));
        natural = std::max(natural, m_subject->naturalWidth());
        add(m_subject);
    }
    const QString body = field(message, "body");
    if (!body.isEmpty()) {
        gap(8);
        m_body = new KCorrespondenceText(body, KTheme::font(KTheme::Type::Body), 150);
        m_body->setObjectName(QStringLiteral("correspondence-body"));
        natural = std::max(natural, m_body->naturalWidth());
        add(m_body);
    }
    // Counts buttons only, for their object names: a button, a plain text and another button are
    // numbered 0, none and 1.
    int attachmentIndex = 0;
    for (const kjson::Object &attachment :
         KPageCorrespondence::rows(kjson::at(message, "attachments"))) {
        const QString label = field(attachment, "label");
        if (label.isEmpty())
            continue;
        const kjson::Object *action = kjson::obj(kjson::at(attachment, "action"));
        // Without a filled action there is nothing to run, so the label is shown as selectable
        // text instead of a button.
        if (action == nullptr || action->empty()) {
            gap(8);
            QLabel *plain =
                plainLabel(label, KTheme::font(KTheme::Type::Body), KBlockPalette::kBubbleMuted);
            plain->setObjectName(QStringLiteral("correspondence-attachment-text"));
            plain->setWordWrap(true);
            plain->setTextInteractionFlags(Qt::TextSelectableByMouse);
            natural = std::max(natural, std::ceil(widestLine(label, plain->font())) + 2);
            add(plain);
            m_plain.append(plain);
            continue;
        }
        gap(4);
        auto *button = new KCorrespondenceAttachment(label);
        button->setObjectName(
            QStringLiteral("correspondence-attachment-%1-%2").arg(index).arg(attachmentIndex++));
        natural = std::max(natural, double(button->sizeHint().width()));
        // `action` points into the message, which the bubble does not keep, so the click handler
        // holds its own copy.
        const kjson::Object copy = *action;
        connect(button, &QAbstractButton::clicked, this,
                [this, copy] { Q_EMIT actionChosen(copy); });
        add(button);
        m_buttons.append(button);
        // Added in step with `m_buttons`: the same index gives a button and its action.
        m_actions.append(copy);
    }
    // The padding added here is what `place` takes off again, so at its natural width the bubble
    // gives its widest part exactly the room it asked for.
    m_natural = int(std::ceil(natural)) + 2 * kPadding;
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Only computes, moves nothing, so measuring and placing share one result. The list holds one
// rectangle per part, in order, then an extra one whose top is the full height. Parts 20 and 40 px
// high with a space of 6 between them end at padding + 66, so the extra top is 66 plus twice the
// padding.
QList<QRect> KCorrespondenceBubble::place(int width) const
{
    // The parts stack from the top, each as tall as it is at the inner width; buttons keep
    // their own width when it is less.
    const int inner = std::max(1, width - 2 * kPadding);
    QList<QRect> rects;
    int y = kPadding;
    for (const Part &part : m_parts) {
        y += part.space;
        int w = inner;
        if (qobject_cast<KCorrespondenceAttachment *>(part.widget))
            w = std::min(inner, part.widget->sizeHint().width());
        const int h = part.widget->hasHeightForWidth() ? part.widget->heightForWidth(w)
                                                       : part.widget->sizeHint().height();
        rects.append(QRect(kPadding, y, w, h));
        y += h;
    }
    rects.append(QRect(0, y + kPadding, 0, 0));
    return rects;
}

int KCorrespondenceBubble::heightForWidth(int width) const
{
    return place(width).constLast().top();
}

void KCorrespondenceBubble::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeParts();
}

// Loops over the parts, not the rectangles, because the last rectangle only carries the height.
void KCorrespondenceBubble::placeParts()
{
    const QList<QRect> rects = place(width());
    for (int i = 0; i < m_parts.size(); ++i)
        m_parts.at(i).widget->setGeometry(rects.at(i));
}

QSize KCorrespondenceBubble::sizeHint() const
{
    return {m_natural, heightForWidth(m_natural)};
}

bool KCorrespondenceBubble::event(QEvent *event)
{
    // A part's height changed (a font or style came with polishing): the thread places its
    // bubbles, and each bubble its parts, so the thread is told.
    if (event->type() == QEvent::LayoutRequest) {
        placeParts();
        if (parentWidget())
            QCoreApplication::postEvent(parentWidget(), new QEvent(QEvent::LayoutRequest));
        return true;
    }
    return QWidget::event(event);
}

void KCorrespondenceBubble::paintEvent(QPaintEvent *)
{
    using namespace correspondence;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px outline on whole pixels and keeps it inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Every corner round but the lower one on the message's own side: the bubble's tail.
    const double bottomLeft = m_own ? kRadius : kTailRadius;
    const double bottomRight = m_own ? kTailRadius : kRadius;
    QPainterPath path;
    path.moveTo(r.left() + kRadius, r.top());
    path.lineTo(r.right() - kRadius, r.top());
    // Angles count anticlockwise from three o'clock, and a negative sweep turns clockwise. This
    // arc runs from the top (90) to the right (0), and the others continue the outline in the same
    // direction.
    path.arcTo(QRectF(r.right() - 2 * kRadius, r.top(), 2 * kRadius, 2 * kRadius), 90, -90);
    path.lineTo(r.right(), r.bottom() - bottomRight);
    path.arcTo(QRectF(r.right() - 2 * bottomRight, r.bottom() - 2 * bottomRight, 2 * bottomRight,
                      2 * bottomRight),
               0, -90);
    path.lineTo(r.left() + bottomLeft, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft), 270,
               -90);
    path.lineTo(r.left(), r.top() + kRadius);
    path.arcTo(QRectF(r.left(), r.top(), 2 * kRadius, 2 * kRadius), 180, -90);
    path.closeSubpath();
    p.setPen(QPen(KBlockPalette::kBubbleBorder, 1));
    p.setBrush(m_own ? KBlockPalette::kBubbleOwn : KBlockPalette::kBubbleOther);
    p.drawPath(path);
}

// ---- the block

KPageCorrespondence::KPageCorrespondence(kjson::Object block, ActionFn onAction, bool busy,
                                         QWidget *parent)
    : QWidget(parent), m_block(std::move(block)), m_onAction(std::move(onAction)), m_busy(busy)
{
    setObjectName(QStringLiteral("correspondence"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const QList<kjson::Object> messages = rows(kjson::at(m_block, "items"));
    // `m_empty` exists only for a thread without messages; the measuring and placing methods test
    // it to choose between the label and the bubbles.
    if (messages.isEmpty()) {
        const QString text = correspondence::field(m_block, "empty_text");
        m_empty = correspondence::plainLabel(text.isEmpty() ? QStringLiteral("—") : text,
                                             KTheme::font(KTheme::Type::Body),
                                             KBlockPalette::kBubbleMuted);
        m_empty->setObjectName(QStringLiteral("correspondence-empty"));
        m_empty->setWordWrap(true);
        m_empty->setParent(this);
        m_empty->setContentsMargins(correspondence::kEmptyMargin, correspondence::kEmptyMargin,
                                    correspondence::kEmptyMargin, correspondence::kEmptyMargin);
    }
    for (int i = 0; i < messages.size(); ++i) {
        auto *bubble = new KCorrespondenceBubble(messages.at(i), i, this);
        connect(bubble, &KCorrespondenceBubble::actionChosen, this, &KPageCorrespondence::act);
        // The bubble knows nothing of the busy state, so a block created busy has to disable its
        // buttons here.
        for (KCorrespondenceAttachment *button : bubble->attachmentButtons())
            button->setEnabled(!m_busy);
        m_bubbles.append(bubble);
    }
    place();
}

QList<kjson::Object> KPageCorrespondence::rows(const kjson::Value *value)
{
    return kjson::objects(value);
}

// The share drops at 576, so the cap is not steadily rising: 575 allows 529 px, while 576 allows
// 449 after the callers cut the fraction.
double KPageCorrespondence::maxBubbleWidth(double available)
{
    return available * (available >= 576 ? 0.78 : 0.92);
}

// `act` reads this flag but does not set it, so whoever runs the action has to call this before
// and after.
void KPageCorrespondence::setBusy(bool busy)
{
    m_busy = busy;
    for (KCorrespondenceBubble *bubble : std::as_const(m_bubbles)) {
        for (KCorrespondenceAttachment *button : bubble->attachmentButtons())
            button->setEnabled(!busy);
    }
}

void KPageCorrespondence::act(const kjson::Object &action)
{
    if (m_busy || !m_onAction)
        return;
    // Calling through a local copy keeps the callable alive until the call returns, even if the
    // call leads to the block's own deletion. The returned task is handed on, not awaited.
    ActionFn onAction = m_onAction;
    kDetach(onAction(action), QStringLiteral("running a correspondence attachment"));
}

// Has to use the same bubble widths and gaps as `place`, or the thread would be cut off or leave a
// hole. The sum includes a gap below the last bubble too.
int KPageCorrespondence::heightForWidth(int width) const
{
    if (m_empty)
        return m_empty->heightForWidth(width);
    const int widest = int(maxBubbleWidth(width));
    int height = 0;
    for (const KCorrespondenceBubble *bubble : m_bubbles)
        height += bubble->heightForWidth(std::min(bubble->naturalWidth(), widest)) + kGap;
    return height;
}

QSize KPageCorrespondence::sizeHint() const
{
    return {576, heightForWidth(576)};
}

void KPageCorrespondence::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool KPageCorrespondence::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        place();
        // Placing the bubbles again does not tell the surrounding layout that the block's height
        // may have changed; this does.
        updateGeometry();
        return true;
    }
    return QWidget::event(event);
}

// Fonts and styles may settle only when the block is shown, without any resize, so the heights
// measured in the constructor are taken afresh.
void KPageCorrespondence::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    place();
    updateGeometry();
}

void KPageCorrespondence::place()
{
    if (m_empty) {
        m_empty->setGeometry(0, 0, width(), m_empty->heightForWidth(width()));
        return;
    }
    // In a block 600 px wide the cap is 468. A bubble of natural width 300 keeps it and, when it
    // is the own side's, starts at x = 300; one of 700 is cut to 468 and starts at 132. The other
    // side's bubbles start at 0.
    const int widest = int(maxBubbleWidth(width()));
    int y = 0;
    for (KCorrespondenceBubble *bubble : std::as_const(m_bubbles)) {
        const int w = std::min(bubble->naturalWidth(), widest);
        const int h = bubble->heightForWidth(w);
        bubble->setGeometry(bubble->isOwn() ? width() - w : 0, y, w, h);
        y += h + kGap;
    }
}
