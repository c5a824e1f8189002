#pragma once

#include "core/json.h"
#include "core/picked_file.h"
#include "screens/receivables/model/receivables_page.h"
#include "ui/kit/action_button.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class KKpiTile;

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class KActionButton;
class KFlowLayout;
class KLoadCycle;
class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

/// The small views every receivables page builds the same way. UI thread; each belongs to the
/// layout it is put into.
namespace rvkit {

/// A compact action button with view key `key` (the caption is its accessible name): the
/// Material icon `icon` (none when empty) in white on the solid kinds and in `outlineInk` on
/// an outline.
[[nodiscard]] KActionButton *actionButton(const QString &key, const QString &caption,
                                          const QString &icon, KActionKind kind,
                                          std::function<void()> pressed, const QColor &outlineInk);
/// A flat text-only tool button with view key `key`, its caption also its accessible name,
/// under a pointing hand.
[[nodiscard]] QToolButton *textButton(const QString &key, const QString &caption);

/// The column a page draws its content into.
struct PageColumn {
    QWidget *content = nullptr;
    QVBoxLayout *column = nullptr;
};
/// A new content widget named `key` (margins 14, 24 at the foot; 14 between blocks) whose
/// first item is the slot of `cycle`'s reload pane `paneKey` (`KReloadFailure::InlinePane`).
[[nodiscard]] PageColumn pageColumn(KLoadCycle &cycle, const QString &key, const QString &paneKey);

} // namespace rvkit

/// One button of the ledger's hero: its view key, caption, icon, whether it is primary, and
/// what pressing it does.
struct RvHeroButton {
    QString key;
    QString label;
    QIcon icon;
    bool primary = false;
    std::function<void()> pressed;
};

/// One line of plain text in the kit's type, cut with an ellipsis at the width it gets (it takes
/// no width of its own in a layout); the text is its accessible name. Owned by its parent; UI
/// thread.
class RvElidedLine final : public QWidget {
public:
    RvElidedLine(QString text, qreal px, QFont::Weight weight, QColor color);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color;
};

/// The ledger's head: a navy tile with the title, its reading and the subtitle, and a wrap of
/// buttons (primary ones navy, the others white). From 1100 px of width the texts and the
/// buttons stand side by side (5 : 6), narrower the buttons go under the texts; up to 640 px
/// the tile stands above the texts and each button is (width − 38) / 2 wide. The entry form
/// uses it too. Owned by its screen; UI thread.
class RvHero final : public QWidget {
    Q_OBJECT
public:
    /// `tileIcon`: the Material name of the tile's mark.
    RvHero(const QString &title, const QString &kana, const QString &subtitle,
           QList<RvHeroButton> buttons, const QString &tileIcon = QStringLiteral("send"),
           QWidget *parent = nullptr);
    /// Lays the block out for `width` pixels.
    void setWidth(int width);
    void setBusy(bool busy);
    [[nodiscard]] QList<KActionButton *> buttons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void arrange();

    QWidget *m_texts;
    QBoxLayout *m_textsLayout;
    QWidget *m_buttonsHost;
    KFlowLayout *m_flow;
    QBoxLayout *m_layout;
    QList<KActionButton *> m_buttons;
    int m_width = -1;
};

/// A key figure of the ledger ("receivables-kpi"), a stacked key-figure tile: a stripe of its
/// tone along the left edge, the tone's icon, the label in grey and the value in bold beside
/// it on one line, as wide as both (at most 460). Laid out again on a change of the text scale.
[[nodiscard]] KKpiTile *rvKpiTile(const QString &label, const QString &value, const QString &tone);

/// The dialog of one ledger action ("settle", "bulk_settle", "delete", "bulk_delete",
/// "reset_imported_receivables"): its fields, validated on confirm; `confirm` sends the body
/// through the screen's poster and, on a result (a partial success included), marks the
/// action done, closes the dialog and shows the answer's message. A failure keeps the dialog
/// and its fields with the poster's last error in red. While it works nothing can be changed
/// or confirmed again. Owned by the overlay that shows it; UI thread.
class RvActionDialog final : public QWidget {
    Q_OBJECT
public:
    using Send = std::function<QCoro::Task<std::optional<kjson::Object>>(
        kjson::Object body, std::optional<RPickedFile> file)>;

    RvActionDialog(QString action, std::optional<RvRow> row, QStringList ids, kjson::Labels labels,
                   QString today, Send send, std::function<QString()> lastError,
                   std::shared_ptr<bool> done, QWidget *parent = nullptr);

    [[nodiscard]] QString action() const { return m_action; }
    [[nodiscard]] bool isBulk() const { return m_bulk; }
    [[nodiscard]] bool isSettle() const { return m_settle; }
    [[nodiscard]] bool isReset() const { return m_reset; }
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] bool isWorking() const { return m_working; }
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] const std::optional<RPickedFile> &file() const { return m_file; }
    [[nodiscard]] QString documentType() const { return m_documentType; }
    /// The request body of the fields as they stand, in the order the server reads them.
    [[nodiscard]] kjson::Object body() const;
    /// Checks the fields and shows their messages; true when all are valid.
    bool validate();

    QCoro::Task<void> confirm();
    QCoro::Task<void> chooseDate();
    QCoro::Task<void> chooseFile();

private:
    [[nodiscard]] QString t(const char *key) const;
    void setWorking(bool working);
    void setError(const QString &error);
    void updateRemaining();
    void updateFile();
    void setFieldError(QLabel *label, const QString &text);

    QString m_action;
    std::optional<RvRow> m_row;
    QStringList m_ids;
    kjson::Labels m_labels;
    QString m_today;
    Send m_send;
    std::function<QString()> m_lastError;
    std::shared_ptr<bool> m_done;
    bool m_bulk;
    bool m_settle;
    bool m_reset;
    double m_balance = 0;
    QString m_title;
    QString m_documentType = QStringLiteral("receipt");
    std::optional<RPickedFile> m_file;
    bool m_working = false;
    QString m_error;

    QLineEdit *m_amount = nullptr;
    QLabel *m_amountError = nullptr;
    QLabel *m_remaining = nullptr;
    QLineEdit *m_date = nullptr;
    QLabel *m_dateError = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QLineEdit *m_confirmText = nullptr;
    QLabel *m_confirmError = nullptr;
    QComboBox *m_types = nullptr;
    QPushButton *m_fileButton = nullptr;
    QToolButton *m_dropFile = nullptr;
    QLabel *m_errorLine = nullptr;
    QList<QWidget *> m_controls;
    QToolButton *m_cancel = nullptr;
    QPushButton *m_go = nullptr;
    QWidget *m_spinner = nullptr;
};
