// The colour field reading and the item line rule.
#include "catalogue/shop_rules.h"

#include "console/number_form.h"

namespace quorven {

int ColorFromField(const std::string& field) {
  std::string digits = field.size() > 7 ? field.substr(7, 2) : std::string();
  return static_cast<int>(NearestWhole(NumberFromText(digits)));
}

std::string ItemLineFault(const std::string& item) {
  size_t equals = item.find('=');
  if (equals == std::string::npos) return "item line has no \"=\"";
  if (item.find('^') < equals) return "item line has \"^\" before \"=\"";
  return {};
}

}  // namespace quorven
