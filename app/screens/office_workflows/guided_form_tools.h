#pragma once

#include "core/json.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

class GuidedFormScreen;
class QLabel;
class QProgressBar;
class QPushButton;

/// The tools above the fields of some guided form sections: for a "public_invoice" form the
/// receipt reading (camera, or an image or PDF file) in its first visible section and the
/// supplier lookup in its third; for a "logistics_employee" form the address of a postal code
/// in its first and the free vehicles and fuel cards in its third, refreshed by itself when
/// the form moves to that section. One tool runs at a time across the screen (its
/// `toolsBusy`); the result or the failure shows under the buttons. Results go back through
/// the screen's `applyValues`, `addFiles` and `setFieldOptions`, and only while the view
/// lives. The screen keeps the view across sections, so its `running`, `message` and the
/// change of `step` survive them. UI thread.
class GuidedFormTools final : public QWidget {
    Q_OBJECT
public:
    enum class Tool { Scan, ReadFile, Supplier, Postal, Availability };

    explicit GuidedFormTools(GuidedFormScreen *screen, int step, QWidget *parent = nullptr);

    /// The view's section index among the visible ones and whether the screen lets a tool
    /// run. A logistics view moving to index 2 while enabled refreshes the availability once,
    /// right after the frame that shows it.
    void setState(int step, bool enabled);
    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] bool running() const { return m_running; }
    [[nodiscard]] const QString &message() const { return m_message; }
    /// The tools offered at the current step, in order (none: the view takes no space).
    [[nodiscard]] QList<Tool> tools() const;

    /// The model's `tools` text, else its `labels` text, else `fallback`.
    [[nodiscard]] QString label(const char *key, const QString &fallback) const;
    /// A fixed text of the tools in the session language.
    [[nodiscard]] static QString fixed(const char *key);

    QCoro::Task<void> run(Tool tool);

private:
    void rebuild();
    void setRunning(bool running);
    QCoro::Task<kjson::Object> get(kjson::Object query);
    QCoro::Task<void> availability();
    QCoro::Task<void> postal();
    QCoro::Task<void> supplier();
    QCoro::Task<void> ocr(bool camera);
    [[nodiscard]] bool invoice() const;
    [[nodiscard]] bool logistics() const;

    QPointer<GuidedFormScreen> m_screen;
    int m_step;
    bool m_enabled = true;
    bool m_running = false;
    QString m_message;
    QList<QPushButton *> m_buttons;
    QProgressBar *m_progress;
    QLabel *m_messageLabel;
    QWidget *m_row;
    QString m_rowKey;
};
