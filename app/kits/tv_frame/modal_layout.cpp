// The detail modal's frame: header band, footer with the idle countdown, the body of each state
// and kind, the order panel and the tabbed panel of view-defined orders.
#include "kits/tv_frame/chrome.h"
#include "kits/tv_frame/modal.h"
#include "kits/tv_frame/modal_items.h"
#include "kits/tv_frame/tv_frame_style.h"
#include "kits/tv_frame/tv_frame_type.h"

#include <algorithm>

namespace {

// Lays out the modal's card as a tree of graphics items under the parent item passed in.
// buildHead() and buildFoot() return the height they take, while buildBody() reports its height
// through m_bodyUsed. The body is chosen by state first, loading before failed, and then by
// request kind; order kinds get a viewer on the left and a tabbed panel on the right. m_tab picks
// the panel's content. m_scrollKey has to be set before a scrolling part is created, because
// scroll() captures the key at that moment and not when the part is drawn.
const QColor kLayoutGrey(tv_frame_style::kModalLayoutLayoutGrey);
const QColor kLayoutInk(tv_frame_style::kModalLayoutLayoutInk);

/// An outlined button with an optional icon; answers it placed at (0, 0).
VaduModalBox *layoutButton(const QString &label, std::optional<VaduIcon> icon, QColor ink,
                           QColor border, qreal height, std::function<void()> onTap,
                           QGraphicsItem *parent)
{
    const QFont font = vaduFont(tv_frame_type::kLayoutButtonPx, 800);
    const qreal iconSide = icon ? 16 : 0;
    // Two spare units keep rounding from making the label wider than its own text item. A label
    // measured at 80 with an icon gives 16 + 24 + 82 + 16 = 138 for the whole button; without the
    // icon it is 114.
    const qreal textWidth = VaduModalText::widthOf(label, font) + 2;
    const qreal width = 16 + (icon ? iconSide + 8 : 0) + textWidth + 16;
    auto *button = new VaduModalBox(QRectF(0, 0, width, height), Qt::transparent, 10, parent);
    button->setBorder(border, 1.2);
    button->setOnTap(std::move(onTap));
    qreal x = 16;
    if (icon) {
        auto *glyph = new VaduModalIcon(*icon, iconSide, ink, button);
        glyph->setPos(x, (height - iconSide) / 2);
        x += iconSide + 8;
    }
    auto *text = new VaduModalText(label, font, ink, textWidth, 1, Qt::AlignLeft, button);
    text->setPos(x, (height - text->height()) / 2);
    return button;
}

} // namespace

// Answers nullopt when the request's kind and state cannot supply a header yet, and buildHead()
// then shows the loading text as the kicker. Blank entries in `lines` are allowed here, since
// buildHead() drops them before joining.
std::optional<VaduV2Head> VaduModal::headRecord() const
{
    const VaduModalRequest::Ptr &request = m_config.request;
    // A null request gives an empty kind, which matches none of the literals below. That is why
    // the later branches can dereference `request` without testing it again.
    const QString kind = request ? request->kind : QString();
    if (kind == QLatin1String("v2ticket")) {
        if (request->v2Ticket && request->v2Ticket->head) {
            // The view's callback gets a plain pointer into m_detail, or null when there is no
            // detail, together with m_loaded to tell the two situations apart. The pointer holds
            // just as long as m_detail is left alone.
            const kjson::Object *detail = m_detail ? &*m_detail : nullptr;
            return request->v2Ticket->head(detail, m_loaded);
        }
        return std::nullopt;
    }
    if (kind == QLatin1String("info"))
        return request->infoCard->head;
    // Having an order is not enough: while a load is running or has failed, this branch is skipped
    // even if m_order still holds a value, so no header is made from it.
    if (kind == QLatin1String("ticket") && m_order && !m_loading && !m_failed) {
        const vadu_modal::Order &d = *m_order;
        VaduV2Head head;
        head.kicker = t(d.kind == QLatin1String("quote") ? QStringLiteral("c_quote")
                                                         : QStringLiteral("c_order")) +
                      QStringLiteral(" · ") + d.code;
        head.title = d.title;
        QString due = d.deadlineText;
        if (!d.deadlineDate.isEmpty())
            due += QStringLiteral(" (") + d.deadlineDate + QLatin1Char(')');
        head.lines = {d.client, d.personName, due};
        head.person = d.person;
        head.webUrl = d.webUrl;
        return head;
    }
    if (kind == QLatin1String("event") && m_event && !m_loading && !m_failed) {
        const vadu_modal::Event &e = *m_event;
        VaduV2Head head;
        head.kicker = e.typeLabel + QStringLiteral(" · ") + e.dayLabel;
        head.title = e.title;
        head.lines = {e.time, e.location};
        head.person = e.lead;
        return head;
    }
    if (kind == QLatin1String("client")) {
        const vadu_modal::Client &c = *request->clientCard;
        VaduV2Head head;
        head.kicker = t(QStringLiteral("h_clients"));
        head.title = c.name;
        // A client has no person to show, and setting the icon is what makes buildHead() draw the
        // round avatar for it.
        head.icon = Fa::icon(u"building");
        // Counts of zero are left out instead of being shown as 0. A client with 2 quotes and no
        // orders gets the quote count, then the amount, then the next due date if there is one.
        if (c.quotes > 0)
            head.lines << t(QStringLiteral("c_quotes_n")) + QLatin1Char(' ') +
                              QString::number(c.quotes);
        if (c.orders > 0)
            head.lines << t(QStringLiteral("c_os_n")) + QLatin1Char(' ') +
                              QString::number(c.orders);
        head.lines << c.amount;
        if (!c.nextDue.isEmpty())
            head.lines << t(QStringLiteral("c_next")) + QLatin1Char(' ') + c.nextDue;
        return head;
    }
    return std::nullopt;
}

// Returns the band's height so that the caller can place what follows. The vertical extent is
// settled before any item is made; after that the space is used up from both sides, avatar from
// the left and buttons from the right, and the text gets what remains between them.
qreal VaduModal::buildHead(QGraphicsItem *card, qreal width)
{
    std::optional<VaduV2Head> record = headRecord();
    VaduV2Head head = record ? *record : VaduV2Head{};
    if (!record)
        head.kicker = t(QStringLiteral("m_loading"));
    const VaduMetrics &metrics = m_config.metrics;
    // The title scales with metrics.w between two bounds: 1280 gives 20.48, while 1920 would give
    // 30.72 and is held at 28.8.
    const qreal titleSize = VaduMetrics::clamp(17.6, metrics.w * 0.016, 28.8);
    QStringList lines;
    // Blank lines go before the join, otherwise the subtitle would show separators with nothing
    // between them. If none remain, the subtitle's height is not reserved either.
    for (const QString &line : std::as_const(head.lines)) {
        if (!line.isEmpty())
            lines << line;
    }
    const qreal padX = 20;
    const qreal padY = 16;
    const QFont kickerFont = [] {
        QFont font = vaduFont(tv_frame_type::kModalKickerPx, 800);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        return font;
    }();
    // Measure the text column first: the band is as high as its tallest part.
    const qreal textHeight = kickerFont.pixelSize() * 1.4 +
                             (head.title.isEmpty() ? 0 : titleSize * 1.3) +
                             (lines.isEmpty() ? 0 : 14.4 * 1.45);
    // The floor of 52 is the avatar's side, so the band is at least 52 + 32 = 84 high even with a
    // kicker alone. The subtitle's share of textHeight is a literal, while its font uses
    // kModalHeadSubPx, so changing that constant does not change the band.
    const qreal height = std::max<qreal>(52, textHeight) + padY * 2;
    auto *band = new VaduModalBox(QRectF(0, 0, width, height), Qt::transparent, 0, card);
    band->setGradient(QColor(tv_frame_style::kBuildHeadDarkSlateBlue),
                      QColor(tv_frame_style::kBuildHeadDarkSlateBlue2));
    band->setObjectName(QStringLiteral("vadu-modal-head"));

    qreal x = padX;
    // An icon without a person still needs a VaduPerson to build the avatar, hence the default
    // one. `x` moves on by 66 just in this case, so a header with neither starts its text at the
    // left padding.
    if (head.person || head.icon) {
        VaduAvatar::Options options;
        options.ring = QColor::fromRgba(tv_frame_style::kBuildHeadRingWhiteAlpha40);
        options.icon = head.icon;
        options.background = head.accent;
        auto *avatar = new VaduAvatar(head.person.value_or(VaduPerson{}), 52, options, band);
        avatar->setPos(x, (height - 52) / 2);
        x += 52 + 14;
    }
    // Right side: close button, then the web button before it.
    qreal right = width - padX;
    auto *close =
        new VaduModalBox(QRectF(0, 0, 46, 46),
                         QColor::fromRgba(tv_frame_style::kBuildHeadCloseWhiteAlpha15), 12, band);
    close->setObjectName(QStringLiteral("vadu-modal-x"));
    close->setToolTip(t(QStringLiteral("m_close")) + QStringLiteral(" (ESC)"));
    close->setOnTap([this] {
        if (m_config.onClose) {
            // The callback is copied to a local before the call because closing may destroy this
            // modal and m_config with it. The copy keeps the running function alive, and nothing
            // of `this` is touched afterwards.
            const std::function<void()> onClose = m_config.onClose;
            onClose();
        }
    });
    auto *xmark = new VaduModalIcon(VaduIcon{0xF00D}, 20, Qt::white, close);
    xmark->setPos(13, 13);
    right -= 46;
    close->setPos(right, (height - 46) / 2);
    // The button needs both an address and a host that can open it. The handler tests openUrl
    // again because it reads m_config at the time of the tap, not at the time of the layout.
    if (!head.webUrl.isEmpty() && m_config.host.openUrl) {
        const QString url = head.webUrl;
        auto *web = layoutButton(
            t(QStringLiteral("m_open_web")), VaduIcon{0xF35D}, Qt::white,
            QColor::fromRgba(tv_frame_style::kBuildHeadWhiteAlpha50), 42,
            [this, url] {
                if (m_config.host.openUrl)
                    m_config.host.openUrl(url);
            },
            band);
        web->setObjectName(QStringLiteral("vadu-modal-web"));
        // The button's width depends on its translated label and is known just after it is built,
        // so it is created at the origin and moved here.
        right -= web->rect().width() + 10;
        web->setPos(right, (height - 42) / 2);
    }
    const qreal textWidth = std::max<qreal>(40, right - 16 - x);
    // Centres the text column as measured above. The steps added to `y` repeat the terms of
    // textHeight, so a change to one of them has to be made in both places.
    qreal y = (height - textHeight) / 2;
    auto *kicker = new VaduModalText(head.kicker, kickerFont,
                                     QColor(tv_frame_style::kBuildHeadKickerLightSkyBlue),
                                     textWidth, 1, Qt::AlignLeft, band);
    kicker->setPos(x, y);
    y += kickerFont.pixelSize() * 1.4;
    if (!head.title.isEmpty()) {
        auto *title = new VaduModalText(head.title, vaduFont(titleSize, 800), Qt::white, textWidth,
                                        1, Qt::AlignLeft, band);
        title->setPos(x, y);
        y += titleSize * 1.3;
    }
    if (!lines.isEmpty()) {
        auto *sub = new VaduModalText(
            lines.join(QStringLiteral(" · ")), vaduFont(tv_frame_type::kModalHeadSubPx, 500),
            QColor(tv_frame_style::kBuildHeadSubLavender), textWidth, 1, Qt::AlignLeft, band);
        sub->setPos(x, y);
    }
    return height;
}

// Creates the footer at `top` and returns its height. m_idleText is set to an item owned by this
// footer, so the pointer is good just as long as the footer exists and is set anew whenever the
// footer is built.
qreal VaduModal::buildFoot(QGraphicsItem *card, qreal width, qreal top)
{
    const qreal height = 68;
    auto *foot = new VaduModalBox(QRectF(0, 0, width, height),
                                  QColor(tv_frame_style::kBuildFootWhiteSmoke), 0, card);
    foot->setPos(0, top);
    auto *rule = new VaduModalBox(QRectF(0, 0, width, 1),
                                  QColor(tv_frame_style::kBuildFootRuleAliceBlue), 0, foot);
    rule->setPos(0, 0);
    auto *close = layoutButton(
        t(QStringLiteral("m_close")), std::nullopt, kLayoutInk,
        QColor(tv_frame_style::kBuildFootCloseLightGray), 44,
        [this] {
            if (m_config.onClose) {
                const std::function<void()> onClose = m_config.onClose;
                onClose();
            }
        },
        foot);
    close->setObjectName(QStringLiteral("vadu-modal-close"));
    close->setPos(width - 20 - close->rect().width(), (height - 44) / 2);
    // The close button comes first because its position limits this text. With the button at x 880
    // the text is 840 wide and ends at 860, leaving 20 between them.
    m_idleText =
        new VaduModalText(idleText(), vaduFont(tv_frame_type::kModalIdlePx, 600), kLayoutGrey,
                          std::max<qreal>(40, close->pos().x() - 40), 1, Qt::AlignLeft, foot);
    m_idleText->setPos(20, (height - m_idleText->height()) / 2);
    return height;
}

// The sign of the box height carries a meaning: a positive height is to be filled, a negative one
// is a cap that shorter content may stay under. The signed size is handed on to the event, client
// and info bodies, whose scroll() interprets it in the same way.
void VaduModal::buildBody(QGraphicsItem *body, QRectF box)
{
    const QString kind = m_config.request ? m_config.request->kind : QString();
    const QSizeF size = box.size();
    const qreal room = std::abs(size.height());
    if (m_loading) {
        const qreal height = std::min<qreal>(room, 220);
        auto *spinner =
            new VaduModalSpinner(28, QColor(tv_frame_style::kBuildBodySpinnerDarkSlateBlue), body);
        // Under a cap the spinner is centred in a block of at most 220, otherwise in the whole
        // room. A height of -600 gives 220 / 2 - 30 = 80, and 600 gives 270.
        const qreal top = (size.height() > 0 ? room : height) / 2 - 30;
        spinner->setPos(size.width() / 2 - 14, top);
        auto *label = new VaduModalText(t(QStringLiteral("m_loading")),
                                        vaduFont(tv_frame_type::kModalLoadingPx, 700), kLayoutGrey,
                                        size.width() - 40, 1, Qt::AlignHCenter, body);
        label->setPos(20, top + 40);
        m_bodyUsed = height;
        return;
    }
    if (m_failed) {
        const VaduPart part = center(VaduIcon{0xF06A}, t(QStringLiteral("m_error")));
        // The cap is turned into a positive height here, so center() fills it exactly: -600
        // becomes 240 and -200 becomes 200.
        m_bodyUsed =
            part(body, QSizeF(size.width(), size.height() > 0 ? room : std::min<qreal>(room, 240)));
        return;
    }
    // Set before the bodies below are created, because scroll() captures it on creation. Including
    // the tab gives every tab its own key, for example "ticket:1".
    m_scrollKey = kind + QLatin1Char(':') + QString::number(m_tab);
    if (kind == QLatin1String("event") && m_event) {
        m_bodyUsed = eventBody(*m_event)(body, size);
        return;
    }
    if (kind == QLatin1String("client")) {
        m_bodyUsed = clientBody(*m_config.request->clientCard)(body, size);
        return;
    }
    if (kind == QLatin1String("info")) {
        // The local shared pointer keeps the card alive while its own callback runs. A card
        // without a body callback gives an empty scrolling area.
        const std::shared_ptr<const VaduV2Info> info = m_config.request->infoCard;
        QList<VaduPart> parts = info->body ? info->body(*this) : QList<VaduPart>{};
        m_bodyUsed = scroll(std::move(parts))(body, size);
        return;
    }
    // Orders: the drawing area and the panel, 145 : 100.
    const qreal leftWidth = std::round(size.width() * 145.0 / 245.0);
    const QRectF left(0, 0, leftWidth, room);
    const QRectF right(leftWidth, 0, size.width() - leftWidth, room);
    if (kind == QLatin1String("ticket")) {
        buildViewer(body, left);
        buildOrderPanel(body, right);
    } else {
        // Without a detail there is nothing for the viewer, so a dark pane with the request's
        // `restricted` text takes its place. The panel on the right is built in both cases.
        if (m_detail) {
            buildViewer(body, left);
        } else {
            auto *locked =
                new VaduModalBox(left, QColor(tv_frame_style::kBuildBodyLockedBlack), 0, body);
            locked->setObjectName(QStringLiteral("vadu-modal-restricted"));
            const QString restricted =
                m_config.request->v2Ticket ? m_config.request->v2Ticket->restricted : QString();
            center(VaduIcon{0xF023}, restricted,
                   QColor(tv_frame_style::kBuildBodyLightSlateGray))(locked, left.size());
        }
        buildV2Panel(body, right);
    }
    m_bodyUsed = room;
}

// Returns the strip's height, which callers use to place the content below it. `selected` affects
// the look alone; a tap passes the tab's index to selectTab().
qreal VaduModal::buildTabStrip(QGraphicsItem *parent, qreal width,
                               const QList<std::pair<QString, std::optional<qint64>>> &tabs,
                               int selected)
{
    const qreal height = 52;
    auto *strip = new VaduModalBox(QRectF(0, 0, width, height),
                                   QColor(tv_frame_style::kBuildTabStripAliceBlue), 0, parent);
    strip->setObjectName(QStringLiteral("vadu-modal-tabs"));
    qreal x = 12;
    for (int i = 0; i < tabs.size(); ++i) {
        const bool on = i == selected;
        const QFont font = vaduFont(tv_frame_type::kModalTabPx, on ? 900 : 700);
        const QString label = tabs[i].first;
        // Measured with the font chosen above, since the selected tab is heavier and therefore
        // wider than the same tab when it is not selected.
        const qreal labelWidth = VaduModalText::widthOf(label, font) + 2;
        // A missing count gives no badge, but a count of zero does give one that reads 0.
        const QString badge = tabs[i].second ? QString::number(*tabs[i].second) : QString();
        const QFont badgeFont = vaduFont(tv_frame_type::kModalTabBadgePx, 800);
        const qreal badgeWidth =
            badge.isEmpty() ? 0 : VaduModalText::widthOf(badge, badgeFont) + 14;
        // With a label of 62 and a badge of 29 this is 14 + 62 + 6 + 29 + 14 = 125, so a first tab
        // at 12 puts the next one at 143.
        const qreal tabWidth = 14 + labelWidth + (badge.isEmpty() ? 0 : 6 + badgeWidth) + 14;
        auto *tab = new VaduModalBox(QRectF(0, 0, tabWidth, 38), on ? Qt::white : Qt::transparent,
                                     10, strip);
        tab->setObjectName(QStringLiteral("vadu-modal-tab-%1").arg(i));
        if (on)
            tab->setBorder(QColor(tv_frame_style::kBuildTabStripLavender), 1);
        tab->setOnTap([this, i] {
            bump();
            selectTab(i);
        });
        tab->setPos(x, 7);
        auto *text = new VaduModalText(label, font, on ? kLayoutInk : kLayoutGrey, labelWidth, 1,
                                       Qt::AlignLeft, tab);
        text->setPos(14, (38 - text->height()) / 2);
        if (!badge.isEmpty()) {
            auto *pill =
                new VaduModalBox(QRectF(0, 0, badgeWidth, 20),
                                 QColor(tv_frame_style::kBuildTabStripPillAliceBlue), 10, tab);
            pill->setObjectName(QStringLiteral("vadu-modal-badge"));
            pill->setData(0, badge);
            pill->setPos(14 + labelWidth + 6, 9);
            auto *number = new VaduModalText(
                badge, badgeFont, QColor(tv_frame_style::kBuildTabStripNumberDarkSlateGray),
                badgeWidth, 1, Qt::AlignHCenter, pill);
            number->setPos(0, (20 - number->height()) / 2);
        }
        x += tabWidth + 6;
    }
    return height;
}

// Builds the strip and then the content of the current tab alone. m_order has to be set by now, as
// it is dereferenced without a test.
void VaduModal::buildOrderPanel(QGraphicsItem *parent, QRectF box)
{
    auto *panel = new VaduModalBox(QRectF(0, 0, box.width(), box.height()), Qt::white, 0, parent);
    panel->setPos(box.topLeft());
    const vadu_modal::Order &order = *m_order;
    const QList<vadu_modal::Material> &materials = order.materials;
    const qreal strip = buildTabStrip(panel, box.width(),
                                      {{t(QStringLiteral("m_overview")), std::nullopt},
                                       {t(QStringLiteral("m_bom")), qint64(materials.size())},
                                       {t(QStringLiteral("m_history")), std::nullopt}},
                                      std::clamp(m_tab, 0, 2));
    // The holder has no size of its own; it just moves the origin below the strip, because a part
    // draws from (0, 0) of its parent.
    auto *holder = new VaduModalBox(QRectF(), Qt::transparent, 0, panel);
    holder->setPos(0, strip);
    const QSizeF room(box.width(), box.height() - strip);
    VaduPart part;
    if (m_tab == 1)
        part = bomList(materials);
    else if (m_tab == 2)
        part = historyList(order.history);
    else
        part = overview(order);
    part(holder, room);
}

// The counterpart of buildOrderPanel() for tabs that a view supplies. With no tabs, the empty
// white panel is all that remains.
void VaduModal::buildV2Panel(QGraphicsItem *parent, QRectF box)
{
    auto *panel = new VaduModalBox(QRectF(0, 0, box.width(), box.height()), Qt::white, 0, parent);
    panel->setPos(box.topLeft());
    const QList<VaduV2Tab> tabs = v2Tabs();
    if (tabs.isEmpty())
        return;
    // m_tab may point past the end when this view has fewer tabs: with 2 tabs, 3 becomes 1.
    // Clamping needs a non-empty list, which the return above ensures.
    const int selected = std::clamp(m_tab, 0, int(tabs.size()) - 1);
    QList<std::pair<QString, std::optional<qint64>>> heads;
    for (const VaduV2Tab &tab : tabs)
        heads.append({tab.label, tab.count});
    const qreal strip = buildTabStrip(panel, box.width(), heads, selected);
    auto *holder = new VaduModalBox(QRectF(), Qt::transparent, 0, panel);
    holder->setPos(0, strip);
    // Replaces the key from buildBody() and has to come before build(), where the view may call
    // scroll().
    m_scrollKey = QStringLiteral("v2tab") + QString::number(selected);
    // Two calls in a row: build() receives this modal as its kit and answers a part, and that part
    // is then laid out into the holder.
    if (tabs[selected].build)
        tabs[selected].build (*this)(holder, QSizeF(box.width(), box.height() - strip));
}
