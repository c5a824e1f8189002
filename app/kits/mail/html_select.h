#pragma once

#include "kits/mail/html_dom.h"

#include <QList>
#include <QString>

#include <stdexcept>

namespace velmail::html {

/// A selector the engine does not support (pseudo-classes, namespaces, malformed text).
class SelectorError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The work a hostile body may cost: selector checks and nodes made. Exceeding it throws
/// `BudgetExceeded`. One per fitting; not shared between threads.
struct WorkBudget {
    qint64 left = 0;
    void spend(qint64 units = 1);
};

class BudgetExceeded final : public std::runtime_error {
public:
    BudgetExceeded() : std::runtime_error("work budget exceeded") {}
};

/// The elements below `root` that match one complex selector (type, universal, class, id,
/// attribute with "=", "~=", "|=", "^=", "$=", "*=", quoted or not; descendant, child, "+" and
/// "~" combinators), in document order. Throws `SelectorError` for anything else.
[[nodiscard]] QList<Node *> select(const Node &root, const QString &selector,
                                   WorkBudget *budget = nullptr);
/// The same over `elements`, the elements below `root` in document order as
/// `root.descendants()` gives them (callers running many selectors list them once).
[[nodiscard]] QList<Node *> select(const Node &root, const QList<Node *> &elements,
                                   const QString &selector, WorkBudget *budget = nullptr);

} // namespace velmail::html
