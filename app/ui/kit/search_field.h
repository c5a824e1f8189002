#pragma once

#include <QLineEdit>

class QAction;

/// The dense search field: a search mark at the start and, only while it holds text, its own
/// clear action at the end. Typing emits changed(text); Enter emits submitted(text); the clear
/// action empties the field and emits submitted("") without a changed(""). (QLineEdit's own
/// clear button would report the emptied text as an edit.) Owned by its screen; UI thread.
class KSearchField final : public QLineEdit {
    Q_OBJECT
public:
    explicit KSearchField(const QString &hint = {}, bool autofocus = false,
                          QWidget *parent = nullptr);
    /// The clear action (visible only with text).
    [[nodiscard]] QAction *clearAction() const { return m_clear; }

signals:
    void changed(const QString &text);
    void submitted(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QAction *m_clear;
    bool m_autofocus;
    bool m_focusedOnce = false;
};
