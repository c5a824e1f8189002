#pragma once

#include "core/json.h"
#include "screens/office_workflows/model/workflow_values.h"

#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class KKitLabel;
class QLabel;
class QToolButton;
class QVBoxLayout;

/// The office workflows' client of the floor module's server path: GET and POST
/// `<base>/api/mobile/v1/<endpoint>.php` through `KApi`, with `dadi_lang` set to the session
/// language (a caller's own `dadi_lang` is replaced). No retry, time-out or cache of its own;
/// failures arrive as the `KApiError` that `KApi` raised. Stateless; UI thread.
class DadiNextApi final {
public:
    DadiNextApi() = delete;
    [[nodiscard]] static QString urlOf(const QString &endpoint);
    static QCoro::Task<kjson::Object> get(QString endpoint, kjson::Object query = {});
    static QCoro::Task<kjson::Object> post(QString endpoint, kjson::Object body);
};

/// Shows the text of a failure in a neutral snack bar of `context`'s window: a `KApiError`'s
/// message, else the text of `error` as given. Never throws. UI thread.
void workflowError(QWidget *context, std::exception_ptr error);
void workflowError(QWidget *context, const QString &text);
/// The text `workflowError` shows for `error`.
[[nodiscard]] QString workflowErrorText(std::exception_ptr error);
/// The text of a failed load as a page shows it: a `KApiError`'s whole text form, else the
/// exception's own words.
[[nodiscard]] QString workflowLoadFailureText(std::exception_ptr error);

/// Asks in an in-window dialog over `context`'s window: `title`, the message (scrolling when
/// long), a text cancel button ("workflow-confirm-cancel") and a filled `confirmLabel` one
/// ("workflow-confirm-ok"). True only for the confirm button; cancel, a tap outside, Esc or the
/// window going away give false. UI thread; the caller re-checks its guard after the await.
QCoro::Task<bool> workflowConfirm(QWidget *context, QString confirmLabel, QString message,
                                  QString title);

/// The workflows' banner: the title (26, extra-bold, white) on a navy-to-blue gradient, the
/// subtitle under it when not empty, the actions in a wrapping row when any. Owned by its
/// parent; UI thread.
class WorkflowHero final : public QWidget {
    Q_OBJECT
public:
    WorkflowHero(const QString &title, const QString &subtitle, QList<QWidget *> actions = {},
                 QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// A card of the workflows: the surface colour, a divider-coloured border, rounded corners,
/// padding inside. Its `column` takes the content. Owned by its parent; UI thread.
class WorkflowCard final : public QFrame {
    Q_OBJECT
public:
    explicit WorkflowCard(QWidget *child = nullptr, QWidget *parent = nullptr);
    [[nodiscard]] QVBoxLayout *column() const { return m_column; }

private:
    QVBoxLayout *m_column;
};

/// The workflows' page body: a column of children centred and at most 1440 pixels wide, with
/// padding; a side card stands to the right at 310 pixels from 960 pixels of available width,
/// below the children when narrower. Put it in a scroll area (it has a height for its width).
/// Owned by its parent; UI thread.
class WorkflowBody final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 1440;
    static constexpr int kSideFrom = 960;
    static constexpr int kSideWidth = 310;
    static constexpr int kGap = 12;

    explicit WorkflowBody(QWidget *parent = nullptr);
    /// Adds a child at the end of the column.
    void addChild(QWidget *child);
    /// Sets the side card (taken over; null removes it).
    void setSide(QWidget *side);
    [[nodiscard]] QWidget *column() const { return m_column; }
    [[nodiscard]] QWidget *side() const { return m_side; }
    /// Whether the side card stands beside the column now.
    [[nodiscard]] bool sideBeside() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Geometry {
        QRect column;
        QRect side;
        int height = 0;
    };
    [[nodiscard]] Geometry geometryAt(int width) const;
    void place();

    QWidget *m_column;
    QVBoxLayout *m_columnLayout;
    QPointer<QWidget> m_side;
};

/// A picture from the workspace: `url` resolved against the workspace base URL and shown
/// (fitted inside, at `height`, with the session's bearer header) only when it is https on the
/// workspace's own origin (scheme, host and port); anything else shows nothing and is never
/// requested. Owned by its parent; UI thread.
class WorkflowImage final : public QWidget {
    Q_OBJECT
public:
    WorkflowImage(const QString &url, int height, QWidget *parent = nullptr);
    /// The URL it shows, or empty when it shows nothing.
    [[nodiscard]] const QString &resolved() const { return m_resolved; }
    /// `url` resolved against `base`, or empty when it is not https on the base's origin.
    [[nodiscard]] static QString resolve(const QString &url, const QString &base);

private:
    QString m_resolved;
};

class NativeSignaturePad;

/// A signature pad: the caption, a 180-pixel white drawing area with a rounded border and a
/// clear button. Mouse, pen and touch draw strokes (a press leaves a dot); every release hands
/// `onChanged` "data:image/png;base64,…" of a PNG of the pad's inner size (one pixel per
/// logical pixel), or "" for no signature (a single tap). It never shows an earlier signature.
/// Disabled, it ignores input. Owned by its parent; UI thread.
class NativeSignatureField final : public QWidget {
    Q_OBJECT
public:
    NativeSignatureField(const QString &label, std::function<void(const QString &)> onChanged,
                         bool enabled = true, QWidget *parent = nullptr);
    void setLabel(const QString &label);
    void setOnChanged(std::function<void(const QString &)> onChanged);
    void setEditable(bool enabled);
    /// Empties the pad and reports "".
    void clear();
    /// The drawing area.
    [[nodiscard]] QWidget *pad() const;
    [[nodiscard]] QToolButton *clearButton() const { return m_clear; }
    /// The encoding of strokes drawn on a canvas of `size`: "" for 2 points or fewer or an
    /// empty canvas, else the PNG data URL.
    [[nodiscard]] static QString encode(const QList<QList<QPointF>> &strokes, QSizeF size);

private:
    QLabel *m_caption;
    NativeSignaturePad *m_pad;
    QToolButton *m_clear;
};

struct NativeField;
struct NativeFormInput;

/// The controls of a server-described form: field specs (kinds "text", "textarea", "number",
/// "email", "tel", "password", "date", "datetime-local", "select", "radio", "checkbox", "file",
/// "signature", "i18n", "hidden") grouped by `section`, two per row from 600 pixels unless
/// `singleColumn`. Every edit hands `onChanged` a whole new record; the caller keeps it and
/// applies it back with `setForm`. Applying under the same identity updates the inputs in place
/// (a typing input keeps its text, focus and caret); a new identity rebuilds every input.
/// `validate` shows the messages under the fields. Owned by its parent; UI thread.
class NativeFormFields final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 14;
    static constexpr int kTwoColumnsFrom = 600;

    explicit NativeFormFields(QWidget *parent = nullptr);
    ~NativeFormFields() override;

    /// Shows `fields` with `values`. A different `identity` than the last rebuilds everything.
    void setForm(const QString &identity, const QList<kjson::Object> &fields,
                 const kjson::Object &values, bool enabled, bool singleColumn = false);
    void setOnChanged(std::function<void(const kjson::Object &)> onChanged);
    [[nodiscard]] const kjson::Object &values() const { return m_values; }
    /// Runs the validators and shows their messages; true when every field passes.
    bool validate();
    /// The message of one field's value ("" when it passes), in `lang`.
    [[nodiscard]] static QString validateField(const kjson::Object &spec,
                                               const kjson::Object &values, const QString &lang);
    /// The input widget of a record key (the line edit, combo box, pad …), or null.
    [[nodiscard]] QWidget *inputOf(const QString &key) const;
    /// The whole box of a record key (caption, input, message), or null.
    [[nodiscard]] QWidget *boxOf(const QString &key) const;
    /// The section headings in order.
    [[nodiscard]] QStringList sectionTitles() const;
    /// The record keys of each section, in order.
    [[nodiscard]] QList<QStringList> sectionKeys() const;
    /// How many inputs were created since the form was made (tests and benchmarks).
    [[nodiscard]] int createdInputs() const { return m_created; }
    /// What every edit does: hands `onChanged` a copy of the record with `key` set to `value`.
    void report(const QString &key, kjson::Value value);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    void relayout();
    void applyInput(NativeFormInput &input, const NativeField &spec);
    [[nodiscard]] std::unique_ptr<NativeFormInput> makeInput(const NativeField &spec);

    QString m_identity;
    QList<kjson::Object> m_fields;
    kjson::Object m_values;
    bool m_enabled = true;
    bool m_singleColumn = false;
    bool m_applying = false;
    std::function<void(const kjson::Object &)> m_onChanged;
    std::vector<std::unique_ptr<NativeFormInput>> m_inputs;
    QHash<QString, QString> m_languages; ///< i18n key → language being edited
    QVBoxLayout *m_column;
    QStringList m_layoutSignature;
    int m_created = 0;
};
