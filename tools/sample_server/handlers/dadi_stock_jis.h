#pragma once

#include <QJsonObject>
#include <QString>

/// The steel-shape families with their stock and the catalogue's Portuguese texts.
QJsonObject kSampleStockJisFamilies();
/// The sizes of one family (none for a family without sizes), with each size's stock items
/// when `withItems`.
QJsonObject kSampleStockJisSizes(const QString &family, bool withItems);
