// Loading the catalogue at start-up through the shop reader.
#include "frame/load_catalogue.h"

#include "catalogue/read_shop.h"

namespace quorven {
namespace {

class StartUpListener : public ShopListener {
 public:
  explicit StartUpListener(Run& run) : run_(run) {}
  void ConfigFileOpened() override { run_.ConfigFileOpened = true; }
  void LoadingCategory(int category) override { run_.LoadingCategory = category; }
  // Nothing is shown from a partial catalogue: the first problem ends the loading.
  void Problem(const Failure& problem, const quorven::Problem& told) override {
    run_.LoadingProblem = told;
    throw problem;
  }

 private:
  Run& run_;
};

}  // namespace

void LoadCatalogue(Run& run) {
  StartUpListener listener(run);
  ReadShop(run.ShopFolder, run.Catalogue, listener);
}

}  // namespace quorven
