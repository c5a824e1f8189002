#pragma once

#include <QColor>
#include <QString>

#include <string_view>

// The program's colours, in two layers: the named tones (a fixed swatch table, families after the
// scales they come from) and the semantic roles built on them. Screens take roles first, tones
// only where a colour means something of its own (a kind, a category, a status family); an area's
// meanings sit in its style header, built on these. Style sheets use the KCSS_ text macros, which
// are string literals: "color: " KCSS_TEXT_MUTED ";" joins at compile time. Each colour is
// written once, as its CSS text; the QColor constants are read from it at compile time.

namespace ktheme_detail {
consteval int hexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c - 'a' + 10;
}
consteval int hexByte(std::string_view s, std::size_t at)
{
    return hexDigit(s[at]) * 16 + hexDigit(s[at + 1]);
}
/// "#RRGGBB" or "#AARRGGBB" as a colour, at compile time.
consteval QColor css(std::string_view s)
{
    return s.size() == 9 ? QColor(hexByte(s, 3), hexByte(s, 5), hexByte(s, 7), hexByte(s, 1))
                         : QColor(hexByte(s, 1), hexByte(s, 3), hexByte(s, 5));
}
} // namespace ktheme_detail

/// A colour from its CSS text ("#RRGGBB", "#AARRGGBB", or a KCSS_ macro) with the alpha `alpha`
/// (0–255, opaque by default), at compile time.
consteval QColor kCssColor(std::string_view css, int alpha = 255)
{
    const QColor color = ktheme_detail::css(css);
    return alpha == 255 ? color
                        : QColor(ktheme_detail::hexByte(css, css.size() - 6),
                                 ktheme_detail::hexByte(css, css.size() - 4),
                                 ktheme_detail::hexByte(css, css.size() - 2), alpha);
}

// ---- tones (CSS text)
#define KCSS_SLATE_50 "#F8FAFC"
#define KCSS_SLATE_100 "#F1F5F9"
#define KCSS_SLATE_200 "#E2E8F0"
#define KCSS_SLATE_300 "#CBD5E1"
#define KCSS_SLATE_400 "#94A3B8"
#define KCSS_SLATE_500 "#64748B"
#define KCSS_SLATE_600 "#475569"
#define KCSS_SLATE_700 "#334155"
#define KCSS_SLATE_800 "#1E293B"
#define KCSS_SLATE_900 "#0F172A"
#define KCSS_WHITE "#FFFFFF"
#define KCSS_BLACK "#000000"
#define KCSS_BLUE_50 "#EFF6FF"
#define KCSS_BLUE_100 "#DBEAFE"
#define KCSS_BLUE_200 "#BFDBFE"
#define KCSS_BLUE_300 "#93C5FD"
#define KCSS_BLUE_500 "#3B82F6"
#define KCSS_BLUE_600 "#2563EB"
#define KCSS_BLUE_700 "#1D4ED8"
#define KCSS_BLUE_800 "#1E40AF"
#define KCSS_BLUE_900 "#1E3A8A"
#define KCSS_BLUE_950 "#172554"
#define KCSS_INDIGO_50 "#EEF2FF"
#define KCSS_INDIGO_100 "#E0E7FF"
#define KCSS_INDIGO_200 "#C7D2FE"
#define KCSS_INDIGO_500 "#6366F1"
#define KCSS_INDIGO_600 "#4F46E5"
#define KCSS_INDIGO_700 "#4338CA"
#define KCSS_INDIGO_800 "#3730A3"
#define KCSS_INDIGO_900 "#312E81"
#define KCSS_VIOLET_50 "#F5F3FF"
#define KCSS_VIOLET_100 "#EDE9FE"
#define KCSS_VIOLET_200 "#DDD6FE"
#define KCSS_VIOLET_300 "#C4B5FD"
#define KCSS_VIOLET_600 "#7C3AED"
#define KCSS_VIOLET_700 "#6D28D9"
#define KCSS_VIOLET_800 "#5B21B6"
#define KCSS_PURPLE_50 "#FAF5FF"
#define KCSS_PURPLE_100 "#F3E8FF"
#define KCSS_GREEN_50 "#F0FDF4"
#define KCSS_GREEN_100 "#DCFCE7"
#define KCSS_GREEN_200 "#BBF7D0"
#define KCSS_GREEN_300 "#86EFAC"
#define KCSS_GREEN_500 "#22C55E"
#define KCSS_GREEN_600 "#16A34A"
#define KCSS_GREEN_700 "#15803D"
#define KCSS_GREEN_800 "#166534"
#define KCSS_GREEN_900 "#14532D"
#define KCSS_EMERALD_50 "#ECFDF5"
#define KCSS_EMERALD_600 "#059669"
#define KCSS_TEAL_50 "#F0FDFA"
#define KCSS_TEAL_100 "#CCFBF1"
#define KCSS_TEAL_300 "#5EEAD4"
#define KCSS_TEAL_600 "#0D9488"
#define KCSS_TEAL_700 "#0F766E"
#define KCSS_CYAN_50 "#ECFEFF"
#define KCSS_CYAN_100 "#CFFAFE"
#define KCSS_CYAN_300 "#67E8F9"
#define KCSS_CYAN_600 "#0891B2"
#define KCSS_CYAN_700 "#0E7490"
#define KCSS_CYAN_800 "#155E75"
#define KCSS_SKY_100 "#E0F2FE"
#define KCSS_SKY_500 "#0EA5E9"
#define KCSS_SKY_600 "#0284C7"
#define KCSS_SKY_700 "#0369A1"
#define KCSS_RED_50 "#FEF2F2"
#define KCSS_RED_100 "#FEE2E2"
#define KCSS_RED_300 "#FCA5A5"
#define KCSS_RED_500 "#EF4444"
#define KCSS_RED_600 "#DC2626"
#define KCSS_RED_700 "#B91C1C"
#define KCSS_RED_800 "#991B1B"
#define KCSS_ORANGE_50 "#FFF7ED"
#define KCSS_ORANGE_100 "#FFEDD5"
#define KCSS_ORANGE_200 "#FED7AA"
#define KCSS_ORANGE_300 "#FDBA74"
#define KCSS_ORANGE_400 "#FB923C"
#define KCSS_ORANGE_500 "#F97316"
#define KCSS_ORANGE_600 "#EA580C"
#define KCSS_ORANGE_700 "#C2410C"
#define KCSS_ORANGE_800 "#9A3412"
#define KCSS_ORANGE_900 "#7C2D12"
#define KCSS_AMBER_50 "#FFFBEB"
#define KCSS_AMBER_100 "#FEF3C7"
#define KCSS_AMBER_200 "#FDE68A"
#define KCSS_AMBER_400 "#FBBF24"
#define KCSS_AMBER_500 "#F59E0B"
#define KCSS_AMBER_600 "#D97706"
#define KCSS_AMBER_700 "#B45309"
#define KCSS_AMBER_800 "#92400E"
#define KCSS_AMBER_900 "#78350F"
#define KCSS_YELLOW_700 "#A16207"
#define KCSS_BRAND "#007BFF"
#define KCSS_BRAND_HOVER "#0069D9"
#define KCSS_BRAND_PRESSED "#005CBF"
#define KCSS_BRAND_TINT "#E7F1FF"
#define KCSS_CHARCOAL "#343A40"
#define KCSS_PAGE_GREY "#F0F2F5"
#define KCSS_LINE_GREY "#E9ECEF"
#define KCSS_STEEL_GREY "#6C757D"
#define KCSS_CHOSEN "#1E5DC8"
#define KCSS_CHOSEN_FILL "#EFF4FD"
#define KCSS_NAVY "#1A2C4E"
#define KCSS_NAVY_TEXT "#243B66"
#define KCSS_OUTLINE "#C8CDD8"
#define KCSS_NAVY_950 "#0B2A5B"
#define KCSS_NAVY_DEEP "#17253D"
#define KCSS_NAVY_SLATE "#1E3A5F"
#define KCSS_COBALT "#003399"
#define KCSS_AZURE "#087CFA"
#define KCSS_FLOOR_GROUND "#F6F8FC"
#define KCSS_FLOOR_EDGE "#D6E1EE"
#define KCSS_FLOOR_NIGHT "#172444"
#define KCSS_FLOOR_BLUE "#0D6EFD"
#define KCSS_FLOOR_BLUE_HOVER "#0B5ED7"
#define KCSS_FLOOR_GREEN "#198754"
#define KCSS_FLOOR_GREEN_HOVER "#1E7E34"
#define KCSS_FLOOR_RED "#DC3545"
#define KCSS_FLOOR_YELLOW "#FFC107"
#define KCSS_FLOOR_CYAN "#0DCAF0"
#define KCSS_FLOOR_CHARCOAL "#212529"
#define KCSS_FLOOR_GREY_100 "#F8F9FA"
#define KCSS_FLOOR_GREY_300 "#DEE2E6"
#define KCSS_FLOOR_GREY_500 "#ADB5BD"
#define KCSS_FLOOR_BLUE_SOFT "#CFE2FF"
#define KCSS_FLOOR_GREEN_SOFT "#D1E7DD"
#define KCSS_FLOOR_GREEN_DEEP "#0A3622"
#define KCSS_FLOOR_RED_SOFT "#F8D7DA"
#define KCSS_FLOOR_RED_DEEP "#58151C"
#define KCSS_FLOOR_YELLOW_SOFT "#FFF3CD"
#define KCSS_FLOOR_YELLOW_DEEP "#664D03"
#define KCSS_FLOOR_YELLOW_TEXT "#997404"
#define KCSS_FLOOR_GREY_SOFT "#E2E3E5"
#define KCSS_FLOOR_GREY_DEEP "#41464B"
#define KCSS_BLUE_GREY_600 "#546E7A"
#define KCSS_BLUE_GREY_700 "#455A64"
#define KCSS_BLUE_GREY_800 "#37474F"
#define KCSS_GREY_200 "#EEEEEE"
#define KCSS_AMBER_PALE "#FFF8E1"
#define KCSS_GITHUB_INK "#1F2328"
#define KCSS_MIST_GREY "#F6F7F9"
#define KCSS_CLOUD "#EEF2F6"
#define KCSS_PAPER_GREY "#F1F3F5"
#define KCSS_FOG_GREY "#F1F2F4"
#define KCSS_DAWN_GREY "#F2F4F7"
#define KCSS_MIST_BLUE "#F5F9FF"
#define KCSS_ICE_BLUE "#F0F7FF"
#define KCSS_FROST_BLUE "#F4F7FE"
#define KCSS_HAZE_BLUE "#F6F9FE"
#define KCSS_PALE_BLUE "#E0ECFF"
#define KCSS_SOFT_BLUE "#EAF2FF"
#define KCSS_POWDER_BLUE "#E8F0FD"
#define KCSS_GOOGLE_BLUE_TINT "#E8F0FE"
#define KCSS_CORN_BLUE "#D6E4FB"
#define KCSS_LIGHT_BLUE "#C9DEFA"
#define KCSS_SKY_WASH "#F8FBFF"
#define KCSS_STEEL_LINE "#E0E7EF"
#define KCSS_STEEL_BLUE "#A7BCCF"
#define KCSS_STEEL_SOFT "#C9D6E3"
#define KCSS_STEEL_PALE "#DBE4EE"
#define KCSS_LILAC_WHITE "#FBF9FF"
#define KCSS_PEACH_WHITE "#FFFAF7"
#define KCSS_GOLD "#B77905"
#define KCSS_RUST "#B35C00"
#define KCSS_APRICOT "#FFB86B"
#define KCSS_MINT "#6DD58C"
#define KCSS_GREY_300 "#E0E0E0"
#define KCSS_ICE_GREY "#EEF4FA"
#define KCSS_AMBER_300 "#FCD34D"
#define KCSS_VIOLET_900 "#4C1D95"
#define KCSS_STEEL_EDGE "#D7E0EB"
#define KCSS_FLOOR_PURPLE "#6F42C1"
#define KCSS_PALE_BRAND "#E8F1FF"
#define KCSS_TEAL_900 "#134E4A"
#define KCSS_MIDNIGHT "#0B1F4B"
#define KCSS_MIDNIGHT_DEEP "#0B1F44"
#define KCSS_NAVY_BLUE "#123A7A"
#define KCSS_SKETCH_BLUE "#8EC5FF"
#define KCSS_SKETCH_NODE "#B7DAFF"
#define KCSS_MIST_STEEL "#C7D6EE"
#define KCSS_PANEL_GREY "#F4F6F9"
#define KCSS_COOL_GREY "#EEF0F3"
#define KCSS_EMERALD_200 "#A7F3D0"
#define KCSS_GRAY_300 "#D1D5DB"
#define KCSS_GRAY_600 "#4B5563"
#define KCSS_BRICK "#B42318"
#define KCSS_FOREST "#067647"
#define KCSS_VIOLET_500 "#8B5CF6"
#define KCSS_GOOGLE_GREY_100 "#F1F3F4"
#define KCSS_GOOGLE_GREY_300 "#DADCE0"
#define KCSS_EMERALD_500 "#10B981"
#define KCSS_EMERALD_700 "#047857"
#define KCSS_PURPLE_700 "#7E22CE"
#define KCSS_PALE_MINT "#E7F4EA"
#define KCSS_CLOUD_GREY "#F1F4F9"

// ---- roles (CSS text)
#define KCSS_PAGE KCSS_PAGE_GREY                      // page background
#define KCSS_SURFACE KCSS_WHITE                       // cards, bars, inputs
#define KCSS_SURFACE_SUBTLE KCSS_SLATE_50             // panel heads, quiet fills
#define KCSS_SURFACE_MUTED KCSS_SLATE_100             // chips, neutral fills, idle boxes
#define KCSS_BORDER KCSS_SLATE_200                    // card borders, dividers
#define KCSS_BORDER_STRONG KCSS_SLATE_300             // input borders, handles
#define KCSS_DIVIDER KCSS_LINE_GREY                   // hairlines of the page kit
#define KCSS_TEXT KCSS_SLATE_900                      // titles, figures
#define KCSS_TEXT_BODY KCSS_SLATE_700                 // body text
#define KCSS_TEXT_SECONDARY KCSS_SLATE_600            // secondary text, unchosen tabs
#define KCSS_TEXT_MUTED KCSS_SLATE_500                // hints, captions
#define KCSS_TEXT_FAINT KCSS_SLATE_400                // placeholders, fallback icons
#define KCSS_ON_ACCENT KCSS_WHITE                     // text and icons on accent fills
#define KCSS_ACCENT KCSS_BLUE_600                     // links, chosen controls
#define KCSS_ACCENT_STRONG KCSS_BLUE_700              // pressed accent, accent text
#define KCSS_ACCENT_DEEP KCSS_BLUE_900                // text on accent tints
#define KCSS_ACCENT_SOFT KCSS_BLUE_50                 // hover and chosen fills
#define KCSS_ACCENT_TINT KCSS_BLUE_100                // accent badges
#define KCSS_ACCENT_LINE KCSS_BLUE_200                // borders of accent fills
#define KCSS_ACCENT_LINE_STRONG KCSS_BLUE_300         // focused borders
#define KCSS_SUCCESS KCSS_GREEN_600                   // done, ready
#define KCSS_SUCCESS_STRONG KCSS_GREEN_700            // success text
#define KCSS_SUCCESS_DEEP KCSS_GREEN_800              // text on success tints
#define KCSS_SUCCESS_SOFT KCSS_GREEN_50               // pale success fills
#define KCSS_SUCCESS_TINT KCSS_GREEN_100              // success badges
#define KCSS_WARNING KCSS_AMBER_600                   // attention figures
#define KCSS_WARNING_STRONG KCSS_AMBER_700            // warning text
#define KCSS_WARNING_DEEP KCSS_AMBER_800              // text on warning tints
#define KCSS_WARNING_BRIGHT KCSS_AMBER_500            // warning marks
#define KCSS_WARNING_SOFT KCSS_AMBER_50               // pale warning fills
#define KCSS_WARNING_TINT KCSS_AMBER_100              // warning badges
#define KCSS_DANGER KCSS_RED_600                      // errors, destructive actions
#define KCSS_DANGER_STRONG KCSS_RED_700               // error text, failure snack bars
#define KCSS_DANGER_DEEP KCSS_RED_800                 // text on danger tints
#define KCSS_DANGER_SOFT KCSS_RED_50                  // pale danger fills
#define KCSS_DANGER_TINT KCSS_RED_100                 // danger badges
#define KCSS_INFO KCSS_SKY_700                        // information text
#define KCSS_INFO_SOFT KCSS_SKY_100                   // information fills
#define KCSS_ATTENTION KCSS_ORANGE_600                // late, overdue
#define KCSS_ATTENTION_DEEP KCSS_ORANGE_800           // text on attention tints
#define KCSS_ATTENTION_SOFT KCSS_ORANGE_50            // pale attention fills
#define KCSS_ATTENTION_TINT KCSS_ORANGE_100           // attention badges
#define KCSS_FLOOR_ACCENT KCSS_FLOOR_BLUE             // the floor's buttons and links
#define KCSS_FLOOR_ACCENT_HOVER KCSS_FLOOR_BLUE_HOVER // hovered floor buttons
#define KCSS_FLOOR_PAGE KCSS_FLOOR_GROUND             // the floor's page
#define KCSS_FLOOR_BORDER KCSS_FLOOR_EDGE             // the floor's panel borders
#define KCSS_FLOOR_BAR_TEXT KCSS_FLOOR_NIGHT          // text of the floor's bars
#define KCSS_FLOOR_SUCCESS KCSS_FLOOR_GREEN           // the floor's success buttons
#define KCSS_FLOOR_DANGER KCSS_FLOOR_RED              // the floor's danger buttons
#define KCSS_FLOOR_WARNING KCSS_FLOOR_YELLOW          // the floor's warning marks
#define KCSS_FLOOR_INK KCSS_FLOOR_CHARCOAL            // the floor's dark text
#define KCSS_FLOOR_MUTED KCSS_STEEL_GREY              // the floor's muted text

// ---- translucent colours of style sheets
#define KCSS_BLACK_RGBA_55 "rgba(0, 0, 0, 0.55)"           // close buttons over pictures
#define KCSS_BLACK_RGBA_66 "rgba(0,0,0,66)"                // outlines of grey pills
#define KCSS_FLOOR_BLUE_RGBA_65 "rgba(13, 110, 253, 0.65)" // disabled floor buttons
#define KCSS_SLATE_900_RGBA_160 "rgba(15, 23, 42, 160)"    // close buttons over pictures
#define KCSS_SLATE_900_RGBA_12 "rgba(15,23,42,.12)"        // card shadows
#define KCSS_SUCCESS_RGBA_45 "rgba(22,163,74,0.45)"        // disabled success buttons
#define KCSS_DANGER_RGBA_40 "rgba(220,38,38,0.4)"          // disabled danger buttons
#define KCSS_WHITE_RGBA_12 "rgba(255,255,255,0.12)"        // chips on dark heads
#define KCSS_WHITE_RGBA_30 "rgba(255,255,255,0.3)"         // outlines on dark pages
#define KCSS_WHITE_RGBA_38 "rgba(255,255,255,38)"          // marks on dark heads
#define KCSS_WHITE_RGBA_40 "rgba(255,255,255,40)"          // faces and buttons on dark heads
#define KCSS_WHITE_RGBA_210 "rgba(255,255,255,210)"        // secondary text on dark heads
#define KCSS_WHITE_RGBA_230 "rgba(255,255,255,230)"        // text on dark heads

/// The swatch table: every fixed colour of the program outside the TV design frames. Pure
/// constants.
struct KTone {
    KTone() = delete;

    static constexpr QColor kSlate50 = ktheme_detail::css(KCSS_SLATE_50);
    static constexpr QColor kSlate100 = ktheme_detail::css(KCSS_SLATE_100);
    static constexpr QColor kSlate200 = ktheme_detail::css(KCSS_SLATE_200);
    static constexpr QColor kSlate300 = ktheme_detail::css(KCSS_SLATE_300);
    static constexpr QColor kSlate400 = ktheme_detail::css(KCSS_SLATE_400);
    static constexpr QColor kSlate500 = ktheme_detail::css(KCSS_SLATE_500);
    static constexpr QColor kSlate600 = ktheme_detail::css(KCSS_SLATE_600);
    static constexpr QColor kSlate700 = ktheme_detail::css(KCSS_SLATE_700);
    static constexpr QColor kSlate800 = ktheme_detail::css(KCSS_SLATE_800);
    static constexpr QColor kSlate900 = ktheme_detail::css(KCSS_SLATE_900);
    static constexpr QColor kWhite = ktheme_detail::css(KCSS_WHITE);
    static constexpr QColor kBlack = ktheme_detail::css(KCSS_BLACK);
    static constexpr QColor kBlue50 = ktheme_detail::css(KCSS_BLUE_50);
    static constexpr QColor kBlue100 = ktheme_detail::css(KCSS_BLUE_100);
    static constexpr QColor kBlue200 = ktheme_detail::css(KCSS_BLUE_200);
    static constexpr QColor kBlue300 = ktheme_detail::css(KCSS_BLUE_300);
    static constexpr QColor kBlue500 = ktheme_detail::css(KCSS_BLUE_500);
    static constexpr QColor kBlue600 = ktheme_detail::css(KCSS_BLUE_600);
    static constexpr QColor kBlue700 = ktheme_detail::css(KCSS_BLUE_700);
    static constexpr QColor kBlue800 = ktheme_detail::css(KCSS_BLUE_800);
    static constexpr QColor kBlue900 = ktheme_detail::css(KCSS_BLUE_900);
    static constexpr QColor kBlue950 = ktheme_detail::css(KCSS_BLUE_950);
    static constexpr QColor kIndigo50 = ktheme_detail::css(KCSS_INDIGO_50);
    static constexpr QColor kIndigo100 = ktheme_detail::css(KCSS_INDIGO_100);
    static constexpr QColor kIndigo200 = ktheme_detail::css(KCSS_INDIGO_200);
    static constexpr QColor kIndigo500 = ktheme_detail::css(KCSS_INDIGO_500);
    static constexpr QColor kIndigo600 = ktheme_detail::css(KCSS_INDIGO_600);
    static constexpr QColor kIndigo700 = ktheme_detail::css(KCSS_INDIGO_700);
    static constexpr QColor kIndigo800 = ktheme_detail::css(KCSS_INDIGO_800);
    static constexpr QColor kIndigo900 = ktheme_detail::css(KCSS_INDIGO_900);
    static constexpr QColor kViolet50 = ktheme_detail::css(KCSS_VIOLET_50);
    static constexpr QColor kViolet100 = ktheme_detail::css(KCSS_VIOLET_100);
    static constexpr QColor kViolet200 = ktheme_detail::css(KCSS_VIOLET_200);
    static constexpr QColor kViolet300 = ktheme_detail::css(KCSS_VIOLET_300);
    static constexpr QColor kViolet600 = ktheme_detail::css(KCSS_VIOLET_600);
    static constexpr QColor kViolet700 = ktheme_detail::css(KCSS_VIOLET_700);
    static constexpr QColor kViolet800 = ktheme_detail::css(KCSS_VIOLET_800);
    static constexpr QColor kPurple50 = ktheme_detail::css(KCSS_PURPLE_50);
    static constexpr QColor kPurple100 = ktheme_detail::css(KCSS_PURPLE_100);
    static constexpr QColor kGreen50 = ktheme_detail::css(KCSS_GREEN_50);
    static constexpr QColor kGreen100 = ktheme_detail::css(KCSS_GREEN_100);
    static constexpr QColor kGreen200 = ktheme_detail::css(KCSS_GREEN_200);
    static constexpr QColor kGreen300 = ktheme_detail::css(KCSS_GREEN_300);
    static constexpr QColor kGreen500 = ktheme_detail::css(KCSS_GREEN_500);
    static constexpr QColor kGreen600 = ktheme_detail::css(KCSS_GREEN_600);
    static constexpr QColor kGreen700 = ktheme_detail::css(KCSS_GREEN_700);
    static constexpr QColor kGreen800 = ktheme_detail::css(KCSS_GREEN_800);
    static constexpr QColor kGreen900 = ktheme_detail::css(KCSS_GREEN_900);
    static constexpr QColor kEmerald50 = ktheme_detail::css(KCSS_EMERALD_50);
    static constexpr QColor kEmerald600 = ktheme_detail::css(KCSS_EMERALD_600);
    static constexpr QColor kTeal50 = ktheme_detail::css(KCSS_TEAL_50);
    static constexpr QColor kTeal100 = ktheme_detail::css(KCSS_TEAL_100);
    static constexpr QColor kTeal300 = ktheme_detail::css(KCSS_TEAL_300);
    static constexpr QColor kTeal600 = ktheme_detail::css(KCSS_TEAL_600);
    static constexpr QColor kTeal700 = ktheme_detail::css(KCSS_TEAL_700);
    static constexpr QColor kCyan50 = ktheme_detail::css(KCSS_CYAN_50);
    static constexpr QColor kCyan100 = ktheme_detail::css(KCSS_CYAN_100);
    static constexpr QColor kCyan300 = ktheme_detail::css(KCSS_CYAN_300);
    static constexpr QColor kCyan600 = ktheme_detail::css(KCSS_CYAN_600);
    static constexpr QColor kCyan700 = ktheme_detail::css(KCSS_CYAN_700);
    static constexpr QColor kCyan800 = ktheme_detail::css(KCSS_CYAN_800);
    static constexpr QColor kSky100 = ktheme_detail::css(KCSS_SKY_100);
    static constexpr QColor kSky500 = ktheme_detail::css(KCSS_SKY_500);
    static constexpr QColor kSky600 = ktheme_detail::css(KCSS_SKY_600);
    static constexpr QColor kSky700 = ktheme_detail::css(KCSS_SKY_700);
    static constexpr QColor kRed50 = ktheme_detail::css(KCSS_RED_50);
    static constexpr QColor kRed100 = ktheme_detail::css(KCSS_RED_100);
    static constexpr QColor kRed300 = ktheme_detail::css(KCSS_RED_300);
    static constexpr QColor kRed500 = ktheme_detail::css(KCSS_RED_500);
    static constexpr QColor kRed600 = ktheme_detail::css(KCSS_RED_600);
    static constexpr QColor kRed700 = ktheme_detail::css(KCSS_RED_700);
    static constexpr QColor kRed800 = ktheme_detail::css(KCSS_RED_800);
    static constexpr QColor kOrange50 = ktheme_detail::css(KCSS_ORANGE_50);
    static constexpr QColor kOrange100 = ktheme_detail::css(KCSS_ORANGE_100);
    static constexpr QColor kOrange200 = ktheme_detail::css(KCSS_ORANGE_200);
    static constexpr QColor kOrange300 = ktheme_detail::css(KCSS_ORANGE_300);
    static constexpr QColor kOrange400 = ktheme_detail::css(KCSS_ORANGE_400);
    static constexpr QColor kOrange500 = ktheme_detail::css(KCSS_ORANGE_500);
    static constexpr QColor kOrange600 = ktheme_detail::css(KCSS_ORANGE_600);
    static constexpr QColor kOrange700 = ktheme_detail::css(KCSS_ORANGE_700);
    static constexpr QColor kOrange800 = ktheme_detail::css(KCSS_ORANGE_800);
    static constexpr QColor kOrange900 = ktheme_detail::css(KCSS_ORANGE_900);
    static constexpr QColor kAmber50 = ktheme_detail::css(KCSS_AMBER_50);
    static constexpr QColor kAmber100 = ktheme_detail::css(KCSS_AMBER_100);
    static constexpr QColor kAmber200 = ktheme_detail::css(KCSS_AMBER_200);
    static constexpr QColor kAmber400 = ktheme_detail::css(KCSS_AMBER_400);
    static constexpr QColor kAmber500 = ktheme_detail::css(KCSS_AMBER_500);
    static constexpr QColor kAmber600 = ktheme_detail::css(KCSS_AMBER_600);
    static constexpr QColor kAmber700 = ktheme_detail::css(KCSS_AMBER_700);
    static constexpr QColor kAmber800 = ktheme_detail::css(KCSS_AMBER_800);
    static constexpr QColor kAmber900 = ktheme_detail::css(KCSS_AMBER_900);
    static constexpr QColor kYellow700 = ktheme_detail::css(KCSS_YELLOW_700);
    static constexpr QColor kBrand = ktheme_detail::css(KCSS_BRAND);
    static constexpr QColor kBrandHover = ktheme_detail::css(KCSS_BRAND_HOVER);
    static constexpr QColor kBrandPressed = ktheme_detail::css(KCSS_BRAND_PRESSED);
    static constexpr QColor kBrandTint = ktheme_detail::css(KCSS_BRAND_TINT);
    static constexpr QColor kCharcoal = ktheme_detail::css(KCSS_CHARCOAL);
    static constexpr QColor kPageGrey = ktheme_detail::css(KCSS_PAGE_GREY);
    static constexpr QColor kLineGrey = ktheme_detail::css(KCSS_LINE_GREY);
    static constexpr QColor kSteelGrey = ktheme_detail::css(KCSS_STEEL_GREY);
    static constexpr QColor kChosen = ktheme_detail::css(KCSS_CHOSEN);
    static constexpr QColor kChosenFill = ktheme_detail::css(KCSS_CHOSEN_FILL);
    static constexpr QColor kNavy = ktheme_detail::css(KCSS_NAVY);
    static constexpr QColor kNavyText = ktheme_detail::css(KCSS_NAVY_TEXT);
    static constexpr QColor kOutline = ktheme_detail::css(KCSS_OUTLINE);
    static constexpr QColor kNavy950 = ktheme_detail::css(KCSS_NAVY_950);
    static constexpr QColor kNavyDeep = ktheme_detail::css(KCSS_NAVY_DEEP);
    static constexpr QColor kNavySlate = ktheme_detail::css(KCSS_NAVY_SLATE);
    static constexpr QColor kCobalt = ktheme_detail::css(KCSS_COBALT);
    static constexpr QColor kAzure = ktheme_detail::css(KCSS_AZURE);
    static constexpr QColor kFloorGround = ktheme_detail::css(KCSS_FLOOR_GROUND);
    static constexpr QColor kFloorEdge = ktheme_detail::css(KCSS_FLOOR_EDGE);
    static constexpr QColor kFloorNight = ktheme_detail::css(KCSS_FLOOR_NIGHT);
    static constexpr QColor kFloorBlue = ktheme_detail::css(KCSS_FLOOR_BLUE);
    static constexpr QColor kFloorBlueHover = ktheme_detail::css(KCSS_FLOOR_BLUE_HOVER);
    static constexpr QColor kFloorGreen = ktheme_detail::css(KCSS_FLOOR_GREEN);
    static constexpr QColor kFloorGreenHover = ktheme_detail::css(KCSS_FLOOR_GREEN_HOVER);
    static constexpr QColor kFloorRed = ktheme_detail::css(KCSS_FLOOR_RED);
    static constexpr QColor kFloorYellow = ktheme_detail::css(KCSS_FLOOR_YELLOW);
    static constexpr QColor kFloorCyan = ktheme_detail::css(KCSS_FLOOR_CYAN);
    static constexpr QColor kFloorCharcoal = ktheme_detail::css(KCSS_FLOOR_CHARCOAL);
    static constexpr QColor kFloorGrey100 = ktheme_detail::css(KCSS_FLOOR_GREY_100);
    static constexpr QColor kFloorGrey300 = ktheme_detail::css(KCSS_FLOOR_GREY_300);
    static constexpr QColor kFloorGrey500 = ktheme_detail::css(KCSS_FLOOR_GREY_500);
    static constexpr QColor kFloorBlueSoft = ktheme_detail::css(KCSS_FLOOR_BLUE_SOFT);
    static constexpr QColor kFloorGreenSoft = ktheme_detail::css(KCSS_FLOOR_GREEN_SOFT);
    static constexpr QColor kFloorGreenDeep = ktheme_detail::css(KCSS_FLOOR_GREEN_DEEP);
    static constexpr QColor kFloorRedSoft = ktheme_detail::css(KCSS_FLOOR_RED_SOFT);
    static constexpr QColor kFloorRedDeep = ktheme_detail::css(KCSS_FLOOR_RED_DEEP);
    static constexpr QColor kFloorYellowSoft = ktheme_detail::css(KCSS_FLOOR_YELLOW_SOFT);
    static constexpr QColor kFloorYellowDeep = ktheme_detail::css(KCSS_FLOOR_YELLOW_DEEP);
    static constexpr QColor kFloorYellowText = ktheme_detail::css(KCSS_FLOOR_YELLOW_TEXT);
    static constexpr QColor kFloorGreySoft = ktheme_detail::css(KCSS_FLOOR_GREY_SOFT);
    static constexpr QColor kFloorGreyDeep = ktheme_detail::css(KCSS_FLOOR_GREY_DEEP);
    static constexpr QColor kBlueGrey600 = ktheme_detail::css(KCSS_BLUE_GREY_600);
    static constexpr QColor kBlueGrey700 = ktheme_detail::css(KCSS_BLUE_GREY_700);
    static constexpr QColor kBlueGrey800 = ktheme_detail::css(KCSS_BLUE_GREY_800);
    static constexpr QColor kGrey200 = ktheme_detail::css(KCSS_GREY_200);
    static constexpr QColor kAmberPale = ktheme_detail::css(KCSS_AMBER_PALE);
    static constexpr QColor kGithubInk = ktheme_detail::css(KCSS_GITHUB_INK);
    static constexpr QColor kMistGrey = ktheme_detail::css(KCSS_MIST_GREY);
    static constexpr QColor kCloud = ktheme_detail::css(KCSS_CLOUD);
    static constexpr QColor kPaperGrey = ktheme_detail::css(KCSS_PAPER_GREY);
    static constexpr QColor kFogGrey = ktheme_detail::css(KCSS_FOG_GREY);
    static constexpr QColor kDawnGrey = ktheme_detail::css(KCSS_DAWN_GREY);
    static constexpr QColor kMistBlue = ktheme_detail::css(KCSS_MIST_BLUE);
    static constexpr QColor kIceBlue = ktheme_detail::css(KCSS_ICE_BLUE);
    static constexpr QColor kFrostBlue = ktheme_detail::css(KCSS_FROST_BLUE);
    static constexpr QColor kHazeBlue = ktheme_detail::css(KCSS_HAZE_BLUE);
    static constexpr QColor kPaleBlue = ktheme_detail::css(KCSS_PALE_BLUE);
    static constexpr QColor kSoftBlue = ktheme_detail::css(KCSS_SOFT_BLUE);
    static constexpr QColor kPowderBlue = ktheme_detail::css(KCSS_POWDER_BLUE);
    static constexpr QColor kGoogleBlueTint = ktheme_detail::css(KCSS_GOOGLE_BLUE_TINT);
    static constexpr QColor kCornBlue = ktheme_detail::css(KCSS_CORN_BLUE);
    static constexpr QColor kLightBlue = ktheme_detail::css(KCSS_LIGHT_BLUE);
    static constexpr QColor kSkyWash = ktheme_detail::css(KCSS_SKY_WASH);
    static constexpr QColor kSteelLine = ktheme_detail::css(KCSS_STEEL_LINE);
    static constexpr QColor kSteelBlue = ktheme_detail::css(KCSS_STEEL_BLUE);
    static constexpr QColor kSteelSoft = ktheme_detail::css(KCSS_STEEL_SOFT);
    static constexpr QColor kSteelPale = ktheme_detail::css(KCSS_STEEL_PALE);
    static constexpr QColor kLilacWhite = ktheme_detail::css(KCSS_LILAC_WHITE);
    static constexpr QColor kPeachWhite = ktheme_detail::css(KCSS_PEACH_WHITE);
    static constexpr QColor kGold = ktheme_detail::css(KCSS_GOLD);
    static constexpr QColor kRust = ktheme_detail::css(KCSS_RUST);
    static constexpr QColor kApricot = ktheme_detail::css(KCSS_APRICOT);
    static constexpr QColor kMint = ktheme_detail::css(KCSS_MINT);
    static constexpr QColor kGrey300 = ktheme_detail::css(KCSS_GREY_300);
    static constexpr QColor kIceGrey = ktheme_detail::css(KCSS_ICE_GREY);
    static constexpr QColor kAmber300 = ktheme_detail::css(KCSS_AMBER_300);
    static constexpr QColor kViolet900 = ktheme_detail::css(KCSS_VIOLET_900);
    static constexpr QColor kSteelEdge = ktheme_detail::css(KCSS_STEEL_EDGE);
    static constexpr QColor kFloorPurple = ktheme_detail::css(KCSS_FLOOR_PURPLE);
    static constexpr QColor kPaleBrand = ktheme_detail::css(KCSS_PALE_BRAND);
    static constexpr QColor kTeal900 = ktheme_detail::css(KCSS_TEAL_900);
    static constexpr QColor kMidnight = ktheme_detail::css(KCSS_MIDNIGHT);
    static constexpr QColor kMidnightDeep = ktheme_detail::css(KCSS_MIDNIGHT_DEEP);
    static constexpr QColor kNavyBlue = ktheme_detail::css(KCSS_NAVY_BLUE);
    static constexpr QColor kSketchBlue = ktheme_detail::css(KCSS_SKETCH_BLUE);
    static constexpr QColor kSketchNode = ktheme_detail::css(KCSS_SKETCH_NODE);
    static constexpr QColor kMistSteel = ktheme_detail::css(KCSS_MIST_STEEL);
    static constexpr QColor kPanelGrey = ktheme_detail::css(KCSS_PANEL_GREY);
    static constexpr QColor kCoolGrey = ktheme_detail::css(KCSS_COOL_GREY);
    static constexpr QColor kEmerald200 = ktheme_detail::css(KCSS_EMERALD_200);
    static constexpr QColor kGray300 = ktheme_detail::css(KCSS_GRAY_300);
    static constexpr QColor kGray600 = ktheme_detail::css(KCSS_GRAY_600);
    static constexpr QColor kBrick = ktheme_detail::css(KCSS_BRICK);
    static constexpr QColor kForest = ktheme_detail::css(KCSS_FOREST);
    static constexpr QColor kViolet500 = ktheme_detail::css(KCSS_VIOLET_500);
    static constexpr QColor kGoogleGrey100 = ktheme_detail::css(KCSS_GOOGLE_GREY_100);
    static constexpr QColor kGoogleGrey300 = ktheme_detail::css(KCSS_GOOGLE_GREY_300);
    static constexpr QColor kEmerald500 = ktheme_detail::css(KCSS_EMERALD_500);
    static constexpr QColor kEmerald700 = ktheme_detail::css(KCSS_EMERALD_700);
    static constexpr QColor kPurple700 = ktheme_detail::css(KCSS_PURPLE_700);
    static constexpr QColor kPaleMint = ktheme_detail::css(KCSS_PALE_MINT);
    static constexpr QColor kCloudGrey = ktheme_detail::css(KCSS_CLOUD_GREY);
};

/// The semantic colour roles: surfaces, borders, text levels, the accent, the status families
/// (success, warning, danger, info, attention) with their soft fills and tints, and the floor
/// module's accents. `KTheme`'s older constants and the area style headers are built on these.
/// Pure constants.
struct KRole {
    KRole() = delete;

    static constexpr QColor kPage = KTone::kPageGrey;          ///< page background
    static constexpr QColor kSurface = KTone::kWhite;          ///< cards, bars, inputs
    static constexpr QColor kSurfaceSubtle = KTone::kSlate50;  ///< panel heads, quiet fills
    static constexpr QColor kSurfaceMuted = KTone::kSlate100;  ///< chips, neutral fills, idle boxes
    static constexpr QColor kBorder = KTone::kSlate200;        ///< card borders, dividers
    static constexpr QColor kBorderStrong = KTone::kSlate300;  ///< input borders, handles
    static constexpr QColor kDivider = KTone::kLineGrey;       ///< hairlines of the page kit
    static constexpr QColor kText = KTone::kSlate900;          ///< titles, figures
    static constexpr QColor kTextBody = KTone::kSlate700;      ///< body text
    static constexpr QColor kTextSecondary = KTone::kSlate600; ///< secondary text, unchosen tabs
    static constexpr QColor kTextMuted = KTone::kSlate500;     ///< hints, captions
    static constexpr QColor kTextFaint = KTone::kSlate400;     ///< placeholders, fallback icons
    static constexpr QColor kOnAccent = KTone::kWhite;         ///< text and icons on accent fills
    static constexpr QColor kAccent = KTone::kBlue600;         ///< links, chosen controls
    static constexpr QColor kAccentStrong = KTone::kBlue700;   ///< pressed accent, accent text
    static constexpr QColor kAccentDeep = KTone::kBlue900;     ///< text on accent tints
    static constexpr QColor kAccentSoft = KTone::kBlue50;      ///< hover and chosen fills
    static constexpr QColor kAccentTint = KTone::kBlue100;     ///< accent badges
    static constexpr QColor kAccentLine = KTone::kBlue200;     ///< borders of accent fills
    static constexpr QColor kAccentLineStrong = KTone::kBlue300; ///< focused borders
    static constexpr QColor kSuccess = KTone::kGreen600;         ///< done, ready
    static constexpr QColor kSuccessStrong = KTone::kGreen700;   ///< success text
    static constexpr QColor kSuccessDeep = KTone::kGreen800;     ///< text on success tints
    static constexpr QColor kSuccessSoft = KTone::kGreen50;      ///< pale success fills
    static constexpr QColor kSuccessTint = KTone::kGreen100;     ///< success badges
    static constexpr QColor kWarning = KTone::kAmber600;         ///< attention figures
    static constexpr QColor kWarningStrong = KTone::kAmber700;   ///< warning text
    static constexpr QColor kWarningDeep = KTone::kAmber800;     ///< text on warning tints
    static constexpr QColor kWarningBright = KTone::kAmber500;   ///< warning marks
    static constexpr QColor kWarningSoft = KTone::kAmber50;      ///< pale warning fills
    static constexpr QColor kWarningTint = KTone::kAmber100;     ///< warning badges
    static constexpr QColor kDanger = KTone::kRed600;            ///< errors, destructive actions
    static constexpr QColor kDangerStrong = KTone::kRed700;      ///< error text, failure snack bars
    static constexpr QColor kDangerDeep = KTone::kRed800;        ///< text on danger tints
    static constexpr QColor kDangerSoft = KTone::kRed50;         ///< pale danger fills
    static constexpr QColor kDangerTint = KTone::kRed100;        ///< danger badges
    static constexpr QColor kInfo = KTone::kSky700;              ///< information text
    static constexpr QColor kInfoSoft = KTone::kSky100;          ///< information fills
    static constexpr QColor kAttention = KTone::kOrange600;      ///< late, overdue
    static constexpr QColor kAttentionDeep = KTone::kOrange800;  ///< text on attention tints
    static constexpr QColor kAttentionSoft = KTone::kOrange50;   ///< pale attention fills
    static constexpr QColor kAttentionTint = KTone::kOrange100;  ///< attention badges
    static constexpr QColor kFloorAccent = KTone::kFloorBlue;    ///< the floor's buttons and links
    static constexpr QColor kFloorAccentHover = KTone::kFloorBlueHover; ///< hovered floor buttons
    static constexpr QColor kFloorPage = KTone::kFloorGround;           ///< the floor's page
    static constexpr QColor kFloorBorder = KTone::kFloorEdge;    ///< the floor's panel borders
    static constexpr QColor kFloorBarText = KTone::kFloorNight;  ///< text of the floor's bars
    static constexpr QColor kFloorSuccess = KTone::kFloorGreen;  ///< the floor's success buttons
    static constexpr QColor kFloorDanger = KTone::kFloorRed;     ///< the floor's danger buttons
    static constexpr QColor kFloorWarning = KTone::kFloorYellow; ///< the floor's warning marks
    static constexpr QColor kFloorInk = KTone::kFloorCharcoal;   ///< the floor's dark text
    static constexpr QColor kFloorMuted = KTone::kSteelGrey;     ///< the floor's muted text
};

/// `color` with the alpha `alpha` (0–255).
[[nodiscard]] inline QColor kAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

/// `color` as a style-sheet colour: "rgba(r, g, b, a)" with the alpha from 0 to 1.
[[nodiscard]] inline QString kCssRgba(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

/// `color` as a style-sheet colour with the alpha from 0 to 255: "rgba(r, g, b, a)".
[[nodiscard]] inline QString kCssRgba255(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}
