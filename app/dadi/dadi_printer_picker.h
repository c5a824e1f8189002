#pragma once

#include "dadi/dadi_printers.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;
class KLoading;
class DadiPrinterTile;

/// A text of the printer picker's table ("printer", "searching", "none", "rename", …) in the
/// floor language: the language's own text, for the extra languages the English text through
/// their dictionary, else Portuguese, English, Japanese. A key the table lacks is shown as is.
[[nodiscard]] QString dadiPrinterText(const QString &key);

/// The panel of a print dialog in which the worker chooses the printer: the registry's printers
/// merged with what this device finds, a sensible one preselected (the current choice, the last
/// one used here, a USB or found one, else the first), each with its state, and a naming dialog
/// that saves a friendly name, place and label-roll width for every floor device.
///
/// Labels-only panels offer the label printers and list the others apart (dimmed, only their
/// names editable); otherwise the printers of `kind` are offered. The change function is called
/// with the chosen record, or with none when nothing is left to choose; after a refresh it is
/// called again with the new record of the same printer.
///
/// The panel loads when first shown and on its refresh button. Owned by its parent; UI thread;
/// every step after a wait re-checks that the panel still exists.
class DadiPrinterPicker final : public QWidget {
    Q_OBJECT
public:
    using Change = std::function<void(std::optional<DadiPrinter>)>;

    struct Options {
        Change onChange;
        bool enabled = true;
        bool labelsOnly = false;
        bool compact = false;
        QString kind = QStringLiteral("office");
    };

    explicit DadiPrinterPicker(Options options, QWidget *parent = nullptr);
    ~DadiPrinterPicker() override;

    /// Scans, merges with `reg` (fetched from the registry when not given), shows the list and
    /// preselects. Ignored while a refresh runs.
    QCoro::Task<void> refresh(std::optional<QList<DadiPrinterRow>> reg = std::nullopt);
    /// Chooses the printer of the pool with this key (a tap on its tile).
    QCoro::Task<void> choose(QString key);
    /// Opens the naming dialog of the listed printer with this key.
    QCoro::Task<void> rename(QString key);

    void setChoiceEnabled(bool enabled);
    void setCompact(bool compact);
    void setLabelsOnly(bool labelsOnly);
    void setKind(const QString &kind);
    void setOthersOpen(bool open);

    [[nodiscard]] const QList<DadiPrinter> &printers() const { return m_printers; }
    /// The choosable printers, in list order.
    [[nodiscard]] QList<DadiPrinter> pool() const;
    /// The printers listed apart in a labels-only panel.
    [[nodiscard]] QList<DadiPrinter> others() const;
    [[nodiscard]] const std::optional<DadiPrinter> &selection() const { return m_selection; }
    [[nodiscard]] const QString &lastUsedKey() const { return m_lastUsed; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool othersOpen() const { return m_othersOpen; }
    [[nodiscard]] const QString &errorText() const { return m_error; }
    [[nodiscard]] bool choiceEnabled() const { return m_options.enabled; }
    [[nodiscard]] bool compact() const { return m_options.compact; }
    /// How many refreshes have finished (0 until the first list from the scan is shown).
    [[nodiscard]] int refreshes() const { return m_refreshes; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> start();
    void showList(QList<DadiPrinter> list);
    void pickDefault();
    void select(const DadiPrinter &printer);
    void clearSelection();
    /// Preselects once the next frame is drawn (after a change of flags).
    void pickSoon();
    [[nodiscard]] bool inPool(const DadiPrinter &printer) const;
    [[nodiscard]] bool isOther(const DadiPrinter &printer) const;
    /// The listed record with this key, or null.
    [[nodiscard]] DadiPrinter *listed(const QString &key);
    void redraw();

    Options m_options;
    QList<DadiPrinter> m_printers;
    std::optional<DadiPrinter> m_selection;
    /// Whether the selection is a record of the list shown now (a refresh brings new records).
    bool m_selectionCurrent = false;
    QString m_lastUsed;
    bool m_busy = false;
    bool m_othersOpen = false;
    bool m_started = false;
    int m_refreshes = 0;
    QString m_error;

    QLabel *m_heading = nullptr;
    KLoading *m_spinner = nullptr;
    QLabel *m_searching = nullptr;
    QToolButton *m_refresh = nullptr;
    QWidget *m_tiles = nullptr;
    QVBoxLayout *m_tileColumn = nullptr;
    QLabel *m_none = nullptr;
    QLabel *m_errorLabel = nullptr;
    QToolButton *m_othersButton = nullptr;
    QWidget *m_otherTiles = nullptr;
    QVBoxLayout *m_otherColumn = nullptr;
    QList<QPointer<DadiPrinterTile>> m_tileWidgets;
};
