/*
 * Shows the system users as a painted list with tabs, filters and actions on each user. The chosen
 * tab, scope and filters live in the screen's members and go into each query; an answer becomes
 * m_page, and render() rebuilds the screen from it. sysusers::user() turns each record into tags
 * and buttons, which the view's model holds and the delegate paints. Row heights, painting and hit
 * tests all come from rowGeometry(), so what is drawn and what can be pressed agree. A pressed
 * button travels through actionPressed to press(), which opens a page or posts a confirmed change
 * and then reloads.
 */
#include "screens/organisation/system_users_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/media.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/organisation/model/endpoints.h"
#include "screens/organisation/organisation_palette.h"
#include "screens/organisation/organisation_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/confirm.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_row.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/theme/icons.h"
#include "ui/theme/palette_table.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

namespace sysusers {

// Gives the letter drawn when a user has no picture. A character outside the basic plane takes two
// QChars, and cutting it in half would leave an invalid string, so a high surrogate brings its
// partner along: "Tanaka" gives "T", a name starting with an emoji gives both halves.
QString initial(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    const int length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length);
}

// A role's colour; another role has the plain one.
constexpr KPaletteRow<QColor> kRoleColours[] = {
    {u"ceo", orgpal::kRoleCeo},
    {u"director", orgpal::kRoleDirector},
    {u"developer", orgpal::kRoleDeveloper},
    {u"manager", orgpal::kRoleManager},
};

QColor roleColor(const QString &variant)
{
    return kPaletteOf(kRoleColours, variant, orgpal::kRoleOther);
}

// The colour of a user's link to the staff; none for another link.
constexpr KPaletteRow<QColor> kLinkColours[] = {
    {u"staff", orgpal::kLinkStaff},
    {u"outsourced", orgpal::kLinkOutsourced},
};

QColor linkColor(const QString &type)
{
    return kPaletteOf(kLinkColours, type, orgpal::kLinkNone);
}

// Replaces the first "%s" only, and does not look at the inserted text again, so a name that
// itself contains "%s" stays as it is. "Stop %s?" with "Ana" gives "Stop Ana?"; a text without the
// mark comes back unchanged.
QString fillFirst(QString text, const QString &name)
{
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, name);
    return text;
}

// The total is worked out here as active plus inactive, 12 and 3 giving 15. Onboarding and
// unlinked users are not added, and the total alone has no colour of its own.
QList<KStat> counters(const SystemUsersPage &page)
{
    const SystemUsersKpis &kpis = page.kpis;
    const auto stat = [&page](const char *key, qint64 value, std::optional<QColor> color) {
        KStat out;
        out.label = page.labels.label(QString::fromLatin1(key));
        out.value = QString::number(value);
        out.color = color;
        return out;
    };
    return {stat("settings_users_kpi_total", kpis.active + kpis.inactive, std::nullopt),
            stat("settings_users_kpi_active", kpis.active, orgpal::kStaffActive),
            stat("inactive", kpis.inactive, orgpal::kUserMuted),
            stat("settings_users_kpi_onboarding", kpis.onboarding, orgpal::kUserPending),
            stat("settings_user_filter_link_unlinked", kpis.unlinked, orgpal::kLinkNone)};
}

// Gathers what painting and pressing need, so the delegate makes no decisions about rights or
// labels. The whole record is kept as well, because press() reads its detail target, edit address
// and active flag later.
User user(const SystemUserRecord &record, const SystemUsersPage &page, bool archived)
{
    const auto label = [&page](QStringView key) { return page.labels.label(key); };
    User out;
    out.record = record;
    out.id = record.id;
    out.name = record.name;
    // A reading equal to the name is dropped, and identity() then reserves no line for it.
    out.romaji = record.romaji == out.name ? QString() : record.romaji;
    out.email = record.email;
    // An address that kMediaUrlOk() turns down becomes empty, and the delegate draws the initial
    // instead.
    out.avatar = kMediaUrlOk(record.avatar) ? record.avatar : QString();
    out.initial = initial(out.name);

    out.tags.append({record.roleLabel, roleColor(record.roleVariant)});
    // The second tag depends on the kind of account: a person shows the link to the staff, any
    // other kind shows the kind itself.
    if (record.kindKey == u"person")
        out.tags.append({record.linkLabel, linkColor(record.linkType)});
    else
        out.tags.append({record.kindLabel, orgpal::kKindTag});
    if (!record.employment.isEmpty())
        out.tags.append({record.employment, orgpal::kRoleOther});

    // The archived view outranks the flag: there each user is tagged as archived, active or not.
    // The onboarding tag comes on top of this one and replaces nothing.
    const bool active = record.active;
    if (archived)
        out.statusTags.append({label(u"settings_users_scope_archived"), orgpal::kUserMuted});
    else if (active)
        out.statusTags.append({label(u"active"), orgpal::kStaffActive});
    else
        out.statusTags.append({label(u"inactive"), orgpal::kUserMuted});
    if (record.onboarding)
        out.statusTags.append({label(u"settings_user_first_access_pending"), orgpal::kUserPending});

    // A locked user keeps the toggle, archive and restore buttons, but disabled. Detail and edit
    // do not depend on the lock.
    const bool locked = record.locked;
    // openDetail() can open this one route only, so a record with another route gets no detail
    // button.
    if (record.detail.route == u"native_page")
        out.buttons.append({QStringLiteral("detail"), QStringLiteral("badge"), orgpal::kAdminNavy,
                            record.detail.label, true});
    if (kIsTrustedWebUrl(record.editUrl))
        out.buttons.append({QStringLiteral("edit"), QStringLiteral("edit"), orgpal::kRecord.fg,
                            label(u"edit"), true});
    // The action names are the strings press() and confirmAndPost() compare, so both ends have to
    // change together. A current user has at most four buttons, an archived one at most three,
    // since restore takes the place of toggle and archive.
    if (!archived) {
        out.buttons.append({QStringLiteral("toggle"),
                            active ? QStringLiteral("toggle_on") : QStringLiteral("toggle_off"),
                            active ? orgpal::kStaffActive : orgpal::kUserMuted,
                            label(u"settings_users_action_toggle"), !locked});
        out.buttons.append({QStringLiteral("archive"), QStringLiteral("archive"),
                            orgpal::kUserMuted, label(u"settings_users_action_archive"), !locked});
    } else {
        out.buttons.append({QStringLiteral("restore"), QStringLiteral("restore"),
                            orgpal::kRecord.fg, label(u"settings_users_action_restore"), !locked});
    }
    return out;
}

} // namespace sysusers

namespace sysusers_paint {

using sysusers::Mark;
using sysusers::User;

// The table head uses this same side margin in render(); with different values the headings would
// not stand over their columns.
constexpr int kPadX = 14;
constexpr int kPadY = 10;
// Also the least height of the identity block, however short the text beside the picture is.
constexpr int kAvatar = 40;
constexpr int kButton = 30;
constexpr int kButtonGap = 6;
constexpr int kTagHeight = 20;
constexpr int kTagGap = 5;

// The three fonts come from functions because rowGeometry() measures with them and the delegate
// paints with them. A font changed on one side only would clip text or leave gaps.
QFont nameFont()
{
    return KKitStyle::font(organisation_type::kNameFontPx, QFont::Bold);
}
QFont smallFont()
{
    return KKitStyle::font(organisation_type::kSmallFontPx);
}
QFont tagFont()
{
    return KKitStyle::font(organisation_type::kTagFontPx, QFont::Bold);
}

int tagWidth(const Mark &tag, int maxWidth)
{
    // Some room over the measured advance: hinting on the painted device may widen the text.
    const qreal advance = QFontMetricsF(tagFont()).horizontalAdvance(tag.text);
    // 18 covers the 8 and 6 pixels of padding in paintTag() and leaves 4 over. A measured 40
    // becomes 44.8, rounded up to 45, plus 18 is 63. A tag never gets wider than its row; its text
    // is cut instead.
    return std::min(maxWidth, int(std::ceil(advance * 1.12)) + 18);
}

/// The tags flowed from `origin` in rows of `width`: their rectangles; `height` gets the rows'.
QList<QRect> flowTags(const QList<Mark> &tags, QPoint origin, int width, int *height)
{
    QList<QRect> out;
    int x = origin.x();
    int y = origin.y();
    for (const Mark &tag : tags) {
        const int w = tagWidth(tag, width);
        // A tag moves down only when something already stands in its row, so one as wide as the
        // row does not leave an empty row above it. In a width of 200, tags of 90, 80 and 60 start
        // at 0 and 95, and the third would end at 240, so it starts the next row 25 lower; the
        // height is then 45.
        if (x > origin.x() && x + w > origin.x() + width) {
            x = origin.x();
            y += kTagHeight + kTagGap;
        }
        out.append(QRect(x, y, w, kTagHeight));
        x += w + kTagGap;
    }
    *height = tags.isEmpty() ? 0 : y + kTagHeight - origin.y();
    return out;
}

/// Where the parts of one painted row sit.
struct Geometry {
    QRect avatar;
    QRect name;
    // Stays a null rectangle when the user has no reading, which is how the delegate knows to skip
    // it. The email works the same way in the narrow layout.
    QRect romaji;
    // In the same order as the user's own tags, and so are the status tags and buttons below:
    // index i here belongs to index i there.
    QList<QRect> tags;
    QRect email;
    QList<QRect> statusTags;
    QList<QRect> buttons;
    // The full row height with the padding above and below.
    int height = 0;
};

/// The identity block (avatar, name, romaji, tags) at `x`, `y` in `width`; returns its bottom.
int identity(const User &u, int x, int y, int width, Geometry &g)
{
    g.avatar = QRect(x, y, kAvatar, kAvatar);
    const int textX = x + kAvatar + 10;
    // Keeps at least 40 pixels for the text in a very narrow column, even if it then reaches past
    // that column.
    const int textW = std::max(40, width - kAvatar - 10);
    const int nameH = QFontMetrics(nameFont()).height();
    g.name = QRect(textX, y, textW, nameH);
    int bottom = y + nameH;
    if (!u.romaji.isEmpty()) {
        const int h = QFontMetrics(smallFont()).height();
        g.romaji = QRect(textX, bottom + 1, textW, h);
        bottom += h + 1;
    }
    int tagsH = 0;
    g.tags = flowTags(u.tags, QPoint(textX, bottom + 4), textW, &tagsH);
    bottom += 4 + tagsH;
    // The picture may be taller than the text. With y at 10, a name 18 high and one row of tags,
    // the text ends at 10 + 18 + 4 + 20 = 52, below the picture's 50, so 52 counts; without the
    // tags' 20 the picture would decide.
    return std::max(bottom, y + kAvatar);
}

// Places the buttons from left to right so that the last one ends at `right`. For three buttons
// and a right edge of 386 the first starts at 386 - 90 - 12 = 284, the others at 320 and 356. A
// count of 0 gives an empty list.
QList<QRect> buttonsFrom(int right, int y, int count)
{
    QList<QRect> out;
    int x = right - count * kButton - std::max(0, count - 1) * kButtonGap;
    for (int i = 0; i < count; ++i) {
        out.append(QRect(x, y, kButton, kButton));
        x += kButton + kButtonGap;
    }
    return out;
}

// The one place that decides where the parts of a row sit. It reads the rectangle's left, top and
// width but not its height, so rowHeight() can call it with a height of 0 to learn the height.
Geometry rowGeometry(const User &u, const QRect &r, bool wide)
{
    Geometry g;
    const int inner = r.width() - 2 * kPadX;
    const int x0 = r.left() + kPadX;
    const int y0 = r.top() + kPadY;
    if (wide) {
        // Four columns have three gaps of 12 between them. The actions column has a fixed width,
        // and the other three share what is left.
        const int flexible = std::max(0, inner - sysusers::kActionsWidth - 3 * 12);
        const int nameW = flexible * 4 / 9;
        const int emailW = flexible * 3 / 9;
        // Takes the remainder instead of 2/9, so no pixel is lost to rounding: 500 splits into
        // 222, 166 and 112. render() gives the headings the same 4, 3 and 2 as stretches, and the
        // two have to stay in step.
        const int statusW = flexible - nameW - emailW;
        int bottom = identity(u, x0, y0, nameW, g);
        const int emailX = x0 + nameW + 12;
        g.email = QRect(emailX, y0, emailW, QFontMetrics(smallFont()).height());
        int statusH = 0;
        g.statusTags = flowTags(u.statusTags, QPoint(emailX + emailW + 12, y0), statusW, &statusH);
        bottom = std::max(bottom, y0 + statusH);
        // left() + width() is the edge just past the row, where QRect::right() would be one pixel
        // less.
        g.buttons = buttonsFrom(r.left() + r.width() - kPadX, y0, int(u.buttons.size()));
        bottom = std::max(bottom, y0 + kButton);
        g.height = bottom - r.top() + kPadY;
        return g;
    }
    // The narrow layout stacks the parts: the identity block, the email if there is one, then the
    // status tags on the left with the buttons on the right.
    int bottom = identity(u, x0, y0, inner, g);
    if (!u.email.isEmpty()) {
        const int h = QFontMetrics(smallFont()).height();
        g.email = QRect(x0, bottom + 6, inner, h);
        bottom += 6 + h;
    }
    // Counts a gap after every button, the last included, which becomes the space between the
    // status tags and the buttons: three buttons take 108.
    const int buttonsW = int(u.buttons.size()) * (kButton + kButtonGap);
    int statusH = 0;
    g.statusTags =
        flowTags(u.statusTags, QPoint(x0, bottom + 10), std::max(60, inner - buttonsW), &statusH);
    g.buttons = buttonsFrom(r.left() + r.width() - kPadX, bottom + 8, int(u.buttons.size()));
    // The tags start 2 pixels lower than the buttons, hence statusH + 2. One row of tags gives
    // max(22, 30) and the buttons decide; two rows give max(47, 30) and the tags do.
    bottom += 8 + std::max(statusH + 2, kButton);
    g.height = bottom - r.top() + kPadY;
    return g;
}

void paintTag(QPainter &p, const QRect &r, const Mark &tag)
{
    // A pill half a pixel inside its row box: the tag's colour at 10 % under a line at 25 %, the
    // text 8 from the start and 6 from the end, cut with "…".
    static constexpr KChipStyle kTag = kChip.withPadding({8, 0, 6, 0})
                                           .withFont(organisation_type::kTagFontPx, QFont::Bold)
                                           .withTextAtStart()
                                           .withBorder()
                                           .withInset(true);
    kPaintChip(p, r,
               kTag.withTone({tag.color, KKitStyle::withAlpha(tag.color, 0.10),
                              KKitStyle::withAlpha(tag.color, 0.25)}),
               tag.text);
}

/// Paints the rows of a SystemUsersView.
class SystemUsersDelegate final : public QStyledItemDelegate {
public:
    // The view is also the delegate's QObject parent and deletes it, so the plain pointer stays
    // valid while the delegate is in use.
    explicit SystemUsersDelegate(SystemUsersView *view) : QStyledItemDelegate(view), m_view(view) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Reads the model's list directly, because data() offers only the name.
        const User &u = m_view->usersModel()->users().at(index.row());
        QPainter &p = *painter;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect;
        p.fillRect(r, KTheme::kSurface);
        // The dividing line belongs to the top of each row but the first, so the list has none at
        // its outer edges.
        if (index.row() > 0) {
            p.setPen(QPen(orgpal::kAdminLine, 1));
            p.drawLine(r.topLeft(), r.topRight());
        }
        // Worked out afresh for each painted row from the rectangle the view gives it, with the
        // same wide flag the row's height was measured with.
        const Geometry g = rowGeometry(u, r, m_view->isWide());

        p.setPen(Qt::NoPen);
        p.setBrush(orgpal::kAvatarFill);
        p.drawEllipse(QRectF(g.avatar));
        const QPixmap picture =
            u.avatar.isEmpty()
                ? QPixmap()
                : m_view->pictures()->tile(u.avatar, true, kAvatar, m_view->devicePixelRatioF());
        // Until the picture store can give a tile, the initial fills the circle. The repaint
        // callback set in the view's constructor lets the picture take its place later.
        if (!picture.isNull()) {
            p.drawPixmap(g.avatar, picture);
        } else {
            p.setFont(KKitStyle::font(organisation_type::kSystemUsersDelegatePx, QFont::ExtraBold));
            p.setPen(KTone::kSlate600);
            p.drawText(g.avatar, Qt::AlignCenter | Qt::TextSingleLine, u.initial);
        }
        p.setFont(nameFont());
        p.setPen(KTheme::kText);
        p.drawText(g.name, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   QFontMetrics(p.font()).elidedText(u.name, Qt::ElideRight, g.name.width()));
        p.setFont(smallFont());
        p.setPen(KTheme::kMuted);
        if (!g.romaji.isNull())
            p.drawText(
                g.romaji, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                QFontMetrics(p.font()).elidedText(u.romaji, Qt::ElideRight, g.romaji.width()));
        for (qsizetype i = 0; i < g.tags.size(); ++i)
            paintTag(p, g.tags[i], u.tags[i]);
        if (!g.email.isNull()) {
            p.setFont(smallFont());
            p.setPen(KTone::kSlate600);
            p.drawText(g.email, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                       QFontMetrics(p.font()).elidedText(u.email, Qt::ElideRight, g.email.width()));
        }
        for (qsizetype i = 0; i < g.statusTags.size(); ++i)
            paintTag(p, g.statusTags[i], u.statusTags[i]);
        for (qsizetype i = 0; i < g.buttons.size(); ++i) {
            const sysusers::Button &b = u.buttons[i];
            const QRect box = g.buttons[i];
            // Only the button under the mouse is highlighted, and a disabled one keeps its plain
            // ground even then.
            const bool hovered = m_view->hover().row == index.row() && m_view->hover().button == i;
            p.setOpacity(b.enabled ? 1.0 : 0.4);
            p.setPen(QPen(KKitStyle::withAlpha(b.color, 0.45), 1));
            p.setBrush(hovered && b.enabled ? KKitStyle::withAlpha(b.color, 0.10)
                                            : QColor(KTheme::kSurface));
            // The half pixel puts the 1-pixel outline on whole pixels; on the box's own edge
            // antialiasing would spread it over two.
            p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
            KKitStyle::paintIcon(p, QRectF(box).adjusted(7, 7, -7, -7),
                                 KIcons::named(b.icon, b.color), b.color);
            // Back to full opacity, or the button painted next would inherit the fading of a
            // disabled one.
            p.setOpacity(1.0);
        }
        p.restore();
    }
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &,
                                 const QModelIndex &index) const override
    {
        // Measures with the viewport's width, as contentHeight() does, so the rows' heights add up
        // to the height the view gives itself.
        const int w = m_view->viewport()->width();
        return {w, m_view->rowHeight(index.row(), w)};
    }

private:
    SystemUsersView *m_view;
};

// The tabs come from the server, so a key not listed here is possible; it yields an empty string
// and render() leaves that tab without an icon.
QString tabIcon(const QString &key)
{
    if (key == u"list")
        return QStringLiteral("groups");
    if (key == u"generic")
        return QStringLiteral("power");
    if (key == u"agent")
        return QStringLiteral("smart_toy");
    if (key == u"velchat")
        return QStringLiteral("forum");
    return {};
}

// A key of the screen's own for the tab it adds after the server's. The leading control character
// keeps it apart from ordinary server keys. It never reaches a query: the strip's handler turns it
// into the archived scope with the tab "list".
const QString kArchiveTab = QStringLiteral("\x01archive");

} // namespace sysusers_paint

using namespace sysusers_paint;

// ---- model

void SystemUsersModel::setUsers(QList<sysusers::User> users)
{
    // The whole list is replaced within a model reset, which tells the view to drop its indexes
    // and measure the rows again.
    beginResetModel();
    m_users = std::move(users);
    endResetModel();
}

int SystemUsersModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_users.size());
}

QVariant SystemUsersModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_users.size())
        return {};
    // The name is what accessibility tools and plain text lookups get; everything else about a
    // user reaches the screen through the delegate.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_users.at(index.row()).name;
    return {};
}

// ---- view

SystemUsersView::SystemUsersView(QWidget *parent)
    : QListView(parent), m_model(new SystemUsersModel(this)), m_pictures(new KRecordPictures(this))
{
    setObjectName(QStringLiteral("su-users"));
    setModel(m_model);
    setItemDelegate(new SystemUsersDelegate(this));
    setFrameShape(QFrame::NoFrame);
    // The view is made as tall as all its rows, so the page around it does the scrolling and bars
    // here would only take away width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends move events only while a button is held, and the hover highlight
    // would not follow the mouse.
    setMouseTracking(true);
    setResizeMode(QListView::Adjust);
    // Tags wrap and some users lack a reading, so each row is measured by itself.
    setUniformItemSizes(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pictures->setRepaint([this](const QString &) { viewport()->update(); });
}

void SystemUsersView::setUsers(QList<sysusers::User> users)
{
    // Both hits hold row and button numbers of the old list. Kept across the change, they could
    // point at another user or past the end.
    m_hover = {};
    m_pressed = {};
    m_model->setUsers(std::move(users));
    // Comes after the model has the new users, since contentHeight() adds up their rows.
    setFixedHeight(contentHeight());
}

void SystemUsersView::setWide(bool wide)
{
    // layoutUsers() calls this on every resize, so an unchanged mode must cost nothing.
    if (m_wide == wide)
        return;
    m_wide = wide;
    // The same users have other heights in the other layout, so the items are laid out again and
    // the view's own height follows.
    scheduleDelayedItemsLayout();
    setFixedHeight(contentHeight());
}

int SystemUsersView::rowHeight(int row, int width) const
{
    return rowGeometry(m_model->users().at(row), QRect(0, 0, width, 0), m_wide).height;
}

int SystemUsersView::contentHeight() const
{
    // A view that is not laid out yet may have no width; 1 keeps the measuring defined, and
    // resizeEvent() corrects the height later.
    const int w = std::max(1, viewport()->width());
    int total = 0;
    for (int i = 0; i < m_model->rowCount(); ++i)
        total += rowHeight(i, w);
    return total;
}

QList<QRect> SystemUsersView::buttonRects(int row, const QRect &r) const
{
    return rowGeometry(m_model->users().at(row), r, m_wide).buttons;
}

// Looks a button up by the key it forms with its user's id and returns its place on the viewport.
// A key that matches nothing gives a default Hit.
SystemUsersView::Hit SystemUsersView::find(const QString &key) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const User &u = m_model->users().at(row);
        for (qsizetype i = 0; i < u.buttons.size(); ++i) {
            if (u.buttons[i].key(u.id) == key)
                return {row, int(i), buttonRects(row, visualRect(m_model->index(row)))[i]};
        }
    }
    return {};
}

// Tells three cases apart: outside the rows a default Hit, on a row but beside its buttons that
// row with button -1, on a button its number and rectangle. Positions are in viewport coordinates,
// as visualRect() gives them.
SystemUsersView::Hit SystemUsersView::hitAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return {};
    const QList<QRect> rects = buttonRects(index.row(), visualRect(index));
    for (qsizetype i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(pos))
            return {index.row(), int(i), rects[i]};
    }
    return {index.row(), -1, {}};
}

void SystemUsersView::mousePressEvent(QMouseEvent *event)
{
    // Only the left button can start a press. The event is not passed on to QListView, whose own
    // press handling is not wanted here.
    m_pressed = event->button() == Qt::LeftButton ? hitAt(event->position().toPoint()) : Hit();
    event->accept();
}

void SystemUsersView::mouseReleaseEvent(QMouseEvent *event)
{
    // Taken into a local and cleared at once, so every way out of this method leaves no press
    // behind.
    const Hit pressed = m_pressed;
    m_pressed = {};
    event->accept();
    if (pressed.button < 0 || event->button() != Qt::LeftButton)
        return;
    const Hit released = hitAt(event->position().toPoint());
    // The press counts only if it ends on the button where it began, so a user can slide off a
    // button to cancel.
    if (released.row != pressed.row || released.button != pressed.button)
        return;
    const sysusers::Button &b = m_model->users().at(pressed.row).buttons.at(pressed.button);
    if (b.enabled)
        Q_EMIT actionPressed(b.action, pressed.row);
}

void SystemUsersView::mouseMoveEvent(QMouseEvent *event)
{
    const Hit hit = hitAt(event->position().toPoint());
    // Moving about within one button or one empty stretch changes nothing; repainting and cursor
    // changes happen only when the pair of row and button does.
    if (hit.row != m_hover.row || hit.button != m_hover.button) {
        m_hover = hit;
        // A disabled button is still hit and still shows its tooltip, but the cursor stays an
        // arrow over it.
        bool clickable = false;
        if (hit.button >= 0)
            clickable = m_model->users().at(hit.row).buttons.at(hit.button).enabled;
        viewport()->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
    event->accept();
}

bool SystemUsersView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Hit hit = hitAt(help->pos());
        if (hit.button >= 0) {
            const QString tip = m_model->users().at(hit.row).buttons.at(hit.button).tooltip;
            // Escaped because QToolTip lays out text that looks like HTML as rich text, and a
            // label with tags in it should appear as written. The rectangle keeps the tip up while
            // the mouse stays on the button.
            QToolTip::showText(help->globalPos(), tip.toHtmlEscaped(), viewport(), hit.rect);
        } else {
            QToolTip::hideText();
        }
        // Tooltips are settled here in both cases, so the base class does not look for one of its
        // own.
        return true;
    }
    // No move event follows once the mouse has left, so the last highlight has to be taken off
    // here.
    if (event->type() == QEvent::Leave && m_hover.row >= 0) {
        m_hover = {};
        viewport()->update();
    }
    return QListView::viewportEvent(event);
}

void SystemUsersView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // Height follows width, as tags wrap differently in a narrower row. The new height causes
    // another resize, but at the same width it gives the same result, and the exchange ends.
    setFixedHeight(contentHeight());
}

// Lists a row's buttons for accessibility in the order of User::buttons, so a part's number is the
// button index that accessiblePress() expects. A button without a tooltip is named by its action.
// A row out of range gives an empty list.
QList<KPaintedRowsAccess::Part> SystemUsersView::accessibleParts(int row) const
{
    QList<Part> out;
    if (row < 0 || row >= m_model->rowCount())
        return out;
    const User &u = m_model->users().at(row);
    const QList<QRect> rects = buttonRects(row, visualRect(m_model->index(row)));
    for (qsizetype i = 0; i < u.buttons.size(); ++i)
        out.append({u.buttons[i].tooltip.isEmpty() ? u.buttons[i].action : u.buttons[i].tooltip,
                    rects[i]});
    return out;
}

void SystemUsersView::accessiblePress(int row, int part)
{
    if (row < 0 || row >= m_model->rowCount() || part < 0)
        return;
    const User &u = m_model->users().at(row);
    // Emits the same signal as a mouse click and honours the same enabled flag, so both ways lead
    // to the same confirmation.
    if (part < u.buttons.size() && u.buttons[part].enabled)
        Q_EMIT actionPressed(u.buttons[part].action, row);
}

// ---- screen

SystemUsersScreen::SystemUsersScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("SystemUsersScreen"));
    m_frame = kScreenFrame(this, QStringLiteral("su"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);

    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    m_headSlot = new QVBoxLayout;
    m_headSlot->setContentsMargins(0, 0, 0, 0);
    m_headSlot->setSpacing(KTheme::kSpaceM);
    column->addLayout(m_headSlot);

    auto *filters = new QWidget;
    m_filterSlot = new QVBoxLayout(filters);
    m_filterSlot->setContentsMargins(0, 0, 0, 0);
    // Kept by the page from the start (the filters take it in when they are built), so a
    // screen closed before its first answer does not leave it behind.
    m_search = new KSearchField;
    m_search->setParent(m_content);
    m_search->hide();
    m_search->setObjectName(QStringLiteral("su_search"));
    // The list is searched on submit only; typing by itself starts no load.
    connect(m_search, &KSearchField::submitted, this, [this] { reload(); });
    auto *filtersCard = new KCard(filters, QMargins(12, 12, 12, 12));
    filtersCard->setObjectName(QStringLiteral("su-filters"));
    column->addWidget(filtersCard);

    m_results = new QLabel;
    m_results->setObjectName(QStringLiteral("su-results"));
    // The text comes from a server label, and plain format keeps QLabel from reading markup in it.
    m_results->setTextFormat(Qt::PlainText);
    m_results->setFont(
        KKitStyle::font(organisation_type::kSystemUsersScreenResultsPx, QFont::DemiBold));
    column->addWidget(m_results);

    auto *users = new QWidget;
    auto *usersColumn = new QVBoxLayout(users);
    usersColumn->setContentsMargins(0, 0, 0, 0);
    usersColumn->setSpacing(0);
    m_tableHead = new QWidget;
    m_tableHead->setObjectName(QStringLiteral("su-table-head"));
    // A plain QWidget does not paint its palette's window colour unless this is set, so the head's
    // ground depends on it.
    m_tableHead->setAutoFillBackground(true);
    QPalette headPalette = m_tableHead->palette();
    headPalette.setColor(QPalette::Window, orgpal::kAdminHead);
    m_tableHead->setPalette(headPalette);
    // Installs an empty layout on the head. render() fills it and casts it to QHBoxLayout, so the
    // type has to stay the same.
    new QHBoxLayout(m_tableHead);
    usersColumn->addWidget(m_tableHead);
    m_view = new SystemUsersView;
    connect(m_view, &SystemUsersView::actionPressed, this, &SystemUsersScreen::press);
    usersColumn->addWidget(m_view);
    m_empty = new QWidget;
    new QVBoxLayout(m_empty);
    m_empty->layout()->setContentsMargins(0, 0, 0, 0);
    usersColumn->addWidget(m_empty);
    auto *usersCard = new KCard(users, QMargins(0, 0, 0, 0));
    usersCard->setObjectName(QStringLiteral("su-users-card"));
    m_usersCard = usersCard;
    column->addWidget(m_usersCard);

    m_webSlot = new QVBoxLayout;
    m_webSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_webSlot);
    column->addStretch(1);
    m_frame.scroll->setWidget(m_content);
    render();
}

QString SystemUsersScreen::t(const QString &key) const
{
    // Labels arrive with the page. Before that the key itself comes back, which is why titleText()
    // turns to the app's own texts until then.
    return m_page ? m_page->labels.label(key) : key;
}

QString SystemUsersScreen::titleText() const
{
    return m_page ? t(QStringLiteral("settings_users_title"))
                  : S::t(QStringLiteral("mod_system_users"));
}

QCoro::Task<void> SystemUsersScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["tab"] = kjson::jstr(m_tab);
    query["scope"] = kjson::jstr(m_scope);
    query["status"] = kjson::jstr(m_status);
    // "all" for role or link means no filter, and the key is left out. For the status "all" is a
    // value of its own and is sent.
    if (m_role != u"all")
        query["role"] = kjson::jstr(m_role);
    if (m_link != u"all")
        query["link"] = kjson::jstr(m_link);
    const QString search = m_search->text().trimmed();
    if (!search.isEmpty())
        query["q"] = kjson::jstr(search);
    QCoro::Task<kjson::Object> pending = KApi::instance().get(
        area::organisation::endpoints::kSystemUsersPage.url(), std::move(query));
    const kjson::Object page = co_await std::move(pending);
    // Checked before m_page changes, so a late answer cannot replace what a newer load has shown.
    // A failed request leaves by exception before this point, and the former page stays.
    if (!ticket)
        co_return;
    m_page = SystemUsersPage::fromJson(page);
    render();
    Q_EMIT pageShown();
}

// Changes tab or scope and drops the other filters, because a role or search chosen for one list
// may leave the next one empty. Any scope but "archived" counts as active. m_scope is set before
// archived() is asked, and the single reload comes last, so the query sees all the new values
// together.
void SystemUsersScreen::go(const QString &scope, const QString &tab)
{
    m_scope = scope == u"archived" ? QStringLiteral("archived") : QStringLiteral("active");
    m_tab = tab;
    // The archived list has no status selector, so it starts with "all"; the default "active"
    // would narrow it with no control to undo that.
    m_status = archived() ? QStringLiteral("all") : QStringLiteral("active");
    m_role = QStringLiteral("all");
    m_link = QStringLiteral("all");
    m_search->clear();
    reload();
}

// The names are those renderFilters() gives its dropdowns. Another name changes no filter but
// still reloads.
void SystemUsersScreen::setFilter(const QString &name, const QString &value)
{
    if (name == u"status")
        m_status = value;
    else if (name == u"role")
        m_role = value;
    else if (name == u"link")
        m_link = value;
    reload();
}

void SystemUsersScreen::press(const QString &action, int row)
{
    const QList<sysusers::User> &users = m_view->usersModel()->users();
    if (row < 0 || row >= users.size())
        return;
    // A copy, because a reload may replace the view's users while the coroutine started below is
    // still waiting.
    const SystemUserRecord record = users.at(row).record;
    if (action == u"detail") {
        kDetach(openDetail(record.detail), QStringLiteral("opening a user"));
    } else if (action == u"edit") {
        kOpenWeb(record.editUrl);
    } else {
        // Everything that is neither detail nor edit changes data on the server, and so goes
        // through a confirmation first.
        kDetach(confirmAndPost(record, action), QStringLiteral("changing a user"));
    }
}

QCoro::Task<void> SystemUsersScreen::openDetail(SystemUserDetail detail)
{
    // The opened page may stay up for long and this screen may be gone when it closes. The guard
    // is asked before reload(), which picks up whatever was changed there.
    QPointer<SystemUsersScreen> self(this);
    KOpenParams params;
    params.id = detail.id;
    params.args = detail.args;
    params.label = detail.label;
    QCoro::Task<QVariant> opened = KNav::instance().open(QStringLiteral("native_page"), params);
    co_await std::move(opened);
    if (self)
        self->reload();
}

// Takes record and action by value: they live in the coroutine's frame, while references might not
// outlast the first wait. Every wait is followed by a test of `self` before a member is touched.
QCoro::Task<void> SystemUsersScreen::confirmAndPost(SystemUserRecord record, QString action)
{
    QPointer<SystemUsersScreen> self(this);
    const QString name = record.name;
    const qint64 id = record.id;
    kjson::Object body;
    QString text;
    bool danger = false;
    if (action == u"toggle") {
        // The request names the wanted state rather than asking for a flip. For an active user
        // `activate` is false: the text is the one for deactivating, the dialog is marked as
        // dangerous and target_active is 0.
        const bool activate = !record.active;
        const QString message = sysusers::fillFirst(
            t(activate ? QStringLiteral("settings_user_toggle_activate_message")
                       : QStringLiteral("settings_user_toggle_deactivate_message")),
            name);
        text = t(QStringLiteral("settings_user_toggle_modal_title")) + QStringLiteral("\n\n") +
               message;
        danger = !activate;
        body["action"] = "toggle_active";
        body["user_id"] = id;
        body["target_active"] = activate ? 1 : 0;
    } else {
        // Only "archive" archives; any other action that gets here is treated as a restore, which
        // is not marked as dangerous.
        const bool archive = action == u"archive";
        text = t(archive ? QStringLiteral("settings_users_action_archive")
                         : QStringLiteral("settings_users_action_restore")) +
               QStringLiteral("\n\n") + name;
        danger = archive;
        body["action"] = archive ? "archive_user" : "restore_user";
        body["user_id"] = id;
    }
    QCoro::Task<bool> asking = mpConfirm(this, text, danger);
    const bool confirmed = co_await std::move(asking);
    // Comes before the answer is looked at, since even a refusal emits a signal of this screen.
    if (!self)
        co_return;
    if (!confirmed) {
        Q_EMIT actionDone();
        co_return;
    }
    try {
        QCoro::Task<kjson::Object> posting = KApi::instance().post(
            area::organisation::endpoints::kSystemUsersPage.url(), kjson::Value(std::move(body)));
        const kjson::Object answer = co_await std::move(posting);
        if (!self)
            co_return;
        mpToast(this, kjson::str(answer, "message"));
        // The list is not changed locally; the new state shows once the server has sent the page
        // again. On a failure there is no reload, only a message.
        reload();
    } catch (const KApiError &error) {
        if (!self)
            co_return;
        mpToast(this, kFailureText(error), KToneKind::Danger);
    } catch (...) {
        if (!self)
            co_return;
        mpToast(this, S::t(QStringLiteral("common_error")), KToneKind::Danger);
    }
    // Reached after success and after failure, and a refused dialog emits the same signal above.
    // It does not wait for the reload to finish; pageShown tells that.
    Q_EMIT actionDone();
}

// ---- view

void SystemUsersScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // Before the first page there are no rows to arrange, and renderFilters(), which layoutUsers()
    // may call, reads m_page.
    if (m_page)
        layoutUsers();
}

void SystemUsersScreen::render()
{
    m_frame.bar->setTitle(titleText());
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    m_frame.body->setCurrentWidget(m_frame.scroll);
    const SystemUsersPage &page = *m_page;

    // The hero and the tab strip are built anew for each answer, so their predecessors are deleted
    // here with their layout items.
    while (QLayoutItem *item = m_headSlot->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("manage_accounts"), orgpal::kAdminNavy);
    params.softIcon = true;
    params.accent = orgpal::kAdminNavy;
    params.title = t(QStringLiteral("settings_users_title"));
    params.subtitle = page.subtitle;
    auto *chips = new KStatChips(sysusers::counters(page));
    chips->setObjectName(QStringLiteral("su-kpis"));
    params.bottom = chips;
    // The button's callback keeps its own copy of the address, as m_page may hold another page by
    // the time it is clicked.
    const QString newUrl = page.newUrl;
    if (kIsTrustedWebUrl(newUrl))
        params.actions.append({t(QStringLiteral("settings_user_create_button")),
                               KIcons::named(QStringLiteral("person_add"), Qt::white),
                               [newUrl] { kOpenWeb(newUrl); }, KActionKind::Primary});
    auto *hero = new KPageHero(std::move(params));
    hero->setObjectName(QStringLiteral("su-hero"));
    m_headSlot->addWidget(hero);

    QList<KTab> tabs;
    for (const SystemUsersTab &tab : page.tabs) {
        KTab chip;
        chip.key = tab.key;
        chip.label = tab.label;
        const QString icon = tabIcon(chip.key);
        if (!icon.isEmpty())
            chip.icon = KIcons::named(icon, KTheme::kMuted);
        chip.count = tab.count;
        tabs.append(std::move(chip));
    }
    tabs.append({kArchiveTab, t(QStringLiteral("settings_users_scope_archived")),
                 KIcons::named(QStringLiteral("inventory_2"), KTheme::kMuted), std::nullopt});
    // In the archived scope m_tab is "list", which would select an ordinary tab, so the screen's
    // own key is passed instead.
    auto *strip = new KTabStrip(tabs, archived() ? kArchiveTab : m_tab);
    strip->setObjectName(QStringLiteral("su-tabs"));
    for (KTabButton *button : strip->buttons())
        button->setObjectName(button->tab().key == kArchiveTab
                                  ? QStringLiteral("su_archive")
                                  : QStringLiteral("su_tab_") + button->tab().key);
    connect(strip, &KTabStrip::changed, this, [this](const QString &key) {
        if (key == kArchiveTab)
            go(QStringLiteral("archived"), QStringLiteral("list"));
        else
            go(QStringLiteral("active"), key);
    });
    m_headSlot->addWidget(strip);

    renderFilters();

    const QList<SystemUserRecord> &rows = page.rows;
    QString results = t(QStringLiteral("settings_user_filter_results_count"));
    // The number is that of the rows in this answer: ":count users" with 12 rows reads "12 users".
    results.replace(QLatin1String(":count"), QString::number(rows.size()));
    m_results->setText(results);

    // One user for each record in the same order, so the row number the view reports is also the
    // index press() uses.
    QList<sysusers::User> users;
    for (const SystemUserRecord &row : rows)
        users.append(sysusers::user(row, page, archived()));
    m_view->setUsers(std::move(users));

    while (QLayoutItem *item = m_empty->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (rows.isEmpty()) {
        auto *empty = new KEmpty(archived() ? t(QStringLiteral("settings_users_archived_empty"))
                                            : t(QStringLiteral("settings_users_empty")),
                                 KIcons::named(QStringLiteral("person_off"), KTheme::kMuted));
        empty->setObjectName(QStringLiteral("su-empty"));
        m_empty->layout()->addWidget(empty);
    }
    m_empty->setVisible(rows.isEmpty());
    m_view->setVisible(!rows.isEmpty());

    QLayout *head = m_tableHead->layout();
    while (QLayoutItem *item = head->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The margins, the gap of 12, the stretches 4, 3 and 2 and the fixed actions width repeat the
    // arithmetic of rowGeometry(); a change to one needs the same change in the other.
    head->setContentsMargins(kPadX, 8, kPadX, 8);
    static_cast<QHBoxLayout *>(head)->setSpacing(12);
    const auto heading = [this](const QString &key, int stretch, int width = 0) {
        auto *label = new KKitLabel(t(key), organisation_type::kSystemUsersScreenLabelBoldPx,
                                    QFont::Bold, KTheme::kMuted);
        if (width > 0) {
            label->setFixedWidth(width);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        static_cast<QHBoxLayout *>(m_tableHead->layout())->addWidget(label, stretch);
    };
    heading(QStringLiteral("name"), 4);
    heading(QStringLiteral("email"), 3);
    heading(QStringLiteral("status"), 2);
    heading(QStringLiteral("actions"), 0, sysusers::kActionsWidth);

    while (QLayoutItem *item = m_webSlot->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto *web = new KOpenWebButton(page.webUrl);
    web->setObjectName(QStringLiteral("su-web"));
    m_webSlot->addWidget(web);
    // Comes last because it looks at the number of rows in the view to decide whether the table
    // head shows.
    layoutUsers();
}

void SystemUsersScreen::renderFilters()
{
    // The search field outlives the controls around it (its text and focus stay).
    m_search->setParent(m_content);
    m_search->hide();
    // Deletes the former host with the dropdowns in it. The search field has to be out of it by
    // now, or it would be deleted as the host's child.
    while (QLayoutItem *item = m_filterSlot->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool wide = width() >= sysusers::kTableFrom;
    auto *host = new QWidget;
    // Wide: the controls flow 10 apart at their own widths; narrow: each takes the full width.
    QLayout *flow = wide ? static_cast<QLayout *>(new KFlowLayout(host, 10, 10))
                         : static_cast<QLayout *>(new QVBoxLayout(host));
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(10);
    const auto sized = [wide](QWidget *control, int wideWidth) {
        if (wide) {
            control->setFixedWidth(wideWidth);
        } else {
            // The search field is reused, so in the narrow layout it may still carry the fixed
            // width of the wide one; both limits have to be lifted again.
            control->setMinimumWidth(0);
            control->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    };
    m_search->setParent(host);
    m_search->setPlaceholderText(t(QStringLiteral("settings_user_filter_search_placeholder")));
    sized(m_search, 300);
    flow->addWidget(m_search);
    // setParent() hides a widget, so the field needs an explicit show() after each move.
    m_search->show();
    const auto dropdown = [this, flow, sized](const QString &name, const QString &caption,
                                              const QList<std::pair<QString, QString>> &options,
                                              const QString &current) {
        auto *box = new QWidget;
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(4);
        boxColumn->addWidget(new KKitLabel(caption, organisation_type::kRenderFiltersBoldPx,
                                           QFont::Bold, KTheme::kMuted));
        auto *combo = new QComboBox;
        // Remembers whether the current value is among the options; if it is not, the box shows
        // its first entry.
        bool found = false;
        for (const auto &[value, text] : options) {
            combo->addItem(text, value);
            found = found || value == current;
        }
        combo->setCurrentIndex(found ? combo->findData(current) : 0);
        // The name ends with the selected value, "su_role_all" for instance, so it can be formed
        // only after the index is set.
        combo->setObjectName(QStringLiteral("su_") + name + QLatin1Char('_') +
                             combo->currentData().toString());
        // activated fires for the user's choice only, so setting the index above starts no reload.
        connect(combo, &QComboBox::activated, this, [this, combo, name](int index) {
            setFilter(name, combo->itemData(std::max(0, index)).toString());
        });
        boxColumn->addWidget(combo);
        sized(box, 210);
        flow->addWidget(box);
    };
    // Archived users are listed whatever their status, so this selector is left out for them.
    if (!archived())
        dropdown(QStringLiteral("status"), t(QStringLiteral("status")),
                 {{QStringLiteral("active"), t(QStringLiteral("active"))},
                  {QStringLiteral("inactive"), t(QStringLiteral("inactive"))},
                  {QStringLiteral("all"), t(QStringLiteral("all"))}},
                 m_status);
    QList<std::pair<QString, QString>> roles{{QStringLiteral("all"), t(QStringLiteral("all"))}};
    // The count stands behind the role's label, as in "Manager (3)", while the key alone goes into
    // the query.
    for (const SystemUsersRole &role : m_page->roles)
        roles.append({role.key, role.label + QStringLiteral(" (") + role.count + QLatin1Char(')')});
    dropdown(QStringLiteral("role"), t(QStringLiteral("role")), roles, m_role);
    dropdown(
        QStringLiteral("link"), t(QStringLiteral("settings_users_nav_link_filter")),
        {{QStringLiteral("all"), t(QStringLiteral("settings_users_link_all"))},
         {QStringLiteral("staff"), t(QStringLiteral("employees"))},
         {QStringLiteral("outsourced"), t(QStringLiteral("outsourced"))},
         {QStringLiteral("unlinked"), t(QStringLiteral("settings_user_filter_link_unlinked"))}},
        m_link);
    m_filterSlot->addWidget(host);
}

void SystemUsersScreen::layoutUsers()
{
    const bool wide = width() >= sysusers::kTableFrom;
    const bool rows = m_view->usersModel()->rowCount() > 0;
    // The headings belong to columns, so they show only in the wide layout and only above at least
    // one row.
    m_tableHead->setVisible(wide && rows);
    m_view->setWide(wide);
    const QString shownFor = wide ? QStringLiteral("wide") : QStringLiteral("narrow");
    // The property records which layout the filters were last built for. Dragging the window
    // within one layout therefore keeps the controls, and only crossing kTableFrom rebuilds them.
    // Unset, it reads as an empty string and matches neither value.
    if (property("filtersFor").toString() != shownFor) {
        setProperty("filtersFor", shownFor);
        renderFilters();
    }
}
