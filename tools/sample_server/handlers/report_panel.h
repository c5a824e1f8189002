#pragma once

#include "sample_server.h"

#include <QJsonObject>
#include <QList>

#include <optional>

/// The signed-in user's reports as the actions left them, in the list's order.
QList<QJsonObject> kSamplePanelRows(KSampleServer &server, const KLocalHttpRequest &request);
/// The report page of a report the panel sample knows (12: the signed-in user's, with its
/// conversation; 13: another reporter's), or nothing for any other id.
std::optional<QJsonObject> kSamplePanelReportPage(KSampleServer &server,
                                                  const KLocalHttpRequest &request, int id);
/// Answers a confirm, undo_confirm or reopen action on a report of the panel's list; false
/// (nothing sent) for a report the list does not hold.
bool kSamplePanelReportAction(KSampleServer &server,
                              const std::shared_ptr<KLocalHttpExchange> &exchange,
                              const QJsonObject &body);
/// Adds a comment of the signed-in user to such a report; false for any other id.
bool kSamplePanelReportComment(KSampleServer &server, const KLocalHttpRequest &request, int id,
                               const QString &text);
