#pragma once

#include "kits/mail/mail_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/tone_map.h"

#include <QColor>

/// The mail kit's fixed colours outside its tokens (brand.h).
namespace velmail::palette {
/// The accent of the kit embedded in the program.
inline const QColor kEmbedAccent{0x00, 0x7B, 0xFF};
/// Snack bars: dark grey, or red for a failure.
inline const QColor kToast{0x32, 0x32, 0x32};
inline const QColor kToastError{0xC5, 0x22, 0x1F};
/// The action of an undo snack bar (light blue on the dark grey).
inline const QColor kUndoAction{0x8A, 0xB4, 0xF8};
/// The confirming button of a dangerous question.
inline const QColor kDanger{0xD9, 0x30, 0x25};
/// A scheduled send's time (coloured from the tokens): demibold 13, padding 11 by 5, the
/// clock 14 pixels and 5 before the text, measured to the text's advance, the text's edges
/// drawn over the padding.
inline constexpr KChipStyle kSchedWhenPill =
    kChip.withFont(mail_type::kKitPaletteSchedWhenPillPx, QFont::DemiBold)
        .withPadding(QMargins(11, 5, 11, 5))
        .withIcon(14, 5)
        .withSlack(0)
        .withTextOverPadding();
/// The kit's filter and action chips (`mailChip`, coloured from the tokens): medium 14, 14 at
/// the sides, 40 high, the text at the start, measured in fractional metrics rounded up, the
/// ground half a pixel inside.
inline constexpr KChipStyle kMailChip =
    kChip.withFont(mail_type::kKitPaletteMailChipPx, QFont::Medium)
        .withPadding(QMargins(14, 0, 14, 0))
        .withHeight(40)
        .withRoundUp()
        .withTextAtStart()
        .withInset();
/// A mail chip with an icon: 16 pixels, 7 before the text.
inline constexpr KChipStyle kMailIconChip = kMailChip.withIcon(16, 7);
/// The ground of a recipient's chip (its avatar, name and remove button are views over it):
/// a pill half a pixel inside its border line.
inline constexpr KChipStyle kRecipientChip = kChip.withBorder().withInset();
/// The ground of an attachment's chip in the composer (its icon, text and remove button are
/// views over it): corners of 8, half a pixel inside its border line.
inline constexpr KChipStyle kAttachmentChip = kChip.withBorder(8).withInset();
/// The attachment verdict chips: text, fill and border.
inline const KToneColors kScanSafe{{0x13, 0x73, 0x33}, {0xE6, 0xF4, 0xEA}, {0xA8, 0xDA, 0xB5}};
inline const KToneColors kScanDanger{{0xB3, 0x26, 0x1E}, {0xFC, 0xE8, 0xE6}, {0xF4, 0xB4, 0xAE}};
inline const KToneColors kScanWarn{{0x8A, 0x5A, 0x00}, {0xFE, 0xF7, 0xE0}, {0xF6, 0xD7, 0x7A}};
inline const QColor kScanCheckingLight{0xF1, 0xF3, 0xF4};
inline const QColor kScanCheckingDark{0x2A, 0x2F, 0x36};
/// An attachment's verdict chip: demi-bold 11, a 12-pixel icon 4 before the label, 8 pixels at
/// the sides, 22 high, a pill half a pixel inside (its border drawn with it), measured to the
/// text exactly and drawn over the padding.
inline constexpr int kScanChipHeight = 22;
inline constexpr int kScanChipPad = 8;
inline constexpr int kScanChipIcon = 12;
inline constexpr int kScanChipIconGap = 4;
inline constexpr KChipStyle kScanChip =
    kChip.withFont(mail_type::kKitPaletteScanChipPx, QFont::DemiBold)
        .withHeight(kScanChipHeight)
        .withPadding(QMargins(kScanChipPad, 0, kScanChipPad, 0))
        .withIcon(kScanChipIcon, kScanChipIconGap)
        .withSlack(0)
        .withTextAtStart()
        .withTextOverPadding()
        .withInset();
/// The pill buttons of the reader's selection bar (`batchChip`): a medium 13 label after a
/// 16-pixel icon and 6 pixels, 12 pixels at the sides and 6 above and below, at least 36 high,
/// a pill half a pixel inside its border line; the label wraps at its words when the chip is
/// narrower than it, the icon staying in the middle. A press darkens the pill in the label's
/// colour at 12 %; when a chip turns on or off its label and icon glide to the new colour over
/// 200 ms. A dangerous action's is `kDanger`, on `kDanger` at 8 % inside it at 50 %.
inline constexpr int kBatchChipPadX = 12;
inline constexpr int kBatchChipPadY = 6;
inline constexpr int kBatchChipIcon = 16;
inline constexpr int kBatchChipIconGap = 6;
inline constexpr int kBatchChipMinHeight = 36;
inline constexpr qreal kBatchChipPressShade = 0.12;
inline constexpr int kBatchChipFadeMs = 200;
inline constexpr qreal kBatchDangerFill = 0.08;
inline constexpr qreal kBatchDangerLine = 0.5;
inline constexpr KChipStyle kBatchChip =
    kChip.withFont(mail_type::kKitPaletteBatchChipPx, QFont::Medium)
        .withPadding(QMargins(kBatchChipPadX, kBatchChipPadY, kBatchChipPadX, kBatchChipPadY))
        .withIcon(kBatchChipIcon, kBatchChipIconGap)
        .withMinHeight(kBatchChipMinHeight)
        .withWordWrap()
        .withBorder()
        .withInset();
/// The offline and read-only strips: text and icon, ground, edge.
inline const KToneColors kNotice{{0x9A, 0x34, 0x12}, {0xFF, 0xF7, 0xED}, {0xFE, 0xD7, 0xAA}};
/// Attachment glyphs: pictures in green, PDF files in red.
inline const QColor kGlyphImage{0x18, 0x80, 0x38};
inline const QColor kGlyphPdf{0xD9, 0x30, 0x25};
/// The ground of an attachment's preview in the light theme.
inline const QColor kPreviewGround{0xF1, 0xF3, 0xF4};
/// Mail rows: the avatar of a row the user sent (its initials on its ground), the flagged mark,
/// the check on the accent.
inline const KToneColors kSentAvatar = kToneOn({0x1B, 0x5E, 0x20}, {0xC8, 0xE6, 0xC9});
inline const QColor kFlagged{0xF9, 0xAB, 0x00};
inline const QColor kOnAccent{0xFF, 0xFF, 0xFF};
/// The mail home: the archive swipe's green and the quota bar's amber (its red, also the plan
/// screen's storage bar of a mailbox that is critical or full, is `kDanger`).
inline const QColor kSwipeArchive{0x18, 0x80, 0x38};
inline const QColor kQuotaAmber{0xF9, 0xAB, 0x00};
/// A mailbox's storage level as tones, one colour each: full or critical danger red, a
/// warning amber; any other level the theme's `accent`.
[[nodiscard]] inline KToneMap quotaTones(QColor accent)
{
    const KToneColors calm = kToneSolid(accent);
    return {calm, calm, calm, calm, kToneSolid(kQuotaAmber), kToneSolid(kDanger)};
}
/// The strip and notice of a full mailbox: text on a ground.
inline const KToneColors kQuotaFull = kToneOn({0xC5, 0x22, 0x1F}, {0xFC, 0xE8, 0xE6});
/// Links in a message body: on the light and on the dark ground.
inline const QColor kLinkLight{0x1A, 0x73, 0xE8};
inline const QColor kLinkDark{0x8A, 0xB4, 0xF8};
/// The eight identity colours of accounts and senders, in order.
inline const QColor kIdentity[8] = {{0x1A, 0x73, 0xE8}, {0x18, 0x80, 0x38}, {0xE3, 0x74, 0x00},
                                    {0xD9, 0x30, 0x25}, {0x93, 0x34, 0xE6}, {0x12, 0xB5, 0xCB},
                                    {0xE5, 0x25, 0x92}, {0xA8, 0xA1, 0x16}};
/// A mail body's own ground and text in the light theme (the signature's preview); the text
/// colour is also the ready-made signatures' ink.
inline const QColor kMailGround{0xFF, 0xFF, 0xFF};
inline const QColor kMailInk{0x20, 0x21, 0x24};
/// The ready-made signatures' other colours: the highlight's words and the grey details.
inline const QColor kSignatureOnAccent{0xFF, 0xFF, 0xFF};
inline const QColor kSignatureSubtle{0x5F, 0x63, 0x68};
/// The quote frame of a reply or forward, as mail programs write it.
inline constexpr char kQuoteStyle[] =
    "border-left:3px solid #e3e5e8;margin:0 0 0 2px;padding-left:12px;color:#5f6368";
/// The printable copy's style sheet after its font list.
inline constexpr char kPrintStyle[] =
    ";color:#202124;margin:28px;max-width:820px}h1{font-size:20px;margin:0 0 12px}.meta{color:"
    "#5f6368;font-size:13px;line-height:1.6;margin-bottom:16px;border-bottom:1px solid #eee;"
    "padding-bottom:12px}img{max-width:100%;height:auto}table{max-width:100%}a{color:#1a73e8}";
/// The discovery banner of a free account's new mailbox: nothing found (pale yellow, dark
/// amber) or a server found (pale green, dark green).
inline const KToneColors kDiscoveryManual = kToneOn({0x7A, 0x5B, 0x00}, {0xFF, 0xF3, 0xCD});
inline const KToneColors kDiscoveryFound = kToneOn({0x13, 0x73, 0x33}, {0xE6, 0xF4, 0xEA});
/// The calendar: Sunday and holiday text, Saturday text, their day backgrounds in the month
/// grid and the three heat levels of the year view, each in the light and the dark theme.
inline const QColor kCalSunLight{0xD9, 0x30, 0x25};
inline const QColor kCalSunDark{0xF2, 0x8B, 0x82};
inline const QColor kCalSatLight{0x1A, 0x73, 0xE8};
inline const QColor kCalSatDark{0x8A, 0xB4, 0xF8};
inline const QColor kCalSunBgLight{0xFD, 0xF5, 0xF5};
inline const QColor kCalSunBgDark{0x2B, 0x22, 0x23};
inline const QColor kCalSatBgLight{0xF4, 0xF7, 0xFE};
inline const QColor kCalSatBgDark{0x20, 0x24, 0x2D};
inline const QColor kCalHeatLight[3] = {{0xE8, 0xF0, 0xFE}, {0xC6, 0xDA, 0xFC}, {0x8A, 0xB4, 0xF8}};
inline const QColor kCalHeatDark[3] = {{0x25, 0x32, 0x48}, {0x2F, 0x4A, 0x75}, {0x4F, 0x7C, 0xC4}};
/// The weekdays-only chip when on: text, ground and border; in the dark theme on its own ground.
inline const KToneColors kCalChipOn{{0x19, 0x67, 0xD2}, {0xE8, 0xF0, 0xFE}, {0xAE, 0xCB, 0xFA}};
inline const QColor kCalChipOnDarkGround{0x25, 0x32, 0x48};
/// The calendar's marks: today, the segments and bars without a colour of their own; the now
/// line of today's list.
inline const QColor kCalToday{0x1A, 0x73, 0xE8};
inline const QColor kCalNow{0xEA, 0x43, 0x35};
/// The colours an entry may take, in the editor's order.
inline const QColor kCalSwatches[8] = {{0x1A, 0x73, 0xE8}, {0x18, 0x80, 0x38}, {0xE3, 0x74, 0x00},
                                       {0xD9, 0x30, 0x25}, {0x93, 0x34, 0xE6}, {0x12, 0xB5, 0xCB},
                                       {0xE5, 0x25, 0x92}, {0x5F, 0x63, 0x68}};
/// The settings' status tones (the pill's text, ground and border): green for what is
/// connected, included or saved, amber for what is coming soon; and the darker text of a done
/// box on the green.
inline const KToneColors kStatusGreen{{0x18, 0x80, 0x38}, {0xE6, 0xF4, 0xEA}, {0xB7, 0xE1, 0xC2}};
inline const KToneColors kStatusAmber{{0x7A, 0x5B, 0x00}, {0xFF, 0xF3, 0xCD}, {0xFF, 0xE0, 0x82}};
inline const QColor kStatusDoneInk{0x13, 0x73, 0x33};
/// The accents the appearance page offers, in order.
inline const QColor kAccentPresets[8] = {{0x1A, 0x73, 0xE8}, {0x18, 0x80, 0x38}, {0xE3, 0x74, 0x00},
                                         {0xD9, 0x30, 0x25}, {0x93, 0x34, 0xE6}, {0x12, 0xB5, 0xCB},
                                         {0xE5, 0x25, 0x92}, {0x5F, 0x63, 0x68}};
} // namespace velmail::palette
