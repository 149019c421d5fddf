// PLACEHOLDER: replaced by the real implementation.
#include "report/purchases_report.h"

namespace quorven {

void ShowPurchases(Run&) {}
void ListPurchases(Run&) {}

}  // namespace quorven
