// Loading the catalogue at start-up through the shop reader.
#include "frame/load_catalogue.h"

#include "catalogue/read_shop.h"

namespace quorven {
namespace {

class StartUpListener : public ShopListener {
 public:
  void ConfigFileOpened() override { config_opened_ = true; }
  // Nothing is shown from a partial catalogue: the first problem ends the loading.
  void Problem(const Failure& problem, const quorven::Problem& told) override {
    throw LoadingFailure(problem, told, config_opened_);
  }

 private:
  bool config_opened_ = false;
};

}  // namespace

void LoadCatalogue(Run& run) {
  StartUpListener listener;
  ReadShop(run.ShopFolder, run.Catalogue, listener);
}

}  // namespace quorven
