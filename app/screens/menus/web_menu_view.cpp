/*
 * Builds the scrolling menu page: fixed leading widgets, a search field and a footer around one
 * replaceable body. Changes in the menu, hub or session, a new query, and taps on section or group
 * headers all lead to rebuild(), which throws the body away and fills a new one with either the
 * home page or the search results. Since no body widget outlives a rebuild, the open state of
 * sections and groups is kept in two sets outside the view. Taps and long presses start detached
 * coroutines that open an item or toggle a favourite.
 */
#include "screens/menus/web_menu_view.h"
#include "core/json_read.h"
#include "screens/menus/menus_palette.h"

#include "core/detach.h"
#include "core/session.h"
#include "l10n/s.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "screens/menus/menu_widgets.h"
#include "screens/menus/menus_type.h"
#include "screens/menus/model/web_menu.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panel_body.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Pairs a section id with its fixed colour, written as 0xAARRGGBB.
struct SectionColour {
    const char *id;
    QRgb rgb;
};
constexpr SectionColour kSectionColours[] = {
    {"prototype-central", 0xFF1E5DC8},    {"prototype-sales", 0xFF4F46E5},
    {"prototype-production", 0xFFEA580C}, {"prototype-seizou-division", 0xFFD97706},
    {"prototype-logistics", 0xFF16A34A},  {"prototype-commercial", 0xFFDB2777},
    {"prototype-digital", 0xFF7C3AED},    {"prototype-administrative", 0xFF0D9488},
    {"prototype-restricted", 0xFFDC2626}, {"prototype-settings", 0xFF475569},
};

// Identities of the sections now expanded. The set is static, so it is shared by all views and
// survives both a rebuild and the end of a view; resetOpenState() empties it.
QSet<QString> &openSections()
{
    static QSet<QString> set;
    return set;
}

// Keys of the folding groups the user has opened, in the form that section() builds. Shared and
// kept like openSections().
QSet<QString> &openGroups()
{
    static QSet<QString> set;
    return set;
}

// Extras are told apart by key because appExtras() sets no icon on them; a key that matches
// neither test, such as the chat entry's, gets the forum icon. Other items use their own icon
// field.
QIcon itemIcon(const KMenuItem &item, bool extra, const QColor &color)
{
    if (extra) {
        const QString &key = item.key;
        if (key == u"approvals")
            return KIcons::named(QStringLiteral("approval"), color);
        if (key == u"notifications")
            return KIcons::named(QStringLiteral("notifications"), color);
        return KIcons::named(QStringLiteral("forum"), color);
    }
    return KIcons::of(item.icon, color);
}

} // namespace

KWebMenuView::KWebMenuView(QList<QWidget *> leading, QWidget *footer, QString activeUrl,
                           QWidget *parent)
    : QWidget(parent), m_footer(footer), m_activeUrl(std::move(activeUrl))
{
    setObjectName(QStringLiteral("KWebMenuView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);
    auto *content = new QWidget;
    // Widgets added to this column become children of the content widget, so the leading views and
    // the footer are owned by it and stay in place while the body is swapped.
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceM, KTheme::kSpaceL,
                                 KTheme::kSpaceL);
    m_column->setSpacing(KTheme::kSpaceS);
    for (QWidget *view : leading)
        m_column->addWidget(view);
    m_search = new KSearchField(S::t(QStringLiteral("wm_search_hint")), false, content);
    m_search->setObjectName(QStringLiteral("wm_search"));
    m_column->addWidget(m_search);
    connect(m_search, &KSearchField::changed, this, &KWebMenuView::setQuery);
    // Submitting repeats the text that changed may already have delivered; setQuery drops the
    // repeat, so it costs no second rebuild.
    connect(m_search, &KSearchField::submitted, this, &KWebMenuView::setQuery);
    m_body = new QWidget(content);
    m_column->addWidget(m_body);
    if (m_footer)
        m_column->addWidget(m_footer);
    // Takes up the spare height, so a short page stays at the top instead of spreading out.
    m_column->addStretch(1);
    m_scroll->setWidget(content);

    // These objects outlive the view, but using it as the receiver makes Qt drop the connections
    // when it is destroyed.
    connect(&KWebMenu::instance(), &KWebMenu::changed, this, &KWebMenuView::rebuild);
    connect(&KHub::instance(), &KHub::changed, this, &KWebMenuView::rebuild);
    connect(&KSession::instance(), &KSession::changed, this, &KWebMenuView::rebuild);
    // Must come last, as it reads the scroll area, the column and the placeholder body created
    // above.
    rebuild();
}

KWebMenuView::~KWebMenuView() = default;

// Picks the colour in three steps: the fixed table by id, then the section's own hex colour, then
// the default link colour. A section listed in the table therefore ignores its own colour field.
QColor KWebMenuView::colorFor(const KMenuSection &section)
{
    const QString &id = section.id;
    for (const SectionColour &entry : kSectionColours) {
        if (id == QLatin1String(entry.id))
            return QColor::fromRgba(entry.rgb);
    }
    QString hex = section.color;
    const qsizetype hash = hex.indexOf(u'#');
    if (hash >= 0)
        hex.remove(hash, 1);
    bool ok = false;
    const uint rgb = hex.toUInt(&ok, 16);
    // Six digits are required, with or without the hash sign: "#1E88E5" becomes opaque 0xFF1E88E5,
    // while the short form "#FFF" or an empty string falls through to the default.
    if (hex.size() == 6 && ok)
        return QColor::fromRgb(0xFF000000u | rgb);
    return menupal::kMenuLink;
}

// Clears the shared sets only. A view already on screen keeps its expanded cards until its next
// rebuild.
void KWebMenuView::resetOpenState()
{
    openSections().clear();
    openGroups().clear();
}

// Queries are compared after trimming and lowercasing, so adding a space or changing case doesn't
// rebuild the page. Text of spaces alone becomes the empty query, which brings back the home page.
void KWebMenuView::setQuery(const QString &text)
{
    const QString query = text.trimmed().toLower();
    if (query == m_query)
        return;
    m_query = query;
    rebuild();
}

// Replaces the body at the same index in the column, so it stays between the search field and the
// footer. Everything shown is read afresh from the menu, the hub and the open sets, so handlers
// change that state first and then call this.
void KWebMenuView::rebuild()
{
    const int scroll = m_scroll->verticalScrollBar()->value();
    m_body = kSwapBody(m_column, m_body, m_column->indexOf(m_body));
    // Both builders add straight to this layout, so kSwapBody has to return a body whose layout is
    // a QVBoxLayout.
    auto *column = qobject_cast<QVBoxLayout *>(m_body->layout());
    column->setSpacing(KTheme::kSpaceS);
    if (m_query.isEmpty())
        buildHome(column);
    else
        buildResults(column);
    m_body->show();
    // Puts the reader back where they were, for instance after opening a section. The scroll bar
    // clamps the value to its range, so an offset beyond the end isn't kept.
    m_scroll->verticalScrollBar()->setValue(scroll);
}

// Makes menu items for the app's own screens, which carry a key and a route but no URL. That is
// why tapItem() opens them through KNav and why they can't be favourites. The keys must match
// those tested in itemIcon().
QList<KMenuItem> KWebMenuView::appExtras() const
{
    QList<KMenuItem> extras;
    const KHub &hub = KHub::instance();
    const auto extra = [](const char *key, const char *label, const char *route, qint64 badge) {
        KMenuItem item;
        item.key = QLatin1String(key);
        item.label = S::t(QLatin1String(label));
        item.route = QLatin1String(route);
        // A negative count from the hub is treated as zero.
        item.badge = std::max<qint64>(badge, 0);
        return item;
    };
    if (hub.has(QStringLiteral("approvals")))
        extras.append(extra("approvals", "mod_approvals", "approvals",
                            hub.badge(QStringLiteral("approvals"))));
    if (hub.has(QStringLiteral("notifications")))
        extras.append(extra("notifications", "mod_notifications", "notification",
                            hub.badge(QStringLiteral("notifications"))));
    // Either source is enough to offer the chat entry; its badge is fixed at zero.
    if (hub.hasChat() || KWebMenu::instance().hasChat()) {
        KMenuItem chat = extra("velchat", "chat_open_velchat", "velchat", 0);
        chat.external = true;
        extras.append(chat);
    }
    return extras;
}

QWidget *KWebMenuView::caption(const QString &icon, const QColor &color, const QString &label)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, KTheme::kSpaceS, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new KIconView(KIcons::named(icon, color), 18, color));
    layout->addWidget(
        new KKitLabel(label, menus_type::kWebMenuViewLabelPx, QFont::DemiBold, KTheme::kText));
    layout->addStretch(1);
    return row;
}

void KWebMenuView::buildHome(QVBoxLayout *column)
{
    KWebMenu &menu = KWebMenu::instance();
    const QList<KMenuItem> favourites = KMenuItem::listOf(menu.favorites());
    if (!favourites.isEmpty()) {
        column->addWidget(caption(QStringLiteral("star"), menupal::kFavourite,
                                  S::t(QStringLiteral("wm_favorites"))));
        column->addWidget(tiles(favourites, true, false));
    } else {
        column->addWidget(new KHintBar(S::t(QStringLiteral("wm_fav_hint")),
                                       KIcons::named(QStringLiteral("star_outline"))));
    }
    QList<KMenuItem> recents;
    for (const kjson::Object &entry : menu.recents()) {
        // Counts the entries kept, not those read, so skipped favourites use up no place: with
        // eight recents of which the first two are favourites, the other six are all shown.
        if (recents.size() >= 6)
            break;
        KMenuItem item = KMenuItem::fromJson(entry);
        if (!menu.isFavorite(item.url))
            recents.append(std::move(item));
    }
    if (!recents.isEmpty()) {
        column->addWidget(
            caption(QStringLiteral("history"), KTheme::kMuted, S::t(QStringLiteral("wm_recent"))));
        column->addWidget(chips(recents));
    }
    const QList<KMenuItem> extras = appExtras();
    QList<KMenuItem> mine = extras;
    mine += menu.meRecords();
    mine += menu.toolRecords();
    // Extras come first in the list, and this count tells tiles() where they end. It has to be set
    // before the tiles call below; the favourites call above passes false for extras and so
    // ignores it.
    m_extrasCount = int(extras.size());
    if (!mine.isEmpty()) {
        column->addWidget(
            caption(QStringLiteral("person"), KTheme::kMuted, S::t(QStringLiteral("wm_my_menu"))));
        column->addWidget(tiles(mine, false, true));
    }
    for (const KMenuSection &entry : menu.sectionRecords())
        column->addWidget(section(entry));
}

// The record pointers are used only while this runs. Each row gets its own KMenuItem made from the
// record, so a later tap doesn't depend on the search result.
void KWebMenuView::buildResults(QVBoxLayout *column)
{
    const QList<const KWebMenu::Record *> hits = KWebMenu::instance().search(m_query);
    if (hits.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("wm_no_results")),
                                 KIcons::named(QStringLiteral("search_off")));
        empty->setObjectName(QStringLiteral("wm_no_results"));
        column->addWidget(empty);
        return;
    }
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("wm_results"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#wm_results{background:" KCSS_SURFACE
                                       ";border:1px solid " KCSS_DIVIDER ";"
                                       "border-radius:" KCSS_RADIUS_CARD ";}"));
    auto *list = new QVBoxLayout(card);
    list->setContentsMargins(4, 4, 4, 4);
    list->setSpacing(0);
    for (const KWebMenu::Record *record : hits) {
        // Tells the user where a hit lives: section "Sales" with group "Orders" gives "Sales ›
        // Orders", and an empty part leaves no stray separator. If both are empty, row() falls
        // back to the item's own second text.
        QStringList where;
        if (!record->section.isEmpty())
            where << record->section;
        if (!record->group.isEmpty())
            where << record->group;
        list->addWidget(
            row(KMenuItem::fromJson(record->item), where.join(QStringLiteral(" › ")), false));
    }
    column->addWidget(card);
}

// Builds one card: a header that is always present, and the groups only when the section is open.
// Closed sections create no item widgets, which keeps a rebuild of a long menu cheaper.
QWidget *KWebMenuView::section(const KMenuSection &entry)
{
    const QColor color = colorFor(entry);
    const QString &identity = entry.identity;
    const qint64 badge = entry.badge;
    const bool open = openSections().contains(identity);

    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("wm_card_") + identity);
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one card, so the border and radius aren't inherited by the widgets
    // inside it.
    card->setStyleSheet(QStringLiteral("QWidget#%1{background:" KCSS_SURFACE
                                       ";border:1px solid " KCSS_DIVIDER ";"
                                       "border-radius:" KCSS_RADIUS_CARD ";}")
                            .arg(card->objectName()));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new KMenuPress;
    header->setObjectName(QStringLiteral("wm_sec_") + identity);
    header->setAccessibleName(entry.label);
    auto *bar = new QWidget;
    bar->setFixedWidth(4);
    bar->setStyleSheet(QStringLiteral("background:%1;border-radius:2px;").arg(color.name()));
    header->row()->addWidget(bar);
    auto *tile = new QWidget;
    tile->setFixedSize(36, 36);
    QColor tint = color;
    tint.setAlphaF(0.12f);
    // HexArgb is needed because name() leaves out the alpha by default, which would turn the 12
    // percent tint into the solid colour.
    tile->setStyleSheet(
        QStringLiteral("background:%1;border-radius:9px;").arg(tint.name(QColor::HexArgb)));
    auto *tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(8, 8, 8, 8);
    const QString &iconClass = entry.icon;
    tileLayout->addWidget(
        new KIconView(KIcons::of(iconClass, color, QStringLiteral("folder")), 20, color));
    header->row()->addWidget(tile);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *label = new KKitLabel(entry.label, menus_type::kWebMenuViewLabelDemiBoldPx,
                                QFont::DemiBold, KTheme::kText);
    label->setWordWrap(false);
    titles->addWidget(label);
    titles->addWidget(new KKitLabel(S::f(QStringLiteral("wm_items"), {{"n", entry.itemCount()}}),
                                    menus_type::kWebMenuViewWmItemsPx, QFont::Normal,
                                    KTheme::kMuted));
    header->row()->addLayout(titles, 1);
    header->row()->addWidget(new KMenuCount(badge, color, Qt::white));
    header->row()->addWidget(new KIconView(
        KIcons::named(open ? QStringLiteral("expand_less") : QStringLiteral("expand_more")), 22,
        KTheme::kMuted));
    // The identity is captured by value, since the entry it refers to may be gone by the time of a
    // click. remove() returns false when the section wasn't open, so these two lines act as a
    // toggle.
    connect(header, &KMenuPress::clicked, this, [this, identity] {
        if (!openSections().remove(identity))
            openSections().insert(identity);
        rebuild();
    });
    column->addWidget(header);

    if (open) {
        const bool folds = entry.folds;
        int position = 0;
        for (const KMenuGroup &group : entry.groups) {
            const QString &groupLabel = group.label;
            // The position keeps two groups with the same label apart: the second group "Reports"
            // of section "a" gets "a/1/Reports". It counts unlabelled groups too, and a group that
            // moves within its section gets a new key and so loses its open state.
            const QString key = identity + u'/' + QString::number(position++) + u'/' + groupLabel;
            const QList<KMenuItem> &groupItems = group.items;
            auto *line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color:" KCSS_DIVIDER ";"));
            column->addWidget(line);
            // A group without a label has nothing to click, so it never folds and its items are
            // listed straight away.
            const bool folded = folds && !groupLabel.isEmpty();
            bool groupOpen = true;
            if (folded) {
                groupOpen =
                    KWebMenu::containsUrl(groupItems, m_activeUrl) || openGroups().contains(key);
                auto *groupHeader = new KMenuPress;
                groupHeader->setObjectName(QStringLiteral("wm_grp_") + key);
                auto *name = new KKitLabel(groupLabel, menus_type::kWebMenuViewGroupLabelPx,
                                           QFont::DemiBold, color);
                groupHeader->row()->addWidget(name, 1);
                groupHeader->row()->addWidget(new KMenuCount(group.badge, color, Qt::white));
                groupHeader->row()->addWidget(new KKitLabel(
                    S::f(QStringLiteral("wm_items"), {{"n", groupItems.size()}}),
                    menus_type::kWebMenuViewWmItemsPx, QFont::Normal, KTheme::kMuted));
                groupHeader->row()->addWidget(
                    new KIconView(KIcons::named(groupOpen ? QStringLiteral("expand_less")
                                                          : QStringLiteral("expand_more")),
                                  20, KTheme::kMuted));
                connect(groupHeader, &KMenuPress::clicked, this, [this, key] {
                    if (!openGroups().remove(key))
                        openGroups().insert(key);
                    rebuild();
                });
                column->addWidget(groupHeader);
            } else if (!groupLabel.isEmpty()) {
                auto *strip =
                    new KKitLabel(groupLabel, menus_type::kWebMenuViewStripPx, QFont::Bold, color);
                strip->setObjectName(QStringLiteral("wm_strip"));
                QColor light = color;
                light.setAlphaF(0.06f);
                strip->setStyleSheet(QStringLiteral("background:%1;padding:4px 14px;")
                                         .arg(light.name(QColor::HexArgb)));
                column->addWidget(strip);
            }
            if (groupOpen) {
                for (const KMenuItem &item : groupItems)
                    column->addWidget(row(item, QString(), false));
            }
        }
    }
    return card;
}

// Builds one full-width line for an item: icon, texts, favourite star, count and a mark for how it
// opens. A given second line takes the place of the item's own, which is how search results show
// their location.
QWidget *KWebMenuView::row(const KMenuItem &item, const QString &secondLine, bool extra)
{
    auto *press = new KMenuPress;
    press->setObjectName(QStringLiteral("wm_item_") + item.url);
    press->setMinimumHeight(44);
    press->row()->addWidget(
        new KIconView(itemIcon(item, extra, KTheme::kMuted), 20, KTheme::kMuted));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *label = new KKitLabel(item.label, menus_type::kWebMenuViewLabelMediumPx, QFont::Medium,
                                KTheme::kText);
    label->setWordWrap(true);
    texts->addWidget(label);
    const QString second = secondLine.isEmpty() ? item.sub : secondLine;
    if (!second.isEmpty()) {
        auto *sub =
            new KKitLabel(second, menus_type::kWebMenuViewSubPx, QFont::Normal, KTheme::kMuted);
        sub->setObjectName(QStringLiteral("wm_second"));
        texts->addWidget(sub);
    }
    press->row()->addLayout(texts, 1);
    if (!extra && KWebMenu::instance().isFavorite(item.url)) {
        auto *star = new KIconView(KIcons::named(QStringLiteral("star"), menupal::kFavourite), 14,
                                   menupal::kFavourite);
        star->setObjectName(QStringLiteral("wm_star"));
        press->row()->addWidget(star);
    }
    press->row()->addWidget(new KMenuCount(item.badge, menupal::kMenuBadge, Qt::white));
    // Extras carry their own external flag, while menu items are judged by KWebMenu. The result
    // only picks the mark and its tooltip; tapItem() doesn't use it.
    const bool native = extra ? !item.external : KWebMenu::isNative(item);
    auto *mark = new KIconView(
        KIcons::named(native ? QStringLiteral("chevron_right") : QStringLiteral("open_in_new")),
        native ? 20 : 16, KTheme::kIconMuted);
    if (!native && !extra)
        mark->setToolTip(S::t(QStringLiteral("wm_opens_web")).toHtmlEscaped());
    press->row()->addWidget(mark);
    // The item is copied into the handler, because the reference passed in is only good during the
    // build.
    connect(press, &KMenuPress::clicked, this, [this, item, extra] { tapItem(item, extra); });
    if (!extra) {
        press->setLongPressEnabled(true);
        connect(press, &KMenuPress::longPressed, this, [this, item] { toggleFavorite(item); });
    }
    return press;
}

// Lays items out as a grid of icon tiles. With extras set, the first m_extrasCount items are app
// shortcuts, which get key-based icons, open by route and take no long press.
QWidget *KWebMenuView::tiles(const QList<KMenuItem> &items, bool favourites, bool extras)
{
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(KTheme::kSpaceS);
    // Takes off the column's left and right margins to get the width left for the grid. It is read
    // when the grid is built, so a change of window width affects the column count from the next
    // rebuild on.
    const int width = m_scroll->viewport()->width() - 2 * KTheme::kSpaceL;
    // A usable width of 500 gives 5 columns, 700 or more gives 6, and below 480 there are 4.
    const int columns = width >= 700 ? 6 : width >= 480 ? 5 : 4;
    for (int i = 0; i < items.size(); ++i) {
        const KMenuItem &item = items.at(i);
        const bool extra = extras && i < m_extrasCount;
        auto *tile = new KMenuPress(Qt::Vertical);
        tile->setObjectName(QStringLiteral("wm_tile_") +
                            (item.url.isEmpty() ? item.key : item.url));
        tile->setLook(Qt::white, favourites ? menupal::kFavourite : menupal::kLine, 12);
        tile->row()->setContentsMargins(4, 8, 4, 8);
        tile->row()->setSpacing(KTheme::kSpaceXs);
        auto *iconBox = new QWidget;
        iconBox->setFixedSize(40, 40);
        iconBox->setStyleSheet(
            QStringLiteral("background:%1;border-radius:10px;").arg(menupal::kChosenFill.name()));
        auto *iconLayout = new QGridLayout(iconBox);
        iconLayout->setContentsMargins(9, 9, 9, 9);
        iconLayout->addWidget(
            new KIconView(itemIcon(item, extra, KTheme::kPrimary), 22, KTheme::kPrimary), 0, 0);
        auto *count = new KMenuCount(item.badge, menupal::kMenuBadge, Qt::white, 10, 16, iconBox);
        count->setObjectName(QStringLiteral("wm_tile_badge"));
        // The badge sits outside the icon's layout and is placed by hand, so it needs its real
        // size before move() reads the width. A 20 px wide badge starts at x = 24.
        count->adjustSize();
        count->move(40 - count->width() + 4, -2);
        count->raise();
        tile->row()->addWidget(iconBox, 0, Qt::AlignHCenter);
        auto *label = new KKitLabel(item.label, menus_type::kWebMenuViewLabelMediumPx2,
                                    QFont::Medium, KTheme::kText);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        // Caps the label at two lines plus 2 px, so a long name can't make its row of tiles much
        // taller.
        label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
        tile->row()->addWidget(label);
        connect(tile, &KMenuPress::clicked, this, [this, item, extra] { tapItem(item, extra); });
        if (!extra) {
            tile->setLongPressEnabled(true);
            connect(tile, &KMenuPress::longPressed, this, [this, item] { toggleFavorite(item); });
        }
        // Fills row by row: with 4 columns, item 7 lands in row 1, column 3, both counted from
        // zero.
        layout->addWidget(tile, i / columns, i % columns);
    }
    // Equal stretch on every column, the empty ones too, keeps tiles the same width when there are
    // fewer items than columns. Two favourites in a four-column grid fill half of it.
    for (int c = 0; c < columns; ++c)
        layout->setColumnStretch(c, 1);
    return grid;
}

// Puts the recents in a single strip that scrolls sideways within the page, so many or long names
// don't add height.
QWidget *KWebMenuView::chips(const QList<KMenuItem> &items)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("wm_recents"));
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(KTheme::kSpaceS);
    for (const KMenuItem &item : items) {
        auto *chip = new KMenuPress;
        chip->setObjectName(QStringLiteral("wm_chip_") + item.url);
        chip->setLook(Qt::white, menupal::kLine, 16);
        chip->row()->setContentsMargins(10, 5, 12, 5);
        chip->row()->setSpacing(6);
        chip->row()->addWidget(
            new KIconView(itemIcon(item, false, KTheme::kPrimary), 16, KTheme::kPrimary));
        chip->row()->addWidget(new KKitLabel(item.label, menus_type::kWebMenuViewLabelPx,
                                             QFont::Medium, KTheme::kText));
        connect(chip, &KMenuPress::clicked, this, [this, item] { tapItem(item, false); });
        layout->addWidget(chip);
    }
    // Keeps a few chips together on the left instead of stretching them over the strip.
    layout->addStretch(1);
    scroll->setWidget(strip);
    // Has to follow the filling of the strip, since the height comes from the chips' size hint.
    scroll->setFixedHeight(strip->sizeHint().height() + 6);
    return scroll;
}

// Opens an extra by its route and any other item from its source JSON. Both coroutines work only
// on singletons and their own copies, so they can finish after the view is gone.
void KWebMenuView::tapItem(const KMenuItem &item, bool extra)
{
    if (extra) {
        const QString route = item.route;
        kDetach(
            [](QString route) -> QCoro::Task<void> {
                co_await KNav::instance().open(route);
                kDetach(KHub::instance().refresh(), QStringLiteral("refreshing the module hub"));
            }(route),
            QStringLiteral("opening a menu shortcut"));
        return;
    }
    kDetach(
        [](kjson::Object item) -> QCoro::Task<void> {
            // The refreshes start only once opening has finished, and run detached so that neither
            // waits for the other. An extra refreshes just the hub, since it doesn't go through
            // the web menu.
            co_await KWebMenu::instance().open(item);
            kDetach(KHub::instance().refresh(), QStringLiteral("refreshing the module hub"));
            kDetach(KWebMenu::instance().refresh(), QStringLiteral("refreshing the web menu"));
        }(item.source),
        QStringLiteral("opening a menu item"));
}

// Flips the favourite state of the item's URL and then confirms it in a snack bar. Items without a
// URL are ignored, as the URL is what identifies a favourite.
void KWebMenuView::toggleFavorite(const KMenuItem &item)
{
    const QString link = item.url;
    if (link.isEmpty())
        return;
    // Read before the toggle, because it decides the message: an item that was a favourite is
    // reported as removed, any other as added.
    const bool was = KWebMenu::instance().isFavorite(link);
    const QString name = item.label;
    // The view can be destroyed while the toggle is awaited. The guard turns null in that case,
    // and the coroutine ends without showing a message.
    QPointer<KWebMenuView> guard(this);
    kDetach(
        [](QPointer<KWebMenuView> guard, QString link, bool was,
           QString name) -> QCoro::Task<void> {
            co_await KWebMenu::instance().toggleFavorite(link);
            if (!guard)
                co_return;
            // Hides the current message first, so quick toggles show the latest result instead of
            // a stack of old ones.
            KSnackBar::hide(guard);
            KSnackBar::show(
                guard,
                S::f(was ? QStringLiteral("wm_fav_removed") : QStringLiteral("wm_fav_added"),
                     {{"name", name}}),
                KSnackTone::Neutral, 2000);
        }(guard, link, was, name),
        QStringLiteral("toggling a favourite"));
}
