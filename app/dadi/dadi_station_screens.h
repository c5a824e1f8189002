#pragma once

class KAreaRegistry;

/// The floor's device screens reachable by class name: "DadiStockStationScreen" (the operator
/// station over a stock desk: badge reader, QR scan and a withdrawal recorded under the
/// operator), "DadiScanPageScreen" and "DadiScanCameraScreen" (pages that open the QR scan page
/// as they appear, in reader and camera mode) and "DadiScanOverDialogScreen" (the same over a
/// dialog).
void registerDadiDeviceScreens(KAreaRegistry &registry);
