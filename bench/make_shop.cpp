// Writes the benchmark shop into a folder: make_shop FOLDER [CATEGORIES [ITEMS]].
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "shop_generator.h"

// Builds the generated shop from the command line and prints how many files and bytes it came to;
// a bad argument ends with status 2, a failed write with 1.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: %s FOLDER [CATEGORIES [ITEMS]]\n", argv[0]);
    return 2;
  }
  int categories = argc > 2 ? std::atoi(argv[2]) : 50;
  int items = argc > 3 ? std::atoi(argv[3]) : 50;
  // atoi gives 0 for text without a leading number, so a word given as CATEGORIES is refused here.
  if (categories < 1 || categories > 50 || items < 0 || items > 50) {
    std::fprintf(stderr, "%s: 1 to 50 categories of 0 to 50 items\n", argv[0]);
    return 2;
  }
  try {
    uintmax_t bytes = 0;
    auto files = quorven::bench::WriteShop(argv[1], categories, items);
    for (const auto& file : files) bytes += std::filesystem::file_size(file);
    std::printf("%zu files, %ju bytes in %s\n", files.size(), bytes, argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
  return 0;
}
