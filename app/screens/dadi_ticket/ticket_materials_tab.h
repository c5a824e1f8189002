#pragma once

#include "core/json.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_ticket/model/gyoumu_page.h"
#include "screens/dadi_ticket/ticket_step_card.h"
#include "ui/kit/placing_layout.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class DadiRowList;
class QPushButton;
class QLabel;

/// The materials of a work order as the ticket shows them: the filter bar, the painted rows
/// (photo, name, state, quantity, order, arrival and stock texts, uses) and the detail dialog;
/// and the business case's material table. Everything comes ready-made from the station
/// answer; nothing here calls the server but the photos. UI thread.

/// The materials shown for a filter key, in answer order: all for "all", else those whose
/// `filters` list holds that key as a text (a number 5 is not the key "5").
[[nodiscard]] QList<DadiTicketMaterial>
dadiVisibleMaterials(const QList<DadiTicketMaterial> &materials, const QString &key);

/// One item of a material row's second line.
struct DadiMaterialItem {
    enum class Kind { Pill, Text, Grey, Late };
    Kind kind = Kind::Text;
    QString text;
    QString tone; ///< the pill's tone word
};
/// The second line of a material row, in order: the state pill (when it has a label),
/// `qty_label`, `ordered`, `eta` (late: bold red, else grey), `arrived`, `stock_detail`
/// (grey), one item per use.
[[nodiscard]] QList<DadiMaterialItem> dadiMaterialItems(const DadiTicketMaterial &material);

/// A use of a material: its non-empty `by`, `process` and `at` joined by `separator`.
[[nodiscard]] QString dadiUsageText(const DadiTicketMaterialUse &use, const QString &separator);

/// The materials tab: the header panel with the title and one button per filter
/// ("dadi-material-filter-<index>"), the `empty_filter` text when nothing is visible, then the
/// painted rows ("dadi-material-rows"); a row opens the detail dialog. A filter button runs
/// `onSelect` with its key. Owned by its parent; UI thread.
class DadiMaterialsTab final : public QWidget {
    Q_OBJECT
public:
    DadiMaterialsTab(const QList<DadiTicketMaterial> &materials,
                     const QList<DadiTicketMaterialFilter> &filters, const QString &selected,
                     const DadiTicketLabels &labels, DadiS texts,
                     std::function<void(const QString &key)> onSelect, QWidget *parent = nullptr);

    [[nodiscard]] QList<QPushButton *> filterButtons() const { return m_buttons; }
    /// The rows, or null when no material is visible.
    [[nodiscard]] DadiRowList *rows() const { return m_rows; }
    [[nodiscard]] QLabel *emptyLabel() const { return m_empty; }

    /// Opens the detail dialog of a material over this tab's window.
    void openDetail(const DadiTicketMaterial &material);

private:
    DadiTicketLabels m_labels;
    DadiS m_texts;
    QList<QPushButton *> m_buttons;
    DadiRowList *m_rows = nullptr;
    QLabel *m_empty = nullptr;
};

/// The facts of the material detail: boxes (label over value) in answer order, two to a line
/// from 520 logical pixels of width on, else one. Owned by its parent; UI thread.
class DadiFactsGrid final : public KPlacingWidget {
    Q_OBJECT
public:
    explicit DadiFactsGrid(const QList<DadiTicketFact> &facts, QWidget *parent = nullptr);

    static constexpr int kTwoColumns = 520;
    static constexpr int kGap = 10;
    /// A box's width in a grid `width` wide.
    [[nodiscard]] static int boxWidth(int width);
    [[nodiscard]] QList<QWidget *> boxes() const { return m_boxes; }

    [[nodiscard]] QSize sizeHint() const override;

private:
    int place(int width, bool apply) const override;
    QList<QWidget *> m_boxes;
};

/// The content of the material detail dialog ("dadi-material-detail", at most 760 × 720):
/// title and close button, then photo, name, state, SKU and the material grade when it differs
/// from the name, the facts, the uses (or `usage_empty`) and the note. `onClose` closes it.
[[nodiscard]] QWidget *dadiMaterialDetail(const DadiTicketMaterial &material,
                                          const DadiTicketLabels &labels, const DadiS &texts,
                                          std::function<void()> onClose);

/// The business case's material panel ("dadi-case-materials") after a gap: header with the
/// count pill, hint, `no_materials` for an empty list, and one line per material with its
/// cells (quantity, weight, drawing, and notes only when set; an empty value shows "—"). The
/// label column is 420 wide on the wide layout, else the full width. Texts from the case's
/// `labels`. Owned by `parent`.
[[nodiscard]] QWidget *dadiGyoumuMaterials(const DadiGyoumuCase &gyoumuCase, bool wide,
                                           QWidget *parent = nullptr);
