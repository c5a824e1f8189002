#pragma once

// The staff multi-board's colours: the board palette in its light and dark forms, and the
// state colours that stay the same in both themes.

#include "ui/theme/tone_map.h"

#include <QColor>

/// The board palette of the staff multi-board view: surfaces, texts, rules and the soft tones
/// of rows and chips, one instance per theme. Value type; the two instances are constants.
struct PeoplePalette {
    QColor page;
    QColor surface;
    QColor line;
    QColor muted;
    QColor sub;
    QColor chip;
    QColor ink;
    QColor heading;
    QColor headBg;
    QColor rowLine;
    QColor hover;
    QColor badge;
    QColor heroFrom;
    QColor heroTo;
    QColor blueSoft;
    QColor violetSoft;
    QColor greenSoft;
    QColor amberSoft;
    QColor redSoft;
    QColor cellSoft;
    QColor offDay;
    QColor satDay;
    QColor todayDay;
    QColor liveRow;
    QColor openRow;
    QColor featuredRow;
    QColor selRow;
    QColor yellowSoft;
    QColor yellowInk;
    QColor orangeSoft;
    QColor timeInk;
    /// A panel's heading icon.
    QColor icon;
    /// The large icon of an empty board.
    QColor emptyIcon;
    /// The "gold" tone: text on a gold ground.
    KToneColors gold;

    /// The light theme's palette.
    [[nodiscard]] static const PeoplePalette &light();
    /// The dark theme's palette.
    [[nodiscard]] static const PeoplePalette &dark();
    [[nodiscard]] static const PeoplePalette &of(bool dark)
    {
        return dark ? PeoplePalette::dark() : light();
    }
};

inline const PeoplePalette &PeoplePalette::light()
{
    static const PeoplePalette palette{
        QColor(QRgb(0xFFEEF3F8)), QColor(QRgb(0xFFFFFFFF)),
        QColor(QRgb(0xFFDCE6F2)), QColor(QRgb(0xFF5B6B82)),
        QColor(QRgb(0xFF475569)), QColor(QRgb(0xFFE2E8F0)),
        QColor(QRgb(0xFF14213A)), QColor(QRgb(0xFF10264C)),
        QColor(QRgb(0xFFF8FAFC)), QColor(QRgb(0xFFEDF2F7)),
        QColor(QRgb(0xFFF1F6FF)), QColor(QRgb(0xFF10264C)),
        QColor(QRgb(0xFF10264C)), QColor(QRgb(0xFF184B82)),
        QColor(QRgb(0xFFE8F1FF)), QColor(QRgb(0xFFEDE9FE)),
        QColor(QRgb(0xFFDCFCE7)), QColor(QRgb(0xFFFEF3C7)),
        QColor(QRgb(0xFFFEE2E2)), QColor(QRgb(0xFFF8FAFC)),
        QColor(QRgb(0xFFFFF5F5)), QColor(QRgb(0xFFF5F9FF)),
        QColor(QRgb(0xFFEEF5FF)), QColor(QRgb(0xFFFFF1F1)),
        QColor(QRgb(0xFFEFF6FF)), QColor(QRgb(0xFFF5F3FF)),
        QColor(QRgb(0xFFE8F1FF)), QColor(QRgb(0xFFFEF9C3)),
        QColor(QRgb(0xFFA16207)), QColor(QRgb(0xFFFFEDD5)),
        QColor(QRgb(0xFF334155)), QColor(QRgb(0xFF184B82)),
        QColor(QRgb(0xFFCBD5E1)), kToneOn(QColor(QRgb(0xFF92400E)), QColor(QRgb(0xFFFEF3C7))),
    };
    return palette;
}

inline const PeoplePalette &PeoplePalette::dark()
{
    static const PeoplePalette palette{
        QColor(QRgb(0xFF0B1220)), QColor(QRgb(0xFF111A2E)),
        QColor(QRgb(0xFF22314D)), QColor(QRgb(0xFF94A3B8)),
        QColor(QRgb(0xFFCBD5E1)), QColor(QRgb(0xFF1E293B)),
        QColor(QRgb(0xFFE2E8F0)), QColor(QRgb(0xFFF1F5F9)),
        QColor(QRgb(0xFF0F1830)), QColor(QRgb(0xFF1B2742)),
        QColor(QRgb(0xFF18264A)), QColor(QRgb(0xFF2563EB)),
        QColor(QRgb(0xFF0F172A)), QColor(QRgb(0xFF1E293B)),
        QColor(QRgb(0xFF13254A)), QColor(QRgb(0xFF2A1F4D)),
        QColor(QRgb(0xFF0F2E22)), QColor(QRgb(0xFF3A2A0C)),
        QColor(QRgb(0xFF3B1414)), QColor(QRgb(0xFF0F1830)),
        QColor(QRgb(0xFF1D1222)), QColor(QRgb(0xFF101C36)),
        QColor(QRgb(0xFF132447)), QColor(QRgb(0xFF3B1414)),
        QColor(QRgb(0xFF13254A)), QColor(QRgb(0xFF1F1840)),
        QColor(QRgb(0xFF1E3A6E)), QColor(QRgb(0xFF3A2A0C)),
        QColor(QRgb(0xFFFBBF24)), QColor(QRgb(0xFF3A1E0C)),
        QColor(QRgb(0xFFCBD5E1)), QColor(QRgb(0xFF93C5FD)),
        QColor(QRgb(0xFF334155)), kToneOn(QColor(QRgb(0xFFFBBF24)), QColor(QRgb(0xFF3A2A0C))),
    };
    return palette;
}

/// State colours, the same in both themes.
namespace people_colors {
inline constexpr QRgb kLive = 0xFF16A34A;
inline constexpr QRgb kOffline = 0xFF94A3B8;
inline constexpr QRgb kPaused = 0xFFB45309;
inline constexpr QRgb kCursorRing = 0xFF1468E8;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kRed = 0xFFDC2626;
inline constexpr QRgb kDayRed = 0xFFDC2626;
inline constexpr QRgb kSoonAmber = 0xFFB45309;
inline constexpr QRgb kOkGreen = 0xFF047857;
inline constexpr QRgb kBlue = 0xFF1468E8;
inline constexpr QRgb kViolet = 0xFF6D28D9;
inline constexpr QRgb kOrange = 0xFFC2410C;
// The detail sheet's pieces keep one look in both themes.
inline constexpr QRgb kSheetCell = 0xFFF8FAFC;
inline constexpr QRgb kSheetRule = 0xFFDCE6F2;
inline constexpr QRgb kSheetLabel = 0xFF5B6B82;
inline constexpr QRgb kSheetValue = 0xFF14213A;
inline constexpr QRgb kSheetHeading = 0xFF10264C;
inline constexpr QRgb kSheetIcon = 0xFF475569;
/// A detail sheet's chip unless it names its own tone (text on a pale green).
inline constexpr KToneColors kChip = kToneOn({0x04, 0x78, 0x57}, {0xDC, 0xFC, 0xE7});
} // namespace people_colors
