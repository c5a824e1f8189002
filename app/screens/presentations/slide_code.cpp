/*
 * Paints a typed code sample and an animated stack of cards, both driven by the slide host's time.
 * For the sample, a clock signal runs the panel's tick, which turns the time into a character
 * count and a cursor state; the typing object passes on a change, and that schedules a repaint.
 * Painting reads only the stored state, so it can happen at any moment without moving the typing
 * on. The card stack keeps no animation state and derives each frame from the stage time. A small
 * container divides its space between a body and a panel on every resize.
 */
#include "screens/presentations/slide_code.h"

#include "screens/presentations/presentations_palette.h"
#include "screens/presentations/slide_clock.h"
#include "screens/presentations/slide_views.h"
#include "ui/theme/icons.h"
#include "ui/theme/mono_font.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMatrix4x4>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

void DxCodeTyping::show(int chars, bool cursor)
{
    if (chars == m_chars && cursor == m_cursor)
        return;
    m_chars = chars;
    m_cursor = cursor;
    Q_EMIT changed();
}

DxCodePanel::DxCodePanel(DxSlideHost *host, DxSnippet snippet, int index, QWidget *parent)
    : QWidget(parent), m_host(host), m_snippet(std::move(snippet)), m_index(index),
      m_typing(new DxCodeTyping(this))
{
    // From here on the code reads the member, since the parameter has been moved from. Times and
    // colours are worked out once from the same text, and the colours are looked up by character
    // position in it, so the sample must not change afterwards. Both are filled before the first
    // tick, which uses the times.
    setObjectName(QStringLiteral("dx-code-%1").arg(index));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_times = dxTypingTimes(m_snippet.code, index);
    m_colours = dxHighlight(m_snippet.code, m_snippet.lang);
    connect(m_typing, &DxCodeTyping::changed, this, qOverload<>(&QWidget::update));
    if (host && host->clock)
        connect(host->clock, &DxSlideClock::valueChanged, this, &DxCodePanel::tick);
    tick();
}

void DxCodePanel::tick()
{
    // A slide that is not on show keeps its last typed state, although the clock is shared and
    // goes on signalling.
    if (!m_host || !m_host->isCurrent(m_index))
        return;
    const double seconds = m_host->seconds();
    const double t = (m_host->clock ? m_host->clock->value() : 0) * seconds;
    // The negative start value lets the first call through, and the absolute difference lets a
    // jump backwards count too. With ticks 16 ms apart, 0.016 and 0.032 s are skipped and 0.048 s
    // is taken, as it passes 1/30 s.
    if (m_last >= 0 && std::abs(t - m_last) < 1.0 / 30)
        return;
    m_last = t;
    const int chars = dxTypedChars(m_times, t, seconds);
    // The cursor stays lit while characters are missing, then changes every 0.53 s: at t = 1.0 the
    // quotient is 1.89, floor 1, hidden; at t = 1.2 it is 2.26, floor 2, shown.
    const bool cursor = chars < m_snippet.code.size() || int(std::floor(t / 0.53)) % 2 == 0;
    m_typing->show(chars, cursor);
}

void DxCodePanel::paintEvent(QPaintEvent *)
{
    ++m_repaints;
    const double w = width();
    const double h = height();
    if (w < 40 || h < 40)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double radius = std::min(18.0, 0.06 * std::min(w, h));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, w, h), radius, radius);
    // The rounded clip holds for the ground, the bar and the code, so rows that are too long end
    // at the panel's edge. It is undone before the outline is drawn.
    painter.save();
    painter.setClipPath(shape);
    QLinearGradient ground(0, 0, 0, h);
    ground.setColorAt(0, prespal::kCodeGround.from);
    ground.setColorAt(1, prespal::kCodeGround.to);
    painter.fillRect(rect(), ground);

    // Title bar: the three window dots and the caption.
    const double bar = std::clamp(0.09 * h, 18.0, 34.0);
    painter.fillRect(QRectF(0, 0, w, bar), prespal::kCodeBar);
    painter.setPen(Qt::NoPen);
    // Dot centres in units of the bar's height. The last dot ends at 1.82 bars, which leaves a gap
    // before the caption at 2.3.
    const double xs[] = {0.62, 1.14, 1.66};
    for (std::size_t k = 0; k < prespal::kCodeDots.size(); ++k) {
        painter.setBrush(prespal::kCodeDots[k]);
        painter.drawEllipse(QPointF(xs[k] * bar, bar / 2), 0.16 * bar, 0.16 * bar);
    }
    QFont caption = font();
    caption.setPixelSize(std::max(1, int(std::lround(0.42 * bar))));
    caption.setWeight(QFont::Medium);
    painter.setFont(caption);
    painter.setPen(prespal::kCodeCaption);
    const double captionWidth = std::max(0.0, w - 2.4 * bar - 12);
    const QString shown =
        QFontMetricsF(caption).elidedText(m_snippet.caption, Qt::ElideRight, captionWidth);
    painter.drawText(QRectF(2.3 * bar, 0, captionWidth, bar), Qt::AlignVCenter | Qt::AlignLeft,
                     shown);

    // The code: the last lines that fit, scrolled as it grows.
    const double size = std::clamp(std::min(w / 38, (h - bar - 12) / (9 * 1.45)), 7.0, 18.0);
    // For a panel of 600 by 400 the bar is 34, the size is 600 / 38 = 15.8 and a line is 22.9
    // high, so 15 lines fit.
    const double unit = 0.9 * size;
    const double line = 1.45 * size;
    const double top = bar + 0.8 * unit;
    const int visible = std::max(1, int(std::floor((h - top - 0.6 * unit) / line)));
    const int chars = std::clamp(m_typing->chars(), 0, int(m_snippet.code.size()));
    const QString typed = m_snippet.code.left(chars);
    const QStringList lines = typed.split(u'\n');
    // With 20 typed lines and room for 15 this is 5, so the rows shown are numbered 6 to 20.
    const int first = std::max(0, int(lines.size()) - visible);
    qsizetype start = 0;
    // Finds the character offset of the first visible row; the added 1 is the newline that split
    // removed. For "ab", "cd", "ef" with the first row hidden it is 3.
    for (int k = 0; k < first; ++k)
        start += lines[k].size() + 1;
    QFont mono = KMonoFont::ofPixelSize(std::max(1, int(std::lround(size))));
    painter.setFont(mono);
    const QFontMetricsF metrics(mono);
    QStringList numbers;
    for (int k = first; k < lines.size(); ++k)
        numbers.append(QStringLiteral("%1").arg(k + 1, 2));
    painter.setPen(prespal::kCodeGutter);
    double gutter = 0;
    for (int k = 0; k < numbers.size(); ++k) {
        gutter = std::max(gutter, metrics.horizontalAdvance(numbers[k]));
        painter.drawText(
            QPointF(0.7 * unit, top + k * line + (line + metrics.ascent() - metrics.descent()) / 2),
            numbers[k]);
    }
    gutter = std::max(gutter, metrics.horizontalAdvance(QStringLiteral("00")));
    const double codeX = 0.7 * unit + gutter + unit;
    const QString text = typed.mid(start);
    double caretX = 0;
    int caretLine = 0;
    const QStringList shownLines = text.split(u'\n');
    // Position in the whole sample, not in the visible text, because the colours are indexed that
    // way. It must grow by each row's length plus its newline, or the colours of later rows slip.
    qsizetype at = start;
    for (int k = 0; k < shownLines.size(); ++k) {
        const QString &row = shownLines[k];
        QTextLayout layout(row, mono);
        QList<QTextLayout::FormatRange> runs;
        // Neighbouring characters of one colour are joined into a single format run. Run positions
        // count from the start of the row, while colour lookups add the row's offset.
        for (qsizetype c = 0; c < row.size();) {
            const QRgb colour = m_colours.value(at + c, prespal::kCodeDefault);
            qsizetype end = c + 1;
            while (end < row.size() && m_colours.value(at + end) == colour)
                ++end;
            QTextCharFormat format;
            format.setForeground(QColor::fromRgba(colour));
            runs.append({int(c), int(end - c), format});
            c = end;
        }
        layout.setFormats(runs);
        layout.beginLayout();
        QTextLine textLine = layout.createLine();
        if (textLine.isValid())
            textLine.setPosition(QPointF(0, 0));
        layout.endLayout();
        const double y = top + k * line + (line - textLine.height()) / 2;
        layout.draw(&painter, QPointF(codeX, y));
        // Typing happens at the end of the text, so the caret belongs after the last visible row's
        // final character.
        if (k == shownLines.size() - 1) {
            caretX = textLine.isValid() ? textLine.cursorToX(int(row.size())) : 0;
            caretLine = k;
        }
        at += row.size() + 1;
    }
    if (m_typing->cursor()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(prespal::kCodeCursor);
        painter.drawRect(QRectF(codeX + caretX + 1, top + caretLine * line + 0.14 * line,
                                std::max(2.0, 0.55 * size), 0.78 * line));
    }
    painter.restore();
    // Without clearing the brush the outline path would be filled over the finished code. The half
    // pixel inset keeps the 1 pixel pen inside the widget.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(prespal::kCodeOutline, 1));
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);
    painter.drawPath(outline);
}

// Both widgets become children of this one and are used without a check, so neither may be null.
DxWithCode::DxWithCode(QWidget *body, QWidget *panel, QWidget *parent)
    : QWidget(parent), m_body(body), m_panel(panel)
{
    setObjectName(QStringLiteral("dx-with-code"));
    body->setParent(this);
    panel->setParent(this);
}

void DxWithCode::resizeEvent(QResizeEvent *)
{
    const dxslide::CodeSplit split = dxslide::codeSplit(width(), height());
    m_panel->setVisible(split.panel);
    if (!split.panel) {
        m_body->setGeometry(rect());
        return;
    }
    if (split.horizontal) {
        const int room = std::max(0, width() - 16);
        // The panel takes what integer division leaves over, so the shares always fill the room.
        // At a width of 1000 the room is 984, the body gets 541 and the panel 443, starting at
        // 557.
        const int body = room * 11 / 20;
        m_body->setGeometry(0, 0, body, height());
        m_panel->setGeometry(body + 16, 0, room - body, height());
    } else {
        const int room = std::max(0, height() - 14);
        const int body = room * 11 / 20;
        m_body->setGeometry(0, 0, width(), body);
        m_panel->setGeometry(0, body + 14, width(), room - body);
    }
}

DxArchitecture::DxArchitecture(DxSlideHost *host, QList<DxCard> items, QWidget *parent)
    : QWidget(parent), m_host(host), m_items(std::move(items))
{
    // The minimum height is taken from the text scale at construction; only the size hint works it
    // out again later.
    setObjectName(QStringLiteral("dx-architecture"));
    setMinimumHeight(stackHeight());
    if (host)
        connect(host, &DxSlideHost::stageTimeChanged, this, qOverload<>(&QWidget::update));
}

double DxArchitecture::phase() const
{
    const double t = m_host ? m_host->stageTime() : 0;
    // Keeps the fraction of the current cycle: 45 s gives 2.5 - 2 = 0.5.
    return t / 18 - std::floor(t / 18);
}

int DxArchitecture::stackHeight() const
{
    const double scale = m_host ? dxslide::cardScale(m_host->textScale()) : 1;
    const int n = std::max(1, int(m_items.size()));
    // Three items at scale 1 need 246 + 65 = 311 pixels; a single one gets the floor of 220 and so
    // 285.
    return int(std::lround(std::max(n * 82 * scale, 220.0) + 65));
}

QSize DxArchitecture::sizeHint() const
{
    return {560, stackHeight()};
}

void DxArchitecture::paintEvent(QPaintEvent *)
{
    if (!m_host)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything that moves depends on this value, which drops from nearly 1 back to 0. The dots,
    // the sway and the border glow each repeat over that range, so the restart causes no jump; a
    // new effect must do the same.
    const double phi = phase();
    const double w = width();
    const double h = height();
    const QColor accent = m_host->palette.accent;
    const QColor accent2 = m_host->palette.accent2;
    // The flowing line with its dots running down.
    QColor faint = accent;
    faint.setAlphaF(0.25);
    painter.setPen(QPen(faint, 2));
    painter.drawLine(QPointF(0.95 * w, 12), QPointF(0.95 * w, h - 12));
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    for (int k = 0; k < 5; ++k) {
        // The remainder brings a dot that leaves the bottom back in at the top: dot 4 at phase 0.5
        // gives 1.3, so 0.3 of the height.
        const double y = std::fmod(k / 5.0 + phi, 1.0) * h;
        painter.drawEllipse(QPointF(0.95 * w, y), 4, 4);
    }
    const int n = std::max(1, int(m_items.size()));
    const double scale = dxslide::cardScale(m_host->textScale());
    // The same 82 per item as in stackHeight; change both together, or the cards no longer match
    // the reserved height.
    const double step = 82 * scale;
    const double cardWidth = std::min(0.84 * w, 560.0);
    const double sway = 0.09 * std::sin(2 * std::numbers::pi * phi);
    QFont title = font();
    title.setPixelSize(int(std::lround(17 * scale)));
    title.setWeight(QFont::ExtraBold);
    QFont text = font();
    text.setPixelSize(int(std::lround(12 * scale)));
    const double cardHeight = std::max(66.0, 24 + QFontMetricsF(title).height() + 4 +
                                                 2 * QFontMetricsF(text).lineSpacing());
    for (int i = 0; i < m_items.size(); ++i) {
        const DxCard &item = m_items[i];
        // Centred on the origin, so that the rotations turn the card about its own middle.
        const QRectF card(-cardWidth / 2, -cardHeight / 2, cardWidth, cardHeight);
        QMatrix4x4 matrix;
        // This entry makes depth affect the projection, so the tilted card narrows with distance.
        // It is set before the rotations so that it acts on the turned points.
        matrix(3, 2) = 0.0012f;
        matrix.rotate(float(-0.18 * 180 / std::numbers::pi), 1, 0, 0);
        matrix.rotate(float(sway * 180 / std::numbers::pi), 0, 1, 0);
        matrix.rotate(float(-0.035 * 180 / std::numbers::pi), 0, 0, 1);
        QTransform transform = matrix.toTransform();
        // Multiplied on the right, the move comes after the projection and leaves the perspective
        // unchanged. At scale 1 with a card height of 66, the third card's centre lies at 2 * 82 +
        // 33 = 197.
        transform *= QTransform::fromTranslate(w / 2, i * step + cardHeight / 2);
        painter.setTransform(transform);
        painter.setPen(Qt::NoPen);
        painter.setBrush(prespal::kLayerShadow);
        painter.drawRoundedRect(card.translated(8, 16), 14, 14);
        const double f = double(i) / n;
        const QColor from = prespal::kLayers.from;
        const QColor to = prespal::kLayers.to;
        const QColor fill =
            QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * f),
                             float(from.greenF() + (to.greenF() - from.greenF()) * f),
                             float(from.blueF() + (to.blueF() - from.blueF()) * f));
        QColor border = i % 2 == 0 ? accent : accent2;
        // The alpha runs between 0.4 and 0.8, and adding the card's own fraction shifts the glow
        // from card to card.
        border.setAlphaF(float(0.4 + 0.4 * std::abs(std::sin((f + phi) * std::numbers::pi))));
        painter.setBrush(fill);
        painter.setPen(QPen(border, 1));
        painter.drawRoundedRect(card, 14, 14);
        const QString glyph = i % 2 == 0 ? QStringLiteral("dns") : QStringLiteral("devices");
        const QRectF icon(card.left() + 18, card.center().y() - 13, 26, 26);
        painter.drawPixmap(icon.toRect(),
                           KIcons::pixmap(glyph, 26, prespal::kCodeCursor, devicePixelRatioF()));
        const double textX = icon.right() + 12;
        const double textWidth = std::max(0.0, card.right() - 18 - textX);
        const QFontMetricsF titleMetrics(title);
        const QFontMetricsF textMetrics(text);
        // Room for two text lines is counted even if the text needs one, so titles sit at the same
        // height in every card.
        const double block = titleMetrics.height() + 4 + textMetrics.lineSpacing() * 2;
        double y = card.center().y() - block / 2;
        painter.setFont(title);
        painter.setPen(prespal::kLayerTitle);
        painter.drawText(
            QRectF(textX, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
            titleMetrics.elidedText(item.title.in(m_host->lang), Qt::ElideRight, textWidth));
        y += titleMetrics.height() + 4;
        painter.setFont(text);
        painter.setPen(prespal::kLayerText);
        const QString body = item.text.in(m_host->lang);
        // Two lines at most, the last cut with an ellipsis.
        QTextLayout layout(body, text);
        layout.beginLayout();
        QStringList rows;
        int used = 0;
        for (int r = 0; r < 2; ++r) {
            QTextLine row = layout.createLine();
            if (!row.isValid())
                break;
            row.setLineWidth(textWidth);
            used = row.textStart() + row.textLength();
            rows.append(body.mid(row.textStart(), row.textLength()).trimmed());
        }
        layout.endLayout();
        // Text is left over after the second row. The ellipsis is appended first because a row
        // that fits would not be shortened; if the longer string is too wide, eliding trims it to
        // the width.
        if (used < body.size() && !rows.isEmpty())
            rows.last() = textMetrics.elidedText(rows.last() + QStringLiteral("…"), Qt::ElideRight,
                                                 textWidth);
        for (const QString &row : rows) {
            painter.drawText(QPointF(textX, y + textMetrics.ascent()), row);
            y += textMetrics.lineSpacing();
        }
        painter.resetTransform();
    }
}
