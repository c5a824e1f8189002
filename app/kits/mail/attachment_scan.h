#pragma once

// The mail service's safety verdict of an attachment: asked once per attachment and run, shown
// as a chip, and confirmed before a warned or dangerous file is opened or downloaded.

#include "core/json.h"
#include "kits/mail/model.h"
#include "ui/kit/chip_button.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace velmail {

class L;

struct ScanReason {
    QString code;
    QString detail;
    QString where;
};

struct ScanEntry {
    bool encrypted = false;
    QString name;
    qint64 size = 0;
};

/// A verdict ("safe", "warn", "danger"; any other status as it is). Plain value; any thread.
struct AttachmentScan {
    QString status = QStringLiteral("warn");
    QString engine;
    QList<ScanReason> reasons;
    QList<ScanEntry> entries;
    qint64 entryCount = 0;

    [[nodiscard]] static AttachmentScan fromJson(const kjson::Object &json);
    /// "warn" with the one reason "scan_error": what the kit assumes when it cannot ask.
    [[nodiscard]] static AttachmentScan fallback();
    [[nodiscard]] bool isSafe() const { return status == u"safe"; }
    [[nodiscard]] bool isDanger() const { return status == u"danger"; }
    [[nodiscard]] bool needsConfirm() const { return status == u"warn" || status == u"danger"; }
};

/// The verdict of one attachment: GET "attachment/<uid>/scan" (folder, part, filename) once per
/// session scope, folder, uid and part for the run, shared by callers that ask while it runs. A
/// failure gives the fallback and is forgotten, so the next caller asks again. Never fails. UI
/// thread.
QCoro::Task<AttachmentScan> scanAttachment(qint64 uid, QString folder, MailAttachment attachment);
/// Forgets every verdict (the kit's wipe).
void clearScanCache();
/// "scanr_<code>" with "{d}" filled, empty brackets (also full-width) dropped, and
/// " — in: <where>" when the reason names a place.
[[nodiscard]] QString scanReasonText(const L &l, const ScanReason &reason);

/// The label of a verdict's chip ("Checking…" while none is known).
[[nodiscard]] QString scanChipLabel(const L &l, const std::optional<AttachmentScan> &scan);
/// The look of a verdict's chip (`palette::kScanChip` in the verdict's ink, fill and border;
/// while none is known the theme's muted ink on grey, without a border).
[[nodiscard]] KChipStyle scanChipStyle(const std::optional<AttachmentScan> &scan);
/// The verdict's small rounded chip (icon and label; tip on hover), a `KChipButton`. A click on
/// a verdict that asks a confirmation is the chip's (`onTap`); another reaches the widget under
/// it. Follows the kit's theme. Owned by `parent`; UI thread.
[[nodiscard]] KChipButton *scanChip(std::optional<AttachmentScan> scan,
                                    std::function<void()> onTap = {}, QWidget *parent = nullptr);
/// Shows `scan` on a chip made by `scanChip`.
void setScanChipVerdict(KChipButton *chip, std::optional<AttachmentScan> scan);

/// The question before a warned or dangerous file opens (`open`) or downloads: the reasons, the
/// archive's first 30 entries, and for danger a tick "I understand the risk…" that enables the
/// red "scan-confirm" button. True only when that button closed it. UI thread; no nested loop.
QCoro::Task<bool> showScanDialog(QWidget *context, MailAttachment attachment, AttachmentScan scan,
                                 bool open);

} // namespace velmail

Q_DECLARE_METATYPE(velmail::AttachmentScan)
