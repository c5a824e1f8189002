#pragma once

#include "core/json.h"
#include "screens/monthly_report/model/dpr_print_page.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class KKitLabel;
class KMrButton;

namespace dpr {

using area::monthly_report::DprPrintDepartment;
using area::monthly_report::DprPrintOption;
using area::monthly_report::DprPrintPage;
using area::monthly_report::DprPrintTexts;

/// What the print options dialog chooses.
struct PrintChoices {
    /// Department ids in the order they were added.
    QList<qint64> departments;
    QString format = QStringLiteral("full");
    QString lang;
    bool includeUnallocated = false;
};

/// The choices a print starts from: the shown department (0 when its id is no whole number),
/// "full", the page's language when it is "jp", "pt" or "en" (else "jp"), nothing unallocated.
[[nodiscard]] PrintChoices initialChoices(const DprPrintPage &page);
/// The PDF request's query: the kept query with `op` "pdf", the page's snapshot, the
/// departments, format and language, and `include_unallocated` "1" only when ticked.
[[nodiscard]] kjson::Object printQuery(const kjson::Object &query, const DprPrintPage &page,
                                       const PrintChoices &choices);
/// The PDF's file name: "department-performance-" and the period's value.
[[nodiscard]] QString printFileName(const DprPrintPage &page);

/// The print options ("dpr_print_dialog"): the note, the format, the language
/// ("dpr_print_lang"), all/none, one tick box per department ("dpr_print_dep_<id>"), the
/// unallocated figures, the red hint while nothing is ticked, cancel and preview
/// ("dpr_print_go", disabled while nothing is ticked). Owned by its overlay; UI thread.
class PrintDialog final : public QWidget {
    Q_OBJECT
public:
    explicit PrintDialog(const DprPrintPage &page, QWidget *parent = nullptr);
    [[nodiscard]] const PrintChoices &choices() const { return m_choices; }
    /// Called with the choices when the preview button closes the dialog.
    void setOnPreview(std::function<void(const PrintChoices &)> onPreview)
    {
        m_onPreview = std::move(onPreview);
    }

private:
    void sync();

    PrintChoices m_choices;
    QList<QPair<qint64, QCheckBox *>> m_boxes;
    KKitLabel *m_hint = nullptr;
    KMrButton *m_go = nullptr;
    std::function<void(const PrintChoices &)> m_onPreview;
};

/// Shows the print options over `context`'s window; the choices when the user asked for the
/// preview, none when cancelled or dismissed.
QCoro::Task<std::optional<PrintChoices>> askPrint(QWidget *context, DprPrintPage page);

} // namespace dpr
