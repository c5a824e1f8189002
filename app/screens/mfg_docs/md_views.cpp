/*
 * Draws three widgets for the document screens: a status badge, a button with icon, label, count
 * and trailing view, and the read state of an invoice. The button takes its geometry from
 * layoutAt(), which the size hints, relayout() and paintEvent() share, so child widgets and
 * painted parts agree. Setters that can alter its size or pressability end in changed(), which
 * rebuilds the busy ring and then calls relayout(). The input handlers ask isPressable() and
 * swallow what they refuse. The access view is built once, in its constructor, after the state has
 * been mapped to a fixed set of names.
 */
#include "screens/mfg_docs/md_views.h"

#include "core/json.h"
#include "l10n/s.h"
#include "screens/mfg_docs/mfg_docs_palette.h"
#include "screens/mfg_docs/mfg_docs_type.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/kit/wrapped_layout.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mdv {

constexpr int kGap = 6;           // between the parts of a button's content
constexpr int kVertical = 6;      // a button's least space above and below its content
constexpr int kRingSize = 14;     // the busy ring
constexpr int kRadius = 6;        // a button's corners
constexpr int kPillSide = 6;      // space left and right of the count
constexpr qreal kFadeFg = 0.5;    // foreground of a button that cannot be pressed
constexpr qreal kFadeBg = 0.6;    // its background and border
constexpr int kAccessIcon = 14;   // the access state's icon
constexpr int kAccessHintGap = 4; // between the access lines and the hint

// Rounds up to whole pixels but forgives 0.001 of floating-point noise: 20.0004 gives 20, while
// 20.2 gives 21.
int ceilPx(qreal v)
{
    return int(std::ceil(v - 0.001));
}

/// Splits `text` into at most two lines of `width` pixels, the second cut with an ellipsis.
QStringList wrapTwo(const QString &text, const QFont &font, qreal width)
{
    const QFontMetricsF fm(font);
    if (text.isEmpty())
        return {};
    if (fm.horizontalAdvance(text) <= width)
        return {text};
    // Just the first line is laid out, to find where it breaks. What follows goes to elidedText()
    // in one piece, so a third line cannot arise.
    QTextLayout layout(text, font);
    kBeginWrappedLayout(layout);
    QTextLine first = layout.createLine();
    first.setLineWidth(std::max<qreal>(width, 1));
    // At least one character goes to the first line, even when the width has no room for it.
    const int cut = std::max(1, first.textLength());
    layout.endLayout();
    // Trimming drops the blank at the break, which would otherwise indent the second line and use
    // up its width.
    const QString head = text.left(cut).trimmed();
    const QString rest = text.mid(cut).trimmed();
    if (rest.isEmpty())
        return {head};
    return {head, fm.elidedText(rest, Qt::ElideRight, std::max<qreal>(width, 1))};
}

} // namespace mdv

// A kind other than "dn" is treated as an invoice. Groups known for "dn" alone, such as "created"
// and "deleted", therefore get the grey "block" look there, the same as an unknown group.
MdBadgeStyle mdBadgeStyle(const QString &kind, const QString &group)
{
    if (kind == QLatin1String("dn")) {
        if (group == QLatin1String("creating"))
            return {mdpal::kDnCreating, QStringLiteral("edit")};
        if (group == QLatin1String("created"))
            return {mdpal::kDnCreated, QStringLiteral("check")};
        if (group == QLatin1String("sent"))
            return {mdpal::kDnSent, QStringLiteral("send")};
        if (group == QLatin1String("deleted"))
            return {mdpal::kDnDeleted, QStringLiteral("delete_outline")};
        return {mdpal::kDnOther, QStringLiteral("block")};
    }
    if (group == QLatin1String("sent"))
        return {mdpal::kInvSent, QStringLiteral("send")};
    if (group == QLatin1String("reviewing"))
        return {mdpal::kInvReview, QStringLiteral("check")};
    if (group == QLatin1String("creating"))
        return {mdpal::kInvGrey, QStringLiteral("edit")};
    return {mdpal::kInvGrey, QStringLiteral("block")};
}

KToneColors mdButtonTone(KToneKind tone, bool outlined)
{
    return (outlined ? mdpal::kOutlinedButtonTones : mdpal::kButtonTones).of(tone);
}

KToneColors mdButtonTone(QStringView tone, bool outlined)
{
    return mdButtonTone(kToneKindOf(tone), outlined);
}

// ---- Badge

KChipLabel *mdBadge(const QString &kind, const QString &group, const QString &label,
                    QWidget *parent)
{
    const MdBadgeStyle look = mdBadgeStyle(kind, group);
    // The gap after the icon is dropped for an empty label, so a badge with just an icon has no
    // stray space on its right.
    KChipStyle style = mdpal::kBadge.withIcon(12, label.isEmpty() ? 0 : 4).withTone(look.tone);
    // A tone without a line colour marks a badge that has no border.
    style.border = look.tone.line.isValid();
    auto *badge = new KChipLabel(label, style, KIcons::named(look.icon, look.tone.fg), parent);
    badge->setObjectName(QStringLiteral("md-badge"));
    return badge;
}

// ---- MdButton

struct MdButton::Layout {
    // The outer size; the rectangles below are in the button's own coordinates. Those of an absent
    // label, pill or trailing view stay null, and paintEvent() skips the pill on that ground.
    QSize size;
    QRectF icon;
    QRectF label;
    QStringList lines;
    QRectF pill;
    QRect trailing;
};

MdButton::MdButton(const QString &label, const QString &icon, Action action, QStringView tone,
                   bool outlined, bool small, QWidget *parent)
    : MdButton(label, icon, std::move(action), kToneKindOf(tone), outlined, small, parent)
{
}

MdButton::MdButton(const QString &label, const QString &icon, Action action, KToneKind tone,
                   bool outlined, bool small, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_action(std::move(action)), m_tone(tone),
      m_outlined(outlined), m_small(small)
{
    setText(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // m_busy is tested here as well because click() called from code passes through neither
    // hitButton() nor the mouse and key handlers.
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The action may delete this button (a page rebuild): take a copy first.
        if (const Action action = m_action; action && !m_busy)
            action();
    });
    // A button without a label has no tooltip yet at this point; event() refreshes the name once
    // one is set.
    refreshAccessibleName();
    KKitStyle::followTextScale(this, [this] { relayout(); });
}

void MdButton::setLabel(const QString &label)
{
    if (label == text())
        return;
    setText(label);
    refreshAccessibleName();
    changed();
}

void MdButton::setIconName(const QString &icon)
{
    m_icon = icon;
    // Repainting is enough: layoutAt() reserves the icon's square by size alone, even for an empty
    // name, so nothing moves.
    update();
}

void MdButton::setAction(Action action)
{
    m_action = std::move(action);
    // Cursor, fade and ring colour depend on isPressable(), so they are worked out again after the
    // action was replaced.
    changed();
}

void MdButton::setTone(KToneKind tone, bool outlined)
{
    m_tone = tone;
    m_outlined = outlined;
    changed();
}

void MdButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // A press held while the state flips would otherwise leave the button drawn as down.
    setDown(false);
    changed();
}

// Zero or a negative count shows no pill. A change such as 9 to 10 can widen the button, hence the
// full changed().
void MdButton::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    changed();
}

// Takes ownership of the view and deletes the previous one; null just removes it. The old view
// goes through deleteLater(), so it may be replaced from within its own signal handler.
void MdButton::setTrailing(QWidget *view)
{
    if (m_trailing == view)
        return;
    if (m_trailing)
        m_trailing->deleteLater();
    m_trailing = view;
    if (view) {
        view->setParent(this);
        // setParent() hides a widget, so it has to be shown again.
        view->show();
    }
    changed();
}

int MdButton::sidePadding() const
{
    return (m_small || text().isEmpty()) ? KTheme::kSpaceS : KTheme::kSpaceM;
}

QFont MdButton::labelFont() const
{
    return KKitStyle::font(m_small ? 12 : 13, QFont::DemiBold);
}

QFont MdButton::countFont() const
{
    return KKitStyle::font(mfg_docs_type::kCountFontPx, QFont::Bold);
}

// The palette colours, faded while the button cannot be pressed. The busy ring takes its colour
// from here too, which is why changed() builds it anew.
KToneColors MdButton::drawnTone() const
{
    KToneColors tone = mdButtonTone(m_tone, m_outlined);
    if (!isPressable()) {
        tone.fg = KKitStyle::withAlpha(tone.fg, mdv::kFadeFg);
        tone.bg = KKitStyle::withAlpha(tone.bg, mdv::kFadeBg);
        tone.line = KKitStyle::withAlpha(tone.line, mdv::kFadeBg);
    }
    return tone;
}

// Computes the geometry for a given width, or for the natural width when it is negative. With a 16
// px icon and a 50 px label, the natural width is 16 + 6 + 50 = 72 plus both side paddings, and
// the label fits on one line. Made 20 px narrower, it leaves 30 px for the label, which then wraps
// or is cut.
MdButton::Layout MdButton::layoutAt(int width) const
{
    const int side = sidePadding();
    // A normal button's icon slot shrinks from 16 to 14 px while busy, so its natural width
    // changes by 2 px; a small button keeps 14.
    const int icon = m_busy ? mdv::kRingSize : (m_small ? 14 : 16);
    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    const QString label = text();
    const QString countText = m_count > 0 ? QString::number(m_count) : QString();
    const QFontMetricsF cfm(countFont());
    // The pill is at least as wide as it is high, so a short count does not look squeezed. With a
    // font height of 14 it is 16 high; a 7 px digit gives 7 + 12 = 19 wide.
    const QSizeF pill = countText.isEmpty()
                            ? QSizeF()
                            : QSizeF(std::max(cfm.height() + 2, cfm.horizontalAdvance(countText) +
                                                                    2 * mdv::kPillSide),
                                     cfm.height() + 2);
    // A widget without a size hint reports -1 by -1; raising that to zero keeps the sums below
    // from shrinking.
    const QSize trail = m_trailing ? m_trailing->sizeHint().expandedTo(QSize(0, 0)) : QSize();

    qreal others = icon;
    if (!pill.isEmpty())
        others += mdv::kGap + pill.width();
    if (m_trailing)
        others += mdv::kGap + trail.width();
    const qreal oneLine = label.isEmpty() ? 0 : fm.horizontalAdvance(label);
    const qreal natural = others + (label.isEmpty() ? 0 : mdv::kGap + oneLine);

    Layout out;
    const int minWidth = m_small ? 32 : 0;
    const int w = width < 0 ? std::max(minWidth, mdv::ceilPx(natural + 2 * side)) : width;
    // What is left for the label once the icon, pill, trailing view and their gaps have their
    // share. The label is the one part that gives way, and it can drop to zero.
    const qreal avail =
        std::max<qreal>(0, w - 2 * side - others - (label.isEmpty() ? 0 : mdv::kGap));
    out.lines =
        label.isEmpty() ? QStringList() : mdv::wrapTwo(label, font, std::min(avail, oneLine));
    qreal labelWidth = 0;
    for (const QString &line : std::as_const(out.lines))
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(line));
    // A line may still be wider than the space left, for instance a single wide character; the cap
    // keeps the pill and trailing view in place, and paintEvent() cuts the text.
    labelWidth = std::min(labelWidth, avail);
    const qreal labelHeight = out.lines.size() * fm.lineSpacing();
    const qreal content =
        std::max({qreal(icon), labelHeight, pill.height(), qreal(trail.height())});
    const int minHeight = m_small ? 30 : 38;
    // One line of 17 px needs 17 + 12 = 29 and stays at the minimum of 38; two lines need 34 + 12
    // = 46 and make the button grow.
    const int h = std::max(minHeight, mdv::ceilPx(content + 2 * mdv::kVertical));
    out.size = QSize(w, h);

    const qreal used = others + (out.lines.isEmpty() ? 0 : mdv::kGap + labelWidth);
    // Centres the content in a button wider than it needs. In one too narrow, the content starts
    // at the side padding and runs over on the right rather than losing the icon.
    qreal x = std::max<qreal>(side, (w - used) / 2.0);
    const qreal mid = h / 2.0;
    out.icon = QRectF(x, mid - icon / 2.0, icon, icon);
    x += icon;
    if (!out.lines.isEmpty()) {
        x += mdv::kGap;
        out.label = QRectF(x, mid - labelHeight / 2, labelWidth, labelHeight);
        x += labelWidth;
    }
    if (!pill.isEmpty()) {
        x += mdv::kGap;
        out.pill = QRectF(QPointF(x, mid - pill.height() / 2), pill);
        x += pill.width();
    }
    if (m_trailing) {
        x += mdv::kGap;
        out.trailing = QRect(int(std::round(x)), int(std::round(mid - trail.height() / 2.0)),
                             trail.width(), trail.height());
    }
    return out;
}

QSize MdButton::sizeHint() const
{
    return layoutAt(-1).size;
}

QSize MdButton::minimumSizeHint() const
{
    const Layout natural = layoutAt(-1);
    if (text().isEmpty())
        return natural.size;
    // Room for a few characters of the label; the rest wraps or is cut.
    const QFontMetricsF fm(labelFont());
    // The width the label has beyond that of "MMM". A 120 px label with "MMM" at 33 px can give up
    // 87 px; a label shorter than "MMM" gives up nothing.
    const int shrink = std::max(
        0, mdv::ceilPx(fm.horizontalAdvance(text()) - fm.horizontalAdvance(QStringLiteral("MMM"))));
    const int width = std::max(m_small ? 32 : 0, natural.size.width() - shrink);
    // The height is taken at the reduced width, where the label may need two lines.
    return {width, heightForWidth(width)};
}

int MdButton::heightForWidth(int width) const
{
    return layoutAt(width).size.height();
}

QWidget *MdButton::busyRing() const
{
    return m_ring;
}

QRect MdButton::countRect() const
{
    return layoutAt(width()).pill.toAlignedRect();
}

QStringList MdButton::labelLines() const
{
    return layoutAt(width()).lines;
}

void MdButton::changed()
{
    // The ring is drawn in the current foreground; make it anew whenever the look may change.
    delete m_ring;
    m_ring = nullptr;
    if (m_busy) {
        // The ring has to exist before relayout() below, which moves it into the icon's slot. A
        // child created after its parent was shown stays hidden until show().
        m_ring = new KLoading(mdv::kRingSize, drawnTone().fg, this);
        m_ring->setObjectName(QStringLiteral("md-busy"));
        m_ring->show();
    }
    setCursor(isPressable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    relayout();
}

// Places the child widgets where paintEvent() leaves room for them, then tells the parent layout
// that the size hints may have changed. If the parent resizes the button in answer, resizeEvent()
// comes back here; an unchanged size sends no further resize, so this settles.
void MdButton::relayout()
{
    const Layout layout = layoutAt(width());
    if (m_ring)
        m_ring->move(layout.icon.topLeft().toPoint());
    if (m_trailing)
        m_trailing->setGeometry(layout.trailing);
    updateGeometry();
    update();
}

void MdButton::refreshAccessibleName()
{
    setAccessibleName(text().isEmpty() ? toolTip() : text());
}

void MdButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    relayout();
}

bool MdButton::event(QEvent *event)
{
    // For a button without a label the tooltip is the accessible name, so it must follow later
    // tooltip changes.
    if (event->type() == QEvent::ToolTipChange)
        refreshAccessibleName();
    return QAbstractButton::event(event);
}

// QAbstractButton asks this to decide whether a press or release counts. The whole rectangle
// reacts, including the area outside the rounded corners.
bool MdButton::hitButton(const QPoint &pos) const
{
    return isPressable() && rect().contains(pos);
}

void MdButton::mousePressEvent(QMouseEvent *event)
{
    if (!isPressable()) {
        // Accepting the event stops it here; an ignored press would travel on to the parent, and a
        // clickable row behind the button would react.
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void MdButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isPressable()) {
        // The button may have become unpressable between press and release; the held state is
        // cleared and no click follows.
        setDown(false);
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void MdButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!isPressable()) {
        event->accept();
        return;
    }
    // Qt's default passes a double click on to mousePressEvent(), so two fast clicks count as two
    // presses.
    QAbstractButton::mouseDoubleClickEvent(event);
}

void MdButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (press && !isPressable()) {
        event->accept();
        return;
    }
    // Enter clicks at once on key press, and a held key clicks once because repeats are left out.
    // Space goes to the base class, which clicks on release. The action may delete this button, so
    // the event is accepted before click() and nothing touches a member afterwards.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void MdButton::keyReleaseEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Covers Space held down while the button became unpressable: the release must not click, and
    // the down look has to go.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && !isPressable()) {
        setDown(false);
        event->accept();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void MdButton::paintEvent(QPaintEvent *)
{
    const KToneColors tone = drawnTone();
    // Uses the same width as relayout(), so the painted parts line up with the ring and the
    // trailing view.
    const Layout layout = layoutAt(width());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = KKitStyle::roundedPath(QRectF(rect()), mdv::kRadius);
    p.fillPath(shape, tone.bg);
    p.strokePath(shape, QPen(tone.line, KTheme::kLineWidth));
    // A button that cannot be pressed shows neither hover nor press, but keeps its focus mark so
    // that keyboard users can see where they are.
    if (isPressable())
        KKitStyle::paintInteraction(p, shape, underMouse(), isDown(), hasFocus());
    else if (hasFocus())
        KKitStyle::paintInteraction(p, shape, false, false, true);

    // While busy the ring, a child widget, occupies this square instead of the icon.
    if (!m_busy && !m_icon.isEmpty())
        KKitStyle::paintIcon(p, layout.icon, KIcons::named(m_icon, tone.fg), tone.fg);
    if (!layout.lines.isEmpty()) {
        const QFont font = labelFont();
        const QFontMetricsF fm(font);
        p.setFont(font);
        p.setPen(tone.fg);
        qreal y = layout.label.top();
        for (const QString &line : layout.lines) {
            // Lines can be wider than the label area when space ran out, so they are cut here. The
            // extra 0.5 px keeps rounding from putting an ellipsis on a line that fits.
            p.drawText(QRectF(layout.label.left(), y, layout.label.width(), fm.lineSpacing()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       fm.elidedText(line, Qt::ElideRight, layout.label.width() + 0.5));
            y += fm.lineSpacing();
        }
    }
    if (!layout.pill.isEmpty()) {
        // The pill's colours come straight from the palette, so the count keeps its full strength
        // while the rest of the button is faded.
        KKitStyle::paintPill(p, layout.pill, mdpal::kCount.bg, QColor(), 0,
                             QString::number(m_count), countFont(), mdpal::kCount.fg);
    }
}

// ---- MdInvoiceAccess

namespace mdv {

struct AccessLook {
    QColor tone;
    QString icon;
};

// Expects a name from mappedState(); "untracked" has no branch of its own and takes the neutral
// look at the end.
AccessLook accessLook(const QString &state)
{
    const auto look = [](KToneKind kind, const char *icon) {
        return AccessLook{mdpal::kAccessTones.of(kind).fg, QString::fromLatin1(icon)};
    };
    if (state == QLatin1String("read"))
        return look(KToneKind::Success, "visibility");
    if (state == QLatin1String("unread"))
        return look(KToneKind::Warning, "visibility_off");
    if (state == QLatin1String("overdue"))
        return look(KToneKind::Danger, "warning_amber");
    if (state == QLatin1String("no_account"))
        return look(KToneKind::Danger, "person_off");
    return look(KToneKind::Neutral, "help_outline");
}

KKitLabel *mutedLine(const QString &text, QWidget *parent)
{
    auto *label = new KKitLabel(text, mfg_docs_type::kMutedLineLabelNormalPx, QFont::Normal,
                                mdpal::kAccessMuted, parent);
    // QLabel guesses the format by default; plain text makes sure that data such as the reader's
    // text is shown as written, not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace mdv

// Turns an unknown or empty state into "untracked". The result is appended to "mia_" and
// "mia_hint_" to form translation keys, so it has to come from this fixed set: "overdue" gives
// "mia_overdue", an unheard-of state gives "mia_untracked".
QString MdInvoiceAccess::mappedState(const QString &state)
{
    static const QStringList known{QStringLiteral("read"), QStringLiteral("unread"),
                                   QStringLiteral("overdue"), QStringLiteral("no_account")};
    return known.contains(state) ? state : QStringLiteral("untracked");
}

MdInvoiceAccess::MdInvoiceAccess(const MdCustomerAccess &access, bool detailed, QWidget *parent,
                                 const QString &lang)
    : QWidget(parent)
{
    const QString language = lang.isEmpty() ? S::lang() : lang;
    const auto tr = [&language](const QString &key) { return S::tIn(language, key); };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    // Without access data a muted dash is the whole content: no state is set, and there is neither
    // hint nor tooltip.
    if (!access.present) {
        m_tone = mdpal::kAccessMuted;
        auto *dash = new KKitLabel(QStringLiteral("—"), mfg_docs_type::kMdInvoiceAccessDashNormalPx,
                                   QFont::Normal, m_tone, this);
        dash->setTextFormat(Qt::PlainText);
        column->addWidget(dash);
        return;
    }

    m_state = mappedState(access.state);
    const mdv::AccessLook look = mdv::accessLook(m_state);
    m_tone = look.tone;
    const QString hint = tr(QStringLiteral("mia_hint_") + m_state);

    auto *head = new QWidget(this);
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(KTheme::kSpaceXs);
    auto *icon =
        new KIconView(KIcons::named(look.icon, look.tone), mdv::kAccessIcon, look.tone, head);
    headRow->addWidget(icon, 0, Qt::AlignVCenter);
    auto *title =
        new KKitLabel(tr(QStringLiteral("mia_") + m_state),
                      mfg_docs_type::kMdInvoiceAccessTitleBoldPx, QFont::Bold, look.tone, head);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("mia-state"));
    headRow->addWidget(title, 1, Qt::AlignVCenter);
    column->addWidget(head);

    // Built on demand, since the "read" and "untracked" states show no day count.
    const auto days = [&] {
        return S::fill(tr(QStringLiteral("mia_days")), {{QStringLiteral("n"), access.days}});
    };
    if (m_state == QLatin1String("read")) {
        column->addWidget(mdv::mutedLine(
            tr(QStringLiteral("mia_first")) + QStringLiteral(": ") + access.firstReadAt, this));
        if (detailed) {
            column->addWidget(mdv::mutedLine(
                tr(QStringLiteral("mia_last")) + QStringLiteral(": ") + access.lastReadAt, this));
            column->addWidget(mdv::mutedLine(
                S::fill(tr(QStringLiteral("mia_times")), {{QStringLiteral("n"), access.readCount}}),
                this));
            const QString &reader = access.reader;
            if (!reader.isEmpty())
                column->addWidget(mdv::mutedLine(reader, this));
        }
    } else if (m_state != QLatin1String("untracked")) {
        column->addWidget(mdv::mutedLine(days(), this));
    }
    // The compact form leaves out the hint line and offers the hint through the tooltip alone.
    if (detailed) {
        column->addSpacing(mdv::kAccessHintGap);
        auto *hintLine = mdv::mutedLine(hint, this);
        hintLine->setObjectName(QStringLiteral("mia-hint"));
        column->addWidget(hintLine);
    }
    setToolTip(hint.toHtmlEscaped());
}

// Reads the texts back from the layout, top to bottom. The spacing before the hint has no widget
// and is skipped, and the head row yields its title without the icon. A compact "unread" view
// gives two lines, title and days; without access data the dash is the one line.
QStringList MdInvoiceAccess::lines() const
{
    QStringList out;
    const auto *column = qobject_cast<QVBoxLayout *>(layout());
    for (int i = 0; column && i < column->count(); ++i) {
        QWidget *w = column->itemAt(i)->widget();
        if (!w)
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            out << label->text();
        } else if (auto *title = w->findChild<QLabel *>(QStringLiteral("mia-state"))) {
            out << title->text();
        }
    }
    return out;
}
