#pragma once

#include "ui/theme/tone_map.h"

#include <QColor>
#include <QString>

#include <algorithm>
#include <array>

/// The live map's frame metrics: every size a share of the frame width `w` or height `h`
/// (logical pixels of the kit's frame, at least 1280 wide) held between two bounds. A frame is
/// wide above 1400 and tall above 800. Value type; computed on each read.
struct LmMetrics {
    double w = 1280;
    double h = 720;

    [[nodiscard]] static constexpr double clamp(double v, double lo, double hi)
    {
        return std::min(std::max(v, lo), hi);
    }
    [[nodiscard]] constexpr double vw(double p) const { return w * p / 100; }
    [[nodiscard]] constexpr double vh(double p) const { return h * p / 100; }
    [[nodiscard]] constexpr bool wide() const { return w > 1400; }
    [[nodiscard]] constexpr bool tall() const { return h > 800; }

    [[nodiscard]] constexpr double fs() const { return clamp(vw(0.8), 12, 16); }
    [[nodiscard]] constexpr double fsS() const { return clamp(vw(0.6), 10, 12.5); }
    [[nodiscard]] constexpr double fsXs() const { return clamp(vw(0.55), 9.5, 11.5); }
    [[nodiscard]] constexpr double h3() const { return clamp(vw(0.86), 12.8, 16.8); }
    [[nodiscard]] constexpr double count() const { return clamp(vw(0.78), 11.5, 15.2); }
    [[nodiscard]] constexpr double title() const { return clamp(vw(1.45), 16.8, 26.4); }
    [[nodiscard]] constexpr double kicker() const { return clamp(vw(0.62), 9.9, 12.8); }
    [[nodiscard]] constexpr double clock() const { return clamp(vw(1.55), 17.6, 28); }
    [[nodiscard]] constexpr double barH() const { return clamp(vh(5.4), 46, 60); }
    [[nodiscard]] constexpr double barBtn() const { return clamp(vw(2.2), 32, 40); }
    [[nodiscard]] constexpr double footH() const { return clamp(vh(2.6), 22, 28); }
    [[nodiscard]] constexpr double gap() const { return clamp(vw(0.5), 6, 10); }
    [[nodiscard]] constexpr double dockW() const
    {
        return wide() ? clamp(vw(23), 280, 450) : clamp(vw(22), 250, 320);
    }
    [[nodiscard]] constexpr double railW() const
    {
        return wide() ? clamp(vw(21.5), 290, 430) : clamp(vw(23), 270, 330);
    }
    [[nodiscard]] constexpr double tabFs() const
    {
        return wide() ? clamp(vw(0.82), 12.2, 16) : 11.8;
    }
    [[nodiscard]] constexpr double tabH() const { return tabFs() * 1.5 + 15; }
    [[nodiscard]] constexpr double kpiNum() const { return clamp(vw(1.3), 16.8, 25.6); }
    [[nodiscard]] constexpr double kpH() const { return fsXs() * 1.3 + kpiNum() * 1.12 + 12; }
    [[nodiscard]] constexpr double colBtn() const { return clamp(vw(1.45), 22, 28); }
    [[nodiscard]] constexpr double headH() const { return colBtn() + 7; }
    [[nodiscard]] constexpr double row() const { return clamp(vh(3.6), 30, 42); }
    [[nodiscard]] constexpr double gh() const { return clamp(vh(2.95), 25, 34); }
    [[nodiscard]] constexpr double av() const { return clamp(vh(2.6), 21, 29); }
    [[nodiscard]] constexpr double searchH() const { return fsS() * 1.25 + 16; }
    [[nodiscard]] constexpr double toolBtn() const { return clamp(vw(2.4), 36, 46); }
    [[nodiscard]] constexpr double lgH() const { return std::max(fsXs() * 1.35, 17.0) + 8; }
    /// The marker avatar's diameter on the map; `low` in the low zoom band.
    [[nodiscard]] constexpr double mapAv(bool low) const
    {
        if (tall())
            return low ? 36 : 46;
        return low ? 30 : 36;
    }
    /// What the dock's lists leave free under the zone's gap.
    static constexpr double kListSlack = 22;
    /// The bar's spacing.
    [[nodiscard]] constexpr double barGap() const { return clamp(vw(0.7), 8, 14); }
};

/// A stop's status as a tone: in progress the accent, delivered success, late warning, failed
/// danger, skipped info; pending and any other word neutral.
[[nodiscard]] inline KToneKind lmStopKind(QStringView status)
{
    return status == u"in_progress" ? KToneKind::Accent
           : status == u"delivered" ? KToneKind::Success
           : status == u"late"      ? KToneKind::Warning
           : status == u"failed"    ? KToneKind::Danger
           : status == u"skipped"   ? KToneKind::Info
                                    : KToneKind::Neutral;
}
/// A driver's or a person's status as a tone: moving success, stopped warning, online the
/// accent, any other word neutral.
[[nodiscard]] inline KToneKind lmPresenceKind(QStringView status)
{
    return status == u"moving"    ? KToneKind::Success
           : status == u"stopped" ? KToneKind::Warning
           : status == u"online"  ? KToneKind::Accent
                                  : KToneKind::Neutral;
}
/// A driver's duty as a tone (on duty success, preparing warning, finished info, not started
/// or cancelled neutral); none for another word, where the status decides.
[[nodiscard]] inline std::optional<KToneKind> lmDutyKind(QStringView duty)
{
    if (duty == u"not_started" || duty == u"cancelled")
        return KToneKind::Neutral;
    return duty == u"on_duty"     ? std::optional(KToneKind::Success)
           : duty == u"preparing" ? std::optional(KToneKind::Warning)
           : duty == u"finished"  ? std::optional(KToneKind::Info)
                                  : std::nullopt;
}

/// The live map's colours: a dark and a light set of roles, with the status inks. The two sets
/// are constants (`dark()`, `light()`); `of(dark)` picks one. Value type.
struct LmPalette {
    bool dark = false;
    /// A pending stop's dot: its order number, fill and ring.
    KToneColors stopPending;
    QColor blue, stopDone, red, orange, green, amber, slate, violet;
    QColor toneGreen, toneAmber, toneSlate, toneOrange, toneRed, toneBlue, toneViolet, toneTeal;
    QColor frameFill, ink, inkSoft, inkMuted, panel, panelHead, line, rowLine, hover;
    /// The bar's gradient: colours at stops 0, 0.6 and 1 in turn (all white in the light set).
    std::array<QColor, 3> bar;
    QColor barLine, barInk, kicker, btnLine, btnBg, accent, halo, roleBg, mapBg;

    [[nodiscard]] static const LmPalette &darkSet();
    [[nodiscard]] static const LmPalette &lightSet();
    [[nodiscard]] static const LmPalette &of(bool dark) { return dark ? darkSet() : lightSet(); }

    /// The ink of a status; the duty state decides first.
    [[nodiscard]] QColor st(const QString &status, const QString &duty = {}) const;
    /// The fill of a stop dot.
    [[nodiscard]] QColor stop(const QString &status) const;
    /// The ink of a stop dot's order number.
    [[nodiscard]] QColor stopInk(const QString &status) const;
};

/// The fixed inks of the live map's detail panels, drawn on the modal's light surface whatever
/// the palette.
namespace lm_ink {
inline const QColor kText(0xFF14213A);
inline const QColor kGrey(0xFF64748B);
inline const QColor kHeading(0xFF0E7490);
inline const QColor kLate(0xFFC2410C);
inline const QColor kFailed(0xFFB91C1C);
inline const QColor kGood(0xFF15803D);
inline const QColor kWorking(0xFF1D4ED8);
inline const QColor kStopped(0xFFB45309);
inline const QColor kOnline(0xFF6D28D9);
inline const QColor kDark(0xFF0F172A);
inline const QColor kOnDuty(0xFF0F766E);
inline const QColor kNoCompany(0xFF94A3B8);
inline const QColor kPendingAccent(0xFF475569);
inline const QColor kHighlight(0xFFDBEAFE);
inline const QColor kHairline(0xFFE2E8F0);
inline const QColor kChip(0xFFE2E8F0);
/// A grey note box: its text and icon on its ground.
inline const KToneColors kNote = kToneOn(QColor(0xFF475569), QColor(0xFFF1F5F9));
inline const QColor kCellFill(0xFFF8FAFC);
inline const QColor kLetter(0xFF04101F);
inline const QColor kVeil = QColor::fromRgba(0x66808A99u);
inline const QColor kDotRing = QColor::fromRgba(0x26000000u);
inline const QColor kCursor(0xFFFBBF24);

/// The inks of a stop's status: late orange, failed red, delivered green, in progress blue,
/// any other near black.
inline const KToneMap kStopTones{kToneSolid(kDark), kToneSolid(kWorking), kToneSolid(kDark),
                                 kToneSolid(kGood), kToneSolid(kLate),    kToneSolid(kFailed)};
/// The inks of a driver's or a person's status: moving green, stopped amber, online violet,
/// any other grey.
inline const KToneMap kPresenceTones{kToneSolid(kGrey), kToneSolid(kOnline),  kToneSolid(kGrey),
                                     kToneSolid(kGood), kToneSolid(kStopped), kToneSolid(kGrey)};
/// The ink of a stop status.
[[nodiscard]] inline QColor stop(const QString &status)
{
    return kStopTones.of(lmStopKind(status)).fg;
}
/// The ink of a driver or person status.
[[nodiscard]] inline QColor driver(const QString &status)
{
    return kPresenceTones.of(lmPresenceKind(status)).fg;
}
} // namespace lm_ink
