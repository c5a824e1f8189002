/*
 * Draws the card of a single ticket step with Qt widgets, together with the small painted pieces
 * it is made of: pills, badges, bands and faces. The card's content is laid out once, in the
 * constructor, from the setup it is given; afterwards only the busy state changes. Taps on the
 * card and on its action buttons meet in `run()`, which hands the action's name to the setup's
 * callback, so the card itself posts nothing. Buttons that must rest while an action is under way
 * are collected in `m_guarded`, and `setBusy()` switches them together. Layout and painting both
 * depend on `borderWidth()`, so the coloured stripe and the margins have to change together.
 */
#include "screens/dadi_ticket/ticket_step_card.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_ticket/dadi_ticket_type.h"
#include "screens/work_orders/work_orders.h"
#include "ui/image/image.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_box.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

constexpr QColor kCardSlate = KRole::kTextMuted;
constexpr QColor kCardInk = KRole::kText;
constexpr QColor kCardDarkSlate = KRole::kTextBody;
constexpr QColor kCardAmberText = KRole::kWarningStrong;
constexpr QColor kCardBorderClosing = DadiTokens::kRegister.fg;

// Gives a colour as style sheet text. The "#rrggbb" form has no place for alpha, so a translucent
// colour, such as the 0.65 fade of a disabled button, takes the rgba form instead.
QString cardCss(const QColor &colour)
{
    return colour.alpha() == 255 ? colour.name(QColor::HexRgb) : kCssRgba(colour);
}

/// An icon drawn the same in every mode (a disabled button keeps white content).
QIcon cardIcon(const QString &name, const QColor &colour, int size)
{
    QIcon icon;
    const QPixmap pixmap = KIcons::pixmap(name, size, colour, 2.0);
    // The Disabled mode needs its own pixmap: with only a Normal one, `QIcon` would have the style
    // derive a greyed picture from it.
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Disabled);
    icon.addPixmap(pixmap, QIcon::Active);
    return icon;
}

// Text wraps unless `wrap` is false. Labels placed in a flow layout or beside a face pass false,
// so that a name stays on one line and the flow moves it as a whole.
KKitLabel *cardLabel(const QString &text, qreal px, QFont::Weight weight, const QColor &colour,
                     QWidget *parent, bool wrap = true)
{
    auto *label = new KKitLabel(text, px, weight, colour, parent);
    label->setWordWrap(wrap);
    return label;
}

/// A heading in capitals, 11.5 px bold slate with 0.5 px between letters.
KKitLabel *cardHeading(const QString &text, QWidget *parent)
{
    auto *label = cardLabel(text.toUpper(), dadi_ticket_type::kCardHeadingLabelBoldPx, QFont::Bold,
                            kCardSlate, parent);
    label->setLetterSpacing(0.5);
    label->setObjectName(QStringLiteral("dadi-step-heading"));
    return label;
}

/// An icon followed by a text in a row.
QWidget *iconLine(const QString &icon, const QColor &iconColour, int iconSize, QWidget *text,
                  int gap, QWidget *parent)
{
    // The icon is aligned to the top so that it stays beside the first line when the text wraps.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addWidget(new KIconView(KIcons::named(icon, iconColour), iconSize, iconColour, row), 0,
                      Qt::AlignTop);
    // `text` may arrive without a parent, as several callers in `build()` pass it; from here on
    // the row owns it.
    text->setParent(row);
    layout->addWidget(text, 1);
    return row;
}

/// A fully rounded label in two colours, `px` bold, 10 pixels at the sides and 4 above and
/// below its line, with an optional icon (`px` square, 4 before the text) drawn as a picture in
/// its own colour. The text's room is the chip's whole height, so a taller fallback font's
/// letters are not cut at the padding. Fixed at its text's size.
class CardPillLabel final : public QWidget {
public:
    static constexpr int kPadX = 10;
    static constexpr int kPadY = 4;
    static constexpr int kIconGap = 4;

    CardPillLabel(QString text, QColor fg, QColor bg, qreal px, QString icon, QColor iconColour,
                  QWidget *parent)
        : QWidget(parent), m_text(std::move(text)), m_icon(std::move(icon)),
          m_iconColour(iconColour)
    {
        // The vertical padding is 0 here because `sizeHint()` adds `kPadY` to the height itself;
        // giving it in both places would count it twice.
        m_style = kChip.withFont(px, QFont::Bold)
                      .withTone({fg, bg, bg})
                      .withPadding({kPadX, 0, kPadX, 0})
                      .withSlack(0)
                      .withTextAtStart();
        // The icon's size is the text's pixel size cut to a whole number: 11.5 px text gets an 11
        // px icon, 12 px text a 12 px one.
        if (!m_icon.isEmpty())
            m_style = m_style.withIcon(int(px), kIconGap);
        setAccessibleName(m_text);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Only the width comes from the chip style. The height is the font's line height plus 4
        // above and 4 below, so a 15 px line makes a 23 px pill.
        const QSize chip = m_style.sizeFor(m_text);
        return {chip.width(), QFontMetrics(m_style.font()).height() + 2 * kPadY};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_icon.isEmpty()) {
            kPaintChip(painter, rect(), m_style, m_text);
            return;
        }
        // The colour offered to the callback is ignored on purpose: the icon keeps `m_iconColour`,
        // which may differ from the text's, as it does in `dadiChip()`. The pixmap is requested at
        // the widget's device pixel ratio so that it stays sharp on dense displays.
        kPaintChip(painter, rect(), m_style, m_text,
                   [this](QPainter &p, const QRectF &box, const QColor &) {
                       p.drawPixmap(box.toRect(),
                                    KIcons::pixmap(m_icon, int(box.width()), m_iconColour,
                                                   devicePixelRatioF()));
                   });
    }

private:
    QString m_text;
    QString m_icon;
    QColor m_iconColour;
    KChipStyle m_style;
};

} // namespace

// Looks a label up by key. An empty result counts as no label and gives `fallback`, so callers
// with a built-in word pass it here, while callers without one test the returned text for
// emptiness.
QString DadiTicketLabels::l(std::string_view key, const QString &fallback) const
{
    // The length is passed along because a `string_view` need not end in a null character.
    const QString text = m_labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
    return text.isEmpty() ? fallback : text;
}

// Shows a person as a round photo or, when the record has no photo, as initials. The choice is
// made here once: `m_photo` is set in the first case and `m_initials` in the second, and
// `paintEvent()` goes by `m_photo`.
DadiFace::DadiFace(const kjson::Object &person, int size, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dadi-face"));
    setFixedSize(size, size);
    const QString name = kjson::str(kjson::at(person, "name")).trimmed();
    // Tooltips interpret text that looks like markup, so the name is escaped here; the accessible
    // name is plain text and takes it unchanged.
    setToolTip(name.toHtmlEscaped());
    setAccessibleName(name);
    const QString photo = kjson::str(kjson::at(person, "photo"));
    if (!photo.isEmpty()) {
        KImage::Options options;
        options.url = photo;
        // Two pixels are left free on each side for the ring: a face of 34 holds a 30 pixel
        // picture at (2, 2) with a radius of 15, which makes it a circle.
        options.width = size - 4;
        options.height = size - 4;
        options.radius = (size - 4) / 2.0;
        // The request headers come from the API object, which is asked for only if one exists;
        // without it the face is still built, just with no extra headers.
        if (DadiApi::hasInstance())
            options.headers = DadiApi::instance().imageHeaders(photo);
        options.fallback = new QWidget; // a photo that does not load leaves the ring empty
        m_photo = new KImage(options, this);
        m_photo->setObjectName(QStringLiteral("dadi-face-photo"));
        m_photo->setGeometry(2, 2, size - 4, size - 4);
        return;
    }
    m_initials = dadiInitials(name);
}

void DadiFace::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KRole::kBorder, 2));
    painter.setBrush(DadiTokens::kFaceGround);
    // The 2 pixel pen is centred on the outline, so the ellipse is drawn one pixel inside the
    // widget to keep the ring from being cut at the edges.
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    // The photo is a child widget painted above this ground, so only the ring and the ground are
    // needed under it.
    if (m_photo)
        return;
    painter.setPen(KRole::kTextBody);
    // The constant is a share of the width rather than a size in pixels, so the initials grow with
    // the face.
    painter.setFont(KKitStyle::font(dadi_ticket_type::kDadiFacePx * width(), QFont::Bold));
    painter.drawText(rect(), Qt::AlignCenter, m_initials);
}

// Makes a badge in one of the named tones. "light" is settled here because it is the tone that
// also gets a border line; the other names are passed to `dadiBsTone()`.
KChipLabel *dadiBsBadge(QString text, const QString &tone, const QString &icon, QWidget *parent)
{
    KChipStyle style = kDadiBsBadge;
    if (tone == QLatin1String("light")) {
        style = style.withTone(kToneOn(KRole::kFloorInk, KRole::kSurfaceSubtle));
        style.tone.line = KRole::kBorder;
        style.border = true;
    } else {
        const KToneColors colours = dadiBsTone(tone);
        style = style.withTone(colours);
    }
    // This has to follow the choice of tone, since the icon created below is coloured with the
    // style's final foreground.
    if (!icon.isEmpty())
        style = style.withIcon(12, 4);
    auto *badge =
        new KChipLabel(std::move(text), style,
                       icon.isEmpty() ? QIcon() : KIcons::named(icon, style.tone.fg), parent);
    badge->setObjectName(QStringLiteral("dadi-bs-badge"));
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return badge;
}

// A full-width notice with an optional icon. With an empty `icon` no icon widget is added, and the
// text takes the whole row.
QWidget *dadiBand(const QString &icon, const QString &text, const QColor &colour, QWidget *parent)
{
    auto *band =
        new DadiPaintedBox(KRole::kAttentionSoft, std::nullopt, KRole::kWarningBright, 0, parent);
    band->setObjectName(QStringLiteral("dadi-band"));
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(KTheme::kSpaceS);
    if (!icon.isEmpty())
        row->addWidget(new KIconView(KIcons::named(icon, colour), 20, colour, band));
    row->addWidget(cardLabel(text, dadi_ticket_type::kDadiBandBoldPx, QFont::Bold, colour, band),
                   1);
    return band;
}

QWidget *dadiPill(const QString &text, const QString &tone, QWidget *parent)
{
    const KToneColors colours = dadiBsTone(tone);
    // The icon colour may be an invalid `QColor` because a pill with an empty icon name never
    // reads it: painting returns before the icon is drawn.
    auto *pill = new CardPillLabel(text, colours.fg, colours.bg, 12.5, QString(), QColor(), parent);
    pill->setObjectName(QStringLiteral("dadi-pill"));
    return pill;
}

QWidget *dadiChip(const QString &icon, const QString &text, QWidget *parent)
{
    auto *chip = new CardPillLabel(text, kCardDarkSlate, KRole::kSurfaceMuted, 11.5, icon,
                                   KRole::kTextSecondary, parent);
    chip->setObjectName(QStringLiteral("dadi-chip"));
    return chip;
}

// Puts `child` in a bordered white box. Adding it to the layout makes the box its parent, so the
// caller must not delete it separately.
QWidget *dadiWhiteBox(QWidget *child, int padding, QWidget *parent)
{
    auto *box = new DadiPaintedBox(Qt::white, KRole::kBorder, std::nullopt, 0, parent);
    box->setObjectName(QStringLiteral("dadi-white-box"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(child);
    return box;
}

// The order matters: the status is settled first, then `build()` creates the buttons, and
// `setBusy()` comes last because it can only reach buttons that already exist. `m_busy` is set
// beforehand in the initialiser list, but that alone would leave the new buttons enabled.
DadiStepCard::DadiStepCard(DadiStepCardSetup setup, DadiS texts, bool busy, QWidget *parent)
    : QWidget(parent), m_setup(std::move(setup)), m_texts(std::move(texts)), m_busy(busy)
{
    setObjectName(QStringLiteral("dadi-step-card"));
    // A step without a status counts as "not_started". The same text serves as the status badge
    // when the step has no status label.
    m_status = m_setup.step.status;
    if (m_status.isEmpty())
        m_status = QStringLiteral("not_started");
    setAccessibleName(key());
    // The hand cursor matches `mouseReleaseEvent()`: a tap on a finished card does nothing, so it
    // does not invite one.
    if (!done())
        setCursor(Qt::PointingHandCursor);
    build();
    setBusy(busy);
}

// The colour of the stripe, also used for the plain border. The order of the tests decides when
// several states hold: a closing step that is running gets the closing colour, although its
// buttons are still those of a running step.
QColor DadiStepCard::stateColour() const
{
    if (closing())
        return kClosing;
    if (running())
        return kRunning;
    if (paused())
        return kPaused;
    if (done())
        return kDone;
    return kIdle;
}

// Closing wins over station focus, and both use a full-strength colour. Otherwise the border is
// the state's colour at 35 percent, so that it stays fainter than the stripe.
QColor DadiStepCard::borderColour() const
{
    if (closing())
        return kCardBorderClosing;
    if (stationFocus())
        return KRole::kWarningBright;
    QColor colour = stateColour();
    colour.setAlphaF(0.35);
    return colour;
}

// The two emphasised cases of `borderColour()` get 2 pixels, the rest 1. `build()` adds this width
// to the margins and `paintEvent()` derives the outline from it, so both must take it from here.
int DadiStepCard::borderWidth() const
{
    return closing() || stationFocus() ? 2 : 1;
}

// The action of the large button and of a tap on the card. Resuming a paused step is also sent as
// "start"; only the button's label differs. A finished step would get "start" too, so callers have
// to rule out `done()` first, as `build()` and `mouseReleaseEvent()` do.
QString DadiStepCard::mainAction() const
{
    return running() ? QStringLiteral("complete") : QStringLiteral("start");
}

// The common gate for step actions from buttons and from a tap on the card. It drops the action
// while the card is busy or when the setup has no callback.
void DadiStepCard::run(const QString &action)
{
    if (m_busy || !m_setup.act)
        return;
    m_setup.act(action);
}

// Enables or disables the guarded buttons. Leaving the busy state does not enable everything: the
// main button of a finished step has "dadiUsable" false and stays disabled. The parts and drawing
// buttons are not in the list, so this does not touch them.
void DadiStepCard::setBusy(bool busy)
{
    m_busy = busy;
    for (const QPointer<QPushButton> &button : m_guarded) {
        if (button)
            button->setEnabled(!busy && button->property("dadiUsable").toBool());
    }
}

// Makes a text button 50 pixels high and adds it to the guarded ones. An empty `onTap` yields a
// button that is shown but cannot be used; it is not disabled here but by the `setBusy()` call at
// the end of the constructor.
QPushButton *DadiStepCard::button(const QString &label, const QString &icon, const QColor &colour,
                                  std::function<void()> onTap, const QString &name, bool compact)
{
    auto *button = new QPushButton(kPlainButtonText(label), this);
    button->setObjectName(name);
    button->setIcon(cardIcon(icon, Qt::white, 20));
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    QColor faded = colour;
    faded.setAlphaF(0.65);
    // Each `arg()` call fills the lowest-numbered places still left, whatever their position in
    // the text. The order is therefore colour, padding, then hover and disabled colour together,
    // and last the font size in %5, although %5 stands before %3 and %4.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                       "border-radius: 4px; padding: 0 %2px; min-height: 50px; max-height: 50px; "
                       "font-size: %5px; font-weight: bold; }\n"
                       "QPushButton:hover, QPushButton:pressed { background: %3; }\n"
                       "QPushButton:disabled { background: %4; color: white; }")
            .arg(cardCss(colour))
            .arg(compact ? 12 : 16)
            .arg(cardCss(colour.darker(112)), cardCss(faded))
            .arg(dadi_ticket_type::kStepCardActionCssPx));
    // A narrow card squeezes the label rather than growing past the page.
    button->setMinimumWidth(64);
    // Whether there is a handler must be recorded before the next statement moves `onTap` away.
    button->setProperty("dadiUsable", bool(onTap));
    if (onTap)
        connect(button, &QPushButton::clicked, this, std::move(onTap));
    m_guarded.append(button);
    return button;
}

// Makes a square button that shows an icon only, so the tooltip's text also becomes its accessible
// name. Unlike `button()`, it expects a handler and marks itself usable in any case.
QPushButton *DadiStepCard::iconButton(const QString &icon, const QColor &background,
                                      const QColor &foreground, std::function<void()> onTap,
                                      const QString &tooltip, const QString &name)
{
    auto *button = new QPushButton(this);
    button->setObjectName(name);
    button->setIcon(cardIcon(icon, foreground, 22));
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(50, 50);
    button->setToolTip(tooltip.toHtmlEscaped());
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    QColor faded = background;
    faded.setAlphaF(0.65);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: none; border-radius: 4px; }\n"
                       "QPushButton:hover, QPushButton:pressed { background: %2; }\n"
                       "QPushButton:disabled { background: %3; }")
            .arg(cardCss(background), cardCss(background.darker(112)), cardCss(faded)));
    button->setProperty("dadiUsable", true);
    connect(button, &QPushButton::clicked, this, std::move(onTap));
    m_guarded.append(button);
    return button;
}

// The top row: name, phase and the "your step" note on the left, the badges on the right, sharing
// the width 3 to 2. The badges sit in a right-aligned flow, so they continue on another line when
// they do not fit.
QWidget *DadiStepCard::header()
{
    const DadiTicketStep &step = m_setup.step;
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(KTheme::kSpaceS);

    auto *left = new QWidget(row);
    auto *column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *name =
        cardLabel(step.label, dadi_ticket_type::kHeaderNameBoldPx, QFont::Bold, kCardInk, left);
    name->setObjectName(QStringLiteral("dadi-step-label"));
    column->addWidget(name);
    if (const QString &phase = step.phase; !phase.isEmpty()) {
        auto *label = cardLabel(phase, dadi_ticket_type::kHeaderLabelNormalPx, QFont::Normal,
                                kCardSlate, left);
        label->setObjectName(QStringLiteral("dadi-step-phase"));
        column->addWidget(label);
    }
    if (stationFocus()) {
        auto *mine = cardLabel(m_texts.yourStep(), dadi_ticket_type::kHeaderMineBoldPx, QFont::Bold,
                               kCardAmberText, left);
        mine->setObjectName(QStringLiteral("dadi-step-yours"));
        column->addWidget(mine);
    }
    column->addStretch(1);
    layout->addWidget(left, 3);

    auto *badges = new QWidget(row);
    badges->setObjectName(QStringLiteral("dadi-step-badges"));
    auto *flow = new KFlowLayout(badges, 4, 4);
    flow->setRightAligned(true);
    flow->setContentsMargins(0, 0, 0, 0);
    // The flag needs both the closing state and a text; a closing step without `closingBadge` is
    // marked by its border and stripe alone.
    if (closing()) {
        if (const QString &badge = step.closingBadge; !badge.isEmpty()) {
            auto *flag = new CardPillLabel(badge, Qt::white, kClosing, 12, QStringLiteral("flag"),
                                           Qt::white, badges);
            flag->setObjectName(QStringLiteral("dadi-step-closing-badge"));
            flow->addWidget(flag);
        }
    }
    const QString &statusLabel = step.statusLabel;
    // Without a label from the step the raw status is shown, so this badge is present on every
    // card.
    auto *status =
        dadiBsBadge(statusLabel.isEmpty() ? m_status : statusLabel, step.tone, QString(), badges);
    status->setObjectName(QStringLiteral("dadi-step-status"));
    flow->addWidget(status);
    if (!step.stLabel.isEmpty())
        flow->addWidget(dadiBsBadge(step.stLabel, step.stTone, QString(), badges));
    // Pointers to the step's fields paired with their icons, in the order in which the badges
    // appear. They stay valid because `step` refers to the card's own setup. Fields with empty
    // text get no badge.
    const std::pair<const QString *, const char *> informational[] = {
        {&step.plannedLabel, "hourglass_empty"},
        {&step.gyoumuLabel, "account_tree"},
        {&step.workedLabel, "timer"}};
    for (const auto &[field, icon] : informational) {
        if (const QString &text = *field; !text.isEmpty())
            flow->addWidget(
                dadiBsBadge(text, QStringLiteral("light"), QString::fromLatin1(icon), badges));
    }
    layout->addWidget(badges, 2);
    return row;
}

// The line telling who started or completed the step and when. `completed` selects the object
// name, the icon, its colour and the caption's key. Caption and source are left out when empty,
// and the time part appears when either the word or the time is there.
QWidget *DadiStepCard::actorRow(const DadiTicketPerson &person, bool completed)
{
    auto *row = new QWidget(this);
    row->setObjectName(completed ? QStringLiteral("dadi-step-completed-by")
                                 : QStringLiteral("dadi-step-started-by"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new DadiFace(person.record, 28, row), 0, Qt::AlignTop);
    const QColor tint = completed ? kDone : kRunning;
    const QString icon = completed ? QStringLiteral("check") : QStringLiteral("play_arrow");
    layout->addWidget(new KIconView(KIcons::named(icon, tint), 16, tint, row), 0, Qt::AlignVCenter);
    auto *words = new QWidget(row);
    auto *flow = new KFlowLayout(words, 5, 2);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString caption = m_setup.labels.l(completed ? "completed_by" : "started_by");
    if (!caption.isEmpty())
        flow->addWidget(cardLabel(caption, dadi_ticket_type::kActorRowNormalPx, QFont::Normal,
                                  kCardSlate, words, false));
    auto *name = cardLabel(person.name, dadi_ticket_type::kActorRowNameBoldPx, QFont::Bold,
                           kCardDarkSlate, words, false);
    name->setObjectName(QStringLiteral("dadi-step-actor-name"));
    flow->addWidget(name);
    if (const QString &source = person.source; !source.isEmpty())
        flow->addWidget(dadiBsBadge(source, QStringLiteral("light"), QString(), words));
    const QString on = m_setup.labels.l("on");
    const QString &at = person.at;
    if (!on.isEmpty() || !at.isEmpty())
        flow->addWidget(cardLabel(on + QLatin1Char(' ') + at, dadi_ticket_type::kActorRowNormalPx,
                                  QFont::Normal, kCardSlate, words, false));
    layout->addWidget(words, 1);
    return row;
}

// Lays the card out from top to bottom and must run only once, because it installs the widget's
// layout and appends to `m_guarded`. Optional sections add their own spacing before them, so an
// absent one leaves no gap.
void DadiStepCard::build()
{
    const DadiTicketStep &step = m_setup.step;
    const QString &label = step.label;
    auto *column = new QVBoxLayout(this);
    const int border = borderWidth();
    // The left margin is 14 of padding, 4 for the stripe that `paintEvent()` draws, and the
    // border: 19 with a 1 pixel border, 20 with a 2 pixel one. The other sides have 12 plus the
    // border.
    column->setContentsMargins(14 + 4 + border, 12 + border, 12 + border, 12 + border);
    column->setSpacing(0);
    column->addWidget(header());

    if (m_setup.drawing) {
        column->addSpacing(10);
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        const kjson::Object texts = m_setup.drawingTexts.value_or(kjson::Object());
        auto *thumb = new DrawingThumb(*m_setup.drawing, 54, texts, m_texts.lang(), label, this);
        thumb->setObjectName(QStringLiteral("dadi-step-drawing"));
        row->addWidget(thumb);
        auto *open =
            new QPushButton(DrawingTexts(texts, m_texts.lang()).t(QStringLiteral("open")), this);
        open->setObjectName(QStringLiteral("dadi-step-drawing-open"));
        open->setFlat(true);
        open->setCursor(Qt::PointingHandCursor);
        open->setStyleSheet(QStringLiteral(
            "QPushButton { background: transparent; color: " KCSS_FLOOR_ACCENT "; border: none; "
            "font-weight: bold; padding: 4px 8px; }\n"
            "QPushButton:hover, QPushButton:pressed { background: " KCSS_ACCENT_SOFT "; }"));
        const QList<kjson::Object> items = kjson::objects(kjson::at(*m_setup.drawing, "items"));
        const QString lang = m_texts.lang();
        // Items, language and label are captured by value because the click comes long after
        // `build()` has returned and its locals are gone. The viewer opens at the first item,
        // index 0.
        connect(open, &QPushButton::clicked, this, [this, items, lang, label] {
            kDetach(openDrawingViewer(this, items, 0, lang, label),
                    QStringLiteral("opening a step's drawing"));
        });
        row->addWidget(open);
        row->addStretch(1);
        column->addLayout(row);
    }

    if (const QString &warning = step.closingWarning; !warning.isEmpty()) {
        column->addSpacing(10);
        // Created without a parent; `iconLine()` takes it over when the row is put together below.
        auto *text = cardLabel(warning, dadi_ticket_type::kDadiStepCardTextBoldPx, QFont::Bold,
                               KRole::kAttentionDeep, nullptr);
        text->setObjectName(QStringLiteral("dadi-step-closing-warning"));
        auto *box =
            new DadiPaintedBox(DadiTokens::kWarnSoft.bg, std::nullopt, std::nullopt, 6, this);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(10, 8, 10, 8);
        layout->addWidget(
            iconLine(QStringLiteral("error"), KRole::kAttentionDeep, 18, text, 8, box));
        column->addWidget(box);
    }
    column->addSpacing(10);

    const QList<DadiTicketPerson> &assigned = step.assigned;
    // A step with nobody assigned still gets a line saying so, unlike the other people sections,
    // which are simply left out when empty.
    if (!assigned.isEmpty()) {
        column->addWidget(cardHeading(m_setup.labels.l("responsibles"), this));
        column->addSpacing(6);
        auto *people = new QWidget(this);
        people->setObjectName(QStringLiteral("dadi-step-assigned"));
        auto *flow = new KFlowLayout(people, 10, 10);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const DadiTicketPerson &person : assigned) {
            auto *entry = new QWidget(people);
            auto *row = new QHBoxLayout(entry);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(6);
            row->addWidget(new DadiFace(person.record, 34, entry));
            row->addWidget(cardLabel(person.name, dadi_ticket_type::kDadiStepCardBoldPx,
                                     QFont::Bold, kCardInk, entry, false));
            flow->addWidget(entry);
        }
        column->addWidget(people);
    } else {
        auto *none = cardLabel(m_setup.labels.l("no_responsibles"),
                               dadi_ticket_type::kDadiStepCardNoneNormalPx, QFont::Normal,
                               kCardSlate, nullptr);
        none->setObjectName(QStringLiteral("dadi-step-no-responsibles"));
        column->addWidget(iconLine(QStringLiteral("group_off"), kCardSlate, 18, none, 6, this));
    }

    const QList<DadiTicketPerson> &active = step.active;
    if (!active.isEmpty()) {
        column->addSpacing(KTheme::kSpaceS);
        // The heading falls back to the built-in word for working if the page's labels have none,
        // whereas the heading above for the responsibles has no fallback.
        column->addWidget(
            cardHeading(m_setup.labels.l("active_operators", m_texts.working()), this));
        column->addSpacing(6);
        auto *people = new QWidget(this);
        people->setObjectName(QStringLiteral("dadi-step-active"));
        auto *flow = new KFlowLayout(people, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const DadiTicketPerson &person : active) {
            auto *pill =
                new DadiPaintedBox(KRole::kAccentSoft, std::nullopt, std::nullopt, 18, people);
            auto *row = new QHBoxLayout(pill);
            row->setContentsMargins(4, 4, 12, 4);
            row->setSpacing(6);
            row->addWidget(new DadiFace(person.record, 28, pill));
            row->addWidget(cardLabel(person.name, dadi_ticket_type::kDadiStepCardBoldPx2,
                                     QFont::Bold, kCardInk, pill, false));
            flow->addWidget(pill);
        }
        column->addWidget(people);
    }

    if (const std::optional<DadiTicketPerson> &started = step.startedBy) {
        column->addSpacing(KTheme::kSpaceS);
        column->addWidget(actorRow(*started, false));
    }
    if (const std::optional<DadiTicketPerson> &completed = step.completedBy) {
        column->addSpacing(KTheme::kSpaceS);
        column->addWidget(actorRow(*completed, true));
    }
    if (const QString &description = step.description; !description.isEmpty()) {
        column->addSpacing(KTheme::kSpaceS);
        auto *text = cardLabel(description, dadi_ticket_type::kDadiStepCardTextNormalPx,
                               QFont::Normal, kCardSlate, this);
        text->setObjectName(QStringLiteral("dadi-step-description"));
        column->addWidget(text);
    }
    // The hint is looked up in the condition itself and dropped for a finished step, where tapping
    // the card has no effect.
    if (const QString hint = m_setup.labels.l("card_hint"); !done() && !hint.isEmpty()) {
        column->addSpacing(KTheme::kSpaceS);
        auto *text = cardLabel(hint, dadi_ticket_type::kDadiStepCardTextBoldPx2, QFont::Bold,
                               kCardDarkSlate, nullptr);
        text->setObjectName(QStringLiteral("dadi-step-hint"));
        column->addWidget(iconLine(QStringLiteral("bolt"), kCardDarkSlate, 16, text, 6, this));
    }
    // The stretch takes up spare height, so the buttons stay at the bottom when the card is made
    // taller than its content.
    column->addStretch(1);
    column->addSpacing(KTheme::kSpaceM);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    // The handlers hold the card through a `QPointer`, so one that runs after the card was deleted
    // does nothing instead of using a dangling pointer.
    const QPointer<DadiStepCard> self(this);
    // Returns a handler for one action. The inner lambda copies `action`, as the outer call's
    // parameter no longer exists at the time of the click.
    const auto acting = [self](QString action) {
        return [self, action] {
            if (self)
                self->run(action);
        };
    };
    // On a running step the main button completes it, so another worker joins through this extra
    // button, which sends "start".
    if (running()) {
        buttons->addWidget(button(
            m_setup.labels.l("join", m_texts.joinStep()), QStringLiteral("play_arrow"), kRunning,
            acting(QStringLiteral("start")), QStringLiteral("dadi-step-join"), true));
    }
    // Here `done()` is tested first and closing plays no part, unlike in `stateColour()`: the
    // label follows what the button will do, not how the card is coloured.
    QString mainLabel;
    if (done())
        mainLabel = m_setup.labels.l("step_done", m_texts.complete());
    else if (running())
        mainLabel = m_setup.labels.l("complete_now", m_texts.complete());
    else if (paused())
        mainLabel = m_setup.labels.l("resume", m_texts.resume());
    else
        mainLabel = m_setup.labels.l("start_now", m_texts.start());
    // Blue with a play arrow stands for beginning or resuming, the check mark for completing or
    // completed. A paused step therefore shows resume and problem, a running one join, complete,
    // pause and problem, and a finished one only its disabled main button.
    const bool blue = !done() && !running();
    m_main =
        button(mainLabel, blue ? QStringLiteral("play_arrow") : QStringLiteral("check"),
               blue ? kRunning : kDone, done() ? std::function<void()>() : acting(mainAction()),
               QStringLiteral("dadi-step-main"));
    // The main button alone has a stretch factor, so it takes the width its neighbours leave.
    buttons->addWidget(m_main, 1);
    if (running()) {
        buttons->addWidget(iconButton(QStringLiteral("pause"), KRole::kFloorWarning, kCardInk,
                                      acting(QStringLiteral("pause")), m_texts.pause(),
                                      QStringLiteral("dadi-step-pause")));
    }
    if (!done()) {
        buttons->addWidget(iconButton(KIcons::kWarning, KRole::kFloorDanger, Qt::white,
                                      acting(QStringLiteral("problem")), m_texts.problem(),
                                      QStringLiteral("dadi-step-problem")));
    }
    column->addLayout(buttons);

    column->addSpacing(KTheme::kSpaceS);
    // Offered for finished steps too. It is deliberately outside `m_guarded` and its handler does
    // not ask for `m_busy`, so on the card's side it works while an action is posting.
    auto *parts = new QPushButton(PieceStrings(m_texts.lang()).t(QStringLiteral("title")), this);
    parts->setObjectName(QStringLiteral("dadi-step-parts"));
    parts->setIcon(cardIcon(QStringLiteral("view_in_ar"), KRole::kAccentStrong, 18));
    parts->setIconSize(QSize(18, 18));
    parts->setCursor(Qt::PointingHandCursor);
    parts->setStyleSheet(QStringLiteral(
        "QPushButton { background: white; color: " KCSS_ACCENT_STRONG
        "; border: 1px solid " KCSS_ACCENT_LINE_STRONG "; "
        "border-radius: 23px; min-height: 46px; max-height: 46px; font-weight: bold; "
        "padding: 0 16px; }\n"
        "QPushButton:hover, QPushButton:pressed { background: " KCSS_ACCENT_SOFT "; }"));
    connect(parts, &QPushButton::clicked, this, [self] {
        if (self && self->m_setup.onParts)
            self->m_setup.onParts();
    });
    column->addWidget(parts);

    if (m_setup.cut) {
        const DadiTicketCut &cut = *m_setup.cut;
        const bool printed = cut.printed();
        column->addSpacing(KTheme::kSpaceS);
        auto *button = new QPushButton(cut.label + QStringLiteral(" · ") + cut.labelsText, this);
        button->setObjectName(QStringLiteral("dadi-step-cut"));
        button->setIcon(
            cardIcon(printed ? QStringLiteral("print") : QStringLiteral("sell"), kCardInk, 18));
        button->setIconSize(QSize(18, 18));
        button->setCursor(Qt::PointingHandCursor);
        // Labels that were already printed get a quiet ground and a printer icon; those still to
        // be printed get the warning colour and a tag icon.
        const QColor ground = printed ? KRole::kBorder : KRole::kFloorWarning;
        QColor faded = ground;
        faded.setAlphaF(0.65);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: " KCSS_TEXT "; border: none; "
                           "border-radius: 23px; min-height: 46px; max-height: 46px; "
                           "font-weight: bold; padding: 0 16px; }\n"
                           "QPushButton:hover, QPushButton:pressed { background: %2; }\n"
                           "QPushButton:disabled { background: %3; color: " KCSS_TEXT "; }")
                .arg(cardCss(ground), cardCss(ground.darker(108)), cardCss(faded)));
        // Needed because this button is made without `button()` or `iconButton()`: `setBusy()`
        // reads a missing property as false and would keep it disabled.
        button->setProperty("dadiUsable", true);
        // This tap does not pass through `run()`, so it has to check the busy state and the
        // callback itself.
        connect(button, &QPushButton::clicked, this, [self] {
            if (self && !self->m_busy && self->m_setup.onCut)
                self->m_setup.onCut();
        });
        m_guarded.append(button);
        column->addWidget(button);
        if (const QString &note = cut.printedText; !note.isEmpty()) {
            column->addSpacing(KTheme::kSpaceXs);
            auto *text = cardLabel(note, dadi_ticket_type::kDadiStepCardTextNormalPx2,
                                   QFont::Normal, kCardSlate, this);
            text->setObjectName(QStringLiteral("dadi-step-cut-note"));
            text->setAlignment(Qt::AlignCenter);
            column->addWidget(text);
        }
    }
}

// Paints the card in layers: white ground, stripe, then the border over both. The child widgets
// are drawn on top afterwards.
void DadiStepCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = borderWidth();
    // The pen is centred on the path, so the box is inset by half its width: 1 pixel for a 2 pixel
    // border, 0.5 for a 1 pixel one. Without this the outer half of the line would be cut off.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, 10, 10);
    painter.fillPath(shape, Qt::white);
    painter.save();
    painter.setClipPath(shape);
    // Half the border is added because the line drawn later covers that much of the stripe. With a
    // 2 pixel border the stripe runs from 1 to 6 and the border hides it up to 2, leaving the 4
    // pixels that the left margin in `build()` allows for. The clip makes it follow the rounded
    // corners.
    painter.fillRect(QRectF(box.left(), box.top(), 4 + border / 2, box.height()), stateColour());
    // The clip has to be lifted before the border is drawn, or the outer half of the line would be
    // lost.
    painter.restore();
    painter.setPen(QPen(borderColour(), border));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void DadiStepCard::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release comes here too.
    event->setAccepted(event->button() == Qt::LeftButton);
}

// Treats a left click on the card's free area like its main button. A press that is dragged off
// the card and released outside is dropped, which lets the worker back out.
void DadiStepCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // The test for `done()` is required here, since `mainAction()` would answer "start" for a
    // finished step and `run()` does not look at the status.
    if (done() || m_busy)
        return;
    run(mainAction());
}
