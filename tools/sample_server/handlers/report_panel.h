#pragma once

#include "sample_server.h"

#include <QJsonObject>

#include <optional>

/// The report page of a report the panel sample knows (12: the signed-in user's, with its
/// conversation; 13: another reporter's), or nothing for any other id.
std::optional<QJsonObject> kSamplePanelReportPage(KSampleServer &server,
                                                  const KLocalHttpRequest &request, int id);
/// Adds a comment of the signed-in user to such a report; false for any other id.
bool kSamplePanelReportComment(KSampleServer &server, const KLocalHttpRequest &request, int id,
                               const QString &text);
