/*
 * Shows the history of quotation requests in two views, "requests" (groups of requests with a
 * price comparison) and "archived" (records that can be restored). Setters and taps change the
 * filter members; a load turns them into a query, stores the answer in m_page and calls render(),
 * which builds the whole content anew from m_page and the members. The page also brings the
 * labels, the counts and the supplier lists, so the builders run once m_page is set. The search
 * field is the one input kept across redraws, and m_open remembers the unfolded cards. Helpers in
 * the namespace paint the panels, pills and buttons and hand back widgets that their caller must
 * place in a layout.
 */
#include "screens/purchasing/quotation_history_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "desktop/work_habits.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/web_native_route.h"
#include "screens/purchasing/model/endpoints.h"
#include "screens/purchasing/model/quotation_history_model.h"
#include "screens/purchasing/purchasing_palette.h"
#include "screens/purchasing/purchasing_type.h"
#include "ui/kit/confirm.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/links.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tabular.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/palette_table.h"
#include "ui/theme/theme.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <span>

Q_LOGGING_CATEGORY(lcQuotationHistory, "brisel.purchasing.quotations")

namespace quotation_history {

// Width of the screen in logical pixels from which the wide layout is used: 899 is narrow, 900 is
// wide. resizeEvent() redraws when this limit is crossed.
constexpr int kWideFrom = 900;

/// A gradient's colours in turn, for a panel's or a button's look.
QList<QColor> stops(std::span<const QColor> colours)
{
    // The colours are copied in their order, so the look does not depend on the palette's array
    // afterwards. Panel places them by index, which makes the order the direction of the gradient.
    return QList<QColor>(colours.begin(), colours.end());
}

/// A rounded panel: one fill or a gradient from the top left to the bottom right, an optional
/// border, an optional accent bar down the left edge with a tint that fades to white over the
/// first 35 %, an optional line along the bottom. Owned by its parent; UI thread.
class Panel final : public QWidget {
public:
    // What a panel paints. The ground is the first that applies of a gradient with at least two
    // colours, a tint and a fill; accent, border and bottom line are then drawn over it. A
    // transparent colour switches its part off, so a default look paints nothing.
    struct Look {
        QColor fill = Qt::transparent;
        QList<QColor> gradient;
        QColor line = Qt::transparent;
        qreal radius = 0;
        QColor accent = Qt::transparent;
        QColor tint = Qt::transparent;
        QColor bottomLine = Qt::transparent;
    };
    explicit Panel(Look look, QWidget *parent = nullptr) : QWidget(parent), m_look(std::move(look))
    {
    }
    [[nodiscard]] const Look &look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Moved in by half a pixel so that a border one pixel wide falls on whole pixels and is
        // not cut at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, m_look.radius, m_look.radius);
        // One colour makes no gradient: the step below divides by the count less one, so a list of
        // one would divide by zero. Such a list falls through to the tint or the fill.
        if (m_look.gradient.size() >= 2) {
            QLinearGradient g(box.topLeft(), box.bottomRight());
            // Spreads the stops evenly from 0 to 1: four colours land at 0, 1/3, 2/3 and 1, two at
            // 0 and 1.
            for (int i = 0; i < m_look.gradient.size(); ++i)
                g.setColorAt(qreal(i) / (m_look.gradient.size() - 1), m_look.gradient.at(i));
            p.fillPath(path, g);
        } else if (m_look.tint.alpha() > 0) {
            // Both ends of the gradient lie on the top edge, so the tint changes from left to
            // right alone. Past the stop at 0.35 white goes on to the right edge, as a gradient
            // pads with its last colour.
            QLinearGradient g(box.topLeft(), box.topRight());
            g.setColorAt(0, m_look.tint);
            g.setColorAt(0.35, KTone::kWhite);
            p.fillPath(path, g);
        } else if (m_look.fill.alpha() > 0) {
            p.fillPath(path, m_look.fill);
        }
        if (m_look.accent.alpha() > 0) {
            p.save();
            // The bar is a plain rectangle 4 wide; clipped to the rounded path it follows the
            // corners on the left. The clip is undone by restore(), or the border drawn next would
            // lose its outer half.
            p.setClipPath(path);
            p.fillRect(QRectF(0, 0, 4, height()), m_look.accent);
            p.restore();
        }
        if (m_look.line.alpha() > 0) {
            p.setPen(QPen(m_look.line, 1));
            p.drawPath(path);
        }
        if (m_look.bottomLine.alpha() > 0) {
            // Smoothing is off for this line so that it fills exactly the last row of pixels
            // instead of being spread in grey over two rows.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(m_look.bottomLine, 1));
            p.drawLine(0, height() - 1, width(), height() - 1);
        }
    }

private:
    Look m_look;
};

/// A painted button: a gradient with white text (grey when disabled), or white with a border
/// and dark text. Enabled exactly when it has an action. Owned by its parent; UI thread.
class Button final : public QAbstractButton {
public:
    // An empty `gradient` gives the white, bordered look, a filled one the coloured look, of which
    // the first and last colours are used. An empty `action` makes a disabled button, which is how
    // callers show a step that is not possible now; there is no separate flag.
    Button(const QString &label, const QString &icon, std::function<void()> action,
           QList<QColor> gradient = {}, QWidget *parent = nullptr)
        : QAbstractButton(parent), m_icon(icon), m_gradient(std::move(gradient))
    {
        setText(label);
        setAccessibleName(label);
        // Read before `action` is moved into the connection below; a moved-from function could no
        // longer tell whether there was one.
        setEnabled(bool(action));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        KKitStyle::followTextScale(this);
        if (action)
            connect(this, &QAbstractButton::clicked, this, std::move(action));
    }
    [[nodiscard]] bool filled() const { return !m_gradient.isEmpty(); }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Room for the text, the icon with its gap (16 + 6) and 8 on either side: a text 100 wide
        // asks for 138. paintEvent() uses the same parts, so a change of one number here needs the
        // other there. The font is asked for at each call rather than kept, so the hint goes with
        // the current text size.
        const QFontMetrics metrics(labelFont());
        return {metrics.horizontalAdvance(text()) + 16 + 22, 34};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, 9, 9);
        // One ink serves icon and text: dark on white, muted when a white button is disabled, and
        // white on a filled one. A disabled filled button keeps white ink and changes its ground
        // to grey instead.
        QColor ink = pupal::kQhInk;
        if (filled()) {
            if (isEnabled()) {
                QLinearGradient g(box.topLeft(), box.bottomRight());
                g.setColorAt(0, m_gradient.first());
                g.setColorAt(1, m_gradient.last());
                p.fillPath(path, g);
            } else {
                p.fillPath(path, pupal::kQhDisabled);
            }
            ink = KTone::kWhite;
        } else {
            p.fillPath(path, isDown() ? pupal::kQhSoft : KTone::kWhite);
            p.setPen(QPen(pupal::kQhLine, 1));
            p.drawPath(path);
            if (!isEnabled())
                ink = pupal::kQhMuted;
        }
        const QFontMetrics metrics(labelFont());
        // Icon, gap and text are centred as one block. At the hinted width of 138 for a text of
        // 100 the block is 122 wide and starts at 8; in a narrower button the start stays at 8 and
        // the text is cut with "…".
        const int w = metrics.horizontalAdvance(text()) + 22;
        const int x = std::max(8, (width() - w) / 2);
        KIcons::named(m_icon, ink).paint(&p, QRect(x, (height() - 16) / 2, 16, 16));
        p.setFont(labelFont());
        p.setPen(ink);
        p.drawText(QRect(x + 22, 0, width() - x - 22, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   metrics.elidedText(text(), Qt::ElideRight, width() - x - 26));
    }

private:
    [[nodiscard]] static QFont labelFont()
    {
        return KKitStyle::font(purchasing_type::kLabelFontPx, QFont::DemiBold);
    }

    QString m_icon;
    QList<QColor> m_gradient;
};

/// One line of text cut with "…" when it does not fit. Owned by its parent; UI thread.
class OneLine final : public QWidget {
public:
    // The width policy is Ignored and the minimum width 0, so a long text never widens the card
    // around it; it takes what the layout gives and is cut there. The accessible name carries the
    // text in full even when the painted line is shortened.
    OneLine(QString text, qreal px, QColor color, QWidget *parent = nullptr)
        : QWidget(parent), m_text(std::move(text)), m_px(px), m_color(color)
    {
        setAccessibleName(m_text);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        KKitStyle::followTextScale(this);
    }
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override
    {
        // The natural width of the uncut text; the policy set above ignores it, so in practice the
        // height is what the layout takes from here. minimumSizeHint() reuses that height.
        const QFontMetrics metrics(KKitStyle::font(m_px));
        return {metrics.horizontalAdvance(m_text), metrics.height()};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(KKitStyle::font(m_px));
        p.setPen(m_color);
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
    }

private:
    QString m_text;
    qreal m_px;
    QColor m_color;
};

// Makes a label without a parent; the layout it is added to gives it one. The format is fixed to
// plain text because codes, names and titles come from the server: a "<" in a part name is shown
// as typed and not read as markup.
KKitLabel *label(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
                 bool wrap = false)
{
    auto *l = new KKitLabel(text, px, weight, color);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    return l;
}

/// Replaces every `token` of `text` by `value`, literally.
QString replaced(QString text, const QString &token, const QString &value)
{
    // Every occurrence is replaced, so a text that holds the same token twice for two different
    // numbers cannot use this; archivedCard() fills such a caption one token at a time.
    return text.replace(token, value);
}

// Puts the widgets side by side in a new host that owns them. The stretch at the end takes the
// spare width, so they stay together at the left.
QWidget *row(std::initializer_list<QWidget *> widgets, int spacing = 6)
{
    auto *host = new QWidget;
    auto *line = new QHBoxLayout(host);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    for (QWidget *w : widgets)
        line->addWidget(w);
    line->addStretch(1);
    return host;
}

// Gives `host` a vertical layout without margins. The host must not have a layout yet, since Qt
// refuses a second one. Callers that need margins set them on the layout they get back.
QVBoxLayout *column(QWidget *host, int spacing = 6)
{
    auto *c = new QVBoxLayout(host);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(spacing);
    return c;
}

/// A pill of text (white unless said) on `fill`, with an optional icon.
QWidget *pill(const QString &text, const QColor &fill, const QString &icon = {},
              const QColor &ink = KTone::kWhite, const QColor &line = Qt::transparent)
{
    Panel::Look look;
    look.fill = fill;
    look.line = line;
    look.radius = 10;
    auto *box = new Panel(look);
    auto *l = new QHBoxLayout(box);
    l->setContentsMargins(8, 2, 9, 2);
    l->setSpacing(4);
    // Without an icon nothing is added, so no gap is left in front of the text.
    if (!icon.isEmpty())
        l->addWidget(new KIconView(KIcons::named(icon, ink), 12, ink));
    l->addWidget(label(text, purchasing_type::kPillBoldPx, QFont::Bold, ink));
    // Maximum keeps the pill as narrow as its text; otherwise a layout with spare room would
    // stretch the coloured ground.
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return box;
}

/// A pill of text in `tone`: its text and icon, ground and line.
QWidget *pill(const QString &text, const KToneColors &tone, const QString &icon = {})
{
    return pill(text, tone.bg, icon, tone.fg, tone.line);
}

/// A kind's colours: its colour (`fg`: the card's bar, its badge and counts) and its card's
/// tint (`bg`).
// A history entry's kind and its colours; another kind has the plain ones.
constexpr KPaletteRow<KToneColors> kQhKinds[] = {
    {u"quote", pupal::kQhQuote},
    {u"order", pupal::kQhOrder},
};

// A kind that the table does not list, such as "stock", gets the plain colours: a light grey bar
// over a white card.
KToneColors kindLook(const QString &kind)
{
    return kPaletteOf(kQhKinds, kind, pupal::kQhOther);
}

// How a supplier's chip looks: the colours and the name of its icon, chosen together from the
// request's status.
struct ChipLook {
    KToneColors tone;
    QString icon;
};

// Maps a request's status to a chip: "responded" and "approved" read as answered, "sent" as
// waiting, "declined" and "cancelled" as refused. Another status, an empty one too, gets the muted
// tone, so a new status from the server still shows a chip.
ChipLook supplierLook(const QString &status)
{
    const auto look = [](KToneKind kind, const char *icon) {
        return ChipLook{pupal::kQhSupplierTones.of(kind), QString::fromLatin1(icon)};
    };
    if (status == u"responded" || status == u"approved")
        return look(KToneKind::Success, "check");
    if (status == u"sent")
        return look(KToneKind::Warning, "hourglass_empty");
    if (status == u"declined" || status == u"cancelled")
        return look(KToneKind::Danger, "block");
    return look(KToneKind::Neutral, "block");
}

/// A link-styled text that calls `action`.
QWidget *link(const QString &text, qreal px, std::function<void()> action)
{
    // The label becomes the face of a tap area that is as wide as the text, so a click beside the
    // code does nothing. The tap area is also the context of the connection, which ends with the
    // widget.
    auto *l = label(text, px, QFont::Bold, pupal::kQhStrong);
    auto *tap = new KTapArea(l);
    tap->setObjectName(QStringLiteral("qh-code"));
    tap->setAccessibleName(text);
    tap->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    QObject::connect(tap, &QAbstractButton::clicked, tap, std::move(action));
    return tap;
}

/// Stacked rows of a small grey icon and a text.
QWidget *dates(const QList<std::pair<QString, QString>> &lines)
{
    // Each pair holds an icon's name and a finished text; the rows appear in the order given. The
    // stretch below them keeps the rows at the top when the block stands beside a taller one.
    auto *host = new QWidget;
    QVBoxLayout *c = column(host, 4);
    for (const auto &[icon, text] : lines) {
        auto *l = label(text, purchasing_type::kDatesNormalPx, QFont::Normal, pupal::kQhMuted);
        l->setObjectName(QStringLiteral("qh-date"));
        c->addWidget(
            row({new KIconView(KIcons::named(icon, pupal::kQhMuted), 13, pupal::kQhMuted), l}, 5));
    }
    c->addStretch(1);
    return host;
}

/// The card's blocks: side by side in the wide layout (two flexible ones in the ratio 7 : 5,
/// then fixed widths), else stacked.
QWidget *blocks(const QList<QWidget *> &parts, const QList<int> &fixed, bool wide)
{
    // Takes over the parts and keeps their order in both layouts. In the wide one `fixed` gives
    // the widths from the third part on, so five parts need three widths.
    auto *host = new QWidget;
    if (wide) {
        auto *line = new QHBoxLayout(host);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(14);
        for (int i = 0; i < parts.size(); ++i) {
            if (i < 2) {
                // At a screen width of 900 a card has at most 834 inside the margins. Fixed blocks
                // of 160, 190 and 170 and four gaps of 14 take 576, which leaves 258 for these
                // two, shared 7 : 5 as far as their contents allow.
                line->addWidget(parts.at(i), i == 0 ? 7 : 5);
            } else {
                // A missing width reads as 0 and the part would vanish, so a caller that adds a
                // block must add its width as well.
                parts.at(i)->setFixedWidth(fixed.value(i - 2));
                line->addWidget(parts.at(i));
            }
        }
    } else {
        QVBoxLayout *c = column(host, 10);
        for (QWidget *part : parts)
            c->addWidget(part);
    }
    return host;
}

/// The card frame of a kind: accent bar, tint, border.
Panel *shell(QWidget *content, const QString &kind)
{
    // The kind's strong colour becomes the bar and its pale one the tint. An opaque tint goes
    // before the white fill in Panel, so the fill set here counts for a kind without a tint.
    const KToneColors kl = kindLook(kind);
    Panel::Look look;
    look.line = pupal::kQhLine;
    look.radius = 14;
    look.accent = kl.fg;
    look.tint = kl.bg;
    look.fill = KTone::kWhite;
    auto *frame = new Panel(look);
    auto *c = new QVBoxLayout(frame);
    c->setContentsMargins(16, 14, 14, 12);
    c->setSpacing(10);
    c->addWidget(content);
    return frame;
}

} // namespace quotation_history

namespace qh = quotation_history;

// Any view but "archived" becomes "requests", so m_view holds one of two values and the rest of
// the class can compare with "archived" alone. A `ticket` above 0 limits the history to that
// ticket; 0 or less means no limit. Nothing is loaded here and no content is built.
QuotationHistoryScreen::QuotationHistoryScreen(const QString &view, qint64 ticket, QWidget *parent)
    : KScreen(parent),
      m_view(view == u"archived" ? QStringLiteral("archived") : QStringLiteral("requests")),
      m_ticket(ticket), m_search(new KSearchField)
{
    setObjectName(QStringLiteral("QuotationHistoryScreen"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, pupal::kQhPage);
    setPalette(ground);
    // A reload that fails leaves the list on screen as it is and shows no message.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = kScreenFrame(this, QStringLiteral("quotation-history"));
    // The labels of the history come with the first page, so until then the title is taken from
    // the app's own texts; render() sets it from the page afterwards.
    m_frame.bar->setTitle(S::t(QStringLiteral("mod_quotation_history")));
    // "*" stands for every comparison in the requests view, so a history opened for one ticket
    // starts with its groups unfolded. Archived cards do not look at it.
    if (m_ticket > 0)
        m_open.insert(QStringLiteral("*"));
    m_search->setObjectName(QStringLiteral("qh-search"));
    // The field waits hidden until the first page and outlives every redraw, so typing goes
    // on while an answer arrives.
    m_search->setParent(this);
    m_search->hide();
    // Connected once, here, because the field is never rebuilt; a connection made in filters()
    // would add one more reload per redraw.
    connect(m_search, &KSearchField::submitted, this, [this] { reload(); });
}

// Builds the query from the filters as they are at this moment. Empty values are left out rather
// than sent empty. Since the search text is read from the field itself, words typed but not yet
// submitted go along with a reload that a chip or a closed scope starts; the same holds for a
// supplier or a date chosen before.
kjson::Object QuotationHistoryScreen::query() const
{
    kjson::Object q;
    const bool archived = m_view == u"archived";
    if (archived)
        q["view"] = "archived";
    const QString search = m_search->text().trimmed();
    if (!search.isEmpty())
        q["q"] = kjson::jstr(search);
    // "state" belongs to the requests view and "kind" to the archived one, so each is sent with
    // its own view alone, whatever the other member holds.
    if (!archived && !m_state.isEmpty())
        q["state"] = kjson::jstr(m_state);
    if (archived && !m_kind.isEmpty())
        q["kind"] = kjson::jstr(m_kind);
    if (!m_supplier.isEmpty())
        q["supplier"] = kjson::jstr(m_supplier);
    if (!m_from.isEmpty())
        q["from"] = kjson::jstr(m_from);
    if (!m_to.isEmpty())
        q["to"] = kjson::jstr(m_to);
    // The scope is sent in both views and stays in force until leaveScope() sets the ticket to 0.
    if (m_ticket > 0)
        q["ticket_id"] = m_ticket;
    return q;
}

// Switches the view and drops the filters, since the two views have different chips and supplier
// lists and a value from one need not exist in the other. The ticket scope and the unfolded cards
// are kept. The view is set before reload() because query() reads it.
void QuotationHistoryScreen::setView(const QString &view)
{
    m_view = view == u"archived" ? QStringLiteral("archived") : QStringLiteral("requests");
    m_search->clear();
    m_state.clear();
    m_kind.clear();
    m_supplier.clear();
    m_from.clear();
    m_to.clear();
    reload();
}

// One setter for both rows of chips: the value goes into the kind in the archived view and into
// the state in the requests view. An empty value is the chip for all entries. It loads at once,
// unlike the supplier and the dates.
void QuotationHistoryScreen::setChip(const QString &value)
{
    (m_view == u"archived" ? m_kind : m_state) = value;
    reload();
}

// Just remembers the name; the box already shows it. It takes effect with the next load, which the
// apply button starts, so several fields can be set before one request. An empty name means all
// suppliers.
void QuotationHistoryScreen::setSupplier(const QString &name)
{
    m_supplier = name;
}

// Keeps the day as "yyyy-MM-dd", the form pickDate() reads back and query() sends; an invalid date
// clears that end of the range. It redraws because the date's text is built in filters(), but does
// not load: the range applies with the next load. The two ends are not compared here.
void QuotationHistoryScreen::setDate(bool from, QDate date)
{
    (from ? m_from : m_to) =
        date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    if (m_page)
        render();
}

// Empties every filter of both views and loads. The view, the ticket scope and the unfolded cards
// stay. All members must be cleared before reload(), which builds its query from them.
void QuotationHistoryScreen::clearFilters()
{
    m_search->clear();
    m_to.clear();
    m_from.clear();
    m_supplier.clear();
    m_kind.clear();
    m_state.clear();
    reload();
}

// Drops the limit to one ticket and loads the history without it; the filters stay as they are.
// The pill that shows the scope goes with the next redraw, as render() adds it for a ticket above
// 0.
void QuotationHistoryScreen::leaveScope()
{
    m_ticket = 0;
    reload();
}

// Folds or unfolds one card and redraws without loading. Archived cards know their own key alone,
// while a group also counts as open when "*" is in the set.
void QuotationHistoryScreen::toggleCard(const QString &key, bool archived)
{
    if (archived) {
        if (!m_open.remove(key))
            m_open.insert(key);
    } else if (m_open.contains(key) || m_open.contains(QStringLiteral("*"))) {
        // Folding a group must remove "*" too, or the group would stay open through it. With {"*"}
        // held, a tap on one group empties the set and so folds every group, not just the one
        // tapped.
        m_open.remove(key);
        m_open.remove(QStringLiteral("*"));
    } else {
        m_open.insert(key);
    }
    if (m_page)
        render();
}

// Asks for one end of the range, starting at the day held or, without one, at today. Cancelling
// changes nothing.
QCoro::Task<void> QuotationHistoryScreen::pickDate(bool from)
{
    // The screen can be closed while the picker is open and the coroutine goes on afterwards, so
    // the guard must be tested before a member is touched.
    QPointer<QuotationHistoryScreen> guard(this);
    KDatePickerOptions options;
    options.minimum = QDate(2020, 1, 1);
    options.maximum = QDate(2100, 1, 1);
    options.initial = QDate::fromString(from ? m_from : m_to, QStringLiteral("yyyy-MM-dd"));
    if (!options.initial.isValid())
        options.initial = QDate::currentDate();
    options.objectName = QStringLiteral("qh-date-picker");
    QCoro::Task<std::optional<KDatePick>> asking = KDatePicker::pick(this, std::move(options));
    const std::optional<KDatePick> picked = co_await std::move(asking);
    if (!guard || !picked)
        co_return;
    setDate(from, picked->date);
}

// Asks for a confirmation, posts the restore and reloads the list. The record is taken by value:
// the reload replaces m_page, and a reference into its list would not survive the waits. Each wait
// is followed by a test of the guard, as the screen may be gone by then.
QCoro::Task<void> QuotationHistoryScreen::restore(QuotationHistoryRecord record)
{
    QPointer<QuotationHistoryScreen> guard(this);
    const QString name = record.code + QLatin1Char(' ') + record.partName;
    KConfirmAsk ask;
    ask.title = t(QStringLiteral("gyq_restore_btn"));
    ask.message = t(QStringLiteral("gyq_restore_confirm")) + QStringLiteral("\n\n") + name;
    ask.confirmLabel = t(QStringLiteral("gyq_restore_btn"));
    ask.confirmColor = pupal::kQhApply;
    QCoro::Task<bool> asking = kConfirmAsk(this, std::move(ask));
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    // Set before the redraw so that the cards are rebuilt with their restore buttons disabled and
    // the progress line appears; this keeps a second restore from being started meanwhile. Each
    // later path on which the screen still exists reaches the reset at the end.
    m_busy = true;
    render();
    // The outcome is gathered in these two and acted on after the try block, so that a reload that
    // goes wrong is not reported as a failed restore.
    QString failure;
    bool restored = false;
    try {
        kjson::Object body;
        body["action"] = "restore";
        // The server takes a list of ids; this screen sends one record at a time, so the list has
        // a single entry.
        body["part_ids"] = kjson::Array{kjson::Value(record.id)};
        QCoro::Task<kjson::Object> posting =
            KApi::instance().post(area::purchasing::endpoints::kQuotationHistoryPage.url(),
                                  kjson::Value(std::move(body)));
        const kjson::Object answer = co_await std::move(posting);
        if (!guard)
            co_return;
        const QuotationRestoreAnswer result = QuotationRestoreAnswer::fromJson(answer);
        // An answer that arrives but does not say restored counts as a failure, the same as a
        // request that throws: the user sees the error text and the list is not reloaded.
        if (result.restored) {
            restored = true;
            mpToast(this, result.message);
        } else {
            failure = t(QStringLiteral("gyq_restore_err"));
        }
    } catch (const KApiError &error) {
        // A server error with words of its own shows them under the general message; for others
        // the text is worked out from the exception. That needs the exception being handled, so
        // the text must be made inside this handler and not later.
        failure =
            kHasOwnWords(error)
                ? t(QStringLiteral("gyq_restore_err")) + QLatin1Char('\n') + error.message()
                : kFailureText(std::current_exception(), t(QStringLiteral("gyq_restore_err")));
    } catch (const std::exception &error) {
        qCWarning(lcQuotationHistory) << "Quotation history: restore failed:" << error.what();
        failure = t(QStringLiteral("gyq_restore_err"));
    }
    if (!guard)
        co_return;
    if (restored) {
        // Waited for while m_busy is still set: the redraw that load() makes keeps the buttons
        // disabled, so the restored record cannot be tapped again before the new list is there.
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
        if (!guard)
            co_return;
    } else {
        mpToast(this, failure, KToneKind::Danger);
    }
    // Reset on success and on failure alike, then drawn once more to take the progress line away
    // and enable the buttons.
    m_busy = false;
    if (m_page)
        render();
}

// Opens a target in the best way it allows, in this order: its own route inside the app, a native
// screen that matches its web address, and last the web page. A route of "web" or an empty one
// skips the first step. The address travels along as webUrl in both native cases.
void QuotationHistoryScreen::go(const QuotationHistoryTarget &target)
{
    const QString &route = target.route;
    const QString &url = target.url;
    if (!route.isEmpty() && route != u"web") {
        KOpenParams params;
        params.id = target.id;
        params.webUrl = url;
        params.args = target.args;
        // Opening is not waited for: the history stays usable, and the text names the task for
        // kDetach. The parameters are copies, so the target may go as soon as this returns.
        kDetach(KNav::instance().open(route, std::move(params)),
                QStringLiteral("opening a quotation history target"));
        return;
    }
    if (const std::optional<WebNativeRoute> native = kWebNativeRoute(url)) {
        KOpenParams params;
        params.id = native->id;
        params.webUrl = url;
        params.args = native->args;
        kDetach(KNav::instance().open(native->route, std::move(params)),
                QStringLiteral("opening a quotation history link"));
        return;
    }
    kOpenWeb(url);
}

// Fetches the page for the current filters and shows it. The query is built before the wait, so
// filters changed meanwhile are not part of this request.
QCoro::Task<void> QuotationHistoryScreen::load(KLoadTicket ticket)
{
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::purchasing::endpoints::kQuotationHistoryPage.url(), query());
    const kjson::Object answer = co_await std::move(request);
    // Tested before a member is touched: an answer whose ticket no longer holds is dropped, so it
    // can replace neither a newer page nor the state of a screen that has gone.
    if (!ticket)
        co_return;
    // The page must be stored before render(), which reads its labels, counts and lists.
    m_page = QuotationHistoryPage::fromJson(answer);
    render();
}

// Redraws when the width crosses the limit between the layouts, say from 899 to 900, and not for
// each pixel. Other changes of size are left to the layouts. Before the first page there is
// nothing to redraw.
void QuotationHistoryScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    if (m_page && m_shownWide && *m_shownWide != wide())
        render();
}

// Measures the whole screen and not the content inside its margins, so the answer does not depend
// on what is drawn.
bool QuotationHistoryScreen::wide() const
{
    return width() >= qh::kWideFrom;
}

// Looks a label up in the page. Before the first page the key itself comes back, so a caller
// always has a text to show.
QString QuotationHistoryScreen::t(const QString &key) const
{
    return m_page ? m_page->labels.label(key) : key;
}

// The counts of the view on screen. It reads m_page without a test, so it may be called from
// render() and its builders but not before the first page.
const QuotationHistoryCounts &QuotationHistoryScreen::counts() const
{
    return m_view == u"archived" ? m_page->archivedCounts : m_page->requestCounts;
}

// Builds the whole content from the page and the members and swaps it in. There are no partial
// updates: whatever changes a member that is drawn must call this. It needs m_page, and callers
// that can run earlier test it first. Pointers to widgets of an older content must not be kept
// across a call, the search field apart.
void QuotationHistoryScreen::render()
{
    const bool isWide = wide();
    // Remembered for resizeEvent(), which compares it with the width after a change.
    m_shownWide = isWide;
    m_frame.bar->setTitle(t(QStringLiteral("gyq_history_title")));
    // The search field is taken out of the old content before it goes.
    m_search->setParent(this);
    m_search->hide();

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("qh-content"));
    const int margin = isWide ? 18 : 10;
    auto *c = new QVBoxLayout(content);
    c->setContentsMargins(margin, margin, margin, KTheme::kSpaceXl);
    c->setSpacing(12);
    c->addWidget(hero(isWide));
    c->addWidget(tabs());
    c->addWidget(filters(isWide));
    if (m_ticket > 0)
        c->addWidget(scope());
    if (m_busy) {
        auto *bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("qh-busy"));
        // A range from 0 to 0 makes Qt show a moving bar without an end, fitting a request whose
        // length is not known.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(3);
        c->addWidget(bar);
    }
    const bool archived = m_view == u"archived";
    if (archived ? m_page->archived.isEmpty() : m_page->groups.isEmpty()) {
        // Separates two reasons for an empty list: a count of 0 says that there is no history,
        // while a count of 12 beside an empty list says that nothing fits the filters.
        const bool none = counts().all < 1;
        const QString text =
            archived ? t(none ? QStringLiteral("gyq_history_empty")
                              : QStringLiteral("gyq_history_nomatch"))
                     : t(none ? QStringLiteral("qhr_empty") : QStringLiteral("qhr_nomatch"));
        qh::Panel::Look look;
        look.fill = KTone::kWhite;
        look.radius = 14;
        auto *box = new qh::Panel(look);
        box->setObjectName(QStringLiteral("qh-empty"));
        QVBoxLayout *bc = qh::column(box, 10);
        bc->setContentsMargins(18, 30, 18, 30);
        const QString icon = archived ? QStringLiteral("inventory_2") : QStringLiteral("send");
        bc->addWidget(
            new KIconView(KIcons::named(icon, pupal::kQhEmptyIcon), 40, pupal::kQhEmptyIcon), 0,
            Qt::AlignHCenter);
        auto *l = qh::label(text, purchasing_type::kQuotationHistoryScreenNormalPx, QFont::Normal,
                            pupal::kQhMuted, true);
        l->setObjectName(QStringLiteral("qh-empty-text"));
        l->setAlignment(Qt::AlignCenter);
        bc->addWidget(l);
        c->addWidget(box);
    }
    if (archived) {
        for (const QuotationHistoryRecord &record : m_page->archived)
            c->addWidget(archivedCard(record, isWide));
    } else {
        for (const QuotationHistoryGroup &group : m_page->groups)
            c->addWidget(groupCard(group, isWide));
    }
    // Takes the spare height, so a few cards stay at the top instead of spreading over the screen.
    c->addStretch(1);
    // Last, when the content is complete and the search field has already moved into it.
    m_frame.showContent(content);
    BriselWorkHabits::instance().ready(this, HabitPage::quoteHistory);
}

// The banner: title, subtitle and the way back, with four figures beside them in the wide layout
// and below them in the narrow one.
QWidget *QuotationHistoryScreen::hero(bool isWide)
{
    qh::Panel::Look look;
    look.gradient = qh::stops(pupal::kQhHero);
    look.radius = 18;
    auto *panel = new qh::Panel(look);
    panel->setObjectName(QStringLiteral("qh-hero"));

    auto *title = new QWidget;
    QVBoxLayout *tc = qh::column(title, 6);
    qh::Panel::Look tileLook;
    tileLook.fill = pupal::kQhVeilTile;
    tileLook.radius = 12;
    auto *tile = new qh::Panel(tileLook);
    tile->setFixedSize(44, 44);
    auto *tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(11, 11, 11, 11);
    tileLayout->addWidget(new KIconView(KIcons::named(QStringLiteral("inventory_2"), KTone::kWhite),
                                        22, KTone::kWhite));
    auto *heading =
        qh::label(t(QStringLiteral("gyq_history_title")), purchasing_type::kHeroHeadingBoldPx,
                  QFont::Bold, KTone::kWhite, true);
    heading->setObjectName(QStringLiteral("qh-title"));
    auto *headRow = new QWidget;
    auto *hr = new QHBoxLayout(headRow);
    hr->setContentsMargins(0, 0, 0, 0);
    hr->setSpacing(12);
    hr->addWidget(tile, 0, Qt::AlignTop);
    hr->addWidget(heading, 1);
    tc->addWidget(headRow);
    auto *sub = qh::label(
        m_view == u"archived" ? t(QStringLiteral("gyq_history_sub")) : t(QStringLiteral("qhr_sub")),
        purchasing_type::kHeroSubNormalPx, QFont::Normal, pupal::kQhVeilText, true);
    sub->setObjectName(QStringLiteral("qh-subtitle"));
    tc->addWidget(sub);
    auto *backText =
        qh::label(t(QStringLiteral("gyq_back_to_estimate")),
                  purchasing_type::kHeroBackTextDemiBoldPx, QFont::DemiBold, KTone::kWhite);
    auto *back = new KTapArea(
        qh::row({new KIconView(KIcons::named(QStringLiteral("chevron_left"), KTone::kWhite), 16,
                               KTone::kWhite),
                 backText},
                2));
    back->setObjectName(QStringLiteral("qh-back"));
    back->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(back, &QAbstractButton::clicked, this, [this] {
        // The target is read from the page at the moment of the tap, not when the banner was
        // built.
        if (m_page)
            go(m_page->estimate);
    });
    tc->addWidget(back);

    using Counts = QuotationHistoryCounts;
    // A figure's place in the counts, its label's key and its tint. The pointer to a member lets
    // one loop serve both views; a new figure is one more row in the lists below.
    struct Kpi {
        qint64 Counts::*count;
        const char *label;
        QColor tint;
    };
    const bool archived = m_view == u"archived";
    const QList<Kpi> kpis =
        archived ? QList<Kpi>{{&Counts::all, "gyq_kpi_all", Qt::transparent},
                              {&Counts::quote, "gyq_badge_quote", pupal::kQhQuote.fg},
                              {&Counts::order, "gyq_badge_order", pupal::kQhOrder.fg},
                              {&Counts::answered, "gyq_kpi_answered", Qt::transparent}}
                 : QList<Kpi>{{&Counts::all, "qhr_kpi_groups", Qt::transparent},
                              {&Counts::requests, "qhr_kpi_requests", pupal::kQhQuote.fg},
                              {&Counts::answered, "qhr_kpi_answered", pupal::kQhOrder.fg},
                              {&Counts::waiting, "qhr_kpi_waiting", Qt::transparent}};
    const Counts &numbers = counts();
    auto *tiles = new QWidget;
    auto *grid = new QGridLayout(tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    for (int i = 0; i < kpis.size(); ++i) {
        const Kpi &kpi = kpis.at(i);
        qh::Panel::Look kl;
        // A transparent tint marks a figure without a colour of its own: it gets a white veil of
        // 12 %, the others their colour at 42 %, so the banner's gradient shines through both.
        QColor fill = kpi.tint.alpha() > 0 ? kpi.tint : QColor(KTone::kWhite);
        fill.setAlphaF(kpi.tint.alpha() > 0 ? 0.42 : 0.12);
        kl.fill = fill;
        kl.radius = 12;
        auto *box = new qh::Panel(kl);
        box->setObjectName(QStringLiteral("qh-kpi"));
        box->setMinimumWidth(isWide ? 112 : 0);
        QVBoxLayout *bc = qh::column(box, 2);
        bc->setContentsMargins(12, 8, 12, 8);
        auto *figure = new KFigure(QString::number(numbers.*kpi.count),
                                   purchasing_type::kHeroFigureBoldPx, QFont::Bold, KTone::kWhite);
        figure->setObjectName(QStringLiteral("qh-kpi-value"));
        bc->addWidget(figure);
        auto *caption =
            qh::label(t(QString::fromLatin1(kpi.label)), purchasing_type::kHeroCaptionDemiBoldPx,
                      QFont::DemiBold, pupal::kQhVeilCaption);
        bc->addWidget(caption);
        // Wide, the four tiles stand in one row; narrow, two by two, so that the fourth (i = 3)
        // goes to row 1, column 1.
        grid->addWidget(box, isWide ? 0 : i / 2, isWide ? i : i % 2);
    }

    auto *inner = new QWidget;
    if (isWide) {
        auto *line = new QHBoxLayout(inner);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(18);
        line->addWidget(title, 1);
        line->addWidget(tiles, 0, Qt::AlignVCenter);
    } else {
        QVBoxLayout *ic = qh::column(inner, 14);
        ic->addWidget(title);
        ic->addWidget(tiles);
    }
    auto *pc = new QVBoxLayout(panel);
    pc->setContentsMargins(isWide ? 22 : 16, 18, isWide ? 22 : 16, 18);
    pc->addWidget(inner);
    return panel;
}

// The two views as tabs with their totals. Both totals come with each page, so the tab that is not
// open shows its number too.
QWidget *QuotationHistoryScreen::tabs()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("qh-tabs"));
    auto *line = new QHBoxLayout(host);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    struct Tab {
        QString view, icon, label;
        qint64 all;
    };
    const Tab list[] = {{QStringLiteral("requests"), QStringLiteral("send"),
                         t(QStringLiteral("qhr_tab_requests")), m_page->requestCounts.all},
                        {QStringLiteral("archived"), QStringLiteral("inventory_2"),
                         t(QStringLiteral("qhr_tab_archived")), m_page->archivedCounts.all}};
    for (const Tab &tab : list) {
        const bool current = tab.view == m_view;
        qh::Panel::Look look;
        look.radius = 12;
        if (current) {
            look.gradient = qh::stops(pupal::kQhTab);
        } else {
            look.fill = KTone::kWhite;
            look.line = pupal::kQhLine;
        }
        auto *face = new qh::Panel(look);
        const QColor ink = current ? QColor(KTone::kWhite) : pupal::kQhInk;
        auto *fl = new QHBoxLayout(face);
        fl->setContentsMargins(14, 9, 12, 9);
        fl->setSpacing(7);
        fl->addWidget(new KIconView(KIcons::named(tab.icon, ink), 16, ink));
        fl->addWidget(qh::label(tab.label, purchasing_type::kTabsBoldPx, QFont::Bold, ink));
        QColor badge = current ? pupal::kQhVeilBadge : pupal::kQhLine;
        fl->addWidget(qh::pill(QString::number(tab.all), badge, {}, ink));
        auto *tap = new KTapArea(face);
        tap->setObjectName(QStringLiteral("qh-tab-") + tab.view);
        tap->setProperty("current", current);
        tap->setAccessibleName(tab.label);
        tap->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // The current tab is not connected: a tap on it would otherwise run setView() and clear
        // the filters. The other tab's lambda holds its own copy of the view's name, since the
        // array ends with this method.
        if (!current)
            connect(tap, &QAbstractButton::clicked, this,
                    [this, view = tab.view] { setView(view); });
        line->addWidget(tap);
    }
    line->addStretch(1);
    return host;
}

// The panel of filters for the view on screen. Chips, the search on Enter, apply and clear load at
// once; the supplier and the two dates are held until the next load. Apart from the search field
// its inputs are new at each redraw and are filled from the members.
QWidget *QuotationHistoryScreen::filters(bool isWide)
{
    qh::Panel::Look look;
    look.fill = KTone::kWhite;
    look.radius = 14;
    look.line = pupal::kQhLine;
    auto *panel = new qh::Panel(look);
    panel->setObjectName(QStringLiteral("qh-filters"));
    // Wide, the fields wrap from left to right at their widths; narrow, each takes the width.
    QLayout *flow = nullptr;
    if (isWide) {
        flow = new KFlowLayout(panel, 10, 10);
    } else {
        flow = new QVBoxLayout(panel);
        flow->setSpacing(10);
    }
    flow->setContentsMargins(14, 12, 14, 12);

    const bool archived = m_view == u"archived";
    using Counts = QuotationHistoryCounts;
    // A chip: the value setChip() gets, its label's key, its count and its colour when selected.
    // An empty value stands for no filter, and a transparent colour for the dark default.
    struct FilterChoice {
        QString value;
        const char *label;
        qint64 Counts::*count;
        QColor color;
    };
    const QList<FilterChoice> chips =
        archived ? QList<FilterChoice>{{QString(), "gyq_filter_all", &Counts::all, Qt::transparent},
                                       {QStringLiteral("quote"), "gyq_badge_quote", &Counts::quote,
                                        pupal::kQhQuote.fg},
                                       {QStringLiteral("order"), "gyq_badge_order", &Counts::order,
                                        pupal::kQhOrder.fg},
                                       {QStringLiteral("other"), "gyq_filter_other", &Counts::other,
                                        Qt::transparent}}
                 : QList<FilterChoice>{{QString(), "gyq_filter_all", &Counts::all, Qt::transparent},
                                       {QStringLiteral("answered"), "qhr_kpi_answered",
                                        &Counts::answered, Qt::transparent},
                                       {QStringLiteral("waiting"), "qhr_kpi_waiting",
                                        &Counts::waiting, Qt::transparent}};
    // The same choice of member as in setChip(); if the two differed, the wrong chip would look
    // selected.
    const QString &chosen = archived ? m_kind : m_state;
    const Counts &numbers = counts();
    auto *chipRow = new QWidget;
    auto *chipFlow = new KFlowLayout(chipRow, 6, 6);
    chipFlow->setContentsMargins(0, 0, 0, 0);
    for (const FilterChoice &chip : chips) {
        const bool selected = chip.value == chosen;
        qh::Panel::Look cl;
        cl.radius = 16;
        QColor ink = pupal::kQhInk;
        QColor badge = pupal::kQhLine;
        if (selected) {
            cl.fill = chip.color.alpha() > 0 ? chip.color : pupal::kQhStrong;
            ink = KTone::kWhite;
            badge = pupal::kQhVeilBadge;
        } else {
            cl.fill = pupal::kQhSoft;
            cl.line = pupal::kQhLine;
        }
        auto *face = new qh::Panel(cl);
        auto *fl = new QHBoxLayout(face);
        fl->setContentsMargins(12, 6, 8, 6);
        fl->setSpacing(6);
        fl->addWidget(qh::label(t(QString::fromLatin1(chip.label)),
                                purchasing_type::kFiltersDemiBoldPx, QFont::DemiBold, ink));
        fl->addWidget(qh::pill(QString::number(numbers.*chip.count), badge, {}, ink));
        auto *tap = new KTapArea(face);
        // The chip for no filter has an empty value and is named "all", so its object name does
        // not end in a bare dash.
        tap->setObjectName(QStringLiteral("qh-chip-") +
                           (chip.value.isEmpty() ? QStringLiteral("all") : chip.value));
        tap->setProperty("selected", selected);
        tap->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        connect(tap, &QAbstractButton::clicked, this,
                [this, value = chip.value] { setChip(value); });
        chipFlow->addWidget(tap);
    }
    chipRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    flow->addWidget(chipRow);

    // Puts a caption above an input. The width counts in the wide layout, where the fields flow in
    // rows; in the narrow one the field takes the full width. The input moves into the new host,
    // which owns it from then on.
    const auto field = [isWide](const QString &caption, QWidget *input, int width) {
        auto *host = new QWidget;
        QVBoxLayout *fc = qh::column(host, 4);
        fc->addWidget(qh::label(caption, purchasing_type::kFiltersDemiBoldPx2, QFont::DemiBold,
                                pupal::kQhMuted));
        fc->addWidget(input);
        if (isWide)
            host->setFixedWidth(width);
        else
            host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return host;
    };
    m_search->setPlaceholderText(t(QStringLiteral("gyq_filter_search_ph")));
    // render() hid the field explicitly, and Qt keeps such a child hidden even when its new parent
    // is shown, so it has to be shown again here.
    m_search->show();
    flow->addWidget(field(t(QStringLiteral("gyq_filter_search")), m_search, 230));

    auto *suppliers = new QComboBox;
    suppliers->setObjectName(QStringLiteral("qh-supplier"));
    // The first entry carries an empty text as its data, which setSupplier() stores as no filter.
    // The names below carry themselves, so the translated label never reaches the query.
    suppliers->addItem(t(QStringLiteral("gyq_filter_all")), QString());
    for (const QString &name : archived ? m_page->archivedSuppliers : m_page->requestSuppliers)
        suppliers->addItem(name, name);
    // The box is new at each redraw, so the held supplier is looked up again. A name that the list
    // lacks gives -1, and then the first entry is shown.
    const int at = suppliers->findData(m_supplier);
    suppliers->setCurrentIndex(at >= 0 ? at : 0);
    // `activated` comes from the user's choice alone; a signal for each change of index would also
    // answer to calls made by the code.
    connect(suppliers, &QComboBox::activated, this,
            [this, suppliers](int index) { setSupplier(suppliers->itemData(index).toString()); });
    flow->addWidget(field(t(QStringLiteral("gyq_col_supplier")), suppliers, 210));

    for (const bool from : {true, false}) {
        const QString &held = from ? m_from : m_to;
        qh::Panel::Look dl;
        dl.fill = KTone::kWhite;
        dl.line = pupal::kQhLine;
        dl.radius = 8;
        auto *face = new qh::Panel(dl);
        auto *fl = new QHBoxLayout(face);
        fl->setContentsMargins(10, 7, 8, 7);
        // The day is held with dashes and shown with slashes. QString(held) makes a copy because
        // replace() changes its text in place, and the member must keep the form that the query
        // needs.
        auto *value = qh::label(held.isEmpty() ? QStringLiteral("yyyy/mm/dd")
                                               : QString(held).replace(u'-', u'/'),
                                purchasing_type::kFiltersNormalPx, QFont::Normal,
                                held.isEmpty() ? pupal::kQhMuted : pupal::kQhStrong);
        value->setObjectName(QStringLiteral("qh-date-value"));
        fl->addWidget(value, 1);
        fl->addWidget(new KIconView(
            KIcons::named(QStringLiteral("calendar_today"), pupal::kQhMuted), 15, pupal::kQhMuted));
        auto *tap = new KTapArea(face);
        tap->setObjectName(from ? QStringLiteral("qh-from") : QStringLiteral("qh-to"));
        tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // `from` is captured by value, so each of the two fields asks for its own end of the
        // range.
        connect(tap, &QAbstractButton::clicked, this, [this, from] {
            kDetach(pickDate(from), QStringLiteral("picking a quotation history date"));
        });
        const QString caption =
            archived
                ? t(from ? QStringLiteral("gyq_filter_from") : QStringLiteral("gyq_filter_to"))
                : t(from ? QStringLiteral("qhr_filter_from") : QStringLiteral("qhr_filter_to"));
        flow->addWidget(field(caption, tap, 170));
    }

    // The same colour twice gives a plain fill; an empty list would give the white look instead.
    auto *apply = new qh::Button(t(QStringLiteral("gyq_filter_apply")), QStringLiteral("search"),
                                 [this] { reload(); }, {pupal::kQhApply, pupal::kQhApply});
    apply->setObjectName(QStringLiteral("qh-apply"));
    auto *clearText =
        qh::label(t(QStringLiteral("gyq_filter_clear")),
                  purchasing_type::kFiltersClearTextDemiBoldPx, QFont::DemiBold, pupal::kQhApply);
    auto *clear = new KTapArea(clearText, QMargins(8, 8, 8, 8));
    clear->setObjectName(QStringLiteral("qh-clear"));
    clear->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(clear, &QAbstractButton::clicked, this, [this] { clearFilters(); });
    auto *actions = qh::row({apply, clear}, 6);
    actions->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *actionsHost = new QWidget;
    QVBoxLayout *ac = qh::column(actionsHost, 0);
    // The stretch above the buttons keeps them at the lower edge of their host, toward the inputs
    // and away from the captions.
    ac->addStretch(1);
    ac->addWidget(actions);
    flow->addWidget(actionsHost);
    return panel;
}

// The pill that says the history is limited to one ticket, with a cross that leaves the limit. It
// sits in a host with a stretch, so it stays as wide as its text instead of filling the row.
QWidget *QuotationHistoryScreen::scope()
{
    qh::Panel::Look look;
    look.fill = pupal::kQhScope.bg;
    look.line = pupal::kQhScope.line;
    look.radius = 16;
    auto *pill = new qh::Panel(look);
    pill->setObjectName(QStringLiteral("qh-scope"));
    pill->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *line = new QHBoxLayout(pill);
    line->setContentsMargins(12, 6, 6, 6);
    line->setSpacing(6);
    line->addWidget(new KIconView(KIcons::named(QStringLiteral("filter_alt"), pupal::kQhScope.fg),
                                  15, pupal::kQhScope.fg));
    // The label brings a "%d" for the number: with ticket 42 the token becomes "42" and the rest
    // of the text stays.
    auto *text =
        qh::label(qh::replaced(t(QStringLiteral("gyq_scope_ticket")), QStringLiteral("%d"),
                               QString::number(m_ticket)),
                  purchasing_type::kScopeTextDemiBoldPx, QFont::DemiBold, pupal::kQhScope.fg);
    text->setObjectName(QStringLiteral("qh-scope-text"));
    line->addWidget(text);
    auto *close =
        new KTapArea(new KIconView(KIcons::named(QStringLiteral("close"), pupal::kQhScope.fg), 15,
                                   pupal::kQhScope.fg),
                     QMargins(4, 4, 4, 4));
    close->setObjectName(QStringLiteral("qh-scope-close"));
    connect(close, &QAbstractButton::clicked, this, [this] { leaveScope(); });
    line->addWidget(close);
    auto *host = new QWidget;
    auto *hl = new QHBoxLayout(host);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(pill);
    hl->addStretch(1);
    return host;
}

namespace quotation_history {

// The pill that names a card's kind. "stock" has a label and an icon of its own but shares the
// grey with unknown kinds, which show the label for others and no icon.
QWidget *badge(const kjson::Labels &labels, const QString &kind)
{
    const auto tt = [&labels](const char *key) { return labels.label(QString::fromLatin1(key)); };
    QWidget *b = nullptr;
    if (kind == u"quote")
        b = pill(tt("gyq_badge_quote"), pupal::kQhQuote.fg, QStringLiteral("description"));
    else if (kind == u"order")
        b = pill(tt("gyq_badge_order"), pupal::kQhOrder.fg, QStringLiteral("work_outline"));
    else if (kind == u"stock")
        b = pill(tt("qhr_badge_stock"), pupal::kQhGreyBadge, QStringLiteral("inventory"));
    else
        b = pill(tt("gyq_filter_other"), pupal::kQhGreyBadge);
    b->setObjectName(QStringLiteral("qh-badge"));
    return b;
}

/// The head of a case's card into `column`: the kind's badge beside the case's code, a link
/// that runs `open`, and the ticket's title under them when there is one.
void caseHead(QVBoxLayout *column, const kjson::Labels &labels, const QString &kind,
              const QString &code, std::function<void()> open, const QString &ticketTitle)
{
    // `column` is the card's layout here and hides the helper of the same name within this
    // function.
    column->addWidget(row({badge(labels, kind), link(code, 15, std::move(open))}, 8));
    if (!ticketTitle.isEmpty()) {
        auto *l = new OneLine(ticketTitle, 12.5, pupal::kQhMuted);
        l->setObjectName(QStringLiteral("qh-ticket-title"));
        column->addWidget(l);
    }
}

/// The buttons' column of a card in `host`, aligned to `side`: first the button `text` that
/// runs `open`; the card adds its own under it.
QVBoxLayout *caseButtons(QWidget *host, const QString &text, std::function<void()> open,
                         Qt::Alignment side)
{
    QVBoxLayout *c = column(host, 6);
    auto *openButton = new Button(text, QStringLiteral("open_in_new"), std::move(open));
    // A handle to tell this button from the ones that a card adds to the same column, such as
    // resend or restore.
    openButton->setObjectName(QStringLiteral("qh-open"));
    c->addWidget(openButton, 0, side);
    return c;
}

/// The best block: the amount in large green figures above its supplier and caption, or "—"
/// above why there is none.
QWidget *best(const QString &amount, const QString &below, bool wide)
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("qh-best"));
    QVBoxLayout *c = column(host, 3);
    // Wide, the block stands in a column of figures and aligns to the right; stacked, it aligns
    // with the blocks above it at the left.
    const Qt::Alignment align = wide ? Qt::AlignRight : Qt::AlignLeft;
    // An empty amount is the sign for no best price; callers pass the reason as the text below in
    // that case.
    if (amount.isEmpty()) {
        auto *dash = label(QStringLiteral("—"), purchasing_type::kBestDashBoldPx, QFont::Bold,
                           pupal::kQhMuted);
        dash->setAlignment(align);
        c->addWidget(dash);
    } else {
        auto *figure = new KFigure(amount, purchasing_type::kBestFigureBoldPx, QFont::Bold,
                                   pupal::kQhBest, align);
        figure->setObjectName(QStringLiteral("qh-best-amount"));
        c->addWidget(figure);
    }
    auto *l = label(below, purchasing_type::kBestNormalPx, QFont::Normal, pupal::kQhMuted, true);
    l->setObjectName(QStringLiteral("qh-best-text"));
    l->setAlignment(align);
    c->addWidget(l);
    c->addStretch(1);
    return host;
}

// The line that folds a card's details. The icon and text are those for the current state: a tap
// redraws the content, which makes a new toggle, so this one never changes.
QWidget *toggle(const QString &icon, const QString &text, std::function<void()> action)
{
    auto *l = label(text, purchasing_type::kToggleDemiBoldPx, QFont::DemiBold, pupal::kQhApply);
    auto *tap = new KTapArea(
        row({new KIconView(KIcons::named(icon, pupal::kQhApply), 15, pupal::kQhApply), l}, 6),
        QMargins(0, 4, 8, 4));
    tap->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    tap->setAccessibleName(text);
    QObject::connect(tap, &QAbstractButton::clicked, tap, std::move(action));
    return tap;
}

/// A cell of the comparison: at least 96 wide, right-aligned unless said, the head's ground,
/// the lowest price's green ground and heavy green figures.
QWidget *cell(QWidget *content, bool head, bool low, bool right = true)
{
    Panel::Look look;
    // The lowest price's ground goes before the head's. A plain cell stays transparent, so the
    // card's white shows through.
    look.fill = low ? pupal::kQhLow.bg : head ? pupal::kQhSoft : Qt::transparent;
    look.bottomLine = pupal::kQhLine;
    auto *box = new Panel(look);
    box->setObjectName(QStringLiteral("qh-cell"));
    box->setProperty("marked", low);
    box->setMinimumWidth(96);
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(10, 7, 10, 7);
    l->addWidget(content, 0, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return box;
}

// A figure for a cell of the comparison; `marked` must match the cell's `low`, or green figures
// would stand on a plain ground.
QWidget *num(const QString &text, bool marked)
{
    auto *figure = new KFigure(text, 13, marked ? QFont::Black : QFont::Normal,
                               marked ? pupal::kQhLow.fg : pupal::kQhStrong, Qt::AlignRight);
    figure->setObjectName(QStringLiteral("qh-num"));
    return figure;
}

} // namespace quotation_history

// The card of one group of requests: the case and its items, the suppliers asked, the best total,
// the dates and the buttons, with the comparison under them when open. Whatever a tap needs later
// is captured by value, because the next answer replaces m_page and `group` with it.
QWidget *QuotationHistoryScreen::groupCard(const QuotationHistoryGroup &group, bool isWide)
{
    const QuotationHistoryPage &page = *m_page;
    const QString &kind = group.kind;
    const QString &key = group.key;
    const QList<QuotationHistoryItem> &items = group.items;
    const QList<QuotationHistoryRequest> &requests = group.requests;
    const qint64 answered = group.answered;
    const QuotationHistoryTarget caseTarget = group.caseTarget;

    auto *head = new QWidget;
    QVBoxLayout *hc = qh::column(head, 5);
    const auto openCase = [this, caseTarget] { go(caseTarget); };
    qh::caseHead(hc, page.labels, kind, group.code, openCase, group.ticketTitle);
    // Three items at most are listed, so a long case does not stretch the card; the line after
    // them tells the rest, 2 for a group of 5. The comparison shows the full list.
    for (int i = 0; i < std::min<qsizetype>(3, items.size()); ++i) {
        const QuotationHistoryItem &item = items.at(i);
        auto *name = qh::label(item.name, purchasing_type::kGroupCardNameBoldPx, QFont::Bold,
                               pupal::kQhStrong);
        auto *amount =
            qh::label(QStringLiteral("  × ") + item.qty + QLatin1Char(' ') + item.unit,
                      purchasing_type::kGroupCardAmountNormalPx, QFont::Normal, pupal::kQhInk);
        QWidget *line = qh::row({name, amount}, 0);
        line->setObjectName(QStringLiteral("qh-item"));
        hc->addWidget(line);
    }
    if (items.size() > 3) {
        auto *more =
            qh::label(qh::replaced(t(QStringLiteral("qhr_more_items")), QStringLiteral("%d"),
                                   QString::number(items.size() - 3)),
                      purchasing_type::kGroupCardMoreNormalPx, QFont::Normal, pupal::kQhMuted);
        more->setObjectName(QStringLiteral("qh-more-items"));
        hc->addWidget(more);
    }
    hc->addStretch(1);

    auto *suppliers = new QWidget;
    QVBoxLayout *sc = qh::column(suppliers, 6);
    auto *chips = new QWidget;
    auto *chipFlow = new KFlowLayout(chips, 5, 5);
    chipFlow->setContentsMargins(0, 0, 0, 0);
    for (const QuotationHistoryRequest &request : requests) {
        const qh::ChipLook look = qh::supplierLook(request.status);
        QWidget *chip = qh::pill(request.supplier, look.tone, look.icon);
        chip->setObjectName(QStringLiteral("qh-supplier-chip"));
        chip->setProperty("status", request.status);
        chip->setToolTip(request.statusLabel + QStringLiteral(" · ") +
                         purchasing::historyDateTime(request.sentAt));
        chipFlow->addWidget(chip);
    }
    sc->addWidget(chips);
    QString countsText = t(QStringLiteral("qhr_counts"));
    // The two tokens are numbered, so a translation may put them in either order: with 3 requests
    // and 1 answer, %1$d becomes 3 and %2$d becomes 1.
    countsText = qh::replaced(countsText, QStringLiteral("%1$d"), QString::number(requests.size()));
    countsText = qh::replaced(countsText, QStringLiteral("%2$d"), QString::number(answered));
    auto *countsLabel = qh::label(countsText, purchasing_type::kGroupCardCountsLabelNormalPx,
                                  QFont::Normal, pupal::kQhMuted);
    countsLabel->setObjectName(QStringLiteral("qh-counts"));
    sc->addWidget(countsLabel);
    sc->addStretch(1);

    // Without a best total the text tells why: nobody has answered, or there are answers but none
    // that gives one. The decision itself comes with the page in `hasBest`; nothing is worked out
    // from the prices here.
    QWidget *bestBlock = !group.hasBest
                             ? qh::best({},
                                        answered < 1 ? t(QStringLiteral("gyq_no_answer"))
                                                     : t(QStringLiteral("qhr_partial_answer")),
                                        isWide)
                             : qh::best(kYenCents(group.bestTotal),
                                        group.bestSupplier + QStringLiteral(" · ") +
                                            t(QStringLiteral("qhr_best_total")),
                                        isWide);

    // The sender shown is the one of the last request in the list. An empty list is tested first,
    // as last() needs an entry; no name shows as "—".
    const QString by = requests.isEmpty() ? QString() : requests.last().by;
    QWidget *dateBlock = qh::dates(
        {{QStringLiteral("calendar_today"), t(QStringLiteral("qhr_first_sent")) +
                                                QStringLiteral(": ") +
                                                purchasing::historyDate(group.firstSent)},
         {QStringLiteral("send"), t(QStringLiteral("qhr_last_sent")) + QStringLiteral(": ") +
                                      purchasing::historyDate(group.lastSent)},
         {QStringLiteral("person"), t(QStringLiteral("qhr_sent_by")) + QStringLiteral(": ") +
                                        (by.isEmpty() ? QStringLiteral("—") : by)}});

    auto *buttons = new QWidget;
    const Qt::Alignment side = isWide ? Qt::AlignRight : Qt::AlignLeft;
    QVBoxLayout *bc = qh::caseButtons(buttons,
                                      kind == u"stock" ? t(QStringLiteral("qhr_open_stock"))
                                                       : t(QStringLiteral("gyq_open_case")),
                                      openCase, side);
    // Without the right to edit the resend button is left out altogether; a group that cannot be
    // resent has it, but disabled.
    if (page.canEdit) {
        // Left empty unless the group can be resent, and an empty action is what disables the
        // button; the tip then gives the reason. Otherwise a tap opens the page's web address, so
        // nothing is sent from here.
        std::function<void()> resend;
        QString tip;
        if (group.resendable) {
            const QString address = page.webPage;
            resend = [address] { kOpenWeb(address); };
        } else {
            tip = group.notResendableReason == u"stock" ? t(QStringLiteral("qhr_resend_stock"))
                                                        : t(QStringLiteral("qhr_resend_gone"));
        }
        auto *resendButton =
            new qh::Button(t(QStringLiteral("qhr_resend_btn")), QStringLiteral("mail_outline"),
                           std::move(resend), qh::stops(pupal::kQhResend));
        resendButton->setObjectName(QStringLiteral("qh-resend"));
        if (!tip.isEmpty())
            resendButton->setToolTip(tip);
        bc->addWidget(resendButton, 0, side);
    }
    bc->addStretch(1);

    auto *content = new QWidget;
    QVBoxLayout *cc = qh::column(content, 10);
    cc->addWidget(
        qh::blocks({head, suppliers, bestBlock, dateBlock, buttons}, {160, 190, 170}, isWide));
    // The same test as in toggleCard(): its own key or the "*" of a history opened for a ticket.
    const bool open = m_open.contains(key) || m_open.contains(QStringLiteral("*"));
    QWidget *toggleRow =
        qh::toggle(open ? QStringLiteral("close") : QStringLiteral("table_chart"),
                   t(QStringLiteral("qhr_compare")), [this, key] { toggleCard(key, false); });
    toggleRow->setObjectName(QStringLiteral("qh-compare-toggle"));
    cc->addWidget(toggleRow);
    // The table is built for open cards alone, so folded groups cost no cells.
    if (open)
        cc->addWidget(compare(group));
    qh::Panel *card = qh::shell(content, kind);
    card->setObjectName(QStringLiteral("qh-group"));
    card->setProperty("key", key);
    card->setProperty("open", open);
    return card;
}

// The comparison as a grid: items in rows, suppliers in columns. Column 0 is the item, column 1
// the quantity, and request r stands in column 2 + r; row 0 is the head, item i stands in row 1 +
// i, and the totals come last. Two items and three requests make 4 rows and 5 columns.
QWidget *QuotationHistoryScreen::compare(const QuotationHistoryGroup &group)
{
    const QList<QuotationHistoryItem> &items = group.items;
    const QList<QuotationHistoryRequest> &requests = group.requests;
    const qsizetype n = requests.size();

    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("qh-compare"));
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    const auto text = [](const QString &s, bool bold = false) {
        return qh::label(s, 13, bold ? QFont::Bold : QFont::Normal, pupal::kQhStrong);
    };
    grid->addWidget(qh::cell(text(t(QStringLiteral("qhr_col_item")), true), true, false, false), 0,
                    0);
    grid->addWidget(qh::cell(text(t(QStringLiteral("qhr_col_qty")), true), true, false), 0, 1);
    for (int r = 0; r < n; ++r) {
        const QuotationHistoryRequest &request = requests.at(r);
        auto *headBox = new QWidget;
        QVBoxLayout *hb = qh::column(headBox, 1);
        auto *name = text(request.supplier, true);
        name->setAlignment(Qt::AlignRight);
        hb->addWidget(name);
        auto *state = qh::label(
            request.statusLabel + QStringLiteral(" · ") + purchasing::historyDate(request.sentAt),
            purchasing_type::kCompareStateNormalPx, QFont::Normal, pupal::kQhMuted);
        state->setAlignment(Qt::AlignRight);
        hb->addWidget(state);
        grid->addWidget(qh::cell(headBox, true, false), 0, 2 + r);
    }
    for (int i = 0; i < items.size(); ++i) {
        const QuotationHistoryItem &item = items.at(i);
        grid->addWidget(qh::cell(text(item.name), false, false, false), 1 + i, 0);
        grid->addWidget(qh::cell(text(item.qty + QLatin1Char(' ') + item.unit), false, false),
                        1 + i, 1);
        for (int r = 0; r < n; ++r) {
            // A request's prices lie in the order of the group's items, so the item's index finds
            // the price. A list that is too short, like a price not given, yields no value and
            // shows "—".
            const std::optional<double> price = requests.at(r).prices.value(i);
            // The number of requests goes into the decision along with the price and the item's
            // lowest one; the rule itself lies in historyLowestPrice().
            const bool marked = purchasing::historyLowestPrice(price, item.lowest, n);
            grid->addWidget(
                qh::cell(qh::num(price ? kYenCents(*price) : QStringLiteral("—"), marked), false,
                         marked),
                1 + i, 2 + r);
        }
    }
    const int totalRow = int(items.size()) + 1;
    grid->addWidget(qh::cell(text(t(QStringLiteral("qhr_col_total")), true), false, false, false),
                    totalRow, 0);
    grid->addWidget(qh::cell(text({}), false, false), totalRow, 1);
    for (int r = 0; r < n; ++r) {
        const QuotationHistoryRequest &request = requests.at(r);
        // The best total is flagged in the request itself; unlike the cells above, no amounts are
        // compared for it here.
        const bool marked = request.bestTotal;
        grid->addWidget(
            qh::cell(
                qh::num(request.total ? kYenCents(*request.total) : QStringLiteral("—"), marked),
                false, marked),
            totalRow, 2 + r);
    }

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("qh-compare-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The table keeps its own width and scrolls sideways when the card is narrower; resized to
    // fit, its columns would be squeezed instead.
    scroll->setWidgetResizable(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // With resizing off the scroll area shows the table at the size it has, so it must get its
    // size before it is handed over.
    table->adjustSize();
    scroll->setWidget(table);
    // The height of the table plus that of a horizontal bar: the vertical bar is off, so without
    // this extra the bar would cover the row of totals.
    scroll->setFixedHeight(table->sizeHint().height() +
                           scroll->horizontalScrollBar()->sizeHint().height());
    return scroll;
}

// The card of one archived record, built from the same blocks as groupCard(), with restore in
// place of resend and a table of answers in place of the comparison.
QWidget *QuotationHistoryScreen::archivedCard(const QuotationHistoryRecord &record, bool isWide)
{
    const QuotationHistoryPage &page = *m_page;
    const QString &kind = record.kind;
    // "a" before the id, so record 42 is "a42". The set of open cards is shared by both views and
    // lives through a change of view.
    const QString key = QStringLiteral("a") + QString::number(record.id);
    const QuotationHistoryTarget caseTarget = record.caseTarget;

    auto *head = new QWidget;
    QVBoxLayout *hc = qh::column(head, 5);
    const auto openCase = [this, caseTarget] { go(caseTarget); };
    qh::caseHead(hc, page.labels, kind, record.code, openCase, record.ticketTitle);
    hc->addWidget(
        qh::row({qh::label(record.partName, purchasing_type::kArchivedCardBoldPx, QFont::Bold,
                           pupal::kQhStrong),
                 qh::label(QStringLiteral("  × ") + record.qty + QLatin1Char(' ') + record.unit,
                           purchasing_type::kArchivedCardNormalPx, QFont::Normal, pupal::kQhInk)},
                0));
    hc->addStretch(1);

    auto *suppliers = new QWidget;
    QVBoxLayout *sc = qh::column(suppliers, 6);
    auto *chips = new QWidget;
    auto *chipFlow = new KFlowLayout(chips, 5, 5);
    chipFlow->setContentsMargins(0, 0, 0, 0);
    const QStringList &names = record.suppliers;
    // Four names at most, then the number left over: six suppliers show four chips and "+2". No
    // name at all shows "—", so the block is never blank.
    for (int i = 0; i < std::min<qsizetype>(4, names.size()); ++i) {
        QWidget *chip = qh::pill(names.at(i), pupal::kQhChipGrey, {}, pupal::kQhInk);
        chip->setObjectName(QStringLiteral("qh-archived-supplier"));
        chipFlow->addWidget(chip);
    }
    if (names.size() > 4) {
        auto *more =
            qh::label(QStringLiteral("+") + QString::number(names.size() - 4),
                      purchasing_type::kArchivedCardMoreBoldPx, QFont::Bold, pupal::kQhMuted);
        more->setObjectName(QStringLiteral("qh-archived-more"));
        chipFlow->addWidget(more);
    }
    if (names.isEmpty())
        chipFlow->addWidget(qh::label(QStringLiteral("—"), purchasing_type::kArchivedCardNormalPx,
                                      QFont::Normal, pupal::kQhMuted));
    sc->addWidget(chips);
    const qint64 sent = record.requestsCount;
    if (sent > 0) {
        auto *l =
            qh::label(qh::replaced(t(QStringLiteral("gyq_requests_n")), QStringLiteral("%d"),
                                   QString::number(sent)),
                      purchasing_type::kArchivedCardNormalPx2, QFont::Normal, pupal::kQhMuted);
        l->setObjectName(QStringLiteral("qh-requests-n"));
        sc->addWidget(l);
    }
    sc->addStretch(1);

    QWidget *bestBlock = !record.hasBest ? qh::best({}, t(QStringLiteral("gyq_no_answer")), isWide)
                                         : qh::best(kYenCents(record.bestPrice),
                                                    record.bestSupplier + QStringLiteral(" · ") +
                                                        t(QStringLiteral("gyq_col_best_short")),
                                                    isWide);
    const QString &by = record.archivedBy;
    QWidget *dateBlock =
        qh::dates({{QStringLiteral("calendar_today"),
                    t(QStringLiteral("gyq_col_requested")) + QStringLiteral(": ") +
                        purchasing::historyDate(record.requestedAt)},
                   {QStringLiteral("inventory_2"),
                    t(QStringLiteral("gyq_col_archived")) + QStringLiteral(": ") +
                        purchasing::historyDateTime(record.archivedAt)},
                   {QStringLiteral("person"), t(QStringLiteral("gyq_col_archived_by")) +
                                                  QStringLiteral(": ") +
                                                  (by.isEmpty() ? QStringLiteral("—") : by)}});

    auto *buttons = new QWidget;
    const Qt::Alignment side = isWide ? Qt::AlignRight : Qt::AlignLeft;
    QVBoxLayout *bc = qh::caseButtons(buttons, t(QStringLiteral("gyq_open_case")), openCase, side);
    if (page.canEdit) {
        // Empty while a restore runs, which draws the button disabled. The lambda keeps a copy of
        // the record, as the one in the page goes with the next answer.
        std::function<void()> action;
        if (!m_busy)
            action = [this, record] {
                kDetach(restore(record), QStringLiteral("restoring an archived quotation"));
            };
        auto *restoreButton =
            new qh::Button(t(QStringLiteral("gyq_restore_btn")), QStringLiteral("history"),
                           std::move(action), qh::stops(pupal::kQhRestore));
        restoreButton->setObjectName(QStringLiteral("qh-restore"));
        bc->addWidget(restoreButton, 0, side);
    }
    bc->addStretch(1);

    auto *content = new QWidget;
    QVBoxLayout *cc = qh::column(content, 10);
    cc->addWidget(
        qh::blocks({head, suppliers, bestBlock, dateBlock, buttons}, {150, 210, 170}, isWide));
    const QList<QuotationHistoryAnswer> &answerList = record.answers;
    const QList<QuotationHistorySent> &requestList = record.requests;
    const bool open = m_open.contains(key);
    if (!answerList.isEmpty() || !requestList.isEmpty()) {
        QString caption = t(QStringLiteral("gyq_answers_n"));
        // The caption has two equal tokens, first for the answers, then for the requests. Each
        // pass fills the first one still open: "%d / %d" with 2 and 3 becomes "2 / %d" and then "2
        // / 3". A caption with a single token takes the number of answers, and the second pass
        // finds nothing.
        for (const qsizetype count : {answerList.size(), requestList.size()}) {
            const qsizetype at = caption.indexOf(QStringLiteral("%d"));
            if (at >= 0)
                caption.replace(at, 2, QString::number(count));
        }
        QWidget *toggleRow = qh::toggle(open ? QStringLiteral("close") : QStringLiteral("list"),
                                        caption, [this, key] { toggleCard(key, true); });
        toggleRow->setObjectName(QStringLiteral("qh-answers-toggle"));
        cc->addWidget(toggleRow);
        if (open)
            cc->addWidget(answers(record));
    }
    qh::Panel *card = qh::shell(content, kind);
    card->setObjectName(QStringLiteral("qh-archived"));
    card->setProperty("key", key);
    // A record without answers and requests has nothing to unfold, so it reports itself closed
    // even when its key is in the set.
    card->setProperty("open", open && (!answerList.isEmpty() || !requestList.isEmpty()));
    return card;
}

// The table under an archived card: a head, then a row for each answer, then a muted row with an
// envelope for each request sent. Four columns share the width in the ratio 20 : 14 : 12 : 12 and
// the texts wrap, so it needs no scrolling sideways.
QWidget *QuotationHistoryScreen::answers(const QuotationHistoryRecord &record)
{
    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("qh-answers"));
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    const int stretch[] = {20, 14, 12, 12};
    for (int i = 0; i < 4; ++i)
        grid->setColumnStretch(i, stretch[i]);
    int line = 0;
    // Puts one cell into the current row. `line` is captured by reference, so the count raised
    // after each row is seen here; the lambda must therefore not outlive this method.
    const auto put = [grid, &line](int col, const QString &text, bool bold, QColor ink, bool right,
                                   bool head) {
        qh::Panel::Look look;
        look.fill = head ? pupal::kQhSoft : Qt::transparent;
        look.bottomLine = pupal::kQhLine;
        auto *box = new qh::Panel(look);
        auto *l = new QVBoxLayout(box);
        l->setContentsMargins(8, 6, 8, 6);
        auto *label = qh::label(text, 12.5, bold ? QFont::Bold : QFont::Normal, ink, true);
        label->setObjectName(QStringLiteral("qh-answer-cell"));
        label->setAlignment(right ? Qt::AlignRight : Qt::AlignLeft);
        l->addWidget(label);
        grid->addWidget(box, line, col);
    };
    const char *heads[] = {"gyq_col_supplier", "gyq_col_price", "gyq_col_answer_date",
                           "gyq_col_lead"};
    // The price column (1) is right-aligned in the head as in the rows below it.
    for (int i = 0; i < 4; ++i)
        put(i, t(QString::fromLatin1(heads[i])), true, pupal::kQhInk, i == 1, true);
    ++line;
    for (const QuotationHistoryAnswer &answer : record.answers) {
        put(0, answer.supplier, false, pupal::kQhStrong, false, false);
        put(1, kYenCents(answer.price), true, pupal::kQhStrong, true, false);
        put(2, purchasing::historyDate(answer.date), false, pupal::kQhStrong, false, false);
        const QString &delivery = answer.delivery;
        const QString &lead = answer.lead;
        // A delivery day goes before a lead time, which is shown with the word for days, as in "7"
        // and that word; with neither the cell shows "—".
        put(3,
            !delivery.isEmpty() ? purchasing::historyDate(delivery)
            : !lead.isEmpty()   ? lead + QLatin1Char(' ') + t(QStringLiteral("gyq_days"))
                                : QStringLiteral("—"),
            false, pupal::kQhStrong, false, false);
        ++line;
    }
    for (const QuotationHistorySent &request : record.requests) {
        put(0, QStringLiteral("✉ ") + request.supplier, false, pupal::kQhMuted, false, false);
        // A request that was sent has no price of its own, so the cell holds a dash and the last
        // column shows the status in place of a lead time.
        put(1, QStringLiteral("—"), false, pupal::kQhMuted, true, false);
        put(2, purchasing::historyDate(request.sentAt), false, pupal::kQhMuted, false, false);
        put(3, request.status, false, pupal::kQhMuted, false, false);
        ++line;
    }
    return table;
}
