// The rail column and the four panel bodies of KRailNav.
#include "core/json_read.h"
#include "screens/menus/menus.h"
#include "screens/menus/menus_palette.h"

#include "core/detach.h"
#include "core/media_cache.h"
#include "core/session.h"
#include "kits/wiki/wiki.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "screens/menus/menu_widgets.h"
#include "screens/menus/model/rail_menu.h"
#include "screens/menus/model/web_menu.h"
#include "screens/menus/rail_parts.h"
#include "ui/image/image.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/theme/lucide.h"

#include <QByteArray>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "brisel_build_config.h"
#include "screens/menus/menus_type.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

namespace {

/// A white column with the rail's border line on its right.
class KRailSurface final : public QWidget {
public:
    KRailSurface(bool border, QWidget *parent = nullptr) : QWidget(parent), m_border(border) {}

protected:
    // The line takes the last pixel column, x = 299 at a width of 300. Layouts on this surface
    // keep a right margin of 1 so that their children do not cover it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (m_border)
            p.fillRect(QRect(width() - 1, 0, 1, height()), menupal::kLine);
    }

private:
    bool m_border;
};

// The line sits in an outer box because its background fills its whole rectangle; the side margins
// have to come from a parent. The result has no parent until the caller adds it to a layout.
QWidget *railDivider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:" KCSS_BORDER ";"));
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(14, 2, 14, 2);
    layout->addWidget(line);
    return box;
}

// The scroll area takes ownership of the content. The content is resized with the viewport, so
// long labels wrap to the panel's width instead of asking for the horizontal bar, which is off.
QWidget *scrolled(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns this property on for the widget it receives; set
    // earlier, it would be undone and the content would paint its own background over the white
    // surface.
    content->setAutoFillBackground(false);
    return scroll;
}

// The margin is for a note that shares a list with other rows; a note that stands in for the whole
// list goes without.
QWidget *centredNote(const QString &text, int margin = 0)
{
    auto *label =
        new KKitLabel(text, menus_type::kRailPanelsLabelPx, QFont::Normal, menupal::kMuted);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(margin, margin, margin, margin);
    return label;
}

/// Text of a "data:image/…;base64," badge decoded, or none when its form is wrong.
std::optional<QByteArray> badgeBytes(const QString &badge)
{
    // The first comma ends the header. "data:image/png;base64,QUJD" splits into a header ending in
    // ";base64" and the text "QUJD", which decodes to three bytes; a header without that ending
    // gives none.
    const qsizetype comma = badge.indexOf(u',');
    if (comma < 0 || !badge.left(comma).endsWith(u";base64"))
        return std::nullopt;
    // By default Qt skips characters that are not base64 and returns whatever is left; with this
    // flag a damaged badge is reported as an error instead.
    const QByteArray::FromBase64Result result = QByteArray::fromBase64Encoding(
        badge.mid(comma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Text that is valid but empty decodes without an error, so emptiness is tested separately.
    if (!result || result.decoded.isEmpty())
        return std::nullopt;
    return result.decoded;
}

} // namespace

QWidget *KRailNav::groupLabel(const QString &text)
{
    auto *label = new KKitLabel(text, menus_type::kRailPanelsLabelDemiBoldPx, QFont::DemiBold,
                                menupal::kMuted);
    label->setLetterSpacing(0.3);
    label->setContentsMargins(10, 12, 10, 4);
    return label;
}

// Builds an action row in the accent colour, whereas itemRow() is for menu entries. The key
// becomes the object name, and the callback is tied to this widget, so it is disconnected when the
// navigation goes away.
QWidget *KRailNav::linkRow(const QString &icon, const QString &text, const QString &key,
                           std::function<void()> onTap)
{
    auto *press = new KMenuPress;
    press->setObjectName(key);
    press->setMinimumHeight(40);
    press->row()->addWidget(new KLucide(icon, 17, menupal::kAccent));
    press->row()->addWidget(
        new KKitLabel(text, menus_type::kRailPanelsTextPx, QFont::DemiBold, menupal::kAccent), 1);
    connect(press, &KMenuPress::clicked, this, std::move(onTap));
    return press;
}

// One row shape for section lists, module lists, profile menus and marketplace modules. The
// callback is kept as long as the row, so callers must capture copies and not references to their
// loop variables.
QWidget *KRailNav::itemRow(const KMenuItem &item, bool active, bool hidden, const QString &subtitle,
                           std::function<void()> onTap)
{
    auto *press = new KMenuPress;
    press->setObjectName(QStringLiteral("rail_item_") + item.url);
    press->setMinimumHeight(40);
    if (active)
        press->setLook(menupal::kChosenFill);
    // Active wins over hidden for both colours, so the entry for the current page stays
    // recognisable. The eye-off mark further down depends on hidden alone and shows in either
    // case.
    const QColor labelColor = active   ? menupal::kActive
                              : hidden ? menupal::kHiddenLabel
                                       : menupal::kBody;
    const QColor iconColor = active   ? menupal::kActive
                             : hidden ? menupal::kHiddenIcon
                                      : menupal::kMuted;
    QString icon = KLucide::forItem(item.icon);
    // An icon name that forItem() cannot place gives an empty string; the link icon keeps the
    // labels aligned with those of the other rows.
    if (icon.isEmpty())
        icon = QStringLiteral("link");
    press->row()->addWidget(new KLucide(icon, 17, iconColor));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *label = new KKitLabel(item.label, menus_type::kRailItemPx,
                                active ? QFont::Bold : QFont::Medium, labelColor);
    label->setWordWrap(true);
    texts->addWidget(label);
    if (!subtitle.isEmpty())
        texts->addWidget(new KKitLabel(subtitle, menus_type::kRailPanelsSubtitlePx, QFont::Normal,
                                       menupal::kMuted));
    press->row()->addLayout(texts, 1);
    if (hidden)
        press->row()->addWidget(new KLucide(QStringLiteral("eye-off"), 13, menupal::kHiddenLabel));
    // Zero and negative counts draw no bubble.
    if (item.badge >= 1)
        press->row()->addWidget(
            new KMenuCount(item.badge, KRole::kDivider, menupal::kBody, 11, 22));
    // Either sign is enough: the item's own flag or a route that leads to the browser.
    if (item.external || item.route == u"browser")
        press->row()->addWidget(new KLucide(QStringLiteral("external-link"), 13, menupal::kMuted));
    connect(press, &KMenuPress::clicked, this, std::move(onTap));
    return press;
}

// Builds the column afresh from the models: avatar and modules on top, the sections in a scrolling
// middle, reports, marketplace and settings at the bottom. The middle takes the spare height, so
// the two ends stay in reach however many sections there are.
QWidget *KRailNav::railColumn()
{
    const bool small = compact();
    KRailMenu &rail = KRailMenu::instance();
    const bool open = m_open;
    const QString cur = current();
    auto *column = new KRailSurface(!m_options.inDrawer || true);
    column->setFixedWidth(kRailWidth);
    column->setAccessibleName(S::t(QStringLiteral("rail_sections")));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, small ? 6 : 10, 1, small ? 4 : 8);
    layout->setSpacing(0);

    const std::optional<KRailProfile> &profile = rail.profile();
    // The session's display name stands in while the profile is still loading, after a failed load
    // and when the profile has no name.
    QString name = profile ? profile->name : QString();
    if (name.isEmpty())
        name = KSession::instance().displayName();
    const QString photo = profile ? KRailMenu::absolute(profile->photo) : QString();
    // The highlight needs an open panel as well as a matching id, here and in the buttons below;
    // with the panel folded nothing is marked, though current() still names a section.
    auto *avatar = new KRailAvatar(small ? 32 : 40, open && cur == u"_profile", photo, name);
    avatar->setObjectName(QStringLiteral("rail_avatar"));
    connect(avatar, &KRailAvatar::clicked, this, [this] { tap(QStringLiteral("_profile")); });
    layout->addWidget(avatar, 0, Qt::AlignHCenter);
    layout->addSpacing(small ? 2 : 6);

    // Captures by reference because it is called just within this function. The click handler
    // inside outlives the function and therefore copies the id.
    const auto button = [&](const QString &id, const QString &icon, const QString &shortLabel,
                            const QString &full, qint64 badge, const QString &key) {
        auto *b = new KRailButton(icon, shortLabel, full, open && cur == id, badge, small);
        b->setObjectName(key);
        connect(b, &KRailButton::clicked, this, [this, id] { tap(id); });
        return b;
    };
    // The ids with a leading underscore stand for panels that are not menu sections. They must be
    // spelled as in current(), which accepts no other selection besides real section ids, and as
    // in panel(), which picks the body by them.
    layout->addWidget(button(QStringLiteral("_modules"), QStringLiteral("layout-grid"),
                             S::t(QStringLiteral("rail_modules")), QString(), 0,
                             QStringLiteral("rail_modules")));
    layout->addWidget(railDivider());

    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 6);
    listLayout->setSpacing(0);
    for (const KMenuSection &section : rail.railSections()) {
        const QString &id = section.id;
        const QString &label = section.label;
        // The button gets both texts: the shortened label and the section's full one. The fixed
        // buttons pass an empty full text instead.
        listLayout->addWidget(button(id, KLucide::forSection(id, section.icon),
                                     KRailMenu::shortLabel(label), label,
                                     rail.sectionBadge(section), QStringLiteral("rail_sec_") + id));
    }
    // Keeps the buttons together at the top when they need less height than the scroll area has.
    listLayout->addStretch(1);
    QWidget *scroll = scrolled(list);
    scroll->setObjectName(QStringLiteral("rail_scroll"));
    layout->addWidget(scroll, 1);
    layout->addWidget(railDivider());
    layout->addSpacing(small ? 2 : 4);

    // Reports open elsewhere and are not a selectable panel, so this button bypasses tap(), is
    // never marked as chosen and leaves the remembered section untouched.
    auto *reports = new KRailButton(QStringLiteral("flag"), S::t(QStringLiteral("rail_reports")),
                                    QString(), false, 0, small);
    reports->setObjectName(QStringLiteral("rail_reports"));
    connect(reports, &KRailButton::clicked, this, &KRailNav::openReports);
    layout->addWidget(reports);
    layout->addWidget(button(QStringLiteral("_market"), QStringLiteral("store"),
                             S::t(QStringLiteral("rail_market")), QString(), 0,
                             QStringLiteral("rail_market")));
    // Settings come separately from railSections(), so current(), panel() and rebuildList() each
    // have to add them to the sections they search. Without a settings section the column ends at
    // the marketplace.
    if (const std::optional<KMenuSection> settings = rail.settingsSection()) {
        const QString &label = settings->label;
        layout->addWidget(button(settings->id, QStringLiteral("settings"),
                                 KRailMenu::shortLabel(label), label, rail.sectionBadge(*settings),
                                 QStringLiteral("rail_settings")));
    }
    return column;
}

// Builds the header and picks a body by the current id. The frame is returned without a parent;
// rebuild() puts it into the row and disposes of the previous one.
QWidget *KRailNav::panel()
{
    const QString cur = current();
    KRailMenu &rail = KRailMenu::instance();
    std::optional<KMenuSection> section;
    QList<KMenuSection> candidates = rail.railSections();
    if (const std::optional<KMenuSection> settings = rail.settingsSection())
        candidates.append(*settings);
    // There is no early exit, so with a repeated id the last entry wins; rebuildList() searches
    // the same way and thus agrees with the title shown here.
    for (const KMenuSection &entry : candidates) {
        if (entry.id == cur)
            section = entry;
    }
    QString icon;
    QString title;
    if (cur == u"_profile") {
        icon = QStringLiteral("user-round");
        title = S::t(QStringLiteral("rail_profile"));
    } else if (cur == u"_modules") {
        icon = QStringLiteral("layout-grid");
        title = S::t(QStringLiteral("rail_modules"));
    } else if (cur == u"_market") {
        icon = QStringLiteral("store");
        title = S::t(QStringLiteral("rail_market"));
    } else {
        icon = KLucide::forSection(cur, section ? section->icon : QString());
        title = section ? section->label : QString();
    }
    auto *frame = new KRailSurface(!m_options.inDrawer);
    frame->setObjectName(QStringLiteral("rail_panel"));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 1, 0);
    layout->setSpacing(0);
    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 12, 6, 8);
    headerRow->setSpacing(KTheme::kSpaceS);
    headerRow->addWidget(new KLucide(icon, 18, menupal::kAccent), 0, Qt::AlignTop);
    auto *titleLabel =
        new KKitLabel(title, menus_type::kRailPanelsTitleLabelPx, QFont::Bold, menupal::kBody);
    titleLabel->setObjectName(QStringLiteral("rail_panel_title"));
    titleLabel->setWordWrap(true);
    headerRow->addWidget(titleLabel, 1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("rail_panel_close"));
    close->setAutoRaise(true);
    // Qt reads tool tips that look like markup as rich text. Escaping makes a "<" in a translation
    // appear as that character.
    close->setToolTip(S::t(QStringLiteral("rail_close")).toHtmlEscaped());
    // The icon tells what closePanel() will do: the cross dismisses the drawer, the chevrons fold
    // the panel back into the rail.
    close->setIcon(
        KLucide::icon(m_options.inDrawer ? QStringLiteral("x") : QStringLiteral("chevrons-left"),
                      menupal::kMuted, 18));
    close->setIconSize(QSize(18, 18));
    connect(close, &QToolButton::clicked, this, &KRailNav::closePanel);
    headerRow->addWidget(close, 0, Qt::AlignTop);
    layout->addWidget(header);

    QWidget *body = nullptr;
    if (cur == u"_profile") {
        body = profilePanel();
    } else if (cur == u"_market") {
        body = marketPanel();
    } else if (cur == u"_modules" || section) {
        body = new QWidget;
        auto *bodyLayout = new QVBoxLayout(body);
        bodyLayout->setContentsMargins(10, 0, 10, 0);
        bodyLayout->setSpacing(6);
        // Adding the field to the layout makes this body its parent. The same field object moves
        // from panel to panel, which is why its text survives a rebuild.
        bodyLayout->addWidget(cur == u"_modules" ? m_modulesFilter : m_menuFilter);
        // rebuildList() fills whichever host is stored here and returns early without one, so the
        // host has to be set before the call.
        m_listHost = body;
        // The old list still belongs to the previous panel's layout. Forgetting it makes
        // rebuildList() append to the new body instead of looking for a widget that is not there;
        // the old list goes away with its panel.
        m_list = nullptr;
        rebuildList();
    } else {
        // Reached when the id matches no section; an empty body keeps the header and its close
        // button usable.
        body = new QWidget;
    }
    layout->addWidget(body, 1);
    return frame;
}

// Swaps the list below the filter and touches nothing else, so the field keeps its focus and
// cursor while the user types. Called on each text change, on a module fold and by panel() for the
// first fill.
void KRailNav::rebuildList()
{
    if (!m_listHost)
        return;
    auto *bodyLayout = qobject_cast<QVBoxLayout *>(m_listHost->layout());
    // Asked again rather than remembered, because the selection may have changed since the host
    // was built: tap() sets m_sel before it clears the filter, which can lead here ahead of its
    // own rebuild().
    const QString cur = current();
    QWidget *list = nullptr;
    if (cur == u"_modules") {
        list = modulesList();
    } else {
        std::optional<KMenuSection> section;
        QList<KMenuSection> candidates = KRailMenu::instance().railSections();
        if (const std::optional<KMenuSection> settings = KRailMenu::instance().settingsSection())
            candidates.append(*settings);
        for (const KMenuSection &entry : candidates) {
            if (entry.id == cur)
                section = entry;
        }
        // The section can be missing if the menu changed after the panel was built; an empty
        // widget then takes the list's place.
        list = section ? sectionList(*section) : new QWidget;
    }
    // The layout hands back the old list's item, which is ours to delete.
    QLayoutItem *replaced = m_list ? bodyLayout->replaceWidget(m_list, list) : nullptr;
    // A swap puts the new list in the old one's slot. On the first fill there is nothing to
    // replace, so the list is appended below the filter and given the remaining height.
    if (replaced)
        delete replaced;
    else
        bodyLayout->addWidget(list, 1);
    if (m_list) {
        m_list->hide();
        // Deferred because a fold tile inside this old list may still be delivering the click that
        // caused the rebuild.
        m_list->deleteLater();
    }
    m_list = list;
    m_list->show();
    // During a full rebuild() this fires while the new panel is not yet in the row, and rebuild()
    // emits once more at its end. Receivers must cope with hearing it twice.
    Q_EMIT rebuilt();
}

// Shows one section's groups, reduced by the menu filter. A group without a remaining item loses
// its heading too.
QWidget *KRailNav::sectionList(const KMenuSection &section)
{
    const QString query = norm(m_menuFilter->text());
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(0);
    bool any = false;
    for (const KMenuGroup &group : section.groups) {
        const QString &label = group.label;
        QList<KMenuItem> kept;
        for (const KMenuItem &item : group.items) {
            // The group's label is part of the searched text, so typing "sales" keeps every item
            // of a group called "Sales". Both sides go through norm(), so case does not matter and
            // " Inv " finds "Invoices".
            if (query.isEmpty() || norm(item.label + u' ' + label).contains(query))
                kept.append(item);
        }
        if (kept.isEmpty())
            continue;
        any = true;
        if (!label.isEmpty())
            layout->addWidget(groupLabel(label));
        for (const KMenuItem &item : kept) {
            // containsUrl() takes a list, hence the list of one. Without a current address no row
            // is marked.
            const bool active = !m_options.currentUrl.isEmpty() &&
                                KWebMenu::containsUrl(QList<KMenuItem>{item}, m_options.currentUrl);
            // The handler owns a copy of the item; the loop's list is gone by the time of a click.
            layout->addWidget(
                itemRow(item, active, false, QString(), [this, item] { openItem(item); }));
        }
    }
    if (!any) {
        // Nothing matched the filter: the note replaces the (unparented) list.
        delete content;
        return centredNote(S::t(QStringLiteral("rail_none")));
    }
    layout->addStretch(1);
    return scrolled(content);
}

// Lists the hub's sections as folding tiles. Unlike sectionList() it also shows hidden entries,
// greyed and marked, and it keeps the customise link even when the filter matches nothing.
QWidget *KRailNav::modulesList()
{
    const QString query = norm(m_modulesFilter->text());
    const bool searching = !query.isEmpty();
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(2);
    bool any = false;
    for (const KMenuSection &section : KRailMenu::instance().modules()) {
        const QString &id = section.id;
        const QString &sectionLabel = section.label;
        const bool hidden = section.hidden;
        QList<std::pair<QString, QList<KMenuItem>>> groups;
        int count = 0;
        for (const KMenuGroup &group : section.groups) {
            const QString &label = group.label;
            QList<KMenuItem> kept;
            for (const KMenuItem &item : group.items) {
                // Section, group and item labels are searched as one text. A query that matches
                // the section's name therefore keeps its whole contents, and one such as "stock
                // orders" can match across a group and an item.
                if (!searching ||
                    norm(sectionLabel + u' ' + label + u' ' + item.label).contains(query))
                    kept.append(item);
            }
            if (!kept.isEmpty()) {
                // The tile's number counts what passed the filter: groups with 3 and 2 remaining
                // items show 5, even if the section holds more.
                count += int(kept.size());
                groups.append({label, kept});
            }
        }
        if (groups.isEmpty())
            continue;
        any = true;
        // Each section has two fold states, one for browsing and one for searching. A section
        // "crm" uses "rail_mods_crm_false" normally and "rail_mods_crm_true" during a search, so
        // folding a result away does not disturb the normal list.
        const QString foldKey = QStringLiteral("rail_mods_") + id + u'_' +
                                (searching ? QStringLiteral("true") : QStringLiteral("false"));
        // Without a stored choice the default is the search state itself: tiles start folded while
        // browsing and open while searching, so that matches are visible at once.
        const bool expanded = m_moduleFolds.value(foldKey, searching);
        auto *tile = new KMenuPress;
        tile->setObjectName(foldKey);
        QString icon = KLucide::forSection(id, section.icon);
        tile->row()->addWidget(
            new KLucide(icon, 18, hidden ? menupal::kHiddenLabel : menupal::kAccent));
        tile->row()->addWidget(new KKitLabel(sectionLabel, menus_type::kRailPanelsSectionLabelPx,
                                             QFont::DemiBold,
                                             hidden ? menupal::kMuted : menupal::kBody),
                               1);
        if (hidden) {
            auto *eye = new KLucide(QStringLiteral("eye-off"), 14, menupal::kHiddenLabel);
            // A widget that is transparent to the mouse gets no tool tip events, so the hint needs
            // this switched off.
            eye->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            eye->setToolTip(S::t(QStringLiteral("rail_hidden_hint")).toHtmlEscaped());
            eye->setObjectName(QStringLiteral("rail_hidden_mark"));
            tile->row()->addWidget(eye);
        }
        tile->row()->addWidget(new KMenuCount(count, KRole::kDivider, menupal::kBody, 11, 22));
        tile->row()->addWidget(
            new KLucide(expanded ? QStringLiteral("chevron-down") : QStringLiteral("chevron-right"),
                        16, menupal::kMuted));
        // Stores the opposite of the state this tile was drawn with. The rebuilt tile gets a
        // handler with the new state, so the next click turns it back.
        connect(tile, &KMenuPress::clicked, this, [this, foldKey, expanded] {
            m_moduleFolds.insert(foldKey, !expanded);
            rebuildList();
        });
        layout->addWidget(tile);
        if (expanded) {
            for (const auto &[label, items] : groups) {
                if (!label.isEmpty())
                    layout->addWidget(groupLabel(label));
                // The current page is not marked in this list, hence the fixed false; the hidden
                // look comes from the item, not from its section.
                for (const KMenuItem &item : items)
                    layout->addWidget(itemRow(item, false, item.hidden, QString(),
                                              [this, item] { openItem(item); }));
            }
        }
    }
    // The note takes the place of the tiles but the list stays, so the customise link below
    // remains reachable.
    if (!any)
        layout->addWidget(centredNote(S::t(QStringLiteral("rail_none")), 24));
    const QString customize = KRailMenu::instance().customizeUrl();
    if (!customize.isEmpty())
        layout->addWidget(linkRow(
            QStringLiteral("sliders-horizontal"), S::t(QStringLiteral("rail_customize")),
            QStringLiteral("rail_customize"),
            [this, customize] { openWeb(customize, S::t(QStringLiteral("rail_customize"))); }));
    layout->addStretch(1);
    return scrolled(content);
}

// Serves three states with one layout. Without a profile the session name shows and the badge area
// spins; a failed load has empty texts and so ends in the fallbacks and the unavailable note; a
// loaded profile fills the card. Links and menu lists follow in each case.
QWidget *KRailNav::profilePanel()
{
    KRailMenu &rail = KRailMenu::instance();
    KWebMenu &menu = KWebMenu::instance();
    const std::optional<KRailProfile> &profile = rail.profile();
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 0, 12, 16);
    layout->setSpacing(0);

    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("rail_profile_card"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names the card itself. A bare rule would cascade to the widgets inside and give
    // each of them a border as well.
    card->setStyleSheet(QStringLiteral("#rail_profile_card{background:" KCSS_SURFACE_SUBTLE
                                       ";border:1px solid " KCSS_BORDER ";border-radius:12px;}"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(12, 12, 12, 12);
    cardLayout->setSpacing(10);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    // The failure part has every text empty.
    const QString photo = profile ? KRailMenu::absolute(profile->photo) : QString();
    if (!photo.isEmpty()) {
        KImage::Options options;
        options.url = photo;
        options.width = 48;
        options.height = 48;
        // Half of the 48-pixel side, which turns the square photo into a circle like the fallback
        // disc.
        options.radius = 24;
        options.background = KRole::kBorder;
        top->addWidget(new KImage(options), 0, Qt::AlignTop);
    } else {
        auto *disc = new QLabel;
        disc->setFixedSize(48, 48);
        disc->setAlignment(Qt::AlignCenter);
        disc->setStyleSheet(QStringLiteral("background:" KCSS_ACCENT_TINT ";border-radius:24px;"));
        // Drawn for the screen's pixel ratio; at 200 percent a plain 24-pixel bitmap would look
        // blurred.
        disc->setPixmap(
            KLucide::pixmap(QStringLiteral("user"), 24, menupal::kActive, devicePixelRatioF()));
        top->addWidget(disc, 0, Qt::AlignTop);
    }
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    QString name = profile ? profile->name : QString();
    if (name.isEmpty())
        name = KSession::instance().displayName();
    auto *nameLabel =
        new KKitLabel(name, menus_type::kRailPanelsNameLabelPx, QFont::Bold, menupal::kBody);
    nameLabel->setObjectName(QStringLiteral("rail_profile_name"));
    nameLabel->setWordWrap(true);
    names->addWidget(nameLabel);
    const QString romaji = profile ? profile->romaji : QString();
    // Compared with the name actually shown, fallback included, so the same text does not appear
    // twice.
    if (!romaji.isEmpty() && romaji != name) {
        auto *r =
            new KKitLabel(romaji, menus_type::kRailPanelsRomajiPx, QFont::Normal, menupal::kMuted);
        r->setObjectName(QStringLiteral("rail_profile_romaji"));
        names->addWidget(r);
    }
    QString role = profile ? profile->position : QString();
    // The web menu's role label fills in for a missing position. If that is empty too, the line is
    // left out.
    if (role.isEmpty())
        role = menu.roleLabel();
    if (!role.isEmpty()) {
        auto *r = new KKitLabel(role, menus_type::kRailPanelsRolePx, QFont::Normal, menupal::kBody);
        r->setWordWrap(true);
        names->addWidget(r);
    }
    top->addLayout(names, 1);
    cardLayout->addLayout(top);

    auto *badgeBox = new QWidget;
    badgeBox->setObjectName(QStringLiteral("rail_profile_qr"));
    badgeBox->setAttribute(Qt::WA_StyledBackground);
    badgeBox->setStyleSheet(QStringLiteral("#rail_profile_qr{background:" KCSS_SURFACE
                                           ";border-radius:" KCSS_RADIUS_SMALL ";}"));
    auto *badgeLayout = new QVBoxLayout(badgeBox);
    badgeLayout->setContentsMargins(6, 6, 6, 6);
    const QString badge = profile ? profile->badge : QString();
    // Shared by two cases: a badge that is absent and an inline badge that cannot be turned into
    // an image.
    const auto unavailable = [&] {
        auto *note = new KKitLabel(S::t(QStringLiteral("rail_qr_unavailable")),
                                   menus_type::kRailPanelsNotePx, QFont::Normal, menupal::kMuted);
        note->setObjectName(QStringLiteral("rail_qr_unavailable"));
        note->setAlignment(Qt::AlignCenter);
        badgeLayout->addWidget(note);
    };
    // A missing profile means still loading, which is why this test comes first: the badge text is
    // empty then as well and would otherwise be reported as unavailable.
    if (!profile) {
        auto *spinner = new KLoading;
        spinner->setFixedHeight(112);
        badgeLayout->addWidget(spinner);
    } else if (badge.startsWith(u"data:image/")) {
        const std::optional<QByteArray> bytes = badgeBytes(badge);
        // A badge with a wrong form and one whose bytes are no readable image both end as a null
        // image, so one test covers them.
        const QImage image = bytes ? KCachedImage::decode(*bytes, 0) : QImage();
        if (image.isNull()) {
            unavailable();
        } else {
            auto *qr = new QLabel;
            qr->setObjectName(QStringLiteral("rail_qr_image"));
            qr->setAccessibleName(S::t(QStringLiteral("rail_qr")));
            qr->setAlignment(Qt::AlignCenter);
            // Fast scaling repeats pixels and keeps the code's squares sharp, where smooth scaling
            // would blur their edges. A 33-pixel image grows to 132 with each pixel becoming 4 by
            // 4; one that is not square keeps its proportions.
            qr->setPixmap(QPixmap::fromImage(
                image.scaled(132, 132, Qt::KeepAspectRatio, Qt::FastTransformation)));
            badgeLayout->addWidget(qr);
        }
    } else if (!badge.isEmpty()) {
        // Any other text is taken as an address and left to the image widget to load, fitted whole
        // onto white.
        KImage::Options options;
        options.url = badge;
        options.width = 132;
        options.height = 132;
        options.fit = KImage::Fit::Contain;
        options.background = Qt::white;
        badgeLayout->addWidget(new KImage(options), 0, Qt::AlignHCenter);
    } else {
        unavailable();
    }
    cardLayout->addWidget(badgeBox);
    layout->addWidget(card);
    layout->addSpacing(KTheme::kSpaceS);
    layout->addWidget(linkRow(QStringLiteral("user-round"),
                              S::t(QStringLiteral("rail_profile_app")),
                              QStringLiteral("rail_profile_app"), [this] {
                                  // The drawer closes before the callback runs, so whatever it
                                  // opens is not covered. The callback is optional; without it the
                                  // row does no more than close the drawer.
                                  if (m_options.inDrawer)
                                      closeDrawer();
                                  if (m_options.onProfile)
                                      m_options.onProfile();
                              }));
    // Skips the caption together with an empty list, so no heading stands alone.
    const auto list = [&](const QString &caption, const QList<KMenuItem> &items) {
        if (items.isEmpty())
            return;
        layout->addWidget(groupLabel(caption));
        for (const KMenuItem &item : items)
            layout->addWidget(
                itemRow(item, false, false, QString(), [this, item] { openItem(item); }));
    };
    list(S::t(QStringLiteral("rail_my_menu")), menu.meRecords());
    list(menu.toolsLabel(), menu.toolRecords());
    layout->addStretch(1);
    return scrolled(content);
}

// Goes through three states: a note while nothing is loaded, a failure note with a retry button,
// and the status card with the modules and links. It draws what the model holds; the load is
// started by tap(), the retry button or the reload keys.
QWidget *KRailNav::marketPanel()
{
    KRailMenu &rail = KRailMenu::instance();
    // A reference into the shared model, good for the time of this build. Click handlers below run
    // later and take copies of what they need.
    const std::optional<KRailMarket> &market = rail.market();
    if (!market)
        return centredNote(S::t(QStringLiteral("rail_mk_loading")));
    if (KRailMenu::isFailed(market)) {
        auto *box = new QWidget;
        auto *layout = new QVBoxLayout(box);
        layout->addStretch(1);
        layout->addWidget(centredNote(S::t(QStringLiteral("rail_mk_fail"))));
        auto *retry = new QPushButton(S::t(QStringLiteral("rail_retry")));
        retry->setObjectName(QStringLiteral("rail_retry"));
        retry->setFlat(true);
        // Just starts the load; the panel is redrawn when the rail menu reports a change.
        connect(retry, &QPushButton::clicked, this, [] {
            kDetach(KRailMenu::instance().loadMarket(true),
                    QStringLiteral("loading the marketplace"));
        });
        layout->addWidget(retry, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        return box;
    }
    const KRailMarket &data = *market;
    const bool core = data.core;
    const QString &status = data.billingStatus;
    QString tone = QStringLiteral("rail_mk_ok");
    KToneColors colors = menupal::kAccountOk;
    // Core is tested before the billing status, so a core company marked "overdue" still shows the
    // core text in the normal colours. A status not named here keeps the ok tone.
    if (core) {
        tone = QStringLiteral("rail_mk_core");
    } else if (status == u"overdue") {
        tone = QStringLiteral("rail_mk_overdue");
        colors = kToneOn(KRole::kDangerStrong, KRole::kDangerSoft);
    } else if (status == u"pending" || status == u"past_due") {
        tone = QStringLiteral("rail_mk_pending");
        colors = kToneOn(KRole::kWarningStrong, KRole::kWarningSoft);
    }
    // The loaded data's address comes first, the rail menu's is the fallback, and the result is
    // made absolute afterwards. The module links and the open row below are built on it.
    QString address = data.url;
    if (address.isEmpty())
        address = rail.marketplaceUrl();
    address = KRailMenu::absolute(address);

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(0);
    auto *statusCard = new QWidget;
    statusCard->setObjectName(QStringLiteral("rail_mk_status"));
    statusCard->setAttribute(Qt::WA_StyledBackground);
    statusCard->setStyleSheet(
        QStringLiteral("#rail_mk_status{background:%1;border-radius:10px;}").arg(colors.bg.name()));
    auto *statusLayout = new QVBoxLayout(statusCard);
    statusLayout->setContentsMargins(12, 12, 12, 12);
    statusLayout->setSpacing(2);
    statusLayout->addWidget(new KKitLabel(S::t(QStringLiteral("rail_mk_status")),
                                          menus_type::kRailPanelsRailMkStatusPx, QFont::Normal,
                                          menupal::kMuted));
    auto *toneLabel =
        new KKitLabel(S::t(tone), menus_type::kRailPanelsToneLabelPx, QFont::Bold, colors.fg);
    toneLabel->setObjectName(QStringLiteral("rail_mk_tone"));
    toneLabel->setWordWrap(true);
    statusLayout->addWidget(toneLabel);
    const QString &nextDue = data.nextDueOn;
    // A core company sees neither plan nor due date; for the others each line appears if it has
    // text.
    if (!core) {
        const QString &plan = data.plan;
        if (!plan.isEmpty())
            statusLayout->addWidget(
                new KKitLabel(S::t(QStringLiteral("rail_mk_plan")) + QStringLiteral(": ") + plan,
                              menus_type::kRailPanelsRailMkPlanPx, QFont::Normal, menupal::kBody));
        if (!nextDue.isEmpty())
            statusLayout->addWidget(
                new KKitLabel(S::t(QStringLiteral("rail_mk_next")) + QStringLiteral(": ") + nextDue,
                              menus_type::kRailPanelsRailMkNextPx, QFont::Normal, menupal::kBody));
    }
    auto *statusWrap = new QWidget;
    auto *wrapLayout = new QVBoxLayout(statusWrap);
    wrapLayout->setContentsMargins(12, 0, 12, 0);
    wrapLayout->addWidget(statusCard);
    layout->addWidget(statusWrap);

    const QList<KRailMarketModule> &modules = data.modules;
    // The first reason that applies becomes the subtitle: part of the plan, bought for life, next
    // due date, price. A module that is both in the plan and lifetime reads as in the plan, and
    // the price shows just when no due date is known.
    const auto moduleRow = [&](const KRailMarketModule &module) {
        QString subtitle;
        if (module.inPlan)
            subtitle = S::t(QStringLiteral("rail_mk_inplan"));
        else if (module.lifetime)
            subtitle = S::t(QStringLiteral("rail_mk_life"));
        else if (!nextDue.isEmpty())
            subtitle = S::t(QStringLiteral("rail_mk_next")) + QStringLiteral(": ") + nextDue;
        else
            subtitle = module.price;
        // Borrows itemRow() by filling in label and icon alone. The address stays empty, so the
        // row would get the same object name for each module; it is renamed below with the
        // module's key.
        KMenuItem shown;
        shown.label = module.label;
        shown.icon = module.icon;
        // Encoding keeps a key with special characters within the fragment: "a b" gives
        // "#module-a%20b". The encoded text is plain ASCII, so the Latin-1 conversion loses
        // nothing.
        const QString link = address + QStringLiteral("#module-") +
                             QString::fromLatin1(QUrl::toPercentEncoding(module.key));
        QWidget *row = itemRow(shown, false, false, subtitle, [this, link] {
            openWeb(link, S::t(QStringLiteral("rail_market")));
        });
        row->setObjectName(QStringLiteral("rail_mk_module_") + module.key);
        return row;
    };
    const QString count = QStringLiteral(" · ") + QString::number(modules.size());
    if (core) {
        layout->addWidget(groupLabel(S::t(QStringLiteral("rail_mk_all")) + count));
        // A list of pairs keeps the categories in the order in which they first appear; a map
        // would sort them. Modules in the categories A, B, A give A with two entries, then B with
        // one.
        QList<std::pair<QString, QList<KRailMarketModule>>> categories;
        for (const KRailMarketModule &module : modules) {
            // Modules without a category share one tile under a dash, as an empty caption would
            // leave that tile without a name.
            QString category = module.category;
            if (category.isEmpty())
                category = QStringLiteral("—");
            auto it = std::find_if(categories.begin(), categories.end(),
                                   [&](const auto &entry) { return entry.first == category; });
            if (it == categories.end())
                categories.append({category, {module}});
            else
                it->second.append(module);
        }
        for (const auto &[category, list] : categories) {
            const QString foldKey = QStringLiteral("rail_mk_cat_") + category;
            // Categories start folded. Their state shares m_moduleFolds with the module list, and
            // the different key prefixes keep the two apart.
            const bool expanded = m_moduleFolds.value(foldKey, false);
            auto *tile = new KMenuPress;
            tile->setObjectName(foldKey);
            tile->row()->addWidget(new KKitLabel(category, menus_type::kRailPanelsCategoryPx,
                                                 QFont::DemiBold, menupal::kBody),
                                   1);
            tile->row()->addWidget(
                new KMenuCount(list.size(), KRole::kDivider, menupal::kBody, 11, 22));
            connect(tile, &KMenuPress::clicked, this, [this, foldKey, expanded] {
                m_moduleFolds.insert(foldKey, !expanded);
                // The market panel has no filtered list, so rebuildList() would not redraw it; the
                // whole panel has to be built again.
                rebuild();
            });
            layout->addWidget(tile);
            if (expanded) {
                for (const KRailMarketModule &module : list)
                    layout->addWidget(moduleRow(module));
            }
        }
    } else {
        // Companies that are not core get a flat list without categories. With no modules the
        // heading still shows a count of 0 and a note follows.
        layout->addWidget(groupLabel(S::t(QStringLiteral("rail_mk_mine")) + count));
        if (modules.isEmpty()) {
            auto *none =
                new KKitLabel(S::t(QStringLiteral("rail_mk_none")), menus_type::kRailPanelsNonePx,
                              QFont::Normal, menupal::kMuted);
            none->setContentsMargins(12, 12, 12, 12);
            layout->addWidget(none);
        }
        for (const KRailMarketModule &module : modules)
            layout->addWidget(moduleRow(module));
    }
    layout->addWidget(linkRow(QStringLiteral("store"), S::t(QStringLiteral("rail_mk_open")),
                              QStringLiteral("rail_mk_open"), [this, address] {
                                  // openWeb() ignores an empty address, so without a marketplace
                                  // address the row does nothing.
                                  openWeb(address, S::t(QStringLiteral("rail_market")));
                              }));
    layout->addWidget(groupLabel(S::t(QStringLiteral("rail_mk_help"))));
    layout->addWidget(linkRow(QStringLiteral("circle-help"), S::t(QStringLiteral("rail_mk_faq")),
                              QStringLiteral("rail_mk_faq"), [this, core] {
                                  // Core companies read the help in the app's own wiki, others on
                                  // the guides page. The wiki branch has to close the drawer
                                  // itself, which openWeb() does for the other one.
                                  if (core) {
                                      if (m_options.inDrawer)
                                          closeDrawer();
                                      kDetach(VelmarWikiNav::open(QStringLiteral("faq")),
                                              QStringLiteral("opening the help wiki"));
                                      return;
                                  }
                                  openWeb(KRailMenu::absolute(QStringLiteral("/modules/guides/")),
                                          S::t(QStringLiteral("rail_mk_faq")));
                              }));
    const QString site = QString::fromUtf8(brisel::build::kMakerSiteOrigin);
    // The click handler keeps the bare path pointer, not a copy of the text. That holds because
    // the calls below pass string literals, which live as long as the program; a temporary
    // string's data would be gone by the time of the click.
    const auto policy = [&](const char *key, const char *icon, const char *path) {
        layout->addWidget(linkRow(
            QLatin1String(icon), S::t(QLatin1String(key)), QLatin1String(key), [site, path] {
                KOpenParams params;
                params.webUrl = site + QLatin1String(path);
                kDetach(KNav::instance().open(QStringLiteral("browser"), params),
                        QStringLiteral("opening a policy page"));
            }));
    };
    policy("rail_mk_terms", "file-text", "/legal");
    policy("rail_mk_law", "scale", "/commercial_transactions");
    policy("rail_mk_privacy", "shield", "/privacy");
    layout->addStretch(1);
    // Pull-to-refresh of a desktop list: the reload keys.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_F5), QKeySequence(QStringLiteral("Ctrl+R"))}) {
        // The shortcuts belong to the content and vanish with it, so rebuilt panels do not pile up
        // several for the same keys.
        auto *reload = new QShortcut(keys, content);
        // Active while the focus is inside this content, so that other widgets in the window can
        // use the same keys for their own reload.
        reload->setContext(Qt::WidgetWithChildrenShortcut);
        connect(reload, &QShortcut::activated, this, [] {
            kDetach(KRailMenu::instance().loadMarket(true),
                    QStringLiteral("loading the marketplace"));
        });
    }
    return scrolled(content);
}
