/*
 * Builds the desktop shell's left column in one of three forms (rail, web menu tree or module
 * list) and the user card opened from its panel. State enters through `KDeskSidebar::setState`,
 * which compares joined text signatures with the last ones and then remakes the column, refreshes
 * the user panel or just passes the selection to the tree. Columns and rows are replaced rather
 * than edited, often from a click on one of their own rows, so old widgets are hidden and deleted
 * later, and scroll position and focus order are restored after. Fold state lives in two
 * process-wide sets that the tree reads on each rebuild. A choice in the user card comes back to
 * the panel as a small map, which `openMenu` turns into a call of one of its hooks or a sign-out.
 */
#include "shell/desk_sidebar.h"
#include "shell/line_label.h"
#include "shell/shell_look.h"

#include "core/detach.h"
#include "core/session.h"
#include "foundation/sign_out.h"
#include "l10n/s.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "screens/menus/menus.h"
#include "shell/shell_type.h"
#include "ui/image/person_avatar.h"
#include "ui/kit/links.h"
#include "ui/kit/search_field.h"
#include "ui/kit/sections.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/runtime_input.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// Width in pixels of the tree and module columns. Row hints and the room for module names derive
// from it, and the column's side margins of 10 leave 256 for its parts.
constexpr int kSidebarWidth = 276;

// Makes a one-line label. An empty `style` sets no style sheet at all, so the label keeps what it
// inherits. Callers that pass no parent rely on the layout they add it to for one.
QLabel *plainLabel(const QString &text, const QString &style, QWidget *parent = nullptr)
{
    auto *label = new KLineLabel(text, parent);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

} // namespace

namespace desk_sidebar {

/// The footer's full-width button: its label on one line, cut with an ellipsis only when the
/// sidebar's width cannot hold it whole (the whole label stays its tool tip and accessible name).
class FooterButton final : public QPushButton {
public:
    FooterButton(const QIcon &icon, QString label, QWidget *parent)
        : QPushButton(icon, label, parent), m_label(label)
    {
        // Set once from the full label, because the visible text may later be a shortened one and
        // would otherwise become the name.
        setAccessibleName(m_label);
        // Ignored across: the label's length must not widen the column, and `fit()` adapts the
        // text to the width instead.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

protected:
    // The base class runs first, so that the new size, style or font is in force when `fit()`
    // measures. The layout request that a changed text can cause is not among the four types, so
    // `fit()` does not set itself off again.
    bool event(QEvent *event) override
    {
        const bool handled = QPushButton::event(event);
        if (event->type() == QEvent::Resize || event->type() == QEvent::Polish ||
            event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
            fit();
        return handled;
    }

private:
    void fit()
    {
        // What the style gives the button beside its text: padding, border, icon and spacing.
        setText(m_label);
        // Measured with the full label put back just above; with a text already cut, the button
        // could never grow back to its whole label.
        const int whole = QPushButton::sizeHint().width();
        if (whole <= width()) {
            // A label that fits needs no tool tip; one left from a narrower width is cleared.
            setToolTip(QString());
            return;
        }
        const QFontMetrics metrics(font());
        // The overshoot is taken off the text alone, so padding, border and icon need no separate
        // sums. With a 240 px label, a whole button of 300 and a width of 256, the text gets 240 -
        // 44 = 196 px. A very narrow button can make this negative, hence the floor of 0 below.
        const int room = metrics.horizontalAdvance(m_label) - (whole - width());
        setText(metrics.elidedText(m_label, Qt::ElideRight, std::max(0, room)));
        // Tool tips show text that looks like HTML as rich text; escaping keeps a `<` in the label
        // from being read as a tag.
        setToolTip(m_label.toHtmlEscaped());
    }

    // The uncut label, from which `fit()` starts each time; `text()` may hold the shortened one.
    QString m_label;
};

/// A module entry's name in the module list. It takes its text, cut with an ellipsis to `room`,
/// once the entry first shows: a list that the menu's column replaces before it shows never
/// lays out or shapes its names, so a script only they use (the Japanese of "Stock (在庫)" in
/// an English session) loads no font. Until then it measures as an empty line.
class SideLabel final : public QLabel {
public:
    // The text is deliberately not set here, and the name is just stored. Plain text keeps markup
    // characters in a name literal.
    SideLabel(const QString &name, int room) : m_name(name), m_room(room)
    {
        setTextFormat(Qt::PlainText);
    }

protected:
    // Show sets the text for the first time. Font and style changes, which also arrive before the
    // first show, count only once there is a text, or they would shape the name too early. The
    // text is set before the base class handles the event.
    bool event(QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show ||
            ((type == QEvent::FontChange || type == QEvent::StyleChange) && !text().isEmpty()))
            setText(fontMetrics().elidedText(m_name, Qt::ElideRight, m_room));
        return QLabel::event(event);
    }

private:
    QString m_name;
    // Pixels, fixed at construction: the cut does not follow the label's real width when that
    // changes.
    int m_room;
};

/// The menu link of the sidebar's selection: the link of a "wm:" key, else the link of the
/// first menu item that opens the selected page or module (a module a palette or a tile
/// opened), else "".
QString selectedUrl(const QString &selection)
{
    // "wm:/orders" gives "/orders". The link is not looked up in the menu, so the result may name
    // something the menu does not hold.
    if (selection.startsWith(QLatin1String("wm:")))
        return selection.mid(3);
    // Nothing selected and the home page both count as having no menu link.
    if (selection.isEmpty() || selection == u"home")
        return {};
    // The first match in menu order wins. An item can name its target in two ways: `route` equals
    // the selection itself, or `route` is "module" and `args.key` is the selection, as in route
    // "module" with key "stock" for the selection "stock". `args` may be absent, so it is tested
    // before it is read.
    for (const KWebMenu::Record &record : KWebMenu::instance().allItems()) {
        const QString route = kjson::str(kjson::at(record.item, "route"));
        const kjson::Object *args = kjson::obj(kjson::at(record.item, "args"));
        if (route == selection ||
            (route == u"module" && args && kjson::str(*args, "key") == selection))
            return record.url;
    }
    return {};
}

/// Puts a list whose rows were just made again back at `value`, then scrolls only as far as
/// shows its chosen row (the first with the property "selected"), if any.
void keepScroll(QScrollArea *scroll, int value)
{
    QWidget *content = scroll->widget();
    if (!content)
        return;
    // The new rows' heights are known once their layout has run.
    if (QLayout *layout = content->layout())
        layout->activate();
    // `heightForWidth` is negative when nothing in the content wraps, and then the size hint gives
    // the height. The content is never made lower than the viewport, so a short list still fills
    // it.
    const int height = content->heightForWidth(scroll->viewport()->width());
    content->resize(
        scroll->viewport()->width(),
        std::max(height > 0 ? height : content->sizeHint().height(), scroll->viewport()->height()));
    QScrollBar *bar = scroll->verticalScrollBar();
    // `setValue` clamps to the current range, so the range must be set first. Content of 900 px in
    // a viewport of 600 gives 0 to 300; an old position of 450 then ends at 300.
    bar->setRange(0, std::max(0, content->height() - scroll->viewport()->height()));
    bar->setValue(value);
    // The search stops at the first selected row, so an item listed under both the favourites and
    // its section is shown at the upper place. `isVisibleTo` is asked instead of `isVisible`
    // because the content itself may not be on screen yet.
    for (QWidget *row : content->findChildren<QWidget *>()) {
        if (row->property("selected").toBool() && row->isVisibleTo(content)) {
            // Leaves 8 px above or below the row, and does not move the list when the row is
            // already in view.
            scroll->ensureWidgetVisible(row, 0, 8);
            break;
        }
    }
}

} // namespace desk_sidebar

namespace {

/// `widget` filled with `color` from its palette (a style sheet would restyle every child).
void fillGround(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Without auto fill a child widget paints no ground of its own and the palette colour would
    // not show.
    widget->setAutoFillBackground(true);
}

// The label is a fixed square, so a tight layout cannot squeeze the icon. Without a parent it gets
// one from the layout it is added to.
QLabel *iconLabel(const QIcon &icon, int size, QWidget *parent = nullptr)
{
    auto *label = new QLabel(parent);
    label->setPixmap(icon.pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

/// A row that reacts as a whole: a click, Enter or Space runs `onTap`, a middle press
/// `onMiddle`, a right click `onContext`. It is a button to the keyboard and to screen
/// readers (named by `name(...)` after its visible text) and paints its style sheet's
/// background under the kit's hover, press and focus feedback.
class SideRow final : public KTappable {
public:
    // The three hooks are set after construction and may stay empty; each is tested before it is
    // called.
    std::function<void()> onTap;
    // Runs on the press, not on the release.
    std::function<void()> onMiddle;
    // Receives the position in global coordinates, as a popup menu needs it.
    std::function<void(QPoint)> onContext;

    explicit SideRow(QWidget *parent = nullptr) : KTappable(parent)
    {
        // Lets the style sheet's background apply to this subclass of a plain button.
        setAttribute(Qt::WA_StyledBackground);
        connect(this, &QAbstractButton::clicked, this, [this] {
            // The tap may rebuild the list that owns this row: run a copy.
            if (std::function<void()> tap = onTap)
                tap();
        });
    }

    /// Gives the row its accessible name (its visible text).
    void name(const QString &text) { setAccessibleName(text); }

protected:
    // Draws the style sheet's box and then the feedback over it; the base class's painting is not
    // called. The row's labels are child widgets, so they are painted after this and stay on top.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        paintFeedback(painter);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // With a hook set, the middle press ends here and does not reach the base class, so it
        // cannot count as a tap. Without one it is handled as the base class sees fit.
        if (event->button() == Qt::MiddleButton && onMiddle) {
            event->accept();
            onMiddle();
            return;
        }
        KTappable::mousePressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (onContext)
            onContext(event->globalPos());
    }
    [[nodiscard]] QPainterPath tapShape() const override
    {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), KTheme::kRadiusSmall - 2, KTheme::kRadiusSmall - 2);
        return shape;
    }
};

/// The favourite star of a menu item: a small flat button of its own (a button of the
/// application's style sheet would be a filled, full-height one).
class StarButton final : public KTappable {
public:
    // `favorite` is fixed for the life of the button: painting goes by it and not by the checked
    // state, which a click flips at once. The star therefore changes its look when the row is made
    // again with the new value.
    StarButton(bool favorite, QWidget *parent) : KTappable(parent), m_favorite(favorite)
    {
        setObjectName(QStringLiteral("wm_star"));
        // The same 22 px are counted on in `ItemRow::placeStar`, `sizeHint` and `paintEvent`; they
        // have to change together.
        setFixedSize(22, 22);
        setAccessibleName(S::t(QStringLiteral("wm_favorites")));
        // The checked state tells assistive tools whether the item is a favourite.
        setCheckable(true);
        setChecked(favorite);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // A 16 px icon centred in the button: (22 - 16) / 2 puts it 3 px from each edge.
        const QRectF box((width() - 16) / 2.0, (height() - 16) / 2.0, 16, 16);
        KIcons::of(m_favorite ? u"star" : u"star_border",
                   m_favorite ? KRole::kWarning : KTheme::kIconMuted)
            .paint(&p, box.toRect());
        paintFeedback(p);
    }
    [[nodiscard]] QPainterPath tapShape() const override
    {
        QPainterPath shape;
        shape.addEllipse(QRectF(rect()));
        return shape;
    }

private:
    bool m_favorite;
};

/// One item of the web menu painted as one widget: its icon, its title (bold and in the chosen
/// colour when selected), an optional subtitle (where a search hit sits), the count pill and
/// the external-link mark, with the favourite star as a button at the right. A click, Enter or
/// Space runs `onTap`; screen readers hear a button named by the title, the subtitle as its
/// description. A widget of labels and layouts per item made every search rebuild style and
/// measure hundreds of widgets.
class ItemRow final : public KTappable {
public:
    std::function<void()> onTap;

    // Copies out of `item` what painting needs and keeps no reference to it. A missing badge
    // becomes 0, which draws no pill, and an item that is not native gets the external mark.
    ItemRow(const kjson::Object &item, QString subtitle, bool selected, QWidget *parent = nullptr)
        : KTappable(parent), m_title(kjson::str(kjson::at(item, "label"))),
          m_subtitle(std::move(subtitle)), m_selected(selected),
          m_badge(kjson::num(kjson::at(item, "badge")).value_or(0)),
          m_external(!KWebMenu::isNative(item))
    {
        const QColor color = selected ? shellpal::kChosen : KTheme::kSlate;
        // The icon is coloured here for the given selection, so a row cannot change its selected
        // state later; the tree makes new rows instead.
        m_icon = KIcons::of(kjson::str(kjson::at(item, "icon")), color);
        setAccessibleName(m_title);
        setAccessibleDescription(m_subtitle);
        // `keepScroll` finds the row to bring into view by this property.
        setProperty("selected", selected);
        setProperty("subtitle", m_subtitle);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(this, &QAbstractButton::clicked, this, [this] {
            // The tap may rebuild the list that owns this row: run a copy.
            if (std::function<void()> tap = onTap)
                tap();
        });
    }

    /// The favourite star, made at once as a child of the row.
    StarButton *addStar(bool favorite)
    {
        // The row owns the star. Painting leaves room for it as soon as `m_star` is set.
        m_star = new StarButton(favorite, this);
        placeStar();
        return m_star;
    }

    // Height is the tallest of icon, texts and star plus 8. A 17 px title alone gives max(16, 17,
    // 22) + 8 = 30; with a 14 px subtitle it is 31 + 8 = 39. The texts are measured with the same
    // fonts `paintEvent` uses, so the two must stay in step.
    [[nodiscard]] QSize sizeHint() const override
    {
        const int texts = QFontMetrics(titleFont()).height() +
                          (m_subtitle.isEmpty() ? 0 : QFontMetrics(subtitleFont()).height());
        return {kSidebarWidth, std::max({16, texts, 22}) + 8};
    }
    // The row may shrink to 60 px across, since its texts are cut to fit, but its height is not
    // given up.
    [[nodiscard]] QSize minimumSizeHint() const override { return {60, sizeHint().height()}; }

protected:
    // Lays the row out by hand with two edges that move inwards: `left` passes the icon, `right`
    // passes the star, the external mark and the pill in turn. What remains between them goes to
    // the texts, so each optional part must lower `right` by its own width and gap.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(kCssColor(KCSS_SHELL_CHOSEN_FILL));
            p.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        const QColor color = m_selected ? shellpal::kChosen : KTheme::kSlate;
        int left = 10;
        m_icon.paint(&p, QRect(left, (height() - 16) / 2, 16, 16));
        left += 16 + KTheme::kSpaceS;
        // In a 256 px row with a star, this starts at 256 - 6 - 22 = 228, less one gap. The 6 and
        // the 22 mirror `placeStar`.
        int right = width() - 6 - (m_star ? 22 + KTheme::kSpaceS : 0);
        if (m_external) {
            right -= 12;
            KIcons::of(u"open_in_new", KTheme::kIconMuted)
                .paint(&p, QRect(right, (height() - 12) / 2, 12, 12));
            right -= KTheme::kSpaceS;
        }
        if (m_badge > 0) {
            const QFont font = badgeFont();
            const QString text = kdesk::badgeText(m_badge);
            const QFontMetrics metrics(font);
            // At least 20 px, so that one digit does not make a sliver: a 7 px digit would give 19
            // and gets 20, while a 22 px "99+" gets 34.
            const int w = std::max(20, metrics.horizontalAdvance(text) + 12);
            const int h = metrics.height() + 2;
            const QRect pill(right - w, (height() - h) / 2, w, h);
            p.setPen(Qt::NoPen);
            p.setBrush(kCssColor(KCSS_DIVIDER));
            // The radius is held to half the height, as a larger one would not fit: a 16 px pill
            // gets 8, not 9.
            p.drawRoundedRect(QRectF(pill), std::min(9.0, h / 2.0), std::min(9.0, h / 2.0));
            p.setFont(font);
            p.setPen(kCssColor(KCSS_TEXT_SECONDARY));
            p.drawText(pill, Qt::AlignCenter, text);
            right -= w + KTheme::kSpaceS;
        }
        // In a very narrow row the two edges can cross; the width then stops at 0 instead of going
        // negative.
        const int textWidth = std::max(0, right - left);
        const QFont title = titleFont();
        const QFontMetrics titleMetrics(title);
        const int subHeight = m_subtitle.isEmpty() ? 0 : QFontMetrics(subtitleFont()).height();
        // Centres title and subtitle as one block. In a 39 px row with heights 17 and 14, the
        // title starts at 4 and the subtitle at 21.
        int y = (height() - titleMetrics.height() - subHeight) / 2;
        p.setFont(title);
        p.setPen(color);
        p.drawText(QRect(left, y, textWidth, titleMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   titleMetrics.elidedText(m_title, Qt::ElideRight, textWidth));
        if (!m_subtitle.isEmpty()) {
            y += titleMetrics.height();
            const QFont sub = subtitleFont();
            p.setFont(sub);
            p.setPen(KRole::kTextFaint);
            p.drawText(QRect(left, y, textWidth, subHeight),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       QFontMetrics(sub).elidedText(m_subtitle, Qt::ElideRight, textWidth));
        }
        // Comes last so that the hover and press feedback lies over everything painted here.
        paintFeedback(p);
    }
    // The star sits in no layout, so it has to be moved by hand whenever the row's width or height
    // changes.
    void resizeEvent(QResizeEvent *event) override
    {
        KTappable::resizeEvent(event);
        placeStar();
    }
    [[nodiscard]] QPainterPath tapShape() const override
    {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), KTheme::kRadiusSmall - 2, KTheme::kRadiusSmall - 2);
        return shape;
    }

private:
    void placeStar()
    {
        // Right edge 6 px from the row's, centred in height: in a 30 px row the star starts at y =
        // 4. Before `addStar` there is nothing to place.
        if (m_star)
            m_star->move(width() - 6 - 22, (height() - 22) / 2);
    }
    // Bold for the chosen row. Measuring and painting both go through this, so the title is cut at
    // the width it is really drawn with.
    [[nodiscard]] QFont titleFont() const
    {
        QFont f = font();
        f.setBold(m_selected);
        return f;
    }
    [[nodiscard]] QFont subtitleFont() const
    {
        QFont f = font();
        f.setPixelSize(shell_type::kSubtitleFontPx);
        return f;
    }
    [[nodiscard]] QFont badgeFont() const
    {
        QFont f = font();
        f.setPixelSize(shell_type::kBadgeFontPx);
        f.setWeight(QFont::Bold);
        return f;
    }

    QString m_title;
    QString m_subtitle;
    bool m_selected;
    qint64 m_badge;
    bool m_external;
    QIcon m_icon;
    // A child of the row, or null while the row has no star, in which case no space is kept for
    // it.
    StarButton *m_star = nullptr;
};

/// The grey count pill: the number up to 99, "99+" from 100.
QLabel *countPill(qint64 count, const QString &style)
{
    auto *pill = plainLabel(kdesk::badgeText(count), style);
    pill->setAlignment(Qt::AlignCenter);
    // Keeps a one-digit pill about as wide as it is high, to suit its 9 px corners.
    pill->setMinimumWidth(20);
    return pill;
}

// The `KCSS_` macros are string literals joined at compile time; just the font size is filled in
// when the program starts.
const QString kGreyPill = QStringLiteral("background: " KCSS_DIVIDER "; color: " KCSS_TEXT_SECONDARY
                                         "; border-radius: 9px;"
                                         " font-size: %1px; font-weight: 700; padding: 1px 6px;")
                              .arg(shell_type::kSidebarCountPillCssPx);
const QString kRedPill =
    QStringLiteral("background: " KCSS_DANGER_STRONG "; color: white; border-radius: 9px;"
                   " font-size: %1px; font-weight: 700; padding: 1px 6px;")
        .arg(shell_type::kSidebarCountPillCssPx);

// Folding of the web menu tree: shared by every tree view, kept until the program ends.
QSet<QString> &openSections()
{
    // Holds the ids of open sections, so sections start folded. The favourites work the other way
    // round: the marker "__fav_closed" is in the set while they are folded, so they start open.
    static QSet<QString> open;
    return open;
}
QSet<QString> &openGroups()
{
    // Holds the ids of open groups, as built in `KDeskWebMenu::rebuild`. It matters just for
    // sections whose groups fold.
    static QSet<QString> open;
    return open;
}

// Gives the key under which a section's fold state is kept and its row is named. A text id is used
// as it is, a number is written out (12 becomes "12"), and a missing or null id falls back to the
// label. Two sections that share a label and have no id thus fold together.
QString sectionId(const kjson::Object &section)
{
    const kjson::Value *id = kjson::at(section, "id");
    if (id && !id->is_null()) {
        if (id->is_string())
            return kjson::str(id);
        return QString::fromStdString(boost::json::serialize(*id));
    }
    return kjson::str(kjson::at(section, "label"));
}

/// Whether two lists hold equal JSON objects (the same list, shared, at once).
bool sameObjects(const QList<kjson::Object> &a, const QList<kjson::Object> &b)
{
    // Copies of a Qt list share their storage until one is changed, so equal data pointers settle
    // the answer without comparing any JSON. Otherwise the objects are compared in order, and a
    // mere reordering counts as a difference.
    return a.size() == b.size() &&
           (a.constData() == b.constData() || std::equal(a.begin(), a.end(), b.begin()));
}

/// The wordmark 26 px high at `ratio`, or a null picture when it cannot be read.
QImage scaledWordmark(qreal ratio)
{
    // Told its format and not to guess: a reader that may guess asks every image plug-in
    // about a format none of them claims (PNG is built in), which opens all of them and the
    // libraries behind them.
    QImageReader reader(QStringLiteral(":/assets/brand/brisel-wordmark.png"), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage mark = reader.read();
    // The width follows the picture's proportions. The height is cut to whole pixels: a ratio of
    // 1.5 gives 39.
    return mark.isNull() ? QImage()
                         : mark.scaledToHeight(int(26 * ratio), Qt::SmoothTransformation);
}

/// The wordmark a worker prepares at start (`KDeskSidebar::prepareWordmark`), with its ratio.
struct PreparedWordmark {
    // Stays null when the worker could not read the picture, which `wordmarkImage` tests for.
    QImage image;
    qreal ratio = 0;
};

// Where the start-up worker's result waits to be fetched. The future itself is read and replaced
// without a lock, so preparing and fetching belong on the same thread.
QFuture<PreparedWordmark> &preparedWordmark()
{
    static QFuture<PreparedWordmark> future;
    return future;
}

/// The wordmark 26 px high at `ratio`, decoded and scaled once per ratio: the column is made
/// again as the menu, the hub and the profile answer, and the full-size picture is not kept.
/// Takes the picture prepared at start when it is ready and made for `ratio`.
QImage wordmarkImage(qreal ratio)
{
    static QImage scaled;
    static qreal scaledFor = 0;
    // Just one ratio is remembered: moving to a screen with another one scales the picture again
    // and drops the former.
    if (scaled.isNull() || scaledFor != ratio) {
        QFuture<PreparedWordmark> &prepared = preparedWordmark();
        // Asking an unfinished future for its result would block, so the picture is then read here
        // instead of being waited for.
        if (prepared.isValid() && prepared.isFinished()) {
            const PreparedWordmark ready = prepared.result();
            // The future is dropped once looked at, even when its picture has the wrong ratio, so
            // that it does not hold the image any longer.
            prepared = {};
            if (ready.ratio == ratio && !ready.image.isNull()) {
                scaled = ready.image;
                scaledFor = ratio;
                return scaled;
            }
        }
        const QImage mark = scaledWordmark(ratio);
        // A failure is not remembered: the next header tries again, and until then shows the name
        // as text.
        if (mark.isNull())
            return {};
        scaled = mark;
        scaledFor = ratio;
    }
    return scaled;
}

} // namespace

// ---- sidebar --------------------------------------------------------------------------------

void KDeskSidebar::prepareWordmark(qreal ratio)
{
    // The work goes to the global thread pool. It makes a `QImage`, which a worker thread may
    // handle, and the `QPixmap` is made later on the GUI thread. The ratio travels with the
    // picture so that a result for another screen can be told apart.
    preparedWordmark() = QtConcurrent::run([ratio] {
        return PreparedWordmark{scaledWordmark(ratio), ratio};
    });
}

// Leaves the widget with an empty layout on a white ground; the first `setState` that does not
// return early makes the column.
KDeskSidebar::KDeskSidebar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("desk_sidebar"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

// Chooses the cheapest update. A changed `sig` remakes the column, a changed `panelSig` alone
// refreshes the user panel, and otherwise at most the tree's selection moves. Anything new that
// the column shows must enter one of the two signatures, or a change to it will not appear.
void KDeskSidebar::setState(const State &state)
{
    m_state = state;
    const KWebMenu &menu = KWebMenu::instance();
    // The rail needs both its switch and a menu tree. With a tree alone the classic column shows
    // it, and without one the module list stands in.
    const QString form = (KRailMenu::instance().enabled() && menu.tree()) ? QStringLiteral("rail")
                         : menu.tree()                                    ? QStringLiteral("tree")
                                       : QStringLiteral("modules");
    // This return leaves `m_sig` as it was, so the next call compares as if this one had not
    // happened and builds the column. The width is set already, so the pages beside it do not
    // shift then.
    if (!m_body && form == u"modules" && menu.readingStored()) {
        // The first column waits for the menu's stored copy, read while the shell is built: a
        // module list made now would be replaced by the stored tree before the first frame.
        setFixedWidth(kSidebarWidth);
        return;
    }
    const KHub &hub = KHub::instance();
    // What the user panel of the classic column shows: when only this changes (the profile's
    // answer after the session's user), the panel alone shows it.
    const QString panelSig =
        QStringList{state.identity.displayName, state.identity.avatarUrl, menu.roleLabel()}.join(
            u'\x1f');
    // These count in all three forms. The parts are joined by a control character so that a text
    // moving from one field to its neighbour still changes the signature.
    QStringList parts{form, S::lang(), state.version, state.build,
                      QString::number(menu.generation())};
    // The rail gets no separate panel update: with the identity inside `sig`, a new name or
    // picture makes the rail again, and the `panelSig` branch below is not reached for it.
    if (form == u"rail")
        parts << panelSig;
    // The hub shows in the module list (and its chat entry) and in the rail; the tree column
    // holds none of it (its footer reads the workspace's address when pressed).
    if (form != u"tree") {
        parts << QString::number(hub.badge(QStringLiteral("approvals"))) << hub.webUrl()
              << QString::number(hub.hasChat());
        // Modules are compared by key and section, in the hub's order, so one added, removed or
        // moved makes the column again.
        for (const kjson::Object &module : hub.modules())
            parts << kjson::str(kjson::at(module, "key")) + u'/' +
                         kjson::str(kjson::at(module, "section"));
        // The tree keeps its search text across selections: only the module list and the
        // rail are built again for a new selection.
        parts << state.selection;
    }
    const QString sig = parts.join(u'\x1f');
    if (sig != m_sig) {
        // All three are stored before `rebuild()`, which reads `m_form`. Storing `m_panelSig` too
        // keeps the next call from updating a panel that was just made with these values.
        m_sig = sig;
        m_panelSig = panelSig;
        m_form = form;
        rebuild();
    } else if (panelSig != m_panelSig) {
        m_panelSig = panelSig;
        updatePanel();
    }
    // The tree form's signature leaves out the selection, so it is handed over here after
    // whichever branch ran. An unchanged link costs nothing, as the tree returns at once.
    if (m_tree)
        m_tree->setSelectedUrl(desk_sidebar::selectedUrl(state.selection));
}

// Tells whether the present form has a place for `key`. The rail and the tree answer by menu link,
// so a "wm:" key with a link counts without a lookup. The module list is asked through the same
// grouping that `moduleList` draws, which keeps the two in agreement. An empty key and, outside
// the module list, "home" give false.
bool KDeskSidebar::hasRow(const QString &key) const
{
    if (key.isEmpty())
        return false;
    if (m_form != u"modules")
        return !desk_sidebar::selectedUrl(key).isEmpty();
    const KHub &hub = KHub::instance();
    for (const kdesk::ModuleGroup &group :
         kdesk::moduleGroups(hub.modules(), hub.has(QStringLiteral("attendance")))) {
        for (const kdesk::ModuleEntry &entry : group.entries) {
            if (entry.key == key)
                return true;
        }
    }
    return false;
}

// Works in a fixed order: first save what outlives the column (the tree and the scroll position),
// then retire the old body, then build the form named by `m_form`. It can run from a click inside
// the column it replaces.
void KDeskSidebar::rebuild()
{
    // The tree follows the menu by itself and keeps its search text: it moves into the new
    // column instead of being made again.
    QPointer<KDeskWebMenu> keptTree = m_form == u"tree" ? m_tree : nullptr;
    // Detached from the old body, which would otherwise delete the tree along with its other
    // children.
    if (keptTree)
        keptTree->setParent(nullptr);
    else if (m_tree)
        m_tree->deleteLater();
    // Has to be read before the pointer is cleared on the next line; the old list is on its way
    // out.
    const int moduleScrolled = m_moduleScroll ? m_moduleScroll->verticalScrollBar()->value() : 0;
    m_moduleScroll = nullptr;
    if (m_body) {
        m_layout->removeWidget(m_body);
        // Hidden now, so the old and new columns are not seen together, and deleted from the event
        // loop, because one of its rows may still be in its click handler.
        m_body->hide();
        m_body->deleteLater();
    }
    if (m_form == u"rail") {
        // Lifts the fixed width that the classic column sets: that call pins minimum and maximum
        // to one value, so both are opened again here.
        setFixedWidth(QWIDGETSIZE_MAX);
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        KRailNavOptions options;
        // The hook is looked up when an item is opened, so it may be set or changed after the rail
        // is made. The tree differs: it takes its own copy of `onWebItem` when it is created.
        options.onOpenItem = [this](const kjson::Object &item) {
            if (onWebItem)
                kDetach(onWebItem(item), QStringLiteral("opening a menu item"));
        };
        options.onProfile = [this] {
            if (onOpen)
                onOpen(QStringLiteral("profile"));
        };
        options.startOpen = true;
        // The link is given once; a new selection changes the rail's signature and brings a new
        // rail.
        options.currentUrl = desk_sidebar::selectedUrl(m_state.selection);
        auto *rail = new KRailNav(std::move(options));
        // A rail that remakes its rows by itself would leave them last in the tab order, so their
        // place is set again each time.
        connect(rail, &KRailNav::rebuilt, this, &KDeskSidebar::placeInFocusChain);
        m_body = rail;
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        m_layout->addWidget(m_body);
        placeInFocusChain();
        return;
    }
    // Also brings the width back after the rail had lifted it.
    setFixedWidth(kSidebarWidth);
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("desk_sidebar_classic"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(10, 12, 10, 10);
    column->setSpacing(10);
    // The column's parts are made in it: a part moved in would be styled again with its
    // widgets (and a styled one polished again).
    column->addWidget(header(body));
    m_panel = userPanel(body);
    column->addWidget(m_panel);
    if (m_form == u"tree") {
        if (keptTree) {
            m_tree = keptTree.data();
            m_tree->setParent(body);
        } else {
            // Made in place: a tree moved in would have its rows styled again.
            m_tree = new KDeskWebMenu(onWebItem, body);
        }
        column->addWidget(m_tree, 1);
        // Taking the parent away hid the kept tree, and a new parent does not show it again.
        m_tree->show();
    } else {
        // The former tree, if there was one, has been marked for deletion above, and `setState`
        // must not pass a selection to it.
        m_tree = nullptr;
        column->addWidget(moduleList(), 1);
        auto *divider = new QWidget(body);
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: " KCSS_DIVIDER ";"));
        column->addWidget(divider);
        if (KHub::instance().hasChat()) {
            auto *chat = new SideRow(body);
            chat->setObjectName(QStringLiteral("desk_side_velchat"));
            auto *row = new QHBoxLayout(chat);
            row->setContentsMargins(8, 4, 8, 4);
            row->addWidget(iconLabel(KIcons::of(u"forum", KTheme::kSlate), 18));
            row->addWidget(plainLabel(S::t(QStringLiteral("chat_open_velchat")), {}), 1);
            chat->name(S::t(QStringLiteral("chat_open_velchat")));
            chat->onTap = [] { kDetach(KVelchat::open(), QStringLiteral("opening the chat")); };
            column->addWidget(chat);
        }
    }
    column->addWidget(footer(body));
    m_body = body;
    m_layout->addWidget(body);
    placeInFocusChain();
    // The timer is bound to the scroll area, so nothing runs if another rebuild deletes that list
    // first. A list that stood at the top needs no restoring.
    if (m_moduleScroll && moduleScrolled > 0) {
        // The list made again for a new selection stays where it was, once it has its size.
        QTimer::singleShot(0, m_moduleScroll, [scroll = m_moduleScroll, moduleScrolled] {
            if (scroll)
                desk_sidebar::keepScroll(scroll, moduleScrolled);
        });
    }
}

QString KDeskSidebar::panelName() const
{
    // The profile's name comes first, then the session's. Both can be empty early on, and the
    // panel then takes its accessible name from the profile title.
    return m_state.identity.displayName.isEmpty() ? KSession::instance().displayName()
                                                  : m_state.identity.displayName;
}

KDeskUserPanel *KDeskSidebar::userPanel(QWidget *parent)
{
    auto *panel = new KDeskUserPanel(panelName(), m_state.identity.avatarUrl,
                                     KWebMenu::instance().roleLabel(), parent);
    // The hooks read `onOpen` and `onWebItem` when called, not now, so the sidebar's owner may set
    // them later.
    panel->onProfile = [this] {
        if (onOpen)
            onOpen(QStringLiteral("profile"));
    };
    panel->onOpenItem = [this](kjson::Object item) -> QCoro::Task<void> {
        if (onWebItem)
            co_await onWebItem(std::move(item));
    };
    // The chat is not a page of the shell and opens through `KVelchat`; other keys go the same way
    // as a click on a module.
    panel->onApp = [this](const QString &key) {
        if (key == u"velchat")
            kDetach(KVelchat::open(), QStringLiteral("opening the chat"));
        else if (onOpen)
            onOpen(key);
    };
    return panel;
}

void KDeskSidebar::updatePanel()
{
    // With no panel to refresh, the column is made whole, which brings a panel with the new
    // identity where the form has one.
    if (!m_panel) {
        rebuild();
        return;
    }
    // The same panel takes the new texts: one made again would be styled and measured again
    // whole, and the old one restyled on its way out.
    m_panel->showIdentity(panelName(), m_state.identity.avatarUrl,
                          KWebMenu::instance().roleLabel());
}

void KDeskSidebar::placeInFocusChain()
{
    // The column is made again whenever the menu, the profile or the hub answers, before or
    // after the pages beside it; the sidebar itself was made in its place.
    kFocusChainAfter(kFocusBefore(this), m_body);
}

QWidget *KDeskSidebar::header(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(4, 0, 4, 0);
    auto *wordmark = new QLabel(header);
    wordmark->setObjectName(QStringLiteral("desk_wordmark"));
    const QImage mark = wordmarkImage(wordmark->devicePixelRatioF());
    if (!mark.isNull()) {
        wordmark->setPixmap(QPixmap::fromImage(mark));
    } else {
        wordmark->setText(QStringLiteral("BRISEL"));
        wordmark->setStyleSheet(
            QStringLiteral("font-weight: 800; font-size: %1px; color: " KCSS_SHELL_BRAND
                           "; letter-spacing: 1px;")
                .arg(shell_type::kSidebarWordmarkCssPx));
    }
    row->addWidget(wordmark);
    row->addStretch(1);
    const QString platform = QStringLiteral("Linux");
    const QString &v = m_state.version;
    // Version "2.4" shows as "2.4 · Linux", and without a version the platform stands alone. The
    // tool tip adds the build: "BRISEL 2.4+118 · Linux". A build without a version is not shown.
    auto *version = plainLabel(v.isEmpty() ? platform : v + QStringLiteral(" · ") + platform,
                               QStringLiteral("color: " KCSS_TEXT_FAINT "; font-size: %1px;")
                                   .arg(shell_type::kSidebarVersionCssPx),
                               header);
    version->setObjectName(QStringLiteral("desk_package_version"));
    QString tip = platform;
    if (!v.isEmpty()) {
        tip = QStringLiteral("BRISEL ") + v;
        if (!m_state.build.isEmpty())
            tip += u'+' + m_state.build;
        tip += QStringLiteral(" · ") + platform;
    }
    version->setToolTip(tip);
    row->addWidget(version);
    return header;
}

// Makes the list anew from the hub's modules, one coloured block per group, and leaves the scroll
// area in `m_moduleScroll` so that `rebuild()` can restore its position.
QWidget *KDeskSidebar::moduleList()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("desk_module_list"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setStyleSheet(QStringLiteral("background: white;"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceM);
    const KHub &hub = KHub::instance();
    for (const kdesk::ModuleGroup &group :
         kdesk::moduleGroups(hub.modules(), hub.has(QStringLiteral("attendance")))) {
        // A group whose modules are all absent leaves no title behind.
        if (group.entries.isEmpty())
            continue;
        auto *box = new QWidget(content);
        box->setObjectName(QStringLiteral("desk_group_") + group.section);
        auto *outer = new QHBoxLayout(box);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(KTheme::kSpaceS);
        auto *bar = new QWidget(box);
        bar->setFixedWidth(3);
        QColor barColor = group.color;
        barColor.setAlphaF(0.55);
        // The ARGB form keeps the transparency that the plain colour name would drop: #336699 at
        // 0.55 becomes "#8c336699".
        bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 1px;")
                               .arg(barColor.name(QColor::HexArgb)));
        outer->addWidget(bar);
        auto *inner = new QVBoxLayout;
        inner->setSpacing(1);
        auto *title = plainLabel(
            group.title.toUpper(),
            QStringLiteral("color: %1; font-size: %2px; font-weight: 800; letter-spacing: 1px;")
                .arg(group.color.name())
                .arg(shell_type::kSidebarGroupTitleCssPx));
        title->setObjectName(QStringLiteral("desk_group_title"));
        inner->addWidget(title);
        for (const kdesk::ModuleEntry &entry : group.entries) {
            const bool selected = entry.key == m_state.selection;
            auto *item = new SideRow(box);
            // The style sheet below selects the row by this very name, so the two must be built
            // from the same key.
            item->setObjectName(QStringLiteral("desk_side_") + entry.key);
            item->name(entry.label);
            item->setProperty("selected", selected);
            item->setStyleSheet(
                selected ? QStringLiteral(
                               "SideRow, QWidget#desk_side_%1 { background: " KCSS_SHELL_CHOSEN_FILL
                               "; border-radius: 6px; }")
                               .arg(entry.key)
                         : QString());
            auto *row = new QHBoxLayout(item);
            row->setContentsMargins(8, 5, 8, 5);
            row->setSpacing(KTheme::kSpaceS);
            const QColor color = selected ? shellpal::kChosen : KTheme::kSlate;
            row->addWidget(iconLabel(KIcons::of(entry.icon, color), 18));
            // 276 - 100 leaves 176 px for the name; the rest is for margins, bar, icon and a
            // possible count.
            auto *label = new desk_sidebar::SideLabel(entry.label, kSidebarWidth - 100);
            label->setStyleSheet(QStringLiteral("color: %1;%2")
                                     .arg(color.name(), selected
                                                            ? QStringLiteral(" font-weight: 700;")
                                                            : QString()));
            label->setObjectName(QStringLiteral("desk_side_label"));
            label->setMinimumWidth(20);
            // Keeps a long name from setting the row's width; the layout decides it, and the tool
            // tip carries the whole name.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            label->setToolTip(entry.label);
            row->addWidget(label, 1);
            // This is the one module with a count, and 0 shows no pill.
            if (entry.key == u"approvals") {
                const qint64 count = hub.badge(QStringLiteral("approvals"));
                if (count > 0) {
                    auto *pill = countPill(count, kRedPill);
                    pill->setObjectName(QStringLiteral("desk_side_approvals_badge"));
                    row->addWidget(pill);
                }
            }
            // A copy for the handlers: `entry` belongs to a list that is gone once this loop ends.
            const QString key = entry.key;
            item->onTap = [this, key] {
                if (onOpen)
                    onOpen(key);
            };
            item->onMiddle = [this, key] {
                if (onOpenNewTab)
                    onOpenNewTab(key);
            };
            item->onContext = [this, key, item](QPoint at) {
                QMenu menu(item);
                QAction *open = menu.addAction(S::t(QStringLiteral("desk_tab_open_new")));
                if (menu.exec(at) == open && onOpenNewTab)
                    onOpenNewTab(key);
            };
            inner->addWidget(item);
        }
        outer->addLayout(inner, 1);
        column->addWidget(box);
    }
    // Takes the spare height, so that a few groups stay at the top instead of spreading out.
    column->addStretch(1);
    // The scroll area takes ownership of `content`, which had no parent until now.
    scroll->setWidget(content);
    m_moduleScroll = scroll;
    return scroll;
}

QWidget *KDeskSidebar::footer(QWidget *parent)
{
    auto *button = new desk_sidebar::FooterButton(KIcons::of(u"open_in_new", KRole::kAccent),
                                                  S::t(QStringLiteral("mod_web")), parent);
    button->setObjectName(QStringLiteral("desk_footer_web"));
    button->setCursor(Qt::PointingHandCursor);
    // The padding and border set here are part of what `FooterButton` measures when it decides how
    // much of the label fits.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: white; border: 1px solid " KCSS_BORDER_STRONG
                       "; border-radius: 9px;"
                       " padding: 8px; color: " KCSS_TEXT_BODY
                       "; font-size: %1px; font-weight: 600;"
                       " text-align: left; }")
            .arg(shell_type::kSidebarWebButtonCssPx));
    connect(button, &QPushButton::clicked, this, [] { kOpenWeb(KHub::instance().webUrl()); });
    return button;
}

// ---- web menu tree --------------------------------------------------------------------------

KDeskWebMenu::KDeskWebMenu(std::function<QCoro::Task<void>(kjson::Object item)> onOpen,
                           QWidget *parent)
    : QWidget(parent), m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("desk_web_menu"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_search = new KSearchField(S::t(QStringLiteral("wm_search_hint")), false, this);
    m_search->setObjectName(QStringLiteral("wm_search"));
    m_search->setFixedHeight(38);
    // The inputs' padding all round would leave a field this low a 10 px text line, which cuts
    // the tops and feet of its letters: it keeps its side padding and centres the line instead.
    m_search->setStyleSheet(QStringLiteral("QLineEdit { padding-top: 0; padding-bottom: 0; }"));
    // Both signals lead to `setQuery`, which ignores a text it already has, so Enter after typing
    // does not build the list twice.
    connect(m_search, &KSearchField::changed, this,
            [this](const QString &text) { setQuery(text); });
    connect(m_search, &KSearchField::submitted, this,
            [this](const QString &text) { setQuery(text); });
    column->addWidget(m_search);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll, 1);
    // Opening a section is a change that `followMenu()` cannot see in the menu's data. When
    // `reveal()` has just opened one, `m_stale` records that the rows must be made again even if
    // the menu is the same.
    auto queue = [this] {
        const QString revealed = m_revealed;
        reveal();
        m_stale = m_stale || m_revealed != revealed;
        m_rebuildLater.request();
    };
    connect(&KWebMenu::instance(), &KWebMenu::changed, this, queue);
    connect(&KSession::instance(), &KSession::changed, this, queue);
    // Before the first `rebuild()`, so that a section it opens is already drawn open.
    reveal();
    rebuild();
}

// The tree marks the selection while making its rows, so a new link means new rows. Forgetting
// `m_revealed` lets the section of the new link open even if the user had folded it before.
void KDeskWebMenu::setSelectedUrl(const QString &url)
{
    if (url == m_selectedUrl)
        return;
    m_selectedUrl = url;
    m_revealed.clear();
    reveal();
    rebuild();
}

void KDeskWebMenu::setQuery(const QString &text)
{
    // Writing to the field may bring the same text back through `changed`. The test against
    // `m_query` below lets just one of the two calls do the work.
    if (m_search->text() != text)
        m_search->setText(text);
    if (text == m_query)
        return;
    m_query = text;
    // Other rows: the list starts at its top (a click keeps its place, a new search does not).
    m_scroll->verticalScrollBar()->setValue(0);
    rebuild();
}

// Opens the section that holds the selection, once per selection: a section the user folds
// afterwards stays folded when the menu answers again. If no section holds the link yet,
// `m_revealed` stays unset and the next answer of the menu tries again.
void KDeskWebMenu::reveal()
{
    if (m_selectedUrl.isEmpty() || m_selectedUrl == m_revealed)
        return;
    for (const kjson::Object &section : KWebMenu::instance().sections()) {
        if (KWebMenu::containsUrl(KWebMenu::sectionItems(section), m_selectedUrl)) {
            openSections().insert(sectionId(section));
            m_revealed = m_selectedUrl;
            return;
        }
    }
}

// Makes the header of a section or of the favourites. The row does not fold anything itself:
// `onTap` changes the shared set and rebuilds, and `open` just chooses the look.
QWidget *KDeskWebMenu::sectionRow(const QString &id, const QString &label, const QString &icon,
                                  const QColor &color, bool open, std::function<void()> onTap,
                                  QWidget *parent)
{
    auto *row = new SideRow(parent);
    row->setObjectName(QStringLiteral("wm_sec_") + id);
    row->name(label);
    row->setProperty("open", open);
    const QColor text = kdesk::sectionText(color);
    // Mixes the section's colour 88 % of the way to white, cutting to whole numbers: #336699 (51,
    // 102, 153) becomes (230, 236, 242). A folded section is transparent, which is why the colour
    // is written with its alpha below.
    QColor fill = open ? QColor(int(color.red() + (255 - color.red()) * 0.88),
                                int(color.green() + (255 - color.green()) * 0.88),
                                int(color.blue() + (255 - color.blue()) * 0.88))
                       : QColor(Qt::transparent);
    // Selecting by object name keeps the fill and the left border on the row and off the labels
    // inside it.
    row->setStyleSheet(
        QStringLiteral(
            "QWidget#%1 { background: %2; border-left: 3px solid %3; border-radius: 4px; }")
            .arg(row->objectName(), fill.name(QColor::HexArgb),
                 kdesk::sectionBorder(color).name()));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(KTheme::kSpaceS);
    layout->addWidget(iconLabel(KIcons::of(icon, color, QStringLiteral("folder")), 17, row));
    auto *caption =
        plainLabel(label, QStringLiteral("color: %1; font-weight: 700;").arg(text.name()), row);
    // A long section name gives way to the column's width and does not push the arrow out.
    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(caption, 1);
    layout->addWidget(iconLabel(
        KIcons::of(open ? u"expand_less" : u"expand_more", open ? text : KRole::kTextMuted), 16,
        row));
    row->onTap = std::move(onTap);
    return row;
}

QWidget *KDeskWebMenu::itemRow(const kjson::Object &item, const QString &subtitle, bool favorite,
                               QWidget *parent)
{
    const QString url = kjson::str(kjson::at(item, "url"));
    // The item is tested as a list of one, so it matches by the same rule that opens its section
    // and group. Without a selection no row is marked.
    const bool selected = !m_selectedUrl.isEmpty() && KWebMenu::containsUrl({item}, m_selectedUrl);
    auto *row = new ItemRow(item, subtitle, selected, parent);
    row->setObjectName(QStringLiteral("wm_item_") + url);
    StarButton *star = row->addStar(favorite);
    // Just the link is captured, because the row and its star may be replaced while the request
    // runs. An item without a link has nothing to toggle.
    connect(star, &QAbstractButton::clicked, this, [url] {
        if (!url.isEmpty())
            kDetach(KWebMenu::instance().toggleFavorite(url),
                    QStringLiteral("toggling a favourite"));
    });
    // Guards the tap, which runs a copy of this handler and so does not depend on the tree still
    // being there.
    QPointer<KDeskWebMenu> self(this);
    row->onTap = [self, item] {
        if (!self || !self->m_onOpen)
            return;
        // The coroutine takes the function and the item as parameters, which are copied into its
        // frame. Captures would live in the lambda object, which is gone as soon as this statement
        // ends, while the coroutine may still be waiting. The hub and the menu are refreshed after
        // the opened item's task has finished, so counts it changed can follow.
        kDetach(
            [](std::function<QCoro::Task<void>(kjson::Object)> open,
               kjson::Object it) -> QCoro::Task<void> {
                co_await open(std::move(it));
                // The item's screen can close as the program ends, after its services.
                if (KHub::hasInstance())
                    kDetach(KHub::instance().refresh(),
                            QStringLiteral("refreshing the module hub"));
                if (KWebMenu::hasInstance())
                    kDetach(KWebMenu::instance().refresh(),
                            QStringLiteral("refreshing the web menu"));
            }(self->m_onOpen, item),
            QStringLiteral("opening a menu item"));
    };
    return row;
}

void KDeskWebMenu::followMenu()
{
    // The menu answers again at every start and refresh, mostly with the tree it had (its
    // stored copy shown first): the rows are made again only when what they show changed.
    const KWebMenu &menu = KWebMenu::instance();
    // Compares the menu with the snapshot `rebuild()` took. The cheap tests come first, and
    // `m_stale` overrides them all. Anything else the rows come to show has to be added to both
    // the snapshot and this test.
    if (!m_stale && m_shown.lang == S::lang() && sameObjects(m_shown.sections, menu.sections()) &&
        sameObjects(m_shown.me, menu.me()) && sameObjects(m_shown.tools, menu.tools()) &&
        m_shown.favoriteUrls == menu.favoriteUrls())
        return;
    rebuild();
}

// Makes all rows again from the menu, the query, the selection and the shared fold sets, and then
// swaps them in. Both the search list and the tree are built here, and nothing of the old rows is
// reused.
void KDeskWebMenu::rebuild()
{
    const KWebMenu &shownMenu = KWebMenu::instance();
    m_stale = false;
    // The lists share their storage with the menu, so the snapshot is cheap and `sameObjects` can
    // often stop at the pointer test.
    m_shown = {S::lang(), shownMenu.sections(), shownMenu.me(), shownMenu.tools(),
               shownMenu.favoriteUrls()};
    // Made in place, hidden until it is the scroll area's widget: rows moved in from outside
    // would have every style sheet of theirs worked out again.
    auto *content = new QWidget(m_scroll->viewport());
    fillGround(content, Qt::white);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const KWebMenu &menu = KWebMenu::instance();
    // "  Stock " searches for "stock", and a query of blanks shows the tree.
    const QString q = m_query.trimmed().toLower();
    if (!q.isEmpty()) {
        // The hits point into the menu's own records and are used just within this call; the rows
        // copy what they need.
        const QList<const KWebMenu::Record *> hits = menu.search(q);
        if (hits.isEmpty()) {
            auto *none =
                plainLabel(S::t(QStringLiteral("wm_no_results")),
                           QStringLiteral("color: " KCSS_TEXT_MUTED "; padding: 12px;"), content);
            none->setObjectName(QStringLiteral("wm_no_results"));
            none->setWordWrap(true);
            column->addWidget(none);
        }
        for (const KWebMenu::Record *record : hits) {
            QStringList path;
            // Shows where the hit sits: "Sales › Orders", or just "Sales" when the item has no
            // group.
            for (const QString &part : {record->section, record->group}) {
                if (!part.isEmpty())
                    path << part;
            }
            column->addWidget(itemRow(record->item, path.join(QStringLiteral(" › ")),
                                      menu.isFavorite(record->url), content));
        }
    } else {
        const QList<kjson::Object> favorites = menu.favorites();
        if (!favorites.isEmpty()) {
            // The marker says "closed", so favourites are open until the user folds them, and the
            // handler below inserts it to close them.
            const bool open = !openSections().contains(QStringLiteral("__fav_closed"));
            column->addWidget(sectionRow(
                QStringLiteral("__fav"), S::t(QStringLiteral("wm_favorites")),
                QStringLiteral("star"), KRole::kWarning, open,
                [this, open] {
                    if (open)
                        openSections().insert(QStringLiteral("__fav_closed"));
                    else
                        openSections().remove(QStringLiteral("__fav_closed"));
                    // Replaces the row whose tap is running. That works because the row calls a
                    // copy of its handler and the old content is deleted later.
                    rebuild();
                },
                content));
            if (open) {
                auto *sub = new QWidget(content);
                fillGround(sub, shellpal::kSubmenu);
                auto *subColumn = new QVBoxLayout(sub);
                subColumn->setContentsMargins(0, 2, 0, 2);
                subColumn->setSpacing(1);
                for (const kjson::Object &item : favorites)
                    subColumn->addWidget(itemRow(item, {}, true, sub));
                column->addWidget(sub);
            }
        }
        for (const kjson::Object &section : menu.sections()) {
            const QString id = sectionId(section);
            // The tap handler keeps this value, which matches the row as drawn; the rebuild at its
            // end makes a new row with the new value.
            const bool open = openSections().contains(id);
            column->addWidget(sectionRow(
                id, kjson::str(kjson::at(section, "label")), kjson::str(kjson::at(section, "icon")),
                kdesk::sectionColor(section), open,
                [this, id, open] {
                    if (open)
                        openSections().remove(id);
                    else
                        openSections().insert(id);
                    rebuild();
                },
                content));
            // A folded section makes no item rows at all, so its items cost nothing until it
            // opens.
            if (!open)
                continue;
            auto *sub = new QWidget(content);
            sub->setObjectName(QStringLiteral("wm_sub"));
            fillGround(sub, shellpal::kSubmenu);
            auto *subColumn = new QVBoxLayout(sub);
            subColumn->setContentsMargins(0, 2, 0, 2);
            subColumn->setSpacing(1);
            const QList<kjson::Object> groups = kjson::objects(section, "groups");
            // Asked once for the section: either all its labelled groups fold or none does.
            const bool folds = KWebMenu::foldsGroups(groups);
            for (int g = 0; g < groups.size(); ++g) {
                const QString label = kjson::str(kjson::at(groups[g], "label"));
                const QList<kjson::Object> items = kjson::objects(kjson::at(groups[g], "items"));
                // The second group "Orders" of section "sales" becomes "sales/1/Orders". The
                // position keeps two groups with the same label apart; it also means that a group
                // which moves within its section starts folded again.
                const QString groupId = id + u'/' + QString::number(g) + u'/' + label;
                bool groupOpen = true;
                if (folds && !label.isEmpty()) {
                    // The group with the chosen item is open whatever the set says. Its header
                    // gets no tap handler below, since folding it would have no effect.
                    const bool holdsSelection =
                        !m_selectedUrl.isEmpty() && KWebMenu::containsUrl(items, m_selectedUrl);
                    groupOpen = holdsSelection || openGroups().contains(groupId);
                    auto *header = new SideRow(sub);
                    header->setObjectName(QStringLiteral("wm_grp_") + groupId);
                    header->name(label);
                    header->setProperty("open", groupOpen);
                    auto *hl = new QHBoxLayout(header);
                    hl->setContentsMargins(12, 4, 8, 4);
                    hl->addWidget(plainLabel(label.toUpper(),
                                             QStringLiteral("color: " KCSS_TEXT_MUTED
                                                            "; font-size: %1px; font-weight: 700;")
                                                 .arg(shell_type::kSidebarSectionHeaderCssPx),
                                             header),
                                  1);
                    hl->addWidget(iconLabel(
                        KIcons::of(groupOpen ? u"expand_less" : u"expand_more", KRole::kTextMuted),
                        14, header));
                    if (!holdsSelection) {
                        header->onTap = [this, groupId, groupOpen] {
                            if (groupOpen)
                                openGroups().remove(groupId);
                            else
                                openGroups().insert(groupId);
                            rebuild();
                        };
                    }
                    subColumn->addWidget(header);
                } else if (!label.isEmpty()) {
                    // Groups that do not fold get a plain caption and stay open. A group without a
                    // label gets neither header nor caption, and its items follow on directly.
                    auto *caption = plainLabel(
                        label.toUpper(),
                        QStringLiteral(
                            "color: " KCSS_TEXT_MUTED
                            "; font-size: %1px; font-weight: 700; padding: 4px 12px 0 12px;")
                            .arg(shell_type::kSidebarSectionCaptionCssPx),
                        sub);
                    caption->setObjectName(QStringLiteral("wm_caption"));
                    subColumn->addWidget(caption);
                }
                if (!groupOpen)
                    continue;
                for (const kjson::Object &item : items)
                    subColumn->addWidget(itemRow(
                        item, {}, menu.isFavorite(kjson::str(kjson::at(item, "url"))), sub));
            }
            column->addWidget(sub);
        }
    }
    column->addStretch(1);
    // Read before the swap, because `setWidget` puts the scroll bars back to 0.
    const int kept = m_scroll->verticalScrollBar()->value();
    // `setWidget` would delete the old content on the spot, with the clicked row in it. Taking it
    // out first allows it to be deleted later.
    QWidget *old = m_scroll->takeWidget();
    m_scroll->setWidget(content);
    if (old) {
        old->hide();
        old->deleteLater();
    }
    // The rows are made again on every click: the list stays where it was, with the chosen
    // row in sight.
    desk_sidebar::keepScroll(m_scroll, kept);
    // New rows would come last in the window's focus chain, after the pages.
    kFocusChainAfter(m_scroll, content);
}

// ---- user panel and menu --------------------------------------------------------------------

KDeskUserPanel::KDeskUserPanel(const QString &name, const QString &avatarUrl, const QString &role,
                               QWidget *parent)
    : KTappable(parent), m_name(name), m_avatarUrl(avatarUrl)
{
    // The name and picture were stored before this body runs, so `showIdentity` at the end finds
    // them unchanged and adds just the role.
    setObjectName(QStringLiteral("desk_user_panel"));
    // Named after the user; before the profile gives a name, after what it opens.
    setAccessibleName(name.trimmed().isEmpty() ? S::t(QStringLiteral("profile_title")) : name);
    setAttribute(Qt::WA_StyledBackground);
    connect(this, &QAbstractButton::clicked, this, &KDeskUserPanel::showMenu);
    setStyleSheet(QStringLiteral("QWidget#desk_user_panel { background: " KCSS_SURFACE_SUBTLE
                                 "; border: 1px solid " KCSS_BORDER "; border-radius: 10px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    m_avatarBox = new QWidget(this);
    m_avatarBox->setFixedSize(36, 36);
    // Made before the dot, so the dot, a later sibling, lies on top of it.
    placeAvatar();
    m_dot = new QWidget(m_avatarBox);
    m_dot->setFixedSize(10, 10);
    // 26 + 10 = 36 puts the dot in the lower right corner of the 36 px box.
    m_dot->move(26, 26);
    m_dot->setStyleSheet(QStringLiteral("background: " KCSS_SHELL_PRESENCE
                                        "; border: 2px solid white; border-radius: 5px;"));
    row->addWidget(m_avatarBox);
    m_texts = new QVBoxLayout;
    m_texts->setSpacing(2);
    m_nameLabel =
        plainLabel(name, QStringLiteral("font-weight: 600; color: " KCSS_SHELL_USER ";"), this);
    m_nameLabel->setObjectName(QStringLiteral("desk_user_name"));
    m_nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_texts->addWidget(m_nameLabel);
    row->addLayout(m_texts, 1);
    showIdentity(name, avatarUrl, role);
}

// Makes a new avatar for the stored name and picture and removes the former one. It serves the
// constructor, where there is no dot yet, and later changes, where the order under the dot has to
// be kept.
void KDeskUserPanel::placeAvatar()
{
    auto *avatar = new KPersonAvatar(m_avatarUrl, m_name, 34, KRole::kAccent, shellpal::kAvatarFill,
                                     m_avatarBox);
    avatar->setObjectName(QStringLiteral("desk_user_avatar"));
    if (m_avatar) {
        // Under the presence dot, where the one it replaces was.
        avatar->stackUnder(m_dot);
        // A child made under a visible parent stays hidden until it is shown. If the panel is not
        // on screen yet, showing the panel will do it.
        if (m_avatar->isVisible())
            avatar->show();
        delete m_avatar;
    }
    m_avatar = avatar;
}

void KDeskUserPanel::showIdentity(const QString &name, const QString &avatarUrl,
                                  const QString &role)
{
    // The avatar is made from both values, so a change of either needs a new one; the same
    // identity again leaves it alone.
    if (name != m_name || avatarUrl != m_avatarUrl) {
        m_name = name;
        m_avatarUrl = avatarUrl;
        placeAvatar();
    }
    setAccessibleName(name.trimmed().isEmpty() ? S::t(QStringLiteral("profile_title")) : name);
    if (m_nameLabel->text() != name)
        m_nameLabel->setText(name);
    // The chip exists just while there is a role. Deleting it also takes it out of the layout, and
    // the pointer is cleared so that a later role makes a new one.
    if (role.isEmpty()) {
        delete m_roleChip;
        m_roleChip = nullptr;
    } else if (!m_roleChip) {
        m_roleChip = plainLabel(role,
                                QStringLiteral("background: " KCSS_SURFACE_MUTED
                                               "; color: " KCSS_TEXT_MUTED "; border-radius: 6px;"
                                               " font-size: %1px; padding: 1px 6px;")
                                    .arg(shell_type::kSidebarRoleChipCssPx),
                                this);
        m_roleChip->setObjectName(QStringLiteral("desk_user_role"));
        // Aligned left so that the chip is as wide as its text and does not fill the line.
        m_texts->addWidget(m_roleChip, 0, Qt::AlignLeft);
        if (isVisible())
            m_roleChip->show();
    } else if (m_roleChip->text() != role) {
        m_roleChip->setText(role);
    }
}

void KDeskUserPanel::paintEvent(QPaintEvent *)
{
    // Draws the style sheet's box, then the feedback over it; the name, role and avatar are
    // children and are painted afterwards.
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    paintFeedback(painter);
}

QPainterPath KDeskUserPanel::tapShape() const
{
    QPainterPath shape;
    // The same 10 px as the border radius in the panel's style sheet, so the outline and the drawn
    // corners agree.
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    return shape;
}

void KDeskUserPanel::showMenu()
{
    // A signal cannot wait for a coroutine, so the menu runs detached under a name for its errors.
    kDetach(openMenu(), QStringLiteral("opening the user menu"));
}

// Shows the card over the panel, waits for a choice and acts on it. The panel may be deleted
// during the wait, so after it no member is touched until `self` has been tested.
QCoro::Task<void> KDeskUserPanel::openMenu()
{
    if (!isVisible() || !window())
        co_return;
    QPointer<KDeskUserPanel> self(this);
    const QPoint topLeft = mapTo(window(), QPoint(0, 0));
    QWidget *card = kDeskUserMenu();
    // In the 256 px panel the card is 232 px wide, 12 px in from each side, as is the anchor
    // below. A very narrow panel still gets a card of 120.
    card->setFixedWidth(std::max(120, width() - 24));
    const QRect anchor(topLeft.x() + 12, topLeft.y(), width() - 24, height() - 2);
    KOverlayOptions options;
    const std::optional<QVariant> picked =
        co_await KOverlayHost::of(this)->showCard(card, anchor, options);
    // The card was closed without a choice.
    if (!picked)
        co_return;
    // Built by `kDeskUserMenu`: "kind" is always there, "key" comes with "app" and "item" with a
    // menu item's JSON. The strings have to match on both sides, since an unknown kind is passed
    // over in silence.
    const QVariantMap choice = picked->toMap();
    const QString kind = choice.value(QStringLiteral("kind")).toString();
    // Signing out needs nothing of this panel, which a menu or identity change may have
    // rebuilt while the card was open; the other choices go through the panel's hooks.
    if (kind == u"logout") {
        co_await kDeskLogout();
        co_return;
    }
    if (!self)
        co_return;
    if (kind == u"profile") {
        if (onProfile)
            onProfile();
    } else if (kind == u"app") {
        if (onApp)
            onApp(choice.value(QStringLiteral("key")).toString());
    } else if (kind == u"item" && onOpenItem) {
        // The item crossed the overlay as JSON text and is read back here. If it does not parse to
        // an object, nothing is opened.
        const std::optional<kjson::Value> item =
            kjson::parse(choice.value(QStringLiteral("item")).toByteArray());
        const kjson::Object *object = item ? kjson::obj(&*item) : nullptr;
        if (object) {
            // The copy keeps the function object alive in this coroutine's frame during the wait.
            // The sidebar's hook is itself a coroutine lambda whose captures live in that object,
            // and the panel's own could be deleted meanwhile.
            const std::function<QCoro::Task<void>(kjson::Object)> open = onOpenItem;
            co_await open(*object);
        }
    }
}

QWidget *kDeskUserMenu()
{
    QFrame *card =
        kFramedBox(QStringLiteral("desk_user_menu"), KRole::kSurface, KRole::kBorder, 10);
    // A longer menu scrolls inside the card.
    card->setMaximumHeight(640);
    auto *outer = new QVBoxLayout(card);
    outer->setContentsMargins(1, 1, 1, 1);
    auto *scroll = new QScrollArea(card);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    content->setStyleSheet(QStringLiteral("background: white;"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);
    // Every entry ends here: the card closes with the choice as its result, which `openMenu` is
    // waiting for. The card is captured by value because the handlers outlive this function.
    auto pick = [card](QVariantMap choice) { KOverlayHost::close(card, QVariant(choice)); };
    // Captures by reference, as it is called just while the card is being built. The click handler
    // inside takes copies of `pick` and `choice`, since it runs later.
    auto chip = [&](const QString &name, const QString &label, const char *icon, bool danger,
                    QVariantMap choice) {
        const QColor color = danger ? KRole::kDanger : KTheme::kSlate;
        auto *button =
            new QPushButton(KIcons::of(QString::fromLatin1(icon), color), label, content);
        button->setObjectName(name);
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedHeight(30);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: white; border: 1px solid %1; "
                           "border-radius: " KCSS_RADIUS_SMALL ";"
                           " padding: 0 10px; min-height: 0; color: %2; text-align: left; }")
                .arg(danger ? QStringLiteral(KCSS_SHELL_DANGER_LINE) : QStringLiteral(KCSS_BORDER),
                     color.name()));
        QObject::connect(button, &QPushButton::clicked, card, [pick, choice] { pick(choice); });
        column->addWidget(button, 0, Qt::AlignLeft);
    };
    chip(QStringLiteral("desk_user_profile"), S::t(QStringLiteral("profile_title")), "person",
         false, {{QStringLiteral("kind"), QStringLiteral("profile")}});
    chip(QStringLiteral("desk_user_logout"), S::t(QStringLiteral("profile_logout")), "logout", true,
         {{QStringLiteral("kind"), QStringLiteral("logout")}});
    auto divider = [&] {
        auto *line = new QWidget(content);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: " KCSS_DIVIDER ";"));
        column->addWidget(line);
    };
    divider();
    auto row = [&](const QString &name, const QIcon &icon, const QString &label, qint64 badge,
                   QVariantMap choice) {
        auto *r = new SideRow(content);
        r->setObjectName(name);
        r->name(label);
        auto *layout = new QHBoxLayout(r);
        layout->setContentsMargins(6, 4, 6, 4);
        layout->setSpacing(KTheme::kSpaceS);
        layout->addWidget(iconLabel(icon, 17));
        auto *text = plainLabel(label, QStringLiteral("color: " KCSS_TEXT_BODY ";"));
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(text, 1);
        if (badge > 0)
            layout->addWidget(countPill(badge, kGreyPill));
        r->onTap = [pick, choice] { pick(choice); };
        column->addWidget(r);
    };
    const KWebMenu &menu = KWebMenu::instance();
    const KHub &hub = KHub::instance();
    auto itemChoice = [](const kjson::Object &item) {
        // The whole item goes along as JSON, so the menu may change while the card is open without
        // affecting what a click opens.
        return QVariantMap{{QStringLiteral("kind"), QStringLiteral("item")},
                           {QStringLiteral("item"), kjson::serialize(item)}};
    };
    for (const kjson::Object &item : menu.me()) {
        const QString url = kjson::str(kjson::at(item, "url"));
        const QString label = kjson::str(kjson::at(item, "label"));
        // An item without a link is named by its label instead.
        row(QStringLiteral("desk_user_item_") + (url.isEmpty() ? label : url),
            KIcons::of(kjson::str(kjson::at(item, "icon")), KTheme::kMuted), label,
            qint64(kjson::num(kjson::at(item, "badge")).value_or(0)), itemChoice(item));
    }
    if (hub.has(QStringLiteral("approvals")))
        row(QStringLiteral("desk_user_app_approvals"), KIcons::of(u"approval", KTheme::kMuted),
            S::t(QStringLiteral("mod_approvals")), hub.badge(QStringLiteral("approvals")),
            {{QStringLiteral("kind"), QStringLiteral("app")},
             {QStringLiteral("key"), QStringLiteral("approvals")}});
    // Either source is enough to offer the chat. The key "velchat" is the one the sidebar's
    // `onApp` hook treats apart.
    if (hub.hasChat() || menu.hasChat())
        row(QStringLiteral("desk_user_app_velchat"), KIcons::of(u"forum", KTheme::kMuted),
            S::t(QStringLiteral("chat_open_velchat")), 0,
            {{QStringLiteral("kind"), QStringLiteral("app")},
             {QStringLiteral("key"), QStringLiteral("velchat")}});
    const QList<kjson::Object> &tools = menu.tools();
    if (!tools.isEmpty()) {
        divider();
        auto *caption = plainLabel(menu.toolsLabel(),
                                   QStringLiteral("color: " KCSS_TEXT_FAINT "; font-size: %1px;")
                                       .arg(shell_type::kSidebarToolsCaptionCssPx));
        column->addWidget(caption);
        auto *grid = new QGridLayout;
        grid->setSpacing(6);
        // Pairs of fill and ink, taken in turn: the fifth tool gets the first pair again.
        static const QColor colors[4][2] = {{shellpal::kToolFill, shellpal::kToolInk},
                                            {KRole::kWarningTint, KRole::kWarningStrong},
                                            {KRole::kSuccessTint, KRole::kSuccessStrong},
                                            {KRole::kInfoSoft, KRole::kInfo}};
        for (int i = 0; i < tools.size(); ++i) {
            const kjson::Object &tool = tools[i];
            const QColor bg = colors[i % 4][0];
            const QColor fg = colors[i % 4][1];
            auto *tile = new SideRow(content);
            tile->setObjectName(QStringLiteral("desk_user_tool_%1").arg(i));
            tile->name(kjson::str(kjson::at(tool, "label")));
            tile->setProperty("tone", fg.name());
            // Selecting by the numbered object name keeps each tile's fill from reaching its icon
            // and text.
            tile->setStyleSheet(
                QStringLiteral("QWidget#%1 { background: %2; border-radius: " KCSS_RADIUS_SMALL
                               "; }")
                    .arg(tile->objectName(), bg.name()));
            auto *layout = new QHBoxLayout(tile);
            layout->setContentsMargins(8, 8, 8, 8);
            layout->setSpacing(6);
            layout->addWidget(iconLabel(KIcons::of(kjson::str(kjson::at(tool, "icon")), fg), 16));
            auto *text = plainLabel(kjson::str(kjson::at(tool, "label")),
                                    QStringLiteral("color: %1; font-weight: 700;").arg(fg.name()));
            // A long tool name takes a second line rather than being cut at the tile's edge.
            text->setWordWrap(true);
            // Word wrap had set the height-for-width flag on the label's own policy; a new policy
            // replaces that one, so the flag is set again. Without it the layout would not ask how
            // high the wrapped text is.
            QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            policy.setHeightForWidth(true);
            text->setSizePolicy(policy);
            layout->addWidget(text, 1);
            const QVariantMap choice = itemChoice(tool);
            tile->onTap = [pick, choice] { pick(choice); };
            // Two tiles to a line, and a last one left alone takes both columns: with five tools,
            // the one at index 4 sits in row 2, column 0 and spans 2.
            const bool lastOdd = (i == tools.size() - 1) && (tools.size() % 2 == 1);
            grid->addWidget(tile, i / 2, i % 2, 1, lastOdd ? 2 : 1);
        }
        column->addLayout(grid);
    }
    column->addStretch(1);
    scroll->setWidget(content);
    return card;
}

QCoro::Task<void> kDeskLogout()
{
    // The profile's sign-out unregisters push first, then tells the server, empties the hub
    // and ends the local session; each step's failure is ignored.
    co_await kSignOut();
}
