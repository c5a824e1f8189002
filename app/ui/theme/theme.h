#pragma once

#include "ui/theme/roles.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QStringView>

class QWidget;
class KThemeNotifier;

/// The program's one light look: colour, spacing, radius, type-role, breakpoint and duration
/// tokens, and the application style built from them (Fusion, a generated style sheet, a
/// palette and the application font, all at the current text-scale factor).
///
/// How widgets use it:
/// - Colours, spacings, radii, breakpoints, durations: the constants below, never literals.
/// - Text of plain widgets: `KTheme::setRole(label, KTheme::Type::Title)`. The role is a
///   style-sheet property, so the text follows every later change of the text scale.
/// - Painted delegates: `KTheme::font(role)` and `KTheme::px(n)` at paint time (both read the
///   current factor).
/// - Widgets that must follow a scale change themselves connect to `KTheme::notifier()`.
///
/// UI thread only. `apply` is called by the composition root at start-up and by `KTextScale`
/// whenever the language or the scale changes.
class KTheme final {
public:
    KTheme() = delete;

    // Colours of the light theme, on the roles and tones of roles.h.
    static constexpr QColor kPrimary = KTone::kBrand; ///< primary, accent, seed
    static constexpr QColor kPrimaryHover = KTone::kBrandHover;
    static constexpr QColor kPrimaryPressed = KTone::kBrandPressed;
    static constexpr QColor kOnPrimary = KRole::kOnAccent; ///< text and icons on primary
    static constexpr QColor kText = KTone::kCharcoal;      ///< text on surface
    static constexpr QColor kPage = KRole::kPage;          ///< page background
    static constexpr QColor kSurface = KRole::kSurface;    ///< cards, bars, inputs
    static constexpr QColor kLine = KRole::kDivider;       ///< lines, borders, dividers
    static constexpr QColor kMuted = KTone::kSteelGrey;    ///< muted text, unselected nav
    static constexpr QColor kError = KRole::kDangerStrong;
    static constexpr QColor kNavIndicator = KTone::kBrandTint;
    static constexpr QColor kChip = KRole::kPage;             ///< chip background
    static constexpr QColor kSnackBar = KTone::kCharcoal;     ///< snack bar background
    static constexpr QColor kSnackPositive = KRole::kSuccess; ///< bright green snack bars
    static constexpr QColor kSnackInfo = KTone::kCyan700;     ///< teal snack bars
    static constexpr QColor kHint = KRole::kTextMuted;        ///< hints under controls
    static constexpr QColor kIconMuted = KRole::kTextFaint;   ///< placeholder and fallback icons
    static constexpr QColor kSuccess = KRole::kSuccessStrong; ///< success snack bars and tones
    static constexpr QColor kWarning = KRole::kWarningStrong;
    static constexpr QColor kSuccessSurface = KRole::kSuccessSoft; ///< pale green: a ready state
    static constexpr QColor kSuccessLine = KTone::kGreen300;       ///< border of pale green
    static constexpr QColor kSuccessFlash = KTone::kGreen200;      ///< light green: just happened
    static constexpr QColor kNeutralSurface =
        KRole::kSurfaceMuted;                                    ///< light grey: idle, info boxes
    static constexpr QColor kNeutralLine = KRole::kBorderStrong; ///< border of light grey
    static constexpr QColor kSlate = KRole::kTextSecondary;      ///< text on light grey
    static constexpr QColor kNotice = KTone::kSlate800;          ///< dark slate: short notices
    static constexpr QColor kScrim{0x00, 0x00, 0x00, 0x66};      ///< behind in-window overlays
    static constexpr QColor kShade = KTone::kBlack;              ///< scrims of a chosen opacity
    static constexpr QColor kSheetHandle = KRole::kBorderStrong; ///< the grab handle of sheets
    // Colours of the page kit.
    static constexpr QColor kInk = KRole::kText;                  ///< dark chips, figures
    static constexpr QColor kUnchosen = KRole::kTextSecondary;    ///< unchosen tabs and segments
    static constexpr QColor kCardBorder = KRole::kBorder;         ///< card borders, list dividers
    static constexpr QColor kNeutralFill = KRole::kSurfaceMuted;  ///< neutral chip and count fills
    static constexpr QColor kPanelHeader = KRole::kSurfaceSubtle; ///< panel headers
    static constexpr QColor kOutline = KTone::kOutline;           ///< outlined borders, chevrons
    static constexpr QColor kNavy = KTone::kNavy;                 ///< dark buttons, panel icons
    static constexpr QColor kNavyText = KTone::kNavyText;         ///< outlined button text
    static constexpr QColor kChosen = KTone::kChosen;             ///< chosen tab or segment
    static constexpr QColor kChosenFill = KTone::kChosenFill;     ///< chosen fills, outline pills
    static constexpr QColor kEyebrow = KRole::kWarning;           ///< page head eyebrow
    static constexpr QColor kCaution = KRole::kWarningBright;     ///< forbidden lock
    static constexpr QColor kRequired = KRole::kDanger;           ///< required-field star
    static constexpr QColor kSuccessFill = KTone::kFloorGreen;    ///< success buttons

    // Spacings (logical pixels).
    static constexpr int kSpaceXs = 4;
    static constexpr int kSpaceS = 8;
    static constexpr int kSpaceM = 12;
    static constexpr int kSpaceL = 16;
    static constexpr int kSpaceXl = 24;
    static constexpr int kSpaceXxl = 32;

    // Radii.
    static constexpr int kRadiusSmall = 8;
    static constexpr int kRadiusControl = 11; ///< buttons, inputs, snack bars
    static constexpr int kRadiusCard = 13;
    static constexpr int kRadiusPill = 999; ///< fully rounded (chips)

    // Fixed metrics.
    static constexpr int kAppBarHeight = 60;
    static constexpr int kNavBarHeight = 68;
    static constexpr int kButtonMinHeight = 48;
    static constexpr int kInputPadding = 14;
    static constexpr int kLineWidth = 1;
    static constexpr int kFocusLineWidth = 2;

    // Breakpoints: widths (logical pixels) from which a layout counts as that wide.
    static constexpr int kBreakpointMedium = 600;
    static constexpr int kBreakpointSide = 720; ///< side panels instead of bottom sheets
    static constexpr int kBreakpointWide = 900;
    static constexpr int kBreakpointExtraWide = 1100;

    // Durations (milliseconds, before `KMotion::ms`).
    static constexpr int kDurationFast = 150;
    static constexpr int kDurationMedium = 200; ///< also pages and overlays leaving
    static constexpr int kDurationEnter = 240;  ///< pages and overlays coming in
    static constexpr int kDurationSlow = 300;
    static constexpr int kDurationEmphasis = 450;

    /// Type roles. Sizes are logical pixels at text scale 1.0.
    enum class Type {
        Display,    ///< 28, bold
        Headline,   ///< 22, bold
        Title,      ///< 18, semibold (application bar titles, page titles)
        TitleSmall, ///< 16, semibold (panel and section titles)
        Body,       ///< 14, regular (the application font)
        BodyStrong, ///< 14, semibold
        Label,      ///< 13, medium
        Caption,    ///< 12, regular
        NavLabel,   ///< 12, semibold
        Button,     ///< 16, semibold
    };
    struct TypeSpec {
        int px;
        int weight; ///< CSS weight (400 regular … 800 extra bold)
    };
    [[nodiscard]] static constexpr TypeSpec spec(Type role)
    {
        switch (role) {
        case Type::Display:
            return {28, 700};
        case Type::Headline:
            return {22, 700};
        case Type::Title:
            return {18, 600};
        case Type::TitleSmall:
            return {16, 600};
        case Type::Body:
            return {14, 400};
        case Type::BodyStrong:
            return {14, 600};
        case Type::Label:
            return {13, 500};
        case Type::Caption:
            return {12, 400};
        case Type::NavLabel:
            return {12, 600};
        case Type::Button:
            return {16, 600};
        }
        return {14, 400};
    }
    /// The role's name as used by the style sheet's `kRole` property ("title", "body" …).
    [[nodiscard]] static QString roleName(Type role);

    /// The font of a role at the current factor, with the current family list.
    [[nodiscard]] static QFont font(Type role);
    /// A logical pixel size at the current text-scale factor, rounded.
    [[nodiscard]] static int px(double logical);
    /// The current text-scale factor (1.0 until `apply` says otherwise).
    [[nodiscard]] static double factor();
    /// The language whose font fallback list is in use.
    [[nodiscard]] static QString lang();

    /// Gives a widget a type role through the style sheet (property `kRole`).
    static void setRole(QWidget *widget, Type role);

    /// The push buttons the style sheet draws apart from the filled primary one (property
    /// `kind`; a button without a kind is the primary button).
    enum class ButtonKind {
        Outlined, ///< "outlined": the surface with a line, primary text
        Text,     ///< "text": no ground, primary text
        Danger,   ///< "danger": filled red, for an action that destroys or cannot be undone
    };
    /// The kind's name as the style sheet's `kind` property reads it ("outlined" …).
    [[nodiscard]] static QString kindName(ButtonKind kind);
    /// Gives a push button a kind through the style sheet (property `kind`). Set it before the
    /// button is first shown; the sheet reads it when the button is polished.
    static void setKind(QWidget *button, ButtonKind kind);

    /// Font families after "Inter" for a language code: the Chinese list for "zh", the
    /// Japanese list for every other language.
    [[nodiscard]] static QStringList fallbackFor(const QString &lang);
    /// "Inter" followed by `fallbackFor(lang)`.
    [[nodiscard]] static QStringList families(const QString &lang);

    /// The palette of the light theme.
    [[nodiscard]] static QPalette palette();
    /// The application style sheet with every pixel size multiplied by `factor`.
    [[nodiscard]] static QString styleSheet(double factor);

    /// Applies the look to the running application: Fusion (once), palette, application font
    /// (Body at `factor`, families for `lang`) and the style sheet. Re-applying with the same
    /// language and factor does nothing. Emits `notifier()->changed()` after a change.
    static void apply(const QString &lang, double factor);

    /// Reads a colour in the CSS notation that servers send: "#RGB", "#RRGGBB", and "rgb(…)"
    /// or "rgba(…)" anywhere in the text. Returns `fallback` (may be an invalid colour, meaning
    /// none) for anything else.
    [[nodiscard]] static QColor fromCss(QStringView text, const QColor &fallback = QColor());

    /// Emits `changed()` after `apply` changed the language or factor. Process-wide.
    [[nodiscard]] static KThemeNotifier *notifier();
};

/// Signals changes of the applied look. One process-wide instance (`KTheme::notifier()`).
class KThemeNotifier final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void changed();
};
