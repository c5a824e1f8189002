#pragma once

#include "ui/kit/tappable.h"

#include <QIcon>
#include <QWidget>

/// A label and value row: the label (13, muted) in a 118-pixel column, an optional gap, the
/// value (14 medium; link blue when tappable), an optional blue icon. A blank value shows
/// nothing at all. Tappable rows emit clicked(). Owned by its parent; UI thread.
class KInfoRow final : public KTappable {
    Q_OBJECT
public:
    KInfoRow(const QString &label, const QString &value, bool tappable = false, QIcon icon = {},
             int gap = 0, QWidget *parent = nullptr);
    /// Whether the trimmed value is empty (the row shows nothing).
    [[nodiscard]] bool isBlank() const { return m_blank; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_blank;
};

/// A titled section of rows on a card. Blank KInfoRows are dropped; with nothing left the whole
/// section, title included, shows nothing. Owned by its parent; UI thread.
class KInfoSection final : public QWidget {
    Q_OBJECT
public:
    KInfoSection(const QString &title, QList<QWidget *> rows, QWidget *parent = nullptr);
    /// Whether any row was kept.
    [[nodiscard]] bool isShown() const { return m_shown; }

private:
    bool m_shown = false;
};

/// Call, e-mail and map buttons for the non-blank phone, e-mail and address, sharing the row
/// in equal parts; they open the desktop's handlers (kCall, kMail, kMap). Without any the view
/// shows nothing. Owned by its parent; UI thread.
class KContactActions final : public QWidget {
    Q_OBJECT
public:
    KContactActions(const QString &phone, const QString &email, const QString &address,
                    QWidget *parent = nullptr);
    /// The buttons shown, in order ("contact_call", "contact_email", "contact_map").
    [[nodiscard]] QList<QAbstractButton *> buttons() const;
};

/// "Open in BRISEL": an outlined button that opens `webUrl` with kOpenWeb; shows nothing
/// unless the URL is trusted. Owned by its parent; UI thread.
class KOpenWebButton final : public QWidget {
    Q_OBJECT
public:
    explicit KOpenWebButton(const QString &webUrl, QWidget *parent = nullptr);
    [[nodiscard]] bool isOffered() const { return m_button != nullptr; }
    [[nodiscard]] QAbstractButton *button() const { return m_button; }

private:
    QAbstractButton *m_button = nullptr;
};

/// An outlined kit button: optional icon and label, side by side or stacked. Used by the
/// common views; owned by its parent; UI thread.
class KOutlineButton final : public KTappable {
    Q_OBJECT
public:
    KOutlineButton(QIcon icon, const QString &label, bool stacked, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    QIcon m_icon;
    bool m_stacked;
};
