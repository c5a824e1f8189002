#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

#include <optional>

/// What a scanned QR code is, as the scanner kit's router classifies it.
enum class VelmarQrKind {
    badge,
    houseLink,
    sulmoCard,
    pradelEquipment,
    velchatAddFriend,
    velchatConversation,
    velchatJoinGroup,
    other,
    text,
    webLink,
    workOrder,
};

/// The accepted result of a scan: its kind, the scanned text, the product the code belongs to
/// (may be empty), the text parsed as a URL (may be absent) and extra parameters. Value type.
struct VelmarQrAction {
    VelmarQrKind kind = VelmarQrKind::text;
    QString raw;
    QString app;
    std::optional<QUrl> link;
    QHash<QString, QString> params;
};
