/*
 * Turns reply records, scanned codes and names into what the factory screens display, and builds
 * or paints some of the widgets they share. The free functions keep no state of their own, and
 * several fall back step by step from the most specific value to a fixed default. DadiGyoumuLine
 * reads its record once, in its constructor, and then keeps only pointers to its child labels.
 * DadiPaintedBox stores its colours and passes them to dadiPaintStripedCard at each repaint.
 */
#include "dadi/station_helpers.h"

#include "core/lang.h"
#include "core/session.h"
#include "dadi/dadi_type.h"
#include "l10n/extra.h"
#include "nav/route_values.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

QList<kjson::Object> dadiTl(const kjson::Value *value)
{
    return kjson::objects(value);
}

void dadiToast(QWidget *screen, const QString &text, bool ok)
{
    if (!screen)
        return;
    KSnackBar::show(screen, text, ok ? KSnackTone::Success : KSnackTone::Failure);
}

QString dadiMsgOf(const kjson::Object &reply, const DadiS &texts)
{
    const QString message = kjson::str(kjson::at(reply, "message"));
    if (!message.isEmpty())
        return message;
    // A machine word ("not_found") is no message for people; a sentence is.
    const QString error = kjson::str(kjson::at(reply, "error"));
    if (!error.isEmpty() && error.contains(QLatin1Char(' ')))
        return error;
    return texts.loadError();
}

QWidget *dadiLoadErrorView(const DadiS &texts, const QString &message, std::function<void()> retry,
                           QWidget *parent)
{
    // Everything below is parented to this view, so deleting the view also frees the label, the
    // button and the stored callback. With a null parent the caller has to own the view.
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("dadi-load-error"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(KTheme::kSpaceM);
    // This stretch and the equal one after the button share the spare height, which keeps the pair
    // centred vertically.
    column->addStretch(1);
    auto *text =
        new KKitLabel(message.isEmpty() ? texts.loadError() : message,
                      dadi_type::kStationHelpersLoadErrorPx, QFont::Normal, KTheme::kText, view);
    text->setObjectName(QStringLiteral("dadi-load-error-message"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *button = new QPushButton(texts.retry(), view);
    button->setObjectName(QStringLiteral("dadi-load-error-retry"));
    button->setProperty("kind", QStringLiteral("outlined"));
    button->setMinimumHeight(40);
    // The view is the connection's context, so the callback cannot run once the view is gone. An
    // empty `retry` is skipped, because calling an empty std::function throws.
    QObject::connect(button, &QPushButton::clicked, view, [retry = std::move(retry)] {
        if (retry)
            retry();
    });
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

QString dadiFactoryText(const DadiS &texts, const QString &jp, const QString &pt, const QString &en)
{
    const QString &lang = texts.lang();
    if (lang == QLatin1String("jp"))
        return jp;
    if (lang == QLatin1String("pt"))
        return pt;
    // Tagalog too goes through the dictionary here: these screens have no Tagalog texts.
    if (KLang::isExtra(lang))
        return KExtra::text(lang, en);
    return en;
}

KToneColors dadiBsTone(QStringView tone)
{
    if (tone == u"dark")
        return kToneOn(KRole::kSurface, KRole::kFloorInk);
    return kDadiBadgeTones.of(tone);
}

qint64 dadiQrMaterialId(const QString &text)
{
    // Strict mode rejects malformed text that the tolerant mode would try to repair. Trimming
    // comes first so that blanks around the scanned text do not count against it.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || !url.hasQuery())
        return 0;
    const QUrlQuery query(url);
    if (!query.hasQueryItem(QStringLiteral("m")))
        return 0;
    // If `m` is repeated, the first one counts. Full decoding turns percent-encoded digits back
    // into plain ones, so "%34%32" is read as 42.
    return kDecimal(query.queryItemValue(QStringLiteral("m"), QUrl::FullyDecoded));
}

QString dadiInitials(const QString &name)
{
    // Dropping empty parts means no word in the list is empty, which `word.at(0)` below relies on.
    // A blank name gives an empty list and ends as "?". For example, "  maria  da silva" splits
    // into three words and gives "MD".
    const QStringList words =
        name.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QString initials;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i) {
        const QString &word = words.at(i);
        // A letter outside the basic plane is one character of two code units.
        const qsizetype length = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
        initials += word.left(length).toUpper();
    }
    return initials.isEmpty() ? QStringLiteral("?") : initials;
}

// ---- DadiGyoumuLine

namespace {

/// The cases module's name in the language the program speaks (its locale follows the
/// session's language).
QString gyoumuCasesName()
{
    // Without a session, or before it has a language, the name follows the default locale, and
    // English when that locale maps to no known language.
    if (KSession::hasInstance() && !KSession::instance().lang().isEmpty())
        return KLang::casesName(KSession::instance().lang());
    return KLang::casesName(KLang::fromIso(QLocale().name()).value_or(QStringLiteral("en")));
}

} // namespace

DadiGyoumuLine::DadiGyoumuLine(const kjson::Object &gyoumu, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dadi-gyoumu-badge"));
    auto *flow = new KFlowLayout(this, 6, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(
        new KIconView(KIcons::named(QStringLiteral("account_tree"), kViolet), 13, kViolet, this));
    const kjson::Value *tag = kjson::at(gyoumu, "tag");
    // A `tag` that is JSON null counts as absent, just like a missing one.
    const QString tagText = tag && !tag->is_null() ? kjson::str(tag) : gyoumuCasesName();
    const QString caseLabel = kjson::str(kjson::at(gyoumu, "case_label"));
    m_case = new KKitLabel(caseLabel.isEmpty() ? tagText : tagText + QLatin1Char(' ') + caseLabel,
                           dadi_type::kStationHelpersCasePx, QFont::ExtraBold, kViolet, this);
    m_case->setObjectName(QStringLiteral("dadi-gyoumu-case"));
    flow->addWidget(m_case);
    const QString state = kjson::str(kjson::at(gyoumu, "state_label"));
    // Without a state no pill is created, so `m_state` stays null and callers of statePill() must
    // test for that.
    if (!state.isEmpty()) {
        m_state = dadiRoundPill(state, Qt::white, hex(kjson::str(kjson::at(gyoumu, "state_color"))),
                                10.5, this);
        m_state->setObjectName(QStringLiteral("dadi-gyoumu-state"));
        flow->addWidget(m_state);
    }
}

QColor DadiGyoumuLine::hex(const QString &text)
{
    QString digits = text;
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        digits.remove(hash, 1);
    // Short forms are not expanded: "#fff" leaves three digits and gives slate. "#1A2b3C" leaves
    // six and goes on to become 0x1A2B3C.
    if (digits.size() != 6)
        return kSlate;
    bool ok = false;
    const uint rgb = digits.toUInt(&ok, 16);
    // toUInt accepts a sign and a "0x" prefix; only six plain hexadecimal digits are a colour.
    for (const QChar c : digits) {
        // Lower-casing first lets one range cover both cases of the letters. "0x12AB" has six
        // characters but is turned away here at its "x".
        const QChar low = c.toLower();
        if (!(low >= u'0' && low <= u'9') && !(low >= u'a' && low <= u'f'))
            return kSlate;
    }
    return ok ? QColor::fromRgb(QRgb(0xFF000000u | rgb)) : kSlate;
}

void dadiPaintStripedCard(QPainter &painter, const QWidget &widget, qreal radius,
                          const QColor &fill, std::optional<QColor> accent, qreal stripe,
                          const QColor &border)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // A 1 px pen is centred on its path, so the half-pixel inset makes the border fill whole
    // pixels. In a widget 100 px wide the path runs from 0.5 to 99.5, and the left line covers 0
    // to 1.
    const QRectF box = QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, fill);
    if (accent) {
        // The clip gives the band the card's rounded corners. It must be undone before the border
        // is drawn, or the outer half of that line would be cut off.
        painter.save();
        painter.setClipPath(shape);
        painter.fillRect(QRectF(0, 0, stripe, widget.height()), *accent);
        painter.restore();
    }
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

DadiPaintedBox::DadiPaintedBox(QColor fill, std::optional<QColor> border, std::optional<QColor> bar,
                               qreal radius, QWidget *parent)
    : QWidget(parent), m_fill(fill), m_border(border), m_bar(bar), m_radius(radius)
{
    // Without a band the property is not set at all, so reading it gives an invalid QVariant.
    if (m_bar)
        setProperty("bar", m_bar->name(QColor::HexRgb).toUpper());
    setProperty("ground", QColor(m_fill.rgb()).name(QColor::HexRgb).toUpper());
}

void DadiPaintedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // An unset border becomes a transparent pen, which leaves the edge of the fill as it is.
    dadiPaintStripedCard(painter, *this, m_radius, m_fill, m_bar, 4,
                         m_border.value_or(Qt::transparent));
}
