#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

/// One line of a payment statement as the editor holds it: the texts the user types (sent as
/// typed; the server computes the amounts) and the note a deduction line was loaded with. Value;
/// UI thread.
struct MpLine {
    bool haisou = false; ///< the statement's delivery line
    QString name;
    QString qty;
    QString unit;
    QString unitPrice;
    QString subtotal;
    QString note;

    /// A line from a line map of the answer (every key read as text).
    [[nodiscard]] static MpLine from(const kjson::Object &map, bool haisou = false);
    /// The map sent for the line: `name`, `qty`, `unit` (not for the delivery line),
    /// `unit_price`, `subtotal` (trimmed, "0" when empty) and, for a deduction line, `note`.
    [[nodiscard]] kjson::Object toJson(bool deduct = false) const;
};
using MpLineRef = std::shared_ptr<MpLine>;

/// The lines of a statement: the delivery line (or none), the payment and the deduction lines.
struct MpLines {
    MpLineRef haisou;
    QList<MpLineRef> pay;
    QList<MpLineRef> deduct;

    /// From the statement's `lines` map: the delivery line always (empty without one), then
    /// the map entries of `pay` and `deduct` in order.
    [[nodiscard]] static MpLines from(const kjson::Object &lines);
    /// The body of a save or a preview: `gen_action` = `verb`, `statement_id`, `haisou` (only
    /// while there is one), `pay`, `deduct`.
    [[nodiscard]] kjson::Object body(const QString &verb, qint64 statementId) const;
    /// The trimmed names of the named lines whose subtotal reads as zero, delivery line first.
    [[nodiscard]] QStringList zeroNamed() const;
};

/// True when a subtotal counts as zero for the save warning: the trimmed text read as a whole
/// floating-point number (sign, decimals, exponent, "inf", "nan") equals 0; a text that does not
/// read so counts as 0, not-a-number does not.
[[nodiscard]] bool mpSubtotalIsZero(const QString &text);
