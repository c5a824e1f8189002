#pragma once

#include "core/json.h"

#include <QString>

#include <optional>
#include <utility>

/// The small records the kit's own cells read: a person as the avatar shows it and an order's
/// deadline as the due cell shows it. Texts read any value as its text (`kjson::textOrJson`:
/// numbers and flags as written, a list or map as its compact JSON, "" for none). Value types;
/// any thread.

/// A person as the round avatar shows them: the name (its tool tip, and its first letter when
/// there is no initial), the photo and the initial.
struct VaduPerson {
    VaduPerson() = default;
    VaduPerson(QString name, QString photo, QString initial)
        : name(std::move(name)), photo(std::move(photo)), initial(std::move(initial))
    {
    }
    /// A person map as it came reads as its person (`fromJson`), so a view that holds one hands
    /// it over as it is.
    VaduPerson(const kjson::Object &person) : VaduPerson(fromJson(person)) {}

    QString name;
    QString photo;
    QString initial;

    /// Reads `name`, `photo` and `initial`.
    [[nodiscard]] static VaduPerson fromJson(const kjson::Object &person);
};

/// An order's deadline as the due cell shows it: its text, its date and its tone ("late" is
/// white on red; the others colour the text).
struct VaduDue {
    QString text;
    QString date;
    QString tone;

    [[nodiscard]] static VaduDue fromJson(const kjson::Object &deadline);
};
