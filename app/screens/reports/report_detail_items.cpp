/*
 * Lays out and paints the rows of a report's conversation by hand: comments, and status changes
 * between them. Each row copies what it needs from its entry when built, and `refreshFonts` then
 * turns the strings and the widget's font into a wrapped text that remembers its height per width.
 * Sizing, child placement and painting all read that shared text, so `refreshFonts` has to run
 * before them whenever the font, text scale or shown language changes. The offsets are worked out
 * separately in the sizing, placing and painting code, and a change to one must be made in the
 * others too.
 */
#include "screens/reports/report_detail_parts.h"

#include "core/reader_text.h"
#include "l10n/s.h"
#include "screens/reports/report_common.h"
#include "screens/reports/reports_type.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_box.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/views/reader_translation_toggle.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRdetCommentPadX = 12;
constexpr int kRdetCommentPadTop = 10;
constexpr int kRdetCommentPadBottom = 12;
// Half the avatar's side, so the circle is 28 px across. Unlike the status icon below, it is not
// multiplied by the text scale.
constexpr int kRdetAvatarRadius = 14;
constexpr int kRdetStatusPadX = 10;
constexpr int kRdetStatusPadY = 8;
constexpr int kRdetStatusIcon = 18;

// A plain text wrapped at word boundaries (or anywhere in a word too long for a line), laid
// out once per width: heightForWidth is asked many times for the same few widths while a page
// settles, and a fresh layout each time is what made long conversations slow.
class RdetWrappedText {
public:
    // Replaces text and font together and forgets every measurement, since heights and the natural
    // width depend on both. The next `height` or `draw` lays the text out again.
    void set(const QString &text, const QFont &font)
    {
        QString flat = text;
        // QTextLayout does not break a line at '\n'. The line separator makes it do so and keeps
        // the text one paragraph.
        flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
        m_layout.setText(flat);
        m_layout.setFont(font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        // Both callers of `layoutFor` clamp the width to at least 1, so -1 matches no request and
        // forces a new layout.
        m_width = -1;
        m_heights.clear();
        m_natural = -1;
    }

    [[nodiscard]] bool isEmpty() const { return m_layout.text().isEmpty(); }

    // Height in whole pixels, 0 for an empty text so that callers can leave out the gap above it
    // as well. A zero or negative width counts as 1.
    [[nodiscard]] int height(int width) const
    {
        if (isEmpty())
            return 0;
        width = std::max(1, width);
        if (const auto found = m_heights.constFind(width); found != m_heights.constEnd())
            return *found;
        // A miss here means the width differs from `m_width`, because the width laid out last
        // keeps its entry in `m_heights`. The call therefore does lay out and insert, and the
        // lookup after it finds the value.
        layoutFor(width);
        return m_heights.value(width);
    }

    /// The width of the longest line without wrapping.
    [[nodiscard]] int naturalWidth() const
    {
        if (m_natural < 0) {
            const QFontMetricsF metrics(m_layout.font());
            qreal widest = 0;
            // Wrapping is ignored but forced breaks are not: each separated line is measured alone
            // and the widest wins.
            for (const QString &line : m_layout.text().split(QChar::LineSeparator))
                widest = std::max(widest, metrics.horizontalAdvance(line));
            m_natural = int(std::ceil(widest));
        }
        return m_natural;
    }

    void draw(QPainter &p, const QPointF &at, int width) const
    {
        if (isEmpty())
            return;
        // A cached height does not mean the lines are still laid out for that width: measuring 300
        // and then 456 leaves them at 456. Drawing at 300 has to lay them out again first.
        layoutFor(std::max(1, width));
        m_layout.draw(&p, at);
    }

private:
    // Breaks the text into lines for `width` and records the height. Does nothing when the lines
    // already stand at that width, which makes repeated paints cheap.
    void layoutFor(int width) const
    {
        if (width == m_width)
            return;
        m_layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            // The width has to be set before the height is read and before the next `createLine`:
            // it decides how much text this line takes, and the next line starts where it ends.
            line.setLineWidth(width);
            line.setPosition({0, y});
            y += line.height();
        }
        m_layout.endLayout();
        m_width = width;
        // Keeps a long resize from growing the cache without end. It holds at most 17 widths: the
        // insert after that empties it first. Clearing before the insert keeps the current width's
        // entry present.
        if (m_heights.size() > 16)
            m_heights.clear();
        m_heights.insert(width, int(std::ceil(y)));
    }

    // The layout and its caches are mutable because the const size queries and `draw` fill them on
    // demand.
    mutable QTextLayout m_layout;
    mutable int m_width = -1;
    mutable int m_natural = -1;
    mutable QHash<int, int> m_heights;
};

int rdetLineHeight(const QFont &font)
{
    return QFontMetrics(font).height();
}

} // namespace

// The header only declares `Text`, which keeps the wrapped text class private to this source. Each
// row class needs its own definition because the struct is nested.
struct RdetComment::Text : RdetWrappedText {};
struct RdetStatusEvent::Text : RdetWrappedText {};

// ---- RdetComment

RdetComment::RdetComment(const ReportDetailEntry &item, QWidget *files, QWidget *parent)
    : QWidget(parent), m_item(item.source), m_hasText(!item.text.isEmpty()), m_mine(item.mine),
      m_name(item.userName), m_at(item.at), m_initial(rInitial(m_name)),
      m_text(std::make_unique<Text>()), m_files(files)
{
    setObjectName(QStringLiteral("report-detail-comment"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Without click focus the widget would not get the copy key that `keyPressEvent` handles.
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(m_name);
    const QString &photo = item.userPhoto;
    // A photo path of nothing but spaces counts as none. `m_avatar` then stays null and
    // `paintEvent` draws the initial in its place.
    if (!photo.trimmed().isEmpty())
        m_avatar = new RAvatar(m_name, photo, kRdetAvatarRadius, this);
    // `m_toggle` stays null when there is no text or no original to switch to, and the code that
    // sizes and places it tests for that.
    if (m_hasText && readerHasOriginal(m_item, {QStringLiteral("text")})) {
        m_toggle = new KReaderTranslationToggle(m_showOriginal, this);
        connect(m_toggle, &QPushButton::clicked, this,
                [this] { setShowOriginal(!m_showOriginal); });
    }
    if (m_files)
        m_files->setParent(this);
    // First fill of `m_text`, which is empty until now and would measure as 0.
    refreshFonts();
    // A new text scale changes the text height, so the switch and the attachments below it have to
    // move too.
    KKitStyle::followTextScale(this, [this] {
        refreshFonts();
        place();
    });
}

// Defined here, where `Text` is complete, because `std::unique_ptr` cannot delete a type that is
// only declared.
RdetComment::~RdetComment() = default;

QString RdetComment::text() const
{
    return readerText(m_item, QStringLiteral("text"), m_showOriginal);
}

void RdetComment::copyText() const
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text());
}

// Order matters: `refreshFonts` loads the other text first, so that the new size hint and the
// positions are measured from it. `place` is called directly because a resize event comes only if
// the height really changes.
void RdetComment::setShowOriginal(bool showOriginal)
{
    m_showOriginal = showOriginal;
    if (m_toggle)
        m_toggle->setShowOriginal(showOriginal);
    refreshFonts();
    updateGeometry();
    place();
    update();
}

void RdetComment::refreshFonts()
{
    // Resolved against the widget's own font (the style sheet's family), as a label's would be.
    const QFont base = font();
    m_nameFont = KKitStyle::font(reports_type::kRefreshFontsNamePx, QFont::Bold).resolve(base);
    m_atFont = KKitStyle::font(reports_type::kRefreshFontsAtPx, QFont::Normal).resolve(base);
    m_initialFont = base;
    // 14 * 0.8 = 11.2, rounded to 11 px: tied to the circle's fixed size, so the letter does not
    // outgrow it at a large text scale.
    m_initialFont.setPixelSize(std::max(1, int(std::lround(kRdetAvatarRadius * 0.8))));
    m_initialFont.setWeight(QFont::Bold);
    // `m_hasText` was taken from the entry's own text. When that was empty the row shows nothing,
    // whatever `readerText` would return for the item.
    const QString shown = m_hasText ? text() : QString();
    m_text->set(shown,
                KKitStyle::font(reports_type::kRefreshFontsSetPx, QFont::Normal).resolve(base));
    setAccessibleDescription(shown);
}

// Height of the row with avatar, name and time. It is at least 28, so centring the avatar in it
// gives no negative offset.
int RdetComment::headHeight() const
{
    return std::max({2 * kRdetAvatarRadius, rdetLineHeight(m_nameFont), rdetLineHeight(m_atFont)});
}

// Adds up the same blocks and gaps as `place`, skipping absent ones with their gap. With a 28 px
// head and nothing below it, the result is 10 + 28 + 12 = 50.
int RdetComment::heightForWidth(int width) const
{
    // The side padding comes off twice: a width of 480 leaves 456. The floor of 1 covers widths
    // below the padding.
    const int inner = std::max(1, width - 2 * kRdetCommentPadX);
    int height = kRdetCommentPadTop + headHeight();
    if (!m_text->isEmpty())
        height += KTheme::kSpaceS + m_text->height(inner);
    if (m_toggle)
        height += 2 + m_toggle->sizeHint().height();
    if (m_files)
        height += KTheme::kSpaceS + (m_files->hasHeightForWidth() ? m_files->heightForWidth(inner)
                                                                  : m_files->sizeHint().height());
    return height + kRdetCommentPadBottom;
}

QSize RdetComment::sizeHint() const
{
    const int width = 480;
    return {width, heightForWidth(width)};
}

QSize RdetComment::minimumSizeHint() const
{
    // Covers the head and padding alone; the room for text and attachments comes from
    // `heightForWidth`.
    return {120, kRdetCommentPadTop + headHeight() + kRdetCommentPadBottom};
}

void RdetComment::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// Positions the child widgets by hand, as the comment has no layout. `y` runs down the lower edge
// of the last block, and the painted text is counted although it is no child.
void RdetComment::place()
{
    const int inner = std::max(1, width() - 2 * kRdetCommentPadX);
    const int head = headHeight();
    // Centred in the head: for a head of 34 the top is 10 + (34 - 28) / 2 = 13. `paintEvent` uses
    // the same formula for the painted circle.
    if (m_avatar)
        m_avatar->move(kRdetCommentPadX, kRdetCommentPadTop + (head - 2 * kRdetAvatarRadius) / 2);
    int y = kRdetCommentPadTop + head;
    if (!m_text->isEmpty())
        y += KTheme::kSpaceS + m_text->height(inner);
    if (m_toggle) {
        const QSize hint = m_toggle->sizeHint();
        m_toggle->setGeometry(kRdetCommentPadX, y + 2, std::min(hint.width(), inner),
                              hint.height());
        y += 2 + hint.height();
    }
    if (m_files) {
        // Must choose between the two hints as `heightForWidth` does, or the attachments would not
        // fit the space reserved for them.
        const int height = m_files->hasHeightForWidth() ? m_files->heightForWidth(inner)
                                                        : m_files->sizeHint().height();
        m_files->setGeometry(kRdetCommentPadX, y + KTheme::kSpaceS, inner, height);
    }
}

void RdetComment::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    kPaintBox(p, rect(), m_mine ? KTone::kIceBlue : QColor(Qt::white),
              m_mine ? KRole::kAccentLine : KTheme::kLine, 12);

    const int inner = std::max(1, width() - 2 * kRdetCommentPadX);
    const int head = headHeight();
    const QRect avatar(kRdetCommentPadX, kRdetCommentPadTop + (head - 2 * kRdetAvatarRadius) / 2,
                       2 * kRdetAvatarRadius, 2 * kRdetAvatarRadius);
    if (!m_avatar) {
        p.setPen(Qt::NoPen);
        p.setBrush(KTheme::kChosenFill);
        p.drawEllipse(QRectF(avatar));
        p.setFont(m_initialFont);
        p.setPen(KTheme::kChosen);
        p.drawText(avatar, Qt::AlignCenter | Qt::TextSingleLine, m_initial);
    }
    p.setBrush(Qt::NoBrush);
    const QFontMetrics atMetrics(m_atFont);
    const int atWidth = m_at.isEmpty() ? 0 : atMetrics.horizontalAdvance(m_at);
    // `QRect::right()` is the last pixel inside the box, hence the + 1: the avatar spans 12 to 39
    // and the gap starts at 40.
    const int nameLeft = avatar.right() + 1 + KTheme::kSpaceS;
    // The name gets what the time leaves over, and is cut with an ellipsis. The time keeps its
    // full width; without one, its gap is given to the name too.
    const int nameRoom = std::max(0, kRdetCommentPadX + inner - nameLeft -
                                         (atWidth ? atWidth + KTheme::kSpaceS : 0));
    p.setFont(m_nameFont);
    p.setPen(KTheme::kText);
    p.drawText(QRect(nameLeft, kRdetCommentPadTop, nameRoom, head),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetrics(m_nameFont).elidedText(m_name, Qt::ElideRight, nameRoom));
    if (atWidth) {
        p.setFont(m_atFont);
        p.setPen(KTheme::kMuted);
        p.drawText(QRect(kRdetCommentPadX + inner - atWidth, kRdetCommentPadTop, atWidth, head),
                   Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_at);
    }
    if (!m_text->isEmpty()) {
        // The layout carries its own font but takes its colour from the painter's pen, which the
        // time may have left muted.
        p.setPen(KTheme::kText);
        m_text->draw(p, QPointF(kRdetCommentPadX, kRdetCommentPadTop + head + KTheme::kSpaceS),
                     inner);
    }
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KRole::kAccentLineStrong, 2));
        p.setBrush(Qt::NoBrush);
        // A 2 px pen reaches 1 px to each side of its path, so the inset of 1 keeps the ring
        // inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
}

void RdetComment::contextMenuEvent(QContextMenuEvent *event)
{
    // With nothing to copy, the base class ignores the event and it goes on to the parent.
    if (m_text->isEmpty()) {
        QWidget::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    menu.addAction(KIcons::named(QStringLiteral("content_copy"), KTheme::kText),
                   S::t(QStringLiteral("rep_copy_text")), this, [this] { copyText(); });
    menu.exec(event->globalPos());
}

// Refreshes sizes on font and layout events, then still hands every event to the base class.
bool RdetComment::event(QEvent *event)
{
    // The attachments change their hint once their views show (and when a photo arrives):
    // the comment's own height follows.
    switch (event->type()) {
    // The style sheet's font may arrive only with polishing, after the constructor built its
    // fonts. The case falls through because new fonts also change the height and the positions
    // below the text.
    case QEvent::Polish:
    case QEvent::FontChange:
        refreshFonts();
        [[fallthrough]];
    case QEvent::LayoutRequest:
        updateGeometry();
        place();
        update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void RdetComment::keyPressEvent(QKeyEvent *event)
{
    // An empty comment leaves the clipboard alone and lets the key pass on through the base class.
    if (event->matches(QKeySequence::Copy) && !m_text->isEmpty()) {
        copyText();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- RdetStatusEvent

RdetStatusEvent::RdetStatusEvent(const ReportDetailEntry &item, QWidget *parent)
    : QWidget(parent), m_colour(KTheme::fromCss(item.statusColor, reportspal::kSlate)),
      m_actor(item.actor), m_at(item.at), m_status(std::make_unique<Text>())
{
    setObjectName(QStringLiteral("report-detail-status-event"));
    // A dash stands in for a missing name, in the painted row, in `actor()` and in the accessible
    // name.
    if (m_actor.isEmpty())
        m_actor = QStringLiteral("—");
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The property is the one place the label is kept. It has to be set before `refreshFonts`,
    // which reads it through `status()`; a value set later shows after the next refresh.
    setProperty("rdetStatus", item.statusLabel);
    // The two-argument `arg` fills both places at once, so a "%2" inside a name stays as it is.
    setAccessibleName(QStringLiteral("%1 → %2").arg(m_actor, item.statusLabel));
    setAccessibleDescription(m_at);
    refreshFonts();
    KKitStyle::followTextScale(this, [this] { refreshFonts(); });
}

RdetStatusEvent::~RdetStatusEvent() = default;

QString RdetStatusEvent::status() const
{
    return property("rdetStatus").toString();
}

void RdetStatusEvent::refreshFonts()
{
    const QFont base = font();
    m_boldFont = KKitStyle::font(reports_type::kRefreshFontsPx, QFont::Bold).resolve(base);
    m_plainFont = KKitStyle::font(reports_type::kRefreshFontsPx, QFont::Normal).resolve(base);
    m_atFont = KKitStyle::font(reports_type::kRefreshFontsAtPx, QFont::Normal).resolve(base);
    // The status is wrapped in the bold font, so that is also the font it is measured in.
    m_status->set(status(), m_boldFont);
}

bool RdetStatusEvent::event(QEvent *event)
{
    if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange) {
        refreshFonts();
        updateGeometry();
        update();
    }
    return QWidget::event(event);
}

namespace {

// One string for measuring and painting, so the reserved width matches what is drawn. Its spaces
// are part of that width.
const QString &rdetArrow()
{
    static const QString arrow = QStringLiteral("  →  ");
    return arrow;
}

} // namespace

// What remains for the status after padding, icon, name, arrow and time. The four gaps are the
// three before the status and one before the time, and the last is kept even without a time.
// `paintEvent` steps through the same widths.
int RdetStatusEvent::statusRoom(int width) const
{
    const int icon = qRound(kRdetStatusIcon * KKitStyle::textScale());
    const QFontMetrics bold(m_boldFont);
    // The name takes its own width plus 2 px, up to a third of the row: at most 160 of 480. Beyond
    // that it is elided, so a long name cannot squeeze out the status.
    const int actor = std::min(bold.horizontalAdvance(m_actor) + 2, std::max(0, width / 3));
    const int arrow = QFontMetrics(m_plainFont).horizontalAdvance(rdetArrow());
    const int at = m_at.isEmpty() ? 0 : QFontMetrics(m_atFont).horizontalAdvance(m_at);
    // The floor of 20 keeps a usable wrapping width when the other parts fill a narrow row.
    return std::max(20,
                    width - 2 * kRdetStatusPadX - icon - actor - arrow - at - 4 * KTheme::kSpaceS);
}

// The tallest part decides. A status wrapped to several lines makes the row grow, while the other
// parts stay one line high.
int RdetStatusEvent::heightForWidth(int width) const
{
    const int icon = qRound(kRdetStatusIcon * KKitStyle::textScale());
    const int content = std::max({icon, rdetLineHeight(m_boldFont), rdetLineHeight(m_atFont),
                                  m_status->height(statusRoom(width))});
    return content + 2 * kRdetStatusPadY;
}

QSize RdetStatusEvent::sizeHint() const
{
    const int width = 480;
    return {width, heightForWidth(width)};
}

QSize RdetStatusEvent::minimumSizeHint() const
{
    return {120, heightForWidth(120)};
}

void RdetStatusEvent::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = m_colour;
    // Fades a copy, because the icon and the status text below use `m_colour` itself.
    tint.setAlphaF(0.08f);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(rect()), 12, 12);

    // Taken from the real height, so each part stays centred when the row is given more than
    // `heightForWidth` asked for.
    const int content = height() - 2 * kRdetStatusPadY;
    const int icon = qRound(kRdetStatusIcon * KKitStyle::textScale());
    int x = kRdetStatusPadX;
    KKitStyle::paintIcon(p, QRectF(x, kRdetStatusPadY + (content - icon) / 2.0, icon, icon),
                         KIcons::named(QStringLiteral("swap_horiz"), m_colour), m_colour);
    x += icon + KTheme::kSpaceS;
    const QFontMetrics bold(m_boldFont);
    const int actor = std::min(bold.horizontalAdvance(m_actor) + 2, std::max(0, width() / 3));
    const int line = rdetLineHeight(m_boldFont);
    const int lineTop = kRdetStatusPadY + (content - line) / 2;
    p.setFont(m_boldFont);
    p.setPen(KTheme::kText);
    p.drawText(QRect(x, lineTop, actor, line),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               bold.elidedText(m_actor, Qt::ElideRight, actor));
    x += actor + KTheme::kSpaceS;
    const int arrow = QFontMetrics(m_plainFont).horizontalAdvance(rdetArrow());
    p.setFont(m_plainFont);
    p.setPen(KTheme::kMuted);
    p.drawText(QRect(x, lineTop, arrow, line),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, rdetArrow());
    x += arrow + KTheme::kSpaceS;
    const int room = statusRoom(width());
    const int statusHeight = m_status->height(room);
    p.setPen(m_colour);
    // Centred as a block: with 60 px of content and a 40 px status, it starts 10 px below the
    // padding.
    m_status->draw(p, QPointF(x, kRdetStatusPadY + (content - statusHeight) / 2.0), room);
    if (!m_at.isEmpty()) {
        const QFontMetrics atMetrics(m_atFont);
        const int at = atMetrics.horizontalAdvance(m_at);
        const int atLine = rdetLineHeight(m_atFont);
        p.setFont(m_atFont);
        p.setPen(KTheme::kMuted);
        // Anchored to the right edge instead of following `x`, so the times of rows of equal width
        // line up.
        p.drawText(QRect(width() - kRdetStatusPadX - at, kRdetStatusPadY + (content - atLine) / 2,
                         at, atLine),
                   Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_at);
    }
}
