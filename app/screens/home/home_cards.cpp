#include "screens/home/home_cards.h"
#include "screens/home/home_palette.h"

#include "screens/home/home_model.h"
#include "screens/home/home_type.h"
#include "screens/home/home_widgets.h"
#include "ui/image/image.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kpi.h"
#include "ui/kit/painted_layout.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace khome {

namespace {

/// The banner: a rounded gradient button with its texts.
class ClockBanner final : public KTappable {
public:
    // `content` has to be complete before it is passed in: its descendants are collected once,
    // here, and made transparent for the mouse. A press on an icon or a text then reaches the
    // button itself, so the whole banner acts as one tap target.
    ClockBanner(bool offday, QWidget *content) : m_offday(offday)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 14, 16, 14);
        layout->addWidget(content);
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        for (QWidget *w : content->findChildren<QWidget *>())
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    [[nodiscard]] bool offday() const { return m_offday; }

protected:
    // The child texts are drawn by their own widgets after this, on top of the gradient. The
    // feedback comes last here so that it lies over the fill instead of being covered by it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Both stops sit on the top edge, so the colour changes from left to right and stays the
        // same from top to bottom, whatever the banner's height.
        QLinearGradient fill(rect().topLeft(), rect().topRight());
        // On an off day both ends of the gradient switch to the theme's text greys. `m_offday`
        // affects nothing but these two colours; the tap works the same either way.
        fill.setColorAt(0, m_offday ? KRole::kTextMuted : homepal::kClockFrom);
        fill.setColorAt(1, m_offday ? KRole::kTextSecondary : homepal::kClockTo);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 14, 14);
        paintFeedback(p);
    }

private:
    bool m_offday;
};

// Shared shorthand for the text views of the cards. `lines` is 1 unless the caller passes more, so
// a text that may need to wrap has to ask for it.
QWidget *text(const QString &value, qreal px, QFont::Weight weight, QColor color, int lines = 1)
{
    return new KHomeText(value, px, weight, color, lines);
}

/// The header row of a card: icon, bold title, then `trailing` at the right.
QWidget *cardHead(const QString &iconName, QColor color, const QString &title, QWidget *trailing)
{
    // The title takes the stretch, which pushes `trailing` to the right edge. `trailing` may be
    // null, and the title then fills the rest of the row.
    auto *head = new QWidget;
    QHBoxLayout *layout = row(head, 8);
    layout->addWidget(icon(iconName, 20, color));
    layout->addWidget(text(title, home_type::kCardHeadBoldPx, QFont::Bold, homepal::kInk), 1);
    if (trailing)
        layout->addWidget(trailing);
    return head;
}

/// The rows of a list separated by indented rules.
void addRows(QVBoxLayout *into, const QList<area::home::DeskWorkRow> &rows, const Open &open,
             int limit)
{
    // Stops at whichever comes first, the end of the list or `limit`. The rule goes in front of
    // each row but the first, so three rows get two rules and a single row gets none. An empty
    // list adds nothing.
    for (qsizetype i = 0; i < rows.size() && i < limit; ++i) {
        if (i > 0)
            into->addWidget(rule(46));
        into->addWidget(todoRow(rows.at(i), open));
    }
}

/// A tappable link text followed by " →".
QWidget *link(const QString &label, QColor color, std::function<void()> onTap)
{
    // The arrow is appended here, so callers pass the bare label.
    auto *tap = new KTapArea(
        text(label + QStringLiteral(" →"), home_type::kLinkTapDemiBoldPx, QFont::DemiBold, color),
        QMargins(4, 2, 4, 2));
    QObject::connect(tap, &QAbstractButton::clicked, tap, std::move(onTap));
    // The Maximum policy stops the link from growing beyond its size hint, so spare width in the
    // row goes to the title and does not widen the area that reacts to a tap.
    tap->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return tap;
}

/// The frame of the today and notifications cards.
QWidget *miniCard(QList<QWidget *> children, const QString &iconName, QColor color,
                  const QString &title, const QString &moreLabel, std::function<void()> onMore)
{
    // The children move into the body's layout in list order, under the head row. The head's link
    // is the card's own way onward; taps on the children are wired by the caller beforehand.
    auto *body = new QWidget;
    QVBoxLayout *layout = column(body, 8);
    // An empty `moreLabel` falls back to the title, so the link is not left with a bare arrow.
    // `todayCard` relies on this, while `notificationsCard` passes a label of its own.
    QWidget *more = link(moreLabel.isEmpty() ? title : moreLabel, color, std::move(onMore));
    more->setObjectName(QStringLiteral("home_card_link"));
    layout->addWidget(cardHead(iconName, color, title, more));
    for (QWidget *child : children)
        layout->addWidget(child);
    return new KCard(body);
}

// Picks the icon for a hero button by its action key. An unknown key gets the plain circle, so a
// new action still shows a button before it has an icon here.
QString heroActionIcon(const QString &key)
{
    if (key == u"attendance")
        return QStringLiteral("fingerprint");
    if (key == u"tasks")
        return QStringLiteral("checklist_rtl");
    if (key == u"calendar")
        return QStringLiteral("today");
    return QStringLiteral("radio_button_unchecked");
}

// The table is built on the first call and reused afterwards. It is separate from
// `heroActionIcon`, so a key used in both places, such as "tasks", has to be changed in both.
// Unknown keys get the same plain circle.
QString kpiIcon(const QString &key)
{
    static const QHash<QString, QString> icons{{"tickets", "confirmation_number"},
                                               {"tasks", "checklist_rtl"},
                                               {"attendance", "fingerprint"},
                                               {"late", "hourglass_bottom"},
                                               {"calendar", "today"},
                                               {"notifications", "notifications"}};
    return icons.value(key, QStringLiteral("radio_button_unchecked"));
}

} // namespace

// Builds the icon, the texts and the arrow first and wraps them in the button afterwards, because
// `ClockBanner` reaches just the widgets that exist when it is constructed. An empty `copy` adds
// no second line, so no gap is left under the title.
QWidget *clockBanner(const area::home::HomeBanner &banner, std::function<void()> onTap)
{
    auto *content = new QWidget;
    QHBoxLayout *layout = row(content, 12);
    layout->addWidget(icon(QStringLiteral("fingerprint"), 28, Qt::white));
    auto *texts = new QWidget;
    QVBoxLayout *lines = column(texts, 2);
    lines->addWidget(text(banner.title, home_type::kClockBannerBoldPx, QFont::Bold, Qt::white, 2));
    if (!banner.copy.isEmpty())
        lines->addWidget(
            text(banner.copy, home_type::kClockBannerNormalPx, QFont::Normal, Qt::white, 3));
    layout->addWidget(texts, 1);
    layout->addWidget(icon(QStringLiteral("arrow_forward"), 20, Qt::white));
    auto *view = new ClockBanner(banner.offday, content);
    view->setObjectName(QStringLiteral("home_clock_banner"));
    // The title is drawn by a child widget, so the button needs the name set on itself for a
    // screen reader to announce it.
    view->setAccessibleName(banner.title);
    // The view is also the connection's context object, so the connection ends with the banner and
    // the callback is not called after the banner is destroyed.
    QObject::connect(view, &QAbstractButton::clicked, view, std::move(onTap));
    return view;
}

// The row is a single widget whose contents are layout items drawn by it, not child widgets, which
// keeps long lists light. The parameter `row` hides the helper function of the same name inside
// this body, so the layouts are set up by hand.
QWidget *todoRow(const area::home::DeskWorkRow &row, const Open &open)
{
    // One tap draws the row's icon box, texts and pill, count or chevron.
    auto *tap = new KPaintedTap(QMargins(4, 8, 4, 8), nullptr);
    KPaintedParts &parts = tap->parts();
    // `QBoxLayout::addItem` takes no stretch, so the factor is set afterwards on the last index,
    // which is the item just added.
    const auto put = [](QBoxLayout *layout, QLayoutItem *item, int stretch = 0,
                        Qt::Alignment align = {}) {
        item->setAlignment(align);
        layout->addItem(item);
        layout->setStretch(layout->count() - 1, stretch);
    };
    const auto line = [&parts](const QString &value, qreal px, QFont::Weight weight, QColor color,
                               int lines = 1) {
        return parts.keep(new KHomeTextItem(value, px, weight, color, lines));
    };
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The layout is handed over while still empty and filled below through the same pointer, so
    // the `put` calls that follow still end up in the row.
    tap->setContent(parts.keep(new KPaintedGroup(layout)));
    const QColor bg = KTheme::fromCss(row.bg, KRole::kInfoSoft);
    const QColor fg = KTheme::fromCss(row.fg, homepal::kRowInk);
    // Aligned to the top so that the box stays beside the first line when the title wraps to two
    // lines or a meta line follows.
    put(layout, parts.keep(new KHomeIconBoxItem(KIcons::of(row.icon, fg), 36, bg, fg, 9, 18)), 0,
        Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    put(lines, line(row.title, home_type::kTodoRowDemiBoldPx, QFont::DemiBold, homepal::kInk, 2));
    if (!row.meta.isEmpty())
        put(lines, line(row.meta, home_type::kTodoRowNormalPx, QFont::Normal, homepal::kMuted));
    put(layout, parts.keep(new KPaintedGroup(lines)), 1);
    // One thing at most stands at the right end: a pill wins over a count, and a count over the
    // chevron. The count is tested for being present, not for its value, so a count of 0 is shown
    // as "0", and a row with the pill "New" and a count of 5 shows just "New".
    if (!row.pill.isEmpty()) {
        put(layout, parts.keep(pillItem(row.pill, Qt::white, homepal::kUrgent)));
    } else if (row.count) {
        put(layout, line(QString::number(*row.count), home_type::kTodoRowBoldPx, QFont::Bold,
                         row.alert ? homepal::kUrgent : homepal::kInk));
    } else {
        put(layout, parts.keep(iconItem(QStringLiteral("chevron_right"), 18, KRole::kTextFaint)));
    }
    tap->setObjectName(QStringLiteral("home_row"));
    tap->setAccessibleName(row.title);
    // This has to run after the last part is added, and it counts on the title being the first
    // text. The title is dropped because it is already the accessible name: texts "A", "B" and "C"
    // give the name "A" and the description "B" and "C" on two lines. The check is needed because
    // `removeFirst` must not be called on an empty list.
    QStringList rest = parts.texts();
    if (!rest.isEmpty())
        rest.removeFirst();
    tap->setAccessibleDescription(rest.join(QLatin1Char('\n')));
    // Copied out of the row because the click comes long after this call, when the caller's row
    // may be gone. The lambda holds its own copies of `target` and `open`.
    const area::home::DeskTarget target = row.target;
    QObject::connect(tap, &QAbstractButton::clicked, tap,
                     [open, target] { open(target.route, target.id, target.webUrl); });
    return tap;
}

// Stacks the head (icon, title with optional hint, count chip) over the approval rows. An empty
// list leaves the head standing alone, so whether to show the card at all is up to the caller.
QWidget *approvalsCard(const area::home::HomeApprovals &approvals, const Open &open)
{
    const QList<area::home::DeskWorkRow> &items = approvals.items;
    auto *body = new QWidget;
    QVBoxLayout *layout = column(body, 6);
    auto *head = new QWidget;
    QHBoxLayout *headRow = row(head, 10);
    headRow->addWidget(icon(QStringLiteral("approval"), 22, homepal::kLate), 0, Qt::AlignTop);
    auto *titles = new QWidget;
    QVBoxLayout *titleLines = column(titles, 2);
    QWidget *title =
        text(approvals.label, home_type::kApprovalsCardTitleBoldPx, QFont::Bold, homepal::kInk, 2);
    title->setObjectName(QStringLiteral("home_approvals_title"));
    titleLines->addWidget(title);
    if (!approvals.hint.isEmpty())
        titleLines->addWidget(text(approvals.hint, home_type::kApprovalsCardNormalPx, QFont::Normal,
                                   homepal::kMuted, 2));
    headRow->addWidget(titles, 1);
    // The figure comes from `approvals.count` and the rows below from `approvals.items`. Nothing
    // here compares the two, so the chip can show a number other than that of the rows.
    QWidget *chip = pill(QString::number(approvals.count), Qt::white, homepal::kLate);
    chip->setObjectName(QStringLiteral("home_approvals_count"));
    headRow->addWidget(chip, 0, Qt::AlignTop);
    layout->addWidget(head);
    // Passing the list's own size as the limit means no row is cut off, unlike the attention
    // columns, which stop at `kShownRows`.
    addRows(layout, items, open, int(items.size()));
    auto *card = new KAccentCard(body, homepal::kLate, QMargins(14, 14, 14, 10));
    card->setObjectName(QStringLiteral("home_approvals"));
    return card;
}

// Stacks two parts: the face with the texts beside it, and below them the clock chip with the
// action buttons. Empty optional texts are left out altogether, so the column closes up without
// blank lines.
QWidget *heroCard(const area::home::DeskHero &hero, const area::home::HomeHeroExtras &extras,
                  const Open &open)
{
    auto *body = new QWidget;
    QVBoxLayout *layout = column(body, 10);
    auto *top = new QWidget;
    QHBoxLayout *topRow = row(top, 12);

    // Made before the choice below because both branches use it: as the image's fallback when
    // there is an avatar address, or centred on a tinted square when there is none. It ends up in
    // exactly one place.
    auto *initialsView = new KHomeText(extras.initials, home_type::kHeroCardInitialsViewBoldPx,
                                       QFont::Bold, KRole::kAccentDeep);
    initialsView->setAlignment(Qt::AlignCenter);
    QWidget *face = nullptr;
    if (!extras.avatar.isEmpty()) {
        KImage::Options options;
        options.url = extras.avatar;
        options.width = 52;
        options.height = 52;
        options.radius = 12;
        options.fallback = initialsView;
        options.background = KRole::kAccentTint;
        face = new KImage(options);
    } else {
        auto *ground = new QWidget;
        ground->setStyleSheet(
            QStringLiteral("background:" KCSS_ACCENT_TINT ";border-radius:12px;"));
        column(ground)->addWidget(initialsView);
        face = ground;
    }
    face->setObjectName(QStringLiteral("home_hero_avatar"));
    // Set for both branches, so the texts beside the face start at the same position whether a
    // picture or the initials are shown. It matches the 52 pixels requested from the image.
    face->setFixedSize(52, 52);
    topRow->addWidget(face, 0, Qt::AlignTop);

    auto *texts = new QWidget;
    QVBoxLayout *lines = column(texts, 3);
    auto *kicker = new QWidget;
    QHBoxLayout *kickerRow = row(kicker, 4);
    kickerRow->addWidget(icon(QStringLiteral("explore"), 13, homepal::kHero));
    kickerRow->addWidget(
        text(hero.kicker, home_type::kHeroCardDemiBoldPx, QFont::DemiBold, homepal::kHero), 1);
    lines->addWidget(kicker);
    auto *greeting = new QWidget;
    QHBoxLayout *greetingRow = row(greeting, 6);
    greetingRow->addWidget(
        text(hero.greeting, home_type::kHeroCardBoldPx, QFont::Bold, homepal::kInk, 2));
    if (!hero.name.isEmpty())
        greetingRow->addWidget(pill(hero.name, homepal::kNameInk, KRole::kAttentionTint));
    // The trailing stretch takes the spare width, which keeps the name pill right after the
    // greeting instead of spreading the two across the row.
    greetingRow->addStretch(1);
    lines->addWidget(greeting);
    if (!extras.line.isEmpty()) {
        QWidget *lineView = text(extras.line, home_type::kHeroCardLineViewNormalPx, QFont::Normal,
                                 homepal::kMuted, 2);
        lineView->setObjectName(QStringLiteral("home_hero_line"));
        lines->addWidget(lineView);
    }
    if (!extras.summary.isEmpty())
        lines->addWidget(
            text(extras.summary, home_type::kHeroCardNormalPx, QFont::Normal, KRole::kTextBody, 3));
    topRow->addWidget(texts, 1);
    layout->addWidget(top);

    // The chip and the buttons flow: where the row cannot hold them both (a narrow window), the
    // buttons go under the chip, whole, instead of the chip's text and the last button being cut.
    auto *bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("home_hero_bottom"));
    auto *bottomRow = new KFlowLayout(bottom, 8, 8);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    // No label means no chip at all. Otherwise `working` picks the icon, the text colour and the
    // background together, while the wording comes from the label as given.
    if (!hero.clockStateLabel.isEmpty()) {
        const bool working = hero.working;
        auto *chip = new QWidget;
        chip->setObjectName(QStringLiteral("home_hero_clock"));
        const QColor fg = working ? KRole::kSuccessStrong : KRole::kTextSecondary;
        chip->setStyleSheet(QStringLiteral("background:%1;border-radius:14px;")
                                .arg(working ? KCSS_SUCCESS_TINT : KCSS_SURFACE_MUTED));
        QHBoxLayout *chipRow = row(chip, 5);
        chipRow->setContentsMargins(10, 5, 12, 5);
        // As tall as the buttons' row made it (its radius needs at least twice its height).
        chip->setMinimumHeight(34);
        chipRow->addWidget(
            icon(working ? QStringLiteral("check_circle") : QStringLiteral("check"), 15, fg));
        chipRow->addWidget(
            text(hero.clockStateLabel, home_type::kHeroCardDemiBoldPx2, QFont::DemiBold, fg));
        bottomRow->addWidget(chip);
    }
    auto *buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("home_hero_actions"));
    QHBoxLayout *buttonRow = row(buttons, 8);
    // The action's key does three jobs: it picks the icon, ends the object name and is the route
    // opened on a tap. Renaming a key therefore changes where the button leads as well as how it
    // looks.
    for (const area::home::DeskAction &action : hero.actions) {
        const QString &key = action.key;
        auto *box = new KHomeIconBox(KIcons::named(heroActionIcon(key)), 40, homepal::kHeroFill,
                                     homepal::kHeroDeep, 10, 20);
        auto *button = new KTapArea(box);
        button->setObjectName(QStringLiteral("home_hero_action_") + key);
        // A tooltip treats text that looks like markup as rich text. Escaping makes a label such
        // as "<b>" appear as written instead of being read as a tag.
        button->setToolTip(action.label.toHtmlEscaped());
        button->setAccessibleName(action.label);
        // Capturing `key` by value copies the string even though it is a reference here, so the
        // handler does not depend on `hero.actions` after this function returns.
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [open, key] { open(key, 0, QString()); });
        buttonRow->addWidget(button);
    }
    // With no actions the holder is deleted by hand, since it has not been given a parent yet.
    // Adding it empty would leave a useless item in the flow, with spacing around it.
    if (buttonRow->count() > 0)
        bottomRow->addWidget(buttons);
    else
        delete buttons;
    layout->addWidget(bottom);
    auto *card = new KAccentCard(body, homepal::kHero, QMargins(14, 14, 14, 14));
    card->setObjectName(QStringLiteral("home_hero"));
    return card;
}

// A tile with an empty route just shows its figure: it is told that it cannot be tapped, and no
// handler is connected. The two tests of `route` have to agree, or a tile would look tappable and
// do nothing. The alert colour is handed over only for an alert; otherwise the tile gets no such
// colour.
QWidget *kpiTile(const area::home::DeskKpi &kpi, const Open &open)
{
    const QString &key = kpi.key;
    const QColor tone = kpiTone(kpi.tone);
    const QString route = kpi.route;
    auto *tile = new KKpiTile(KIcons::named(kpiIcon(key), tone), kpi.label, kpi.value, tone,
                              kpi.alert ? std::optional<QColor>(homepal::kUrgent) : std::nullopt,
                              !route.isEmpty());
    tile->setObjectName(QStringLiteral("home_kpi_") + key);
    if (!route.isEmpty())
        QObject::connect(tile, &QAbstractButton::clicked, tile,
                         [open, route] { open(route, 0, QString()); });
    return tile;
}

// `entries` is shown as given and is not derived from `attention`, so the caller decides what the
// chip counts and has to keep it in step with the rows on show.
QWidget *attentionHead(const area::home::DeskAttention &attention, qsizetype entries)
{
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("home_attention"));
    QHBoxLayout *layout = row(head, 8);
    auto *texts = new QWidget;
    QVBoxLayout *lines = column(texts, 2);
    lines->addWidget(
        text(attention.kicker, home_type::kAttentionHeadBoldPx, QFont::Bold, homepal::kHero));
    lines->addWidget(
        text(attention.title, home_type::kAttentionHeadBoldPx2, QFont::Bold, homepal::kInk, 2));
    layout->addWidget(texts, 1);
    QWidget *chip = pill(QString::number(entries), Qt::white, homepal::kHero);
    chip->setObjectName(QStringLiteral("home_attention_count"));
    layout->addWidget(chip);
    return head;
}

// Both columns share this code, and `urgent` picks the list, labels, colours, icon, frame and
// object name. A change to the structure affects both of them.
QWidget *attentionColumn(const area::home::DeskAttention &attention, bool urgent, const Open &open)
{
    const QList<area::home::DeskWorkRow> &rows = urgent ? attention.urgent : attention.normal;
    const QColor color = urgent ? homepal::kUrgent : homepal::kAgenda;
    auto *body = new QWidget;
    QVBoxLayout *layout = column(body, 4);
    // Stays null for an empty list, and `cardHead` then leaves the place out, so no "0" is shown
    // next to the empty message.
    QWidget *countChip = nullptr;
    if (!rows.isEmpty()) {
        countChip = urgent
                        ? pill(QString::number(rows.size()), homepal::kUrgent, KRole::kDangerTint)
                        : pill(QString::number(rows.size()), homepal::kAgenda, homepal::kHeroTint);
        countChip->setObjectName(QStringLiteral("home_column_count"));
    }
    layout->addWidget(
        cardHead(urgent ? QStringLiteral("warning_amber") : QStringLiteral("format_list_bulleted"),
                 color, urgent ? attention.urgentLabel : attention.normalLabel, countChip));
    if (rows.isEmpty()) {
        auto *empty = new QWidget;
        QHBoxLayout *emptyRow = row(empty, 6);
        // The tick stands for the good news that nothing is urgent. An empty normal column gets a
        // muted text without an icon.
        if (urgent)
            emptyRow->addWidget(icon(QStringLiteral("check_circle"), 16, homepal::kDone));
        QWidget *label = text(urgent ? attention.urgentEmpty : attention.normalEmpty,
                              home_type::kAttentionColumnLabelNormalPx, QFont::Normal,
                              urgent ? homepal::kDone : homepal::kMuted, 3);
        label->setObjectName(QStringLiteral("home_column_empty"));
        emptyRow->addWidget(label, 1);
        layout->addWidget(empty);
    } else {
        addRows(layout, rows, open, kShownRows);
        // The list shows the first `kShownRows` rows, and this link counts the rest: with three
        // rows more than that it reads "+3". Exactly `kShownRows` rows give no link. The chip in
        // the head still shows the full number, so chip minus link equals the rows on show.
        if (rows.size() > kShownRows) {
            auto *more = new KTapArea(text(QStringLiteral("+%1").arg(rows.size() - kShownRows),
                                           home_type::kAttentionColumnMoreBoldPx, QFont::Bold,
                                           homepal::kRowInk),
                                      QMargins(6, 2, 6, 2));
            QObject::connect(more, &QAbstractButton::clicked, more,
                             [open] { open(QStringLiteral("tasks"), 0, QString()); });
            more->setObjectName(QStringLiteral("home_column_more"));
            layout->addWidget(more, 0, Qt::AlignHCenter);
        }
    }
    // The two frames are different classes, so the conditional needs one branch cast to `QWidget
    // *` to have a common type. Both get the same margins, which keeps the contents of the two
    // columns level.
    QWidget *card = urgent ? static_cast<QWidget *>(
                                 new KAccentCard(body, homepal::kUrgent, QMargins(14, 12, 14, 10)))
                           : new KCard(body, QMargins(14, 12, 14, 10));
    card->setObjectName(urgent ? QStringLiteral("home_urgent") : QStringLiteral("home_normal"));
    return card;
}

// An event has no target of its own here: tapping an event or the head's link opens the calendar
// as a whole, through copies of the same `toCalendar` callback.
QWidget *todayCard(const area::home::DeskToday &today, const Open &open)
{
    const QList<area::home::DeskEvent> &events = today.events;
    QList<QWidget *> children;
    const auto toCalendar = [open] { open(QStringLiteral("calendar"), 0, QString()); };
    for (const area::home::DeskEvent &event : events) {
        auto *line = new QWidget;
        QHBoxLayout *layout = row(line, 10);
        // A time that is empty or just spaces becomes a dash, so the chip is not left blank: "  "
        // gives "—" and " 09:30 " gives "09:30". The fixed width of the chip then lets the titles
        // start at the same position in each line.
        const QString time = event.time.trimmed();
        auto *chip = new KHomeText(time.isEmpty() ? QStringLiteral("—") : time,
                                   home_type::kTodayCardChipBoldPx, QFont::Bold, homepal::kToday);
        chip->setAlignment(Qt::AlignCenter);
        chip->setFixedWidth(50);
        chip->setStyleSheet(
            QStringLiteral("background:" KCSS_HOME_TODAY_TINT ";border-radius:6px;"));
        // A subclass of QWidget does not paint a style sheet background by itself; with this
        // attribute the tint and the rounded corners are drawn.
        chip->setAttribute(Qt::WA_StyledBackground);
        layout->addWidget(chip);
        layout->addWidget(
            text(event.title, home_type::kTodayCardNormalPx, QFont::Normal, homepal::kInk), 1);
        layout->addWidget(icon(QStringLiteral("chevron_right"), 16, KRole::kTextFaint));
        auto *tap = new KTapArea(line, QMargins(0, 4, 0, 4));
        tap->setObjectName(QStringLiteral("home_today_event"));
        QObject::connect(tap, &QAbstractButton::clicked, tap, toCalendar);
        children.append(tap);
    }
    if (events.isEmpty())
        children.append(
            text(today.empty, home_type::kTodayCardNormalPx, QFont::Normal, homepal::kMuted, 2));
    const QString &label = today.label;
    // The empty link label makes `miniCard` use the title for the link, so the head shows today's
    // label twice, the second time with an arrow.
    QWidget *card = miniCard(children, QStringLiteral("calendar_today"), homepal::kToday, label,
                             QString(), toCalendar);
    card->setObjectName(QStringLiteral("home_today"));
    return card;
}

// Takes its wording from `labels` and its lines from `items`. Each line gives its whole notice to
// `openItem`, so the caller decides where a notice leads, while `open` serves just the link to the
// full list. With no items the card stays and shows the empty text.
QWidget *notificationsCard(const area::home::DeskNotices &labels,
                           const QList<area::home::HomeNotice> &items,
                           std::function<void(area::home::HomeNotice)> openItem, const Open &open)
{
    QList<QWidget *> children;
    for (const area::home::HomeNotice &item : items) {
        auto *line = new QWidget;
        QHBoxLayout *layout = row(line, 10);
        layout->addWidget(dot(homepal::kAgenda, 7), 0, Qt::AlignTop);
        layout->addWidget(text(item.title, home_type::kNotificationsCardNormalPx, QFont::Normal,
                               homepal::kInk, 2),
                          1);
        auto *tap = new KTapArea(line, QMargins(0, 4, 0, 4));
        tap->setObjectName(QStringLiteral("home_notice"));
        tap->setAccessibleName(item.title);
        // The handler keeps its own copy of the notice and of the callback, because both `items`
        // and the loop variable are out of reach by the time of the tap.
        QObject::connect(tap, &QAbstractButton::clicked, tap, [openItem, item] { openItem(item); });
        children.append(tap);
    }
    if (items.isEmpty())
        children.append(text(labels.empty, home_type::kNotificationsCardNormalPx, QFont::Normal,
                             homepal::kMuted, 2));
    QWidget *card =
        miniCard(children, QStringLiteral("notifications"), homepal::kAgenda, labels.label,
                 labels.allLabel, [open] { open(QStringLiteral("notification"), 0, QString()); });
    card->setObjectName(QStringLiteral("home_notifications"));
    return card;
}

} // namespace khome
