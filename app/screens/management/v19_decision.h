#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QPlainTextEdit;
class QPushButton;

/// The confirmation sheet of the management pages' decisions (approve, stamp, return, reject):
/// a title, an optional reason field and one button in the decision's colour. It sends nothing
/// itself; the caller posts its own action with the reason it returns.
///
/// The reason field shows when a reason is needed or a hint is given (the hint, else the shared
/// "v19_reason", as its placeholder); it is 2 lines high and grows to 5. With `needReason` the
/// button stays disabled until the trimmed reason has 2 characters, and the field takes the
/// focus. Ctrl+Enter presses the button when it is enabled. Esc, a click outside and dragging
/// the handle down dismiss the sheet. Owned by its overlay; UI thread.
class V19DecisionSheet final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 16;
    static constexpr int kButtonHeight = 48;
    static constexpr int kMinLines = 2;
    static constexpr int kMaxLines = 5;
    static constexpr int kMinReason = 2;

    V19DecisionSheet(const QColor &colour, const QString &actionLabel, const QString &hint,
                     const QString &title, bool needReason, QWidget *parent = nullptr);

    /// The reason field, or null when the sheet has none.
    [[nodiscard]] QPlainTextEdit *reasonField() const { return m_reason; }
    [[nodiscard]] QPushButton *confirmButton() const { return m_confirm; }
    /// What the button returns now: the reason trimmed ("" without a field).
    [[nodiscard]] QString result() const;
    /// Presses the button when it is enabled: the sheet closes with `result()`.
    void confirm();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void follow();
    void fitReason();
    void snapToContent();

    bool m_needReason;
    QPlainTextEdit *m_reason = nullptr;
    QPushButton *m_confirm = nullptr;
    int m_fittedLines = 0;
};

/// Opens the decision sheet over the window of `context` and completes with the reason
/// (trimmed; "" without a field or when it was left empty), or nothing when the sheet was
/// dismissed. The callers give green for an approval and strong red for a return.
[[nodiscard]] QCoro::Task<std::optional<QString>> v19Decision(QWidget *context, QColor colour,
                                                              QString actionLabel, QString hint,
                                                              QString title,
                                                              bool needReason = false);
