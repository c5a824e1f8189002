#pragma once

#include "core/json.h"
#include "screens/pages/model/native_page.h"
#include "ui/kit/date_picker.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

/// The rules of a page's filter row: the current value of a filter, its choices, what a
/// multiple choice sends, how the date picker opens. Pure functions except `askMulti`; UI
/// thread for the dialog, any thread for the rest.
namespace npf {

/// One choice of a "select" or "multi_select" filter, by the text forms of its keys.
using Option = area::pages::NativePageOption;

/// The filter's current value: the query's entry under its `name` when the query holds one
/// (also an empty one), else the text form of its `value`.
[[nodiscard]] QString current(const kjson::Object &query,
                              const area::pages::NativePageFilter &filter);
/// The filter's options in payload order, the first of equal values kept; `multi` leaves out
/// the options whose value is empty.
[[nodiscard]] QList<Option> options(const area::pages::NativePageFilter &filter, bool multi);
/// The selected values of a multiple choice: the parts of `current` split at "," that are
/// option values exactly, in option order; every option when `current` is empty and an empty
/// value means all.
[[nodiscard]] QStringList selection(const QList<Option> &options, const QString &current,
                                    bool emptyMeansAll);
/// What confirming a multiple choice sends: the ticked values sorted and joined by ","; the
/// empty text when an empty value means all and every option is ticked.
[[nodiscard]] QString multiResult(QStringList ticked, int optionCount, bool emptyMeansAll);
/// Whether the multiple choice's confirm button is enabled.
[[nodiscard]] bool canConfirm(int ticked, int optionCount);

/// How the picker of a "date" (`month` false) or "month" filter opens for `value`: on the
/// day it names (a month's "YYYY-MM" read as its 1st), else on `today`; from 1 January of
/// the earlier of 2015 and that year to 31 December of the later of that year and three years
/// after `today`'s; a month on its year list.
[[nodiscard]] KDatePickerOptions pickerOptions(const QString &value, bool month, QDate today);
/// A picked day as the filter writes it: "YYYY-MM" or "YYYY-MM-DD".
[[nodiscard]] QString pickText(QDate day, bool month);

/// The multiple-choice dialog of `filter` over `current` in `from`'s window: the choices
/// ticked as selected ("np-multi-<i>"), "common_cancel" and the `apply_label` (else
/// "common_confirm") button ("np-multi-ok"). Completes with what confirming sends, or none
/// when it was cancelled or dismissed.
[[nodiscard]] QCoro::Task<std::optional<QString>>
askMulti(QWidget *from, area::pages::NativePageFilter filter, QString current);

} // namespace npf
