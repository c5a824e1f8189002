#pragma once

#include "dadi/model/dadi_model.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/runtime_input.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class KLoading;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class StockOperatorStation;

// ---- Numbers as the stock dialogs read and write them.

/// A typed number: trimmed, every "," read as "." (no thousands separator), the ordinary
/// number syntax with exponents; none when it does not read ("1.000,5", "abc", "").
[[nodiscard]] std::optional<double> dadiStockDecimal(const QString &typed);
/// A typed number as it is sent: trimmed, every "," replaced by ".".
[[nodiscard]] QString dadiStockDecimalText(const QString &typed);
/// A number for a field: nothing as "0", a whole number without decimals ("12"), any other in
/// the shortest plain decimal text that reads back as it ("12.5"), never an exponent.
[[nodiscard]] QString dadiStockFmtNum(std::optional<double> value);
/// Columns of the dimension grid at an available width: 4 from 560 pixels on, else 2.
[[nodiscard]] int dadiStockDimColumns(double width);

/// The fixed labels of the photo chooser: "jp", "pt", anything else English.
[[nodiscard]] QString dadiStockCamLabel(const QString &lang);
[[nodiscard]] QString dadiStockGalLabel(const QString &lang);
[[nodiscard]] QString dadiStockRemovePhotoLabel(const QString &lang);

// ---- Parts of the stock dialogs.

/// The filled button look of the stock dialogs' footers: white bold text on `fill`, greyed
/// while disabled.
[[nodiscard]] QString dadiStockButtonStyle(const QColor &fill);

/// A scroll view that asks for its content's whole size, so a dialog grows with its form up to
/// the window before it scrolls. Owned by its parent; UI thread.
class DadiStockFitScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    [[nodiscard]] QSize sizeHint() const override;
};

/// The labels around a field's editor: its caption above, its message below.
struct DadiStockFieldRow {
    QLabel *caption = nullptr;
    QLabel *message = nullptr;
};
/// Adds a field to `into` as the stock dialogs show one: the caption (bold, slate), `editor`,
/// then `message` in red, hidden until the field's check shows it. The labels belong to `host`.
DadiStockFieldRow dadiStockFieldRow(QWidget *host, QVBoxLayout *into, const QString &caption,
                                    QWidget *editor, const QString &message = QString());

// ---- Fields.

/// A labelled one-line entry of the stock dialogs with its message under it: `check` gives the
/// message of an entry that is not acceptable (none when it is); the message shows only after
/// `validate`, and typing hides it again. Owned by its parent; UI thread.
class DadiStockField final : public QWidget {
    Q_OBJECT
public:
    using Check = std::function<std::optional<QString>(const QString &text)>;

    DadiStockField(const QString &label, Check check = {}, QWidget *parent = nullptr);

    [[nodiscard]] QLineEdit *edit() const { return m_edit; }
    [[nodiscard]] QLabel *caption() const { return m_caption; }
    [[nodiscard]] QLabel *message() const { return m_message; }
    [[nodiscard]] QString text() const;
    void setText(const QString &text);
    void setLabel(const QString &label);
    void setCheck(Check check) { m_check = std::move(check); }
    /// Runs the check and shows its message; true when the entry is acceptable.
    bool validate();
    /// The message shown now ("" when none).
    [[nodiscard]] QString shownMessage() const;

private:
    QLabel *m_caption = nullptr;
    QLineEdit *m_edit = nullptr;
    QLabel *m_message = nullptr;
    Check m_check;
};

/// A millimetre entry: empty, or a number from 0 to 100,000,000 with a comma read as the
/// decimal point; anything else shows `invalidMessage`.
[[nodiscard]] DadiStockField *dadiStockDecimalField(const QString &label,
                                                    const QString &invalidMessage,
                                                    QWidget *parent = nullptr);

/// The four dimension fields (thickness, width, height, length) in a grid that follows its
/// width: four columns from 560 pixels on, two below, 12 pixels apart in a row and 16 between
/// rows. Owned by its parent; UI thread.
class DadiStockDimGrid final : public QWidget {
    Q_OBJECT
public:
    explicit DadiStockDimGrid(QList<QWidget *> fields, QWidget *parent = nullptr);

    [[nodiscard]] int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(int columns);

    QList<QWidget *> m_fields;
    QGridLayout *m_grid = nullptr;
    int m_columns = 0;
};

/// One stock type tile: the server's Font Awesome icon over the label (two lines at most),
/// 108 pixels wide; blue while selected. Clicks go through `clicked`. Owned by its parent.
class DadiStockTypeTile final : public QAbstractButton {
    Q_OBJECT
public:
    DadiStockTypeTile(QString label, QString icon, QWidget *parent = nullptr);

    void setSelected(bool selected);
    [[nodiscard]] bool selected() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    bool m_selected = false;
};

// ---- The photo.

/// Where the stock dialogs take a photo from: the platform's image picker unless tests set
/// their own. Completes with a file path or nothing.
using DadiStockPhotoSource =
    std::function<QCoro::Task<std::optional<QString>>(QWidget *host, KImageSource source)>;
/// Tests: replaces the image picker (an empty function puts the platform's back).
void dadiSetStockPhotoSource(DadiStockPhotoSource source);

/// Asks camera or gallery in a bottom sheet, then one image from there: the platform's picker
/// stores it, unscaled, as a JPEG of quality 85 in `picker`'s private folder. Nothing when the
/// sheet or the picker is left without a choice. Throws `KImagePickError` for an image that
/// cannot be used.
QCoro::Task<std::optional<QString>> dadiStockPickPhoto(QPointer<QWidget> context, QString lang,
                                                       QPointer<KImagePicker> picker);

// ---- The frame.

/// The frame of the floor stock dialogs: the operator station (badge scans by reader or
/// camera, in the session's floor language) above a column with the title bar (icon, title,
/// close button), the progress bar while busy, the scrolling body and the footer with Cancel
/// and the submit button. It sits in a dialog overlay 20 pixels from the window's sides and 24
/// from its top and bottom, at most `maxWidth` wide and as tall as the room, or over the whole
/// window while full screen.
///
/// While busy, the close button and Cancel do nothing and the back action stops at the
/// frame; idle, back dismisses the dialog (no result) and Cancel or the close button close
/// it with false. A click outside never closes it. Owned by its overlay; UI thread.
class DadiStockFlowFrame : public QWidget, public KBackTarget {
    Q_OBJECT
public:
    DadiStockFlowFrame(const DadiS &texts, const QString &key, const QString &icon,
                       const QColor &accent, const QString &submitIcon, const QColor &submitColor,
                       int maxWidth, QWidget *parent = nullptr);
    ~DadiStockFlowFrame() override;

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool fullScreen() const { return m_fullScreen; }
    /// Whether the dialog has closed (or is going away).
    [[nodiscard]] bool closed() const { return m_closed; }
    [[nodiscard]] QLabel *titleLabel() const { return m_title; }
    [[nodiscard]] QToolButton *closeButton() const { return m_close; }
    [[nodiscard]] QPushButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] QPushButton *submitButton() const { return m_submit; }
    [[nodiscard]] KLoading *progress() const { return m_progress; }
    [[nodiscard]] QScrollArea *scroll() const { return m_scroll; }
    [[nodiscard]] StockOperatorStation *station() const { return m_station; }

    bool handleBack() override;

protected:
    /// The parts of a body that loads its form first.
    struct LoadingBody {
        QWidget *loading = nullptr;
        QWidget *failed = nullptr;
        QWidget *form = nullptr;
    };

    /// Puts the body into the scroll view (padded 20, 16, 20, 20).
    void setBody(QWidget *body);
    /// Makes and puts in place a body that loads its form first: a spinner, the failure ("<key>-
    /// failed": the load error in `red` over a "<key>-retry" button that runs `retry`) and the
    /// empty form ("<key>-form"), with the rest of the height below them.
    LoadingBody setLoadingBody(const DadiS &texts, const QColor &red, std::function<void()> retry);
    void setTitle(const QString &title);
    void setBusy(bool busy);
    void setFullScreen(bool fullScreen);
    /// Closes the overlay with `result` unless busy.
    void closeWith(const QVariant &result);
    /// Scrolls `view` into view at `share` of the visible height from the top, animated over
    /// `ms` milliseconds.
    void reveal(QWidget *view, double share = 0.3, int ms = 200);
    virtual void submit() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyOptions();

    int m_maxWidth;
    bool m_busy = false;
    bool m_fullScreen = false;
    bool m_closed = false;
    StockOperatorStation *m_station = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    KLoading *m_progress = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_submit = nullptr;
};
