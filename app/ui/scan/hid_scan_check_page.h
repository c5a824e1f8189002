#pragma once

#include <QWidget>

class HidScanTarget;
class QLabel;

/// A page for checking the 2D reader on a device before the screens that take codes are at
/// hand: an application bar with the reader's button, a scan target of priority 0 and the
/// codes it received, newest first (plain text). The QA run opens it ("hid_scan", and
/// "hid_scan:dialog" with the test dialog open). Owned by its navigator; UI thread.
class HidScanCheckPage final : public QWidget {
    Q_OBJECT
public:
    explicit HidScanCheckPage(QWidget *parent = nullptr);

    [[nodiscard]] HidScanTarget *target() const { return m_target; }
    [[nodiscard]] QStringList received() const { return m_received; }

private:
    HidScanTarget *m_target;
    QLabel *m_list;
    QStringList m_received;
};
