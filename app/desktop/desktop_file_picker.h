#pragma once

#include "core/file_picker.h"

/// The desktop's file picker: a Qt file dialog over the active window, opened with `open()`
/// and awaited, with the options' title, name filters, start folder and single or multiple
/// choice. Installed as the platform picker when the program loads. UI thread.
class KDesktopFilePicker final : public KFilePicker {
public:
    QCoro::Task<QStringList> choose(KPickOptions options) override;

    /// View key of the dialog, for automated runs.
    static constexpr const char kDialogKey[] = "file-picker-dialog";
};
