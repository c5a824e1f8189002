/*
 * Builds the application's look from the theme's constants and installs it on the running
 * QApplication. apply() records the language and factor in one process-wide state, sets style,
 * palette, font and style sheet from them, then announces the change through the notifier. font()
 * and px() read that same state, so their results are current only for code that asks again after
 * each change. Widgets are matched to the generated rules through the dynamic properties kRole,
 * kTone and kind. The colour parser at the end is independent of that state.
 */
#include "ui/theme/theme.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>

namespace {

// The look last passed to apply(). The defaults let font() and px() work before the first call, at
// factor 1.0 and with the Japanese font list.
struct State {
    QString lang = QStringLiteral("jp");
    double factor = 1.0;
    // Set at the end of the first apply(). Until then setRole() skips re-polishing, and apply()
    // neither returns early nor leaves out the style.
    bool applied = false;
};

State &state()
{
    // Built on first use, so it does not depend on the initialization order of other static
    // objects.
    static State s;
    return s;
}

/// Fusion, whose tool bar extension arrows (the main window's menu bar asks for one when it is
/// made, before the first frame) are read as the PNGs they are. Qt's own icon reader guesses
/// the format, and a guess asks every image plug-in first, which opens all of them and the
/// libraries behind them at start.
class KFusionStyle final : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the Fusion style it wraps.
    KFusionStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        // Qt may ask for an icon without an option; the application's layout direction then
        // decides which way the arrow points.
        const bool rtl =
            (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
        switch (pixmap) {
        case SP_ToolBarHorizontalExtensionButton:
            return pngIcon(rtl ? QStringLiteral("toolbar-ext-h-rtl-%1.png")
                               : QStringLiteral("toolbar-ext-h-%1.png"),
                           {8, 16, 32});
        case SP_ToolBarVerticalExtensionButton:
            return pngIcon(QStringLiteral("toolbar-ext-v-%1.png"), {5, 10, 20});
        default:
            // All other icons come from the wrapped style unchanged.
            return QProxyStyle::standardIcon(pixmap, option, widget);
        }
    }

private:
    /// Qt's own pictures of `pattern` at each width, read as PNG without guessing.
    static QIcon pngIcon(const QString &pattern, std::initializer_list<int> widths)
    {
        QIcon icon;
        for (int width : widths) {
            // The pattern's %1 takes the width, so 8 reads "toolbar-ext-h-8.png". Naming the
            // format is not enough by itself; detection is switched off as well on the next line.
            QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/") +
                                    pattern.arg(width),
                                "png");
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            // A width that cannot be read is left out, and the icon keeps the others. If none can
            // be read the icon is null.
            if (!image.isNull())
                icon.addPixmap(QPixmap::fromImage(image));
        }
        return icon;
    }
};

const QStringList &japaneseList()
{
    // Order is preference: Qt takes the first installed family that has the glyph.
    static const QStringList list = {QStringLiteral("Hiragino Kaku Gothic ProN"),
                                     QStringLiteral("Hiragino Sans"),
                                     QStringLiteral("Yu Gothic UI"),
                                     QStringLiteral("Yu Gothic"),
                                     QStringLiteral("Meiryo"),
                                     QStringLiteral("Noto Sans JP"),
                                     QStringLiteral("Noto Sans CJK JP")};
    return list;
}

const QStringList &chineseList()
{
    // Chinese families come first because Han characters shared by both languages are drawn
    // differently in Japanese fonts. The Japanese list follows as a last resort for systems with
    // none of the Chinese ones.
    static const QStringList list =
        QStringList{QStringLiteral("PingFang SC"),        QStringLiteral("Microsoft YaHei"),
                    QStringLiteral("Noto Sans SC"),       QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("Source Han Sans SC"), QStringLiteral("Hiragino Sans GB"),
                    QStringLiteral("WenQuanYi Zen Hei")} +
        japaneseList();
    return list;
}

// Drops the alpha channel, so translucent colours must go through rgba() instead.
QString hex(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

// Alpha is written as 0..255, not as a fraction: 0x80 becomes 128.
QString rgba(const QColor &c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

QFont::Weight qtWeight(int cssWeight)
{
    // Qt 6 font weights use the same scale as CSS (400 Normal, 600 DemiBold, 700 Bold), so a cast
    // is the whole conversion.
    return static_cast<QFont::Weight>(cssWeight);
}

bool allHex(QStringView s)
{
    for (QChar c : s) {
        // Characters beyond ASCII are replaced by 'x', which is no hex digit, so isxdigit never
        // receives a value outside its domain. An empty view passes, so callers must check the
        // length themselves.
        if (!std::isxdigit(c.unicode() < 128 ? c.toLatin1() : 'x'))
            return false;
    }
    return true;
}

} // namespace

// styleSheet() builds its selectors with this function and setRole() writes the property with it,
// so a renamed role stays matched. Code that sets kRole by hand must use the same spelling.
QString KTheme::roleName(Type role)
{
    switch (role) {
    case Type::Display:
        return QStringLiteral("display");
    case Type::Headline:
        return QStringLiteral("headline");
    case Type::Title:
        return QStringLiteral("title");
    case Type::TitleSmall:
        return QStringLiteral("titleSmall");
    case Type::Body:
        return QStringLiteral("body");
    case Type::BodyStrong:
        return QStringLiteral("bodyStrong");
    case Type::Label:
        return QStringLiteral("label");
    case Type::Caption:
        return QStringLiteral("caption");
    case Type::NavLabel:
        return QStringLiteral("navLabel");
    case Type::Button:
        return QStringLiteral("button");
    }
    // Reached only by a value outside the enum. Leaving out a default case lets compilers warn
    // about a role added without a name.
    return QStringLiteral("body");
}

QFont KTheme::font(Type role)
{
    const TypeSpec s = spec(role);
    QFont f;
    f.setFamilies(families(state().lang));
    // Sized in pixels through px(), like the sheet's font sizes, so painted text matches styled
    // text: Body at factor 1.15 is 16.1, hence 16.
    f.setPixelSize(px(s.px));
    f.setWeight(qtWeight(s.weight));
    return f;
}

int KTheme::px(double logical)
{
    // Rounds to the nearest whole pixel: 13 at factor 1.15 is 14.95, hence 15. There is no lower
    // bound, so a small enough size gives 0, unlike the sizes in styleSheet().
    return int(std::lround(logical * state().factor));
}

double KTheme::factor()
{
    return state().factor;
}

QString KTheme::lang()
{
    return state().lang;
}

void KTheme::setRole(QWidget *widget, Type role)
{
    widget->setProperty("kRole", roleName(role));
    // Property selectors are evaluated when a widget is polished, so a role changed later would
    // not show without this second polish. Before the first apply() there is no sheet from here to
    // re-evaluate.
    if (state().applied) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
}

QString KTheme::kindName(ButtonKind kind)
{
    switch (kind) {
    case ButtonKind::Outlined:
        return QStringLiteral("outlined");
    case ButtonKind::Text:
        return QStringLiteral("text");
    case ButtonKind::Danger:
        return QStringLiteral("danger");
    }
    return QStringLiteral("outlined");
}

void KTheme::setKind(QWidget *button, ButtonKind kind)
{
    button->setProperty("kind", kindName(kind));
}

QStringList KTheme::fallbackFor(const QString &lang)
{
    // The code must be exactly "zh"; a longer tag such as "zh-TW" gets the Japanese list.
    return lang == QLatin1String("zh") ? chineseList() : japaneseList();
}

QStringList KTheme::families(const QString &lang)
{
    // Inter supplies the Latin glyphs; characters it lacks are taken from the families after it.
    return QStringList{QStringLiteral("Inter")} + fallbackFor(lang);
}

QPalette KTheme::palette()
{
    QPalette p;
    p.setColor(QPalette::Window, kPage);
    p.setColor(QPalette::WindowText, kText);
    p.setColor(QPalette::Base, kSurface);
    p.setColor(QPalette::AlternateBase, kPage);
    p.setColor(QPalette::Text, kText);
    p.setColor(QPalette::Button, kSurface);
    p.setColor(QPalette::ButtonText, kText);
    p.setColor(QPalette::BrightText, kOnPrimary);
    p.setColor(QPalette::Highlight, kPrimary);
    p.setColor(QPalette::HighlightedText, kOnPrimary);
    p.setColor(QPalette::Link, kPrimary);
    p.setColor(QPalette::LinkVisited, kPrimary);
    p.setColor(QPalette::PlaceholderText, kMuted);
    p.setColor(QPalette::ToolTipBase, kSnackBar);
    p.setColor(QPalette::ToolTipText, kOnPrimary);
    p.setColor(QPalette::Light, kSurface);
    p.setColor(QPalette::Midlight, kLine);
    p.setColor(QPalette::Mid, kLine);
    p.setColor(QPalette::Dark, kMuted);
    p.setColor(QPalette::Shadow, kText);
    // Must follow the calls above: setColor without a group sets all groups, and would overwrite
    // these disabled colours if it ran later.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, kMuted);
    return p;
}

// Later rules win over earlier ones of equal weight, so the order of the blocks below is part of
// the result. Moving a rule can change how a widget looks in its hover, pressed or checked state.
QString KTheme::styleSheet(double factor)
{
    // A positive size never rounds down to nothing: 1 at factor 0.4 still gives 1px, which keeps
    // hairlines visible. Zero stays 0px.
    const auto n = [factor](double logical) {
        return QString::number(std::max(logical > 0 ? 1L : 0L, std::lround(logical * factor))) +
               QStringLiteral("px");
    };
    QString css;
    css.reserve(6000);

    // Type roles.
    for (Type role : {Type::Display, Type::Headline, Type::Title, Type::TitleSmall, Type::Body,
                      Type::BodyStrong, Type::Label, Type::Caption, Type::NavLabel, Type::Button}) {
        const TypeSpec s = spec(role);
        // The first arg() fills %1 and %2 in one pass, and the second fills the remaining %3.
        // Title at factor 1.15 gives font-size 21px (18 × 1.15 = 20.7) and weight 600.
        css += QStringLiteral("*[kRole=\"%1\"] { font-size: %2; font-weight: %3; }\n")
                   .arg(roleName(role), n(s.px))
                   .arg(s.weight);
    }
    // Tone is a property apart from kRole, so one label can take its size from a role and its
    // colour from a tone.
    css += QStringLiteral("QLabel[kTone=\"muted\"] { color: %1; }\n").arg(hex(kMuted));
    css += QStringLiteral("QLabel[kTone=\"hint\"] { color: %1; }\n").arg(hex(kHint));
    css += QStringLiteral("QLabel[kTone=\"error\"] { color: %1; }\n").arg(hex(kError));

    // Application bar, cards, dividers.
    css += QStringLiteral("*[kRole=\"appBar\"] { background: %1; color: %2; min-height: %3; "
                          "max-height: %3; }\n")
               .arg(hex(kSurface), hex(kText), n(kAppBarHeight));
    css +=
        QStringLiteral("*[kRole=\"appBarTitle\"] { font-size: %1; font-weight: 600; color: %2; }\n")
            .arg(n(18), hex(kText));
    // The first child level below a scroll area is its viewport and the second the page widget,
    // which would otherwise paint its own ground.
    css += QStringLiteral("QScrollArea[kRole=\"pageScroll\"], "
                          "QScrollArea[kRole=\"pageScroll\"] > QWidget > QWidget "
                          "{ background: %1; }\n")
               .arg(hex(kPage));
    css += QStringLiteral("QFrame[kRole=\"card\"] { background: %1; border: %2 solid %3; "
                          "border-radius: %4; }\n")
               .arg(hex(kSurface), n(kLineWidth), hex(kLine), n(kRadiusCard));
    css += QStringLiteral("QFrame[kRole=\"divider\"] { background: %1; border: none; "
                          "min-height: %2; max-height: %2; }\n")
               .arg(hex(kLine), n(kLineWidth));

    // Filled, outlined and text buttons.
    css += QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                          "border-radius: %3; min-height: %4; padding: 0 %5; font-size: %6; "
                          "font-weight: 600; }\n")
               .arg(hex(kPrimary), hex(kOnPrimary), n(kRadiusControl), n(kButtonMinHeight),
                    n(kSpaceL), n(16));
    // Hover, pressed and disabled weigh the same, and a pressed button is usually hovered too, so
    // pressed has to come after hover to show.
    css += QStringLiteral("QPushButton:hover { background: %1; }\n").arg(hex(kPrimaryHover));
    css += QStringLiteral("QPushButton:pressed { background: %1; }\n").arg(hex(kPrimaryPressed));
    css += QStringLiteral("QPushButton:disabled { background: %1; color: %2; }\n")
               .arg(hex(kLine), hex(kMuted));
    // A kind selector weighs as much as QPushButton:hover and, coming later, overrides its
    // background. That is why the outlined and text kinds bring hover rules of their own.
    css += QStringLiteral("QPushButton[kind=\"outlined\"] { background: %1; color: %2; "
                          "border: %3 solid %4; }\n")
               .arg(hex(kSurface), hex(kPrimary), n(kLineWidth), hex(kLine));
    css += QStringLiteral("QPushButton[kind=\"outlined\"]:hover { background: %1; }\n")
               .arg(hex(kNavIndicator));
    css += QStringLiteral("QPushButton[kind=\"text\"] { background: transparent; color: %1; "
                          "min-height: 0; padding: %2 %3; }\n")
               .arg(hex(kPrimary), n(kSpaceXs), n(kSpaceS));
    css += QStringLiteral("QPushButton[kind=\"text\"]:hover { background: %1; }\n")
               .arg(hex(kNavIndicator));
    // A disabled text button reads as text, not as a link.
    css += QStringLiteral("QPushButton[kind=\"text\"]:disabled { background: transparent; "
                          "color: %1; }\n")
               .arg(hex(kMuted));
    // Replaces only the ground; text colour, radius, height and font still come from the plain
    // QPushButton rule.
    css += QStringLiteral("QPushButton[kind=\"danger\"] { background: %1; }\n").arg(hex(kError));

    // Input fields: filled white, outline of radius 11, focused primary 2 px.
    const QString inputs =
        QStringLiteral("QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, "
                       "QTimeEdit, QDateTimeEdit, QComboBox");
    // The line width is taken out of the padding, and the focus rule below does the same with its
    // thicker line. At factor 1.0 that is 1 + 13 and 2 + 12, both 14, so the text does not move
    // when the field gains focus.
    css += QStringLiteral("%1 { background: %2; color: %3; border: %4 solid %5; "
                          "border-radius: %6; padding: %7; selection-background-color: %8; }\n")
               .arg(inputs, hex(kSurface), hex(kText), n(kLineWidth), hex(kLine), n(kRadiusControl),
                    n(kInputPadding - kLineWidth), hex(kPrimary));
    // A state belongs to a single selector, so each class in the list needs its own :focus. Adding
    // it once at the end of the string would reach only QComboBox.
    QString focused;
    for (const QString &w : inputs.split(QStringLiteral(", ")))
        focused +=
            (focused.isEmpty() ? QString() : QStringLiteral(", ")) + w + QStringLiteral(":focus");
    css += QStringLiteral("%1 { border: %2 solid %3; padding: %4; }\n")
               .arg(focused, n(kFocusLineWidth), hex(kPrimary), n(kInputPadding - kFocusLineWidth));
    css += QStringLiteral("QComboBox::drop-down { border: none; width: %1; }\n").arg(n(28));

    // Chips, snack bars, tool tips.
    // Chips are push buttons too: their rules name every property the button rules set.
    css += QStringLiteral("*[kRole=\"chip\"] { background: %1; color: %2; border: %3 solid %4; "
                          "border-radius: %5; padding: %6 %7; min-height: 0; font-size: %8; "
                          "font-weight: 500; }\n")
               .arg(hex(kChip), hex(kText), n(kLineWidth), hex(kLine), n(16), n(kSpaceXs + 2),
                    n(kSpaceM), n(13));
    // QPushButton:hover, a type plus a state, outweighs the bare chip selector with its one
    // attribute. Without their own hover and pressed rules, chips would take the primary button's
    // colours there.
    css += QStringLiteral("*[kRole=\"chip\"]:hover { background: %1; }\n").arg(hex(kLine));
    css +=
        QStringLiteral("*[kRole=\"chip\"]:pressed { background: %1; }\n").arg(hex(kNavIndicator));
    // Weighs the same as the chip's hover and pressed rules and comes after them, so a checked
    // chip keeps its colours under the pointer.
    css += QStringLiteral("*[kRole=\"chip\"]:checked { background: %1; color: %2; "
                          "border-color: %3; }\n")
               .arg(hex(kNavIndicator), hex(kPrimary), hex(kPrimary));
    css += QStringLiteral("*[kRole=\"snackBar\"] { background: %1; color: %2; "
                          "border-radius: %3; padding: %4 %5; }\n")
               .arg(hex(kSnackBar), hex(kOnPrimary), n(kRadiusControl), n(kSpaceM), n(kSpaceL));
    css += QStringLiteral("QToolTip { background: %1; color: %2; border: none; padding: %3; }\n")
               .arg(hex(kSnackBar), hex(kOnPrimary), n(kSpaceXs + 2));

    // Scroll bars: thin and quiet.
    css += QStringLiteral("QScrollBar:vertical { background: transparent; width: %1; "
                          "margin: 0; }\n"
                          "QScrollBar:horizontal { background: transparent; height: %1; "
                          "margin: 0; }\n"
                          "QScrollBar::handle { background: %2; border-radius: %3; "
                          "min-height: %4; min-width: %4; }\n"
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n")
               .arg(n(10), rgba(QColor(0x6C, 0x75, 0x7D, 0x80)), n(5), n(32));
    return css;
}

void KTheme::apply(const QString &lang, double factor)
{
    State &s = state();
    // The fuzzy comparison absorbs rounding noise in the factor, so a product that differs only in
    // its last digits does not restyle the application.
    if (s.applied && s.lang == lang && qFuzzyCompare(s.factor, factor))
        return;
    // Stored before anything is built, because font() below reads the language and factor from the
    // state.
    s.lang = lang;
    s.factor = factor;
    // Null when there is no application or it has no widgets. The state is still updated and the
    // signal still sent, so px() and font() follow in that case too.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (app) {
        // Installed only by the first apply(), which must therefore run after the QApplication
        // exists. QApplication takes ownership of the style.
        if (!s.applied)
            QApplication::setStyle(new KFusionStyle);
        QApplication::setPalette(palette());
        QApplication::setFont(font(Type::Body));
        // The sheet depends on the factor alone: a new language keeps it, and setting it again
        // would parse it again and polish every widget anew.
        const QString sheet = styleSheet(factor);
        if (!s.applied || app->styleSheet() != sheet)
            app->setStyleSheet(sheet);
    }
    // Set before the signal, so a slot that calls setRole() gets its widget polished, and one that
    // calls apply() with the same values returns at once.
    s.applied = true;
    Q_EMIT notifier()->changed();
}

// Tries the hex notation first, then the rgb call. Hex must be the whole trimmed text, while the
// call may stand anywhere inside it.
QColor KTheme::fromCss(QStringView text, const QColor &fallback)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return fallback;
    if (t.startsWith(QLatin1Char('#'))) {
        const QStringView digits = t.mid(1);
        if (!allHex(digits))
            return fallback;
        if (digits.size() == 6)
            return QColor(digits.mid(0, 2).toInt(nullptr, 16), digits.mid(2, 2).toInt(nullptr, 16),
                          digits.mid(4, 2).toInt(nullptr, 16));
        if (digits.size() == 3) {
            // Doubling a hex digit equals multiplying by 17: "a" is 10 and becomes 170, which is
            // 0xAA. "#0a3" therefore reads as 0, 170, 51.
            const auto twice = [](QChar c) { return QString(c).toInt(nullptr, 16) * 17; };
            return QColor(twice(digits[0]), twice(digits[1]), twice(digits[2]));
        }
        // Any other digit count ends here, including the four and eight digit forms that carry
        // alpha.
        return fallback;
    }
    // Compiled once and kept. The match is case-sensitive and takes the first call in the text;
    // the group holds everything up to the closing bracket.
    static const QRegularExpression call(QStringLiteral("rgba?\\(([^)]*)\\)"));
    const auto match = call.match(t);
    if (!match.hasMatch())
        return fallback;
    const QList<QStringView> parts = match.capturedView(1).split(QLatin1Char(','));
    if (parts.size() < 3)
        return fallback;
    int channel[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // Whole numbers only: a percentage or a decimal fraction fails to parse and gives the
        // fallback.
        const qlonglong v = parts[i].trimmed().toLongLong(&ok);
        if (!ok)
            return fallback;
        // Keeps the low eight bits instead of clamping, so 255 stays 255 while 300 becomes 44.
        channel[i] = int(v & 0xFF);
    }
    double alpha = 1.0;
    // Alpha is read by position, so rgb() with a fourth part uses it too. Values are clamped to
    // 0..1, and one that cannot be read, such as "50%", counts as opaque and does not reject the
    // colour.
    if (parts.size() >= 4) {
        bool ok = false;
        const double a = parts[3].trimmed().toDouble(&ok);
        alpha = ok && std::isfinite(a) ? std::clamp(a, 0.0, 1.0) : 1.0;
    }
    QColor c(channel[0], channel[1], channel[2]);
    c.setAlphaF(float(alpha));
    return c;
}

KThemeNotifier *KTheme::notifier()
{
    // Created on first use and never deleted, so widgets destroyed late during shutdown can still
    // disconnect from it.
    static KThemeNotifier *instance = new KThemeNotifier;
    return instance;
}
