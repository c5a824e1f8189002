#pragma once

#include <QtGlobal>

// Font sizes of the mail area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace mail_type {

/// Attachments page.
inline constexpr int kAttachmentsPagePx = 18;

/// Tile.
inline constexpr int kTilePx = 13;

/// Quota box.
inline constexpr int kQuotaBoxTitlePx = 12;
inline constexpr int kQuotaBoxPx = 11;

/// Folder drawer.
inline constexpr int kFolderDrawerPx = 19;
inline constexpr int kFolderDrawerHeadPx = 12;
inline constexpr int kFolderDrawerPx2 = 12;

/// Sheet row.
inline constexpr int kSheetRowPx = 15;

/// Folder delegate.
inline constexpr int kFolderDelegatePx = 13;
inline constexpr int kFolderDelegateBadgePx = 11;
inline constexpr int kFolderDelegateNamePx = 15;

/// Compose fab.
inline constexpr int kComposeFabPx = 14;

/// Mail body view.
inline constexpr int kMailBodyViewPx = 14;

/// Rebuild bar.
inline constexpr int kRebuildBarPx = 12;

/// Show document.
inline constexpr int kShowDocumentPx = 14;

/// Footer.
inline constexpr int kFooterPx = 12;

/// Saas quota banner.
inline constexpr int kSaasQuotaBannerPx = 13;

/// Cc toggle.
inline constexpr int kCcTogglePx = 13;

/// Scheduled screen.
inline constexpr int kScheduledScreenTitlePx = 14;
inline constexpr int kScheduledScreenDetailPx = 13;

/// Search screen.
inline constexpr int kSearchScreenFieldPx = 16;

/// Refresh mode.
inline constexpr int kRefreshModeFieldPx = 14;

/// Confirm.
inline constexpr int kConfirmPx = 17;

} // namespace mail_type
