#pragma once

#include "core/json.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class GuidedFormScreen;
class NativeSignatureField;
class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

/// A server text as a button or menu text: "&" stays a character, not a shortcut mark.
[[nodiscard]] inline QString guidedButtonText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

/// Takes a widget out of its place for good, from the event loop (it may be the sender of the
/// signal that led here).
inline void guidedRetire(QWidget *widget)
{
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

/// The controls of one field of the guided form, kept by field name for the screen's life: the
/// caption, the control of its kind and the validation message under it. `apply` brings it in
/// line with the screen's state after every change; a text input keeps its text (and caret)
/// and follows later answers only through `setText`. Owned by the screen (parked between two
/// frames); UI thread.
class GuidedFieldBox final : public QWidget {
    Q_OBJECT
public:
    GuidedFieldBox(GuidedFormScreen *screen, const kjson::Object &field);

    [[nodiscard]] GuidedFormScreen *screen() const { return m_screen; }
    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] const QString &kind() const { return m_kind; }
    /// Whether the field takes a whole row of the grid from 620 pixels.
    [[nodiscard]] bool fullWidth() const;
    [[nodiscard]] static bool isTextKind(const QString &kind);
    /// Shows `field` (its options, flags and answer) as the screen's state says now.
    void apply(const kjson::Object &field);
    /// Runs the field's rules and shows or hides the message; true when it passes.
    bool check();
    void setMessage(const QString &message);
    [[nodiscard]] QString message() const;
    /// A text input's text; sets it without storing an answer.
    [[nodiscard]] QString text() const;
    void setText(const QString &text);

    /// The control: the line or multi-line input, drop-down, check box or signature pad.
    [[nodiscard]] QWidget *input() const;
    [[nodiscard]] QComboBox *combo() const { return m_combo; }
    [[nodiscard]] QList<QAbstractButton *> chips() const;
    [[nodiscard]] QPushButton *fileButton() const { return m_fileButton; }
    [[nodiscard]] QToolButton *cameraButton() const { return m_cameraButton; }
    /// The remove button of each listed file, in order.
    [[nodiscard]] QList<QToolButton *> removeButtons() const;
    [[nodiscard]] QAction *clearAction() const { return m_clear; }
    [[nodiscard]] QAction *calendarAction() const { return m_calendar; }
    /// Opens the date (and time) picker as a tap on the input does.
    void openPicker();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTextInput();
    void applyText();
    void applySelect();
    void applyChips();
    void applyFiles();
    [[nodiscard]] bool busy() const;
    [[nodiscard]] bool flag(const char *key) const;

    QPointer<GuidedFormScreen> m_screen;
    kjson::Object m_field;
    QString m_name;
    QString m_kind;
    QVBoxLayout *m_column;
    QLabel *m_caption = nullptr;
    QLabel *m_message;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_area = nullptr;
    QAction *m_calendar = nullptr;
    QAction *m_clear = nullptr;
    QComboBox *m_combo = nullptr;
    QString m_comboIdentity;
    QWidget *m_chips = nullptr;
    QCheckBox *m_check = nullptr;
    NativeSignatureField *m_pad = nullptr;
    QWidget *m_preview = nullptr;
    QPushButton *m_fileButton = nullptr;
    QToolButton *m_cameraButton = nullptr;
    QWidget *m_fileRows = nullptr;
    bool m_applying = false;
};

/// The grid of a section's fields: from 620 pixels wide the full kinds take a row and the
/// others (W − 16) / 2, two to a row; narrower, every field takes the row. 16 pixels between
/// fields. It does not own the boxes' life beyond its own (the screen parks them first). UI
/// thread.
class GuidedFieldGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTwoFrom = 620;
    static constexpr int kGap = 16;

    explicit GuidedFieldGrid(QList<GuidedFieldBox *> boxes, QWidget *parent = nullptr);
    /// Each box's rectangle at `width`, and the height it all takes.
    [[nodiscard]] QList<QRect> placesAt(int width, int *height = nullptr) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Places {
        int width = 0;
        int height = 0;
        QList<QRect> rects;
    };
    /// The places worked out at the last few widths a layout asked about, while nothing they
    /// depend on changed (a box's change reaches the grid as a layout request).
    [[nodiscard]] Places placesFor(int width) const;

    QList<QPointer<GuidedFieldBox>> m_boxes;
    mutable QList<Places> m_places;
};
