#pragma once

#include "core/json.h"
#include "dadi/model/dadi_texts.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>
#include <utility>

class DadiApi;
class KAreaRegistry;
class QPushButton;

namespace area::floor_requests {

/// One choice of the plain call screen: the key sent back and the row's text.
struct DadiCallPair {
    QString key;
    QString label;
};

/// The choices of a list the server gives as an object (key → text, or → {label|name}) or as
/// an array (objects with value|key|id and label|name, or plain values as key and label), in
/// the server's order; anything else gives none.
[[nodiscard]] QList<DadiCallPair> dadiCallPairs(const kjson::Value *value);
/// The targets: the objects of an array, or the object values of an object, in order.
[[nodiscard]] QList<kjson::Object> dadiCallTargets(const kjson::Value *value);

/// The floor's plain help-call screen: the server's messages, sources and targets as three
/// radio lists ("Local" and "Quem" are the same in every language) and a send button; the
/// choices' keys go back through `DadiApi::createCall` with the options' token and source path
/// as given. A failed load shows the failure's text with "try again"; a refused call shows the
/// server's error in a red snack bar and keeps the choices; a call without an answer shows the
/// floor's "unable to load" in red. After a call the screen closes. Owned by its navigator
/// page; UI thread.
class DadiCallScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr char kScreen[] = "DadiCallScreen";

    DadiCallScreen(DadiApi &api, DadiS texts, QWidget *parent = nullptr);
    ~DadiCallScreen() override;

    [[nodiscard]] const std::optional<QString> &messageTag() const { return m_messageTag; }
    [[nodiscard]] const std::optional<QString> &sourceKey() const { return m_sourceKey; }
    [[nodiscard]] const std::optional<kjson::Object> &target() const { return m_target; }
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] QPushButton *sendButton() const { return m_send; }
    void chooseMessage(const QString &key);
    void chooseSource(const QString &key);
    void chooseTarget(const kjson::Object &target);
    /// Sends the call when the options are loaded and every choice is made.
    void send();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    [[nodiscard]] QString failureText(std::exception_ptr error) const override;
    [[nodiscard]] KErrorPane::Options failurePaneOptions() const override;

private:
    QCoro::Task<void> sendFlow();
    void build();

    DadiApi &m_api;
    DadiS m_texts;
    KScreenFrame m_frame;
    std::optional<kjson::Object> m_choices;
    bool m_sending = false;
    std::optional<QString> m_messageTag;
    std::optional<QString> m_sourceKey;
    std::optional<kjson::Object> m_target;
    QPointer<QPushButton> m_send;
};

/// Registers "DadiCallScreen" {lang} with the floor's screens.
void registerDadiCallScreen(KAreaRegistry &registry);

} // namespace area::floor_requests
