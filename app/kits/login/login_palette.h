#pragma once

#include <QRgb>

// The login kit's drawn marks in their owners' colours (RGB, or ARGB where a name says so):
// the sign-in providers' marks and the language picker's flags. These colours are data, not
// the program's look; they follow the marks, never the theme.
namespace login_palette {

// ---- sign-in providers (ARGB)
/// The Google "G": its four arcs from the top right, clockwise, and the bar (blue).
inline constexpr QRgb kGoogleRed = 0xFFEA4335;
inline constexpr QRgb kGoogleYellow = 0xFFFBBC05;
inline constexpr QRgb kGoogleGreen = 0xFF34A853;
inline constexpr QRgb kGoogleBlue = 0xFF4285F4;
/// The Brisel mark: the letter's fill from left to right, then the ring's.
inline constexpr QRgb kBriselLetterFrom = 0xFF1E3A8A;
inline constexpr QRgb kBriselLetterTo = 0xFF1D4ED8;
inline constexpr QRgb kBriselRingFrom = 0xFF38BDF8;
inline constexpr QRgb kBriselRingTo = 0xFF1D4ED8;
/// The Facebook disc.
inline constexpr QRgb kFacebookBlue = 0xFF1877F2;

// ---- flags (RGB), by the flag's key
inline constexpr QRgb kFlagWhite = 0xFFFFFF;
inline constexpr QRgb kJpRed = 0xBC002D;
inline constexpr QRgb kBrGreen = 0x009B3A;
inline constexpr QRgb kBrYellow = 0xFFDF00;
inline constexpr QRgb kBrBlue = 0x002776;
inline constexpr QRgb kUsRed = 0xB22234;
inline constexpr QRgb kUsBlue = 0x3C3B6E;
inline constexpr QRgb kGbBlue = 0x012169;
inline constexpr QRgb kGbRed = 0xC8102E;
inline constexpr QRgb kPhBlue = 0x0038A8;
inline constexpr QRgb kPhRed = 0xCE1126;
inline constexpr QRgb kPhYellow = 0xFCD116;
inline constexpr QRgb kCnRed = 0xDE2910;
inline constexpr QRgb kCnYellow = 0xFFDE00;
inline constexpr QRgb kVnRed = 0xDA251D;
inline constexpr QRgb kVnYellow = 0xFFFF00;
inline constexpr QRgb kEsRed = 0xAA151B;
inline constexpr QRgb kEsYellow = 0xF1BF00;
inline constexpr QRgb kMmYellow = 0xFECB00;
inline constexpr QRgb kMmGreen = 0x34B233;
inline constexpr QRgb kMmRed = 0xEA2839;
inline constexpr QRgb kBdGreen = 0x006A4E;
inline constexpr QRgb kBdRed = 0xF42A41;
/// The ground of a language without a flag of its own.
inline constexpr QRgb kNoFlagGround = 0xE5E7EB;

} // namespace login_palette
