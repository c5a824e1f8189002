#pragma once

#include "core/json.h"
#include "ui/kit/tappable.h"

#include <QList>
#include <QTextEdit>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class QLabel;

/// Selectable plain text in `font` with a line height of `lineHeight` percent, as tall as its
/// text at a given width (no frame, no scroll bars, no background). Owned by its bubble; UI
/// thread.
class KCorrespondenceText final : public QTextEdit {
    Q_OBJECT
public:
    KCorrespondenceText(const QString &text, const QFont &font, int lineHeight,
                        QWidget *parent = nullptr);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    /// The widest of its lines, unwrapped.
    [[nodiscard]] double naturalWidth() const;

protected:
    void showEvent(QShowEvent *event) override;
};

/// An attachment that carries an action: a paperclip and the attachment's name (at most three
/// lines), at least 44 × 44; the whole name is its tool tip. Owned by its bubble; UI thread.
class KCorrespondenceAttachment final : public KTappable {
    Q_OBJECT
public:
    explicit KCorrespondenceAttachment(const QString &label, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// One message of a thread: a rounded bubble (the company's own on the right in pale green,
/// others on the left in pale grey-blue, the lower corner on its own side nearly square) with
/// the sender and time, the subject, the body and the attachments, each only when not empty.
/// Owned by its `KPageCorrespondence`; UI thread.
class KCorrespondenceBubble final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 12;

    KCorrespondenceBubble(const kjson::Object &message, int index, QWidget *parent = nullptr);

    [[nodiscard]] bool isOwn() const { return m_own; }
    /// The width its content asks for, padding included, before any wrapping.
    [[nodiscard]] int naturalWidth() const { return m_natural; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

    [[nodiscard]] QLabel *senderLabel() const { return m_sender; }
    [[nodiscard]] QLabel *timeLabel() const { return m_time; }
    [[nodiscard]] QWidget *header() const { return m_header; }
    [[nodiscard]] KCorrespondenceText *subject() const { return m_subject; }
    [[nodiscard]] KCorrespondenceText *body() const { return m_body; }
    [[nodiscard]] QList<KCorrespondenceAttachment *> attachmentButtons() const { return m_buttons; }
    [[nodiscard]] QList<QLabel *> attachmentTexts() const { return m_plain; }
    /// The action object of attachment button `index` (a copy of the attachment's `action`).
    [[nodiscard]] kjson::Object action(int index) const { return m_actions.at(index); }

Q_SIGNALS:
    void actionChosen(const kjson::Object &action);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Part {
        QWidget *widget;
        int space; ///< above it
    };
    /// Each part's rectangle at `width`, then an empty one at the bubble's full height.
    [[nodiscard]] QList<QRect> place(int width) const;
    void placeParts();

    QList<Part> m_parts;
    bool m_own = false;
    int m_natural = 0;
    QWidget *m_header = nullptr;
    QLabel *m_sender = nullptr;
    QLabel *m_time = nullptr;
    KCorrespondenceText *m_subject = nullptr;
    KCorrespondenceText *m_body = nullptr;
    QList<KCorrespondenceAttachment *> m_buttons;
    QList<kjson::Object> m_actions;
    QList<QLabel *> m_plain;
};

/// A server page's correspondence block: a thread of messages as chat bubbles
/// (`KCorrespondenceBubble`, keys "correspondence-message-<index>"), or the block's
/// `empty_text` ("—" without one) when it has none. A bubble is as wide as its content, at most
/// 78 % of the block's width from 576 px and 92 % below. Attachments with an action are
/// buttons, disabled while the page is busy: a press hands a copy of the action to `onAction`,
/// which is started and not awaited (the page reports its outcome). Every text is the
/// server's, shown plain. Calls no API. Owned by its parent; UI thread.
class KPageCorrespondence final : public QWidget {
    Q_OBJECT
public:
    using ActionFn = std::function<QCoro::Task<void>(kjson::Object action)>;
    static constexpr int kGap = 10;

    KPageCorrespondence(kjson::Object block, ActionFn onAction, bool busy,
                        QWidget *parent = nullptr);

    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const kjson::Object &block() const { return m_block; }
    /// The widest a bubble may be in a block `available` px wide.
    [[nodiscard]] static double maxBubbleWidth(double available);
    /// The object entries of a list value, each copied; anything else: none.
    [[nodiscard]] static QList<kjson::Object> rows(const kjson::Value *value);

    [[nodiscard]] QList<KCorrespondenceBubble *> bubbles() const { return m_bubbles; }
    [[nodiscard]] QLabel *emptyLabel() const { return m_empty; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void place();
    void act(const kjson::Object &action);

    kjson::Object m_block;
    ActionFn m_onAction;
    bool m_busy = false;
    QList<KCorrespondenceBubble *> m_bubbles;
    QLabel *m_empty = nullptr;
};
