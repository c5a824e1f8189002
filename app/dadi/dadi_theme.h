#pragma once

#include "dadi/dadi_palette.h"
#include "dadi/dadi_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

/// The floor module's colours on the theme roles, in the manner of `KTheme`: a light scheme seeded
/// from the floor blue, the floor page and bar colours, and the panel card's. Pure constants.
struct DadiTokens {
    DadiTokens() = delete;

    // The light scheme derived from the floor blue, its primary (fixed table).
    static constexpr QColor kPrimary = KRole::kAccent;
    static constexpr QColor kPrimaryHover = KRole::kAccentStrong;
    static constexpr QColor kPrimaryPressed = KTone::kBlue800;
    static constexpr QColor kOnPrimary = KRole::kOnAccent;
    /// Text on the primary's container.
    static constexpr KToneColors kPrimaryContainer =
        kToneOn({0x00, 0x17, 0x4B}, {0xDB, 0xE1, 0xFF});
    static constexpr QColor kSecondary = dadi_palette::kSecondary;
    static constexpr QColor kSecondaryContainer = dadi_palette::kSecondaryContainer;
    static constexpr QColor kSurface = KRole::kSurface;
    static constexpr QColor kOnSurface = dadi_palette::kOnSurface;
    static constexpr QColor kOnSurfaceVariant = dadi_palette::kOnSurfaceVariant;
    static constexpr QColor kOutline = dadi_palette::kOutline;
    static constexpr QColor kOutlineVariant = dadi_palette::kOutlineVariant;
    static constexpr QColor kError = dadi_palette::kError;
    static constexpr QColor kTint = KRole::kAccentSoft; ///< hover and chosen fills

    // The floor page.
    static constexpr QColor kPage = KRole::kFloorPage;
    static constexpr QColor kBar = KRole::kSurface;
    static constexpr QColor kBarText = KRole::kFloorBarText;
    static constexpr QColor kPanelBorder = KRole::kFloorBorder;
    static constexpr int kPanelRadius = 16;
    static constexpr int kPanelGap = 10; ///< space below a panel card

    // The floor screens' meanings on the tones, one name per meaning.
    /// The hub's section tones (2 teal, 3 orange, 4 violet): the section's colour, its fill and
    /// its line (the violet has no line of its own). The teal is also the operators' and the
    /// in-progress figures' colour, the orange the kickers' and the hot tiles', the violet the
    /// closing step's border.
    static constexpr KToneColors kRoutine{KTone::kTeal700, KTone::kTeal50, KTone::kTeal300};
    static constexpr KToneColors kReport{KTone::kOrange700, KTone::kPeachWhite, KTone::kOrange200};
    static constexpr KToneColors kRegister = kToneOn(KTone::kViolet600, KTone::kLilacWhite);
    static constexpr QColor kTileLine = KTone::kSteelPale;
    /// Business cases: their marks, ink, notes and the fills of their boxes.
    static constexpr QColor kCase = KTone::kViolet700;
    static constexpr QColor kCaseInk = KTone::kViolet900;
    static constexpr QColor kCaseNote = KTone::kViolet800;
    static constexpr QColor kCaseFill = KTone::kViolet50;
    static constexpr QColor kCaseTint = KTone::kViolet100;
    static constexpr QColor kCaseStrip = KTone::kPurple50;
    /// The files' and materials' marks of the order tabs.
    static constexpr QColor kFileMark = KTone::kFloorPurple;
    static constexpr QColor kStrongText = KTone::kSlate800;
    /// The hub's dock: the apps button (also the blocks' navy heads), report and help.
    static constexpr QColor kDockNavy = KTone::kBlue950;
    static constexpr QColor kDockReport = KTone::kOrange400;
    static constexpr QColor kDockHelp = KTone::kRed500;
    static constexpr QColor kBlockHead = KTone::kHazeBlue;
    /// Cut labels' ink; a printer that is busy.
    static constexpr QColor kLabelInk = KTone::kAmber900;
    static constexpr QColor kPrinterBusy = KTone::kOrange900;
    /// Faces without a photo and row handles; the station cards' edge.
    static constexpr QColor kFaceGround = KTone::kSteelLine;
    static constexpr QColor kCardEdge = KTone::kSteelEdge;
    /// Hints and the information tone of pills; pause buttons' ink; a size that fits.
    static constexpr QColor kHint = KTone::kCyan800;
    static constexpr QColor kInfoTone = KTone::kFloorCyan;
    static constexpr QColor kPauseInk = KTone::kYellow700;
    static constexpr QColor kFitLine = KTone::kGreen300;
    /// Turning a plan on and off; the lookup head's first colour.
    static constexpr QColor kActivate = KTone::kAzure;
    static constexpr QColor kDeactivate = KTone::kGold;
    static constexpr QColor kLookupFrom = KTone::kBlue500;
    /// The floor's soft status boxes: deep text on a fill (warning, success, error, idle); the
    /// warning's lighter text (a paused step's badge); the fill of information.
    static constexpr KToneColors kWarnSoft =
        kToneOn(KTone::kFloorYellowDeep, KTone::kFloorYellowSoft);
    static constexpr QColor kWarnText = KTone::kFloorYellowText;
    static constexpr KToneColors kOkSoft = kToneOn(KTone::kFloorGreenDeep, KTone::kFloorGreenSoft);
    static constexpr KToneColors kErrorSoft = kToneOn(KTone::kFloorRedDeep, KTone::kFloorRedSoft);
    static constexpr KToneColors kIdleSoft = kToneOn(KTone::kFloorGreyDeep, KTone::kFloorGreySoft);
    static constexpr QColor kInfoFill = KTone::kFloorBlueSoft;

    /// The palette of the floor's subtrees.
    [[nodiscard]] static QPalette palette();
    /// The style-sheet fragment of the floor's subtrees: colours only, so the application's
    /// fonts and text scale stay.
    [[nodiscard]] static QString styleSheet();
};

/// A floor screen in the floor look: its subtree gets the floor palette and style-sheet
/// fragment (page #F6F8FC, white bars with #172444 text, the floor blue), keeping the
/// application's fonts and text scale. Named as the screen it holds; `KScreen::within` finds
/// the screen. Owned by its parent (a navigator page); UI thread.
class DadiThemed final : public QWidget {
    Q_OBJECT
public:
    explicit DadiThemed(QWidget *content, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *content() const { return m_content; }

private:
    QPointer<QWidget> m_content;
};

/// `content` wrapped in the floor look; every floor screen, and every screen a floor screen
/// pushes itself, is shown so.
[[nodiscard]] DadiThemed *dadiThemed(QWidget *content);

/// The floor's status pills: strong text on a tint of its tone; "info" looks as "secondary",
/// and so does any other word (or none).
inline constexpr KToneMap kDadiPillTones{
    kToneOn(KRole::kTextSecondary, KRole::kSurfaceMuted),
    kToneOn(KRole::kAccentStrong, KRole::kAccentTint),
    kToneOn(KRole::kTextSecondary, KRole::kSurfaceMuted),
    kToneOn(KRole::kSuccessStrong, KRole::kSuccessTint),
    kToneOn(KRole::kWarningStrong, KRole::kWarningTint),
    kToneOn(KRole::kDangerStrong, KRole::kDangerTint),
};
/// The floor's solid badges (steps, statuses, materials; the server's Bootstrap words): white
/// or ink on the tone's colour, grey #6C757D with white for any other word. "dark" is read
/// before the map (`dadiBsTone`).
inline constexpr KToneMap kDadiBadgeTones{
    kToneOn(KRole::kSurface, KRole::kFloorMuted), kToneOn(KRole::kSurface, KRole::kFloorAccent),
    kToneOn(KRole::kText, DadiTokens::kInfoTone), kToneOn(KRole::kSurface, KRole::kFloorSuccess),
    kToneOn(KRole::kText, KRole::kFloorWarning),  kToneOn(KRole::kSurface, KRole::kFloorDanger),
};

/// A station step's status badge: the solid badges, but "info" as any other word and
/// "warning" with the floor's ink.
inline constexpr KToneMap kDadiStationTones =
    kDadiBadgeTones.with(KToneKind::Info, kDadiBadgeTones.neutral)
        .with(KToneKind::Warning, kToneOn(KRole::kFloorInk, KRole::kFloorWarning));
/// The planned demands' badges: the solid badges with black on the light ones ("info",
/// "warning"); "dark" and "light" are read before the map.
inline constexpr KToneMap kDadiPlannedTones =
    kDadiBadgeTones.with(KToneKind::Info, kToneOn(KTone::kBlack, DadiTokens::kInfoTone))
        .with(KToneKind::Warning, kToneOn(KTone::kBlack, KRole::kFloorWarning));
/// A work order's health panel: deep text on a pale ground with a bar in the tone's colour;
/// only "success", "warning" and "danger" have colours, any other word is slate.
inline constexpr KToneMap kDadiHealthTones{
    {KRole::kTextBody, KRole::kSurfaceSubtle, KRole::kTextMuted},
    {KRole::kTextBody, KRole::kSurfaceSubtle, KRole::kTextMuted},
    {KRole::kTextBody, KRole::kSurfaceSubtle, KRole::kTextMuted},
    {KRole::kSuccessDeep, KRole::kSuccessSoft, KRole::kSuccess},
    {KRole::kWarningDeep, KRole::kWarningSoft, KRole::kWarning},
    {KRole::kDangerDeep, KRole::kDangerSoft, KRole::kDanger},
};

/// The colours of a status pill's tone word (`kDadiPillTones`).
[[nodiscard]] KToneColors toneOf(QStringView tone);

/// The floor's status pill: a status text in 12-pixel extra bold, 10 by 4 of padding, on a
/// pill whose ground sits half a pixel inside, measured to the text's advance.
inline constexpr KChipStyle kDadiStatusPill =
    kChip.withFont(dadi_type::kStatusPillPx, QFont::ExtraBold)
        .withPadding(QMargins(10, 4, 10, 4))
        .withSlack(0)
        .withInset();
/// The floor's round pill (a count, a schedule, a case's state) in a colour of its screen's:
/// 11-pixel extra bold (screens pass their own size with `withFont`), 9 by 3 of padding.
inline constexpr KChipStyle kDadiRoundPill =
    kChip.withFont(dadi_type::kRoundPillPx, QFont::ExtraBold)
        .withPadding(QMargins(9, 3, 9, 3))
        .withSlack(0)
        .withInset();

/// The floor's small badge (a step's status, a source, a case's value): 12-pixel bold, 8 by 3
/// of padding, corners of 6 on a ground half a pixel inside (a bordered one's border drawn
/// with it), measured to the text's advance, the text at the start; an icon is 12 pixels, 4
/// before the text.
inline constexpr KChipStyle kDadiBsBadge = kChip.withFont(dadi_type::kBsBadgePx, QFont::Bold)
                                               .withPadding(QMargins(8, 3, 8, 3))
                                               .withSlack(0)
                                               .withRadius(6)
                                               .withTextAtStart()
                                               .withInset();

/// A status pill (`kDadiStatusPill`) of `text` in its tone's colours (`kDadiPillTones`),
/// always at its text's size. Callers pass "secondary" when their data has no tone. Owned by
/// `parent`; UI thread.
[[nodiscard]] KChipLabel *dadiStatusPill(QString text, KToneKind tone, QWidget *parent = nullptr);
/// `tone`: the server's tone word.
[[nodiscard]] KChipLabel *dadiStatusPill(QString text, QStringView tone, QWidget *parent = nullptr);
/// A round pill (`kDadiRoundPill` at `pixelSize`) of `text` in `textColor` on `background`,
/// always at its text's size. Owned by `parent`; UI thread.
[[nodiscard]] KChipLabel *dadiRoundPill(QString text, QColor textColor, QColor background,
                                        qreal pixelSize = 11, QWidget *parent = nullptr);

/// The floor's panel card: white, radius 16, a one-pixel #D6E1EE border and 10 pixels of
/// space below, the child inside `padding`. With a tap action the whole card is one button
/// (pressed shade in its rounded shape, Enter and Space when focused). With an accent colour
/// the bottom padding grows by 3 and the accent covers the bottom 1.5 % of the card, drawn
/// over the content. Owned by its parent; UI thread.
class DadiPanel final : public QWidget {
    Q_OBJECT
public:
    DadiPanel(QWidget *child, QMargins padding, std::function<void()> onTap = {},
              std::optional<QColor> accent = std::nullopt, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *child() const { return m_child; }
    [[nodiscard]] std::optional<QColor> accent() const { return m_accent; }
    /// The card's rectangle (the widget without the space below it).
    [[nodiscard]] QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Stripe;

    QWidget *m_child;
    std::function<void()> m_onTap;
    std::optional<QColor> m_accent;
    Stripe *m_stripe = nullptr;
    bool m_pressed = false;
};
