#pragma once

#include <memory>

class KLocalHttpExchange;
class KSampleServer;

/// Answers a GET of stock_edit_page.php other than the catalog panel's ("action" "catalog"):
/// the edit model of an item, or with "action" "options" the picker's rows.
void kSampleStockEditPage(KSampleServer &server,
                          const std::shared_ptr<KLocalHttpExchange> &exchange);
