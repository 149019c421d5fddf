// A code with parameters whose filled form is the same text around them,
// each written in decimal plus a fixed amount (xterm's cup is ESC [ row+1 ;
// column+1 H): learnt from tiparm once, then filled without it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorven {

class DecimalCode {
 public:
  // `fill` gives the code filled with one or two parameters as it goes to the
  // terminal. The form is learnt from one filling and kept only where it gives
  // the same bytes as `fill` for every probe; none where it does not (a code
  // that writes a parameter as a character, in a fixed width or by arithmetic
  // beyond adding).
  static std::optional<DecimalCode> Learn(const std::function<std::string(int, int)>& fill, int parameters);

  void Fill(std::string& out, int first, int second = 0) const;

 private:
  struct Piece {
    std::string Text;    // written as it is; or, with a parameter,
    int Parameter = -1;  // 0 or 1: the parameter in decimal,
    int Added = 0;       // plus this
  };
  std::vector<Piece> pieces_;
};

}  // namespace quorven
